// The fixture of the battle-action tests: two stacks of two units fight on
// the "Ridge" battleground (attacker fire 120 for line troops, 100
// otherwise, no protection or troop-quality values), with the dice pinned:
// percentage rolls by table, the other dice by seed.
#pragma once

#include "combat/BattleWorldTest.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UFactionHistory.h"
#include "combat/UBattleEngine.h"
#include "database/UAbiDef.h"
#include "database/UStrucDef.h"
#include "turn/UHost.h"

#include <utility>


// Builds a small, fully known battle on top of the battle world: its own abilities, models, unit
// types and terrains are written as text files, loaded, and installed in the global tables. A test
// normally calls Armies to place the two stacks, picks elements with ByModel, strikes with Act,
// and reads the values the engine traced with Traced. Percentage rolls come from the pre-rolled
// table, while PinDice seeds the generator for the other dice. The global tables point at objects
// this fixture owns, so they are valid only between SetUp and TearDown.
class AttackDamageTest : public BattleWorldTest {
protected:
    // Numbering continues after the base fixture's Colonel = 7. The unit types in SetUp repeat
    // these numbers as plain text, so renumbering a model means changing those strings too.
    enum Models { Fusilier = 8, Hussar = 9, Sapper = 10, Gunner = 11, Frigate = 12, Captain = 13, Marshal = 14,
                  Steady = 15, Skirmisher = 16, Baggage = 17 };
    // Unit types are numbered apart from models: 8 is Lancers here but Fusilier among the models.
    // Armies and UnitOf take these values, ByModel takes the model values.
    enum Types { Fusiliers = 7, Lancers = 8, Sappers = 9, Battery = 10, Frigates = 11, LoneMarshal = 12,
                 Hussars = 13, GuardedLine = 14, Skirmishers = 15, Train = 16 };
    // UIDs of the terrains written in SetUp; 0 and 1 are the plain and the sea, which have no name
    // here.
    enum Grounds { Ridge = 2, River = 3, Fort = 4 };

