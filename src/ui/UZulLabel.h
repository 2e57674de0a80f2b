// The label: text on a form. It wraps its caption to its width (growing up
// to MaxWidth first, then shrinking to its text but never below the width of
// its layout), aligns its lines, draws an optional shadow or emboss, and
// knows two small markups:
// - plain mode: an "@" before a number draws that number in the number
//   colour (the "@" is not drawn);
// - advanced mode ("advtext"): codes "@key=value@" change the colour
//   ("color") or insert a picture ("image").
// The section sign (character 167) breaks a line anywhere. Buttons own a
// label for their caption; other widgets draw labels of their own.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZUFont;

namespace UZulLabel {

// The colour of marked numbers.
constexpr uint32_t NumberColor = 0xFF2D81FFu; // 255, 129, 45, 255

} // namespace UZulLabel

class TZulLabel : public TZulDxComponent {
public:
    // Made by code: no font of the table, the own font kept.
    TZulLabel();
    // From the layout file; after its keys the own font is appended to the
    // font table unless "fontid" names a font.
    explicit TZulLabel(UZulDxComponents::TLayoutCursor cursor);
    ~TZulLabel() override;

    const char* ClassName() const override { return "TZulLabel"; }

    std::vector<std::string> Lines;
    std::string Caption;
    std::unique_ptr<TZUFont> OwnFont;
    uint8_t Alignment = 0; // 0 left, 1 right, 2 centred
    uint8_t Layout = 0;    // 0 top, 1 centre, 2 bottom
    std::string FontID;
    uint32_t DefaultColor = 0xFFFFFFFFu;
    bool MultiLines = false;
    int32_t CharWidth = 0;
    bool Shadow = false;
    bool Emboss = false;
    bool AdvText = false;
    int32_t LineHeight = 0;
    int32_t MinWidth = 0;
    bool NoNumberMarks = false;
    int32_t TextHeight = 0;
    int32_t DrawWidth = 0;
    int32_t LineSpacing = 0;
    int32_t MaxWidth = 0;
    // A label that no layout or code colours draws in DefaultColor.
    uint32_t FontColor = 0xFFFFFFFFu;

    void SetCaption(const std::string& text);
    // The caption wrapped anew to the width in the label's font.
    void Rewrap();
    // The text's lines wrapped to the width in the font (Width grows up to
    // MaxWidth first, then shrinks to the widest line but not below
    // MinWidth); empty for an empty text or no font.
    std::vector<std::string> WrapText(const std::string& text, int32_t width, const TZUFont* font);
    // The text without its "@key=value@" codes.
    static std::string StripCodes(const std::string& text);
    // The text without its number marks ("@").
    static std::string WithoutMarks(const std::string& text);
    // The widths of the pictures of the text's "image" codes, summed.
    static int32_t CodeImagesWidth(const std::string& text);
    // The lines as one block of text sub-elements at (x, y) in the layer;
    // the number of rows. A shadow pass draws every run in the colour.
    int32_t LabelAddTextBlock(TListThings* list, int32_t x, int32_t y, int32_t layer, uint32_t color, bool shadow);
    int32_t LabelAddAdvTextBlock(TListThings* list, int32_t x, int32_t y, int32_t layer, uint32_t color,
                                 bool shadow);

protected:
    void DrawClass(TListThings* list) override;

private:
    // The font table's entry FontID (entry 0 for a text that is no number);
    // none when the table lacks it.
    const TZUFont* TableFont() const;
    // A row's offset for the alignment.
    int32_t AlignOffset(int32_t textWidth, int32_t picturesWidth) const;
    int32_t RowStep() const;
    // The element a text block's rows go into, kept as the label's element.
    TGameElt* NewBlockElt(TListThings* list, int32_t x, int32_t y, int32_t layer);
};
