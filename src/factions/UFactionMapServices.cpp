// Services of the faction about the map: the regions it has explored, the
// garrison table its structures raise garrisons from, the collection
// centre status of a region for the map overlay, and the display points
// of its stacks.
#include "factions/UFaction.h"

#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// Keeps exploration, garrison rules and map status for the faction. Exploration exists twice:
// ExploredRegions is the text with one '0' or '1' per region, and FExploredTable is a table built
// from it on demand and emptied by the setters. ShareExploration writes the table back into the
// text. The garrison rules stay one text, which AddGarrisonsInfos edits and FindGarrison searches
// through the same parser.
int32_t RegionCount() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs ? defs->Count() : 0;
}

// One entry of the garrison table.
struct TGarrisonEntry {
    int32_t Area = -1, Kind = -1, UnitDef = -1, Chance = 0;
};

// The entries of the table ("&"-terminated), each "|"-separated.
std::vector<std::string> GarrisonEntries(const std::string& table) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('&', start);
        if (end == std::string::npos) end = table.size();
        // Empty pieces between separators are dropped, and a last entry without its closing "&" is
        // still read.
        if (end > start) entries.push_back(table.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// The four numbers of an entry; false when one of them does not read.
bool ReadGarrisonEntry(const std::string& entry, TGarrisonEntry& out) {
    int32_t* fields[] = {&out.Area, &out.Kind, &out.UnitDef, &out.Chance};
    for (int32_t n = 0; n < 4; ++n) {
        const int32_t value = ZUProcUtils::GetIntField(entry, n + 1, '|', ZUProcUtils::NoValue, 1);
        // The fields before the unreadable one are already filled, so callers must drop the entry
        // on false.
        if (value == ZUProcUtils::NoValue) return false;
        *fields[n] = value;
    }
    return true;
}

bool AreaHolds(int32_t areaUID, int32_t regionUID) {
    // Area -1 stands for the whole map, while an area that does not exist holds no region.
    if (areaUID == -1) return true;
    const TAreas* areas = UArea::Areas;
    const TArea* area = areas && areaUID >= 0 && areaUID < areas->Count() ? areas->Get(areaUID) : nullptr;
    return area && area->ContainsRegion(regionUID);
}

} // namespace

bool TFaction::IsRegionExplored(int32_t index) {
    if (!USettings::rulExploration) return true;
    const int32_t regions = RegionCount();
    // An index past the end of the map counts as explored and a negative one as unexplored. Both
    // checks keep the table access below within range.
    if (index >= regions) return true;
    if (index < 0) return false;
    if (FExploredTable.empty()) {
        FExploredTable.assign(size_t(regions), false);
        // A text shorter than the map leaves the remaining regions unexplored, and a longer one is
        // cut.
        const size_t known = std::min(ExploredRegions.size(), size_t(regions));
        for (size_t j = 0; j < known; ++j) FExploredTable[j] = ExploredRegions[j] == '1';
    }
    return FExploredTable[size_t(index)];
}

void TFaction::SetRegionExplored(int32_t index) {
    // The text is what changes, so the table is dropped and the next IsRegionExplored rebuilds it.
    // Merged regions not yet written back by ShareExploration are lost here. A text too short for
    // the index is not extended.
    FExploredTable.clear();
    if (index < 0 || ExploredRegions.size() < size_t(index) + 1) return;
    ExploredRegions[size_t(index)] = '1';
}

void TFaction::SetRegionUnexplored(int32_t index) {
    FExploredTable.clear();
    if (index < 0 || ExploredRegions.size() < size_t(index) + 1) return;
    ExploredRegions[size_t(index)] = '0';
}

void TFaction::SetAllRegionsExplored() {
    ExploredRegions.assign(size_t(RegionCount()), '1');
    FExploredTable.clear();
}

// Adds the other faction's regions to this one's table only; the text stays as it was, and the
// other faction gains nothing in return.
void TFaction::MergeExploredRegions(TFaction& other) {
    if (!USettings::rulExploration) return;
    // Both tables built by asking for their first region.
    IsRegionExplored(0);
    other.IsRegionExplored(0);
    for (size_t r = 0; r < FExploredTable.size() && r < other.FExploredTable.size(); ++r)
        if (other.FExploredTable[r]) FExploredTable[r] = true;
}

void TFaction::ShareExploration(TFaction& other) {
    if (!USettings::rulExploration) return;
    MergeExploredRegions(other);
    std::string text(FExploredTable.size(), '0');
    for (size_t r = 0; r < FExploredTable.size(); ++r)
        if (FExploredTable[r]) text[r] = '1';
    ExploredRegions = std::move(text);
}

