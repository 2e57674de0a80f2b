// The widget base and the layout loader: the reader of the layout files,
// the width variants, the form carry-over between files, look-ups by name,
// positions by anchor, and the draw pass of forms and images into the
// frame's display list with their mouse events.
#include "ui/WidgetTest.h"

#include "core/UGlobProc.h"
#include "settings/USettings.h"
#include "shell/UDataParser.h"
#include "shell/UMain.h"
#include "ui/UDataSet.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulImage.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the text of one image object for a layout file. The keys are pasted in as they stand, so
// each must bring its own indentation and closing "\r\n"; without the line end, the next key or
// the "end" would run into the same line.
std::string Image(const std::string& name, const std::string& keys) {
    return "  object " + name + ": TZulImageD\r\n" + keys + "  end\r\n";
}

class ZulWidgetsTest : public LayoutTest {
protected:
    // The base set-up runs first, then the picture table is replaced. An image or form without a
    // size of its own takes it from here, so the 32, 24 or 600 expected further down are these
    // numbers.
    void SetUp() override {
        LayoutTest::SetUp();
        Pictures.Sizes = {{"YesNoBack.png", {400, 200}}, {"Icon.png", {32, 32}},   {"bg1280.png", {600, 300}},
                          {"bg1600.png", {700, 350}},    {"Back.png", {500, 400}}, {"Flag.png", {24, 16}}};
        // Loading a layout writes the form's UID into the UFrontEnd global of its name, and these
        // globals outlive a test. TearDown puts them back by index, so this order and the one
        // there must stay the same.
        SavedKinds = {UFrontEnd::YESNODIALOG, UFrontEnd::OPTIONS, UFrontEnd::LEDGER};
    }
    void TearDown() override {
        UFrontEnd::YESNODIALOG = SavedKinds[0];
        UFrontEnd::OPTIONS = SavedKinds[1];
        UFrontEnd::LEDGER = SavedKinds[2];
        LayoutTest::TearDown();
    }
    // The log lines holding the text, runs of blanks (the logger's columns)
    // read as one.
    std::vector<std::string> LogSays(const std::string& text) const { return LinesSaying(Log(), text); }

    // UIDs held by the UFrontEnd globals before the test, in the order YESNODIALOG, OPTIONS,
    // LEDGER.
    std::vector<int32_t> SavedKinds;
};

// The reader's functions are free functions without state, so this test needs no fixture, log or
// picture table.
TEST(ZulLayoutReader, ValuesAnchorsAndNumbers) {
    using namespace UZulDxComponents;
    // A doubled double quote inside a value collapses to one, while single quotes are dropped
    // altogether: 'l''eau' gives leau. The split is at the first separator, so a=b survives as a
    // value. A line without a separator has an empty value, and its trimmed whole is the key.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"caption = \"Say \"\"so\"\"\"", "Say so"},
        {"caption = 'l''eau'", "leau"},
        {"  caption =   plain text  ", "plain text"},
        {"caption", ""},
        {"image = a=b", "a=b"},
    };
    for (const auto& [line, value] : values) EXPECT_EQ(GetValuePart(line, '='), value) << line;
    EXPECT_EQ(GetKeyPart("  ClientWidth = 5", '='), "ClientWidth");
    EXPECT_EQ(GetKeyPart(" whole ", '='), "whole");

    // The codes run row by row from top left (0) to bottom right (8). The match is exact: another
    // spelling (Centre) or lower case falls back to 0, just like an empty text.
    const std::vector<std::pair<std::string, int>> anchors = {
        {"aaTopLeft", 0},      {"aaCentreCentre", 0}, {"", 0},          {"aaTopCenter", 1},   {"aaTopRight", 2},
        {"aaCenterLeft", 3},   {"aaCenterCenter", 4}, {"aaCenterRight", 5}, {"aaDownLeft", 6}, {"aaDownCenter", 7},
        {"aaDownRight", 8},    {"aadownright", 0},
    };
    for (const auto& [text, code] : anchors) EXPECT_EQ(StrToAnchor(text), code) << text;

    // The word is compared with its case, so "true" counts as false.
    EXPECT_TRUE(LayoutBool("True"));
    EXPECT_FALSE(LayoutBool("true"));
    EXPECT_EQ(LenientInt("-15"), -15);
    // Text that is not a number as a whole gives 0; the leading digits are not kept, so "12px" is
    // 0 and not 12.
    EXPECT_EQ(LenientInt("12px"), 0);
    EXPECT_EQ(LenientInt("1-2"), 0);
    EXPECT_EQ(StrToEditBoxType("edtPassword"), 1);
    EXPECT_EQ(StrToEditBoxType("edtEmail"), 2);
    EXPECT_EQ(StrToEditBoxType("edtNormal"), 0);
}

