// The faction's side of regional decisions: the uses left, the queue of
// decisions per region (decision UID and start turn joined by "&"), their
// input costs and output gains, the special loyalty and control costs and
// gains, and the ordered test whether a decision may be played or go on.
// Also the regions the faction has explored, which the play test reads.
#include "factions/UFaction.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "factions/UEconomy.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <cmath>
#include <cstdlib>

namespace UFactionDecisions {

// The UID serves as the index into the world's table of definitions. The result is null without a
// world, without a table, or for a UID outside 0 to Count() - 1, so every caller has to test it
// before use.
const TRgnDecisionDef* DecisionOf(const TFaction& faction, int32_t decisionUID) {
    const TGameSim* world = faction.GetWorld();
    const TRgnDecisionDefs* defs = world ? world->RgnDecisionDefs() : nullptr;
    if (!defs || decisionUID < 0 || decisionUID >= defs->Count()) return nullptr;
    return defs->Item(decisionUID);
}

// The decision UID and the date of a queue text "decision&date".
void ParseQueueEntry(const std::string& text, int32_t& decisionUID, int32_t& date) {
    // Without an "&" the whole text is read as the UID and the date falls back to 0. "12&40" gives
    // decision 12 and date 40. atoi yields 0 for text that holds no number, so such an entry reads
    // as decision 0 instead of failing.
    const size_t amp = text.find('&');
    decisionUID = std::atoi(text.substr(0, amp).c_str());
    date = amp == std::string::npos ? 0 : std::atoi(text.substr(amp + 1).c_str());
}

int32_t DecisionRound(double value) { return int32_t(std::nearbyint(value)); }

// The area of the decision for its "OnArea" rules: the mid area with
// MustBeHeadOfMidHierarchy, else the grand area with
// MustBeHeadOfHighHierarchy, else none.
const TArea* DecisionOnArea(const TRgnDecisionDef& def, int32_t regionUID) {
    const TAreas* areas = UArea::Areas;
    if (!areas) return nullptr;
    // The order decides when both flags are set: the mid area wins. A null result leaves an
    // "OnArea" cost or gain without regions, so nothing is applied.
    if (def.MustBeHeadOfMidHierarchy) return areas->GetMidArea(regionUID);
    if (def.MustBeHeadOfHighHierarchy) return areas->GetGrandArea(regionUID);
    return nullptr;
}

// The faction's elements in the region record of the families (a
// '|'-list) or bearing the attribute.
int32_t CountDecisionElements(const TRegion* record, const TFaction& faction, const std::string& families,
                      const std::string& attribute) {
    // A missing record counts as no elements, which lets callers pass the result of a fetch on
    // without testing it.
    if (!record) return 0;
    std::vector<int32_t> wanted;
    if (!families.empty()) {
        // Cuts the list at each bar, so "3|7" gives 3 and 7. Empty fields, as from a doubled or
        // trailing bar, are dropped below; otherwise atoi would turn them into family 0.
        size_t start = 0;
        while (start <= families.size()) {
            const size_t bar = families.find('|', start);
            const std::string field = families.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (!field.empty()) wanted.push_back(std::atoi(field.c_str()));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    int32_t count = 0;
    const TListGroups& groups = record->GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        const TGroup* group = groups.Get(g);
        // Groups of other factions can stand in the same record and must not help to meet this
        // faction's requirement.
        if (group->GetFaction() != &faction) continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->Get(e);
                // An attribute takes precedence: when it is given, the families are ignored. The
                // play test passes one of the two and leaves the other empty.
                if (!attribute.empty()) {
                    if (element->HasAttribute(attribute)) ++count;
                } else if (const TModel* model = element->GetModel()) {
                    for (int32_t family : wanted)
                        if (model->Family == family) {
                            ++count;
                            // Leaving the loop at the first match counts an element once even if
                            // the list names its family twice.
                            break;
                        }
                }
            }
        }
    }
    return count;
}

