// The supply phases of the pre-turn sequence over the hosting tests' small
// game: the eight regions in a line, each linked to its neighbours (land 4
// days a step), faction 5 ("Borea", human) holding the records of the land
// regions at full control, its supply-network asset a wagon train.
#include "turn/HostingTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These are positions in the list of texts that SetUp hands to LoadStructureDefs, so the order
// there and the numbers here must be changed together.
constexpr int32_t DepotDef = 0, StoreDef = 1, CampDef = 2, ArsenalDef = 3, HarbourDef = 4;

// Fixture that calls single supply phases on Host() and reads the results from the region records
// and stacks. A test usually places structures and stacks, calls Rebuild, sets the stocks by hand
// and then runs one phase. Settings are shared statics, so SetUp gives them plain values and
// TearDown restores them from Saved.
class SupplyPhasesTest : public HostingTest {
protected:
    // The unit texts in SetUp repeat these numbers: "ModelType0 = 7|1" means one element of
    // SupplyWagons. Changing a number here without the matching text would give the unit another
    // model.
    static constexpr int32_t SupplyWagons = 7, Fusiliers = 8, Levies = 9, Transports = 10, Raiders = 11,
                             Foragers = 12;
    static constexpr int32_t SupplyColumn = 5, Battalion = 6, Band = 7, Flotilla = 8, RaiderBand = 9,
                             ForagerBand = 10;

