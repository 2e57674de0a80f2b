/*
 * Wraps a caption into lines and draws them as text blocks, with optional shadow, coloured numbers
 * or inline codes. SetCaption leads to Rewrap, which measures the text with the label's font,
 * adjusts Width and fills Lines; DrawClass then only places and exports those lines. Plain mode
 * treats "@" as a mark before a number, while advanced mode treats a pair of "@" as the bounds of
 * a code. Measuring and drawing must agree on these rules, or alignment and wrapping go wrong.
 * Changing the font or the MultiLines setting takes effect on Lines only at the next Rewrap.
 */
#include "ui/UZulLabel.h"

#include "core/UFontHandler.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <stdexcept>

using namespace UZulDxComponents;

namespace {

constexpr char SectionSign = '\xA7';

// The point counts as part of a number so that "3.5" stays one run.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The text split at line breaks and section signs.
std::vector<std::string> SplitRows(const std::string& text) {
    // Starting with one row means that empty text gives one empty row, and "a", two line feeds and
    // "b" give three rows.
    std::vector<std::string> rows(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == SectionSign || c == '\n') rows.emplace_back();
        else if (c == '\r') {
            // A carriage return followed by a line feed is one break, not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            rows.emplace_back();
        } else
            rows.back() += c;
    }
    return rows;
}

// A code's key and value, lower-cased ("key=value").
void SplitCode(const std::string& code, std::string& key, std::string& value) {
    // The value is lower-cased together with the key, so "Image=Gem.bmp" yields "image" and
    // "gem.bmp".
    const std::string lower = LowerAscii(code);
    const size_t equal = lower.find('=');
    key = ZUProcUtils::Trim(std::string_view(lower).substr(0, equal));
    // Without the test, npos + 1 would wrap to 0 and a code with no "=" would get its whole text
    // as the value.
    value = equal == std::string::npos ? std::string() : ZUProcUtils::Trim(std::string_view(lower).substr(equal + 1));
}

int32_t PictureWidth(const std::string& name) {
    TPictureSizes* pictures = UPictureSizes::Pictures;
    return pictures ? pictures->GetTileWidth(name) : 0;
}

} // namespace

TZulLabel::TZulLabel() : OwnFont(std::make_unique<TZUFont>()) {}

TZulLabel::TZulLabel(TLayoutCursor cursor) : TZulLabel() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (key == "width") {
            // This key is tested before the placement keys because the layout's width must also be
            // kept as MinWidth, the floor below which wrapping does not shrink the label.
            SetWidth(LenientInt(value));
            MinWidth = Width;
        } else if (ReadPlacementKey(key, value)) {
        } else if (key == "datasetidx") DataSetIdx = LenientInt(value);
        else if (key == "leveloffset") LevelOffset = LenientInt(value);
        else if (key == "zulanchors") Anchor = StrToAnchor(value);
        else if (key == "fontid") FontID = value;
        else if (key == "fontcolor") FontColor = UGlobProc::StrToColor(value);
        else if (key == "caption") SetCaption(value);
        else if (key == "alignment") Alignment = value == "taRightJustify" ? 1 : (value == "taCenter" ? 2 : 0);
        else if (key == "layout") Layout = value == "tlCenter" ? 1 : (value == "tlBottom" ? 2 : 0);
        else if (key == "font.charset") OwnFont->Font.Charset = UFontHandler::CharsetFromName(value);
        else if (key == "font.height") OwnFont->Font.Height = LenientInt(value);
        else if (key == "font.name") OwnFont->Font.Name = value;
        else if (key == "font.style") OwnFont->Font.Style = UFontHandler::StyleFromText(value);
        else if (key == "multilines") MultiLines = LayoutBool(value);
        else if (key == "emboss") Emboss = LayoutBool(value);
        else if (key == "shadow") Shadow = LayoutBool(value);
        else if (key == "advtext") AdvText = LayoutBool(value);
        // "font.color" names a colour the label never draws with.
    });
    // A label that names a font uses the table's entry and drops its own. Otherwise its own font
    // is built and a copy is added to the table, whose index becomes FontID, since drawing looks
    // fonts up there.
    if (!FontID.empty() && FontID != "-1") {
        OwnFont.reset();
    } else {
        OwnFont->UpdateFromFont();
        if (UFontHandler::FontTable) {
            auto entry = std::make_unique<TZUFont>();
            entry->Font = OwnFont->Font;
            entry->UpdateFromFont();
            FontID = std::to_string(UFontHandler::FontTable->Add(std::move(entry)));
        }
    }
    // A caption read earlier was measured before the font was settled, so the lines are made again
    // here. SetCaption already does that, hence the else.
    if (!Caption.empty() && Caption[0] == '$') SetCaption(ULocalize::Localize(Caption));
    else Rewrap();
}

TZulLabel::~TZulLabel() = default;

