// The end-of-turn upkeep over the trade tests' world: the yearly
// demobilisation and dismissal of units, and the regional shares brought
// back to a whole of 100 with the control messages, and the partisans
// who disband or rise as the people's loyalty acts, and the housekeeping
// that readies the next turn.
#include "turn/TradeWorldTest.h"

#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "database/UFactionDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

namespace {

class EndOfTurnUpkeepTest : public TradeWorldTest {
protected:
    // These numbers must agree with the UIDs in the files that SetUp writes.
    enum : int32_t { Conscripts = 4, Officers = 5 };
    // Models and unit types are numbered apart: 8 is the reservist as a model but the engineers as
    // a unit type. The first number in a ModelType0 line is a model and the second is how many of
    // it the unit has.
    enum : int32_t { ReservistModel = 8, SapperModel = 9 };
    // Unit types: mobilised reserves, and guards at home in area 1.
    enum : int32_t { Reserves = 6, Guards = 7, Engineers = 8 };

    void SetUp() override {
        TradeWorldTest::SetUp();
        Dir.Write("Merchandises/m4.mer", "UID = 4\r\nName = Conscripts\r\nKind = 5\r\nAttributes = *ConscriptAsset*\r\n");
        Dir.Write("Merchandises/m5.mer", "UID = 5\r\nName = Officers\r\nKind = 5\r\nAttributes = *OfficerAsset*\r\n");
        Dir.Write("Merchandises/m10.mer", "UID = 10\r\nName = Morale\r\nKind = 5\r\nAttributes = *MoraleAsset*\r\n");
        Dir.Write("Merchandises/m11.mer", "UID = 11\r\nName = ForeignEntry\r\nKind = 5\r\nAttributes = *FEAsset*\r\n");
        Model(ReservistModel, "Name = Reservists\r\nFamily = 1\r\nHits = 4\r\nConscript = 100\r\nOfficer = 5\r\n"
                              "NationTag = CMN\r\nIsSupport = 0\r\n");
        Model(SapperModel, "Name = Sappers\r\nFamily = 75\r\nHits = 4\r\n");
        // The unit types refer to models by number, so the models are loaded first, then the unit
        // types, and the game is renewed last, with both in place.
        LoadModels();
        Unit(Engineers, "Name = Engineers\r\nModelType0 = 9|10\r\n");
        Unit(Reserves, "Name = Reserves\r\nModelType0 = 8|2\r\nAttributes = *Mobilize*\r\n");
        Unit(Guards, "Name = Guards\r\nModelType0 = 8|1\r\nHomeArea = 1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        // The assignment above destroyed the earlier list, so the static pointer has to move to
        // the new one before the game uses it.
        UUnitDef::ListUnitDefs = UnitDefs.get();
        RenewGame();
        Defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
        USettings::rulDiplomacyMode = 1;
        ULocalize::TurnsPerYear = 12;
        // With 12 turns to a year, turn 12 is the last of the first year, on which the yearly
        // dismissal acts.
        Game->CurrentTurn = 12;
        // The table of fixed dice is emptied and the generator seeded, so rolls vary within a test
        // yet repeat from run to run. Tests that need a known roll call EveryRoll.
        UGlobVar::PreRolledDice.clear();
        UGlobProc::RandSeed(107);
        ClearHostLog();
        ClearLog();
    }
    void TearDown() override {
        // The definitions are a member and are destroyed after TearDown, so the static pointer is
        // cleared while they still exist.
        UStrucDef::StrucDefs = nullptr;
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        USettings::FullDebug = Saved.FullDebug;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        TradeWorldTest::TearDown();
    }
    // With the simple loyalty the two factions are at war when their
    // loyalty sides differ.
    void AtWar(bool war) {
        Borea->LoyaltySide = 0;
        Avalon->LoyaltySide = war ? 1 : 0;
    }
    // The units go into one new stack, which the caller can alter further, for example by putting
    // it in a city.
    TGroup* Units(TFaction* faction, int32_t region, std::initializer_list<int32_t> types) {
        TGroup* group = faction->CreateGroup(region, -2, "Band", 0, 0, false, 1);
        for (int32_t type : types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            // The function returns a value, so it cannot use ASSERT, which needs a void function.
            // A unit that could not be made is reported here, and the loop goes on.
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        return group;
    }
    // The factions' control of the region, the common rebuilt.
    void Control(int32_t region, int32_t borea, int32_t avalon) {
        Borea->GetRegions().Fetch(region, true)->SetControl(borea);
        Avalon->GetRegions().Fetch(region, true)->SetControl(avalon);
        Game->RegionCmns()->Get(region)->Update(16);
    }
    int32_t ControlOf(TFaction* faction, int32_t region) {
        return faction->GetRegions().Fetch(region, true)->GetControl();
    }
    // Units are counted over all stacks of the faction, so a result does not show how they are
    // spread. Tests check Count of the faction for the stacks.
    int32_t CountOf(TFaction* faction, int32_t type) {
        int32_t n = 0;
        for (TUnit* unit : faction->GetAllUnits())
            if (unit->GetUnitDef() && unit->GetUnitDef()->UID == type) ++n;
        return n;
    }

    // Every percentage roll of the dice comes out as the value.
    static void EveryRoll(int32_t value) {
        UGlobVar::PreRolledDice.assign(20, value);
        UGlobVar::PreRolledCursor = 0;
    }

    // In this fixture the name means the structure definitions. It hides the inherited member of
    // the same name, which holds the faction definitions in the tests of decisions.
    std::unique_ptr<TStrucDefs> Defs;
    struct {
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
        bool FullDebug = USettings::FullDebug, SimpleLoyalty = USettings::rulSimpleLoyalty;
    } Saved;
};

// ---- Yearly dismissal --------------------------------------------------------------------------

TEST_F(EndOfTurnUpkeepTest, DismissalActsOnTheLastTurnOfEachYear) {
    struct Case {
        int32_t Turn;
        // The acting turns are the multiples of 12. Turn 30 falls in the middle of a year and turn
        // 13 opens one, and on both the phase returns without a log line.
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
        // Peace sends the units home even at a chance of 0 and returns their men. In war that
        // chance keeps them, and at 100 they are dismissed but give back no conscripts.
        int32_t Chance, Left, ConscriptsGained;
    } const cases[] = {{false, 0, 0, 400}, {true, 0, 2, 0}, {true, 100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.War) + " " + std::to_string(c.Chance));
        // Each case gets a new game, so the turn, the sides and the dismissal chance are set again
        // after it.
        RenewGame();
        Game->CurrentTurn = 12;
        AtWar(c.War);
        ASSERT_EQ(Borea->IsAtWar(), c.War);
        Borea->SetAutoRaise(Reserves, 0, c.Chance);
        Units(Borea, 2, {Reserves, Reserves});
        // The stocks are read before the phase and compared as differences, which leaves any
        // starting amount out of the result.
        const int32_t conscripts = Borea->GetConscripts(), officers = Borea->GetOfficers();
        ASSERT_TRUE(Host().CheckAutoDismiss());
        EXPECT_EQ(CountOf(Borea, Reserves), c.Left);
        // Two units of two elements of 100 conscripts and 5 officers.
        EXPECT_EQ(Borea->GetConscripts() - conscripts, c.ConscriptsGained);
        // An element has 100 conscripts and 5 officers, a ratio of 20. For 400 conscripts that is
        // 20 officers, and for 0 it is 0.
        EXPECT_EQ(Borea->GetOfficers() - officers, c.ConscriptsGained / 20);
        // An emptied stack goes with its last unit.
        EXPECT_EQ(Borea->Count(), c.Left > 0 ? 1 : 0);
        // One event is sent for each unit that leaves, so two units gone make two events.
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
    // The exemption is tested with its conditions met: region 1 in the guards' home area, worth
    // victory points and with a city of Borea.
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

// ---- Regional data normalisation ------------------------------------------------------------

TEST_F(EndOfTurnUpkeepTest, ControlAboveAWholeIsScaledBackAndBelowItStays) {
    struct Case {
        int32_t Borea, Avalon, NewBorea, NewAvalon;
        // The records changed after the region common was last rebuilt, as
        // the daily control changes leave them.
        bool Stale;
    } const cases[] = {{60, 60, 50, 50, false}, {70, 50, 58, 42, false}, {50, 40, 50, 40, false},
                       {100, 0, 100, 0, false},  {70, 50, 58, 42, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Borea) + "/" + std::to_string(c.Avalon) + (c.Stale ? " stale" : ""));
        // Control rebuilds the common from the given values. In the stale case it first gets 50
        // and 50, and the two lines below then change the records without a rebuild, so the common
        // still holds a total of 100 while the records add up to 120.
        Control(2, c.Stale ? 50 : c.Borea, c.Stale ? 50 : c.Avalon);
        Borea->GetRegions().Fetch(2, true)->SetControl(c.Borea);
        Avalon->GetRegions().Fetch(2, true)->SetControl(c.Avalon);
        ClearHostLog();
        ASSERT_TRUE(Host().NormalizeRegionalData());
        // 70 x 100 / 120 = 58.3 and 41.7: whichever way they round, the
        // dominant nation takes what keeps the whole at 100.
        EXPECT_EQ(ControlOf(Borea, 2) + ControlOf(Avalon, 2), std::min(c.Borea + c.Avalon, 100));
        // Each share alone may be off by one, since the remainder of the rounding goes to the
        // dominant nation.
        EXPECT_NEAR(ControlOf(Borea, 2), c.NewBorea, 1);
        EXPECT_NEAR(ControlOf(Avalon, 2), c.NewAvalon, 1);
        EXPECT_TRUE(HostLogHas("Starting NormalizeControls"));
        EXPECT_TRUE(HostLogHas("Ending NormalizeRegionalData"));
    }
}

TEST_F(EndOfTurnUpkeepTest, EthnicsReligionsAndLoyaltiesAreScaledToAWhole) {
    TRegionCmn* common = Game->RegionCmns()->Get(2);
    // Unlike control, a total below 100 is scaled up here: 60 of 90 becomes 66.7, rounded to 67.
    // The religions come down from 150, where 120 x 100 / 150 gives exactly 80.
    common->Ethnics.Add(7, 60);
    common->Ethnics.Add(8, 30);
    common->Religions.Add(1, 120);
    common->Religions.Add(2, 30);
    ASSERT_TRUE(Host().NormalizeRegionalData());
    EXPECT_EQ(Game->RegionCmns()->GetEthnicTotal(2), 100);
    EXPECT_NEAR(Game->RegionCmns()->GetEthnicShare(2, 7), 67, 1);
    EXPECT_EQ(Game->RegionCmns()->GetReligionTotal(2), 100);
    EXPECT_EQ(Game->RegionCmns()->GetReligionShare(2, 1), 80);

    // The simple loyalty is only held within -1 and 100.
    for (const auto& [loyalty, held] : std::vector<std::pair<int32_t, int32_t>>{{130, 100}, {-5, -1}, {40, 40}}) {
        // A simple loyalty is one value with nothing to share, so it is clamped: 130 to 100 and -5
        // to -1.
        common->SetLoyalty(loyalty);
        ASSERT_TRUE(Host().NormalizeRegionalData());
        EXPECT_EQ(common->GetLoyaltyValue(), held) << loyalty;
    }
    // Without it the nations' loyalties are scaled: 60 and 30 make 100.
    USettings::rulSimpleLoyalty = false;
    Control(2, 60, 40);
    Borea->GetRegions().Fetch(2, true)->SetLoyalty(60);
    Avalon->GetRegions().Fetch(2, true)->SetLoyalty(30);
    common->Update(16);
    ASSERT_TRUE(Host().NormalizeRegionalData());
    // The nations' loyalties are scaled up from 90 as well, in contrast to control. Just the sum
    // is checked, as the rounding of the parts is not the point here.
    EXPECT_EQ(Borea->GetRegions().Fetch(2, true)->GetLoyalty() + Avalon->GetRegions().Fetch(2, true)->GetLoyalty(),
              100);
}

TEST_F(EndOfTurnUpkeepTest, TheOwnerTakesBackControlOnlyUnderTheAdvancedDiplomacy) {
    // Borea owns region 2; Avalon, at peace with it, holds 30.
    Control(2, 70, 30);
    ASSERT_EQ(Game->RegionCmns()->Get(2)->Owner, Borea);
    // The first run, under the simpler diplomacy, leaves the 30 alone because 70 + 30 is already a
    // whole.
    ASSERT_TRUE(Host().NormalizeRegionalData());
    EXPECT_EQ(ControlOf(Avalon, 2), 30);
    USettings::rulDiplomacyMode = 2;
    ASSERT_TRUE(Borea->IsNotAtWarWith(Avalon));
    ASSERT_TRUE(Host().NormalizeRegionalData());
    // Under the advanced diplomacy 5 points pass from Avalon to the owner in one run. The total
    // stays 100.
    EXPECT_EQ(ControlOf(Avalon, 2), 25);
    EXPECT_EQ(ControlOf(Borea, 2), 75);
}

TEST_F(EndOfTurnUpkeepTest, AControlThatReachedNoneOrAllIsReported) {
    struct Case {
        // Mark is the control remembered from before. A message needs a change that ends at 0 or
        // at 100: 40 to 10 stops in between, 0 to 0 is no change, and a mark of -1 gives no report
        // either.
        int32_t Mark, Control;
        std::string Message;
    } const cases[] = {{40, 0, "reduced"}, {40, 10, ""}, {40, 100, "increased"}, {-1, 0, ""}, {0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mark) + " to " + std::to_string(c.Control));
        RenewGame();
        Units(Borea, 2, {Reserves});
        Control(2, c.Control, 0);
        Borea->GetRegions().Fetch(2, true)->PrevControl = c.Mark;
        // Events and log are cleared after the preparation, so the counts below belong to the
        // normalisation alone.
        Borea->GetGameEvents().Clear();
        ClearHostLog();
        ASSERT_TRUE(Host().NormalizeRegionalData());
        EXPECT_EQ(Borea->GetGameEvents().Count(), c.Message.empty() ? 0 : 1);
        // The same log wording is expected for the fall to 0 and for the rise to 100, so this line
        // tells a report from none, not one direction from the other.
        EXPECT_EQ(HostLogHas("control reduced to"), !c.Message.empty());
    }
}

// ---- Loyalty effects -----------------------------------------------------------------------

class LoyaltyEffectsTest : public EndOfTurnUpkeepTest {
protected:
    void SetUp() override {
        EndOfTurnUpkeepTest::SetUp();
        // This flag and the sides belong to the game, not to the settings. A test that calls
        // RenewGame has to set them again, as both tests below do.
        Game->LoyaltyRule = true;
        AtWar(true);
        ClearHostLog();
    }
    // Avalon holds region 1 and its city of the level, with a stack of the
    // posture; the people's loyalty to Borea is the given one.
    void Occupied(int32_t loyalty, int32_t cityLevel, int32_t posture) {
        // The order counts: the occupier's control comes before its city and garrison, the commons
        // are rebuilt once these are in place, and the people's loyalty is written into the
        // rebuilt common. The closing ASSERT confirms that the region is loyal to Borea while
        // Avalon holds it.
        Control(1, 0, 100);
        PlaceStructure(Avalon, 1, 0, cityLevel);
        TGroup* group = Avalon->CreateGroup(1, -2, "Garrison", 0, 0, false, posture);
        TUnit* unit = group->CreateUnit(Guards, -2, 0, "_genName");
        ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        group->SetInCity(1);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        Game->RegionCmns()->Get(1)->SetLoyalty(loyalty);
        ASSERT_EQ(Game->RegionCmns()->GetLoyalFaction(1), Borea);
    }
};

TEST_F(LoyaltyEffectsTest, PartisansDisbandByTheirChanceAndTheirEmptiedStacksGo) {
    struct Case {
        bool Rule;
        // The replacement chance acts on units that disband. At a disband chance of 0 a
        // replacement chance of 100 gives nothing, while 100 and 100 return one replacement for
        // each of the two guards. Without the loyalty rule even two sure chances do nothing.
        int32_t Disband, Replacement, Left, Replacements;
    } const cases[] = {{true, 0, 100, 2, 0}, {true, 100, 0, 0, 0}, {true, 100, 100, 0, 2}, {false, 100, 100, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Disband) + " " + std::to_string(c.Rule));
        RenewGame();
        Game->LoyaltyRule = c.Rule;
        Borea->SetRevoltersInfos(Guards, 0, c.Disband, c.Replacement);
        Units(Borea, 2, {Guards, Guards});
        // The reserves are no partisans and stand in another region, so they must survive in all
        // four cases. They also explain the count of one stack where the guards are gone.
        Units(Borea, 3, {Reserves});
        const std::string tag = Borea->GetFactionTag();
        // The pool is read before the phase, and the check compares the difference.
        const int32_t pool = Borea->GetRemplNumber(tag, 1, true);
        ClearHostLog();
        ASSERT_TRUE(Host().CheckLoyaltyEffects());
        EXPECT_EQ(CountOf(Borea, Guards), c.Left);
        EXPECT_EQ(CountOf(Borea, Reserves), 1);
        EXPECT_EQ(Borea->Count(), c.Left > 0 ? 2 : 1);
        EXPECT_EQ(Borea->GetRemplNumber(tag, 1, true) - pool, c.Replacements);
        // Without the loyalty rule nothing is logged either.
        EXPECT_EQ(HostLogHas("Starting CheckLoyaltyEffects"), c.Rule);
    }
}

TEST_F(LoyaltyEffectsTest, ALoyalRegionWinsBackControlAndMayRiseInTheOccupiersCity) {
    struct Case {
        // The chance of a rising is the loyalty, plus the bonus of the partisan type, plus the
        // city level, minus 100. Regaining control is separate: in the second case the chance is
        // below 0, and control still moves.
        int32_t Loyalty, Bonus, Level, Posture;
        bool Regains, Rises;
    } const cases[] = {
        // 100 + 100 + 2 - 100 = 102: a sure rising.
        {100, 100, 2, UGroup::Passive, true, true},
        // 70 + 10 + 5 - 100 = -15: never.
        {70, 10, 5, UGroup::Passive, true, false},
        // A hostile stack that is not passive keeps everything as it is.
        {100, 100, 2, UGroup::Defensive, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Loyalty) + " " + std::to_string(c.Posture));
        RenewGame();
        Game->LoyaltyRule = true;
        AtWar(true);
        // The disband and replacement chances are 0 here, so partisans that rise are not disbanded
        // again and the count of guards shows the rising alone.
        Borea->SetRevoltersInfos(Guards, c.Bonus, 0, 0);
        Occupied(c.Loyalty, c.Level, c.Posture);
        ASSERT_TRUE(Host().CheckLoyaltyEffects());
        const int32_t regained = ControlOf(Borea, 1);
        if (c.Regains) {
            // The gain is rolled, so a range from 1 to 6 is accepted. The value actually found is
            // then used for Avalon, whose loss must match it exactly.
            EXPECT_GE(regained, 1);
            EXPECT_LE(regained, 6);
        } else {
            EXPECT_EQ(regained, 0);
        }
        EXPECT_EQ(ControlOf(Avalon, 1), 100 - regained);
        EXPECT_EQ(CountOf(Borea, Guards), c.Rises ? 1 : 0);
        EXPECT_EQ(HasMessage(Borea, "") && c.Rises, c.Rises);
        if (!c.Rises) continue;
        ASSERT_EQ(Borea->Count(), 1);
        TGroup* partisans = Borea->Get(0);
        EXPECT_EQ(partisans->InCity, 1);
        // A partisan unit takes its name from the city it rises in, followed by the name of its
        // type.
        EXPECT_EQ(partisans->GetUnit(0)->GetStoredName(),
                  Avalon->GetRegions().Fetch(1, true)->GetCity()->Name + " Guards");
        // The occupier's stacks are put out of the city.
        EXPECT_EQ(Avalon->Get(0)->InCity, 0);
        EXPECT_EQ(Avalon->GetGameEvents().Count(), 1);
    }
}

