/*
 * These tests cover the geometry helpers: coordinate lists read from text, the segments and
 * triangles made from them, angles and directions, and outlines prepared for the screen. Lists are
 * turned into plain tuples or rows so that a whole result can be compared at once. Many cases pin
 * down rounding, which differs by function: some round halves to the even number, others drop the
 * fraction. Screen coordinates are used throughout, with y growing downward, while angles grow
 * counter-clockwise as seen on the screen.
 */
#include "LogLines.h"

#include "core/UGeometry.h"
#include "core/UGlobProc.h"
#include "core/UTrigo.h"
#include "platform/UPlatApp.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace TestSupport;

namespace {

using TTriple = std::tuple<int32_t, int32_t, int32_t>;

// Turns a list into values that compare and print easily, in list order.
std::vector<TTriple> Triples(const TListCoo& list) {
    std::vector<TTriple> triples;
    for (int32_t i = 0; i < list.Count(); ++i)
        triples.emplace_back(list.Get(i)->X, list.Get(i)->Y, list.Get(i)->Z);
    return triples;
}

// Segments as (x1, y1, x2, y2) rows; Z is checked where it matters.
std::vector<std::vector<float>> Ends(const TSegments& segments) {
    std::vector<std::vector<float>> ends;
    for (int32_t i = 0; i < segments.Count(); ++i) {
        const TSegment& s = *segments.Get(i);
        ends.push_back({s.X1, s.Y1, s.X2, s.Y2});
    }
    return ends;
}

std::unique_ptr<TSegment> Segment(float x1, float y1, float x2, float y2) {
    // Both ends get a Z of 0, as these tests look at X and Y only.
    return std::make_unique<TSegment>(x1, y1, 0.0f, x2, y2, 0.0f);
}

// Needed only where a log line is expected; the other tests here do without it.
class GeometryLogTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    void TearDown() override { ResetLogger(); }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
};

} // namespace

// ---- Coordinates ---------------------------------------------------------------------

TEST(Coo, TextFormRoundTripsAndBadFieldsReadAsZero) {
    TCoo coo(3, -4, 0);
    EXPECT_EQ(coo.ToText(), "3|-4|0|");
    EXPECT_EQ(Triples([&] {
                  // In "7|x" the bad field and the missing one both read as 0. In the last text
                  // the empty fields are skipped rather than read as 0, which leaves 5, 6 and 9.
                  TListCoo l;
                  l.Add(TCoo::CreateFromText(coo.ToText()));
                  l.Add(TCoo::CreateFromText("7|x"));
                  l.Add(TCoo::CreateFromText("||5||6|9"));
                  return l;
              }()),
              (std::vector<TTriple>{{3, -4, 0}, {7, 0, 0}, {5, 6, 9}}));
}

TEST(Coo, LoadCooListScalesAndRoundsHalvesToEven) {
    TListCoo list;
    list.AddCoo(1, 1, 1);
    // With false the entry already there stays in front. The last Y is 41 x 50 / 100 = 20.5, which
    // goes to the even 20.
    TCoo::LoadCooList("10|20|0&30|41|0", &list, 50, false);
    EXPECT_EQ(Triples(list), (std::vector<TTriple>{{1, 1, 1}, {5, 10, 0}, {15, 20, 0}}));
    // 3 x 50 / 100 = 1.5 goes to 2, 5 x 50 / 100 = 2.5 to 2, -5 to -2, 7 to
    // 4; a run of "&" parts two entries like one.
    TCoo::LoadCooList("3|5|-5&&7|7|7&", &list, 50, true);
    // The flag was true this time, so the three earlier entries are gone.
    EXPECT_EQ(Triples(list), (std::vector<TTriple>{{2, 2, -2}, {4, 4, 4}}));
    TCoo::LoadCooList("1|2|3", nullptr, 100, true); // no list: nothing happens
}

