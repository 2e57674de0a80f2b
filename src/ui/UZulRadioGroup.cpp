/*
 * Keeps a title, a list of item texts and one button and label for each item, and lays them out in
 * a grid inside the group's box. ItemIndex alone decides which item is checked: a click changes it
 * through OnItemClick, and ArrangeItems copies it into the buttons on the next draw. The
 * constructor reads the layout keys and arranges the parts once; DrawClass then updates the place,
 * arranges again and draws the parts into the form's element, or into one of its own if the form
 * has none.
 */
#include "ui/UZulRadioGroup.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UZulButton.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <stdexcept>

using namespace UZulDxComponents;

namespace {


// Every "'" of the text removed, then trimmed.
std::string RadioItemText(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    return ZUProcUtils::Trim(text);
}

} // namespace

TZulRadioGroup::TZulRadioGroup() : TitleLabel(std::make_unique<TZulLabel>()) {
    TitleLabel->Name = "lbRadioBoxTitle";
}

// The default constructor runs first because the keys below reach TitleLabel through SetCaption,
// SetFontId and SetFontColor.
TZulRadioGroup::TZulRadioGroup(TLayoutCursor cursor) : TZulRadioGroup() {
    // The cursor is captured by reference, since the item list below moves it forward past lines
    // that are not keys.
    ReadObject(cursor, [this, &cursor](const std::string& key, const std::string& value) {
        // There is no return here: the hint also goes on to the shared keys, while FFullHint keeps
        // all the "|" fields for ArrangeItems to split.
        if (key == "hint") FFullHint = !value.empty() && value[0] == '$' ? ULocalize::Localize(value) : value;
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "background") Background = value;
        else if (key == "rbdefaultimg") SetDefaultImage(value);
        else if (key == "rbcheckedimg") SetCheckedImage(value);
        else if (key == "rbdisableimg") SetDisabledImage(value);
        else if (key == "caption") SetCaption(value);
        else if (key == "fontid") SetFontId(value);
        else if (key == "fontcolor") SetFontColor(UGlobProc::StrToColor(value));
        else if (key == "columns") Columns = LenientInt(value);
        else if (key == "titleoffset") TitleOffset.FromText(value);
        else if (key == "titlesize") TitleSize.FromText(value);
        else if (key == "displaybox") DisplayBox = LayoutBool(value);
        else if (key == "itemindex") ItemIndex = LenientInt(value);
        else if (key == "items.strings") {
            // The list's lines are items whatever they hold, up to the line
            // with the closing bracket; the reader goes on after it.
            const std::vector<std::string>& lines = cursor.Lines;
            // The cursor stands on the key's line, so it is advanced before each read and ends on
            // the line with the bracket. That last line is an item too: the lines 'Yes' and 'No')
            // give the items Yes and No. The bound ends the loop if the text runs out before a
            // bracket.
            while (cursor.Line + 1 < int32_t(lines.size())) {
                std::string line = ZUProcUtils::Trim(lines[size_t(++cursor.Line)]);
                const bool last = line.find(')') != std::string::npos;
                line.erase(std::remove(line.begin(), line.end(), ')'), line.end());
                Items.push_back(RadioItemText(line));
                if (last) break;
            }
        }
    });
    // ArrangeItems indexes Items by ItemCount, so code that changes Items later must keep the
    // count in step.
    ItemCount = int32_t(Items.size());
    // Arranging here makes the buttons and labels at once, so GetItemButton finds them before the
    // first draw.
    ArrangeItems();
}

TZulRadioGroup::~TZulRadioGroup() = default;

// An index of -1 leaves no item checked. Only the number changes here; the buttons' Checked flags
// follow in the next ArrangeItems.
void TZulRadioGroup::SetItemIndex(int32_t index) {
    if (index >= -1 && index < ItemCount) ItemIndex = index;
}

TZulGraphicButton* TZulRadioGroup::GetItemButton(int32_t index) const {
    return index >= 0 && index < int32_t(ItemButtons.size()) ? ItemButtons[size_t(index)].get() : nullptr;
}

std::string TZulRadioGroup::GetTitle() const { return TitleLabel->Caption; }

void TZulRadioGroup::SetCaption(const std::string& text) {
    TitleLabel->SetCaption(!text.empty() && text[0] == '$' ? ULocalize::Localize(text) : text);
}

