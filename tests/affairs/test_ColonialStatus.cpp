// The colonial module's turn work over area 2 (regions 2, 3 the capital,
// and 4): the status update that spreads the capital's colonizer over the
// area and lets the others decay, the money cost of the colonies, the roll
// that raises a sphere of influence, and the colonies window's ranking.
#include "world/ColonialWorldTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "factions/UBalanceDetails.h"
#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts from the same small world: area 2 with capital 3, Human of kind 0, Computer of
// kind 1, and thresholds and costs fixed so that the expected figures can be worked out by hand. A
// change to a value in SetUp changes the numbers that the tests spell out.
class ColonialStatusTest : public ColonialWorldTest {
protected:
    void SetUp() override {
        ColonialWorldTest::SetUp();
        USettings::rulColonialMode = 2;
        USettings::colSOIValDefault = -5;
        // A faction's points in a region other than the capital reach status 1 at 24 and status 2
        // at 40; the tests place their figures on either side of these two.
        USettings::colMinCPOtherProtec = 24;
        USettings::colMinCPOtherColo = 40;
        USettings::colCPFractionKeepCol = 30;
        USettings::colCPFracSpeedDecayCol = -2;
        USettings::colProtMoneyCostsPer100H = 5;
        USettings::colProtMoneyCostsPerRgnH = 10;
        USettings::colColMoneyCostsPer100H = 10;
        USettings::colColMoneyCostsPerRgnH = 7;
        Module = &LoadModule("2|3\r\n");
        Human->SetKind(0);
        Computer->SetKind(1);
        // A fixed seed makes random draws repeat from run to run.
        UGlobProc::RandSeed(5);
    }
    void TearDown() override {
        // This pointer is static and outlives the fixture, so it is cleared here; the tests' local
        // `defs` have already gone out of scope when TearDown runs.
        UStrucDef::StrucDefs = nullptr;
        Saved.Restore();
        ColonialWorldTest::TearDown();
    }
    // The faction's standing in the region, and the region commons told.
    TRegion* Standing(TFaction* faction, int32_t region, int32_t status, int32_t penetration) const {
        // With true the fetch has to yield a record even where the faction had none, since the
        // result is used without a check.
        TRegion* record = faction->GetRegions().Fetch(region, true);
        record->ColonialStatus = status;
        record->ColonialPenetration = penetration;
        // Has to follow the two writes above, so that the commons takes in the new standing and
        // not the old one.
        World.RegionCmns()->Update(region, 16);
        return record;
    }
    static std::vector<std::string> Titles(TFaction& faction) {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < faction.GetGameEvents().Count(); ++i)
            titles.push_back(faction.GetGameEvents().Get(i)->Title);
        return titles;
    }

    // Not owned here. A test that loads another module must assign this again, as the ranking test
    // does.
    TColonialModule* Module = nullptr;

private:
    // The member initialisers read the static settings while the fixture is constructed, which
    // GoogleTest does before SetUp, so they hold the values from before the test. A setting newly
    // changed in SetUp needs a field here and a line in Restore.
    struct TSaved {
        int32_t Mode = USettings::rulColonialMode, Default = USettings::colSOIValDefault,
                Protec = USettings::colMinCPOtherProtec, Colo = USettings::colMinCPOtherColo,
                Keep = USettings::colCPFractionKeepCol, Speed = USettings::colCPFracSpeedDecayCol,
                Prot100 = USettings::colProtMoneyCostsPer100H, ProtRgn = USettings::colProtMoneyCostsPerRgnH,
                Col100 = USettings::colColMoneyCostsPer100H, ColRgn = USettings::colColMoneyCostsPerRgnH;
        void Restore() const {
            USettings::rulColonialMode = Mode;
            USettings::colSOIValDefault = Default;
            USettings::colMinCPOtherProtec = Protec;
            USettings::colMinCPOtherColo = Colo;
            USettings::colCPFractionKeepCol = Keep;
            USettings::colCPFracSpeedDecayCol = Speed;
            USettings::colProtMoneyCostsPer100H = Prot100;
            USettings::colProtMoneyCostsPerRgnH = ProtRgn;
            USettings::colColMoneyCostsPer100H = Col100;
            USettings::colColMoneyCostsPerRgnH = ColRgn;
        }
    } Saved;
};

