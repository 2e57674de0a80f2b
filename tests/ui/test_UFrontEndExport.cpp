// The front-end export: the main map's ground (picture or texture by the
// texture level, winter pictures, pulsing targets, borders and railways by
// the zoom, the background and main-menu tiles) and the messages (the
// host's progress bar, the status line's time).
#include "ui/WidgetTest.h"

#include "core/UGlobProc.h"
#include "database/UDoodad.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "turn/UHost.h"
#include "world/UPictureSizes.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a small three-region world with one shown front end, 50001, as the main map. A test
// changes settings or world state, calls Ground() to export a frame, and then reads the result
// from List or from the map element's Slaves. The settings it touches are global, so what SetUp
// changes here has to be undone in TearDown.
class FrontEndExportTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        USettings::FullDebug = true;
        // Regions 0 and 1 are land, 2 is sea.
        Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
        Dir.Write("Terrains/t1.ter", "UID = 1\r\nName = Sea\r\nKind = 2\r\n");
        // The definitions are loaded from the files written just above, so the writes come first.
        // The fixture owns the object; UTerrainDef::TerrainDefs only borrows it.
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        // Region 2 gets terrain 1, the one with Kind = 2. The winter picture test depends on this
        // difference between it and regions 0 and 1.
        URegionDefs::RegionDefs->Get(2)->SetTerrainType(1);
        UPictureSizes::Pictures = &Pictures;
        Pictures.Sizes = {{"NothingBitmap.bmp", {1, 1}}};
        // TearDown reads these back by position: 0 is the texture level, 3 the borders flag, 6
        // UseTexOnly. The flags are kept as 0 or 1 beside the integers. A setting inserted in the
        // middle shifts the later indexes, so both lists have to change together.
        Saved = {USettings::TextureLevel, USettings::sysMapBackTexSize, USettings::sysMenuBackTexSize,
                 USettings::RegionsBorders, USettings::FoWActivated, USettings::NoWinterBitmaps,
                 USettings::UseTexOnly};
        USettings::TextureLevel = 3;
        USettings::FoWActivated = false;
        USettings::NoWinterBitmaps = false;
        USettings::UseTexOnly = false;
        USettings::RegionsBorders = false;
        Map = AddDefinition(50001, 1);
        FrontEnd.MapBackTexture = "NothingBitmap.bmp";
        // Faction A has explored all three regions and all three are visible, so no region is dark
        // until a test makes another faction the current one.
        for (int32_t r = 0; r < 3; ++r) {
            A->SetRegionExplored(r);
            World->VisibleRegions.AddValue(r);
        }
        // No region is under the pointer. The pulsing test needs this, because a target under the
        // pointer keeps its plain colour.
        World->CursorRegion = -1;
        // The map screen shows the main map.
        States.OutState(stMainMenu);
        States.ToState(stMilitary);
    }
    // Restores the settings by their index in Saved and clears the two global pointers while their
    // objects still exist: Terrains and Pictures are members and go away with the fixture, after
    // this has run.
    void TearDown() override {
        USettings::TextureLevel = Saved[0];
        USettings::sysMapBackTexSize = Saved[1];
        USettings::sysMenuBackTexSize = Saved[2];
        USettings::RegionsBorders = Saved[3];
        USettings::FoWActivated = Saved[4];
        USettings::NoWinterBitmaps = Saved[5];
        USettings::UseTexOnly = Saved[6];
        UPictureSizes::Pictures = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        ExportTest::TearDown();
    }
    // Returns a borrowed pointer to the new definition, which FrontEnd owns. The raw pointer is
    // taken before the move because def is empty afterwards.
    TFrontEndDef* AddDefinition(int32_t uid, int32_t z) {
        auto def = std::make_unique<TFrontEndDef>();
        def->UID = uid;
        def->Z = z;
        def->Shown = true;
        def->Bitmap = "NothingBitmap.bmp";
        def->FrontEnd = &FrontEnd;
        TFrontEndDef* added = def.get();
        FrontEnd.Add(std::move(def));
        return added;
    }
    // The front ends' export of one frame; the main map's element.
    const TThing& Ground(int32_t frame = 0) {
        // The frame number drives the pulse of a target's colour; tests that don't care about it
        // use 0.
        Infos.FrameNumber = frame;
        // Fills List as well as the map's element, so cells(), SegmentLists() and the other
        // searches through List describe the latest call of Ground().
        FrontEnd.ExportData(&List);
        const TThing* map = FrontEnd.GetFEEByUID(50001, false);
        EXPECT_NE(map, nullptr);
        return *map;
    }
    // What the ground draws of a region at the origin: its picture's name,
    // "&Texture&", or nothing.
    std::vector<std::string> Drawn(const TThing& map) {
        // Keeps the order of the Slaves, so comparing the whole vector checks count and order too.
        // An index such as [2] means region 2 only while each region gives exactly one entry.
        std::vector<std::string> drawn;
        for (int32_t i = 0; i < map.Slaves.Count(); ++i) drawn.push_back(map.Slaves.Get(i)->Bitmap);
        return drawn;
    }
    // Gives the first slave with that picture, or null when the map does not draw it.
    const TSlaveThing* Picture(const TThing& map, const std::string& name) {
        for (int32_t i = 0; i < map.Slaves.Count(); ++i)
            if (map.Slaves.Get(i)->Bitmap == name) return map.Slaves.Get(i);
        return nullptr;
    }
    // Searches the slaves of each element in List, not just the map's, for the marker name that a
    // list of line segments carries in place of a picture.
    int32_t SegmentLists() {
        int32_t count = 0;
        for (int32_t i = 0; i < List.Count(); ++i)
            for (int32_t s = 0; s < List.Get(i)->Slaves.Count(); ++s)
                if (List.Get(i)->Slaves.Get(s)->Bitmap == "&SegmentList&") ++count;
        return count;
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    TFixedPictures Pictures;
    TFrontEndDef* Map = nullptr;
    std::vector<int32_t> Saved;
};

