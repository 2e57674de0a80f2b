// Daily movement over the eight-region line of the stack tests, every region
// linked to its neighbours: waypoints logged and the arrival made only at
// the destination, stacks that wait, rest or are held in place standing
// still, the static-fire day, an arriving enemy shown to the player, the
// enter-city order, and the days on which the path-finder links are rebuilt.
#include "turn/HostingTest.h"

#include "affairs/UGameEvent.h"
#include "core/ULocalTexts.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "forces/USubUnit.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatSystem.h"
#include "script/UScriptEngine.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Runs the movement of chosen days on a line of regions. A test places stacks, gives a destination
// with Order, calls RunDay for the days that matter and then reads the stacks' positions, the host
// log and the event lists. Days need not follow one another: RunDay sets the day number itself,
// and a marching stack gains progress per call.
class DailyMovementTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        for (int32_t mt = 0; mt < 14; ++mt)
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = 4;
        // Each region adds its own links, so a pair of neighbours is linked from both sides; the
        // two tests keep the ends, 0 and 7, from linking outside the line.
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        // The values are matched to the members of Saved by position, so the order here must be
        // that of the struct: three flags, then two numbers. They are read before the overwriting
        // below.
        Saved = {USettings::rulCohesion, USettings::rulAllowStaticFire, USettings::rulSimpleLoyalty,
                 USettings::FocusDelay, USettings::rulDiplomacyMode};
        USettings::rulSimpleLoyalty = false;
        USettings::rulCohesion = false;
        USettings::rulAllowStaticFire = false;
        USettings::FocusDelay = 0;
        USettings::rulDiplomacyMode = 0;
        UGlobProc::DaysPerTurn = 30;
        Five = Game->Factions()->Get(0);
        Six = Game->Factions()->Get(1);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulCohesion = Saved.Cohesion;
        USettings::rulAllowStaticFire = Saved.StaticFire;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::FocusDelay = Saved.FocusDelay;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        // The city test points this static at a TStrucDefs local to its body, which is gone by
        // now.
        UStrucDef::StrucDefs = nullptr;
        HostingTest::TearDown();
    }
    // The destination is set with the position guard on, and the guard is released straight after,
    // so that no day is run with it still on.
    static void Order(TGroup* group, int32_t destination) {
        group->SetPosGuard(true);
        group->SetEndSubSpace(destination);
        group->SetPosGuard(false);
    }
    // The movement phases of the day, as the daily step runs them.
    void RunDay(int32_t day) {
        // Both calls below work from Day, so it is set first. A failed ASSERT leaves this helper
        // but not the test that called it.
        Host().Day = day;
        ASSERT_TRUE(Host().RebuildPathfindersNodes());
        ASSERT_TRUE(Host().MoveGroups());
    }
    std::string Waypoint(const TFaction* faction, const TGroup* group, int32_t region, int32_t day,
                         int32_t destination) const {
        return Waypoint(faction, group->GetName(), region, day, destination);
    }
    // Takes the name as text for a stack whose name has changed since: the other overload asks the
    // stack for its name at the time of the call.
    std::string Waypoint(const TFaction* faction, const std::string& stack, int32_t region, int32_t day,
                         int32_t destination) const {
        return HostLine("Faction " + faction->GetName() + " Group " + stack +
                        " has reached its waypoint: R" + std::to_string(region) + " at day: " + std::to_string(day) +
                        " Destination: R" + std::to_string(destination));
    }
    std::vector<std::string> Waypoints() {
        std::vector<std::string> found;
        for (const std::string& line : HostLog())
            if (line.find("has reached its waypoint:") != std::string::npos) found.push_back(line);
        return found;
    }

    TFaction* Five = nullptr;
    TFaction* Six = nullptr;
    struct {
        bool Cohesion = false, StaticFire = false, SimpleLoyalty = false;
        int32_t FocusDelay = 0, DiplomacyMode = 0;
    } Saved;
};

