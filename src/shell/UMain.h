// The program's start-up sequence.
#pragma once

#include <string>
#include <vector>

namespace UMain {

// Applies the "modpath" command line (two parameters, the first "modpath" in
// any case): the module folder with its trailing separators reduced to one.
void ApplyModPathParameter();

// The settings step of the start-up, also run by the background host: seeds
// the random generator, names the log channels, empties the logs folder and
// logs the user and computer names; then the settings, the localised texts
// and the screen values of "Display.opt".
bool LoadStartupSettings();

// The start-up sequence as far as the program runs it today; the command
// line "host" (any case) and a saved game runs the background host instead.
// Returns the process exit code: 0 on success (for the background host: a
// turn hosted to its end).
int RunStartup();

// True when the command line is exactly two parameters, the first "host" in
// any case.
bool IsBackgroundHostCommand();

// Hosts one turn of the saved game (a file name in the saves folder) without
// a window: the paths, settings and texts, the definitions and the world
// root, the game loaded and its turn ended, then the daily steps while the
// host processes the turn. True only when the turn was hosted to its end;
// false when the saved game does not exist, the end-turn command did not
// start the host (missing orders of a human faction, orders that could not
// be saved, a host file that is missing or does not load) or the turn was
// aborted.
bool RunBackgroundHost(const std::string& savedGame);

} // namespace UMain
