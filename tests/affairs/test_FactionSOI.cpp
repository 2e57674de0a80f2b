// A faction's sphere of influence: the value of every region from its list
// of areas, the colonial influence of its records, their colonial total,
// and the colonial areas it colonizes or penetrates.
#include "world/ColonialWorldTest.h"

#include "factions/UFaction.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FactionSOITest : public ColonialWorldTest {
protected:
    void SetUp() override {
        ColonialWorldTest::SetUp();
        USettings::rulColonialMode = 2;
        USettings::rulUIExtSOI = 0;
        USettings::colSOIValDefault = -5;
        USettings::colSOIValCoeffNoProt = 35;
        USettings::colSOIValCoeffProt = 70;
        USettings::colVPGainFromColCoeff = 3;
        USettings::colCPFractionKeepCol = 30;
    }
    void TearDown() override {
        USettings::rulColonialMode = Mode;
        USettings::rulUIExtSOI = Ext;
        USettings::colSOIValDefault = Default;
        USettings::colSOIValCoeffNoProt = NoProt;
        USettings::colSOIValCoeffProt = Prot;
        USettings::colVPGainFromColCoeff = Gain;
        USettings::colCPFractionKeepCol = Keep;
        ColonialWorldTest::TearDown();
    }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> values;
        for (int32_t r = 0; r < 8; ++r) values.push_back(Human->GetSOIValue(r));
        return values;
    }
    void Record(int32_t region, int32_t penetration, int32_t status, TFaction* faction = nullptr) const {
        TRegion* record = (faction ? faction : Human)->GetRegions().Fetch(region, true);
        record->ColonialPenetration = penetration;
        record->ColonialStatus = status;
    }

private:
    int32_t Mode = USettings::rulColonialMode, Ext = USettings::rulUIExtSOI, Default = USettings::colSOIValDefault,
            NoProt = USettings::colSOIValCoeffNoProt, Prot = USettings::colSOIValCoeffProt,
            Gain = USettings::colVPGainFromColCoeff, Keep = USettings::colCPFractionKeepCol;
};

TEST_F(FactionSOITest, WithoutAListEveryRegionReadsTheDefault) {
    Record(2, 50, 2);
    Human->CalcSOIValues();
    EXPECT_TRUE(Human->SOIValues.empty());
    EXPECT_EQ(Values(), std::vector<int32_t>(8, -5));
    EXPECT_EQ(Human->GetSOIColonialValue(2), 0);
    EXPECT_EQ(Human->GetColonialSOITotal(), 0);
    EXPECT_EQ(Human->CalcSOIPrestige(), 0);
    // Below the full colonial rules a list builds nothing either.
    Human->SOIList.Add(2, 100);
    USettings::rulColonialMode = 1;
    Human->CalcSOIValues();
    EXPECT_TRUE(Human->SOIValues.empty());
}

TEST_F(FactionSOITest, ListedAreasGiveTheirValueAndColoniesNone) {
    Human->SOIList.Add(2, 40);
    Human->SOIList.Add(3, 20); // later entries overwrite shared region 4
    Presence(3, Computer, 5, 101); // a colony of another faction
    Human->CalcSOIValues();
    EXPECT_EQ(Values(), (std::vector<int32_t>{-5, -5, 40, 0, 20, 20, -5, -5}));
    // The extended interface reads 0 outside the listed areas, and no
    // negative listed value.
    USettings::rulUIExtSOI = 1;
    Human->SOIList.Add(1, -7);
    Human->CalcSOIValues();
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 0, 40, 0, 20, 20, 0, 0}));
}

TEST_F(FactionSOITest, ColonialValuesByPenetrationAndStatus) {
    Human->SOIList.Add(2, 100);
    Human->CalcSOIValues();
    struct Case {
        int32_t penetration, status, value;
    } const cases[] = {
        {50, 0, 18},   // 50 x 35 % = 17.5, halves to even
        {50, 1, 35},   // 50 x 70 %
        {50, 2, 50},   // no coefficient beyond status 1
        {0, 2, 0},     // no penetration
        {101, 2, 0},   // a full colony adds nothing
    };
    for (const Case& c : cases) {
        Record(2, c.penetration, c.status);
        EXPECT_EQ(Human->GetSOIColonialValue(2), c.value) << c.penetration << " " << c.status;
    }
    EXPECT_EQ(Human->GetSOIColonialValue(7), 0); // no record, negative value
    // The total: (18 + 50) x 3 / 100 = 2.04.
    Record(2, 50, 0);
    Record(3, 50, 2);
    EXPECT_EQ(Human->GetColonialSOITotal(), 2);
    EXPECT_EQ(Human->CalcSOIPrestige(), 2);
    EXPECT_EQ(Computer->CalcSOIPrestige(), 0); // no sphere of influence
}

