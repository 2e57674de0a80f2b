// The built program as a background host ("zul host <game>/<file>") on a
// copy of the program folder: a game prepared from the bundled 1850 scenario
// for faction AAA, with BBB as a second human player, hosted turn by turn.
// This program plays BBB's part between the runs and reads the files the
// host wrote with the engine's own reader.
#include "affairs/UGameEvent.h"
#include "core/LogLines.h"
#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "script/UEventStates.h"
#include "settings/USettings.h"
#include "smoke/ProgramFolderTest.h"
#include "smoke/SmokeFiles.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "turn/UReplay.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Stars(80, '*');

std::string Line(const std::vector<std::string>& values) { return LogLines::Expected(0, values); }
using SmokeFiles::ErrorLine;
using SmokeFiles::Holds;
std::string BgLine(const std::string& text) { return Line({"BgHosting", text}); }

bool HasFault(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("[Error    ]", 0) == 0 || line.rfind("[Critical ]", 0) == 0;
    });
}

int64_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) { return CountOf(lines, line) > 0; }

// What a world holds that a written and read game must keep: the turn, the
// factions, their stacks with units and elements, the region owners and the
// stocks.
struct TFigures {
    int32_t Turn = 0;
    std::vector<std::string> Factions;                      // "UID tag"
    std::map<int32_t, std::vector<std::string>> Stacks;     // per faction UID
    std::map<int32_t, std::string> Stocks;                  // per faction UID
    std::vector<std::string> Owners;                        // "region owner"
    bool operator==(const TFigures&) const = default;
};

std::string StackText(const TGroup& group) {
    std::ostringstream text;
    text << group.UID << " in " << group.StartSubSpace << ":";
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit& unit = *group.GetUnit(u);
        text << " " << unit.UID << "[" << unit.Count() << ":";
        for (int32_t e = 0; e < unit.Count(); ++e) text << " " << unit.Get(e)->UID;
        text << "]";
    }
    return text.str();
}

TFigures FiguresOf(const TGameSim& world) {
    TFigures figures;
    figures.Turn = world.CurrentTurn;
    for (int32_t i = 0; i < world.Factions()->Count(); ++i) {
        TFaction& faction = *world.Factions()->Get(i);
        figures.Factions.push_back(std::to_string(faction.UID) + " " + faction.GetFactionTag());
        std::vector<std::string>& stacks = figures.Stacks[faction.UID];
        for (int32_t g = 0; g < faction.Count(); ++g) stacks.push_back(StackText(*faction.Get(g)));
        std::sort(stacks.begin(), stacks.end());
        figures.Stocks[faction.UID] = faction.GetResources().Serialize();
    }
    for (int32_t r = 0; r < world.RegionCmns()->Count(); ++r) {
        const TRegionCmn& common = *world.RegionCmns()->Get(r);
        figures.Owners.push_back(std::to_string(common.UID) + " " +
                                 std::to_string(common.Owner ? common.Owner->UID : -1));
    }
    return figures;
}

class BackgroundHostTest : public ProgramFolderTest {
protected:
    BackgroundHostTest() : ProgramFolderTest({"zul"}) {}

    std::string LogFile(const std::string& name) const { return Root() + "/MOX/Logs/" + name; }
    std::vector<std::string> MainLog() const { return LogLines::Bodies(LogFile("!Main log.txt")); }
    std::vector<std::string> HostLog() const { return LogLines::Bodies(LogFile("!HostLog.txt")); }

