// The daily phases of regions and orders on the bundled 1855 war: control
// and pillage, the building of structures, the orders that take days or
// act at once, daily cohesion and completed units; and the entrenchment
// phase at the end of the turn.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "combat/UComplexReport.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UModel.h"
#include "database/UUnitDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"
#include "turn/phases/UEntrenchments.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Runs single day phases of the host against a loaded war and checks the state, messages and host
// log they leave behind. A test calls War() first, which loads the scenario and sets Aster and
// Borovia, then bends stacks, regions, definitions or rule settings until one case is isolated. It
// then sets Host()->Day where the day matters, calls a phase and compares the result with values
// taken beforehand. Stacks moved by hand need CalcRegionCommons again before a phase reads the
// region's shared data. The fixture restores the rule settings it saved, while edited definitions
// are put back by the tests themselves. DailyReconTest builds on this fixture with settings and
// dice for air missions.
class DailyRegionPhasesTest : public BundledScenarioTest {
protected:
    // The base set-up runs first, since the host log is placed in its Dir. A fixed seed and an
    // empty list of pre-rolled dice give each test the same starting point for its rolls.
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        UGlobProc::RandSeed(7);
        UGlobVar::PreRolledDice.clear();
    }
    // Undoes SetUp in reverse: the log path is cleared and the rules go back to their saved values
    // before the base class tears down, so later tests start from the settings this one found.
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::rulNewTrench = Saved.NewTrench;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::ctlChgControlCoeff = Saved.ControlCoeff;
        BundledScenarioTest::TearDown();
    }
    // Loads the war, computes the region commons and looks up both factions by tag. The host log
    // is emptied last, so whatever a test finds in it was written after this call. Aster and
    // Borovia stay null until this has run.
    TGameSim& War() {
        TGameSim& game = Load("1855");
        game.CalcRegionCommons(16);
        Aster = game.GetFactionByTag("AAA");
        Borovia = game.GetFactionByTag("BBB");
        ClearHostLog();
        return game;
    }
    // Searches each line of the host log for the text as a substring, so callers can leave out
    // what surrounds it in the line.
    bool HostHas(const std::string& text) {
        for (const std::string& line : HostLog())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // A region record of the faction with a structure and one of its land stacks.
    static TRegion* RecordWithStructureAndStack(TFaction* faction) {
        TListRegions& records = faction->GetRegions();
        for (int32_t r = 0; r < records.Count(); ++r) {
            TRegion* record = records.Get(r);
            if (record->HasStructures() && record->HasLandGroup()) return record;
        }
        return nullptr;
    }

    TFaction* Aster = nullptr;
    TFaction* Borovia = nullptr;

private:
    // The default initialisers copy the settings while the fixture is being constructed, which is
    // before SetUp and the test body can change them. TearDown writes these four values back.
    struct {
        bool NewTrench = USettings::rulNewTrench;
        bool Cohesion = USettings::rulCohesion;
        int32_t EconomyMode = USettings::rulEconomyMode;
        int32_t ControlCoeff = USettings::ctlChgControlCoeff;
    } Saved;
};

// ---- Entrenchments ----------------------------------------------------------------------------

TEST(EntrenchmentGathering, WeatherAndTerrainTakeTheirSharesOneAfterTheOther) {
    // One call of GatheredPoints on 200 points. The second share is taken from what the first one
    // left, so 200 becomes 190 and then 180, not 200 less two shares worked out on 200.
    struct Case {
        int32_t Harshness, Terrain, Expected;
    };
    // Harsh weather: N(10) = 10, then N(9.5) = 10 (the even neighbour);
    // terrain 0 keeps the rest; very harsh weather takes only 2 %: N(4) = 4,
    // then N(9.8) = 10.
    const Case cases[] = {{1, 3, 180}, {1, 0, 190}, {1, 5, 190}, {1, 29, 190}, {1, 32, 190},
                          {2, 3, 186}, {0, 3, 186}, {2, 0, 196}};
    // Harshness 0 and 2 both end at 186 on terrain 3, so among these cases harshness 1 is the one
    // with the larger weather share. Terrains 0, 5, 29 and 32 all stop at 190, with no second
    // share taken.
    for (const Case& c : cases)
        EXPECT_EQ(UEntrenchments::GatheredPoints(200, c.Harshness, c.Terrain), c.Expected)
            << c.Harshness << " " << c.Terrain;
}

// Covers three situations in one war: the rule switched off, a stack inside a city, and a record
// without stacks whose pools shrink.
TEST_F(DailyRegionPhasesTest, EntrenchmentLevelsPoolsAndTheRuleSwitch) {
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TGroup* group = record->GetGroupOfKind(0);
    // Off: nothing changes and nothing is logged.
    USettings::rulNewTrench = false;
    // Both pools are filled far beyond need, so that a level which stays put is held by the rule
    // or by the city and not by a lack of points.
    record->SetEntrenchPtsStruct(100000);
    record->SetEntrenchPts(100000);
    group->SetInCity(1);
    group->SetEntrenchLevel(0);
    ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    EXPECT_EQ(record->GetEntrenchPtsStruct(), 100000);
    EXPECT_EQ(group->EntrenchLevel, 0);
    EXPECT_TRUE(HostLog().empty());

    // On: a stack inside the city rises to 1 and no further, whatever the pool.
    USettings::rulNewTrench = true;
    // Three passes with a full pool give the level three chances to rise. It must still read 1,
    // which shows a ceiling and not a slow climb.
    for (int32_t turn = 0; turn < 3; ++turn) ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    EXPECT_EQ(group->EntrenchLevel, 1);
    EXPECT_TRUE(HostHas("Starting UpdateEntrenchments"));
    EXPECT_TRUE(HostHas("Ending UpdateEntrenchments"));

    // A record without stacks keeps decaying while its region pool is not 0.
    TRegion* empty = nullptr;
    // The search stops at the first record of Aster's without stacks; the loop condition ends it
    // once the pointer is set.
    for (int32_t r = 0; r < Aster->GetRegions().Count() && !empty; ++r)
        if (Aster->GetRegions().Get(r)->GetGroups().Count() == 0) empty = Aster->GetRegions().Get(r);
    ASSERT_NE(empty, nullptr);
    const int32_t saved = USettings::trePctDecayClear;
    // The weather of the region is set together with the clear-weather percentage, so that the 50
    // below is the rate that applies to it.
    game.Weather()->SetWeather(empty->UID, 0);
    USettings::trePctDecayClear = 50;
    // Half is lost per pass and the phase runs twice: the region pool goes 400, 200, 100 and the
    // structure pool 40, 20, 10. The second pass still works because the region pool is 200 by
    // then and not 0.
    empty->SetEntrenchPts(400);
    empty->SetEntrenchPtsStruct(40);
    ClearHostLog();
    ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    // Put back before the checks, so a failed expectation cannot leave the changed rate behind.
    USettings::trePctDecayClear = saved;
    EXPECT_EQ(empty->GetEntrenchPts(), 100);
    EXPECT_EQ(empty->GetEntrenchPtsStruct(), 10);
    EXPECT_TRUE(HostHas("DecayEmptyRegion " + Aster->GetName() + " " + std::to_string(empty->UID)));
    EXPECT_TRUE(Faults().empty());
}

