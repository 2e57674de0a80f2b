// One region's state passing between factions, legit owners taken from the
// controllers, and one faction absorbing another: the announcements, the
// assets, stacks and replacements, the legit regions and the regional
// state. Faction 6 (Computer) gives or is absorbed, faction 5 (Human)
// receives; area 1 holds region 7, region 6 is water.
#include "turn/GameWorldTest.h"

#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The values are positions in the list that SetUp hands to LoadStructureDefs, so FortDef is the
// first text and TownDef the second. Reordering either side alone would place the wrong
// structures.
enum Defs { FortDef = 0, TownDef };
// Squadron names this model by number in "ModelType0 = 7|2": two elements of model 7. The fleet
// test counts on those two when it expects "2" ships gained.
enum ExtraModels { ShipModel = 7 };
enum ExtraTypes { Squadron = 5 };
// Merchandise indexes.
enum Mercs { Money = 0, VP, Inflation, Morale, FE, Day, Conscripts, Diplomats, Steel, MercCount };

// Message sub-types of the text messages by kind.
constexpr int32_t TextKind4 = 195, TextKind7 = 198;

// The fixture writes its definition files, builds a two-faction game from them and pins the
// settings that decide what an absorption moves and announces. Tests arrange both factions'
// records, call the region commons directly or through Absorb, then compare standings, messages
// and the log.
class RegionAbsorbTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The fort is not a city-scape and the town is. The area test needs the town, because
        // there the absorber's stack ends up inside it.
        StrucDefs =
            LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n",
                                    "Name = Town\r\nKind = 2\r\nMaxLevel = 8\r\nIsCityScape = 1\r\n"});
        Model(ShipModel, "Name = Frigate\r\nFamily = 92\r\nHits = 10\r\n");
        Unit(Squadron, "Name = Squadron\r\nModelType0 = 7|2\r\n");
        // The entries must stay in the order of Mercs, since the loop below uses the array
        // position as the UID and the tests use the enumerators as resource indexes.
        const char* const mercs[MercCount] = {
            "Name = Money\r\nAttributes = *MoneyAsset*\r\nImmaterial = 1\r\n",
            "Name = VP\r\nAttributes = *VPAsset*\r\nImmaterial = 1\r\n",
            "Name = Inflation\r\nAttributes = *InflationAsset*\r\nImmaterial = 1\r\n",
            "Name = Morale\r\nAttributes = *MoraleAsset*\r\nImmaterial = 1\r\n",
            "Name = Foreign Entry\r\nAttributes = *FEAsset*\r\nImmaterial = 1\r\n",
            "Name = Days\r\nAttributes = *DayAsset*\r\nImmaterial = 1\r\n",
            "Name = Conscripts\r\nAttributes = *ConscriptAsset*\r\n",
            "Name = Diplomats\r\nAttributes = *DiplomatAsset*\r\nImmaterial = 1\r\n",
            "Name = Steel\r\nAttributes = *SteelAsset*\r\n",
        };
        for (int32_t i = 0; i < MercCount; ++i)
            Dir.Write("Merchandises/m" + std::to_string(i) + ".mer",
                      "UID = " + std::to_string(i) + "\r\n" + mercs[i]);
        // The extra models, units and merchandise have to be on disk before the game is made. The
        // faction pointers below belong to this game and can only be taken afterwards.
        MakeGame();
        Human = Game->Factions()->Get(0);
        Computer = Game->Factions()->Get(1);
        // The name matters: it comes back as the third text of the message for an absorption
        // limited to this area.
        Areas.Get(1)->Name = "Heartland";
        USettings::rulSimpleLoyalty = false;
        // Mode 0 keeps the legit regions out of the ordinary absorption tests, whose message lists
        // have no strAbsorbLegitOwned entry. The test for mode 2 switches it on itself.
        USettings::rulDiplomacyMode = 0;
        USettings::rulNationalMorale = 0;
        USettings::rulEngagementPts = 0;
        USettings::rulSupply = 1;
        // Lines logged while the game was being built are dropped, so that a test can demand an
        // empty log or exactly one line.
        ClearLog();
    }
    void TearDown() override {
        // The fault test installs a watcher that throws. It goes first, so that nothing logged
        // during the rest of the teardown can raise that exception.
        UProfiler::SetLogWatcher(nullptr);
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulNationalMorale = Saved.NationalMorale;
        USettings::rulEngagementPts = Saved.EngagementPts;
        USettings::rulSupply = Saved.Supply;
        // The global pointer is reset because the definitions belong to the fixture and are
        // destroyed with it; otherwise the next test could see a dangling pointer.
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
    }

    TRegionCmns& Cmns() const { return *Game->RegionCmns(); }
    // Callers use the result without a null check, so the flag is true here. With false, as in the
    // fault test, a region the faction has no record of yields null.
    TRegion* Record(TFaction* faction, int32_t region) const {
        return faction->GetRegions().Fetch(region, true);
    }
    // The region standing of a faction's record.
    struct TStanding {
        int32_t Loyalty, Control, ColPen, ColStatus;
        // The defaulted comparison covers all four fields, so one EXPECT_EQ on a standing also
        // catches a change in a field the test was not mainly about.
        bool operator==(const TStanding&) const = default;
    };
    // Sets the whole standing, overwriting whatever an earlier case left, which is what lets table
    // rows reuse the same region.
    void SetStanding(TFaction* faction, int32_t region, const TStanding& s) const {
        TRegion* record = Record(faction, region);
        record->SetLoyalty(s.Loyalty);
        record->SetControl(s.Control);
        record->ColonialPenetration = s.ColPen;
        record->ColonialStatus = s.ColStatus;
    }
    TStanding Standing(TFaction* faction, int32_t region) const {
        const TRegion* record = Record(faction, region);
        return {record->GetLoyalty(), record->GetControl(), record->ColonialPenetration,
                record->ColonialStatus};
    }
    // The faction's messages: sub-type, key and the four texts.
    static std::vector<std::vector<std::string>> Messages(const TFaction* faction) {
        // The events keep their order, so a test may compare the full list or look only at the
        // last message. Each entry has six strings, unused texts included.
        std::vector<std::vector<std::string>> messages;
        const TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* e = events.Get(i);
            messages.push_back({std::to_string(e->SubType), e->Title, e->Sub1, e->Sub2, e->Sub3, e->Sub4});
        }
        return messages;
    }
    // Texts not given stay empty and are still compared, so a message carrying an unexpected extra
    // text fails.
    static std::vector<std::string> Text4(const std::string& key, const std::string& s1,
                                          const std::string& s2 = "", const std::string& s3 = "",
                                          const std::string& s4 = "") {
        return {std::to_string(TextKind4), key, s1, s2, s3, s4};
    }
    // The receiver is fixed to Human and the giver to Computer. An area of -1 means no
    // restriction; any test that needs the opposite direction has to call AbsorbFaction itself.
    void Absorb(int32_t percMat, int32_t percImmat, int32_t percLoy, int32_t percMC, int32_t percColPen,
                int32_t percLand, int32_t percNav, int32_t area) {
        Cmns().AbsorbFaction(Human, Computer, percMat, percImmat, percLoy, percMC, percColPen, percLand,
                             percNav, area);
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    // The initializers run when the fixture is constructed, before SetUp changes the settings, so
    // TearDown puts back the values found at the start.
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode, NationalMorale = USettings::rulNationalMorale,
                EngagementPts = USettings::rulEngagementPts, Supply = USettings::rulSupply;
    } Saved;
};

