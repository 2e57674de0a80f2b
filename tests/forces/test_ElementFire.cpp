// Element fire and air values: rate of fire by experience, the range scaled
// twice by its faction modifier, troop quality by cohesion, the air role
// class of a fighter, the combat and leader worth, and the values of an
// element without faction or with a model outside the list.
#include "forces/ForcesTest.h"

#include "database/UFactionMod.h"
#include "forces/USubUnit.h"
#include "forces/USubUnitValues.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class ElementFireTest : public ForcesTest {
protected:
    enum More { Gunners = 7, Fighters = 8, Harrow = 9, Irregulars = 10 };
    static constexpr int32_t BatteryType = 5;

    void SetUp() override {
        ForcesTest::SetUp();
        USettings::rulNationalMorale = -1;
        Model(Gunners, "Name = Gunners\r\nFamily = 40\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\nTQ = 3\r\n"
                       "ROF = 2\r\nRange = 10\r\nOffFire = 4\r\nDefFire = 4\r\nAssault = 3\r\nProtection = 2\r\n"
                       "Initiative = 4\r\nProgRate = 10\r\n");
        Model(Fighters, "Name = Fighters\r\nFamily = 120\r\nHits = 2\r\nCohesion = 50\r\nAirCombat = 5\r\n"
                        "AirMissionNb = 4\r\nAttributes = *AirFighter*\r\n");
        Model(Harrow, "Name = General Harrow\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\nStrategic = 5\r\n"
                      "Offensive = 4\r\nDefensive = 4\r\nHits = 1\r\n");
        Model(Irregulars, "Name = Irregulars\r\nFamily = 199\r\nHits = 10\r\nCohesion = 100\r\nTQ = 3\r\n"
                          "AmmoStore = 20\r\nAmmoUsage = 2\r\n");
        LoadModels();
        Unit(BatteryType, "Name = Battery\r\nModelType0 = 7|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
    }
    void TearDown() override {
        USettings::rulNationalMorale = SavedMorale;
        USettings::rulCohesion = SavedCohesion;
        ForcesTest::TearDown();
    }
    // A new element of the model in faction 5, or in a faction the list lacks.
    static std::unique_ptr<TSubUnit> Element(int32_t model, int32_t faction = 5) {
        TSubUnitStruc rec;
        USubUnit::InitSubUnitStruc(rec);
        rec.ModelUID = model;
        rec.FactionUID = faction;
        std::unique_ptr<TSubUnit> su = TSubUnit::Create(nullptr, rec);
        EXPECT_TRUE(su);
        return su;
    }
    // One modifier of the kind for the family in faction 5.
    void Modifier(int32_t family, int32_t kind, int32_t value) {
        TFactionMod mod;
        mod.Scope.AddValue(family);
        mod.Modifiers.Add(kind, value);
        World.Factions()->Get(0)->CalcFactionModifiers(mod);
    }

private:
    int32_t SavedMorale = USettings::rulNationalMorale;
    bool SavedCohesion = USettings::rulCohesion;
};

TEST_F(ElementFireTest, RateOfFireGainsOneRoundFromLevelFive) {
    // No faction: the model's ROF 2, one more above level 4; the experience
    // term round(level x 10 / 100) is 0 at both levels (0.5 to even).
    const std::unique_ptr<TSubUnit> su = Element(Gunners, 99);
    ASSERT_EQ(su->GetFaction(), nullptr);
    su->SetExperience(100);
    ASSERT_EQ(su->GetExperienceLevel(), 4);
    EXPECT_EQ(su->GetROF(-3), 2);
    su->SetExperience(150);
    ASSERT_EQ(su->GetExperienceLevel(), 5);
    EXPECT_EQ(su->GetROF(-3), 3);
}

TEST_F(ElementFireTest, TheMediumRangeIsScaledTwiceByItsModifier) {
    const std::unique_ptr<TSubUnit> su = Element(Gunners);
    EXPECT_EQ(su->GetRange(-3), 10);
    Modifier(40, 45, 10);
    // 10 -> 11 for every kind; the medium kind scales 11 again: 12.1 -> 12.
    struct Case {
        int32_t Kind, Range;
    };
    for (const Case& c : {Case{-3, 12}, Case{-4, 11}, Case{-2, 11}, Case{-1, 11}, Case{7, 11}})
        EXPECT_EQ(su->GetRange(c.Kind), c.Range) << c.Kind;
    // Without faction the modifier is not read.
    EXPECT_EQ(Element(Gunners, 99)->GetRange(-3), 10);
}

