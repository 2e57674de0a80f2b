// The faction's side of building: the pool left and its moves, the cost of a
// structure in a region, the cost of upgrades, the creation of a structure,
// the lists of the faction's structures, switching and throttling them, and
// the production-site advisor of the computer player.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "factions/UEcoModule.h"
#include "factions/UEconomy.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace UFactionStrucBuild {

// A pool of this size means no limit.
constexpr int32_t NoPoolLimit = 999;
// Faction modifiers: the upgrade refund, the cost and build-time percentages
// of a family, the surcharge on building in another's colony.
constexpr int32_t UpgradeRefundKind = 192, CostKind = 200, BuildTimeKind = 201, ColonySurchargeKind = 220;
// Production sites of a family before the surcharge, and the surcharge per
// further site, in percent.
constexpr int32_t FreeProdSites = 5, ProdSiteSurcharge = 20;
// By default half of the old structure's cost is credited on an upgrade, and no percentage
// reduction brings a building cost below a quarter.
constexpr int32_t BaseUpgradeRefund = 50, MinCostPercent = 25;
// Wheeled movement in fair weather prices the terrain.
constexpr int32_t WheeledMove = 6, FairWeather = 0;

// The common lookup of this file: a missing table or an index outside it gives null, which the
// callers turn into an empty result, a zero cost or a refusal.
const TStrucDef* StrucBuildDef(int32_t defUID) {
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    if (!defs || defUID < 0 || defUID >= defs->Count()) return nullptr;
    return defs->Item(defUID);
}

int32_t CostRound(double value) { return int32_t(std::nearbyint(value)); }

// The terrain surcharge: the region's wheeled crossing in fair weather
// against that of terrain 0 scales the percentage; a negative crossing sets
// it to 10000. Nothing without terrains.
void ApplyTerrainSurcharge(const TStrucDef& def, int32_t regionUID, int32_t& percent) {
    const TRegionDefs* regions = URegionDefs::RegionDefs;
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    if (!regions || !terrains || terrains->Count() == 0) return;
    const TTerrainDef* terrain = regions->GetTerrainDef(regionUID);
    if (!terrain) return;
    // With a surcharge of 50, a crossing of 6 here and 4 on terrain 0, the percentage grows by 50
    // * (6 - 4) / 4 = 25. Terrain that is easier than terrain 0 lowers it.
    const int32_t a = terrain->GetDayCost(FairWeather, WheeledMove);
    const int32_t b = terrains->Item(0)->GetDayCost(FairWeather, WheeledMove); // at least 1
    if (a < 0)
        percent = 10000;
    else
        percent += CostRound(double(def.CostIncreaseTerrainPerc) * (a - b) / b);
}

// Every structure of the faction's records, region by region, that passes.
template <typename Pred>
void CollectStructures(const TFaction& faction, std::vector<TStructure*>& list, Pred pred) {
    // Matches are appended and the list is not cleared, so a caller can gather several selections
    // in one list. The pointers still belong to the region records.
    const TListRegions& records = faction.GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TStructures& structures = records.Get(r)->GetStructures();
        for (int32_t i = 0; i < structures.Count(); ++i)
            if (pred(*structures.Get(i))) list.push_back(structures.Get(i));
    }
}

bool IsProductionSubKind(int32_t subKind) { return subKind >= 1 && subKind <= 3; }

// The rating of a merchandise for the advisor, by its asset tag.
int32_t MercRating(int32_t merc) {
    using namespace UMerchandise;
    // Compares through the tag's current index, so the ratings follow the merchandise table and
    // not fixed numbers. The rating shifts the stock level at which the advisor starts to favour
    // or avoid a merchandise.
    const auto is = [merc](int32_t tag) { return AssetMercIndex[size_t(tag)] == merc; };
    if (is(mercSteel) || is(mercMorale) || is(mercRare) || is(mercDiplomat) || is(mercMfg)) return 2;
    if (is(mercCoal) || is(mercOfficer) || is(mercOil)) return 1;
    return 0;
}

