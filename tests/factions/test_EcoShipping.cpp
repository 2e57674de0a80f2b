// Commerce ships: the attribute totals of stacks, of a faction's region
// records and of the whole faction, and who ships in a trade area. Over the
// eight-region map of the stack tests, one trade area (area 1) carries its
// sea trade through the sea region 6 and the coastal region 5. Ship models:
// merchantmen worth 3 each, packet boats worth 1 each (the attribute named
// without a value), frigates without the attribute, and an overland caravan
// worth 5.
#include "world/StackWorldTest.h"

#include "factions/UEcoModule.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum ShipModels { Merchantman = 7, PacketBoat = 8, Frigate = 9, Caravan = 10, Hulk = 11 };
enum ShipTypes { MerchantFlotilla = 5, PacketService = 6, FrigateSquadron = 7, CaravanTrain = 8, Hulks = 9 };

constexpr int32_t Sea = 6, Coast = 5, OpenWater = 4;

class ShippingTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        Model(Merchantman,
              "Name = Merchantmen\r\nFamily = 96\r\nHits = 4\r\nAttributes = *Coastal*|*CommerceShip* 3\r\n");
        Model(PacketBoat,
              "Name = Packet Boats\r\nFamily = 96\r\nHits = 2\r\nAttributes = *commerceship*\r\n");
        Model(Frigate,
              "Name = Frigates\r\nFamily = 93\r\nHits = 8\r\nAttributes = *Escort* 2|*NoCommerceShip* 4\r\n");
        Model(Caravan, "Name = Caravan\r\nFamily = 72\r\nHits = 3\r\nAttributes = *CommerceShip* 5\r\n");
        Model(Hulk, "Name = Prize Hulks\r\nFamily = 96\r\nHits = 2\r\nAttributes = *CommerceShip* many\r\n");
        LoadModels();
        Unit(MerchantFlotilla, "Name = Merchant Flotilla\r\nModelType0 = 7|2\r\n");
        Unit(PacketService, "Name = Packet Service\r\nModelType0 = 8|3\r\n");
        Unit(FrigateSquadron, "Name = Frigate Squadron\r\nModelType0 = 9|2\r\n");
        Unit(CaravanTrain, "Name = Caravan Train\r\nModelType0 = 10|1\r\n");
        Unit(Hulks, "Name = Hulks\r\nModelType0 = 11|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
        Idle = World.Factions()->Get(2);

        Dir.Write("TradeAreas.ini", "1|6|5\r\n");
        UGlobVar::EconomyDataFolder = Dir.Path();
        Module = std::make_unique<TEcoModule>(&World);
        ASSERT_EQ(Module->Count(), 1);
        Trade = Module->Get(0);
        ClearLog();
    }
    void TearDown() override {
        Module.reset();
        UGlobVar::EconomyDataFolder = SavedEconomyFolder;
        USettings::rulCommerceMode = SavedCommerceMode;
        StackWorldTest::TearDown();
    }
    // The region commons see the stacks placed since the last rebuild.
    void Rebuild() { ASSERT_TRUE(World.RegionCmns()->BaseUpdates()); }
    std::vector<TFaction*> ShippingFactions() const {
        std::vector<TFaction*> list;
        Trade->GetShippingFactions(list, true);
        return list;
    }

    TFaction* Idle = nullptr;
    std::unique_ptr<TEcoModule> Module;
    TTradeAreaInfo* Trade = nullptr;

private:
    std::string SavedEconomyFolder = UGlobVar::EconomyDataFolder;
    int32_t SavedCommerceMode = USettings::rulCommerceMode;
};

} // namespace

