// A stack's commander and what rides on it: the commander's movement and
// other abilities, the stack abilities, the command cost of its units by
// nation, the GHQ designation, and a few small queries on its units.
#include "forces/UGroup.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UStackAbilityScope.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace {

constexpr int32_t MoveAbilityKind = 1;
constexpr int32_t StackAppliance = 2;
constexpr int32_t LeaderAppliance = 3;
constexpr int32_t AbilityLevelStep = 5;
constexpr int32_t ForeignCostFactor = 4;
constexpr int32_t ForeignCostWithoutCost = 2;
// The ability kind by which a leader commands other nations' units.
constexpr int32_t NationCommandKind = 14;

// The ability applies to the element's model sub-type and family.
bool AppliesTo(const TAbiDef& def, TSubUnit* element) {
    const TModel* model = element ? element->GetModel() : nullptr;
    return model && def.IsInListParams1(model->ModelSubType) && def.IsInListParams3(model->Family);
}

// The terrain type of the region; -1 when it is no region.
int32_t TerrainOf(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) ? defs->Get(region)->GetTerrainType() : -1;
}

// Appends every '|' item of the items not yet found as text within the list,
// each followed by "|".
void AppendNewItems(std::string& list, std::string_view all) {
    size_t start = 0;
    while (start <= all.size()) {
        const size_t bar = all.find('|', start);
        const size_t end = bar == std::string_view::npos ? all.size() : bar;
        const std::string_view item = all.substr(start, end - start);
        if (!item.empty() && list.find(item) == std::string::npos) list.append(item).push_back('|');
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
}

} // namespace

// ---- Best abilities by family ----------------------------------------------------------------------

bool UGroup::HoldsAbilityOf(const TSubUnit& element, int32_t appliance, int32_t kind) {
    for (int32_t i = 0; i < element.Abilities.Count(); ++i) {
        const TAbiDef* def = element.Abilities.Get(i)->Def;
        if (def && def->Kind == kind && def->GetAppliance() == appliance) return true;
    }
    return false;
}

void UGroup::KeepBestOfFamily(std::vector<TAbiSubU*>& list, TAbiSubU* ability) {
    const int32_t family = ability->Def->Family;
    const auto slot = std::find_if(list.begin(), list.end(),
                                   [family](const TAbiSubU* kept) { return kept->Def->Family == family; });
    if (slot == list.end())
        list.push_back(ability);
    else if (ability->EffLevel > (*slot)->EffLevel)
        *slot = ability;
}

void UGroup::SortByFamily(std::vector<TAbiSubU*>& list) {
    std::sort(list.begin(), list.end(),
              [](const TAbiSubU* a, const TAbiSubU* b) { return a->Def->Family < b->Def->Family; });
}

// ---- Commander -----------------------------------------------------------------------------------

void TGroup::CalcLeader() {
    TSubUnit* leader = nullptr;
    const int32_t kind = GetKind();
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            if (!element->IsLeader() || !element->IsLeaderForDomain(kind)) continue;
            if (!leader || element->LeaderIsPrevalent(leader, kind, true)) leader = element;
        }
        if (!leader && Count() == 1 && unit->IsLoneLeader()) leader = unit->GetSubUnit(0);
        unit->MergedUnitType = -1;
    }
    FLeaderUID = leader ? leader->UID : -1;
    FLeaderUnitUID = leader && leader->GetUnit() ? leader->GetUnit()->UID : -1;
    FLeaderValid = true;
    FLeaderBonusCache.clear();
}

TSubUnit* TGroup::GetLeader() {
    if (!FLeaderValid) CalcLeader();
    if (FLeaderUID == -1) return nullptr;
    // The commander is held by UIDs: a unit or element that left the stack
    // since the choice makes the stack choose again.
    TUnit* unit = GetUnitByUID(FLeaderUnitUID, true);
    TSubUnit* leader = unit ? unit->GetByUID(FLeaderUID, true) : nullptr;
    if (leader) return leader;
    CalcLeader();
    unit = GetUnitByUID(FLeaderUnitUID, true);
    return unit ? unit->GetByUID(FLeaderUID, true) : nullptr;
}

int32_t TGroup::GetLeaderRank() {
    const TSubUnit* leader = GetLeader();
    return leader ? leader->GetLeaderRank() : 0;
}

TUnit* TGroup::GetLeaderUnit() {
    const TSubUnit* leader = GetLeader();
    return leader ? leader->GetUnit() : nullptr;
}