TEST_F(DailyMovementTest, AStackLogsEveryWaypointAndArrivesOnlyAtItsDestination) {
    TGroup* group = StackOf(Five, 3, {Brigade});
    group->CustomName = "Vanguard";
    Order(group, 5);
    // Both steps cross the same terrain: each takes the same days.
    const int32_t step = group->GetMoveCost(3, 4, true);
    ASSERT_GT(step, 1);
    ASSERT_LE(2 * step, 30);
    const int32_t messages = Five->GetGameEvents().Count();
    // Up to the day before the step is complete the stack gathers progress but remains in region
    // 3; the change of region comes on the last day itself.
    for (int32_t day = 1; day < step; ++day) RunDay(day);
    EXPECT_EQ(group->StartSubSpace, 3);
    RunDay(step);
    EXPECT_EQ(group->StartSubSpace, 4);
    EXPECT_EQ(Waypoints(), (std::vector<std::string>{Waypoint(Five, group, 4, step, 5)}));
    // Reaching a waypoint short of the destination adds no event for the faction; the one event
    // comes with the arrival in region 5.
    EXPECT_EQ(Five->GetGameEvents().Count(), messages);
    // The regions left and entered are brought up to date.
    EXPECT_EQ(Game->RegionCmns()->Get(3)->Groups.Count(), 0);
    ASSERT_EQ(Game->RegionCmns()->Get(4)->Groups.Count(), 1);
    EXPECT_EQ(Game->RegionCmns()->Get(4)->Groups.Get(0), group);

    for (int32_t day = step + 1; day <= 2 * step; ++day) RunDay(day);
    EXPECT_EQ(group->StartSubSpace, 5);
    EXPECT_FALSE(group->HasMoveOrder());
    EXPECT_EQ(Waypoints(), (std::vector<std::string>{Waypoint(Five, group, 4, step, 5),
                                                     Waypoint(Five, group, 5, 2 * step, 5)}));
    ASSERT_EQ(Five->GetGameEvents().Count(), messages + 1);
    EXPECT_EQ(Five->GetGameEvents().Get(messages)->RegionUID, 5);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DailyMovementTest, EachArrivalLogsItsOwnFactionStackRegionsAndDay) {
    // Stacks of both factions arriving on the same day and on a later one,
    // named by their player at length or not at all, each log their own
    // line: nothing of the line logged before them stays in theirs.
    TGroup* named = StackOf(Five, 3, {Brigade});
    named->CustomName = "The vanguard of the army of the west";
    TGroup* unnamed = StackOf(Five, 3, {Brigade});
    TGroup* enemy = StackOf(Six, 1, {Brigade});
    // The name made for the unnamed stack is made again once it arrives.
    ASSERT_TRUE(unnamed->CustomName.empty());
    const std::string autoName = unnamed->GetName();
    ASSERT_FALSE(autoName.empty());
    Order(named, 5);
    Order(unnamed, 2);
    Order(enemy, 0);
    const int32_t step = named->GetMoveCost(3, 4, true);
    ASSERT_EQ(unnamed->GetMoveCost(3, 2, true), step);
    // The other faction's units march faster.
    const int32_t enemyStep = enemy->GetMoveCost(1, 0, true);
    ASSERT_LT(enemyStep, step);
    // Twice the step covers the two moves of the named stack. The three stacks log four lines: the
    // enemy first because its step is shorter, then the unnamed stack, which was added after the
    // named one and so moves before it.
    for (int32_t day = 1; day <= 2 * step; ++day) RunDay(day);
    // The stacks of a faction move from its last to its first.
    EXPECT_EQ(Waypoints(), (std::vector<std::string>{
                               Waypoint(Six, enemy, 0, enemyStep, 0), Waypoint(Five, autoName, 2, step, 2),
                               Waypoint(Five, named, 4, step, 5), Waypoint(Five, named, 5, 2 * step, 5)}));
}

