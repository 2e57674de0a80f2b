#include "world/UMap.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"
#include "core/ZUProcUtils.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

const std::string LoaderName = "TListRegionDefs.Create";

// A map coordinate of a file scaled by sysMapCoordinatesCoeff percent,
// rounded halves to even; the product wraps as 32-bit integers do.
int32_t Scaled(int32_t value) {
    const int32_t product = int32_t(uint32_t(uint64_t(int64_t(value) * USettings::sysMapCoordinatesCoeff)));
    return int32_t(std::nearbyint(product / 100.0));
}

// The value of a text of "-" and one to nine digits; false for any other
// text, which the general conversions then read (they give this same value
// for such a text). Most numbers of the region data are of this kind.
bool DecimalText(std::string_view text, int32_t& value) {
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == first || text.size() - first > 9) return false;
    int32_t v = 0;
    for (size_t i = first; i < text.size(); ++i) {
        const unsigned digit = unsigned(text[i]) - unsigned('0');
        if (digit > 9) return false;
        v = v * 10 + int32_t(digit);
    }
    value = first ? -v : v;
    return true;
}

// The value of a text of "-" and digits (blanks around it ignored); false,
// with 0, for any other text.
bool PlainInt(std::string_view text, int32_t& value) {
    if (DecimalText(text, value)) return true;
    value = ZUProcUtils::SafeStrToInt(std::string(text), true, ZUProcUtils::NoValue);
    if (value != ZUProcUtils::NoValue) return true;
    value = 0;
    return false;
}

int32_t PlainIntOrZero(std::string_view text) {
    int32_t value;
    PlainInt(text, value);
    return value;
}

// The fields of a text parted by runs of a separator, one after the other,
// as ZUProcUtils::SplitToList finds them: empty fields do not count.
class TFieldReader {
public:
    TFieldReader(std::string_view text, char separator) : FText(text), FSeparator(separator) {}
    // The next field; false when there is none.
    bool Next(std::string_view& field) {
        while (FPos < FText.size() && FText[FPos] == FSeparator)
            ++FPos;
        if (FPos >= FText.size()) return false;
        const size_t start = FPos;
        while (FPos < FText.size() && FText[FPos] != FSeparator)
            ++FPos;
        field = FText.substr(start, FPos - start);
        return true;
    }

private:
    std::string_view FText;
    char FSeparator;
    size_t FPos = 0;
};

// The first `count` "|" fields of a text read as ZUProcUtils::GetIntField(
// text, n, '|', 0, 1) reads field n: 0 for a missing field or one that is not
// an integer.
template <size_t count>
std::array<int32_t, count> IntFields(std::string_view text) {
    std::array<int32_t, count> values{};
    TFieldReader fields(text, '|');
    std::string_view field;
    for (size_t k = 0; k < count && fields.Next(field); ++k)
        if (!DecimalText(field, values[k])) values[k] = ZUProcUtils::GetIntField(std::string(field), 1, '|', 0, 1);
    return values;
}

// A "|" field read as ZUProcUtils::GetFloatField(field, 1, '|') reads it.
double FloatField(std::string_view field) {
    int32_t value;
    // "-0" is the negative zero of a real number
    if (DecimalText(field, value) && (value != 0 || field[0] != '-')) return double(value);
    return ZUProcUtils::GetFloatField(std::string(field), 1, '|');
}

// The coordinates of a text of "&" entries of "|" fields into the list, as
// TCoo::LoadCooList(text, list, percent, true) reads them.
void LoadCoos(std::string_view text, TListCoo* list) {
    list->Clear();
    TFieldReader entries(text, '&');
    std::string_view entry;
    for (int32_t n = 0; n < ZUProcUtils::MaxSplitFields && entries.Next(entry); ++n) {
        const auto v = IntFields<3>(entry);
        list->AddCoo(Scaled(v[0]), Scaled(v[1]), Scaled(v[2]));
    }
}

