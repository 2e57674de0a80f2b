// A stack leaving a battle over the line map of the stack tests: its retreat
// chance, the retreat check, the hits it takes while retreating, the chance
// that an attack is called off, the split-off of slow units and the retreat
// itself (into the city, calling off the offensive, toward the best
// neighbour, or staying for want of one).
#include "forces/LineMapTest.h"

#include "affairs/UBattleSummary.h"
#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// These numbers must match the UID lines of the three structure files that SetUp writes, because
// Build hands them on as the definition to create.
constexpr int32_t CityDef = 0, FortDef = 1, DepotDef = 2;

// Adds leader, retreater, slow and plain foot models, unit types built from them and three
// structure definitions to the line map fixture. The tests lean on two sets of figures: the
// definitions written in SetUp, from which the expected chances and hits are worked out, and
// global settings, which TearDown puts back so that one test does not change the next.
class GroupRetreatTest : public LineMapTest {
protected:
    // The values reappear as plain digits in the ModelType0 lines of SetUp: "10|2" there means two
    // elements of model 10, the Runner. Renumbering a model here means changing those strings too.
    enum MoreModels { Colonel2 = 8, Colonel4 = 9, Runner = 10, Walker = 11, Hussar = 12, Raw = 13 };
    enum MoreTypes { Colonel2T = 6, Colonel4T = 7, RunnerT = 8, WalkerT = 9, HussarT = 10, RawT = 11 };

    // The order matters: model files come before LoadModels, unit files before the list that reads
    // their folder, and the structure files before TStrucDefs. ClearLog comes last, so the tests
    // that compare Log() with an exact list see just the lines written by their own calls.
    void SetUp() override {
        LineMapTest::SetUp();
        // Both colonels share these lines and differ in Strategic, 2 against 4, which the
        // first-round bonus depends on. Colonel Ash alone also gets an Offensive value, used by
        // the call-off test.
        const std::string leader = "Family = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nHits = 1\r\n";
        Model(Colonel2, "Name = Colonel Ash\r\nStrategic = 2\r\nOffensive = 4\r\n" + leader);
        Model(Colonel4, "Name = Colonel Birch\r\nStrategic = 4\r\n" + leader);
        Model(Runner, "Name = Runners\r\nFamily = 23\r\nHits = 10\r\nCohesion = 100\r\nAttributes = *Retreater*\r\n");
        Model(Walker, "Name = Walkers\r\nFamily = 23\r\nHits = 10\r\nCohesion = 100\r\nMove Ratio = 10\r\n");
        Model(Hussar, "Name = Hussars\r\nFamily = 23\r\nHits = 10\r\nOffFire = 30\r\nDmgDone = 50\r\nAssault = 20\r\n"
                      "AsltDmgDone = 40\r\n");
        Model(Raw, "Name = Raw Foot\r\nFamily = 23\r\nHits = 10\r\nCohesion = 100\r\n");
        LoadModels();
        Unit(Colonel2T, "Name = Ash\r\nModelType0 = 8|1\r\n");
        Unit(Colonel4T, "Name = Birch\r\nModelType0 = 9|1\r\n");
        Unit(RunnerT, "Name = Runners\r\nCmdCost = 2\r\nModelType0 = 10|2\r\n");
        Unit(WalkerT, "Name = Walkers\r\nCmdCost = 1\r\nModelType0 = 11|1\r\n");
        Unit(HussarT, "Name = Hussars\r\nCmdCost = 1\r\nModelType0 = 12|1\r\n");
        Unit(RawT, "Name = Raw Foot\r\nCmdCost = 2\r\nModelType0 = 13|2\r\n");
        // The static ListUnitDefs is a plain pointer and the fixture member owns the list, so the
        // pointer has to be set again whenever the list is replaced.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\nMaxLevel = 10\r\nIsCityScape = 1\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n");
        Dir.Write("Structures/s2.str", "UID = 2\r\nName = Depot\r\nKind = 3\r\nMaxLevel = 3\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        // With the rules of engagement off, the retreat chance is the bare sum of its terms. The
        // tests that want the table's percentage switch the rule on themselves.
        USettings::rulROE = false;
        // Expected values count on a turn of 30 days, such as the factor 26/30 in the attackers'
        // fire and the 15 days spent by a retreating unit.
        UGlobProc::DaysPerTurn = 30;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulROE = Saved.ROE;
        USettings::rulWindGauge = Saved.WindGauge;
        USettings::roeRetreatChance = Saved.Table;
        USettings::cbtRetreatLessSizeChunk = Saved.LessChunk;
        // With -1 no round falls under the no-retreat limit, not even round 0. Tests raise the
        // limit to force a chance of 0, so it must be lowered again here.
        UGroup::NoRetreatRound = -1;
        UGlobProc::DaysPerTurn = Saved.Days;
        // The static pointer is cleared first, but the definitions themselves are freed after the
        // base class has finished, so nothing torn down there outlives the definitions it may
        // refer to.
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
        StrucDefs.reset();
    }

    // A stack of the faction in the region holding one unit per type, recalculated.
    TGroup* Make(TFaction* faction, int32_t region, std::initializer_list<int32_t> types, int32_t posture = 1) {
        // Posture 0 is offensive, 1 defensive and 2 passive in these tests. It is set before
        // Update so that the recalculation already sees it.
        TGroup* group = StackOf(faction, region, types);
        group->Posture = posture;
        group->Update(3);
        return group;
    }
    // A stack of the faction in the region of one unit holding n raw foot elements.
    TGroup* Elements(TFaction* faction, int32_t region, int32_t n) {
        // Everything sits in a single unit, so tests can vary the number of elements, on which the
        // retreat hits depend, without changing the number of units.
        TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        UnitOf(group, RawT, "Raw", {{Raw, n}});
        group->Update(3);
        return group;
    }
    // Refreshes the common region data after stacks, targets, control or structures have changed;
    // the tests call it before the method they check. The ASSERT inside leaves just this helper on
    // failure, and the calling test runs on.
    void Rebuild() { ASSERT_TRUE(World.RegionCmns()->BaseUpdates()); }
    void SetControl(TFaction* faction, int32_t region, int32_t control) {
        faction->GetRegions().Fetch(region, true)->SetControl(control);
    }
    // Name and Level are set after InitStructureStruc has filled the record from the definition.
    // The structure is passed on through its unique_ptr, so it must not be used here once
    // AddStructure has been called.
    void Build(TFaction* faction, int32_t region, int32_t def, int32_t level) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, faction->UID, rec);
        rec.Name = "Works";
        rec.Level = level;
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
    }
    // The battle-log lines (time stamps cut off) written while f runs.
    static std::vector<std::string> BattleLines(const std::function<void()>& f) {
        // The watcher holds a reference to this local list, so it has to be removed before the
        // function returns. Lines of other channels are dropped, and the first ten characters of a
        // kept line are the time stamp.
        std::vector<std::string> lines;
        UProfiler::SetLogWatcher([&](int32_t, int32_t channel, const std::string& line) {
            if (channel == 2) lines.push_back(line.substr(10));
        });
        f();
        UProfiler::SetLogWatcher(nullptr);
        return lines;
    }
    // Formats the values as a log line without its time stamp, the same form that BattleLines
    // returns, so the two can be compared directly.
    static std::string Battle(const std::vector<std::string>& values) { return LogLines::Expected(0, values); }
    // Owns the definitions that the static UStrucDef::StrucDefs merely points to.
    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    // The initialisers run when the fixture object is built, which is before SetUp, so they catch
    // the settings before SetUp changes them. The table is copied as a whole, since a test
    // overwrites its rows.
    struct {
        bool ROE = USettings::rulROE, WindGauge = USettings::rulWindGauge;
        std::array<std::vector<int32_t>, 8> Table = USettings::roeRetreatChance;
        int32_t LessChunk = USettings::cbtRetreatLessSizeChunk, Days = UGlobProc::DaysPerTurn;
    } Saved;
};

