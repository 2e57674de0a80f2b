#include "database/URegionDefs.h"

#include "core/UFileParser.h"
#include "core/UFrontEndVars.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionTexture.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace URegionDefs {

TRegionDefs* RegionDefs = nullptr;

} // namespace URegionDefs

namespace {

constexpr int32_t Impassable = UTerrainDef::ImpassableCost;
constexpr int32_t MoveMedFoot = 2;
constexpr int32_t MoveOcean = 7;
constexpr int32_t MoveAllWater = 9;
constexpr double LandUnitsPerDay = 192.0;
constexpr double SeaUnitsPerDay = 384.0;

// The current weather of a region, from the world root's weather model;
// without a world root there is none yet (-1), in which no terrain can be
// crossed.
int32_t CurrentWeather(int32_t region) {
    const TGameSim* sim = UGameSim::GameSim;
    return sim && sim->Weather() ? sim->Weather()->GetWeather(region) : -1;
}

int32_t Round(double value) {
    return int32_t(std::nearbyint(value));
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'a' && a <= 'z') a = char(a - 32);
        if (b >= 'a' && b <= 'z') b = char(b - 32);
        if (a != b) return false;
    }
    return true;
}

// The crossing terrain of a link from a to b (see GetCrossing).
TTerrainDef* LinkCrossing(const TRegionLink& link, int32_t a, int32_t b) {
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t terrain = link.LinkTerrain;
    if (!terrains || terrain < 0) return nullptr;
    if (terrain > terrains->Count() - 1) {
        UProfiler::WriteLog({"TRegionDefs.GetCrossing", "Undefined terrain type", terrain, "between regions",
                             a, "and", b, "please check the region files for erroneous terrain type"},
                            3);
        return nullptr;
    }
    TTerrainDef* def = terrains->Get(terrain);
    return def && def->IsCrossing ? def : nullptr;
}

// Sets one area field of each region of the area; a region that has one
// already is logged and takes the new area all the same.
void AttachArea(TRegionDefs& map, const TArea& area, int32_t TRegionDef::*field, const char* conflict) {
    for (int32_t i = 0; i < area.Count(); ++i) {
        TRegionDef* def = map.Get(area.GetValue(i));
        if (!def) continue;
        if (def->*field != -1)
            UProfiler::WriteLog({"TRegionDefs.Create", "Region", def->UID, def->Name,
                                 "trying to attach to area", area.Name, area.UID, conflict, def->*field},
                                2);
        def->*field = area.UID;
    }
}

} // namespace

// ---- Creation ------------------------------------------------------------------------

TRegionDefs::TRegionDefs(const std::string& regionsFolder) : TMap(regionsFolder) {
    if (USettings::Language == 4 || USettings::Language == 6)
        for (int32_t i = 0; i < Count(); ++i)
            FItems[size_t(i)]->Name = ZUProcUtils::ToPlainAscii(FItems[size_t(i)]->Name);
    AttachAreas();
    CheckAttachments();
    URegionLookup::Regions = this;
}

TRegionDefs::~TRegionDefs() {
    if (URegionLookup::Regions == this) URegionLookup::Regions = nullptr;
}

