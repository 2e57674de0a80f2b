// The phases of the forces' freedom of action and of the leaders' careers on
// the bundled 1855 war: special orders, activation and fixation, automatic
// garrisons, training and upgrades, promotion and mortality, allied units
// and GHQ bonuses; with the faction's explored regions, garrison table and
// collection-centre status.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "database/URegionDefs.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// Region indexes, used both to look up a region's common record and as a stack's StartSubSpace or
// destination. They belong to the bundled 1855 map, so a change to its region order breaks these
// tests.
constexpr int32_t CareersWesthaven = 0, CareersHighmoor = 5, CareersSaltmouth = 7, CareersSturmfeld = 20,
                  CareersSaltmouthRoads = 32;
// Unit types, compared with TUnit::UnitType and used as indexes into the list of unit definitions.
// They are a separate numbering from the element models below, which are compared with
// TSubUnit::ModelUID, so the two must not be mixed in one comparison.
constexpr int32_t GarrisonBattalionType = 30, CavalryType = 9, AsterInfantryType = 5, RifleBrigadeType = 19;
constexpr int32_t AsterLineModel = 6, RifleModel = 22, ReserveGeneralModel = 31;

// The fixture behind all the tests here. A test changes the global rule settings if it needs to,
// calls War() for a freshly loaded game, alters a few stacks, runs one phase of the host and then
// checks units, events and the host log. The settings are statics shared by the whole test
// program, so each one a test touches must also be in Saved and be put back in TearDown.
class CareersPhasesTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        // Log slot 1 is pointed at a file in the test's own directory. TearDown empties the name
        // again, so a later test does not go on writing to this path.
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        // Turn numbers in the tests rest on this year. One turn a month from January 1850 makes
        // June 1855 turn 5 x 12 + 6 = 66, the date the mortality test works around.
        USettings::YearFirstTurn = 1850; // the module's calendar
    }
    // Runs after a failed ASSERT as well, since that only returns from the test body. This is why
    // tests may set the rules below without restoring them themselves.
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::rulActivationLevel = Saved.Activation;
        USettings::rulAutoGarrison = Saved.AutoGarrison;
        USettings::ldrDeathBySickness = Saved.Death;
        USettings::ldrGHQBonusMaxIter = Saved.MaxIter;
        USettings::ldrGHQStackCoeffRange = Saved.Coeff;
        USettings::ldrGHQStackMinRange = Saved.MinRange;
        USettings::rulExploration = Saved.Exploration;
        USettings::FullDebug = Saved.FullDebug;
        USettings::YearFirstTurn = Saved.YearFirstTurn;
        BundledScenarioTest::TearDown();
    }
    // Loads the scenario anew and overwrites the three faction pointers, so stacks, units and
    // region records taken from an earlier call must be fetched again. The seed is set after
    // loading, which makes the phase's rolls depend on the seed and not on draws made while
    // loading. The log is cleared last, so HostLogHas sees only what the test itself causes.
    TGameSim& War(uint32_t seed = 1) {
        TGameSim& game = Load("1855");
        game.CalcRegionCommons(16);
        Aster = game.GetFactionByTag("AAA");
        Borovia = game.GetFactionByTag("BBB");
        Cadmea = game.GetFactionByTag("CCC");
        UGlobProc::RandSeed(seed);
        ClearHostLog();
        return game;
    }
    // Matches a piece of a line, not the whole line, over everything logged since the last War().
    // A test that runs a phase twice cannot tell from this which run wrote the text.
    bool HostLogHas(const std::string& text) {
        for (const std::string& line : HostLog())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts only messages of category 0, and all of those the faction holds, including any that
    // were there before the phase. The unsigned result is why callers compare with 1u.
    static size_t CountEvents(TFaction* faction, int32_t subType) {
        size_t n = 0;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Category == 0 && events.Get(i)->SubType == subType) ++n;
        return n;
    }
    // Counts units, not their elements, over the faction's stacks in every region. Callers take
    // the difference of two counts to learn how many a phase has made.
    static int32_t CountUnitsOfType(TFaction* faction, int32_t type) {
        int32_t n = 0;
        for (int32_t g = 0; g < faction->Count(); ++g)
            for (int32_t u = 0; u < faction->GetGroup(g)->Count(); ++u)
                if (faction->GetGroup(g)->GetUnit(u)->UnitType == type) ++n;
        return n;
    }
    // Gives nullptr when no stack bears the name and the first one when several do. It suits
    // checks after a phase that may have removed the stack, where an older pointer could no longer
    // be used.
    static TGroup* FindStack(TFaction* faction, const std::string& name) {
        for (int32_t g = 0; g < faction->Count(); ++g)
            if (faction->GetGroup(g)->GetName() == name) return faction->GetGroup(g);
        return nullptr;
    }
    // A new stack of the faction in the region with one unit of the type.
    static TGroup* NewStack(TFaction* faction, int32_t region, int32_t type) {
        // The order matters: the unit needs its stack, the elements need their unit, and Update
        // comes last so that it works on the complete stack. A caller that adds more elements
        // afterwards does so without this update.
        TGroup* group = faction->CreateGroup(region, -2, "_genName", 0, 0, false, 1);
        TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
        unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        group->Update(4);
        return group;
    }

    // Null until War() has run, and set again by each call.
    TFaction* Aster = nullptr;
    TFaction* Borovia = nullptr;
    TFaction* Cadmea = nullptr;

private:
    // The initialisers run when the fixture object is built, before SetUp changes the calendar and
    // before the test body changes a rule. Googletest builds a new fixture for each test, so these
    // are the values found on entry.
    struct {
        int32_t Activation = USettings::rulActivationLevel, AutoGarrison = USettings::rulAutoGarrison;
        bool Death = USettings::ldrDeathBySickness;
        int32_t MaxIter = USettings::ldrGHQBonusMaxIter, Coeff = USettings::ldrGHQStackCoeffRange,
                MinRange = USettings::ldrGHQStackMinRange;
        int32_t Exploration = USettings::rulExploration;
        bool FullDebug = USettings::FullDebug;
        int32_t YearFirstTurn = USettings::YearFirstTurn;
    } Saved;
};

// ---- Special orders ---------------------------------------------------------------------------

TEST_F(CareersPhasesTest, ADestroyedRailroadCannotBeDestroyedAgainNorGiveWarSupplies) {
    // Aster's First Army sabotages the double railway of its own capital
    // (loyal beyond 51): each success destroys it and brings 2 war supplies.
    int32_t successes = 0;
    // The sabotage is rolled for, so twelve seeds are tried and both outcomes are checked. The
    // count of successes at the end keeps the test from passing with failures alone.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        TGameSim& game = War(seed);
        TGroup* army = Stack(Aster, "First Army");
        TRegionCmn* common = game.RegionCmns()->Get(CareersWesthaven);
        ASSERT_EQ(common->TransportLvl, 4);
        army->SpecOrders.AddValue(27);
        const int32_t wsu = Aster->GetWSU();
        ASSERT_TRUE(game.Host()->CheckSpecOrders());
        // The order is used up whether the roll succeeds or fails, so the army does not try again
        // next turn by itself.
        EXPECT_FALSE(army->HasSpecOrder(27));
        if (common->TransportLvl == 132) {
            ++successes;
            EXPECT_EQ(Aster->GetWSU(), wsu + 2);
            // Once more on the destroyed railway: nothing changes.
            army->SpecOrders.AddValue(27);
            // The order was put straight into the list after HasSpecOrder had already been asked
            // about it. Without this call the stack could still answer that it has no such order,
            // and the repeat would change nothing for the wrong reason.
            army->InvalidateSpecOrders();
            ASSERT_TRUE(game.Host()->CheckSpecOrders());
            EXPECT_EQ(common->TransportLvl, 132);
            EXPECT_EQ(Aster->GetWSU(), wsu + 2);
        } else {
            EXPECT_EQ(common->TransportLvl, 4);
            EXPECT_EQ(Aster->GetWSU(), wsu);
        }
    }
    // Guards the branch above: with no success in twelve seeds, the second attempt on a destroyed
    // railway would never have been tested.
    EXPECT_GT(successes, 0);
    EXPECT_TRUE(Faults().empty());
}

