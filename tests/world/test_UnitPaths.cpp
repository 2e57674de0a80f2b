// Unit step costs, the move-cost cache, refused entries and routes through
// the faction's path finder, over the eight-region map of the stack tests
// linked as a chain 0-1-2-3-4-5-6-7 (region 6 is sea).
#include "world/StackWorldTest.h"

#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "turn/UHost.h"
#include "world/UPathFinder.h"

#include <gtest/gtest.h>

namespace {

class UnitPathTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        LinkAsChain();
        SavedCohesion = USettings::rulCohesion;
        USettings::rulCohesion = false;
        SavedCmdPenalty = USettings::ldrMaxStackCmdPenalty;
        USettings::ldrMaxStackCmdPenalty = 0; // the leaderless stack's command penalty is not measured here
        Brigade = InStack(FilledUnit(ForcesTest::Brigade, "First"));
        Human->AddGroup(std::make_unique<TGroup>()); // a faction without stacks builds no links
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        USettings::ldrMaxStackCmdPenalty = SavedCmdPenalty;
        StackWorldTest::TearDown();
    }
    bool SavedCohesion = false;
    int32_t SavedCmdPenalty = 0;
    TUnit* Brigade = nullptr;
};

TEST_F(UnitPathTest, StepCostsAreKeptOnlyWhileTheHostResolvesATurn) {
    EXPECT_EQ(TUnit::MoveCostKey(5, 7), "262149");
    EXPECT_EQ(Brigade->GetMoveCost(0, 1, true), 4);
    EXPECT_TRUE(Brigade->MoveCostCache.empty());
    World.Host()->Processing = true;
    EXPECT_EQ(Brigade->GetMoveCost(5, 6, true), 3000);
    EXPECT_EQ(Brigade->GetMoveCost(0, 1, true), 4);
    EXPECT_EQ(Brigade->MoveCostCache, (std::unordered_map<int32_t, int32_t>{{229381, 3000}, {65536, 4}}));
    // The kept answer holds even when the ground changes during the turn.
    Terrains->Item(0)->DayCost[0][2] = 8;
    EXPECT_EQ(Brigade->GetMoveCost(0, 1, true), 4);
    Brigade->ClearMoveCostCache();
    EXPECT_EQ(Brigade->GetMoveCost(0, 1, true), 8);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitPathTest, ARefusedStepSetsTheStacksMoveBlockReason) {
    World.RegionCmns()->Get(2)->BlockState = 2;
    EXPECT_EQ(Brigade->GetMoveCost(1, 2, true), 3000);
    EXPECT_EQ(Stack.ImpossibleMoveReason, 0);
    EXPECT_EQ(Brigade->GetMoveCost(5, 6, true), 3000); // a land unit at sea
    EXPECT_EQ(Stack.ImpossibleMoveReason, 4);
    // Entering without a step: the same refusals.
    Stack.ImpossibleMoveReason = -1;
    EXPECT_TRUE(Brigade->CanEnterRegion(3, false));
    EXPECT_EQ(Stack.ImpossibleMoveReason, -1);
    EXPECT_FALSE(Brigade->CanEnterRegion(2, false));
    EXPECT_EQ(Stack.ImpossibleMoveReason, 0);
    EXPECT_FALSE(Brigade->CanEnterRegion(6, true));
    EXPECT_EQ(Stack.ImpossibleMoveReason, 4);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitPathTest, RoutesGoThroughTheFactionsLinksAndStopAtClosedRegions) {
    TIntList route;
    EXPECT_TRUE(Brigade->PathExists(0, 3, false, &route));
    std::vector<int32_t> regions;
    for (int32_t i = 0; i < route.Count(); ++i) regions.push_back(route.GetValue(i));
    EXPECT_EQ(regions, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(Human->LinkingExsts(2, 3));
    EXPECT_FALSE(Human->LinkingExsts(2, 5));
    // Every pair, against the UIDs of the first region's neighbours.
    const TPathFinder* finder = Human->GetPathFinder();
    for (int32_t a = 0; a < 8; ++a) {
        for (int32_t b = -2; b < 10; ++b) {
            if (b == -1) continue; // logged
            bool linked = false;
            for (const TPathNode* neighbour : finder->GetNodeByUID(a)->Neighbours)
                linked = linked || (neighbour && neighbour->UID == b);
            EXPECT_EQ(Human->LinkingExsts(a, b), linked) << a << " " << b;
        }
    }
    EXPECT_TRUE(Brigade->PathExists(4, 4, false, nullptr));
    World.RegionCmns()->Get(2)->BlockState = 2;
    EXPECT_FALSE(Brigade->PathExists(0, 3, false, &route));
    // Beyond the sea: unreachable for a land unit.
    World.RegionCmns()->Get(2)->BlockState = 0;
    EXPECT_FALSE(Brigade->PathExists(5, 7, false, nullptr));
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitPathTest, AProbeKeepsToTheRegionsOfItsFactionsPassableTable) {
    ASSERT_EQ(Stack.GetFaction(), Human);
    Brigade->GetSubUnit(0)->ProbeMark = true;
    std::vector<bool> table(8, true);
    table[2] = false;
    Human->RedeployRegions = table;
    TIntList route;
    EXPECT_FALSE(Brigade->PathExists(0, 3, false, &route));
    EXPECT_TRUE(Brigade->PathExists(0, 1, false, &route));
    Human->RedeployRegions[2] = true;
    EXPECT_TRUE(Brigade->PathExists(0, 3, false, &route));
    // The supply network's stack reads the network's flags instead.
    Human->SupplyNetworkGroup = &Stack;
    Human->SupplyNetworkRegions = table;
    EXPECT_FALSE(Brigade->PathExists(0, 3, false, &route));
    Human->SupplyNetworkGroup = nullptr;
    Human->SupplyNetworkRegions.clear();
    // An element without the mark ignores the table.
    Brigade->GetSubUnit(0)->ProbeMark = false;
    Human->RedeployRegions[2] = false;
    EXPECT_TRUE(Brigade->PathExists(0, 3, false, &route));
    EXPECT_TRUE(Log().empty());
    // A table without entries is built first: without records the faction
    // may enter nothing; FullDebug tells of it.
    USettings::FullDebug = true;
    Brigade->GetSubUnit(0)->ProbeMark = true;
    Human->RedeployRegions.clear();
    EXPECT_FALSE(Brigade->PathExists(0, 1, false, &route));
    EXPECT_EQ(Human->RedeployRegions, std::vector<bool>(8, false));
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(2, {"TUnit.GetNodeCost", "Erroneous logic in Supply pathfinding."})});
}

