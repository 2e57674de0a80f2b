// The five primitives through which every element of the world's export is
// made: the two element makers, the tooltip beside the pointer and the
// wrapped text block with its coloured numbers.
#include "presentation/UGameSimPrimitives.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UGameStatesHandler.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace UGameSimPrimitives {

namespace {

// Only these seven characters allow a wrap; tabs, hyphens and line feeds do not.
bool IsBreakChar(char c) {
    return c == ' ' || c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

// Digits and the point make the numbers that "@" marks.
bool IsNumberChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

// The escape keeps the sign a single byte whatever the encoding of the source, as the text is
// split byte by byte.
constexpr char SectionSign = '\xA7';
constexpr char NumberMark = '@';

// Strips spaces only, at both ends. A text of nothing but spaces returns early, because substr
// with npos as its start would throw.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Appends the line to the lines, cut where it is longer than the wrap
// length and holds a break character.
void WrapLine(const std::string& line, int32_t wrapLength, std::vector<std::string>& out) {
    // An empty line becomes one space so that it still takes a row: "A", an empty line and "B"
    // count as three lines.
    std::string rest = line.empty() ? std::string(" ") : line;
    // Tested on the remainder at each turn: once no break character is left in it, it goes out
    // whole however long it is.
    while (HasWordBreak(rest) && int32_t(rest.size()) > wrapLength) {
        // The last break character in positions wrapLength down to
        // wrapLength - 20 (1-based, never below 1); else wrapLength - 20.
        const int32_t lowest = std::max(1, wrapLength - 20);
        int32_t cut = wrapLength - 20;
        // With wrapLength 80 the search runs from position 80 down to 60. A blank at 72 and a
        // comma at 65 give cut 72; with no break there, cut stays 60 and a word may be split.
        for (int32_t p = wrapLength; p >= lowest; --p)
            if (IsBreakChar(rest[size_t(p - 1)])) {
                cut = p;
                break;
            }
        // A cut below 2 ends the wrapping and the remainder goes out whole. With wrapLength 15 and
        // no break in the first 15 characters, for example, cut is still -5 here.
        if (cut < 2 || cut >= int32_t(rest.size())) break;
        // The break character stays at the end of the cut piece; spaces after it are trimmed from
        // the remainder.
        out.push_back(rest.substr(0, size_t(cut)));
        rest = Trimmed(rest.substr(size_t(cut)));
        if (rest.empty()) rest = " ";
    }
    out.push_back(rest);
}

} // namespace

bool HasWordBreak(const std::string& text) { return std::any_of(text.begin(), text.end(), IsBreakChar); }

} // namespace UGameSimPrimitives

namespace {

// The tooltip beside the pointer.
constexpr int32_t TooltipLayer = 200, TooltipTextLayer = 201;
constexpr int32_t TooltipOffsetX = 20, TooltipTextOffsetX = 25, TooltipOffsetY = 5;
constexpr int32_t TooltipWrap = 80, TooltipPadding = 15, TooltipMargin = 15, TooltipAlpha = 200;
const std::string TooltipFont = "0";
const std::string Nothing = "NothingBitmap.bmp";
constexpr int32_t UsualFacing = 225;

// Shift 24 takes the top byte: 0xC8102030 gives 0xC8.
uint8_t Byte(uint32_t colour, int32_t shift) { return uint8_t((colour >> shift) & 0xFFu); }

} // namespace