TEST_F(FrontEndExportTest, TheTextureLevelAndTheWeatherChooseWhatARegionShows) {
    TRegionDef& plain = *URegionDefs::RegionDefs->Get(0);
    // Level 1: 1024 wide is a texture; 1023 wide and 1000 high a picture.
    USettings::TextureLevel = 1;
    // The height of 10 shows that the width is enough by itself to choose the texture. The next
    // case, one pixel narrower but 1000 high, stays a picture, which puts the limit at a width of
    // 1024.
    plain.Width = 1024;
    plain.Height = 10;
    EXPECT_EQ(Drawn(Ground()), (std::vector<std::string>{"&Texture&", "00001Region.bmp", "00002Region.bmp"}));
    plain.Width = 1023;
    plain.Height = 1000;
    EXPECT_EQ(Drawn(Ground()), (std::vector<std::string>{"00000Region.bmp", "00001Region.bmp", "00002Region.bmp"}));
    // Weather 2: the land's winter pictures, not the sea's; weather 3 both.
    USettings::TextureLevel = 3;
    // The weather object has to be made before World->Weather() can be given values per region.
    World->NewWeather();
    for (int32_t r = 0; r < 3; ++r) World->Weather()->SetWeather(r, 2);
    EXPECT_EQ(Drawn(Ground()),
              (std::vector<std::string>{"Winter_00000Region.bmp", "Winter_00001Region.bmp", "00002Region.bmp"}));
    World->Weather()->SetWeather(2, 3);
    EXPECT_EQ(Drawn(Ground())[2], "Winter_00002Region.bmp");
    USettings::NoWinterBitmaps = true;
    // The weather of region 2 is still 3 here, so the setting outranks the weather.
    EXPECT_EQ(Drawn(Ground())[2], "00002Region.bmp");
    // Unexplored: the dark texture, nothing else of it.
    const bool savedExploration = USettings::rulExploration;
    // Saved does not cover this rule or the current faction, so the test keeps both and puts them
    // back itself.
    USettings::rulExploration = true;
    TFaction* player = World->CurrentFaction;
    World->CurrentFaction = B;
    // B knows region 1 alone, so regions 0 and 2 come out as dark textures while region 1 keeps
    // its picture.
    B->ExploredRegions = "010";
    B->SetRegionExplored(1);
    const TThing& fogged = Ground();
    EXPECT_EQ(Drawn(fogged), (std::vector<std::string>{"&Texture&", "00001Region.bmp", "&Texture&"}));
    // Text 0 of a texture slave is the texture's file. It is not taken from
    // FrontEnd.MapBackTexture, which SetUp set to NothingBitmap.bmp.
    EXPECT_EQ(fogged.Slaves.Get(0)->GetText(0), "MapBack.bmp");
    EXPECT_EQ(fogged.Slaves.Get(0)->ColorParams(0), UGlobProc::MakeARGB(64, 64, 64, 255));
    World->CurrentFaction = player;
    USettings::rulExploration = savedExploration;
}

