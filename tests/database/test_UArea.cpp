// Areas and theaters: reading "Areas.ini" and "AreasExtInfos.ini", the
// sub-area references, and the look-ups that reach the map's regions.
#include "DbTest.h"

#include "core/UGlobClasses.h"
#include "database/UArea.h"
#include "database/URegionLookup.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One area record of six lines, counting the opening and closing tags. That is the length the
// reader expects, so a line more or less makes it skip the record. The list is passed on as
// written, with aliases and sub-area marks.
std::string Record(const std::string& uid, const std::string& name, const std::string& hierarchy,
                   const std::string& list) {
    return "{Area}\r\n  UID = " + uid + "\r\n  Name = " + name + "\r\n  Hierarchy = " + hierarchy +
           "\r\n  ListParams = " + list + "\r\n{/Area}\r\n";
}

// The regions actually held by the area, each followed by a bar. This differs from ListParams,
// which keeps the text of the record.
std::string Regions(const TArea& area) {
    return area.ToFieldText();
}

// A small map: each region with its grand and mid area, land or water, and links.
class TFakeRegions : public TRegionLookup {
public:
    // Grand and Mid are area UIDs, and -1 means that the region belongs to no such area.
    struct TRegion {
        int32_t Grand = -1, Mid = -1;
        bool Land = true;
        TRegionLinks Links;
        int32_t Value = 0;
    };
    // The tests fill this directly. The getters below use at(), which throws for a region that is
    // not in the map, so callers have to ask IsRegion first.
    std::map<int32_t, TRegion> Map;

    // Links run both ways. A region that is not yet in the map is created here with the default
    // values, so linking to a number also makes it a region.
    void Link(int32_t a, int32_t b) {
        Map[a].Links.AddLink(b);
        Map[b].Links.AddLink(a);
    }
    bool IsRegion(int32_t region) const override { return Map.count(region) > 0; }
    int32_t GetGrandAreaUID(int32_t region) const override { return Map.at(region).Grand; }
    int32_t GetMidAreaUID(int32_t region) const override { return Map.at(region).Mid; }
    bool IsLandRegion(int32_t region) const override { return Map.at(region).Land; }
    const TRegionLinks& GetLinks(int32_t region) const override { return Map.at(region).Links; }
    // Walks outward from start, one link further in each round, and adds what it found to output.
    // The start region is included even at depth 0 or when the exclusion lists it. With links 1-2
    // and 2-3, depth 1 from region 1 gives 1 and 2, and depth 2 gives 1, 2 and 3.
    void GetRegionsList(int32_t start, TIntList& output, int32_t depth, bool clear,
                        const TIntList* exclusion) const override {
        if (clear) output.Clear();
        TIntList working;
        working.AddValue(start);
        for (int32_t round = 0; round < depth; ++round) {
            // The count is taken before the round, so regions added during it are expanded only in
            // the next one. Reading Count() in the loop instead would reach all connected regions
            // in a single round.
            const int32_t count = working.Count();
            for (int32_t i = 0; i < count; ++i) {
                const TRegionLinks& links = GetLinks(working.GetValue(i));
                for (int32_t l = 0; l < links.Count(); ++l) {
                    const int32_t target = links.Get(l)->RegionID;
                    // An excluded region is not added and so is not walked through either; what
                    // lies behind it stays out unless another path leads there. The check against
                    // working keeps circular links from adding a region twice.
                    if ((!exclusion || !exclusion->Contains(target, false)) &&
                        !working.Contains(target, false))
                        working.AddValue(target);
                }
            }
        }
        // The regions are appended without a look at what output already holds, so with clear
        // false the same region can appear more than once.
        for (int32_t i = 0; i < working.Count(); ++i)
            output.AddValue(working.GetValue(i));
    }
    // Returns -1 for an empty list. On equal values the region that comes first in the list stays.
    int32_t GetMostValuableRegion(const TIntList& regions) const override {
        int32_t best = -1;
        for (int32_t i = 0; i < regions.Count(); ++i)
            if (best < 0 || Map.at(regions.GetValue(i)).Value > Map.at(best).Value)
                best = regions.GetValue(i);
        return best;
    }
};

