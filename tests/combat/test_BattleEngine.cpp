// The battle engine's day in a region: the rounds and their log lines, the
// opening range, the battleground of a round and of a pair of stacks, and
// the failure frame. Until the round's actions are built no action is
// fought, so nothing is scored.
#include "combat/BattleWorldTest.h"

#include "combat/UBattleEngine.h"
#include "database/UStrucDef.h"
#include "script/UEventStates.h"
#include "turn/UHost.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <stdexcept>

namespace {

class BattleEngineTest : public BattleWorldTest {
protected:
    enum { Rifles = 8, Guns = 9 };
    enum { RifleCompany = 7, GunBattery = 8 };
    void SetUp() override {
        BattleWorldTest::SetUp();
        Model(Rifles, "Name = Rifles\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nRange = 2\r\n");
        Model(Guns, "Name = Guns\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nRange = 4\r\n");
        LoadModels();
        Unit(RifleCompany, "Name = Rifle Company\r\nModelType0 = 8|2\r\n");
        Unit(GunBattery, "Name = Gun Battery\r\nModelType0 = 9|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        USettings::DelayedCommit = 0;
        Engine = World.Host()->BattleEngine.get();
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        UStrucDef::StrucDefs = nullptr;
        USettings::ctlNoBeachHead = SavedBeachHead;
        World.Host()->Processing = false;
        BattleWorldTest::TearDown();
    }
    // An offensive stack of the human faction and a defensive one of the
    // computer in region 7.
    void Meeting() {
        Attacker = StackOf(Human, 7, {Brigade});
        Attacker->Posture = 0;
        Defender = StackOf(Computer, 7, {Brigade});
        Rebuild();
        World.Host()->Processing = true; // the attacked faction's rules count the attack
    }
    std::vector<std::string> Filtered(const std::vector<std::string>& lines,
                                      const std::vector<std::string>& starts) const {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            for (const std::string& start : starts)
                if (start.empty() ? line.size() == 13 : line.compare(13, start.size(), start) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }

    int32_t SavedBeachHead = USettings::ctlNoBeachHead;
    TBattleEngine* Engine = nullptr;
    TGroup* Attacker = nullptr;
    TGroup* Defender = nullptr;
};

TEST_F(BattleEngineTest, EveryRoundOfTheDayIsLoggedAndTheFirstOpensTheBattle) {
    USettings::cbtNbRoundsPerDay = 6;
    USettings::rulROE = false; // no rules-of-engagement tables here
    Meeting();
    std::vector<TFaction*> fought{Human};
    ASSERT_TRUE(Engine->CheckBattles(7, 3, fought));
    EXPECT_EQ(fought, (std::vector<TFaction*>{Human, Computer}));
    EXPECT_EQ(Attacker->TargetGroupUID, Defender->UID);
    EXPECT_EQ(Defender->TargetGroupUID, Attacker->UID);

    std::vector<std::string> expected;
    for (int32_t round = 0; round < 6; ++round) {
        expected.push_back(Narration(0, {"Battle in", "7", "R7", "Day:", "3", "Round:", std::to_string(round)}));
        if (round == 0) {
            expected.push_back(Narration(0, {"<<<-----START----->>>"}));
            expected.push_back(
                Narration(0, {"Starting CheckBattles, a battle occurs in region", "R7", "at day", "3"}));
        } else {
            expected.push_back(Narration(0, {""}));
            expected.push_back(Narration(0, {"Round #", std::to_string(round), "starting"}));
        }
        // The range loop opens the round's only range step (the assault).
        expected.push_back(Narration(0, {""}));
    }
    const std::vector<std::string> starts{"Battle in", "<<<", "Starting CheckBattles", "", "Round #"};
    EXPECT_EQ(Filtered(BattleLog(), starts), expected);
    // No fault on the main log (the status texts of the range steps aside,
    // and the victory points of the losses: this world keeps no stocks).
    for (const std::string& line : Log())
        if (line.find("TFaction.SetResource") == std::string::npos) {
            EXPECT_EQ(line.rfind("(Reporting)", 0), 0u) << line;
        }
    const std::vector<std::string> host = LogLines::Bodies(Dir.File("host.txt"));
    ASSERT_FALSE(host.empty());
    EXPECT_NE(host.back().find("A battle occurs in region R7 at day 3"), std::string::npos) << host.back();

    // A second battle adds to the battle log (it may end early: the first
    // day's assaults have worn the stacks down).
    ASSERT_TRUE(Engine->CheckBattles(7, 4, fought));
    EXPECT_GT(Filtered(BattleLog(), {"Battle in"}).size(), 6u);
}

TEST_F(BattleEngineTest, ABattleDayRaisesTheAttackRulesOfTheFactionsNotOnTheOffensive) {
    USettings::cbtNbRoundsPerDay = 1;
    Meeting(); // the human stack attacks, the computer's defends
    if (!World.EventStates()) World.NewEventStates();
    const auto rule = [&](TFaction* faction, const char* name) {
        faction->AttackRules.Add("1"); // area 1 holds region 7
        faction->AttackRules.Add(name);
        auto state = std::make_unique<TEventState>();
        state->Name = name;
        state->Occurences = 0;
        state->MaxOccurs = 1;
        TEventState* held = state.get();
        World.EventStates()->Add(std::move(state));
        return held;
    };
    TEventState* attackers = rule(Human, "Sortie");
    TEventState* defenders = rule(Computer, "Raid");
    std::vector<TFaction*> fought;
    ASSERT_TRUE(Engine->CheckBattles(7, 1, fought));
    EXPECT_EQ(defenders->MaxOccurs, 3); // once per preparation of the summaries: twice in round 0
    EXPECT_EQ(attackers->MaxOccurs, 1);
}

TEST_F(BattleEngineTest, ARegionWithoutEngagedStacksEndsInTheFirstRound) {
    USettings::cbtNbRoundsPerDay = 6;
    StackOf(Human, 7, {Brigade});
    StackOf(Computer, 7, {Brigade}); // both defensive: nobody starts
    Rebuild();
    std::vector<TFaction*> fought;
    ASSERT_TRUE(Engine->CheckBattles(7, 1, fought));
    EXPECT_TRUE(fought.empty());
    EXPECT_EQ(Filtered(BattleLog(), {"Battle in", "<<<"}),
              (std::vector<std::string>{Narration(0, {"Battle in", "7", "R7", "Day:", "1", "Round:", "0"})}));
    EXPECT_FALSE(Engine->CombatOccurred);
}

TEST_F(BattleEngineTest, TheOpeningRangeIsTheLongestRangeWithinTheTerrainsLimits) {
    TGroup* group = StackOf(Human, 7, {RifleCompany, GunBattery});
    group->CollectSubUnits();
    const std::vector<TSubUnit*> elements(group->SubUnitList.begin(), group->SubUnitList.end());
    struct Case {
        int32_t RangeMod, MaxRange, Round, Step;
    } const cases[] = {
        {-1, 5, 0, 3}, {-1, 5, 1, 1}, {-1, 5, 5, 1}, // only the first round opens at long range
        {-5, 5, 0, 0}, {-5, 5, 3, 0},                // never below 0
        {0, 2, 0, 2},                                 // the terrain's maximum
    };
    for (const Case& c : cases) {
        Engine->RangeMod = c.RangeMod;
        Engine->MaxRange = c.MaxRange;
        EXPECT_EQ(Engine->GetOpeningRange(elements, c.Round), c.Step) << c.RangeMod << " " << c.Round;
    }
    EXPECT_EQ(Engine->GetOpeningRange({}, 0), 0);
}

TEST_F(BattleEngineTest, AStackLandingFightsOnTheBeachAndItsEnemyInTheFortOnTheFort) {
    Dir.Write("Terrains/t2.ter", "UID = 2\r\nName = Beach\r\nKind = 0\r\nIsBeach = 1\r\n");
    Dir.Write("Terrains/t3.ter", "UID = 3\r\nName = Fort\r\nKind = 0\r\nIsFort = 1\r\n");
    Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
    UTerrainDef::TerrainDefs = Terrains.get();
    auto strucDefs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n"});
    PlaceStructure(Computer, 7, 0, 2);
    TGroup* landing = StackOf(Human, 7, {Brigade});
    landing->PrevSubSpace = 6;
    USettings::ctlNoBeachHead = 101; // no beachhead: it lands
    TGroup* garrison = StackOf(Computer, 7, {Brigade});
    garrison->InCity = 1;
    Rebuild();
    Commons->Get(6)->BlockState = 2; // the stack could not stand on the water it came from
    ASSERT_EQ(landing->GetAttackApproach(), 8);
    const TRegionCmn* common = Commons->Get(7);
    const TTerrainDefs& terrains = *Terrains;
    EXPECT_EQ(Engine->GetBattleGround(common, {landing, garrison}), terrains.BeachTerrain);
    EXPECT_EQ(landing->BattleTerrain, 2);
    EXPECT_EQ(garrison->BattleTerrain, 3);
    EXPECT_EQ(Engine->GetExchangeBattleGround(landing, garrison), terrains.FortTerrain);
    EXPECT_EQ(Engine->GetExchangeBattleGround(garrison, landing), terrains.FortTerrain);

    TGroup* field = StackOf(Computer, 7, {Brigade});
    Rebuild();
    EXPECT_EQ(Engine->GetBattleGround(common, {landing, garrison, field}), terrains.Get(0));
    EXPECT_EQ(field->BattleTerrain, 0);
    EXPECT_EQ(field->CrossingTerrain, -1);
    EXPECT_EQ(Engine->GetExchangeBattleGround(field, landing), terrains.BeachTerrain);
    UStrucDef::StrucDefs = nullptr;
}

TEST_F(BattleEngineTest, AnExceptionIsLoggedWithItsStepAndFailsTheCall) {
    Meeting();
    Engine->OnStep = [](int32_t step) {
        if (step == 47) throw std::runtime_error("broken battleground");
    };
    std::vector<TFaction*> fought{Human};
    EXPECT_FALSE(Engine->CheckBattles(7, 2, fought));
    EXPECT_TRUE(fought.empty());
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TBattleEngine.CheckBattles", "Exception caught:",
                                                        "broken battleground", "Region", "7", "R7", "DebugStep: ",
                                                        "47"})}));
    Engine->OnStep = nullptr;
    // A region the map does not hold fails at its look-up.
    ClearLog();
    EXPECT_FALSE(Engine->CheckBattles(99, 2, fought));
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("DebugStep:  20"), std::string::npos) << Log()[0];
}

TEST_F(BattleEngineTest, ElementsAreCollectedWithTheirRoundFieldsCleared) {
    Meeting();
    Attacker->Withdrawing = true;
    Attacker->CollectSubUnits();
    for (TSubUnit* element : Attacker->SubUnitList) {
        element->AmmoSpent = element->RoutingMark = element->AssaultedThisRound = true;
        element->RoundFires = element->RoundDamage = 3;
    }
    std::vector<TSubUnit*> elements;
    Engine->CollectBattleSubUnits({Attacker}, elements, false, true);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_TRUE(Attacker->Withdrawing);
    EXPECT_TRUE(elements[0]->AmmoSpent && elements[0]->RoutingMark);
    EXPECT_FALSE(elements[0]->AssaultedThisRound);
    EXPECT_EQ(elements[0]->RoundFires + elements[0]->RoundDamage, 0);
    Engine->CollectBattleSubUnits({Attacker, Defender}, elements, true, true);
    EXPECT_EQ(elements.size(), 6u);
    EXPECT_FALSE(Attacker->Withdrawing);
    EXPECT_FALSE(elements[0]->AmmoSpent || elements[0]->RoutingMark);
}

} // namespace
