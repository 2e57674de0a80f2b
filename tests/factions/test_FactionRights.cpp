// The lists of the rights other factions grant a faction (intelligence,
// passage, supply) under diplomacy modes 0 and 1, which factions rebuild
// them, their rebuilding when a game finishes loading, and a faction's
// structures found by UID. Over the world tests' factions Avalon (A) and
// Borea (B) and a third one, Cimbria (C).
#include "world/WorldTest.h"

#include <gtest/gtest.h>

namespace {

// Exercises how a faction works out who grants it intelligence, passage and supply, and how it
// finds its own structures. Each test sets relationships among three factions, has the rights
// lists rebuilt by UpdateRightsLists or FinalizeLoading, then compares them as ordered pointer
// vectors. The diplomacy mode is a global setting, so it is forced to 1 before each test and
// restored afterwards. Relationships must be in place before a rebuild, since the lists are
// snapshots.
class FactionRightsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        C = AddFaction(0);
        for (const TFaction* faction : {A, B, C}) World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulDiplomacyMode = SavedMode;
        WorldTest::TearDown();
    }
    // Copies the pointers in list order, so an EXPECT_EQ on the result checks the identity of the
    // factions and their order, not just membership.
    static std::vector<const TFaction*> Listed(const TList<TFaction>& list) {
        std::vector<const TFaction*> factions;
        for (int32_t i = 0; i < list.Count(); ++i) factions.push_back(list.Get(i));
        return factions;
    }
    using Factions = std::vector<const TFaction*>;

    TFaction* C = nullptr;
    // Read while the fixture is constructed, before SetUp forces mode 1, so it holds the value
    // TearDown has to put back.
    int32_t SavedMode = USettings::rulDiplomacyMode;
};

TEST_F(FactionRightsTest, IntelligenceIsGivenFromARelationshipOf25InModeOne) {
    struct Case {
        int32_t Mode, Relationship;
        bool Gives;
    } const cases[] = {{1, 25, true}, {1, 24, false}, {1, 100, true}, {1, -50, false}, {0, 100, false}};
    for (const Case& c : cases) {
        USettings::rulDiplomacyMode = c.Mode;
        // Replaces the former value instead of adding to it: after 25 the second case sets 24, and
        // a sum of 49 would grant the right where false is expected.
        A->AlterRelationship(B, c.Relationship, false);
        EXPECT_EQ(A->GivesIntelTo(B), c.Gives) << c.Mode << " " << c.Relationship;
        EXPECT_TRUE(A->GivesIntelTo(A));
    }
    EXPECT_FALSE(A->GivesIntelTo(nullptr));
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionRightsTest, TheListsHoldTheOtherFactionsGrantingEachRightInListOrder) {
    // One call serves both directions: B later lists A as granting, and A lists B.
    A->AlterRelationship(B, 25, false);
    A->AlterRelationship(C, 24, false);
    B->AlterRelationship(C, 30, false);
    for (TFaction* faction : {A, B, C}) faction->UpdateRightsLists();
    struct Case {
        const TFaction* Faction;
        // A and C stand at 24, one short of the threshold, so each leaves the other out, while B
        // at 25 and 30 gets both, A first.
        Factions Granting;
    } const cases[] = {{A, {B}}, {B, {A, C}}, {C, {B}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Listed(c.Faction->IntelFromList), c.Granting) << c.Faction->UID;
        EXPECT_EQ(Listed(c.Faction->IntelToList), c.Granting) << c.Faction->UID;
        EXPECT_EQ(Listed(c.Faction->PassageFromList), c.Granting) << c.Faction->UID;
        EXPECT_EQ(Listed(c.Faction->SupplyFromList), c.Granting) << c.Faction->UID;
    }
    // Rebuilt, not appended to; in mode 0 nobody grants anything.
    USettings::rulDiplomacyMode = 0;
    B->UpdateRightsLists();
    for (const TList<TFaction>* list : {&B->IntelFromList, &B->IntelToList, &B->PassageFromList, &B->SupplyFromList})
        EXPECT_EQ(list->Count(), 0);
    // In the advanced modes a tribal faction supplies those it likes, and
    // intelligence waits for treaties.
    USettings::rulDiplomacyMode = 2;
    C->SetKind(3);
    A->AlterRelationship(C, 30, false);
    // A still stands at 25 with B, enough in mode 1, so B's absence from all three lists checked
    // below shows that the mode decides.
    A->UpdateRightsLists();
    EXPECT_EQ(Listed(A->SupplyFromList), Factions{C});
    EXPECT_EQ(Listed(A->PassageFromList), Factions{});
    EXPECT_EQ(Listed(A->IntelFromList), Factions{});
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionRightsTest, TribalFactionsAndComputerMinorsAtPeaceKeepTheirLists) {
    B->AlterRelationship(C, 50, false);
    struct Case {
        const char* Name;
        int32_t Kind, AILevel;
        bool Major;
        int32_t RelationshipToA; // negative: at war in mode 1
        bool Updates;
    } const cases[] = {
        {"human minor at peace", 0, 0, false, 10, true},
        {"computer major at peace", 0, 4, true, 10, true},
        {"computer minor at war", 0, 4, false, -10, true},
        {"computer minor at peace", 0, 4, false, 10, false},
        {"tribal human", 3, 0, true, -10, false},
    };
    for (const Case& c : cases) {
        B->IntelFromList.Clear();
        // A serves as a marker: its relationship of 10 or -10 is below 25, so a rebuild drops it
        // and lists C, which stands at 50. Finding A afterwards means the list was left alone.
        B->IntelFromList.Add(A);
        B->SetKind(c.Kind);
        B->AILevel = c.AILevel;
        B->GetFactionDef()->IsMajor = c.Major;
        B->AlterRelationship(A, c.RelationshipToA, false);
        B->UpdateRightsLists();
        EXPECT_EQ(Listed(B->IntelFromList), c.Updates ? Factions{C} : Factions{A}) << c.Name;
    }
}

TEST_F(FactionRightsTest, FinishingALoadRebuildsEveryFactionsLists) {
    C->AlterRelationship(A, 30, false);
    C->AlterRelationship(B, 30, false);
    A->AlterRelationship(B, -30, false);
    World->FinalizeLoading();
    EXPECT_EQ(Listed(A->PassageFromList), Factions{C});
    EXPECT_EQ(Listed(B->PassageFromList), Factions{C});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Listed(C->IntelToList), (Factions{A, B}));
}

TEST_F(FactionRightsTest, StructuresAreFoundByUIDOverEveryRegionRecord) {
    ASSERT_TRUE(Build(A, 0, 3));
    ASSERT_TRUE(Build(A, 2, 1));
    ASSERT_TRUE(Build(B, 1, 0));
    const TStructure* fort = A->GetRegions().Fetch(2, false)->GetFort();
    const TStructure* city = B->GetRegions().Fetch(1, false)->GetCity();
    // ASSERT ends the test here, because the lines below dereference both pointers for their UIDs.
    ASSERT_NE(fort, nullptr);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(A->GetStructureByUID(fort->UID), fort);
    EXPECT_EQ(A->GetStructureByUID(city->UID), nullptr); // Borea's
    EXPECT_EQ(B->GetStructureByUID(city->UID), city);
    EXPECT_EQ(A->GetStructureByUID(-1), nullptr);
    EXPECT_TRUE(Log().empty());
}

} // namespace
