// Automatic raising and spawning over the trade tests' world: the raising
// turns of the year, the allowance of a unit type's force pool, the units
// raised in the faction's victory-point city, and the elements spawned by
// an ability or removed with their spawner.
#include "turn/TradeWorldTest.h"

#include "core/ULocalize.h"
#include "database/UAbiDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class RaisingPhasesTest : public TradeWorldTest {
protected:
    // Unit types: levies (pool 6), militia (unlimited), a type of a bad
    // area, the spawned imps, the witch that spawns them, shades, ghouls
    // and a dud spawner whose chances are all 0.
    enum : int32_t { Levy = 6, Militia = 7, Lost = 8, Imps = 9, Coven = 10, Shades = 11, Ghouls = 12, Duds = 13 };
    enum : int32_t { ImpModel = 8, WitchModel = 9, ShadeModel = 10, GhoulModel = 11, DudModel = 12 };

    void SetUp() override {
        TradeWorldTest::SetUp();
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Summoning\r\nKind = 26\r\nParam0 = 9\r\nParam1 = 100\r\n"
                                      "Param6 = -10\r\n");
        Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Fizzle\r\nKind = 26\r\nParam0 = 9\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(ImpModel, "Name = Imp\r\nFamily = 23\r\nHits = 4\r\nAttributes = *SpawnKillNoParent*\r\n");
        Model(WitchModel, "Name = Witch\r\nFamily = 23\r\nHits = 4\r\nAbility0 = 3\r\n");
        Model(ShadeModel, "Name = Shade\r\nFamily = 23\r\nHits = 4\r\nAttributes = *SpawnKillNoRegion*\r\n");
        Model(GhoulModel, "Name = Ghoul\r\nFamily = 23\r\nHits = 4\r\nAttributes = *SpawnKillNoBesiege*\r\n");
        Model(DudModel, "Name = Dud\r\nFamily = 23\r\nHits = 4\r\nAbility0 = 4\r\n");
        LoadModels();
        Unit(Levy, "Name = Levy\r\nModelType0 = 1|2\r\nForcePool = 6\r\nAutoRaise = 0\r\nArea = 1\r\n");
        Unit(Militia, "Name = Militia\r\nModelType0 = 1|2\r\nForcePool = -1\r\nAutoRaise = 0\r\nArea = 1\r\n");
        Unit(Lost, "Name = Lost\r\nModelType0 = 1|2\r\nForcePool = -1\r\nAutoRaise = 0\r\nArea = 1\r\n");
        Unit(Imps, "Name = Imps\r\nModelType0 = 8|1\r\n");
        Unit(Coven, "Name = Coven\r\nModelType0 = 9|1\r\n");
        Unit(Shades, "Name = Shades\r\nModelType0 = 10|1\r\n");
        Unit(Ghouls, "Name = Ghouls\r\nModelType0 = 11|1\r\n");
        Unit(Duds, "Name = Duds\r\nModelType0 = 12|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        RenewGame();
        Defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
        USettings::rulSimpleLoyalty = false;
        ULocalize::TurnsPerYear = 12;
        Game->CurrentTurn = 13;
        ClearHostLog();
        ClearLog();
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::FullDebug = Saved.FullDebug;
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        USettings::rulerChangeUnitToForcePool = Saved.RulerChange;
        TradeWorldTest::TearDown();
    }
    // Borea holds region 1 with a city of level 2 worth 2 victory points.
    void HoldCity() {
        TRegion* record = Borea->GetRegions().Fetch(1, true);
        record->SetControl(100);
        record->SetLoyalty(100);
        PlaceStructure(Borea, 1, 0, 2);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        Game->RegionCmns()->Get(1)->VP = 2;
    }
    // A stack of the faction in the region holding units of the types.
    TGroup* Units(TFaction* faction, int32_t region, std::initializer_list<int32_t> types) {
        TGroup* group = faction->CreateGroup(region, -2, "Band", 0, 0, false, 1);
        for (int32_t type : types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        return group;
    }
    int32_t CountOf(TFaction* faction, int32_t type) {
        int32_t n = 0;
        for (TUnit* unit : faction->GetAllUnits())
            if (unit->GetUnitDef() && unit->GetUnitDef()->UID == type) ++n;
        return n;
    }

    std::unique_ptr<TStrucDefs> Defs;
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty, FullDebug = USettings::FullDebug;
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
        int32_t RulerChange = USettings::rulerChangeUnitToForcePool;
    } Saved;
};

