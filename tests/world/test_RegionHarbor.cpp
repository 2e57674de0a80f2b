// Harbours blockaded by hostile fleets, bombardment from the shore, fleets
// that may not stay where they are, stacks leaving structures and the
// friendly and hostile naval counts behind them. The map: land region 4
// holds the harbour and borders the water regions 5 and 6 (in that order)
// and land region 3; 5 also borders 3, 6 also borders land region 7. Land
// regions 0, 1 and 2 lie in a row away from the water. Faction 5 (Five) and
// 7 (Seven) are on one side, 6 (Six) on the other.
#include "forces/MarchWorldTest.h"

#include "affairs/UGameEvent.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/UMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The values follow the order of the definitions handed to LoadStructureDefs in SetUp, so a new
// definition has to be appended to both lists.
enum Defs { HarbourDef = 0, FortDef, CanalDef };
// Models and unit types beside those of the stack tests.
constexpr int32_t ShipModel = 7, TransportModel = 8, GunModel = 9, MerchantModel = 10;
// These are unit type ids, apart from the model ids above. Stack maps each type back to its model,
// so a new type needs a branch there as well, or its units are filled with coast guns.
constexpr int32_t Warships = 5, Transports = 6, Battery = 7, Merchants = 8;
constexpr int32_t Harbour = 4, FirstSea = 5, SecondSea = 6, Shore = 7, Inland = 1;
// SubType values of the game events that MessageKinds collects: the captor gets the first, the
// faction losing its ships the second.
constexpr int32_t FleetCaptured = 8, FleetDestroyed = 60;

