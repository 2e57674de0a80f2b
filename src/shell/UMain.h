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
// logs the user and computer names; then the settings and the localised texts.
bool LoadStartupSettings();

// The start-up sequence as far as the program runs it today; returns the
// process exit code (0 on success).
int RunStartup();

} // namespace UMain