// Fixture that writes the two area files and builds TAreas from them. Tests that need the map
// point URegionLookup::Regions at a local TFakeRegions.
class AreaTest : public DbTest {
protected:
    // The map is a local of the test body and is already destroyed here, so the global pointer
    // must not survive into the next test.
    void TearDown() override {
        URegionLookup::Regions = nullptr;
        DbTest::TearDown();
    }
    std::string AreasFile() const { return Dir.File("Areas.ini"); }
    std::string ExtFile() const { return Dir.File("AreasExtInfos.ini"); }
    // The areas of the records, with an extended-infos file of the given text.
    std::unique_ptr<TAreas> Load(const std::string& records, const std::string& ext = "") {
        Dir.Write("Areas.ini", records);
        // The extended file is written even when its text is empty, so that no "File not found"
        // line gets into the logs the tests compare.
        Dir.Write("AreasExtInfos.ini", ext);
        return std::make_unique<TAreas>(AreasFile(), ExtFile());
    }
};

} // namespace

TEST_F(AreaTest, RecordsGiveAreasWithTheirRegions) {
    // The alias has to exist before Load, because "$rgnNorth" is replaced by 4 while the record is
    // read.
    TFileParser::AddAlias("rgnNorth", "4");
    auto areas = Load("// comment\r\n" + Record("0", "North", "1", "1|2|$rgnNorth") + "\r\n" +
                      Record("1", "Lower", "-2", "7") + Record("2", "Loose", "x", "8|9|"));
    ASSERT_EQ(areas->Count(), 3);
    const TArea& north = *areas->Get(0);
    EXPECT_EQ(north.UID, 0);
    EXPECT_EQ(north.Name, "North");
    EXPECT_EQ(north.InternalName, "North");
    EXPECT_EQ(north.Hierarchy, 1);
    EXPECT_TRUE(north.IsTheater());
    EXPECT_EQ(north.ListParams, "1|2|4");
    EXPECT_EQ(Regions(north), "1|2|4|");
    EXPECT_EQ(north.Kind, -1); // no extended record
    EXPECT_EQ(areas->Get(1)->Hierarchy, -2);
    // A hierarchy that is not an integer becomes -1, while a negative number such as -2 is kept as
    // it is.
    EXPECT_EQ(areas->Get(2)->Hierarchy, -1);
    EXPECT_TRUE(areas->RegionInList(0, 4));
    EXPECT_FALSE(areas->RegionInList(1, 4));
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(AreaTest, RecordDataFaultsAreLoggedAndCorrected) {
    auto areas = Load(Record("0", "First", "1", "1") + Record("1", "Second", "0", "2") +
                      Record("7", "Third", "3", "3"));
    ASSERT_EQ(areas->Count(), 3);
    // The position in the file decides the UID: the third record gets 2 whatever it says. A
    // hierarchy above 1 is lowered to 1. Both corrections are logged and the area is kept.
    EXPECT_EQ(areas->Get(2)->UID, 2);
    EXPECT_EQ(areas->Get(2)->Hierarchy, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TAreas.Create", "Erroneous UID for record", "2",
                                                        "found", "UID = 7", "data corrected to", "2"}),
                                               Line(2, {"TAreas.Create", "Too high Hierarchy level for Area",
                                                        "2", "Third", "Data corrected to", "1"})}));
}

TEST_F(AreaTest, RecordOfAnotherLengthIsSkippedAndTheNextOneTakesItsPlace) {
    // The Extra line makes this a record of seven lines instead of six. It takes up no index, so
    // the record after it becomes area 1 and its own UID of 1 fits without a correction.
    const std::string seven =
        "{Area}\r\n  UID = 1\r\n  Name = Long\r\n  Hierarchy = 0\r\n  ListParams = 5\r\n"
        "  Extra = 1\r\n{/Area}\r\n";
    auto areas = Load(Record("0", "First", "0", "1") + seven + Record("1", "After", "0", "6"));
    ASSERT_EQ(areas->Count(), 2);
    EXPECT_EQ(areas->Get(1)->Name, "After");
    EXPECT_EQ(areas->Get(1)->UID, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TAreas.Create", "Found", "7", "fields, expected:",
                                                        "6", "in file:", AreasFile(), "record:", "1"})}));
}