    void SetUp() override {
        HostingTest::SetUp();
        Model(SupplyWagons, "Name = Supply Wagons\r\nFamily = 72\r\nHits = 4\r\nSupplyStore = 20\r\n");
        // Storage 10 and usage 5 mean that a full Fusiliers element lasts two turns. Ten hits let
        // it survive a turn without supply, which the test of fed and punished units relies on.
        Model(Fusiliers, "Name = Fusiliers\r\nFamily = 23\r\nHits = 10\r\nSupplyStore = 10\r\nSupplyUsage = 5\r\n"
                         "SupHitPen = 10\r\n");
        // With a single hit and a penalty of 100 this model dies in its first turn without supply.
        Model(Levies, "Name = Levies\r\nFamily = 23\r\nHits = 1\r\nSupplyStore = 10\r\nSupplyUsage = 5\r\n"
                      "SupHitPen = 100\r\n");
        Model(Transports, "Name = Transports\r\nFamily = 92\r\nHits = 4\r\nMove Type = 7\r\n");
        Model(Raiders, "Name = Raiders\r\nFamily = 23\r\nHits = 5\r\nAttributes = *fullpillage*\r\n");
        Model(Foragers, "Name = Foragers\r\nFamily = 23\r\nHits = 5\r\nAttributes = *pillage*\r\n");
        LoadModels();
        Unit(SupplyColumn, "Name = Supply Column\r\nModelType0 = 7|1\r\n");
        Unit(Battalion, "Name = Fusilier Battalion\r\nModelType0 = 8|1\r\n");
        Unit(Band, "Name = Levy Band\r\nModelType0 = 9|1\r\n");
        Unit(Flotilla, "Name = Transport Flotilla\r\nModelType0 = 10|1\r\n");
        Unit(RaiderBand, "Name = Raider Band\r\nModelType0 = 11|1\r\n");
        Unit(ForagerBand, "Name = Forager Band\r\nModelType0 = 12|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        // The static holds a bare pointer while UnitDefs owns the list, so it has to be set again
        // whenever the list is replaced. NewGame comes after this, so that it sees the new types.
        UUnitDef::ListUnitDefs = UnitDefs.get();
        NewGame(); // over the new models and unit types
        // Each transport element carries 3 points of the stack's transport.
        Carry.UID = 100;
        Carry.Kind = 2;
        Carry.Appliance = 2;
        Carry.Family = 1;
        Carry.Params[TAbiDef::AreaSlot] = -1;
        Carry.Params[0] = 3;
        auto entry = std::make_unique<TAbiModel>();
        entry->AbilityUID = Carry.UID;
        // The model keeps a pointer to the fixture's Carry, not a copy, so Carry must outlive the
        // use of this ability.
        entry->Def = &Carry;
        entry->Level = 1;
        UModels::Models->Item(Transports)->Abilities.Add(std::move(entry));
        // Terrain 0 costs 4 days for all fourteen movement types. Terrain 1 costs 3 for types 7
        // and 9 and 3000 for the others, the same figure the distance test expects where there is
        // no path. The Transports model has type 7, so it can move there.
        for (int32_t mt = 0; mt < 14; ++mt) {
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = 4;
            for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = mt == 7 || mt == 9 ? 3 : 3000;
        }
        // Links are entered from both sides, so supply can travel either way along the line.
        // Regions 0 and 7 are the ends and have one neighbour.
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        // The order must match the constants at the top. The tests place structures with a level
        // of 1, which reaches MinLevelSend 1 of the Depot but not the 9 of the others, so in the
        // land passes the depot's region is the one that gives.
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = Depot\r\nKind = 3\r\nSupplyWant = 6\r\nAmmoWant = 3\r\nMinLevelSend = 1\r\nSupplyProd = 7\r\n",
            "Name = Store\r\nKind = 1\r\nSupplyWant = 4\r\nMinLevelSend = 9\r\n",
            "Name = Camp\r\nKind = 1\r\nSupplyWant = 6\r\nMinLevelSend = 9\r\n",
            "Name = Arsenal\r\nKind = 1\r\nMinLevelSend = 9\r\nFillAmmo = 1\r\n",
            "Name = Harbour\r\nKind = 0\r\nMinLevelSend = 9\r\n",
        });
        // These pointers belong to the game made by NewGame above; fetching them earlier would
        // leave them pointing at the previous one.
        Commons = Game->RegionCmns();
        A = Game->Factions()->Get(0);
        B = Game->Factions()->Get(1);
        A->TransportAssets = "0|0|2|0";
        // Region 6 is water and is left out. Full control does not by itself make an owner: the
        // spoilage and decay tests count region 5 as owned by nobody.
        for (int32_t r : {0, 1, 2, 3, 4, 5, 7}) A->GetRegions().Fetch(r, true)->SetControl(100);
        // Plain starting values: advanced rules, phases on every turn, one land pass, and no
        // decay. Changes in a stock then come from the phase under test alone.
        USettings::rulSupply = 2;
        USettings::rulSupplyFrequency = 1;
        USettings::supNbIter = 1;
        USettings::supMaxDistanceInDays = 20;
        USettings::rulSupplyDecay = false;
        USettings::CountrySideSupply = false;
        // Cleared last, so that ExpectOnlyTimings does not see messages from the set-up.
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSupply = Saved.Supply;
        USettings::rulSupplyFrequency = Saved.Frequency;
        USettings::supNbIter = Saved.NbIter;
        USettings::supMaxDistanceInDays = Saved.MaxDistance;
        USettings::rulSupplyDecay = Saved.Decay;
        USettings::CountrySideSupply = Saved.CountrySide;
        USettings::supMinDecayPerc = Saved.MinDecay;
        USettings::supSSLLandBase = Saved.LandBase;
        USettings::supSSLMinimum = Saved.SSLMinimum;
        USettings::supSSLPerStrucWantH = Saved.PerWant;
        USettings::supSSLPerDevH = Saved.PerDev;
        USettings::supSSLNatSelf = Saved.NatSelf;
        USettings::supSSLIfNatNotEnemy = Saved.NatNotEnemy;
        USettings::supMaxDecayPerc = Saved.MaxDecay;
        USettings::Verbosity_Supp = false;
        USettings::FullDebug = Saved.FullDebug;
        UGlobVar::NumTurnsInRow = 1;
        // Prepared dice left behind would decide the rolls of a later test.
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = Saved.Cursor;
        // The fixture owns the definitions through StrucDefs and frees them when it is destroyed,
        // so the static must let go of them before that.
        UStrucDef::StrucDefs = nullptr;
        HostingTest::TearDown();
    }

    // Has to run after structures or stacks are placed and before a phase, so that the region
    // records take them into account. Stocks survive it:
    // StackLoadsAtMostItsRoomAndFarRecipientsGetNothing rebuilds between two runs and still finds
    // 25 points.
    void Rebuild() const { EXPECT_TRUE(Commons->BaseUpdates()); }
    TRegionCmn& Cmn(int32_t region) const { return *Commons->Get(region); }
    // A stack of the faction in the region with one unit of the type whose
    // elements hold the supply (the first element all of it).
    TGroup* StackWithSupply(TFaction* faction, int32_t region, int32_t type, int32_t supply) {
        TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
        EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        // The amount is set without regard to what one element can store; a Brigade given 72 holds
        // all of it in its first element. Ammunition and power start at 0, so what a test finds
        // there later was added by the phase.
        for (int32_t e = 0; e < unit->Count(); ++e) {
            unit->GetSubUnit(e)->Supply = e == 0 ? supply : 0;
            unit->GetSubUnit(e)->Ammo = unit->GetSubUnit(e)->Power = 0;
        }
        return group;
    }
    // Slot 0 is supply; SimpleRulesGiveFivePointsPerRegionPoint reads ammunition from slot 1 of
    // the same method.
    static int32_t SupplyOf(const TGroup* group) { return group->GetTotalCurrentSupplies(0); }
    // Searches all factions for a unit named "HostUnit". The tests expect none after a
    // distribution, so that no helper unit stays in the game.
    bool HasHostUnit() const {
        for (int32_t f = 0; f < Game->Factions()->Count(); ++f) {
            const TFaction* faction = Game->Factions()->Get(f);
            for (int32_t g = 0; g < faction->Count(); ++g)
                for (int32_t u = 0; u < faction->Get(g)->Count(); ++u)
                    if (faction->Get(g)->GetUnit(u)->Name == "HostUnit") return true;
        }
        return false;
    }
    // Turns events into texts that can be compared. Category 1 gives the title and three parts, as
    // in "strNPSUsed|R6|39|60", and an empty last part leaves a bar at the end. Other events give
    // the subtype and the name, as in "35|Stack".
    static std::vector<std::string> Keys(TFaction* faction) {
        std::vector<std::string> keys;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* e = events.Get(i);
            keys.push_back(e->Category == 1 ? e->Title + "|" + e->Sub1 + "|" + e->Sub2 + "|" + e->Sub3
                                            : std::to_string(e->SubType) + "|" + e->Name);
        }
        return keys;
    }
    // The main log holds the distribution's time and nothing else.
    void ExpectOnlyTimings() const {
        // Searching backwards from position 0 can match just at the start of the line, so this
        // checks the beginning of the text.
        for (const std::string& line : Log()) EXPECT_EQ(line.rfind("MakeSupplyDistribution", 0), 0u) << line;
    }
    // The host log grows during a test, so callers that run a phase several times take the count
    // before and after and compare the difference.
    int32_t CountLines(const std::string& text) {
        int32_t n = 0;
        for (const std::string& line : HostLog()) n += line.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TAbiDef Carry;
    TRegionCmns* Commons = nullptr;
    TFaction* A = nullptr;
    TFaction* B = nullptr;

private:
    // Filled when the fixture is constructed, before SetUp changes the settings. A setting that a
    // test newly alters needs a field here and a line in TearDown.
    struct {
        int32_t Supply = USettings::rulSupply, Frequency = USettings::rulSupplyFrequency,
                NbIter = USettings::supNbIter, MaxDistance = USettings::supMaxDistanceInDays;
        bool Decay = USettings::rulSupplyDecay, CountrySide = USettings::CountrySideSupply;
        int32_t MinDecay = USettings::supMinDecayPerc, MaxDecay = USettings::supMaxDecayPerc;
        int32_t LandBase = USettings::supSSLLandBase, SSLMinimum = USettings::supSSLMinimum,
                PerWant = USettings::supSSLPerStrucWantH, PerDev = USettings::supSSLPerDevH,
                NatSelf = USettings::supSSLNatSelf, NatNotEnemy = USettings::supSSLIfNatNotEnemy;
        bool FullDebug = USettings::FullDebug;
        int32_t Cursor = UGlobVar::PreRolledCursor;
    } Saved;
};

