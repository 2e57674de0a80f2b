// Before the fire of a round: attacks called off, each faction's combat
// stance (automatic retreat on the hits taken, the commander's will, no
// power left) and the retreats carried out with their losses and messages.
#include "combat/BattleWorldTest.h"

#include "affairs/UBattleSummary.h"
#include "combat/UBattleEngine.h"
#include "turn/UHost.h"

namespace UGroup {
// Setting this to 0 makes a stack's retreat in round 0 end in state 4 instead of 3. It outlives a
// test, so TearDown puts it back to -1, which matches no round used here.
extern int32_t NoRetreatRound;
}

namespace {

// Holds the rule settings at known values so that thresholds can be worked out by hand, and drives
// TFaction::CheckCombatStance and TBattleEngine::CheckRetreats with stacks placed in region 7. The
// settings are globals: SetUp changes them after Saved has copied the old values, and TearDown
// writes those copies back.
class BattleRetreatTest : public BattleWorldTest {
protected:
    enum { Captain = 8 };
    // Unit numbers are counted apart from model numbers: unit 8 here happens to hold one element
    // of model 8, the Captain above.
    enum { LoneColonel = 7, LoneCaptain = 8 };
    void SetUp() override {
        BattleWorldTest::SetUp();
        Model(Captain, "Name = Captain Reed\r\nShortName = Reed\r\nFamily = 0\r\nLeaderRank = 1\r\n"
                       "LandLeader = 1\r\nStrategic = 1\r\nOffensive = 2\r\nDefensive = 2\r\nHits = 1\r\n");
        LoadModels();
        Unit(LoneColonel, "Name = Colonel\r\nModelType0 = 7|1\r\n");
        Unit(LoneCaptain, "Name = Captain\r\nModelType0 = 8|1\r\n");
        // The list is built again from the folder so that it holds the two units just written. The
        // global pointer must be set after it, because the assignment replaces the list held
        // before.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Engine = World.Host()->BattleEngine.get();
        USettings::rulCohesion = false;
        USettings::rulROE = false;
        USettings::RetreatRule = true;
        // With 50 here, a stack at 50 % cohesion gives 50 + 50 = 100 %, so cohesion leaves the
        // weighted hits unchanged and only the base percent below cuts them.
        USettings::cbtCohBonusrAutoRetCoeff = 50;
        USettings::cbtBasePercentAutoRet = 25;
        USettings::cbtSupportCoeffAutoRet = 50;
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
    }
    void TearDown() override {
        UGroup::NoRetreatRound = -1;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::RetreatRule = Saved.RetreatRule;
        USettings::cbtCohBonusrAutoRetCoeff = Saved.CohCoeff;
        USettings::cbtBasePercentAutoRet = Saved.BasePercent;
        USettings::cbtSupportCoeffAutoRet = Saved.SupportCoeff;
        USettings::roeRetreatWill = Saved.Will;
        BattleWorldTest::TearDown();
    }
    // A stack of the faction in region 7 with the posture, aimed at the target.
    TGroup* Fighter(TFaction* faction, std::initializer_list<int32_t> types, int32_t posture) {
        TGroup* group = StackOf(faction, 7, types);
        group->Posture = posture;
        return group;
    }
    // Fighter sets only the posture, so both directions are aimed here. A stack that merely aims
    // at another is not aimed at in return.
    static void Engage(TGroup* a, TGroup* b) {
        a->SetTarget(b);
        b->SetTarget(a);
    }
    // Every element of the stack's non-leader units at the hits and the
    // cohesion percent.
    static void Wear(TGroup* group, std::initializer_list<int32_t> hits, int32_t cohesionPercent) {
        auto next = hits.begin();
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            // Leaders use up no entry of the hits list, so a list can be written for the troops
            // alone even when a commander stands first in the stack.
            if (unit->IsLoneLeader()) continue;
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                // The iterator runs on across units. Once the list is used up, the remaining
                // elements keep their hits but still get the cohesion, so an empty list changes
                // cohesion only.
                if (next != hits.end()) element->Hits = *next++;
                element->Cohesion = element->MaxCohesion() * cohesionPercent / 100;
            }
        }
    }
    // The log is read from its start at each call, so an unchanged count after a second stance
    // check proves that the check added no trigger line.
    std::vector<std::string> StanceLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : BattleLog())
            if (line.find("Auto retreat") != std::string::npos) lines.push_back(line);
        return lines;
    }
    // The messages of the faction: sub-type, Value1 (day), Value2, Value3.
    static std::vector<std::array<int32_t, 4>> Posted(TFaction* faction) {
        std::vector<std::array<int32_t, 4>> list;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* e = events.Get(i);
            list.push_back({e->SubType, e->Value1, e->Value2, e->Value3});
        }
        return list;
    }

    TBattleEngine* Engine = nullptr;
    // The member initialisers run when the fixture is constructed, before SetUp touches the
    // settings. Will copies whole rows, since a test overwrites some of them.
    struct {
        bool Cohesion = USettings::rulCohesion;
        bool RetreatRule = USettings::RetreatRule;
        int32_t CohCoeff = USettings::cbtCohBonusrAutoRetCoeff;
        int32_t BasePercent = USettings::cbtBasePercentAutoRet;
        int32_t SupportCoeff = USettings::cbtSupportCoeffAutoRet;
        std::array<std::vector<int32_t>, 8> Will = USettings::roeRetreatWill;
    } Saved;
};

