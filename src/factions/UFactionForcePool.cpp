// The force pool: how many units of each unit type a faction may have in
// service, the reasons a unit may not be raised in a region, raising one
// unit or a general mobilisation, demobilisation, and the price of a unit
// type for the faction.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URuleHelpers.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UEconomy.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace UFactionForcePool {

// The pool of a unit type never exceeds this; a pool of it is unlimited.
constexpr int32_t MaxPool = 999;
// Faction modifier kinds: pool percentage by family, extra pool of
// "*Mobilize*" types.
constexpr int32_t PoolModKind = 163, MobilizePoolModKind = 221;
// Production-site structure kind.
constexpr int32_t ProductionSiteKind = 4;

// The UID is the index into the table. Null for a UID outside it or before the table exists, so
// stale pool keys can be skipped by the callers.
TUnitDef* DefOf(int32_t uid) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    return defs && uid >= 0 && uid < defs->Count() ? defs->Get(uid) : nullptr;
}

int32_t DefCount() { return UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Count() : 0; }

// These types are special in two ways: in peacetime they have no pool for a faction with AILevel
// 0, and they get an extra percentage.
bool IsMobilizeDef(const TUnitDef& def) { return URuleHelpers::MatchesAttribute("*Mobilize*", def.Attributes); }

TRegionCmns* CommonsOf(const TFaction& faction) {
    const TGameSim* world = faction.GetWorld();
    return world ? world->RegionCmns() : nullptr;
}

// The area of the UID (nothing outside the areas).
const TArea* AreaOf(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// UID -1, an unset area, finds no area and gives false. Callers can therefore test an optional
// second area without checking whether it is set.
bool InArea(int32_t areaUID, int32_t regionUID) {
    const TArea* area = AreaOf(areaUID);
    return area && area->Contains(regionUID, false);
}

// The structure test of an attribute: the largest value of it over the
// region's completed structures (0 for one without it, 1 for a bare name)
// is at least -1; a region without completed structures fails.
bool PassesStructureTest(const TRegion& region, const std::string& attribute) {
    return region.GetStructures().GetMaxAttributeValue(attribute, true) >= -1;
}

// Every entry of the build attributes passes the structure test: the text
// counts its '|'-entries, and entry i is the i-th '&'-field of the text.
bool PassesBuildAttributes(const TRegion& region, const std::string& attributes) {
    const int32_t entries = ZUProcUtils::CountFields(attributes, '|');
    for (int32_t i = 1; i <= entries; ++i)
        if (!PassesStructureTest(region, ZUProcUtils::GetField(attributes, i, '&', 0))) return false;
    return true;
}

// A home area that is a colonial area under the colonial rules belongs to
// the faction only when it is the main colonizer of the area's capital and
// holds a colonial status of 1 or more there; any other area passes.
bool ColonizesHomeArea(const TFaction& faction, int32_t areaUID) {
    // Outside the colonial mode the rule does not exist and every area passes, as does an area
    // without a colony entry.
    if (USettings::rulColonialMode <= 0) return true;
    const TGameSim* world = faction.GetWorld();
    const TColonialModule* colonies = world ? world->ColonialModule() : nullptr;
    const TColonialArea* colony = colonies ? colonies->GetAreaByUID(areaUID) : nullptr;
    if (!colony) return true;
    const TRegionCmns* commons = world->RegionCmns();
    return commons && commons->GetMainColonizer(colony->Capital) == &faction &&
           commons->GetBestColonialStatus(colony->Capital) >= 1;
}

// Some region of the area is the faction's.
bool OwnsRegionOfArea(const TFaction& faction, const TArea& area, const TRegionCmns& commons) {
    // One owned region is enough, so losing part of a home area does not close the pool.
    for (int32_t r = 0; r < area.Count(); ++r) {
        const TRegionCmn* common = commons.Get(area.GetValue(r));
        if (common && common->Owner == &faction) return true;
    }
    return false;
}

} // namespace UFactionForcePool

