// The actions of a battle round: the attacker bag and its conditions, the
// range change (with the naval closing rule), the capture of a support
// unit, the rout tests and the end of routing elements, what the
// destruction of an element brings, and the removal of fallen leaders and
// destroyed units with their bookkeeping.
#include "combat/AttackDamageTest.h"

#include "combat/UActionValues.h"
#include "core/UGlobTypes.h"
#include "database/UFactionDef.h"
#include "database/UMerchandise.h"
#include "database/UModel.h"
#include "factions/UFaction.h"

#include <map>

namespace {

// Drives the battle engine's single steps by hand on two small opposing stacks: who may act at a
// range step, how the range changes, and what captures, routs, deaths and fallen leaders cost each
// side. Tests raise the armies first, then call Round where the engine needs its round list, then
// set the few values under test and fix the dice just before the call. Results are read from the
// factions' summaries and stocks, the engine's own fields and the battle log. Factions outlive the
// armies within a test, so looping tests disband the stacks and clear or re-read those totals on
// each pass.
class CombatActionsTest : public AttackDamageTest {
protected:
    void SetUp() override {
        AttackDamageTest::SetUp();
        // Stocks of victory points, national morale and conscripts.
        const char* const assets[] = {"VP", "Morale", "Conscript"};
        // Each of the three assets gets its own file, with the uid as its number and an attribute
        // built from its name, so uid 0 carries *VPAsset* and uid 2 *ConscriptAsset*.
        for (int32_t uid = 0; uid < 3; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer", "UID = " + std::to_string(uid) +
                                                                          "\r\nName = " + assets[uid] +
                                                                          "\r\nAttributes = *" + assets[uid] +
                                                                          "Asset*\r\n");
        World.NewMerchandises(Dir.File("Merchandises"));
        // Both sides start at the same morale, and the log is cleared after that so the setup
        // leaves no lines in it for a test to count.
        for (TFaction* faction : {Human, Computer}) faction->SetMorale(100);
        ClearLog();
    }
    // The round list of every element of both stacks, each with the ROF and
    // initiative given.
    void Round(int32_t rof = 1, int32_t initiative = 3) {
        // RoundList and RoundInfos run in parallel: entry i of one describes entry i of the other.
        // They are cleared and filled together, and the attacker's elements come first, so tests
        // can address the attacker's infos from index 0.
        Engine->RoundList.clear();
        Engine->RoundInfos.clear();
        for (TGroup* group : {Attacker, Defender}) {
            group->CollectSubUnits();
            for (TSubUnit* element : group->SubUnitList) {
                Engine->RoundList.push_back(element);
                auto info = std::make_unique<TSUBattleInfos>();
                info->RoundROF = rof;
                info->RoundInitiative = initiative;
                Engine->RoundInfos.push_back(std::move(info));
            }
        }
        // The stacks aim at each other. A stack whose target faction is -1 puts none of its
        // elements in the bag, so without these lines the bag tests would find nobody to act.
        Attacker->TargetFactionUID = int32_t(Computer->UID);
        Attacker->TargetGroupUID = Defender->UID;
        Defender->TargetFactionUID = int32_t(Human->UID);
        Defender->TargetGroupUID = Attacker->UID;
        // The range values are reset here as well, because a case may lower RangeMod and the
        // engine is shared by the cases of a test.
        Engine->MaxRange = 3;
        Engine->RangeMod = 0;
    }
    size_t IndexOf(const TSubUnit* element) const {
        // An element that is not in the round list yields the list's size. That index is never a
        // key of the bag, so InBag answers false, but it must not be used to index RoundInfos.
        return size_t(std::find(Engine->RoundList.begin(), Engine->RoundList.end(), element) - Engine->RoundList.begin());
    }
    // The copies of each round-list index in the attacker bag.
    std::map<int32_t, int32_t> Bag(int32_t rangeStep, bool land = true, bool navigable = false) {
        // The step is written to the engine and stays there after the call. The bag stores runs of
        // equal values, so the copies are summed per index in case one index has more than one
        // run.
        Engine->RangeStep = rangeStep;
        TRandomRunBag bag;
        Engine->BuildAttackerBag(bag, land, navigable);
        std::map<int32_t, int32_t> copies;
        for (const auto& run : bag.Runs) copies[run.Value] += run.Copies;
        return copies;
    }
    bool InBag(const TSubUnit* element, int32_t rangeStep, bool land = true, bool navigable = false) {
        return Bag(rangeStep, land, navigable).count(int32_t(IndexOf(element))) > 0;
    }
    // The action values of the striker against the receiver, as MakeDamage
    // sets them up.
    TActionValues Values(TSubUnit* striker, TSubUnit* receiver) {
        TActionValues v(*Engine);
        v.SetPair(striker, receiver);
        return v;
    }
    // The battle-log lines written since the mark (a line count).
    std::vector<std::string> Since(size_t mark) const {
        const std::vector<std::string> log = BattleLog();
        // The mark is capped at the log's present length, so a log cleared since the mark gives an
        // empty list and not an iterator past the end.
        return std::vector<std::string>(log.begin() + std::min(mark, log.size()), log.end());
    }
    size_t Lines(const std::string& line) const {
        const std::vector<std::string> log = BattleLog();
        return size_t(std::count(log.begin(), log.end(), line));
    }
    // These initialisers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the settings as they stood before the test changed them.
    struct {
        int32_t Boarding = USettings::cbtBoardingDiceSides;
        bool WSU = USettings::aseWSUorSteelInDB, Conscripts = USettings::aseConscriptInDB;
    } SavedActions;
    void TearDown() override {
        USettings::cbtBoardingDiceSides = SavedActions.Boarding;
        USettings::aseWSUorSteelInDB = SavedActions.WSU;
        USettings::aseConscriptInDB = SavedActions.Conscripts;
        // The round list holds plain pointers to elements, so it is emptied before the base class
        // tears down. The merchandise index is static and would otherwise keep pointing at this
        // test's assets.
        Engine->RoundList.clear();
        Engine->RoundInfos.clear();
        Engine->SkipFirstAssault = false;
        UMerchandise::AssetMercIndex.fill(-1);
        AttackDamageTest::TearDown();
    }
};

// ---- The attacker bag ----------------------------------------------------------------------------------

TEST_F(CombatActionsTest, TheBagWeighsTheRoundInitiativeUpTo256Copies) {
    Armies({Fusiliers, Fusiliers}, {Fusiliers});
    Round();
    const int32_t initiatives[] = {3, 5, 8, 11};
    // Indexes 0 to 3 are the attacker's four fusiliers, two in each of its two units. The copies
    // are two to the power of the initiative: 3 gives 8, 5 gives 32 and 8 gives 256, while 11
    // would give 2048 and is held at 256.
    for (size_t i = 0; i < 4; ++i) Engine->RoundInfos[i]->RoundInitiative = initiatives[i];
    const std::map<int32_t, int32_t> copies = Bag(0);
    EXPECT_EQ(copies.at(0), 8);
    EXPECT_EQ(copies.at(1), 32);
    EXPECT_EQ(copies.at(2), 256);
    EXPECT_EQ(copies.at(3), 256);
    EXPECT_EQ(Engine->EligibleCount, 6); // the defender's two fusiliers too
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"There are", "6", "SU eligibles to attack at this range (0)."})));
}

