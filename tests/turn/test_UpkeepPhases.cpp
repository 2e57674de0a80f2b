// The production, upkeep and market phases over the trade tests' world:
// the simple production of the structures' regions, the intrinsic
// production, the upkeep of the units with the losses of a shortfall, and
// the population's purchases on the national market with their taxes.
#include "turn/TradeWorldTest.h"

#include "database/UStrucDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes its data files before LoadModels and NewGame, so that the game under test is built from
// them. The settings it changes are globals shared by the whole test program, so TearDown puts
// back what Saved and SavedMatrix hold before the base takes its world down.
class UpkeepPhasesTest : public TradeWorldTest {
protected:
    // These UIDs must match the files SetUp writes. Goods to WarSupply have to stay consecutive
    // and in the order of the assets array, whose loop numbers them as Goods + i: entry 2, the
    // officers, becomes 4 + 2 = 6.
    static constexpr int32_t Goods = 4, Conscripts = 5, Officers = 6, WarSupply = 7, Tools = 8, Wine = 9;
    static constexpr int32_t Fusiliers = 8, Regiment = 6;

    void SetUp() override {
        TradeWorldTest::SetUp();
        // The assets carry no consumption group (kind 5); the foods, goods
        // and luxuries the population buys.
        Dir.Write("Merchandises/m0.mer", "UID = 0\r\nName = Money\r\nKind = 5\r\nAttributes = *MoneyAsset*\r\n"
                                         "IntrinsicProdCoeff = 200\r\n");
        Dir.Write("Merchandises/m1.mer", "UID = 1\r\nName = VP\r\nKind = 5\r\nAttributes = *VPAsset*\r\n");
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Capital\r\nKind = 5\r\nAttributes = *CapitalAsset*\r\n");
        Dir.Write("Merchandises/m3.mer", "UID = 3\r\nName = Inflation\r\nKind = 5\r\nAttributes = *InflationAsset*\r\n");
        const char* assets[] = {"Goods|*MfgAsset*", "Conscripts|*ConscriptAsset*", "Officers|*OfficerAsset*",
                                "WarSupply|*WSUAsset*"};
        for (int32_t i = 0; i < 4; ++i) {
            const std::string text = assets[i];
            const size_t bar = text.find('|');
            Dir.Write("Merchandises/m" + std::to_string(Goods + i) + ".mer",
                      "UID = " + std::to_string(Goods + i) + "\r\nName = " + text.substr(0, bar) +
                          "\r\nKind = 5\r\nAttributes = " + text.substr(bar + 1) + "\r\n");
        }
        Dir.Write("Merchandises/m10.mer", "UID = 10\r\nName = Morale\r\nKind = 5\r\nAttributes = *MoraleAsset*\r\n");
        for (int32_t uid = 11; uid < Grain; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\nName = Filler" + std::to_string(uid) + "\r\nKind = 5\r\n");
        // PercentUse is the part of a kind's demand that one merchandise meets: with 25 goods in
        // demand, the 40 % of Tools makes 10. Cloth below is of the same kind but sets no
        // PercentUse, and the tests expect no purchase of it.
        Dir.Write("Merchandises/m8.mer", "UID = 8\r\nName = Tools\r\nKind = 1\r\nPrice = 5\r\nCanTrade = 1\r\n"
                                         "PercentUse = 40\r\n");
        Dir.Write("Merchandises/m9.mer", "UID = 9\r\nName = Wine\r\nKind = 2\r\nPrice = 5\r\nCanTrade = 1\r\n"
                                         "PercentUse = 40\r\nContentment = 150\r\n");
        Dir.Write("Merchandises/m22.mer", "UID = 22\r\nName = Grain\r\nKind = 0\r\nPrice = 4\r\nCanTrade = 1\r\n"
                                          "PercentUse = 50\r\nContentment = 100\r\nIntrinsicProdCoeff = 100\r\n");
        Dir.Write("Merchandises/m23.mer", "UID = 23\r\nName = Cloth\r\nKind = 1\r\nPrice = 8\r\nCanTrade = 1\r\n");
        // A regiment has ten of these, so its full cost is 5000 money and 2500 goods. An upkeep of
        // 1 % and a general coefficient of 20 % turn that into 50 and then 10 money, and into 25
        // and then 5 goods.
        Model(Fusiliers, "Name = Fusiliers\r\nFamily = 23\r\nHits = 10\r\nCohesion = 50\r\nMoney = 500\r\n"
                         "Goods = 250\r\n");
        LoadModels();
        Unit(Regiment, "Name = Regiment\r\nModelType0 = 8|10\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        // A raw pointer into the list the fixture owns. It has to be set again whenever UnitDefs
        // is replaced, as the fleet test does, or it would point to a deleted list.
        UUnitDef::ListUnitDefs = UnitDefs.get();
        NewGame();
        Eco = Game->EcoModule();
        Trade = Eco->Get(0);
        Borea = Game->Factions()->Get(0);
        Avalon = Game->Factions()->Get(1);
        Borea->SetKind(0);
        Avalon->SetKind(0);
        Game->Host()->Processing = true;
        // The matrix is copied before it is cleared, both by the size of SavedMatrix, so that
        // array must keep the dimensions of the setting. Starting from zeros, a test enables just
        // the demand it needs.
        std::memcpy(SavedMatrix, USettings::PopNeedsGoodsMatrix, sizeof SavedMatrix);
        std::memset(USettings::PopNeedsGoodsMatrix, 0, sizeof SavedMatrix);
        USettings::rulUnitMaintainance = 1;
        USettings::milPercUnitUpkeep = 1;
        USettings::milMilitaryUnitUpkeepGobalCoeffH = 20;
        USettings::milTrenchReductionUpkeep = 10;
        USettings::milMilitaryUnitUpkeepFrequency = 1;
        USettings::milMilitaryUnitUpkeepMaxAttrition = 25;
        USettings::rulSimpleLoyalty = false;
        USettings::rulMoraleUsedSplProd = false;
        ClearLog();
    }
    void TearDown() override {
        std::memcpy(USettings::PopNeedsGoodsMatrix, SavedMatrix, sizeof SavedMatrix);
        USettings::rulUnitMaintainance = Saved.Maintenance;
        USettings::milPercUnitUpkeep = Saved.Percent;
        USettings::milMilitaryUnitUpkeepGobalCoeffH = Saved.Coeff;
        USettings::milTrenchReductionUpkeep = Saved.Trench;
        USettings::milMilitaryUnitUpkeepFrequency = Saved.Frequency;
        USettings::milMilitaryUnitUpkeepMaxAttrition = Saved.Attrition;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulMoraleUsedSplProd = Saved.Morale;
        UGlobVar::NumTurnsInRow = Saved.InRow;
        // A test that loads structure definitions keeps them in a local variable that is gone by
        // now, so the global pointer must not outlive them.
        UStrucDef::StrucDefs = nullptr;
        TradeWorldTest::TearDown();
    }

    // A stack of the faction in the region with that many regiments of ten
    // fusiliers.
    TGroup* Regiments(TFaction* faction, int32_t region, int32_t count) {
        TGroup* group = faction->CreateGroup(region, -2, "Army", 0, 0, false, 1);
        for (int32_t i = 0; i < count; ++i) {
            TUnit* unit = group->CreateUnit(Regiment, -2, 0, "_genName");
            // The && keeps a failed CreateUnit from being dereferenced. This is an EXPECT because
            // the method returns a value, and googletest's ASSERT macros work only in functions
            // that return nothing.
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        return group;
    }
    // Returns money, goods, conscripts and officers, in the order of the four output arguments.
    // The array starts at zero, so an output that is left untouched reads as 0.
    static std::array<int32_t, 4> Upkeep(TFaction* faction) {
        std::array<int32_t, 4> u{};
        faction->CalcUnitUpkeep(u[0], u[1], u[2], u[3]);
        return u;
    }
    // "key|text1|text2|text3|text4" of the faction's keyed messages.
    static std::vector<std::string> Texts(TFaction* faction) {
        std::vector<std::string> out;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* e = events.Get(i);
            if (e->Category == 1) out.push_back(e->Title + "|" + e->Sub1 + "|" + e->Sub2 + "|" + e->Sub3 + "|" + e->Sub4);
        }
        return out;
    }
    // Gives the cohesion of each unit's first element in list order. It reads the unit list as it
    // stands, so FillUnitsList has to run first, and a unit without elements is not allowed for.
    static std::vector<int32_t> Cohesions(TFaction* faction) {
        std::vector<int32_t> out;
        for (TUnit* unit : faction->GetUnitsList()) out.push_back(unit->GetSubUnit(0)->GetCohesion());
        return out;
    }

    int32_t SavedMatrix[6][3][6];
    // The initialisers run when the fixture is constructed, before SetUp assigns anything, so they
    // hold the values from before the test. A setting added to SetUp needs an entry here and a
    // line in TearDown.
    struct {
        int32_t Maintenance = USettings::rulUnitMaintainance, Percent = USettings::milPercUnitUpkeep,
                Coeff = USettings::milMilitaryUnitUpkeepGobalCoeffH, Trench = USettings::milTrenchReductionUpkeep,
                Frequency = USettings::milMilitaryUnitUpkeepFrequency,
                Attrition = USettings::milMilitaryUnitUpkeepMaxAttrition, InRow = UGlobVar::NumTurnsInRow;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty, Morale = USettings::rulMoraleUsedSplProd;
    } Saved;
};

} // namespace

// ---- Simple and intrinsic production -------------------------------------------------------------

TEST_F(UpkeepPhasesTest, SimpleProductionPaysEachTurnInARowAndRecordsTheNetChange) {
    auto defs = LoadStructureDefs(Dir, {"Name = Works\r\nKind = 4\r\nz = 1\r\n"});
    ClearLog();
    TRegion* record = Borea->GetRegions().Fetch(1, true);
    record->SetControl(100);
    record->SetLoyalty(50);
    PlaceStructure(Borea, 1, 0, 1);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    TRegionCmn* common = Game->RegionCmns()->Get(1);
    // One turn yields 10 money, 3 war supply and 2 conscripts. With two turns in a row the phase
    // pays 20, 6 and 4, so the money goes from 100 to 120.
    common->SetMoneyProd(10);
    common->SetWSUProd(3);
    common->SetConsProd(2);
    Borea->SetMoney(100);
    Borea->SetResource(Grain, 5);
    UGlobVar::NumTurnsInRow = 2;

    USettings::rulEconomyMode = 1;
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckStructureScriptsAndSimpleProd());
    EXPECT_EQ(Borea->GetMoney(), 120);
    EXPECT_EQ(Borea->GetWSU(), 6);
    EXPECT_EQ(Borea->GetConscripts(), 4);
    EXPECT_EQ(HistoryOf(Borea, 1103), 20);
    // Series 800 + UID holds the net change of a merchandise over the phase, not its stock: money
    // shows 20 and not 120, and the 5 Grain already held show 0.
    EXPECT_EQ(HistoryOf(Borea, 800), 20);
    EXPECT_EQ(HistoryOf(Borea, 800 + Conscripts), 4);
    EXPECT_EQ(HistoryOf(Borea, 800 + Grain), 0);
    EXPECT_TRUE(HostLogHas("Starting CheckStructureScriptsAndSimpleProd"));
    EXPECT_TRUE(HostLogHas("Ending CheckStructureScriptsAndSimpleProd"));
    EXPECT_TRUE(Game->Host()->CheckIntrinsicProduction()); // not the advanced economy
    EXPECT_EQ(Borea->GetMoney(), 120);

