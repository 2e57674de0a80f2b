// The host's daily battle phase: which regions reach the battle engine and
// the battle items they keep, the sortie of stacks ordered out of their
// city, the called-off assaults, and the weight of a naval interception.
#include "combat/BattleWorldTest.h"

#include "affairs/UBattleSummary.h"
#include "combat/UBattleEngine.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "core/UGlobVar.h"
#include "script/UEventStates.h"
#include "script/UScriptEngine.h"
#include "turn/GameWorldTest.h"
#include "turn/UHost.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <cmath>
#include <stdexcept>

namespace {

// Fixture for a hosted day 2 with one battle round per day. A test places its stacks, calls
// Rebuild, then runs the host's phase directly and reads the outcome from the battle log, the
// regions' BattleItems, the factions' messages and host.txt. The settings and log names it touches
// are global to the process, so what a test changes has to be undone in TearDown or in the test
// itself.
class BattlePhaseTest : public BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        Host = World.Host();
        // A faction's attack rules respond only while the host is processing, and the script test
        // at the end of this file needs them to respond.
        Host->Processing = true;
        Host->Day = 2;
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        USettings::DelayedCommit = 0;
        USettings::cbtNbRoundsPerDay = 1;
    }
    void TearDown() override {
        Host->Processing = false;
        // The log name is global and points into this test's own folder, so it must not stay set
        // for the tests that follow.
        UProfiler::LogFileNames[1].clear();
        USettings::rulBreachForAssault = SavedBreach;
        // The assault test clears this pointer itself, but a failing ASSERT leaves that test
        // early; this line covers that path.
        UStrucDef::StrucDefs = nullptr;
        BattleWorldTest::TearDown();
    }
    // The regions whose battle the engine logged.
    std::vector<std::string> FoughtRegions() const {
        std::vector<std::string> regions;
        // The region is cut out by position: 13 characters of prefix, the 10 of "Battle in ", then
        // the text from 23 up to the next space, so "Battle in 4 ..." gives "4". A logged line
        // must have at least 13 characters, or compare throws std::out_of_range.
        for (const std::string& line : BattleLog())
            if (line.compare(13, 10, "Battle in ") == 0) regions.push_back(line.substr(23, line.find(' ', 23) - 23));
        return regions;
    }
    // Collects the titles, which hold the message keys, of the events of sub-type 192. They stay
    // in event order, so callers can compare the whole list.
    std::vector<std::string> TextMessages(TFaction* faction) const {
        std::vector<std::string> keys;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->SubType == 192) keys.push_back(events.Get(i)->Title);
        return keys;
    }

    THost* Host = nullptr;
    // Initialized when the fixture is constructed, before SetUp or the test body runs, so it holds
    // the value from before the test.
    int32_t SavedBreach = USettings::rulBreachForAssault;
};

// Each region left out fails for one reason of its own: 1 holds a single stack, 5 two stacks of
// one faction, 2 is blocked and 3 belongs to a naval pool. Only 4 and 7 are left to fight.
TEST_F(BattlePhaseTest, OnlyOpenRegionsWhereFactionsAtWarMeetReachTheEngine) {
    StackOf(Human, 1, {Brigade})->Posture = 0; // alone
    for (const int32_t region : {2, 3, 4, 7}) {
        StackOf(Human, region, {Brigade})->Posture = 0;
        StackOf(Computer, region, {Brigade});
    }
    StackOf(Human, 5, {Brigade});
    StackOf(Human, 5, {Brigade}); // one faction only
    Rebuild();
    // Regions 2 and 3 hold the same opposing pair as 4 and 7, so this state and the pool entry
    // below are all that keeps them from the engine.
    Commons->Get(2)->BlockState = 2;
    Host->NavalPoolRegions.AddValue(3);
    std::vector<TFaction*> fought;
    EXPECT_TRUE(Host->CheckBattle(fought));
    // The comparison is ordered: region 4 is fought before region 7. The failure test below relies
    // on the same order.
    EXPECT_EQ(FoughtRegions(), (std::vector<std::string>{"4", "7"}));
    for (const int32_t region : {1, 2, 3, 5}) EXPECT_TRUE(Commons->Get(region)->BattleItems.empty()) << region;
    const std::vector<TBattleItem>& items = Commons->Get(7)->BattleItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].FactionUID, Human->UID);
    EXPECT_EQ(items[1].FactionUID, Computer->UID);
    EXPECT_EQ(items[0].Value, 0);
    // Region 7 is the last one fought, so the faction's BattleSummary still holds the battle this
    // item was written from.
    EXPECT_EQ(items[0].Summary, Human->BattleSummary->Serialize());
    // The literal is split because a hex escape takes every hex digit that follows: in "\xA4BL"
    // the B would become part of the escape.
    EXPECT_NE(items[0].Summary.find("\xA4" "BL" "\xA4" "PH1"), std::string::npos); // no battle log
    const std::vector<std::string> host = LogLines::Bodies(Dir.File("host.txt"));
    EXPECT_NE(std::find_if(host.begin(), host.end(),
                           [](const std::string& line) { return line.find("Ending CheckBattles") != std::string::npos; }),
              host.end());
}

