/*
 * Draws a picture button and handles the pointer in the same pass. Pictures come from a layout,
 * from direct setters or from a data set slot, and the setters keep the size and HasImages in step
 * with them. On each draw, DrawClass refreshes the pictures, lets CheckButtonStatus work out the
 * state and run the callbacks, then exports the matching picture and the caption. The state is 0
 * normal, 1 over, 2 down, 3 disabled, or 5 when FixedImage chooses the picture. Clicks therefore
 * depend on drawing: a button that is not drawn does not react.
 */
#include "ui/UZulButton.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "shell/UMain.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulEditBox.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <stdexcept>

using namespace UZulDxComponents;

namespace {

bool IsPicture(const std::string& picture) { return !picture.empty() && picture != NothingPicture; }

// Only text that starts with a dollar sign is looked up; other text, including empty text, is
// returned unchanged.
std::string Localized(const std::string& text) {
    return !text.empty() && text[0] == '$' ? ULocalize::Localize(text) : text;
}

} // namespace

TZulGraphicButton::TZulGraphicButton()
    : ButtonUID(UGlobProc::MakeSystemUID(-2)), CaptionLabel(std::make_unique<TZulLabel>()) {
    CaptionLabel->FontColor = FontColor;
}

// The default constructor runs first, because the caption and font keys below already write to the
// label it creates.
TZulGraphicButton::TZulGraphicButton(TLayoutCursor cursor) : TZulGraphicButton() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        // Placement keys are taken first, so a key they accept does not reach the tests below.
        if (ReadPlacementKey(key, value)) return;
        if (key == "hint") SetHint(value);
        else if (key == "datasetidx") DataSetIdx = LenientInt(value);
        else if (key == "leveloffset") LevelOffset = LenientInt(value);
        else if (key == "caption") SetCaption(value);
        else if (key == "fontid") SetFontID(value);
        else if (key == "fontcolor") SetFontColor(UGlobProc::StrToColor(value));
        else if (key == "modalresult") ModalResult = LenientInt(value);
        else if (key == "defaultimage") SetDefaultImage(Localized(value));
        else if (key == "overimage") SetOverImage(Localized(value));
        else if (key == "downimage") SetDownImage(Localized(value));
        else if (key == "disaimage") SetDisabledImage(Localized(value));
        else if (key == "twostates") TwoStates = LayoutBool(value);
        else if (key == "checked") Checked = LayoutBool(value);
    });
    // The caption is translated only after reading ends; the other texts that need it are
    // translated as they are read.
    SetCaption(Localized(Caption));
    // One line, centred both ways.
    CaptionLabel->MultiLines = false;
    CaptionLabel->Alignment = 2;
    CaptionLabel->Layout = 1;
}

// Defined here, where the label's type is complete, as deleting the owned label requires.
TZulGraphicButton::~TZulGraphicButton() = default;

void TZulGraphicButton::SetDefaultImage(const std::string& picture) {
    if (!IsPicture(picture)) return;
    DefaultImage = picture;
    // The default picture also fills the over and down looks that have none, so one picture is
    // enough to make the button drawable. The disabled look is not filled.
    if (OverImage == NothingPicture) OverImage = picture;
    if (DownImage == NothingPicture) DownImage = picture;
    UpdateSize();
}

void TZulGraphicButton::SetOverImage(const std::string& picture) {
    if (!IsPicture(picture)) return;
    OverImage = picture;
    UpdateSize();
}

void TZulGraphicButton::SetDownImage(const std::string& picture) {
    if (!IsPicture(picture)) return;
    DownImage = picture;
    UpdateSize();
}

void TZulGraphicButton::SetDisabledImage(const std::string& picture) {
    if (!IsPicture(picture)) return;
    DisabledImage = picture;
    UpdateSize();
}

void TZulGraphicButton::UpdateSize() {
    // The disabled picture is not required. The size follows the default picture, so the other
    // pictures should have the same size.
    HasImages = DefaultImage != NothingPicture && OverImage != NothingPicture && DownImage != NothingPicture;
    if (!HasImages) return;
    if (TPictureSizes* pictures = UPictureSizes::Pictures) {
        Width = pictures->GetTileWidth(DefaultImage);
        Height = pictures->GetTileHeight(DefaultImage);
    }
}

void TZulGraphicButton::SetAllImages(const std::string& picture) {
    SetDefaultImage(picture);
    SetOverImage(picture);
    SetDownImage(picture);
    SetDisabledImage(picture);
}

void TZulGraphicButton::ResetImages() {
    DefaultImage = OverImage = DownImage = DisabledImage = NothingPicture;
    Tint = UThing::OpaqueWhite;
}

