// The game text file: the header and its rules line as written and read,
// refused and damaged blocks, the turn file of one faction, the world
// emptied and finished around a load, and a small world written, read back
// and written again.
#include "turn/GameWorldTest.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UTreatyMatrix.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULineView.h"
#include "core/ULineWriter.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "factions/UEcoModule.h"
#include "platform/UPlatApp.h"
#include "script/UEventStates.h"
#include "world/UMapAleas.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The whole world with the factions 5 (human) and 6 (AI).
class GameFileTest : public GameWorldTest {
protected:
    // The log is cleared last, so that lines logged while the world is built do not show up in a
    // test's expectations.
    void SetUp() override {
        GameWorldTest::SetUp();
        Five = Game->Factions()->Get(0);
        Six = Game->Factions()->Get(1);
        Six->AILevel = 4;
        Game->CurrentFaction = Five;
        USettings::FoWActivated = false;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulReadFromScen = Saved.ReadFromScen;
        USettings::rulProductionIndexes = Saved.ProductionIndexes;
        USettings::rulUnitMaintainance = Saved.UnitMaintainance;
        USettings::rulSupplyFrequency = Saved.SupplyFrequency;
        USettings::rulSupply = Saved.Supply;
        USettings::rulNewTrench = Saved.NewTrench;
        USettings::FoWActivated = Saved.FoW;
        USettings::LimitMapScn = Saved.LimitMap;
        USettings::RenewSeed = Saved.RenewSeed;
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        GameWorldTest::TearDown();
    }

    std::vector<std::string> Write(TFaction* viewer = nullptr) {
        std::vector<std::string> lines;
        EXPECT_TRUE(Game->Serialize(&lines, viewer));
        return lines;
    }
    // The block of the world with the header line n replaced.
    std::vector<std::string> WithLine(int32_t n, const std::string& text) {
        std::vector<std::string> lines = Write();
        lines[size_t(n)] = text;
        return lines;
    }
    // Takes a copy because UnSerialize gets a pointer it may change, dropping blank lines for one.
    // The caller's lines stay as they were and can be read or edited again.
    bool Read(std::vector<std::string> lines) { return Game->UnSerialize(&lines); }
    // The log without the timing line that ends every load, which must be there.
    std::vector<std::string> LogOfLoad() const {
        std::vector<std::string> lines = Log();
        EXPECT_FALSE(lines.empty());
        // EXPECT does not stop the function, so an empty log must be turned away before back() is
        // called on it.
        if (lines.empty()) return lines;
        // The time differs from run to run, so just the start of the line and its " ms" ending are
        // compared. Refused loads write this line too, which lets this helper serve both kinds of
        // test.
        EXPECT_EQ(lines.back().rfind(Line(0, {"All gamesim data loaded in:"}).substr(0, 40), 0), 0u) << lines.back();
        EXPECT_EQ(lines.back().substr(lines.back().size() - 3), " ms");
        lines.pop_back();
        return lines;
    }
    // Compares whole lines, blanks included, so the indentation in the text decides at which depth
    // a tag is counted.
    static int32_t CountOf(const std::vector<std::string>& lines, const std::string& text) {
        return int32_t(std::count(lines.begin(), lines.end(), text));
    }

    // Good until the first read that gets past the tags: it empties the world and makes new
    // factions. After such a read, take them from Factions() again.
    TFaction* Five = nullptr;
    TFaction* Six = nullptr;

private:
    // Copied while the fixture is constructed, before SetUp or a test changes anything.
    struct {
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool ReadFromScen = USettings::rulReadFromScen;
        std::string ProductionIndexes = USettings::rulProductionIndexes;
        int32_t UnitMaintainance = USettings::rulUnitMaintainance;
        int32_t SupplyFrequency = USettings::rulSupplyFrequency;
        int32_t Supply = USettings::rulSupply;
        bool NewTrench = USettings::rulNewTrench;
        bool FoW = USettings::FoWActivated;
        bool LimitMap = USettings::LimitMapScn;
        bool RenewSeed = USettings::RenewSeed;
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
        int32_t DaysPerTurn = UGlobProc::DaysPerTurn;
    } Saved;
};

} // namespace