    // The advanced economy: no simple production, the intrinsic one twice.
    USettings::rulEconomyMode = 2;
    Borea->NationalRgns.AddValue(1);
    Borea->NationalRgns.AddValue(2);
    ASSERT_TRUE(Game->Host()->CheckStructureScriptsAndSimpleProd());
    EXPECT_EQ(Borea->GetMoney(), 120);
    EXPECT_EQ(HistoryOf(Borea, 1103), 20);
    TDoubleList intrinsic;
    Borea->GetIntrinsicProds(intrinsic);
    // Money: coefficient 200 x base 5 (no capital city); Grain: 100 x two
    // national regions.
    EXPECT_EQ(intrinsic.GetValue(0), 10);
    EXPECT_EQ(intrinsic.GetValue(Grain), 2);
    EXPECT_EQ(intrinsic.GetCount(), 2);
    ASSERT_TRUE(Game->Host()->CheckIntrinsicProduction());
    // Two turns in a row double the list: 120 + 2 x 10 = 140 money and 5 + 2 x 2 = 9 Grain.
    EXPECT_EQ(Borea->GetMoney(), 140);
    EXPECT_EQ(Borea->GetResource(Grain), 9);
}

TEST_F(UpkeepPhasesTest, IntrinsicBaseScalesWithStockKindAndModifiers) {
    USettings::rulEconomyMode = 2;
    for (int32_t r = 0; r < 4; ++r) Borea->NationalRgns.AddValue(r);
    struct Case {
        int32_t Stock, Coeff, Modifier, Grain;
    } const cases[] = {
        {0, 0, 0, 4},     // four regions
        {40, 0, 0, 2},    // 4 - 40 / 20
        {200, 0, 0, 2},   // at least half the base
        {0, 50, 0, 6},    // the faction's coefficient adds 50 %
        {0, 0, -100, 0},  // a factor of 0 produces nothing
    };
    for (const Case& c : cases) {
        // Stock and coefficients are set anew so that no case builds on the one before. At a stock
        // of 200 the cut would be 200 / 20 = 10, more than the base of 4, and the floor of half
        // the base leaves 2.
        Borea->SetResource(Grain, c.Stock);
        Borea->IntrinsicProdCoeffs.Clear();
        if (c.Coeff) Borea->ChangeIntrinsicProdCoeff(Grain, c.Coeff);
        Borea->FM_RecalcFactionModifiers();
        TFactionMod group;
        group.Modifiers.Add(198, c.Modifier);
        Borea->CalcFactionModifiers(group);
        EXPECT_EQ(Borea->GetIntrinsicProd(Grain), c.Grain) << c.Stock << " " << c.Coeff << " " << c.Modifier;
    }
    Borea->SetKind(3);
    EXPECT_EQ(Borea->GetIntrinsicBase(true), 2); // tribal: half of 5
    Borea->SetKind(2);
    Borea->AILevel = 2;
    // The four national regions are still there, so the 0 comes from the faction's kind and AI
    // level and not from a lack of regions.
    EXPECT_EQ(Borea->GetIntrinsicBase(false), 0);
    USettings::rulEconomyMode = 1;
    EXPECT_EQ(Borea->GetIntrinsicProd(0), 0);
}