    // Runs the program with the two parameters; its exit status. The host
    // opens no window: a video driver that does not exist changes nothing.
    int RunHost(const std::string& savedGame) const {
        std::string command = "SDL_VIDEODRIVER=no-such-driver '";
        command.append(Root()).append("/zul' host '").append(savedGame).append("' >'");
        command.append(Dir.File("out.txt")).append("' 2>'").append(Dir.File("err.txt")).append("'");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A new game from the scenario for AAA, as the new-game command makes
    // it; BBB stays with a player too. Returns the game's folder.
    std::string PrepareGame(const std::string& scenario) {
        std::vector<std::string> lines;
        UPlatFiles::ReadLines(scenario, lines);
        EXPECT_TRUE(Game().UnSerialize(&lines));
        Game().GameFileMode = 0;
        Game().GameFileName = scenario;
        TFaction* player = Game().Factions()->GetFactionByFactionTag("AAA", true);
        Game().CurrentFaction = player;
        for (int32_t i = 0; i < Game().Factions()->Count(); ++i)
            Game().Factions()->Get(i)->AILevel = USettings::AIDiffLevel;
        player->AILevel = 0;
        player->SetLocalPlayer(true);
        Game().Factions()->GetFactionByFactionTag("BBB", true)->AILevel = 0;
        std::string folder;
        EXPECT_TRUE(Game().Host()->CreateGameFiles(scenario, "", folder));
        return folder;
    }

    // BBB's player opens the turn and saves the orders.
    void SaveOrdersOfBBB(const std::string& folder, const std::string& title) {
        const TFaction* bbb = Game().Factions()->GetFactionByFactionTag("BBB", true);
        const std::string file = folder + THost::GetTurnFileName(title, bbb->GetFactionFileID());
        Game().OnLoadGame_FilePicked(file);
        ASSERT_TRUE(Game().CurrentFaction);
        ASSERT_EQ(Game().CurrentFaction->GetFactionTag(), "BBB");
        ASSERT_TRUE(Game().SaveGame(false));
    }

    // AAA's player orders a depot in Merrow: the turn file the host ends
    // AAA's turn from holds it in AAA's record of the region.
    void OrderDepotOfAAA(const std::string& file) {
        constexpr int32_t Merrow = 1, DepotDef = 2;
        std::vector<std::string> lines;
        THost::LoadGameFile(file, lines);
        std::vector<std::string> copy = lines;
        ASSERT_TRUE(Game().UnSerialize(&copy));
        TFaction* aaa = Game().Factions()->GetFactionByFactionTag("AAA", true);
        TRegion* record = aaa->GetRegions().Fetch(Merrow, false);
        ASSERT_TRUE(record && !record->GetDepot());
        TStructureStruc rec;
        UStructures::InitStructureStruc(DepotDef, aaa->UID, rec);
        rec.Name = "Merrow Depot";
        std::unique_ptr<TStructure> depot = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(depot && record->AddStructure(depot));
        std::vector<std::string> block;
        ASSERT_TRUE(record->Serialize(&block));
        const auto trimmed = [](const std::string& line) {
            const size_t first = line.find_first_not_of(' ');
            return first == std::string::npos ? std::string() : line.substr(first);
        };
        size_t at = 0;
        while (at + 1 < lines.size() && !(trimmed(lines[at]) == "{Faction}" &&
                                            trimmed(lines[at + 1]) == std::to_string(int32_t(aaa->UID))))
            ++at;
        while (at + 1 < lines.size() &&
               !(trimmed(lines[at]) == "{Region}" && lines[at + 1].find("UID") != std::string::npos &&
                 trimmed(lines[at + 1].substr(lines[at + 1].find('=') + 1)) == std::to_string(Merrow)))
            ++at;
        size_t end = at;
        while (end < lines.size() && trimmed(lines[end]) != "{/Region}") ++end;
        ASSERT_LT(end, lines.size());
        const std::string indent = lines[at].substr(0, lines[at].find('{'));
        for (std::string& line : block) line = indent + line;
        lines.erase(lines.begin() + int64_t(at), lines.begin() + int64_t(end) + 1);
        lines.insert(lines.begin() + int64_t(at), block.begin(), block.end());
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }

    // The world read from a game file.
    TFigures ReadFigures(const std::string& file) {
        std::vector<std::string> lines;
        THost::LoadGameFile(file, lines);
        EXPECT_TRUE(Game().UnSerialize(&lines)) << file;
        return FiguresOf(Game());
    }

    // The turn's run of the event script: its framed report holds no error
    // and no warning; the once-only event sleeps from the second turn on,
    // the three-times event runs on each of the first three; the host file
    // (read last) keeps their counts.
    void CheckEventScriptRun(int32_t turn, int run) const {
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        ASSERT_GT(report.size(), 6u) << file;
        EXPECT_EQ(report.front(), "No error in this script");
        EXPECT_EQ(report[1], "--------------START OF SCRIPT----------------");
        EXPECT_EQ(std::vector<std::string>(report.end() - 4, report.end()),
                  (std::vector<std::string>{"------------------------------", "Error(s) found: 0", "Warning(s) found: 0",
                                            "--------------END OF SCRIPT----------------"}));
        for (const std::string& line : report) {
            EXPECT_FALSE(Holds(line, "=>")) << line;
            EXPECT_FALSE(Holds(ZUProcUtils::UpperAsciiText(line), "[WARNING]")) << line;
        }
        // The report line that follows an event's start line.
        const auto afterStart = [&](const std::string& name) {
            for (size_t i = 0; i + 1 < report.size(); ++i)
                if (report[i].size() > name.size() && Holds(report[i], "  Started processing event: " + name))
                    return report[i + 1].substr(report[i + 1].find(':') + 1);
            return std::string("(not started)");
        };
        const std::string once = "Quiet Winter On The Border", thrice = "Harvest Fairs";
        if (run == 1) {
            EXPECT_EQ(afterStart(once), "  This event is not yet referenced, base number of allowed occurences 1");
            EXPECT_EQ(afterStart(thrice), "  This event is not yet referenced, base number of allowed occurences 3");
        } else {
            EXPECT_EQ(afterStart(once), "  Event already referenced, current occurences 1 Max allowed: 1   >>Sleeping<<");
            EXPECT_EQ(afterStart(thrice), "  Event already referenced, current occurences " + std::to_string(run - 1) +
                                              " Max allowed: 3   <<Active>>");
        }
        // Besides these two, the militia muster acts once (on the first run)
        // and the frontier watch on every run.
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [&](const std::string& line) {
                                    return Holds(line, "Entering triggered actions for event " + once) ||
                                           Holds(line, "Entering triggered actions for event " + thrice);
                                }),
                  run == 1 ? 2 : 1);
        const TEventStates& states = *Game().EventStates();
        ASSERT_TRUE(states.FindByName(once) && states.FindByName(thrice));
        EXPECT_EQ(states.FindByName(once)->Occurences, 1);
        EXPECT_EQ(states.FindByName(once)->MaxOccurs, 1);
        EXPECT_EQ(states.FindByName(thrice)->Occurences, run);
        EXPECT_EQ(states.FindByName(thrice)->MaxOccurs, 3);
    }

    // The scenario events at the end of the event script. The spring rains'
    // flavour message, posted on the first run to Aster alone with its focus
    // on Fennick, reaches AAA's turn file; the harvest fair is
    // held once and re-armed each March (period 2 of the year), so it sleeps
    // after every run but the one of March; no capital has fallen.
    void CheckScenarioEvents(int32_t turn, int run, const std::string& aaaTurnFile) const {
        const std::string rains = "The spring rains swell the rivers of the Western Marches.";
        const auto fileHolds = [](const std::string& file, const std::string& text) {
            std::vector<std::string> lines;
            THost::LoadGameFile(file, lines);
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        if (run == 1) {
            EXPECT_TRUE(fileHolds(aaaTurnFile, rains)) << aaaTurnFile;
            EXPECT_TRUE(has("Flavor Message Generated: Spring Rains On The Marches Region 4 Fennick")) << file;
            // The host file (read last) keeps it in Aster's messages only.
            const auto rainsIn = [&](const char* tag) {
                const TGameEvents& events = Game().Factions()->GetFactionByFactionTag(tag, true)->GetGameEvents();
                std::vector<int32_t> regions;
                for (int32_t i = 0; i < events.Count(); ++i)
                    if (events.Get(i)->Body == rains) regions.push_back(events.Get(i)->RegionUID);
                return regions;
            };
            EXPECT_EQ(rainsIn("AAA"), std::vector<int32_t>{4});
            EXPECT_EQ(rainsIn("BBB"), std::vector<int32_t>{});
        }
        const bool march = ULocalize::GetTurnPeriodIndex(turn) == 2;
        EXPECT_EQ(has("Entering triggered actions for event Harvest Fair Rearmed"), march) << file;
        const TEventState* fair = Game().EventStates()->FindByName("Harvest Fair");
        ASSERT_NE(fair, nullptr);
        EXPECT_EQ(fair->Occurences, march ? 0 : 1);
        EXPECT_EQ(fair->MaxOccurs, 1);
        for (const char* capital : {"Fall Of Eastmark", "Fall Of Westhaven"}) {
            EXPECT_FALSE(has(std::string("Entering triggered actions for event ") + capital)) << file;
            ASSERT_NE(Game().EventStates()->FindByName(capital), nullptr) << capital;
            EXPECT_EQ(Game().EventStates()->FindByName(capital)->Occurences, 0) << capital;
        }
    }

    // The militia muster of the first run: the new stack was selected again
    // by its script name, and the host file holds it with the militia
    // regiment whose first element carries the flavour name.
    void CheckMilitiaMuster(int32_t turn, int run) {
        if (run != 1) return;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [](const std::string& line) {
                                    return Holds(line, "SelectGroups, 1 Group selected: Homeland Militia");
                                }),
                  1);
        EXPECT_EQ(report.front(), "No error in this script");
        // The new stack is bloodied and seasoned at once.
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [](const std::string& line) {
                                    return Holds(line, "ChgGroupCohesion:") && Holds(line, "Homeland Militia") &&
                                           Holds(line, "cohesion changed by -40 %");
                                }),
                  1);
        const TFaction* aaa = Game().Factions()->GetFactionByFactionTag("AAA", true);
        ASSERT_NE(aaa, nullptr);
        // The stack takes its name from its commanding unit once refreshed.
        const TGroup* muster = nullptr;
        for (int32_t g = 0; g < aaa->Count(); ++g)
            if (const TGroup* group = aaa->Get(g); group->Count() == 1 && group->GetUnit(0)->UnitType == 8 &&
                                                   group->GetUnit(0)->Count() > 0 &&
                                                   group->GetUnit(0)->Get(0)->Name == "Ashford Volunteers")
                muster = group;
        ASSERT_NE(muster, nullptr);
        EXPECT_GT(muster->UID, 0);
    }

    // Borovia's border orders of the first run give it Fortification
    // Engineering (group 1), which the host file keeps; the fortified
    // frontier finds the group on every run.
    void CheckFrontierOrders(int32_t turn, int run) {
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const TFaction* bbb = Game().Factions()->GetFactionByFactionTag("BBB", true);
        ASSERT_NE(bbb, nullptr);
        const auto count = [&](const std::string& a, const std::string& b) {
            return std::count_if(report.begin(), report.end(),
                                 [&](const std::string& line) { return Holds(line, a) && Holds(line, b); });
        };
        EXPECT_EQ(count("AddFacModifiers, list for Faction " + bbb->GetName(), "modifier(s)"), run == 1 ? 1 : 0);
        EXPECT_EQ(count("FacModifierExists: Checking 1 Fortification Engineering", ": result is  True"), 1) << file;
        EXPECT_TRUE(const_cast<TFaction*>(bbb)->FM_GetModifierGroups().Contains(1, false));
    }

    // The first turn's defence of Aster's homeland: 1850 opens at war in
    // Highmoor; when the Borovian raiders strike first (Aster's pickets may
    // strike before them), Aster's attack rule wakes Homeland Invaded (one
    // more occurrence for each attack), which then runs once; the militia of
    // the muster holds its ground; the host file keeps Aster's garrison
    // entry and its attack rule, read back as area and event.
    void CheckHomelandDefence(int32_t turn, int run) {
        if (run != 1) return;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        const bool invadedRan = has("Entering triggered actions for event Homeland Invaded");
        EXPECT_TRUE(has("Entering triggered actions for event Militia Holds Its Ground")) << file;
        EXPECT_TRUE(has("has now this fixation value:  2 in region")) << file;
        const TFaction* aaa = Game().Factions()->GetFactionByFactionTag("AAA", true);
        ASSERT_NE(aaa, nullptr);
        EXPECT_EQ(aaa->GarrisonInfos, "-1|-1|30|10|Gar1|Gar2|Gar3|Gar4&");
        ASSERT_EQ(aaa->AttackRules.Count(), 2);
        EXPECT_EQ(aaa->AttackRules.Get(0), "3");
        EXPECT_EQ(aaa->AttackRules.Get(1), "Homeland Invaded");
        const TEventState* invaded = Game().EventStates()->FindByName("Homeland Invaded");
        ASSERT_NE(invaded, nullptr);
        EXPECT_EQ(invaded->Occurences, invadedRan ? 1 : 0);
        EXPECT_GE(invaded->MaxOccurs, invaded->Occurences);
    }

    // The events of the people and their lands on the first run: Aster's
    // railway to Saltmouth (level 2 in the host file, read last) and the
    // town it plans at the Highmoor crossing.
    void CheckRailAndTown(int32_t turn, int run) const {
        if (run != 1) return;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        EXPECT_TRUE(has(":  Transport Level Saltmouth set to 2")) << file;
        EXPECT_TRUE(has(":  SetPlannedCityName Highmoor set to Highmoor Cross")) << file;
        EXPECT_EQ(Game().RegionCmns()->Get(7)->TransportLvl, 2);
    }

    // The calendar events of the turn's script: the spring muster holds on
    // the first of March (turn 3) and every third turn after it, the omens
    // roll a chance of 40; the treasury and frontier watch test their
    // faction and region; all without error (CheckEventScriptRun).
    void CheckCalendarEvents(int32_t turn) const {
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        EXPECT_EQ(has("Entering triggered actions for event Spring Muster"), turn >= 3 && (turn - 3) % 3 == 0) << turn;
        EXPECT_TRUE(has("Min date evaluated: 1850/03/01 converted to turn  3 current turn " + std::to_string(turn)))
            << turn;
        EXPECT_TRUE(has("Probability evaluated: Probability 40 rolled ")) << turn;
        // Aster's treasury is weighed against Borovia's every turn; the
        // Highmoor watch asks who holds Highmoor before its other tests.
        EXPECT_TRUE(has("EvalMoney: Evaluating against")) << turn;
        EXPECT_TRUE(has("EvalRgnOwned: Checking 5 Highmoor is owned")) << turn;
    }

    // The measures and conditions of the first run on units, events, the
    // selection and structures: Aster holds no region of victory points in
    // 1850 and both homelands' (none) entirely; its two cities stand in its
    // homeland (the area's full name, Kingdom of Aster); the muster roll
    // picks a unit there, and the volunteers of the militia muster are
    // found by their element's name.
    void CheckMusterRoll(int32_t turn, int run) const {
        if (run != 1) return;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        for (const char* line :
             {"Count VP: Kingdom of Aster possess:  0  VP(s), value stored in esvIntVar7",
              "controls entirely 2 area(s), value stored in esvIntVar8",
              "EvalStrucCount: Kingdom of Aster Count of structures in area Kingdom of Aster found 2 Evaluating 2 >= "
              "2 : True",
              "EvalEvent evaluated: Checking Spring Rains On The Marches 1 at least equal to 1 True",
              "PickUnit command (Area), picked this unit",
              "found as an unit which have a sub unit of name Ashford Volunteers",
              "Entering triggered actions for event Homeland Muster Roll",
              "Entering triggered actions for event Volunteers Stand Ready"})
            EXPECT_TRUE(has(line)) << line;
    }

    // The field works granted on the first run: the report line of the
    // event's ChangeStrucPool, and Aster's fort pool one higher in the host
    // file (read last) than in the scenario.
    void CheckFieldWorks(int32_t turn, int run, int32_t scenarioPool) const {
        if (run != 1) return;
        constexpr int32_t FortDef = 1;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        TFaction* aster = Game().Factions()->GetFactionByFactionTag("AAA", true);
        ASSERT_NE(aster, nullptr);
        int32_t pool = 0;
        aster->StructurePool.TryGetValue(FortDef, pool, 0);
        EXPECT_EQ(pool, scenarioPool + 1);
        const std::string line = " ChangeStrucPool " + aster->GetName() +
                                 " New Force Pool for structure (UID/Name) is 1 Fort " +
                                 std::to_string(aster->GetStrucPool(FortDef));
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [&](const std::string& text) {
                                    return text.size() >= line.size() &&
                                           text.compare(text.size() - line.size(), line.size(), line) == 0;
                                }),
                  1)
            << file;
    }

    // Aster weighs the border on the first run: it holds its capital, stands
    // ill with Borovia, its line infantry's generation is not obsolete,
    // Westhaven belongs to a kingdom, and its side's power is weighed around
    // Westhaven (CheckEventScriptRun finds no error or warning line).
    void CheckBorderWeighing(int32_t turn, int run) const {
        if (run != 1) return;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        for (const char* line : {"EvalHasCapital: Kingdom of Aster Has her capital under control True",
                                 "EvalFacRelationships: Evaluating versus Borovian Empire",
                                 "IsObsoleteModelGen: Checking if this Model Generation Tag is NOT obsolete",
                                 "EvalRgnOwnerKind: 0 Westhaven owned by a faction kind of value 1 True",
                                 "CheckPowerRatio Around 0 Westhaven Dist =  1 for Kingdom of Aster Test done:"})
            EXPECT_TRUE(has(line)) << line << " in " << file;
    }

    // The war levy Aster may order once more and Borovia's officer corps,
    // both of the first run: their report lines, and in the host file (read
    // last) Borovia's leaders allowed by rank and its provisional leaders.
    void CheckLevyAndOfficers(int32_t turn, int run, int32_t scenarioRankOne,
                              const std::string& scenarioProvLeaders) const {
        const TFaction* bbb = Game().Factions()->GetFactionByFactionTag("BBB", true);
        ASSERT_NE(bbb, nullptr);
        EXPECT_EQ(bbb->LeaderPool.GetValue(1), scenarioRankOne + 1);
        EXPECT_EQ(bbb->ProvLeaders.ToFieldText(), scenarioProvLeaders + "3|");
        if (run != 1) return;
        const std::string file = Root() + "/MOX/Scripts/ScriptReport" + std::to_string(turn) + ".txt";
        const std::vector<std::string> report = TestSupport::ReadLines(file);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        EXPECT_TRUE(has(":  Current Region Decisions allowed Levy War Taxes ")) << file;
        EXPECT_TRUE(has(":  Number allowed for rank 1 : " + std::to_string(scenarioRankOne + 1))) << file;
        EXPECT_TRUE(has(":  AddProvLeaders " + bbb->GetName() + " Leader 3 " + UUnitDef::ListUnitDefs->Get(3)->Name +
                        " added."))
            << file;
    }
};

} // namespace