TEST_F(GameFileTest, TheHeaderOfAScenario) {
    USettings::rulDiplomacyMode = 0;
    // Mode 0 marks a scenario. The name and first turn set below differ from what must be written,
    // so the test can tell which source was used: "Campaign 1850" comes from the path, and 7 from
    // the current turn in place of the 3.
    Game->GameFileMode = 0;
    Game->GameFileName = "/games/Scens/Campaign 1850.scn";
    Game->ScenarioName = "Kept for the script";
    Game->CurrentTurn = 7;
    Game->FirstTurn = 3;
    Game->LastTurn = 40;
    Game->Side1Tags = "AAA|";
    Game->MapBounds = {-10, -20, 300, 400};
    Game->GlobSupplyConsMod = 120;
    ULocalize::TurnsPerYear = 12;
    StackOf(Five, 3, {Brigade});

    const std::vector<std::string> lines = Write();
    EXPECT_EQ(lines[0], "{Gamesim}");
    EXPECT_EQ(lines[1], "5");
    EXPECT_EQ(lines[2], "7");
    EXPECT_EQ(lines[3], "40");
    // A scenario names itself after its file and starts at its current turn.
    EXPECT_EQ(lines[4], "Campaign 1850");
    EXPECT_EQ(lines[18], "7");
    // No faction bears the side's tag.
    EXPECT_EQ(lines[13], "--");
    EXPECT_EQ(lines[14], "--");
    EXPECT_EQ(lines[16], ULocalize::VersionCaption);
    EXPECT_EQ(lines[17], "12");
    EXPECT_EQ(lines[20], "-10|-20|300|400");
    // Production comes first and keeps its 100; consumption follows with the 120 set above.
    EXPECT_EQ(lines[22], "GlobSupplyMod|100|120");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 24, lines.begin() + 27),
              (std::vector<std::string>{"RSV-DIPLO", "RSV-DIPLO", "RSV-DIPLO"}));
    EXPECT_EQ(lines[27], Game->SerializeRules());
    EXPECT_EQ(lines[28], "You don't really want to know what should be there...");
    EXPECT_EQ(lines[29], "NULL");
    for (int32_t n = 30; n <= 50; ++n) EXPECT_EQ(lines[size_t(n)], "Placeholder" + std::to_string(n - 27));
    EXPECT_EQ(lines[51], "  {Faction}");
    EXPECT_EQ(CountOf(lines, "    {Group}"), 1);
    EXPECT_EQ(CountOf(lines, "  {GlobalRegionData}"), 8);
    EXPECT_EQ(CountOf(lines, "  {Weather Patterns}"), 1);
    // Whatever follows the header is nested and indented by at least two blanks. The bound leaves
    // out the last line, the end tag, which stands at the margin like the start tag.
    for (size_t i = 51; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 2), "  ") << i;
    EXPECT_EQ(lines.back(), "{/Gamesim}");

    // A game in progress keeps its scenario name and first turn.
    Game->GameFileMode = 2;
    const std::vector<std::string> saved = Write();
    EXPECT_EQ(saved[4], "Kept for the script");
    EXPECT_EQ(saved[18], "3");
    // Without viewer or current faction nobody is named.
    Game->CurrentFaction = nullptr;
    EXPECT_EQ(Write()[1], "-1");
}

TEST_F(GameFileTest, TheDiplomacyLinesFollowTheDiplomacyMode) {
    // Both columns must exist before the value between them can be set.
    Game->RelationMatrix.AddColumn(5, 0);
    Game->RelationMatrix.AddColumn(6, 0);
    Game->RelationMatrix.SetValueByUID(-40, 5, 6);
    Game->ReservedDiploValue = 17;
    USettings::rulDiplomacyMode = 1;
    std::vector<std::string> lines = Write();
    // The UIDs come first, then one row for each faction up to its own column: 0 for faction 5,
    // then -40 and 0 for faction 6. The value between the two is therefore written once.
    EXPECT_EQ(lines[24], "5|6|&0|&-40|0|&");
    EXPECT_EQ(lines[25], "[TMILM][TMILM][TMTDB]NULL[TMTDB]");
    EXPECT_EQ(lines[26], "17");
    EXPECT_EQ(lines[28], Game->DiploObjects()->Serialize());

    // A reader in mode 1 takes the matrices and the reserved value, not the
    // diplomatic objects.
    lines[26] = "23";
    // Text that could not pass as a list of objects: the load must still succeed with an empty
    // log, which shows that mode 1 does not look at this line.
    lines[28] = "not a list of objects";
    // Emptied so that the -40 found after the load can come just from the lines.
    Game->RelationMatrix.Clear();
    ASSERT_TRUE(Read(lines));
    EXPECT_EQ(Game->RelationMatrix.GetValueByUID(5, 6, 0), -40);
    EXPECT_EQ(Game->ReservedDiploValue, 23);
    EXPECT_EQ(Game->DiploObjects()->GetCount(), 0);
    EXPECT_EQ(LogOfLoad(), std::vector<std::string>{});

    // In mode 0 the three lines are fillers and are not read.
    USettings::rulDiplomacyMode = 0;
    lines = Write();
    // A value that must not arrive. The 23 and the -40 of the load before are still there
    // afterwards, so reading in mode 0 neither takes these lines nor resets what they would have
    // set.
    lines[26] = "99";
    ASSERT_TRUE(Read(lines));
    EXPECT_EQ(Game->ReservedDiploValue, 23);
    EXPECT_EQ(Game->RelationMatrix.GetValueByUID(5, 6, 0), -40);
}

