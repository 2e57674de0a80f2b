// Population of a region common: class arithmetic with its random rounds,
// shares and weights, attitudes, the peoples' and religions' share lists,
// resources, and the population block of the game file (exact lines, round
// trip through the whole game text, and a file written before the block).
#include "world/WorldTest.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Fixture around region 1, whose people are kept both as a stored total and as six class counts.
// The three settings below are static and outlive a test, so they are read while the fixture is
// constructed, before SetUp changes the social mode, and put back in TearDown.
class RegionPopulationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        USettings::rulSocialMode = 2; // the population is the sum of its classes
        // Borrowed from Commons. Loading a world creates its regions again, so a test that loads
        // must fetch the region anew and not go on with this pointer.
        Rc = Commons->Get(1);
    }
    void TearDown() override {
        USettings::rulSocialMode = SavedSocialMode;
        ULocalize::TurnsPerYear = SavedTurnsPerYear; // a load sets both
        UGlobProc::DaysPerTurn = SavedDaysPerTurn;
        WorldTest::TearDown();
    }

    // Classes in the order serviles, peasants, workers, middle, upper, aristocrats.
    void SetClasses(TRegionCmn* rc, std::array<int32_t, 6> c) {
        // Writes the fields directly, past the setters and their limits. The stored Population
        // keeps its old value, so a test that needs the total either relies on social mode 2 or
        // sets Population itself.
        rc->Serviles = c[0];
        rc->Peasants = c[1];
        rc->Workers = c[2];
        rc->MiddleClass = c[3];
        rc->UpperClass = c[4];
        rc->Aristocrats = c[5];
    }
    static std::array<int32_t, 6> Classes(const TRegionCmn* rc) {
        return {rc->Serviles, rc->Peasants, rc->Workers, rc->MiddleClass, rc->UpperClass, rc->Aristocrats};
    }
    // Replaces the whole list. The shares go in as given, not scaled to 100, and in the order
    // given; the expected serialized texts depend on that order.
    static void SetShares(TDoubleList& list, std::initializer_list<std::pair<int32_t, int32_t>> shares) {
        list.Clear();
        for (const auto& [key, share] : shares) list.Add(key, share);
    }
    // The number of percentage rolls the action makes: the seeded
    // generator's next draw after it, found again after that many rolls.
    template <typename F> static int32_t RollsOf(F action) {
        // The action runs once, so its effects on the region and on captured variables stay. It
        // must not reseed the generator and must draw nothing but percentage rolls, or no number
        // of Dice(100) calls leads to the same next draw. The wide range of 1000000 makes a chance
        // match at a smaller count unlikely.
        UGlobProc::RandSeed(11);
        action();
        const int32_t next = UGlobProc::Random(1000000);
        // Tries the counts upwards, each from the same seed, so the smallest matching count is
        // returned. An action with 2000 rolls or more is not found and ends in -1.
        for (int32_t n = 0; n < 2000; ++n) {
            UGlobProc::RandSeed(11);
            for (int32_t i = 0; i < n; ++i) UGlobProc::Dice(100);
            if (UGlobProc::Random(1000000) == next) return n;
        }
        return -1;
    }

    TRegionCmn* Rc = nullptr;

private:
    // Initialised with the fixture object, before SetUp runs, so these hold the values from
    // outside the test.
    int32_t SavedSocialMode = USettings::rulSocialMode;
    int32_t SavedTurnsPerYear = ULocalize::TurnsPerYear;
    int32_t SavedDaysPerTurn = UGlobProc::DaysPerTurn;
};

} // namespace

// With one class flagged there is no draw: that class takes the amount down to a floor of 0. The
// flags do not follow the order of SetClasses: the workers' flag is the fourth of the six, while
// workers are the third class there.
TEST_F(RegionPopulationTest, OneFlaggedClassTakesTheWholeAmount) {
    struct Case {
        int32_t Amount;
        int32_t Workers;
        int32_t WorkersAfter;
        bool Result;
    };
    const Case cases[] = {
        {-5, 3, 0, false}, // cannot give five: stops at 0
        {-3, 3, 0, true},
        {7, 3, 10, true},
    };
    for (const Case& c : cases) {
        SetClasses(Rc, {4, 0, c.Workers, 0, 0, 0});
        // False does not mean that nothing happened. Taking 5 from 3 workers empties the class and
        // still returns false, because 2 could not be taken.
        EXPECT_EQ(Rc->ChangePopulation(c.Amount, false, false, false, true, false, false), c.Result) << c.Amount;
        EXPECT_EQ(Rc->Workers, c.WorkersAfter) << c.Amount;
        // The call also refreshes the stored total: 4 untouched serviles plus 3 + 7 = 10 workers
        // give 14.
        EXPECT_EQ(Rc->Population, 4 + c.WorkersAfter) << c.Amount;
        EXPECT_EQ(Rc->Serviles, 4);
    }
}