// Both regions would fight, but the exception in region 4 makes CheckBattle return false before
// region 7 is begun. The exception does not reach the caller: it is logged with its region and
// step, and the broken battle leaves no items behind.
TEST_F(BattlePhaseTest, AFailedBattleEndsTheDaysBattles) {
    for (const int32_t region : {4, 7}) {
        StackOf(Human, region, {Brigade})->Posture = 0;
        StackOf(Computer, region, {Brigade});
    }
    Rebuild();
    // OnStep is called with the engine's step number, so throwing from it breaks the battle off at
    // a known point, 60, which the log line must then name.
    Host->BattleEngine->OnStep = [](int32_t step) {
        if (step == 60) throw std::runtime_error("lost elements");
    };
    std::vector<TFaction*> fought;
    EXPECT_FALSE(Host->CheckBattle(fought));
    EXPECT_EQ(FoughtRegions(), std::vector<std::string>{"4"});
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TBattleEngine.CheckBattles", "Exception caught:",
                                                        "lost elements", "Region", "4", "R4", "DebugStep: ", "60"})}));
    EXPECT_TRUE(Commons->Get(4)->BattleItems.empty());
    Host->BattleEngine->OnStep = nullptr;
}

// The two cases differ only in the posture of the stack already outside. With it at 0 the garrison
// carries out order 5: it leaves the city, takes posture 0 itself and the order is used up. With
// it at 1 the garrison stays in and keeps the order for a later day.
TEST_F(BattlePhaseTest, ASortieLeavesTheCityBesideAnOffensiveStackInTheOpen) {
    struct Case {
        bool OffensiveOutside;
        bool Leaves;
    } const cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.OffensiveOutside);
        TGroup* field = StackOf(Human, 7, {Brigade});
        field->Posture = c.OffensiveOutside ? 0 : 1;
        TGroup* garrison = StackOf(Human, 7, {Brigade});
        garrison->InCity = 1;
        garrison->SpecOrders.AddValue(5);
        TGroup* enemy = StackOf(Computer, 7, {Brigade});
        enemy->Posture = 0;
        Rebuild();
        std::vector<TFaction*> fought;
        EXPECT_TRUE(Host->CheckBattle(fought));
        EXPECT_EQ(garrison->HasSpecOrder(5), !c.Leaves);
        EXPECT_EQ(garrison->InCity, c.Leaves ? 0 : 1);
        if (c.Leaves) {
            EXPECT_EQ(garrison->Posture, 0);
        }
        // Both cases play in region 7, so the stacks of the first must be gone before the second
        // starts, or its outside stack would not be the only one.
        for (TGroup* group : {field, garrison, enemy}) {
            TGroup* gone = group;
            group->GetFaction()->KillGroup(gone, false);
        }
    }
}

