// Supplies of elements: usages under the global consumption percentage,
// giving away an excess, power, the men and ships an element stands for,
// its cost and the pace of its raising.
#include "forces/ForcesTest.h"

#include "core/UGlobProc.h"
#include "core/UGlobTypes.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

namespace {

class ElementSupplyTest : public ForcesTest {
protected:
    enum ExtraModels { Fusiliers = 7, Levies = 8, Porters = 9, Frigate = 10, Recruits = 11 };

    void SetUp() override {
        ForcesTest::SetUp();
        Model(Fusiliers, "Name = Fusiliers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 12\r\nMenPerHit = 80\r\n"
                         "SupplyUsage = 3\r\nAmmoUsage = 1\r\nSupplyStore = 6\r\nAmmoStore = 3\r\n"
                         "PowerStore = 5\r\nPowerUsage = 2\r\nDay = 60\r\n");
        Model(Levies, "Name = Levies\r\nFamily = 42\r\nHits = 4\r\nMenPerHit = 1\r\nDay = 0\r\n");
        Model(Porters, "Name = Porters\r\nFamily = 72\r\nHits = 4\r\nMenPerHit = 0\r\n");
        Model(Frigate, "Name = Frigate\r\nFamily = 93\r\nHits = 25\r\nHitsPerShip = 10\r\nMove Type = 9\r\n");
        LoadModels();
        SavedConsumption = World.GlobSupplyConsMod;
        SavedDays = UGlobProc::DaysPerTurn;
        ClearLog();
    }
    void TearDown() override {
        World.GlobSupplyConsMod = SavedConsumption;
        UGlobProc::DaysPerTurn = SavedDays;
        ForcesTest::TearDown();
    }
    static std::unique_ptr<TSubUnit> Element(int32_t model, int32_t hits = -1) {
        TSubUnitStruc rec;
        USubUnit::InitSubUnitStruc(rec);
        rec.ModelUID = model;
        rec.FactionUID = 5;
        std::unique_ptr<TSubUnit> su = TSubUnit::Create(nullptr, rec);
        EXPECT_TRUE(su);
        if (hits >= 0) su->SetHits(hits);
        return su;
    }

private:
    int32_t SavedConsumption = 100, SavedDays = 0;
};

TEST_F(ElementSupplyTest, SupplyUsageFollowsTheGlobalConsumption) {
    struct Case {
        int32_t Consumption, Usage;
    };
    // SupplyUsage 3: 1.5 and 4.5 round to the even neighbour.
    for (const Case& c : {Case{100, 3}, Case{50, 2}, Case{150, 4}, Case{0, 0}}) {
        World.GlobSupplyConsMod = c.Consumption;
        const std::unique_ptr<TSubUnit> su = Element(Fusiliers);
        EXPECT_EQ(su->GetSupplyUsage(), c.Usage) << c.Consumption;
        EXPECT_EQ(su->GetSupplyUsageReal(), c.Usage) << c.Consumption;
        EXPECT_EQ(su->GetAmmoUsage(), 1);
        EXPECT_EQ(su->GetPowerUsage(), 0); // power is not used by the day
    }
}

TEST_F(ElementSupplyTest, AnExcessIsGivenAwayDownToTheUsage) {
    const std::unique_ptr<TSubUnit> su = Element(Fusiliers);
    ASSERT_EQ(su->Supply, 6);
    ASSERT_EQ(su->Ammo, 3);
    ASSERT_EQ(su->Power, 5);
    EXPECT_EQ(su->GiveExcess(USubUnit::SupplyType), 3);
    EXPECT_EQ(su->Supply, 3);
    EXPECT_EQ(su->GiveExcess(USubUnit::SupplyType), 0);
    su->Supply = 1; // below its usage: nothing to give
    EXPECT_EQ(su->GiveExcess(USubUnit::SupplyType), 0);
    EXPECT_EQ(su->Supply, 1);
    EXPECT_EQ(su->GiveExcess(USubUnit::AmmoType), 2);
    EXPECT_EQ(su->Ammo, 1);
    // Power: the whole stock.
    EXPECT_EQ(su->GiveExcess(USubUnit::PowerType), 5);
    EXPECT_EQ(su->Power, 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(su->GiveExcess(3), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TSubUnit.GiveExcess", "Unknown supply type", "3"})});
}

TEST_F(ElementSupplyTest, PowerIsMissingAndRefilledAgainstTheModelsStore) {
    const std::unique_ptr<TSubUnit> su = Element(Fusiliers);
    su->Power = 2;
    EXPECT_EQ(su->GetPowerMissing(), 3.0);
    su->RefillPower();
    EXPECT_EQ(su->Power, 5);
    EXPECT_EQ(su->GetPowerMissing(), 0.0);
    const std::unique_ptr<TSubUnit> levies = Element(Levies);
    levies->Power = 4; // no store: nothing missing, nothing refilled
    EXPECT_EQ(levies->GetPowerMissing(), 0.0);
    levies->RefillPower();
    EXPECT_EQ(levies->Power, 4);
}

TEST_F(ElementSupplyTest, MenFromHits) {
    struct Case {
        int32_t Model, Hits, Men;
    };
    // One man a hit floors at 1; none a hit counts none.
    for (const Case& c : {Case{Levies, 0, 1}, Case{Levies, 3, 3}, Case{Porters, 4, 0}}) {
        const std::unique_ptr<TSubUnit> su = Element(c.Model, c.Hits);
        EXPECT_EQ(su->CountMen(), c.Men) << c.Model << " " << c.Hits;
    }
    EXPECT_EQ(Element(Levies, 0)->CountMaxMen(), 4); // max hits 4 x 1
    // 80 a hit at 12 hits: 960 less a draw of the turn's seed, (turn + UID) x 10.
    const std::unique_ptr<TSubUnit> su = Element(Fusiliers);
    const auto expected = [&](int32_t turn) {
        UGlobProc::SeededRandomSeed = (turn + su->UID) * 10;
        return 960 - UGlobProc::SeededRandom(960) / 20;
    };
    World.CurrentTurn = 3;
    const int32_t men = su->CountMen();
    UGlobProc::SeededRandom(5); // the generator moved on meanwhile
    EXPECT_EQ(su->CountMen(), men);
    EXPECT_EQ(men, expected(3));
    EXPECT_GE(men, 913);
    EXPECT_EQ(su->CountMaxMen(), 960);
    World.CurrentTurn = 4;
    EXPECT_EQ(su->CountMen(), expected(4));
}

TEST_F(ElementSupplyTest, ShipsFromHits) {
    struct Case {
        int32_t Hits, Ships;
    };
    // HitsPerShip 10: 1.5 and 2.5 round to 2; at least 1.
    for (const Case& c : {Case{4, 1}, Case{15, 2}, Case{25, 2}, Case{0, 1}}) {
        const std::unique_ptr<TSubUnit> su = Element(Frigate, c.Hits);
        EXPECT_EQ(su->CountShips(), c.Ships) << c.Hits;
        EXPECT_EQ(su->CountMaxShips(), 2);
    }
    EXPECT_EQ(Element(Fusiliers)->CountShips(), 0);
    EXPECT_EQ(Element(Fusiliers)->CountMaxShips(), 0);
}

TEST_F(ElementSupplyTest, RaisingProgressByTheBuildDays) {
    UGlobProc::DaysPerTurn = 30;
    EXPECT_DOUBLE_EQ(Element(Fusiliers)->GetRaisingProgress(), 50.0);
    // A model without build days takes one day, for every later reader.
    const std::unique_ptr<TSubUnit> levies = Element(Levies);
    EXPECT_EQ(levies->GetModel()->Cost[astDays], 0);
    EXPECT_DOUBLE_EQ(levies->GetRaisingProgress(), 3000.0);
    EXPECT_EQ(levies->GetModel()->Cost[astDays], 1);
    // The faction's copy of the cost: no modifiers and no inflation here.
    TAssetRec cost;
    levies->GetCost(cost);
    EXPECT_EQ(cost, levies->GetModel()->Cost);
}

} // namespace