// Human holds the capital with status 1, so his points in region 2 grow by one per update until
// they reach 24: 10 + 1 + 13 = 24. The status follows one update later.
TEST_F(ColonialStatusTest, TheCapitalsColonizerGrowsIntoTheAreaAndOwnsIt) {
    Standing(Human, 3, 1, 60);
    TRegion* own = Standing(Human, 2, -1, 10);
    TRegion* rival = Standing(Computer, 2, 1, 30);
    TRegion* empty = Standing(Computer, 4, 0, 0);
    // The first argument is the UID of the area to update, -1 for every area; the second switches
    // on the decay of the other factions.
    Module->UpdateColonialStatus(-1, false);
    // A point a turn below the protectorate threshold, and the region is his.
    EXPECT_EQ(own->ColonialStatus, 0);
    EXPECT_EQ(own->ColonialPenetration, 11);
    EXPECT_EQ(World.RegionCmns()->Get(2)->LegitOwnerUID, Human->UID);
    EXPECT_EQ(World.RegionCmns()->Get(2)->LegitOwner, Human);
    // The rival without standing at the capital keeps no status above 0.
    EXPECT_EQ(rival->ColonialStatus, 0);
    EXPECT_EQ(rival->ColonialPenetration, 30);
    // A record with neither status nor points drops from 0 to -1.
    EXPECT_EQ(empty->ColonialStatus, -1);
    for (int32_t turn = 0; turn < 13; ++turn) Module->UpdateColonialStatus(2, false);
    EXPECT_EQ(own->ColonialPenetration, 24);
    EXPECT_EQ(own->ColonialStatus, 0);
    // At 24 the points stop growing and the status rises instead. The update that brought them
    // from 23 to 24 had still left it at 0.
    Module->UpdateColonialStatus(2, false);
    EXPECT_EQ(own->ColonialPenetration, 24);
    EXPECT_EQ(own->ColonialStatus, 1);
    // Another area's UID leaves this one alone.
    own->SetColonialStatus(0);
    // With 24 points an update of area 2 would raise the status to 1 again, as it did above, so
    // the 0 shows that the area filter works.
    Module->UpdateColonialStatus(3, false);
    EXPECT_EQ(own->ColonialStatus, 0);
}

// The region's colonizer has 50 points and 30 percent of that, 15, is what another faction keeps.
// Above it the other loses 2 points per update, so 60 becomes 58.
TEST_F(ColonialStatusTest, OthersDecayUnderAColonyOnlyWithTheDecayFlag) {
    Standing(Human, 3, 2, 80);
    TRegion* colonizer = Standing(Human, 4, 2, 50);
    struct Case {
        bool Decay;
        int32_t Before, After;
    } const cases[] = {
        {true, 60, 58}, // keep round(50 x 30 / 100) = 15 < 60
        {true, 15, 15}, // at the share kept
        {false, 60, 60},
        {true, 101, 101}, // absorbed: never touched
    };
    for (const Case& c : cases) {
        // Writes the same record anew for each case, so one case's decay does not carry over into
        // the next.
        TRegion* other = Standing(Computer, 4, 0, c.Before);
        Module->UpdateColonialStatus(-1, c.Decay);
        EXPECT_EQ(other->ColonialPenetration, c.After) << c.Decay << " " << c.Before;
        EXPECT_EQ(colonizer->ColonialStatus, 2);
    }
}

// The test never calls UpdateColonialStatus itself: building the structure lifts the capital from
// 1 to 2, and that change alone must set off the update of region 2.
TEST_F(ColonialStatusTest, ACapitalRaisedByAStructureSpreadsItsStatusAtOnce) {
    auto defs = LoadStructureDefs(Dir, {"Name = Residency\r\nOnBuildChangeColStatusTo = 2\r\n"});
    TRegion* capital = Standing(Human, 3, 1, 60);
    TRegion* own = Standing(Human, 2, 0, 50);
    TStructure* residency = PlaceStructure(Human, 3, 0, 1);
    residency->ApplyBuildEffects();
    EXPECT_EQ(capital->ColonialStatus, 2);
    // The area recomputed: 50 reaches the colony threshold 40.
    EXPECT_EQ(own->ColonialStatus, 2);
}

