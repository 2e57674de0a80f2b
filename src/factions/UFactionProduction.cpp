// What a faction's regions may produce: which regions are its objectives,
// how far the enemy blockades its trade, and at what percentage production
// runs under that blockade.
#include "factions/UFaction.h"

#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

bool TFaction::IsObjectiveRgn(int32_t regionUID) const {
    return Objectives.HasKey(regionUID);
}

// Blockade costs at most half of production: 40 percent gives 100 - 20 = 80.
int32_t TFaction::GetBlockadeProdFactor() const {
    return int32_t(std::nearbyint(100.0 - 50.0 * double(BlockadePerc) / 100.0));
}

void TFaction::CalcBlockadePerc() {
    BlockadePerc = 0;
    const int32_t boxes = TradeBoxes.GetCount();
    if (!USettings::rulBlockade || boxes == 0) return;
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    // A trade box without region data still counts, with strength 0, and so pulls smallest down to
    // 0.
    int64_t sum = 0, smallest = INT64_MAX;
    for (int32_t b = 0; b < boxes; ++b) {
        int64_t strength = 0;
        if (const TRegionCmn* common = commons ? commons->Get(TradeBoxes.Keys.GetValue(b)) : nullptr)
            for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                const TGroup* group = common->Groups.Get(g);
                const TFaction* owner = group->GetFaction();
                if (owner && owner->IsEnemyOfUID(UID)) strength += group->GetBlockadeValue();
            }
        sum += strength;
        smallest = std::min(smallest, strength);
    }
    // The weakest box weighs double, so one open box eases the whole blockade. Strengths 10, 20
    // and 60 give (90 / 2 + 2 * 10) / 3, rounded to 22, and the power below turns that into 6. A
    // single box is taken alone, as boxes - 1 would be zero.
    const double combined =
        boxes == 1 ? double(sum) : std::nearbyint((double(sum) / (boxes - 1) + 2.0 * double(smallest)) / 3.0);
    int64_t percent = int64_t(std::nearbyint(std::pow(combined, 0.6)));
    TListRegions& records = GetRegions();
    for (int32_t i = 0; i < HarborBlockades.GetCount(); ++i)
        if (TRegion* record = records.Fetch(HarborBlockades.Keys.GetValue(i), false)) {
            // The harbor state is refreshed before it is read.
            record->CalcOperatingHarbor();
            if (record->HarborOperating) percent += HarborBlockades.Values.GetValue(i);
        }
    // Closures work the other way round: they add when the harbor is not operating, which includes
    // a missing record or harbor.
    for (int32_t i = 0; i < HarborClosures.GetCount(); ++i) {
        TRegion* record = records.Fetch(HarborClosures.Keys.GetValue(i), false);
        bool operating = false;
        if (record && record->GetHarbor()) {
            record->CalcOperatingHarbor();
            operating = record->HarborOperating;
        }
        if (!operating) percent += HarborClosures.Values.GetValue(i);
    }
    // Totals of 100 or more are stored as 95 and negative ones as 0.
    BlockadePerc = int32_t(std::clamp<int64_t>(percent, 0, 100) >= 100 ? 95 : std::max<int64_t>(percent, 0));
}