// The 1280 file serves a view of exactly 1280 and also the wider 1366, while 1100 falls back to
// the plain file. Either way one form is loaded, yet the report still counts both files.
TEST_F(ZulWidgetsTest, WidthVariantReplacesThePlainFileAndTheReportCountsFiles) {
    const auto files = std::vector<std::pair<std::string, std::string>>{
        {"Main.dfm", FormFile("Plain", "", "    UID = 50510\r\n")},
        {"Main@1280.dfm", FormFile("Wide", "", "    UID = 50511\r\n")},
    };
    struct TCase {
        int32_t View;
        const char* Form;
    };
    for (const TCase c : {TCase{1366, "Wide"}, TCase{1100, "Plain"}, TCase{1280, "Wide"}}) {
        // Clearing per round keeps the report of the previous load out of the count of one below.
        ClearLog();
        TZulDxComponentList& list = Load(files, c.View);
        ASSERT_EQ(list.Count(), 1) << c.View;
        EXPECT_EQ(list.Get(0)->Name, c.Form) << c.View;
        EXPECT_EQ(LogSays("TZulDxComponentList.Create 1 frontend definitions loaded, from 2 frontend files.").size(),
                  1u)
            << LogText();
    }
}

TEST_F(ZulWidgetsTest, ObjectsFormsAndCarryOverFollowTheReaderRules) {
    // The last argument places imgLate behind the form's own data, whereas the two images before
    // it are nested in the form and inherit from it.
    const std::string first = FormFile(
        "YesNoDialog",
        Image("imgIcon", "    Left = 20\r\n    Top = 30\r\n    Image = 'Icon.png'\r\n") +
            Image("imgColon", "    Hint = 'Time: now'\r\n    Left = 99\r\n"),
        "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n    Layer = 180\r\n    ZulAnchors = aaCenterCenter\r\n"
        "    BackImage = 'YesNoBack.png'\r\n",
        Image("imgLate", "    Image = 'Icon.png'\r\n"));
    // A widget above the second file's form joins the last form read.
    const std::string second = Image("imgStray", "    Left = 7\r\n") +
                               FormFile("Options", "", "    UID = 50502\r\n    GameState = 'stNoSuchState'\r\n");
    // The files are handed over out of name order on purpose, and Empty.dfm has no content, which
    // has to be reported without stopping the load.
    TZulDxComponentList& list = Load({{"b.dfm", second}, {"A.dfm", first}, {"Empty.dfm", ""}}, 1024);

    // Look-ups ignore case, both for the form and for the "form.widget" names; the stored name
    // keeps the spelling of the file.
    TZulMainForm* form = Widget<TZulMainForm>("yesnodialog");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->UID, 50501);
    EXPECT_EQ(form->GameState, stYesNoDialog);
    EXPECT_EQ(form->Layer, 180);
    EXPECT_EQ(form->Anchor, 4);
    EXPECT_EQ(form->BackImage, "YesNoBack.png");
    EXPECT_EQ(UFrontEnd::YESNODIALOG, 50501);

    TZulImage* icon = Widget<TZulImage>("yesnodialog.imgicon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Name, "YesNoDialog.imgIcon");
    EXPECT_EQ(icon->Form, form);
    // imgIcon has no UID or Layer key, so both values come down from the form.
    EXPECT_EQ(icon->UID, 50501);
    EXPECT_EQ(icon->Layer, 180);
    EXPECT_EQ(icon->Width, 32); // the picture's size
    EXPECT_EQ(icon->Left, 20);

    // A value holding ":" ends its object: the keys after it are lost.
    TZulImage* colon = Widget<TZulImage>("YesNoDialog.imgColon");
    ASSERT_TRUE(colon);
    EXPECT_EQ(colon->Left, 0);

    // After the form data: no form, no prefix, the defaults.
    TZulImage* late = Widget<TZulImage>("imgLate");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->UID, -1);
    EXPECT_EQ(late->GameState, 0);
    EXPECT_EQ(late->Layer, 100);
    EXPECT_EQ(late->Form, nullptr);

    // Files in name order, case ignored: A before b; the stray widget of b
    // belongs to A's form.
    TZulImage* stray = Widget<TZulImage>("imgStray");
    ASSERT_TRUE(stray);
    EXPECT_EQ(stray->Left, 7);
    ASSERT_EQ(list.Get(0), form);
    // The link to a form and the form's data travel separately: the stray widget gets the index of
    // the last form read, but not its UID.
    EXPECT_EQ(stray->FormIndex, 0);
    EXPECT_EQ(stray->UID, -1); // the form's data was read before it

    // An unknown state name: state 0 and the handler's error.
    TZulMainForm* options = list.GetFormByUID(50502);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->GameState, 0);
    EXPECT_EQ(LogWith("is unknown, check your DFMs. Mistyped or 2+ occurences").size(), 1u);
    EXPECT_EQ(LogWith("Incorrect File:").size(), 1u);
    EXPECT_NE(LogWith("TZulDxComponentList.dfmLoadFrontEnd")[0].find("Empty.dfm"), std::string::npos);
    // The empty file adds no form but is counted as a file: two forms from three files.
    EXPECT_EQ(LogSays("TZulDxComponentList.Create 2 frontend definitions loaded, from 3 frontend files.").size(), 1u);

    ClearLog();
    // The second argument decides whether a miss is logged; the result is null in both cases.
    EXPECT_EQ(list.GetComponentByName("YesNoDialog.imgNone", false), nullptr);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(list.GetComponentByName("YesNoDialog.imgNone", true), nullptr);
    ASSERT_EQ(LogWith("Could not Find:").size(), 1u);
    // The logger cuts the label to its column.
    EXPECT_NE(LogWith("Could not Find:")[0].find("TZulDxComponentList.GetComponentBy"), std::string::npos);
    EXPECT_NE(LogWith("Could not Find:")[0].find("YesNoDialog.imgNone"), std::string::npos);

    // Removal frees the widget; the form's later widgets keep their form.
    EXPECT_TRUE(list.Remove(colon));
    EXPECT_EQ(Widget<TZulImage>("YesNoDialog.imgColon"), nullptr);
    // The widget is gone by now, so colon serves as a mere address that is no longer in the list,
    // and must not be read through.
    EXPECT_FALSE(list.Remove(colon));
}