// ---- Automatic raising ------------------------------------------------------------------------------

TEST_F(RaisingPhasesTest, RaisingFallsOnItsTurnsOfTheYear) {
    struct Case {
        int32_t TurnsPerYear, Turn;
        bool Raises;
    } const cases[] = {{12, 1, true},  {12, 6, true},  {12, 13, true},  {12, 18, true}, {12, 2, false},
                       {24, 3, true},  {24, 14, true}, {24, 27, true},  {24, 38, true}, {24, 4, false},
                       {48, 5, true},  {48, 25, true}, {48, 6, false},  {6, 2, true},   {6, 3, true}};
    for (const Case& c : cases) {
        ULocalize::TurnsPerYear = c.TurnsPerYear;
        Game->CurrentTurn = c.Turn;
        ClearHostLog();
        ASSERT_TRUE(Host().CheckAutoRaise());
        EXPECT_EQ(HostLogHas("Starting CheckAutoRaise"), c.Raises) << c.TurnsPerYear << " " << c.Turn;
    }
}

TEST_F(RaisingPhasesTest, AnUnlimitedTypeRaisesInTheVictoryPointCityOfItsArea) {
    HoldCity();
    Borea->AutoRaise = 1;
    Borea->SetAutoRaise(Militia, 8, 0);
    ASSERT_TRUE(Host().CheckAutoRaise());
    // Kind 0 without enemy power: 25 %, so [8 x 25 / 100] = 2 militia, in
    // one new stack in region 1.
    EXPECT_EQ(CountOf(Borea, Militia), 2);
    ASSERT_EQ(Borea->Count(), 1);
    EXPECT_EQ(Borea->Get(0)->StartSubSpace, 1);
    EXPECT_EQ(Borea->Get(0)->Count(), 2);
    EXPECT_EQ(Borea->GetAutoRaiseMax(Militia), 8); // the script's number stays
    EXPECT_EQ(Borea->GetGameEvents().Count(), 1);   // one reinforcement message
    const std::vector<std::string> host = HostLog();
    ASSERT_GE(host.size(), 2u);
    EXPECT_EQ(host.front(), HostLine("Starting CheckAutoRaise"));
    EXPECT_EQ(host.back(), HostLine("Ending CheckAutoRaise"));
    // A faction whose switch was never set raises nothing.
    EXPECT_EQ(CountOf(Avalon, Militia), 0);
    Avalon->SetAutoRaise(Militia, 8, 0);
    Borea->AutoRaise = 0;
    ASSERT_TRUE(Host().CheckAutoRaise());
    EXPECT_EQ(CountOf(Avalon, Militia), 0);
    EXPECT_EQ(CountOf(Borea, Militia), 2);
}