// ---- Unit upkeep ---------------------------------------------------------------------------------

TEST_F(UpkeepPhasesTest, UpkeepFollowsCostEntrenchmentAndSettings) {
    TGroup* army = Regiments(Borea, 1, 1);
    // Level 3 takes 30 % off: 10 money become 7, and 5 goods become 3.5, expected as 4. Level 10
    // costs the same as level 9, so the reduction stops at 90 %. There the goods come to 0.5 and
    // are expected as 0, which together with the 4 fits rounding halves to the even number.
    struct Case {
        int32_t Entrench, Money, Goods;
    } const cases[] = {{0, 10, 5}, {3, 7, 4}, {10, 1, 0}, {9, 1, 0}};
    for (const Case& c : cases) {
        army->EntrenchLevel = c.Entrench;
        const auto u = Upkeep(Borea);
        EXPECT_EQ(u[0], c.Money) << c.Entrench;
        EXPECT_EQ(u[1], c.Goods) << c.Entrench;
        EXPECT_EQ(u[2], 0);
    }
    army->EntrenchLevel = 0;
    // The money upkeep modifier of the model's family.
    Borea->FM_RecalcFactionModifiers();
    TFactionMod group;
    group.Scope.AddValue(23);
    group.Modifiers.Add(214, 100);
    Borea->CalcFactionModifiers(group);
    EXPECT_EQ(Upkeep(Borea)[0], 20);
    USettings::rulUnitMaintainance = 0;
    EXPECT_EQ(Upkeep(Borea), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(UpkeepPhasesTest, UpkeepIsDueByFrequencyScaledByTurnsInARow) {
    Regiments(Borea, 1, 1);
    // The period is the frequency divided by the turns in a row, and a charge covers the whole
    // period: every third turn costs 3 x 10 = 30. The pairs 2 over 4 and 1 over 2 fall below one
    // turn and are charged as a single one, 10. A frequency of 0 turns the upkeep off.
    struct Case {
        int32_t Frequency, InRow, Turn, Charged;
    } const cases[] = {
        {3, 1, 3, 30}, {3, 1, 4, 0}, {3, 1, 6, 30}, {2, 4, 5, 10}, {1, 2, 7, 10}, {0, 1, 3, 0},
    };
    for (const Case& c : cases) {
        USettings::milMilitaryUnitUpkeepFrequency = c.Frequency;
        UGlobVar::NumTurnsInRow = c.InRow;
        Game->CurrentTurn = c.Turn;
        Borea->SetMoney(1000);
        ClearHostLog();
        ASSERT_TRUE(Game->Host()->CalcUpkeepCosts());
        EXPECT_EQ(1000 - Borea->GetMoney(), c.Charged) << c.Frequency << " " << c.InRow << " " << c.Turn;
        // When nothing is due the phase returns before it logs its starting line, so the log tells
        // a skipped turn from a charge that came to nothing.
        EXPECT_EQ(HostLogHas("Starting CalcUpkeepCosts"), c.Charged > 0);
    }
    // Off in tutorials and without unit maintenance.
    USettings::milMilitaryUnitUpkeepFrequency = 1;
    UGlobVar::NumTurnsInRow = 1;
    Game->TutorialScenario = true;
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CalcUpkeepCosts());
    EXPECT_TRUE(HostLog().empty());
    Game->TutorialScenario = false;
    USettings::rulUnitMaintainance = 0;
    ASSERT_TRUE(Game->Host()->CalcUpkeepCosts());
    EXPECT_TRUE(HostLog().empty());
    EXPECT_EQ(Borea->GetMoney(), 1000);
}

TEST_F(UpkeepPhasesTest, AShortfallCostsTheFirstUnitsCohesion) {
    USettings::milMilitaryUnitUpkeepGobalCoeffH = 100; // 50 money and 25 goods a regiment
    Regiments(Borea, 1, 4);
    // Four regiments owe 200 money and 100 goods. The money falls 150 short while the goods are
    // just covered, so only the money causes a loss.
    Borea->SetMoney(50);
    Borea->SetMfg(100);
    Borea->SetConscripts(7);
    Game->CurrentTurn = 3;
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CalcUpkeepCosts());

    Borea->FillUnitsList(5, -1);
    // The units stand at 25, 50, 75 and 100 % of the list and lose cohesion only below the share
    // of 50, which is the first alone: 50 - 15 = 35. The 3 in the message and the log counts the
    // units reached, up to the first one past the share, and not the units weakened.
    EXPECT_EQ(Cohesions(Borea), (std::vector<int32_t>{35, 50, 50, 50}));
    EXPECT_EQ(Texts(Borea), (std::vector<std::string>{"strUnitsNotEnoughUpkeep|3|||",
                                                      "strUnitsUpkeepCost|50|100|0|0"}));
    // The money stops at 0 instead of going negative, yet series 1102 records the full cost of 200
    // and not the 50 that could be paid.
    EXPECT_EQ(Borea->GetMoney(), 0);
    EXPECT_EQ(Borea->GetMfg(), 0);
    EXPECT_EQ(Borea->GetConscripts(), 7);
    EXPECT_EQ(HistoryOf(Borea, 1102), -200);
    EXPECT_TRUE(HostLogHas("Borea UnitUpkeep: 200 Money, 100 Goods, 0 Conscripts, 0 Officers"));
    EXPECT_TRUE(HostLogHas("Borea Differentials: -150 money, 0 goods, 0 conscripts, 0 officers"));
    EXPECT_TRUE(HostLogHas("Not enough resources to pay upkeep, creating penalty."));
    EXPECT_TRUE(HostLogHas("Borea Cohesion Coefficient  50 , Magnitude 15"));
    EXPECT_TRUE(HostLogHas("Borea Total number of units affected: 3"));
    // Avalon, with nothing to pay, is told a cost of nothing.
    EXPECT_EQ(Texts(Avalon), (std::vector<std::string>{"strUnitsUpkeepCost|0|0|0|0"}));
}

