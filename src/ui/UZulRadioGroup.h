// The radio group: a titled group of items in columns, each a two-state
// button with a label; exactly the item at ItemIndex shows checked. A click
// on an item checks it (and the others show unchecked from the next frame).
#pragma once

#include "core/UGeometry.h"
#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZulGraphicButton;
class TZulLabel;

class TZulRadioGroup : public TZulDxComponent {
public:
    TZulRadioGroup();
    explicit TZulRadioGroup(UZulDxComponents::TLayoutCursor cursor);
    ~TZulRadioGroup() override;

    const char* ClassName() const override { return "TZulRadioGroup"; }

    int32_t ItemIndex = 0;
    std::unique_ptr<TZulLabel> TitleLabel;
    std::vector<std::unique_ptr<TZulGraphicButton>> ItemButtons;
    std::vector<std::unique_ptr<TZulLabel>> ItemLabels;
    std::string FontId;
    uint32_t FontColor = 0xFFFFFFFFu;
    // One picture for every item, or a "|" list with one field an item.
    std::string DefaultImage, CheckedImage, DisabledImage;
    TCoo TitleOffset;
    TCoo TitleSize;
    int32_t ItemCount = 0;
    std::vector<std::string> Items;
    int32_t Columns = 0;
    std::string Background;
    bool DisplayBox = false;
    std::vector<std::string> ItemHints;

    // -1 .. ItemCount - 1; any other index is ignored.
    void SetItemIndex(int32_t index);
    // Nothing outside 0 .. ItemCount - 1 (or before the first arrangement).
    TZulGraphicButton* GetItemButton(int32_t index) const;
    std::string GetTitle() const;
    void SetCaption(const std::string& text);
    void SetFontId(const std::string& font);
    void SetFontColor(uint32_t color);
    void SetDefaultImage(const std::string& pictures);
    void SetCheckedImage(const std::string& pictures);
    void SetDisabledImage(const std::string& pictures);
    // The title, the item buttons and labels placed for this frame (made on
    // first use).
    void ArrangeItems();
    // The item of the clicked button becomes the checked one.
    void OnItemClick(TZulDxComponent* sender);

protected:
    void DrawClass(TListThings* list) override;

private:
    // Field i + 1 of a "|" list of pictures, or the whole text.
    static std::string ItemPicture(const std::string& pictures, int32_t i);
    // The group's place relative to its form.
    int32_t GroupX() const;
    int32_t GroupY() const;
    // The hint text as given (Hint keeps only its first "|" field).
    std::string FFullHint;
};
