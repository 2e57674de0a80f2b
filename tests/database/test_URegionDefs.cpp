// The region definitions: the areas they attach, and the land, water,
// neighbour, crossing and distance questions, over a small map on the
// bundled module's terrains.
#include "world/MapTest.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "ui/UFrontEnd.h"

#include <gtest/gtest.h>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

std::string AreaRecord(int uid, const std::string& name, int hierarchy, const std::string& list) {
    return "{Area}\r\nUID = " + std::to_string(uid) + "\r\nName = " + name +
           "\r\nHierarchy = " + std::to_string(hierarchy) + "\r\nListParams = " + list + "\r\n{/Area}\r\n";
}

std::vector<int32_t> Values(const TIntList& list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list.Count(); ++i)
        values.push_back(list.GetValue(i));
    return values;
}

// The map (region UID: name, terrain, links; every centre at x = 100 x UID):
//   0 Alpha  clear          1 (river crossing), 2, 3, 5
//   1 Beta   forest         0 (river crossing), 2, 4 (strait)
//   2 Gamma  ocean          0, 1, 3 (strait)
//   3 Delta  coastal water  0 (terrain 99, no such terrain), 2 (strait), 4 (forest: no crossing)
//   4 Eps    river valley   1 (strait), 3
//   5 Zeta   frozen lake    0
//   6 Loose  clear, in no area;  7 Hidden  ocean, kind 1, in no area
class RegionDefsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
        UTerrainDef::SelectWeatherTags(false);
        Terrains = std::make_unique<TTerrainDefs>(Module + "/GameData/Terrains");
        UTerrainDef::TerrainDefs = Terrains.get();
        WriteRegion("0Alpha.rgn",
                    Rgn(0, "Alpha", 0, {1, 2, 3, 5}, "JumpLink0 = 1|21\r\nTransLink0 = 3|7\r\n"));
        WriteRegion("1Beta.rgn", Rgn(1, "Beta", 6, {0, 2, 4}, "JumpLink0 = 0|21\r\nJumpLink1 = 4|26\r\n"));
        WriteRegion("2Gamma.rgn", Rgn(2, "Gamma", 1, {0, 1, 3}, "JumpLink0 = 3|26\r\n"));
        WriteRegion("3Delta.rgn", Rgn(3, "Delta", 13, {0, 2, 4},
                                      "JumpLink0 = 0|99\r\nJumpLink1 = 2|26\r\nJumpLink2 = 4|6\r\n"));
        WriteRegion("4Eps.rgn", Rgn(4, "Eps", 17, {1, 3}, "JumpLink0 = 1|26\r\n"));
        WriteRegion("5z.rgn", Rgn(5, "Zeta", 3, {0}, ""));
        WriteRegion("6Loose.rgn", Rgn(6, "Loose", 0, {}, ""));
        WriteRegion("7Hidden.rgn", Rgn(7, "Hidden", 1, {}, "Kind = 1\r\n"));
        Dir.Write("Areas.ini", AreaRecord(0, "West", 1, "0|1|4") + AreaRecord(1, "Sea", 1, "2|3|5") +
                                   AreaRecord(2, "Ridge", 1, "1") + AreaRecord(3, "Lands", 0, "0|1|4") +
                                   AreaRecord(4, "Waters", 0, "2|3|5") + AreaRecord(5, "Shore", -1, "0|2") +
                                   AreaRecord(6, "Bay", -1, "0|2|3") + AreaRecord(7, "Corner", -2, "4"));
        Dir.Write("AreasExtInfos.ini", "");
        Areas = std::make_unique<TAreas>(Dir.File("Areas.ini"), Dir.File("AreasExtInfos.ini"));
        UArea::Areas = Areas.get();
        ClearLog();
    }
    void TearDown() override {
        UArea::Areas = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UTerrainDef::SelectWeatherTags(true);
        USettings::sysIsPrototype = SavedPrototype;
        USettings::inoReplaceOverlayFour = SavedOverlay;
        USettings::sysMapCompressFactor = SavedCompress;
        USettings::Language = SavedLanguage;
        MapTest::TearDown();
    }
    static std::string Rgn(int uid, const std::string& name, int terrain, const std::vector<int>& links,
                           const std::string& extra) {
        std::string text = "TerrainType = " + std::to_string(terrain) + "\r\n";
        for (size_t i = 0; i < links.size(); ++i)
            text += "Adjacency" + std::to_string(i) + " = " + std::to_string(links[i]) + "\r\n";
        return Region(uid, name, text + extra);
    }
    static std::string Attach(const std::string& region, const std::string& name,
                              const std::string& message) {
        return Line(2, {"TRegionDefs.Create", "Region", region, name, message});
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TAreas> Areas;

private:
    bool SavedPrototype = USettings::sysIsPrototype;
    bool SavedOverlay = USettings::inoReplaceOverlayFour;
    int32_t SavedCompress = USettings::sysMapCompressFactor;
    int32_t SavedLanguage = USettings::Language;
};

} // namespace