TEST(Coo, LoadFromTextReadsWholeTriplesOnly) {
    TListCoo list;
    list.AddCoo(9, 9, 9);
    // The 4 and 5 do not fill a triple and are dropped. The old entry is replaced, as this call
    // clears the list first.
    list.LoadFromText("1|2|3|4|5", 100);
    EXPECT_EQ(Triples(list), (std::vector<TTriple>{{1, 2, 3}}));
    // A bad field keeps its place as 0 and does not shift those after it; 21 x 50 / 100 = 10.5
    // goes to 10.
    list.LoadFromText("10|x|21|4|6|8|", 50);
    EXPECT_EQ(Triples(list), (std::vector<TTriple>{{5, 0, 10}, {2, 3, 4}}));
    list.LoadFromText("", 100);
    EXPECT_EQ(list.Count(), 0);
}

TEST(Coo, AssignCopiesAndPointArrayDropsZ) {
    TListCoo a, b;
    a.AddCoo(1, 2, 3);
    a.AddCoo(4, 5, 6);
    b.AddCoo(0, 0, 0);
    // With false the copies go behind what the target already holds; with true, below, they
    // replace it.
    b.Assign(a, false);
    EXPECT_EQ(Triples(b), (std::vector<TTriple>{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}));
    b.Assign(a, true);
    EXPECT_EQ(Triples(b), Triples(a));
    a.Get(0)->SetCoo(7, 7, 7);
    EXPECT_EQ(b.Get(0)->X, 1); // copies, not shared coordinates
    // The source grows while it is read here, so the number of entries to copy must be fixed
    // before the first is added.
    a.Assign(a, false);        // a list appended to itself doubles once
    EXPECT_EQ(a.Count(), 4);
    const std::vector<TPoint> points = b.ToPointArray();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].X, 4);
    EXPECT_EQ(points[1].Y, 5);
}

// ---- Segments and triangles --------------------------------------------------------------

TEST(Segments, OutlineBecomesSegmentsOpenOrClosed) {
    TListCoo triangle;
    triangle.LoadFromText("0|0|1|10|0|1|0|10|1", 100);
    TSegments segments;
    segments.Add(Segment(5, 5, 6, 6)); // cleared first
    // Closing adds a segment from the last point back to the first: three points give three
    // segments, and two when left open.
    ASSERT_TRUE(triangle.ToSegments(&segments, true));
    EXPECT_EQ(Ends(segments),
              (std::vector<std::vector<float>>{{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}}));
    EXPECT_EQ(segments.Get(0)->Z1, 1.0f);
    EXPECT_EQ(segments.Get(0)->Color, 0xFFFFFFFFu);
    EXPECT_EQ(segments.Get(0)->Text, "");
    ASSERT_TRUE(triangle.ToSegments(&segments, false));
    EXPECT_EQ(segments.Count(), 2);

    TListCoo single;
    single.AddCoo(1, 1, 0);
    // One point yields no segment even when closed. The call still succeeds and clears the old
    // ones; it fails only without a target.
    ASSERT_TRUE(single.ToSegments(&segments, true));
    EXPECT_EQ(segments.Count(), 0);
    EXPECT_FALSE(single.ToSegments(nullptr, true));
}

TEST(Segments, AssignCopiesTextAndColour) {
    TSegments source, target;
    source.Add(Segment(1, 2, 3, 4));
    source.Get(0)->Text = "border.bmp";
    source.Get(0)->Color = 0x80112233u;
    target.Add(Segment(0, 0, 0, 0));
    // No key list is needed as long as duplicates are kept. The target's own segment stays at 0,
    // so the copy is found at 1.
    target.Assign(source, nullptr, false, false);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Get(1)->Text, "border.bmp");
    EXPECT_EQ(target.Get(1)->Color, 0x80112233u);
    target.Assign(source, nullptr, true, false);
    EXPECT_EQ(Ends(target), (std::vector<std::vector<float>>{{1, 2, 3, 4}}));
}

