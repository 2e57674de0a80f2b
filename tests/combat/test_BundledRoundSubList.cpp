// The bundled module's battle data: the frontage of the hills of Highmoor,
// the Border Corps commander's broad front, the Northern Army marshal's
// guard, and a battle of Highmoor in 1850, where the war has broken out,
// committing its elements round by round; the leaders' combat death
// chances and the commodore who closes to boarding range; the Home Fleet's
// weather gauge and Aster's naval pool outside the sea lanes.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "combat/UBattleEngine.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/LogLines.h"
#include "core/UProfiler.h"
#include "database/UTerrainDef.h"
#include "factions/UEcoModule.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <algorithm>

namespace {

class BundledRoundSubListTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[2] = Dir.File("battle.txt");
        USettings::DelayedCommit = 0; // the raiders commit at once
        USettings::RetreatRule = false; // and nobody leaves the field
    }
    void TearDown() override {
        UProfiler::LogFileNames[2].clear();
        USettings::DelayedCommit = SavedDelayedCommit;
        USettings::RetreatRule = SavedRetreatRule;
        BundledScenarioTest::TearDown();
    }
    int32_t SavedDelayedCommit = USettings::DelayedCommit;
    bool SavedRetreatRule = USettings::RetreatRule;
};

TEST_F(BundledRoundSubListTest, HighmoorsBattleCommitsElementsWithinItsHillsFrontage) {
    TGameSim& game = Load("1850");
    const TTerrainDef* hills = UTerrainDef::TerrainDefs->Get(14);
    ASSERT_NE(hills, nullptr);
    EXPECT_EQ(hills->GetCombatUnitsQuota(0), 200);
    EXPECT_EQ(hills->GetSupportUnitsQuota(0), 100);
    EXPECT_EQ(hills->GetCombatUnitsOffCost(0), 120);
    EXPECT_EQ(hills->GetSupportUnitsOffCost(0), 110);

    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    // The Border Corps commander's broad front: wider on the offensive.
    TGroup* corps = Stack(aaa, "Border Corps");
    ASSERT_NE(corps, nullptr);
    const int32_t posture = corps->Posture;
    corps->Posture = 0;
    EXPECT_EQ(TBattleEngine::GetFrontagePercent(corps), 115);
    corps->Posture = 1;
    EXPECT_EQ(TBattleEngine::GetFrontagePercent(corps), 90);
    corps->Posture = posture;
    // The Northern Army's marshal holds a guard back: its cuirassiers.
    TGroup* army = Stack(bbb, "Northern Army");
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->GetLeader(), nullptr);
    const TAbiSubU* guard = army->GetLeader()->GetBestAbility(3, 22);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Def->GetParam(8), 2);
    army->CollectSubUnits();
    EXPECT_EQ(std::count_if(army->SubUnitList.begin(), army->SubUnitList.end(),
                            [](const TSubUnit* e) { return e->HasAttribute("*guard*"); }),
              1);

    // In 1850 Aster and Borovia are at war: the Borovian raiders attack the
    // garrison of Highmoor and every round commits.
    ASSERT_TRUE(aaa->IsAtWarWith(bbb));
    std::vector<TFaction*> fought;
    EXPECT_TRUE(game.RegionCmns()->HasHostileGroups(5, false));
    EXPECT_TRUE(aaa->IsEnemyOf(bbb));
    ASSERT_TRUE(game.Host()->BattleEngine->CheckBattles(5, 1, fought));
    UProfiler::FlushLog(2);
    const std::vector<std::string> log = LogLines::Bodies(Dir.File("battle.txt"));
    ASSERT_EQ(fought.size(), 2u);
    const auto subLists = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("GetRound SubList") != std::string::npos;
    });
    EXPECT_EQ(subLists, USettings::cbtNbRoundsPerDay);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Highmoor's battle is fought to the end: elements drawn by
