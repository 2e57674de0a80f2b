#include "turn/UGameSim.h"

namespace UGameSim {

TGameSim* GameSim = nullptr;

} // namespace UGameSim