// A decoration with z = 0 becomes a slave of the map's element, while one with z = 2 becomes an
// element of its own in List with that number as its layer. The looks() helper therefore searches
// both places.
TEST_F(FrontEndExportTest, DecorationsTakeTheirLayerAndTheirWinterPicture) {
    Dir.Write("Doodads/pines.dod", "UID = 0\r\nz = 0\r\nImageID = Pines.png\r\nAltImageID = SnowPines.png\r\n");
    Dir.Write("Doodads/mill.dod", "UID = 1\r\nz = 2\r\nImageID = Mill.png\r\n");
    TDoodadDefs doodads(Dir.File("Doodads"));
    // The global pointer refers to a local object, so it is cleared again before the test returns.
    UDoodad::DoodadDefs = &doodads;
    TRegionDef& plain = *URegionDefs::RegionDefs->Get(0);
    plain.Doodads.Add(std::make_unique<TDoodad>(0, 10, 20));
    plain.Doodads.Add(std::make_unique<TDoodad>(1, 30, 40));
    World->NewWeather();
    // Searching for "Pines" finds both Pines.png and SnowPines.png. The map's slaves are listed
    // before the separate elements, whatever their layers are.
    auto looks = [&](const TThing& map) {
        std::vector<std::string> seen;
        for (int32_t i = 0; i < map.Slaves.Count(); ++i)
            if (map.Slaves.Get(i)->Bitmap.find("Pines") != std::string::npos) seen.push_back(map.Slaves.Get(i)->Bitmap);
        for (int32_t i = 0; i < List.Count(); ++i)
            if (List.Get(i)->Bitmap == "Mill.png") seen.push_back("L" + std::to_string(List.Get(i)->Layer) + " Mill.png");
        return seen;
    };
    EXPECT_EQ(looks(Ground()), (std::vector<std::string>{"Pines.png", "L2 Mill.png"}));
    // Under snow the pines take their winter picture; the mill has none.
    World->Weather()->SetWeather(0, 3);
    EXPECT_EQ(looks(Ground()), (std::vector<std::string>{"SnowPines.png", "L2 Mill.png"}));
    plain.Doodads.Clear();
    UDoodad::DoodadDefs = nullptr;
}