// ---- End-of-turn housekeeping ------------------------------------------------------------------

TEST_F(EndOfTurnUpkeepTest, DamagedRailroadsAreRepairedByEngineersButNotByAnUndevelopedPeople) {
    TRegionCmn* common = Game->RegionCmns()->Get(2);
    common->SetDevelopment(0);
    // Development 0 / 10 = 0 is below every roll: the people never repair.
    for (int32_t n = 0; n < 20; ++n) {
        // The level is set back before each run, and twenty runs with varying rolls make sure that
        // the failure does not hang on one lucky roll.
        common->TransportLvl = 131;
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        ASSERT_EQ(common->TransportLvl, 131);
    }
    // Ten sappers of family 75 make a chance of 100: a sure repair, to 3
    // from 131 and to 4 from 132.
    for (const auto& [damaged, repaired] : std::vector<std::pair<int32_t, int32_t>>{{131, 3}, {132, 4}}) {
        common->TransportLvl = damaged;
        // The engineers are made in the first pass and still stand in region 2 in the second. With
        // development still 0, the repair can come from them alone.
        if (Borea->Count() == 0) Units(Borea, 2, {Engineers});
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        EXPECT_EQ(common->TransportLvl, repaired);
    }
    EXPECT_TRUE(HostLogHas("Ending UpdateVariousGameObjects"));
}