int32_t TGroup::GetLeaderTerrainMoveBonus(int32_t terrainType) {
    if (terrainType < 0) return 0;
    // The path finder asks for this many times per route: a cached answer
    // is given without looking the commander up.
    if (FLeaderValid && size_t(terrainType) < FLeaderBonusCache.size() &&
        FLeaderBonusCache[size_t(terrainType)] != INT32_MIN)
        return FLeaderBonusCache[size_t(terrainType)];
    TSubUnit* leader = GetLeader(); // a new choice empties the cache
    if (size_t(terrainType) >= FLeaderBonusCache.size()) FLeaderBonusCache.resize(size_t(terrainType) + 1, INT32_MIN);
    int32_t& cached = FLeaderBonusCache[size_t(terrainType)];
    cached = 0;
    cached = LeaderMoveBonusOf(leader ? leader->GetBestAbility(LeaderAppliance, MoveAbilityKind) : nullptr, terrainType);
    return cached;
}

int32_t TGroup::LeaderMoveBonusOf(const TAbiSubU* ability, int32_t terrainType) const {
    if (ability && ability->Def && ability->Def->IsInListParams(terrainType) && ability->Def->IsInArea(StartSubSpace))
        return (ability->EffLevel - 1) * AbilityLevelStep + ability->Def->Params[0];
    return 0;
}

void TGroup::KeepLeaderTerrainMoveBonuses(int32_t count) {
    // The look-ups of GetLeaderTerrainMoveBonus for each type in turn; the
    // commander's ability is read once per commander.
    TSubUnit* abilityOf = nullptr;
    const TAbiSubU* ability = nullptr;
    for (int32_t t = 0; t < count; ++t) {
        if (FLeaderValid && size_t(t) < FLeaderBonusCache.size() && FLeaderBonusCache[size_t(t)] != INT32_MIN) continue;
        // A commander found stays the one found until the loop ends (nothing
        // here changes the stack); no commander is asked for again each time.
        TSubUnit* leader = abilityOf ? abilityOf : GetLeader(); // a new choice empties the cache
        if (size_t(t) >= FLeaderBonusCache.size()) FLeaderBonusCache.resize(size_t(count), INT32_MIN);
        if (!leader) {
            FLeaderBonusCache[size_t(t)] = 0;
            continue;
        }
        if (leader != abilityOf) {
            abilityOf = leader;
            ability = leader->GetBestAbility(LeaderAppliance, MoveAbilityKind);
        }
        FLeaderBonusCache[size_t(t)] = LeaderMoveBonusOf(ability, t);
    }
}

// ---- Abilities -------------------------------------------------------------------------------------

int32_t TGroup::GetLeaderAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element) {
    list.clear();
    TSubUnit* leader = GetLeader();
    if (!leader) return 0;
    std::vector<TAbiSubU*> own;
    leader->GetAbilities(LeaderAppliance, kind, true, &own);
    const int32_t terrain = TerrainOf(StartSubSpace);
    for (TAbiSubU* ability : own) {
        if (!ability->Def) continue;
        if (ability->Def->IsInListParams(terrain)) list.push_back(ability);
        if (ability->Def->IsInArea(StartSubSpace)) list.push_back(ability);
        if (element && AppliesTo(*ability->Def, element)) list.push_back(ability);
    }
    return int32_t(list.size());
}

int32_t TGroup::GetGroupAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element) {
    list.clear();
    // The best ability of each family, kept in the list itself (one entry
    // per family, few families per stack), then ordered by family. An
    // element is asked only when it holds a stack ability of the kind:
    // asking the others finds nothing and sets no level.
    const auto holdsOnTerrain = [&](auto&& take) {
        int32_t terrain = 0;
        bool terrainKnown = false;
        std::vector<TAbiSubU*> own;
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* holder = unit->GetSubUnit(e);
                if (!UGroup::HoldsAbilityOf(*holder, StackAppliance, kind)) continue;
                holder->GetAbilities(StackAppliance, kind, true, &own);
                for (TAbiSubU* ability : own) {
                    const TAbiDef* def = ability->Def;
                    if (!def || def->Family < 0 || def->Family >= TAbiDefs::FamilyCount) continue;
                    if (!terrainKnown) {
                        terrain = TerrainOf(StartSubSpace);
                        terrainKnown = true;
                    }
                    if (def->IsInListParams(terrain)) take(ability);
                }
            }
        }
    };
    const auto keepFor = [&](TAbiSubU* ability) {
        if (!element || AppliesTo(*ability->Def, element)) UGroup::KeepBestOfFamily(list, ability);
    };
    // Within a scope the walk is made once; the levels it set stand until
    // the scope ends, as nothing it is opened around changes them.
    const std::vector<TAbiSubU*>* kept = TStackAbilityScope::Kept(*this, kind, [&](std::vector<TAbiSubU*>& found) {
        found.clear();
        holdsOnTerrain([&](TAbiSubU* ability) { found.push_back(ability); });
    });
    if (kept)
        for (TAbiSubU* ability : *kept) keepFor(ability);
    else
        holdsOnTerrain(keepFor);
    UGroup::SortByFamily(list);
    return int32_t(list.size());
}

