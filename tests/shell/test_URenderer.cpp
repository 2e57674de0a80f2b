// The renderer and the picture half of the media librarian: frames drawn
// off-screen from code-built display lists and read back (a PNG of the frame
// is saved in the test temporary folder on a mismatch), the view's zoom and
// scroll, picking, brightness, the failure of a frame, and the texture cache.
#include "database/DbTest.h"
#include "shell/ShellPictures.h"

#include "core/UFontHandler.h"
#include "core/UFrontEndVars.h"
#include "core/UGeometry.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatScreen.h"
#include "platform/UPlatWindow.h"
#include "shell/UMediaLibrarian.h"
#include "shell/URenderer.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

using ShellPictures::Rgba;

namespace {

constexpr uint32_t FrameBlack = Rgba(0, 0, 0), FrameRed = Rgba(255, 0, 0), FrameWhite = Rgba(255, 255, 255);

class RenderTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        Window = UPlatWindow::TPlatWindow::Create("Render", 64, 48, error);
        ASSERT_TRUE(Window) << error;
        ASSERT_TRUE(Screen.Init(error)) << error;
        Saved = {USettings::BrigthnessLevel, USettings::ZoomOut,       USettings::ZoomIn,
                 USettings::ScrollAmount,    USettings::ScrollIncrease, USettings::ScrollDelay,
                 USettings::MemUsage,        UGameSim::MAINMAP,         USettings::TextLengthCoeff};
        USettings::BrigthnessLevel = 0;
        USettings::ZoomOut = 20;
        USettings::ZoomIn = 100;
        USettings::TextLengthCoeff = 100;
        UGameSim::MAINMAP = 50001;
        Dir.Write("Graphics/NothingBitmap.bmp", "");
        ShellPictures::Solid(Dir.File("Graphics/NothingBitmap.bmp"), 1, 1, Rgba(255, 0, 255));
        UThing::ClearReportedBitmaps();
    }
    void TearDown() override {
        Renderer.reset();
        Librarian.reset();
        UFontHandler::FontTable = nullptr;
        Screen.Release();
        Window.reset();
        USettings::BrigthnessLevel = Saved[0];
        USettings::ZoomOut = Saved[1];
        USettings::ZoomIn = Saved[2];
        USettings::ScrollAmount = Saved[3];
        USettings::ScrollIncrease = Saved[4];
        USettings::ScrollDelay = Saved[5];
        USettings::MemUsage = Saved[6];
        UGameSim::MAINMAP = Saved[7];
        USettings::TextLengthCoeff = Saved[8];
        UThing::ClearReportedBitmaps();
        DbTest::TearDown();
    }
    std::string Picture(const std::string& name) const { return Dir.File("Graphics/" + name); }
    // The librarian of the pictures written so far and a renderer of the view.
    void Start(int32_t width, int32_t height) {
        Librarian = std::make_unique<TMediaLibrarian>(Dir.File("Graphics"), &Screen);
        TRendererSetup setup;
        setup.ViewWidth = width;
        setup.ViewHeight = height;
        setup.Librarian = Librarian.get();
        setup.Screen = &Screen;
        setup.OnThingPressed = [this](const TParamsGen& p) { Pressed.push_back(p); };
        setup.OnThingReleased = [this](const TParamsGen& p) { Released.push_back(p); };
        Renderer = std::make_unique<TRenderer>(setup);
        Renderer->Things = &List;
        ClearLog();
    }
    TThing& Add(int32_t uid, const std::string& bitmap, int32_t x, int32_t y, int32_t layer, bool clickable = false) {
        TThingStruc s;
        UThing::FillThingStruc(&List, x, y, uid, 1, 0, 0, bitmap, layer, -1, clickable, 255, 255, 255, 255, s);
        List.Add(std::make_unique<TGameElt>(s));
        return *List.Get(List.Count() - 1);
    }
    void Draw() {
        List.SortUp();
        ASSERT_TRUE(Renderer->DrawFrame());
    }
    // The pixel of the frame; the frame is saved as a PNG when it differs.
    void ExpectPixel(int32_t x, int32_t y, uint32_t expected) {
        const uint32_t found = Screen.ReadPixel(x, y);
        EXPECT_EQ(found, expected) << "pixel " << x << "," << y;
        if (found != expected) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            Screen.SavePNG(::testing::TempDir() + "/" + info->name() + ".png");
        }
    }
    int32_t Pick(int32_t x, int32_t y, std::string* name = nullptr) {
        std::string found;
        const int32_t uid = Renderer->GetThingUIDAtPos(x, y, found, true, false);
        if (name) *name = found;
        return uid;
    }

    std::unique_ptr<UPlatWindow::TPlatWindow> Window;
    UPlatScreen::TPlatScreen Screen;
    std::unique_ptr<TMediaLibrarian> Librarian;
    std::unique_ptr<TRenderer> Renderer;
    TListThings List{"Lst DataParser"};
    std::vector<TParamsGen> Pressed, Released;
    std::vector<int32_t> Saved;
};

} // namespace

