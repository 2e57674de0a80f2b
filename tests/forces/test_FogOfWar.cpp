// The fog of war: the faction's commander best at an ability over an area,
// the theater table of leader bonuses, and whether a faction sees a stack.
// Over the eight-region line of the stack tests; area 0 (regions 3 and 4) is
// the first theater, area 1 (region 7) the second; region 5 belongs to no
// theater. Ability 3 (kind 12, leader) names the categories 1 and 3, ability
// 4 (kind 12, leader, level 3) none, so every category.
#include "forces/LineMapTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t FoWKind = TFaction::FoWAbilityKind;
enum SightModels { LynxModel = 8, HawkModel = 9, OwlModel = 10 };
enum SightTypes { Lynx = 6, Hawk = 7, Owl = 8 };

class FogOfWarTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Pathfinder\r\nKind = 12\r\nAppliance = LEADER\r\n"
                                      "ListParams1 = 1|3\r\n");
        Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Spymaster\r\nKind = 12\r\nAppliance = LEADER\r\nLevel = 3\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        const std::string leader = "Family = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n";
        Model(LynxModel, "Name = Colonel Lynx\r\nAbility0 = 3 |2\r\n" + leader);
        Model(HawkModel, "Name = Colonel Hawk\r\nAbility0 = 4\r\n" + leader);
        Model(OwlModel, "Name = Major Owl\r\nAbility0 = 3 |5\r\n" + leader);
        LoadModels();
        Unit(Lynx, "Name = Lynx\r\nModelType0 = 8|1\r\n");
        Unit(Hawk, "Name = Hawk\r\nModelType0 = 9|1\r\n");
        Unit(Owl, "Name = Owl\r\nModelType0 = 10|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Areas.Get(0)->AddValue(3);
        Areas.Get(0)->AddValue(4);
        for (int32_t r = 0; r < 8; ++r) Regions->Get(r)->GrandArea = r == 7 ? 1 : r == 5 ? 2 : 0;
        Theaters.Add(Areas.Get(0));
        Theaters.Add(Areas.Get(1));
        UArea::Theaters = &Theaters;
        Saved = {USettings::FoWActivated, USettings::AIDetectBonus, USettings::ldrMaxStackCmdPenalty};
        USettings::FoWActivated = true;
        USettings::AIDetectBonus = 0;
        USettings::ldrMaxStackCmdPenalty = 0;
        ClearLog();
    }
    void TearDown() override {
        USettings::FoWActivated = Saved.FoW;
        USettings::AIDetectBonus = Saved.AIBonus;
        USettings::ldrMaxStackCmdPenalty = Saved.CmdPenalty;
        UArea::Theaters = nullptr;
        LineMapTest::TearDown();
    }

    TRegionCmns& Cmns() const { return *World.RegionCmns(); }
    TGroup* Placed(TFaction* faction, int32_t region, std::initializer_list<int32_t> types) {
        TGroup* group = StackOf(faction, region, types);
        group->StartGameSpace = UGameSim::MAINMAP;
        group->Update(1);
        return group;
    }
    // The leader element of the stack's first unit.
    static TSubUnit* LeaderOf(TGroup* group) { return group->GetUnit(0)->GetSubUnit(0); }
    // The faction's detection level in the region becomes the level: the
    // record's air reconnaissance modifier makes up the difference.
    void SetDetection(const TFaction* faction, int32_t region, int32_t level) const {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        record->SetAirRecoMod(0);
        record->SetAirRecoMod(level - Cmns().GetDetectionLevel(region, faction, 0));
        ASSERT_EQ(Cmns().GetDetectionLevel(region, faction, 0), level);
    }
    std::vector<int32_t> Bonuses(const TFaction* faction, int32_t theater) const {
        const TIntList& list = faction->TheaterLeaderBonuses.Lists.at(size_t(theater));
        std::vector<int32_t> values;
        for (int32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetValue(i));
        return values;
    }

    TTheaters Theaters;
    struct {
        bool FoW;
        int32_t AIBonus, CmdPenalty;
    } Saved{};
};