// ---- Retreat chance ------------------------------------------------------------------------------------

TEST_F(GroupRetreatTest, TheChanceAddsRoundConcealmentAndSmallStackTerms) {
    TGroup* group = Make(Human, 3, {RawT});
    ASSERT_EQ(group->GetCommandCost(), 2);
    // Round 1: 10 + 20; the concealment max(4 x hide 2, 2 x evasion 4) = 8
    // (hide: 1 + 1 for one unit within the first command maximum; evasion:
    // 1 + 3 for the same); 20 for a stack of command cost 2.
    EXPECT_EQ(group->GetRetreatChance(1, 0), 58);
    // Rounds up to the no-retreat round give nothing.
    UGroup::NoRetreatRound = 1;
    EXPECT_EQ(group->GetRetreatChance(1, 0), 0);
    // One round more than the 58 above adds 20: 10 + 2 x 20 + 8 + 20 = 78. The limit of 1 blocks
    // round 1 but leaves round 2 untouched.
    EXPECT_EQ(group->GetRetreatChance(2, 0), 78);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Taking the difference of two rounds cancels the concealment and size terms, which change when a
// commander joins. Strategic 2 would give 5 x 2 = 10, below the minimum, so 15 counts and the
// difference is 15 - 20 = -5; Strategic 4 gives 20 and a difference of 0. This holds as long as
// neither sum reaches the cap of 85.
TEST_F(GroupRetreatTest, TheFirstRoundBonusIsFifteenOrFiveTimesTheCommandersStrategic) {
    // Round 1 gains 20 over round 0, which gains the first-round bonus of a
    // stack with a commander only.
    struct Case {
        const char* Name;
        std::vector<int32_t> Types;
        int32_t Bonus;
    } const cases[] = {
        {"no commander", {RawT}, 0},
        {"Strategic 2", {Colonel2T, RawT}, 15},
        {"Strategic 4", {Colonel4T, RawT}, 20},
        {"Strategic 5", {LoneGeneral, RawT}, 25},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 3, {});
        for (int32_t type : c.Types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        // The units were added after the stack was made, so its totals, among them the command
        // cost and the commander, need a recalculation before the chance is read.
        group->Update(3);
        EXPECT_EQ(group->GetRetreatChance(0, 0) - group->GetRetreatChance(1, 0), c.Bonus - 20) << c.Name;
    }
}

// The doubling asks for at least as many retreaters as there are elements, less half the lone
// leaders. The half is an integer: one leader gives 0 and so excuses nobody. The runners alone
// pass with 2 against 2 - 0.
TEST_F(GroupRetreatTest, RetreatersDoubleTheConcealmentWhenTheyAreAllButHalfTheLoneLeaders) {
    // The concealment 8 doubled: 30 + 16 + 20.
    TGroup* runners = Make(Human, 3, {RunnerT});
    EXPECT_EQ(runners->GetRetreatChance(1, 0), 66);
    // Two retreaters beside one lone leader: 2 < 3 - 0. The concealment
    // stays 8 (hide 1, evasion 4); the command cost of 3 (the colonel's unit
    // costs 1) gives 10.
    TGroup* led = Make(Human, 3, {RunnerT, Colonel2T});
    // The sum is 30 for the round, 8 for the concealment and 10 for the size, together 48.
    EXPECT_EQ(led->GetRetreatChance(1, 0), 48);
}

TEST_F(GroupRetreatTest, OrdersPostureAndRulesOfEngagementAdjustTheSum) {
    TGroup* group = Make(Human, 3, {RawT});
    const int32_t round1 = 58; // 30, the concealment 8 and 20 for the size
    // The ambush order adds 50 and lifts the cap to 100.
    group->SetSpecOrder(8, true, false);
    // 58 + 50 = 108, so the cap of 100 is what comes out. Without the order the cap would be 85.
    EXPECT_EQ(group->GetRetreatChance(1, 0), std::min(100, round1 + 50));
    group->SetSpecOrder(8, false, false);
    // Passive in round 0 with the rules of engagement off: 10 more.
    const int32_t defensive = group->GetRetreatChance(0, 0);
    group->Posture = 2;
    // Round 0 without a commander gives 10 + 8 + 20 = 38, and the passive posture lifts it to 48,
    // well below the cap.
    EXPECT_EQ(group->GetRetreatChance(0, 0), std::min(85, defensive + 10));
    // With them on, no passive bonus; the table's entry scales the sum
    // before the cap: 90 % of the round-1 sum, halves to even.
    USettings::rulROE = true;
    USettings::roeRetreatChance = {};
    // All rows get the same pair, so the result does not hang on which row the stack reads. The
    // second entry, 90, is the one applied in the calls below.
    for (auto& row : USettings::roeRetreatChance) row = {100, 90};
    group->Posture = 1;
    // 0.9 x 58 = 52.2 gives 52, and with the ambush order 0.9 x 108 = 97.2 gives 97. The second
    // result lies above 85 and so shows that the ambush cap still holds after scaling.
    const int32_t scaled = int32_t(std::nearbyint(0.9 * round1));
    EXPECT_EQ(group->GetRetreatChance(1, 0), std::min(85, scaled));
    // FullDebug reports both steps.
    USettings::FullDebug = true;
    const auto lines = BattleLines([&] { group->GetRetreatChance(1, 0); });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         Battle({"Retreat Chance after ROE:", std::to_string(scaled), "%"}),
                         Battle({"The retreat chance for", std::to_string(group->UID), group->GetName(), " is: ",
                                 std::to_string(std::min(85, scaled)), "%"})}));
    USettings::FullDebug = false;
    group->SetSpecOrder(8, true, false);
    EXPECT_EQ(group->GetRetreatChance(1, 0), std::min(100, int32_t(std::nearbyint(0.9 * (round1 + 50)))));
    // The debug lines captured above went to the battle channel, which Log() does not contain.
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupRetreatTest, AFleetWithTheWindGaugeRetreatsMoreReadily) {
    USettings::FullDebug = true;
    TGroup* fleet = Make(Human, 6, {Squadron});
    // Faction UID 6 is the computer and 5 the human side. Fleet and opponent must name each
    // other's faction, and the opponent also the fleet's UID, before their gauges are compared.
    fleet->RetreatFromFactionUID = 6;
    fleet->TargetFactionUID = 6;
    // The fleet's concealment: max(4 x hide 2, 2 x evasion 4) = 8; 30 + 8 = 38.
    ASSERT_EQ(fleet->GetHideValue(0), 2);
    ASSERT_EQ(fleet->GetEvasion(), 4);
    struct Case {
        const char* Name;
        bool Naval;
        int32_t Own, Theirs, Chance;
    } const cases[] = {
        {"higher initiative", true, 5, 3, 58},
        {"lower initiative", true, 3, 5, 18},
        {"equal initiative", true, 4, 4, 38},
        {"an opponent that is no fleet", false, 3, 5, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* opponent = c.Naval ? Make(Computer, 6, {Squadron}) : Make(Computer, 6, {Brigade});
        opponent->TargetFactionUID = 5;
        opponent->TargetGroupUID = fleet->UID;
        opponent->WindGauge = c.Theirs;
        fleet->WindGauge = c.Own;
        Rebuild();
        int32_t chance = 0;
        const auto lines = BattleLines([&] { chance = fleet->GetRetreatChance(1, 0); });
        EXPECT_EQ(chance, c.Chance);
        // FullDebug also reports the final chance, so the gauge message is looked for as the first
        // line and not as the sole one.
        if (c.Chance > 38) {
            EXPECT_EQ(lines.front(), Battle({"NAVAL:", fleet->GetName(), "has the wind gauge, Retreat Perc raised to:",
                                             std::to_string(c.Chance), "%"}));
        } else if (c.Chance < 38) {
            EXPECT_EQ(lines.front(), Battle({"NAVAL:", fleet->GetName(),
                                             "has NOT the wind gauge, Retreat Perc lowered to:",
                                             std::to_string(c.Chance), "%"}));
        }
        // The opponent stays in the region for the following cases. Without its target it no
        // longer counts as an attacker after the next Rebuild, so each case compares the fleet
        // with one opponent.
        opponent->ClearTarget();
    }
    // Nobody aims at the fleet: no gauge is compared.
    Rebuild();
    EXPECT_EQ(fleet->GetRetreatChance(1, 0), 38);
}

// ---- Retreat check -------------------------------------------------------------------------------------

TEST_F(GroupRetreatTest, AStackLandingInsideOrFixedNeverRetreats) {
    struct Case {
        const char* Name;
        std::string Reason;
    } const cases[] = {
        {"beach", "is landing on a beach, wont retreat."},
        {"inside", "is inside CityScape, can't retreat."},
        {"fixed", "is still fixed or static, can't retreat."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = Make(Human, 5, {RawT});
        if (std::string(c.Name) == "beach") group->PrevSubSpace = 6; // came from the sea, no control here
        if (std::string(c.Name) == "inside") group->InCity = 1;
        if (std::string(c.Name) == "fixed") group->GetUnit(0)->Fixed = 1;
        // The stance 5 passed here would by itself make the retreat automatic, as the test of the
        // automatic stances shows. Landing, being inside the city and being fixed therefore take
        // precedence over it.
        const auto lines = BattleLines([&] { group->CheckRetreat(5, 1, 0, 2); });
        EXPECT_EQ(lines, std::vector<std::string>{Battle({group->GetName(), c.Reason})});
        EXPECT_FALSE(group->Retreating);
        // State 2 means that nothing was decided: a successful check leaves 3 and a failed one 4.
        EXPECT_EQ(group->GetRetreatState(), 2);
    }
}

TEST_F(GroupRetreatTest, DisengagingDataWithoutARetreatIsCorrected) {
    TGroup* group = Make(Human, 3, {RawT});
    group->RetreatFromFactionUID = 6;
    group->InCity = 1; // the check ends after the correction
    group->CheckRetreat(0, 1, 0, 2);
    // The correction comes before the test for the city, so it takes effect although the check
    // then stops there. The message about the city goes to the battle log, hence the single line
    // in Log().
    EXPECT_EQ(group->RetreatFromFactionUID, -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.CheckRetreat", "Group", std::to_string(group->UID),
                                                        group->GetName(), "Erroneous logic: Disengaging", "6",
                                                        "with retreat not checked", "correcting data"})}));
}

