// What a faction's region yields: money, WSU and VP of its assets, the
// supply production of its structures and city, the stocks they fill, the
// ECC tests, and who holds a region's victory points under the loyalty rule.
#include "world/WorldTest.h"

#include "core/ULocalize.h"

namespace {

// The values are the UIDs of the structure definitions, so they must match the definition files.
// The enum is unscoped so that its names can be passed where an int32_t is expected.
enum Defs { City = 0, Fort = 1, Harbour = 3, Works = 4, Mill = 7, Quay = 8, Ironworks = 9, Barracks = 10 };

// Fixture for the yields of a region record. Static settings that the tests change are read when
// the object is constructed and restored in TearDown, so that one test's rules do not reach the
// next.
class RegionProductionTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A mill producing 3 supply, 2 ammunition and 1 power a level, a quay
        // (harbour) producing 4 supply a level from level 2, and ironworks
        // counting for the economy.
        Dir.Write("Structures/s7.str", "UID = 7\r\nName = Mill\r\nKind = 4\r\nIsExclusive = 0\r\n"
                                       "SupplyProd = 3\r\nAmmoProd = 2\r\nPowerProd = 1\r\n");
        Dir.Write("Structures/s8.str", "UID = 8\r\nName = Quay\r\nKind = 0\r\nSupplyProd = 4\r\nMinLevelSend = 2\r\n");
        Dir.Write("Structures/s9.str", "UID = 9\r\nName = Ironworks\r\nKind = 4\r\nIsExclusive = 0\r\n"
                                       "Attributes = *ECC*\r\n");
        Dir.Write("Structures/s10.str", "UID = 10\r\nName = Barracks\r\nKind = 4\r\nIsExclusive = 0\r\n"
                                        "SupplyWant = 2\r\n");
        // Read again from the folder, now with the four files written above. This replaces the
        // former definitions, so the global pointer must be set to the new object before a
        // structure is made.
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        USettings::rulSimpleLoyalty = false;
        USettings::rulMoraleUsedSplProd = false;
        // Gives A and B a column each, so that the ECC test can set their relation by UID.
        for (const TFaction* faction : {A, B}) World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        // Drops what the setup logged, since the money test expects an empty log.
        ClearLog();
    }
    void TearDown() override {
        USettings::rulMoraleUsedSplProd = SavedMorale;
        USettings::aseTurnIndexProd = SavedTurnIndex;
        USettings::rulSupply = SavedSupply;
        USettings::rulDiplomacyMode = SavedDiplomacy;
        ULocalize::TurnsPerYear = SavedTurnsPerYear;
        WorldTest::TearDown();
    }

    // A's record of the region holding a structure of each definition (at
    // the level), A in control at loyalty 50 (counting 100 percent).
    TRegion* Held(int32_t region, std::initializer_list<std::pair<int32_t, int32_t>> structures) {
        // True creates the record if the faction has none there. An existing record is reused with
        // its structures, so a test that loops over cases must remove the record first.
        TRegion* record = A->GetRegions().Fetch(region, true);
        record->SetControl(100);
        record->SetLoyalty(50);
        for (const auto& [def, level] : structures) {
            std::unique_ptr<TStructure> s = Make(def, A, &record->GetStructures());
            s->SetLevel(level);
            // A fatal ASSERT_TRUE cannot be used in a function that returns a value, so a failure
            // here is recorded and the helper goes on.
            EXPECT_TRUE(record->AddStructure(s));
        }
        // Comes last, so that the region is brought up to date with the control, loyalty and
        // structures just set.
        Commons->Update(region, 16);
        return record;
    }
    // With turnPeriod false the production is given whatever the turn. With true it depends on the
    // turn of the year at which assets are paid.
    static TAssetRec Assets(TRegion* record, bool turnPeriod = false) {
        TAssetRec rec;
        record->GetAssetsProduction(turnPeriod, rec);
        return rec;
    }
    static std::array<int32_t, 3> Supply(TRegion* record) {
        TAssetRec rec;
        record->GetSupplyProduction(rec);
        return {rec[astSupply], rec[astAmmo], rec[astPower]};
    }

