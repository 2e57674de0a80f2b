// Units taking hits: removal of destroyed elements into the faction's loss
// log, the rescue or loss of a leader left alone, supply loss and hard
// attrition; with the region and faction queries they read.
#include "forces/LineMapTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "database/UStrucDef.h"
#include "forces/UDamageRequest.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

namespace {

// Each test builds small stacks in numbered regions, sets hits, cities or settings by hand, calls
// one damage step and then reads back its result code, the elements left, the loss records, the
// events and the log. The models and types added here extend those of the base fixture, with
// values picked so that a rule yields round numbers. The tests change global settings, which makes
// the saving in Saved and the restoring in TearDown part of the contract.
class UnitDamageTest : public LineMapTest {
protected:
    // These numbers must agree with the ModelType0 texts in SetUp, where the first field is the
    // model and the second the count: "8|2" gives the Guard Brigade two elements of model 8.
    static constexpr int32_t Guard = 8, Sloop = 9, Marshal = 10, Colonel = 11, Foragers = 12, Hardy = 13;
    static constexpr int32_t GuardBde = 6, SloopSqn = 7, MarshalHQ = 8, ColonelHQ = 9, ForagerBde = 10,
                             HardyBde = 11;

    void SetUp() override {
        LineMapTest::SetUp();
        // The VPValue above 0 is what gets this model and the sloop listed by name in a loss
        // record, while plain line infantry is merely counted as minor.
        Model(Guard, "Name = Guard Grenadiers\r\nFamily = 23\r\nHits = 10\r\nVPValue = 1\r\n");
        Model(Sloop, "Name = Sloop\r\nFamily = 92\r\nHits = 4\r\nVPValue = 2\r\nMove Type = 7\r\n");
        Model(Marshal, "Name = Marshal Brand\r\nFamily = 0\r\nLeaderRank = 3\r\nSeniority = 1\r\n"
                       "LandLeader = 1\r\nHits = 1\r\n");
        Model(Colonel, "Name = Colonel Rusk\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n");
        // Ten hits make each 10 % of supply loss exactly one hit.
        Model(Foragers, "Name = Foragers\r\nFamily = 23\r\nHits = 10\r\nCohesion = 80\r\nSupHitPen = 20\r\n");
        // The huge BaseAttrition makes the result independent of rounding: an element that suffers
        // hard attrition at all drops to its last hit.
        Model(Hardy, "Name = Hardy Foot\r\nFamily = 23\r\nHits = 10\r\nBaseCohLoss = 0\r\n"
                     "BaseAttrition = 10000\r\n");
        LoadModels();
        Unit(GuardBde, "Name = Guard Brigade\r\nModelType0 = 8|2\r\n");
        Unit(SloopSqn, "Name = Sloop Squadron\r\nModelType0 = 9|1\r\n");
        Unit(MarshalHQ, "Name = Marshal\r\nModelType0 = 10|1\r\n");
        Unit(ColonelHQ, "Name = Colonel\r\nModelType0 = 11|1\r\n");
        Unit(ForagerBde, "Name = Forager Brigade\r\nModelType0 = 12|1\r\n");
        Unit(HardyBde, "Name = Hardy Brigade\r\nModelType0 = 13|2\r\n");
        // Assigning the new list destroys the one held before, so the global pointer has to be set
        // again right after it.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Town\r\nKind = 2\r\nIsCityScape = 1\r\nMaxLevel = 3\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        // A fixed seed makes the rolls of each test repeatable.
        UGlobProc::RandSeed(11);
        // Tests compare the log as a whole, so messages from loading must not remain in it.
        ClearLog();
    }
    // The structure pointer is cleared because StrucDefs is a member of the fixture and dies after
    // TearDown; the global would otherwise point at a destroyed list.
    void TearDown() override {
        USettings::cbtLdrRecovMaximalPerc = Saved.MaximalPerc;
        USettings::HardAttrition = Saved.HardAttrition;
        UGlobVar::NumTurnsInRow = Saved.TurnsInRow;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }

    // A city of the faction in the region, the region commons rebuilt.
    void City(TFaction* faction, int32_t region) const {
        // A failed ASSERT_TRUE in here leaves only this helper, not the calling test. The
        // structure belongs to definition 0, the Town written in SetUp, and to the given faction.
        TRegion* record = faction->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, faction->UID, rec);
        std::unique_ptr<TStructure> city = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(city));
        // The queries on cities and loyalty go through the region commons, which learn of the new
        // structure only by this rebuild.
        World.RegionCmns()->BaseUpdates();
    }
    TRegionCmn* Common(int32_t region) const { return World.RegionCmns()->Get(region); }

    std::unique_ptr<TStrucDefs> StrucDefs;
    // The initializers run when the fixture is constructed, before SetUp and before a test can
    // change a setting. GoogleTest constructs a new fixture for each test, so the values are read
    // afresh each time.
    struct {
        int32_t MaximalPerc = USettings::cbtLdrRecovMaximalPerc;
        int32_t HardAttrition = USettings::HardAttrition;
        int32_t TurnsInRow = UGlobVar::NumTurnsInRow;
        int32_t DaysPerTurn = UGlobProc::DaysPerTurn;
    } Saved;
};

// ---- Removing destroyed elements ----------------------------------------------------------------

TEST_F(UnitDamageTest, ALeaderAloneAtNoHitsStaysAndALeaderBesideTroopsIsWounded) {
    TUnit* lone = StackOf(Human, 3, {LoneGeneral})->GetUnit(0);
    lone->GetSubUnit(0)->SetHits(0);
    // The result codes seen in these tests are 0 when the unit lives on, 1 when its last element
    // is gone and 2 when a leader at 0 hits is left alone. With 2 the leader is still in the unit,
    // and his fate is left to the rescue check.
    EXPECT_EQ(lone->RemoveDestroyed(false), 2);
    EXPECT_EQ(lone->Count(), 1);

    TUnit* corps = StackOf(Human, 4, {Corps})->GetUnit(0);
    TSubUnit* brigadier = corps->GetLeader();
    brigadier->SetHits(0);
    // Troops at his side turn the leader's loss into a wound: he is put back to 1 hit and the unit
    // keeps all three elements.
    EXPECT_EQ(corps->RemoveDestroyed(true), 0);
    EXPECT_EQ(corps->Count(), 3);
    EXPECT_EQ(brigadier->Hits, 1);

    corps->GetSubUnit(1)->SetHits(0);
    corps->GetSubUnit(2)->SetHits(0);
    EXPECT_EQ(corps->RemoveDestroyed(true), 0); // the leader is healthy
    EXPECT_EQ(corps->Count(), 1);
    brigadier->SetHits(0);
    // The same 0 hits that were a wound beside troops now give 2, since the two line elements are
    // gone.
    EXPECT_EQ(corps->RemoveDestroyed(true), 2);
    EXPECT_EQ(corps->Count(), 1);
}

