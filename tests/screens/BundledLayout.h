// Where the bundled module's screens lie on a 1024 x 768 view, and the
// colours tools/make_pictures.py gives their pictures.
#pragma once

#include <cstdint>

namespace BundledLayout {

// YesNoDialog.dfm: the 400 x 200 dialog centred (YesNoBack.png).
constexpr int32_t DialogX = 512 - 200, DialogY = 384 - 100;
inline const char* const DialogColour = "46,72,120";
// MAINMENUBACK.fte: the main menu's background, tiled over the screen
// (MenuBack64.png); shown from the start.
inline const char* const MenuBackColour = "70,52,36";

} // namespace BundledLayout