TEST_F(CombatActionsTest, ElementsThatCannotActAtTheStepAreLeftOutOfTheBag) {
    struct Case {
        const char* Name;
        int32_t Step;
        bool Land, Navigable;
        // The preparation is a function and not a ready element because the stacks are raised anew
        // for each case. It looks its element up when called, changes one condition and returns
        // the element to check.
        std::function<TSubUnit*()> Prepare; // the element that must be left out
    };
    // Each row breaks one condition and otherwise leaves the element able to act. Steps above 0
    // are fire and step 0 is the assault, so a spent fire counter is tried at step 1 and a
    // previous assault at step 0. In the half-routed row the element returned is not routing
    // itself: its comrade is, and one of two is enough to hold back the whole unit.
    const Case cases[] = {
        {"no target faction", 1, true, false, [&] { Attacker->TargetFactionUID = -1; return ByModel(Attacker, Gunner); }},
        {"reach below the step", 3, true, false, [&] { Engine->RangeMod = -1; return ByModel(Attacker, Gunner); }},
        {"fire counter at its rate", 1, true, false,
         [&] { TSubUnit* e = ByModel(Attacker, Gunner); e->RoundFires = 1; return e; }},
        {"naval without ammunition", 1, false, true,
         [&] { TSubUnit* e = ByModel(Attacker, Frigate); e->Ammo = 0; return e; }},
        {"support at the assault", 0, true, false, [&] { return ByModel(Attacker, Baggage); }},
        {"already assaulted", 0, true, false,
         [&] { TSubUnit* e = ByModel(Attacker, Fusilier); e->AssaultedThisRound = true; return e; }},
        {"pure leader", 0, true, false, [&] { return ByModel(Attacker, Captain); }},
        {"routing", 0, true, false, [&] { TSubUnit* e = ByModel(Attacker, Fusilier); e->RoutingMark = true; return e; }},
        {"half-routed unit", 0, true, false,
         [&] { ByModel(Attacker, Fusilier)->RoutingMark = true; return ByModel(Attacker, Fusilier, 1); }},
        {"target type 2 on land", 1, true, false,
         [&] { TSubUnit* e = ByModel(Attacker, Gunner); e->GetModel()->TargetType = 2; return e; }},
        {"land over water", 1, false, false, [&] { return ByModel(Attacker, Gunner); }},
    };
    for (const Case& c : cases) {
        Armies({Fusiliers, Battery, Frigates, Train, GuardedLine}, {Fusiliers});
        Round();
        ClearLog();
        // Kind 2 makes the frigate a naval element for the bag. It is set before Prepare so that
        // the ammunition case meets the naval rule.
        ByModel(Attacker, Frigate)->GetModel()->ModelKind = 2;
        TSubUnit* element = c.Prepare();
        EXPECT_FALSE(InBag(element, c.Step, c.Land, c.Navigable)) << c.Name;
        // The target type belongs to the model and not to the element, so the 2 set by one case is
        // put back before the next case raises elements of the same model.
        element->GetModel()->TargetType = -1;
        Disband();
    }
    // The same elements act when nothing stands in the way.
    Armies({Battery, Frigates}, {Fusiliers});
    // This is the counter-check: with the same kinds of element and no condition broken the bag
    // must hold them, which shows that the cases above failed for their own reason and not because
    // of the setup.
    Round();
    ByModel(Attacker, Frigate)->GetModel()->ModelKind = 2;
    EXPECT_TRUE(InBag(ByModel(Attacker, Gunner), 1));
    EXPECT_TRUE(InBag(ByModel(Attacker, Frigate), 1, false, true));
    ByModel(Attacker, Frigate)->Ammo = 0;
    EXPECT_TRUE(InBag(ByModel(Attacker, Frigate), 0, false, true)) << "assaults without ammunition";
    const std::vector<std::string> log = BattleLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("NAVAL:") != std::string::npos && line.find("bypassed, not enough ammos") != std::string::npos;
    }));
}

