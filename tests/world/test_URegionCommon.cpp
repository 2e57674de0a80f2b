// The region common: its creation, its saved block (exact lines, round trip,
// faults), its protected setters and its dynamic graphics, over a map of two
// regions.
#include "world/MapTest.h"

#include "database/URegionDefs.h"
#include "world/UPictureSizes.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Pictures of fixed sizes, by name.
class TFixedPictures : public TPictureSizes {
public:
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes;
    // Looking up by operator[] adds a missing name with the pair (0, 0), so a picture not listed
    // in Sizes counts as having no width and no height.
    int32_t GetTileWidth(const std::string& name) override { return Sizes[name].first; }
    int32_t GetTileHeight(const std::string& name) override { return Sizes[name].second; }
};

// One byte, A7, not the two-byte UTF-8 form. It ends each entry in the graphics text, where "|"
// separates the fields within an entry.
const std::string Sect = "\xA7";

// Builds a twelve-field entry: the image, six values from fields (second image, terrain, x, y,
// tooltip, layer) and five fixed fillers. A fields text that begins with "|" therefore means an
// empty second image.
std::string Entry(const std::string& image, const std::string& fields) {
    return image + "|" + fields + "|PH1|PH2|PH3|PH4|PH5";
}

// Region 0 "Plain": picture at (40, 20), centre (130, 90), box 203 x 102.
// Region 1 "Hidden": Kind 1.
class RegionCmnTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        WriteRegion("0.rgn", "UID = 0\r\nName = Plain\r\nx = 40\r\ny = 20\r\nxc = 130\r\nyc = 90\r\n"
                             "DisplayNb = 0\r\nPolyMinX = 40\r\nPolyMinY = 20\r\nPolyMaxX = 243\r\n"
                             "PolyMaxY = 122\r\n");
        WriteRegion("1.rgn", Region(1, "Hidden", "Kind = 1\r\n"));
        USettings::sysIsPrototype = true; // no areas: not an error here
        Regions = std::make_unique<TRegionDefs>(RegionsFolder());
        // The flag is needed only while the definitions load. It goes back at once so that the
        // test bodies run under the setting they started with.
        USettings::sysIsPrototype = SavedPrototype;
        // Must be set before a test creates a TRegionCmn, which is given just a UID and gets its
        // name and map data from these definitions.
        URegionDefs::RegionDefs = Regions.get();
        // Drops whatever the loading logged, because the tests compare the whole log with exact
        // lists.
        ClearLog();
    }
    void TearDown() override {
        // The global pointers are cleared before Regions frees what the first one points to.
        // Pictures may still hold the address of a picture object local to the test body, which is
        // already gone when TearDown runs.
        URegionDefs::RegionDefs = nullptr;
        UPictureSizes::Pictures = nullptr;
        Regions.reset();
        USettings::civDefaultLevel = SavedDefaultLevel;
        USettings::rulRgnDevMoveSpeed = SavedMoveSpeed;
        MapTest::TearDown();
    }

    static std::vector<std::string> Written(const TRegionCmn& rc) {
        std::vector<std::string> lines;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. After a failure the caller still gets the lines written so far.
        EXPECT_TRUE(rc.Serialize(&lines));
        return lines;
    }

    // Owns the definitions; URegionDefs::RegionDefs just borrows the pointer between SetUp and
    // TearDown.
    std::unique_ptr<TRegionDefs> Regions;

private:
    // These initialisers run when the fixture object is built, before SetUp, and googletest builds
    // a new one for each test. They therefore hold the settings from before the test changed them.
    bool SavedPrototype = USettings::sysIsPrototype;
    int32_t SavedDefaultLevel = USettings::civDefaultLevel;
    bool SavedMoveSpeed = USettings::rulRgnDevMoveSpeed;
};

// A record with a distinct value in every saved field and two graphics.
void Fill(TRegionCmn& rc) {
    rc.SetDevelopment(47);
    rc.Forage = 1;
    rc.SetLoyalty(73);
    rc.VP = 12;
    rc.BlockState = 0;
    rc.TransportLvl = 131;
    rc.SetSupplyStock(501);
    rc.SetAmmoStock(302);
    rc.SetPowerStock(203);
    rc.SupplyProd = -4;
    rc.AmmoProd = 5;
    rc.PowerProd = 6;
    rc.SetMoneyProd(7);
    rc.SetWSUProd(8);
    rc.SetConsProd(9);
    rc.CityStyle = 3;
    rc.AddDynGraphic("Fort.png", "FortSnow.png", -1, 10, 20, "A fort", 1);
    // The entry keeps the placement codes -999 as given, and the written block shows them again.
    // Only DynGraphicX and DynGraphicY hold the resolved position, here the region's centre.
    rc.AddDynGraphic("Camp.png", "", 4, -999, -999, "Camp", 2);
}

