// Cities and harbours of an area by relation, city levels, victory points,
// objectives, strategic control and the AI's strategic value of regions.
#include "world/StackWorldTest.h"

#include "ai/UAIFactionGuide.h"
#include "database/UArea.h"
#include "database/UStrucDef.h"
#include "world/PlaceStructure.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each number is both the UID of a definition and its index in the array in SetUp, so the order
// there must match.
constexpr int32_t CityDef = 0, FortDef = 1, DepotDef = 2, HarbourDef = 3;

// Gives each test four structure definitions, undeveloped regions and two factions on opposing
// sides. Tests place structures, call Rebuild and then query the region commons.
class RegionVictoryTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        const char* defs[] = {"Name = City\r\nKind = 2\r\n", "Name = Fort\r\nKind = 1\r\n",
                              "Name = Depot\r\nKind = 3\r\n", "Name = Harbour\r\nKind = 0\r\n"};
        for (int32_t uid = 0; uid < 4; ++uid)
            Dir.Write("Structures/s" + std::to_string(uid) + ".str",
                      "UID = " + std::to_string(uid) + "\r\n" + defs[uid] + "z = 1\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        // The global only borrows the definitions, which the fixture owns. It has to be cleared in
        // TearDown, before the fixture's members are destroyed.
        UStrucDef::StrucDefs = StrucDefs.get();
        Commons = World.RegionCmns();
        for (int32_t region = 0; region < 8; ++region) Commons->Get(region)->SetDevelopment(0);
        // Under the simple loyalty rule factions of two sides are enemies,
        // of one side allies.
        USettings::rulSimpleLoyalty = true;
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        ClearLog();
    }
    // The settings are static and would carry over into later tests, so they go back to the values
    // read when the fixture was constructed.
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::popLoyaltyStratControl = SavedStratControl;
        World.LoyaltyRule = false;
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }
    // The area of the UID holds these regions, at that hierarchy level.
    void SetArea(int32_t uid, int32_t hierarchy, std::initializer_list<int32_t> regions) {
        // The area is changed in place, so the UID must be one that Areas already holds. Its
        // former regions are dropped, and the new ones keep the order given.
        TArea* area = Areas.Get(uid);
        area->Clear();
        area->Hierarchy = hierarchy;
        for (int32_t region : regions) area->AddValue(region);
    }
    void Rebuild() {
        // Brings the derived region data up to date after structures or stacks were placed, then
        // drops what that logged, so that later log checks see only the calls under test. A failed
        // ASSERT here leaves just this helper; the calling test goes on.
        ASSERT_TRUE(Commons->BaseUpdates());
        ClearLog();
    }
    // Copies in list order, so comparing the result checks the order of the entries as well as
    // their presence.
    static std::vector<int32_t> Values(const TIntList& list) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetValue(i));
        return values;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TRegionCmns* Commons = nullptr;

private:
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t SavedStratControl = USettings::popLoyaltyStratControl;
};

// Human's city in 0 (VP 3); the computer's cities in 1 (no VP) and 2 (VP 2);
// region 3 has VP but no city. Area 2 holds regions 0 to 3.
class CityListsTest : public RegionVictoryTest {
protected:
    // The base SetUp must run first, since it loads the definitions that PlaceStructure needs.
    // Rebuild comes last, once the cities, victory points and area are all in place.
    void SetUp() override {
        RegionVictoryTest::SetUp();
        PlaceStructure(Human, 0, CityDef, 4);
        PlaceStructure(Computer, 1, CityDef, 2);
        PlaceStructure(Computer, 2, CityDef, 5);
        Commons->Get(0)->VP = 3;
        Commons->Get(2)->VP = 2;
        Commons->Get(3)->VP = 7;
        SetArea(2, 0, {0, 1, 2, 3});
        Rebuild();
    }
};

