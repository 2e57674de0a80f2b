// Script runs: loading a script or one event block of an event file, the
// placeholders and native tags of a triggered event, the preprocessing
// (includes, aliases, plain text) and the line-by-line execution of Parse
// with its framed report, and the refresh of the factions after a run.
#include "script/UScriptEngine.h"

#include "affairs/UColonialModule.h"
#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace UScriptRunFiles {

const char* const ScriptStartLine = "--------------START OF SCRIPT----------------";
const char* const ScriptEndLine = "--------------END OF SCRIPT----------------";
const std::string ReportSeparator(30, '-');
// The most includes one run expands.
constexpr int32_t MaxIncludesPerRun = 1024;

// The path as the file system resolves it, without "." and ".." steps.
std::filesystem::path Resolved(const std::string& path) {
    // The weakly canonical form also works for a path whose last parts do not exist, so a missing
    // file still gets a comparable name. A failure gives an empty path, which LiesInside takes as
    // "not inside".
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(UPlatFiles::ResolvePath(path), error);
    return error ? std::filesystem::path() : resolved;
}

// The file lies inside the folder (or one of its sub-folders).
bool LiesInside(const std::string& file, const std::string& folder) {
    // Both sides are resolved before the comparison, so a ".." step in the file name is applied
    // first and cannot pass as a sub-folder.
    const std::filesystem::path base = Resolved(folder), target = Resolved(file);
    if (base.empty() || target.empty()) return false;
    // The paths are compared part by part and not as text: with the folder "data/ev", the file
    // "data/ev/a.sct" matches, while "data/evening/a.sct" fails at its second part although its
    // text begins alike.
    auto b = base.begin(), t = target.begin();
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t) return false;
    // The target needs at least one part beyond the folder, so the folder does not count as lying
    // inside itself.
    return t != target.end();
}

// Gives "a/b" for "a/b/c.txt" and an empty string for a bare file name. Only "/" is looked for, so
// a path split by backslashes must be normalized before.
std::string ParentFolder(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Lines that keep their "$" words for their handlers.
bool KeepsAliases(const std::string& line) {
    // The words are searched anywhere in the line and with their exact case. Parse asks this
    // before it substitutes aliases.
    return line.find("SelectSubUnit") != std::string::npos || line.find("AI.AddLeaderAgent") != std::string::npos;
}

} // namespace UScriptRunFiles

// ---- Loading ---------------------------------------------------------------------------------

bool TScriptEngine::LoadScript(const std::string& fileName) {
    // LoadedFile names the source of ScriptLines only after a successful read. On a failure it
    // stays empty while ScriptLines keeps its former content, unlike in LoadEventFromFile, which
    // empties both.
    LoadedFile.clear();
    std::vector<std::string> lines;
    if (!UPlatFiles::FileExists(fileName) || !UPlatFiles::ReadLines(fileName, lines)) return false;
    ScriptLines = std::move(lines);
    LoadedFile = fileName;
    return true;
}

// Looks for the first well-formed StartEvent line whose first field is the event's name, in any
// case, and copies the lines from there up to its EndEvent. The name is compared as given, so
// blanks around it must be removed by the caller, as TriggerEvent does.
bool TScriptEngine::LoadEventFromFile(const std::string& eventName, const std::string& fileName) {
    // Emptied before the file is even looked for, so that a failed load leaves no lines of an
    // earlier script to be run.
    ScriptLines.clear();
    LoadedFile.clear();
    std::vector<std::string> lines;
    if (!UPlatFiles::FileExists(fileName) || !UPlatFiles::ReadLines(fileName, lines)) return false;
    const std::string wanted = ZUProcUtils::UpperAsciiText(eventName);
    std::vector<std::string> fields;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (ZUProcUtils::UpperAsciiText(TFileParser::ExtractKey(lines[i])) != "STARTEVENT") continue;
        // The value is split at ";" as well as "|", and the event's name counts as the first of
        // the seven fields.
        ZUProcUtils::SplitToListBySet(TFileParser::ExtractValue(lines[i]), fields, ";|", true);
        if (fields.size() != 7) {
            UProfiler::WriteLog({"TScriptEngine.LoadEventFromFile: Start event command with erroneous number of "
                                 "params, found:",
                                 int32_t(fields.size()), "File:", fileName, "Line:", int32_t(i)},
                                1);
            // A malformed start line is logged and passed over. The search goes on, so a later
            // well-formed block of the wanted name can still be loaded.
            continue;
        }
        if (ZUProcUtils::UpperAsciiText(fields[0]) != wanted) continue;
        // Starts at i and not after it, so the StartEvent line itself becomes the first of
        // ScriptLines and EndEvent the last. EndEvent is compared with the whole line: further
        // text on that line keeps it from closing the block.
        for (size_t j = i; j < lines.size(); ++j) {
            ScriptLines.push_back(lines[j]);
            if (ZUProcUtils::UpperAsciiText(lines[j]) == "ENDEVENT") {
                LoadedFile = fileName;
                return true;
            }
        }
        // The lines copied so far reach to the end of the file and may belong to other events, so
        // they are dropped. The search ends here without trying another start line of the same
        // name.
        ScriptLines.clear();
        UProfiler::WriteLog({"TScriptEngine.LoadEventFromFile: \"StartEvent\" was found but no \"EndEvent\"", "File:",
                             fileName, "Event:", eventName},
                            1);
        return false;
    }
    return false;
}

