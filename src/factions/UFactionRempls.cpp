// The faction's replacement pool and its maximum list: one record of 200
// family slots per nation tag. Changing a slot, finding a tag's record, and
// walking the non-zero slots as numbered entries.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "factions/UEconomy.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Ceiling of one slot in either list. ChangeRemplNumber and SetRemplNumber both clamp to it, so a
// maximum summed over many units stops at 999 as well.
constexpr int32_t MaxRemplsPerSlot = 999;

// Has to be asked before indexing Slots: the cast to size_t there would turn a negative slot into
// a huge index.
bool IsFamilySlot(int32_t slot) {
    return slot >= 0 && slot < TRempls::SlotCount;
}

TStringList& RemplList(TFaction& faction, bool pool) {
    return pool ? faction.Rempls : faction.MaxRempls;
}
const TStringList& RemplList(const TFaction& faction, bool pool) {
    return pool ? faction.Rempls : faction.MaxRempls;
}

} // namespace

// Null means no usable record under the tag: readers take it as 0, writers add a record. The
// record stays the list's own, and one from the maximum list is dead once CalcMaxRempls has run.
TRempls* TFaction::FindRempls(const std::string& nationTag, bool pool) const {
    const TStringList& list = RemplList(*this, pool);
    // Tags compare exactly, case counting.
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.Get(i) == nationTag) return dynamic_cast<TRempls*>(list.GetObject(i));
    return nullptr;
}

void TFaction::ChangeRemplNumber(const std::string& nationTag, int32_t slot, int32_t amount, bool pool) {
    if (!IsFamilySlot(slot)) {
        UProfiler::WriteLog({"TFaction.ChangeRemplNumber", "Erroneous family:", slot,
                             "while retrieving remplacements for faction", GetName()},
                            3);
        return;
    }
    TRempls* record = FindRempls(nationTag, pool);
    // The first change for a tag creates its record even when the amount is zero or negative, so a
    // tag in the list does not prove that it has a non-zero slot.
    if (!record) {
        record = new TRempls();
        RemplList(*this, pool).AddObject(nationTag, record);
    }
    int32_t& value = record->Slots[size_t(slot)];
    // Summed in 64 bits so that a large amount cannot overflow before the clamp: 990 + 20 gives
    // 999, and 5 - 8 gives 0.
    value = int32_t(std::clamp<int64_t>(int64_t(value) + amount, 0, MaxRemplsPerSlot));
}

// Counts non-zero slots, not the replacements in them: a single record holding 12 and 3 counts as
// 2. This is also the number of entries GetRemplEntry can address, from 0 to the count less one.
int32_t TFaction::CountRempls(bool pool) const {
    const TStringList& list = RemplList(*this, pool);
    int32_t n = 0;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const auto* record = dynamic_cast<const TRempls*>(list.GetObject(i)))
            n += int32_t(std::count_if(record->Slots.begin(), record->Slots.end(),
                                       [](int32_t value) { return value != 0; }));
    return n;
}

// Stops at the first record with something in it, where CountRempls would walk them all.
bool TFaction::HasAnyRemplEntry(bool pool) const {
    const TStringList& list = RemplList(*this, pool);
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const auto* record = dynamic_cast<const TRempls*>(list.GetObject(i)); record && !record->IsEmpty())
            return true;
    return false;
}

