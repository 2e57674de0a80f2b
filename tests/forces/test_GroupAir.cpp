// A leader's affinity for a stack's troops, the stacks whose aircraft stay on
// the ground, the missions a flight costs, and how air elements sort into
// reconnaissance, escort and mission choices.
#include "turn/GameWorldTest.h"

#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "settings/USettingsKeys.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs leader and air rules against a small game that is built anew for each test. SetUp writes
// model and structure definitions to the test directory and loads them before the game is made;
// AirBase then yields a stack that passes the grounding check, and tests break one condition of it
// or hand its elements to the collecting methods. The rules sit in global settings and in shared
// model objects, so what one test or case changes stays in force until it is put back. A second
// fixture loads the bundled rules into the same global affinity table.
constexpr int32_t Cavalry = 7, Scout = 8, Fighter = 9;
// Row of the affinity table that the models are pointed at through their AIAffinity value. The
// fixture saves and restores this row alone, so a test writing to another row has to restore that
// itself.
constexpr int32_t AffinityRow = 5;

class GroupAirTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        Model(Cavalry, "Name = Hussars\r\nFamily = 52\r\nHits = 8\r\n");
        // Air elements (family 112): a reconnaissance specialist and a
        // fighter unfit for reconnaissance.
        Model(Scout, "Name = Scouts\r\nFamily = 112\r\nHits = 1\r\nCohesion = 50\r\nAirRecon = 6\r\n"
                     "AirCombat = 1\r\nAirTacRange = 2\r\nAirMissionNb = 2\r\nAttributes = *AirLandReco*\r\n");
        Model(Fighter, "Name = Fighters\r\nFamily = 112\r\nHits = 1\r\nCohesion = 50\r\nAirCombat = 5\r\n"
                       "AirTacRange = 4\r\nAirMissionNb = 2\r\n");
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Airfield\r\nKind = 4\r\n");
        // The fixture owns the table; the global pointer merely refers to it and must be cleared
        // before the table goes.
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        MakeGame();
        Faction = Game->Factions()->Get(0);
        std::copy(std::begin(USettings::AIAffinity[AffinityRow]), std::end(USettings::AIAffinity[AffinityRow]),
                  SavedRow.begin());
        ClearLog();
    }
    void TearDown() override {
        std::copy(SavedRow.begin(), SavedRow.end(), std::begin(USettings::AIAffinity[AffinityRow]));
        USettings::airPercMissionNbWeather1 = SavedPerc1;
        USettings::airPercMissionNbWeather4 = SavedPerc4;
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
        // Freed after the base teardown, so that anything dismantled there which still refers to a
        // definition does not meet freed memory.
        StrucDefs.reset();
    }
    // A unit holding the models' elements, count of each.
    static TUnit* UnitOf(TGroup* group, std::initializer_list<std::pair<int32_t, int32_t>> models) {
        TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function that returns a pointer.
        EXPECT_NE(unit, nullptr);
        for (const auto& [model, count] : models) EXPECT_NE(unit->CreateSubUnits(model, count, "", -1, -1), nullptr);
        return unit;
    }
    // Adds one structure of definition 0, the airfield written in SetUp, to the faction's record
    // of the region. A failed ASSERT here leaves this helper but not the calling test.
    void BuildAirfield(int32_t region) {
        TRegion* record = Faction->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, Faction->UID, rec);
        rec.Name = "Field";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
    }
    // An air base in region 3: an entrenched defensive stack with wagons of
    // the "*Airbase*" ability beside a structure, its air elements fit to fly.
    TGroup* AirBase(std::initializer_list<std::pair<int32_t, int32_t>> air) {
        // Set again on each call, not once in SetUp: the model is shared, and the case without the
        // airbase ability clears its attributes for whatever runs next.
        UModels::Models->Item(Wagons)->Attributes = "*Airbase*";
        BuildAirfield(3);
        TGroup* group = StackOf(Faction, 3, {Train});
        // Each pair becomes a unit of its own beside the train, so a scout and a fighter make
        // three units in the stack.
        for (const auto& [model, count] : air) UnitOf(group, {{model, count}});
        group->SetPosture(1);
        group->SetEntrenchLevel(1);
        // Collected after the units are created, so that the loop below finds the new air elements
        // and can give them their 2 missions, the AirMissionNb of both models.
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList)
            if (element->IsAir()) element->AirMissions = 2;
        return group;
    }
    // Turns elements into names so that a failed comparison is readable. Order and duplicates are
    // kept, so an element listed twice shows up as two names.
    static std::vector<std::string> Names(const std::vector<TSubUnit*>& list) {
        std::vector<std::string> names;
        for (TSubUnit* element : list) names.push_back(element->GetName());
        return names;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TFaction* Faction = nullptr;
    std::array<int32_t, USettings::AIAffinityColumns> SavedRow{};
    // Both percentages are read when the fixture object is constructed, which is before SetUp and
    // the test body, so they hold the values from before the test's changes.
    int32_t SavedPerc1 = USettings::airPercMissionNbWeather1;
    int32_t SavedPerc4 = USettings::airPercMissionNbWeather4;
};

