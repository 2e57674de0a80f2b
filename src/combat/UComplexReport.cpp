/*
 * Turns a battle report into one delimited text and back. Elements are written to text the moment
 * they are added, so the sections hold snapshots and later losses do not alter them. ToText joins
 * numbers, sections and extra texts; FromText cuts them apart in the same order and then parses
 * the sections into the lists of leaders, planes and combat lines. Only reading fills those lists.
 * Writer and reader share delimiters and field positions, so a change to one needs the same change
 * in the other.
 */
#include "combat/UComplexReport.h"

#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"

namespace {

const std::string LineDelimiter = "#CoRe#", PlaneDelimiter = "#SU#", LeaderDelimiter = "#LDR#",
                  CombatDelimiter = "#CBT#", EmptyText = "NULL";
constexpr int MergingMode = 1;

// Fields count from 1, in step with the order in which the writers put them.
int32_t ReportField(const std::string& text, int32_t n) {
    return ZUProcUtils::GetIntField(text, n, '|', 0, MergingMode);
}

// A name cannot hold the delimiters of the line: they would split its
// record or block when read back.
std::string CleanReportName(const std::string& name) {
    std::string clean = name;
    // Repeats until nothing changes, because a removal can join the pieces of a new delimiter:
    // "#S|U#" holds none at first, but becomes "#SU#" once the bar is gone. Each change shortens
    // the name, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::string* delimiter : {&LineDelimiter, &PlaneDelimiter, &LeaderDelimiter, &CombatDelimiter}) {
            const std::string next = ZUProcUtils::ReplaceAll(clean, *delimiter, "");
            if (next != clean) clean = next, changed = true;
        }
        const std::string next = ZUProcUtils::RemoveChar(clean, '|');
        if (next != clean) clean = next, changed = true;
    }
    return clean;
}

// Every block the delimiter closes in a copy of the section, in order; a
// cut that removes nothing (an unclosed last record) ends the reading.
template <typename Visit>
void ForEachRecord(const std::string& section, const std::string& delimiter, Visit visit) {
    std::string rest = section;
    while (rest.find(delimiter) != std::string::npos) {
        const size_t before = rest.size();
        std::string block;
        ZUProcUtils::CutTextBetween(rest, delimiter, 1, false, block);
        if (rest.size() == before) break;
        visit(block);
    }
}

template <typename TRecord>
void ReadRecords(const std::string& section, const std::string& delimiter,
                 std::vector<std::unique_ptr<TRecord>>& list) {
    ForEachRecord(section, delimiter, [&](const std::string& block) {
        auto record = std::make_unique<TRecord>();
        record->FromText(block);
        list.push_back(std::move(record));
    });
}

} // namespace

// ---- Records ----------------------------------------------------------------------------------------

void TCRSUInfo::SubUnitToText(TSubUnit& plane, std::string& text) {
    // A missing model or faction definition is written as 0 so that the later fields keep their
    // places. FromText reads the first seven fields and ignores the two at the end.
    const TModel* model = plane.GetModel();
    const TFaction* faction = plane.GetFaction();
    const TFactionDef* def = faction ? faction->GetFactionDef() : nullptr;
    text = std::to_string(model ? model->UID : 0) + "|" + CleanReportName(plane.GetName()) + "|" +
           std::to_string(plane.GetExperienceLevel()) + "|" + std::to_string(plane.Hits) + "|" +
           std::to_string(plane.GetCohesion()) + "|" + std::to_string(plane.GetLeaderRank()) + "|" +
           std::to_string(def ? def->UID : 0) + "|PH1|PH2";
}

void TCRSUInfo::FromText(const std::string& text) {
    ModelUID = ReportField(text, 1);
    Name = ZUProcUtils::GetField(text, 2, '|', MergingMode);
    ExperienceLevel = ReportField(text, 3);
    Hits = ReportField(text, 4);
    Cohesion = ReportField(text, 5);
    LeaderRank = ReportField(text, 6);
    FactionDefUID = ReportField(text, 7);
}

void TCRLdrInfo::FromText(const std::string& text) {
    Value = ReportField(text, 1);
    Text1 = ZUProcUtils::GetField(text, 2, '|', MergingMode);
    Text2 = ZUProcUtils::GetField(text, 3, '|', MergingMode);
    // The list follows the value and the two texts, so Values[0] comes from field 4 and Values[1]
    // from field 5.
    for (int32_t i = 0; i < int32_t(Values.size()); ++i) Values[size_t(i)] = ReportField(text, 4 + i);
}

// ---- The report -------------------------------------------------------------------------------------