// Entries are numbered by list order, then by slot, and nothing stores the numbers: a slot that
// becomes zero or non-zero shifts the entries after it. A negative n leaves the outputs as the
// caller had them, while an empty list clears them.
void TFaction::GetRemplEntry(int32_t n, std::string& nationTag, int32_t& slot, int32_t& value,
                             bool pool) const {
    if (n < 0) return;
    nationTag.clear();
    slot = 0;
    value = 0;
    // An entry number past the end gives the last entry.
    n = std::min(n, CountRempls(pool) - 1);
    // Negative here only when there are no entries, as a count of 0 makes the last entry -1.
    if (n < 0) return;
    const TStringList& list = RemplList(*this, pool);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const auto* record = dynamic_cast<const TRempls*>(list.GetObject(i));
        if (!record) continue;
        for (int32_t s = 0; s < TRempls::SlotCount; ++s) {
            if (record->Slots[size_t(s)] == 0) continue;
            // Counts down over the non-zero slots: with n = 2 two of them are passed and the third
            // is taken.
            if (n-- > 0) continue;
            nationTag = list.Get(i);
            slot = s;
            value = record->Slots[size_t(s)];
            return;
        }
    }
}

// ---- Numbers by slot, the maximum list and replacement costs -------------------------------

namespace UFactionRemplsMore {

// A replacement cost never varies the price below this.
constexpr int32_t LowestPriceVariation = -90;
// The fields a mean of costs leaves as they are summed.
bool IsAveragedField(int32_t field) {
    return field != astSupply && field != astAmmo && field != astPower && field != astDays;
}

void LogBadSlot(const char* label, int32_t slot, const TFaction& faction) {
    UProfiler::WriteLog({label, "Erroneous model family:", slot, "while retrieving remplacements for faction",
                         faction.GetName()},
                        3);
}

// A UID outside the model list gives null, so callers can pass the keys of a composition
// unchecked.
const TModel* ModelOf(int32_t uid) {
    const TModels* models = UModels::Models;
    return models && uid >= 0 && uid < models->Count() ? models->Get(uid) : nullptr;
}

// The sum made a mean over count; the price variation kept at the floor.
void MeanOf(TAssetRec& sum, int32_t count) {
    // Halves go to the even number in the default rounding mode: 5 over 2 gives 2, 7 over 2 gives
    // 4. The count must not be 0, which CalcRemplCost checks before each call.
    for (int32_t f = 0; f < AssetCount; ++f)
        if (IsAveragedField(f)) sum[f] = int32_t(std::nearbyint(double(sum[f]) / count));
    sum[astPriceVar] = std::max(sum[astPriceVar], LowestPriceVariation);
}

bool IsEmptyRecord(const TAssetRec& rec) { return rec == TAssetRec{}; }

} // namespace UFactionRemplsMore

// Reading never creates a record: an unknown tag and an empty slot both give 0.
int32_t TFaction::GetRemplNumber(const std::string& nationTag, int32_t slot, bool pool) const {
    if (!IsFamilySlot(slot)) {
        UFactionRemplsMore::LogBadSlot("TFaction.GetRemplNumber", slot, *this);
        return 0;
    }
    const TRempls* record = FindRempls(nationTag, pool);
    return record ? record->Slots[size_t(slot)] : 0;
}

// Replaces the slot's number where ChangeRemplNumber adds to it; the bounds and the creation of a
// lacking record are the same.
void TFaction::SetRemplNumber(const std::string& nationTag, int32_t slot, int32_t value, bool pool) {
    if (!IsFamilySlot(slot)) {
        UFactionRemplsMore::LogBadSlot("TFaction.SetRemplNumber", slot, *this);
        return;
    }
    TRempls* record = FindRempls(nationTag, pool);
    if (!record) {
        record = new TRempls();
        RemplList(*this, pool).AddObject(nationTag, record);
    }
    record->Slots[size_t(slot)] = std::clamp(value, 0, MaxRemplsPerSlot);
}

bool TFaction::IsReplaceableModel(const TModel& model) const {
    if (model.Family == 0) return false;
    // Families 92 to 98 and 100 are replaceable only under rulShipsUseRepl. The models that pass
    // must still belong to a nation native to the faction.
    if (((model.Family >= 92 && model.Family <= 98) || model.Family == 100) && !USettings::rulShipsUseRepl)
        return false;
    return IsNativeTagIn(model.NationTag);
}

