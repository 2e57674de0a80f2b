// Display elements: creation, the picture-name check, the sub-element
// operations, the texts placed on front ends with their hints, and the list.
#include "database/DbTest.h"
#include "platform/Pictures.h"

#include "core/UFontHandler.h"
#include "database/UButtonDefs.h"
#include "shell/UMediaLibrarian.h"
#include "shell/UThing.h"
#include "shell/UTooltips.h"
#include "ui/UFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the display elements. The font table and the front end are reached through static
// pointers, which SetUp aims at this object's own members, so TearDown has to clear them before
// the object goes away.
class ThingTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The picture sizes matter to the tests: the 16 by 10 of Unit.png is read back as an
        // element's size, and the 200 of Panel.png is the width in which front-end texts are
        // centred. NothingBitmap.bmp is the substitute for pictures that are not found.
        Dir.Write("Graphics/NothingBitmap.bmp", Pictures::Bmp(1, 1));
        Dir.Write("Graphics/Panel.png", Pictures::Png(200, 40));
        Dir.Write("Graphics/Unit.png", Pictures::Png(16, 10));
        Librarian = std::make_unique<TMediaLibrarian>(Dir.File("Graphics"));
        UThing::ClearReportedBitmaps();
        // Texts measure one pixel a character.
        auto font = std::make_unique<TZUFont>();
        // With this measurer "abcd" is 4 wide and any text is 10 high, so the expected positions
        // below can be worked out by hand.
        font->Measurer = [](const TFontDesc&, const std::string& text, bool height) {
            return height ? 10 : int32_t(text.size());
        };
        Fonts.Add(std::move(font));
        UFontHandler::FontTable = &Fonts;
        UFrontEnd::FrontEnd = &FrontEnd;
        ClearLog();
    }
    void TearDown() override {
        UFrontEnd::FrontEnd = nullptr;
        UFontHandler::FontTable = nullptr;
        // Single tests aim these two at their own local objects, which no longer exist once the
        // test body has returned.
        UTooltips::Tooltips = nullptr;
        UButtonDefs::ListButtons = nullptr;
        Librarian.reset();
        UThing::ClearReportedBitmaps();
        DbTest::TearDown();
    }
    // Builds an element the way callers do, by filling the record first, and hands it to List,
    // which then owns it. The returned reference names the heap object itself, so it stays good
    // while further elements are added.
    TThing& Make(int32_t uid, const std::string& bitmap, bool eventHandler = false, int32_t layer = 10) {
        TThingStruc s;
        UThing::FillThingStruc(&List, 0, 0, uid, 1, 0, 0, bitmap, layer, -1, eventHandler, 255, 255, 255, 255, s);
        auto thing = std::make_unique<TGameElt>(s);
        TThing& made = *thing;
        List.Add(std::move(thing));
        return made;
    }
    TFrontEndDef& AddDefinition(int32_t uid, const std::string& bitmap) {
        auto def = std::make_unique<TFrontEndDef>();
        def->UID = uid;
        def->Bitmap = bitmap;
        // Coordinate 0 is (30, 40) and coordinate 1 is (7, 9); texts choose between them by index.
        def->VariousCoos.AddCoo(30, 40, 0);
        def->VariousCoos.AddCoo(7, 9, 0);
        TFrontEndDef& made = *def;
        FrontEnd.Add(std::move(def));
        return made;
    }
    std::unique_ptr<TMediaLibrarian> Librarian;
    TZUFonts Fonts;
    TFrontEnd FrontEnd;
    TListThings List{"Lst Test"};
};

} // namespace