TEST_F(UnitPathTest, BadRegionsAndAnOutOfStepFinderAreLoggedAndRefused) {
    USettings::FullDebug = true;
    const std::string uid = std::to_string(Brigade->UID), name = Brigade->GetName();
    EXPECT_FALSE(Brigade->PathExists(0, 99, false, nullptr));
    EXPECT_FALSE(Brigade->PathExists(-1, 3, false, nullptr));
    EXPECT_FALSE(Human->LinkingExsts(-1, 2));
    Human->GetPathFinder()->Delete(7);
    Human->ClearPFLinks();
    EXPECT_TRUE(Human->LinkingExsts(2, 3)); // the links stay as they were
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TUnit.PathExists", "Unit (UID, Name):", uid, name,
                                  "Target region not found, check is really a region", "99"}),
                         Line(3, {"TUnit.PathExists", "Unit (UID, Name):", uid, name,
                                  "Origin region not found, check is really a region", "-1"}),
                         Line(3, {"TRegionDefs.LinkingExsts", "Undefined regions: start", "-1", "end:", "2"}),
                         Line(3, {"TFaction.ClearPFLinks",
                                  "Pathfinder and RegionDefs dont have the same number of nodes/terrains, PF:",
                                  "7", "RD:", "8"})}));
}

TEST_F(UnitPathTest, AUnitWithoutStackIsLoggedAsCritical) {
    USettings::FullDebug = true;
    std::unique_ptr<TUnit> loose = FilledUnit(ForcesTest::Brigade, "Loose");
    EXPECT_EQ(loose->GetMoveCost(0, 1, true), 3000);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TUnit.GetMoveCost(2)", "Unit (UID, Name):",
                                                        std::to_string(loose->UID), loose->GetName(),
                                                        "has no parent group"})}));
}

} // namespace

