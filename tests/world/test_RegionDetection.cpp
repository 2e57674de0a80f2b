// How far a faction sees into a region (its record's detection value, the
// cached values of the presence records and the detection level over the
// linked regions), the hostile power it sees there, and the choices of an
// air reconnaissance: the target region, the aircraft and escorts, and the
// interceptors. Over the eight regions of the stack tests, linked in a row
// 0-1-...-7 (centres 100 map units apart, region 6 water), with simple
// loyalty: factions 5 (side 0) and 6 (side 1) are hostile.
#include "turn/GameWorldTest.h"

#include "database/UArea.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t Spotters = 7, Lookouts = 8, Pickets = 9;
constexpr int32_t Scout = 10, Observer = 11, Ace60 = 12, Ace70 = 13, Escort40 = 14, Ace30 = 15,
                  Fighter30 = 16;
constexpr int32_t PicketSquadron = 5;
constexpr int32_t Home = 3;

class RegionDetectionTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        Model(Spotters, "Name = Spotters\r\nFamily = 23\r\nHits = 4\r\nDetectLand = 3\r\nDetectSea = 0\r\n");
        Model(Lookouts, "Name = Lookouts\r\nFamily = 23\r\nHits = 4\r\nDetectLand = 6\r\nDetectSea = 0\r\n");
        Model(Pickets, "Name = Pickets\r\nFamily = 93\r\nHits = 2\r\nDetectLand = 0\r\nDetectSea = 3\r\n");
        AirModel(Scout, "Scout", 10, 1, "*AirLandReco*");
        AirModel(Observer, "Observer", 10, 1, "");
        AirModel(Ace60, "Ace60", 0, 60, "*AirFighter*");
        AirModel(Ace70, "Ace70", 0, 70, "*AirFighter*");
        AirModel(Escort40, "Escort40", 0, 40, "");
        AirModel(Ace30, "Ace30", 0, 30, "*AirFighter*");
        AirModel(Fighter30, "Fighter30", 0, 30, "");
        Unit(PicketSquadron, "Name = Picket Squadron\r\nModelType0 = 9|2\r\n");
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Airfield\r\nKind = 4\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        MakeGame();
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        A = Game->Factions()->Get(0);
        B = Game->Factions()->Get(1);
        Commons = Game->RegionCmns();
        for (int32_t r = 0; r + 1 < 8; ++r) {
            Regions->Get(r)->Links.AddLink(r + 1);
            Regions->Get(r + 1)->Links.AddLink(r);
        }
        USettings::rulSimpleLoyalty = true;
        USettings::FoWActivated = false;
        Game->LoyaltyRule = false;
        A->LoyaltySide = 0;
        B->LoyaltySide = 1;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::FoWActivated = Saved.FoW;
        USettings::cbtProtCoef = Saved.ProtCoef;
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
        StrucDefs.reset();
    }
    void AirModel(int32_t uid, const std::string& name, int32_t recon, int32_t combat,
                  const std::string& trait) {
        Model(uid, "Name = " + name + "\r\nFamily = 112\r\nHits = 1\r\nCohesion = 50\r\nAirRecon = " +
                       std::to_string(recon) + "\r\nAirCombat = " + std::to_string(combat) +
                       "\r\nAirTacRange = 2\r\nAirMissionNb = 2\r\nAttributes = " + trait + "\r\n");
    }
    // A stack of the faction in the region with one unit of each model
    // given, count elements each.
    TGroup* StackWith(TFaction* faction, int32_t region,
                      std::initializer_list<std::pair<int32_t, int32_t>> models) {
        TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        for (const auto& [model, count] : models) {
            TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
            EXPECT_NE(unit->CreateSubUnits(model, count, "", -1, -1), nullptr);
        }
        return group;
    }
    // An air base of faction A in the home region: an entrenched defensive
    // stack with wagons of the "*Airbase*" ability beside an airfield,
    // holding the air elements, each fit for two missions.
    TRegion* AirBase(std::initializer_list<std::pair<int32_t, int32_t>> air) {
        UModels::Models->Item(Wagons)->Attributes = "*Airbase*";
        TRegion* record = A->GetRegions().Fetch(Home, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, A->UID, rec);
        rec.Name = "Field";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        EXPECT_TRUE(record->AddStructure(structure));
        TGroup* group = StackWith(A, Home, {{Wagons, 2}});
        for (const auto& model : air)
            StackWithUnit(group, model);
        group->SetPosture(1);
        group->SetEntrenchLevel(1);
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList)
            if (element->IsAir()) element->AirMissions = 2;
        return record;
    }
    static void StackWithUnit(TGroup* group, std::pair<int32_t, int32_t> model) {
        TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
        EXPECT_NE(unit->CreateSubUnits(model.first, model.second, "", -1, -1), nullptr);
    }
    static std::vector<std::string> Names(const std::vector<TSubUnit*>& list) {
        std::vector<std::string> names;
        for (TSubUnit* element : list)
            names.push_back(element->GetName());
        return names;
    }
    void Rebuild() const { ASSERT_TRUE(Commons->BaseUpdates()); }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TFaction* A = nullptr;
    TFaction* B = nullptr;
    TRegionCmns* Commons = nullptr;
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        bool FoW = USettings::FoWActivated;
        int32_t ProtCoef = USettings::cbtProtCoef;
    } Saved;
};

