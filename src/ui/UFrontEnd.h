// The front-end database: the fixed screen areas of the interface (the main
// map view, the main menu, the stack window, the minimap ...), each read from
// a definition file of the front-end folder. For now it holds what the rules
// ask of it: the picture laid over the regions of the main map in texture
// mode (database/URegionTexture.h), where it registers itself while it lives.
#pragma once

#include "core/UGlobClasses.h"
#include "database/URegionTexture.h"

#include <string>

class TFrontEnd : public TObject, public TRegionTextureSource {
public:
    TFrontEnd();
    ~TFrontEnd() override;

    // The main map's background texture (its text parameter 0), which the
    // export sets to "NothingBitmap.bmp" when no texture is drawn.
    std::string MapBackTexture;

    std::string GetRegionTextureName() const override { return MapBackTexture; }
};
