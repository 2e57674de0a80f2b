// The font table: the fonts the interface draws with, named everywhere by
// their index in the table. It is read once at start-up from the module's
// fonts file; text widgets whose layout defines a font of its own add
// entries at run time. Every entry measures texts in its font without a
// window, through the platform's rasteriser.
//
// Fonts file ("Fonts.ini", or "Fonts120.ini" with the setting fntUse120DPI,
// in the module's Fonts folder): records of exactly 7 lines,
//     {Font}
//     face name
//     font file name of the Fonts folder (may be empty)
//     size in points
//     1 for bold
//     1 for italic
//     {/Font}
// each value the whole line as written. Lines outside records are ignored.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace UPlatFonts {
class TPlatFont;
}

namespace UFontHandler {

// Character sets of fonts, with their Windows values.
constexpr int32_t ANSI_CHARSET = 0;
constexpr int32_t DEFAULT_CHARSET = 1;
constexpr int32_t SYMBOL_CHARSET = 2;
constexpr int32_t MAC_CHARSET = 77;
constexpr int32_t SHIFTJIS_CHARSET = 128;
constexpr int32_t JOHAB_CHARSET = 130;
constexpr int32_t GB2312_CHARSET = 134;
constexpr int32_t CHINESEBIG5_CHARSET = 136;
constexpr int32_t GREEK_CHARSET = 161;
constexpr int32_t TURKISH_CHARSET = 162;
constexpr int32_t VIETNAMESE_CHARSET = 163;
constexpr int32_t HEBREW_CHARSET = 177;
constexpr int32_t ARABIC_CHARSET = 178;
constexpr int32_t BALTIC_CHARSET = 186;
constexpr int32_t RUSSIAN_CHARSET = 204;
constexpr int32_t THAI_CHARSET = 222;
constexpr int32_t EASTEUROPE_CHARSET = 238;
constexpr int32_t OEM_CHARSET = 255;

} // namespace UFontHandler

// The style set of a font.
struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFontStyles&) const = default;
};

// A platform font object: the description that entries and widgets set and
// from which the measuring font is made. Height is in pixels at the screen's
// 96 dots per inch; a negative height is the height of the characters, a
// positive one that of the character cell.
class TFontDesc {
public:
    std::string Name = "Verdana";
    int32_t Height = -13; // 10 points
    TFontStyles Style;
    // The character set is kept as the fonts file and the layouts give it;
    // the rasteriser picks glyphs by Unicode whatever it is.
    int32_t Charset = UFontHandler::DEFAULT_CHARSET;

    // Size in points, derived from the height and setting it.
    int32_t Size() const;
    void SetSize(int32_t points);
};

// One entry of the font table.
class TZUFont : public TObject {
public:
    TZUFont();
    ~TZUFont() override;

    std::string FaceName = "Verdana";
    std::string FileName; // a font file of the Fonts folder that provides the face
    // Points for entries of the fonts file; for entries made from a font
    // object, the object's height (see UpdateFromFont): use its absolute value.
    int32_t Size = 10;
    bool Bold = false;
    bool Italic = false;
    // The font object. Changes take effect on measuring once BindFont is
    // called (UpdateFromFont does).
    TFontDesc Font;

    // Measures in place of the platform rasteriser when set, for tests whose
    // point is not the exact pixels: the width, or with `height` the height,
    // of the text in the bound font.
    using TTextMeasurer = std::function<int32_t(const TFontDesc& font, const std::string& text, bool height)>;
    TTextMeasurer Measurer;

    // The width of the text in pixels, times the setting TextLengthCoeff,
    // divided by 100 (truncated).
    int32_t GetTextWidth(const std::string& text) const;
    // The height of the text in pixels, unscaled.
    int32_t GetTextHeight(const std::string& text) const;
    // Copies the font object into the fields after a caller has set it:
    // FaceName := its name, FileName := empty, Size := its height, Bold and
    // Italic from its style; then binds it.
    void UpdateFromFont();
    // Makes the font object the one texts are measured in.
    void BindFont();

private:
    int32_t Measure(const std::string& text, bool height) const;

    TFontDesc FBound;
    mutable std::unique_ptr<UPlatFonts::TPlatFont> FCanvas; // made on first use
};

// The font table; it owns its entries. The index of an entry is its position
// in the order of reading and adding.
class TZUFonts : public TObjectList<TZUFont> {
public:
    TZUFonts() = default;
    // Reads the fonts file; a missing file gives an empty table, silently.
    // A record of another length than 7 lines is logged as critical and
    // skipped, so the following fonts take the next indices.
    explicit TZUFonts(const std::string& file);

    // The entry at index; none, logged as critical, for an index past the
    // last entry. A negative index raises EListError.
    TZUFont* Get(int32_t index) const;
};

namespace UFontHandler {

// The table of the program, made by the start-up and freed at its end; none
// outside that.
extern TZUFonts* FontTable;

// The fonts file of the module by the setting fntUse120DPI.
std::string FontsFile();

// The character set of a name such as "RUSSIAN_CHARSET" (exact, case
// included); DEFAULT_CHARSET for any other text.
int32_t CharsetFromName(const std::string& name);

// The styles named in a text such as "[fsBold,fsItalic]" ("fsBold",
// "fsItalic", "fsUnderline", "fsStrikeOut", case included, any separators).
TFontStyles StyleFromText(const std::string& text);

} // namespace UFontHandler
