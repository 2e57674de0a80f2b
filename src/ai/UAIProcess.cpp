// One faction's AI turn: the fixed order of its steps (the faction-wide
// economy and politics, the fleet, garrison and agent steps, the three loops
// over its theaters, the main attack-defense algorithm), the resolution of
// its stacks' agendas and its order file.
//
// The steps are rows of the tables below; a row whose member is empty is a
// step not built yet: it writes nothing and the progress moves all the same.
#include "ai/UAIEngine.h"

#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/URandomBag.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

// ---- The steps -------------------------------------------------------------------------------

const std::vector<TAIEngine::TFactionRow> TAIEngine::FactionWideRows = {
    {"HandleFinancialsOptions", 1, 15, -1, nullptr},
    {"HandleDraftingOptions", 1, 15, -1, nullptr},
    {"HandlePoliticalOptions", 1, 15, -1, nullptr},
    {"BuildReplacements", 1, 16, -1, nullptr},
    {"HandleAdvancedFinances", 1, 16, -1, nullptr},
    {"HandleAdvancedCommerce", 1, 16, -1, nullptr},
    {"HandleAdvancedDiplomacy", 1, 17, -1, nullptr},
    {"HandleAdvancedStructures", 1, 18, -1, nullptr},
    {"HandleRegionsDecisions", 0, 0, -1, nullptr},
    {"HandleEconomicalOptions", 0, 0, -1, nullptr},
    {"BuildNewUnitsByType", 0, 0, -1, nullptr, 1},
    {"BuildNewUnitsByFamily", 0, 0, -1, nullptr, -1},
};

// The numbers are the progress step, its ceiling and a fixed progress value. Zero steps with -1
// leave the progress alone, while the last row puts it at 25 whatever came before, the level from
// which the theater loop climbs.
const std::vector<TAIEngine::TFactionRow> TAIEngine::MilitaryRows = {
    {"ManageFleetsComposition", 0, 0, -1, nullptr},
    {"CallFleet", 0, 0, -1, nullptr},
    {"LockFixedGroups", 1, 19, -1, nullptr},
    {"SplitStaticUnits", 1, 20, -1, nullptr},
    {"CalcPlannedLandingRegions", 1, 21, -1, nullptr},
    {"EnableStagingRegions", 0, 0, -1, nullptr},
    {"CheckAgents", 2, 23, -1, nullptr},
    {"ProcessAgents", 0, 0, 25, nullptr},
};

// The order is the order of execution, and one theater goes through all rows before the next
// begins. The array size must grow with the list; a surplus row does not compile.
const std::array<TAIEngine::TTheaterRow, 25> TAIEngine::TheaterRows = {{
    {"PoolToGHQStack", nullptr},
    {"ManageGHQ", nullptr},
    {"CombineUnitsHQ", nullptr},
    {"PrivilegedCombine", nullptr},
    {"DefendCapitalRegion", nullptr},
    {"ReconAndRaids", nullptr},
    {"SplitGroups", nullptr},
    {"CheckBesiegedGroups", nullptr},
    {"DetachDamagedUnits", nullptr},
    {"GarrisonObjectives", nullptr},
    {"RepairRailNetwork", nullptr},
    {"CheckBesieging", nullptr},
    {"EvacuateForce", nullptr},
    {"CheckSimpleLanding", nullptr},
    {"CheckLeaders", nullptr},
    {"MakeSuperiorGroup", nullptr},
    {"AmpibiousStaging", nullptr},
    {"AmphibiousLaunching", nullptr},
    {"AssignFleetsOperations", nullptr},
    {"BuildAssets", nullptr},
    {"SplitSupports", nullptr},
    {"CheckForLandResupply", nullptr},
    {"KeepPosition", nullptr},
    {"Concentrate", nullptr},
    {"CheckLocalOpportunities", nullptr},
}};