private:
    bool SavedMorale = USettings::rulMoraleUsedSplProd;
    int32_t SavedTurnIndex = USettings::aseTurnIndexProd;
    int32_t SavedSupply = USettings::rulSupply;
    int32_t SavedDiplomacy = USettings::rulDiplomacyMode;
    int32_t SavedTurnsPerYear = ULocalize::TurnsPerYear;
};

// The factors follow one another, with halves rounded to even. Kind 1 takes 75 percent, 7.5 to 8.
// A harbour that does not operate halves 10 to 5, and a siege halves that to 2.5, which gives 2.
// An operating harbour under a blockade of 30 works at 85 percent: 8.5 to 8.
TEST_F(RegionProductionTest, MoneyFollowsKindHarbourSiegeAndBlockade) {
    struct Case {
        int32_t kind, harbourLevel;
        bool operating, besieged;
        int32_t blockade, money;
    };
    const Case cases[] = {
        {0, 0, false, false, 0, 10}, {1, 0, false, false, 0, 8},  {3, 0, false, false, 0, 15},
        {4, 0, false, false, 0, 20}, {0, 1, false, false, 0, 5},  {0, 1, false, true, 0, 2},
        {0, 0, false, true, 0, 5},   {0, 1, true, false, 30, 8}, {0, 1, true, false, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " harbour " << c.harbourLevel << " operating "
                                        << c.operating << " besieged " << c.besieged << " blockade " << c.blockade);
        // Starts each case with a fresh record, or cities and harbours would pile up. Fetch
        // creates a missing record, so there is one to remove in the first case too.
        A->GetRegions().RemoveRegion(A->GetRegions().Fetch(0, true));
        TRegion* record = c.harbourLevel > 0 ? Held(0, {{City, 1}, {Harbour, c.harbourLevel}}) : Held(0, {{City, 1}});
        Commons->Get(0)->SetMoneyProd(10);
        Commons->Get(0)->SetWSUProd(4);
        A->SetKind(c.kind);
        A->BlockadePerc = c.blockade;
        record->HarborOperating = c.operating;
        record->Besieged = c.besieged;
        const TAssetRec rec = Assets(record);
        EXPECT_EQ(rec[astMoney], c.money);
        // WSU pass through the same factors, 4 instead of 10.
        const double factor = c.money / 10.0;
        // The factor is taken from money that is already rounded, hence the tolerance of 1. For
        // kind 1 it is 0.8, which gives 3.2, while 75 percent of 4 is 3.
        EXPECT_NEAR(rec[astWSU], 4 * factor, 1.0);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionProductionTest, ObjectiveValueScalesMoneyAndAddsItsVPClass) {
    struct Case {
        int32_t objective, money, vp;
    };
    // Objective value x aseCapCoeffMoney 10 / 100 below 1 counts 1; VP
    // classes of 5 and 30 are 2 and 3.
    const Case cases[] = {{0, 10, 4}, {5, 10, 6}, {30, 30, 7}};
    TRegion* record = Held(0, {{City, 1}});
    Commons->Get(0)->SetMoneyProd(10);
    Commons->Get(0)->VP = 4;
    // For the value 5, 0.5 counts as 1, so money stays 10 and VP are 4 + 2 = 6. For 30 the factor
    // is 3: money 30, and VP 4 + 3 = 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objective);
        A->Objectives.Clear();
        // A value of 0 is not entered at all, so that the first case tests a region that is no
        // objective.
        if (c.objective > 0) A->Objectives.Add(0, c.objective);
        EXPECT_EQ(record->IsObjective(), c.objective > 0);
        const TAssetRec rec = Assets(record);
        EXPECT_EQ(rec[astMoney], c.money);
        EXPECT_EQ(rec[astVP], c.vp);
    }
}

