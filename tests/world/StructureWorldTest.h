// The world tests' regions and factions in a whole world (its databases
// made), with a money (index 0) and a victory-point (index 1) merchandise,
// so that structures can change the factions' stocks.
#pragma once

#include "world/WorldTest.h"

#include "core/UGlobVar.h"
#include "database/UMerchandise.h"

class StructureWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Dir.Write("Merchandises/m0.mer", "UID = 0\r\nName = Money\r\nAttributes = *MoneyAsset*\r\n");
        Dir.Write("Merchandises/m1.mer", "UID = 1\r\nName = VP\r\nAttributes = *VPAsset*\r\n");
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        UGlobVar::WeathersFolder = Dir.File("Weathers");
        UGameSim::GameSim = nullptr;
        World = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = World.get();
        A = AddFaction(0);
        B = AddFaction(1);
        World->NewRegionCmns();
        Commons = World->RegionCmns();
        ClearLog();
    }
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        World.reset();
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        UGlobVar::WeathersFolder.clear();
        UMerchandise::AssetMercIndex.fill(-1);
        WorldTest::TearDown();
    }
};