TEST_F(GameFileTest, TheRulesLine) {
    USettings::rulProductionIndexes.clear();
    USettings::rulUnitMaintainance = 3;
    USettings::rulSupply = 2;
    USettings::rulNewTrench = true;
    const std::string rules = Game->SerializeRules();
    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(rules, fields, '|', true);
    ASSERT_EQ(fields.size(), 49u);
    EXPECT_EQ(ZUProcUtils::CountFields(rules, '|'), 49);
    // The list counts from 0 while the fields are numbered from 1: entry 0 is field 1, the new
    // trench rule, entry 2 is field 3, the supply, and entry 36 is field 37, the maintenance.
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(fields[36], "3");
    // An empty text is written "A", and the setting takes it.
    EXPECT_EQ(fields[37], "A");
    EXPECT_EQ(USettings::rulProductionIndexes, "A");
    // The last seven fields are fillers, written as 999.
    for (size_t i = 42; i < 49; ++i) EXPECT_EQ(fields[i], "999") << i;

    // The rules line is ignored while this is off, as the end of the test shows, so it must be on
    // for the cases below.
    USettings::rulReadFromScen = true;
    const auto withField = [&](int32_t n, const std::string& value) {
        std::vector<std::string> copy = fields;
        // Turns a field number into a list index, so withField(37, "4") changes entry 36.
        copy[size_t(n - 1)] = value;
        std::string text;
        for (size_t i = 0; i < copy.size(); ++i) text += (i ? "|" : "") + copy[i];
        return text;
    };
    USettings::rulProductionIndexes = "xx";
    Game->UnSerializeRules(rules);
    // The "A" that stands for an empty text is turned back when read, so an empty setting survives
    // writing and reading. It was set to "xx" first to make the change visible.
    EXPECT_EQ(USettings::rulProductionIndexes, "");
    struct Case {
        int32_t Field;
        std::string Value;
        int32_t* Setting;
        int32_t Expected;
    };
    // A text that is no number gives a fallback belonging to the field: "PH2" makes the
    // maintenance 2, and "x" makes the supply 0. A supply frequency of 0 is raised to 1. The plain
    // numbers 4 and 3 are taken as they are.
    for (const Case& c : std::vector<Case>{{37, "PH2", &USettings::rulUnitMaintainance, 2},
                                           {37, "4", &USettings::rulUnitMaintainance, 4},
                                           {36, "0", &USettings::rulSupplyFrequency, 1},
                                           {36, "3", &USettings::rulSupplyFrequency, 3},
                                           {3, "x", &USettings::rulSupply, 0}}) {
        Game->UnSerializeRules(withField(c.Field, c.Value));
        EXPECT_EQ(*c.Setting, c.Expected) << c.Field << " " << c.Value;
    }
    Game->UnSerializeRules(withField(1, "0"));
    EXPECT_FALSE(USettings::rulNewTrench);

    // A line of 39 fields, or the setting off, leaves the rules as they are.
    USettings::rulSupply = 5;
    std::string shortLine = "1";
    // Adds 38 zeros to the first field, 39 fields in all. If the line were read, its third field
    // would set the supply to 0 and not leave it at 5.
    for (int i = 1; i < 39; ++i) shortLine += "|0";
    Game->UnSerializeRules(shortLine);
    EXPECT_EQ(USettings::rulSupply, 5);
    USettings::rulReadFromScen = false;
    Game->UnSerializeRules(rules);
    EXPECT_EQ(USettings::rulSupply, 5);
}

