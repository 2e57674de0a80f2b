// Sub-faction regions, loyalty changes of a faction and of the region
// commons, and loyalty coefficients of grand areas, by script lines.
#include "script/ScriptActionTest.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

namespace {

// The tests send one script line at a time through Act and compare its return, which follows the
// number of errors, with the report text and with the state left in the factions and the region
// commons. SetUp gives them a grand area of two regions and turns the simple loyalty rule off, so
// a test that needs the rule switches it on itself. The selected faction and region persist from
// one line to the next, so the order of steps inside a test matters.
class ScriptLoyaltyActionsTest : public ScriptActionTest {
protected:
    void SetUp() override {
        ScriptActionTest::SetUp();
        // Area 0 is the grand area of regions 2 and 3.
        Areas.Get(0)->Hierarchy = 1;
        // Both directions of the link are set, the area's list of regions and each region's
        // GrandArea, so that a lookup from either side agrees.
        for (int32_t r : {2, 3}) {
            Areas.Get(0)->AddValue(r);
            Regions->Get(r)->GrandArea = 0;
        }
        USettings::rulSimpleLoyalty = false;
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        ScriptActionTest::TearDown();
    }
    TFaction* Avalon() const { return Game->Factions()->Get(1); }

    // Read when the fixture object is built, which is before SetUp clears the setting. TearDown
    // can therefore put the static back, and later tests don't inherit the value used here.
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
};

} // namespace

TEST_F(ScriptLoyaltyActionsTest, SubFactionPairsAreAddedAsGivenAndRemovedTogether) {
    // A missing faction is only a warning here: the line returns 0, not an error count.
    EXPECT_EQ(Act("AddSubFacRgn = BBB;12"), 0);
    EXPECT_EQ(Last(), "[Warning] AddSubFacRgn: No faction selected");
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Act("AddSubFacRgn = BBB;12"), 0);
    // Giving the same pair again isn't filtered out, so the serialized list below holds it twice.
    EXPECT_EQ(Act("AddSubFacRgn = BBB;12"), 0);
    EXPECT_EQ(Last(), "AddSubFacRgn: " + Borea->GetName() + " Region: 12 belong to SubFaction Borea");
    EXPECT_EQ(Borea->RegionNations.Serialize(), "12|0|12|0|");
    const struct { const char* Line; const char* Error; } refused[] = {
        {"AddSubFacRgn = bbb;12", "=> AddSubFacRgn: Unknown FactionTag bbb"},
        {"AddSubFacRgn = BBB", "=> AddSubFacRgn: Need to give the FactionTag & Region UID."},
        {"RemSubFacRgn = KKK;12", "=> RemSubFacRgn: Unknown FactionTag KKK"},
    };
    // Tags are matched with their case, so bbb is refused where BBB passed. Each refused line
    // counts exactly one error.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), 1);
        EXPECT_EQ(Last(), c.Error);
    }
    // One removal takes out both copies of the pair, leaving the list empty.
    EXPECT_EQ(Act("RemSubFacRgn = BBB;12"), 0);
    EXPECT_EQ(Borea->RegionNations.GetCount(), 0);
    EXPECT_EQ(Act("RemSubFacRgn = BBB;12"), 0); // nothing to remove: still reported
    EXPECT_EQ(Last(), "RemSubFacRgn: " + Borea->GetName() + " Region: 12 removed from SubFaction Borea");
}

TEST_F(ScriptLoyaltyActionsTest, ChangeLoyaltyFacReportsEveryMissingSelectionAndBadArea) {
    // The checks don't stop at the first failure: faction and region are both missing, both are
    // reported, and the count is 2.
    EXPECT_EQ(Act("ChangeLoyaltyFac = 10"), 2);
    EXPECT_TRUE(Reported("=> ChangeLoyaltyFac command, no Faction selected"));
    EXPECT_EQ(Last(), "=> ChangeLoyaltyFac command, no region selected");
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Act("ChangeLoyaltyFac = 10"), 1);
    EXPECT_EQ(Last(), "=> ChangeLoyaltyFac command, no region selected");
    EXPECT_EQ(Act("ChangeLoyaltyFac = 1;2;3"), 2);
    ClearLog();
    for (const char* area : {"4", "-1"}) {
        SCOPED_TRACE(area);
        EXPECT_EQ(Act(std::string("ChangeLoyaltyFac = ") + area + ";10"), 1);
        EXPECT_EQ(Last(), "=> ChangeLoyaltyFac command, if two parameters, the first is an area. If one parameter, "
                          "do a SelectRegion first, the parameter being the amount to change. 2");
    }
    // Flushed before the log is read, so that a pending entry would show up. The ClearLog above
    // limits the check to the two area lines.
    UProfiler::FlushLog(0);
    EXPECT_TRUE(Log().empty()); // no unknown area logged
}

