// The daily step: the daily rows in their order with their trace and abort
// names, the days of a turn resolved one call each with the post-turn
// sequence on the last, a failing or raising row stopping the turn on its
// day, and speed hosting passing the days without their phases.
#include "turn/HostingTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

class DailyStepTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        UGlobProc::DaysPerTurn = 30;
    }
    // The turn file hosted up to the first day, with every daily row
    // recording the days it ran on.
    void StartDays() {
        WriteHostFile();
        ASSERT_TRUE(Host().StartProcess());
        ASSERT_EQ(Host().Day, 0);
        for (size_t r = 0; r < Host().DailyRows.size(); ++r) {
            const std::function<bool(THost&)> run = Host().DailyRows[r].Run;
            Host().DailyRows[r].Run = [this, r, run](THost& h) {
                Ran.push_back({r, h.Day});
                return run(h);
            };
        }
    }
    // The days on which the row ran.
    std::vector<int32_t> DaysOf(size_t row) const {
        std::vector<int32_t> days;
        for (const auto& [r, day] : Ran)
            if (r == row) days.push_back(day);
        return days;
    }
    static std::vector<int32_t> Days(int32_t first, int32_t last) {
        std::vector<int32_t> days;
        for (int32_t d = first; d <= last; ++d) days.push_back(d);
        return days;
    }
    static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
        return size_t(std::count(lines.begin(), lines.end(), line));
    }

    std::vector<std::pair<size_t, int32_t>> Ran;
};

TEST_F(DailyStepTest, TheDailyRowsStandInTheirOrderUnderTheirTraceAndAbortNames) {
    const std::vector<THost::TPhaseRow> rows = THost::DefaultDailyRows();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"RebuildPathfindersNodes", "RebuildPathfindersNodes"},
        {"BuildStructures", "BuildStructures"},
        {"CheckTimeUsingSpecOrders", "CheckTimeUsingSpecOrders"},
        {"MoveGroups", "MoveGroups"},
        {"CheckTemporaryAutoGarrisons", "CheckTempAutoGarrisons"},
        {"CheckBombardment", "CheckBombardment"},
        {"CheckBattles", "CheckBattle"},
        {"CheckOMBWarfare", "CheckOMBWarfare"},
        {"CheckControl", "ChangeControl"},
        {"ChangeStrucOwner", "ChangeStrucOwner"},
        {"CheckPillagers", "CheckPillagers"},
        {"CheckEjectOrCaptureFleets", "CheckEjectOrCaptureFleets"},
        {"UpdateDailyCohesion", "UpdateDailyCohesion"},
        {"CheckSpecOrdersByStep", "CheckSpecOrdersByStep"},
        {"CheckAirRecons", "CheckAirRecons"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].TraceName, expected[r].first) << r;
        EXPECT_EQ(rows[r].AbortName, expected[r].second) << r;
    }
}

TEST_F(DailyStepTest, ThirtyCallsResolveTheDaysAndTheLastEndsTheTurn) {
    // Before the pre-turn sequence is done nothing happens.
    Host().Processing = true;
    Host().Day = -1;
    EXPECT_TRUE(Host().MakeStep());
    EXPECT_EQ(Host().Day, -1);
    EXPECT_TRUE(HostLog().empty());

    StartDays();
    for (int32_t day = 1; day <= 30; ++day) {
        ASSERT_TRUE(Host().MakeStep()) << day;
        if (day < 30) {
            EXPECT_EQ(Host().Day, day);
            EXPECT_TRUE(Host().Processing);
        }
    }
    EXPECT_FALSE(Host().Processing);
    EXPECT_EQ(Host().Day, 0);
    for (size_t r = 0; r < Host().DailyRows.size(); ++r) EXPECT_EQ(DaysOf(r), Days(1, 30)) << r;
    EXPECT_TRUE(Aborts().empty());

    const std::vector<std::string> host = HostLog();
    std::vector<std::string> days;
    for (const std::string& line : host)
        if (line.find("Starting MakeStep, day") != std::string::npos) days.push_back(line);
    ASSERT_EQ(days.size(), 30u);
    for (int32_t d = 1; d <= 30; ++d) EXPECT_EQ(days[size_t(d - 1)], HostLine("Starting MakeStep, day " + std::to_string(d)));
    // A separator before each day and before its replay snapshots.
    EXPECT_EQ(Count(host, HostLine("")), 60u);
    EXPECT_EQ(Count(host, HostLine(" Starting PostHostProcess")), 1u);
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host.back(), HostLine("Finished hosting"));

    // The turn is over: a further call does nothing.
    EXPECT_TRUE(Host().MakeStep());
    EXPECT_EQ(HostLog(), host);
    EXPECT_EQ(Host().Day, 0);
}