// Without a form the view is the parent; with one, the form's size takes its place.
TEST_F(ZulWidgetsTest, PositionFollowsTheAnchorTheParentAndTheOffsets) {
    Infos.ViewWidth = 1000;
    Infos.ViewHeight = 700;
    struct TCase {
        uint8_t Anchor;
        int32_t Left, Top, Width, Height;
        int32_t X, Y;
    };
    // For anchor 7 the X is 1000/2 - 200/2 + 10 = 410 and the Y is 700 - 40 - 5 = 655. The last
    // case fixes the rounding: the halves are taken separately, 500 - 2 - 1 = 497, where (1000 -
    // 5)/2 - 1 would give 496.
    for (const TCase c : {TCase{7, 10, -5, 200, 40, 410, 655}, TCase{8, 10, 0, 200, 40, 810, 660},
                          TCase{0, 10, 3, 200, 40, 10, 3}, TCase{4, -1, 0, 5, 5, 497, 348}}) {
        TZulImage image;
        image.Anchor = c.Anchor;
        image.Left = c.Left;
        image.Top = c.Top;
        image.Width = c.Width;
        image.Height = c.Height;
        image.UpdatePosition();
        EXPECT_EQ(image.X, c.X) << int(c.Anchor);
        EXPECT_EQ(image.Y, c.Y) << int(c.Anchor);
    }
    TZulMainForm form;
    form.Width = 500;
    form.Height = 400;
    form.X = 200;
    form.Y = 100;
    TZulImage image;
    image.Form = &form;
    image.Width = 120;
    image.Height = 30;
    image.Left = 6;
    image.Top = 4;
    image.Anchor = UZulDxComponents::StrToAnchor("aaCenterRight");
    image.UpdatePosition();
    // 500 - 120 + 6 = 386 and 400/2 - 30/2 + 4 = 189. The form's own position (200, 100) is not
    // included, as the image is placed relative to the form.
    EXPECT_EQ(image.X, 386);
    EXPECT_EQ(image.Y, 189);
    image.LevelOffset = 3;
    image.SetOffset(1, 2);
    image.UpdatePosition();
    // With a level offset the position becomes absolute: 386 + 200 + 1 = 587 and 189 + 100 + 2 =
    // 291, the form's position and the set offset added.
    EXPECT_EQ(image.X, 587);
    EXPECT_EQ(image.Y, 291);
}