TEST_F(ColonialStatusTest, TheColonizerStartsTheStructureOfTheCapitalsStatus) {
    auto defs = LoadStructureDefs(Dir, {"Name = Protectorate\r\nAttributes = *ColProtectorate*\r\n",
                                        "Name = Colony\r\nAttributes = *ColColony*\r\n"});
    // Status 2 selects the definition with the colony attribute, although the protectorate's comes
    // first in the list.
    TRegion* capital = Standing(Human, 3, 2, 80);
    Module->UpdateColonialStatus(-1, false);
    // An ASSERT, because the next line reads entry 0.
    ASSERT_EQ(capital->GetStructures().Count(), 1);
    const TStructure& started = *capital->GetStructures().Get(0);
    EXPECT_EQ(started.GetDef()->Name, "Colony");
    EXPECT_EQ(started.Level, 1);
    // The build test refuses a second one.
    Module->UpdateColonialStatus(-1, false);
    EXPECT_EQ(capital->GetStructures().Count(), 1);
}

// Only the points differ between the two regions: Human's 30 in region 2 reach the 24 needed and
// he takes the city, while his 20 in region 4 do not.
TEST_F(ColonialStatusTest, ATribalCityPassesToTheColonizerOfAProtectorate) {
    auto defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\n"});
    Computer->SetKind(3);
    Standing(Human, 3, 1, 60);
    Standing(Human, 2, 0, 30);
    Standing(Human, 4, 0, 20); // below colMinCPOtherProtec
    for (const int32_t region : {2, 4}) {
        PlaceStructure(Computer, region, 0, 1);
        World.RegionCmns()->Update(region, 16);
    }
    Module->UpdateColonialStatus(-1, false);
    TStructure* city = nullptr;
    EXPECT_EQ(World.RegionCmns()->GetCityOwner(2, city), Human);
    EXPECT_EQ(World.RegionCmns()->GetCityOwner(4, city), Computer);
}

// Region 7 lies outside area 2, so the loss comes from the faction's kind and not from the work on
// an area.
TEST_F(ColonialStatusTest, TribalFactionsLoseTheirColonialStanding) {
    Computer->SetKind(3);
    TRegion* outside = Standing(Computer, 7, 2, 40);
    Module->UpdateColonialStatus(-1, false);
    EXPECT_EQ(outside->ColonialPenetration, 0);
    EXPECT_EQ(outside->ColonialStatus, 0);
}

