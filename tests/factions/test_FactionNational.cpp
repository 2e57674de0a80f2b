// The national regions of a faction: when it has none, and how loyal or
// integrated regions of its state people linked to the base regions join.
// Over the world tests' regions 0, 1, 2 and the faction Avalon (A).
#include "world/WorldTest.h"

#include <gtest/gtest.h>

namespace {

// Works out a faction's national regions from its base region, the links between regions and the
// faction's own region records. The fixture makes region 0 the base and links it to region 1,
// leaving each test to decide whether region 2 is reachable. GetNationalRgns does more than read:
// it also updates the penetration and status of the records, so tests check these after the call.
constexpr int32_t StatePeople = 7;

class FactionNationalTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        USettings::rulSimpleLoyalty = false;
        FactionDefs->Get(0)->StateEthnic = StatePeople;
        A->BaseNationalRgns.AddValue(0);
        Link(0, 1);
    }
    void TearDown() override {
        USettings::rulSocialMode = SavedSocialMode;
        WorldTest::TearDown();
    }
    void Link(int32_t a, int32_t b) const {
        // Links are stored per region, so both ends must be set for a two-way connection.
        Regions->Get(a)->Links.AddLink(b);
        Regions->Get(b)->Links.AddLink(a);
    }
    TRegion* Record(int32_t region, int32_t loyalty, int32_t penetration, int32_t status) const {
        TRegion* record = A->GetRegions().Fetch(region, true);
        record->SetLoyalty(loyalty);
        record->ColonialPenetration = penetration;
        record->ColonialStatus = status;
        return record;
    }

    int32_t SavedSocialMode = USettings::rulSocialMode;
};

} // namespace

TEST_F(FactionNationalTest, SomeFactionsHaveNoNationalRegions) {
    struct Case {
        const char* Name;
        bool SimpleLoyalty;
        int32_t SocialMode, Kind, StateEthnic;
    } const cases[] = {{"simple loyalty", true, 0, 0, StatePeople},
                       {"social mode -3", false, -3, 0, StatePeople},
                       {"tribal", false, 0, 3, StatePeople},
                       {"no state people nor capital", false, 0, 0, -1}};
    // Each case sets all four inputs again, so nothing carries over from the one before. Region 0
    // is a base region throughout, yet the count must be 0.
    for (const Case& c : cases) {
        USettings::rulSimpleLoyalty = c.SimpleLoyalty;
        USettings::rulSocialMode = c.SocialMode;
        A->SetKind(c.Kind);
        FactionDefs->Get(0)->StateEthnic = c.StateEthnic;
        EXPECT_EQ(A->GetNationalRgns().Count(), 0) << c.Name;
    }
}

TEST_F(FactionNationalTest, IntegratedRegionsLinkedToTheNationJoinItOnePassAStep) {
    // Region 2 touches the nation only through region 1, so it can join only after region 1 has.
    Link(1, 2);
    Commons->Get(2)->Ethnics.Add(StatePeople, 60);
    TRegion* loyal = Record(1, 60, 101, 5);
    // Loyal and penetrated enough: integrated first, then a candidate.
    TRegion* integrating = Record(2, 100, 95, 2);
    EXPECT_EQ(A->GetNationalRgns().ToFieldText(), "0|1|2|");
    for (const TRegion* record : {loyal, integrating}) {
        EXPECT_EQ(record->ColonialPenetration, 101);
        EXPECT_EQ(record->ColonialStatus, 6);
    }
    // The test made no record for base region 0, yet one exists after the call, with the same
    // status 6 as the regions that joined.
    EXPECT_EQ(A->GetRegions().Fetch(0, false)->ColonialStatus, 6);
}

TEST_F(FactionNationalTest, CandidatesNotLinkedToTheNationStayOut) {
    TRegion* far = Record(2, 80, 101, 3); // no link from 1 to 2
    TRegion* disloyal = Record(1, 20, 101, 5);
    EXPECT_EQ(A->GetNationalRgns().ToFieldText(), "0|");
    // Status rises from 3 to 5 although the region stays out; 6 is reached only by joining the
    // nation.
    EXPECT_EQ(far->ColonialStatus, 5);
    EXPECT_EQ(disloyal->ColonialStatus, 5);
}