using namespace UFactionForcePool;

int32_t TFaction::GetForcePoolSize(int32_t unitDefUID, bool ignorePeace) {
    const TUnitDef* def = DefOf(unitDefUID);
    if (!def) return 0;
    const bool mobilize = IsMobilizeDef(*def);
    // Answers before the pool is read, so the stored number is kept and shows again at war or with
    // ignorePeace.
    if (!ignorePeace && !IsAtWar() && AILevel == 0 && mobilize) return 0;
    int32_t base = 0;
    if (!ForcePool.TryGetValue(unitDefUID, base, 0)) return 0;
    // The family comes from the first model only; a type without models asks for the modifier with
    // family -1.
    const TModel* first = def->Composition.GetCount() > 0 ? def->GetFirstModel() : nullptr;
    // All changes are summed into one percentage before scaling, so they add up rather than
    // compound. A pool of 10 with family modifier 20, 5 from imperialism and option 1 has 100 + 20
    // + 5 + 50 = 175 percent, which makes 17.5 and rounds to 18.
    int64_t percent = 100 + FM_GetFacModValue(PoolModKind, first ? first->Family : -1);
    if (mobilize) percent += FM_GetFacModValue(MobilizePoolModKind, -1);
    percent += int64_t(GetRulerImperialism() - USettings::rulerNoChangeValue) * USettings::rulerChangeUnitToForcePool;
    switch (USettings::rulUIExtForcePool) {
    case 1: percent += 50; break;
    case 2: percent += 100; break;
    case 3: percent += 200; break;
    default: break;
    }
    const double size = std::nearbyint(double(percent) * base / 100.0);
    // Clamped while still a double, since a huge value would not fit the conversion to int. A
    // negative percentage ends at 0, and a result of 999 is read as unlimited elsewhere.
    return int32_t(std::clamp(size, 0.0, double(MaxPool)));
}

void TFaction::RecountUnitDefs() {
    // Sized anew to the table and zeroed, so repeated calls do not add up.
    UnitDefCounts.assign(size_t(DefCount()), 0);
    const auto count = [this](const TUnitDef* def) {
        if (def && def->UID >= 0 && size_t(def->UID) < UnitDefCounts.size()) ++UnitDefCounts[size_t(def->UID)];
    };
    for (TUnit* unit : GetAllUnits()) {
        count(unit->GetUnitDef());
        // Units merged into another still take up pool: a unit with two merged entries counts
        // three times, each entry under its own type.
        for (int32_t m = 0; m < unit->GetMergeCount(); ++m) count(unit->GetMergeEntryDef(m));
    }
}

int32_t TFaction::GetUnitDefCount(int32_t unitDefUID, bool recount) {
    // Without recount the stored numbers are used as they stand. Code that needs exact figures
    // after units came or went has to ask for the recount or call RecountUnitDefs first.
    if (recount) RecountUnitDefs();
    return unitDefUID >= 0 && size_t(unitDefUID) < UnitDefCounts.size() ? UnitDefCounts[size_t(unitDefUID)] : 0;
}

bool TFaction::HasForcePoolRoom(int32_t unitDefUID) {
    // Uses the stored counts and the peacetime rule.
    return GetForcePoolSize(unitDefUID, false) - GetUnitDefCount(unitDefUID, false) > 0;
}

