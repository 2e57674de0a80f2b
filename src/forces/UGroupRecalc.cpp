// A stack's automatic name and map label, its ability flags, and the small
// queries on its battle target, approach, port and region.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int32_t UnitAppliance = 1;
constexpr int32_t StackAppliance = 2;
constexpr int32_t LeaderAppliance = 3;
// A recorded name starts from this score and CalcName keeps it only while the result stays above
// 0. Another commander (-50) and three units of difference (-30) leave 20, so the name survives; a
// distance of 1000 on top takes off 20 more and the name is dropped.
constexpr int32_t NamingFullScore = 100;
constexpr int32_t OtherCommanderPenalty = 50;
constexpr int32_t DaysPerDistancePoint = 50;
// The cap keeps distance alone from costing a stack its name, since 100 - 80 still leaves 20.
constexpr int32_t MostDistancePenalty = 80;
constexpr int32_t PenaltyPerUnit = 10;
using UGroup::OrderWait;
using UGroup::OrderRiverMove;
// UIDs of the terrain definitions that GetAttackApproach answers with approach 7. MakeRetreat acts
// on that 7, so a change here also changes where a beaten attacker retreats to.
constexpr std::array<int32_t, 4> RiverCrossings{17, 18, 24, 25};
// The font of the map labels in the font table.
const std::string LabelFont = "0";
constexpr int32_t LabelLanguageNarrowing = 3; // for Language 4
constexpr int32_t LabelLanguageNarrowed = 4;

// The fields of a "|"-separated text.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    // An empty text gives no field at all, and a closing separator adds none: "a|b|" gives two
    // fields, while "a||b" gives three with an empty middle one. Callers must therefore test the
    // size before they index.
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    return fields;
}

// The integer of the text; fallback when it is none.
int32_t ToInt(const std::string& text, int32_t fallback) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "12x" gives the fallback because the scan stops at the x.
    // The test for an empty text is needed on its own, since there the scan ends at the terminator
    // at once and would pass as 0.
    return text.empty() || *end != '\0' ? fallback : int32_t(value);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Without this exit a text of spaces alone would pass npos to substr, which throws.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int32_t LabelWidthOf(const std::string& text) {
    return UGlobProc::GetTextWidth(text, LabelFont);
}

} // namespace

// ---- Unit abilities by region ------------------------------------------------------------------

bool TUnit::HoldsUnitAbility(int32_t kind) const {
    // The test of UGroup::HoldsAbilityOf, made here in one walk over the
    // unit's abilities: it is asked of every element's unit, mostly in vain.
    for (int32_t e = 0; e < Count(); ++e) {
        const TAbiSubUList& abilities = GetSubUnit(e)->Abilities;
        for (int32_t i = 0; i < abilities.Count(); ++i) {
            const TAbiDef* def = abilities.Get(i)->Def;
            // The first match ends the walk. Neither terrain nor family is looked at here, so true
            // only means that GetRegionAbilities has to look closer, while false settles the
            // matter.
            if (def && def->Kind == kind && def->GetAppliance() == UnitAppliance) return true;
        }
    }
    return false;
}