// Rebuilds the maximum list from nothing: the composition of each unit's definition is added up by
// nation and family, then single elements of nations which that definition does not name.
void TFaction::CalcMaxRempls() {
    // The records are raw pointers made with new, so they are deleted while the list can still
    // reach them, before Clear.
    for (int32_t i = 0; i < MaxRempls.Count(); ++i) delete MaxRempls.GetObject(i);
    MaxRempls.Clear();
    const auto addOne = [this](const TModel& model, const std::string& tag, int32_t count) {
        // IsReplaceableModel turns away family 0 but not a negative one. It is stopped here, where
        // the model can still be named in the log; ChangeRemplNumber would know only the slot.
        if (model.Family < 0) {
            UProfiler::WriteLog({"TFaction.CalcMaxRempls.AddRPLs", model.UID, model.Name, "Erroneous Family"}, 2);
            return;
        }
        ChangeRemplNumber(tag, model.Family, count, false);
    };
    for (TUnit* unit : GetAllUnits()) {
        // The unit's own definition comes first and those of its merge entries follow. Any of them
        // may be null, which the loop below skips.
        std::vector<const TUnitDef*> defs = {unit->GetUnitDef()};
        for (int32_t m = 0; m < unit->GetMergeCount(); ++m) defs.push_back(unit->GetMergeEntryDef(m));
        for (const TUnitDef* def : defs) {
            if (!def) continue;
            std::string noted;
            for (int32_t c = 0; c < def->Composition.GetCount(); ++c) {
                const TModel* model = UFactionRemplsMore::ModelOf(def->Composition.Keys.GetValue(c));
                if (!model || !IsReplaceableModel(*model)) continue;
                noted += " " + model->NationTag;
                addOne(*model, model->NationTag, def->Composition.Values.GetValue(c));
            }
            // Only units at formation level 0 have their elements looked at; for the others the
            // definition alone counts.
            if (unit->FormationLevel != 0) continue;
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->Get(e);
                const TModel* model = element->GetModel();
                // The composition has already counted the nations it names, so their elements are
                // passed over. A definition naming only AAA, in a unit with one BBB element, adds
                // 1 for that element.
                if (!model || noted.find(model->NationTag) != std::string::npos || !IsReplaceableModel(*model))
                    continue;
                addOne(*model, element->GetNationTag(), 1);
            }
        }
    }
    const int32_t count = CountRempls(false);
    // The entries are copied out before any is written, because GetRemplEntry finds them by
    // walking the very slots the second loop sets.
    std::vector<std::tuple<std::string, int32_t, int32_t>> entries;
    for (int32_t n = 0; n < count; ++n) {
        std::string tag;
        int32_t slot = 0, value = 0;
        GetRemplEntry(n, tag, slot, value, false);
        entries.emplace_back(tag, slot, value);
    }
    for (const auto& [tag, slot, value] : entries)
        SetRemplNumber(tag, slot, std::max(1, int32_t(std::nearbyint(100.0 * value / 100.0))), false);
}

// A bar follows each tag, the last one too: AAA and BBB give "AAA|BBB|".
void TFaction::GetMaxRemplNations(std::string& text) const {
    text.clear();
    for (int32_t i = 0; i < MaxRempls.Count(); ++i) text += MaxRempls.Get(i) + "|";
}

std::vector<std::pair<std::string, TDoubleList>> TFaction::GetMissingHitsByNation(const std::string& filter) const {
    std::vector<std::pair<std::string, TDoubleList>> result;
    for (TUnit* unit : GetAllUnits()) {
        // Units still being raised are left out, so their missing hits do not count as losses.
        if (unit->IsRaising()) continue;
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->Get(e);
            const TModel* model = element->GetModel();
            const std::string tag = element->GetNationTag();
            // The filter is searched as plain text for the tag, so a joined list such as
            // GetMaxRemplNations writes will do.
            if (!model || filter.find(tag) == std::string::npos) continue;
            const int32_t missing = element->MaxHits() - element->Hits;
            // Elements at full hits add nothing, so a nation enters the result only with its first
            // missing hit, and nations stand in the order they are met.
            if (missing <= 0) continue;
            auto it = std::find_if(result.begin(), result.end(), [&](const auto& entry) { return entry.first == tag; });
            if (it == result.end()) it = result.insert(result.end(), {tag, TDoubleList()});
            it->second.UpdateValue(model->Family, missing, true, false);
        }
    }
    return result;
}

