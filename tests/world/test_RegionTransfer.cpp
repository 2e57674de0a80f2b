// Structures changing hands in a region: what moves, what burns, what is
// exchanged or not needed, the supplies captured, the morale, victory and
// engagement points of the capture, and the structure-kind queries. Faction
// 5 (Human) takes region 3 from faction 6 (Computer); both are at war.
#include "turn/GameWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The values are positions in the list passed to LoadStructureDefs in SetUp. A new definition goes
// at the end of both, or the constants after it would name the wrong structure.
enum Defs { FortDef = 0, DepotDef, TownDef, CitadelDef, MillDef, WorksDef, KeepDef };

constexpr int32_t Region = 3;
// The unit type's text in SetUp repeats this number in 7|2, so the two have to be changed
// together.
constexpr int32_t Scouts = 7;     // a model evading 2: a small stack of it evades 5
constexpr int32_t ScoutTroop = 5; // a unit type of two scouts
// This is handed to each transfer and comes back as Value1 of the loser's message, which is how
// the test of the fort and depot checks it.
constexpr int32_t Day = 4;

// Message sub-types.
constexpr int32_t StrucGained = 13, StrucExchanged = 14, StrucNoNeed = 15, StrucLost = 16, GenericDestroy = 80,
                  SupplyCaptured = 104, MoraleGainClass2 = 99, EPGain = 128;

