// What a unit answers from its elements: hits, power index, weight, combat
// signature and hide value.
#include "forces/ForcesTest.h"

#include "database/UFactionMod.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class UnitStatsTest : public ForcesTest {
protected:
    TUnit* Infantry(int32_t count, const std::string& name = "Stats Test") {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(Train, name));
        EXPECT_TRUE(unit);
        unit->CreateSubUnits(LineInf, count, "", -1, -1);
        EXPECT_EQ(unit->Count(), count);
        return InStack(std::move(unit));
    }
};

TEST_F(UnitStatsTest, HitsAreCappedAt256OnRequest) {
    TUnit* unit = Infantry(25); // 25 x 12 hits
    EXPECT_EQ(unit->GetTotalHits(false), 300);
    EXPECT_EQ(unit->GetTotalHits(true), 256);
    unit->SetHits(6);
    EXPECT_EQ(unit->GetTotalHits(false), 150);
    EXPECT_EQ(unit->GetHitsPercent(false), 50);
}

TEST_F(UnitStatsTest, PowerIndexStopsAt30) {
    UModels::Models->Get(LineInf)->Hits = 400; // 40 of power from the hits alone
    TUnit* strong = Infantry(1);
    EXPECT_GE(strong->CalcPower(), 40);
    EXPECT_EQ(strong->GetPowerIndex(), 30);
    TUnit* wagons = InStack(FilledUnit(Train, "Wagons")); // supply wagons have no power
    EXPECT_EQ(wagons->CalcPower(), 0);
    EXPECT_EQ(wagons->GetPowerIndex(), 1);
}

TEST_F(UnitStatsTest, OneUnweighableElementMakesTheUnitUnweighable) {
    TUnit* unit = InStack(FilledUnit(Corps, "Corps")); // a brigadier and two line infantry
    UModels::Models->Get(LineInf)->Weight = 3;
    UModels::Models->Get(Brigadier)->Weight = 1;
    EXPECT_EQ(unit->GetWeight(), 7);
    UModels::Models->Get(LineInf)->MoveType = 12;
    EXPECT_EQ(unit->GetCargoWeight(), 1);
    UModels::Models->Get(Brigadier)->Weight = -999;
    EXPECT_EQ(unit->GetWeight(), -999);
}

TEST_F(UnitStatsTest, CombatSignatureIsAtLeastOne) {
    UModels::Models->Get(LineInf)->CbtSignature = 50;
    TUnit* unit = Infantry(3);
    EXPECT_EQ(unit->GetCombatSignature(nullptr, false), 18); // 3 x 12 x 50 %
    unit->SetHits(0);
    EXPECT_EQ(unit->GetCombatSignature(nullptr, false), 1);
}

TEST_F(UnitStatsTest, HideValueInsideTheCityAndOutside) {
    TUnit* troops = Infantry(1);
    TUnit* general = InStack(FilledUnit(LoneGeneral, "General"));
    general->HideOverride = 7;
    Stack.InCity = 1;
    EXPECT_EQ(troops->GetHideValue(), 1);   // no leader: hidden in the city
    EXPECT_EQ(general->GetHideValue(), 7);  // a leader alone: its override
    general->HideOverride = 0;
    EXPECT_EQ(general->GetHideValue(), general->GetSubUnit(0)->HideValue());
    Stack.InCity = 0;
    troops->HideOverride = 4;
    EXPECT_EQ(troops->GetHideValue(), 4);
}

TEST_F(UnitStatsTest, SavingWritesTheCurrentPowerText) {
    UModels::Models->Get(LineInf)->Hits = 400;
    TUnit* unit = Infantry(1);
    unit->PowerText = "#CbtPower#0#CbtPower#";
    std::vector<std::string> lines;
    ASSERT_TRUE(unit->Serialize(&lines));
    EXPECT_EQ(lines[33], "#CbtPower#" + std::to_string(unit->CalcPower()) + "#CbtPower#");
    EXPECT_NE(lines[33], "#CbtPower#0#CbtPower#");
}

TEST_F(UnitStatsTest, PowerTextSumsEachElementAsItReadsAtTheTime) {
    // Alike elements share one worth while the text is summed; an element
    // that differs counts its own, and a later text reads the elements and
    // their faction's modifiers as they are then. Each text is the power
    // worked out element by element.
    const bool savedCohesion = USettings::rulCohesion;
    USettings::rulCohesion = true;
    UModels::Models->Get(LineInf)->Hits = 400;
    TUnit* unit = Infantry(4);
    const auto element = [&](int32_t e) { return unit->GetSubUnit(e); };
    struct Case {
        const char* Change;
        std::function<void()> Make;
    };
    const std::vector<Case> cases{
        {"none", [] {}},
        {"the second's hits", [&] { element(1)->SetHits(element(1)->Hits / 2); }},
        {"the third's cohesion", [&] { element(2)->Cohesion = 15; }},
        {"the last's experience", [&] { element(3)->Experience = 5000, element(3)->CalcExperienceLevel(); }},
        {"the first's hits and the second's cohesion",
         [&] { element(0)->SetHits(element(0)->Hits / 3), element(1)->Cohesion = 30; }},
        {"the faction's protection for the line infantry (kept for the later cases)",
         [&] {
             TFactionMod mod;
             mod.Scope.AddValue(23);
             mod.Modifiers.Add(39, 50);
             World.Factions()->Get(0)->CalcFactionModifiers(mod);
         }},
    };
    std::set<std::string> texts;
    for (const Case& c : cases) {
        for (int32_t e = 0; e < unit->Count(); ++e) {
            element(e)->SetHits(element(e)->MaxHits());
            element(e)->Cohesion = 60;
            element(e)->Experience = 0;
            element(e)->CalcExperienceLevel();
        }
        c.Make();
        unit->RefreshPowerText();
        EXPECT_EQ(unit->PowerText, "#CbtPower#" + std::to_string(unit->CalcPower()) + "#CbtPower#") << c.Change;
        texts.insert(unit->PowerText);
    }
    // Every change shows in the power: a worth left from an earlier text
    // would give the wrong one.
    EXPECT_EQ(texts.size(), cases.size());
    USettings::rulCohesion = savedCohesion;
}

} // namespace