// The fixture gives Five, Six and Seven small stacks of a single unit whose strength is set by the
// element count, so the blockade sums can be written as plain numbers. The usual order in a test
// is structures, stacks, Rebuild, then the query on a faction's record, because the naval counts
// are taken through the region commons.
class RegionHarbourTest : public MarchWorldTest {
protected:
    // IsSupport splits the ships in two: frigates carry 0, transports and merchantmen 1. The naval
    // counts that leave out support elements rely on this.
    void AddData() override {
        Model(ShipModel, "Name = Frigates\r\nFamily = 93\r\nIsSupport = 0\r\nHits = 4\r\nMove Type = 7\r\n");
        Model(TransportModel, "Name = Transports\r\nFamily = 94\r\nIsSupport = 1\r\nHits = 4\r\nMove Type = 7\r\n");
        Model(GunModel, "Name = Coast Guns\r\nFamily = 62\r\nIsSupport = 0\r\nHits = 8\r\nRange = 5\r\n"
                        "OffFire = 6\r\nDefFire = 6\r\n");
        Unit(Warships, "Name = Frigate Squadron\r\nModelType0 = 7|1\r\n");
        Unit(Transports, "Name = Transport Squadron\r\nModelType0 = 8|1\r\n");
        // The 3 behind the ability is the shipping of one element: two merchantmen give the 6
        // expected in the shipping capacity cases.
        Model(MerchantModel, "Name = Merchantmen\r\nFamily = 95\r\nIsSupport = 1\r\nHits = 2\r\nMove Type = 7\r\n"
                             "Attributes = *CommerceShip* 3\r\n");
        Unit(Battery, "Name = Coast Battery\r\nModelType0 = 9|2\r\n");
        Unit(Merchants, "Name = Merchant Fleet\r\nModelType0 = 10|1\r\n");
    }
    // The base SetUp goes first because the factions and regions changed here come from it. The
    // log is cleared last, so that a test expecting an empty log judges its own steps alone.
    void SetUp() override {
        MarchWorldTest::SetUp();
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\n",
            "Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n",
            "Name = Canal\r\nKind = 4\r\nIsExclusive = 0\r\nAttributes = *Is_Canal*\r\n",
        });
        // Seven is appended behind Five and Six, which is why it is fetched at index 2. Loyalty
        // side 0 makes it Five's ally.
        Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 7));
        Seven = Game->Factions()->Get(2);
        Seven->LoyaltySide = 0;
        Regions->Get(FirstSea)->SetTerrainType(1);
        // The order of the pairs matters, since neighbours are visited in the order they were
        // linked. The harbour meets FirstSea before SecondSea, so a fleet leaving it heads for
        // region 5. SecondSea meets the harbour before the shore, on which the strait cases rest.
        // Both directions are added because a link runs one way.
        for (auto [a, b] : {std::pair{Harbour, FirstSea}, std::pair{Harbour, SecondSea}, std::pair{Harbour, 3},
                            std::pair{SecondSea, Shore}, std::pair{FirstSea, 3}, std::pair{0, 1}, std::pair{1, 2}}) {
            Regions->Get(a)->Links.AddLink(b);
            Regions->Get(b)->Links.AddLink(a);
        }
        // Twelve hostile elements close a water region. Guns on its shore shift the balance by
        // six: friendly ones lower the hostile side, enemy ones raise it. With these values 12 - 6
        // = 6 leaves it open and 6 + 6 = 12 just closes it.
        USettings::bloMinSUToBlockade = 12;
        USettings::bloAdjFriendlyFort = -6;
        USettings::bloAdjEnemyFort = 6;
        USettings::bmbRange = 5;
        // Level 2 is what Guns gives its batteries, so they just qualify to fire, and a battery
        // set to level 0 falls silent.
        USettings::bmbMinEntrenchLevel = 2;
        USettings::rulStraitBlockOn = false;
        ClearLog();
    }
    // The settings are static and outlive the fixture, so values left behind would leak into the
    // tests that follow. The log watcher is removed here too, in case a test ends early while its
    // lambda still refers to a local variable. The global definitions pointer is reset while
    // StrucDefs still owns the object, which is destroyed after TearDown.
    void TearDown() override {
        USettings::bloMinSUToBlockade = Saved.MinSU;
        USettings::bloAdjFriendlyFort = Saved.Friendly;
        USettings::bloAdjEnemyFort = Saved.Enemy;
        USettings::bmbRange = Saved.Range;
        USettings::bmbMinEntrenchLevel = Saved.Entrench;
        USettings::rulSupply = Saved.Supply;
        USettings::rulCommerceMode = Saved.CommerceMode;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        UProfiler::SetLogWatcher(nullptr);
        UStrucDef::StrucDefs = nullptr;
        MarchWorldTest::TearDown();
    }

    TRegionCmns* Commons() const { return Game->RegionCmns(); }
    void Rebuild() const { ASSERT_TRUE(Commons()->BaseUpdates()); }
    // Asking for a record makes it when there is none. Where the absence of a record matters, the
    // tests call Fetch with false instead.
    TRegion* Record(TFaction* faction, int32_t region) const { return faction->GetRegions().Fetch(region, true); }
    // A stack of the faction in the region with one unit of the type
    // holding that many elements.
    TGroup* Stack(TFaction* faction, int32_t region, int32_t type, int32_t elements) {
        TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        EXPECT_NE(group, nullptr);
        const int32_t model = type == Warships     ? ShipModel
                              : type == Transports ? TransportModel
                              : type == Merchants  ? MerchantModel
                                                   : GunModel;
        TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
        EXPECT_TRUE(unit && unit->CreateSubUnits(model, elements, "", -1, -1));
        group->Update(4);
        return group;
    }
    // An entrenched battery: it can bombard ships next to its region.
    TGroup* Guns(TFaction* faction, int32_t region) {
        // Two elements at entrenchment 2, the minimum set in SetUp. Tests lower the level
        // afterwards to get a battery that cannot fire.
        TGroup* group = Stack(faction, region, Battery, 2);
        group->SetEntrenchLevel(2);
        return group;
    }
    // Each stack is removed through its own faction, as one list may mix several owners. Clearing
    // the list keeps pointers to dead stacks out of the next case.
    static void Kill(std::vector<TGroup*>& groups) {
        for (TGroup*& group : groups) group->GetFaction()->KillGroup(group, false);
        groups.clear();
    }
    static std::vector<int32_t> MessageKinds(const TFaction* faction) {
        std::vector<int32_t> kinds;
        const TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) kinds.push_back(events.Get(i)->SubType);
        return kinds;
    }

    TFaction* Seven = nullptr;
    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    // The initialisers run when the fixture is constructed, before SetUp changes the settings, so
    // they hold the values found on entry.
    struct {
        int32_t MinSU = USettings::bloMinSUToBlockade, Friendly = USettings::bloAdjFriendlyFort,
                Enemy = USettings::bloAdjEnemyFort, Range = USettings::bmbRange,
                Entrench = USettings::bmbMinEntrenchLevel, Supply = USettings::rulSupply,
                CommerceMode = USettings::rulCommerceMode, DiplomacyMode = USettings::rulDiplomacyMode;
    } Saved;
};

