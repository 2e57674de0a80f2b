// The forces' phases of the hosted turn on the bundled 1855 war: Aster's
// siege of Sturmfeld, the replacement pools, hit recovery, weather wear and
// hardened attrition, and the naval phases (fleets in enemy ports, the
// bombardment of Portvane's garrison, the commerce war of the Western Approaches).
#include "turn/BundledScenarioTest.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

namespace {

// Region numbers of the 1855 scenario, used directly as indices and keys in Get, Fetch, PlaceGroup
// checks and CreateGroup. They have to agree with the bundled data; the commerce war test, for
// example, expects a log line that pairs 31 with the name Gull Bay.
constexpr int32_t ForcesHighmoor = 5, ForcesSaltmouth = 7, ForcesSturmfeld = 20, ForcesPortvane = 22,
                  ForcesGullBay = 31, ForcesSaltmouthRoads = 32, ForcesPortvaneRoads = 36;

// The net result and the picked defender's troop quality of the one siege,
// as the host log gives them, with the endangered modifier when logged.
struct TSiegeRoll {
    // All three start at 0 and stay there when the log holds no matching line. The tests therefore
    // assert a Quality above 0 first, which catches a siege that was not rolled or a log line
    // whose wording has changed.
    int32_t Net = 0, Quality = 0, Modifier = 0;
};

// Fixture for the phase tests. A test sets the rules it needs, loads a war with War(), arranges
// stacks by hand, runs one phase of the host and then reads the result from the stacks, the
// factions' messages and the host log. The rules are global variables, so the fixture puts them
// back after the test.
class ForcesPhasesTest : public BundledScenarioTest {
protected:
    // The base class goes first because Dir comes from it. Log 1 then gets a file of its own in
    // that directory, the host log the tests look at.
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
    }
    // GoogleTest runs this even when a fatal assertion has left the test body early, so a changed
    // rule cannot leak into the next test. A test that changes a setting not listed here has to
    // restore it itself, as some below do with local copies.
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::sieOutcomeDiceRollSides = Saved.Sides;
        USettings::sieDmgIncPercPerSU = Saved.DmgPerSU;
        USettings::sieWagonDepotProtectChance = Saved.Protect;
        USettings::rulNationalMorale = Saved.Morale;
        USettings::rulPrisoners = Saved.Prisoners;
        USettings::HardAttrition = Saved.HardAttrition;
        USettings::rulRecoverHit = Saved.RecoverHit;
        USettings::rulSupply = Saved.Supply;
        USettings::rulShipsUseRepl = Saved.ShipsUseRepl;
        USettings::OMBHandling = Saved.OMBHandling;
        USettings::bmbRange = Saved.BombardRange;
        USettings::bmbAllowFreeFireAnyCoastal = Saved.FreeFire;
        USettings::FullDebug = Saved.FullDebug;
        UGlobVar::NumTurnsInRow = Saved.InRow;
        UGlobVar::PreRolledDice.clear();
        BundledScenarioTest::TearDown();
    }
    // Loads the war anew and points Aster and Borovia at the factions of that game. A test that
    // calls it more than once has to fetch its stacks, units and regions again after each call.
    // The log is cleared last, so that the first line a test finds comes from the phase it runs
    // and not from loading.
    TGameSim& War() {
        TGameSim& game = Load("1855");
        game.CalcRegionCommons(16);
        Aster = game.GetFactionByTag("AAA");
        Borovia = game.GetFactionByTag("BBB");
        ClearHostLog();
        return game;
    }
    // The messages of the sub-types lo..hi the faction received, in order.
    static std::vector<const TGameEvent*> Events(TFaction* faction, int32_t lo, int32_t hi) {
        // The pointers lead into the faction's own list of messages and are not copies, so the
        // tests read them before they load another war. Both ends of the range count: 40 to 49
        // takes in 40 and 49. Without a match the result is empty.
        std::vector<const TGameEvent*> found;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Category == 0 && events.Get(i)->SubType >= lo && events.Get(i)->SubType <= hi)
                found.push_back(events.Get(i));
        return found;
    }
    // Reduces the messages to their numbers, so that one comparison checks kind, count and order
    // together. If the range 40 to 49 equals {42}, then 42 came exactly once and no other message
    // of that range came at all.
    static std::vector<int32_t> SubTypes(TFaction* faction, int32_t lo, int32_t hi) {
        std::vector<int32_t> types;
        for (const TGameEvent* event : Events(faction, lo, hi)) types.push_back(event->SubType);
        return types;
    }
    // The siege of Sturmfeld with dice of one side, in one turn: the
    // outcome is the values alone.
    TSiegeRoll FirstSiegeRoll(TGameSim& game) {
        // A die of one side can only give 1, so repeated runs of the same war give the same net
        // result.
        USettings::sieOutcomeDiceRollSides = 1;
        UGlobVar::NumTurnsInRow = 1;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void. The call runs the whole phase and changes the war, so the tests use this
        // game for its numbers only and load a new one for the real check.
        EXPECT_TRUE(game.Host()->CheckSiege());
        TSiegeRoll roll;
        // The greedy ".*" before the last group makes the pattern take the final number of the
        // line as the quality. From "Net result 3 Picked group TQ 12 ... 6" it reads a net result
        // of 3 and a quality of 6.
        const std::regex siege(R"(Siege in region .* Net result (-?\d+) Picked group TQ .* (-?\d+)$)");
        const std::regex endangered(R"(Siege quality modifier because of endangered besieged (-?\d+)$)");
        // A later match overwrites an earlier one, so with several sieges in the log the last
        // would count. The modifier stands on a line of its own and is picked up separately.
        for (const std::string& line : HostLog()) {
            std::smatch m;
            if (std::regex_search(line, m, siege)) {
                roll.Net = std::stoi(m[1]);
                roll.Quality = std::stoi(m[2]);
            } else if (std::regex_search(line, m, endangered)) {
                roll.Modifier = std::stoi(m[1]);
            }
        }
        return roll;
    }
    TStructure* SturmfeldFort(TGameSim& game) { return game.RegionCmns()->Get(ForcesSturmfeld)->Structures.GetFort(); }

    TFaction* Aster = nullptr;
    TFaction* Borovia = nullptr;

private:
    // The initialisers run when the fixture object is built, before SetUp and the test body, and
    // GoogleTest builds a new fixture for each test. The values kept are therefore those in force
    // before the test touched anything. A new entry here also needs its line in TearDown.
    struct {
        int32_t Sides = USettings::sieOutcomeDiceRollSides, Protect = USettings::sieWagonDepotProtectChance;
        int32_t DmgPerSU = USettings::sieDmgIncPercPerSU;
        int32_t Morale = USettings::rulNationalMorale;
        bool Prisoners = USettings::rulPrisoners;
        int32_t HardAttrition = USettings::HardAttrition, RecoverHit = USettings::rulRecoverHit;
        int32_t Supply = USettings::rulSupply;
        bool ShipsUseRepl = USettings::rulShipsUseRepl;
        int32_t OMBHandling = USettings::OMBHandling, BombardRange = USettings::bmbRange;
        bool FreeFire = USettings::bmbAllowFreeFireAnyCoastal, FullDebug = USettings::FullDebug;
        int32_t InRow = UGlobVar::NumTurnsInRow;
    } Saved;
};