TEST_F(GroupRetreatTest, RoutedStacksAndAutomaticStancesRetreatWithoutARoll) {
    struct Case {
        const char* Name;
        bool Routed;
        int32_t Stance;
        std::string Reason;
    } const cases[] = {
        {"routed", true, 0, "is routed, retreat is automatic"},
        {"rout stance", false, 5, "is routed, retreat is automatic"},
        {"losses", false, 1, "faction losses reached Auto retreat level, retreat is automatic"},
    };
    UGroup::NoRetreatRound = 9; // a rolled chance would be 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = Make(Human, 3, {RawT});
        group->Withdrawing = c.Routed;
        TGroup* attacker = Make(Computer, 3, {RawT}, 0);
        attacker->TargetFactionUID = 5;
        attacker->TargetGroupUID = group->UID;
        group->TargetFactionUID = 6;
        group->TargetGroupUID = attacker->UID;
        group->SetSpecOrder(13, true, false);
        Rebuild();
        // Seeding, drawing once and seeding again tells what the next die will be. If the check
        // drew a die of its own, the draw after it would no longer give this value.
        UGlobProc::RandSeed(3);
        const int32_t next = UGlobProc::Dice(100);
        UGlobProc::RandSeed(3);
        const auto lines = BattleLines([&] { group->CheckRetreat(c.Stance, 2, 0, 2); });
        EXPECT_EQ(UGlobProc::Dice(100), next); // no die drawn
        // Stops the test before the list is indexed if lines are missing. What follows the first
        // two lines is not compared.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], Battle({"Group", std::to_string(group->UID), group->GetName(), c.Reason}));
        EXPECT_EQ(lines[1], Battle({group->GetName(), "succeeded in retreating"}));
        EXPECT_EQ(group->GetRetreatState(), 3);
        // Success breaks off the fight on both sides: the stack forgets its target but keeps the
        // faction in PrevTargetFactionUID, and the attacker loses its aim as well. Special orders
        // are dropped too.
        EXPECT_EQ(group->TargetFactionUID, -1);
        EXPECT_EQ(group->PrevTargetFactionUID, 6);
        EXPECT_EQ(attacker->TargetGroupUID, -1);
        EXPECT_EQ(group->SpecOrders.Count(), 0);
        // The check stores the hits it has worked out, and they must agree with a direct
        // calculation for range 2 and round 2.
        EXPECT_EQ(group->RetreatHits, group->GetHitsWhileRetreating(2, 2));
        attacker->ClearTarget();
    }
}