// Friendly means the whole side, so asking for Five includes Seven, and the mask bits combine.
// Without a mask the elements are 3 + 2 + 4 = 9 friendly and 5 + 1 = 6 hostile. Bit 0x1 drops
// Seven's passive 4, leaving 5; bit 0x20 drops the transports; both together leave Five's 3
// frigates against Six's 5. The 7 ships in the harbour region must not show up in any sum.
TEST_F(RegionHarbourTest, FriendlyAndHostileNavalCountsByMask) {
    Stack(Five, SecondSea, Warships, 3);
    Stack(Five, SecondSea, Transports, 2);
    Stack(Seven, SecondSea, Warships, 4)->SetPosture(2); // an allied passive stack
    Stack(Six, SecondSea, Warships, 5);
    Stack(Six, SecondSea, Transports, 1);
    Stack(Five, Harbour, Warships, 7); // elsewhere
    Rebuild();
    struct Case {
        int32_t Mask;
        bool Elements;
        int32_t Friendly, Hostile;
    } const cases[] = {
        {0, false, 3, 2},          // units: Five's two, Seven's one
        {0, true, 9, 6},           // elements
        {0x21, true, 3, 5},        // the blockade count: no passive stacks, no support elements
        {0x20, false, 2, 1},       // support-only units left out
        {0x1, true, 5, 6},         // passive stacks left out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Commons()->GetFriendlyGroupsNb(2, Five->UID, SecondSea, c.Mask, c.Elements), c.Friendly)
            << c.Mask << " " << c.Elements;
        EXPECT_EQ(Commons()->GetEnemyGroupsNb(2, Five->UID, SecondSea, c.Mask, c.Elements), c.Hostile)
            << c.Mask << " " << c.Elements;
    }
    EXPECT_EQ(Commons()->GetFriendlyGroupsNb(0, Five->UID, SecondSea, 0, false), 0); // the kind must match
    EXPECT_EQ(Commons()->GetFriendlyGroupsNb(2, Six->UID, SecondSea, 0, true), 6);    // Six counts its own
    EXPECT_TRUE(Log().empty());
}

// The harbour closes when every water neighbour is blockaded; one open region is enough to keep it
// working. A region is blockaded once hostile elements, less friendly ones, plus the gun
// adjustment, reach 12. For example 16 - 5 = 11 stays open while 17 - 5 = 12 closes, and 17 - 6 =
// 11 stays open thanks to the guns.
TEST_F(RegionHarbourTest, HostileSuperiorityBeyondTheWaterNeighboursBlockadesTheHarbour) {
    PlaceStructure(Five, Harbour, HarbourDef, 2);
    TRegion* record = Record(Five, Harbour);
    struct Case {
        const char* Name;
        int32_t HostileFirst, HostileSecond, FriendlySecond;
        TFaction* GunsOnShore; // next to the second water region only
        bool Operating;
    } const cases[] = {
        {"the first water region is free", 11, 12, 0, nullptr, true},
        {"11 in the second", 12, 11, 0, nullptr, true},
        {"12 in both", 12, 12, 0, nullptr, false},
        {"allied guns next to the second: 12 - 6", 12, 12, 0, Seven, true},
        {"own guns count as allied", 12, 17, 0, Five, true},
        {"enemy guns: 6 + 6", 12, 6, 0, Six, false},
        {"five friendly against 16", 12, 16, 5, nullptr, true},
        {"five friendly against 17", 12, 17, 5, nullptr, false},
    };
    std::vector<TGroup*> placed;
    for (const Case& c : cases) {
        placed.push_back(Stack(Six, FirstSea, Warships, c.HostileFirst));
        placed.push_back(Stack(Six, SecondSea, Warships, c.HostileSecond));
        // If these nine counted, the case with 11 warships in the second region would come to 20
        // and close the harbour.
        placed.push_back(Stack(Six, SecondSea, Transports, 9)); // support elements never count
        if (c.FriendlySecond > 0) placed.push_back(Stack(Seven, SecondSea, Warships, c.FriendlySecond));
        if (c.GunsOnShore) placed.push_back(Guns(c.GunsOnShore, Shore));
        Rebuild();
        record->CalcOperatingHarbor();
        EXPECT_EQ(record->HarborOperating, c.Operating) << c.Name;
        EXPECT_EQ(record->IsBlockaded(), !c.Operating) << c.Name;
        EXPECT_FALSE(record->HarborLandlocked) << c.Name;
        Kill(placed);
    }
    // The water regions' records were made for the test, nothing else.
    EXPECT_NE(Five->GetRegions().Fetch(FirstSea, false), nullptr);
    // Region 3 borders the harbour too, but it is land and has no part in the blockade, so no
    // record is made for it.
    EXPECT_EQ(Five->GetRegions().Fetch(3, false), nullptr);
    EXPECT_TRUE(Log().empty());
}

