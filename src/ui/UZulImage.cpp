/*
 * Draws one picture either as an addition to its form's element or as an element of its own, then
 * handles the mouse over it. On each draw the data set slot, when one is set, can replace the
 * picture, tint and frame before anything is exported. ImageUID ties the drawn picture to the
 * pointer: clicks and hints depend on HoverUID matching it. An image without a picture leaves
 * DrawClass early, so it gets neither mouse events nor a hint.
 */
#include "ui/UZulImage.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <stdexcept>

using namespace UZulDxComponents;

TZulImage::TZulImage() : ImageUID(UGlobProc::MakeSystemUID(-2)) {}

TZulImage::TZulImage(TLayoutCursor cursor) : TZulImage() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "color") Tint = UGlobProc::StrToColor(value);
        else if (key == "image") SetImage(value);
        else if (key == "cannotmove") CannotMove = LenientInt(value) == 1;
    });
    // A name that still begins with "$" after its first localisation is localised once more.
    if (!Image.empty() && Image[0] == '$') SetImage(Image);
}

// The size follows the picture only when the picture table exists; otherwise Width and Height keep
// their values.
void TZulImage::SetImage(const std::string& name) {
    if (name.empty()) return;
    Image = name[0] == '$' ? ULocalize::Localize(name) : name;
    if (TPictureSizes* pictures = UPictureSizes::Pictures) {
        Width = pictures->GetTileWidth(Image);
        Height = pictures->GetTileHeight(Image);
    }
}

void TZulImage::Reset() {
    // With this picture DrawClass stops before exporting. Tint, frame and data set index are left
    // as they were.
    SetImage(NothingPicture);
    Tag = -1;
    OnClick = nullptr;
}

void TZulImage::CheckMouse() {
    if (HoverUID() == ImageUID && LeftOrRightHeld()) {
        MouseOver = true;
        if (OnMouseEnter) OnMouseEnter(this);
        // The latch gives one click per press: a button held over the image for many frames calls
        // OnClick on the first only. Releasing the button or leaving the image frees the latch.
        if (!PressLatch && OnClick) {
            OnClick(this);
            PressLatch = true;
        }
    } else {
        MouseOver = false;
        if (OnMouseLeave) OnMouseLeave(this);
        PressLatch = false;
    }
}

void TZulImage::DrawClass(TListThings* list) {
    // 1: only while its state is displayed.
    if (!IsInGameState()) return;
    TGameSim* world = UGameSim::GameSim;
    if (!world) throw std::runtime_error("No world root to export the image");
    // 2: the data set's slot: picture;colour[;frame].
    if (DataSetIdx > 0 && DataSetIdx < UDataSet::SlotCount) {
        const std::string& slot = UDataSet::DataSet[size_t(DataSetIdx)];
        const int32_t fields = ZUProcUtils::CountFields(slot, ';');
        // A slot with fewer than two fields leaves the present picture and tint in place; the
        // frame changes only when a third field exists.
        if (fields >= 2) {
            if (fields >= 3) FrameIndex = LenientInt(ZUProcUtils::Trim(ZUProcUtils::GetField(slot, 3, ';', 0)));
            Tint = UGlobProc::StrToColor(ZUProcUtils::GetField(slot, 2, ';', 0));
            const std::string picture = ZUProcUtils::GetField(slot, 1, ';', 0);
            if (picture != Image) SetImage(picture);
        }
    }
    // 3: nothing to show.
    if (Image.empty() || Image == NothingPicture) return;
    // 4: a hint naming an alias.
    if (Hint.find('$') != std::string::npos) {
        std::string resolved;
        TFileParser::ResolveParseVar(Hint, false, resolved);
        // The resolved text replaces the hint, so a result without "$" is not resolved again on
        // later draws.
        SetHint(resolved);
    }
    // 5, 6: into the form's element, or an element of its own.
    const bool intoForm = Form && Form->Thing && LevelOffset == 0;
    UpdatePosition();
    // The owner form is the form at FormIndex once its data is read.
    if (CannotMove && Form) {
        X -= Form->OffsetXKey;
        Y -= Form->OffsetYKey;
    }
    // 7: the picture, tinted unless the tint is all 0.
    const uint8_t r = uint8_t(Tint), g = uint8_t(Tint >> 8), b = uint8_t(Tint >> 16), a = uint8_t(Tint >> 24);
    if (intoForm) {
        TSlaveThing* slave =
            Form->Thing->AddImageEx(Image, X, Y, ImageUID != -1, ImageUID, false, 100, FrameIndex);
        if (Tint != 0) slave->Color = Tint;
    } else {
        // A zero tint is exported as four times 255; passed on as it is, it would give an alpha of
        // 0.
        const bool tinted = Tint != 0;
        Thing = world->ExportEltEx(list, ImageUID, Form ? Form->UID : UID, 0, Layer + LevelOffset, X, Y, Image,
                                   "{None}", -1, -1, WidgetFacing, FrameIndex, true, tinted ? r : 255,
                                   tinted ? g : 255, tinted ? b : 255, tinted ? a : 255);
    }
    // 8, 9: the mouse, and the hint while hovered.
    CheckMouse();
    if (!Hint.empty() && HoverUID() == ImageUID) ShowHint(list, Hint);
}
