// The interface buttons read from the screen-layout files: defaults, layout
// variants by width, and the look-ups by UID and by action.
#include "database/DbTest.h"

#include "database/UButtonDefs.h"

#include <gtest/gtest.h>

namespace {

// Fixture with two screens: "Main" has a plain file and two variants, marked by "@" and a width,
// and "Other" has a plain file only. Each button image names the file it came from, so the list of
// images shows which files were read.
class ButtonDefsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Dir.Write("FrontEnd/Main.fte", "{ButtonDef}\r\nImage = Quit.bmp\r\nUpAction = Quit\r\nCapCoo = 4|5|6\r\n"
                                       "CapColor = 1|2|3|4\r\n{/ButtonDef}\r\n{ButtonDef}\r\nImage = Load.bmp\r\n"
                                       "OverImage = LoadOver.bmp\r\nHint = Load game\r\n{/ButtonDef}\r\n");
        Dir.Write("FrontEnd/Main@1280.fte", "{ButtonDef}\r\nImage = Wide.bmp\r\n{/ButtonDef}\r\n");
        Dir.Write("FrontEnd/Main@1024.fte", "{ButtonDef}\r\nImage = Narrow.bmp\r\n{/ButtonDef}\r\n");
        // This button has no Image, and its CapCoo holds one number, to bring out the defaults.
        // The line before the block belongs to no button.
        Dir.Write("FrontEnd/Other.fte", "x = 3\r\n{ButtonDef}\r\nCaption = Hi\r\nCapCoo = 9\r\n{/ButtonDef}\r\n");
    }
    std::vector<std::string> Images(const TListButtons& list) const {
        std::vector<std::string> images;
        for (int32_t i = 0; i < list.Count(); ++i) images.push_back(list.Items(i)->Image);
        return images;
    }
};

} // namespace

TEST_F(ButtonDefsTest, LayoutVariantsAndDefaults) {
    // A width of 1366 picks the 1280 variant, and only that file is read for Main. Other has no
    // variants, so its plain file is used.
    TListButtons wide(Dir.File("FrontEnd"), 1366, 768);
    EXPECT_EQ(Images(wide), (std::vector<std::string>{"Wide.bmp", "InvalidBitmap.bmp"}));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TListButtons.Create", "Invalid Image for button:", "InvalidBitmap.bmp", "", "Hi",
                                  "NoActionCoded"}),
                         Line(0, {"TListButtons.Create ", "2", " buttons definitions loaded, from", "2",
                                  " frontend files."})}));
    const TButtonDef& other = *wide.Items(1);
    // Missing Over and Down images are taken from the button's Image, which is itself the fallback
    // picture here.
    EXPECT_EQ(other.OverImage, "InvalidBitmap.bmp");
    EXPECT_EQ(other.DownImage, "InvalidBitmap.bmp");
    EXPECT_EQ(other.CapX, 9);
    EXPECT_EQ(other.CapY, 0);
    EXPECT_EQ(other.ScreenName, "Other");
    EXPECT_EQ(wide.Items(0)->ScreenName, "Main");
    // UIDs rise in the order in which the buttons are loaded.
    EXPECT_LT(wide.Items(0)->UID, other.UID);

    // No variant for 1600: every file of the screen.
    TListButtons all(Dir.File("FrontEnd"), 1920, 1080);
    EXPECT_EQ(Images(all),
              (std::vector<std::string>{"Quit.bmp", "Load.bmp", "Narrow.bmp", "Wide.bmp", "InvalidBitmap.bmp"}));
    const TButtonDef& quit = *all.Items(0);
    EXPECT_EQ(quit.UpAction, "Quit");
    EXPECT_EQ(quit.CapX, 4);
    EXPECT_EQ(quit.CapY, 5);
    // The first number is the lowest byte: 1|2|3|4 becomes 0x04030201.
    EXPECT_EQ(quit.CapColor, 0x04030201u);
    EXPECT_EQ(quit.ClickSound, "-1");
    EXPECT_EQ(quit.DisaImage, "NothingBitmap.bmp");
    const TButtonDef& load = *all.Items(1);
    EXPECT_EQ(load.OverImage, "LoadOver.bmp");
    EXPECT_EQ(load.DownImage, "Load.bmp");
    EXPECT_EQ(load.UpAction, "NoActionCoded");
    // A missing down image falls back to Load.bmp, so states 0 and 1 look alike here. States 3 and
    // 4 show the default of DisaImage, and 5, past the last state, gives the invalid picture.
    for (const auto& [state, image] : std::vector<std::pair<int32_t, std::string>>{
             {0, "Load.bmp"}, {1, "Load.bmp"}, {2, "LoadOver.bmp"}, {3, "NothingBitmap.bmp"},
             {4, "NothingBitmap.bmp"}, {5, "InvalidBitmap.bmp"}})
        EXPECT_EQ(load.GetImage(state), image) << state;
}

TEST_F(ButtonDefsTest, LookUps) {
    TListButtons list(Dir.File("FrontEnd"), 1920, 1080);
    // The UID is taken from the list, so the test does not depend on where the numbering starts.
    const int32_t load = list.Items(1)->UID;
    // The layout files set no parent, so the three buttons are placed under parent 7 by hand.
    list.Items(0)->Parent = 7;
    list.Items(1)->Parent = 7;
    list.Items(2)->Parent = 7;
    ClearLog();
    EXPECT_EQ(list.Fetch(load), list.Items(1));
    EXPECT_TRUE(list.IsButton(load));
    EXPECT_FALSE(list.IsButton(load + 1000));
    // The last argument selects the text to compare: 1 the UpAction, 2 the Hint. Buttons 1 and 2
    // both have "NoActionCoded", and the first match is returned.
    EXPECT_EQ(list.GetUIDFromAction(7, "NoActionCoded", 1), load);
    EXPECT_EQ(list.GetUIDFromAction(7, "Load game", 2), load);
    EXPECT_EQ(list.GetHint(load), "Load game");
    EXPECT_EQ(list.GetParent(load), 7);
    // With true an unknown UID gives an empty text and no log line; the same call with false below
    // logs it.
    EXPECT_EQ(list.GetUpAction(load + 1000, true), "");
    EXPECT_EQ(Log(), std::vector<std::string>{});
    USettings::FullDebug = true;
    EXPECT_EQ(list.Fetch(-3), nullptr);
    EXPECT_EQ(list.GetUpAction(load + 1000, false), "");
    // "Quit" exists, but under parent 7, so a search under parent 8 finds nothing and returns -1.
    EXPECT_EQ(list.GetUIDFromAction(8, "Quit", 1), -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TListButtons.Fetch", "Undefined button (unknown UID:", "-3", ")"}),
                         Line(2, {"TListButtons.GetUpAction", "Button UID", std::to_string(load + 1000), "not found"}),
                         Line(3, {"TListButtons.GetUIDFromAction", "action", "Quit", "has no button attached"})}));
}