// The cost of a region is (population x rate / 1000 + fixed part) x a percentage that falls with
// development: 150 at development 0 and 100 at 50. Rate and fixed part depend on the status, 5 and
// 10 for status 1, 10 and 7 for status 2.
TEST_F(ColonialStatusTest, ColoniesCostByPopulationStatusAndDevelopment) {
    TRegionCmns& commons = *World.RegionCmns();
    Standing(Human, 3, 2, 80);
    Standing(Human, 2, 2, 50);
    Standing(Human, 4, 1, 30);
    commons.Get(3)->SetPopulation(0);
    commons.Get(3)->SetDevelopment(50);
    commons.Get(2)->SetPopulation(20000);
    commons.Get(2)->SetDevelopment(50);
    commons.Get(4)->SetPopulation(10000);
    commons.Get(4)->SetDevelopment(0);
    // Capital: (0 + 7) x 100 / 100 = 7; region 2: (200 + 7) x 100 / 100 =
    // 207; region 4 (status 1): (50 + 10) x 150 / 100 = 90.
    TDoubleList list;
    Module->CalcColonialCostList(list, nullptr, -1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Keys.GetValue(0), Human->UID);
    // 7 + 207 + 90. GetColonialCosts below gives this in hundreds, hence 3.
    EXPECT_EQ(list.Values.GetValue(0), 304);
    EXPECT_EQ(Module->GetColonialCosts(Human, 2), 3);
    EXPECT_EQ(Module->GetColonialCosts(Computer, -1), 0);
    EXPECT_EQ(Module->GetColonialCosts(Human, 3), 0);
    // The overall balance charges the money cost of every area.
    TDoubleList costs, income, net;
    Human->GetOverallBalance(costs, income, net, false, true, false, false, false);
    EXPECT_EQ(Human->BalanceDetails->ColonialCosts, -3);
    // A region out of play costs nothing; a colonizer of kind 2 pays nothing.
    commons.Get(2)->BlockState = 2;
    Module->CalcColonialCostList(list, Human, -1);
    // 304 less the 207 of region 2. The list still held 304 before the call, so it is started
    // afresh and not added to.
    EXPECT_EQ(list.Values.GetValue(0), 97);
    Human->SetKind(2);
    Module->CalcColonialCostList(list, nullptr, -1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ColonialStatusTest, StructuresAtTheCapitalMayRaiseTheSphereOfInfluence) {
    // A colonial structure of MinCP 10000 adds 1000: every roll succeeds.
    auto defs = LoadStructureDefs(Dir, {"Name = Post\r\nColonialStructure = 1\r\nMinCP = 10000\r\n"});
    Standing(Human, 3, 0, 30);
    Human->SOIList.UpdateValue(2, 3, false, false);
    Human->CalcSOIValues();
    // The control run: 30 points at the capital alone raise nothing, so the rise after
    // PlaceStructure is due to the structure.
    Module->CheckSOIImprovement();
    EXPECT_EQ(Human->SOIList.GetValue(2), 3); // nothing stands there yet
    EXPECT_TRUE(Titles(*Human).empty());
    PlaceStructure(Human, 3, 0, 1);
    Module->CheckSOIImprovement();
    EXPECT_EQ(Human->SOIList.GetValue(2), 4);
    ASSERT_EQ(Titles(*Human), std::vector<std::string>{"strSOIImproved"});
    const TGameEvent& told = *Human->GetGameEvents().Get(0);
    // The event points at the capital, not at the area; the area's name, the capital's name and
    // the new value travel as its substitutions.
    EXPECT_EQ(told.RegionUID, 3);
    EXPECT_EQ((std::vector<std::string>{told.Sub1, told.Sub2, told.Sub3}),
              (std::vector<std::string>{"Free Lands", "R3", "4"}));
    // At the ceiling |colSOIValDefault| nothing grows, nor for kind 2.
    Human->SOIList.UpdateValue(2, 5, false, false);
    Human->CalcSOIValues();
    Module->CheckSOIImprovement();
    EXPECT_EQ(Human->SOIList.GetValue(2), 5);
    Human->SOIList.UpdateValue(2, 1, false, false);
    Human->CalcSOIValues();
    // The value 1 is well below the ceiling of 5, so only the kind can hold it back here.
    Human->SetKind(2);
    Module->CheckSOIImprovement();
    EXPECT_EQ(Human->SOIList.GetValue(2), 1);
}

// The three lists run in parallel: entry i of each belongs to the same area. In `own` the keys are
// area UIDs, in the other two they are faction UIDs. Areas come by falling weight, so area 3 with
// 8 precedes area 2 with 6.
TEST_F(ColonialStatusTest, TheRankingListsTheAreasOfInfluenceWithTheirLeaders) {
    Module = &LoadModule("2|3\r\n3|5\r\n");
    Human->SOIList.UpdateValue(2, 2, false, false); // weight 2 x 3 regions = 6
    Human->SOIList.UpdateValue(3, 4, false, false); // weight 4 x 2 regions = 8
    Human->CalcSOIValues();
    Standing(Human, 3, 0, 30);
    Standing(Human, 2, 0, 10);
    Standing(Human, 4, 0, 0);
    Standing(Computer, 4, 0, 0);
    Standing(Computer, 5, 0, 40);
    TDoubleList own, leader, runnerUp;
    Module->GetAreasRanking(Human, own, leader, runnerUp);
    // Area 3 first. Averages with the capital weighted by the region count.
    ASSERT_EQ(own.GetCount(), 2);
    EXPECT_EQ(own.Keys.GetValue(0), 3);
    EXPECT_EQ(own.Keys.GetValue(1), 2);
    // Human has no points in area 3; his influence alone puts the area on the list.
    EXPECT_EQ(own.Values.GetValue(0), 0);
    EXPECT_EQ(own.Values.GetValue(1), 20); // (3 x 30 + 10 + 0) / 5
    EXPECT_EQ(leader.Keys.GetValue(0), Computer->UID);
    EXPECT_EQ(leader.Values.GetValue(0), 27); // (2 x 40 + 0) / 3
    EXPECT_EQ(runnerUp.Keys.GetValue(0), -1);
    EXPECT_EQ(runnerUp.Values.GetValue(0), 0);
    // Computer's only record in area 2 holds 0 points, which does not make it a leader, so the key
    // is -1.
    EXPECT_EQ(leader.Keys.GetValue(1), -1);
}

} // namespace
