// The order intake, the first four pre-turn rows: a player's program changes
// the world of faction 5 after the host file was written, its order file is
// written from that world, and the host merges it into the reloaded world.
// Stacks and units come back, formed and dissolved as the orders say;
// elements are taken by UID from the world, never as the order describes
// them; units the orders cannot place go back where they were; structures
// take their names and requests before any rule phase.
#include "turn/HostingTest.h"

#include "database/UStrucDef.h"
#include "forces/UUnitStepCosts.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class OrderIntakeTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        Dir.Write("Structures/s0.str",
                  "UID = 0\r\nName = City\r\nKind = 2\r\nMaxLevel = 10\r\nDayCost = 10\r\n");
        Dir.Write("Structures/s1.str",
                  "UID = 1\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 3\r\nDayCost = 30\r\n");
        Dir.Write("Structures/s2.str",
                  "UID = 2\r\nName = Depot\r\nKind = 3\r\nMaxLevel = 3\r\nDayCost = 20\r\nMoneyCost = 60\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        Build();
    }
    // Faction 5's stacks A (two brigades) and B (a train) in region 7 and C
    // (a brigade) in region 2, faction 6's brigade in region 3; the first
    // four pre-turn rows.
    void Build() {
        TFaction* five = Five();
        TGroup* a = StackOf(five, 7, {Brigade, Brigade});
        TGroup* b = StackOf(five, 7, {Train});
        TGroup* c = StackOf(five, 2, {Brigade});
        StackOf(Six(), 3, {Brigade});
        A = a->UID;
        B = b->UID;
        C = c->UID;
        Host().PreTurnRows.resize(4);
        ClearLog();
    }
    // A new game of the same world, for the next case of a table.
    void Rebuild() {
        NewGame();
        Build();
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        UStrucDef::StrucDefs = nullptr;
        HostingTest::TearDown();
        StrucDefs.reset();
    }

    TFaction* Five() const { return Game->Factions()->GetFactionByUID(5, false); }
    TFaction* Six() const { return Game->Factions()->GetFactionByUID(6, false); }
    TGroup* Stack(int32_t uid) const { return Five()->GetGroupByUID(uid, true); }
    TUnit* UnitOf(int32_t stack, int32_t index) const { return Stack(stack)->GetUnit(index); }

    // Writes the host file, lets the player's program change faction 5
    // (no change: no order file), writes its orders and hosts the rows.
    bool Intake(const std::function<void(TFaction&)>& play) {
        WriteHostFile();
        const std::string orders = Folder() + "/Campaign~BOR.ord";
        UPlatFiles::DeleteFile(orders);
        if (play) {
            play(*Five());
            WriteLines(orders, OrdersOf(0, 3));
        }
        ClearLog();
        UProfiler::FlushLog(1);
        Dir.Write("host.txt", "");
        return Host().StartProcess();
    }
    // A row run after the row of the index (0 to 3).
    void After(size_t row, const std::function<void(THost&)>& probe) {
        Host().PreTurnRows.insert(Host().PreTurnRows.begin() + int(row) + 1,
                                  {"Probe", [probe](THost& host) { return probe(host), true; }, ""});
    }

    // Every stack of the faction in order: "UID@region:" and its units, each
    // with its element UIDs (units and elements in UID order: the intake
    // sorts them anew).
    static std::string Shape(const TFaction& faction) {
        std::string text;
        for (int32_t g = 0; g < faction.Count(); ++g) {
            const TGroup* group = faction.Get(g);
            text += std::to_string(group->UID) + "@" + std::to_string(group->StartSubSpace) + ":";
            std::set<std::string> units;
            for (int32_t u = 0; u < group->Count(); ++u)
                units.insert(Elements(*group->GetUnit(u)));
            for (const std::string& unit : units)
                text += " " + unit;
            text += "\n";
        }
        return text;
    }
    static std::string Elements(const TUnit& unit) {
        std::string text = std::to_string(unit.UID) + "(";
        for (int32_t uid : ElementUIDs(unit))
            text += std::to_string(uid) + ",";
        return text + ")";
    }
    static std::set<int32_t> ElementUIDs(const TUnit& unit) {
        std::set<int32_t> uids;
        for (int32_t e = 0; e < unit.Count(); ++e)
            uids.insert(unit.Get(e)->UID);
        return uids;
    }
    bool Logged(const std::string& part) {
        for (const std::string& line : HostLog())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // A host-log line of severity 0 with that beginning and end (stack names
    // are the order's).
    bool LoggedAs(const std::string& begin, const std::string& end) {
        const std::string head = HostLine(begin);
        for (const std::string& line : HostLog())
            if (line.size() >= head.size() + end.size() && line.compare(0, head.size(), head) == 0 &&
                line.compare(line.size() - end.size(), end.size(), end) == 0)
                return true;
        return false;
    }

    std::string SpoilHostFileLine(const std::string& tag, size_t offset, const std::string& value);

    std::unique_ptr<TStrucDefs> StrucDefs;
    bool SavedCohesion = USettings::rulCohesion;
    int32_t A = -1, B = -1, C = -1;
};