TEST_F(UpkeepPhasesTest, LossesAreCappedAndNeverEmptyAUnit) {
    // A faction without units reaches none.
    EXPECT_EQ(Borea->ApplyUpkeepShortfall(10, 10, 50, 50), 0);
    USettings::milMilitaryUnitUpkeepGobalCoeffH = 1000; // 500 money a regiment
    Regiments(Borea, 1, 2);
    Avalon->SetKind(3); // tribes pay nothing
    Regiments(Avalon, 2, 1);
    Avalon->SetMoney(40);
    Game->CurrentTurn = 3;
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CalcUpkeepCosts());
    // A shortfall of 1000 is capped at 25; the last unit stands at 100 %,
    // not below the share.
    EXPECT_TRUE(HostLogHas("Borea Cohesion Coefficient  100 , Magnitude 25"));
    Borea->FillUnitsList(5, -1);
    EXPECT_EQ(Cohesions(Borea), (std::vector<int32_t>{25, 50}));
    EXPECT_EQ(Avalon->GetMoney(), 40);
    EXPECT_TRUE(Texts(Avalon).empty());

    // Cohesion and hits stop at 1.
    EXPECT_EQ(Borea->ApplyUpkeepShortfall(60, 60, 100, 100), 2);
    const TSubUnit* element = Borea->GetUnitsList()[0]->GetSubUnit(0);
    EXPECT_EQ(element->GetCohesion(), 1);
    EXPECT_EQ(element->Hits, 1);
    // Shares of 0 reach the first unit and change nothing.
    EXPECT_EQ(Borea->ApplyUpkeepShortfall(10, 10, 0, 0), 1);
    EXPECT_EQ(Cohesions(Borea), (std::vector<int32_t>{1, 50}));
}

