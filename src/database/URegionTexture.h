// What the region definitions ask of the interface, as a narrow interface.
//
// In texture mode the main map lays one picture over every region; its name
// is a text of the front end, which its export sets. The front end belongs
// to the interface, which the rules do not include: it implements this
// interface and registers itself in URegionTexture::Source while it lives.
#pragma once

#include <string>

class TRegionTextureSource {
public:
    virtual ~TRegionTextureSource() = default;

    // The picture laid over the regions ("NothingBitmap.bmp" for none).
    virtual std::string GetRegionTextureName() const = 0;
};

namespace URegionTexture {

// The front end of the program while it lives; none before.
extern TRegionTextureSource* Source;

} // namespace URegionTexture
