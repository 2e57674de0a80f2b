// The bundled module's map as the start-up loads it: its aliases, terrains,
// areas, doodads and region definitions, each registered where the engine
// looks for it, and every global put back afterwards.
#pragma once

#include "DbTest.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"

#include <memory>
#include <string>

inline const std::string BundledModule = TestSupport::SourceDir() + "/modules/MOX";

// The global pointers only borrow these objects; the fixture owns them. A test built on it may use
// the globals between SetUp and TearDown, not later.
class BundledMapFixture : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Must follow DbTest::SetUp, whose TFileParser::Release would drop the aliases again.
        TFileParser::MakeAliases(BundledModule + "/Aliases", UFileParser::AliasMarker);
        UTerrainDef::SelectWeatherTags(false);
        UGlobVar::GameDataFolder = BundledModule + "/GameData";
        Terrains = std::make_unique<TTerrainDefs>(BundledModule + "/GameData/Terrains");
        UTerrainDef::TerrainDefs = Terrains.get();
        Areas = std::make_unique<TAreas>(BundledModule + "/GameData/Areas.ini",
                                         BundledModule + "/GameData/AreasExtInfos.ini");
        UArea::Areas = Areas.get();
        Doodads = std::make_unique<TDoodadDefs>(BundledModule + "/GameData/Doodads");
        UDoodad::DoodadDefs = Doodads.get();
        Map = std::make_unique<TRegionDefs>(BundledModule + "/GameData/Regions");
        URegionDefs::RegionDefs = Map.get();
    }
    void TearDown() override {
        URegionDefs::RegionDefs = nullptr;
        // The region definitions are destroyed while the doodad, area and terrain globals still
        // point to live objects. Those three objects go later, with the fixture, when their
        // globals are already null.
        Map.reset();
        UDoodad::DoodadDefs = nullptr;
        UArea::Areas = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UTerrainDef::SelectWeatherTags(true);
        UGlobVar::GameDataFolder = SavedGameData;
        DbTest::TearDown();
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TDoodadDefs> Doodads;
    std::unique_ptr<TRegionDefs> Map;

private:
    // Initialised when the fixture is constructed, so it holds the folder from before SetUp
    // changes it.
    std::string SavedGameData = UGlobVar::GameDataFolder;
};