TEST_F(OrderIntakeTest, WithoutOrderFilesEveryUnitReturnsToItsOwnStackAndNothingIsCreatedOrRemoved) {
    const std::string five = Shape(*Five()), six = Shape(*Six());
    ASSERT_TRUE(Intake(nullptr));
    EXPECT_EQ(Shape(*Five()), five);
    EXPECT_EQ(Shape(*Six()), six);
    const std::vector<std::string> log = HostLog();
    for (const char* line :
         {"Starting CheckStructures", "Ending CheckStructures", "Starting CheckRegions",
          "Ending CheckRegions", "Starting CheckGroups", "Finished limbo'ing units.", "Ending CheckGroups",
          "Starting CheckUnits", "Cleaning units", "Updating & cleaning groups",
          "Updating Factions & units flags", "Ending CheckUnits"})
        EXPECT_TRUE(Has(log, HostLine(line))) << line;
    for (const char* text :
         {"created", "removed", "destroyed", "not found", "can't", "dropped", "limbo into"})
        EXPECT_FALSE(Logged(text)) << text;
    EXPECT_TRUE(Host().LimboUnits.empty());
    EXPECT_EQ(Host().Intake, nullptr);
}

TEST_F(OrderIntakeTest, CheckRegionsForgetsThePreviousControlOfEveryRegionRecord) {
    WriteHostFile();
    After(0, [](THost& host) {
        TFaction* five = host.GameSim->Factions()->GetFactionByUID(5, false);
        for (int32_t r = 0; r < five->GetRegions().Count(); ++r)
            five->GetRegions().Get(r)->PrevControl = 40;
    });
    ASSERT_TRUE(Host().StartProcess());
    TListRegions& records = Five()->GetRegions();
    ASSERT_NE(records.Fetch(7, false), nullptr);
    for (int32_t r = 0; r < records.Count(); ++r)
        EXPECT_EQ(records.Get(r)->PrevControl, -1) << records.Get(r)->UID;
}

TEST_F(OrderIntakeTest, ASplitStackIsCreatedWithItsKnownUnits) {
    const int32_t moved = UnitOf(A, 1)->UID;
    const std::set<int32_t> elements = ElementUIDs(*UnitOf(A, 1));
    ASSERT_TRUE(Intake([&](TFaction& five) {
        TGroup* split = five.CreateGroup(7, -2, "Split", 0, 0, false, 1);
        ASSERT_TRUE(split->AddUnit(five.GetUnitByUID(moved, false), 2));
    }));
    ASSERT_EQ(Five()->Count(), 4);
    TGroup* created = Five()->Get(3);
    EXPECT_TRUE(Has(HostLog(),
                    HostLine("Faction " + Five()->GetName() + " Group created in region: 7 R7 GroupName: " +
                             std::to_string(created->UID) + " " + created->GetName())));
    EXPECT_EQ(created->StartSubSpace, 7);
    ASSERT_EQ(created->Count(), 1);
    EXPECT_EQ(created->GetUnit(0)->UID, moved);
    EXPECT_EQ(ElementUIDs(*created->GetUnit(0)), elements);
    EXPECT_EQ(Stack(A)->Count(), 1);
    EXPECT_EQ(Stack(B)->Count(), 1);
    // Every unit placed by the orders is bound to the stack that holds it.
    for (int32_t g = 0; g < Five()->Count(); ++g)
        for (int32_t u = 0; u < Five()->Get(g)->Count(); ++u) {
            const TUnit* unit = Five()->Get(g)->GetUnit(u);
            EXPECT_EQ(unit->GetParentGroup(), Five()->Get(g)) << unit->UID;
            EXPECT_EQ(unit->ParentGroupUID, Five()->Get(g)->UID) << unit->UID;
        }
}

TEST_F(OrderIntakeTest, ASplitUnitIsCreatedInTheStackOfTheFirstKnownUnitOfItsOrderStack) {
    const int32_t source = UnitOf(A, 0)->UID;
    const int32_t taken = UnitOf(A, 0)->Get(0)->UID;
    ASSERT_TRUE(Intake([&](TFaction& five) {
        TUnit* split = five.GetGroupByUID(A, false)->CreateUnit(Brigade, -2, 4, "Split");
        ASSERT_TRUE(split->AddSubUnit(five.GetSubUnitByUID(taken, false)));
    }));
    ASSERT_EQ(Stack(A)->Count(), 3);
    TUnit* created = UnitOf(A, 2);
    EXPECT_EQ(ElementUIDs(*created), std::set<int32_t>{taken});
    EXPECT_EQ(created->Get(0)->GetUnitUID(), created->UID);
    EXPECT_EQ(Five()->GetUnitByUID(source, false)->Count(), 2);
    EXPECT_EQ(Five()->Count(), 3);
}