// The same summed over the region and the regions linked to it.
int32_t CountDecisionElementsAround(TFaction& faction, int32_t regionUID, const std::string& families,
                            const std::string& attribute) {
    // Fetched with false and passed on unchecked, since a null record simply adds 0. The region
    // itself is counted as well, so an "adjacent" requirement can be met by elements standing in
    // it.
    int32_t count = CountDecisionElements(faction.GetRegions().Fetch(regionUID, false), faction, families, attribute);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(regionUID)) return count;
    for (int32_t linked : defs->GetLinks(regionUID).RegionIDs())
        count += CountDecisionElements(faction.GetRegions().Fetch(linked, false), faction, families, attribute);
    return count;
}

// A controller qualifies for the special costs and gains of the kind.
bool ControllerQualifies(const TFaction& faction, const TFaction* controller, int32_t ownKind) {
    // A region without a controller qualifies whatever the kind. Otherwise kind 2 takes everyone,
    // 1 the faction's enemies and 0 its allies; other values take nobody.
    if (!controller || ownKind == 2) return true;
    if (ownKind == 1) return faction.IsEnemyOf(controller);
    if (ownKind == 0) return faction.IsAllyOf(controller);
    return false;
}

} // namespace UFactionDecisions

using namespace UFactionDecisions;

// ---- Uses and the queue ----

void TFaction::ChangeDecisionCount(int32_t decisionUID, int32_t amount) {
    DecisionUses.UpdateValue(decisionUID, amount, true, true);
}

// The raw count is the stored number of uses. Otherwise each queued entry of the decision, in
// whatever region and of whatever date, takes one off: 3 stored uses with the decision queued in
// two regions leave 1. The result can fall below 0 when more are queued than stored.
int32_t TFaction::GetDecisionCount(int32_t decisionUID, bool raw) const {
    int32_t count = DecisionUses.GetValue(decisionUID);
    if (raw) return count;
    for (int32_t i = 0; i < QueuedDecisions.GetCount(); ++i) {
        int32_t decision = 0, date = 0;
        ParseQueueEntry(QueuedDecisions.Texts.Get(i), decision, date);
        if (decision == decisionUID) --count;
    }
    return count;
}

// Linear search for the pair of region and decision, giving the position in the queue or -1.
// Positions shift when entries are deleted, so an index must not be kept across a change to the
// queue.
int32_t TFaction::FindQueuedDecision(int32_t regionUID, int32_t decisionUID) const {
    for (int32_t i = 0; i < QueuedDecisions.GetCount(); ++i) {
        if (QueuedDecisions.Keys.GetValue(i) != regionUID) continue;
        int32_t decision = 0, date = 0;
        ParseQueueEntry(QueuedDecisions.Texts.Get(i), decision, date);
        if (decision == decisionUID) return i;
    }
    return -1;
}

bool TFaction::QueueRegionDecision(int32_t regionUID, int32_t decisionUID, int32_t date) {
    // Refusing a second entry keeps each pair of region and decision unique, which the date lookup
    // and the removal by UID rely on, as both stop at the first match. Neither the use count nor
    // the costs are touched here.
    if (FindQueuedDecision(regionUID, decisionUID) >= 0) return false;
    QueuedDecisions.Add(regionUID, std::to_string(decisionUID) + "&" + std::to_string(date));
    return true;
}

bool TFaction::UnqueueRegionDecision(int32_t regionUID, int32_t decisionUID) {
    const int32_t index = FindQueuedDecision(regionUID, decisionUID);
    if (index < 0) return false;
    QueuedDecisions.Delete(index);
    return true;
}

// Removes one entry at most, the first in queue order whose decision has the attribute; further
// matches need further calls. Returning right after the deletion also means the loop never goes on
// with shifted positions.
bool TFaction::UnqueueDecisionByAttribute(int32_t regionUID, const std::string& attribute) {
    for (int32_t i = 0; i < QueuedDecisions.GetCount(); ++i) {
        if (QueuedDecisions.Keys.GetValue(i) != regionUID) continue;
        int32_t decision = 0, date = 0;
        ParseQueueEntry(QueuedDecisions.Texts.Get(i), decision, date);
        const TRgnDecisionDef* def = DecisionOf(*this, decision);
        // Entries whose UID has no definition are passed over, as they have no attributes to test.
        if (def && def->HasAttribute(attribute)) {
            QueuedDecisions.Delete(i);
            return true;
        }
    }
    return false;
}