class RegionTransferTest : public GameWorldTest {
protected:
    // All definition files are written before MakeGame, which builds the game from them. The
    // factions are fetched after it because they belong to the game just made; a pointer taken
    // earlier would not point into it.
    void SetUp() override {
        GameWorldTest::SetUp();
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n",
            "Name = Depot\r\nKind = 3\r\nMaxLevel = 3\r\n",
            "Name = Town\r\nKind = 2\r\nMaxLevel = 8\r\n",
            "Name = Citadel\r\nKind = 1\r\nMaxLevel = 3\r\nVPLossOnStcLost = 10\r\nVPGainOnStcBuilt = 20\r\n",
            "Name = Mill\r\nKind = 5\r\nIsExclusive = 0\r\nFamily = 4\r\n",
            "Name = Works\r\nKind = 4\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\nFamily = 4\r\n",
            "Name = Keep\r\nKind = 1\r\nMaxLevel = 3\r\nFamily = 7\r\n",
        });
        Model(Scouts, "Name = Scouts\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nEvasion = 2\r\n");
        Unit(ScoutTroop, "Name = Scout Troop\r\nModelType0 = 7|2\r\n");
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Morale\r\nAttributes = *MoraleAsset*\r\n");
        Dir.Write("Merchandises/m3.mer", "UID = 3\r\nName = Engagement\r\nAttributes = *EPAsset*\r\n");
        MakeGame(); // with the models, unit types and merchandises above
        Human = Game->Factions()->Get(0);
        Computer = Game->Factions()->Get(1);
        Areas.Get(1)->Name = "Heartland";
        // Every region gets an area because the capture event gives no morale, victory or
        // engagement points in a region without one. The area's name also appears as Name2 in the
        // gainer's message.
        for (int32_t r = 0; r < 8; ++r) Regions->Get(r)->MidArea = 1;
        USettings::rulSimpleLoyalty = false; // at war under diplomacy mode 0
        USettings::rulDiplomacyMode = 0;
        USettings::rulSupply = 2;
        USettings::rulNationalMorale = 1;
        USettings::rulEngagementPts = 1;
        // At 100 the engagement points gained equal the value of the objective, so an objective of
        // 3 gives 3 in the tests below.
        USettings::eptEngagementPtsCaptObj = 100;
        // Under mode 0 structures are compared by their Kind. The last test switches to mode 2,
        // where the family decides instead.
        USettings::rulEconomyMode = 0;
        Game->CurrentTurn = 1;
        // Lines of channel 1 are kept without their first ten characters, so that they compare
        // equal to the text built by HostTransferLine. A line shorter than that would make substr
        // throw. The lambda captures the fixture, which is why TearDown takes the watcher off.
        UProfiler::SetLogWatcher([this](int32_t, int32_t channel, const std::string& line) {
            if (channel == 1) HostLines.push_back(line.substr(10));
        });
        ClearLog();
    }
    // The watcher goes first, since it writes into a member of this fixture and no line may reach
    // it once the fixture is gone. The settings are static and are put back for the next test, and
    // the global definition pointer is cleared before the list it refers to is destroyed.
    void TearDown() override {
        UProfiler::SetLogWatcher(nullptr);
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulSupply = Saved.Supply;
        USettings::rulNationalMorale = Saved.NationalMorale;
        USettings::rulEngagementPts = Saved.EngagementPts;
        USettings::eptEngagementPtsCaptObj = Saved.CaptObj;
        USettings::rulEconomyMode = Saved.EconomyMode;
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
    }

    TRegionCmns* Commons() const { return Game->RegionCmns(); }
    TRegionCmn* Common(int32_t region = Region) const { return Commons()->Get(region); }
    // Human is the gainer in every call. With -1 the structures of whichever owner are considered;
    // a faction's UID limits the transfer to what that faction holds. The result tells whether
    // something was taken from a loser, not whether the gainer received it.
    bool Transfer(int32_t fromFactionUID = -1, int32_t region = Region) {
        return Commons()->TransfertStruc(Human, region, true, Day, fromFactionUID, true, false);
    }
    void SetStocks(int32_t region, int32_t supply, int32_t ammo, int32_t power) {
        Common(region)->SetSupplyStock(supply);
        Common(region)->SetAmmoStock(ammo);
        Common(region)->SetPowerStock(power);
    }
    // The order is supply, ammunition, power, the same as the parameters of SetStocks.
    std::vector<int32_t> Stocks(int32_t region = Region) const {
        return {Common(region)->GetSupplyStock(), Common(region)->GetAmmoStock(), Common(region)->GetPowerStock()};
    }
    // The sub-types of the faction's messages, in order.
    static std::vector<int32_t> Messages(const TFaction* faction) {
        std::vector<int32_t> kinds;
        const TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) kinds.push_back(events.Get(i)->SubType);
        return kinds;
    }
    // The definition UIDs of the faction's structures in the region.
    std::vector<int32_t> Held(TFaction* faction, int32_t region = Region) const {
        std::vector<int32_t> defs;
        // Fetching with false can give null, in which case the list stays empty. Asking therefore
        // does not create a record that the test would then find.
        if (const TRegion* record = faction->GetRegions().Fetch(region, false))
            for (int32_t i = 0; i < record->GetStructures().Count(); ++i)
                defs.push_back(record->GetStructures().Get(i)->DefUID);
        return defs;
    }
    // The loser and the gainer are fixed as Computer and Human and the region as Region, so this
    // fits transfers in region 3 only.
    std::string HostTransferLine(const std::string& structure) const {
        return Line(0, {"TRegionCmns.TransfertStruc", "Check Structure Owner : structure", structure, "in region",
                        "R" + std::to_string(Region), "has been lost by", Computer->GetName(), "and transferred to", Human->GetName()});
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    std::vector<std::string> HostLines;
    // These are read when the fixture is constructed, before SetUp changes them.
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode, Supply = USettings::rulSupply,
                NationalMorale = USettings::rulNationalMorale, EngagementPts = USettings::rulEngagementPts,
                CaptObj = USettings::eptEngagementPtsCaptObj, EconomyMode = USettings::rulEconomyMode;
    } Saved;
};

// The faction named as the loser is Human itself, which holds nothing here, so Computer's fort
// does not qualify and stays. The call returns false and sends no message, yet the step for the
// supplies has still run: 100, 50 and 20 drop to 10, 5 and 2.
TEST_F(RegionTransferTest, NothingOfTheNamedFactionOnlyTheSupplyStep) {
    PlaceStructure(Computer, Region, FortDef, 2);
    Human->GetRegions().Fetch(Region, true);
    SetStocks(Region, 100, 50, 20);
    EXPECT_FALSE(Transfer(Human->UID));
    EXPECT_EQ(Stocks(), (std::vector<int32_t>{10, 5, 2})); // no stack of the gainer: a tenth stays
    EXPECT_EQ(Held(Computer), std::vector<int32_t>{FortDef});
    EXPECT_TRUE(Messages(Human).empty());
    EXPECT_TRUE(Messages(Computer).empty());
    EXPECT_TRUE(HostLines.empty());
    EXPECT_TRUE(Log().empty());
}

