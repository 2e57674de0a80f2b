// A faction's power totals recomputed from its units and read by the search
// for the strongest factions; the battle summary and balance details it owns.
#include "forces/ForcesTest.h"

#include "affairs/UBattleSummary.h"
#include "factions/UBalanceDetails.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// ForcesTest's world with three fighting models, one per domain, and a unit
// type of each: gunners (land), a frigate (naval) and fighters (air).
class FactionPowerTest : public ForcesTest {
protected:
    enum Extra { GunModel = 7, ShipModel = 8, PlaneModel = 9, GunType = 5, ShipType = 6, PlaneType = 7 };

    void SetUp() override {
        ForcesTest::SetUp();
        const std::string fighting =
            "Hits = 10\r\nCohesion = 100\r\nTQ = 3\r\nROF = 2\r\nRange = 10\r\nOffFire = 4\r\nDefFire = 4\r\n"
            "Assault = 3\r\nProtection = 2\r\nInitiative = 4\r\n";
        Model(GunModel, "Name = Gunners\r\nFamily = 40\r\n" + fighting);
        Model(ShipModel, "Name = Frigate\r\nFamily = 92\r\n" + fighting);
        Model(PlaneModel, "Name = Fighters\r\nFamily = 112\r\n" + fighting);
        LoadModels();
        Unit(GunType, "Name = Battery\r\nModelType0 = 7|2\r\n");
        Unit(ShipType, "Name = Squadron\r\nModelType0 = 8|3\r\n");
        Unit(PlaneType, "Name = Wing\r\nModelType0 = 9|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Nation = World.Factions()->Get(0);
        ClearLog();
    }

    // A new stack of the faction holding units of the types.
    TGroup* AddStack(const std::vector<int32_t>& types) {
        auto group = std::make_unique<TGroup>();
        group->UID = 900 + Nation->Count();
        group->FactionUID = 5;
        TGroup* stack = group.get();
        Nation->AddGroup(std::move(group));
        for (int32_t type : types) {
            std::unique_ptr<TUnit> unit = FilledUnit(type);
            EXPECT_TRUE(unit->Bind(stack));
            stack->Add(std::move(unit));
        }
        return stack;
    }

    TFaction* Nation = nullptr;
};

} // namespace

TEST_F(FactionPowerTest, PowerTotalsByTheDomainOfEachUnitType) {
    TGroup* first = AddStack({GunType, ShipType});
    TGroup* second = AddStack({PlaneType, GunType, ShipType});
    const int32_t gun = first->Get(0)->CalcPower(), ship = first->Get(1)->CalcPower();
    const int32_t plane = second->Get(0)->CalcPower();
    ASSERT_GT(gun, 0);
    ASSERT_GT(ship, 0);
    ASSERT_GT(plane, 0);
    // A unit without a unit type counts in no domain.
    std::unique_ptr<TUnit> stray = FilledUnit(Brigade, "Stray");
    stray->UnitType = -1;
    stray->UID = 4711;
    ASSERT_TRUE(stray->Bind(second));
    second->Add(std::move(stray));
    ClearLog();

    Nation->PowerTotals = {1, 2, 3, 4, 5};
    Nation->CalcPowerValues();
    const std::array<int32_t, 5> expected = {2 * gun + plane, 2 * ship, 2 * gun, plane, 2 * ship};
    EXPECT_EQ(Nation->PowerTotals, expected);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TFaction.CalcPowerValues", "Domain not properly set for", "4711", "Stray"})}));

    // With FullDebug on the stray unit is an error.
    ClearLog();
    USettings::FullDebug = true;
    Nation->CalcPowerValues();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TFaction.CalcPowerValues", "Domain not properly set for", "4711", "Stray"})}));

    // Reading the saved totals back keeps the naval copy of the computation.
    Nation->PowerTotalsSlot = "1|2|3|4";
    Nation->LoadPowerTotals();
    EXPECT_EQ(Nation->PowerTotals, (std::array<int32_t, 5>{1, 2, 3, 4, 2 * ship}));
}

TEST_F(FactionPowerTest, TheStrongestByDomainReadTheComputedTotals) {
    // Faction 6 (index 1) gets a battery and a squadron; faction 5 is the reference.
    TFaction* other = World.Factions()->Get(1);
    TFaction* saved = Nation;
    Nation = other;
    TGroup* stack = AddStack({GunType, ShipType});
    Nation = saved;
    const int32_t gun = stack->Get(0)->CalcPower(), ship = stack->Get(1)->CalcPower();
    TDoubleList list;
    // Before any computation the naval copy is 0.
    World.Factions()->FindStrongests(list, 0, 5, 2, Nation, true);
    EXPECT_EQ(list.Serialize(), "1|0|");
    other->CalcPowerValues();
    const struct {
        int32_t domain, strength;
    } cases[] = {{0, gun}, {1, 0}, {2, ship}, {-1, gun + ship}};
    for (const auto& c : cases) {
        World.Factions()->FindStrongests(list, 0, 5, c.domain, Nation, true);
        EXPECT_EQ(list.Serialize(), "1|" + std::to_string(c.strength) + "|") << c.domain;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionPowerTest, TheFactionOwnsAClearedBattleSummaryAndBalanceDetails) {
    ASSERT_TRUE(Nation->BattleSummary);
    ASSERT_TRUE(Nation->BalanceDetails);
    EXPECT_EQ(Nation->BattleSummary->OwnCommander, -1);
    EXPECT_EQ(Nation->BattleSummary->OwnPosture, 2);
    EXPECT_EQ(Nation->BattleSummary->Spares[0], "PH1");
    // Balance details: Clear empties every list and zeroes every figure.
    TBalanceDetails& details = *Nation->BalanceDetails;
    for (TDoubleList* list : details.Lists()) list->Add(3, 7);
    for (int32_t* figure : details.Figures()) *figure = 9;
    details.Clear();
    int32_t left = 0;
    for (TDoubleList* list : details.Lists()) left += list->GetCount();
    for (int32_t* figure : details.Figures()) left += *figure;
    EXPECT_EQ(left, 0);
}
