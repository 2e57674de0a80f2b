// Interface defaults: the colours the presentation, the widgets and the
// windows draw with, as global values with start values. The settings loader
// replaces some of them by keys of the settings files. The picture names,
// texts and text styles of each screen are kept as named values beside the
// code that draws that screen.
//
// Colours are made with UGlobProc::MakeARGB from red, green, blue and alpha
// (255 opaque).
#pragma once

#include <cstdint>
#include <string>

namespace UFrontEndVars {

// The colour that pictures use for "no pixel": red and blue full, green 0,
// alpha 0.
extern uint32_t TransparencyKey;

extern uint32_t clrTransparent;    // (0, 0, 0, 0)
extern uint32_t clrWhite;          // (255, 255, 255, 255)
extern uint32_t clrBlack;          // (0, 0, 0, 255)
extern uint32_t clrBlue;           // (0, 0, 255, 255)
extern uint32_t clrRed;            // (255, 0, 0, 255)
extern uint32_t clrDarkRed;        // (128, 0, 0, 255)
extern uint32_t clrParchment;      // (244, 226, 171, 255): texts on dark panels
extern uint32_t clrTan;            // (213, 172, 99, 255)
extern uint32_t clrDarkGrey;       // (64, 64, 64, 255)
extern uint32_t clrGrey;           // (128, 128, 128, 255)
extern uint32_t clrSilver;         // (192, 192, 192, 255)
extern uint32_t clrLightGrey;      // (230, 230, 230, 255)
extern uint32_t clrDarkBrown;      // (74, 47, 30, 255): texts on parchment
extern uint32_t clrOliveBrown;     // (134, 114, 64, 255)
extern uint32_t clrHighlightGreen; // (122, 176, 79, 90): translucent highlight
extern uint32_t clrHighlightBlue;  // (0, 0, 255, 125): translucent highlight

// The interface's font choices: indexes into the font table, as text. Widgets
// draw most texts in the default font; the three others start as fonts 3, 7
// and 8, which the Cyrillic and Central European languages replace by font 2
// (see TRenderer::Render).
extern std::string FontChoiceDefault; // "0"
extern std::string FontChoices[3];    // "3", "7", "8"

} // namespace UFrontEndVars
