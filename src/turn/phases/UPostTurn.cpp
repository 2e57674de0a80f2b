// The post-turn sequence: the end-of-turn rows in their order, the turn
// advance and its history records, the rotated backup of the game folder,
// the files of the next turn, and the reload of the player's new turn file.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UReplay.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Stopwatches: the spawning row, and the whole hosting (started when
// hosting starts).
constexpr int32_t SpawningSlot = 0;
constexpr int32_t HostingSlot = 14;
// History data UIDs: the change of each stock by the events (500 + index),
// and the victory points, money and morale held at the new turn.
constexpr int32_t EventsHistoryUID = 500;
constexpr int32_t VPHistoryUID = 1075, MoneyHistoryUID = 1104, MoraleHistoryUID = 1350;
// The update flags of the region commons after a turn.
constexpr int32_t CommonsUpdateFlags = 16;

// A row whose phase is a method of the host without arguments.
THost::TPostTurnRow Row(const char* trace, bool (THost::*phase)(), int32_t step, const char* abortName = "") {
    return {trace, [phase](THost& host) { return (host.*phase)(); }, abortName, step};
}

// The folder part of a path, ending with '/' ("" when it has none).
std::string FolderOf(const std::string& file) {
    const std::string path = UPlatFiles::NormalizePath(file);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Adds sign x every stock of every faction that is not tribal to its
// history under 500 + the merchandise index, for the turn.
void RecordStocks(TGameSim& world, int32_t turn, int32_t sign) {
    TFactions& factions = *world.Factions();
    const int32_t mercCount = world.Merchandises() ? world.Merchandises()->Count() : 0;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        if (faction->IsTribal()) continue;
        for (int32_t merc = 0; merc < mercCount; ++merc)
            faction->History->SetOverTurnsData(EventsHistoryUID + merc, turn, sign * faction->GetResource(merc));
    }
}

} // namespace

std::vector<THost::TPostTurnRow> THost::DefaultPostTurnRows() {
    return {
        Row("PerformStratRedeployments", &THost::CheckStratRedeployments, 10),
        {"UpdateEntrenchments",
         [](THost& host) { return !USettings::rulNewTrench || host.UpdateEntrenchments(); },
         "PostHostProcess : UpdateEntrenchments ", 14},
        Row("CheckUnFixation", &THost::CheckUnFixation, 14),
        Row("CheckAutoDismiss", &THost::CheckAutoDismiss, 15),
        Row("CheckAutoRaise", &THost::CheckAutoRaise, 20),
        {"DoUnitsSpawningFromAbi",
         [](THost& host) {
             UProfiler::ProfilerStart(SpawningSlot);
             const bool done = host.DoUnitsSpawningFromAbi();
             UProfiler::ProfilerElapsed(SpawningSlot, "DoUnitsSpawningFromAbi", true);
             return done;
         },
         "", 40},
        Row("CalcGroupsActivations", &THost::CalcGroupsActivations, 45),
        // The region commons' loyalty conversion; its result never stops the
        // turn.
        {"ConvertLoyalties",
         [](THost& host) {
             if (TRegionCmns* commons = host.GameSim->RegionCmns()) commons->ConvertLoyalties();
             return true;
         },
         "", 70},
        Row("CheckSeniority", &THost::CheckSeniority, 80),
        Row("CheckMortality", &THost::CheckMortality, 85),
        Row("CleanupTempGarrisons", &THost::CleanupTempGarrisons, 86),
        Row("CalcWeatherPatterns", &THost::CalcWeatherPatterns, 186),
        {"pre Events", [](THost& host) { return host.RunEventsWithRecords(); }, "PostHostProcess: CheckEvents", 190},
        Row("CheckResearch", &THost::CheckResearch, 192),
        Row("MakeDiplomatsGain", &THost::MakeDiplomatsGain, 195),
        Row("ResetGenericOptionsTransaction", &THost::ResetGenericOptionsTransaction, 196),
        Row("CheckConscriptsOfficersVariation", &THost::CheckConscriptsOfficersVariation, 200,
            "PostHostProcess: CheckConscriptsVariation"),
        Row("CheckPowerConsumption", &THost::CheckPowerConsumption, 210),
        Row("CheckMerchandisesConversion", &THost::CheckMerchandisesConversion, 220),
        Row("CheckMerchandisesWastage", &THost::CheckMerchandisesWastage, 230),
        Row("CheckForInternalCrisis", &THost::CheckForInternalCrisis, 235),
        Row("CheckPoliticalSystem", &THost::CheckPoliticalSystem, 240),
        Row("CheckVictory", &THost::CheckVictory, 250),
        Row("NormalizeRegionalData", &THost::NormalizeRegionalData, 310),
        Row("CheckLoyaltyEffects", &THost::CheckLoyaltyEffects, 320),
        // Structures and fleets once more after the last day.
        Row("ChangeStrucOwner", &THost::ChangeStrucOwner, 330, "MakeStep:ChangeStrucOwner - PostProcess"),
        Row("CheckEjectOrCaptureFleets", &THost::CheckFleets, 335, "MakeStep:CheckEjectOrCaptureFleets - PostProcess"),
        Row("UpdateVariousGameObjects", &THost::UpdateVariousGameObjects, 340, "PostHostProcess: ResetGameObjects"),
    };
}

