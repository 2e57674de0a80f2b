// Stacks in a faction's region records: placing a stack home, the map
// coordinates it takes, and the questions about the stacks of a region.
#include "world/StackWorldTest.h"

#include "core/LogLines.h"
#include "core/UGlobProc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using StackRegionTest = StackWorldTest;

TEST_F(StackRegionTest, SetGroupHomeMovesTheStackBetweenRecords) {
    TGroup* group = StackOf(Human, 5, {Brigade});
    TRegion* from = Human->GetRegions().Fetch(5, false);
    TRegion* to = Human->GetRegions().Fetch(7, true);
    ClearLog();
    // Another region than the destination: the display point for a land
    // stack of a region nobody controls is riCityscape (point 0), shifted by
    // the 2-D army shift.
    USettings::ino2DArmyShiftX = 3;
    USettings::ino2DArmyShiftY = -2;
    ASSERT_TRUE(to->SetGroupHome(group));
    EXPECT_EQ(from->GetGroups().Count(), 0);
    EXPECT_EQ(to->GetGroups().IndexOf(group), 0);
    EXPECT_EQ(group->StartSubSpace, 7);
    EXPECT_EQ(group->PrevSubSpace, 5);
    EXPECT_EQ(group->GetUnit(0)->SubSpace, 7);
    EXPECT_EQ(std::make_pair(group->PosX, group->PosY), std::make_pair(703, 58));
    // Its own destination: the stack takes its destination point.
    group->SetPosGuard(true);
    group->SetEndSubSpace(5);
    group->SetPosGuard(false);
    group->DestPosX = 11;
    group->DestPosY = 22;
    ASSERT_TRUE(from->SetGroupHome(group));
    EXPECT_EQ(std::make_pair(group->PosX, group->PosY), std::make_pair(11, 22));
    EXPECT_EQ(group->RetreatFromFactionUID, -1);
    EXPECT_TRUE(Log().empty());
    USettings::ino2DArmyShiftX = USettings::ino2DArmyShiftY = 0;
}

TEST_F(StackRegionTest, SetGroupHomeRefusesAStackItCannotPlace) {
    USettings::FullDebug = true;
    TGroup* group = StackOf(Human, 5, {Brigade});
    TRegion* to = Human->GetRegions().Fetch(7, true);
    const std::string uid = std::to_string(group->UID);
    ClearLog();
    group->EndGameSpace = 50002;
    EXPECT_FALSE(to->SetGroupHome(group));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegion.SetGroupHome", "Group (UID, Name):", uid, "Stack",
                                                        "Can only handle main map as of now, GameSpace UID:",
                                                        "50002"})}));
    EXPECT_EQ(group->StartSubSpace, 5);
    EXPECT_EQ(to->GetGroups().Count(), 0);
    group->EndGameSpace = UGameSim::MAINMAP;
    ClearLog();
    group->FactionUID = 77;
    EXPECT_FALSE(to->SetGroupHome(group));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegion.SetGroupHome", "Group (UID, Name):", uid, "Stack",
                                                        "can't find parent faction", "77"})}));
}

TEST_F(StackRegionTest, PlaceGroupPutsTheStackDownAtOnce) {
    TGroup* group = StackOf(Human, 5, {Brigade});
    group->SetEntrenchLevel(3);
    group->SetInCity(1);
    TRegion* to = Human->GetRegions().Fetch(7, true);
    to->PlaceGroup(group, true);
    EXPECT_EQ(group->StartSubSpace, 7);
    EXPECT_EQ(group->EndSubSpace, 7);
    EXPECT_EQ(group->PrevSubSpace, -1);
    EXPECT_EQ(group->EntrenchLevel, 0);
    EXPECT_EQ(group->InCity, 0);
    EXPECT_EQ(std::make_pair(group->PosX, group->PosY), std::make_pair(700, 60));
    EXPECT_EQ(std::make_pair(group->DestPosX, group->DestPosY), std::make_pair(700, 60));
    EXPECT_EQ(to->GetGroups().IndexOf(group), 0);
}

