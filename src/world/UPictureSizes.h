// What the map asks of the picture library, as a narrow interface.
//
// The region loader widens each region's display bounds by the pictures of
// its decorations, so it needs their tile sizes. The pictures belong to the
// application shell's media librarian, which the rules do not include: the
// librarian implements this interface and registers itself in
// UPictureSizes::Pictures while it lives. Without it (the background host,
// tests of the rules) no picture has a size.
#pragma once

#include <cstdint>
#include <string>

class TPictureSizes {
public:
    virtual ~TPictureSizes() = default;

    // Width and height in pixels of one tile of the named picture (folder,
    // extension and tile suffix of the name do not matter); 0 when the
    // picture is unknown.
    virtual int32_t GetTileWidth(const std::string& name) = 0;
    virtual int32_t GetTileHeight(const std::string& name) = 0;
};

namespace UPictureSizes {

// The picture library of the program while it lives; none before.
extern TPictureSizes* Pictures;

// The tile width (or height) of the picture for a display element or a front
// end; without a picture library, "Can't retrieve bitmap infos" is logged as
// critical under `where` and the size is 0.
int32_t TileSizeOrReport(const std::string& name, bool width, const char* where);

} // namespace UPictureSizes