// ---- Control ----------------------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, AFactionStartingToGainControlGoesAtOnceToContested) {
    // Starts Aster at 1 point in a region it holds alone and checks that the first gain lifts it
    // to the contested level at least.
    TGameSim& game = War();
    USettings::ctlChgControlCoeff = 1; // one die: at most 3 points without the floor
    // A land region where Aster stands alone.
    TRegion* record = nullptr;
    // The region must have a land stack of Aster's with some patrol value and no enemy stack, so
    // that control can rise there unopposed. Records with structures are passed over.
    for (int32_t r = 0; r < Aster->GetRegions().Count() && !record; ++r) {
        TRegion* candidate = Aster->GetRegions().Get(r);
        if (candidate->HasLandGroup() && !candidate->HasStructures() &&
            game.RegionCmns()->GetEnemyGroupsNb(0, Aster->UID, candidate->UID, 0, false) == 0 &&
            game.RegionCmns()->GetPatrolValue(candidate->UID, Aster->UID, false) > 0)
            record = candidate;
    }
    ASSERT_NE(record, nullptr);
    // Clears the share of each faction with a record of this region, Aster included, before Aster
    // gets its single point. That point is then the whole control held there.
    for (int32_t f = 0; f < game.Factions()->Count(); ++f)
        if (TRegion* other = game.Factions()->Get(f)->GetRegions().Fetch(record->UID, false)) other->SetControl(0);
    record->SetControl(1);
    game.CalcRegionCommons(16);
    // The phase is called on day 2 first to show that it leaves control and log untouched. The
    // same state on day 3 then produces the change, so the day alone makes the difference.
    game.Host()->Day = 2; // not a control day
    ASSERT_TRUE(game.Host()->ChangeControl());
    EXPECT_EQ(record->GetControl(), 1);
    EXPECT_FALSE(HostHas("CheckControl"));
    game.Host()->Day = 3;
    ASSERT_TRUE(game.Host()->ChangeControl());
    // With one die of at most 3 points, control could reach 1 + 3 = 4 by the roll alone. The
    // contested level comes from the floor.
    EXPECT_GE(record->GetControl(), USettings::ctlContested);
    // The value held before the change is kept beside the new one, so it must still show the
    // starting 1.
    EXPECT_EQ(record->PrevControl, 1);
    EXPECT_TRUE(HostHas("Starting CheckControl"));
    EXPECT_TRUE(HostHas("Ending CheckControl"));
    EXPECT_TRUE(Faults().empty());
}

// A strong hostile patrol where the faction has no stack of its own takes
// control from it on the last day of the turn only, at most 15 points and
// never more than the loser held.
TEST_F(DailyRegionPhasesTest, APatrolOverrunMovesAtMostFifteenPointsAndOnlyOnTheLastDay) {
    TGameSim& game = War();
    const int32_t savedDays = UGlobProc::DaysPerTurn;
    // A short turn makes day 3 a control day inside the turn and day 6 both a control day and the
    // last day, which lets the cases below tell the two apart.
    UGlobProc::DaysPerTurn = 6; // control days 3 and 6
    // A land region of Aster without structures and without any stack.
    TRegion* record = nullptr;
    // The region commons are checked as well as Aster's own record, because a stack or structure
    // of another faction would disturb the patrol balance.
    for (int32_t r = 0; r < Aster->GetRegions().Count() && !record; ++r) {
        TRegion* candidate = Aster->GetRegions().Get(r);
        const TRegionCmn* common = game.RegionCmns()->Get(candidate->UID);
        if (URegionDefs::RegionDefs->IsLandRegion(candidate->UID) && !candidate->HasStructures() && common &&
            common->Groups.Count() == 0 && common->Structures.Count() == 0)
            record = candidate;
    }
    ASSERT_NE(record, nullptr);
    // Aster's weakest land stack holds the field (the region is not
    // besieged); Borovian stacks join until their patrol overruns it.
    TGroup* holder = nullptr;
    int32_t least = 0;
    // Picks the land stack with combat units and the lowest patrol value, leaving out stacks in
    // posture 2. The lower the holder's patrol, the fewer Borovian stacks are needed to overrun
    // it.
    for (int32_t g = 0; g < Aster->Count(); ++g) {
        TGroup* candidate = Aster->GetGroup(g);
        if (candidate->GetKind() != 0 || candidate->CountCombatUnits(false) == 0 || candidate->Posture == 2) continue;
        const int32_t patrol = candidate->GetPatrolValue();
        if (!holder || patrol < least) holder = candidate, least = patrol;
    }
    ASSERT_NE(holder, nullptr);
    holder->SetPosture(1);
    record->PlaceGroup(holder, true);
    TRegion* gained = Borovia->GetRegions().Fetch(record->UID, true);
    TRegionCmns& commons = *game.RegionCmns();
    // Recomputes the commons before reading, as the patrol values come from there and stacks have
    // just been moved. The lower bound of 1 keeps the threshold meaningful when the holder does
    // not patrol: own 0 asks for 15 hostile points, own 2 asks for 30.
    const auto overruns = [&] {
        game.CalcRegionCommons(16);
        const int32_t own = commons.GetPatrolValue(record->UID, Aster->UID, false);
        const int32_t hostile = commons.GetPatrolValue(record->UID, Aster->UID, true);
        return hostile >= 15 * std::max(1, own); // an overrun of 15 or more points
    };
    // The condition is tested before each further stack, so Borovian stacks stop arriving as soon
    // as the overrun is reached. If they are not enough, the holder's patrol is lowered
    // afterwards.
    for (int32_t g = 0; g < Borovia->Count() && !overruns(); ++g) {
        TGroup* stack = Borovia->GetGroup(g);
        if (stack->GetKind() != 0 || stack->CountCombatUnits(false) == 0) continue;
        stack->SetPosture(1);
        gained->PlaceGroup(stack, true);
    }
    // The holder's own kinds of soldier do not patrol (the Borovians' do).
    std::vector<TModel*> hostileModels;
    // Patrol belongs to the model, which elements of both sides may share. The Borovian models are
    // collected first, so that zeroing the holder's models cannot weaken the attackers too.
    for (int32_t g = 0; g < Borovia->Count(); ++g) {
        TGroup* stack = Borovia->GetGroup(g);
        stack->CollectSubUnits();
        for (TSubUnit* element : stack->SubUnitList) hostileModels.push_back(element->GetModel());
    }
    // A model found on the Borovian side keeps its patrol value; the rest of the holder's models
    // drop to 0.
    holder->CollectSubUnits();
    for (TSubUnit* element : holder->SubUnitList)
        if (std::find(hostileModels.begin(), hostileModels.end(), element->GetModel()) == hostileModels.end())
            element->GetModel()->Patrol = 0;
    // Both preconditions are asserted before the cases: the overrun must be strong enough, and the
    // region must not count as besieged.
    ASSERT_TRUE(overruns());
    ASSERT_FALSE(record->IsBesieged(false, false));
    struct Case {
        int32_t Day, Start, Lost;
    };
    // Day 3 is a control day but not the last, so nothing moves. On day 6 a holder with 40 loses
    // the full 15 and keeps 25, while a holder with 6 loses just those 6 and ends at 0.
    for (const Case& c : {Case{3, 40, 0}, Case{6, 40, 15}, Case{6, 6, 6}}) {
        // Resets the shares left by the previous case, including the one Borovia gained. After
        // that Borovia's control must equal the loss of this case alone.
        for (int32_t f = 0; f < game.Factions()->Count(); ++f)
            if (TRegion* other = game.Factions()->Get(f)->GetRegions().Fetch(record->UID, false)) other->SetControl(0);
        record->SetControl(c.Start);
        // Setting control must not have upset the patrol balance; this check also refreshes the
        // commons before the phase runs.
        ASSERT_TRUE(overruns());
        game.Host()->Day = c.Day;
        ClearHostLog();
        ASSERT_TRUE(game.Host()->ChangeControl());
        EXPECT_EQ(record->GetControl(), c.Start - c.Lost) << c.Day << " " << c.Start;
        EXPECT_EQ(gained->GetControl(), c.Lost) << c.Day << " " << c.Start;
        EXPECT_EQ(HostHas("Patrol overrun"), c.Lost > 0) << c.Day << " " << c.Start;
    }
    // Loser and winner are each told under their own key, and the messages of the two successful
    // cases are still there after the loop.
    EXPECT_FALSE(Keyed(Aster, "strControlLostByPatrol").empty());
    EXPECT_FALSE(Keyed(Borovia, "strControlGainByPatrol").empty());
    UGlobProc::DaysPerTurn = savedDays;
}

