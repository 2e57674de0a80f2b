// Tactical air support over a land battle: the planes gathered within
// reach, the side leaders, the bombing of enemy elements against their
// protection, and the messages of the bombed and the bombing sides.
#include "combat/AirWarTest.h"

#include "database/UStrucDef.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture with two factions and two linked regions: region 7 holds the battle, and region 5 lies
// one step away for the tests of reach. Events, log lines, hits and cohesion carry over from one
// Support() call to the next, so a test that calls it repeatedly must reset what it checks.
class TacSupportTest : public AirWarTest {
protected:
    void SetUp() override {
        AirWarTest::SetUp();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Airfield\r\nKind = 4\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        // The global is a raw pointer to the object that StrucDefs owns, so it must be set again
        // whenever that member is replaced.
        UStrucDef::StrucDefs = StrucDefs.get();
        UModels::Models->Item(Wagons)->Attributes = "*Airbase*";
        // A link is added from each side, so that regions 5 and 7 are neighbours in both
        // directions.
        Regions->Get(7)->Links.AddLink(5);
        Regions->Get(5)->Links.AddLink(7);
        BattleFactions = {Human, Computer};
    }
    void TearDown() override {
        // The global pointer is cleared before its owner is reset, and the owner goes last, so the
        // base tear-down never meets a pointer to freed definitions.
        UStrucDef::StrucDefs = nullptr;
        AirWarTest::TearDown();
        StrucDefs.reset();
    }
    // An entrenched air base of the faction in the region: wagons of the
    // "*Airbase*" ability beside an airfield, with the planes.
    TGroup* AirBase(TFaction* faction, int32_t region, std::initializer_list<std::pair<int32_t, int32_t>> planes,
                    int32_t missions = 2) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        // A faction's second base in the same region uses the structure already there. The test of
        // fair lists builds two human bases in region 7 this way.
        if (record->GetStructures().Count() == 0) {
            TStructureStruc rec;
            UStructures::InitStructureStruc(0, faction->UID, rec);
            rec.Name = "Field";
            std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
            EXPECT_TRUE(record->AddStructure(structure));
        }
        TGroup* group = Wing(faction, region, planes, missions);
        TUnit* wagons = group->CreateUnit(Train, -2, 0, "_genName");
        EXPECT_NE(wagons->CreateSubUnits(Wagons, 1, "", -1, -1), nullptr);
        group->SetEntrenchLevel(1);
        group->CollectSubUnits();
        return group;
    }
    // The computer's engaged stack of one element of 50 hits in region 7.
    TGroup* Targets() {
        TGroup* group = Wing(Computer, 7, {{Foot, 1}});
        group->TargetGroupUID = 1;
        return group;
    }
    // Picks the first air element, because the group also holds the wagons. The result is null
    // when the group has no plane.
    static TSubUnit* Plane(TGroup* group) {
        for (TSubUnit* element : Planes(group))
            if (element->IsAir()) return element;
        return nullptr;
    }
    // Returns the Detail of each event in list order and leaves the events in place. A comparison
    // with a whole vector therefore also checks that no further message was sent.
    std::vector<std::string> Keys(TFaction* faction) const {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < faction->GetGameEvents().Count(); ++i)
            keys.push_back(faction->GetGameEvents().Get(i)->Detail);
        return keys;
    }
    bool Support() { return Air->PerformTacSupport(7, 1, BattleFactions, 1); }

    std::unique_ptr<TStrucDefs> StrucDefs;
    std::vector<TFaction*> BattleFactions;
};