void TFaction::GetUnitsCurrentForcePool(TDoubleList& list, bool ignorePeace) {
    list.Clear();
    TRegionCmns* commons = CommonsOf(*this);
    for (int32_t i = 0; i < ForcePool.GetCount(); ++i) {
        const int32_t uid = ForcePool.Keys.GetValue(i);
        TUnitDef* def = DefOf(uid);
        if (!def) continue;
        const int32_t size = GetForcePoolSize(uid, ignorePeace);
        // An unlimited pool stays 999 no matter how many units serve; otherwise the units in
        // service are taken off, which can leave a negative number.
        int32_t left = size == MaxPool ? MaxPool : size - GetUnitDefCount(uid, false);
        for (int32_t TUnitDef::*field : {&TUnitDef::Area, &TUnitDef::AltArea}) {
            // -1 means no area, so lower values are invalid. They are logged and set to -1 in the
            // shared definition itself, so the correction holds for all factions and the message
            // does not repeat.
            if (def->*field >= -1) continue;
            UProfiler::WriteLog({"TFaction.GetUnitsCurrentForcePool", "Unit Def", def->UID, def->Name,
                                 field == &TUnitDef::Area ? "has an incorrect area" : "has an incorrect altarea"},
                                USettings::FullDebug ? 2 : 0);
            def->*field = -1;
        }
        // The main area decides ownership; the alternative one is used only if there is no main
        // area.
        const int32_t home = def->Area != -1 ? def->Area : def->AltArea;
        if (home != -1) {
            const TArea* area = AreaOf(home);
            const bool owned =
                area && commons && ColonizesHomeArea(*this, home) && OwnsRegionOfArea(*this, *area, *commons);
            // What is left is at most 999, so taking off 1000 pushes even an unlimited pool below
            // 0 and keeps the type out of the list.
            if (!owned) left -= 1000;
        }
        if (left > 0) list.Add(uid, left);
    }
}

void TFaction::GetForcePoolUsage(int32_t& land, int32_t& naval) {
    TDoubleList list;
    // The list holds only types with something left, so the division below never meets 0. A type
    // whose pool is used up does not enter the average.
    GetUnitsCurrentForcePool(list, false);
    double sums[2] = {0.0, 0.0};
    int32_t counts[2] = {0, 0};
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t left = list.Values.GetValue(i);
        const TUnitDef* def = DefOf(list.Keys.GetValue(i));
        // Unlimited pools would distort the average and are skipped.
        if (left == MaxPool || !def) continue;
        bool troops = false;
        // At least one model that is no leader makes the type count; types made up of leaders
        // alone are passed over.
        for (int32_t c = 0; c < def->Composition.GetCount() && !troops; ++c) {
            const int32_t uid = def->Composition.Keys.GetValue(c);
            const TModel* model = UModels::Models && uid >= 0 && uid < UModels::Models->Count()
                                      ? UModels::Models->Get(uid)
                                      : nullptr;
            troops = model && !model->IsLeader();
        }
        if (!troops) continue;
        const size_t group = def->GetModelKind() == 0 ? 0 : 1;
        sums[group] += double(GetUnitDefCount(def->UID, false)) / left;
        ++counts[group];
    }
    // Averages the ratios of the types and turns them into a percentage, where each type weighs
    // the same however large its pool. max(1, ...) gives 0 for a group without types.
    land = int32_t(std::nearbyint(sums[0] * 100.0 / std::max(1, counts[0])));
    naval = int32_t(std::nearbyint(sums[1] * 100.0 / std::max(1, counts[1])));
}

void TFaction::ChangeUnitPool(int32_t unitDefUID, int32_t amount) {
    // The true passed as third argument adds the amount to the number held, where SetUnitPool
    // passes false to replace it.
    ForcePool.UpdateValue(unitDefUID, amount, true, true);
}

void TFaction::SetUnitPool(int32_t unitDefUID, int32_t value) {
    ForcePool.UpdateValue(unitDefUID, value, false, true);
}

void TFaction::CompactForcePool() {
    TDoubleList old;
    // Rebuilds the pool from a copy so that entries with the same key fall together: type 5 held
    // once with 2 and once with 3 becomes a single entry of 5. Needed after keys have been changed
    // in place.
    old.Assign(ForcePool, true);
    ForcePool.Clear();
    for (int32_t i = 0; i < old.GetCount(); ++i)
        ForcePool.UpdateValue(old.Keys.GetValue(i), old.Values.GetValue(i), true, false);
    // Runs from the end, since deleting an entry shifts those behind it. Entries below 1 are
    // removed only after merging, so a negative one first counts against its twin.
    for (int32_t i = ForcePool.GetCount() - 1; i >= 0; --i)
        if (ForcePool.Values.GetValue(i) < 1) ForcePool.Delete(i);
}

