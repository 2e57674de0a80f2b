// The small questions the rest of the game asks a stack: counts and sums of
// its units and elements, averages, composition tests, its first or
// strongest units, weights, nation tags and the random picks of one unit.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "core/URound.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <functional>

namespace {

using URound::NearestEven;

constexpr int32_t PassivePosture = 2;
// An element's GetWeight can return this value in place of a real weight. SumWeights hands it on
// as the result for the whole stack, so users of GetWeight must test for it before doing
// arithmetic.
constexpr int32_t NoWeight = -999;
constexpr int32_t UncountedCargoMoveType = 12;
constexpr int32_t SupplySubType = 5;
constexpr int32_t MaxPickWeight = 255;
// Starting point of the weight that favours units with few hits: the hits are subtracted from 16
// and the result is kept at 1 or more. A unit with 4 hits weighs 12, one with 16 or more weighs 1.
constexpr int32_t FewHitsBase = 2 * 8;
constexpr int32_t BesiegeMask = 21; // no passive stacks, none in the city, no pure leaders

// In weighted counts a unit stands for its command cost, but for at least 1, so a unit that costs
// nothing still counts: costs of 0 and 3 add up to 4.
int32_t UnitWeight(const TUnit& unit, bool weighted) {
    return weighted ? std::max(1, unit.GetCmdCost()) : 1;
}

bool HasHitsLeft(const TUnit& unit) {
    return unit.GetTotalHits(false) > 0;
}

// Calls f for every element of every unit, in order.
template <typename F>
void ForEachElement(const TGroup& group, F f) {
    // A return inside f ends the work on one element, not the walk. Searches that must stop at the
    // first hit therefore write out their own loops. f must not add or remove units or elements,
    // because the counts are read again on each pass.
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) f(*unit->GetSubUnit(e));
    }
}

// Returns 0 for an empty whole, which avoids a division by zero. The product is formed as a double
// before dividing, so no fraction is lost: 1 of 3 gives 33.
int32_t RoundedPercent(int64_t part, int64_t whole) {
    return whole == 0 ? 0 : NearestEven(double(part) * 100.0 / double(whole));
}

// Draws one unit UID from the bag and finds its unit.
TUnit* DrawUnit(const TGroup& group, TRandomBag& bag) {
    const int32_t uid = bag.Draw(false, false);
    // The bag's NoValue becomes a null pointer here, so each random pick built on this can return
    // null and its caller has to check.
    return uid == ZUProcUtils::NoValue ? nullptr : group.GetUnitByUID(uid, true);
}

// The '|' items of the text that are not empty.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    ZUProcUtils::SplitToList(text, items, '|', true);
    // Lists such as "A|B|", with a bar after the last tag, yield just A and B. Empty items have to
    // go because std::string::find reports an empty string as found in any text, which would make
    // the tag tests below succeed wrongly.
    items.erase(std::remove(items.begin(), items.end(), std::string()), items.end());
    return items;
}

// The element's model value; 0 without model.
int32_t ModelValue(const TSubUnit& element, int32_t TModel::*field) {
    // The member pointer lets one helper read different model fields. An element without a model
    // reads as 0, so it adds nothing to a sum but does match a search for the value 0.
    const TModel* model = element.GetModel();
    return model ? model->*field : 0;
}

// The limits are applied in 64 bits before the cast, so a large product cannot wrap when narrowed:
// 90000 with a limit of 255 becomes 255.
int32_t Clamp(int64_t value, int32_t low, int32_t high) {
    return int32_t(std::clamp<int64_t>(value, low, high));
}

} // namespace

// ---- Counts and sums -----------------------------------------------------------------------------

int32_t TGroup::CountSubUnits() const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u) count += GetUnit(u)->Count();
    return count;
}

int32_t TGroup::CountSupportUnits(bool weighted) const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        // Three conditions must hold together: support only, not a lone leader, and hits left. A
        // unit that has lost its last hit thus drops out of the count although it still stands in
        // the stack.
        if (unit.IsSupportOnly() && !unit.IsLoneLeader() && HasHitsLeft(unit)) count += UnitWeight(unit, weighted);
    }
    return count;
}

int32_t TGroup::CountSupplyUnits() const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsSupplyUnit()) ++count;
    return count;
}

// Weighted like CountSupportUnits, but hits are not looked at here, so the two counts follow
// different rules for units without hits.
int32_t TGroup::CountFamilyGroupBUnits(bool weighted) const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsFamilyGroupB()) count += UnitWeight(*GetUnit(u), weighted);
    return count;
}

