// Operational reserves: which stacks next to a battle may be called, the
// chance they join (leader-rank mode), what joining costs and how the day
// ends with every reserve back home as it was.
#include "combat/BattleWorldTest.h"

#include "combat/UBattleEngine.h"
#include "database/UStrucDef.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

namespace {

// Stages one battle in region 7 and checks what CheckOperationnalReserve does with the human stack
// waiting in region 5. SetUp fixes what the join chance is worked out from; a test then sets the
// dice and a condition, calls the region commons and reads the stack's reserve fields.
// ReturnOperationalReserves undoes the move, and one test runs the whole day through CheckBattles.
// The rule settings are global, so TearDown puts back the values saved at construction.
class OperationalReserveTest : public BattleWorldTest {
protected:
    enum { Major = 8 };
    // Unit numbers, counted apart from the model number above: LoneMajor is unit 7 built from
    // model 8, while LoneColonel is unit 8 built from model 7.
    enum { LoneMajor = 7, LoneColonel = 8 };
    void SetUp() override {
        BattleWorldTest::SetUp();
        Model(Major, "Name = Major Fell\r\nShortName = Fell\r\nFamily = 0\r\nLeaderRank = 2\r\n"
                     "LandLeader = 1\r\nStrategic = 0\r\nOffensive = 1\r\nDefensive = 1\r\nHits = 1\r\n");
        LoadModels();
        Unit(LoneMajor, "Name = Major\r\nModelType0 = 8|1\r\n");
        Unit(LoneColonel, "Name = Colonel\r\nModelType0 = 7|1\r\n");
        // Reads the unit folder, so it comes after both Unit calls. The global holds a raw
        // pointer; UnitDefs stays the owner.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        for (auto& row : Terrains->Item(0)->DayCost) row.fill(1);
        Regions->Get(7)->Links.AddLink(5);
        Regions->Get(5)->Links.AddLink(7);
        Regions->Get(5)->Links.AddLink(4);
        Regions->Get(4)->Links.AddLink(5);
        USettings::rulOpReserve = 1;
        // The battle: the human holds region 7 against the computer, with a
        // rank-2 commander there.
        Held = StackOf(Human, 7, {LoneColonel, Brigade});
        Held->Posture = 1;
        StackOf(Computer, 7, {Brigade})->Posture = 0;
        Reserve = StackOf(Human, 5, {LoneMajor, Brigade});
        Reserve->Posture = 1;
        Reserve->GetPathList().SetFromText("5|4"); // its own march: 5 days
        // The two controls enter the chance as (100 - 50) / 5 = 10 and (100 - 75) / 5 = 5.
        Human->GetRegions().Fetch(5, false)->SetControl(50);
        Human->GetRegions().Fetch(7, false)->SetControl(75);
        Rebuild();
        // Emptied last, so that a test counting messages sees those of its own calls.
        World.BattleFlavours.Clear();
    }
    void TearDown() override {
        USettings::rulOpReserve = Saved.OpReserve;
        USettings::resBaseChanceOff = Saved.BaseOff;
        USettings::resBaseChanceDef = Saved.BaseDef;
        USettings::resControlChunkMod = Saved.Chunk;
        World.TutorialScenario = false;
        // The siege test keeps its structure definitions in a local that is gone by now, so the
        // global must not go on pointing at them.
        UStrucDef::StrucDefs = nullptr;
        BattleWorldTest::TearDown();
    }
    // Values come in unit and element order without the leaders, so two snapshots of one stack
    // compare index by index as long as no element was lost.
    std::vector<int32_t> Cohesions(TGroup* group) const {
        std::vector<int32_t> values;
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                if (!group->GetUnit(u)->GetSubUnit(e)->IsLeader())
                    values.push_back(group->GetUnit(u)->GetSubUnit(e)->Cohesion);
        return values;
    }

