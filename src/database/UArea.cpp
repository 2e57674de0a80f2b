#include "database/UArea.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/URegionLookup.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <algorithm>
#include <functional>

using URegionLookup::Regions;

namespace UArea {

TAreas* Areas = nullptr;
TTheaters* Theaters = nullptr;

void CollectTheaters(TTheaters& theaters, const TAreas& areas) {
    theaters.Build(areas);
}

} // namespace UArea

namespace {

// The lines of an area record: its tags and four key lines.
constexpr int32_t AreaRecordLines = 6;
// Rounds of sub-area replacement: one reference per area and round.
constexpr int32_t SubAreaRounds = 64;
// The sub-area marker of "ListParams" (the section sign of the module's code page).
constexpr char SubAreaMarker = '\xA7';

const std::string AreaOpenTag = "{Area}";
const std::string AreaCloseTag = "{/Area}";

// A value that no area file writes: tells an absent key from a present one.
const std::string AbsentKey = "\x01@ABSENT@\x01";

std::string RecordValue(std::vector<std::string>& record, const std::string& key, const std::string& def) {
    std::string value;
    TFileParser::GetValueFromList(record, key, def, value);
    return value;
}

// The record's lines as one text, each line followed by a line break.
std::string RecordText(const std::vector<std::string>& record) {
    std::string text;
    for (const auto& line : record)
        text += line + "\r\n";
    return text;
}

bool HoldsUpperLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Every record of the lines from each opening tag to the first closing tag
// after it (to the end of the lines when there is none), in order.
std::vector<std::vector<std::string>> ReadRecords(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> records;
    const std::string open = ZUProcUtils::UpperAsciiText(AreaOpenTag);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ')
            line.remove_prefix(1);
        if (line.size() < open.size() || ZUProcUtils::UpperAsciiText(std::string(line.substr(0, open.size()))) != open)
            continue;
        int32_t index = int32_t(i);
        std::vector<std::string> record;
        TFileParser::ReadNextRecord(lines, AreaOpenTag, AreaCloseTag, index, record, false);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

// ---- TArea -------------------------------------------------------------------------

int32_t TArea::CountLandRegions(bool extra) const {
    if (!Regions) return 0;
    const TIntList& list = extra ? ExtraRegions : *this;
    int32_t count = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t region = list.GetValue(i);
        if (Regions->IsRegion(region) && Regions->IsLandRegion(region)) ++count;
    }
    return count;
}

int32_t TArea::GetMostValuableRegion() const {
    return Regions ? Regions->GetMostValuableRegion(*this) : -1;
}

void TArea::ExpandByLinks(int32_t depth, bool rebuild, const TIntList* exclusion) {
    if (Count() > 0 && Regions && Regions->IsRegion(GetValue(0)))
        Regions->GetRegionsList(GetValue(0), *this, depth, false, exclusion);
    if (rebuild) RebuildListParams();
}

void TArea::RebuildListParams() {
    ListParams = ToFieldText();
}

void TArea::CopyFrom(const TIntList& source) {
    TIntList::CopyFrom(source);
    const auto* area = dynamic_cast<const TArea*>(&source);
    if (!area || area == this) return;
    UID = area->UID;
    Name = area->Name;
    Hierarchy = area->Hierarchy;
    Color = area->Color;
    Kind = area->Kind;
    InternalName = area->InternalName;
    OverallHarshness = area->OverallHarshness;
    SubAreas.CopyFrom(area->SubAreas);
}

void TArea::ResetWorkValues() {
    LandRatio = NavRatio = LandCoreRatio = NavCoreRatio = 1.0;
}

void TArea::ResetAIValues() {
    ResetWorkValues();
    OwnPowLand = OwnPowNav = OppPowLand = OppPowNav = 0;
    CoreOwnPowLand = CoreOwnPowNav = CoreOwnPowLandRaw = CoreOppPowLand = CoreOppPowNav = 0;
    CoreLeaderCount = CoreSubTypeA = CoreSubTypeB = 0;
    TransportPoints = CorePowPerElement = InitialThreat = 0;
    MaxNeedRgn = MaxValRgn = MaxPickRgn = HQRgn = NavalGatherRgn = nullptr;
    AmphibPlanned = false;
    StratValOwn = StratValAll = 0;
}

// ---- TAreas: loading ------------------------------------------------------------------

TAreas::TAreas(const std::string& areasFile, const std::string& extInfosFile) {
    if (!UPlatFiles::FileExists(areasFile)) {
        UProfiler::WriteLog({"TAreas.Create", "File not found:", areasFile}, 3);
        return;
    }
    ReadAreaRecords(areasFile);
    ResolveSubAreas();
    for (int32_t i = 0; i < Count(); ++i) {
        TArea& area = *FItems[size_t(i)];
        if (HoldsUpperLetter(area.ListParams))
            UProfiler::WriteLog(
                {"TAreas.Create", i, area.Name,
                 "has unconverted alias(es). Check that all regions in Areas.ini are correct.\n\r",
                 area.ListParams},
                2);
        area.ReadFrmStr(area.ListParams, true);
    }
    LoadExtendedInfos(extInfosFile);
    BuildCachePriorities();
}

void TAreas::ReadAreaRecords(const std::string& file) {
    TFileParser::PreLoad(file);
    const std::vector<std::string> lines = TFileParser::GetLines();
    std::vector<std::vector<std::string>> records = ReadRecords(lines);
    for (int32_t record = 0; record < int32_t(records.size()); ++record) {
        std::vector<std::string>& lines6 = records[size_t(record)];
        if (int32_t(lines6.size()) != AreaRecordLines) {
            UProfiler::WriteLog({"TAreas.Create", "Found", int32_t(lines6.size()),
                                 "fields, expected:", AreaRecordLines, "in file:", file, "record:", record},
                                3);
            continue; // the next area takes this record's place: UIDs stay indexes
        }
        auto area = std::make_unique<TArea>();
        const int32_t index = Count();
        ZUProcUtils::TryStrToIntDef(RecordValue(lines6, "UID", ""), area->UID, -1);
        if (area->UID != index) {
            UProfiler::WriteLog({"TAreas.Create", "Erroneous UID for record", index, "found", lines6[1],
                                 "data corrected to", index},
                                2);
            area->UID = index;
        }
        area->Name = RecordValue(lines6, "Name", "");
        ZUProcUtils::TryStrToIntDef(RecordValue(lines6, "Hierarchy", ""), area->Hierarchy, -1);
        if (area->Hierarchy > 1) {
            UProfiler::WriteLog({"TAreas.Create", "Too high Hierarchy level for Area", area->UID, area->Name,
                                 "Data corrected to", 1},
                                2);
            area->Hierarchy = 1;
        }
        area->ListParams = RecordValue(lines6, "ListParams", "");
        TFileParser::SubstituteAliases(area->ListParams, UFileParser::AliasMarker);
        area->InternalName = area->Name;
        Add(std::move(area));
    }
}

void TAreas::ResolveSubAreas() {
    const int32_t count = Count();
    // The references of the file make a graph of areas; a reference between
    // two areas of one cycle would copy the text into itself without end:
    // such a reference is dropped. Tarjan's strongly connected components
    // tell them (a reference from a to b, copied or written, always follows a
    // path of the file's references, so a and b are in one component exactly
    // when b leads back to a).
    const size_t n = static_cast<size_t>(count);
    std::vector<std::vector<int32_t>> edges(n);
    for (int32_t a = 0; a < count; ++a) {
        const std::string& text = FItems[size_t(a)]->ListParams;
        for (size_t p = text.find(SubAreaMarker); p != std::string::npos;
             p = text.find(SubAreaMarker, p + 1)) {
            const size_t end = text.find('|', p + 1);
            int32_t target;
            if (ZUProcUtils::TryStrToIntDef(text.substr(p + 1, end == std::string::npos ? end : end - p - 1),
                                            target, ZUProcUtils::NoValue) &&
                target >= 0 && target < count)
                edges[size_t(a)].push_back(target);
        }
    }
    std::vector<int32_t> component(n, -1), low(n, 0), order(n, -1), stack;
    std::vector<bool> onStack(n, false);
    int32_t counter = 0, components = 0;
    std::function<void(int32_t)> visit = [&](int32_t v) {
        order[size_t(v)] = low[size_t(v)] = counter++;
        stack.push_back(v);
        onStack[size_t(v)] = true;
        for (int32_t w : edges[size_t(v)]) {
            if (order[size_t(w)] < 0) {
                visit(w);
                low[size_t(v)] = std::min(low[size_t(v)], low[size_t(w)]);
            } else if (onStack[size_t(w)]) {
                low[size_t(v)] = std::min(low[size_t(v)], order[size_t(w)]);
            }
        }
        if (low[size_t(v)] != order[size_t(v)]) return;
        int32_t w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack[size_t(w)] = false;
            component[size_t(w)] = components;
        } while (w != v);
        ++components;
    };
    for (int32_t a = 0; a < count; ++a)
        if (!edges[size_t(a)].empty() && order[size_t(a)] < 0) visit(a);

