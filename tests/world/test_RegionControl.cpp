// Control, loyalty and colonial questions answered from the presence
// records of the region commons: Control by faction, the factions in
// control, the second most loyal faction, loyalty points and statistics of
// an area, and the best colonial penetration; over the eight-region map of
// the stack tests, whose area 1 holds region 7.
#include "world/StackWorldTest.h"

#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

class RegionControlTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
        Third = World.Factions()->Get(2);
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }
    struct TRecord {
        TFaction* Faction;
        int32_t Control, Loyalty, ColPen;
    };
    // The region's presence records, replaced by these.
    void Presence(int32_t region, const std::vector<TRecord>& records) const {
        TRegionCmn* common = Cmns().Get(region);
        common->Presence.Clear();
        for (const TRecord& r : records) {
            auto infos = std::make_unique<TRegionInfos>(common);
            infos->Faction = r.Faction;
            infos->Control = r.Control;
            infos->Loyalty = r.Loyalty;
            infos->ColonialPenetration = r.ColPen;
            common->Presence.Add(std::move(infos));
        }
    }
    TRegionCmns& Cmns() const { return *World.RegionCmns(); }

    TFaction* Third = nullptr;
    std::unique_ptr<TStrucDefs> StrucDefs;
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
    } Saved;
};

TEST_F(RegionControlTest, ControlByFactionAndTheFactionsInControl) {
    Presence(2, {{Human, 30, 0, 0}, {Computer, 0, 50, 0}, {Third, 45, 0, 0}});
    EXPECT_EQ(Cmns().GetControlValue(2, Human), 30);
    EXPECT_EQ(Cmns().GetControlValue(2, Computer), 0);
    EXPECT_EQ(Cmns().GetControlValue(3, Human), 0); // no record
    std::vector<TFaction*> list{Computer};
    EXPECT_EQ(Cmns().GetControlList(2, &list), 75);
    EXPECT_EQ(list, (std::vector<TFaction*>{Human, Third}));
    EXPECT_EQ(Cmns().GetControlList(3, &list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Log().empty());

    USettings::FullDebug = true;
    EXPECT_EQ(Cmns().GetControlList(2, nullptr), 0);
    EXPECT_EQ(Log(),
              std::vector<std::string>{Line(3, {"TRegionCmns.GetControlList", "List is not initialized"})});
}

TEST_F(RegionControlTest, TheSecondMostLoyalFactionStandsStrictlyBelowTheTop) {
    USettings::rulSimpleLoyalty = false;
    USettings::rulDiplomacyMode = 0; // every other faction is an enemy
    struct Case {
        std::vector<int32_t> Loyalties; // Human, Computer, Third
        int32_t FilterUID;
        TFaction* Expected;
    } const cases[] = {
        {{60, 60, 0}, -1, nullptr}, // a tie with the top is no second
        {{60, 60, 30}, -1, Third},  {{60, 40, 0}, -1, Computer},
        {{40, 60, 50}, -1, Third},  {{0, 0, 0}, -1, nullptr}, // no most loyal faction
        {{80, 50, 0}, 5, nullptr}, // Human does not count itself an enemy: Computer tops alone
        {{80, 50, 45}, 5, Third},
    };
    for (const Case& c : cases) {
        Presence(
            2,
            {{Human, 0, c.Loyalties[0], 0}, {Computer, 0, c.Loyalties[1], 0}, {Third, 0, c.Loyalties[2], 0}});
        EXPECT_EQ(Cmns().GetSecondMostLoyalFaction(2, c.FilterUID), c.Expected)
            << c.Loyalties[0] << " " << c.Loyalties[1] << " " << c.Loyalties[2] << " filter " << c.FilterUID;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionControlTest, LoyaltyPointsWeighCityLevelAndDevelopment) {
    StrucDefs = LoadStructureDefs(Dir, {"Name = Town\r\nKind = 2\r\nMaxLevel = 8\r\n"});
    USettings::rulSimpleLoyalty = true;
    Areas.Get(1)->AddValue(4);
    Areas.Get(1)->AddValue(5);
    PlaceStructure(Computer, 7, 0, 2);
    Cmns().Update(7, 16);
    ClearLog();
    Cmns().Get(7)->SetDevelopmentLevel(2);
    Cmns().Get(7)->SetLoyalty(60); // weight 2 + 2 x 2: 360 and 240
    Cmns().Get(4)->SetDevelopmentLevel(0);
    Cmns().Get(4)->SetLoyalty(50); // no city, no development: weight 1
    Cmns().Get(5)->SetLoyalty(-1); // unknown loyalty: left out
    int32_t loyal = -7, disloyal = -7;
    Cmns().GetLoyaltyPoints(1, loyal, disloyal);
    EXPECT_EQ(loyal, 410);
    EXPECT_EQ(disloyal, 290);
    EXPECT_TRUE(Log().empty());

    // Outside the rule, or for an unknown area: critical, outputs untouched.
    USettings::FullDebug = true;
    loyal = disloyal = -7;
    Cmns().GetLoyaltyPoints(9, loyal, disloyal);
    USettings::rulSimpleLoyalty = false;
    Cmns().GetLoyaltyPoints(1, loyal, disloyal);
    EXPECT_EQ(loyal, -7);
    EXPECT_EQ(disloyal, -7);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(3, {"TRegionCmns.GetLoyaltyPoints", "Unknown area", "9"}),
                                        Line(3, {"TRegionCmns.GetLoyaltyPoints", "Not in simple loyalty"})}));
}

