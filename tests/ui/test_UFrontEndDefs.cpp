// The front-end definitions: the definition files of a folder read at
// start-up (faults dropped with their critical lines), width variants, the
// anchor, the button slots and the minimap, the main map's region lists and
// the look-ups.
#include "presentation/ExportTestSupport.h"

#include "database/UButtonDefs.h"
#include "database/UMediaCatalog.h"
#include "settings/USettings.h"
#include "ui/UFrontEnd.h"
#include "ui/UZulDxComponents.h"
#include "world/UPictureSizes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The picture sizes both libraries give (front ends and buttons).
class TSizedPictures : public TPictureSizes, public TMediaCatalog {
public:
    bool KnowsPicture(const std::string& name) override { return Sizes.count(name) != 0; }
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes;
    // Asks count first because the index operator would insert an unknown name with the size 0 by
    // 0, and KnowsPicture would then answer true for it.
    int32_t GetTileWidth(const std::string& name) override { return Sizes.count(name) ? Sizes[name].first : 0; }
    int32_t GetTileHeight(const std::string& name) override { return Sizes.count(name) ? Sizes[name].second : 0; }
};

// A definition file: the needed keys, then the extra lines.
std::string Fte(int32_t uid, const std::string& bitmap, int32_t x, int32_t y, int32_t capacity,
                const std::string& extra = "") {
    std::string text = "UID = " + std::to_string(uid) + "\r\nBitmap = " + bitmap + "\r\nx = " + std::to_string(x) +
                       "\r\ny = " + std::to_string(y) + "\r\nz = 1\r\nCapacity = " + std::to_string(capacity) + "\r\n";
    // Numbers run from 1 to the capacity: a capacity of 2 adds "Coo1 = 1|0|0" and "Coo2 = 2|0|0",
    // a capacity of 0 adds nothing.
    for (int32_t i = 1; i <= capacity; ++i) text += "Coo" + std::to_string(i) + " = " + std::to_string(i) + "|0|0\r\n";
    return text + extra;
}

// The variables that loading a definition file may bind to its UID. SetUp saves and TearDown
// restores them by position in this array; a kind left out would carry a UID from one test into
// the next.
int32_t* const Kinds[] = {&UFrontEnd::MAINMAP,  &UFrontEnd::STACKWIN, &UFrontEnd::MINIMAP,  &UFrontEnd::MAINBAR,
                          &UFrontEnd::MAPFRAME, &UFrontEnd::MAINMENU, &UFrontEnd::OPTIONS,  &UFrontEnd::LEDGER,
                          &UFrontEnd::MESSAGES, &UFrontEnd::MAINMENUBACK, &UFrontEnd::VIRTUALSCR};