void TScriptEngine::ReplaceTag(const std::string& tag, const std::string& value) {
    // An empty tag would be found at every position, and the loop below would never end.
    if (tag.empty()) return;
    // The scan goes on after each replacement, so that a value holding its
    // tag is replaced once.
    for (std::string& line : ScriptLines)
        for (size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at + value.size()))
            line.replace(at, tag.size(), value);
}

// ---- Triggered events ------------------------------------------------------------------------

void TScriptEngine::TriggerEvent(const std::string& scriptFile, const std::string& eventName,
                                 const std::string& reportName, const TStringList& values, const TStringList& tags) {
    using namespace UScriptRunFiles;
    // Progress mark for the log: the last lambda captures it by reference and so reports the value
    // reached when it is called, not the value at the start.
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TScriptEngine.TriggerEvent",
        [&] {
            if (tags.Count() != values.Count())
                UProfiler::WriteLog({"TScriptEngine.TriggerEvent",
                                     "The TagList has a different length than the replace list!", scriptFile},
                                    3);
            step = 20;
            // This return leaves the lambda, and with it the event: nothing is loaded, parsed or
            // reported.
            if (scriptFile.empty() || eventName.empty()) return;
            const std::string events = UGlobVar::EventsFolder;
            const std::string normal = UPlatFiles::NormalizePath(scriptFile);
            // Two places are tried. For "Sub/Revolt" the title alone comes first, as "Revolt.sct"
            // directly in the events folder, then the path as given, "Sub/Revolt.sct" below that
            // folder. Each candidate must exist and also resolve to a place inside the events
            // folder, whatever steps the given name holds.
            std::string path = events + "/" + ZUProcUtils::ExtractFileTitle(normal) + ".sct";
            if (!UPlatFiles::FileExists(path) || !LiesInside(path, events)) path = events + "/" + normal + ".sct";
            if (!UPlatFiles::FileExists(path) || !LiesInside(path, events)) {
                UProfiler::WriteLog({"TScriptEngine.TriggerEvent", "Cannot find event file:", scriptFile}, 0);
                return;
            }
            // Must come before the tags are replaced, since ReplaceTag works on the lines loaded
            // here. A failed load returns before Parse, so no report file is written for it.
            if (!LoadEventFromFile(ZUProcUtils::Trim(eventName), path)) {
                UProfiler::WriteLog({"TScriptEngine.TriggerEvent",
                                     "This event not found while triggering a specific script", path, eventName},
                                    0);
                return;
            }
            // Unequal lists: the pairs both lists hold are replaced.
            for (int32_t i = 0; i < std::min(tags.Count(), values.Count()); ++i)
                ReplaceTag(tags.Get(i), values.Get(i));
            // Runs after the tags were replaced, because a line may receive the faction's own tag
            // only through them. Lines that name the faction are then repeated for its native
            // tags.
            if (SelectedFaction) {
                const std::string own = "_" + SelectedFaction->GetFactionTag() + "_";
                std::vector<std::string> natives, listed;
                ZUProcUtils::SplitToList(SelectedFaction->GetNativeTag(), listed, '|', true);
                for (const std::string& tag : listed)
                    // A native tag whose own text holds the faction's would be
                    // copied without end.
                    if ("_" + tag + "_" != own && ("_" + tag + "_").find(own) == std::string::npos)
                        natives.push_back("_" + tag + "_");
                // The size is read anew on each step because the list grows, and the inserted
                // copies are visited next. A copy has one occurrence of the own tag replaced, so a
                // line naming the faction twice gets further copies until none is left to replace.
                for (size_t i = 0; i < ScriptLines.size() && !natives.empty(); ++i) {
                    const size_t at = ScriptLines[i].find(own);
                    if (at == std::string::npos) continue;
                    for (const std::string& native : natives) {
                        std::string copy = ScriptLines[i];
                        copy.replace(at, own.size(), native);
                        // The original line stays, and each copy goes directly behind it, so the
                        // last native tag comes first. With own tag "_AAA_" and natives "_B_" and
                        // "_C_", "X = _AAA_" is followed by "X = _C_" and then "X = _B_".
                        ScriptLines.insert(ScriptLines.begin() + std::ptrdiff_t(i) + 1, std::move(copy));
                    }
                }
            }
            Parse(reportName + ".txt");
        },
        3, [&] { return TLogValues{"DebugStep:", step}; });
}