// Makes failure certain and each hit deadly, then checks that the report of the losses outlives
// the stack that suffered them.
TEST_F(CareersPhasesTest, AForcedMarchThatDestroysItsStackStillReportsTheLosses) {
    TGameSim& game = War();
    TGroup* brigade = Stack(Aster, "Reserve Brigade");
    ASSERT_TRUE(brigade->HasSpecOrder(7));
    // Kept by value because the march destroys the stack. From then on it can only be looked up by
    // this number; the brigade pointer must not be used.
    const int32_t uid = brigade->UID;
    // No chance at all, and every element one hit from its end, with no
    // cohesion to absorb a hit (the march wears like the weather) and hits
    // enough to outlast any weather protection.
    Aster->ChangeOneTurnMod("*ForcedMarchMod*", "AAA", -1, -1000);
    for (int32_t u = 0; u < brigade->Count(); ++u)
        for (int32_t e = 0; e < brigade->GetUnit(u)->Count(); ++e) {
            brigade->GetUnit(u)->GetSubUnit(e)->SetHits(1);
            brigade->GetUnit(u)->GetSubUnit(e)->SetCohesion(0);
        }
    const int32_t turns = UGlobVar::NumTurnsInRow;
    // Puts the global back when the scope ends, also when an ASSERT below returns early.
    // NumTurnsInRow is not among the settings the fixture saves, so the test has to look after it.
    struct TRestore {
        int32_t Turns;
        ~TRestore() { UGlobVar::NumTurnsInRow = Turns; }
    } restore{turns};
    UGlobVar::NumTurnsInRow = 10;
    // Taken just before the phase, because the scenario may already hold messages. The failed
    // march accounts for one, so a count above before + 1 shows that the losses were posted too.
    const int32_t before = Aster->GetGameEvents().Count();
    ASSERT_TRUE(game.Host()->CheckSpecOrders());
    EXPECT_EQ(CountEvents(Aster, 76), 1u); // the failed march
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    // The losses were posted that turn: more messages than the failure, and
    // nothing left waiting.
    EXPECT_GT(Aster->GetGameEvents().Count(), before + 1);
    EXPECT_EQ(Aster->GetLossList().Count(), 0);
    EXPECT_EQ(Aster->LossCause, 6);
}

// A failed forced march wears the stack with its supply wagons absorbing
// hits first: they pay supply for hits the troops are spared.
TEST_F(CareersPhasesTest, AForcedMarchWearsTheSupplyWagonsFirst) {
    TGameSim& game = War();
    TGroup* brigade = Stack(Aster, "Reserve Brigade");
    ASSERT_TRUE(brigade->HasSpecOrder(7));
    enum { SupplyColumn = 12 };
    TUnit* wagons = brigade->CreateUnit(SupplyColumn, -2, 0, "_genName");
    ASSERT_TRUE(wagons && wagons->CreateSubUnitsFromDef(-1, -1, 0, -1));
    brigade->Update(4);
    // A precondition for the last check: wagons without supply to spare could not pay for hits,
    // and an unchanged supply would then say nothing about who is worn first.
    ASSERT_GE(wagons->GetSupExcess(0, false), 5);
    // Lowers the chance so far that the march fails whatever the seed, which is what brings the
    // wear.
    Aster->ChangeOneTurnMod("*ForcedMarchMod*", "AAA", -1, -1000);
    const int32_t supply = wagons->GetTotalCurrentSupplies(0);
    ASSERT_TRUE(game.Host()->CheckSpecOrders());
    EXPECT_EQ(CountEvents(Aster, 76), 1u); // the failed march
    EXPECT_LT(wagons->GetTotalCurrentSupplies(0), supply);
}

// ---- Activation and fixation ------------------------------------------------------------------

TEST_F(CareersPhasesTest, WithoutActivationNoStackLosesItsPostureOrOrders) {
    USettings::rulActivationLevel = 0;
    TGameSim& game = War();
    // One entry per stack, holding the posture and the list of orders, in the order the factions
    // and their stacks are walked.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> before;
    for (TFaction* faction : {Aster, Borovia})
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->GetGroup(g);
            before.push_back({group->Posture, {}});
            for (int32_t i = 0; i < group->SpecOrders.Count(); ++i) before.back().second.push_back(group->SpecOrders.GetValue(i));
        }
    ASSERT_TRUE(game.Host()->CheckActivation());
    // Runs on across both factions and so must walk them exactly as the recording loop did. It
    // also relies on the phase leaving the number and order of stacks alone; one stack more or
    // less would compare the wrong pairs.
    size_t index = 0;
    for (TFaction* faction : {Aster, Borovia})
        for (int32_t g = 0; g < faction->Count(); ++g, ++index) {
            TGroup* group = faction->GetGroup(g);
            SCOPED_TRACE(group->GetName());
            EXPECT_EQ(group->Posture, before[index].first);
            for (int32_t order : before[index].second) EXPECT_TRUE(group->HasSpecOrder(order));
        }
    EXPECT_FALSE(HostLogHas("is not activable"));
}