// Starts each test with unbound kinds and two known pictures, then lets Load build the buttons and
// the front ends from texts. The tests read the outcome from the database and from the log, where
// Said looks at critical lines only and LogWith is used for the others.
class FrontEndDefsTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        USettings::FullDebug = true; // the faults below are critical
        for (int32_t* kind : Kinds) {
            SavedKinds.push_back(*kind);
            *kind = -1;
        }
        // TearDown reads these back by index, 0 to 4, so both places must keep the same order.
        Saved = {USettings::rulCommerceMode, USettings::rulColonialMode, USettings::sysMenuBackTexSize,
                 USettings::sysGameSimWidth, USettings::sysGameSimHeight};
        SavedNewWindows = USettings::inoUseNewWindowsCW;
        USettings::inoUseNewWindowsCW = true;
        // The anchor and minimap results below are worked out from these sizes; a picture of any
        // other name measures 0 by 0.
        Pictures.Sizes = {{"Panel.png", {200, 100}}, {"Minimap.bmp", {200, 209}}};
        UPictureSizes::Pictures = &Pictures;
        UMediaCatalog::Catalog = &Pictures;
    }
    void TearDown() override {
        // Buttons lives on until the fixture is destroyed, so only the global pointer to it is
        // cleared. The front ends go while the picture libraries are still set.
        UButtonDefs::ListButtons = nullptr;
        Loaded.reset();
        UPictureSizes::Pictures = nullptr;
        UMediaCatalog::Catalog = nullptr;
        USettings::inoUseNewWindowsCW = SavedNewWindows;
        USettings::rulCommerceMode = Saved[0];
        USettings::rulColonialMode = Saved[1];
        USettings::sysMenuBackTexSize = Saved[2];
        USettings::sysGameSimWidth = Saved[3];
        USettings::sysGameSimHeight = Saved[4];
        for (size_t i = 0; i < SavedKinds.size(); ++i) *Kinds[i] = SavedKinds[i];
        ExportTest::TearDown();
    }
    // The files in a folder of their own, its buttons read as at start-up,
    // then the database for the view.
    TFrontEnd& Load(const std::vector<std::pair<std::string, std::string>>& files, int32_t width = 1024,
                    int32_t height = 768) {
        // The counter rises once per call and the writes below reuse the new number, so a second
        // Load in a test does not read the files of the first.
        const std::string folder = Dir.File("FrontEnd" + std::to_string(++Folders));
        // Makes the folder exist even for an empty list of files. It does not count as a front-end
        // file: eleven definition files are reported as "from 11".
        Dir.Write("FrontEnd" + std::to_string(Folders) + "/.keep", "");
        for (const auto& [name, text] : files) Dir.Write("FrontEnd" + std::to_string(Folders) + "/" + name, text);
        UButtonDefs::ListButtons = nullptr;
        // This ends the database that an earlier Load returned; a reference to it must not be used
        // after the next call.
        Loaded.reset();
        Buttons = std::make_unique<TListButtons>(folder, width, height);
        // Has to be set before the front ends are built, since their button slots carry the UIDs
        // of the buttons in this list.
        UButtonDefs::ListButtons = Buttons.get();
        // Drops what reading the buttons logged, so that the checks see the lines of the front
        // ends alone.
        ClearLog();
        // The height comes before the width here, the reverse of the button list above.
        Loaded = std::make_unique<TFrontEnd>(folder, height, width);
        return *Loaded;
    }
    // The critical lines, blanks squeezed.
    std::vector<std::string> Critical() const {
        std::vector<std::string> found;
        for (const std::string& line : Log()) {
            if (line.find("[Critical") == std::string::npos) continue;
            std::string squeezed;
            for (char c : line)
                if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
            found.push_back(squeezed);
        }
        return found;
    }
    // The text must be written with single blanks, as the lines it is compared with are already
    // squeezed.
    bool Said(const std::string& text) const {
        for (const std::string& line : Critical())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TSizedPictures Pictures;
    std::unique_ptr<TListButtons> Buttons;
    std::unique_ptr<TFrontEnd> Loaded;
    int32_t Folders = 0;
    std::vector<int32_t> SavedKinds;
    std::vector<int32_t> Saved;
    bool SavedNewWindows = false;
};