// Runs one event in an engine of its own that lives only for this call, so the selection and
// report of another engine are not touched. The faction is lent by address and must outlive the
// call.
void UScriptEngine::RunTriggeredEvent(const std::string& label, TGameSim* world, TFaction& faction, TRegion* region,
                                      const std::string& scriptFile, const std::string& eventName,
                                      const std::string& reportName) {
    int32_t step = 10;
    UProfiler::GuardedCall(
        label,
        [&] {
            step = 20;
            TStringList tags, values;
            // The two lists are matched by position: entry i of tags is replaced by entry i of
            // values. Both spellings stand for the same faction tag, so its value is added twice.
            tags.Add("*FacTag*");
            tags.Add("XXX");
            values.Add(faction.GetFactionTag());
            values.Add(faction.GetFactionTag());
            TScriptEngine engine(world);
            engine.SelectedFaction = &faction;
            engine.SetSelectedRegion(region);
            // Must be set before TriggerEvent, because Parse reads it at its start. It suppresses
            // the two script dumps, the call of FinalizeParsing and the full form of
            // ResetSelection.
            engine.TriggeredRun = true;
            engine.TriggerEvent(scriptFile, eventName, reportName, values, tags);
            engine.TriggeredRun = false;
        },
        2, [&] { return TLogValues{"DebugStep:", step}; });
}

// ---- Parse -----------------------------------------------------------------------------------

void TScriptEngine::WriteDump(const std::string& file) const {
    if (file.empty()) return;
    // One text written straight: each line after its index, six digits at
    // least, and a blank, each ended by CR LF.
    size_t size = 0;
    // The nine characters are six digits, the blank, CR and LF. It is an estimate for the reserve:
    // an index of seven digits just makes the text grow.
    for (const std::string& line : ScriptLines) size += line.size() + 9;
    std::string text;
    text.reserve(size);
    char number[16];
    for (size_t i = 0; i < ScriptLines.size(); ++i) {
        // to_chars ends its output with no zero byte, so the number's length is taken from the
        // returned pointer. Index 42 has two digits and gets four zeros before it: "000042 ", then
        // the line.
        const size_t digits = size_t(std::to_chars(number, number + sizeof number, i).ptr - number);
        if (digits < 6) text.append(6 - digits, '0');
        text.append(number, digits).append(1, ' ').append(ScriptLines[i]).append("\r\n");
    }
    UPlatFiles::CreateDirs(UScriptRunFiles::ParentFolder(file));
    UPlatFiles::WriteFile(file, text);
}

