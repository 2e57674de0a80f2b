// The map: a region definition file (the lines before a line "%%", when
// there is one) and the lanes of "Map.ini" (the lines after it), read as
// the start-up reads them over the bundled module's terrains, then the
// lanes' end regions looked up.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/UGlobVar.h"
#include "database/URegionDefs.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view region;
    const size_t cut = text.find("\n%%\n");
    if (cut != std::string_view::npos) {
        region = text.substr(0, cut + 1);
        text.remove_prefix(cut + 4);
    }
    const std::string folder = UFuzzSupport::Folder() + "/Map";
    UFuzzSupport::WriteInput("Map/Regions/00000 Input.rgn", reinterpret_cast<const uint8_t*>(region.data()),
                             region.size());
    UFuzzSupport::WriteInput("Map/Map.ini", reinterpret_cast<const uint8_t*>(text.data()), text.size());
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