int32_t TGroup::GetAllAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element) {
    std::vector<TAbiSubU*> stackWide;
    GetLeaderAbilities(kind, list, element);
    GetGroupAbilities(kind, stackWide, element);
    list.insert(list.end(), stackWide.begin(), stackWide.end());
    return int32_t(list.size());
}

// ---- Units by class ----------------------------------------------------------------------------------

int32_t TGroup::CountUnitsOfClasses(const std::vector<int32_t>& subTypes, bool weighted) {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        if (unit->IsLoneLeader()) continue;
        if (std::find(subTypes.begin(), subTypes.end(), unit->GetCachedSubType()) == subTypes.end()) continue;
        count += weighted ? std::max(1, unit->GetCmdCost()) : 1;
    }
    return count;
}

// ---- Command cost --------------------------------------------------------------------------------------

std::string TGroup::GetCommandableNationTags() {
    // Each unit's texts are taken into the list as they come, without the
    // unit's own text: an item is sought in the list as it stands, as it
    // would be when the unit's text is taken item by item. A unit that names
    // all nations gives every faction's tag instead: what it added is taken
    // back and its text taken whole (asking it again sets the same levels).
    std::string tags;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        const size_t before = tags.size();
        if (unit->EachCommandableNationText([&tags](std::string_view text) { AppendNewItems(tags, text); }))
            continue;
        tags.resize(before);
        AppendNewItems(tags, unit->GetCommandableNationTags());
    }
    return tags;
}

std::string TGroup::GetUnitNationTags() {
    std::string tags;
    const int32_t kind = GetKind();
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        const TUnitDef* def = unit->GetUnitDef();
        if (def && unit->GetKind() == kind) AppendNewItems(tags, def->NationTag);
    }
    return tags;
}

void TGroup::CalcCommands() {
    int32_t step = 0;
    int32_t cost = 0;
    FCommandPoints = 0;
    UProfiler::GuardedCall(
        "TGroup.CalcCommands",
        [&] {
            const int32_t kind = GetKind();
            int64_t points = 0;
            for (int32_t u = 0; u < Count(); ++u) {
                TSubUnit* leader = GetUnit(u)->GetLeader();
                if (leader && leader->IsLeaderForDomain(kind)) points += leader->GetCommand();
            }
            FCommandPoints = int32_t(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
            step = 10;
            const bool plain = !IsGHQStack() && !IsHQStack();
            if (plain && kind != 2)
                FCommandPoints = int32_t(std::nearbyint(double(FCommandPoints) * USettings::ldrOutOfChainCmdCoeff / 100));
            step = 20;
            FCommandPoints = std::min(FCommandPoints, GetBaseCommand());
            step = 30;
            FCommandPoints += GetAbiCommandBonus(false, -1);
            step = 40;
            FCommandPoints += GetGHQCommandBonus();
            step = 50;
            const bool led = GetLeader() && !Loading;
            // Whether GetUnitNationTags names one nation at most, without the
            // text: an item after the first non-empty one is gathered only
            // when it is not found within it. Every unit is asked as there.
            const auto ofOneNation = [this] {
                const int32_t stackKind = GetKind();
                std::string_view first;
                bool one = true;
                for (int32_t u = 0; u < Count(); ++u) {
                    const TUnit* unit = GetUnit(u);
                    const TUnitDef* def = unit->GetUnitDef();
                    if (!def || unit->GetKind() != stackKind || !one) continue;
                    const std::string_view tags(def->NationTag);
                    for (size_t start = 0; start <= tags.size();) {
                        const size_t bar = std::min(tags.find('|', start), tags.size());
                        const std::string_view item = tags.substr(start, bar - start);
                        if (!item.empty()) {
                            if (first.empty())
                                first = item;
                            else if (first.find(item) == std::string_view::npos)
                                one = false;
                        }
                        start = bar + 1;
                    }
                }
                return one;
            };
            const bool oneNation = ofOneNation();
            // The nations the stack may command are read only for units of
            // another nation. Gathering them also works out the level of each
            // leader's nation command abilities: where one is held they are
            // gathered all the same, as before.
            const auto holdsNationCommand = [this] {
                for (int32_t u = 0; u < Count(); ++u) {
                    const TUnit* unit = GetUnit(u);
                    for (int32_t e = 0; e < unit->Count(); ++e) {
                        const TSubUnit& element = *unit->GetSubUnit(e);
                        if (element.IsLeader() &&
                            (UGroup::HoldsAbilityOf(element, StackAppliance, NationCommandKind) ||
                             UGroup::HoldsAbilityOf(element, LeaderAppliance, NationCommandKind)))
                            return true;
                    }
                }
                return false;
            };
            std::string commanding;
            if (led && (!oneNation || holdsNationCommand())) {
                commanding = GetCommandableNationTags();
            } else if (!led && !oneNation) {
                const TFaction* faction = GetFaction();
                commanding.push_back('|');
                if (faction) commanding += faction->GetNativeTag();
            }
            step = 60;
            for (int32_t u = 0; u < Count(); ++u) {
                const TUnit* unit = GetUnit(u);
                if (unit->GetKind() != kind) continue;
                step = 61 + u;
                const TUnitDef* def = unit->GetUnitDef();
                const std::string_view tag = def ? std::string_view(def->NationTag) : std::string_view();
                const int32_t unitCost = unit->GetCmdCost();
                if (commanding.find(tag) != std::string::npos || unit->IsSupportOnly() || oneNation) {
                    cost += unitCost;
                } else {
                    step = 201 + u;
                    cost += unitCost == 0 ? ForeignCostWithoutCost : ForeignCostFactor * unitCost;
                }
            }
            step = 1000;
        },
        USettings::FullDebug ? 2 : 0, [&] { return TLogValues{UID, GetName(), "LogStep:", step}; });
    FCommandCost = cost;
}

int32_t TGroup::GetCommandCost() {
    if (FCommandCost == -1) CalcCommands();
    return FCommandCost;
}

// ---- Chain of command --------------------------------------------------------------------------------------

int32_t TGroup::CalcGHQStackIndex() {
    FGHQIndex = -1;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (!unit->IsGHQ()) continue;
        const TFaction* faction = GetFaction();
        const TFactionDef* def = faction ? faction->GetFactionDef() : nullptr;
        if (def) FGHQIndex = def->FindGHQ(unit->GHQName);
        if (FGHQIndex == -1)
            UProfiler::WriteLog({"TGroup.CalcGHQStackIndex", "Missing reference for GHQ Stack", unit->GHQName,
                                 "check between mother faction and faction tag of leader"},
                                USettings::FullDebug ? 2 : 0);
        break;
    }
    return FGHQIndex;
}