// ---- Siege ----------------------------------------------------------------------------------

TEST_F(ForcesPhasesTest, TheSiegeOfSturmfeldAndTheBreachesOfFortsWithoutSiege) {
    TGameSim& game = War();
    TStructure* fort = SturmfeldFort(game);
    ASSERT_NE(fort, nullptr);
    // The starting state from which the later checks count: 1 breach here has to become 2 after
    // the phase.
    EXPECT_EQ(fort->Level, 2);
    EXPECT_EQ(fort->Breaches, 1);
    std::vector<TGroup*> besiegers, besieged;
    // Fills both lists and tells whether there is a siege at all. The sizes are asserted before
    // the first elements are used.
    ASSERT_TRUE(game.RegionCmns()->GetSiegeParties(ForcesSturmfeld, besiegers, besieged));
    ASSERT_EQ(besiegers.size(), 1u);
    EXPECT_EQ(besiegers[0]->GetName(), "Sturmfeld Besiegers");
    EXPECT_TRUE(besiegers[0]->CanDoBreach());
    ASSERT_EQ(besieged.size(), 1u);
    EXPECT_EQ(besieged[0]->GetName(), "Frontier Corps");

    // Highmoor's fort is not besieged: of its 2 breaches 1 heals, silently.
    TStructure* highmoor = game.RegionCmns()->Get(ForcesHighmoor)->Structures.GetFort();
    ASSERT_NE(highmoor, nullptr);
    highmoor->Breaches = 2;
    // In a tutorial game the besieged structure gains exactly one breach a
    // turn, and nothing else happens.
    game.TutorialScenario = true;
    // One call covers both forts: Highmoor goes from 2 breaches to 1, Sturmfeld from 1 to 2.
    ASSERT_TRUE(game.Host()->CheckSiege());
    EXPECT_EQ(highmoor->Breaches, 1);
    EXPECT_EQ(fort->Breaches, 2);
    // The whole range is asked for and not just 42, so that a surrender (40) or siege hits (44)
    // told in the same turn would fail the test.
    EXPECT_EQ(SubTypes(Borovia, 40, 49), std::vector<int32_t>{42});
    EXPECT_EQ(SubTypes(Aster, 40, 49), std::vector<int32_t>{43});
    const TGameEvent* breach = Events(Borovia, 42, 42).front();
    // The message to the besieged names the besieging faction first and the structure second.
    // Value3 is the number of breaches after the phase, not the number gained.
    EXPECT_EQ(breach->Name, Aster->GetName());
    EXPECT_EQ(breach->Name2, fort->Name);
    EXPECT_EQ(breach->Value3, 2);
    EXPECT_EQ(breach->RegionUID, ForcesSturmfeld);
    // The besiegers are exposed.
    EXPECT_EQ(besiegers[0]->GetUnit(0)->HideOverride, 1);
    const std::vector<std::string> host = HostLog();
    // These two checks rely on War() having cleared the log: the phase's start and end have to be
    // the very first and last lines.
    EXPECT_EQ(host.front(), std::string(UProfiler::SeverityTags[0]) + "  Starting CheckSiege");
    EXPECT_EQ(host.back(), std::string(UProfiler::SeverityTags[0]) + "  Ending CheckSiege");
    EXPECT_TRUE(Faults().empty());
}

TEST_F(ForcesPhasesTest, TheBesiegedSurrenderOnlyWhenTheNetResultBeatsTheirQuality) {
    USettings::sieWagonDepotProtectChance = 0;
    // A pointer and not a reference, because the loop below loads a new war for each case and has
    // to point at it.
    TGameSim* game = &War();
    const TSiegeRoll roll = FirstSiegeRoll(*game);
    ASSERT_GT(roll.Quality, 0);
    // The turns in a row add to the net result: equal to modifier + quality
    // holds out, one more surrenders.
    for (const int32_t extra : {0, 1}) {
        // The first roll was made with 1 turn in a row, so t turns give a net result of Net + t -
        // 1. With Net 3, quality 6 and modifier 1, extra 0 gives 5 turns and a net result of 7,
        // which equals 6 + 1 and holds. Extra 1 gives 6 turns and 8, which surrenders.
        const int32_t turns = 1 + roll.Quality + roll.Modifier - roll.Net + extra;
        ASSERT_GE(turns, 1);
        UGlobVar::NumTurnsInRow = turns;
        // A new war for each case, since a siege phase leaves breaches and losses behind. The
        // one-sided dice set by FirstSiegeRoll stay in force, so the number of turns is the one
        // thing that differs.
        game = &War();
        TStructure* fort = SturmfeldFort(*game);
        ASSERT_TRUE(game->Host()->CheckSiege());
        // The loop value doubles as the expected count: no surrender message at the limit, one
        // beyond it.
        EXPECT_EQ(Events(Borovia, 40, 40).size(), size_t(extra)) << turns;
        EXPECT_EQ(game->RegionCmns()->Get(ForcesSturmfeld)->GarrisonLost, extra == 1);
        EXPECT_TRUE(fort->Breaches >= 1);
    }
}