TEST_F(RaisingPhasesTest, TheAllowanceIsWhatThePoolLeavesAndScalesTheNumber) {
    HoldCity();
    USettings::FullDebug = true;
    Borea->AutoRaise = 1;
    Borea->SetAutoRaise(Levy, 10, 0);
    TGroup* garrison = Units(Borea, 2, {Levy, Levy, Levy, Levy, Levy, Levy});
    ASSERT_TRUE(Host().CheckAutoRaise());
    EXPECT_FALSE(HostLogHas("AutoRaise coeff in Area")); // six of six: nothing
    EXPECT_EQ(CountOf(Borea, Levy), 6);
    while (garrison->Count() > 2) garrison->DeleteUnit(garrison->GetUnit(garrison->Count() - 1), false);
    ClearHostLog();
    ASSERT_TRUE(Host().CheckAutoRaise());
    // Allowance 4, pool coefficient RandomRound(400 / 6).
    const bool coeff66 = HostLogHas("AutoRaise coeff in Area 1 for Borea Levy %: 25 PoolCoeff: 66 MaxNb:");
    const bool coeff67 = HostLogHas("AutoRaise coeff in Area 1 for Borea Levy %: 25 PoolCoeff: 67 MaxNb:");
    EXPECT_TRUE(coeff66 || coeff67);
    // The unlimited militia: coefficient 100.
    Borea->SetAutoRaise(Levy, 0, 0);
    Borea->SetAutoRaise(Militia, 4, 0);
    ClearHostLog();
    ASSERT_TRUE(Host().CheckAutoRaise());
    EXPECT_TRUE(HostLogHas("AutoRaise coeff in Area 1 for Borea Militia %: 25 PoolCoeff: 100 MaxNb: 1"));
}

TEST_F(RaisingPhasesTest, AUnitTypeOfAnUnknownAreaIsSkippedWithItsLine) {
    HoldCity();
    Borea->AutoRaise = 1;
    Borea->SetAutoRaise(Lost, 5, 0);
    // The loader corrects a bad area; one set afterwards is met here.
    UUnitDef::ListUnitDefs->Get(Lost)->Area = -2;
    ASSERT_TRUE(Host().CheckAutoRaise());
    EXPECT_TRUE(Has(HostLog(), HostLine("Unknown area for unit 8 Lost Area ID -2")));
    EXPECT_EQ(CountOf(Borea, Lost), 0);
}

TEST_F(RaisingPhasesTest, AFaultWhileRaisingIsLoggedWithItsUnitTypeAndFailsThePhase) {
    Borea->AutoRaise = 1;
    Borea->SetAutoRaise(Militia, 4, 0);
    // No city in area 1: the placement turns to the alternative area, which
    // does not exist; its error line cannot be saved in the report folder
    // (a file), and the placement fails.
    TUnitDef& militia = *UUnitDef::ListUnitDefs->Get(Militia);
    militia.AltArea = 99;
    const std::string savedBase = UGlobVar::ScriptReportFile;
    Dir.Write("blocked", "");
    UGlobVar::ScriptReportFile = Dir.File("blocked") + "/ScriptReport";
    ClearLog();
    const bool done = Host().CheckAutoRaise();
    UGlobVar::ScriptReportFile = savedBase;
    militia.AltArea = militia.Area;
    EXPECT_FALSE(done);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    for (const char* text : {"THost.CheckAutoRaise", "Error on unit 7Militia", "Exception caught:",
                             "Unable to write the script report"})
        EXPECT_NE(log[0].find(text), std::string::npos) << log[0];
    EXPECT_TRUE(HostLogHas("Starting CheckAutoRaise"));
    EXPECT_FALSE(HostLogHas("Ending CheckAutoRaise"));
    EXPECT_EQ(CountOf(Borea, Militia), 0);
}

TEST_F(RaisingPhasesTest, TheScriptListsOfRaisingKeepMaximaAndDismissInStep) {
    Borea->SetAutoRaise(Levy, 2, 10);
    Borea->SetAutoRaise(Militia, 3, 20);
    Borea->ChangeAutoRaise(Levy, -2, 5);
    EXPECT_EQ(Borea->GetAutoRaiseMax(Levy), 0); // 0 keeps the entry
    EXPECT_EQ(Borea->GetAutoRaiseDismiss(Levy), 15);
    Borea->ChangeAutoRaise(Levy, -1, 0);       // below 0 removes it
    EXPECT_FALSE(Borea->AutoRaiseMax.HasKey(Levy));
    EXPECT_EQ(Borea->GetAutoRaiseDismiss(Militia), 20);
    Borea->ChangeAutoRaise(Lost, 4, 1);        // a missing entry is added
    EXPECT_EQ(Borea->GetAutoRaiseMax(Lost), 4);
    EXPECT_EQ(Borea->AutoRaiseDismiss.ToFieldText(), "20|1|");
}

