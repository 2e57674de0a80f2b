// The periodic political resources: engagement points, the yearly diplomats
// and the casus belli given against the holders of a nation's land.
#include "turn/PoliticsWorldTest.h"

#include "affairs/DiploTest.h"
#include "affairs/UDiplomacy.h"
#include "core/ULocalize.h"

#include <gtest/gtest.h>

namespace {

class PoliticalGainsTest : public PoliticsWorldTest {
protected:
    void TearDown() override {
        USettings::eptEngagementPtsStrat = Saved.Strat;
        USettings::eptEngagementPtsObj = Saved.Obj;
        PoliticsWorldTest::TearDown();
    }
    struct {
        int32_t Strat = USettings::eptEngagementPtsStrat, Obj = USettings::eptEngagementPtsObj;
    } Saved;
};

TEST_F(PoliticalGainsTest, EngagementPointsGoToHumansAndMajorsOnly) {
    USettings::eptEngagementPtsStrat = 50;
    USettings::eptEngagementPtsObj = 1;
    Own(F(0), 1);
    Own(F(2), 2);
    Game->RegionCmns()->Fetch(1)->VP = 30;
    Game->RegionCmns()->Fetch(2)->VP = 30;
    F(0)->AILevel = 0; // human minor
    F(2)->AILevel = 1; // computer minor
    F(2)->GetFactionDef()->IsMajor = false;
    for (TFaction* f : {F(0), F(2)}) {
        f->CalcBaseVP();
        ASSERT_EQ(f->GetBaseVPGain(), 30);
        f->SetEP(4);
    }
    ASSERT_TRUE(Host().CheckEngagementPtsGain());
    EXPECT_EQ(F(0)->GetEP(), 4 + 15);
    EXPECT_EQ(F(2)->GetEP(), 4);
    EXPECT_EQ(Traces("CheckEngagementPtsGain").size(), 2u);
}

TEST_F(PoliticalGainsTest, DiplomatsGainByRankModifiersAndRoomLeft) {
    // Without rulers the diplomacy sum is rulerMinValue 1: modifier 155 counts
    // (1 - rulerChangeDiplomatGain 5) / 100 of itself.
    struct Case {
        int32_t Rank, Max, M154, M155, Stock, Gain;
    } const cases[] = {
        {1, 20, 0, 0, 0, 4},    // rank bonus 5 - 1
        {5, 20, 0, 0, 0, 0},    // fifth: no rank bonus
        {2, 20, 150, 25, 0, 4}, // 3 - 1 + 1.5 = 3.5: to the even 4
        {4, 20, 0, 100, 0, 0},  // 1 - 4: never below 0
        {1, 10, 0, 0, 8, 2},    // only the room below modifier 153
        {1, 10, 0, 0, 12, 0},   // above the maximum already
    };
    const int32_t saved = USettings::rulerChangeDiplomatGain;
    USettings::rulerChangeDiplomatGain = 5;
    int32_t group = 8;
    for (const Case& c : cases) {
        Dir.Write("FacMods/g" + std::to_string(group) + ".fmd",
                  "UID = " + std::to_string(group) + "\r\nName = Diplomats\r\nModifier0 = 153|" +
                      std::to_string(c.Max) + "\r\nModifier1 = 154|" + std::to_string(c.M154) +
                      "\r\nModifier2 = 155|" + std::to_string(c.M155) + "\r\n");
        ++group;
    }
    USettings::rulDiplomacyMode = 2;
    Rebuild();
    group = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(group);
        TFaction* f = F(0);
        f->FM_GetModifierGroups().Clear();
        f->FM_AddModifierGroup(group++, true);
        ASSERT_EQ(f->GetMaxDiplomats(), c.Max);
        f->Rulers->Clear();
        f->ScoreRecord[8] = c.Rank;
        f->SetDiplomats(c.Stock);
        EXPECT_EQ(f->CalcDiplomatsGain(), c.Gain);
    }
    // The phase adds it once a year under the advanced diplomacy only.
    F(0)->SetDiplomats(8);
    for (const int32_t mode : {1, 2}) {
        USettings::rulDiplomacyMode = mode;
        for (int32_t turn = 1; turn <= 13; ++turn) {
            Game->CurrentTurn = turn;
            ASSERT_TRUE(Host().MakeDiplomatsGain());
        }
    }
    EXPECT_EQ(F(0)->GetDiplomats(), 10);
    USettings::rulerChangeDiplomatGain = saved;
}

TEST_F(PoliticalGainsTest, CasusBelliAgainstHoldersOfDeJureLandOncePerHolder) {
    USettings::rulDiplomacyMode = 2;
    DiploOptions::Write(Dir);
    Game->NewDiplomacy(Dir.File("Diplomacy"));
    F(0)->SetKind(0);
    Own(F(0), 3);
    Own(F(1), 0);
    Own(F(2), 1);
    Own(F(4), 2); // a tribe's land gives none
    for (int32_t uid : {0, 1, 2}) F(0)->GetDeJureRgns().AddValue(uid);
    F(0)->NationalRgns.AddValue(3);
    F(0)->ClaimedRgns.AddValue(3);
    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_TRUE(Host().GiveCasusBelli());
        // Region UID 0 is skipped: no casus belli against its holder.
        EXPECT_FALSE(F(0)->HasCBAgainst(F(1)));
        EXPECT_TRUE(F(0)->HasCBAgainst(F(2)));
        EXPECT_FALSE(F(0)->HasCBAgainst(F(4)));
        EXPECT_EQ(Game->DiploObjects()->GetCount(), 1) << round;
    }
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(MessageKeys(F(i)), std::vector<std::string>{"strBroadCastGetAutoCB"}) << i;
    // Under the simpler diplomacy the phase does nothing.
    USettings::rulDiplomacyMode = 1;
    const size_t lines = HostLog().size();
    ASSERT_TRUE(Host().GiveCasusBelli());
    EXPECT_EQ(HostLog().size(), lines);
}

} // namespace