// All three list methods share one signature, so a member pointer lets one table drive them.
// Region 3 never appears in a result: its 7 victory points don't make up for the missing city.
// With VPOnly, region 1 drops out as well, because its city has no victory points.
TEST_F(CityListsTest, CitiesOfAnAreaByRelationToTheFaction) {
    using Op = void (TRegionCmns::*)(TIntList*, int32_t, int32_t, bool) const;
    struct Case {
        const char* Name;
        Op List;
        TFaction* Faction;
        bool SameSide, VPOnly;
        std::vector<int32_t> Regions;
    } const cases[] = {
        {"owned", &TRegionCmns::GetOwnedCitiesInArea, Human, false, false, {0}},
        {"owned by the computer", &TRegionCmns::GetOwnedCitiesInArea, Computer, false, false, {1, 2}},
        {"owned, VP only", &TRegionCmns::GetOwnedCitiesInArea, Computer, false, true, {2}},
        {"hostile", &TRegionCmns::GetEnemyCitiesInArea, Human, false, false, {1, 2}},
        {"hostile, VP only", &TRegionCmns::GetEnemyCitiesInArea, Human, false, true, {2}},
        {"hostile to the computer", &TRegionCmns::GetEnemyCitiesInArea, Computer, false, false, {0}},
        {"hostile among allies", &TRegionCmns::GetEnemyCitiesInArea, Human, true, false, {}},
        {"friendly: its own", &TRegionCmns::GetFriendlyCitiesInArea, Human, false, false, {0}},
        {"friendly among allies", &TRegionCmns::GetFriendlyCitiesInArea, Human, true, false, {0, 1, 2}},
        {"friendly among allies, VP only", &TRegionCmns::GetFriendlyCitiesInArea, Human, true, true, {0, 2}},
    };
    for (const Case& c : cases) {
        // Set in both directions for each case, because the side chosen by the case before would
        // otherwise remain. On one side the computer's cities count as friendly to Human, and none
        // are hostile.
        Computer->LoyaltySide = c.SameSide ? 0 : 1;
        TIntList list;
        list.AddValue(99); // emptied first
        (Commons->*c.List)(&list, 2, c.Faction->UID, c.VPOnly);
        EXPECT_EQ(Values(list), c.Regions) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

// Each method is called once with an undefined area and once without a list. The first call must
// still empty the list it was given; the second must log its error and return.
TEST_F(CityListsTest, AnUnknownAreaOrNoListIsCritical) {
    USettings::FullDebug = true;
    using Op = void (TRegionCmns::*)(TIntList*, int32_t, int32_t, bool) const;
    const std::pair<Op, const char*> ops[] = {
        {&TRegionCmns::GetOwnedCitiesInArea, "TRegionCmns.GetOwnedCitiesInArea"},
        {&TRegionCmns::GetEnemyCitiesInArea, "TRegionCmns.GetEnemyCitiesInArea"},
        {&TRegionCmns::GetFriendlyCitiesInArea, "TRegionCmns.GetFriendlyCitiesInArea"},
    };
    for (const auto& [op, name] : ops) {
        // The log is compared as a whole, so lines from the previous method have to go first.
        ClearLog();
        TIntList list;
        list.AddValue(0);
        (Commons->*op)(&list, 9, Human->UID, false);
        EXPECT_EQ(list.Count(), 0) << name;
        (Commons->*op)(nullptr, 2, Human->UID, false);
        EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {name, "Unknown area", "9"}),
                                                   Line(3, {name, "uninitialized List"})}));
    }
    ClearLog();
    TList<TStructure> harbours;
    // This method takes a list of structures and a faction pointer, so it can't share the table
    // above. It also tries a UID below the valid range instead of one beyond it.
    Commons->GetOwnedHarborsInArea(&harbours, -1, false, Human);
    Commons->GetOwnedHarborsInArea(nullptr, 2, false, Human);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegionCmns.GetOwnedHarborsInArea", "Unknown area", "-1"}),
                                               Line(3, {"TRegionCmns.GetOwnedHarborsInArea", "uninitialized List"})}));
}

// The harbour in region 3 is placed first but listed second: the result follows the regions of the
// area, not the order of building. The computer's harbour in region 1 lies in the same area and is
// left out.
TEST_F(CityListsTest, OwnedHarboursAllOrOnlyBlockaded) {
    TStructure* open = PlaceStructure(Human, 3, HarbourDef, 1);
    TStructure* closed = PlaceStructure(Human, 2, HarbourDef, 2);
    PlaceStructure(Computer, 1, HarbourDef, 1);
    Rebuild();
    // The flags are set after Rebuild, so the update can't replace them. A harbour that isn't
    // operating is what the blockaded-only query returns.
    Human->GetRegions().Fetch(3, false)->HarborOperating = true;
    Human->GetRegions().Fetch(2, false)->HarborOperating = false;
    TList<TStructure> harbours;
    Commons->GetOwnedHarborsInArea(&harbours, 2, false, Human);
    ASSERT_EQ(harbours.Count(), 2);
    EXPECT_EQ(harbours.Get(0), closed);
    EXPECT_EQ(harbours.Get(1), open);
    // The list still holds both harbours from the first query. A count of 1 shows that it is
    // emptied before it is filled.
    Commons->GetOwnedHarborsInArea(&harbours, 2, true, Human);
    ASSERT_EQ(harbours.Count(), 1);
    EXPECT_EQ(harbours.Get(0), closed);
    EXPECT_TRUE(Log().empty());
}