TEST(Segments, SharedKeysSkipABorderInEitherDirection) {
    TSegments first, second, borders;
    first.Add(Segment(0, 0, 10, 0));
    first.Add(Segment(10, 0, 0, 0)); // the same border the other way round
    // The fraction in 10.5 matters: ends are compared as they are, not as whole numbers.
    first.Add(Segment(10, 0, 10.5f, 10));
    second.Add(Segment(10.5f, 10, 10, 0)); // a border the first outline gave already
    second.Add(Segment(10.5f, 10, 0, 0));
    TStringList keys;
    borders.Assign(first, &keys, false, true);
    // The same key list is passed again, so borders taken from the first outline are known here
    // and the shared one is skipped. Of five segments three remain.
    borders.Assign(second, &keys, false, true);
    EXPECT_EQ(Ends(borders),
              (std::vector<std::vector<float>>{{0, 0, 10, 0}, {10, 0, 10.5f, 10}, {10.5f, 10, 0, 0}}));
    // The keys stay in strictly rising order, which also means that none is stored twice.
    for (int32_t i = 1; i < keys.Count(); ++i)
        EXPECT_LT(keys.Get(i - 1), keys.Get(i));
}

TEST(Segments, PointsWhoseFiguresRunTogetherStayApart) {
    // (1, 10) and (11, 0) would read alike with their figures joined.
    TSegments source, target;
    source.Add(Segment(1, 10, 5, 5));
    source.Add(Segment(11, 0, 5, 5));
    TStringList keys;
    target.Assign(source, &keys, false, true);
    EXPECT_EQ(target.Count(), 2);
}

TEST_F(GeometryLogTest, RemovingDuplicatesWithoutKeysIsReportedAndCopiesNothing) {
    TSegments source, target;
    source.Add(Segment(1, 2, 3, 4));
    target.Add(Segment(0, 0, 0, 0));
    // The clearing asked for is still done before the missing key list stops the copy, so the
    // target ends up empty.
    target.Assign(source, nullptr, true, true);
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{LogLines::Expected(
            3, {"TSegments.Assign", "An external stringlist must be provided when removing duplicates"})}));
}

TEST(Segments, OffsetThenScaleLeavesZ) {
    TSegments segments;
    segments.Add(std::make_unique<TSegment>(10.0f, 20.0f, 3.0f, -10.0f, 0.0f, 4.0f));
    // The offset comes first: (10 + 10) x 50 / 100 = 10 for X1. Scaling first would give 15.
    segments.OffsetAndScale(10, -20, 50);
    const TSegment& s = *segments.Get(0);
    EXPECT_EQ(std::vector<float>({s.X1, s.Y1, s.Z1, s.X2, s.Y2, s.Z2}),
              std::vector<float>({10, 0, 3, 0, -10, 4}));
    // Segments keep fractions; nothing is rounded to whole units.
    segments.OffsetAndScale(1.5f, 0, 100);
    EXPECT_EQ(segments.Get(0)->X1, 11.5f);

    TTriangles triangles, copy;
    triangles.Add(std::make_unique<TTriangle>(0.0f, 0.0f, 1.0f, 4.0f, 0.0f, 2.0f, 0.0f, 4.0f, 3.0f));
    copy.Assign(triangles, true);
    // The corner at X 4 goes to (4 + 2) x 200 / 100 = 12, while the Z values stay as they were.
    copy.OffsetAndScale(2, 2, 200);
    const TTriangle& t = *copy.Get(0);
    EXPECT_EQ(std::vector<float>({t.X1, t.Y1, t.Z1, t.X2, t.Y2, t.Z2, t.X3, t.Y3, t.Z3}),
              std::vector<float>({4, 4, 1, 12, 4, 2, 4, 12, 3}));
    EXPECT_EQ(triangles.Get(0)->X2, 4.0f); // the source is untouched
}

// ---- Angles and directions ----------------------------------------------------------------

