/*
 * Loads the colonial areas, ties regions to them and works out colony status, running costs,
 * influence growth and the ranking of rival factions. Penetration and status are kept in each
 * faction's region records; the module reads the best status and main colonizer of a region
 * through the region commons. An area's capital leads: its status and colonizer decide what the
 * faction records in the other regions may hold. UpdateColonialStatus carries that from the
 * capital to the regions, so it has to run after penetration or ownership has changed, as
 * TransferToFaction does. Loading comes first, because lookups by region go through the links it
 * sets in the region definitions.
 */
#include "affairs/UColonialModule.h"

#include "affairs/UGameEvent.h"
#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* AreasFileName = "ColonialAreas.ini";
constexpr int MergeFields = 1;
// One above the 100 at which transfers stop, so a plain comparison tells such a region apart.
// Reductions, transfers and the update of rival factions leave it alone.
constexpr int32_t FullPenetration = 101;

// Gives null when the module or its game is missing; callers test for that and return a neutral
// answer.
TRegionCmns* Commons(const TColonialModule* module) {
    return module && module->GameSim ? module->GameSim->RegionCmns() : nullptr;
}

int32_t Round(double value) {
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(value));
}

// Factions of kind 0 and 1 pay for colonies and grow their influence.
bool IsColonialPower(const TFaction& faction) {
    const int32_t kind = faction.GetKind();
    return kind == 0 || kind == 1;
}

// The structure definitions that mark a capital's protectorate, colony and
// dominion status (each nothing when no definition carries its tag).
struct TStatusStructures {
    const TStrucDef* Protectorate = nullptr;
    const TStrucDef* Colony = nullptr;
    const TStrucDef* Dominion = nullptr;

    // Searches the definitions by tag. UpdateColonialStatus makes one object and shares it among
    // all areas, so the search is done once per update.
    TStatusStructures() {
        if (const TStrucDefs* defs = UStrucDef::StrucDefs) {
            Protectorate = defs->GetByAttribute("*ColProtectorate*");
            Colony = defs->GetByAttribute("*ColColony*");
            Dominion = defs->GetByAttribute("*ColDominion*");
        }
    }
    // The definition of the capital status 1, 2 or 4; nothing for others.
    const TStrucDef* ForStatus(int32_t status) const {
        switch (status) {
        case 1: return Protectorate;
        case 2: return Colony;
        case 4: return Dominion;
        default: return nullptr;
        }
    }
};

// What a colonized capital's status asks of the other regions of its area:
// the penetration its colonizer needs for that status there, the share of
// the rest of the region others keep, and the speed of their decay beyond
// it. Status 3 reads as a dominion for the share and the speed.
struct TCapitalRule {
    int32_t MinPenetration, KeepFraction, DecaySpeed;
};

TCapitalRule CapitalRule(int32_t status) {
    switch (status) {
    case 1:
        return {USettings::colMinCPOtherProtec, USettings::colCPFractionKeepProt, USettings::colCPFracSpeedDecayProt};
    case 2: return {USettings::colMinCPOtherColo, USettings::colCPFractionKeepCol, USettings::colCPFracSpeedDecayCol};
    default:
        // Takes in every status other than 1 and 2, so the decay under a capital of status 5 or 6
        // uses the dominion figures as well.
        return {USettings::colMinCPOtherDomi, USettings::colCPFractionKeepDom, USettings::colCPFracSpeedDecayDom};
    }
}

// The money cost settings of a region's status 1 to 4: per 100 thousand
// people and per region.
std::pair<int32_t, int32_t> CostSettings(int32_t status) {
    // Status 3 and 4 cost the same; the caller has already ruled out anything outside 1 to 4.
    switch (status) {
    case 1: return {USettings::colProtMoneyCostsPer100H, USettings::colProtMoneyCostsPerRgnH};
    case 2: return {USettings::colColMoneyCostsPer100H, USettings::colColMoneyCostsPerRgnH};
    default: return {USettings::colDomMoneyCostsPer100H, USettings::colDomMoneyCostsPerRgnH};
    }
}

// The faction modifier that CalcColonialCostList adds to 100 percent.
constexpr int32_t ColonialCostModifier = 208;

} // namespace

