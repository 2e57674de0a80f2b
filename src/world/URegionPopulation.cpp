// Population of a region common: the six social classes, the attitudes,
// the shares of peoples and religions, and the natural resources.
#include "world/URegionCommon.h"

#include "settings/USettings.h"

int32_t TRegionCmn::GetPopulation() {
    if (USettings::rulSocialMode > 1)
        Population = int32_t(int64_t(Serviles) + Peasants + Workers + MiddleClass + UpperClass + Aristocrats);
    return Population;
}
