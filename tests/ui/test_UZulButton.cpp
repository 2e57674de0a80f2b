// The image button: its pointer logic frame by frame (enter, drag, click,
// release, drag out, two states, the disabled look, the closing modal
// result), its pictures (defaults, the data set's picture list) and its
// drawing into its form's element with its caption.
#include "ui/WidgetTest.h"

#include "core/UGlobProc.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulButton.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Layer 180 is the base for the layers checked later: the caption is at 182, and a button with a
// level offset of 3 is at 183.
const std::string DialogData = "    UID = 50501\r\n    GameState = 'stYesNoDialog'\r\n    BackImage = 'Back.png'\r\n"
                               "    Layer = 180\r\n";

// Loads a dialog with one button, drives it through Frame() and compares the letters that its
// handlers append to Events. Pointer and button state are set by hand, so each drawn frame is one
// step of the button's logic.
class ZulButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The sizes matter: a button without a size in its file takes that of its picture, here
        // 160 x 40.
        Pictures.Sizes = {{"Back.png", {500, 400}}, {"Btn.png", {160, 40}}, {"BtnOver.png", {160, 40}},
                          {"BtnDown.png", {160, 40}}, {"a.png", {20, 10}},  {"b.png", {20, 10}},
                          {"c.png", {20, 10}}};
    }
    // The dialog with one button of the keys, shown.
    TZulGraphicButton& Dialog(const std::string& keys) {
        Load({{"Dialog.dfm", FormFile("Dialog", WidgetObject("btnGo", "TZulButtonD", keys), DialogData)}}, 1024);
        // The form is drawn only while its state is shown, so this has to come before the first
        // frame.
        States.ToState(stYesNoDialog);
        TZulGraphicButton* button = Widget<TZulGraphicButton>("Dialog.btnGo");
        EXPECT_NE(button, nullptr);
        Events.clear();
        // Each handler appends one letter, so a string such as "CR" checks both which events came
        // and in what order.
        button->OnMouseEnter = [this](TZulDxComponent*) { Events += "E"; };
        button->OnMouseLeave = [this](TZulDxComponent*) { Events += "L"; };
        button->OnDrag = [this](TZulDxComponent*, int32_t, int32_t, int32_t, int32_t) { Events += "D"; };
        button->OnClick = [this](TZulDxComponent*) { Events += "C"; };
        button->OnRelease = [this](TZulDxComponent*) { Events += "R"; };
        button->OnDragOut = [this](TZulDxComponent*) { Events += "O"; };
        return *button;
    }
    // One frame with the pointer over the button or not and the left
    // button held or not; the events it raised.
    std::string Frame(const TZulGraphicButton& button, bool over, bool down) {
        // The hover is matched by UID, and -1 stands for nothing under the pointer.
        World->HoverUID = over ? button.ButtonUID : -1;
        Main.HeldButtons = down ? 1u : 0u;
        // Cleared just before drawing because Draw() is what raises the events. It also fills
        // List, which Part() reads.
        Events.clear();
        Draw();
        return Events;
    }
    // The form's element's sub-element of the button.
    const TSlaveThing* Part(const TZulGraphicButton& button) {
        // Finds nothing when the button has no pictures or its form is not drawn.
        for (int32_t i = 0; i < List.Count(); ++i)
            for (int32_t s = 0; s < List.Get(i)->Slaves.Count(); ++s)
                if (List.Get(i)->Slaves.Get(s)->StaticUID == button.ButtonUID) return List.Get(i)->Slaves.Get(s);
        return nullptr;
    }

    std::string Events;
};

const std::string ThreePictures =
    "    DefaultImage = 'Btn.png'\r\n    OverImage = 'BtnOver.png'\r\n    DownImage = 'BtnDown.png'\r\n";