TEST_F(GroupAirTest, ALeaderIsRatedByItsAffinityForTheTroops) {
    // The columns are model families. Two line infantry at 80 and one cavalry element without a
    // value give a land leader 80 + 80 + 100 = 260, and 260 / 3 rounds up to 87. For the naval
    // leader the missing value counts 0: 160 / 3 gives 53. The stack's own general is left out of
    // sum and divisor.
    USettings::AIAffinity[AffinityRow][23] = 80; // line infantry; cavalry (52) unset
    TGroup* group = StackOf(Faction, 3, {LoneGeneral});
    UnitOf(group, {{LineInf, 2}, {Cavalry, 1}});
    TGroup* leaders = StackOf(Faction, 3, {LoneGeneral, LoneGeneral});
    TGroup* fleet = StackOf(Faction, 2, {});
    UnitOf(fleet, {{Commodore, 1}});
    const TSubUnit& general = *group->GetUnit(0)->GetSubUnit(0);
    // The commodore stands in another stack and region: the leader to be rated need not belong to
    // the stack it is rated for.
    const TSubUnit& commodore = *fleet->GetUnit(0)->GetSubUnit(0);
    struct Case {
        const char* Name;
        const TSubUnit& Leader;
        int32_t Row;
        TGroup* Stack;
        int32_t Affinity;
    };
    const Case cases[] = {
        {"no row", general, -1, group, 100},
        {"land leader: (80 + 80 + 100) / 3", general, AffinityRow, group, 87},
        {"naval leader: unset land cells give 0", commodore, AffinityRow, group, 53},
        {"leaders only", general, AffinityRow, leaders, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both models get the row, since the cases share them and either may be the leader asked
        // about; the -1 of the first case must also be replaced for the later ones.
        UModels::Models->Item(General)->AIAffinity = c.Row;
        UModels::Models->Item(Commodore)->AIAffinity = c.Row;
        EXPECT_EQ(c.Stack->GetLeaderAffinity(c.Leader), c.Affinity);
    }
}

TEST_F(GroupAirTest, StacksWithoutBaseWeatherOrReadinessAreGrounded) {
    USettings::airPercMissionNbWeather1 = 25;
    USettings::airPercMissionNbWeather4 = 0;
    struct Case {
        const char* Name;
        // A plain function pointer, which a lambda converts to only if it captures nothing; hence
        // stack and game come in as parameters.
        void (*Change)(TGroup&, TGameSim&);
        bool Grounded;
    };
    // The first case is the unchanged base and proves that AirBase alone is not grounded. Each
    // later one changes a single thing, so a true result can be traced to it.
    const Case cases[] = {
        {"ready", [](TGroup&, TGameSim&) {}, false},
        {"mud: a quarter of the missions", [](TGroup&, TGameSim& game) { game.Weather()->SetWeather(3, 1); }, false},
        {"blizzard: no missions", [](TGroup&, TGameSim& game) { game.Weather()->SetWeather(3, 4); }, true},
        {"passive", [](TGroup& g, TGameSim&) { g.SetPosture(2); }, true},
        {"not entrenched", [](TGroup& g, TGameSim&) { g.SetEntrenchLevel(0); }, true},
        {"order 15", [](TGroup& g, TGameSim&) { g.SpecOrders.AddValue(15); }, true},
        {"no airbase ability", [](TGroup&, TGameSim&) { UModels::Models->Item(Wagons)->Attributes.clear(); }, true},
        {"no structure in the land region",
         [](TGroup& g, TGameSim&) {
             TRegion* record = g.GetFaction()->GetRegions().Fetch(3, false);
             record->RemoveStructure(record->GetStructures().Get(0));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = AirBase({{Scout, 1}});
        // Weather belongs to the game and outlives the stack. Without this reset the blizzard
        // would ground the stacks of all later cases too.
        Game->Weather()->SetWeather(3, 0);
        c.Change(*group, *Game);
        EXPECT_EQ(group->IsGroundedForAir(), c.Grounded);
        // Remaining structures are removed before the next round builds its airfield. The last
        // case takes away just one structure, so a leftover would still serve as a base there.
        TRegion* record = Faction->GetRegions().Fetch(3, false);
        while (record->GetStructures().Count() > 0) record->RemoveStructure(record->GetStructures().Get(0));
        Faction->KillGroup(group, false);
    }
}

TEST_F(GroupAirTest, AFlightCostsMoreMissionsIntoWeatherThatCutsThem) {
    USettings::airPercMissionNbWeather1 = 25;
    TRegion* home = Faction->GetRegions().Fetch(3, true);
    // Region 3 keeps weather 1 to the end. The cost into region 4 is 2 while only the home region
    // has it, and rises to 3 once region 4 gets it as well, so the weather at the destination is
    // what counts.
    Game->Weather()->SetWeather(3, 1);
    EXPECT_EQ(home->GetStepCost(3), 1); // its own region, whatever the weather
    EXPECT_EQ(home->GetStepCost(4), 2);
    Game->Weather()->SetWeather(4, 1);
    EXPECT_EQ(home->GetStepCost(4), 3);
}

TEST_F(GroupAirTest, FightersUnfitForReconnaissanceEscortOnlyWhenAsked) {
    TGroup* group = AirBase({{Scout, 1}, {Fighter, 1}});
    const TRegion& target = *Faction->GetRegions().Fetch(3, false);
    // The first three lists are required, the last three optional. With null for the optional ones
    // the fighter appears nowhere; with lists given it lands in the second of them.
    std::array<std::vector<TSubUnit*>, 6> lists;
    group->CollectReconAircraft(target, lists[0], lists[1], lists[2], nullptr, nullptr, nullptr);
    EXPECT_EQ(Names(lists[0]), std::vector<std::string>{"Scouts"});
    EXPECT_TRUE(lists[1].empty() && lists[2].empty());

    for (auto& list : lists) list.clear();
    group->CollectReconAircraft(target, lists[0], lists[1], lists[2], &lists[3], &lists[4], &lists[5]);
    EXPECT_EQ(Names(lists[0]), std::vector<std::string>{"Scouts"});
    EXPECT_TRUE(lists[3].empty());
    EXPECT_EQ(Names(lists[4]), std::vector<std::string>{"Fighters"});
    EXPECT_TRUE(lists[5].empty());

    // A grounded stack offers nothing.
    for (auto& list : lists) list.clear();
    // One of the grounding conditions tested above. The lists were emptied first, as old entries
    // would otherwise hide the result.
    group->SetEntrenchLevel(0);
    group->CollectReconAircraft(target, lists[0], lists[1], lists[2], &lists[3], &lists[4], &lists[5]);
    for (const auto& list : lists) EXPECT_TRUE(list.empty());
}

TEST_F(GroupAirTest, MissionElementsSitOnceInTheBestListTheyEarn) {
    TGroup* group = AirBase({{Fighter, 1}, {Scout, 1}});
    const TRegion& target = *Faction->GetRegions().Fetch(3, false);
    group->CollectSubUnits();
    TSubUnit* fighter = nullptr;
    for (TSubUnit* element : group->SubUnitList)
        if (element->GetName() == "Fighters") fighter = element;
    ASSERT_NE(fighter, nullptr);
    // The fighter, listed as marginal by an earlier stack, moves up to able
    // (fighter role 0); the scouts reach 2 of range but fight too poorly.
    std::vector<TSubUnit*> marginal{fighter}, able, specialist;
    // The 2 is the range asked for: the fighter reaches 4 and has air combat 5, the scouts reach 2
    // but have air combat 1.
    group->CollectAirMissionElements(0, 2, target, marginal, able, specialist);
    EXPECT_TRUE(marginal.empty());
    EXPECT_EQ(Names(able), std::vector<std::string>{"Fighters"});
    EXPECT_TRUE(specialist.empty());
    // The same call again, now with the fighter already in the able list, must neither add it
    // twice nor move it.
    group->CollectAirMissionElements(0, 2, target, marginal, able, specialist);
    EXPECT_EQ(Names(able), std::vector<std::string>{"Fighters"});
    // Beyond its tactical range it is not taken.
    able.clear();
    // Range 5 exceeds the fighter's 4 and the scouts' 2. The able list is cleared beforehand
    // because it still holds the fighter.
    group->CollectAirMissionElements(0, 5, target, marginal, able, specialist);
    EXPECT_TRUE(marginal.empty() && able.empty() && specialist.empty());
}

// The bundled rules give the generals' and the commodores' rows.
class BundledAffinityTest : public DbTest {
protected:
    // Saves the whole table, not one row, since the test overwrites every cell. The flat array is
    // sized by the table's own row and column constants.
    void SetUp() override {
        DbTest::SetUp();
        std::memcpy(Saved.data(), USettings::AIAffinity, sizeof USettings::AIAffinity);
    }
    void TearDown() override {
        std::memcpy(USettings::AIAffinity, Saved.data(), sizeof USettings::AIAffinity);
        DbTest::TearDown();
    }
    std::array<int32_t, USettings::AIAffinityRows * USettings::AIAffinityColumns> Saved{};
};

TEST_F(BundledAffinityTest, TheModuleRatesGeneralsAndCommodores) {
    for (auto& row : USettings::AIAffinity)
        for (auto& cell : row) cell = -1;
    // Every cell was set to -1 first, so a -1 found afterwards means that the file gave no value
    // there, not that an earlier value happened to remain.
    USettings::ReadKeys(TestSupport::SourceDir() + "/modules/MOX/Settings/Rules.opt", USettings::AIKeys());
    EXPECT_EQ(Log(), std::vector<std::string>{});
    const auto& table = USettings::AIAffinity;
    // Generals: line infantry, cavalry and wagons; no ships.
    EXPECT_EQ(table[0][23], 100);
    EXPECT_EQ(table[0][52], 80);
    EXPECT_EQ(table[0][72], 100);
    EXPECT_EQ(table[0][92], -1);
    // Commodores: ships of the line and transports; no troops.
    EXPECT_EQ(table[1][92], 100);
    EXPECT_EQ(table[1][95], 80);
    EXPECT_EQ(table[1][23], -1);
    EXPECT_EQ(table[2][23], -1);
}

} // namespace
