// The host's shared utilities: the every-n-turns test over turns in a row,
// the scaling of per-turn counts, trace points with and without FullDebug,
// and the records and war flags refreshed in every faction before the rule
// phases (tribal factions keep no history values); a zipped game file read
// into the lines of its text.
#include "turn/GameWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "core/LogLines.h"
#include "core/UGlobProc.h"
#include "core/ULineView.h"
#include "core/UZulZip.h"
#include "core/UGlobVar.h"
#include "database/UMerchandise.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatZip.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A world root of fields only: the turn counter is all these rules read.
class HostTurnTest : public DbTest {
protected:
    void TearDown() override {
        UGlobVar::NumTurnsInRow = 1;
        USettings::sysPerfCounterHosting = SavedPerfCounter;
        USettings::sysMemoryUsage = SavedMemoryUsage;
        UProfiler::LogFileNames[1].clear();
        DbTest::TearDown();
    }
    std::vector<std::string> HostLog() {
        UProfiler::FlushLog(1);
        if (TestSupport::ReadFile(Dir.File("host.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("host.txt"));
    }

    TGameSim World;
    THost& Host = *World.Host();

private:
    bool SavedPerfCounter = USettings::sysPerfCounterHosting;
    bool SavedMemoryUsage = USettings::sysMemoryUsage;
};

TEST_F(HostTurnTest, ARuleOfEveryNTurnsFiresWhenOneTurnOfTheHostingIsAMultiple) {
    struct Case {
        int32_t InRow, Turn, N;
        bool Fires;
    };
    const Case cases[] = {
        {1, 3, 3, true}, {1, 6, 3, true}, {1, 9, 3, true}, {1, 4, 3, false}, {1, 7, 1, true},
        {2, 2, 3, true}, {2, 3, 3, true}, {2, 4, 3, false}, {2, 5, 3, true},
        {4, 1, 3, true}, {4, 6, 5, false}, {4, 7, 5, true}, {4, 0, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.InRow) + " turns from " + std::to_string(c.Turn) + ", every " +
                     std::to_string(c.N));
        UGlobVar::NumTurnsInRow = c.InRow;
        World.CurrentTurn = c.Turn;
        EXPECT_EQ(Host.FrequencyIsRight(c.N), c.Fires);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(HostTurnTest, TurnsInRowOtherThanOneTwoOrFourEndTheProgramAndFire) {
    UProfiler::LogStopOnCritical = true; // as with FullDebug off
    UGlobVar::NumTurnsInRow = 3;
    World.CurrentTurn = 4;
    EXPECT_TRUE(Host.FrequencyIsRight(5));
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(3, {" THost.FrequencyIsRight", "NumTurnsInRow should be 1, 2, or 4", "3"})});
}

TEST_F(HostTurnTest, CountsScaledByTurnsInRowStayAtLeastOne) {
    struct Case {
        int32_t InRow, Count, Scaled;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{1, 5, 5}, Case{2, 5, 2}, Case{4, 3, 1}, Case{4, 8, 2}, Case{1, -4, 1}}) {
        UGlobVar::NumTurnsInRow = c.InRow;
        EXPECT_EQ(THost::ScaleByTurnsInRow(c.Count), c.Scaled) << c.InRow << " " << c.Count;
    }
}

TEST_F(HostTurnTest, TracePointsTimeTheStretchBetweenThemOnlyWithFullDebug) {
    UProfiler::InitProfiler();
    UProfiler::LogFileNames[1] = Dir.File("host.txt");
    USettings::sysPerfCounterHosting = true;
    USettings::sysMemoryUsage = false;
    USettings::FullDebug = false;
    EXPECT_TRUE(Host.TraceData("StartProcess", 0));
    EXPECT_EQ(Host.LastTraceName, "");
    EXPECT_TRUE(HostLog().empty());

    USettings::FullDebug = true;
    EXPECT_TRUE(Host.TraceData("StartProcess", 0)); // the first point writes no time
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    USettings::FullDebug = false; // neither writes nor restarts the stopwatch
    EXPECT_TRUE(Host.TraceData("Hidden", 0));
    USettings::FullDebug = true;
    EXPECT_TRUE(Host.TraceData("Before AIs", 0));
    EXPECT_EQ(Host.LastTraceName, "Before AIs");
    const std::vector<std::string> lines = HostLog();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = std::string(UProfiler::SeverityTags[0]) + "  Time from StartProcess to Before AIs : ";
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    ASSERT_EQ(lines[0].substr(lines[0].size() - 3), " ms") << lines[0];
    const std::string ms = lines[0].substr(prefix.size(), lines[0].size() - 3 - prefix.size());
    ASSERT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << lines[0];
    ASSERT_FALSE(ms.empty()) << lines[0];
    EXPECT_GE(std::stoll(ms), 15);
    EXPECT_TRUE(Log().empty());

    // With sysMemoryUsage the main log gets the memory used.
    USettings::sysMemoryUsage = true;
    Host.TraceData("After AIs", 2);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind(Line(0, {"After AIs2", "MemoryUsed"}) + " ", 0), 0u) << Log()[0];
}

