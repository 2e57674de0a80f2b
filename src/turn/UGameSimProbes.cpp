// Answers about game files from their header lines, without loading them.
#include "turn/UGameSim.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Header lines read by the probes.
enum : size_t {
    LineFactionUID = 1,
    LineCurrentTurn = 2,
    LineLastTurn = 3,
    LineDisplayName = 5,
    LineDescription = 6,
    LineSide1Tags = 7,
    LineSide2Tags = 8,
    LineTutorial = 9,
    LineFavored = 10,
    LineSide1Name = 13,
    LineSide2Name = 14,
    LineTurnsPerYear = 17,
    LineFirstTurn = 18,
    LineLoadingPicture = 21,
};

// A faction block's lines after its tag: its UID and its AI level.
constexpr size_t BlockLineUID = 1;
constexpr size_t BlockLineAILevel = 6;

// A list shorter than this holds no turn numbers to probe.
constexpr size_t HeaderProbeLines = 10;
// A scenario of more remaining turns than this is long.
constexpr int32_t ShortTurnsMax = 11;

const std::string& Line(const std::vector<std::string>& lines, size_t index) {
    if (index >= lines.size()) throw EListError(int32_t(index));
    return lines[index];
}

int32_t IntLine(const std::vector<std::string>& lines, size_t index) {
    return ZUProcUtils::SafeStrToInt(Line(lines, index), true, 0);
}

int32_t TurnsLeft(const std::vector<std::string>& lines) {
    return int32_t(int64_t(IntLine(lines, LineLastTurn)) - IntLine(lines, LineCurrentTurn));
}

std::string Resolved(const std::vector<std::string>& lines, size_t index) {
    std::string value;
    TFileParser::ResolveParseVar(Line(lines, index), false, value);
    return value;
}

// An integer that is not one gives NoValue, which no faction carries.
int32_t IntOrNoValue(const std::string& text) {
    int32_t value = ZUProcUtils::NoValue;
    ZUProcUtils::TryStrToIntDef(text, value, ZUProcUtils::NoValue);
    return value;
}

// Runs a file probe: the answer starts at `initial`; a failure is logged as
// critical under the label and leaves the answer as it was.
bool FileProbe(const char* label, bool initial, const std::function<void(bool&)>& body) {
    bool result = initial;
    UProfiler::GuardedCall(label, [&] { body(result); });
    return result;
}

// The calendar of the game in progress, put back when the keeper goes: a
// probe reads the dates of a file by that file's calendar.
class TCalendarKeeper {
public:
    TCalendarKeeper()
        : FTurnsPerYear(ULocalize::TurnsPerYear), FDaysPerTurn(UGlobProc::DaysPerTurn) {
        std::copy(std::begin(ULocalize::TurnNames), std::end(ULocalize::TurnNames), FTurnNames.begin());
    }
    ~TCalendarKeeper() {
        ULocalize::TurnsPerYear = FTurnsPerYear;
        UGlobProc::DaysPerTurn = FDaysPerTurn;
        std::copy(FTurnNames.begin(), FTurnNames.end(), std::begin(ULocalize::TurnNames));
    }
    TCalendarKeeper(const TCalendarKeeper&) = delete;
    TCalendarKeeper& operator=(const TCalendarKeeper&) = delete;

private:
    int32_t FTurnsPerYear;
    int32_t FDaysPerTurn;
    std::array<std::string, ULocalize::MaxTurnNames> FTurnNames;
};

} // namespace

void TGameSim::SetCalendar(int32_t turnsPerYear) {
    const int32_t turns = turnsPerYear == 0 ? 12 : turnsPerYear;
    ULocalize::TurnsPerYear = turns;
    const int32_t days = 360 / std::max(4, turns);
    if (days == UGlobProc::DaysPerTurn) return;
    UGlobProc::DaysPerTurn = days;
    ULocalize::LoadTurnNames();
    // The names are read for the header's own count of turns, which the name
    // loader would otherwise round to a calendar it knows.
    ULocalize::TurnsPerYear = turns;
}

// ---- Forms that take lines ----------------------------------------------------------------

bool TGameSim::HasEnoughLines(const std::vector<std::string>& lines) { return lines.size() > 100; }

bool TGameSim::IsTutorialHeader(const std::vector<std::string>& lines) { return Line(lines, LineTutorial) == "1"; }

bool TGameSim::IsLongHeader(const std::vector<std::string>& lines) {
    return lines.size() >= HeaderProbeLines && TurnsLeft(lines) > ShortTurnsMax;
}

bool TGameSim::IsShortHeader(const std::vector<std::string>& lines) {
    return lines.size() >= HeaderProbeLines && TurnsLeft(lines) <= ShortTurnsMax;
}