// The key and value lines of one region record, read as the data-file parser
// reads a file: the first line whose key (the text before its "=", trimmed)
// equals the key, case ignored; the value is the rest of the trimmed line
// with its leading blanks, "=" and TABs removed.
//
// The keys are found through an open-addressing table of views into the
// lines, built once per record: a region file has a few hundred keys, and a
// look-up allocates nothing.
class TRegionRecord {
public:
    TRegionRecord(const std::vector<std::string>& lines, bool cached, std::string source)
        : Cached(cached), Source(std::move(source)), FLines(lines) {
        size_t capacity = 16;
        while (capacity < lines.size() * 2)
            capacity *= 2;
        FMask = capacity - 1;
        FSlots.assign(capacity, TSlot{});
        std::string_view key;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!UFileParser::LineKey(lines[i], key)) continue;
            const uint64_t h = UFileParser::KeyHash(key);
            const uint32_t tag = uint32_t(h >> 32);
            size_t slot = size_t(h) & FMask;
            while (FSlots[slot].Line != NoLine &&
                   (FSlots[slot].Tag != tag || !UFileParser::SameKey(FSlots[slot].Key, key)))
                slot = (slot + 1) & FMask;
            if (FSlots[slot].Line == NoLine) FSlots[slot] = TSlot{key, tag, uint32_t(i)}; // the first line keeps the key
        }
    }

    // The key's value, a view into the record's line; false when no line has
    // the key.
    bool FindView(std::string_view key, std::string_view& value) const {
        if (key.empty()) return false;
        const uint64_t h = UFileParser::KeyHash(key);
        const uint32_t tag = uint32_t(h >> 32);
        for (size_t slot = size_t(h) & FMask; FSlots[slot].Line != NoLine; slot = (slot + 1) & FMask) {
            if (FSlots[slot].Tag != tag || !UFileParser::SameKey(FSlots[slot].Key, key)) continue;
            // The value: after the key (a view into its line, which begins
            // with it once trimmed) and the blanks, "=" and TABs there, up to
            // the blanks that end the line.
            const std::string_view line = FLines[FSlots[slot].Line];
            const std::string_view& lineKey = FSlots[slot].Key;
            size_t start = size_t(lineKey.data() - line.data()) + lineKey.size();
            size_t last = line.size();
            while (last > start && static_cast<unsigned char>(line[last - 1]) <= 0x20)
                --last;
            while (start < last && (line[start] == ' ' || line[start] == '=' || line[start] == '\t'))
                ++start;
            value = line.substr(start, last - start);
            return true;
        }
        return false;
    }
    // The key's value; false when no line has the key.
    bool Find(std::string_view key, std::string& value) const {
        std::string_view view;
        if (!FindView(key, view)) return false;
        value.assign(view);
        return true;
    }
    // The key's value, or def when no line has it.
    std::string Text(std::string_view key, const std::string& def) const {
        std::string value;
        return Find(key, value) ? value : def;
    }
    std::string_view TextView(std::string_view key, std::string_view def) const {
        std::string_view value;
        return FindView(key, value) ? value : def;
    }
    // The value of a numbered key; false when absent or empty (the end of a
    // numbered list).
    bool NumberedView(std::string_view key, int32_t n, std::string_view& value) const {
        char name[48];
        if (key.size() > sizeof name - 12) return false;
        key.copy(name, key.size());
        const auto end = std::to_chars(name + key.size(), name + sizeof name, n).ptr;
        return FindView(std::string_view(name, size_t(end - name)), value) && !value.empty();
    }
    bool Numbered(std::string_view key, int32_t n, std::string& value) const {
        std::string_view view;
        if (!NumberedView(key, n, view)) return false;
        value.assign(view);
        return true;
    }

    // The number of lines of the record.
    size_t LineCount() const { return FLines.size(); }

    const bool Cached;        // a record of "Regions.Cached"
    const std::string Source; // the record text (cut to 255 characters) or the file's path

private:
    static constexpr uint32_t NoLine = uint32_t(-1);
    struct TSlot {
        std::string_view Key; // the line's key, trimmed, as written
        uint32_t Tag = 0;     // the upper half of the key's hash
        uint32_t Line = NoLine;
    };

    const std::vector<std::string>& FLines;
    std::vector<TSlot> FSlots;
    size_t FMask = 0;
};

void LogMissingKey(const TRegionRecord& record, const char* message, const std::string& key) {
    UProfiler::WriteLog({LoaderName, message, key, "in file", record.Source}, 3);
}

// The record's UID text ("0", logged, when it has none).
std::string ReadUIDText(const TRegionRecord& record) {
    std::string text;
    if (record.Find("UID", text)) return text;
    UProfiler::WriteLog(
        {LoaderName, "Failed to retrieve key", "UID", record.Cached ? "in record" : "in file", record.Source},
        3);
    return "0";
}