TEST_F(EndOfTurnUpkeepTest, MoraleSettlesAndInflationRecoversWithinItsCaps) {
    // An AI level makes Avalon the computer nation of the comparison, while Borea is the human
    // one.
    Avalon->AILevel = 3;
    bool humanMoved = false, computerMoved = false;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // The values are set back for each seed, so the twelve passes are independent samples of a
        // single turn.
        UGlobProc::RandSeed(seed);
        Borea->SetMorale(150);
        Borea->SetInflation(30);
        Avalon->SetInflation(30);
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        // At most ten rolls of one point each.
        EXPECT_GE(Borea->GetMorale(), 140);
        EXPECT_LE(Borea->GetMorale(), 150);
        // A human nation loses one point and has no cap; a computer nation
        // of AI level 3 is cut to 25 - 15 = 10 once the roll passed.
        const int32_t human = Borea->GetInflation(), computer = Avalon->GetInflation();
        EXPECT_TRUE(human == 30 || human == 29) << human;
        EXPECT_TRUE(computer == 30 || computer == 10) << computer;
        // The checks above also accept a value that did not move. These flags demand that each
        // kind of nation recovered at least once over the seeds.
        humanMoved = humanMoved || human == 29;
        computerMoved = computerMoved || computer == 10;
    }
    EXPECT_TRUE(humanMoved);
    EXPECT_TRUE(computerMoved);
}