    for (int32_t round = 0; round < SubAreaRounds; ++round) {
        for (int32_t a = 0; a < count; ++a) {
            TArea& area = *FItems[size_t(a)];
            std::string& text = area.ListParams;
            const size_t marker = text.find(SubAreaMarker);
            if (marker == std::string::npos) continue;
            const size_t end = text.find('|', marker + 1);
            const size_t length = (end == std::string::npos ? text.size() : end) - marker;
            const std::string reference = text.substr(marker + 1, length - 1);
            int32_t target;
            if (!ZUProcUtils::TryStrToIntDef(reference, target, ZUProcUtils::NoValue)) {
                UProfiler::WriteLog({"TAreas.Create", reference, "is not a numeric"}, 2);
            } else if (target < 0 || target >= count) {
                UProfiler::WriteLog(
                    {"TAreas.Create, sub-area", target, "is out of bounds, in area", a, area.Name}, 2);
            } else if (target == a ||
                       (component[size_t(a)] >= 0 && component[size_t(a)] == component[size_t(target)])) {
                UProfiler::WriteLog(
                    {"TAreas.Create, sub-area", target, "leads back to itself, in area", a, area.Name}, 2);
            } else {
                area.SubAreas.AddValue(target);
                text.replace(marker, length, FItems[size_t(target)]->ListParams);
                continue;
            }
            // An unresolved reference is dropped; its field stays empty.
            text.erase(marker, length);
        }
    }
    // References still there after the last round (nested too deep, or more
    // than one area can copy) are dropped too.
    for (int32_t a = 0; a < count; ++a) {
        TArea& area = *FItems[size_t(a)];
        std::string& text = area.ListParams;
        for (size_t marker = text.find(SubAreaMarker); marker != std::string::npos;
             marker = text.find(SubAreaMarker, marker)) {
            const size_t end = text.find('|', marker + 1);
            const size_t length = (end == std::string::npos ? text.size() : end) - marker;
            UProfiler::WriteLog({"TAreas.Create, sub-area", text.substr(marker + 1, length - 1),
                                 "is left unresolved after", SubAreaRounds, "rounds, in area", a, area.Name},
                                2);
            text.erase(marker, length);
        }
    }
}