// Two structures change hands, but the objective of 3 is rewarded once: morale, victory and
// engagement points each rise by 3, not 6. The messages show the order, the capture event ahead of
// the structures and then one gain for each.
TEST_F(RegionTransferTest, FortAndDepotMoveWithOneMoraleEvent) {
    PlaceStructure(Computer, Region, FortDef, 2)->Name = "Fort Ash";
    PlaceStructure(Computer, Region, DepotDef, 1)->Name = "Ash Depot";
    Human->Objectives.Add(Region, 3);
    // The checks compare differences, so the starting values are read before the transfer and the
    // test does not depend on what a new faction begins with.
    const int32_t morale = Human->GetMorale(), vp = Human->GetVP(), ep = Human->GetEP();
    EXPECT_TRUE(Transfer());
    EXPECT_EQ(Held(Human), (std::vector<int32_t>{FortDef, DepotDef}));
    EXPECT_TRUE(Held(Computer).empty());
    EXPECT_EQ(Common()->Owner, Human);
    EXPECT_EQ(Human->GetMorale(), morale + 3);
    EXPECT_EQ(Human->GetVP(), vp + 3);
    EXPECT_EQ(Human->GetEP(), ep + 3);
    EXPECT_EQ(Human->History->GetOverTurnsData(1054, 1), 3);
    EXPECT_EQ(Human->History->GetOverTurnsData(1311, 1), 3);
    EXPECT_EQ(Messages(Human), (std::vector<int32_t>{MoraleGainClass2, EPGain, StrucGained, StrucGained}));
    EXPECT_EQ(Messages(Computer), (std::vector<int32_t>{StrucLost, StrucLost}));
    // The losses are reported in the order of the structures in the region, so the second message
    // is that of the depot.
    const TGameEvent* lost = Computer->GetGameEvents().Get(1);
    EXPECT_EQ(lost->Name, "Ash Depot");
    EXPECT_EQ(lost->Value1, Day);
    EXPECT_EQ(lost->OtherFactionUID, Human->UID);
    EXPECT_EQ(HostLines, (std::vector<std::string>{HostTransferLine("Fort Ash"), HostTransferLine("Ash Depot")}));
    // A second call finds nothing left to take.
    EXPECT_FALSE(Transfer());
    // Taking nothing must not reward the objective again, so the victory points still stand at a
    // single gain of 3.
    EXPECT_EQ(Human->GetVP(), vp + 3);
}

// Each row has a region of its own, so what one leaves behind cannot change the next. A captured
// city goes to the gainer only if its level is above that of the city already there: 3 replaces 2,
// while 2 against 2 or 5 is dropped. In each case the loser ends up with nothing.
TEST_F(RegionTransferTest, ScorchedEarthExchangeAndNoNeed) {
    struct Case {
        const char* What;
        int32_t Region, Def, Level;
        int32_t GainerCityLevel; // 0: the gainer holds no city
        std::vector<int32_t> HumanHolds;
        int32_t Message;
        int32_t HumanLevel; // the level of the gainer's structure afterwards
    } const cases[] = {
        {"level-1 fort burns", 0, FortDef, 1, 0, {}, GenericDestroy, 0},
        {"level-2 fort never burns", 1, FortDef, 2, 0, {FortDef}, StrucGained, 2},
        {"a higher city replaces the old one", 2, TownDef, 3, 2, {TownDef}, StrucExchanged, 3},
        {"an equal city is not needed", 3, TownDef, 2, 2, {TownDef}, StrucNoNeed, 2},
        {"a lower city is not needed", 4, TownDef, 2, 5, {TownDef}, StrucNoNeed, 5},
    };
    // With this setting the level-1 fort of the first row is destroyed, while the level-2 fort of
    // the second still changes hands.
    Computer->ScorchEarthInfos = "0|0|0|100|0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.GainerCityLevel > 0) PlaceStructure(Human, c.Region, TownDef, c.GainerCityLevel);
        PlaceStructure(Computer, c.Region, c.Def, c.Level);
        Human->GetRegions().Fetch(c.Region, true);
        // Messages pile up on the same faction from row to row, so their number is noted first and
        // one more is expected. No objective is set here, so no morale or engagement message joins
        // the one about the structure.
        const size_t before = Messages(Human).size();
        // True is expected in every row, also where the structure burns or is not needed, because
        // the loser gave it up in each.
        EXPECT_TRUE(Transfer(-1, c.Region));
        EXPECT_EQ(Held(Human, c.Region), c.HumanHolds);
        EXPECT_TRUE(Held(Computer, c.Region).empty());
        // The region's own list must agree with the gainer's record, so a burnt, replaced or
        // unneeded structure has to be gone from both.
        EXPECT_EQ(Common(c.Region)->Structures.Count(), int32_t(c.HumanHolds.size()));
        const std::vector<int32_t> messages = Messages(Human);
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_EQ(messages.back(), c.Message);
        // A level of 0 marks the row where the gainer is left without a structure, and there is no
        // first entry to look at.
        if (c.HumanLevel > 0) {
            EXPECT_EQ(Human->GetRegions().Fetch(c.Region, false)->GetStructures().Get(0)->Level, c.HumanLevel);
        }
    }
}