// Runs the same raid twice, first with Aster's stack present and then without it. The defenders'
// presence is the difference that decides whether structures fall.
TEST_F(DailyRegionPhasesTest, PillagersRazeOnlyWhereNoAlliedLandStackStands) {
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TGroup* raiders = Stack(Borovia, "Frontier Corps");
    ASSERT_NE(raiders, nullptr);
    ASSERT_GT(raiders->Count(), 0);
    // Every unit type of the stack pillages; its commander, if any, is a raider.
    for (int32_t u = 0; u < raiders->Count(); ++u)
        if (TUnitDef* def = raiders->GetUnit(u)->GetUnitDef()) def->Pillage = 1;
    if (TSubUnit* leader = raiders->GetLeader()) leader->GetModel()->AIRole_Raider = 1;
    raiders->SetPosture(0);
    TRegion* target = Borovia->GetRegions().Fetch(record->UID, true);
    target->PlaceGroup(raiders, true);
    // The raiders have just been put into the region, and the phase has to find them in its
    // commons.
    game.CalcRegionCommons(16);
    // Every structure there may be razed.
    for (int32_t s = 0; s < record->GetStructures().Count(); ++s) {
        TStructure* structure = record->GetStructures().Get(s);
        // Level 1 lies below the NoRazeLevel of 2 given to the definition, so a structure's own
        // level does not protect it.
        structure->Level = 1;
        if (TStrucDef* def = structure->GetDef()) def->NoRazeLevel = 2;
    }
    // CanBeRazed still has the last word. Structures it refuses are left out of the list, and the
    // final count allows for them.
    std::vector<TStructure*> razable;
    for (int32_t s = 0; s < record->GetStructures().Count(); ++s)
        if (record->GetStructures().Get(s)->CanBeRazed()) razable.push_back(record->GetStructures().Get(s));
    ASSERT_FALSE(razable.empty());
    const int32_t before = record->GetStructures().Count();
    // Aster's own stack defends them.
    ASSERT_TRUE(game.Host()->CheckPillagers());
    EXPECT_EQ(record->GetStructures().Count(), before);
    // With every other stack gone, its structures are razed.
    TRegionCmn* common = game.RegionCmns()->Get(record->UID);
    // Runs from the end of the list to the start, so that an entry which disappears with its stack
    // does not shift those still to be visited. The raiders themselves are spared.
    for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
        TGroup* other = common->Groups.Get(g);
        if (other != raiders && other->GetFaction()) other->GetFaction()->KillGroup(other, false);
    }
    game.CalcRegionCommons(16);
    ASSERT_TRUE(game.Host()->CheckPillagers());
    // Exactly the razable structures go. With three structures of which two can be razed, one is
    // left.
    EXPECT_EQ(record->GetStructures().Count(), before - int32_t(razable.size()));
    EXPECT_TRUE(HostHas("Starting CheckPillagers"));
}

// ---- Building ---------------------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, AStructureOfOneDayCompletesAtOnceAndAnUnaffordableUpgradeIsDropped) {
    // Follows one structure through completion and then through four upgrade requests: one that
    // waits, one that succeeds, one that cannot be paid and one that matches no upgrade.
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TStructure* structure = record->GetStructures().Get(0);
    // One day left means that a single call of the phase finishes the structure, without counting
    // through its real building time.
    structure->DaysLeft = 1;
    game.Host()->Day = 2;
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_TRUE(structure->IsBuilt());
    EXPECT_FALSE(structure->JustBuilt); // its completion effects were applied
    EXPECT_TRUE(HostHas("Structure complete"));
    // A definition of a generation the faction has not made obsolete is not
    // upgraded: the request waits, even when the faction could pay.
    TStrucDef* def = structure->GetDef();
    const int32_t savedTarget = def->UpgradeTo1, savedTarget2 = def->UpgradeTo2;
    const std::string savedGeneration = def->Generation;
    // The definition is made its own upgrade. A successful upgrade then leaves the structure with
    // the same definition, and the same request can be tried again below.
    def->UpgradeTo1 = def->UID;
    def->Generation = "Bastioned";
    // Money and WSU far above any need rule out the price as the reason why the first request
    // waits.
    Aster->SetMoney(1000000);
    Aster->SetWSU(1000000);
    structure->UpgradeRequest = 1;
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(structure->UpgradeRequest, 1);
    EXPECT_TRUE(Keyed(Aster, "strStructureUpgradedMsg").empty());
    // Declaring the generation obsolete is the one change between the waiting request and the
    // successful one. The request is then used up and exactly one message is sent.
    Aster->AddObsoleteStrucGen("Bastioned");
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(structure->UpgradeRequest, 0);
    EXPECT_EQ(Keyed(Aster, "strStructureUpgradedMsg").size(), 1u);
    // An upgrade the faction cannot pay loses its request without message.
    Aster->GetGameEvents().Clear();
    Aster->SetMoney(0);
    Aster->SetWSU(0);
    structure->UpgradeRequest = 1;
    const int32_t events = Aster->GetGameEvents().Count();
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(structure->UpgradeRequest, 0);
    EXPECT_TRUE(Keyed(Aster, "strStructureUpgradedMsg").empty());
    (void)events;
    // A request that matches no upgrade is logged and kept.
    def->UpgradeTo1 = -1;
    def->UpgradeTo2 = def->UID;
    structure->UpgradeRequest = 1;
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(structure->UpgradeRequest, 1);
    EXPECT_TRUE(HostHas("Erroneous value when upgrading"));
    // The definition is shared by the structures of its type, so its fields are restored, and the
    // request still pending is cleared before the next call of the phase.
    def->UpgradeTo1 = savedTarget;
    def->UpgradeTo2 = savedTarget2;
    def->Generation = savedGeneration;
    structure->UpgradeRequest = 0;
    // Under the simple economy maintenance removes nothing.
    USettings::rulEconomyMode = 1;
    // Nothing is left to complete or upgrade on this structure, so an unchanged count speaks for
    // the maintenance step.
    const int32_t count = record->GetStructures().Count();
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(record->GetStructures().Count(), count);
}

// ---- Orders over the days ---------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, StandingStacksEntrenchByThemselvesAndMovingOnesLoseTheirOrders) {
    // Two halves: a standing stack that receives order 2 (entrench) from the phase itself, and a
    // marching stack that has its orders 2 and 8 (ambush) taken away.
    TGameSim& game = War();
    TGroup* standing = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !standing; ++g) {
        TGroup* group = Aster->GetGroup(g);
        // The stack must have no move order and must still be below its highest entrenchment
        // level, or there would be nothing for the phase to start.
        if (group->GetKind() == 0 && !group->HasMoveOrder() && !group->IsLeadersOnly() &&
            group->EntrenchLevel < group->GetMaxEntrenchLevel())
            standing = group;
    }
    ASSERT_NE(standing, nullptr);
    // Any earlier order or countdown is wiped, so an order 2 found after the phase was given by
    // the phase.
    standing->SpecOrderDays = 0;
    standing->SetSpecOrder(2, false, false);
    standing->ClearInterceptTarget();
    game.Host()->Day = 1;
    ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
    const int32_t days = standing->GetEntrenchDays();
    // The phase gives the order and spends the first day in the same call: with 3 days needed, 2
    // remain. If one day is enough the order is finished at once, so there is no countdown to
    // check.
    if (days > 1) {
        EXPECT_TRUE(standing->HasSpecOrder(2));
        EXPECT_EQ(standing->SpecOrderDays, days - 1);
    }
    // Counted down to the last day, the level rises and the stack rests.
    const int32_t level = standing->EntrenchLevel;
    standing->SetSpecOrder(2, true, false);
    // Jumps to the last day, so that the next call completes the order whatever the stack's real
    // number of days is.
    standing->SpecOrderDays = 1;
    ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
    EXPECT_EQ(standing->EntrenchLevel, level + 1);
    EXPECT_FALSE(standing->HasSpecOrder(2));
    EXPECT_TRUE(standing->RestFlag);

    // A moving stack loses its entrench and ambush orders.
    TGroup* moving = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(moving, nullptr);
    int32_t elsewhere = -1;
    TIntList adjacent;
    // Any land neighbour will do as a destination, as long as it differs from the region where the
    // stack stands.
    URegionDefs::RegionDefs->GetAdjLandRegionsList(moving->StartSubSpace, adjacent, true);
    ASSERT_GT(adjacent.Count(), 0);
    elsewhere = adjacent.GetValue(0);
    moving->SetPosGuard(true);
    moving->SetEndSubSpace(elsewhere);
    moving->SetPosGuard(false);
    // Confirms that the new end region really counts as a move order; without one the stack would
    // keep its orders.
    ASSERT_TRUE(moving->HasMoveOrder());
    moving->SetSpecOrder(2, true, false);
    moving->SetSpecOrder(8, true, false);
    // Four days are left on purpose. An order missing after one pass was then taken away and did
    // not simply run out.
    moving->SpecOrderDays = 4;
    ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
    EXPECT_FALSE(moving->HasSpecOrder(2));
    EXPECT_FALSE(moving->HasSpecOrder(8));
    EXPECT_TRUE(HostHas("Starting CheckTimeUsingSpecOrders"));
    EXPECT_TRUE(HostHas("Ending CheckTimeUsingSpecOrders"));
}