TEST_F(EndOfTurnUpkeepTest, ExplorationIsSharedByKindOnItsTurnsAndKept) {
    struct Case {
        int32_t Kind, Turn;
        // Kind 2 learns on turns 6 and 15 but not on 7, and kind 3 on turn 15 but not on 6. Kind 0
        // learns even on turn 7.
        bool Shared;
    } const cases[] = {{2, 6, true}, {3, 6, false}, {2, 15, true}, {3, 15, true}, {2, 7, false}, {0, 7, true}};
    const int32_t saved = USettings::rulExploration;
    USettings::rulExploration = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " on turn " + std::to_string(c.Turn));
        RenewGame();
        Game->CurrentTurn = c.Turn;
        Avalon->SetKind(c.Kind);
        const size_t regions = 8;
        // The text has one character per region, with 1 for an explored one. Borea alone knows
        // region 3.
        Borea->ExploredRegions = std::string(regions, '0');
        Borea->ExploredRegions[3] = '1';
        Borea->SetRegionUnexplored(0);
        Avalon->ExploredRegions = std::string(regions, '0');
        Avalon->SetRegionUnexplored(0);
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        EXPECT_EQ(Avalon->IsRegionExplored(3), c.Shared);
        // The text the faction is saved with holds what it learnt.
        EXPECT_EQ(Avalon->ExploredRegions[3] == '1', c.Shared);
        // Region 2 is known to neither faction, so sharing must not reveal it.
        EXPECT_FALSE(Avalon->IsRegionExplored(2));
    }
    USettings::rulExploration = saved;
}