// Kept apart from TheaterRows because these run in a second loop, once the ordinary steps of all
// land theaters are done.
const TAIEngine::TTheaterRow TAIEngine::ExtendedRows[1] = {{"DistantGarrison", nullptr}};
// Shares its name with a row of TheaterRows but serves the theaters that are not land areas, which
// the land loops pass over.
const TAIEngine::TTheaterRow TAIEngine::NavalRow = {"AssignFleetsOperations", nullptr};

TAIEngine::TFactionStep TAIEngine::InitAndDumpDataStep = &TAIEngine::InitAndDumpData;
const TAIEngine::TRegionStep TAIEngine::CheckRegionForOperationStep = nullptr;
const TAIEngine::TFactionStep TAIEngine::ApplyAgendaStep = &TAIEngine::ApplyAgenda;

namespace {

using UAIShared::Fixed2;

// The main algorithm: at most DrawFactor x n + 1 draws for n free land
// stacks; a region outside the theater's own regions keeps OuterWeightPct
// percent of its pick value as its weight.
constexpr int32_t DrawFactor = 3;
// Integer arithmetic: a pick value of 80 weighs 28 outside the theater's own regions, and a value
// of 2 weighs 0.
constexpr int32_t OuterWeightPct = 35;
// Stopwatches of the main algorithm: its theaters and their draws.
constexpr int32_t TheaterSlot = 3, DrawSlot = 4;


} // namespace

// Runs one table row and then moves the progress. A fixed value in Set takes precedence over Step.
void TAIEngine::RunRow(const TFactionRow& row, TFaction& faction) {
    // RegionalBuild 1 asks for the regional build rule, -1 for its absence and 0 for neither. A
    // row that does not fit is left before the progress calls, so it moves nothing.
    if (row.RegionalBuild != 0 && USettings::rulRegionalBuild != (row.RegionalBuild > 0)) return;
    if (row.Run) (this->*row.Run)(faction);
    if (row.Set != -1)
        SetProgress(row.Set);
    else if (row.Step != 0)
        StepProgress(row.Step, row.Ceiling);
}

// ---- The process -----------------------------------------------------------------------------

bool TAIEngine::Process(int32_t factionUID) {
    // 1.
    TFaction* faction = GameSim ? GameSim->Factions()->GetFactionByUID(factionUID, true) : nullptr;
    if (!faction) {
        Log({"TAIEngine.Process, faction not found", factionUID}, DebugSeverity);
        return false;
    }
    // 11. Any failure of the turn is logged once; the result is false.
    return RunStep(TAIStepFrame::Guard("TAIEngine.Process - Main"),
                   [&](TAIStepFrame&) { return ProcessFaction(*faction); });
}