// Fills the list with the unit's best ability per family for this kind and returns the number of
// entries, so two elements with abilities of one family count once. The list is emptied first,
// even when the method then leaves early. With an element given, only abilities that fit its model
// are kept.
int32_t TUnit::GetRegionAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element) {
    list.clear();
    // An element asked for the unit abilities of a kind it holds none of
    // finds nothing and sets no level: a unit without any answers at once
    // (the maximum cohesion asks this of every element, mostly in vain).
    if (!HoldsUnitAbility(kind)) return 0;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // The terrain is that of the unit's own SubSpace. An unknown region gives -1, which is still
    // handed to IsInListParams as the terrain to test.
    const int32_t terrain = defs && defs->IsRegion(SubSpace) ? defs->Get(SubSpace)->GetTerrainType() : -1;
    const TModel* elementModel = element ? element->GetModel() : nullptr;
    // The best ability of each family, kept in the list itself (one entry
    // per family, few families per unit), then ordered by family.
    std::vector<TAbiSubU*> own;
    for (int32_t e = 0; e < Count(); ++e) {
        GetSubUnit(e)->GetAbilities(UnitAppliance, kind, true, &own);
        for (TAbiSubU* ability : own) {
            const TAbiDef* def = ability->Def;
            // Abilities with no definition or a family out of range must go before the merge
            // below, which works by family.
            if (!def || def->Family < 0 || def->Family >= TAbiDefs::FamilyCount ||
                !def->IsInListParams(terrain))
                continue;
            // An element without a model rejects every ability here, so the answer is then an
            // empty list. Passing no element at all skips this filter.
            if (element && (!elementModel || !def->IsInListParams1(elementModel->ModelSubType) ||
                            !def->IsInListParams3(elementModel->Family)))
                continue;
            UGroup::KeepBestOfFamily(list, ability);
        }
    }
    UGroup::SortByFamily(list);
    return int32_t(list.size());
}

// ---- Ability flags -------------------------------------------------------------------------------

