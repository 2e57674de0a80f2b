// Objectives and the victory points they and the regions of a faction earn,
// with the diplomatic support of the advanced diplomacy. Over the world
// tests' regions 0 (Plain), 1 (Ridge), 2 (Coast) and the factions Avalon (A)
// and Borea (B), in diplomacy mode 1 unless a case says otherwise.
#include "affairs/DiploTest.h"
#include "world/WorldTest.h"

#include "affairs/URulers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t CityDef = 0;

class FactionVictoryTest : public WorldTest, public DiploOptions {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const TFaction* faction : {A, B})
            World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        USettings::rulSimpleLoyalty = false;
        USettings::rulerNoChangeValue = 5;
        USettings::rulerChangeVPAccrualGain = 5;
        USettings::rulerMinValue = 1;
        USettings::rulerMaxValue = 9;
        USettings::vicVPGainFromObjCoeff = 100;
        USettings::eptEngagementPtsStrat = 100;
        USettings::eptEngagementPtsObj = 1;
        USettings::rulNationalMorale = 1;
        DiploOptions::Write(Dir);
        // The options load in the advanced mode only.
        USettings::rulDiplomacyMode = 2;
        World->NewDiplomacy(Dir.File("Diplomacy"));
        USettings::rulDiplomacyMode = 1;
        World->CurrentTurn = 5;
        World->LastTurn = 20;
        for (int32_t region = 0; region < 3; ++region) Commons->Get(region)->SetDevelopment(0);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulerNoChangeValue = Saved.NoChange;
        USettings::rulerChangeVPAccrualGain = Saved.AccrualGain;
        USettings::rulerMinValue = Saved.RulerMin;
        USettings::rulerMaxValue = Saved.RulerMax;
        USettings::vicVPGainFromObjCoeff = Saved.ObjCoeff;
        USettings::eptEngagementPtsStrat = Saved.EptStrat;
        USettings::eptEngagementPtsObj = Saved.EptObj;
        USettings::rulNationalMorale = Saved.NationalMorale;
        WorldTest::TearDown();
    }
    // The faction's city of the level in the region, and the commons rebuilt.
    void City(TFaction* faction, int32_t region, int32_t level) {
        ASSERT_TRUE(Build(faction, region, CityDef));
        faction->GetRegions().Fetch(region, true)->GetCity()->Level = level;
        ASSERT_TRUE(Commons->BaseUpdates());
    }
    void Ruler(TFaction* faction, int32_t diplomacy) {
        auto item = std::make_unique<TRulerItem>(faction->Rulers.get());
        item->Diplomacy = diplomacy;
        item->Position = 0;
        faction->Rulers->Add(std::move(item));
    }
    TDiploObject* InEffect(const TFaction* sender, const TFaction* receiver, int32_t option) {
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = sender->UID;
        struc.ReceiverUID = receiver->UID;
        struc.DefUID = option;
        struc.State = TDiploObject::StateInEffect;
        struc.StartTurn = World->CurrentTurn;
        struc.EndTurn = World->CurrentTurn + 5;
        return World->DiploObjects()->AddFromStruc(struc);
    }

private:
    struct {
        int32_t DiplomacyMode = USettings::rulDiplomacyMode, NoChange = USettings::rulerNoChangeValue,
                AccrualGain = USettings::rulerChangeVPAccrualGain, RulerMin = USettings::rulerMinValue,
                RulerMax = USettings::rulerMaxValue, ObjCoeff = USettings::vicVPGainFromObjCoeff,
                EptStrat = USettings::eptEngagementPtsStrat, EptObj = USettings::eptEngagementPtsObj,
                NationalMorale = USettings::rulNationalMorale;
    } Saved;
};

} // namespace

TEST_F(FactionVictoryTest, ObjectivesAreSetRemovedAndReadByIndex) {
    A->SetObjective(1, 4);
    A->SetObjective(2, 0); // a new region needs a value of 1 or more
    A->SetObjective(0, 7);
    EXPECT_EQ(A->CountObjectiveRgns(), 2);
    EXPECT_EQ(A->GetObjectiveRgn(0), 1);
    EXPECT_EQ(A->GetObjectiveRgnValue(1), 7);
    EXPECT_EQ(A->GetObjectiveRgn(2), -1);
    EXPECT_EQ(A->GetObjectiveRgnValue(-1), -1);
    A->SetObjective(1, 9);
    EXPECT_EQ(A->GetObjectiveRgnValue(0), 9);
    A->SetObjective(1, 0);
    EXPECT_EQ(A->CountObjectiveRgns(), 1);
    EXPECT_EQ(A->GetObjectiveRgn(0), 0);
    // Held by B: region 0 (value 7, class 3); region 2 (value 2, class 1).
    A->SetObjective(2, 2);
    City(B, 0, 3);
    City(B, 2, 3);
    EXPECT_EQ(A->SumObjectivesHeldBy(B, false), 9);
    EXPECT_EQ(A->SumObjectivesHeldBy(B, true), 4);
    EXPECT_EQ(A->SumObjectivesHeldBy(A, false), 0);
    A->ClearObjectives();
    EXPECT_EQ(A->CountObjectiveRgns(), 0);
}