TEST_F(RenderTest, MapAndInterfaceLayersAndAnimationFrames) {
    ShellPictures::Solid(Picture("Red.png"), 8, 8, FrameRed);
    ShellPictures::Sheet(Picture("Anim.png"), 4, 1, 4, 4);
    Dir.Write("Graphics/Anim.ini", "Frame = 4\r\n");
    Start(1280, 120);
    Renderer->Infos->Zoom = 50;
    Add(1, "Red.png", 1200, 1040, 10);  // map: ((1200 - 1000) x 50 / 100, (1040 - 1000) x 50 / 100)
    Add(2, "Red.png", 1200, 60, 120);   // interface: as given, full size
    Add(3, "Anim.png", 37, 100, 120);   // animated: frame 1000 + 37
    Add(4, "Anim.png", 50, 100, 120).Frame = 3;
    Renderer->FrameCount = 1000;
    Draw();
    ExpectPixel(100, 20, FrameRed);
    ExpectPixel(103, 23, FrameRed);
    ExpectPixel(104, 20, FrameBlack);
    ExpectPixel(99, 20, FrameBlack);
    ExpectPixel(1200, 60, FrameRed);
    ExpectPixel(1207, 67, FrameRed);
    ExpectPixel(1208, 60, FrameBlack);
    ExpectPixel(37, 100, ShellPictures::TileColor(1037 % 4));
    ExpectPixel(50, 100, ShellPictures::TileColor(3));
}

TEST_F(RenderTest, TilesByFrameFacingAndSuffix) {
    ShellPictures::Sheet(Picture("Sheet.png"), 4, 8, 4, 4);
    Dir.Write("Graphics/Sheet.ini", "Frame = 4\r\nFacing = 8\r\nPace = 50\r\n");
    ShellPictures::Sheet(Picture("Fixed.png"), 4, 1, 4, 4);
    Dir.Write("Graphics/Fixed.ini", "TileWidth = 4\r\nAnimated = 0\r\n");
    Start(64, 48);
    TThing& t = Add(1, "Sheet.png", 0, 0, 120);
    t.Frame = 10;
    t.Heading = 135; // facing 3
    t.AddImage(20, 0, "Fixed.png|3");
    Draw();
    ExpectPixel(1, 1, ShellPictures::TileColor(13)); // (10 x 50 / 100) mod 4 + 4 x 3
    ExpectPixel(21, 1, ShellPictures::TileColor(3));

    TMediaInfo info;
    info.FrameCount = 4;
    info.Facings = 4;
    info.Pace = 50;
    info.Animated = true;
    EXPECT_EQ(TMediaLibrarian::ComputeTile(info, 10, 3), 5); // 1 + 4 x (3 div 2)
    info.FrameCount = 0;                                     // read as 1
    EXPECT_EQ(TMediaLibrarian::ComputeTile(info, 10, 3), 1);
    info.Animated = false;
    info.FrameCount = 4;
    info.Facings = 8;
    EXPECT_EQ(TMediaLibrarian::ComputeTile(info, 10, 3), 12);
}