TEST_F(CombatActionsTest, TheRateOfFireCountsTheActionsOfAStep) {
    Armies({Battery}, {Fusiliers});
    // At a rate of 3 the gunner may act with 0, 1 or 2 fires counted and is left out at 3. The
    // rate limits fire only, so a rate of 0 bars him from step 1 but not from step 0.
    Round(3);
    TSubUnit* gunner = ByModel(Attacker, Gunner);
    for (int32_t fires = 0; fires < 3; ++fires) {
        gunner->RoundFires = fires;
        EXPECT_TRUE(InBag(gunner, 2)) << fires;
    }
    gunner->RoundFires = 3;
    EXPECT_FALSE(InBag(gunner, 2));
    Engine->RoundInfos[IndexOf(gunner)]->RoundROF = 0;
    gunner->RoundFires = 0;
    EXPECT_FALSE(InBag(gunner, 1));
    EXPECT_TRUE(InBag(gunner, 0)) << "ROF 0 still assaults";

    // With nobody able to act the loop runs down the steps; each new step
    // lowers the counter by one.
    for (size_t i = 0; i < Engine->RoundList.size(); ++i) {
        // Both locks are needed to keep the bag empty at every step: a rate of 0 stops fire at
        // steps 2 and 1, and the assault mark stops step 0.
        Engine->RoundInfos[i]->RoundROF = 0;
        Engine->RoundList[i]->AssaultedThisRound = true;
    }
    gunner->RoundFires = 3;
    Engine->RangeStep = 2;
    ClearLog();
    // The counter goes from 3 to 0 over steps 2, 1 and 0. Only two range changes are logged, 2 to
    // 1 and 1 to 0, because leaving step 0 sets the step to -1 and logs the end of the round.
    Engine->RunRangeLoop(Commons->Get(7), 1);
    EXPECT_EQ(gunner->RoundFires, 0);
    EXPECT_EQ(Engine->RangeStep, -1);
    EXPECT_EQ(Lines(Narration(0, {"Changing range"})), 2u);
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Round", "1", "ended"})));
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Round:", "1", "Battle is now at range", "2"})));
}