TEST_F(FactionVictoryTest, VPGainScalesByModifiersRulerAndAILevel) {
    Commons->Get(0)->VP = 10;
    City(A, 0, 2);
    ASSERT_EQ(A->GetBaseVPGain(), 10);
    ASSERT_EQ(A->GetStratControlCount(), 0);
    struct Case {
        const char* Name;
        int32_t Mode, AILevel, Ruler, Gain;
    } const cases[] = {
        {"plain", 1, 0, 0, 10},
        {"AI level 3: 130 x 10 / 100", 1, 3, 0, 13},
        {"AI level 4: 14.5 to the even 14", 1, 4, 0, 14},
        {"mode 2, ruler diplomacy 7: p 110", 2, 0, 7, 11},
        {"mode 2, ruler diplomacy 5: p 100", 2, 0, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        USettings::rulDiplomacyMode = c.Mode;
        A->AILevel = c.AILevel;
        A->Rulers->Clear();
        if (c.Ruler > 0) Ruler(A, c.Ruler);
        EXPECT_EQ(A->CalcVPGain(), c.Gain);
    }
    // A faction owning no region and no objective gains nothing.
    B->AILevel = 4;
    EXPECT_EQ(B->CalcVPGain(), 0);
}

TEST_F(FactionVictoryTest, HeldObjectivesAddTheirClassAndSupportIsCapped) {
    // A holds region 0 (VP 8) and its objective region 2 (value 6, class 3)
    // by a city: a = 8 + 3 = 11, engagement 8 + 3 x 1.
    Commons->Get(0)->VP = 8;
    City(A, 0, 2);
    A->SetObjective(2, 6);
    City(A, 2, 1);
    A->CalcBaseVP();
    EXPECT_EQ(A->GetStratControlCount(), 1);
    EXPECT_EQ(A->CalcVPGain(), 11);
    EXPECT_EQ(A->CalcEngagementPts(), 11);
    // A supports B, whose capital Ridge holds a city of level 6: c = 3, at
    // most a / 4 = 2 (a = 8 without the objective).
    A->ClearObjectives();
    A->CalcBaseVP();
    USettings::rulDiplomacyMode = 2;
    Ruler(A, 5);
    City(B, 1, 6);
    B->Capitals.Add(1, 1);
    InEffect(A, B, OptDipSupport);
    struct Case {
        const char* Name;
        int32_t Relationship, Gain;
    } const cases[] = {{"B at 30", 30, 10}, {"B at 24", 24, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        B->AlterRelationship(A, c.Relationship, false);
        EXPECT_EQ(A->CalcVPGain(), c.Gain);
    }
    // Below the advanced mode support counts for nothing.
    USettings::rulDiplomacyMode = 1;
    B->AlterRelationship(A, 30, false);
    EXPECT_EQ(A->CalcVPGain(), 8);
}


TEST_F(FactionVictoryTest, ObjectiveCitiesByValueAndCityLevelCapitalsSkipped) {
    // Scores: Plain 2 + 10 / 2 = 7 (the capital), Ridge 5 + 3 / 2 = 6,
    // Coast 5 + 4 / 2 = 7.
    const struct {
        int32_t Region, Value, Level;
    } cities[] = {{0, 2, 10}, {1, 5, 3}, {2, 5, 4}};
    for (const auto& c : cities) {
        A->SetObjective(c.Region, c.Value);
        City(A, c.Region, c.Level);
        A->GetRegions().Fetch(c.Region, true)->SetLoyalty(50);
    }
    A->Capitals.Add(0, 1);
    EXPECT_EQ(A->FindObjectiveCity(nullptr, false)->UID, 0);
    EXPECT_EQ(A->FindObjectiveCity(nullptr, true)->UID, 2);
    TList<TRegion> found;
    A->GetObjectiveCities(3, found);
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Get(0)->UID, 2);
    EXPECT_EQ(found.Get(1)->UID, 1);
    // Loyalty below 50 leaves a city out.
    A->GetRegions().Fetch(2, true)->SetLoyalty(49);
    EXPECT_EQ(A->FindObjectiveCity(nullptr, true)->UID, 1);
    TIntList exclude;
    exclude.AddValue(1);
    EXPECT_EQ(A->FindObjectiveCity(&exclude, true), nullptr);
}