TEST_F(BackgroundHostTest, ThreeTurnsAreHostedFromTheCommandLine) {
    const std::string scenario = UGlobVar::ScensFolder + "/1850.scn";
    std::vector<std::string> scenarioLines;
    UPlatFiles::ReadLines(scenario, scenarioLines);
    ASSERT_TRUE(Game().UnSerialize(&scenarioLines));
    int32_t scenarioFortPool = 0;
    Game().Factions()->GetFactionByFactionTag("AAA", true)->StructurePool.TryGetValue(1, scenarioFortPool, 0);
    const TFaction* scenarioBorovia = Game().Factions()->GetFactionByFactionTag("BBB", true);
    const int32_t scenarioRankOne = scenarioBorovia->LeaderPool.GetValue(1);
    const std::string scenarioProvLeaders = scenarioBorovia->ProvLeaders.ToFieldText();
    // The stacks with a move order, with their paths.
    std::map<int32_t, std::vector<int32_t>> moving;
    for (int32_t i = 0; i < Game().Factions()->Count(); ++i) {
        TFaction& faction = *Game().Factions()->Get(i);
        for (int32_t g = 0; g < faction.Count(); ++g) {
            TGroup& group = *faction.Get(g);
            if (group.EndSubSpace == group.StartSubSpace || group.GetPathList().Count() < 2) continue;
            for (int32_t p = 0; p < group.GetPathList().Count(); ++p)
                moving[group.UID].push_back(group.GetPathList().GetValue(p));
        }
    }
    ASSERT_FALSE(moving.empty());

    const std::string folder = PrepareGame(scenario) + "/";
    const std::string title = "1850";
    ASSERT_EQ(folder, UGlobVar::SavesFolder + "/1850/");
    const int32_t days = UGlobProc::DaysPerTurn;
    const int32_t firstTurn = Game().FirstTurn;
    std::vector<std::string> factions; // the file identifiers of the factions that are not passive
    for (int32_t i = 0; i < Game().Factions()->Count(); ++i)
        if (Game().Factions()->Get(i)->IsFullFaction())
            factions.push_back(Game().Factions()->Get(i)->GetFactionFileID());
    const std::string aaa = Game().Factions()->GetFactionByFactionTag("AAA", true)->GetFactionFileID();
    const std::string savedGame = title + "/" + THost::GetTurnFileName(title, aaa);
    const std::string hostFile = folder + THost::GetHostFileName(title + ".hst");
    auto turnFile = [&](const std::string& id) { return folder + THost::GetTurnFileName(title, id); };

    int32_t turn = ReadFigures(hostFile).Turn;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("turn " + std::to_string(run));
        if (run == 2) {
            // Without BBB's orders: the question, nothing hosted, no game file changed.
            std::map<std::string, std::string> before;
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().extension() != ".ord")
                    before[entry.path().string()] = TestSupport::ReadFile(entry.path().string());
            EXPECT_EQ(RunHost(savedGame), 1);
            EXPECT_TRUE(Holds(TestSupport::ReadFile(Dir.File("err.txt")),
                              ErrorLine({"TGameSim.EndTurn", "No orders from a human faction:"})));
            const std::vector<std::string> log = MainLog();
            EXPECT_TRUE(Has(log, Line({"TGameStatesHandler.ShowYesNoDialog", "True", "purpose", "7", "answered", "False"})))
                << TestSupport::ReadFile(LogFile("!Main log.txt"));
            EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
                return line.find("Starting Hosting Phase") != std::string::npos;
            }));
            for (const auto& [file, text] : before) EXPECT_EQ(TestSupport::ReadFile(file), text) << file;
        }
        // BBB's player saves its orders (the first turn hands a human
        // faction without them to the computer).
        SaveOrdersOfBBB(folder, title + ".hst");
        if (run == 1) OrderDepotOfAAA(turnFile(aaa));

        // The last turn records replays (off for play).
        if (run == 3) SetGeneralOption("inoReplay", "1");
        ASSERT_EQ(RunHost(savedGame), 0) << TestSupport::ReadFile(Dir.File("err.txt"));
        const std::vector<std::string> log = MainLog();
        EXPECT_FALSE(HasFault(log)) << TestSupport::ReadFile(LogFile("!Main log.txt"));
        // The settings step, then the background host's own lines in order.
        std::vector<std::string> bg;
        for (const std::string& line : log)
            if (line.rfind(BgLine(""), 0) == 0 || line.find("BgHosting") != std::string::npos) bg.push_back(line);
        const std::string banner = "*****                 Zul Background Hosting                               *****";
        const std::vector<std::string> expected = {
            BgLine(Stars), BgLine(banner), BgLine(Stars), Line({"BgHosting", "Data to Host:", savedGame}),
            BgLine(Stars), BgLine("Initializing..."), BgLine("Creating TerrainDefs"), BgLine("Creating Areas"),
            BgLine("Creating Theaters"), BgLine("Creating AbiDefs"), BgLine("Creating StrucDefs"),
            BgLine("Creating FactionDefs"), BgLine("Creating RegionDefs"), BgLine("Creating GameSim"),
            BgLine(Stars), BgLine("Loading Game..."), BgLine(Stars), BgLine("Hosting Process..."),
            BgLine(Stars), BgLine(banner), BgLine(Stars)};
        EXPECT_EQ(bg, expected);
        const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
        EXPECT_LT(at(Line({"Loading Display Options"})), at(Line({"Entering DirectX Initializations"})));
        EXPECT_LT(at(Line({"Entering DirectX Initializations"})), at(BgLine(banner)));
        EXPECT_EQ(CountOf(log, Line({"Host MakeStep"})), days);
        EXPECT_TRUE(Has(log, Line({"Starting Hosting Phase", "Turn", std::to_string(turn - firstTurn)})));
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find("Ended Hosting Phase") != std::string::npos;
        }));

        const std::vector<std::string> hostLog = HostLog();
        if (run == 1) {
            // 1850 opens at war: the Borovian raiders and Aster's stacks in
            // Highmoor fight (tests/smoke/test_MadeGames.cpp follows the
            // battle on a game made by make_game).
            const std::string battle =
                std::string(UProfiler::SeverityTags[0]) + "  A battle occurs in region Highmoor at day ";
            EXPECT_TRUE(std::any_of(hostLog.begin(), hostLog.end(),
                                     [&](const std::string& line) { return line.rfind(battle, 0) == 0; }));
            EXPECT_FALSE(HasFault(hostLog));
            // AAA's ordered depot is paid and built.
            EXPECT_TRUE(std::any_of(hostLog.begin(), hostLog.end(), [](const std::string& line) {
                return line.find("in region Merrow Building new structure: Depot") != std::string::npos;
            }));
        }
        for (int32_t day = 1; day <= days; ++day)
            EXPECT_EQ(CountOf(hostLog, std::string(UProfiler::SeverityTags[0]) + "  Starting MakeStep, day " +
                                           std::to_string(day)),
                      1)
                << day;
        for (const std::string text : {"Starting PostHostProcess", "Finished hosting"})
            EXPECT_TRUE(std::any_of(hostLog.begin(), hostLog.end(), [&](const std::string& line) {
                return line.rfind(UProfiler::SeverityTags[0], 0) == 0 && line.size() >= text.size() &&
                       line.compare(line.size() - text.size(), text.size(), text) == 0;
            })) << text;

        // The next turn's files, and the earlier ones kept in the first backup.
        for (const std::string& file : [&] {
                 std::vector<std::string> files{hostFile};
                 for (const std::string& id : factions) files.push_back(turnFile(id));
                 return files;
             }()) {
            std::vector<std::string> lines;
            THost::LoadGameFile(file, lines);
            // The block's opening line, the world's UID, then the current turn.
            ASSERT_GT(lines.size(), 3u) << file;
            EXPECT_EQ(lines[2], std::to_string(turn + 1)) << file;
        }
        const std::string backup = folder + "Backup1/";
        EXPECT_TRUE(UPlatFiles::FileExists(backup + title + " - Turn" + std::to_string(turn) + ".tag"));
        EXPECT_TRUE(UPlatFiles::FileExists(backup + THost::GetOrdersFileName(title, aaa)));
        EXPECT_FALSE(UPlatFiles::FileExists(folder + THost::GetOrdersFileName(title, aaa)));
        EXPECT_TRUE(UPlatFiles::FileExists(backup + title + ".hst"));
        for (int n = 2; n <= run; ++n)
            EXPECT_TRUE(UPlatFiles::FileExists(folder + "Backup" + std::to_string(n) + "/" + title + " - Turn" +
                                               std::to_string(turn - n + 1) + ".tag"));
        EXPECT_NE(TestSupport::ReadFile(hostFile).find("{Weather"), std::string::npos);

        const TFigures hosted = ReadFigures(hostFile);
        EXPECT_EQ(hosted.Turn, turn + 1);
        // The event phase runs after the turn number moved on.
        CheckEventScriptRun(hosted.Turn, run);
        CheckScenarioEvents(hosted.Turn, run, turnFile(aaa));
        CheckMilitiaMuster(hosted.Turn, run);
        CheckFrontierOrders(hosted.Turn, run);
        CheckHomelandDefence(hosted.Turn, run);
        CheckRailAndTown(hosted.Turn, run);
        CheckCalendarEvents(hosted.Turn);
        CheckMusterRoll(hosted.Turn, run);
        CheckFieldWorks(hosted.Turn, run, scenarioFortPool);
        CheckBorderWeighing(hosted.Turn, run);
        CheckLevyAndOfficers(hosted.Turn, run, scenarioRankOne, scenarioProvLeaders);
        // One replay per human faction, named by its file identifier (BBB's
        // is BOR), with the turn's start and each day.
        std::vector<std::string> replays;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("Replay_", 0) == 0) replays.push_back(entry.path().filename().string());
        std::sort(replays.begin(), replays.end());
        if (run < 3) {
            EXPECT_EQ(replays, std::vector<std::string>{});
        } else {
            EXPECT_EQ(replays, (std::vector<std::string>{"Replay_AAA.rpl", "Replay_BOR.rpl"}));
            TReplay replay(Game().Weather());
            ASSERT_TRUE(replay.Load(folder + "Replay_BOR.rpl"));
            EXPECT_EQ(replay.Infos->Turn, turn);
            EXPECT_EQ(replay.Infos->Faction, Game().Factions()->GetFactionByFactionTag("BBB", true)->GetFactionDef()->UID);
            EXPECT_EQ(replay.Count(), days);
        }
        if (run == 1) {
            // The set-up script's description and records: the header's
            // sides and victory texts, and the majors' record slots.
            std::vector<std::string> header;
            THost::LoadGameFile(hostFile, header);
            ASSERT_GT(header.size(), 14u);
            EXPECT_EQ(std::vector<std::string>(header.begin() + 7, header.begin() + 9),
                      (std::vector<std::string>{"AAA|CCC|", "BBB|KLD|"}));
            EXPECT_EQ(std::vector<std::string>(header.begin() + 13, header.begin() + 15),
                      (std::vector<std::string>{"Hold Westhaven and Saltmouth and take Eastmark",
                                                "Hold Eastmark and Portvane and take Westhaven"}));
            const TFaction* asterHosted = Game().Factions()->GetFactionByFactionTag("AAA", true);
            const TFaction* boroviaHosted = Game().Factions()->GetFactionByFactionTag("BBB", true);
            EXPECT_EQ(boroviaHosted->ScorchEarthInfos, "40|25|50|30|20|Scorched1|Scorched2|Scorched3|Scorched4");
            for (const TFaction* major : {asterHosted, boroviaHosted})
                EXPECT_EQ(std::make_pair(major->MoraleLossLevel, major->MoraleWinLevel), std::make_pair(20, 150));
            EXPECT_EQ(asterHosted->HarborBlockades.Serialize(), "7|5|");
            const TRegion* merrow =
                Game().Factions()->GetFactionByFactionTag("AAA", true)->GetRegions().Fetch(1, false);
            ASSERT_TRUE(merrow && merrow->GetDepot());
            EXPECT_EQ(merrow->GetDepot()->Name, "Merrow Depot");
            // A stack that had a move order went along its path.
            bool moved = false;
            for (const auto& [uid, path] : moving)
                for (const auto& [faction, stacks] : hosted.Stacks)
                    for (const std::string& stack : stacks)
                        if (stack.rfind(std::to_string(uid) + " in ", 0) == 0) {
                            const int32_t region = std::stoi(stack.substr(stack.find(" in ") + 4));
                            const auto where = std::find(path.begin(), path.end(), region);
                            moved = moved || (where != path.end() && where != path.begin());
                        }
            EXPECT_TRUE(moved);
        }
        turn = hosted.Turn;
    }

    // The last host file written again as the host writes it reads back the same.
    const TFigures hosted = ReadFigures(hostFile);
    THost& host = *Game().Host();
    Game().GameFileMode = 1;
    host.WritingHostFile = true;
    std::vector<std::string> copy;
    ASSERT_TRUE(Game().Serialize(&copy, nullptr));
    host.WritingHostFile = false;
    Game().Flush();
    ASSERT_TRUE(Game().UnSerialize(&copy));
    EXPECT_EQ(FiguresOf(Game()), hosted);

    // Each faction's turn file: the same turn, the same own stacks.
    for (int32_t i = 0; i < int32_t(hosted.Factions.size()); ++i) {
        const int32_t uid = std::stoi(hosted.Factions[i]);
        const TFaction* faction = Game().Factions()->GetFactionByUID(uid, false);
        ASSERT_TRUE(faction);
        if (!faction->IsFullFaction()) continue;
        const std::string id = faction->GetFactionFileID();
        SCOPED_TRACE(id);
        const TFigures seen = ReadFigures(turnFile(id));
        EXPECT_EQ(seen.Turn, hosted.Turn);
        EXPECT_EQ(seen.Stacks.at(uid), hosted.Stacks.at(uid));
    }
}