// Looks for the cost in the cache first. Failing that, it takes the mean cost of matching elements
// present and of those the definitions want but units lack, combines the two and caches the
// outcome.
void TFaction::CalcRemplCost(const std::string& nationTag, int32_t family, bool refresh, TAssetRec& cost) {
    using namespace UFactionRemplsMore;
    const std::string familyText = std::to_string(family);
    // The cache is four lists kept in step: tag, family as text, asset keys and amounts. A row
    // matches only on both tag and family.
    for (int32_t i = 0; i < RemplCostCache.List1.Count(); ++i) {
        if (RemplCostCache.List1.Get(i) != nationTag || RemplCostCache.List2.Get(i) != familyText) continue;
        TAssetRec cached;
        const std::string mercs = RemplCostCache.List3.Get(i), amounts = RemplCostCache.List4.Get(i);
        TDoubleList list;
        const int32_t n = ZUProcUtils::CountFields(mercs, '|');
        // Fields are numbered from 1, and since the stored text ends in a bar, an empty field has
        // to be skipped.
        for (int32_t k = 1; k <= n; ++k) {
            const std::string merc = ZUProcUtils::GetField(mercs, k, '|', 0);
            if (merc.empty()) continue;
            list.Add(ZUProcUtils::SafeStrToInt(merc, true, 0), ZUProcUtils::GetIntField(amounts, k, '|', 0, 0));
        }
        UEconomy::ListToAssets(list, cached);
        // A row that reads back as an empty cost is no answer: the search goes on and may end in a
        // fresh calculation.
        if (!IsEmptyRecord(cached)) {
            cost = cached;
            return;
        }
    }
    (void)refresh; // the unit list is always walked anew
    TAssetRec present{}, missing{}, one;
    int32_t presentCount = 0, missingCount = 0;
    const auto addTimes = [this](TAssetRec& sum, const TModel& model, int32_t times, TAssetRec& scratch) {
        GetModelCost(model, scratch);
        for (int32_t f = 0; f < AssetCount; ++f) sum[f] += times * scratch[f];
    };
    for (TUnit* unit : GetAllUnits()) {
        // For this unit, p counts the matching elements it holds and w those its definition wants.
        int32_t p = 0, w = 0;
        const TModel* lastPresent = nullptr;
        const TModel* lastWanted = nullptr;
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TModel* model = unit->Get(e)->GetModel();
            if (model && model->NationTag == nationTag && model->Family == family) {
                ++p;
                // All p elements are costed at the last matching model met: three elements of two
                // models cost three times the later one.
                lastPresent = model;
            }
        }
        if (const TUnitDef* def = unit->GetUnitDef())
            for (int32_t c = 0; c < def->Composition.GetCount(); ++c) {
                const TModel* model = ModelOf(def->Composition.Keys.GetValue(c));
                if (model && model->NationTag == nationTag && model->Family == family) {
                    w += def->Composition.Values.GetValue(c);
                    lastWanted = model;
                }
            }
        // Compared unit by unit, so a surplus in one does not hide a gap in another. Wanting 4 and
        // holding 3 adds 1 missing; wanting 4 and holding 5 adds none.
        if (w - p > 0 && lastWanted) {
            addTimes(missing, *lastWanted, w - p, one);
            missingCount += w - p;
        }
        if (p > 0 && lastPresent) {
            addTimes(present, *lastPresent, p, one);
            presentCount += p;
        }
    }
    if (presentCount > 0) MeanOf(present, presentCount);
    if (missingCount > 0) MeanOf(missing, missingCount);
    if (presentCount > 0 && missingCount == 0) {
        cost = present;
    } else if (missingCount > 0 && presentCount == 0) {
        cost = missing;
    } else if (presentCount > 0 && missingCount > 0) {
        // The midpoint of the two means, whatever their counts: 30 elements present at 10 and a
        // single one missing at 20 give 15.
        cost = TAssetRec{};
        for (int32_t f = 0; f < AssetCount; ++f)
            if (IsAveragedField(f)) cost[f] = int32_t(std::nearbyint((present[f] + missing[f]) / 2.0));
        cost[astPriceVar] = std::max(cost[astPriceVar], LowestPriceVariation);
    } else {
        cost = TAssetRec{};
    }
    // An empty cost is not cached, so the next call walks the units again.
    if (IsEmptyRecord(cost)) return;
    TDoubleList list;
    UEconomy::AssetsToList(cost, list, true);
    std::string mercs, amounts;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        // Keys and amounts are matched by field number when read back, so both texts must gain a
        // field in the same pass.
        mercs += std::to_string(list.Keys.GetValue(i)) + "|";
        amounts += std::to_string(list.Values.GetValue(i)) + "|";
    }
    RemplCostCache.Add(nationTag, familyText, mercs, amounts);
}