// ---- Timing ------------------------------------------------------------------------------------

TEST_F(SupplyPhasesTest, PhasesRunOnTheirTurnsWithFewerLandPassesAtTheStart) {
    // With a frequency of 2 the phases run when one of the turns being played is even. Three
    // passes are the normal number, which leaves room to see the reduction at the start and the
    // doubling for two turns in a row.
    USettings::rulSupplyFrequency = 2;
    USettings::supNbIter = 3;
    USettings::FullDebug = true;
    struct Case {
        int32_t Turn, InRow;
        bool Runs;
        int32_t Passes;
    } const cases[] = {
        {1, 1, false, 0}, // the first turn is odd
        {2, 1, true, 2},  // the second turn: max(1, 3 - 1)
        {3, 1, false, 0}, {4, 1, true, 3}, {6, 1, true, 3},
        {3, 2, true, 6}, // 3 + 1 is even; twice the passes
    };
    for (const Case& c : cases) {
        Game->CurrentTurn = c.Turn;
        UGlobVar::NumTurnsInRow = c.InRow;
        // Has to be set again for each case, because a distribution that runs switches it off at
        // its end.
        USettings::Verbosity_Supp = true;
        const int32_t before = CountLines("Starting MakeSupplyDistribution");
        const int32_t passesBefore = CountLines("Dumping supply stocks after Repartition #");
        const int32_t productionBefore = CountLines("Starting CheckSupplyProduction");
        const int32_t resupplyBefore = CountLines("Starting CheckAdvResupplyUnits");
        // All three phases follow the same timing. They return true on a turn they skip as well,
        // so the result cannot tell whether they ran and the log lines are counted instead.
        EXPECT_TRUE(Host().CheckSupplyProduction());
        EXPECT_TRUE(Host().MakeSupplyDistribution(c.Turn + 1));
        EXPECT_TRUE(Host().CheckAdvResupplyUnits());
        EXPECT_EQ(CountLines("Starting MakeSupplyDistribution") - before, c.Runs ? 1 : 0) << c.Turn;
        EXPECT_EQ(CountLines("Starting CheckSupplyProduction") - productionBefore, c.Runs ? 1 : 0) << c.Turn;
        EXPECT_EQ(CountLines("Starting CheckAdvResupplyUnits") - resupplyBefore, c.Runs ? 1 : 0) << c.Turn;
        EXPECT_EQ(CountLines("Dumping supply stocks after Repartition #") - passesBefore, c.Passes) << c.Turn;
    }
    Game->CurrentTurn = 1; // the game's first turn: max(1, 3 - 2)
    UGlobVar::NumTurnsInRow = 1;
    USettings::rulSupplyFrequency = 1;
    USettings::Verbosity_Supp = true;
    const int32_t passesBefore = CountLines("Dumping supply stocks after Repartition #");
    EXPECT_TRUE(Host().MakeSupplyDistribution(2));
    EXPECT_EQ(CountLines("Dumping supply stocks after Repartition #") - passesBefore, 1);
    EXPECT_FALSE(USettings::Verbosity_Supp); // switched off by the run
}

// ---- Land passes -------------------------------------------------------------------------------