void TAreas::LoadExtendedInfos(const std::string& file) {
    if (!UPlatFiles::FileExists(file)) {
        UProfiler::WriteLog({"TAreas.Create", "File not found:", file}, 2);
        return;
    }
    TFileParser::PreLoad(file);
    const std::vector<std::string> lines = TFileParser::GetLines();
    std::vector<std::vector<std::string>> records = ReadRecords(lines);
    for (int32_t i = 0; i < int32_t(records.size()) && i < Count(); ++i) {
        std::vector<std::string>& record = records[size_t(i)];
        int32_t uid;
        ZUProcUtils::TryStrToIntDef(RecordValue(record, "UID", ""), uid, -1);
        if (uid < 0 || uid >= Count()) {
            UProfiler::WriteLog(
                {"TAreas.Create", "Erroneous UID (alias parsed incorrectly?) in ", RecordText(record)}, 2);
            continue;
        }
        TArea& area = *FItems[size_t(uid)];
        area.Color = UGlobProc::StrToColor(RecordValue(record, "Color", ""));
        area.InternalName = RecordValue(record, "InternalName", area.Name);
        std::string value = RecordValue(record, "Kind", AbsentKey);
        if (value == AbsentKey)
            area.Kind = -1;
        else
            ZUProcUtils::TryStrToIntDef(value, area.Kind, 0);
        value = RecordValue(record, "OverallHarshness", "");
        if (value.find('|') != std::string::npos) {
            area.OverallHarshness = ZUProcUtils::GetIntField(value, 1, '|', 0, 0);
            area.IsSouth = ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(ZUProcUtils::GetField(value, 2, '|', 0))) == "SOUTH";
        } else {
            ZUProcUtils::TryStrToIntDef(value, area.OverallHarshness, 0);
            area.IsSouth = false;
        }
        area.OutlineImg = RecordValue(record, "OutlineImg", "");
        area.MedOutlineImg = RecordValue(record, "MedOutlineImg", "");
        area.SmlOutlineImg = RecordValue(record, "SmlOutlineImg", "");
        ZUProcUtils::TryStrToIntDef(RecordValue(record, "CachePriority", "0"), area.CachePriority, 0);
        value = RecordValue(record, "FullName", "");
        if (!value.empty()) area.Name = value;
        value = RecordValue(record, "Coo", "");
        if (!value.empty()) ZUProcUtils::GetIntPair(value, area.Coo.X, area.Coo.Y);
        area.Coo3 = TPoint{-1000, -1000};
        value = RecordValue(record, "Coo3", "");
        if (!value.empty()) ZUProcUtils::GetIntPair(value, area.Coo3.X, area.Coo3.Y);
    }
    if (!USettings::FullDebug) return;
    const auto all = [this](const std::function<bool(const TArea&)>& test) {
        return std::all_of(FItems.begin(), FItems.end(), [&](const auto& area) { return test(*area); });
    };
    if (all([](const TArea& area) { return area.Kind == 0; }))
        UProfiler::WriteLog(
            {"TAreas.LoadExtendedInfos",
             "No area is of the Naval kind, this sounds suspicious! (Kind = 2 in the Ext infos file)"},
            0);
    if (all([](const TArea& area) { return area.OverallHarshness == 0; }))
        UProfiler::WriteLog({"TAreas.LoadExtendedInfos",
                             "No theaters have a OverallHarshness defined, this sounds "
                             "suspicious! (used to help the AI for some missions)"},
                            0);
}