TEST_F(UnitDamageTest, LossesOfOneStackCauseAndRegionInARowShareARecord) {
    TGroup* group = StackOf(Human, 3, {Brigade, GuardBde, SloopSqn});
    TUnit* line = group->GetUnit(0);
    // The cause is read from the faction at the moment of removal, so it has to be set before the
    // elements are taken out.
    Human->LossCause = TLoss::CauseRetreat;
    line->GetSubUnit(0)->SetHits(0);
    line->GetSubUnit(2)->SetHits(0);
    std::vector<TSubUnit*> picked = {line->GetSubUnit(0), line->GetSubUnit(1), line->GetSubUnit(2)};
    const TSubUnit* survivor = picked[1];
    EXPECT_EQ(line->CheckDamages(picked, false), 0);
    // Entries of removed elements become null and the others keep their place, so a caller can go
    // on walking its list by index without touching a destroyed element.
    EXPECT_EQ(picked, (std::vector<TSubUnit*>{nullptr, const_cast<TSubUnit*>(survivor), nullptr}));
    ASSERT_EQ(Human->GetLossList().Count(), 1);
    const TLoss* first = Human->GetLossList().Get(0);
    EXPECT_EQ(first->StackID, group->UID);
    EXPECT_EQ(first->StackName, "Stack");
    EXPECT_EQ(first->RegionID, 3);
    // Both lost line elements are minor, so the two counters agree here. The guard and the sloop
    // below raise LostCount from 2 to 4 and leave MinorCount at 2.
    EXPECT_EQ(first->LostCount, 2);
    EXPECT_EQ(first->MinorCount, 2);

    // Valuable elements are named by domain, in the same record.
    TUnit* guard = group->GetUnit(1);
    guard->GetSubUnit(0)->SetHits(0);
    EXPECT_EQ(guard->RemoveDestroyed(false), 0);
    TUnit* sloops = group->GetUnit(2);
    // The name is copied first because the element no longer exists after the removal.
    const std::string sloopName = sloops->GetSubUnit(0)->GetName();
    sloops->GetSubUnit(0)->SetHits(0);
    EXPECT_EQ(sloops->RemoveDestroyed(false), 1);
    ASSERT_EQ(Human->GetLossList().Count(), 1);
    EXPECT_EQ(first->LostCount, 4);
    EXPECT_EQ(first->MinorCount, 2);
    ASSERT_EQ(first->LandNames.Count(), 1);
    EXPECT_EQ(first->LandNames.Get(0), "Guard Grenadiers");
    ASSERT_EQ(first->NavalNames.Count(), 1);
    EXPECT_EQ(first->NavalNames.Get(0), sloopName);
    EXPECT_EQ(first->AirNames.Count(), 0);

    // Another cause starts a new record; cause 6 records nothing.
    Human->LossCause = TLoss::CauseSiege;
    // Index 0 is now the survivor of the first removal, as the list closed up. It is the brigade's
    // last element, hence the result 1. Stack and region are unchanged, so the cause alone opens
    // the second record.
    line->GetSubUnit(0)->SetHits(0);
    EXPECT_EQ(line->RemoveDestroyed(false), 1);
    ASSERT_EQ(Human->GetLossList().Count(), 2);
    EXPECT_EQ(Human->GetLossList().Get(1)->Cause, TLoss::CauseSiege);
    EXPECT_EQ(Human->GetLossList().Get(1)->LostCount, 1);
    Human->LossCause = TLoss::CauseNone;
    guard->GetSubUnit(0)->SetHits(0);
    EXPECT_EQ(guard->RemoveDestroyed(false), 1);
    EXPECT_EQ(Human->GetLossList().Count(), 2);
    // The pointer taken before the second record was added is still read here, so the test also
    // relies on loss records keeping their address while the list grows.
    EXPECT_EQ(first->LostCount, 4);
}

TEST_F(UnitDamageTest, HitsFallOnElementsDownToTheFloorThenTheLeaderIsLeftAlone) {
    TUnit* corps = StackOf(Human, 3, {Corps})->GetUnit(0);
    TDamageRequest request;
    UDamageRequest::InitDamageRequest(request);
    EXPECT_EQ(request.HitsPerPick, 1);
    // The amount equals the 6 + 12 + 12 hits of the corps, yet only 3 + 6 + 6 = 15 can be taken
    // above the floor. The other 15 find no target and are dropped, and the call must still end.
    request.Amount = 30;
    request.HitsFloor = 50; // the brigadier keeps 3 of 6 hits, the line 6 of 12
    EXPECT_EQ(corps->ApplyHits(request), 0);
    EXPECT_EQ(corps->GetLeader()->Hits, 3);
    EXPECT_EQ(corps->GetSubUnit(1)->Hits, 6);
    EXPECT_EQ(corps->GetSubUnit(2)->Hits, 6);

    // Initializing again removes the floor of 50, without which nothing more could be lost.
    UDamageRequest::InitDamageRequest(request);
    request.Amount = 100;
    Human->LossCause = TLoss::CauseBombardment;
    // A leader hit to nothing beside its troops is wounded, so the troops go
    // first and the commander is left alone.
    EXPECT_EQ(corps->ApplyHits(request), 2);
    ASSERT_EQ(corps->Count(), 1);
    EXPECT_TRUE(corps->GetSubUnit(0)->IsLeader());
    // Only the two line elements count as losses; the leader left at no hits is not recorded yet.
    EXPECT_EQ(Human->GetLossList().Get(0)->LostCount, 2);
}

// ---- Leader rescue -------------------------------------------------------------------------------