// At most one entry of the same area and kind is replaced. The new one goes to the end, and since
// FindGarrison takes the first match, replacing an entry also lowers its priority. Adding area 3,
// kind 1 with a new unit removes the old 3|1 entry and puts the new one behind all others.
void TFaction::AddGarrisonsInfos(int32_t areaUID, int32_t kind, int32_t unitDef, int32_t chance) {
    std::vector<std::string> entries = GarrisonEntries(GarrisonInfos);
    for (size_t i = 0; i < entries.size(); ++i) {
        TGarrisonEntry entry;
        if (ReadGarrisonEntry(entries[i], entry) && entry.Area == areaUID && entry.Kind == kind) {
            entries.erase(entries.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    entries.push_back(std::to_string(areaUID) + "|" + std::to_string(kind) + "|" + std::to_string(unitDef) + "|" +
                      std::to_string(chance) + "|Gar1|Gar2|Gar3|Gar4");
    GarrisonInfos.clear();
    for (const std::string& entry : entries) GarrisonInfos.append(entry).append("&");
    // The check below only writes to the log, and only when the entry just added has a zero area
    // or unit.
    if (!USettings::FullDebug || (areaUID != 0 && unitDef != 0)) return;
    // Aliases the script could not resolve read as 0.
    int32_t zeroAreas = 0, zeroUnits = 0;
    for (const std::string& text : entries) {
        TGarrisonEntry entry;
        if (!ReadGarrisonEntry(text, entry)) continue;
        // A single entry with area 0 passes, as 0 may be a real index; from the second on each one
        // is logged.
        if (entry.Area == 0 && ++zeroAreas > 1)
            UProfiler::WriteLog({"AddGarrisonsInfos", "Aliases seem to be not parsed correctly", "Found", zeroAreas,
                                 "occurences of Area UID 0 used!", "check the Script Command for these values:",
                                 "UnitDef:", unitDef, "Area:", areaUID, "CheckChance:", chance},
                                2);
        if (entry.UnitDef == 0 && ++zeroUnits > 1)
            UProfiler::WriteLog({"AddGarrisonsInfos", "Aliases seem to be not parsed correctly", "Found", zeroUnits,
                                 "occurences of Unit UID 0 used!", "check the Script Command for these values:",
                                 "UnitDef:", unitDef, "Area:", areaUID, "CheckChance:", chance},
                                2);
    }
}

int32_t TFaction::CountGarrisonEntries() const {
    return GarrisonInfos.empty() ? 0 : ZUProcUtils::CountFields(GarrisonInfos, '&');
}

void TFaction::FindGarrison(int32_t regionUID, int32_t kind, int32_t& unitDef, int32_t& chance,
                            bool kindRequired) const {
    // A unitDef of -1 tells the caller that nothing matched; chance is then left untouched and
    // must not be read.
    unitDef = -1;
    if (GarrisonInfos.empty()) return;
    for (const std::string& text : GarrisonEntries(GarrisonInfos)) {
        TGarrisonEntry entry;
        if (!ReadGarrisonEntry(text, entry)) {
            UProfiler::WriteLog({"TFaction.FindGarrison", "Unreadable garrison entry skipped:", text, GetName()}, 2);
            continue;
        }
        if (!AreaHolds(entry.Area, regionUID)) continue;
        // With kindRequired only the exact kind matches; otherwise an entry of kind -1 serves
        // every kind. The first match in table order wins, so a general entry placed early hides a
        // specific one behind it.
        if (entry.Kind != kind && (kindRequired || entry.Kind != -1)) continue;
        unitDef = entry.UnitDef;
        chance = entry.Chance;
        return;
    }
}

std::string TFaction::GetGarrisonName() const { return ULocalize::Localize("strGarrisonName"); }

int32_t TFaction::GetECCStatus(int32_t regionUID) {
    TRegion* record = GetRegions().Fetch(regionUID, false);
    if (!record) return 0;
    // -1 means not yet worked out. The answer is then kept in the region record as 2 for a centre,
    // 1 for a region near one and 0 for neither, so a change to the centres shows only after the
    // field is set back to -1.
    if (record->ECCStatus == -1) {
        if (record->IsECCRegion(false)) record->ECCStatus = 2;
        else record->ECCStatus = record->IsECCOrNearECC(false) ? 1 : 0;
    }
    return record->ECCStatus;
}

// ---- Stack display positions -------------------------------------------------------------------

void TFaction::RegroupArmies() {
    if (!USettings::RegroupArmies) return;
    // Stacks inside their city and fleets in port keep their points.
    for (int32_t g = 0; g < Count(); ++g) Get(g)->RefreshMapPositions();
}
