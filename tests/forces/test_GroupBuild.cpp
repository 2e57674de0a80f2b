// Forts and depots a stack builds from its own units, and the capture and
// raid tests, over the eight-region line of the stack tests. The fort asks
// three sub-type-0 elements (a line brigade), the depot two supply
// elements; a wagon is a one-element supply unit of 4 hits.
#include "forces/LineMapTest.h"

#include "core/LogLines.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"
#include "world/PlaceStructure.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t Wagon = 6;
constexpr int32_t Raiders = 8, Sentries = 9, Scout = 10;
constexpr int32_t RaiderBand = 7, SentryPost = 8, ScoutLeader = 9;
constexpr int32_t FortDef = 0, DepotDef = 1, CityDef = 2;

class GroupBuildTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Model(Raiders, "Name = Raiders\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nAttributes = *pillage*\r\n");
        Model(Sentries, "Name = Sentries\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\n");
        Model(Scout, "Name = Captain Reed\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nHits = 1\r\n"
                     "AIRole_Raider = 0\r\n");
        LoadModels();
        Unit(Wagon, "Name = Supply Wagon\r\nModelType0 = 2|1\r\n");
        Unit(RaiderBand, "Name = Raider Band\r\nModelType0 = 8|2\r\n");
        Unit(SentryPost, "Name = Sentry Post\r\nModelType0 = 9|2\r\n");
        Unit(ScoutLeader, "Name = Scout Leader\r\nModelType0 = 10|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        LoadStructures("EltSubType0 = 0\r\nEltAmount0 = 3\r\n");
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        ClearLog();
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::EditorMode = SavedEditorMode;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }
    // The fort with the requirement lines given, the depot of two supply
    // elements and a town (razable below level 5); the log is emptied.
    void LoadStructures(const std::string& fortNeeds, const std::string& cityLines = "") {
        Dir.Write("Structures/s0.str",
                  "UID = 0\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 3\r\nDayCost = 30\r\n" + fortNeeds);
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Depot\r\nKind = 3\r\nDayCost = 20\r\nBuildLevel = 2\r\n"
                                       "EltSubType0 = 5\r\nEltAmount0 = 2\r\n");
        Dir.Write("Structures/s2.str",
                  "UID = 2\r\nName = Town\r\nKind = 2\r\nMaxLevel = 8\r\nNoRazeLevel = 5\r\n" + cityLines);
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        ClearLog(); // the loader's notes on these sparse files
    }
    // The unit types of the stack's units, in order.
    static std::vector<int32_t> Types(const TGroup& group) {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < group.Count(); ++i) types.push_back(group.GetUnit(i)->UnitType);
        return types;
    }
    static void SetHits(TUnit* unit, int32_t hits) {
        for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->Hits = hits;
    }
    std::vector<std::string> HostLog() const {
        UProfiler::FlushLog(1);
        if (TestSupport::ReadFile(Dir.File("host.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("host.txt"));
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    bool SavedEditorMode = USettings::EditorMode;
};

TEST_F(GroupBuildTest, ADepotTakesTwoSupplyWagonsAtHalfTheirHitsOrMore) {
    struct Case {
        std::vector<int32_t> Units;
        int32_t WeakUnit, WeakHits; // the unit index given fewer hits (of 4)
        std::vector<int32_t> Left;   // empty: nothing built
    } const cases[] = {
        {{Wagon, Brigade, Wagon}, 2, 4, {Brigade}},
        {{Wagon, Brigade, Wagon}, 2, 2, {Brigade}}, // 50 %
        {{Wagon, Brigade, Wagon}, 2, 1, {}},        // 25 %: nothing
        {{Wagon, Wagon, Brigade, Wagon}, 1, 1, {Wagon, Brigade}}, // the weak one is passed over
        {{Wagon, Wagon, Wagon}, 0, 4, {Wagon}},                   // the first two go
    };
    int32_t region = 0;
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, region, {});
        for (int32_t type : c.Units) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        SetHits(group->GetUnit(c.WeakUnit), c.WeakHits);
        const std::vector<int32_t> before = Types(*group);
        group->BuildStructure(4);
        const TStructure* depot = Human->GetRegions().Fetch(region, true)->GetDepot();
        const std::string label = std::to_string(region);
        if (c.Left.empty()) {
            EXPECT_EQ(depot, nullptr) << label;
            EXPECT_EQ(Types(*group), before) << label;
        } else {
            ASSERT_NE(depot, nullptr) << label;
            EXPECT_EQ(depot->Level, 2); // the definition's BuildLevel
            EXPECT_TRUE(depot->IsNotStarted());
            EXPECT_EQ(depot->Active, 1);
            EXPECT_EQ(depot->Name, "Depot"); // only forts take a commander's or a region's name
            EXPECT_EQ(Types(*group), c.Left) << label;
        }
        region = region == 5 ? 7 : region + 1; // region 6 is water
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupBuildTest, TheBuildableListHoldsTheDefinitionsWhoseRequirementsTheStackMeets) {
    struct Case {
        std::vector<int32_t> Units;
        int32_t BrigadeHits; // of each line infantry element (12 at full strength)
        std::vector<int32_t> Expected;
    } const cases[] = {
        {{Brigade, Wagon, Wagon}, 12, {FortDef, DepotDef}},
        {{Brigade, Wagon}, 6, {FortDef}}, // one supply element; 50 % of the hits is enough
        {{Brigade}, 5, {}},               // 41 %: too weak
        {{Corps, Wagon, Wagon}, 12, {DepotDef}}, // the corps holds its brigadier
        {{}, 12, {}},
    };
    for (const Case& c : cases) {
        TGroup* group = Human->CreateGroup(4, -2, "Stack", 0, 0, false, 1);
        for (int32_t type : c.Units) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
            if (type == Brigade) SetHits(unit, c.BrigadeHits);
        }
        std::vector<TStrucDef*> list{StrucDefs->Item(CityDef)};
        EXPECT_EQ(group->GetBuildableStrucList(&list), 0);
        std::vector<int32_t> uids;
        for (const TStrucDef* def : list) uids.push_back(def->UID);
        EXPECT_EQ(uids, c.Expected) << c.Units.size() << " " << c.BrigadeHits;
        EXPECT_EQ(group->CanPayStruc(3), !c.Expected.empty() && c.Expected.front() == FortDef);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupBuildTest, AnExistingFortIsRaisedByOneUpToItsMaxLevel) {
    TStructure* fort = PlaceStructure(Human, 3, FortDef, 2);
    TGroup* group = StackOf(Human, 3, {Brigade, Brigade, Wagon});
    EXPECT_EQ(group->CanBuildStruc(3, false), 1);
    group->BuildStructure(3);
    EXPECT_EQ(fort->Level, 3);
    EXPECT_EQ(Types(*group), (std::vector<int32_t>{Brigade, Wagon}));
    EXPECT_EQ(Human->GetRegions().Fetch(3, false)->GetStructures().Count(), 1);
    // At MaxLevel a second fort would be a duplicate: refused, and a build
    // still spends the brigade without raising anything.
    EXPECT_EQ(group->CanBuildStruc(3, false), 0);
    group->BuildStructure(3);
    EXPECT_EQ(fort->Level, 3);
    EXPECT_EQ(Types(*group), (std::vector<int32_t>{Wagon}));
}

TEST_F(GroupBuildTest, ANewFortIsNamedAfterTheCommanderOrTheRegion) {
    // Without commander: the region's name.
    TGroup* plain = StackOf(Human, 2, {Brigade});
    plain->BuildStructure(3);
    EXPECT_EQ(Human->GetRegions().Fetch(2, false)->GetFort()->Name, "Fort R2");
    // With one: the commander's name.
    TGroup* led = StackOf(Human, 3, {LoneGeneral, Brigade});
    led->GetUnit(0)->GetSubUnit(0)->Name = "Harrow the Bold";
    led->BuildStructure(3);
    EXPECT_EQ(Human->GetRegions().Fetch(3, false)->GetFort()->Name, "Fort Harrow the Bold");
    EXPECT_EQ(Types(*led), (std::vector<int32_t>{LoneGeneral})); // the leader's unit never qualifies
    // The region's name again once a fort bears the commander's model name.
    PlaceStructure(Human, 0, CityDef, 1)->Name = "Fort General Harrow";
    TGroup* again = StackOf(Human, 4, {LoneGeneral, Brigade});
    again->GetUnit(0)->GetSubUnit(0)->Name = "Harrow the Bold";
    again->BuildStructure(3);
    EXPECT_EQ(Human->GetRegions().Fetch(4, false)->GetFort()->Name, "Fort R4");
}

TEST_F(GroupBuildTest, EditorModeBuildsWithoutPayingWhenTheUnitsCanBeTaken) {
    for (const bool editor : {false, true}) {
        USettings::EditorMode = editor;
        const int32_t region = editor ? 3 : 2;
        TGroup* weak = StackOf(Human, region, {Brigade});
        SetHits(weak->GetUnit(0), 4); // 33 %: cannot pay, but sub-type 0 is taken whatever its hits
        EXPECT_FALSE(weak->CanPayStruc(3));
        weak->BuildStructure(3);
        EXPECT_EQ(Human->GetRegions().Fetch(region, true)->GetFort() != nullptr, editor);
        EXPECT_EQ(weak->Count(), editor ? 0 : 1);
        // Weak wagons are never taken, even in the editor.
        TGroup* wagons = StackOf(Human, region, {Wagon, Wagon});
        SetHits(wagons->GetUnit(1), 1);
        wagons->BuildStructure(4);
        EXPECT_EQ(Human->GetRegions().Fetch(region, true)->GetDepot(), nullptr);
        EXPECT_EQ(wagons->Count(), 2);
    }
}

TEST_F(GroupBuildTest, AUnitServingTwoRequirementsIsTakenOnce) {
    // Three plus two sub-type-0 elements: one brigade meets each requirement
    // in the check, but it can be given up only once.
    LoadStructures("EltSubType0 = 0\r\nEltAmount0 = 3\r\nEltSubType1 = 0\r\nEltAmount1 = 2\r\n");
    TGroup* one = StackOf(Human, 3, {Brigade});
    EXPECT_TRUE(one->CanPayStruc(3));
    one->BuildStructure(3);
    EXPECT_EQ(Human->GetRegions().Fetch(3, true)->GetFort(), nullptr);
    EXPECT_EQ(one->Count(), 1);
    TGroup* two = StackOf(Human, 4, {Brigade, Brigade, Brigade});
    two->BuildStructure(3);
    EXPECT_NE(Human->GetRegions().Fetch(4, true)->GetFort(), nullptr);
    EXPECT_EQ(two->Count(), 1);
}

TEST_F(GroupBuildTest, MayBuildAsksForPaymentMobilityAndTheFactionsBuildTest) {
    TGroup* group = StackOf(Human, 3, {Brigade});
    EXPECT_EQ(group->CanBuildStruc(3, true), 1);
    // The stack's build orders are offered by the same test.
    EXPECT_TRUE(group->CanUseSpecOrder(3));
    EXPECT_FALSE(group->CanUseSpecOrder(4));
    group->GetUnit(0)->Fixed = 2;
    EXPECT_EQ(group->CanBuildStruc(3, true), 0);
    group->InvalidateSpecOrders();
    EXPECT_FALSE(group->CanUseSpecOrder(3));
    Human->IsLoading = true; // a faction reading its block answers yes at once
    EXPECT_EQ(group->CanBuildStruc(3, true), 1);
    Human->IsLoading = false;
    group->GetUnit(0)->Fixed = 0;
    PlaceStructure(Computer, 3, CityDef, 1); // the region's exclusive owner is another faction
    EXPECT_EQ(group->CanBuildStruc(3, true), 0);
    EXPECT_TRUE(HostLog().empty());
    // A stack that cannot pay says so on the host log when asked.
    EXPECT_EQ(group->CanBuildStruc(4, false), 0);
    EXPECT_TRUE(HostLog().empty());
    EXPECT_EQ(group->CanBuildStruc(4, true), 0);
    EXPECT_EQ(HostLog(), (std::vector<std::string>{Line(0, {"Faction", Human->GetName(), "Region", "R3",
                                                            ULocalTexts::strNotEnoughAssetStruc})}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupBuildTest, OrdersWithoutStructureAreLogged) {
    TGroup* group = StackOf(Human, 3, {Brigade, Wagon, Wagon});
    EXPECT_FALSE(group->CanPayStruc(7));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TStrucDefs.GetSpecOpStruc", "Spec Order", "7", "has no related structure"}),
                         Line(2, {"TGroup.CanPayStruc", "The special operation", "7", "is not handled"})}));
    ClearLog();
    USettings::FullDebug = true; // critical lines do not end the run
    group->BuildStructure(7);
    std::vector<TStrucDef*>* none = nullptr;
    EXPECT_EQ(group->GetBuildableStrucList(none), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGroup.BuildStructure", "The special operation", "7", "is not handled"}),
                         Line(3, {"TGroup.GetBuildableStrucList", "entry list not initialized"})}));
    // Without any fort definition the editor's build stops at the look-up.
    LoadStructures("");
    USettings::EditorMode = true;
    ClearLog();
    group->BuildStructure(3);
    const std::string noFort = Line(2, {"TStrucDefs.GetSpecOpStruc", "Spec Order", "3", "has no related structure"});
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         noFort, Line(2, {"TGroup.CanPayStruc", "The special operation", "3", "is not handled"}),
                         noFort,
                         Line(3, {"TGroup.BuildStructure",
                                  "No related structure found in any of the structures defined"})}));
    EXPECT_EQ(group->Count(), 3);
    EXPECT_EQ(Human->GetRegions().Fetch(3, true)->GetStructures().Count(), 0);
}