bool TFaction::TransferPool(int32_t fromUID, int32_t toUID, int32_t amount) {
    // The new type takes the old one's percentage (100 for none above 0),
    // also when nothing moves.
    int32_t ratio = 100;
    ForcePoolRatios.TryGetValue(fromUID, ratio, 100);
    if (ratio < 1) ratio = 100;
    ForcePoolRatios.UpdateValue(toUID, ratio, false, false);
    const int32_t index = ForcePool.IndexOfKey(fromUID);
    if (index < 0) return false;
    const int32_t held = ForcePool.Values.GetValue(index);
    int32_t moved = 0;
    // -1 moves everything, and so does an amount that reaches or exceeds what is held. With 5
    // held, an amount of 2 moves 2 and leaves 3, while 8 moves 5 and removes the entry.
    if (amount == -1 || amount >= held) {
        moved = held;
        ForcePool.Delete(index);
    } else {
        moved = amount;
        ForcePool.Values.SetValue(index, held - amount);
    }
    // Nothing is added to the new type unless something was really taken from the old one; the
    // caller learns this from false.
    if (moved <= 0) return false;
    ForcePool.UpdateValue(toUID, moved, true, false);
    return true;
}

bool TFaction::UpgradePoolGeneration(const std::string& generation, bool technology) {
    bool matched = false;
    for (int32_t i = ForcePool.GetCount() - 1; i >= 0; --i) {
        const TUnitDef* def = DefOf(ForcePool.Keys.GetValue(i));
        if (!def || def->PoolGeneration != generation) continue;
        // Set before the successor is looked up, so true means that a type of this generation was
        // in the pool, not that one was upgraded.
        matched = true;
        // Technology takes the regular successor, other causes the alternative one. A type without
        // a successor stays as it is.
        const int32_t next = technology ? def->TechAutoUpg : def->TechUpgAlt;
        if (next == -1) continue;
        int32_t ratio = 100;
        ForcePoolRatios.TryGetValue(def->UID, ratio, 100);
        if (ratio < 1) ratio = 100;
        // Replaces the key and keeps the number held. Each position is visited once, so an entry
        // moves one step at most per call, even if its successor belongs to the same generation.
        ForcePool.Keys.SetValue(i, next);
        ForcePoolRatios.UpdateValue(next, ratio, false, false);
    }
    // Two old types may now share a successor, or the successor was already in the pool; this
    // merges the doubled keys.
    CompactForcePool();
    return matched;
}

TUnitDef* TFaction::PickPoolUnitDef(const std::string& attribute) {
    TRandomBag bag;
    for (int32_t i = 0; i < ForcePool.GetCount(); ++i) {
        const int32_t uid = ForcePool.Keys.GetValue(i);
        const TUnitDef* def = DefOf(uid);
        if (!def) continue;
        const TModel* first = def->Composition.GetCount() > 0 ? def->GetFirstModel() : nullptr;
        // Matches an attribute of the first model, or the plain text anywhere in the type's own
        // attributes, so part of a longer attribute counts too.
        const bool carries = (first && first->HasAttribute(attribute)) ||
                             def->Attributes.find(attribute) != std::string::npos;
        // Weighted by the stored pool number, without the units in service and the percentages, so
        // a type with a large pool is drawn more often even if no room is left.
        if (carries) bag.Add(uid, ForcePool.Values.GetValue(i), false);
    }
    const int32_t drawn = bag.Draw(false, false);
    // The bag answers NoValue if nothing was drawn, which becomes null here.
    return drawn == ZUProcUtils::NoValue ? nullptr : DefOf(drawn);
}