bool TGroup::IsHQStack() {
    return FParentGHQUID != -1 && GetLeader();
}

TUnit* TGroup::GetGHQUnit() {
    if (!IsGHQStack()) return nullptr;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsGHQ()) return GetUnit(u);
    return nullptr;
}

TSubUnit* TGroup::GetGHQLeader() {
    const TUnit* unit = GetGHQUnit();
    return unit ? unit->GetLeader() : nullptr;
}

TSubUnit* TGroup::GetGHQHQLeader() {
    if (!IsGHQStack()) return nullptr;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsHQ()) return GetUnit(u)->GetLeader();
    return nullptr;
}

// ---- Small queries ----------------------------------------------------------------------------------------

bool TGroup::IsLeadersOnly() const {
    for (int32_t u = 0; u < Count(); ++u)
        if (!GetUnit(u)->IsLoneLeader()) return false;
    return true;
}

void TGroup::MarkUnitsBusy() {
    for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->Busy = 1;
}

void TGroup::AddCohesion(int32_t points) {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            element->SetCohesion(int32_t(std::clamp<int64_t>(int64_t(element->GetCohesion()) + points, INT32_MIN,
                                                               INT32_MAX)));
        }
    }
}

int32_t TGroup::GetNumberInName() const {
    const TFaction* faction = GetFaction();
    const std::string name = GetName();
    if (faction && faction->GetGroupNumbering() != 0) return ZUProcUtils::ExtractNumber(name);
    const std::string roman = ZUProcUtils::LeadingRoman(name);
    return roman.empty() ? -1 : ZUProcUtils::RomanTextToInt(roman);
}

int32_t TGroup::GetAbilityTotal(const std::string& pattern) {
    int64_t total = 0;
    UProfiler::GuardedCall(
        "TGroup.GetAbilityTotal",
        [&] {
            for (int32_t u = 0; u < Count(); ++u) {
                const TUnit* unit = GetUnit(u);
                for (int32_t e = 0; e < unit->Count(); ++e)
                    total += unit->GetSubUnit(e)->GetAttributeValue(pattern);
            }
        },
        3,
        [&] {
            return TLogValues{UID, GetName()};
        });
    return int32_t(uint32_t(uint64_t(total)));
}
