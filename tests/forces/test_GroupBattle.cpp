// A stack in battle: the bonuses its battle abilities give each element, its
// commander's factor, its bombardment value, the damage it absorbs, its
// leaders' deaths and its troop quality; the elements' battle cohesion.
#include "world/StackWorldTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "forces/UDamageRequest.h"
#include "platform/UPlatApp.h"

#include <gtest/gtest.h>

namespace {

// Fixture whose models, unit types and abilities each isolate one battle rule: two types under
// test usually differ in a single value, so a changed result points to that value. SetUp writes
// the definition files, loads them and points the global lists at them; the tests then build
// stacks for Human and read the results.
class GroupBattleTest : public StackWorldTest {
protected:
    // These numbers are the model UIDs that the ModelType lines in SetUp spell out as text, so 8|1
    // there means one Gunner. A renumbered entry has to be changed in both places.
    enum MoreModels {
        Bold = 7, Gunner = 8, ShieldGunner = 9, Levy = 10, Regular = 11, Veteran = 12, Doomed = 13, Street = 14,
        LineFoot = 15, Grenadier = 16, Cannon = 17, Mortar = 18, Frigate = 19, Sloop = 20
    };
    // Unit types count separately from models: GunnerT is 6 but holds model 8.
    enum MoreTypes {
        BoldT = 5, GunnerT = 6, ShieldGunnerT = 7, LevyT = 8, RegularT = 9, VeteranT = 10, DoomedT = 11,
        StreetT = 12, LineT = 13, GrenadierT = 14, GrenadierOnlyT = 15, CannonT = 16, MortarT = 17, FrigateT = 18,
        SloopT = 19
    };
    // The values repeat the UID lines of the ability files and the Ability0 to Ability2 lines of
    // the models; Descriptor searches by them.
    enum AbilityUIDs { BoldLeader = 3, GrandBattery = 4, LandingDrill = 5, StreetFighting = 6, SteadyLine = 7, PlainDrill = 8 };

