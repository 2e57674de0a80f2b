// War score of regions, wealth and peace-term costs; claimed regions and
// capitals. Over the world tests' regions 0, 1, 2 and the factions Avalon
// (A) and Borea (B); a region's value is its victory points x 10 here.
#include "world/WorldTest.h"

#include "factions/UFactionAtt.h"

#include <gtest/gtest.h>

namespace {

// Prices regions, capitals and peace terms from the view of faction A and compares them with
// worked figures. The base fixture supplies the world, and SetUp then strips the development of
// the three regions. A test gives a region its value through Value, fills the faction's region
// lists (legit, national, de jure, claimed) and asks for the worth, so the lists and not the map
// decide the category. The steps within a test build on one another, which makes their order
// matter.
class FactionWarScoreTest : public WorldTest {
protected:
    // The base SetUp comes first because Commons is used right after it. Development is zeroed so
    // that the figures below rest on victory points alone.
    void SetUp() override {
        WorldTest::SetUp();
        USettings::rulSimpleLoyalty = false;
        for (int32_t region = 0; region < 3; ++region)
            Commons->Get(region)->SetDevelopment(0);
    }
    // The claim threshold is a global setting, so it is put back before the next test can read it.
    void TearDown() override {
        USettings::natMinPercEthClaimed = SavedEthClaimed;
        WorldTest::TearDown();
    }
    // The division is by whole numbers, so pass multiples of 10: 30 gives 3 victory points, while
    // 35 would also give 3.
    void Value(int32_t region, int32_t value) const { Commons->Get(region)->VP = value / 10; }

    // Initialised when the fixture is constructed, thus before a test body can change the setting.
    int32_t SavedEthClaimed = USettings::natMinPercEthClaimed;
};

} // namespace

TEST_F(FactionWarScoreTest, ReparationsCostLessEachLaterTurn) {
    // 100 over 5 turns costs 25, which is 5 a turn. Over 12 turns a flat rate would give 60, but
    // the cost is 46, so the seven later turns add just 21.
    struct Case {
        int32_t Amount, Turns, Cost;
    } const cases[] = {{60, 7, 19}, {100, 12, 46}, {100, 5, 25}, {0, 12, 0}, {20, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(A->CalcDegressiveSum(c.Amount, c.Turns), c.Cost) << c.Amount << " x " << c.Turns;
}

TEST_F(FactionWarScoreTest, DemobilisationCostsByNationalRegionsAndPowerProjection) {
    // Five regions outside the world's 0 to 2, present as list entries alone.
    for (int32_t region = 10; region < 15; ++region)
        A->NationalRgns.AddValue(region);
    struct Case {
        // The cost does not follow the projection number in order: 2 costs the most and 5 the
        // least, so a new value needs a case of its own.
        int32_t Projection, Cost;
    } const cases[] = {{1, 14}, {5, 7}, {0, 12}, {2, 22}};
    for (const Case& c : cases) {
        A->GetAttributes().SetProjection(c.Projection);
        EXPECT_EQ(A->CalcDemobilizationCost(2, 10), c.Cost) << "projection " << c.Projection;
    }
}

TEST_F(FactionWarScoreTest, CapitalWorthIsScaledClampedCappedAndShared) {
    Value(0, 30);
    A->Capitals.Add(0, 1);
    A->GetLegitOwnedRgns().AddValue(0);
    A->GetLegitOwnedRgns().AddValue(1);
    // The second argument lifts the cap of 100 and the third takes a quarter: 100 / 4 = 25, and
    // 250 / 4 = 62.5 comes out as 62.
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, false, false), 100);
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, false), 250);
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, false, true), 25);
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, true), 62);
    // A sole legit region: 300 % of 30.
    A->GetLegitOwnedRgns().RemoveValue(1);
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, false), 90);
    // No legit region: the capital is priced as de jure, national, claimed
    // or plain, the first that applies.
    A->GetLegitOwnedRgns().Clear();
    A->NationalRgns.AddValue(2);
    A->DeJureRgns.AddValue(0);
    // De jure doubles the value of 30. The claim below gives 42, which is 140 %.
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, false), 60);
    A->DeJureRgns.Clear();
    A->ClaimedRgns.AddValue(0);
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, false), 42);
    A->NationalRgns.AddValue(0);
    // Region 0 is national and claimed at once here, and 60 instead of 42 shows that national is
    // looked at first.
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, false), 60);
    A->NationalRgns.RemoveValue(0);
    A->ClaimedRgns.Clear();
    A->ClaimedRgns.AddValue(2);
    // Both lists still hold region 2, so the plain price of 30 comes from region 0 being absent
    // and not from empty lists.
    EXPECT_EQ(A->GetRegionWarScoreWorth(0, true, false), 30);
    // A worthless region still counts the least worth.
    EXPECT_EQ(A->GetRegionWarScoreWorth(1, true, false), USettings::dipWSMinWorth);
}