// The stocks at the percentage cover every amount of the cost but
// inflation, victory points, foreign entry and days.
bool StocksCover(const TFaction& faction, const TDoubleList* budget, TAssetRec cost, int32_t percent) {
    // The cost was passed by value, so zeroing these entries leaves the caller's record alone.
    for (int32_t f : {astPriceVar, astVP, astForeignEntry, astDays}) cost[f] = 0;
    TDoubleList pairs;
    UEconomy::AssetsToList(cost, pairs, true);
    for (int32_t p = 0; p < pairs.GetCount(); ++p) {
        const int32_t merc = pairs.Keys.GetValue(p);
        // A budget, when given, replaces the faction's own stocks entirely. At 50 percent a
        // holding of 100 covers a cost of 50 but not 51. A cost with no amounts left is covered.
        const int32_t held = budget ? budget->GetValue(merc) : faction.GetResource(merc);
        if (CostRound(double(percent) * held / 100.0) < pairs.Values.GetValue(p)) return false;
    }
    return true;
}

} // namespace UFactionStrucBuild

using namespace UFactionStrucBuild;

int32_t TFaction::GetStrucPoolLeft(int32_t defUID, bool hide) {
    const TStrucDef* def = StrucBuildDef(defUID);
    // A hidden structure reports an empty pool only when the caller asks for hiding, so other
    // callers still get the real count.
    if (hide && def && def->HasAttribute("*HideGUI*")) return 0;
    const int32_t pool = GetStrucPool(defUID);
    if (pool >= NoPoolLimit) return NoPoolLimit;
    // More structures may stand than the pool allows, for example after the pool was cut. The
    // result is then 0 and not negative.
    return std::max(0, pool - CountBuiltStructures(defUID, false, false));
}

void TFaction::ChangeStrucPool(int32_t defUID, int32_t amount) {
    StructurePool.UpdateValue(defUID, amount, true, true);
}

bool TFaction::ChangeStrucType(int32_t sourceUID, int32_t targetUID, int32_t count) {
    int32_t held = 0;
    if (!StructurePool.TryGetValue(sourceUID, held, 0)) return false;
    int32_t moved = 0;
    // A count of -1, or one that reaches the stock, moves the whole entry and deletes it. With 5
    // held and a count of 2, the source keeps 3 and the target gains 2.
    if (count == -1 || count >= held) {
        moved = held;
        StructurePool.Delete(StructurePool.IndexOfKey(sourceUID));
    } else {
        moved = count;
        StructurePool.UpdateValue(sourceUID, held - count, false, false);
    }
    // An entry that held nothing has already been deleted at this point, yet the call reports
    // false because the target gained nothing.
    if (moved < 1) return false;
    StructurePool.UpdateValue(targetUID, moved, true, false);
    return true;
}

