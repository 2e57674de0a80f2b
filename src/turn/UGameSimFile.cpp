// The game text file: the whole world as one "{Gamesim}" block of lines
// (scenario, host file, a faction's turn file), its header and rules line,
// emptying the world before a load and rebuilding what a load leaves to
// derive.
#include "turn/UGameSim.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UTreatyMatrix.h"
#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULineWriter.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/UTagMarks.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "script/UEventStates.h"
#include "settings/USettings.h"
#include "world/UMapAleas.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using namespace USettings;

namespace {

// The writer puts these tags on lines of their own, and the reader compares them with the first
// and last non-blank lines after trimming, so both directions must share the same text.
const char* const StartTag = "{Gamesim}";
const char* const EndTag = "{/Gamesim}";
// Header lines before the first nested block; lines 30 to 50 are fillers.
constexpr int32_t HeaderLines = 51;
// The header lines the reader needs (0 to 29).
constexpr int32_t ReadHeaderLines = 30;
const char* const NoDiplomacy = "RSV-DIPLO";
const char* const NoDiploObjects = "You don't really want to know what should be there...";
const char* const SupplyModTag = "GlobSupplyMod";
// The stopwatch slot of a load.
constexpr int32_t LoadStopwatch = 10;
constexpr int32_t SeverityReport = 0, SeverityWarning = 1, SeverityError = 2, SeverityCritical = 3;

// The rules line: the rule settings in their saved order. Fields 36 to 38
// have readers of their own; 43 to 49 are fillers.
struct TRuleField {
    // At most one of the two pointers is set. Entry 38 has neither, because its setting is a text
    // that both directions handle before they look at the pointers.
    bool* Flag = nullptr;
    int32_t* Value = nullptr;
};

// Field n of the rules line is entry n - 1 here. The entries point at the settings themselves, so
// the reader changes the rules in force by writing through them. An entry inserted or moved shifts
// the meaning of the later fields in files already saved.
const TRuleField* RuleFields() {
    static const TRuleField fields[] = {
        {&rulNewTrench},         {&rulCohesion},          {nullptr, &rulSupply},
        {&rulBlockade},          {nullptr, &rulNationalMorale}, {&rulCaptureWSU},
        {&rulPrisoners},         {nullptr, &rulOpReserve}, {&rulStraitBlockOn},
        {&rulExtFortFiring},     {nullptr, &rulBreachForAssault}, {&rulRiverMove},
        {&rulRailMove},          {&rulWindGauge},         {&rulROE},
        {&rulRiverFreeTrpstSup}, {nullptr, &rulAutoGarrison}, {&rulCombi},
        {&rulAutoInterceptLand}, {&rulAutoInterceptNav},  {&rulAutoInterceptAir},
        {&rulHasSteamShips},     {&rulSimpleLoyalty},     {&rulShipsUseRepl},
        {nullptr, &rulEngagementPts}, {nullptr, &rulEconomyMode}, {nullptr, &rulCommerceMode},
        {nullptr, &rulColonialMode}, {nullptr, &rulDiplomacyMode}, {nullptr, &rulSocialMode},
        {nullptr, &rulExploration}, {&rulResearches},     {&rulPrestige},
        {&rulCrossNationGHQ},    {&rulGenericPromotions}, {nullptr, &rulSupplyFrequency},
        {nullptr, &rulUnitMaintainance}, {},              {nullptr, &rulCommandChain},
        {nullptr, &rulAirRules}, {&rulSupplyDecay},       {nullptr, &rulPoliticalMode},
    };
    // Ties the table to RuleSettings, the bound of the loops that index it. A setting added at the
    // end needs both numbers changed and takes the place of a filler.
    static_assert(sizeof fields / sizeof fields[0] == 42);
    return fields;
}
constexpr int32_t RuleSettings = 42;
constexpr int32_t RuleFieldsTotal = 49;
// The fewest fields a rules line may have. Lines of 40 or 41 fields are still accepted although 42
// settings are read; the last settings then get what GetIntField gives for a missing field.
constexpr int32_t RuleFieldsRead = 40;
constexpr int32_t FieldSupplyFrequency = 36, FieldUnitMaintainance = 37, FieldProductionIndexes = 38;

} // namespace