const TZUFont* TZulLabel::TableFont() const {
    const TZUFonts* table = UFontHandler::FontTable;
    if (!table) return nullptr;
    const int32_t index = ZUProcUtils::SafeStrToInt(FontID, true, 0);
    // An index outside the table gives null. Rewrap then leaves CharWidth at 0, and DrawClass
    // draws nothing.
    return index >= 0 && index < table->Count() ? table->Get(index) : nullptr;
}

void TZulLabel::SetCaption(const std::string& text) {
    Caption = text;
    Rewrap();
}

void TZulLabel::Rewrap() {
    // With no FontID the label's own font does the measuring, but CharWidth comes from the table's
    // entry, the one drawing needs.
    const TZUFont* font = FontID.empty() ? OwnFont.get() : TableFont();
    const TZUFont* entry = TableFont();
    CharWidth = entry ? entry->GetTextWidth("o") : 0;
    // WrapText may change Width as well as return lines. A blank caption or a missing font returns
    // none, and Lines then gets one empty line, so it is never empty after this method. Without
    // MultiLines only the first line is kept.
    std::vector<std::string> wrapped = WrapText(Caption, Width, font);
    LineHeight = font ? font->GetTextHeight("M") : 0;
    Lines.clear();
    if (wrapped.empty()) Lines.emplace_back();
    else if (MultiLines) Lines = std::move(wrapped);
    else Lines.push_back(wrapped.front());
}

std::vector<std::string> TZulLabel::WrapText(const std::string& text, int32_t width, const TZUFont* font) {
    std::vector<std::string> lines;
    // 1: nothing to wrap.
    if (ZUProcUtils::Trim(text).empty() || !font) return lines;
    // 2: the lines of the text.
    lines = SplitRows(text);
    // Codes are advanced mode's markup; in plain mode an "@" marks a number
    // and is not drawn, so the line is measured without it.
    bool marks = false;
    if (!AdvText && !NoNumberMarks)
        for (const std::string& line : lines) marks = marks || line.find('@') != std::string::npos;
    // The width is that of what will be drawn: codes are left out and their pictures added in
    // advanced mode, and marks are left out in plain mode.
    auto measure = [&](const std::string& line) {
        if (AdvText) return font->GetTextWidth(StripCodes(line)) + CodeImagesWidth(line);
        return font->GetTextWidth(marks ? WithoutMarks(line) : line);
    };
    int32_t widest = 0;
    int32_t w = width;
    // The size is read anew on each pass because a cut inserts the rest of the line after it; that
    // rest is then measured, and cut again if needed.
    for (size_t i = 0; i < lines.size(); ++i) {
        // 3: the line's width.
        lines[i] = ZUProcUtils::Trim(lines[i]);
        const int32_t d = measure(lines[i]);
        // The full width is taken before any cut, so a line too long for the label keeps Width
        // from shrinking at the end.
        widest = std::max(widest, d);
        // 4: the label grows one pixel at a time up to MaxWidth.
        while (w < d && w < MaxWidth) {
            // The limit and the label's Width rise together: a line of 130 in a label of 100 with
            // MaxWidth 120 brings both to 120, and the line is then cut.
            ++w;
            ++Width;
        }
        // 5: cut before the last word that does not fit.
        if (w < d) {
            std::vector<std::string> words;
            for (size_t at = 0; at < lines[i].size();) {
                const size_t blank = lines[i].find(' ', at);
                const size_t end = blank == std::string::npos ? lines[i].size() : blank;
                // Empty pieces are dropped, so several blanks in a row become one when the words
                // are joined again.
                if (end > at) words.push_back(lines[i].substr(at, end - at));
                at = end + 1;
            }
            // n is the number of words kept, tried from the longest head down: "aa bb cc" tries
            // "aa bb", then "aa". A single word, or a line whose first word is already too wide,
            // stays whole. The test on the size avoids unsigned wrap when there are no words.
            for (size_t n = words.size() > 0 ? words.size() - 1 : 0; n >= 1; --n) {
                std::string head = words[0];
                for (size_t k = 1; k < n; ++k) head += " " + words[k];
                if (measure(head) <= w) {
                    std::string rest = words[n];
                    for (size_t k = n + 1; k < words.size(); ++k) rest += " " + words[k];
                    lines[i] = head;
                    lines.insert(lines.begin() + std::ptrdiff_t(i) + 1, rest);
                    break;
                }
            }
        }
    }
    // 6: shrink to the text, never below the layout's width.
    if (widest < Width) Width = std::max(MinWidth, widest);
    return lines;
}