TEST_F(RenderTest, ZoomScrollAndViewCommands) {
    Start(1280, 1024);
    TRenderInfos& v = *Renderer->Infos;
    v.Zoom = 50;
    v.ScrollX = -1000;
    Renderer->ZoomBy(-99);
    EXPECT_EQ(v.Zoom, 100);
    EXPECT_EQ(v.ScrollX, 640 - (640 * 100 / 50 + 1000));
    EXPECT_TRUE(v.ZoomChanged);
    Add(1, "NothingBitmap.bmp", 0, 0, 120).AddImage(0, 0, "&CmdMapView&|400|-1|0|0");
    const int32_t scrollY = v.ScrollY;
    Draw();
    EXPECT_EQ(v.ScrollX, 240);
    EXPECT_EQ(v.ScrollY, scrollY);
    USettings::ZoomOut = 1;
    Renderer->ZoomBy(5);
    EXPECT_EQ(USettings::ZoomOut, 2);
    EXPECT_EQ(v.Zoom, 100);
    Renderer->ZoomBy(-500);
    EXPECT_EQ(v.Zoom, 2);
    int32_t key = 35; // End
    Renderer->KeyDown(key, 0);
    EXPECT_EQ(v.Zoom, 100);
    Renderer->MouseDown(UPlatWindow::mbMiddle, 0, 10, 10);
    EXPECT_EQ(v.Zoom, 2);
}

TEST_F(RenderTest, PickingOrderBoxesAndTransparency) {
    ShellPictures::Solid(Picture("Box.bmp"), 10, 10, FrameRed);
    std::vector<uint32_t> soft(100);
    for (int32_t i = 0; i < 100; ++i) soft[size_t(i)] = i % 10 < 5 ? Rgba(0, 255, 0, 20) : Rgba(0, 255, 0, 255);
    ShellPictures::Save(Picture("Soft.png"), 10, 10, soft);
    Start(640, 480);
    Add(5, "Box.bmp", 0, 0, 120, true);
    Add(9, "Box.bmp", 5, 0, 120, true);
    Add(12, "Soft.png", 100, 0, 120, true);
    Add(20, "Box.bmp", 200, 0, 120, true);
    Add(30, "Box.bmp", 300, 0, 120, true).AddImageEx("Box.bmp", 20, 0, true, 31, false, 100, -1);
    Add(-1, "Box.bmp", 400, 0, 120, true);
    Draw();
    EXPECT_EQ(Pick(7, 3), 9); // one layer: the larger UID
    EXPECT_EQ(Pick(2, 3), 5);
    EXPECT_EQ(Pick(102, 3), 50001); // alpha 20, below the solidity 31
    EXPECT_EQ(Pick(107, 3), 12);
    EXPECT_EQ(Pick(209, 9), 20);
    EXPECT_EQ(Pick(210, 9), 50001);
    std::string name;
    EXPECT_EQ(Pick(330, 10, &name), 31); // a sub-element's box takes one more pixel
    EXPECT_EQ(name, "Box.bmp");
    EXPECT_EQ(Renderer->Infos->HoverSlaveUID, 31);
    EXPECT_EQ(Renderer->Infos->HoverUID, 30);
    EXPECT_EQ(Renderer->DebugMessage, "Slave: Box.bmp 31");
    EXPECT_EQ(Pick(600, 400, &name), 50001);
    EXPECT_EQ(name, "NothingBitmap.bmp");
    EXPECT_EQ(Renderer->DebugMessage, "On main map");
    EXPECT_EQ(List.Get(0)->UID, -1); // the drawing order again

    Renderer->MouseDown(UPlatWindow::mbLeft, 0, 405, 5);
    Renderer->MouseUp(UPlatWindow::mbLeft, 0, 405, 5);
    Renderer->MouseDown(UPlatWindow::mbLeft, 0, 207, 5);
    Renderer->MouseUp(UPlatWindow::mbRight, 0, 600, 400);
    EXPECT_EQ(Pressed, (std::vector<TParamsGen>{{20, 0}}));
    EXPECT_EQ(Released, (std::vector<TParamsGen>{{-1, 0}, {50001, 1}}));
}

TEST_F(RenderTest, BrightnessDarkensPicturesAndTexts) {
    ShellPictures::Solid(Picture("White.png"), 4, 4, FrameWhite);
    TZUFonts fonts;
    auto font = std::make_unique<TZUFont>();
    font->FaceName = "DejaVu Sans";
    font->Size = 14;
    fonts.Add(std::move(font));
    UFontHandler::FontTable = &fonts;
    Start(64, 48);
    USettings::BrigthnessLevel = -50;
    Add(1, "White.png", 0, 0, 120).AddPlainText("MW", "0", 10, 10, FrameWhite);
    Draw();
    ExpectPixel(1, 1, Rgba(127, 127, 127));
    uint32_t brightest = 0;
    for (int32_t y = 10; y < 40; ++y)
        for (int32_t x = 10; x < 50; ++x) brightest = std::max(brightest, Screen.ReadPixel(x, y) & 0xFFu);
    EXPECT_EQ(brightest, 127u);
    int32_t key = 33; // Page Up
    Renderer->KeyDown(key, UPlatWindow::ssShift);
    EXPECT_EQ(USettings::BrigthnessLevel, -45);
}

