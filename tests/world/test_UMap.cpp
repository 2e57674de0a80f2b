// The map: region definitions from region files and from "Regions.Cached",
// their faults, the UID sequence, the lanes of "Map.ini" and the look-ups by
// index and by point.
#include "MapTest.h"

#include "core/UFileParser.h"
#include "platform/UPlatFiles.h"
#include "world/UMap.h"
#include "world/UPictureSizes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

namespace {

// Each point becomes text of the form x|y|z| so that a whole list, its order and its length are
// compared in one expectation.
std::vector<std::string> Points(const TListCoo& list) {
    std::vector<std::string> points;
    for (int32_t i = 0; i < list.Count(); ++i)
        points.push_back(list.Get(i)->ToText());
    return points;
}

std::vector<int32_t> Values(const TIntList& list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list.Count(); ++i)
        values.push_back(list.GetValue(i));
    return values;
}

// (target, link terrain) of every link.
std::vector<std::pair<int32_t, int32_t>> Links(const TRegionLinks& links) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < links.Count(); ++i)
        out.emplace_back(links.Get(i)->RegionID, links.Get(i)->LinkTerrain);
    return out;
}

// Adds nothing to MapTest, which supplies the temporary folder, the region writers and the log
// helpers; it only gives these tests a suite name.
class UMapTest : public MapTest {};

} // namespace