TEST_F(FrontEndDefsTest, FaultyFilesAreReportedAndLeftOut) {
    TFrontEnd& fe = Load({
        {"Extra.fte", Fte(50090, "Panel.png", 0, 0, 0)},
        {"MINIMAP.fte", "UID = 50006\r\nBitmap = Panel.png\r\nx = 0\r\ny = 0\r\nz = 1\r\nCapacity = 3\r\n"
                        "Coo1 = 1|1|0\r\nCoo2 = 2|2|0\r\nCoo4 = 4|4|0\r\n"},
        {"STACKWIN.fte", Fte(50008, "Panel.png", 0, 0, 65)},
        {"LEDGER.fte", Fte(50020, "Panel.png", 1, 0, 0)},
        {"OPTIONS.fte", Fte(50020, "Panel.png", 2, 0, 0)},
        {"MESSAGES.fte", Fte(50007, "Panel.png", 0, 0, 0, "Caption0 = 5|6\r\nVarious1 = 7|8\r\nVarious3 = 9|9\r\n")},
        {"MAINBAR.fte", "UID = 50005\r\nBitmap = Panel.png\r\nx = 1\r\ny = two\r\nz = 1\r\nCapacity = 0\r\n"},
        {"MAPFRAME.fte", "Bitmap = Panel.png\r\nx = 1\r\ny = 2\r\nz = 1\r\nCapacity = 0\r\n"},
        {"MAINMENU.fte", "UID = 50003\r\nBitmap = Panel.png\r\nx = 1\r\nz = 1\r\nCapacity = 0\r\n"},
        {"MAINMAP.fte", "UID = 50001\r\nBitmap = Panel.png\r\nx = 1\r\ny = 1\r\nz = 1\r\nCapacity = many\r\n"},
        {"VIRTUALSCR.fte", "UID = 50004\r\nx = 1\r\ny = 1\r\nz = 1\r\nCapacity = 0\r\n"},
    });
    // Extra.fte is well formed; its name alone keeps it out.
    EXPECT_TRUE(Said("TFrontEnd.Create Failed to bind the front end to a variable, wrong name for file"));
    // MINIMAP.fte has three coordinate lines for a capacity of 3, but they are numbered 1, 2 and
    // 4, so it is number 3 that is missed.
    EXPECT_TRUE(Said("TFrontEnd.Create Undefined Coordinate # 3 into file"));
    // 65 is the first capacity over the limit; the next test loads 64.
    EXPECT_TRUE(Said("TFrontEnd.Create Stack panel can't have a capacity greater than 64"));
    EXPECT_TRUE(Said("x,y or z is not a numeric in file"));
    EXPECT_TRUE(Said("Failed to retrieve key UID in file"));
    EXPECT_TRUE(Said("Failed to retrieve key y in file"));
    EXPECT_TRUE(Said("Capacity is not a numeric in file"));
    EXPECT_TRUE(Said("Failed to retrieve key Bitmap in file"));
    // Three kept files of eleven (one of them replaced later).
    EXPECT_EQ(LogWith("frontend definitions loaded, from 11").size(), 1u);
    // Seven UIDs for eight faulty files, because MAPFRAME.fte has no UID to look up.
    for (int32_t dropped : {50090, 50006, 50008, 50005, 50003, 50001, 50004})
        EXPECT_EQ(fe.GetFEDByUID(dropped, false), nullptr) << dropped;
    // The later of two files with one UID stays (name order: OPTIONS).
    ASSERT_TRUE(fe.GetFEDByUID(50020, false));
    EXPECT_EQ(fe.GetFEDByUID(50020, false)->Name, "OPTIONS");
    // The two are OPTIONS and MESSAGES.
    EXPECT_EQ(fe.Count(), 2);
    // "Caption0" and "Various1" without a number 2: two coordinates.
    const TFrontEndDef* messages = fe.GetFEDByUID(50007, false);
    ASSERT_TRUE(messages);
    // Caption and Various keys share one numbering from 0, which ends at the first gap, so
    // Various3 is not reached.
    EXPECT_EQ(messages->VariousCoos.Count(), 2);
    int32_t x = 0, y = 0;
    messages->GetVariousCoo(1, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    ClearLog();
    // With two coordinates the valid indexes are 0 and 1. Both -1 and 2 give the lowest 32-bit
    // number, but -1 does so silently while 2 also logs a line.
    messages->GetVariousCoo(-1, x, y);
    EXPECT_EQ(x, int32_t(0x80000000u));
    EXPECT_TRUE(Log().empty());
    messages->GetVariousCoo(2, x, y);
    EXPECT_EQ(y, int32_t(0x80000000u));
    EXPECT_EQ(LogWith("Index out of bound, while trying to retrieve coordinate #").size(), 1u);
}

TEST_F(FrontEndDefsTest, StackWindowCapacityAndTheClassicPanel) {
    USettings::inoUseNewWindowsCW = false;
    TFrontEnd& fe = Load({{"STACKWIN.fte", Fte(50008, "Panel.png", 0, 0, 64)}});
    EXPECT_EQ(fe.StackCapacity, 64);
    EXPECT_TRUE(Critical().size() <= 1u); // the main map's look-up only
    // No STACKWIN.fte in this folder, which is critical while the new windows are off. The load
    // after it has the same file and differs only in the setting.
    Load({{"MAINBAR.fte", Fte(50005, "Panel.png", 0, 0, 0)}});
    EXPECT_TRUE(Said("TFrontEnd.Create Unable to find StackPanel definition"));
    USettings::inoUseNewWindowsCW = true;
    Load({{"MAINBAR.fte", Fte(50005, "Panel.png", 0, 0, 0)}});
    EXPECT_FALSE(Said("Unable to find StackPanel definition"));
}

TEST_F(FrontEndDefsTest, AnchorsVariantsAndTheShownFrontEnds) {
    TFrontEnd& fe = Load({
        {"MAINBAR.fte", Fte(50005, "Panel.png", 10, 20, 0, "Anchor = Bottom Right\r\n")},
        {"MAPFRAME.fte", Fte(50013, "Panel.png", 10, 20, 0, "Anchor = bottom right\r\n")},
        {"MAINMENU.fte", Fte(50003, "Panel.png", 10, 20, 0, "Anchor = HCenter VCenter\r\n")},
        {"MAINMENU@1280.fte", Fte(50003, "Panel.png", 30, 40, 0)},
        {"VIRTUALSCR.fte", Fte(50004, "Panel.png", 0, 0, 0)},
    });
    struct TCase {
        int32_t UID, X, Y;
    };
    // The view is 1024 by 768 and the panel 200 by 100. Bottom Right gives 1024 - 200 - 10 = 814
    // and 768 - 100 - 20 = 648. The lower-case anchor has no effect, so 10 and 20 stay. The
    // centred one gives 412 + 10 = 422 and 334 + 20 = 354, which also shows that the plain file
    // was read and not the 1280 variant with its 30 and 40.
    for (const TCase c : {TCase{50005, 814, 648}, TCase{50013, 10, 20}, TCase{50003, 422, 354}}) {
        const TFrontEndDef* def = fe.GetFEDByUID(c.UID, false);
        ASSERT_TRUE(def) << c.UID;
        EXPECT_EQ(def->X, c.X) << c.UID;
        EXPECT_EQ(def->Y, c.Y) << c.UID;
    }
    EXPECT_TRUE(fe.GetFEDByUID(50004, false)->Shown);
    EXPECT_FALSE(fe.GetFEDByUID(50005, false)->Shown);
    // The file name without its ending chooses the variable that receives the UID.
    EXPECT_EQ(UFrontEnd::MAINMENU, 50003);

    // A view 1366 wide reads the 1280 variant under the plain name.
    TFrontEnd& wide = Load({{"MAINMENU.fte", Fte(50003, "Panel.png", 10, 20, 0)},
                            {"MAINMENU@1280.fte", Fte(50003, "Panel.png", 30, 40, 0)}},
                           1366, 768);
    // Two files, one definition: the variant takes the place of the plain file.
    ASSERT_EQ(wide.Count(), 1);
    EXPECT_EQ(wide.Get(0)->Name, "MAINMENU");
    EXPECT_EQ(wide.Get(0)->X, 30);
    std::string report;
    // Keeps the last line that holds both texts. Without a match the report stays empty and the
    // check below fails.
    for (const std::string& line : Log())
        if (line.find("TFrontEnd.Create") != std::string::npos &&
            line.find("frontend definitions loaded") != std::string::npos)
            report = line;
    std::string squeezed;
    for (char c : report)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    // The totals differ on purpose: both files are counted, but only one definition results.
    EXPECT_NE(squeezed.find("TFrontEnd.Create 1 frontend definitions loaded, from 2 frontend files."),
              std::string::npos)
        << report;
}

TEST_F(FrontEndDefsTest, ButtonSlotsTheMinimapAndTheMainMapLists) {
    USettings::rulCommerceMode = 2;
    USettings::rulColonialMode = 2;
    // Divisors for the minimap point further down; set before Load together with the two modes.
    USettings::sysGameSimWidth = 11000;
    USettings::sysGameSimHeight = 11500;
    std::string buttons;
    // Four button blocks against three Btn lines, so the last button has no slot.
    for (int i = 0; i < 4; ++i) buttons += "{ButtonDef}\r\nImage = Btn" + std::to_string(i) + ".png\r\n{/ButtonDef}\r\n";
    std::string mapParams = "StrParam0 = MapBack64.png\r\nStrParam1 = unused\r\nStrParam2 = 4|x|9\r\n"
                            "StrParam3 = 1|2\r\nStrParam4 = NULL\r\n";
    // Fills the remaining colonial lists with one number each, StrParam5 with 5 up to StrParam15
    // with 15.
    for (int i = 5; i <= 15; ++i) mapParams += "StrParam" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    TFrontEnd& fe = Load({
        {"MAINMENU.fte", Fte(50003, "Panel.png", 0, 0, 0, "Btn1 = 0|1|1\r\nBtn2 = 0|2|2\r\nBtn3 = 0|3|3\r\n" + buttons)},
        {"MINIMAP.fte", Fte(50006, "Panel.png", 0, 550, 0,
                            "Btn1 = 0|12|8\r\n{ButtonDef}\r\nImage = Minimap.bmp\r\n{/ButtonDef}\r\n")},
        {"MAINMAP.fte", Fte(50001, "NothingBitmap.bmp", 0, 0, 0, mapParams)},
    });
    const TFrontEndDef* menu = fe.GetFEDByUID(50003, false);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->BtnSlots.size(), 3u);
    std::vector<int32_t> menuButtons;
    // The list also holds the minimap's button, so the menu's own are picked out by screen name.
    for (int32_t i = 0; i < Buttons->Count(); ++i)
        if (Buttons->Get(i)->ScreenName == "MAINMENU") menuButtons.push_back(Buttons->Get(i)->UID);
    ASSERT_EQ(menuButtons.size(), 4u);
    // A slot holds the button's UID as text, in the order of the button blocks.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(menu->BtnSlots[i], std::to_string(menuButtons[i]));
    EXPECT_EQ(Buttons->Get(0)->Parent, 50003);

    EXPECT_EQ(fe.MinimapX, 12);
    // The front end's y of 550 plus the 8 of its Btn1 line; x is 0 + 12 in the same way.
    EXPECT_EQ(fe.MinimapY, 558);
    EXPECT_EQ(fe.MinimapWidth, 200);
    EXPECT_EQ(fe.MinimapHeight, 209);
    int32_t x = 2750, y = 4600;
    // Converts both values in place. 2750 of 11000 is a quarter of the 200 wide map, 50, plus 12
    // gives 62. 4600 of 11500 is 0.4 of 209, 83.6, cut to 83, plus 558 gives 641.
    fe.MinimapPoint(x, y);
    EXPECT_EQ(x, 62);
    EXPECT_EQ(y, 641);

    EXPECT_EQ(fe.MapBackTexture, "MapBack64.png");
    // The part that is not a number becomes 0 and keeps its place in the list.
    EXPECT_EQ(fe.CommerceRegions, (std::vector<int32_t>{4, 0, 9}));
    EXPECT_EQ(fe.ColonialRegions[0], (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(fe.ColonialRegions[1].empty()); // "NULL"
    // Colonial list n comes from StrParam n + 3, so index 12 is StrParam15, the last one.
    EXPECT_EQ(fe.ColonialRegions[12], (std::vector<int32_t>{15}));
    EXPECT_EQ(fe.GetFEDByUID(50006, false)->Caller, 50001);
    EXPECT_TRUE(fe.GetFEDByUID(50001, false)->Shown);

    // The look-ups outside their lists.
    ClearLog();
    // The menu has a capacity of 0, so even the first element is out of range; its buttons have
    // the indexes 0 to 2.
    EXPECT_EQ(menu->GetCooElt(0), nullptr);
    EXPECT_EQ(menu->GetCooBtn(3), nullptr);
    EXPECT_EQ(menu->GetParam(0, false), 0);
    EXPECT_EQ(menu->GetStrParam(0), "");
    ASSERT_TRUE(menu->GetCooBtn(2));
    // Index 2 is the line "Btn3 = 0|3|3", as the keys count from 1.
    EXPECT_EQ(menu->GetCooBtn(2)->X, 3);
    EXPECT_EQ(LogWith("Erroneous index value when retrieving elt coordinates on FrontEnd").size(), 1u);
    EXPECT_EQ(LogWith("Erroneous index value when retrieving btn coordinates on FrontEnd").size(), 1u);
    // This text and the next differ only by the blank in "Front End". Together the two parameter
    // look-ups above leave a single line.
    EXPECT_EQ(LogWith("Erroneous index value when retrieving param on Front End").size(), 0u);
    EXPECT_EQ(LogWith("Erroneous index value when retrieving param on FrontEnd").size(), 1u);
    TFrontEndDef* pick = fe.GetFEDByUID(50006, false);
    // Besides returning true, the call records the opener's UID and the action on the definition
    // itself.
    EXPECT_TRUE(pick->SetAction(50003, "NewGame"));
    EXPECT_EQ(pick->OpenedFrom, 50003);
    EXPECT_EQ(pick->Action, "NewGame");
}

} // namespace
