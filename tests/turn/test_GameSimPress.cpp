// What a press on a display element selects: stacks cycled by name at their
// spot, units toggled in the multiple selection, and the grid and world
// questions of the map.
#include "world/StackWorldTest.h"

#include "core/UGameRecords.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the selection by building the display element a player would press, handing it to
// World.SelectGameElt and reading back SelGroup, SelUnit and SelUnits. Named puts stacks on one
// shared spot, Element fills in the kind and UIDs, and Press sets the ctrl key in View, which the
// world reaches through RenderInfos. The selection stays in World between presses, so each press
// starts from what the last one left and their order within a test matters. The grid test needs no
// world and calls static functions alone.
class GameSimPressTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        USettings::FullDebug = true;
        World.CurrentFaction = Human;
        World.RenderInfos = &View;
    }
    void TearDown() override {
        // World holds the address of a member of this fixture, and derived members are destroyed
        // before those of the base. Clearing the pointer first leaves no dangling address behind.
        World.RenderInfos = nullptr;
        StackWorldTest::TearDown();
    }
    // A stack of the player's at the spot of region 7, named.
    TGroup* Named(const std::string& name, int32_t units = 1) {
        // The lists are named because a braced list cannot stand in a conditional expression. Any
        // count other than 2 gives a stack of one unit.
        std::initializer_list<int32_t> one = {0}, two = {0, 0};
        TGroup* group = StackOf(Human, 7, units == 2 ? two : one);
        group->CustomName = name;
        group->StartGameSpace = UGameSim::MAINMAP;
        group->PosX = 700;
        group->PosY = 60;
        return group;
    }
    // The display element a stack or a unit is drawn as.
    std::unique_ptr<TGameElt> Element(const std::string& kind, int32_t uid, int32_t parent, int32_t supar) {
        TThingStruc struc;
        struc.Owner = &Things;
        struc.UID = uid;
        auto element = std::make_unique<TGameElt>(struc);
        element->EltType = kind;
        element->Parent = parent;
        element->Supar = supar;
        return element;
    }
    // Ctrl is set anew on each press, so an earlier ctrl press does not carry over. The element
    // lives only for this call.
    int32_t Press(const std::string& kind, int32_t uid, int32_t parent, int32_t supar, bool ctrl) {
        View.CtrlDown = ctrl;
        std::unique_ptr<TGameElt> element = Element(kind, uid, parent, supar);
        return World.SelectGameElt(*element);
    }
    TRenderInfos View;
    TListThings Things;
};

TEST_F(GameSimPressTest, CtrlCyclesTheStacksOfASpotByNameAndWraps) {
    TGroup* charlie = Named("Charlie");
    TGroup* alpha = Named("Alpha");
    TGroup* bravo = Named("Bravo");
    EXPECT_EQ(Press("{Group}", bravo->UID, Human->UID, -1, false), bravo->UID);
    EXPECT_EQ(World.SelGroup, bravo);
    EXPECT_EQ(Press("{Group}", bravo->UID, Human->UID, -1, true), charlie->UID);
    EXPECT_EQ(World.SelGroup, charlie);
    EXPECT_EQ(World.SelUnit, charlie->GetUnit(0));
    EXPECT_EQ(Press("{Group}", charlie->UID, Human->UID, -1, true), alpha->UID);
    // Charlie was pressed, yet the answer is Alpha: the last selected UID stays with the stack the
    // cycle came from.
    EXPECT_EQ(World.LastSelectedUID, charlie->UID);
    // A stack away from the spot is not among them; alone, a stack is its own next.
    bravo->PosX = 760;
    EXPECT_EQ(Human->GetNextGroup(alpha), charlie);
    EXPECT_EQ(Human->GetNextGroup(charlie), alpha);
    bravo->StartGameSpace = -1;
    EXPECT_EQ(Human->GetNextGroup(bravo), bravo);
    EXPECT_NE(Log().back().find("Group Bravo , not on main map"), std::string::npos) << Log().back();
}

