// Conversions between the module's 8-bit code page (Windows-1252) and UTF-8,
// used only at the edges that need UTF-8 (text drawing and measuring, titles).
#pragma once

#include <string>

namespace UPlatText {

std::string Cp1252ToUtf8(const std::string& text);
// Characters without a Windows-1252 byte become '?'.
std::string Utf8ToCp1252(const std::string& text);

} // namespace UPlatText
