/*
 * Builds the button list from a folder's layout files and answers lookups on it. The constructor
 * chooses the files for the layout width, cuts them into records through the shared parser, fills
 * a definition from each record and sorts the list at the end. Find's binary search rests on that
 * order, and the lookups by UID go through Find after turning negative UIDs away. A miss yields a
 * neutral value such as null, -1 or an empty text.
 */
#include "database/UButtonDefs.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMediaCatalog.h"
#include "platform/UPlatFiles.h"

#include <algorithm>

namespace UButtonDefs {

TListButtons* ListButtons = nullptr;

} // namespace UButtonDefs

std::string TButtonDef::GetImage(int32_t state) const {
    switch (state) {
    case 0: return DownImage;
    case 1: return Image;
    case 2: return OverImage;
    case 3: return DisaImage;
    case 4: return "NothingBitmap.bmp";
    default: return "InvalidBitmap.bmp";
    }
}

int32_t TButtonDef::GetWidth() const {
    // Measures Image alone, whichever state is on show; 0 also stands for a catalogue that does
    // not exist yet.
    return UMediaCatalog::Catalog ? UMediaCatalog::Catalog->GetTileWidth(Image) : 0;
}

int32_t TButtonDef::GetHeight() const {
    return UMediaCatalog::Catalog ? UMediaCatalog::Catalog->GetTileHeight(Image) : 0;
}

namespace {

std::string ButtonKey(std::vector<std::string>& record, const std::string& key, const std::string& def) {
    std::string value;
    TFileParser::GetValueFromList(record, key, def, value);
    return value;
}

std::string ButtonLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

} // namespace

TListButtons::TListButtons(const std::string& folder, int32_t screenWidth, int32_t screenHeight) {
    (void)screenHeight;
    std::string base = folder;
    ZUProcUtils::IncludeTrailingBackslash(base);
    const std::vector<std::string> paths = UPlatFiles::SplitLines(ZUProcUtils::ListFiles(base + "*.fte", false));
    // The lower-cased copies serve only the search for a variant; files are opened by their listed
    // spelling.
    std::vector<std::string> lowered;
    for (const std::string& p : paths) lowered.push_back(ButtonLower(p));
    const int32_t width = UMediaCatalog::LayoutWidth(screenWidth);
    int32_t buttons = 0, files = 0;
    for (const std::string& path : paths) {
        const std::string plain = path.substr(0, path.find('@'));
        const size_t slash = plain.find_last_of('/');
        const std::string dir = slash == std::string::npos ? std::string() : plain.substr(0, slash + 1);
        const std::string title = ZUProcUtils::ExtractFileTitle(plain);
        const std::string variant = dir + title + "@" + std::to_string(width) + ".fte";
        if (variant != path && std::find(lowered.begin(), lowered.end(), ButtonLower(variant)) != lowered.end())
            continue;
        // Counted before loading, so the logged total includes files that PreLoad turns down.
        ++files;
        if (!TFileParser::PreLoad(path)) continue;
        const std::vector<std::string> lines = TFileParser::GetLines();
        int32_t index = 0;
        while (index < int32_t(lines.size())) {
            std::vector<std::string> record;
            const bool closed = TFileParser::ReadNextRecord(lines, "{ButtonDef}", "{/ButtonDef}", index, record, false);
            if (record.empty()) break;
            auto def = std::make_unique<TButtonDef>();
            def->UID = UGlobProc::MakeSystemUID(-2);
            def->ScreenName = title;
            // Image has to be read first, because the over and down pictures fall back on it; a
            // disabled picture left out becomes "NothingBitmap.bmp" instead.
            def->Image = ButtonKey(record, "Image", "InvalidBitmap.bmp");
            def->OverImage = ButtonKey(record, "OverImage", def->Image);
            def->DownImage = ButtonKey(record, "DownImage", def->Image);
            def->DisaImage = ButtonKey(record, "DisaImage", "NothingBitmap.bmp");
            def->Hint = ButtonKey(record, "Hint", "");
            def->Caption = ButtonKey(record, "Caption", "");
            def->UpAction = ButtonKey(record, "UpAction", "NoActionCoded");
            def->FontID = ButtonKey(record, "FontID", "");
            def->CapColor = UGlobProc::StrToColor(ButtonKey(record, "CapColor", "0|0|0|255"));
            const std::string coo = ButtonKey(record, "CapCoo", "0|0|0");
            // Fields count from 1: "12|5|0" gives CapX 12 and CapY 5, and the third field is not
            // used.
            def->CapX = ZUProcUtils::GetIntField(coo, 1, '|', 0, 0);
            def->CapY = ZUProcUtils::GetIntField(coo, 2, '|', 0, 0);
            def->ClickSound = ButtonKey(record, "ClickSound", "-1");
            def->OverMask = ButtonKey(record, "OverMask", "NothingBitmap.bmp");
            def->Name = def->Image;
            // This is only logged: the button still joins the list and keeps its UID.
            if (def->Image == "InvalidBitmap.bmp")
                UProfiler::WriteLog({"TListButtons.Create", "Invalid Image for button:", def->OverImage, def->Hint,
                                     def->Caption, def->UpAction},
                                    2);
            Add(std::move(def));
            ++buttons;
            // An unclosed record has already been added by now; it is just the last one taken from
            // this file.
            if (!closed) break;
            ++index;
        }
    }
    UProfiler::WriteLog({"TListButtons.Create ", buttons, " buttons definitions loaded, from", files,
                         " frontend files."},
                        0);
    // Find depends on this order, so a definition added later needs another Sort. Comparing
    // instead of subtracting cannot overflow.
    Sort([](const TButtonDef& a, const TButtonDef& b) { return a.UID < b.UID ? -1 : (a.UID > b.UID ? 1 : 0); });
}