TEST_F(ForcesPhasesTest, SiegeHitsStrikeABesiegedStackOnceAndOnlyUnderPressure) {
    // Many picks for the one besieged stack (every element a pick).
    USettings::sieDmgIncPercPerSU = 100;
    // This setting is not among those the fixture saves, so the test keeps the old value itself.
    const int32_t extra = USettings::sieExtraModifier;
    // Rolled with the setting above already at 100 and with the extra modifier still at its normal
    // value. The cases below change the modifier only after the number of turns has been worked
    // out.
    TSiegeRoll roll = FirstSiegeRoll(War());
    // The turns in a row that bring the net result to the most the
    // besieged hold out against.
    const int32_t turns = 1 + roll.Quality + roll.Modifier - roll.Net;
    ASSERT_GE(roll.Quality + roll.Modifier, 1);
    ASSERT_GE(turns, 1);
    struct Case {
        int32_t ExtraModifier;
        bool Ammunition;
        bool Hit;
    };
    // With no extra pressure and the besiegers out of ammunition the one
    // point of pressure is halved to 0.
    for (const Case& c : {Case{1, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.ExtraModifier);
        USettings::sieExtraModifier = c.ExtraModifier;
        UGlobVar::NumTurnsInRow = turns;
        TGameSim& game = War();
        TGroup* besiegers = Stack(Aster, "Sturmfeld Besiegers");
        if (!c.Ammunition)
            for (int32_t u = 0; u < besiegers->Count(); ++u)
                for (int32_t e = 0; e < besiegers->GetUnit(u)->Count(); ++e) besiegers->GetUnit(u)->GetSubUnit(e)->Ammo = 0;
        TGroup* corps = Stack(Borovia, "Frontier Corps");
        // Taken after the ammunition is set but before the phase, so the difference afterwards is
        // the siege's doing alone.
        const int32_t hits = corps->GetTotalHits(false);
        ASSERT_TRUE(game.Host()->CheckSiege());
        // Put back at once, before the assertions that could leave the test with the case's value
        // still in force.
        USettings::sieExtraModifier = extra;
        // The number of turns was chosen so that the besieged just hold out. A surrender would
        // take the stack away and leave no hits to compare.
        EXPECT_TRUE(Events(Borovia, 40, 40).empty());
        const std::vector<const TGameEvent*> own = Events(Borovia, 44, 44), opp = Events(Aster, 45, 45);
        ASSERT_EQ(own.size(), c.Hit ? 1u : 0u);
        // The two messages come as a pair, one to each side. Equal sizes also make opp[0] valid
        // wherever own[0] is.
        ASSERT_EQ(opp.size(), own.size());
        // Looked up again by UID, because a phase may remove a stack and the old pointer would not
        // show it.
        TGroup* still = Borovia->GetGroupByUID(corps->UID, true);
        ASSERT_NE(still, nullptr);
        // If the stack had 120 hits and now has 117, 3 are lost. That lies within 1 to 5, and both
        // messages have to report the same 3.
        const int32_t lost = hits - still->GetTotalHits(false);
        if (c.Hit) {
            // One damage request of 5 hits, however many picks.
            EXPECT_GT(lost, 0);
            EXPECT_LE(lost, 5);
            EXPECT_EQ(own[0]->Value3, lost);
            EXPECT_EQ(opp[0]->Value3, lost);
            EXPECT_EQ(opp[0]->Name, Borovia->GetName());
        } else {
            EXPECT_EQ(lost, 0);
        }
    }
}

TEST_F(ForcesPhasesTest, ASurrenderHandsOverVictoryPointsMoraleAndPrisoners) {
    USettings::sieWagonDepotProtectChance = 0;
    USettings::rulPrisoners = true;
    // The morale points: the stack's victory points / 100 (at least 1),
    // at most a tenth of the loser's morale.
    struct Case {
        // VP is the worth given to the corps and Points the morale that should change hands. A
        // MoraleRule of -1 stands for the game without national morale, where no morale moves.
        int32_t MoraleRule, DefenderMorale, VP, Points;
    };
    // First case: 250 / 100 = 2, below the cap of 100 / 10 = 10, so 2. Second case: 350 / 100 = 3,
    // but the loser's morale of 20 caps it at 20 / 10 = 2. Third case: the rule is off, so 0.
    for (const Case& c : {Case{1, 100, 250, 2}, Case{1, 20, 350, 2}, Case{-1, 100, 250, 0}}) {
        // Gives 1100, 1020 and -900, a different label for each case in a failure report.
        SCOPED_TRACE(c.MoraleRule * 1000 + c.DefenderMorale);
        USettings::rulNationalMorale = c.MoraleRule;
        UGlobVar::NumTurnsInRow = 1000; // the besieged cannot hold out
        TGameSim& game = War();
        TGroup* corps = Stack(Borovia, "Frontier Corps");
        // The corps is worth the case's points: all of them on its commander.
        for (TSubUnit* element : corps->SubUnitList) element->GetModel()->VPValue = 0;
        ASSERT_NE(corps->GetLeader(), nullptr);
        // The value sits on the model and not on the single element. The assertion on the stack's
        // total below confirms that the sum really is the case's value before anything is built on
        // it.
        corps->GetLeader()->GetModel()->VPValue = c.VP;
        // All three have to be read before the phase, because the corps no longer exists after the
        // surrender.
        const int32_t vp = corps->GetVPValue(), prisoners = corps->GetConscriptValue(), units = corps->Count();
        ASSERT_EQ(vp, c.VP);
        // The UID outlives the stack. After the phase the test uses this number and leaves the
        // corps pointer alone.
        const int32_t uid = corps->UID;
        Borovia->SetMorale(c.DefenderMorale);
        const int32_t asterMorale = Aster->GetMorale(), asterVP = Aster->GetVP();
        const int32_t held = Aster->GetPrisoners("BBB");
        ASSERT_TRUE(game.Host()->CheckSiege());

        EXPECT_EQ(Borovia->GetGroupByUID(uid, true), nullptr);
        // The victor gains the corps's full victory points whichever morale rule is in force.
        EXPECT_EQ(Aster->GetVP(), asterVP + vp);
        EXPECT_EQ(Aster->History->GetOverTurnsData(1062, game.CurrentTurn), vp);
        const int32_t points = c.Points;
        ASSERT_EQ(Events(Borovia, 40, 40).size(), 1u);
        ASSERT_EQ(Events(Aster, 41, 41).size(), 1u);
        for (const TGameEvent* event : {Events(Borovia, 40, 40)[0], Events(Aster, 41, 41)[0]}) {
            // The two values change places with the rule. With morale in play and 250 points,
            // Value2 is 250 and Value4 the 2 morale points; without it, Value2 is 0 and Value4
            // carries the 250.
            EXPECT_EQ(event->Value2, c.MoraleRule < 0 ? 0 : vp);
            EXPECT_EQ(event->Value4, c.MoraleRule < 0 ? vp : points);
            EXPECT_EQ(event->Value3, units);
        }
        // What one side gains the other loses, so the sum of both morales stays the same.
        EXPECT_EQ(Aster->GetMorale(), asterMorale + points);
        EXPECT_EQ(Borovia->GetMorale(), c.DefenderMorale - points);
        if (c.MoraleRule > 0) {
            EXPECT_EQ(Aster->History->GetOverTurnsData(1307, game.CurrentTurn), points);
            // The loser's history records the same points with a minus sign.
            EXPECT_EQ(Borovia->History->GetOverTurnsData(1307, game.CurrentTurn), -points);
        }
        EXPECT_EQ(Aster->GetPrisoners("BBB"), held + prisoners);
        // Whole-number division decides whether prisoners are told: 9 / 10 is 0 and brings no
        // message, 10 / 10 is 1 and brings one.
        EXPECT_EQ(Events(Aster, 126, 126).size(), prisoners / 10 > 0 ? 1u : 0u);
    }
}

// ---- Replacements and recovery -------------------------------------------------------------

// Takes the last element of the stack's first unit of the type: the unit
// then lacks one.
TSubUnit* Wound(TGroup* group, int32_t hits) {
    TSubUnit* element = group->GetUnit(0)->GetSubUnit(0);
    // Sets the hits to a fixed number and does not subtract from them. The element stays in its
    // unit, and the caller keeps the pointer to see later whether it has healed.
    element->SetHits(hits);
    return element;
}

TEST_F(ForcesPhasesTest, ReplacementsGoToSuppliedUnitsWhereTheRulesLetThemThrough) {
    struct Case {
        int32_t HardAttrition;
        bool Supplied;
        bool AsterServed, BoroviaServed;
    };
    // Aster is played by a person, Borovia by the computer; each has a unit
    // short of a brigade in a city without depot (Saltmouth, Portvane).
    for (const Case& c : {Case{0, true, true, true}, Case{1, true, false, true}, Case{0, false, false, false}}) {
        SCOPED_TRACE(c.HardAttrition * 10 + c.Supplied);
        USettings::HardAttrition = c.HardAttrition;
        TGameSim& game = War();
        TGroup* brigade = Stack(Aster, "Sturmfeld Besiegers");
        // Takes the stack away from the siege into a friendly city. Borovia's garrison already
        // stands in the city it needs.
        Aster->GetRegions().Fetch(ForcesSaltmouth, false)->PlaceGroup(brigade, true);
        TGroup* garrison = Stack(Borovia, "Portvane Garrison");
        TUnit* asterUnit = brigade->GetUnit(1);
        TUnit* borovianUnit = garrison->GetUnit(0);
        for (TUnit* unit : {asterUnit, borovianUnit}) {
            unit->Delete(0); // one of its line battalions
            ASSERT_TRUE(unit->IsMissingElements());
        }
        // Supply is written onto every unit of both stacks by hand, so the case does not depend on
        // what the scenario gives them.
        for (TGroup* group : {brigade, garrison})
            for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->Supplied = c.Supplied ? 1 : 0;
        const int32_t asterCount = asterUnit->Count(), boroviaCount = borovianUnit->Count();
        // The pool must not be empty; otherwise a unit left unserved would prove nothing about the
        // rule under test.
        const int32_t asterPool = Aster->GetRemplNumber("AAA", 23, true);
        ASSERT_GT(asterPool, 0);
        ASSERT_TRUE(game.Host()->CheckReplacements());
        EXPECT_EQ(asterUnit->Count(), asterCount + (c.AsterServed ? 1 : 0));
        EXPECT_EQ(borovianUnit->Count(), boroviaCount + (c.BoroviaServed ? 1 : 0));
        // One element costs one point, and a unit that is not served leaves the pool untouched.
        EXPECT_EQ(Aster->GetRemplNumber("AAA", 23, true), asterPool - (c.AsterServed ? 1 : 0));
        // Each element received is told (the simple economy of the test's rules).
        EXPECT_EQ(Events(Aster, 36, 36).size(), c.AsterServed ? 1u : 0u);
    }
}

TEST_F(ForcesPhasesTest, ThePassiveAreServedBeforeTheDefensiveAndTheOffensive) {
    // One replacement point for two of Aster's units in Saltmouth short of
    // a battalion each, one stack passive, the other defensive or offensive.
    for (const int32_t other : {1, 0}) {
        // The postures are also exchanged between the two stacks. If the order of the stacks
        // decided and not the posture, one of the two halves would fail.
        for (const bool besiegersPassive : {true, false}) {
            SCOPED_TRACE(other * 10 + besiegersPassive);
            TGameSim& game = War();
            TGroup* besiegers = Stack(Aster, "Sturmfeld Besiegers");
            Aster->GetRegions().Fetch(ForcesSaltmouth, false)->PlaceGroup(besiegers, true);
            TUnit* first = besiegers->GetUnit(1);
            TGroup* second = Aster->CreateGroup(ForcesSaltmouth, -2, "Reserve Brigade", 0, 0, false, 1);
            ASSERT_NE(second, nullptr);
            // The second unit is of the same type as the first, so both lack the same kind of
            // element and compete for the same pool.
            TUnit* copy = second->CreateUnit(first->UnitType, -2, 0, "_genName");
            ASSERT_TRUE(copy && copy->CreateSubUnitsFromDef(-1, -1, 0, -1));
            for (TUnit* unit : {first, copy}) {
                unit->Delete(0);
                unit->Supplied = 1;
            }
            // Posture 2 is the passive one; the loop's 1 and 0 are the defensive and the
            // offensive.
            besiegers->Posture = besiegersPassive ? 2 : other;
            second->Posture = besiegersPassive ? other : 2;
            const int32_t pool = Aster->GetRemplNumber("AAA", 23, true);
            // The call takes a change and not a new total. With 7 in the pool the change is 1 - 7
            // = -6, which leaves 1.
            Aster->ChangeRemplNumber("AAA", 23, 1 - pool, true);
            ASSERT_EQ(Aster->GetRemplNumber("AAA", 23, true), 1);
            const int32_t firstCount = first->Count(), copyCount = copy->Count();
            ASSERT_TRUE(game.Host()->CheckReplacements());
            EXPECT_EQ(first->Count(), firstCount + (besiegersPassive ? 1 : 0));
            EXPECT_EQ(copy->Count(), copyCount + (besiegersPassive ? 0 : 1));
            // The single point is spent in all four cases, so the other unit goes short because
            // nothing is left for it.
            EXPECT_EQ(Aster->GetRemplNumber("AAA", 23, true), 0);
        }
    }
}

TEST_F(ForcesPhasesTest, UnderAdvancedSupplyOnlyAPassiveFleetInPortGetsShipsAndThemWorn) {
    USettings::rulSupply = 2;
    for (const int32_t posture : {2, 1}) {
        SCOPED_TRACE(posture);
        TGameSim& game = War();
        TGroup* fleet = Stack(Aster, "Saltmouth Transports");
        TRegion* saltmouth = Aster->GetRegions().Fetch(ForcesSaltmouth, false);
        saltmouth->PlaceGroup(fleet, true);
        fleet->Posture = posture;
        TUnit* unit = fleet->GetUnit(0);
        const TSubUnit* ship = unit->GetSubUnit(0);
        // Nation and family are read while the ship still exists; the Delete below takes it out of
        // the unit. The two values then name the pool its replacement has to come from.
        const std::string tag = ship->GetNationTag();
        const int32_t family = ship->GetModel()->Family;
        unit->Delete(0);
        unit->Supplied = 1;
        ASSERT_TRUE(unit->IsMissingElements());
        Aster->ChangeRemplNumber(tag, family, 3, true);
        const int32_t pool = Aster->GetRemplNumber(tag, family, true);
        ASSERT_GT(pool, 0);
        // A harbour that trains crews (level 2).
        ASSERT_NE(saltmouth->GetHarbor(), nullptr);
        saltmouth->GetHarbor()->Level = 2;
        // The harbour's level was changed by hand, so the operating state is worked out again
        // before the phase depends on it.
        saltmouth->CalcOperatingHarbor();
        ASSERT_TRUE(saltmouth->HarborOperating);
        ASSERT_TRUE(saltmouth->CanTrainKind(2));
        const int32_t count = unit->Count();
        ASSERT_TRUE(game.Host()->CheckReplacements());
        if (posture == 2) {
            ASSERT_EQ(unit->Count(), count + 1);
            // A received element is added at the end of its unit, so it is the last one.
            const TSubUnit* received = unit->GetSubUnit(unit->Count() - 1);
            // The ship arrives with the bare minimum of 1 hit and 1 cohesion, and its unit counts
            // as raising until it has recovered.
            EXPECT_EQ(received->Hits, 1);
            EXPECT_EQ(received->Cohesion, 1);
            EXPECT_TRUE(unit->IsRaising());
            EXPECT_EQ(Aster->GetRemplNumber(tag, family, true), pool - 1);
        } else {
            // The fleet in posture 1 has the same harbour, supply and pool. Only its posture keeps
            // the ship away, and no point is taken for it.
            EXPECT_EQ(unit->Count(), count);
            EXPECT_EQ(Aster->GetRemplNumber(tag, family, true), pool);
        }
    }
}

TEST_F(ForcesPhasesTest, RecoveryHealsUnderItsRuleOnlyAndShipRepairsStopAtEmptyStocks) {
    // No recovery rule: nothing heals.
    USettings::rulRecoverHit = 0;
    TGameSim* game = &War();
    TSubUnit* wounded = Wound(Stack(Aster, "First Army"), 1);
    // Both recovery phases are called, since neither may heal under rule 0. The empty log below
    // shows that they do not even write a starting line.
    ASSERT_TRUE(game->Host()->SimpleRecoverHits());
    ASSERT_TRUE(game->Host()->AdvancedRecoverHits());
    EXPECT_EQ(wounded->Hits, 1);
    EXPECT_TRUE(HostLog().empty());

    // The advanced rule: Aster's ships in Saltmouth's repairing harbour are
    // paid for in conscripts, money and war supplies, none below 0.
    USettings::rulRecoverHit = 2;
    // With this off, ship repairs are paid from the faction's stocks and not from its replacement
    // points.
    USettings::rulShipsUseRepl = false;
    game = &War();
    TGroup* fleet = Stack(Aster, "Saltmouth Transports");
    for (int32_t u = 0; u < fleet->Count(); ++u) {
        fleet->GetUnit(u)->Supplied = 1;
        for (int32_t e = 0; e < fleet->GetUnit(u)->Count(); ++e) fleet->GetUnit(u)->GetSubUnit(e)->SetHits(1);
    }
    TRegion* saltmouth = Aster->GetRegions().Fetch(ForcesSaltmouth, false);
    saltmouth->PlaceGroup(fleet, true);
    // Just enough to begin: one conscript, one unit of money and no war supplies for a whole fleet
    // at 1 hit. The stocks run out during the phase, which is where a careless subtraction would
    // go below 0.
    Aster->SetConscripts(1);
    Aster->SetMoney(1);
    Aster->SetWSU(0);
    ASSERT_TRUE(game->Host()->AdvancedRecoverHits());
    EXPECT_GT(fleet->GetUnit(0)->GetSubUnit(0)->Hits, 1);
    EXPECT_GE(Aster->GetConscripts(), 0);
    EXPECT_GE(Aster->GetMoney(), 0);
    EXPECT_EQ(Aster->GetWSU(), 0);
}

TEST_F(ForcesPhasesTest, UnderTheAdvancedRuleTheBesiegedHealOnlyByAnOperatingHarbour) {
    USettings::rulRecoverHit = 2;
    for (const bool harbour : {false, true}) {
        SCOPED_TRACE(harbour);
        TGameSim& game = War();
        TGroup* corps = Stack(Borovia, "Frontier Corps");
        // The case means nothing unless the corps really is besieged, so this is checked after
        // each load.
        ASSERT_TRUE(corps->IsBesieged());
        for (int32_t u = 0; u < corps->Count(); ++u) corps->GetUnit(u)->Supplied = 1;
        // Takes the first element whose full strength is above 2, so that setting it to 1 leaves
        // room to heal.
        TSubUnit* wounded = nullptr;
        for (int32_t u = 0; u < corps->Count() && !wounded; ++u)
            for (int32_t e = 0; e < corps->GetUnit(u)->Count() && !wounded; ++e)
                if (corps->GetUnit(u)->GetSubUnit(e)->MaxHits() > 2) wounded = corps->GetUnit(u)->GetSubUnit(e);
        ASSERT_NE(wounded, nullptr);
        wounded->SetHits(1);
        // Sturmfeld lies inland; an open sea outlet is made up here.
        corps->pStartRegion()->HarborOperating = harbour;
        ASSERT_TRUE(game.Host()->AdvancedRecoverHits());
        // Both directions in one comparison: without the harbour the element has to stay at 1,
        // with it the hits have to rise above 1.
        EXPECT_EQ(wounded->Hits > 1, harbour);
    }
}

TEST_F(ForcesPhasesTest, ATribalFactionHealsWithoutSpendingReplacementPoints) {
    USettings::rulRecoverHit = 2;
    for (const char* tag : {"AAA", "KLD"}) {
        SCOPED_TRACE(tag);
        TGameSim& game = War();
        TFaction* faction = game.GetFactionByTag(tag);
        ASSERT_NE(faction, nullptr);
        // Makes sure the two tags stand for the two kinds of faction the test is about, KLD tribal
        // and AAA not.
        ASSERT_EQ(faction->IsTribal(), std::string(tag) == "KLD");
        // The first wounded-able element of a land stack outside any siege.
        TSubUnit* wounded = nullptr;
        for (int32_t g = 0; g < faction->Count() && !wounded; ++g) {
            TGroup* group = faction->GetGroup(g);
            if (group->GetKind() != 0 || group->IsBesieged()) continue;
            for (int32_t u = 0; u < group->Count() && !wounded; ++u)
                for (int32_t e = 0; e < group->GetUnit(u)->Count() && !wounded; ++e)
                    if (group->GetUnit(u)->GetSubUnit(e)->MaxHits() > 2) wounded = group->GetUnit(u)->GetSubUnit(e);
        }
        ASSERT_NE(wounded, nullptr);
        wounded->GetUnit()->Supplied = 1;
        wounded->SetHits(1);
        const std::string nation = wounded->GetNationTag();
        const int32_t family = wounded->GetModel()->Family;
        // Adds 5 points for the wounded element's own nation and family. Both factions can then
        // pay, and a pool left unchanged cannot be put down to lack of points.
        faction->ChangeRemplNumber(nation, family, 5, true);
        const int32_t pool = faction->GetRemplNumber(nation, family, true);
        ASSERT_GT(pool, 0);
        // Every roll 1: a cost chance above 0 always takes its point.
        UGlobVar::PreRolledDice.assign(20000, 1);
        UGlobVar::PreRolledCursor = 0;
        // The result is kept in a variable, so that the prepared dice are gone before an assertion
        // can leave the test.
        const bool ran = game.Host()->AdvancedRecoverHits();
        UGlobVar::PreRolledDice.clear();
        ASSERT_TRUE(ran);
        EXPECT_GT(wounded->Hits, 1);
        // Both elements heal, but the price differs: from a pool of 8 Aster keeps 7 and the tribal
        // faction keeps 8.
        EXPECT_EQ(faction->GetRemplNumber(nation, family, true), pool - (faction->IsTribal() ? 0 : 1));
    }
}

TEST_F(ForcesPhasesTest, ARaisedUnitItsFactionCannotPayWaitsWithItsHits) {
    USettings::rulRecoverHit = 2;
    TGameSim& game = War();
    TGroup* army = Stack(Aster, "First Army");
    TUnit* unit = army->GetUnit(army->Count() - 1);
    unit->SetRaising(true);
    unit->AwaitingPayment = 1;
    unit->Supplied = 1;
    // Kept per element and not as a total, so that a gain in one element could not be hidden by a
    // loss in another.
    std::vector<int32_t> hits;
    for (int32_t e = 0; e < unit->Count(); ++e) hits.push_back(unit->GetSubUnit(e)->Hits);
    // Without money the unit cannot be paid for. Supply and the recovery rule are both in order,
    // so payment is the one thing that holds it back.
    Aster->SetMoney(0);
    ASSERT_TRUE(game.Host()->AdvancedRecoverHits());
    EXPECT_TRUE(unit->IsAwaitingPayment());
    for (int32_t e = 0; e < unit->Count(); ++e) EXPECT_EQ(unit->GetSubUnit(e)->Hits, hits[size_t(e)]);
}

// ---- Weather wear and hardened attrition -----------------------------------------------------

TEST_F(ForcesPhasesTest, HarshWeatherWearsDownExposedStacksOnly) {
    TGameSim& game = War();
    // Fair weather everywhere: nothing happens.
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r) game.Weather()->SetWeather(r, 0);
    // One entry per stack, faction by faction. The second list is built in the same order, so
    // comparing them would also show a stack that had vanished.
    std::vector<int32_t> before;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f)
        for (int32_t g = 0; g < game.Factions()->Get(f)->Count(); ++g)
            before.push_back(game.Factions()->Get(f)->GetGroup(g)->GetTotalHits(false));
    ASSERT_TRUE(game.Host()->CheckHarshnessDamage());
    std::vector<int32_t> after;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f)
        for (int32_t g = 0; g < game.Factions()->Get(f)->Count(); ++g)
            after.push_back(game.Factions()->Get(f)->GetGroup(g)->GetTotalHits(false));
    EXPECT_EQ(after, before);

    // A blizzard over Saltmouth Roads, a trade box of the western trade
    // area: the weather wears nobody down there.
    game.Weather()->SetWeather(ForcesSaltmouthRoads, 4);
    ASSERT_GT(game.Weather()->GetWeatherHarshness(ForcesSaltmouthRoads), 0);
    TGroup* merchantmen = Stack(Aster, "Saltmouth Transports");
    ASSERT_EQ(merchantmen->StartSubSpace, ForcesSaltmouthRoads);
    const int32_t hits = merchantmen->GetTotalHits(false);
    // The definition is reached through a static pointer and does not belong to this game, so a
    // change to it has to be undone by the test.
    TRegionDef* roads = URegionDefs::RegionDefs->Get(ForcesSaltmouthRoads);
    ASSERT_TRUE(roads->IsCommerce);
    ASSERT_TRUE(game.Host()->CheckHarshnessDamage());
    EXPECT_EQ(merchantmen->GetTotalHits(false), hits);
    // Outside the trade boxes the transports at sea beside Aster's harbour
    // of Saltmouth are not sheltered by it.
    roads->IsCommerce = false;
    // The result is held back until the flag has been restored; a fatal assertion here would
    // otherwise leave the trade box changed for later tests.
    const bool ran = game.Host()->CheckHarshnessDamage();
    roads->IsCommerce = true;
    ASSERT_TRUE(ran);
    TGroup* still = Aster->GetGroupByUID(merchantmen->UID, true);
    // The weather may wear the stack down or destroy it. A stack that is gone counts as worn as
    // well.
    EXPECT_TRUE(!still || still->GetTotalHits(false) < hits);
}

