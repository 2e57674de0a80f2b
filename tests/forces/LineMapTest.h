// The eight-region line of the stack tests with every region linked to its
// neighbours, a frigate squadron beside the land units, land costing 4 days a
// step on foot (ships cannot enter it) and the sea region 6 costing ships 3
// days (nothing else can enter it).
#pragma once

#include "world/StackWorldTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class LineMapTest : public StackWorldTest {
protected:
    static constexpr int32_t Ships = 7;
    static constexpr int32_t Squadron = 5;

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(Ships, "Name = Frigates\r\nFamily = 92\r\nHits = 4\r\nMove Type = 7\r\n");
        LoadModels();
        Unit(Squadron, "Name = Frigate Squadron\r\nModelType0 = 7|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        for (int32_t mt = 0; mt < 14; ++mt) {
            const bool ship = mt == Ships;
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = ship ? 3000 : 4;
            for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = ship ? 3 : 3000;
        }
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        ClearLog();
    }

    // A unit of the type in the group, holding count elements of each model.
    static TUnit* UnitOf(TGroup* group, int32_t type, const std::string& name,
                         std::initializer_list<std::pair<int32_t, int32_t>> models) {
        TUnit* unit = group->CreateUnit(type, -2, 0, name);
        EXPECT_NE(unit, nullptr);
        for (const auto& [model, count] : models) EXPECT_NE(unit->CreateSubUnits(model, count, "", -1, -1), nullptr);
        return unit;
    }
    // The element UIDs of the unit, in order.
    static std::vector<int32_t> Uids(const TUnit& unit) {
        std::vector<int32_t> uids;
        for (int32_t i = 0; i < unit.Count(); ++i) uids.push_back(unit.GetSubUnit(i)->UID);
        return uids;
    }

    // Orders the stack along the path: its last region becomes the destination.
    static void Order(TGroup* group, std::initializer_list<int32_t> path) {
        group->GetPathList().Clear();
        for (int32_t r : path) group->GetPathList().AddValue(r);
        group->SetPosGuard(true);
        group->SetEndSubSpace(group->GetPathList().GetValue(group->GetPathList().Count() - 1));
        group->SetPosGuard(false);
    }
};