namespace {

TEST_F(UnitPathTest, ALandUnitCarriedByAFleetCostsOneDayToAnyRegion) {
    UModels::Models->Get(Brigadier)->ModelKind = 2; // the corps' first model makes its stack a fleet
    TGroup fleet;
    fleet.UID = 901;
    fleet.FactionUID = 5;
    fleet.StartSubSpace = fleet.EndSubSpace = 5;
    std::unique_ptr<TUnit> corps = FilledUnit(Corps, "Corps");
    TUnit* carried = corps.get();
    ASSERT_TRUE(carried->Bind(&fleet));
    fleet.Add(std::move(corps));
    fleet.CalcKind();
    ASSERT_EQ(fleet.GetKind(), 2);
    for (const int32_t to : {4, 6, 7}) EXPECT_EQ(carried->GetMoveCost(5, to, true), 1) << to;
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitPathTest, ACrossingAddsItsCostAndAnImpassableOneBlocksTheStep) {
    auto ford = std::make_unique<TTerrainDef>();
    ford->UID = 2;
    ford->Name = "Ford";
    ford->IsCrossing = true;
    for (auto& row : ford->DayCost) row.fill(2);
    TTerrainDef* crossing = ford.get();
    Terrains->Add(std::move(ford));
    Regions->Get(3)->Links.FindLink(4)->LinkTerrain = 2;
    EXPECT_EQ(Brigade->GetMoveCost(3, 4, false), 4);
    EXPECT_EQ(Brigade->GetMoveCost(3, 4, true), 6);
    for (auto& row : crossing->DayCost) row.fill(3000);
    Brigade->ClearMoveCostCache();
    EXPECT_EQ(Brigade->GetMoveCost(3, 4, true), 3000);
    EXPECT_EQ(Stack.ImpossibleMoveReason, 4);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitPathTest, RailJoinsHeldAndControlledRailRegionsInThePreciseForm) {
    const bool directional = USettings::rulDirectionalLinkON;
    USettings::rulDirectionalLinkON = false;
    for (const int32_t r : {2, 3}) World.RegionCmns()->Get(r)->TransportLvl = 3;
    EXPECT_TRUE(Human->AreRailConnected(2, 3, false));
    EXPECT_FALSE(Human->AreRailConnected(2, 3, true)); // no records of these regions
    World.RegionCmns()->Get(4)->TransportLvl = 131;
    EXPECT_TRUE(Human->AreRailConnected(3, 4, false));
    EXPECT_FALSE(Human->AreRailConnected(3, 5, false));
    USettings::rulDirectionalLinkON = true;
    EXPECT_FALSE(Human->AreRailConnected(2, 3, false)); // no trans link from 2 to 3
    USettings::rulDirectionalLinkON = false;
    // Rail regions held by both factions and owned by the human one with 10
    // of their control: the computer faction's 15 count as it is allied to
    // the owner (its answers are kept from its first question on).
    const bool simple = USettings::rulSimpleLoyalty;
    const int32_t mode = USettings::rulDiplomacyMode;
    USettings::rulSimpleLoyalty = false;
    USettings::rulDiplomacyMode = 1;
    for (const TFaction* faction : {Human, Computer})
        World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
    for (const int32_t r : {2, 3}) {
        Human->GetRegions().Fetch(r, true)->SetControl(10);
        Computer->GetRegions().Fetch(r, true)->SetControl(15);
    }
    World.RegionCmns()->BaseUpdates();
    for (const int32_t r : {2, 3}) World.RegionCmns()->Get(r)->Owner = Human;
    Human->AlterRelationship(Computer, 25, false);
    Computer->AlterRelationship(Human, 25, false);
    EXPECT_TRUE(Computer->AreRailConnected(2, 3, true));
    USettings::rulSimpleLoyalty = simple;
    USettings::rulDiplomacyMode = mode;
    USettings::rulDirectionalLinkON = directional;
}

TEST_F(UnitPathTest, OnlyComputerFactionsInLargeGamesAreDormantAndThenByTurn) {
    // Twelve factions at least, at peace (mode 1, no negative relationship);
    // the human faction never sleeps.
    for (int32_t uid = 7; uid < 17; ++uid) World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), uid));
    const bool simple = USettings::rulSimpleLoyalty;
    const int32_t mode = USettings::rulDiplomacyMode;
    USettings::rulSimpleLoyalty = false;
    USettings::rulDiplomacyMode = 1;
    for (int32_t i = 0; i < World.Factions()->Count(); ++i)
        World.RelationMatrix.AddColumn(World.Factions()->Get(i)->UID, TFaction::RelUnset);
    EXPECT_FALSE(Human->IsDormant());
    // Kind 0 wakes when (UID 6 + turn + 18030) mod 4 is 0: on turns 0 and 4.
    Computer->AILevel = 2;
    Computer->SetKind(0);
    for (int32_t turn = 0; turn < 8; ++turn) {
        World.CurrentTurn = turn;
        EXPECT_EQ(Computer->IsDormant(), turn % 4 != 0) << turn;
    }
    // A minor faction (kind 1) wakes when (6 + turn + 18132) mod 12 is 0, on
    // turn 126 here, unless the game is young: (turn - first turn) x 4 plus
    // twice its stacks below 99.
    Computer->SetKind(1);
    World.CurrentTurn = 126;
    World.FirstTurn = 0;
    EXPECT_FALSE(Computer->IsDormant());
    World.FirstTurn = 106; // 80 + 0 stacks
    EXPECT_TRUE(Computer->IsDormant());
    World.CurrentTurn = 127;
    World.FirstTurn = 0;
    EXPECT_TRUE(Computer->IsDormant());
    EXPECT_TRUE(Computer->IsDormant()); // 80 + no stacks < 99
    // A faction at war never sleeps.
    Computer->AlterRelationship(Human, -10, false);
    EXPECT_FALSE(Computer->IsDormant());
    USettings::rulSimpleLoyalty = simple;
    USettings::rulDiplomacyMode = mode;
}

} // namespace
