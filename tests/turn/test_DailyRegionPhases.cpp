// The daily phases of regions and orders on the bundled 1855 war: control
// and pillage, the building of structures, the orders that take days or
// act at once, daily cohesion and completed units; and the entrenchment
// phase at the end of the turn.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"
#include "turn/phases/UEntrenchments.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DailyRegionPhasesTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        UGlobProc::RandSeed(7);
        UGlobVar::PreRolledDice.clear();
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::rulNewTrench = Saved.NewTrench;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::ctlChgControlCoeff = Saved.ControlCoeff;
        BundledScenarioTest::TearDown();
    }
    TGameSim& War() {
        TGameSim& game = Load("1855");
        game.CalcRegionCommons(16);
        Aster = game.GetFactionByTag("AAA");
        Borovia = game.GetFactionByTag("BBB");
        ClearHostLog();
        return game;
    }
    bool HostHas(const std::string& text) {
        for (const std::string& line : HostLog())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // A region record of the faction with a structure and one of its land stacks.
    static TRegion* RecordWithStructureAndStack(TFaction* faction) {
        TListRegions& records = faction->GetRegions();
        for (int32_t r = 0; r < records.Count(); ++r) {
            TRegion* record = records.Get(r);
            if (record->HasStructures() && record->HasLandGroup()) return record;
        }
        return nullptr;
    }

    TFaction* Aster = nullptr;
    TFaction* Borovia = nullptr;

private:
    struct {
        bool NewTrench = USettings::rulNewTrench;
        bool Cohesion = USettings::rulCohesion;
        int32_t EconomyMode = USettings::rulEconomyMode;
        int32_t ControlCoeff = USettings::ctlChgControlCoeff;
    } Saved;
};

// ---- Entrenchments ----------------------------------------------------------------------------

TEST(EntrenchmentGathering, WeatherAndTerrainTakeTheirSharesOneAfterTheOther) {
    struct Case {
        int32_t Harshness, Terrain, Expected;
    };
    // Harsh weather: N(10) = 10, then N(9.5) = 10 (the even neighbour);
    // terrain 0 keeps the rest; very harsh weather takes only 2 %: N(4) = 4,
    // then N(9.8) = 10.
    const Case cases[] = {{1, 3, 180}, {1, 0, 190}, {1, 5, 190}, {1, 29, 190}, {1, 32, 190},
                          {2, 3, 186}, {0, 3, 186}, {2, 0, 196}};
    for (const Case& c : cases)
        EXPECT_EQ(UEntrenchments::GatheredPoints(200, c.Harshness, c.Terrain), c.Expected)
            << c.Harshness << " " << c.Terrain;
}

TEST_F(DailyRegionPhasesTest, EntrenchmentLevelsPoolsAndTheRuleSwitch) {
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TGroup* group = record->GetGroupOfKind(0);
    // Off: nothing changes and nothing is logged.
    USettings::rulNewTrench = false;
    record->SetEntrenchPtsStruct(100000);
    record->SetEntrenchPts(100000);
    group->SetInCity(1);
    group->SetEntrenchLevel(0);
    ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    EXPECT_EQ(record->GetEntrenchPtsStruct(), 100000);
    EXPECT_EQ(group->EntrenchLevel, 0);
    EXPECT_TRUE(HostLog().empty());

    // On: a stack inside the city rises to 1 and no further, whatever the pool.
    USettings::rulNewTrench = true;
    for (int32_t turn = 0; turn < 3; ++turn) ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    EXPECT_EQ(group->EntrenchLevel, 1);
    EXPECT_TRUE(HostHas("Starting UpdateEntrenchments"));
    EXPECT_TRUE(HostHas("Ending UpdateEntrenchments"));

    // A record without stacks keeps decaying while its region pool is not 0.
    TRegion* empty = nullptr;
    for (int32_t r = 0; r < Aster->GetRegions().Count() && !empty; ++r)
        if (Aster->GetRegions().Get(r)->GetGroups().Count() == 0) empty = Aster->GetRegions().Get(r);
    ASSERT_NE(empty, nullptr);
    const int32_t saved = USettings::trePctDecayClear;
    game.Weather()->SetWeather(empty->UID, 0);
    USettings::trePctDecayClear = 50;
    empty->SetEntrenchPts(400);
    empty->SetEntrenchPtsStruct(40);
    ClearHostLog();
    ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    ASSERT_TRUE(game.Host()->UpdateEntrenchments());
    USettings::trePctDecayClear = saved;
    EXPECT_EQ(empty->GetEntrenchPts(), 100);
    EXPECT_EQ(empty->GetEntrenchPtsStruct(), 10);
    EXPECT_TRUE(HostHas("DecayEmptyRegion " + Aster->GetName() + " " + std::to_string(empty->UID)));
    EXPECT_TRUE(Faults().empty());
}