int32_t TGroup::GetTotalHits(bool excludeSupport) const {
    int32_t hits = 0;
    for (int32_t u = 0; u < Count(); ++u) hits += GetUnit(u)->GetTotalHitsExSupport(excludeSupport);
    return hits;
}

int32_t TGroup::CountSubUnitsOfModelType(int32_t domain) const {
    int32_t count = 0;
    ForEachElement(*this, [&](const TSubUnit& element) { count += element.GetDomain() == domain ? 1 : 0; });
    return count;
}

int32_t TGroup::CountSubUnitsOfFamilies(const std::vector<int32_t>& families) const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u) count += GetUnit(u)->CountSubUnitsOfFamilies(families);
    return count;
}

int32_t TGroup::CountAbility(const std::string& attribute) const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u) count += GetUnit(u)->CountWithAttribute(attribute);
    return count;
}

// Adds up one separate count per item, so whatever matches two of the listed attributes is counted
// under both.
int32_t TGroup::CountAbilities(const std::string& attributes) const {
    int32_t count = 0;
    for (const std::string& item : Items(attributes))
        count += CountAbility(item);
    return count;
}

// Counts a unit once at most, whereas CountAbility adds up the number each unit reports for the
// attribute.
int32_t TGroup::CountUnitsWithAttribute(const std::string& attribute) const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->HasAttribute(attribute)) ++count;
    return count;
}

int32_t TGroup::CountNationElements(const std::string& nationTag) const {
    int32_t count = 0;
    ForEachElement(*this, [&](const TSubUnit& element) { count += element.GetNationTag() == nationTag ? 1 : 0; });
    return count;
}

int32_t TGroup::GetVPValue() const {
    int32_t value = 0;
    ForEachElement(*this, [&](const TSubUnit& element) { value += ModelValue(element, &TModel::VPValue); });
    return value;
}

int32_t TGroup::GetTrenchValue() const {
    int32_t value = 0;
    for (int32_t u = 0; u < Count(); ++u) value += GetUnit(u)->GetEntrenchWork();
    return value;
}

int32_t TGroup::GetBlockadeValue() const {
    int32_t value = 0;
    for (int32_t u = 0; u < Count(); ++u) value += GetUnit(u)->GetBlockadeValue();
    // The setting scales the stack's total, not each unit's share, and values other than 1, 2 and
    // 3 leave it whole. Rounding once at the end matters: three units of value 1 at 75 percent
    // give 2.25 and so 2, while rounding per unit would give 3.
    const int32_t percent = USettings::OMBHandling == 1   ? 75
                            : USettings::OMBHandling == 2 ? 66
                            : USettings::OMBHandling == 3 ? 50
                                                          : 100;
    return NearestEven(double(value) * percent / 100.0);
}

// ---- Averages ------------------------------------------------------------------------------------

int32_t TGroup::GetAverageCondition(bool lowest) const {
    int64_t sum = 0;
    int32_t counted = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        // Lone leaders are left out of both the sum and the divisor, so they neither raise nor
        // lower the average.
        if (unit.IsLoneLeader()) continue;
        sum += unit.GetConditionPercent(lowest);
        ++counted;
    }
    // A stack that is empty or holds just lone leaders reports 100. Otherwise the integer division
    // drops the fraction: 80 and 75 give 77.
    return counted == 0 ? 100 : int32_t(sum / counted);
}

int32_t TGroup::GetAverageCohesion() const {
    // An empty stack gives 0 here, not the 100 of GetAverageCondition, and the test also guards
    // the division below. Lone leaders do count in this average.
    if (Count() == 0) return 0;
    int64_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u) sum += GetUnit(u)->GetAverageCohesion();
    return NearestEven(double(sum) / Count());
}

int32_t TGroup::GetAveragePower() {
    int64_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->HasCombatElement()) sum += GetUnit(u)->GetPower();
    // The divisor is held at 1 or more so that a stack without combat units does not divide by
    // zero. The fraction is dropped.
    return int32_t(sum / std::max(1, CountCombatUnits(false)));
}