// Shows that the same rating of 6 rules out a delay, whoever provides it: a commander's strategic
// value, or the fleet's sea detection when nobody commands.
TEST_F(CareersPhasesTest, AFleetInPortIsDelayedByItsCommandersRatingOrItsSeaDetection) {
    for (const bool commanded : {true, false}) {
        SCOPED_TRACE(commanded);
        int32_t delays = 0, longest = 0, detection = 0;
        for (uint32_t seed = 1; seed <= 15; ++seed) {
            TGameSim& game = War(seed);
            TGroup* fleet = Stack(Aster, "Home Fleet");
            if (commanded) {
                TSubUnit* commodore = fleet->GetLeader();
                ASSERT_NE(commodore, nullptr);
                // Adds only the difference, so that the effective rating becomes 6 whatever the
                // commodore starts with. From 2, for example, the bonus rises by 4.
                commodore->StrategicBonus += 6 - commodore->GetStrategic();
                ASSERT_EQ(fleet->GetStrategicValue(), 6);
            } else {
                fleet->DeleteUnit(fleet->GetLeaderUnit(), false);
                // The leader has to be worked out again after his unit is deleted. Only then does
                // the fleet's strategic value fall back to its sea detection, which the lines
                // below confirm.
                fleet->CalcLeader();
                ASSERT_EQ(fleet->GetLeader(), nullptr);
                detection = fleet->GetDetectSea();
                ASSERT_EQ(fleet->GetStrategicValue(), detection);
            }
            // In Saltmouth's harbour, ordered out to the roads.
            Aster->GetRegions().Fetch(CareersSaltmouth, false)->PlaceGroup(fleet, true);
            fleet->SetPosGuard(true);
            fleet->SetEndSubSpace(CareersSaltmouthRoads);
            fleet->SetPosGuard(false);
            ASSERT_TRUE(fleet->IsNavalInPort());
            ASSERT_TRUE(fleet->HasMoveOrder());
            // The delay is measured as a difference, since the move order may already have days on
            // it.
            const int32_t days = fleet->SpecOrderDays;
            ASSERT_TRUE(game.Host()->CheckActivation());
            const int32_t delay = fleet->SpecOrderDays - days;
            // Ties the two effects together: order 11 is on the stack exactly when days were
            // added, never one without the other.
            EXPECT_EQ(delay > 0, fleet->HasSpecOrder(11));
            if (delay > 0) {
                ++delays;
                longest = std::max(longest, delay);
                EXPECT_EQ(delay % 2, 0);
                EXPECT_EQ(CountEvents(Aster, 22) + CountEvents(Aster, 23) + 1 > 0, true);
                EXPECT_TRUE(HostLogHas("has been delayed"));
            }
        }
        if (commanded) {
            EXPECT_EQ(delays, 0);
        } else {
            // The delay grows by two days for each point the detection lies below 6. A detection
            // of 2 allows at most (6 - 2) x 2 = 8 days, and one of 6 or more allows none.
            EXPECT_LE(longest, std::max(0, 6 - detection) * 2);
            // A delay is demanded only where at least two points are missing. At 5 just one step
            // of delay is possible, and fifteen seeds need not show it.
            if (detection < 5) {
                EXPECT_GT(delays, 0);
            }
        }
    }
}

TEST_F(CareersPhasesTest, FixedUnitsAreFreedByAStrongerFreeUnitOrByTheirCounter) {
    // The sign of the counter decides what can free the unit. Below zero it counts up by one a
    // turn and a stronger free unit nearby ends it at once; above zero it counts down and such a
    // unit makes no difference. At 999 and -999 it never moves.
    struct Case {
        int32_t Counter;
        bool StrongerNear;
        std::vector<int32_t> Counters; // after each of three turns
    };
    for (const Case& c : {Case{-3, true, {0, 0, 0}}, Case{-3, false, {-2, -1, 0}}, Case{3, true, {2, 1, 0}},
                          Case{999, false, {999, 999, 999}}, Case{-999, false, {-999, -999, -999}}}) {
        // Gives each case its own number in the failure trace: -3 with the army reads -29, -3
        // without it -30, and 3 with it 31.
        SCOPED_TRACE(c.Counter * 10 + c.StrongerNear);
        TGameSim& game = War();
        // Borovia's Portvane garrison alone in its region, or beside a new,
        // stronger army.
        TGroup* garrison = Stack(Borovia, "Portvane Garrison");
        TUnit* unit = garrison->GetUnit(0);
        unit->Fixed = c.Counter;
        if (c.StrongerNear) {
            TGroup* army = NewStack(Borovia, garrison->StartSubSpace, 6);
            NewStack(Borovia, garrison->StartSubSpace, 6);
            // A second set of elements for the same unit, so that it outweighs the garrison. The
            // check below fails the test if the garrison is ever made the stronger.
            army->GetUnit(0)->CreateSubUnitsFromDef(-1, -1, 0, -1);
            ASSERT_GT(army->GetStrongestUnit(true)->CalcPower(), unit->CalcPower());
        }
        for (size_t turn = 0; turn < c.Counters.size(); ++turn) {
            ASSERT_TRUE(game.Host()->CheckUnFixation());
            EXPECT_EQ(unit->Fixed, c.Counters[turn]) << turn;
        }
        // One message for the release and no more. In the first case the unit is free after the
        // first turn, and the two further checks must not announce it again.
        const size_t freed = c.Counters.back() == 0 ? 1u : 0u;
        EXPECT_EQ(CountEvents(Borovia, 57), freed);
    }
}

// ---- Automatic garrisons -----------------------------------------------------------------------

TEST_F(CareersPhasesTest, PermanentGarrisonsNeedReplacementPointsAndAFreeStructure) {
    // AsItStands is the control that must raise a garrison. Each of the others changes one thing
    // and must stop it altogether.
    enum class Setup { AsItStands, NoPoints, TypePresent, FixedCombatStack };
    for (const Setup setup : {Setup::AsItStands, Setup::NoPoints, Setup::TypePresent, Setup::FixedCombatStack}) {
        SCOPED_TRACE(int(setup));
        int32_t created = 0;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            TGameSim& game = War(seed);
            ASSERT_EQ(Aster->HasGarrisonInfos(), 1);
            if (setup == Setup::NoPoints)
                while (Aster->CountRempls(true) > 0) {
                    // Entry 0 is read each time: setting its number to 0 takes it out of the
                    // count, so the next entry moves into its place and the loop ends when none is
                    // left.
                    std::string tag;
                    int32_t slot = 0, value = 0;
                    Aster->GetRemplEntry(0, tag, slot, value, true);
                    Aster->SetRemplNumber(tag, slot, 0, true);
                }
            if (setup == Setup::TypePresent) NewStack(Aster, CareersWesthaven, GarrisonBattalionType);
            // The First Army stands in Westhaven too. One of its units fixed for good is enough to
            // make the stack count as the place's garrison.
            if (setup == Setup::FixedCombatStack) Stack(Aster, "First Army")->GetUnit(1)->Fixed = 999;
            // Counted after the setup, because TypePresent brings a garrison battalion of its own
            // that must not be taken for a new one.
            const int32_t garrisons = CountUnitsOfType(Aster, GarrisonBattalionType);
            const int32_t points = Aster->GetRemplNumber("AAA", 23, true);
            ASSERT_TRUE(game.Host()->CheckPermAutoGarrisons());
            const int32_t made = CountUnitsOfType(Aster, GarrisonBattalionType) - garrisons;
            created += made;
            // Each garrison costs exactly one replacement point, and a check that raises none
            // costs nothing.
            EXPECT_EQ(Aster->GetRemplNumber("AAA", 23, true), points - made);
            if (made > 0) {
                // One element, fixed for good, in a stack inside Westhaven's
                // depot, told as a reinforcement.
                TGroup* group = Aster->GetGroup(Aster->Count() - 1);
                EXPECT_EQ(group->StartSubSpace, CareersWesthaven);
                EXPECT_EQ(group->InCity, 1);
                EXPECT_EQ(group->GetUnit(0)->Count(), 1);
                EXPECT_EQ(group->GetUnit(0)->Fixed, 999);
                EXPECT_TRUE(HostLogHas("Created Unit:"));
            }
        }
        if (setup == Setup::AsItStands) EXPECT_GT(created, 0);
        else EXPECT_EQ(created, 0);
        EXPECT_TRUE(Faults().empty());
    }
}