// The playing area widened by the border on each side: a width of 1000 with a border of 50 runs
// from -50 to 1050. Used for a load that does not take its bounds from the file.
TGameSim::TMapBounds TGameSim::DefaultMapBounds() {
    return {-sysGameSimBorder, -sysGameSimBorder, sysGameSimWidth + sysGameSimBorder,
            sysGameSimHeight + sysGameSimBorder};
}

// ---- Rules line --------------------------------------------------------------------------------

std::string TGameSim::SerializeRules() const {
    // An empty field would merge with its neighbours on reading.
    if (rulProductionIndexes.empty()) rulProductionIndexes.assign(1, 'A');
    std::string text;
    const TRuleField* fields = RuleFields();
    // Writes 49 fields with 48 separators: flags as 1 or 0, numbers in decimal, the production
    // indexes as text, and 999 for each of fields 43 to 49.
    for (int32_t n = 1; n <= RuleFieldsTotal; ++n) {
        if (n > 1) text += '|';
        if (n == FieldProductionIndexes)
            text += rulProductionIndexes;
        else if (n > RuleSettings)
            text += "999";
        else if (fields[n - 1].Flag)
            text += *fields[n - 1].Flag ? "1" : "0";
        else
            text += std::to_string(*fields[n - 1].Value);
    }
    return text;
}

// Counterpart of SerializeRules. A line with too few fields, or rulReadFromScen being off, leaves
// the rules in force untouched. Otherwise all 42 settings are overwritten.
void TGameSim::UnSerializeRules(const std::string& text) {
    if (ZUProcUtils::CountFields(text, '|') < RuleFieldsRead || !rulReadFromScen) return;
    const TRuleField* fields = RuleFields();
    for (int32_t n = 1; n <= RuleSettings; ++n) {
        const std::string field = ZUProcUtils::GetField(text, n, '|', 1);
        const int32_t value = ZUProcUtils::GetIntField(text, n, '|', 0, 1);
        // A lone "A" is what the writer puts for an empty list, so it reads back as empty.
        // Maintenance accepts the word PH2 as mode 2 besides plain numbers, a supply frequency of
        // 0 or less becomes 1, and a flag is on for exactly 1: a 2 turns it off.
        if (n == FieldProductionIndexes)
            rulProductionIndexes = field == "A" ? std::string() : field;
        else if (n == FieldUnitMaintainance)
            rulUnitMaintainance = ZUProcUtils::Trim(field) == "PH2" ? 2 : value;
        else if (n == FieldSupplyFrequency)
            rulSupplyFrequency = std::max(1, value);
        else if (fields[n - 1].Flag)
            *fields[n - 1].Flag = value == 1;
        else
            *fields[n - 1].Value = value;
    }
}

// ---- Writer ------------------------------------------------------------------------------------

bool TGameSim::Serialize(std::vector<std::string>* lines, TFaction* viewer) {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TGameSim.Serialize", "Uninialized container data"}, SeverityCritical);
        return false;
    }
    // The list is replaced, not extended, so lines the caller already held are lost. A list
    // refused above is left as it was.
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer, viewer); });
    return true;
}