TEST_F(RegionProductionTest, TurnPeriodDecidesWhenAssetsArePaid) {
    USettings::aseTurnIndexProd = 2;
    ULocalize::TurnsPerYear = 4;
    TRegion* record = Held(0, {{City, 1}});
    Commons->Get(0)->SetMoneyProd(10);
    for (int32_t turn = 1; turn <= 12; ++turn) {
        SCOPED_TRACE(turn);
        World->CurrentTurn = turn;
        // Turns count from 1 and the index from 0, so assets are paid when (turn - 1) % 4 is 2: on
        // turn 3, and every fourth turn after it.
        const bool paid = turn == 3 || turn == 7 || turn == 11;
        EXPECT_EQ(Assets(record, true)[astMoney], paid ? 10 : 0);
        EXPECT_EQ(Assets(record, false)[astMoney], 10);
    }
    // The turn is still 12, where (12 - 1) % 4 = 3 paid nothing under index 2. That it pays now
    // shows that -1 lifts the wait.
    USettings::aseTurnIndexProd = -1;
    EXPECT_EQ(Assets(record, true)[astMoney], 10);
}

TEST_F(RegionProductionTest, NothingWithoutStructuresOutOfPlayOrUnderAnotherController) {
    const TAssetRec empty{};
    // Control without structures.
    TRegion* bare = A->GetRegions().Fetch(1, true);
    // A controls this region and it has production values, but the record holds no structure, so
    // assets and supply both stay empty.
    bare->SetControl(100);
    bare->SetLoyalty(50);
    Commons->Update(1, 16);
    Commons->Get(1)->SetMoneyProd(10);
    Commons->Get(1)->SupplyProd = 5;
    EXPECT_EQ(Commons->GetController(1), A);
    EXPECT_EQ(Assets(bare), empty);
    TAssetRec supply;
    bare->GetSupplyProduction(supply);
    EXPECT_EQ(supply, empty);

    // Out of play.
    TRegion* blocked = Held(0, {{City, 1}});
    Commons->Get(0)->SetMoneyProd(10);
    // The block state is looked at when the production is calculated: setting it back to 0 brings
    // the 10 back without another Update.
    Commons->Get(0)->BlockState = 2;
    EXPECT_EQ(Assets(blocked), empty);
    Commons->Get(0)->BlockState = 0;
    EXPECT_EQ(Assets(blocked)[astMoney], 10);

    // A works of A where B holds more control: B controls the region.
    TRegion* works = Held(2, {{Works, 1}});
    works->SetControl(30);
    // With 70 against 30 control passes to B once Update has run. The record of A yields nothing
    // then, although the works still stand in it.
    B->GetRegions().Fetch(2, true)->SetControl(70);
    Commons->Update(2, 16);
    Commons->Get(2)->SetMoneyProd(10);
    EXPECT_EQ(Commons->GetController(2), B);
    EXPECT_EQ(Assets(works), empty);
}

// The first call keeps its result, and a later change of the region's production does not reach
// it: the cached value stays 10 while a direct calculation gives 20. Code that needs current
// numbers must use the direct call.
TEST_F(RegionProductionTest, CachedAssetsAreComputedOnce) {
    TRegion* record = Held(0, {{City, 1}});
    Commons->Get(0)->SetMoneyProd(10);
    TAssetRec rec;
    record->GetCachedAssetsProduction(rec);
    EXPECT_EQ(rec[astMoney], 10);
    Commons->Get(0)->SetMoneyProd(20);
    record->GetCachedAssetsProduction(rec);
    EXPECT_EQ(rec[astMoney], 10);
    EXPECT_EQ(Assets(record)[astMoney], 20);
}