TEST_F(RenderTest, OtherCharacterSetsDrawTheThreeFontChoicesInFontTwo) {
    Start(64, 48);
    const int32_t savedLanguage = USettings::Language;
    const struct {
        int32_t Language;
        const char* Expected;
    } cases[] = {{0, "378"}, {4, "222"}, {5, "378"}, {6, "222"}};
    for (const auto& c : cases) {
        UFrontEndVars::FontChoices[0] = "3";
        UFrontEndVars::FontChoices[1] = "7";
        UFrontEndVars::FontChoices[2] = "8";
        USettings::Language = c.Language;
        Renderer->Render();
        EXPECT_EQ(UFrontEndVars::FontChoices[0] + UFrontEndVars::FontChoices[1] + UFrontEndVars::FontChoices[2],
                  c.Expected)
            << "language " << c.Language;
        EXPECT_EQ(UFrontEndVars::FontChoiceDefault, "0");
    }
    USettings::Language = savedLanguage;
    UFrontEndVars::FontChoices[0] = "3";
    UFrontEndVars::FontChoices[1] = "7";
    UFrontEndVars::FontChoices[2] = "8";
}

TEST_F(RenderTest, AFailingFrameIsLoggedAndCounted) {
    ShellPictures::Solid(Picture("Box.bmp"), 4, 4, FrameRed);
    Start(64, 48);
    Add(1, "Box.bmp", 0, 0, 120);
    Renderer->BurstCount = 100;
    Renderer->Infos->FrameNumber = 1;
    Renderer->OnStep = [](const std::string&) { throw std::runtime_error("boom"); };
    UPlatDialogs::SetDefaultAnswer(UPlatDialogs::mrNo);
    UPlatDialogs::ClearHistory();
    EXPECT_FALSE(Renderer->DrawFrame());
    ASSERT_EQ(UPlatDialogs::History().size(), 1u);
    EXPECT_EQ(UPlatDialogs::History()[0].Message,
              "DirectX to Renderer invalid call (Burst Mode) [ Prep'ing Thing Box.bmp ] \n\rWould you like to "
              "terminate the application?");
    EXPECT_EQ(Log().back(),
              Line(0, {"Renderer unexpected exception", "boom", "try:", "100", "Prep'ing Thing Box.bmp"}));
    EXPECT_EQ(Renderer->BurstCount, 101);
}

TEST_F(RenderTest, EdgeScrollWaitsThenSpeedsUp) {
    Start(640, 480);
    USettings::ScrollDelay = 100;
    USettings::ScrollIncrease = 2;
    USettings::ScrollAmount = 20;
    int64_t now = 0;
    Renderer->Clock = [&now] { return now; };
    TRenderInfos& v = *Renderer->Infos;
    v.ScrollEnabled = true;
    Renderer->MouseX = 300;
    Renderer->MouseY = 200;
    Renderer->EdgeScroll(); // inside: the timer follows
    Renderer->MouseX = 3;
    now = 50;
    Renderer->EdgeScroll();
    EXPECT_EQ(v.ScrollX, -1000);
    now = 100;
    Renderer->EdgeScroll();
    EXPECT_EQ(v.ScrollX, -998);
    now = 120;
    Renderer->EdgeScroll();
    EXPECT_EQ(v.ScrollX, -994);
    Renderer->MouseX = 300;
    Renderer->EdgeScroll();
    EXPECT_EQ(v.ScrollSpeed, 0);
    EXPECT_EQ(v.ScrollX, -994);
}

