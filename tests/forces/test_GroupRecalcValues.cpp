// What a stack's recalculation works out in one walk over its units: the
// most numerous unit type of each kind against the same asked kind by kind,
// and the order of its units, which keeps units of equal keys as they were.
#include "world/StackWorldTest.h"

#include "core/LogLines.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

class GroupRecalcValuesTest : public StackWorldTest {
protected:
    enum MoreModels { Gunners = 7, Sloop = 8, Sappers = 9 };
    enum MoreTypes { GunLine = 5, Flotilla = 6, SapperCoy = 7 };

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(Gunners, "Name = Gunners\r\nFamily = 30\r\nIsSupport = 0\r\nHits = 10\r\nRange = 6\r\nProgRate = 10\r\n");
        Model(Sloop, "Name = Sloop\r\nFamily = 95\r\nIsSupport = 0\r\nHits = 20\r\nRange = 9\r\n");
        Model(Sappers, "Name = Sappers\r\nFamily = 31\r\nIsSupport = 1\r\nHits = 8\r\nRange = 2\r\n");
        LoadModels();
        Unit(GunLine, "Name = Gun Line\r\nModelType0 = 7|4\r\nCmdCost = 1\r\n");
        Unit(Flotilla, "Name = Flotilla\r\nModelType0 = 8|3\r\n");
        Unit(SapperCoy, "Name = Sapper Company\r\nModelType0 = 9|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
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
    // The one walk gives every kind what the kind-by-kind passes give.
    const auto expectAsKindByKind = [](TGroup* group, const std::string& what) {
        std::array<int32_t, 3> byKind{};
        for (int32_t kind : {0, 2, 1}) {
            group->CalcMostNumerousUnitDef(kind, true);
            byKind[size_t(kind)] = group->GetMostNumerousUnitDef(kind);
        }
        group->CalcMostNumerousUnitDefs();
        for (int32_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(group->GetMostNumerousUnitDef(kind), byKind[size_t(kind)]) << what << " kind " << kind;
    };
    for (const std::vector<int32_t>& types : stacks) {
        TGroup* group = Built(types);
        expectAsKindByKind(group, ::testing::PrintToString(types));
        // A unit emptied of its elements counts as a land unit.
        if (group->Count() > 0) {
            group->GetUnit(0)->Clear();
            expectAsKindByKind(group, ::testing::PrintToString(types) + " emptied,");
        }
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupRecalcValuesTest, SupportUnitsAreLeftOutOnlyBesideAUnitOfAnyKindThatStillHasHits) {
    // Two sapper companies (support only) beside a gun line: the gun line
    // is the most numerous land type while it has hits; without them the
    // sappers count, unless a unit of another kind (a flotilla) still fights.
    struct Case {
        std::vector<int32_t> Types;
        bool GunsHit;
        int32_t Land;
    };
    for (const Case& c : {Case{{SapperCoy, SapperCoy, GunLine}, true, GunLine},
                          Case{{SapperCoy, SapperCoy, GunLine}, false, SapperCoy},
                          Case{{GunLine, SapperCoy, SapperCoy}, false, SapperCoy},
                          Case{{SapperCoy, SapperCoy, GunLine, Flotilla}, false, GunLine},
                          Case{{Flotilla, SapperCoy, GunLine, SapperCoy}, false, GunLine}}) {
        TGroup* group = Built(c.Types);
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            if (unit->UnitType != GunLine || c.GunsHit) continue;
            for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->Hits = 0;
        }
        group->CalcMostNumerousUnitDefs();
        EXPECT_EQ(group->GetMostNumerousUnitDef(0), c.Land)
            << ::testing::PrintToString(c.Types) << (c.GunsHit ? " guns with hits" : " guns without hits");
    }
    EXPECT_TRUE(Log().empty());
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

TEST_F(GroupRecalcValuesTest, UnitsWithoutLeaderComeInOrderOfFallingPower) {
    // Gun lines and flotillas whose elements lost hits unevenly (the hits
    // left to each element of the unit, by unit): units of one type differ
    // only by their power, which orders them as TUnit::CalcPower gives it,
    // units of equal power keeping the order they had.
    const std::vector<int32_t> types{GunLine, Flotilla, GunLine, Flotilla, GunLine, GunLine, Flotilla};
    const std::vector<std::vector<int32_t>> hits{{3, 3, 3, 3}, {20, 5, 20},   {10, 10, 10, 10}, {20, 20, 20},
                                                 {3, 3, 3, 3}, {9, 1, 10, 4}, {1, 2, 3}};
    TGroup* group = Built(types);
    for (int32_t u = 0; u < group->Count(); ++u) {
        TUnit* unit = group->GetUnit(u);
        ASSERT_EQ(unit->Count(), int32_t(hits[size_t(u)].size()));
        for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->SetHits(hits[size_t(u)][size_t(e)]);
    }
    std::vector<int32_t> before;
    for (int32_t u = 0; u < group->Count(); ++u) before.push_back(group->GetUnit(u)->UID);
    group->SortUnits();
    for (const int32_t type : {int32_t(GunLine), int32_t(Flotilla)}) {
        std::vector<const TUnit*> ordered;
        for (int32_t u = 0; u < group->Count(); ++u)
            if (group->GetUnit(u)->UnitType == type) ordered.push_back(group->GetUnit(u));
        ASSERT_EQ(ordered.size(), size_t(std::count(types.begin(), types.end(), type)));
        for (size_t i = 1; i < ordered.size(); ++i) {
            const int32_t higher = ordered[i - 1]->CalcPower(), lower = ordered[i]->CalcPower();
            EXPECT_GE(higher, lower) << "type " << type << " place " << i;
            const auto placeBefore = [&](const TUnit* unit) {
                return std::find(before.begin(), before.end(), unit->UID) - before.begin();
            };
            if (higher == lower) {
                EXPECT_LT(placeBefore(ordered[i - 1]), placeBefore(ordered[i])) << "type " << type;
            }
        }
        // The hits differ enough for the powers to differ somewhere.
        EXPECT_GT(ordered.front()->CalcPower(), ordered.back()->CalcPower()) << "type " << type;
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
