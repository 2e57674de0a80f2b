// The region commons: the owner step, the turn rebuild, the lane traffic,
// the borders, the suspended updates and the look-ups by UID.
#include "world/WorldTest.h"

#include <gtest/gtest.h>

namespace {

using RegionCmnsTest = WorldTest;

void SetControl(TFaction* faction, int32_t region, int32_t control) {
    faction->GetRegions().Fetch(region, true)->SetControl(control);
}

} // namespace

TEST_F(RegionCmnsTest, OwnerByExclusiveStructureElseHighestControl) {
    struct TCase {
        const char* Name;
        int32_t ControlA, ControlB;
        std::vector<std::pair<char, int32_t>> Structures; // owner, definition
        char Owner;                                       // 'A', 'B' or '-'
    };
    const std::vector<TCase> cases = {
        {"no control", 0, 0, {}, '-'},
        {"equal control", 40, 40, {}, 'A'},
        {"higher control", 10, 40, {}, 'B'},
        {"exclusive beats control", 0, 90, {{'A', 2}}, 'A'},
        {"non-exclusive counts nothing", 0, 90, {{'A', 5}}, 'B'},
        {"later exclusive wins", 0, 0, {{'A', 3}, {'B', 1}}, 'B'},
    };
    for (const TCase& c : cases) {
        for (TFaction* f : {A, B})
            f->GetRegions().Clear();
        SetControl(A, 0, c.ControlA);
        SetControl(B, 0, c.ControlB);
        for (const auto& [owner, def] : c.Structures)
            ASSERT_TRUE(Build(owner == 'A' ? A : B, 0, def)) << c.Name;
        ASSERT_TRUE(Commons->BaseUpdates()) << c.Name;
        const TFaction* expected = c.Owner == 'A' ? A : c.Owner == 'B' ? B : nullptr;
        EXPECT_EQ(Commons->GetController(0), expected) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionCmnsTest, RebuildMakesPresenceRecordsAndLegitOwners) {
    SetControl(B, 1, 30);
    B->QueuedDecisions.Add(1, "2&5");
    // A passive faction has no record made for it.
    B->Passive = 1;
    Commons->Get(1)->LegitOwnerUID = B->UID;
    Commons->Get(2)->LegitOwnerUID = 0;
    ASSERT_TRUE(Commons->BaseUpdates());
    EXPECT_EQ(A->GetRegions().Count(), 3);
    EXPECT_EQ(B->GetRegions().Count(), 1);
    const TRegionCmn* common = Commons->Get(1);
    ASSERT_EQ(common->Presence.Count(), 2);
    const TRegionInfos* infos = Commons->GetRegionInfos(1, B);
    ASSERT_NE(infos, nullptr);
    EXPECT_EQ(infos->Control, 30);
    EXPECT_EQ(infos->HasQueuedDecision, 1);
    EXPECT_EQ(infos->Loyalty, 100); // simple loyalty without the loyalty rule
    EXPECT_EQ(infos->LandDetection, -1);
    std::vector<TFaction*> present;
    Commons->GetPresentFactions(1, present);
    EXPECT_EQ(present, (std::vector<TFaction*>{A, B}));
    EXPECT_EQ(common->Owner, B);
    EXPECT_EQ(common->LegitOwner, B);
    EXPECT_EQ(B->GetCapitals().ToFieldText(), "1|");
    EXPECT_EQ(Commons->Get(2)->LegitOwnerUID, -1);
    // Rebuilt, not added up.
    ASSERT_TRUE(Commons->BaseUpdates());
    EXPECT_EQ(common->Presence.Count(), 2);
    EXPECT_EQ(B->GetCapitals().ToFieldText(), "1|");
}

// A rebuild of one region fills its old presence records again: the list
// follows the records as they come and go, as a full rebuild makes it, and
// every record it holds is as new.
TEST_F(RegionCmnsTest, RegionRebuildFollowsRecordsThatComeAndGo) {
    struct TStep {
        const char* Name;
        bool BPassive, DropB;
        int32_t ControlA, ControlB;
        std::vector<std::pair<const TFaction*, int32_t>> Presence; // faction, control
    };
    SetControl(A, 1, 10);
    SetControl(B, 1, 20);
    ASSERT_TRUE(Commons->BaseUpdates());
    const std::vector<TStep> steps = {
        {"both present", false, false, 15, 25, {{A, 15}, {B, 25}}},
        {"B's record gone", true, true, 35, 0, {{A, 35}}},
        {"B's record made again", false, false, 45, 55, {{A, 45}, {B, 55}}},
    };
    TRegionCmn* common = Commons->Get(1);
    for (const TStep& step : steps) {
        B->Passive = step.BPassive ? 1 : 0;
        if (step.DropB) B->GetRegions().RemoveRegion(B->GetRegions().Fetch(1, false));
        A->GetRegions().Fetch(1, false)->SetControl(step.ControlA);
        if (TRegion* record = B->GetRegions().Fetch(1, !step.BPassive)) record->SetControl(step.ControlB);
        for (TRegionCmn* other : {common, Commons->Get(2)})
            for (int32_t i = 0; i < other->Presence.Count(); ++i) {
                TRegionInfos* infos = other->Presence.Get(i);
                infos->LandDetection = infos->NavalDetection = infos->SupplyUnits = 7;
            }
        Commons->Update(1, 16);
        std::vector<std::pair<const TFaction*, int32_t>> rebuilt;
        for (int32_t i = 0; i < common->Presence.Count(); ++i) {
            const TRegionInfos& infos = *common->Presence.Get(i);
            rebuilt.emplace_back(infos.Faction, infos.Control);
            EXPECT_EQ(infos.Common, common) << step.Name;
            EXPECT_EQ(infos.RegionUID, 1) << step.Name;
            EXPECT_EQ(std::vector<int32_t>({infos.LandDetection, infos.NavalDetection, infos.SupplyUnits}),
                      std::vector<int32_t>(3, -1))
                << step.Name;
        }
        EXPECT_EQ(rebuilt, step.Presence) << step.Name;
        ASSERT_TRUE(Commons->BaseUpdates());
        std::vector<std::pair<const TFaction*, int32_t>> full;
        for (int32_t i = 0; i < common->Presence.Count(); ++i)
            full.emplace_back(common->Presence.Get(i)->Faction, common->Presence.Get(i)->Control);
        EXPECT_EQ(full, rebuilt) << step.Name;
    }
    EXPECT_TRUE(Log().empty());
}

// A region's rebuild gives each presence record the loyalty of its
// faction's record as the record itself tells it: under the simple-loyalty
// rule the region's common loyalty seen from the faction's side, else the
// record's own; a rebuild of a region that no faction holds a record of
// leaves the common's loyalty as it was.
TEST_F(RegionCmnsTest, RegionRebuildGivesEachRecordTheLoyaltyItTells) {
    struct TCase {
        const char* Name;
        bool SimpleRule, WorldRule;
        int32_t CommonLoyalty, SideA, SideB;
        int32_t LoyaltyA, LoyaltyB; // what the presence records hold
    };
    const std::vector<TCase> cases = {
        {"records' own loyalty", false, true, 70, 0, 1, 11, 22},
        {"simple rule without the world's rule", true, false, 70, 0, 1, 100, 100},
        {"both sides of the scale", true, true, 70, 0, 1, 70, 30},
        {"one faction on neither side", true, true, 70, -1, 0, 0, 70},
        {"no common loyalty", true, true, -1, 0, 1, -1, -1},
    };
    const bool savedSimple = USettings::rulSimpleLoyalty;
    for (const TCase& c : cases) {
        USettings::rulSimpleLoyalty = c.SimpleRule;
        World->LoyaltyRule = c.WorldRule;
        A->LoyaltySide = c.SideA;
        B->LoyaltySide = c.SideB;
        TRegion* a = A->GetRegions().Fetch(1, true);
        TRegion* b = B->GetRegions().Fetch(1, true);
        a->SetLoyalty(11);
        b->SetLoyalty(22);
        TRegionCmn* common = Commons->Get(1);
        common->SetLoyalty(c.CommonLoyalty);
        // The region's rebuild, then the rebuild of every region.
        for (const bool all : {false, true}) {
            if (all)
                ASSERT_TRUE(Commons->BaseUpdates()) << c.Name;
            else
                Commons->Update(1, 16);
            ASSERT_EQ(common->Presence.Count(), 2) << c.Name;
            EXPECT_EQ(Commons->GetRegionInfos(1, A)->Loyalty, c.LoyaltyA) << c.Name << all;
            EXPECT_EQ(Commons->GetRegionInfos(1, B)->Loyalty, c.LoyaltyB) << c.Name << all;
            EXPECT_EQ(Commons->GetRegionInfos(1, A)->Loyalty, a->GetLoyalty()) << c.Name << all;
            EXPECT_EQ(Commons->GetRegionInfos(1, B)->Loyalty, b->GetLoyalty()) << c.Name << all;
        }
    }
    // No record of region 2 and none made (no current faction, both passive):
    // the loyalty read from a file stays as written.
    USettings::rulSimpleLoyalty = true;
    World->LoyaltyRule = true;
    A->Passive = B->Passive = 1;
    for (TFaction* faction : {A, B})
        if (TRegion* record = faction->GetRegions().Fetch(2, false))
            faction->GetRegions().RemoveRegion(record);
    TRegionCmn* empty = Commons->Get(2);
    std::vector<std::string> block;
    ASSERT_TRUE(empty->Serialize(&block));
    block[4] = "Loyalty=150";
    ASSERT_TRUE(empty->UnSerialize(TLineView(block)));
    Commons->Update(2, 16);
    EXPECT_EQ(empty->Presence.Count(), 0);
    ASSERT_TRUE(empty->Serialize(&block));
    EXPECT_EQ(block[4], "Loyalty=150");
    USettings::rulSimpleLoyalty = savedSimple;
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionCmnsTest, LaneTrafficOfTrainAndShipLanes) {
    SetControl(A, 0, 50);
    SetControl(B, 1, 50);
    SetControl(A, 2, 50);
    ASSERT_TRUE(Build(B, 1, 3));
    ASSERT_TRUE(Build(A, 2, 3));
    B->GetRegions().Fetch(1, false)->HarborOperating = true; // Coast's harbour does not operate
    Commons->Get(0)->TransportLvl = 3;
    Commons->Get(1)->TransportLvl = 4;
    ASSERT_TRUE(Commons->BaseUpdates());
    ASSERT_TRUE(Commons->ZulLanesUpdates());
    // Ridge's harbour is its main structure: level 1 + 1.
    EXPECT_EQ(Commons->Get(0)->LaneTraffic, 1);
    EXPECT_EQ(Commons->Get(0)->LanePairTraffic, 3);
    EXPECT_EQ(Commons->Get(1)->LaneTraffic, 2);
    EXPECT_EQ(Commons->Get(0)->LanesFrom.ToFieldText(), "0|");
    EXPECT_EQ(Commons->Get(1)->LanesTo.ToFieldText(), "0|");
    EXPECT_EQ(Commons->Get(1)->LanesFrom.Count(), 0);
    EXPECT_EQ(Commons->Get(2)->LaneTraffic, 0);

    // Without structures both ends count 1.
    B->GetRegions().Fetch(1, false)->GetStructures().Clear();
    ASSERT_TRUE(Commons->BaseUpdates());
    ASSERT_TRUE(Commons->ZulLanesUpdates());
    EXPECT_EQ(Commons->Get(0)->LaneTraffic, 1);
    EXPECT_EQ(Commons->Get(1)->LaneTraffic, 1);
    EXPECT_EQ(Commons->Get(0)->LanePairTraffic, 2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionCmnsTest, SuspendedUpdatesAndBordersChangeNothing) {
    SetControl(A, 0, 50);
    ASSERT_TRUE(Commons->BaseUpdates());
    TRegionCmn* common = Commons->Get(0);
    common->Borders.Add(std::make_unique<TRegionInfos>(common));
    common->Borders.Get(0)->BorderKind = 3;
    EXPECT_TRUE(common->CalcBorders(false));
    ASSERT_EQ(common->Borders.Count(), 1);
    EXPECT_EQ(common->Borders.Get(0)->BorderKind, 3);

    Commons->UpdatesSuspended = true;
    SetControl(B, 0, 90);
    ASSERT_TRUE(Build(B, 0, 1));
    Commons->Update(0, 16);
    EXPECT_TRUE(Commons->BaseUpdates());
    EXPECT_EQ(common->Owner, A);
    EXPECT_EQ(common->Structures.Count(), 0);
    EXPECT_TRUE(common->CalcBorders(true));
    EXPECT_EQ(common->Borders.Count(), 1);
    Commons->UpdatesSuspended = false;
    Commons->Update(0, 16);
    EXPECT_EQ(common->Owner, B);
    EXPECT_EQ(common->Structures.Count(), 1);
    EXPECT_FALSE(common->CalcBorders(true)); // a rebuild; no adjacency entries here
    EXPECT_EQ(common->Borders.Count(), 0);
}

// The host's order intake suspends the updates while it frees the stacks the
// players dissolved, then recalculates paths that count the stacks of each
// region: a freed stack must be gone from its region's list by then.
TEST_F(RegionCmnsTest, StackFreedWhileSuspendedLeavesTheRegionList) {
    TGroup* kept = A->CreateGroup(0, -2, "Kept", 0, 0, false, 1);
    TGroup* freed = B->CreateGroup(0, -2, "Freed", 0, 0, false, 1);
    ASSERT_TRUE(kept && freed);
    ASSERT_TRUE(Commons->BaseUpdates());
    TRegionCmn* common = Commons->Get(0);
    ASSERT_EQ(common->Groups.Count(), 2);

    Commons->UpdatesSuspended = true;
    ASSERT_TRUE(B->KillGroup(freed, false));
    ASSERT_EQ(common->Groups.Count(), 1);
    EXPECT_EQ(common->Groups.Get(0), kept);
    // Reads every stack of the list (a freed one is a sanitizer report).
    EXPECT_EQ(Commons->GetEnemyGroupsNb(0, A->UID, 0, 0, false), 0);
    Commons->UpdatesSuspended = false;
    Commons->Update(0, 4);
    EXPECT_EQ(common->Groups.Count(), 1);
}

TEST_F(RegionCmnsTest, LookUpsByUIDStayInsideTheContainer) {
    EXPECT_EQ(Commons->Count(), 3);
    EXPECT_EQ(Commons->Get(-1), nullptr);
    EXPECT_EQ(Commons->Get(3), nullptr);
    EXPECT_EQ(Commons->Fetch(2)->Name, "Coast");
    USettings::FullDebug = true;
    struct TCase {
        std::string Line;
        int32_t UID;
    };
    for (const TCase& c : {TCase{"  UID=2", 2}, TCase{"UID=3", -1}, TCase{"UID=x", -1}, TCase{"VP=1", -1}}) {
        ClearLog();
        EXPECT_EQ(Commons->GetUIDFromSerializedRegion(std::vector<std::string>{"{GlobalRegionData}", c.Line}), c.UID) << c.Line;
        if (c.UID == -1)
            EXPECT_EQ(Log().size(), 1u) << c.Line;
        else
            EXPECT_TRUE(Log().empty());
    }
    ClearLog();
    EXPECT_EQ(Log(), std::vector<std::string>{});
    Commons->GetUIDFromSerializedRegion(std::vector<std::string>{"{GlobalRegionData}", "UID=7"});
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         3, {"TRegionCmns.GetUIDFromSerializedRegion", "Erroneous data for a Region common, UID:", "7"})}));
    ClearLog();
    Commons->Update(5, 16);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TRegionCmns.Update", "Region common infos not found for region UID:", "5"})}));
}

TEST_F(RegionCmnsTest, StocksReportNamesTheMainStructureAndItsOwner) {
    ASSERT_TRUE(Build(A, 1, 0));
    ASSERT_TRUE(Commons->BaseUpdates());
    Commons->Get(1)->SetSupplyStock(5);
    Commons->Get(1)->SetPowerStock(2);
    Commons->Get(2)->SetAmmoStock(1);
    std::vector<std::string> lines = {"old"};
    Commons->GetStocksReport(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Ridge (Works - AAA): 5 / 0 / 2", "2 Coast (): 0 / 1 / 0"}));
}
