// What an active map hazard does to the stacks of a region: the weather
// bounds, the strike chance against protection, the exposure of each
// element, the limit of struck elements, the AI-level scaling, the hits a
// leader keeps, the message to the struck faction, the stacks that die of
// it, and the regions and areas it may be applied to.
#include "turn/GameWorldTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/LogLines.h"
#include "database/UMapAleaDef.h"
#include "database/UModels.h"
#include "world/UMapAleas.h"
#include "turn/UHost.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Applies one hazard type to stacks standing mostly in region 7 and reads back their cohesion,
// supply and hits. SetUp writes a definition, builds the game and keeps the game's own copy in
// Def, so a test shapes the strike by changing Def's fields before it calls the hazard. Stacks go
// through Stack(), which refreshes the region commons before the hazard acts. Hazard itself is
// never added to the game's list and is applied by hand; the derived fixture further down places
// hazards in that list and lets THost run the pre-turn phase over them.
class MapAleaEffectsTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        Dir.Write("MapAleas/a0.ale", "UID = 0\r\nName = Fever\r\n");
        // The file and the folder setting come before MakeGame, so that definition 0 is there when
        // Def is fetched from the game.
        UGlobVar::MapAleasFolder = Dir.File("MapAleas");
        MakeGame();
        Def = Game->MapAleaDefs()->Get(0);
        // Every stack is struck, every element exposed, nothing lost unless a
        // test asks for it.
        Def->RegionProba = 100;
        Def->Effect_UnitDesc = "strFeverUnit";
        // Active, in area 1, of type 0. It is built on the game's list but owned by the fixture.
        Hazard = std::make_unique<TMapAlea>(Game->MapAleas(), true, 1, 0);
        Human = Game->Factions()->Get(0);
        Computer = Game->Factions()->Get(1);
        UGlobProc::RandSeed(11);
        ClearLog();
    }
    void TearDown() override {
        // The hazard was built on the game's list, so it goes before the base fixture takes the
        // world down.
        Hazard.reset();
        UGlobVar::MapAleasFolder.clear();
        USettings::sysErroneousZero = SavedErroneousZero;
        GameWorldTest::TearDown();
    }
    // A stack of the faction in the region, in the region commons.
    TGroup* Stack(TFaction* faction, int32_t region, std::initializer_list<int32_t> types) {
        TGroup* group = StackOf(faction, region, types);
        // The commons are refreshed after the stack is complete. A stack made with StackOf alone
        // waits for the next refresh, which a later call of Stack() brings.
        EXPECT_TRUE(Game->RegionCmns()->BaseUpdates());
        return group;
    }
    static std::vector<int32_t> Cohesions(TGroup& group) {
        std::vector<int32_t> values;
        // The element list is collected anew before it is read, so elements and units that died in
        // a strike drop out of the result.
        group.CollectSubUnits();
        for (const TSubUnit* element : group.SubUnitList) values.push_back(element->Cohesion);
        return values;
    }
    static std::vector<int32_t> Hits(TGroup& group) {
        std::vector<int32_t> values;
        group.CollectSubUnits();
        for (const TSubUnit* element : group.SubUnitList) values.push_back(element->Hits);
        return values;
    }
    static void SetCohesion(TGroup& group, int32_t value) {
        group.CollectSubUnits();
        for (TSubUnit* element : group.SubUnitList) element->Cohesion = value;
    }
    // The titles of the faction's messages, in order.
    static std::vector<std::string> Titles(TFaction& faction) {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < faction.GetGameEvents().Count(); ++i)
            titles.push_back(faction.GetGameEvents().Get(i)->Title);
        return titles;
    }

    TMapAleaDef* Def = nullptr;
    std::unique_ptr<TMapAlea> Hazard;
    TFaction* Human = nullptr;
    TFaction* Computer = nullptr;

private:
    // Read when the fixture is constructed, before SetUp or a test can change the setting, so
    // TearDown puts back the value found at the start.
    bool SavedErroneousZero = USettings::sysErroneousZero;
};