TEST_F(GameSimPressTest, CtrlOnAUnitTogglesItButKeepsTheLastOne) {
    TGroup* stack = Named("Alpha", 2);
    TUnit* first = stack->GetUnit(0);
    TUnit* second = stack->GetUnit(1);
    Press("{Unit}", second->UID, stack->UID, Human->UID, false);
    // A first press on a unit of another stack selects that stack with its first unit.
    EXPECT_EQ(World.SelGroup, stack);
    EXPECT_EQ(World.SelUnits, (std::vector<TUnit*>{first}));
    // The first ctrl press meets first as the only selected unit and leaves it there, since the
    // selection must not become empty. Once second has been added at the end, the same press does
    // remove it: {first}, {first}, {first, second}, {second}.
    Press("{Unit}", first->UID, stack->UID, Human->UID, true);
    EXPECT_EQ(World.SelUnits, (std::vector<TUnit*>{first}));
    Press("{Unit}", second->UID, stack->UID, Human->UID, true);
    EXPECT_EQ(World.SelUnits, (std::vector<TUnit*>{first, second}));
    EXPECT_EQ(World.IndexOfSelUnit(second), 1);
    Press("{Unit}", first->UID, stack->UID, Human->UID, true);
    EXPECT_EQ(World.SelUnits, (std::vector<TUnit*>{second}));
    // A plain press makes the pressed unit the whole selection.
    Press("{Unit}", first->UID, stack->UID, Human->UID, false);
    EXPECT_EQ(World.GetSelUnitsCount(), 1);
    EXPECT_EQ(World.GetSelUnits(0), first);

    // The log is compared whole, so it must start empty. The selection is then cleared by hand to
    // reach the last message, because presses keep at least one unit selected.
    ClearLog();
    EXPECT_EQ(World.GetSelUnits(5), nullptr);
    World.OnMultiSelect(4242);
    World.SelUnits.clear();
    World.OnMultiSelect(first->UID);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGameSim.GetSelUnits", "Index too high", "5"}),
                         Line(2, {"TGameSim.OnMultiSelect", "UID", "4242", "is not a unit for faction",
                                  Human->GetName()}),
                         Line(2, {"TGameSim.OnMultiSelect", "Erroneous logic, there must be at least one unit "
                                                            "selected when accessing this function"})}));
}

TEST_F(GameSimPressTest, AMissingStackOrUnitIsLoggedAndSelectsNothing) {
    Press("{Group}", 4242, Human->UID, -1, false);
    Press("{Unit}", 4343, 4242, Human->UID, false);
    EXPECT_EQ(World.SelGroup, nullptr);
    const std::vector<std::string> log = Log();
    // This stops the test before log[0] and log[1] are read from a list that may be too short.
    ASSERT_GE(log.size(), 4u);
    EXPECT_NE(log[0].find("Group definition not found, (GME UID/EltType/Parent/Supar/BmpID): 4242 {Group}"),
              std::string::npos)
        << log[0];
    EXPECT_EQ(log[1], Line(2, {"TGameSim.SelectGameElt", "Unable to fetch group"}));
    EXPECT_EQ(log.back(), Line(3, {"TGameSim.SelectGameElt", "Unable to fetch unit"}));
}

// The grid step is 10 and the division truncates: -17 becomes -10, where rounding down would give
// -20. Distances snap both points first, so (3, 4) and (33, 44) become (0, 0) and (30, 40), 50
// apart, while 700 and 709 share a cell.
TEST(GameSimMapGrid, PointsSnapTowardZeroAndDistancesAreMeasuredOnTheGrid) {
    int32_t x = -17, y = 29;
    TGameSim::SnapToGrid(x, y);
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(TGameSim::GetGridDistance(3, 4, 33, 44), 50);
    EXPECT_EQ(TGameSim::GetGridDistance(700, 60, 709, 69), 0);
    // No fixture restores these settings here, so the test keeps them itself. The limits belong to
    // the world: 11000 is inside, 11001 is not.
    const int32_t width = USettings::sysGameSimWidth, height = USettings::sysGameSimHeight;
    USettings::sysGameSimWidth = 11000;
    USettings::sysGameSimHeight = 11500;
    EXPECT_TRUE(TGameSim::IsInsideWorld(11000, 11500));
    EXPECT_TRUE(TGameSim::IsInsideWorld(0, 0));
    EXPECT_FALSE(TGameSim::IsInsideWorld(11001, 0));
    EXPECT_FALSE(TGameSim::IsInsideWorld(0, -1));
    USettings::sysGameSimWidth = width;
    USettings::sysGameSimHeight = height;
    const std::pair<int32_t, int32_t> tiers[] = {{0, 2}, {1, 1}, {5, 3}, {8, 3}, {9, 1}, {16, 3}, {31, 2}, {32, 3}};
    for (const auto& [kind, tier] : tiers) EXPECT_EQ(TGameSim::GetStructureTier(kind), tier) << kind;
}

} // namespace