TEST_F(RenderTest, APieChartDrawsItsSectorsAndEdgesAndIsFoundInsideItsDisc) {
    Start(200, 120);
    Renderer->Infos->ScrollX = Renderer->Infos->ScrollY = 0;
    const uint32_t green = Rgba(0, 255, 0), blue = Rgba(0, 0, 255);
    // Radius 40, 32 triangles a circle, edges 4 wide, centred at (40, 40)
    // inside an element at (20, 10): the centre is (60, 50).
    auto pie = [&](int32_t edgeWidth) {
        List.Clear();
        Add(70, "NothingBitmap.bmp", 20, 10, 120, true)
            .AddPieChart(77, {40, 32, edgeWidth, 40, 40}, blue,
                         {{FrameWhite, 20}, {green, 30}, {FrameRed, 50}});
        Draw();
    };
    pie(4);
    // Half the radius out: f 0.1 white, f 0.35 green, f 0.75 red.
    ExpectPixel(44, 38, FrameWhite);
    ExpectPixel(72, 34, green);
    ExpectPixel(60, 70, FrameRed);
    // The boundaries (f 0 to the left, f 0.2, f 0.5 to the right) and the
    // rim in the edge colour; nothing outside the pie.
    ExpectPixel(35, 50, blue);
    ExpectPixel(54, 31, blue);
    ExpectPixel(85, 50, blue);
    ExpectPixel(60, 88, blue);
    ExpectPixel(60, 93, FrameBlack);
    pie(0);
    ExpectPixel(35, 51, FrameRed);
    ExpectPixel(60, 88, FrameRed);
    ExpectPixel(85, 49, green);
    // The pie is under the pointer inside its disc only.
    EXPECT_EQ(Pick(90, 50), 77);
    EXPECT_EQ(Renderer->Infos->HoverUID, 70);
    EXPECT_EQ(Pick(96, 86), 50001);
}

TEST_F(RenderTest, SegmentsRectanglesLinesTrianglesAndMagenta) {
    ShellPictures::Solid(Picture("Red.png"), 4, 4, FrameRed);
    ShellPictures::Solid(Picture("Blue.png"), 4, 4, Rgba(0, 0, 255));
    std::vector<uint32_t> keyed(16);
    for (int32_t i = 0; i < 16; ++i) keyed[size_t(i)] = i % 4 < 2 ? Rgba(255, 0, 255) : FrameRed;
    ShellPictures::Save(Picture("Keyed.bmp"), 4, 4, keyed);
    Start(200, 100);
    Renderer->Infos->ScrollX = Renderer->Infos->ScrollY = 0;
    TSegments segments;
    segments.Add(std::make_unique<TSegment>(10, 10, 0, 40, 10, 0));
    segments.Add(std::make_unique<TSegment>(60, 10, 0, 60, 40, 0));
    segments.Get(0)->Text = "Red.png";
    segments.Get(1)->Text = "Blue.png";
    TTriangles triangles;
    triangles.Add(std::make_unique<TTriangle>(120, 50, 0, 150, 50, 0, 120, 80, 0));
    TThing& t = Add(1, "Keyed.bmp", 180, 80, 120);
    t.AddSegmentList(&segments, 6, "", FrameWhite, false, false); // each segment its own picture
    t.AddRectangle(-80, -70, 10, 8, FrameWhite, Rgba(0, 255, 0), -1);
    t.AddLine(-180, -30, -160, -30, FrameWhite, 1, "", 0);
    t.AddTexture(0, 0, Rgba(255, 255, 0), &triangles, 0, 0, 10, 10, "NothingBitmap.bmp");
    Draw();
    ExpectPixel(12, 12, FrameRed); // along the first segment, 6 pixels across
    ExpectPixel(38, 15, FrameRed);
    ExpectPixel(25, 17, FrameBlack);
    ExpectPixel(45, 12, FrameBlack);
    ExpectPixel(57, 25, Rgba(0, 0, 255)); // turned a quarter clockwise
    ExpectPixel(62, 25, FrameBlack);
    ExpectPixel(100, 10, FrameWhite); // outline over the fill
    ExpectPixel(104, 14, Rgba(0, 255, 0));
    ExpectPixel(109, 17, FrameWhite);
    ExpectPixel(110, 10, FrameBlack);
    ExpectPixel(0, 50, FrameWhite);
    ExpectPixel(20, 50, FrameWhite);
    ExpectPixel(21, 50, FrameBlack);
    ExpectPixel(122, 52, Rgba(255, 255, 0));
    ExpectPixel(181, 81, FrameBlack); // magenta is transparent
    ExpectPixel(183, 81, FrameRed);
}

