// The people of a region as a faction's record sees them: the classes and
// population counting for the controller and by control, the relation of
// the region's main people and religion to the faction, growth, militancy,
// entrenchment decay, transport network, training and structure counts.
// Over the three regions of the world tests: 0 Plain, 1 Ridge, 2 Coast.
#include "world/WorldTest.h"

#include "turn/GameWorldTest.h"

#include "database/UFactionMod.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

enum : int32_t { CityDef = 0, FortDef = 1, DepotDef = 2, RedoubtDef = 6 };

class RegionPeopleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        USettings::rulSimpleLoyalty = false;
    }
    void TearDown() override {
        USettings::rulSocialMode = SavedSocialMode;
        WorldTest::TearDown();
    }

    TRegion* Record(TFaction* faction, int32_t region, int32_t control) const {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        record->SetControl(control);
        Commons->Update(region, 16);
        return record;
    }
    static void SetShares(TDoubleList& list, std::initializer_list<std::pair<int32_t, int32_t>> shares) {
        list.Clear();
        for (const auto& [key, share] : shares) list.Add(key, share);
    }
    // A faction modifier of the whole faction.
    static void Modify(TFaction* faction, int32_t kind, int32_t value) {
        TFactionMod group;
        group.Modifiers.Add(kind, value);
        faction->CalcFactionModifiers(group);
    }

private:
    int32_t SavedSocialMode = USettings::rulSocialMode;
};

// 1000 people, 20 percent peasants (class 2, weight 100) and 20 percent
// upper class (class 5, weight 0); A controls the region with Control 50,
// B holds Control 30.
TEST_F(RegionPeopleTest, ClassesAndPopulationCountForTheControllerAndByControl) {
    USettings::rulSocialMode = 2;
    TRegionCmn* rc = Commons->Get(1);
    rc->SetPopServiles(300);
    rc->SetPopPeasants(200);
    rc->SetPopWorkers(100);
    rc->SetPopMiddleClass(100);
    rc->SetPopUpperClass(200);
    rc->SetPopAristocrats(100);
    TRegion* a = Record(A, 1, 50);
    TRegion* b = Record(B, 1, 30);
    ASSERT_EQ(Commons->GetController(1), A);
    ASSERT_EQ(rc->GetPopulation(), 1000);
    // Weighted: 270 + 200 + 90 + 90 + 0 + 25 = 675; the rest 325.
    struct Case {
        TRegion* Record;
        int32_t Classes[6];
        int32_t Owned, Rural, Taxable;
    } const cases[] = {
        // aristocrats 25 + round(37.5) = 38; rural round(162.5) = 162 (halves to even)
        {a, {285, 200, 95, 95, 100, 63}, 675, 162, 837},
        {b, {9, 0, 3, 3, 60, 22}, 0, 98, 98},
    };
    for (const Case& c : cases) {
        const TRegion* r = c.Record;
        const int32_t classes[6] = {r->GetPopClass1(), r->GetPopClass2(), r->GetPopClass3(),
                                    r->GetPopClass4(), r->GetPopClass5(), r->GetPopClass6()};
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(classes[i], c.Classes[i]) << r->GetFaction()->GetFactionTag() << " class " << i + 1;
        EXPECT_EQ(r->GetOwnedPop(), c.Owned) << r->GetFaction()->GetFactionTag();
        EXPECT_EQ(r->GetControlledRuralPop(), c.Rural) << r->GetFaction()->GetFactionTag();
        EXPECT_EQ(r->GetTaxablePop(), c.Taxable) << r->GetFaction()->GetFactionTag();
    }
}