// ---- The range change ------------------------------------------------------------------------------------

TEST_F(CombatActionsTest, TheRangeClosesOnLandAndTheFirstAssaultMayBeSkipped) {
    Armies({Fusiliers}, {Fusiliers});
    TRegionCmn* common = Commons->Get(7);
    Engine->RangeStep = 2;
    Engine->ChangeRange(common, 0, false);
    EXPECT_EQ(Engine->RangeStep, 1);
    EXPECT_TRUE(Engine->NewRangeStep);
    // The flag matters only in round 0, where closing from step 1 jumps past the assault to -1 and
    // ends the round. It is still set for the last call, yet in round 1 the same step closes to 0.
    Engine->SkipFirstAssault = true;
    const size_t mark = BattleLog().size();
    Engine->ChangeRange(common, 0, false);
    EXPECT_EQ(Engine->RangeStep, -1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{Narration(0, {"Round", "0", "ended"})}));
    Engine->RangeStep = 1;
    Engine->ChangeRange(common, 1, false);
    EXPECT_EQ(Engine->RangeStep, 0) << "later rounds assault";
}

TEST_F(CombatActionsTest, InNavigableWaterTheWindGaugeHoldersCommanderClosesOrHoldsTheRange) {
    USettings::cbtBoardingDiceSides = 10;
    struct Case {
        int32_t Roll;
        bool Closes;
    };
    // The roll is compared with the commander's offensive rating of 4 on a ten-sided die: 4 is
    // within it and closes from 1 to 0, 5 is above it and holds the range at 1.
    for (const Case& c : {Case{4, true}, Case{5, false}}) {
        Armies({CommandedBrigade}, {Fusiliers}); // Colonel Marsh: offensive 4
        Attacker->WindGauge = 5;
        TRegionCmn* common = Commons->Get(7);
        Engine->RangeStep = 1;
        // A held range is remembered, and with this flag already set the next call ends the round,
        // so each case must begin with it false.
        Engine->NavalRangeHeld = false;
        const size_t mark = BattleLog().size();
        PinDice({{10, c.Roll}});
        Engine->ChangeRange(common, 2, true);
        if (c.Closes) {
            EXPECT_EQ(Engine->RangeStep, 0);
            EXPECT_EQ(Since(mark), (std::vector<std::string>{Narration(0, {"Changing range"}),
                                                             Narration(0, {"Prepare to grapple!"})}));
        } else {
            EXPECT_EQ(Engine->RangeStep, 1);
            EXPECT_TRUE(Engine->NavalRangeHeld);
            EXPECT_EQ(Since(mark), (std::vector<std::string>{Narration(0, {"Naval Battle, range remained same"})}));
            // Only one die is pinned for the case. This second call finds the range already held
            // and goes to -1, which keeps a fleet that will not close from holding the round open
            // for ever.
            Engine->ChangeRange(common, 2, true);
            EXPECT_EQ(Engine->RangeStep, -1) << "the next empty bag ends the round";
        }
        Disband();
    }
}