// The byte 0xA7 in front of a number marks it as the UID of an area to copy from. The literals are
// split after it because a hex escape takes in all hex digits that follow, so "\xA72" would be
// read as one escape.
TEST_F(AreaTest, SubAreaReferencesCopyTheRegionsOfOtherAreas) {
    // Area 0 copies area 2, which copies area 1: the copied reference is
    // resolved in a later round. Area 3 copies two areas.
    auto areas = Load(Record("0", "Outer", "1",
                             "\xA7"
                             "2|7") +
                      Record("1", "Inner", "0", "1|2") +
                      Record("2", "Middle", "0",
                             "\xA7"
                             "1|5") +
                      Record("3", "Both", "-1",
                             "\xA7"
                             "1|\xA7"
                             "2"));
    // The copied regions take the place of the reference: area 1 gives 1|2, and the own region 5
    // follows.
    EXPECT_EQ(Regions(*areas->Get(2)), "1|2|5|");
    EXPECT_EQ(areas->Get(2)->SubAreas.ToFieldText(), "1|");
    // Area 0 copies area 2, whose regions include those of area 1: 1|2|5, then its own 7. Its
    // SubAreas list names both areas, the direct one first and then the one that came along with
    // the copy.
    EXPECT_EQ(Regions(*areas->Get(0)), "1|2|5|7|");
    EXPECT_EQ(areas->Get(0)->SubAreas.ToFieldText(), "2|1|");
    // Regions are not merged: 1|2 from area 1 is followed by 1|2|5 from area 2, so 1 and 2 appear
    // twice.
    EXPECT_EQ(Regions(*areas->Get(3)), "1|2|1|2|5|");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Five areas cover the cases in turn: a UID beyond the last area, a word, a reference to the area
// itself, and two areas that refer to each other. Only the reference is lost; the plain regions
// around it stay in their order.
TEST_F(AreaTest, UnresolvableSubAreaReferencesAreDroppedWithAnError) {
    auto areas = Load(Record("0", "Far", "0",
                             "1|\xA7"
                             "9|2") +
                      Record("1", "Word", "0",
                             "\xA7"
                             "x|3") +
                      Record("2", "Self", "0",
                             "\xA7"
                             "2|4") +
                      Record("3", "Loop", "0",
                             "\xA7"
                             "4|5") +
                      Record("4", "Pool", "0",
                             "\xA7"
                             "3|6"));
    EXPECT_EQ(Regions(*areas->Get(0)), "1|2|");
    EXPECT_EQ(Regions(*areas->Get(1)), "3|");
    EXPECT_EQ(Regions(*areas->Get(2)), "4|");
    // Each of two areas that copy each other keeps its own regions only.
    EXPECT_EQ(Regions(*areas->Get(3)), "5|");
    EXPECT_EQ(Regions(*areas->Get(4)), "6|");
    // Each dropped reference is logged once, and a loop of two areas is reported from both sides.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(2, {"TAreas.Create, sub-area", "9", "is out of bounds, in area", "0", "Far"}),
                  Line(2, {"TAreas.Create", "x", "is not a numeric"}),
                  Line(2, {"TAreas.Create, sub-area", "2", "leads back to itself, in area", "2", "Self"}),
                  Line(2, {"TAreas.Create, sub-area", "4", "leads back to itself, in area", "3", "Loop"}),
                  Line(2, {"TAreas.Create, sub-area", "3", "leads back to itself, in area", "4", "Pool"})}));
}

TEST_F(AreaTest, UnconvertedAliasIsLogged) {
    auto areas = Load(Record("0", "Typo", "0", "1|$rgnNowhere"));
    // A name without an alias stays in the list text, in capitals and without the dollar sign.
    EXPECT_EQ(areas->Get(0)->ListParams, "1|RGNNOWHERE");
    const std::string text = LogText();
    // substr throws when its start lies beyond the end of the text, so a log that is too short
    // must stop the test here.
    ASSERT_GE(text.size(), 10u);
    // The message carries a line break of its own, so the whole log text is compared. Its first
    // ten characters are left out of the comparison.
    EXPECT_EQ(text.substr(10), Line(2, {"TAreas.Create", "0", "Typo",
                                        "has unconverted alias(es). Check that all regions in Areas.ini are "
                                        "correct.\n\r",
                                        "1|RGNNOWHERE"}) +
                                   "\r\n");
}

