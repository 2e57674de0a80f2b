// The bundled scenarios played the way a host plays them: "make_game" makes a
// game in a copy of the program folder, "zul host" hosts its turns, and this
// program reads the files they wrote with the engine's own reader. The
// scenarios' rules come from their rules lines (the module's settings read
// them): 1850 at war under the simple economy, fighting in Highmoor on the
// first hosted turn; 1855 under the advanced economy and the political
// mode; both with research.
#include "affairs/UGameEvent.h"
#include "affairs/UResearch.h"
#include "core/LogLines.h"
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "smoke/ProgramFolderTest.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool TextHolds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return TextHolds(line, part); });
}

class MadeGameTest : public ProgramFolderTest {
protected:
    MadeGameTest() : ProgramFolderTest({"zul", "make_game"}) {}

    std::vector<std::string> Log(const std::string& name) const {
        return LogLines::Bodies(Root() + "/MOX/Logs/" + name);
    }

    // Runs a tool of the program folder; its exit status, its standard
    // output in Out and its standard error in Err.
    int Run(const std::string& arguments) {
        const std::string command = "cd '" + Root() + "' && SDL_VIDEODRIVER=no-such-driver ./" + arguments + " >'" +
                                    Dir.File("out.txt") + "' 2>'" + Dir.File("err.txt") + "'";
        const int status = std::system(command.c_str());
        Out = TestSupport::ReadFile(Dir.File("out.txt"));
        Err = TestSupport::ReadFile(Dir.File("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A new game from the scenario for the factions named (the first is the
    // player's, every one is played by a human): the saved game to host.
    std::string MakeGame(const std::string& arguments) {
        EXPECT_EQ(Run("make_game " + arguments), 0) << Err;
        std::string saved = Out;
        while (!saved.empty() && (saved.back() == '\n' || saved.back() == '\r')) saved.pop_back();
        return saved;
    }
    int Host(const std::string& saved) { return Run("zul host '" + saved + "'"); }

    // The world of a game file of the game folder, read as the host reads it.
    TGameSim& Read(const std::string& file) {
        std::vector<std::string> lines;
        THost::LoadGameFile(UGlobVar::SavesFolder + "/" + file, lines);
        EXPECT_TRUE(Game().UnSerialize(&lines)) << file;
        return Game();
    }
    TFaction* Faction(const char* tag) const { return Game().Factions()->GetFactionByFactionTag(tag, true); }

    std::string Out, Err;
};

// The hits of a faction's stacks of those UIDs (a stack gone counts none).
int32_t HitsOf(const TFaction& faction, const std::set<int32_t>& stacks) {
    int32_t hits = 0;
    for (int32_t g = 0; g < faction.Count(); ++g)
        if (const TGroup* group = faction.Get(g); stacks.count(group->UID))
            for (int32_t u = 0; u < group->Count(); ++u) hits += group->GetUnit(u)->GetTotalHits(false);
    return hits;
}

std::set<int32_t> StacksIn(const TFaction& faction, int32_t region) {
    std::set<int32_t> stacks;
    for (int32_t g = 0; g < faction.Count(); ++g)
        if (faction.Get(g)->StartSubSpace == region) stacks.insert(faction.Get(g)->UID);
    return stacks;
}

// The battle outcome messages (won 23, lost 24, draw 25) of the region.
std::vector<int32_t> OutcomesOf(const TFaction& faction, int32_t region) {
    std::vector<int32_t> outcomes;
    TGameEvents& events = faction.GetGameEvents();
    for (int32_t i = 0; i < events.Count(); ++i)
        if (const TGameEvent* event = events.Get(i);
            event->RegionUID == region && event->SubType >= 23 && event->SubType <= 25)
            outcomes.push_back(event->SubType);
    return outcomes;
}

int32_t ProgressOf(const TFaction& faction, int32_t research) {
    const TResearchItem* item = faction.Research->Fetch(research);
    return item ? item->Progress : 0;
}

} // namespace

// 1850 opens at war: the Borovian raiders in Highmoor fight Aster's pickets,
// Border Corps and garrison on the first hosted turn. Then the README's second turn:
// Borovia's player hosts BOR's turn file (its orders are saved, the turn
// waits for Aster's) and Aster's player hosts the turn.
TEST_F(MadeGameTest, The1850WarFightsInHighmoorOnTheFirstHostedTurn) {
    constexpr int32_t Highmoor = 5, RifledMuskets = 0;
    const std::string saved = MakeGame("1850 AAA BBB");
    ASSERT_EQ(saved, "1850/1850~AAA.trn");
    Read("1850/1850.hst");
    ASSERT_TRUE(Faction("AAA")->IsEnemyOf(Faction("BBB")));
    const std::set<int32_t> aster = StacksIn(*Faction("AAA"), Highmoor), borovia = StacksIn(*Faction("BBB"), Highmoor);
    ASSERT_FALSE(aster.empty());
    ASSERT_FALSE(borovia.empty());
    const int32_t asterHits = HitsOf(*Faction("AAA"), aster), boroviaHits = HitsOf(*Faction("BBB"), borovia);
    const int32_t money = Faction("AAA")->GetMoney();
    EXPECT_EQ(ProgressOf(*Faction("AAA"), RifledMuskets), 0);

    ASSERT_EQ(Host(saved), 0) << Err;
    const std::vector<std::string> hostLog = Log("!HostLog.txt");
    EXPECT_TRUE(AnyLineHolds(hostLog, "  A battle occurs in region Highmoor at day "));
    // The battle log channel: elements fire and assault.
    const std::vector<std::string> battleLog = Log("!BattleLog.txt");
    const auto acted = [&](const std::string& action) {
        return std::any_of(battleLog.begin(), battleLog.end(), [&](const std::string& line) {
            return TextHolds(line, "  Picked: ") && line.size() > action.size() &&
                   line.compare(line.size() - action.size(), action.size(), action) == 0;
        });
    };
    EXPECT_TRUE(acted(" firing"));
    EXPECT_TRUE(acted(" assaulting"));
    EXPECT_TRUE(AnyLineHolds(battleLog, "*** Start of action # "));
    // The simple economy pays the region owners and the upkeep is charged.
    EXPECT_TRUE(AnyLineHolds(hostLog, "Kingdom of Aster UnitUpkeep: "));

    Read("1850/1850.hst");
    EXPECT_LT(HitsOf(*Faction("AAA"), aster), asterHits);
    EXPECT_LT(HitsOf(*Faction("BBB"), borovia), boroviaHits);
    // Each battle's outcome for both: a win against a loss, or a draw for
    // both (a raid that broke off may be fought again on a later day).
    const std::vector<int32_t> asterOutcome = OutcomesOf(*Faction("AAA"), Highmoor),
                               boroviaOutcome = OutcomesOf(*Faction("BBB"), Highmoor);
    ASSERT_FALSE(asterOutcome.empty());
    ASSERT_EQ(asterOutcome.size(), boroviaOutcome.size());
    for (size_t i = 0; i < asterOutcome.size(); ++i) {
        const std::pair<int32_t, int32_t> outcome{asterOutcome[i], boroviaOutcome[i]};
        EXPECT_TRUE(outcome == std::make_pair(23, 24) || outcome == std::make_pair(24, 23) ||
                    outcome == std::make_pair(25, 25))
            << outcome.first << " " << outcome.second;
    }
    EXPECT_NE(Faction("AAA")->GetMoney(), money);
    EXPECT_GT(ProgressOf(*Faction("AAA"), RifledMuskets), 0);
    EXPECT_EQ(ZUProcUtils::GetField(Game().SerializeRules(), 26, '|', 0), "1"); // the simple economy
    const int32_t turn = Game().CurrentTurn;

    // The second turn: BBB's orders come from hosting BOR's turn file.
    EXPECT_EQ(Host("1850/1850~BOR.trn"), 1);
    EXPECT_TRUE(TextHolds(Err, "No orders from a human faction:")) << Err;
    EXPECT_TRUE(UPlatFiles::FileExists(UGlobVar::SavesFolder + "/1850/1850~BOR.ord"));
    ASSERT_EQ(Host(saved), 0) << Err;
    EXPECT_EQ(Read("1850/1850.hst").CurrentTurn, turn + 1);
    EXPECT_TRUE(UPlatFiles::FileExists(UGlobVar::SavesFolder + "/1850/Backup1/1850~BOR.ord"));
}

// 1855 plays the advanced economy and the political mode from its rules
// line: the hosted turn runs the political phases, the trade areas' markets,
// the taxes, the power usage and the population's growth, moves by rail,
// the next host file keeps the modes, and research goes on.
TEST_F(MadeGameTest, The1855GamePlaysItsPoliticsAndMarketsAndKeepsItsModes) {
    constexpr int32_t RifledMuskets = 0;
    const std::string saved = MakeGame("1855 AAA BBB");
    ASSERT_EQ(saved, "1855/1855~AAA.trn");
    Read("1855/1855.hst");
    EXPECT_EQ(ProgressOf(*Faction("AAA"), RifledMuskets), 0);
    ASSERT_EQ(Host(saved), 0) << Err;
    const std::vector<std::string> hostLog = Log("!HostLog.txt");
    // Lines by their first value and a later part (the logger pads the
    // first value of a line).
    const std::pair<const char*, const char*> lines[] = {
        {"  Starting CheckForInternalCrisis", ""},
        {"  No Eco Crisis ever went on.", ""},
        {"  Starting CheckPoliticalSystem", ""},
        {"  Kingdom of Aster", " Queen Maren I lives another turn"},
        {"  Starting CheckStructureProductions", ""},
        {"  Production from:", " 0 Western Theater added to stock: Grain Qte: "},
        {"  Alter prices coeff, Area", " 0 Western Theater Merchandise: Grain New Coeff to apply: "},
        {"  Starting CheckOthersTaxes", ""},
        {"  CheckPowerConsumption, AllPowerUsage", " Kingdom of Aster "},
        {"  Population Variation in region", " 0 Westhaven : "}};
    for (const auto& [first, later] : lines)
        EXPECT_TRUE(std::any_of(hostLog.begin(), hostLog.end(), [&](const std::string& line) {
            return TextHolds(line, first) && TextHolds(line, later);
        })) << first << later;

    TGameSim& game = Read("1855/1855.hst");
    const std::string rules = game.SerializeRules();
    // Economy, commerce and social modes 2 (fields 26, 27, 30), political mode 1 (field 42).
    for (const auto& [field, value] : {std::pair{26, "2"}, {27, "2"}, {30, "2"}, {32, "1"}, {42, "1"}})
        EXPECT_EQ(ZUProcUtils::GetField(rules, field, '|', 0), value) << field;
    EXPECT_GT(ProgressOf(*Faction("AAA"), RifledMuskets), 0);
    // Rail moves: the Railway Staff redeployed from Westhaven to Ashford.
    constexpr int32_t Ashford = 2;
    const TFaction& aster = *Faction("AAA");
    std::vector<int32_t> staff;
    for (int32_t g = 0; g < aster.Count(); ++g)
        if (aster.Get(g)->GetName() == "Railway Staff") staff.push_back(aster.Get(g)->StartSubSpace);
    EXPECT_EQ(staff, std::vector<int32_t>{Ashford});
}

// A scenario whose rules line has fewer fields than the reader needs plays
// the rules of the settings: the host file make_game writes holds them.
TEST_F(MadeGameTest, AScenarioWithAShortRulesLinePlaysTheSettingsRules) {
    std::vector<std::string> lines;
    ASSERT_TRUE(UPlatFiles::ReadLines(UGlobVar::ScensFolder + "/1850.scn", lines));
    ASSERT_GT(lines.size(), 27u);
    const std::string line = lines[27];
    size_t cut = 0;
    for (int32_t n = 0; n < 38; ++n) cut = line.find('|', cut) + 1;
    lines[27] = line.substr(0, cut - 1);
    ASSERT_EQ(ZUProcUtils::CountFields(lines[27], '|'), 38);
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    ASSERT_TRUE(UPlatFiles::WriteFile(UGlobVar::ScensFolder + "/Short.scn", text));
    // The rules as the module's settings give them.
    USettings::ResetToDefaults();
    USettings::LoadSettings(UGlobVar::SettingsFolder);
    const std::string settings = Game().SerializeRules();
    ASSERT_NE(settings, line);

    EXPECT_EQ(MakeGame("Short AAA"), "Short/Short~AAA.trn");
    std::vector<std::string> host;
    THost::LoadGameFile(UGlobVar::SavesFolder + "/Short/Short.hst", host);
    ASSERT_GT(host.size(), 27u);
    EXPECT_EQ(host[27], settings);
}

// The same made game hosted twice, each time from its folder as make_game
// left it, by two runs of the program: the computer's data dumps (every
// region's values for every computer faction) are the same. The first run
// reads the module's definition files and writes their caches, the second
// reads the caches: what a model file gives its abilities comes back alike.
TEST_F(MadeGameTest, TwoHostingsOfTheSameGameWriteTheSameComputerDataDumps) {
    const std::string saved = MakeGame("1855 AAA");
    ASSERT_EQ(saved, "1855/1855~AAA.trn");
    const std::string game = Root() + "/MOX/Saves/1855", made = Dir.File("made"), ai = Root() + "/MOX/Logs/AI";
    fs::copy(game, made, fs::copy_options::recursive);
    std::map<std::string, std::string> dumps[2];
    for (std::map<std::string, std::string>& dump : dumps) {
        fs::remove_all(game);
        fs::copy(made, game, fs::copy_options::recursive);
        fs::remove_all(ai);
        ASSERT_EQ(Host(saved), 0) << Err;
        for (const fs::directory_entry& entry : fs::directory_iterator(ai))
            if (TextHolds(entry.path().filename().string(), "_DataDump.txt"))
                dump[entry.path().filename().string()] = TestSupport::ReadFile(entry.path().string());
    }
    EXPECT_TRUE(UPlatFiles::FileExists(Root() + "/MOX/GameData/Models/Models.Cached"));
    ASSERT_TRUE(std::any_of(dumps[0].begin(), dumps[0].end(), [](const auto& dump) {
        return dump.first.rfind("!BBB", 0) == 0;
    }));
    ASSERT_EQ(dumps[0].size(), dumps[1].size());
    for (const auto& [name, text] : dumps[0]) EXPECT_EQ(text, dumps[1][name]) << name;
}