// A's capital Plain (people 3 and 4, religion 5) and Ridge (people 4,
// religion 6) are its national regions; Coast holds people 7, religion 8.
TEST_F(RegionPeopleTest, PeoplesAndReligionsRelateThroughTheCapitalAndTheNationalRegions) {
    EXPECT_EQ(A->GetCapitalMainReligion(), -1); // no capital
    A->Capitals.Add(0, 1);
    EXPECT_EQ(A->GetCapitalMainReligion(), 0); // the capital has no religion
    SetShares(Commons->Get(0)->Ethnics, {{4, 40}, {3, 60}});
    SetShares(Commons->Get(0)->Religions, {{5, 70}, {6, 30}});
    SetShares(Commons->Get(1)->Ethnics, {{4, 100}});
    SetShares(Commons->Get(1)->Religions, {{6, 100}});
    SetShares(Commons->Get(2)->Ethnics, {{7, 100}});
    SetShares(Commons->Get(2)->Religions, {{8, 100}});
    EXPECT_EQ(A->GetCapitalMainGroup(), 5);
    A->NationalRgns.AddValue(0);
    A->NationalRgns.AddValue(1);

    const int32_t expected[3][2] = {{0, 0}, {1, 1}, {2, 2}}; // ethnic, religion per region
    for (int32_t region = 0; region < 3; ++region) {
        const TRegion* record = A->GetRegions().Fetch(region, true);
        EXPECT_EQ(record->GetEthnicRelation(), expected[region][0]) << region;
        EXPECT_EQ(record->GetReligionRelation(), expected[region][1]) << region;
    }
    // The lists were built on first use: each main group once.
    EXPECT_EQ(A->NationalEthnics.Count(), 2);
    EXPECT_TRUE(A->NationalEthnics.Contains(3, false) && A->NationalEthnics.Contains(4, false));
    EXPECT_EQ(A->MainReligions.Count(), 2);
    EXPECT_TRUE(A->MainReligions.Contains(5, false) && A->MainReligions.Contains(6, false));

    // A national region without people or religion adds nothing; collecting
    // again appends no duplicate; the main religions are rebuilt.
    A->NationalRgns.AddValue(2);
    SetShares(Commons->Get(2)->Ethnics, {});
    SetShares(Commons->Get(2)->Religions, {});
    A->CollectNationalEthnics();
    A->CalcMainReligions();
    EXPECT_EQ(A->NationalEthnics.Count(), 2);
    EXPECT_EQ(A->MainReligions.Count(), 2);
}

// Loyalty, education, contentment and development at 100 give 1.0; each
// point short of 100 lowers it by the setting per 10 points.
TEST_F(RegionPeopleTest, GrowthRateFollowsLoyaltyAttitudesPillageAndModifiers) {
    TRegion* record = Record(A, 2, 100);
    TRegionCmn* rc = Commons->Get(2);
    SetShares(rc->Ethnics, {{7, 100}});
    SetShares(rc->Religions, {{8, 100}});
    A->Capitals.Add(0, 1); // Plain: no people, no religion; no national regions
    A->NationalRgns.AddValue(0);
    struct Case {
        int32_t Loyalty, Education, Contentment, Development, Forage;
        double Expected;
    } const cases[] = {
        {100, 100, 100, 100, 0, 1.0},
        {50, 100, 100, 100, 0, 0.85},   // -3 per 10 points: 85
        {100, 80, 90, 60, 0, 0.97},   // +20 education, -3 contentment, -20 development
        {100, 100, 100, 100, 1, -4.0},  // pillaged: -500
    };
    for (const Case& c : cases) {
        record->SetLoyalty(c.Loyalty);
        rc->Education = c.Education;
        rc->Contentment = c.Contentment;
        rc->SetDevelopment(c.Development);
        rc->Forage = c.Forage;
        EXPECT_DOUBLE_EQ(record->GetPopGrowthRate(), c.Expected) << c.Loyalty << " " << c.Education;
    }
    // Neither the people nor the religion is A's: the modifiers of relation 2.
    rc->Education = rc->Contentment = 100;
    rc->SetDevelopment(100);
    rc->Forage = 0;
    record->SetLoyalty(100);
    Modify(A, 87, 50); // relation 0: not applied
    Modify(A, 89, -20);
    Modify(A, 92, 30);
    EXPECT_DOUBLE_EQ(record->GetPopGrowthRate(), 1.1);
}

TEST_F(RegionPeopleTest, MilitancyThreatDependsOnTheFactionsAttribute) {
    const TRegion* record = Record(A, 1, 100);
    struct Case {
        int32_t Attribute, Militancy;
        bool Threat;
    } const cases[] = {
        {3, 1, true}, {3, 0, false}, {2, 9, false}, {2, 10, true}, {1, 29, false}, {1, 30, true}, {-1, 30, true},
    };
    for (const Case& c : cases) {
        A->GetAttributes().SetAttribute(30, c.Attribute);
        Commons->Get(1)->Militancy = c.Militancy;
        EXPECT_EQ(record->IsMilitancyThreat(), c.Threat) << c.Attribute << " " << c.Militancy;
    }
}