TEST_F(UnitDamageTest, RecoveryChanceByRankCappedByTheMaximum) {
    struct Case {
        int32_t type;
        int32_t maximum;
        int32_t chance;
    };
    // The marshal's own chance is 102, visible only when the maximum is 150; a maximum of 100 cuts
    // it to 100. Lower ranks stay below the cap with 95 and 90, and a unit without a leader gets
    // 0.
    for (const Case& c : {Case{MarshalHQ, 100, 100}, Case{MarshalHQ, 150, 102}, Case{ColonelHQ, 100, 95},
                          Case{Corps, 100, 90}, Case{Brigade, 100, 0}}) {
        USettings::cbtLdrRecovMaximalPerc = c.maximum;
        std::unique_ptr<TUnit> unit = FilledUnit(c.type);
        EXPECT_EQ(unit->GetLeaderRecoveryChance(), c.chance) << c.type << " " << c.maximum;
    }
}

TEST_F(UnitDamageTest, ALoneLeaderWithoutFriendlyCityNearbyIsLost) {
    City(Human, 7); // four steps away and without victory points
    // The brigade in the same stack does not help the general: being alone is judged within his
    // unit, not within the stack.
    TGroup* group = StackOf(Human, 3, {LoneGeneral, Brigade});
    TUnit* general = group->GetUnit(0);
    general->GetSubUnit(0)->SetHits(0);
    const int32_t before = Human->GetGameEvents().Count();
    // Here 1 means the leader is lost, and the rescue test below gets 2 for a leader brought to a
    // city.
    EXPECT_EQ(general->CheckLostLeader(), 1);
    ASSERT_EQ(Human->GetGameEvents().Count(), before + 1);
    const TGameEvent* message = Human->GetGameEvents().Get(before);
    // Any of the six subtypes from 50 to 55 is accepted for the loss message, whereas a rescue has
    // the single subtype 64.
    EXPECT_GE(message->SubType, 50);
    EXPECT_LE(message->SubType, 55);
    EXPECT_EQ(message->Name, "General Harrow");
    EXPECT_EQ(message->RegionUID, 3);
    EXPECT_EQ(group->Count(), 2); // removing the unit is the caller's
}