namespace {

// Among the units that are neither lone leaders nor support-only: the
// elements the part counts of each unit, as a rounded percentage of their elements.
template <typename F>
int32_t TroopElementPercent(const TGroup& group, F part) {
    // Both totals are pooled over the whole stack, so large units weigh more than small ones. A
    // unit of 6 elements that counts fully beside one of 2 that does not gives 6 of 8, or 75, not
    // 50. With no troops at all the result is 0.
    int64_t counted = 0, all = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit& unit = *group.GetUnit(u);
        if (unit.IsLoneLeader() || unit.IsSupportOnly()) continue;
        all += unit.Count();
        counted += part(unit);
    }
    return RoundedPercent(counted, all);
}

} // namespace

// The test is made per unit: a unit that passes brings in all its elements, one that fails brings
// in none.
int32_t TGroup::GetFamilyGroupAPercent() const {
    return TroopElementPercent(*this, [](const TUnit& unit) { return unit.IsFamilyGroupA() ? unit.Count() : 0; });
}

// Counted element by element, so a mixed unit contributes just its matching part. The families are
// 52, 54 and 55; GetAssaultShares uses the same list for its mobile share, so the two should
// change together.
int32_t TGroup::GetFamily52To55Percent() const {
    return TroopElementPercent(*this, [](const TUnit& unit) { return unit.CountSubUnitsOfFamilies({52, 54, 55}); });
}

// ---- Composition tests ---------------------------------------------------------------------------

bool TGroup::AreAllAwaitingPayment() const {
    // An empty stack passes, since no unit is found that fails the test.
    for (int32_t u = 0; u < Count(); ++u)
        if (!GetUnit(u)->IsAwaitingPayment()) return false;
    return true;
}

bool TGroup::IsInCityOrPort() {
    return InCity == 1 || IsNavalInPort();
}

bool TGroup::IsInFort() const {
    const TFaction* faction = GetFaction();
    // The fort is looked up in the region record held by the stack's own faction. Without a
    // faction or a record the answer is false, even when InCity is 1.
    const TRegion* record = faction ? faction->GetRegions().Fetch(StartSubSpace, false) : nullptr;
    return InCity == 1 && record && record->GetFort();
}

// The tests run from preconditions to the costlier look at other stacks: a known region, a hostile
// structure in it, a stack that is neither passive nor all support, and finally no enemy group
// that passes the mask. An empty stack is refused too, because IsAllSupport is true for it.
bool TGroup::CanBesiege() {
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    if (!commons || !commons->Get(StartSubSpace)) return false;
    if (!commons->HasHostileStructure(FactionUID, StartSubSpace, true)) return false;
    if (Posture == PassivePosture || IsAllSupport()) return false;
    return commons->GetEnemyGroupsNb(GetKind(), FactionUID, StartSubSpace, BesiegeMask, true) == 0;
}

bool TGroup::IsAllSupport() const {
    // Starts true and can only fall to false, so an empty stack counts as all support. CanBesiege
    // relies on this. After the first failure the remaining elements are still walked but no
    // longer tested.
    bool all = true;
    ForEachElement(*this, [&](const TSubUnit& element) { all = all && element.IsSupport(); });
    return all;
}

namespace {

// More than lone leaders, and every unit that is no lone leader passes the test.
bool AllPass(const TGroup& group, bool (TUnit::*test)() const) {
    // Records that at least one unit was really tested. Without it, an empty stack or one of lone
    // leaders alone would pass each test, the opposite of what the callers should report.
    bool troops = false;
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit& unit = *group.GetUnit(u);
        if (unit.IsLoneLeader()) continue;
        troops = true;
        if (!(unit.*test)()) return false;
    }
    return troops;
}

} // namespace

bool TGroup::IsAllFamilyGroupA() const {
    return AllPass(*this, &TUnit::IsFamilyGroupA);
}

bool TGroup::IsAllFamilyGroupB() const {
    return AllPass(*this, &TUnit::IsFamilyGroupB);
}

bool TGroup::HasFamilyGroupBUnit() const {
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsFamilyGroupB()) return true;
    return false;
}

bool TGroup::IsRaising() const {
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsRaising()) return true;
    return false;
}

bool TGroup::IsSingleSubType2() {
    // The count is tested first, so GetUnit(0) is not called on an empty stack.
    return Count() == 1 && GetUnit(0)->GetCachedSubType() == 2;
}

bool TGroup::HasFamily(int32_t family) const {
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->CountSubUnitsOfFamily(family) > 0) return true;
    return false;
}

bool TGroup::HasUnitOfKind(int32_t kind, bool skipLoneLeaders) const {
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        if (skipLoneLeaders && unit.IsLoneLeader()) continue;
        if (unit.GetKind() == kind) return true;
    }
    return false;
}

