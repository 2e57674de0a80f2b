// The map: a region definition file (the lines before a line "%%", when
// there is one) and the lanes of "Map.ini" (the lines after it), read as
// the start-up reads them over the bundled module's terrains, then the
// lanes' end regions looked up.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/UGlobVar.h"
#include "database/URegionDefs.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    std::string_view region, lanes;
    UFuzzSupport::SplitAtMark(data, size, region, lanes);
    const std::string folder = UFuzzSupport::Folder() + "/Map";
    UFuzzSupport::WriteText("Map/Regions/00000 Input.rgn", region);
    UFuzzSupport::WriteText("Map/Map.ini", lanes);
    const std::string savedGameData = UGlobVar::GameDataFolder;
    UGlobVar::GameDataFolder = folder;
    {
        TRegionDefs map(folder + "/Regions");
        for (int32_t lane = 0; lane < map.LaneCount(); ++lane) {
            map.GetSeaLaneOrigin(lane);
            map.GetSeaLaneDestination(lane);
        }
    }
    UGlobVar::GameDataFolder = savedGameData;
    TFileParser::Release();
    return 0;
}
