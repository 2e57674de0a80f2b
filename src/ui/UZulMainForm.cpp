/*
 * Reads a form's place and size from its layout object and the rest from a second, form-data
 * object, then puts the form on screen on each draw. ReadFormData fills the fields DrawClass
 * relies on: UID, layer, offsets and background pictures. DrawClass works out the place, picks a
 * background for the current view width, takes the form's size from a newly chosen picture and
 * leaves the exported element in Thing. The form must be drawn before its widgets, since they draw
 * into that element. Without a world the draw throws.
 */
#include "ui/UZulMainForm.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UGameStatesHandler.h"
#include "world/UPictureSizes.h"

#include <stdexcept>

using namespace UZulDxComponents;

namespace {

// A key's position here is its index in StorageValues: "zc_storageval3" fills StorageValues[2].
// Keys are matched whole, so the order must stay in step with that array.
const char* const StorageKeys[16] = {"za_storageval1",  "zb_storageval2",  "zc_storageval3",  "zd_storageval4",
                                     "ze_storageval5",  "zf_storageval6",  "zg_storageval7",  "zh_storageval8",
                                     "zi_storageval9",  "zj_storageval10", "zk_storageval11", "zl_storageval12",
                                     "zm_storageval13", "zn_storageval14", "zo_storageval15", "zp_storageval16"};

} // namespace

TZulMainForm::TZulMainForm(TLayoutCursor cursor) {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (key == "top") Top = LenientInt(value);
        else if (key == "left") Left = LenientInt(value);
        else if (key == "clientwidth") Width = LenientInt(value);
        else if (key == "clientheight") Height = LenientInt(value);
        else if (key == "caption") Name = value;
    });
}

void TZulMainForm::ReadFormData(TLayoutCursor cursor) {
    const std::string name = Name; // the data object's own name is not the form's
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (key == "datasetidx") DataSetIdx = LenientInt(value);
        else if (key == "zulanchors") Anchor = StrToAnchor(value);
        else if (key == "backimage") BackImage = value;
        else if (key == "gamestate")
            GameState = uint8_t(UGameStatesHandler::GameStates().StrStateToGameState(value) & 0x7F);
        else if (key == "layer") Layer = LenientInt(value);
        else if (key == "uid") UID = LenientInt(value);
        else if (key == "offsetx") OffsetXKey = LenientInt(value);
        else if (key == "offsety") OffsetYKey = LenientInt(value);
        else if (key == "bg1024") Bg1024 = value;
        else if (key == "bg1280") Bg1280 = value;
        else if (key == "bg1440") Bg1440 = value;
        else if (key == "bg1600") Bg1600 = value;
        else if (key == "bg1920") Bg1920 = value;
        else if (key == "linkedforms") {
            // Cleared first, so a repeated key replaces the list instead of adding to it. GetField
            // counts from 1, hence the loop's bounds: "3|7" gives 3, then 7.
            LinkedForms.clear();
            const int32_t count = ZUProcUtils::CountFields(value, '|');
            for (int32_t i = 1; i <= count; ++i)
                LinkedForms.push_back(LenientInt(ZUProcUtils::Trim(ZUProcUtils::GetField(value, i, '|', 0))));
        } else
            for (int i = 0; i < 16; ++i)
                if (key == StorageKeys[i]) StorageValues[size_t(i)] = value;
    });
    Name = name;
}

void TZulMainForm::DrawClass(TListThings* list) {
    HoverTag = -1;
    TGameSim* world = UGameSim::GameSim;
    if (!world) throw std::runtime_error("No world root to export the form");
    // 1: the place, with the form's own offsets.
    UpdatePosition();
    // The offsets are added on each draw, so X and Y must come fresh out of UpdatePosition, or the
    // form would drift.
    X += OffsetXKey;
    Y += OffsetYKey;
    // 2: a plain rectangle.
    if (PlainRect) {
        // This branch returns before the background is chosen, so CurrentBackground, Width and
        // Height stay as they are.
        TGameElt* element = world->ExportEltEx(list, UID, UID, 0, Layer, X, Y, NothingPicture, "{None}", -1, -1,
                                               WidgetFacing, -1, true, 255, 255, 255, 255);
        element->AddRectangle(0, 0, Width, Height, RectOutline, RectFill, RectAlpha);
        Thing = element;
        return;
    }
    // 3: the background of the view's width (the largest that fits).
    const int32_t view = ViewWidth();
    std::string choice = BackImage;
    const std::pair<int32_t, const std::string*> sized[] = {
        {1023, &Bg1024}, {1279, &Bg1280}, {1439, &Bg1440}, {1599, &Bg1600}, {1919, &Bg1920}};
    // The widths ascend and the last match wins. A view of 1300 passes 1023 and 1279, so Bg1280 is
    // taken; if that is empty, Bg1024 stays, and if both are empty, BackImage. A new size must
    // keep the ascending order.
    for (const auto& [above, picture] : sized)
        if (view > above && !picture->empty()) choice = *picture;
    // 4: a new picture gives the form its size.
    if (choice != CurrentBackground && choice != NothingPicture) {
        // Remembering the picture means the size is read only when the choice changes, not on each
        // draw.
        CurrentBackground = choice;
        if (TPictureSizes* pictures = UPictureSizes::Pictures) {
            Width = pictures->GetTileWidth(choice);
            Height = pictures->GetTileHeight(choice);
        }
    }
    // 5: the form's element, which its widgets draw into.
    Thing = world->ExportEltEx(list, UID, UID, 0, Layer, X, Y, choice, "{None}", -1, -1, WidgetFacing, -1, true, 255,
                               255, 255, 255);
}