void TGroup::CalcAbilityFlags() {
    // The flags are what GetAllAbilities and GetRegionAbilities count for
    // each kind. Those ask every element once per kind; here each element's
    // abilities are sorted by kind first, and an element is asked for a kind
    // only when it has an ability of that kind and appliance: asking the
    // others finds nothing and changes nothing. The elements that are asked
    // are asked in the same order and with the same calls, so the levels
    // they set are the same.
    const auto kindsOf = [](const TSubUnit& element, int32_t appliance) {
        // Bit k stands for kind k, so kinds 1 and 3 give 2 + 8 = 10.
        uint32_t kinds = 0;
        for (int32_t i = 0; i < element.Abilities.Count(); ++i) {
            const TAbiDef* def = element.Abilities.Get(i)->Def;
            // The range test also protects the shift below, as shifting by a negative count or by
            // 32 and more is undefined.
            if (def && def->Kind >= 0 && def->Kind < UUnit::AbilityFlagCount && def->GetAppliance() == appliance)
                kinds |= 1u << def->Kind;
        }
        return kinds;
    };
    const auto terrainOf = [](int32_t region) {
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        return defs && defs->IsRegion(region) ? defs->Get(region)->GetTerrainType() : -1;
    };
    const auto inFamilies = [](const TAbiDef* def) {
        return def && def->Family >= 0 && def->Family < TAbiDefs::FamilyCount;
    };
    static_assert(UUnit::AbilityFlagCount <= 32, "one bit per ability kind");

    std::vector<TAbiSubU*> own;
    // The loop further down visits only kinds that are held, so a flag left from an earlier
    // calculation would survive without this reset.
    GroupAbilityFlags.fill(false);
    TSubUnit* leader = GetLeader();
    // No leader gives an empty mask, and that is what keeps the loop below from using the leader
    // pointer when it is null.
    const uint32_t leaderKinds = leader ? kindsOf(*leader, LeaderAppliance) : 0;
    // The stack abilities (StackAppliance) and unit abilities (UnitAppliance)
    // of every element, with the element, in stack order; held on the stack
    // for usual sizes.
    struct TElementKinds {
        TSubUnit* Element;
        uint32_t StackWide, UnitWide;
    };
    constexpr size_t InlineElements = 32;
    std::array<TElementKinds, InlineElements> inlineKinds;
    std::vector<TElementKinds> heapKinds;
    size_t elements = 0;
    // The total must be known before the storage is chosen. It counts the same units and elements
    // as the filling walk below, so that walk ends exactly at this number.
    for (int32_t u = 0; u < Count(); ++u) elements += size_t(GetUnit(u)->Count());
    TElementKinds* kinds = inlineKinds.data();
    if (elements > InlineElements) {
        heapKinds.resize(elements);
        kinds = heapKinds.data();
    }
    uint32_t anyStackKind = 0;
    size_t held = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e, ++held) {
            // kindsOf for both appliances, in one walk over the abilities.
            TSubUnit* element = unit->GetSubUnit(e);
            uint32_t stackWide = 0, unitWide = 0;
            for (int32_t i = 0; i < element->Abilities.Count(); ++i) {
                const TAbiDef* def = element->Abilities.Get(i)->Def;
                if (!def || def->Kind < 0 || def->Kind >= UUnit::AbilityFlagCount) continue;
                const int32_t appliance = def->GetAppliance();
                if (appliance == StackAppliance)
                    stackWide |= 1u << def->Kind;
                else if (appliance == UnitAppliance)
                    unitWide |= 1u << def->Kind;
            }
            // The entries lie in stack order without gaps, which lets the last part of the method
            // find each unit's elements by counting alone.
            kinds[held] = {element, stackWide, unitWide};
            anyStackKind |= stackWide;
        }
    }
    // Only the kinds some element holds can be found; the others stay false.
    // The kinds are visited in rising order, as a walk over all of them would.
    const int32_t terrain = terrainOf(StartSubSpace);
    // Each step clears the lowest set bit. A mask of 20 (kinds 2 and 4) gives kind 2 first, then
    // becomes 16 and gives kind 4, then becomes 0 and ends the loop.
    for (uint32_t pending = leaderKinds | anyStackKind; pending != 0; pending &= pending - 1) {
        const int32_t kind = std::countr_zero(pending);
        const uint32_t bit = 1u << kind;
        bool found = false;
        if (leaderKinds & bit) {
            // For a leader's ability either the terrain or the area is enough and its family does
            // not matter, whereas the stack and unit abilities need a valid family and a fitting
            // terrain.
            leader->GetAbilities(LeaderAppliance, kind, true, &own);
            for (const TAbiSubU* ability : own) {
                if (!ability->Def) continue;
                // Both tests are made, as the count makes them: the area
                // test logs an area that does not exist.
                const bool inTerrain = ability->Def->IsInListParams(terrain);
                const bool inArea = ability->Def->IsInArea(StartSubSpace);
                if (inTerrain || inArea) found = true;
            }
        }
        if (anyStackKind & bit) {
            // The loop goes on after a hit on purpose: GetAbilities also sets levels, so leaving
            // early would keep the later holders from being asked.
            for (size_t i = 0; i < elements; ++i) {
                if (!(kinds[i].StackWide & bit)) continue;
                kinds[i].Element->GetAbilities(StackAppliance, kind, true, &own);
                for (const TAbiSubU* ability : own)
                    if (inFamilies(ability->Def) && ability->Def->IsInListParams(terrain)) found = true;
            }
        }
        GroupAbilityFlags[size_t(kind)] = found;
    }
    size_t first = 0; // the unit's first element in the kinds
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        uint32_t anyUnitKind = 0;
        // The unit's elements are the entries from first up to but not including last. Units of 3
        // and 4 elements use entries 0 to 2 and 3 to 6.
        const size_t last = first + size_t(unit->Count());
        for (size_t i = first; i < last; ++i) anyUnitKind |= kinds[i].UnitWide;
        unit->AbilityFlags.fill(false);
        // Unit abilities are judged by the terrain of the unit's SubSpace, not by the stack's
        // StartSubSpace used above. The lookup is skipped when no element holds a unit ability.
        const int32_t unitTerrain = anyUnitKind != 0 ? terrainOf(unit->SubSpace) : -1;
        for (uint32_t pending = anyUnitKind; pending != 0; pending &= pending - 1) {
            const int32_t kind = std::countr_zero(pending);
            const uint32_t bit = 1u << kind;
            bool found = false;
            for (size_t i = first; i < last; ++i) {
                if (!(kinds[i].UnitWide & bit)) continue;
                kinds[i].Element->GetAbilities(UnitAppliance, kind, true, &own);
                for (const TAbiSubU* ability : own)
                    if (inFamilies(ability->Def) && ability->Def->IsInListParams(unitTerrain)) found = true;
            }
            unit->AbilityFlags[size_t(kind)] = found;
        }
        first = last;
    }
}