void TGameSim::Serialize(TLineWriter& out, TFaction* viewer) {
    const TFaction* named = viewer ? viewer : CurrentFaction;
    // The name key of a side: the description slot of the faction of the
    // side's first tag.
    const auto sideName = [this](const std::string& tags) {
        // Tags of "ABCDEF" look up "ABC". A shorter or empty text is looked up as it is, since
        // substr from 0 cannot throw, and a tag without a faction gives "--".
        const TFaction* faction = GetFactionByTag(tags.substr(0, 3));
        return faction ? faction->Description : std::string("--");
    };
    const bool diplomacy = rulDiplomacyMode > 0;
    // Room for a text as large as the last one of its kind, with a margin:
    // the text is never copied as it grows.
    TSavedSize& saved = FSavedSizes[viewer ? 1 : 0];
    // Full files and viewer files keep separate sizes. Until one kind has been written, the other
    // kind's size serves as the estimate.
    const TSavedSize& hint = saved.Lines > 0 ? saved : FSavedSizes[viewer ? 0 : 1];
    // The margin is one sixteenth: a last text of 1600 bytes reserves 1700.
    out.Reserve(hint.Bytes + hint.Bytes / 16, hint.Lines + hint.Lines / 16);
    // The writer may already hold text, so the sizes saved at the end are differences from here
    // and count this world only.
    const size_t startBytes = out.Text().size(), startLines = out.LineCount();

    out.Line(StartTag);
    out.Line(std::to_string(named ? named->UID : -1));
    out.Line(std::to_string(CurrentTurn));
    out.Line(std::to_string(LastTurn));
    // GameFileMode 0 names the scenario after the game file's title; other modes keep the
    // scenario's own name. The reader puts either into ScenarioName.
    out.Line(GameFileMode != 0 ? ScenarioName : ZUProcUtils::ExtractFileTitle(GameFileName));
    out.Line(ScenarioDisplayName);
    out.Line(ScenarioText);
    out.Line(Side1Tags);
    out.Line(Side2Tags);
    out.Line(TutorialScenario ? "1" : "0");
    out.Line(ScenarioFavored);
    out.Line(ScenarioBackground1);
    out.Line(ScenarioBackground2);
    out.Line(sideName(Side1Tags));
    out.Line(sideName(Side2Tags));
    out.Line(LoyaltyRule ? "1" : "0");
    out.Line(ULocalize::VersionCaption);
    out.Line(std::to_string(ULocalize::TurnsPerYear));
    // The reader takes this line as FirstTurn. In mode 0 the current turn is written, so a world
    // loaded from such a file has its first turn equal to its current one.
    out.Line(std::to_string(GameFileMode != 0 ? FirstTurn : CurrentTurn));
    out.Line(std::to_string(RandomSeed));
    out.Line(std::to_string(MapBounds.X1) + "|" + std::to_string(MapBounds.Y1) + "|" + std::to_string(MapBounds.X2) +
             "|" + std::to_string(MapBounds.Y2));
    out.Line(LoadingPicture);
    out.Line(std::string(SupplyModTag) + "|" + std::to_string(GlobSupplyProdMod) + "|" +
             std::to_string(GlobSupplyConsMod));
    out.Line(EcoModule() ? EcoModule()->SerializePrices() : std::string("NULL"));
    if (diplomacy) {
        out.Line(RelationMatrix.Serialize());
        // Stays empty without a treaty matrix, and the empty line is still written to hold place
        // 25.
        std::string treaties;
        if (TreatyMatrix()) TreatyMatrix()->Serialize(treaties);
        out.Line(treaties);
        out.Line(std::to_string(ReservedDiploValue));
    } else {
        for (int32_t n = 0; n < 3; ++n) out.Line(NoDiplomacy);
    }
    out.Line(SerializeRules());
    out.Line(diplomacy && DiploObjects() ? DiploObjects()->Serialize() : std::string(NoDiploObjects));
    std::string hazards;
    if (MapAleas()) MapAleas()->Serialize(hazards);
    out.Line(hazards);
    for (int32_t n = ReadHeaderLines; n < HeaderLines; ++n) out.Line("Placeholder" + std::to_string(n - 27));

    // The blocks after the factions' (none of which reads a faction).
    const auto writeRest = [&](TLineWriter& to) {
        // The smaller blocks are written as lists, each kept only when it was
        // written whole.
        std::vector<std::string> block;
        // The block is shared by the weather and the event states, so it is cleared even when
        // nothing was kept; otherwise a failed part could end up in the next block.
        const auto keep = [&to, &block](bool written) {
            if (written) to.Lines(block);
            block.clear();
        };
        // The region commons read the same in every file: their run is one
        // block, which a copying writer takes whole.
        if (const TRegionCmns* commons = FRegionCmns.get())
            to.Block(commons, [&] {
                // Each region's population follows its own data here. The reader collects the two
                // kinds in separate passes and matches them by UID, so it does not depend on this
                // alternation.
                for (int32_t i = 0; i < commons->Count(); ++i) {
                    const TRegionCmn* common = commons->Get(i);
                    common->Serialize(to);
                    common->SerializePopulation(to);
                }
            });
        // The weather reads the same in every file.
        if (const TWeather* weather = FWeather.get())
            to.Block(weather, [&] { keep(weather->Serialize(&block)); });
        // Event states go only into a text written without a viewer. Loading a viewer's file
        // therefore leaves the event state list empty.
        if (!viewer && EventStates())
            for (int32_t i = 0; i < EventStates()->Count(); ++i) keep(EventStates()->Get(i)->Serialize(&block));
    };
    {
        // The braces end this object's life before the end tag is written, so the start and end
        // tags both stand outside the nesting.
        const TLineWriter::TNested nested(out);
        for (int32_t i = 0; i < FFactions->Count(); ++i) FFactions->Get(i)->Serialize(out);
        writeRest(out);
    }
    out.Line(EndTag);
    // Remembered for the next text of the same kind, which reserves its room from it.
    saved = {out.Text().size() - startBytes, out.LineCount() - startLines};
}