TEST_F(DailyMovementTest, AStackThatJoinsTheStackItInterceptsIsRemovedAfterTheFactionsPass) {
    TGroup* target = StackOf(Five, 3, {Train});
    TGroup* hunter = StackOf(Five, 3, {Brigade});
    // The order leads to region 4, but the unit hunted stands in region 3, where the hunter
    // starts, so the two meet without a march.
    Order(hunter, 4);
    hunter->InterceptFactionUID = Five->UID;
    hunter->InterceptUnitUID = target->GetUnit(0)->UID;
    ASSERT_EQ(Five->Count(), 2);
    RunDay(2);
    // The hunter's brigade goes over to the target, which then has two units, and the emptied
    // stack leaves the list. The hunter pointer must not be used after this day.
    ASSERT_EQ(Five->Count(), 1);
    EXPECT_EQ(Five->Get(0), target);
    EXPECT_EQ(target->Count(), 2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DailyMovementTest, WaitingRestingAndFixedStacksStandStill) {
    // After a plain moving stack, each case sets one cause for standing still, so a failure points
    // at that cause.
    struct Case {
        const char* Name;
        int32_t WaitDays;
        bool Rest;
        bool Fixed;
        bool Raising;
        int32_t Progress; // days spent toward the next region after the day
    };
    const Case cases[] = {
        {"moving", 0, false, false, false, 1},    {"waiting", 2, false, false, false, 0},
        {"resting", 0, true, false, false, 0},    {"fixed", 0, false, true, false, 0},
        {"being raised", 0, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = StackOf(Five, 3, {Brigade});
        Order(group, 4);
        group->SpecOrderDays = c.WaitDays;
        group->RestFlag = c.Rest;
        group->GetUnit(0)->Fixed = c.Fixed ? 1 : 0;
        if (c.Raising) group->GetUnit(0)->GetSubUnit(0)->Raising = 1;
        RunDay(1);
        EXPECT_EQ(group->GetUnit(0)->DaysSpent, c.Progress);
        EXPECT_FALSE(group->RestFlag);
        if (c.Rest) {
            // The rest lasts one day.
            RunDay(2);
            EXPECT_EQ(group->GetUnit(0)->DaysSpent, 1);
        }
        TGroup* gone = group;
        Five->KillGroup(gone, false);
    }
}

TEST_F(DailyMovementTest, NoStackMovesOnTheStaticFireDay) {
    struct Case {
        int32_t DaysPerTurn, StaticDay;
        bool StaticFire;
        int32_t ProgressAfter;
    };
    // The static-fire day is the middle of the turn, halved in whole numbers: 30 / 2 = 15 and 15 /
    // 2 = 7. With the rule on, the three days run give progress 1, 1, 2; with it off, 1, 2, 3.
    const Case cases[] = {{30, 15, true, 1}, {15, 7, true, 1}, {30, 15, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.DaysPerTurn) + (c.StaticFire ? " static fire" : ""));
        USettings::rulAllowStaticFire = c.StaticFire;
        UGlobProc::DaysPerTurn = c.DaysPerTurn;
        TGroup* group = StackOf(Five, 3, {Brigade});
        Order(group, 4);
        RunDay(1);
        ASSERT_EQ(group->GetUnit(0)->DaysSpent, 1);
        RunDay(c.StaticDay);
        EXPECT_EQ(group->GetUnit(0)->DaysSpent, c.ProgressAfter);
        RunDay(c.StaticDay + 1);
        EXPECT_EQ(group->GetUnit(0)->DaysSpent, c.ProgressAfter + 1);
        TGroup* gone = group;
        Five->KillGroup(gone, false);
    }
}

TEST_F(DailyMovementTest, AnArrivingEnemyIsShownToThePlayerOnlyWithAFocusDelay) {
    const std::string arrived = ULocalTexts::strGroupArrived;
    // Each \xA4 is a place for a text: the stack's name, the region and the day in turn. The
    // escape takes in all hexadecimal digits that follow it, so a space or the end of the string
    // must come next.
    ULocalTexts::strGroupArrived = "\xA4 reached \xA4 on day \xA4";
    for (const int32_t delay : {0, 1}) {
        SCOPED_TRACE(delay);
        ClearLog();
        USettings::FocusDelay = delay;
        // A view of -1, -1 marks a map that has not been moved, so the checks can tell a centred
        // map from an untouched one.
        Game->MapViewX = Game->MapViewY = -1;
        TGroup* enemy = StackOf(Six, 5, {Brigade});
        Order(enemy, 4);
        const int32_t step = enemy->GetMoveCost(5, 4, true);
        for (int32_t day = 1; day < step; ++day) RunDay(day);
        // Just the arrival day is timed. The status text is shown for 1500 milliseconds, so a run
        // longer than that shows that the move waited for it, and a shorter one that it did not.
        const uint32_t start = UPlatSystem::TickCount();
        RunDay(step);
        const uint32_t elapsed = UPlatSystem::TickCount() - start;
        ASSERT_EQ(enemy->StartSubSpace, 4);
        if (delay == 0) {
            EXPECT_EQ(Game->MapViewX, -1);
            EXPECT_EQ(Game->MapViewY, -1);
            EXPECT_LT(elapsed, 1500u);
        } else {
            EXPECT_EQ(Game->MapViewX, enemy->PosX);
            EXPECT_EQ(Game->MapViewY, enemy->PosY);
            EXPECT_GT(elapsed, 1500u);
        }
        const std::string shown = Line(0, {"TGameStatesHandler.ShowStatusText",
                                           enemy->GetName() + " reached R4 on day " + std::to_string(step), "1500", "0"});
        const std::vector<std::string> log = Log();
        const auto count = std::count(log.begin(), log.end(), shown);
        if (delay == 0)
            EXPECT_EQ(count, 0);
        else
            EXPECT_GT(count, 0);
        TGroup* gone = enemy;
        Six->KillGroup(gone, false);
    }
    ULocalTexts::strGroupArrived = arrived;
}

TEST_F(DailyMovementTest, AStandingStackEntersItsCityWhenNoHostileLandForceStandsThere) {
    Dir.Write("Structures/s0.str", "UID = 0\r\nName = Town\r\nKind = 2\r\nIsCityScape = 1\r\n");
    TStrucDefs defs(Dir.File("Structures"));
    UStrucDef::StrucDefs = &defs;
    TRegion* record = Five->GetRegions().Fetch(3, true);
    TStructureStruc rec;
    UStructures::InitStructureStruc(0, Five->UID, rec);
    std::unique_ptr<TStructure> town = TStructure::Create(&record->GetStructures(), rec);
    ASSERT_TRUE(record->AddStructure(town));

    struct Case {
        const char* Name;
        int32_t EnemyPosture; // -1 no enemy
        bool Enters;
    };
    // An enemy blocks the entry by its posture, not by being there: posture 2 lets the stack in,
    // posture 1 does not.
    const Case cases[] = {{"alone", -1, true}, {"passive enemy", 2, true}, {"enemy in the field", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = StackOf(Five, 3, {Brigade});
        group->SetSpecOrder(1, true, false);
        // The start differs from the outcome: posture 0 and entrenchment 2 become 1 and 0 on
        // entry, so an entry and its absence can be told apart.
        group->SetPosture(0);
        group->SetEntrenchLevel(2);
        TGroup* enemy = c.EnemyPosture >= 0 ? StackOf(Six, 3, {Brigade}) : nullptr;
        if (enemy) enemy->SetPosture(c.EnemyPosture);
        Game->RegionCmns()->BaseUpdates();
        RunDay(2);
        EXPECT_EQ(group->InCity, c.Enters ? 1 : 0);
        EXPECT_EQ(group->Posture, c.Enters ? 1 : 0);
        EXPECT_EQ(group->EntrenchLevel, c.Enters ? 0 : 2);
        // The enemy pointer is null in the first case, and the two stacks belong to different
        // factions, so each is removed through its own.
        for (TGroup* gone : {group, enemy})
            if (gone) gone->GetFaction()->KillGroup(gone, false);
    }
}

TEST_F(DailyMovementTest, PathFinderLinksAreRebuiltOnTheirDays) {
    struct Case {
        const char* Name;
        int32_t DiplomacyMode; // 0: everybody at war; 1 without hostile relations: peace
        int32_t Day;
        bool Rebuilt;
    };
    const Case cases[] = {
        {"war, day 1", 0, 1, true},   {"war, day 10", 0, 10, true}, {"war, day 11", 0, 11, false},
        {"peace, day 1", 1, 1, true}, {"peace, day 10", 1, 10, false},
    };
    TGroup* group = StackOf(Five, 3, {Brigade});
    ASSERT_NE(group, nullptr);
    Six->GetPathFinder(); // a faction without stacks
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        USettings::rulDiplomacyMode = c.DiplomacyMode;
        ASSERT_EQ(Five->IsAtPeace(), c.DiplomacyMode == 1);
        for (TFaction* faction : {Five, Six}) {
            // Clearing the links first makes a link found afterwards proof of a rebuild on this
            // day. GetPathFinder comes before it so that there is a path finder to clear.
            faction->GetPathFinder();
            faction->ClearPFLinks();
        }
        Host().Day = c.Day;
        ASSERT_TRUE(Host().RebuildPathfindersNodes());
        // At war, day 10 is a rebuild day as well as day 1; at peace, day 10 is not. Six has no
        // stack, so its links stay empty on each day tried.
        EXPECT_EQ(Five->LinkingExsts(3, 4), c.Rebuilt);
        EXPECT_FALSE(Six->LinkingExsts(3, 4));
    }
    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine("Starting RebuildPathfindersNodes")));
    EXPECT_TRUE(Has(host, HostLine("Ending RebuildPathfindersNodes")));
}

} // namespace