TEST_F(GroupRetreatTest, AFailedRetreatHoldsTheStackInBattleAgainstItsTarget) {
    UGroup::NoRetreatRound = 9; // chance 0: every roll fails
    TGroup* group = Make(Human, 3, {RawT}, 0);
    group->TargetFactionUID = 6;
    // No stack with this UID is made here, so the failed check has to manage with a target it
    // cannot find.
    group->TargetGroupUID = 4242;
    group->SetSpecOrder(6, true, false);
    UGlobProc::RandSeed(5);
    const int32_t roll = UGlobProc::Dice(100);
    UGlobProc::RandSeed(5);
    const auto lines = BattleLines([&] { group->CheckRetreat(0, 2, 0, 2); });
    EXPECT_EQ(lines, (std::vector<std::string>{Battle({"Dice rolled:", std::to_string(roll)}),
                                               Battle({group->GetName(), "failed to retreat"})}));
    EXPECT_EQ(group->GetRetreatState(), 4);
    // The target itself is cleared, but its faction is remembered as the one the stack is trying
    // to leave. The offensive posture falls back to defensive.
    EXPECT_EQ(group->RetreatFromFactionUID, 6);
    EXPECT_EQ(group->Posture, 1);
    EXPECT_EQ(group->SpecOrders.Count(), 0);
    EXPECT_EQ(group->TargetGroupUID, -1);
    // A stack that was not engaged says so.
    TGroup* idle = Make(Human, 3, {RawT});
    const auto idleLines = BattleLines([&] { idle->CheckRetreat(0, 2, 0, 2); });
    // The extra third line is the difference to the engaged stack above, which writes two. The
    // blanks in its text are part of the comparison.
    ASSERT_EQ(idleLines.size(), 3u);
    EXPECT_EQ(idleLines[2], Battle({idle->GetName(), ".. but  was not engaged (yet)."}));
}