TEST_F(ElementFireTest, TheLongerOfTheLongAndMediumRangesAnswersAndLogsAsAskingBoth) {
    // Kinds 44 (long) and 45 (both ranges, medium twice) given a scope: under
    // FullDebug the faction-wide family logs each look-up of them. Two ways
    // of the modifiers make each range the longer one.
    UModels::Models->Item(Irregulars)->Range = 12;
    UModels::Models->Item(Irregulars)->ProgRate = 10;
    for (const int32_t longer : {30, -30}) {
        Modifier(40, 44, longer);
        Modifier(40, 45, -longer / 3);
        for (const bool debug : {false, true})
            for (const int32_t model : {Gunners, Irregulars})
                for (const int32_t faction : {5, 99})
                    for (const int32_t experience : {0, 150}) {
                        USettings::FullDebug = debug;
                        const std::unique_ptr<TSubUnit> su = Element(model, faction);
                        su->SetExperience(experience);
                        const TFaction* owner = su->GetFaction();
                        ClearLog();
                        const int32_t plain = std::max(su->GetRange(-4, owner), su->GetRange(-3, owner));
                        const std::vector<std::string> plainLog = Log();
                        ClearLog();
                        EXPECT_EQ(su->GetLongOrMediumRange(owner), plain)
                            << longer << " " << debug << " " << model << " " << faction << " " << experience;
                        EXPECT_EQ(Log(), plainLog);
                    }
    }
}

TEST_F(ElementFireTest, TheRangesReadForARowAnswerAndLogAsEachElementAskedAlone) {
    // A row of elements of several models and factions, alike ones apart
    // and together, asked with the reads of the row: each
    // answers and logs as a twin element asked alone. The faction-wide
    // family logs its look-ups under FullDebug and is never kept.
    UModels::Models->Item(Irregulars)->Range = 12;
    UModels::Models->Item(Fighters)->Range = 7;
    Modifier(40, 44, 30);
    Modifier(40, 45, -10);
    Modifier(120, 45, 50);
    struct Case {
        int32_t Model, Faction, Experience;
    };
    const Case row[] = {{Gunners, 5, 0},      {Gunners, 5, 150},    {Fighters, 5, 0},  {Gunners, 99, 150},
                        {Irregulars, 5, 0},   {Irregulars, 5, 150}, {Harrow, 5, 0},    {Fighters, 99, 0},
                        {Gunners, 5, 150},    {Irregulars, 5, 150}, {Fighters, 5, 150}, {Gunners, 99, 0},
                        {Gunners, 5, 0}};
    for (const bool debug : {false, true}) {
        USettings::FullDebug = debug;
        TSubUnit::TRangeReads reads;
        for (const Case& c : row) {
            SCOPED_TRACE(std::to_string(c.Model) + " " + std::to_string(c.Faction) + " " +
                         std::to_string(c.Experience) + (debug ? " FullDebug" : ""));
            const std::unique_ptr<TSubUnit> alone = Element(c.Model, c.Faction);
            const std::unique_ptr<TSubUnit> inRow = Element(c.Model, c.Faction);
            alone->SetExperience(c.Experience);
            inRow->SetExperience(c.Experience);
            const TFaction* owner = alone->GetFaction();
            ClearLog();
            const int32_t range = alone->GetLongOrMediumRange(owner);
            const std::vector<std::string> aloneLog = Log();
            ClearLog();
            EXPECT_EQ(inRow->GetLongOrMediumRange(owner, reads), range);
            EXPECT_EQ(Log(), aloneLog);
            EXPECT_EQ(aloneLog.empty(), !debug || c.Model != Irregulars || c.Faction != 5);
        }
    }
}

TEST_F(ElementFireTest, TroopQualityFallsWithCohesion) {
    TUnit* unit = InStack(FilledUnit(BatteryType));
    TSubUnit* su = unit->GetSubUnit(0);
    ASSERT_EQ(su->MaxCohesion(), 100);
    struct Case {
        int32_t TQ, Cohesion, Expected;
    };
    for (const Case& c : {Case{3, 25, 1}, Case{3, 26, 2}, Case{3, 50, 2}, Case{3, 51, 3}, Case{3, 100, 3},
                          Case{1, 25, 1}, Case{1, 0, 1}}) {
        UModels::Models->Item(Gunners)->TQ = c.TQ;
        su->SetCohesion(c.Cohesion);
        EXPECT_EQ(su->GetTQ(), c.Expected) << c.TQ << " at " << c.Cohesion;
    }
    // Out of a stack the floor of 1 does not hold.
    std::unique_ptr<TUnit> loose = FilledUnit(BatteryType);
    loose->GetSubUnit(0)->SetCohesion(10);
    EXPECT_EQ(loose->GetSubUnit(0)->GetTQ(), -1);
    // Without unit the model's value alone.
    EXPECT_EQ(Element(Gunners)->GetTQ(), 1);
}

TEST_F(ElementFireTest, AFighterIsBestAtAirCombatWithTwiceTheMissionsWanted) {
    const std::unique_ptr<TSubUnit> su = Element(Fighters);
    struct Case {
        int32_t Missions, Role, Wanted, Class;
    };
    for (const Case& c : {Case{4, 0, 2, 1}, Case{3, 0, 2, 2}, Case{1, 0, 2, 4}, Case{6, 0, 3, 1}, Case{5, 0, 3, 2},
                          // No reconnaissance trait and no reconnaissance value: unable.
                          Case{4, 1, 2, 4}}) {
        su->AirMissions = c.Missions;
        ASSERT_EQ(su->GetAvailableMissions(), c.Missions);
        EXPECT_EQ(su->GetAirRoleClass(c.Role, c.Wanted), c.Class) << c.Missions << " for " << c.Wanted;
    }
    // Half cohesion flies half the missions.
    su->AirMissions = 4;
    su->SetCohesion(25);
    EXPECT_EQ(su->GetAvailableMissions(), 2);
    EXPECT_EQ(su->GetAirRoleClass(0, 2), 2);
}

