// The bundled 1855 scenario under the political mode: a hosted turn keeps
// every nation's two offices filled (the scenario gives the generic holders
// the offices no ruler of its own holds), counts down Borovia's consular election with its candidate standing,
// grants Aster's war loan and call for volunteers, and writes no error line.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "affairs/URulers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledPoliticalOfficesTest : public BundledScenarioTest {
protected:
    static constexpr int32_t RegencyCouncil = 4, SecretaryOfState = 5, Orlov = 6, CouncilOfElders = 7, Volunteers = 5001, WarLoan = 5008;

    void TearDown() override {
        USettings::rulPoliticalMode = Saved.PoliticalMode;
        USettings::rulColonialMode = Saved.ColonialMode;
        BundledScenarioTest::TearDown();
    }
    static int32_t Holder(const TFaction* faction, int32_t position) {
        const TRulerItem* item = faction->Rulers->GetByPosition(position);
        return item ? item->UID : -1;
    }
    static TComplexActor Requested(const TFaction* faction, int32_t uid) {
        TComplexActor actor;
        faction->GetComplexActorBuilt(uid, "", "", actor);
        return actor;
    }

private:
    struct {
        int32_t PoliticalMode = USettings::rulPoliticalMode, ColonialMode = USettings::rulColonialMode;
    } Saved;
};

TEST_F(BundledPoliticalOfficesTest, AHostedTurnFillsTheOfficesAndGrantsAstersOptions) {
    // The module's settings read the scenario's rules line (Settings/Rules.opt);
    // tests/smoke/test_MadeGames.cpp hosts 1855 from make_game through zul host.
    USettings::rulReadFromScen = true;
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    ASSERT_EQ(USettings::rulPoliticalMode, 1);
    TFaction* bbb = game.GetFactionByTag("BBB");
    ASSERT_TRUE(bbb && bbb->HasElectionOf(0));
    EXPECT_EQ(bbb->RulerCounter1, 5);
    // The crisis settings of this copy: the three nations rich and inflated.
    for (const char* tag : {"AAA", "BBB", "CCC"}) {
        TFaction* faction = game.GetFactionByTag(tag);
        faction->SetInflation(12);
        faction->SetCapitalStock(2500);
    }

    HostScenarioTurn(game, "Turn1");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    for (int32_t i = 0; i < game.Factions()->Count(); ++i) {
        const TFaction* faction = game.Factions()->Get(i);
        SCOPED_TRACE(faction->GetFactionTag());
        EXPECT_NE(Holder(faction, 0), -1);
        EXPECT_EQ(Holder(faction, 1), SecretaryOfState); // the generic cabinet
    }
    EXPECT_EQ(Holder(game.GetFactionByTag("AAA"), 0), 0); // Queen Maren
    EXPECT_EQ(Holder(game.GetFactionByTag("CCC"), 0), RegencyCouncil);
    EXPECT_EQ(Holder(game.GetFactionByTag("KLD"), 0), CouncilOfElders);
    EXPECT_EQ(game.GetFactionByTag("KLD")->GetKind(), 3); // the generic head of state keeps its kind
    bbb = game.GetFactionByTag("BBB");
    EXPECT_EQ(bbb->RulerCounter1, 4);
    ASSERT_EQ(bbb->Candidates.GetCount(), 1);
    EXPECT_EQ(int32_t(bbb->Candidates.Values.GetValue(0)), Orlov);
    const TFaction* aaa = game.GetFactionByTag("AAA");
    for (int32_t uid : {WarLoan, Volunteers}) {
        SCOPED_TRACE(uid);
        EXPECT_EQ(Requested(aaa, uid).Count, 1);
        EXPECT_EQ(Requested(aaa, uid).InUse, 1);
    }
    EXPECT_EQ(Keyed(const_cast<TFaction*>(aaa), "strOptLoanGranted").size(), 1u);
    EXPECT_EQ(Keyed(const_cast<TFaction*>(aaa), "strOptVolunteersRaised").size(), 1u);
}

} // namespace