// ---- Capture -----------------------------------------------------------------------------------------------

TEST_F(CombatActionsTest, ASupportUnitIsCapturedOnARollWithinItsCapturePercent) {
    // With a capture percentage of 30, a roll of 31 fails and 30 succeeds, so the limit itself
    // counts as a capture.
    for (int32_t roll : {31, 30}) {
        Armies({Fusiliers}, {Train});
        Round();
        // The captor's level is set to 2 so that the new stack made for the captured unit can be
        // seen to take it over.
        Attacker->EntrenchLevel = 2;
        ByModel(Defender, Baggage)->GetModel()->CapturePerc = 30;
        TSubUnit* fusilier = ByModel(Attacker, Fusilier);
        TUnit* train = Defender->GetUnit(0);
        // The UID is read before the attempt because a capture empties the defending stack and the
        // engine removes it. From then on Defender must not be used, and the stack is looked up by
        // this number.
        const int32_t defenderUID = Defender->UID;
        const int32_t stacks = Human->GetRegions().Fetch(7, false)->GetGroups().Count();
        FixRolls(roll);
        ClearLog();
        const bool captured = Engine->TryCapture(fusilier, train, 0, true);
        EXPECT_EQ(captured, roll == 30);
        if (!captured) {
            EXPECT_EQ(train->GetParentGroup(), Defender);
            Disband();
            continue;
        }
        TGroup* taken = train->GetParentGroup();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->GetFaction(), Human);
        EXPECT_NE(taken, Attacker);
        EXPECT_EQ(taken->EntrenchLevel, 2);
        // The captured train goes into a stack of its own in region 7 and does not join the
        // captor's, hence exactly one stack more on the human side.
        EXPECT_EQ(Human->GetRegions().Fetch(7, false)->GetGroups().Count(), stacks + 1);
        EXPECT_EQ(Human->BattleSummary->OwnCaptures, 1);
        EXPECT_EQ(Computer->BattleSummary->OppCaptures, 1);
        bool message = false; // the unit-captured message
        for (int32_t i = 0; i < Human->GetGameEvents().Count(); ++i)
            message = message || Human->GetGameEvents().Get(i)->SubType == 7;
        EXPECT_TRUE(message);
        const std::vector<std::string> log = BattleLog();
        const std::string destroyed = Narration(0, {"The group", std::to_string(defenderUID)});
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind(destroyed, 0) == 0 && line.find("has been destroyed") != std::string::npos;
        })) << "the emptied target stack goes at once";
        EXPECT_EQ(Computer->GetGroupByUID(defenderUID, true), nullptr);
        // The pass that captured cannot end with Disband as the failed one does, since the
        // defending stack is already gone. The two stacks that remain, both human, are removed one
        // by one.
        Human->KillGroup(Attacker, false);
        Human->KillGroup(taken, false);
    }
}

// ---- Routs -------------------------------------------------------------------------------------------------

TEST_F(CombatActionsTest, ARoutingElementOfAWithdrawingStackIsWipedOutAboveItsHitsTimesFive) {
    // The limit is the element's 12 hits times five, which is 60: at 60 it survives, at 61 it is
    // wiped out. The weaker an element is, the lower the roll that finishes it.
    for (int32_t roll : {60, 61}) {
        Armies({Fusiliers}, {Fusiliers});
        // The summaries belong to the factions and add up over the passes, so without clearing
        // them the losses of one pass would be counted in the next.
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
        TSubUnit* hit = ByModel(Defender, Fusilier);
        ByModel(Defender, Fusilier, 1)->RoutingMark = true; // the unit is half routed
        hit->RoutingMark = true;
        hit->Hits = 12;
        Defender->Withdrawing = true;
        const TActionValues v = Values(ByModel(Attacker, Fusilier), hit);
        FixRolls(roll);
        v.DestroyRouting(v.Striker, hit);
        EXPECT_EQ(hit->Hits, roll == 61 ? 0 : 12);
        // Losses are booked in men, 100 for each hit, so 12 hits lost make 1200. The loser's own
        // column and the enemy's opposing column must agree.
        EXPECT_EQ(Computer->BattleSummary->OwnMenLost, roll == 61 ? 1200 : 0);
        EXPECT_EQ(Human->BattleSummary->OppMenLost, roll == 61 ? 1200 : 0);
        Disband();
    }
}