TEST_F(ThingTest, CreationChecksAndPictureNames) {
    const TThing& a = Make(-2, "Unit.png");
    const TThing& b = Make(-2, "Unit.png");
    // A UID of -2 asks for a generated one. Two such elements must get different numbers, both
    // above 500000.
    EXPECT_GE(a.UID, 500001);
    EXPECT_NE(a.UID, b.UID);
    EXPECT_EQ(a.Bitmap, "Unit.png");
    EXPECT_EQ(Make(3, ".").Bitmap, "NothingBitmap.bmp");
    // The name is matched without regard to case and without the part after the bar, yet it is
    // stored exactly as it was given.
    EXPECT_EQ(Make(3, "unit.PNG|2").Bitmap, "unit.PNG|2");
    EXPECT_EQ(Make(3, "Ghost.png").Bitmap, "NothingBitmap.bmp");
    TThing& c = Make(3, "Ghost.png");
    c.AddImage(0, 0, "Ghost.png");
    EXPECT_EQ(c.Slaves.Get(0)->Bitmap, "NothingBitmap.bmp");
    // A name between ampersands is a drawing command, not a picture, so it passes without a file
    // of that name.
    EXPECT_EQ(c.AddImage(0, 0, "&Rectangle&")->Bitmap, "&Rectangle&");
    // The flag is static and would outlast this test, hence the reset straight after the one
    // element that needs it.
    UThing::SkipBitmapCheck = true;
    EXPECT_EQ(Make(3, "Region12.png").Bitmap, "Region12.png");
    UThing::SkipBitmapCheck = false;
    // A clickable element without a UID is the caller's fault, and kept.
    const TThing& d = Make(-1, "Unit.png", true);
    EXPECT_EQ(d.UID, -1);
    // Ghost.png was asked for three times, twice for elements and once for a sub-element, but it
    // is reported once. The "." name gets the substitute without a log line.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TThing.SetBitmap:", "Unable to find MediaInfo for image: ", "Ghost.png"}),
                         Line(3, {"TThing.Create", "Thing creation: UID not initialized"})}));
    EXPECT_EQ(List.Count(), 8);
    EXPECT_EQ(a.GetWidth(), 16);
    EXPECT_EQ(a.GetHeight(), 10);
}

TEST_F(ThingTest, TextsWithShadowsAndPlacement) {
    struct TCase {
        uint32_t Color;
        // The shadows stand before the text itself, which is the last entry. With the text at (10,
        // 20) a shadow sits one pixel right and down, at (11, 21), so y is x + 10 for both.
        std::vector<std::pair<int32_t, uint32_t>> Slaves; // x and colour, in order
    };
    const uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u, red = 0xFF0000FFu, light = 0x96FFFFFFu;
    // White text gets a black shadow, black text a translucent white one, and another colour gets
    // both. Colours hold alpha in the top byte and red in the lowest, so 0xFF0000FF is opaque red.
    for (const TCase& c : std::vector<TCase>{{white, {{11, black}, {10, white}}},
                                             {black, {{11, light}, {10, black}}},
                                             {red, {{11, light}, {11, black}, {10, red}}}}) {
        TThing& t = Make(4, "Unit.png");
        t.AddText("Hello", "0", 10, 20, c.Color, true, true);
        ASSERT_EQ(t.Slaves.Count(), int32_t(c.Slaves.size()));
        for (size_t i = 0; i < c.Slaves.size(); ++i) {
            const TSlaveThing& s = *t.Slaves.Get(int32_t(i));
            EXPECT_EQ(s.Bitmap, "&Text&");
            EXPECT_EQ(s.X, c.Slaves[i].first);
            EXPECT_EQ(s.Y, c.Slaves[i].first + 10);
            EXPECT_EQ(s.ColorParams(0), c.Slaves[i].second);
            EXPECT_EQ(s.GetText(0), "Hello");
            EXPECT_EQ(s.GetText(1), "0");
        }
    }
    // A game element's text: centred between X and Right, then right-aligned.
    TThing& t = Make(4, "Unit.png");
    TTextFormat f;
    UThing::InitTextFormat(f);
    EXPECT_EQ(f.Text, "InvalidString");
    f.Text = "abcd";
    t.AddGMEText(f); // unset coordinates: nothing
    f.X = 10;
    f.Y = 5;
    f.Right = 30;
    f.Centre = true;
    t.AddGMEText(f);
    f.Centre = false;
    f.RightAlign = true;
    t.AddGMEText(f);
    ASSERT_EQ(t.Slaves.Count(), 2);
    EXPECT_EQ(t.Slaves.Get(0)->X, 18); // 10 + (30 - 10 - 4) / 2
    // Right-aligned text ends at X: 10 - 4 = 6. Right, still 30 from the centred case, plays no
    // part.
    EXPECT_EQ(t.Slaves.Get(1)->X, 6);
}

