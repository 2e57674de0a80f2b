#include "settings/USettings.h"

namespace USettings {

bool FullDebug = false;

int32_t AIAffinity[AIAffinityRows][AIAffinityColumns];
std::vector<int32_t> SpecOrder;

} // namespace USettings
