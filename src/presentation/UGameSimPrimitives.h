// The text test of the export primitives (the primitives themselves are
// members of the world root, turn/UGameSim.h, defined in UGameSimPrimitives.cpp).
#pragma once

#include <string>

namespace UGameSimPrimitives {

// The text holds a blank or one of the marks ! , . : ; ? (where a text
// block may wrap a line).
bool HasWordBreak(const std::string& text);

} // namespace UGameSimPrimitives