    // Files are written before the list that reads them is built, and the log is cleared last, so
    // a test that expects an empty log sees just its own entries.
    void SetUp() override {
        StackWorldTest::SetUp();
        const std::string battle = "Kind = 0\r\n";
        // Param0 becomes the descriptor's OffFire in percent, 120 at level 1.
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Bold Leader\r\nFamily = 1\r\nAppliance = LEADER\r\n"
                                      "Param0 = 120\r\n" + battle);
        // A stack-wide ability on an ordinary element: Param0 gives OffFire 110 and Param5 gives
        // TQBonus 1, which adds 10 to battle cohesion.
        Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Grand Battery\r\nFamily = 2\r\nAppliance = GROUP\r\n"
                                      "Param0 = 110\r\nParam5 = 1\r\n" + battle);
        // Param11 becomes LandingPerc. With no Param0 or crossing value given, this ability shows
        // that unset percentages stay at the neutral 100.
        Dir.Write("Abilities/a5.abi", "UID = 5\r\nName = Landing Drill\r\nFamily = 3\r\nAppliance = LEADER\r\n"
                                      "Param11 = 80\r\n" + battle);
        // Param10 = 1 limits the bonus to a stack inside a city. The family is the same as that of
        // ability 7, which sets up the contest between the two.
        Dir.Write("Abilities/a6.abi", "UID = 6\r\nName = Street Fighting\r\nFamily = 4\r\nAppliance = UNIT\r\n"
                                      "Param0 = 130\r\nParam10 = 1\r\n" + battle);
        // The value 150 is chosen to be recognisable: if both abilities of family 4 counted, a
        // street fighter in a city would reach 130 x 150 / 100 = 195 instead of 130.
        Dir.Write("Abilities/a7.abi", "UID = 7\r\nName = Steady Line\r\nFamily = 4\r\nAppliance = GROUP\r\n"
                                      "Param0 = 150\r\n" + battle);
        // A neutral 100 shows that the level scaling leaves an ineffective parameter alone; scaled
        // like the others it would read 120 at level 3.
        Dir.Write("Abilities/a8.abi", "UID = 8\r\nName = Plain Drill\r\nFamily = 5\r\nAppliance = LEADER\r\n"
                                      "Param0 = 100\r\n" + battle);
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        // The global is a plain pointer into the list that the fixture owns, so it must be set
        // again whenever that list is replaced. The same holds for ListUnitDefs below.
        UAbiDef::AbiDefs = Abilities.get();
        const std::string leader = "Family = 0\r\nLandLeader = 1\r\nHits = 1\r\nLeaderRank = 1\r\nStrategic = 3\r\n";
        // Offensive and Defensive differ so that the commander's factor reveals which one was
        // read. The three abilities belong to different families and so do not displace one
        // another.
        Model(Bold, "Name = General Bold\r\nOffensive = 4\r\nDefensive = 3\r\nAbility0 = 3\r\nAbility1 = 5\r\n"
                    "Ability2 = 8\r\n" + leader);
        // Protection 0 here against 1 in the next model is the difference that the damage test
        // measures.
        Model(Gunner, "Name = Gunners\r\nFamily = 62\r\nHits = 20\r\nProtection = 0\r\nTQ = 5\r\nCohesion = 60\r\n"
                      "OffFire = 100\r\nDefFire = 100\r\nROF = 1\r\nRange = 6\r\nAbility0 = 4\r\n");
        Model(ShieldGunner, "Name = Shielded Gunners\r\nFamily = 62\r\nHits = 20\r\nProtection = 1\r\n");
        Model(Levy, "Name = Levy\r\nFamily = 23\r\nHits = 10\r\nTQ = 1\r\nCohesion = 100\r\n");
        Model(Regular, "Name = Regular\r\nFamily = 23\r\nHits = 10\r\nTQ = 2\r\nCohesion = 100\r\n");
        Model(Veteran, "Name = Veteran\r\nFamily = 23\r\nHits = 10\r\nTQ = 3\r\nCohesion = 100\r\n");
        // The tests count on this death chance striking at the first check, whatever the roll.
        Model(Doomed, "Name = Colonel Doom\r\nCombatDeathChance = 10000\r\n" + leader);
        Model(Street, "Name = Street Foot\r\nFamily = 23\r\nHits = 10\r\nAbility0 = 6\r\n");
        Model(LineFoot, "Name = Line Foot\r\nFamily = 23\r\nHits = 10\r\nAbility0 = 7\r\n");
        // Has a leader's rank and death chance but the troops' Family 23, so it can fall as a
        // leader while serving inside a company.
        Model(Grenadier, "Name = Grenadier\r\nFamily = 23\r\nHits = 10\r\nCombatDeathChance = 10000\r\n"
                         "LeaderRank = 1\r\nLandLeader = 1\r\n");
        // The Gunner without its ability: the bombardment tests then start from a plain 100 fire,
        // not 110.
        Model(Cannon, "Name = Cannon\r\nFamily = 62\r\nHits = 20\r\nTQ = 5\r\nCohesion = 60\r\nOffFire = 100\r\n"
                      "DefFire = 100\r\nROF = 1\r\nRange = 6\r\n");
        // The Cannon plus ammunition: 2 per bombardment from a store of 10.
        Model(Mortar, "Name = Mortar\r\nFamily = 62\r\nHits = 20\r\nTQ = 5\r\nCohesion = 60\r\nOffFire = 100\r\n"
                      "DefFire = 100\r\nROF = 1\r\nRange = 6\r\nAmmoUsage = 2\r\nAmmoStore = 10\r\n");
        const std::string ship = "Family = 92\r\nMove Type = 7\r\nHits = 20\r\nTQ = 5\r\nOffFire = 100\r\n"
                                 "DefFire = 100\r\nROF = 1\r\n";
        // The ranges 6 and 4 lie on either side of bmbRange 5, so the frigates may bombard and the
        // sloops may not.
        Model(Frigate, "Name = Frigate\r\nRange = 6\r\n" + ship);
        Model(Sloop, "Name = Sloop\r\nRange = 4\r\n" + ship);
        LoadModels();
        // CmdCost = 0 keeps the fixture's own types from adding command cost, which leaves the
        // penalty in the commander test to the brigades.
        Unit(BoldT, "Name = Bold\r\nCmdCost = 0\r\nModelType0 = 7|1\r\n");
        Unit(GunnerT, "Name = Gun Battery\r\nCmdCost = 0\r\nModelType0 = 8|1\r\n");
        Unit(ShieldGunnerT, "Name = Shielded Battery\r\nCmdCost = 0\r\nModelType0 = 9|1\r\n");
        Unit(LevyT, "Name = Levy\r\nCmdCost = 0\r\nModelType0 = 10|1\r\n");
        Unit(RegularT, "Name = Regulars\r\nCmdCost = 0\r\nModelType0 = 11|2\r\n");
        Unit(VeteranT, "Name = Veterans\r\nCmdCost = 0\r\nModelType0 = 12|1\r\n");
        Unit(DoomedT, "Name = Doom\r\nCmdCost = 0\r\nModelType0 = 13|1\r\n");
        Unit(StreetT, "Name = Street Fighters\r\nCmdCost = 0\r\nModelType0 = 14|1\r\n");
        Unit(LineT, "Name = Line Fighters\r\nCmdCost = 0\r\nModelType0 = 15|1\r\n");
        // The second element is a levy, so the unit outlives the death of its grenadier.
        Unit(GrenadierT, "Name = Grenadiers\r\nCmdCost = 0\r\nModelType0 = 16|1\r\nModelType1 = 10|1\r\n");
        Unit(GrenadierOnlyT, "Name = Grenadier\r\nCmdCost = 0\r\nModelType0 = 16|1\r\n");
        Unit(CannonT, "Name = Cannon Battery\r\nCmdCost = 0\r\nModelType0 = 17|1\r\n");
        Unit(MortarT, "Name = Mortar Battery\r\nCmdCost = 0\r\nModelType0 = 18|1\r\n");
        Unit(FrigateT, "Name = Frigates\r\nCmdCost = 0\r\nModelType0 = 19|1\r\n");
        Unit(SloopT, "Name = Sloops\r\nCmdCost = 0\r\nModelType0 = 20|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // A global setting that would outlast the test; TearDown puts the saved value back.
        USettings::ldrOutOfChainCmdCoeff = 100;
        // A fixed seed makes the random draws the same in each run, whichever tests ran before.
        UGlobProc::RandSeed(7);
        ClearLog();
    }
    void TearDown() override {
        USettings::ldrOutOfChainCmdCoeff = SavedCoeff;
        StackWorldTest::TearDown();
    }

