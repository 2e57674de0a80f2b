// Element condition: cohesion without the cohesion rules, the home area's
// troop quality, cohesion and strategic rating, fire by hits, weather
// attrition on winterized terrain, the daily cohesion regain and the
// reconnaissance values of a stack ability.
#include "turn/GameWorldTest.h"

#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

class ElementConditionTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        USettings::rulNationalMorale = -1;
        USettings::rulDiplomacyMode = 1; // the ruler's imperialism stays neutral
        Five = Game->Factions()->Get(0);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulNationalMorale = Saved.NationalMorale;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::Winterized = Saved.Winterized;
        GameWorldTest::TearDown();
    }
    // The first element of the stack's first unit.
    static TSubUnit* First(TGroup* group) { return group->GetUnit(0)->GetSubUnit(0); }
    // The line infantry's ability 1 made a reconnaissance ability of the
    // appliance that scales evasion by the percent.
    TAbiDef* EvasionAbility(int32_t appliance, int32_t percent) {
        TAbiDef* recon = Abilities->Item(1);
        recon->Kind = 20;
        recon->Appliance = appliance;
        recon->Params[3] = percent;
        return recon;
    }

    TFaction* Five = nullptr;

private:
    struct {
        int32_t NationalMorale = USettings::rulNationalMorale;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool Cohesion = USettings::rulCohesion;
        std::string Winterized = USettings::Winterized;
    } Saved;
};

TEST_F(ElementConditionTest, WithoutCohesionRulesCohesionIsAlwaysFull) {
    TSubUnit* su = First(StackOf(Five, 3, {Brigade}));
    su->SetCohesion(10);
    USettings::rulCohesion = false;
    EXPECT_EQ(su->MaxCohesion(), 1);
    EXPECT_EQ(su->GetCohesionPercent(false), 100);
    EXPECT_EQ(su->GetCohesionPercent(true), 100);
    EXPECT_EQ(su->GetCohesionRegain(), 0.0);
    su->SetCohesionPercent(20);
    EXPECT_EQ(su->Cohesion, 10);
    // A leader holds its max cohesion whatever it is given, with the rule or without.
    TSubUnit* leader = StackOf(Five, 3, {Corps})->GetLeader();
    ASSERT_TRUE(leader);
    for (bool rule : {false, true}) {
        USettings::rulCohesion = rule;
        leader->SetCohesion(5);
        EXPECT_EQ(leader->Cohesion, leader->MaxCohesion()) << rule;
    }
}

TEST_F(ElementConditionTest, OutsideItsHomeAreaAnElementLosesQualityAndGainsCohesion) {
    UModels::Models->Item(LineInf)->TQ = 3;
    UModels::Models->Item(Brigadier)->HomeArea = 1;
    // Region 7 lies in home area 1, region 3 outside it.
    struct Case {
        int32_t Region, MaxCohesion, TQAt51, StrategicLoss;
    };
    int32_t homeStrategic = 0;
    for (const Case& c : {Case{7, 90, 3, 0}, Case{3, 95, 1, 2}}) {
        TGroup* group = StackOf(Five, c.Region, {Brigade, Corps});
        TSubUnit* su = First(group);
        EXPECT_EQ(su->MaxCohesion(), c.MaxCohesion) << c.Region;
        su->SetCohesion(c.MaxCohesion * 51 / 100 + 1); // just above 51 %
        EXPECT_EQ(su->GetTQ(), c.TQAt51) << c.Region;
        TSubUnit* brigadier = group->GetUnit(1)->GetLeader();
        if (c.Region == 7) homeStrategic = brigadier->GetStrategic();
        EXPECT_EQ(homeStrategic - brigadier->GetStrategic(), c.StrategicLoss) << c.Region;
    }
}