// ---- National and colonial markets ---------------------------------------------------------------

class PopulationMarketsTest : public UpkeepPhasesTest {
protected:
    // Borea owns region 1, national, with 1000 peasants who want 100
    // foods, 50 goods and 50 luxuries; it taxes markets at 20, luxuries at
    // 10, tariffs at 10, its internal market penalty is 50.
    void SetUp() override {
        UpkeepPhasesTest::SetUp();
        TRegion* record = Borea->GetRegions().Fetch(1, true);
        record->SetControl(100);
        record->SetColonialStatus(6);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        Common = Game->RegionCmns()->Get(1);
        ASSERT_EQ(Common->Owner, Borea);
        Common->SetPopPeasants(1000);
        Common->SetContentment(50);
        ASSERT_EQ(Borea->GetNationalRgns().Count(), 1); // status 6 made it national
        // An entry is the number of people behind one unit of demand, so a smaller number means
        // more: 1000 / 10 = 100 foods, 1000 / 20 = 50 goods. The indices are the peasants, then
        // foods, goods or luxuries, then the region's status, where 6 reads column 5. Entries left
        // at 0 ask for nothing.
        USettings::PopNeedsGoodsMatrix[1][0][5] = 10;
        USettings::PopNeedsGoodsMatrix[1][1][5] = 20;
        USettings::PopNeedsGoodsMatrix[1][2][5] = 20;
        Borea->SetMinistryAlloc1(20);
        Borea->SetMinistryAlloc2(10);
        Borea->SetMinistryAlloc3(10);
        Modifiers(Borea, {{162, 5}});
        for (int32_t merc : {Grain, Tools, Wine}) Borea->SetResource(merc, 100);
        Borea->SetMoney(1000);
        Borea->SetCapitalStock(1000);
    }
    TRegionCmn* Common = nullptr;
};