int32_t TileSize(const std::string& picture, bool height) {
    TPictureSizes* pictures = UPictureSizes::Pictures;
    if (!pictures) return 0;
    return height ? pictures->GetTileHeight(picture) : pictures->GetTileWidth(picture);
}

// Every key of a record but its UID, in the order of the region files.
void ReadRegionKeys(TRegionDef& def, const TRegionRecord& record, const std::string& uidText) {
    const int32_t percent = USettings::sysMapCoordinatesCoeff;
    std::string value;

    if (!record.Find("Name", value)) {
        UProfiler::WriteLog({LoaderName, "Failed to retrieve key ", "Name", "in file", record.Source}, 3);
        value.clear();
    }
    def.Name = value;
    std::string localName;
    TFileParser::GetParseVar("RegionName" + uidText, true, localName);
    if (!localName.empty()) def.Name = localName;
    def.FileName = record.Text("FileName", def.Name);

    static const char* const pointKeys[4] = {"x", "y", "xc", "yc"};
    int32_t* const points[4] = {&def.X, &def.Y, &def.XC, &def.YC};
    int32_t uid;
    bool numeric = PlainInt(uidText, uid);
    std::string_view view;
    for (int32_t i = 0; i < 4; ++i) {
        if (!record.FindView(pointKeys[i], view)) {
            LogMissingKey(record, "Failed to retrieve key", pointKeys[i]);
            view = "0";
        }
        int32_t v;
        numeric = PlainInt(view, v) && numeric;
        *points[i] = Scaled(v);
    }

    std::string bitmap;
    if (!record.Find("Bitmap", bitmap) && record.Cached)
        LogMissingKey(record, "Failed to retrieve key", "Bitmap");
    def.BitmapName = bitmap;
    if (!record.Find("WinterBmp", value)) {
        value = bitmap;
        if (record.Cached)
            UProfiler::WriteLog({LoaderName, "Failed to retrieve key", "WinterBmp",
                                 "in file, reverting to standard bitmap", record.Source},
                                0);
    }
    def.WinterBitmapName = value;

    def.SetTerrainType(PlainIntOrZero(record.TextView("TerrainType", "0")));
    if (def.GetTerrainType() < 0) {
        def.SetTerrainType(0);
        UProfiler::WriteLog({LoaderName, "Erroneous Terrain Type for region (UID/Name)", def.UID, def.Name,
                             ", reverting to 0"},
                            2);
    }
    int32_t facing;
    if (!PlainInt(record.TextView("SprFacing", "0"), facing) || facing < 0 || facing > 7) {
        facing = 1;
        UProfiler::WriteLog({LoaderName, "Erroneous Sprite Facing for region (UID/Name)", def.UID, def.Name,
                             ", reverting to 1"},
                            0);
    }
    def.SprFacing = facing;
    def.StraitBlock = PlainIntOrZero(record.TextView("StraitBlock", "0"));
    def.Kind = PlainIntOrZero(record.TextView("Kind", "0"));
    def.FixedSprite = PlainIntOrZero(record.TextView("FixedSprite", "0"));

    int32_t displayCount = 0;
    if (!record.Find("DisplayNb", value) || !PlainInt(value, displayCount)) {
        UProfiler::WriteLog({LoaderName, "Display Nb is not a numeric in file", record.Source}, 3);
        displayCount = 0;
    }
    // A count beyond the record's lines names keys that cannot all be
    // there: only as many as it has lines are looked for.
    if (size_t(std::max(displayCount, 0)) > record.LineCount()) {
        UProfiler::WriteLog({LoaderName, "Display Nb", displayCount, "is more than the lines of file", record.Source},
                            3);
        displayCount = int32_t(record.LineCount());
    }
    std::string joined;
    for (int32_t i = 0; i < displayCount; ++i) {
        if (!record.NumberedView("Coo", i, view)) {
            UProfiler::WriteLog({LoaderName, "Undefined Coordinate #", i, "into file", record.Source}, 3);
            continue;
        }
        joined += view;
        joined += '&';
    }
    LoadCoos(joined, &def.DisplayCoos);

    joined.clear();
    for (int32_t i = 0; record.NumberedView("Poly", i, view); ++i) {
        joined += view;
        joined += '&';
    }
    LoadCoos(joined, &def.Polygon);
    def.Polygon.ToSegments(&def.PolygonEdges, true);
    def.PolygonPoints = def.Polygon.ToPointArray();
    if (!numeric)
        UProfiler::WriteLog({LoaderName, "x, y, xc, yc or UID is not a numeric in file", record.Source}, 3);

    const float scale = float(percent) / 100.0f;
    for (int32_t i = 0; record.NumberedView("Triangle", i, view); ++i) {
        // Nine "|" fields, runs of "|" counting as one; a missing or bad one is 0.
        TFieldReader fields(view, '|');
        std::string_view field;
        float v[9];
        for (size_t k = 0; k < 9; ++k)
            v[k] = fields.Next(field) ? float(FloatField(field)) * scale : 0.0f;
        def.Triangles.Add(std::make_unique<TTriangle>(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]));
    }
    def.PolyMinX = Scaled(PlainIntOrZero(record.TextView("PolyMinX", "0")));
    def.PolyMinY = Scaled(PlainIntOrZero(record.TextView("PolyMinY", "0")));
    def.PolyMaxX = Scaled(PlainIntOrZero(record.TextView("PolyMaxX", "0")));
    def.PolyMaxY = Scaled(PlainIntOrZero(record.TextView("PolyMaxY", "0")));
    def.Width = def.PolyMaxX - def.PolyMinX;
    def.Height = def.PolyMaxY - def.PolyMinY;

    // One link per neighbour; every entry is kept in the adjacency list.
    std::set<std::string> linked;
    for (int32_t i = 0; record.Numbered("Adjacency", i, value); ++i) {
        const int32_t neighbour = PlainIntOrZero(value);
        if (value != "-1" && linked.insert(value).second) def.Links.AddLink(neighbour);
        def.Adjacencies.AddValue(neighbour);
    }

    // A decoration whose kind the definitions do not hold is left out (its
    // look-up logged the cause): nothing could draw it. Without any
    // definitions (the background host loads none) every decoration stays,
    // without its definition.
    for (int32_t i = 0; record.NumberedView("Doodad", i, view); ++i) {
        const auto v = IntFields<3>(view);
        auto doodad = std::make_unique<TDoodad>(v[0], Scaled(v[1]), Scaled(v[2]));
        if (doodad->Def || !UDoodad::DoodadDefs) def.Doodads.Add(std::move(doodad));
    }
    def.MinX = def.PolyMinX;
    def.MinY = def.PolyMinY;
    def.MaxX = def.PolyMaxX;
    def.MaxY = def.PolyMaxY;
    for (int32_t i = 0; i < def.Doodads.Count(); ++i) {
        const TDoodad& doodad = *def.Doodads.Get(i);
        if (!doodad.Def) continue; // no picture to widen the bounds
        int32_t width = TileSize(doodad.Def->ImageID, false);
        int32_t height = TileSize(doodad.Def->ImageID, true);
        if (!doodad.Def->AltImageID.empty()) {
            width = std::max(width, TileSize(doodad.Def->AltImageID, false));
            height = std::max(height, TileSize(doodad.Def->AltImageID, true));
        }
        def.MinX = std::min(def.MinX, doodad.X);
        def.MinY = std::min(def.MinY, doodad.Y);
        def.MaxX = std::max(def.MaxX, doodad.X + width);
        def.MaxY = std::max(def.MaxY, doodad.Y + height);
    }

    for (int32_t i = 0; record.NumberedView("JumpLink", i, view); ++i) {
        const auto [target, terrain] = IntFields<2>(view);
        TRegionLink* link = def.Links.FindLink(target);
        if (!link) link = def.Links.Get(def.Links.AddLink(target));
        link->LinkTerrain = terrain;
    }
    for (int32_t i = 0; record.NumberedView("TransLink", i, view); ++i) {
        const auto v = IntFields<2>(view);
        def.TransLinks.Add(v[0], v[1]);
    }
}