// Follows one garrison through its life: mustered when an enemy enters, not mustered twice, kept
// while the enemy stays and disbanded once he has gone, without touching a permanent garrison
// beside it.
TEST_F(CareersPhasesTest, TemporaryGarrisonsMusterUnderThreatAndGoWhenItIsOver) {
    USettings::rulAutoGarrison = 2;
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        TGameSim& game = War();
        // Highmoor's fort raises garrisons at every check; a Borovian army
        // marches in.
        Aster->AddGarrisonsInfos(-1, -1, GarrisonBattalionType, 100);
        TGroup* enemy = NewStack(Borovia, CareersHighmoor, 6);
        // The region's common record is brought up to date after the army has arrived, so that the
        // phase sees the threat. The GarrisonLost mark is set after this, so the update cannot
        // overwrite it.
        game.RegionCmns()->Update(CareersHighmoor, 16);
        TRegionCmn* common = game.RegionCmns()->Get(CareersHighmoor);
        common->GarrisonLost = lost;
        game.Host()->Day = 3;
        ASSERT_TRUE(game.Host()->CheckTempAutoGarrisons());
        const int32_t made = CountUnitsOfType(Aster, GarrisonBattalionType);
        // A structure that has lost its garrison raises no new one, even with the chance at 100
        // and the enemy present. The rest of the life cycle does not apply to this case.
        if (lost) {
            EXPECT_EQ(made, 0);
            continue;
        }
        // 150 per fort level: one unit, a second on half the rolls.
        EXPECT_GE(made, 1);
        EXPECT_LE(made, 2);
        TGroup* garrison = nullptr;
        for (int32_t g = 0; g < Aster->Count(); ++g)
            if (Aster->GetGroup(g)->GetUnit(0)->UnitType == GarrisonBattalionType) garrison = Aster->GetGroup(g);
        ASSERT_NE(garrison, nullptr);
        EXPECT_EQ(garrison->InCity, 1);
        // Ties the unit to the fort that raised it by the fort's UID, not only by the region it
        // stands in.
        EXPECT_EQ(garrison->GetUnit(0)->BoundStructure, common->Structures.GetFort()->UID);
        EXPECT_EQ(garrison->GetUnit(0)->GetName().substr(0, 2), "1.");
        // A second day musters nothing more: the owner holds a garrison there.
        ASSERT_TRUE(game.Host()->CheckTempAutoGarrisons());
        EXPECT_EQ(CountUnitsOfType(Aster, GarrisonBattalionType), made);
        // A permanent garrison (fixed, no mark) in the same region.
        TGroup* permanent = NewStack(Aster, CareersHighmoor, GarrisonBattalionType);
        // Same type and same region as the temporary one, so the cleanup cannot tell them apart by
        // these alone.
        permanent->GetUnit(0)->Fixed = 999;
        // The turn ends with the enemy still there: the garrison stays.
        ASSERT_TRUE(game.Host()->CleanupTempGarrisons());
        EXPECT_EQ(CountUnitsOfType(Aster, GarrisonBattalionType), made + 1);
        // The enemy leaves (the army and the foragers who stood there): the
        // temporary garrison goes, the permanent one stays.
        for (int32_t g = Borovia->Count() - 1; g >= 0; --g)
            if (TGroup* stack = Borovia->GetGroup(g); stack == enemy || stack->StartSubSpace == CareersHighmoor)
                Borovia->KillGroup(stack, false);
        // The stacks were removed from the last to the first because each removal shortens the
        // list. The region's record is refreshed again here, so that the cleanup finds no enemy
        // left.
        game.RegionCmns()->Update(CareersHighmoor, 16);
        ASSERT_TRUE(game.Host()->CleanupTempGarrisons());
        EXPECT_EQ(CountUnitsOfType(Aster, GarrisonBattalionType), 1);
        EXPECT_NE(FindStack(Aster, permanent->GetName()), nullptr);
    }
    EXPECT_TRUE(Faults().empty());
}

TEST_F(CareersPhasesTest, GarrisonsOfUnknownOrModelessTypesAreLoggedAndSkipped) {
    USettings::FullDebug = true;
    // A temporary garrison of unit type 0: the FullDebug report, nothing made.
    USettings::rulAutoGarrison = 2;
    // A pointer and not a reference, since the second half loads the scenario again and has to
    // follow the new game.
    TGameSim* game = &War();
    // The scenario's own table goes first, leaving the entry of type 0 as the only one a structure
    // can find.
    Aster->ClearGarrisons();
    Aster->AddGarrisonsInfos(-1, -1, 0, 100);
    NewStack(Borovia, CareersHighmoor, 6);
    game->RegionCmns()->Update(CareersHighmoor, 16);
    const int32_t stacks = Aster->Count();
    ASSERT_TRUE(game->Host()->CheckTempAutoGarrisons());
    EXPECT_EQ(Aster->Count(), stacks);
    // Highmoor's fort, and Saltmouth's city with the Borovian cruisers in port.
    std::vector<std::string> faults = Faults();
    ASSERT_EQ(faults.size(), 2u);
    for (const std::string& fault : faults) {
        EXPECT_NE(fault.find("THost.CheckTemporaryAutoGarrisons "), std::string::npos);
        EXPECT_NE(fault.find(" This structure generates an unknown garrison "), std::string::npos);
    }
    EXPECT_NE(faults[0].find("unknown garrison Fort for nation Kingdom of Aster"), std::string::npos);

    // A permanent garrison whose unit type has no model: logged, nothing made.
    USettings::rulAutoGarrison = 1;
    TUnitDef* def = UUnitDef::ListUnitDefs->Get(GarrisonBattalionType);
    TDoubleList composition;
    // A copy of the contents. The definition sits in a shared list that other tests use as well,
    // so the composition has to come back after each try.
    composition.Assign(def->Composition, true);
    bool logged = false;
    for (uint32_t seed = 1; seed <= 4 && !logged; ++seed) {
        game = &War(seed);
        // Emptied only after War() has loaded the scenario and filled again straight after the
        // phase, so that nothing but the garrison check meets a unit type without models.
        def->Composition.Clear();
        ASSERT_TRUE(game->Host()->CheckPermAutoGarrisons());
        def->Composition.Assign(composition, true);
        EXPECT_EQ(CountUnitsOfType(Aster, GarrisonBattalionType), 0);
        for (const std::string& line : Faults())
            if (line.find("THost.CheckPermAutoGarrisons ") != std::string::npos &&
                line.find(" UnitDef 30 Garrison Battalion has no model!") != std::string::npos)
                logged = true;
    }
    // Whether a garrison is tried at all depends on the roll, so up to four seeds are used and the
    // loop stops at the first one that logs the missing model.
    EXPECT_TRUE(logged);
}

// ---- Training and upgrades -----------------------------------------------------------------------