TEST_F(RegionDefsTest, AreasAreAttachedAndTheirKindsDecided) {
    TRegionDefs defs(RegionsFolder());
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Summary(8),
                         Line(2, {"TRegionDefs.Create", "Region", "1", "Beta", "trying to attach to area",
                                  "Ridge", "2", "but is already attached to the Grand Area", "0"}),
                         Attach("6", "Loose", "is not attached to any Grand Area"),
                         Attach("6", "Loose", "is not attached to any Mid Area")}));
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> areasOfRegions = {
        {0, 3, -1}, {2, 3, -1}, {1, 4, -1}, {1, 4, -1}, {0, 3, -1}, {1, 4, -1}, {-1, -1, -1}, {-1, -1, -1}};
    for (int32_t r = 0; r < 8; ++r) {
        const TRegionDef& def = *defs.Get(r);
        EXPECT_EQ(std::make_tuple(def.GrandArea, def.MidArea, def.LowerArea), areasOfRegions[size_t(r)]) << r;
    }
    // Theaters and areas of no given kind: land when at least half their regions are.
    const std::vector<int32_t> kinds = {0, 2, 0, 0, 2, 0, 2, 0};
    for (int32_t a = 0; a < 8; ++a)
        EXPECT_EQ(Areas->Get(a)->Kind, kinds[size_t(a)]) << a;
    EXPECT_FALSE(Areas->Get(0)->IsAllWater);
    EXPECT_TRUE(Areas->Get(1)->IsAllWater);

    // The areas reach the regions through the definitions while they live.
    EXPECT_EQ(URegionLookup::Regions, &defs);
    EXPECT_EQ(Areas->GetGrandArea(1), Areas->Get(2));
    EXPECT_EQ(Areas->Get(0)->CountLandRegions(false), 3);
}

TEST_F(RegionDefsTest, PrototypeLowerAreasAndCompression) {
    USettings::sysIsPrototype = true;
    USettings::inoReplaceOverlayFour = true;
    USettings::sysMapCompressFactor = 1500;
    {
        TRegionDefs defs(RegionsFolder());
        EXPECT_EQ(defs.Get(4)->LowerArea, 7);
        EXPECT_EQ(defs.Get(6)->GrandArea, 0);
        EXPECT_EQ(defs.Get(6)->MidArea, 0);
        const std::vector<std::string> log = Log();
        ASSERT_EQ(log.size(), 6u);
        EXPECT_EQ(log[2], Line(0, {"Area", "3", "Lands", "Min X / Min Y:", "0", "0", "Compression Factor",
                                   "1.500", "Compress MinX / MinY", "0", "0"}));
        EXPECT_EQ(log[4], Line(0, {"TRegionDefs.Create", "Region", "6", "Loose",
                                   "is not attached to any Grand Area"}));
        EXPECT_EQ(log[5],
                  Line(0, {"TRegionDefs.Create", "Region", "6", "Loose", "is not attached to any Mid Area"}));
    }
    EXPECT_EQ(URegionLookup::Regions, nullptr);
}

TEST_F(RegionDefsTest, PlainLetterNamesForTwoLanguages) {
    WriteRegion("6Loose.rgn", Rgn(6, "Cr\xEAte \xC4gir", 0, {}, ""));
    USettings::Language = 4;
    TRegionDefs defs(RegionsFolder());
    EXPECT_EQ(defs.Get(6)->Name, "Crete Agir");
}