// The lines of a file as the data-file parser reads them (aliases replaced),
// taken out of the parser's cache for the time of the reading and put back
// afterwards, so that nothing is copied.
class TBorrowedLines {
public:
    explicit TBorrowedLines(const std::string& file) {
        TFileParser::PreLoad(file);
        Lines.swap(TFileParser::GetLines());
    }
    ~TBorrowedLines() { TFileParser::GetLines().swap(Lines); }
    TBorrowedLines(const TBorrowedLines&) = delete;
    TBorrowedLines& operator=(const TBorrowedLines&) = delete;

    std::vector<std::string> Lines;
};

// The text of a cache record for the messages: its lines, cut to 255 characters.
std::string RecordText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
        if (text.size() >= 255) break;
    }
    if (text.size() > 255) text.resize(255);
    return text;
}

std::string RegionFile(const TRegionDef& def) {
    return UGlobVar::RegionsFolder + "/" + std::to_string(def.UID) + def.Name + ".rgn";
}

} // namespace

// ---- TRegionDef --------------------------------------------------------------------

TRegionDef::TRegionDef() {
    WorkSlots.fill(-1);
}

TTerrainDef* TRegionDef::GetTerrainDef() const {
    return UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->Get(GetTerrainType()) : nullptr;
}

const std::string& TRegionDef::GetBitmapName() {
    if (BitmapName.empty()) BitmapName = ZUProcUtils::PadLeft(std::to_string(UID), 5, '0') + "Region.bmp";
    return BitmapName;
}

