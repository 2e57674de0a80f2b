// The game-file probes: validity, tutorial and length of scenarios, whether
// a file's own faction is played by the computer, and the header record read
// by the file's calendar while the game keeps its own.
#include "database/DbTest.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Writes small game files into Dir, plain or as archives, and asks the static probes of TGameSim
// about them. GameText fills the header so that a test names only the lines it cares about,
// FactionBlock supplies the blocks after it, and Zipped stores such a text as an archive. Reading
// a record and setting the calendar both involve global calendar values, so the fixture saves
// these before each test and puts them back afterwards. Most tests also expect an empty log, which
// separates an ordinary answer from a caught failure.
class GameSimProbesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Saved after the base set-up and restored before the base tear-down, so the base class
        // finds the values it left.
        SavedTurnsPerYear = ULocalize::TurnsPerYear;
        SavedDaysPerTurn = UGlobProc::DaysPerTurn;
        SavedLocalFile = ULocalize::CurrentLocalFile;
        SavedFirstYear = USettings::YearFirstTurn;
        SavedLanguage = USettings::Language;
        // The whole array is kept, not just the names a test sets, because changing the calendar
        // rewrites the names. The copy back relies on the vector having the array's length.
        SavedNames.assign(std::begin(ULocalize::TurnNames), std::end(ULocalize::TurnNames));
    }
    void TearDown() override {
        ULocalize::TurnsPerYear = SavedTurnsPerYear;
        UGlobProc::DaysPerTurn = SavedDaysPerTurn;
        ULocalize::CurrentLocalFile = SavedLocalFile;
        USettings::YearFirstTurn = SavedFirstYear;
        USettings::Language = SavedLanguage;
        std::copy(SavedNames.begin(), SavedNames.end(), std::begin(ULocalize::TurnNames));
        DbTest::TearDown();
    }

    // A game file: header lines 0 to 50 ("0" unless given), the extra lines,
    // then the closing tag; CR LF line ends.
    static std::string GameText(const std::map<int, std::string>& header, const std::vector<std::string>& extra = {}) {
        std::string text;
        for (int i = 0; i <= 50; ++i) {
            const auto it = header.find(i);
            text += (i == 0 ? "{Gamesim}" : it == header.end() ? "0" : it->second) + "\r\n";
        }
        for (const std::string& line : extra) text += line + "\r\n";
        return text + "{/Gamesim}\r\n";
    }
    // A faction block of the game file, indented as the writer does.
    static std::vector<std::string> FactionBlock(const std::string& uid, const std::string& aiLevel) {
        // The UID is one line below the opening tag and the AI level six lines below it; the other
        // values are filler for these tests.
        return {"  {Faction}", "    " + uid, "    1", "    0", "    0", "    0", "    " + aiLevel, "    0", "  {/Faction}"};
    }
    // The archive is renamed to the plain game file name, so a probe meets packed content without
    // a .zip ending. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::string Zipped(const std::string& name, const std::string& text) const {
        const std::string tmp = Dir.Write(name + ".tmp", text);
        EXPECT_TRUE(UZulZip::AddToZip(tmp, Dir.File(name + ".zip"), UZulZip::ArchivePassword(), false));
        ZUProcUtils::ShellRename(Dir.File(name + ".zip"), Dir.File(name));
        return Dir.File(name);
    }

private:
    int32_t SavedTurnsPerYear = 0, SavedDaysPerTurn = 0, SavedFirstYear = 0, SavedLanguage = 0;
    std::string SavedLocalFile;
    std::vector<std::string> SavedNames;
};

} // namespace