// Returns 0 if the unit may be raised, else the code of the first test that fails, so the order
// below sets which reason is seen. An unknown type and a full pool share code 1. Nothing is
// changed or paid for.
int32_t TFaction::CanBuildUnitInRegion(int32_t regionUID, int32_t unitDefUID) {
    const TUnitDef* def = DefOf(unitDefUID);
    if (!def) return 1;
    if (!HasForcePoolRoom(unitDefUID)) return 1;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(regionUID) || defs->IsWaterRegion(regionUID)) return 2;
    TRegionCmns* commons = CommonsOf(*this);
    TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
    if (!common || common->BlockState != 0) return 3;
    const int32_t rule = def->RaiseRule;
    // Raise rule 5 works outside the faction's own land: it is exempt from the ownership and siege
    // tests, but needs a region without a city.
    if (common->Owner != this && rule != 5) return 4;
    TRegion* region = GetRegions().Fetch(regionUID, true);
    if (!region) return 4;
    if (region->GetFriendlyControl() < USettings::bldMinControlBuildUnit) return 5;
    if (region->GetCurrentLoyalty() < USettings::bldMinLoyaltyBuildUnit) return 6;
    if (region->IsBesieged(false, false) && rule != 5) return 7;
    const int32_t subKind = def->GetModelSubKind();
    // Units still being raised use up the region's capacity for their kind. With a yield of 10 and
    // 7 in use, a unit of weight 3 fits exactly and one of weight 4 is refused.
    if (region->GetStructuresYield(subKind) < CountRaisingBuildWeight(regionUID, subKind) + def->BuildWeight)
        return 8;
    // The alternative area widens the main one: being in either is enough.
    if (def->Area != -1 && !InArea(def->Area, regionUID) && !InArea(def->AltArea, regionUID))
        return 9;
    const TStructure* city = region->GetCity();
    const TStructure* harbor = region->GetHarbor();
    // A production site stands in for war supply production in rules 2 and 3.
    const bool site = region->GetStructures().HasKind(ProductionSiteKind);
    if (rule == 0 && !city) return 10;
    if (rule == 1 && !harbor) return 11;
    if (rule == 5 && city) return 12;
    if (rule == 7 && !IsCapitalRgn(regionUID)) return 13;
    if (rule == 4 && commons->CalcRegionStrategicValue(this, regionUID, false) == 0) return 14;
    // Rules 2, 8 and 9 share one code: a war supply source, a city with transport level 3 or 4, or
    // a fort.
    if ((rule == 2 && !site && common->GetWSUProd() == 0) ||
        (rule == 8 && (!city || (common->TransportLvl != 3 && common->TransportLvl != 4))) ||
        (rule == 9 && !region->GetFort()))
        return 15;
    if (rule == 3 && (!harbor || (!site && common->GetWSUProd() <= 0))) return 16;
    if (USettings::rulEconomyMode >= 2 && def->GetModelKind() == 2 && !PassesStructureTest(*region, "*NavalBuild*"))
        return 17;
    if (!def->BuildAttributes.empty() && !PassesBuildAttributes(*region, def->BuildAttributes)) return 17;
    // Under the social rules, a region without population cannot raise a type that costs
    // conscripts. The type's own cost is read here, not the faction's adjusted price.
    if (USettings::rulSocialMode > 0 && common->GetPopulation() == 0) {
        TAssetRec cost;
        def->GetCost(0, cost);
        if (cost[astConscripts] > 0) return 18;
    }
    return 0;
}