void TFaction::GetStrucCost(int32_t defUID, int32_t regionUID, bool oneMore, TAssetRec& cost) {
    // Cleared first, so an unknown definition yields a cost of zero throughout.
    cost = TAssetRec{};
    const TStrucDef* def = StrucBuildDef(defUID);
    if (!def) return;
    cost = def->Cost;
    const int32_t administration = GetRulerAdministration();
    // Administration above the neutral value lowers costs and build time, below it raises them.
    // With neutral 5, administration 7 and 2 per point the shift is -4.
    const int32_t rulerShift = (USettings::rulerNoChangeValue - administration) * USettings::rulerChangeStrucCosts;
    // Percentages are added, not multiplied: a modifier of 10 and a shift of -4 give 106. The
    // coast, inland and terrain changes join the same sum before it is applied once.
    int32_t percent = 100 + FM_GetFacModValue(CostKind, def->Family) + rulerShift;
    // A region of -1 asks for the cost in general: water, terrain and colony rules are then left
    // out.
    const bool withRegion = regionUID >= 0 && URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsRegion(regionUID);
    const bool terrainRule = withRegion && def->CostIncreaseTerrainPerc != 0;
    if (withRegion) {
        if (def->CostChangeCoastal != 0 || def->CostChangeInland != 0) {
            int32_t ocean = 0, coastal = 0, shallow = 0;
            URegionDefs::RegionDefs->CountAdjWaterByTerrain(regionUID, ocean, coastal, shallow);
            const bool coast = ocean + shallow > 0;
            if (coast) percent += def->CostChangeCoastal;
            else percent += def->CostChangeInland;
        }
        if (terrainRule) ApplyTerrainSurcharge(*def, regionUID, percent);
    }
    const int32_t inflation = GetInflation();
    // Inflation touches money and capital only, ahead of the site surcharge and the general
    // percentage. The value is rounded after each stage, so changing the order can change the
    // result.
    for (int32_t f : {astMoney, astCapital}) cost[f] = CostRound(double(cost[f]) * (100 + inflation) / 100.0);
    if (def->IsProdSite) {
        // oneMore counts the site about to be built. With 7 standing it makes 8, three beyond the
        // free ones, so money and capital rise to 160 percent.
        const int32_t n = CountBuiltStructures(defUID, true, false) + (oneMore ? 1 : 0);
        const int32_t surcharge = 100 + ProdSiteSurcharge * std::max(0, n - FreeProdSites);
        for (int32_t f : {astMoney, astCapital}) cost[f] = CostRound(double(cost[f]) * surcharge / 100.0);
    }
    // The floor comes after the last reduction has been added, so rulers, modifiers and location
    // together cannot push the cost lower.
    percent = std::max(percent, MinCostPercent);
    if (percent != 100)
        for (int32_t f = 0; f < AssetCount; ++f)
            if (f != astDays) cost[f] = CostRound(double(cost[f]) * percent / 100.0);
    if (withRegion && World && World->RegionCmns()) {
        TRegionCmns& commons = *World->RegionCmns();
        TFaction* colonizer = commons.GetMainColonizer(regionUID);
        // Building in a region whose main colonizer is another faction, at colonial status 5 or
        // more, doubles the capital before the colonizer's own modifier is added to the 200
        // percent.
        if (commons.GetBestColonialStatus(regionUID) >= 5 && colonizer && colonizer != this)
            cost[astCapital] =
                CostRound(double(cost[astCapital]) * (200 + colonizer->FM_GetFacModValue(ColonySurchargeKind, -1)) / 100.0);
    }
    // Days are kept out of the cost percentage above and get their own: the build-time modifier,
    // the same ruler shift and the same terrain rule, but no coast or inland change. Terrain with
    // a negative crossing makes the time a hundredfold.
    int32_t timePercent = 100 + FM_GetFacModValue(BuildTimeKind, def->Family) + rulerShift;
    if (terrainRule) ApplyTerrainSurcharge(*def, regionUID, timePercent);
    if (timePercent != 100) cost[astDays] = CostRound(double(cost[astDays]) * timePercent / 100.0);
}

void TFaction::GetStrucCostList(int32_t defUID, int32_t regionUID, TDoubleList& list, bool oneMore) {
    TAssetRec cost;
    GetStrucCost(defUID, regionUID, oneMore, cost);
    UEconomy::AssetsToList(cost, list, true);
}

void TFaction::GetUpgradeCostList(int32_t defUID, int32_t targetUID, TDoubleList& list) {
    list.Clear();
    // The list is cleared before this test, so an invalid target leaves it empty instead of
    // holding old entries.
    if (targetUID < 0 || !StrucBuildDef(targetUID)) return;
    GetStrucCostList(targetUID, -1, list, false);
    // The clamp keeps the refund between nothing and the full price, whatever the modifier says.
    const int32_t refund = std::clamp(FM_GetFacModValue(UpgradeRefundKind, -1) + BaseUpgradeRefund, 0, 100);
    TDoubleList current;
    // The credit is based on what the old structure would cost now, with present inflation and
    // modifiers, and not on what was once paid. At a refund of 50, a target cost of 300 and an old
    // cost of 200 leave 300 - 100 = 200.
    GetStrucCostList(defUID, -1, current, false);
    for (int32_t i = 0; i < current.GetCount(); ++i)
        list.UpdateValue(current.Keys.GetValue(i), CostRound(double(refund) * -current.Values.GetValue(i) / 100.0), true,
                         false);
}

void TFaction::GetUpgradeCostList1(int32_t defUID, TDoubleList& list) {
    const TStrucDef* def = StrucBuildDef(defUID);
    // A definition that is unknown or has no such upgrade passes -1 on, which ends in an empty
    // list.
    GetUpgradeCostList(defUID, def ? def->UpgradeTo1 : -1, list);
}

void TFaction::GetUpgradeCostList2(int32_t defUID, TDoubleList& list) {
    const TStrucDef* def = StrucBuildDef(defUID);
    GetUpgradeCostList(defUID, def ? def->UpgradeTo2 : -1, list);
}