TEST_F(DailyStepTest, TheDaysKeepTheSharedStepCostsUnlessARowMayChangeWhatAStepReads) {
    StartDays();
    // The building of structures, the orders that take days, the temporary
    // garrisons, the bombardment, the battle phase, the commerce war, the
    // control, capture and pillage of regions, the fleets ejected or
    // captured in port and the orders that act at once change structures,
    // owners, control, transport levels or stacks: each drops them on each
    // day it runs.
    const std::vector<size_t> changing{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13};
    for (size_t r = 0; r < Host().DailyRows.size(); ++r)
        ASSERT_EQ(Host().DailyRows[r].KeepsStepCosts,
                  std::find(changing.begin(), changing.end(), r) == changing.end())
            << Host().DailyRows[r].TraceName;
    uint64_t epoch = Host().StepCostEpoch;
    ASSERT_TRUE(Host().MakeStep());
    EXPECT_EQ(Host().StepCostEpoch, epoch + changing.size());
    // Every other row keeps them.
    for (size_t r : changing) Host().DailyRows[r].KeepsStepCosts = true;
    epoch = Host().StepCostEpoch;
    ASSERT_TRUE(Host().MakeStep());
    ASSERT_TRUE(Host().MakeStep());
    EXPECT_EQ(Host().StepCostEpoch, epoch);
    // A row that may change the world drops them on each day it runs.
    Host().DailyRows[8].KeepsStepCosts = false;
    ASSERT_TRUE(Host().MakeStep());
    EXPECT_EQ(Host().StepCostEpoch, epoch + 1);
}

TEST_F(DailyStepTest, AFailingRowStopsTheTurnOnItsDay) {
    struct Case {
        size_t Row;
        int32_t Day;
        std::string Abort;
    };
    const Case cases[] = {
        {3, 12, "MakeStep:MoveGroups 12"},
        {5, 5, "MakeStep:CheckBombardment 5"},
        {6, 30, "MakeStep:CheckBattle 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Abort);
        NewGame();
        ClearLog();
        Ran.clear();
        Host().DailyRows = THost::DefaultDailyRows();
        StartDays();
        const size_t row = c.Row;
        const int32_t failDay = c.Day;
        const std::function<bool(THost&)> run = Host().DailyRows[row].Run;
        Host().DailyRows[row].Run = [run, failDay](THost& h) { return run(h) && h.Day != failDay; };
        for (int32_t day = 1; day < c.Day; ++day) ASSERT_TRUE(Host().MakeStep());
        EXPECT_FALSE(Host().MakeStep());
        EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort(c.Abort)}));
        EXPECT_TRUE(Has(Log(), Line(0, {"TGameStatesHandler.ToState", "1"})));
        EXPECT_FALSE(Host().Processing);
        EXPECT_EQ(Host().Day, c.Day);
        EXPECT_EQ(Game->Factions()->Count(), 0);
        // The rows after the failing one did not run that day, and the
        // turn did not end.
        EXPECT_EQ(DaysOf(row + 1), Days(1, c.Day - 1));
        EXPECT_EQ(Count(HostLog(), HostLine(" Starting PostHostProcess")), 0u);
        EXPECT_TRUE(Host().MakeStep());
        EXPECT_EQ(Host().Day, c.Day);
    }
}

TEST_F(DailyStepTest, AnExceptionOutsideThePhasesIsLoggedWithItsStepAndStopsTheTurn) {
    StartDays();
    Host().DailyRows[10].Run = [](THost&) -> bool { throw std::runtime_error("broken day"); };
    EXPECT_FALSE(Host().MakeStep());
    EXPECT_TRUE(Has(Log(), Line(2, {"THost.MakeStep", "Exception caught:", "broken day", "DebugStep:",
                                    "CheckPillagers"})));
    EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort("MakeStep:CheckPillagers")}));
    EXPECT_FALSE(Host().Processing);
    EXPECT_EQ(Host().Day, 1);
    EXPECT_EQ(DaysOf(11), std::vector<int32_t>{});
}

TEST_F(DailyStepTest, SpeedHostingPassesTheDaysWithoutTheirPhasesAndStillEndsTheTurn) {
    USettings::FullDebug = true;
    USettings::sysPerfCounterHosting = true;
    USettings::sysMemoryUsage = false;
    UProfiler::InitProfiler();
    Host().SpeedHostingLevel = 1;
    StartDays();
    UGlobProc::DaysPerTurn = 15; // two turns a month
    for (int32_t day = 1; day <= 15; ++day) ASSERT_TRUE(Host().MakeStep()) << day;
    EXPECT_TRUE(Ran.empty());
    EXPECT_FALSE(Host().Processing);
    EXPECT_EQ(Host().Day, 0);

    const std::vector<std::string> host = HostLog();
    int32_t days = 0, traces = 0;
    for (const std::string& line : host) {
        if (line.find("Starting MakeStep, day") != std::string::npos) ++days;
        if (line.find(" to MakeStep :") != std::string::npos) ++traces;
        EXPECT_EQ(line.find("Replay Creation"), std::string::npos) << line;
    }
    EXPECT_EQ(days, 15);
    EXPECT_EQ(traces, 15);
    EXPECT_EQ(Count(host, HostLine(" Starting PostHostProcess")), 1u);
    EXPECT_EQ(host.back(), HostLine("Finished hosting"));
}

} // namespace