// ---- Areas ---------------------------------------------------------------------------------

int32_t TColonialArea::GetCapitalColonyStatus() const {
    const TRegionCmns* commons = Commons(Module);
    // Without region commons the answer is -2, below the range that callers test for, so the area
    // counts as not colonized.
    return commons ? commons->GetBestColonialStatus(Capital) : -2;
}

TFaction* TColonialArea::GetCapitalColonizer() const {
    const TRegionCmns* commons = Commons(Module);
    return commons ? commons->GetMainColonizer(Capital) : nullptr;
}

int32_t TColonialArea::GetHighestColonyStatus() const {
    const TRegionCmns* commons = Commons(Module);
    // Starts at 0, so an area whose regions all have a negative status still reports 0.
    int32_t highest = 0;
    if (!commons || !Area) return highest;
    for (int32_t i = 0; i < Area->Count(); ++i) highest = std::max(highest, commons->GetBestColonialStatus(Area->GetValue(i)));
    return highest;
}

// Looks only at regions that have the area's highest status. The faction asked for wins if it is
// the colonizer of one of them; otherwise the last such region in area order decides. With
// statuses 1, 2, 2 held by factions A, B and C, asking for B gives B, and asking for A or for no
// faction gives C. If no region reaches status 0 the result is null.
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
    // An influence of 10 over an area of 8 regions weighs 80.
    return int32_t(int64_t(faction->GetSOIValue(Capital)) * Area->Count());
}

// A weighted mean in which the capital counts as many times as the weight says. Regions where the
// faction has no record are left out of both the sum and the count, and none is created. With
// weight 3, a capital at 40 and two regions at 10 and 0, it is (120 + 10 + 0) / 5 = 26.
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
    // A small presence must not round away to 0, because GetAreasRanking takes 0 as absent: 1
    // point over a count of 5 gives 1.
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
        // A region at full penetration is never lowered from here.
        if (amount <= 0 && points == FullPenetration) continue;
        // Without force, a raise that would pass 100 is skipped as a whole and not cut down: 95
        // plus 10 stays 95, while force with a cap of 100 makes it 100. Regions already at the cap
        // get no raise. The cap also limits the result, so 45 plus 10 under a cap of 50 gives 50.
        if ((force || int64_t(amount) + points <= 100) && (points < cap || amount <= 0))
            record->SetColonialPenetration(int32_t(std::min<int64_t>(cap, int64_t(amount) + points)));
    }
}

// Merges the giver's standing in each region into the gainer's. Each value is added to the gainer
// before the giver's is wiped, and that order must hold, since the sums read the giver's record.
// Regions where the giver has full penetration or status 5 and above are passed over entirely,
// legit ownership and city included.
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
        // At most 5 points of loyalty move, and no more than the giver has: of 40 it loses 5, of 3
        // it loses 3. What the gainer cannot take above 100 is lost.
        const int32_t loyalty = std::min(LoyaltyStep, given->GetLoyalty());
        if (loyalty > 0) {
            gained->SetLoyalty(std::min(100, gained->GetLoyalty() + loyalty));
            given->SetLoyalty(given->GetLoyalty() - loyalty);
        }
        gained->SetControl(std::min(100, gained->GetControl() + given->GetControl()));
        given->SetControl(0);
        // The sum stops at 100, so 70 and 50 give 100 and a merger never produces full
        // penetration.
        gained->SetColonialPenetration(std::min(100, gained->ColonialPenetration + given->ColonialPenetration));
        given->SetColonialPenetration(0);
        gained->SetColonialStatus(std::max(gained->ColonialStatus, given->ColonialStatus));
        // -1 goes with a penetration of 0, the same pairing UpdateRecord enforces.
        given->SetColonialStatus(-1);
        TRegionCmn* common = commons->Get(region);
        // Legit ownership passes only if it was the giver's; a third faction's stays. The UID and
        // the pointer describe the same owner and have to change together before the owners are
        // rebuilt.
        if (common && common->LegitOwnerUID == giver->UID) {
            common->LegitOwnerUID = gainer->UID;
            common->LegitOwner = gainer;
            commons->UpdateLegitOwners();
        }
        if (commons->GetCity(region) && commons->GetStructureOwner(region) == giver)
            commons->TransfertStruc(gainer, region, false, 0, giver->UID, true, false);
        commons->Update(region, ColonyStatusUpdate);
    }
    // Once all regions are merged, the capital may have a new colonizer or status, so the area's
    // other regions are measured against it again, without decay.
    if (Module) Module->UpdateColonialStatus(UID, false);
}