// Colonial area 2 (capital 3, regions 2 to 4) and area 3 (capital 5,
// regions 4 and 5).
TEST_F(FactionSOITest, TheAreasItColonizesPenetratesOrShares) {
    LoadModule("2|3\r\n3|5\r\n");
    const auto uids = [](const std::vector<TColonialArea*>& areas) {
        std::vector<int32_t> list;
        for (const TColonialArea* area : areas) list.push_back(area->UID);
        return list;
    };
    Presence(3, Human, 2, 60);
    Presence(3, Computer, 1, 80);
    Presence(5, Human, 0, 40);
    Presence(5, Computer, 0, 20); // the lesser penetration of the same status
    std::vector<TColonialArea*> areas;
    Human->GetAreasColonized(areas);
    EXPECT_EQ(uids(areas), std::vector<int32_t>{2});
    Human->GetAreasPenetrated(areas);
    EXPECT_EQ(uids(areas), std::vector<int32_t>{3});
    Computer->GetAreasColonized(areas);
    EXPECT_TRUE(areas.empty());
    Computer->GetAreasPenetrated(areas);
    EXPECT_TRUE(areas.empty());

    // Shared influence over the uncolonized area 3: the capital counts ten
    // times, (10 + 10 x 40) / 11 = 37 for Human, 20 for Computer.
    Record(4, 10, 0);
    Record(5, 40, 0);
    Record(5, 20, 0, Computer);
    Human->GetSharedInfluenceAreas(Computer, areas, 20);
    EXPECT_TRUE(areas.empty()); // the capital reads the default -5
    Human->SOIList.Add(3, 20);
    Human->SOIList.Add(2, 20); // area 2's capital is a colony
    Human->CalcSOIValues();
    Human->GetSharedInfluenceAreas(Computer, areas, 20);
    EXPECT_EQ(uids(areas), std::vector<int32_t>{3});
    Human->GetSharedInfluenceAreas(Computer, areas, 21);
    EXPECT_TRUE(areas.empty());
    Human->GetSharedInfluenceAreas(nullptr, areas, 0);
    EXPECT_TRUE(areas.empty());
    // A value of 0 shares only under the extended interface.
    Human->SOIList.Add(3, 0);
    Human->CalcSOIValues();
    Human->GetSharedInfluenceAreas(Computer, areas, 20);
    EXPECT_TRUE(areas.empty());
    USettings::rulUIExtSOI = 1;
    Human->CalcSOIValues();
    Human->GetSharedInfluenceAreas(Computer, areas, 20);
    EXPECT_EQ(uids(areas), std::vector<int32_t>{3});
}

TEST_F(FactionSOITest, ColonialRegionsByValuePenetrationOrColonizer) {
    TColonialModule& module = LoadModule("2|3\r\n3|5\r\n");
    Presence(3, Human, 2, 60);
    Presence(5, Computer, 0, 20);
    module.ColonialValues = {50, 0, 40, 40, 0, 40, 0, 0};
    Record(2, 30, 0); // at the least penetration kept
    Record(3, 10, 2); // the colonizer of area 2
    Record(5, 29, 0); // below it, area 3 colonized by the other
    std::vector<TRegion*> regions;
    EXPECT_EQ(Human->GetColonialRegions(regions, 40), 2);
    std::vector<int32_t> uids;
    for (const TRegion* region : regions) uids.push_back(region->UID);
    EXPECT_EQ(uids, (std::vector<int32_t>{2, 3}));
    EXPECT_NE(Human->GetRegions().Find(0), nullptr); // looked at, so made
    EXPECT_EQ(Human->GetColonialRegions(regions, 51), 0);
    EXPECT_TRUE(regions.empty());
    // The other colonizes area 3 at a penetration of 0 in its record.
    EXPECT_EQ(Computer->GetColonialRegions(regions, 40), 1);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]->UID, 5);
}

} // namespace