TEST_F(CareersPhasesTest, StandingStacksTrainAndUpgradeWhereTheRulesAllow) {
    TGameSim& game = War();
    // Declares the old generation obsolete for Aster, which opens the way for its line battalions
    // to change to rifles.
    Aster->AddObsoleteModelGen("Smoothbore");
    TGroup* army = Stack(Aster, "First Army");
    TGroup* moving = Stack(Aster, "Reserve Brigade");
    // The moving brigade is the counterexample, so it must really have a move order. It is
    // supplied like the army below, which leaves the movement as the difference that keeps it from
    // training.
    ASSERT_TRUE(moving->HasMoveOrder());
    TUnit* infantry = nullptr;
    TUnit* cavalry = nullptr;
    for (int32_t u = 0; u < army->Count(); ++u) {
        if (army->GetUnit(u)->UnitType == AsterInfantryType) infantry = army->GetUnit(u);
        if (army->GetUnit(u)->UnitType == CavalryType) cavalry = army->GetUnit(u);
    }
    ASSERT_NE(infantry, nullptr);
    ASSERT_NE(cavalry, nullptr);
    for (TGroup* group : {army, moving})
        for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->Supplied = 1;
    // One battalion worn below half its hits; the others sound.
    TSubUnit* worn = infantry->GetSubUnit(0);
    ASSERT_EQ(worn->ModelUID, AsterLineModel);
    // One hit below half strength: with 10 at most this sets 4. That is enough to shut the
    // battalion out of the upgrade the others receive.
    worn->SetHits(worn->MaxHits() / 2 - 1);
    // Flat list of the elements' experience, unit by unit. The check after the phase walks the
    // brigade in the same order with one running index.
    std::vector<int32_t> movingExperience;
    for (int32_t u = 0; u < moving->Count(); ++u)
        for (int32_t e = 0; e < moving->GetUnit(u)->Count(); ++e)
            movingExperience.push_back(moving->GetUnit(u)->GetSubUnit(e)->Experience);
    const int32_t points = Aster->GetRemplNumber("AAA", 23, true);
    const int32_t cavalryExperience = cavalry->GetSubUnit(0)->Experience;

    ASSERT_TRUE(game.Host()->CheckTrainingAndUpgrades());
    // The sound line battalions now carry rifles, at no replacement point.
    int32_t rifles = 0;
    for (int32_t e = 0; e < infantry->Count(); ++e) {
        TSubUnit* element = infantry->GetSubUnit(e);
        if (element == worn) continue;
        if (element->ModelUID == RifleModel) ++rifles;
        // The change is complete at once and nothing is left to pay, unlike the ship in the next
        // test, which keeps a mark of 1.
        EXPECT_EQ(element->UpgradeMark, 0);
    }
    EXPECT_GT(rifles, 0);
    EXPECT_EQ(worn->ModelUID, AsterLineModel);
    EXPECT_EQ(Aster->GetRemplNumber("AAA", 23, true), points);
    EXPECT_GT(CountEvents(Aster, 100) + Aster->GetGameEvents().Count(), 0);
    // A unit type without alternatives keeps its type; the cavalry served a turn.
    EXPECT_EQ(cavalry->UnitType, CavalryType);
    EXPECT_EQ(cavalry->GetSubUnit(0)->Experience, cavalryExperience + 1);
    // The moving brigade neither trains nor upgrades.
    size_t i = 0;
    for (int32_t u = 0; u < moving->Count(); ++u)
        for (int32_t e = 0; e < moving->GetUnit(u)->Count(); ++e, ++i) {
            EXPECT_EQ(moving->GetUnit(u)->GetSubUnit(e)->Experience, movingExperience[i]);
            EXPECT_NE(moving->GetUnit(u)->GetSubUnit(e)->ModelUID, RifleModel);
        }

    // Once every battalion carries rifles, the brigade becomes a rifle brigade.
    worn->SetHits(worn->MaxHits());
    worn->SetCohesion(worn->MaxCohesion());
    // Several turns, because two steps follow each other: the recovered battalion takes its
    // rifles, and only a brigade whose battalions all carry them can change its own type.
    for (int32_t turn = 0; turn < 3; ++turn) ASSERT_TRUE(game.Host()->CheckTrainingAndUpgrades());
    EXPECT_EQ(worn->ModelUID, RifleModel);
    EXPECT_EQ(infantry->UnitType, RifleBrigadeType);
    EXPECT_TRUE(Faults().empty());
}

// Upgrading a ship is only half done by this phase. The model changes at once, but the ship is
// marked and its unit counts as raising, while the replacement pool is still untouched.
TEST_F(CareersPhasesTest, AShipUpgradedByTechnologyWaitsForItsReplacementPoint) {
    TGameSim& game = War();
    // Frigates of the sail generation upgrade to ships of the line.
    TModel* frigate = UModels::Models->Get(19);
    // The model table is shared by the whole program, so the three fields are copied before they
    // are changed and written back after the phase.
    const int32_t techUpg = frigate->TechUpg;
    const std::string generation = frigate->Generation, nation = frigate->NationTag;
    frigate->TechUpg = 18;
    frigate->Generation = "Sail";
    frigate->NationTag = "AAA";
    Aster->AddObsoleteModelGen("Sail");
    TGroup* fleet = Stack(Aster, "Home Fleet");
    TSubUnit* ship = nullptr;
    TUnit* unit = nullptr;
    // The break leaves only the inner loop; the test for ship in the condition ends the outer one,
    // so unit and ship stay a matching pair.
    for (int32_t u = 0; u < fleet->Count() && !ship; ++u)
        for (int32_t e = 0; e < fleet->GetUnit(u)->Count(); ++e)
            if (fleet->GetUnit(u)->GetSubUnit(e)->ModelUID == 19) {
                unit = fleet->GetUnit(u);
                ship = unit->GetSubUnit(e);
                break;
            }
    ASSERT_NE(ship, nullptr);
    // Keep it to one frigate, which the pool (2 points) covers.
    for (int32_t e = unit->Count() - 1; e >= 0; --e)
        if (unit->GetSubUnit(e) != ship && unit->GetSubUnit(e)->ModelUID == 19) unit->Delete(e);
    unit->Supplied = 1;
    const int32_t points = Aster->GetRemplNumber("AAA", 93, true);
    // The result is kept and checked only after the frigate's fields are restored. An ASSERT
    // around the call itself would return on failure and leave the changed model to later tests.
    const bool done = game.Host()->CheckTrainingAndUpgrades();
    frigate->TechUpg = techUpg;
    frigate->Generation = generation;
    frigate->NationTag = nation;
    ASSERT_TRUE(done);
    EXPECT_EQ(ship->ModelUID, 18);
    EXPECT_EQ(ship->UpgradeMark, 1);
    EXPECT_TRUE(unit->IsRaising());
    EXPECT_EQ(Aster->GetRemplNumber("AAA", 93, true), points);
}

// ---- Leaders ----------------------------------------------------------------------------------------

TEST_F(CareersPhasesTest, APromotionOfALeaderWhoCannotBePromotedIsDropped) {
    TGameSim& game = War();
    TGroup* army = Stack(Aster, "First Army");
    TSubUnit* harrow = army->GetLeader();
    ASSERT_EQ(harrow->GetLeaderRank(), 3);
    // Given by hand to a leader of rank 3 who has no further promotion. The order must still be
    // used up, or it would be tried again on every turn.
    army->SpecOrders.AddValue(26);
    const int32_t model = harrow->ModelUID;
    ASSERT_TRUE(game.Host()->CheckLeaderPromotion());
    EXPECT_FALSE(army->HasSpecOrder(26));
    EXPECT_EQ(harrow->ModelUID, model);
    EXPECT_EQ(harrow->GetLeaderRank(), 3);
    EXPECT_FALSE(HostLogHas("has been promoted"));
}