// ---- Module --------------------------------------------------------------------------------

TColonialModule::TColonialModule(TGameSim* gameSim) : GameSim(gameSim) {
    TRegionDefs* defs = URegionDefs::RegionDefs;
    const size_t regions = defs ? size_t(defs->Count()) : 0;
    // Both tables are indexed by region UID, hence one entry per region definition.
    RevoltFactions.assign(regions, nullptr);
    RevoltRisks.assign(regions, 0);
    // The links of the region definitions belong to the module of the game
    // in play: a new game's module starts from none.
    for (size_t r = 0; r < regions; ++r) defs->Get(int32_t(r))->ColonialArea = -1;
    // Without the folder or the file the module simply has no areas, and the lookups below answer
    // with null, 0 or -1.
    const std::string file = UGlobVar::ColonialDataFolder + "/" + AreasFileName;
    if (!UGlobVar::ColonialDataFolder.empty() && UPlatFiles::FileExists(file)) LoadAreas(file);
}

TColonialModule::~TColonialModule() = default;

// Each line holds an area and its capital region, separated by '|'. A line gives one area object
// plus a link from each of its regions back to the area's UID.
void TColonialModule::LoadAreas(const std::string& file) {
    std::vector<std::string> lines;
    if (!UPlatFiles::ReadLines(file, lines)) return;
    TRegionDefs* defs = URegionDefs::RegionDefs;
    const TAreas* areas = UArea::Areas;
    for (std::string& line : lines) {
        if (ZUProcUtils::Trim(line).empty()) continue;
        // Replaces aliases with their numbers inside the line itself, so it has to come before the
        // fields are read.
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
        // Only logged: the area is still made, with 0 as its capital.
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
        // Grows in step with the module's own list, so both hold the areas in file order.
        Areas.push_back(area);
        // Ownership moves to the module here; the rest of the loop works with the area definition
        // and no longer touches the new object.
        Add(std::move(colonial));
        for (int32_t i = 0; i < area->Count(); ++i) {
            const int32_t region = area->GetValue(i);
            if (!defs || !defs->IsRegion(region)) continue;
            TRegionDef* def = defs->Get(region);
            if (def->ColonialArea != -1)
                UProfiler::WriteLog({"TColonialModule.Create", "This colonial area", areaUID, "is trying to link region",
                                     region, def->Name, "but the region was already linked."},
                                    2);
            // When two areas name the same region the later line wins the link, and lookups by
            // region then find only that area, though the region stays in the lists of both.
            def->ColonialArea = areaUID;
        }
    }
}

// Walks the list because the UID is not the position: areas stand in file order.
TColonialArea* TColonialModule::GetAreaByUID(int32_t areaUID) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == areaUID) return Get(i);
    return nullptr;
}

TColonialArea* TColonialModule::GetAreaOfRegion(int32_t regionUID) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(regionUID)) return nullptr;
    // The definition stores the area's UID, not a pointer, with -1 for a region outside all areas.
    const int32_t areaUID = defs->Get(regionUID)->ColonialArea;
    return areaUID == -1 ? nullptr : GetAreaByUID(areaUID);
}

bool TColonialModule::IsAreaCapital(int32_t regionUID) const {
    // The area is found through the region's link, so a capital that is not among its area's own
    // regions gives false.
    const TColonialArea* area = GetAreaOfRegion(regionUID);
    return area && area->Capital == regionUID;
}

