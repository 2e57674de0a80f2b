// Relations between factions: the relationship matrix, the alliance, enmity
// and war predicates under simple loyalty and diplomacy modes 0 and 1, and
// the ministry allocation that total war opens.
#include "database/DbTest.h"

#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/UFactionMod.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"
#include "world/StackWorldTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A world of fields only with the definitions AAA, BBB, TRB (tribal), REB
// and NON; the factions AAA, BBB and TRB exist, each with a column of the
// relationship matrix. Simple loyalty is off and diplomacy mode 1 on.
class RelationsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const char* const defs[] = {"FactionTag = AAA\r\n", "FactionTag = BBB\r\n", "FactionTag = TRB\r\nKind = 3\r\n",
                                    "FactionTag = REB\r\n", "FactionTag = NON\r\n"};
        for (int uid = 0; uid < 5; ++uid)
            Dir.Write("Factions/f" + std::to_string(uid) + ".fac",
                      "UID = " + std::to_string(uid) + "\r\nName = Nation" + std::to_string(uid) + "\r\n" + defs[uid]);
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World = std::make_unique<TGameSim>();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        A = Add(0);
        B = Add(1);
        T = Add(2);
        ClearLog();
    }
    void TearDown() override {
        World.reset();
        UFactionDef::FactionDefs = nullptr;
        FactionDefs.reset();
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        DbTest::TearDown();
    }
    // A faction of the definition, appended with its matrix column.
    TFaction* Add(int32_t def) {
        TFaction* faction = World->Factions()->Get(World->Factions()->Add(TFaction::Create(World->Factions(), def)));
        World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        return faction;
    }
    int32_t Cell(const TFaction* a, const TFaction* b) const {
        return World->RelationMatrix.GetValueByUID(a->UID, b->UID, 12345);
    }

    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;
    TFaction* A = nullptr;
    TFaction* B = nullptr;
    TFaction* T = nullptr;

private:
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
};

struct TRuleCase {
    bool Simple;
    int32_t Mode;
};
const TRuleCase AllRules[] = {{true, 1}, {false, 0}, {false, 1}, {false, 2}, {false, -1}};

} // namespace

// ---- The faction itself, the rebels and the empty faction ----------------------------------

TEST_F(RelationsTest, ItselfIsAlwaysAFriendlyAlly) {
    World->RelationMatrix.SetValueByUID(-80, A->UID, A->UID);
    for (const TRuleCase& rules : AllRules) {
        SCOPED_TRACE(std::to_string(rules.Simple) + " mode " + std::to_string(rules.Mode));
        USettings::rulSimpleLoyalty = rules.Simple;
        USettings::rulDiplomacyMode = rules.Mode;
        EXPECT_EQ(A->GetRelationship(A, true), 100);
        EXPECT_TRUE(A->IsAllyOf(A));
        EXPECT_TRUE(A->IsAllyOfUID(A->UID));
        EXPECT_FALSE(A->IsOtherAlly(A));
        EXPECT_FALSE(A->IsEnemyOf(A));
        EXPECT_FALSE(A->IsEnemyOfUID(A->UID));
        EXPECT_FALSE(A->IsAtWarWith(A));
        EXPECT_FALSE(A->IsNeutralTo(A));
        EXPECT_FALSE(A->IsHostileAtLevel(A, 100));
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RelationsTest, RebelsAndTheEmptyFactionAreAtWarWhateverTheMatrixHolds) {
    TFaction* rebels = Add(3);
    TFaction* empty = Add(4);
    World->RelationMatrix.SetValueByUID(100, A->UID, rebels->UID);
    World->RelationMatrix.SetValueByUID(100, A->UID, empty->UID);
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        USettings::rulDiplomacyMode = mode;
        for (TFaction* outlaw : {rebels, empty}) {
            EXPECT_EQ(A->GetRelationship(outlaw, true), -100);
            EXPECT_EQ(outlaw->GetRelationship(A, true), -100);
            EXPECT_TRUE(A->IsAtWarWith(outlaw));
            EXPECT_TRUE(outlaw->IsAtWarWith(A));
            EXPECT_TRUE(A->IsEnemyOf(outlaw));
            EXPECT_FALSE(A->IsAllyOf(outlaw));
        }
    }
    // With the rebels in the list every faction, the rebels too, is at war
    // in mode 1, and in total war.
    USettings::rulDiplomacyMode = 1;
    for (const TFaction* faction : {A, B, T, rebels, empty}) {
        EXPECT_TRUE(faction->IsAtWar());
        EXPECT_FALSE(faction->IsAtPeaceWithAll());
        EXPECT_TRUE(faction->IsInTotalWar());
    }
    // Simple loyalty follows the sides alone.
    USettings::rulSimpleLoyalty = true;
    rebels->LoyaltySide = A->LoyaltySide;
    EXPECT_FALSE(A->IsAtWarWith(rebels));
    EXPECT_EQ(A->GetRelationship(rebels, true), -100); // the tag still decides the value
}