// ---- Control ----------------------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, AFactionStartingToGainControlGoesAtOnceToContested) {
    TGameSim& game = War();
    USettings::ctlChgControlCoeff = 1; // one die: at most 3 points without the floor
    // A land region where Aster stands alone.
    TRegion* record = nullptr;
    for (int32_t r = 0; r < Aster->GetRegions().Count() && !record; ++r) {
        TRegion* candidate = Aster->GetRegions().Get(r);
        if (candidate->HasLandGroup() && !candidate->HasStructures() &&
            game.RegionCmns()->GetEnemyGroupsNb(0, Aster->UID, candidate->UID, 0, false) == 0 &&
            game.RegionCmns()->GetPatrolValue(candidate->UID, Aster->UID, false) > 0)
            record = candidate;
    }
    ASSERT_NE(record, nullptr);
    for (int32_t f = 0; f < game.Factions()->Count(); ++f)
        if (TRegion* other = game.Factions()->Get(f)->GetRegions().Fetch(record->UID, false)) other->SetControl(0);
    record->SetControl(1);
    game.CalcRegionCommons(16);
    game.Host()->Day = 2; // not a control day
    ASSERT_TRUE(game.Host()->ChangeControl());
    EXPECT_EQ(record->GetControl(), 1);
    EXPECT_FALSE(HostHas("CheckControl"));
    game.Host()->Day = 3;
    ASSERT_TRUE(game.Host()->ChangeControl());
    EXPECT_GE(record->GetControl(), USettings::ctlContested);
    EXPECT_EQ(record->PrevControl, 1);
    EXPECT_TRUE(HostHas("Starting CheckControl"));
    EXPECT_TRUE(HostHas("Ending CheckControl"));
    EXPECT_TRUE(Faults().empty());
}

TEST_F(DailyRegionPhasesTest, PillagersRazeOnlyWhereNoAlliedLandStackStands) {
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TGroup* raiders = Stack(Borovia, "Frontier Corps");
    ASSERT_NE(raiders, nullptr);
    ASSERT_GT(raiders->Count(), 0);
    // Every unit type of the stack pillages; its commander, if any, is a raider.
    for (int32_t u = 0; u < raiders->Count(); ++u)
        if (TUnitDef* def = raiders->GetUnit(u)->GetUnitDef()) def->Pillage = 1;
    if (TSubUnit* leader = raiders->GetLeader()) leader->GetModel()->AIRole_Raider = 1;
    raiders->SetPosture(0);
    TRegion* target = Borovia->GetRegions().Fetch(record->UID, true);
    target->PlaceGroup(raiders, true);
    game.CalcRegionCommons(16);
    // Every structure there may be razed.
    for (int32_t s = 0; s < record->GetStructures().Count(); ++s) {
        TStructure* structure = record->GetStructures().Get(s);
        structure->Level = 1;
        if (TStrucDef* def = structure->GetDef()) def->NoRazeLevel = 2;
    }
    std::vector<TStructure*> razable;
    for (int32_t s = 0; s < record->GetStructures().Count(); ++s)
        if (record->GetStructures().Get(s)->CanBeRazed()) razable.push_back(record->GetStructures().Get(s));
    ASSERT_FALSE(razable.empty());
    const int32_t before = record->GetStructures().Count();
    // Aster's own stack defends them.
    ASSERT_TRUE(game.Host()->CheckPillagers());
    EXPECT_EQ(record->GetStructures().Count(), before);
    // With every other stack gone, its structures are razed.
    TRegionCmn* common = game.RegionCmns()->Get(record->UID);
    for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
        TGroup* other = common->Groups.Get(g);
        if (other != raiders && other->GetFaction()) other->GetFaction()->KillGroup(other, false);
    }
    game.CalcRegionCommons(16);
    ASSERT_TRUE(game.Host()->CheckPillagers());
    EXPECT_EQ(record->GetStructures().Count(), before - int32_t(razable.size()));
    EXPECT_TRUE(HostHas("Starting CheckPillagers"));
}