TEST_F(ElementConditionTest, FireByHitsLeft) {
    UModels::Models->Item(LineInf)->Hits = 100;
    TSubUnit* su = First(StackOf(Five, 3, {Brigade}));
    struct Case {
        int32_t Hits, Perc;
    };
    for (const Case& c : {Case{0, 50}, Case{25, 50}, Case{26, 75}, Case{50, 75}, Case{51, 100}, Case{100, 100}}) {
        su->SetHits(c.Hits);
        EXPECT_EQ(su->GetHitsFirePerc(), c.Perc) << c.Hits;
    }
    su->SetHitsPercent(0);
    EXPECT_EQ(su->Hits, 1);
    su->AddHitsPercent(150);
    EXPECT_EQ(su->Hits, 100);
}

TEST_F(ElementConditionTest, WinterizedTroopsSufferHalfTheAttritionOnWinterizedTerrain) {
    UModels::Models->Item(LineInf)->Attributes = "*Winterized* 30|*WeatherResist1* 20";
    TSubUnit* su = First(StackOf(Five, 3, {Brigade}));
    EXPECT_EQ(su->GetColdResistance(), 50);
    struct Case {
        const char* Listed;
        int32_t Harshness, Perc;
        bool StackWide; // 100 % for every element of the stack
    };
    for (const Case& c : {Case{"9|0", 1, 50, false}, Case{"9", 1, 100, false}, Case{"0", 0, 100, true}}) {
        USettings::Winterized = c.Listed;
        Terrains->Item(0)->Harshness.fill(c.Harshness);
        EXPECT_EQ(su->GetAttritionPerc(true, true), c.Perc) << c.Listed << " " << c.Harshness;
        bool stackWide = !c.StackWide;
        EXPECT_EQ(su->GetAttritionPerc(true, true, stackWide), c.Perc) << c.Listed << " " << c.Harshness;
        EXPECT_EQ(stackWide, c.StackWide) << c.Listed << " " << c.Harshness;
    }
    // In harsh weather on the listed terrain half of 10 hits is taken.
    USettings::Winterized = "0";
    Terrains->Item(0)->Harshness.fill(1);
    su->SetHits(12);
    EXPECT_FALSE(su->ApplyAttritionHits(10, false, false));
    EXPECT_EQ(su->Hits, 7);
    EXPECT_TRUE(su->ApplyAttritionHits(20, false, false));
    EXPECT_EQ(su->Hits, 0);
}

TEST_F(ElementConditionTest, DailyCohesionRegainByStanceOfTheStack) {
    TGroup* group = StackOf(Five, 3, {Brigade});
    TSubUnit* su = First(group);
    su->SetCohesion(10);
    ASSERT_EQ(group->pStartRegion()->GetCurrentLoyalty(), 100); // the game's loyalty rule is off
    struct Case {
        int32_t Posture, InCity, Entrench, AILevel;
        double Regain;
    };
    // A land stack regains 100 and the region's loyalty above 50 (1.5 points
    // a day); offensive -50; passive +100 for land elements; entrenched +50;
    // in the city +100 and +100 (not entrenched then); AI level 2 +50.
    for (const Case& c : {Case{1, 0, 0, 0, 1.5}, Case{0, 0, 0, 0, 1.0}, Case{2, 0, 0, 0, 2.5},
                          Case{1, 0, 2, 0, 2.0}, Case{1, 1, 2, 0, 3.5}, Case{1, 0, 0, 2, 2.0}}) {
        group->Posture = c.Posture;
        group->InCity = c.InCity;
        group->EntrenchLevel = c.Entrench;
        Five->AILevel = c.AILevel;
        EXPECT_DOUBLE_EQ(su->GetCohesionRegain(), c.Regain)
            << c.Posture << " " << c.InCity << " " << c.Entrench << " " << c.AILevel;
    }
    Five->AILevel = 0;
    group->Posture = 1;
    group->InCity = 0;
    group->EntrenchLevel = 0;
    EXPECT_EQ(su->GetCohesionRegainPerc(), 100);
    // Unsupplied, or at its max: nothing.
    group->GetUnit(0)->Supplied = 0;
    EXPECT_EQ(su->GetCohesionRegain(), 0.0);
    group->GetUnit(0)->Supplied = 1;
    su->SetCohesion(su->MaxCohesion());
    EXPECT_EQ(su->GetCohesionRegain(), 0.0);
}

