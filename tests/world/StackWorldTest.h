// What the tests of stacks in factions and region records share: the models,
// unit types and factions 5 and 6 of the forces tests, over a map of eight
// square regions 0 to 7 (terrain 0 land, region 6 of terrain 1 water) with
// their region commons. Region 7 has three display points: (700, 60),
// (710, 70) and (720, 80); the others none.
#pragma once

#include "forces/ForcesTest.h"

#include "core/UGlobVar.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <memory>
#include <string>

class StackWorldTest : public ForcesTest {
protected:
    void SetUp() override {
        ForcesTest::SetUp();
        UGlobVar::GameDataFolder = Dir.Path();
        Dir.Write("Map.ini", "");
        Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
        Dir.Write("Terrains/t1.ter", "UID = 1\r\nName = Sea\r\nKind = 2\r\n");
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        for (int uid = 0; uid < 8; ++uid) {
            const std::string u = std::to_string(uid);
            const std::string x0 = std::to_string(uid * 100), x1 = std::to_string(uid * 100 + 100);
            std::string text = "UID = " + u + "\r\nName = R" + u + "\r\nx = " + x0 + "\r\ny = 0\r\nxc = " + u +
                               "50\r\nyc = 50\r\nTerrainType = " + (uid == 6 ? "1" : "0") + "\r\n" +
                               "Poly0 = " + x0 + "|0|0\r\nPoly1 = " + x1 + "|0|0\r\nPoly2 = " + x1 +
                               "|100|0\r\nPoly3 = " + x0 + "|100|0\r\nPolyMinX = " + x0 +
                               "\r\nPolyMinY = 0\r\nPolyMaxX = " + x1 + "\r\nPolyMaxY = 100\r\n";
            text += uid == 7 ? "DisplayNb = 3\r\nCoo0 = 700|60|0\r\nCoo1 = 710|70|0\r\nCoo2 = 720|80|0\r\n"
                             : "DisplayNb = 0\r\n";
            Dir.Write("Regions/r" + u + ".rgn", text);
        }
        USettings::sysIsPrototype = true; // no areas of regions: not an error here
        Regions = std::make_unique<TRegionDefs>(Dir.File("Regions"));
        USettings::sysIsPrototype = SavedPrototype;
        URegionDefs::RegionDefs = Regions.get();
        World.NewRegionCmns();
        Human = World.Factions()->Get(0);
        Computer = World.Factions()->Get(1);
        ClearLog();
    }
    void TearDown() override {
        USettings::FullDebug = SavedFullDebug;
        World.CurrentFaction = nullptr;
        URegionDefs::RegionDefs = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UGlobVar::GameDataFolder = SavedGameData;
        ForcesTest::TearDown();
        Regions.reset();
        Terrains.reset();
    }

    // A stack of the faction in the region holding one new unit of each type.
    TGroup* StackOf(TFaction* faction, int32_t region, std::initializer_list<int32_t> types) {
        TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        EXPECT_NE(group, nullptr);
        for (int32_t type : types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        return group;
    }

    // The eight regions linked as a chain 0-1-2-3-4-5-6-7, region 6 sea
    // (which land stacks do not enter), four days a land step.
    void LinkAsChain() {
        for (int32_t r = 0; r < 8; ++r) {
            for (int32_t mt = 0; mt < 14; ++mt)
                for (auto& row : Terrains->Item(r == 6 ? 1 : 0)->DayCost) row[size_t(mt)] = r == 6 ? 3000 : 4;
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TRegionDefs> Regions;
    TFaction* Human = nullptr;
    TFaction* Computer = nullptr;

private:
    bool SavedPrototype = USettings::sysIsPrototype;
    bool SavedFullDebug = USettings::FullDebug;
    std::string SavedGameData = UGlobVar::GameDataFolder;
};