TEST_F(OrderIntakeTest, AnEmptiedStackIsDestroyedAndADissolvedOneRemoved) {
    struct Case {
        const char* Name;
        bool Dissolve; // the player moves B's unit into A; else reforms it as a new unit in B
    };
    for (const Case c : {Case{"dissolved", true}, Case{"emptied", false}}) {
        SCOPED_TRACE(c.Name);
        Rebuild();
        const std::string name = Stack(B)->GetName();
        const int32_t unit = UnitOf(B, 0)->UID;
        const std::set<int32_t> elements = ElementUIDs(*UnitOf(B, 0));
        ASSERT_TRUE(Intake([&](TFaction& five) {
            TGroup* b = five.GetGroupByUID(B, false);
            TUnit* u = b->GetUnit(0);
            if (c.Dissolve) {
                ASSERT_TRUE(five.GetGroupByUID(A, false)->AddUnit(u, 2));
                ASSERT_TRUE(five.KillGroup(b, true));
                return;
            }
            TUnit* reformed = b->CreateUnit(Train, -2, 4, "Reformed");
            while (u->Count() > 0)
                ASSERT_TRUE(reformed->AddSubUnit(u->Get(0)));
            b->DeleteUnit(u, false);
        }));
        EXPECT_EQ(Stack(B), nullptr);
        const std::string faction = "Faction " + Five()->GetName();
        EXPECT_EQ(
            Has(HostLog(), HostLine(faction + " GameSim Group removed in region: R7 GroupName: " + name)),
            c.Dissolve);
        EXPECT_EQ(Has(HostLog(), HostLine("Faction 5 Group " + name + " is empty, destroyed")), !c.Dissolve);
        if (c.Dissolve) {
            ASSERT_EQ(Stack(A)->Count(), 3);
            EXPECT_EQ(UnitOf(A, 2)->UID, unit);
            EXPECT_EQ(ElementUIDs(*UnitOf(A, 2)), elements);
        } else {
            // The reformed unit stands in a new stack with B's elements; B's
            // emptied unit is gone.
            EXPECT_EQ(Five()->GetUnitByUID(unit, true), nullptr);
            ASSERT_EQ(Five()->Count(), 3);
            TGroup* created = Five()->Get(2);
            EXPECT_EQ(created->StartSubSpace, 7);
            ASSERT_EQ(created->Count(), 1);
            EXPECT_EQ(ElementUIDs(*created->GetUnit(0)), elements);
        }
    }
}

TEST_F(OrderIntakeTest, APartnerLinkBetweenTwoLandStacksIsDropped) {
    ASSERT_TRUE(Intake([&](TFaction& five) {
        five.GetGroupByUID(A, false)->LinkGroupUID = B;
        five.GetGroupByUID(B, false)->LinkGroupUID = A;
    }));
    EXPECT_EQ(Stack(A)->LinkGroupUID, -1);
    EXPECT_EQ(Stack(B)->LinkGroupUID, -1);
}

TEST_F(OrderIntakeTest, AUnitOrderedIntoAStackOfAnotherRegionGoesBackToItsOwnStack) {
    const std::string shape = Shape(*Five());
    ASSERT_TRUE(Intake([&](TFaction& five) {
        TGroup* c = five.GetGroupByUID(C, false);
        c->SetPosGuard(true);
        c->SetStartSubSpace(3);
        c->SetPosGuard(false);
    }));
    TUnit* unit = UnitOf(C, 0);
    EXPECT_TRUE(LoggedAs("Faction " + Five()->GetName() + " Unit (UID/Name) " + std::to_string(unit->UID) +
                             " " + unit->GetName() + " can't be attached to group, not the same SubSpace ",
                         " " + std::to_string(C)));
    EXPECT_EQ(Shape(*Five()), shape);
    EXPECT_EQ(unit->SubSpace, 2);
}

TEST_F(OrderIntakeTest, ASentryEndsOnlyWhenCohesionAndHitsAreAbove90Percent) {
    struct Case {
        int32_t Sentry, Hits, Cohesion; // hits of each element (of 12), cohesion percent of its maximum
        int32_t After;
    };
    const Case cases[] = {
        {999, 10, 96, 999}, // 83 % hits
        {999, 12, 96, 0},
        {999, 12, 88, 999},
        {1, 1, 10, 0}, // a sentry of one turn ends whatever the state
    };
    USettings::rulCohesion = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Sentry) + " " + std::to_string(c.Hits) + " " +
                     std::to_string(c.Cohesion));
        Rebuild();
        TGroup* stack = Stack(C);
        stack->SetSentry(c.Sentry);
        for (int32_t e = 0; e < stack->GetUnit(0)->Count(); ++e) {
            TSubUnit* element = stack->GetUnit(0)->Get(e);
            element->SetHits(c.Hits);
            element->SetCohesion(element->MaxCohesion() * c.Cohesion / 100);
        }
        ASSERT_TRUE(Intake(nullptr));
        EXPECT_EQ(Stack(C)->Sentry, c.After);
    }
}