TEST_F(ZulButtonTest, PointerFramesRaiseTheirEventsInOrder) {
    struct TStep {
        bool Over, Down;
        const char* Events;
        const char* Picture;
    };
    const struct {
        const char* Name;
        bool Disabled;
        // The steps run on one button, so each depends on those before it. A click comes on the
        // frame where the held button is let go over the picture. Moving away while held gives
        // "LO" and no click after it, and a press begun outside still clicks once it has slid in.
        std::vector<TStep> Steps;
    } cases[] = {
        {"press, hold, release over it", false,
         {{true, false, "E", "BtnOver.png"},
          {true, true, "D", "BtnDown.png"},
          {true, true, "D", "BtnDown.png"},
          {true, false, "CR", "BtnOver.png"},
          {false, false, "L", "Btn.png"}}},
        {"press, move out, release", false,
         {{true, true, "ED", "BtnDown.png"}, {false, true, "LO", "Btn.png"}, {false, false, "", "Btn.png"}}},
        {"pressed outside, slid in held", false,
         {{false, true, "", "Btn.png"}, {true, true, "ED", "BtnDown.png"}, {true, false, "CR", "BtnOver.png"}}},
        {"disabled", true,
         {{true, false, "E", "Btn.png"}, {true, true, "D", "Btn.png"}, {true, false, "R", "Btn.png"}}},
    };
    for (const auto& c : cases) {
        TZulGraphicButton& button = Dialog(ThreePictures + "    DisaImage = 'Btn.png'\r\n");
        // A disabled button still raises enter, drag and release, but no click, and it shows the
        // disabled picture throughout.
        if (c.Disabled) button.Disable();
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            const TStep& step = c.Steps[i];
            EXPECT_EQ(Frame(button, step.Over, step.Down), step.Events) << c.Name << ", frame " << i;
            const TSlaveThing* part = Part(button);
            ASSERT_NE(part, nullptr) << c.Name;
            EXPECT_EQ(part->Bitmap, step.Picture) << c.Name << ", frame " << i;
        }
    }
    // Enabled again, it clicks.
    TZulGraphicButton& button = Dialog(ThreePictures);
    button.Disable();
    button.Enable();
    Frame(button, true, true);
    EXPECT_EQ(Frame(button, true, false), "CR");
}

TEST_F(ZulButtonTest, TwoStatesToggleOncePerPressAndALockedOneNever) {
    TZulGraphicButton& button = Dialog(ThreePictures + "    TwoStates = True\r\n");
    std::string events;
    // Five held frames give a single click, on the first of them: a two-state button acts on the
    // press and not on the release, and raises no drag while held.
    for (int i = 0; i < 5; ++i) events += Frame(button, true, true);
    EXPECT_EQ(events, "EC");
    EXPECT_TRUE(button.Checked);
    EXPECT_EQ(Part(button)->Bitmap, "BtnDown.png");
    // Letting go arms the button for the next press. That press gives "C" without "E" because the
    // pointer never left.
    Frame(button, true, false);
    EXPECT_EQ(Frame(button, true, true), "C");
    EXPECT_FALSE(button.Checked);
    button.ToggleLocked = true;
    // Moves the pointer away first, so the next frame has an enter to raise. The locked button
    // then gives "E" alone and stays unchecked.
    Frame(button, false, false);
    EXPECT_EQ(Frame(button, true, true), "E");
    EXPECT_EQ(Frame(button, false, false), "L");
    EXPECT_FALSE(button.Checked);
}

TEST_F(ZulButtonTest, ModalResultTwoClosesTheFormAfterTheClick) {
    TZulGraphicButton& button = Dialog(ThreePictures + "    ModalResult = 2\r\n");
    bool shownInClick = false;
    // Records whether the form is still shown inside the handler, which proves that the click runs
    // before the form closes.
    button.OnClick = [&](TZulDxComponent*) { shownInClick = States.IsInState(stYesNoDialog); };
    Frame(button, true, true);
    Frame(button, true, false);
    EXPECT_TRUE(shownInClick);
    EXPECT_FALSE(States.IsInState(stYesNoDialog));
    // Not shown: not drawn.
    Draw();
    EXPECT_EQ(List.Count(), 0);
}

TEST_F(ZulButtonTest, PicturesFromTheFileTheSetterAndTheDataSet) {
    // Only a default picture: the same for over and down, and drawn.
    TZulGraphicButton& only = Dialog("    DefaultImage = 'Btn.png'\r\n");
    EXPECT_EQ(only.OverImage, "Btn.png");
    EXPECT_EQ(only.DownImage, "Btn.png");
    EXPECT_EQ(only.Width, 160);
    EXPECT_EQ(only.Height, 40);
    Frame(only, false, false);
    ASSERT_NE(Part(only), nullptr);
    EXPECT_EQ(Part(only)->X, 0);
    // The placeholder name is ignored by the setter, so the picture in use stays.
    only.SetDefaultImage("NothingBitmap.bmp");
    EXPECT_EQ(only.DefaultImage, "Btn.png");

    // No picture: never drawn, no event.
    TZulGraphicButton& none = Dialog("    Left = 5\r\n");
    EXPECT_FALSE(none.HasImages);
    // With pictures the same two frames would give "ED" and then "CR".
    EXPECT_EQ(Frame(none, true, true) + Frame(none, true, false), "");
    EXPECT_EQ(Part(none), nullptr);

    // The data set's picture list: default, down, over, disabled, tint.
    TZulGraphicButton& listed = Dialog("    DataSetIdx = 40\r\n");
    UDataSet::DataSet[40] = "a.png;b.png;c.png";
    // The list is taken over when the button is drawn, not when the data set changes. Its second
    // entry is the down picture and its third the over picture, unlike the order of the keys in
    // the form files above.
    Frame(listed, false, false);
    EXPECT_EQ(listed.DefaultImage, "a.png");
    EXPECT_EQ(listed.DownImage, "b.png");
    EXPECT_EQ(listed.OverImage, "c.png");
    EXPECT_EQ(listed.ImageList, "a.png;b.png;c.png");
    EXPECT_EQ(listed.SetImageList(""), 0);
    EXPECT_EQ(listed.DefaultImage, "a.png");
    UDataSet::DataSet[40] = "a.png;b.png;c.png;a.png;10|20|30|255";
    // The changed text in the data set is noticed on the next frame; its fifth entry,
    // 10|20|30|255, becomes the tint.
    Frame(listed, true, false);
    EXPECT_EQ(listed.Tint, UGlobProc::MakeARGB(10, 20, 30, 255));
    EXPECT_EQ(Part(listed)->Bitmap, "c.png");
    EXPECT_EQ(Part(listed)->Color, UGlobProc::MakeARGB(10, 20, 30, 255));
}