// ---- Reader ------------------------------------------------------------------------------------

bool TGameSim::UnSerialize(std::vector<std::string>* lines) {
    return UnSerialize(lines, nullptr);
}

bool TGameSim::UnSerialize(std::vector<std::string>* lines, TTagLines* tags) {
    return UnSerializeList(lines, tags);
}

// A null container is passed on as a null list, so that the common reader logs and refuses it like
// any other.
bool TGameSim::UnSerialize(TTextLines* lines, TTagLines* tags) {
    return UnSerializeList(lines ? &lines->Lines() : nullptr, tags);
}

void TGameSim::LogLoaded() const {
    UProfiler::WriteLog(
        {"All gamesim data loaded in:", UProfiler::ProfilerElapsed(LoadStopwatch, "", false) / 1000, "ms"},
        SeverityReport);
}

// Checks the list, empties the world, then reads header, regions, weather, factions and event
// states in that order before deriving the rest. A list refused by the checks leaves the current
// world alone; a failure after Flush does not bring the old one back. Blank lines are removed from
// the caller's list itself, even if it is then refused.
template <class TList> bool TGameSim::UnSerializeList(TList* lines, TTagLines* tags) {
    const char* const label = "TGameSim.UnSerialize";
    Loading = true;
    PushCursor(crHourGlass);
    UProfiler::ProfilerStart(LoadStopwatch);
    bool result = false;
    // Each return below goes through this, because the loading flag, the cursor and the stopwatch
    // were all started above. It captures the result by reference and so returns the value set by
    // then.
    const auto finish = [&] {
        Loading = false;
        PopCursor(false);
        LogLoaded();
        return result;
    };

    if (lines == nullptr) {
        UProfiler::WriteLog({label, "Uninialized container data"}, SeverityCritical);
        return finish();
    }
    TList& in = *lines;
    // An index made with the lines holds no blank line, so the blank lines
    // dropped from the end leave it as it is; those dropped from the start
    // move every line, and the index is made again.
    if (tags && (in.empty() || tags->Base() != in.data())) tags = nullptr;
    bool frontDropped = false;
    while (!in.empty() && ZUProcUtils::TrimView(in.front()).empty()) {
        in.erase(in.begin());
        frontDropped = true;
    }
    if (tags && frontDropped) tags->Build(TLineView(in));
    while (!in.empty() && ZUProcUtils::TrimView(in.back()).empty()) in.pop_back();
    // Two lines are the least that can hold both tags; with fewer, the first and last line would
    // be the same or not exist.
    if (in.size() < 2) {
        UProfiler::WriteLog({label, "Too few entries", int32_t(in.size())}, SeverityError);
        return finish();
    }
    if (ZUProcUtils::Trim(in.front()) != StartTag) {
        UProfiler::WriteLog({label, "Wrong start tag, found:", std::string(in.front()), "expected:", StartTag}, SeverityWarning);
        return finish();
    }
    if (ZUProcUtils::Trim(in.back()) != EndTag) {
        UProfiler::WriteLog({label, "Wrong end tag, found:", std::string(in.back()), "expected:", EndTag}, SeverityWarning);
        return finish();
    }

    // Raised before each phase and added to the log of a failure: a DebugStep of 50 means the
    // fault came while factions were being read.
    int32_t step = 10;
    const auto line = [&in](int32_t n) -> std::string_view {
        if (n >= int32_t(in.size()))
            throw std::out_of_range("The header ends at line " + std::to_string(in.size() - 1) +
                                    ", line " + std::to_string(n) + " is missing");
        return in[size_t(n)];
    };
    const auto text = [&line](int32_t n) { return std::string(line(n)); };
    const auto integer = [&line](int32_t n) { return ZUProcUtils::SafeStrToInt(line(n), true, 0); };
    result = UProfiler::GuardedCall(
        label,
        [&] {
            // Must come before the first assignment, as Flush resets the world's variables and
            // would otherwise undo values just read.
            Flush();
            step = 20;
            // Every header line the reader needs is there before any is taken.
            line(ReadHeaderLines - 1);
            CurrentTurn = integer(2);
            LastTurn = integer(3);
            ScenarioName = line(4);
            ScenarioDisplayName = line(5);
            ScenarioText = line(6);
            Side1Tags = line(7);
            Side2Tags = line(8);
            TutorialScenario = line(9) == "1";
            ScenarioFavored = line(10);
            ScenarioBackground1 = line(11);
            ScenarioBackground2 = line(12);
            LoyaltyRule = line(15) == "1";
            SetCalendar(integer(17));
            FirstTurn = integer(18);
            // A draw of 0 gives 7953 and one of 2047 gives 10000. The result is positive for any
            // draw from 0 up, so FinalizeLoading seeds the generator with it and not with the turn
            // number.
            if (RenewSeed)
                RandomSeed = UGlobProc::Random(4095) - 2047 + 10000;
            else
                RandomSeed = integer(19);

            if (LimitMapScn) {
                const std::string bounds = text(20);
                MapBounds = {ZUProcUtils::GetIntField(bounds, 1, '|', 0, 1), ZUProcUtils::GetIntField(bounds, 2, '|', 0, 1),
                             ZUProcUtils::GetIntField(bounds, 3, '|', 0, 1), ZUProcUtils::GetIntField(bounds, 4, '|', 0, 1)};
                // Records which of the two sources the bounds came from, so it must change
                // together with MapBounds.
                UGlobVar::MapBoundsDefault = false;
            } else {
                MapBounds = DefaultMapBounds();
                UGlobVar::MapBoundsDefault = true;
            }
            LoadingPicture = line(21);

            const std::string supply = text(22);
            // Both the tag and the count of three must match: "GlobSupplyMod|110|90" gives 110 for
            // production and 90 for consumption, while any other line sets both to the neutral
            // 100.
            if (ZUProcUtils::CountFields(supply, '|') == 3 && ZUProcUtils::GetField(supply, 1, '|', 0) == SupplyModTag) {
                GlobSupplyProdMod = ZUProcUtils::GetIntField(supply, 2, '|', 100, 0);
                GlobSupplyConsMod = ZUProcUtils::GetIntField(supply, 3, '|', 100, 0);
            } else {
                GlobSupplyProdMod = GlobSupplyConsMod = 100;
            }
            // Lines 23 to 26 follow the rules in force before the file's own.
            if (rulCommerceMode == 2 && EcoModule()) EcoModule()->UnSerializePrices(text(23));
            if (rulDiplomacyMode > 0) {
                RelationMatrix.Unserialize(text(24));
                if (TreatyMatrix()) TreatyMatrix()->UnSerialize(text(25));
                ReservedDiploValue = integer(26);
            }
            // From here on the diplomacy mode may be the file's own. The test on the next line
            // relies on that, unlike the diplomacy lines read just before.
            UnSerializeRules(text(27));
            const bool diploObjects = rulDiplomacyMode > 1 && DiploObjects();
            if (diploObjects) {
                // Lookup stays off until the factions have been read and is switched back on after
                // their loop. The condition is kept in a constant so that both switches agree.
                DiploObjects()->SetLookup(false);
                DiploObjects()->UnSerialize(text(28));
            }
            if (MapAleas()) MapAleas()->UnSerialize(text(29));

            step = 30;
            // Every record is read in place, as a view into the file's lines;
            // the lines that may hold a record tag are indexed once for all
            // the record searches of the load.
            TTagLines tagLines;
            // Takes the caller's tag index if it still fits these lines and otherwise builds one
            // into tagLines. That object is declared outside the view because the view refers to
            // it.
            const TLineView all =
                tags ? TLineView(in).WithTagLines(tags) : ULineView::WithTagIndex(TLineView(in), tagLines);
            // The record tags, marked in one pass over the lines; with them
            // the tags of the records a faction block holds, which the
            // factions' reading takes from these marks (see TTagMarksShare).
            enum : int32_t {
                // The enumerators are positions in the tag list below, so the order of both must
                // match. The last six tags have no name here because only the factions' reading
                // uses them.
                RegionDataOpen, RegionDataClose, PopulationOpen, PopulationClose, WeatherOpen, WeatherClose,
                FactionOpen, FactionClose, EventStateOpen, EventStateClose
            };
            const TTagMarks marks(all, {"{GlobalRegionData}", "{/GlobalRegionData}", "{RegionPopulation}",
                                        "{/RegionPopulation}", "{Weather Patterns}", "{/Weather Patterns}",
                                        "{Faction}", "{/Faction}", "{EventState}", "{/EventState}", "{Region}",
                                        "{/Region}", "{Group}", "{/Group}", "{Event}", "{/Event}"});
            TLineView record;
            if (URegionDefs::RegionDefs) {
                NewRegionCmns();
                for (int32_t at = 0; at < int32_t(in.size()); ++at) {
                    if (!marks.NextRecord(RegionDataOpen, RegionDataClose, at, record))
                        break;
                    // The UID comes from the record, so the order of the blocks in the file does
                    // not matter. A block whose region has no entry is skipped.
                    if (TRegionCmn* common = FRegionCmns->Fetch(FRegionCmns->GetUIDFromSerializedRegion(record)))
                        common->UnSerialize(record);
                }
                // Files written before the population was saved have no such
                // blocks: their regions keep the values they were created with.
                for (int32_t at = 0; at < int32_t(in.size()); ++at) {
                    if (!marks.NextRecord(PopulationOpen, PopulationClose, at, record)) break;
                    if (TRegionCmn* common = FRegionCmns->Fetch(FRegionCmns->GetUIDFromSerializedRegion(record)))
                        common->UnSerializePopulation(record);
                }
            }

            step = 40;
            // Only the first weather block is read; without one, the weather object is not
            // touched.
            if (FWeather && marks.FindRecord(WeatherOpen, WeatherClose, 0, record))
                FWeather->UnSerialize(record);

            step = 50;
            {
                // A faction block cut short would be read with the block after
                // it, or not at all: the game would lose a faction.
                if (const int32_t cut = marks.FirstUnclosed(FactionOpen, FactionClose); cut >= 0)
                    throw std::runtime_error("The faction block of line " + std::to_string(cut) + " is not closed");
                // The lines are only read while the factions are.
                const TTagMarksShare share(marks);
                for (int32_t at = 0; at < int32_t(in.size()); ++at) {
                    if (!marks.NextRecord(FactionOpen, FactionClose, at, record)) break;
                    // A second block of a faction would give it two lives:
                    // the first one read stands.
                    int32_t uid = -1;
                    // The UID stands on the line after the opening tag and is checked before a
                    // faction is created, so a dropped block leaves no empty faction behind. A
                    // block whose UID cannot be read is not treated as a repeat and goes on to be
                    // read.
                    if (record.size() > 1 && URecordFields::ReadIntegerLine(record[1], uid) &&
                        FFactions->GetFactionByUID(uid, false)) {
                        UProfiler::WriteLog({label, "A faction block repeats the UID", uid, "and is dropped"},
                                            SeverityError);
                        continue;
                    }
                    // The new faction joins the list first and is then filled through its place at
                    // the end. Its block is read with it already a member.
                    FFactions->Add(TFaction::CreateForLoad(FFactions.get(), -2));
                    FFactions->Get(FFactions->Count() - 1)->UnSerialize(record);
                    UpdateProgress();
                }
            }
            if (diploObjects) DiploObjects()->SetLookup(true);

            step = 60;
            if (EventStates()) {
                // Emptied even when the file has no such block, so states of the previous game do
                // not survive a load.
                EventStates()->Clear();
                for (int32_t at = 0; at < int32_t(in.size()); ++at) {
                    if (!marks.NextRecord(EventStateOpen, EventStateClose, at, record)) break;
                    auto state = std::make_unique<TEventState>();
                    state->UnSerialize(record);
                    EventStates()->Add(std::move(state));
                }
            }

            step = 70;
            // No faction bears -1: a file without current faction asks nobody.
            const int32_t currentUID = integer(1);
            CurrentFaction = currentUID == -1 ? nullptr : FFactions->GetFactionByUID(currentUID, true);
            // Logged as an error, yet the load goes on; the steps of FinalizeLoading that need a
            // current faction test for it.
            if (!CurrentFaction) UProfiler::WriteLog({label, "No current faction"}, SeverityError);

            step = 80;
            // Comes after the current faction is set, because RankFactions uses it as the starting
            // value for leader and second.
            RankFactions();

            step = 90;
            FinalizeLoading();
            step = 100;
        },
        SeverityError, [&step]() -> TLogValues { return {"DebugStep:", step}; });
    return finish();
}