TEST_F(ZulWidgetsTest, FormsDrawTheBackgroundOfTheViewWidthWithTheirImages) {
    const std::string file = FormFile(
        "YesNoDialog",
        Image("imgIcon", "    Left = 20\r\n    Top = 30\r\n    Image = 'Icon.png'\r\n") +
            Image("imgFixed", "    Left = 60\r\n    Image = 'Icon.png'\r\n    CannotMove = 1\r\n") +
            Image("imgHidden", "    Image = 'Icon.png'\r\n"),
        "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n    Layer = 180\r\n    ZulAnchors = aaCenterCenter\r\n"
        "    BackImage = 'YesNoBack.png'\r\n    bg1280 = 'bg1280.png'\r\n    bg1600 = 'bg1600.png'\r\n"
        "    OffsetX = 40\r\n");
    struct TCase {
        int32_t View;
        const char* Picture;
        int32_t Width;
    };
    // A view of 1440 takes the 1280 background, 1920 the 1600 one, and 1024 is below both and
    // keeps BackImage.
    for (const TCase c : {TCase{1440, "bg1280.png", 600}, TCase{1920, "bg1600.png", 700},
                          TCase{1024, "YesNoBack.png", 400}}) {
        Infos.ViewWidth = c.View;
        Load({{"YesNo.dfm", file}}, c.View);
        Widget<TZulImage>("YesNoDialog.imgHidden")->Hide();
        Draw();
        EXPECT_TRUE(List.Count() == 0) << "not drawn while the state is not displayed";
        States.ToState(stYesNoDialog);
        Draw(); // the first frame takes the picture's size
        Draw();
        const TZulMainForm* form = Widget<TZulMainForm>("YesNoDialog");
        EXPECT_EQ(form->Width, c.Width) << c.View;
        // Centred by separate halves, then moved by the form's OffsetX of 40. For a view of 1440
        // that is 720 - 300 + 40 = 460.
        const int32_t formX = c.View / 2 - c.Width / 2 + 40;
        const int32_t formY = 768 / 2 - form->Height / 2;
        const int32_t icon = Widget<TZulImage>("YesNoDialog.imgIcon")->ImageUID;
        const int32_t fixed = Widget<TZulImage>("YesNoDialog.imgFixed")->ImageUID;
        // imgFixed has Left 60 but shows at 20: CannotMove takes the form's OffsetX of 40 back
        // out, so the image stays put on the screen while the form shifts. The hidden image leaves
        // no entry.
        const std::vector<std::string> expected = {
            "L180 U50501 (" + std::to_string(formX) + "," + std::to_string(formY) + ") " + c.Picture +
                " {None} -1 -1 c=255,255,255,255",
            "  Icon.png (20,30)",
            "  Icon.png (20,0)",
        };
        EXPECT_EQ(Dump(), expected) << c.View;
        // The images are picked under their own UIDs.
        const TThing& element = *List.Get(0);
        EXPECT_EQ(element.Slaves.Get(0)->GetUID(), icon);
        EXPECT_EQ(element.Slaves.Get(1)->GetUID(), fixed);
        EXPECT_TRUE(element.EventHandler);
        EXPECT_EQ(element.SubSpace, 0);
        // The state has to be closed again, or the next round's first Draw would find the form
        // displayed and fail the check for an empty list.
        States.OutState(stYesNoDialog);
    }
}