int32_t TFaction::GetQueuedDecisionDate(int32_t regionUID, int32_t decisionUID) const {
    const int32_t index = FindQueuedDecision(regionUID, decisionUID);
    // -1 marks a decision that is not queued. The play test uses this value in its duration
    // arithmetic, so it must stay below real turn numbers.
    if (index < 0) return -1;
    int32_t decision = 0, date = 0;
    ParseQueueEntry(QueuedDecisions.Texts.Get(index), decision, date);
    return date;
}

void TFaction::GetQueuedDecisions(int32_t regionUID, TIntList* list, int32_t kind, bool currentOnly,
                                  std::string& text) const {
    // The list is optional, while the text is always filled. Both are emptied first, so nothing of
    // an earlier call remains even when no entry matches.
    if (list) list->Clear();
    text.clear();
    const int32_t current = GetWorld() ? GetWorld()->CurrentTurn : 0;
    for (int32_t i = 0; i < QueuedDecisions.GetCount(); ++i) {
        if (QueuedDecisions.Keys.GetValue(i) != regionUID) continue;
        int32_t decision = 0, date = 0;
        ParseQueueEntry(QueuedDecisions.Texts.Get(i), decision, date);
        const TRgnDecisionDef* def = DecisionOf(*this, decision);
        // Kind -1 accepts every entry, even one without a definition; a given kind needs a
        // definition to compare with.
        if (kind != -1 && (!def || def->Kind != kind)) continue;
        if (currentOnly && date != current) continue;
        if (list) list->AddValue(decision);
        // Each UID is followed by a bar, the last one too: decisions 3 and 7 give "3|7|".
        text += std::to_string(decision) + "|";
    }
}

bool TFaction::IsDecisionQueued(int32_t regionUID, int32_t decisionUID, bool currentOnly) const {
    const int32_t index = FindQueuedDecision(regionUID, decisionUID);
    if (index < 0) return false;
    // With currentOnly the entry must have been started in the current turn, not merely be waiting
    // in the queue. Without a world the current turn counts as 0.
    return !currentOnly || GetQueuedDecisionDate(regionUID, decisionUID) == (GetWorld() ? GetWorld()->CurrentTurn : 0);
}

namespace UFactionDecisions {

// The queue entries whose decision has the attribute (at the current date
// only, or before it only, when asked), by list position.
std::vector<int32_t> MatchingQueueEntries(const TFaction& faction, int32_t regionUID, const std::string& attribute,
                                     bool currentOnly, bool earlierOnly) {
    std::vector<int32_t> out;
    const int32_t current = faction.GetWorld() ? faction.GetWorld()->CurrentTurn : 0;
    for (int32_t i = 0; i < faction.QueuedDecisions.GetCount(); ++i) {
        // Region -1 stands for all regions, which the random pick of a region relies on.
        if (regionUID != -1 && faction.QueuedDecisions.Keys.GetValue(i) != regionUID) continue;
        int32_t decision = 0, date = 0;
        ParseQueueEntry(faction.QueuedDecisions.Texts.Get(i), decision, date);
        const TRgnDecisionDef* def = DecisionOf(faction, decision);
        if (!def || !def->HasAttribute(attribute)) continue;
        // The two date filters exclude each other: asking for both leaves nothing, since a date
        // cannot equal the current turn and lie before it.
        if (currentOnly && date != current) continue;
        if (earlierOnly && date >= current) continue;
        out.push_back(i);
    }
    return out;
}

} // namespace UFactionDecisions

bool TFaction::HasQueuedDecisionWithAttribute(int32_t regionUID, const std::string& attribute, bool currentOnly,
                                              bool earlierOnly) const {
    return !MatchingQueueEntries(*this, regionUID, attribute, currentOnly, earlierOnly).empty();
}