TEST_F(ThingTest, FrontEndTextsAndTheirHints) {
    AddDefinition(77, "Panel.png");
    TTooltips pool;
    UTooltips::Tooltips = &pool;
    TThing& t = Make(77, "Panel.png");
    struct TCase {
        int32_t Width;
        std::string Picture;
    };
    std::vector<int32_t> uids;
    // A text is as many pixels wide as it has characters, and the hint's picture is the next size
    // up in steps of 16: 17 takes 32, 300 takes 304, and 320 fits exactly.
    for (const TCase& c : std::vector<TCase>{{17, "LineSupport32.bmp"},
                                             {300, "LineSupport304.bmp"},
                                             {320, "LineSupport320.bmp"}}) {
        TTextFormat f;
        f.X = 5;
        f.Y = 6;
        f.Text = std::string(size_t(c.Width), 'x');
        f.Hint = "hint " + std::to_string(c.Width);
        UThing::SkipBitmapCheck = true; // the line pictures are not in this folder
        t.AddFEEText(f);
        UThing::SkipBitmapCheck = false;
        // The hint's clickable strip is added after the text, so it is the last sub-element. Its
        // StaticUID is the key that leads to the hint text in the pool.
        const TSlaveThing& hint = *t.Slaves.Get(t.Slaves.Count() - 1);
        EXPECT_EQ(hint.Bitmap, c.Picture);
        EXPECT_TRUE(hint.EventHandler);
        ASSERT_NE(pool.FindByUID(hint.StaticUID), nullptr);
        EXPECT_EQ(pool.FindByUID(hint.StaticUID)->Text, f.Hint);
        uids.push_back(hint.StaticUID);
    }
    EXPECT_EQ(uids[0], pool.Get(0)->UID);
    EXPECT_EQ(uids[2], pool.Get(2)->UID);
    // The next frame: the texts go, the UIDs stay, the indices start again.
    pool.Reset();
    EXPECT_EQ(pool.Get(0)->Text, "");
    EXPECT_EQ(pool.NextIndex(), 0);
    EXPECT_EQ(pool.Get(0)->UID, uids[0]);
    // A frame with more hints than the pool holds gets more entries.
    for (int32_t i = 1; i < 257; ++i) pool.NextIndex();
    EXPECT_EQ(pool.Count(), 257);

    // X set and Y unset: both from the "Various" coordinate; centred in the
    // definition's width; the record form and the indexed form differ.
    TThing& u = Make(77, "Panel.png");
    TTextFormat f;
    // An X without a Y is dropped, not combined: the text lands on coordinate 1, at (7, 9), and
    // the 3 is lost.
    f.X = 3;
    f.CooIndex = 1;
    f.Text = "abcd";
    u.AddFEEText(f);
    f.X = f.Y = UThing::Unset;
    f.CooIndex = 0;
    f.Centre = true;
    u.AddFEEText(f);
    u.AddFEETextAt(0, "abcd", "0", 0xFFFFFFFFu, false, true, false, false, 1, 2);
    ASSERT_EQ(u.Slaves.Count(), 3);
    EXPECT_EQ(u.Slaves.Get(0)->X, 7);
    EXPECT_EQ(u.Slaves.Get(0)->Y, 9);
    // The record form centres between the coordinate's X and the definition's width: 30 + (200 -
    // 30 - 4) / 2 = 113.
    EXPECT_EQ(u.Slaves.Get(1)->X, 30 + (200 - 30 - 4) / 2);
    // The indexed form centres in the whole width, takes the coordinate's X off again and adds the
    // offset: 98 - 30 + 1 = 69. Its Y is 40 + 2.
    EXPECT_EQ(u.Slaves.Get(2)->X, (200 - 4) / 2 - 30 + 1);
    EXPECT_EQ(u.Slaves.Get(2)->Y, 42);
    ClearLog();
    TThing& stranger = Make(5, "Unit.png");
    // UID 5 has no front end definition, so both calls add nothing and log a warning that names
    // the method and the UID.
    stranger.AddFEEText(f);
    EXPECT_EQ(stranger.AddSlave(0, "Unit.png", 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(stranger.Slaves.Count(), 0);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(2, {"TThing.AddFEEText", " Target front end definition not found, seeking front end UID:", "5"}),
                  Line(2, {"TThing.AddSlave", " Target front end definition not found, seeking front end UID:", "5"})}));
}