void TZulGraphicButton::Reset() {
    ResetImages();
    OnClick = nullptr;
    Tag = -1;
}

// The fields are default, down, over, disabled and tint, in that order, with down before over. For
// "a;b" the default and over pictures are a, the down picture is b, there is no disabled picture
// and the tint is white. An empty list returns 0 and changes nothing.
int32_t TZulGraphicButton::SetImageList(const std::string& list) {
    if (list.empty()) return 0;
    ResetImages();
    HasImages = list != NothingPicture;
    ImageList = list;
    const int32_t fields = ZUProcUtils::CountFields(list, ';');
    auto field = [&](int32_t n) { return ZUProcUtils::Trim(ZUProcUtils::GetField(list, n, ';', 0)); };
    SetDefaultImage(field(1));
    if (fields >= 2) SetDownImage(field(2));
    if (fields >= 3) SetOverImage(field(3));
    if (fields >= 4) SetDisabledImage(field(4));
    if (fields >= 5) Tint = UGlobProc::StrToColor(field(5));
    return 1;
}

void TZulGraphicButton::SetGameObject(int32_t objectUID, const std::string& kind, int32_t id, int32_t id2) {
    // This replaces the UID made by the constructor, so the hover test and the exported element
    // both follow the game object.
    ButtonUID = objectUID;
    ObjectKind = kind;
    ObjectID = id;
    ObjectID2 = id2;
}

void TZulGraphicButton::SetCaption(const std::string& text) {
    Caption = text;
    CaptionLabel->SetCaption(text);
}

void TZulGraphicButton::SetFontID(const std::string& font) {
    FontID = font;
    CaptionLabel->FontID = font;
    // Another font changes the width of the text, so the line breaks must be worked out again.
    CaptionLabel->Rewrap();
}

void TZulGraphicButton::SetFontColor(uint32_t color) {
    FontColor = color;
    CaptionLabel->FontColor = color;
}

void TZulGraphicButton::Disable() {
    // State 5 hands the choice of picture to FixedImage, and 3 there is the disabled picture.
    // Enable sets 4, which means that no picture is fixed.
    State = 5;
    FixedImage = 3;
}

void TZulGraphicButton::Enable() {
    FixedImage = 4;
    State = 0;
}

void TZulGraphicButton::StoreHoverTag() {
    if (HoverUID() != ButtonUID) return;
    TZulDxComponent* owner = this;
    // The tag goes to the form's parent form if there is one, else to the form, else to the button
    // itself. It climbs one level only.
    if (Form) owner = Form->Form ? static_cast<TZulDxComponent*>(Form->Form) : Form;
    owner->HoverTag = Tag;
}

void TZulGraphicButton::CheckButtonStatus() {
    // 1: only a button of a form.
    if (!Form) {
        UProfiler::WriteLog({"TZulGraphicButton.CheckButtonStatus", "Incorrect Classe Name"}, 2);
        return;
    }
    const TGameSim* world = UGameSim::GameSim;
    const TPoint mouse = world && world->RenderInfos ? TPoint{world->RenderInfos->MouseX, world->RenderInfos->MouseY}
                                                     : TPoint{};
    // 2: a hidden part shows its disabled look.
    if (!Visible) {
        State = 3;
        return;
    }
    // 3: the pointer and the left button.
    const bool over = HoverUID() == ButtonUID;
    const uint32_t held = UMain::Main ? UMain::Main->HeldButtons : 0;
    const bool down = (held & 1u) != 0;
    auto enter = [&] {
        if (!Hovered && OnMouseEnter) OnMouseEnter(this);
        Hovered = true;
    };
    // 4: a two-state button toggles on the press.
    if (TwoStates || ToggleByCode) {
        if (over) {
            enter();
            if (down) {
                // The latch makes one press toggle once. Held for three frames, the button flips
                // Checked on the first and ignores the other two; letting go over the button
                // clears the latch.
                if (!ToggleLocked && !ToggleLatch) {
                    Checked = !Checked;
                    ToggleLatch = true;
                    if (OnClick) OnClick(this);
                }
            } else
                ToggleLatch = false;
        } else if (Hovered) {
            if (OnMouseLeave) OnMouseLeave(this);
            Hovered = false;
        }
        // A checked button shows the down picture and an unchecked one the default. The over
        // picture is not used for two-state buttons.
        State = FixedImage != 4 ? 5 : (Checked ? 2 : 0);
        return;
    }
    // 5: a plain button clicks on the release.
    if (over) {
        enter();
        if (down) {
            State = 2;
            if (!DragStarted) {
                // The press point is stored once per press, while OnDrag runs on each held frame.
                // On the first frame both points are the same.
                DragStarted = true;
                PressPoint = mouse;
            }
            if (OnDrag) OnDrag(this, PressPoint.X, PressPoint.Y, mouse.X, mouse.Y);
        } else {
            // State still holds the previous frame's value: 2 now means the button was held here
            // and has just been released. Leaving the button sets it to 0, so a release outside is
            // not a click.
            if (State == 2) {
                if (OnClick) OnClick(this);
                // The edit box that owns the button takes the keyboard focus.
                if (EditBox) EditBox->Focused = true;
                if (ModalResult == 2) UGameStatesHandler::GameStates().OutState(Form->GameState);
            }
            if (DragStarted) {
                if (OnRelease) OnRelease(this);
                DragStarted = false;
            }
            State = 1;
        }
    } else if (Hovered) {
        if (OnMouseLeave) OnMouseLeave(this);
        if (DragStarted) {
            if (OnDragOut) OnDragOut(this);
            // Ends the drag, so a later release does not also run OnRelease.
            DragStarted = false;
        }
        Hovered = false;
        State = 0;
    }
    if (held == 0) ToggleLatch = false;
    // A fixed picture overwrites the state at the end of each frame. The next frame then does not
    // find 2, so a disabled plain button does not click.
    if (FixedImage != 4) State = 5;
}