TButtonDef* TListButtons::Find(int32_t uid) const {
    // The search lands on the first UID not below the key, hence the equality test: among 3, 7 and
    // 9, a search for 8 stops at 9 and returns null. The list keeps ownership of what is returned.
    const auto found = std::lower_bound(FItems.begin(), FItems.end(), uid,
                                        [](const std::unique_ptr<TButtonDef>& d, int32_t key) { return d->UID < key; });
    return found != FItems.end() && (*found)->UID == uid ? found->get() : nullptr;
}

void TListButtons::LogMiss(const char* where, int32_t uid, int32_t severity) const {
    if (uid < 0) UProfiler::WriteLog({where, "Undefined button (unknown UID:", uid, ")"}, severity);
    else UProfiler::WriteLog({where, "Button UID", uid, "not found"}, severity);
}

TButtonDef* TListButtons::Fetch(int32_t uid) const {
    TButtonDef* def = uid < 0 ? nullptr : Find(uid);
    if (!def) LogMiss("TListButtons.Fetch", uid, uid < 0 ? 3 : 2);
    return def;
}

bool TListButtons::IsButton(int32_t uid) const {
    if (uid < 0) {
        UProfiler::WriteLog({"TListButtons.IsButton", "Undefined button UID"}, 3);
        return false;
    }
    // An unknown UID that is not negative is an ordinary "no" here and is not logged.
    return Find(uid) != nullptr;
}

int32_t TListButtons::GetUIDFromAction(int32_t parent, const std::string& text, int32_t kind) const {
    // The list is ordered by UID, not by text, so this is a linear scan. Texts must match in case
    // too, and a kind other than 1 or 2 matches nothing. Loading leaves Parent at 0, so it has to
    // be set before a search under another parent can succeed.
    for (const auto& def : FItems) {
        if (def->Parent != parent) continue;
        if ((kind == 1 && def->UpAction == text) || (kind == 2 && def->Hint == text)) return def->UID;
    }
    UProfiler::WriteLog({"TListButtons.GetUIDFromAction", "action", text, "has no button attached"}, 3);
    return -1;
}

std::string TListButtons::GetHint(int32_t uid) const {
    TButtonDef* def = uid < 0 ? nullptr : Find(uid);
    if (!def) LogMiss("TListButtons.GetHint", uid, 3);
    return def ? def->Hint : std::string();
}

std::string TListButtons::GetUpAction(int32_t uid, bool quiet) const {
    TButtonDef* def = uid < 0 ? nullptr : Find(uid);
    if (!def && !quiet) LogMiss("TListButtons.GetUpAction", uid, 2);
    return def ? def->UpAction : std::string();
}

int32_t TListButtons::GetParent(int32_t uid) const {
    TButtonDef* def = uid < 0 ? nullptr : Find(uid);
    if (!def) LogMiss("TListButtons.GetParent", uid, 3);
    return def ? def->Parent : -1;
}