void TColonialModule::CountAreasByStatus(const TFaction* faction, int32_t& status0, int32_t& status1,
                                         int32_t& status2, int32_t& status3, int32_t& status4) const {
    // Lets the status serve directly as the index. The counters are zeroed before the faction is
    // tested, so a null faction leaves five zeros; a capital of status 5 or more is counted
    // nowhere.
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
    // -1 stands for a region without an area; an area whose commons are missing gives -2 instead.
    return area ? area->GetCapitalColonyStatus() : -1;
}

TFaction* TColonialModule::GetAreaColonizer(int32_t regionUID) const {
    const TColonialArea* area = GetAreaOfRegion(regionUID);
    return area ? area->GetCapitalColonizer() : nullptr;
}

// ---- The world root's module -----------------------------------------------------------------

void TGameSim::NewColonialModule() {
    // The old module goes before the new one is built, because the constructor resets the area
    // links in the region definitions, which both would share.
    FColonialModule.reset();
    FColonialModule = std::make_unique<TColonialModule>(this);
}

// ---- Colony status, costs and influence ----------------------------------------------------

namespace {

// One area's status update (the steps for its regions).
class TAreaStatusUpdate {
public:
    // Status and colonizer of the capital are read once, so all regions of the run are measured
    // against the same state even if a record changes on the way. The commons, area and structures
    // are held by reference and must outlive the object.
    TAreaStatusUpdate(TRegionCmns& commons, const TColonialArea& area, const TStatusStructures& structures,
                      bool decay, bool scriptRunning)
        : FCommons(commons), FArea(area), FStructures(structures), FDecay(decay), FScriptRunning(scriptRunning),
          FStatus(area.GetCapitalColonyStatus()), FColonizer(area.GetCapitalColonizer()),
          FColonizerCapital(FColonizer ? FColonizer->GetRegions().Fetch(area.Capital, true) : nullptr) {}

    void Run() {
        std::vector<TFaction*> present;
        for (int32_t i = 0; i < FArea.Area->Count(); ++i) {
            const int32_t region = FArea.Area->GetValue(i);
            if (!FCommons.FetchIsQuiet(region)) continue;
            // The factions are collected before any record of the region is changed, so a city
            // handed over during the inner loop does not alter the list being walked.
            FCommons.GetPresentFactions(region, present);
            for (TFaction* faction : present)
                if (TRegion* record = faction->GetRegions().Find(region)) UpdateRecord(*faction, *record, region);
        }
    }

private:
    // Brings one faction's status in one region in line with the capital. No penetration means
    // status -1 and nothing more. The capital's colonizer is led towards the capital's status,
    // while other factions are held down and may lose penetration. The colonizer's own record at
    // the capital is left as it is, since it is the measure for the rest.
    void UpdateRecord(TFaction& faction, TRegion& record, int32_t region) {
        const int32_t points = record.ColonialPenetration;
        // Any penetration counts as a presence, so it lifts the status at least to 0.
        if (points > 0 && record.ColonialStatus < 0) record.SetColonialStatus(0);
        if (points == 0) {
            record.SetColonialStatus(-1);
            return;
        }
        const bool colonizer = &faction == FColonizer;
        // The faction's status at the capital (its record made when missing);
        // the colonizer's record there is already at hand.
        const TRegion* ownCapital = !FColonizerCapital ? nullptr
                                    : colonizer        ? FColonizerCapital
                                                       : faction.GetRegions().Fetch(FArea.Capital, true);
        const int32_t capitalStatus = ownCapital ? ownCapital->ColonialStatus : -1;
        const bool capital = region == FArea.Capital;
        if (colonizer && capital) {
            // The status structure of the capital; the creation refuses what
            // the faction may not build there.
            if (const TStrucDef* def = FStructures.ForStatus(capitalStatus))
                faction.CreateStructure(def->UID, region, 1, 1, true, true, "_genName");
        }
        TakeTribalCity(faction, region, points, colonizer);
        // Comes after the structure and the tribal city, which the colonizer is still to get at
        // the capital itself.
        if ((colonizer && capital) || (!colonizer && points == FullPenetration)) return;
        if (!colonizer) {
            // A rival that has status 1 of its own at the capital may keep status 1 here; others
            // fall back to 0.
            const int32_t ceiling = capitalStatus == 1 ? 1 : 0;
            if (record.ColonialStatus > ceiling) record.SetColonialStatus(ceiling);
            if (FDecay && capitalStatus != 1 && FColonizerCapital && FStatus >= 1) {
                const TRegion* theirs = FColonizer->GetRegions().Fetch(region, true);
                const int32_t held = theirs ? theirs->ColonialPenetration : 0;
                const TCapitalRule rule = CapitalRule(FStatus);
                // The rival keeps a share of what the colonizer leaves free. If the colonizer
                // holds 60 and the keep fraction is 50, the share is 20: a rival with 30 decays,
                // one with 20 does not. The speed is added as it stands, so it takes a negative
                // setting to lower the penetration.
                if (Round((100.0 - held) * rule.KeepFraction / 100.0) < points)
                    record.SetColonialPenetration(record.ColonialPenetration + rule.DecaySpeed);
            }
        } else if (FStatus > 0) {
            // The colonizer cannot stand higher in a region than at the capital.
            if (points <= 100 && record.ColonialStatus > FStatus) record.SetColonialStatus(FStatus);
            if (FStatus == 1 || FStatus == 2 || FStatus == 4) {
                if (points >= CapitalRule(FStatus).MinPenetration)
                    record.SetColonialStatus(FStatus);
                else
                    record.SetColonialPenetration(record.ColonialPenetration + 1);
            } else if (FStatus == 6) {
                record.SetColonialStatus(6);
            } else {
                // Capital status 3 or 5 leaves here, so it gives the colonizer no legit ownership.
                return;
            }
            // Reached under status 1, 2, 4 and 6, even where the penetration is still below the
            // minimum.
            BecomeLegitOwner(faction, region);
        } else if (record.ColonialStatus > 0) {
            record.SetColonialStatus(0);
        }
    }