TEST_F(GroupBuildTest, PillagersTakeOnlyStructuresThatAllowItAndRaidersNeedAFittingCommander) {
    struct Case {
        const char* Label;
        bool PillagerCanCapture;
        std::vector<int32_t> Units;
        bool Capture, Raid;
    } const cases[] = {
        {"pillagers, allowed", true, {RaiderBand}, true, true},
        {"pillagers, not allowed", false, {RaiderBand}, false, true},
        {"one unit of non-pillagers", false, {RaiderBand, SentryPost}, true, true},
        {"non-pillagers only", false, {SentryPost}, true, false},
        {"no combat unit", true, {Wagon}, false, false},
        {"commander without raider role", false, {ScoutLeader, RaiderBand}, false, false},
    };
    for (const Case& c : cases) {
        LoadStructures("EltSubType0 = 0\r\nEltAmount0 = 3\r\n",
                       c.PillagerCanCapture ? "PillagerCanCapture = 1\r\n" : "");
        const int32_t region = 1 + int32_t(&c - cases);
        PlaceStructure(Computer, region, CityDef, 2);
        TGroup* group = StackOf(Human, region, {});
        for (int32_t type : c.Units) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        group->CalcLeader();
        EXPECT_EQ(group->CanCaptureStructure(region), c.Capture) << c.Label;
        EXPECT_EQ(group->CanRaidRegion(region), c.Raid) << c.Label;
    }
    // A region without main structure is taken by anyone, never raided.
    TGroup* group = StackOf(Human, 0, {RaiderBand});
    EXPECT_TRUE(group->CanCaptureStructure(0));
    EXPECT_FALSE(group->CanRaidRegion(0));
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupBuildTest, ARaiderCommanderRaidsAndAStructureAtItsNoRazeLevelIsSpared) {
    Model(Scout, "Name = Captain Reed\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nHits = 1\r\n"
                 "AIRole_Skirmisher = 1\r\n");
    LoadModels();
    TStructure* town = PlaceStructure(Computer, 3, CityDef, 2);
    TGroup* group = StackOf(Human, 3, {ScoutLeader, RaiderBand});
    group->CalcLeader();
    ASSERT_NE(group->GetLeader(), nullptr);
    EXPECT_TRUE(group->CanRaidRegion(3));
    town->Level = 5;
    EXPECT_FALSE(group->CanRaidRegion(3));
}

} // namespace