TEST_F(ZulButtonTest, DrawnIntoTheFormOrAsItsOwnElementWithItsCaptionAndHoverTag) {
    TZulGraphicButton& button =
        Dialog(ThreePictures + "    Left = 20\r\n    Top = 30\r\n    Caption = 'Go on'\r\n    FontID = '1'\r\n"
                               "    FontColor = '10|20|30|255'\r\n");
    // The form takes over the tag of the button under the pointer and goes back to -1 when the
    // pointer leaves.
    button.Tag = 7;
    Frame(button, true, false);
    TZulMainForm* form = button.Form;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->HoverTag, 7);
    // Part of the form's element, at its place on the form.
    const TSlaveThing* part = Part(button);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->X, 20);
    EXPECT_EQ(part->Y, 30);
    EXPECT_TRUE(part->EventHandler);
    // The caption: "Go on" is 30 pixels wide, centred on the 160 x 40 button
    // in layer 182, in its colour and font; lines of 11 pixels.
    const TThing* caption = nullptr;
    // The caption is a separate element with a single slave, so it is found by its text and not
    // through Part().
    for (int32_t i = 0; i < List.Count(); ++i)
        if (List.Get(i)->Slaves.Count() == 1 && List.Get(i)->Slaves.Get(0)->GetText(0) == "Go on") caption = List.Get(i);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Layer, 182);
    // From the form's left edge this is 20 + 80 - 15 = 85.
    EXPECT_EQ(caption->X + caption->Slaves.Get(0)->X, form->X + 20 + 160 / 2 - 30 / 2);
    // Whole-number division gives 11 / 2 = 5, so the caption is at 30 + 20 - 5 = 45 below the
    // form's top.
    EXPECT_EQ(caption->Y, form->Y + 30 + 40 / 2 - 11 / 2);
    EXPECT_EQ(caption->Slaves.Get(0)->ColorParams(0), UGlobProc::MakeARGB(10, 20, 30, 255));
    EXPECT_EQ(caption->Slaves.Get(0)->GetText(1), "1");
    // Away from it, the form's tag is cleared.
    Frame(button, false, false);
    EXPECT_EQ(form->HoverTag, -1);

    // With a level offset it is an element of its own, with its object.
    button.LevelOffset = 3;
    // From here on the element is known by the object's UID, so the hover and the search below use
    // 700123 and not ButtonUID.
    button.SetGameObject(700123, "{Unit}", 4, 5);
    World->HoverUID = 700123;
    Draw();
    const TThing* own = List.FindByUID(700123, true);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Layer, 183);
    EXPECT_EQ(own->Bitmap, "BtnOver.png");
    EXPECT_EQ(dynamic_cast<const TGameElt*>(own)->EltType, "{Unit}");
    EXPECT_EQ(own->X, form->X + 20);
}

TEST_F(ZulButtonTest, AButtonWithoutAFormReportsAndRaisesNothing) {
    TZulGraphicButton button;
    button.SetAllImages("Btn.png");
    // The state is set by hand because there is no form to give it; the button counts as shown, so
    // only the missing form can keep it from raising its enter event.
    button.GameState = stYesNoDialog;
    States.ToState(stYesNoDialog);
    int clicks = 0;
    button.OnMouseEnter = [&](TZulDxComponent*) { ++clicks; };
    World->HoverUID = button.ButtonUID;
    // Called directly since no form would draw this button.
    button.Draw(&List);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(LogWith("Incorrect Classe Name").size(), 1u);
}

} // namespace
