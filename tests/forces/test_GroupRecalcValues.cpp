// The values a stack's recalculation works out in one walk over its units
// and elements (the most numerous unit type of each kind, the bombardment
// range) against the same values asked for one kind or one element at a
// time, with the log lines each way writes.
#include "world/StackWorldTest.h"

#include "core/LogLines.h"
#include "database/UFactionMod.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

class GroupRecalcValuesTest : public StackWorldTest {
protected:
    enum MoreModels { Gunners = 7, Sloop = 8, Sappers = 9, Odd = 10, Stray = 11 };
    enum MoreTypes { GunLine = 5, Flotilla = 6, SapperCoy = 7, OddBand = 8, StrayBand = 9, MixedGuns = 10 };

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(Gunners, "Name = Gunners\r\nFamily = 30\r\nIsSupport = 0\r\nHits = 10\r\nRange = 6\r\nProgRate = 10\r\n");
        Model(Sloop, "Name = Sloop\r\nFamily = 95\r\nIsSupport = 0\r\nHits = 20\r\nRange = 9\r\n");
        Model(Sappers, "Name = Sappers\r\nFamily = 31\r\nIsSupport = 1\r\nHits = 8\r\nRange = 2\r\n");
        // Families whose faction-wide modifier reads are logged under FullDebug.
        Model(Odd, "Name = Odd Corps\r\nFamily = 199\r\nIsSupport = 0\r\nHits = 10\r\nRange = 4\r\n");
        Model(Stray, "Name = Stray Band\r\nFamily = -1\r\nIsSupport = 0\r\nHits = 10\r\nRange = 3\r\n");
        LoadModels();
        Unit(GunLine, "Name = Gun Line\r\nModelType0 = 7|4\r\nCmdCost = 1\r\n");
        Unit(Flotilla, "Name = Flotilla\r\nModelType0 = 8|3\r\n");
        Unit(SapperCoy, "Name = Sapper Company\r\nModelType0 = 9|2\r\n");
        Unit(OddBand, "Name = Odd Band\r\nModelType0 = 10|3\r\n");
        Unit(StrayBand, "Name = Stray Band\r\nModelType0 = 11|3\r\n");
        Unit(MixedGuns, "Name = Mixed Guns\r\nModelType0 = 7|2\r\nModelType1 = 9|1\r\nModelType2 = 7|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        SavedRangeGain = USettings::expGainPtsRange;
        USettings::expGainPtsRange = 50;
        ClearLog();
    }
    void TearDown() override {
        USettings::expGainPtsRange = SavedRangeGain;
        StackWorldTest::TearDown();
    }

    // A stack of the human faction in region 7 holding one new unit of each
    // type, left as built (no recalculation).
    TGroup* Built(const std::vector<int32_t>& types) {
        TGroup* group = StackOf(Human, 7, {});
        group->SuspendUpdate = true;
        for (int32_t type : types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        group->SuspendUpdate = false;
        return group;
    }

    // The bombardment range as the elements give it one by one.
    static int32_t RangeElementByElement(TGroup& group) {
        const bool naval = group.GetKind() == 2;
        int32_t range = 0;
        for (int32_t u = 0; u < group.Count(); ++u) {
            TUnit* unit = group.GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                if (naval && element->GetKind() == 0) continue;
                range = std::max(range, element->GetLongOrMediumRange(element->GetFaction()));
            }
        }
        return range;
    }

    int32_t SavedRangeGain = 0;
};