// Landlocked is reported for a harbour of one's own without a water neighbour: Inland borders land
// regions 0 and 2. A record without a harbour is not landlocked, even where another faction's
// harbour stands in the region. IsBlockaded is true in all three cases with no ship on the map, so
// it means that the harbour does not operate, whatever the cause.
TEST_F(RegionHarbourTest, LandlockedAndHarbourlessRecords) {
    PlaceStructure(Five, Inland, HarbourDef, 1);
    PlaceStructure(Five, 3, FortDef, 1);
    PlaceStructure(Six, Shore, HarbourDef, 1); // Five may not dock in Six's harbour
    PlaceStructure(Five, Shore, FortDef, 1);
    Rebuild();
    struct Case {
        int32_t Region;
        bool Landlocked;
    } const cases[] = {{Inland, true}, {3, false}, {Shore, false}};
    for (const Case& c : cases) {
        TRegion* record = Record(Five, c.Region);
        // Both flags start as true, so a false afterwards shows that the calculation reset them
        // and did not just leave a default.
        record->HarborOperating = record->HarborLandlocked = true; // cleared first
        record->CalcOperatingHarbor();
        EXPECT_FALSE(record->HarborOperating) << c.Region;
        EXPECT_TRUE(record->IsBlockaded()) << c.Region;
        EXPECT_EQ(record->HarborLandlocked, c.Landlocked) << c.Region;
    }
    EXPECT_TRUE(Log().empty());
}