TEST_F(ForcesPhasesTest, AnImmobileStackWearsDownUntoldAndADestroyedOneGoesWithItsLossesTold) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed);
        TGameSim& game = War();
        // A blizzard over Sturmfeld, whose fort is Borovia's: the besiegers
        // have no shelter.
        game.Weather()->SetWeather(ForcesSturmfeld, 4);
        ASSERT_GT(game.Weather()->GetWeatherHarshness(ForcesSturmfeld), 0);
        TGroup* besiegers = Stack(Aster, "Sturmfeld Besiegers");
        // Kept because the stack is meant to disappear in one of the two cases.
        const int32_t uid = besiegers->UID;
        if (destroyed) {
            for (int32_t u = 0; u < besiegers->Count(); ++u)
                for (int32_t e = 0; e < besiegers->GetUnit(u)->Count(); ++e) besiegers->GetUnit(u)->GetSubUnit(e)->SetHits(1);
            // Each element has only 1 hit left and the wear of 1000 turns falls on it at once, so
            // the whole stack is sure to go.
            UGlobVar::NumTurnsInRow = 1000; // more wear than hits
        } else {
            // Makes the stack immobile through its first unit; the assertion checks that the stack
            // as a whole then counts as fixed.
            besiegers->GetUnit(0)->Fixed = 1;
            ASSERT_TRUE(besiegers->IsFixed(true, 0));
        }
        const int32_t hits = besiegers->GetTotalHits(false);
        ASSERT_TRUE(game.Host()->CheckHarshnessDamage());
        UGlobVar::NumTurnsInRow = 1;
        TGroup* still = Aster->GetGroupByUID(uid, true);
        if (destroyed) {
            EXPECT_EQ(still, nullptr);
            // Any message from 153 to 155 will do for the losses, but the destruction itself (79)
            // has to be told exactly once.
            EXPECT_FALSE(Events(Aster, 153, 155).empty());
            EXPECT_EQ(Events(Aster, 79, 79).size(), 1u);
        } else {
            ASSERT_NE(still, nullptr);
            // The immobile stack loses hits all the same; it is only spared the message.
            EXPECT_LT(still->GetTotalHits(false), hits);
            EXPECT_TRUE(Events(Aster, 79, 79).empty());
        }
    }
}