    // A tribal city in the region passes to the capital's colonizer once
    // it holds the region enough under a protectorate or colony.
    void TakeTribalCity(TFaction& faction, int32_t region, int32_t points, bool colonizer) {
        // The protectorate minimum applies under a colony too. Nothing changes hands while a
        // script is being parsed.
        if (!colonizer || faction.IsTribal() || FScriptRunning || points < USettings::colMinCPOtherProtec) return;
        const int32_t held = FColonizerCapital ? FColonizerCapital->ColonialStatus : -1;
        if (held != 1 && held != 2) return;
        TStructure* city = nullptr;
        TFaction* owner = FCommons.GetCityOwner(region, city);
        if (owner && owner->IsTribal()) FCommons.TransfertStruc(&faction, region, false, 0, owner->UID, true, false);
    }

    // The legit owners are rebuilt only when the region's changes.
    void BecomeLegitOwner(TFaction& faction, int32_t region) {
        TRegionCmn* common = FCommons.Get(region);
        // Both the UID and the pointer must already match for the rebuild to be skipped.
        if (!common || (common->LegitOwnerUID == faction.UID && common->LegitOwner == &faction)) return;
        common->LegitOwnerUID = faction.UID;
        common->LegitOwner = &faction;
        FCommons.UpdateLegitOwners();
    }

    TRegionCmns& FCommons;
    const TColonialArea& FArea;
    const TStatusStructures& FStructures;
    const bool FDecay, FScriptRunning;
    // These three are initialised in the order they are declared, and the last one uses the
    // colonizer, so it has to stay behind it.
    const int32_t FStatus;
    TFaction* const FColonizer;
    const TRegion* const FColonizerCapital;
};

std::string RegionName(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(regionUID) ? defs->Get(regionUID)->Name : std::string();
}

} // namespace