TEST_F(UnitDamageTest, ALoneLeaderIsRescuedToAReachableFriendlyCity) {
    struct Case {
        int32_t city;
        int32_t vp;
    };
    // Within three steps any friendly city; up to six only one holding its
    // victory points.
    for (const Case& c : {Case{5, 0}, Case{7, 2}}) {
        // Region 5 lies two steps from region 3 and serves without victory points. Region 7 lies
        // four steps away and serves only because its 2 points are held by its owner.
        City(Human, c.city);
        Common(c.city)->VP = c.vp;
        TGroup* group = StackOf(Human, 3, {LoneGeneral});
        TUnit* general = group->GetUnit(0);
        general->GetSubUnit(0)->SetHits(0);
        const int32_t before = Human->GetGameEvents().Count();
        EXPECT_EQ(general->CheckLostLeader(), 2) << c.city;
        // The rescue itself moves the unit out of its stack and into one at the city, unlike a
        // loss, where the unit stays for the caller to remove.
        EXPECT_EQ(group->Count(), 0);
        TGroup* refuge = general->GetParentGroup();
        ASSERT_NE(refuge, nullptr);
        EXPECT_EQ(refuge->StartSubSpace, c.city);
        EXPECT_EQ(general->GetSubUnit(0)->Hits, 1);
        // The rescued leader is held in place for a rolled time, so only the bounds 1 to 6 are
        // checked.
        EXPECT_GE(general->Fixed, 1);
        EXPECT_LE(general->Fixed, 6);
        ASSERT_EQ(Human->GetGameEvents().Count(), before + 1);
        const TGameEvent* message = Human->GetGameEvents().Get(before);
        EXPECT_EQ(message->SubType, 64);
        EXPECT_EQ(message->Name, "General Harrow");
        EXPECT_EQ(message->RegionUID, c.city);
        // The city of this round has to vanish, and the commons have to be rebuilt, before the
        // next one. Otherwise region 5 would still offer the nearer refuge when region 7 is
        // tested.
        Human->GetRegions().Fetch(c.city, true)->GetStructures().Clear();
        World.RegionCmns()->BaseUpdates();
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitDamageTest, EvacuatingWithoutRegionIsRefused) {
    TUnit* general = StackOf(Human, 3, {LoneGeneral})->GetUnit(0);
    EXPECT_FALSE(general->Evacuate(nullptr));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TUnit.Evacuate", "no region defined when evacuating unit", general->GetName()})}));
}

// ---- Supply loss and hard attrition ---------------------------------------------------------------

TEST_F(UnitDamageTest, SupplyLossGrowsWithPeriodsWithoutSupplyAndForaging) {
    UGlobVar::NumTurnsInRow = 2;
    struct Case {
        int32_t unsupplied;
        int32_t forage;
        int32_t inCity;
        int32_t lost;
    };
    // SupHitPen 20 on 10 hits: 20 % + 5 per period, x 1.2 outside a
    // structure in a foraged region.
    for (const Case& c : {Case{0, 0, 0, 2}, Case{2, 0, 0, 3}, Case{6, 1, 0, 6}, Case{6, 1, 1, 5},
                          Case{0, 1, 1, 2}}) {
        TGroup* group = StackOf(Human, 3, {ForagerBde});
        group->SetInCity(c.inCity);
        Common(3)->Forage = c.forage;
        TSubUnit* element = group->GetUnit(0)->GetSubUnit(0);
        element->UnsuppliedTurns = c.unsupplied;
        EXPECT_EQ(group->GetUnit(0)->ApplySupplyLoss(Human->GetRegions().Fetch(3, true)), c.lost) << c.unsupplied;
        EXPECT_EQ(element->Hits, 10 - c.lost);
        EXPECT_EQ(element->Cohesion, 80 - 5 * c.lost);
        // The counter grows by NumTurnsInRow, here 2, only after the loss is worked out: a unit
        // starting at 0 still pays the bare 20 %. Each lost hit also costs 5 cohesion, so 3 hits
        // leave 65 of 80.
        EXPECT_EQ(element->UnsuppliedTurns, c.unsupplied + 2);
    }
}

TEST_F(UnitDamageTest, HardAttritionSparesWhomItsSettingExempts) {
    UGlobProc::DaysPerTurn = 10;
    TFaction* minorAI = World.Factions()->Get(1);
    struct Case {
        int32_t setting;
        TFaction* faction;
        int32_t aiLevel;
        int32_t type;
        bool applies;
    };
    // Setting 0 exempts everyone. Setting 1 spares the AI faction of level 2 but not the human
    // one; setting 2 reaches that AI faction too, though not at level 4.
    for (const Case& c : {Case{0, Human, 0, HardyBde, false}, Case{2, Human, 0, Squadron, false},
                          Case{1, minorAI, 2, HardyBde, false}, Case{2, minorAI, 4, HardyBde, false},
                          Case{2, minorAI, 2, HardyBde, true}, Case{1, Human, 0, HardyBde, true}}) {
        USettings::HardAttrition = c.setting;
        c.faction->AILevel = c.aiLevel;
        // The result counts elements hit, not hits lost: both elements of the brigade fall from 10
        // to 1, and the call returns 2.
        TUnit* unit = StackOf(c.faction, 3, {c.type})->GetUnit(0);
        // Loyalty 100 without the loyalty rule: d = 100 - 64; BaseAttrition
        // 10000 then takes all but the last hit.
        EXPECT_EQ(unit->ApplyAttrition(c.faction->GetRegions().Fetch(3, true)), c.applies ? 2 : 0)
            << c.setting << " " << c.aiLevel;
        EXPECT_EQ(unit->GetSubUnit(0)->Hits, c.applies ? 1 : unit->GetSubUnit(0)->MaxHits());
    }
}

TEST_F(UnitDamageTest, AnOwnCityShieldsFromHardAttrition) {
    USettings::HardAttrition = 2;
    UGlobProc::DaysPerTurn = 10;
    City(Human, 3);
    TUnit* unit = StackOf(Human, 3, {HardyBde, Brigade})->GetUnit(0);
    // The city stands in the stack's own region. Both Hardy elements keep their 10 hits, which
    // gives the total of 20 below.
    EXPECT_EQ(unit->ApplyAttrition(Human->GetRegions().Fetch(3, true)), 0);
    EXPECT_EQ(unit->GetTotalHits(false), 20);
}

// ---- Region, victory-point and faction queries ----------------------------------------------------

TEST_F(UnitDamageTest, FriendlyCitiesOfARegionList) {
    Human->LoyaltySide = 0; // opposite sides under simple loyalty
    Computer->LoyaltySide = 1;
    City(Human, 2);
    City(Human, 4);
    City(Computer, 5);
    Common(4)->VP = 3;
    TIntList regions;
    for (int32_t r : {2, 3, 4, 5}) regions.AddValue(r);
    TIntList cities;
    World.RegionCmns()->GetFriendlyCitiesInRegionList(regions, cities, false, Human->UID);
    EXPECT_EQ(cities.ToFieldText(), "2|4|");
    // The output list is reused on purpose: the call replaces its content, or "2|4|" would still
    // be in it. Region 2 drops out because its city holds no victory points.
    World.RegionCmns()->GetFriendlyCitiesInRegionList(regions, cities, true, Human->UID);
    EXPECT_EQ(cities.ToFieldText(), "4|");
    EXPECT_EQ(World.RegionCmns()->GetOwnedVP(Human, 4), 3);
    EXPECT_EQ(World.RegionCmns()->GetOwnedVP(Computer, 4), 0);
}

TEST_F(UnitDamageTest, TheLoyalFactionFollowsTheLoyaltyRule) {
    City(Human, 3);
    TRegionCmn* common = Common(3);
    // The presence entry comes from the rebuild in City; without one, the access to entry 0 below
    // would have nothing to read.
    ASSERT_GE(common->Presence.Count(), 1);
    common->Presence.Get(0)->Loyalty = 40;
    EXPECT_EQ(World.RegionCmns()->GetLoyalFaction(3), nullptr); // no loyalty rule
    World.LoyaltyRule = true;
    const bool simple = USettings::rulSimpleLoyalty;
    USettings::rulSimpleLoyalty = false;
    EXPECT_EQ(World.RegionCmns()->GetLoyalFaction(3), Human);
    common->Presence.Get(0)->Loyalty = 0;
    EXPECT_EQ(World.RegionCmns()->GetMostLoyalFaction(3, -1), nullptr);
    USettings::rulSimpleLoyalty = true;
    Human->LoyaltySide = 0;
    Computer->LoyaltySide = 1;
    // Under simple loyalty one value per region decides between the sides: 70 speaks for side 0,
    // 30 for side 1, and -1 for nobody.
    common->SetLoyalty(30);
    EXPECT_EQ(World.RegionCmns()->GetLoyalFaction(3), Computer);
    common->SetLoyalty(70);
    EXPECT_EQ(World.RegionCmns()->GetLoyalFaction(3), Human);
    common->SetLoyalty(-1);
    EXPECT_EQ(World.RegionCmns()->GetLoyalFaction(3), nullptr);
    // The fixture does not save this setting, so it is put back by hand. The checks since its
    // change are EXPECTs, which do not leave the test early.
    USettings::rulSimpleLoyalty = simple;
    World.LoyaltyRule = false;
}

TEST_F(UnitDamageTest, FactionScorchedEarthFieldsAndFirstLeaderModels) {
    struct Case {
        const char* slot;
        std::array<int32_t, 5> fields;
    };
    for (const Case& c : {Case{"10|20|30|40|50|0|0|0|0", {10, 20, 30, 40, 50}}, Case{"NULL", {}},
                          Case{"1|2|3|4", {}}}) {
        Human->ScorchEarthInfos = c.slot;
        // Starting from -1 shows that the call writes all five outputs, with 0 when the text is
        // "NULL" or has too few fields. Of the nine fields in the first case only the leading five
        // are returned.
        std::array<int32_t, 5> f{-1, -1, -1, -1, -1};
        Human->GetScorchEarthInfos(f[0], f[1], f[2], f[3], f[4]);
        EXPECT_EQ(f, c.fields) << c.slot;
    }

    std::unique_ptr<TUnit> general = FilledUnit(LoneGeneral);
    World.CurrentTurn = 7;
    Human->RegisterLeaderModel(general.get());
    World.CurrentTurn = 9;
    Human->RegisterLeaderModel(general.get());
    Human->RegisterLeaderModel(FilledUnit(Brigade).get()); // no leader: nothing
    // The second registration in turn 9 changes nothing: the entry keeps turn 7, when the model
    // first appeared.
    EXPECT_EQ(Human->FirstLeaderModels.Serialize(), "0|7|");
}

} // namespace