std::vector<int32_t> SavedValues(TRegionCmn& rc) {
    return {rc.UID,           rc.GetDevelopment(), rc.Forage,          rc.GetLoyalty(),   rc.VP,
            rc.BlockState,    rc.TransportLvl,     rc.GetSupplyStock(), rc.GetAmmoStock(), rc.GetPowerStock(),
            rc.SupplyProd,    rc.AmmoProd,         rc.PowerProd,       rc.GetMoneyProd(), rc.GetWSUProd(),
            rc.GetConsProd(), rc.CityStyle};
}

std::vector<std::string> Entries(const TRegionCmn& rc) {
    std::vector<std::string> entries;
    for (int32_t i = 0; i < rc.DynGraphicEntries.Count(); ++i)
        entries.push_back(rc.DynGraphicEntries.Get(i));
    return entries;
}

} // namespace

TEST_F(RegionCmnTest, CreationTakesTheNameAndTheDefaultDevelopment) {
    struct Case {
        int32_t setting, level, development;
    };
    // The last two cases lie outside 0 to 3 and are pulled to the nearest end: -5 gives level 0
    // with development 10, and 9 gives level 3 with development 80.
    for (const Case& c : {Case{2, 2, 60}, Case{0, 0, 10}, Case{1, 1, 35}, Case{3, 3, 80}, Case{-5, 0, 10},
                          Case{9, 3, 80}}) {
        USettings::civDefaultLevel = c.setting;
        // Created inside the loop, after the setting is changed, because the default level is
        // taken at construction.
        TRegionCmn rc(0, nullptr);
        EXPECT_EQ(rc.Name, "Plain");
        EXPECT_EQ(rc.GetDevelopmentLevel(), c.level) << c.setting;
        EXPECT_EQ(rc.GetDevelopment(), c.development) << c.setting;
        EXPECT_EQ(rc.GetLoyalty(), -1);
        EXPECT_EQ(rc.FogCache, -1);
        EXPECT_EQ(rc.FogCache2, -1);
        EXPECT_EQ(rc.GetDynGraphicsText(), "NULL");
    }
    // Pulling a setting into range is silent.
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionCmnTest, WrittenBlockHoldsTwentyLinesByPosition) {
    TRegionCmn rc(0, nullptr);
    Fill(rc);
    const std::string fort = Entry("Fort.png", "FortSnow.png|-1|10|20|A fort|1");
    const std::string camp = Entry("Camp.png", "|4|-999|-999|Camp|2");
    // Fort was added first, yet camp comes first in the text: the block lists the graphics from
    // the last added to the first. The final entry has its closing section sign too.
    EXPECT_EQ(Written(rc), (std::vector<std::string>{
                               "{GlobalRegionData}", "UID=0", "Development=47", "Forage=1", "Loyalty=73", "VP=12",
                               "BlockState=0", "TransportLvl=131", "SupplyStock=501", "AmmoStock=302",
                               "PowerStock=203", "SupplyProd=-4", "AmmoProd=5", "PowerProd=6", "MoneyProd=7",
                               "WSUProd=8", "ConsProd=9", "CityStyle=3", std::string("DynGraphics=").append(camp + Sect + fort + Sect),
                               "{/GlobalRegionData}"}));
    // Without graphics the line says NULL; the list is emptied before writing.
    TRegionCmn bare(1, nullptr);
    std::vector<std::string> lines{"left over"};
    ASSERT_TRUE(bare.Serialize(&lines));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "{GlobalRegionData}");
    EXPECT_EQ(lines[1], "UID=1");
    EXPECT_EQ(lines[18], "DynGraphics=NULL");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionCmnTest, RoundTripKeepsValuesAndReversesGraphics) {
    TRegionCmn source(0, nullptr);
    Fill(source);
    std::vector<std::string> lines = Written(source);
    for (auto& line : lines)
        line.insert(0, "  "); // the game text indents the block

    TRegionCmn target(0, nullptr);
    ASSERT_TRUE(target.UnSerialize(&lines));
    EXPECT_EQ(SavedValues(target), SavedValues(source));
    // The text holds the last added graphic first and the reader appends in text order, so one
    // save and load turns Fort, Camp into Camp, Fort. A second one would turn it back.
    std::vector<std::string> reversed = Entries(source);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Entries(target), reversed);
    EXPECT_EQ(target.DynGraphicNames, (std::vector<std::string>{"Camp.png", "Fort.png"}));
    // Camp's code -999 is resolved anew on reading and gives the centre x of 130, while Fort's 10
    // is an ordinary coordinate.
    EXPECT_EQ(target.DynGraphicX, (std::vector<int32_t>{130, 10}));

    // A Kind 1 region comes back out of play.
    TRegionCmn hidden(1, nullptr);
    hidden.VP = 4;
    lines = Written(hidden);
    TRegionCmn read(1, nullptr);
    ASSERT_TRUE(read.UnSerialize(&lines));
    EXPECT_EQ(read.BlockState, 2);
    // The rest of the block is still read for such a region.
    EXPECT_EQ(read.VP, 4);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionCmnTest, ReaderCorrectsValuesLineByLine) {
    TRegionCmn source(0, nullptr);
    Fill(source);
    std::vector<std::string> lines = Written(source);
    // Lines are matched by position and key together. The stray VP at index 4 costs Loyalty its
    // value but does not reach VP, which keeps the 12 from its own line at index 5.
    lines[4] = "VP=99";            // another key: Loyalty 0
    lines[3] = "forage = 1x";      // the key without case and blanks, but no integer: 0
    lines[8] = "SupplyStock=-20";  // protected: 0
    lines[14] = "MoneyProd=-3";    // protected: 0
    lines[11] = "SupplyProd=-11";  // stored as read
    lines[10] = "PowerStock=$10";  // hexadecimal is no decimal value: 0
    TRegionCmn rc(0, nullptr);
    // Present before the read, to show that the block's graphics line replaces the list instead of
    // adding to it.
    rc.AddDynGraphic("Old.png", "", -1, 1, 1, "", 1);
    ASSERT_TRUE(rc.UnSerialize(&lines));
    EXPECT_EQ(rc.GetLoyalty(), 0);
    EXPECT_EQ(rc.VP, 12);
    EXPECT_EQ(rc.Forage, 0);
    EXPECT_EQ(rc.GetSupplyStock(), 0);
    EXPECT_EQ(rc.GetMoneyProd(), 0);
    EXPECT_EQ(rc.SupplyProd, -11);
    EXPECT_EQ(rc.GetPowerStock(), 0);
    EXPECT_EQ(rc.DynGraphicEntries.Count(), 2); // the block's graphics replace the old ones

    // Loyalty outside -1..100 is stored as read and clamped when asked.
    lines[4] = "Loyalty=150";
    ASSERT_TRUE(rc.UnSerialize(&lines));
    EXPECT_EQ(rc.GetLoyalty(), 100);

    // An older block without the graphics line keeps the graphics.
    lines.erase(lines.begin() + 18);
    // Empties the list left by the earlier reads, so that Kept.png is the only graphic that can
    // survive. The block now has nineteen lines with its end tag at index 18, and is still
    // accepted.
    rc.SetDynGraphicsText("NULL");
    rc.AddDynGraphic("Kept.png", "", -1, 1, 1, "", 1);
    ASSERT_TRUE(rc.UnSerialize(&lines));
    EXPECT_EQ(rc.DynGraphicNames, std::vector<std::string>{"Kept.png"});
    EXPECT_EQ(rc.VP, 12);
    // None of the corrections above leaves a line in the log.
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionCmnTest, ReaderRefusesBadBlocksAndChangesNothing) {
    TRegionCmn source(0, nullptr);
    Fill(source);
    const std::vector<std::string> good = Written(source);
    // Copies the good block without the lines from index from up to, but not including, index to.
    auto without = [&good](size_t from, size_t to) {
        std::vector<std::string> lines = good;
        lines.erase(lines.begin() + long(from), lines.begin() + long(to));
        return lines;
    };
    std::vector<std::string> badStart = good, badEnd = good;
    badStart[0] = "{Region}";
    badEnd[19] = "  {/GlobalRegion}";
    const std::string label = "TRegionCmn.UnSerialize";
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    // The single start tag is reported as too short, not as lacking an end tag, so the length is
    // judged first. The last case removes indexes 17 and 18 and leaves eighteen lines with both
    // tags intact: one line may be absent, two may not.
    const std::vector<Case> cases = {
        {{}, Line(1, {label, "Region (UID):", "0", "Too few entries", "0"})},
        {{"{GlobalRegionData}"}, Line(1, {label, "Region (UID):", "0", "Too few entries", "1"})},
        {badStart, Line(1, {label, "Region (UID):", "0", "Wrong start tag, found:", "{Region}", "expected:",
                            "{GlobalRegionData}"})},
        {badEnd, Line(1, {label, "Region (UID):", "0", "Wrong end tag, found:", "  {/GlobalRegion}", "expected:",
                          "{/GlobalRegionData}"})},
        {without(17, 19), Line(1, {label, "Region (UID):", "0", "Too few entries", "18"})},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ClearLog();
        TRegionCmn rc(0, nullptr);
        // The good block carries VP=12, so a reader that stored values before finding the fault
        // would show up here.
        rc.VP = 77;
        EXPECT_FALSE(rc.UnSerialize(&cases[i].lines)) << i;
        EXPECT_EQ(rc.VP, 77) << i;
        // Exactly one line is expected, so reading stops at the first fault.
        EXPECT_EQ(Log(), std::vector<std::string>{cases[i].expected}) << i;
    }

    // No list at all: critical for both directions.
    ClearLog();
    TRegionCmn rc(1, nullptr);
    EXPECT_FALSE(rc.UnSerialize(nullptr));
    EXPECT_FALSE(rc.Serialize(nullptr));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {label, "Region (UID):", "1", "Uninialized container data"}),
                         Line(3, {"TRegionCmns.Serialize", "Region (UID):", "1", "Uninialized container data"})}));
}