// ---- Hits while retreating and the call-off chance -------------------------------------------------

TEST_F(GroupRetreatTest, HitsWithoutAttackerGrowWithTheRoundAndShrinkForSmallStacksAndAILevels) {
    struct Case {
        int32_t Elements, AILevel, Round, Hits;
    } const cases[] = {
        {5, 0, 2, 6},   // 20 x 30 / 100
        {75, 0, 2, 20}, // the base size: 100 %
        {5, 3, 2, 3},   // halved
        {5, 2, 2, 4},   // 70 %: 4.2
        {5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TGroup* group = Elements(Human, 3, c.Elements);
        // The level belongs to the faction and would carry over to later stacks, so the loop sets
        // it for every case and it returns to 0 afterwards. The reduction works on the finished
        // number: 6 becomes 3 at level 3.
        Human->AILevel = c.AILevel;
        int32_t hits = -1;
        const auto lines = BattleLines([&] { hits = group->GetHitsWhileRetreating(0, c.Round); });
        EXPECT_EQ(hits, c.Hits) << c.Elements << " " << c.AILevel;
        EXPECT_EQ(lines, std::vector<std::string>{Battle({group->GetName(), "will take", std::to_string(c.Hits),
                                                          "hits while retreating (though no hits can be done on round 0)"})});
    }
    Human->AILevel = 0;
    // A chunk of 0 in the settings is corrected to 1.
    USettings::cbtRetreatLessSizeChunk = 0;
    // The corrected setting gives the same 6 as the first case, and the 1 is written back into the
    // global setting, which TearDown restores.
    EXPECT_EQ(Elements(Human, 3, 5)->GetHitsWhileRetreating(0, 2), 6);
    EXPECT_EQ(USettings::cbtRetreatLessSizeChunk, 1);
}

TEST_F(GroupRetreatTest, AttackersDealTheirFireScaledByTheDaysLeft) {
    // One hussar element: fire 30, damage 50 at range, assault 20 and 40 in
    // close combat; 4 days to reach the region of a 30-day turn.
    struct Case {
        // The last two cases fall back to the hits without an attacker: 10 x 2 = 20 for the round,
        // and 30 % of that is 6. With 3 days the region, 4 days away, cannot be reached, and a
        // routing element deals nothing. At range 30 % of 46 is 13.8 and counts as 14, so the
        // result is rounded and not cut off.
        const char* Name;
        int32_t Range, Days;
        bool Routing, Charge;
        int32_t Hits;
    } const cases[] = {
        // 30 x 26/30 x 50 / 2 x 8 % = 52; / 100 x 50 + 10 x 2 = 46; 30 % for 5 elements
        {"at range", 2, 30, false, false, 14},
        // 20 x 26/30 x 40 / 2 x 8 % = 27.73; 13.87 + 20 = 33.87; 30 %: 10.16
        {"assault", 0, 30, false, false, 10},
        {"out of reach", 2, 3, false, false, 6},
        {"routing", 2, 30, true, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UGlobProc::DaysPerTurn = c.Days;
        TGroup* group = Elements(Human, 3, 5);
        TGroup* attacker = Make(Computer, 3, {HussarT}, 0);
        attacker->GetUnit(0)->Supplied = 1;
        attacker->GetUnit(0)->GetSubUnit(0)->RoutingMark = c.Routing;
        attacker->TargetFactionUID = 5;
        attacker->TargetGroupUID = group->UID;
        Rebuild();
        EXPECT_EQ(group->GetHitsWhileRetreating(c.Range, 2), c.Hits);
        attacker->ClearTarget();
    }
}

TEST_F(GroupRetreatTest, OnlyAnOffensiveStackMayCallOffItsAttack) {
    TGroup* defensive = Make(Human, 3, {Colonel2T, RawT});
    EXPECT_EQ(defensive->GetCallOffChance(), 0);
    TGroup* routed = Make(Human, 3, {Colonel2T, RawT}, 0);
    routed->Withdrawing = true;
    EXPECT_EQ(routed->GetCallOffChance(), 100);
    // Offensive 4 at cohesion 70 %: -40 + 30.
    TGroup* attacker = Make(Human, 3, {Colonel2T, RawT}, 0);
    // The commander's element keeps its cohesion; the assertion below makes sure that the stack as
    // a whole still reads 70.
    for (int32_t u = 0; u < attacker->Count(); ++u)
        if (!attacker->GetUnit(u)->IsLoneLeader())
            for (int32_t e = 0; e < attacker->GetUnit(u)->Count(); ++e) attacker->GetUnit(u)->GetSubUnit(e)->SetCohesionPercent(70);
    ASSERT_EQ(attacker->GetCohesionPercent(), 70);
    // The commander takes off 10 for each point of Offensive, and the missing cohesion, 100 - 70,
    // is added. The result may be negative and is not raised to 0.
    EXPECT_EQ(attacker->GetCallOffChance(), -10);
    // Without commander: the cohesion term alone.
    TGroup* leaderless = Make(Human, 3, {RawT}, 0);
    // Raw foot starts at cohesion 100, so nothing is missing and the term is 0.
    EXPECT_EQ(leaderless->GetCallOffChance(), 0);
}

// ---- Split-off of slow units ----------------------------------------------------------------------------

TEST_F(GroupRetreatTest, SlowUnitsLeaveForANewStackLastFirstKeepingOneUnit) {
    TGroup* group = Make(Human, 3, {WalkerT, RawT, WalkerT}, 2);
    group->EntrenchLevel = 1;
    // The limit is inclusive: the walkers' move ratio of exactly 10 makes them leave, while the
    // raw foot at 100 stays. The new stack takes over posture, entrenchment and region from the
    // old one.
    TGroup* split = group->SplitOffSlowUnits(10, false);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->Count(), 2);
    for (int32_t u = 0; u < split->Count(); ++u) EXPECT_EQ(split->GetUnit(u)->GetMinMoveRatio(), 10);
    EXPECT_EQ(split->Posture, 2);
    EXPECT_EQ(split->EntrenchLevel, 1);
    EXPECT_EQ(split->StartSubSpace, 3);
    ASSERT_EQ(group->Count(), 1);
    EXPECT_EQ(group->GetUnit(0)->GetMinMoveRatio(), 100);
    // Nothing slow enough: no stack.
    EXPECT_EQ(group->SplitOffSlowUnits(10, false), nullptr);
    // A lone slow unit stays.
    TGroup* lone = Make(Human, 3, {WalkerT});
    // The stack must never be emptied, so its last unit is kept however slow it is.
    EXPECT_EQ(lone->SplitOffSlowUnits(10, false), nullptr);
    EXPECT_EQ(lone->Count(), 1);
}

// ---- Execution -----------------------------------------------------------------------------------------

TEST_F(GroupRetreatTest, WithTheEnterCityOrderTheStackRetreatsIntoTheCity) {
    Build(Human, 3, CityDef, 2);
    Rebuild();
    TGroup* group = Make(Human, 3, {RawT}, 0);
    group->Retreating = true;
    group->SetSpecOrder(1, true, false);
    group->SetSpecOrder(13, true, false);
    int32_t result = 0;
    const auto lines = BattleLines([&] { result = group->MakeRetreat(0); });
    // -1 stands for no destination region. The retreat is finished on the spot, which is why
    // Retreating and order 13 are cleared.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(lines, std::vector<std::string>{Battle({"Group", std::to_string(group->UID), group->GetName(),
                                                      "is retreating into the region structure", "R3"})});
    EXPECT_EQ(group->InCity, 1);
    EXPECT_EQ(group->Posture, 1);
    EXPECT_FALSE(group->Retreating);
    EXPECT_FALSE(group->HasSpecOrder(13));
    // Besieged, the order is not enough: it looks for a neighbour.
    TGroup* besieged = Make(Human, 3, {RawT}, 0);
    besieged->SetSpecOrder(1, true, false);
    // The mark sits on the region record, not on the stack, and is set after the first stack has
    // already entered.
    besieged->pStartRegion()->Besieged = true;
    besieged->Retreating = true;
    besieged->MakeRetreat(0);
    EXPECT_EQ(besieged->InCity, 0);
}

