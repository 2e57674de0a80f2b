/*
 * Holds the one shared pointer to the regions, null at start.
 */
#include "database/URegionLookup.h"

namespace URegionLookup {

TRegionLookup* Regions = nullptr;

} // namespace URegionLookup
