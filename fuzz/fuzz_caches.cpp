// The definition caches: the input is the cache file its first line names,
// "Models.Cached", "Units.Cached" or "Regions.Cached", put in a folder of
// its own and read as a start with the cache setting on reads it, then used
// as that start uses it: the unit types of the bundled module checked
// against the cached models; the cached unit types' compositions and
// pictures looked up in the bundled models; the cached regions attached to
// the areas, their neighbours and lanes looked up.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "database/UModels.h"
#include "database/UUnitDef.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The cache setting on for one load.
class TCachesOn {
public:
    TCachesOn() { USettings::sysCachedModels = true; }
    ~TCachesOn() { UFuzzSupport::KeepFuzzSettings(); }
    TCachesOn(const TCachesOn&) = delete;
    TCachesOn& operator=(const TCachesOn&) = delete;
};

void UseModels(const std::string& folder) {
    std::unique_ptr<TModels> models;
    {
        TCachesOn on;
        models = std::make_unique<TModels>(folder);
    }
    // The unit types that a start loads next are checked against them.
    TModels* const saved = UModels::Models;
    UModels::Models = models.get();
    {
        TListUnitDefs units(UGlobVar::UnitsFolder);
        for (int32_t i = 0; i < units.Count(); ++i) {
            TUnitDef& def = *units.Item(i);
            def.GetFirstModel();
            def.CalcCombatValue();
        }
    }
    UModels::Models = saved;
}

void UseUnitDefs(const std::string& folder) {
    std::unique_ptr<TListUnitDefs> units;
    {
        TCachesOn on;
        units = std::make_unique<TListUnitDefs>(folder);
    }
    for (int32_t i = 0; i < units->Count(); ++i) {
        TUnitDef& def = *units->Item(i);
        def.GetFirstModel();
        def.GetSecondModel();
        def.GetElementCount();
        def.CalcCombatValue();
        def.GetFamilyTotal();
        def.GetPictureSuffix();
        def.GetUnitClass();
        TAssetRec cost;
        def.GetCost(100, cost);
        units->FindSingleModelDef(def.UID);
    }
    units->CheckDatas();
}

void UseRegions(const std::string& folder) {
    // The lanes of the bundled "Map.ini" end in the cached regions.
    TRegionDefs map(folder);
    TIntList near;
    for (int32_t r = 0; r < map.Count(); ++r) {
        map.GetTerrainDef(r);
        map.GetRegionsList(r, near, 2, true, nullptr);
    }
    for (int32_t lane = 0; lane < map.LaneCount(); ++lane) {
        map.GetSeaLaneOrigin(lane);
        map.GetSeaLaneDestination(lane);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    static const std::vector<std::string_view> names = {"Models.Cached", "Units.Cached", "Regions.Cached"};
    std::string_view text;
    const size_t reader = UFuzzSupport::PickReader(data, size, names, text);
    const std::string folder = UFuzzSupport::FreshFolder("Caches");
    UFuzzSupport::WriteText("Caches/" + std::string(names[reader]), text);
    switch (reader) {
    case 0:
        UseModels(folder);
        break;
    case 1:
        UseUnitDefs(folder);
        break;
    default:
        UseRegions(folder);
        break;
    }
    TFileParser::Release();
    return 0;
}