// The tags are read in place; a definition index past the definitions still
// reads (and logs) the tag as often as the rebel and empty tests ask for it.
TEST_F(RelationsTest, ADefinitionIndexPastTheDefinitionsLogsEachTagRead) {
    USettings::FullDebug = true; // restored by the fixture
    World->RelationMatrix.SetValueByUID(40, A->UID, B->UID);
    B->DefIndex = 99;
    // Each side asks for its tag and the other's twice (rebels, then empty
    // faction); the broken side logs on each read.
    for (const bool brokenFirst : {true, false}) {
        SCOPED_TRACE(brokenFirst);
        ClearLog();
        for (int read = 0; read < 2; ++read) (void)B->GetFactionTag();
        const std::vector<std::string> twoReads = Log();
        ASSERT_EQ(twoReads.size(), 2u);
        ClearLog();
        EXPECT_EQ(brokenFirst ? B->GetRelationship(A, false) : A->GetRelationship(B, false), 40);
        EXPECT_EQ(Log(), twoReads);
    }
}

// ---- Simple loyalty and mode 0 -------------------------------------------------------------

TEST_F(RelationsTest, SimpleLoyaltyFollowsTheSides) {
    USettings::rulSimpleLoyalty = true;
    World->RelationMatrix.SetValueByUID(-60, A->UID, B->UID); // never read
    A->LoyaltySide = 0;
    B->LoyaltySide = 0;
    T->LoyaltySide = 1;
    EXPECT_EQ(A->GetRelationship(B, true), 100);
    EXPECT_TRUE(A->IsAllyOf(B));
    EXPECT_TRUE(A->IsMilitaryAllyOf(B));
    EXPECT_TRUE(A->IsNeutralTo(B));
    EXPECT_FALSE(A->IsEnemyOf(B));
    EXPECT_FALSE(A->IsAtWarWith(B));
    EXPECT_FALSE(A->IsHostileAtLevel(B, 100));

    EXPECT_EQ(A->GetRelationship(T, true), -100);
    EXPECT_FALSE(A->IsAllyOf(T));
    EXPECT_FALSE(A->IsMilitaryAllyOf(T));
    EXPECT_FALSE(A->IsNeutralTo(T));
    EXPECT_TRUE(A->IsEnemyOfUID(T->UID));
    EXPECT_TRUE(A->IsAtWarWith(T));
    EXPECT_TRUE(A->IsHostileAtLevel(T, -100));
    EXPECT_TRUE(Log().empty());
}

TEST_F(RelationsTest, ModeZeroPutsEveryPairAtWar) {
    USettings::rulDiplomacyMode = 0;
    World->RelationMatrix.SetValueByUID(90, A->UID, B->UID);
    EXPECT_EQ(A->GetRelationship(B, true), 90);
    EXPECT_TRUE(A->IsAtWarWith(B));
    EXPECT_TRUE(A->IsEnemyOf(B));
    EXPECT_FALSE(A->IsAllyOf(B));
    EXPECT_FALSE(A->IsMilitaryAllyOf(A));
    EXPECT_FALSE(A->IsNeutralTo(B));
    EXPECT_TRUE(A->IsHostileAtLevel(B, -100));
    EXPECT_TRUE(A->IsAtWar());
    EXPECT_TRUE(A->IsInLimitedWar());
    EXPECT_FALSE(A->IsAtPeaceUnthreatened());
    // A negative mode is hostile at no level.
    USettings::rulDiplomacyMode = -1;
    EXPECT_FALSE(A->IsHostileAtLevel(B, 100));
}

// ---- Mode 1: the relationship decides ------------------------------------------------------