// Three runs against the same unbreached fort, differing in the commander's attributes and the
// stormers' cohesion. Order 6 survives only if both checks pass; otherwise it is removed and the
// owner gets one message naming the reason.
TEST_F(BattlePhaseTest, AnAssaultLackingABreachOrCohesionIsCalledOff) {
    auto strucDefs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n"});
    PlaceStructure(Computer, 7, 0, 2); // unbreached, level 2
    USettings::rulBreachForAssault = 1;
    const bool savedCohesion = USettings::rulCohesion;
    const auto savedMorale = USettings::rulNationalMorale;
    USettings::rulCohesion = true;
    USettings::rulNationalMorale = -1; // the stormers' full cohesion is their model's 100
    Model(8, "Name = Stormers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n");
    LoadModels();
    Unit(7, "Name = Storm Column\r\nModelType0 = 7|1\r\nModelType1 = 8|1\r\nCmdCost = 2\r\n");
    // The assignment destroys any list UnitDefs held before, so the global pointer below has to be
    // set again at once.
    UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
    UUnitDef::ListUnitDefs = UnitDefs.get();
    // The commander's offensive rating 4: the cohesion needed is 50 - 5 x 4 = 30 %.
    struct Case {
        // "*Assault*" on the commander's model stands in for the missing breach. The first case
        // lacks it and fails there despite full cohesion; the other two get past that check and
        // are decided by cohesion alone.
        const char* Attributes;
        // 0 means the assault goes ahead; 1 and 2 tell the two refusals apart for the reader, as
        // the test itself only compares with 0. Cohesion 29 is refused and 30 accepted, so the
        // needed 30 % is an inclusive limit.
        int32_t Cohesion, Result;
        std::vector<std::string> Messages;
    } const cases[] = {
        {"", 100, 1, {"strCallOffAssaultLackBreach"}},
        {"*Assault*", 29, 2, {"strCallOffAssaultLackCohesion"}},
        {"*Assault*", 30, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cohesion);
        UModels::Models->Item(Colonel)->Attributes = c.Attributes;
        TGroup* stormers = StackOf(Human, 7, {7});
        stormers->CustomName = "Stormers";
        stormers->Posture = 0;
        stormers->SpecOrders.AddValue(6);
        stormers->GetUnit(0)->Activated = 1; // an inactive stack may not keep the order
        TGroup* garrison = StackOf(Computer, 7, {Brigade});
        garrison->InCity = 1;
        Rebuild();
        // Leaders are passed over, so only the fighting elements get the case's cohesion. Their
        // full value is 100, which makes the number set here equal to the percentage asserted
        // below: 29 gives 29 %.
        for (int32_t e = 0; e < stormers->GetUnit(0)->Count(); ++e)
            if (!stormers->GetUnit(0)->GetSubUnit(e)->IsLeader())
                stormers->GetUnit(0)->GetSubUnit(e)->Cohesion = c.Cohesion;
        ASSERT_EQ(stormers->GetCohesionPercent(), c.Cohesion);
        // Messages of the previous case would otherwise show up in the list compared below and
        // take index 0.
        Human->GetGameEvents().Clear();
        std::vector<TFaction*> fought;
        // Every percentage roll 100: the stormers do not call their attack
        // off in the rounds, and nobody retreats.
        FixRolls(100);
        EXPECT_TRUE(Host->CheckBattle(fought));
        EXPECT_EQ(stormers->HasSpecOrder(6), c.Result == 0);
        EXPECT_EQ(TextMessages(Human), c.Messages);
        if (!c.Messages.empty()) {
            const TGameEvent* message = Human->GetGameEvents().Get(0);
            EXPECT_EQ(message->RegionUID, 7);
            EXPECT_EQ(message->Sub3, "R7");
            EXPECT_EQ(message->Sub4, "Stormers");
        }
        for (TGroup* group : {stormers, garrison}) {
            TGroup* gone = group;
            group->GetFaction()->KillGroup(gone, false);
        }
    }
    // Only these two rules are put back here; the breach rule is restored by TearDown.
    USettings::rulCohesion = savedCohesion;
    USettings::rulNationalMorale = savedMorale;
    // strucDefs is local to this test, so the global table must not be left pointing at it.
    UStrucDef::StrucDefs = nullptr;
}