TEST_F(UMapTest, RegionFileGivesEveryKeyScaled) {
    // Set before the map is built, because the loader scales the coordinates while it reads them.
    // 50 halves them.
    USettings::sysMapCoordinatesCoeff = 50;
    WriteRegion(
        "3North.rgn",
        "// a region\r\n" + std::string("UID = 3\r\nName = North\r\nx = 101\r\ny = 103\r\nxc = 200\r\n") +
            "yc = 300\r\nBitmap = North.bmp\r\nTerrainType = 9\r\nSprFacing = 2\r\nStraitBlock = 1\r\n"
            "Kind = 1\r\nFixedSprite = 1\r\nDisplayNb = 2\r\nCoo0 = 10|20|0\r\nCoo1 = 30|41|4\r\n"
            "Poly0 = 0|0|0\r\nPoly1 = 101|0|0\r\nPoly3 = 0|100|0\r\n"
            "Triangle0 = 0|0|0|10.5|0|0|0,5|20|0\r\nTriangle2 = 1|1|1|1|1|1|1|1|1\r\n"
            "PolyMinX = 0\r\nPolyMinY = 0\r\nPolyMaxX = 101\r\nPolyMaxY = 100\r\n"
            "Adjacency0 = 5\r\nAdjacency1 = 5\r\nAdjacency2 = -1\r\nAdjacency3 = 6\r\n"
            "JumpLink0 = 6|21\r\nJumpLink1 = 9|26\r\nTransLink0 = 6|4\r\nTransLink1 = 8|2\r\n");
    // The region's UID is 3: the table holds it at index 0, a discrepancy.
    TMap map(RegionsFolder());
    ASSERT_EQ(map.Count(), 1);
    // The qualified call takes the base list's Get instead of TMap's own and returns a base
    // pointer, hence the cast.
    TRegionDef& r = *static_cast<TRegionDef*>(map.TUIDObjectList::Get(0));
    EXPECT_EQ(r.UID, 3);
    EXPECT_EQ(r.Name, "North");
    EXPECT_EQ(r.FileName, "North");
    EXPECT_EQ(r.X, 50); // 50.5 goes to the even neighbour
    EXPECT_EQ(r.Y, 52); // 51.5 too
    EXPECT_EQ(r.XC, 100);
    EXPECT_EQ(r.YC, 150);
    EXPECT_EQ(r.BitmapName, "North.bmp");
    // The file has no WinterBmp key, so the winter picture takes the name of the standard one.
    EXPECT_EQ(r.WinterBitmapName, "North.bmp");
    EXPECT_EQ(r.GetTerrainType(), 9);
    EXPECT_EQ(r.SprFacing, 2);
    EXPECT_EQ(r.GetFacingAngle(), 90);
    EXPECT_EQ(r.StraitBlock, 1);
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.FixedSprite, 1);
    // The third coordinate is scaled like the others: 30|41|4 gives 15, 20.5 rounded to the even
    // 20, and 2.
    EXPECT_EQ(Points(r.DisplayCoos), (std::vector<std::string>{"5|10|0|", "15|20|2|"}));
    // Poly2 is missing: the outline ends there.
    EXPECT_EQ(Points(r.Polygon), (std::vector<std::string>{"0|0|0|", "50|0|0|"}));
    // There are as many edges as points, as in a closed outline.
    EXPECT_EQ(r.PolygonEdges.Count(), 2);
    ASSERT_EQ(r.PolygonPoints.size(), 2u);
    EXPECT_EQ(r.PolygonPoints[1].X, 50);
    // Triangle1 is missing, so reading stops and Triangle2 is not loaded. Triangle values stay
    // fractional, unlike the points: 10.5 becomes 5.25. The comma in "0,5" counts as a decimal
    // point, so X3 is 0.5 halved, 0.25.
    ASSERT_EQ(r.Triangles.Count(), 1);
    EXPECT_FLOAT_EQ(r.Triangles.Get(0)->X2, 5.25f);
    EXPECT_FLOAT_EQ(r.Triangles.Get(0)->X3, 0.25f);
    EXPECT_FLOAT_EQ(r.Triangles.Get(0)->Y3, 10.0f);
    EXPECT_EQ(r.PolyMaxX, 50);
    EXPECT_EQ(r.Width, 50);
    EXPECT_EQ(r.Height, 50);
    EXPECT_EQ(r.MaxX, 50);
    // The adjacencies keep the file's entries as they are, the repeated 5 and the -1 included. The
    // links are built from them without either: 5 has no jump link and keeps terrain -1, 6 takes
    // 21 from JumpLink0, and 9, which is no adjacency, is added with 26.
    EXPECT_EQ(Values(r.Adjacencies), (std::vector<int32_t>{5, 5, -1, 6}));
    // One link per neighbour; the jump links give the terrain of a link or a new one.
    EXPECT_EQ(Links(r.Links), (std::vector<std::pair<int32_t, int32_t>>{{5, -1}, {6, 21}, {9, 26}}));
    EXPECT_EQ(r.TransLinks.Serialize(), "6|4|8|2|");
    // These keys are absent from the file, and -1 marks them as unset.
    EXPECT_EQ(r.GrandArea, -1);
    EXPECT_EQ(r.WeatherZone, -1);
    EXPECT_EQ(r.WorkSlots[8], -1);
    // The UID check runs after the summary of loaded regions, so its message comes last.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Summary(1),
                         Loader(3, {"Regions definitions have some discrepancies, make sure that 1 - the "
                                    "regions UID are numbered in sequence, 2 - Start from zero"})}));
}

// A parse variable named RegionName plus the UID overrides the Name key, and FileName follows it,
// whatever the file on disk is called. An empty Bitmap key makes the getter build a name from the
// UID padded to five digits, with Winter_ in front for the winter picture.
TEST_F(UMapTest, RegionNameParseVariableAndPictureNames) {
    TFileParser::AddParseVar("RegionName7", "Seven Oaks");
    WriteRegion("7.rgn", Region(7, "Seven", "Bitmap =\r\n"));
    TMap map(RegionsFolder());
    TRegionDef& r = *static_cast<TRegionDef*>(map.TUIDObjectList::Get(0));
    EXPECT_EQ(r.Name, "Seven Oaks");
    EXPECT_EQ(r.FileName, "Seven Oaks");
    EXPECT_EQ(r.GetBitmapName(), "00007Region.bmp");
    EXPECT_EQ(r.GetWinterBitmapName(), "Winter_00007Region.bmp");
}