void TRegionDefs::AttachAreas() {
    const TAreas* areas = UArea::Areas;
    if (!areas) return;
    for (int32_t a = 0; a < areas->Count(); ++a) {
        TArea& area = *areas->TObjectList<TArea>::Get(a);
        if (area.Hierarchy == 1) {
            AttachArea(*this, area, &TRegionDef::GrandArea, "but is already attached to the Grand Area");
        } else if (area.Hierarchy == 0) {
            AttachArea(*this, area, &TRegionDef::MidArea, "but is already attached to the Mid Area");
            const int32_t factor = USettings::sysMapCompressFactor;
            if (factor > 0) {
                int32_t minX = INT32_MAX, minY = INT32_MAX;
                for (int32_t i = 0; i < area.Count(); ++i) {
                    const int32_t region = area.GetValue(i);
                    if (!IsRegion(region)) continue;
                    minX = std::min(minX, Get(region)->PolyMinX);
                    minY = std::min(minY, Get(region)->PolyMinY);
                }
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.3f", factor / 1000.0);
                UProfiler::WriteLog({"Area", area.UID, area.Name, "Min X / Min Y:", minX, minY,
                                     "Compression Factor", ratio, "Compress MinX / MinY",
                                     Round(minX * 1000.0 / factor), Round(minY * 1000.0 / factor)},
                                    0);
            }
        } else if (area.Hierarchy == -2 && USettings::inoReplaceOverlayFour) {
            AttachArea(*this, area, &TRegionDef::LowerArea,
                       "but is already attached to this hierarchy -2 area: ");
        }
        // Areas of no given kind and theaters are land when at least half of
        // their regions are.
        if (area.Kind == -1 || area.IsTheater()) {
            int32_t land = 0;
            for (int32_t i = 0; i < area.Count(); ++i) {
                const int32_t region = area.GetValue(i);
                if (IsRegion(region) && IsLandRegion(region)) ++land;
            }
            area.Kind = 2 * land >= area.Count() ? 0 : 2;
            if (area.IsTheater() && land == 0) area.IsAllWater = true;
        }
    }
}

void TRegionDefs::CheckAttachments() {
    const bool prototype = USettings::sysIsPrototype;
    const int32_t severity = prototype ? 0 : 2;
    for (int32_t i = 0; i < Count(); ++i) {
        TRegionDef& def = *Get(i);
        if (def.Kind == 1) continue;
        if (def.GrandArea == -1) {
            UProfiler::WriteLog(
                {"TRegionDefs.Create", "Region", def.UID, def.Name, "is not attached to any Grand Area"},
                severity);
            if (prototype) def.GrandArea = 0;
        }
        if (def.MidArea == -1) {
            UProfiler::WriteLog(
                {"TRegionDefs.Create", "Region", def.UID, def.Name, "is not attached to any Mid Area"},
                severity);
            if (prototype) def.MidArea = 0;
        }
    }
}

// ---- Terrain ---------------------------------------------------------------------------

TTerrainDef* TRegionDefs::GetTerrainDef(int32_t region) const {
    const TRegionDef* def = Get(region);
    return def ? def->GetTerrainDef() : nullptr;
}

std::string TRegionDefs::GetTerrainName(int32_t region) const {
    const TTerrainDef* terrain = GetTerrainDef(region);
    return terrain ? terrain->Name : std::string();
}

int32_t TRegionDefs::GetHideBonus(int32_t region, int32_t weather) const {
    const TTerrainDef* terrain = GetTerrainDef(region);
    return terrain ? terrain->GetHideBonus(weather) : 0;
}

bool TRegionDefs::IsLandRegion(int32_t region) const {
    const TRegionDef* def = Get(region);
    if (!def) return false;
    // A known terrain type straight from the list (the definitions' look-up
    // gives that same entry); any other goes through it for its log line.
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t type = def->GetTerrainType();
    if (terrains && type >= 0 && type < terrains->Count()) return terrains->Item(type)->Kind == 0;
    const TTerrainDef* terrain = def->GetTerrainDef();
    return terrain && terrain->Kind == 0;
}

bool TRegionDefs::IsLandOrClosedWater(int32_t region, int32_t weather) const {
    const TTerrainDef* terrain = GetTerrainDef(region);
    if (!terrain) return false;
    return terrain->Kind == 0 || terrain->GetDayCost(weather, MoveAllWater) == Impassable;
}

bool TRegionDefs::IsNavigable(int32_t region, int32_t weather) const {
    const TTerrainDef* terrain = GetTerrainDef(region);
    return terrain && terrain->Kind != 0 && terrain->GetDayCost(weather, MoveAllWater) != Impassable;
}

bool TRegionDefs::IsRiverRegion(int32_t region) const {
    const TRegionDef* def = Get(region);
    if (!def) return false;
    const int32_t terrain = def->GetTerrainType();
    return terrain == 17 || terrain == 18 || terrain == 51 || terrain == 52 || terrain == 53;
}

bool TRegionDefs::IsOceanRegion(int32_t region) const {
    const TRegionDef* def = Get(region);
    return def && (def->GetTerrainType() == 1 || def->GetTerrainType() == 2);
}