TEST_F(FrontEndExportTest, AnOrder31TargetPulsesOverTwentyFiveFrames) {
    TGroupStruc rec;
    // Fills the whole record first; the fields set below would be lost if this ran after them.
    UGroup::InitGroupStruc(rec);
    rec.FactionUID = A->UID;
    rec.StartGameSpace = rec.EndGameSpace = UGameSim::MAINMAP;
    rec.StartSubSpace = rec.EndSubSpace = 0;
    std::unique_ptr<TGroup> stack = TGroup::Create(rec, 0);
    ASSERT_TRUE(stack);
    stack->SpecOrders.AddValue(31);
    stack->RedeployTarget = 1;
    // The selection borrows the stack, which is a local, and is reset to null at the end before
    // the stack is destroyed.
    World->SelGroup = stack.get();
    // F 6: P = trunc(100 - 6 x 100 / 12) = 50, 127; F 20: P = 33, 84.
    for (const auto& [frame, byte] : {std::pair{6, 127}, std::pair{20, 84}, std::pair{12, 255}}) {
        // The bytes are P percent of 255, cut to whole numbers: 50 gives 127 and 33 gives 84.
        // Frame 12 is back at 255, so the count starts again there, and frame 20 is 8 steps on:
        // trunc(100 - 8 x 100 / 12) = 33.
        const TSlaveThing* target = Picture(Ground(frame), "00001Region.bmp");
        ASSERT_NE(target, nullptr);
        // The first and third values pulse together, while the second and the fourth stay at 255.
        EXPECT_EQ(ExportTestSupport::Colour(target->Color),
                  std::to_string(byte) + ",255," + std::to_string(byte) + ",255")
            << frame;
    }
    // Not while the pointer is on it.
    World->CursorRegion = 1;
    // Frame 6 gave 127 above, so the white here comes from the pointer alone.
    EXPECT_EQ(Picture(Ground(6), "00001Region.bmp")->Color, UThing::OpaqueWhite);
    World->SelGroup = nullptr;
}

TEST_F(FrontEndExportTest, BordersAndRailwaysFromZoom30AndTheirCountCheck) {
    USettings::RegionsBorders = true;
    // Regions 1 and 2 have a border record per outline edge, region 0 none.
    TRegionCmns& commons = *World->RegionCmns();
    // Region 0 is left with no records although its definition has an outline. That is the
    // mismatch which the log line naming Plain reports further down.
    for (int32_t r = 0; r < 3; ++r) {
        TRegionCmn* common = commons.Get(r);
        common->Borders.Clear();
        for (int32_t e = 0; r > 0 && e < 4; ++e) common->Borders.Add(std::make_unique<TRegionInfos>(common));
    }
    // Marks one record out of the eight, so exactly one segment is expected to carry a border
    // picture.
    commons.Get(1)->Borders.Get(0)->BorderKind = 3;
    // The rail lane of the map (Plain to Ridge), built.
    commons.Get(0)->Railways.AddValue(0);
    // RailCopy holds one rail while this value is in BuiltLines; it is removed later to show when
    // the copy is rebuilt.
    URegionDefs::RegionDefs->BuiltLines.AddValue(1);
    const std::string mismatch = "borders infos while corresponding Region Def has";
    // One step below the limit neither the lines nor the count check appear, so the log stays
    // empty until zoom 30.
    Infos.Zoom = 29;
    Ground();
    EXPECT_EQ(SegmentLists(), 0);
    EXPECT_TRUE(LogWith(mismatch).empty());
    Infos.Zoom = 30;
    Ground();
    EXPECT_EQ(SegmentLists(), 2);
    // Regions 1 and 2 give four segments each, 2 x 4 = 8. ASSERT ends the test here if the count
    // differs, so the loop below can't read past the end.
    ASSERT_EQ(FrontEnd.BorderSegments.Count(), 8);
    int32_t drawn = 0;
    for (int32_t i = 0; i < 8; ++i) drawn += FrontEnd.BorderSegments.Get(i)->Text == "RedAlt32.bmp";
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(FrontEnd.RailCopy.Count(), 1);
    EXPECT_EQ(FrontEnd.RailCopy.Get(0)->Text, "Railway32.bmp");
    auto lines = LogWith(mismatch);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Plain"), std::string::npos);
    // The export clears both flags once it has rebuilt the lists, and later frames reuse what is
    // stored.
    EXPECT_FALSE(World->RefreshBorders);
    EXPECT_FALSE(World->RefreshRailways);
    // Rebuilt only on their flags.
    ClearLog();
    // The built line is gone, but no flag is set, so the next frame still shows the old rail and
    // does not repeat the count check.
    URegionDefs::RegionDefs->BuiltLines.Clear();
    Ground();
    EXPECT_TRUE(LogWith(mismatch).empty());
    EXPECT_EQ(FrontEnd.RailCopy.Count(), 1);
    World->RefreshBorders = World->RefreshRailways = true;
    Ground();
    EXPECT_EQ(LogWith(mismatch).size(), 1u);
    EXPECT_EQ(FrontEnd.RailCopy.Count(), 0);
}