// initiative act, both sides lose hits, and each side reads the outcome.
TEST_F(BundledRoundSubListTest, HighmoorsBattleIsFoughtWithLossesAndScored) {
    TGameSim& game = Load("1850");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    ASSERT_TRUE(aaa->IsAtWarWith(bbb));
    const auto hits = [&](TFaction* faction) {
        int32_t total = 0;
        const TRegionCmn* common = game.RegionCmns()->Get(5);
        for (int32_t i = 0; i < common->Groups.Count(); ++i)
            if (TGroup* group = common->Groups.Get(i); group->GetFaction() == faction)
                for (int32_t u = 0; u < group->Count(); ++u) total += group->GetUnit(u)->GetTotalHits(false);
        return total;
    };
    const int32_t aaaHits = hits(aaa), bbbHits = hits(bbb);
    UGlobProc::RandSeed(1850);
    UGlobVar::PreRolledDice.clear();
    std::vector<TFaction*> fought;
    ASSERT_TRUE(game.Host()->BattleEngine->CheckBattles(5, 1, fought));
    UProfiler::FlushLog(2);
    const std::vector<std::string> log = LogLines::Bodies(Dir.File("battle.txt"));
    const auto holds = [&](const std::string& text) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(holds("Picked:"));
    EXPECT_TRUE(holds("*** Start of action #"));
    EXPECT_LT(hits(aaa), aaaHits);
    EXPECT_LT(hits(bbb), bbbHits);
    for (TFaction* faction : {aaa, bbb}) {
        int32_t outcomes = 0;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (const TGameEvent* event = events.Get(i);
                event->RegionUID == 5 && event->SubType >= 23 && event->SubType <= 25)
                ++outcomes;
        EXPECT_EQ(outcomes, 1) << faction->GetFactionTag();
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The first round of Highmoor's battle looks for the planes of both sides
// within two steps. Only Borovia has some: the balloon section dug in there,
// based on a Borovian farmstead, whose 8 ascents the mud cuts to a quarter,
// still 2 or more: enough for an able (not specialist) plane over its own
// region. It leads side 1 alone, fights no air combat and bombs an Aster
// element: Aster is told of the opposing sorties, Borovia of none.
TEST_F(BundledRoundSubListTest, HighmoorsBattleLooksForTacticalAirSupport) {
    UProfiler::LogFileNames[1] = Dir.File("host.txt");
    TGameSim& game = Load("1850");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    ASSERT_TRUE(aaa->IsAtWarWith(bbb));
    ASSERT_NE(game.AirModule(), nullptr);
    TGroup* balloons = Stack(bbb, "Observation Section");
    ASSERT_NE(balloons, nullptr);
    EXPECT_FALSE(balloons->IsGroundedForAir());
    TSubUnit* balloon = balloons->GetUnit(0)->GetSubUnit(0);
    EXPECT_GE(balloon->GetAvailableMissions(), 2);
    EXPECT_EQ(balloon->GetMissionFit(0, 1), 2);
    const std::string balloonUID = std::to_string(balloon->UID);
    UGlobProc::RandSeed(1850);
    UGlobVar::PreRolledDice.clear();
    ClearHostLog();
    std::vector<TFaction*> fought;
    ASSERT_TRUE(game.Host()->BattleEngine->CheckBattles(5, 1, fought));
    const std::vector<std::string> log = HostLog();
    UProfiler::LogFileNames[1].clear();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "(Reporting)  Land Bombing mission in 5 Highmoor");
    const auto holds = [&](const std::string& text) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(holds(bbb->GetName() + " at most 1 will be engaged"));
    EXPECT_FALSE(holds(aaa->GetName() + " at most"));
    EXPECT_TRUE(holds(bbb->GetName() + " will be first side leader"));
    EXPECT_FALSE(holds("will be second side leader"));
    EXPECT_FALSE(holds("Air Combat between"));
    EXPECT_TRUE(holds("Bombing plane: " + balloonUID));
    // One message to the bombed side, none to the bomber.
    EXPECT_EQ(Keyed(aaa, "strTacS_MessageOppSuccess").size() + Keyed(aaa, "strTacS_MessageOppFailure").size(), 1u);
    for (const char* key : {"strTacS_MessageOwnSuccess", "strTacS_MessageOwnFailure"})
        EXPECT_TRUE(Keyed(aaa, key).empty()) << key;
    for (const char* key : {"strTacS_MessageOwnSuccess", "strTacS_MessageOwnFailure", "strTacS_MessageOppSuccess",
                            "strTacS_MessageOppFailure"})
        EXPECT_TRUE(Keyed(bbb, key).empty()) << key;
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The module's leaders as the battle reads them: the Home Fleet's commodore
// always closes to boarding range, and a brigade's commander falls in battle
// more often than an army's general.
TEST_F(BundledRoundSubListTest, LeadersCarryTheirCombatDeathChancesAndTheCommodoreCloses) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TGroup* fleet = Stack(aaa, "Home Fleet");
    TGroup* army = Stack(aaa, "First Army");
    TGroup* brigade = Stack(aaa, "Reserve Brigade");
    ASSERT_TRUE(fleet && army && brigade);
    ASSERT_TRUE(fleet->GetLeader() && army->GetLeader() && brigade->GetLeader());
    EXPECT_TRUE(fleet->GetLeader()->HasAttribute("*NavCloseRange*"));
    EXPECT_FALSE(army->GetLeader()->HasAttribute("*NavCloseRange*"));
    EXPECT_EQ(fleet->GetLeader()->GetCombatDeathChance(), 15);
    EXPECT_EQ(army->GetLeader()->GetCombatDeathChance(), 10);
    EXPECT_EQ(brigade->GetLeader()->GetCombatDeathChance(), 40);
}

} // namespace

namespace {

// The Home Fleet's commodore reads the weather: his ability of kind 0 adds
// its Param2 (3) and its value less one (0) to his strategic rating (3) and
// the gauge's die. Aster's naval pool of the Storm Deep lies outside every
// sea lane of the trade areas: the hosted turn counts it among the host's
// naval-pool regions all the same.
TEST_F(BundledRoundSubListTest, TheHomeFleetHoldsTheWeatherGaugeAndAsterPoolsTheStormDeep) {
    enum { GullBay = 31, StormDeep = 37 };
    TGameSim& game = Load("1850");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TGroup* fleet = Stack(aaa, "Home Fleet");
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->StartSubSpace, GullBay);
    TSubUnit* commodore = fleet->GetLeader();
    ASSERT_NE(commodore, nullptr);
    ASSERT_EQ(commodore->GetModel()->Strategic, 3);
    game.RegionCmns()->ResetGroupsBattleVals(GullBay, 0);
    EXPECT_GE(fleet->WindGauge, 1 + 3 + 3);
    EXPECT_LE(fleet->WindGauge, 10 + 3 + 3);

    ASSERT_TRUE(aaa->CommerceRegions.HasKey(StormDeep));
    for (int32_t a = 0; a < game.EcoModule()->Count(); ++a)
        ASSERT_FALSE(game.EcoModule()->Get(a)->MTBRegions.Contains(StormDeep, false));
    HostScenarioTurn(game, "1850");
    EXPECT_TRUE(game.Host()->NavalPoolRegions.Contains(StormDeep, false));
}

} // namespace