TEST_F(AreaTest, ExtendedInfosCompleteTheAreas) {
    // Record 0 gives every key that is checked below. Record 1 gives only two, with "40" lacking
    // the "south" part and a word for Kind. Area 2 has no record at all.
    const std::string ext =
        "{Area}\r\nUID = 0\r\nColor = 1|2|3|4\r\nInternalName = NorthInt\r\nKind = 2\r\n"
        "OverallHarshness = 40|south\r\nOutlineImg = big.png\r\nMedOutlineImg = med.png\r\n"
        "SmlOutlineImg = sml.png\r\nCachePriority = 5\r\nFullName = The North\r\nCoo = 10|20\r\n"
        "Coo3 = 30|40\r\n{/Area}\r\n"
        "{Area}\r\nUID = 1\r\nOverallHarshness = 40\r\nKind = naval\r\n{/Area}\r\n";
    auto areas = Load(Record("0", "North", "1", "1|2") + Record("1", "South", "1", "3") +
                          Record("2", "Plain", "0", "4"),
                      ext);
    const TArea& north = *areas->Get(0);
    // The first value is the lowest byte, so 1|2|3|4 becomes 0x04030201.
    EXPECT_EQ(north.Color, 0x04030201u);
    EXPECT_EQ(north.InternalName, "NorthInt");
    // FullName replaces the Name from Areas.ini. Without a FullName or InternalName, as in area 1,
    // both stay at the name of the record.
    EXPECT_EQ(north.Name, "The North");
    EXPECT_EQ(north.Kind, 2);
    EXPECT_EQ(north.OverallHarshness, 40);
    EXPECT_TRUE(north.IsSouth);
    EXPECT_EQ(north.OutlineImg, "big.png");
    EXPECT_EQ(north.MedOutlineImg, "med.png");
    EXPECT_EQ(north.SmlOutlineImg, "sml.png");
    EXPECT_EQ(north.CachePriority, 5);
    EXPECT_EQ(north.Coo.X, 10);
    EXPECT_EQ(north.Coo.Y, 20);
    EXPECT_EQ(north.Coo3.X, 30);
    EXPECT_EQ(north.Coo3.Y, 40);
    const TArea& south = *areas->Get(1);
    EXPECT_EQ(south.OverallHarshness, 40);
    EXPECT_FALSE(south.IsSouth);
    EXPECT_EQ(south.Kind, 0); // not an integer
    EXPECT_EQ(south.InternalName, "South");
    // -1000 marks a coordinate that no key has set.
    EXPECT_EQ(south.Coo3.X, -1000);
    EXPECT_EQ(south.Coo3.Y, -1000);
    // Kind tells the two cases apart: -1 means no extended record, while a Kind that is no integer
    // gives 0.
    EXPECT_EQ(areas->Get(2)->Kind, -1);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(AreaTest, ExtendedRecordsWithABadUIDAreSkippedAndSuspiciousModulesReportedUnderFullDebug) {
    const std::string bad = "{Area}\r\nUID = 5\r\nKind = 2\r\n{/Area}\r\n";
    const std::string land = "{Area}\r\nUID = 0\r\nKind = 0\r\n{/Area}\r\n";
    // The reports on missing theater harshness and missing naval areas are tested with this switch
    // on.
    USettings::FullDebug = true;
    auto areas = Load(Record("0", "Only", "1", "1"), bad + land);
    // As many extended records are read as there are areas, and a skipped one counts. With one
    // area the bad record uses up the only place, so the good one behind it is not reached.
    EXPECT_EQ(areas->Get(0)->Kind, -1); // the second record is past the number of areas
    const std::string harshness =
        Line(0, {"TAreas.LoadExtendedInfos",
                 "No theaters have a OverallHarshness defined, this sounds suspicious! "
                 "(used to help the AI for some missions)"});
    // The record's text breaks the line: the log is searched as written.
    const std::string text = LogText();
    EXPECT_NE(text.find(Line(2, {"TAreas.Create", "Erroneous UID (alias parsed incorrectly?) in ",
                                 "{Area}\r\nUID = 5\r\nKind = 2\r\n{/Area}\r\n"}) +
                        "\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(harshness + "\r\n"), std::string::npos) << text;
    // In this first load no record took effect and the naval report is absent; the second load,
    // with one area of Kind 0, brings it.
    EXPECT_EQ(text.find("Naval"), std::string::npos);
    // The next Load writes new text to the same two paths, so the parser is released before it
    // reads them again.
    TFileParser::Release();
    ClearLog();
    areas = Load(Record("0", "Only", "1", "1"), land);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(0, {"TAreas.LoadExtendedInfos",
                                                        "No area is of the Naval kind, this sounds "
                                                        "suspicious! (Kind = 2 in the Ext infos file)"}),
                                               harshness}));
}

