// The order chances of a stack (forced march with the scripts' modifier,
// ambush, counter surprise), its highest entrenchment level and the days
// of the next level, and its siege values.
#include "forces/MarchWorldTest.h"

#include "database/UTerrainDef.h"
#include "forces/UGroup.h"

#include <cmath>

namespace {

// Checks what a stack reports about its order chances, its entrenchment and its siege strength,
// against figures worked out by hand. AddData supplies the definition files, and SetUp then loads
// the terrains and adjusts the loaded models through their global lists. Each test builds stacks
// in one forest region and changes the models, terrains, settings or region they read. Those
// objects are shared by the stacks of a test, so a change holds for every later expectation until
// it is undone, and the order of the steps matters.
constexpr int32_t Forest = 2;
constexpr int32_t Here = 3;
// Models and unit types follow those of the stack tests.
constexpr int32_t Skirmishers = 7, Gunners = 8, Dragoons = 9, Sappers = 10;
// Unit types are numbered apart from models: 7 is both the Skirmishers model and the DragoonUnit
// type. StackOf takes these numbers, GiveAbility the model numbers above.
constexpr int32_t SkirmishUnit = 5, BatteryUnit = 6, DragoonUnit = 7, SapperTrain = 8;

class GroupChancesTest : public MarchWorldTest {
protected:
    void AddData() override {
        Model(Skirmishers, "Name = Skirmishers\r\nFamily = 33\r\nIsSupport = 0\r\nHits = 6\r\nTQ = 3\r\n"
                           "NationTag = BRT\r\n");
        Model(Gunners, "Name = Gunners\r\nFamily = 62\r\nIsSupport = 0\r\nHits = 4\r\nRange = 6\r\n");
        Model(Dragoons, "Name = Dragoons\r\nFamily = 42\r\nIsSupport = 0\r\nHits = 6\r\n");
        Model(Sappers, "Name = Sappers\r\nFamily = 75\r\nHits = 4\r\n");
        // The unit files name their models by literal number, so renumbering a model constant
        // means changing these strings too.
        Unit(SkirmishUnit, "Name = Skirmish Company\r\nModelType0 = 7|1\r\n");
        Unit(BatteryUnit, "Name = Battery\r\nModelType0 = 8|2\r\n");
        Unit(DragoonUnit, "Name = Dragoon Squadron\r\nModelType0 = 9|1\r\n");
        Unit(SapperTrain, "Name = Sapper Train\r\nModelType0 = 10|1\r\n");
        Dir.Write("Terrains/t2.ter", "UID = 2\r\nName = Forest\r\nKind = 0\r\n");
    }
    void SetUp() override {
        MarchWorldTest::SetUp();
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        // Every cell of the forest's cost table gets the same value, so the move cost does not
        // depend on which row or column is read.
        for (auto& row : Terrains->Item(Forest)->DayCost) row.fill(3);
        Regions->Get(Here)->SetTerrainType(Forest);
        UModels::Models->Item(General)->TQ = 3;
        UModels::Models->Item(General)->Strategic = 2;
        // BRT is the tag that the script modifiers of the forced march cases must match.
        UModels::Models->Item(General)->NationTag = "BRT";
        UModels::Models->Item(Skirmishers)->NationTag = "BRT";
        UGlobProc::DaysPerTurn = 30;
        SetControl(Five, Here, 100);
    }
    TGroup* Skirmish(bool withGeneral) {
        TGroup* group = withGeneral ? StackOf(Five, Here, {LoneGeneral, SkirmishUnit}) : StackOf(Five, Here, {SkirmishUnit});
        group->Update(4);
        return group;
    }
};

TEST_F(GroupChancesTest, ForcedMarchByQualityCommanderSupplyWeatherAndScripts) {
    EXPECT_EQ(StackOf(Five, Here, {LoneGeneral})->GetForcedMarchChance(), 0);
    TGroup* group = Skirmish(true);
    group->SetPosGuard(true);
    // Region 6 is the destination, whose weather the cases set through terrain 1.
    group->SetEndSubSpace(6);
    group->SetPosGuard(false);
    ASSERT_EQ(group->GetTroopQuality(), 3);
    ASSERT_EQ(group->GetLeader()->GetStrategic(), 2);
    // A supplied stack in fair weather has 25. Harsh weather at one end takes off 15, whether its
    // value is 1 or 2; at both ends 25 - 30 = -5 is expected as 0. A script entry holds a name,
    // tags, an area (-1 for anywhere) and a value. Of two matching entries the last replaces the
    // first: 25 - 5 = 20, not 25 + 30 - 5 = 50.
    struct Case {
        const char* Name;
        int32_t Supplied0, Supplied1, HarshHere, HarshThere;
        std::string Modifiers;
        int32_t Chance;
    } const cases[] = {
        {"supplied, fair", 1, 1, 0, 0, "", 25},
        {"some units unsupplied", 1, 0, 0, 0, "", 10},
        {"none supplied", 0, 0, 0, 0, "", 0},
        {"harsh here", 1, 1, 1, 0, "", 10},
        {"harsh at the destination", 1, 1, 0, 2, "", 10},
        {"harsh at both", 1, 1, 1, 1, "", 0},
        {"script modifier for the tag anywhere", 1, 1, 0, 0, "*ForcedMarchMod*&BRT FRA&-1&30", 55},
        {"the last entry holds", 1, 1, 0, 0, "*ForcedMarchMod*&BRT&-1&30|*ForcedMarchMod*&BRT&-1&-5", 20},
        {"another area", 1, 1, 0, 0, "*ForcedMarchMod*&BRT&2&30", 25},
        {"another tag", 1, 1, 0, 0, "*ForcedMarchMod*&FRA&-1&30", 25},
        {"another modifier", 1, 1, 0, 0, "*MoraleMod*&BRT&-1&30", 25},
        {"clamped to 100", 1, 1, 0, 0, "*ForcedMarchMod*&BRT&-1&500", 100},
    };
    for (const Case& c : cases) {
        group->GetUnit(0)->Supplied = c.Supplied0;
        group->GetUnit(1)->Supplied = c.Supplied1;
        Terrains->Item(Forest)->Harshness.fill(c.HarshHere);
        Terrains->Item(1)->Harshness.fill(c.HarshThere);
        // The modifiers change with every case, so what was cached from the previous string has to
        // go before the chance is read.
        Five->ResetOneTurnModCache();
        Five->OneTurnModifiers = c.Modifiers;
        EXPECT_EQ(group->GetForcedMarchChance(), c.Chance) << c.Name;
    }
}

TEST_F(GroupChancesTest, AmbushNeedsSkirmishersInCoverAndCounterSurpriseTheCommandersAbility) {
    // 25 + 150 x 27 unspent days / 100 = 25 + 40; Strategic 2 adds 6; harsh weather 15.
    TGroup* alone = Skirmish(false);
    // Taking the move cost from the stack itself leaves exactly 27 days unspent, whatever the
    // terrain costs. 150 x 27 / 100 is 40.5, of which 40 counts.
    UGlobProc::DaysPerTurn = alone->GetMoveCost(Here, Here, true) + 27;
    EXPECT_EQ(alone->GetAmbushChance(0), 65);
    TGroup* led = Skirmish(true);
    EXPECT_EQ(led->GetAmbushChance(0), 71);
    Terrains->Item(Forest)->Harshness.fill(1);
    EXPECT_EQ(led->GetAmbushChance(0), 86);
    Terrains->Item(Forest)->Harshness.fill(0);
    // Anything else than skirmishers, open terrain, the city, a fixed unit: none.
    EXPECT_EQ(StackOf(Five, Here, {LoneGeneral, DragoonUnit})->GetAmbushChance(0), 0);
    EXPECT_EQ(StackOf(Five, Here, {SkirmishUnit, DragoonUnit})->GetAmbushChance(0), 0);
    EXPECT_EQ(StackOf(Five, Here, {LoneGeneral})->GetAmbushChance(0), 0);
    for (int32_t terrain : {0, 5, 7, 10, 29, 32}) {
        // The stack built earlier still stands here, so changing the region's terrain is enough to
        // change its answer.
        Regions->Get(Here)->SetTerrainType(terrain);
        EXPECT_EQ(alone->GetAmbushChance(0), 0) << terrain;
    }
    // Cover is restored first, so that the zeros below come from the city and the fixed unit
    // alone.
    Regions->Get(Here)->SetTerrainType(Forest);
    alone->SetInCity(1);
    EXPECT_EQ(alone->GetAmbushChance(0), 0);
    alone->SetInCity(0);
    alone->GetUnit(0)->Fixed = 1;
    EXPECT_EQ(alone->GetAmbushChance(0), 0);
    EXPECT_EQ(led->GetCounterSurprise(), 0);
}

TEST_F(GroupChancesTest, TheCommandersKind10AbilityGivesAmbushAndCounterSurprise) {
    // Param0 for the ambush, Param1 for the counter surprise, 10 per level.
    GiveAbility(General, 10, 3, 2, {{1, 1}});
    TGroup* counter = Skirmish(true);
    UGlobProc::DaysPerTurn = counter->GetMoveCost(Here, Here, true) + 27;
    EXPECT_EQ(counter->GetCounterSurprise(), 20);
    // The ability has only Param1 set, so the ambush stays at 65 + 6 for Strategic 2.
    EXPECT_EQ(counter->GetAmbushChance(0), 71);
    // Without this the first ability would still give its counter surprise, expected as 0 below.
    UModels::Models->Item(General)->Abilities.Clear();
    GiveAbility(General, 10, 3, 3, {{0, 1}});
    TGroup* ambusher = Skirmish(true);
    EXPECT_EQ(ambusher->GetCounterSurprise(), 0);
    // 71 + 10 x 3 levels = 101, held to 100.
    EXPECT_EQ(ambusher->GetAmbushChance(0), 100);
}

TEST_F(GroupChancesTest, EntrenchmentLimitAndDays) {
    Five->BaseMaxEntrench = 3;
    // A stack without artillery is held to this level; a battery lifts it to the faction's 3.
    USettings::cbtMaxEntrenchNotArt = 1;
    Regions->Get(Here)->SetTerrainType(0);
    EXPECT_EQ(StackOf(Five, Here, {Brigade})->GetMaxEntrenchLevel(), 1);
    EXPECT_EQ(StackOf(Five, Here, {Brigade, BatteryUnit})->GetMaxEntrenchLevel(), 3);

    TGroup* plain = StackOf(Five, Here, {Brigade});
    EXPECT_EQ(plain->GetEntrenchDays(), 15);
    Terrains->Item(0)->Harshness.fill(1);
    EXPECT_EQ(plain->GetEntrenchDays(), 20);
    Terrains->Item(0)->Harshness.fill(0);
    Regions->Get(Here)->SetTerrainType(Forest);
    EXPECT_EQ(plain->GetEntrenchDays(), 20);
    // Back to open ground, so that the sappers' 10 days compare with the plain 15 and not with the
    // forest's 20.
    Regions->Get(Here)->SetTerrainType(0);

    TGroup* sappers = StackOf(Five, Here, {Brigade, SapperTrain});
    EXPECT_EQ(sappers->GetEntrenchDays(), 10);
    // An engineering ability (Param3 40 at level 4: at least 25 percent)
    // replaces the sappers' reduction: round(15 x 25 / 100) = 4.
    GiveAbility(Sappers, 9, 2, 4, {{3, 40}});
    TGroup* engineers = StackOf(Five, Here, {Brigade, SapperTrain});
    EXPECT_EQ(engineers->GetEntrenchDays(), 4);
    engineers->SetEntrenchLevel(1);
    // From level 1 the next level takes twice as long as from level 0.
    EXPECT_EQ(engineers->GetEntrenchDays(), 8);
    // The commander's Strategic rating is taken off, never below 1 day.
    UModels::Models->Item(General)->Strategic = 30;
    TGroup* led = StackOf(Five, Here, {LoneGeneral, Brigade, SapperTrain});
    // The engineers need 4 days, so only a rating above 4 takes the result below zero and shows
    // that it stops at 1.
    ASSERT_GT(led->GetLeader()->GetStrategic(), 4);
    EXPECT_EQ(led->GetEntrenchDays(), 1);
}

TEST_F(GroupChancesTest, SiegeValuesFromTheSiegeElementsAndTheEngineers) {
    FixRolls(100); // random rounding truncates
    TGroup* group = StackOf(Five, Here, {Brigade, BatteryUnit});
    double siege = 0;
    // The expected value is summed from the battery's own elements, so it follows any change in
    // how combat value is worked out. The battery must be the second unit of the stack.
    for (int32_t e = 0; e < group->GetUnit(1)->Count(); ++e) siege += group->GetUnit(1)->GetSubUnit(e)->GetCombatValue();
    // A sum below 1 would truncate to 0, and the comparisons below would prove nothing.
    ASSERT_GT(siege, 1.0);
    // Only the battery counts, the line brigade does not.
    USettings::sieValueForSiegeBonus = 1;
    EXPECT_EQ(group->GetSiegeAttackValue(), int32_t(std::trunc(siege)));
    EXPECT_EQ(group->GetSiegeDefenceValue(), int32_t(std::trunc(siege)));
    USettings::sieValueForSiegeBonus = 45;
    EXPECT_EQ(group->GetSiegeAttackValue(), int32_t(std::trunc(siege / 45)));
    // Engineers: (level - 1) + Param2 to the side of Param0 (attack) or Param1 (defence).
    GiveAbility(Gunners, 9, 2, 1, {{0, 1}, {2, 1}});
    GiveAbility(Dragoons, 9, 2, 3, {{1, 1}, {2, 2}});
    TGroup* engineers = StackOf(Five, Here, {BatteryUnit, DragoonUnit});
    // The large divisor brings the battery's share below 1, which truncates to 0 and leaves only
    // the engineers: attack (1 - 1) + 1 = 1, defence (3 - 1) + 2 = 4.
    USettings::sieValueForSiegeBonus = 1000;
    EXPECT_EQ(engineers->GetSiegeAttackValue(), 1);
    EXPECT_EQ(engineers->GetSiegeDefenceValue(), 4);
}

} // namespace