TEST_F(DailyRegionPhasesTest, ARepairWhereTheRailroadIsNoLongerDamagedEndsWithoutEffectOrCost) {
    // Two stacks finish the same repair in one pass, and the faction must pay and be told once.
    TGameSim& game = War();
    TGroup* first = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(first, nullptr);
    const int32_t region = first->StartSubSpace;
    TRegionCmn* common = game.RegionCmns()->Get(region);
    // A second land stack of Aster in the same region, with combat units.
    TGroup* second = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !second; ++g) {
        TGroup* candidate = Aster->GetGroup(g);
        // Headquarters stacks are passed over, and the stack needs combat units so that it can
        // take the repair order. The CanUseSpecOrder assertion below confirms the choice.
        if (candidate != first && candidate->GetKind() == 0 && candidate->CountCombatUnits(false) > 0 &&
            !candidate->IsGHQStack() && !candidate->IsHQStack())
            second = candidate;
    }
    ASSERT_NE(second, nullptr);
    Aster->GetRegions().Fetch(region, true)->PlaceGroup(second, true);
    game.CalcRegionCommons(16);
    ASSERT_EQ(second->StartSubSpace, region);
    // Both stacks took the order while the line was damaged; the first to
    // finish repairs it, the other finds a whole line: no cost, no message.
    for (const auto& [damaged, repaired] : {std::pair{131, 3}, std::pair{132, 4}}) {
        common->TransportLvl = damaged;
        // A repair costs 3, so 50 falls to 47. A second charge for the other stack would show as
        // 44.
        Aster->SetWSU(50);
        Aster->GetGameEvents().Clear();
        for (TGroup* group : {first, second}) {
            // The order's availability is asked for right after the transport level was changed,
            // so the earlier answers are dropped first.
            group->InvalidateSpecOrders();
            ASSERT_TRUE(group->CanUseSpecOrder(22)) << damaged;
            group->SetSpecOrder(22, true, false);
            // One day left for both stacks makes them finish in the same call, where the second
            // meets the line the first has just repaired.
            group->SpecOrderDays = 1;
        }
        ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
        EXPECT_EQ(common->TransportLvl, repaired) << damaged;
        EXPECT_EQ(Aster->GetWSU(), 47) << damaged;
        EXPECT_EQ(Keyed(Aster, "strStrucRailRepaired").size(), 1u) << damaged;
        EXPECT_FALSE(first->HasSpecOrder(22));
        EXPECT_FALSE(second->HasSpecOrder(22));
    }
}

// A surrender where the enemy in the region besieges nobody (its stacks are
// marching on): the stack goes, and no faction is paid for it.
TEST_F(DailyRegionPhasesTest, ASurrenderWithoutBesiegersGivesNobodyAnythingAndRemovesTheStack) {
    // The stack holds out in a city while the sole enemy nearby is marching past. The phase must
    // remove it without a reward to any other faction.
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TGroup* group = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !group; ++g) {
        TGroup* candidate = Aster->GetGroup(g);
        // The surrendering stack has to be an ordinary active land stack: not a headquarters, not
        // fixed, and with combat units.
        if (candidate->GetKind() == 0 && !candidate->IsGHQStack() && !candidate->IsHQStack() &&
            !candidate->IsFixed(false, 0) && candidate->IsActive() && candidate->CountCombatUnits(false) > 0)
            group = candidate;
    }
    ASSERT_NE(group, nullptr);
    record->PlaceGroup(group, true);
    group->InCity = 1;
    // Borovian pillagers pass through on their way elsewhere.
    TGroup* raiders = Stack(Borovia, "Frontier Corps");
    ASSERT_NE(raiders, nullptr);
    for (int32_t u = 0; u < raiders->Count(); ++u)
        if (TUnitDef* def = raiders->GetUnit(u)->GetUnitDef()) def->Pillage = 1;
    raiders->SetPosture(0);
    Borovia->GetRegions().Fetch(record->UID, true)->PlaceGroup(raiders, true);
    // The commons must know both stacks in the region before the siege parties are asked for
    // further down.
    game.CalcRegionCommons(16);
    TIntList adjacent;
    URegionDefs::RegionDefs->GetAdjLandRegionsList(record->UID, adjacent, true);
    ASSERT_GT(adjacent.Count(), 0);
    raiders->SetPosGuard(true);
    // The march order keeps the raiders out of the besiegers, which is the point of the case. The
    // list of besiegers is asserted to be empty below.
    raiders->SetEndSubSpace(adjacent.GetValue(0));
    raiders->SetPosGuard(false);
    ASSERT_TRUE(raiders->HasMoveOrder());
    std::vector<TGroup*> besiegers, defenders;
    game.RegionCmns()->GetSiegeParties(record->UID, besiegers, defenders);
    ASSERT_TRUE(besiegers.empty());
    // Set by hand, because with no besieger present nothing else in this setup would mark the
    // region as besieged, and order 34 is asserted to be usable in that state.
    record->Besieged = true; // the stack holds out in the city
    group->InvalidateSpecOrders();
    ASSERT_TRUE(group->IsBesieged());
    ASSERT_TRUE(group->CanUseSpecOrder(34));
    group->SetSpecOrder(34, true, false);

    // The stack is gone after the phase, so its number and its unit count are copied now and its
    // pointer is not used again.
    const int32_t uid = group->UID, units = group->Count();
    // Three lists in the order of the faction table, so index f means the same faction before and
    // after the phase.
    std::vector<int32_t> vp, morale, events;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        vp.push_back(faction->GetVP());
        morale.push_back(faction->GetMorale());
        events.push_back(faction->GetGameEvents().Count());
    }
    ASSERT_TRUE(game.Host()->CheckSpecOrdersByStep());
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    // Aster receives one message for each unit lost, so a stack of 4 units adds 4. The other
    // factions must keep their victory points, morale and number of messages exactly.
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        if (faction == Aster) {
            EXPECT_EQ(faction->GetGameEvents().Count(), events[size_t(f)] + units); // one per unit
            continue;
        }
        EXPECT_EQ(faction->GetVP(), vp[size_t(f)]) << faction->GetName();
        EXPECT_EQ(faction->GetMorale(), morale[size_t(f)]) << faction->GetName();
        EXPECT_EQ(faction->GetGameEvents().Count(), events[size_t(f)]) << faction->GetName();
    }
}

