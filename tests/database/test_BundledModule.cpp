// The bundled module's terrains, areas and abilities load cleanly and hold
// the world the module describes.
#include "DbTest.h"

#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UTerrainDef.h"

#include <gtest/gtest.h>

namespace {

// Builds the real containers from the definition files under modules/MOX and compares what they
// hold with fixed values. The fixture registers the module's aliases before a test constructs a
// container, and puts the static settings back afterwards. Each test calls ExpectNoFault right
// after loading, so logged load errors are reported ahead of the content checks.
const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

class BundledModuleTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
        // The module does not use advanced terrains.
        UTerrainDef::SelectWeatherTags(false);
    }
    void TearDown() override {
        UTerrainDef::SelectWeatherTags(true);
        // Abilities points this static at a local TAreas, which is already destroyed when TearDown
        // runs; clearing it keeps later tests from following a dangling pointer.
        UArea::Areas = nullptr;
        DbTest::TearDown();
    }
    // The padding blanks inside the brackets are part of the match. Lines of other levels pass.
    void ExpectNoFault() const {
        for (const auto& line : Log()) {
            EXPECT_EQ(line.find("[Error    ]"), std::string::npos) << line;
            EXPECT_EQ(line.find("[Critical ]"), std::string::npos) << line;
        }
    }
};

} // namespace

TEST_F(BundledModuleTest, Terrains) {
    TTerrainDefs defs(Module + "/GameData/Terrains");
    ExpectNoFault();
    // Stops the test here on a short list, because the lookups below go up to index 26.
    ASSERT_GE(defs.Count(), 27);
    for (int32_t uid = 0; uid < defs.Count(); ++uid)
        EXPECT_EQ(defs.Get(uid)->UID, uid);
    EXPECT_EQ(defs.ClearTerrain->Name, "Clear");
    EXPECT_EQ(defs.CityTerrain->Name, "City");
    EXPECT_TRUE(defs.BeachTerrain->IsBeach);
    EXPECT_TRUE(defs.FortTerrain->IsFort);
    EXPECT_TRUE(defs.Get(21)->IsCrossing);
    EXPECT_TRUE(defs.Get(26)->IsCrossing);
    for (int32_t uid : {1, 2, 3, 4, 13})
        EXPECT_NE(defs.Get(uid)->Kind, 0) << uid;
    // Land is passable for foot in fair weather and closed to ships; mud slows it.
    const TTerrainDef& clear = *defs.Get(0);
    // The first argument picks the weather (0 fair, 1 mud) and the second the kind of mover; 3000
    // is the cost of closed ground.
    EXPECT_EQ(clear.GetDayCost(0, 2), 1);
    EXPECT_GT(clear.GetDayCost(1, 6), clear.GetDayCost(0, 6));
    EXPECT_EQ(clear.GetDayCost(0, 7), 3000);
    EXPECT_EQ(defs.Get(1)->GetDayCost(0, 7), 1);
    EXPECT_EQ(defs.Get(11)->GetDayCost(0, 0), 3000);
    EXPECT_EQ(defs.Get(6)->GetDEFProt(0, 3, 1), 20);
}

TEST_F(BundledModuleTest, AreasAndTheaters) {
    TAreas areas(Module + "/GameData/Areas.ini", Module + "/GameData/AreasExtInfos.ini");
    ExpectNoFault();
    TTheaters theaters;
    UArea::CollectTheaters(theaters, areas);
    ASSERT_EQ(theaters.Count(), 3);
    int32_t landTheaters = 0;
    for (int32_t i = 0; i < theaters.Count(); ++i)
        landTheaters += theaters.Get(i)->IsLandArea() ? 1 : 0;
    EXPECT_EQ(landTheaters, 2);
    // Every region lies in exactly one theater and in one mid area.
    std::vector<int32_t> grand(41, 0), mid(41, 0);
    for (int32_t a = 0; a < areas.Count(); ++a) {
        const TArea& area = *areas.Get(a);
        EXPECT_EQ(area.UID, a);
        for (int32_t i = 0; i < area.Count(); ++i) {
            const int32_t region = area.GetValue(i);
            // Must be an ASSERT: the region indexes the two 41-entry tallies just below.
            ASSERT_TRUE(region >= 0 && region < 41) << area.Name;
            if (area.Hierarchy == 1) ++grand[size_t(region)];
            if (area.Hierarchy == 0) ++mid[size_t(region)];
        }
    }
    // A tally of 0 means no area claims the region, 2 that two areas of the same level overlap on
    // it.
    for (int32_t region = 0; region < 41; ++region) {
        EXPECT_EQ(grand[size_t(region)], 1) << region;
        EXPECT_EQ(mid[size_t(region)], 1) << region;
    }
    EXPECT_TRUE(areas.Get(1)->IsSouth);
    EXPECT_FALSE(areas.Get(0)->SubAreas.Count() == 0);
}

TEST_F(BundledModuleTest, Abilities) {
    TAreas areas(Module + "/GameData/Areas.ini", Module + "/GameData/AreasExtInfos.ini");
    // Set before the abilities load and kept for the IsInArea checks; being declared first, areas
    // also outlives defs.
    UArea::Areas = &areas;
    TAbiDefs defs(Module + "/GameData/Abilities");
    ExpectNoFault();
    ASSERT_GE(defs.Count(), 8);
    for (int32_t uid = 0; uid < defs.Count(); ++uid)
        ASSERT_NE(defs.Get(uid), nullptr);
    // "Home Guard" works in the first nation's homeland only.
    const TAbiDef* homeGuard = nullptr;
    // Found by name, so renumbering the abilities does not break the test; a missing one leaves
    // nullptr for the ASSERT.
    for (int32_t uid = 0; uid < defs.Count(); ++uid)
        if (defs.Get(uid)->Name == "Home Guard") homeGuard = defs.Get(uid);
    ASSERT_NE(homeGuard, nullptr);
    EXPECT_TRUE(homeGuard->IsInArea(0));
    EXPECT_FALSE(homeGuard->IsInArea(20));
    EXPECT_EQ(homeGuard->Color, 0xFFFFFFFFu);
}