TEST_F(FogOfWarTest, TheBestCommanderAtAnAbilityOverTheRegionsOfAnArea) {
    TGroup* lynx = Placed(Human, 3, {Lynx});
    TGroup* owl = Placed(Human, 4, {Owl});
    Placed(Human, 7, {Hawk});     // outside the area
    TGroup* other = Placed(Computer, 3, {Hawk}); // another faction's, of level 3
    Placed(Human, 4, {Brigade});  // no commander
    Cmns().BaseUpdates();
    EXPECT_EQ(Cmns().GetLeaderByAbiInArea(0, Human->UID, FoWKind), LeaderOf(owl));
    EXPECT_EQ(Cmns().GetLeaderByAbiInArea(1, Human->UID, FoWKind), Human->GetGroup(2)->GetLeader());
    EXPECT_EQ(Cmns().GetLeaderByAbiInArea(0, Computer->UID, FoWKind), LeaderOf(other));
    EXPECT_EQ(Cmns().GetLeaderByAbiInArea(2, Human->UID, FoWKind), nullptr); // an area without regions
    EXPECT_EQ(Cmns().GetLeaderByAbiInArea(0, Human->UID, 18), nullptr);      // no value above 0
    // On equal values the first found stays: region 3 comes before region 4.
    TGroup* second = Placed(Human, 4, {Lynx});
    ASSERT_TRUE(Human->KillGroup(owl, false));
    Cmns().BaseUpdates();
    EXPECT_EQ(Cmns().GetLeaderByAbiInArea(0, Human->UID, FoWKind), LeaderOf(lynx));
    EXPECT_NE(LeaderOf(second), LeaderOf(lynx));
    EXPECT_TRUE(Log().empty());
    USettings::FullDebug = true;
    for (int32_t area : {4, -1}) {
        ClearLog();
        EXPECT_EQ(Cmns().GetLeaderByAbiInArea(area, Human->UID, FoWKind), nullptr);
        EXPECT_EQ(Log(), std::vector<std::string>{
                             Line(3, {"TRegionCmns.GetLeaderByAbiInArea", "Unknown area", std::to_string(area)})});
    }
}