    void SetUp() override {
        BattleWorldTest::SetUp();
        // Ability files must be on disk before the table is built from their folder. Models refer
        // to them by UID through Ability0: Hussar carries 1, Steady carries 2.
        Dir.Write("Abilities/a1.abi", "UID = 1\r\nName = Dash\r\nKind = 0\r\nFamily = 1\r\nAppliance = GROUP\r\n"
                                      "Param13 = 1\r\n");
        Dir.Write("Abilities/a2.abi", "UID = 2\r\nName = Bridging\r\nKind = 0\r\nFamily = 2\r\nAppliance = GROUP\r\n"
                                      "Param12 = 50\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        // Shared tail of the fighting models, appended after their own keys. Leaders and Baggage
        // go without it and set their own hits.
        const std::string line = "IsSupport = 0\r\nProgRate = 10\r\nHits = 10\r\nCohesion = 100\r\nMenPerHit = 100\r\nAmmoUsage = 1\r\nAmmoStore = 10\r\n";
        Model(Fusilier, "Name = Fusiliers\r\nFamily = 23\r\nTQ = 8\r\nOffFire = 8\r\nDefFire = 8\r\nAssault = 6\r\n"
                        "Protection = 1\r\nDmgDone = 5\r\nCohDone = 3\r\nAsltDmgDone = 3\r\nAsltCohDone = 2\r\n"
                        "SupCbtPen = 20\r\nAttributes = *countercharge*|Line drill\r\n" + line);
        Model(Hussar, "Name = Hussars\r\nFamily = 52\r\nTQ = 4\r\nAssault = 5\r\nAsltDmgDone = 5\r\n"
                      "AsltCohDone = 3\r\nHorsesPerHit = 50\r\nAttributes = *charge*\r\nAbility0 = 1\r\n" + line);
        Model(Sapper, "Name = Sappers\r\nFamily = 23\r\nTQ = 4\r\nAssault = 2\r\nAttributes = *disrupt*\r\n" + line);
        Model(Gunner, "Name = Gunners\r\nFamily = 62\r\nTQ = 5\r\nDefFire = 10\r\nOffFire = 10\r\nRange = 3\r\n" + line);
        Model(Frigate, "Name = Frigate\r\nFamily = 92\r\nMove Type = 7\r\nTQ = 5\r\nOffFire = 10\r\nRange = 3\r\n" + line);
        const std::string leader = "Family = 0\r\nLandLeader = 1\r\nHits = 1\r\nStrategic = 1\r\n";
        Model(Captain, "Name = Captain Lisle\r\nLeaderRank = 1\r\nOffensive = 3\r\nDefensive = 2\r\n" + leader);
        Model(Marshal, "Name = Marshal Vey\r\nLeaderRank = 2\r\nOffensive = 5\r\nDefensive = 2\r\n" + leader);
        Model(Steady, "Name = Steady Foot\r\nFamily = 23\r\nTQ = 5\r\nOffFire = 4\r\nAssault = 65\r\nDmgDone = 5\r\n"
                      "CohDone = 3\r\nAsltDmgDone = 5\r\nAsltCohDone = 3\r\nAbility0 = 2\r\n" + line);
        Model(Skirmisher, "Name = Skirmishers\r\nFamily = 23\r\nTQ = 5\r\nOffFire = 72\r\nDmgDone = 5\r\n"
                          "CohDone = 3\r\n" + line);
        Model(Baggage, "Name = Baggage\r\nFamily = 72\r\nIsSupport = 1\r\nHits = 4\r\n");
        LoadModels();
        // Each ModelType entry reads model|count, so 8|2 is two Fusilier elements.
        Unit(Fusiliers, "Name = Fusiliers\r\nCmdCost = 0\r\nModelType0 = 8|2\r\n");
        // A mixed unit: one Captain (13), one Hussar (9) and one Sapper (10).
        Unit(Lancers, "Name = Lancers\r\nCmdCost = 0\r\nModelType0 = 13|1\r\nModelType1 = 9|1\r\nModelType2 = 10|1\r\n");
        Unit(Sappers, "Name = Sappers\r\nCmdCost = 0\r\nModelType0 = 10|1\r\n");
        Unit(Battery, "Name = Battery\r\nCmdCost = 0\r\nModelType0 = 11|1\r\n");
        Unit(Frigates, "Name = Frigates\r\nCmdCost = 0\r\nModelType0 = 12|1\r\n");
        Unit(LoneMarshal, "Name = Marshal\r\nCmdCost = 0\r\nModelType0 = 14|1\r\n");
        Unit(Hussars, "Name = Hussars\r\nCmdCost = 0\r\nModelType0 = 9|2\r\n");
        Unit(GuardedLine, "Name = Guarded Line\r\nCmdCost = 0\r\nModelType0 = 13|1\r\nModelType1 = 8|1\r\n");
        Unit(Skirmishers, "Name = Skirmishers\r\nCmdCost = 0\r\nModelType0 = 16|1\r\nModelType1 = 15|1\r\n");
        Unit(Train, "Name = Train\r\nCmdCost = 0\r\nModelType0 = 17|1\r\n");
        // The base SetUp loaded its list before these unit files existed, so the folder is read
        // again. Assigning the new list releases the old one, hence the global pointer must be set
        // again straight after.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Terrains/t0.ter", TerrainText(0, "Plain", "", ""));
        Dir.Write("Terrains/t1.ter", TerrainText(1, "Sea", "", "", 2));
        // The three grounds differ in attacker fire (120, 70, 60), so a traced value shows which
        // one was applied; Fort alone also sets a protection value.
        Dir.Write("Terrains/t2.ter", TerrainText(Ridge, "Ridge", "", "ATKFire0 = 120\r\n"));
        Dir.Write("Terrains/t3.ter", TerrainText(River, "Ford", "IsCrossing = 1\r\n", "ATKFire0 = 70\r\n"));
        Dir.Write("Terrains/t4.ter", TerrainText(Fort, "Bastion", "IsFort = 1\r\n", "ATKFire0 = 60\r\nDEFProt0 = 3\r\n"));
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        // Borrowed from the world's host, which keeps ownership.
        Engine = World.Host()->BattleEngine.get();
        USettings::FullDebug = true; // the value traces; a critical line does not end the run
        Engine->DebugMode = true;
        USettings::rulCohesion = true;
        USettings::rulROE = false;
        USettings::rulNationalMorale = -1; // cohesion maxima as the models give them
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
        World.BattleFlavours.Clear();
        FixRolls(50);
        // Comes last so that tests start without the lines logged during set-up.
        ClearLog();
    }
    // Takes the global pointers off tables that die with the fixture and puts back the settings
    // saved here. The base restores its own, rulROE among them, so its TearDown must still run.
    void TearDown() override {
        UAbiDef::AbiDefs = nullptr;
        UStrucDef::StrucDefs = nullptr;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::cbtDisruptTQModTrench = Saved.DisruptTrench;
        USettings::bmbMinEntrenchLevel = Saved.MinEntrench;
        USettings::rulNationalMorale = Saved.NationalMorale;
        BattleWorldTest::TearDown();
    }
    // A terrain whose five weathers hold the same combat values.
    static std::string TerrainText(int32_t uid, const std::string& name, const std::string& flags,
                                   const std::string& values, int32_t kind = 0) {
        // Flags come before the weather sections because they apply to the whole terrain. Both
        // flags and values are pasted in as they are, so each non-empty one must end with its own
        // line break.
        std::string text = "UID = " + std::to_string(uid) + "\r\nName = " + name + "\r\nKind = " +
                           std::to_string(kind) + "\r\n" + flags;
        // Every section gets identical text, so a result cannot depend on the weather in force.
        for (const char* weather : {"Fair", "Mud", "Snow", "Clear", "Frozen", "Blizzard", "HarshWeather",
                                    "VHarshWeather"})
            text += std::string("{") + weather + "}\r\nMedFoot = 1\r\n" + values + "{/" + weather + "}\r\n";
        return text;
    }
    // Seeds the generator so that its next dice (not percentage rolls) give
    // the values, in order.
    static void PinDice(std::initializer_list<std::pair<int32_t, int32_t>> dice) {
        // With {6, 3}, {10, 7} a seed fits when its first Dice(6) gives 3 and the following
        // Dice(10) gives 7. The code under test must therefore roll the same sides in the same
        // order.
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            UGlobProc::RandSeed(seed);
            bool all = true;
            // After a first mismatch the remaining dice are not rolled, which does no harm because
            // every try seeds afresh.
            for (const auto& [sides, value] : dice) all = all && UGlobProc::Dice(sides) == value;
            if (!all) continue;
            // The check used up the dice, so the same seed is set again to replay them.
            UGlobProc::RandSeed(seed);
            return;
        }
        // Ends only this helper; the calling test goes on with unpinned dice.
        FAIL() << "no seed gives the dice";
    }
    // Two stacks in region 7: the human attacker on the offensive, the
    // computer's defender in defensive posture.
    void Armies(std::initializer_list<int32_t> attacker, std::initializer_list<int32_t> defender) {
        Attacker = StackOf(Human, 7, attacker);
        Attacker->Posture = 0;
        Defender = StackOf(Computer, 7, defender);
        Defender->Posture = 1;
        // Both stacks must stand in the region before the rebuild, and the bonuses are worked out
        // after it.
        Rebuild();
        for (TGroup* group : {Attacker, Defender}) group->CalcBattleBonuses(-1);
    }
    // The first element of the model in the stack.
    static TSubUnit* ByModel(TGroup* group, int32_t model, int32_t skip = 0) {
        // The skip count drops only on a match, as the model is compared first. With two Fusiliers
        // units of two elements each, skip 2 passes over the first unit and returns the first
        // element of the second.
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                if (TSubUnit* element = group->GetUnit(u)->GetSubUnit(e); element->ModelUID == model && skip-- == 0)
                    return element;
        ADD_FAILURE() << "no element of model " << model;
        // The failure is recorded but the test runs on, so callers may receive null.
        return nullptr;
    }
    static TUnit* UnitOf(TGroup* group, int32_t type, int32_t skip = 0) {
        // Counts matches as ByModel does, and likewise returns null after recording a failure.
        for (int32_t u = 0; u < group->Count(); ++u)
            if (group->GetUnit(u)->UnitType == type && skip-- == 0) return group->GetUnit(u);
        ADD_FAILURE() << "no unit of type " << type;
        return nullptr;
    }
    // Needs a previous Armies call. The two pointers are not reset, so call Armies again before
    // using them.
    void Disband() {
        for (TGroup* group : {Attacker, Defender}) group->GetFaction()->KillGroup(group, false);
    }
    const TTerrainDef* Ground(int32_t uid) const { return Terrains->ItemAt(uid); }
    // Only the parties, range step, ground and structure vary; the other arguments stay zero. The
    // result is whatever MakeDamage returns.
    bool Act(TSubUnit* striker, TSubUnit* receiver, int32_t rangeStep, int32_t ground = Ridge,
             TStructure* structure = nullptr) {
        return Engine->MakeDamage(striker, receiver, 0, structure, 0, Ground(ground), 0, rangeStep);
    }
    // The value the battle log traced after the text, "" when none.
    std::string Traced(const std::string& text) const {
        // A line counts when it begins with the severity 0 tag and the text, so a text that also
        // starts a longer label matches that one too; pass the full label.
        const std::string head = Narration(0, {text});
        std::string value;
        // Later matches overwrite earlier ones, so after several strikes the last value is
        // returned. For "TQ", a line ending in "TQ 8" gives "8", the extra one skipping the space.
        for (const std::string& line : BattleLog())
            if (line.compare(0, head.size(), head) == 0) value = line.substr(head.size() + 1);
        return value;
    }

    std::unique_ptr<TAbiDefs> Abilities;
    TBattleEngine* Engine = nullptr;
    // Null until Armies sets them; the stacks belong to their factions.
    TGroup* Attacker = nullptr;
    TGroup* Defender = nullptr;
    // Filled when the fixture is constructed, before SetUp changes anything. The two settings
    // SetUp leaves alone are kept as well, so tests may change them freely.
    struct {
        bool Cohesion = USettings::rulCohesion;
        int32_t DisruptTrench = USettings::cbtDisruptTQModTrench;
        int32_t MinEntrench = USettings::bmbMinEntrenchLevel;
        int32_t NationalMorale = USettings::rulNationalMorale;
    } Saved;
};