// ---- Neighbours ------------------------------------------------------------------------

void TRegionDefs::GetRegionsList(int32_t start, TIntList& output, int32_t depth, bool clear,
                                 const TIntList* exclusion) const {
    if (clear) output.Clear();
    std::vector<int32_t> found;
    GetRegionsList(start, found, depth, exclusion);
    for (const int32_t uid : found)
        output.AddValue(uid);
}

void TRegionDefs::GetRegionsList(int32_t start, std::vector<int32_t>& found, int32_t depth,
                                 const TIntList* exclusion) const {
    found.assign(1, start);
    if (depth <= 0) return;
    // Ring by ring: a region walked once has listed every region it links
    // to, so each ring walks only the regions the ring before added, in the
    // order they were added.
    std::vector<bool> seen(size_t(std::max(0, Count())), false);
    const auto listed = [&](int32_t uid) {
        if (uid >= 0 && uid < Count()) return bool(seen[size_t(uid)]);
        return std::find(found.begin(), found.end(), uid) != found.end();
    };
    if (start >= 0 && start < Count()) seen[size_t(start)] = true;
    size_t ring = 0;
    for (int32_t round = 0; round < depth; ++round) {
        const size_t end = found.size();
        for (size_t i = ring; i < end; ++i) {
            const TRegionDef* def = Get(found[i]);
            if (!def) continue;
            for (int32_t l = 0; l < def->Links.Count(); ++l) {
                const int32_t target = def->Links.Get(l)->RegionID;
                if ((exclusion && exclusion->Contains(target, false)) || listed(target)) continue;
                if (target >= 0 && target < Count()) seen[size_t(target)] = true;
                found.push_back(target);
            }
        }
        ring = end;
    }
}

void TRegionDefs::GetAdjWaterRegionsList(int32_t region, TIntList& output, bool ocean) const {
    output.Clear();
    const TRegionDef* def = Get(region);
    if (!def) return;
    const int32_t moveType = ocean ? MoveOcean : MoveAllWater;
    for (int32_t l = 0; l < def->Links.Count(); ++l) {
        const TRegionLink& link = *def->Links.Get(l);
        const int32_t target = link.RegionID;
        if (IsLandRegion(target)) continue;
        const int32_t weather = CurrentWeather(target);
        const TTerrainDef* crossing = GetCrossing(region, target);
        if (crossing && crossing->GetDayCost(weather, moveType) == Impassable) continue;
        const TTerrainDef* terrain = GetTerrainDef(target);
        if (terrain && terrain->GetDayCost(weather, moveType) != Impassable) output.AddValue(target);
    }
}

void TRegionDefs::GetAdjLandRegionsList(int32_t region, TIntList& output, bool includeAll) const {
    output.Clear();
    const TRegionDef* def = Get(region);
    if (!def) return;
    for (int32_t l = 0; l < def->Links.Count(); ++l) {
        const int32_t target = def->Links.Get(l)->RegionID;
        if (!IsLandRegion(target)) continue;
        if (!includeAll) {
            const TTerrainDef* crossing = GetCrossing(region, target);
            if (crossing && crossing->GetDayCost(0, MoveMedFoot) == Impassable) continue;
        }
        output.AddValue(target);
    }
}

int32_t TRegionDefs::GetNearestLandRegion(int32_t region) const {
    if (IsLandRegion(region)) return region;
    const TRegionDef* def = Get(region);
    if (!def) return region;
    int32_t nearest = -1, nearestDistance = 0;
    for (int32_t l = 0; l < def->Links.Count(); ++l) {
        const int32_t target = def->Links.Get(l)->RegionID;
        if (!IsLandRegion(target)) continue;
        const int32_t distance = CalcDistance(region, target, false);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = target;
            nearestDistance = distance;
        }
    }
    return nearest < 0 ? region : nearest;
}

int32_t TRegionDefs::CountAdjLandRegions(int32_t region, bool includeAll) const {
    TIntList list;
    GetAdjLandRegionsList(region, list, includeAll);
    return list.Count();
}

int32_t TRegionDefs::GetAdjWaterTerrain(int32_t region, int32_t n) const {
    TIntList list;
    GetAdjWaterRegionsList(region, list, false);
    if (n < 0 || n >= list.Count()) return -1;
    return Get(list.GetValue(n))->GetTerrainType();
}