TEST_F(BattlePhaseTest, TheInterceptionWeightFavoursEvenlyMatchedFleets) {
    TGroup* a = StackOf(Human, 6, {Brigade});
    TGroup* b = StackOf(Computer, 6, {Brigade});
    TGroup* strong = StackOf(Computer, 6, {Brigade, Brigade, Brigade, Brigade, Brigade});
    Rebuild();
    const int32_t pa = a->GetPower(), pb = b->GetPower(), ps = strong->GetPower();
    // The weight is 100 times the smaller of two ratios, so it drops whichever side is much
    // stronger. With powers 10 and 10 and one unit each: min(10/11, 11/11) gives 91. With 10
    // against 50 and five units: min(10/55, 55/11) gives 18. The inner max keeps the divisors
    // above zero for a fleet without power, the outer one keeps the weight at 1 or more, and
    // nearbyint sends halves to the even number by default.
    const auto expected = [](double p1, double u1, double p2, double u2) {
        return std::max(1, int32_t(std::nearbyint(
                               100 * std::min(p1 / (std::max(1.0, p2) + u2), (p2 + u2) / (std::max(1.0, p1) + u1)))));
    };
    EXPECT_EQ(THost::GetInterceptWeight(a, b), expected(pa, 1, pb, 1));
    // For equal powers p with one unit each the ratio is p/(p+1), so this bound needs a power of
    // at least 4: 4/5 gives exactly 80.
    EXPECT_GE(THost::GetInterceptWeight(a, b), 80);
    EXPECT_EQ(THost::GetInterceptWeight(a, strong), expected(pa, 1, ps, 5));
    EXPECT_LT(THost::GetInterceptWeight(a, strong), THost::GetInterceptWeight(a, b));
    EXPECT_GE(THost::GetInterceptWeight(a, strong), 1);
}

// Both steps succeed without writing to the host log while the three rules are off. Switching on
// the naval rule alone then makes the check log its start, which proves that the empty file was
// not due to logging being disabled.
TEST_F(BattlePhaseTest, WithInterceptionOffNeitherInterceptionStepLogs) {
    const bool land = USettings::rulAutoInterceptLand, nav = USettings::rulAutoInterceptNav,
               air = USettings::rulAutoInterceptAir;
    USettings::rulAutoInterceptLand = USettings::rulAutoInterceptNav = USettings::rulAutoInterceptAir = false;
    EXPECT_TRUE(Host->CheckAutoIntercept());
    EXPECT_TRUE(Host->RestoreAutoIntercept());
    EXPECT_TRUE(TestSupport::ReadFile(Dir.File("host.txt")).empty());
    USettings::rulAutoInterceptNav = true;
    EXPECT_TRUE(Host->CheckAutoIntercept());
    EXPECT_NE(TestSupport::ReadFile(Dir.File("host.txt")).find("Starting CheckAutoIntercept"), std::string::npos);
    USettings::rulAutoInterceptLand = land;
    USettings::rulAutoInterceptNav = nav;
    USettings::rulAutoInterceptAir = air;
}