// The share left depends on the gainer's stacks in the region: half with the small scout stack, a
// tenth with none. So 100, 40 and 20 become 50, 20 and 10, or 10, 4 and 2. Under rule 1 the stocks
// are untouched even though a stack is present, and a message is sent only when something was
// captured.
TEST_F(RegionTransferTest, SupplyCapture) {
    struct Case {
        const char* What;
        int32_t Region, Rule;
        bool Stack;
        std::vector<int32_t> Left;
        bool Captured;
    } const cases[] = {
        {"a stack of evasion 5 captures half", 0, 2, true, {50, 20, 10}, true},
        {"without a stack a tenth stays", 1, 2, false, {10, 4, 2}, false},
        {"rule 1 keeps the stocks", 2, 1, true, {100, 40, 20}, false},
    };
    Computer->ScorchEarthInfos = "0|0|0|0|0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        USettings::rulSupply = c.Rule;
        PlaceStructure(Computer, c.Region, DepotDef, 2);
        Human->GetRegions().Fetch(c.Region, true);
        if (c.Stack) {
            // The assertion also creates the stack, so it cannot be dropped as a mere check. The
            // evasion of 5 is what the expected half rests on.
            ASSERT_EQ(StackOf(Human, c.Region, {ScoutTroop})->GetEvasion(), 5);
        }
        SetStocks(c.Region, 100, 40, 20);
        const size_t before = Messages(Human).size();
        // The supply step is called directly here, so no structure moves and no message about one
        // mixes with the count.
        Commons()->OnCaptureSupply(Human->UID, c.Region);
        EXPECT_EQ(Stocks(c.Region), c.Left);
        const std::vector<int32_t> messages = Messages(Human);
        ASSERT_EQ(messages.size(), before + (c.Captured ? 1 : 0));
        if (c.Captured) {
            // The number of messages before the call is also the index of the first new one.
            const TGameEvent* event = Human->GetGameEvents().Get(int32_t(before));
            EXPECT_EQ(event->SubType, SupplyCaptured);
            EXPECT_EQ(event->Value2, 50);
            EXPECT_EQ(event->Value3, 20);
            EXPECT_EQ(event->Name, "R0"); // the depot bears its definition's name: the region's is given
        }
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionTransferTest, ANotHostileOwnerKeepsItsSupplies) {
    PlaceStructure(Computer, Region, DepotDef, 2);
    Human->GetRegions().Fetch(Region, true);
    USettings::rulSimpleLoyalty = true;
    // Under the simple loyalty rule factions of the same side are not enemies, which is what stops
    // the capture here.
    Human->LoyaltySide = Computer->LoyaltySide = 0;
    SetStocks(Region, 100, 40, 20);
    // The error count is taken before the call because the refusal does write a line, and that
    // line must not count as an error.
    const int32_t errors = UProfiler::LogErrorCount;
    Commons()->OnCaptureSupply(Human->UID, Region);
    EXPECT_EQ(Stocks(), (std::vector<int32_t>{100, 40, 20}));
    EXPECT_EQ(UProfiler::LogErrorCount, errors);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TRegionCmns.OnCaptureSupply",
                                                       "No exclusive structure owner or owner is not an enemy in "
                                                       "Region:",
                                                       "3", "Gaining Faction:", Human->GetName()})});
}

