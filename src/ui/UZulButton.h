// The image button: a picture per visual state (default, over, down,
// disabled), an optional caption drawn by a label of its own, a hint, and
// the pointer logic that turns each frame's mouse state into enter, leave,
// press, drag, click and release events. Buttons come from the layout files
// or are made by code: other widgets build their clickable parts from
// buttons, and panels bind buttons to game objects.
//
// A plain button clicks on the release of a press made over it (the pointer
// still over it); a two-state button toggles on the press. A button with a
// fixed look (FixedImage 0 to 3, or disabled) never clicks but still raises
// its other events.
#pragma once

#include "core/UGlobTypes.h"
#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <memory>
#include <string>

class TZulEditBox;
class TZulLabel;

class TZulGraphicButton : public TZulDxComponent {
public:
    TZulGraphicButton();
    // From the layout file (a button reads no anchor).
    explicit TZulGraphicButton(UZulDxComponents::TLayoutCursor cursor);
    ~TZulGraphicButton() override;

    const char* ClassName() const override { return "TZulGraphicButton"; }

    std::string DefaultImage = "NothingBitmap.bmp";
    std::string OverImage = "NothingBitmap.bmp";
    std::string DownImage = "NothingBitmap.bmp";
    std::string DisabledImage = "NothingBitmap.bmp";
    uint32_t Tint = 0xFFFFFFFFu;
    std::string Caption;
    std::string FontID;
    uint32_t FontColor = 0xFF000000u;
    int32_t ButtonUID = -1; // a new system UID
    bool HasImages = false;
    std::string ImageList;
    bool ToggleLatch = false;
    bool DragStarted = false;
    TPoint PressPoint; // where the press began
    bool Hovered = false;
    std::string ObjectKind = "{None}";
    int32_t ObjectID = -1, ObjectID2 = -1;
    int32_t ModalResult = 0;
    bool ToggleByCode = false;
    bool Checked = false;
    bool TwoStates = false;
    int32_t Tag = -1;
    TZulEditBox* EditBox = nullptr; // the edit box owning this button (not owned)
    bool ToggleLocked = false;
    uint8_t FixedImage = 4; // 4 none; 0..3 the state whose picture is always shown
    TZulGraphicButton* Mirror = nullptr;
    uint8_t State = 0; // 0 default, 1 over, 2 down, 3 disabled, 5 fixed
    bool HintWhenDisabled = false;
    std::unique_ptr<TZulLabel> CaptionLabel;

    // The default picture, and the over and down pictures while they are
    // still unset; empty and "NothingBitmap.bmp" change nothing.
    void SetDefaultImage(const std::string& picture);
    void SetOverImage(const std::string& picture);
    void SetDownImage(const std::string& picture);
    void SetDisabledImage(const std::string& picture);
    // HasImages from the three pictures; with them the size is the default
    // picture's tile size.
    void UpdateSize();
    void SetAllImages(const std::string& picture);
    void ResetImages();
    void Reset();
    // "default;down;over;disabled;r|g|b|a" (fields from the second on may
    // be left out); 0 for an empty text, which changes nothing, else 1.
    int32_t SetImageList(const std::string& list);
    // The element stands for the game object: its UID, kind and numbers.
    void SetGameObject(int32_t objectUID, const std::string& kind, int32_t id, int32_t id2);
    void SetCaption(const std::string& text);
    void SetFontID(const std::string& font);
    void SetFontColor(uint32_t color);
    void SetTint(uint32_t color) { Tint = color; }
    // The fixed disabled look, and back.
    void Disable();
    void Enable();
    // This frame's pointer logic and events.
    void CheckButtonStatus();
    // The draw pass's first step for a button: while the pointer is on it,
    // its Tag becomes the HoverTag of its form's form, else of its form,
    // else its own.
    void StoreHoverTag();

protected:
    void DrawClass(TListThings* list) override;

private:
    int32_t FCaptionWidth = -1; // the width the caption was last wrapped to
};