// ---- Building ---------------------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, AStructureOfOneDayCompletesAtOnceAndAnUnaffordableUpgradeIsDropped) {
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    TStructure* structure = record->GetStructures().Get(0);
    structure->DaysLeft = 1;
    game.Host()->Day = 2;
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_TRUE(structure->IsBuilt());
    EXPECT_FALSE(structure->JustBuilt); // its completion effects were applied
    EXPECT_TRUE(HostHas("Structure complete"));
    // An upgrade the faction cannot pay loses its request without message.
    TStrucDef* def = structure->GetDef();
    const int32_t savedTarget = def->UpgradeTo1;
    def->UpgradeTo1 = def->UID;
    Aster->SetMoney(0);
    Aster->SetWSU(0);
    structure->UpgradeRequest = 1;
    const int32_t events = Aster->GetGameEvents().Count();
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(structure->UpgradeRequest, 0);
    EXPECT_TRUE(Keyed(Aster, "strStructureUpgradedMsg").empty());
    (void)events;
    // A request that matches no upgrade is logged and kept.
    def->UpgradeTo1 = -1;
    structure->UpgradeRequest = 1;
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(structure->UpgradeRequest, 1);
    EXPECT_TRUE(HostHas("Erroneous value when upgrading"));
    def->UpgradeTo1 = savedTarget;
    structure->UpgradeRequest = 0;
    // Under the simple economy maintenance removes nothing.
    USettings::rulEconomyMode = 1;
    const int32_t count = record->GetStructures().Count();
    ASSERT_TRUE(game.Host()->BuildStructures());
    EXPECT_EQ(record->GetStructures().Count(), count);
}

// ---- Orders over the days ---------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, StandingStacksEntrenchByThemselvesAndMovingOnesLoseTheirOrders) {
    TGameSim& game = War();
    TGroup* standing = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !standing; ++g) {
        TGroup* group = Aster->GetGroup(g);
        if (group->GetKind() == 0 && !group->HasMoveOrder() && !group->IsLeadersOnly() &&
            group->EntrenchLevel < group->GetMaxEntrenchLevel())
            standing = group;
    }
    ASSERT_NE(standing, nullptr);
    standing->SpecOrderDays = 0;
    standing->SetSpecOrder(2, false, false);
    standing->ClearInterceptTarget();
    game.Host()->Day = 1;
    ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
    const int32_t days = standing->GetEntrenchDays();
    if (days > 1) {
        EXPECT_TRUE(standing->HasSpecOrder(2));
        EXPECT_EQ(standing->SpecOrderDays, days - 1);
    }
    // Counted down to the last day, the level rises and the stack rests.
    const int32_t level = standing->EntrenchLevel;
    standing->SetSpecOrder(2, true, false);
    standing->SpecOrderDays = 1;
    ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
    EXPECT_EQ(standing->EntrenchLevel, level + 1);
    EXPECT_FALSE(standing->HasSpecOrder(2));
    EXPECT_TRUE(standing->RestFlag);

    // A moving stack loses its entrench and ambush orders.
    TGroup* moving = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(moving, nullptr);
    int32_t elsewhere = -1;
    TIntList adjacent;
    URegionDefs::RegionDefs->GetAdjLandRegionsList(moving->StartSubSpace, adjacent, true);
    ASSERT_GT(adjacent.Count(), 0);
    elsewhere = adjacent.GetValue(0);
    moving->SetPosGuard(true);
    moving->SetEndSubSpace(elsewhere);
    moving->SetPosGuard(false);
    ASSERT_TRUE(moving->HasMoveOrder());
    moving->SetSpecOrder(2, true, false);
    moving->SetSpecOrder(8, true, false);
    moving->SpecOrderDays = 4;
    ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
    EXPECT_FALSE(moving->HasSpecOrder(2));
    EXPECT_FALSE(moving->HasSpecOrder(8));
    EXPECT_TRUE(HostHas("Starting CheckTimeUsingSpecOrders"));
    EXPECT_TRUE(HostHas("Ending CheckTimeUsingSpecOrders"));
}

TEST_F(DailyRegionPhasesTest, ARepairWhereTheRailroadIsWholeEndsWithoutEffectOrCost) {
    TGameSim& game = War();
    TGroup* group = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(group, nullptr);
    TRegionCmn* common = game.RegionCmns()->Get(group->StartSubSpace);
    for (const int32_t transport : {3, 131}) {
        common->TransportLvl = transport;
        group->SetSpecOrder(22, true, false);
        group->SpecOrderDays = 1;
        Aster->SetWSU(50);
        ASSERT_TRUE(game.Host()->CheckTimeUsingSpecOrders());
        if (!group->CanUseSpecOrder(22)) continue;
        EXPECT_FALSE(group->HasSpecOrder(22));
        EXPECT_EQ(common->TransportLvl, 3);
        EXPECT_EQ(Aster->GetWSU(), transport == 131 ? 47 : 50) << transport;
    }
}