// Works in two passes. Tribal factions first lose all penetration and positive status everywhere,
// whichever area was asked for, so they do not count as colonizers in the second pass. That pass
// then runs the status update for the area asked for, or for every area when the UID is -1.
void TColonialModule::UpdateColonialStatus(int32_t areaUID, bool decay) {
    TRegionCmns* commons = Commons(this);
    TFactions* factions = GameSim ? GameSim->Factions() : nullptr;
    if (!commons || !factions) return;
    for (int32_t k = 0; k < factions->Count(); ++k) {
        TFaction* faction = factions->Get(k);
        if (!faction->IsTribal()) continue;
        TListRegions& records = faction->GetRegions();
        for (int32_t i = 0; i < records.Count(); ++i) {
            TRegion* record = records.Get(i);
            if (record->ColonialPenetration > 0) record->SetColonialPenetration(0);
            if (record->ColonialStatus > 0) record->SetColonialStatus(0);
        }
    }
    const TStatusStructures structures;
    const TScriptEngine* engine = GameSim->ScriptEngine();
    // Read once here and passed on, to hold back the takeover of tribal cities.
    const bool scriptRunning = engine && engine->Parsing;
    for (int32_t i = 0; i < Count(); ++i) {
        const TColonialArea* area = Get(i);
        if ((areaUID != -1 && area->UID != areaUID) || !area->Area) continue;
        TAreaStatusUpdate(*commons, *area, structures, decay, scriptRunning).Run();
    }
}

// Enters costs in hundredths under the UID of the capital's colonizer, who pays for all regions of
// the area whoever holds them. Areas count only with a capital status of 1 to 4 and a colonizer
// that is a colonial power. A null faction takes in all payers, and an area UID of -1 all areas.
void TColonialModule::CalcColonialCostList(TDoubleList& list, TFaction* faction, int32_t areaUID) const {
    list.Clear();
    TRegionCmns* commons = Commons(this);
    if (!commons) return;
    for (int32_t i = 0; i < Count(); ++i) {
        const TColonialArea* area = Get(i);
        if ((areaUID != -1 && area->UID != areaUID) || !area->Area) continue;
        const int32_t capitalStatus = area->GetCapitalColonyStatus();
        TFaction* colonizer = area->GetCapitalColonizer();
        if (capitalStatus < 1 || capitalStatus > 4 || !colonizer || (faction && faction != colonizer) ||
            !IsColonialPower(*colonizer))
            continue;
        // The floor of -100 makes the cost at best 0 and keeps the modifier from turning it into
        // income.
        const int32_t modifier = std::max(-100, colonizer->FM_GetFacModValue(ColonialCostModifier, -1));
        for (int32_t r = 0; r < area->Area->Count(); ++r) {
            const int32_t region = area->Area->GetValue(r);
            TRegionCmn* common = commons->FetchIsQuiet(region) ? commons->Get(region) : nullptr;
            if (!common || common->BlockState != 0) continue;
            // The region's own best status sets its price, which may differ from the capital's.
            const int32_t status = commons->GetBestColonialStatus(region);
            if (status < 1 || status > 4) continue;
            const auto [per100, perRegion] = CostSettings(status);
            // With a population value of 2500 and settings of 40 and 50, the base is 2.5 * 40 + 50
            // = 150.
            const int32_t base = Round(common->GetPopulation() / 1000.0 * per100) + perRegion;
            // Development makes a region cheaper: a base of 150 costs 225 at development 0, 150 at
            // 50 and 75 at 100. A modifier of -20 then turns 225 into 180.
            const int32_t cost = Round(double(base) * (150 - common->GetDevelopment()) / 100.0);
            list.UpdateValue(colonizer->UID, Round(double(cost) * (modifier + 100) / 100.0), true, false);
        }
    }
}

int32_t TColonialModule::GetColonialCosts(TFaction* faction, int32_t areaUID) const {
    TDoubleList list;
    CalcColonialCostList(list, faction, areaUID);
    // With a faction given, only its UID can enter the list, so the first value is its own. The
    // list counts in hundredths: 12345 gives 123, and no entry gives 0.
    return list.GetCount() == 0 ? 0 : Round(list.Values.GetValue(0) / 100.0);
}