TEST_F(RegionControlTest, LoyaltyStatisticsOfTheFactionsRecordsInAnArea) {
    USettings::rulSimpleLoyalty = false;
    Areas.Get(1)->AddValue(4);
    Areas.Get(1)->AddValue(5);
    struct Result {
        int32_t Lowest, Highest, Average, LowestRegion, HighestRegion;
        bool operator==(const Result&) const = default;
    };
    const auto infos = [&](int32_t factionUID, int32_t areaUID) {
        Result r{-7, -7, -7, -7, -7};
        Cmns().GetLoyaltyInfos(factionUID, areaUID, r.Lowest, r.Highest, r.Average, r.LowestRegion,
                               r.HighestRegion);
        return r;
    };
    struct Case {
        std::vector<int32_t> Loyalties; // regions 7, 4 and 5; -2 no record
        Result Expected;
    } const cases[] = {
        {{40, -2, -2}, {40, 40, 40, 7, 7}},
        {{-1, -2, -1}, {0, 0, 0, -1, -1}}, // no known loyalty
        {{40, 20, 30}, {20, 40, 30, 4, 7}},
        {{25, 25, 50}, {25, 50, 33, 7, 5}}, // the first of equal values; the average truncated
    };
    for (const Case& c : cases) {
        Human->GetRegions().Clear();
        const int32_t regions[] = {7, 4, 5};
        for (size_t i = 0; i < 3; ++i)
            if (c.Loyalties[i] != -2) Human->GetRegions().Fetch(regions[i], true)->SetLoyalty(c.Loyalties[i]);
        EXPECT_EQ(infos(5, 1), c.Expected)
            << c.Loyalties[0] << " " << c.Loyalties[1] << " " << c.Loyalties[2];
    }
    EXPECT_TRUE(Log().empty());

    USettings::FullDebug = true;
    const Result untouched{INT32_MAX, INT32_MIN, 0, -1, -1};
    EXPECT_EQ(infos(5, 9), untouched);
    EXPECT_EQ(infos(99, 1), untouched);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegionCmns.GetLoyaltyInfos", "Unknown area", "9"}),
                                               Line(3, {"TFactions.GetFactionByUID", "The faction of UID",
                                                        "99", "was not found"})}));
}