int32_t TFaction::PickQueuedRegionWithAttribute(const std::string& attribute, bool currentOnly,
                                                bool earlierOnly) const {
    const std::vector<int32_t> entries = MatchingQueueEntries(*this, -1, attribute, currentOnly, earlierOnly);
    if (entries.empty()) return -1;
    // The index needs Dice(n) to give 1 to n, and the empty case has to be handled before it. The
    // draw is over entries, not regions, so a region with two matching entries is twice as likely
    // as one with a single entry.
    return QueuedDecisions.Keys.GetValue(entries[size_t(UGlobProc::Dice(int32_t(entries.size())) - 1)]);
}

int32_t TFaction::GetQueuedDecisionAt(int32_t index, int32_t& decisionUID, int32_t& date) const {
    // An index outside the queue still sets both outputs, to -1 and 0, so the caller never reads
    // leftovers. Otherwise the region UID is returned.
    if (index < 0 || index >= QueuedDecisions.GetCount()) {
        decisionUID = -1;
        date = 0;
        return -1;
    }
    ParseQueueEntry(QueuedDecisions.Texts.Get(index), decisionUID, date);
    return QueuedDecisions.Keys.GetValue(index);
}

// ---- Costs and gains ----

int32_t TFaction::GetDecisionRelBase(int32_t regionUID, int32_t decisionUID) {
    // Builds the number that the relative costs and gains are percentages of: the flat value, plus
    // city levels of the region or area if asked for, then optionally scaled by loyalty. With flat
    // value 50, a level 5 city and loyalty 80 it is (50 + 5) x 80 / 100 = 44.
    const TRgnDecisionDef* def = DecisionOf(*this, decisionUID);
    TRegionCmns* commons = World ? World->RegionCmns() : nullptr;
    if (!def || !commons) return 0;
    int32_t base = def->RelBaseFlatValue;
    if (def->RelBaseOwnRgnCityLevel) {
        TRegion* record = GetRegions().Fetch(regionUID, false);
        // A region without a record or a city adds nothing.
        if (const TStructure* city = record ? record->GetCity() : nullptr) base += city->Level;
    }
    const TAreas* areas = UArea::Areas;
    if (def->RelBaseOwnAreaCityLevel && areas) {
        // City levels are summed over the grand area only with MustBeHeadOfHighHierarchy; in every
        // other case the mid area is used, even if no head flag is set.
        const TArea* area = def->MustBeHeadOfHighHierarchy ? areas->GetGrandArea(regionUID) : areas->GetMidArea(regionUID);
        if (area) base += commons->GetTotalCityLevelsInArea(UID, area->UID, true);
    }
    if (def->RelBaseUseLoyCoeff) {
        const TArea* area = nullptr;
        // Unlike the city levels above, a decision without a head flag has no area here and falls
        // back to the loyalty of the region itself.
        if (areas) area = def->MustBeHeadOfHighHierarchy  ? areas->GetGrandArea(regionUID)
                          : def->MustBeHeadOfMidHierarchy ? areas->GetMidArea(regionUID)
                                                          : nullptr;
        // Loyalty stays 0 if there is neither an area nor a record, which brings the whole base
        // down to 0.
        int32_t loyalty = 0;
        if (area) {
            int32_t lowest = 0, highest = 0, lowRegion = -1, highRegion = -1;
            commons->GetLoyaltyInfos(UID, area->UID, lowest, highest, loyalty, lowRegion, highRegion);
        } else if (TRegion* record = GetRegions().Fetch(regionUID, false)) {
            loyalty = record->GetLoyalty();
        }
        // Scaling has to come last, since it applies to the flat value and the city levels
        // together.
        base = DecisionRound(double(base) * loyalty / 100.0);
    }
    return base;
}

namespace UFactionDecisions {

void AddRelScaled(TAssetRec& out, const TAssetRec& abs, const TAssetRec& rel, int32_t base) {
    // Absolute amount plus a percentage of the base, field by field: absolute 10, relative 50 and
    // base 44 give 10 + 22 = 32. Only the relative part is rounded.
    for (int32_t f = 0; f < AssetCount; ++f) out[f] = abs[f] + DecisionRound(double(rel[f]) * base / 100.0);
}

} // namespace UFactionDecisions