// With no picture to take a size from, the form stays at 500 by 400 and its element carries a
// placeholder bitmap. Switching to PlainRect adds the rectangle as a slave of that same element.
TEST_F(ZulWidgetsTest, FormWithoutPictureKeepsItsSizeAndAPlainRectangleDraws) {
    Load({{"Plain.dfm", FormFile("Box", "", "    UID = 50503\r\n    GameState = 'stYesNoDialog'\r\n")}}, 1024);
    States.ToState(stYesNoDialog);
    TZulMainForm* form = Widget<TZulMainForm>("Box");
    Draw();
    EXPECT_EQ(form->Width, 500);
    EXPECT_EQ(form->Height, 400);
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Get(0)->Bitmap, "NothingBitmap.bmp");
    form->PlainRect = true;
    form->RectFill = 0xFF112233u;
    form->RectAlpha = 128;
    Draw();
    ASSERT_EQ(List.Count(), 1);
    ASSERT_EQ(List.Get(0)->Slaves.Count(), 1);
}

TEST_F(ZulWidgetsTest, AnImageHeldRaisesOneClickAndItsHoverEventsEveryFrame) {
    Load({{"YesNo.dfm",
           FormFile("YesNoDialog", Image("imgIcon", "    Image = 'Icon.png'\r\n"),
                    "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n    BackImage = 'YesNoBack.png'\r\n")}},
         1024);
    States.ToState(stYesNoDialog);
    TZulImage* icon = Widget<TZulImage>("YesNoDialog.imgIcon");
    int clicks = 0, enters = 0, leaves = 0;
    icon->OnClick = [&](TZulDxComponent*) { ++clicks; };
    icon->OnMouseEnter = [&](TZulDxComponent*) { ++enters; };
    icon->OnMouseLeave = [&](TZulDxComponent*) { ++leaves; };
    TMain main;
    // The global points at a local object, so it must be cleared before the test returns. The
    // checks up to that point are EXPECTs, which carry on after a failure, so the reset is
    // reached.
    UMain::Main = &main;
    World->HoverUID = icon->ImageUID;
    main.FormMouseDown(0, 0, 10, 10);
    // Three frames with the button held: the click is raised once, the enter event in each frame.
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 3);
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(icon->MouseOver);
    main.FormMouseUp(0, 0, 10, 10);
    for (int i = 0; i < 2; ++i) Draw();
    // After the release the same image raises leave instead, again once per frame, so two frames
    // give 2.
    EXPECT_EQ(leaves, 2);
    EXPECT_FALSE(icon->MouseOver);
    // A hidden image has no element and raises nothing.
    main.FormMouseDown(1, 0, 10, 10);
    icon->Hide();
    Draw();
    // Still the 3 from the held frames: neither the released frames nor the hidden one added to
    // it.
    EXPECT_EQ(enters, 3);
    EXPECT_EQ(List.Get(0)->Slaves.Count(), 0);
    UMain::Main = nullptr;
}

TEST_F(ZulWidgetsTest, DataSetSlotChangesPictureAndTintAndKeepsTheFrame) {
    Load({{"YesNo.dfm", FormFile("YesNoDialog", Image("imgFlag", "    DataSetIdx = 12\r\n    LevelOffset = 2\r\n"),
                                 "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n")}},
         1024);
    States.ToState(stYesNoDialog);
    TZulImage* flag = Widget<TZulImage>("YesNoDialog.imgFlag");
    flag->FrameIndex = 3;
    // The slot holds the picture, then the colour, then optionally a frame number, parted by
    // semicolons. Without the third field the frame set by code stays at 3; the later text ending
    // in ";5" replaces it.
    UDataSet::DataSet[12] = "Flag.png;255|0|0|255";
    Draw();
    EXPECT_EQ(flag->Image, "Flag.png");
    EXPECT_EQ(flag->Width, 24);
    EXPECT_EQ(flag->Tint, 0xFF0000FFu);
    EXPECT_EQ(flag->FrameIndex, 3);
    // At its own depth: an element of its own, layer + level offset.
    ASSERT_EQ(List.Count(), 2);
    const std::vector<std::string> dump = Dump();
    // The form has no Layer key, so the default 100 plus the level offset 2 gives layer 102. The
    // element goes by the image's own UID, not the form's.
    EXPECT_EQ(dump[1], "L102 U" + std::to_string(flag->ImageUID) + " (0,0) Flag.png {None} -1 -1 c=255,0,0,255");
    UDataSet::DataSet[12] = "Flag.png;0|0|0|0;5";
    Draw();
    EXPECT_EQ(flag->FrameIndex, 5);
}