TEST_F(RegionDefsTest, LandAndWater) {
    TRegionDefs defs(RegionsFolder());
    ClearLog();
    EXPECT_TRUE(defs.IsLandRegion(0));
    EXPECT_TRUE(defs.IsWaterRegion(3));
    EXPECT_EQ(defs.GetTerrainName(1), "Forest");
    EXPECT_EQ(defs.GetTerrainDef(4)->UID, 17);
    EXPECT_TRUE(defs.IsRiverRegion(4));
    EXPECT_FALSE(defs.IsRiverRegion(0));
    EXPECT_TRUE(defs.IsOceanRegion(2));
    EXPECT_FALSE(defs.IsOceanRegion(3));
    // The lake is open to ships in fair weather and closed in a blizzard.
    EXPECT_TRUE(defs.IsNavigable(5, 0));
    EXPECT_FALSE(defs.IsNavigable(5, 2));
    EXPECT_FALSE(defs.IsLandOrClosedWater(5, 0));
    EXPECT_TRUE(defs.IsLandOrClosedWater(5, 2));
    EXPECT_TRUE(defs.IsLandOrClosedWater(0, 0));
    EXPECT_FALSE(defs.IsNavigable(0, 0));
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// IsLandRegion reads a known terrain type straight from the terrain list:
// its answers and log lines are those of the terrain look-up, for unknown
// terrain types and regions as well.
TEST_F(RegionDefsTest, LandTestAgreesWithTheTerrainLookUp) {
    TRegionDefs defs(RegionsFolder());
    defs.Get(6)->SetTerrainType(99); // no such terrain
    for (int32_t region = -1; region <= defs.Count(); ++region) {
        ClearLog();
        const TTerrainDef* terrain = defs.GetTerrainDef(region);
        const bool expected = terrain && terrain->Kind == 0;
        const std::vector<std::string> lookUpLog = Log();
        EXPECT_EQ(lookUpLog.empty(), region >= 0 && region < defs.Count() && region != 6) << region;
        ClearLog();
        EXPECT_EQ(defs.IsLandRegion(region), expected) << region;
        EXPECT_EQ(Log(), lookUpLog) << region;
    }
}

TEST_F(RegionDefsTest, Neighbours) {
    TRegionDefs defs(RegionsFolder());
    ClearLog();
    TIntList list, exclusion;
    exclusion.AddValue(0);
    defs.GetRegionsList(0, list, 0, true, &exclusion);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{0}));
    defs.GetRegionsList(5, list, 2, true, &exclusion);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{5}));
    defs.GetRegionsList(5, list, 2, false, nullptr); // appended to what the list holds
    EXPECT_EQ(Values(list), (std::vector<int32_t>{5, 5, 0, 1, 2, 3}));
    exclusion.AddValue(2);
    defs.GetRegionsList(4, list, 2, true, &exclusion);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{4, 1, 3}));

    // Foot crosses the river but not the strait.
    defs.GetAdjLandRegionsList(1, list, false);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{0}));
    defs.GetAdjLandRegionsList(1, list, true);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(defs.CountAdjLandRegions(0, false), 1);

    // The nearest linked land region of water, by centre.
    EXPECT_EQ(defs.GetNearestLandRegion(3), 4);
    EXPECT_EQ(defs.GetNearestLandRegion(2), 1);
    EXPECT_EQ(defs.GetNearestLandRegion(7), 7);
    EXPECT_EQ(defs.GetNearestLandRegion(0), 0);

    defs.GetCommonRegion(0, 4, list);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(defs.GetTransLink(0, 3), 7);
    EXPECT_EQ(defs.GetTransLink(0, 1), -1);
    EXPECT_EQ(Log(), std::vector<std::string>{});

    defs.GetCommonRegion(0, 9, list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(3, {"TRegionDefs.GetCommonRegion", "Unknown region", "9"})}));
}

TEST_F(RegionDefsTest, NoShipEntersWaterOutsideAGame) {
    // The regions have no weather before a game is loaded.
    TRegionDefs defs(RegionsFolder());
    TIntList list;
    list.AddValue(9);
    defs.GetAdjWaterRegionsList(2, list, false);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(defs.IsCoastal(1));
    EXPECT_EQ(defs.GetAdjWaterTerrain(1, 0), -1);
    EXPECT_FALSE(defs.HasAdjSeaAccess(1));
    EXPECT_EQ(defs.GetMostValuableRegion(list), -1);
}

TEST_F(RegionDefsTest, CrossingsAndLinks) {
    TRegionDefs defs(RegionsFolder());
    ClearLog();
    EXPECT_EQ(defs.GetCrossingUID(0, 1), 21);
    EXPECT_EQ(defs.GetCrossingUID(2, 3), 26);
    EXPECT_EQ(defs.GetCrossing(0, 2), nullptr); // link terrain -1
    EXPECT_EQ(defs.GetCrossing(3, 4), nullptr); // forest is no crossing
    EXPECT_EQ(defs.GetCrossing(0, 4), nullptr); // no link
    struct TCase {
        int32_t A, B;
        bool Exclude21, Exclude26, Linked;
    };
    for (const TCase& c : std::vector<TCase>{{0, 1, false, false, true},
                                             {0, 1, true, false, false},
                                             {0, 1, false, true, true},
                                             {1, 4, true, true, false},
                                             {1, 4, true, false, true},
                                             {0, 2, true, true, true},
                                             {3, 4, true, true, true},
                                             {0, 4, false, false, false}})
        EXPECT_EQ(defs.RegionAreLinked(c.A, c.B, c.Exclude21, c.Exclude26), c.Linked) << c.A << "-" << c.B;
    EXPECT_EQ(Log(), std::vector<std::string>{});

    EXPECT_EQ(defs.GetCrossingUID(3, 0), -1);
    EXPECT_FALSE(defs.RegionAreLinked(-1, 2, false, false));
    EXPECT_EQ(defs.GetCrossing(2, -1), nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(3, {"TRegionDefs.GetCrossing", "Undefined terrain type", "99", "between regions", "3",
                           "and", "0", "please check the region files for erroneous terrain type"}),
                  Line(3, {"TRegionDefs.RegionAreLinked", "Undefined regions: start", "-1", "end:", "2"}),
                  Line(3, {"TRegionDefs.GetCrossing", "Undefined regions: start", "2", "end:", "-1"})}));
}