TEST_F(RegionControlTest, TheBestColonialPenetrationOfTheOthers) {
    struct Case {
        std::vector<int32_t> ColPens; // Human, Computer, Third
        TFaction* Excluded;
        TFaction* Best;
        int32_t BestColPen;
    } const cases[] = {
        {{30, 50, 50}, nullptr, Computer, 50}, // the first on ties
        {{30, 50, 50}, Computer, Third, 50},
        {{30, 0, 0}, Human, nullptr, 0},
        {{101, 0, 20}, nullptr, Human, 101},
    };
    for (const Case& c : cases) {
        Presence(2,
                 {{Human, 0, 0, c.ColPens[0]}, {Computer, 0, 0, c.ColPens[1]}, {Third, 0, 0, c.ColPens[2]}});
        EXPECT_EQ(Cmns().GetBestColPenFaction(2, c.Excluded), c.Best) << c.ColPens[0] << " " << c.ColPens[1];
        EXPECT_EQ(Cmns().GetBestOtherColPen(2, c.Excluded), c.BestColPen)
            << c.ColPens[0] << " " << c.ColPens[1];
    }
    EXPECT_EQ(Cmns().GetBestColPenFaction(3, nullptr), nullptr); // no record
}

TEST_F(RegionControlTest, TheColonialPenetrationOfFactionsNotCountedAsEnemies) {
    Presence(2, {{Human, 0, 0, 30}, {Computer, 0, 0, 50}, {Third, 0, 0, 15}});
    USettings::rulSimpleLoyalty = false;
    USettings::rulDiplomacyMode = 0; // every other faction is an enemy: its own only
    EXPECT_EQ(Cmns().GetNonHostileColPen(Human, 2), 30);
    USettings::rulSimpleLoyalty = true; // enemies stand on the other side
    Human->LoyaltySide = Third->LoyaltySide = 0;
    Computer->LoyaltySide = 1;
    EXPECT_EQ(Cmns().GetNonHostileColPen(Human, 2), 45);
    EXPECT_EQ(Cmns().GetNonHostileColPen(Computer, 2), 50);
    EXPECT_TRUE(Log().empty());
}

} // namespace

namespace {

TEST_F(RegionControlTest, BordersTakeTheirKindFromTheNeighbourAndItsOwner) {
    // Region 6 is sea; the others are land. Human holds 3 and 4, Computer 5;
    // nobody holds 0, 1 or 2.
    for (const auto& [faction, region] : {std::pair{Human, 3}, {Human, 4}, {Computer, 5}})
        faction->GetRegions().Fetch(region, true)->SetControl(50);
    ASSERT_TRUE(Cmns().BaseUpdates());
    struct TBorder {
        int32_t Kind;
        TFaction* Faction;
    };
    struct TCase {
        int32_t Region;
        std::vector<int32_t> Adjacency;
        std::vector<TBorder> Borders;
    };
    const TCase cases[] = {
        {3,
         {-1, 4, 2, 6, 5},
         {
             {0, nullptr},  // no neighbour
             {2, Human},    // the same owner
             {1, nullptr},  // land followed by a sea edge
             {1, nullptr},  // sea
             {3, Human},    // another owner (the next entry is none)
         }},
        {1,
         {5, 0},
         {
             {3, Computer}, // held only by the neighbour: its owner
             {0, nullptr},  // neither is held
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Region);
        Regions->Get(c.Region)->Adjacencies.Clear();
        for (const int32_t n : c.Adjacency) Regions->Get(c.Region)->Adjacencies.AddValue(n);
        TRegionCmn* common = Cmns().Get(c.Region);
        EXPECT_FALSE(common->CalcBorders(true));
        ASSERT_EQ(common->Borders.Count(), int32_t(c.Borders.size()));
        for (size_t i = 0; i < c.Borders.size(); ++i) {
            EXPECT_EQ(common->Borders.Get(int32_t(i))->RegionUID, c.Region) << i;
            EXPECT_EQ(common->Borders.Get(int32_t(i))->BorderKind, c.Borders[i].Kind) << i;
            EXPECT_EQ(common->Borders.Get(int32_t(i))->Faction, c.Borders[i].Faction) << i;
        }
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
