// The map hazards in play strike a stack that enters one of their regions.
#include "forces/UGroup.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "turn/UGameSim.h"
#include "world/UMapAleas.h"

void TGroup::CheckForMapAlea() {
    const TGameSim* world = UGameSim::GameSim;
    TMapAleas* hazards = world ? world->MapAleas() : nullptr;
    if (!hazards) return;
    const TAreas* areas = UArea::Areas;
    const int32_t areaCount = areas ? areas->Count() : 0;
    for (int32_t i = 0; i < hazards->Count(); ++i) {
        TMapAlea* hazard = hazards->Get(i);
        const int32_t area = hazard->AreaUID;
        // A negative area covers every region; area 0 and areas past the
        // last name nothing the hazard could cover.
        if (area >= 0 && (area < 1 || area > areaCount - 1)) {
            UProfiler::WriteLog({"TGroup.CheckForMapAlea", "Wrong Area UID", area}, 2);
            return;
        }
        const bool covered = area < 0 || areas->Get(area)->Contains(StartSubSpace, false);
        if (hazard->Active && covered) hazard->ApplyEffects(StartSubSpace, this);
    }
}