// Each fault of a region file, in a map of its own.
TEST_F(UMapTest, FaultsOfRegionFilesAreLoggedAndCorrected) {
    // One faulty file with the log lines it must cause and a check of the region that results.
    // Empty Lines mean that the value is replaced silently, as for the terrain type "abc", while
    // the numeric but negative -2 is logged.
    struct TCase {
        std::string Text;
        std::vector<std::vector<std::string>> Lines; // severity first; "@" stands for the file's path
        std::function<void(const TRegionDef&)> Check;
    };
    // The keys needed for a clean load, so that a case using them logs only its own fault.
    // DisplayNb = 0 keeps the loader from looking for Coo keys.
    const std::string coordinates = "x = 1\r\ny = 2\r\nxc = 3\r\nyc = 4\r\nDisplayNb = 0\r\n";
    const std::vector<TCase> cases = {
        {"Name = A\r\n" + coordinates,
         {{"3", "Failed to retrieve key", "UID", "in file", "@"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.UID, 0); }},
        {"UID = 0\r\n" + coordinates,
         {{"3", "Failed to retrieve key ", "Name", "in file", "@"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.Name, ""); }},
        {"UID = 0\r\nName = A\r\nx = 1\r\ny = 2\r\nyc = 4\r\nDisplayNb = 0\r\n",
         {{"3", "Failed to retrieve key", "xc", "in file", "@"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.XC, 0); }},
        {"UID = 0\r\nName = A\r\nx = 1a\r\ny = 2\r\nxc = 3\r\nyc = 4\r\nDisplayNb = 0\r\n",
         {{"3", "x, y, xc, yc or UID is not a numeric in file", "@"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.X, 0); }},
        {"UID = 0\r\nName = A\r\nx = 1\r\ny = 2\r\nxc = 3\r\nyc = 4\r\n",
         {{"3", "Display Nb is not a numeric in file", "@"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.DisplayCoos.Count(), 0); }},
        {"UID = 0\r\nName = A\r\nx = 1\r\ny = 2\r\nxc = 3\r\nyc = 4\r\nDisplayNb = 3\r\nCoo0 = 1|1|0\r\n"
         "Coo2 = 3|3|0\r\n",
         {{"3", "Undefined Coordinate #", "1", "into file", "@"}},
         [](const TRegionDef& r) {
             // A gap in the display points is logged and skipped and the later points are still
             // read, whereas a gap in the Poly keys ends the outline.
             EXPECT_EQ(Points(r.DisplayCoos), (std::vector<std::string>{"1|1|0|", "3|3|0|"}));
         }},
        // A forged count looks for no more keys than the record has lines.
        {"UID = 0\r\nName = A\r\nx = 1\r\ny = 2\r\nxc = 3\r\nyc = 4\r\nDisplayNb = 2000000000\r\n"
         "Coo0 = 1|1|0\r\n",
         [] {
             std::vector<std::vector<std::string>> lines = {
                 {"3", "Display Nb", "2000000000", "is more than the lines of file", "@"}};
             // The record has eight lines, so only Coo0 to Coo7 are looked up instead of two
             // billion. Coo0 exists, which leaves seven messages, for 1 to 7.
             for (int i = 1; i < 8; ++i) lines.push_back({"3", "Undefined Coordinate #", std::to_string(i), "into file", "@"});
             return lines;
         }(),
         [](const TRegionDef& r) { EXPECT_EQ(Points(r.DisplayCoos), (std::vector<std::string>{"1|1|0|"})); }},
        {"UID = 0\r\nName = A\r\n" + coordinates + "TerrainType = abc\r\n",
         {},
         [](const TRegionDef& r) { EXPECT_EQ(r.GetTerrainType(), 0); }},
        {"UID = 0\r\nName = A\r\n" + coordinates + "TerrainType = -2\r\n",
         {{"2", "Erroneous Terrain Type for region (UID/Name)", "0", "A", ", reverting to 0"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.GetTerrainType(), 0); }},
        {"UID = 0\r\nName = A\r\n" + coordinates + "SprFacing = 8\r\n",
         {{"0", "Erroneous Sprite Facing for region (UID/Name)", "0", "A", ", reverting to 1"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.SprFacing, 1); }},
        {"UID = 0\r\nName = A\r\n" + coordinates + "SprFacing = -1\r\n",
         {{"0", "Erroneous Sprite Facing for region (UID/Name)", "0", "A", ", reverting to 1"}},
         [](const TRegionDef& r) { EXPECT_EQ(r.SprFacing, 1); }},
        {"UID = 0\r\nName = A\r\n" + coordinates + "SprFacing = north\r\nStraitBlock = x\r\n",
         {{"0", "Erroneous Sprite Facing for region (UID/Name)", "0", "A", ", reverting to 1"}},
         [](const TRegionDef& r) {
             // A facing that is not a number is treated like one out of range: logged and set to
             // 1. A bad StraitBlock becomes 0 without a message.
             EXPECT_EQ(r.SprFacing, 1);
             EXPECT_EQ(r.StraitBlock, 0);
         }},
        {"UID = 0\r\nName = A\r\n" + coordinates,
         {},
         [](const TRegionDef& r) {
             // A missing facing gives 0, not the 1 used for an erroneous one.
             EXPECT_EQ(r.SprFacing, 0);
             EXPECT_EQ(r.BitmapName, ""); // a region file needs no picture name
         }},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        // A folder of its own keeps the files of earlier cases out of this map.
        TestSupport::TTempDir folder;
        const std::string file = folder.Write("0A.rgn", cases[c].Text);
        // The error count is static and would carry over from the previous case, so it is reset
        // together with the log.
        UProfiler::LogErrorCount = 0;
        ClearLog();
        TMap map(folder.Path());
        ASSERT_EQ(map.Count(), 1);
        std::vector<std::string> expected;
        // Copied by value because the entries are rewritten below. The severity has to be read
        // from the first entry before the routine's name takes its place.
        for (auto values : cases[c].Lines) {
            const int severity = std::stoi(values[0]);
            values[0] = "TListRegionDefs.Create";
            for (auto& v : values)
                if (v == "@") v = file;
            expected.push_back(Line(severity, values));
        }
        // A fault does not reject the region: the summary still counts it, after the lines about
        // its faults.
        expected.push_back(Summary(1));
        EXPECT_EQ(Log(), expected);
        cases[c].Check(*map.Get(0));
    }
}