TEST_F(FactionWarScoreTest, CapitalWorthOfAnotherFaction) {
    // B has no capital yet; that and a null faction both give 9999.
    EXPECT_EQ(A->GetCapitalWarScoreWorth(B), 9999);
    EXPECT_EQ(A->GetCapitalWarScoreWorth(nullptr), 9999);
    Value(1, 30);
    B->Capitals.Add(1, 1);
    B->GetLegitOwnedRgns().AddValue(1);
    B->GetLegitOwnedRgns().AddValue(2);
    // A owns no region: capped.
    EXPECT_EQ(A->GetCapitalWarScoreWorth(B), 100);
    // Once A owns a region: uncapped.
    A->GetRegions().Fetch(0, true);
    // Ownership is entered in A's records and in the commons, and checked before the price is
    // read.
    Commons->Get(0)->Owner = A;
    EXPECT_TRUE(A->OwnsAnyRegion());
    EXPECT_EQ(A->GetCapitalWarScoreWorth(B), 250);
}

TEST_F(FactionWarScoreTest, ClaimableRegionsAreTheOthersLegitOnes) {
    Value(0, 10);
    Value(1, 60);
    A->BaseClaimedRgns.AddValue(0);
    A->BaseClaimedRgns.AddValue(1);
    A->DeJureRgns.AddValue(2);
    B->GetLegitOwnedRgns().AddValue(0);
    B->GetLegitOwnedRgns().AddValue(1);
    TDoubleList claimable;
    A->GetClaimableRegions(B, claimable);
    ASSERT_EQ(claimable.GetCount(), 2); // region 2 is not B's
    EXPECT_EQ(claimable.GetValue(0), 10);
    EXPECT_EQ(claimable.GetValue(1), 60);
    A->GetLegitOwnedRgns().AddValue(1);
    A->GetClaimableRegions(B, claimable);
    // The same list is passed again without clearing; a count of 1 shows that the call drops the
    // old contents.
    EXPECT_EQ(claimable.GetCount(), 1);
}

TEST_F(FactionWarScoreTest, CapitalsSetReplacedRemovedAndFound) {
    FactionDefs->Get(0)->MaxCapitalNb = 1;
    A->SetCapital(0, 5);
    // With room for one capital the newcomer replaces the old one, although its value of 3 is
    // below 5.
    A->SetCapital(1, 3);
    EXPECT_FALSE(A->IsCapitalRgn(0));
    EXPECT_TRUE(A->IsCapitalRgn(1));
    A->SetCapital(1, 0);
    EXPECT_EQ(A->Capitals.GetCount(), 0);
    A->SetCapital(2, 0); // a value below 1 adds nothing
    EXPECT_EQ(A->Capitals.GetCount(), 0);

    FactionDefs->Get(0)->MaxCapitalNb = 3;
    A->SetCapital(0, 4);
    A->SetCapital(1, 4);
    ASSERT_NE(A->GetCapitalRgn(false, false), nullptr);
    // Both capitals have the value 4, and the one set first is returned.
    EXPECT_EQ(A->GetCapitalRgn(false, false)->UID, 0);
    TIntList regions;
    regions.AddValue(2);
    EXPECT_FALSE(A->HasCapitalIn(regions));
    regions.AddValue(1);
    EXPECT_TRUE(A->HasCapitalIn(regions));
    EXPECT_EQ(A->GetCapitalCity(false, false), nullptr);
    FactionDefs->Get(0)->MaxCapitalNb = 0;
    A->SetCapital(2, 9);
    EXPECT_FALSE(A->IsCapitalRgn(2));
}

TEST_F(FactionWarScoreTest, ClaimedRegionsUnderEachLoyaltyRule) {
    constexpr int32_t StatePeople = 7;
    FactionDefs->Get(0)->StateEthnic = StatePeople;
    A->DeJureRgns.AddValue(2);
    // Without simple loyalty: loyal records are claimed.
    A->GetRegions().Fetch(1, true)->SetLoyalty(USettings::natMinPercClaimed);
    A->CalcClaimedRgns();
    EXPECT_EQ(A->GetClaimedRgns().ToFieldText(), "2|1|");
    // Under simple loyalty: the regions where the state people is a quarter.
    USettings::rulSimpleLoyalty = true;
    USettings::natMinPercEthClaimed = 25;
    Commons->Get(0)->Ethnics.Add(StatePeople, 25);
    Commons->Get(0)->Ethnics.Add(8, 75);
    Commons->Get(1)->Ethnics.Add(StatePeople, 24);
    Commons->Get(1)->Ethnics.Add(8, 76);
    A->CalcClaimedRgns();
    // Region 0 has exactly 25 of 100 and counts, region 1 has 24 and does not. Its claim from the
    // loyalty rule is gone, so the list is rebuilt by each call.
    EXPECT_EQ(A->GetClaimedRgns().ToFieldText(), "2|0|");
}
