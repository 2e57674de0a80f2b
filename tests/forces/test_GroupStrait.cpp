// Fire from the shore on a fleet passing a strait: which land stacks may
// fire, which guard the passage, the evasion roll, the fire and the
// counter-fire with their messages, and the static fire of the day no
// stack moves. The strait: the sea regions 5 and 6 with the land region 4
// on both.
#include "forces/MarchWorldTest.h"

#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "forces/UGroup.h"
#include "turn/UHost.h"

namespace {

constexpr int32_t Shore = 4, From = 5, To = 6;
// Models and unit types follow those of the stack tests.
constexpr int32_t Gunners = 7, Ships = 8, ShortGuns = 9;
constexpr int32_t Battery = 5, Squadron = 6, ShortBattery = 7;

class GroupStraitTest : public MarchWorldTest {
protected:
    void AddData() override {
        Model(Gunners, "Name = Gunners\r\nFamily = 62\r\nIsSupport = 0\r\nHits = 8\r\nRange = 5\r\n"
                       "OffFire = 6\r\nDefFire = 6\r\nROF = 2\r\n");
        Model(ShortGuns, "Name = Field Guns\r\nFamily = 62\r\nIsSupport = 0\r\nHits = 8\r\nRange = 4\r\n");
        Model(Ships, "Name = Frigates\r\nFamily = 92\r\nIsSupport = 0\r\nHits = 20\r\nMove Type = 7\r\n"
                     "Range = 5\r\nOffFire = 6\r\nDefFire = 6\r\nROF = 2\r\nEvasion = 1\r\n");
        Unit(Battery, "Name = Coast Battery\r\nModelType0 = 7|2\r\n");
        Unit(Squadron, "Name = Frigate Squadron\r\nModelType0 = 8|2\r\n");
        Unit(ShortBattery, "Name = Field Battery\r\nModelType0 = 9|2\r\n");
        Dir.Write("Terrains/t2.ter", "UID = 2\r\nName = Deep\r\nKind = 2\r\n");
        Dir.Write("Terrains/t3.ter", "UID = 3\r\nName = Shallows\r\nKind = 2\r\n");
    }
    void SetUp() override {
        MarchWorldTest::SetUp();
        // No evasion bonus for a small fleet: the models' evasion is the fleet's.
        USettings::ldrCommandMaximaRank1 = 0;
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        for (int32_t terrain : {0, 1, 3})
            for (auto* table : {&Terrains->Item(terrain)->ATKFire, &Terrains->Item(terrain)->DEFFire})
                for (auto& row : *table) row.fill(100);
        Regions->Get(From)->SetTerrainType(1);
        for (auto [a, b] : {std::pair{Shore, From}, std::pair{Shore, To}, std::pair{From, To}}) {
            Regions->Get(a)->Links.AddLink(b);
            Regions->Get(b)->Links.AddLink(a);
        }
        ClearLog();
    }
    void TearDown() override {
        USettings::ldrCommandMaximaRank1 = SavedRank1;
        USettings::rulAllowStaticFire = SavedStaticFire;
        MarchWorldTest::TearDown();
    }
    // Six's battery on the shore, entrenched, with the naval-bombardment order.
    TGroup* Guard() {
        TGroup* group = StackOf(Six, Shore, {Battery});
        group->SetEntrenchLevel(2);
        group->SpecOrders.AddValue(12);
        group->Update(4);
        return group;
    }
    // Five's fleet come from region 5 into region 6.
    TGroup* Fleet() {
        TGroup* group = StackOf(Five, To, {Squadron});
        group->PrevSubSpace = From;
        group->Update(4);
        return group;
    }

private:
    int32_t SavedRank1 = USettings::ldrCommandMaximaRank1;
    bool SavedStaticFire = USettings::rulAllowStaticFire;
};

TEST_F(GroupStraitTest, WhoMayFireOnShips) {
    struct Case {
        const char* Name;
        int32_t Type, Entrench;
        bool Can;
    } const cases[] = {
        {"range 5, entrenched 2", Battery, 2, true},
        {"entrenched 1", Battery, 1, false},
        {"range 4", ShortBattery, 3, false},
        {"a fleet", Squadron, 2, false},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Six, Shore, {c.Type});
        group->SetEntrenchLevel(c.Entrench);
        EXPECT_EQ(group->CanBombard(), c.Can) << c.Name;
        group->InvalidateSpecOrders();
        if (c.Type != Squadron) {
            EXPECT_EQ(group->CanUseSpecOrder(12), c.Can) << c.Name;
        }
    }
    // The bombard order stays open to a fixed battery.
    TGroup* battery = StackOf(Six, Shore, {Battery});
    battery->SetEntrenchLevel(2);
    battery->GetUnit(0)->Fixed = 2;
    battery->InvalidateSpecOrders();
    EXPECT_TRUE(battery->CanUseSpecOrder(12));
    battery->GetUnit(0)->Fixed = 0;
    // Without the order (or a fort) a battery does not guard the passage;
    // nor does one of the fleet's own side.
    TGroup* fleet = Fleet();
    TGroup* idle = StackOf(Six, Shore, {Battery});
    idle->SetEntrenchLevel(2);
    EXPECT_FALSE(fleet->IsStraitBlocked(From, To));
    TGroup* friendly = StackOf(Five, Shore, {Battery});
    friendly->SetEntrenchLevel(2);
    friendly->SpecOrders.AddValue(12);
    EXPECT_FALSE(fleet->IsStraitBlocked(From, To));
    TGroup* guard = Guard();
    std::vector<TGroup*> blockers;
    EXPECT_TRUE(fleet->GetStraitBlockers(From, To, blockers));
    EXPECT_EQ(blockers, std::vector<TGroup*>{guard});
    // Only where a passage is marked, under rulStraitBlockOn.
    USettings::rulStraitBlockOn = true;
    EXPECT_FALSE(fleet->IsStraitBlocked(From, To));
    Regions->Get(To)->StraitBlock = 1;
    EXPECT_TRUE(fleet->IsStraitBlocked(From, To));
    // A stationary fleet draws fire only in offensive posture on shallow water.
    EXPECT_FALSE(fleet->IsStraitBlocked(-1, To));
}