// A distant unload lands the troops aboard only on a land region next to
// the fleet; otherwise the order waits.
TEST_F(DailyRegionPhasesTest, ADistantUnloadLandsTheTroopsAboardOnAnAdjacentRegionOnly) {
    // Tries two targets that cannot work and then a good one with the same order, comparing the
    // number of stacks and units each time.
    TGameSim& game = War();
    TGroup* squadron = Stack(Aster, "Coast Squadron");
    TGroup* inland = Stack(Aster, "Reserve Brigade");
    ASSERT_TRUE(squadron && inland);
    // A company of foot aboard.
    TUnit* foot = squadron->CreateUnit(5, -2, 0, "_genName");
    ASSERT_TRUE(foot && foot->CreateSubUnitsFromDef(-1, -1, 0, -1));
    squadron->Update(4);
    TIntList adjacent;
    URegionDefs::RegionDefs->GetAdjLandRegionsList(squadron->StartSubSpace, adjacent, true);
    ASSERT_GT(adjacent.Count(), 0);
    // The inland region serves as the wrong target below, so it must not happen to lie next to the
    // fleet.
    ASSERT_FALSE(adjacent.Contains(inland->StartSubSpace, false));
    const int32_t shore = adjacent.GetValue(0);
    // Taken after the foot unit was added: a landing then means one stack more for Aster and one
    // unit less in the squadron.
    const int32_t stacks = Aster->Count(), units = squadron->Count();
    // The numbers of the existing stacks are remembered, because the landed stack is new and can
    // be recognised just by a number that is not in this list.
    std::vector<int32_t> before;
    for (int32_t g = 0; g < Aster->Count(); ++g) before.push_back(Aster->GetGroup(g)->UID);
    // The value -1 means that no target was chosen, and the other target is out of reach. In both
    // cases the order must stay in place and no stack may appear.
    for (const int32_t target : {-1, inland->StartSubSpace}) {
        squadron->SetSpecOrder(14, true, false);
        squadron->DistUnloadTarget = target;
        ASSERT_TRUE(game.Host()->CheckSpecOrdersByStep());
        EXPECT_TRUE(squadron->HasSpecOrder(14)) << target;
        EXPECT_EQ(Aster->Count(), stacks) << target;
    }
    // The order is still standing from the loop above, so giving it a valid target is enough.
    squadron->DistUnloadTarget = shore;
    ASSERT_TRUE(game.Host()->CheckSpecOrdersByStep());
    EXPECT_FALSE(squadron->HasSpecOrder(14));
    EXPECT_EQ(squadron->DistUnloadTarget, -1);
    ASSERT_EQ(Aster->Count(), stacks + 1);
    EXPECT_EQ(squadron->Count(), units - 1);
    TGroup* landed = nullptr;
    for (int32_t g = 0; g < Aster->Count(); ++g)
        if (std::find(before.begin(), before.end(), Aster->GetGroup(g)->UID) == before.end()) landed = Aster->GetGroup(g);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->GetKind(), 0);
    // The new stack begins in the fleet's region and has the shore as its destination, so the
    // landing is set up as a march and not as a direct placement.
    EXPECT_EQ(landed->EndSubSpace, shore);
    EXPECT_EQ(landed->StartSubSpace, squadron->StartSubSpace);
}

// ---- Cohesion ---------------------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, CompletedUnitsAreAnnouncedOrBecomeReplacements) {
    // First a unit that stays in its stack when complete, then one that turns into replacements
    // and leaves.
    TGameSim& game = War();
    USettings::rulCohesion = false;
    // A unit turns into replacements when its definition carries this attribute, so the first half
    // must avoid such units and the second half needs one.
    const auto converts = [](TUnit* unit) {
        return unit->GetUnitDef() && unit->GetUnitDef()->HasAttribute("*RPLWhenBuilt*");
    };
    // A land unit of a type that joins its stack when built.
    TGroup* group = nullptr;
    TUnit* unit = nullptr;
    // Both loops stop at the first fitting unit. Lone leaders are passed over, and so are units
    // that would be converted.
    for (int32_t g = 0; g < Aster->Count() && !unit; ++g)
        for (int32_t u = 0; u < Aster->GetGroup(g)->Count() && !unit; ++u)
            if (Aster->GetGroup(g)->GetKind() == 0 && !converts(Aster->GetGroup(g)->GetUnit(u)) &&
                !Aster->GetGroup(g)->GetUnit(u)->IsLoneLeader()) {
                group = Aster->GetGroup(g);
                unit = group->GetUnit(u);
            }
    ASSERT_NE(unit, nullptr);
    TSubUnit* element = unit->GetSubUnit(unit->Count() - 1);
    // Full cohesion together with Raising = 1 is the state of an element about to be finished. The
    // phase clears the flag and must leave the cohesion as it is.
    element->SetCohesion(element->MaxCohesion());
    element->Raising = 1;
    const int32_t cohesion = element->GetCohesion();
    // The scenario's own recruits complete as well: the unit's messages are counted.
    const auto named = [this](const std::string& name) {
        size_t n = 0;
        for (int32_t i = 0; i < Aster->GetGameEvents().Count(); ++i) n += Aster->GetGameEvents().Get(i)->Name == name;
        return n;
    };
    const size_t before = named(unit->GetName());
    ASSERT_TRUE(game.Host()->UpdateDailyCohesion());
    EXPECT_EQ(element->Raising, 0);
    EXPECT_EQ(element->GetCohesion(), cohesion);
    EXPECT_EQ(named(unit->GetName()), before + 1);
    EXPECT_EQ(group->Posture, 1);

    // The bundled infantry brigades become replacements: their elements
    // join the pool, the unit leaves, an emptied stack goes.
    TGroup* lone = nullptr;
    // A stack of a single unit is needed, as the removal of the emptied stack is part of what is
    // checked.
    for (int32_t g = 0; g < Aster->Count() && !lone; ++g)
        if (Aster->GetGroup(g)->Count() == 1 && Aster->GetGroup(g)->GetKind() == 0) lone = Aster->GetGroup(g);
    if (!lone) GTEST_SKIP() << "no stack of one unit";
    TUnit* last = lone->GetUnit(0);
    TUnitDef* def = last->GetUnitDef();
    ASSERT_NE(def, nullptr);
    const std::string saved = def->Attributes;
    // The attribute is added only where it is missing, and the saved text is put back right after
    // the phase.
    if (!converts(last)) def->Attributes += "*RPLWhenBuilt*";
    // Each element is brought to the point of completion, so that the unit as a whole completes in
    // this one call.
    for (int32_t e = 0; e < last->Count(); ++e) {
        last->GetSubUnit(e)->SetCohesion(last->GetSubUnit(e)->MaxCohesion());
        last->GetSubUnit(e)->Raising = 1;
    }
    // Kept because the stack is expected to be deleted, after which its number is the safe way to
    // ask for it.
    const int32_t uid = lone->UID;
    ASSERT_TRUE(game.Host()->UpdateDailyCohesion());
    def->Attributes = saved;
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    EXPECT_EQ(Keyed(Aster, ULocalize::Localize("strUnitConvertRPL")).size(), 1u);
}

TEST_F(DailyRegionPhasesTest, UnderTheCohesionRuleAMovingStackCompletesNoUnit) {
    // The counterpart of the test above: the element is at full cohesion and ready to complete,
    // but its stack has a move order.
    TGameSim& game = War();
    USettings::rulCohesion = true;
    TGroup* group = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(group, nullptr);
    TIntList adjacent;
    URegionDefs::RegionDefs->GetAdjLandRegionsList(group->StartSubSpace, adjacent, true);
    ASSERT_GT(adjacent.Count(), 0);
    group->SetPosGuard(true);
    group->SetEndSubSpace(adjacent.GetValue(0));
    group->SetPosGuard(false);
    TSubUnit* element = group->GetUnit(0)->GetSubUnit(0);
    element->SetCohesion(element->MaxCohesion());
    element->Raising = 1;
    ASSERT_TRUE(game.Host()->UpdateDailyCohesion());
    // The flag stays at 1 although the cohesion is at its maximum, so it is the march under this
    // rule that holds the completion back.
    EXPECT_EQ(element->Raising, 1);
}

} // namespace

