/*
 * Runs a drop-down list whose pointer logic and drawing share one pass per frame. DrawClass first
 * compares the element under the pointer with the combo box's own UIDs, updates the open state and
 * the chosen item and raises the events, and only then adds the pictures, so a click shows in the
 * same frame. The texture setters lead to CheckTextures, which decides whether the control can be
 * drawn and takes its size from the pictures.
 */
#include "ui/UZulComboBox.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <stdexcept>

using namespace UZulDxComponents;

namespace {


// Without the picture table the size counts as 0.
int32_t ComboPictureWidth(const std::string& name) {
    return UPictureSizes::Pictures ? UPictureSizes::Pictures->GetTileWidth(name) : 0;
}

int32_t ComboPictureHeight(const std::string& name) {
    return UPictureSizes::Pictures ? UPictureSizes::Pictures->GetTileHeight(name) : 0;
}

} // namespace

TZulComboBox::TZulComboBox() {
    // The closed box and each possible row get an identity of their own, which lets the pointer
    // logic tell them apart.
    for (int32_t& uid : ElementUIDs) uid = UGlobProc::MakeSystemUID(-2);
    FontSize = UGlobProc::GetFontSize(FontId);
}

TZulComboBox::TZulComboBox(TLayoutCursor cursor) : TZulComboBox() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        // Tested ahead of the placement keys, so that the layout's height goes through SetHeight
        // and its minimum.
        if (key == "height") SetHeight(LenientInt(value));
        else if (ReadPlacementKey(key, value)) return;
        else if (key == "datasetidx") DataSetIdx = LenientInt(value);
        else if (key == "zulanchors") Anchor = StrToAnchor(value);
        else if (key == "style") {
            static const std::pair<const char*, uint8_t> styles[] = {
                {"csDropDown", 0}, {"csDropDownList", 2}, {"csOwnerDrawFixed", 3}, {"csOwnerDrawVariable", 4}};
            // A name not in the table keeps the value 1.
            Style = 1;
            for (const auto& [name, code] : styles)
                if (value == name) Style = code;
        } else if (key == "charcase") CharCase = value == "ecUpperCase" ? 1 : value == "ecLowerCase" ? 2 : 0;
        else if (key == "arrowside") ArrowSide = value == "asLeft" ? 1 : 0;
        else if (key == "fontid") SetFontId(value);
        else if (key == "fontcolor") FontColor = UGlobProc::StrToColor(value);
    });
}

void TZulComboBox::SetDropDownCount(int32_t count) { DropDownCount = std::min(count, MaxRows); }

// A font size of 14 raises a height of 10 to 16. The minimum uses the font known at the time of
// the call; SetFontId does not check the height again.
void TZulComboBox::SetHeight(int32_t height) { Height = std::max(height, FontSize + 2); }

void TZulComboBox::SetFontId(const std::string& font) {
    FontId = font;
    FontSize = UGlobProc::GetFontSize(font);
}

// Shared by the six setters. Since the check follows each change, the textures can be set in any
// order and the last one completes the set.
void TZulComboBox::SetTexture(std::string& field, const std::string& name) {
    field = name.empty() ? NothingPicture : name;
    CheckTextures();
}

void TZulComboBox::SetBgTopTexture(const std::string& name) { SetTexture(BgTopTexture, name); }
void TZulComboBox::SetBgDropDownTexture(const std::string& name) { SetTexture(BgDropDownTexture, name); }
void TZulComboBox::SetDownArrowTexture(const std::string& name) { SetTexture(DownArrowTexture, name); }
void TZulComboBox::SetGrayedDownArrowTexture(const std::string& name) { SetTexture(GrayedDownArrowTexture, name); }
void TZulComboBox::SetUpArrowTexture(const std::string& name) { SetTexture(UpArrowTexture, name); }
void TZulComboBox::SetSelectionTexture(const std::string& name) { SetTexture(SelectionTexture, name); }

void TZulComboBox::CheckTextures() {
    Textured = true;
    for (const std::string* texture : {&BgTopTexture, &BgDropDownTexture, &DownArrowTexture, &GrayedDownArrowTexture,
                                       &UpArrowTexture, &SelectionTexture})
        if (*texture == NothingPicture) Textured = false;
    // An incomplete set leaves the size alone. A complete one replaces the size given before: a
    // top picture of 120 by 20 and an arrow 16 wide give a width of 136 and, if the font allows
    // it, a height of 20.
    if (!Textured) return;
    SetHeight(ComboPictureHeight(BgTopTexture));
    Width = ComboPictureWidth(BgTopTexture) + ComboPictureWidth(DownArrowTexture);
}

std::string TZulComboBox::ShownText(const std::string& item, int32_t width) const {
    std::string text = UGlobProc::FitTextToWidth(item, FontId, width);
    // Works on a copy, so Items keeps its own spelling. Only ASCII letters change case, 32 being
    // the distance between the two alphabets ('a' 97, 'A' 65); other bytes pass through.
    for (char& c : text) {
        if (CharCase == 1 && c >= 'a' && c <= 'z') c = char(c - 32);
        else if (CharCase == 2 && c >= 'A' && c <= 'Z') c = char(c + 32);
    }
    return text;
}