TRegion* TFaction::FindRaiseRegion(const TUnitDef& def) {
    const int32_t area = def.Area != -1 ? def.Area : def.AltArea;
    // A type without a home area has nowhere to be searched for, so none is found.
    if (area == -1) return nullptr;
    const TGameSim* world = GetWorld();
    TScriptEngine* engine = world ? world->ScriptEngine() : nullptr;
    if (!engine) return nullptr;
    const char* options = "NotEnemy";
    // Each raise rule becomes the selection options that fit the matching test in
    // CanBuildUnitInRegion; a rule without a case keeps plain "NotEnemy". A new rule needs an
    // entry in both places.
    switch (def.RaiseRule) {
    case 0: options = "OwnedCities;NotEnemy;Squared"; break;
    case 1: options = "OpenHarbor;NotEnemy;Squared"; break;
    case 2: options = "WarSupplies;NotEnemy;Squared"; break;
    case 3: options = "OpenHarborWSU;NotEnemy;Squared"; break;
    case 5: options = "WildTerrains;NotEnemy"; break;
    case 6: options = "OwnedCitiesEmptyFirst;NotEnemy"; break;
    case 4:
    case 7: options = "OwnedObjCities;NotEnemy"; break;
    default: break;
    }
    for (int32_t attempt = 1; attempt <= 4; ++attempt) {
        // Attempts 1 and 2 search the first area, 3 and 4 the alternative one if there is one,
        // else the first again.
        const int32_t attemptArea = attempt >= 3 && def.AltArea != -1 ? def.AltArea : area;
        engine->SelectedFaction = this;
        // Clearing the selection first keeps a region chosen earlier from passing as the result
        // when nothing is selected. The script engine keeps the faction and region set here after
        // the call.
        engine->SetSelectedRegion(nullptr);
        TRegion* chosen = nullptr;
        if (def.RaiseRule == 7 && GetCapitalRgn(false, false)) {
            // Rule 7 goes straight to the capital and bypasses the area search, so all four
            // attempts test the same region.
            chosen = GetCapitalRgn(false, false);
        } else {
            engine->SelectRegInArea({std::to_string(attemptArea), options}, true, true);
            chosen = engine->SelectedRegion;
        }
        // The selection only proposes a region; the full test still decides, and a refusal leads
        // to the next attempt.
        if (chosen && CanBuildUnitInRegion(chosen->UID, def.UID) == 0) return chosen;
    }
    return nullptr;
}

// Joins an existing stack or founds one, then creates the unit. It does not repeat the tests of
// CanBuildUnitInRegion, so the caller has to make them first, as Mobilize does through
// FindRaiseRegion.
TUnit* TFaction::RaiseUnitInRegion(int32_t regionUID, int32_t unitDefUID) {
    const TUnitDef* def = DefOf(unitDefUID);
    TRegion* region = GetRegions().Fetch(regionUID, true);
    if (!def || !region) return nullptr;
    // Only model kind 2 gets stacks of kind 2; everything else goes into kind 0, and the two are
    // never mixed.
    const int32_t kind = def->GetModelKind() == 2 ? 2 : 0;
    TGroup* stack = nullptr;
    const TListGroups& groups = region->GetGroups();
    for (int32_t g = 0; g < groups.Count() && !stack; ++g) {
        TGroup* group = groups.Get(g);
        if (group->GetFaction() != this || group->GetKind() != kind) continue;
        // A stack in which every unit awaits payment is not joined. An empty group starts as false
        // here and may be used.
        bool allAwaiting = group->Count() > 0;
        for (int32_t u = 0; u < group->Count() && allAwaiting; ++u) allAwaiting = group->GetUnit(u)->IsAwaitingPayment();
        if (!allAwaiting) stack = group;
    }
    if (!stack) {
        // A new stack of kind 0 starts inside the city if there is one; stacks of kind 2 never do.
        const bool inCity = kind == 0 && region->GetCityScape() != nullptr;
        stack = CreateGroup(regionUID, -2, "_genName", kind, 0, inCity, 2);
    }
    if (!stack) return nullptr;
    return CreateRaisingUnit(stack, unitDefUID);
}

TUnit* TFaction::CreateRaisingUnit(TGroup* stack, int32_t unitDefUID) {
    TUnit* unit = stack ? stack->CreateUnit(unitDefUID, -2, 0, "_genName") : nullptr;
    if (!unit) return nullptr;
    unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
    // A lone leader is ready at once. Other units start with cohesion and hits of 1 and are marked
    // as raising.
    if (!unit->IsLoneLeader())
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->Get(e);
            element->SetCohesion(1);
            element->SetHits(1);
            element->Raising = 1;
        }
    return unit;
}