// Without the main file the list is simply empty. The second file is missing in both cases but is
// logged only once, and an area from the main file is kept without it.
TEST_F(AreaTest, MissingFiles) {
    TAreas none(Dir.File("none.ini"), Dir.File("none2.ini"));
    EXPECT_EQ(none.Count(), 0);
    Dir.Write("Areas.ini", Record("0", "Alone", "1", "1"));
    TAreas noExt(AreasFile(), Dir.File("none2.ini"));
    EXPECT_EQ(noExt.Count(), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TAreas.Create", "File not found:", Dir.File("none.ini")}),
                         Line(2, {"TAreas.Create", "File not found:", Dir.File("none2.ini")})}));
}

TEST_F(AreaTest, CachePriorityOfARegionIsTheLargestOfItsAreas) {
    const std::string ext = "{Area}\r\nUID = 0\r\nCachePriority = 2\r\n{/Area}\r\n"
                            "{Area}\r\nUID = 1\r\nCachePriority = 5\r\n{/Area}\r\n";
    // An area may list any UID: one far past the others costs no table up to it.
    auto areas = Load(Record("0", "Low", "0", "1|2") + Record("1", "High", "0", "2|3|2000000000") +
                          Record("2", "None", "0", "6|1999999999"),
                      ext);
    // Region 2 is listed by areas 0 and 1, with priorities 2 and 5, and the larger one counts.
    // Unknown and negative regions give 0 as well.
    EXPECT_EQ(areas->GetCachePriority(2), 5);
    EXPECT_EQ(areas->GetCachePriority(1), 2);
    EXPECT_EQ(areas->GetCachePriority(2000000000), 5);
    EXPECT_EQ(areas->GetCachePriority(4), 0); // in no area
    EXPECT_EQ(areas->GetCachePriority(6), 0); // in an area of no priority
    EXPECT_EQ(areas->GetCachePriority(7), 0);
    EXPECT_EQ(areas->GetCachePriority(-1), 0);
}

TEST_F(AreaTest, BadAreaUIDsAreLoggedAndGiveNothing) {
    auto areas = Load(Record("0", "Only", "1", "1"));
    EXPECT_EQ(areas->Get(1), nullptr);
    EXPECT_EQ(areas->Get(-1), nullptr);
    EXPECT_FALSE(areas->RegionInList(3, 1));
    EXPECT_EQ(areas->GetByUID(0), areas->Get(0));
    // GetByUID returns nullptr without logging, whereas Get and RegionInList write a line for a
    // UID that is out of bounds.
    EXPECT_EQ(areas->GetByUID(4), nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(2, {"TAreas.Get", "Out of bounds Area UID", "1"}),
                                        Line(2, {"TAreas.Get", "Out of bounds Area UID", "-1"}),
                                        Line(2, {"TAreas.RegionInList", "Out of bounds AreaUID", "3"})}));
}

