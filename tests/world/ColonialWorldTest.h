// The stack tests' eight-region map with colonial areas: database area 2
// holds regions 2, 3 and 4, area 3 regions 4 and 5; the colonial module is
// read from a "ColonialAreas.ini" of the given lines.
#pragma once

#include "world/StackWorldTest.h"

#include "affairs/UColonialModule.h"
#include "core/UGlobVar.h"

#include <string>

class ColonialWorldTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        for (int32_t region : {2, 3, 4}) Areas.Get(2)->AddValue(region);
        for (int32_t region : {4, 5}) Areas.Get(3)->AddValue(region);
        Areas.Get(2)->Name = "Free Lands";
        UGlobVar::ColonialDataFolder = Dir.Path();
    }
    void TearDown() override {
        UGlobVar::ColonialDataFolder = SavedFolder;
        StackWorldTest::TearDown();
    }

    // The colonial module made anew from the file text (no file when empty).
    TColonialModule& LoadModule(const std::string& text) {
        if (!text.empty()) Dir.Write("ColonialAreas.ini", text);
        World.NewColonialModule();
        return *World.ColonialModule();
    }
    // A presence record of the faction in the region's common.
    void Presence(int32_t region, TFaction* faction, int32_t status, int32_t penetration) const {
        auto infos = std::make_unique<TRegionInfos>(World.RegionCmns()->Get(region));
        infos->Faction = faction;
        infos->ColonialStatus = status;
        infos->ColonialPenetration = penetration;
        World.RegionCmns()->Get(region)->Presence.Add(std::move(infos));
    }

private:
    std::string SavedFolder = UGlobVar::ColonialDataFolder;
};
