// The script actions on the moods of a region's people: set and changed
// values held within 0..100, the class-weighted changes with their random
// rounding, the walk over the controlled national regions, the changes by
// a religion's or an ethnic group's share, and the refusals.
#include "script/RegionActionTest.h"

#include "factions/UFaction.h"

namespace {

class ScriptMoodsTest : public RegionActionTest {
protected:
    void SetUp() override {
        RegionActionTest::SetUp();
        USettings::rulSocialMode = 2; // the population is the classes' sum
    }
    // 500 peasants, 250 upper class and 250 aristocrats: shares 50, 25, 25.
    void People(int32_t region) {
        TRegionCmn& c = Common(region);
        c.Peasants = 500;
        c.UpperClass = 250;
        c.Aristocrats = 250;
    }
};

TEST_F(ScriptMoodsTest, SetAndChangedValuesAreHeldWithinTheirRange) {
    EXPECT_EQ(Act("PopMilitancyPerc = 150"), 0);
    EXPECT_EQ(Common(1).Militancy, 100);
    EXPECT_EQ(LastLine(), LineOf({"SetPopMilitPerc", "R1", "set to", 150}));
    Common(1).Education = 90;
    EXPECT_EQ(Act("ChgPopEducation = 15"), 0);
    EXPECT_EQ(Common(1).Education, 100);
    EXPECT_EQ(LastLine(), LineOf({"ChgPopEducation:", "R1", "new value: ", 100}));
    Common(1).Contentment = 20;
    EXPECT_EQ(Act("ChgPopContent = -30"), 0);
    EXPECT_EQ(Common(1).Contentment, 0);
    // The largest change does not wrap around.
    Common(1).Contentment = 50;
    EXPECT_EQ(Act("ChgPopContent = 2147483647"), 0);
    EXPECT_EQ(Common(1).Contentment, 100);
    // A sea region: a notice, and the value is still set.
    Select(Sea);
    EXPECT_EQ(Act("PopEducationPerc = 40"), 0);
    EXPECT_EQ(Engine->Report[Engine->Report.size() - 2], LineOf({"SetPopEducPerc command, not a land region."}));
    EXPECT_EQ(Common(Sea).Education, 40);
}

TEST_F(ScriptMoodsTest, RefusedLinesCountEachErrorAndChangeNothing) {
    Common(1).Militancy = 7;
    struct Case {
        const char* Line;
        bool Region;
        int32_t Errors;
        const char* LastLine;
    };
    const Case cases[] = {
        {"ChgPopMilitancy = x", true, 1, "=> ChgPopMilitancy command PopMilitancy is not an integer"},
        {"PopMilitancyPerc = 1;2", true, 1,
         "=> SetPopMilitPerc command, erroneous number of params, Syntax is: MilitancyPerc = Value 2"},
        {"PopMilitancyPerc = 1;x", false, 2, "=> SetPopMilitPerc command, no region selected"},
        {"ChgPopMilitancy = x", false, 2, "=> ChgPopMilitancy command PopMilitancy is not an integer"},
        {"ChgPopMilitancyEx = 1;2;3;4;5", true, 1,
         "=> ChgPopMilitancyEx command, erroneous number of params, Syntax is: ChgPopMilitancyEx = ServileValue; "
         "PeasantValue; WorkerValue; MiddleValue; UpperValue; AristoValue [;ALL] 5"},
        {"ChgPopMilitancyEx = 1;2;3;4;5;y", true, 1,
         "=> ChgPopMilitancyEx command One of the value is not an integer"},
        {"ChgPopDataByEthnic = 1;2;3;4;5", true, 1,
         "=> ChgPopDataByEthnic command, erroneous number of params, Syntax is: ChgPopDataByEthnic = EthnicUID; "
         "ContentmentChg; EducationChg; MilitancyChg [;ALL] 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        if (c.Region)
            Select(1);
        else
            Engine->SelectedRegion = nullptr;
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(LastLine(), LineOf({c.LastLine}));
        EXPECT_EQ(Common(1).Militancy, 7);
        EXPECT_EQ(Engine->SelectedRegion != nullptr, c.Region);
    }
    // The per-class forms need a faction even for one region.
    Select(1);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ChgPopEducationEx = 1;1;1;1;1;1"), 1);
    EXPECT_EQ(LastLine(), LineOf({"=> ChgPopEducationEx command, no faction selected"}));
}

TEST_F(ScriptMoodsTest, ClassValuesWeighTheClassesShares) {
    People(1);
    Common(1).Contentment = 30;
    // (4 x 50 + 8 x 25) / 100 = 4, a whole change.
    EXPECT_EQ(Act("ChgPopContentmentEx = 0;4;0;0;0;8"), 0);
    EXPECT_EQ(Common(1).Contentment, 34);
    EXPECT_EQ(LastLine(), LineOf({"ChgPopContentmentEx:", "R1", "new (agregated) value: ", 34}));
    // The synonym shares the handler.
    EXPECT_EQ(Act("ChgPopContentEx = 0;-4;0;0;0;-8"), 0);
    EXPECT_EQ(Common(1).Contentment, 30);
    // 1 x 25 / 100 = 0.25: one more on a die of 25 or less.
    int32_t raised = 0;
    for (int32_t run = 0; run < 400; ++run) {
        Common(1).Militancy = 10;
        ASSERT_EQ(Act("ChgPopMilitancyEx = 0;0;0;0;0;1"), 0);
        ASSERT_TRUE(Common(1).Militancy == 10 || Common(1).Militancy == 11);
        raised += Common(1).Militancy - 10;
    }
    EXPECT_GT(raised, 70);
    EXPECT_LT(raised, 130);
    // No people: every share is 0, nothing changes, the line is written.
    Select(2);
    Common(2).Education = 12;
    EXPECT_EQ(Act("ChgPopEducationEx = 90;90;90;90;90;90"), 0);
    EXPECT_EQ(Common(2).Education, 12);
    EXPECT_EQ(LastLine(), LineOf({"ChgPopEducationEx:", "R2", "new (agregated) value: ", 12}));
}

TEST_F(ScriptMoodsTest, AllActsOnEveryControlledNationalRegionAndLeavesTheLastVisitedSelected) {
    TFaction* avalon = Game->Factions()->Get(1);
    for (int32_t region : {1, 3}) Hold(Borea, region, 100);
    Hold(avalon, 2, 100);
    Rebuild();
    Borea->NationalRgns.Clear();
    for (int32_t region : {1, 3, 2}) Borea->NationalRgns.AddValue(region);
    for (int32_t region : {1, 2, 3}) {
        People(region);
        Common(region).Education = 20;
    }
    Engine->SelectedRegion = nullptr;
    const size_t before = Engine->Report.size();
    EXPECT_EQ(Act("ChgPopEducationEx = 0;4;0;0;0;0;ALL"), 0);
    EXPECT_EQ(Since(before), (std::vector<std::string>{
                                 LineOf({"ChgPopEducationEx:", "R1", "new (agregated) value: ", 22}),
                                 LineOf({"ChgPopEducationEx:", "R3", "new (agregated) value: ", 22}),
                             }));
    EXPECT_EQ(Common(2).Education, 20);
    ASSERT_NE(Engine->SelectedRegion, nullptr);
    EXPECT_EQ(Engine->SelectedRegion->UID, 2);
    EXPECT_EQ(Engine->SelectedRegion->GetFaction(), Borea);
}

TEST_F(ScriptMoodsTest, ShareFormsMoveTheMoodsByTheGroupsShare) {
    Common(1).Religions.Add(1, 50);
    Common(1).Contentment = 40;
    Common(1).Education = 30;
    Common(1).Militancy = 10;
    const size_t before = Engine->Report.size();
    // 200 / 100 x 50 / 100 = 1, -400 gives -2, 600 gives 3: no fractions.
    EXPECT_EQ(Act("ChgPopDataByReligion = 1;200;-400;600"), 0);
    EXPECT_EQ(Since(before), (std::vector<std::string>{
                                 LineOf({"ChgPopDataByReligion:", "R1", "new Contentment value: ", 41}),
                                 LineOf({"ChgPopDataByReligion:", "R1", "new Education value: ", 28}),
                                 LineOf({"ChgPopDataByReligion:", "R1", "new Militancy value: ", 13}),
                             }));
    // A group without entry: unchanged values, still three lines.
    EXPECT_EQ(Act("ChgPopDataByEthnic = 4;100;100;100"), 0);
    EXPECT_EQ(Engine->Report.size(), before + 6);
    EXPECT_EQ(LastLine(), LineOf({"ChgPopDataByEthnic:", "R1", "new Militancy value: ", 13}));
    EXPECT_EQ(Common(1).Contentment, 41);
}

} // namespace