TEST_F(GroupRetreatTest, AnAutomaticRetreatCallsOffTheOffensiveWhereNoStructureStands) {
    TGroup* group = Make(Human, 3, {RawT}, 0);
    group->Retreating = true;
    // The retreat ends without a move: the posture goes from offensive to defensive, and -1 tells
    // the caller that no region was chosen.
    const auto lines = BattleLines([&] { EXPECT_EQ(group->MakeRetreat(1), -1); });
    EXPECT_EQ(lines, std::vector<std::string>{Battle({"Group", std::to_string(group->UID), group->GetName(),
                                                      "has called off offensive", "R3"})});
    EXPECT_EQ(group->Posture, 1);
    EXPECT_FALSE(group->Retreating);
}

// Region 3's neighbours: 2 (listed first) and 4. Region 2 as the test sets it
// up: friendly control 60, held by the stack's faction with a city of level
// 2 and a fort of level 1, 2 hostile elements, 3 land neighbours (1, 3 and
// 0): 60 + 10 + 30 - 8 = 92, + round(92 x 3 x 10 / 100) = 120. Region 4:
// control 100, 2 land neighbours: 120.
TEST_F(GroupRetreatTest, TheBestScoredNeighbourIsChosenTheFirstOnEqualScores) {
    // With 3 hostile elements region 2 drops to 60 + 10 + 30 - 12 = 88, plus round(26.4) = 26,
    // giving 114, which loses to the 120 of region 4. In the last case region 4 has 5 - 3 x 4 =
    // -7, yet as the region the stack came from it still gets 250 and wins.
    struct Case {
        const char* Name;
        int32_t HostileIn2, Previous, Control4, Chosen;
    } const cases[] = {
        {"equal scores: the first link", 2, -1, 100, 2},
        {"one hostile element more in region 2", 3, -1, 100, 4},
        {"region 4 came from: 300", 2, 4, 100, 4},
        {"region 2 came from: 300", 2, 2, 100, 2},
        {"region 4 came from with a negative score: 250", 2, 4, 5, 4},
    };
    // Gives region 2 its third land neighbour, on which the factor 3 in its score rests.
    Regions->Get(2)->Links.AddLink(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = Make(Human, 3, {RawT});
        SetControl(Human, 2, 60);
        SetControl(Human, 4, c.Control4);
        TRegion* two = Human->GetRegions().Fetch(2, true);
        // The structures stay in the region from one case to the next, so they are built once; a
        // second pair would alter the score.
        if (two->GetStructures().Count() == 0) {
            Build(Human, 2, CityDef, 2);
            Build(Human, 2, FortDef, 1);
        }
        TGroup* hostile = Computer->CreateGroup(2, -2, "Hostile", 0, 0, false, 1);
        UnitOf(hostile, RawT, "Raw", {{Raw, c.HostileIn2}});
        TGroup* far = nullptr;
        // Hostile elements in region 4 belong to the last case alone, where they push its score
        // below 0.
        if (c.Control4 == 5) {
            far = Computer->CreateGroup(4, -2, "Far", 0, 0, false, 1);
            UnitOf(far, RawT, "Raw", {{Raw, 3}});
        }
        Rebuild();
        group->PrevSubSpace = c.Previous;
        group->Retreating = true;
        EXPECT_EQ(group->MakeRetreat(0), c.Chosen);
        EXPECT_EQ(group->EndSubSpace, c.Chosen);
        // The stacks are removed so that the next case counts just its own hostile elements in the
        // regions.
        Computer->KillGroup(hostile, false);
        if (far) Computer->KillGroup(far, false);
        Human->KillGroup(group, false);
    }
}