TEST_F(OrderIntakeTest, ARenamedCityAndADemolitionTakeEffectBeforeAnyRulePhase) {
    TRegion* record = Five()->GetRegions().Fetch(7, true);
    for (int32_t def : {0, 1}) {
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, 5, rec);
        rec.Name = def == 0 ? "Old Town" : "Old Fort";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
    }
    std::string city, fortRequest;
    bool orderRecordsEmpty = false;
    After(3, [&](THost& host) {
        TRegion* world = host.GameSim->Factions()->GetFactionByUID(5, false)->GetRegions().Fetch(7, false);
        city = world->GetCity()->Name;
        fortRequest = std::to_string(world->GetFort()->DestroyRequest);
        orderRecordsEmpty = true;
        for (int32_t o = 0; o < host.OrderFactions->Count(); ++o) {
            TListRegions& records = host.OrderFactions->Get(o)->GetRegions();
            for (int32_t r = 0; r < records.Count(); ++r)
                orderRecordsEmpty = orderRecordsEmpty && records.Get(r)->GetStructures().Count() == 0;
        }
    });
    ASSERT_TRUE(Intake([](TFaction& five) {
        TRegion* ordered = five.GetRegions().Fetch(7, false);
        ordered->GetCity()->Name = "New Town";
        ordered->GetFort()->DestroyRequest = 1;
    }));
    EXPECT_EQ(city, "New Town");
    EXPECT_EQ(fortRequest, "1");
    EXPECT_TRUE(orderRecordsEmpty);
    EXPECT_EQ(Five()->GetRegions().Fetch(7, false)->GetStructures().Count(), 2);
}

TEST_F(OrderIntakeTest, StructuresOrderedThisTurnAreBuiltWhileTheMoneyLasts) {
    Five()->SetMoney(100);
    ASSERT_TRUE(Intake([](TFaction& five) {
        // In the order of the records: region 2 first, then region 7.
        for (int32_t region : {7, 2}) {
            TRegion* record = five.GetRegions().Fetch(region, false);
            TStructureStruc rec;
            UStructures::InitStructureStruc(2, 5, rec);
            rec.Name = "Depot " + std::to_string(region);
            std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
            ASSERT_TRUE(record->AddStructure(structure));
        }
        // A definition the module lacks, as a tampered order file may hold.
        TRegion* record = five.GetRegions().Fetch(2, false);
        TStructureStruc rec;
        UStructures::InitStructureStruc(2, 5, rec);
        std::unique_ptr<TStructure> stray = TStructure::Create(&record->GetStructures(), rec);
        stray->DefUID = 9;
        record->GetStructures().AddStruc(stray, false);
    }));
    for (const std::string& line : Log())
        EXPECT_TRUE(line.find("[Error") == std::string::npos && line.find("[Critical") == std::string::npos) << line;
    TFaction* five = Five();
    ASSERT_NE(five->GetRegions().Fetch(2, false)->GetDepot(), nullptr);
    EXPECT_EQ(five->GetRegions().Fetch(2, false)->GetDepot()->Name, "Depot 2");
    EXPECT_EQ(five->GetRegions().Fetch(7, false)->GetDepot(), nullptr);
    EXPECT_EQ(five->GetMoney(), 40);
    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine("Faction Borea , in region R2 Building new structure: Depot")));
    EXPECT_TRUE(Has(host, HostLine("Faction Borea Region R7 strNotEnoughAssetStruc")));
    EXPECT_TRUE(Has(host, HostLine("Faction Borea Region R2 Unable to create a structure, error message: strStrucUnknown")));
}

TEST_F(OrderIntakeTest, AnOrderCannotChangeAnElementButItsName) {
    TSubUnit* element = UnitOf(A, 0)->Get(0);
    element->SetHits(7);
    element->SetExperience(30);
    const int32_t uid = element->UID, model = element->ModelUID, supply = element->Supply;
    ASSERT_TRUE(Intake([&](TFaction& five) {
        TSubUnit* ordered = five.GetSubUnitByUID(uid, false);
        ordered->SetModelUID(Wagons);
        ordered->SetHits(12);
        ordered->SetExperience(900);
        ordered->Supply = supply + 50;
        ordered->Name = "Iron Guard";
    }));
    TSubUnit* after = Five()->GetSubUnitByUID(uid, false);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->ModelUID, model);
    EXPECT_EQ(after->Hits, 7);
    EXPECT_EQ(after->Experience, 30);
    EXPECT_EQ(after->Supply, supply);
    EXPECT_EQ(after->Name, "Iron Guard");
}