// ---- Cohesion ---------------------------------------------------------------------------------

TEST_F(DailyRegionPhasesTest, CompletedUnitsAreAnnouncedOrBecomeReplacements) {
    TGameSim& game = War();
    USettings::rulCohesion = false;
    const auto converts = [](TUnit* unit) {
        return unit->GetUnitDef() && unit->GetUnitDef()->HasAttribute("*RPLWhenBuilt*");
    };
    // A land unit of a type that joins its stack when built.
    TGroup* group = nullptr;
    TUnit* unit = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !unit; ++g)
        for (int32_t u = 0; u < Aster->GetGroup(g)->Count() && !unit; ++u)
            if (Aster->GetGroup(g)->GetKind() == 0 && !converts(Aster->GetGroup(g)->GetUnit(u)) &&
                !Aster->GetGroup(g)->GetUnit(u)->IsLoneLeader()) {
                group = Aster->GetGroup(g);
                unit = group->GetUnit(u);
            }
    ASSERT_NE(unit, nullptr);
    TSubUnit* element = unit->GetSubUnit(unit->Count() - 1);
    element->SetCohesion(element->MaxCohesion());
    element->Raising = 1;
    const int32_t cohesion = element->GetCohesion();
    const size_t before = size_t(Aster->GetGameEvents().Count());
    ASSERT_TRUE(game.Host()->UpdateDailyCohesion());
    EXPECT_EQ(element->Raising, 0);
    EXPECT_EQ(element->GetCohesion(), cohesion);
    EXPECT_EQ(size_t(Aster->GetGameEvents().Count()), before + 1);
    EXPECT_EQ(group->Posture, 1);

    // The bundled infantry brigades become replacements: their elements
    // join the pool, the unit leaves, an emptied stack goes.
    TGroup* lone = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !lone; ++g)
        if (Aster->GetGroup(g)->Count() == 1 && Aster->GetGroup(g)->GetKind() == 0) lone = Aster->GetGroup(g);
    if (!lone) GTEST_SKIP() << "no stack of one unit";
    TUnit* last = lone->GetUnit(0);
    TUnitDef* def = last->GetUnitDef();
    ASSERT_NE(def, nullptr);
    const std::string saved = def->Attributes;
    if (!converts(last)) def->Attributes += "*RPLWhenBuilt*";
    for (int32_t e = 0; e < last->Count(); ++e) {
        last->GetSubUnit(e)->SetCohesion(last->GetSubUnit(e)->MaxCohesion());
        last->GetSubUnit(e)->Raising = 1;
    }
    const int32_t uid = lone->UID;
    ASSERT_TRUE(game.Host()->UpdateDailyCohesion());
    def->Attributes = saved;
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    EXPECT_EQ(Keyed(Aster, ULocalize::Localize("strUnitConvertRPL")).size(), 1u);
}

TEST_F(DailyRegionPhasesTest, UnderTheCohesionRuleAMovingStackCompletesNoUnit) {
    TGameSim& game = War();
    USettings::rulCohesion = true;
    TGroup* group = Stack(Aster, "Reserve Brigade");
    ASSERT_NE(group, nullptr);
    TIntList adjacent;
    URegionDefs::RegionDefs->GetAdjLandRegionsList(group->StartSubSpace, adjacent, true);
    ASSERT_GT(adjacent.Count(), 0);
    group->SetPosGuard(true);
    group->SetEndSubSpace(adjacent.GetValue(0));
    group->SetPosGuard(false);
    TSubUnit* element = group->GetUnit(0)->GetSubUnit(0);
    element->SetCohesion(element->MaxCohesion());
    element->Raising = 1;
    ASSERT_TRUE(game.Host()->UpdateDailyCohesion());
    EXPECT_EQ(element->Raising, 1);
}

} // namespace