// The commons of the regions a stack leaves and enters list, after each
// move, the stacks and presence a full rebuild lists, while the factions'
// records are looked up by their kept index.
TEST_F(StackRegionTest, MovesLeaveTheCommonsAsAFullRebuildMakesThem) {
    for (TFaction* faction : {Human, Computer})
        for (int32_t region = 0; region < 8; ++region) faction->GetRegions().Fetch(region, true);
    TGroup* human = StackOf(Human, 5, {Brigade});
    TGroup* computer = StackOf(Computer, 4, {Brigade});
    TGroup* second = StackOf(Human, 4, {Brigade});
    for (TFaction* faction : {Human, Computer})
        for (int32_t round = 0; round < 10; ++round) faction->GetRegions().Fetch(round % 8, false);
    ASSERT_NE(Human->GetRegions().IndexedRecord(4), nullptr);
    ASSERT_NE(Computer->GetRegions().IndexedRecord(5), nullptr);
    struct TMove {
        TGroup* Group;
        int32_t To;
    };
    const std::vector<TMove> moves = {{human, 4}, {computer, 5}, {second, 5}, {human, 5}, {computer, 4}, {second, 4}};
    const auto listed = [this](int32_t region) {
        const TRegionCmn* common = World.RegionCmns()->Get(region);
        std::vector<const void*> items;
        for (int32_t i = 0; i < common->Groups.Count(); ++i) items.push_back(common->Groups.Get(i));
        for (int32_t i = 0; i < common->Presence.Count(); ++i) items.push_back(common->Presence.Get(i)->Faction);
        return items;
    };
    for (size_t m = 0; m < moves.size(); ++m) {
        const TMove& move = moves[m];
        const int32_t from = move.Group->StartSubSpace;
        ASSERT_TRUE(move.Group->GetFaction()->GetRegions().Fetch(move.To, false)->SetGroupHome(move.Group)) << m;
        const auto left = listed(from), entered = listed(move.To);
        EXPECT_EQ(std::count(entered.begin(), entered.end(), move.Group), 1) << m;
        EXPECT_EQ(std::count(left.begin(), left.end(), move.Group), 0) << m;
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
        EXPECT_EQ(listed(from), left) << m;
        EXPECT_EQ(listed(move.To), entered) << m;
    }
    EXPECT_TRUE(Log().empty());
}