TEST_F(ScriptLoyaltyActionsTest, TheGrandAreasCoefficientScalesTheChangeAndAnotherFactionPays) {
    Game->LoyaltyRule = true;
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Act("AddLoyFacCoeff = 1;50"), 1); // not a grand area
    EXPECT_EQ(Last(), "=> AddLoyFacCoeff: The AreaUID is invalid, this must be a GrandArea identifier, $Canada for "
                      "example");
    EXPECT_EQ(Act("AddLoyFacCoeff = 0;80"), 0);
    EXPECT_EQ(Act("AddLoyFacCoeff = 0;50"), 0); // replaces
    EXPECT_EQ(Borea->LoyaltyFactors.Serialize(), "0|50|");
    TRegion* record = Borea->GetRegions().Fetch(3, true);
    record->SetLoyalty(60);
    Avalon()->GetRegions().Fetch(3, true)->SetLoyalty(30);
    Engine->SetSelectedRegion(record);
    EXPECT_EQ(Act("ChangeLoyaltyFac = 10"), 0); // 10 x 50 % = 5, no fraction to roll
    EXPECT_EQ(record->GetLoyalty(), 65);
    // Avalon pays what Borea gains: 30 - 5 = 25, so the two loyalties still add up to 90.
    EXPECT_EQ(Avalon()->GetRegions().Find(3)->GetLoyalty(), 25);
    EXPECT_EQ(Last(), "ChangeLoyaltyFac, one region: R3 Loyalty now at 65");
    // A coefficient of 0 cancels the change, 10 x 0 % = 0, yet the line still succeeds.
    EXPECT_EQ(Act("AddLoyFacCoeff = 0;0"), 0);
    EXPECT_EQ(Act("ChangeLoyaltyFac = 10"), 0);
    EXPECT_EQ(record->GetLoyalty(), 65);
    // The whole area, its last region left selected.
    EXPECT_EQ(Act("AddLoyFacCoeff = 0;100"), 0);
    // With no region selected, the area form has to find its regions itself. At 100 % the whole -4
    // applies: 10 - 4 = 6 in region 2 and 65 - 4 = 61 in region 3.
    Engine->SetSelectedRegion(nullptr);
    Borea->GetRegions().Fetch(2, true)->SetLoyalty(10);
    EXPECT_EQ(Act("ChangeLoyaltyFac = 0;-4"), 0);
    EXPECT_EQ(Borea->GetRegions().Find(2)->GetLoyalty(), 6);
    EXPECT_EQ(record->GetLoyalty(), 61);
    EXPECT_EQ(Engine->SelectedRegion, record);
    EXPECT_EQ(Last(), "ChangeLoyaltyFac, OnArea: R3 Loyalty now at 61 for " + Borea->GetName());
}

TEST_F(ScriptLoyaltyActionsTest, ChangeLoyaltyAddsToTheCommonLoyaltyUnderTheSimpleRuleOnly) {
    Game->RegionCmns()->Get(3)->SetLoyalty(3);
    Engine->SelectedFaction = Borea;
    Engine->SetSelectedRegion(Borea->GetRegions().Fetch(3, true));
    ClearLog();
    // SetUp left the simple rule off, so this line only warns and returns 0. The deprecation
    // notice goes to the log, not to the report, which is why the two are checked separately.
    EXPECT_EQ(Act("ChangeLoyalty = -10"), 0);
    EXPECT_EQ(Last(), "[WARNING] ChangeLoyalty Only works with SimpleLoyalty for now");
    UProfiler::FlushLog(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TScriptEngine.ChangeLoyalty", "ChangeLoyalty is deprecated, use ChangeLoyaltyFac"})}));
    USettings::rulSimpleLoyalty = true;
    EXPECT_EQ(Act("ChangeLoyalty = -10"), 0); // 3 - 10, kept at -1
    EXPECT_EQ(Game->RegionCmns()->Get(3)->GetLoyalty(), -1);
    EXPECT_EQ(Last(), "ChangeLoyalty, one region: R3 Loyalty now at -1");
    // On an area only the regions with a loyalty change.
    Game->RegionCmns()->Get(2)->SetLoyalty(40);
    EXPECT_EQ(Act("ChangeLoyalty = 0;5"), 0);
    EXPECT_EQ(Game->RegionCmns()->Get(2)->GetLoyalty(), 45);
    // Region 3 still stands at -1 from the step before, so the area change passes it by, and only
    // region 2 gets a report line.
    EXPECT_EQ(Game->RegionCmns()->Get(3)->GetLoyalty(), -1);
    EXPECT_EQ(LinesWith("ChangeLoyalty, OnArea:").size(), 1u);
    Engine->SetSelectedRegion(nullptr);
    Engine->SelectedFaction = nullptr;
    // Neither a faction nor a region is selected, but only the region is missed: one error, where
    // ChangeLoyaltyFac counts two.
    EXPECT_EQ(Act("ChangeLoyalty = 5"), 1);
    EXPECT_EQ(Last(), "=> ChangeLoyalty command, no region selected");
}