bool TFaction::IsStrucDefToUpgrade(int32_t defUID) const {
    const TStrucDef* def = StrucBuildDef(defUID);
    // Being obsolete is not enough: at least one of the two upgrade paths must exist.
    if (!def || (def->UpgradeTo1 < 0 && def->UpgradeTo2 < 0)) return false;
    return IsObsoleteStrucGen(def->Generation);
}

TStructure* TFaction::CreateStructure(int32_t defUID, int32_t regionUID, int32_t level, int32_t completion,
                                      bool check, bool completeNow, const std::string& name) {
    const TStrucDef* def = StrucBuildDef(defUID);
    if (!def) return nullptr;
    // With check off the building rules are bypassed, so the caller answers for the region being
    // suitable. A failed check returns before the region record is fetched.
    if (check && CanBuildStructure(regionUID, nullptr, def, true, false) != 0) return nullptr;
    TRegion* record = GetRegions().Fetch(regionUID, true);
    if (!record) return nullptr;
    TStructureStruc rec;
    UStructures::InitStructureStruc(defUID, UID, rec);
    rec.Level = level;
    rec.Name = name;
    rec.Completion = completion;
    std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
    if (!structure) return nullptr;
    // AddStructure takes the owning pointer by reference and may empty it, so the plain pointer is
    // kept for the steps after it.
    TStructure* made = structure.get();
    if (completion == 100) made->Active = 1;
    // Build effects must wait until the structure has been accepted by the record. On a refusal
    // the caller gets null and no effects have been applied.
    if (!record->AddStructure(structure)) return nullptr;
    if (completion == 100 && completeNow) made->ApplyBuildEffects();
    return made;
}

TStructure* TFaction::FindStructureByUID(int32_t uid) const { return GetStructureByUID(uid); }

void TFaction::GetAllStructures(std::vector<TStructure*>& list) const {
    CollectStructures(*this, list, [](const TStructure&) { return true; });
}

int32_t TFaction::GetStructuresOfSubKind(std::vector<TStructure*>& list, int32_t subKind, bool workingOnly) const {
    // The list may already hold entries from the caller, so the return value is the number added
    // and not the size.
    const size_t before = list.size();
    CollectStructures(*this, list, [subKind, workingOnly](TStructure& s) {
        // workingOnly drops only structures that are built and switched off. Those still under
        // construction stay in.
        return s.IsSubKind(subKind) && (!workingOnly || s.IsActive() || !s.IsBuilt());
    });
    return int32_t(list.size() - before);
}

void TFaction::GetNotStartedStructures(std::vector<TStructure*>& list) const {
    CollectStructures(*this, list, [](const TStructure& s) { return s.IsNotStarted(); });
}

void TFaction::GetUpgradingStructures(std::vector<TStructure*>& list) const {
    CollectStructures(*this, list, [](const TStructure& s) { return s.UpgradeRequest != 0; });
}

void TFaction::GetStructuresProducing(int32_t merc, std::vector<TStructure*>& list) const {
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TStructures& structures = records.Get(r)->GetStructures();
        for (int32_t i = 0; i < structures.Count(); ++i) {
            TStructure* structure = structures.Get(i);
            const TDoubleList& outputs = structure->GetOutputList();
            // Selects by the output list alone: neither the amount nor whether the structure is
            // built or active is looked at.
            for (int32_t o = 0; o < outputs.GetCount(); ++o)
                if (outputs.Keys.GetValue(o) == merc) list.push_back(structure);
        }
    }
}

void TFaction::SwitchStructures(bool production, bool depots, bool others, bool off) {
    std::vector<TStructure*> all;
    GetAllStructures(all);
    for (TStructure* structure : all) {
        // Only finished structures are switched; those still being built keep their setting.
        if (!structure->IsBuilt()) continue;
        const TStrucDef* def = structure->GetDef();
        if (!def) continue;
        const bool isProduction = IsProductionSubKind(def->SubKind);
        // The groups can overlap: a depot with a production sub-kind answers to either flag. The
        // third group is what neither of the first two covers.
        const bool selected = (production && isProduction) || (depots && def->IsDepot) ||
                              (others && !def->IsDepot && !isProduction);
        if (!selected) continue;
        structure->Active = off ? 0 : 1;
    }
}

