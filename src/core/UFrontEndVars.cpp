/*
 * Gives the interface's shared colours and font choices their start values. They are plain mutable
 * globals, so a value written later is what code reading them afterwards gets.
 */
#include "core/UFrontEndVars.h"

#include "core/UGlobProc.h"

namespace UFrontEndVars {

using UGlobProc::MakeARGB;

// MakeARGB is constexpr: these are set before any code runs.
uint32_t TransparencyKey = MakeARGB(255, 0, 255, 0);

uint32_t clrTransparent = MakeARGB(0, 0, 0, 0);
uint32_t clrWhite = MakeARGB(255, 255, 255, 255);
uint32_t clrBlack = MakeARGB(0, 0, 0, 255);
uint32_t clrBlue = MakeARGB(0, 0, 255, 255);
uint32_t clrRed = MakeARGB(255, 0, 0, 255);
uint32_t clrDarkRed = MakeARGB(128, 0, 0, 255);
uint32_t clrParchment = MakeARGB(244, 226, 171, 255);
uint32_t clrTan = MakeARGB(213, 172, 99, 255);
uint32_t clrDarkGrey = MakeARGB(64, 64, 64, 255);
uint32_t clrGrey = MakeARGB(128, 128, 128, 255);
uint32_t clrSilver = MakeARGB(192, 192, 192, 255);
uint32_t clrLightGrey = MakeARGB(230, 230, 230, 255);
uint32_t clrDarkBrown = MakeARGB(74, 47, 30, 255);
uint32_t clrOliveBrown = MakeARGB(134, 114, 64, 255);
// Alpha 90 of 255 is about 35 percent opacity, so what lies beneath shows through; the 125 of the
// blue is about 49 percent.
uint32_t clrHighlightGreen = MakeARGB(122, 176, 79, 90);
uint32_t clrHighlightBlue = MakeARGB(0, 0, 255, 125);

std::string FontChoiceDefault = "0";
std::string FontChoices[3] = {"3", "7", "8"};

} // namespace UFrontEndVars