TGameElt* TGameSim::ExportEltEx(TListThings* list, int32_t uid, int32_t frontEnd, int32_t subspace, int32_t layer,
                                int32_t x, int32_t y, const std::string& image, const std::string& caption,
                                int32_t value1, int32_t value2, int32_t facing, int32_t frame, bool validate,
                                uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    // Throws instead of returning null, so callers use the result untested. An exception that
    // leaves an export step reaches the guard in ExportData, which logs it and leaves the rest of
    // that frame's steps unrun.
    if (!list) throw std::invalid_argument("No display list for the element");
    TThingStruc struc;
    UThing::FillThingStruc(list, x, y, uid, frontEnd, subspace, facing, image, layer, frame, validate, red, green,
                           blue, alpha, struc);
    auto element = std::make_unique<TGameElt>(struc);
    element->EltType = caption;
    element->Parent = value1;
    element->Supar = value2;
    // Taken before the move, which leaves element empty. The list owns the object from then on;
    // the returned pointer is for further changes and must not be deleted.
    TGameElt* made = element.get();
    list->Add(std::move(element));
    return made;
}

// Fills the identity arguments with -1 and turns validate off; an element that needs a UID or a
// front end has to be made through ExportEltEx.
TGameElt* TGameSim::ExportElt(TListThings* list, int32_t layer, int32_t x, int32_t y, const std::string& image,
                              int32_t frame, int32_t facing, uint8_t red, uint8_t green, uint8_t blue,
                              uint8_t alpha) {
    return ExportEltEx(list, -1, -1, -1, layer, x, y, image, "{None}", -1, -1, facing, frame, false, red, green, blue,
                       alpha);
}

void TGameSim::ExportToolTip(TListThings* list, const std::vector<std::string>& lines, bool useNewWindows) {
    // 1: the tooltip window takes the lines.
    if (useNewWindows && USettings::inoUseNewWindowsCW) {
        UGameStatesHandler::GameStates().ToState(stGUITooltip);
        return;
    }
    // 2: only once the pointer has rested long enough.
    const TRenderInfos* view = RenderInfos;
    const int64_t rested = UPlatWindow::TFrameTimer::Now() - (view ? view->LastActivityTick : 0);
    // The first factor is widened to 64 bits before the multiplication, so large delay settings
    // cannot overflow.
    if (rested < int64_t(USettings::ToolTipDelay) * USettings::ToolTipDelayInc) return;
    // 3, 4: the background's anchor and the text.
    TGameElt* anchor = ExportElt(list, TooltipLayer, MouseX + TooltipOffsetX, MouseY + TooltipOffsetY, Nothing, -1,
                                 UsualFacing, 255, 255, 255, 255);
    // The text is made before the box because the box is sized by the width and line count it
    // gives back.
    int32_t width = 0, lineCount = 0;
    TGameElt* text = ExportTextBlock(list, width, lineCount, lines, MouseX + TooltipTextOffsetX,
                                     MouseY + TooltipOffsetY, TooltipTextLayer, TooltipFont, USettings::colToolTip,
                                     TooltipWrap, false, false, false, false);
    // 5: the box.
    const int32_t boxWidth = width + TooltipPadding;
    // The row height, font size plus 3, must match lineHeight in ExportTextBlock. With size 12 and
    // three lines the box is 15 * 3 + 4 = 49 high.
    const int32_t boxHeight = (UGlobProc::GetFontSize(TooltipFont) + 3) * lineCount + 4;
    anchor->AddRectangle(0, 0, boxWidth, boxHeight, UThing::OpaqueBlack, UThing::OpaqueBlack, TooltipAlpha);
    // 6: beside the pointer, kept off the screen's edges (the anchor's
    // picture draws nothing and adds no size).
    const int32_t screenWidth = view ? view->ViewWidth : 0, screenHeight = view ? view->ViewHeight : 0;
    // On a screen 1024 wide with a box of 200, a pointer at 100 moves the anchor from 120 to 135;
    // a pointer at 900 fails the test (1100 against 1009) and the anchor goes from 920 to 705.
    if (MouseX + boxWidth < screenWidth - TooltipMargin) anchor->X += TooltipMargin;
    else anchor->X -= boxWidth + TooltipMargin;
    // Below the limit the box flips above the pointer, and max keeps its top on the screen.
    if (MouseY + boxHeight < screenHeight - TooltipMargin) anchor->Y += TooltipMargin;
    else anchor->Y = std::max(0, anchor->Y - boxHeight - 20);
    // The text is an element of its own, so it must be moved along with the box.
    text->X = anchor->X;
    text->Y = anchor->Y;
}

