// What a faction's record of a region and the region commons answer about
// control, harbours, commerce and hostile stacks facing each other.
#include "world/URegion.h"

#include "settings/USettings.h"
#include "world/UMap.h"

bool TRegion::IsCommerceZone() const {
    const TRegionDef* def = GetDef();
    return USettings::rulCommerceMode == 2 && def && def->IsCommerce;
}

bool TRegion::IsCommerceZoneAlt() const {
    return IsCommerceZone();
}