TEST_F(FogOfWarTest, TheTheaterTableHoldsTheBestLeadersAbilityPerCategory) {
    Human->CalcTheaterLeaderBonuses();
    Computer->CalcTheaterLeaderBonuses();
    // Without a leader of the ability every theater holds seven 0; a faction
    // neither human nor major keeps empty lists.
    EXPECT_EQ(Bonuses(Human, 0), std::vector<int32_t>(7, 0));
    EXPECT_EQ(Bonuses(Human, 1), std::vector<int32_t>(7, 0));
    EXPECT_TRUE(Bonuses(Computer, 0).empty());
    EXPECT_EQ(Computer->GetTheaterLeaderBonus(0, 3), INT_MIN);
    EXPECT_EQ(Computer->GetTheaterLeaderBonus(0, -1), INT_MIN);

    TGroup* lynx = Placed(Human, 4, {Lynx});
    Placed(Human, 7, {Hawk});
    Placed(Computer, 3, {Owl});
    Cmns().BaseUpdates();
    Human->CalcTheaterLeaderBonuses();
    Computer->CalcTheaterLeaderBonuses();
    EXPECT_EQ(Bonuses(Human, 0), (std::vector<int32_t>{0, 2, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Bonuses(Human, 1), std::vector<int32_t>(7, 3)); // an empty category list: every category
    EXPECT_TRUE(Bonuses(Computer, 0).empty());
    // The modifier: the value of the sub-type; for -1 the lowest, at most 0.
    EXPECT_EQ(Human->GetTheaterLeaderBonus(0, 3), 2);
    EXPECT_EQ(Human->GetTheaterLeaderBonus(0, 2), 0);
    EXPECT_EQ(Human->GetTheaterLeaderBonus(1, -1), 0);
    EXPECT_EQ(Human->GetTheaterLeaderBonus(2, 0), INT_MIN);
    // Refilled, not appended to: the leader gone, the theater is all 0 again.
    ASSERT_TRUE(Human->KillGroup(lynx, false));
    Cmns().BaseUpdates();
    Human->CalcTheaterLeaderBonuses();
    EXPECT_EQ(Bonuses(Human, 0), std::vector<int32_t>(7, 0));
    EXPECT_TRUE(Log().empty());
}

TEST_F(FogOfWarTest, TheTheaterModifierIsThatOfTheTheaterOfTheRegion) {
    // The theater modifiers of the faction: slot 6 is 2 in the first theater
    // and 5 in the second.
    for (const auto& [theater, value] : {std::pair{Areas.Get(0)->UID, 2}, std::pair{Areas.Get(1)->UID, 5}}) {
        auto mods = std::make_unique<TCICAbiMods>();
        mods->TheaterID = theater;
        mods->Mods[6] = value;
        Human->CICAbiMods.Add(std::move(mods));
    }
    // Regions of both theaters, of none, and no region, asked in turn.
    const std::vector<int32_t> regions{3, 7, 3, 5, 4, 4, 7, -1, 99, 3};
    std::vector<int32_t> plain;
    for (int32_t region : regions)
        plain.push_back(TSubUnit::GetCICModOf(Human, region, 6));
    ASSERT_EQ(plain, (std::vector<int32_t>{2, 5, 2, 0, 2, 2, 5, 0, 0, 2}));
    TTheaters second; // the second theater only
    second.Add(Areas.Get(1));
    // Other theaters in place: looked up in them.
    UArea::Theaters = &second;
    EXPECT_EQ(TSubUnit::GetCICModOf(Human, 3, 6), 0);
    EXPECT_EQ(TSubUnit::GetCICModOf(Human, 7, 6), 5);
    UArea::Theaters = &Theaters;
    EXPECT_EQ(TSubUnit::GetCICModOf(Human, 7, 6), 5);
    EXPECT_EQ(TSubUnit::GetCICModOf(Human, 3, 6), 2);
    EXPECT_EQ(TSubUnit::GetCICModOf(Human, 3, 6), 2);
    EXPECT_EQ(TSubUnit::GetCICModOf(nullptr, 3, 6), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FogOfWarTest, AFactionSeesAStackWhenItsDetectionReachesTheHideValueAndTheTheaterModifier) {
    TGroup* target = Placed(Computer, 3, {Brigade});
    TGroup* hidden = Placed(Computer, 5, {Brigade}); // a region of no theater
    TGroup* watcher = Placed(Human, 4, {Lynx});
    TGroup* far = Placed(Human, 1, {Brigade}); // no stack of the computer next to it
    Cmns().BaseUpdates();
    const int32_t hide = target->GetHideValue(-1);
    ASSERT_EQ(hidden->GetHideValue(-1), hide);
    ASSERT_EQ(far->GetHideValue(-1), hide);
    // The leader's ability counts for the target's dominant sub-type, or
    // for another one.
    const int32_t subType = target->GetDominantSubType(true);
    ASSERT_GE(subType, 0);
    const auto categories = [&](int32_t category) {
        Abilities->Item(3)->ListParams[1].Clear();
        Abilities->Item(3)->ListParams[1].AddValue(category);
        Human->CalcTheaterLeaderBonuses();
    };
    struct Case {
        const char* Name;
        bool Leader;     // the watcher's leader in the theater: modifier 2
        int32_t AILevel; // of the seeing faction
        int32_t Bonus;   // AIDetectBonus
        int32_t Margin;  // detection level - hide value
        bool Seen;
        int32_t Expected; // margin form
    } const cases[] = {
        {"detection at the hide value", false, 0, 0, 0, true, 0},
        {"one short", false, 0, 0, -1, false, -1},
        {"one short, computer without bonus", false, 1, 0, -1, false, -1},
        {"one short, computer with bonus 1", false, 1, 1, -1, true, 0},
        {"a human gets no bonus", false, 0, 1, -1, false, -1},
        {"modifier 2, at the hide value", true, 0, 0, 0, true, -2},
        {"modifier 2, one short", true, 0, 0, -1, false, -3},
        {"modifier 2, two above", true, 0, 0, 2, true, 0},
    };
    for (const Case& c : cases) {
        Human->AILevel = 0;
        categories(c.Leader ? subType : (subType + 1) % 7);
        ASSERT_EQ(Human->GetTheaterLeaderBonus(0, subType), c.Leader ? 2 : 0);
        Human->AILevel = c.AILevel;
        USettings::AIDetectBonus = c.Bonus;
        SetDetection(Human, 3, hide + c.Margin);
        EXPECT_EQ(target->IsSeenBy(Human, -1), c.Seen) << c.Name;
        EXPECT_EQ(target->IsSeenBy(Human, -1, TGroup::MarginForm), c.Expected) << c.Name;
    }
    Human->AILevel = 0;
    EXPECT_TRUE(Log().empty());

    // Fog of war off, the faction's own stack: seen, margin 255; another
    // game space: not seen.
    USettings::FoWActivated = false;
    EXPECT_TRUE(watcher->IsSeenBy(Computer, -1));
    EXPECT_EQ(watcher->IsSeenBy(Computer, -1, TGroup::MarginForm), 255);
    USettings::FoWActivated = true;
    EXPECT_TRUE(target->IsSeenBy(Computer, -1));
    EXPECT_EQ(target->IsSeenBy(Computer, -1, TGroup::MarginForm), 255);
    SetDetection(Human, 3, hide);
    target->StartGameSpace = UGameSim::MAINMAP + 1;
    EXPECT_FALSE(target->IsSeenBy(Human, -1));
    target->StartGameSpace = UGameSim::MAINMAP;

    // A computer faction neither human nor major has no theater table: its
    // modifier is the integer minimum, so past the hide test it sees, and
    // the margin stays within 32 bits.
    Computer->CalcTheaterLeaderBonuses();
    for (const auto& [level, margin] : std::vector<std::pair<int32_t, int32_t>>{{0, INT_MAX - hide + 1},
                                                                                 {hide, INT_MAX}}) {
        SetDetection(Computer, 1, level);
        EXPECT_TRUE(far->IsSeenBy(Computer, -1)) << level;
        EXPECT_EQ(far->IsSeenBy(Computer, -1, TGroup::MarginForm), margin) << level;
    }
    EXPECT_TRUE(Log().empty());

    // Outside every theater: seen at the hide value without a theater; one
    // short, the missing theater is logged and the stack is not seen.
    SetDetection(Human, 5, hide);
    EXPECT_TRUE(hidden->IsSeenBy(Human, -1));
    EXPECT_TRUE(Log().empty());
    SetDetection(Human, 5, hide - 1);
    EXPECT_FALSE(hidden->IsSeenBy(Human, -1));
    EXPECT_EQ(hidden->IsSeenBy(Human, -1, TGroup::MarginForm), 0);
    const std::string uid = std::to_string(hidden->UID), name = hidden->GetName();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TGroup.IsSeenBy", "Unable to find the theater of group", uid, name}),
                         Line(2, {"TGroup.IsSeenBy", "Unable to find the Theater of group", uid, name})}));
}

} // namespace