TEST_F(RegionCmnTest, ProtectedSettersAndDevelopment) {
    TRegionCmn rc(0, nullptr);
    rc.SetSupplyStock(-1);
    rc.SetAmmoStock(-100);
    rc.SetPowerStock(5);
    rc.SetWSUProd(-2);
    rc.SetConsProd(-2);
    EXPECT_EQ(rc.GetSupplyStock(), 0);
    EXPECT_EQ(rc.GetAmmoStock(), 0);
    EXPECT_EQ(rc.GetPowerStock(), 5);
    EXPECT_EQ(rc.GetWSUProd(), 0);
    EXPECT_EQ(rc.GetConsProd(), 0);
    // The setter clamps to -1..100 at once, unlike the reader, which stores the value as it stands
    // in the block. The lower end is -1, the value of a new record, and not 0.
    rc.SetLoyalty(-5);
    EXPECT_EQ(rc.GetLoyalty(), -1);
    rc.SetLoyalty(101);
    EXPECT_EQ(rc.GetLoyalty(), 100);

    struct Case {
        int32_t value, development, level;
    };
    // The pairs 49 and 50 mark the step from level 1 to 2, and 75 is the start of level 3. At the
    // top, 100 still gives level 3 and not a level of its own.
    for (const Case& c : {Case{100, 100, 3}, Case{-30, 0, 0}, Case{49, 49, 1}, Case{50, 50, 2}, Case{140, 100, 3},
                          Case{75, 75, 3}}) {
        rc.SetDevelopment(c.value);
        EXPECT_EQ(rc.GetDevelopment(), c.development) << c.value;
        EXPECT_EQ(rc.GetDevelopmentLevel(), c.level) << c.value;
    }
}