TEST_F(FrontEndExportTest, BackgroundTilesCoverTheViewAtEachZoom) {
    USettings::sysMapBackTexSize = 64;
    // A name of its own lets the tiles be counted apart from the region pictures.
    FrontEnd.MapBackTexture = "MapBack64.png";
    auto tiles = [&](const TThing& map) {
        int32_t count = 0;
        for (int32_t i = 0; i < map.Slaves.Count(); ++i) count += map.Slaves.Get(i)->Bitmap == "MapBack64.png";
        return count;
    };
    Infos.Zoom = 100;
    // At zoom 100, 1024 / 64 = 16, plus 1 makes 17 the last column, so columns 0..17 are 18. The
    // 14 rows follow in the same way from 12 tiles of 64.
    EXPECT_EQ(tiles(Ground()), 18 * 14);
    // trunc(1024 / 64 / 50 x 100) + 1 = 33 and 25: columns 0..33, rows 0..25.
    Infos.Zoom = 50;
    EXPECT_EQ(tiles(Ground()), 34 * 26);
    // The main menu's background: 18 x 14 tiles of 64.
    USettings::sysMenuBackTexSize = 64;
    UFrontEnd::MAINMENUBACK = 50002;
    AddDefinition(50002, 90);
    FrontEnd.MenuBackTexture = "MenuBack64.png";
    States.ToState(stMainMenu);
    // Exported directly because Ground() expects the map's element, and the main menu is the
    // screen now.
    FrontEnd.ExportData(&List);
    const TThing* menu = FrontEnd.GetFEEByUID(50002, false);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Slaves.Count(), 18 * 14);
    UFrontEnd::MAINMENUBACK = -1;
}