bool THost::RunEventsWithRecords() {
    TGameSim& world = *GameSim;
    const int32_t resolved = world.CurrentTurn - 1;
    // The events' change of each stock: its value before, taken off, and
    // its value after, added back.
    RecordStocks(world, resolved, -1);
    if (SpeedHostingLevel == 0 || SpeedHostingLevel == 1) {
        world.PushCursor(TGameSim::crHourGlass);
        const bool done = CheckEvents();
        world.PopCursor(false);
        if (!done) return false;
    }
    TraceData("post Events", 0);
    RecordStocks(world, resolved, 1);
    return true;
}

void THost::ShowHostStatus(const std::string& text) {
    GameSim->ShowStatusText(text, 0, 0);
    Repaint(-1);
}

bool THost::CheckBackupFolders(const std::string& folder) {
    const std::string backup = folder.substr(0, folder.size() - 1) + UGlobVar::BackupFolderName;
    const int32_t last = std::max(USettings::sysBackupNum, 1) + 1;
    bool usable = true;
    // Nothing could be renamed or removed in it.
    if (UPlatFiles::IsImmutable(folder)) {
        UProfiler::WriteLog({"THost.CheckBackupFolders", "The game folder is immutable or append-only:", folder}, 2);
        usable = false;
    }
    for (int32_t n = 1; n <= last; ++n) {
        const std::string path = backup + std::to_string(n);
        if (!UPlatFiles::PathExists(path) || UPlatFiles::DirExists(path)) continue;
        UProfiler::WriteLog({"THost.CheckBackupFolders", "A backup is not a folder:", path}, 2);
        usable = false;
    }
    return usable;
}

