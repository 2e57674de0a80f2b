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
    }
    void TearDown() override {
        USettings::rulColonialMode = Mode;
        USettings::rulUIExtSOI = Ext;
        USettings::colSOIValDefault = Default;
        USettings::colSOIValCoeffNoProt = NoProt;
        USettings::colSOIValCoeffProt = Prot;
        USettings::colVPGainFromColCoeff = Gain;
        ColonialWorldTest::TearDown();
    }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> values;
        for (int32_t r = 0; r < 8; ++r) values.push_back(Human->GetSOIValue(r));
        return values;
    }
    void Record(int32_t region, int32_t penetration, int32_t status) const {
        TRegion* record = Human->GetRegions().Fetch(region, true);
        record->ColonialPenetration = penetration;
        record->ColonialStatus = status;
    }

private:
    int32_t Mode = USettings::rulColonialMode, Ext = USettings::rulUIExtSOI, Default = USettings::colSOIValDefault,
            NoProt = USettings::colSOIValCoeffNoProt, Prot = USettings::colSOIValCoeffProt,
            Gain = USettings::colVPGainFromColCoeff;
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

} // namespace