// The second file with UID 0 is refused with a log line, so Third takes index 1 and the UIDs stay
// in step with the indexes. Records from the cache are not filtered this way.
TEST_F(UMapTest, DuplicateUIDAmongFilesKeepsTheFirst) {
    WriteRegion("a.rgn", Region(0, "First"));
    WriteRegion("b.rgn", Region(0, "Second"));
    WriteRegion("c.rgn", Region(1, "Third"));
    TMap map(RegionsFolder());
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Get(0)->Name, "First");
    EXPECT_EQ(map.Get(1)->Name, "Third");
    // The files found are counted; the table is sound, so no discrepancy.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(0, {"TUIDObjectList.IsRedundant on UID", "0"}), Summary(3)}));
}

TEST_F(UMapTest, UIDSequenceMustStartAtZeroWithoutGaps) {
    const std::string discrepancy =
        Loader(3, {"Regions definitions have some discrepancies, make sure that 1 - the "
                   "regions UID are numbered in sequence, 2 - Start from zero"});
    for (const auto& uids : std::vector<std::vector<int>>{{0, 1, 3}, {1, 2, 3}, {2, 0, 1}}) {
        TestSupport::TTempDir folder;
        for (int uid : uids) {
            const std::string text = std::to_string(uid);
            folder.Write(text + ".rgn", Region(uid, "R" + text));
        }
        ClearLog();
        TMap map(folder.Path());
        // Of the three sets, 0, 1, 3 has a gap and 1, 2, 3 starts too high. 2, 0, 1 is only out of
        // order, which sorting repairs before the check.
        const bool sound = uids == std::vector<int>{2, 0, 1};
        std::vector<std::string> expected{Summary(3)};
        if (!sound) expected.push_back(discrepancy);
        EXPECT_EQ(Log(), expected) << uids[0];
        // Sorted by UID whatever the order of the files.
        EXPECT_EQ(map.Get(0)->UID, uids[0] == 1 ? 1 : 0);
    }
}