// The margin is what the hostile side still needs to reach the threshold: 12 less the friendly
// warships of the whole side, 3 + 2. The four transports are support and change nothing.
TEST_F(RegionHarbourTest, BlockadeMarginAndBombardmentNextToAWaterRegion) {
    TRegion* sea = Record(Five, SecondSea);
    Stack(Five, SecondSea, Warships, 3);
    Stack(Seven, SecondSea, Warships, 2);
    Stack(Five, SecondSea, Transports, 4);
    Rebuild();
    EXPECT_EQ(sea->GetBlockadeMargin(), 7); // 12 - 5
    EXPECT_FALSE(sea->IsFriendBombarding());
    EXPECT_FALSE(sea->IsEnemyBombarding());
    EXPECT_EQ(sea->GetEnemyBombardPower(), 0);

    TGroup* own = Guns(Five, Shore);
    TGroup* enemy = Guns(Six, Shore);
    TGroup* fort = Guns(Six, Harbour);
    fort->SetEntrenchLevel(0);
    fort->SetInCity(1); // a stack inside a structure next to the water counts when it can fire
    Guns(Six, 3);       // next to the first water region only
    Stack(Six, Shore, Warships, 2);
    Rebuild();
    EXPECT_TRUE(sea->IsFriendBombarding());
    EXPECT_TRUE(sea->IsEnemyBombarding());
    EXPECT_EQ(sea->GetEnemyBombardPower(), enemy->GetPower()); // the unentrenched one cannot fire
    // The new level counts without a rebuild, so the bombardment queries read the entrenchment
    // from the stacks themselves.
    fort->SetEntrenchLevel(2);
    EXPECT_EQ(sea->GetEnemyBombardPower(), enemy->GetPower() + fort->GetPower());
    // Two enemy batteries can fire by now, yet the enemy adjustment enters once: 12 - (5 + 6 - 6)
    // = 7. Counted per stack it would give 12 - (5 + 6 - 12) = 13.
    EXPECT_EQ(sea->GetBlockadeMargin(), 12 - (5 + 6 - 6));

    // Regions out of play are left out.
    Commons()->Get(Shore)->BlockState = 2;
    // Five's own guns stand on the shore alone, so they drop out with it, while Six's fort in the
    // harbour region still fires.
    EXPECT_FALSE(sea->IsFriendBombarding());
    EXPECT_EQ(sea->GetEnemyBombardPower(), fort->GetPower());
    Commons()->Get(Shore)->BlockState = 0;

    // Under the strait rule only a StraitBlock region has bombardment next to
    // it, and the scan ends at the first land neighbour without the mark
    // (the water region's neighbours: the harbour region, then the shore).
    USettings::rulStraitBlockOn = true;
    // The harbour region comes first in the scan. Without its mark the scan stops at once and the
    // shore's guns are lost although the shore is marked: power 0. With the mark on the harbour
    // alone, the fort is counted before the scan stops at the shore.
    struct Case {
        int32_t Sea, HarbourMark, ShoreMark;
        bool Friend;
        int32_t EnemyPower;
    } const cases[] = {
        {0, 1, 1, false, 0},
        {1, 1, 1, true, enemy->GetPower() + fort->GetPower()},
        {1, 0, 1, false, 0},
        {1, 1, 0, false, fort->GetPower()},
    };
    for (const Case& c : cases) {
        Regions->Get(SecondSea)->StraitBlock = c.Sea;
        Regions->Get(Harbour)->StraitBlock = c.HarbourMark;
        Regions->Get(Shore)->StraitBlock = c.ShoreMark;
        EXPECT_EQ(sea->IsFriendBombarding(), c.Friend) << c.Sea << c.HarbourMark << c.ShoreMark;
        EXPECT_EQ(sea->GetEnemyBombardPower(), c.EnemyPower) << c.Sea << c.HarbourMark << c.ShoreMark;
    }
    EXPECT_NE(own, nullptr);
    EXPECT_TRUE(Log().empty());
}

// The link to the shore leads to a region whose common has been taken out, so the harbour
// calculation reports an error on reaching it. The watcher turns that report into an exception,
// and the method must catch it, log it with the step and region it had reached, and return
// normally.
TEST_F(RegionHarbourTest, AFailureIsLoggedWithItsStep) {
    // Region 0 gets a water neighbour the region commons do not hold.
    Regions->Get(Shore)->SetTerrainType(1);
    Regions->Get(0)->Links.AddLink(Shore);
    PlaceStructure(Five, 0, HarbourDef, 1);
    Rebuild();
    std::unique_ptr<TRegionCmn> lost = Commons()->Extract(Shore);
    USettings::FullDebug = true;
    bool thrown = false;
    // The catch block logs with severity 3 as well. The flag lets that second message through;
    // without it the watcher would throw again from inside the handler.
    UProfiler::SetLogWatcher([&thrown](int32_t severity, int32_t, const std::string&) {
        if (severity == 3 && !thrown) {
            thrown = true;
            throw std::runtime_error("commons damaged");
        }
    });
    TRegion* record = Record(Five, 0);
    // Set beforehand to show that a calculation that fails midway leaves the harbour closed, not
    // in its earlier state.
    record->HarborOperating = true;
    record->CalcOperatingHarbor();
    // The lambda holds a reference to a local variable, so it is taken out as soon as the call is
    // over. The extracted common then goes back to its list, which owns it again.
    UProfiler::SetLogWatcher(nullptr);
    Commons()->Add(std::move(lost));
    EXPECT_FALSE(record->HarborOperating);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), Line(3, {"TRegion.CalcOperatingHarbor", "Exception caught:", "commons damaged",
                                   "Calculating blockades", "Region:", "R0", "0"}));
}