TEST_F(ForcesPhasesTest, HardenedAttritionWearsTheFactionsTheRuleNames) {
    struct Case {
        int32_t HardAttrition;
        bool Aster, Borovia;
    };
    // Rule 0 wears nobody, rule 1 only Aster, who is played by a person, and rule 2 the computer's
    // Borovia too.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.HardAttrition);
        USettings::HardAttrition = c.HardAttrition;
        TGameSim& game = War();
        ASSERT_TRUE(game.Host()->ApplyHardenedAttrition());
        // The lines are joined into one text, so that a single search for the faction's name
        // followed by " had" tells whether it was worn anywhere.
        std::string log;
        for (const std::string& line : HostLog()) log += line + "\n";
        EXPECT_EQ(log.find(Aster->GetName() + " had") != std::string::npos, c.Aster);
        EXPECT_EQ(log.find(Borovia->GetName() + " had") != std::string::npos, c.Borovia);
    }
}

// ---- Naval phases --------------------------------------------------------------------------

TEST_F(ForcesPhasesTest, TheCommerceWarActsEveryThirdDay) {
    TGameSim& game = War();
    THost& host = *game.Host();
    for (int32_t day = 1; day <= 6; ++day) {
        // Cleared for each day, so that the first and last lines belong to that day alone.
        ClearHostLog();
        host.Day = day;
        ASSERT_TRUE(host.CheckOMBWarfare());
        const std::vector<std::string> log = HostLog();
        // Days 3 and 6 act. On days 1, 2, 4 and 5 the phase writes its starting line and returns,
        // so the log holds exactly one line and no ending.
        const bool acts = day % 3 == 0;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::string(UProfiler::SeverityTags[0]) + "  Starting CheckOMBWarfare");
        EXPECT_EQ(log.back() == std::string(UProfiler::SeverityTags[0]) + "  Ending CheckOMBWarfare", acts) << day;
        if (!acts) {
            EXPECT_EQ(log.size(), 1u);
        }
    }
    EXPECT_TRUE(Faults().empty());
}