void TFaction::GetDecisionInputCost(int32_t regionUID, int32_t decisionUID, TAssetRec& cost) {
    // Cleared before the lookup, so an unknown decision costs nothing and the caller's old values
    // do not survive.
    cost = TAssetRec{};
    const TRgnDecisionDef* def = DecisionOf(*this, decisionUID);
    if (def) AddRelScaled(cost, def->InputAbs, def->InputRel, GetDecisionRelBase(regionUID, decisionUID));
}

void TFaction::GetDecisionOutputGain(int32_t regionUID, int32_t decisionUID, TAssetRec& gain) {
    // The gain uses the same base as the cost, worked out anew at the time of the call; a change
    // of loyalty or city level between the two calls therefore shifts it.
    gain = TAssetRec{};
    const TRgnDecisionDef* def = DecisionOf(*this, decisionUID);
    if (def) AddRelScaled(gain, def->OutputAbs, def->OutputRel, GetDecisionRelBase(regionUID, decisionUID));
}

namespace UFactionDecisions {

// Loyalty and control of the faction change by the signed amounts in the
// region, or with onArea in every qualifying region of the decision's area.
void ApplyDecisionLoyaltyControl(TFaction& faction, const TRgnDecisionDef& def, int32_t regionUID, int32_t loyalty,
                         int32_t control, bool onArea, int32_t ownKind, bool gain) {
    TGameSim* world = faction.GetWorld();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return;
    // The regions are chosen before anything is changed, so a change in one region cannot alter
    // whether a later one still qualifies.
    std::vector<int32_t> regions;
    if (!onArea) {
        // The single region is taken without asking who controls it; the controller test applies
        // to areas only.
        regions.push_back(regionUID);
    } else if (const TArea* area = DecisionOnArea(def, regionUID)) {
        for (int32_t i = 0; i < area->Count(); ++i) {
            const int32_t r = area->GetValue(i);
            if (ControllerQualifies(faction, commons->GetController(r), ownKind)) regions.push_back(r);
        }
    }
    for (int32_t r : regions) {
        if (loyalty != 0) {
            // A cost goes through the loyalty rules; a gain raises the
            // record's stored loyalty.
            if (!gain)
                commons->ChangeLoyalty(&faction, r, loyalty, false);
            else if (TRegion* record = faction.GetRegions().Fetch(r, true))
                record->SetLoyalty(record->GetLoyalty() + loyalty);
        }
        if (control != 0)
            if (TRegion* record = faction.GetRegions().Fetch(r, true)) record->SetControl(record->GetControl() + control);
        // Every region a gain touches, and every control cost, updates the
        // decision's region.
        if (control != 0 || (gain && loyalty != 0)) commons->Update(regionUID, 16);
    }
}

} // namespace UFactionDecisions

void TFaction::ApplyDecisionSpecialCost(int32_t regionUID, int32_t decisionUID) {
    const TRgnDecisionDef* def = DecisionOf(*this, decisionUID);
    if (!def) return;
    // The definition holds costs as positive numbers, and the minus signs turn them into losses.
    // The final false selects the cost path for loyalty.
    ApplyDecisionLoyaltyControl(*this, *def, regionUID, -def->SpecialInputCost_Loyalty, -def->SpecialInputCost_Control,
                        def->SpecialInputCost_OnArea, def->SpecialInputCost_OwnKind, false);
}

void TFaction::ApplyDecisionSpecialGain(int32_t regionUID, int32_t decisionUID) {
    const TRgnDecisionDef* def = DecisionOf(*this, decisionUID);
    if (!def) return;
    // Amounts go in with their own sign, and the final true makes loyalty change directly in the
    // region record.
    ApplyDecisionLoyaltyControl(*this, *def, regionUID, def->SpecialOutputGain_Loyalty, def->SpecialOutputGain_Control,
                        def->SpecialOutputGain_OnArea, def->SpecialOutputGain_OwnKind, true);
}