// ---- Force pool: reason codes, mobilisation and area investment ---------------------------------

TEST_F(RaisingPhasesTest, TheFirstFailingTestGivesTheReasonAUnitCannotBeRaised) {
    HoldCity();
    USettings::rulerChangeUnitToForcePool = 0;
    Borea->SetUnitPool(Levy, 6);
    TUnitDef& levy = *UUnitDef::ListUnitDefs->Get(Levy);
    TRegionCmn& common = *Game->RegionCmns()->Get(1);
    TRegion& record = *Borea->GetRegions().Fetch(1, false);
    ASSERT_EQ(USettings::bldMinControlBuildUnit, 50);
    EXPECT_EQ(Borea->CanBuildUnitInRegion(1, Levy), 0);
    EXPECT_EQ(Borea->CanBuildUnitInRegion(SeaRegion, Levy), 2);
    EXPECT_EQ(Borea->CanBuildUnitInRegion(3, Levy), 4); // not Borea's
    // One change at a time, undone after its case.
    struct Case {
        const char* What;
        std::function<void()> Make, Undo;
        int32_t Code;
    } const cases[] = {
        {"blocked", [&] { common.BlockState = 1; }, [&] { common.BlockState = 0; }, 3},
        {"control", [] { USettings::bldMinControlBuildUnit = 101; }, [] { USettings::bldMinControlBuildUnit = 50; }, 5},
        {"loyalty", [&] { record.SetLoyalty(20); }, [&] { record.SetLoyalty(100); }, 6},
        {"area", [&] { levy.Area = levy.AltArea = 2; }, [&] { levy.Area = levy.AltArea = 1; }, 9},
        {"harbour rule", [&] { levy.RaiseRule = 1; }, [&] { levy.RaiseRule = 0; }, 11},
        {"wild rule", [&] { levy.RaiseRule = 5; }, [&] { levy.RaiseRule = 0; }, 12},
        {"capital rule", [&] { levy.RaiseRule = 7; }, [&] { levy.RaiseRule = 0; }, 13},
        {"rail rule", [&] { levy.RaiseRule = 8; }, [&] { levy.RaiseRule = 0; }, 15},
    };
    for (const Case& c : cases) {
        c.Make();
        EXPECT_EQ(Borea->CanBuildUnitInRegion(1, Levy), c.Code) << c.What;
        c.Undo();
    }
    // Build attributes need a completed structure: region 2 has none.
    Borea->GetRegions().Fetch(2, true)->SetControl(100);
    Borea->GetRegions().Fetch(2, false)->SetLoyalty(100);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    ASSERT_EQ(Game->RegionCmns()->Get(2)->Owner, Borea);
    levy.RaiseRule = 6;
    levy.BuildAttributes = "*Barracks*";
    EXPECT_EQ(Borea->CanBuildUnitInRegion(2, Levy), 17);
    EXPECT_EQ(Borea->CanBuildUnitInRegion(1, Levy), 0); // its city stands
    levy.BuildAttributes.clear();
    levy.RaiseRule = 0;
    // The pool spent: code 1 before anything else.
    Borea->SetUnitPool(Levy, 0);
    EXPECT_EQ(Borea->CanBuildUnitInRegion(SeaRegion, Levy), 1);
}

TEST_F(RaisingPhasesTest, MobilisationRaisesItsShareOfThePoolInTheCitiesOfTheArea) {
    HoldCity();
    USettings::rulerChangeUnitToForcePool = 0;
    // Half of a bag of 7 copies: 3.5 rounds to 4 units.
    Borea->SetUnitPool(Levy, 7);
    EXPECT_EQ(Borea->Mobilize(50, ""), 0);
    EXPECT_EQ(CountOf(Borea, Levy), 4);
    for (TUnit* unit : Borea->GetAllUnits()) {
        EXPECT_EQ(unit->GetParentGroup()->StartSubSpace, 1);
        EXPECT_TRUE(unit->IsRaising());
        EXPECT_EQ(unit->Get(0)->Hits, 1);
    }
    EXPECT_EQ(Borea->Count(), 1); // one stack takes them all
    // 10 % of a bag of 3 rounds to none: the first unit drawn is still raised.
    Borea->SetUnitPool(Levy, 0);
    Borea->SetUnitPool(Militia, 3);
    Borea->Mobilize(10, "");
    EXPECT_EQ(CountOf(Borea, Militia), 1);
    // No type matches the attribute: nothing.
    Borea->Mobilize(100, "*Guard*");
    EXPECT_EQ(CountOf(Borea, Militia), 1);
}

