// The economy of a structure: its staff from the region's classes (and the
// region's sums), the behaviour, revolt-risk and resource percentages, the
// output percent, the build weight, and the transport production
// coefficients, rulers' administration and investment right of a faction
// that it reads. Over the world tests' regions and factions.
#include "world/PlaceStructure.h"
#include "world/StructureWorldTest.h"

#include "affairs/UColonialModule.h"
#include "affairs/URulers.h"
#include "database/UFactionMod.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t WorksDef = 4; // duplicates allowed

// Every figure under test is read from region 1's common, from definition 4 or from static
// settings. The tests therefore place a structure once, then change those inputs in a loop and ask
// again. That works only while the structure calculates its answers on each call instead of
// keeping the first one.
class StructureEconomyTest : public StructureWorldTest {
protected:
    // The settings are static and outlive the fixture, so the values changed by a test are put
    // back here, before the base class takes the world down.
    void TearDown() override {
        USettings::rulSocialMode = Saved.SocialMode;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::bldStrucLevelPowerH = Saved.LevelPowerH;
        USettings::PopBhv_ProdEnthusiast = Saved.Enthusiast;
        USettings::rulerMinValue = Saved.RulerMin;
        USettings::rulerMaxValue = Saved.RulerMax;
        StructureWorldTest::TearDown();
    }
    // The definition is handed out for changing. Structures read it through their definition UID,
    // so a change also reaches structures that were placed earlier.
    TStrucDef* Def(int32_t uid) const { return StrucDefs->Get(uid); }
    // Classes of region 1: serviles, peasants, workers, middle class.
    void SetPeople(int32_t serviles, int32_t peasants, int32_t workers, int32_t middle) const {
        TRegionCmn* common = Commons->Get(1);
        common->Serviles = serviles;
        common->Peasants = peasants;
        common->Workers = workers;
        common->MiddleClass = middle;
    }
    // Packs the seven out parameters of CalcStaffing, in their own order, into one array, so that
    // a whole staffing is compared at once.
    static std::array<int32_t, 7> Staffing(const TStructure* s) {
        std::array<int32_t, 7> f{};
        s->CalcStaffing(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        return f;
    }

    // The initialisers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the values from before the test changed anything.
    struct {
        int32_t SocialMode = USettings::rulSocialMode;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        int32_t LevelPowerH = USettings::bldStrucLevelPowerH;
        int32_t Enthusiast = USettings::PopBhv_ProdEnthusiast;
        int32_t RulerMin = USettings::rulerMinValue;
        int32_t RulerMax = USettings::rulerMaxValue;
    } Saved;
};

} // namespace

