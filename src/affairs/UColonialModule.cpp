#include "affairs/UColonialModule.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* AreasFileName = "ColonialAreas.ini";
constexpr int MergeFields = 1;
constexpr int32_t FullPenetration = 101;

TRegionCmns* Commons(const TColonialModule* module) {
    return module && module->GameSim ? module->GameSim->RegionCmns() : nullptr;
}

} // namespace

// ---- Areas ---------------------------------------------------------------------------------

int32_t TColonialArea::GetCapitalColonyStatus() const {
    const TRegionCmns* commons = Commons(Module);
    return commons ? commons->GetBestColonialStatus(Capital) : -2;
}

TFaction* TColonialArea::GetCapitalColonizer() const {
    const TRegionCmns* commons = Commons(Module);
    return commons ? commons->GetMainColonizer(Capital) : nullptr;
}

int32_t TColonialArea::GetHighestColonyStatus() const {
    const TRegionCmns* commons = Commons(Module);
    int32_t highest = 0;
    if (!commons || !Area) return highest;
    for (int32_t i = 0; i < Area->Count(); ++i) highest = std::max(highest, commons->GetBestColonialStatus(Area->GetValue(i)));
    return highest;
}

TFaction* TColonialArea::GetLeadingColonizer(const TFaction* faction) const {
    const TRegionCmns* commons = Commons(Module);
    if (!commons || !Area) return nullptr;
    const int32_t highest = GetHighestColonyStatus();
    TFaction* last = nullptr;
    for (int32_t i = 0; i < Area->Count(); ++i) {
        const int32_t region = Area->GetValue(i);
        if (commons->GetBestColonialStatus(region) < highest) continue;
        TFaction* colonizer = commons->GetMainColonizer(region);
        if (faction && colonizer == faction) return colonizer;
        last = colonizer;
    }
    return last;
}

int32_t TColonialArea::GetSOIWeight(const TFaction* faction) const {
    if (!faction || !Area) return 0;
    return int32_t(int64_t(faction->GetSOIValue(Capital)) * Area->Count());
}

int32_t TColonialArea::GetAvgColonialPoints(TFaction* faction, int32_t weight) const {
    if (!faction || !Area) return 0;
    int64_t sum = 0, count = 0;
    for (int32_t i = 0; i < Area->Count(); ++i) {
        const int32_t region = Area->GetValue(i);
        const TRegion* record = faction->GetRegions().Fetch(region, false);
        if (!record) continue;
        const int32_t w = region == Capital ? weight : 1;
        sum += int64_t(w) * record->ColonialPenetration;
        count += w;
    }
    if (sum <= 0) return int32_t(sum);
    return std::max(1, int32_t(std::nearbyint(double(sum) / double(std::max<int64_t>(1, count)))));
}

void TColonialArea::RaiseColonialPoints(TFaction* faction, int32_t amount, int32_t cap, int32_t excludedRegionUID,
                                        bool force) const {
    if (!faction || !Area) return;
    for (int32_t i = 0; i < Area->Count(); ++i) {
        const int32_t region = Area->GetValue(i);
        if (region == excludedRegionUID) continue;
        TRegion* record = faction->GetRegions().Fetch(region, true);
        if (!record) continue;
        const int32_t points = record->ColonialPenetration;
        if (amount <= 0 && points == FullPenetration) continue;
        if ((force || int64_t(amount) + points <= 100) && (points < cap || amount <= 0))
            record->SetColonialPenetration(int32_t(std::min<int64_t>(cap, int64_t(amount) + points)));
    }
}

void TColonialArea::TransferToFaction(TFaction* gainer, TFaction* giver) const {
    TRegionCmns* commons = Commons(Module);
    if (!gainer || !giver || gainer == giver || !Area || !commons) return;
    constexpr int32_t LoyaltyStep = 5, ColonyStatusUpdate = 16;
    for (int32_t i = 0; i < Area->Count(); ++i) {
        const int32_t region = Area->GetValue(i);
        TRegion* gained = gainer->GetRegions().Fetch(region, true);
        TRegion* given = giver->GetRegions().Fetch(region, true);
        if (!gained || !given || given->ColonialPenetration == FullPenetration || given->ColonialStatus >= 5)
            continue;
        const int32_t loyalty = std::min(LoyaltyStep, given->GetLoyalty());
        if (loyalty > 0) {
            gained->SetLoyalty(std::min(100, gained->GetLoyalty() + loyalty));
            given->SetLoyalty(given->GetLoyalty() - loyalty);
        }
        gained->SetControl(std::min(100, gained->GetControl() + given->GetControl()));
        given->SetControl(0);
        gained->SetColonialPenetration(std::min(100, gained->ColonialPenetration + given->ColonialPenetration));
        given->SetColonialPenetration(0);
        gained->SetColonialStatus(std::max(gained->ColonialStatus, given->ColonialStatus));
        given->SetColonialStatus(-1);
        TRegionCmn* common = commons->Get(region);
        if (common && common->LegitOwnerUID == giver->UID) {
            common->LegitOwnerUID = gainer->UID;
            common->LegitOwner = gainer;
            commons->UpdateLegitOwners();
        }
        if (commons->GetCity(region) && commons->GetStructureOwner(region) == giver)
            commons->TransfertStruc(gainer, region, false, 0, giver->UID, true, false);
        commons->Update(region, ColonyStatusUpdate);
    }
}

// ---- Module --------------------------------------------------------------------------------