void TComplexReport::AddPlaneRecord(int32_t section, const std::string& record) {
    // Sections are numbered from 1, the array from 0. The first record also writes the opening
    // delimiter, after which each record only closes itself: two records give "#SU#a#SU#b#SU#",
    // where the middle delimiter serves both.
    std::string& text = SectionTexts[size_t(section - 1)];
    if (text.empty()) text = PlaneDelimiter;
    text.append(record).append(PlaneDelimiter);
}

void TComplexReport::AddPlane(int32_t section, TSubUnit& plane) {
    std::string record;
    TCRSUInfo::SubUnitToText(plane, record);
    AddPlaneRecord(section, record);
}

void TComplexReport::AddInitialPlane(TSubUnit& plane, bool own) {
    AddPlane(own ? InitialOwnSection : InitialOppSection, plane);
}

void TComplexReport::AddFinalPlane(TSubUnit& plane, bool own) {
    AddPlane(own ? FinalOwnSection : FinalOppSection, plane);
}

void TComplexReport::AddNonAbortedPlane(TSubUnit& plane, bool own) {
    AddPlane(own ? NonAbortOwnSection : NonAbortOppSection, plane);
}

void TComplexReport::AddCombatLine(const std::string& text) {
    if (text.find(EmptyText) != std::string::npos) return;
    const size_t bar = text.find('|');
    // The number before the first bar is the key, and everything after it, further bars included,
    // is the text: "3|a|b" is stored as "a|b" under 3. Without a bar the text is empty.
    CombatLines.Add(ReportField(text, 1), bar == std::string::npos ? std::string() : text.substr(bar + 1));
}

// Empty parts are replaced by the placeholder in the members themselves, not in a copy. All planes
// must therefore be added before this call, since a section that is no longer empty gets no
// opening delimiter.
void TComplexReport::ToText(std::string& text) {
    for (std::string& section : SectionTexts)
        if (section.empty()) section = EmptyText;
    for (std::string& extra : ExtraTexts)
        if (extra.empty()) extra = EmptyText;
    text = LineDelimiter;
    for (int32_t value : HeaderValues) text += std::to_string(value) + "|";
    text += LineDelimiter;
    for (int32_t value : ExtraValues) text += std::to_string(value) + "|";
    text += LineDelimiter;
    for (const std::string& section : SectionTexts) text += section + LineDelimiter;
    for (const std::string& extra : ExtraTexts) text += extra + LineDelimiter;
}

void TComplexReport::FromText(const std::string& text) {
    // ReadRecords appends, so a report that is read twice would hold its records double without
    // this clearing.
    for (TLeaders* list : {&OwnLeaders, &OppLeaders}) list->clear();
    for (TPlanes* list : {&InitialOwn, &InitialOpp, &FinalOwn, &FinalOpp, &NonAbortOwn, &NonAbortOpp})
        list->clear();
    CombatLines.Clear();
    std::string rest = text, block;
    // Takes the next block off the front of the rest and turns the placeholder back into an empty
    // text. Each call depends on the ones before it, so the cuts must follow the order of ToText.
    const auto cut = [&] {
        ZUProcUtils::CutTextBetween(rest, LineDelimiter, 1, false, block);
        return block == EmptyText ? std::string() : block;
    };
    const std::string header = cut();
    for (int32_t i = 0; i < HeaderCount; ++i) HeaderValues[size_t(i)] = ReportField(header, i + 1);
    const std::string extra = cut();
    for (int32_t i = 0; i < ExtraCount; ++i) ExtraValues[size_t(i)] = ReportField(extra, i + 1);
    for (std::string& section : SectionTexts) section = cut();
    for (std::string& extraText : ExtraTexts) extraText = cut();

    ReadRecords(SectionTexts[OwnLeaderSection - 1], LeaderDelimiter, OwnLeaders);
    ReadRecords(SectionTexts[OppLeaderSection - 1], LeaderDelimiter, OppLeaders);
    // The order of this array must match the numbering of the sections from InitialOwnSection to
    // NonAbortOppSection, as the loop pairs them by their distance from the first.
    TPlanes* planes[] = {&InitialOwn, &InitialOpp, &FinalOwn, &FinalOpp, &NonAbortOwn, &NonAbortOpp};
    for (int32_t s = InitialOwnSection; s <= NonAbortOppSection; ++s)
        ReadRecords(SectionTexts[size_t(s - 1)], PlaneDelimiter, *planes[s - InitialOwnSection]);
    ForEachRecord(SectionTexts[CombatSection - 1], CombatDelimiter,
                  [&](const std::string& record) { AddCombatLine(record); });
}