TEST_F(OrderIntakeTest, UnknownElementsAreTakenOnlyIntoAUnitRaisedThisTurnThatAwaitsPayment) {
    struct Case {
        const char* Name;
        bool NewUnit, AwaitsPayment;
        int32_t UnitsInA; // after the intake
    };
    const Case cases[] = {
        {"a known unit's element under an unknown UID", false, false, 2},
        {"a new unit that awaits no payment", true, false, 2},
        {"a new unit that awaits payment", true, true, 3},
    };
    const bool savedAI = USettings::AIActivated;
    USettings::AIActivated = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rebuild();
        // The force pool has room for a raised brigade.
        Five()->SetUnitPool(Brigade, 100);
        std::set<int32_t> known = ElementUIDs(*UnitOf(A, 0));
        const int32_t knownUnit = UnitOf(A, 0)->UID;
        const int32_t retagged = UnitOf(A, 0)->Get(0)->UID;
        // The element under another UID is a new one, dropped; the world's
        // element of its UID is claimed by no order and goes.
        if (!c.NewUnit) known.erase(retagged);
        ASSERT_TRUE(Intake([&](TFaction& five) {
            TGroup* a = five.GetGroupByUID(A, false);
            if (!c.NewUnit) {
                five.GetSubUnitByUID(retagged, false)->UID = 987654;
                return;
            }
            TUnit* raised = a->CreateUnit(Brigade, -2, 4, "Raised");
            raised->AwaitingPayment = c.AwaitsPayment ? 1 : 0;
            ASSERT_TRUE(raised->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }));
        ASSERT_EQ(Stack(A)->Count(), c.UnitsInA);
        EXPECT_EQ(ElementUIDs(*Five()->GetUnitByUID(knownUnit, false)), known);
        EXPECT_EQ(Logged("unknown to GameSim, dropped"), !c.AwaitsPayment);
        if (c.AwaitsPayment) {
            EXPECT_EQ(UnitOf(A, 2)->Count(), 3);
            EXPECT_EQ(UnitOf(A, 2)->AwaitingPayment, 1);
        }
    }
    USettings::AIActivated = savedAI;
}

TEST_F(OrderIntakeTest, UnitsTheOrdersCannotPlaceGoBackUnlessTheirRecruitmentWasCancelled) {
    struct Case {
        const char* Name;
        bool AwaitsPayment;
    };
    for (const Case c :
         {Case{"a unit left out of the orders", false}, Case{"a recruitment cancelled", true}}) {
        SCOPED_TRACE(c.Name);
        Rebuild();
        TUnit* left = UnitOf(A, 1);
        left->AwaitingPayment = c.AwaitsPayment ? 1 : 0;
        const int32_t uid = left->UID;
        const std::string name = left->GetName();
        const std::string shape = Shape(*Five());
        ASSERT_TRUE(Intake([&](TFaction& five) {
            TGroup* a = five.GetGroupByUID(A, false);
            a->DeleteUnit(a->GetUnit(1), false);
        }));
        EXPECT_TRUE(Has(HostLog(),
                        HostLine("Faction " + Five()->GetName() + " Unit (UID/Name) " + std::to_string(uid) +
                                 " " + name + " not found in request file, check if created by host")));
        if (c.AwaitsPayment) {
            EXPECT_EQ(Five()->GetUnitByUID(uid, true), nullptr);
            EXPECT_EQ(Stack(A)->Count(), 1);
        } else {
            EXPECT_EQ(Shape(*Five()), shape);
        }
    }
}

TEST_F(OrderIntakeTest, AUnitRefusedByAFullStackReturnsToANewStackWhenItsOwnWasDissolved) {
    Stack(A)->MaxUnits = 2;
    const int32_t moved = UnitOf(B, 0)->UID;
    const std::set<int32_t> elements = ElementUIDs(*UnitOf(B, 0));
    ASSERT_TRUE(Intake([&](TFaction& five) {
        TGroup* a = five.GetGroupByUID(A, false);
        a->MaxUnits = -1;
        ASSERT_TRUE(a->AddUnit(five.GetUnitByUID(moved, false), 2));
    }));
    const std::string faction = "Faction " + Five()->GetName();
    TUnit* unit = Five()->GetUnitByUID(moved, false);
    ASSERT_NE(unit, nullptr);
    TGroup* group = unit->GetParentGroup();
    EXPECT_TRUE(LoggedAs(faction + " Unit (UID/Name) " + std::to_string(moved) + " " + unit->GetName() +
                             " can't be attached to group, source group is full ",
                         " " + std::to_string(A)));
    EXPECT_TRUE(Has(HostLog(),
                    HostLine(faction + " Unit (UID/Name) " + std::to_string(moved) + " " + unit->GetName() +
                             " returned from limbo into a new group in region: 7 R7 GroupName: " +
                             std::to_string(group->UID) + " " + group->GetName())));
    EXPECT_EQ(Stack(A)->Count(), 2);
    EXPECT_EQ(Stack(B), nullptr);
    EXPECT_EQ(group->StartSubSpace, 7);
    EXPECT_EQ(ElementUIDs(*unit), elements);
}