// Lone leaders are skipped in both searches, so a leader travelling with troops of the other kind
// does not make the stack mixed.
bool TGroup::IsMixedLandNaval() const {
    return HasUnitOfKind(2, true) && HasUnitOfKind(0, true);
}

// Returns the tags in the order of GetUnitNationTags, each followed by a bar: unit tags "A|B|C"
// with commandable tags "A|C" give "B|". The result is empty when no tag is left over.
std::string TGroup::GetUncommandedNationTags() {
    const std::string commanded = GetCommandableNationTags();
    std::string uncommanded;
    for (const std::string& tag : Items(GetUnitNationTags()))
        if (commanded.find(tag) == std::string::npos) uncommanded += tag + "|";
    return uncommanded;
}

bool TGroup::HasUncommandedNationTag(const std::string& text) {
    for (const std::string& tag : Items(GetUncommandedNationTags()))
        if (text.find(tag) != std::string::npos) return true;
    return false;
}

// ---- Elements, units and leaders ---------------------------------------------------------------

void TGroup::CollectSubUnits() {
    // Clearing first keeps repeated calls from piling up duplicates. The list is a snapshot of the
    // units' own elements, so it must be collected again after units or elements are added or
    // removed.
    SubUnitList.clear();
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) SubUnitList.push_back(unit->GetSubUnit(e));
    }
}

TSubUnit* TGroup::GetFirstSubUnitOfFamily(int32_t family) const {
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e)
            if (ModelValue(*unit->GetSubUnit(e), &TModel::Family) == family) return unit->GetSubUnit(e);
    }
    return nullptr;
}

// The order of the stack decides, not the order of the list: with sub-types {3, 1} an element of
// type 1 is returned if it stands before the first of type 3. Null means no match.
TSubUnit* TGroup::GetFirstSubUnitOfSubTypes(const std::vector<int32_t>& subTypes, bool skipLeaders) const {
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            if (skipLeaders && element->IsPureLeader()) continue;
            if (std::find(subTypes.begin(), subTypes.end(), ModelValue(*element, &TModel::ModelSubType)) != subTypes.end())
                return element;
        }
    }
    return nullptr;
}

TUnit* TGroup::GetStrongestUnitByHits() const {
    TUnit* best = nullptr;
    int32_t bestHits = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const int32_t hits = GetUnit(u)->GetTotalHits(false);
        // Testing for a missing best lets the first unit be chosen even with 0 hits, so null comes
        // back only for an empty stack. The strict comparison keeps the earlier unit on a tie:
        // hits of 4, 9 and 9 choose the second.
        if (!best || hits > bestHits) {
            best = GetUnit(u);
            bestHits = hits;
        }
    }
    return best;
}

TUnit* TGroup::GetStrongestUnit(bool skipFixed) const {
    TUnit* best = nullptr;
    int32_t bestPower = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        // Fixed units are passed over before any comparison, so the result is null when skipFixed
        // is set and the whole stack is fixed. Ties in power go to the earlier unit.
        if (skipFixed && unit->IsFixed()) continue;
        const int32_t power = unit->GetPower();
        if (!best || power > bestPower) {
            best = unit;
            bestPower = power;
        }
    }
    return best;
}

const TFactionDef* TGroup::GetNationFaction() {
    // The first unit speaks for the whole stack, whatever nations follow it. The owning faction's
    // definition is used only for an empty stack, and may itself be missing, in which case the
    // result is null.
    if (Count() > 0) return GetUnit(0)->GetNationFaction();
    const TFaction* faction = GetFaction();
    return faction ? faction->GetFactionDef() : nullptr;
}

int32_t TGroup::GetNonDivisionCommandCost() const {
    int32_t cost = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (!GetUnit(u)->IsDivision()) cost += GetUnit(u)->GetCmdCost();
    return cost;
}

// Only each unit's GetLeader is asked, and it adds its command only if it leads in the stack's own
// domain. The margin is negative when command falls short: leaders of 5 and 3 against a cost of 10
// give -2.
int32_t TGroup::GetLeaderCommandMargin() {
    const int32_t kind = GetKind();
    int32_t command = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TSubUnit* leader = GetUnit(u)->GetLeader();
        if (leader && leader->IsLeaderForDomain(kind)) command += leader->GetCommand();
    }
    return command - GetCommandCost();
}