void TFaction::GetQueuedDecisionsCost(TDoubleList& list) {
    list.Clear();
    const int32_t current = GetWorld() ? GetWorld()->CurrentTurn : 0;
    for (int32_t i = 0; i < QueuedDecisions.GetCount(); ++i) {
        int32_t decision = 0, date = 0;
        ParseQueueEntry(QueuedDecisions.Texts.Get(i), decision, date);
        // Only decisions started in the current turn are priced; those running since earlier turns
        // are left out. This agrees with the play test, which checks affordability for a queued
        // decision in its start turn only.
        if (date != current) continue;
        TAssetRec cost;
        GetDecisionInputCost(QueuedDecisions.Keys.GetValue(i), decision, cost);
        UEconomy::AssetsToList(cost, list, false);
    }
}

int32_t TFaction::RollBesiegedDecisionFailure(int32_t regionUID, int32_t decisionUID) {
    if (!DecisionOf(*this, decisionUID)) return 0;
    TRegion* record = GetRegions().Fetch(regionUID, false);
    // The dice are rolled only for a besieged region, and a roll of 5 or less out of 100 gives 35.
    // That code is not among those the play test returns, so callers can tell the two apart.
    if (record && record->IsBesieged(false, false) && UGlobProc::Dice(100) <= 5) return 35;
    return 0;
}

// ---- The play test ----