TEST_F(ElementConditionTest, ReconnaissanceAbilitiesOfTheUnit) {
    // The line infantry's ability 1 made a unit-wide reconnaissance ability:
    // concealment 2, land detection 3, evasion 200 %, patrol 150 %.
    TAbiDef* recon = Abilities->Item(1);
    recon->Kind = 20;
    recon->Appliance = 1;
    recon->Params[0] = 2;
    recon->Params[1] = 3;
    recon->Params[3] = 200;
    recon->Params[4] = 150;
    UModels::Models->Item(LineInf)->Patrol = 4;
    TGroup* group = StackOf(Five, 3, {Brigade});
    TSubUnit* su = First(group);
    struct Case {
        int32_t OnlyWhileMoving, Detect, Hide, Patrol, Evasion;
    };
    // Model values: detection 2, concealment 1, patrol 4, evasion 1.
    for (const Case& c : {Case{0, 5, 3, 6, 2}, Case{1, 2, 1, 4, 1}}) {
        recon->Params[5] = c.OnlyWhileMoving;
        EXPECT_EQ(su->DetectLand(), c.Detect) << c.OnlyWhileMoving;
        EXPECT_EQ(su->HideValue(), c.Hide) << c.OnlyWhileMoving;
        EXPECT_EQ(su->Patrol(), c.Patrol) << c.OnlyWhileMoving;
        EXPECT_EQ(su->Evasion(), c.Evasion) << c.OnlyWhileMoving;
    }
    // Without unit: the model values.
    std::unique_ptr<TUnit> loose = FilledUnit(Brigade);
    recon->Params[5] = 0;
    EXPECT_EQ(loose->GetSubUnit(0)->DetectLand(), 2);
}