// The world of the game over the stack tests' map, with money and victory
// points, a major faction 5 and a tribal faction 6.
class HostFactionsTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        Major = Game->Factions()->Get(0);
        Tribal = Game->Factions()->Get(1);
        Tribal->SetKind(3);
        for (TFaction* f : {Major, Tribal}) {
            f->SetResource(0, 40);
            f->SetResource(1, 7);
        }
        Game->CurrentTurn = 3;
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        ClearLog();
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        GameWorldTest::TearDown();
    }
    static int32_t History(const TFaction* f, int32_t dataUID, int32_t turn) {
        return f->History->GetOverTurnsData(dataUID, turn);
    }

    TFaction* Major = nullptr;
    TFaction* Tribal = nullptr;

private:
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
};

TEST_F(HostFactionsTest, AStockIsRecordedInTheHistoryOfEveryFactionUnlessTribalFactionsAreSkipped) {
    THost& host = *Game->Host();
    EXPECT_FALSE(host.RecordFactionsHistory(1050, 1, true));
    EXPECT_EQ(History(Major, 1050, 3), 7);
    EXPECT_EQ(History(Tribal, 1050, 3), 0);
    EXPECT_FALSE(host.RecordFactionsHistory(1050, 1, false)); // adds to the turn's value
    EXPECT_EQ(History(Major, 1050, 3), 14);
    EXPECT_EQ(History(Tribal, 1050, 3), 7);
    EXPECT_TRUE(Log().empty());
}

TEST_F(HostFactionsTest, BeforeTheRulesEveryFactionGetsItsWarFlagsAndStartStocksButTribalOnesNoHistory) {
    struct Case {
        int32_t DiplomacyMode;
        bool AtWar;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.DiplomacyMode);
        USettings::rulDiplomacyMode = c.DiplomacyMode;
        for (TFaction* f : {Major, Tribal}) {
            f->History = std::make_unique<TFactionHistory>(f);
            f->StartTurnResources.Clear();
            f->StartTurnResources.Add(9, 99); // a stale entry: emptied first
            f->LosingWarFlag = f->UnderThreatFlag = true;
        }
        std::filesystem::remove(Dir.File("host.txt"));
        EXPECT_TRUE(Game->Host()->UpdatesBeforeGameLogic());
        for (TFaction* f : {Major, Tribal}) {
            EXPECT_EQ(f->AtWarFlag, c.AtWar);
            EXPECT_EQ(f->AtPeaceFlag, !c.AtWar);
            // At war with no morale stock: losing; at peace: never.
            EXPECT_EQ(f->LosingWarFlag, c.AtWar && f->GetMorale() <= 50);
            EXPECT_FALSE(f->UnderThreatFlag);
            EXPECT_EQ(f->StartTurnResources.Serialize(), f->GetResources().Serialize());
            EXPECT_FALSE(f->StartTurnResources.HasKey(9));
        }
        EXPECT_EQ(History(Major, 0, 3), 40);
        EXPECT_EQ(History(Major, 1, 3), 7);
        EXPECT_EQ(History(Tribal, 0, 3), 0);
        EXPECT_EQ(History(Tribal, 1, 3), 0);
        UProfiler::FlushLog(1);
        EXPECT_EQ(LogLines::Bodies(Dir.File("host.txt")),
                  std::vector<std::string>{std::string(UProfiler::SeverityTags[0]) +
                                           "  Starting UpdatesBeforeGameLogic"});
    }
    EXPECT_TRUE(Log().empty());
}

// An archive of the members (name, text) in the folder.
std::string Zip(const TestSupport::TTempDir& dir, const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& members) {
    const std::string archive = dir.File(name);
    for (const auto& [member, data] : members) {
        const std::string source = dir.Write("source", data);
        std::string error;
        EXPECT_TRUE(UPlatZip::AddFile(archive, source, member, UZulZip::ArchivePassword(), error)) << error;
    }
    return archive;
}

} // namespace