// Row one in numbers: loyalty 3 is under the limit of 5 and moves whole, 40 + 3 = 43; control 80 +
// 30 and penetration 50 + 70 both stop at 100. In row two only 5 of 12 loyalty points move,
// leaving 7.
TEST_F(RegionAbsorbTest, RegionStateTransfer) {
    struct Case {
        bool AllLoyalty;
        TStanding Giver, Receiver;
        TStanding GiverAfter, ReceiverAfter;
    } const cases[] = {
        // Partial loyalty moves at most 5; penetrations add up to 100.
        {false, {3, 30, 70, 3}, {40, 80, 50, -1}, {0, 0, 0, 3}, {43, 100, 100, 3}},
        {false, {12, 0, 0, -1}, {40, 20, 0, 2}, {7, 0, 0, -1}, {45, 20, 0, 2}},
        {true, {70, 10, 0, -1}, {40, 0, 0, -1}, {0, 0, 0, -1}, {100, 10, 0, -1}},
        // A colony stays one: the receiver's status follows its full penetration.
        {false, {0, 0, 101, 5}, {0, 0, 30, 2}, {0, 0, 0, 5}, {0, 0, 101, 5}},
    };
    for (const Case& c : cases) {
        SetStanding(Computer, 2, c.Giver);
        SetStanding(Human, 2, c.Receiver);
        // The receiver comes before the giver. The last argument decides whether structures go
        // along; it is false here because only the standing is under test.
        Cmns().TransferRegionState(Human, Computer, 2, c.AllLoyalty, false);
        EXPECT_EQ(Standing(Computer, 2), c.GiverAfter) << c.Giver.Loyalty << " " << c.Giver.ColPen;
        EXPECT_EQ(Standing(Human, 2), c.ReceiverAfter) << c.Giver.Loyalty << " " << c.Giver.ColPen;
    }
    // A faction giving to itself keeps what it has.
    SetStanding(Human, 2, {40, 30, 20, 1});
    // Giver and receiver are the same record here. Adding to it and then clearing it would lose
    // the state, so the call has to leave all four values alone.
    Cmns().TransferRegionState(Human, Human, 2, true, false);
    EXPECT_EQ(Standing(Human, 2), (TStanding{40, 30, 20, 1}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionAbsorbTest, LegitOwnershipAndStructuresFollowTheRegionState) {
    PlaceStructure(Computer, 2, FortDef, 2);
    PlaceStructure(Computer, 3, FortDef, 1);
    Cmns().BaseUpdates();
    // Only the UIDs are written by hand. UpdateLegitOwners must follow, so that the data derived
    // from them agrees before the transfers start.
    Cmns().Get(2)->LegitOwnerUID = Cmns().Get(3)->LegitOwnerUID = Computer->UID;
    Cmns().UpdateLegitOwners();
    ClearLog();

    // The two calls differ only in the structure flag. Legit ownership passes in both, whereas the
    // fort goes along only in region 2.
    Cmns().TransferRegionState(Human, Computer, 2, false, true);
    Cmns().TransferRegionState(Human, Computer, 3, false, false);
    EXPECT_EQ(Cmns().Get(2)->LegitOwner, Human);
    EXPECT_EQ(Cmns().Get(3)->LegitOwnerUID, Human->UID);
    // The capitals follow legit ownership and not the forts: Human gets both regions although one
    // fort stayed with Computer.
    EXPECT_EQ(Human->GetCapitals().Count(), 2);
    EXPECT_EQ(Computer->GetCapitals().Count(), 0);
    // Only the first transfer took the structure along.
    EXPECT_EQ(Record(Human, 2)->GetStructures().Count(), 1);
    EXPECT_EQ(Record(Computer, 2)->GetStructures().Count(), 0);
    EXPECT_EQ(Record(Computer, 3)->GetStructures().Count(), 1);
}

TEST_F(RegionAbsorbTest, LegitOwnersFromTheControllers) {
    // Controllers are set directly, without a rebuild. Region 2 goes to 5 and region 4 to 6, while
    // region 5 has a legit owner but no controller and so must keep its 6.
    Cmns().Get(2)->Owner = Human;
    Cmns().Get(4)->Owner = Computer;
    Cmns().Get(5)->LegitOwnerUID = Computer->UID; // no controller: kept
    Cmns().SetLegitOwnersFromControllers();
    std::vector<int32_t> owners;
    for (int32_t r = 0; r < 8; ++r)
        owners.push_back(Cmns().Get(r)->LegitOwnerUID);
    // A legit owner UID of 0 reads back as -1.
    EXPECT_EQ(owners, (std::vector<int32_t>{-1, -1, 5, -1, 6, 6, -1, -1}));
    EXPECT_EQ(Cmns().Get(4)->LegitOwner, Computer);
    // One for Human (region 2) and two for Computer (regions 4 and 5): the kept owner counts as
    // well as the newly assigned one.
    EXPECT_EQ(Human->GetCapitals().Count(), 1);
    EXPECT_EQ(Computer->GetCapitals().Count(), 2);
}

// The kind of the absorbed faction picks the message: kind 3 gives the tribal text with its own
// sub-type, kind 0 the plain one or, with an area, the one naming it.
TEST_F(RegionAbsorbTest, EveryFactionIsToldOfTheAbsorption) {
    struct Case {
        int32_t Kind, Area;
        std::vector<std::string> Message;
    } const cases[] = {
        {3,
         -1,
         {std::to_string(TextKind7), "strAbsorbTribal", Human->GetName(), Computer->GetName(),
          Human->GetAdjectiveM(), ""}},
        {0, -1, Text4("strAbsorbNonTribal", Human->GetName(), Computer->GetName())},
        {0, 1, Text4("strAbsorbNonTribalArea", Human->GetName(), Computer->GetName(), "Heartland")},
    };
    for (const Case& c : cases) {
        // Both lists are emptied for each case, since the checks expect exactly one message per
        // faction.
        Human->GetGameEvents().Clear();
        Computer->GetGameEvents().Clear();
        Computer->SetKind(c.Kind);
        // With every percentage at 0 no assets or troops pass, so no gain messages follow the
        // announcement.
        Absorb(0, 0, 0, 0, 0, 0, 0, c.Area);
        EXPECT_EQ(Messages(Human), std::vector<std::vector<std::string>>{c.Message})
            << c.Kind << " " << c.Area;
        EXPECT_EQ(Messages(Computer), std::vector<std::vector<std::string>>{c.Message})
            << c.Kind << " " << c.Area;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionAbsorbTest, AssetsAndReplacementsMoveByTheirPercentages) {
    // The odd amounts make the rounding visible: half of 101 is 50.5 and gives 50, half of 7 is
    // 3.5 and gives 4, half of 9 is 4.5 and gives 4. Inflation, morale, foreign entry and days do
    // not move at all.
    const int32_t stocks[MercCount] = {101, 30, 40, 80, 10, 5, 101, 7, 9};
    for (int32_t i = 0; i < MercCount; ++i)
        Computer->SetResource(i, stocks[i]);
    // Half of 5 is 2.5 and rounds to 2, leaving 3; half of 1 is 0.5 and rounds to 0, so a single
    // replacement stays with the giver.
    Computer->ChangeRemplNumber("BBB", 23, 5, true);
    Computer->ChangeRemplNumber("BBB", 40, 1, true);
    Absorb(50, 50, 20, 0, 0, 50, 0, -1);
    // Immaterial 50 %, points 20 %, manpower 50 %, material 50 %; halves to even.
    const std::vector<int32_t> moved = {50, 6, 0, 0, 0, 0, 50, 4, 4};
    for (int32_t i = 0; i < MercCount; ++i) {
        EXPECT_EQ(Human->GetResource(i), moved[size_t(i)]) << i;
        // Checking the giver's remainder as well shows that the rounded amount is what is taken
        // off, so nothing is created or lost.
        EXPECT_EQ(Computer->GetResource(i), stocks[i] - moved[size_t(i)]) << i;
    }
    const TRempls* pool = Human->FindRempls("BBB", true);
    // Must stop the test on null, because the slots are read through this pointer next.
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Slots[23], 2);
    EXPECT_EQ(pool->Slots[40], 0);
    EXPECT_EQ(Computer->FindRempls("BBB", true)->Slots[23], 3);
    EXPECT_EQ(Computer->FindRempls("BBB", true)->Slots[40], 1);
    // Diplomats move but count in none of the totals.
    const std::vector<std::vector<std::string>> expected = {
        Text4("strAbsorbNonTribal", Human->GetName(), Computer->GetName()),
        Text4("strAbsorbAssetsGain", "50", "6", "50", "4"),
        Text4("strAbsorbUnitsGain", "2", Computer->GetName(), "0"),
    };
    EXPECT_EQ(Messages(Human), expected);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionAbsorbTest, LandStacksStayAndFleetsSinkByTheirPercentages) {
    TGroup* land = StackOf(Computer, 2, {Brigade});
    TGroup* fleet = StackOf(Computer, 6, {Squadron});
    StackOf(Computer, 7, {Train});
    // The UID is copied now because the stack is replaced during the absorption, and the pointer
    // may not be used after that.
    const int32_t landUID = land->UID;
    // The test relies on the fleet falling under the naval percentage, which would prove nothing
    // if the stack were not of the naval kind.
    ASSERT_EQ(fleet->GetKind(), UGroup::NavalKind);
    ClearLog();

    Absorb(0, 0, 0, 0, 0, 100, 0, -1);
    EXPECT_EQ(Computer->Count(), 0);
    ASSERT_EQ(Human->Count(), 2); // last stack first: the train, then the brigade
    std::vector<int32_t> regions;
    for (int32_t i = 0; i < Human->Count(); ++i) {
        TGroup* group = Human->Get(i);
        regions.push_back(group->StartSubSpace);
        EXPECT_NE(group->UID, landUID); // a new stack
        EXPECT_EQ(group->FactionUID, Human->UID);
        for (int32_t u = 0; u < group->Count(); ++u)
            EXPECT_EQ(group->Get(u)->FactionUID, Human->UID);
        // The region records must agree with the faction's own list: the new stack is entered
        // under Human and the old one is gone from Computer.
        EXPECT_EQ(Record(Human, group->StartSubSpace)->GetGroups().Count(), 1);
        EXPECT_EQ(Record(Computer, group->StartSubSpace)->GetGroups().Count(), 0);
    }
    EXPECT_EQ(regions, (std::vector<int32_t>{7, 2}));
    EXPECT_EQ(Record(Computer, 6)->GetGroups().Count(), 0); // the fleet sank
    EXPECT_EQ(Record(Human, 6)->GetGroups().Count(), 0);
    // Elements: 2 wagons and 3 line infantry on land, no ship.
    EXPECT_EQ(Messages(Human).back(), Text4("strAbsorbUnitsGain", "5", Computer->GetName(), "0"));

    // The other way round: every fleet passes, every land stack goes.
    StackOf(Human, 2, {Brigade});
    StackOf(Human, 6, {Squadron});
    // Absorb cannot be used, as Human is now the giver. By this point Human holds two brigades,
    // the train and the new squadron, so land at 0 and naval at 100 leave one fleet to pass.
    Cmns().AbsorbFaction(Computer, Human, 0, 0, 0, 0, 0, 0, 100, -1);
    ASSERT_EQ(Computer->Count(), 1);
    EXPECT_EQ(Computer->Get(0)->StartSubSpace, 6);
    EXPECT_EQ(Human->Count(), 0);
    EXPECT_EQ(Messages(Computer).back(), Text4("strAbsorbUnitsGain", "0", Human->GetName(), "2"));
}

TEST_F(RegionAbsorbTest, OnlyTheStacksAndRegionsOfTheAreaPass) {
    StackOf(Computer, 2, {Brigade});
    StackOf(Computer, 7, {Brigade});
    TGroup* own = StackOf(Human, 7, {Brigade});
    PlaceStructure(Computer, 7, TownDef, 3);
    SetStanding(Computer, 7, {50, 30, 60, 2});
    SetStanding(Human, 7, {10, 60, 10, -1});
    // Region 2 gets the same standings as region 7, so the area is the only reason for the
    // different outcome.
    SetStanding(Computer, 2, {50, 30, 60, 2});
    SetStanding(Human, 2, {10, 60, 10, -1});
    Cmns().BaseUpdates();
    ClearLog();

    Absorb(0, 0, 20, 50, 50, 100, 100, 1);
    // Loyalty 10 + 20 % of 50 = 20, control 60 + 50 % of 30 = 75, penetration 10 + 50 % of 60 =
    // 40. Computer keeps the rest, 40, 15 and 30, but its status drops to 0.
    EXPECT_EQ(Standing(Human, 7), (TStanding{20, 75, 40, 2}));
    EXPECT_EQ(Standing(Computer, 7), (TStanding{40, 15, 30, 0}));
    EXPECT_EQ(Standing(Human, 2), (TStanding{10, 60, 10, -1})); // outside the area
    EXPECT_EQ(Standing(Computer, 2), (TStanding{50, 30, 60, 2}));
    EXPECT_EQ(Record(Human, 7)->GetStructures().Count(), 1); // the town changed hands
    EXPECT_EQ(Record(Computer, 7)->GetStructures().Count(), 0);
    EXPECT_EQ(own->InCity, 1); // the absorber's land stacks enter the town
    EXPECT_EQ(Computer->Count(), 1);
    EXPECT_EQ(Computer->Get(0)->StartSubSpace, 2);
    // Human's own stack and the one received in region 7; the brigade in region 2 stayed with
    // Computer.
    EXPECT_EQ(Human->Count(), 2);
    EXPECT_EQ(Cmns().Get(7)->Owner, Human);
}

// A 10 % share would give about 30, yet penetration 101 passes undivided and replaces the
// receiver's 20. Unlike in TransferRegionState, the giver's status is cleared too.
TEST_F(RegionAbsorbTest, AColonyPassesWhole) {
    SetStanding(Computer, 4, {0, 0, 101, 5});
    SetStanding(Human, 4, {0, 0, 20, 1});
    Absorb(0, 0, 0, 0, 10, 0, 0, -1);
    EXPECT_EQ(Standing(Human, 4).ColPen, 101);
    EXPECT_EQ(Standing(Human, 4).ColStatus, 5);
    EXPECT_EQ(Standing(Computer, 4), (TStanding{0, 0, 0, 0}));
}

TEST_F(RegionAbsorbTest, LegitRegionsPassUnderDiplomacyMode2) {
    USettings::rulDiplomacyMode = 2;
    for (int32_t region : {2, 3, 4})
        Cmns().Get(region)->LegitOwnerUID = Computer->UID;
    Cmns().UpdateLegitOwners();
    // The three regions cover control only, nothing, and loyalty only. All three change legit
    // owner, but region 3 has no standing to give and is left out of the announced count.
    SetStanding(Computer, 2, {0, 20, 0, -1});
    SetStanding(Computer, 3, {0, 0, 0, -1});
    SetStanding(Computer, 4, {30, 0, 0, -1});
    // The percentages are all 0, so the control of 20 and the 5 loyalty points come from the legit
    // transfer and not from a share.
    Absorb(0, 0, 0, 0, 0, 0, 0, -1);
    for (int32_t region : {2, 3, 4})
        EXPECT_EQ(Cmns().Get(region)->LegitOwner, Human) << region;
    EXPECT_EQ(Computer->GetCapitals().Count(), 0);
    // Regions 2 (Control) and 4 (loyalty) count; region 4 gives 5 loyalty.
    EXPECT_EQ(Messages(Human).back(), Text4("strAbsorbLegitOwned", "2"));
    EXPECT_EQ(Standing(Human, 4).Loyalty, 5);
    EXPECT_EQ(Standing(Human, 2).Control, 20);
}

TEST_F(RegionAbsorbTest, AFaultEndsTheAbsorptionAndWhatMovedStaysMoved) {
    Computer->SetResource(Money, 10);
    StackOf(Computer, 2, {Brigade});
    TGroup* fleet = StackOf(Computer, 6, {Squadron});
    fleet->StartSubSpace = 5; // a region the faction has no record of: the fleet cannot be removed
    // Guards the setup: if a record for region 5 existed, the fleet could be removed normally and
    // the fault would never occur.
    ASSERT_EQ(Computer->GetRegions().Fetch(5, false), nullptr);
    // Removing the fleet logs a line naming TFaction.KillGroup. Throwing from the watcher turns
    // that line into an exception in the middle of the troop step, which AbsorbFaction has to
    // catch.
    UProfiler::SetLogWatcher([](int32_t, int32_t, const std::string& line) {
        if (line.find("TFaction.KillGroup") != std::string::npos) throw std::runtime_error("no region");
    });
    ClearLog();

    Absorb(100, 100, 0, 0, 0, 100, 0, -1);
    // Exactly one line is expected, and its step text tells how far the absorption came before it
    // stopped.
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         2, {"TRegionCmns.AbsorbFaction", "Exception caught:", "no region",
                             Human->GetName() + ">" + Computer->GetName() + " transferts troops", "1"})});
    // Money moves before the troops and is not rolled back, so the full 10 stay with Human.
    EXPECT_EQ(Human->GetResource(Money), 10);
    EXPECT_EQ(Computer->GetResource(Money), 0);
    EXPECT_EQ(Computer->Count(), 2); // the land stack, after the fleet, was never reached
    EXPECT_EQ(Human->Count(), 0);
}

} // namespace