// Mill and city are added before the faction's kind is applied. For kind 3, 11 x 1.5 = 16.5 goes
// to 16; scaled one by one, 9 and 7.5 rounded to 8 would make 17. Ammunition and power come from
// the mill alone, so for kind 1 they are 3 and 1.5, which goes to 2.
TEST_F(RegionProductionTest, SupplyProductionOfStructuresAndCity) {
    struct Case {
        int32_t kind, quayLevel;
        bool operating, besieged;
        int32_t blockade;
        std::array<int32_t, 3> expected;
        // False unless a case says otherwise, so the cases above can leave it out; the last one
        // sets it.
        bool barracks = false;
    };
    // Mill level 2 (6, 4, 2) and the city's share of the region's supply
    // production 5: 11, 4, 2 before the faction's kind (75, 150 or 200
    // percent once on each amount, halves to even).
    const Case cases[] = {
        {0, 0, false, false, 0, {11, 4, 2}},
        {1, 0, false, false, 0, {8, 3, 2}},
        {3, 0, false, false, 0, {16, 6, 3}},
        {4, 0, false, false, 0, {22, 8, 4}},
        // A quay below its sending level that does not operate: the others
        // work at aseProdCoefLocked 50 percent (round(2.5) of the city is 2).
        {0, 1, false, false, 0, {5, 2, 1}},
        // A sending quay adds 4 x 2; the three amounts then run at the
        // blockade factor 90 percent, integer division.
        {0, 2, true, false, 20, {17, 3, 1}},
        // A siege stops the mill and the city, not an operating harbour.
        {0, 0, false, true, 0, {0, 0, 0}},
        {0, 2, true, true, 0, {8, 0, 0}},
        // Below its sending level the operating quay yields only while the
        // region's net supply stock is short: barracks wanting 2 take it to
        // round(-1.5) = -2.
        {0, 1, true, false, 0, {11, 4, 2}},
        {0, 1, true, false, 0, {15, 4, 2}, true},
    };
    // The blockade case in numbers: a factor of 90 percent makes 11 + 8 = 19 into 17, 4 into 3 and
    // 2 into 1, each cut off and not rounded. In the last case the short stock lets the level 1
    // quay add its 4, so 11 becomes 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " quay " << c.quayLevel << " operating "
                                        << c.operating << " besieged " << c.besieged);
        A->GetRegions().RemoveRegion(A->GetRegions().Fetch(0, true));
        TRegion* record = c.quayLevel > 0 ? Held(0, {{City, 1}, {Mill, 2}, {Quay, c.quayLevel}})
                                          : Held(0, {{City, 1}, {Mill, 2}});
        if (c.barracks) {
            // Added after Held has run its Update. Its want of 2 still counts in the net stock
            // without another one.
            std::unique_ptr<TStructure> s = Make(Barracks, A, &record->GetStructures());
            ASSERT_TRUE(record->AddStructure(s));
        }
        Commons->Get(0)->SupplyProd = 5;
        A->SetKind(c.kind);
        A->BlockadePerc = c.blockade;
        record->HarborOperating = c.operating;
        record->Besieged = c.besieged;
        EXPECT_EQ(Supply(record), c.expected);
    }
}

TEST_F(RegionProductionTest, ProductionsFillTheStocksUnderFullSupplyRules) {
    Held(0, {{City, 1}, {Mill, 2}});
    Commons->Get(0)->SupplyProd = 5;
    Commons->Get(0)->SetSupplyStock(100);
    // Under rule 1 the call leaves the stocks as they are. Under rule 2 it adds the production to
    // what is there: 100 + 11 = 111 supply, and 4 and 2 to the empty ammunition and power stocks.
    USettings::rulSupply = 1;
    Commons->AddProductionsToStocks();
    EXPECT_EQ(Commons->Get(0)->GetSupplyStock(), 100);
    EXPECT_EQ(Commons->Get(0)->GetAmmoStock(), 0);
    USettings::rulSupply = 2;
    Commons->AddProductionsToStocks();
    EXPECT_EQ(Commons->Get(0)->GetSupplyStock(), 111);
    EXPECT_EQ(Commons->Get(0)->GetAmmoStock(), 4);
    EXPECT_EQ(Commons->Get(0)->GetPowerStock(), 2);
    // A region without a structure owner gets nothing.
    EXPECT_EQ(Commons->Get(1)->GetSupplyStock(), 0);
}

