// The faction's power totals by domain, recomputed from its units.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/UUnitDef.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

#include <cstdint>

// Replaces the whole of PowerTotals from the current units, with no carry-over from an earlier
// call. Land and air units count twice, in their own sum and in the joint one.
void TFaction::CalcPowerValues() {
    int64_t landAndAir = 0, naval = 0, land = 0, air = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->Get(u);
            const TUnitDef* def = unit->GetUnitDef();
            // A unit without a definition takes -1 and so lands in the default branch: it is
            // logged and adds no power.
            switch (def ? def->GetModelSubKind() : -1) {
            case 0: {
                const int32_t power = unit->CalcPower();
                land += power;
                landAndAir += power;
                break;
            }
            case 1: {
                const int32_t power = unit->CalcPower();
                air += power;
                landAndAir += power;
                break;
            }
            case 2: naval += unit->CalcPower(); break;
            default:
                UProfiler::WriteLog(
                    {"TFaction.CalcPowerValues", "Domain not properly set for", unit->UID, unit->Name},
                    USettings::FullDebug ? 2 : 0);
            }
        }
    }
    // The order of the slots is fixed: joint land and air, naval, land, air, then naval again. The
    // 64-bit sums are narrowed here.
    PowerTotals = {int32_t(landAndAir), int32_t(naval), int32_t(land), int32_t(air), int32_t(naval)};
}