void TRegionDefs::CountAdjWaterByTerrain(int32_t region, int32_t& ocean, int32_t& coastal,
                                         int32_t& shallow) const {
    ocean = coastal = shallow = 0;
    TIntList list;
    GetAdjWaterRegionsList(region, list, false);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t terrain = Get(list.GetValue(i))->GetTerrainType();
        if (terrain == 1 || terrain == 2) ++ocean;
        if (terrain == 13) ++coastal;
        if (terrain == 3 || terrain == 4) ++shallow;
    }
}

bool TRegionDefs::HasAdjSeaAccess(int32_t region) const {
    int32_t ocean, coastal, shallow;
    CountAdjWaterByTerrain(region, ocean, coastal, shallow);
    return ocean + coastal > 0;
}

bool TRegionDefs::RegionAreLinked(int32_t a, int32_t b, bool exclude21, bool exclude26) const {
    if (a == -1 || b == -1) {
        UProfiler::WriteLog({"TRegionDefs.RegionAreLinked", "Undefined regions: start", a, "end:", b}, 3);
        return false;
    }
    const TRegionDef* def = Get(a);
    if (!def) return false;
    for (int32_t l = 0; l < def->Links.Count(); ++l) {
        const TRegionLink& link = *def->Links.Get(l);
        if (link.RegionID != b) continue;
        const TTerrainDef* crossing = LinkCrossing(link, a, b);
        if (!crossing) return true;
        if (!(exclude21 && crossing->UID == 21) && !(exclude26 && crossing->UID == 26)) return true;
    }
    return false;
}

void TRegionDefs::GetCommonRegion(int32_t a, int32_t b, TIntList& output) const {
    output.Clear();
    for (int32_t region : {a, b})
        if (!IsRegion(region)) {
            UProfiler::WriteLog({"TRegionDefs.GetCommonRegion", "Unknown region", region}, 3);
            return;
        }
    const TRegionLinks& linksA = Get(a)->Links;
    const TRegionLinks& linksB = Get(b)->Links;
    for (int32_t i = 0; i < linksA.Count(); ++i)
        for (int32_t j = 0; j < linksB.Count(); ++j)
            if (linksA.Get(i)->RegionID == linksB.Get(j)->RegionID) output.AddValue(linksA.Get(i)->RegionID);
}

TTerrainDef* TRegionDefs::GetCrossing(int32_t a, int32_t b) const {
    if (a == -1 || b == -1) {
        UProfiler::WriteLog({"TRegionDefs.GetCrossing", "Undefined regions: start", a, "end:", b}, 3);
        return nullptr;
    }
    const TRegionDef* def = Get(a);
    if (!def) return nullptr;
    const TRegionLink* link = def->Links.FindLink(b);
    return link ? LinkCrossing(*link, a, b) : nullptr;
}

int32_t TRegionDefs::GetCrossingUID(int32_t a, int32_t b) const {
    const TTerrainDef* crossing = GetCrossing(a, b);
    return crossing ? crossing->UID : -1;
}

int32_t TRegionDefs::CalcDistance(int32_t a, int32_t b, bool inDays) const {
    if (a == b) return 0;
    const TRegionDef* first = Get(a);
    const TRegionDef* second = Get(b);
    if (!first || !second) return 0;
    const double distance = UTrigo::Distance(first->XC, first->YC, second->XC, second->YC);
    if (!inDays) return Round(distance);
    const bool landA = IsLandRegion(a), landB = IsLandRegion(b);
    if (!landA && !landB) return Round(distance / SeaUnitsPerDay);
    if (landA && landB) return Round(distance / LandUnitsPerDay);
    return std::max(1, Round(2.0 * distance / (SeaUnitsPerDay + LandUnitsPerDay)));
}

int32_t TRegionDefs::GetTransLink(int32_t a, int32_t b) const {
    const TRegionDef* def = Get(a);
    int32_t value = -1;
    if (def) def->TransLinks.TryGetValue(b, value, -1);
    return value;
}