// An amount of 0 counts as success. An empty region refuses growth as well as loss, since a class
// without people has no share to grow by, even when it is the one flagged class.
TEST_F(RegionPopulationTest, NothingToChangeOrNobodyToChange) {
    SetClasses(Rc, {0, 0, 3, 0, 0, 0});
    EXPECT_TRUE(Rc->ChangePopulation(0, false, false, false, true, false, false));
    SetClasses(Rc, {0, 0, 0, 0, 0, 0});
    for (const int32_t amount : {5, -5}) {
        EXPECT_FALSE(Rc->ChangePopulation(amount, true, true, true, true, true, true)) << amount;
        EXPECT_FALSE(Rc->ChangePopulation(amount, false, false, false, true, false, false)) << amount;
        EXPECT_EQ(Classes(Rc), (std::array<int32_t, 6>{}));
    }
}

TEST_F(RegionPopulationTest, SeveralClassesChangeByTheirShares) {
    // Half peasants, half workers: the other classes hold no share and never grow.
    SetClasses(Rc, {0, 50, 50, 0, 0, 0});
    // A fixed seed makes the draws repeatable. The split between peasants and workers still
    // depends on them, so the checks look at sums: 100 + 10 = 110 here, and 100 - 10 = 90 below.
    UGlobProc::RandSeed(5);
    EXPECT_TRUE(Rc->ChangePopulation(10, true, true, true, true, true, true));
    EXPECT_EQ(Rc->GetPopulation(), 110);
    EXPECT_EQ(Rc->Serviles + Rc->MiddleClass + Rc->UpperClass + Rc->Aristocrats, 0);

    SetClasses(Rc, {0, 50, 50, 0, 0, 0});
    EXPECT_TRUE(Rc->ChangePopulation(-10, true, true, true, true, true, true));
    EXPECT_EQ(Rc->Peasants + Rc->Workers, 90);

    // No flagged class has a share: the rounds run out, max(10 x 10, 100 + 1)
    // of them, two rolls each, and nobody is placed.
    SetClasses(Rc, {0, 0, 100, 0, 0, 0});
    bool result = true;
    // The population side decides the limit here: 10 x 10 = 100 rounds is less than 100 + 1 = 101,
    // and 101 rounds of two rolls make 202.
    EXPECT_EQ(RollsOf([&] { result = Rc->ChangePopulation(10, true, true, false, false, false, false); }), 202);
    EXPECT_FALSE(result);
    EXPECT_EQ(Classes(Rc), (std::array<int32_t, 6>{0, 0, 100, 0, 0, 0}));
    // Ten times the amount when that is more: 200 rounds.
    SetClasses(Rc, {0, 0, 10, 0, 0, 0});
    // Here 20 x 10 = 200 beats 10 + 1 = 11, and two rolls a round make 400, well inside the range
    // RollsOf searches.
    EXPECT_EQ(RollsOf([&] { result = Rc->ChangePopulation(20, true, true, false, false, false, false); }), 400);
    EXPECT_FALSE(result);
}