TEST_F(GameFileTest, RefusedBlocksLeaveTheWorldUntouched) {
    const std::vector<std::string> good = Write();
    struct Case {
        std::vector<std::string> Lines;
        std::vector<std::string> Expected;
    };
    // Two of the first block's three lines are blank and are dropped before counting, hence "Too
    // few entries" with 1. The other two have enough lines and fail on the start tag and on the
    // end tag.
    const std::vector<Case> cases = {
        {{"", "{Gamesim}", "  "}, {Line(2, {"TGameSim.UnSerialize", "Too few entries", "1"})}},
        {{"{Game}", "5", "{/Gamesim}"},
         {Line(1, {"TGameSim.UnSerialize", "Wrong start tag, found:", "{Game}", "expected:", "{Gamesim}"})}},
        {{"{Gamesim}", "5", "{/Game}"},
         {Line(1, {"TGameSim.UnSerialize", "Wrong end tag, found:", "{/Game}", "expected:", "{/Gamesim}"})}},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_FALSE(Read(c.Lines));
        EXPECT_EQ(LogOfLoad(), c.Expected);
        EXPECT_EQ(Game->Factions()->Count(), 2);
        // Compared with the pointer taken in SetUp: the refusal comes before the world is emptied,
        // so even the faction objects are the same.
        EXPECT_EQ(Game->CurrentFaction, Five);
        EXPECT_FALSE(Game->Loading);
    }
    ClearLog();
    std::vector<std::string> none;
    // A missing container is logged one level higher than the refused blocks, and again nothing is
    // read.
    EXPECT_FALSE(Game->UnSerialize(nullptr));
    EXPECT_EQ(Log().front(), Line(3, {"TGameSim.UnSerialize", "Uninialized container data"}));

    // Blank lines around the block are dropped.
    std::vector<std::string> padded = good;
    padded.insert(padded.begin(), {"", "   "});
    padded.insert(padded.end(), {"", "\t"});
    ClearLog();
    // Read works on a copy, so padded still has its blank lines when the text for the indexed read
    // is built from it.
    EXPECT_TRUE(Read(padded));
    EXPECT_TRUE(LogOfLoad().empty());
    EXPECT_EQ(Game->Factions()->Count(), 2);
    EXPECT_EQ(Game->CurrentFaction, Game->Factions()->Get(0));
    EXPECT_TRUE(Game->GameLoaded);

    // The same lines with the index of their tag lines made as their text
    // was split: the index follows the lines when the blank lines in front
    // are dropped, for this read and for a second read of the same lines.
    const std::vector<std::string> world = Write();
    std::string text;
    for (const std::string& line : padded) text += line + "\r\n";
    TTextLines split;
    TTagLines tags;
    // The index belongs to exactly these lines, since it is made in the same pass that splits
    // them. Both must be handed on together.
    UGlobProc::SplitIndexedLines(text, split, tags);
    // The first read drops the blank lines from split itself, so the second starts from changed
    // lines. It succeeds just if the index was moved along with them.
    for (int32_t read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        ClearLog();
        EXPECT_TRUE(Game->UnSerialize(&split, &tags));
        EXPECT_TRUE(LogOfLoad().empty());
        EXPECT_EQ(Write(), world);
    }
}

TEST_F(GameFileTest, AShortHeaderStopsAtItsEnd) {
    std::vector<std::string> lines = Write();
    lines.erase(lines.begin() + 20, lines.end() - 1); // 20 header lines and the end tag
    ClearLog();
    EXPECT_FALSE(Read(lines));
    const std::vector<std::string> log = LogOfLoad();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind(Line(2, {"TGameSim.UnSerialize", "Exception caught:"}), 0), 0u) << log[0];
    // " DebugStep: 20" is 14 characters long and names the header line at which the reading
    // stopped. The exception's own text in between is not compared.
    EXPECT_EQ(log[0].substr(log[0].size() - 14), " DebugStep: 20");
    // The world was emptied before the header was read.
    EXPECT_EQ(Game->Factions()->Count(), 0);
    EXPECT_FALSE(Game->Loading);
}

TEST_F(GameFileTest, TheCalendarOfLine17) {
    struct Case {
        std::string Text;
        int32_t TurnsPerYear, DaysPerTurn;
    };
    // A year counts 360 days: 12 turns give 30 days each, 4 give 90 and 24 give 15. Two turns
    // would give 180 but are held at 90. A count of 0 or a text that is no number is taken as 12
    // turns.
    for (const Case& c : std::vector<Case>{{"0", 12, 30}, {"4", 4, 90}, {"2", 2, 90}, {"24", 24, 15}, {"x", 12, 30}}) {
        ASSERT_TRUE(Read(WithLine(17, c.Text))) << c.Text;
        EXPECT_EQ(ULocalize::TurnsPerYear, c.TurnsPerYear) << c.Text;
        EXPECT_EQ(UGlobProc::DaysPerTurn, c.DaysPerTurn) << c.Text;
    }
}