// Runs the whole turn in fixed order: flags, world data, faction-wide steps, military steps, order
// file. It returns false when the agendas or the order file fail and throws when the data step
// fails; Process turns that exception into a logged failure.
bool TAIEngine::ProcessFaction(TFaction& faction) {
    TGameSim& world = *GameSim;
    // 2.
    Log({""});
    SetProgress(0);
    StepProgress(1, 100);
    // 3.
    AtPeace = faction.IsAtPeace();
    FullyAtPeace = faction.IsAtPeaceWithAll();
    // These flags are members, set before any step runs. Dormant skips the whole military part
    // below, and FullyAtPeace skips only the main attack-defense algorithm.
    Dormant = faction.IsDormant();
    if (!Dormant) faction.BuildPFLinks();
    // 4.
    Log({"*** Starting Process on", faction.GetName(), "AILevel", faction.AILevel, "Kind:", faction.GetKind(),
         "Dormant", Dormant ? "YES" : "NO", "Turn:", world.CurrentTurn - world.FirstTurn, world.GameFileName, "***"});
    // 5. The AI's picture of the world.
    if ((faction.AILevel != 0 || USettings::aiAllDumps) && InitAndDumpDataStep &&
        !(this->*InitAndDumpDataStep)(faction))
        throw std::runtime_error(std::to_string(faction.UID) + " " + faction.GetName() + " InitAndDumpData");
    // 6. A human faction gets no decisions.
    if (faction.AILevel == 0) return true;

    // 7. Faction-wide steps.
    Log({"*** Faction-wide algorithms ***"});
    // Dormant factions take these steps as well; the dormancy test comes after them.
    for (const TFactionRow& row : FactionWideRows) RunRow(row, faction);

    // 8. Military steps, unless the faction is dormant.
    if (!Dormant) {
        for (const TFactionRow& row : MilitaryRows) RunRow(row, faction);
        TAreas& theaters = faction.Theaters;
        // Loop indexes are positions in TheaterOrder, whose keys are looked up among the faction's
        // theaters. The lookup can give null, so each loop tests it before use.
        const auto theaterAt = [&](int32_t entry) { return theaters.Get(TheaterOrder.Keys.GetValue(entry)); };
        // Read once for the three loops below, so the steps they run must not shorten
        // TheaterOrder.
        const int32_t count = TheaterOrder.GetCount();
        // 8.2 The theater steps.
        for (int32_t t = 0; t < count; ++t) {
            TArea* theater = theaterAt(t);
            if (!theater || !theater->IsLandArea()) continue;
            Log({""});
            Log({"*** Theaters algorithms", theater->UID, theater->InternalName, "***"});
            for (const TTheaterRow& row : TheaterRows) {
                // RunFirst takes precedence over Run. Its flag goes by the position in
                // TheaterOrder, so it is true for entry 0 only.
                if (row.RunFirst)
                    (this->*row.RunFirst)(faction, *theater, t == 0);
                else if (row.Run)
                    (this->*row.Run)(faction, *theater);
            }
            Log({""});
            // Shares the 50 points between 25 and 75 among the theaters: four theaters get about
            // 12.5 each, rounded. The minimum of 1 keeps the bar moving with very many theaters,
            // and the ceiling stops it at 75. Water theaters count in the divisor but take no
            // step.
            StepProgress(std::max(1, UGlobProc::RandomRound(50.0 / double(count))), 75);
        }
        // 8.3 The extended theaters.
        for (int32_t t = 0; t < count; ++t) {
            // A separate loop, so that no extended step starts before the ordinary steps have
            // finished in all theaters.
            TArea* theater = theaterAt(t);
            if (!theater || !theater->IsLandArea()) continue;
            Log({""});
            Log({"*** Pre Iterations algorithms, Extended Theater", theater->UID, theater->InternalName, "***"});
            for (const TTheaterRow& row : ExtendedRows)
                if (row.Run) (this->*row.Run)(faction, *theater);
            StepProgress(1, 76);
            Log({""});
        }
        // 8.4
        if (faction.Count() > 0) {
            faction.RenameGroups();
            Log({"All theaters prepared, AllOwnPowLand:", AllOwnPowLand, "AllOppPowLand:", AllOppPowLand,
                 "AllOwnPowNav:", AllOwnPowNav, "AllOppPowNav", AllOppPowNav});
        }
        // 8.5, 8.6
        SetProgress(77);
        // A faction at peace with everyone has nobody to attack, so its stacks go on with the
        // agendas they already have.
        if (!FullyAtPeace) MainAttackDefense(faction);
        // 8.7 The naval theaters.
        for (int32_t t = 0; t < count; ++t) {
            // Stepped before the tests, so land theaters advance the progress here too.
            StepProgress(1, 96);
            TArea* theater = theaterAt(t);
            if (theater && !theater->IsLandArea() && theater->OwnPowNav > 0 && NavalRow.Run)
                (this->*NavalRow.Run)(faction, *theater);
        }
        // 8.8, 8.9 The stacks' orders from their agendas.
        SetProgress(97);
        // Must follow all the theater steps, because it turns the agendas they leave on the stacks
        // into orders. A failure ends the turn before the order file is written.
        if (faction.Count() > 0 && ApplyAgendaStep && !(this->*ApplyAgendaStep)(faction)) return false;
    }

    // 9. The order file.
    SetProgress(98);
    // aiFlushOnCalc forces the file even where the rules do without one. A failed write makes the
    // whole turn report failure.
    if (!USettings::rulNoOrderFileForAI || USettings::aiFlushOnCalc)
        if (!WriteOrderFile(faction)) return false;
    // 10.
    StepProgress(2, 100);
    // The value -1 comes after the step to 100, as the last change of the progress.
    SetProgress(-1);
    return true;
}