TEST_F(AreaTest, RegionLookUpsThroughTheMap) {
    auto areas = Load(Record("0", "West", "1", "1|2|3") + Record("1", "East", "1", "4|5") +
                      Record("2", "WestMid", "0", "1|2") + Record("3", "Coast", "0", "3|4") +
                      Record("4", "Sea", "1", "6"));
    TFakeRegions map;
    // Regions 1 to 3 belong to area 0, 4 and 5 to area 1, and 6 to area 4. Region 5 is moved to
    // area 4 below, although area 1 still lists it, to show that GetGrandArea goes by the map and
    // not by the lists.
    for (int32_t r = 1; r <= 6; ++r)
        map.Map[r].Grand = r <= 3 ? 0 : (r <= 5 ? 1 : 4);
    map.Map[1].Mid = map.Map[2].Mid = 2;
    map.Map[6].Land = false;
    map.Map[5].Grand = 4; // attached to the last area of the list
    map.Link(1, 2);
    // This link joins West and East, and 5-6 joins East and Sea. The link 1-2 stays inside West
    // and so must not produce a neighbour.
    map.Link(3, 4);
    map.Link(5, 6);
    TTheaters theaters;
    // Only areas of hierarchy 1 are collected: areas 0, 1 and 4 become theaters 0, 1 and 2. The
    // list refers to the areas themselves, so they must live as long as it is used.
    UArea::CollectTheaters(theaters, *areas);
    ASSERT_EQ(theaters.Count(), 3);
    EXPECT_EQ(theaters.Get(2), areas->Get(4));
    EXPECT_THROW(theaters.Get(3), EListError);
    EXPECT_EQ(theaters.IndexOf(areas->Get(1)), 1);
    EXPECT_EQ(theaters.IndexOf(areas->Get(2)), -1);

    // Without the map a region is unknown.
    EXPECT_EQ(areas->GetGrandArea(1), nullptr);
    EXPECT_EQ(theaters.GetTheaterOfRegion(1), nullptr);
    // From here on the look-ups have a map to ask. TearDown clears the pointer again.
    URegionLookup::Regions = &map;

    EXPECT_EQ(areas->GetGrandArea(1), areas->Get(0));
    EXPECT_EQ(areas->GetGrandArea(5), areas->Get(4));
    EXPECT_EQ(areas->GetGrandArea(99), nullptr);
    EXPECT_EQ(areas->GetMidArea(2), areas->Get(2));
    EXPECT_EQ(areas->GetMidArea(99), nullptr);
    EXPECT_EQ(theaters.GetTheaterOfRegion(4), areas->Get(1));
    // An entry with default values is a known region whose Grand and Mid are both -1, unlike
    // region 99, which is not in the map at all.
    map.Map[7] = {};
    EXPECT_EQ(theaters.GetTheaterOfRegion(7), nullptr); // no grand area
    EXPECT_EQ(areas->GetGrandArea(7), nullptr);
    ClearLog();
    EXPECT_EQ(areas->GetMidArea(7), nullptr); // through Get: logged
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TAreas.Get", "Out of bounds Area UID", "-1"})}));

    // The list starts with an entry to prove that old content is removed before the search.
    TAreaRefs output{areas->Get(2)};
    areas->GetOverlappingAreas(*areas->Get(2), output);
    EXPECT_EQ(output, TAreaRefs{}); // emptied first; the two mid areas share no region
    // Region 3 makes this mid area overlap Coast, which lists 3|4. West shares regions with it too
    // but is a theater and is not reported.
    areas->Get(2)->AddValue(3);
    areas->GetOverlappingAreas(*areas->Get(2), output);
    EXPECT_EQ(output, TAreaRefs{areas->Get(3)});

    const TAreaRefs all{areas->Get(0), areas->Get(1), areas->Get(2), areas->Get(3), areas->Get(4)};
    // West reaches East through the link 3-4. Coast and the other mid area are among the
    // candidates, but mid areas are not reported as neighbours of a theater.
    areas->GetAdjacentAreas(*areas->Get(0), all, output, -1);
    EXPECT_EQ(output, (TAreaRefs{areas->Get(1)}));
    areas->GetAdjacentAreas(*areas->Get(1), all, output, -1);
    EXPECT_EQ(output, (TAreaRefs{areas->Get(0), areas->Get(4)}));
    // With 0 as the last argument East has no neighbours, although area 2 now holds region 3,
    // which is linked to East's region 4.
    areas->GetAdjacentAreas(*areas->Get(1), all, output, 0);
    EXPECT_EQ(output, TAreaRefs{});
    TIntList uids;
    // The result follows the order of this list, hence area 4 before area 0. East's own UID, 1, is
    // in the list but is left out of the result.
    uids.ReadFrmStr("4|0|1", true);
    areas->GetAdjacentAreasOfUIDs(*areas->Get(1), uids, output, 1);
    EXPECT_EQ(output, (TAreaRefs{areas->Get(4), areas->Get(0)}));

    EXPECT_EQ(areas->Get(1)->CountLandRegions(false), 2);
    // Sea's only own region is water. With true the extra regions count as well, and region 5 is
    // the one land region among them.
    areas->Get(4)->ExtraRegions.ReadFrmStr("5|6", true);
    EXPECT_EQ(areas->Get(4)->CountLandRegions(true), 1);
    EXPECT_TRUE(areas->Get(4)->InExtraRegions(5));

    // The other regions keep their value of 0, so region 2 is the clear winner in West.
    map.Map[2].Value = 9;
    EXPECT_EQ(areas->Get(0)->GetMostValuableRegion(), 2);

    TArea& west = *areas->Get(2);
    TIntList exclusion;
    // Region 4 is the only way out of the area, through 3-4, so excluding it keeps the expansion
    // among 1, 2 and 3. ListParams is rewritten to match, and regions reached again are kept as
    // doubles.
    exclusion.AddValue(4);
    west.ExpandByLinks(2, true, &exclusion);
    EXPECT_EQ(west.ListParams, "1|2|3|1|2|");
}

