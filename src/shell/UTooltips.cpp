#include "shell/UTooltips.h"

namespace UTooltips {

TTooltips* Tooltips = nullptr;

} // namespace UTooltips

TTooltips::TTooltips() = default;

TTooltips::~TTooltips() = default;