TEST_F(ShippingTest, AStackSumsTheAttributeValueOfItsElements) {
    const std::pair<std::vector<int32_t>, int32_t> cases[] = {
        {{MerchantFlotilla}, 6},                                 // 2 x 3, the attribute in a later entry
        {{PacketService}, 3},                                    // 3 x 1, named alone, case ignored
        {{MerchantFlotilla, PacketService, FrigateSquadron}, 9}, // frigates add nothing
        {{FrigateSquadron}, 0},                                  // "*NoCommerceShip*" is another name
        {{Hulks}, 0},                                            // a value that is no number
        {{}, 0},                                                 // no units at all
    };
    for (const auto& [types, total] : cases) {
        TGroup* group = StackOf(Human, Sea, {});
        for (int32_t type : types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        EXPECT_EQ(group->GetAbilityTotal("*CommerceShip*"), total) << types.size();
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(ShippingTest, ARegionRecordCountsTheNavalStacksOnly) {
    StackOf(Human, Sea, {MerchantFlotilla});
    StackOf(Human, Sea, {PacketService});
    StackOf(Human, Coast, {CaravanTrain}); // a land stack
    StackOf(Human, OpenWater, {MerchantFlotilla});
    TListRegions& records = Human->GetRegions();
    // Region, commerce mode, commerce-zone test, ships.
    const std::tuple<int32_t, int32_t, bool, int32_t> cases[] = {
        {Sea, 2, true, 9},       {Sea, 2, false, 9},       {Sea, 0, true, 0},   {Sea, 0, false, 9},
        {OpenWater, 2, true, 0}, {OpenWater, 2, false, 6}, {Coast, 2, true, 0},
    };
    for (const auto& [region, mode, zoneOnly, ships] : cases) {
        USettings::rulCommerceMode = mode;
        EXPECT_EQ(records.Fetch(region, false)->GetCommerceShips(zoneOnly), ships)
            << region << " mode " << mode << " zone " << zoneOnly;
    }
}

TEST_F(ShippingTest, TheFactionsShippingInATradeArea) {
    StackOf(Human, Sea, {MerchantFlotilla, FrigateSquadron});
    StackOf(Human, Coast, {PacketService});        // a fleet in port
    StackOf(Human, OpenWater, {MerchantFlotilla}); // outside the trade area
    StackOf(Computer, Coast, {PacketService});
    StackOf(Computer, Sea, {PacketService});
    StackOf(Idle, Sea, {FrigateSquadron});
    Rebuild();
    USettings::rulCommerceMode = 0; // the MTB regions count whatever the commerce mode

    EXPECT_EQ(ShippingFactions(), (std::vector<TFaction*>{Human, Computer}));
    EXPECT_EQ(Trade->GetCommerceShips(*Human), 9);
    EXPECT_EQ(Trade->GetCommerceShips(*Computer), 6);
    EXPECT_EQ(Trade->GetCommerceShips(*Idle), 0);

    // Without clearing, a faction already listed is not added again.
    std::vector<TFaction*> list{Computer};
    Trade->GetShippingFactions(list, false);
    EXPECT_EQ(list, (std::vector<TFaction*>{Computer, Human}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(ShippingTest, AnyStackWithTheAttributeMakesAShippingFaction) {
    // The region's list asks every stack; the ship counts only naval ones.
    StackOf(Computer, Coast, {CaravanTrain});
    StackOf(Idle, Coast, {FrigateSquadron});
    Rebuild();
    std::vector<TFaction*> list;
    World.RegionCmns()->GetCommerceShipFactions(Coast, list, true);
    EXPECT_EQ(list, (std::vector<TFaction*>{Computer}));
    EXPECT_EQ(Trade->GetCommerceShips(*Computer), 0);
    World.RegionCmns()->GetCommerceShipFactions(999, list, true); // no such region: nothing
    EXPECT_TRUE(list.empty());
}

TEST_F(ShippingTest, TheCommerceCapacityOfAFaction) {
    EXPECT_EQ(Human->GetCommerceCapacity(), 0); // no stacks
    StackOf(Human, Sea, {MerchantFlotilla, FrigateSquadron});
    StackOf(Human, OpenWater, {MerchantFlotilla, PacketService}); // wherever the fleet lies
    StackOf(Human, Coast, {CaravanTrain});                        // not a naval stack
    StackOf(Human, Coast, {FrigateSquadron});                     // no ships of commerce
    EXPECT_EQ(Human->GetCommerceCapacity(), 15);
    EXPECT_EQ(Computer->GetCommerceCapacity(), 0);
}
