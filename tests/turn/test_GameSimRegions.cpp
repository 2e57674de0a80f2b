// The world root's region-commons recalculation and its factions by tag.
#include "world/WorldTest.h"

#include "core/ZUProcUtils.h"

#include <gtest/gtest.h>

namespace {

// The world of the region tests with three more faction definitions that no
// faction of the world uses yet: "CCC", and "DD" and "EEEE" of other lengths.
class GameSimRegionsTest : public WorldTest {
protected:
    void SetUp() override {
        Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Cyrene\r\nFactionTag = CCC\r\n");
        Dir.Write("Factions/f3.fac", "UID = 3\r\nName = Dalmar\r\nFactionTag = DD\r\n");
        Dir.Write("Factions/f4.fac", "UID = 4\r\nName = Esterling\r\nFactionTag = EEEE\r\n");
        WorldTest::SetUp();
    }
    void TearDown() override {
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        WorldTest::TearDown();
    }

    static std::string Duplicate(const char* what, int32_t uid) {
        return Line(1, {"TGameSim.CalcRegionCommons", what, std::to_string(uid)});
    }
    // A structure of the definition for the faction in the region, with the UID.
    static void BuildWithUID(TFaction* faction, int32_t region, int32_t def, int32_t uid) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, faction->UID, rec);
        rec.UID = uid;
        rec.Name = "Works";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_NE(structure, nullptr);
        record->GetStructures().Add(structure.release());
    }

private:
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
};

} // namespace

TEST_F(GameSimRegionsTest, FlagsFourAndSixteenRebuildTheRegionCommons) {
    // The full rebuild sets a legit owner UID that names no faction to -1;
    // a region update alone never touches it.
    struct TCase {
        int32_t Flags;
        bool Rebuilt;
    };
    for (const TCase& c : {TCase{0, false}, TCase{4, true}, TCase{8, false}, TCase{16, true}, TCase{20, true},
                           TCase{1 | 2 | 8 | 32, false}}) {
        Commons->Get(2)->LegitOwnerUID = 0;
        Commons->Get(1)->Groups.Clear();
        A->GetRegions().Clear();
        World->CalcRegionCommons(c.Flags);
        EXPECT_EQ(Commons->Get(2)->LegitOwnerUID, c.Rebuilt ? -1 : 0) << c.Flags;
        // The player's records of every region are made by the rebuild only.
        EXPECT_EQ(A->GetRegions().Count(), c.Rebuilt ? 3 : 0) << c.Flags;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GameSimRegionsTest, DuplicateUIDsInARegionAreLoggedWithFullDebugOnly) {
    // Stack 77 stands twice in Plain and once in Ridge, stack 78 three times
    // in Plain; structure 90 is built twice in Coast.
    ASSERT_NE(A->CreateGroup(0, 77, "First", 0, 0, false, 1), nullptr);
    ASSERT_NE(B->CreateGroup(0, 77, "Second", 0, 0, false, 1), nullptr);
    ASSERT_NE(B->CreateGroup(1, 77, "Elsewhere", 0, 0, false, 1), nullptr);
    for (TFaction* faction : {A, B, A})
        ASSERT_NE(faction->CreateGroup(0, 78, "Triple", 0, 0, false, 1), nullptr);
    BuildWithUID(A, 2, 4, 90);
    BuildWithUID(B, 2, 4, 90);
    BuildWithUID(B, 1, 4, 91);
    ClearLog();

    USettings::FullDebug = false;
    World->CalcRegionCommons(16);
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(Commons->Get(0)->Groups.Count(), 5);

    USettings::FullDebug = true;
    World->CalcRegionCommons(16);
    // Plain's stacks come faction by faction: A's 77, 78, 78, then B's 77, 78.
    EXPECT_EQ(Log(), (std::vector<std::string>{Duplicate("Duplicate UID found for group", 78),
                                               Duplicate("Duplicate UID found for group", 77),
                                               Duplicate("Duplicate UID found for group", 78),
                                               Duplicate("Duplicate UID found for structure", 90)}));
}

TEST_F(GameSimRegionsTest, CreateFactionFromTagMakesOnlyANewDefinedFaction) {
    struct TCase {
        const char* Tag;
        int32_t DiplomacyMode;
        bool Created;
    };
    for (const TCase& c : {TCase{"AAA", 1, false}, TCase{"aaa", 1, false}, TCase{"ZZZ", 1, false},
                           TCase{"ccc", 1, true}, TCase{"DD", 0, true}}) {
        USettings::rulDiplomacyMode = c.DiplomacyMode;
        const int32_t before = World->Factions()->Count();
        const int32_t columns = World->RelationMatrix.UIDs.Count();
        EXPECT_EQ(World->CreateFactionFromTag(c.Tag), c.Created) << c.Tag;
        ASSERT_EQ(World->Factions()->Count(), before + (c.Created ? 1 : 0)) << c.Tag;
        if (!c.Created) {
            EXPECT_EQ(World->RelationMatrix.UIDs.Count(), columns) << c.Tag;
            continue;
        }
        const TFaction* made = World->Factions()->Get(before);
        EXPECT_EQ(made->GetFactionTag(), ZUProcUtils::UpperAsciiText(c.Tag));
        EXPECT_EQ(made->GetName(), c.DiplomacyMode ? "Cyrene" : "Dalmar");
        // Under the diplomacy modes above 0 the new faction gets its column,
        // every relation of it unset.
        if (c.DiplomacyMode > 0) {
            ASSERT_EQ(World->RelationMatrix.UIDs.Count(), columns + 1) << c.Tag;
            EXPECT_EQ(World->RelationMatrix.UIDs.Get(columns), made->UID);
            EXPECT_EQ(World->RelationMatrix.GetValueByUID(made->UID, made->UID, 0), TFaction::RelUnset);
        } else {
            EXPECT_EQ(World->RelationMatrix.UIDs.Count(), columns) << c.Tag;
        }
    }
    // A second time the tag exists.
    EXPECT_FALSE(World->CreateFactionFromTag("CCC"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GameSimRegionsTest, GetFactionByTagFindsOnlyThreeCharacterTagsExactly) {
    const TFaction* dd = AddFaction(3);
    const TFaction* eeee = AddFaction(4);
    ASSERT_EQ(dd->GetFactionTag(), "DD");
    ASSERT_EQ(eeee->GetFactionTag(), "EEEE");
    struct TCase {
        const char* Tag;
        const TFaction* Found;
    };
    for (const TCase& c : {TCase{"AAA", A}, TCase{"BBB", B}, TCase{"DD", nullptr}, TCase{"EEEE", nullptr},
                           TCase{"bbb", nullptr}, TCase{"CCC", nullptr}, TCase{"", nullptr}})
        EXPECT_EQ(World->GetFactionByTag(c.Tag), c.Found) << c.Tag;
}
