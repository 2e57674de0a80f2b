/*
 * Finds font files by family name through fontconfig and opens them with SDL_ttf to measure texts.
 * The lookups share one configuration, loaded at first use and guarded by one lock, so a font
 * added with AddFontFile is seen by later lookups. TPlatFont looks up its file first, then starts
 * SDL_ttf and opens the file; when a step fails it stays not valid and measures 0.
 */
#include "platform/UPlatFonts.h"

#include "platform/UPlatText.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <mutex>

namespace UPlatFonts {

namespace {

// Not recursive: FindFontFile takes it itself, so the TPlatFont constructor calls that without
// holding the lock.
std::mutex gLock;

// The outcome of the first call is kept: a failed TTF_Init is not tried again.
bool EnsureTtf() {
    static bool ok = (TTF_Init() == 0);
    return ok;
}

FcConfig* Config() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

} // namespace

bool AddFontFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(gLock);
    return Config() && FcConfigAppFontAddFile(Config(), reinterpret_cast<const FcChar8*>(path.c_str()));
}

// Lists by family name without substitution, so a missing family gives false where FindFontFile
// would still give its closest match.
bool IsFaceInstalled(const std::string& family) {
    std::lock_guard<std::mutex> lock(gLock);
    if (!Config()) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(Config(), pat, os);
    bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

std::string FindFontFile(const std::string& family, bool bold, bool italic) {
    std::lock_guard<std::mutex> lock(gLock);
    if (!Config()) return "";
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch needs both steps done first: the configuration's rules, then defaults for what
    // the pattern leaves open.
    FcConfigSubstitute(Config(), pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(Config(), pat, &result);
    std::string file;
    if (match) {
        FcChar8* f = nullptr;
        // The string belongs to the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<const char*>(f);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

TPlatFont::TPlatFont(const std::string& family, int32_t sizePoints, bool bold, bool italic) {
    FFile = FindFontFile(family, bold, italic);
    if (FFile.empty() || !EnsureTtf()) return;
    // 0 stands for 10 points. 12 points at 96 dpi give 16 pixels; -16 opens size 16 at 72 dpi,
    // also 16 pixels.
    int size = sizePoints == 0 ? 10 : (sizePoints < 0 ? -sizePoints : sizePoints);
    // Points at 96 dpi; a negative size is a pixel height (72 dpi: 1 pt = 1 px).
    unsigned dpi = sizePoints < 0 ? 72 : 96;
    TTF_Font* font = TTF_OpenFontDPI(FFile.c_str(), size, dpi, dpi);
    if (!font) return;
    int style = TTF_STYLE_NORMAL;
    // Synthesise the style when the file found does not carry it.
    std::string lower = FFile;
    for (char& c : lower) c = char(std::tolower((unsigned char)c));
    if (bold && lower.find("bold") == std::string::npos) style |= TTF_STYLE_BOLD;
    if (italic && lower.find("oblique") == std::string::npos && lower.find("italic") == std::string::npos)
        style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, style);
    FFont = font;
}

TPlatFont::~TPlatFont() {
    if (FFont) TTF_CloseFont(static_cast<TTF_Font*>(FFont));
}

bool TPlatFont::IsValid() const { return FFont != nullptr; }

int32_t TPlatFont::TextWidth(const std::string& text) const {
    if (!FFont || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(FFont), UPlatText::Cp1252ToUtf8(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

int32_t TPlatFont::TextHeight(const std::string& text) const {
    if (!FFont) return 0;
    int w = 0, h = 0;
    // A space stands in for an empty text, which so still has the height of a line.
    std::string t = text.empty() ? std::string(" ") : text;
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(FFont), UPlatText::Cp1252ToUtf8(t).c_str(), &w, &h) != 0) return 0;
    return h;
}

} // namespace UPlatFonts