// Once the cache file exists, the region files are not read: FromFile does not appear. The records
// are written with UID 1 first and still come out sorted by UID.
TEST_F(UMapTest, CacheReplacesTheRegionFiles) {
    WriteRegion("0.rgn", Region(0, "FromFile"));
    WriteCache({Region(1, "B", "Bitmap = b.bmp\r\nWinterBmp = bw.bmp\r\n"),
                Region(0, "A", "Bitmap = a.bmp\r\nWinterBmp = aw.bmp\r\n")});
    TMap map(RegionsFolder());
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Get(0)->Name, "A");
    EXPECT_EQ(map.Get(1)->Name, "B");
    EXPECT_EQ(map.Get(1)->WinterBitmapName, "bw.bmp");
    EXPECT_EQ(Log(), (std::vector<std::string>{Loader(0, {"Regions are cached."}), Summary(2)}));
}

// The stray Bitmap line before the second start marker becomes the first line of record B, giving
// it a picture that record A lacks. Unlike a region file, a cached record must name its pictures:
// a missing Bitmap is logged with severity 3, a missing WinterBmp with 0 and replaced by the
// standard picture. Messages quote the record's text where those of a region file give the path.
TEST_F(UMapTest, CacheRecordsWithFaultsAndDuplicates) {
    const std::string noPictures = Region(0, "A");
    // Lines between two records join the next one.
    Dir.Write("Regions/Regions.Cached",
              "#RegionStart#\r\n" + noPictures + "#RegionEnd#\r\nBitmap = b.bmp\r\n" + "#RegionStart#\r\n" +
                  Region(0, "B") + "#RegionEnd#\r\n" + "#RegionStart#\r\nName = C\r\n#RegionEnd#\r\n");
    TMap map(RegionsFolder());
    // Both records of UID 0 load; the record without UID becomes UID 0 as well.
    ASSERT_EQ(map.Count(), 3);
    // Three records share UID 0 here and keep the order of the cache, so index 1 is B.
    EXPECT_EQ(map.Get(1)->BitmapName, "b.bmp");
    EXPECT_EQ(map.Get(1)->WinterBitmapName, "b.bmp");
    const std::string first = noPictures;
    const std::string second = "Bitmap = b.bmp\r\n" + Region(0, "B");
    const std::string third = "Name = C\r\n";
    // The messages follow the order in which the keys are read, record by record. The third record
    // holds nothing but a name, so it shows the whole sequence from UID to the display count.
    const std::vector<std::string> expected = {
        Loader(0, {"Regions are cached."}),
        Loader(3, {"Failed to retrieve key", "Bitmap", "in file", first}),
        Loader(0, {"Failed to retrieve key", "WinterBmp", "in file, reverting to standard bitmap", first}),
        Loader(0, {"Failed to retrieve key", "WinterBmp", "in file, reverting to standard bitmap", second}),
        Loader(3, {"Failed to retrieve key", "UID", "in record", third}),
        Loader(3, {"Failed to retrieve key", "x", "in file", third}),
        Loader(3, {"Failed to retrieve key", "y", "in file", third}),
        Loader(3, {"Failed to retrieve key", "xc", "in file", third}),
        Loader(3, {"Failed to retrieve key", "yc", "in file", third}),
        Loader(3, {"Failed to retrieve key", "Bitmap", "in file", third}),
        Loader(0, {"Failed to retrieve key", "WinterBmp", "in file, reverting to standard bitmap", third}),
        Loader(3, {"Display Nb is not a numeric in file", third}),
        Summary(3),
        Loader(
            3,
            {"Regions definitions have some discrepancies, make sure that 1 - the regions UID are numbered "
             "in sequence, 2 - Start from zero"}),
    };
    // Record texts hold line breaks: compare the whole log text.
    std::string text;
    for (const auto& line : expected)
        text += line + "\r\n";
    std::string log;
    // A log entry starts with a time stamp of ten characters, recognised by the colon at index 2.
    // The further lines of a quoted record have no stamp and must stay whole.
    for (const auto& line : TestSupport::ReadLines(Dir.File("main.txt")))
        log += (line.size() > 10 && line[2] == ':' ? line.substr(10) : line) + "\r\n";
    EXPECT_EQ(log, text);
}