int32_t TFaction::Mobilize(int32_t percent, const std::string& attributes) {
    TDoubleList pool;
    // ignorePeace is true, so "*Mobilize*" types are offered even in peacetime.
    GetUnitsCurrentForcePool(pool, true);
    TRandomBag bag;
    int64_t officerSum = 0;
    for (int32_t i = 0; i < pool.GetCount(); ++i) {
        const TUnitDef* def = DefOf(pool.Keys.GetValue(i));
        // Empty attributes accept every type; otherwise one that does not match the list stays out
        // of the bag.
        if (!def || (!attributes.empty() && !URuleHelpers::MatchesAttributeList(attributes, def->Attributes)))
            continue;
        bag.Add(def->UID, pool.Values.GetValue(i), false);
        TAssetRec cost;
        GetUnitDefCost(def->UID, cost);
        // Added once for each type, not once for each unit left in the pool.
        officerSum += cost[astOfficers];
    }
    int32_t toRaise = int32_t(std::nearbyint(double(percent) * bag.Count() / 100.0));
    const double officers = GetOfficers();
    // At least 1, so the division below is always defined. With 100 officers, an officer sum of 20
    // and 50 percent, the share is 10 and the bonus is the root of 10, rounded to 3. More officers
    // raise it to 4 at most.
    const double share = std::max<double>(1.0, std::nearbyint(double(percent) * double(officerSum) / 100.0));
    const int32_t bonus = std::min(int32_t(std::nearbyint(std::sqrt(officers / share))), 4);
    do {
        if (bag.Count() == 0) break;
        const int32_t uid = bag.Draw(true, false);
        const TUnitDef* def = DefOf(uid);
        TRegion* region = def ? FindRaiseRegion(*def) : nullptr;
        // A type without a suitable region does not count against the target; the loop goes on
        // with the next draw until the bag is empty.
        if (!region) continue;
        --toRaise;
        if (TUnit* unit = RaiseUnitInRegion(region->UID, uid)) unit->AddExperienceLevels(bonus, true, false);
    } while (toRaise > 0);
    return 0;
}

int32_t TFaction::Demobilize(int32_t percent, const std::string& attributes) {
    // The units are copied into a list of their own first, as dismissing them changes the
    // faction's groups.
    std::vector<TUnit*> units;
    for (TUnit* unit : GetAllUnits()) {
        const TUnitDef* def = unit->GetUnitDef();
        if (!attributes.empty() && !(def && URuleHelpers::MatchesAttributeList(attributes, def->Attributes)))
            continue;
        units.push_back(unit);
    }
    TRandomBag bag;
    // The bag holds positions in that list, each with equal weight, and drawing with removal keeps
    // a unit from being dismissed twice.
    for (size_t i = 0; i < units.size(); ++i) bag.Add(int32_t(i), 1, false);
    const int32_t count = UGlobProc::RandomRound(double(bag.Count()) * percent / 100.0);
    UProfiler::GuardedCall(
        "TFaction.Demobilize",
        [&] {
            for (int32_t n = 0; n < count && bag.Count() > 0; ++n) {
                TUnit* unit = units[size_t(bag.Draw(true, false))];
                TGroup* group = unit->GetParentGroup();
                if (const TUnitDef* def = unit->GetUnitDef()) {
                    TAssetRec cost;
                    GetUnitDefCost(def->UID, cost);
                    // Credits the faction's current price of the type, not what was once paid for
                    // the unit.
                    AddAssets(cost);
                }
                // Region and name are read before the deletion, since the unit and perhaps its
                // group are gone afterwards.
                const int32_t regionUID = group ? group->StartSubSpace : -1;
                GetGameEvents().MakeUnitDismissedEvent(unit->GetName(), regionUID);
                if (!group) continue;
                group->DeleteUnit(unit, false);
                // A group left empty is dissolved; one that still has units only needs its update.
                if (group->Count() > 0)
                    group->Update(4);
                else
                    KillGroup(group, false);
                if (TRegionCmns* commons = CommonsOf(*this)) commons->Update(regionUID, 16);
            }
        },
        USettings::FullDebug ? 3 : 0);
    // The number aimed at, not a tally of the units dismissed.
    return count;
}

