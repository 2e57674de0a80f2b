// Force pools, unit type conversions (on the map, in the force pool, by
// pool generation) and obsolete generations changed by script lines.
#include "script/ScriptActionTest.h"

#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Runs force pool and unit type script lines through Act and checks the error count, the report
// and Borea's state. The unit types come from the base fixture: Brigade is UID 1, Train 2 and
// Corps 3, as the script lines show. UnitIn places units on the map, while the pool is filled
// directly through ForcePool, so that conversion in both places can be told apart. The steps of a
// test build on each other, and a unit converted by one line is the starting point of the next.
class ScriptForcePoolActionsTest : public ScriptActionTest {
protected:
    void SetUp() override {
        ScriptActionTest::SetUp();
        Engine->SelectedFaction = Borea;
    }
    // A unit of the type with that stored name in a new stack of Borea.
    TUnit* UnitIn(int32_t region, int32_t type, const std::string& name) {
        // The stack is built with a single unit, so index 0 is that unit. The stored name is set
        // by hand because type conversion decides by it whether to rename the unit.
        TUnit* unit = StackOf(Borea, region, {type})->GetUnit(0);
        unit->SetStoredName(name);
        return unit;
    }
};

} // namespace

TEST_F(ScriptForcePoolActionsTest, ChangeUnitPoolAddsAndRemovesPairs) {
    EXPECT_EQ(Act("ChangeUnitPool = 77;0"), 0); // no change: silent, whatever the type
    EXPECT_TRUE(Engine->Report.empty() || Last().find("ChangeUnitPool") == std::string::npos);
    EXPECT_EQ(Act("ChangeUnitPool = -3;2"), 1);
    EXPECT_EQ(Last(), "=> ChangeUnitPool command, the UnitDef UID given is either negative or above the units "
                      "definitions UID.  -3");
    // In a triggered run, a unit type the faction does not have gives a warning and returns 0. The
    // flag is reset afterwards so that the remaining lines run as usual.
    Engine->TriggeredRun = true;
    EXPECT_EQ(Act("ChangeUnitPool = 5;2"), 0);
    EXPECT_EQ(Last(), "[Warning] ChangeUnitPool command, the current faction don't have such unit, exiting silently.");
    Engine->TriggeredRun = false;
    Borea->ForcePool.Add(Brigade, 3);
    // A pool of 3 less 5 would be negative, so the entry is removed altogether. The same reduction
    // for Train, which has no entry yet, must not create one.
    EXPECT_EQ(Act("ChangeUnitPool = 1;-5"), 0);
    EXPECT_FALSE(Borea->ForcePool.HasKey(Brigade));
    EXPECT_EQ(Act("ChangeUnitPool = 2;-5"), 0);
    EXPECT_FALSE(Borea->ForcePool.HasKey(Train));
    EXPECT_EQ(Act("ChangeUnitPool = 2;4"), 0);
    EXPECT_EQ(Borea->ForcePool.GetValue(Train), 4);
    EXPECT_EQ(Last(), "ChangeUnitPool " + Borea->GetName() + " New Force Pool for unit (UID/Name) is 2 Wagon Train " +
                          std::to_string(Borea->GetForcePoolSize(Train, true)));
    EXPECT_EQ(Act("ChangeUnitPool = 2"), 1);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ChangeUnitPool = 2;1"), 1);
}