// An area is listed when the faction owns a city with victory points in it. Area 3 fails for both
// factions: region 1 has a city without victory points, and region 3 has victory points without a
// city.
TEST_F(CityListsTest, MidAreasWithOwnedVPCities) {
    SetArea(0, 0, {0});
    SetArea(1, 1, {0, 2}); // a theater: never listed
    SetArea(2, 0, {1, 2});
    SetArea(3, 0, {1, 3});
    const std::pair<TFaction*, std::vector<int32_t>> cases[] = {{Human, {0}}, {Computer, {2}}};
    for (const auto& [faction, areas] : cases) {
        TIntList list;
        // A stale entry, which must be gone from the result.
        list.AddValue(5);
        Commons->GetAreasWithOwnedVPCities(list, faction->UID);
        EXPECT_EQ(Values(list), areas) << faction->UID;
    }
    EXPECT_TRUE(Log().empty());
}

// The computer's levels are 2 + 5 + 3 = 10. With the flag set, the city of level 3 in region 5 is
// left out because of its BlockState, which gives 7. The average takes no such flag and still
// counts that city: 10 levels over 3 cities.
TEST_F(CityListsTest, CityLevelsOverTheMapAndAnArea) {
    PlaceStructure(Computer, 5, CityDef, 3);
    Rebuild();
    Commons->Get(5)->BlockState = 2;
    EXPECT_EQ(Commons->GetTotalCityLevels(Computer->UID, false), 10);
    EXPECT_EQ(Commons->GetTotalCityLevels(Computer->UID, true), 7);
    EXPECT_EQ(Commons->GetTotalCityLevels(Human->UID, true), 4);
    SetArea(3, 0, {1, 2, 5, 6});
    EXPECT_EQ(Commons->GetTotalCityLevelsInArea(Computer->UID, 3, false), 10);
    EXPECT_EQ(Commons->GetTotalCityLevelsInArea(Computer->UID, 3, true), 7);
    EXPECT_DOUBLE_EQ(Commons->GetAvgCityLevelInArea(Computer->UID, 3), 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(Commons->GetAvgCityLevelInArea(Human->UID, 3), 0.0); // no city: divided by 1
    EXPECT_TRUE(Log().empty());
    // An area without definition sums to 0 after the areas' own error line.
    const std::function<double()> sums[] = {
        [this] { return double(Commons->GetTotalCityLevelsInArea(Computer->UID, 9, false)); },
        [this] { return Commons->GetAvgCityLevelInArea(Computer->UID, 9); },
        [this] { return double(Commons->GetOwnedVPInArea(9, Computer)); },
        [this] { return double(Commons->GetVPInArea(9)); },
    };
    // Here the single line comes from the lookup of the area, at level 2. The methods that fill
    // lists report an unknown area themselves, at level 3.
    for (const auto& sum : sums) {
        ClearLog();
        EXPECT_EQ(sum(), 0.0);
        EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TAreas.Get", "Out of bounds Area UID", "9"})}));
    }
}

// The area's 12 points are 3 + 0 + 2 + 7. The steps build on each other: GetTotalVP must be asked
// for the first time while region 2 is out of play, because that sum, 3 + 7 = 10, is the one it
// keeps returning.
TEST_F(CityListsTest, VictoryPointsOfAnAreaAndOfTheMap) {
    EXPECT_EQ(Commons->GetVPInArea(2), 12);
    EXPECT_EQ(Commons->GetOwnedVPInArea(2, Human), 3);
    EXPECT_EQ(Commons->GetOwnedVPInArea(2, Computer), 2);
    // Region 3 has VP but no controller: nobody holds them.
    EXPECT_EQ(Commons->GetOwnedVPInArea(2, nullptr), 0);

    Commons->Get(2)->BlockState = 1; // out of play: nobody holds its VP, the total leaves them out
    EXPECT_EQ(Commons->GetOwnedVPInArea(2, Computer), 0);
    EXPECT_EQ(Commons->GetTotalVP(), 10);
    Commons->Get(2)->BlockState = 0;
    Commons->Get(0)->VP = 30;
    EXPECT_EQ(Commons->GetTotalVP(), 10); // kept from its first sum

    // A negative value still gets an entry, so the list takes in regions whose victory points
    // differ from 0, not just those above it. Region 3 is listed with owner -1 because nobody
    // controls it.
    Commons->Get(1)->VP = -1;
    Commons->CalcVPInfos();
    struct Entry {
        int32_t Region, Owner, VP;
    } const expected[] = {{0, Human->UID, 30}, {1, Computer->UID, -1}, {2, Computer->UID, 2}, {3, -1, 7}};
    ASSERT_EQ(Commons->VPInfos.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const TVPInfos* infos = Commons->VPInfos.Get(i);
        EXPECT_EQ(infos->Region, expected[i].Region) << i;
        EXPECT_EQ(infos->Owner, expected[i].Owner) << i;
        EXPECT_EQ(infos->VP, expected[i].VP) << i;
    }
    Commons->Get(3)->VP = 0;
    // Region 3 now has 0 points and loses its entry. Appending to the 4 old entries would have
    // given 7.
    Commons->CalcVPInfos(); // rebuilt, not appended
    EXPECT_EQ(Commons->VPInfos.Count(), 3);
    EXPECT_TRUE(Log().empty());
}

// The pairs sit at the edges of the classes: 0 is class 0, 1 to 2 class 1, 3 to 5 class 2, and
// from 6 on class 3.
TEST_F(RegionVictoryTest, VPClasses) {
    const std::pair<int32_t, int32_t> classes[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {40, 3}};
    for (const auto& [vp, vpClass] : classes) EXPECT_EQ(TRegionCmns::GetVPClass(vp), vpClass) << vp;
}

// Region 4 is an objective for Human alone, through his own list; region 5 is one for both
// factions, through its victory point. Either BlockState, 1 or 2, takes that away.
TEST_F(RegionVictoryTest, ObjectiveRegions) {
    Human->Objectives.Add(4, 1);
    Commons->Get(5)->VP = 1;
    struct Case {
        int32_t Region, BlockState;
        // These flags share their names with the fixture's factions. In the loop, Human is the
        // faction and c.Human is the expected answer for it.
        bool Human, Computer;
    } const cases[] = {{4, 0, true, false}, {5, 0, true, true}, {5, 1, false, false}, {4, 2, false, false},
                       {3, 0, false, false}};
    for (const Case& c : cases) {
        Commons->Get(c.Region)->BlockState = c.BlockState;
        EXPECT_EQ(Commons->IsObjectiveRegion(Human, c.Region), c.Human) << c.Region << " " << c.BlockState;
        EXPECT_EQ(Commons->IsObjectiveRegion(Computer, c.Region), c.Computer) << c.Region << " " << c.BlockState;
    }
}

// On a tie the first region in the list wins: with 2 points each, {2, 5, 4} gives 5 and {4, 5}
// gives 4. A lone region without victory points is still returned, and -1 is left for the empty
// list.
TEST_F(RegionVictoryTest, MostValuableRegionOfAListAndOfAnArea) {
    Commons->Get(2)->VP = 1;
    Commons->Get(4)->VP = 2;
    Commons->Get(5)->VP = 2;
    const std::pair<std::vector<int32_t>, int32_t> cases[] = {
        {{}, -1}, {{3}, 3}, {{3, 2}, 2}, {{2, 5, 4}, 5}, {{4, 5}, 4}};
    for (const auto& [regions, best] : cases) {
        // SetArea takes an initializer list, not a vector, so it only empties the area here and
        // the loop adds the regions.
        SetArea(0, 0, {});
        for (int32_t region : regions) Areas.Get(0)->AddValue(region);
        EXPECT_EQ(Commons->GetMostValuableRegion(*Areas.Get(0)), best) << regions.size();
        // The areas ask the game's region commons through the region definitions.
        EXPECT_EQ(Areas.Get(0)->GetMostValuableRegion(), best) << regions.size();
    }
    EXPECT_TRUE(Log().empty());
}

// An empty list counts as blocked, so callers that mean "there are regions and all are blocked"
// must check for emptiness themselves. The unknown region 99 counts as not blocked.
TEST_F(RegionVictoryTest, AllRegionsBlocked) {
    Commons->Get(1)->BlockState = 2;
    Commons->Get(2)->BlockState = 1;
    const std::pair<std::vector<int32_t>, bool> cases[] = {
        {{}, true}, {{1, 2}, true}, {{1, 2, 3}, false}, {{1, 99}, false}};
    for (const auto& [regions, blocked] : cases) {
        TIntList list;
        for (int32_t region : regions) list.AddValue(region);
        EXPECT_EQ(Commons->AreAllRegionsBlocked(list), blocked) << regions.size();
    }
}

// The cases share one world and run in order: the computer's fort placed in region 5 is still
// there for the next case, and so is Human's in region 4. With ObjectiveOnly, neither an empty
// region nor a foreign fort matters, only that the region is in play and an objective of the
// faction.
TEST_F(RegionVictoryTest, StrategicControlOfAnObjective) {
    USettings::rulSimpleLoyalty = false; // the faction's own loyalty in its record
    // The threshold itself is enough: loyalty 51 holds the region and 50 doesn't, but only while
    // the loyalty rule is on.
    USettings::popLoyaltyStratControl = 51;
    // Region 2 is left out on purpose. It serves as the region that is not an objective, where
    // even Human's own fort gives no control.
    for (int32_t region : {3, 4, 5}) Human->Objectives.Add(region, 1);
    struct Case {
        const char* Name;
        std::function<void()> Apply;
        int32_t Region;
        bool ObjectiveOnly, LoyaltyRule, Holds;
    } const cases[] = {
        {"objective only, nothing there", [] {}, 3, true, false, true},
        {"no structure, no troops", [] {}, 3, false, false, false},
        {"no structure, a lone leader", [this] { StackOf(Human, 3, {LoneGeneral}); }, 3, false, false, false},
        {"no structure, a brigade", [this] { StackOf(Human, 3, {Brigade}); }, 3, false, true, true},
        {"another faction's fort", [this] { PlaceStructure(Computer, 5, FortDef, 1); }, 5, false, false, false},
        {"another faction's fort, objective only", [] {}, 5, true, false, true},
        {"its own fort, no loyalty rule",
         [this] {
             PlaceStructure(Human, 4, FortDef, 1);
             Human->GetRegions().Fetch(4, true)->SetLoyalty(50);
         },
         4, false, false, true},
        {"its own fort, loyalty 50", [] {}, 4, false, true, false},
        {"its own fort, loyalty 51", [this] { Human->GetRegions().Fetch(4, true)->SetLoyalty(51); }, 4, false, true,
         true},
        {"not its objective", [this] { PlaceStructure(Human, 2, FortDef, 1); }, 2, true, false, false},
        {"out of play", [this] { Commons->Get(3)->BlockState = 1; }, 3, true, false, false},
    };
    for (const Case& c : cases) {
        c.Apply();
        Rebuild();
        // Set after Rebuild and for each case, so neither the update nor the case before decides
        // which rule applies.
        World.LoyaltyRule = c.LoyaltyRule;
        EXPECT_EQ(Commons->HasStrategicControl(Human, c.Region, c.ObjectiveOnly), c.Holds) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

// When the controller falls short of the threshold, the victory points go to nobody rather than to
// another faction. With the rule off, even loyalty 0 keeps them.
TEST_F(RegionVictoryTest, UnderTheLoyaltyRuleTheControllerNeedsLoyalPeopleToHoldTheVP) {
    USettings::rulSimpleLoyalty = false;
    USettings::popLoyaltyStratControl = 51;
    PlaceStructure(Human, 3, FortDef, 1);
    Commons->Get(3)->VP = 2;
    Rebuild();
    struct Case {
        bool LoyaltyRule;
        int32_t Loyalty;
        TFaction* Holder;
    } const cases[] = {{false, 0, Human}, {true, 50, nullptr}, {true, 51, Human}};
    for (const Case& c : cases) {
        World.LoyaltyRule = c.LoyaltyRule;
        Human->GetRegions().Fetch(3, false)->SetLoyalty(c.Loyalty);
        EXPECT_EQ(Commons->GetVPOwner(3), c.Holder) << c.LoyaltyRule << " " << c.Loyalty;
        EXPECT_EQ(Commons->GetOwnedVP(Human, 3), c.Holder ? 2 : 0) << c.LoyaltyRule << " " << c.Loyalty;
    }
}

// Cases build on the region as the earlier ones left it. In region 3 the fort's 2, the depot's 1
// and the city's 7 make ten levels, worth 1 more. In region 5, for all factions, the better
// objective counts instead of the sum: class 3 gives 3 x 150 / 75 = 6, and Human's class 1, worth
// 2, isn't added. BlockState 2 brings the value to 0 while 1 doesn't, unlike in the objective and
// control checks.
TEST_F(RegionVictoryTest, StrategicValueOfARegion) {
    struct Case {
        const char* Name;
        std::function<void()> Apply;
        bool AllFactions;
        int32_t Region, Value;
    } const cases[] = {
        {"nothing", [] {}, false, 3, 0},
        // round(sqrt(2)) + round(3 x 150 / 75) + fort level 2
        {"capital of VP 4 with a fort of level 2",
         [this] {
             Commons->Get(3)->VP = 4;
             Human->Capitals.Add(3, 1);
             PlaceStructure(Human, 3, FortDef, 2);
         },
         false, 3, 9},
        {"a depot adds 1", [this] { PlaceStructure(Human, 3, DepotDef, 1); }, false, 3, 10},
        {"ten structure levels add 1", [this] { PlaceStructure(Human, 3, CityDef, 7); }, false, 3, 11},
        {"a city of level 10 alone", [this] { PlaceStructure(Human, 4, CityDef, 10); }, false, 4, 1},
        {"another faction's city does not count", [this] { PlaceStructure(Computer, 5, CityDef, 10); }, false, 5, 0},
        {"unless for all factions", [] {}, true, 5, 1},
        {"another's objective of VP class 3, for all factions",
         [this] {
             Computer->Objectives.Add(5, 6);
             Human->Objectives.Add(5, 1);
         },
         true, 5, 1 + 6},
        {"its own objective of VP class 1", [] {}, false, 5, 2},
        {"a water region", [this] { Commons->Get(6)->VP = 9; }, true, 6, 0},
        {"out of play (BlockState 2)", [this] { Commons->Get(3)->BlockState = 2; }, false, 3, 0},
        {"BlockState 1 still counts", [this] { Commons->Get(3)->BlockState = 1; }, false, 3, 11},
    };
    for (const Case& c : cases) {
        c.Apply();
        Rebuild();
        EXPECT_EQ(Commons->CalcRegionStrategicValue(Human, c.Region, c.AllFactions), c.Value) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

// The objective's class is multiplied by ObjValue and divided by VPValue. Exact halves round to
// the even number: 2.5 becomes 2 and 3.5 becomes 4. A VPValue of 0 doesn't fail; 3 over 0 gives 3,
// as if divided by 1.
TEST_F(RegionVictoryTest, TheAIGuideWeighsObjectivesAgainstVP) {
    Human->Objectives.Add(3, 1); // class 1
    Human->AIGuide = std::make_unique<TAIFactionGuide>(Human);
    struct Case {
        int32_t ObjValue, VPValue, Value;
    } const cases[] = {{150, 75, 2}, {250, 100, 2}, {350, 100, 4}, {3, 0, 3}, {0, 5, 0}};
    for (const Case& c : cases) {
        Human->AIGuide->aiLRV_ObjValue = c.ObjValue;
        Human->AIGuide->aiLRV_VPValue = c.VPValue;
        EXPECT_EQ(Commons->CalcRegionStrategicValue(Human, 3, false), c.Value) << c.ObjValue << " " << c.VPValue;
    }
}

TEST_F(RegionVictoryTest, StrategicValueOfAListWhereTheFactionHasRecords) {
    // Six points are class 3, and the square root of 3, 1.73, rounds to 2.
    for (int32_t region : {3, 4}) Commons->Get(region)->VP = 6; // 2 each
    TIntList list;
    for (int32_t region : {3, 4, 6}) list.AddValue(region);
    Human->GetRegions().Fetch(3, true);
    // With this kind, region 4 is skipped because the faction has no record there, so only region
    // 3 counts. With kind 0, the call itself creates the missing record and counts both. The order
    // matters: once that record exists, the first expectation can't hold.
    Human->SetKind(2); // no record made for it
    EXPECT_EQ(Commons->CalcStrategicValueOfList(Human, list, false), 2);
    EXPECT_EQ(Human->GetRegions().Fetch(4, false), nullptr);
    Human->SetKind(0);
    EXPECT_EQ(Commons->CalcStrategicValueOfList(Human, list, false), 4);
    EXPECT_NE(Human->GetRegions().Fetch(4, false), nullptr);
}

} // namespace
