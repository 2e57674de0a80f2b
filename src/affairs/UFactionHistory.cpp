/*
 * Sums amounts per data UID into slots by turn and by year, sums combat hits by family and by
 * attribute word, and turns the whole into one line of text and back. A store runs in a fixed
 * order: the series grow, old slots are freed, then the amount goes into one turn slot and one
 * year slot. Freed slots stay in place as null pointers, so a slot's position keeps standing for
 * the same turn or year counted from the first turn. Reading the line back rebuilds those
 * positions, which is why empty slots are written too.
 */
#include "affairs/UFactionHistory.h"

#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <string_view>

namespace {

const std::string SectionMark = "#FacHis#";

// A 32-bit sum that wraps like the saved integers do.
int32_t WrappedSum(int32_t a, int32_t b) {
    // The sum is made in 64 bits, where it cannot overflow, then cut to its low 32 bits:
    // 2147483647 + 1 gives -2147483648.
    return int32_t(uint32_t(int64_t(a) + b));
}

// Turns and years kept by the purge for a faction kind.
void KeptWindow(int32_t kind, int32_t& turns, int32_t& years) {
    if (kind == 0) {
        turns = 120;
        years = 100;
    } else if (kind == 1 || kind == 2) {
        turns = 24;
        years = 20;
    } else {
        // Also taken for kind -1, which SetOverTurnsData passes when there is no faction.
        turns = 1;
        years = 10;
    }
}

// Frees the lists of slots 0 .. last (those that exist).
void FreeSlots(DataHistoryStore_Type& series, int64_t last) {
    // Resetting instead of erasing keeps the later slots at their index. The size test allows a
    // last beyond the end of the series.
    for (int64_t i = 0; i <= last && i < int64_t(series.size()); ++i) series[size_t(i)].reset();
}

// Adds the amount to the word's row, appending the row when absent.
void AddToWord(TMixedDoubleList& totals, const std::string& word, int32_t amount) {
    // The lookup follows the list's CaseSensitive flag, which the constructor turns off: "Heavy"
    // and "HEAVY" share one row, under the spelling that came first.
    const int32_t index = totals.Texts.IndexOf(word);
    if (index < 0)
        totals.Add(amount, word);
    else
        totals.Keys.SetValue(index, WrappedSum(totals.Keys.GetValue(index), amount));
}

// The amount added to the first word of every "|" field of the text.
void AddByWords(TMixedDoubleList& totals, const std::string& attributes, int32_t amount) {
    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(attributes, fields, '|', true);
    for (const std::string& field : fields) {
        // With "Cavalry 3|Heavy" and an amount of 5, both Cavalry and Heavy gain 5; the level 3
        // plays no part.
        const std::string word = ZUProcUtils::GetField(ZUProcUtils::Trim(field), 1, ' ', 1);
        if (!word.empty()) AddToWord(totals, word, amount);
    }
}

// The one-line form of a series: each slot's list form, "NULL" for an empty
// slot, followed by "&".
std::string SeriesText(const DataHistoryStore_Type& series) {
    std::string text;
    for (const auto& slot : series) {
        text += slot ? slot->Serialize() : "NULL";
        text += '&';
    }
    return text;
}

// One slot per "&" field of the section; "NULL" or an empty field gives an
// empty slot.
void ReadSeries(const std::string& section, DataHistoryStore_Type& series) {
    const int32_t count = ZUProcUtils::CountFields(section, '&');
    // The series must come in empty, as UnSerialize ensures with FreeSeries: a skipped field
    // leaves its slot untouched, so an old list would survive there.
    series.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const std::string field = ZUProcUtils::Trim(ZUProcUtils::GetField(section, i + 1, '&', 0));
        if (field.empty() || field == "NULL") continue;
        series[size_t(i)] = std::make_unique<TDoubleList>();
        series[size_t(i)]->UnSerialize(field, true);
    }
}

} // namespace

TFactionHistory::TFactionHistory(TFaction* faction)
    : Faction(faction), World(faction ? faction->World : nullptr) {
    ScoredByAttribute.Texts.CaseSensitive = false;
    SufferedByAttribute.Texts.CaseSensitive = false;
}

int32_t TFactionHistory::FirstTurn() const {
    return World ? World->FirstTurn : 0;
}

void TFactionHistory::SetOverTurnsData(int32_t dataUID, int32_t turn, int32_t amount) {
    UProfiler::GuardedCall(
        "THost.TFactionHistory.SetOverTurnsData",
        [&] {
            // The difference is taken in 64 bits so that extreme turn numbers cannot overflow it.
            // With a first turn of 1 and 12 turns a year, turn 30 is turn slot 29 and year slot 2.
            const int64_t relative = int64_t(turn) - FirstTurn();
            if (relative < 0) return;
            // Growth has to come first, because StoreInSlot uses at(), which throws for a missing
            // slot. The purge keeps at least the slot of the given turn, so it never frees the one
            // about to be written.
            EnsureCapacity(turn);
            PurgeData(turn, Faction ? Faction->GetKind() : -1);
            StoreInSlot(TurnSeries, int32_t(relative), dataUID, amount);
            StoreInSlot(YearSeries, int32_t(relative / ULocalize::CalendarTurnsPerYear()), dataUID, amount);
        },
        2,
        [&]() -> TLogValues {
            return {Faction ? Faction->UID : 0, Faction ? Faction->GetName() : std::string(), "DataUID:", dataUID,
                    "Turn:", turn, "Amount:", amount};
        });
}