TEST_F(FrontEndExportTest, ProgressBarAndStatusLineTiming) {
    const int32_t savedMessages = UFrontEnd::MESSAGES, savedScreen = UFrontEnd::VIRTUALSCR;
    UFrontEnd::MESSAGES = 50007;
    UFrontEnd::VIRTUALSCR = 50004;
    TFrontEndDef* messages = AddDefinition(50007, 130);
    // Fills entries 0 to 15 so that the next two land at 16 and 17, the indexes the bar reads.
    for (int32_t i = 0; i < 16; ++i) messages->VariousCoos.AddCoo(0, 0, 0);
    messages->VariousCoos.AddCoo(0, 600, 0); // 16: the bar's place
    messages->VariousCoos.AddCoo(4, 4, 0);   // 17: the cells' offset
    messages->EltCoos.AddCoo(-1, -1, 0);
    AddDefinition(50004, 150);
    // Replaces the whole table, so the entry for NothingBitmap.bmp is repeated. The width of 420
    // is what the centring below is computed from.
    Pictures.Sizes = {{"NothingBitmap.bmp", {1, 1}}, {"ProgressBackAlone.png", {420, 24}}, {"ProgressBar2.png", {4, 16}}};
    auto cells = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < List.Count(); ++i) count += List.Get(i)->Bitmap == "ProgressBar2.png";
        return count;
    };
    // A 30-day turn: day 7 gives round(7 x 100 / 30) = 23 cells, day 12 40.
    const int32_t savedDays = UGlobProc::DaysPerTurn;
    const bool savedWindows = USettings::inoUseNewWindowsCW, savedMessageWindows = USettings::inoUseNewMsgWindows;
    USettings::inoUseNewWindowsCW = USettings::inoUseNewMsgWindows = false;
    UGlobProc::DaysPerTurn = 30;
    World->Host()->Processing = true;
    // With Progress at -1 the bar follows the host's Day.
    World->Progress = -1;
    World->Host()->Day = 7;
    Ground();
    EXPECT_EQ(cells(), 23);
    World->Host()->Day = 12;
    Ground();
    EXPECT_EQ(cells(), 40);
    const TThing* back = nullptr;
    for (int32_t i = 0; i < List.Count(); ++i)
        if (List.Get(i)->Bitmap == "ProgressBackAlone.png") back = List.Get(i);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->X, (1024 - 420) / 2);
    EXPECT_EQ(back->Y, 600);
    // Style 2: one ring, moved right by round(40 x 150 / 100) = 60.
    FrontEnd.ProgressStyle = 2;
    messages->Params = {0, 0, 150};
    Ground();
    EXPECT_EQ(cells(), 0);
    const TThing* ring = nullptr;
    for (int32_t i = 0; i < List.Count(); ++i)
        if (List.Get(i)->Bitmap == "RingH.png") ring = List.Get(i);
    ASSERT_NE(ring, nullptr);
    // The bar's left edge 302, plus 4 from entry 17, plus the move of 60, makes 366.
    EXPECT_EQ(ring->X, (1024 - 420) / 2 + 4 + 60);
    FrontEnd.ProgressStyle = 1;
    // At day 0 the share is zero, and then the background is left out as well as the cells.
    World->Host()->Day = 0;
    Ground();
    EXPECT_EQ(cells(), 0);
    for (int32_t i = 0; i < List.Count(); ++i) EXPECT_NE(List.Get(i)->Bitmap, "ProgressBackAlone.png");
    // A module without the messages front end is broken.
    UFrontEnd::MESSAGES = 50077;
    Ground();
    // No definition has the UID 50077, and one export logs the failed lookup once.
    EXPECT_EQ(LogWith("Target front end definition not found, seeking front end UID:").size(), 1u);
    UFrontEnd::MESSAGES = 50007;
    World->Host()->Processing = false;
    UGlobProc::DaysPerTurn = savedDays;
    USettings::inoUseNewWindowsCW = savedWindows;
    USettings::inoUseNewMsgWindows = savedMessageWindows;

    // The status line: drawn for 2000 ms after its delay.
    auto status = [&]() -> const TThing* {
        for (int32_t i = 0; i < List.Count(); ++i)
            for (int32_t s = 0; s < List.Get(i)->Slaves.Count(); ++s)
                if (List.Get(i)->Slaves.Get(s)->GetText(0) == "Saved") return List.Get(i);
        return nullptr;
    };
    for (const auto& [delay, shown, gone] : {std::tuple{0, 1999, 2001}, std::tuple{1000, 2999, 3001}}) {
        // Each case tests 1 ms before and 1 ms after delay + 2000, counted from this moment; Now
        // is put back to it for the next case.
        const int64_t start = Now;
        World->ShowStatusText("Saved", int64_t(delay));
        Now = start + shown;
        Ground();
        const TThing* box = status();
        ASSERT_NE(box, nullptr) << delay;
        // The text (5 characters of 6 pixels) + 10 wide, centred, 80 below the
        // screen's picture (1 pixel high here).
        EXPECT_EQ(box->Slaves.Get(0)->Params[0], 40);
        EXPECT_EQ(box->X, (1024 - 40) / 2);
        EXPECT_EQ(box->Y, 81);
        Now = start + gone;
        Ground();
        EXPECT_EQ(status(), nullptr) << delay;
        Now = start;
    }
    UFrontEnd::MESSAGES = savedMessages;
    UFrontEnd::VIRTUALSCR = savedScreen;
}

} // namespace