TEST_F(GameFileTest, TheSupplyModifiersOfLine22) {
    struct Case {
        std::string Text;
        int32_t Production, Consumption;
    };
    // The line counts if it has its name and exactly two values; otherwise both modifiers go to
    // 100. In a line of the right shape each value stands alone, so an "x" gives 100 for
    // production while the 120 beside it is kept.
    for (const Case& c : std::vector<Case>{{"GlobSupplyMod|80|120", 80, 120},
                                           {"GlobSupplyMod|x|120", 100, 120},
                                           {"GlobSupplyMod|80", 100, 100},
                                           {"GlobSupplyMod|80|120|5", 100, 100},
                                           {"SupplyMod|80|120", 100, 100}}) {
        // 7 appears neither in the cases nor as the fallback, so a modifier that the load leaves
        // untouched would be noticed.
        Game->GlobSupplyProdMod = Game->GlobSupplyConsMod = 7;
        ASSERT_TRUE(Read(WithLine(22, c.Text))) << c.Text;
        EXPECT_EQ(Game->GlobSupplyProdMod, c.Production) << c.Text;
        EXPECT_EQ(Game->GlobSupplyConsMod, c.Consumption) << c.Text;
    }
}

TEST_F(GameFileTest, SeedAndMapBoundsFollowTheirSettings) {
    Game->RandomSeed = 4321;
    Game->MapBounds = {1, 2, 3, 4};
    const std::vector<std::string> lines = Write();
    // The bounds in the file are used just while this is on. With it off, the same lines give the
    // default bounds, and MapBoundsDefault tells the two apart.
    USettings::LimitMapScn = true;
    ASSERT_TRUE(Read(lines));
    EXPECT_EQ(Game->RandomSeed, 4321);
    EXPECT_EQ(Game->MapBounds, (TGameSim::TMapBounds{1, 2, 3, 4}));
    EXPECT_FALSE(UGlobVar::MapBoundsDefault);

    USettings::LimitMapScn = false;
    USettings::RenewSeed = true;
    ASSERT_TRUE(Read(lines));
    EXPECT_EQ(Game->MapBounds, TGameSim::DefaultMapBounds());
    EXPECT_TRUE(UGlobVar::MapBoundsDefault);
    // The new seed is drawn, so its range is checked and not its value. The 4321 in the file lies
    // below that range and cannot pass for a renewed seed.
    EXPECT_GE(Game->RandomSeed, 7953);
    EXPECT_LE(Game->RandomSeed, 12047);

    // A seed of 0 seeds the generator with the current turn.
    USettings::RenewSeed = false;
    Game->RandomSeed = 0;
    Game->CurrentTurn = 9;
    ASSERT_TRUE(Read(Write()));
    // The first number drawn after the load must equal the first one after seeding with 9 by hand.
    // A draw between the seeding and the end of the load would break this.
    const int32_t drawn = UGlobProc::Random(1000000);
    UGlobProc::RandSeed(9);
    EXPECT_EQ(UGlobProc::Random(1000000), drawn);
}