bool TAIEngine::WriteOrderFile(TFaction& faction) {
    return RunStep(TAIStepFrame::Guard("TAIEngine.WriteOrderFile"), [&](TAIStepFrame&) {
        TLineWriter out;
        // The orders form of the block, as a player's own save writes it.
        struct TOrdersMode {
            // The destructor clears the mode even when Serialize throws; otherwise later saves of
            // the faction would go on in the orders form.
            TFaction& Faction;
            explicit TOrdersMode(TFaction& faction) : Faction(faction) { Faction.OrdersMode = true; }
            ~TOrdersMode() { Faction.OrdersMode = false; }
        };
        {
            // The inner block ends the orders mode before the file is written, so a slow or
            // retried save does not hold the faction in it.
            TOrdersMode mode(faction);
            faction.Serialize(out);
        }
        const std::string file = GameSim->OrdersFileOf(faction);
        if (Host->SaveGameFileWithRetry(file, out.Text(), USettings::UseZip, USettings::UseZip, -1)) return true;
        Log({"TAIEngine.WriteOrderFile", "The order file could not be written", file}, DebugSeverity);
        return false;
    });
}

// ---- Main attack-defense algorithm -----------------------------------------------------------

void TAIEngine::MainAttackDefense(TFaction& faction) {
    Log({"Start of Main Attack-Defense Algorithm (_MAD_)"});
    // Slot 5 differs from the theater and draw slots, which are started while this stopwatch is
    // still running.
    UProfiler::ProfilerStart(5);
    const int64_t start = UPlatSystem::PerfCounter();
    for (int32_t t = 0; t < TheaterOrder.GetCount(); ++t) {
        TArea* theater = faction.Theaters.Get(TheaterOrder.Keys.GetValue(t));
        // Theaters that are all water, or where the faction has no land power, are passed over:
        // there would be no stack to send.
        if (theater && !theater->IsAllWater && theater->OwnPowLand > 0) MainAttackDefenseOn(faction, *theater);
    }
    // The time is added to the earlier total, not stored over it. The lower bound of 1 on the
    // frequency avoids a division by zero.
    StepMicros["TAIEngine.MainAttackDefense"] += int64_t(std::nearbyint(
        double(UPlatSystem::PerfCounter() - start) * 1e6 / double(std::max<int64_t>(1, UPlatSystem::PerfFrequency()))));
    Log({"Ended Main Attack-Defense Algorithm (_MAD_)",
         int64_t(std::nearbyint(double(UProfiler::ProfilerElapsed(5, "", false)) / 1000.0)), "ms"});
}