TEST_F(BattleRetreatTest, HitsAboveTheShareOfTheWeightedHitsTriggerAnAutomaticRetreat) {
    USettings::rulCohesion = true;
    USettings::rulROE = true;
    // The row follows from posture and level, 4 x posture + ROE: posture 1 with ROE 1 reads row 5,
    // posture 0 with ROE 0 reads row 0. The first entry of the row serves round 0.
    USettings::roeRetreatWill[0] = {50, 60};
    USettings::roeRetreatWill[5] = {100, 100};
    FixRolls(100); // the retreat-will roll keeps the side in battle
    TGroup* own = Fighter(Human, {LoneColonel, Brigade}, 1);
    own->ROE = 1;
    TGroup* enemy = Fighter(Computer, {Brigade}, 0);
    Engage(own, enemy);
    Rebuild();
    // 200 weighted hits at 50 % cohesion: 200 x (50 + 50) / 100 x 25 / 100 = 50.
    Wear(own, {100, 50, 50}, 50);
    ASSERT_EQ(own->GetCohesionPercent(), 50);
    // The hits a side has taken are read from what the enemy's summary says it inflicted: 40 + 11
    // = 51, just one above the threshold of 50.
    Computer->BattleSummary->FireHitsInflicted = 40;
    Computer->BattleSummary->AssaultHitsInflicted = 11;
    // The result is 1 for an automatic retreat, 2 for staying in battle and 0 for a side that
    // leaves because it has no power.
    EXPECT_EQ(Human->CheckCombatStance(7, 0), 1);
    EXPECT_EQ(Human->BattleSummary->AutoRetreats, 1);
    EXPECT_EQ(Computer->BattleSummary->RetreatsCaused, 1);
    const std::vector<std::string> triggered = StanceLines();
    ASSERT_EQ(triggered.size(), 2u);
    EXPECT_EQ(triggered[0], Narration(0, {"Auto retreat triggered, TotalHits remaining: ", "200", "Avg Cohesion%: ",
                                          "50", "Base AutoRet%: ", "25", "Hits taken: ", "51"}));
    // The last "100" must begin three characters before the end, so the line has to end with it.
    EXPECT_EQ(triggered[1].rfind("100"), triggered[1].size() - 3);

    // An offensive commander at level 0 wills half: round(25.5) = 26 hits.
    own->Posture = 0;
    own->ROE = 0;
    // The same 51 hits now count as 26, below the threshold of 50, and the fixed roll of 100 keeps
    // the side in battle. The counts below therefore stay at their earlier values.
    EXPECT_EQ(Human->CheckCombatStance(7, 0), 2);
    EXPECT_EQ(StanceLines().size(), 2u);
    EXPECT_EQ(Human->BattleSummary->AutoRetreats, 1);
}