TEST_F(CombatActionsTest, OnlyAReceiverAtHalfItsHitsTakesTheRoutTest) {
    struct Case {
        int32_t Hits;
        bool Cohesion, Guard, Routs;
    };
    // A fusilier has 10 hits, so 6 is just above half and 5 is exactly half. The second case has
    // the hits for a test but the cohesion rule switched off, so nothing routs.
    for (const Case& c : {Case{6, true, false, false}, Case{5, false, false, false}, Case{5, true, false, true},
                          Case{5, true, true, true}}) {
        Armies({Fusiliers}, {Fusiliers});
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
        USettings::rulCohesion = c.Cohesion;
        TSubUnit* receiver = ByModel(Defender, Fusilier);
        receiver->Hits = c.Hits;
        receiver->SetCohesion(0);
        if (c.Guard) receiver->GetModel()->Attributes = "*guard*";
        // The state starts at 1 in every case so that a change shows: the rout of a guard element
        // moves it to 2, while an ordinary rout leaves it at 1.
        Computer->GuardCommitState = 1;
        const TActionValues v = Values(ByModel(Attacker, Fusilier), receiver);
        // Cohesion 0 and a roll of 100 make the rout test fail whenever it is taken, so the mark
        // shows only whether it was taken.
        FixRolls(100);
        ClearLog();
        v.RoutTest(receiver, v.Striker);
        EXPECT_EQ(receiver->RoutingMark, c.Routs) << c.Hits << c.Cohesion;
        EXPECT_EQ(Computer->BattleSummary->OwnRouted, c.Routs ? 1 : 0);
        EXPECT_EQ(Human->BattleSummary->OppRouted, c.Routs ? 1 : 0);
        if (c.Routs) {
            EXPECT_TRUE(Has(BattleLog(), Narration(0, {c.Guard ? "Receiver is routing and is a Guard Element!"
                                                                : "Receiver is routing"})));
        }
        EXPECT_EQ(Computer->GuardCommitState, c.Guard ? 2 : 1);
        // The attributes were replaced on the model, so they are written back before the next
        // case; otherwise a later plain fusilier would still count as a guard.
        receiver->GetModel()->Attributes = "*countercharge*|Line drill";
        Disband();
    }
}

// The striker, hit back in an assault, takes the same test: only at half its
// hits or below.
TEST_F(CombatActionsTest, OnlyAStrikerAtHalfItsHitsTakesTheRoutTest) {
    USettings::rulCohesion = true;
    // Full hits of 10 escape the test and 5, exactly half, does not. The striker is human here, so
    // the rout is booked as the human's own, and the log speaks of the assaulter instead of the
    // receiver.
    for (const int32_t hits : {10, 5}) {
        Armies({Fusiliers}, {Fusiliers});
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
        TSubUnit* striker = ByModel(Attacker, Fusilier);
        ASSERT_EQ(striker->MaxHits(), 10);
        striker->Hits = hits;
        striker->SetCohesion(0);
        const TActionValues v = Values(striker, ByModel(Defender, Fusilier));
        FixRolls(100);
        ClearLog();
        v.RoutTest(striker, v.Receiver);
        EXPECT_EQ(striker->RoutingMark, hits == 5) << hits;
        EXPECT_EQ(Human->BattleSummary->OwnRouted, hits == 5 ? 1 : 0);
        EXPECT_EQ(Has(BattleLog(), Narration(0, {"Assaulter is routing"})), hits == 5);
        Disband();
    }
}

// ---- Destruction ---------------------------------------------------------------------------------------------