namespace {

// ---- Names of new structures and the nation of a region ---------------------------------------

TEST_F(DailyRegionPhasesTest, CustomStructureNamesAndTheNationOfARegion) {
    // Checks three lookups of a faction: the name for a new structure, the nation a region belongs
    // to, and the list of nation tags of its stacks.
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    const TStrucDef& def = *record->GetStructures().Get(0)->GetDef();
    Aster->StrucCustNames.Clear();
    Aster->AddStrucCustName(def.Family, "");
    EXPECT_EQ(Aster->StrucCustNames.GetCount(), 0);
    // With no custom name stored for the family, the name of the definition is used.
    EXPECT_EQ(Aster->GetNewStrucName(def), def.Name);
    // The first custom name is already borne by a standing structure, so it has to be skipped in
    // favour of the second.
    Aster->AddStrucCustName(def.Family, record->GetStructures().Get(0)->Name);
    Aster->AddStrucCustName(def.Family, "Neuhafen");
    // The first name no structure of the family bears.
    EXPECT_EQ(Aster->GetNewStrucName(def), "Neuhafen");

    // A region the table does not list belongs to the faction itself; one
    // it gives to Borovia's definition, to Borovia, cached in the record.
    int32_t unlisted = -1, listed = -1;
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r)
        if (!Aster->RegionNations.HasKey(r)) {
            if (unlisted == -1)
                unlisted = r;
            else if (listed == -1)
                listed = r;
        }
    ASSERT_NE(listed, -1);
    // A nation already stored in the record would be returned without a look at the table, so any
    // stored one is cleared first.
    for (const int32_t region : {unlisted, listed})
        if (TRegion* cached = Aster->GetRegions().Fetch(region, false)) cached->NationFaction = nullptr;
    EXPECT_EQ(Aster->GetRegionNationFaction(unlisted), Aster);
    Aster->RegionNations.Add(listed, Borovia->DefIndex);
    EXPECT_EQ(Aster->GetRegionNationFaction(listed), Borovia);
    EXPECT_EQ(Aster->GetRegions().Fetch(listed, false)->NationFaction, Borovia);

    // Every nation of the stacks once, each followed by "|".
    const std::string tags = Aster->GetGroupNationTags();
    EXPECT_NE(tags.find("AAA|"), std::string::npos);
    // The first and the last occurrence are at the same place, so the tag appears exactly once.
    EXPECT_EQ(tags.find("AAA|"), tags.rfind("AAA|"));
}

} // namespace

namespace {

TEST_F(DailyRegionPhasesTest, ACompletedLevelUpRaisesItsTargetsAndDisappearsEvenWithoutTarget) {
    // The depot is turned into a level-up structure and completed twice, with a target that exists
    // and with one that does not.
    TGameSim& game = War();
    // Aster's capital holds a city, a harbour and a depot.
    TRegion* capital = Aster->GetRegions().Fetch(0, false);
    ASSERT_NE(capital, nullptr);
    TStructure* city = capital->GetCity();
    TStructure* depot = capital->GetDepot();
    ASSERT_TRUE(city && depot);
    TStrucDef* cityDef = city->GetDef();
    TStrucDef* depotDef = depot->GetDef();
    const std::string cityAttributes = cityDef->Attributes, depotAttributes = depotDef->Attributes;
    // The city is given the attribute that the first round names as its target.
    cityDef->Attributes = "*Walled*";
    const int32_t level = city->Level;
    // The order matters for the expected level: the first round raises the city by one, and the
    // second must leave it there. That is why both rounds expect level + 1.
    for (const std::string& target : {std::string("*Walled*"), std::string("*Nothing*")}) {
        depotDef->Attributes = "*LevelUp* " + target;
        // Fetched anew in each round, since the depot of the previous round has disappeared and
        // been replaced by another one.
        depot = capital->GetDepot();
        ASSERT_NE(depot, nullptr);
        depot->DaysLeft = 1;
        game.Host()->Day = 2;
        ASSERT_TRUE(game.Host()->BuildStructures());
        EXPECT_EQ(capital->GetDepot(), nullptr) << target;
        EXPECT_EQ(capital->GetCity()->Level, level + 1) << target;
        if (target == "*Walled*") {
            // A depot again for the case without target.
            TStructureStruc rec;
            UStructures::InitStructureStruc(depotDef->UID, Aster->UID, rec);
            // Builds the replacement from the same definition, so the attributes set on that
            // definition in the next round apply to it as well.
            std::unique_ptr<TStructure> again = TStructure::Create(&capital->GetStructures(), rec);
            ASSERT_TRUE(again && capital->AddStructure(again));
        }
    }
    cityDef->Attributes = cityAttributes;
    depotDef->Attributes = depotAttributes;
}

TEST_F(DailyRegionPhasesTest, ACompletedConvertOtherTurnsItsSourcesIntoTheTargetAndDisappears) {
    // The depot becomes a converter with the city as its source and the harbour's definition as
    // the target.
    TGameSim& game = War();
    TRegion* capital = Aster->GetRegions().Fetch(0, false);
    ASSERT_NE(capital, nullptr);
    TStructure* city = capital->GetCity();
    TStructure* depot = capital->GetDepot();
    TStructure* harbour = capital->GetHarbor();
    ASSERT_TRUE(city && depot && harbour);
    TStrucDef* cityDef = city->GetDef();
    TStrucDef* depotDef = depot->GetDef();
    TStrucDef* harbourDef = harbour->GetDef();
    const std::string cityAttributes = cityDef->Attributes, depotAttributes = depotDef->Attributes,
                      harbourAttributes = harbourDef->Attributes;
    cityDef->Attributes = "*Walled*";
    harbourDef->Attributes = "*ConvertTarget*";
    // A target no definition has changes nothing; a known one converts the city.
    for (const std::string& target : {std::string("*NoSuchTarget*"), std::string("*ConvertTarget*")}) {
        depotDef->Attributes = "*ConvertOther* *Walled* " + target;
        depot = capital->GetDepot();
        ASSERT_NE(depot, nullptr);
        depot->DaysLeft = 1;
        game.Host()->Day = 2;
        ASSERT_TRUE(game.Host()->BuildStructures());
        EXPECT_EQ(capital->GetDepot(), nullptr) << target;
        const bool converts = target == "*ConvertTarget*";
        // The conversion changes the definition number of the existing structure, so the same city
        // pointer is read in both rounds.
        EXPECT_EQ(city->DefUID, converts ? harbourDef->UID : cityDef->UID) << target;
        EXPECT_EQ(harbour->DefUID, harbourDef->UID) << target; // not a source
        // Just the failed round needs a new depot, as the successful one is the last.
        if (!converts) {
            TStructureStruc rec;
            UStructures::InitStructureStruc(depotDef->UID, Aster->UID, rec);
            std::unique_ptr<TStructure> again = TStructure::Create(&capital->GetStructures(), rec);
            ASSERT_TRUE(again && capital->AddStructure(again));
        }
    }
    // The city gets its own definition back along with the attribute texts, so the edits to the
    // definitions and to the city are undone together.
    city->DefUID = cityDef->UID;
    cityDef->Attributes = cityAttributes;
    depotDef->Attributes = depotAttributes;
    harbourDef->Attributes = harbourAttributes;
}

TEST_F(DailyRegionPhasesTest, ASelfDestructionAtHomeCostsNothingAndRemovesTheStack) {
    // A stack scuttled in a region Aster controls must vanish without a loss of victory points,
    // leaving one message for each unit.
    TGameSim& game = War();
    USettings::rulEconomyMode = 2;
    // A land stack at home that may scuttle itself.
    TGroup* group = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !group; ++g) {
        TGroup* candidate = Aster->GetGroup(g);
        candidate->InvalidateSpecOrders();
        const TRegion* record = Aster->GetRegions().Fetch(candidate->StartSubSpace, false);
        // Home here means a friendly control of at least 51 in the region where the stack stands.
        // Stacks without a record there are left out.
        if (candidate->GetKind() == 0 && record && record->GetFriendlyControl() >= 51 &&
            candidate->CanUseSpecOrder(33))
            group = candidate;
    }
    ASSERT_NE(group, nullptr);
    group->SetSpecOrder(33, true, false);
    // These are copied before the phase, as are the unit names below, because the stack and its
    // units do not outlive it.
    const int32_t uid = group->UID, units = group->Count(), vp = Aster->GetVP();
    // The scenario's Corby invalids disband themselves too: the messages
    // naming the stack's units are counted.
    std::vector<std::string> names;
    for (int32_t u = 0; u < units; ++u) names.push_back(group->GetUnit(u)->GetName());
    // Adds 1 for each message whose name is among those of the stack's units, so the disbanding of
    // other stacks does not disturb the count.
    const auto naming = [this, &names] {
        int32_t n = 0;
        for (int32_t i = 0; i < Aster->GetGameEvents().Count(); ++i)
            n += std::find(names.begin(), names.end(), Aster->GetGameEvents().Get(i)->Name) != names.end();
        return n;
    };
    const int32_t events = naming();
    game.Host()->Day = UGlobProc::DaysPerTurn; // no roll can be above it
    ASSERT_TRUE(game.Host()->CheckSpecOrdersByStep());
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    EXPECT_EQ(Aster->GetVP(), vp);
    // One message per unit.
    EXPECT_EQ(naming(), events + units);
}