TEST_F(OrderIntakeTest, AnUnknownOrderFactionOrAMissingOrderStackIsLoggedAndSkipped) {
    USettings::FullDebug = true;
    const std::string five = Shape(*Five()), six = Shape(*Six());
    int32_t unit = -1;
    After(2, [&](THost& host) {
        // After the stack intake: an order unit names a stack its faction lacks.
        TUnit* ordered = host.OrderFactions->Get(0)->GetGroupByUID(C, false)->GetUnit(0);
        unit = ordered->UID;
        ordered->ParentGroupUID = 4242;
    });
    // Before every row: faction 6's orders name a faction the world lacks.
    Host().PreTurnRows.insert(
        Host().PreTurnRows.begin(),
        {"Tamper", [](THost& host) { return host.OrderFactions->Get(1)->UID = 99, true; }, ""});
    ASSERT_TRUE(Intake(nullptr));
    EXPECT_TRUE(
        Has(Log(), Line(3, {"TFactions.GetFactionByUID", "The faction of UID", "99", "was not found"})));
    EXPECT_TRUE(Has(Log(), Line(3, {"TFaction.GetGroupByUID", "The group of UID", "4242", "was not found"})));
    const std::vector<std::string> log = HostLog();
    int32_t unknownFaction = 0;
    for (const std::string& line : log)
        if (line.find("Unable to find faction in GameSim") != std::string::npos) ++unknownFaction;
    EXPECT_EQ(unknownFaction, 2); // structures and stacks
    EXPECT_TRUE(Logged(Six()->GetName() + " not found, check if created by host"));
    TUnit* placed = Five()->GetUnitByUID(unit, false);
    EXPECT_TRUE(
        Has(log, HostLine("Faction " + Five()->GetName() + " Unit (UID/Name) " + std::to_string(unit) + " " +
                          placed->GetName() + " can't find his putative parent group   4242")));
    EXPECT_EQ(Shape(*Five()), five);
    EXPECT_EQ(Shape(*Six()), six);
}

TEST_F(OrderIntakeTest, AStackUIDHeldTwiceTakesItsOrderedUnitsIntoTheFirstStackOfThatUID) {
    const TGroup* first = nullptr;
    const TGroup* second = nullptr;
    After(2, [&](THost& host) {
        // After the stack intake, with every unit in limbo: stack B takes A's UID.
        TFaction* five = host.GameSim->Factions()->GetFactionByUID(5, false);
        first = five->GetGroupByUID(A, false);
        TGroup* b = five->GetGroupByUID(B, false);
        b->UID = A;
        second = b;
    });
    ASSERT_TRUE(Intake(nullptr));
    ASSERT_NE(first, nullptr);
    // The first stack of the UID holds A's brigades; the second, left empty, went.
    EXPECT_EQ(Five()->GetGroupByUID(A, false), first);
    EXPECT_EQ(first->Count(), 2);
    for (int32_t g = 0; g < Five()->Count(); ++g) EXPECT_NE(Five()->Get(g), second);
}

TEST_F(OrderIntakeTest, TheFactionTakesThePlayersSettingsOfItsOrders) {
    ASSERT_TRUE(Intake([](TFaction& five) {
        five.OrderPairs.Add(3, 7);
        five.MarketShares.Add(1, 40);
        five.GetMinistryAllocs().Add(2, 25);
        five.Objectives.Add(5, 9); // not a setting the orders carry
    }));
    EXPECT_EQ(Five()->OrderPairs.GetValue(3), 7);
    EXPECT_EQ(Five()->MarketShares.GetValue(1), 40);
    EXPECT_EQ(Five()->GetMinistryAllocs().GetValue(2), 25);
    EXPECT_FALSE(Five()->Objectives.HasKey(5));
}

TEST_F(OrderIntakeTest, ThePerTurnFlagsOfUnitsAndStacksAreReset) {
    TUnit* merged = UnitOf(A, 0);
    merged->HideOverride = 1;
    merged->FormationLevel = 5;
    TUnit* formed = UnitOf(A, 1);
    formed->FormationLevel = 2;
    formed->Activated = 1;
    formed->LeaderOrderRegion = 4;
    Stack(C)->SetInCity(1); // region 2 has no city
    const int32_t mergedUID = merged->UID, formedUID = formed->UID;
    ASSERT_TRUE(Intake(nullptr));
    merged = Five()->GetUnitByUID(mergedUID, false);
    formed = Five()->GetUnitByUID(formedUID, false);
    EXPECT_EQ(merged->HideOverride, 0);
    EXPECT_EQ(merged->FormationLevel, 0);
    EXPECT_EQ(formed->FormationLevel, 2);
    EXPECT_EQ(formed->Activated, 0);
    EXPECT_EQ(Stack(C)->InCity, 0);
    EXPECT_EQ(Stack(A)->InitialPosture, Stack(A)->Posture);
}