TEST_F(BattleRetreatTest, ASideWithoutPowerRetreatsAndOneWithoutEnemiesStays) {
    // A passive stack out of the fight brings no power; the enemy's stack
    // aimed at it is aimed at by nothing.
    TGroup* own = Fighter(Human, {Brigade}, 2);
    TGroup* enemy = Fighter(Computer, {Brigade}, 0);
    enemy->SetTarget(own);
    Rebuild();
    EXPECT_EQ(Human->CheckCombatStance(7, 1), 0);
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Retreating from this battle (we are at 0 power)."})));
    EXPECT_EQ(Computer->CheckCombatStance(7, 1), 2);
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"No need to retreat from this battle (enemy at 0 power)."})));
}

TEST_F(BattleRetreatTest, AnOffensiveStackCallsItsAttackOffOnTheRolledChance) {
    USettings::rulCohesion = true;
    USettings::RetreatRule = false; // every side stays
    struct Case {
        int32_t roll;
        bool assault, withdrawing;
        int32_t offensive, cohesion;
        const char* key; // nullptr: the attack goes on
    };
    // The chance is 100 - 10 x offensive - cohesion, and a roll equal to it still calls the attack
    // off: 10 succeeds and 11 fails. The last row would give 100 - 50 - 100 = -50, yet withdrawing
    // overrides it even on a roll of 100.
    const Case cases[] = {
        {10, false, false, 2, 70, "strCallOffAttack"},   // 100 - 20 - 70 = 10
        {11, false, false, 2, 70, nullptr},
        {1, true, false, 2, 70, "strCallOffAssault"},
        {1, false, false, 5, 60, nullptr},               // -10: never
        {100, false, true, 5, 100, "strCallOffAttack"},  // withdrawing: always
    };
    for (const Case& c : cases) {
        FixRolls(c.roll);
        Human->GetGameEvents().Clear();
        TGroup* attacker = Fighter(Human, {LoneCaptain, Brigade}, 0);
        // The captain's model has offensive 2, so an adjustment of 3 gives the 5 of the case.
        if (c.offensive == 5) attacker->GetLeader()->OffensiveAdj = 3;
        // Special order 6 marks the assault. It selects the other message key and must be gone
        // once the attack is called off.
        if (c.assault) attacker->SpecOrders.AddValue(6);
        attacker->Withdrawing = c.withdrawing;
        TGroup* defender = Fighter(Computer, {Brigade}, 1);
        Engage(attacker, defender);
        Rebuild();
        Wear(attacker, {}, c.cohesion);
        ASSERT_EQ(attacker->GetCohesionPercent(), c.cohesion);
        Engine->CheckRetreats(7, 0, 1, 2, 1);
        const std::string label = std::to_string(c.roll) + (c.assault ? " assault" : "");
        TGameEvents& events = Human->GetGameEvents();
        int32_t found = -1;
        // Other events may be posted in the same call, so the one with sub-type 192 is searched
        // for instead of being expected at a fixed place.
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->SubType == 192) found = i;
        if (!c.key) {
            EXPECT_EQ(found, -1) << label;
            EXPECT_EQ(attacker->Posture, 0) << label;
        } else {
            ASSERT_NE(found, -1) << label;
            // The title is the key followed by one digit from 1 to 3, so the digit is cut off
            // before comparing and its range is checked separately.
            const std::string key = events.Get(found)->Title;
            EXPECT_EQ(key.substr(0, key.size() - 1), c.key) << label;
            EXPECT_TRUE(key.back() >= '1' && key.back() <= '3') << label;
            EXPECT_EQ(events.Get(found)->Sub1, attacker->GetName()) << label;
            EXPECT_EQ(events.Get(found)->Sub2, "R7") << label;
            EXPECT_EQ(attacker->Posture, 1) << label;
            EXPECT_FALSE(attacker->HasSpecOrder(6)) << label;
        }
        TGroup* gone = attacker;
        // Both stacks are removed so that the next case again has a single attacker and a single
        // defender in region 7.
        Human->KillGroup(gone, false);
        Computer->KillGroup(defender, false);
        Rebuild();
    }
}