TEST_F(GroupRetreatTest, TheChosenRegionGetsAPassiveStackWithAHeadStart) {
    // Region 2 becomes the one neighbour with control and so the one possible destination.
    SetControl(Human, 2, 50);
    Rebuild();
    TGroup* group = Make(Human, 3, {Colonel2T, RawT}, 0);
    group->GetUnit(0)->Activated = 0;
    group->SetSpecOrder(6, true, false);
    group->InterceptFactionUID = 6;
    group->InterceptUnitUID = 77;
    group->Retreating = true;
    int32_t result = 0;
    const auto lines = BattleLines([&] { result = group->MakeRetreat(0); });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(lines, std::vector<std::string>{Battle({group->GetName(), "is retreating toward", "R2"})});
    EXPECT_EQ(group->Posture, 2);
    EXPECT_EQ(group->EndSubSpace, 2);
    EXPECT_TRUE(group->HasMoveOrder());
    EXPECT_FALSE(group->HasSpecOrder(6));
    EXPECT_EQ(group->InterceptFactionUID, -1);
    EXPECT_EQ(group->GetLeaderUnit()->Activated, 1);
    // Unlike a retreat that ends inside the region, this one is still under way: the stack has its
    // move order but has not moved yet, so the mark stays.
    EXPECT_TRUE(group->Retreating);
    for (int32_t u = 0; u < group->Count(); ++u) {
        EXPECT_EQ(group->GetUnit(u)->MoveTarget, 2);
        EXPECT_EQ(group->GetUnit(u)->DaysSpent, 15); // 50 % of 30 days
    }
    EXPECT_FALSE(group->GetPosGuard());
}

