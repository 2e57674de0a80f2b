/*
 * Holds the pointer to the registered picture library and answers tile sizes through it, or logs
 * and gives 0 without one.
 */
#include "world/UPictureSizes.h"

#include "core/UProfiler.h"

namespace UPictureSizes {

TPictureSizes* Pictures = nullptr;

int32_t TileSizeOrReport(const std::string& name, bool width, const char* where) {
    if (!Pictures) {
        UProfiler::WriteLog({where, "Can't retrieve bitmap infos"}, 3);
        return 0;
    }
    return width ? Pictures->GetTileWidth(name) : Pictures->GetTileHeight(name);
}

} // namespace UPictureSizes