// The full recalculation at the end of the intake checks each stack's path
// with the step costs shared between units of one profile, as while the
// stacks move. Alike brigades whose paths cross the sea (and so stop) or run
// over land (and stand) come out as each stack's own path check leaves them
// outside the hosting; the steps kept at the intake are read by nothing
// after it.
TEST_F(OrderIntakeTest, PathsCheckedAtTheIntakeWithSharedStepCostsStandOrStopAsEachStacksOwnCheck) {
    struct Case {
        int32_t Region;
        std::vector<int32_t> Path;
        bool Stands;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4}, true},  {5, {5, 6, 7}, false}, {2, {2, 3, 4, 5}, true},
        {4, {4, 5, 6}, false},    {3, {3, 4, 5}, true},  {0, {0, 1, 2, 3, 4, 5, 6, 7}, false},
    };
    // Land costs 4 days a step, the sea region 6 cannot be entered on foot;
    // each region is linked to its neighbours.
    for (int32_t mt = 0; mt < 14; ++mt) {
        for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = 4;
        for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = 3000;
    }
    for (int32_t r = 0; r < 8; ++r) {
        if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
        if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
    }
    // Faction 6's stacks: the last faction recalculated, whose kept steps
    // no later recalculation leaves behind.
    const auto held = [this](int32_t uid) { return Six()->GetGroupByUID(uid, false); };
    std::vector<int32_t> uids;
    for (const Case& c : cases) uids.push_back(StackOf(Six(), c.Region, {Brigade})->UID);
    const auto order = [&] {
        for (size_t i = 0; i < std::size(cases); ++i) {
            TGroup* stack = held(uids[i]);
            stack->GetPathList().Clear();
            for (const int32_t region : cases[i].Path) stack->GetPathList().AddValue(region);
            stack->SetPosGuard(true);
            stack->SetEndSubSpace(cases[i].Path.back());
            stack->SetPosGuard(false);
        }
    };
    const auto outcome = [&] {
        std::vector<std::string> text;
        for (const int32_t uid : uids)
            text.push_back(held(uid)->GetPathList().ToFieldText() + " to " + std::to_string(held(uid)->EndSubSpace));
        return text;
    };
    // Each stack's own check, outside the hosting: nothing is shared.
    order();
    for (const int32_t uid : uids) held(uid)->Update(4);
    const std::vector<std::string> own = outcome();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(held(uids[i])->GetPathList().Count() > 0, cases[i].Stands) << i;
    order();
    ClearLog();
    const uint64_t epoch = Host().StepCostEpoch;
    ASSERT_TRUE(Intake(nullptr));
    EXPECT_EQ(outcome(), own);
    // The intake shared steps, and left them to no later reader.
    ASSERT_NE(Six()->StepCostShare, nullptr);
    EXPECT_GT(Six()->StepCostShare->ProfileCount(), 0u);
    EXPECT_FALSE(Host().MovingGroups);
    EXPECT_GT(Host().StepCostEpoch, epoch);
    Host().MovingGroups = true;
    TStepCostShare::TSteps* later = held(uids[0])->GetUnit(0)->FindSharedSteps();
    Host().MovingGroups = false;
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->Items().empty());
    EXPECT_EQ(Six()->StepCostShare->ProfileCount(), 1u);
}

// Units ordered into one stack one after the other: with FullDebug off the
// stack's recalculation leaves its cargo weights and bombardment range to
// the next unit's where that leaves no trace; with FullDebug on each unit
// works them out. The placed world, the values worked out for its stacks and
// the host log come out the same.
TEST_F(OrderIntakeTest, UnitsOrderedIntoOneStackPlaceTheSameWorldWithAndWithoutFullDebug) {
    const auto placed = [this](TFaction& faction) {
        std::string text;
        std::vector<std::string> lines;
        EXPECT_TRUE(faction.Serialize(&lines));
        for (const std::string& line : lines)
            text += line + "\n";
        for (int32_t g = 0; g < faction.Count(); ++g) {
            TGroup* group = faction.Get(g);
            const TSubUnit* leader = group->GetLeader();
            text += std::to_string(group->UID) + ": kind " + std::to_string(group->GetKind()) + " leader " +
                    std::to_string(leader ? leader->UID : -1) + " transport " +
                    std::to_string(group->GetTransportCapacity()) + " range " +
                    std::to_string(group->GetBombardRange()) + " power " + std::to_string(group->GetPower()) +
                    " types " + std::to_string(group->GetMostNumerousUnitDef(0)) + " weights";
            for (int32_t t = 0; t < Terrains->Count(); ++t)
                text.append(" ").append(std::to_string(group->GetCargoWeightForTerrain(t)));
            for (int32_t u = 0; u < group->Count(); ++u) {
                TUnit* unit = group->GetUnit(u);
                text += "\n  " + std::to_string(unit->UID) + " sub-type " + std::to_string(unit->GetCachedSubType());
                for (int32_t e = 0; e < unit->Count(); ++e)
                    text.append(" ")
                        .append(std::to_string(unit->Get(e)->UID))
                        .append("/")
                        .append(std::to_string(unit->Get(e)->GetExperienceLevel()));
            }
            text += "\n";
        }
        return text;
    };
    const bool savedDebug = USettings::FullDebug;
    std::string world[2];
    std::vector<std::string> logs[2];
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "FullDebug" : "quiet");
        // Both worlds are made with the same UIDs.
        UGlobProc::GameUIDCounter = UGlobProc::FirstGameUID;
        UGlobProc::SystemUIDCounter = UGlobProc::FirstSystemUID;
        Rebuild();
        const int32_t d = StackOf(Five(), 7, {LoneGeneral, Corps, Brigade})->UID;
        After(3, [&](THost& host) { world[debug] = placed(*host.GameSim->Factions()->GetFactionByUID(5, false)); });
        USettings::FullDebug = debug;
        const bool done = Intake([&](TFaction& five) {
            TGroup* a = five.GetGroupByUID(A, false);
            for (const int32_t from : {B, d}) {
                TGroup* source = five.GetGroupByUID(from, false);
                while (source->Count() > 0)
                    ASSERT_TRUE(a->AddUnit(source->GetUnit(0), 2));
                ASSERT_TRUE(five.KillGroup(source, true));
            }
        });
        USettings::FullDebug = savedDebug;
        ASSERT_TRUE(done);
        ASSERT_EQ(Stack(A)->Count(), 6);
        // FullDebug adds the times between the steps.
        for (const std::string& line : HostLog())
            if (line.find("Time from") == std::string::npos && line.find(" ms") == std::string::npos)
                logs[debug].push_back(line);
    }
    EXPECT_FALSE(world[0].empty());
    EXPECT_EQ(world[0], world[1]);
    EXPECT_TRUE(Has(logs[0], HostLine("Ending CheckUnits")));
    EXPECT_EQ(logs[0], logs[1]);
}

} // namespace

