// A world of 2,500 regions and 20 factions built in memory for the
// benchmarks of the region commons: every faction is an ordinary full
// faction, so each keeps a record of every region; each region has a main
// faction holding a city and a depot there (every fifth region a fort too)
// with Control 60, and a second faction with Control 30. The factions hold
// 3,000 stacks spread over the regions (every fifth a fleet of two ships,
// the others a land stack of two brigades and a general), each placed in
// its faction's record of its region.
#pragma once

#include "BenchSupport.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <memory>
#include <string>
#include <vector>

namespace RegionBenchWorld {

constexpr int32_t RegionCount = 2500;
constexpr int32_t FactionCount = 20;
constexpr int32_t StackCount = 3000;

class TBenchWorld {
public:
    TBenchWorld() : FTemp(UPlatFiles::CreateTempDir()) {
        UProfiler::LogFileNames[0] = FTemp + "/log.txt";
        UPlatFiles::CreateDirs(FTemp + "/Empty");
        Regions = std::make_unique<TRegionDefs>(FTemp + "/Empty");
        for (int32_t r = 0; r < RegionCount; ++r) {
            auto def = std::make_unique<TRegionDef>();
            def->UID = r;
            def->Name = "Region" + std::to_string(r);
            Regions->Add(std::move(def));
        }
        URegionDefs::RegionDefs = Regions.get();
        StrucDefs = std::make_unique<TStrucDefs>(FTemp + "/Empty");
        const std::pair<int32_t, const char*> kinds[] = {{skCity, "City"}, {skFort, "Fort"}, {skDepot, "Depot"}};
        for (int32_t i = 0; i < 3; ++i) {
            TStrucDefStruc rec;
            rec.UID = i;
            rec.Kind = kinds[i].first;
            rec.Name = kinds[i].second;
            StrucDefs->Add(std::make_unique<TStrucDef>(rec));
        }
        UStrucDef::StrucDefs = StrucDefs.get();
        UArea::Areas = &Areas;
        Defs = std::make_unique<TBenchDefinitions>(FTemp, FactionCount, std::vector<std::string>{
            "UID = 0\r\nName = General\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n",
            "UID = 1\r\nName = Line\r\nFamily = 23\r\nHits = 12\r\n",
            "UID = 2\r\nName = Frigate\r\nFamily = 62\r\nHits = 8\r\n",
            // A fighter and a bomber of the air benchmarks.
            "UID = 3\r\nName = Fighter\r\nFamily = 112\r\nHits = 40\r\nCohesion = 50\r\nAirCombat = 6\r\n"
            "AirBombing = 2\r\nAirMissionNb = 4\r\nAirTacRange = 2\r\nProgRate = 1000\r\nAttributes = *AirFighter*|*Airbase*\r\n",
        }, std::vector<std::string>{
            "UID = 0\r\nName = General\r\nModelType0 = 0|1\r\n",
            "UID = 1\r\nName = Brigade\r\nModelType0 = 1|3\r\n",
            "UID = 2\r\nName = Squadron\r\nModelType0 = 2|2\r\n",
            "UID = 3\r\nName = Flight\r\nModelType0 = 3|2\r\n",
        });
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        for (int32_t f = 0; f < FactionCount; ++f)
            World->Factions()->Add(TFaction::Create(World->Factions(), f));
        World->NewRegionCmns();
        for (int32_t r = 0; r < RegionCount; ++r) {
            TFaction* main = World->Factions()->Get(r % FactionCount);
            TFaction* second = World->Factions()->Get((r + 7) % FactionCount);
            TRegion* record = main->GetRegions().Fetch(r, true);
            record->SetControl(60);
            second->GetRegions().Fetch(r, true)->SetControl(30);
            for (int32_t def : {0, 2, 1}) {
                if (def == 1 && r % 5 != 0) continue;
                TStructureStruc rec;
                UStructures::InitStructureStruc(def, main->UID, rec);
                rec.Name = "Works";
                std::unique_ptr<TStructure> s = TStructure::Create(&record->GetStructures(), rec);
                record->AddStructure(s);
            }
        }
        for (int32_t g = 0; g < StackCount; ++g) {
            TFaction* faction = World->Factions()->Get(g % FactionCount);
            const int32_t region = (g * 7) % RegionCount;
            const bool fleet = g % 5 == 0;
            TGroup* group = faction->CreateGroup(region, -2, "Stack", fleet ? 2 : 0, 0, false, 1);
            if (!group) continue;
            for (int32_t type : fleet ? std::vector<int32_t>{2, 2} : std::vector<int32_t>{0, 1, 1})
                if (TUnit* unit = group->CreateUnit(type, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
            group->Update(4);
        }
        // The first rebuild makes the records of every faction in every region.
        World->RegionCmns()->BaseUpdates();
    }
    ~TBenchWorld() {
        UGameSim::GameSim = nullptr;
        World.reset();
        UArea::Areas = nullptr;
        UStrucDef::StrucDefs = nullptr;
        URegionDefs::RegionDefs = nullptr;
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FTemp);
    }

    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TStrucDefs> StrucDefs;
    std::unique_ptr<TBenchDefinitions> Defs;
    TAreas Areas;
    std::unique_ptr<TGameSim> World;

private:
    std::string FTemp;
};

} // namespace RegionBenchWorld
