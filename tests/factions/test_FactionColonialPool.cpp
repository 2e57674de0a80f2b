// A unit type whose home area is a colonial area is in a faction's force pool
// under the colonial rules only while the faction colonises the area's
// capital and owns a region of the area.
#include "world/ColonialWorldTest.h"

#include <gtest/gtest.h>

namespace {

class FactionColonialPoolTest : public ColonialWorldTest {
protected:
    static constexpr int32_t Rifles = 5;

    void SetUp() override {
        ColonialWorldTest::SetUp();
        Unit(Rifles, "Name = Colonial Rifles\r\nModelType0 = 1|1\r\nArea = 2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        USettings::rulerChangeUnitToForcePool = 0;
        LoadModule("2|2\r\n"); // area 2, capital region 2
        Human->SetUnitPool(Rifles, 3);
    }
    void TearDown() override {
        USettings::rulColonialMode = Saved.Colonial;
        USettings::rulerChangeUnitToForcePool = Saved.RulerChange;
        ColonialWorldTest::TearDown();
    }
    bool Listed() {
        TDoubleList left;
        Human->GetUnitsCurrentForcePool(left, false);
        return left.HasKey(Rifles);
    }

    struct {
        int32_t Colonial = USettings::rulColonialMode, RulerChange = USettings::rulerChangeUnitToForcePool;
    } Saved;
};

TEST_F(FactionColonialPoolTest, AColonialHomeAreaNeedsTheCapitalsColonizerAndARegionOwned) {
    // No region of the area is the faction's: never listed.
    USettings::rulColonialMode = 0;
    EXPECT_FALSE(Listed());
    World.RegionCmns()->Get(3)->Owner = Human;
    EXPECT_TRUE(Listed()); // no colonial rules: owning a region is enough
    USettings::rulColonialMode = 1;
    EXPECT_FALSE(Listed()); // nobody colonises the capital
    Presence(2, Human, 0, 60);
    EXPECT_FALSE(Listed()); // main colonizer, but of status 0
    World.RegionCmns()->Get(2)->Presence.Get(0)->ColonialStatus = 1;
    EXPECT_TRUE(Listed());
    Presence(2, Computer, 2, 10);
    EXPECT_FALSE(Listed()); // another faction colonises it further
}

} // namespace
