// The counts, composition tests, nation tags and random picks a stack
// answers, over the stack of the forces tests.
#include "forces/ForcesTest.h"

#include "core/UGlobProc.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds nation-tagged models and units to the base forces fixture, so that leaders and the troops
// of two nations can meet in one stack.
class GroupQueriesTest : public ForcesTest {
protected:
    // These ids are repeated as plain digits in the ModelType0 lines below, which read
    // model|count: 8|2 gives two Aster Foot elements. Renumbering here means changing those
    // strings too.
    enum MoreModels { Colonel = 7, AsterFoot = 8, BorovFoot = 9 };
    enum MoreTypes { ColonelType = 5, AsterFootType = 6, BorovFootType = 7 };

    void SetUp() override {
        ForcesTest::SetUp();
        Model(Colonel, "Name = Colonel Aster\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nHits = 1\r\n"
                       "NationTag = AAA\r\n");
        Model(AsterFoot, "Name = Aster Foot\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nNationTag = AAA\r\n");
        Model(BorovFoot, "Name = Borovian Foot\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nNationTag = BBB\r\n");
        LoadModels();
        Unit(ColonelType, "Name = Colonel\r\nNationTag = AAA\r\nCmdCost = 0\r\nModelType0 = 7|1\r\n");
        Unit(AsterFootType, "Name = Aster Foot\r\nNationTag = AAA\r\nCmdCost = 2\r\nModelType0 = 8|2\r\n");
        Unit(BorovFootType, "Name = Borovian Foot\r\nNationTag = BBB\r\nCmdCost = 3\r\nModelType0 = 9|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        // Assigning UnitDefs destroys any list it held before, so the static pointer has to be set
        // again to the new one.
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // The rule is a static that outlives the fixture; TearDown puts the saved value back so
        // that later tests don't inherit false.
        SavedCohesion = USettings::rulCohesion;
        USettings::rulCohesion = false;
        // Drops whatever loading logged, so the empty-log check in a test covers that test's own
        // calls.
        ClearLog();
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        ForcesTest::TearDown();
    }
    TUnit* Add(int32_t type) { return InStack(FilledUnit(type)); }

    bool SavedCohesion = false;
};

TEST_F(GroupQueriesTest, CountsAndCompositionOfAMixedStack) {
    TUnit* brigade = Add(Brigade); // 3 line infantry of 12 hits
    TUnit* train = Add(Train);     // 2 wagons, support elements of family 72
    Add(LoneGeneral);
    TUnit* corps = Add(Corps); // a brigadier of 6 hits and 2 line infantry
    // 3 infantry + 2 wagons + 1 general + 3 in the corps.
    EXPECT_EQ(Stack.CountSubUnits(), 9);
    EXPECT_EQ(Stack.CountSupplyUnits(), 1);
    EXPECT_EQ(Stack.CountSupportUnits(false), 1); // the lone leader is not counted
    EXPECT_EQ(Stack.CountCombatUnits(false), 2);
    EXPECT_EQ(Stack.GetTotalHits(false), 36 + 8 + 1 + 30);
    // With true only the line infantry count: 3 x 12 from the brigade and 2 x 12 from the corps,
    // without wagons, general or brigadier.
    EXPECT_EQ(Stack.GetTotalHits(true), 36 + 24);
    EXPECT_TRUE(Stack.HasFamily(72));
    EXPECT_FALSE(Stack.HasFamily(11));
    EXPECT_EQ(Stack.GetFirstSubUnitOfFamily(72), train->GetSubUnit(0));
    // Five line infantry of family 23 and two wagons of family 72.
    EXPECT_EQ(Stack.CountSubUnitsOfFamilies({23, 72}), 7);
    EXPECT_TRUE(Stack.HasUnitOfKind(0, true));
    EXPECT_FALSE(Stack.IsMixedLandNaval());
    EXPECT_FALSE(Stack.IsAllSupport());
    EXPECT_EQ(Stack.GetStrongestUnitByHits(), brigade);
    Stack.CollectSubUnits();
    ASSERT_EQ(Stack.SubUnitList.size(), 9u);
    // The list follows stack order, then element order, so the corps' third element comes last.
    EXPECT_EQ(Stack.SubUnitList[8], corps->GetSubUnit(2));
    // Condition: the hits percentages of the units that are not lone leaders.
    EXPECT_EQ(Stack.GetAverageCondition(true), 100);
    brigade->GetSubUnit(0)->SetHits(6); // 30 of 36: 83
    // Each unit's percentage is cut to a whole number first, then the mean is: 283 / 3 gives 94.
    EXPECT_EQ(Stack.GetAverageCondition(true), (83 + 100 + 100) / 3);
    while (Stack.Count() > 1) Stack.DeleteUnit(Stack.GetUnit(0), false);
    EXPECT_EQ(Stack.GetAverageCondition(true), 100); // a lone leader alone
    while (Stack.Count() > 0) Stack.DeleteUnit(Stack.GetUnit(0), false);
    // An empty stack passes as all support, has no strongest unit and averages to 0.
    EXPECT_TRUE(Stack.IsAllSupport());
    EXPECT_EQ(Stack.GetStrongestUnitByHits(), nullptr);
    EXPECT_EQ(Stack.GetAverageCohesion(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupQueriesTest, UncommandedNationTagsAreTheUnitNationsNoLeaderCommands) {
    Add(ColonelType);
    Add(AsterFootType);
    Add(BorovFootType);
    // Each tag ends in a bar and appears once, although two units carry AAA.
    EXPECT_EQ(Stack.GetUnitNationTags(), "AAA|BBB|");
    EXPECT_EQ(Stack.GetCommandableNationTags(), "AAA|");
    EXPECT_EQ(Stack.GetUncommandedNationTags(), "BBB|");
    struct Case {
        const char* Text;
        bool Uncommanded;
    } const cases[] = {{"BBB", true}, {"xxBBBxx|CCC", true}, {"AAA|CCC", false}, {"", false}};
    // A tag matches anywhere inside the text, as in xxBBBxx. AAA fails because the colonel
    // commands it, CCC because no unit here carries it.
    for (const Case& c : cases) EXPECT_EQ(Stack.HasUncommandedNationTag(c.Text), c.Uncommanded) << c.Text;
    // Counts elements, not units: the single Borovian unit holds two.
    EXPECT_EQ(Stack.CountNationElements("BBB"), 2);
}

TEST_F(GroupQueriesTest, RandomPicksSkipHeadquartersAndUnitsWithoutWeight) {
    TUnit* brigade = Add(Brigade);
    Add(LoneGeneral);
    TUnit* hq = Add(ArmyHQ);
    hq->GHQName = "First Army";
    // A fixed seed makes the draws repeatable, and twelve of them give a wrong pick several
    // chances to show.
    UGlobProc::RandSeed(7);
    for (int32_t draw = 0; draw < 12; ++draw) {
        EXPECT_EQ(Stack.PickRandomUnitOfSubTypes({}, 1 | 16 | 64), brigade) << draw;
        EXPECT_EQ(Stack.PickRandomUnitOfSubTypes({}, 0, true), brigade) << draw; // mode index 0: weight 1
        // Rules out the headquarters alone; the brigade or the general would both pass.
        EXPECT_NE(Stack.PickRandomUnit(), hq);
    }
    EXPECT_EQ(Stack.PickRandomUnitOfSubTypes({}, 16), nullptr); // no weight bit: every unit skipped
    EXPECT_EQ(Stack.PickRandomUnitWithAttribute("*Nothing*", true, true), nullptr);
    EXPECT_EQ(Stack.PickRandomCombatUnit(true, true), brigade);
}

} // namespace