TEST_F(ScriptForcePoolActionsTest, ChangeUnitTypeConvertsInItsScopeAndRenamesUnitsNamedAfterTheType) {
    TUnit* named = UnitIn(7, Brigade, "Line Brigade");
    TUnit* own = UnitIn(7, Brigade, "Iron Guard");
    TUnit* elsewhere = UnitIn(3, Brigade, "Line Brigade");
    Borea->ForcePool.Add(Brigade, 3);
    // REG without a region: nothing on the map, the force pool still.
    EXPECT_EQ(Act("ChangeUnitType = 1;3;OnMap;InFP;REG"), 1);
    EXPECT_TRUE(Reported("=> ChangeUnitType command, no region selected."));
    EXPECT_EQ(named->UnitType, Brigade);
    EXPECT_EQ(Borea->ForcePool.GetValue(Corps), 3);
    EXPECT_EQ(Last(), "ChangeUnitType command Force Pool conversion of 1 Line Brigade to 3 Corps");
    // AREA 1 holds region 7 only.
    EXPECT_EQ(Act("ChangeUnitType = 1;3;OnMap;AREA 1"), 0);
    EXPECT_EQ(named->UnitType, Corps);
    // The unit bore the name of its old type and takes that of the new one. Iron Guard is a name
    // of its own and survives the conversion, and the unit in region 3 lies outside the area.
    EXPECT_EQ(named->GetStoredName(), "Corps");
    EXPECT_EQ(own->UnitType, Corps);
    EXPECT_EQ(own->GetStoredName(), "Iron Guard");
    EXPECT_EQ(elsewhere->UnitType, Brigade);
    EXPECT_EQ(LinesWith("converted to type 3 Database Name: Corps").size(), 2u);
    EXPECT_TRUE(Reported("ChangeUnitType command In Region 7 R7 Unit: Iron Guard of type 1"));
    // No scope: every record of the faction.
    EXPECT_EQ(Act("ChangeUnitType = 1;3;OnMap"), 0);
    EXPECT_EQ(elsewhere->UnitType, Corps);
    // Each refused line would turn Corps into something else, so the unit still being Corps proves
    // that nothing was converted. An unknown area or a missing place is an error, while an unknown
    // old or new type is only a warning, also when the old type is not a number.
    const struct { const char* Line; int32_t Errors; const char* Text; } refused[] = {
        {"ChangeUnitType = 3;1;OnMap;AREA 9", 1, "=> ChangeUnitType command, the Area 9 is unknown."},
        {"ChangeUnitType = 3;1", 1, "=> ChangeUnitType command, Must be either InFp or OnMap, or both."},
        {"ChangeUnitType = 3;1;OnMap;InFP;REG;x", 1, "=> ChangeUnitType, need to have from 2 to 6 parameters"},
        {"ChangeUnitType = x;1;OnMap", 0, "[Warning] ChangeUnitType command, the current faction don't have such "
                                          "(old) unit, exiting silently."},
        {"ChangeUnitType = 3;9;OnMap", 0, "[Warning] ChangeUnitType command, the current faction don't have such "
                                          "(new) unit, exiting silently."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_TRUE(Reported(c.Text));
        EXPECT_EQ(elsewhere->UnitType, Corps);
    }
}

TEST_F(ScriptForcePoolActionsTest, ChangeUnitTypeByGenFollowsTheChosenLink) {
    TListUnitDefs& defs = *UUnitDef::ListUnitDefs;
    // Brigade gets two different links, so the resulting type tells which one was followed. Train
    // shares the generation but has no link and must stay as it is, and the general is outside the
    // generation.
    defs.Get(Brigade)->PoolGeneration = "G1";
    defs.Get(Brigade)->TechAutoUpg = Corps;
    defs.Get(Brigade)->TechUpgAlt = ArmyHQ;
    defs.Get(Train)->PoolGeneration = "G1"; // no links
    TUnit* brigade = UnitIn(7, Brigade, "First");
    TUnit* train = UnitIn(7, Train, "Wagons");
    TUnit* other = UnitIn(7, LoneGeneral, "Harrow");
    Borea->ForcePool.Add(Brigade, 2);
    // The link name is accepted in lower case, unlike the generation tag tested below. The pool
    // moves along the same link, so its 2 brigades become 2 of ArmyHQ.
    EXPECT_EQ(Act("ChangeUnitTypeByGen = G1;techupgalt;OnMap;InFP"), 0);
    EXPECT_EQ(brigade->UnitType, ArmyHQ);
    EXPECT_EQ(train->UnitType, Train);
    EXPECT_EQ(other->UnitType, LoneGeneral);
    EXPECT_EQ(Borea->ForcePool.GetValue(ArmyHQ), 2);
    EXPECT_EQ(Last(), "ChangeUnitType command Force Pool conversion, units were found in FP and converted G1");
    // The unit is set back by hand, so that the next two lines start from a type that has links.
    brigade->UnitType = Brigade;
    EXPECT_EQ(Act("ChangeUnitTypeByGen = g1;TechAutoUpg;OnMap"), 0); // the tag compares exactly
    EXPECT_EQ(brigade->UnitType, Brigade);
    EXPECT_EQ(Act("ChangeUnitTypeByGen = G1;TechAutoUpg;OnMap"), 0);
    EXPECT_EQ(brigade->UnitType, Corps);
}

TEST_F(ScriptForcePoolActionsTest, ObsoleteGenerationsAreAddedOnceEachCaseCounting) {
    // Repeats are dropped both within a line and across lines, but A and a count as two tags.
    // Model and structure generations are kept in separate lists.
    EXPECT_EQ(Act("ObsoleteModelGen = A;A;a"), 0);
    EXPECT_EQ(Act("ObsoleteModelGen = A"), 0);
    EXPECT_EQ(Borea->ObsoleteModelGens, "A|a");
    EXPECT_EQ(Act("ObsoleteStrucGen = Old"), 0);
    EXPECT_EQ(Borea->ObsoleteStrucGens, "Old");
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ObsoleteStrucGen = Old"), 1);
    EXPECT_EQ(Last(), "=> ObsoleteStrucGen command, no faction selected");
}