TEST_F(GameFileTest, AnUnknownCurrentFaction) {
    USettings::FullDebug = true;
    ClearLog();
    // A UID that no faction bears does not stop the load: it is logged twice, by the search and by
    // the reader, and the game is then loaded without a current faction.
    ASSERT_TRUE(Read(WithLine(1, "77")));
    EXPECT_EQ(LogOfLoad(), (std::vector<std::string>{
                               Line(3, {"TFactions.GetFactionByUID", "The faction of UID", "77", "was not found"}),
                               Line(2, {"TGameSim.UnSerialize", "No current faction"})}));
    EXPECT_EQ(Game->CurrentFaction, nullptr);
    EXPECT_EQ(Game->Factions()->Count(), 2);
    EXPECT_TRUE(Game->GameLoaded);

    // -1 names nobody and asks nobody.
    USettings::FullDebug = false;
    ClearLog();
    ASSERT_TRUE(Read(WithLine(1, "-1")));
    EXPECT_EQ(LogOfLoad(), (std::vector<std::string>{Line(2, {"TGameSim.UnSerialize", "No current faction"})}));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

// A faction block given twice would make two factions of one UID: the
// first block read stands, the repeat is logged and dropped.
TEST_F(GameFileTest, ARepeatedFactionBlockIsDroppedWithAnError) {
    // Belongs to the faction whose block follows the repeat. Finding the 40 at the end shows that
    // dropping a block does not disturb the reading of the next one.
    Six->SetResource(0, 40);
    std::vector<std::string> lines = Write();
    const auto open = std::find(lines.begin(), lines.end(), "  {Faction}");
    const auto close = std::find(open, lines.end(), "  {/Faction}");
    ASSERT_NE(close, lines.end());
    // Copied out of lines because a vector cannot insert a range of its own elements. The
    // insertion also makes the two iterators invalid, so they are not used after it.
    std::vector<std::string> block(open, close + 1);
    ASSERT_EQ(block[1], "  5");
    // The repeat says otherwise about the faction's name.
    block[61] = "  Impostor";
    lines.insert(close + 1, block.begin(), block.end());
    ClearLog();
    ASSERT_TRUE(Read(lines));
    EXPECT_EQ(LogOfLoad(), (std::vector<std::string>{
                               Line(2, {"TGameSim.UnSerialize", "A faction block repeats the UID", "5", "and is dropped"})}));
    ASSERT_EQ(Game->Factions()->Count(), 2);
    EXPECT_EQ(Game->Factions()->Get(0)->UID, 5);
    EXPECT_NE(Game->Factions()->Get(0)->GetName(), "Impostor");
    EXPECT_EQ(Game->Factions()->Get(1)->UID, 6);
    EXPECT_EQ(Game->Factions()->Get(1)->GetResource(0), 40);
}

TEST_F(GameFileTest, ATurnFileOfOneFaction) {
    auto state = std::make_unique<TEventState>();
    state->Name = "Harvest";
    state->Occurences = 2;
    state->MaxOccurs = 5;
    // The list takes over ownership, so state is empty from here on.
    Game->EventStates()->Add(std::move(state));
    const std::vector<std::string> whole = Write();
    EXPECT_EQ(CountOf(whole, "  {EventState}"), 1);
    EXPECT_EQ(CountOf(whole, "  Name=Harvest"), 1);

    const std::vector<std::string> turnFile = Write(Six);
    EXPECT_EQ(turnFile[1], "6");
    EXPECT_EQ(CountOf(turnFile, "  {EventState}"), 0);
    // The event state added above is still in memory at this point. The count of 0 afterwards
    // shows that reading clears the old states even when the file brings none.
    ASSERT_TRUE(Read(turnFile));
    EXPECT_EQ(Game->EventStates()->Count(), 0);
    ASSERT_NE(Game->CurrentFaction, nullptr);
    EXPECT_EQ(Game->CurrentFaction->UID, 6);
}

// The world written into one text: the lines ended by CR LF, and each
// nested block (a faction's stack with its units and elements, a region
// record with its structures) the block it writes alone, indented two
// blanks for every level that holds it.
TEST_F(GameFileTest, TheWorldsTextNestsEachBlockAsWrittenAlone) {
    TGroup* stack = StackOf(Five, 3, {Brigade, Brigade});
    TRegion* record = Five->GetRegions().Fetch(3, true);
    record->SetControl(40);
    // The cast gives both entries the same type; a bare nullptr next to a TFaction* would not let
    // the compiler work out the list's type.
    for (TFaction* viewer : {static_cast<TFaction*>(nullptr), Six}) {
        const std::vector<std::string> lines = Write(viewer);
        TLineWriter out;
        Game->Serialize(out, viewer);
        std::string joined;
        for (const std::string& line : lines) joined.append(line).append("\r\n");
        // Serialize exists in two forms, one filling a list of lines and one writing into a single
        // text. They must agree to the byte for the whole world as well as for one viewer.
        EXPECT_EQ(out.Text(), joined);
    }

    const std::vector<std::string> lines = Write();
    // Takes the block by value because it indents the lines before searching. The result is the
    // index of the first line of an unbroken match, or -1, which also fails the comparisons with
    // 51.
    const auto nestedAt = [&lines](std::vector<std::string> block, const std::string& indent) {
        for (std::string& line : block) line.insert(0, indent);
        const auto at = std::search(lines.begin(), lines.end(), block.begin(), block.end());
        return at == lines.end() ? -1 : int32_t(at - lines.begin());
    };
    std::vector<std::string> alone;
    ASSERT_TRUE(stack->Serialize(&alone));
    ASSERT_EQ(CountOf(alone, "  {Unit}"), 2);
    ASSERT_GE(CountOf(alone, "    {SubUnit}"), 2);
    // Four blanks are two levels, the faction inside the game and the stack inside the faction.
    // The match must lie beyond 51, the line that opens the faction's block.
    EXPECT_GT(nestedAt(alone, "    "), 51);
    alone.clear();
    ASSERT_TRUE(record->Serialize(&alone));
    EXPECT_GT(nestedAt(alone, "    "), 51);
    alone.clear();
    ASSERT_TRUE(Five->Serialize(&alone));
    EXPECT_EQ(nestedAt(alone, "  "), 51);
}

TEST_F(GameFileTest, RanksByVictoryPoints) {
    // Kinds: 5 and 6 major, a minor faction with the most points.
    Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 7));
    TFaction* minor = Game->Factions()->Get(2);
    minor->SetKind(1);
    Five->SetKind(0);
    Six->SetKind(0);
    Five->SetVP(30);
    Six->SetVP(50);
    minor->SetVP(90);
    // The ranks are worked out while the game is loaded, so writing and reading it back is what
    // fills them.
    ASSERT_TRUE(Read(Write()));
    std::vector<std::pair<int32_t, int32_t>> ranks;
    for (int32_t i = 0; i < 3; ++i)
        ranks.emplace_back(Game->Factions()->Get(i)->VPRankMajors, Game->Factions()->Get(i)->VPRankAll);
    // With 30, 50 and 90 points the ranks among all are 3, 2 and 1. Among the majors 50 is first
    // and 30 second. The minor faction also gets a first rank there, since no major has more than
    // its 90, and so two factions share it.
    EXPECT_EQ(ranks, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {1, 2}, {1, 1}}));
    // The last faction of the first rank among the majors leads.
    EXPECT_EQ(Game->LeadingFaction, Game->Factions()->Get(2));
    EXPECT_EQ(Game->SecondFaction, Game->Factions()->Get(0));
}

