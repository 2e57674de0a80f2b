// The bundled module's river: Salt River is water that coastal craft
// navigate up from Saltmouth Roads, while deep-sea ships of the line and
// land troops stay out, by the same entry and step-cost rules as any move.
#include "database/BundledMapTest.h"

#include "core/UGlobVar.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";
// Regions and unit types of the module, by UID.
constexpr int32_t Saltmouth = 7, Marrowfen = 14, GullBay = 31, SaltmouthRoads = 32, TheNarrows = 33,
                  SaltRiver = 40;
constexpr int32_t InfantryBrigade = 5, BattleSquadron = 15, TransportFlotilla = 17;

class BundledRiverTest : public BundledMapFixture {
protected:
    void SetUp() override {
        BundledMapFixture::SetUp();
        Abilities = std::make_unique<TAbiDefs>(Module + "/GameData/Abilities");
        UAbiDef::AbiDefs = Abilities.get();
        Mercs = std::make_unique<TMerchandises>(Module + "/GameData/Merchandises");
        Models = std::make_unique<TModels>(Module + "/GameData/Models");
        UModels::Models = Models.get();
        Units = std::make_unique<TListUnitDefs>(Module + "/GameData/Units");
        UUnitDef::ListUnitDefs = Units.get();
        UGameSim::GameSim = &World;
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 5));
        World.NewRegionCmns();
        Nation = World.Factions()->Get(0);
    }
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        UUnitDef::ListUnitDefs = nullptr;
        UModels::Models = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UMerchandise::AssetMercIndex.fill(-1);
        BundledMapFixture::TearDown();
    }
    // The single unit of a new stack of the nation in the region.
    TUnit* UnitIn(int32_t region, int32_t type) {
        TGroup* group = Nation->CreateGroupWithUnit(region, type, true, false);
        EXPECT_NE(group, nullptr) << type;
        return group && group->Count() == 1 ? group->Get(0) : nullptr;
    }

    std::unique_ptr<TAbiDefs> Abilities;
    std::unique_ptr<TMerchandises> Mercs;
    std::unique_ptr<TModels> Models;
    std::unique_ptr<TListUnitDefs> Units;
    TGameSim World;
    TFaction* Nation = nullptr;
};

} // namespace

TEST_F(BundledRiverTest, SaltRiverIsNavigableWaterBetweenSaltmouthAndMarrowfenOpenToTheSea) {
    for (const auto& line : Log()) {
        EXPECT_EQ(line.find("[Error    ]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[Critical ]"), std::string::npos) << line;
    }
    ASSERT_TRUE(Map->IsRegion(SaltRiver));
    const TRegionDef& river = *Map->Get(SaltRiver);
    EXPECT_EQ(river.Name, "Salt River");
    EXPECT_EQ(river.GrandArea, Map->Get(Saltmouth)->GrandArea);
    EXPECT_EQ(river.MidArea, Map->Get(Saltmouth)->MidArea);
    EXPECT_TRUE(Map->IsRiverRegion(SaltRiver));
    EXPECT_FALSE(Map->IsLandRegion(SaltRiver));
    EXPECT_TRUE(Map->IsNavigable(SaltRiver, 0));
    EXPECT_TRUE(Map->IsNavigable(SaltRiver, 1));
    EXPECT_FALSE(Map->IsNavigable(SaltRiver, 2)); // frozen in snow
    // The river is the only river region of the map, and the only
    // navigable one.
    for (int32_t r = 0; r < Map->Count(); ++r)
        EXPECT_EQ(Map->IsRiverRegion(r) && Map->IsNavigable(r, 0), r == SaltRiver) << Map->Get(r)->Name;
    std::string links;
    for (int32_t l = 0; l < river.Links.Count(); ++l)
        links += std::to_string(river.Links.Get(l)->RegionID) + "|";
    EXPECT_EQ(links, "7|14|32|33|");
    for (int32_t neighbour : {Saltmouth, Marrowfen, SaltmouthRoads, TheNarrows})
        EXPECT_NE(Map->Get(neighbour)->Links.FindLink(SaltRiver), nullptr) << neighbour;
    // The crossing of the river mouth still joins its banks.
    EXPECT_EQ(Map->GetCrossingUID(Saltmouth, Marrowfen), 21);
}

TEST_F(BundledRiverTest, CoastalCraftEnterTheRiverWhereShipsOfTheLineAndTroopsCannot) {
    TUnit* transports = UnitIn(SaltmouthRoads, TransportFlotilla);
    TUnit* squadron = UnitIn(SaltmouthRoads, BattleSquadron);
    TUnit* lineShips = UnitIn(SaltmouthRoads, BattleSquadron);
    TUnit* infantry = UnitIn(Saltmouth, InfantryBrigade);
    ASSERT_TRUE(transports && squadron && lineShips && infantry);
    // The module has no fleet of deep-sea ships alone: a battle squadron
    // without its scouting frigate (the last element) is one.
    ASSERT_EQ(lineShips->GetSubUnit(lineShips->Count() - 1)->GetModel()->Name, "Frigate");
    lineShips->Delete(lineShips->Count() - 1);
    struct Case {
        TUnit* unit;
        int32_t from;
        bool enters;
        int32_t reason; // the stack's move-block reason after a refusal
    };
    const Case cases[] = {{transports, SaltmouthRoads, true, -1},
                          {lineShips, SaltmouthRoads, false, 3},
                          {infantry, Saltmouth, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit->GetName());
        TGroup* stack = c.unit->GetParentGroup();
        EXPECT_EQ(c.unit->CanEnterRegion(SaltRiver, false), c.enters);
        EXPECT_EQ(stack->ImpossibleMoveReason, c.reason);
        EXPECT_EQ(c.unit->GetMoveCost(c.from, SaltRiver, true) < 3000, c.enters);
    }
    EXPECT_EQ(transports->GetMoveCost(SaltRiver, SaltmouthRoads, true),
              transports->GetMoveCost(SaltmouthRoads, SaltRiver, true));
    // Its ships of the line hold the whole squadron back, and keep the open sea.
    EXPECT_EQ(squadron->GetMoveCost(SaltmouthRoads, SaltRiver, true), 3000);
    EXPECT_TRUE(lineShips->CanEnterRegion(GullBay, false));
    EXPECT_LT(lineShips->GetMoveCost(SaltmouthRoads, GullBay, true), 3000);
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}