TEST_F(RelationsTest, ModeOneThresholds) {
    struct TCase {
        int32_t Value; // the matrix cell
        int32_t Read;
        bool Ally, Neutral, AtWar, HostileAtMinus25;
    };
    const TCase cases[] = {
        {TFaction::RelUnset, 0, false, true, false, false},
        {25, 25, true, false, false, false},
        {24, 24, false, true, false, false},
        {0, 0, false, true, false, false},
        {-1, -1, false, false, true, false},
        {-24, -24, false, false, true, false},
        {-25, -25, false, false, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        World->RelationMatrix.SetValueByUID(c.Value, A->UID, B->UID);
        EXPECT_EQ(A->GetRelationship(B, true), c.Read);
        EXPECT_EQ(B->GetRelationship(A, true), c.Read);
        EXPECT_EQ(A->IsAllyOf(B), c.Ally);
        EXPECT_EQ(A->IsMilitaryAllyOf(B), c.Ally);
        EXPECT_EQ(A->IsNeutralTo(B), c.Neutral);
        EXPECT_EQ(A->IsAtWarWith(B), c.AtWar);
        EXPECT_EQ(A->IsEnemyOf(B), c.AtWar);
        EXPECT_EQ(A->IsHostileAtLevel(B, TFaction::RelHostileLevel), c.HostileAtMinus25);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RelationsTest, OneNegativePairPutsBothIntoTotalWar) {
    TFactionMod mod;
    mod.Modifiers.Add(187, 31);
    A->CalcFactionModifiers(mod);
    World->RelationMatrix.SetValueByUID(30, A->UID, T->UID);
    for (const TFaction* faction : {A, B, T}) {
        EXPECT_TRUE(faction->IsAtPeace());
        EXPECT_TRUE(faction->IsAtPeaceWithAll());
        EXPECT_TRUE(faction->IsAtPeaceUnthreatened());
        EXPECT_FALSE(faction->IsInTotalWar());
    }
    EXPECT_EQ(A->GetMinistryAlloc4(), 0);
    EXPECT_FALSE(A->GetMinistryAllocs().HasKey(4));

    A->AlterRelationship(B, -1, false);
    EXPECT_TRUE(A->IsAtWar());
    EXPECT_TRUE(B->IsAtWar());
    EXPECT_FALSE(T->IsAtWar());
    EXPECT_TRUE(A->IsInTotalWar());
    EXPECT_TRUE(B->IsInLimitedWar());
    EXPECT_EQ(A->GetMinistryAlloc4(), 10);
    EXPECT_TRUE(A->GetMinistryAllocs().HasKey(4));
    EXPECT_EQ(B->GetMinistryAlloc4(), 0); // modifier 187 is 0

    A->AlterRelationship(B, 0, false);
    EXPECT_TRUE(A->IsAtPeaceWithAll());
    EXPECT_EQ(A->GetMinistryAlloc4(), 0);
}

TEST_F(RelationsTest, TribalFactionsGoToWarOnANegativeRelationshipInAdvancedModes) {
    USettings::rulDiplomacyMode = 2;
    World->RelationMatrix.SetValueByUID(-10, A->UID, B->UID);
    World->RelationMatrix.SetValueByUID(-10, A->UID, T->UID);
    EXPECT_FALSE(A->IsAtWarWith(B)); // no war object between them
    EXPECT_TRUE(A->IsAtWarWith(T));
    EXPECT_TRUE(T->IsAtWar());
    EXPECT_FALSE(T->IsInTotalWar());
    // The tribe's grudge spoils the peace of A with all, not its peace.
    EXPECT_TRUE(A->IsAtPeace());
    EXPECT_FALSE(A->IsAtPeaceWithAll());
    EXPECT_TRUE(B->IsAtPeaceWithAll());
    EXPECT_FALSE(A->IsMilitaryAllyOf(A));
}

// ---- Changing relationships ----------------------------------------------------------------

TEST_F(RelationsTest, AlterRelationshipStoresWithinBounds) {
    struct TCase {
        int32_t Start; // the matrix cell before
        int32_t Value;
        bool Add;
        int32_t Stored;
    };
    const TCase cases[] = {
        {TFaction::RelUnset, 20, true, 20},
        {TFaction::RelUnset, 150, true, 100},
        {50, 20, true, 70},
        {50, 80, true, 100},
        {-90, -20, true, -100},
        {-100, -899, true, -100}, // a sum is never taken for unset
        {50, TFaction::RelUnset, true, TFaction::RelUnset},
        {50, -300, false, -100},
        {50, TFaction::RelUnset, false, TFaction::RelUnset},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " " + std::to_string(c.Value) + " " + std::to_string(c.Add));
        World->RelationMatrix.SetValueByUID(c.Start, A->UID, B->UID);
        A->AlterRelationship(B, c.Value, c.Add);
        EXPECT_EQ(Cell(A, B), c.Stored);
        World->RelationMatrix.SetValueByUID(c.Start, A->UID, B->UID);
        A->AlterRelationship("BBB", c.Value, c.Add);
        EXPECT_EQ(Cell(B, A), c.Stored);
    }
    // Nothing towards itself or an unknown tag.
    A->AlterRelationship(A, 40, false);
    A->AlterRelationship("ZZZ", 40, false);
    EXPECT_EQ(Cell(A, A), TFaction::RelUnset);
    EXPECT_EQ(Cell(A, T), TFaction::RelUnset);
    EXPECT_TRUE(Log().empty());
}

// ---- Faults ---------------------------------------------------------------------------------

TEST_F(RelationsTest, WrongValuesAndUnknownUIDsAreCritical) {
    USettings::FullDebug = true;
    World->RelationMatrix.SetValueByUID(150, A->UID, B->UID);
    EXPECT_EQ(A->GetRelationship(B, false), 150);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(A->GetRelationship(B, true), 150);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TFaction.GetRelationship", "Wrong relationship value:", "150"})});

    // Altering reads with the check and stores the sum within bounds.
    ClearLog();
    A->AlterRelationship(B, -10, true);
    EXPECT_EQ(Cell(A, B), 100);
    EXPECT_EQ(Log().size(), 1u);

    ClearLog();
    EXPECT_FALSE(A->IsEnemyOfUID(777));
    EXPECT_FALSE(A->IsAllyOfUID(777));
    const std::string notFound = Line(3, {"TFactions.GetFactionByUID", "The faction of UID", "777", "was not found"});
    EXPECT_EQ(Log(), (std::vector<std::string>{notFound, notFound}));
}

TEST_F(RelationsTest, WrongValueEndsTheProgramWithoutFullDebug) {
    UProfiler::LogStopOnCritical = true; // what FullDebug off means for the logger
    World->RelationMatrix.SetValueByUID(-101, A->UID, B->UID);
    EXPECT_EQ(A->GetRelationship(B, true), -101);
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    UPlatApp::ClearTerminateRequest();
}

// ---- Allies on the map and in combat -------------------------------------------------------

namespace {

// The land and water regions and the factions Human and Computer of the
// stack tests, under diplomacy mode 1, with their matrix columns.
class RelationsWorldTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        for (const TFaction* faction : {Human, Computer})
            World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        StackWorldTest::TearDown();
    }

private:
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
};

} // namespace