// Each case fixes the bombing value and the dice roll, then compares the logged chances with the
// loss of hits and cohesion. With no protection, the chances are 2 and 15 times the bombing value:
// 3 gives 6 and 45, and 65 gives 130 and 975.
TEST_F(TacSupportTest, BombsScoreHitsAndDisruptionsAgainstTheTargetsProtection) {
    TGroup* base = AirBase(Human, 7, {{Lark, 1}});
    TGroup* targets = Targets();
    Rebuild();
    TSubUnit* bomber = Plane(base);
    TSubUnit* target = Planes(targets)[0];
    struct Case {
        const char* Name;
        int32_t Bombing, Protection, Trench, Roll;
        const char *HitChance, *CohChance;
        int32_t Hits, Disruptions;
    };
    // Each full 100 of a chance is one certain point, and the remainder is tested against the
    // roll. With a roll of 20, 130 gives 1 + 1 = 2 hits and 975 gives 9 + 1 = 10 disruptions. A
    // roll of 30 misses the 6 but is within the 45.
    const Case cases[] = {
        {"a roll of 5", 3, 0, 0, 5, "6", "45", 1, 1},
        {"a roll of 30", 3, 0, 0, 30, "6", "45", 0, 1},
        {"a roll of 50", 3, 0, 0, 50, "6", "45", 0, 0},
        {"chances above 100", 65, 0, 0, 20, "130", "975", 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ModelOf(Lark).AirBombing = ModelOf(Lark).AirCombat = c.Bombing;
        bool result = false;
        // The three callables prepare the state, run the support and tell whether the run had the
        // wanted roll. The search may need several runs, so the first callable must restore all
        // that a run changes, or losses from rejected runs would add up.
        SeedWhere(
            [&] {
                target->Hits = 50;
                target->SetCohesion(80);
                bomber->SetCohesion(50);
                for (TFaction* faction : BattleFactions) faction->GetGameEvents().Clear();
            },
            [&] { result = Support(); },
            [&] {
                // The first DiceRoll line belongs to the test for hits. It is checked for presence
                // before it is indexed, as a run may have logged none.
                const std::vector<std::string> hit = Logged(1, "%, DiceRoll");
                return !hit.empty() && After(hit[0], "%, DiceRoll") == std::to_string(c.Roll);
            });
        EXPECT_TRUE(result);
        const std::vector<std::string> tests = Logged(1, "%, DiceRoll");
        // Stops the test unless both lines are there, since the next checks index them: 0 is the
        // test for hits, 1 the test for cohesion.
        ASSERT_EQ(tests.size(), 2u);
        EXPECT_EQ(After(tests[0], "Chance"), c.HitChance);
        EXPECT_EQ(After(tests[1], "Chance"), c.CohChance);
        EXPECT_EQ(target->Hits, 50 - c.Hits);
        EXPECT_EQ(target->GetCohesion(), 80 - c.Disruptions);
        EXPECT_EQ(bomber->GetCohesion(), 45); // the sortie's cost
        // Only the bombing faction had planes: it leads side 1 alone, no
        // air combat; the bombed faction hears of the opposing sortie.
        EXPECT_TRUE(Logged(1, "Air Combat between").empty());
        EXPECT_TRUE(Keys(Human).empty());
        // Disruption alone counts as a success: the roll of 30 scores 0 hits and 1 disruption, yet
        // gives the success message. Only the roll of 50, with 0 + 0, reports failure.
        EXPECT_EQ(Keys(Computer), std::vector<std::string>{c.Hits + c.Disruptions > 0 ? "strTacS_MessageOppSuccess"
                                                                                       : "strTacS_MessageOppFailure"});
    }

    // Protection 2 and entrenchment 1: factors 81 and 80, a bombing value
    // of 5 hits with a chance of RandomRound(6.48).
    ModelOf(Lark).AirBombing = ModelOf(Lark).AirCombat = 5;
    ModelOf(Foot).Protection = 2;
    targets->SetEntrenchLevel(1);
    // Only the hits are restored here. Cohesion and events still stand as the last case left them,
    // which does no harm because the checks below read nothing but the log.
    target->Hits = 50;
    Lines.clear();
    EXPECT_TRUE(Support());
    const std::vector<std::string> factors = Logged(1, "Prot Coeff");
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(After(factors[0], "Prot Coeff"), "81");
    EXPECT_EQ(After(factors[0], "Trench Coeff"), "80");
    // Unprotected, a bombing value of 5 would give 5 * 2 = 10. The two factors make it 10 * 0.81 *
    // 0.80 = 6.48, and as no seed is chosen here, the rounding may go to 6 or 7.
    const std::string chance = After(Logged(1, "%, DiceRoll")[0], "Chance");
    EXPECT_TRUE(chance == "6" || chance == "7") << chance;
}

TEST_F(TacSupportTest, ATargetLeftWithoutHitsIsRemovedAndASurvivorCanBeBombedAgain) {
    ModelOf(Lark).AirBombing = ModelOf(Lark).AirCombat = 100; // a hit chance of 200: 2 hits on any roll
    AirBase(Human, 7, {{Lark, 2}});
    TGroup* targets = Targets();
    // Three hits need both planes at 2 hits each: 3 - 2 leaves 1, and the second bombing takes
    // more than remains.
    Planes(targets)[0]->Hits = 3;
    Rebuild();
    EXPECT_TRUE(Support());
    // The first plane leaves it 1 hit and puts it back; the second ends it.
    EXPECT_EQ(Logged(1, "Bombing plane:").size(), 2u);
    EXPECT_EQ(Logged(1, "Health now at 1").size(), 1u);
    EXPECT_EQ(Logged(1, "Target destroyed:").size(), 1u);
    // The pointer serves only as a search key here. It must not be dereferenced after the support,
    // because the stack it named has been removed.
    EXPECT_EQ(Computer->IndexOf(targets), -1); // the emptied stack is gone
    EXPECT_EQ(Keys(Computer), std::vector<std::string>{"strTacS_MessageOppSuccess"});
}

// The first half proves that the base in region 5 can reach the battle. When the second half then
// gets false, the lack of missions is the cause and not the distance.
TEST_F(TacSupportTest, WithoutPlanesWithinReachNothingHappens) {
    TGroup* targets = Targets();
    AirBase(Human, 5, {{Lark, 1}}, 4); // one step away
    Rebuild();
    Set(USettings::airMaxSeekRangeAbs, 0); // taken as 1: the base in region 5 is in reach
    EXPECT_TRUE(Support());
    EXPECT_FALSE(Logged(1, "Bombing plane:").empty());

    Lines.clear();
    for (TFaction* faction : BattleFactions) faction->GetGameEvents().Clear();
    Planes(targets)[0]->Hits = 50;
    // A reach of 2 is more than the one step needed, so range cannot be what stops the planes in
    // this half.
    Set(USettings::airMaxSeekRangeAbs, 2);
    for (TSubUnit* element : Planes(Human->GetRegions().Fetch(5, false)->GetGroups().Get(0)))
        element->AirMissions = 0; // no mission left
    EXPECT_FALSE(Support());
    EXPECT_TRUE(Logged(1, "Bombing plane:").empty());
    EXPECT_EQ(Planes(targets)[0]->Hits, 50);
    EXPECT_TRUE(Keys(Computer).empty());
}

// The logged protection is the terrain's value times the working level for a fort, but the plain
// value for a city. The city also has level 2, yet its 2 is not doubled.
TEST_F(TacSupportTest, ATargetInsideItsStructureTakesTheFortOrTheCityTerrain) {
    // A fort terrain (protection 3) and the city terrain, UID 23 (protection 2).
    const auto terrain = [&](int32_t uid, const std::string& name, const std::string& flags, int32_t prot) {
        std::string text = "UID = " + std::to_string(uid) + "\r\nName = " + name + "\r\nKind = 0\r\n" + flags;
        // Every weather section gets the same protection, so the expected numbers do not depend on
        // the weather during the battle.
        for (const char* weather : {"Fair", "Mud", "Snow", "Clear", "Frozen", "Blizzard", "HarshWeather",
                                    "VHarshWeather"})
            text += std::string("{") + weather + "}\r\nMedFoot = 1\r\nDEFProt0 = " + std::to_string(prot) +
                    "\r\n{/" + weather + "}\r\n";
        char file[32];
        std::snprintf(file, sizeof file, "Terrains/u%02d.ter", uid);
        Dir.Write(file, text);
    };
    // The terrains are found by index: UIDs 2 to 22 fill the gap.
    for (int32_t uid = 2; uid < 23; ++uid)
        if (uid != 4) terrain(uid, "Filler", "", 0);
    terrain(4, "Bastion", "IsFort = 1\r\n", 3);
    terrain(23, "Streets", "", 2);
    // The definitions are loaded only after all the files are written. Assigning the new set frees
    // the old one, so the global pointer has to be renewed straight away.
    Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
    UTerrainDef::TerrainDefs = Terrains.get();
    Dir.Write("Structures/s1.str", "UID = 1\r\nName = Star Fort\r\nKind = 1\r\nDayCost = 30\r\n");
    Dir.Write("Structures/s2.str", "UID = 2\r\nName = Town\r\nKind = 2\r\n");
    // The folder still holds the airfield written in SetUp, so the new set contains UIDs 0, 1 and
    // 2.
    StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
    UStrucDef::StrucDefs = StrucDefs.get();
    TRegion* record = Computer->GetRegions().Fetch(7, true);
    TStructure* built[2] = {};
    for (int32_t def : {1, 2}) {
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, Computer->UID, rec);
        rec.Name = def == 1 ? "Star Fort" : "Town";
        rec.Level = 2;
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        // The raw pointer is taken before AddStructure, which receives the unique_ptr itself and
        // may empty it. Definition 1, the fort, goes to index 0 and definition 2, the town, to
        // index 1.
        built[def - 1] = structure.get();
        ASSERT_TRUE(record->AddStructure(structure));
    }
    TStructure* fort = built[0];
    built[1]->DaysLeft = 0; // a finished city
    AirBase(Human, 7, {{Lark, 1}});
    TGroup* targets = Targets();
    targets->InCity = 1;
    Rebuild();
    struct Case {
        const char* Name;
        int32_t DaysLeft, Breaches;
        const char *Terrain, *Prot;
    };
    // An unfinished fort is passed over for the city. A finished one counts with its level after
    // breaches: level 1 gives 1 * 3 = 3, and the whole level 2 gives 2 * 3 = 6.
    const Case cases[] = {
        {"a fort under construction beside a finished city", 5, 0, "Streets", "2"},
        {"a breached fort: level 1", 0, 2, "Bastion", "3"},
        {"a whole fort of level 2", 0, 0, "Bastion", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fort->DaysLeft = c.DaysLeft;
        fort->Breaches = c.Breaches;
        Planes(targets)[0]->Hits = 50;
        Lines.clear();
        EXPECT_TRUE(Support());
        const std::vector<std::string> used = Logged(1, "Terrain used");
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(After(used[0], "Terrain used"), c.Terrain);
        EXPECT_EQ(After(used[0], "TerrainProt"), c.Prot);
    }
}

// The two Hawks are the fair planes. One Kite against two is outnumbered, so they join and make 1
// + 2 = 3 against 2. With two Kites on each side they stay out and the count remains 2 against 2.
TEST_F(TacSupportTest, AFairListJoinsItsSideOnlyWhileThatSideIsOutnumbered) {
    struct Case {
        const char* Name;
        int32_t HumanBest, ComputerBest;
        const char* Sides; // mission against counter planes, the human faction leading side 1
        const char* Swapped; // the computer's leading
    };
    const Case cases[] = {
        {"one against two: the two fair planes join", 1, 2, "3 mission planes vs. 2", "2 mission planes vs. 3"},
        {"two against two: they stay out", 2, 2, "2 mission planes vs. 2", "2 mission planes vs. 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both factions are emptied so that planes of the previous case are not counted again. The
        // loop takes index 0 each time because the list shrinks with every group killed.
        for (TFaction* faction : BattleFactions)
            while (faction->Count() > 0) {
                TGroup* group = faction->GetGroup(0);
                faction->KillGroup(group, false);
            }
        AirBase(Human, 7, {{Kite, c.HumanBest}});
        AirBase(Human, 7, {{Hawk, 2}}, 3); // fair fighters
        AirBase(Computer, 7, {{Kite, c.ComputerBest}});
        Rebuild();
        Lines.clear();
        // The result is not checked, as no target stack is set up here and only the logged plane
        // counts matter.
        Support();
        const std::vector<std::string> rounds = Logged(1, "mission planes vs.");
        ASSERT_FALSE(rounds.empty());
        // Either faction may be drawn to lead side 1.
        EXPECT_TRUE(rounds[0].find(c.Sides) != std::string::npos || rounds[0].find(c.Swapped) != std::string::npos)
            << rounds[0];
    }
}

} // namespace