TEST_F(GameSimProbesTest, AValidGameFileHasMoreThan99BytesAndMoreThan100Lines) {
    const std::vector<std::string> fill(50, "x");
    // The counts sit on both sides of the line limit: 51 header lines, 48 extra and the closing
    // tag make 100, which is refused, and one more makes 101, which passes.
    const struct {
        const char* Name;
        std::string File;
        bool Valid;
    } cases[] = {
        {"missing", Dir.File("none.scn"), false},
        {"99 bytes", Dir.Write("short.scn", std::string(99, '\n')), false},
        {"100 lines", Dir.Write("hundred.scn", GameText({}, std::vector<std::string>(48, "x"))), false},
        {"101 lines", Dir.Write("full.scn", GameText({}, std::vector<std::string>(49, "x"))), true},
        {"zipped", Zipped("full.hst", GameText({}, fill)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TGameSim::IsValidGameFile(c.File), c.Valid);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GameSimProbesTest, TutorialAndLengthComeFromTheHeaderOrStayTrue) {
    const struct {
        const char* Name;
        std::string File;
        bool Tutorial, Long, Short;
    } cases[] = {
        {"missing", Dir.File("none.scn"), true, true, true},
        {"nine lines", Dir.Write("nine.scn", "{Gamesim}\r\n1\r\n10\r\n40\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"), true, true, true},
        {"last turn + 12", Dir.Write("long.scn", GameText({{2, "10"}, {3, "22"}})), false, true, false},
        {"last turn + 11", Dir.Write("short.scn", GameText({{2, "10"}, {3, "21"}})), false, false, true},
        {"tutorial", Dir.Write("tuto.scn", GameText({{2, "10"}, {3, "10"}, {9, "1"}})), true, false, true},
        {"tutorial line with a blank", Dir.Write("tuto2.scn", GameText({{9, "1 "}})), false, false, true},
        {"turns that are no numbers", Dir.Write("bad.scn", GameText({{2, "ten"}, {3, "12"}})), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TGameSim::IsTutorialScenario(c.File), c.Tutorial);
        EXPECT_EQ(TGameSim::IsLongScenario(c.File), c.Long);
        EXPECT_EQ(TGameSim::IsShortScenario(c.File), c.Short);
    }
    // The line forms answer false for a list too short to hold the turns.
    const std::vector<std::string> nine(9, "40");
    // The file of nine lines above was answered with true, so a caller that passes the lines
    // itself gets the opposite answer for the same length.
    EXPECT_FALSE(TGameSim::IsLongHeader(nine));
    EXPECT_FALSE(TGameSim::IsShortHeader(nine));
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GameSimProbesTest, AnAiFileIsOneWhoseOwnFactionBlockHasAnAILevel) {
    const auto file = [this](const char* name, const std::string& uid, std::vector<std::string> blocks) {
        return Dir.Write(name, GameText({{1, uid}}, blocks));
    };
    auto two = [](const std::string& level) {
        std::vector<std::string> blocks = FactionBlock("5", "3");
        for (const std::string& line : FactionBlock("7", level)) blocks.push_back(line);
        return blocks;
    };
    // The answer is false only when the file's own block is found with level 0; whatever cannot be
    // read or matched counts as AI. With AAA and BBB, two unreadable UIDs must not count as equal,
    // or the level 0 of that block would answer false.
    const struct {
        const char* Name;
        std::string File;
        bool Ai;
    } cases[] = {
        {"missing", Dir.File("none.trn"), true},
        {"human", file("human.trn", "7", two("0")), false},
        {"computer", file("ai.trn", "7", two("2")), true},
        {"level that is no number", file("odd.trn", "7", two("x")), true},
        {"no block of its faction", file("other.trn", "9", two("0")), true},
        {"line 1 no number", file("nouid.trn", "AAA", two("0")), true},
        {"both UIDs no number", file("both.trn", "AAA", FactionBlock("BBB", "0")), true},
        {"zipped", Zipped("zip.trn", GameText({{1, "7"}}, two("0"))), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TGameSim::IsAiFile(c.File), c.Ai);
    }
    // Blanks around the number are accepted, but a trailing letter voids the whole line instead of
    // giving 12.
    EXPECT_EQ(TGameSim::GetFileFactionUID({"{Gamesim}", " 12 "}), 12);
    EXPECT_EQ(TGameSim::GetFileFactionUID({"{Gamesim}", "12a"}), ZUProcUtils::NoValue);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GameSimProbesTest, TheRecordIsReadByTheFilesCalendarAndTheGameKeepsItsOwn) {
    USettings::YearFirstTurn = 1850;
    USettings::Language = 0;
    ULocalize::CurrentLocalFile = Dir.Write("local.txt", "strTurn4_0 = Spring\r\nstrTurn4_1 = Summer\r\n"
                                                         "strTurn4_2 = Autumn\r\nstrTurn4_3 = Winter\r\n");
    // The game runs on 12 turns a year and the file on 4, so a date made with the wrong calendar
    // shows at once.
    ULocalize::TurnsPerYear = 12;
    UGlobProc::DaysPerTurn = 30;
    ULocalize::TurnNames[0] = "January";
    ULocalize::TurnNames[1] = "February";
    const std::string file = Zipped("1855.scn", GameText({{2, "6"},
                                                           {3, "9"},
                                                           {5, "$Unknown Name"},
                                                           {6, "A text"},
                                                           {7, "AAA|BBB"},
                                                           {8, "CCC"},
                                                           {10, "hints"},
                                                           {13, "--"},
                                                           {14, "strSide2"},
                                                           {17, "4"},
                                                           {18, "2"},
                                                           {21, "down.png|over.png|def.png|main.png|extra"}}));
    TScenInfos infos;
    // Set beforehand to show that reading a record leaves the file name to the caller.
    infos.FileName = "kept";
    TGameSim::ReadScenInfos(file, infos);
    // The leading $ is dropped, and as the local file has no line for this name, its text is shown
    // as it is.
    EXPECT_EQ(infos.DisplayName, "Unknown Name");
    EXPECT_EQ(infos.Description, "A text");
    EXPECT_EQ(infos.Side1Tags + " " + infos.Side2Tags, "AAA|BBB CCC");
    EXPECT_EQ(infos.TurnsLeft, 3);
    EXPECT_EQ(infos.CurrentTurn, 6);
    EXPECT_EQ(infos.FirstTurn, 2);
    // Turn 1 is Spring 1850. Turn 6 is five turns on, one year and one season, hence Summer 1851;
    // turn 9 is eight turns on, hence Spring 1852. The first turn of 2 does not shift the dates.
    EXPECT_EQ(infos.CurrentDate, "1851 Summer");
    EXPECT_EQ(infos.LastDate, "1852 Spring");
    EXPECT_EQ(infos.FileName, "kept");
    EXPECT_EQ(infos.Favored + " " + infos.Side1Name + " " + infos.Side2Name, "hints -- strSide2");
    // Only the first four pictures are taken; the fifth part is ignored.
    EXPECT_EQ(infos.LoadingPictures, (std::array<std::string, 4>{"down.png", "over.png", "def.png", "main.png"}));
    // The game in progress keeps its calendar.
    EXPECT_EQ(ULocalize::TurnsPerYear, 12);
    EXPECT_EQ(UGlobProc::DaysPerTurn, 30);
    EXPECT_EQ(ULocalize::TurnNames[0] + " " + ULocalize::TurnNames[1], "January February");

    TScenInfosObj entry;
    TGameSim::CopyScenInfos(infos, entry);
    EXPECT_EQ(entry.LastDate, "1852 Spring");
    EXPECT_EQ(entry.FileName, "kept");

    // A missing file gives an empty name and nothing else.
    TGameSim::ReadScenInfos(Dir.File("none.scn"), infos);
    EXPECT_EQ(infos.DisplayName, "");
    EXPECT_EQ(infos.Description, "A text");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GameSimProbesTest, ProbesThatFailAreCriticalAndAnswerWhatTheyHeld) {
    USettings::FullDebug = true;
    // The text opens with the signature of a zip archive but holds no archive. Its 304 bytes
    // exceed the size limit, so the answer comes from the failed extraction and not from the
    // length.
    const std::string damaged = Dir.Write("damaged.hst", "PK\x03\x04" + std::string(300, 'x'));
    const std::string shortHeader = Dir.Write("short.scn", "{Gamesim}\r\n1\r\n2\r\n3\r\n");
    const auto caught = [](const char* label, const std::string& message) {
        return Line(3, {label, "Exception caught:", message});
    };
    const std::string unreadable = "Unable to extract the text of the archive: " + damaged;

    EXPECT_FALSE(TGameSim::IsValidGameFile(damaged));
    EXPECT_EQ(Log().back(), caught("TGameSim.IsValidGameFile", unreadable));
    ClearLog();
    // The failed probe answers true, just as for a missing file, whereas the validity probe
    // answers false in both cases.
    EXPECT_TRUE(TGameSim::IsAiFile(damaged));
    EXPECT_EQ(Log().back(), caught("TGameSim.IsAiFile", unreadable));

    ClearLog();
    TScenInfos infos;
    infos.DisplayName = "old";
    TGameSim::ReadScenInfos(shortHeader, infos);
    EXPECT_EQ(infos.DisplayName, "");
    EXPECT_EQ(Log(), std::vector<std::string>{caught("TGameSim.ReadScenInfos", "List index out of bounds (5)")});
}

TEST_F(GameSimProbesTest, TheCalendarFollowsTheHeadersTurnsPerYear) {
    ULocalize::CurrentLocalFile = Dir.Write("local.txt", "strTurn4_0 = Spring\r\nstrTurn12_0 = January\r\n");
    // Zero is no valid result here, so the 30 days of the first case must come from the call.
    UGlobProc::DaysPerTurn = 0;
    // A header value of 0 falls back to 12 turns a year. A value of 2 is kept as the number of
    // turns but goes with 90 days and the name Spring, as 4 does; the local file has no names for
    // two turns.
    const struct {
        int32_t Line17, TurnsPerYear, DaysPerTurn;
        const char* FirstName;
    } cases[] = {{0, 12, 30, "January"}, {4, 4, 90, "Spring"}, {2, 2, 90, "Spring"}, {12, 12, 30, "January"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line17);
        TGameSim::SetCalendar(c.Line17);
        EXPECT_EQ(ULocalize::TurnsPerYear, c.TurnsPerYear);
        EXPECT_EQ(UGlobProc::DaysPerTurn, c.DaysPerTurn);
        EXPECT_EQ(ULocalize::TurnNames[0], c.FirstName);
    }
}