TColonialModule::TColonialModule(TGameSim* gameSim) : GameSim(gameSim) {
    TRegionDefs* defs = URegionDefs::RegionDefs;
    const size_t regions = defs ? size_t(defs->Count()) : 0;
    RevoltFactions.assign(regions, nullptr);
    RevoltRisks.assign(regions, 0);
    // The links of the region definitions belong to the module of the game
    // in play: a new game's module starts from none.
    for (size_t r = 0; r < regions; ++r) defs->Get(int32_t(r))->ColonialArea = -1;
    const std::string file = UGlobVar::ColonialDataFolder + "/" + AreasFileName;
    if (!UGlobVar::ColonialDataFolder.empty() && UPlatFiles::FileExists(file)) LoadAreas(file);
}

TColonialModule::~TColonialModule() = default;

void TColonialModule::LoadAreas(const std::string& file) {
    std::vector<std::string> lines;
    if (!UPlatFiles::ReadLines(file, lines)) return;
    TRegionDefs* defs = URegionDefs::RegionDefs;
    const TAreas* areas = UArea::Areas;
    for (std::string& line : lines) {
        if (ZUProcUtils::Trim(line).empty()) continue;
        TFileParser::SubstituteAliases(line, UFileParser::AliasMarker);
        int32_t areaUID = 0;
        if (!ZUProcUtils::TryStrToIntDef(ZUProcUtils::GetField(line, 1, '|', MergeFields), areaUID,
                                         ZUProcUtils::NoValue)) {
            UProfiler::WriteLog({"TColonialModule.Create", "Unable to find the UID for Colonial Area of alias", line},
                                2);
            areaUID = 0;
        }
        const int32_t capital = ZUProcUtils::GetIntField(line, 2, '|', 0, MergeFields);
        // A negative UID names no area either: both are passed over.
        if (!areas || areaUID < 0 || areaUID >= areas->Count()) {
            UProfiler::WriteLog({"TColonialModule.Create", "This colonial area", areaUID,
                                 "is not defined as an area, check that all Colonial Areas are correctly defined.",
                                 line},
                                2);
            continue;
        }
        if (capital == 0)
            UProfiler::WriteLog({"TColonialModule.Create", "This colonial area", areaUID,
                                 "don't have a proper capital identifier (Alias to 0).", line},
                                2);
        TArea* area = areas->Get(areaUID);
        auto colonial = std::make_unique<TColonialArea>(this);
        colonial->UID = areaUID;
        colonial->Name = area->Name;
        colonial->Area = area;
        colonial->Capital = capital;
        Areas.push_back(area);
        Add(std::move(colonial));
        for (int32_t i = 0; i < area->Count(); ++i) {
            const int32_t region = area->GetValue(i);
            if (!defs || !defs->IsRegion(region)) continue;
            TRegionDef* def = defs->Get(region);
            if (def->ColonialArea != -1)
                UProfiler::WriteLog({"TColonialModule.Create", "This colonial area", areaUID, "is trying to link region",
                                     region, def->Name, "but the region was already linked."},
                                    2);
            def->ColonialArea = areaUID;
        }
    }
}

TColonialArea* TColonialModule::GetAreaByUID(int32_t areaUID) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == areaUID) return Get(i);
    return nullptr;
}

TColonialArea* TColonialModule::GetAreaOfRegion(int32_t regionUID) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(regionUID)) return nullptr;
    const int32_t areaUID = defs->Get(regionUID)->ColonialArea;
    return areaUID == -1 ? nullptr : GetAreaByUID(areaUID);
}

bool TColonialModule::IsAreaCapital(int32_t regionUID) const {
    const TColonialArea* area = GetAreaOfRegion(regionUID);
    return area && area->Capital == regionUID;
}

void TColonialModule::CountAreasByStatus(const TFaction* faction, int32_t& status0, int32_t& status1,
                                         int32_t& status2, int32_t& status3, int32_t& status4) const {
    int32_t* const counters[] = {&status0, &status1, &status2, &status3, &status4};
    for (int32_t* counter : counters) *counter = 0;
    if (!faction) return;
    for (int32_t i = 0; i < Count(); ++i) {
        const TColonialArea* area = Get(i);
        if (area->GetCapitalColonizer() != faction) continue;
        const int32_t status = area->GetCapitalColonyStatus();
        if (status >= 0 && status <= 4) ++*counters[status];
    }
}

int32_t TColonialModule::GetCapitalOfArea(int32_t areaUID) const {
    const TColonialArea* area = GetAreaByUID(areaUID);
    return area ? area->Capital : -1;
}

int32_t TColonialModule::GetCapitalOfRegionArea(int32_t regionUID) const {
    const TColonialArea* area = GetAreaOfRegion(regionUID);
    return area ? area->Capital : -1;
}

int32_t TColonialModule::GetAreaColonyStatus(int32_t regionUID) const {
    const TColonialArea* area = GetAreaOfRegion(regionUID);
    return area ? area->GetCapitalColonyStatus() : -1;
}

TFaction* TColonialModule::GetAreaColonizer(int32_t regionUID) const {
    const TColonialArea* area = GetAreaOfRegion(regionUID);
    return area ? area->GetCapitalColonizer() : nullptr;
}

// ---- The world root's module -----------------------------------------------------------------

void TGameSim::NewColonialModule() {
    FColonialModule.reset();
    FColonialModule = std::make_unique<TColonialModule>(this);
}