TEST_F(StructureEconomyTest, StaffComesFromTheClassesAndTheirStandIns) {
    // Figures: vP, vW, sP, wP, sW, pW, sM.
    struct Case {
        const char* Name;
        std::array<int32_t, 3> Needs; // peasants, workers, middle class
        std::array<int32_t, 4> People; // serviles, peasants, workers, middle class
        std::array<int32_t, 7> Figures;
        int32_t Efficiency;
    } const cases[] = {
        {"no needs", {0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 100},
        {"peasants enough", {10, 0, 0}, {0, 12, 0, 0}, {0, 0, 10, 0, 0, 0, 0}, 100},
        {"workers stand in", {10, 0, 0}, {0, 6, 4, 0}, {0, 0, 6, 4, 0, 0, 0}, 80},
        {"serviles stand in", {10, 0, 0}, {3, 6, 0, 0}, {3, 0, 6, 0, 0, 0, 0}, 75},
        {"peasants for workers", {0, 10, 0}, {0, 8, 5, 0}, {0, 0, 0, 0, 5, 5, 0}, 75},
        {"middle class floor", {0, 0, 10}, {0, 0, 0, 2}, {0, 0, 0, 0, 0, 0, 2}, 50},
        {"middle class share", {0, 0, 10}, {0, 0, 0, 8}, {0, 0, 0, 0, 0, 0, 8}, 80},
        {"all three", {10, 10, 10}, {0, 6, 5, 8}, {0, 0, 6, 0, 5, 0, 8}, 24}, // 60 x 50 x 80 %
    };
    // All six replacement percentages are equal, so the expected figures do not depend on which
    // entry belongs to which pair of classes.
    Def(WorksDef)->PopRepl = {50, 50, 50, 50, 50, 50};
    const TStructure* works = PlaceStructure(A, 1, WorksDef, 1);
    for (const Case& c : cases) {
        // Entries 1 to 3 are the needs for peasants, workers and middle class; the others stay
        // zero so that they add no demand.
        Def(WorksDef)->PopNeed = {0, c.Needs[0], c.Needs[1], c.Needs[2], 0, 0};
        SetPeople(c.People[0], c.People[1], c.People[2], c.People[3]);
        EXPECT_EQ(Staffing(works), c.Figures) << c.Name;
        EXPECT_EQ(works->GetStaffingEfficiency(), c.Efficiency) << c.Name;
    }
}

// The two structures belong to different factions, yet draw on the same people: the split goes by
// region, not by owner. Each ends with 5 peasants, 3 workers and 2 serviles, which exactly fills
// its ten places.
TEST_F(StructureEconomyTest, StructuresShareThePeopleAndTheRegionSumsTheirStaff) {
    Def(WorksDef)->PopNeed = {0, 10, 0, 0, 0, 0};
    const TStructure* first = PlaceStructure(A, 1, WorksDef, 1);
    const TStructure* second = PlaceStructure(B, 1, WorksDef, 1);
    ASSERT_EQ(Commons->Get(1)->Structures.Count(), 2);
    // Ten peasants for twenty places: five each; six workers: three each;
    // four serviles over the two structures needing peasants or workers.
    SetPeople(4, 10, 6, 0);
    const std::array<int32_t, 7> each = {2, 0, 5, 3, 0, 0, 0};
    EXPECT_EQ(Staffing(first), each);
    EXPECT_EQ(Staffing(second), each);
    std::array<int32_t, 7> sum{};
    Commons->Get(1)->SumStaffing(sum[0], sum[1], sum[2], sum[3], sum[4], sum[5], sum[6]);
    EXPECT_EQ(sum, (std::array<int32_t, 7>{4, 0, 10, 6, 0, 0, 0}));
    // A region without structures sums to nothing.
    Commons->Get(0)->SumStaffing(sum[0], sum[1], sum[2], sum[3], sum[4], sum[5], sum[6]);
    EXPECT_EQ(sum, (std::array<int32_t, 7>{}));
}

TEST_F(StructureEconomyTest, BehaviourCountsInNationalRegionsOnly) {
    USettings::PopBhv_ProdEnthusiast = 150;
    const TStructure* works = PlaceStructure(A, 1, WorksDef, 1);
    // Control is needed for the last expectation: without a controller the output percent is 0
    // whatever the behaviour, and the test would prove nothing.
    A->GetRegions().Fetch(1, true)->SetControl(60);
    Commons->Update(1, 16);
    ASSERT_EQ(Commons->GetController(1), A);
    TRegionCmn* common = Commons->Get(1);
    struct Case {
        int32_t Behaviour;
        bool National;
        int32_t Percent;
    } const cases[] = {{7, true, 0}, {-2, true, 150}, {0, true, 100}, {9, true, 0}, {7, false, 100}};
    for (const Case& c : cases) {
        common->PopBehavior = c.Behaviour;
        A->NationalRgns.Clear();
        // In the case that is not national the list holds region 0 instead of being empty, so the
        // lookup has to match the region and not merely find an entry.
        A->NationalRgns.AddValue(c.National ? 1 : 0);
        EXPECT_EQ(works->GetProductionModifier(), c.Percent) << c.Behaviour << " " << c.National;
    }
    // Behaviour 7 in a national region under the social mode 2: no output.
    USettings::rulSocialMode = 2;
    common->PopBehavior = 7;
    // The loop's last case left region 0 in the list, so region 1 has to be made national again.
    A->NationalRgns.Clear();
    A->NationalRgns.AddValue(1);
    EXPECT_EQ(works->GetOutputPercent(), 0);
}

// The percentage is 100 less a tenth of the risk: 500 gives 50. At 2500 the sum would be -150 and
// the floor of 15 holds. There is no cap at 100, as a risk of -300 gives 130.
TEST_F(StructureEconomyTest, OutsideNationalRegionsTheRevoltRiskCutsOutputDownToFifteen) {
    const TStructure* works = PlaceStructure(A, 1, WorksDef, 1);
    struct Case {
        int32_t Risk, Percent;
    } const cases[] = {{0, 100}, {100, 90}, {500, 50}, {2500, 15}, {-300, 130}};
    for (const Case& c : cases) {
        World->ColonialModule()->RevoltRisks[1] = c.Risk;
        EXPECT_EQ(works->GetProductionModifier(), c.Percent) << c.Risk;
    }
}

TEST_F(StructureEconomyTest, WithoutControllerNothingIsProducedNorTaken) {
    // Both amounts are above zero, so the zeros read from the lists come from the scaling and not
    // from an empty definition.
    Def(WorksDef)->Wants[0] = 10;
    Def(WorksDef)->Production[0] = 4;
    TStructure* works = PlaceStructure(A, 1, WorksDef, 1);
    // Placing a structure for A gives A no control of the region; ownership alone does not let it
    // produce.
    ASSERT_EQ(Commons->GetController(1), nullptr);
    EXPECT_EQ(works->GetOutputPercent(), 0);
    EXPECT_EQ(works->GetInputModifier(), 0);
    EXPECT_EQ(works->GetControllerTransportCoeff(), 0);
    // The amounts stay listed, scaled to nothing.
    const TDoubleList& outputs = works->GetOutputList();
    ASSERT_EQ(outputs.GetCount(), 1);
    EXPECT_EQ(outputs.Values.GetValue(0), 0);
    const TDoubleList& inputs = works->GetInputList();
    ASSERT_EQ(inputs.GetCount(), 1);
    EXPECT_EQ(inputs.Values.GetValue(0), 0);
}

// Two free units are the neutral point: 5 discovered less 1 used leaves 4, two above it, so 110.
// With nothing discovered the free amount stops at zero, which is why 0 and 1 both give 90.
TEST_F(StructureEconomyTest, FreeResourceAmountsMoveOutputByFivePercentEach) {
    TStructure* works = PlaceStructure(A, 1, WorksDef, 1);
    EXPECT_EQ(works->GetResourceModifier(), 100); // ResourceNeed -1
    Def(WorksDef)->ResourceNeed = 7;
    // The structure uses one of the discovered amount itself.
    struct Case {
        int32_t Discovered, Percent;
    } const cases[] = {{0, 90}, {1, 90}, {3, 100}, {5, 110}};
    for (const Case& c : cases) {
        Commons->Get(1)->DiscoveredResources.Clear();
        if (c.Discovered > 0) Commons->Get(1)->DiscoveredResources.Add(7, c.Discovered);
        EXPECT_EQ(works->GetResourceModifier(), c.Percent) << c.Discovered;
    }
}

// The domain's base weight is multiplied by the power percentage once per level: 100 x 70 % x 70 %
// = 49 at level 2, and 200 x 50 % three times over = 25. A domain other than 0 or 1 takes the
// naval weight, as 7 does. The three bases differ so that a mixed-up domain shows.
TEST_F(StructureEconomyTest, BuildWeightFallsWithTheLevelPower) {
    TStrucDef* def = Def(WorksDef);
    def->BuildWeightLand = 100;
    def->BuildWeightAir = 200;
    def->BuildWeightNaval = 300;
    TStructure* works = PlaceStructure(A, 1, WorksDef, 2);
    struct Case {
        int32_t PowerH, Level, Domain, Weight;
    } const cases[] = {{70, 2, 0, 49}, {70, 1, 1, 140}, {70, 1, 2, 210}, {70, 1, 7, 210}, {100, 3, 0, 100},
                       {50, 3, 1, 25}};
    for (const Case& c : cases) {
        USettings::bldStrucLevelPowerH = c.PowerH;
        works->Level = c.Level;
        EXPECT_EQ(works->GetBuildWeight(c.Domain), c.Weight) << c.PowerH << " " << c.Level << " " << c.Domain;
    }
}

TEST_F(StructureEconomyTest, RulersAndModifiersScaleTheOutput) {
    TStructure* works = PlaceStructure(A, 1, WorksDef, 1);
    // The family matches the scope of the modifier group below, which is what lets the group reach
    // this structure.
    Def(WorksDef)->Family = 3;
    A->GetRegions().Fetch(1, true)->SetControl(60);
    Commons->Update(1, 16);
    EXPECT_EQ(works->GetRulerOutputModifier(), 100);
    EXPECT_EQ(works->GetInputModifier(), 100);
    TFactionMod group;
    group.Scope.AddValue(3);
    group.Modifiers.Add(78, -30);
    group.Modifiers.Add(79, 20);
    A->CalcFactionModifiers(group);
    // The two modifiers stay apart: -30 lowers only the input and +20 raises only the output.
    EXPECT_EQ(works->GetInputModifier(), 70);
    EXPECT_EQ(works->GetRulerOutputModifier(), 120);
    // The rulers' administration counts from diplomacy mode 2: 8 is three
    // above rulerNoChangeValue 5, at 5 percent each.
    USettings::rulDiplomacyMode = 2;
    USettings::rulerMinValue = 0;
    USettings::rulerMaxValue = 10;
    A->Rulers->Get(A->Rulers->Add(std::make_unique<TRulerItem>(A->Rulers.get())))->Administration = 8;
    EXPECT_EQ(A->GetRulerAdministration(), 8);
    // The shares are added, not multiplied: 100 + 20 + 3 x 5 = 135, where multiplying would give
    // 138.
    EXPECT_EQ(works->GetRulerOutputModifier(), 135);
}

// Levels outside 0 to 5 give 0. Level 2 answers with the 40 of the modifier added below.
TEST_F(StructureEconomyTest, TransportLevelsTakeTheFactionModifierBeforeTheSetting) {
    struct Case {
        int32_t Level, Coeff;
    } const cases[] = {{0, 15}, {1, 25}, {2, 40}, {3, 50}, {4, 60}, {5, 35}, {6, 0}, {-1, 0}};
    TFactionMod group; // faction-wide
    group.Modifiers.Add(170, 40);
    A->CalcFactionModifiers(group);
    for (const Case& c : cases) EXPECT_EQ(A->GetTransportProdCoeff(c.Level), c.Coeff) << c.Level;
}

// The grantor's kind comes first: kinds 2 and 3 grant the right even at mode 0 and -100. For kind
// 0 it takes mode 1 and a relationship of at least 25; at modes 0 and 2 even 100 is not enough. A
// faction holds the right in itself throughout, and no grantor means no right.
TEST_F(StructureEconomyTest, InvestmentRightFollowsKindAndDiplomacyMode) {
    for (const TFaction* faction : {A, B}) World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
    USettings::rulSimpleLoyalty = false; // relationships count
    struct Case {
        int32_t Mode, GrantorKind, Relationship;
        bool Holds;
    } const cases[] = {{0, 0, 100, false}, {1, 0, 25, true},  {1, 0, 24, false},
                       {2, 0, 100, false}, {0, 2, -100, true}, {0, 3, -100, true}};
    for (const Case& c : cases) {
        USettings::rulDiplomacyMode = c.Mode;
        B->SetKind(c.GrantorKind);
        // The relationship is that of the grantor B towards A. The value replaces the earlier one:
        // 24 following 25 must read as 24, since a sum of 49 would pass the threshold.
        B->AlterRelationship(A, c.Relationship, false);
        EXPECT_EQ(A->HasInvestmentRightIn(B), c.Holds) << c.Mode << " " << c.GrantorKind << " " << c.Relationship;
        EXPECT_TRUE(A->HasInvestmentRightIn(A));
    }
    EXPECT_FALSE(A->HasInvestmentRightIn(nullptr));
}
