// A module's definition databases loaded as the start-up loads them (aliases,
// terrains, areas and theaters, abilities, structures, factions, doodads,
// regions) and the whole world root over them, each registered where the
// engine looks for it; the folders the world root reads point into the
// module. Every global is put back when the object goes. Used by the program
// that writes the bundled scenarios and by the test that reads them back.
#pragma once

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TModuleWorld {
public:
    explicit TModuleWorld(const std::string& module) {
        const std::string data = module + "/GameData/";
        for (auto& [folder, name] : Folders()) {
            FSaved.push_back(*folder);
            *folder = name.empty() ? module + "/GameData" : data + name;
        }
        // The event scripts of the hosted turns.
        FSavedEvents = UGlobVar::EventsFolder;
        UGlobVar::EventsFolder = module + "/Events";
        // Loading from the source tree never writes definition caches there.
        USettings::sysCachedModels = false;
        TFileParser::MakeAliases(module + "/Aliases", UFileParser::AliasMarker);
        UTerrainDef::SelectWeatherTags(false);
        Terrains = std::make_unique<TTerrainDefs>(data + "Terrains");
        UTerrainDef::TerrainDefs = Terrains.get();
        Areas = std::make_unique<TAreas>(data + "Areas.ini", data + "AreasExtInfos.ini");
        UArea::Areas = Areas.get();
        Theaters = std::make_unique<TTheaters>();
        UArea::CollectTheaters(*Theaters, *Areas);
        UArea::Theaters = Theaters.get();
        Abilities = std::make_unique<TAbiDefs>(data + "Abilities");
        UAbiDef::AbiDefs = Abilities.get();
        Structures = std::make_unique<TStrucDefs>(data + "Structures");
        UStrucDef::StrucDefs = Structures.get();
        FactionDefs = std::make_unique<TFactionDefs>(data + "Factions");
        UFactionDef::FactionDefs = FactionDefs.get();
        Doodads = std::make_unique<TDoodadDefs>(data + "Doodads");
        UDoodad::DoodadDefs = Doodads.get();
        Map = std::make_unique<TRegionDefs>(data + "Regions");
        URegionDefs::RegionDefs = Map.get();
        Game = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = Game.get();
    }
    ~TModuleWorld() {
        UGameSim::GameSim = nullptr;
        Game.reset();
        URegionDefs::RegionDefs = nullptr;
        Map.reset();
        UDoodad::DoodadDefs = nullptr;
        UFactionDef::FactionDefs = nullptr;
        UStrucDef::StrucDefs = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UArea::Theaters = nullptr;
        UArea::Areas = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UTerrainDef::SelectWeatherTags(true);
        TFileParser::Release();
        USettings::sysCachedModels = FSavedCached;
        size_t i = 0;
        for (auto& entry : Folders()) *entry.first = FSaved[i++];
        UGlobVar::EventsFolder = FSavedEvents;
    }
    TModuleWorld(const TModuleWorld&) = delete;
    TModuleWorld& operator=(const TModuleWorld&) = delete;

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TTheaters> Theaters;
    std::unique_ptr<TAbiDefs> Abilities;
    std::unique_ptr<TStrucDefs> Structures;
    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TDoodadDefs> Doodads;
    std::unique_ptr<TRegionDefs> Map;
    std::unique_ptr<TGameSim> Game;

private:
    static std::vector<std::pair<std::string*, std::string>> Folders() {
        using namespace UGlobVar;
        return {{&GameDataFolder, ""},
                {&MerchandisesFolder, "Merchandises"},
                {&ModelsFolder, "Models"},
                {&UnitsFolder, "Units"},
                {&WeathersFolder, "Weathers"},
                {&EthnicsFolder, "Ethnics"},
                {&ReligionsFolder, "Religions"},
                {&RulersFolder, "Rulers102"},
                {&ResearchFolder, "Research"},
                {&DiplomacyFolder, "Diplomacy"},
                {&MapAleasFolder, "MapAleas"},
                {&AIAgentsFolder, "AI"},
                {&FacModsFolder, "FacMods"},
                {&FacAttribsFolder, "FacAttribs"},
                {&FacAttOverrideFolder, "FacAttOverride"},
                {&RgnDecisionsFolder, "RgnDecisions"},
                {&EconomyDataFolder, ""},
                {&ColonialDataFolder, ""}};
    }

    std::vector<std::string> FSaved;
    bool FSavedCached = USettings::sysCachedModels;
    std::string FSavedEvents;
};