using SmokeFiles::ChangedFiles;
using SmokeFiles::TreeOf;
using SmokeFiles::WriteLines;

// A turn that cannot be hosted: exit status 1, the reason on standard error
// (the log's own line), the end line on standard output, and the game's
// files as they were, also for a refused order file of a human player.
TEST_F(BackgroundHostTest, EachFailureEndsWithItsReasonOnStandardErrorAndItsExitStatus) {
    const std::string scenario = UGlobVar::ScensFolder + "/1850.scn";
    const std::string folder = PrepareGame(scenario) + "/";
    const std::string title = "1850";
    const std::string aaa = Game().Factions()->GetFactionByFactionTag("AAA", true)->GetFactionFileID();
    const int32_t aaaUID = Game().Factions()->GetFactionByFactionTag("AAA", true)->UID;
    const std::string bbb = Game().Factions()->GetFactionByFactionTag("BBB", true)->GetFactionFileID();
    const std::string savedGame = title + "/" + THost::GetTurnFileName(title, aaa);
    const std::string hostFile = folder + title + ".hst";
    const std::string hostText = TestSupport::ReadFile(hostFile);
    std::unique_ptr<UPlatFiles::TFileLock> otherHost;
    struct TCase {
        const char* Name;
        std::function<void()> Spoil, Mend;
        std::string SavedGame;
        std::string Reason; // the start of the reason's line on standard error
    };
    // The host file with its lines changed.
    const auto rewriteHostFile = [&](const std::function<void(std::vector<std::string>&)>& change) {
        std::vector<std::string> lines;
        UPlatFiles::ReadLines(hostFile, lines);
        change(lines);
        WriteLines(hostFile, lines);
    };
    const auto restoreHostFile = [&] { std::ofstream(hostFile, std::ios::binary) << hostText; };
    // The lines of the second faction block: its opening and closing lines.
    const auto secondFactionBlock = [](const std::vector<std::string>& lines) {
        std::vector<size_t> opens;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "  {Faction}") opens.push_back(i);
        size_t close = opens.at(1);
        while (lines.at(close) != "  {/Faction}") ++close;
        return std::make_pair(opens.at(1), close);
    };
    const std::vector<TCase> cases = {
        {"no saved game", [] {}, [] {}, title + "/" + title + "~ZZZ.trn",
         ErrorLine({"BgHosting", "No saved game at", UGlobVar::SavesFolder + "/" + title + "/" + title + "~ZZZ.trn"})},
        {"another host at work", [&] { otherHost = std::make_unique<UPlatFiles::TFileLock>(folder); },
         [&] { otherHost.reset(); }, savedGame,
         ErrorLine({"BgHosting", "The game folder is in use by another host:", folder, "held by another process"})},
        {"a first backup that is a file", [&] { std::ofstream(folder + "Backup1", std::ios::binary) << "x"; },
         [&] { fs::remove(folder + "Backup1"); }, savedGame,
         ErrorLine({"THost.CheckBackupFolders", "A backup is not a folder:", folder + "Backup1"})},
        {"no host file", [&] { fs::rename(hostFile, hostFile + ".away"); },
         [&] { fs::rename(hostFile + ".away", hostFile); }, savedGame,
         ErrorLine({"BgHosting", "No host file at", hostFile})},
        {"a host file one turn older",
         [&] {
             rewriteHostFile(
                 [](std::vector<std::string>& lines) { lines[2] = std::to_string(std::stoi(lines[2]) - 1); });
         },
         restoreHostFile, savedGame, ErrorLine({"THost.ProcessTurn", "The host file is at turn"})},
        {"a host file whose faction block is cut in the middle",
         [&] {
             rewriteHostFile([&](std::vector<std::string>& lines) {
                 const auto [open, close] = secondFactionBlock(lines);
                 lines.resize(open + (close - open) / 2);
             });
         },
         restoreHostFile, savedGame,
         LogLines::Expected(1, {"TGameSim.UnSerialize", "Wrong end tag, found:"})},
        {"a host file whose faction block lost its second half",
         [&] {
             rewriteHostFile([&](std::vector<std::string>& lines) {
                 const auto [open, close] = secondFactionBlock(lines);
                 lines.erase(lines.begin() + std::ptrdiff_t(open + (close - open) / 2),
                             lines.begin() + std::ptrdiff_t(close + 1));
             });
         },
         restoreHostFile, savedGame, ErrorLine({"TGameSim.UnSerialize", "Exception caught:", "The faction block of line"})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Spoil();
        auto before = TreeOf(folder);
        before.erase(folder + THost::GetOrdersFileName(title, aaa));
        EXPECT_EQ(RunHost(c.SavedGame), 1);
        const std::string err = TestSupport::ReadFile(Dir.File("err.txt"));
        EXPECT_TRUE(Holds(err, c.Reason)) << err;
        EXPECT_TRUE(Holds(err, "The turn was not hosted")) << err;
        EXPECT_NE(TestSupport::ReadFile(Dir.File("out.txt")).find("| Errors and critical entries: "), std::string::npos);
        // The player's orders are saved before the host file is read.
        auto after = TreeOf(folder);
        after.erase(folder + THost::GetOrdersFileName(title, aaa));
        EXPECT_EQ(ChangedFiles(before, after), std::vector<std::string>());
        c.Mend();
    }

    // BBB's orders carrying AAA's UID: refused, and the turn, which is not
    // played without a human player's orders, is not hosted.
    SaveOrdersOfBBB(folder, title + ".hst");
    const std::string bbbOrders = folder + THost::GetOrdersFileName(title, bbb);
    std::vector<std::string> orders;
    UPlatFiles::ReadLines(bbbOrders, orders);
    orders[1] = std::to_string(aaaUID);
    WriteLines(bbbOrders, orders);
    const int32_t turn = ReadFigures(hostFile).Turn;
    EXPECT_EQ(RunHost(savedGame), 1);
    const std::string err = TestSupport::ReadFile(Dir.File("err.txt"));
    EXPECT_TRUE(Holds(err, ErrorLine({"THost.PreHostProcess", "Order file refused, it holds the faction UID",
                                      std::to_string(aaaUID)})))
        << err;
    EXPECT_TRUE(Holds(err, "The turn was not hosted")) << err;
    EXPECT_EQ(ReadFigures(hostFile).Turn, turn);
}