// The record has no DisplayNb, which makes the loader log its text. The keys before the long name
// take 16 characters, so 239 of the 300 letters remain; the line break right after them in the
// search text proves the cut.
TEST_F(UMapTest, CacheRecordTextIsCutTo255Characters) {
    const std::string longName(300, 'n');
    WriteCache({"UID = 0\r\nName = " + longName +
                "\r\nx = 0\r\ny = 0\r\nxc = 0\r\nyc = 0\r\nBitmap = a\r\n"
                "WinterBmp = a\r\n"});
    TMap map(RegionsFolder());
    const std::string record = ("UID = 0\r\nName = " + longName).substr(0, 255);
    EXPECT_NE(TestSupport::ReadFile(Dir.File("main.txt")).find(" " + record + "\r\n"), std::string::npos);
}

// A bad index is logged with severity 3 and gives a null pointer, which callers must expect. The
// second number in the message is the highest valid index, 1, not the count of 2.
TEST_F(UMapTest, GetOutsideTheTableIsCritical) {
    WriteRegion("0.rgn", Region(0, "A"));
    WriteRegion("1.rgn", Region(1, "B"));
    TMap map(RegionsFolder());
    ClearLog();
    EXPECT_EQ(map.Get(-1), nullptr);
    EXPECT_EQ(map.Get(2), nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(3, {"TMap.Get:", "RegionDef Index out of range (Index/MaxIndex):", "-1", "1"}),
                  Line(3, {"TMap.Get:", "RegionDef Index out of range (Index/MaxIndex):", "2", "1"})}));
}

TEST_F(UMapTest, RegionAtPoint) {
    WriteRegion("0.rgn", Region(0, "West", Square(0, 0, 100)));
    WriteRegion("1.rgn", Region(1, "East", Square(100, 0, 100)));
    // A region whose box holds the point but whose outline has two points.
    WriteRegion(
        "2.rgn",
        Region(2, "Line", "Poly0 = 0|0|0\r\nPoly1 = 300|300|0\r\nPolyMaxX = 300\r\nPolyMaxY = 300\r\n"));
    TMap map(RegionsFolder());
    // The boxes of the regions overlap, so a box alone does not decide. The point 50, 250 lies in
    // the box of Line only, whose two-point outline encloses nothing, and the result is -1.
    const std::vector<std::tuple<int, int, int>> cases = {
        {50, 50, 0},   {150, 50, 1}, {0, 0, 0},
        {100, 50, 1},  // on the shared edge: the left edge of East holds it, the right edge of West does not
        {200, 50, -1}, // on East's PolyMaxX: in the box, outside by the even-odd test
        {50, 250, -1}, {-1, 50, -1}};
    for (const auto& [x, y, region] : cases)
        EXPECT_EQ(map.GetRegionAtPoint(x, y), region) << x << "," << y;
}