// Replaces each line that names one include file by the lines of that file, and repeats until a
// pass finds nothing more to expand. A refused include counts one error. Lines that match no file
// stay as they are and are handled by Parse like other lines.
void TScriptEngine::ExpandIncludes(int32_t& errors) {
    // Each line knows the chain of files it was included from (an index into
    // frames, -1 for the script itself): an include line inside the
    // expansion of the file it names is refused, so every expansion ends.
    struct TFrame {
        std::string File;
        // Index in frames of the file that held the include line; following it upwards until -1
        // gives the whole chain. Indexes stay valid when frames grows, which pointers would not.
        int32_t Parent;
    };
    std::vector<TFrame> frames;
    // origin and refused hold one entry per script line. Every insertion or removal in ScriptLines
    // must be made in both at the same index, or lines are judged by the chain of another line.
    std::vector<int32_t> origin(ScriptLines.size(), -1);
    std::vector<char> refused(ScriptLines.size(), 0);
    // The loaded file is the first frame: a file never includes itself,
    // directly or through another. The name serves this expansion only.
    if (!LoadedFile.empty()) {
        // Stored in resolved form, since the circle test compares names as text and two spellings
        // of one file must come out equal.
        const std::string own = UScriptRunFiles::Resolved(LoadedFile).string();
        LoadedFile.clear();
        if (!own.empty()) {
            frames.push_back({own, -1});
            origin.assign(ScriptLines.size(), 0);
        }
    }
    const struct {
        const char* Marker;
        const std::string& Folder;
        bool SubFolders;
    } kinds[] = {{".sct", UGlobVar::EventsFolder, true}, {".inc", UGlobVar::IncludesFolder, false}};
    int32_t total = 0;
    // One pass is not enough: the ".sct" lines are scanned before the ".inc" ones, so a ".sct"
    // line brought in by an ".inc" file is met only in the next pass.
    for (bool expanded = true; expanded;) {
        expanded = false;
        for (const auto& kind : kinds) {
            int32_t count = 0;
            for (size_t i = 0; i < ScriptLines.size(); ++i) {
                // The reference dies when ScriptLines is changed below, so nothing may read it
                // after the erase. The trimmed text is written back and stays in the script even
                // when the line is no include.
                std::string& line = ScriptLines[i];
                line = ZUProcUtils::Trim(line);
                if (refused[i] || line.find(kind.Marker) == std::string::npos) continue;
                // Includes that multiply one another end at a bound of the run.
                if (total >= UScriptRunFiles::MaxIncludesPerRun) {
                    LineIndex = int32_t(i);
                    AddReportLine({"=> Include limit reached"});
                    ++errors;
                    return;
                }
                // The line must lead to exactly one file: an empty listing means no match, and a
                // line break in it means several. Thus a command that merely contains ".sct" is
                // left alone.
                const std::string listing = ZUProcUtils::ListFiles(kind.Folder + "/" + line, kind.SubFolders);
                if (listing.empty() || listing.find('\n') != std::string::npos ||
                    !UScriptRunFiles::LiesInside(listing, kind.Folder))
                    continue;
                const std::string file = UScriptRunFiles::Resolved(listing).string();
                bool circle = false;
                // Climbs from the line to the script itself. If A includes B and B names A, the
                // chain of that line is B, A, and the include is refused. A file named twice side
                // by side in A is accepted both times, as it is not in its own chain.
                for (int32_t f = origin[i]; f != -1 && !circle; f = frames[size_t(f)].Parent)
                    circle = frames[size_t(f)].File == file;
                if (circle) {
                    // Keeps the line from being tested again in later passes, which would report
                    // and count the same error once more.
                    refused[i] = 1;
                    LineIndex = int32_t(i);
                    AddReportLine({"=> Include limit reached"});
                    ++errors;
                    continue;
                }
                std::vector<std::string> included;
                if (!UPlatFiles::ReadLines(listing, included)) continue;
                // Even an empty file leaves one line in place of its include. Parse finds an empty
                // key in it and passes over it.
                included.push_back(" ");
                // The parent is read from origin[i] here, before the entry of the include line is
                // erased below.
                frames.push_back({file, origin[i]});
                const int32_t frame = int32_t(frames.size()) - 1;
                const auto at = std::ptrdiff_t(i);
                ScriptLines.erase(ScriptLines.begin() + at);
                ScriptLines.insert(ScriptLines.begin() + at, included.begin(), included.end());
                origin.erase(origin.begin() + at);
                origin.insert(origin.begin() + at, included.size(), frame);
                refused.erase(refused.begin() + at);
                refused.insert(refused.begin() + at, included.size(), 0);
                expanded = true;
                ++total;
                // For the first line the index wraps below zero and the loop's increment brings it
                // back to 0, which is well defined for an unsigned type.
                --i; // the included lines are scanned next
                // count starts at zero for each kind in each pass, while total runs through the
                // whole expansion; the break ends just the scan of this kind.
                if (++count >= UFileParser::incMaxNumber) {
                    UProfiler::WriteLog(
                        {"TFileParser.ParseForIncludes", "A file located here:", kind.Folder,
                         "has reached the maximum number of includes allowed:", UFileParser::incMaxNumber,
                         "if you are sure there are no cyclical references involved, then increase this "
                         "variable: incMaxNumber"},
                        2);
                    break;
                }
            }
        }
    }
}