TEST_F(RelationsWorldTest, StacksInAnAllysRegionStandAtTheCityscape) {
    Computer->GetRegions().Fetch(0, true)->SetControl(40);
    ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    ASSERT_EQ(World.RegionCmns()->GetController(0), Computer);
    TRegion* record = Human->GetRegions().Fetch(0, true);
    EXPECT_EQ(World.GetCooSlot(Human, record, 0, 0), USettings::riEnemyForce);
    Human->AlterRelationship(Computer, 25, false);
    EXPECT_EQ(World.GetCooSlot(Human, record, 0, 0), USettings::riCityscape);
    EXPECT_EQ(World.GetCooSlot(nullptr, record, 0, 0), USettings::riEnemyForce);
}

TEST_F(RelationsWorldTest, AStackDoesNotTargetAnAlliedStack) {
    TGroup own, other;
    own.UID = 900;
    own.FactionUID = Human->UID;
    own.AutoName = "Army";
    other.UID = 901;
    other.FactionUID = Computer->UID;
    Human->AlterRelationship(Computer, 30, false);
    own.SetTarget(&other);
    EXPECT_EQ(own.TargetFactionUID, -1);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TGroup.SetTarget", "This group", "900", "Army",
                                                       "is targeting a group of a friendly faction"})});
    Human->AlterRelationship(Computer, 24, false);
    own.SetTarget(&other);
    EXPECT_EQ(own.TargetFactionUID, Computer->UID);
    EXPECT_EQ(own.TargetGroupUID, 901);
}