// The host file written with faction 5's orders beside it, then the line
// `offset` after the first record `tag` of the host file given the value
// (its indentation kept); the value it held.
std::string OrderIntakeTest::SpoilHostFileLine(const std::string& tag, size_t offset, const std::string& value) {
    WriteHostFile();
    WriteLines(Folder() + "/Campaign~BOR.ord", OrdersOf(0, 3));
    const std::string file = Folder() + "/Campaign.hst";
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(file, lines);
    const auto open =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(tag) != std::string::npos; });
    if (open == lines.end() || size_t(lines.end() - open) <= offset) return "";
    std::string& line = *(open + ptrdiff_t(offset));
    const size_t text = line.find_first_not_of(' ');
    const std::string held = line.substr(text);
    line = line.substr(0, text) + value;
    WriteLines(file, lines);
    return held;
}

// A stack block of the host file whose UID line is no number: the stack
// read from it is none the orders know, so the intake removes it while its
// units wait for their places; none of them is left pointing at it, and
// every unit ends in a stack of its own faction.
TEST_F(OrderIntakeTest, AStackWhoseUIDCannotBeReadLeavesNoUnitPointingAtAFreedStack) {
    ASSERT_FALSE(SpoilHostFileLine("{Group}", 1, "abc").empty());

    Host().StartProcess();
    for (int32_t f = 0; f < Game->Factions()->Count(); ++f) {
        const TFaction& faction = *Game->Factions()->Get(f);
        for (int32_t g = 0; g < faction.Count(); ++g) {
            const TGroup* group = faction.Get(g);
            for (int32_t u = 0; u < group->Count(); ++u) {
                EXPECT_EQ(group->GetUnit(u)->GetParentGroup(), group);
                EXPECT_EQ(group->GetUnit(u)->ParentGroupUID, group->UID);
            }
        }
    }
}

// A unit of the host file that names a faction the world does not have,
// held in a stack of faction 5: it is freed from limbo, its elements go to
// the pool, and the orders that still hold it make it anew from there; no
// element is left pointing at the freed unit.
TEST_F(OrderIntakeTest, AUnitNamingAnUnknownFactionIsFreedWithoutLeavingItsElementsBehind) {
    ASSERT_EQ(SpoilHostFileLine("{Unit}", 7, "77"), "5");

    EXPECT_TRUE(Host().StartProcess());
    for (int32_t g = 0; g < Five()->Count(); ++g)
        for (int32_t u = 0; u < Five()->Get(g)->Count(); ++u)
            EXPECT_GT(Five()->Get(g)->GetUnit(u)->Count(), 0);
}

namespace {

// A GHQ unit placed back from the orders has its leader for commander;
// under the strict chain of command a unit without a GHQ element carries
// no appointment.
TEST_F(OrderIntakeTest, AGHQUnitKeepsItsLeaderAsCommanderAndOthersLoseTheirAppointment) {
    const int32_t chain = USettings::rulCommandChain;
    struct TRestore {
        int32_t Chain;
        ~TRestore() { USettings::rulCommandChain = Chain; }
    } restore{chain};
    USettings::rulCommandChain = 2;
    TGroup* staff = StackOf(Five(), 7, {Corps});
    TUnit* corps = staff->GetUnit(0);
    corps->GHQName = "I";
    ASSERT_NE(corps->GetLeader(), nullptr);
    const int32_t corpsUID = corps->UID, leaderUID = corps->GetLeader()->UID;
    const int32_t plainUID = UnitOf(A, 0)->UID;
    UnitOf(A, 0)->AppointedLeader = 77;
    ASSERT_TRUE(Intake([](TFaction&) {}));
    EXPECT_EQ(Five()->GetUnitByUID(corpsUID, false)->AppointedLeader, leaderUID);
    EXPECT_EQ(Five()->GetUnitByUID(plainUID, false)->AppointedLeader, -1);
}

} // namespace
