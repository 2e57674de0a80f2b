#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace TestSupport;

namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    void TearDown() override { ResetLogger(); }
    std::vector<std::string> Lines() { return ReadLines(Dir.File("main.txt")); }
    TTempDir Dir;
};

// Lines start with the time of day "HH:MM:SS" and two blanks.
std::string Body(const std::string& line) { return line.size() > 10 ? line.substr(10) : ""; }

} // namespace

TEST_F(LoggerTest, LineLayoutPadsTheTaggedFirstValueTo50) {
    UProfiler::WriteLog({"TMap.Get:", "RegionDef Index out of range (Index/MaxIndex):", 12, 7}, 1);
    UProfiler::WriteLog({std::string(60, 'x'), "tail"}, 0);
    UProfiler::WriteLog({"abcdefghij", "v"}, 0, false);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(2, 1), ":");
    EXPECT_EQ(lines[0].substr(8, 2), "  ");
    std::string first = "[Warning  ]  TMap.Get:";
    EXPECT_EQ(Body(lines[0]), first + std::string(50 - first.size(), ' ') +
                                  " RegionDef Index out of range (Index/MaxIndex): 12 7");
    // The tag and two blanks count in the 50: a 60-character value keeps 37.
    EXPECT_EQ(Body(lines[1]), "(Reporting)  " + std::string(37, 'x') + " tail");
    EXPECT_EQ(Body(lines[2]), "(Reporting)  abcdefghij v");
    // Values of every kind.
    UProfiler::WriteLog({"V", 2.5, true, int64_t(-3)}, 0, false);
    EXPECT_EQ(Body(Lines()[3]), "(Reporting)  V 2.5 True -3");
    // No values: the tag alone is the first value, padded or not.
    UProfiler::WriteLog({}, 2, true);
    UProfiler::WriteLog({}, 0, false);
    UProfiler::AddLogLine({"plain", "x"}, 0, false);
    lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Body(lines[4]), "[Error    ]  " + std::string(37, ' '));
    EXPECT_EQ(Body(lines[5]), "(Reporting)  ");
    EXPECT_EQ(Body(lines[6]), "plain x");
}

TEST_F(LoggerTest, ReportsAreBatchedWarningsWrittenAtOnceAndCloseMarksPendingChannels) {
    UProfiler::LogBatch = 5;
    for (int i = 0; i < 3; ++i) UProfiler::WriteLog({"report", i});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(UProfiler::PendingLines(0), 3u);
    UProfiler::WriteLog({"warn"}, 1);
    EXPECT_EQ(Lines().size(), 4u); // the warning flushes the reports before it
    UProfiler::WriteLog({"again"});
    UProfiler::CloseLogs();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(Body(lines[5]), "--- End of Log --- " + std::string(31, ' '));

    // With a batch of 1 nothing is pending, so no end line.
    ResetLogger(Dir.File("second.txt"));
    UProfiler::WriteLog({"one"});
    UProfiler::CloseLogs();
    EXPECT_EQ(ReadLines(Dir.File("second.txt")).size(), 1u);
}

TEST_F(LoggerTest, LinesLoggedBeforeTheFileIsNamedAreKept) {
    UProfiler::LogFileNames[0].clear();
    UProfiler::WriteLog({"early critical"}, 3);
    EXPECT_EQ(UProfiler::PendingLines(0), 1u);
    UProfiler::LogFileNames[0] = Dir.File("late.txt");
    UProfiler::FlushLog(0);
    auto lines = ReadLines(Dir.File("late.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Critical ]  early critical"), std::string::npos);
}