void TFactionHistory::StoreInSlot(DataHistoryStore_Type& series, int32_t slot, int32_t dataUID, int32_t amount) {
    std::unique_ptr<TDoubleList>& list = series.at(size_t(slot));
    if (!list) list = std::make_unique<TDoubleList>();
    list->UpdateValue(dataUID, amount, true, false);
}

int32_t TFactionHistory::GetOverTurnsData(int32_t dataUID, int32_t turn) const {
    const int64_t relative = int64_t(turn) - FirstTurn();
    // A purged slot reads 0 just like one never written; callers cannot tell them apart.
    if (relative < 0 || relative >= int64_t(TurnSeries.size())) return 0;
    const TDoubleList* list = TurnSeries[size_t(relative)].get();
    return list ? list->GetValue(dataUID) : 0;
}

void TFactionHistory::PurgeData(int32_t turn, int32_t factionKind) {
    UProfiler::GuardedCall(
        "TFactionHistory.PurgeData",
        [&] {
            int32_t turnsKept = 0, yearsKept = 0;
            KeptWindow(factionKind, turnsKept, yearsKept);
            const int64_t relative = int64_t(turn) - FirstTurn();
            const int64_t year = relative / ULocalize::CalendarTurnsPerYear();
            // For kind 0 at relative turn 130 this frees slots 0 to 10 and keeps 11 to 130, which
            // is 120 turns counting the current one.
            if (relative - turnsKept >= 0) FreeSlots(TurnSeries, relative - turnsKept);
            if (year - yearsKept >= 0) FreeSlots(YearSeries, year - yearsKept);
        },
        2,
        [&]() -> TLogValues {
            return {Faction ? Faction->UID : 0, Faction ? Faction->GetName() : std::string()};
        });
}

void TFactionHistory::EnsureCapacity(int32_t turn) {
    const int64_t relative = int64_t(turn) - FirstTurn();
    if (relative < 0) return;
    const int64_t year = relative / ULocalize::CalendarTurnsPerYear();
    if (int64_t(YearSeries.size()) < year + 1) YearSeries.resize(size_t(year + 1));
    if (int64_t(TurnSeries.size()) < relative + 1) TurnSeries.resize(size_t(relative + 1));
}

void TFactionHistory::FreeSeries() {
    YearSeries.clear();
    TurnSeries.clear();
}

void TFactionHistory::ClearCombatTotals() {
    ScoredByFamily.Clear();
    SufferedByFamily.Clear();
    ScoredByAttribute.Clear();
    SufferedByAttribute.Clear();
}

void TFactionHistory::AddScoredByFamily(int32_t family, int32_t amount) {
    ScoredByFamily.UpdateValue(family, amount, true, false);
}

void TFactionHistory::AddSufferedByFamily(int32_t family, int32_t amount) {
    SufferedByFamily.UpdateValue(family, amount, true, false);
}

void TFactionHistory::AddScoredByAttribute(const std::string& attributes, int32_t amount) {
    AddByWords(ScoredByAttribute, attributes, amount);
}

void TFactionHistory::AddSufferedByAttribute(const std::string& attributes, int32_t amount) {
    AddByWords(SufferedByAttribute, attributes, amount);
}

int32_t TFactionHistory::GetScoredByFamily(int32_t family) const {
    return ScoredByFamily.GetValue(family);
}

int32_t TFactionHistory::GetScoredByAttribute(const std::string& word) const {
    const int32_t index = ScoredByAttribute.Texts.IndexOf(word);
    return index < 0 ? 0 : ScoredByAttribute.Keys.GetValue(index);
}

std::string TFactionHistory::Serialize() const {
    // A word holding "&" would split the record; it is written with "/".
    auto attributeText = [](const TMixedDoubleList& list) {
        // Serialize(true) runs on a copy, so the list of this const method is not touched.
        TMixedDoubleList copy = list;
        const std::string text = copy.Serialize(true);
        return text.empty() ? std::string("NULL") : text;
    };
    std::string text = ScoredByFamily.Serialize() + "&" + SufferedByFamily.Serialize() + "&" +
                       attributeText(ScoredByAttribute) + "&" + attributeText(SufferedByAttribute) + "&";
    if (!TurnSeries.empty())
        text += SectionMark + SeriesText(YearSeries) + SectionMark + SeriesText(TurnSeries) + SectionMark;
    return text;
}

bool TFactionHistory::UnSerialize(const std::string& text) {
    if (ZUProcUtils::CountFields(text, '&') >= 4) {
        ScoredByFamily.UnSerialize(ZUProcUtils::GetField(text, 1, '&', 1), true);
        SufferedByFamily.UnSerialize(ZUProcUtils::GetField(text, 2, '&', 1), true);
        ScoredByAttribute.UnSerialize(ZUProcUtils::GetField(text, 3, '&', 1), true);
        SufferedByAttribute.UnSerialize(ZUProcUtils::GetField(text, 4, '&', 1), true);
    }
    // The old series go even when the text holds no sections, so nothing of the previous state
    // mixes with what is read.
    FreeSeries();
    // The marks bound the year section (first to second) and the turn
    // section (second to third); a section without both marks is missing.
    size_t marks[3];
    size_t found = 0;
    for (size_t from = 0; found < 3; ++found) {
        const size_t at = text.find(SectionMark, from);
        if (at == std::string::npos) break;
        marks[found] = at;
        from = at + SectionMark.size();
    }
    // Needs the mark at first + 1 to have been found, hence the two tests on found below.
    auto section = [&](size_t first) {
        const size_t begin = marks[first] + SectionMark.size();
        return text.substr(begin, marks[first + 1] - begin);
    };
    if (found >= 2) ReadSeries(section(0), YearSeries);
    if (found >= 3) ReadSeries(section(1), TurnSeries);
    return true;
}
