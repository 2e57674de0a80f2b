/*
 * Records how the units of two sides fare in each round of a battle and turns the log into one
 * text and back. AddUnit opens a line for a unit and round, the update methods add to that line as
 * the fight goes on, and FinalizeRound then measures the end state and turns the gathered counters
 * into flags. The counters and the unit and faction pointers are not written to the text, so a
 * round has to be finalised before Serialize for its flags to be kept.
 */
#include "affairs/UBattleLog.h"

#include "core/URecordFields.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <cmath>

namespace UBattleLog {

// While this is false, adding, finding, counting, updating and finalising lines do nothing and
// return null, zero or false. Clear, Serialize and UnSerialize work regardless.
bool BattleLogEnabled = false;

const char* const Delimiter = "#BtlLog#";
// Fields in one serialised row, placeholders included. An element row is a name, 4 values and 6
// placeholders (11); a unit row is 5 leading fields, 15 numbers, flags, engagements and 8
// placeholders (30). Serialize and UnSerialize must change together with these.
constexpr int32_t ElementFields = 11, UnitFields = 30;

// Total hits, total cohesion and average experience level of the unit's elements.
void MeasureUnit(const TUnit* unit, int32_t& hits, int32_t& cohesion, int32_t& experience) {
    // Zeroed before the check, so a null unit or one without elements measures as 0 in all three
    // and the division below never meets a zero count.
    hits = cohesion = experience = 0;
    if (!unit || unit->Count() == 0) return;
    int32_t levels = 0;
    for (int32_t e = 0; e < unit->Count(); ++e) {
        TSubUnit* element = unit->GetSubUnit(e);
        hits += element->Hits;
        cohesion += element->GetCohesion();
        levels += element->GetExperienceLevel();
    }
    // Under the default rounding mode an exact half goes to the even number: levels 2 and 3
    // average 2.5 and give 2, while 3 and 4 average 3.5 and give 4.
    experience = int32_t(std::nearbyint(double(levels) / unit->Count()));
}


int32_t Number(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

} // namespace UBattleLog

// Destroys the lines themselves, so pointers handed out earlier by FindUnitLine, GetUnitLine or
// the update methods must not be used afterwards.
void TBattleLog::Clear() {
    OwnElementLines.clear();
    OppElementLines.clear();
    OwnUnitLines.clear();
    OppUnitLines.clear();
    SpareLines.clear();
}

// Matches on UID and round within one side, not on the unit pointer, so lines read back from a
// text are found too. The log keeps ownership of the returned line; adding more lines does not
// move it.
TBattleLogUnitInfo* TBattleLog::FindUnitLine(const TUnit* unit, int32_t round, bool own) const {
    if (!UBattleLog::BattleLogEnabled || !unit) return nullptr;
    for (const auto& line : Side(own))
        if (line->UnitUID == unit->UID && line->Round == round) return line.get();
    return nullptr;
}

bool TBattleLog::HasUnit(const TUnit* unit, int32_t round, bool own) const {
    return FindUnitLine(unit, round, own) != nullptr;
}

// Opens at most one line per unit, round and side; a repeated call returns false and leaves the
// first line, with its start values, untouched.
bool TBattleLog::AddUnit(TUnit* unit, int32_t round, bool own) {
    if (!UBattleLog::BattleLogEnabled || !unit || HasUnit(unit, round, own)) return false;
    auto line = std::make_unique<TBattleLogUnitInfo>();
    line->UnitUID = unit->UID;
    line->Unit = unit;
    line->Faction = unit->GetFaction();
    line->Round = round;
    line->UnitName = unit->GetName();
    // A unit outside any stack keeps the stack names empty. The name taken here is that of the
    // stack leader's model, while the leader ratings further down come from the unit's own leader.
    if (TGroup* group = unit->GetParentGroup()) {
        line->StackName = group->GetName();
        if (TSubUnit* commander = group->GetLeader())
            if (const TModel* model = commander->GetModel()) line->StackLeaderName = model->Name;
    }
    line->UnitTypeUID = unit->UnitType;
    UBattleLog::MeasureUnit(unit, line->StartHits, line->StartCohesion, line->StartExperience);
    // The end values begin equal to the start values, so a line looked at before FinalizeRound
    // shows no losses.
    line->EndHits = line->StartHits;
    line->EndCohesion = line->StartCohesion;
    line->EndExperience = line->StartExperience;
    if (TSubUnit* leader = unit->GetLeader()) {
        line->LeaderModelUID = leader->ModelUID;
        line->LeaderStrategic = leader->GetStrategic();
        line->LeaderOffensive = leader->GetOffensive();
        line->LeaderDefensive = leader->GetDefensive();
    }
    Side(own).push_back(std::move(line));
    return true;
}

// Counts n from zero among the lines of the given round, in the order they were added. The round
// is tested first, so lines of other rounds do not use up n: with rounds 1, 2, 1 and n = 1, asking
// for round 1 gives the third line. An n past the end gives null; CountUnitLines tells the limit.
TBattleLogUnitInfo* TBattleLog::GetUnitLine(int32_t n, int32_t round, bool own) const {
    if (!UBattleLog::BattleLogEnabled) return nullptr;
    for (const auto& line : Side(own))
        if (line->Round == round && n-- == 0) return line.get();
    return nullptr;
}

int32_t TBattleLog::CountUnitLines(int32_t round, bool own) const {
    if (!UBattleLog::BattleLogEnabled) return 0;
    int32_t count = 0;
    for (const auto& line : Side(own))
        if (line->Round == round) ++count;
    return count;
}

// Kinds 1 to 3 replace an end value, which FinalizeRound later measures afresh; kinds 4 to 7 and 9
// add to a running total; kind 8 merges a bit mask into the flags. An unknown kind changes nothing
// but still returns the line, so null means only that no line was found.
TBattleLogUnitInfo* TBattleLog::UpdateUnitValue(const TUnit* unit, int32_t round, int32_t value, int32_t kind,
                                                bool own) {
    TBattleLogUnitInfo* line = FindUnitLine(unit, round, own);
    if (!line) return nullptr;
    switch (kind) {
    case 1: line->EndHits = value; break;
    case 2: line->EndCohesion = value; break;
    case 3: line->EndExperience = value; break;
    case 4: line->HitsInflicted += value; break;
    case 5: line->CohesionInflicted += value; break;
    case 6: line->HitsSuffered += value; break;
    case 7: line->CohesionSuffered += value; break;
    case 8: line->CbtFlags |= uint32_t(value); break;
    case 9: line->Engagements += value; break;
    default: break;
    }
    return line;
}

// Sets no flag itself: it adds the value to a counter and counts the entry, so that CalcUnitFlags
// can work on the average. The index starts at 1, and one outside 1 to CounterCount is logged and
// dropped before it can reach the arrays.
TBattleLogUnitInfo* TBattleLog::UpdateUnitCbtFlag(const TUnit* unit, int32_t round, double value, int32_t index,
                                                  bool own) {
    if (!UBattleLog::BattleLogEnabled) return nullptr;
    if (index < 1 || index > UBattleLog::CounterCount) {
        UProfiler::WriteLog({"TBattleLog.UpdateUnitCbtFlag", "Erroneous CbtFlag", index, "value", value}, 2);
        return nullptr;
    }
    TBattleLogUnitInfo* line = FindUnitLine(unit, round, own);
    if (!line) return nullptr;
    line->CbtCounters[size_t(index - 1)] += value;
    ++line->CbtCounts[size_t(index - 1)];
    return line;
}

void TBattleLog::FinalizeRound(int32_t round) {
    if (!UBattleLog::BattleLogEnabled) return;
    for (TUnitLines* lines : {&OwnUnitLines, &OppUnitLines})
        for (const auto& line : *lines) {
            if (line->Round != round) continue;
            // The stored unit pointer is only compared here, and followed only once the faction
            // confirms that it still holds this very unit under that UID. A unit that is gone, or
            // has been replaced by another object, ends the round with zeros.
            const bool held = line->Faction && line->Unit && line->Faction->GetUnitByUID(line->UnitUID, true) == line->Unit;
            if (held) UBattleLog::MeasureUnit(line->Unit, line->EndHits, line->EndCohesion, line->EndExperience);
            else line->EndHits = line->EndCohesion = line->EndExperience = 0;
            CalcUnitFlags(*line);
        }
}

// Flags are only added, never taken away, so those set through UpdateUnitValue stay. Flag n is bit
// n - 1, which lets flag 32 fit the 32-bit mask. Several rules may share a counter, and averages
// between their ranges set nothing: counter 27 gives flag 27 up to 35, flag 28 from 65, and
// neither at 50.
void TBattleLog::CalcUnitFlags(TBattleLogUnitInfo& line) {
    // Flag, counter, and the test on the counter's average.
    struct TRule {
        int32_t Flag, Counter;
        bool (*Holds)(double);
    };
    static const TRule rules[] = {
        {1, 1, [](double a) { return a > 25; }},
        {2, 1, [](double a) { return a > 10 && a <= 25; }},
        {3, 1, [](double a) { return a <= 10; }},
        {4, 4, [](double a) { return a <= 20; }},
        {5, 4, [](double a) { return a > 20 && a <= 35; }},
        {6, 6, [](double a) { return a >= 0.5; }},
        {7, 7, [](double a) { return a > 0 && a <= 2; }},
        {8, 7, [](double a) { return a > 2; }},
        {9, 9, [](double a) { return a >= 0.5; }},
        {10, 10, [](double a) { return a > 0 && a <= 3; }},
        {11, 10, [](double a) { return a > 3; }},
        {12, 12, [](double a) { return a >= 0.5; }},
        {13, 13, [](double a) { return a >= 0.5; }},
        {14, 14, [](double a) { return a >= 110 && a < 125; }},
        {15, 14, [](double a) { return a >= 125; }},
        {16, 16, [](double a) { return a >= 110 && a < 125; }},
        {17, 16, [](double a) { return a >= 125; }},
        {18, 18, [](double a) { return a >= 0.5; }},
        {19, 19, [](double a) { return a >= 0.5; }},
        {20, 20, [](double) { return true; }},
        {21, 21, [](double a) { return a >= 0.5; }},
        {22, 22, [](double) { return true; }},
        {23, 23, [](double a) { return a >= 0.33; }},
        {24, 24, [](double a) { return a >= 0.33; }},
        {25, 25, [](double a) { return a >= 0.33; }},
        {26, 26, [](double a) { return a >= 0.5; }},
        {27, 27, [](double a) { return a <= 35; }},
        {28, 27, [](double a) { return a >= 65; }},
        {29, 29, [](double a) { return a >= 0.2; }},
        {31, 31, [](double a) { return a >= 2; }},
        {32, 32, [](double a) { return a >= 1; }},
    };
    for (const TRule& rule : rules) {
        const size_t c = size_t(rule.Counter - 1);
        // A counter without entries is skipped; otherwise rules that accept any average, such as
        // 20 and 22, would hold for every unit, and the average would be zero divided by zero.
        if (line.CbtCounts[c] == 0) continue;
        // Entries of 30 and 10 on counter 1 sum to 40 over 2, an average of 20, so rule 2 holds
        // and sets bit 1 (value 2).
        if (rule.Holds(line.CbtCounters[c] / line.CbtCounts[c])) line.CbtFlags |= 1u << (rule.Flag - 1);
    }
}

std::string TBattleLog::Serialize() const {
    using UBattleLog::Delimiter;
    std::string text = Delimiter;
    for (const TElementLines* lines : {&OwnElementLines, &OppElementLines}) {
        // An empty list still takes its place between delimiters, because UnSerialize tells the
        // four lists apart by position alone. NULL holds too few fields to be read as a row.
        if (lines->empty()) text += "NULL";
        for (const auto& line : *lines) {
            text += line->ElementName + "|" + std::to_string(line->InfoValue1) + "|" + std::to_string(line->InfoValue2) +
                    "|" + std::to_string(line->InfoValue3) + "|" + std::to_string(line->InfoValue4) + "|";
            // The placeholders fill the row up to ElementFields; a new value could take the place
            // of one without changing the row length.
            for (int32_t p = 1; p <= 6; ++p) text += "PH" + std::to_string(p) + "|";
        }
        text += Delimiter;
    }
    for (const TUnitLines* lines : {&OwnUnitLines, &OppUnitLines}) {
        if (lines->empty()) text += "NULL";
        for (const auto& line : *lines) {
            text += std::to_string(line->UnitUID) + "|" + std::to_string(line->Round) + "|" + line->UnitName + "|" +
                    line->StackName + "|" + line->StackLeaderName + "|";
            for (const int32_t value :
                 {line->UnitTypeUID, line->StartHits, line->StartCohesion, line->StartExperience, line->EndHits,
                  line->EndCohesion, line->EndExperience, line->HitsInflicted, line->CohesionInflicted,
                  line->HitsSuffered, line->CohesionSuffered, line->LeaderModelUID, line->LeaderStrategic,
                  line->LeaderOffensive, line->LeaderDefensive})
                text += std::to_string(value) + "|";
            text += std::to_string(line->CbtFlags) + "|" + std::to_string(line->Engagements) + "|";
            for (int32_t p = 1; p <= 8; ++p) text += "PH" + std::to_string(p) + "|";
        }
        text += Delimiter;
    }
    return text;
}

void TBattleLog::UnSerialize(const std::string& text) {
    using namespace UBattleLog;
    Clear();
    std::vector<std::string> parts;
    const std::string delimiter = Delimiter;
    size_t at = text.find(delimiter);
    // Each delimiter closes one part and opens the next, so the five that Serialize writes give
    // four parts: own elements, opposing elements, own units, opposing units. Anything after the
    // last delimiter is ignored, and a text without delimiters leaves the log empty.
    while (at != std::string::npos) {
        const size_t next = text.find(delimiter, at + delimiter.size());
        if (next == std::string::npos) break;
        parts.push_back(text.substr(at + delimiter.size(), next - at - delimiter.size()));
        at = next;
    }
    for (size_t p = 0; p < parts.size() && p < 4; ++p) {
        const std::vector<std::string> fields = URecordFields::SplitBarFields(parts[p]);
        if (p < 2) {
            if (fields.size() <= size_t(ElementFields - 1)) continue;
            // Only whole rows are read: 25 fields give rows at 0 and 11, and the last three are
            // dropped. This also passes over an empty field left by the closing bar.
            for (size_t row = 0; row + ElementFields <= fields.size(); row += ElementFields) {
                auto line = std::make_unique<TBattleLogSUInfo>();
                line->ElementName = fields[row];
                line->InfoValue1 = Number(fields[row + 1]);
                line->InfoValue2 = Number(fields[row + 2]);
                line->InfoValue3 = Number(fields[row + 3]);
                line->InfoValue4 = Number(fields[row + 4]);
                (p == 0 ? OwnElementLines : OppElementLines).push_back(std::move(line));
            }
        } else {
            if (fields.size() < size_t(UnitFields)) continue;
            for (size_t row = 0; row + UnitFields <= fields.size(); row += UnitFields) {
                auto line = std::make_unique<TBattleLogUnitInfo>();
                const auto f = [&](size_t i) { return Number(fields[row + i]); };
                line->UnitUID = f(0);
                line->Round = f(1);
                line->UnitName = fields[row + 2];
                line->StackName = fields[row + 3];
                line->StackLeaderName = fields[row + 4];
                int32_t* values[] = {&line->UnitTypeUID,      &line->StartHits,         &line->StartCohesion,
                                     &line->StartExperience,  &line->EndHits,           &line->EndCohesion,
                                     &line->EndExperience,    &line->HitsInflicted,     &line->CohesionInflicted,
                                     &line->HitsSuffered,     &line->CohesionSuffered,  &line->LeaderModelUID,
                                     &line->LeaderStrategic,  &line->LeaderOffensive,   &line->LeaderDefensive};
                // Fills fields 5 to 19 of the row, so the array must list the members in the order
                // Serialize writes them. Flags and engagements follow at 20 and 21, and the
                // placeholders from 22 on are not read.
                for (size_t i = 0; i < std::size(values); ++i) *values[i] = f(5 + i);
                line->CbtFlags = uint32_t(f(20));
                line->Engagements = f(21);
                (p == 2 ? OwnUnitLines : OppUnitLines).push_back(std::move(line));
            }
        }
    }
}