// The argument selects the passes: 4 leaves the harbours untouched, 16 runs the blockade
// calculation over the records of all factions shown here, Five's and Six's alike.
TEST_F(RegionHarbourTest, TheRegionCommonsRecalculationRunsTheHarbourPass) {
    PlaceStructure(Five, Harbour, HarbourDef, 2);
    PlaceStructure(Six, Inland, HarbourDef, 2);
    TRegion* open = Record(Five, Harbour);
    TRegion* locked = Record(Six, Inland);
    Game->CalcRegionCommons(4); // the base updates alone
    EXPECT_FALSE(open->HarborOperating);
    Game->CalcRegionCommons(16);
    EXPECT_TRUE(open->HarborOperating);
    EXPECT_TRUE(locked->HarborLandlocked);
    Stack(Six, FirstSea, Warships, 12);
    Stack(Six, SecondSea, Warships, 12);
    // With 12 hostile elements in both water regions the harbour is due to close. While updates
    // are suspended, BlockadeUpdates still answers true but changes nothing, so the old state
    // holds until the next pass.
    Commons()->UpdatesSuspended = true;
    EXPECT_TRUE(Commons()->BlockadeUpdates());
    EXPECT_TRUE(open->HarborOperating);
    Commons()->UpdatesSuspended = false;
    Game->CalcRegionCommons(16);
    EXPECT_FALSE(open->HarborOperating);
    EXPECT_TRUE(Log().empty());
}

// Regions 0 and 2 are both land, so the fleet has nowhere to go. The empty stack is removed as
// well, but without a message, and the battery stays. The result is false although stacks were
// removed, unlike in a region with a water neighbour, where a destroyed fleet gives true.
TEST_F(RegionHarbourTest, AFleetInALandlockedRegionIsDestroyed) {
    PlaceStructure(Six, Inland, FortDef, 1);
    TGroup* fleet = Stack(Five, Inland, Warships, 2);
    // The name is copied now because the stack no longer exists when the event and the log line
    // are compared with it.
    const std::string fleetName = fleet->GetName();
    TGroup* empty = Five->CreateGroup(Inland, -2, "Stack", 0, 0, false, 1);
    TGroup* army = Guns(Five, Inland);
    Rebuild();
    USettings::FullDebug = true;
    TRegion* record = Record(Five, Inland);
    EXPECT_FALSE(record->CheckEjectFleets(true));
    EXPECT_EQ(record->GetGroups().Count(), 1);
    EXPECT_EQ(record->GetGroups().Get(0), army);
    ASSERT_EQ(MessageKinds(Five), std::vector<int32_t>{FleetDestroyed}); // none for the empty stack
    EXPECT_EQ(Five->GetGameEvents().Get(0)->Name, fleetName);
    EXPECT_EQ(Five->GetGameEvents().Get(0)->RegionUID, Inland);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"TRegion.CheckEjectFleets", "Faction", Five->GetName(),
                                                        "Fleet in landlocked region, check region adjacencies in:",
                                                        "1", "R1", fleetName, "destroyed"})});
    EXPECT_NE(empty, nullptr);
}

