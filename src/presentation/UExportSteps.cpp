/*
 * Holds the ordered table of export steps, each a label, a gate and an action, together with the
 * gate test and the failure report that go with it. Steps() hands out one shared table, GateOpen()
 * tells from the current settings whether a step's gate lets it run, and LogStepFailure() counts
 * and logs an exception that a step's caller has caught. Nothing here runs the steps.
 */
#include "presentation/UExportSteps.h"

#include "settings/USettings.h"
#include "shell/UMain.h"
#include "turn/UGameSim.h"

namespace UExportSteps {

namespace {

using G = TExportGate;

// Position in the table is the order of the sequence, so moving a row moves the step. Rows with
// nullptr get no action here, and calling an empty one would fail, so an action must be set or the
// row skipped. More rows than StepCount do not compile, while fewer leave value-initialized
// entries at the end.
std::array<TExportStep, StepCount> MakeSteps() {
    return {{
        {"PreExport", G::Always, [](TGameSim& world, TListThings* list) { world.PreExport(list); }},
        {"Button tooltip", G::Always, [](TGameSim& world, TListThings* list) { world.ExportButtonToolTip(list); }},
        {"Military", G::Always, nullptr},
        {"Military Construct", G::Always, nullptr},
        {"Economy", G::EconomyMode2, nullptr},
        {"Eco Widgets", G::EconomyMode2, nullptr},
        {"Regional Decisions", G::Always, nullptr},
        {"SelGroup", G::Always, nullptr},
        {"Structures", G::Always, nullptr},
        {"Map Frame", G::Always, nullptr},
        {"Main Bar", G::Always, nullptr},
        {"MiniMap", G::Always, nullptr},
        {"Region tool tip", G::Always, nullptr},
        {"Region Indics", G::Always, nullptr},
        {"Region Overlay", G::Always, nullptr},
        {"Messages", G::Always, nullptr},
        {"Model Detail", G::Always, nullptr},
        {"Battle Report", G::Always, nullptr},
        {"Event Window", G::Always, nullptr},
        {"Score Window", G::Always, nullptr},
        {"MultiChEvent", G::Always, nullptr},
        {"Tutor Window", G::Always, nullptr},
        {"Multiplayer Status Window", G::Always, nullptr},
        {"Particles", G::Always, nullptr},
        {"Map Aleas", G::Always, nullptr},
        {"Map Console Sprite Edit", G::Always, nullptr},
        {"Options", G::Always, nullptr},
        {"Ledger", G::Always, nullptr},
        {"YesNoDialog", G::Always, nullptr},
        {"StringEdit", G::Always, nullptr},
        {"Credits", G::Always, nullptr},
        {"ProgessBar", G::Always, nullptr},
        {"HostBattleAnim", G::Always, nullptr},
        {"HostBombardAnim", G::Always, nullptr},
        {"ExportBlockadePercentage", G::Always, nullptr},
        {"Map view", G::Always, nullptr},
        {"Files picking", G::Always, nullptr},
        {"Factions picking", G::Always, nullptr},
        {"Region First Click", G::Always, nullptr},
        {"Replay", G::ReplayOn, nullptr},
        {"Automatic Tooltips", G::Always, nullptr},
        {"Cursor", G::Always, [](TGameSim& world, TListThings*) { world.ExportCursor(); }},
        {"test Img", G::Always, [](TGameSim& world, TListThings* list) { world.ExportTestImages(list); }},
        {"Music", G::Always, [](TGameSim& world, TListThings*) { world.ExportMusicResume(); }},
        {"Switch&Jump", G::Always, [](TGameSim& world, TListThings*) { world.ExportSwitchAndJump(); }},
        // Marks the end of the sequence.
        {"Ending", G::Always, [](TGameSim&, TListThings*) {}},
    }};
}

} // namespace

// The table is built on the first call and lives until the program ends. The reference is not
// const: a change made through it is seen by every later caller.
std::array<TExportStep, StepCount>& Steps() {
    static std::array<TExportStep, StepCount> steps = MakeSteps();
    return steps;
}

// Settings are read on each call, so a changed setting counts from the next test. With
// rulEconomyMode at 1, "Economy" and "Eco Widgets" are closed; at 2 they are open.
bool GateOpen(TExportGate gate) {
    switch (gate) {
    case TExportGate::EconomyMode2: return USettings::rulEconomyMode == 2;
    case TExportGate::ReplayOn: return USettings::inoReplay;
    case TExportGate::Always: break;
    }
    // Reached for Always, and also for a gate value without a case, which therefore counts as
    // open.
    return true;
}

// Takes the exception as a pointer and does not rethrow it, so the caller decides whether to go
// on.
void LogStepFailure(std::string_view label, const TLogValue& stage, const std::exception_ptr& failure,
                    int32_t severity) {
    // Counted before logging, so the count holds whatever the severity does to the message.
    ++UMain::ExceptionCount;
    UProfiler::WriteLog(
        {std::string(label), "Exception caught, ExportStep:", stage, UProfiler::ExceptionMessage(failure)}, severity);
}

} // namespace UExportSteps