// Cost grows with the power 0.80 of count times city levels. With a count of 2 and 10 levels,
// money is 22 to that power, 12 rounded, and astWSU is 30 to that power, 15. Only money is then
// raised by inflation. Without a world the levels are 0 and so is the cost. The count must not be
// negative: a fractional power of a negative number is not a number.
int32_t TFaction::GetAreaInvestmentCost(int32_t areaUID, int32_t count, TAssetRec& cost) {
    cost = TAssetRec{};
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    const int64_t levels = commons ? commons->GetTotalCityLevelsInArea(UID, areaUID, true) : 0;
    const auto scaled = [](int64_t x) { return int32_t(std::nearbyint(std::pow(double(x), 0.80))); };
    const int32_t money = scaled(int64_t(count) * levels * 110 / 100);
    cost[astWSU] = scaled(int64_t(count) * levels * 150 / 100);
    cost[astMoney] = UGlobProc::ApplyPercent(money, GetInflation());
    return cost[astMoney];
}

// ---- Element counts ----------------------------------------------------------------------------

namespace UFactionRemplsMore {

// Elements without a model are not counted. With noLeaders the leaders drop out too, though their
// units' other elements still count.
int32_t CountOfSubKind(const TFaction& faction, int32_t subKind, bool noLeaders) {
    int32_t count = 0;
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup* group = faction.Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->Get(e);
                const TModel* model = element->GetModel();
                if (model && model->ModelSubKind == subKind && !(noLeaders && element->IsLeader())) ++count;
            }
        }
    }
    return count;
}

} // namespace UFactionRemplsMore

int32_t TFaction::CountLandElements(bool noLeaders) const {
    return UFactionRemplsMore::CountOfSubKind(*this, 0, noLeaders);
}

int32_t TFaction::CountNavalElements(bool noLeaders) const {
    return UFactionRemplsMore::CountOfSubKind(*this, 2, noLeaders);
}

int32_t TFaction::CountElementsOfFamilies(const std::vector<int32_t>& families) const {
    int32_t count = 0;
    for (int32_t g = 0; g < Count(); ++g) count += Get(g)->CountSubUnitsOfFamilies(families);
    return count;
}

int32_t TFaction::CountElementsWithAbility(const std::string& pattern) const {
    int32_t count = 0;
    for (int32_t g = 0; g < Count(); ++g) count += Get(g)->CountAbility(pattern);
    return count;
}