void TZulComboBox::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    // 1: all six textures, or nothing.
    if (!Textured) {
        UProfiler::WriteLog({"TZulComboBox.Draw", "Missing Texture definition"}, 2);
        return;
    }
    TGameSim* world = &ExportWorld();
    // The open list offers the first 20 items at most: 25 items give 20 rows, while an ItemIndex
    // of 22 set by code is still shown in the closed box.
    const int32_t rows = std::min<int32_t>(int32_t(Items.size()), MaxRows);
    const int32_t count = int32_t(Items.size());

    // 2: the pointer over one of the box's elements; a click on the box
    // opens or closes the list, a click on a row chooses its item.
    const int32_t hover = HoverUID();
    const bool hovered = std::find(ElementUIDs.begin(), ElementUIDs.end(), hover) != ElementUIDs.end();
    if (hovered && !MouseOver) {
        MouseOver = true;
        if (OnMouseEnter) OnMouseEnter(this);
    } else if (!hovered && MouseOver) {
        MouseOver = false;
        // Leaving forgets the press, so coming back with the button released chooses nothing. An
        // open list closes with OnCloseUp but without OnSelect.
        FPressedUID = -1;
        if (OnMouseLeave) OnMouseLeave(this);
        if (DroppedDown) {
            DroppedDown = false;
            if (OnCloseUp) OnCloseUp(this);
        }
    }
    if (hovered && LeftHeld()) {
        // Only the first element met with the button held is kept. Sliding to another one before
        // the release makes pressed and hover differ, and no click results.
        if (FPressedUID == -1) FPressedUID = hover;
    } else if (hovered && FPressedUID != -1) {
        const int32_t pressed = FPressedUID;
        FPressedUID = -1;
        if (pressed == hover && pressed == ElementUIDs[0] && count >= 2) {
            DroppedDown = !DroppedDown;
            if (DroppedDown && OnDropDown) OnDropDown(this);
            if (!DroppedDown && OnCloseUp) OnCloseUp(this);
        } else if (pressed == hover && DroppedDown) {
            // Row i has the UID at i + 1, because entry 0 is the closed box: a click on
            // ElementUIDs[4] chooses item 3.
            for (int32_t i = 0; i < rows; ++i)
                if (pressed == ElementUIDs[size_t(i) + 1]) {
                    // The choice and the closed state are stored before the events, so handlers
                    // read the final values. OnSelect is also raised when the row was already the
                    // selected one.
                    ItemIndex = i;
                    DroppedDown = false;
                    if (OnSelect) OnSelect(this);
                    if (OnCloseUp) OnCloseUp(this);
                    break;
                }
        }
    }

    // 3: into the form's element, or an element of its own.
    UpdatePosition();
    TThing* target = Form ? Form->Thing : nullptr;
    int32_t x = X, y = Y;
    if (!target) {
        target = world->ExportEltEx(list, ElementUIDs[0], UID, 0, Layer, X, Y, NothingPicture, "{None}", -1, -1,
                                    WidgetFacing, -1, true, 255, 255, 255, 255);
        // The new element already stands at X, Y, so the pictures start from its own corner.
        // Inside the form's element they need the full X and Y.
        x = y = 0;
    }
    Thing = target;

    // 4: the text area and the arrow's side.
    const int32_t aw = ComboPictureWidth(UpArrowTexture);
    // The up arrow's width stands for all the arrow pictures. With Width 136 and an arrow of 16
    // the text gets 120; an arrow on the right starts at x + 120, one on the left at x, with the
    // text moved to x + 16.
    const int32_t textWidth = Width - aw;
    const int32_t textX = ArrowSide == 1 ? x + aw : x;
    const int32_t arrowX = ArrowSide == 1 ? x : x + Width - aw;

    // 5: the closed box; with fewer than two items it cannot open.
    if (count >= 2) {
        // Both pictures carry the closed box's UID, so a click on the arrow counts like one on the
        // text area.
        target->AddImageEx(BgTopTexture, textX, y, true, ElementUIDs[0], false, 100, -1);
        target->AddImageEx(DroppedDown ? UpArrowTexture : DownArrowTexture, arrowX, y, true, ElementUIDs[0], false,
                           100, -1);
    } else {
        // A single item is still shown as text, beside the grayed arrow.
        target->AddImageEx(BgTopTexture, textX, y, false, -1, false, 100, -1);
        target->AddImageEx(GrayedDownArrowTexture, arrowX, y, false, -1, false, 100, -1);
    }
    // 6: the selected item.
    if (ItemIndex >= 0 && ItemIndex < count)
        target->AddPlainText(ShownText(Items[size_t(ItemIndex)], textWidth), FontId, textX + 1, y + 1, FontColor);
    // 7: the hint.
    if (hover == ElementUIDs[0] && HintEnabled && !Hint.empty()) ShowHint(list, Hint);
    // 8: the open list.
    if (!DroppedDown) return;
    for (int32_t i = 0; i < rows; ++i) {
        // Rows follow directly below the box at its own height: with y 100 and Height 20 they
        // start at 120, 140 and so on.
        const int32_t rowY = y + Height * (i + 1);
        const int32_t uid = ElementUIDs[size_t(i) + 1];
        target->AddImageEx(BgDropDownTexture, textX, rowY, true, uid, false, 100, -1);
        target->AddPlainText(ShownText(Items[size_t(i)], textWidth), FontId, textX + 1, rowY + 1, FontColor);
        // The highlight repeats the row's UID, so the row under it is still recognised by the
        // pointer logic.
        if (hover == uid) target->AddImageEx(SelectionTexture, textX, rowY, true, uid, false, 100, -1);
    }
}
