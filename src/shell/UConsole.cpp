#include "shell/UConsole.h"

namespace UConsole {

int32_t RandomMapJump = 0;

} // namespace UConsole
