#include "shell/UDisplayOptions.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"

#include <algorithm>

namespace UDisplayOptions {

int32_t StartScreenWidth = 0, StartScreenHeight = 0;
int32_t ScreenWidth = 0, ScreenHeight = 0;
int32_t WindowWidth = 0, WindowHeight = 0;
bool Windowed = false;
bool Borderless = true;
bool FullScreen = false;
int32_t ScreenFrequency = -1;
bool SoftwareCursor = true;

std::function<void(int32_t& width, int32_t& height)> QueryScreenSize;
std::function<void(int32_t width, int32_t height, int32_t frequency)> ChangeDisplayMode;

namespace {

// The value of a key with its comment cut off; false when the file has no
// such key.
bool FindKey(const std::string& file, const char* key, std::string& value) {
    if (!TFileParser::HasKey(file, key)) return false;
    TFileParser::GetValue(file, key, "", true, value);
    return true;
}

// The lowest frequency a configured screen frequency is raised to.
constexpr int32_t LowestFrequency = 75;

// A switch is on exactly when its value is "1"; without the key it keeps
// what it holds.
void ReadSwitch(const std::string& file, const char* key, bool& value) {
    std::string text;
    if (FindKey(file, key, text)) value = text == "1";
}

// A configured size: the integer of the key; a missing key, 0 or a text that
// is not a number gives the size found at start.
int32_t ReadSize(const std::string& file, const char* key, int32_t atStart) {
    std::string text;
    const int32_t size = FindKey(file, key, text) ? ZUProcUtils::SafeStrToInt(text, true, 0) : 0;
    return size == 0 ? atStart : size;
}

} // namespace

TWindowPlacement PlaceWindow(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height) {
    TWindowPlacement place;
    if (FullScreen) {
        place.FullScreen = true;
        place.Width = desktopWidth;
        place.Height = desktopHeight;
        return place;
    }
    if (Borderless && !Windowed) {
        place.Maximized = true;
        place.Width = desktopWidth;
        place.Height = desktopHeight;
        return place;
    }
    place.Borderless = Borderless;
    place.Width = width;
    place.Height = height;
    place.Left = (desktopWidth - width) / 2;
    place.Top = (desktopHeight - height) / 2;
    return place;
}

void ResetDefaults() {
    StartScreenWidth = StartScreenHeight = 0;
    ScreenWidth = ScreenHeight = 0;
    WindowWidth = WindowHeight = 0;
    Windowed = false;
    Borderless = true;
    FullScreen = false;
    ScreenFrequency = -1;
    SoftwareCursor = true;
}

void LoadDisplayOptions(const std::string& file) {
    StartScreenWidth = StartScreenHeight = 0;
    if (QueryScreenSize) QueryScreenSize(StartScreenWidth, StartScreenHeight);
    ScreenHeight = ReadSize(file, "ScreenHeight", StartScreenHeight);
    ScreenWidth = ReadSize(file, "ScreenWidth", StartScreenWidth);
    ReadSwitch(file, "Windowed", Windowed);
    ReadSwitch(file, "Borderless", Borderless);
    ReadSwitch(file, "FullScreen", FullScreen);

    std::string text;
    if (!FindKey(file, "ScreenFrequency", text) || ZUProcUtils::UpperAsciiText(text) == "DEFAULT") {
        ScreenFrequency = -1;
    } else {
        ScreenFrequency = std::max(ZUProcUtils::SafeStrToInt(text, true, 0), LowestFrequency);
    }

    if (FullScreen) {
        if (ChangeDisplayMode) ChangeDisplayMode(ScreenWidth, ScreenHeight, ScreenFrequency);
    } else {
        WindowWidth = ScreenWidth;
        WindowHeight = ScreenHeight;
    }

    if (FindKey(file, "Cursor", text)) SoftwareCursor = text == "Software";
}

} // namespace UDisplayOptions
