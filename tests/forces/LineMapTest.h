// The eight-region line of the stack tests with every region linked to its
// neighbours, a frigate squadron beside the land units, land costing 4 days a
// step on foot (ships cannot enter it) and the sea region 6 costing ships 3
// days (nothing else can enter it).
#pragma once

#include "world/StackWorldTest.h"

#include <initializer_list>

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

    // Orders the stack along the path: its last region becomes the destination.
    static void Order(TGroup* group, std::initializer_list<int32_t> path) {
        group->GetPathList().Clear();
        for (int32_t r : path) group->GetPathList().AddValue(r);
        group->SetPosGuard(true);
        group->SetEndSubSpace(group->GetPathList().GetValue(group->GetPathList().Count() - 1));
        group->SetPosGuard(false);
    }
};