TEST_F(EndOfTurnUpkeepTest, ForeignEntryFollowsMoraleThenVictoryPointsAgainstTheOpponent) {
    struct Case {
        // Two comparisons act one after the other, morale and then points, each moving the value
        // by one when the roll passes. Ahead in the first and behind in the second gives 10 + 1 -
        // 1 = 10, and behind in both gives 8.
        int32_t Roll, Morale, VP, OpponentKind;
        bool Opponent;
        int32_t FE;
    } const cases[] = {
        {30, 100, 50, 2, true, 10}, // level in both: no move
        {30, 120, 50, 2, true, 11}, // ahead in morale
        {30, 120, 40, 2, true, 10}, // ahead in morale, behind in points
        {30, 80, 40, 2, true, 8},   // behind in both
        {51, 120, 60, 2, true, 10}, // the rolls above 50 fail
        {30, 120, 60, 1, true, 10}, // the opponent does not counter
        {30, 120, 60, 2, false, 10}};
    TFactionDef* own = Borea->GetFactionDef();
    TFactionDef* other = Avalon->GetFactionDef();
    const int32_t ownKind = own->ForeignEntryKind, otherKind = other->ForeignEntryKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Roll) + " " + std::to_string(c.Morale) + " " + std::to_string(c.VP));
        EveryRoll(c.Roll);
        // The move needs Borea's kind 1 against an opponent of kind 2. The case with kind 1 on
        // both sides shares the figures of a sure gain and still stays at 10.
        own->ForeignEntryKind = 1;
        other->ForeignEntryKind = c.OpponentKind;
        // The comparison is made with the strongest enemy. With none set there is nobody to
        // compare with, and the value stays.
        Borea->StrongestEnemy = c.Opponent ? Avalon : nullptr;
        Borea->SetFE(10);
        Borea->SetMorale(c.Morale);
        Avalon->SetMorale(100);
        Borea->SetVP(c.VP);
        Avalon->SetVP(50);
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        EXPECT_EQ(Borea->GetFE(), c.FE);
    }
    own->ForeignEntryKind = ownKind;
    other->ForeignEntryKind = otherKind;
}