TEST_F(SupplyPhasesTest, SourceSharesItsStockByWantInEitherOrderOfDraws) {
    PlaceStructure(A, 3, DepotDef, 1);  // the source, want 6
    PlaceStructure(A, 2, StoreDef, 1);  // R1, want 4
    PlaceStructure(A, 4, CampDef, 1);   // R2, want 6
    Rebuild();
    // The weights are 6 for the source itself, 4 and 6, together 16. A recipient gets its weight
    // times the stock still left, divided by the full 16, and so the order of the draws matters.
    Cmn(3).SetSupplyStock(40);
    ASSERT_TRUE(Host().MakeSupplyDistribution(4));
    const int32_t r1 = Cmn(2).GetSupplyStock(), r2 = Cmn(4).GetSupplyStock();
    // R1 first: [4 x 40 / 16] = 10, then [6 x 30 / 16] = 11; R2 first: 15, then [4 x 25 / 16] = 6.
    EXPECT_TRUE((r1 == 10 && r2 == 11) || (r1 == 6 && r2 == 15)) << r1 << " " << r2;
    // Both orders send 21 in total, 10 + 11 or 15 + 6, so the rest is 40 - 21 = 19 in either case.
    // That is far below the 72 at which a stock with want 6 begins to spoil.
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 19);
    EXPECT_EQ(Cmn(3).SupplyFlow[1], 21); // supply sent over land
    EXPECT_EQ(Cmn(2).SupplyFlow[0], r1); // supply received over land
    EXPECT_EQ(Cmn(4).SupplyFlow[0], r2);
    EXPECT_EQ(Cmn(3).SupplyTotals[0], 16);
    EXPECT_FALSE(HasHostUnit());
    // The stack used to measure distances and its list of regions must be gone once the run ends.
    EXPECT_EQ(A->SupplyNetworkGroup, nullptr);
    EXPECT_TRUE(A->SupplyNetworkRegions.empty());
}

TEST_F(SupplyPhasesTest, StackLoadsAtMostItsRoomAndFarRecipientsGetNothing) {
    PlaceStructure(A, 3, DepotDef, 1);
    Rebuild();
    TGroup* column = StackWithSupply(A, 2, SupplyColumn, 15); // storage 20: demand 10, room 5
    Rebuild();
    // By weight the stack would get 10 x 30 / 16, about 18 points, but it has room for 5. The
    // limit of its storage decides, and the other 25 stay with the source.
    Cmn(3).SetSupplyStock(30);
    ASSERT_TRUE(Host().MakeSupplyDistribution(4));
    EXPECT_EQ(SupplyOf(column), 20);
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 25);
    EXPECT_EQ(Cmn(3).SupplyFlow[1], 5);
    EXPECT_EQ(Cmn(2).SupplyFlow[0], 5);

    // Beyond a reach of 0 days nothing moves and the recipient's weight
    // leaves the totals.
    PlaceStructure(A, 4, StoreDef, 1);
    Rebuild();
    // One step takes 4 days, so with a reach of 0 even the direct neighbour is too far.
    USettings::supMaxDistanceInDays = 0;
    ASSERT_TRUE(Host().MakeSupplyDistribution(4));
    EXPECT_EQ(Cmn(4).GetSupplyStock(), 0);
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 25);
    // Left: the source's own want, and again as a region that needs supply.
    EXPECT_EQ(Cmn(3).SupplyTotals[0], 12);
    ExpectOnlyTimings();
}

TEST_F(SupplyPhasesTest, KnownDistancesFollowLostRailAndRiver) {
    // Level is the known distance in days. Losing rail doubles it and losing a river adds half: 8
    // becomes 16 or 12, and 8 x 2 x 1.5 = 24 for both. The result stops at 3000, and -1 stands for
    // a distance not yet known.
    struct Case {
        int32_t Level;
        bool Rail, River, RailNow, RiverNow;
        int32_t Expected;
    } const cases[] = {
        {8, true, false, false, false, 16}, {8, true, true, false, false, 24}, {8, false, true, false, false, 12},
        {8, true, true, true, true, 8},     {3000, true, false, false, false, 3000},
        {8, false, false, true, false, 8},  // a gain keeps the distance, the flags follow
        {-1, false, false, false, false, 3000}, // unknown without network stack: no path
    };
    for (const Case& c : cases) {
        TSupplyInfo info;
        info.Key = 4;
        info.Level = c.Level;
        info.Rail = c.Rail;
        info.River = c.River;
        THost::UpdateSupplyDistance(info, c.RailNow, c.RiverNow, nullptr);
        EXPECT_EQ(info.Level, c.Expected) << c.Level << c.Rail << c.River;
        EXPECT_EQ(info.Rail, c.RailNow);
        EXPECT_EQ(info.River, c.RiverNow);
    }
    // Under rulSupply 3 a change asks the network stack: one step of 4 days.
    USettings::rulSupply = 3;
    TGroup* network = A->CreateGroupWithUnit(3, 2, false, false);
    ASSERT_NE(network, nullptr);
    TSupplyInfo info;
    info.Key = 4;
    info.Level = 8;
    info.Rail = true;
    // The path to region 4 has to be found first, as GetPathCost then reports the cost of that
    // path. It gives the test an independent value to compare with.
    ASSERT_TRUE(network->PathExists(4, true, false, true));
    const int32_t step = network->GetPathCost(true, 0, nullptr);
    THost::UpdateSupplyDistance(info, false, false, network);
    // Doubling the known 8 for the lost rail would give 16; here the distance measured by the
    // network stack replaces that estimate.
    EXPECT_EQ(info.Level, step);
    // Guards against a comparison of two "no path" values, which would also be equal.
    EXPECT_LT(step, 3000);
    // The mark must be off again after the update, so that the network stack does not carry it
    // into its next search.
    EXPECT_FALSE(network->GetUnit(0)->GetSubUnit(0)->RailMark);
}