TEST_F(RegionCmnTest, MoveSpeedFollowsTheDevelopmentLevel) {
    TRegionCmn rc(0, nullptr);
    USettings::rulRgnDevMoveSpeed = false;
    // Level 0 has the slowest speed under the rule, 66, so a result of 100 here can come only from
    // the rule being off.
    rc.SetDevelopmentLevel(0);
    EXPECT_EQ(rc.GetDevMoveSpeed(), 100);
    USettings::rulRgnDevMoveSpeed = true;
    const std::vector<int32_t> speeds = {66, 75, 90, 100};
    for (int32_t level = 0; level < 4; ++level) {
        rc.SetDevelopmentLevel(level);
        EXPECT_EQ(rc.GetDevMoveSpeed(), speeds[size_t(level)]) << level;
    }
    rc.SetDevelopment(100); // stored level 4 counts as 3
    EXPECT_EQ(rc.GetDevMoveSpeed(), 100);
}

TEST_F(RegionCmnTest, GraphicsTextKeepsOnlyWholeEntries) {
    TRegionCmn rc(0, nullptr);
    const std::string a = Entry("A.png", "|-1|1|2|Tip|1");
    const std::string b = Entry("B.png", "|-1|3|4|Tip|1");
    // Between the two good entries stand a piece of eleven fields, one of thirteen and an empty
    // one between two section signs. Only pieces with exactly twelve fields are kept.
    rc.SetDynGraphicsText(a + Sect + "A|b|c|d|e|f|g|h|i|j|k" + Sect + b + "|x" + Sect + Sect + b + Sect);
    EXPECT_EQ(Entries(rc), (std::vector<std::string>{a, b}));
    // The parallel lists get a value only for accepted entries, so their indexes keep matching
    // DynGraphicEntries.
    EXPECT_EQ(rc.DynGraphicY, (std::vector<int32_t>{2, 4}));
    // A last piece without its section sign still counts.
    rc.SetDynGraphicsText(b + Sect + a);
    // Setting the text replaces the earlier entries, and here the order of the text is kept.
    EXPECT_EQ(Entries(rc), (std::vector<std::string>{b, a}));
    rc.SetDynGraphicsText("NULL");
    EXPECT_EQ(rc.DynGraphicEntries.Count(), 0);
    EXPECT_EQ(rc.GetDynGraphicsText(), "NULL");
}

