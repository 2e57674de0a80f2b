// The end-of-turn upkeep over the trade tests' world: the yearly
// demobilisation and dismissal of units.
#include "turn/TradeWorldTest.h"

#include "core/ULocalize.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

namespace {

class EndOfTurnUpkeepTest : public TradeWorldTest {
protected:
    enum : int32_t { Conscripts = 4, Officers = 5 };
    enum : int32_t { ReservistModel = 8 };
    // Unit types: mobilised reserves, and guards at home in area 1.
    enum : int32_t { Reserves = 6, Guards = 7 };

    void SetUp() override {
        TradeWorldTest::SetUp();
        Dir.Write("Merchandises/m4.mer", "UID = 4\r\nName = Conscripts\r\nKind = 5\r\nAttributes = *ConscriptAsset*\r\n");
        Dir.Write("Merchandises/m5.mer", "UID = 5\r\nName = Officers\r\nKind = 5\r\nAttributes = *OfficerAsset*\r\n");
        Model(ReservistModel, "Name = Reservists\r\nFamily = 1\r\nHits = 4\r\nConscript = 100\r\nOfficer = 5\r\n");
        LoadModels();
        Unit(Reserves, "Name = Reserves\r\nModelType0 = 8|2\r\nAttributes = *Mobilize*\r\n");
        Unit(Guards, "Name = Guards\r\nModelType0 = 8|1\r\nHomeArea = 1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        RenewGame();
        Defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
        USettings::rulDiplomacyMode = 1;
        ULocalize::TurnsPerYear = 12;
        Game->CurrentTurn = 12;
        UGlobVar::PreRolledDice.clear();
        UGlobProc::RandSeed(107);
        ClearHostLog();
        ClearLog();
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        USettings::FullDebug = Saved.FullDebug;
        TradeWorldTest::TearDown();
    }
    // With the simple loyalty the two factions are at war when their
    // loyalty sides differ.
    void AtWar(bool war) { Avalon->LoyaltySide = war ? 1 - Borea->LoyaltySide : Borea->LoyaltySide; }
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
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
        bool FullDebug = USettings::FullDebug;
    } Saved;
};

// ---- Yearly dismissal --------------------------------------------------------------------------

TEST_F(EndOfTurnUpkeepTest, DismissalActsOnTheLastTurnOfEachYear) {
    struct Case {
        int32_t Turn;
        bool Acts;
    } const cases[] = {{11, false}, {12, true}, {13, false}, {24, true}, {30, false}, {36, true}};
    for (const Case& c : cases) {
        Game->CurrentTurn = c.Turn;
        ClearHostLog();
        ASSERT_TRUE(Host().CheckAutoDismiss());
        EXPECT_EQ(HostLogHas("Starting CheckAutoDismiss"), c.Acts) << c.Turn;
        EXPECT_EQ(HostLogHas("Ending   CheckAutoDismiss"), c.Acts) << c.Turn;
    }
}

TEST_F(EndOfTurnUpkeepTest, MobilisedUnitsGoHomeOnlyInPeaceButMayBeDismissedInWar) {
    struct Case {
        bool War;
        int32_t Chance, Left, ConscriptsGained;
    } const cases[] = {{false, 0, 0, 400}, {true, 0, 2, 0}, {true, 100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.War) + " " + std::to_string(c.Chance));
        RenewGame();
        Game->CurrentTurn = 12;
        AtWar(c.War);
        ASSERT_EQ(Borea->IsAtWar(), c.War);
        Borea->SetAutoRaise(Reserves, 0, c.Chance);
        Units(Borea, 2, {Reserves, Reserves});
        const int32_t conscripts = Borea->GetConscripts(), officers = Borea->GetOfficers();
        ASSERT_TRUE(Host().CheckAutoDismiss());
        EXPECT_EQ(CountOf(Borea, Reserves), c.Left);
        // Two units of two elements of 100 conscripts and 5 officers.
        EXPECT_EQ(Borea->GetConscripts() - conscripts, c.ConscriptsGained);
        EXPECT_EQ(Borea->GetOfficers() - officers, c.ConscriptsGained / 20);
        // An emptied stack goes with its last unit.
        EXPECT_EQ(Borea->Count(), c.Left > 0 ? 1 : 0);
        EXPECT_EQ(Borea->GetGameEvents().Count(), 2 - c.Left);
    }
}

TEST_F(EndOfTurnUpkeepTest, GuardsInTheCityOfAHomeVictoryRegionAreNeverDismissed) {
    AtWar(false);
    TRegion* record = Borea->GetRegions().Fetch(1, true);
    record->SetControl(100);
    record->SetLoyalty(100);
    PlaceStructure(Borea, 1, 0, 2);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    Game->RegionCmns()->Get(1)->VP = 2;
    Borea->SetAutoRaise(Guards, 0, 100);
    // Inside the city: exempt; outside it, or elsewhere: a sure dismissal.
    Units(Borea, 1, {Guards, Guards})->SetInCity(1);
    Units(Borea, 1, {Guards});
    Units(Borea, 3, {Guards})->SetInCity(1);
    ASSERT_TRUE(Host().CheckAutoDismiss());
    EXPECT_EQ(CountOf(Borea, Guards), 2);
    ASSERT_EQ(Borea->Count(), 1);
    EXPECT_EQ(Borea->Get(0)->StartSubSpace, 1);
    EXPECT_EQ(Borea->Get(0)->InCity, 1);
}

} // namespace