void TScriptEngine::FrameAndSaveReport(const std::string& reportFileName, int32_t errors) {
    using namespace UScriptRunFiles;
    int32_t warnings = 0;
    // "[WARNING]" in any case, looked for in place.
    const std::string_view mark = "[WARNING]";
    // Only the report's character is raised to upper case, as the mark is already written so.
    // std::search passes the report's character first, and the order of the parameters relies on
    // that.
    const auto same = [](char a, char b) { return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b; };
    for (const std::string& line : Report)
        if (std::search(line.begin(), line.end(), mark.begin(), mark.end(), same) != line.end()) ++warnings;
    const std::string count = "Error(s) found: " + std::to_string(errors);
    // The verdict goes above the start line, so it is the first thing read; the counts are
    // repeated below the separator at the end.
    Report.insert(Report.begin(), {errors == 0 ? std::string("No error in this script") : count, ScriptStartLine});
    Report.insert(Report.end(), {ReportSeparator, count, "Warning(s) found: " + std::to_string(warnings), ScriptEndLine});
    // Without a name the framed report stays in Report and no file is written.
    if (reportFileName.empty()) return;
    std::string file = reportFileName;
    // Only the standard report name is completed by the turn: at turn 12 its text is followed by
    // "12.txt". Other names, such as those from TriggerEvent, must bring their own extension.
    if (file == UGlobVar::ScriptReportFile) file += std::to_string(Sim ? Sim->CurrentTurn : 0) + ".txt";
    SaveReportTo(file);
}