TEST(Trigo, AnglesToDirectionsAndBack) {
    // Each direction covers 45 degrees around its own angle, so 22 still belongs to 0 and 23 to 1,
    // and 338 is back at 0. Angles outside the circle are not wrapped: 400 would be 40 degrees and
    // direction 1, yet it gives 0.
    const std::vector<std::pair<int32_t, int32_t>> cases{
        {0, 0},   {22, 0},  {23, 1},  {67, 1},  {68, 2},  {112, 2}, {113, 3}, {202, 4},
        {247, 5}, {292, 6}, {293, 7}, {337, 7}, {338, 0}, {359, 0}, {400, 0}, {-5, 0}};
    for (const auto& [angle, direction] : cases)
        EXPECT_EQ(UTrigo::AngleToDirection(angle), direction) << angle;
    for (int32_t d = 0; d <= 7; ++d)
        EXPECT_EQ(UTrigo::AngleToDirection(UTrigo::DirectionToAngle(d)), d);
    EXPECT_EQ(UTrigo::DirectionToAngle(7), 315);
    // A direction past 7 gives 0 and is not counted on to 360.
    EXPECT_EQ(UTrigo::DirectionToAngle(8), 0);
}

TEST(Trigo, NormalizeAngle) {
    // The result lies from 0 up to but not including 360, so full turns in either direction become
    // 0.
    for (const auto& [in, out] : std::vector<std::pair<float, float>>{
             {-90, 270}, {720, 0}, {360, 0}, {359.5f, 359.5f}, {359, 359}, {-360, 0}, {45, 45}}) {
        float angle = in;
        UTrigo::NormalizeAngle(angle);
        EXPECT_FLOAT_EQ(angle, out) << in;
    }
}