TEST_F(RaisingPhasesTest, AnAreaInvestmentIsPricedByTheCityLevelsOwnedThere) {
    TRegion* record = Borea->GetRegions().Fetch(1, true);
    record->SetControl(100);
    PlaceStructure(Borea, 1, 0, 10);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    // Two units over city levels of 10: round(22 ^ 0.8) = 12 money,
    // round(30 ^ 0.8) = 15 war supplies.
    TAssetRec cost;
    EXPECT_EQ(Borea->GetAreaInvestmentCost(AreaUID, 2, cost), 12);
    EXPECT_EQ(cost[astMoney], 12);
    EXPECT_EQ(cost[astWSU], 15);
    EXPECT_EQ(Avalon->GetAreaInvestmentCost(AreaUID, 2, cost), 0);
}

TEST_F(RaisingPhasesTest, ReplacementsServeTheNationsOwnModelsAndTheirPriceIsKeptForTheTurn) {
    enum : int32_t { Foot = 13, Frigate = 14, Sloop = 15, Foreign = 16, FootBrigade = 14 };
    HostingTest::Defs.reset();
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nNativeTag = BBB\r\n");
    HostingTest::Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    UFactionDef::FactionDefs = HostingTest::Defs.get();
    Model(Foot, "Name = Borean Foot\r\nFamily = 23\r\nHits = 4\r\nNationTag = BBB\r\nMoney = 8\r\n");
    Model(Frigate, "Name = Borean Frigate\r\nFamily = 96\r\nHits = 4\r\nNationTag = BBB\r\n");
    Model(Sloop, "Name = Borean Sloop\r\nFamily = 99\r\nHits = 4\r\nNationTag = BBB\r\n");
    Model(Foreign, "Name = Avalonian Foot\r\nFamily = 23\r\nHits = 4\r\nNationTag = AAA\r\n");
    LoadModels();
    Unit(FootBrigade, "Name = Borean Brigade\r\nModelType0 = 13|3\r\n");
    UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
    UUnitDef::ListUnitDefs = UnitDefs.get();
    RenewGame();
    USettings::rulShipsUseRepl = false;
    // Ships take replacements only by the setting; family 99 always does.
    struct Case {
        int32_t Model;
        bool Ships, Replaceable;
    } const cases[] = {{Foot, false, true},    {Frigate, false, false}, {Frigate, true, true},
                       {Sloop, false, true},   {Foreign, false, false}, {General, false, false}};
    for (const Case& c : cases) {
        USettings::rulShipsUseRepl = c.Ships;
        EXPECT_EQ(Borea->IsReplaceableModel(*UModels::Models->Get(c.Model)), c.Replaceable) << c.Model << c.Ships;
    }
    USettings::rulShipsUseRepl = false;
    // The most replacements: the brigade's three Borean foot.
    Units(Borea, 2, {FootBrigade});
    Borea->CalcMaxRempls();
    EXPECT_EQ(Borea->GetRemplNumber("BBB", 23, false), 3);
    // Priced at the foot's cost, and again from the cache with the brigade gone.
    TAssetRec cost;
    Borea->CalcRemplCost("BBB", 23, true, cost);
    EXPECT_EQ(cost[astMoney], 8);
    Borea->Demobilize(100, "");
    Borea->CalcRemplCost("BBB", 23, true, cost);
    EXPECT_EQ(cost[astMoney], 8);
    Borea->RemplCostCache.Clear();
    Borea->CalcRemplCost("BBB", 23, true, cost);
    EXPECT_EQ(cost[astMoney], 0);
}