TEST_F(MapAleaEffectsTest, TheWeatherBoundsDecideWhetherTheRegionIsStruck) {
    TGroup* group = Stack(Human, 7, {Brigade});
    Def->Effect_CohLossPerc = 10;
    struct Case {
        int32_t Min, Max, Weather;
        bool Struck;
    };
    // The least weather is itself enough for a strike: with a minimum of 1, weather 0 is spared
    // and weather 1 is struck.
    const Case cases[] = {
        {1, 99, 0, false}, // below the least weather
        {1, 99, 1, true},  {-1, 1, 2, false}, // above the most
        {-1, 99, 4, true}, // 99 never stops a strike
        {-1, -1, 4, true}, // -1: no bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Min) + " " + std::to_string(c.Max) + " " + std::to_string(c.Weather));
        Def->MinWeather = c.Min;
        Def->MaxWeather = c.Max;
        Game->Weather()->SetWeather(7, c.Weather);
        // Back to 60 for each case, since the strikes would add up otherwise. Ten percent of 60 is
        // 6, hence the 54 of a struck case.
        SetCohesion(*group, 60);
        EXPECT_EQ(Hazard->ApplyEffectsSingle(7, nullptr), c.Struck);
        EXPECT_EQ(Cohesions(*group), c.Struck ? std::vector<int32_t>(3, 54) : std::vector<int32_t>(3, 60));
    }
}

TEST_F(MapAleaEffectsTest, TheChanceGrowsWithTheElementsAndProtectionLowersIt) {
    // 50 elements in the region outside stacks of lone leaders (which do not
    // count): "RegionProba" 20 + 10 x 50 / 100 gives 25.
    TGroup* group = Stack(Human, 7, {LoneGeneral, Brigade});
    // The unit is created empty and filled by hand with 46 elements. With the general and the
    // three elements of the human brigade that makes 50; the computer's lone general, placed next,
    // is left out of the count. Placing him also refreshes the commons, which have not seen these
    // 46 yet.
    TUnit* big = StackOf(Computer, 7, {})->CreateUnit(Brigade, -2, 0, "_genName");
    ASSERT_NE(big->CreateSubUnits(LineInf, 46, "", -1, -1), nullptr);
    Stack(Computer, 7, {LoneGeneral});
    EXPECT_EQ(Game->RegionCmns()->CountGroupsByFilter(-1, nullptr, 7, -1, 0, 0x10, true), 50);
    Def->RegionProba = 20;
    Def->RgnProbaChgPerSU = 10;
    Def->Effect_CohLossPerc = 10;
    // The general carries the protection: 25 leaves no chance, 24 one in a hundred.
    std::string& attributes = UModels::Models->Item(General)->Attributes;
    struct Case {
        int32_t Protection;
        bool EverStruck;
    };
    for (const Case c : {Case{25, false}, Case{24, true}}) {
        SCOPED_TRACE(c.Protection);
        attributes = "*ProtectMapAlea0* " + std::to_string(c.Protection);
        bool struck = false;
        // At one chance in a hundred, 1500 tries without a strike are next to impossible (0.99 to
        // the power 1500), and the fixed seeds make the outcome the same on every run. The loop
        // ends at the first strike.
        for (uint32_t seed = 1; seed <= 1500 && !struck; ++seed) {
            UGlobProc::RandSeed(seed);
            // The stack is passed so that it alone is tried. The computer's 46 elements have no
            // protecting general, and at 25 percent they would soon be struck and spoil the first
            // case.
            struck = Hazard->ApplyEffectsSingle(7, group);
        }
        EXPECT_EQ(struck, c.EverStruck);
    }
}