// Text between a pair of "@" is dropped with both signs: "Pay @color=red@5" becomes "Pay 5".
std::string TZulLabel::StripCodes(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '@') {
            const size_t close = text.find('@', i + 1);
            if (close == std::string::npos) break; // an unfinished code runs to the end
            i = close;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

std::string TZulLabel::WithoutMarks(const std::string& text) {
    std::string shown;
    for (char c : text)
        if (c != '@') shown += c;
    return shown;
}

int32_t TZulLabel::CodeImagesWidth(const std::string& text) {
    int32_t width = 0;
    for (size_t at = text.find('@'); at != std::string::npos;) {
        const size_t close = text.find('@', at + 1);
        if (close == std::string::npos) break;
        std::string key, value;
        SplitCode(text.substr(at + 1, close - at - 1), key, value);
        if (key == "image") width += PictureWidth(value);
        // The search goes on after the closing "@", which would otherwise be taken for the start
        // of the next code.
        at = text.find('@', close + 1);
    }
    return width;
}

// With DrawWidth 200, text 80 and pictures 20, right alignment gives 100 and centring gives 100 -
// 40 - 10 = 50. Content wider than the label gives a negative offset.
int32_t TZulLabel::AlignOffset(int32_t textWidth, int32_t picturesWidth) const {
    if (Alignment == 1) return DrawWidth - textWidth - picturesWidth;
    if (Alignment == 2) return DrawWidth / 2 - textWidth / 2 - picturesWidth / 2;
    return 0;
}

int32_t TZulLabel::RowStep() const {
    const TZUFont* entry = TableFont();
    // The font's size may be negative, so its absolute value is used: -12 gives a step of 15.
    // Without a table font the step is 3.
    return (entry ? std::abs(entry->Size) : 0) + 3;
}

TGameElt* TZulLabel::NewBlockElt(TListThings* list, int32_t x, int32_t y, int32_t layer) {
    TGameSim* world = UGameSim::GameSim;
    if (!world) throw std::runtime_error("No world root to export the label");
    TGameElt* block = world->ExportElt(list, layer, x, y, NothingPicture, -1, WidgetFacing, 255, 255, 255, 255);
    // Each block replaces Thing. DrawClass draws the shadow first, so Thing ends as the element of
    // the text itself.
    Thing = block;
    return block;
}

int32_t TZulLabel::LabelAddTextBlock(TListThings* list, int32_t x, int32_t y, int32_t layer, uint32_t color,
                                     bool shadow) {
    // 1: the block's element.
    TGameElt* block = NewBlockElt(list, x, y, layer);
    const TZUFont* font = TableFont();
    auto width = [&](const std::string& text) { return font ? font->GetTextWidth(text) : 0; };
    const std::string fontText = FontID.empty() ? "0" : FontID;
    // Number marks hold when any line has an "@".
    bool marks = false;
    if (!NoNumberMarks)
        for (const std::string& line : Lines) marks = marks || line.find('@') != std::string::npos;
    // Numbers get the alpha byte of the text colour as their limit. In a shadow they take the
    // shadow's colour, so that it stays one colour.
    const uint32_t numberColor = shadow ? color : UGlobProc::LimitAlpha(UZulLabel::NumberColor, int32_t(color >> 24));
    // 2: the rows.
    int32_t rows = 0;
    for (const std::string& line : Lines)
        for (const std::string& row : SplitRows(line)) {
            const int32_t ry = rows * RowStep();
            ++rows;
            if (!marks) {
                // 3, 4: one text in the colour.
                block->AddPlainText(row, fontText, AlignOffset(width(row), 0), ry, color);
                continue;
            }
            // 4: runs of digits and points apart from the rest; an "@"
            // marks the next number run.
            int32_t rx = AlignOffset(width(WithoutMarks(row)), 0);
            bool marked = false;
            std::string run;
            bool runIsNumber = false;
            // Draws the gathered run and moves rx past it. A mark is used up only by a number: in
            // "Deal @25 damage 3" the 25 is coloured and the 3 is not, while in "@x 25" the mark
            // waits for the 25.
            auto flush = [&] {
                if (run.empty()) return;
                const bool coloured = runIsNumber && marked;
                block->AddPlainText(run, fontText, rx, ry, coloured ? numberColor : color);
                rx += width(run);
                if (coloured) marked = false;
                run.clear();
            };
            for (char c : row) {
                if (c == '@') {
                    flush();
                    marked = true;
                    continue;
                }
                // A run ends where digits and points meet other characters, and the first
                // character of a run decides its kind.
                if (!run.empty() && IsNumberChar(c) != runIsNumber) flush();
                if (run.empty()) runIsNumber = IsNumberChar(c);
                run += c;
            }
            flush();
        }
    return rows;
}

int32_t TZulLabel::LabelAddAdvTextBlock(TListThings* list, int32_t x, int32_t y, int32_t layer, uint32_t color,
                                        bool shadow) {
    // 1: the block's element; the colour carries on from row to row.
    TGameElt* block = NewBlockElt(list, x, y, layer);
    const TZUFont* font = TableFont();
    auto width = [&](const std::string& text) { return font ? font->GetTextWidth(text) : 0; };
    const std::string fontText = FontID.empty() ? "0" : FontID;
    // Kept outside the row loops, so a colour set in one row still holds in the next.
    uint32_t current = color;
    int32_t rows = 0;
    for (const std::string& line : Lines)
        for (const std::string& row : SplitRows(line)) {
            const int32_t ry = rows * RowStep();
            ++rows;
            // 2: the offset, pictures counted.
            int32_t rx = AlignOffset(width(StripCodes(row)), CodeImagesWidth(row));
            // 3: pieces of text between codes.
            std::string piece;
            auto drawPiece = [&] {
                if (piece.empty()) return;
                block->AddPlainText(piece, fontText, rx, ry, current);
                rx += width(piece);
                piece.clear();
            };
            auto apply = [&](const std::string& code) {
                std::string key, value;
                SplitCode(code, key, value);
                if (key == "color") {
                    // A shadow ignores colour codes to keep its single colour; picture codes still
                    // add their picture and width, which keeps the later text in step.
                    if (shadow) return;
                    // This name returns to the label's own colour, which ends a coloured stretch.
                    if (value == "coltooltip") current = FontColor;
                    else if (value == "coltooltipnb") current = UZulLabel::NumberColor;
                    else current = UGlobProc::StrToColor(ULocalize::Localize(value));
                } else if (key == "image") {
                    block->AddImage(rx, ry, value);
                    rx += PictureWidth(value);
                }
            };
            for (size_t i = 0; i < row.size(); ++i) {
                if (row[i] != '@') {
                    piece += row[i];
                    continue;
                }
                // Text before a code is drawn first, so it keeps the old colour and place.
                drawPiece();
                const size_t close = row.find('@', i + 1);
                if (close == std::string::npos) {
                    UProfiler::WriteLog(
                        {"TZulLabel.LabelAddAdvTextBlock", "Unfinished control code in text", row}, 0);
                    // The rest of the row is applied as a code and not drawn as text.
                    apply(row.substr(i + 1));
                    break;
                }
                apply(row.substr(i + 1, close - i - 1));
                // The loop's own step then moves past the closing "@".
                i = close;
            }
            drawPiece();
        }
    return rows;
}

void TZulLabel::DrawClass(TListThings* list) {
    // 1: only while its state is displayed.
    if (!IsInGameState()) return;
    // 2: the form's element and the place.
    if (Form && Form->Thing) Thing = Form->Thing;
    UpdatePosition();
    // 3: the data set's slot.
    if (DataSetIdx > 0 && DataSetIdx < UDataSet::SlotCount) {
        const std::string& slot = UDataSet::DataSet[size_t(DataSetIdx)];
        // Comparing first avoids wrapping the text again on draws where the slot has not changed.
        if (slot != Caption) SetCaption(slot.find('$') != std::string::npos ? ULocalize::Localize(slot) : slot);
    }
    // 4: no font to draw with.
    if (CharWidth == 0) return;
    // AlignOffset reads this copy, so it is taken after the slot's text may have changed Width and
    // before any block is drawn.
    DrawWidth = Width;
    // 5: the vertical layout.
    const int32_t rows = int32_t(Lines.size());
    int32_t y = Y;
    // With Y 50, Height 40 and two lines of 12, centring gives 50 + 20 - 12 = 58 and bottom layout
    // gives 50 + 40 - 24 = 66.
    if (Layout == 1) y += Height / 2 - (rows * LineHeight) / 2;
    else if (Layout == 2) y += Height - rows * LineHeight;
    // 6: the place and layer.
    int32_t x = X, layer = Layer + 2;
    if (Form && Form->Form) {
        x += Form->X + Form->Form->X;
        y += Form->Y + Form->Form->Y;
    } else if (LevelOffset != 0) {
        // Here the form's position is not added to the label's own, unlike in the branches on
        // either side.
        layer = Layer + LevelOffset + 1;
    } else if (Form) {
        x += Form->X;
        y += Form->Y;
    }
    // 7: the shadow or emboss one pixel off, one layer lower, then the text.
    auto block = [&](int32_t bx, int32_t by, int32_t blayer, uint32_t color, bool shadow) {
        return AdvText ? LabelAddAdvTextBlock(list, bx, by, blayer, color, shadow)
                       : LabelAddTextBlock(list, bx, by, blayer, color, shadow);
    };
    // When both are set, Shadow decides the colour and only one extra block is drawn.
    if (Shadow || Emboss) block(x + 1, y + 1, layer - 1, Shadow ? UThing::OpaqueBlack : UThing::OpaqueWhite, true);
    const int32_t exported = block(x, y, layer, FontColor, false);
    // 8: the height of the text drawn.
    TextHeight = (LineHeight + LineSpacing) * exported;
}
