// The stack's supply: sharing among its units, points moved between stacks,
// decay of general supply, usage, autonomy and the supply units' storage.
#include "forces/ForcesTest.h"
#include "turn/GameWorldTest.h"

#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

class GroupSupplyTest : public ForcesTest {
protected:
    enum ExtraModels { Rations = 7, Depot = 8, Cart = 9, Sealed = 10, Shelter = 11, Quartermaster = 12 };

    void SetUp() override {
        ForcesTest::SetUp();
        // Weather abilities (kind 24) of stack scope: step 10 up to 30, step
        // 50 up to 40, and full protection; a usage ability (kind 8): +100 %
        // usage, factor 50 %.
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Tarpaulins\r\nKind = 24\r\nFamily = 20\r\n"
                                      "Appliance = GROUP\r\nParam2 = 10\r\nParam3 = 30\r\n");
        Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Barrels\r\nKind = 24\r\nFamily = 21\r\n"
                                      "Appliance = GROUP\r\nParam2 = 50\r\nParam3 = 40\r\n");
        Dir.Write("Abilities/a5.abi", "UID = 5\r\nName = Cellars\r\nKind = 24\r\nFamily = 22\r\n"
                                      "Appliance = GROUP\r\nParam2 = 100\r\nParam3 = 100\r\n");
        Dir.Write("Abilities/a6.abi", "UID = 6\r\nName = Feasts\r\nKind = 8\r\nFamily = 23\r\n"
                                      "Appliance = GROUP\r\nParam0 = 100\r\nParam1 = 50\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(Rations, "Name = Rations\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nSupplyUsage = 5\r\n"
                       "SupplyStore = 20\r\nShareSupply = 0\r\n");
        Model(Depot, "Name = Depot\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nSupplyStore = 20\r\n"
                     "ShareSupply = 0\r\n");
        Model(Cart, "Name = Cart\r\nFamily = 72\r\nHits = 4\r\nSupplyStore = 40\r\n");
        Model(Sealed, "Name = Sealed Casks\r\nFamily = 72\r\nHits = 4\r\nSupplyStore = 40\r\n"
                      "Attributes = *SupplyDecayProtect* 100\r\n");
        Model(Shelter, "Name = Shelter\r\nFamily = 72\r\nHits = 4\r\nAbility0 = 5\r\n");
        Model(Quartermaster, "Name = Quartermaster\r\nFamily = 72\r\nHits = 4\r\nAbility0 = 3\r\n"
                             "Ability1 = 4\r\nAbility2 = 6\r\n");
        LoadModels();
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Stack.AutoName = "First Army";
        Other.UID = 901;
        Other.FactionUID = 5;
        Other.StartSubSpace = Other.EndSubSpace = 7;
        ClearLog();
    }

    // A unit of count elements of the model with the given general-supply
    // stocks, in the stack.
    TUnit* UnitOf(TGroup& group, int32_t model, const std::vector<int32_t>& supply) {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(Train, "Unit " + std::to_string(model)));
        EXPECT_TRUE(unit);
        unit->CreateSubUnits(model, int32_t(supply.size()), "", -1, -1);
        for (int32_t i = 0; i < unit->Count(); ++i) unit->GetSubUnit(i)->Supply = supply[size_t(i)];
        TUnit* u = unit.get();
        EXPECT_TRUE(u->Bind(&group));
        group.Add(std::move(unit));
        return u;
    }
    static std::vector<int32_t> Supplies(const TUnit& unit) {
        std::vector<int32_t> stocks;
        for (int32_t i = 0; i < unit.Count(); ++i) stocks.push_back(unit.GetSubUnit(i)->Supply);
        return stocks;
    }

    TGroup Other;
};