TEST_F(BackgroundHostTest, AMissingSavedGameHostsNothing) {
    EXPECT_EQ(RunHost("Nowhere/Nowhere~AAA.trn"), 1);
    const std::vector<std::string> log = MainLog();
    EXPECT_TRUE(Has(log, BgLine("Saved Game does not exists...  Exiting."))) << TestSupport::ReadFile(LogFile("!Main log.txt"));
    EXPECT_FALSE(Has(log, Line({"Host MakeStep"})));
    const std::string err = TestSupport::ReadFile(Dir.File("err.txt"));
    EXPECT_TRUE(Holds(err, ErrorLine({"BgHosting", "No saved game at", UGlobVar::SavesFolder + "/Nowhere/Nowhere~AAA.trn"})))
        << err;
    EXPECT_TRUE(Holds(err, ErrorLine({"BgHosting", "The turn was not hosted:", "Nowhere/Nowhere~AAA.trn"}))) << err;
}

// BBB's order file holding a stack of AAA, with its units and elements, as a
// stack of its own: the host takes from an order file only the elements its
// faction held, so BBB gains none of AAA's.
TEST_F(BackgroundHostTest, AnOrderFileNamingAnotherFactionsStackGainsNothing) {
    const std::string scenario = UGlobVar::ScensFolder + "/1850.scn";
    const std::string folder = PrepareGame(scenario) + "/";
    const std::string title = "1850";
    TFaction* aaaFaction = Game().Factions()->GetFactionByFactionTag("AAA", true);
    const std::string aaa = aaaFaction->GetFactionFileID();
    const int32_t aaaUID = aaaFaction->UID;
    const int32_t bbbUID = Game().Factions()->GetFactionByFactionTag("BBB", true)->UID;
    const std::string bbb = Game().Factions()->GetFactionByFactionTag("BBB", true)->GetFactionFileID();
    const std::string hostFile = folder + title + ".hst";
    SaveOrdersOfBBB(folder, title + ".hst");

    // AAA's first stack in the host file, one level less indented.
    std::vector<std::string> host;
    UPlatFiles::ReadLines(hostFile, host);
    size_t at = 0;
    while (!(host.at(at) == "  {Faction}" && host.at(at + 1) == "  " + std::to_string(aaaUID))) ++at;
    while (host.at(at) != "    {Group}") ++at;
    std::vector<std::string> stack;
    for (; host.at(at) != "    {/Group}"; ++at) stack.push_back(host[at].substr(2));
    stack.push_back("  {/Group}");
    const std::string bbbOrders = folder + THost::GetOrdersFileName(title, bbb);
    std::vector<std::string> orders;
    UPlatFiles::ReadLines(bbbOrders, orders);
    const auto group = std::find(orders.begin(), orders.end(), "  {Group}");
    ASSERT_NE(group, orders.end());
    orders.insert(group, stack.begin(), stack.end());
    WriteLines(bbbOrders, orders);

    // The elements each faction holds, by UID.
    const auto elementsOf = [](const TFaction& faction) {
        std::vector<int32_t> uids;
        for (int32_t g = 0; g < faction.Count(); ++g)
            for (int32_t u = 0; u < faction.Get(g)->Count(); ++u)
                for (int32_t e = 0; e < faction.Get(g)->GetUnit(u)->Count(); ++e)
                    uids.push_back(faction.Get(g)->GetUnit(u)->Get(e)->UID);
        std::sort(uids.begin(), uids.end());
        return uids;
    };
    ReadFigures(hostFile);
    const std::vector<int32_t> aaaBefore = elementsOf(*Game().Factions()->GetFactionByUID(aaaUID, true));
    const std::vector<int32_t> bbbBefore = elementsOf(*Game().Factions()->GetFactionByUID(bbbUID, true));
    const int status = RunHost(title + "/" + THost::GetTurnFileName(title, aaa));
    const std::string err = TestSupport::ReadFile(Dir.File("err.txt"));
    // Dropped elements are warnings: the turn is hosted.
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(Holds(err, "unknown to GameSim, dropped")) << err;
    ReadFigures(hostFile);
    const std::vector<int32_t> bbbAfter = elementsOf(*Game().Factions()->GetFactionByUID(bbbUID, true));
    for (const int32_t uid : aaaBefore)
        EXPECT_FALSE(std::binary_search(bbbAfter.begin(), bbbAfter.end(), uid)) << uid;
    EXPECT_LE(bbbAfter.size(), bbbBefore.size());
}
