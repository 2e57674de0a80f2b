// Phases of the regions: map hazards (the population's own phases are in
// UPopulationDynamics.cpp and URegionDevelopment.cpp, regional decisions in
// URegionalDecisions.cpp, revolts in UAdvancedRevolts.cpp).
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UMapAleaDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/UMapAleas.h"

#include <string>

namespace {

// Rolls the map hazards once per pre-turn, as one of the rows PreHostProcess runs. Each hazard is
// checked against the area list, then against the periods of its definition, then against a dice
// roll. One that comes out active may broadcast its text and then applies its effects. A false
// result makes PreHostProcess abort the turn.
constexpr size_t HazardMessageMinLength = 5;

// The hazard may act in the period: its definition lists the period, or
// lists none.
bool HazardPeriodAllows(const TMapAleaDef& def, int32_t period) {
    if (def.TurnIndexes.empty()) return true;
    std::string field;
    // The added bar closes the last field, which would otherwise never be compared: "3|11" becomes
    // "3|11|", so period 11 matches at the final bar.
    const std::string list = def.TurnIndexes + "|";
    for (const char c : list) {
        if (c != '|') {
            field += c;
            continue;
        }
        int32_t value = -1;
        if (ZUProcUtils::TryStrToIntDef(field, value, -1) && value == period) return true;
        field.clear();
    }
    return false;
}

} // namespace

bool THost::CheckMapAleas() {
    Log({"Starting CheckMapAleas"});
    bool wrongArea = false;
    const bool guarded = UProfiler::GuardedCall(
        "THost.CheckMapAleas",
        [&] {
            TMapAleas* hazards = GameSim ? GameSim->MapAleas() : nullptr;
            if (!hazards || hazards->Count() == 0) return;
            const TAreas* areas = UArea::Areas;
            // Without areas this is -1, so every UID fails the range check below and the null list
            // is never read.
            const int32_t lastArea = areas ? areas->Count() - 1 : -1;
            const int32_t period = ULocalize::GetTurnPeriodIndex(GameSim->CurrentTurn);
            for (int32_t i = 0; i < hazards->Count(); ++i) {
                TMapAlea& hazard = *hazards->Get(i);
                if (hazard.AreaUID < 1 || hazard.AreaUID > lastArea) {
                    Log({"CheckMapAleas", "Wrong Area UID", std::to_string(hazard.AreaUID)}, false, 2);
                    wrongArea = true;
                    // Leaves only the lambda, which still counts as guarded, so wrongArea carries
                    // the failure out. Hazards handled earlier keep their effects.
                    return;
                }
                const TMapAleaDef* def = hazard.GetDef();
                if (!def) continue;
                if (!HazardPeriodAllows(*def, period)) {
                    hazard.SetActive(false);
                    continue;
                }
                // Dice(100) gives 1 to 100: a TurnProba of 30 activates on rolls 1 to 30, and 0
                // never does.
                hazard.SetActive(def->TurnProba >= UGlobProc::Dice(100));
                if (!hazard.Active) continue;
                const TArea* area = areas->Get(hazard.AreaUID);
                if (def->Effect_AreaDesc.size() >= HazardMessageMinLength && area &&
                    GameSim->Factions()->Count() > 0) {
                    const int32_t first = area->Count() > 0 ? area->GetValue(0) : -1;
                    GameSim->Factions()->Get(0)->GetGameEvents().BroadcastTextEvent(
                        def->Effect_AreaDesc, first, 0, area->Name, "", "", "");
                }
                // Applied even when no message was sent.
                hazard.ApplyEffects(-1, nullptr);
            }
        },
        2);
    if (!guarded || wrongArea) return false;
    ProcessMessages();
    Log({"Ending CheckMapAleas"});
    return true;
}