// Runs ScriptLines and returns the errors counted by the include expansion and the handlers. The
// lines are changed in place by includes, aliases and plain text, so a second call without a new
// load works on the changed ones.
int32_t TScriptEngine::Parse(const std::string& reportFileName) {
    // Read once, so the whole run is treated alike even if the flag changes while commands are
    // executed.
    const bool triggered = TriggeredRun;
    struct TParsingFlag {
        bool& Flag;
        // Lowers Parsing on every way out of Parse, the early return for an empty script included.
        ~TParsingFlag() { Flag = false; }
    } parsing{Parsing};
    Parsing = true;
    Report.clear();
    int32_t errors = 0;
    // An empty script still leaves a framed report with zero errors, but skips the dumps, the
    // reset of the selection and the refresh.
    if (ScriptLines.empty()) {
        FrameAndSaveReport(reportFileName, 0);
        return 0;
    }
    // Declared outside the guarded lambda so that the log lambda can name the keyword being worked
    // on.
    std::string key;
    UProfiler::GuardedCall(
        "TScriptEngine.Parse",
        [&] {
            if (!triggered) WriteDump(UGlobVar::ScriptPreParseFile);
            // Comes before the alias and plain text steps, so that included lines pass through
            // them too. The second dump therefore shows the expanded script with its "$" words
            // still in place.
            ExpandIncludes(errors);
            if (!triggered) WriteDump(UGlobVar::ScriptPostParseFile);
            // A forced date wins over the turn of the simulation; with neither, the turn is 0.
            ScriptTurn = !USettings::sysScriptForceTurn.empty() ? UGlobProc::DateToTurn(USettings::sysScriptForceTurn)
                         : Sim                                  ? Sim->CurrentTurn
                                                                : 0;
            for (std::string& line : ScriptLines)
                if (line.find('$') != std::string::npos && !UScriptRunFiles::KeepsAliases(line))
                    TFileParser::SubstituteAliases(line, "$");
            if (USettings::Language == 4 || USettings::Language == 6)
                for (std::string& line : ScriptLines) line = ZUProcUtils::ToPlainAscii(line);
            HQStack = nullptr;
            ResetSelection(!triggered);
            for (size_t j = 0; j < ScriptLines.size(); ++j) {
                LineIndex = int32_t(j);
                if (j % 1000 == 0 && Sim) Sim->UpdateProgress();
                const std::string& line = ScriptLines[j];
                const size_t equals = line.find('=');
                // The key ends at the first "=" of the line; a line without one is a key as a
                // whole, for keywords that take no value.
                key = ZUProcUtils::Trim(equals == std::string::npos ? std::string_view(line)
                                                                    : std::string_view(line).substr(0, equals));
                if (IsKnownKeyword(key)) {
                    // The value: the trimmed line without its key, then
                    // without leading blanks, "=" signs and blanks.
                    const std::string trimmed = ZUProcUtils::Trim(line);
                    size_t from = std::min(key.size(), trimmed.size());
                    while (from < trimmed.size() && trimmed[from] == ' ') ++from;
                    while (from < trimmed.size() && trimmed[from] == '=') ++from;
                    while (from < trimmed.size() && trimmed[from] == ' ') ++from;
                    // Later "=" signs belong to the value: "Key = a=b" hands over "a=b", and "Key
                    // == 5" hands over "5". The handler returns its number of errors, not a
                    // success flag.
                    const int32_t count = ExecuteCommand(key, trimmed.substr(from));
                    errors += count;
                    if (count > 0 && USettings::FullDebug)
                        UProfiler::WriteLog(
                            {"FullDebug: Script Engine Error(s), while parsing line", int32_t(j), ScriptLines[j]}, 2,
                            true, true);
                } else if (!key.empty() && key[0] != '#' && key[0] != '(' && key[0] != '/' && key[0] != '{' &&
                           key != "NULL" && ZUProcUtils::UpperAsciiText(key) != "SCRIPTNAME") {
                    // An unknown keyword is shown in the report and logged but not added to
                    // errors, so such a script can still end with "No error in this script". Blank
                    // lines, "NULL", the script's name and lines opening with one of the tested
                    // signs pass silently.
                    Report.push_back("=> Unknown keyword at line " + std::to_string(j) + " " + key);
                    UProfiler::WriteLog({"FullDebug: Script Engine, while parsing line", int32_t(j),
                                         "Unknown Keyword: ", key},
                                        0, true, true);
                }
            }
            // The loop is over, so a log entry made by the steps below must not blame the last
            // keyword.
            key.clear();
            if (!triggered) FinalizeParsing();
            // Done once after the last command, however many commands asked for it, and for
            // triggered runs as well.
            if (RegionsRefreshPending) {
                if (TRegionCmns* commons = Sim ? Sim->RegionCmns() : nullptr) commons->SetLegitOwnersFromControllers();
                RegionsRefreshPending = false;
            }
            if (errors > 0) UProfiler::WriteLog({"Errors found in script:", errors, " Check", reportFileName}, 2);
        },
        3, [&] { return TLogValues{"while parsing line", LineIndex, ":", key}; });
    FrameAndSaveReport(reportFileName, errors);
    return errors;
}

// ---- After a run -----------------------------------------------------------------------------

void TScriptEngine::FinalizeParsing() {
    // Names the phase, with the faction's index, for the log entry of the guarded call.
    std::string step;
    UProfiler::GuardedCall(
        "TScriptEngine.FinalizeParsing",
        [&] {
            if (!Sim) return;
            TFactions& factions = *Sim->Factions();
            for (int32_t i = 0; i < factions.Count(); ++i) {
                step = "Faction " + std::to_string(i);
                TFaction& faction = *factions.Get(i);
                // Each faction is brought up to date before the colonial and region updates, which
                // follow once for the whole simulation.
                faction.GetRegions().CreateNeighbourRecords();
                faction.RecountStructures();
                for (int32_t g = 0; g < faction.Count(); ++g)
                    if (TGroup* group = faction.Get(g); group->MadeByScript) group->Update(4);
            }
            step = "Colonial Update";
            if (TColonialModule* colonial = Sim->ColonialModule()) colonial->UpdateColonialStatus(-1, false);
            step = "Regions Update";
            Sim->CalcRegionCommons(16);
        },
        2, [&] { return TLogValues{"DebugStep:", step}; });
}