// ---- Naming --------------------------------------------------------------------------------------

int32_t TGroup::ScoreNamingRecord(const std::string& record, std::string& name) {
    // The record reads name, leader, region, units, as in "Reserve|NULL|12|3". Missing fields
    // count as an empty leader, region -1 and 0 units. The name is handed back whatever the score,
    // so the caller must look at the score before it uses the name.
    const std::vector<std::string> fields = SplitFields(record);
    name = fields.empty() ? std::string() : fields[0];
    const std::string recordedLeader = fields.size() > 1 ? fields[1] : std::string();
    const int32_t recordedRegion = fields.size() > 2 ? ToInt(fields[2], -1) : -1;
    const int32_t recordedUnits = fields.size() > 3 ? ToInt(fields[3], 0) : 0;

    int32_t score = NamingFullScore;
    TSubUnit* leader = GetLeader();
    // The word NULL stands for having no leader, so a record that holds it matches a stack that is
    // still without one.
    const std::string leaderName = leader ? leader->GetName() : std::string("NULL");
    if (leaderName != recordedLeader) score -= OtherCommanderPenalty;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // If either region is unknown the distance counts as 0, so an incomplete record is not
    // punished for it.
    const int32_t days = defs && defs->IsRegion(recordedRegion) && defs->IsRegion(StartSubSpace)
                             ? defs->CalcDistance(recordedRegion, StartSubSpace, true)
                             : 0;
    // The division drops the remainder: a distance of 49 costs nothing, 120 costs 2, and 4000 or
    // more costs the full 80.
    score -= std::min(MostDistancePenalty, days / DaysPerDistancePoint);
    // Growth and loss weigh the same: 3 units recorded against 5 or 1 now costs 20 either way.
    score -= PenaltyPerUnit * std::abs(recordedUnits - Count());
    return score;
}

void TGroup::CalcName() {
    // A custom name always wins, and an empty stack keeps the name it has. The label lines stay
    // untouched in both cases too.
    if (Count() == 0 || !CustomName.empty()) return;
    std::string name;
    bool named = false;
    if (IsGHQStack()) {
        const TUnit* ghqUnit = GetGHQUnit();
        name = ghqUnit ? ghqUnit->GHQName : std::string();
        named = true;
    } else if (!NamingRecord.empty() && NamingRecord != "NULL") {
        // A rejected record has already written its name into the variable, which is why the
        // result has to go into named and the fallback below has to choose again.
        named = ScoreNamingRecord(NamingRecord, name) > 0;
    }
    if (!named) {
        const bool hqStack = IsHQStack();
        // A headquarters stack gets no leader unit here, so it passes over the army names of the
        // unit definition and takes the branch that asks the faction, even when it holds a single
        // unit.
        TUnit* leaderUnit = hqStack ? nullptr : GetLeaderUnit();
        const TUnitDef* def = leaderUnit ? leaderUnit->GetUnitDef() : nullptr;
        if (def && !def->ArmyNames.empty() && def->ArmyNames != "NULL") {
            name = def->ArmyNames;
        } else if (hqStack || Count() != 1) {
            const TFaction* faction = GetFaction();
            if (faction)
                faction->MakeGroupName(*this, false, name);
            else
                name = AutoName;
        } else {
            name = GetUnit(0)->GetName();
        }
    }
    SetName(name);
    // The split measures text widths. During background hosting it is skipped and both label lines
    // keep their earlier content.
    if (!UGameSim::BackgroundHosting) SplitNameForLabel();
}

