/*
 * Turns the records of a fonts file into table entries and measures texts in them. Each entry
 * keeps two descriptions: a public one that callers edit, and a bound copy that measuring reads,
 * so an edit counts only after BindFont. The rasteriser object is built from the bound copy at the
 * first measurement and dropped at each binding. Sizes in points become negative pixel heights on
 * the way in.
 */
#include "core/UFontHandler.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatFonts.h"
#include "settings/USettings.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// a x b / c rounded to the nearest integer, halves away from zero, as the
// platforms' font code converts points and pixels.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // The product is formed in 64 bits so that it cannot overflow before the division. For 10
    // points, 10 x 96 = 960, plus half of 72 is 996, and 996 / 72 gives 13.
    const int64_t product = int64_t(a) * b;
    const int64_t half = c / 2;
    return int32_t(product >= 0 ? (product + half) / c : (product - half) / c);
}

constexpr int32_t ScreenDpi = 96;

// The character set of the fonts read from the fonts file, by the language
// of the interface.
int32_t CharsetOfLanguage() {
    switch (USettings::Language) {
    case 4:
        return UFontHandler::RUSSIAN_CHARSET;
    case 6:
        return UFontHandler::EASTEUROPE_CHARSET;
    default:
        return UFontHandler::DEFAULT_CHARSET;
    }
}

} // namespace

// ---- TFontDesc -----------------------------------------------------------------------

int32_t TFontDesc::Size() const {
    // The minus sign undoes the one in SetSize: -13 x 72 = -936, rounded over 96 to -10, gives 10.
    // A positive cell height therefore yields a negative size.
    return -MulDiv(Height, 72, ScreenDpi);
}

void TFontDesc::SetSize(int32_t points) {
    Height = -MulDiv(points, ScreenDpi, 72);
}

// ---- TZUFont -------------------------------------------------------------------------

TZUFont::TZUFont() {
    BindFont();
}

TZUFont::~TZUFont() = default;

void TZUFont::BindFont() {
    // The copy shields measuring from later edits of Font. Without the reset, the old rasteriser
    // object would go on measuring in the previous font.
    FBound = Font;
    FCanvas.reset();
}

int32_t TZUFont::Measure(const std::string& text, bool height) const {
    // With a Measurer set, no rasteriser object is made at all.
    if (Measurer) return Measurer(FBound, text, height);
    if (!FCanvas) {
        // A negative height is the characters' pixel height, which the
        // rasteriser takes as a negative size; a cell height is near enough
        // the same; 0 leaves the rasteriser's default size.
        const int32_t pixels = FBound.Height < 0 ? FBound.Height : -FBound.Height;
        // Only name, height, bold and italic reach the rasteriser; underline, strike-out and
        // character set do not affect measuring.
        FCanvas = std::make_unique<UPlatFonts::TPlatFont>(FBound.Name, pixels, FBound.Style.Bold,
                                                          FBound.Style.Italic);
    }
    return height ? FCanvas->TextHeight(text) : FCanvas->TextWidth(text);
}

int32_t TZUFont::GetTextWidth(const std::string& text) const {
    const int64_t scaled = int64_t(Measure(text, false)) * USettings::TextLengthCoeff;
    // The product is cut to its low 32 bits before the signed division. A width of 33 with a
    // coefficient of 110 gives 3630 / 100 = 36.
    return int32_t(uint32_t(uint64_t(scaled))) / 100;
}

int32_t TZUFont::GetTextHeight(const std::string& text) const {
    return Measure(text, true);
}

void TZUFont::UpdateFromFont() {
    FaceName = Font.Name;
    FileName.clear();
    // This is a pixel height, not points, so it is usually negative, for example -13 for a 10
    // point font.
    Size = Font.Height;
    Bold = Font.Style.Bold;
    Italic = Font.Style.Italic;
    BindFont();
}

// ---- TZUFonts ------------------------------------------------------------------------