// An artillery unit (field batteries, family 63) that destroys itself
// spikes its guns; it is not merely disbanded.
TEST_F(DailyRegionPhasesTest, ASelfDestroyingArtilleryUnitSpikesItsGuns) {
    // Gives the order to a stack made up of guns alone and looks at the kind of message it leaves.
    TGameSim& game = War();
    TGroup* reserve = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(reserve, nullptr);
    // A new stack holds nothing but the guns, so no other unit can affect whether order 33 is
    // allowed.
    TGroup* group = Aster->CreateGroup(reserve->StartSubSpace, -2, "Gun Park", 0, 0, false, 1);
    ASSERT_NE(group, nullptr);
    enum { ArtilleryReserve = 10, GunsSpiked = 134, UnitDisbanded = 136 };
    TUnit* guns = group->CreateUnit(ArtilleryReserve, -2, 0, "_genName");
    ASSERT_TRUE(guns && guns->CreateSubUnitsFromDef(-1, -1, 0, -1));
    // Confirms that the type created above really is of unit class 4, which the case depends on.
    ASSERT_EQ(guns->GetUnitDef()->GetUnitClass(), 4);
    group->Update(4);
    group->InvalidateSpecOrders();
    ASSERT_TRUE(group->CanUseSpecOrder(33));
    group->SetSpecOrder(33, true, false);
    const std::string name = guns->GetName();
    game.Host()->Day = UGlobProc::DaysPerTurn; // no roll can be above it
    ASSERT_TRUE(game.Host()->CheckSpecOrdersByStep());
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < Aster->GetGameEvents().Count(); ++i)
        if (Aster->GetGameEvents().Get(i)->Name == name) kinds.push_back(Aster->GetGameEvents().Get(i)->SubType);
    // The whole list is compared, so a second message for the unit, such as the one for
    // disbanding, would fail the check as well.
    EXPECT_EQ(kinds, std::vector<int32_t>{GunsSpiked});
}

} // namespace

// ---- Reconnaissance -----------------------------------------------------------------------------

namespace {

// The stack's air elements, every one made a land reconnaissance balloon of
// the given value at an airbase, with missions to fly.
std::vector<TSubUnit*> ReconPlanes(TGroup* group, int32_t recon) {
    std::vector<TSubUnit*> planes;
    group->CollectSubUnits();
    for (TSubUnit* element : group->SubUnitList) {
        if (!element->IsAir()) continue;
        TModel* model = element->GetModel();
        model->AirRecon = recon;
        model->Attributes = "*AirLandReco* *Airbase*";
        element->AirMissions = 20;
        planes.push_back(element);
    }
    return planes;
}

} // namespace

// Adds the settings for air missions and fixed dice to the fixture above. Its own Saved holds the
// air settings and is separate from the one in the base class.
class DailyReconTest : public DailyRegionPhasesTest {
protected:
    // The base set-up must come first, since it empties the pre-rolled dice and prepares the log.
    // The order of the settings in Saved is the order in which TearDown reads them back.
    void SetUp() override {
        DailyRegionPhasesTest::SetUp();
        Saved = {USettings::rulAirRules,        USettings::airReconFirstThreshold, USettings::airReconModSecThreshold,
                 USettings::airMissionPercBoost, USettings::airCohCostPerMissionCost, USettings::Verbosity_Air};
        USettings::rulAirRules = 1;
        USettings::airReconFirstThreshold = 100; // a percentage roll: the pre-rolled dice give it
        USettings::airReconModSecThreshold = 10;
        USettings::airMissionPercBoost = 100;
        // The cost is negative and is added to the cohesion: a flight with a step factor of 2
        // changes it by -8.
        USettings::airCohCostPerMissionCost = -4;
        USettings::Verbosity_Air = true;
    }
    void TearDown() override {
        // Assigns the tuple back to the settings by position, so this list must name them in the
        // same order as SetUp does.
        std::tie(USettings::rulAirRules, USettings::airReconFirstThreshold, USettings::airReconModSecThreshold,
                 USettings::airMissionPercBoost, USettings::airCohCostPerMissionCost, USettings::Verbosity_Air) = Saved;
        UGlobVar::PreRolledDice.clear();
        DailyRegionPhasesTest::TearDown();
    }
    // Fills the list with 500 equal rolls and returns the cursor to its start, so the rolls that
    // follow give this value while the list lasts.
    static void FixRolls(int32_t value) {
        UGlobVar::PreRolledDice.assign(500, value);
        UGlobVar::PreRolledCursor = 0;
    }
    // Looks for a message of category 1 whose title is the key itself, not a translated text.
    static bool HasKey(TFaction* faction, const std::string& key) {
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Category == 1 && events.Get(i)->Title == key) return true;
        return false;
    }

private:
    std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, bool> Saved;
};