bool THost::PostHostProcess() {
    if (!GameSim) return false;
    TGameSim& world = *GameSim;
    Log({"", "Starting PostHostProcess"});
    PostStep = 10;
    world.PushCursor(TGameSim::crHourGlass);
    ShowHostStatus(ULocalTexts::strProcessing + " " + ULocalTexts::strDay + ": " + std::to_string(Day) + "/" +
                   std::to_string(UGlobProc::DaysPerTurn));

    bool result = true;
    const bool ran = UProfiler::GuardedCall(
        "THost.PostHostProcess",
        [&] {
            for (size_t r = 0; r < PostTurnRows.size(); ++r) {
                const TPostTurnRow& row = PostTurnRows[r];
                TraceData(row.TraceName, row.TraceName == "ChangeStrucOwner" ||
                                                 row.TraceName == "CheckEjectOrCaptureFleets"
                                             ? 1
                                             : 0);
                PostStep = row.Step;
                if (!row.Run(*this)) {
                    AbortProcess(row.AbortName.empty() ? "PostHostProcess: " + row.TraceName : row.AbortName);
                    result = false;
                    return;
                }
                if (row.TraceName == "CleanupTempGarrisons") {
                    // The turn just resolved is over: one-turn modifiers end with it.
                    world.CurrentTurn += UGlobVar::NumTurnsInRow;
                    for (int32_t i = 0; i < world.Factions()->Count(); ++i)
                        world.Factions()->Get(i)->ResetOneTurnModCache();
                }
            }
            PostStep = 350;
            for (const auto& [uid, asset] : {std::pair{VPHistoryUID, UMerchandise::mercVP},
                                             std::pair{MoneyHistoryUID, UMerchandise::mercMoney},
                                             std::pair{MoraleHistoryUID, UMerchandise::mercMorale}})
                if (UMerchandise::AssetMercIndex[asset] >= 0)
                    RecordFactionsHistory(uid, UMerchandise::AssetMercIndex[asset], true);
            TraceData("end of turn", 0);
            world.PushCursor(TGameSim::crHourGlass);
            ProcessMessages();
            TraceData("Before backups1", 0);

            // The lines of the turn file read back, freed with the order
            // factions before the commons are made.
            TTextLines lines;
            TTagLines tags;
            if (WriteTurnFiles) {
                const std::string folder = FolderOf(world.GameFileName);
                if (!UPlatFiles::DirExists(folder)) {
                    UProfiler::WriteLog({"THost.PostHostProcess", "Game directory doesn't exists", folder}, 3);
                    result = false;
                    return;
                }
                if (world.MultiplayerGame) {
                    ShowCreatingGameData();
                    Repaint(-1);
                }
                // The next turn's files are written whole first; only then
                // are the backups moved up, the order files moved into the
                // new first backup and the files put in place. Any failure
                // before that leaves the game folder as it was.
                TraceData("Before Turn Files", 0);
                TGameFileSet files;
                const bool generated =
                    CheckBackupFolders(folder) && GenerateTurnFiles(folder, &files) && RotateBackups(folder, &files);
                TraceData("After Turn Files", 0);
                TraceData("Before LoadTurn", 0);
                PostStep = 450;
                if (!generated) {
                    // No stale turn file is read back; the game folder is
                    // left as before the turn.
                    RemoveOrderFilesMadeHere();
                    UProfiler::WriteLog({"THost.PostHostProcess", "The files of the next turn were not written"}, 2);
                    result = false;
                    return;
                }
                if (world.CurrentFaction)
                    world.GameFileName =
                        folder + GetTurnFileName(world.GameFileName, world.CurrentFaction->GetFactionFileID());
                else
                    UProfiler::WriteLog({"THost.PostHostProcess", "While assigning turn file:", "No player faction",
                                         "DebugStep:", PostStep},
                                        2);
                world.GameFileMode = 2;
                if (!UPlatFiles::FileExists(world.GameFileName))
                    throw std::runtime_error("Missing turn file " + world.GameFileName);
                LoadGameFile(world.GameFileName, lines, tags);
                ProcessMessages();
                PostStep = 460;
                if (!world.UnSerialize(&lines, &tags))
                    throw std::runtime_error("Unreadable turn file " + world.GameFileName);
                // With the memory trace on they go here, so that the trace
                // reads the world alone.
                if (USettings::sysMemoryUsage) {
                    const auto gone = std::make_pair(std::move(lines), std::move(tags));
                }
                ProcessMessages();
                PostStep = 465;
            } else {
                result = GenerateNewScen() && result;
            }

            TraceData("After New Turn reload", 0);
            PostStep = 470;
            {
                // The order factions are taken out, in order, and freed with
                // the lines.
                std::vector<std::unique_ptr<TFaction>> orders(size_t(OrderFactions->Count()));
                for (size_t i = orders.size(); i-- > 0;) orders[i] = OrderFactions->Extract(int32_t(i));
                const auto gone = std::make_tuple(std::move(orders), std::move(lines), std::move(tags));
            }
            TraceData("After Clearing requests", 0);
            world.CalcRegionCommons(CommonsUpdateFlags);
            PostStep = 480;
            TraceData("After CalcRegionCommons", 0);
            if (SpeedHostingLevel == 0 && USettings::inoReplay) UReplay::SaveTurnReplays(world);
            TraceData("After Save Replay", 0);
            PostStep = 500;
            world.PopCursor(true);
            PostStep = 510;
            if (USettings::inoArmyOutlinerDefined) ShowArmyOutliner();
            ProcessMessages();
            const auto ms =
                int64_t(std::nearbyint(double(UProfiler::ProfilerElapsed(HostingSlot, "", false)) / 1000.0));
            Log({"Ended Hosting Phase", ms, "ms"});
            UProfiler::WriteLog({"Ended Hosting Phase", ms, "ms"}, 0);
            TraceData("Hosting ended", 0);
            TraceData("Closing in", 0);
        },
        2, [this] { return TLogValues{"DebugStep:", PostStep}; });
    // Every way out leaves the cursor as it was before hosting.
    world.PopCursor(true);
    return ran && result;
}