void TGroup::AddExperience(int32_t points, bool includeRanked, bool leadersOnly) {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            const bool ranked = element->GetLeaderRank() > 0;
            // leadersOnly takes precedence, and includeRanked is then ignored. Otherwise elements
            // of rank 0 or less gain in any case, and those with a higher rank gain only when
            // includeRanked is set.
            const bool gains = leadersOnly ? element->IsLeader() : (!ranked || includeRanked);
            if (gains) element->SetExperience(element->Experience + points);
        }
    }
}

// ---- Random picks --------------------------------------------------------------------------------

TUnit* TGroup::PickRandomCombatUnit(bool combatOnly, bool weighted) {
    TRandomBag bag;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        // With combatOnly off, support units can be drawn as well; just lone leaders stay out.
        if (unit.IsLoneLeader() || (combatOnly && !unit.HasCombatElement())) continue;
        // The bag holds UIDs, which DrawUnit turns back into a unit. Hits above 255 give no
        // further advantage, so units with 255 and 300 hits are equally likely.
        bag.Add(unit.UID, weighted ? std::min(MaxPickWeight, unit.GetTotalHits(false)) : 1, false);
    }
    return DrawUnit(*this, bag);
}

TUnit* TGroup::PickRandomSupportUnit(bool skipLoneLeaders, bool weighted) {
    TRandomBag bag;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        // Any combat element rules a unit out. skipLoneLeaders removes a lone leader unit only if
        // it also has a leader by HasLeader.
        if (unit.HasCombatElement() || (skipLoneLeaders && unit.IsLoneLeader() && unit.HasLeader())) continue;
        bag.Add(unit.UID, weighted ? std::min(MaxPickWeight, unit.GetTotalHits(false)) : 1, false);
    }
    return DrawUnit(*this, bag);
}

// Each step runs only when the one before found nothing: units with combat elements first, then
// any unit that is no lone leader, and last units without combat elements, lone leaders included.
TUnit* TGroup::PickRandomUnit() {
    if (TUnit* unit = PickRandomCombatUnit(true, true)) return unit;
    if (TUnit* unit = PickRandomCombatUnit(false, true)) return unit;
    return PickRandomSupportUnit(false, true);
}

// The mode is a set of bits. Bits 16, 32 and 64 filter the units; bits 1, 4, 2 and 8, tested in
// that order, choose the weighting, and the first one set wins. Mode 5 therefore draws evenly,
// because bit 1 is seen before bit 4.
TUnit* TGroup::PickRandomUnitOfSubTypes(const std::vector<int32_t>& subTypes, int32_t mode) {
    TRandomBag bag;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit& unit = *GetUnit(u);
        const int32_t subType = unit.GetCachedSubType();
        // An empty list of sub-types places no limit on the unit.
        if (!subTypes.empty() && std::find(subTypes.begin(), subTypes.end(), subType) == subTypes.end()) continue;
        if (unit.IsAnyHQ()) continue;
        // The two families are barred only as units of a single element; a larger unit with the
        // same common family can still be drawn.
        if (unit.Count() == 1 && (unit.GetCommonFamily() == 73 || unit.GetCommonFamily() == 74)) continue;
        if ((mode & 16) && !unit.HasCombatElement()) continue;
        if ((mode & 32) && unit.HasCombatElement()) continue;
        if ((mode & 64) && unit.IsLoneLeader() && unit.HasLeader()) continue;
        int64_t weight;
        if (mode & 1) {
            weight = 1;
        } else if (mode & 4) {
            weight = subType == SupplySubType ? unit.GetSupExcess(0, false) : unit.GetTotalHits(false);
        } else if (mode & 2) {
            // Favours the units most in need. A supply unit at 30 percent weighs 70, another unit
            // with 4 hits weighs 12. The lower limit of 1 keeps full units in the draw.
            weight = subType == SupplySubType ? std::max(1, 100 - unit.GetSupplyPercent(0))
                                              : std::max(1, FewHitsBase - unit.GetTotalHits(false));
        } else if (mode & 8) {
            const int64_t sight = unit.GetAverageEvasion() + unit.GetDetectLand() + unit.GetDetectSea();
            // Squaring sharpens the differences: sums of 3 and 6 weigh 9 and 36, so the second is
            // four times as likely. The cap takes hold from a sum of 16, whose square of 256
            // becomes 255, and a sum of 0 still weighs 1.
            weight = Clamp(sight * sight, 1, MaxPickWeight);
        } else {
            // Without a weighting bit no unit enters the bag, whatever filters are set.
            continue;
        }
        bag.Add(unit.UID, double(weight), false);
    }
    return DrawUnit(*this, bag);
}