int32_t TGameSim::GetFileFactionUID(const std::vector<std::string>& lines) {
    return IntOrNoValue(Line(lines, LineFactionUID));
}

void TGameSim::ParseScenInfos(const std::vector<std::string>& lines, TScenInfos& infos) {
    infos.DisplayName = Resolved(lines, LineDisplayName);
    infos.Description = Resolved(lines, LineDescription);
    infos.Side1Tags = Line(lines, LineSide1Tags);
    infos.Side2Tags = Line(lines, LineSide2Tags);
    infos.TurnsLeft = TurnsLeft(lines);
    infos.CurrentTurn = IntLine(lines, LineCurrentTurn);
    infos.FirstTurn = IntLine(lines, LineFirstTurn);
    {
        TCalendarKeeper keeper;
        SetCalendar(IntLine(lines, LineTurnsPerYear));
        infos.CurrentDate = ULocalize::TurnToDateText(infos.CurrentTurn, false);
        infos.LastDate = ULocalize::TurnToDateText(IntLine(lines, LineLastTurn), false);
    }
    infos.Favored = Resolved(lines, LineFavored);
    infos.Side1Name = Resolved(lines, LineSide1Name);
    infos.Side2Name = Resolved(lines, LineSide2Name);
    const std::string& pictures = Line(lines, LineLoadingPicture);
    for (int32_t i = 0; i < 4; ++i)
        infos.LoadingPictures[size_t(i)] = ZUProcUtils::GetField(pictures, i + 1, '|', 0);
}

void TGameSim::CopyScenInfos(const TScenInfos& infos, TScenInfosObj& object) {
    static_cast<TScenInfos&>(object) = infos;
}

// ---- Forms that take a file -----------------------------------------------------------------

bool TGameSim::IsValidGameFile(const std::string& file) {
    return FileProbe("TGameSim.IsValidGameFile", false, [&](bool& result) {
        if (!UPlatFiles::FileExists(file) || UPlatFiles::FileSize(file) <= 99) return;
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(file, lines);
        result = HasEnoughLines(lines);
    });
}

namespace {

// The header probes of plain scenario files: the answer stays true for a
// missing file and for one of 9 lines or fewer.
bool HeaderProbe(const char* label, const std::string& file,
                 bool (*probe)(const std::vector<std::string>&)) {
    return FileProbe(label, true, [&](bool& result) {
        if (!UPlatFiles::FileExists(file)) return;
        std::string text;
        if (UPlatFiles::ReadWhole(file, text) != UPlatFiles::TReadResult::Read)
            throw UGlobProc::ETextFileError("Unable to read file: " + file);
        const std::vector<std::string> lines = UPlatFiles::SplitLines(text);
        if (lines.size() >= HeaderProbeLines) result = probe(lines);
    });
}

} // namespace

bool TGameSim::IsTutorialScenario(const std::string& file) {
    return HeaderProbe("TGameSim.IsTutorialScenario", file, &IsTutorialHeader);
}

bool TGameSim::IsLongScenario(const std::string& file) {
    return HeaderProbe("TGameSim.IsLongScenario", file, &IsLongHeader);
}

bool TGameSim::IsShortScenario(const std::string& file) {
    return HeaderProbe("TGameSim.IsShortScenario", file, &IsShortHeader);
}

bool TGameSim::IsAiFile(const std::string& file) {
    return FileProbe("TGameSim.IsAiFile", true, [&](bool& result) {
        std::vector<std::string> lines;
        if (!UPlatFiles::FileExists(file)) return;
        UGlobProc::LoadTextFile(file, lines);
        const int32_t factionUID = GetFileFactionUID(lines);
        // A file that names no faction has no block of its own.
        if (factionUID == ZUProcUtils::NoValue) return;
        std::vector<std::string> block;
        for (int32_t index = 0; index < int32_t(lines.size()); ++index) {
            if (!TFileParser::ReadNextRecord(lines, "{Faction}", "{/Faction}", index, block, false)) return;
            if (block.size() <= BlockLineUID || IntOrNoValue(block[BlockLineUID]) != factionUID) continue;
            result = block.size() <= BlockLineAILevel || IntOrNoValue(block[BlockLineAILevel]) != 0;
            return;
        }
    });
}

void TGameSim::ReadScenInfos(const std::string& file, TScenInfos& infos) {
    infos.DisplayName.clear();
    // A damaged or short file is reported like the other probes' failures,
    // never passed on to the list that asked.
    FileProbe("TGameSim.ReadScenInfos", true, [&](bool&) {
        if (!UPlatFiles::FileExists(file)) return;
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(file, lines);
        ParseScenInfos(lines, infos);
    });
}