TEST_F(ForcesPhasesTest, InTheCommerceWarTheStrongerInUnitsCapsItsDamage) {
    // Neither setting is saved by the fixture, so the old values are kept here and put back after
    // the phase.
    const int32_t ratio = USettings::omwMaxUnitsRatio, range = USettings::bmbOMBWarRange;
    USettings::omwMaxUnitsRatio = 250;
    USettings::bmbOMBWarRange = 2; // the reach of the ships' guns
    TGameSim& game = War();
    THost& host = *game.Host();
    // Aster's coast squadron, three ships' units strong, meets Borovia's
    // cruisers (one) in Gull Bay.
    TGroup* squadron = Stack(Aster, "Coast Squadron");
    TGroup* cruisers = Stack(Borovia, "Raiding Cruisers");
    // A further unit of the same type as the squadron's second, which brings it to the three units
    // the ratio below is built on.
    TUnit* third = squadron->CreateUnit(squadron->GetUnit(1)->UnitType, -2, 0, "_genName");
    ASSERT_TRUE(third && third->CreateSubUnitsFromDef(-1, -1, 0, -1));
    Aster->GetRegions().Fetch(ForcesGullBay, true)->PlaceGroup(squadron, true);
    Borovia->GetRegions().Fetch(ForcesGullBay, true)->PlaceGroup(cruisers, true);
    // The stacks were moved by hand after War() had worked out the regions' common data, so Gull
    // Bay has to be brought up to date before the phase looks for opponents there.
    game.RegionCmns()->Get(ForcesGullBay)->Update(16);
    // A leader travelling alone takes up a unit of the stack but is not a fighting unit, so it is
    // left out of the strength compared.
    const int32_t units = squadron->Count() - squadron->CountLoneLeaders();
    ASSERT_EQ(units, 3);
    ASSERT_EQ(cruisers->Count() - cruisers->CountLoneLeaders(), 1);
    // Every roll 1: the engagement rolls succeed, the fire is the same as
    // asked here.
    UGlobVar::PreRolledDice.assign(5000, 1);
    UGlobVar::PreRolledCursor = 0;
    const int32_t squadronFire =
        squadron->GetDamageCapabilityAtRange(USettings::bmbOMBWarRange, 2, true, false, false);
    const int32_t cruiserFire = cruisers->GetDamageCapabilityAtRange(USettings::bmbOMBWarRange, 2, true, false, false);
    // The range goes back to its old value before the two assertions that can leave the test, and
    // is set to 2 again for the phase itself.
    USettings::bmbOMBWarRange = range;
    ASSERT_GT(squadronFire, 0);
    ASSERT_GT(cruiserFire, 0);
    USettings::bmbOMBWarRange = 2;
    // The list of waters to be fought over is cut down to Gull Bay, so no other meeting takes dice
    // or writes lines.
    host.NavalPoolRegions.Clear();
    host.NavalPoolRegions.AddValue(ForcesGullBay);
    host.Day = 3;
    ClearHostLog();
    // Copied before the phase, because either stack might be sunk in it and its name is still
    // needed for the expected line.
    const std::string squadronName = squadron->GetName(), cruisersName = cruisers->GetName();
    const bool ran = host.CheckOMBWarfare();
    UGlobVar::PreRolledDice.clear();
    USettings::omwMaxUnitsRatio = ratio;
    USettings::bmbOMBWarRange = range;
    ASSERT_TRUE(ran);
    // 250 / 3 = 83.3 % of the squadron's fire; the cruisers fire in full.
    const std::string expected = std::string(UProfiler::SeverityTags[0]) + "  CheckOMBWarfare " + squadronName +
                                 " vs. " + cruisersName + " " + std::to_string(ForcesGullBay) + " Gull Bay " +
                                 "will try to inflict respectively " +
                                 std::to_string(int32_t(std::nearbyint(squadronFire * 250.0 / 300.0))) + " and " +
                                 std::to_string(cruiserFire) + " damages";
    const std::vector<std::string> log = HostLog();
    EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
    EXPECT_TRUE(Faults().empty());
}