TEST_F(UMapTest, LanesOfTheMapFile) {
    USettings::sysMapCoordinatesCoeff = 50;
    WriteRegion("0.rgn", Region(0, "West", Square(0, 0, 200)));
    // A lane is a block of exactly five lines: start marker, kind, name, points and end marker.
    // The blocks of four and six lines are skipped. In the fourth lane block the marker is
    // accepted despite its case, indent and trailing text, the empty leading fields are passed
    // over, and the final 8 is dropped because it does not complete a point.
    Dir.Write("Map.ini",
              "{ZUL_Lanes}\r\n1\r\nRail\r\n20|20|0|101|103|0|\r\n{/ZUL_Lanes}\r\n"
              "{ZUL_Lanes}\r\n0\r\nFour lines\r\n{/ZUL_Lanes}\r\n"
              "{ZUL_Lanes}\r\n0\r\nSix\r\nlines\r\n1|1|1|\r\n{/ZUL_Lanes}\r\n"
              "outside\r\n"
              "  {zul_lanes} extra\r\nx1\r\nSea lane\r\n||300|400|0|20|20|0|8|\r\n {/ZUL_Lanes}\r\n"
              "{ZUL_Lanes}\r\n0\r\nNo point\r\n10|20|\r\n{/ZUL_Lanes}\r\n");
    TMap map(RegionsFolder());
    ASSERT_EQ(map.LaneCount(), 2);
    // The kind "x1" is not a number and reads as 0.
    EXPECT_EQ(Values(map.LaneKinds), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(map.LaneNames.Get(1), "Sea lane");
    EXPECT_EQ(Points(*map.LanePoints.Get(0)), (std::vector<std::string>{"10|10|0|", "50|52|0|"}));
    EXPECT_EQ(Points(*map.LanePoints.Get(1)), (std::vector<std::string>{"150|200|0|", "10|10|0|"}));
    // Only the block with the right number of lines but no complete point is logged; the blocks of
    // a wrong length vanish without a message.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Summary(1), Line(2, {"TMap.LoadFromFile", "While reading ZUL lane", "{ZUL_Lanes}", "0",
                                       "No point", "10|20|", "{/ZUL_Lanes}", "no coordinate were found."})}));
    // Lane 1 starts outside every region and ends in region 0.
    EXPECT_EQ(map.GetSeaLaneOrigin(0), 0);
    EXPECT_EQ(map.GetSeaLaneDestination(0), 0);
    // At half scale region 0 covers 0 to 100. The lane starts at 150|200, outside it, and ends at
    // 10|10, inside.
    EXPECT_EQ(map.GetSeaLaneOrigin(1), -1);
    EXPECT_EQ(map.GetSeaLaneDestination(1), 0);
    ClearLog();
    // The same -1 stands for an end outside every region and for a bad lane index; only the latter
    // is logged. Index 2 equals the lane count and is already out of range.
    EXPECT_EQ(map.GetSeaLaneDestination(2), -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TMap.GetSeaLaneDestination", "Index out of range:", "2"})}));
}

// A missing map file is logged but does not stop the load. The region folder is empty as well,
// hence the summary of 0.
TEST_F(UMapTest, WithoutMapFileThereAreNoLanes) {
    UPlatFiles::DeleteFile(Dir.File("Map.ini"));
    TMap map(RegionsFolder());
    EXPECT_EQ(map.LaneCount(), 0);
    EXPECT_EQ(map.GetSeaLaneOrigin(0), -1);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Summary(0), NoMapFile(Dir.Path()),
                                        Line(3, {"TMap.GetSeaLaneOrigin", "Index out of range:", "0"})}));
}

namespace {

// Pictures of fixed sizes, by name.
class TFixedPictures : public TPictureSizes {
public:
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes;
    // The map's index operator adds an unknown name with size 0 by 0, so a picture missing from
    // Sizes measures nothing instead of failing.
    int32_t GetTileWidth(const std::string& name) override { return Sizes[name].first; }
    int32_t GetTileHeight(const std::string& name) override { return Sizes[name].second; }
};

} // namespace