    // Builds a Human stack in region 7, in defensive posture unless told otherwise. The posture is
    // set before Update so that the recalculation already works with it.
    TGroup* Make(std::initializer_list<int32_t> types, int32_t posture = 1) {
        TGroup* group = StackOf(Human, 7, types);
        group->Posture = posture;
        group->Update(3);
        return group;
    }
    // Returns the first descriptor of the ability, or null if the stack has none. A commander's
    // ability is listed twice, and this finds the earlier entry. The pointer belongs to the
    // group's list, so it should be read before the bonuses are calculated again.
    static const TBattleBonusAbiDesc* Descriptor(const TGroup& group, int32_t ability) {
        for (const auto& d : group.GetBattleBonusList())
            if (d->Ability && d->Ability->UID == ability) return d.get();
        return nullptr;
    }

private:
    // Initialised when the fixture is constructed, which is before SetUp changes the setting.
    int32_t SavedCoeff = USettings::ldrOutOfChainCmdCoeff;
};

// ---- Descriptors and the bonuses of an element ----------------------------------------------------------

TEST_F(GroupBattleTest, DescriptorsScaleTheAbilityParametersByLevel) {
    struct Case {
        int32_t Level;
        int32_t Off, Plain, Landing;
    };
    // OffFire gains 10 % of its value per level above the first, while LandingPerc drops half a
    // point per level. At level 5 that is 120 + 120 x 4 x 10 / 100 = 168 and 80 - 4 / 2 = 78.
    const Case cases[] = {
        {1, 120, 100, 80}, // level 1: the parameters as they stand
        {3, 144, 100, 79}, // 120 + 120 x 2 x 10 / 100; 100 stays 100; 80 - 2 / 2
        {5, 168, 100, 78},
    };
    TGroup* group = Make({BoldT, GunnerT});
    TSubUnit* bold = group->GetLeader();
    ASSERT_NE(bold, nullptr);
    for (const Case& c : cases) {
        // Raises the commander's abilities alone; the gunners' ability keeps its level, so its
        // TQBonus is expected to be 1 in all three rounds.
        for (int32_t i = 0; i < bold->Abilities.Count(); ++i) bold->Abilities.Get(i)->Level = c.Level;
        // Descriptors hold values that are already scaled, so a new level shows only after this
        // call. It should rebuild the list, not extend it: 3 commander abilities x 2 + 1 of the
        // gunners = 7 in each round.
        group->CalcBattleBonuses(-1);
        // The commander's abilities once for the terrain and once for the
        // area, then the gunners' stack-wide ability.
        ASSERT_EQ(group->GetBattleBonusList().size(), 7u);
        EXPECT_EQ(Descriptor(*group, BoldLeader)->OffFire, c.Off) << c.Level;
        EXPECT_EQ(Descriptor(*group, PlainDrill)->OffFire, c.Plain) << c.Level;
        EXPECT_EQ(Descriptor(*group, LandingDrill)->LandingPerc, c.Landing) << c.Level;
        EXPECT_EQ(Descriptor(*group, LandingDrill)->CrossingPerc, 100);
        EXPECT_EQ(Descriptor(*group, GrandBattery)->TQBonus, 1);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupBattleTest, BonusesOfDifferentFamiliesMultiplyAndTheFirstOfAFamilyClaimsIt) {
    TGroup* group = Make({BoldT, GunnerT});
    TSubUnit* bold = group->GetLeader();
    // At level 3 the commander's 120 becomes 144, the first factor of the product checked below.
    for (int32_t i = 0; i < bold->Abilities.Count(); ++i) bold->Abilities.Get(i)->Level = 3;
    group->CalcBattleBonuses(-1);
    TSubUnit* gunner = group->GetUnit(1)->GetSubUnit(0);
    const TBattleBonusAbiDesc& bonus = group->GetBattleBonuses(-1, gunner, nullptr);
    EXPECT_EQ(bonus.OffFire, 158); // 144 x 110 / 100, truncated
    EXPECT_EQ(bonus.TQBonus, 1);
    // No other ability in the stack touches landing, so the commander's 80 - 2 / 2 = 79 comes
    // through unchanged.
    EXPECT_EQ(bonus.LandingPerc, 79);

    // The unit's street-fighting ability (inside a city only) claims its
    // family before the stack-wide steady line of the same family.
    // Region 5 holds no other commander whose abilities would join in.
    TGroup* street = StackOf(Human, 5, {StreetT, LineT});
    street->CalcBattleBonuses(-1);
    TSubUnit* fighter = street->GetUnit(0)->GetSubUnit(0);
    // Outside a city the street-fighting ability gives nothing, yet it still claims its family:
    // the result is 100, not the 150 of the steady line.
    EXPECT_EQ(street->GetBattleBonuses(-1, fighter, nullptr).OffFire, 100);
    // The bonuses are not calculated again after this change, so the city condition must be tested
    // when an element's bonuses are read, not when the descriptors are built.
    street->InCity = 1;
    EXPECT_EQ(street->GetBattleBonuses(-1, fighter, nullptr).OffFire, 130);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupBattleTest, BonusesWithoutElementAreTheResetRecord) {
    USettings::FullDebug = true;
    TGroup* group = Make({BoldT, GunnerT});
    group->CalcBattleBonuses(-1);
    // Cleared after the calculation, so the one log line expected below can come only from the
    // call without an element.
    ClearLog();
    // A null element is tolerated: the caller gets an unmodified record with owner -1, and the
    // error is logged.
    const TBattleBonusAbiDesc& bonus = group->GetBattleBonuses(-1, nullptr, nullptr);
    EXPECT_FALSE(bonus.IsModified());
    EXPECT_EQ(bonus.OwnerID, -1);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TGroup.GetBattleBonuses", "Uninitialized Owned SU"})});
}

// ---- Element battle tests --------------------------------------------------------------------------------

TEST_F(GroupBattleTest, BattleCohesionCountsHitsTroopQualityAndTheStackBonus) {
    TGroup* group = Make({GunnerT});
    // Needed before the checks: the +10 in the cases comes from the battery's own stack-wide
    // ability, which has to be in the bonus list first.
    group->CalcBattleBonuses(-1);
    TSubUnit* gunner = group->GetUnit(0)->GetSubUnit(0);
    gunner->SetCohesion(50);
    struct Case {
        int32_t Hits, Cohesion;
    };
    // Cohesion 50, troop quality 5 (no term), Disc bonus 1 (+10).
    for (const Case& c : {Case{2, 40}, Case{5, 50}, Case{20, 60}}) {
        // Out of 20 hits, 2 are 10 % and cost 20, so 50 + 10 - 20 = 40; 5 are 25 % and cost 10,
        // giving 50; 20 cost nothing, giving 60.
        gunner->SetHits(c.Hits);
        EXPECT_EQ(gunner->GetBattleCohesion(0), c.Cohesion) << c.Hits; // below 15 % -20, below 30 % -10
    }
    // The argument is added on top: 60 + 3. The gunner still has the 20 hits of the last case, on
    // which the next check relies too.
    EXPECT_EQ(gunner->GetBattleCohesion(3), 63);
    EXPECT_TRUE(gunner->PassesTQTest()); // full hits
}

// ---- Commander factor -----------------------------------------------------------------------------------

TEST_F(GroupBattleTest, CommanderFactorFollowsPostureRatingAndCommandPenalty) {
    struct Case {
        std::vector<int32_t> Types;
        int32_t Posture;
        int32_t Factor;
    };
    // The rating adds 5 % per point: 100 + 4 x 5 = 120 when attacking, 100 + 3 x 5 = 115
    // otherwise. The command penalty then scales the whole factor, not just the bonus.
    const Case cases[] = {
        {{GunnerT}, 0, 100},                  // no commander
        {{BoldT}, 0, 120},                    // Offensive 4 x cbtLeaderBonus 5
        {{BoldT}, 1, 115},                    // Defensive 3 outside offensive posture
        {{BoldT, Brigade, Brigade}, 0, 108},  // base penalty 10: 90 x 120 / 100
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 7, {});
        for (int32_t type : c.Types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        group->Posture = c.Posture;
        group->Update(3);
        EXPECT_EQ(group->GetLeaderCombatFactor(), c.Factor) << ::testing::PrintToString(c.Types);
    }
}

// ---- Bombardment -----------------------------------------------------------------------------------------

TEST_F(GroupBattleTest, BombardmentNeedsEntrenchmentAndStopsAtTheLandCap) {
    // The plain's fire tables leave fire unchanged in every weather.
    for (auto& weather : Terrains->Get(0)->ATKFire) weather.fill(100);
    // In offensive posture, which is why this test levels the attack table; the next one fights in
    // posture 1 and levels the defence table as well.
    TGroup* group = Make({CannonT}, 0);
    group->EntrenchLevel = 1;
    EXPECT_EQ(group->GetDamageCapabilityAtRange(5, 1, false, false, false), 0); // below bmbMinEntrenchLevel
    // With even less entrenchment the next call still gives 7, because its third argument, now
    // true, lifts the entrenchment condition.
    group->EntrenchLevel = 0;
    // Fire 100 x rate 1, troop quality 5, no commander: 100, x bmbHitCoeffLand 7 %.
    EXPECT_EQ(group->GetDamageCapabilityAtRange(5, 1, true, false, false), 7);
    EXPECT_EQ(group->GetDamageCapabilityAtRange(7, 1, true, false, false), 0); // beyond its range
    // Twenty more guns make 21, worth 147 without a limit, which has to end at the cap.
    for (int32_t i = 0; i < 20; ++i) {
        TUnit* unit = group->CreateUnit(CannonT, -2, 0, "_genName");
        ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    }
    group->Update(3);
    EXPECT_EQ(group->GetDamageCapabilityAtRange(5, 1, true, false, false), USettings::bmbMaxHitsDoneByLand);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupBattleTest, BombardmentIsHalvedWithoutAmmunitionAndRaisedBySupply) {
    for (auto& weather : Terrains->Get(0)->ATKFire) weather.fill(100);
    for (auto& weather : Terrains->Get(0)->DEFFire) weather.fill(100);
    // Ten guns of fire 100 each: 1,000 x bmbHitCoeffLand 7 % = 70.
    struct Case {
        const char* Name;
        int32_t Type;
        bool Wagons, UseAmmo;
        // A mortar needs 2 rounds. With 10 it fires in full and keeps 8; with 1 it fires at half
        // strength and keeps that round. When ammunition is not in use, the shortage neither
        // halves the value nor spends anything.
        int32_t Ammo, Value, AmmoLeft;
    } const cases[] = {
        {"plain", CannonT, false, false, 0, 70, 0},
        {"supply units: 110 %", CannonT, true, false, 0, 77, 0},
        {"ammunition spent", MortarT, false, true, 10, 70, 8},
        {"short of ammunition: 50 %", MortarT, false, true, 1, 35, 1},
        {"short but not using it", MortarT, false, false, 1, 70, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = StackOf(Human, 7, {});
        for (int32_t i = 0; i < 10; ++i) {
            TUnit* unit = group->CreateUnit(c.Type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
            // Set by hand on each gun, since the shortage cases need less than the model's store.
            unit->GetSubUnit(0)->Ammo = c.Ammo;
        }
        // The wagons add no fire of their own; they raise the guns' 70 to 70 x 110 / 100 = 77.
        if (c.Wagons) {
            TUnit* unit = group->CreateUnit(Train, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        group->Posture = 1;
        group->Update(3);
        EXPECT_EQ(group->GetDamageCapabilityAtRange(5, 1, true, false, c.UseAmmo), c.Value);
        EXPECT_EQ(group->GetUnit(0)->GetSubUnit(0)->Ammo, c.AmmoLeft);
        // The stack is removed after its case, so that earlier guns and wagons do not gather in
        // region 7 beside the next one.
        TGroup* gone = group;
        Human->KillGroup(gone, false);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupBattleTest, AFleetBombardsOnceATurnWithinItsRangeUpToTheNavalCap) {
    for (auto& weather : Terrains->Get(1)->DEFFire) weather.fill(100);
    TGroup* fleet = StackOf(Human, 6, {FrigateT});
    fleet->Posture = 1;
    fleet->Update(3);
    // The later checks mean something only if the recalculation classed the stack as a fleet,
    // hence the assertion.
    ASSERT_EQ(fleet->GetKind(), 2);
    TGroup* sloops = StackOf(Human, 6, {SloopT});
    sloops->Update(3);
    TGroup* guns = Make({CannonT});
    struct Case {
        const char* Name;
        TGroup* Group;
        bool Bombarded, Can;
    } const cases[] = {
        {"a fleet of range 6", fleet, false, true},
        {"it bombarded this turn", fleet, true, false},
        {"range 4, below bmbRange 5", sloops, false, false},
        {"a land stack", guns, false, false},
    };
    for (const Case& c : cases) {
        c.Group->HasBombarded = c.Bombarded;
        EXPECT_EQ(c.Group->CanFleetBombard(), c.Can) << c.Name;
        // The same fleet serves several cases and fires again below, so the mark is taken off.
        c.Group->HasBombarded = false;
    }
    // Fire 100 x bmbHitCoeffNav 15 % = 15; ten frigates would do 150: capped at 25.
    EXPECT_EQ(fleet->GetDamageCapabilityAtRange(5, 1, true, false, false), 15);
    for (int32_t i = 0; i < 9; ++i) {
        TUnit* unit = fleet->CreateUnit(FrigateT, -2, 0, "_genName");
        ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    }
    fleet->Update(3);
    EXPECT_EQ(fleet->GetDamageCapabilityAtRange(5, 1, true, false, false), 25);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// ---- Damage ---------------------------------------------------------------------------------------------

TEST_F(GroupBattleTest, ProtectedDamageScalesByTheUnitsProtection) {
    struct Case {
        int32_t Type;
        int32_t Dealt;
    };
    // Protection 0 raises the hits by (200 - cbtProtCoef) %, protection 1
    // lowers them to cbtProtCoef %.
    for (const Case& c : {Case{GunnerT, 11}, Case{ShieldGunnerT, 9}}) {
        // The levy stands behind the battery as a witness: its 10 hits must remain, as the whole
        // damage belongs to the first unit.
        TGroup* group = Make({c.Type, LevyT});
        TDamageRequest request;
        // Fills in the defaults, so it has to come before the fields that the test sets itself.
        UDamageRequest::InitDamageRequest(request);
        request.Amount = 10;
        // As large as Amount, so a single pick uses up the whole request.
        request.HitsPerPick = 10;
        request.Protection = 1;
        EXPECT_FALSE(group->MakeDamage(request));
        EXPECT_EQ(request.HitsDone, c.Dealt);
        // Amount is charged with the unscaled 10, although 11 or 9 hits were really done.
        EXPECT_EQ(request.Amount, 0);
        EXPECT_EQ(group->GetUnit(0)->GetTotalHits(false), 20 - c.Dealt);
        EXPECT_EQ(group->GetUnit(1)->GetTotalHits(false), 10);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupBattleTest, LoneLeadersAreSparedOrDestroyed) {
    TGroup* group = Make({LoneGeneral});
    TDamageRequest request;
    UDamageRequest::InitDamageRequest(request);
    request.Amount = 5;
    request.SpareLeaders = 1;
    // True does not mean here that the stack is gone: the spared general still stands with his one
    // hit.
    EXPECT_TRUE(group->MakeDamage(request));
    EXPECT_EQ(request.HitsDone, 0);
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(group->GetUnit(0)->GetSubUnit(0)->Hits, 1);

    // Without the flag the faction's damage destroys the stack and kills it.
    const int32_t stacks = Human->Count();
    TGroup* doomed = Make({LevyT});
    UDamageRequest::InitDamageRequest(request);
    request.Amount = 30;
    // The pointer is passed by reference and comes back null once the stack is killed, so nothing
    // may be read through it afterwards.
    EXPECT_TRUE(Human->DamageGroup(doomed, request));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(Human->Count(), stacks);
    EXPECT_EQ(request.HitsDone, 10);
    // The levy could absorb only its 10 hits; the other 20 of the 30 stay in the request.
    EXPECT_EQ(request.Amount, 20);
}

// ---- Leader deaths and troop quality -----------------------------------------------------------------------

TEST_F(GroupBattleTest, LeadersDieInBattleExceptTheLastElement) {
    TGroup* group = Make({DoomedT, LevyT});
    const int32_t before = Human->GetGameEvents().Count();
    TIntList models;
    // A leftover value, to show that the check empties the list before it records the models of
    // the fallen.
    models.AddValue(99);
    EXPECT_TRUE(group->CheckLeaderLosses(models));
    EXPECT_EQ(models.Count(), 1);
    EXPECT_EQ(models.GetValue(0), Doomed);
    // The colonel was his unit's only element, so the unit disappears with him.
    ASSERT_EQ(group->Count(), 1);
    EXPECT_EQ(group->GetUnit(0)->GetSubUnit(0)->ModelUID, Levy);
    ASSERT_EQ(Human->GetGameEvents().Count(), before + 1);
    // Events are appended, so the old count is the index of the new one, which carries the dead
    // leader's name.
    EXPECT_EQ(Human->GetGameEvents().Get(before)->Name, "Colonel Doom");

    // A leader with troops leaves its troops behind.
    TGroup* grenadiers = Make({GrenadierT});
    EXPECT_TRUE(grenadiers->CheckLeaderLosses(models));
    ASSERT_EQ(grenadiers->Count(), 1);
    ASSERT_EQ(grenadiers->GetUnit(0)->Count(), 1);
    EXPECT_EQ(grenadiers->GetUnit(0)->GetSubUnit(0)->ModelUID, Levy);

    TGroup* last = Make({DoomedT});
    // Despite the certain death chance the stack's last element is spared; the call returns false
    // and still empties the list left by the grenadiers.
    EXPECT_FALSE(last->CheckLeaderLosses(models));
    EXPECT_EQ(models.Count(), 0);
    EXPECT_EQ(last->Count(), 1);
}

TEST_F(GroupBattleTest, TroopQualityIsTheMeanOfAverageAndHighest) {
    // The half goes to the even number, so 2.5 gives 2; rounding halves up would give 3.
    EXPECT_EQ(Make({LevyT, RegularT, VeteranT})->GetTroopQuality(), 2); // round((2 + 3) / 2) = round(2.5)
    EXPECT_EQ(Make({VeteranT})->GetTroopQuality(), 3);
    // An empty stack has no average to take and reports 1, not 0.
    EXPECT_EQ(Make({})->GetTroopQuality(), 1);
}

} // namespace