int32_t TFaction::CanPlayRegionDecision(int32_t regionUID, int32_t decisionUID, int32_t date, bool newRequest) {
    // Returns 0 if the decision may be played or go on, -1 for an unknown decision, else the code
    // of the first test that fails. The order of the tests therefore decides which reason is
    // reported, and moving one changes the answer when several fail. Some codes serve more than
    // one test, such as 2, 20 and 23.
    const TRgnDecisionDef* def = DecisionOf(*this, decisionUID);
    if (!def) return -1;
    TGameSim* world = GetWorld();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    const TRegionDefs* regionDefs = URegionDefs::RegionDefs;
    TRegionCmn* common = commons ? commons->Fetch(regionUID) : nullptr;
    // Past this line the world, its region commons and the region's common record are known to
    // exist, and the tests below use them without checking.
    if (!common || !regionDefs) return 23;
    if (newRequest && (FindQueuedDecision(regionUID, decisionUID) >= 0)) return 23;
    if (common->BlockState != 0) return 23;
    const int32_t queuedAt = GetQueuedDecisionDate(regionUID, decisionUID);
    // Applies to decisions already queued; duration 999 never runs out. Started at 40 with
    // duration 3, a decision goes on at date 42 and ends with code 1 at 43. If it is not queued,
    // the start counts as -1.
    if (!newRequest && def->GetDuration() != 999 && date >= queuedAt + def->GetDuration()) return 1;
    const TAreas* areas = UArea::Areas;
    for (int32_t i = 0; i < ExcludedAreas.Count(); ++i) {
        const TArea* area = areas ? areas->Get(ExcludedAreas.GetValue(i)) : nullptr;
        if (area && area->Contains(regionUID, false)) return 2;
    }
    // A decision that reveals unknown regions is exempt, or it could never be played where it is
    // needed.
    if (!def->Effect_RevealUnknownRgn && !IsRegionExplored(regionUID)) return 3;
    // A required number of 0 or less still asks for one element, so a family or attribute
    // requirement cannot be met by nothing.
    const int32_t need = std::max(1, def->MustHaveNumQualify);
    TRegion* record = GetRegions().Fetch(regionUID, true);
    if (!def->MustHaveInThisSUFamily.empty() && CountDecisionElements(record, *this, def->MustHaveInThisSUFamily, "") < need)
        return 4;
    if (!def->MustHaveInThisSUAttrib.empty() && CountDecisionElements(record, *this, "", def->MustHaveInThisSUAttrib) < need)
        return 5;
    if (!def->MustHaveAdjThisSUFamily.empty() &&
        CountDecisionElementsAround(*this, regionUID, def->MustHaveAdjThisSUFamily, "") < need)
        return 4;
    if (!def->MustHaveAdjThisSUAttrib.empty() &&
        CountDecisionElementsAround(*this, regionUID, "", def->MustHaveAdjThisSUAttrib) < need)
        return 5;
    const auto isHead = [&](const TArea* area) {
        // The head of an area is its most valuable region. A missing area has no head, so the test
        // fails.
        return area && commons->GetMostValuableRegion(*area) == regionUID;
    };
    if (def->MustBeHeadOfMidHierarchy && !isHead(areas ? areas->GetMidArea(regionUID) : nullptr)) return 6;
    if (def->MustBeHeadOfHighHierarchy && !isHead(areas ? areas->GetGrandArea(regionUID) : nullptr)) return 6;
    if (def->MustBeCapital) {
        bool capital = false;
        // The capital of any faction will do, not just this faction's own; the loop ends at the
        // first one found.
        for (int32_t f = 0; f < world->Factions()->Count() && !capital; ++f)
            capital = world->Factions()->Get(f)->IsCapitalRgn(regionUID);
        if (!capital) return 7;
    }
    TColonialModule* colonial = world->ColonialModule();
    if (def->MustBeColCapital && !(colonial && colonial->IsAreaCapital(regionUID))) return 8;
    const bool owned = common->Owner == this;
    if (def->MustBeOwnedRegion && !owned) return 9;
    if (def->MustNotBeOwnedRegion && owned) return 39;
    const bool land = regionDefs->IsLandRegion(regionUID);
    if (def->MustBeLand && !land) return 10;
    if (def->MustBeWater && land) return 11;
    // Costs are tested for a new request or in the start turn. In later turns a running decision
    // is not stopped for lack of assets.
    if (newRequest || queuedAt == (world ? world->CurrentTurn : 0)) {
        TAssetRec cost;
        GetDecisionInputCost(regionUID, decisionUID, cost);
        if (!CanChangeAssets(cost, 0)) return 12;
    }
    const int32_t control = record->GetFriendlyControl();
    // A limit of 0 means no limit, here and for loyalty and colonial penetration below.
    if ((def->MinControl > 0 && control < def->MinControl) || (def->MaxControl > 0 && control > def->MaxControl))
        return 13;
    const int32_t loyalty = record->GetLoyalty();
    if ((def->MinLoyalty > 0 && loyalty < def->MinLoyalty) || (def->MaxLoyalty > 0 && loyalty > def->MaxLoyalty))
        return 14;
    const int32_t points = record->ColonialPenetration;
    // Takes the highest colonial penetration of all factions present. A value of 101 blocks the
    // decision unless MaxCP is above 100, and this holds even when MaxCP is 0 and sets no limit on
    // the faction's own points.
    int32_t highest = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i)
        highest = std::max(highest, common->Presence.Get(i)->ColonialPenetration);
    if ((def->MinCP > 0 && points < def->MinCP) || (def->MaxCP > 0 && points > def->MaxCP) ||
        (highest == 101 && def->MaxCP <= 100))
        return 15;
    if (def->DevLevelMin > 0 && common->GetDevelopment() < def->DevLevelMin) return 16;
    const int32_t transport = common->TransportLvl;
    // The upper limits use other "no limit" values than the lower ones: 4 or more for transport
    // and 999 or more for the city level below.
    if ((def->TrsptLevelMin > 0 && transport < def->TrsptLevelMin) ||
        (def->TrsptLevelMax < 4 && transport > def->TrsptLevelMax))
        return 17;
    const int32_t cityLevel = commons->GetCityLevel(regionUID);
    if ((def->CityMinLevel > 0 && cityLevel < def->CityMinLevel) ||
        (def->CityMaxLevel < 999 && cityLevel > def->CityMaxLevel))
        return 18;
    TColonialArea* colArea = colonial ? colonial->GetAreaOfRegion(regionUID) : nullptr;
    if (def->AvgCPColonialArea > 0) {
        // Code 2 here means that the region belongs to no colonial area, so there is no average to
        // compare.
        if (!colArea) return 2;
        if (colArea->GetAvgColonialPoints(this, 1) < def->AvgCPColonialArea) return 19;
    }
    TFaction* owner = common->Owner;
    if (def->OwnerMustBeThisKind != -1 && (!owner || owner->GetKind() != def->OwnerMustBeThisKind)) return 20;
    if (def->MustBeUnderRevolt) {
        // An unowned region gives the owner code 20; 21 is kept for an owner without a revolt
        // location. Revolts are looked up for the owner as a whole, not for this region.
        if (!owner) return 20;
        if (!owner->AdvRevolts || owner->AdvRevolts->Locations.GetCount() == 0) return 21;
    }
    // Looks at the other factions present and counts only decisions started in earlier turns. What
    // they queue in the current turn has no effect yet. The faction's own attributes are tested
    // separately with the same date rule.
    const auto othersHave = [&](const std::string& attribute) {
        std::vector<TFaction*> present;
        commons->GetPresentFactions(regionUID, present);
        for (TFaction* other : present)
            if (other != this && other->HasQueuedDecisionWithAttribute(regionUID, attribute, false, true)) return true;
        return false;
    };
    if (!def->NeedThisAttribSelf.empty() && !HasQueuedDecisionWithAttribute(regionUID, def->NeedThisAttribSelf, false, true))
        return 22;
    if (!def->ExcludeThisAttribSelf.empty() &&
        HasQueuedDecisionWithAttribute(regionUID, def->ExcludeThisAttribSelf, false, true))
        return 23;
    if (!def->NeedThisAttribOther.empty() && !othersHave(def->NeedThisAttribOther)) return 24;
    if (!def->ExcludeThisAttribOther.empty() && othersHave(def->ExcludeThisAttribOther)) return 25;
    const auto areaColonizer = [&]() { return colArea ? colArea->GetCapitalColonizer() : nullptr; };
    const auto areaStatus = [&]() { return colArea ? colArea->GetCapitalColonyStatus() : -1; };
    // Values below -5 switch this test off. The next two are off from 7 upwards.
    if (def->MinMustHaveThisColAreaSelf >= -5) {
        if (!colArea) return 2;
        // Being the colonizer is tested before the status, so 27 and 28 are reported only to the
        // faction that holds the area's capital.
        if (areaColonizer() != this) return 26;
        if (areaStatus() < def->MinMustHaveThisColAreaSelf) return 27;
    }
    if (def->MaxMustHaveThisColAreaSelf < 7) {
        if (!colArea) return 2;
        if (areaColonizer() != this) return 26;
        if (areaStatus() > def->MaxMustHaveThisColAreaSelf) return 28;
    }
    if (def->ExcludeThisColAreaStatusOther < 7) {
        if (!colArea) return 2;
        // Applies to a capital held by another faction or by none; the faction's own status never
        // excludes it.
        if (areaColonizer() != this && areaStatus() >= def->ExcludeThisColAreaStatusOther) return 29;
    }
    if (def->MustBeThisRgnUID > 0 && regionUID != def->MustBeThisRgnUID) return 30;
    // An area UID outside the table is ignored rather than failing the test.
    if (def->MustBeThisAreaUID != -1 && areas && def->MustBeThisAreaUID >= 0 &&
        def->MustBeThisAreaUID < areas->Count() && !areas->Get(def->MustBeThisAreaUID)->Contains(regionUID, false))
        return 31;
    if (def->Effect_StartStructure != -1) {
        const TStrucDefs* strucDefs = UStrucDef::StrucDefs;
        const TStrucDef* structure =
            strucDefs && def->Effect_StartStructure < strucDefs->Count() ? strucDefs->Item(def->Effect_StartStructure)
                                                                         : nullptr;
        // A decision that starts a structure also has to pass the faction's own building test,
        // where 0 means allowed. Whatever reason that test gives is reported as 32.
        if (!structure || CanBuildStructure(regionUID, nullptr, structure, true, false) != 0) return 32;
    }
    if (def->HasAttribute("*Prospector*") && !commons->HasUndiscoveredResources(regionUID)) return 33;
    if (def->MustBeThisTerrain != -1) {
        const TTerrainDef* terrain = regionDefs->GetTerrainDef(regionUID);
        if (!terrain || terrain->UID != def->MustBeThisTerrain) return 34;
    }
    if (def->MustNotBePillaged && common->Forage == 1) return 38;
    if (!def->NeedThisStrucAttribAny.empty() && !commons->HasStructureWithAttribute(regionUID, def->NeedThisStrucAttribAny))
        return 40;
    return 0;
}