// ---- Weather ---------------------------------------------------------------------------------

bool THost::CalcWeatherPatterns() {
    if (!GameSim || !GameSim->Weather()) return true;
    // A frequency below 1 counts as every turn.
    const int32_t frequency = USettings::rulSupplyFrequency < 1 ? 1 : USettings::rulSupplyFrequency;
    const int32_t turn = GameSim->CurrentTurn;
    if (turn % frequency != 0) return true;
    return PhaseFrame("CalcWeatherPatterns", [this, turn] {
        TWeather& weather = *GameSim->Weather();
        if (USettings::AltWeatherCalc)
            weather.CalcWeathersAlt(turn);
        else
            weather.CalcWeathers(turn);
    });
}

// ---- Strategic redeployment ------------------------------------------------------------------

namespace {

using UGroup::OrderStrategicRedeployment;
constexpr int32_t RedeployMessageKind = 2;

std::string RedeployRegionName(const TRegionCmns* commons, int32_t regionUID) {
    const TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
    return common ? common->Name : std::string();
}

void EndRedeployOrder(TGroup& group) {
    group.RedeployTarget = -1;
    group.SetSpecOrder(OrderStrategicRedeployment, false, false);
}

} // namespace

bool THost::CheckStratRedeployments() {
    if (USettings::rulStratRedeploy != 2 || !GameSim) return true;
    return PhaseFrame("CheckStratRedeployments", [this] {
        TFactions& factions = *GameSim->Factions();
        const TRegionCmns* commons = GameSim->RegionCmns();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            if (faction.GetKind() == 2 || faction.GetKind() == 3) continue;
            for (int32_t g = 0; g < faction.Count(); ++g) {
                TGroup& group = *faction.Get(g);
                const int32_t target = group.RedeployTarget;
                if (target <= 0 || !group.HasSpecOrder(OrderStrategicRedeployment)) {
                    EndRedeployOrder(group);
                    continue;
                }
                const int32_t origin = group.StartSubSpace;
                const std::string name = group.GetName();
                const std::string from = RedeployRegionName(commons, origin);
                const std::string to = RedeployRegionName(commons, target);
                if (faction.StratRedeployGroup(group, target)) {
                    if (TRegion* record = faction.GetRegions().Fetch(target, true)) record->PlaceGroup(&group, true);
                    faction.GetGameEvents().MakeTextEvent(
                        "Strategic redeployment finished for \xA4, the force was redeployed from \xA4 to \xA4.",
                        target, RedeployMessageKind, name, from, to, "");
                } else {
                    faction.GetGameEvents().MakeTextEvent(
                        "Strategic redeployment cancelled for \xA4, as the move from \xA4 to \xA4 is now invalid.",
                        origin, RedeployMessageKind, name, from, to, "");
                }
                EndRedeployOrder(group);
            }
        }
    });
}