const std::string& TRegionDef::GetWinterBitmapName() {
    if (WinterBitmapName.empty())
        WinterBitmapName = "Winter_" + ZUProcUtils::PadLeft(std::to_string(UID), 5, '0') + "Region.bmp";
    return WinterBitmapName;
}

int32_t TRegionDef::GetFacingAngle() const {
    return UTrigo::DirectionToAngle(SprFacing);
}

void TRegionDef::ReloadDisplayPoints() {
    const std::string file = RegionFile(*this);
    std::vector<std::string> raw;
    if (!UPlatFiles::FileExists(file) || !UPlatFiles::ReadLines(file, raw)) return;
    // The values are read with the aliases replaced; the file keeps its own lines.
    std::vector<std::string> lines = raw;
    TFileParser::SubstituteAliasesInList(lines, UFileParser::AliasMarker);
    const TRegionRecord record(lines, false, file);
    int32_t count = 0;
    if (PlainInt(record.TextView("DisplayNb", "0"), count)) {
        count = std::min(count, int32_t(record.LineCount())); // no more keys than lines
        std::string joined, value;
        for (int32_t i = 0; i < count; ++i)
            if (record.Numbered("Coo", i, value)) joined += value + "&";
        TCoo::LoadCooList(joined, &DisplayCoos, USettings::sysMapCoordinatesCoeff, true);
    }
    std::string text;
    for (const auto& line : raw)
        text += line + "\r\n";
    UPlatFiles::WriteFile(file, text);
}

// ---- TMap --------------------------------------------------------------------------

TMap::TMap(const std::string& regionsFolder) {
    LoadRegionDefsFromCache(regionsFolder);
    LoadFromFile(UGlobVar::GameDataFolder + "/Map.ini");
}

TMap::~TMap() = default;

void TMap::LoadRegionDefsFromCache(const std::string& folder) {
    const std::string cache = folder + "/Regions.Cached";
    int32_t read = 0;
    auto summary = [&read] {
        UProfiler::WriteLog({"TListRegionDefs.Create ", read, " Regions definitions loaded."}, 0);
    };
    try {
        if (UPlatFiles::FileExists(cache)) {
            UProfiler::WriteLog({LoaderName, "Regions are cached."}, 0);
            const TBorrowedLines borrowed(cache);
            const std::vector<std::string>& lines = borrowed.Lines;
            // A record runs up to its end marker; lines outside records join
            // the next one. An empty record ends the reading.
            size_t i = 0;
            while (i < lines.size()) {
                std::vector<std::string> recordLines;
                for (; i < lines.size() && lines[i] != "#RegionEnd#"; ++i)
                    if (lines[i] != "#RegionStart#") recordLines.push_back(lines[i]);
                ++i;
                if (recordLines.empty()) break;
                const TRegionRecord record(recordLines, true, RecordText(recordLines));
                auto def = std::make_unique<TRegionDef>();
                TRegionDef& region = *def;
                Add(std::move(def));
                ++read;
                const std::string uidText = ReadUIDText(record);
                PlainInt(uidText, region.UID);
                ReadRegionKeys(region, record, uidText);
            }
        } else {
            LoadRegionDefsFromFiles(folder, read);
        }
    } catch (...) {
        summary();
        throw;
    }
    summary();
    Sort(UGlobProc::CompareUID);
    if (!CheckUIDSequence())
        UProfiler::WriteLog({LoaderName,
                             "Regions definitions have some discrepancies, make sure that 1 - the "
                             "regions UID are numbered in sequence, 2 - Start from zero"},
                            3);
}

