// The debug console's state, global to the program so that the other parts
// read it: the console's commands set it (the console window comes with its
// own unit's commands).
#pragma once

#include <cstdint>

namespace UConsole {

// Random map jumps still to do: the world's export centres the map on a
// random region every 25 frames while it is above 0 (command RndMapJump).
extern int32_t RandomMapJump;

} // namespace UConsole