void TFaction::ThrottleProductionStructures() {
    const TGameSim* world = GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    const double limit = double(GetStockLimitBase()) / 10.0;
    TDoubleList wastage;
    // Worked out once before the loop, so a site switched off here does not lower the waste seen
    // by the sites after it. Several sites of one merchandise can be switched off in the same
    // call.
    CalcResourcesWastage(wastage, false, false, false, false);
    std::vector<TStructure*> all;
    GetAllStructures(all);
    for (TStructure* structure : all) {
        const TStrucDef* def = structure->GetDef();
        if (!def || !IsProductionSubKind(def->SubKind) || !structure->IsActive()) continue;
        const TDoubleList& outputs = structure->GetOutputList();
        int32_t merc = -1, best = 0;
        // A site is judged by its largest output alone. The strict comparison keeps the first of
        // equal amounts, and a site without a positive output is skipped below.
        for (int32_t o = 0; o < outputs.GetCount(); ++o)
            if (outputs.Values.GetValue(o) > best) {
                best = outputs.Values.GetValue(o);
                merc = outputs.Keys.GetValue(o);
            }
        if (merc < 0 || (mercs && merc < mercs->Count() && mercs->Get(merc)->Immaterial)) continue;
        const int32_t waste = std::abs(wastage.GetValue(merc));
        // Throttling needs both a stock of at least a tenth of the limit base and some waste.
        if (double(GetResource(merc)) < limit || waste <= 0) continue;
        // The chance grows by 5 per unit wasted: waste of 4 compares the roll with 20.
        if (UGlobProc::Dice(100) < 5 * waste) structure->Active = 0;
    }
}

void TFaction::RankRegionsForStruc(int32_t defUID, TDoubleList& list) {
    list.Clear();
    const TStrucDef* def = StrucBuildDef(defUID);
    TRegionCmns* commons = World ? World->RegionCmns() : nullptr;
    if (!def || !commons) return;
    std::vector<std::pair<int32_t, int32_t>> ranked; // worth, region UID
    // Candidates come only from the regions listed in Capitals, and besieged ones drop out.
    for (int32_t c = 0; c < Capitals.GetCount(); ++c) {
        const int32_t regionUID = Capitals.Keys.GetValue(c);
        TRegion* record = GetRegions().Fetch(regionUID, true);
        if (!record || record->IsBesieged(false, false)) continue;
        int32_t worth = 0;
        // A structure that needs a resource gets 100 per free unit, and a region with none left is
        // skipped. Without such a need the worth starts at 0.
        if (def->ResourceNeed != -1) {
            const int32_t units = commons->GetFreeResource(regionUID, def->ResourceNeed);
            if (units < 1) continue;
            worth = 100 * units;
        }
        const TStructures& structures = record->GetStructures();
        const int32_t perSite = def->SubKind == 3 ? 50 : 25;
        // Existing sites of the same sub-kind lower the worth, which spreads production out. Three
        // free units, two sites of sub-kind 1, a region value of 40 and transport level 4 give 300
        // - 50 + 40 + 150 = 440.
        if (IsProductionSubKind(def->SubKind)) worth -= perSite * structures.CountSubKind(def->SubKind);
        if (CanBuildStructure(regionUID, nullptr, def, false, false) != 0) continue;
        worth += commons->CalcRegionValue(regionUID);
        const TRegionCmn* common = commons->Fetch(regionUID);
        switch (common ? common->TransportLvl : 0) {
        case 3: worth += 100; break;
        case 131: worth += 50; break;
        case 4: worth += 150; break;
        case 132: worth += 75; break;
        default: break;
        }
        ranked.emplace_back(worth, regionUID);
    }
    // Best first; equal worth puts the higher region UID ahead, so the order does not depend on
    // how the sort treats ties.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    for (const auto& [worth, regionUID] : ranked) list.Add(regionUID, worth);
}