// ---- Spawning ----------------------------------------------------------------------------------------

TEST_F(RaisingPhasesTest, SpawnedElementsGoWithTheirSpawnerOrItsRegionOrTheirSiege) {
    TGroup* coven = Units(Borea, 2, {Coven});
    TSubUnit* witch = coven->GetUnit(0)->GetSubUnit(0);
    // An imp whose spawner is gone, alone in its stack.
    TGroup* orphans = Units(Borea, 5, {Imps});
    orphans->GetUnit(0)->GetSubUnit(0)->SpawnerUID = 999999;
    // A shade in another region than the witch, an imp there too, a ghoul
    // beside her that cannot besiege.
    TGroup* away = Units(Borea, 3, {Shades, Imps});
    away->GetUnit(0)->GetSubUnit(0)->SpawnerUID = witch->UID;
    TSubUnit* farImp = away->GetUnit(1)->GetSubUnit(0);
    farImp->SpawnerUID = witch->UID;
    TUnit* ghouls = coven->CreateUnit(Ghouls, -2, 0, "_genName");
    ASSERT_TRUE(ghouls && ghouls->CreateSubUnitsFromDef(-1, -1, 0, -1));
    ghouls->GetSubUnit(0)->SpawnerUID = witch->UID;
    const int32_t stacks = Borea->Count();

    ASSERT_TRUE(Host().DoUnitsSpawningFromAbi());
    EXPECT_EQ(Borea->Count(), stacks - 1); // the orphan's unit and stack are gone
    EXPECT_EQ(CountOf(Borea, Shades), 0);
    EXPECT_EQ(CountOf(Borea, Ghouls), 0);
    EXPECT_EQ(away->Count(), 1);
    EXPECT_EQ(farImp->SpawnerUID, witch->UID);
    // The far imp still counts as the witch's offspring, and so does the
    // ghoul beside her, counted before its siege was looked at: 100 - 2 x 10.
    EXPECT_TRUE(HostLogHas("Ability conditions on Siege and Terrains ok ProbaMod is -20 Chance for Unit1: 80"));
    const std::vector<std::string> host = HostLog();
    EXPECT_EQ(host.front(), HostLine("Starting DoUnitsSpawningFromAbi"));
    EXPECT_EQ(host.back(), HostLine("Ending DoUnitsSpawningFromAbi"));
}

TEST_F(RaisingPhasesTest, AnAbilitySpawnsItsUnitBesideItsBearerUnlessEveryChanceIsSpent) {
    TGroup* coven = Units(Borea, 2, {Coven});
    TSubUnit* witch = coven->GetUnit(0)->GetSubUnit(0);
    TGroup* duds = Units(Borea, 4, {Duds});
    for (int32_t n = 0; n < 10; ++n) ASSERT_TRUE(Host().DoUnitsSpawningFromAbi());
    EXPECT_EQ(duds->Count(), 1); // chances of 0 never spawn
    // The first run spawns for certain (100 + 0): its imps name the witch.
    ASSERT_GE(coven->Count(), 2);
    TUnit* spawned = coven->GetUnit(1);
    EXPECT_EQ(spawned->GetUnitDef()->UID, Imps);
    EXPECT_EQ(spawned->GetSubUnit(0)->SpawnerUID, witch->UID);
    EXPECT_TRUE(HasMessage(Borea, "strUnitSpawned|" + coven->GetName() + "|" + spawned->GetName() + "|R2"));
    EXPECT_TRUE(HostLogHas("Creating unit Def 9 Imps in " + coven->GetName()));
    // Without her the imps vanish at the next run.
    Borea->RemoveSubUnit(witch);
    ASSERT_TRUE(Host().DoUnitsSpawningFromAbi());
    EXPECT_EQ(CountOf(Borea, Imps), 0);
}

} // namespace