// Each faction is moved by the value of its own objective in the region: Human gains 3 and
// Computer loses 2, in morale, victory and engagement points alike. The event is called directly,
// so no structures are needed.
TEST_F(RegionTransferTest, MoraleAndEngagementOfTheCapture) {
    Human->Objectives.Add(Region, 3);
    Computer->Objectives.Add(Region, 2);
    // Morale and engagement points are set to known values, so the loss of 2 takes each from 10 to
    // 8.
    Computer->SetMorale(10);
    Computer->SetEP(10);
    const int32_t humanVP = Human->GetVP(), computerVP = Computer->GetVP();
    const int32_t humanMorale = Human->GetMorale(), computerMorale = Computer->GetMorale();
    const int32_t humanEP = Human->GetEP(), computerEP = Computer->GetEP();
    // Without a mid area nothing changes, and the line counts as no error.
    Regions->Get(Region)->MidArea = -1;
    const int32_t errors = UProfiler::LogErrorCount;
    Commons()->MoraleEventOnCaptureRegion(Human, Computer, Region);
    EXPECT_EQ(UProfiler::LogErrorCount, errors);
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(2, {"TRegionCmns.MoraleEventOnCaptureRegion", "No mid area found for region", "R3"})});
    EXPECT_EQ(Human->GetVP(), humanVP);
    EXPECT_EQ(Human->GetEP(), humanEP);
    EXPECT_TRUE(Messages(Human).empty());

    // The starting values read above still serve, because the call without an area changed
    // nothing. Had it given Human points, the differences below would come out too large.
    Regions->Get(Region)->MidArea = 1;
    ClearLog();
    Commons()->MoraleEventOnCaptureRegion(Human, Computer, Region);
    EXPECT_EQ(Human->GetMorale(), humanMorale + 3);
    EXPECT_EQ(Human->GetVP(), humanVP + 3);
    EXPECT_EQ(Human->GetEP(), humanEP + 3);
    EXPECT_EQ(Computer->GetMorale(), computerMorale - 2);
    EXPECT_EQ(Computer->GetVP(), computerVP - 2);
    EXPECT_EQ(Computer->GetEP(), computerEP - 2);
    EXPECT_EQ(Human->History->GetOverTurnsData(1054, 1), 3);
    EXPECT_EQ(Human->History->GetOverTurnsData(1311, 1), 3);
    EXPECT_EQ(Computer->History->GetOverTurnsData(1054, 1), 2);
    // The two figures record the same loss differently: 1054 holds 2 without a sign, while 1311
    // holds -2. For the gainer both are 3.
    EXPECT_EQ(Computer->History->GetOverTurnsData(1311, 1), -2);
    // This is the first message because the earlier call, made without an area, sent none.
    const TGameEvent* gain = Human->GetGameEvents().Get(0);
    EXPECT_EQ(gain->SubType, MoraleGainClass2);
    EXPECT_EQ(gain->Name, "R3");
    EXPECT_EQ(gain->Name2, "Heartland");
    EXPECT_TRUE(Log().empty());
}

// No objective is set, so the points come from the citadel alone. They are not simply passed on:
// at level 3 the loser gives up 25 while the gainer receives 35.
TEST_F(RegionTransferTest, CapturedFortCarriesItsVictoryPoints) {
    PlaceStructure(Computer, Region, CitadelDef, 3);
    Human->GetRegions().Fetch(Region, true);
    const int32_t humanVP = Human->GetVP(), computerVP = Computer->GetVP();
    EXPECT_TRUE(Transfer());
    EXPECT_EQ(Computer->GetVP(), computerVP - 25);
    EXPECT_EQ(Human->GetVP(), humanVP + 35);
}