    TGroup* Held = nullptr;
    TGroup* Reserve = nullptr;
    // These initialisers run when the fixture is constructed, before SetUp changes rulOpReserve,
    // so they hold the values from before the test.
    struct {
        int32_t OpReserve = USettings::rulOpReserve;
        int32_t BaseOff = USettings::resBaseChanceOff, BaseDef = USettings::resBaseChanceDef;
        int32_t Chunk = USettings::resControlChunkMod;
    } Saved;
};

TEST_F(OperationalReserveTest, ADefensiveStackWithARankTwoCommanderJoinsOnItsChance) {
    // 90 - 5 x 10 - (100 - 50) / 5 - (100 - 75) / 5 = 25.
    ASSERT_EQ(Reserve->GetPathCost(true, 0, nullptr), 5);
    // One above the chance of 25, so the stack stays; a roll equal to the chance joins, as the
    // second call shows. A refusal does not use up the day, since both calls are on day 2.
    FixRolls(26);
    Commons->CheckOperationnalReserve(2, 1, 7);
    EXPECT_EQ(Reserve->StartSubSpace, 5);
    EXPECT_EQ(Reserve->ReserveOrigin, -1);
    FixRolls(25);
    const std::vector<int32_t> before = Cohesions(Reserve);
    Commons->CheckOperationnalReserve(2, 1, 7);
    EXPECT_EQ(Reserve->StartSubSpace, 7);
    EXPECT_EQ(Reserve->ReserveOrigin, 5);
    EXPECT_EQ(Reserve->ReserveDay, 2);
    EXPECT_EQ(Reserve->ReserveTarget, 7);
    std::vector<int32_t> paid = before;
    for (int32_t& value : paid) value -= 5; // resCohCostPerDay -1 x 5 days
    EXPECT_EQ(Cohesions(Reserve), paid);
    // One message for two calls: the refused roll wrote none.
    ASSERT_EQ(World.BattleFlavours.GetCount(), 1);
    EXPECT_EQ(World.BattleFlavours.Keys.GetValue(0), 3);
    EXPECT_EQ(World.BattleFlavours.Texts.Get(0), "1|" + Human->GetName() + "|" + Reserve->GetName());
}

TEST_F(OperationalReserveTest, AReserveGoesHomeAsItWasAndComesBackLaterForNothing) {
    Reserve->InCity = 0;
    Reserve->EntrenchLevel = 2;
    Reserve->DestPosX = 410;
    Reserve->DestPosY = 60;
    FixRolls(1);
    Commons->CheckOperationnalReserve(2, 0, 7);
    ASSERT_EQ(Reserve->StartSubSpace, 7);
    EXPECT_EQ(Reserve->EntrenchLevel, 0);
    // Stands for a change made during the battle: the return must bring back posture 1 from before
    // joining, not keep this one.
    Reserve->Posture = 0;
    Commons->ReturnOperationalReserves(7);
    EXPECT_EQ(Reserve->StartSubSpace, 5);
    EXPECT_EQ(Reserve->ReserveOrigin, -1);
    EXPECT_EQ(Reserve->Posture, 1);
    EXPECT_EQ(Reserve->EntrenchLevel, 2);
    EXPECT_EQ(Reserve->InCity, 0);
    EXPECT_EQ(Reserve->GetPathList().ToFieldText(), "5|4|");
    EXPECT_EQ(Reserve->EndSubSpace, 4);
    EXPECT_EQ(Reserve->DestPosX, 410);
    EXPECT_EQ(Reserve->DestPosY, 60);
    EXPECT_EQ(Commons->Get(5)->Groups.IndexOf(Reserve) >= 0, true);

    // Not twice on one day; on a later day at 100 and without a new cost.
    const std::vector<int32_t> cohesion = Cohesions(Reserve);
    // The roll is still 1 and would pass, so it is ReserveDay 2 that holds the stack back.
    Commons->CheckOperationnalReserve(2, 1, 7);
    EXPECT_EQ(Reserve->StartSubSpace, 5);
    FixRolls(100);
    // Without the earlier battle the chance would be 90 - 50 - 100 / 5 - 25 / 5 = 15, and a roll
    // of 100 would fail.
    Human->GetRegions().Fetch(5, false)->SetControl(0); // far below 100 without the earlier battle
    Rebuild();
    Commons->CheckOperationnalReserve(3, 0, 7);
    EXPECT_EQ(Reserve->StartSubSpace, 7);
    EXPECT_EQ(Cohesions(Reserve), cohesion);
}

TEST_F(OperationalReserveTest, ABattleDayCallsTheReserveInAndSendsItHomeAfterTheLastRound) {
    // Not part of Saved, so it is kept here and put back before the first assertion, which could
    // leave the test early.
    const bool retreatRule = USettings::RetreatRule;
    USettings::RetreatRule = false; // every side stays
    USettings::cbtNbRoundsPerDay = 3;
    // Each die shows 1, which passes the join chance of 25; the cursor starts at the first entry.
    UGlobVar::PreRolledDice.assign(5000, 1);
    UGlobVar::PreRolledCursor = 0;
    const std::vector<int32_t> cohesion = Cohesions(Reserve);
    std::vector<TFaction*> fought;
    const bool fine = World.Host()->BattleEngine->CheckBattles(7, 2, fought);
    USettings::RetreatRule = retreatRule;
    ASSERT_TRUE(fine);
    // It joined (on its chance of 25) and marched back, as it was.
    EXPECT_EQ(Reserve->ReserveDay, 2);
    EXPECT_EQ(Reserve->ReserveTarget, 7);
    EXPECT_EQ(Reserve->StartSubSpace, 5);
    EXPECT_EQ(Reserve->ReserveOrigin, -1);
    EXPECT_EQ(Reserve->Posture, 1);
    EXPECT_EQ(Reserve->GetPathList().ToFieldText(), "5|4|");
    // It paid 5 cohesion for the march, and what the fight cost besides.
    const std::vector<int32_t> now = Cohesions(Reserve);
    // Must hold before the loop below indexes both vectors; it also shows that no element was
    // lost.
    ASSERT_EQ(now.size(), cohesion.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_LE(now[i], cohesion[i] - 5);
    EXPECT_GE(Commons->Get(5)->Groups.IndexOf(Reserve), 0);
    EXPECT_EQ(Commons->Get(7)->Groups.IndexOf(Reserve), -1);
}

TEST_F(OperationalReserveTest, StacksThatMayNotMarchAreNeverCalled) {
    FixRolls(1);
    World.TutorialScenario = true; // a candidate would always join
    struct Case {
        const char* what;
        void (*make)(TGroup*);
    };
    const Case cases[] = {
        {"passive", [](TGroup* g) { g->Posture = 2; }},
        {"evading", [](TGroup* g) { g->SpecOrders.AddValue(29); }},
        {"passive rules of engagement", [](TGroup* g) {
             USettings::rulROE = true;
             g->ROE = 3;
         }},
        {"already a reserve today", [](TGroup* g) { g->ReserveDay = 2; }},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 5, {LoneMajor, Brigade});
        group->Posture = 1;
        c.make(group);
        Rebuild();
        Reserve->ReserveDay = 2; // only the case's stack may move
        Commons->CheckOperationnalReserve(2, 0, 7);
        EXPECT_EQ(group->StartSubSpace, 5) << c.what;
        TGroup* gone = group;
        Human->KillGroup(gone, false);
        USettings::rulROE = false;
        Rebuild();
    }
    // Lone leaders and a stack without a rank-2 commander stay home too.
    Reserve->ReserveDay = 0;
    TGroup* leaders = StackOf(Human, 5, {LoneMajor});
    leaders->Posture = 1;
    TGroup* plain = StackOf(Human, 5, {Brigade});
    plain->Posture = 1;
    // So does every stack of a faction without land stack in the battle.
    Human->KillGroup(Held, false);
    Rebuild();
    Commons->CheckOperationnalReserve(2, 0, 7);
    for (TGroup* group : {leaders, plain, Reserve})
        EXPECT_EQ(group->StartSubSpace, 5);
}

TEST_F(OperationalReserveTest, ABesiegedStackStaysInItsStructure) {
    auto strucDefs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n"});
    PlaceStructure(Human, 5, 0, 2);
    Reserve->InCity = 1;
    Rebuild();
    World.TutorialScenario = true; // a candidate always joins
    FixRolls(1);
    TRegion* home = Human->GetRegions().Fetch(5, false);
    // The besieged pass has to come first, because the free one moves the stack to region 7. Both
    // use day 2, so being passed over must not mark the day as used.
    for (const bool besieged : {true, false}) {
        home->Besieged = besieged;
        // InCity stays 1 in both passes, so the region's Besieged flag makes the difference.
        ASSERT_EQ(Reserve->IsBesieged(), besieged);
        Commons->CheckOperationnalReserve(2, 0, 7);
        EXPECT_EQ(Reserve->StartSubSpace, besieged ? 5 : 7) << besieged;
    }
}

TEST_F(OperationalReserveTest, ZeroBaseChancesAndControlChunkAreMendedOnce) {
    USettings::resBaseChanceOff = 0;
    // The missing control is divided by this setting, so a zero must be replaced before the chance
    // is worked out.
    USettings::resControlChunkMod = 0;
    FixRolls(100);
    Commons->CheckOperationnalReserve(2, 0, 7);
    EXPECT_EQ(USettings::resBaseChanceOff, 100);
    // Only the offensive base was zeroed, yet the defensive one, 90 in the first test's sum,
    // becomes 100 too: one bad value resets the pair.
    EXPECT_EQ(USettings::resBaseChanceDef, 100);
    EXPECT_EQ(USettings::resControlChunkMod, 1);
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         Narration(2, {"resBaseChanceOff_ or resBaseChanceDef_ should be higher than 0."})),
              1);
    EXPECT_EQ(std::count(log.begin(), log.end(), Narration(2, {"resControlChunkMod should be higher than 0."})), 1);
    // 100 - 50 - 50 - 25: it stays.
    EXPECT_EQ(Reserve->StartSubSpace, 5);
}

} // namespace