TEST_F(PopulationMarketsTest, DemandAndPurchasesFollowTheNeedsMatrix) {
    EXPECT_EQ(Borea->GetInternalMarketPenalty(), 50);
    Borea->CalcPopDemand();
    // The market penalty of 50 takes half: of 100 foods, 50 remain as demand and 50 are booked as
    // penalty.
    EXPECT_EQ(Borea->NationalDemand, (std::array<int32_t, 3>{50, 25, 25}));
    EXPECT_EQ(Borea->NationalDemandPenalty, (std::array<int32_t, 3>{50, 25, 25}));
    EXPECT_EQ(Borea->ColonialDemand, (std::array<int32_t, 3>{0, 0, 0}));
    Borea->CalcPopBuyAllMarkets(false);
    // Grain meets 50 % of the 50 foods, Tools and Wine 40 % of 25 each: 25 + 10 + 10 = 45. A stock
    // of 100 at a share of 40 offers 40 Grain, so the need is the limit here and not the offer.
    EXPECT_EQ(Borea->GetPopPurchases(Grain, -1, true, false), 25);
    EXPECT_EQ(Borea->GetPopPurchases(-1, 1, true, true), 10);
    EXPECT_EQ(Borea->GetPopPurchases(-1, -1, true, false), 45);
    EXPECT_EQ(Borea->GetNationalFoodsNeed(Grain), 10);
    EXPECT_EQ(Borea->MarketShares.GetValue(Grain), 40);
    // A share above 80 is read as 80; a small stock limits the offer.
    Borea->MarketShares.UpdateValue(Grain, 90, false, false);
    Borea->SetResource(Grain, 10);
    Borea->CalcPopBuyAllMarkets(false);
    EXPECT_EQ(Borea->GetPopPurchases(Grain, -1, true, false), 8);
    // No demand for tribes or outside the advanced rules.
    USettings::rulSocialMode = 1;
    Borea->CalcPopDemand();
    Borea->CalcPopBuyAllMarkets(false);
    EXPECT_EQ(Borea->NationalDemand, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(Borea->GetPopPurchases(-1, -1, true, true), 0);
}

TEST_F(PopulationMarketsTest, NationalSalesAreTaxedAndPayTheProducers) {
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckNational_Colonial_Markets());
    // Sales are 25 x 4 for Grain, 10 x 5 for Tools and 10 x 5 for Wine, 200 in all. The taxes are
    // 20 % of that, 40, then 10 % of the 50 for Wine, 5, and 10 for the penalty, together 55.
    EXPECT_EQ(Borea->GetMoney(), 1055);
    EXPECT_EQ(Borea->GetCapitalStock(), 1156);
    EXPECT_EQ(Borea->GetResource(Grain), 75);
    EXPECT_EQ(Borea->GetResource(Tools), 90);
    EXPECT_EQ(Borea->GetResource(Wine), 90);
    EXPECT_EQ(HistoryOf(Borea, 1010), 156);
    EXPECT_EQ(HistoryOf(Borea, 1011), 55);
    // The series count 45 units sold and 250 points of contentment, Grain's 100 plus Wine's 150,
    // as Tools sets none. The colonial series 1014 stays at 0 because Borea has no colony here.
    EXPECT_EQ(HistoryOf(Borea, 1012), 45);
    EXPECT_EQ(HistoryOf(Borea, 1013), 250);
    EXPECT_EQ(HistoryOf(Borea, 1014), 0);
    const std::vector<std::string> texts = Texts(Borea);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "strNationalMarketTaxesResult|40|5|10|55"), texts.end());
    // 250 contentment points: 2.5 rounded at random.
    EXPECT_TRUE(Common->Contentment == 52 || Common->Contentment == 53) << Common->Contentment;
    EXPECT_TRUE(HostLogHas("Starting CheckNational_Colonial_Markets"));
    EXPECT_TRUE(HostLogHas("Ended CheckNational_Colonial_Markets"));
}

TEST_F(PopulationMarketsTest, MarketsNeedAllThreeAdvancedModes) {
    // One mode at a time is lowered and then put back to 2, so each is shown to stop the phase
    // while the other two are advanced. The empty log shows that the return comes before the
    // starting line.
    for (int32_t* mode : {&USettings::rulEconomyMode, &USettings::rulCommerceMode, &USettings::rulSocialMode}) {
        *mode = 1;
        ClearHostLog();
        ASSERT_TRUE(Game->Host()->CheckNational_Colonial_Markets());
        EXPECT_TRUE(HostLog().empty());
        EXPECT_EQ(Borea->GetMoney(), 1000);
        *mode = 2;
    }
    // Tribes are skipped.
    Borea->SetKind(3);
    ASSERT_TRUE(Game->Host()->CheckNational_Colonial_Markets());
    EXPECT_EQ(Borea->GetMoney(), 1000);
    EXPECT_EQ(Borea->GetResource(Grain), 100);
}