TEST_F(ZulWidgetsTest, ScrollTestsAskTheFormOrTheDefinition) {
    Load({{"List.dfm", FormFile("Ledger", "", "    UID = 50504\r\n")}}, 1024);
    // The scroll tests look for forms in FrontEnd's own widget list, so ownership moves there, and
    // from here on the form has to be fetched through FrontEnd.Widgets.
    FrontEnd.Widgets = std::move(Widgets);
    TZulMainForm* form = FrontEnd.Widgets->GetFormByUID(50504);
    form->RowCount = 10;
    form->VisibleRows = 4;
    auto def = std::make_unique<TFrontEndDef>();
    def->UID = 50009;
    def->ItemCount = 10;
    def->Capacity = 4;
    // The plain pointer is taken before Add takes over ownership; def itself is empty afterwards.
    TFrontEndDef* picker = def.get();
    FrontEnd.Add(std::move(def));
    struct TCase {
        int32_t Position;
        bool Up, Down;
    };
    // Ten rows with four visible leave positions 0 to 6. At 0 there is nothing above, at 6 (10 -
    // 4) nothing below, and 5 can go both ways. The form and the definition must agree.
    for (const auto& [position, up, down] : {TCase{0, false, true}, TCase{6, true, false}, TCase{5, true, true}}) {
        form->SetScrollPos(position);
        picker->ScrollPos = position;
        EXPECT_EQ(FrontEnd.CanScrollUp(50504), up) << position;
        EXPECT_EQ(FrontEnd.CanScrollDown(50504), down) << position;
        EXPECT_EQ(FrontEnd.CanScrollUp(50009), up) << position;
        EXPECT_EQ(FrontEnd.CanScrollDown(50009), down) << position;
    }
    // A UID known to neither the forms nor the definitions cannot scroll in either direction.
    EXPECT_FALSE(FrontEnd.CanScrollUp(777));
    EXPECT_FALSE(FrontEnd.CanScrollDown(777));
    // The loop left the definition at position 5; the reset brings it back to 0.
    World->ResetVariables();
    EXPECT_EQ(picker->ScrollPos, 0);

    // The wheel over the form raises its handler while it can scroll.
    int ups = 0, downs = 0;
    // The comparison adds 1 just when the handler is given this fixture's world, so a call with
    // another world would show up as a missing count.
    form->OnScrollUp = [&](TGameSim* world) { ups += world == World.get(); };
    form->OnScrollDown = [&](TGameSim* world) { downs += world == World.get(); };
    FrontEnd.FrontEndUnderMouse = 50504;
    // A positive delta scrolls up, a negative one down. Up at 0 and down at 6 are blocked, which
    // leaves one call for each handler. The delta is used up in all four cases, so a blocked turn
    // does not linger into the next frame.
    for (const auto& [position, delta] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{6, -1}, std::pair{6, 1}}) {
        form->SetScrollPos(position);
        Infos.WheelDelta = delta;
        List.Clear();
        World->PreExport(&List);
        EXPECT_EQ(Infos.WheelDelta, 0);
    }
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(ZulWidgetsTest, TheFrameListHoldsTheWidgetsAfterTheWorld) {
    Load({{"YesNo.dfm", FormFile("YesNoDialog", "", "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n"
                                                    "    BackImage = 'YesNoBack.png'\r\n")}},
         1024);
    // The parser gets at the widgets through FrontEnd, not through the fixture, so they have to be
    // handed over before the list is built.
    FrontEnd.Widgets = std::move(Widgets);
    States.ToState(stYesNoDialog);
    TDataParser parser;
    parser.RenderInfos = &Infos;
    parser.BuildDisplayList();
    // This must be an ASSERT: on an empty list the index below would be -1.
    ASSERT_GT(parser.DisplayList->Count(), 0);
    EXPECT_EQ(parser.DisplayList->Get(parser.DisplayList->Count() - 1)->UID, 50501);
}

} // namespace