TEST_F(MapAleaEffectsTest, ExposureLimitsAndTheAILevelScaleTheLosses) {
    Def->Effect_CohLossPerc = 50;
    Def->Effect_SupLossPerc = 50;
    std::string& attributes = UModels::Models->Item(LineInf)->Attributes;
    struct Case {
        const char* Attribute;
        bool OnlyIfAttrib;
        std::vector<int32_t> Cohesion, Supply; // from 80 and 30
    };
    // Half of 80 and of 30 is a loss of 40 and 15. An attribute value of 40 takes 40 percent off
    // each loss: 24 and 9 remain, which leaves 56 and 21. A value of 100 leaves no loss at all.
    const std::vector<Case> cases = {
        {"", false, {40, 40, 40}, {15, 15, 15}},
        {"*MapAlea0* 100", false, {80, 80, 80}, {30, 30, 30}}, // immune
        {"*MapAlea0* 40", false, {56, 56, 56}, {21, 21, 21}},  // 60 percent of each loss
        {"", true, {80, 80, 80}, {30, 30, 30}},                 // struck only with the attribute
        {"*MapAlea0* 40", true, {56, 56, 56}, {21, 21, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Attribute) + (c.OnlyIfAttrib ? " only" : ""));
        attributes = c.Attribute;
        Def->Effect_OnlyIfAttrib = c.OnlyIfAttrib;
        TGroup* group = Stack(Human, 7, {Brigade});
        Hazard->ApplyEffectsSingle(7, group);
        std::vector<int32_t> supply;
        for (const TSubUnit* element : group->SubUnitList) supply.push_back(element->Supply);
        EXPECT_EQ(Cohesions(*group), c.Cohesion);
        EXPECT_EQ(supply, c.Supply);
        // The stack is removed after its case, so the next one starts from a new stack with 80 and
        // 30.
        Human->KillGroup(group, false);
    }

    // Cohesion 60 and a loss of 10 percent: 6, scaled by the faction's AI level.
    attributes.clear();
    Def->Effect_OnlyIfAttrib = false;
    Def->Effect_CohLossPerc = 10;
    Def->Effect_SupLossPerc = 0;
    // The loss of 6 is kept whole at levels 0 and 1, halved to 3 at level 2, and cut to 1.8 and
    // 0.9 at levels 3 and 4. The last two round either way, so their branches accept both
    // neighbours and do not read the cohesion in the table.
    for (const auto& [level, cohesion] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 54}, {1, 54}, {2, 57}, {3, 58}, {4, 59}}) {
        SCOPED_TRACE(level);
        Computer->AILevel = level;
        TGroup* group = Stack(Computer, 7, {Brigade});
        SetCohesion(*group, 60);
        // Lost amounts with a fraction round at random: 1.8 at level 3, 0.9 at 4.
        Hazard->ApplyEffectsSingle(7, group);
        const int32_t lost = 60 - Cohesions(*group)[0];
        if (level == 3)
            EXPECT_TRUE(lost == 1 || lost == 2) << lost;
        else if (level == 4)
            EXPECT_TRUE(lost == 0 || lost == 1) << lost;
        else
            EXPECT_EQ(Cohesions(*group), std::vector<int32_t>(3, cohesion));
        Computer->KillGroup(group, false);
    }
}

TEST_F(MapAleaEffectsTest, TheLimitOfStruckElementsIsTestedBeforeEachElement) {
    Def->Effect_CohLossPerc = 10;
    // The count of elements already struck is 0, 1 and 2 before the first three, none of which is
    // above 2, so all three are hit. Before the fourth it is 3 and the strike ends. A limit of 2
    // thus lets three elements lose cohesion.
    Def->Effect_MaxOccurs = 2;
    TGroup* first = Stack(Human, 7, {Brigade});
    TGroup* last = Stack(Human, 7, {Brigade});
    SetCohesion(*first, 60);
    SetCohesion(*last, 60);
    EXPECT_TRUE(Hazard->ApplyEffectsSingle(7, nullptr));
    // Stacks from the last: three elements struck, then the limit is passed.
    EXPECT_EQ(Cohesions(*last), (std::vector<int32_t>{54, 54, 54}));
    EXPECT_EQ(Cohesions(*first), (std::vector<int32_t>{60, 60, 60}));
}

TEST_F(MapAleaEffectsTest, LeadersAndElementsOfHazardsThatCannotKillKeepOneHit) {
    Def->Effect_HitLossPerc = 100;
    for (const bool canKill : {false, true}) {
        SCOPED_TRACE(canKill);
        Def->Effect_CanKill = canKill;
        // A brigadier (6 hits) with two line elements (12 hits), and a wagon train.
        TGroup* group = Stack(Human, 7, {Corps, Train});
        EXPECT_TRUE(Hazard->ApplyEffectsSingle(7, group));
        // A loss of 100 percent would bring everyone to 0. Without the right to kill, all five
        // elements (three of the corps, two of the train) stop at 1. With it only the brigadier
        // stops at 1, and he keeps his unit in the stack while the train goes.
        EXPECT_EQ(Hits(*group), canKill ? std::vector<int32_t>({1}) : std::vector<int32_t>({1, 1, 1, 1, 1}));
        EXPECT_EQ(group->Count(), canKill ? 1 : 2); // the wagon train died
        Human->KillGroup(group, false);
    }
}