void TZulGraphicButton::DrawClass(TListThings* list) {
    // 1: only while its state is displayed.
    if (!IsInGameState()) return;
    TGameSim* world = UGameSim::GameSim;
    if (!world) throw std::runtime_error("No world root to export the button");
    // 2: the data set's picture list.
    if (DataSetIdx > 0 && DataSetIdx < UDataSet::SlotCount) {
        const std::string& slot = UDataSet::DataSet[size_t(DataSetIdx)];
        // The list is parsed again only when the slot's text changes. An empty slot leaves the
        // current pictures in place.
        if (slot != ImageList) SetImageList(slot);
    }
    // 3, 4: nothing without pictures; the pointer.
    if (!HasImages) return;
    CheckButtonStatus();
    // 5: the picture of the state.
    const uint8_t shown = State == 5 ? FixedImage : State;
    const std::string* pictures[4] = {&DefaultImage, &OverImage, &DownImage, &DisabledImage};
    const std::string& picture = shown < 4 ? *pictures[shown] : DefaultImage;
    // 6: the linked button shows the same state.
    if (Mirror && State <= 3) {
        // State 5 makes the linked button show this one's look: 1 here gives it its own over
        // picture.
        Mirror->State = 5;
        Mirror->FixedImage = State;
    }
    // 7: the hint, not in the disabled look unless asked.
    if (Hovered && !Hint.empty() && ((State != 3 && FixedImage != 3) || HintWhenDisabled)) ShowHint(list, Hint);
    // 8: the form's element of this frame (none from an earlier frame).
    Thing = Form && Form->Thing ? Form->Thing : nullptr;
    UpdatePosition();
    // 9: an element of its own, or a clickable part of the form's.
    if (!Thing || LevelOffset != 0) {
        Thing = world->ExportEltEx(list, ButtonUID, Form ? Form->UID : UID, 0, Layer + LevelOffset, X, Y, picture,
                                   ObjectKind, ObjectID, ObjectID2, WidgetFacing, -1, true, 255, 255, 255, 255);
        Thing->Color = Tint;
    } else {
        TSlaveThing* slave = Thing->AddImageEx(picture, X, Y, true, ButtonUID, false, 100, -1);
        slave->Color = Tint;
    }
    // 10: the caption, centred on the button.
    if (!Caption.empty() || !CaptionLabel->Caption.empty()) {
        TZulLabel& label = *CaptionLabel;
        // The placement is copied on each draw, because the button may have moved since the last
        // one.
        label.Form = Form;
        label.UID = UID;
        label.GameState = GameState;
        label.Layer = Layer;
        label.LevelOffset = LevelOffset;
        label.Top = Top;
        label.Left = Left;
        label.SetOffset(OffsetX, OffsetY);
        label.Height = Height;
        // The caption is wrapped to the button's width.
        if (Width != FCaptionWidth) {
            // The width last wrapped for is remembered, so the text is wrapped again only when the
            // button's width changes.
            FCaptionWidth = Width;
            label.Width = Width;
            label.Rewrap();
        }
        label.Width = Width;
        label.Draw(list);
    }
}