TEST_F(RegionDefsTest, Distances) {
    TRegionDefs defs(RegionsFolder());
    struct TCase {
        int32_t A, B;
        bool InDays;
        int32_t Distance;
    };
    for (const TCase& c : std::vector<TCase>{{3, 3, false, 0},
                                             {3, 3, true, 0},
                                             {1, 4, false, 300},
                                             {1, 2, true, 1}, // land to water, 100 units: 0.35 raised to 1
                                             {0, 3, true, 1}, // 300 units: 1.04
                                             {2, 3, true, 0}, // water to water: no minimum
                                             {2, 5, true, 1}, // 300 / 384
                                             {0, 4, true, 2}, // 400 / 192
                                             {1, 4, true, 2}})
        EXPECT_EQ(defs.CalcDistance(c.A, c.B, c.InDays), c.Distance) << c.A << "-" << c.B << " " << c.InDays;
}

TEST_F(RegionDefsTest, NamesColoursAndTexture) {
    TRegionDefs defs(RegionsFolder());
    TMixedDoubleList found;
    defs.GetRegionsByNamePrefix("de", found);
    defs.GetRegionsByNamePrefix("Z", found);
    EXPECT_EQ(found.Serialize(false), "3|Delta|5|Zeta|");

    const uint32_t savedForest = USettings::colForest, savedPlain = USettings::colPlain;
    USettings::colForest = UGlobProc::MakeARGB(10, 20, 30, 255);
    USettings::colPlain = UGlobProc::MakeARGB(1, 2, 3, 40);
    EXPECT_EQ(defs.GetTerrainColor(1, false), UGlobProc::MakeARGB(10, 20, 30, 255));
    EXPECT_EQ(defs.GetTerrainColor(1, true), UGlobProc::MakeARGB(10, 20, 30, 90));
    EXPECT_EQ(defs.GetTerrainColor(0, true), UGlobProc::MakeARGB(1, 2, 3, 40)); // clear: the plain colour
    EXPECT_EQ(defs.GetTerrainColor(2, false), USettings::colOcean);
    USettings::colForest = savedForest;
    USettings::colPlain = savedPlain;

    EXPECT_EQ(defs.GetRegionTextureName(0), "NothingBitmap.bmp");
    {
        TFrontEnd frontEnd;
        frontEnd.MapBackTexture = "Paper.bmp";
        EXPECT_EQ(defs.GetRegionTextureName(0), "Paper.bmp");
        EXPECT_EQ(defs.GetRegionTextureName(5), "Paper.bmp");
    }
    EXPECT_EQ(defs.GetRegionTextureName(0), "NothingBitmap.bmp");
}

TEST_F(RegionDefsTest, SetRegionCoordinateWritesTheRegionFile) {
    TRegionDefs defs(RegionsFolder());
    // Region 2's file has its UID and name; region 5's is found by its UID
    // among the files whose name begins with it.
    defs.SetRegionCoordinate(2, 1, 40, -7);
    const auto lines = TestSupport::ReadLines(RegionsFolder() + "/2Gamma.rgn");
    // The key padded to 15 characters, "  = ", the value.
    EXPECT_EQ(lines.back(), "Coo1" + std::string(11, ' ') + "  = 40|-7|0");
    Dir.Write("Regions/50.rgn", "UID = 50\r\n");
    defs.SetRegionCoordinate(5, 0, 1, 2);
    EXPECT_EQ(TestSupport::ReadLines(RegionsFolder() + "/5z.rgn").back(),
              "Coo0" + std::string(11, ' ') + "  = 1|2|0");
    EXPECT_EQ(TestSupport::ReadFile(RegionsFolder() + "/50.rgn"), "UID = 50\r\n");

    UPlatFiles::DeleteFile(RegionsFolder() + "/6Loose.rgn");
    UPlatDialogs::ClearHistory();
    defs.SetRegionCoordinate(6, 0, 1, 2);
    ASSERT_EQ(UPlatDialogs::History().size(), 1u);
    EXPECT_EQ(UPlatDialogs::History()[0].Message,
              "File " + RegionsFolder() + "/6Loose.rgn does not exist, can't edit coordinate.");
}