void TGroup::SplitNameForLabel() {
    const TGameSim* world = UGameSim::GameSim;
    int32_t width = world ? world->ArmyLabelW : 0;
    if (USettings::Language == LabelLanguageNarrowed) width -= LabelLanguageNarrowing;
    // With a label width of 100 the limit is 95, or 92 in the narrowed language. The line break
    // below tests for >= width - 4, which for whole numbers is the same as being above this limit.
    const int32_t limit = width - 5;
    const std::string name = GetName();
    LabelLine1 = name;
    LabelLine2.clear();
    if (LabelWidthOf(LabelLine1) > limit) {
        std::vector<std::string> words;
        std::istringstream in(name);
        for (std::string word; in >> word;)
            words.push_back(word);
        // Two words get a line each without trying to fill the first. This test counts characters;
        // the measured width is enforced by the cutting loop at the end.
        if (words.size() == 2 && int32_t(words[0].size()) < limit && int32_t(words[1].size()) < limit) {
            LabelLine1 = words[0];
            LabelLine2 = words[1];
        } else {
            LabelLine1.clear();
            bool second = false;
            for (const std::string& word : words) {
                // Once a word has gone to the second line all later ones follow it, even short
                // ones that would still fit above, because otherwise the words would change order.
                // A first word that is too wide leaves the first line empty.
                if (!second && LabelWidthOf(LabelLine1 + " " + word) >= width - 4) second = true;
                (second ? LabelLine2 : LabelLine1) += " " + word;
            }
        }
    }
    for (std::string* line : {&LabelLine1, &LabelLine2}) {
        *line = Trimmed(*line);
        // Cuts from the end until the line fits. The test for an empty line is what guarantees an
        // end: without a game world the width is 0 and the limit -5.
        while (!line->empty() && LabelWidthOf(*line) > limit)
            line->pop_back();
    }
}

// ---- Battle target and approach --------------------------------------------------------------------

int32_t TGroup::GetRetreatState() const {
    if (!Retreating) return 2;
    // 2 means not retreating, 3 retreating with no faction holding the stack, 4 retreating but
    // held by a faction after a failed roll in CheckRetreat. GetRetreatChance looks for state 3
    // among the neighbours.
    return RetreatFromFactionUID == -1 ? 3 : 4;
}

TFaction* TGroup::GetFightAgainstFaction() {
    if (TargetFactionUID == -1) return nullptr;
    const TGameSim* world = UGameSim::GameSim;
    TFaction* faction =
        world && world->Factions() ? world->Factions()->GetFactionByUID(TargetFactionUID, false) : nullptr;
    // Having no target is normal and returned silently above; a target UID that leads to no
    // faction is worth a log entry.
    if (!faction)
        UProfiler::WriteLog(
            {"TGroup.GetFightAgainstFaction", UID, GetName(), "unable to find the faction", TargetFactionUID},
            2);
    return faction;
}

TGroup* TGroup::GetFightAgainstGroup() {
    const TFaction* faction = GetFightAgainstFaction();
    TGroup* target = faction && TargetGroupUID != -1 ? faction->GetGroupByUID(TargetGroupUID, true) : nullptr;
    // This query also repairs: if either the faction or the stack cannot be found, both UIDs are
    // reset together, so that no half of a target remains. Callers must not expect the target to
    // be unchanged afterwards.
    if (!target) TargetFactionUID = TargetGroupUID = -1;
    return target;
}