TEST_F(RegionPopulationTest, SharesWeightsAndSetters) {
    SetClasses(Rc, {100, 100, 100, 100, 100, 100});
    // With 100 people in each class the six weights together come to 3.95, and the rest is what
    // the weighting leaves out: 600 - 395 = 205.
    EXPECT_EQ(Rc->GetWeightedPopulation(), 395);
    EXPECT_EQ(Rc->GetPopulationRest(), 205);
    // 1 of 8 is 12.5 %: halves go to the even neighbour.
    SetClasses(Rc, {1, 7, 0, 0, 0, 0});
    EXPECT_EQ(Rc->GetServilesShare(), 12);
    // 7 of 8 is 87.5 %, which goes up to the even 88, so the two shares still add up to 100.
    EXPECT_EQ(Rc->GetPeasantsShare(), 88);
    SetClasses(Rc, {0, 0, 0, 0, 0, 0});
    // An empty region gives a share of 0 instead of dividing by a total of 0.
    EXPECT_EQ(Rc->GetWorkersShare(), 0);

    // Without the social mode the stored total stands for itself.
    USettings::rulSocialMode = 1;
    // In mode 1 the class counts do not feed the total. The setters hold negative input at 0, and
    // the peasants' share is measured against the stored total: 100 of 400 is 25 %.
    Rc->SetPopulation(-40);
    EXPECT_EQ(Rc->GetPopulation(), 0);
    Rc->SetPopulation(400);
    Rc->SetPopWorkers(-3);
    Rc->SetPopPeasants(100);
    EXPECT_EQ(Rc->GetPopulation(), 400);
    EXPECT_EQ(Rc->GetPeasantsShare(), 25);
    EXPECT_EQ(Rc->Workers, 0);
    // What is cleared depends on the mode: in mode 1 the stored total goes and the 100 peasants
    // stay, while in mode 2 the classes are emptied too.
    Rc->ClearPopulation();
    EXPECT_EQ(Rc->GetPopulationValue(), 0);
    EXPECT_EQ(Rc->Peasants, 100);
    USettings::rulSocialMode = 2;
    Rc->ClearPopulation();
    EXPECT_EQ(Rc->Peasants, 0);

    // The three attitudes are percentages, and their setters hold them within 0 and 100.
    Rc->SetEducation(130);
    Rc->SetMilitancy(-4);
    Rc->SetContentment(55);
    EXPECT_EQ((std::array<int32_t, 3>{Rc->Education, Rc->Militancy, Rc->Contentment}),
              (std::array<int32_t, 3>{100, 0, 55}));
}

TEST_F(RegionPopulationTest, AttitudesByClassAndByPeople) {
    SetClasses(Rc, {0, 0, 100, 0, 0, 0}); // workers only: share 100
    Rc->Militancy = 20;
    // Each class has its own change, weighted by its share in the population. Workers hold 100 %,
    // so their 10 counts in full and the 50s of the empty classes add nothing: 20 + 10 = 30. The
    // workers' value is again the fourth.
    Rc->ChgMilitancyByClass(50, 50, 50, 10, 50, 50, false);
    EXPECT_EQ(Rc->Militancy, 30);
    // With the last argument true the changes are in hundredths of a percent, so 300 adds 3 and
    // not 300.
    Rc->ChgMilitancyByClass(0, 0, 0, 300, 0, 0, true); // 300 x 100 / 10000
    EXPECT_EQ(Rc->Militancy, 33);
    Rc->Contentment = 95;
    // The result is held at the ends of the scale: 95 + 20 stops at 100, and 5 - 20 below stops at
    // 0.
    Rc->ChgContentmentByClass(0, 0, 0, 20, 0, 0, false);
    EXPECT_EQ(Rc->Contentment, 100);
    Rc->Education = 5;
    Rc->ChgEducationByClass(0, 0, 0, -20, 0, 0, false);
    EXPECT_EQ(Rc->Education, 0);

    SetShares(Rc->Ethnics, {{3, 50}});
    SetShares(Rc->Religions, {{8, 25}});
    Rc->Contentment = Rc->Education = Rc->Militancy = 50;
    Rc->ChgPopDataByEthnic(4, 400, 400, 400); // no such people
    // The changes come as contentment, education, militancy, in hundredths and weighted by the
    // people's share of 50: 200 x 50 / 10000 = 1, -400 gives -2 and 2000 gives 10. A people
    // missing from the list changes nothing.
    Rc->ChgPopDataByEthnic(3, 200, -400, 2000);
    EXPECT_EQ((std::array<int32_t, 3>{Rc->Contentment, Rc->Education, Rc->Militancy}),
              (std::array<int32_t, 3>{51, 48, 60}));
    // Religion 8 has a share of 25, so -800 x 25 / 10000 = -2 for contentment and 400 gives +1 for
    // militancy.
    Rc->ChgPopDataByReligion(8, -800, 0, 400);
    EXPECT_EQ((std::array<int32_t, 3>{Rc->Contentment, Rc->Education, Rc->Militancy}),
              (std::array<int32_t, 3>{49, 48, 61}));
}

