// The screen values of "Display.opt" and the command line of the background
// host.
#include "database/DbTest.h"

#include "platform/UPlatApp.h"
#include "shell/UDisplayOptions.h"
#include "shell/UMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both hooks to the real screen are replaced: the query reports 1920 x 1080, and a mode change is
// only noted in Switched. The tests therefore need no display and never alter one.
class DisplayOptionsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        UDisplayOptions::ResetDefaults();
        UDisplayOptions::QueryScreenSize = [](int32_t& width, int32_t& height) {
            width = 1920;
            height = 1080;
        };
        // The hook captures the fixture, so TearDown has to remove it before the fixture is gone.
        UDisplayOptions::ChangeDisplayMode = [this](int32_t width, int32_t height, int32_t frequency) {
            Switched.push_back({width, height, frequency});
        };
    }
    void TearDown() override {
        UDisplayOptions::QueryScreenSize = nullptr;
        UDisplayOptions::ChangeDisplayMode = nullptr;
        // The options and the command line are global, so they are reset here as well, for tests
        // that follow in the same process.
        UDisplayOptions::ResetDefaults();
        UPlatApp::SetCommandLine({});
        DbTest::TearDown();
    }
    void Load(const std::string& text) {
        // Releases the parser first, so that nothing held from an earlier Load answers for the
        // text just written. The case table writes the same file four times.
        TFileParser::Release();
        UDisplayOptions::LoadDisplayOptions(Dir.Write("Display.opt", text));
    }
    std::vector<std::vector<int32_t>> Switched;
};

} // namespace

TEST_F(DisplayOptionsTest, TheScreenKeysGiveTheDisplayValues) {
    using namespace UDisplayOptions;
    struct TCase {
        const char* Text;
        int32_t Width, Height, Frequency;
        bool Windowed, Borderless, FullScreen, Software;
    };
    // In the third case "wide" and 0 are no usable sizes and give way to the screen's 1920 x 1080,
    // 60 is raised to 75, and "yes" does not count as windowed. The fourth keeps its 100 as given.
    for (const TCase& c : {
             // No keys: the screen as found, a borderless maximised window.
             TCase{"", 1920, 1080, -1, false, true, false, true},
             TCase{"ScreenWidth = 1280  // comment\r\nScreenHeight = 1024\r\nWindowed = 1\r\nBorderless = 0\r\n"
                   "ScreenFrequency = default\r\nCursor = Hardware\r\n",
                   1280, 1024, -1, true, false, false, false},
             TCase{"ScreenWidth = wide\r\nScreenHeight = 0\r\nScreenFrequency = 60\r\nWindowed = yes\r\n", 1920, 1080,
                   75, false, true, false, true},
             TCase{"ScreenFrequency = 100\r\nBorderless = 1\r\nCursor = Software\r\n", 1920, 1080, 100, false, true,
                   false, true},
         }) {
        SCOPED_TRACE(c.Text);
        // Keys absent from a text must show their defaults: without the reset, Borderless = 0 of
        // the second case could carry over into the third, which does not name it.
        ResetDefaults();
        Load(c.Text);
        EXPECT_EQ(StartScreenWidth, 1920);
        EXPECT_EQ(StartScreenHeight, 1080);
        EXPECT_EQ(ScreenWidth, c.Width);
        EXPECT_EQ(ScreenHeight, c.Height);
        // Outside full screen the window takes the same size as the screen values.
        EXPECT_EQ(WindowWidth, c.Width);
        EXPECT_EQ(WindowHeight, c.Height);
        EXPECT_EQ(ScreenFrequency, c.Frequency);
        EXPECT_EQ(Windowed, c.Windowed);
        EXPECT_EQ(Borderless, c.Borderless);
        EXPECT_EQ(FullScreen, c.FullScreen);
        EXPECT_EQ(SoftwareCursor, c.Software);
    }
    // No case asks for full screen, so the display must not have been switched at all.
    EXPECT_TRUE(Switched.empty());
}

TEST_F(DisplayOptionsTest, FullScreenSwitchesTheDisplayInsteadOfSizingTheWindow) {
    Load("ScreenWidth = 1024\r\nScreenHeight = 768\r\nFullScreen = 1\r\nScreenFrequency = 85\r\n");
    EXPECT_TRUE(UDisplayOptions::FullScreen);
    // Exactly one switch, carrying all three values; 85 passes unchanged.
    EXPECT_EQ(Switched, (std::vector<std::vector<int32_t>>{{1024, 768, 85}}));
    // Zero shows that the window was left unsized, where the windowed cases copy the screen size.
    EXPECT_EQ(UDisplayOptions::WindowWidth, 0);
    EXPECT_EQ(UDisplayOptions::WindowHeight, 0);
}

TEST_F(DisplayOptionsTest, OnlyHostAndOneMoreParameterRunTheBackgroundHost) {
    struct TCase {
        std::vector<std::string> Params;
        bool Host;
    };
    // The first word must be "host" in any case and the count exactly two: one or three parameters
    // fail, and so does "modpath" with two.
    for (const TCase& c : {TCase{{"HOST", "Game/Game~AAA.trn"}, true}, TCase{{"Host", "x"}, true},
                           TCase{{"host"}, false}, TCase{{"host", "a", "b"}, false},
                           TCase{{"modpath", "MOX"}, false}, TCase{{}, false}}) {
        UPlatApp::SetCommandLine(c.Params);
        EXPECT_EQ(UMain::IsBackgroundHostCommand(), c.Host) << c.Params.size();
    }
}
