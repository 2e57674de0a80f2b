// The interface buttons: every "{ButtonDef}" record of the screen-layout
// files (".fte") of the module's FrontEnd folder, read once at start-up.
// Each definition names its pictures for the four display states, its hint,
// the action run when it is released, its caption and click sound, and gets
// a system UID; the list stands in ascending UID order and is searched by
// UID. Of a screen with layout variants ("Name@1280.fte") the variant of the
// current layout width replaces the plain file.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>

class TButtonDef : public TUIDObject {
public:
    TButtonDef() { UID = -1; }

    std::string Image = "InvalidBitmap.bmp";
    std::string OverImage;
    std::string DownImage;
    std::string DisaImage = "NothingBitmap.bmp";
    std::string Hint;
    int32_t Parent = 0;     // the screen (front end) the button belongs to
    std::string ScreenName; // the file's name, cut before its first "@"
    std::string Caption;
    std::string UpAction = "NoActionCoded";
    std::string FontID;
    uint32_t CapColor = 0xFF000000u; // "0|0|0|255"
    int32_t CapX = 0, CapY = 0;
    std::string ClickSound = "-1";
    std::string OverMask = "NothingBitmap.bmp";

    // The picture of a display state: 0 DownImage, 1 Image, 2 OverImage,
    // 3 DisaImage, 4 "NothingBitmap.bmp", any other "InvalidBitmap.bmp".
    std::string GetImage(int32_t state) const;
    // The tile size of Image; 0 when the picture library does not know it.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
};

class TListButtons : public TObjectList<TButtonDef> {
public:
    TListButtons() = default;
    // Reads the folder's layout files for the layout width of the screen
    // width (the height is not used).
    TListButtons(const std::string& folder, int32_t screenWidth, int32_t screenHeight);

    // The definition with the UID; nothing (logged) for a negative or
    // unknown UID.
    TButtonDef* Fetch(int32_t uid) const;
    bool IsButton(int32_t uid) const;
    // The UID of the first button of the parent whose UpAction (kind 1) or
    // Hint (kind 2) is the text; -1, logged as critical, when none.
    int32_t GetUIDFromAction(int32_t parent, const std::string& text, int32_t kind) const;
    std::string GetHint(int32_t uid) const;
    std::string GetUpAction(int32_t uid, bool quiet) const;
    int32_t GetParent(int32_t uid) const;
    TButtonDef* Items(int32_t index) const { return Get(index); }

private:
    TButtonDef* Find(int32_t uid) const;
    void LogMiss(const char* where, int32_t uid, int32_t severity) const;
};

namespace UButtonDefs {

// The buttons of the program while they live; none before.
extern TListButtons* ListButtons;

} // namespace UButtonDefs