// A faction's rank is one more than the number of factions with strictly more points, so equal
// scores share a rank: 50, 50 and 30 rank 1, 1 and 3. The majors' rank counts only rivals of kind
// 0 but is given to every faction, minor ones included.
void TGameSim::RankFactions() {
    const int32_t count = FFactions->Count();
    std::vector<int32_t> vp(static_cast<size_t>(count));
    // Scores are taken once per faction, since the loops below compare every pair.
    for (int32_t i = 0; i < count; ++i) vp[size_t(i)] = FFactions->Get(i)->GetVP();
    // These stand when no faction reaches the rank concerned; with an empty faction list both
    // equal the current faction.
    LeadingFaction = SecondFaction = CurrentFaction;
    for (int32_t i = 0; i < count; ++i) {
        TFaction* faction = FFactions->Get(i);
        int32_t majors = 1, all = 1;
        for (int32_t j = 0; j < count; ++j) {
            if (j == i || vp[size_t(j)] <= vp[size_t(i)]) continue;
            ++all;
            if (FFactions->Get(j)->GetKind() == 0) ++majors;
        }
        faction->VPRankMajors = majors;
        faction->VPRankAll = all;
        if (majors == 1) LeadingFaction = faction;
        if (majors == 2) SecondFaction = faction;
    }
}