TEST_F(GroupRetreatTest, WithoutARegionTheStackStaysDefensiveAndBothSummariesCountIt) {
    // Both counters start from nothing, so the exact values at the end come from this one retreat.
    Human->BattleSummary->Clear();
    Computer->BattleSummary->Clear();
    TGroup* group = Make(Human, 3, {RawT}, 0);
    group->SetSpecOrder(6, true, false);
    group->Retreating = true;
    group->RetreatFromFactionUID = 6;
    group->PrevTargetFactionUID = 6;
    int32_t result = 0;
    const auto lines = BattleLines([&] { result = group->MakeRetreat(0); }); // no neighbour has control
    EXPECT_EQ(result, -1);
    EXPECT_EQ(lines, std::vector<std::string>{Battle(
                         {group->GetName(), "managed a tactical retreat, but has no retreat possibilities in another "
                                            "region, staying in battle in Defensive posture"})});
    EXPECT_EQ(group->Posture, 1);
    EXPECT_FALSE(group->Retreating);
    EXPECT_EQ(group->RetreatFromFactionUID, -1);
    EXPECT_FALSE(group->HasSpecOrder(6));
    // The same event is booked from two sides: as an own surrounded stack for the human faction
    // and as an opposing one for faction 6, the computer.
    EXPECT_EQ(Human->BattleSummary->OwnSurrounded, 1);
    EXPECT_EQ(Computer->BattleSummary->OppSurrounded, 1);
    EXPECT_EQ(Computer->BattleSummary->OwnSurrounded, 0);
}

TEST_F(GroupRetreatTest, ALinkWithoutRegionEndsTheRetreatWithNothingChanged) {
    Regions->Get(3)->Links.AddLink(99);
    // Region 2 would be a valid destination, so the missing region 99 is what ends the retreat.
    SetControl(Human, 2, 50);
    Rebuild();
    TGroup* group = Make(Human, 3, {RawT}, 0);
    group->Retreating = true;
    EXPECT_EQ(group->MakeRetreat(0), -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.MakeRetreat", "No reference found on this region ", "99"})}));
    // The result -1 is shared with the retreats that end in the region, but here posture,
    // destination and the Retreating mark keep their old values. A caller cannot tell the two
    // apart by the result alone.
    EXPECT_EQ(group->Posture, 0);
    EXPECT_EQ(group->EndSubSpace, 3);
    EXPECT_TRUE(group->Retreating);
}

} // namespace
