// Where a hit on a ship landed: most hits are ordinary, some glance off or
// land lightly, some are critical or devastating. Every changed hit leaves
// a flavour record for the battle commentary.
#include "combat/UBattleEngine.h"

#include "core/UGlobProc.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <cmath>
#include <string>

namespace UNavalHitLocation {

constexpr int32_t NavalKind = 2;
constexpr int32_t GlancingKey = 24, CriticalKey = 25, LightKey = 26, DevastatingKey = 27;

// The amount scaled by the percent, once or twice, rounded once at the end.
int32_t Scaled(int32_t amount, int32_t percent, bool twice) {
    double value = double(amount) * percent / 100;
    if (twice) value = value * percent / 100;
    return int32_t(std::nearbyint(value));
}

} // namespace UNavalHitLocation

bool TBattleEngine::CheckNavalHitLocation(int32_t round, TFaction* faction, int32_t& cohesionLoss, int32_t& hits,
                                          TSubUnit* element) {
    using namespace UNavalHitLocation;
    if (!element || element->GetKind() != NavalKind) return false;
    int32_t key = 0;
    bool heavy = false;
    if (UGlobProc::Dice(100) > USettings::cbtChanceDumbHit) {
        if (UGlobProc::Dice(100) > USettings::cbtChanceCriticalHit) return false; // an ordinary hit
        const bool devastating = UGlobProc::Dice(100) <= USettings::cbtChanceCriticalHit;
        hits = Scaled(hits, USettings::cbtDamageCriticalHit, devastating);
        cohesionLoss = Scaled(cohesionLoss, USettings::cbtDamageCriticalHit, devastating);
        key = devastating ? DevastatingKey : CriticalKey;
        heavy = true;
    } else if (UGlobProc::Dice(100) > USettings::cbtChanceDumbHit) {
        hits = Scaled(hits, USettings::cbtDamageDumbHit, false);
        cohesionLoss = Scaled(cohesionLoss, USettings::cbtDamageDumbHit, false);
        key = LightKey;
    } else {
        hits = 1;
        cohesionLoss = 1;
        key = GlancingKey;
    }
    if (GameSim)
        GameSim->BattleFlavours.Add(key, std::to_string(round) + "|" + (faction ? faction->GetName() : std::string()) +
                                             "|" + element->GetName());
    return heavy;
}