TEST_F(RegionDetectionTest, ARecordSeesByControlLoyaltyItsStacksAndTheFactionsSharingTheirView) {
    USettings::rulSimpleLoyalty = false;
    StackWith(B, 4, {{Lookouts, 1}}); // B's own value in region 4: 6
    B->GetRegions().Fetch(4, false)->SetControl(0);
    struct Case {
        const char* Name;
        int32_t Control;
        bool LoyaltyRule;
        int32_t Loyalty;
        bool Spotting; // a stack of land detection 3 here
        bool SharedView;
        int32_t Expected;
    };
    const Case cases[] = {
        {"Control 60, no stack", 60, false, 0, false, false, 2},
        {"Control 51", 51, false, 0, false, false, 2},
        {"Control 50", 50, false, 100, false, false, 0},
        {"Control 40, loyalty rule off", 40, false, 90, false, false, 0},
        {"Control 40, loyalty 51", 40, true, 51, false, false, 2},
        {"Control 40, loyalty 50", 40, true, 50, false, false, 0},
        {"a stack of land detection 3", 60, false, 0, true, false, 3},
        {"a faction sharing its view, value 6 there", 0, false, 0, false, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Game->LoyaltyRule = c.LoyaltyRule;
        A->IntelFromList.Clear();
        if (c.SharedView) A->IntelFromList.Add(B);
        TRegion* record = A->GetRegions().Fetch(4, true);
        record->SetControl(c.Control);
        record->SetLoyalty(c.Loyalty);
        TGroup* spotters = c.Spotting ? StackWith(A, 4, {{Spotters, 1}}) : nullptr;
        EXPECT_EQ(record->GetDetectValue(0, true), c.Expected);
        // Without the allies flag only the record's own value counts.
        EXPECT_EQ(record->GetDetectValue(0, false), c.SharedView ? 0 : c.Expected);
        if (spotters) A->KillGroup(spotters, false);
    }
    // The sharing faction's records are read, never made.
    A->IntelFromList.Clear();
    A->IntelFromList.Add(B);
    EXPECT_EQ(A->GetRegions().Fetch(5, true)->GetDetectValue(0, true), 0);
    EXPECT_EQ(B->GetRegions().Fetch(5, false), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionDetectionTest, SeaDetectionComesFromTheStacksAndOtherDomainsAreRefused) {
    TRegion* record = A->GetRegions().Fetch(6, true);
    record->SetControl(100);
    EXPECT_EQ(record->GetDetectValue(2, false), 0);
    StackWith(A, 6, {{Pickets, 1}});
    EXPECT_EQ(record->GetDetectValue(2, false), 3);
    EXPECT_EQ(Log(), std::vector<std::string>{});
    EXPECT_EQ(record->GetDetectValue(1, true), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         2, {"TRegion.GetDetectValue", "The fonction only handle Land and Sea groups."})}));
}