void TRegionDefs::GetRegionsByNamePrefix(const std::string& text, TMixedDoubleList& output) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TUIDObject& def = *FItems[size_t(i)];
        if (StartsWithNoCase(def.Name, text)) output.Add(def.UID, def.Name);
    }
}

// ---- Display and editing ------------------------------------------------------------------

uint32_t TRegionDefs::GetTerrainColor(int32_t region, bool capAlpha) const {
    using namespace USettings;
    const TRegionDef* def = Get(region);
    uint32_t colour = colPlain;
    switch (def ? def->GetTerrainType() : -1) {
    case 5:
        colour = colPrairie;
        break;
    case 16:
        colour = colSwamp;
        break;
    case 12:
        colour = colMarsh;
        break;
    case 7:
        colour = colWood;
        break;
    case 10:
        colour = colDesert;
        break;
    case 9:
        colour = colMountain;
        break;
    case 11:
        colour = colImpMount;
        break;
    case 14:
        colour = colHill;
        break;
    case 6:
        colour = colForest;
        break;
    case 15:
        colour = colWoodHill;
        break;
    case 8:
        colour = colWilderness;
        break;
    case 4:
        colour = colRiver;
        break;
    case 3:
        colour = colRiverFrz;
        break;
    case 13:
        colour = colCoastal;
        break;
    case 1:
        colour = colOcean;
        break;
    case 2:
        colour = colOceanFrz;
        break;
    case 29:
        colour = colSteppes;
        break;
    case 30:
        colour = colAlpine;
        break;
    case 31:
        colour = colBocage;
        break;
    case 32:
        colour = colMoor;
        break;
    default:
        break;
    }
    return capAlpha ? UGlobProc::LimitAlpha(colour, int32_t(UFrontEndVars::clrHighlightGreen >> 24)) : colour;
}

std::string TRegionDefs::GetRegionTextureName(int32_t /*region*/) const {
    return URegionTexture::Source ? URegionTexture::Source->GetRegionTextureName() : "NothingBitmap.bmp";
}

void TRegionDefs::SetRegionCoordinate(int32_t region, int32_t n, int32_t x, int32_t y) const {
    const TRegionDef* def = Get(region);
    if (!def) return;
    const std::string uid = std::to_string(def->UID);
    const std::string path = UGlobVar::RegionsFolder + "/" + uid + def->Name + ".rgn";
    std::string file;
    if (UPlatFiles::FileExists(path)) {
        file = path;
    } else {
        const std::vector<std::string> found = UPlatFiles::SplitLines(
            ZUProcUtils::ListFiles(UGlobVar::RegionsFolder + "/" + uid + "*.rgn", true));
        if (found.size() == 1) {
            file = found[0];
        } else {
            for (const std::string& candidate : found) {
                const size_t slash = candidate.find_last_of('/');
                if (ZUProcUtils::ExtractNumber(
                        slash == std::string::npos ? candidate : candidate.substr(slash + 1)) == def->UID) {
                    file = candidate;
                    break;
                }
            }
        }
    }
    if (file.empty()) {
        UPlatDialogs::ShowMessage("File " + path + " does not exist, can't edit coordinate.");
        return;
    }
    TFileParser::WriteValue(file, "Coo" + std::to_string(n),
                            std::to_string(x) + "|" + std::to_string(y) + "|0", false);
}

// ---- The areas' questions ------------------------------------------------------------------

int32_t TRegionDefs::GetGrandAreaUID(int32_t region) const {
    const TRegionDef* def = Get(region);
    return def ? def->GrandArea : -1;
}

int32_t TRegionDefs::GetMidAreaUID(int32_t region) const {
    const TRegionDef* def = Get(region);
    return def ? def->MidArea : -1;
}

const TRegionLinks& TRegionDefs::GetLinks(int32_t region) const {
    static const TRegionLinks none;
    const TRegionDef* def = Get(region);
    return def ? def->Links : none;
}

int32_t TRegionDefs::GetMostValuableRegion(const TIntList& regions) const {
    const TGameSim* sim = UGameSim::GameSim;
    const TRegionCmns* commons = sim ? sim->RegionCmns() : nullptr;
    return commons ? commons->GetMostValuableRegion(regions) : -1;
}
