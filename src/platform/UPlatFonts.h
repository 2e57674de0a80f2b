// Font faces and text measuring. A face is found by family name through
// fontconfig (falling back to the closest installed face) or opened from a
// font file; texts in the module's code page are measured in pixels with the
// same rasteriser that draws them, at the 96 dots per inch of the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace UPlatFonts {

// Makes a font file available under its family name, as if installed.
bool AddFontFile(const std::string& path);
// True when a face of that family name is installed (or was added).
bool IsFaceInstalled(const std::string& family);
// The font file that fontconfig picks for the family and style; empty when none.
std::string FindFontFile(const std::string& family, bool bold, bool italic);

class TPlatFont {
public:
    // sizePoints > 0: points; < 0: pixel height (as the absolute value).
    TPlatFont(const std::string& family, int32_t sizePoints, bool bold, bool italic);
    ~TPlatFont();
    TPlatFont(const TPlatFont&) = delete;
    TPlatFont& operator=(const TPlatFont&) = delete;

    bool IsValid() const;
    const std::string& FileName() const { return FFile; }
    // Width and height in pixels of a text in the module's code page.
    int32_t TextWidth(const std::string& text) const;
    int32_t TextHeight(const std::string& text) const;
    // The rasteriser's font (TTF_Font), for drawing; nothing when not valid.
    void* Handle() const { return FFont; }

private:
    std::string FFile;
    void* FFont = nullptr; // TTF_Font
};

} // namespace UPlatFonts
