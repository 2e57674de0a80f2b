// What the game database asks of the picture library, as a narrow interface.
//
// The region decisions show a large panel picture when the library has one.
// The pictures belong to the application shell's media librarian, which the
// rules do not include: the librarian implements this interface and
// registers itself in UMediaCatalog::Catalog while it lives. Without it (the
// background host, tests of the rules) no picture is known.
#pragma once

#include <string>

class TMediaCatalog {
public:
    virtual ~TMediaCatalog() = default;

    // True when the library holds a picture of the name (its extension and
    // case aside); an unknown name is not reported.
    virtual bool KnowsPicture(const std::string& name) = 0;
};

namespace UMediaCatalog {

// The picture library of the program while it lives; none before.
extern TMediaCatalog* Catalog;

} // namespace UMediaCatalog