TEST_F(ThingTest, ButtonsChartsLinesAndOtherCommands) {
    TListButtons buttons;
    auto def = std::make_unique<TButtonDef>();
    def->UID = 600;
    def->Image = "Unit.png";
    def->OverImage = "Panel.png";
    def->DownImage = "Unit.png";
    def->OverMask = "Panel.png";
    buttons.Add(std::move(def));
    UButtonDefs::ListButtons = &buttons;
    TThing& t = Make(4, "Unit.png");
    // The last argument selects the button's state. State 4 yields null and adds no sub-element,
    // as the count of 2 after the next call shows.
    EXPECT_EQ(t.AddButton(600, 1, 2, 4), nullptr);
    TSlaveThing* over = t.AddButton(600, 1, 2, 2);
    ASSERT_EQ(t.Slaves.Count(), 2);
    EXPECT_EQ(over, t.Slaves.Get(0));
    EXPECT_EQ(over->Bitmap, "Panel.png");
    EXPECT_EQ(over->StaticUID, 600);
    EXPECT_TRUE(over->EventHandler);
    EXPECT_FALSE(t.Slaves.Get(1)->EventHandler);
    // A button with a mask makes two sub-elements, and only the first handles events. With the
    // substitute picture as mask the second is left out, so the count goes from 2 to 3, not 4.
    buttons.Get(0)->OverMask = "NothingBitmap.bmp";
    t.AddButton(600, 1, 2, 2);
    EXPECT_EQ(t.Slaves.Count(), 3);

    std::vector<std::pair<uint32_t, int32_t>> sectors;
    // More sectors than a chart can carry. Texts 0 to 31 hold the colours and 32 to 63 the values,
    // so sector 31 is the last one kept and text 64 stays empty.
    for (int32_t i = 0; i < 40; ++i) sectors.push_back({0x80102030u, i});
    TSlaveThing* chart = t.AddPieChart(601, {1, 2, 3, 4, 5}, 0xFFFFFFFFu, sectors);
    EXPECT_EQ(chart->GetText(31), std::to_string(0x80302010u)); // alpha, red, green, blue from the top
    EXPECT_EQ(chart->GetText(63), "31");
    EXPECT_EQ(chart->GetText(32 + 32), "");
    // The five numbers of the position list start at parameter 4, so the third is found at 6 and
    // the fifth at 8.
    EXPECT_EQ(chart->Params[6], 3);
    EXPECT_EQ(chart->Params[8], 5);

    ClearLog();
    // Both pattern lengths are tried, and the single warning belongs to the 31-character one.
    t.AddLine(0, 0, 5, 5, 0xFFFFFFFFu, 1, std::string(32, '1'), 1);
    t.AddLine(0, 0, 5, 5, 0xFFFFFFFFu, 1, std::string(31, '1'), 1);
    EXPECT_EQ(t.Slaves.Get(t.Slaves.Count() - 1)->Bitmap, "&LineTo&");
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         2, {"TThing.AddLine", "Pattern must be either not defined or 32 chars in length"})}));
    TSlaveThing* rect = t.AddRectangle(1, 2, 30, 40, 0xFF0000FFu, 0xFF00FF00u, 128);
    // The separate alpha of 128 replaces the fill colour's own: 0xFF00FF00 becomes 0x8000FF00. The
    // other colour keeps its alpha.
    EXPECT_EQ(rect->ColorParams(6), 0x8000FF00u);
    EXPECT_EQ(rect->ColorParams(2), 0xFF0000FFu);
}

