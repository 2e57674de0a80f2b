// Counting the stacks of a region (or their elements) by kind, posture, city
// position, composition, retreat and relation to a faction.
#include "world/StackWorldTest.h"

#include "database/UModels.h"

#include <gtest/gtest.h>

namespace {

class RegionStackFilterTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        // Under the simple loyalty rule factions of two sides are enemies.
        USettings::rulSimpleLoyalty = true;
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        UModels::Models->Item(Wagons)->IsSupport = true;
        Stack(Human, {Brigade}, 0, 0);       // offensive, outside: 3 elements
        Stack(Human, {Brigade}, 2, 1);       // passive, in the city: 3
        Stack(Human, {LoneGeneral}, 1, 0);   // lone leaders only: 1
        Stack(Computer, {Train, LoneGeneral}, 1, 0); // wagons and a leader: 3
        Stack(Computer, {Brigade}, 1, 0)->Retreating = true;
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        StackWorldTest::TearDown();
    }
    TGroup* Stack(TFaction* faction, std::initializer_list<int32_t> types, int32_t posture, int32_t inCity) {
        TGroup* group = StackOf(faction, 2, types);
        group->SetPosture(posture);
        group->SetInCity(inCity);
        return group;
    }

private:
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
};

TEST_F(RegionStackFilterTest, StacksPassTheMaskTheCityFilterAndTheRelation) {
    struct Case {
        const char* Name;
        int32_t Kind, Relation, City, Mask;
        bool Elements;
        int32_t Count;
    };
    const Case cases[] = {
        {"every stack", -1, -1, 0, 0, false, 5},
        {"every element", -1, 9, 0, 0, true, 13},
        {"naval stacks", 2, -1, 0, 0, false, 0},
        {"own", -1, 0, 0, 0, false, 3},
        {"friendly: itself", -1, 1, 0, 0, false, 3},
        {"hostile", -1, 3, 0, 0, true, 6},
        {"passive only", -1, -1, 0, 0x1, false, 1},
        {"offensive only", -1, -1, 0, 0x2, false, 1},
        {"none in the city", -1, -1, 0, 0x4, false, 4},
        {"none outside", -1, -1, 0, 0x8, false, 1},
        {"city filter: inside", -1, -1, 1, 0, false, 1},
        {"city filter: outside", -1, -1, 2, 0, false, 4},
        {"no stack of lone leaders", -1, -1, 0, 0x10, true, 12},
        {"no stack of support and leaders", -1, -1, 0, 0x20, false, 3},
        {"not retreating", -1, -1, 0, 0x200, false, 4},
        {"own elements outside, lone leaders aside", -1, 0, 2, 0x10, true, 3},
    };
    const TRegionCmns& commons = *World.RegionCmns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(commons.CountGroupsByFilter(c.Kind, Human, 2, c.Relation, c.City, c.Mask, c.Elements), c.Count);
    }
    // Without a faction only the code accepting every stack counts.
    EXPECT_EQ(commons.CountGroupsByFilter(-1, nullptr, 2, 0, 0, 0, false), 0);
    EXPECT_EQ(commons.CountGroupsByFilter(-1, nullptr, 2, -1, 0, 0, false), 5);
    EXPECT_EQ(commons.CountGroupsByFilter(-1, Human, 99, -1, 0, 0, false), 0);
}

} // namespace