TEST_F(RegionPeopleTest, TransportNetworkNeedsRailAndAQuarterOfFriendlyControl) {
    struct Case {
        int32_t Level, Control;
        bool Network;
    } const cases[] = {
        {3, 25, true}, {3, 24, false}, {4, 100, true}, {2, 100, false}, {131, 100, false}, {5, 100, false},
    };
    for (const Case& c : cases) {
        const TRegion* record = Record(A, 1, c.Control);
        Commons->Get(1)->TransportLvl = c.Level;
        EXPECT_EQ(record->HasTransportNetwork(), c.Network) << c.Level << " " << c.Control;
    }
}

// The fort trains kind 1 from level 2; the city is a piece of the city
// scape, which cannot be supplied under a Control of 20.
TEST_F(RegionPeopleTest, TrainingNeedsAStructureOfTheKindAtItsLevel) {
    StrucDefs->Get(FortDef)->RecovKind = 1;
    StrucDefs->Get(FortDef)->RplMinLevel = 2;
    StrucDefs->Get(CityDef)->IsCityScape = true;
    TRegion* record = Record(A, 1, 100);
    EXPECT_FALSE(record->CanTrainKind(1)); // no structure
    A->SetKind(3);
    EXPECT_TRUE(record->CanTrainKind(1)); // a tribal faction trains everywhere
    A->SetKind(0);
    TStructure* fort = PlaceStructure(A, 1, FortDef, 2);
    EXPECT_TRUE(record->CanTrainKind(1));
    EXPECT_FALSE(record->CanTrainKind(0));
    fort->Level = 1;
    EXPECT_FALSE(record->CanTrainKind(1));
    fort->Level = 3;
    StrucDefs->Get(FortDef)->RplMinLevel = 99;
    EXPECT_FALSE(record->CanTrainKind(1));
    StrucDefs->Get(FortDef)->RplMinLevel = 2;
    PlaceStructure(A, 1, CityDef, 1);
    EXPECT_TRUE(record->CanTrainKind(1));
    Record(A, 1, 20);
    EXPECT_FALSE(record->CanTrainKind(1)); // the city is cut off
}

TEST_F(RegionPeopleTest, StructuresAreCountedByKind) {
    for (int32_t def : {CityDef, FortDef, RedoubtDef, DepotDef}) PlaceStructure(A, 1, def, 1);
    const TRegion* record = A->GetRegions().Fetch(1, false);
    EXPECT_EQ(record->CountCities(), 1);
    EXPECT_EQ(record->CountForts(), 2);
    EXPECT_EQ(record->CountDepots(), 1);
    EXPECT_EQ(B->GetRegions().Fetch(1, true)->CountForts(), 0);
}

// The whole world of the stack tests, which has a weather model.
using RegionEntrenchmentTest = GameWorldTest;

TEST_F(RegionEntrenchmentTest, EntrenchmentsDecayByTheWeathersPercentage) {
    TRegion* record = Game->Factions()->Get(0)->GetRegions().Fetch(1, true);
    struct Case {
        int32_t Weather, Points, Expected, StructPoints, StructExpected;
    } const cases[] = {
        {1, 30, 27, 60, 54}, // mud, 10 percent
        {1, 3, 3, 6, 5},     // 0.3 rounds to 0, 0.6 to 1
        {1, 15, 13, 25, 23}, // 1.5 rounds to 2, 2.5 to 2
        {0, 30, 28, 50, 48}, // fair, 5 percent: 1.5 rounds to 2, 2.5 to 2
        {4, 0, 0, 1, 1},
        {-1, 30, 30, 60, 60}, // no weather: no decay
    };
    for (const Case& c : cases) {
        Game->Weather()->SetWeather(1, c.Weather);
        record->SetEntrenchPts(c.Points);
        record->SetEntrenchPtsStruct(c.StructPoints);
        record->DecayEntrenchments();
        EXPECT_EQ(record->GetEntrenchPts(), c.Expected) << c.Weather << " " << c.Points;
        EXPECT_EQ(record->GetEntrenchPtsStruct(), c.StructExpected) << c.Weather << " " << c.StructPoints;
    }
}

} // namespace