void TAreas::BuildCachePriorities() {
    // Only the regions of a priority above 0, by UID: an area may list any
    // UID, and a table up to the largest would be of any size.
    FCachePriorities.clear();
    for (const auto& area : FItems) {
        if (area->CachePriority <= 0) continue;
        for (int32_t i = 0; i < area->Count(); ++i) {
            const int32_t region = area->GetValue(i);
            if (region < 0) continue;
            int32_t& entry = FCachePriorities[region];
            entry = std::max(entry, area->CachePriority);
        }
    }
}

// ---- TAreas: look-ups ------------------------------------------------------------------

TArea* TAreas::Get(int32_t uid) const {
    if (uid >= 0 && uid < Count()) return FItems[size_t(uid)].get();
    UProfiler::WriteLog({"TAreas.Get", "Out of bounds Area UID", uid}, 2);
    return nullptr;
}

TArea* TAreas::GetByUID(int32_t uid) const {
    for (const auto& area : FItems)
        if (area->UID == uid) return area.get();
    return nullptr;
}

bool TAreas::RegionInList(int32_t areaUID, int32_t region) const {
    if (areaUID < 0 || areaUID >= Count()) {
        UProfiler::WriteLog({"TAreas.RegionInList", "Out of bounds AreaUID", areaUID}, 2);
        return false;
    }
    return FItems[size_t(areaUID)]->ContainsRegion(region);
}

TArea* TAreas::GetGrandArea(int32_t region) const {
    if (!Regions || !Regions->IsRegion(region)) return nullptr;
    const int32_t uid = Regions->GetGrandAreaUID(region);
    return uid >= 0 && uid < Count() ? FItems[size_t(uid)].get() : nullptr;
}