TEST_F(RegionPopulationTest, MainAndSecondPeopleAndReligion) {
    EXPECT_EQ(Commons->GetMainEthnic(1), -1);
    EXPECT_EQ(Commons->GetSecondEthnic(1), -1);
    // Peoples 4 and 9 tie at 40. The main one is 4, which is both earlier in the list and the
    // lower number, and 9 becomes the second.
    SetShares(Rc->Ethnics, {{7, 20}, {4, 40}, {9, 40}});
    EXPECT_EQ(Commons->GetMainEthnic(1), 4);
    EXPECT_EQ(Commons->GetSecondEthnic(1), 9);
    EXPECT_EQ(Commons->GetEthnicShare(1, 9), 40);
    EXPECT_EQ(Commons->GetEthnicShare(1, 5), 0);
    EXPECT_EQ(Commons->GetEthnicTotal(1), 100);

    SetShares(Rc->Religions, {{2, 70}, {6, 30}});
    EXPECT_EQ(Commons->GetMainReligion(1, -1), 2);
    // The second argument names a religion to pass over, and -1 passes over none. If the one
    // passed over is the only one, the answer is -1.
    EXPECT_EQ(Commons->GetMainReligion(1, 2), 6);
    SetShares(Rc->Religions, {{2, 70}});
    EXPECT_EQ(Commons->GetMainReligion(1, 2), -1);

    // Drawn by share; the main one left out on request; nothing from nothing.
    std::set<int32_t> drawn;
    // The main people 4 is left out, which leaves shares of 20 and 40. Over 200 draws it is
    // practically certain that both 7 and 9 turn up.
    for (int32_t i = 0; i < 200; ++i) drawn.insert(Commons->PickRandomEthnic(1, true));
    EXPECT_EQ(drawn, (std::set<int32_t>{7, 9}));
    EXPECT_EQ(Commons->PickRandomReligion(1, true), ZUProcUtils::NoValue);
    EXPECT_EQ(Commons->PickRandomReligion(1, false), 2);
}

// The changed share takes the plain delta, and the others are multiplied by 100 / (100 + delta).
// For 50 and 50 with +10, the first becomes 60 and the second 50 x 100 / 110 = 45.45, so 45 or 46
// by chance. The list is not brought to a total of 100. A share that falls to 0 leaves the list,
// and a loss for a missing key does nothing.
TEST_F(RegionPopulationTest, ChangedShareRescalesTheOthers) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> Before;
        int32_t Key, Delta;
        std::vector<std::pair<int32_t, int32_t>> Low, High; // the two roundings
    };
    const Case cases[] = {
        {{{1, 50}, {2, 50}}, 1, 10, {{1, 60}, {2, 45}}, {{1, 60}, {2, 46}}},
        {{{1, 60}, {2, 40}}, 1, 20, {{1, 80}, {2, 33}}, {{1, 80}, {2, 34}}},
        {{{1, 60}, {2, 40}}, 1, -60, {{2, 100}}, {{2, 100}}},
        {{{1, 60}, {2, 40}}, 3, 25, {{1, 48}, {2, 32}, {3, 25}}, {{1, 48}, {2, 32}, {3, 25}}},
        {{{1, 60}, {2, 40}}, 3, -5, {{1, 60}, {2, 40}}, {{1, 60}, {2, 40}}},
        {{{1, 60}, {2, 40}}, 2, 0, {{1, 60}, {2, 40}}, {{1, 60}, {2, 40}}},
    };
    // Sorted by key, so that the order inside the list does not matter to the comparison.
    const auto pairs = [](const TDoubleList& list) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.emplace_back(list.Keys.GetValue(i), list.Values.GetValue(i));
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        std::set<std::vector<std::pair<int32_t, int32_t>>> seen;
        // The 40 seeds are there to meet both roundings. Peoples and religions go through the same
        // cases into one set, so a result of either list that is not expected fails the case.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            UGlobProc::RandSeed(seed);
            Rc->Ethnics.Clear();
            for (const auto& [key, share] : c.Before) Rc->Ethnics.Add(key, share);
            Commons->ChangeEthnicShare(1, c.Key, c.Delta);
            seen.insert(pairs(Rc->Ethnics));
            Rc->Religions.Clear();
            for (const auto& [key, share] : c.Before) Rc->Religions.Add(key, share);
            Commons->ChangeReligionShare(1, c.Key, c.Delta);
            seen.insert(pairs(Rc->Religions));
        }
        // When the division comes out even, Low and High are equal and the set holds a single
        // entry. So 60 x 100 / 125 = 48 must come out the same for every seed.
        std::set<std::vector<std::pair<int32_t, int32_t>>> expected = {c.Low, c.High};
        EXPECT_EQ(seen, expected) << c.Key << " " << c.Delta;
    }
}