// ---- Emptying and finishing --------------------------------------------------------------------

void TGameSim::Flush() {
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TGameSim.Flush",
        [&] {
            UGlobProc::ResetGameUIDs();
            step = 20;
            // Cleared before the factions are freed, so that none of the three is left pointing at
            // a destroyed object.
            CurrentFaction = LeadingFaction = SecondFaction = nullptr;
            // The factions are taken out, the last first, and freed in that
            // order here: freed on another thread while this one reads the
            // world again, their blocks come back to the allocator from there
            // and the reading's allocations slow down by more than the
            // freeing costs.
            std::vector<std::unique_ptr<TFaction>> taken;
            taken.reserve(size_t(FFactions->Count()));
            while (FFactions->Count() > 0) taken.push_back(FFactions->Extract(FFactions->Count() - 1));
            FFactions->Clear();
            taken.clear();
            // Done after the list is empty, so the lists by kind are rebuilt without the factions
            // just freed.
            FFactions->RefillKindLists();
            step = 30;
            CalcRegionCommons(16);
            step = 40;
            // Stays false through the whole reading; FinalizeLoading sets it again once records
            // and ranks are in place.
            GameLoaded = false;
            ScenDuration.clear();
            ResetVariables();
        },
        SeverityError, [&step]() -> TLogValues { return {"DebugStep:", step}; });
}