TEST_F(PopulationMarketsTest, ColonialPurchasesPayTaxesWithoutContentment) {
    USettings::PopNeedsGoodsMatrix[1][0][0] = 10; // colonial foods of status 0
    TRegion* colony = Borea->GetRegions().Fetch(3, true);
    colony->SetControl(100);
    colony->SetColonialStatus(0);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    ASSERT_EQ(Game->RegionCmns()->Get(3)->Owner, Borea);
    Game->RegionCmns()->Get(3)->SetPopPeasants(200); // 20 colonial foods
    ASSERT_TRUE(Game->Host()->CheckNational_Colonial_Markets());
    // Need 10 (50 % of 20): 10 grain worth 40; taxes 8 (market), 2 (penalty).
    EXPECT_EQ(HistoryOf(Borea, 1014), 32);
    EXPECT_EQ(HistoryOf(Borea, 1015), 10);
    EXPECT_EQ(HistoryOf(Borea, 1016), 10);
    // Both markets draw on one stock: 100 less 25 for the nation and 10 for the colony.
    EXPECT_EQ(Borea->GetResource(Grain), 65);
}

// ---- Recruitment, conscripts and officers, averages, elections, fuel -----------------------------

TEST_F(UpkeepPhasesTest, RecruitmentBaseAndConscriptsFromThePopulation) {
    // Region 1 national (100000 people), region 3 a colony held at half
    // control (300000 people).
    TRegion* home = Borea->GetRegions().Fetch(1, true);
    home->SetControl(100);
    home->SetLoyalty(100);
    home->SetColonialStatus(6);
    TRegion* colony = Borea->GetRegions().Fetch(3, true);
    colony->SetControl(50);
    colony->SetLoyalty(100);
    colony->SetColonialStatus(2);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    Game->RegionCmns()->Get(1)->SetPopPeasants(100000);
    Game->RegionCmns()->Get(1)->SetEducation(50);
    Game->RegionCmns()->Get(3)->SetPopPeasants(300000);
    Game->RegionCmns()->Get(3)->SetEducation(10);
    EXPECT_EQ(Borea->GetPopulationTotal(false, false, false, false, false), 400000);
    // With these arguments only the colony counts, weighted by its control: 50 % of 300000.
    EXPECT_EQ(Borea->GetPopulationTotal(true, false, false, true, true), 150000);
    EXPECT_EQ(Borea->GetRecruitBase(), 102500); // 80 % of 100000 + 15 % of 150000
    // The average is weighted by population: (100000 x 50 + 300000 x 10) / 400000 = 20. With true
    // only the national region is left.
    EXPECT_EQ(Borea->GetAvgEducationPerc(false), 20);
    EXPECT_EQ(Borea->GetAvgEducationPerc(true), 50);
    EXPECT_EQ(Borea->GetAvgSocialPerc(1, false), 100);
    EXPECT_EQ(Borea->GetAvgSocialPerc(6, false), 0);

    // At peace: 150 and 40 per 100000 of the base at full morale.
    const int32_t diplomacy = USettings::rulDiplomacyMode;
    USettings::rulDiplomacyMode = 1; // no negative relationship: peace
    Borea->SetMorale(100);
    // The base of 102500 gives 150 x 1.025 = 153.75, rounded to 154, and 40 x 1.025 = 41.
    EXPECT_EQ(Borea->GetConscriptProduction(), 154);
    EXPECT_EQ(Borea->GetOfficerProduction(), 41);
    Borea->SetConscripts(500);
    Borea->SetOfficers(100);
    EXPECT_FLOAT_EQ(Borea->GetConscriptDecayPercent(), 5.0f);
    EXPECT_EQ(Borea->GetConscriptDecay(), 25);
    EXPECT_EQ(Borea->GetOfficerDecay(), 2);
    // The decay of the 500 conscripts goes from 25 to 50, while 153.75 recruits become 76.875,
    // rounded to 77.
    Borea->SetMorale(50); // decay doubles, production halves
    EXPECT_EQ(Borea->GetConscriptDecay(), 50);
    EXPECT_EQ(Borea->GetConscriptProduction(), 77);
    USettings::rulDiplomacyMode = 0; // always in a limited war: 250 at half morale
    EXPECT_EQ(Borea->GetConscriptProduction(), 128);
    USettings::rulDiplomacyMode = diplomacy;
    USettings::rulUnitMaintainance = 0;
    EXPECT_EQ(Borea->GetConscriptProduction() + Borea->GetOfficerProduction() + Borea->GetConscriptDecay() +
                  Borea->GetOfficerDecay(),
              0);
}