// A failure inside the phase is reported with the stack under way and the
// operation it was in, the stack named as it was taken: a stack whose order
// has lost its destination fails when its next region is asked for (the
// error shown first fails), while the standing and the marching stacks
// taken before it add nothing to the report.
TEST_F(DailyMovementTest, AFailureNamesTheStackAndTheOperationUnderWay) {
    struct Case {
        const char* Name;
        const char* CustomName; // nullptr: the automatic name
    };
    const Case cases[] = {{"custom name", "Vanguard"}, {"automatic name", nullptr}};
    const int32_t savedMode = UProfiler::LogMessageMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The faction's stacks are taken from last to first, so the one that fails is created
        // first: the standing and the marching stack have then been through the phase before it.
        TGroup* lost = StackOf(Five, 3, {Brigade});
        TGroup* marching = StackOf(Five, 1, {Brigade});
        marching->CustomName = "Column";
        Order(marching, 2);
        TGroup* standing = StackOf(Five, 2, {Brigade});
        standing->CustomName = "Rearguard";
        if (c.CustomName) lost->CustomName = c.CustomName;
        // Writing the field directly leaves the move order standing without a place to go, which
        // the next assertion confirms.
        lost->EndSubSpace = -1;
        ASSERT_TRUE(lost->HasMoveOrder());
        const std::string expected = "shown " + std::to_string(lost->UID) + " " + lost->GetName() +
                                     " | GetNextSubSpaceUID";
        ClearLog();
        bool shown = false;
        UProfiler::LogMessageMode = 1;
        UPlatDialogs::SetPresenter([&shown](const UPlatDialogs::TDialogRequest&) -> int {
            if (!shown) {
                shown = true;
                throw std::runtime_error("shown");
            }
            return UPlatDialogs::mrOk;
        });
        Host().Day = 2;
        // MoveGroups is called directly because RunDay asserts success, while here false is
        // expected. The presenter and the log mode are put back before the checks.
        const bool done = Host().MoveGroups();
        UPlatDialogs::SetPresenter(nullptr);
        UProfiler::LogMessageMode = savedMode;
        EXPECT_FALSE(done);
        // Exactly one report is expected per failure. The counter also catches a log without a
        // report, where the loop would check nothing.
        int32_t reports = 0;
        for (const std::string& line : Log()) {
            if (line.find("THost.MoveGroups") == std::string::npos) continue;
            ++reports;
            EXPECT_NE(line.find("Exception caught: " + expected), std::string::npos) << line;
            for (const char* other : {"Column", "Rearguard"})
                EXPECT_EQ(line.find(other), std::string::npos) << line;
        }
        EXPECT_EQ(reports, 1);
        for (TGroup* gone : {lost, marching, standing}) Five->KillGroup(gone, false);
    }
}