TEST_F(ThingTest, ListLookupsOrderAndHandOver) {
    TThing& quiet = Make(9, "Unit.png", false, 10);
    TThing& clickable = Make(9, "Unit.png", true, 10);
    clickable.SubSpace = 1;
    clickable.AddImageEx("Unit.png", 0, 0, true, 700, false, 100, -1);
    Make(2, "Unit.png", false, 130);
    Make(9, "Panel.png", false, 5);
    // With false the search passes over elements that handle no events, so it skips the earlier
    // "quiet"; with true the first match wins.
    EXPECT_EQ(List.FindByUID(9, false), &clickable);
    EXPECT_EQ(List.FindByUID(9, true), &quiet);
    EXPECT_EQ(List.FindSlaveByUID(700), clickable.Slaves.Get(0));
    EXPECT_EQ(List.FindSlaveByUID(701), nullptr);
    List.SortUp();
    // The layer decides before the UID: the element with UID 2 comes last because its layer is
    // 130.
    EXPECT_EQ(List.Get(0)->Layer, 5);
    EXPECT_EQ(List.Get(1), &quiet); // equal layer and UID keep their order
    EXPECT_EQ(List.Get(2), &clickable);
    EXPECT_EQ(List.Get(3)->Layer, 130);

    auto other = std::make_unique<TListThings>("other");
    TThingStruc s;
    UThing::FillThingStruc(other.get(), 0, 0, 11, 1, 0, 0, "Unit.png", 1, -1, false, 1, 2, 3, 4, s);
    other->Add(std::make_unique<TGameElt>(s));
    EXPECT_EQ(other->Get(0)->Color, 0x04030201u);
    // The list takes over the elements and the caller's pointer becomes null. The newcomer goes to
    // the end in spite of its layer 1, so the order holds only until the next SortUp.
    List.AddFrom(other);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(List.Count(), 5);
    EXPECT_EQ(List.Get(4)->UID, 11);
}

TEST_F(ThingTest, FrontEndElementCoordinatesAndDrops) {
    TThingStruc s;
    UThing::FillThingStruc(&List, 0, 0, 50, 1, 0, 0, "Panel.png", 120, -1, false, 255, 255, 255, 255, s);
    TFrontEndElt e(s);
    e.Name = "STACKWIN";
    e.Coos.AddCoo(1, 2, 0);
    e.Coos.AddCoo(3, 4, 0);
    EXPECT_EQ(e.GetCooElt(1)->X, 3);
    USettings::FullDebug = true;
    // A bad index falls back to the first coordinate and logs the element's name.
    EXPECT_EQ(e.GetCooElt(-1)->X, 1);
    EXPECT_EQ(Log().back(), Line(3, {"TFrontEndElt.GetCooElt", "Erroneous index value of ", "-1",
                                     "when retrieving an elt coordinate, on FrontEndElt", "STACKWIN"}));
    e.Caption = "{Group}{Unit}";
    e.Capacity = 2;
    int32_t held = 2;
    EXPECT_TRUE(e.AcceptsDrop("{Unit}")); // no list: no limit
    // The callback reads "held" by reference, so changing the variable changes the next answer. At
    // 2 of 2 a fitting drop is refused, at 1 of 2 it is taken.
    e.Items = [&held] { return held; };
    EXPECT_FALSE(e.AcceptsDrop("{Unit}"));
    held = 1;
    EXPECT_TRUE(e.AcceptsDrop("{Group}"));
    // There is room here, but the caption does not list this tag, so the kind of the dropped
    // element is checked apart from the capacity.
    EXPECT_FALSE(e.AcceptsDrop("{Structure}"));
}