TArea* TAreas::GetMidArea(int32_t region) const {
    if (!Regions || !Regions->IsRegion(region)) return nullptr;
    return Get(Regions->GetMidAreaUID(region));
}

namespace {

// The regions of an area, sorted, for the many membership tests of one
// comparison with other areas: the area's own list keeps its values as texts
// in file order, and a test of it reads every one of them.
class TRegionSet {
public:
    explicit TRegionSet(const TArea& area) {
        FRegions.reserve(size_t(area.Count()));
        for (int32_t i = 0; i < area.Count(); ++i) FRegions.push_back(area.GetValue(i));
        std::sort(FRegions.begin(), FRegions.end());
    }
    bool Contains(int32_t region) const { return std::binary_search(FRegions.begin(), FRegions.end(), region); }

private:
    std::vector<int32_t> FRegions;
};

} // namespace

void TAreas::GetOverlappingAreas(const TArea& area, TAreaRefs& output) const {
    output.clear();
    const TRegionSet regions(area);
    for (const auto& other : FItems) {
        if (other.get() == &area || other->Hierarchy != area.Hierarchy) continue;
        for (int32_t i = 0; i < other->Count(); ++i)
            if (regions.Contains(other->GetValue(i))) {
                output.push_back(other.get());
                break;
            }
    }
}

namespace {

// True when a region of the candidate has a link into a region of the area.
// True when a region of the candidate links to a region of the area (whose
// regions are `regions`).
bool LinksInto(const TArea& candidate, const TRegionSet& regions) {
    if (!Regions) return false;
    for (int32_t i = 0; i < candidate.Count(); ++i) {
        const int32_t region = candidate.GetValue(i);
        if (!Regions->IsRegion(region)) continue;
        const TRegionLinks& links = Regions->GetLinks(region);
        for (int32_t l = 0; l < links.Count(); ++l)
            if (regions.Contains(links.Get(l)->RegionID)) return true;
    }
    return false;
}

bool AdjacentCandidate(const TArea& area, const TRegionSet& regions, const TArea* candidate, int32_t hierarchy) {
    return candidate && candidate != &area && candidate->Hierarchy == area.Hierarchy &&
           (hierarchy == -1 || candidate->Hierarchy == hierarchy) && LinksInto(*candidate, regions);
}

} // namespace

void TAreas::GetAdjacentAreas(const TArea& area, const TAreaRefs& candidates, TAreaRefs& output,
                              int32_t hierarchy) const {
    output.clear();
    const TRegionSet regions(area);
    for (TArea* candidate : candidates)
        if (AdjacentCandidate(area, regions, candidate, hierarchy)) output.push_back(candidate);
}

void TAreas::GetAdjacentAreasOfUIDs(const TArea& area, const TIntList& candidateUIDs, TAreaRefs& output,
                                    int32_t hierarchy) const {
    output.clear();
    const TRegionSet regions(area);
    for (int32_t i = 0; i < candidateUIDs.Count(); ++i) {
        TArea* candidate = Get(candidateUIDs.GetValue(i));
        if (AdjacentCandidate(area, regions, candidate, hierarchy)) output.push_back(candidate);
    }
}

int32_t TAreas::GetCachePriority(int32_t region) const {
    const auto found = FCachePriorities.find(region);
    return found == FCachePriorities.end() ? 0 : found->second;
}

// ---- TTheaters ---------------------------------------------------------------------------

void TTheaters::Build(const TAreas& areas) {
    for (int32_t i = 0; i < areas.Count(); ++i)
        if (areas.Get(i)->IsTheater()) FItems.push_back(areas.Get(i));
}

TArea* TTheaters::Get(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return FItems[size_t(index)];
}

int32_t TTheaters::IndexOf(const TArea* area) const {
    const auto found = std::find(FItems.begin(), FItems.end(), area);
    return found == FItems.end() ? -1 : int32_t(found - FItems.begin());
}

TArea* TTheaters::GetTheaterOfRegion(int32_t region) const {
    if (!Regions || !Regions->IsRegion(region)) return nullptr;
    const int32_t grand = Regions->GetGrandAreaUID(region);
    for (TArea* theater : FItems)
        if (theater->UID == grand) return theater;
    return nullptr;
}