// Gives the colonizer of each area a chance to raise its influence there by one. The chance grows
// with the structures it has at the capital.
void TColonialModule::CheckSOIImprovement() {
    for (int32_t i = 0; i < Count(); ++i) {
        const TColonialArea* area = Get(i);
        if (area->GetCapitalColonyStatus() < 0) continue;
        TFaction* colonizer = area->GetCapitalColonizer();
        if (!colonizer) continue;
        const int32_t value = colonizer->GetSOIValue(area->Capital);
        // Growth ends at the absolute value of the setting: with -50 or 50, the step from 49 to 50
        // is the last.
        if (value >= std::abs(USettings::colSOIValDefault) || !IsColonialPower(*colonizer)) continue;
        int32_t sum = 0;
        if (const TRegion* record = colonizer->GetRegions().Find(area->Capital)) {
            const TStructures& structures = record->GetStructures();
            for (int32_t s = 0; s < structures.Count(); ++s) {
                const TStrucDef* def = structures.Get(s)->GetDef();
                // A colonial structure counts a tenth of its minimum, rounded down, so 45 gives 4;
                // any other structure counts 5.
                sum += def && def->ColonialStructure ? def->MinCP / 10 : 5;
            }
        }
        // The roll must not exceed the sum: with a sum of 30, a roll of 30 succeeds and 31 fails.
        // Without structures the sum stays 0.
        if (sum < UGlobProc::Dice(1000)) continue;
        // The list is keyed by the area's UID, although GetSOIValue above is asked with the
        // capital's region UID.
        colonizer->SOIList.UpdateValue(area->UID, value + 1, false, false);
        colonizer->GetGameEvents().MakeTextEvent("strSOIImproved", area->Capital, 7, area->Name,
                                                 RegionName(area->Capital), std::to_string(value + 1), "");
    }
}

// Fills three lists in step: entry n of each belongs to the same area, with the faction's own
// points, the strongest other faction and the one after it. Areas where the faction has no
// positive influence are left out.
void TColonialModule::GetAreasRanking(TFaction* faction, TDoubleList& own, TDoubleList& leader,
                                      TDoubleList& runnerUp) const {
    own.Clear();
    leader.Clear();
    runnerUp.Clear();
    TFactions* factions = GameSim ? GameSim->Factions() : nullptr;
    if (!faction || !factions) return;
    // (area index, weight), by weight, ties by the higher index first.
    std::vector<std::pair<int32_t, int64_t>> ranked;
    for (int32_t i = 0; i < Count(); ++i) {
        const TColonialArea* area = Get(i);
        const int32_t value = faction->GetSOIValue(area->Capital);
        if (value > 0 && area->Area) ranked.emplace_back(i, int64_t(value) * area->Area->Count());
    }
    // No two entries share an index, so the tie rule fixes the order completely and the result
    // does not depend on how the sort treats equals.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first > b.first;
    });
    for (const auto& entry : ranked) {
        const TColonialArea* area = Get(entry.first);
        // The capital weighs as much as the area has regions: with 4 regions, 40 at the capital
        // and 10 in each other, the mean is (160 + 30) / 7, which rounds to 27.
        const int32_t weight = area->Area->Count();
        own.Add(area->UID, area->GetAvgColonialPoints(faction, weight));
        TFaction *first = nullptr, *second = nullptr;
        int32_t firstPoints = 0, secondPoints = 0;
        for (int32_t k = 0; k < factions->Count(); ++k) {
            TFaction* other = factions->Get(k);
            // The faction itself is left out, so the leader listed is its strongest rival even
            // when the faction is ahead.
            if (other == faction || other->IsTribal()) continue;
            const int32_t points = area->GetAvgColonialPoints(other, weight);
            if (points == 0) continue;
            if (!first) {
                first = other;
                firstPoints = points;
                continue;
            }
            if (points < firstPoints && !second) {
                second = other;
                secondPoints = points;
            }
            if (points > firstPoints) {
                // The displaced leader becomes the runner-up. Points of 30, 50 and 40 in that
                // order give first 30, then 50 with 30 behind it, and at last 50 with 40 behind
                // it.
                second = first;
                secondPoints = firstPoints;
                first = other;
                firstPoints = points;
            } else if (second && points > secondPoints) {
                second = other;
                secondPoints = points;
            }
        }
        // Adds an entry even without a rival, as -1 with 0 points, so that the three lists keep
        // the same length.
        leader.Add(first ? int32_t(first->UID) : -1, firstPoints);
        runnerUp.Add(second ? int32_t(second->UID) : -1, secondPoints);
    }
}