// A rebuild of a common finds its stack list as the last rebuild left it;
// after each change of the records' stacks (at the front, in the middle, at
// the end, of the earlier or the later faction, or none) the list holds
// every faction's stacks of the region in faction order, each record's in
// its own order, and nothing else.
TEST_F(StackRegionTest, ARebuildListsTheRecordsStacksWhateverChangedSinceTheLast) {
    TRegion* human = Human->GetRegions().Fetch(5, true);
    TRegion* computer = Computer->GetRegions().Fetch(5, true);
    TGroup* h1 = StackOf(Human, 5, {Brigade});
    TGroup* h2 = StackOf(Human, 5, {Brigade});
    TGroup* h3 = StackOf(Human, 5, {Brigade});
    TGroup* c1 = StackOf(Computer, 5, {Brigade});
    TGroup* c2 = StackOf(Computer, 5, {Brigade});
    const auto listed = [this] {
        const TRegionCmn* common = World.RegionCmns()->Get(5);
        std::vector<const TGroup*> groups;
        for (int32_t i = 0; i < common->Groups.Count(); ++i) groups.push_back(common->Groups.Get(i));
        return groups;
    };
    const auto expected = [this] {
        std::vector<const TGroup*> groups;
        for (int32_t k = 0; k < World.Factions()->Count(); ++k)
            if (const TRegion* record = World.Factions()->Get(k)->GetRegions().Fetch(5, false))
                for (int32_t i = 0; i < record->GetGroups().Count(); ++i) groups.push_back(record->GetGroups().Get(i));
        return groups;
    };
    ASSERT_EQ(listed(), (std::vector<const TGroup*>{h1, h2, h3, c1, c2}));
    struct TChange {
        const char* Name;
        TRegion* Record;
        TGroup* Group;
        bool Leaves;
        size_t Count; // stacks listed afterwards
    };
    const std::vector<TChange> changes = {
        {"the first stack leaves", human, h1, true, 4},
        {"it comes back after the others of its faction", human, h1, false, 5},
        {"a middle stack leaves", human, h3, true, 4},
        {"the last stack leaves", computer, c2, true, 3},
        {"a stack of the later faction comes", computer, c2, false, 4},
        {"the later faction's first stack leaves", computer, c1, true, 3},
        {"the earlier faction's stacks go before the later one's", human, h3, false, 4},
        {"every stack of the earlier faction leaves", human, h2, true, 3},
        {"", human, h1, true, 2},
        {"", human, h3, true, 1},
        {"the stacks come back in another order", human, h3, false, 2},
        {"", human, h2, false, 3},
        {"", human, h1, false, 4},
    };
    for (const TChange& change : changes) {
        if (change.Leaves)
            change.Record->DetachGroup(change.Group, true);
        else
            change.Record->AttachGroup(change.Group, true);
        EXPECT_EQ(listed(), expected()) << change.Name;
        EXPECT_EQ(listed().size(), change.Count) << change.Name;
    }
    EXPECT_EQ(listed(), (std::vector<const TGroup*>{h3, h2, h1, c2}));
    // A rebuild with nothing changed leaves the list as it is.
    World.RegionCmns()->Update(5, 4);
    EXPECT_EQ(listed(), (std::vector<const TGroup*>{h3, h2, h1, c2}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(StackRegionTest, PickRandomGroupFiltersAndWeighs) {
    TRegion* record = Human->GetRegions().Fetch(5, true);
    TGroup* inside = StackOf(Human, 5, {Brigade});
    inside->SetInCity(1);
    TGroup* outside = StackOf(Human, 5, {Brigade});
    // Bits 4 and 8 together leave every stack out.
    EXPECT_EQ(record->PickRandomGroup(4 | 8), nullptr);
    EXPECT_EQ(record->PickRandomGroup(4), outside);
    EXPECT_EQ(record->PickRandomGroup(8), inside);
    outside->SetPosture(2);
    EXPECT_EQ(record->PickRandomGroup(1 | 8 | 4), nullptr);
    EXPECT_EQ(record->PickRandomGroup(2), nullptr); // both not offensive
    EXPECT_EQ(Human->GetRegions().Fetch(4, true)->PickRandomGroup(0), nullptr);
}

TEST_F(StackRegionTest, PickRandomGroupWeighsTheUnitsThatAreNotLeaders) {
    TRegion* record = Human->GetRegions().Fetch(5, true);
    TGroup* led = StackOf(Human, 5, {Brigade, LoneGeneral, Train}); // weight 2 under 0x400
    TGroup* single = StackOf(Human, 5, {Brigade});                  // weight 1
    StackOf(Human, 5, {LoneGeneral});                               // leaders only: left out
    UGlobProc::RandSeed(7);
    std::map<TGroup*, int> drawn;
    for (int i = 0; i < 3000; ++i)
        ++drawn[record->PickRandomGroup(0x400)];
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[led] / 3000.0, 2.0 / 3.0, 0.04);
    EXPECT_NEAR(drawn[single] / 3000.0, 1.0 / 3.0, 0.04);
}

TEST_F(StackRegionTest, CountsAndLookUpsOverTheStacks) {
    TRegion* record = Human->GetRegions().Fetch(5, true);
    TGroup* land = StackOf(Human, 5, {Brigade, LoneGeneral});
    TGroup* train = StackOf(Human, 5, {Train});
    train->SetInCity(1);
    EXPECT_EQ(record->GetGroupOfKind(0), land);
    EXPECT_EQ(record->GetGroupOfKind(2), nullptr);
    EXPECT_TRUE(record->HasLandGroup());
    EXPECT_FALSE(record->HasFleet());
    EXPECT_EQ(record->CountGroupsOfKind(0, false), 2);
    EXPECT_EQ(record->CountGroupsOfKind(0, true), 1);
    EXPECT_FALSE(record->HasGarrison()); // no structure
    EXPECT_FALSE(record->HasOffensiveLandGroupOut());
    EXPECT_TRUE(record->HasDefensiveLandGroupOut());

    TIntList uids;
    uids.AddValue(99);
    record->GetUnitList(&uids, true);
    EXPECT_EQ(uids.ToText('|'), std::to_string(land->GetUnit(0)->UID) + "|" +
                                     std::to_string(land->GetUnit(1)->UID) + "|" +
                                     std::to_string(train->GetUnit(0)->UID) + "|");
    USettings::FullDebug = true;
    record->GetUnitList(nullptr, true);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegion.GetUnitList", "Uninitialized list"})}));

    std::bitset<256> all;
    all.set(255);
    EXPECT_EQ(record->CountUnitsOfSubTypes(all), 2); // the lone leader left out
    EXPECT_EQ(record->CountElementsOfTypes(all), 6);
    std::bitset<256> land0;
    land0.set(0);
    EXPECT_EQ(record->CountElementsOfTypes(land0), 6);
    EXPECT_EQ(record->CountElementsOfKind(-1, false, false), 6);
    land->GetUnit(0)->Fixed = 1;
    EXPECT_EQ(record->CountElementsOfKind(0, false, true), 2);
    EXPECT_EQ(record->CountUnitsOfDef(*UnitDefs->Get(Brigade), false), 1);

    EXPECT_EQ(record->GetMostEntrenchedGroup(false), nullptr);
    train->SetEntrenchLevel(2);
    land->SetEntrenchLevel(2);
    EXPECT_EQ(record->GetMostEntrenchedGroup(false), land);
    EXPECT_EQ(record->GetMostEntrenchedGroup(true), train);

    UGlobProc::RandSeed(3);
    for (int i = 0; i < 20; ++i) {
        TUnit* unit = record->PickRandomUnit(-1, true);
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->IsLoneLeader());
    }
}

TEST_F(StackRegionTest, GetCooChoosesTheDisplayPoint) {
    USettings::FullDebug = true;
    int32_t x = 5, y = 5;
    // No region: no look-up, no line, the position unset.
    World.GetCoo(Human, -1, 0, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, -1));
    // Without a faction: the centre.
    World.GetCoo(nullptr, 7, 0, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(750, 50));
    // Land stack in a land region nobody controls: riCityscape (0); a fleet
    // there: riHarbor (2); the indicator 7: riCountryscape (1).
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> cases = {
        {0, 700, 60}, {2, 720, 80}, {7, 710, 70}, {9, 750, 50}};
    for (const auto& [purpose, ex, ey] : cases) {
        World.GetCoo(Human, 7, purpose, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(ex, ey)) << purpose;
    }
    // A region without display points keeps its centre.
    World.GetCoo(Human, 3, 0, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(350, 50));
    // A slot setting of -1 for a land stack: the centre, and an error.
    const int32_t saved = USettings::riCityscape;
    USettings::riCityscape = -1;
    World.GetCoo(Human, 7, 0, x, y);
    USettings::riCityscape = saved;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(750, 50));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TGameSim.GetCoo", "Coordinate not found for region", "7", "Indic #", "0"})}));
    // Water region: riCityscape for the player's faction, else riEnemyForce.
    World.CurrentFaction = Human;
    EXPECT_EQ(World.GetCooSlot(Human, Human->GetRegions().Fetch(6, true), 0, 0), USettings::riCityscape);
    EXPECT_EQ(World.GetCooSlot(Computer, Computer->GetRegions().Fetch(6, true), 0, 0), USettings::riEnemyForce);
    // Sub-states other than 0 and 2 to 7 give no slot.
    EXPECT_EQ(World.GetCooSlot(Human, Human->GetRegions().Fetch(7, true), 0, 1), -1);
    EXPECT_EQ(World.GetCooSlot(Human, Human->GetRegions().Fetch(7, true), 0, 8), -1);
}

} // namespace