TEST_F(MapAleaEffectsTest, AStackWhoseUnitsAllDieIsRemovedAndItsLossesAreTold) {
    Def->Effect_HitLossPerc = 100;
    Def->Effect_CanKill = true;
    TGroup* doomed = Stack(Human, 7, {Brigade, Train});
    // An immune general: nothing changes for his stack.
    TGroup* guarded = Stack(Human, 7, {LoneGeneral});
    UModels::Models->Item(General)->Attributes = "*MapAlea0* 100";
    // Named before the strike, because the message carries the stack's name in Sub2.
    doomed->SetName("Doomed");
    EXPECT_TRUE(Hazard->ApplyEffects(7, nullptr));
    // The pointer is only compared from here on. The stack has left the faction, so nothing may be
    // read through it.
    EXPECT_EQ(Human->IndexOf(doomed), -1);
    ASSERT_NE(Human->IndexOf(guarded), -1);
    EXPECT_EQ(guarded->Count(), 1);
    // The hazard's message once for the struck stack, then its losses.
    const std::vector<std::string> titles = Titles(*Human);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], "strFeverUnit");
    // One message for the whole stack, though both its units were struck, and none for the immune
    // general's stack.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "strFeverUnit"), 1);
    const TGameEvent* message = Human->GetGameEvents().Get(0);
    EXPECT_EQ(message->RegionUID, 7);
    EXPECT_EQ(message->Sub1, "R7");
    EXPECT_EQ(message->Sub2, "Doomed");
    EXPECT_EQ(Human->LossCause, 6);
    // The losses have been told by now, and the list is left empty for the next ones.
    EXPECT_EQ(Human->GetLossList().Count(), 0);
}

TEST_F(MapAleaEffectsTest, AreasAndRegionsOutsideTheMapAreRefused) {
    Def->Effect_CohLossPerc = 10;
    TGroup* inArea = Stack(Human, 7, {Brigade});
    // Region 2 lies outside area 1, so this stack shows whether a strike stays within the hazard's
    // area.
    TGroup* outside = Stack(Human, 2, {Brigade});
    SetCohesion(*inArea, 60);
    SetCohesion(*outside, 60);
    // Region -1: every region of the hazard's area (area 1 holds region 7).
    EXPECT_TRUE(Hazard->ApplyEffects(-1, nullptr));
    EXPECT_EQ(Cohesions(*inArea)[0], 54);
    EXPECT_EQ(Cohesions(*outside)[0], 60);
    // A negative area covers every region.
    SetCohesion(*inArea, 60);
    TMapAlea everywhere(Game->MapAleas(), true, -3, 0);
    EXPECT_TRUE(everywhere.ApplyEffects(-1, nullptr));
    EXPECT_EQ(Cohesions(*inArea)[0], 54);
    EXPECT_EQ(Cohesions(*outside)[0], 54);
    // Neither region -1 nor a negative area counts as an error: both calls pass without a log
    // line.
    EXPECT_EQ(Log(), std::vector<std::string>{});

    TMapAlea pastTheAreas(Game->MapAleas(), true, 4, 0);
    EXPECT_FALSE(pastTheAreas.ApplyEffects(-1, nullptr));
    EXPECT_FALSE(Hazard->ApplyEffects(8, nullptr));
    // Only -1 stands for the whole area; other negative regions are refused like those past the
    // map.
    EXPECT_FALSE(Hazard->ApplyEffects(-2, nullptr));
    // With this switch on, region 0 is refused too. TearDown restores it.
    USettings::sysErroneousZero = true;
    EXPECT_FALSE(Hazard->ApplyEffects(0, nullptr));
    EXPECT_FALSE(Hazard->ApplyEffectsSingle(0, nullptr));
    // One line for each refused call, in the order of the calls. ApplyEffects stops at its own
    // check: region 0 does not also bring the line of ApplyEffectsSingle.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TMapAlea.ApplyEffects", "Erroneous Area UID", "4"}),
                         Line(2, {"TMapAlea.ApplyEffects", "Erroneous Region UID", "8"}),
                         Line(2, {"TMapAlea.ApplyEffects", "Erroneous Region UID", "-2"}),
                         Line(2, {"TMapAlea.ApplyEffects", "Erroneous Region UID", "0"}),
                         Line(2, {"TMapAlea.ApplyEffectsSingle", "Erroneous Type UID", "0"}),
                     }));
    // The refused calls struck nobody; one more strike would have cost about 5 points.
    EXPECT_EQ(Cohesions(*inArea)[0], 54);
}