// A structure can be listed in a region although its owner has no record of that region. The
// transfer then logs one line and skips it, and the structures after it are still handled. A
// skipped structure does not count as taken, so the call returns false if nothing else qualifies.
TEST_F(RegionTransferTest, AnOwnerWithoutRecordIsLoggedOnceAndLeft) {
    Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 7));
    TFaction* third = Game->Factions()->Get(2);
    TStructure* fort = PlaceStructure(Computer, Region, FortDef, 2);
    Human->GetRegions().Fetch(Region, true);
    // A mill of the third faction listed in the region before the fort,
    // though that faction has no record of the region (the rebuilds gave
    // every full faction one: it is dropped).
    TStructureStruc rec;
    UStructures::InitStructureStruc(MillDef, third->UID, rec);
    rec.Name = "Stray";
    std::unique_ptr<TStructure> stray = TStructure::Create(nullptr, rec);
    TStructures& listed = Common()->Structures;
    // The fort is taken out and added again behind the mill, so the transfer meets the stray one
    // first. With the fort in front, the test would not show that the search goes on after the
    // logged line.
    listed.Extract(fort);
    listed.Add(stray.get());
    listed.Add(fort);
    if (TRegion* record = third->GetRegions().Fetch(Region, false)) third->GetRegions().RemoveRegion(record);
    ClearLog();
    const std::vector<std::string> missing{Line(2, {"TRegionCmns.TransfertStruc", "Unable to find region of UID", "3",
                                                    "for Faction (UID/Name)", "7", third->GetName()})};
    // The order of the rows matters: the second one moves the fort to Human, after which the empty
    // holding expected by the first would no longer be true.
    struct Case {
        int32_t From;
        bool Result;
        std::vector<int32_t> HumanHolds;
    } const cases[] = {
        {7, false, {}},     // only the stray one qualifies: logged once, no result
        {-1, true, {FortDef}}, // logged once again, passed over, the fort moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        EXPECT_EQ(Transfer(c.From), c.Result);
        EXPECT_EQ(Log(), missing);
        EXPECT_EQ(Held(Human), c.HumanHolds);
        // Each row is compared with exactly one line, so the line of the former row must not
        // remain.
        ClearLog();
    }
}

// The last argument of the two find calls is a structure to pass over, so giving the only match
// yields null. Fort and Keep share kind 1 and therefore match under mode 0, while Works is of kind
// 4 and the Mill of kind 5.
TEST_F(RegionTransferTest, StructureKindQueries) {
    TStructure* fort = PlaceStructure(Computer, Region, FortDef, 1);
    TStructure* mill = PlaceStructure(Computer, Region, MillDef, 1);
    const TStrucDef* keep = StrucDefs->Item(KeepDef);
    const TStrucDef* works = StrucDefs->Item(WorksDef);
    // By Kind: another fort definition is of the same kind.
    EXPECT_EQ(Commons()->FindSameKindStructure(Region, keep, nullptr), fort);
    EXPECT_EQ(Commons()->FindSameKindStructure(Region, fort->GetDef(), fort), nullptr);
    // No Keep stands in the region. The answer is still true because the Fort is of the same kind.
    EXPECT_TRUE(Commons()->HasStructureOfDef(Region, keep));
    EXPECT_FALSE(Commons()->HasStructureOfDef(Region, works));
    EXPECT_EQ(Commons()->FindSameDefStructure(Region, MillDef, nullptr), mill);
    EXPECT_EQ(Commons()->FindSameDefStructure(Region, MillDef, mill), nullptr);
    EXPECT_FALSE(Commons()->HasDuplicateStructure(Region, fort));
    EXPECT_FALSE(Commons()->HasDuplicateStructure(Region, mill));
    // The same definition counts as a duplicate only for the same owner.
    TStructure* otherMill = PlaceStructure(Human, Region, MillDef, 1);
    // Two mills now stand in the region, but one belongs to Computer and the other to Human, so
    // neither duplicates the other.
    EXPECT_FALSE(Commons()->HasDuplicateStructure(Region, otherMill));
    // Under economy mode 2 the family decides: Keep (family 7) differs from
    // Fort (family 0), Works shares the Mill's family 4.
    USettings::rulEconomyMode = 2;
    EXPECT_EQ(Commons()->FindSameKindStructure(Region, keep, nullptr), nullptr);
    const TStructure* sameFamily = Commons()->FindSameKindStructure(Region, works, nullptr);
    // A null would be dereferenced by the next line, so the test stops here. Either mill may be
    // the one found, which is why the definition is compared and not the pointer.
    ASSERT_NE(sameFamily, nullptr);
    EXPECT_EQ(sameFamily->DefUID, MillDef);
}

} // namespace