// Fleets under the automatic-interception order (32) in the sea regions 5
// and 6, both beside the land region 4.
class InterceptionTest : public BattlePhaseTest {
protected:
    // Models and units are numbered separately: 8 is the Frigates model and also the CoastBattery
    // unit. The ModelType0 lines below refer to models, so the squadron names 8 and the battery 9.
    enum { Frigates = 8, CoastGuns = 9 };
    enum { Squadron = 7, CoastBattery = 8 };
    void SetUp() override {
        BattlePhaseTest::SetUp();
        // A patrol far above any evasion: the interception always happens.
        Model(Frigates, "Name = Frigates\r\nFamily = 92\r\nIsSupport = 0\r\nHits = 20\r\nMove Type = 7\r\n"
                        "Cohesion = 100\r\nPatrol = 5000\r\nEvasion = 1\r\n");
        Model(CoastGuns, "Name = Coast Guns\r\nFamily = 62\r\nIsSupport = 0\r\nHits = 8\r\nRange = 5\r\n");
        LoadModels();
        Unit(Squadron, "Name = Frigate Squadron\r\nModelType0 = 8|1\r\n");
        Unit(CoastBattery, "Name = Coast Battery\r\nModelType0 = 9|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Regions->Get(5)->SetTerrainType(1);
        // AddLink is called on both ends so that each pair can be passed either way. The three
        // links form a triangle: the two sea regions touch each other as well as the land region
        // 4.
        for (auto [a, b] : {std::pair{4, 5}, std::pair{4, 6}, std::pair{5, 6}}) {
            Regions->Get(a)->Links.AddLink(b);
            Regions->Get(b)->Links.AddLink(a);
        }
        USettings::rulAutoInterceptNav = true;
        USettings::FoWActivated = false;
    }
    void TearDown() override {
        USettings::rulAutoInterceptNav = SavedNav;
        USettings::FoWActivated = SavedFoW;
        BattlePhaseTest::TearDown();
    }
    bool SavedNav = USettings::rulAutoInterceptNav;
    bool SavedFoW = USettings::FoWActivated;
};

// The hunter waits in region 5 and the prey in 6. CheckAutoIntercept moves the hunter to the
// prey's region and stores where it came from and its units' movement state; RestoreAutoIntercept
// brings it back and puts that state in place again. In the guarded case it never moves, so the
// restore must leave it untouched.
TEST_F(InterceptionTest, AFleetInterceptsAnUnguardedPassageAndComesBackAsItWas) {
    struct Case {
        bool Guarded; // an entrenched enemy shore battery on bombardment order in region 4
        bool Intercepts;
    } const cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Guarded);
        TGroup* hunter = StackOf(Human, 5, {Squadron});
        hunter->SpecOrders.AddValue(32);
        hunter->Posture = 1;
        TUnit* unit = hunter->GetUnit(0);
        // Values that differ from those written after the interception, so that the checks can
        // tell a restored field from one left alone.
        unit->DaysSpent = 2;
        unit->MoveTarget = 4;
        // Its planned way leads on to region 4.
        hunter->GetPathList().AddValue(5);
        hunter->GetPathList().AddValue(4);
        hunter->SetPosGuard(true);
        hunter->SetEndSubSpace(4);
        hunter->SetPosGuard(false);
        TGroup* prey = StackOf(Computer, 6, {Squadron});
        TGroup* guard = nullptr;
        if (c.Guarded) {
            // The battery stands in region 4, beside both sea regions and not on the hunter's way
            // from 5 to 6, yet it is enough to keep the hunter at home.
            guard = StackOf(Computer, 4, {CoastBattery});
            guard->SetEntrenchLevel(2);
            guard->SpecOrders.AddValue(12);
        }
        Rebuild();
        ASSERT_EQ(hunter->GetKind(), 2);
        ASSERT_TRUE(Host->CheckAutoIntercept());
        EXPECT_EQ(hunter->StartSubSpace, c.Intercepts ? 6 : 5);
        // -1 means the stack is not away on an interception; otherwise the field names the region
        // it must return to.
        EXPECT_EQ(hunter->Intercept.OriginRegion, c.Intercepts ? 5 : -1);
        if (c.Intercepts) {
            EXPECT_EQ(unit->SavedDaysSpent, 2);
            EXPECT_EQ(unit->SavedMoveTarget, 4);
        }
        // The day's fighting moves the units on; the return takes them back.
        unit->DaysSpent = 0;
        unit->MoveTarget = 6;
        hunter->Posture = 0;
        // Emptied here so that the check after the restore sees only what the restore itself logs.
        ClearLog();
        ASSERT_TRUE(Host->RestoreAutoIntercept());
        EXPECT_EQ(hunter->StartSubSpace, 5);
        EXPECT_EQ(hunter->EndSubSpace, 4);
        EXPECT_TRUE(Log().empty());
        if (c.Intercepts) {
            // The stored origin is cleared once used, and order 32 goes with it: after one
            // interception the stack no longer holds the order.
            EXPECT_EQ(hunter->Intercept.OriginRegion, -1);
            EXPECT_EQ(unit->DaysSpent, 2);
            EXPECT_EQ(unit->MoveTarget, 4);
            EXPECT_EQ(hunter->Posture, 1);
            EXPECT_FALSE(hunter->HasSpecOrder(32));
        } else {
            EXPECT_EQ(unit->DaysSpent, 0); // never left: nothing to restore
            EXPECT_TRUE(hunter->HasSpecOrder(32));
        }
        for (TGroup* group : {hunter, prey, guard}) {
            // The unguarded case has no battery, so guard is null there.
            if (!group) continue;
            TGroup* gone = group;
            group->GetFaction()->KillGroup(gone, false);
        }
    }
}

} // namespace

