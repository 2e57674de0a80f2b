// The front-end database: the fixed screen areas of the interface (the main
// map view, the main menu, the stack window, the minimap ...), each read from
// a definition file of the front-end folder. For now it holds what the rules
// and the display elements ask of it: the picture laid over the regions of
// the main map in texture mode (database/URegionTexture.h), where it
// registers itself while it lives, and the definitions, which the display
// elements look up by UID for their coordinates (the loader of the
// definition files comes with the front-end screens).
#pragma once

#include "core/UGeometry.h"
#include "core/UGlobClasses.h"
#include "database/URegionTexture.h"

#include <cstdint>
#include <string>

class TFrontEnd;

// One front end.
class TFrontEndDef : public TObject {
public:
    TListCoo VariousCoos; // the "Caption" and "Various" coordinates
    int32_t UID = -1;
    std::string Name;   // the definition file's name without folder and extension
    std::string Bitmap; // the area's picture
    TFrontEnd* FrontEnd = nullptr;

    // Coordinate `index` of VariousCoos; both 0x80000000 for -1 (silently)
    // and for an index outside the list (logged as an error).
    void GetVariousCoo(int32_t index, int32_t& x, int32_t& y) const;
    // The tile size of the picture; 0 without a picture library (logged as
    // critical).
    int32_t GetWidth() const;
    int32_t GetHeight() const;
};

class TFrontEnd : public TObjectList<TFrontEndDef>, public TRegionTextureSource {
public:
    TFrontEnd();
    ~TFrontEnd() override;

    // The main map's background texture (its text parameter 0), which the
    // export sets to "NothingBitmap.bmp" when no texture is drawn.
    std::string MapBackTexture;

    std::string GetRegionTextureName() const override { return MapBackTexture; }

    // The first definition with the UID; nothing when none, logged as
    // critical when `report` is set.
    TFrontEndDef* GetFEDByUID(int32_t uid, bool report) const;
};

namespace UFrontEnd {

// The front-end database of the program while it lives; none before.
extern TFrontEnd* FrontEnd;

} // namespace UFrontEnd