TEST_F(RegionDetectionTest, PresenceRecordsKeepTheirDetectionUntilRebuilt) {
    StackWith(A, Home, {{Spotters, 1}});
    StackWith(B, Home, {{Lookouts, 1}});
    StackOf(B, Home, {PicketSquadron});
    Rebuild();
    EXPECT_EQ(Commons->GetDetectionValue(Home, A, 0), 3);
    EXPECT_EQ(Commons->GetDetectionValue(Home, A, 2), 0);
    EXPECT_EQ(Commons->GetDetectionValue(Home, B, 2), 3);
    EXPECT_EQ(Commons->GetDetectionValue(Home, B, 1), 0);
    // B starts sharing its view: A's records see it from the next rebuild.
    A->IntelFromList.Add(B);
    EXPECT_EQ(Commons->GetDetectionValue(Home, A, 0), 3);
    Commons->Update(Home, 16);
    EXPECT_EQ(Commons->GetDetectionValue(Home, A, 0), 6);
    EXPECT_EQ(Commons->GetDetectionValue(Home, A, 2), 3);
    EXPECT_EQ(Commons->GetDetectionValue(Home, B, 0), 6); // A shares nothing with B
    EXPECT_EQ(Commons->GetDetectionValue(0, A, 0), 0);    // no record there
}