TUnit* TGroup::PickRandomUnitOfSubTypes(const std::vector<int32_t>& subTypes, int32_t modeIndex, bool skipLoneLeaders) {
    // Turns a bit number into the bit mask of the other overload: index 2 with skipLoneLeaders
    // gives 4 | 64 = 68. The range test keeps the shift valid for a 32-bit integer; an index
    // outside it leaves no weighting bit. Indexes 4 to 6 set just a filter, so a weighting needs
    // an index from 0 to 3.
    const int32_t mode = (modeIndex >= 0 && modeIndex < 31 ? (1 << modeIndex) : 0) | (skipLoneLeaders ? 64 : 0);
    return PickRandomUnitOfSubTypes(subTypes, mode);
}

TUnit* TGroup::PickRandomUnitWithAttribute(const std::string& attribute, bool byHits, bool byValue) {
    TRandomBag bag;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        if (!unit.HasAttribute(attribute)) continue;
        int64_t weight = byHits ? unit.GetTotalHits(false) : 1;
        if (byValue) weight *= unit.SumAttributeValue(attribute);
        // Dividing by 10 brings the product of hits and value back towards the range of the cap:
        // 40 hits with a value of 3 give 120 and then 12. A result of 0 is raised to 1 below, so
        // each holder of the attribute stays in the draw.
        if (byHits && byValue) weight /= 10;
        bag.Add(unit.UID, Clamp(weight, 1, MaxPickWeight), false);
    }
    return DrawUnit(*this, bag);
}

// ---- Weights -------------------------------------------------------------------------------------

namespace {

int32_t SumWeights(const TGroup& group, bool exceptMoveType12) {
    int32_t sum = 0;
    bool missing = false;
    ForEachElement(group, [&](const TSubUnit& element) {
        // The exemption comes before the weight is read, so an exempt element without a known
        // weight cannot spoil the sum.
        if (exceptMoveType12 && ModelValue(element, &TModel::MoveType) == UncountedCargoMoveType) return;
        const int32_t weight = element.GetWeight();
        if (weight == NoWeight) missing = true;
        sum += weight;
    });
    // One unknown weight makes the whole sum unknown. The flag is needed because the sentinel was
    // also added to the sum, which is then meaningless.
    return missing ? NoWeight : sum;
}

} // namespace

int32_t TGroup::GetWeight() const {
    return SumWeights(*this, false);
}

int32_t TGroup::GetWeightExceptMoveType12() const {
    return SumWeights(*this, true);
}

// INT32_MAX stands for a weight that cannot be determined, because the region is unknown or no
// usable terrain is found. Callers must test for it before calculating with the result.
int32_t TGroup::GetCargoWeight() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(StartSubSpace)) return INT32_MAX;
    int32_t terrain = GetTerrainType();
    if (GetKind() == 2 && IsNavalInPort()) {
        // In port the weight is judged by the waters outside, not by the region the stack stands
        // in. The first linked region that is not land and that the stack may enter supplies the
        // terrain, so the order of the links decides. If none qualifies, -1 remains and leads to
        // INT32_MAX.
        terrain = -1;
        const TRegionLinks& links = defs->GetLinks(StartSubSpace);
        for (int32_t i = 0; i < links.Count() && terrain == -1; ++i) {
            const int32_t region = links.Get(i)->RegionID;
            if (defs->IsRegion(region) && !defs->IsLandRegion(region) && CanEnterRegion(region, false))
                terrain = defs->Get(region)->GetTerrainType();
        }
    }
    return terrain < 0 ? INT32_MAX : GetCargoWeightForTerrain(terrain);
}

int32_t TGroup::GetFreeTransportCapacity() {
    const int32_t cargo = GetCargoWeight();
    const int32_t capacity = GetTransportCapacity();
    // An undetermined cargo weight is treated as no cargo, so the full capacity is returned.
    // Otherwise the result can be negative: a capacity of 50 with a cargo of 60 gives -10.
    return cargo == INT32_MAX ? capacity : capacity - cargo;
}

// ---- Sort comparisons ----------------------------------------------------------------------------