// ---- Naval pools -------------------------------------------------------------------------------

TEST_F(SupplyPhasesTest, NavalPoolCarriesFromHarbourToCoastalDepot) {
    // Sea region 6 lies in area 2, whose sub-area 3 holds the coast on
    // either side of it, regions 5 and 7.
    Regions->Get(6)->GrandArea = 2;
    Areas.Get(2)->SubAreas.AddValue(3);
    Areas.Get(3)->AddValue(5);
    Areas.Get(3)->AddValue(7);
    A->CommerceRegions.Add(6, 1);
    TGroup* fleet = A->CreateGroupWithUnit(6, Flotilla, false, false); // 3 transport points
    ASSERT_NE(fleet, nullptr);
    PlaceStructure(A, 5, HarbourDef, 1); // the source: weight 2
    PlaceStructure(A, 7, HarbourDef, 1);
    PlaceStructure(A, 7, CampDef, 1); // want 6
    TGroup* troops = A->CreateGroup(7, -2, "Troops", 0, 0, false, 1);
    TUnit* unit = troops->CreateUnit(Brigade, -2, 0, "_genName");
    ASSERT_NE(unit->CreateSubUnits(LineInf, 10, "", -1, -1), nullptr); // 10 elements, no usage
    Rebuild();
    // Set by hand after the rebuild, since the naval pool needs a working harbour at the sending
    // and at the receiving end.
    A->GetRegions().Find(5)->HarborOperating = true;
    A->GetRegions().Find(7)->HarborOperating = true;
    Cmn(5).SetSupplyStock(100);
    Cmn(7).SetSupplyStock(4); // spare 0: 4 less three quarters of the want
    ASSERT_EQ(A->GetRegions().Find(7)->GetNetStock(0), 0);
    // Checked before the run because the expected messages rest on it: 3 transport points carry 3
    // x 20 = 60 supply points.
    ASSERT_EQ(A->GetNavalPoolCapacity(0), 3);
    USettings::FullDebug = true;
    ASSERT_TRUE(Host().MakeSupplyDistribution(4));
    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine("Naval Pool Borea 6 R6 can transport up to 60 supply points")));
    EXPECT_TRUE(Has(host, HostLine("This region can receive: 7 R7 ,Supply call value: 26")));
    // The 39 is what the pool can still carry after this delivery, 60 - 21. The event below
    // repeats it next to the full 60.
    EXPECT_TRUE(Has(host, HostLine("DstRegion 7 R7 receiving 21 supply from 5 R5 Naval Pool at 39")));
    // min(6 + 10 + 100 div 20 - 0, 100) = 21, within 60 and 60 div 2; then
    // 6 + 10 + 79 div 20 - 21 moves nothing.
    EXPECT_EQ(Cmn(7).GetSupplyStock(), 25);
    EXPECT_EQ(Cmn(7).SupplyFlow[6], 21); // received by sea
    EXPECT_EQ(Cmn(5).SupplyFlow[7], 21); // sent by sea
    // Region 5 wants nothing, so its whole remaining stock counts as excess. A quarter of 79 is
    // 19.75, rounded to 20, and 59 stay.
    EXPECT_EQ(Cmn(5).GetSupplyStock(), 79 - 20); // what is left spoils: no want
    const std::vector<std::string> keys = Keys(A);
    // The title of the event is followed by the sea region, the transport left and the transport
    // at the start.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "strNPSUsed|R6|39|60"), keys.end());
    EXPECT_FALSE(HasHostUnit());
}

// ---- Spoilage and decay ------------------------------------------------------------------------

TEST_F(SupplyPhasesTest, OverFullStocksOfOwnedRegionsSpoil) {
    PlaceStructure(A, 3, DepotDef, 1); // wants 6 supply, 3 ammunition
    Rebuild();
    // A stock may reach twelve times the want before it spoils: 12 x 6 = 72 for supply and 12 x 3
    // = 36 for ammunition. Supply loses a quarter of the excess, ammunition a tenth, both rounded.
    Cmn(3).SetSupplyStock(100);
    Cmn(3).SetAmmoStock(50);
    Cmn(5).SetSupplyStock(500); // nobody owns region 5
    ASSERT_TRUE(Host().MakeSupplyDistribution(4));
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 93); // 28 over 72: [7]
    EXPECT_EQ(Cmn(3).GetAmmoStock(), 49);   // 14 over 36: [1.4]
    EXPECT_EQ(Cmn(5).GetSupplyStock(), 500);
    EXPECT_FALSE(HasHostUnit());
    ExpectOnlyTimings();
}