TEST_F(GroupRecalcValuesTest, TheMostNumerousTypeOfEveryKindIsTheOneAskedForKindByKind) {
    // Stacks of land, naval and mixed units, with support-only units that are
    // left out only beside fighting ones, ties (the lower type index wins) and
    // more units than are counted on the stack.
    const std::vector<std::vector<int32_t>> stacks{
        {},
        {GunLine},
        {SapperCoy, SapperCoy},
        {SapperCoy, SapperCoy, GunLine},
        {Flotilla, GunLine, Flotilla, SapperCoy},
        {GunLine, Brigade, Brigade, GunLine},
        {Flotilla, Flotilla, LoneGeneral, Train, Train, Train},
        std::vector<int32_t>(20, GunLine),
        {GunLine, Brigade, Flotilla, SapperCoy, Train, GunLine, Brigade, Flotilla, SapperCoy, Train, GunLine, Brigade,
         Flotilla, SapperCoy, Train, GunLine, Brigade, Flotilla, Flotilla, Flotilla},
    };
    for (const std::vector<int32_t>& types : stacks) {
        TGroup* group = Built(types);
        std::array<int32_t, 3> byKind{};
        for (int32_t kind : {0, 2, 1}) {
            group->CalcMostNumerousUnitDef(kind, true);
            byKind[size_t(kind)] = group->GetMostNumerousUnitDef(kind);
        }
        group->CalcMostNumerousUnitDefs();
        for (int32_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(group->GetMostNumerousUnitDef(kind), byKind[size_t(kind)])
                << ::testing::PrintToString(types) << " kind " << kind;
        // A unit emptied of its elements counts as a land unit.
        if (group->Count() > 0) {
            group->GetUnit(0)->Clear();
            for (int32_t kind : {0, 2, 1}) {
                group->CalcMostNumerousUnitDef(kind, true);
                byKind[size_t(kind)] = group->GetMostNumerousUnitDef(kind);
            }
            group->CalcMostNumerousUnitDefs();
            for (int32_t kind = 0; kind < 3; ++kind)
                EXPECT_EQ(group->GetMostNumerousUnitDef(kind), byKind[size_t(kind)])
                    << ::testing::PrintToString(types) << " emptied, kind " << kind;
        }
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupRecalcValuesTest, TheBombardmentRangeIsTheLongestAnElementGivesWithTheLinesItsReadsWrite) {
    // Alike elements of a unit share a range only while they read alike: a
    // change of experience level, an experience level still to be worked
    // out, another model between them, another faction, and families whose
    // modifier reads are logged under FullDebug each give the range and the
    // lines of the elements asked one by one.
    TFactionMod wide;
    wide.Scope.AddValue(199);
    wide.Modifiers.Add(45, 30);
    wide.Modifiers.Add(44, -20);
    TFactionMod gunners;
    gunners.Scope.AddValue(30);
    gunners.Modifiers.Add(45, 50);
    gunners.Modifiers.Add(44, 100);
    Human->CalcFactionModifiers(wide);
    Human->CalcFactionModifiers(gunners);
    TFactionMod computerGunners;
    computerGunners.Scope.AddValue(30);
    computerGunners.Modifiers.Add(44, 300);
    Computer->CalcFactionModifiers(computerGunners);
    ClearLog();
    const auto element = [](TGroup* group, int32_t u, int32_t e) { return group->GetUnit(u)->GetSubUnit(e); };
    const auto raise = [](TSubUnit* element, int32_t experience) {
        element->Experience = experience;
        element->CalcExperienceLevel();
    };
    const auto unknownLevel = [](TSubUnit* element) {
        const int32_t model = element->ModelUID;
        element->SetModelUID(Wagons);
        element->SetModelUID(model);
    };
    struct Case {
        const char* Name;
        std::vector<int32_t> Types;
        std::function<void(TGroup*)> Make;
        bool FullDebug = false;
    };
    const std::vector<Case> cases{
        {"alike", {GunLine}, [](TGroup*) {}},
        {"a later element of a higher level", {GunLine}, [&](TGroup* g) { raise(element(g, 0, 3), 5000); }},
        {"an earlier element of a higher level", {GunLine}, [&](TGroup* g) { raise(element(g, 0, 0), 5000); }},
        {"a level still to be worked out",
         {GunLine},
         [&](TGroup* g) {
             raise(element(g, 0, 0), 0);
             element(g, 0, 2)->Experience = 5000;
             unknownLevel(element(g, 0, 2));
         }},
        {"the first level still to be worked out",
         {GunLine},
         [&](TGroup* g) {
             element(g, 0, 0)->Experience = 5000;
             unknownLevel(element(g, 0, 0));
         }},
        {"another model between", {MixedGuns}, [&](TGroup* g) { raise(element(g, 0, 3), 5000); }},
        {"another faction", {GunLine}, [&](TGroup* g) { element(g, 0, 2)->SetFactionUID(Computer->UID); }},
        {"another faction first", {GunLine, GunLine}, [&](TGroup* g) { element(g, 0, 0)->SetFactionUID(Computer->UID); }},
        {"the faction-wide family", {OddBand, GunLine}, [](TGroup*) {}, true},
        {"no family", {StrayBand, OddBand}, [](TGroup*) {}, true},
        {"the faction-wide family, not logged", {OddBand, StrayBand}, [](TGroup*) {}},
        {"a naval stack", {Flotilla, GunLine}, [&](TGroup* g) { raise(element(g, 1, 1), 5000); }},
    };
    for (const Case& c : cases) {
        USettings::FullDebug = c.FullDebug;
        const auto run = [&](const std::function<int32_t(TGroup*)>& range) {
            TGroup* group = Built(c.Types);
            // Every level known, as a recalculated stack has them, unless
            // the case leaves one to be worked out.
            for (int32_t u = 0; u < group->Count(); ++u)
                for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) element(group, u, e)->CalcExperienceLevel();
            c.Make(group);
            ClearLog();
            const int32_t value = range(group);
            std::vector<std::string> levels;
            for (int32_t u = 0; u < group->Count(); ++u)
                for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                    levels.push_back(std::to_string(element(group, u, e)->ExperienceLevelKnown()
                                                        ? element(group, u, e)->GetExperienceLevel()
                                                        : -1));
            return std::make_tuple(value, Log(), levels);
        };
        const auto walked = run([](TGroup* group) {
            group->CalcBombardRange();
            return group->GetBombardRange();
        });
        const auto oneByOne = run([](TGroup* group) { return RangeElementByElement(*group); });
        EXPECT_EQ(std::get<0>(walked), std::get<0>(oneByOne)) << c.Name;
        EXPECT_EQ(std::get<1>(walked), std::get<1>(oneByOne)) << c.Name;
        EXPECT_EQ(std::get<2>(walked), std::get<2>(oneByOne)) << c.Name;
        if (c.FullDebug) {
            EXPECT_FALSE(std::get<1>(walked).empty()) << c.Name;
        }
    }
}

TEST_F(GroupRecalcValuesTest, UnitsOfEqualKeysKeepTheirOrderWhenTheStackIsOrdered) {
    // A commander's unit first, then the brigades (land units with a combat
    // element), then the trains (without one); alike units have equal keys
    // and keep the order they had, also for more units than are ordered on
    // the stack, and whatever order they were given.
    for (const int32_t pairs : {2, 7, 12}) {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < pairs; ++i) types.insert(types.end(), {Train, Brigade});
        types.push_back(LoneGeneral);
        TGroup* group = Built(types);
        for (const bool reversed : {false, true}) {
            if (reversed) {
                // The units in the reverse of the order they now have.
                std::vector<std::unique_ptr<TUnit>> units;
                while (group->Count() > 0) units.push_back(group->Extract(group->Count() - 1));
                for (std::unique_ptr<TUnit>& unit : units) group->Add(std::move(unit));
            }
            std::vector<int32_t> before;
            for (int32_t u = 0; u < group->Count(); ++u) before.push_back(group->GetUnit(u)->UID);
            group->SortUnits();
            ASSERT_EQ(group->Count(), int32_t(types.size()));
            std::vector<int32_t> order;
            for (int32_t type : {int32_t(LoneGeneral), int32_t(Brigade), int32_t(Train)})
                for (int32_t uid : before)
                    if (group->GetUnitByUID(uid, true)->UnitType == type) order.push_back(uid);
            std::vector<int32_t> after;
            for (int32_t u = 0; u < group->Count(); ++u) after.push_back(group->GetUnit(u)->UID);
            EXPECT_EQ(after, order) << pairs << (reversed ? " reversed" : "");
        }
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