TEST_F(CombatActionsTest, ADestroyedIrregularGivesDoubleVictoryPointsAndReturnsConscripts) {
    // The computer's faction is of type 1 (its definition's FactionType).
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Kaldu\r\nFactionTag = KLD\r\nFactionType = 1\r\n");
    auto defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    // The global is a bare pointer to the list owned by this test. It is set back to null at the
    // end, since the list is freed when the function returns.
    UFactionDef::FactionDefs = defs.get();
    const int32_t defIndex = Computer->DefIndex;
    Computer->DefIndex = 0;
    // The order matters. Both passes read the history at turn 3 and it is not cleared between
    // them: the pass with the settings on records nothing, so the other still starts from 0.
    // Reversed, the 20 recorded first would remain.
    for (const bool inDB : {true, false}) {
        USettings::aseWSUorSteelInDB = USettings::aseConscriptInDB = inDB;
        Armies({Fusiliers}, {Skirmishers});
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
        TSubUnit* dead = ByModel(Defender, Skirmisher);
        TModel* model = dead->GetModel();
        model->ModelSubType = 1;
        model->VPValue = 3;
        model->Cost[astConscripts] = 100;
        ASSERT_EQ(Computer->GetFactionType(), 1);
        model->Cost[astMoney] = 40;
        World.CurrentTurn = 3;
        dead->Hits = 0;
        TActionValues v = Values(ByModel(Attacker, Fusilier), dead);
        // The stocks carry over from the first pass to the second, so only the differences are
        // compared. The victory point value of 3 is doubled to 6, and of the 100 conscripts in the
        // cost a third, rounded down to 33, comes back in both passes.
        const int32_t vp = Human->GetVP(), conscripts = Computer->GetConscripts();
        v.Destroyed(false);
        EXPECT_EQ(Human->GetVP() - vp, 6);
        EXPECT_EQ(Human->BattleSummary->OwnVPGained, 6);
        EXPECT_EQ(Computer->BattleSummary->OppVPGained, 6);
        EXPECT_EQ(Computer->GetConscripts() - conscripts, 33);
        // Without the "in DB" settings a quarter of the money stands for
        // the war supply and the conscripts; a destroyed receiver's value
        // is never recorded in the history.
        EXPECT_EQ(Computer->BattleSummary->OwnConscriptsLost, inDB ? 100 : 10);
        EXPECT_EQ(Human->BattleSummary->OppConscriptsLost, inDB ? 100 : 10);
        EXPECT_EQ(Computer->History->GetOverTurnsData(1106, 3), 0);
        // A destroyed striker's is, without them.
        TSubUnit* striker = ByModel(Defender, Steady);
        striker->GetModel()->Cost[astMoney] = 40;
        striker->Hits = 0;
        // The roles are swapped: the computer's second element strikes and is the one that dies,
        // which the argument true tells Destroyed. The value recorded is 20, half of the 40 in
        // money, positive for the side that lost the element and negative for the other.
        TActionValues counter = Values(striker, ByModel(Attacker, Fusilier));
        counter.Destroyed(true);
        EXPECT_EQ(Computer->History->GetOverTurnsData(1106, 3), inDB ? 0 : 20);
        EXPECT_EQ(Human->History->GetOverTurnsData(1106, 3), inDB ? 0 : -20);
        EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Defender is destroyed"})));
        model->ModelSubType = 0;
        Disband();
    }
    Computer->DefIndex = defIndex;
    UFactionDef::FactionDefs = nullptr;
}

TEST_F(CombatActionsTest, TheKillersCommandersGainAndTheDeadElementsLoseExperience) {
    Armies({CommandedBrigade}, {GuardedLine}); // Colonel Marsh against Captain Lisle
    TSubUnit* colonel = ByModel(Attacker, Colonel);
    TSubUnit* captain = ByModel(Defender, Captain);
    // The gain is a running sum that Destroyed adds to, so both officers start from 0 and the
    // values read at the end come from this one death.
    colonel->BattleXPGain = captain->BattleXPGain = 0;
    TSubUnit* dead = ByModel(Defender, Fusilier);
    dead->Hits = 0;
    TActionValues v = Values(ByModel(Attacker, 1), dead);
    // The experience value is set by hand after the pair is set up, so that the officers' shares
    // rest on a known 40.
    v.ReceiverXV = 40;
    v.Destroyed(false);
    // The colonel commands both the stack and the unit: 4 twice; so does
    // the captain: 2 twice.
    EXPECT_EQ(colonel->BattleXPGain, 8);
    EXPECT_EQ(captain->BattleXPGain, -4);
}