TEST_F(RenderTest, PicturesThatCannotBeDrawn) {
    Dir.Write("Graphics/Broken.png", "not a picture");
    Dir.Write("Graphics/NothingBitmap.bmp", "no picture either");
    Start(64, 48);
    Librarian->Draw("Broken.png", 0, 0, FrameWhite, 0, 0, 100);
    TSegments segments;
    segments.Add(std::make_unique<TSegment>(0, 0, 0, 10, 0, 0));
    segments.Get(0)->Text = "Broken.png";
    Librarian->DrawSegments(segments, 4, false);
    Librarian->Draw("Ghost.png", 0, 0, FrameWhite, 0, 0, 100);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TMediaInfo.GetImage", "Unable to get the texture", "broken"}),
                         Line(0, {"TMediaLibrarian.Draw:", "Unable to find image ", "Broken.png"}),
                         Line(2, {"TMediaInfo.GetImage", "Unable to get the texture", "broken"}),
                         Line(2, {"TMediaLibrarian.DrawSegments:", "Unable to find image ", "Broken.png"}),
                         Line(0, {"TMediaLibrarian.GetMediaInfo:", "Unable to find MediaInfo for image: ",
                                  "ghost.png"}),
                         Line(2, {"TMediaInfo.GetImage", "Unable to get the texture", "nothingbitmap"}),
                         Line(0, {"TMediaLibrarian.Draw:", "Unable to find image ", "Ghost.png"})}));
}

TEST_F(RenderTest, UnusedTexturesGoWhenMemoryRunsShort) {
    for (const char* name : {"A.png", "B.png", "C.png", "D.png"}) ShellPictures::Solid(Picture(name), 2, 2, FrameRed);
    Start(64, 48);
    TMediaLibrarian& m = *Librarian;
    int64_t now = 0, physicalReads = 0, base = 0;
    m.Clock = [&now] { return now; };
    auto loaded = [&m] {
        int64_t n = 0;
        for (const char* name : {"a", "b", "c", "d"}) n += m.FastFind(name)->IsLoaded() ? 1 : 0;
        return n;
    };
    m.MemoryUsedKB = [&] { return base + 100 * loaded(); };
    m.PhysicalMemoryKB = [&physicalReads] {
        ++physicalReads;
        return int64_t(1000);
    };
    USettings::MemUsage = 50; // the limit: 500 kB
    // Textures load below the limit; the memory is checked once a second.
    const int32_t creation = m.Elapsed();
    for (const auto& [name, at] : std::vector<std::pair<std::string, int64_t>>{
             {"A.png", 500}, {"B.png", 1500}, {"C.png", 2000}, {"D.png", 2600}}) {
        now = at - creation;
        ASSERT_NE(m.GetImage(name), nullptr);
    }
    EXPECT_EQ(physicalReads, 2);
    base = 300;
    // Unused for 100, 50, 30 and 5 seconds: 80 s first, then 40 s while
    // still above the limit, and there it ends.
    for (const auto& [name, used] :
         std::vector<std::pair<std::string, int32_t>>{{"a", 0}, {"b", 50000}, {"c", 70000}, {"d", 95000}})
        m.FastFind(name)->LastUse = used;
    now = 100000 - creation;
    m.FreeTextures();
    EXPECT_FALSE(m.FastFind("a")->IsLoaded());
    EXPECT_FALSE(m.FastFind("b")->IsLoaded());
    EXPECT_TRUE(m.FastFind("c")->IsLoaded());
    // Still above after 40 s: 20 s goes too.
    base = 1000;
    m.FreeTextures();
    EXPECT_FALSE(m.FastFind("c")->IsLoaded());
    EXPECT_TRUE(m.FastFind("d")->IsLoaded());
    EXPECT_TRUE(m.RemoveTexture("D.png"));
    EXPECT_FALSE(m.RemoveTexture("D.png"));

    for (const auto& [screen, layout] :
         std::vector<std::pair<int32_t, int32_t>>{{1366, 1280}, {1000, 1024}, {1920, 1600}, {1152, 1152}})
        EXPECT_EQ(TMediaLibrarian::GetLayoutWidth(screen), layout) << screen;
}