namespace {

TEST_F(DailyMovementTest, RailMovesBeyondTheFactionsCapacityAreSwitchedOffBeforeAnyStackMoves) {
    // A rail capacity of 1 (the first merchandise stands for the rail
    // asset): the first stack of the list (a brigade of weight 3) keeps its
    // rail move, which leaves nothing for the second.
    const bool savedRail = USettings::rulRailMove;
    const int32_t savedEconomy = USettings::rulEconomyMode;
    USettings::rulRailMove = true;
    USettings::rulEconomyMode = 0;
    UMerchandise::AssetMercIndex[UMerchandise::mercRail] = 0;
    Five->SetResource(0, 1);
    TGroup* first = StackOf(Five, 3, {Brigade});
    TGroup* second = StackOf(Five, 5, {Brigade});
    // The order is added without a destination, so the test shows the rail check alone, with no
    // movement mixed in.
    for (TGroup* group : {first, second}) group->SpecOrders.AddValue(UGroup::OrderRailMove);
    ASSERT_EQ(Five->GetRailCapacity(), 1);
    RunDay(1);
    EXPECT_TRUE(first->HasSpecOrder(UGroup::OrderRailMove));
    EXPECT_FALSE(second->HasSpecOrder(UGroup::OrderRailMove));
    // The rail use of 3 exceeds the capacity of 1, since a stack keeps its move as long as some
    // capacity is left when its turn comes, and its whole weight is then counted.
    EXPECT_EQ(Five->GetRailInUse(), 3);
    USettings::rulRailMove = savedRail;
    USettings::rulEconomyMode = savedEconomy;
    EXPECT_TRUE(Log().empty());
}

} // namespace

namespace {

TEST_F(DailyMovementTest, AStackNamedWhileAScriptRunsKeepsANamingRecord) {
    // The name, the commander (none here), the region and the unit count.
    TGroup* group = StackOf(Five, 3, {Brigade});
    // SetName writes the record while Parsing is true. The second call, made with it false,
    // changes AutoName but leaves the record at Guard.
    Game->ScriptEngine()->Parsing = true;
    group->SetName("Guard");
    Game->ScriptEngine()->Parsing = false;
    EXPECT_EQ(group->AutoName, "Guard");
    EXPECT_EQ(group->NamingRecord, "Guard|NoLeader|3|1|");
    group->SetName("Rearguard");
    EXPECT_EQ(group->AutoName, "Rearguard");
    EXPECT_EQ(group->NamingRecord, "Guard|NoLeader|3|1|");
    EXPECT_TRUE(Log().empty());
}

} // namespace
