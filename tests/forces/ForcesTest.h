// What the element and unit tests share: a few models (line infantry carry
// ability 1, kind 10, level 2, rate 5, 3 uses) and unit types in a
// temporary folder, areas 0 to 3 (area 1 holds region 7), a world root of
// fields only with faction 5 (human) and faction 6 (AI level 4), and a stack
// of faction 5 in region 7.
#pragma once

#include "database/ModelTest.h"

#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class ForcesTest : public ModelTest {
protected:
    enum Models { General = 0, LineInf = 1, Wagons = 2, Commodore = 3, Staff = 4, DivStaff = 5, Brigadier = 6 };
    enum Types { LoneGeneral = 0, Brigade = 1, Train = 2, Corps = 3, ArmyHQ = 4 };

    // A fresh element record of the model for faction 5.
    static TSubUnitStruc Rec(int32_t model) {
        TSubUnitStruc rec;
        USubUnit::InitSubUnitStruc(rec);
        rec.ModelUID = model;
        rec.FactionUID = 5;
        return rec;
    }

    void SetUp() override {
        ModelTest::SetUp();
        for (int32_t uid = 0; uid < 4; ++uid) {
            auto area = std::make_unique<TArea>();
            area->UID = uid;
            if (uid == 1) area->AddValue(7);
            Areas.Add(std::move(area));
        }
        UArea::Areas = &Areas;
        Model(General, "Name = General Harrow\r\nShortName = Harrow\r\nTitle = General\r\nFamily = 0\r\n"
                       "LeaderRank = 3\r\nLandLeader = 1\r\nStrategic = 5\r\nHits = 1\r\nCohesion = 100\r\n");
        Model(LineInf, "Name = Line Infantry\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 12\r\nCohesion = 80\r\n"
                    "ProgRate = 10\r\nSupplyStore = 30\r\nAmmoStore = 20\r\nHomeArea = 1\r\nAbility0 = 1\r\n");
        Model(Wagons, "Name = Wagons\r\nFamily = 72\r\nHits = 4\r\nCohesion = 50\r\n");
        Model(Commodore, "Name = Commodore Vane\r\nShortName = Vane\r\nFamily = 0\r\nLeaderRank = 1\r\n"
                         "NavalLeader = 1\r\nStrategic = 2\r\nHits = 1\r\n");
        Model(Staff, "Name = Army Staff\r\nFamily = 11\r\nHits = 2\r\n");
        Model(DivStaff, "Name = Division Staff\r\nFamily = 12\r\nHits = 2\r\n");
        Model(Brigadier, "Name = Brigadier Olt\r\nShortName = Olt\r\nFamily = 0\r\nLeaderRank = 1\r\n"
                         "LandLeader = 1\r\nStrategic = 3\r\nHits = 6\r\n");
        LoadModels();
        Unit(LoneGeneral, "Name = General\r\nModelType0 = 0|1\r\n");
        Unit(Brigade, "Name = Line Brigade\r\nShortName = Line Bde\r\nModelType0 = 1|3\r\nCmdCost = 2\r\n");
        Unit(Train, "Name = Wagon Train\r\nModelType0 = 2|2\r\n");
        Unit(Corps, "Name = Corps\r\nModelType0 = 6|1\r\nModelType1 = 1|2\r\n");
        Unit(ArmyHQ, "Name = Army HQ\r\nModelType0 = 4|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        UGameSim::GameSim = &World;
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 5));
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 6));
        World.Factions()->Get(1)->AILevel = 4;
        Stack.UID = 900;
        Stack.FactionUID = 5;
        Stack.StartSubSpace = Stack.EndSubSpace = 7;
        ClearLog();
    }
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        UUnitDef::ListUnitDefs = nullptr;
        UArea::Areas = nullptr;
        UPlatApp::SetHaltHandler(nullptr);
        ModelTest::TearDown();
    }

    void Unit(int uid, const std::string& lines) const {
        char name[32];
        std::snprintf(name, sizeof name, "u%03d.uni", uid);
        Dir.Write(std::string("Units/") + name, "UID = " + std::to_string(uid) + "\r\n" + lines);
    }
    // A creation record of a new unit of faction 5 in region 7.
    static TUnitStruc UnitRec(int32_t type, const std::string& name = "Unit") {
        TUnitStruc rec;
        UUnit::InitUnitStruc(rec);
        rec.UnitType = type;
        rec.FactionUID = 5;
        rec.StartSubSpace = 7;
        rec.Name = name;
        return rec;
    }
    // A unit of the type filled from its composition, not in a stack.
    std::unique_ptr<TUnit> FilledUnit(int32_t type, const std::string& name = "Unit") {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(type, name));
        EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        return unit;
    }
    // The unit appended to the stack and bound to it.
    TUnit* InStack(std::unique_ptr<TUnit> unit) {
        TUnit* u = unit.get();
        EXPECT_TRUE(u->Bind(&Stack));
        Stack.Add(std::move(unit));
        return u;
    }

    TAreas Areas;
    std::unique_ptr<TListUnitDefs> UnitDefs;
    TGameSim World;
    TGroup Stack;
};