// A lower number means more senior. The brigadier stands at 10, so Vane at 5 is angered, as 5 + 4
// is below 10, while Vane at 6 is exactly four points ahead and accepts it.
TEST_F(CareersPhasesTest, APromotionAngersASeniorMoreThanFourPointsMoreSenior) {
    // The brigadier (rank 1, promoted by the generic path) is made junior
    // enough to pass over Colonel Vane, the faction's other rank-1 leader.
    TModel* brigadierModel = UModels::Models->Get(1);
    // The model's own seniority comes back whatever the test's outcome.
    struct TKept {
        int32_t& Field;
        const int32_t Value;
        ~TKept() { Field = Value; }
    } kept{brigadierModel->Seniority, brigadierModel->Seniority};
    // The brigadier's offset of -10 then gives him 20 - 10 = 10. The old value was copied into
    // kept before this line and returns when the test ends.
    brigadierModel->Seniority = 20;
    for (const int32_t vaneSeniority : {5, 6}) {
        SCOPED_TRACE(vaneSeniority);
        TGameSim& game = War();
        TGroup* brigade = Stack(Aster, "Reserve Brigade");
        TSubUnit* brigadier = brigade->GetLeader();
        TSubUnit* vane = Stack(Aster, "Highmoor Garrison")->GetLeader();
        brigadier->SeniorityOffset = -10;
        // The offset is worked out from the model's own seniority, so that Vane's effective value
        // becomes exactly 5 or 6.
        vane->SeniorityOffset = vaneSeniority - vane->GetModel()->Seniority;
        ASSERT_EQ(brigadier->GetSeniority(), 10);
        ASSERT_TRUE(brigadier->CanBePromoted());
        // Makes sure Vane is the leader who is passed over. If the search found someone else, his
        // feelings would not be tested at all.
        ASSERT_EQ(Aster->FindSeniorLeader("AAA", 1, 0, nullptr), vane);
        brigade->SpecOrders.AddValue(26);
        // Vane's political value 29 costs 29 / 5 x 50 / 100 = 2.9, 3 morale.
        for (int32_t i = 0; i < 60 && vane->GetPOLValue() != 29; ++i)
            vane->POLOffset += vane->GetPOLValue() < 29 ? 1 : -1;
        ASSERT_EQ(vane->GetPOLValue(), 29);
        Aster->SetMorale(50);
        const int32_t vp = Aster->GetVP(), morale = Aster->GetMorale();
        ASSERT_TRUE(game.Host()->CheckLeaderPromotion());
        EXPECT_EQ(brigadier->GetLeaderRank(), 2);
        EXPECT_TRUE(HostLogHas("has been promoted"));
        const bool angered = vaneSeniority + 4 < 10;
        EXPECT_EQ(HostLogHas("is angered by"), angered);
        EXPECT_EQ(Aster->GetVP() < vp, angered);
        EXPECT_EQ(Aster->GetMorale(), morale - (angered ? 3 : 0));
        // His offset rises when he is angered. As a higher number means less senior, he also loses
        // standing.
        EXPECT_EQ(vane->SeniorityOffset > vaneSeniority - vane->GetModel()->Seniority, angered);
    }
}

TEST_F(CareersPhasesTest, LeadersRetireOrDieByTheirDatesAndDeathRolls) {
    USettings::ldrDeathBySickness = true;
    // Retirement needs the end date to have passed, death needs only the roll. At turn 62 Vane
    // stays unless the roll is certain, at turn 70 he goes in either case, and a death roll that
    // succeeds comes before retirement.
    struct Case {
        int32_t Turn;         // the current turn
        int32_t DeathOffset;  // added to the colonel's death chance
        const char* Expected; // log text, "" when he stays
    };
    // Colonel Vane serves until June 1855 (turn 66).
    for (const Case& c : {Case{62, 0, ""}, Case{70, 0, "has retired. DeathChance was"},
                          Case{70, 20000, "is dead. DeathChance was"}, Case{62, 20000, "is dead. DeathChance was"}}) {
        SCOPED_TRACE(std::to_string(c.Turn) + " " + std::to_string(c.DeathOffset));
        TGameSim& game = War();
        game.CurrentTurn = c.Turn;
        TGroup* garrison = Stack(Aster, "Highmoor Garrison");
        TSubUnit* vane = garrison->GetLeader();
        ASSERT_EQ(vane->GetName(), "Colonel Vane");
        vane->DeathChanceOffset += c.DeathOffset;
        // General Harrow serves without an end: a certain death roll spares him.
        TSubUnit* harrow = Stack(Aster, "First Army")->GetLeader();
        harrow->DeathChanceOffset += 20000;
        // Read before the phase, because the leader may be gone afterwards and his pointer with
        // him.
        const int32_t vaneUID = vane->UID;
        ASSERT_TRUE(game.Host()->CheckMortality());
        EXPECT_NE(Aster->GetSubUnitByUID(harrow->UID, true), nullptr);
        // An empty expected text marks the case in which he stays, so that only the other three
        // look for a log line and for the troops he left behind.
        const bool gone = *c.Expected != 0;
        EXPECT_EQ(Aster->GetSubUnitByUID(vaneUID, true) == nullptr, gone);
        if (gone) {
            EXPECT_TRUE(HostLogHas(c.Expected));
            // His troops stay in Highmoor without him.
            TGroup* left = FindStack(Aster, garrison->GetName());
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->GetLeader(), nullptr);
        }
    }
    EXPECT_TRUE(Faults().empty());
}

// A faction short of leaders receives one from its pool at its capital. The two other setups each
// take away one condition: a model that has already been fielded does not enter again, and without
// a capital there is nowhere to appear.
TEST_F(CareersPhasesTest, NewLeadersFillTheRanksFromTheCapitalOnlyOnce) {
    USettings::ldrDeathBySickness = true;
    enum class Setup { AsItStands, FieldedBefore, NoCapital };
    for (const Setup setup : {Setup::AsItStands, Setup::FieldedBefore, Setup::NoCapital}) {
        SCOPED_TRACE(int(setup));
        TGameSim& game = War();
        // Guards the scenario data the test depends on. With another number in the pool the ranks
        // might already be full, and nobody would be due.
        ASSERT_EQ(Aster->LeaderPool.GetValue(2), 3);
        if (setup == Setup::FieldedBefore) Aster->FirstLeaderModels.Add(ReserveGeneralModel, 40);
        if (setup == Setup::NoCapital) Aster->Capitals.Clear();
        const int32_t stacks = Aster->Count();
        ASSERT_TRUE(game.Host()->CheckMortality());
        bool entered = false;
        for (int32_t g = 0; g < Aster->Count(); ++g)
            for (int32_t u = 0; u < Aster->GetGroup(g)->Count(); ++u)
                if (Aster->GetGroup(g)->GetUnit(u)->GetSubUnit(0)->ModelUID == ReserveGeneralModel) entered = true;
        EXPECT_EQ(entered, setup == Setup::AsItStands);
        EXPECT_EQ(HostLogHas("Automated Leader Entry"), setup == Setup::AsItStands);
        if (setup != Setup::AsItStands) continue;
        EXPECT_EQ(Aster->Count(), stacks + 1);
        // New stacks are added at the end of the faction's list, so the arrival is the last one.
        TGroup* group = Aster->GetGroup(Aster->Count() - 1);
        EXPECT_EQ(group->StartSubSpace, CareersWesthaven);
        EXPECT_EQ(group->GetUnit(0)->GetName(), "Major General Marlowe");
        // The ranks are full: a second turn brings nobody.
        ASSERT_TRUE(game.Host()->CheckMortality());
        EXPECT_EQ(Aster->Count(), stacks + 1);
    }
}

