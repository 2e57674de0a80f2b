// Conversions between the module's 8-bit code page (Windows-1252) and UTF-8,
// used only at the edges that need UTF-8 (text drawing and measuring, titles).
#pragma once

#include <cstdint>
#include <string>

namespace UPlatText {

std::string Cp1252ToUtf8(const std::string& text);
// Characters without a Windows-1252 byte become '?'.
std::string Utf8ToCp1252(const std::string& text);

// The character of a byte in the code page of a font's character set: 204
// (Cyrillic) reads Windows-1251, 238 (Central European) Windows-1250, any
// other Windows-1252; 0 for a byte the code page leaves undefined.
uint32_t CodePointOf(unsigned char byte, int32_t charset);
// One character (code point) as UTF-8.
std::string CodePointToUtf8(uint32_t codePoint);

} // namespace UPlatText