TEST_F(RegionPopulationTest, AddedPeopleRaiseTheirShares) {
    SetClasses(Rc, {0, 0, 100, 0, 0, 0});
    SetShares(Rc->Ethnics, {{1, 100}});
    // 100 more make 200: their part is 100 x 100 / 300.
    Rc->AddPopulation(100, 2, -1);
    EXPECT_EQ(Rc->Workers, 200);
    const int32_t part = Commons->GetEthnicShare(1, 2);
    EXPECT_TRUE(part == 33 || part == 34) << part;
    EXPECT_EQ(Commons->GetReligionTotal(1), 0);

    // Taking half of 100 leaves 50 - 50 = 0 to measure against: no share moves.
    SetClasses(Rc, {0, 0, 100, 0, 0, 0});
    SetShares(Rc->Ethnics, {{1, 100}});
    SetShares(Rc->Religions, {{5, 100}});
    Rc->AddPopulation(-50, 1, 5);
    EXPECT_EQ(Rc->Workers, 50);
    EXPECT_EQ(Commons->GetEthnicShare(1, 1), 100);
    EXPECT_EQ(Commons->GetReligionShare(1, 5), 100);

    // 20 less 12 leave 8 - 12 = -4 to measure against: no share moves
    // either. 20 less 8 leave 12 - 8 = 4: a part of -200, held at -100
    // (a share a script raised above 100 keeps the rest).
    for (const auto& [removed, left] : {std::pair{12, 150}, std::pair{8, 50}}) {
        SCOPED_TRACE(removed);
        SetClasses(Rc, {0, 0, 20, 0, 0, 0});
        // Starting at 150 makes the limit visible: 150 - 100 = 50 remains, where the full -200
        // would have used up the share.
        SetShares(Rc->Ethnics, {{1, 150}});
        Rc->AddPopulation(-removed, 1, -1);
        EXPECT_EQ(Rc->Workers, 20 - removed);
        EXPECT_EQ(Commons->GetEthnicShare(1, 1), left);
    }
}

TEST_F(RegionPopulationTest, ResourcesDiscoveredFreeAndPicked) {
    EXPECT_EQ(Commons->PickDiscoveredResource(1), -1);
    EXPECT_EQ(Commons->PickUndiscoveredResource(1), -1);
    EXPECT_FALSE(Commons->HasUndiscoveredResources(1));

    // Set on the definition, so it holds for each structure of that kind. The count goes over the
    // region's structures whoever owns them: two of A and one of B make 3.
    StrucDefs->Get(4)->ResourceNeed = 7; // "Works"
    for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(Build(i == 2 ? B : A, 1, 4));
    ASSERT_EQ(Rc->Structures.Count(), 3);
    EXPECT_EQ(Commons->CountResourceStructures(1, 7, false), 3);
    EXPECT_EQ(Commons->CountResourceStructures(1, 8, false), 0);
    StrucDefs->Get(4)->WantGoods.Add(1, 1); // wanting goods, it can be switched off
    for (int32_t i = 0; i < 3; ++i) Rc->Structures.Get(i)->Active = i == 0 ? 0 : 1;
    // True leaves out structures that are switched off: one of the three, so 2 remain.
    EXPECT_EQ(Commons->CountResourceStructures(1, 7, true), 2);

    SetShares(Rc->HiddenResources, {{7, 3}, {8, 1}, {9, 2}});
    // Each call discovers one unit, so two calls bring 7 to 2 of its 3 and 9 to 2 of its 2.
    Commons->DiscoverResource(1, 7);
    Commons->DiscoverResource(1, 7);
    Commons->DiscoverResource(1, 9);
    Commons->DiscoverResource(1, 9);
    EXPECT_EQ(Commons->GetDiscoveredResource(1, 7), 2);
    // 2 - 3 would be -1, but the free amount is held at 0. No structure needs 9, so both of its
    // units are free, and -1 stands for no resource.
    EXPECT_EQ(Commons->GetFreeResource(1, 7), 0); // 2 discovered, 3 structures need it
    EXPECT_EQ(Commons->GetFreeResource(1, 9), 2);
    EXPECT_EQ(Commons->GetFreeResource(1, -1), 0);

    TDoubleList left;
    left.Add(99, 99); // emptied first
    Commons->GetUndiscoveredResources(1, left);
    // Hidden less discovered: 7 has 3 - 2 = 1 left and 8 has its 1. Resource 9 has 2 - 2 = 0 left
    // and is dropped from the list, so it cannot be picked as undiscovered below.
    EXPECT_EQ(left.Serialize(), "7|1|8|1|");
    std::set<int32_t> undiscovered, discovered;
    for (int32_t i = 0; i < 100; ++i) {
        undiscovered.insert(Commons->PickUndiscoveredResource(1));
        discovered.insert(Commons->PickDiscoveredResource(1));
    }
    EXPECT_EQ(undiscovered, (std::set<int32_t>{7, 8}));
    EXPECT_EQ(discovered, (std::set<int32_t>{7, 9}));
}