// The factor of 1.5 puts the border between two neighbouring levels: 54 x 1.5 = 81 covers a morale
// of 80, while 53 x 1.5 = 79.5 does not. A defeat level of 0 gives a limit of 0 and no recovery.
TEST_F(EndOfTurnUpkeepTest, LowMoraleAtWarRecoversOnlyNearTheDefeatThreshold) {
    // Morale 80 recovers (two rolls of 95, each above it) when 80 is at most
    // 1.5 times the nation's defeat morale.
    const struct {
        int32_t LossLevel, Morale;
    } cases[] = {{60, 82}, {54, 82}, {53, 80}, {0, 80}};
    TFactionDef* def = Borea->GetFactionDef();
    const int32_t resilience = def->NationResilience, weariness = def->WarWeariness;
    def->NationResilience = 2;
    def->WarWeariness = 0;
    AtWar(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LossLevel);
        EveryRoll(95);
        Borea->MoraleLossLevel = c.LossLevel;
        Borea->SetMorale(80);
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        EXPECT_EQ(Borea->GetMorale(), c.Morale);
    }
    def->NationResilience = resilience;
    def->WarWeariness = weariness;
}

TEST_F(EndOfTurnUpkeepTest, TheTurnsCountersListsAndBattleValuesStartAfresh) {
    TGroup* group = Units(Borea, 2, {Engineers});
    TUnit* unit = group->GetUnit(0);
    // Each field gets a value that differs from its expected fresh one, so a reset left out shows
    // up in the checks.
    Borea->StratRedeployUsed = 3;
    Borea->LinkCuts.AddValue(3);
    Borea->BattleValues.AddValue(-4);
    // The rights lists serve the stacks' places at the end of the turn.
    Borea->PassageFromList.Add(Avalon);
    group->AmbushRating = 40;
    group->WindGauge = 7;
    group->LastEvasionRegion = 3;
    group->ReserveDay = 5;
    group->ReserveTarget = 2;
    group->ReserveOrigin = 1;
    group->HasBombarded = true;
    unit->MergeMark = 4;
    ASSERT_TRUE(Host().UpdateVariousGameObjects());
    EXPECT_EQ(Borea->StratRedeployUsed, 0);
    // Counts cannot be negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(Borea->LinkCuts.Count() + Borea->BattleValues.Count(), 0);
    EXPECT_EQ(Borea->PassageFromList.Count(), 1);
    // The fresh value is 0 for ratings, gauges and days, but -1 for fields that name a region or a
    // mark, where 0 would be a valid number.
    EXPECT_EQ(std::vector<int32_t>({group->AmbushRating, group->WindGauge, group->LastEvasionRegion, group->ReserveDay,
                                    group->ReserveTarget, group->ReserveOrigin, unit->MergeMark}),
              std::vector<int32_t>({0, 0, -1, 0, -1, -1, -1}));
    EXPECT_FALSE(group->HasBombarded);
}