TEST_F(GroupSupplyTest, ThePoolFillsOnlyDeficitsItExceedsThenStorageInOrder) {
    struct Case {
        int32_t pool;
        std::vector<int32_t> depot, rations, wagons;
    };
    for (const Case& c : std::vector<Case>{
             {5, {5}, {0}, {0, 0}},      // equal to the deficit: the storage stage fills the depot first
             {6, {1}, {5}, {0, 0}},      // above it: the deficit first, the rest to the depot
             {100, {20}, {20}, {60, 0}}, // the rest beyond all storage: the last unit's first element
         }) {
        Stack.Clear();
        TUnit* depot = UnitOf(Stack, Depot, {0});
        TUnit* rations = UnitOf(Stack, Rations, {0});
        TUnit* wagons = UnitOf(Stack, Wagons, {c.pool, 0});
        Stack.ShareSupply();
        EXPECT_EQ(Supplies(*depot), c.depot) << c.pool;
        EXPECT_EQ(Supplies(*rations), c.rations) << c.pool;
        EXPECT_EQ(Supplies(*wagons), c.wagons) << c.pool;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSupplyTest, AOneUnitStackStillPoolsItsSharingElements) {
    TUnit* unit = UnitOf(Stack, LineInf, {30, 40});
    // Without ammunition to share, nothing spreads the supply again afterwards.
    unit->GetSubUnit(0)->Ammo = unit->GetSubUnit(1)->Ammo = 0;
    Stack.ShareSupply();
    // Storage refilled from the pool, the 10 beyond it on the first element
    // (the unit alone keeps them on its last).
    EXPECT_EQ(Supplies(*unit), (std::vector<int32_t>{40, 30}));
    unit->RebalanceSupplies();
    EXPECT_EQ(Supplies(*unit), (std::vector<int32_t>{30, 40}));
}

TEST_F(GroupSupplyTest, AUnitWithoutElementsStopsTheSharing) {
    TUnit* giver = UnitOf(Stack, LineInf, {30});
    TUnit* empty = UnitOf(Stack, LineInf, {});
    TUnit* taker = UnitOf(Stack, Rations, {0});
    Stack.ShareSupply();
    EXPECT_EQ(Supplies(*giver), (std::vector<int32_t>{30}));
    EXPECT_EQ(Supplies(*taker), (std::vector<int32_t>{0}));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.ShareSupply", "This unit", std::to_string(empty->UID),
                                                        empty->GetName(), "has no sub units",
                                                        "no supply sharing done for group", "First Army"})}));
}