// Rebuilds what the file does not carry, from the factions and regions already read. The steps
// build on one another, and an error ends the sequence at the step named in the log, leaving the
// later ones undone.
void TGameSim::FinalizeLoading() {
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TGameSim.FinalizeLoading",
        [&] {
            step = 20;
            RefreshVisibleRegions();
            ResetVariables();
            GameLoaded = true;
            UnSelectGameElt();
            step = 30;
            for (int32_t i = 0; i < FFactions->Count(); ++i) FFactions->Get(i)->UpdateRightsLists();
            step = 40;
            CalcRegionCommons(16);
            if (FRegionCmns) FRegionCmns->ZulLanesUpdates();
            step = 50;
            if (CurrentFaction) {
                CurrentFaction->BuildPFLinks();
                CurrentFaction->UpdateOverallBalance();
            }
            step = 60;
            // A seed of 10500 is used as it is; a seed of 0 or less gives way to the turn number.
            // Seeding happens before the steps below, so random draws they make start from this
            // known state.
            UGlobProc::RandSeed(uint32_t(RandomSeed > 0 ? RandomSeed : CurrentTurn));
            // Repeated because the first refresh ran before the region commons and the current
            // faction's links were worked out.
            RefreshVisibleRegions();
            step = 80;
            // Needs every faction loaded, as the strongest enemy is looked for among the others.
            // It is stored before the faction's SOI values are calculated.
            for (int32_t i = 0; i < FFactions->Count(); ++i) {
                TFaction* faction = FFactions->Get(i);
                faction->StrongestEnemy = faction->FindStrongestEnemy(-1);
                faction->CalcSOIValues();
            }
            step = 90;
            std::string regionName0;
            // The text stays empty for any other language or when the variable yields nothing, and
            // the region names are then left as they are.
            if (Language == 4) TFileParser::ResolveParseVar("RegionName0", true, regionName0);
            if (!regionName0.empty() && URegionDefs::RegionDefs) {
                // The same k serves as index into definitions and commons and as part of the text
                // key, such as $RegionName12, so both lists must be in the same order.
                for (int32_t k = 0; k < URegionDefs::RegionDefs->Count(); ++k) {
                    const std::string name = ULocalize::Localize("$RegionName" + std::to_string(k));
                    URegionDefs::RegionDefs->Get(k)->Name = name;
                    if (FRegionCmns && FRegionCmns->Get(k)) FRegionCmns->Get(k)->Name = name;
                }
            }
            step = 100;
            if (FColonialModule) FColonialModule->CheckTribalRevolts();
            step = 110;
            CalcDecisionLookups();
            step = 120;
            UnInitDynWindows();
            step = 130;
            FFactions->RefillKindLists();
            step = 140;
            RecruitList.Clear();
        },
        SeverityError, [&step]() -> TLogValues { return {"DebugStep:", step}; });
}

