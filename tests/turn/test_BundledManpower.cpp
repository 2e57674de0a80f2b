// The bundled module's manpower, power and raising: in 1855 Aster's scripts
// have switched raising on for two militia regiments, its ships of the line
// lie with empty bunkers and both great nations are short of coal, and a
// Kaldish partisan cadre gathers bands. Hosting the raising turns 1 and 6 of
// the year raises militia in Aster's capital, pays the power shortfall and
// writes no error line.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "database/UUnitDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledManpowerTest : public BundledScenarioTest {
protected:
    static constexpr int32_t Militia = 8, PartisanBand = 28;

    void TearDown() override {
        USettings::rulPowerUsage = SavedPowerUsage;
        BundledScenarioTest::TearDown();
    }
    static int32_t CountOf(TFaction* faction, int32_t type) {
        int32_t n = 0;
        for (TUnit* unit : faction->GetAllUnits())
            if (unit->GetUnitDef() && unit->GetUnitDef()->UID == type) ++n;
        return n;
    }

private:
    int32_t SavedPowerUsage = USettings::rulPowerUsage;
};

TEST_F(BundledManpowerTest, TheRaisingTurnsOf1855RaiseMilitiaAndPayThePowerShortfall) {
    USettings::rulPowerUsage = 1; // the module's setting
    // The module's settings read the scenario's rules line (Settings/Rules.opt);
    // tests/smoke/test_MadeGames.cpp hosts 1855 from make_game through zul host.
    USettings::rulReadFromScen = true;
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    ASSERT_EQ(game.CurrentTurn % 12, 1);
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TFaction* kld = game.GetFactionByTag("KLD");
    EXPECT_EQ(aaa->AutoRaise, 1);
    EXPECT_EQ(aaa->GetAutoRaiseMax(Militia), 2);
    ASSERT_EQ(CountOf(aaa, Militia), 0);
    ASSERT_EQ(CountOf(kld, PartisanBand), 1);

    HostScenarioTurn(game, "Turn1");
    aaa = game.GetFactionByTag("AAA");
    bbb = game.GetFactionByTag("BBB");
    // Raising kind 1 without friendly power: half the script's two.
    EXPECT_EQ(CountOf(aaa, Militia), 1);
    for (TFaction* nation : {aaa, bbb}) {
        SCOPED_TRACE(nation->GetName());
        EXPECT_EQ(Keyed(nation, "strEcoPowerCoalConsumption").size(), 1u);
        EXPECT_EQ(Keyed(nation, "strEcoPowerCapitalConsumption").size(), 1u);
        EXPECT_GT(nation->PowerUsage, 0);
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    // Turn 6 of the year raises again.
    game.CurrentTurn += 4;
    ASSERT_EQ(game.CurrentTurn % 12, 6);
    HostScenarioTurn(game, "Turn6");
    aaa = game.GetFactionByTag("AAA");
    EXPECT_EQ(CountOf(aaa, Militia), 2);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // The partisan bands still name their cadre.
    kld = game.GetFactionByTag("KLD");
    for (TUnit* unit : kld->GetAllUnits())
        if (unit->GetUnitDef()->UID == PartisanBand) {
            EXPECT_GE(unit->GetSubUnit(0)->SpawnerUID, 1);
        }
}

} // namespace