namespace {

int32_t CommanderScore(TGroup* group) {
    TSubUnit* leader = group ? group->GetLeader() : nullptr;
    if (!leader) return 0;
    // Command dominates but does not settle the order alone: command 3 with ratings of 4, 2 and 1
    // scores 25 and beats command 4 with ratings of 0, which scores 24. A null group or one
    // without a leader scores 0.
    return 6 * leader->GetCommand() + leader->GetStrategic() + leader->GetOffensive() + leader->GetDefensive();
}

} // namespace

// Gives 1 when the first group scores higher, so an ascending sort puts the best commander last.
// Null groups are accepted and rank with stacks that have no leader.
int32_t UGroup::CompareGroupsByCommander(TGroup* a, TGroup* b) {
    const int32_t sa = CommanderScore(a), sb = CommanderScore(b);
    return sa > sb ? 1 : sa < sb ? -1 : 0;
}

int32_t UGroup::CompareGroupsByUID(const TGroup* a, const TGroup* b) {
    // Compares the UIDs instead of subtracting them, which could overflow. Both pointers must be
    // valid, unlike in CompareGroupsByCommander.
    return a->UID < b->UID ? -1 : a->UID > b->UID ? 1 : 0;
}

// ---- Description, battle terrain, area records and stack browsing ----------------------------------

int32_t TGroup::GetConscriptValue() const {
    int32_t value = 0;
    ForEachElement(*this, [&](const TSubUnit& element) {
        // Cost is indexed by asset, so the plain field reader ModelValue does not fit here and the
        // missing model is checked directly.
        const TModel* model = element.GetModel();
        if (model) value += model->Cost[astConscripts];
    });
    return value;
}

std::string TGroup::GetDescription() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // An unknown region leaves the name blank but not the rest of the text, which reads like "12
    // Name, 345 Region, Pow:40, Count: 3(l 1/L 2/S 0)".
    const std::string region = defs && defs->IsRegion(StartSubSpace) ? defs->Get(StartSubSpace)->Name : std::string();
    std::string text = std::to_string(UID);
    text += ' ';
    text += GetName();
    text += ", " + std::to_string(StartSubSpace) + ' ' + region;
    text += ", Pow:" + std::to_string(GetPower());
    text += ", Count: " + std::to_string(Count());
    text += "(l " + std::to_string(CountLeaders(-1, false));
    text += "/L " + std::to_string(CountCombatUnits(false));
    text += "/S " + std::to_string(CountSupportUnits(false)) + ')';
    return text;
}

// Both shares use the same elements as their base, those of units that are neither lone leaders
// nor support only, and are not rounded. Raiders count by whole unit, mobile elements one by one,
// so an element can be in both shares and together they may pass 100.
void TGroup::GetAssaultShares(double& raiderPct, double& mobilePct) const {
    int32_t elements = 0, raiders = 0, mobile = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit& unit = *GetUnit(u);
        if (unit.IsLoneLeader() || unit.IsSupportOnly()) continue;
        elements += unit.Count();
        if (unit.IsRaiderUnit()) raiders += unit.Count();
        mobile += unit.CountSubUnitsOfFamilies({52, 54, 55});
    }
    raiderPct = elements > 0 ? 100.0 * raiders / elements : 0.0;
    mobilePct = elements > 0 ? 100.0 * mobile / elements : 0.0;
}

int32_t TGroup::GetAvgDefFireMod(int32_t regionUID) const {
    constexpr int32_t SupportSubType = 5;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TTerrainDef* terrain = defs && defs->IsRegion(regionUID) ? defs->GetTerrainDef(regionUID) : nullptr;
    if (!terrain) return 100;
    const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
    // Without weather data the lookup falls back to kind 0, so the terrain still supplies a
    // modifier.
    const int32_t kind = weather ? weather->GetWeather(regionUID) : 0;
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u)
        for (int32_t e = 0; e < GetUnit(u)->Count(); ++e) {
            const TModel* model = GetUnit(u)->GetSubUnit(e)->GetModel();
            // An element without a model is looked up as sub-type 0 and still counts in the
            // average; only sub-type 5 is skipped.
            const int32_t subType = model ? model->ModelSubType : 0;
            if (subType == SupportSubType) continue;
            sum += terrain->GetDEFFire(kind, subType, 1);
            ++count;
        }
    // Averages over elements, not units. In the default rounding mode nearbyint takes a half to
    // the even number, so 92.5 becomes 92. With nothing to average the result is 100, the same as
    // for a region without terrain.
    return count > 0 ? int32_t(std::nearbyint(double(sum) / count)) : 100;
}