// The pre-turn phase over the placed hazards.
class MapAleaPhaseTest : public MapAleaEffectsTest {
protected:
    void SetUp() override {
        MapAleaEffectsTest::SetUp();
        // Channel 1 of the profiler goes to a file in the test's folder, which HostLog reads back.
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        ULocalize::TurnsPerYear = 12;
        // With a chance of 100 the hazard is certain to act whenever its period allows it, so no
        // seed matters for the activation.
        Def->TurnProba = 100;
        Def->Effect_CohLossPerc = 10;
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        ULocalize::TurnsPerYear = SavedTurnsPerYear;
        MapAleaEffectsTest::TearDown();
    }
    TMapAlea* Place(int32_t areaUID) {
        auto hazard = std::make_unique<TMapAlea>(Game->MapAleas(), false, areaUID, 0);
        // The raw pointer is taken before the list becomes the owner. It holds until the hazard is
        // removed or the list is cleared.
        TMapAlea* placed = hazard.get();
        Game->MapAleas()->Add(std::move(hazard));
        return placed;
    }
    std::vector<std::string> HostLog() const { return LogLines::Bodies(Dir.File("host.txt")); }
    bool HostHas(const std::string& text) const {
        const std::vector<std::string> lines = HostLog();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    int32_t SavedTurnsPerYear = ULocalize::TurnsPerYear;
};

TEST_F(MapAleaPhaseTest, HazardsActInTheirPeriodsAndLongKeysAreAnnounced) {
    THost host(Game.get());
    // With no hazard the phase ends at once.
    EXPECT_TRUE(host.CheckMapAleas());
    EXPECT_TRUE(HostHas("Ending CheckMapAleas"));
    Def->TurnIndexes = "3|4";
    Def->Effect_AreaDesc = "strFever";
    TMapAlea* hazard = Place(1);
    TGroup* group = Stack(Human, 7, {Brigade});
    int32_t activeTurns = 0;
    for (int32_t turn = 1; turn <= 12; ++turn) {
        Game->CurrentTurn = turn;
        // Reset every turn, so 54 means a strike in this very turn and not one left from the turn
        // before.
        SetCohesion(*group, 60);
        ASSERT_TRUE(host.CheckMapAleas());
        const int32_t period = ULocalize::GetTurnPeriodIndex(turn);
        const bool expected = period == 3 || period == 4;
        EXPECT_EQ(hazard->Active, expected) << turn;
        EXPECT_EQ(Cohesions(*group)[0], expected ? 54 : 60) << turn;
        activeTurns += hazard->Active;
    }
    // Guards the loop itself: had no turn fallen in period 3 or 4, every check above would have
    // passed with nothing ever struck.
    EXPECT_EQ(activeTurns, 2);
    // Every faction is told twice, with the area's name.
    for (TFaction* faction : {Human, Computer}) {
        // The area's message does not depend on losses: the computer has no stack in the region
        // and is told as well.
        const std::vector<std::string> titles = Titles(*faction);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "strFever"), 2) << faction->UID;
    }
    // A key of four characters strikes without a message.
    Def->TurnIndexes.clear();
    Def->Effect_AreaDesc = "NULL";
    const int32_t before = Computer->GetGameEvents().Count();
    SetCohesion(*group, 60);
    ASSERT_TRUE(host.CheckMapAleas());
    EXPECT_EQ(Cohesions(*group)[0], 54);
    // The computer's count is the telling one. The human's struck stack may bring a message of its
    // own, while the computer could only receive the area's.
    EXPECT_EQ(Computer->GetGameEvents().Count(), before);
}

TEST_F(MapAleaPhaseTest, AHazardOutsideTheAreasStopsThePhase) {
    THost host(Game.get());
    // One value on each side of the valid areas, which are 1 to 3.
    for (const int32_t area : {0, 4}) {
        // Clearing the list ends the hazards of the previous pass, so the pointers are taken again
        // from the new ones.
        Game->MapAleas()->Clear();
        TMapAlea* first = Place(1);
        Place(area);
        TMapAlea* after = Place(1);
        // A log of its own for each area, so that a line from the first pass cannot satisfy the
        // second.
        UProfiler::LogFileNames[1] = Dir.File("host" + std::to_string(area) + ".txt");
        EXPECT_FALSE(host.CheckMapAleas()) << area;
        const std::vector<std::string> lines = LogLines::Bodies(Dir.File("host" + std::to_string(area) + ".txt"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "[Error    ]  CheckMapAleas Wrong Area UID " + std::to_string(area)),
                  lines.end());
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Ending CheckMapAleas") != std::string::npos;
        }));
        EXPECT_TRUE(first->Active); // decided before the faulty one
        // The phase goes through the list in order and returns at the faulty hazard. This one
        // would be active too if it had been reached, as its twin before the fault shows.
        EXPECT_FALSE(after->Active);
    }
}

} // namespace