void TFaction::IdentifyProductionStrucsBuild(int32_t maxCount, TDoubleList& list, const TDoubleList* budget,
                                             bool refresh, bool aiLog) {
    list.Clear();
    // The worth formula reads GetResourceLevel, so a caller that passes false for refresh relies
    // on levels worked out earlier.
    if (refresh) CalcResourcesLevels(0, true, false, aiLog);
    const TGameSim* world = GetWorld();
    const TEcoModule* eco = world ? world->EcoModule() : nullptr;
    std::vector<std::pair<int32_t, int32_t>> kept; // worth, definition UID (in pool order)
    for (int32_t i = 0; i < StructurePool.GetCount(); ++i) {
        const int32_t defUID = StructurePool.Keys.GetValue(i);
        const TStrucDef* def = StrucBuildDef(defUID);
        if (!def || !IsProductionSubKind(def->SubKind)) continue;
        const int32_t left = GetStrucFamilyPoolLeft(defUID, true);
        if (left <= 0) continue;
        double d = 1;
        TDoubleList inputs, outputs;
        def->GetWantList(inputs);
        def->GetProductionList(outputs);
        const auto price = [eco](int32_t merc) { return eco ? eco->GetPrice(merc) : 0; };
        for (int32_t e = 0; e < inputs.GetCount(); ++e) {
            const int32_t m = inputs.Keys.GetValue(e);
            // An input counts against the site while its level is below the rating plus 6. Level
            // 4, rating 2, amount 2 and price 10 give 2 * -4 * 10 = -80. Above that level the
            // input speaks for the site, as it uses up a surplus.
            d += double(inputs.Values.GetValue(e)) * (GetResourceLevel(m) - MercRating(m) - 6) * price(m);
        }
        for (int32_t e = 0; e < outputs.GetCount(); ++e) {
            const int32_t m = outputs.Keys.GetValue(e);
            // An output is worth more the scarcer it is. Level 4, rating 2, amount 3 and price 10
            // give 3 * (2 - 12 + 18) * 10 = 240. Together with the input example and the starting
            // 1, d is 161.
            d += double(outputs.Values.GetValue(e)) * (MercRating(m) - 3 * GetResourceLevel(m) + 18) * price(m);
        }
        // A larger pool raises the worth by 10 percent per structure left, up to 20: one left
        // gives 100 percent, twenty or more give 290.
        const int32_t c = std::min(20, left);
        // With d at 161, three left and a coefficient of 50: 161 * 120 percent rounds to 193, and
        // half of that to 96. Definitions that end at 0 or below are not proposed.
        const int32_t worth = CostRound(CostRound(d * (10 * c + 90) / 100.0) * double(def->AIBuildCoeff) / 100.0);
        if (worth > 0) kept.emplace_back(worth, defUID);
    }
    // The stable sort leaves definitions of equal worth in pool order.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Runs from the end so that an erase does not shift entries still to be tested. The best
    // candidate, at index 0, is therefore tested last.
    for (int32_t i = int32_t(kept.size()) - 1; i >= 0; --i) {
        const int32_t defUID = kept[size_t(i)].second;
        TAssetRec cost;
        GetStrucCost(defUID, -1, true, cost);
        // The best candidate must be covered by half of the faction's own stocks, whatever the
        // budget. The others must fit the full budget, and without a budget they skip the cost
        // test.
        bool drop = i == 0 ? !StocksCover(*this, nullptr, cost, 50) : budget && !StocksCover(*this, budget, cost, 100);
        if (!drop) {
            TDoubleList regions;
            // A definition with no region to put it in is dropped, however much it is worth. This
            // comes after the cost test, so the ranking is not run for candidates already out.
            RankRegionsForStruc(defUID, regions);
            drop = regions.GetCount() == 0;
        }
        if (drop) kept.erase(kept.begin() + i);
    }
    std::string text;
    for (const auto& [worth, defUID] : kept) text += StrucBuildDef(defUID)->Name + " Worth:" + std::to_string(worth) + " // ";
    if (aiLog)
        UProfiler::WriteLog({"IdentifyProductionStrucsBuild", text}, 0, true, false, 3);
    else
        UProfiler::WriteLog({"IdentifyProductionStrucsBuild", text}, 0);
    // The cut comes after the log line, so the log shows the candidates beyond maxCount too. A
    // negative maxCount means no limit.
    if (maxCount >= 0 && int32_t(kept.size()) > maxCount) kept.resize(size_t(maxCount));
    for (const auto& [worth, defUID] : kept) list.Add(defUID, worth);
}