// Capture is tried first, and it needs the flag and either support ships or a fleet that is held
// in place. Otherwise the fleet is sent to the neighbouring water region, provided its faction has
// a record there; without one it is destroyed. The call returns true for all three outcomes.
TEST_F(RegionHarbourTest, AFleetWhereItMayNotDockIsCapturedMovedOrDestroyed) {
    PlaceStructure(Six, 3, FortDef, 1); // Six controls region 3, beside the first water region
    TGroup* captor = Guns(Six, 3);
    struct Case {
        const char* Name;
        int32_t Type;
        bool Fixed, Capture, SeaRecord;
        const char* Outcome;
    } const cases[] = {
        {"transports taken", Transports, false, true, true, "captured"},
        {"warships are not taken", Warships, false, true, true, "moved"},
        {"a fleet held in place is taken", Warships, true, true, true, "captured"},
        {"no capture asked", Transports, false, false, true, "moved"},
        {"no record of the water region", Transports, false, false, false, "destroyed"},
    };
    for (const Case& c : cases) {
        Five->GetGameEvents().Clear();
        Six->GetGameEvents().Clear();
        // An earlier case has already made Five's record of the water region, so it must be
        // removed for the case that needs it missing.
        if (TRegion* sea = Five->GetRegions().Fetch(FirstSea, false); sea && !c.SeaRecord)
            Five->GetRegions().RemoveRegion(sea);
        if (c.SeaRecord) Record(Five, FirstSea);
        TGroup* fleet = Stack(Five, 3, c.Type, 2);
        if (c.Fixed) fleet->GetUnit(0)->Fixed = 2;
        Rebuild();
        TRegion* record = Record(Five, 3);
        EXPECT_TRUE(record->CheckEjectFleets(c.Capture)) << c.Name;
        const std::string outcome = c.Outcome;
        // A moved fleet is still listed in region 3: it has been given a new destination, shown by
        // EndSubSpace and the target position, and has not travelled yet.
        EXPECT_EQ(record->GetGroups().Count(), outcome == "moved" ? 1 : 0) << c.Name;
        EXPECT_EQ(MessageKinds(Six), outcome == "captured" ? std::vector<int32_t>{FleetCaptured}
                                                           : std::vector<int32_t>{})
            << c.Name;
        EXPECT_EQ(MessageKinds(Five), outcome == "destroyed" ? std::vector<int32_t>{FleetDestroyed}
                                                             : std::vector<int32_t>{})
            << c.Name;
        if (outcome == "moved") {
            EXPECT_EQ(fleet->EndSubSpace, FirstSea) << c.Name;
            int32_t x = -1, y = -1;
            Game->GetCoo(Five, FirstSea, 2, x, y);
            EXPECT_EQ(std::pair(fleet->DestPosX, fleet->DestPosY), std::pair(x, y)) << c.Name;
            // The surviving fleet is removed so that the next case starts with no stack of Five in
            // the region. In the other outcomes it is already gone, and its pointer must not be
            // used.
            Five->KillGroup(fleet, false);
        }
        if (outcome == "captured") {
            // The ships sail on as a fleet of their captor.
            const TRegion* held = Record(Six, 3);
            // The prize becomes a stack of its own behind the captor, whose single unit is
            // unchanged.
            ASSERT_EQ(held->GetGroups().Count(), 2) << c.Name;
            EXPECT_EQ(held->GetGroups().Get(0), captor);
            EXPECT_EQ(captor->Count(), 1) << c.Name;
            TGroup* taken = held->GetGroups().Get(1);
            EXPECT_EQ(taken->GetUnit(0)->FactionUID, Six->UID) << c.Name;
            EXPECT_EQ(Six->GetGameEvents().Get(0)->OtherFactionUID, Five->UID) << c.Name;
            Six->KillGroup(taken, false);
        }
    }
    EXPECT_TRUE(Log().empty());
}

// False means that no fleet had to leave, even with capture allowed and Six's fort in the region.
// The canal belongs to Seven, so an ally's canal is enough to let Five's ships stay.
TEST_F(RegionHarbourTest, FleetsStayWhereTheyMayDockOrACanalRuns) {
    PlaceStructure(Six, 3, FortDef, 1);
    TGroup* fleet = Stack(Five, 3, Warships, 2);
    Rebuild();
    TRegion* record = Record(Five, 3);
    PlaceStructure(Seven, 3, CanalDef, 1);
    Rebuild();
    EXPECT_FALSE(record->CheckEjectFleets(true));
    // The canal is removed so that the second check depends on Five's harbour alone.
    Record(Seven, 3)->RemoveStructure(Record(Seven, 3)->GetStructures().Get(0));
    PlaceStructure(Five, 3, HarbourDef, 1);
    Rebuild();
    EXPECT_FALSE(record->CheckEjectFleets(true));
    EXPECT_TRUE(record->HasDockedFleet());
    EXPECT_EQ(fleet->EndSubSpace, 3);
    EXPECT_FALSE(Record(Six, 3)->HasDockedFleet());
    EXPECT_TRUE(MessageKinds(Five).empty());
    EXPECT_TRUE(Log().empty());
}