TZUFonts::TZUFonts(const std::string& file) {
    if (!UPlatFiles::FileExists(file)) return;
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(file, lines);
    std::vector<std::string> record;
    for (int32_t r = 0;; ++r) {
        // The result is ignored: an empty record ends the loop, while one without its closing line
        // still comes back filled and is judged by its line count.
        TFileParser::ReadRecord(lines, "{Font}", "{/Font}", r, record, true);
        if (record.empty()) break;
        // The count includes both tag lines, which leaves the five fields at indices 1 to 5.
        if (record.size() != 7) {
            UProfiler::WriteLog({"TZUFonts.Create", "Found", int32_t(record.size()), "fields, expected:", 7,
                                 "in file:", file, "record:", r},
                                3);
            continue;
        }
        auto font = std::make_unique<TZUFont>();
        font->FaceName = record[1];
        font->FileName = record[2];
        font->Size = ZUProcUtils::SafeStrToInt(record[3], true, 0);
        font->Bold = record[4] == "1";
        font->Italic = record[5] == "1";
        // The font file is registered only when the face is not already installed, and before
        // anything measures with this entry.
        if (!font->FileName.empty() && !UPlatFonts::IsFaceInstalled(font->FaceName)) {
            const std::string path = UGlobVar::FontsFolder + "/" + UPlatFiles::NormalizePath(font->FileName);
            UPlatFonts::AddFontFile(UPlatFiles::ResolvePath(path));
        }
        font->Font.Name = font->FaceName;
        // Converts points to a height: 12 points become 12 x 96 / 72 = 16, stored as -16.
        font->Font.SetSize(font->Size);
        font->Font.Style.Bold = font->Bold;
        font->Font.Style.Italic = font->Italic;
        font->Font.Charset = CharsetOfLanguage();
        // The constructor bound the default description, so the entry must be bound again now that
        // Font is filled.
        font->BindFont();
        Add(std::move(font));
    }
}

TZUFont* TZUFonts::Get(int32_t index) const {
    // Only the upper bound is checked here; a negative index goes on to the base class.
    if (index >= Count()) {
        UProfiler::WriteLog({"TZUFonts.Get", "Object index", index, "too high"}, 3);
        return nullptr;
    }
    return TObjectList<TZUFont>::Get(index);
}

// ---- UFontHandler --------------------------------------------------------------------

namespace UFontHandler {

TZUFonts* FontTable = nullptr;

std::string FontsFile() {
    return UGlobVar::FontsFolder + (USettings::fntUse120DPI ? "/Fonts120.ini" : "/Fonts.ini");
}

int32_t CharsetFromName(const std::string& name) {
    // DEFAULT_CHARSET needs no row, since the fall-through below returns it.
    static const std::array<std::pair<const char*, int32_t>, 17> names{{
        {"ANSI_CHARSET", ANSI_CHARSET},
        {"SYMBOL_CHARSET", SYMBOL_CHARSET},
        {"MAC_CHARSET", MAC_CHARSET},
        {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
        {"JOHAB_CHARSET", JOHAB_CHARSET},
        {"GB2312_CHARSET", GB2312_CHARSET},
        {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
        {"GREEK_CHARSET", GREEK_CHARSET},
        {"TURKISH_CHARSET", TURKISH_CHARSET},
        {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
        {"HEBREW_CHARSET", HEBREW_CHARSET},
        {"ARABIC_CHARSET", ARABIC_CHARSET},
        {"BALTIC_CHARSET", BALTIC_CHARSET},
        {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
        {"THAI_CHARSET", THAI_CHARSET},
        {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
        {"OEM_CHARSET", OEM_CHARSET},
    }};
    for (const auto& [text, charset] : names)
        if (name == text) return charset;
    return DEFAULT_CHARSET;
}

TFontStyles StyleFromText(const std::string& text) {
    // A plain substring test: "fsBoldItalic" sets Bold but not Italic, because "fsItalic" does not
    // occur in it.
    const auto has = [&text](const char* part) { return text.find(part) != std::string::npos; };
    TFontStyles styles;
    styles.Bold = has("fsBold");
    styles.Italic = has("fsItalic");
    styles.Underline = has("fsUnderline");
    styles.StrikeOut = has("fsStrikeOut");
    return styles;
}

} // namespace UFontHandler