class RetreatRoundTest : public BattleRetreatTest {
protected:
    void SetUp() override {
        BattleRetreatTest::SetUp();
        // The link is entered in both directions, and region 5 is put under full human control,
        // which gives the stacks of region 7 a neighbour to retreat to.
        Regions->Get(7)->Links.AddLink(5);
        Regions->Get(5)->Links.AddLink(7);
        Human->GetRegions().Fetch(5, true)->SetControl(100);
        Enemy = Fighter(Computer, {Brigade, Brigade, Brigade}, 0);
        // Every percentage roll 1: the human side wills a retreat and its
        // stacks get away.
        FixRolls(1);
    }
    // Each call turns Enemy to the newest defender, while earlier defenders go on aiming at Enemy.
    // Rebuild is left to the caller, after the last stack is placed.
    TGroup* Defender() {
        TGroup* group = Fighter(Human, {Brigade}, 1);
        Engage(group, Enemy);
        return group;
    }
    int32_t Hits(TGroup* group) { return group->GetTotalHits(false); }
    TGroup* Enemy = nullptr;
};

TEST_F(RetreatRoundTest, InTheFirstRoundARetreatCostsNothingAndIsAnnouncedOnlyWhenEveryStackGotAway) {
    TGroup* own = Defender();
    Rebuild();
    const int32_t hits = Hits(own);
    Engine->CheckRetreats(7, 0, 1, 2, 0);
    // State 3 means the stack got away and 4 that it was held. The first-round messages use
    // sub-types 68 for the retreating side and 70 for its enemy; later rounds use 29 and 31.
    EXPECT_EQ(own->GetRetreatState(), 3);
    EXPECT_EQ(Hits(own), hits);
    EXPECT_EQ(Posted(Human), (std::vector<std::array<int32_t, 4>>{{68, 2, 0, 0}}));
    EXPECT_EQ(Posted(Computer), (std::vector<std::array<int32_t, 4>>{{70, 2, 0, 0}}));

    // A stack that cannot get away spoils the announcement.
    Human->GetGameEvents().Clear();
    // Messages and summary of the first call are wiped, so the empty lists expected below can only
    // come from the second call.
    Computer->GetGameEvents().Clear();
    Human->BattleSummary->Clear();
    UGroup::NoRetreatRound = 0;
    TGroup* held = Defender();
    Rebuild();
    Engine->CheckRetreats(7, 0, 1, 2, 0);
    EXPECT_EQ(held->GetRetreatState(), 4);
    EXPECT_TRUE(Posted(Human).empty());
    EXPECT_TRUE(Posted(Computer).empty());
}

TEST_F(RetreatRoundTest, LaterRetreatsPayTheirHitsAndTwoStacksGiveOneSetOfMessages) {
    TGroup* first = Defender();
    TGroup* second = Defender();
    Rebuild();
    const int32_t before = Hits(first) + Hits(second);
    Engine->CheckRetreats(7, 0, 1, 2, 2);
    ASSERT_EQ(first->GetRetreatState(), 3);
    ASSERT_EQ(second->GetRetreatState(), 3);
    const int32_t paid = before - Hits(first) - Hits(second);
    // Without this check the equality below would also hold if no hits had been paid at all.
    EXPECT_GT(first->RetreatHits + second->RetreatHits, 0);
    EXPECT_EQ(paid, first->RetreatHits + second->RetreatHits);
    EXPECT_EQ(Human->LossCause, 6);
    // One message, from the last stack visited first, with the hits counted so far.
    const std::vector<std::array<int32_t, 4>> own = Posted(Human);
    ASSERT_EQ(own.size(), 1u);
    // The message carries the second stack's hits alone, because the first stack had not yet paid
    // when it was posted.
    EXPECT_EQ(own[0], (std::array<int32_t, 4>{29, 2, 2, second->RetreatHits}));
    EXPECT_EQ(Posted(Computer), (std::vector<std::array<int32_t, 4>>{{31, 2, 2, second->RetreatHits}}));
    EXPECT_EQ(Human->BattleSummary->LastRetreatRound, 2);
}

} // namespace
