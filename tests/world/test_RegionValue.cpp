// What a region is worth (structures, victory points, the owner's objective
// value, development, transport level and population), and a faction's
// objective value scaled by its capital value.
#include "world/StackWorldTest.h"

#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The numbers are the UIDs written into the definition files in SetUp, so both places must change
// together.
constexpr int32_t FortDef = 0, TownDef = 1;

class RegionValueTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Fort\r\nKind = 1\r\nz = 1\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Town\r\nKind = 2\r\nz = 1\r\nVPGainOnStcBuilt = 5\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        // The global is a raw pointer to what the fixture's unique_ptr owns. TearDown clears it
        // because the definitions are destroyed with the fixture soon afterwards.
        UStrucDef::StrucDefs = StrucDefs.get();
        Commons = World.RegionCmns();
        for (int32_t region : {2, 3}) Commons->Get(region)->SetDevelopment(0); // new regions start developed
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSocialMode = SavedSocialMode;
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }
    // Puts a structure straight into the owner's record of the region, which is created if there
    // is none. The level is set after InitStructureStruc has filled the structure's data, so that
    // call can't overwrite it.
    void Build(TFaction* owner, int32_t region, int32_t def, int32_t level) const {
        TRegion* record = owner->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, owner->UID, rec);
        rec.Level = level;
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TRegionCmns* Commons = nullptr;
    // Read when the fixture is constructed, before a test body can change the mode.
    int32_t SavedSocialMode = USettings::rulSocialMode;
};

// The cases run in order and nothing is undone between them, so the expected value is a running
// sum: 3, 10, 22, 42, 51, 69, 71. Moving a case can change its own share too: the town's 7 holds
// only while the owner has no objective in the region.
TEST_F(RegionValueTest, EachPartAddsItsShare) {
    USettings::rulSocialMode = 0;
    EXPECT_EQ(Commons->CalcRegionValue(3), 0); // nothing at all
    EXPECT_EQ(Commons->CalcRegionValue(99), 0); // no such region
    TRegionCmn* common = Commons->Get(3);
    struct Case {
        const char* Label;
        std::function<void()> Apply;
        int32_t Added;
    } const cases[] = {
        // (max(2, 0) x 3) div 2
        {"fort of level 3", [this] { Build(Human, 3, FortDef, 3); }, 3},
        // (5 x 3) div 2; the owner has no objective here yet
        {"town of level 3", [this] { Build(Human, 3, TownDef, 3); }, 7},
        {"objective 4 x capital 3",
         [this] {
             Human->Objectives.Add(3, 4);
             Human->Capitals.Add(3, 3);
         },
         12},
        {"VP 2", [common] { common->VP = 2; }, 20},
        {"development 49", [common] { common->SetDevelopment(49); }, 9},
        {"transport 131", [common] { common->TransportLvl = 131; }, 18},
        {"population 149", [common] { common->Population = 149; }, 2},
    };
    int32_t expected = 0;
    for (const Case& c : cases) {
        c.Apply();
        expected += c.Added;
        EXPECT_EQ(Commons->CalcRegionValue(3), expected) << c.Label;
    }
    // Under the social mode the population is the sum of its classes.
    USettings::rulSocialMode = 2;
    common->Peasants = 300;
    common->Workers = 100;
    // The stored population of 149 no longer counts. Its 2 gives way to the 8 that 300 + 100
    // people are worth, so the result is 71 - 2 + 8 = 77.
    EXPECT_EQ(Commons->CalcRegionValue(3), expected - 2 + 8);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionValueTest, TransportLevelsAreWorthTheirTable) {
    // 131 and 132 are worth the same as 3 and 4, which are 128 lower. The worth doesn't simply
    // grow with the level: 5 drops back to 9 and 6 is worth nothing.
    const int32_t worth[][2] = {{0, 0}, {1, 3}, {2, 6}, {3, 18}, {131, 18}, {4, 27}, {132, 27}, {5, 9}, {6, 0}};
    for (const auto& [level, value] : worth) {
        Commons->Get(2)->TransportLvl = level;
        EXPECT_EQ(Commons->CalcRegionValue(2), value) << level;
    }
}

// A capital value without an objective gives 0, while an objective without a capital value stays
// as it is: 4, not 4 x 0.
TEST_F(RegionValueTest, TheObjectiveValueIsScaledByTheCapitalValueWhenBothAreSet) {
    struct Case {
        int32_t Objective, Capital, Expected;
    } const cases[] = {{0, 0, 0}, {0, 3, 0}, {4, 0, 4}, {4, 3, 12}};
    for (const Case& c : cases) {
        // Both lists outlive a case, so they are emptied first. A 0 in the table means that no
        // entry is added at all.
        Human->Objectives.Clear();
        Human->Capitals.Clear();
        if (c.Objective != 0) Human->Objectives.Add(5, c.Objective);
        if (c.Capital != 0) Human->Capitals.Add(5, c.Capital);
        EXPECT_EQ(Human->GetObjectiveValue(5), c.Expected) << c.Objective << " " << c.Capital;
    }
}

} // namespace