// Repeats the current faction's part of FinalizeLoading in the same order, links first and balance
// second. Without a current faction it does nothing.
void TGameSim::RefreshCurrentFactionEconomy() {
    if (!CurrentFaction) return;
    CurrentFaction->BuildPFLinks();
    CurrentFaction->UpdateOverallBalance();
}

// Rebuilds one text per region from the decisions queued by all factions, as pairs of faction
// index and first field. If faction 0 queued "Foo&1" and faction 2 queued "Bar&5" for region 7,
// entry 7 reads "0|Foo|2|Bar|". The index is the place in the faction list, not the UID, so the
// texts hold only while that list keeps its order.
void TGameSim::CalcDecisionLookups() {
    const int32_t regions = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0;
    PendingDecisions.assign(size_t(regions), std::string());
    for (int32_t i = 0; i < FFactions->Count(); ++i) {
        const TMixedDoubleList& queued = FFactions->Get(i)->QueuedDecisions;
        for (int32_t n = 0; n < queued.GetCount(); ++n) {
            const int32_t region = queued.Keys.GetValue(n);
            // Skips keys that are no region index, such as -1. Without region definitions the
            // count is 0 and every key is skipped.
            if (region < 0 || region >= regions) continue;
            PendingDecisions[size_t(region)] += std::to_string(i) + "|" +
                                                ZUProcUtils::GetField(queued.Texts.Get(n), 1, '&', 0) + "|";
        }
    }
}