TEST(Trigo, AnglesBetweenPointsOnTheScreen) {
    struct TCase {
        int32_t X1, Y1, X2, Y2;
        float Angle;
    };
    // The angle of the vector from point 2 to point 1; y points down.
    const std::vector<TCase> cases{
        {10, 0, 0, 10, 45}, {0, 0, 10, 10, 135}, {10, 10, 0, 0, 315}, {0, 10, 10, 0, 225}, {5, 5, 5, 5, 0},
        {5, 0, 5, 9, 90},   {5, 9, 5, 0, 270},   {0, 5, 9, 5, 180},   {9, 5, 0, 5, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_NEAR(UTrigo::GetAngle(c.X1, c.Y1, c.X2, c.Y2), c.Angle, 1e-4) << c.X1 << "," << c.Y1;
        // The expected reverse is half a turn on, brought back into the circle: 315 + 180 = 495
        // becomes 135.
        float reverse = c.Angle + 180;
        UTrigo::NormalizeAngle(reverse);
        // Equal points are left out because GetAngle gives 0 for them in both orders, while
        // GetReverseAngle gives 180.
        if (c.X1 != c.X2 || c.Y1 != c.Y2) {
            EXPECT_NEAR(UTrigo::GetReverseAngle(c.X1, c.Y1, c.X2, c.Y2),
                        UTrigo::GetAngle(c.X2, c.Y2, c.X1, c.Y1), 1e-4);
        }
        EXPECT_NEAR(UTrigo::GetReverseAngle(c.X1, c.Y1, c.X2, c.Y2), reverse, 1e-4);
    }
}

TEST(Trigo, MovePointAndDistance) {
    float x = 10, y = 10;
    // The point is changed in place, so the second move starts from (10, 5). Moving up lowers y.
    UTrigo::MovePoint(x, y, 5, 90); // up the screen
    EXPECT_NEAR(x, 10, 1e-5);
    EXPECT_NEAR(y, 5, 1e-5);
    UTrigo::MovePoint(x, y, 2, 180);
    EXPECT_NEAR(x, 8, 1e-5);
    EXPECT_NEAR(y, 5, 1e-5);
    EXPECT_DOUBLE_EQ(UTrigo::Distance(0, 0, 3, -4), 5);
    EXPECT_NEAR(UTrigo::RadToDeg(UTrigo::DegToRad(123.5f)), 123.5f, 1e-4);
}

TEST(Trigo, PointInPolygon) {
    const std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<TPoint> notch{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}; // concave
    struct TCase {
        const std::vector<TPoint>* Polygon;
        TPoint Point;
        bool Inside;
    };
    // A point on the left or top edge of the square is inside, one on the right or bottom edge is
    // not. In the notched shape (5, 8) falls into the gap, while (1, 8) lies just above the
    // slanted edge, which is at y 9 there.
    const std::vector<TCase> cases{
        {&square, {5, 5}, true},   {&square, {15, 5}, false}, {&square, {-1, 5}, false},
        {&square, {5, 11}, false}, {&square, {0, 5}, true},   {&square, {10, 5}, false},
        {&square, {5, 0}, true},   {&square, {5, 10}, false}, {&notch, {5, 8}, false},
        {&notch, {1, 8}, true},    {&notch, {5, 3}, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(UTrigo::PointInPolygon(*c.Polygon, c.Point), c.Inside) << c.Point.X << "," << c.Point.Y;
    // Two points enclose nothing, even though (5, 5) lies right on the line between them.
    EXPECT_FALSE(UTrigo::PointInPolygon({{0, 0}, {10, 10}}, {5, 5}));
    EXPECT_FALSE(UTrigo::PointInPolygon({}, {0, 0}));
}

// ---- Outline helpers --------------------------------------------------------------------

TEST(Outlines, CooListToPointsOffsetsScalesAndInsets) {
    TListCoo outline;
    outline.LoadFromText("0|0|0|20|0|0|10|30|0", 100);
    std::vector<TPoint> points{{99, 99}};
    UGlobProc::CooListToPoints(outline, 5, 1, 10, 10, 0, 100, points);
    // The point that was in the vector before is gone: the output is replaced, not extended.
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].X, 15);
    EXPECT_EQ(points[2].Y, 31);
    // Offset, then scaled in integers (truncated), then moved toward the
    // centre (10, 10) by the coordinate's own side of it.
    UGlobProc::CooListToPoints(outline, 1, 1, 10, 10, 2, 50, points);
    // X 20 becomes 21 x 50 / 100 = 10 and then 8, as 20 lies right of the centre. X 10 lies on the
    // centre and gets no inset: 11 x 50 / 100 = 5. The side is judged by the outline's own
    // coordinate, before offset and scale. Y 30 goes to 15 and then 13.
    const std::vector<std::pair<int32_t, int32_t>> expected{{2, 2}, {8, 2}, {5, 13}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(points[i].X, expected[i].first) << i;
        EXPECT_EQ(points[i].Y, expected[i].second) << i;
    }
    // A negative inset pushes points away from the centre: 0 goes to -3, 20 to 23 and 30 to 33.
    UGlobProc::CooListToPoints(outline, 0, 0, 10, 10, -3, 100, points); // outside the border
    EXPECT_EQ(points[0].X, -3);
    EXPECT_EQ(points[1].X, 23);
    EXPECT_EQ(points[2].Y, 33);
}

TEST(Outlines, PointAlongLine) {
    struct TCase {
        int32_t X1, Y1, X2, Y2, Step, Steps, X, Y;
    };
    // The longer axis is stepped and rounded first, and the other one follows from that rounded
    // value. Halves go to the even number, so 2.5 gives 2 and 7.5 gives 8.
    const std::vector<TCase> cases{
        {0, 0, 10, 20, 1, 2, 5, 10}, // stepped in y, x follows
        {0, 0, 4, 5, 3, 10, 2, 2},   // y = 15 / 10 goes to 2; x = 2 / 1.25 = 1.6 goes to 2
        {0, 0, 4, 5, 1, 2, 2, 2},    // y = 2.5 goes to 2
        {3, 0, 3, 10, 1, 4, 3, 2},   // vertical: 2.5 goes to 2
        {0, 7, 10, 7, 1, 4, 2, 7},   // horizontal: stepped in x, 2.5 goes to 2
        {0, 7, 10, 7, 3, 4, 8, 7},   // 7.5 goes to 8
        {10, 7, 0, 7, 1, 2, 5, 7},   // leftwards
        {4, 4, 4, 4, 1, 3, 4, 4},    // a single point
    };
    for (const TCase& c : cases) {
        // No case expects -1, so an output that was never written would show up.
        int32_t x = -1, y = -1;
        UGlobProc::PointAlongLine(c.X1, c.Y1, c.X2, c.Y2, c.Step, c.Steps, x, y);
        EXPECT_EQ(x, c.X) << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2 << " " << c.Step;
        EXPECT_EQ(y, c.Y) << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2 << " " << c.Step;
    }
}