// The item labels already made are updated here; those made later take FontId in ArrangeItems.
void TZulRadioGroup::SetFontId(const std::string& font) {
    FontId = font;
    TitleLabel->FontID = font;
    for (auto& label : ItemLabels) label->FontID = font;
}

void TZulRadioGroup::SetFontColor(uint32_t color) {
    FontColor = color;
    TitleLabel->FontColor = color;
    for (auto& label : ItemLabels) label->FontColor = color;
}

// Items count from 0 and fields from 1: for "a.bmp|b.bmp" item 1 takes field 2, b.bmp. A text
// without "|" serves each item unchanged.
std::string TZulRadioGroup::ItemPicture(const std::string& pictures, int32_t i) {
    return pictures.find('|') != std::string::npos ? ZUProcUtils::GetField(pictures, i + 1, '|', 0) : pictures;
}

// Buttons already made change here, since ArrangeItems gives a button its pictures only when it
// makes it. The stored text serves the buttons still to be made.
void TZulRadioGroup::SetDefaultImage(const std::string& pictures) {
    if (pictures == DefaultImage) return;
    DefaultImage = pictures;
    for (int32_t i = 0; i < int32_t(ItemButtons.size()); ++i)
        ItemButtons[size_t(i)]->SetDefaultImage(ItemPicture(pictures, i));
}

void TZulRadioGroup::SetCheckedImage(const std::string& pictures) {
    if (pictures == CheckedImage) return;
    CheckedImage = pictures;
    for (int32_t i = 0; i < int32_t(ItemButtons.size()); ++i)
        ItemButtons[size_t(i)]->SetDownImage(ItemPicture(pictures, i));
}

void TZulRadioGroup::SetDisabledImage(const std::string& pictures) {
    if (pictures == DisabledImage) return;
    DisabledImage = pictures;
    for (int32_t i = 0; i < int32_t(ItemButtons.size()); ++i)
        ItemButtons[size_t(i)]->SetDisabledImage(ItemPicture(pictures, i));
}

// With a nonzero LevelOffset the form's place is taken off X, because the parts are placed
// relative to the form; with 0, X is used as it stands.
int32_t TZulRadioGroup::GroupX() const { return X - (LevelOffset != 0 ? FormX(*this) : 0); }

int32_t TZulRadioGroup::GroupY() const { return Y - (LevelOffset != 0 ? FormY(*this) : 0); }