TEST_F(SupplyPhasesTest, TutorialMovesNothing) {
    PlaceStructure(A, 3, DepotDef, 1);
    PlaceStructure(A, 2, StoreDef, 1);
    Rebuild();
    // In a normal game 100 points would be partly sent to region 2 and partly spoil, being above
    // 72. Both numbers staying as they were shows that neither happens, though the call still
    // returns true.
    Cmn(3).SetSupplyStock(100);
    Game->TutorialScenario = true;
    ASSERT_TRUE(Host().MakeSupplyDistribution(4));
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 100);
    EXPECT_EQ(Cmn(2).GetSupplyStock(), 0);
}

TEST_F(SupplyPhasesTest, DecayTakesThePercentageOfOwnedStocksAndOfEveryStack) {
    USettings::rulSupplyDecay = true;
    // Every region sustains nothing: the supplies there decay.
    USettings::supSSLLandBase = USettings::supSSLMinimum = USettings::supSSLPerStrucWantH = 0;
    USettings::supSSLPerDevH = USettings::supSSLNatSelf = USettings::supSSLIfNatNotEnemy = 0;
    PlaceStructure(A, 3, DepotDef, 1);
    // Region 5 has no owner; the elements after the first one decay.
    TGroup* outside = StackWithSupply(A, 5, Brigade, 0);
    // All elements get supply, unlike in the helper, because the first one is exempt from the
    // decay and would hide the loss.
    for (int32_t e = 0; e < outside->GetUnit(0)->Count(); ++e) outside->GetUnit(0)->GetSubUnit(e)->Supply = 10;
    Rebuild();
    // Halves go to the even number: 5.5 becomes 6 but 4.5 becomes 4. The percentage is multiplied
    // by the turns in a row, so 25 x 4 = 100 takes everything.
    struct Case {
        int32_t Percent, InRow, Stock, After;
    } const cases[] = {
        {10, 1, 55, 49}, // [5.5] = 6
        {10, 1, 45, 41}, // [4.5] = 4
        {25, 4, 80, 0},  // four turns in a row take the whole stock
        {0, 1, 80, 80},
    };
    for (const Case& c : cases) {
        // The lower and upper limit are set to the same value, so that the percentage is fixed
        // whatever would otherwise choose between them.
        USettings::supMinDecayPerc = USettings::supMaxDecayPerc = c.Percent;
        UGlobVar::NumTurnsInRow = c.InRow;
        Cmn(3).SetSupplyStock(c.Stock);
        ASSERT_TRUE(Host().CheckSupplyDecay());
        EXPECT_EQ(Cmn(3).GetSupplyStock(), c.After) << c.Percent << " " << c.Stock;
    }
    // The stack is not refilled between the cases, so this sees the losses of all four runs
    // together.
    EXPECT_LT(SupplyOf(outside), 30); // the stacks of an ownerless region still decay
    USettings::rulSupplyDecay = false;
    Cmn(3).SetSupplyStock(55);
    ASSERT_TRUE(Host().CheckSupplyDecay());
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 55);
}

TEST_F(SupplyPhasesTest, ProductionAddsToTheStocksOnlyUnderTheAdvancedRules) {
    PlaceStructure(A, 3, DepotDef, 1);
    Rebuild();
    TAssetRec production;
    A->GetRegions().Find(3)->GetSupplyProduction(production);
    // With a production of 0 both checks below would pass without proving anything.
    ASSERT_GT(production[astSupply], 0);
    // The simple rules leave the stock alone, so it is still 0 when the advanced run starts and
    // must then equal the production exactly.
    USettings::rulSupply = 1;
    ASSERT_TRUE(Host().CheckSupplyProduction());
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 0);
    USettings::rulSupply = 2;
    ASSERT_TRUE(Host().CheckSupplyProduction());
    EXPECT_EQ(Cmn(3).GetSupplyStock(), production[astSupply]);
}

// ---- Advanced resupply -------------------------------------------------------------------------