namespace {

// The attack rules of a faction, in a whole world with its event states.
class AttackRulesTest : public GameWorldTest {};

TEST_F(AttackRulesTest, AnAttackOnAnAreaOfARuleAllowsItsEventOnceMore) {
    TFaction* faction = Game->Factions()->Get(0);
    Game->Host()->Processing = true;
    // The rules are a flat list read in pairs, an area and then its event: area 1 with Raid, area
    // 2 with Far. The closing "1" has no event after it and must have no effect, even though its
    // area holds the attacked region.
    for (const char* line : {"1", "Raid", "2", "Far", "1"}) faction->AttackRules.Add(line); // area 1 holds region 7
    const auto state = [&](const char* name, int32_t occurences, int32_t most) {
        auto added = std::make_unique<TEventState>();
        added->Name = name;
        added->Occurences = occurences;
        added->MaxOccurs = most;
        // The raw pointer is taken before the state is moved into the list, which owns it from
        // then on. It stays usable only until the list is cleared.
        TEventState* held = added.get();
        Game->EventStates()->Add(std::move(added));
        return held;
    };
    TEventState* raid = state("Raid", 0, 1);
    TEventState* far = state("Far", 0, 1);
    // Once per preparation of the battle summaries: twice in a battle's first round.
    faction->TriggerRulesOnAttack(7);
    faction->TriggerRulesOnAttack(7);
    // Each call adds one to the limit while the event is not spent: 1, 2, 3.
    EXPECT_EQ(raid->MaxOccurs, 3);
    EXPECT_EQ(far->MaxOccurs, 1); // its area does not hold the region
    // Spent, or never to be raised: nothing.
    raid->Occurences = 4;
    faction->TriggerRulesOnAttack(7);
    EXPECT_EQ(raid->MaxOccurs, 3);
    raid->Occurences = 0;
    raid->MaxOccurs = -999;
    faction->TriggerRulesOnAttack(7);
    EXPECT_EQ(raid->MaxOccurs, -999);
    // An event without a state gets one allowing one occurrence.
    Game->EventStates()->Clear();
    faction->TriggerRulesOnAttack(7);
    ASSERT_NE(Game->EventStates()->FindByName("raid"), nullptr);
    EXPECT_EQ(Game->EventStates()->FindByName("raid")->MaxOccurs, 1);
    // Far gets no state, since its area does not hold region 7, and neither does the unpaired last
    // line.
    EXPECT_EQ(Game->EventStates()->Count(), 1);
    // Only while hosting.
    Game->Host()->Processing = false;
    faction->TriggerRulesOnAttack(7);
    EXPECT_EQ(Game->EventStates()->FindByName("raid")->MaxOccurs, 1);
}

} // namespace