void TZulRadioGroup::ArrangeItems() {
    const int32_t gx = GroupX(), gy = GroupY();
    auto own = [this](TZulDxComponent& part) { ShareOwner(part); };
    // 1: the title, centred in its box.
    TZulLabel& title = *TitleLabel;
    own(title);
    title.Left = gx + TitleOffset.X;
    title.Top = gy + TitleOffset.Y;
    title.Width = TitleSize.X;
    title.Height = TitleSize.Y;
    title.Alignment = 2;
    title.Layout = 1;
    title.FontID = FontId;
    title.FontColor = FontColor;
    // 2: the metrics; without columns or items one column and one row.
    const int32_t columns = std::max(Columns, 1);
    // Rounded up, so a part-filled last row counts: 7 items in 3 columns give 2 + 1 = 3 rows, and
    // a Height of 90 gives rows 30 high.
    const int32_t rows = std::max(ItemCount / columns + (ItemCount % columns > 0 ? 1 : 0), 1);
    const int32_t cw = Width / columns, rh = Height / rows;
    // 3: one hint an item, or the whole hint for every item.
    const bool perItem = ItemCount > 0 && ZUProcUtils::CountFields(FFullHint, '|') == ItemCount;
    if (perItem) {
        ItemHints.clear();
        for (int32_t i = 0; i < ItemCount; ++i) ItemHints.push_back(ZUProcUtils::GetField(FFullHint, i + 1, '|', 0));
    }
    TPictureSizes* pictures = UPictureSizes::Pictures;
    for (int32_t i = 0; i < ItemCount; ++i) {
        // Items fill a row from left to right before the next row starts: with 3 columns item 4
        // stands in row 1, column 1, both counted from 0.
        const int32_t row = i / columns, column = i % columns;
        const std::string picture = ItemPicture(DefaultImage, i);
        const int32_t w = pictures ? pictures->GetTileWidth(picture) : 0;
        const int32_t h = pictures ? pictures->GetTileHeight(picture) : 0;
        // 4: the item's button.
        if (int32_t(ItemButtons.size()) <= i) {
            // Buttons are made once and kept, so their pictures and click handler are set only
            // here. The handler holds the group's address, which stays valid for it because the
            // group owns the button.
            auto button = std::make_unique<TZulGraphicButton>();
            button->Name = "btnRadioBox_" + Name + "_" + std::to_string(i);
            button->TwoStates = true;
            button->SetDefaultImage(picture);
            button->SetDownImage(ItemPicture(CheckedImage, i));
            button->SetDisabledImage(ItemPicture(DisabledImage, i));
            button->OnClick = [this](TZulDxComponent* sender) { OnItemClick(sender); };
            ItemButtons.push_back(std::move(button));
        }
        TZulGraphicButton& button = *ItemButtons[size_t(i)];
        own(button);
        // The picture is centred in its row: with rh 30 and h 16, row 1 starts 7 + 30 = 37 below
        // the group's top.
        button.Top = gy + (rh - h) / 2 + rh * row;
        button.Left = gx + cw * column;
        button.SetHint(perItem ? ItemHints[size_t(i)] : FFullHint);
        // Set for each item from ItemIndex, so at most one is checked, whatever state a click left
        // in the button itself.
        button.Checked = i == ItemIndex;
        // 5: the item's label beside it.
        if (int32_t(ItemLabels.size()) <= i) {
            auto label = std::make_unique<TZulLabel>();
            label->Name = "lbRadioBox_" + Name + "_" + std::to_string(i);
            ItemLabels.push_back(std::move(label));
        }
        TZulLabel& label = *ItemLabels[size_t(i)];
        own(label);
        // Compared first, so an unchanged text is not set again on each draw.
        if (label.Caption != Items[size_t(i)]) label.SetCaption(Items[size_t(i)]);
        label.Top = gy + rh * row;
        // The label starts 2 to the right of the picture and takes the rest of the column: with cw
        // 100 and w 16 it stands 18 in and is 82 wide.
        label.Left = gx + cw * column + w + 2;
        label.Width = cw - w - 2;
        label.Height = rh;
        label.Alignment = 0;
        label.Layout = 1;
        label.FontID = FontId;
        label.FontColor = FontColor;
    }
}

// The sender is found among the item buttons by its ButtonUID; a sender of another type or with an
// unmatched UID changes nothing. OnClick is raised after the index is set, so its handler already
// reads the new ItemIndex.
void TZulRadioGroup::OnItemClick(TZulDxComponent* sender) {
    const auto* clicked = dynamic_cast<const TZulGraphicButton*>(sender);
    if (!clicked) return;
    for (int32_t i = 0; i < int32_t(ItemButtons.size()); ++i)
        if (ItemButtons[size_t(i)]->ButtonUID == clicked->ButtonUID) {
            SetItemIndex(i);
            if (OnClick) OnClick(this);
            return;
        }
}

void TZulRadioGroup::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    Thing = Form && Form->Thing ? Form->Thing : nullptr;
    UpdatePosition();
    // Must follow UpdatePosition, since the parts are placed from X and Y.
    ArrangeItems();
    const bool hasBackground = !Background.empty() && Background != NothingPicture;
    int32_t ox = X, oy = Y;
    if (!Thing) {
        Thing = world->ExportEltEx(list, UID, UID, 0, Layer, X, Y, hasBackground ? Background : NothingPicture,
                                   "{None}", -1, -1, WidgetFacing, -1, true, 255, 255, 255, 255);
        // The group's own element already stands at X, Y, so the box is drawn from its corner.
        ox = oy = 0;
    } else if (hasBackground) {
        // The group's picture under its items, where the group stands.
        Thing->AddImageEx(Background, GroupX(), GroupY(), true, UID, false, 100, -1);
        ox = GroupX();
        oy = GroupY();
    }
    if (DisplayBox) {
        Thing->AddLine(ox, oy, ox, oy + Height, FontColor, 1, "", 1);
        Thing->AddLine(ox + Width, oy, ox + Width, oy + Height, FontColor, 1, "", 1);
        Thing->AddLine(ox, oy, ox + Width, oy, FontColor, 1, "", 1);
        Thing->AddLine(ox, oy + Height, ox + Width, oy + Height, FontColor, 1, "", 1);
    }
    TitleLabel->Draw(list);
    for (auto& label : ItemLabels) label->Draw(list);
    for (auto& button : ItemButtons) button->Draw(list);
}