// Leaving a structure costs a stack its entrenchment, 3 to 0, and gives it special order 5; the
// battery already outside keeps its level 2. The last argument extends the call to the stacks of
// factions granting passage, which is why Seven's battery stays inside until the third call. The
// result tells whether any stack left.
TEST_F(RegionHarbourTest, StacksLeaveTheStructuresAndFleetsPutToSea) {
    PlaceStructure(Six, Harbour, HarbourDef, 1);
    TGroup* inside = Guns(Five, Harbour);
    inside->SetInCity(1);
    inside->SetEntrenchLevel(3);
    TGroup* outside = Guns(Five, Harbour);
    TGroup* fleet = Stack(Five, Harbour, Warships, 2);
    TGroup* allied = Guns(Seven, Harbour);
    allied->SetInCity(1);
    // The fleet can be sent only to a water region of which its faction has a record.
    Record(Five, FirstSea);
    Rebuild();
    USettings::rulDiplomacyMode = 1; // the same side gives passage
    EXPECT_TRUE(Commons()->LeaveStructures(Five, Harbour, false));
    EXPECT_EQ(std::vector<int32_t>({inside->InCity, inside->EntrenchLevel, outside->EntrenchLevel}),
              std::vector<int32_t>({0, 0, 2}));
    EXPECT_TRUE(inside->HasSpecOrder(5));
    EXPECT_FALSE(outside->HasSpecOrder(5));
    EXPECT_EQ(fleet->EndSubSpace, FirstSea);
    EXPECT_EQ(allied->InCity, 1);
    EXPECT_FALSE(Commons()->LeaveStructures(Five, Harbour, false)); // nobody left inside
    EXPECT_TRUE(Commons()->LeaveStructures(Five, Harbour, true));   // Seven gives Five passage
    EXPECT_EQ(allied->InCity, 0);
    EXPECT_TRUE(Log().empty());
}

// Each transport element carries 10, so two give 20. Supply mode 1 counts the commerce ships
// alone, 2 x 3 = 6; mode 2 takes the larger of 6 and 20. Under commerce mode 2, a request for
// commerce only gives 0 outside a commerce region. The battery adds nothing to the naval power.
TEST_F(RegionHarbourTest, ShippingCapacityAndNavalPower) {
    GiveAbility(TransportModel, 2, 2, 1, {{0, 10}});
    TGroup* merchants = Stack(Five, Harbour, Merchants, 2);
    TGroup* transports = Stack(Five, Harbour, Transports, 2);
    Guns(Five, Harbour);
    TRegion* record = Record(Five, Harbour);
    EXPECT_EQ(record->GetTransportCapacity(false), 20);
    EXPECT_EQ(record->GetNavalPower(), merchants->GetPower() + transports->GetPower());
    struct Case {
        int32_t Supply, CommerceMode;
        bool CommerceOnly, CommerceRegion;
        int32_t Shipping;
    } const cases[] = {
        {1, 0, false, false, 6},  // the commerce ships
        {2, 0, false, false, 20}, // or the transport capacity when larger
        {2, 2, true, false, 0},   // not a commerce zone
        {2, 2, true, true, 20},
        {1, 2, true, true, 6},
    };
    for (const Case& c : cases) {
        USettings::rulSupply = c.Supply;
        USettings::rulCommerceMode = c.CommerceMode;
        Regions->Get(Harbour)->IsCommerce = c.CommerceRegion;
        EXPECT_EQ(record->GetShippingCapacity(c.CommerceOnly), c.Shipping) << c.Supply << c.CommerceMode;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionHarbourTest, ATransferShutsTheLosersHarbourAndSendsItsFleetsOut) {
    PlaceStructure(Six, Harbour, HarbourDef, 2);
    TGroup* fleet = Stack(Six, Harbour, Warships, 2);
    Game->CalcRegionCommons(16); // the harbour test makes Six's records of both water regions
    TRegion* lost = Record(Six, Harbour);
    ASSERT_TRUE(lost->HarborOperating);
    ASSERT_TRUE(lost->HasDockedFleet());
    // No recalculation follows before the checks, so the transfer itself has to close the loser's
    // harbour and order its fleet out. FirstSea is chosen as the first water neighbour linked to
    // the harbour region.
    EXPECT_TRUE(Commons()->TransfertStruc(Five, Harbour, true, 3, -1, false, false));
    EXPECT_FALSE(lost->HarborOperating);
    EXPECT_EQ(fleet->EndSubSpace, FirstSea);
    EXPECT_TRUE(Record(Five, Harbour)->GetHarbor() != nullptr);
    EXPECT_TRUE(Log().empty());
}

} // namespace
