// What the game database asks of the picture library, as a narrow interface,
// and the sound numbers that the rules store for the player's program.
//
// The region decisions show a large panel picture when the library has one.
// The pictures belong to the application shell's media librarian, which the
// rules do not include: the librarian implements this interface and
// registers itself in UMediaCatalog::Catalog while it lives. Without it (the
// background host, tests of the rules) no picture is known.
#pragma once

#include <cstdint>
#include <string>

class TMediaCatalog {
public:
    virtual ~TMediaCatalog() = default;

    // True when the library holds a picture of the name (its extension and
    // case aside); an unknown name is not reported.
    virtual bool KnowsPicture(const std::string& name) = 0;
    // The tile size of the picture (see TPictureSizes); 0 when unknown.
    virtual int32_t GetTileWidth(const std::string& name) {
        (void)name;
        return 0;
    }
    virtual int32_t GetTileHeight(const std::string& name) {
        (void)name;
        return 0;
    }
};

namespace UMediaCatalog {

// The picture library of the program while it lives; none before.
extern TMediaCatalog* Catalog;

// The number of a sound alias ("$snd..."): the text with the parser's
// aliases substituted, read as an integer; 0 when that is no integer (an
// alias no file defines among them). The messages store it, the media
// librarian plays it.
int32_t GetSoundIndex(const std::string& alias);

// The layout width class of a screen width, which picks the layout file
// variants: the largest of 1152, 1280, 1440 and 1600 not above it, else 1024.
int32_t LayoutWidth(int32_t screenWidth);

} // namespace UMediaCatalog