TEST_F(ElementConditionTest, TheStackEvasionIsTheLowestOfItsUnitsEachElementAskedAlone) {
    // The line infantry's ability 1 made a stack-wide reconnaissance ability
    // of evasion 300 %, for the families and terrains listed (none: every
    // one); region 3 is of terrain 0: the stack's evasion walks
    // the stack for its abilities once and tests each element against them;
    // each unit asked alone walks it for every element.
    TAbiDef* recon = EvasionAbility(2, 300);
    UModels::Models->Item(LineInf)->Evasion = 4;
    UModels::Models->Item(Wagons)->Evasion = 6;
    TGroup* group = StackOf(Five, 3, {Brigade, Train});
    group->CalcAbilityFlags();
    struct Case {
        std::vector<int32_t> Families, Terrains;
        int32_t Infantry, Wagons; // each unit's average evasion
    };
    const Case cases[] = {
        {{23}, {}, 12, 6},
        {{72}, {}, 4, 18},
        {{23, 72}, {5}, 4, 6}, // not on the stack's terrain
        {{99}, {}, 4, 6},
        {{23, 72}, {}, 12, 18},
    };
    for (const Case& c : cases) {
        recon->ListParams[3].Clear();
        for (const int32_t family : c.Families) recon->ListParams[3].AddValue(family);
        recon->ListParams[0].Clear();
        for (const int32_t terrain : c.Terrains) recon->ListParams[0].AddValue(terrain);
        const int32_t lowest = group->GetLowestUnitEvasion();
        EXPECT_EQ(group->GetUnit(0)->GetAverageEvasion(), c.Infantry) << c.Families.size() << c.Families[0];
        EXPECT_EQ(group->GetUnit(1)->GetAverageEvasion(), c.Wagons) << c.Families.size() << c.Families[0];
        EXPECT_EQ(lowest, std::min(c.Infantry, c.Wagons)) << c.Families.size() << c.Families[0];
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(ElementConditionTest, TheStackEvasionReadsTheCommandersAbilityAsEachElementAskedAlone) {
    // The line infantry's ability 1 made a commander's reconnaissance
    // ability of evasion 300 %, given to the brigadier who commands the
    // corps, for the families, terrains and area listed (none: every one);
    // region 7 is of terrain 0 and in area 1. The stack's evasion looks the
    // commander's abilities up once and tests each element against them; each
    // element asked alone looks them up itself. Each case changes the
    // ability, which the next stack evasion must read anew.
    TAbiDef* recon = EvasionAbility(3, 300);
    TModel& infantry = *UModels::Models->Item(LineInf);
    infantry.Evasion = 4;
    UModels::Models->Item(Wagons)->Evasion = 6;
    auto held = std::make_unique<TAbiModel>();
    held->CopyFrom(*infantry.Abilities.Get(0));
    UModels::Models->Item(Brigadier)->Abilities.Add(std::move(held));
    TGroup* group = StackOf(Five, 7, {Corps, Train});
    ASSERT_EQ(group->GetLeader(), group->GetUnit(0)->GetSubUnit(0));
    struct Case {
        std::vector<int32_t> Families, Terrains;
        int32_t Area;
        int32_t Infantry, Wagons; // an element's evasion asked alone
    };
    const Case cases[] = {
        {{23}, {5}, 2, 12, 6},     // for the infantry's family only
        {{}, {5}, 2, 12, 18},      // for every family
        {{99}, {}, 2, 12, 18},     // on the stack's terrain
        {{99}, {5}, 1, 12, 18},    // in the area of the stack's region
        {{99}, {5}, 2, 4, 6},      // nowhere for the stack
        {{72}, {5}, -1, 12, 18},   // anywhere
        {{72}, {5}, 3, 4, 18},     // for the wagons' family only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Families.size() << " " << c.Terrains.size() << " " << c.Area);
        recon->ListParams[3].Clear();
        for (const int32_t family : c.Families) recon->ListParams[3].AddValue(family);
        recon->ListParams[0].Clear();
        for (const int32_t terrain : c.Terrains) recon->ListParams[0].AddValue(terrain);
        recon->Params[TAbiDef::AreaSlot] = c.Area;
        ClearLog();
        const int32_t lowest = group->GetLowestUnitEvasion();
        const std::vector<std::string> stackLog = Log();
        ClearLog();
        int32_t alone = INT32_MAX;
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            int32_t sum = 0;
            for (int32_t e = 0; e < unit->Count(); ++e) sum += unit->GetSubUnit(e)->Evasion();
            alone = std::min(alone, sum / unit->Count());
        }
        EXPECT_EQ(lowest, std::max(1, alone));
        EXPECT_EQ(Log(), stackLog);
        EXPECT_EQ(group->GetUnit(0)->GetSubUnit(1)->Evasion(), c.Infantry);
        EXPECT_EQ(group->GetUnit(1)->GetSubUnit(0)->Evasion(), c.Wagons);
    }
}

TEST_F(ElementConditionTest, AUnitsAverageEvasionIsThatOfItsElementsAskedAloneLogsIncluded) {
    // The line infantry's ability 1 made a unit-wide reconnaissance ability
    // of evasion 200 %; experience counts 3 points a level. A unit's elements
    // alike in what their evasion reads share one evasion: each case makes
    // one element differ, or makes the evasion log (a unit of an unknown
    // type looks its home area up at every ability read).
    const int32_t savedGain = USettings::expGainPtsEvade;
    USettings::expGainPtsEvade = 300;
    TAbiDef* recon = Abilities->Item(1);
    recon->Kind = 20;
    recon->Appliance = 1;
    recon->Params[3] = 200;
    TModel& infantry = *UModels::Models->Item(LineInf);
    infantry.Evasion = 4;
    UModels::Models->Item(Wagons)->Evasion = 7;
    struct Case {
        const char* Name;
        void (*Change)(TUnit& unit, TModel& infantry);
        bool Differ; // an element's evasion differs from the first one's
        bool Logs;
    };
    const Case cases[] = {
        {"all alike", [](TUnit&, TModel&) {}, false, false},
        {"second more experienced", [](TUnit& unit, TModel&) { unit.GetSubUnit(1)->SetExperience(5000); }, true, false},
        {"third of another model", [](TUnit& unit, TModel&) { unit.GetSubUnit(2)->SetModelUID(Wagons); }, true, false},
        {"unknown unit type",
         [](TUnit& unit, TModel& model) {
             model.HomeArea = -1;
             unit.UnitType = 99;
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t homeArea = infantry.HomeArea;
        TUnit& unit = *StackOf(Five, 3, {Brigade})->GetUnit(0);
        ASSERT_EQ(unit.Count(), 3);
        c.Change(unit, infantry);
        // What the first reads work out once (and log once) is worked out first.
        for (int32_t e = 0; e < unit.Count(); ++e) unit.GetSubUnit(e)->Evasion();
        ClearLog();
        const int32_t average = unit.GetAverageEvasion();
        const std::vector<std::string> averageLog = Log();
        ClearLog();
        std::vector<int32_t> alone;
        for (int32_t e = 0; e < unit.Count(); ++e) alone.push_back(unit.GetSubUnit(e)->Evasion());
        EXPECT_EQ(Log(), averageLog);
        EXPECT_EQ(!averageLog.empty(), c.Logs);
        EXPECT_EQ(average, (alone[0] + alone[1] + alone[2]) / 3);
        EXPECT_EQ(alone[1] != alone[0] || alone[2] != alone[0], c.Differ);
        infantry.HomeArea = homeArea;
        unit.UnitType = Brigade;
    }
    USettings::expGainPtsEvade = savedGain;
}

TEST_F(ElementConditionTest, AUnitsEvasionAveragesEveryElementAtItsOwnExperienceWithEveryLine) {
    // The elements of the brigade share one model: the unit's average takes
    // each one's own experience, and where working an evasion out logs (the
    // line infantry's unit reconnaissance ability tests its holders' home
    // area, which a unit of unknown type logs), it logs for every element.
    EvasionAbility(1, 200);
    UModels::Models->Item(LineInf)->Evasion = 5;
    UModels::Models->Item(LineInf)->HomeArea = -1;
    const int32_t savedEvade = USettings::expGainPtsEvade;
    USettings::expGainPtsEvade = 300;
    TUnit* unit = StackOf(Five, 3, {Brigade})->GetUnit(0);
    ASSERT_EQ(unit->Count(), 3);
    struct Case {
        std::vector<int32_t> Experience;
        bool UnknownType;
    };
    const Case cases[] = {
        {{0, 0, 0}, false},    {{0, 5000, 0}, false}, {{0, 0, 5000}, false},
        {{5000, 5000, 0}, false}, {{0, 0, 0}, true},   {{0, 5000, 5000}, true},
    };
    std::vector<int32_t> averages;
    for (const Case& c : cases) {
        unit->UnitType = c.UnknownType ? 99 : Brigade;
        for (int32_t e = 0; e < unit->Count(); ++e) {
            unit->GetSubUnit(e)->Experience = c.Experience[size_t(e)];
            unit->GetSubUnit(e)->CalcExperienceLevel();
        }
        ClearLog();
        int32_t sum = 0;
        for (int32_t e = 0; e < unit->Count(); ++e) sum += unit->GetSubUnit(e)->Evasion();
        const size_t lines = Log().size();
        EXPECT_EQ(lines > 0, c.UnknownType);
        ClearLog();
        averages.push_back(unit->GetAverageEvasion());
        EXPECT_EQ(averages.back(), sum / unit->Count()) << averages.size();
        EXPECT_EQ(Log().size(), lines) << averages.size();
    }
    // Each experience counts.
    EXPECT_LT(averages[0], averages[1]);
    EXPECT_EQ(averages[1], averages[2]);
    EXPECT_LT(averages[2], averages[3]);
    unit->UnitType = Brigade;
    USettings::expGainPtsEvade = savedEvade;
    ClearLog();
}

} // namespace