TEST_F(UpkeepPhasesTest, ElectionsFollowThePoliticalSystem) {
    Dir.Write("Attribs/a0.att", "UID = 0\r\nKind = 30\r\nSubType = 1\r\nName = Monarchy\r\n");
    Dir.Write("Attribs/a1.att", "UID = 1\r\nKind = 30\r\nSubType = 2\r\nName = Parliament\r\n"
                                "ElectionRuler = 0\r\nElectionCabinet = 1\r\n");
    Dir.Write("Attribs/a2.att", "UID = 2\r\nKind = 30\r\nSubType = 3\r\nName = Republic\r\n"
                                "ElectionRuler = 1\r\nElectionCabinet = 1\r\n");
    const std::string saved = UGlobVar::FacAttribsFolder;
    // The folder has to be switched before NewGame builds the game and is put back right after.
    // Borea and Avalon were taken from the game of SetUp, so the nation is fetched again from the
    // new one.
    UGlobVar::FacAttribsFolder = Dir.File("Attribs");
    NewGame();
    UGlobVar::FacAttribsFolder = saved;
    ClearLog();
    TFaction* nation = Game->Factions()->Get(0);
    // A level is matched with an attribute's SubType, not its UID: level 2 is Parliament, whose
    // UID is 1. Missing flags mean no election, and so does level 9, for which no attribute
    // exists.
    struct Case {
        int32_t Level;
        bool Ruler, Cabinet;
    } const cases[] = {{1, false, false}, {2, false, true}, {3, true, true}, {9, false, false}};
    for (const Case& c : cases) {
        nation->GetAttributes().SetAttribute(30, c.Level);
        EXPECT_EQ(nation->HasElectionOf(0), c.Ruler) << c.Level;
        EXPECT_EQ(nation->HasElectionOf(1), c.Cabinet) << c.Level;
        EXPECT_FALSE(nation->HasElectionOf(2));
    }
}

TEST_F(UpkeepPhasesTest, FleetsRefuelAtSeaOnly) {
    Model(9, "Name = Steamers\r\nFamily = 96\r\nHits = 4\r\nPowerStore = 30\r\n");
    LoadModels();
    Unit(7, "Name = Steam Flotilla\r\nModelType0 = 9|1\r\n");
    UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
    UUnitDef::ListUnitDefs = UnitDefs.get();
    auto fleet = [this](int32_t region) {
        TGroup* group = Borea->CreateGroup(region, -2, "Fleet", 0, 0, false, 1);
        TUnit* unit = group->CreateUnit(7, -2, 0, "_genName");
        EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        unit->GetSubUnit(0)->Power = 5;
        return unit->GetSubUnit(0);
    };
    TSubUnit* atSea = fleet(SeaRegion);
    TSubUnit* ashore = fleet(2);
    // Both fleets start at 5 power. At sea the element is filled to the model's PowerStore of 30,
    // ashore it keeps the 5.
    Borea->RefuelFleets();
    EXPECT_EQ(atSea->Power, 30);
    EXPECT_EQ(ashore->Power, 5);
}

// ---- Prisoners -----------------------------------------------------------------------------------

TEST_F(UpkeepPhasesTest, PrisonersSpreadAChangeOverTheCaptors) {
    Borea->ChangePrisoners("AAA", 3);
    Borea->ChangePrisoners("CCC", 7);
    EXPECT_EQ(Borea->GetPrisoners("XXX"), 10);
    std::string tags;
    Borea->GetPrisonersTags(tags);
    EXPECT_EQ(tags, "AAA|CCC|");
    // XXX stands for all captors together. The 20 are shared out by the prisoners held: 3 of 10
    // give 6 and 7 of 10 give 14, so 3 becomes 9 and 7 becomes 21.
    Borea->ChangePrisoners("XXX", 20);
    EXPECT_EQ(Borea->GetPrisoners("AAA"), 9);
    EXPECT_EQ(Borea->GetPrisoners("CCC"), 21);
    // An entry that falls to 0 is removed, so the list is empty and a later change to XXX has no
    // captor to go to.
    Borea->ChangePrisoners("XXX", -30);
    EXPECT_EQ(Borea->GetPrisoners("XXX"), 0);
    EXPECT_EQ(Borea->Prisoners.Count(), 0);
    Borea->ChangePrisoners("XXX", 5); // nothing held: nothing changes
    EXPECT_EQ(Borea->Prisoners.Count(), 0);
    Borea->ChangePrisoners("DDD", -4); // a new captor takes even a negative amount
    EXPECT_EQ(Borea->GetPrisoners("DDD"), -4);
}