// Returns the anchor that carries the texts of the block. width and lineCount are overwritten, not
// added to; with no lines both are 0 and the anchor is still returned.
TGameElt* TGameSim::ExportTextBlock(TListThings* list, int32_t& width, int32_t& lineCount,
                                    const std::vector<std::string>& lines, int32_t x, int32_t y, int32_t layer,
                                    const std::string& font, uint32_t colour, int32_t wrapLength, bool rightAlign,
                                    bool centre, bool darkShadow, bool lightShadow) {
    using namespace UGameSimPrimitives;
    // 1: the block's anchor.
    TGameElt* block = ExportElt(list, layer, x, y, Nothing, -1, UsualFacing, 255, 255, 255, 255);
    // 2: the lines, split at section signs; an "@" anywhere marks numbers.
    std::vector<std::string> split;
    // One flag serves the whole block: a single mark sends all its lines down the run-by-run path.
    bool markup = false;
    for (const std::string& input : lines) {
        std::string current;
        for (char c : input) {
            if (c == SectionSign) {
                split.push_back(current);
                current.clear();
            } else {
                if (c == NumberMark) markup = true;
                current += c;
            }
        }
        // "A", two section signs and "B" give "A", an empty line and "B", but a sign at the very
        // end adds no line, nor does an empty input.
        if (!current.empty()) split.push_back(current);
    }
    // 3: wrapped.
    std::vector<std::string> wrapped;
    for (const std::string& line : split) WrapLine(line, wrapLength, wrapped);
    // 4: the size.
    std::vector<int32_t> widths;
    widths.reserve(wrapped.size());
    width = 0;
    for (const std::string& line : wrapped) {
        widths.push_back(UGlobProc::GetTextWidth(line, font));
        width = std::max(width, widths.back());
    }
    lineCount = int32_t(wrapped.size());
    // 5 to 7: one text per line, or per run of a marked line.
    const int32_t lineHeight = UGlobProc::GetFontSize(font) + 3;
    const uint32_t numberColour = UGlobProc::LimitAlpha(USettings::colToolTipNb, Byte(colour, 24));
    for (size_t n = 0; n < wrapped.size(); ++n) {
        int32_t offsetX = 0;
        if (rightAlign) offsetX = width - widths[n];
        if (centre) offsetX = width - widths[n] / 2;
        const int32_t offsetY = int32_t(n) * lineHeight;
        const std::string& line = wrapped[n];
        if (!markup) {
            block->AddText(line, font, offsetX, offsetY, colour, darkShadow, lightShadow);
            continue;
        }
        std::string run;
        // Both start afresh for each wrapped line, so a mark never reaches a number on the next
        // one.
        bool runIsNumber = false, marked = false;
        const auto draw = [&] {
            if (run.empty()) return;
            const bool coloured = runIsNumber && marked;
            block->AddText(run, font, offsetX, offsetY, coloured ? numberColour : colour, darkShadow, lightShadow);
            // The mark is spent by the number it colours; ordinary text drawn before that number
            // leaves it pending.
            if (coloured) marked = false;
            offsetX += UGlobProc::GetTextWidth(run, font);
            run.clear();
        };
        // "Cost @12.5 gold 3" is drawn as "Cost ", "12.5" in the number colour, " gold " and "3"
        // in the block's colour, as the mark is spent by then.
        for (char c : line) {
            if (c == NumberMark) {
                marked = true;
                continue;
            }
            const bool number = IsNumberChar(c);
            if (!run.empty() && number != runIsNumber) draw();
            runIsNumber = number;
            run += c;
        }
        // The last run has no following character to trigger its drawing.
        draw();
    }
    return block;
}