// A city counts from level 3, a harbour already at level 1, and other structures through the *ECC*
// attribute. A city of another faction counts only with diplomacy switched on and a relation of at
// least 25. A besieged region drops out only when the caller asks for that.
TEST_F(RegionProductionTest, ECCRegionByStructureAndOwner) {
    struct Case {
        const char* name;
        int32_t def, level;
        bool ownedByB;
        int32_t diplomacy, relation;
        bool besieged, excludeBesieged, ecc;
    };
    const Case cases[] = {
        {"city 3", City, 3, false, 0, 0, false, false, true},
        {"city 2", City, 2, false, 0, 0, false, false, false},
        {"harbour 1", Harbour, 1, false, 0, 0, false, false, true},
        {"ironworks", Ironworks, 1, false, 0, 0, false, false, true},
        {"works", Works, 1, false, 0, 0, false, false, false},
        {"foreign city, no diplomacy", City, 3, true, 0, 50, false, false, false},
        {"foreign city, relation 25", City, 3, true, 1, 25, false, false, true},
        {"foreign city, relation 24", City, 3, true, 1, 24, false, false, false},
        {"besieged, counted", City, 3, false, 0, 0, true, false, true},
        {"besieged, excluded", City, 3, false, 0, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both factions may hold a record from the case before. Fetch with false returns null
        // where there is none, so nothing is created just to be removed.
        for (TFaction* f : {A, B})
            if (TRegion* old = f->GetRegions().Fetch(0, false)) f->GetRegions().RemoveRegion(old);
        USettings::rulDiplomacyMode = c.diplomacy;
        World->RelationMatrix.SetValueByUID(c.relation, A->UID, B->UID);
        // A keeps a works of its own, so that its record holds a structure.
        TRegion* record = Held(0, {{Works, 1}});
        TFaction* owner = c.ownedByB ? B : A;
        // When A is the owner this is the same record as above, and the structure joins the works
        // in it. For B it is a second record of the same region.
        TRegion* ownerRecord = owner->GetRegions().Fetch(0, true);
        std::unique_ptr<TStructure> s = Make(c.def, owner, &ownerRecord->GetStructures());
        s->SetLevel(c.level);
        ASSERT_TRUE(ownerRecord->AddStructure(s));
        // The tested structure came after the Update in Held, so the region is updated again
        // before the question is asked.
        Commons->Update(0, 16);
        record->Besieged = c.besieged;
        EXPECT_EQ(record->IsECCRegion(c.excludeBesieged), c.ecc);
    }
}

TEST_F(RegionProductionTest, VPClasses) {
    // The values sit at the edges of the classes: 2 is still class 1 and 3 is class 2, 5 is still
    // class 2 and 6 is class 3, which 40 does not leave.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {40, 3}};
    for (const auto& [vp, cls] : cases) EXPECT_EQ(TRegionCmns::GetVPClass(vp), cls) << vp;
}

// Under the rule the controller needs a loyalty above 50: 50 is too little and 51 is enough.
// Without the rule even loyalty 0 holds the points. A region without VP or out of play has no VP
// owner, whatever the loyalty.
TEST_F(RegionProductionTest, VPOwnerUnderTheLoyaltyRule) {
    struct Case {
        bool rule;
        int32_t loyalty, vp, blockState;
        bool holds;
    };
    const Case cases[] = {
        {true, 50, 3, 0, false}, {true, 51, 3, 0, true}, {false, 0, 3, 0, true},
        {true, 80, 0, 0, false}, {true, 80, 3, 1, false},
    };
    TRegion* record = Held(0, {{City, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " loyalty " << c.loyalty << " VP " << c.vp
                                        << " block " << c.blockState);
        World->LoyaltyRule = c.rule;
        record->SetLoyalty(c.loyalty);
        Commons->Get(0)->VP = c.vp;
        Commons->Get(0)->BlockState = c.blockState;
        EXPECT_EQ(Commons->GetVPOwner(0), c.holds ? A : nullptr);
        // The assets follow the same decision, so a controller that does not hold the points is
        // credited with 0 VP. The region is no objective here, so no class is added.
        EXPECT_EQ(Assets(record)[astVP], c.holds ? c.vp : 0);
    }
    World->LoyaltyRule = false;
}

TEST_F(RegionProductionTest, BlockadeProductionFactor) {
    // The factor is 100 less half the blockade, with halves to even: 25 gives 87.5 and so 88, 35
    // gives 82.5 and so 82, and 95 gives 52.5 and so 52.
    const std::pair<int32_t, int32_t> cases[] = {{0, 100}, {20, 90}, {25, 88}, {35, 82}, {95, 52}};
    for (const auto& [blockade, factor] : cases) {
        A->BlockadePerc = blockade;
        EXPECT_EQ(A->GetBlockadeProdFactor(), factor) << blockade;
    }
}

} // namespace