TEST_F(ForcesPhasesTest, ASunkConvoyCountsAllItsCommerceShipsForTheEngagementPoints) {
    const int32_t range = USettings::bmbOMBWarRange, points = USettings::rulEngagementPts;
    USettings::bmbOMBWarRange = 2;
    USettings::rulEngagementPts = 1;
    TGameSim& game = War();
    THost& host = *game.Host();
    TGroup* squadron = Stack(Aster, "Coast Squadron");
    TGroup* convoy = Stack(Borovia, "Borovian Merchantmen");
    Aster->GetRegions().Fetch(ForcesGullBay, true)->PlaceGroup(squadron, true);
    Borovia->GetRegions().Fetch(ForcesGullBay, true)->PlaceGroup(convoy, true);
    // A convoy one hit from going down.
    for (int32_t u = 0; u < convoy->Count(); ++u)
        for (int32_t e = 0; e < convoy->GetUnit(u)->Count(); ++e) convoy->GetUnit(u)->GetSubUnit(e)->SetHits(1);
    game.RegionCmns()->Get(ForcesGullBay)->Update(16);
    // Counts the ships with the commerce ability; the next line adds up what that ability is
    // worth. The messages report the two separately, as Value2 and Value3.
    const int32_t ships = convoy->CountAbility(TGroup::CommerceShipAbility);
    const int32_t value = convoy->GetAbilityTotal(TGroup::CommerceShipAbility);
    ASSERT_GT(ships, 0);
    // Taken before the battle, since the convoy is gone after it and both stocks of points have
    // changed.
    const int32_t uid = convoy->UID, asterEP = Aster->GetEP(), boroviaEP = Borovia->GetEP();
    host.NavalPoolRegions.Clear();
    host.NavalPoolRegions.AddValue(ForcesGullBay);
    host.Day = 3;
    UGlobVar::PreRolledDice.assign(5000, 1);
    UGlobVar::PreRolledCursor = 0;
    const bool ran = host.CheckOMBWarfare();
    USettings::bmbOMBWarRange = range;
    USettings::rulEngagementPts = points;
    ASSERT_TRUE(ran);
    // The remaining checks only make sense if the convoy really went down.
    ASSERT_EQ(Borovia->GetGroupByUID(uid, true), nullptr);
    // eptEngagementPtsOMBW 100: the points are the ships' whole value.
    ASSERT_EQ(Events(Aster, 129, 129).size(), 1u);
    ASSERT_EQ(Events(Borovia, 130, 130).size(), 1u);
    for (const TGameEvent* event : {Events(Aster, 129, 129)[0], Events(Borovia, 130, 130)[0]}) {
        EXPECT_EQ(event->Value2, ships);
        EXPECT_EQ(event->Value3, value);
        EXPECT_EQ(event->RegionUID, ForcesGullBay);
    }
    EXPECT_EQ(Aster->GetEP(), asterEP + value);
    // With 30 points in stock and ships worth 45, Borovia ends at 0, while Aster still gains the
    // full 45.
    EXPECT_EQ(Borovia->GetEP(), std::max(0, boroviaEP - value)); // a stock of points never below 0
    EXPECT_TRUE(Faults().empty());
}