int32_t TGroup::GetAttackApproach() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // 0 means there is no approach to speak of: the stack came from nowhere, is not of kind 0, or
    // its previous region is not on the map.
    if (PrevSubSpace == -1 || GetKind() != 0 || !defs || !defs->IsRegion(PrevSubSpace)) return 0;
    const TRegion* region = pStartRegion();
    // Enough friendly control in a region that is not besieged gives the plain approach 1 before
    // any water is considered, so the order of these tests matters.
    if (region && region->GetFriendlyControl() >= USettings::ctlNoBeachHead &&
        !region->IsBesieged(false, false))
        return 1;
    const TGameSim* world = UGameSim::GameSim;
    const int32_t weather = world && world->Weather() ? world->Weather()->GetWeather(StartSubSpace) : 0;
    // 8 is the approach CheckRetreat treats as a beach landing and refuses to retreat from. It
    // applies when the stack could not go back into the region it came from, or came over
    // navigable water under a river move order.
    if (!CanEnterRegion(PrevSubSpace, false) ||
        (defs->IsNavigable(PrevSubSpace, weather) && HasSpecOrder(OrderRiverMove)))
        return 8;
    const TTerrainDef* crossing = defs->GetCrossing(PrevSubSpace, StartSubSpace);
    if (!crossing) return 1;
    return std::find(RiverCrossings.begin(), RiverCrossings.end(), crossing->UID) != RiverCrossings.end() ? 7
                                                                                                          : 1;
}

// ---- Port, city and region -------------------------------------------------------------------------

bool TGroup::IsNavalInPort() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (GetKind() != 2 || !defs || !defs->IsRegion(StartSubSpace) || !defs->IsLandRegion(StartSubSpace))
        return false;
    const TRegion* region = pStartRegion();
    return region && region->HasDockableHarbor();
}

void TGroup::EnterCityAtOnce() {
    const TRegion* region = pStartRegion();
    if (!region || !region->GetCity()) return;
    InCity = 1;
    // The old entrenchment is given back only if it was gained inside the city; one dug outside
    // does not count and the level starts at 0.
    EntrenchLevel = PrevEntrenchLevel > 0 && PrevInCity ? PrevEntrenchLevel : 0;
    // The walk uses a copy, because SetSpecOrder works on the stack's own orders while the loop is
    // running.
    const TIntList orders = SpecOrders;
    for (int32_t i = 0; i < orders.Count(); ++i)
        if (orders.GetValue(i) != OrderWait) SetSpecOrder(orders.GetValue(i), false, false);
}

bool TGroup::IsInCommerceZone() {
    const TRegion* region = pStartRegion();
    return region && region->IsCommerceZone();
}

bool TGroup::IsInCommerceZoneAlt() {
    const TRegion* region = pStartRegion();
    return region && region->IsCommerceZoneAlt();
}

int32_t TGroup::GetTerrainType() const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(StartSubSpace) ? defs->Get(StartSubSpace)->GetTerrainType() : -1;
}

bool TGroup::IsNamedHere() const {
    const TGameSim* world = UGameSim::GameSim;
    if (!world || UGameSim::BackgroundHosting || !world->CurrentFaction) return false;
    if (world->CurrentFaction->UID != FactionUID) return false;
    // A missing host counts as not processing, so the answer is then true.
    return !(world->Host() && world->Host()->Processing);
}

// ---- Path check ------------------------------------------------------------------------------------

void TGroup::CheckPath() {
    constexpr int32_t Impassable = 3000;
    if (FPath.Count() == 0) {
        // Without a path only a stack with a move order gets one; a resting stack is left as it
        // is.
        if (HasMoveOrder()) PathExists(EndSubSpace, true, false, true);
    } else if (FPath.GetValue(0) != StartSubSpace) {
        // A path that does not begin where the stack stands is out of date and is searched again
        // to the same goal.
        PathExists(EndSubSpace, true, false, true);
    } else if (GetPathCost(true, 0, nullptr) > Impassable && !PathExists(EndSubSpace, true, false, true)) {
        CancelMovement(true);
    }
    // The path has the last word: if it ends elsewhere, the goal is moved to its last region. The
    // position guard is raised for this change and then put back to its former value, which may
    // already have been true.
    if (FPath.Count() > 0 && FPath.GetValue(FPath.Count() - 1) != EndSubSpace) {
        const bool guard = GetPosGuard();
        SetPosGuard(true);
        SetEndSubSpace(FPath.GetValue(FPath.Count() - 1));
        SetPosGuard(guard);
    }
}