// Weighs the theater's land regions, draws them at random by weight and passes over those with
// enough garrison. The rest go to CheckRegionForOperationStep when it is set.
void TAIEngine::MainAttackDefenseOn(TFaction& faction, TArea& theater) {
    TGameSim& world = *GameSim;
    TRegionCmns& commons = *world.RegionCmns();
    TListRegions& records = faction.GetRegions();
    // 1. The theater's line; its region list is the extended theater.
    Log({""});
    Log({"*** Starting process on extended theater", theater.UID, theater.InternalName, "Owned armies (extended):",
         commons.GetNumOfOwnedGroupsInArea(theater, faction.UID, -1, false), "Enemy armies:",
         commons.GetNumOfEnemyGroupsInArea(theater, faction.UID, -1, false), "Land Ratio:", Fixed2(theater.LandRatio),
         "Land Core Ratio:", Fixed2(theater.LandCoreRatio), " ***"});
    UProfiler::ProfilerStart(TheaterSlot);
    // 2. The free land stacks there.
    TStringList idle;
    // This list serves the log alone and is cleared before the draws; the number of draws comes
    // from a separate count.
    faction.ListGroupsInRegionList(theater, idle, UGroup::LandKind);
    if (idle.Count() == 0)
        Log({"List of idle, non-fixed groups in extended theater: ", "<None>"});
    else
        Log({"List of idle, non-fixed groups in extended theater: "});
    for (int32_t i = 0; i < idle.Count(); ++i) Log({idle.Get(i)});
    StepProgress(1, 95);
    // 3.
    const int32_t n = faction.CountGroupsInRegionList(theater, UGroup::LandKind);
    Log({""});
    UProfiler::ProfilerStart(DrawSlot);
    // 4. The land regions weighted by their pick value. Each draw takes every
    // copy of the region it drew: the bag keeps each region's copies as one
    // run, which draws as a bag of single copies does.
    TRandomRunBag bag;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    for (int32_t r = 0; r < theater.Count(); ++r) {
        // The theater is itself a list of region UIDs, here the extended area.
        const int32_t uid = theater.GetValue(r);
        if (!defs || !defs->IsLandRegion(uid)) continue;
        const TRegion* region = records.Find(uid);
        if (!region) continue;
        int32_t weight = region->AITargetValue;
        // Despite its name, ExtraRegions holds the theater's own regions; it is the regions
        // missing from it that are reduced.
        if (!theater.ExtraRegions.Contains(uid, false)) weight = weight * OuterWeightPct / 100;
        bag.Add(uid, weight, false);
    }
    // 5. The draws.
    idle.Clear();
    // Four free stacks allow 13 draws, and none still allow one. A region passed over below uses
    // up a draw like any other, and an empty bag ends the loop early.
    for (int32_t i = 0; bag.Count() > 0 && i <= DrawFactor * n; ++i) {
        // The draw is weighted: between a core region of 60 and an outer one of 80, which weighs
        // 28, the core region comes first in 60 cases out of 88.
        const int32_t uid = bag.Draw(true, true);
        TRegion* region = records.Find(uid);
        if (!region) continue;
        const bool core = theater.ExtraRegions.Contains(uid, false);
        // The tests below use the full pick value, not the reduced weight: an outer region of 80
        // was drawn as 28 but is judged as 80.
        const int32_t pick = region->AITargetValue;
        // Only regions whose controller the faction is not at war with can be passed over for
        // their garrison; those of a wartime opponent go straight on to the operation check.
        if (faction.IsNotAtWarWith(commons.GetController(uid))) {
            // Covers core regions from 50 up, and outer ones only at exactly 100, when they need
            // nothing more. An outer region between 50 and 99 meets neither this test nor the
            // next, so it is never passed over.
            if (pick > 49 && (core || pick == 100) && region->AINeed == 0) {
                Log({"Primary Region", uid, region->Name, "Pick", pick, "has enough garrison (Value: ",
                     region->AIGarrisonVal, ") - evaluation skipped"});
                continue;
            }
            // The land ratio scales the garrison asked for: against a threat of 300, 150 is enough
            // at a ratio of 2, but 600 is needed at 0.5. A core region of 50 or more that still
            // has a need is tested here as well.
            if ((pick < 50 || core) && double(region->AIGarrisonVal) >= double(region->AIThreat) / theater.LandRatio) {
                Log({"Secondary Region", uid, region->Name, "Pick", pick, "has enough garrison (Value: ",
                     region->AIGarrisonVal, ") - evaluation skipped"});
                continue;
            }
        }
        if (CheckRegionForOperationStep && !(this->*CheckRegionForOperationStep)(faction, theater, uid))
            Log({"Region", uid, region->Name, "Pick", pick, "SelfVal", region->AIValue, "Need", region->AINeed,
                 " no group candidate found"});
    }
}