void TMap::LoadRegionDefsFromFiles(const std::string& folder, int32_t& read) {
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(folder + "/*.rgn", true));
    read = int32_t(files.size());
    // The UIDs loaded, so that the list's own (logging, linear) redundancy
    // test runs only for a UID that is there.
    std::unordered_set<int32_t> loaded;
    loaded.reserve(files.size());
    for (const std::string& file : files) {
        const TBorrowedLines borrowed(file);
        const TRegionRecord record(borrowed.Lines, false, file);
        const std::string uidText = ReadUIDText(record);
        int32_t uid;
        PlainInt(uidText, uid);
        if (loaded.count(uid) && IsRedundant(uid)) continue; // the first file keeps the UID
        loaded.insert(uid);
        auto def = std::make_unique<TRegionDef>();
        TRegionDef& region = *def;
        region.UID = uid;
        Add(std::move(def));
        ReadRegionKeys(region, record, uidText);
    }
}

bool TMap::CheckUIDSequence() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->UID != i) return false;
    return true;
}

void TMap::LoadFromFile(const std::string& file) {
    if (!UPlatFiles::FileExists(file)) {
        UProfiler::WriteLog({"TMap.LoadFromFile", "File not found:", file}, 2);
        return;
    }
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(file, lines);
    LanePoints.Clear();
    LaneKinds.Clear();
    LaneNames.Clear();
    FLaneOrigins.Clear();
    FLaneDestinations.Clear();
    int32_t index = 0;
    std::vector<std::string> record;
    while (index < int32_t(lines.size())) {
        const bool closed =
            TFileParser::ReadNextRecord(lines, "{ZUL_Lanes}", "{/ZUL_Lanes}", index, record, false);
        ++index;
        // Only a closed record of exactly five lines is a lane.
        if (!closed || record.size() != 5) continue;
        auto points = std::make_unique<TListCoo>();
        points->LoadFromText(record[3], USettings::sysMapCoordinatesCoeff);
        if (points->Count() == 0) {
            UProfiler::WriteLog({"TMap.LoadFromFile", "While reading ZUL lane", record[0], record[1],
                                 record[2], record[3], record[4], "no coordinate were found."},
                                2);
            continue;
        }
        LaneKinds.AddValue(ZUProcUtils::SafeStrToInt(record[1], true, 0));
        LaneNames.Add(record[2]);
        LanePoints.Add(std::move(points));
    }
}

void TMap::ReportOutOfRange(int32_t index) const {
    UProfiler::WriteLog({"TMap.Get:", "RegionDef Index out of range (Index/MaxIndex):", index, Count() - 1},
                        3);
}

int32_t TMap::GetRegionAtPoint(int32_t x, int32_t y) const {
    const TPoint point{x, y};
    for (int32_t i = 0; i < Count(); ++i) {
        const auto& def = static_cast<const TRegionDef&>(*FItems[size_t(i)]);
        if (x < def.PolyMinX || x > def.PolyMaxX || y < def.PolyMinY || y > def.PolyMaxY) continue;
        if (UTrigo::PointInPolygon(def.PolygonPoints, point)) return i;
    }
    return -1;
}

int32_t TMap::LaneEnd(int32_t lane, bool last, const char* operation) const {
    TIntList& cache = last ? FLaneDestinations : FLaneOrigins;
    if (cache.Count() == 0)
        for (int32_t i = 0; i < LaneCount(); ++i) {
            const TListCoo& points = *LanePoints.Get(i);
            const TCoo& end = *points.Get(last ? points.Count() - 1 : 0);
            cache.AddValue(GetRegionAtPoint(end.X, end.Y));
        }
    if (lane < 0 || lane >= LaneCount()) {
        UProfiler::WriteLog({operation, "Index out of range:", lane}, 3);
        return -1;
    }
    return cache.GetValue(lane);
}

int32_t TMap::GetSeaLaneOrigin(int32_t lane) const {
    return LaneEnd(lane, false, "TMap.GetSeaLaneOrigin");
}

int32_t TMap::GetSeaLaneDestination(int32_t lane) const {
    return LaneEnd(lane, true, "TMap.GetSeaLaneDestination");
}