TEST_F(RegionDetectionTest, TheDetectionLevelReachesOneRegionFartherAndAddsAirReconnaissance) {
    struct Case {
        const char* Name;
        bool Neighbour; // a stack of land detection 6 in region 4
        int32_t AirRecoMod;
        int32_t Level;
    };
    const Case cases[] = {
        {"own value 3", false, 0, 3},
        {"a neighbour of 6 gives 5", true, 0, 5},
        {"and AirRecoMod 1", true, 1, 6},
    };
    StackWith(A, Home, {{Spotters, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* lookouts = c.Neighbour ? StackWith(A, 4, {{Lookouts, 1}}) : nullptr;
        A->GetRegions().Fetch(Home, true)->SetAirRecoMod(c.AirRecoMod);
        Rebuild();
        EXPECT_EQ(Commons->GetDetectionLevel(Home, A, 0), c.Level);
        EXPECT_EQ(Commons->GetAirRecoMod(Home, A), c.AirRecoMod);
        EXPECT_FALSE(A->GetRegions().Fetch(Home, false)->IsUndetected(0));
        if (lookouts) A->KillGroup(lookouts, false);
    }
    // Two steps away nothing is seen; the level's query makes the record.
    EXPECT_EQ(B->GetRegions().Fetch(1, false), nullptr);
    EXPECT_EQ(Commons->GetDetectionLevel(1, B, 0), 0);
    ASSERT_NE(B->GetRegions().Fetch(1, false), nullptr);
    EXPECT_TRUE(B->GetRegions().Fetch(1, false)->IsUndetected(0));
}

TEST_F(RegionDetectionTest, HostilePowerCountsHostileStacksOfTheKindSeenAndEntrenched) {
    TGroup* line = StackOf(B, Home, {Brigade});
    TGroup* fleet = StackOf(B, Home, {PicketSquadron});
    StackOf(A, Home, {Brigade}); // own stacks never count
    Rebuild();
    const int32_t landPower = line->GetPower();
    const int32_t navalPower = fleet->GetPower();
    ASSERT_GT(landPower, 0);
    ASSERT_GT(navalPower, 0);
    ASSERT_EQ(fleet->GetKind(), 2);
    USettings::cbtProtCoef = 90;
    line->EntrenchLevel = 2; // protection 81 percent
    struct Case {
        const char* Name;
        int32_t Kind;
        bool Entrenchment;
        int32_t Expected;
    };
    const Case cases[] = {
        {"any kind", -1, false, landPower + navalPower},
        {"land", 0, false, landPower},
        {"naval", 2, false, navalPower},
        {"land, entrenched", 0, true, int32_t(std::nearbyint(landPower / 81.0 * 100))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Commons->GetHostilePowerInRegion(A, Home, c.Kind, true, c.Entrenchment), c.Expected);
    }
    EXPECT_EQ(Commons->GetHostilePowerInRegion(B, Home, -1, false, false),
              A->GetRegions().Fetch(Home, false)->GetGroups().Get(0)->GetPower());
}

TEST_F(RegionDetectionTest, UnderTheFogOfWarOnlyTheStacksSeenCount) {
    TGroup* line = StackOf(B, Home, {Brigade});
    TGroup* fleet = StackOf(B, Home, {PicketSquadron});
    Rebuild();
    const int32_t landPower = line->GetPower();
    const int32_t navalPower = fleet->GetPower();
    USettings::FoWActivated = true;
    TTheaters theaters; // every region of grand area 0: no theater modifier
    theaters.Add(Areas.Get(0));
    UArea::Theaters = &theaters;
    A->CalcTheaterLeaderBonuses();
    // Both hide at 2: a detection level of 2 or more in their domain sees them.
    ASSERT_EQ(line->GetHideValue(0), 2);
    ASSERT_EQ(fleet->GetHideValue(0), 2);
    struct Case {
        const char* Name;
        int32_t Model; // a stack of faction A at home holding one element of it
        int32_t LandLevel, SeaLevel;
        bool LineSeen, FleetSeen;
    } const cases[] = {
        {"nobody at home", -1, 0, 0, false, false},
        {"spotters, land detection 3", Spotters, 3, 0, true, false},
        {"lookouts, land detection 6", Lookouts, 6, 0, true, false},
        {"pickets, sea detection 3", Pickets, 0, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* spotters = c.Model >= 0 ? StackWith(A, Home, {{c.Model, 1}}) : nullptr;
        Rebuild();
        EXPECT_EQ(Commons->GetDetectionLevel(Home, A, 0), c.LandLevel);
        EXPECT_EQ(Commons->GetDetectionLevel(Home, A, 2), c.SeaLevel);
        EXPECT_EQ(line->IsSeenBy(A, 0), c.LineSeen);
        EXPECT_EQ(fleet->IsSeenBy(A, 0), c.FleetSeen);
        EXPECT_EQ(Commons->GetHostilePowerInRegion(A, Home, -1, true, false),
                  (c.LineSeen ? landPower : 0) + (c.FleetSeen ? navalPower : 0));
        EXPECT_EQ(Commons->GetHostilePowerInRegion(A, Home, -1, false, false), landPower + navalPower);
        if (spotters) A->KillGroup(spotters, false);
    }
    UArea::Theaters = nullptr;
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionDetectionTest, TheReconnaissanceTargetIsTheFightingHereElseTheStrongestHostilityNearEnough) {
    const int32_t turn = 4;
    TRegion* home = A->GetRegions().Fetch(Home, true);
    // Fighting at home: its own target.
    StackOf(A, Home, {Brigade});
    TGroup* raid = StackOf(B, Home, {Brigade});
    Rebuild();
    EXPECT_EQ(home->PickAirReconTarget(turn, 4), home);
    // A blizzard at home grounds the mission there; reconnoitred this turn
    // it is passed over as well.
    Game->Weather()->SetWeather(Home, 4);
    EXPECT_NE(home->PickAirReconTarget(turn, 4), home);
    Game->Weather()->SetWeather(Home, 0);
    home->LastReconTurn = turn;
    EXPECT_NE(home->PickAirReconTarget(turn, 4), home);
    B->KillGroup(raid, false);

    // Hostile stacks around: one brigade in region 5, three in region 2.
    StackOf(B, 5, {Brigade});
    StackOf(B, 2, {Brigade, Brigade, Brigade});
    Rebuild();
    enum Change { None, OutOfPlay, Reconnoitred, Blizzard };
    struct Case {
        const char* Name;
        Change What;
        int32_t Target;
    };
    const Case cases[] = {
        {"the strongest", None, 2},
        {"the strongest is out of play", OutOfPlay, 5},
        {"the strongest was reconnoitred this turn", Reconnoitred, 5},
        {"no aircraft fly there", Blizzard, 5},
    };
    TRegion* strongest = A->GetRegions().Fetch(2, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Commons->Get(2)->BlockState = c.What == OutOfPlay ? 2 : 0;
        strongest->LastReconTurn = c.What == Reconnoitred ? turn : 0;
        Game->Weather()->SetWeather(2, c.What == Blizzard ? 4 : 0);
        const TRegion* target = home->PickAirReconTarget(turn, 4);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->UID, c.Target);
    }
    // Every region within the steps has a record of the faction now.
    for (int32_t r = 0; r < 8; ++r)
        EXPECT_NE(A->GetRegions().Fetch(r, false), nullptr) << r;
}

TEST_F(RegionDetectionTest, AReconnaissanceTargetLiesWithinThreeDaysOfTravel) {
    // From region 0: land within 576 map units (regions up to 5), water
    // within 1152 (region 6 at 600); region 7 is 700 away.
    TRegion* home = A->GetRegions().Fetch(0, true);
    StackOf(B, 7, {Brigade, Brigade, Brigade});
    StackOf(B, 6, {Brigade});
    Rebuild();
    const TRegion* target = home->PickAirReconTarget(1, 7);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->UID, 6);
    // Alone the far region is never chosen; of the near ones without
    // hostile power one is.
    TGroup* near = B->GetRegions().Fetch(6, false)->GetGroups().Get(0);
    B->KillGroup(near, false);
    Rebuild();
    target = home->PickAirReconTarget(1, 7);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->UID, 7);
    EXPECT_EQ(home->PickAirReconTarget(1, 0), home); // the only region within no step
}