// A script's attack rule through a battle day to the event it wakes: the
// rule made by OnAttack, a battle of the defender in an area of the rule,
// and the next run of the event script runs the event that slept.
TEST_F(BattlePhaseTest, AnAttackRuleOfAScriptWakesItsEventOnTheNextRun) {
    if (!World.EventStates()) World.NewEventStates();
    // Copies the four global report paths when the object is created, before they are changed
    // below, and puts them back in its destructor, so they are restored even when a failing ASSERT
    // leaves the test early.
    const struct TReports {
        std::string Folder = UGlobVar::ScriptReportsFolder, File = UGlobVar::ScriptReportFile,
                    Pre = UGlobVar::ScriptPreParseFile, Post = UGlobVar::ScriptPostParseFile;
        ~TReports() {
            UGlobVar::ScriptReportsFolder = Folder;
            UGlobVar::ScriptReportFile = File;
            UGlobVar::ScriptPreParseFile = Pre;
            UGlobVar::ScriptPostParseFile = Post;
        }
    } saved;
    UGlobVar::ScriptReportsFolder = Dir.File("Scripts");
    UGlobVar::ScriptReportFile = Dir.File("Scripts/ScriptReport");
    UGlobVar::ScriptPreParseFile = Dir.File("Scripts/ScriptPreParse.txt");
    UGlobVar::ScriptPostParseFile = Dir.File("Scripts/ScriptPostParse.txt");
    TScriptEngine engine(&World);
    // Its first field is 0 where the Setup event has 1, and it does not run in the first Parse.
    // Only the attack rule can wake it.
    const std::vector<std::string> events = {"StartEvent = Homeland Invaded|0|0|NULL|NULL|NULL|NULL", "Actions",
                                             "SelectFaction = 6", "ChgOneTurnMod = *forcedmarchmod*;AAA;1;10",
                                             "EndEvent"};
    // False after the first Parse and true after the second, so the entry can only come from the
    // second run.
    const auto ran = [&] {
        return std::any_of(engine.Report.begin(), engine.Report.end(), [](const std::string& line) {
            return line.find("Entering triggered actions for event Homeland Invaded") != std::string::npos;
        });
    };
    engine.ScriptLines = {"StartEvent = Setup|1|0|NULL|NULL|NULL|NULL", "Actions", "SelectFaction = 6",
                          "OnAttack = 1;Homeland Invaded", "EndEvent"};
    engine.ScriptLines.insert(engine.ScriptLines.end(), events.begin(), events.end());
    ASSERT_EQ(engine.Parse(UGlobVar::ScriptReportFile), 0);
    EXPECT_FALSE(ran()); // asleep: no attack yet
    // The game is saved and loaded between the turn's events and the next
    // hosting: the rule comes back as its area and its event.
    std::vector<std::string> lines;
    ASSERT_TRUE(Computer->Serialize(&lines));
    // The old faction is taken out of the list but kept alive in this variable until the test
    // ends, while a newly loaded one takes its place at the same index.
    const std::unique_ptr<TFaction> written = World.Factions()->Extract(1);
    World.Factions()->Insert(1, TFaction::CreateForLoad(World.Factions(), -1));
    // The fixture's pointer still refers to the extracted faction; without this the stack below
    // would be raised for a faction no longer in the world.
    Computer = World.Factions()->Get(1);
    ASSERT_TRUE(Computer->UnSerialize(&lines));
    // Two lines make one rule: the area and the event name.
    ASSERT_EQ(Computer->AttackRules.Count(), 2);
    // The human stack attacks the computer's in region 7, of area 1.
    StackOf(Human, 7, {Brigade})->Posture = 0;
    StackOf(Computer, 7, {Brigade});
    Rebuild();
    std::vector<TFaction*> fought;
    ASSERT_TRUE(Host->CheckBattle(fought));
    // Setup is left out this time, so the run adds no new rule and the event can only rely on the
    // state the battle has changed.
    engine.ScriptLines = events;
    ASSERT_EQ(engine.Parse(UGlobVar::ScriptReportFile), 0);
    EXPECT_TRUE(ran());
    // The action's parameters are stored joined by "&" in place of ";". A single entry on the
    // reloaded faction shows that the event ran once and acted on the right object.
    EXPECT_EQ(Computer->OneTurnModifiers, "*forcedmarchmod*&AAA&1&10");
}