void TFaction::GetUnitDefCost(int32_t unitDefUID, TAssetRec& cost) const {
    cost = TAssetRec{};
    const TUnitDef* def = DefOf(unitDefUID);
    if (!def || !UModels::Models) return;
    TAssetRec one;
    int32_t days = 0;
    for (int32_t c = 0; c < def->Composition.GetCount(); ++c) {
        const int32_t uid = def->Composition.Keys.GetValue(c);
        // Composition entries outside the model table are skipped and add nothing to the price.
        if (uid < 0 || uid >= UModels::Models->Count()) continue;
        GetModelCost(*UModels::Models->Get(uid), one);
        const int32_t times = def->Composition.Values.GetValue(c);
        for (int32_t f = 0; f < AssetCount; ++f) cost[f] += times * one[f];
        // Models are raised side by side, so the longest time counts, not the sum. The loop above
        // also adds up the days field, which is why it is overwritten at the end: two models of 30
        // days and one of 60 make 60, not 120.
        days = std::max(days, one[astDays]);
    }
    cost[astDays] = days;
}

void TFaction::GetUnitDefCostList(int32_t unitDefUID, TDoubleList& list) const {
    TAssetRec cost;
    GetUnitDefCost(unitDefUID, cost);
    UEconomy::AssetsToList(cost, list, true);
}

int32_t TFaction::CountRaisingBuildWeight(int32_t regionUID, int32_t subKind) const {
    // Find on the faction's own region list leaves it as it is, as this const method requires; a
    // region without a record has nothing being raised.
    const TRegion* region = FRegions->Find(regionUID);
    if (!region) return 0;
    int32_t weight = 0;
    const TListGroups& groups = region->GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        const TGroup* group = groups.Get(g);
        if (group->GetFaction() != this) continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            const TUnitDef* def = unit->GetUnitDef();
            // Sub-kind -1 counts all kinds. Units that are finished no longer take up capacity, so
            // it comes free as they become ready.
            if (def && unit->IsRaising() && (subKind == -1 || def->GetModelSubKind() == subKind))
                weight += def->BuildWeight;
        }
    }
    return weight;
}

namespace UFactionForcePool {

int32_t SortedByReadiness(std::vector<TUnit*>& list) {
    // Fewest days left first. The stable sort keeps units with equal days in the order they were
    // collected, so the list does not jump about between calls. The 0 returned is passed on by
    // both callers and is not a count.
    std::stable_sort(list.begin(), list.end(),
                     [](const TUnit* a, const TUnit* b) { return a->GetRaisingDays() < b->GetRaisingDays(); });
    return 0;
}

} // namespace UFactionForcePool

int32_t TFaction::GetRaisingUnits(std::vector<TUnit*>& list) {
    // The caller's list is emptied first and holds pointers to units the faction still owns; it
    // must not be used once units are deleted.
    list.clear();
    for (TUnit* unit : GetAllUnits())
        if (unit->IsRaising()) list.push_back(unit);
    return SortedByReadiness(list);
}

int32_t TFaction::GetUnitsAwaitingPayment(std::vector<TUnit*>& list) {
    // Works like GetRaisingUnits, but picks units that are not yet paid for. Such units are also
    // what keeps a stack from being joined in RaiseUnitInRegion.
    list.clear();
    for (TUnit* unit : GetAllUnits())
        if (unit->IsAwaitingPayment()) list.push_back(unit);
    return SortedByReadiness(list);
}