// Flies the same mission three times with a chosen roll and checks level, message, target and
// cohesion.
TEST_F(DailyReconTest, ThePointsAgainstTheRollGiveTheLevelTheMessageAndTheCohesionCost) {
    TGameSim& game = War();
    TGroup* army = Stack(Aster, "First Army");
    ASSERT_NE(army, nullptr);
    const std::vector<TSubUnit*> planes = ReconPlanes(army, 30);
    ASSERT_FALSE(planes.empty());
    army->SetEntrenchLevel(1); // the balloons are not grounded
    int32_t points = 0;
    std::vector<int32_t> cohesion;
    for (TSubUnit* plane : planes) {
        // The sum of the planes' values is what the roll is compared with, so the rolls of the
        // three cases are derived from it.
        points += plane->GetAirRecon();
        plane->SetCohesion(plane->GetCohesion() - 20); // room both ways
        cohesion.push_back(plane->GetCohesion());
    }
    // The case of major success rolls the points less the second threshold, which has to stay
    // above 0.
    ASSERT_GT(points, USettings::airReconModSecThreshold);
    TRegion* home = Aster->GetRegions().Fetch(army->StartSubSpace, false);
    ASSERT_NE(home, nullptr);
    // The phase flies on the day that equals AirReconDay, so both are set together here; the end
    // of the test moves just the day.
    game.Host()->Day = game.Host()->AirReconDay = 2;
    TRegion* lastTarget = nullptr; // the fail case flies over the same region
    struct Case {
        int32_t Roll, Level;
        const char* Key;
    };
    // With 60 points and a second threshold of 10, a roll of 60 still succeeds, a roll of 50 is a
    // major success and a roll of 61 fails. The failure comes last because it needs the target
    // found by the earlier cases.
    for (const Case& c : {Case{points, 1, "strAirRecoSuccess"},
                          Case{points - USettings::airReconModSecThreshold, 2, "strAirRecoMajorSuccess"},
                          Case{points + 1, 0, "strAirRecoFail"}}) {
        // Forgets the earlier flights, so that the previous round does not influence the choice of
        // the target.
        for (int32_t r = 0; r < Aster->GetRegions().Count(); ++r) Aster->GetRegions().Get(r)->LastReconTurn = -1;
        // Cohesion and missions go back to the same start, so the cost of one round is not carried
        // into the next.
        for (size_t p = 0; p < planes.size(); ++p) {
            planes[p]->SetCohesion(cohesion[p]);
            planes[p]->AirMissions = 20;
        }
        Aster->GetGameEvents().Clear();
        FixRolls(c.Roll);
        ASSERT_TRUE(game.Host()->CheckAirRecons());
        EXPECT_TRUE(HasKey(Aster, c.Key)) << c.Key;
        TRegion* target = nullptr;
        // The target is chosen by the phase, so it is recognised by the level it received. After a
        // failure none is found and the level counts as 0.
        for (int32_t r = 0; r < Aster->GetRegions().Count(); ++r)
            if (Aster->GetRegions().Get(r)->GetAirRecoMod() > 0) target = Aster->GetRegions().Get(r);
        EXPECT_EQ(target ? target->GetAirRecoMod() : 0, c.Level) << c.Key;
        if (target) {
            EXPECT_EQ(target->LastReconTurn, game.CurrentTurn) << c.Key;
        }
        // The planes' cohesion changes by the cost times the step factor.
        if (target) lastTarget = target;
        ASSERT_NE(lastTarget, nullptr);
        // The cost is charged in the failed case too. With a starting cohesion of 50, a cost of -4
        // and a step factor of 2, each plane ends at 42.
        for (size_t p = 0; p < planes.size(); ++p)
            EXPECT_EQ(planes[p]->GetCohesion(),
                      cohesion[p] + USettings::airCohCostPerMissionCost * home->GetStepCost(lastTarget->UID))
                << c.Key;
        EXPECT_TRUE(HostHas("Recon points in region " + std::to_string(points))) << c.Key;
        ClearHostLog();
    }
    // Another day flies nothing.
    game.Host()->Day = 3;
    Aster->GetGameEvents().Clear();
    ASSERT_TRUE(game.Host()->CheckAirRecons());
    EXPECT_FALSE(HasKey(Aster, "strAirRecoFail") || HasKey(Aster, "strAirRecoSuccess"));
}

// ---- Reconnaissance against interceptors ----------------------------------------------------------

namespace {

// A Borovian watch in Ashford, next to Aster's capital: a line brigade and
// a balloon section, whose balloons (the model Aster's share) also fight in
// the air, with missions to fly, based at a farmstead of Borovia's there.
TGroup* AshfordWatch(TFaction* borovia) {
    constexpr int32_t Ashford = 2, BorovInfantry = 6, BalloonSection = 18, Farm = 5;
    TRegion* record = borovia->GetRegions().Fetch(Ashford, true); // the stack's home record
    if (!record) return nullptr;
    TStructureStruc rec;
    // The farmstead gives the balloons a base of their own side in the region, so it is added
    // before the stack is made.
    UStructures::InitStructureStruc(Farm, borovia->UID, rec);
    std::unique_ptr<TStructure> farm = TStructure::Create(&record->GetStructures(), rec);
    if (!farm || !record->AddStructure(farm)) return nullptr;
    TGroup* watch = borovia->CreateGroup(Ashford, -2, "Ashford Watch", 0, 0, false, 1);
    if (!watch) return nullptr;
    for (const int32_t type : {BorovInfantry, BalloonSection}) {
        TUnit* unit = watch->CreateUnit(type, -2, 0, "_genName");
        if (!unit || !unit->CreateSubUnitsFromDef(-1, -1, 0, -1)) return nullptr;
    }
    watch->CollectSubUnits();
    // The attributes go to the shared model, the missions to the watch's own elements.
    for (TSubUnit* element : watch->SubUnitList)
        if (element->IsAir()) {
            element->GetModel()->Attributes = "*AirLandReco*|*AirFighter*|*Airbase*";
            element->AirMissions = 20;
        }
    watch->Update(4);
    record->PlaceGroup(watch, true);
    // Done after the placement, as the last step, so the level is the one the stack has when the
    // phase runs.
    watch->SetEntrenchLevel(1); // not grounded
    return watch;
}

} // namespace

TEST_F(DailyReconTest, InterceptorsAtTheTargetFightTheMissionAndOnlyItsSurvivorsReport) {
    // Here the dice are not fixed. The battle may end either way, and the closing check follows
    // what its report says.
    TGameSim& game = War();
    TGroup* army = Stack(Aster, "First Army");
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->StartSubSpace, 0);
    // Must come before the watch is created, since both set the attributes of the same model and
    // the later text has to be the one with the fighter role.
    const std::vector<TSubUnit*> planes = ReconPlanes(army, 30);
    ASSERT_FALSE(planes.empty());
    army->SetEntrenchLevel(1);
    TGroup* watch = AshfordWatch(Borovia);
    ASSERT_NE(watch, nullptr);
    const int32_t target = watch->StartSubSpace;
    // Makes the new stack known to the commons, from which enemies in a region are read.
    game.CalcRegionCommons(16);
    for (int32_t r = 0; r < Aster->GetRegions().Count(); ++r) Aster->GetRegions().Get(r)->LastReconTurn = -1;
    Aster->GetGameEvents().Clear();
    Borovia->GetGameEvents().Clear();
    game.Host()->Day = game.Host()->AirReconDay = 2;
    ASSERT_TRUE(game.Host()->CheckAirRecons());
    EXPECT_TRUE(Faults().empty());

    // Aster's balloons fly over the strongest enemy next to them, where the
    // watch's balloons rise against them: one air battle, reported to both
    // sides (the mission's side and the intercepting side).
    EXPECT_TRUE(HostHas("target Pick: " + std::to_string(target)));
    EXPECT_TRUE(HostHas("Intercept Side " + Borovia->GetName() + " is involved"));
    EXPECT_TRUE(HostHas("Mission Side " + Aster->GetName() + " is involved"));
    EXPECT_TRUE(HostHas("Combat Round  1 done"));
    // Collects a faction's messages of one kind for the target region, so other events of the day
    // are left out of the count.
    const auto battles = [&](TFaction* faction, int32_t subType) {
        std::vector<TGameEvent*> found;
        for (int32_t i = 0; i < faction->GetGameEvents().Count(); ++i) {
            TGameEvent* event = faction->GetGameEvents().Get(i);
            if (event->SubType == subType && event->RegionUID == target) found.push_back(event);
        }
        return found;
    };
    // The battle is filed as kind 200 for the side that flew the mission and as 201 for the
    // interceptors, with one message each.
    const std::vector<TGameEvent*> mission = battles(Aster, 200);
    ASSERT_EQ(mission.size(), 1u);
    EXPECT_EQ(mission[0]->OtherFactionUID, Borovia->UID);
    ASSERT_EQ(battles(Borovia, 201).size(), 1u);

    // The planes the battle drove off count no points: the reconnaissance is
    // reported only while some of the mission flies on.
    TComplexReport report;
    // The report is read back from the text stored in the message, which gives the planes that set
    // out and those that were not driven off.
    report.FromText(mission[0]->Detail);
    EXPECT_FALSE(report.InitialOwn.empty());
    // Counts the three possible outcomes together, because the roll decides which of them is sent.
    size_t results = 0;
    for (const char* key : {"strAirRecoSuccess", "strAirRecoMajorSuccess", "strAirRecoFail"})
        for (int32_t i = 0; i < Aster->GetGameEvents().Count(); ++i)
            results += Aster->GetGameEvents().Get(i)->Title == key && Aster->GetGameEvents().Get(i)->RegionUID == target;
    // With at least one plane left in NonAbortOwn there must be exactly one result for the target;
    // with none left there must be no result.
    EXPECT_EQ(results, report.NonAbortOwn.empty() ? 0u : 1u);
}
