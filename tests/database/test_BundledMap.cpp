// The bundled module's map loads cleanly, as the start-up loads it, and holds
// the world the module describes: regions that tile the map picture, links
// that go both ways, the strait and the river crossings, the lanes.
#include "BundledMapTest.h"

#include "core/UGlobVar.h"
#include "core/UTrigo.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"

#include <gtest/gtest.h>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";
constexpr int32_t MapWidth = 1600, MapHeight = 1200;

class BundledMapTest : public BundledMapFixture {};

} // namespace

TEST_F(BundledMapTest, LoadsWithoutFault) {
    for (const auto& line : Log()) {
        EXPECT_EQ(line.find("[Error    ]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[Critical ]"), std::string::npos) << line;
    }
    ASSERT_EQ(Map->Count(), 41);
    int32_t land = 0;
    for (int32_t r = 0; r < Map->Count(); ++r) {
        const TRegionDef& def = *Map->Get(r);
        land += Map->IsLandRegion(r) ? 1 : 0;
        EXPECT_NE(def.GrandArea, -1) << def.Name;
        EXPECT_NE(def.MidArea, -1) << def.Name;
        EXPECT_EQ(def.DisplayCoos.Count(), 4) << def.Name;
        EXPECT_EQ(def.Triangles.Count(), def.Polygon.Count()) << def.Name;
        // Each region's centre lies in its own outline.
        EXPECT_EQ(Map->GetRegionAtPoint(def.XC, def.YC), r) << def.Name;
        for (int32_t d = 0; d < def.Doodads.Count(); ++d)
            EXPECT_NE(def.Doodads.Get(d)->Def, nullptr) << def.Name;
    }
    EXPECT_EQ(land, 30);
    // Two land theaters and one all-water theater.
    EXPECT_EQ(Areas->Get(0)->Kind, 0);
    EXPECT_EQ(Areas->Get(1)->Kind, 0);
    EXPECT_TRUE(Areas->Get(2)->IsAllWater);
}

TEST_F(BundledMapTest, OutlinesTileTheMap) {
    // Every point of the map picture lies in exactly one region: the first
    // region that holds it, and no region after it.
    for (int32_t y = 1; y < MapHeight; y += 23)
        for (int32_t x = 1; x < MapWidth; x += 19) {
            const int32_t region = Map->GetRegionAtPoint(x, y);
            ASSERT_NE(region, -1) << x << "," << y;
            for (int32_t other = region + 1; other < Map->Count(); ++other) {
                const TRegionDef& def = *Map->Get(other);
                ASSERT_FALSE(UTrigo::PointInPolygon(def.PolygonPoints, TPoint{x, y}))
                    << x << "," << y << " in " << region << " and " << other;
            }
        }
}

TEST_F(BundledMapTest, LinksGoBothWaysWithTheirCrossings) {
    int32_t rivers = 0, straits = 0;
    for (int32_t a = 0; a < Map->Count(); ++a) {
        const TRegionLinks& links = Map->Get(a)->Links;
        for (int32_t l = 0; l < links.Count(); ++l) {
            const int32_t b = links.Get(l)->RegionID;
            ASSERT_TRUE(Map->IsRegion(b));
            const TRegionLink* back = Map->Get(b)->Links.FindLink(a);
            ASSERT_NE(back, nullptr) << a << "-" << b;
            EXPECT_EQ(back->LinkTerrain, links.Get(l)->LinkTerrain) << a << "-" << b;
            rivers += Map->GetCrossingUID(a, b) == 21 ? 1 : 0;
            straits += Map->GetCrossingUID(a, b) == 26 ? 1 : 0;
        }
    }
    EXPECT_EQ(rivers, 8); // four river crossings, each seen from both sides
    EXPECT_EQ(straits, 2);
    // The strait of the Narrows joins two sea regions; a ford joins two land
    // regions the outlines do not.
    EXPECT_TRUE(Map->IsWaterRegion(32) && Map->IsWaterRegion(33));
    EXPECT_EQ(Map->GetCrossingUID(32, 33), 26);
    EXPECT_FALSE(Map->RegionAreLinked(32, 33, false, true));
    EXPECT_EQ(Map->GetCrossingUID(12, 25), 21);
    EXPECT_EQ(Map->GetTransLink(7, 22), 5);
    // The coast: Saltmouth's land neighbours and its nearest port region.
    TIntList list;
    Map->GetAdjLandRegionsList(7, list, false);
    EXPECT_EQ(list.ToFieldText(), "11|14|6|");
    EXPECT_EQ(Map->GetNearestLandRegion(32), 7);
}

TEST_F(BundledMapTest, Lanes) {
    ASSERT_EQ(Map->LaneCount(), 4);
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> lanes = {
        {0, 32, 36}, {0, 30, 31}, {1, 0, 7}, {1, 15, 22}};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_tuple(Map->LaneKinds.GetValue(i), Map->GetSeaLaneOrigin(i),
                                  Map->GetSeaLaneDestination(i)),
                  lanes[size_t(i)])
            << Map->LaneNames.Get(i);
}