TEST_F(RegionDetectionTest, ReconnaissanceAircraftAndEscortsAreTakenUntilTheThresholdsAreReached) {
    TRegion* home = AirBase({{Scout, 3}, {Observer, 3}, {Ace60, 1}, {Ace70, 1}, {Escort40, 1}});
    std::vector<TSubUnit*> list;
    // Escorts 60 and 70 make 130: no second or third choice. Scouts to 20
    // (past 18), then observers to 40 (past 31).
    home->SelectReconAircraft(list, *home, true);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"Ace60", "Ace70", "Scout", "Scout", "Observer", "Observer"}));
    home->SelectReconAircraft(list, *home, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Scout", "Scout", "Observer", "Observer"}));
}

TEST_F(RegionDetectionTest, EscortsAloneFlyNoReconnaissance) {
    TRegion* home = AirBase({{Escort40, 2}});
    std::vector<TSubUnit*> list;
    home->SelectReconAircraft(list, *home, true);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(home->HasAirElements());
    EXPECT_FALSE(A->GetRegions().Fetch(4, true)->HasAirElements());
}

TEST_F(RegionDetectionTest, InterceptorsAreAddedUntilTheirAirCombatMeetsTheRaid) {
    TRegion* home = AirBase({{Ace30, 3}, {Fighter30, 2}});
    struct Case {
        int32_t Strength;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {100, {"Ace30", "Ace30", "Fighter30"}}, // 60 x 2 = 120 reach 100; 75 short, then 112
        {50, {"Ace30", "Fighter30"}},           // 60 reach 50; 37 short, then 75
        {0, {"Ace30"}},                         // at least one
        {1000, {"Ace30", "Ace30", "Ace30", "Fighter30", "Fighter30"}},
    };
    std::vector<TSubUnit*> list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Strength);
        home->SelectInterceptors(list, c.Strength, true);
        EXPECT_EQ(Names(list), c.Expected);
    }
    home->SelectInterceptors(list, 0, false); // kept, one more added
    EXPECT_EQ(list.size(), 6u);
}

} // namespace