// Areas list their regions in the order of their files; the neighbour and
// overlap tests must not depend on it.
TEST_F(AreaTest, NeighboursAndOverlapsWhateverTheOrderOfTheRegions) {
    // The lists are unsorted on purpose: a comparison that relied on rising numbers could pass
    // over the shared or linked regions.
    auto areas = Load(Record("0", "North", "1", "9|2|7") + Record("1", "South", "1", "8|3|1") +
                      Record("2", "Far", "1", "6|5"));
    TFakeRegions map;
    for (int32_t r = 1; r <= 9; ++r)
        map.Map[r] = {};
    // Joins the last region of North to the first one of South, the only contact between two areas
    // in this map.
    map.Link(7, 8);
    // Region 4 is in none of the areas, so this link gives Far no neighbour.
    map.Link(5, 4);
    URegionLookup::Regions = &map;
    const TAreaRefs all{areas->Get(0), areas->Get(1), areas->Get(2)};
    TAreaRefs output;
    areas->GetAdjacentAreas(*areas->Get(1), all, output, 1);
    EXPECT_EQ(output, TAreaRefs{areas->Get(0)});
    areas->GetAdjacentAreas(*areas->Get(2), all, output, -1);
    EXPECT_EQ(output, TAreaRefs{});
    areas->GetOverlappingAreas(*areas->Get(0), output);
    EXPECT_EQ(output, TAreaRefs{});
    // Far now lists 6|5|2 and shares region 2 with North, where it stands in the middle of the
    // list.
    areas->Get(2)->AddValue(2);
    areas->GetOverlappingAreas(*areas->Get(0), output);
    EXPECT_EQ(output, TAreaRefs{areas->Get(2)});
}

TEST(AreaCopy, CopyFromAnAreaTakesItsIdentityAndFromAListOnlyTheRegions) {
    TArea source;
    source.ReadFrmStr("1|2", true);
    source.UID = 4;
    source.Name = "Src";
    source.Hierarchy = 1;
    source.Color = 7;
    source.Kind = 2;
    source.InternalName = "SrcInt";
    source.OverallHarshness = 30;
    source.SubAreas.AddValue(3);
    source.CachePriority = 9;
    TArea copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.ToFieldText(), "1|2|");
    EXPECT_EQ(copy.UID, 4);
    EXPECT_EQ(copy.Name, "Src");
    EXPECT_EQ(copy.Hierarchy, 1);
    EXPECT_EQ(copy.Color, 7u);
    EXPECT_EQ(copy.Kind, 2);
    EXPECT_EQ(copy.InternalName, "SrcInt");
    EXPECT_EQ(copy.OverallHarshness, 30);
    EXPECT_EQ(copy.SubAreas.ToFieldText(), "3|");
    EXPECT_EQ(copy.CachePriority, 0); // not part of the copy
    TIntList list;
    list.AddValue(8);
    // The argument's type picks the overload: a plain list replaces the regions and leaves the
    // identity, such as UID 4, untouched.
    copy.CopyFrom(list);
    EXPECT_EQ(copy.ToFieldText(), "8|");
    EXPECT_EQ(copy.UID, 4);

    copy.LandRatio = copy.NavRatio = 3.0;
    // Both ratios were set to 3.0, so a factor of 1.0 shows that the reset took effect.
    copy.ResetWorkValues();
    EXPECT_EQ(copy.GetWorkFactor(), 1.0);
    copy.NavRatio = 2.0;
    // For an area that is all water the factor is NavRatio, here 2.0.
    copy.IsAllWater = true;
    EXPECT_EQ(copy.GetWorkFactor(), 2.0);
}