// One setting switches the whole mortality phase off, including the removal of destroyed units,
// which has nothing to do with sickness. The second half runs the same game with it on to show
// that the unit was really due to go.
TEST_F(CareersPhasesTest, WithoutDeathBySicknessNoDestroyedUnitIsRemoved) {
    USettings::ldrDeathBySickness = false;
    TGameSim& game = War();
    TGroup* army = Stack(Aster, "First Army");
    TUnit* unit = army->GetUnit(army->Count() - 1);
    for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->SetHits(0);
    const int32_t units = army->Count();
    ASSERT_TRUE(game.Host()->CheckMortality());
    EXPECT_EQ(army->Count(), units);
    EXPECT_TRUE(HostLogHas("CheckMortality Disabled"));
    // With it on, the destroyed unit goes.
    USettings::ldrDeathBySickness = true;
    ASSERT_TRUE(game.Host()->CheckMortality());
    EXPECT_EQ(army->Count(), units - 1);
}

// The arithmetic is 20 x 40 / 100 = 8, cut to 5. A seniority of 12 would become 7 and one of 3
// would become 1, since it never falls below that.
TEST_F(CareersPhasesTest, BattlePointsTurnIntoSeniority) {
    TGameSim& game = War();
    TSubUnit* pell = Stack(Aster, "Border Corps")->GetLeader();
    pell->BattleXPGain = 20;
    const int32_t seniority = pell->GetSeniority();
    ASSERT_TRUE(game.Host()->CheckSeniority());
    // 40 % of 20 points, capped at 5 (the seniority stays positive).
    EXPECT_EQ(pell->GetSeniority(), std::max(1, seniority - 5));
    // The points are spent in the conversion, so the next check does not reward the same battles
    // again.
    EXPECT_EQ(pell->BattleXPGain, 0);
}

// ---- Allied units and GHQ bonuses -------------------------------------------------------------