// ---- Losses of an action -----------------------------------------------------------------------------------------

TEST_F(CombatActionsTest, ADeadAttackingLeaderWithHisUnitCostsVictoryPointsAndMorale) {
    USettings::rulNationalMorale = 0;
    Armies({LoneMarshal, Fusiliers}, {Fusiliers});
    // The round list must exist before the losses are applied, because removing the marshal also
    // has to strike him from it.
    Round();
    for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
    TSubUnit* marshal = ByModel(Attacker, Marshal);
    marshal->GetModel()->VPValue = 10;
    marshal->GetModel()->POLValue = 20;
    // Hits below zero mark the marshal as fallen. He is passed as the striker, so it is the
    // attacking side that pays for its own leader: 10 victory points move from the human to the
    // computer, and the 20 of his political value costs 2 morale.
    marshal->Hits = -1;
    TSubUnit* receiver = ByModel(Defender, Fusilier);
    const int32_t humanVP = Human->GetVP(), computerVP = Computer->GetVP();
    FixRolls(100); // the leader is not rescued
    Engine->ApplyActionLosses(marshal, receiver, receiver->GetUnit(), nullptr, 0);
    EXPECT_EQ(Human->GetVP() - humanVP, -10);
    EXPECT_EQ(Computer->GetVP() - computerVP, 10);
    EXPECT_EQ(Human->BattleSummary->OwnVPGained, -10);
    EXPECT_EQ(Computer->BattleSummary->OwnVPGained, 10);
    EXPECT_EQ(Human->BattleSummary->OwnMoraleChange, -2);
    EXPECT_EQ(Computer->BattleSummary->OppMoraleChange, -2);
    EXPECT_EQ(Attacker->Count(), 1) << "the marshal's unit is gone";
    EXPECT_TRUE(World.BattleFlavours.HasKey(8));
    // Record 8 is written for a fallen leader in any case, as the next test shows; record 9 joins
    // it here, where his unit is lost with him.
    EXPECT_TRUE(World.BattleFlavours.HasKey(9));
    // The dead element's place is set to null and not erased, so the indexes of the other elements
    // still match RoundInfos. Code that walks the list during a round must therefore expect null
    // entries.
    EXPECT_EQ(std::count(Engine->RoundList.begin(), Engine->RoundList.end(), nullptr), 1);
}

TEST_F(CombatActionsTest, AFallenLeaderWhoseUnitSurvivesGetsOnlyHisFlavourRecord) {
    USettings::rulNationalMorale = 0;
    Armies({Fusiliers}, {Lancers});
    Round();
    for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
    TSubUnit* captain = ByModel(Defender, Captain);
    // The captain is given a price so that a payment made by mistake would show. His unit has
    // other elements and stays on the field, so neither victory points nor record 9 may follow.
    captain->GetModel()->VPValue = 10;
    captain->Hits = -1;
    const int32_t computerVP = Computer->GetVP();
    Engine->ApplyActionLosses(ByModel(Attacker, Fusilier), captain, captain->GetUnit(), nullptr, 0);
    EXPECT_EQ(Computer->GetVP(), computerVP);
    EXPECT_EQ(Computer->BattleSummary->OwnVPGained, 0);
    EXPECT_EQ(World.BattleFlavours.GetCount(), 1);
    EXPECT_TRUE(World.BattleFlavours.HasKey(8));
    EXPECT_EQ(Defender->Count(), 1);
    EXPECT_EQ(captain->Hits, 1) << "wounded, not killed";
}

} // namespace
