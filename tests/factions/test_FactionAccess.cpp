// Passage and supply granted between factions, entry into regions owned by
// others, and the harbours where a faction's fleets may dock, under
// diplomacy modes 0 and 1 (simple loyalty off, but for the entry test that
// turns it on); over the three regions of the world tests, Avalon (A) and
// Borea (B).
#include "world/WorldTest.h"

#include "database/UTerrainDef.h"

#include <gtest/gtest.h>

namespace {

class FactionAccessTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const TFaction* faction : {A, B}) World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        // Land (terrain 0) everywhere.
        Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        ClearLog(); // a one-terrain table lacks the battlegrounds
    }
    void TearDown() override {
        UTerrainDef::TerrainDefs = nullptr;
        USettings::rulDiplomacyMode = SavedMode;
        USettings::FullDebug = SavedFullDebug;
        WorldTest::TearDown();
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    int32_t SavedMode = USettings::rulDiplomacyMode;
    bool SavedFullDebug = USettings::FullDebug;
};

TEST_F(FactionAccessTest, PassageAndSupplyNeedAFriendlyEnoughGrantorInModeOne) {
    struct Case {
        int32_t Mode, Relationship;
        bool Grants;
    } const cases[] = {
        {1, 25, true}, {1, 24, false}, {1, 100, true}, {1, -50, false},
        {0, 100, false}, // nobody grants anything in mode 0
    };
    for (const Case& c : cases) {
        USettings::rulDiplomacyMode = c.Mode;
        A->AlterRelationship(B, c.Relationship, false);
        EXPECT_EQ(A->GivesPassageTo(B), c.Grants) << c.Mode << " " << c.Relationship;
        EXPECT_EQ(A->GivesSupplyTo(B), c.Grants) << c.Mode << " " << c.Relationship;
        EXPECT_TRUE(A->GivesPassageTo(A));
        EXPECT_TRUE(A->GivesSupplyTo(A));
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionAccessTest, AnOwnerOnNeutralTermsKeepsOthersOut) {
    Commons->Get(1)->Owner = B;
    struct Case {
        int32_t Relationship; // B towards A
        bool MayEnter;
    } const cases[] = {{0, false}, {24, false}, {25, true}, {-1, true}, {-100, true}};
    for (const Case& c : cases) {
        B->AlterRelationship(A, c.Relationship, false);
        EXPECT_EQ(A->MayEnterRegion(1, false, false), c.MayEnter) << c.Relationship;
    }
    B->AlterRelationship(A, 10, false);
    EXPECT_TRUE(B->MayEnterRegion(1, false, false)); // its own
    EXPECT_TRUE(A->MayEnterRegion(0, false, false)); // nobody's
    USettings::rulDiplomacyMode = 0;
    EXPECT_FALSE(A->MayEnterRegion(1, true, true));
    A->IsLoading = true;
    EXPECT_TRUE(A->MayEnterRegion(1, false, false));
    A->IsLoading = false;
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionAccessTest, UnderTheSimpleLoyaltyEntryFollowsTheRelationshipLogIncluded) {
    // B owns region 1 and stands at 10 towards A: neutral terms, which keep
    // A out without the simple loyalty. Under it the sides decide, and
    // neither the highest nor the lowest relationship keeps anyone out; an
    // owner whose definition index is out of range logs as the relationship
    // does when asked, entry or not.
    Commons->Get(1)->Owner = B;
    B->AlterRelationship(A, 10, false);
    const bool savedLoyalty = USettings::rulSimpleLoyalty;
    USettings::FullDebug = true;
    struct Case {
        bool SimpleLoyalty;
        int32_t SideA, SideB, DefIndexB;
        bool MayEnter;
    } const cases[] = {
        {false, 0, 0, 1, false}, {true, 0, 0, 1, true},  {true, 0, 1, 1, true},   {true, -1, -1, 1, true},
        {false, 0, 1, 1, false}, {true, 1, 0, 7, true},  {false, 1, 1, 7, false}, {true, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SimpleLoyalty << " " << c.SideA << " " << c.SideB << " " << c.DefIndexB);
        USettings::rulSimpleLoyalty = c.SimpleLoyalty;
        A->LoyaltySide = c.SideA;
        B->LoyaltySide = c.SideB;
        B->DefIndex = c.DefIndexB;
        ClearLog();
        const int32_t relationship = B->GetRelationship(A, false);
        const std::vector<std::string> relationshipLog = Log();
        ClearLog();
        EXPECT_EQ(A->MayEnterRegion(1, false, false), c.MayEnter);
        EXPECT_EQ(c.MayEnter, !(relationship >= 0 && relationship < TFaction::RelAllyLevel));
        EXPECT_EQ(Log(), relationshipLog);
        EXPECT_EQ(relationshipLog.empty(), c.DefIndexB == 1);
    }
    B->DefIndex = 1;
    USettings::rulSimpleLoyalty = savedLoyalty;
}

TEST_F(FactionAccessTest, FleetsDockInOwnHarboursAndInThoseOfFactionsGrantingPassageOrSupply) {
    ASSERT_TRUE(Build(A, 0, 3)); // a harbour
    Commons->BaseUpdates();
    const TStructure* harbour = Commons->GetHarbor(0);
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(Commons->GetDockableHarbor(A, 0), harbour);
    EXPECT_EQ(Commons->GetDockableHarbor(B, 0), nullptr);
    A->AlterRelationship(B, 30, false);
    EXPECT_EQ(Commons->GetDockableHarbor(B, 0), harbour);
    EXPECT_EQ(Commons->GetDockableHarbor(B, 1), nullptr); // no harbour there
    Terrains->Item(0)->Kind = 1;
    EXPECT_EQ(Commons->GetDockableHarbor(A, 0), nullptr); // none in a water region
    EXPECT_TRUE(Log().empty());
    USettings::FullDebug = true;
    EXPECT_EQ(Commons->GetDockableHarbor(A, 7), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegionCmns.GetDockableHarbor",
                                                        "Region common infos not found for region UID:", "7"})}));
}

TEST_F(FactionAccessTest, StructuresAreFoundByAnAttributeOfTheirDefinition) {
    ASSERT_TRUE(Build(A, 0, 4)); // works: "*Industry* 4|*Smoke*"
    Commons->BaseUpdates();
    EXPECT_TRUE(Commons->HasStructureWithAttribute(0, "*Smoke*"));
    EXPECT_FALSE(Commons->HasStructureWithAttribute(0, "*Is_Canal*"));
    EXPECT_FALSE(Commons->HasStructureWithAttribute(1, "*Smoke*"));
    EXPECT_TRUE(Log().empty());
}

} // namespace