TEST_F(GroupSupplyTest, TransferMovesSinglePointsUpToTheAskedNumber) {
    TUnit* wagons = UnitOf(Stack, Cart, {10, 10});
    TUnit* line = UnitOf(Stack, LineInf, {30});
    TUnit* receiver = UnitOf(Other, LineInf, {0});
    EXPECT_EQ(Stack.TransferSupplyPoints(Other, 0, true, 3), 3);
    EXPECT_EQ(Supplies(*wagons), (std::vector<int32_t>{7, 10}));
    EXPECT_EQ(Supplies(*receiver), (std::vector<int32_t>{3}));
    EXPECT_EQ(Stack.TransferSupplyPoints(Other, 0, true, 0), 0);
    // A full destination takes nothing: the point stays with its giver.
    receiver->GetSubUnit(0)->Supply = 30;
    EXPECT_EQ(Stack.TransferSupplyPoints(Other, 0, false, 5), 0);
    EXPECT_EQ(Supplies(*wagons), (std::vector<int32_t>{7, 10}));
    EXPECT_EQ(Supplies(*line), (std::vector<int32_t>{30}));
    // Giving goes one point per unit and pass, and stops at full storage.
    receiver->GetSubUnit(0)->Supply = 28;
    UnitOf(Other, Depot, {19});
    EXPECT_EQ(Other.GiveSupplyPoints(0, 100, false), 97);
    EXPECT_EQ(Other.GetTotalCurrentSupplies(0), 50);
    EXPECT_EQ(Other.TakeSupplyPoints(0, 60, false), 10);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSupplyTest, DecaySparesTheFirstElementAndProtectedOnes) {
    struct Case {
        int32_t model; // of the second unit
        int32_t lost;
        std::vector<int32_t> first, second;
    };
    UGlobProc::RandSeed(7);
    for (const Case& c : std::vector<Case>{
             {LineInf, 40, {10, 0, 0}, {0, 0}},  // no protection: every point but the first element's
             {Sealed, 20, {10, 0, 0}, {10, 10}}, // "*SupplyDecayProtect*" 100 loses none
             {Shelter, 0, {10, 10, 10}, {10}},   // the stack's decay protection of 100 keeps all
         }) {
        Stack.Clear();
        TUnit* first = UnitOf(Stack, LineInf, {10, 10, 10});
        TUnit* second = UnitOf(Stack, c.model, c.model == Shelter ? std::vector<int32_t>{10} : std::vector<int32_t>{10, 10});
        EXPECT_EQ(Stack.ApplySupplyDecay(100, 0), c.lost) << c.model;
        EXPECT_EQ(Supplies(*first), c.first) << c.model;
        EXPECT_EQ(Supplies(*second), c.second) << c.model;
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Stack.ApplySupplyDecay(100, 1), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TGroup.ApplySupplyDecay", "Only general supply is handled for now."})}));
}

TEST_F(GroupSupplyTest, UsageAutonomyAndDecayProtectionFromTheAbilities) {
    UnitOf(Stack, LineInf, {30});
    EXPECT_EQ(Stack.GetSupplyAutonomy(0), 99.0); // no usage
    UnitOf(Stack, Rations, {20});
    EXPECT_EQ(Stack.GetTotalSupUsage(0), 5);
    EXPECT_EQ(Stack.GetSupplyAutonomy(0), 50.0 / 5);
    EXPECT_EQ(Stack.GetMinSupplyAutonomy(), 10.0);
    EXPECT_EQ(Stack.GetDecayProtection(), 0);
    // +100 % usage counts twice in the autonomy; steps 10 (cap 30) then 50
    // (cap 40) give 40.
    UnitOf(Stack, Quartermaster, {0});
    EXPECT_EQ(Stack.GetSupplyUsagePercent(0), 200);
    EXPECT_EQ(Stack.GetSupplyUsageFactor(), 50);
    EXPECT_EQ(Stack.GetTotalSupUsage(0), 10);
    EXPECT_EQ(Stack.GetSupplyAutonomy(0), 50.0 / 20);
    EXPECT_EQ(Stack.GetDecayProtection(), 40);
    EXPECT_EQ(Stack.CountSupplyConsumers(), 1);
}

TEST_F(GroupSupplyTest, SupplyUnitsStorage) {
    UnitOf(Stack, Cart, {25, 0});
    UnitOf(Stack, Cart, {1});
    UnitOf(Stack, Rations, {20});
    EXPECT_EQ(Stack.GetSupplyUnitsStock(0), 26);
    EXPECT_EQ(Stack.GetSupplyUnitsStorage(0), 120);
    EXPECT_EQ(Stack.GetSupplyUnitsFreeStorage(0), 94);
    EXPECT_EQ(Stack.GetSupplyUnitsHalfStorage(0), 60);
    EXPECT_TRUE(Stack.HasSupplyUnitsFreeStorage());
    EXPECT_EQ(Stack.GetTotalStorage(0), 140);
    EXPECT_TRUE(Stack.HasFreeStorage(0));
    EXPECT_FALSE(Stack.HasFreeStorage(1)); // no ammunition storage at all
}

// The stack's weather values, over the whole world's weather.
class GroupWeatherTest : public GameWorldTest {};

TEST_F(GroupWeatherTest, ProtectionAndAttritionByHarshness) {
    // Stack-wide shelter: 15 in harsh weather, 40 in any harsher.
    TAbiDef shelter;
    shelter.UID = 90;
    shelter.Kind = 24;
    shelter.Appliance = 2;
    shelter.Family = 12;
    shelter.Params[0] = 15;
    shelter.Params[1] = 40;
    auto entry = std::make_unique<TAbiModel>();
    entry->AbilityUID = 90;
    entry->Def = &shelter;
    entry->Level = 1;
    UModels::Models->Item(Wagons)->Abilities.Add(std::move(entry));
    TGroup* group = StackOf(Game->Factions()->Get(0), 3, {LoneGeneral, Brigade, Train});
    struct Case {
        int32_t harshness, protection;
        double attrition; // five elements of move attrition 100; the general counts none
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0.0}, {1, 15, 5.0}, {3, 40, 10.0}, {4, 40, 10.0}}) {
        Terrains->Item(0)->Harshness.fill(c.harshness);
        EXPECT_EQ(group->GetWeatherProtection(), c.protection) << c.harshness;
        EXPECT_EQ(group->GetWeatherAttrition(), c.attrition) << c.harshness;
    }
    UModels::Models->Item(Wagons)->Abilities.Clear();
}

} // namespace