TTerrainDef* TGroup::GetBattleTerrain(int32_t& level) const {
    // Set before the first return so that the caller gets a usable level on each path, including
    // those that return null.
    level = 1;
    TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t type = GetTerrainType();
    if (!terrains || type < 0 || type >= terrains->Count()) return nullptr;
    TTerrainDef* terrain = terrains->Item(type);
    if (InCity == 0) return terrain;
    const TFaction* faction = GetFaction();
    const TRegion* record = faction ? faction->GetRegions().Fetch(StartSubSpace, false) : nullptr;
    if (!record) return terrain;
    const TStructure* fort = record->GetFort();
    // A built fort goes before a built city, so the city terrain is reached only when there is no
    // such fort or no fort terrain is defined. The level changes together with the terrain, never
    // alone.
    if (fort && fort->IsBuilt() && terrains->FortTerrain) {
        level = fort->Level;
        return terrains->FortTerrain;
    }
    const TStructure* city = record->GetCity();
    if (city && city->IsBuilt() && terrains->CityTerrain) {
        level = city->Level;
        return terrains->CityTerrain;
    }
    return terrain;
}

TArea* TGroup::GetFactionArea() const {
    const TArea* grand = GetGrandArea();
    TFaction* faction = GetFaction();
    // The area's UID links the general definition to the faction's own record of it.
    return grand && faction ? faction->Theaters.GetByUID(grand->UID) : nullptr;
}

bool TGroup::IsInAreaRecord(const TArea* record) const {
    return record && record->Contains(StartSubSpace, false);
}

namespace {

// Whether the stack may be browsed to: of the kind, not sentried, not
// moving when asked, and passing the fixed filters; skipFixed applies only
// to the stacks standing before the browsing stack in the faction's list.
bool IsBrowseCandidate(TGroup& group, int32_t kind, bool skipMoving, bool skipFixed, int32_t fixedFilter,
                       bool before) {
    if (group.GetKind() != kind || group.Sentry != 0) return false;
    if (skipMoving && group.HasMoveOrder()) return false;
    const bool fixed = group.IsFixed(false, 0);
    // A filter of 0 admits only stacks that are not fixed, 1 only fixed ones, and any other value
    // admits both.
    if (fixedFilter == 0 && fixed) return false;
    if (fixedFilter == 1 && !fixed) return false;
    return !(skipFixed && before && fixed);
}

// Walks the faction's list from the stack in the direction (+1 next, -1
// previous), wrapping round; the first candidate, else the stack itself.
TGroup* BrowseStacks(TGroup& group, int32_t step, int32_t kind, bool skipMoving, bool skipFixed,
                     int32_t fixedFilter) {
    TFaction* faction = group.GetFaction();
    if (!faction) return &group;
    const int32_t count = faction->Count();
    const int32_t self = faction->IndexOf(&group);
    // A stack missing from the list starts just outside it, so that the first step lands on the
    // first entry going forward or on the last going back.
    const int32_t start = self < 0 ? (step > 0 ? -1 : count) : self;
    for (int32_t n = 1; n <= count; ++n) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second remainder. With 5 stacks, start 1 and step -1, the third step gives -2 and so
        // index 3.
        const int32_t index = ((start + step * n) % count + count) % count;
        if (index == self) break;
        TGroup* candidate = faction->Get(index);
        if (!IsBrowseCandidate(*candidate, kind, skipMoving, skipFixed, fixedFilter, self >= 0 && index < self))
            continue;
        // The map view moves only when another stack is found; a search that ends without one
        // leaves it where it was.
        if (UGameSim::GameSim) {
            UGameSim::GameSim->MapViewX = candidate->PosX;
            UGameSim::GameSim->MapViewY = candidate->PosY;
        }
        return candidate;
    }
    return &group;
}

} // namespace

// Returns this stack itself when no other qualifies, so a caller detects failure by comparing with
// the starting stack, not by testing for null.
TGroup* TGroup::FindNextStack(int32_t kind, bool skipMoving, bool skipFixed, int32_t fixedFilter) {
    return BrowseStacks(*this, 1, kind, skipMoving, skipFixed, fixedFilter);
}

TGroup* TGroup::FindPreviousStack(int32_t kind, bool skipMoving, bool skipFixed, int32_t fixedFilter) {
    return BrowseStacks(*this, -1, kind, skipMoving, skipFixed, fixedFilter);
}