TEST_F(ElementFireTest, CombatAndLeaderWorth) {
    // Harrow: (5 + 4 + 4) x 5 / 2.5 + 100.
    EXPECT_EQ(Element(Harrow)->GetLeaderValue(), 126);
    EXPECT_EQ(Element(General)->GetCombatValue(), 0.0); // a pure leader
    EXPECT_EQ(Element(Wagons)->GetCombatValue(), 0.0);  // family 72
    // Gunners: r = 6/15 + 4/8 + 4/8 + 2/2 + 10/10 = 3.4,
    // t = 4/8 + 3/4 + 10/4 + 2/6 + 10/20 = 4.58333; at 5 of 10 hits x 5.5 / 10.
    const std::unique_ptr<TSubUnit> su = Element(Gunners);
    EXPECT_NEAR(su->GetCombatValue(), 3.4 * (4.25 + 1.0 / 3.0) * 10.5 / 10, 1e-9);
    su->SetHits(5);
    EXPECT_NEAR(su->GetCombatValue(), 3.4 * (4.25 + 1.0 / 3.0) * 5.5 / 10, 1e-9);
}

TEST_F(ElementFireTest, TheWorthReadsTheAmmunitionStoreOfALandElementOnlyWhereReadingItLogs) {
    // A scope given to the store's modifier (kind 76) makes asking it for
    // the faction-wide family log under FullDebug: the worth of a land
    // element of that family still asks it, once, and stays the same.
    Modifier(40, 76, 50);
    const std::unique_ptr<TSubUnit> su = Element(Irregulars);
    const double worth = su->GetCombatValue();
    EXPECT_GT(worth, 0.0);
    EXPECT_TRUE(Log().empty());
    USettings::FullDebug = true;
    EXPECT_EQ(su->GetCombatValue(), worth);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TFaction.FM_GetFacModValue", "The Faction Modifier", "76",
                                                       "should not have a scope defined in the DB."})});
}

TEST_F(ElementFireTest, DivisorsOfZeroGiveZero) {
    // Only model 0 may hold 0 hits and 0 cohesion; an element whose model is
    // outside the list reads it, here without a stack.
    UModels::Models->Item(0)->Hits = 0;
    UModels::Models->Item(0)->Cohesion = 0;
    const std::unique_ptr<TSubUnit> stray = Element(Gunners);
    stray->ModelUID = 999;
    EXPECT_EQ(stray->GetCombatValue(), 0.0);
    EXPECT_EQ(stray->GetHitsPercent(), 0);
    EXPECT_EQ(stray->GetCohesionPercent(false), 0);
    // Max hits brought to 0 by the faction.
    const std::unique_ptr<TSubUnit> gunners = Element(Gunners);
    Modifier(40, 19, -100);
    EXPECT_EQ(gunners->MaxHits(), 0);
    EXPECT_EQ(gunners->GetHitsPercent(), 0);
    EXPECT_EQ(gunners->GetHitsFirePerc(), 50);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ElementFireTest, AModelOutsideTheListReadsModelZero) {
    const std::unique_ptr<TSubUnit> su = Element(Gunners, 99);
    su->ModelUID = 999;
    // Model 0 (General Harrow of the shared models) holds the key defaults.
    EXPECT_EQ(su->GetOffFire(-1), 1);
    EXPECT_EQ(su->GetRange(-3), 1);
    EXPECT_EQ(su->GetCombatValue(), 0.0); // a pure leader
    EXPECT_TRUE(Log().empty());
}

TEST_F(ElementFireTest, AFailingValueLogsItsLabelWithTheElementAndGivesItsNeutral) {
    const std::unique_ptr<TSubUnit> su = Element(Gunners);
    su->Name = "Gunners";
    const std::string uid = std::to_string(su->UID);
    EXPECT_EQ(USubUnitValues::Guarded("TSubUnit.Value", *su, 7, []() -> int32_t { throw std::runtime_error("boom"); }),
              7);
    EXPECT_EQ(USubUnitValues::Guarded("TSubUnit.Worth", *su, 0.5, []() -> double { throw 3; }), 0.5);
    EXPECT_EQ(USubUnitValues::Guarded("TSubUnit.Value", *su, 7, [] { return 4; }), 4);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TSubUnit.Value", "Exception caught:", "boom", "SU Infos:", uid, "Gunners"}),
                         Line(2, {"TSubUnit.Worth", "Exception caught:", "Unknown exception", "SU Infos:", uid,
                                  "Gunners"})}));
}

} // namespace