namespace {

// ---- Names of new structures and the nation of a region ---------------------------------------

TEST_F(DailyRegionPhasesTest, CustomStructureNamesAndTheNationOfARegion) {
    TGameSim& game = War();
    TRegion* record = RecordWithStructureAndStack(Aster);
    ASSERT_NE(record, nullptr);
    const TStrucDef& def = *record->GetStructures().Get(0)->GetDef();
    Aster->StrucCustNames.Clear();
    Aster->AddStrucCustName(def.Family, "");
    EXPECT_EQ(Aster->StrucCustNames.GetCount(), 0);
    EXPECT_EQ(Aster->GetNewStrucName(def), def.Name);
    Aster->AddStrucCustName(def.Family, record->GetStructures().Get(0)->Name);
    Aster->AddStrucCustName(def.Family, "Neuhafen");
    // The first name no structure of the family bears.
    EXPECT_EQ(Aster->GetNewStrucName(def), "Neuhafen");

    // A region the table does not list belongs to the faction itself; one
    // it gives to Borovia's definition, to Borovia, cached in the record.
    int32_t unlisted = -1, listed = -1;
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r)
        if (!Aster->RegionNations.HasKey(r)) {
            if (unlisted == -1)
                unlisted = r;
            else if (listed == -1)
                listed = r;
        }
    ASSERT_NE(listed, -1);
    for (const int32_t region : {unlisted, listed})
        if (TRegion* cached = Aster->GetRegions().Fetch(region, false)) cached->NationFaction = nullptr;
    EXPECT_EQ(Aster->GetRegionNationFaction(unlisted), Aster);
    Aster->RegionNations.Add(listed, Borovia->DefIndex);
    EXPECT_EQ(Aster->GetRegionNationFaction(listed), Borovia);
    EXPECT_EQ(Aster->GetRegions().Fetch(listed, false)->NationFaction, Borovia);

    // Every nation of the stacks once, each followed by "|".
    const std::string tags = Aster->GetGroupNationTags();
    EXPECT_NE(tags.find("AAA|"), std::string::npos);
    EXPECT_EQ(tags.find("AAA|"), tags.rfind("AAA|"));
}

} // namespace

namespace {

TEST_F(DailyRegionPhasesTest, ACompletedLevelUpRaisesItsTargetsAndDisappearsEvenWithoutTarget) {
    TGameSim& game = War();
    // Aster's capital holds a city, a harbour and a depot.
    TRegion* capital = Aster->GetRegions().Fetch(0, false);
    ASSERT_NE(capital, nullptr);
    TStructure* city = capital->GetCity();
    TStructure* depot = capital->GetDepot();
    ASSERT_TRUE(city && depot);
    TStrucDef* cityDef = city->GetDef();
    TStrucDef* depotDef = depot->GetDef();
    const std::string cityAttributes = cityDef->Attributes, depotAttributes = depotDef->Attributes;
    cityDef->Attributes = "*Walled*";
    const int32_t level = city->Level;
    for (const std::string& target : {std::string("*Walled*"), std::string("*Nothing*")}) {
        depotDef->Attributes = "*LevelUp* " + target;
        depot = capital->GetDepot();
        ASSERT_NE(depot, nullptr);
        depot->DaysLeft = 1;
        game.Host()->Day = 2;
        ASSERT_TRUE(game.Host()->BuildStructures());
        EXPECT_EQ(capital->GetDepot(), nullptr) << target;
        EXPECT_EQ(capital->GetCity()->Level, level + 1) << target;
        if (target == "*Walled*") {
            // A depot again for the case without target.
            TStructureStruc rec;
            UStructures::InitStructureStruc(depotDef->UID, Aster->UID, rec);
            std::unique_ptr<TStructure> again = TStructure::Create(&capital->GetStructures(), rec);
            ASSERT_TRUE(again && capital->AddStructure(again));
        }
    }
    cityDef->Attributes = cityAttributes;
    depotDef->Attributes = depotAttributes;
}

TEST_F(DailyRegionPhasesTest, ASelfDestructionAtHomeCostsNothingAndRemovesTheStack) {
    TGameSim& game = War();
    USettings::rulEconomyMode = 2;
    // A land stack at home that may scuttle itself.
    TGroup* group = nullptr;
    for (int32_t g = 0; g < Aster->Count() && !group; ++g) {
        TGroup* candidate = Aster->GetGroup(g);
        candidate->InvalidateSpecOrders();
        const TRegion* record = Aster->GetRegions().Fetch(candidate->StartSubSpace, false);
        if (candidate->GetKind() == 0 && record && record->GetFriendlyControl() >= 51 &&
            candidate->CanUseSpecOrder(33))
            group = candidate;
    }
    ASSERT_NE(group, nullptr);
    group->SetSpecOrder(33, true, false);
    const int32_t uid = group->UID, units = group->Count(), vp = Aster->GetVP();
    const int32_t events = Aster->GetGameEvents().Count();
    game.Host()->Day = UGlobProc::DaysPerTurn; // no roll can be above it
    ASSERT_TRUE(game.Host()->CheckSpecOrdersByStep());
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    EXPECT_EQ(Aster->GetVP(), vp);
    // One message per unit.
    EXPECT_EQ(Aster->GetGameEvents().Count(), events + units);
}

} // namespace