TEST_F(GameFileTest, PendingDecisionsByRegion) {
    // Of "12&4" just the part before the & reaches the lookup.
    Five->QueuedDecisions.Add(3, "12&4");
    Six->QueuedDecisions.Add(3, "15&6");
    Six->QueuedDecisions.Add(5, "16&6");
    Game->CalcDecisionLookups();
    ASSERT_EQ(Game->PendingDecisions.size(), 8u);
    // Each entry gives the faction's index in the list, not its UID, and then the decision: 0 and
    // 12 for the first faction, 1 and 15 for the second. Each region has a text, which stays empty
    // when nothing is queued there.
    EXPECT_EQ(Game->PendingDecisions[3], "0|12|1|15|");
    EXPECT_EQ(Game->PendingDecisions[5], "1|16|");
    EXPECT_EQ(Game->PendingDecisions[4], "");
}

TEST_F(GameFileTest, AWorldWrittenAndReadBack) {
    USettings::rulDiplomacyMode = 1;
    // Mode 1 keeps the scenario name and the first turn like a game in progress; both are checked
    // after the reading.
    Game->GameFileMode = 1;
    Game->CurrentTurn = 14;
    Game->FirstTurn = 2;
    Game->LastTurn = 60;
    Game->RandomSeed = 555;
    Game->ScenarioName = "Test 1850";
    Game->ScenarioDisplayName = "$Scn1850";
    Game->ScenarioText = "Two nations";
    Game->Side1Tags = "AAA|";
    Game->Side2Tags = "BBB|CCC|";
    Game->TutorialScenario = true;
    Game->LoyaltyRule = true;
    Game->ScenarioFavored = "AAA";
    Game->ScenarioBackground1 = "First part";
    Game->ScenarioBackground2 = "Second part";
    Game->LoadingPicture = "Loading1850.jpg";
    // The default bounds come back whether LimitMapScn is on or off. Others would be replaced
    // while it is off, and the two texts would differ.
    Game->MapBounds = TGameSim::DefaultMapBounds();
    Game->GlobSupplyProdMod = 90;
    Game->ReservedDiploValue = 3;
    Game->RelationMatrix.AddColumn(5, 0);
    Game->RelationMatrix.AddColumn(6, 0);
    Game->RelationMatrix.SetValueByUID(-60, 5, 6);
    Game->TreatyMatrix()->AddFaction(5);
    Game->TreatyMatrix()->AddFaction(6);
    ULocalize::TurnsPerYear = 4;
    StackOf(Five, 3, {Corps, Brigade});
    StackOf(Six, 5, {Brigade});
    Five->GetRegions().Fetch(4, true)->SetControl(70);
    Five->SetMoney(250);
    Five->BaseMaxEntrench = Six->BaseMaxEntrench = 2; // 0 reads as the setting
    Six->SetVP(12);
    auto event = std::make_unique<TGameEvent>();
    event->FactionUID = 5;
    event->Title = "Dispatch";
    // The event passes to the faction's list here, so it can be changed just before this line.
    Five->GetGameEvents().Add(std::move(event));
    Game->RegionCmns()->Get(2)->SetSupplyStock(40);
    Game->RegionCmns()->Get(2)->SetAmmoStock(15);
    Game->Weather()->SetWeather(3, 2);
    auto state = std::make_unique<TEventState>();
    state->Name = "Revolt";
    state->Occurences = 1;
    state->MaxOccurs = 999;
    Game->EventStates()->Add(std::move(state));

    const std::vector<std::string> first = Write();
    ClearLog();
    ASSERT_TRUE(Read(first));
    EXPECT_TRUE(LogOfLoad().empty());
    // Everything comes back as it was written, but the elements, which
    // recompute values of their own when read.
    const auto withoutElements = [](const std::vector<std::string>& lines) {
        // The flag is raised before the line is kept and lowered after it, so both tags of an
        // element disappear together with what they enclose.
        std::vector<std::string> kept;
        bool inElement = false;
        for (const std::string& line : lines) {
            const std::string trimmed = ZUProcUtils::Trim(line);
            if (trimmed == "{SubUnit}") inElement = true;
            if (!inElement) kept.push_back(line);
            if (trimmed == "{/SubUnit}") inElement = false;
        }
        return kept;
    };
    const std::vector<std::string> second = Write();
    // Since the comparison below skips the elements, their number is checked on its own: the three
    // units must still have 9 between them.
    EXPECT_EQ(CountOf(second, "        {SubUnit}"), 9);
    EXPECT_EQ(CountOf(first, "        {SubUnit}"), 9);
    EXPECT_EQ(withoutElements(second), withoutElements(first));

    EXPECT_EQ(Game->CurrentTurn, 14);
    EXPECT_EQ(Game->FirstTurn, 2);
    EXPECT_EQ(Game->LastTurn, 60);
    EXPECT_EQ(Game->ScenarioName, "Test 1850");
    EXPECT_EQ(Game->Side2Tags, "BBB|CCC|");
    EXPECT_TRUE(Game->TutorialScenario);
    EXPECT_TRUE(Game->LoyaltyRule);
    EXPECT_EQ(Game->ScenarioBackground2, "Second part");
    EXPECT_EQ(Game->LoadingPicture, "Loading1850.jpg");
    EXPECT_EQ(Game->GlobSupplyProdMod, 90);
    EXPECT_EQ(ULocalize::TurnsPerYear, 4);
    EXPECT_EQ(Game->RelationMatrix.GetValueByUID(5, 6, 0), -60);
    ASSERT_EQ(Game->Factions()->Count(), 2);
    // Read again from the list, because Five and Six still point at the factions of the world
    // before the load.
    TFaction* five = Game->Factions()->Get(0);
    TFaction* six = Game->Factions()->Get(1);
    EXPECT_EQ(Game->CurrentFaction, five);
    EXPECT_EQ(five->UID, 5);
    EXPECT_EQ(six->AILevel, 4);
    ASSERT_EQ(five->Count(), 1);
    EXPECT_EQ(five->Get(0)->Count(), 2);
    EXPECT_EQ(six->Get(0)->StartSubSpace, 5);
    EXPECT_EQ(five->GetRegions().Fetch(4, false)->GetControl(), 70);
    EXPECT_EQ(five->GetMoney(), 250);
    EXPECT_EQ(six->GetVP(), 12);
    ASSERT_EQ(five->GetGameEvents().Count(), 1);
    EXPECT_EQ(five->GetGameEvents().Get(0)->Title, "Dispatch");
    EXPECT_EQ(Game->RegionCmns()->Get(2)->GetSupplyStock(), 40);
    EXPECT_EQ(Game->Weather()->GetWeather(3), 2);
    ASSERT_EQ(Game->EventStates()->Count(), 1);
    EXPECT_EQ(Game->EventStates()->Get(0)->MaxOccurs, 999);
    // The region commons know the stacks read.
    ASSERT_EQ(Game->RegionCmns()->Get(3)->Groups.Count(), 1);
    // The same object is expected and not an equal one: the region points at the stack that the
    // faction holds.
    EXPECT_EQ(Game->RegionCmns()->Get(3)->Groups.Get(0), five->Get(0));
    // The 12 victory points given to the second faction put it in the lead once the load has
    // ranked the factions.
    EXPECT_EQ(Game->LeadingFaction, six);
}