TEST_F(RegionCmnTest, AddingTwiceKeepsOneAndRemovingTakesEveryMatch) {
    TRegionCmn rc(0, nullptr);
    rc.AddDynGraphic("Tower.png", "", -1, 5, 6, "Tower", 1);
    rc.AddDynGraphic("Tower.png", "", -1, 5, 6, "Tower", 1);
    rc.AddDynGraphic("tower.png", "", -1, 5, 6, "Tower", 1); // case counts
    rc.AddDynGraphic("Tower.png", "", -1, 7, 8, "Tower", 1);
    rc.AddDynGraphic("Well.png", "", 3, 1, 1, "Well", 2);
    // Five calls leave four entries: only the exact repeat is dropped. The same image at another
    // position counts as a new entry.
    EXPECT_EQ(rc.DynGraphicEntries.Count(), 4);
    EXPECT_EQ(rc.DynGraphicEntries.Get(0), Entry("Tower.png", "|-1|5|6|Tower|1"));
    // Removal goes by image name alone, with case, so the entries at (5, 6) and (7, 8) both go and
    // tower.png stays.
    rc.RemoveDynGraphic("Tower.png");
    EXPECT_EQ(rc.DynGraphicNames, (std::vector<std::string>{"tower.png", "Well.png"}));
    // Each parallel list must lose the same indexes; otherwise a remaining graphic would be drawn
    // with another one's terrain, layer or tooltip.
    EXPECT_EQ(rc.DynGraphicTerrains, (std::vector<int32_t>{-1, 3}));
    EXPECT_EQ(rc.DynGraphicLayers, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(rc.DynGraphicTooltips, (std::vector<std::string>{"Tower", "Well"}));
}

TEST_F(RegionCmnTest, PlacementCodesAndDisplayBounds) {
    TRegionCmn rc(0, nullptr);
    struct Case {
        int32_t x, y, usedX, usedY;
    };
    // x 40, y 20, xc 130, yc 90, W 203, H 102.
    const std::vector<Case> cases = {{-999, -999, 130, 90}, {-1, -999, 90, 90},   {-999, -1, 130, 45},
                                     {-1, -998, 191, 90},   {-998, -1, 130, 96},  {-1, -1, -1, -1},
                                     {60, 30, 60, 30}};
    for (const Case& c : cases)
        rc.AddDynGraphic(std::string("P").append(std::to_string(c.x)).append("_").append(std::to_string(c.y)), "", -1,
                         c.x, c.y, "", 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rc.DynGraphicX[i], cases[i].usedX) << i;
        EXPECT_EQ(rc.DynGraphicY[i], cases[i].usedY) << i;
    }
    // The bounds belong to the shared definition, not to the record, so adding a graphic to rc
    // changes what is read through Regions.
    const TRegionDef& def = *Regions->Get(0);
    // The literal (-1, -1) pulls the minimum down from (40, 20). The largest resolved position,
    // 191 across and 96 down, stays inside 243 and 122, so the maximum is unchanged.
    EXPECT_EQ(def.MinX, -1);
    EXPECT_EQ(def.MinY, -1);
    EXPECT_EQ(def.MaxX, 243);
    EXPECT_EQ(def.MaxY, 122);

    // The bounds grow by the picture's tile size and never shrink.
    TFixedPictures pictures;
    pictures.Sizes = {{"Big.png", {300, 50}}};
    UPictureSizes::Pictures = &pictures;
    rc.AddDynGraphic("Big.png", "", -1, 200, 100, "", 1);
    // The right edge is 200 + 300 = 500 and the lower edge 100 + 50 = 150, both beyond the old
    // bounds.
    EXPECT_EQ(def.MaxX, 500);
    EXPECT_EQ(def.MaxY, 150);
    rc.RemoveDynGraphic("Big.png");
    EXPECT_EQ(def.MaxX, 500);
    EXPECT_EQ(def.MaxY, 150);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}