TEST_F(ForcesPhasesTest, FleetsLeaveEnemyPortsAndBombardTheCoast) {
    TGameSim& game = War();
    // Borovia's cruisers cannot stay in Saltmouth.
    TGroup* cruisers = Stack(Borovia, "Raiding Cruisers");
    ASSERT_EQ(cruisers->StartSubSpace, ForcesSaltmouth);
    // The cruisers start in the city region itself, an enemy port for them, which the assertion
    // above makes sure of.
    ASSERT_TRUE(game.Host()->CheckFleets());
    // It is sent out to the first water it may enter.
    TGroup* left = Borovia->GetGroupByUID(cruisers->UID, true);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left->EndSubSpace, ForcesSaltmouth);
    EXPECT_TRUE(URegionDefs::RegionDefs->IsWaterRegion(left->EndSubSpace));

    // The coast squadron's guns reach the coast at range 2; it covers the
    // landing at Portvane and fires on the garrison inside the city.
    USettings::bmbRange = 2;
    TGroup* squadron = Stack(Aster, "Coast Squadron");
    TGroup* garrison = Stack(Borovia, "Portvane Garrison");
    ASSERT_EQ(squadron->StartSubSpace, ForcesPortvaneRoads);
    // Answers the stack has stored while the old range was in force must not decide whether it may
    // bombard, so they are dropped after the range is changed.
    squadron->ResetQueryCaches();
    ASSERT_TRUE(squadron->CanFleetBombard());
    // A condition of the scene: the landing the squadron covers has to run from these waters to
    // Portvane.
    ASSERT_TRUE(Aster->GetRegions().Fetch(ForcesPortvaneRoads, false)->HasSeaTransportTo(ForcesPortvane));
    const int32_t hits = garrison->GetTotalHits(false);
    ClearHostLog();
    ASSERT_TRUE(game.Host()->CheckBombardment());
    EXPECT_TRUE(squadron->HasBombarded);
    TGroup* hit = Borovia->GetGroupByUID(garrison->UID, true);
    EXPECT_TRUE(!hit || hit->GetTotalHits(false) < hits);
    ASSERT_EQ(Events(Aster, 81, 81).size(), 1u);
    ASSERT_EQ(Events(Borovia, 82, 82).size(), 1u);
    EXPECT_EQ(Events(Aster, 81, 81)[0]->Name, "Coast Squadron");
    EXPECT_EQ(Events(Aster, 81, 81)[0]->Name2, "Portvane Garrison");
    // The message names the city fired on and not the waters the fleet lies in. That changes when
    // the fleet is sunk, as the last test shows.
    EXPECT_EQ(Events(Aster, 81, 81)[0]->RegionUID, ForcesPortvane);
    // A fleet fires once a day.
    ASSERT_TRUE(game.Host()->CheckBombardment());
    // The second call succeeds but adds nothing; the count is still that of the first.
    EXPECT_EQ(Events(Aster, 81, 81).size(), 1u);
    EXPECT_TRUE(Faults().empty());
}

TEST_F(ForcesPhasesTest, ABombardingFleetFiresItsFullValueAtEveryTarget) {
    USettings::bmbRange = 2;
    TGameSim& game = War();
    TGroup* squadron = Stack(Aster, "Coast Squadron");
    TGroup* garrison = Stack(Borovia, "Portvane Garrison");
    // Two more garrisons inside Portvane: three targets of one unit each.
    std::vector<TGroup*> targets{garrison};
    for (int32_t i = 0; i < 2; ++i) {
        TGroup* group = Borovia->CreateGroup(ForcesPortvane, -2, "Stack", 0, 0, false, 1);
        ASSERT_NE(group, nullptr);
        TUnit* unit = group->CreateUnit(garrison->GetUnit(0)->UnitType, -2, 0, "_genName");
        ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        group->SetInCity(1);
        // The messages name their targets by name alone, so each new garrison gets a name of its
        // own to be told apart by.
        group->CustomName = "Portvane Guard " + std::to_string(i + 1);
        targets.push_back(group);
    }
    game.RegionCmns()->Get(ForcesPortvane)->Update(16);
    squadron->ResetQueryCaches();
    std::vector<int32_t> hits;
    // Kept in the same order as the targets, so that one index serves both lists below.
    for (TGroup* target : targets) hits.push_back(target->GetTotalHits(false));
    ASSERT_TRUE(game.Host()->CheckBombardment());
    // One exchange per target, each hit.
    const std::vector<const TGameEvent*> fired = Events(Aster, 81, 81);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(Events(Borovia, 82, 82).size(), 3u);
    std::vector<std::string> named;
    for (const TGameEvent* event : fired) {
        named.push_back(event->Name2);
        EXPECT_EQ(event->RegionUID, ForcesPortvane);
    }
    for (size_t t = 0; t < targets.size(); ++t) {
        // Counts how often a target is named and leaves the order of fire open. Three messages
        // with each name once means no target was skipped or fired on twice.
        EXPECT_EQ(std::count(named.begin(), named.end(), targets[t]->GetName()), 1) << t;
        TGroup* still = Borovia->GetGroupByUID(targets[t]->UID, true);
        EXPECT_TRUE(!still || still->GetTotalHits(false) < hits[t]) << t;
    }
    EXPECT_TRUE(Faults().empty());
}

TEST_F(ForcesPhasesTest, AFleetSunkByTheReturnFireStopsAndItsMessagesNameItsOwnWaters) {
    USettings::bmbRange = 2;
    TGameSim& game = War();
    TGroup* squadron = Stack(Aster, "Coast Squadron");
    TGroup* garrison = Stack(Borovia, "Portvane Garrison");
    // Borovia's cruisers lie in Portvane's harbour and answer the fire; a
    // second target stands in the city.
    TGroup* cruisers = Stack(Borovia, "Raiding Cruisers");
    Borovia->GetRegions().Fetch(ForcesPortvane, false)->PlaceGroup(cruisers, true);
    TGroup* guard = Borovia->CreateGroup(ForcesPortvane, -2, "Stack", 0, 0, false, 1);
    ASSERT_NE(guard, nullptr);
    TUnit* unit = guard->CreateUnit(garrison->GetUnit(0)->UnitType, -2, 0, "_genName");
    ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    guard->SetInCity(1);
    game.RegionCmns()->Get(ForcesPortvane)->Update(16);
    // The cruisers have to be able to answer at this range; without return fire the squadron could
    // not be sunk.
    ASSERT_GT(cruisers->GetDamageCapabilityAtRange(USettings::bmbRange, 2, true, false, false), 0);
    // The squadron down to one ship of one hit, without the commodore who
    // might be rescued from the wreck.
    for (int32_t u = squadron->Count() - 1; u >= 0; --u)
        if (squadron->GetUnit(u)->IsLoneLeader()) squadron->DeleteUnit(squadron->GetUnit(u), false);
    while (squadron->Count() > 1) squadron->DeleteUnit(squadron->GetUnit(squadron->Count() - 1), false);
    // One unit is left by now. Its ships are cut down to the first, and that one to a single hit,
    // so any return hit sinks the fleet.
    TUnit* ship = squadron->GetUnit(0);
    while (ship->Count() > 1) ship->Delete(ship->Count() - 1);
    ship->GetSubUnit(0)->SetHits(1);
    // The stack has lost units and hits since its answers were last worked out, so they are
    // dropped again before asking whether it may bombard.
    squadron->ResetQueryCaches();
    ASSERT_TRUE(squadron->CanFleetBombard());
    const int32_t uid = squadron->UID;
    ASSERT_TRUE(game.Host()->CheckBombardment());
    // The fleet had other targets left in the city, but once it is sunk the firing ends, which the
    // single pair of messages below confirms.
    EXPECT_EQ(Aster->GetGroupByUID(uid, true), nullptr);
    // One exchange only, told in Portvane Roads.
    const std::vector<const TGameEvent*> fired = Events(Aster, 81, 81), taken = Events(Borovia, 82, 82);
    ASSERT_EQ(fired.size(), 1u);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(fired[0]->RegionUID, ForcesPortvaneRoads);
    EXPECT_EQ(taken[0]->RegionUID, ForcesPortvaneRoads);
    EXPECT_TRUE(Faults().empty());
}

} // namespace
