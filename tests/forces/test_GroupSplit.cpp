// Splitting stacks over the line map of the stack tests: detachments of line,
// artillery and supply units under their limits, leaders sent along to
// command them, land units put ashore from a fleet and a fleet parted from
// its cargo, also on arrival in a harbour.
#include "forces/LineMapTest.h"

#include "core/UProfiler.h"
#include "database/UStrucDef.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

namespace {

// These are the UIDs of the structure files s0.str and s1.str that SetUp writes; Build passes them
// on as the definition to create, so the constants and the files must change together.
constexpr int32_t CityDef = 0, HarbourDef = 1;

// Extends the line map with a battery, a low-ranking leader and a very strong brigade, plus
// structure definitions, so that the tests can split stacks by type, command and power and can
// land armies in a city or harbour. Tests build stacks, fill a split record from Defaults, call
// the split, and count what ended up on either side with CountOf.
class GroupSplitTest : public LineMapTest {
protected:
    // Model numbers, which the unit files below repeat as text: "8|2" in the battery means two
    // elements of model 8. Renumbering a model here means editing those strings as well.
    static constexpr int32_t Guns = 8, Colonel = 9, Giants = 10;
    static constexpr int32_t Battery = 6, LoneColonel = 7, GiantBrigade = 8;

    void SetUp() override {
        LineMapTest::SetUp();
        Model(Guns, "Name = Field Guns\r\nFamily = 62\r\nHits = 6\r\nCohesion = 60\r\n");
        Model(Colonel, "Name = Colonel Ward\r\nShortName = Ward\r\nFamily = 0\r\nLeaderRank = 1\r\n"
                       "LandLeader = 1\r\nHits = 1\r\n");
        Model(Giants, "Name = Giants\r\nFamily = 23\r\nHits = 20\r\nCohesion = 80\r\nProtection = 400\r\n");
        // Runs after the last Model call and before the unit definitions are listed, since the
        // unit files refer to the models by number.
        LoadModels();
        Unit(Battery, "Name = Battery\r\nModelType0 = 8|2\r\n");
        Unit(LoneColonel, "Name = Colonel\r\nModelType0 = 9|1\r\n");
        // The brigade holds a single element, which is why the power test can bring it to full
        // strength by setting element 0 alone.
        Unit(GiantBrigade, "Name = Giant Brigade\r\nModelType0 = 10|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        // The assignment above frees whatever list UnitDefs held before, so the global pointer has
        // to be set again whenever the list is rebuilt.
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\nIsCityScape = 1\r\nMaxLevel = 10\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\n");
        // The fort and depot the build orders name, beyond any stack here.
        Dir.Write("Structures/s2.str", "UID = 2\r\nName = Fort\r\nKind = 1\r\nEltSubType0 = 0\r\nEltAmount0 = 50\r\n");
        Dir.Write("Structures/s3.str", "UID = 3\r\nName = Depot\r\nKind = 3\r\nEltSubType0 = 5\r\nEltAmount0 = 50\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        // A fixed seed keeps any random draw the same from run to run.
        UGlobProc::RandSeed(12345);
        // Drops what the setup itself logged, because many tests end by expecting an empty log.
        ClearLog();
    }
    // The global pointer is cleared first, but the definitions are freed last: whatever the base
    // fixture destroys in its own TearDown goes while StrucDefs still exists.
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
        StrucDefs.reset();
    }
    // Puts a structure of the given definition into a region on behalf of Human. A failed ASSERT
    // leaves just this helper, not the test that called it.
    void Build(int32_t region, int32_t def) {
        TRegion* record = Human->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, Human->UID, rec);
        rec.Name = "Works";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    }
    // How many units of the type the stack holds (none for no stack).
    static int32_t CountOf(const TGroup* group, int32_t type) {
        int32_t count = 0;
        // A null group ends the loop at once and gives 0, so tests may count in the result of a
        // split that made no stack. The comparison adds 1 for a match and 0 otherwise.
        for (int32_t u = 0; group && u < group->Count(); ++u) count += group->GetUnit(u)->UnitType == type;
        return count;
    }
    static TSplitStruc Defaults() {
        TSplitStruc split;
        split.LineToMove = 99; // scribbled over by the defaults
        UGroup::InitSplitStruc(split);
        return split;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    // Read when the fixture is constructed, before SetUp or a test can change the setting.
    // TearDown writes it back, so the rule does not leak into other tests.
    bool SavedCohesion = USettings::rulCohesion;
};

TEST_F(GroupSplitTest, TheDefaultsMoveNothingAndAStackOfOneUnitIsNeverSplit) {
    TSplitStruc split = Defaults();
    EXPECT_EQ(split.LineToMove, 0);
    EXPECT_EQ(split.MoveLeaders, 1);
    EXPECT_EQ(split.ConditionLimit, 100);
    EXPECT_EQ(split.FullStrengthBase, 1);
    EXPECT_EQ(split.LeadersWithTroops, 1);
    EXPECT_EQ(split.CohesionInCondition, 1);
    // 9999 acts as "no limit" and is not compared with the unit's power; the power test below
    // shows it.
    EXPECT_EQ(split.PowerLimit, 9999);

    TGroup* single = StackOf(Human, 5, {Brigade});
    TGroup* pair = StackOf(Human, 5, {Brigade, Brigade});
    split.LineToMove = 5;
    EXPECT_EQ(single->Split(split), nullptr);
    EXPECT_EQ(single->Count(), 1);
    EXPECT_EQ(pair->Split(Defaults()), nullptr); // nothing asked for
    EXPECT_EQ(Human->Count(), 2);                // and no stack made
    EXPECT_EQ(split.LineToMove, 5);              // the caller's record is not used up
    EXPECT_TRUE(Log().empty());
}

// Checks the move and keep limits for line, artillery and supply. Keeping wins over moving: of 4
// brigades with 3 asked for and 2 to keep, 2 go; of 1 battery with 1 to keep, none goes. When all
// is asked for, line and artillery go first and the train, by then the last unit, stays.
TEST_F(GroupSplitTest, EachPhaseStopsAtItsLimitsAndAtTheLastUnit) {
    struct Case {
        const char* Name;
        int32_t LineMove, LineKeep, ArtMove, ArtKeep, SupMove, SupKeep;
        int32_t Line, Art, Sup; // moved
    } const cases[] = {
        {"line 3, keep 2", 3, 2, 0, 0, 0, 0, 2, 0, 0},
        {"line 1", 1, 0, 0, 0, 0, 0, 1, 0, 0},
        {"artillery 1", 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {"artillery kept", 0, 0, 1, 1, 0, 0, 0, 0, 0},
        {"supply 1", 0, 0, 0, 0, 1, 0, 0, 0, 1},
        {"supply kept", 0, 0, 0, 0, 3, 1, 0, 0, 0},
        {"everything", 9, 0, 9, 0, 9, 0, 4, 1, 0}, // the last unit stays
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 5, {Brigade, Brigade, Battery, Brigade, Train, Brigade});
        group->SetPosture(2);
        group->SetEntrenchLevel(3);
        TSplitStruc split = Defaults();
        split.LineToMove = c.LineMove;
        split.LineToKeep = c.LineKeep;
        split.ArtilleryToMove = c.ArtMove;
        split.ArtilleryToKeep = c.ArtKeep;
        split.SupplyToMove = c.SupMove;
        split.SupplyToKeep = c.SupKeep;
        // Counted anew in each round, after the stack is made, because the stacks of earlier cases
        // remain with Human.
        const int32_t stacks = Human->Count();
        TGroup* detached = group->Split(split);
        EXPECT_EQ(CountOf(detached, Brigade), c.Line) << c.Name;
        EXPECT_EQ(CountOf(detached, Battery), c.Art) << c.Name;
        EXPECT_EQ(CountOf(detached, Train), c.Sup) << c.Name;
        // No unit may be lost or doubled: the two stacks together still hold the six.
        EXPECT_EQ(group->Count() + (detached ? detached->Count() : 0), 6) << c.Name;
        EXPECT_EQ(Human->Count(), stacks + (detached ? 1 : 0)) << c.Name;
        // In the two "kept" cases nothing moves and the split gives null, so there is no new stack
        // to look at.
        if (!detached) continue;
        EXPECT_EQ(detached->StartSubSpace, 5) << c.Name;
        EXPECT_EQ(detached->Posture, 2) << c.Name;
        EXPECT_EQ(detached->EntrenchLevel, 3) << c.Name;
        EXPECT_NE(detached->UID, group->UID) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

// The limit is inclusive and moves weak units, not strong ones. With two of three elements the
// weak brigade stands at 67 against its type, which is within 70, but at 100 against what it
// holds, so it stays. Half cohesion gives 50, which a limit of 50 still accepts, provided both the
// rule and the split's own flag are on.
TEST_F(GroupSplitTest, ConditionDecidesForLineUnitsButNotForSupplyUnits) {
    struct Case {
        const char* Name;
        bool FullStrengthBase, CohesionInCondition, Cohesion;
        int32_t Limit;
        bool LineMoves;
    } const cases[] = {
        // Two of the three elements at full hits: 67 % of the unit type.
        {"short of its type", true, false, true, 70, true},
        {"full for what it holds", false, false, true, 70, false},
        // Every element at half cohesion: 50 %.
        {"low cohesion", false, true, true, 50, true},
        {"cohesion not asked", false, false, true, 50, false},
        {"cohesion rule off", false, true, false, 50, false},
    };
    for (const Case& c : cases) {
        USettings::rulCohesion = c.Cohesion;
        TGroup* group = StackOf(Human, 5, {});
        // Two elements where the unit type has three; this gap is what FullStrengthBase makes
        // visible.
        TUnit* weak = UnitOf(group, Brigade, "Weak", {{LineInf, 2}});
        TUnit* wagons = UnitOf(group, Train, "Wagons", {{Wagons, 2}});
        TUnit* healthy = UnitOf(group, Brigade, "Healthy", {{LineInf, 3}});
        for (TUnit* unit : {weak, wagons})
            for (int32_t i = 0; i < unit->Count(); ++i) {
                TSubUnit* element = unit->GetSubUnit(i);
                element->SetHits(element->MaxHits());
                element->SetCohesion(element->MaxCohesion() / 2);
            }
        wagons->GetSubUnit(0)->SetHits(1); // far below any limit
        for (int32_t i = 0; i < healthy->Count(); ++i) {
            TSubUnit* element = healthy->GetSubUnit(i);
            element->SetHits(element->MaxHits());
            element->SetCohesion(element->MaxCohesion());
        }
        TSplitStruc split = Defaults();
        // Two are asked for so that the healthy brigade stays because of its condition and not
        // because the number was already reached.
        split.LineToMove = 2;
        split.SupplyToMove = 1;
        split.ConditionLimit = c.Limit;
        split.FullStrengthBase = c.FullStrengthBase;
        split.CohesionInCondition = c.CohesionInCondition;
        TGroup* detached = group->Split(split);
        // A stack is expected even where the weak brigade stays, because the wagons go in each
        // case.
        ASSERT_NE(detached, nullptr) << c.Name;
        EXPECT_EQ(weak->GetParentGroup() == detached, c.LineMoves) << c.Name;
        EXPECT_EQ(healthy->GetParentGroup(), group) << c.Name;
        EXPECT_EQ(wagons->GetParentGroup(), detached) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

// A limit equal to the unit's power lets it go, and one point less holds it back. The limit 9999
// lets it go although power - 1, a higher number, does not: that value switches the check off.
TEST_F(GroupSplitTest, APowerLimitBelow9999KeepsStrongerUnits) {
    const auto atFullStrength = [](TUnit* unit) {
        TSubUnit* element = unit->GetSubUnit(0);
        element->SetHits(element->MaxHits());
        element->SetCohesion(element->MaxCohesion());
        return unit;
    };
    // Measured on a separate stack in region 4, so the limits follow the power formula instead of
    // a fixed number.
    const int32_t power = atFullStrength(StackOf(Human, 4, {GiantBrigade})->GetUnit(0))->CalcPower();
    // The cases mean something only for a unit stronger than 9999; a weaker one would pass that
    // limit by plain comparison.
    ASSERT_GT(power, 9999);
    struct Case {
        int32_t Limit;
        bool Moves;
    } const cases[] = {{9998, false}, {power - 1, false}, {power, true}, {9999, true}};
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 5, {GiantBrigade, Brigade});
        TUnit* giants = atFullStrength(group->GetUnit(0));
        TSplitStruc split = Defaults();
        split.LineToMove = 1;
        split.PowerLimit = c.Limit;
        TGroup* detached = group->Split(split);
        ASSERT_NE(detached, nullptr) << c.Limit;
        // One unit goes in any case: when the giants are held back, the search continues and takes
        // the ordinary brigade to fill the line.
        EXPECT_EQ(detached->Count(), 1) << c.Limit;
        EXPECT_EQ(giants->GetParentGroup() == detached, c.Moves) << c.Limit;
    }
}

// The brigades here are of sub type 0 while the split asks for sub type 1, so the allowance alone
// decides how many go.
TEST_F(GroupSplitTest, SubType0UnitsFillTheLineOfOtherSubTypesOnlyUpToTheAllowance) {
    for (const int32_t allowance : {0, 1, 2}) {
        TGroup* group = StackOf(Human, 5, {Brigade, Brigade, Brigade, Train});
        TSplitStruc split = Defaults();
        // More than the largest allowance, so the allowance and not this number sets the result.
        // With allowance 0 no brigade goes and CountOf reports 0.
        split.LineToMove = 3;
        split.OnlySubType1 = 1;
        split.SubType0Allowance = allowance;
        TGroup* detached = group->Split(split);
        EXPECT_EQ(CountOf(detached, Brigade), allowance) << allowance;
        EXPECT_EQ(CountOf(group, Train), 1) << allowance;
    }
}

TEST_F(GroupSplitTest, LeadersGoAlongWhileTheNewStackIsShortOfCommand) {
    // The general gives 12 points, the colonel 2; each brigade costs 2, each
    // leader 1.
    for (const bool moveLeaders : {true, false}) {
        TGroup* group = StackOf(Human, 5, {LoneGeneral, LoneColonel, Brigade, Brigade, Brigade, Brigade});
        TSplitStruc split = Defaults();
        // Two brigades stay behind, so the old stack still needs command too and cannot give away
        // whichever leader it likes.
        split.LineToMove = 2;
        split.MoveLeaders = moveLeaders;
        TGroup* detached = group->Split(split);
        ASSERT_NE(detached, nullptr);
        EXPECT_EQ(CountOf(detached, Brigade), 2);
        // The general commands more than this stack could spare: only the
        // colonel goes.
        EXPECT_EQ(CountOf(detached, LoneColonel), moveLeaders ? 1 : 0) << moveLeaders;
        EXPECT_EQ(CountOf(detached, LoneGeneral), 0) << moveLeaders;
        // With the colonel: 2 points less 4 for two brigades and 1 for himself, so -3. Without a
        // leader: 0 less 4. Even at -3 the stack is short, so it is not a met need that keeps the
        // general back.
        EXPECT_EQ(detached->GetCommandSurplus(), moveLeaders ? 2 - 5 : 0 - 4) << moveLeaders;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSplitTest, AFleetWithoutLandUnitsPutsNobodyAshore) {
    TGroup* fleet = StackOf(Human, 5, {Squadron, Squadron});
    TGroup* army = StackOf(Human, 5, {Brigade});
    EXPECT_EQ(fleet->SplitLandFromNav(0), nullptr);
    EXPECT_EQ(army->SplitLandFromNav(0), nullptr); // no ship to leave
    EXPECT_EQ(fleet->SplitNavFromLand(0), nullptr);
    EXPECT_EQ(army->SplitNavFromLand(0), nullptr);
    // Four refused splits must not leave an empty stack behind.
    EXPECT_EQ(Human->Count(), 2);
    EXPECT_TRUE(Log().empty());
}

// The landed army takes over posture, rules of engagement and special orders from the fleet in
// open country. Where a city stands it goes inside, with posture and ROE set to 1 and the assault
// order dropped.
TEST_F(GroupSplitTest, DisembarkingWhereACityStandsPutsTheArmyInsideOnTheDefensive) {
    Build(5, CityDef);
    struct Case {
        int32_t Region;
        bool City;
    } const cases[] = {{5, true}, {4, false}};
    for (const Case& c : cases) {
        // Ships and land units alternate, so taking units out while walking the stack must not
        // skip a neighbour.
        TGroup* fleet = StackOf(Human, c.Region, {Squadron, Brigade, Squadron, Train});
        // Posture 0 comes before order 6, which needs the offensive. Posture 0 and ROE 3 both
        // differ from the 1 and 1 a city imposes, so a value carried over can be told from one
        // that was reset.
        fleet->SetPosture(0);
        fleet->SetROE(3);
        fleet->SetSpecOrder(6, true, false);
        // The log is compared as a whole below, so lines from building the stack must be gone.
        ClearLog();
        TGroup* army = fleet->SplitLandFromNav(0);
        ASSERT_NE(army, nullptr) << c.Region;
        EXPECT_EQ(CountOf(army, Brigade), 1);
        EXPECT_EQ(CountOf(army, Train), 1);
        EXPECT_EQ(CountOf(fleet, Squadron), 2);
        EXPECT_EQ(fleet->Count(), 2);
        EXPECT_EQ(army->StartSubSpace, c.Region);
        EXPECT_EQ(army->InCity, c.City ? 1 : 0) << c.Region;
        EXPECT_EQ(army->Posture, c.City ? 1 : 0) << c.Region;
        EXPECT_EQ(army->ROE, c.City ? 1 : 3) << c.Region;
        EXPECT_EQ(army->HasSpecOrder(6), !c.City) << c.Region;
        EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"Disembark:", army->GetName(), "created in region",
                                                           "R" + std::to_string(c.Region)})});
    }
}

// The walk from the last unit to the first decides the second and third case. Behind a brigade the
// army has no leader yet, so the one of both kinds goes ashore; behind the colonel it already has
// one, so he stays with the ships.
TEST_F(GroupSplitTest, ANavalLeaderStaysAboardAndALandAndSeaLeaderOnlyWhileTheArmyLacksOne) {
    Model(11, "Name = Admiral-General\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nNavalLeader = 1\r\n"
              "Hits = 1\r\n");
    LoadModels();
    Unit(9, "Name = Admiral-General\r\nModelType0 = 11|1\r\n");
    Unit(10, "Name = Commodore\r\nModelType0 = 3|1\r\n");
    // SetUp listed the units before files 9 and 10 were written, so the list is built again.
    UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
    UUnitDef::ListUnitDefs = UnitDefs.get();
    struct Case {
        const char* Name;
        std::initializer_list<int32_t> Types; // walked last to first
        int32_t Ashore, Aboard;
    } const cases[] = {
        {"commodore", {Squadron, 10, Brigade}, 1, 2},
        {"both kinds, army still unled", {Squadron, 9, Brigade}, 2, 1},
        {"both kinds after a colonel", {Squadron, 9, LoneColonel}, 1, 2},
    };
    for (const Case& c : cases) {
        TGroup* fleet = StackOf(Human, 4, c.Types);
        TGroup* army = fleet->SplitLandFromNav(0);
        ASSERT_NE(army, nullptr) << c.Name;
        EXPECT_EQ(army->Count(), c.Ashore) << c.Name;
        EXPECT_EQ(fleet->Count(), c.Aboard) << c.Name;
    }
}

TEST_F(GroupSplitTest, AFleetPartsFromItsCargoOnlyWhenItCarriesSome) {
    TGroup* mixed = StackOf(Human, 6, {Squadron, Brigade, Squadron});
    ClearLog();
    // The new stack is the fleet, and the old one keeps the army. SplitLandFromNav works the other
    // way round: there the caller's stack remains the fleet.
    TGroup* fleet = mixed->SplitNavFromLand(0);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(CountOf(fleet, Squadron), 2);
    EXPECT_EQ(CountOf(mixed, Brigade), 1);
    EXPECT_EQ(mixed->Count(), 1);
    EXPECT_EQ(fleet->InCity, 0);
    EXPECT_EQ(fleet->EntrenchLevel, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"SplitNavFromLand:", fleet->GetName(), "created in region", "R6"})});
}