TEST_F(UMapTest, DoodadsWidenTheDisplayBounds) {
    Dir.Write("Doodads/0.dod", "UID = 0\r\nz = 1\r\nImageID = Tree.png\r\nAltImageID = TreeAlt.png\r\n");
    TDoodadDefs defs(Dir.File("Doodads"));
    // The definitions and the pictures have to be in place before the map is built, because the
    // loader resolves each doodad and widens the bounds while reading.
    UDoodad::DoodadDefs = &defs;
    TFixedPictures pictures;
    pictures.Sizes = {{"Tree.png", {64, 20}}, {"TreeAlt.png", {30, 40}}};
    UPictureSizes::Pictures = &pictures;
    USettings::sysMapCoordinatesCoeff = 50;
    WriteRegion("0.rgn", Region(0, "A",
                                "PolyMinX = 1000\r\nPolyMinY = 1000\r\nPolyMaxX = 1840\r\nPolyMaxY = 1840\r\n"
                                "Doodad0 = 0|1800|1700\r\nDoodad1 = 7|1|1\r\nDoodad2 = 0|1600|40\r\n"));
    // Drops whatever loading the doodad definitions has logged.
    ClearLog();
    TMap map(RegionsFolder());
    // Both statics point to locals of this test. They are cleared before the first assertion,
    // since a failing ASSERT leaves the function and would let them dangle.
    UPictureSizes::Pictures = nullptr;
    UDoodad::DoodadDefs = nullptr;
    const TRegionDef& r = *map.Get(0);
    // The unknown kind 7 is left out.
    ASSERT_EQ(r.Doodads.Count(), 2);
    EXPECT_EQ(r.Doodads.Get(0)->X, 900);
    EXPECT_EQ(r.Doodads.Get(0)->Y, 850);
    EXPECT_EQ(r.Doodads.Get(0)->Def, defs.Get(0));
    // Doodads leave the outline's own box alone and widen only the display bounds.
    EXPECT_EQ(r.PolyMaxX, 920);
    // The doodad's scaled X of 900 plus 64 passes the outline's 920. Downwards the taller
    // picture's 40 gives 850 + 40 = 890, which stays within 920, so MaxY does not move.
    EXPECT_EQ(r.MaxX, 964); // the wider picture's 64
    EXPECT_EQ(r.MaxY, 920);
    EXPECT_EQ(r.MinY, 20); // the second doodad lies above the outline
    EXPECT_EQ(r.MinX, 500);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TDoodadDefs.Fetch", "DoodadDef UID", "7", "not found"}), Summary(1)}));
}

// With no definition table at all the doodad is kept with its DefUID and a null Def, while a kind
// unknown to a loaded table is left out. Code that follows Def must allow for the null.
TEST_F(UMapTest, DoodadsWithoutDefinitionsStayWithoutTheirDefinition) {
    WriteRegion("0.rgn", Region(0, "A", "PolyMaxX = 5\r\nPolyMaxY = 5\r\nDoodad0 = 3|10|10\r\n"));
    TMap map(RegionsFolder());
    const TRegionDef& r = *map.Get(0);
    ASSERT_EQ(r.Doodads.Count(), 1);
    EXPECT_EQ(r.Doodads.Get(0)->DefUID, 3);
    EXPECT_EQ(r.Doodads.Get(0)->X, 10);
    EXPECT_EQ(r.Doodads.Get(0)->Def, nullptr);
    // The doodad stands at 10, beyond the outline's 5, yet without a definition it does not count
    // for the bounds.
    EXPECT_EQ(r.MaxX, 5); // no picture widens the bounds
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TDoodad.Create ", "DoodadDefs is not initialized"}),
                                               Summary(1)}));
}

TEST_F(UMapTest, ReloadDisplayPointsRereadsTheRegionFile) {
    WriteRegion("4Hill.rgn",
                "UID = 4\r\nName = Hill\r\nx = 0\r\ny = 0\r\nxc = 0\r\nyc = 0\r\nDisplayNb = 1\r\n"
                "Coo0 = 1|2|0\r\n");
    TMap map(RegionsFolder());
    TRegionDef& r = *static_cast<TRegionDef*>(map.TUIDObjectList::Get(0));
    EXPECT_EQ(r.DisplayCoos.Count(), 1);
    // The new text has bare line feeds and lacks the name and coordinates: the reload needs only
    // the display keys.
    WriteRegion("4Hill.rgn", "UID = 4\nDisplayNb = 2\nCoo0 = 10|20|0\nCoo1 = 30|40|0\n");
    // The new points replace the old one rather than joining it, so two remain, not three. The
    // call also writes the file back, which turns its line ends into CR LF.
    r.ReloadDisplayPoints();
    EXPECT_EQ(Points(r.DisplayCoos), (std::vector<std::string>{"10|20|0|", "30|40|0|"}));
    // The file keeps its lines, written with CR LF.
    EXPECT_EQ(TestSupport::ReadFile(RegionsFolder() + "/4Hill.rgn"),
              "UID = 4\r\nDisplayNb = 2\r\nCoo0 = 10|20|0\r\nCoo1 = 30|40|0\r\n");
}