TEST_F(RegionPopulationTest, NeedsOfEveryOwnerAndTheUpperClassLimit) {
    StrucDefs->Get(4)->PopNeed = {1, 10, 20, 30, 0, 0}; // "Works"
    ASSERT_TRUE(Build(A, 1, 4));
    ASSERT_TRUE(Build(B, 1, 4));
    // Entries 1, 2 and 3 of PopNeed are the peasants', workers' and middle class's needs. The
    // structures of A and B are added together, so each need is doubled.
    EXPECT_EQ(Rc->GetPeasantsNeeds(), 20);
    EXPECT_EQ(Rc->GetWorkersNeeds(), 40);
    EXPECT_EQ(Rc->GetMiddleClassNeeds(), 60);
    // 60 x 50 % = 30; no city: (0 - 4) x 1 (x 2 for an objective); no harbour: 0 - 7.
    EXPECT_EQ(Rc->CalcUpperClassLimit(false), 30 - 4 - 7);
    EXPECT_EQ(Rc->CalcUpperClassLimit(true), 30 - 8 - 7);
}

TEST_F(RegionPopulationTest, ThePopulationBlock) {
    SetClasses(Rc, {1, 2, 3, 4, 5, 6});
    // SetClasses leaves the stored total alone, and the block writes it, so it is set here to 1 +
    // 2 + 3 + 4 + 5 + 6 = 21.
    Rc->Population = 21;
    Rc->Education = 10;
    Rc->Militancy = 20;
    Rc->Contentment = 30;
    SetShares(Rc->Ethnics, {{4, 60}, {2, 40}});
    SetShares(Rc->Religions, {{1, 100}});
    SetShares(Rc->DiscoveredResources, {{7, 1}});
    std::vector<std::string> lines;
    ASSERT_TRUE(Rc->SerializePopulation(&lines));
    // The order of the lines is part of the format. Lists are written as key and share pairs in
    // list order, 4 before 2, and an empty list is written as NULL.
    EXPECT_EQ(lines, (std::vector<std::string>{"{RegionPopulation}", "UID=1", "Population=21", "Serviles=1",
                                               "Peasants=2", "Workers=3", "MiddleClass=4", "UpperClass=5",
                                               "Aristocrats=6", "Education=10", "Militancy=20", "Contentment=30",
                                               "Ethnics=4|60|2|40|", "Religions=1|100|", "HiddenResources=NULL",
                                               "DiscoveredResources=7|1|", "{/RegionPopulation}"}));

    TRegionCmn* other = Commons->Get(2);
    // The block of region 1 is read into region 2. The UID line does not rename the reader, which
    // is checked below.
    ASSERT_TRUE(other->UnSerializePopulation(lines));
    EXPECT_EQ(Classes(other), Classes(Rc));
    EXPECT_EQ(other->GetPopulation(), 21);
    EXPECT_EQ(other->Contentment, 30);
    EXPECT_EQ(other->Ethnics.Serialize(), "4|60|2|40|");
    EXPECT_EQ(other->DiscoveredResources.Serialize(), "7|1|");
    EXPECT_EQ(other->UID, 2);

    // A damaged block changes nothing.
    std::vector<std::string> shortBlock = {"{RegionPopulation}", "UID=2", "Population=5", "{/RegionPopulation}"};
    EXPECT_FALSE(other->UnSerializePopulation(shortBlock));
    // The number of lines is checked before a value is stored, so Population stays 21 and does not
    // become 5. This is also the log's one entry: the good block before it logged nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(1, {"TRegionCmn.UnSerializePopulation", "Region (UID):", "2", "Too few entries", "4"})}));
    EXPECT_EQ(other->Population, 21);
}