TEST_F(SupplyPhasesTest, UnitsAreMarkedFedAndPunished) {
    TGroup* fed = StackWithSupply(A, 2, Battalion, 5);    // one turn of supply
    TGroup* hungry = StackWithSupply(A, 4, Battalion, 0); // none, and no stock near
    TGroup* doomed = StackWithSupply(A, 7, Band, 0);      // dies of it
    TGroup* mixed = StackWithSupply(A, 1, Battalion, 5);  // its second unit goes without
    // The helper makes stacks of one unit, so the second is added here by the same steps and its
    // supply is emptied by hand.
    TUnit* second = mixed->CreateUnit(Battalion, -2, 0, "_genName");
    ASSERT_TRUE(second && second->CreateSubUnitsFromDef(-1, -1, 0, -1));
    second->GetSubUnit(0)->Supply = 0;
    Rebuild();
    ASSERT_TRUE(Host().CheckAdvResupplyUnits());
    ASSERT_EQ(fed->Count(), 1);
    EXPECT_TRUE(fed->GetUnit(0)->IsSupplied());
    EXPECT_EQ(SupplyOf(fed), 0); // consumed
    ASSERT_EQ(hungry->Count(), 1);
    TUnit* unit = hungry->GetUnit(0);
    EXPECT_FALSE(unit->IsSupplied());
    EXPECT_EQ(unit->GetSubUnit(0)->UnsuppliedTurns, 1);
    // The loss is read back from the unit and not fixed in advance; the test asks that it is above
    // 0 and that the event names the same number.
    const int32_t lost = 10 - unit->GetTotalHits(false);
    EXPECT_GT(lost, 0);
    // The pointer is just compared and not followed, because the stack no longer exists. For the
    // same reason the event below is looked up by the literal name "Stack".
    EXPECT_EQ(A->IndexOf(doomed), -1); // the stack is gone
    const std::vector<std::string> keys = Keys(A);
    auto has = [&keys](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    EXPECT_TRUE(has("strUnSupplyHits|" + unit->GetName() + "|" + std::to_string(lost) + "|"));
    EXPECT_TRUE(has("35|Stack"));                    // strDeadNoSupply
    EXPECT_TRUE(has("34|" + hungry->GetName()));     // strOutOfSupply
    EXPECT_TRUE(has("33|" + mixed->GetName()));      // strPartialSupply
    EXPECT_FALSE(has("33|" + fed->GetName()));
    EXPECT_EQ(A->LossCause, 6);
}

TEST_F(SupplyPhasesTest, UnitsDrawFromTheirRegionsStocks) {
    PlaceStructure(A, 3, DepotDef, 1);
    Rebuild();
    TGroup* group = StackWithSupply(A, 3, Battalion, 0);
    TGroup* next = StackWithSupply(A, 4, Battalion, 0); // a neighbour without stock of its own
    Rebuild();
    // Each stack takes 10 to fill up, eats 5 and takes 5 again, which makes 15. The 30 points are
    // thus exactly enough for both and leave nothing.
    Cmn(3).SetSupplyStock(30);
    ASSERT_TRUE(Host().CheckAdvResupplyUnits());
    // The own region first: 10, a turn of 5 consumed, 5 more; then the
    // neighbour: 10, a turn consumed, the last 5.
    EXPECT_TRUE(group->GetUnit(0)->IsSupplied());
    EXPECT_TRUE(next->GetUnit(0)->IsSupplied());
    EXPECT_EQ(SupplyOf(group), 10);
    EXPECT_EQ(SupplyOf(next), 10);
    EXPECT_EQ(Cmn(3).GetSupplyStock(), 0);
    // The neighbour's 15 alone count as sent over land; what the stack in region 3 drew from its
    // own region does not appear in the flow.
    EXPECT_EQ(Cmn(3).SupplyFlow[1], 15);
    EXPECT_EQ(Cmn(4).SupplyFlow[0], 15);
}

TEST_F(SupplyPhasesTest, StacksShareBetweenTwentySixAndSeventyFivePercent) {
    // The column stores 20, so 5 points are 25 % and 16 are 80 %. It gives in steps of five, 16,
    // 11, 6, 1, and stops there because 5 % is below the limit. The Brigade stores 90, so 72
    // points are 80 % for it.
    struct Case {
        int32_t Giver, Taker, GiverAfter, TakerAfter;
    } const cases[] = {
        {5, 0, 5, 0},    // 25 %: gives nothing
        {16, 0, 1, 15},  // 80 % down to 5 %, five points at a time
        {16, 72, 16, 72}, // the taker at 80 % takes nothing
    };
    for (const Case& c : cases) {
        // Neither type uses supply in a turn, so the amounts change through the sharing alone.
        TGroup* giver = StackWithSupply(A, 2, SupplyColumn, c.Giver);
        TGroup* taker = StackWithSupply(A, 2, Brigade, c.Taker);
        Rebuild();
        ASSERT_TRUE(Host().CheckAdvResupplyUnits());
        EXPECT_EQ(SupplyOf(giver), c.GiverAfter) << c.Giver << " " << c.Taker;
        EXPECT_EQ(SupplyOf(taker), c.TakerAfter) << c.Giver << " " << c.Taker;
        TGroup* g = giver;
        TGroup* t = taker;
        // Both stacks are removed, as they would otherwise take part in the sharing of the next
        // case.
        A->KillGroup(g, false);
        A->KillGroup(t, false);
    }
}

TEST_F(SupplyPhasesTest, TribalAndColonialUnitsCountAsSupplied) {
    // The stack has no supply and no stock is set anywhere, so being supplied can only follow from
    // the kind given to its faction.
    TGroup* tribe = StackWithSupply(B, 2, Battalion, 0);
    B->SetKind(3);
    Rebuild();
    ASSERT_TRUE(Host().CheckAdvResupplyUnits());
    EXPECT_TRUE(tribe->GetUnit(0)->IsSupplied());
    EXPECT_EQ(SupplyOf(tribe), 10); // 20 given, the storage holds 10
}

TEST_F(SupplyPhasesTest, AdvancedPillageAndRecovery) {
    // Roll is the value of all dice in the case, and a roll equal to the chance still succeeds: 25
    // pillages and 26 does not, 33 recovers and 34 does not. The raiders pillage even at 100, and
    // over water even a 1 does nothing.
    struct Case {
        int32_t Type, Region, Roll, ForageBefore, ForageAfter;
    } const cases[] = {
        {RaiderBand, 2, 100, 0, 1},  // "*fullpillage*" pillages without a roll
        {RaiderBand, 6, 1, 0, 0},    // nobody pillages a water region
        {ForagerBand, 2, 25, 0, 1},  // 100 / (0 + 4) = 25 against the roll
        {ForagerBand, 2, 26, 0, 0},
        {Brigade, 2, 1, 0, 0},       // supplied and no pillager
        {Brigade, 3, 33, 1, 0},      // recovers at 33 x 1
        {Brigade, 3, 34, 1, 1},
    };
    for (const Case& c : cases) {
        TGroup* group = StackWithSupply(A, c.Region, c.Type, 0);
        Rebuild();
        Cmn(c.Region).Forage = c.ForageBefore;
        // Four hundred equal dice make the result independent of how many rolls the phase draws
        // before the one that matters. The cursor goes back to 0 so that the case starts with a
        // full supply of them.
        UGlobVar::PreRolledDice.assign(400, c.Roll);
        UGlobVar::PreRolledCursor = 0;
        ASSERT_TRUE(Host().CheckAdvResupplyUnits());
        EXPECT_EQ(Cmn(c.Region).Forage, c.ForageAfter) << c.Type << " " << c.Region << " " << c.Roll;
        // A band left behind would go on pillaging in region 2 during the following cases.
        A->KillGroup(group, false);
    }
    UGlobVar::NumTurnsInRow = 2; // recovery at 33 x 2
    Cmn(3).Forage = 1;
    // 66 is the highest roll that still recovers at 33 x 2, and it would fail with the chance of a
    // single turn.
    UGlobVar::PreRolledDice.assign(400, 66);
    UGlobVar::PreRolledCursor = 0;
    ASSERT_TRUE(Host().CheckAdvResupplyUnits());
    EXPECT_EQ(Cmn(3).Forage, 0);
}

// ---- Simple rules ------------------------------------------------------------------------------

TEST_F(SupplyPhasesTest, SimpleRulesGiveFivePointsPerRegionPoint) {
    USettings::rulSupply = 1;
    PlaceStructure(A, 3, ArsenalDef, 1);
    Rebuild();
    // The large storage matters: three points worth 5 each make 15, well below 90, so the region
    // runs out before the stack is full.
    TGroup* group = StackWithSupply(A, 3, Brigade, 0); // storage 90, no usage
    TRegion* record = A->GetRegions().Find(3);
    // Set by hand after the rebuild. LocalSupply is the part from structures and SupplyLevel the
    // part from the country side.
    record->LocalSupply = 1;
    record->SupplyLevel = 2;
    ASSERT_TRUE(Host().CheckUnitsSupply());
    // Three points: one from the structures (with 2 ammunition each time),
    // then two from the country side.
    EXPECT_EQ(SupplyOf(group), 15);
    EXPECT_EQ(group->GetTotalCurrentSupplies(1), 6);
    // The mark comes from the two points taken from the country side, even though the first point
    // came from a structure.
    EXPECT_TRUE(group->GetUnit(0)->Foraging);
    EXPECT_EQ(record->GetAvailableSupply(), 0);
    EXPECT_EQ(Cmn(3).Forage, 0); // no loyalty rule: nobody pillages
}

// A unit that foraged stays marked when a later resupply comes from a
// structure: it still counts for the pillage of the region.
TEST_F(SupplyPhasesTest, AForagingUnitFedFromAStructureStaysForaging) {
    USettings::rulSupply = 1;
    PlaceStructure(A, 3, ArsenalDef, 1);
    Rebuild();
    TGroup* group = StackWithSupply(A, 3, Brigade, 0);
    TRegion* record = A->GetRegions().Find(3);
    // The first run can draw on the country side alone, which sets the mark. The values are then
    // swapped, so that the second run feeds the unit from the structure alone.
    record->LocalSupply = 0;
    record->SupplyLevel = 1;
    ASSERT_TRUE(Host().CheckUnitsSupply());
    ASSERT_EQ(SupplyOf(group), 5);
    ASSERT_TRUE(group->GetUnit(0)->Foraging);
    record->LocalSupply = 1;
    record->SupplyLevel = 0;
    ASSERT_TRUE(Host().CheckUnitsSupply());
    // The second point did arrive, 5 + 5 = 10, so the mark below was kept through a real resupply
    // and not through a run that did nothing.
    EXPECT_EQ(SupplyOf(group), 10);
    EXPECT_TRUE(group->GetUnit(0)->Foraging);
}

TEST_F(SupplyPhasesTest, RenewalRefreshesTheSimpleSupplyValues) {
    USettings::rulSupply = 1;
    PlaceStructure(A, 3, ArsenalDef, 1);
    Rebuild();
    // Written straight into the region record, so the 4 expected below comes from this value and
    // not from the Arsenal, whose definition names no production.
    Cmn(3).SupplyProd = 4;
    TRegion* record = A->GetRegions().Find(3);
    record->LocalSupply = 0;
    ASSERT_TRUE(Host().RenewSimpleSupply());
    EXPECT_EQ(record->LocalSupply, 4);
    EXPECT_EQ(record->SupplyLevel, 0); // no country-side supply
    USettings::rulSupply = 2;
    // Set back to 0, so that a renewal under the advanced rules would show as a 4.
    record->LocalSupply = 0;
    ASSERT_TRUE(Host().RenewSimpleSupply());
    EXPECT_EQ(record->LocalSupply, 0);
}

} // namespace
