// What the tests of the region records, structures and region commons share:
// three square regions side by side (0 "Plain", 1 "Ridge", 2 "Coast"), a
// small structure database, two faction definitions and a world root with
// the factions "Avalon" (A) and "Borea" (B) and its region commons.
#pragma once

#include "world/MapTest.h"

#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <memory>
#include <string>

class WorldTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        WriteRegion("0.rgn", Region(0, "Plain", Square(0, 0, 100)));
        WriteRegion("1.rgn", Region(1, "Ridge", Square(200, 0, 100)));
        WriteRegion("2.rgn", Region(2, "Coast", Square(400, 0, 100)));
        // A train lane from Plain to Ridge, a sea lane from Ridge to Coast.
        Dir.Write("Map.ini", "{ZUL_Lanes}\r\n1\r\nIron Road\r\n50|50|0|250|50|0|\r\n{/ZUL_Lanes}\r\n"
                             "{ZUL_Lanes}\r\n0\r\nSea Road\r\n250|50|0|450|50|0|\r\n{/ZUL_Lanes}\r\n");
        const std::vector<std::string> structures = {
            "Name = City\r\nKind = 2\r\nMaxLevel = 10\r\nDayCost = 10\r\n",
            "Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\nDayCost = 30\r\n",
            "Name = Depot\r\nKind = 3\r\nMaxLevel = 3\r\nDayCost = 20\r\n",
            "Name = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\nDayCost = 90\r\n",
            "Name = Works\r\nKind = 4\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\nDayCost = 60\r\n"
            "Attributes = *Industry* 4|*Smoke*\r\n",
            "Name = Farmland\r\nKind = 4\r\nIsExclusive = 0\r\nDayCost = 45\r\n",
            "Name = Redoubt\r\nKind = 1\r\nMaxLevel = 2\r\nDayCost = 10\r\n",
        };
        for (size_t i = 0; i < structures.size(); ++i)
            Dir.Write("Structures/s" + std::to_string(i) + ".str",
                      "UID = " + std::to_string(i) + "\r\n" + structures[i]);
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Avalon\r\nFactionTag = AAA\r\n");
        Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Borea\r\nFactionTag = BBB\r\n");
        USettings::sysIsPrototype = true; // no areas: not an error here
        Regions = std::make_unique<TRegionDefs>(RegionsFolder());
        USettings::sysIsPrototype = SavedPrototype;
        URegionDefs::RegionDefs = Regions.get();
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World = std::make_unique<TGameSim>();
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
        UFactionDef::FactionDefs = nullptr;
        UStrucDef::StrucDefs = nullptr;
        URegionDefs::RegionDefs = nullptr;
        FactionDefs.reset();
        StrucDefs.reset();
        Regions.reset();
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        MapTest::TearDown();
    }

    TFaction* AddFaction(int32_t defIndex) {
        World->Factions()->Add(TFaction::Create(World->Factions(), defIndex));
        return World->Factions()->Get(World->Factions()->Count() - 1);
    }
    // A structure of the definition for the faction, complete, named.
    static std::unique_ptr<TStructure> Make(int32_t def, const TFaction* faction, TStructures* list,
                                            const std::string& name = "Works") {
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, faction->UID, rec);
        rec.Name = name;
        return TStructure::Create(list, rec);
    }
    // Builds a structure into the faction's record of the region; true when accepted.
    static bool Build(TFaction* faction, int32_t region, int32_t def) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        std::unique_ptr<TStructure> s = Make(def, faction, &record->GetStructures());
        return record->AddStructure(s);
    }

    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TStrucDefs> StrucDefs;
    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;
    TRegionCmns* Commons = nullptr;
    TFaction* A = nullptr;
    TFaction* B = nullptr;

private:
    bool SavedPrototype = USettings::sysIsPrototype;
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
};