// Landing on arrival needs a harbour in the region, the region as the end of the journey, and more
// than a leader aboard. Each of the last three cases takes away one of these.
TEST_F(GroupSplitTest, AFleetArrivingInAHarbourItMayUseLandsItsArmy) {
    struct Case {
        const char* Name;
        bool Harbour, AtDestination;
        std::initializer_list<int32_t> Types;
        bool Lands;
    } const cases[] = {
        {"own harbour", true, true, {Squadron, Brigade}, true},
        {"no harbour", false, true, {Squadron, Brigade}, false},
        {"passing through", true, false, {Squadron, Brigade}, false},
        {"a lone leader aboard", true, true, {Squadron, LoneGeneral}, false},
    };
    // The harbour lasts through the loop, so it is built once, before the first fleet that needs
    // it.
    bool built = false;
    for (const Case& c : cases) {
        const int32_t region = c.Harbour ? 5 : 3;
        if (c.Harbour && !built) {
            Build(5, HarbourDef);
            built = true;
        }
        TGroup* fleet = StackOf(Human, region, c.Types);
        if (!c.AtDestination) {
            fleet->SetPosGuard(true);
            // The fleet stands in region 5 but is bound for 6, so the harbour is a place on its
            // way and not its destination.
            fleet->SetEndSubSpace(region + 1);
            fleet->SetPosGuard(false);
        }
        const int32_t stacks = Human->Count();
        // False comes back whether or not an army lands, so the landing has to be read from the
        // number of stacks and from what is left in the fleet.
        EXPECT_FALSE(fleet->TriggerGameRulesOnArrival()) << c.Name;
        EXPECT_EQ(Human->Count(), stacks + (c.Lands ? 1 : 0)) << c.Name;
        EXPECT_EQ(fleet->Count(), c.Lands ? 1 : 2) << c.Name;
    }
}

} // namespace