// The archive's text read in memory, or (two texts, an archive inside the
// archive) through the file unpacked beside it: the lines of the text file
// either way, and no ".tmp" file left beside the archive, not even one that
// was there before.
TEST(HostGameFile, AZippedFileReadsTheLinesOfItsTextAndLeavesNoTmpFileBeside) {
    TestSupport::TTempDir dir;
    TestSupport::ResetLogger(dir.File("main.log"));
    const std::string text = "{Gamesim}\r\n1\n\r\n2\r  3 \r\n{/Gamesim}";
    std::vector<std::string> plain;
    THost::LoadGameFile(dir.Write("Plain.hst", text), plain);
    ASSERT_EQ(plain, UPlatFiles::SplitLines(text));

    std::string inner;
    ASSERT_TRUE(UPlatFiles::ReadFile(Zip(dir, "Inner.zip", {{"Inner.tmp", text}}), inner));
    const auto twoMembers = [&](const std::string& stem) {
        return LogLines::Expected(2, {"THost.LoadGameFile", "Archive refused:", dir.File(stem + ".hst"),
                                      "the archive holds 2 members, not one"});
    };
    const struct {
        const char* Stem;
        std::vector<std::pair<std::string, std::string>> Members;
        std::vector<std::string> Lines;
        std::vector<std::string> Log;
    } cases[] = {
        {"One", {{"One.tmp", text}}, plain, {}},
        {"Nested", {{"Nested.tmp", inner}}, plain, {}},
        // A game file's archive holds exactly one member: any other is refused.
        {"Other", {{"notes.txt", "no game"}, {"Saved.tmp", text}}, {}, {twoMembers("Other")}},
        {"Two", {{"a.tmp", text}, {"b.tmp", text}}, {}, {twoMembers("Two")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stem);
        const std::string log = dir.File(std::string(c.Stem) + ".log");
        TestSupport::ResetLogger(log);
        const std::string archive = Zip(dir, std::string(c.Stem) + ".hst", c.Members);
        dir.Write(std::string(c.Stem) + ".tmp", "stale");
        std::vector<std::string> lines = {"old"};
        THost::LoadGameFile(archive, lines);
        EXPECT_EQ(lines, c.Lines);
        EXPECT_FALSE(UPlatFiles::FileExists(dir.File(std::string(c.Stem) + ".tmp")));
        EXPECT_EQ(LogLines::Bodies(log), c.Log);
    }
    TestSupport::ResetLogger();
}

// A read made ahead on another thread gives the lines and tag index of
// LoadGameFile's read, and its end leaves no ".tmp" beside an archive; a
// file whose read would log or unpack beside it (or a missing one) is left
// to LoadGameFile, with nothing logged.
TEST(HostGameFile, AReadAheadGivesTheLinesAndTagsOfTheLoadOrLeavesTheFileToIt) {
    TestSupport::TTempDir dir;
    const std::string log = dir.File("ahead.log");
    TestSupport::ResetLogger(log);
    const std::string text = "{Gamesim}\r\n1\n{Region}\r\n2\r  {x 3 \r\n{/Gamesim}";
    std::string inner;
    ASSERT_TRUE(UPlatFiles::ReadFile(Zip(dir, "Inner.zip", {{"Inner.tmp", text}}), inner));
    const struct {
        const char* Stem;
        std::string File;
        bool Read, Zipped;
    } cases[] = {
        {"Plain", dir.Write("Plain.ord", text), true, false},
        {"One", Zip(dir, "One.ord", {{"One.tmp", text}}), true, true},
        {"Other", Zip(dir, "Other.ord", {{"notes.txt", "no game"}, {"Saved.tmp", text}}), false, true},
        {"Nested", Zip(dir, "Nested.ord", {{"Nested.tmp", inner}}), false, true},
        {"Two", Zip(dir, "Two.ord", {{"a.tmp", text}, {"b.tmp", text}}), false, true},
        {"Missing", dir.File("Missing.ord"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stem);
        const std::string tmp = dir.File(std::string(c.Stem) + ".tmp");
        dir.Write(std::string(c.Stem) + ".tmp", "stale");
        TTextLines ahead;
        TTagLines aheadTags;
        UGlobProc::SplitIndexedLines("old", ahead, aheadTags);
        bool zipped = !c.Zipped;
        ASSERT_EQ(THost::ReadGameFileAhead(c.File, UZulZip::ArchivePassword(), ahead, aheadTags, zipped), c.Read);
        EXPECT_TRUE(LogLines::Bodies(log).empty());
        if (!c.Read) {
            EXPECT_TRUE(ahead.empty());
            continue;
        }
        EXPECT_EQ(zipped, c.Zipped);
        EXPECT_TRUE(UPlatFiles::FileExists(tmp));
        THost::FinishGameFileRead(c.File, zipped);
        EXPECT_EQ(UPlatFiles::FileExists(tmp), !c.Zipped);
        TTextLines loaded;
        TTagLines loadedTags;
        THost::LoadGameFile(c.File, loaded, loadedTags);
        EXPECT_EQ(ahead.ToVector(), loaded.ToVector());
        EXPECT_EQ(aheadTags.Base(), ahead.Lines().data());
        EXPECT_EQ(aheadTags.Lines(), loadedTags.Lines());
        EXPECT_FALSE(aheadTags.Lines().empty());
    }
    TestSupport::ResetLogger();
}