// A line whose values are made on request is made only when it goes
// somewhere: a channel with a file, a watched log, or an error shown before
// it is logged. The rest of the entry (its count, the error window) is the
// same either way.
TEST_F(LoggerTest, LinesMadeOnRequestAreMadeOnlyWhenTheyAreWritten) {
    int made = 0;
    const auto values = [&] {
        ++made;
        return TLogValues{"TBattleEngine.Narration", 7, 2.5};
    };
    struct TCase {
        const char* Name;
        int32_t Channel, Severity, MessageMode;
        bool Watched, Made;
    };
    const TCase cases[] = {
        {"a report on a channel without a file", 2, 0, 3, false, false},
        {"an error on a channel without a file", 2, 2, 3, false, false},
        {"an error shown before it is logged", 2, 2, 1, false, true},
        {"a report on a watched channel without a file", 2, 0, 3, true, true},
        {"a report on the main log", 0, 0, 3, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetLogger(Dir.File("main.txt"));
        // Within the first error window: the error counts.
        UProfiler::SetTickSource([] { return 5000u; });
        UProfiler::LogMessageMode = c.MessageMode;
        std::vector<std::string> watched;
        if (c.Watched)
            UProfiler::SetLogWatcher([&](int32_t, int32_t, const std::string& line) { watched.push_back(line); });
        made = 0;
        const uint64_t entries = UProfiler::EntriesMade();
        UProfiler::WriteLogWith(values, c.Severity, true, false, c.Channel);
        UProfiler::SetLogWatcher(nullptr);
        EXPECT_EQ(made, c.Made ? 1 : 0);
        EXPECT_EQ(UProfiler::EntriesMade(), entries + 1);
        EXPECT_EQ(UProfiler::LogErrorCount, c.Severity >= 2 ? 1 : 0);
        // A line made for a channel without a file waits for one.
        EXPECT_EQ(UProfiler::PendingLines(c.Channel), c.Made && c.Channel != 0 ? 1u : 0u);
        if (c.Watched) {
            EXPECT_EQ(watched.size(), 1u);
        }
    }
    // Written, the line is the one WriteLog writes of the same values.
    ResetLogger(Dir.File("same.txt"));
    UProfiler::WriteLogWith(values, 1);
    UProfiler::WriteLog(values(), 1);
    const auto lines = ReadLines(Dir.File("same.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Body(lines[0]), Body(lines[1]));
}

TEST_F(LoggerTest, CriticalWithStopOnCriticalShowsTheMessageAndRequestsTermination) {
    ULocalTexts::strCriticalErrorPart1 = "P1";
    UProfiler::LogStopOnCritical = true;
    UProfiler::WriteLog({"Bad"}, 3);
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    ASSERT_EQ(UPlatDialogs::History().size(), 1u);
    EXPECT_EQ(UPlatDialogs::History()[0].Message.substr(0, 6), "P1\r\n\r\n");
    EXPECT_NE(UPlatDialogs::History()[0].Message.find(Dir.File("main.txt")), std::string::npos);
    ULocalTexts::strCriticalErrorPart1.clear();
}

TEST_F(LoggerTest, FullDebugShowsEveryErrorAndAsksOnASecondCriticalInTheWindow) {
    uint32_t now = 100000;
    UProfiler::SetTickSource([&] { return now; });
    UProfiler::LogMessageMode = 1;
    UProfiler::WriteLog({"first", 1}, 3);
    // Only the values box: the count restarted with the window.
    ASSERT_EQ(UPlatDialogs::History().size(), 1u);
    EXPECT_EQ(UPlatDialogs::History()[0].Message, " first 1");
    UProfiler::WriteLog({"an error"}, 2);
    UProfiler::WriteLog({"second"}, 3);
    // Values box, values box, values box + FULLDEBUG question.
    ASSERT_EQ(UPlatDialogs::History().size(), 4u);
    EXPECT_EQ(UPlatDialogs::History()[3].Message.substr(0, 12), "FULLDEBUG:\n\r");
    EXPECT_FALSE(UPlatApp::TerminateRequested());

    // Answering Yes ends the process at once, after the logs are flushed.
    THaltGuard guard;
    UPlatDialogs::SetDefaultAnswer(UPlatDialogs::mrYes);
    UProfiler::LogBatch = 100;
    EXPECT_THROW(UProfiler::WriteLog({"third"}, 3), THaltRequested);
    EXPECT_NE(ReadFile(Dir.File("main.txt")).find("third"), std::string::npos);
}

TEST_F(LoggerTest, ErrorWindowAsksOnTheFourthErrorWithinTenSeconds) {
    uint32_t now = 50000;
    UProfiler::SetTickSource([&] { return now; });
    UProfiler::WriteLog({"e"}, 2); // restarts the stale window; count 0
    for (int i = 0; i < 3; ++i) {
        now += 1000;
        UProfiler::WriteLog({"e"}, 2);
    }
    EXPECT_TRUE(UPlatDialogs::History().empty());
    now += 1000;
    UProfiler::WriteLog({"e"}, 2); // fourth error of the window
    ASSERT_EQ(UPlatDialogs::History().size(), 1u);
    EXPECT_EQ(UProfiler::LogErrorCount, 0); // answered No: counting starts over
    EXPECT_FALSE(UPlatApp::TerminateRequested());

    // Yes asks the application to terminate.
    UPlatDialogs::SetDefaultAnswer(UPlatDialogs::mrYes);
    for (int i = 0; i < 4; ++i) UProfiler::WriteLog({"e"}, 2);
    EXPECT_TRUE(UPlatApp::TerminateRequested());

    // Errors more than ten seconds apart never ask.
    ResetLogger(Dir.File("main.txt"));
    UProfiler::SetTickSource([&] { return now; });
    for (int i = 0; i < 10; ++i) {
        now += 10001;
        UProfiler::WriteLog({"e"}, 2);
    }
    EXPECT_TRUE(UPlatDialogs::History().empty());
}

TEST(LoggerText, PadTextAndJoinValues) {
    EXPECT_EQ(UProfiler::PadText("abc", 0, ' '), "");
    EXPECT_EQ(UProfiler::PadText("abc", 5, '.'), "abc..");
    EXPECT_EQ(UProfiler::PadText("abcdef", 3, ' '), "abc");
    EXPECT_EQ(UProfiler::JoinValues({"a", 1, false}), " a 1 False");
}

TEST_F(LoggerTest, StopwatchLogsMicroseconds) {
    UProfiler::InitProfiler();
    UProfiler::ProfilerStart(7);
    int64_t us = UProfiler::ProfilerElapsed(7, "Step", true);
    EXPECT_GE(us, 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Body(lines[0]), "Step " + std::to_string(us) + ".0 \xB5s");
}

TEST_F(LoggerTest, WatcherSeesEveryLineAsWrittenAndTheFileThatCannotBeWritten) {
    struct TSeen {
        int32_t Severity, Channel;
        std::string Line;
    };
    std::vector<TSeen> seen;
    UProfiler::SetLogWatcher([&](int32_t s, int32_t ch, const std::string& l) { seen.push_back({s, ch, l}); });
    UProfiler::WriteLog({"TMap.Get:", "bad", 7}, 2);
    UProfiler::WriteLog({"report"}, 0, false, false, 1);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Severity, 2);
    EXPECT_EQ(seen[0].Channel, 0);
    EXPECT_EQ(seen[0].Line, lines[0]); // the very line of the file
    EXPECT_EQ(seen[1].Channel, 1);
    EXPECT_EQ(Body(seen[1].Line), "(Reporting)  report");

    // A file that cannot be written is named to the watcher before the end.
    const std::string blocked = Dir.File("missing/main.txt");
    UProfiler::LogFileNames[0] = blocked;
    seen.clear();
    {
        THaltGuard guard;
        try {
            UProfiler::WriteLog({"lost"}, 1);
            ADD_FAILURE() << "no halt";
        } catch (const THaltRequested& halt) {
            EXPECT_EQ(halt.ExitCode, 1);
        }
    }
    UProfiler::SetLogWatcher(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(Body(seen[0].Line), "[Warning  ]  lost" + std::string(33, ' '));
    EXPECT_EQ(seen[1].Severity, 3);
    EXPECT_EQ(Body(seen[1].Line), "[Critical ]  Cannot write the log file " + blocked);

    // Naming the log files afresh ends the access error state for the next tests.
    const std::string savedProgram = UGlobVar::ProgramFolder;
    UGlobVar::ProgramFolder = Dir.Path() + "/";
    UProfiler::InitLogFiles();
    UGlobVar::ProgramFolder = savedProgram;
    ResetLogger(Dir.File("main.txt"));
    UProfiler::WriteLog({"after"}, 1);
    EXPECT_EQ(Body(Lines().back()), "[Warning  ]  after" + std::string(32, ' '));
}

TEST_F(LoggerTest, GuardedCallLogsWhatLeftTheBodyWithTheValuesReadAtTheFailure) {
    std::vector<std::pair<int32_t, std::string>> seen;
    UProfiler::SetLogWatcher([&](int32_t s, int32_t, const std::string& l) { seen.emplace_back(s, Body(l)); });
    int32_t step = 0;
    // A body that ends logs nothing.
    EXPECT_TRUE(UProfiler::GuardedCall("T.Quiet", [&] { step = 5; }));
    EXPECT_TRUE(seen.empty());
    // A standard exception: its message, then the extra values as they stand
    // when the body has left.
    EXPECT_FALSE(UProfiler::GuardedCall(
        "T.Std",
        [&] {
            step = 20;
            throw std::runtime_error("bad index");
        },
        2, [&] { return TLogValues{"Step:", step}; }));
    // Anything else, without extra values; a body given as a function reference.
    const auto thrower = [] { throw 7; };
    EXPECT_FALSE(UProfiler::GuardedCall("T.Other", TFunctionRef<void()>(thrower)));
    // An empty reference to the extra values is left out.
    EXPECT_FALSE(UProfiler::GuardedCall("T.Empty", thrower, 1, TFunctionRef<TLogValues()>(nullptr)));
    UProfiler::SetLogWatcher(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 2);
    EXPECT_NE(seen[0].second.find("T.Std"), std::string::npos);
    EXPECT_NE(seen[0].second.find(" Exception caught: bad index Step: 20"), std::string::npos) << seen[0].second;
    EXPECT_EQ(seen[1].first, 3);
    EXPECT_NE(seen[1].second.find(" Exception caught: Unknown exception"), std::string::npos) << seen[1].second;
    EXPECT_EQ(seen[2].first, 1);
    EXPECT_NE(seen[2].second.find("T.Empty"), std::string::npos);
}