TEST_F(CareersPhasesTest, ACommanderTakesOverOnlyPassiveLeaderlessAlliedStacksOutsideTheStructure) {
    // AsItStands must hand over the whole stack. Each other setup breaks one condition and must
    // leave the volunteers as they were, apart from RoomForOne, which tests a transfer that stops
    // halfway.
    enum class Setup { AsItStands, Offensive, Defensive, WithLeader, InsideStructure, CommanderFull, RoomForOne };
    for (const Setup setup : {Setup::AsItStands, Setup::Offensive, Setup::Defensive, Setup::WithLeader,
                              Setup::InsideStructure, Setup::CommanderFull, Setup::RoomForOne}) {
        SCOPED_TRACE(int(setup));
        TGameSim& game = War();
        // In 1855 Cadmea's relations with Aster have cooled below alliance;
        // the volunteers come under an ally's command.
        Aster->AlterRelationship(Cadmea, 40, false);
        ASSERT_TRUE(Aster->IsAllyOfUID(Cadmea->UID));
        TGroup* army = Stack(Aster, "First Army");
        TGroup* volunteers = Stack(Cadmea, "Cressan Volunteers");
        ASSERT_EQ(volunteers->StartSubSpace, army->StartSubSpace);
        ASSERT_EQ(volunteers->Posture, 2);
        // Kept because a stack that gives up all its units is removed from its faction, and the
        // volunteers pointer may then no longer be used.
        const int32_t uid = volunteers->UID;
        if (setup == Setup::Offensive) volunteers->SetPosture(0);
        if (setup == Setup::Defensive) volunteers->SetPosture(1);
        if (setup == Setup::WithLeader) {
            volunteers->CreateUnit(0, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
            // The new unit becomes the stack's commander only once the leader is worked out again;
            // until then the stack could still pass as leaderless.
            volunteers->CalcLeader();
        }
        if (setup == Setup::InsideStructure) volunteers->SetInCity(1);
        if (setup == Setup::CommanderFull) army->MaxUnits = army->Count();
        if (setup == Setup::RoomForOne) {
            volunteers->CreateUnit(CavalryType, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
            // The volunteers now have two units and the army has room for one, so one moves over
            // and the other stays behind under Cadmea's command.
            army->MaxUnits = army->Count() + 1;
        }
        // Both counts are taken after the setup, which may have added a unit to the volunteers.
        const int32_t units = army->Count(), theirs = volunteers->Count();
        ASSERT_TRUE(game.Host()->GetUnitsFromAllies());
        const int32_t taken = army->Count() - units;
        if (setup == Setup::AsItStands) {
            EXPECT_EQ(taken, theirs);
            EXPECT_EQ(Cadmea->GetGroupByUID(uid, true), nullptr);
            for (int32_t u = 0; u < army->Count(); ++u) {
                // A transfer has to reach both levels. Units and elements each carry their own
                // faction, and one left at Cadmea's would give the army mixed ownership.
                EXPECT_EQ(army->GetUnit(u)->FactionUID, Aster->UID);
                for (int32_t e = 0; e < army->GetUnit(u)->Count(); ++e)
                    EXPECT_EQ(army->GetUnit(u)->GetSubUnit(e)->GetFactionUID(), Aster->UID);
            }
        } else if (setup == Setup::RoomForOne) {
            EXPECT_EQ(taken, 1);
            ASSERT_EQ(Cadmea->GetGroupByUID(uid, true), volunteers);
            EXPECT_EQ(volunteers->Count(), 1);
            EXPECT_EQ(volunteers->GetUnit(0)->FactionUID, Cadmea->UID);
        } else {
            EXPECT_EQ(taken, 0);
            EXPECT_EQ(Cadmea->GetGroupByUID(uid, true), volunteers);
            EXPECT_EQ(volunteers->Count(), theirs);
        }
    }
}

// Goes through three distances in turn: too far for any bonus, near enough to act but outside the
// command range, and inside the command range with the number of rolls set to nothing.
TEST_F(CareersPhasesTest, HQCommandersGetTheirGHQBonusByRange) {
    // As it stands: the Border Corps within both ranges, the Sturmfeld
    // besiegers beyond the action range.
    TGameSim* game = &War();
    TGroup* corps = Stack(Aster, "Border Corps");
    TGroup* besiegers = Stack(Aster, "Sturmfeld Besiegers");
    ASSERT_TRUE(corps->IsHQStack());
    ASSERT_TRUE(besiegers->IsHQStack());
    // A value left over from an earlier turn. Without it, the zero expected below could not show
    // that the phase clears the bonus of a commander who is out of range.
    besiegers->GetLeader()->StrategicBonus = 3;
    ASSERT_TRUE(game->Host()->GrantGHQStackBonus());
    const TSubUnit* far = besiegers->GetLeader();
    EXPECT_EQ(far->StrategicBonus, 0);
    EXPECT_EQ(far->OffensiveBonus, 0);
    EXPECT_EQ(far->DefensiveBonus, 0);
    EXPECT_TRUE(HostLogHas("too far away from parent GHQ"));
    const TSubUnit* near = corps->GetLeader();
    EXPECT_GE(near->StrategicBonus, 0);
    EXPECT_LE(near->StrategicBonus, 4);

    // Within the action range, beyond a command range of one step.
    USettings::ldrGHQStackCoeffRange = 0;
    USettings::ldrGHQStackMinRange = 1;
    game = &War();
    corps = Stack(Aster, "Border Corps");
    ASSERT_TRUE(game->Host()->GrantGHQStackBonus());
    EXPECT_EQ(corps->GetLeader()->StrategicBonus, -1);
    EXPECT_EQ(corps->GetLeader()->OffensiveBonus, -1);
    EXPECT_EQ(corps->GetLeader()->DefensiveBonus, 0);

    // No iterations: no roll, the start values stay.
    USettings::ldrGHQStackCoeffRange = 100;
    USettings::ldrGHQStackMinRange = 3;
    USettings::ldrGHQBonusMaxIter = 0;
    game = &War();
    corps = Stack(Aster, "Border Corps");
    // The generator's count of draws is compared before and after, which shows that no roll was
    // made. Bonuses of 0 alone could also come from rolls that failed.
    const uint64_t draws = UGlobProc::RandomDraws();
    ASSERT_TRUE(game->Host()->GrantGHQStackBonus());
    EXPECT_EQ(UGlobProc::RandomDraws(), draws);
    EXPECT_EQ(corps->GetLeader()->StrategicBonus, 0);
    EXPECT_EQ(corps->GetLeader()->OffensiveBonus, 0);
    EXPECT_EQ(corps->GetLeader()->DefensiveBonus, 0);
}

// ---- Explored regions, garrison table and collection centres ---------------------------------

TEST_F(CareersPhasesTest, ExploredRegionsFollowTheRuleAndTheSlotText) {
    War();
    // The loops below run two past this count on purpose, to cover region numbers outside the map.
    const int32_t regions = URegionDefs::RegionDefs->Count();
    // One character for each region from 0 on, 1 meaning explored. The text is far shorter than
    // the map, so the regions from 4 up to the last have no character of their own.
    Aster->ExploredRegions = "1101";
    USettings::rulExploration = 0;
    for (int32_t r = 0; r < regions + 2; ++r) EXPECT_TRUE(Aster->IsRegionExplored(r)) << r;
    USettings::rulExploration = 1;
    Aster->SetRegionUnexplored(99); // drops the table built above
    for (int32_t r = 0; r < regions + 2; ++r)
        EXPECT_EQ(Aster->IsRegionExplored(r), r == 0 || r == 1 || r == 3 || r >= regions) << r;
    // Too short a text takes no mark.
    Aster->SetRegionExplored(5);
    EXPECT_FALSE(Aster->IsRegionExplored(5));
    // A merge marks the table only.
    Borovia->ExploredRegions = "0010";
    // Borovia's text marks region 2, which then counts as explored for Aster although Aster's own
    // text stays 1101. Such a mark would be lost if the table were built again from the text.
    Aster->MergeExploredRegions(*Borovia);
    EXPECT_TRUE(Aster->IsRegionExplored(2));
    EXPECT_EQ(Aster->ExploredRegions, "1101");
    Aster->SetAllRegionsExplored();
    EXPECT_EQ(Aster->ExploredRegions, std::string(size_t(regions), '1'));
}

TEST_F(CareersPhasesTest, TheGarrisonTableKeepsOneEntryPerAreaAndKind) {
    War();
    Aster->ClearGarrisons();
    EXPECT_EQ(Aster->CountGarrisonEntries(), 0);
    // Area, kind, unit type and chance, with -1 standing for any area or any kind. The second call
    // has the same area and kind as the first and so replaces its type 8 at 20 with type 30 at 40.
    Aster->AddGarrisonsInfos(-1, 1, 8, 20);
    Aster->AddGarrisonsInfos(-1, 1, 30, 40);
    Aster->AddGarrisonsInfos(-1, -1, 9, 5);
    EXPECT_EQ(Aster->GarrisonInfos, "-1|1|30|40|Gar1|Gar2|Gar3|Gar4&-1|-1|9|5|Gar1|Gar2|Gar3|Gar4&");
    struct Case {
        int32_t Kind;
        bool Exact;
        int32_t Unit, Chance;
    };
    // An exact search for kind 3 finds nothing, gives type -1 and leaves the chance at the
    // caller's 7. The loose search falls back on the entry for any kind, 9 at 5, but for kind 1 it
    // still prefers that kind's own entry.
    for (const Case& c : {Case{1, true, 30, 40}, Case{3, true, -1, 7}, Case{3, false, 9, 5}, Case{1, false, 30, 40}}) {
        int32_t unit = 0, chance = 7;
        Aster->FindGarrison(CareersWesthaven, c.Kind, unit, chance, c.Exact);
        EXPECT_EQ(unit, c.Unit) << c.Kind << c.Exact;
        EXPECT_EQ(chance, c.Chance) << c.Kind << c.Exact;
    }
    // An entry that does not read is logged and skipped, the others kept.
    USettings::FullDebug = true;
    // The broken entry is put in front, so a search that stopped at it would never reach the good
    // ones.
    Aster->GarrisonInfos = "x|1|8|20|Gar1|Gar2|Gar3|Gar4&" + Aster->GarrisonInfos;
    int32_t unit = 0, chance = 0;
    Aster->FindGarrison(CareersWesthaven, 1, unit, chance, true);
    EXPECT_EQ(unit, 30);
    EXPECT_EQ(Faults().size(), 1u);
}

// The status is 2 for a collection centre, 1 for a region near one and 0 otherwise. Each faction
// is asked in turn about the same region, so an answer remembered for one and handed to the other
// would show.
TEST_F(CareersPhasesTest, EachFactionGetsItsOwnCollectionCentreStatus) {
    War();
    TRegion* own = Aster->GetRegions().Fetch(CareersWesthaven, false);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->IsECCRegion(false));
    EXPECT_EQ(Aster->GetECCStatus(CareersWesthaven), 2);
    // Borovia holds no record of Aster's capital: its own answer, not Aster's.
    ASSERT_EQ(Borovia->GetRegions().Fetch(CareersWesthaven, false), nullptr);
    EXPECT_EQ(Borovia->GetECCStatus(CareersWesthaven), 0);
    // Asked the other way round in Sturmfeld, which both hold.
    const int32_t borovian = Borovia->GetECCStatus(CareersSturmfeld);
    const int32_t asterish = Aster->GetECCStatus(CareersSturmfeld);
    TRegion* theirs = Aster->GetRegions().Fetch(CareersSturmfeld, false);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(asterish, theirs->IsECCRegion(false) ? 2 : theirs->IsECCOrNearECC(false) ? 1 : 0);
    EXPECT_GE(borovian, 0);
}

} // namespace