TEST_F(EndOfTurnUpkeepTest, ResourcesAreDumpedIntoTheFileOfTheTurnJustResolved) {
    const std::string logs = UGlobVar::LogsFolder;
    const bool verbose = USettings::Verbosity_AIAssets;
    UGlobVar::LogsFolder = Dir.Path();
    Borea->SetResource(Grain, 40);
    USettings::Verbosity_AIAssets = false;
    ASSERT_TRUE(Host().UpdateVariousGameObjects());
    // The game stands on turn 12, so the turn just resolved is 11, and the file is named after
    // that one. Without the setting no file is written.
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("T11-Resources.csv")));
    USettings::Verbosity_AIAssets = true;
    // Two runs on the same turn write to one file, which shows that the second adds to the first
    // instead of replacing it.
    for (int32_t run = 0; run < 2; ++run) ASSERT_TRUE(Host().UpdateVariousGameObjects());
    const std::string text = TestSupport::ReadFile(Dir.File("T11-Resources.csv"));
    UGlobVar::LogsFolder = logs;
    USettings::Verbosity_AIAssets = verbose;
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("T12-Resources.csv")));
    const std::string title = Borea->GetName() + " (after turn processing)\r\n";
    // Each run appends every nation's block, amounts of 0 left out.
    EXPECT_EQ(text.rfind(title, 0), 0u) << text;
    // The search starts after the first character, so it finds the second block and not the title
    // at position 0.
    EXPECT_NE(text.find(title, 1), std::string::npos) << text;
    EXPECT_NE(text.find(Avalon->GetName() + " (after turn processing)\r\n"), std::string::npos) << text;
    const size_t grain = text.find("Grain;40\r\n");
    // The grain line has to stand before the first mention of Avalon, that is, inside Borea's
    // block. If it were absent, find would give the largest possible position and the check would
    // fail as well.
    EXPECT_LT(grain, text.find(Avalon->GetName())) << text;
    EXPECT_EQ(text.find(";0\r\n"), std::string::npos) << text;
}

TEST_F(EndOfTurnUpkeepTest, RegroupingPutsStacksBackOnTheirRegionsPointsWhenTheOptionIsOn) {
    const bool saved = USettings::RegroupArmies;
    TGroup* group = Units(Borea, 2, {Engineers});
    // The point at which the stack was created serves as the region's own point. Moving it by 50
    // shows whether it is brought back.
    const int32_t home = group->PosX;
    for (const bool on : {false, true}) {
        USettings::RegroupArmies = on;
        group->PosX = home + 50;
        ASSERT_TRUE(Host().UpdateVariousGameObjects());
        EXPECT_EQ(group->PosX, on ? home : home + 50) << on;
    }
    // A stack inside its city keeps its point.
    group->PosX = home + 50;
    group->SetInCity(1);
    // The option is still on after the loop, whose last pass set it. The method is called directly
    // here, so the stack's place in the city is what keeps it where it is.
    Borea->RegroupArmies();
    EXPECT_EQ(group->PosX, home + 50);
    USettings::RegroupArmies = saved;
}

} // namespace