TEST_F(RegionPopulationTest, GameFileKeepsThePopulation) {
    SetClasses(Rc, {10, 20, 30, 0, 0, 1});
    Rc->Militancy = 35;
    SetShares(Rc->Ethnics, {{4, 70}, {2, 30}});
    SetShares(Rc->Religions, {{1, 100}});
    SetShares(Rc->HiddenResources, {{7, 3}});
    SetShares(Rc->DiscoveredResources, {{7, 1}});
    Rc->SetSupplyStock(12);
    World->CurrentFaction = A;
    std::vector<std::string> lines;
    ASSERT_TRUE(World->Serialize(&lines, nullptr));
    const auto at = std::find(lines.begin(), lines.end(), "  {/GlobalRegionData}");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "  {RegionPopulation}"); // right after the region's own block
    // Each of the three regions writes its block, those without people too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  {RegionPopulation}"), 3);

    // UnSerialize gets a pointer to lines it may change, and the originals are needed again for
    // the comparison and the older file.
    std::vector<std::string> copy = lines;
    ASSERT_TRUE(World->UnSerialize(&copy));
    TRegionCmn* rc = World->RegionCmns()->Get(1);
    EXPECT_EQ(Classes(rc), (std::array<int32_t, 6>{10, 20, 30, 0, 0, 1}));
    EXPECT_EQ(rc->GetPopulation(), 61);
    EXPECT_EQ(rc->Militancy, 35);
    EXPECT_EQ(rc->Ethnics.Serialize(), "4|70|2|30|");
    EXPECT_EQ(rc->Religions.Serialize(), "1|100|");
    EXPECT_EQ(rc->HiddenResources.Serialize(), "7|3|");
    EXPECT_EQ(rc->DiscoveredResources.Serialize(), "7|1|");
    // Written again, the region blocks are the same.
    const auto regionBlocks = [](const std::vector<std::string>& file) {
        const auto first = std::find(file.begin(), file.end(), "  {GlobalRegionData}");
        // The base of a reverse iterator points one past the line it found, so the range includes
        // the last closing line.
        const auto last = std::find(file.rbegin(), file.rend(), "  {/RegionPopulation}").base();
        return std::vector<std::string>(first, last);
    };
    std::vector<std::string> again;
    ASSERT_TRUE(World->Serialize(&again, nullptr));
    EXPECT_EQ(regionBlocks(again), regionBlocks(lines));
    // 20 lines of a region's own block and 17 of its population, three times: 111 lines, with
    // nothing else in between.
    EXPECT_EQ(regionBlocks(lines).size(), 3u * (20 + 17));

    // A file written before the block: everything else loads, the
    // population stays as the regions were created, and nothing is logged
    // but the load's timing line.
    std::vector<std::string> old;
    bool inBlock = false;
    for (const std::string& line : lines) {
        const std::string t = ZUProcUtils::Trim(line);
        // The order of the three steps matters: the flag goes up before the line is copied and
        // down after it, so the opening and closing lines are left out together with the content.
        if (t == "{RegionPopulation}") inBlock = true;
        if (!inBlock) old.push_back(line);
        if (t == "{/RegionPopulation}") inBlock = false;
    }
    // Makes sure that exactly the three blocks of 17 lines were cut, 51 in all, before the load is
    // judged.
    ASSERT_EQ(old.size(), lines.size() - 3 * 17);
    // Earlier steps may have logged too, and the count at the end is meant for this load alone.
    ClearLog();
    ASSERT_TRUE(World->UnSerialize(&old));
    rc = World->RegionCmns()->Get(1);
    // The supply stock comes from the region's own block, which shows that this block is still
    // read when no population follows it.
    EXPECT_EQ(rc->GetSupplyStock(), 12);
    EXPECT_EQ(Classes(rc), (std::array<int32_t, 6>{}));
    EXPECT_EQ(rc->GetPopulation(), 0);
    EXPECT_EQ(rc->Ethnics.GetCount() + rc->Religions.GetCount() + rc->HiddenResources.GetCount() +
                  rc->DiscoveredResources.GetCount(),
              0);
    EXPECT_EQ(Log().size(), 1u) << ::testing::PrintToString(Log());
}