TEST_F(GroupStraitTest, FireAndCounterFireWithBothLossTotals) {
    TGroup* guard = Guard();
    TGroup* fleet = Fleet();
    ASSERT_EQ(fleet->GetEvasion(), 1);
    FixRolls(100); // evasion 1 never slips past: the roll must be above 100
    const int32_t guardHits = TotalHits(*guard), fleetHits = TotalHits(*fleet);
    EXPECT_FALSE(fleet->CheckStraitFire(false));
    const int32_t fleetLost = fleetHits - TotalHits(*fleet), guardLost = guardHits - TotalHits(*guard);
    EXPECT_GT(fleetLost, 0);
    EXPECT_GT(guardLost, 0);
    const std::string losses = std::to_string(guardLost) + "|" + std::to_string(fleetLost) + "|6";
    EXPECT_EQ(Messages(Six), std::vector<std::string>{"81|" + guard->GetName() + "|" + fleet->GetName() + "|" + losses});
    EXPECT_EQ(Messages(Five), std::vector<std::string>{"82|" + guard->GetName() + "|" + fleet->GetName() + "|" + losses});
    // Without a previous region nothing fires unless forced.
    Five->GetGameEvents().Clear();
    fleet->PrevSubSpace = -1;
    EXPECT_FALSE(fleet->CheckStraitFire(false));
    EXPECT_TRUE(Messages(Five).empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupStraitTest, AnEvasiveFleetRunsTheDefencesOnAHighRoll) {
    UModels::Models->Item(Ships)->Evasion = 2;
    TGroup* guard = Guard();
    struct Case {
        int32_t Roll;
        bool Slips;
    };
    for (const Case c : {Case{51, true}, Case{50, false}}) {
        TGroup* fleet = Fleet();
        ASSERT_EQ(fleet->GetEvasion(), 2);
        Five->GetGameEvents().Clear();
        Six->GetGameEvents().Clear();
        FixRolls(c.Roll);
        const int32_t hits = TotalHits(*fleet);
        fleet->CheckStraitFire(false);
        EXPECT_EQ(TotalHits(*fleet) == hits, c.Slips) << c.Roll;
        if (c.Slips) {
            const std::string running = "119|" + fleet->GetName() + "|R4|0|0|4";
            EXPECT_EQ(Messages(Five), std::vector<std::string>{running});
            EXPECT_EQ(Messages(Six), std::vector<std::string>{running});
        }
    }
    (void)guard;
}

TEST_F(GroupStraitTest, AFleetDrawsFireOnArrivalAndStandingInTheShallowsOnTheStaticFireDay) {
    TGroup* guard = Guard();
    FixRolls(100);
    TGroup* arriving = Fleet();
    EXPECT_FALSE(arriving->TriggerGameRulesOnArrival());
    ASSERT_EQ(Messages(Five).size(), 1u);
    EXPECT_EQ(Messages(Five)[0].substr(0, 3), "82|");
    Five->GetGameEvents().Clear();
    Five->KillGroup(arriving, false);

    // Day 5 of 10 is the static-fire day: a fleet standing in the shallows in
    // offensive posture is fired on, one in deep water is not.
    USettings::rulAllowStaticFire = true;
    UGlobProc::DaysPerTurn = 10;
    struct Case {
        int32_t Terrain;
        bool Fired;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        Regions->Get(To)->SetTerrainType(c.Terrain);
        TGroup* standing = StackOf(Five, To, {Squadron});
        standing->SetPosture(0);
        Game->Host()->Day = 5;
        ASSERT_TRUE(Game->Host()->MoveGroups());
        EXPECT_EQ(Messages(Five).size(), c.Fired ? 1u : 0u) << c.Terrain;
        Five->GetGameEvents().Clear();
        Five->KillGroup(standing, false);
    }
    (void)guard;
}

} // namespace
