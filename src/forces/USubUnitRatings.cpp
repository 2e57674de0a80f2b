// The offensive and defensive ratings of leaders, their seniority and the
// assault value of an element.
#include "forces/USubUnit.h"

#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>

namespace {

// v scaled by the element's faction modifier of the kind, for its model's
// family: round(v / 100 x (modifier + 100)); v itself without a faction.
int32_t FMScaled(int32_t value, const TFaction* faction, int32_t kind, int32_t family) {
    // The rating passes through unchanged, so a missing faction acts like a modifier of 0.
    if (!faction) return value;
    // A value of 8 with a modifier of 10 gives 8 / 100 x 110 = 8.8, hence 9.
    return int32_t(std::nearbyint(double(value) / 100.0 * (faction->FM_GetFacModValue(kind, family) + 100)));
}

} // namespace

int32_t TSubUnit::GetOffensive() {
    return OffensiveRating(nullptr);
}

int32_t TSubUnit::GetDefensive() {
    return DefensiveRating(nullptr);
}

int32_t TSubUnit::OffensiveRating(const TRatingReads* known) {
    const int32_t e = GetExperienceLevel();
    // The cap of 7 comes before the bonus: 5 from the model, level 5 halved to 2 and an adjustment
    // of 1 make 8, cut to 7, and a bonus of 1 still lifts that to 8.
    const int32_t r = std::min(7, Model().Offensive + e / 2 + OffensiveAdj) + OffensiveBonus;
    const bool outside = known ? known->Outside : IsOutsideHomeArea();
    return RatingInStack(outside ? r + USettings::areaOutsideHomeOff : r, 2, IsLandLeader() ? 31 : 32, 68, known);
}

int32_t TSubUnit::DefensiveRating(const TRatingReads* known) {
    const int32_t e = GetExperienceLevel();
    // The level is halved upwards here but downwards in attack, so level 3 adds 2 to defence and 1
    // to offence.
    const int32_t r = std::min(7, Model().Defensive + (e + 1) / 2 + DefensiveAdj) + DefensiveBonus;
    const bool outside = known ? known->Outside : IsOutsideHomeArea();
    return RatingInStack(outside ? r + USettings::areaOutsideHomeDef : r, 1, IsLandLeader() ? 33 : 34, 69, known);
}

int32_t TSubUnit::RatingInStack(int32_t rating, int32_t penalty, int32_t theaterSlot, int32_t modifierKind,
                                const TRatingReads* known) {
    // An element outside a stack skips the floor of 0 below as well as the modifiers.
    if (!GetGroup()) return rating;
    const TUnit* unit = GetUnit();
    if (unit && unit->PrivFormation != 1 && unit->FormationLevel >= 1 && unit->FormationLevel <= 3) rating -= penalty;
    const TFaction* faction = known ? known->Faction : GetFaction();
    rating += GetCICMod(theaterSlot, faction);
    // Both penalties can apply: an offensive 6 falls to 2 before the theater modifier, and the
    // faction then scales what is left.
    if (unit && unit->LeaderOrderRegion != -1) rating -= penalty;
    return std::max(0, FMScaled(rating, faction, modifierKind, Model().Family));
}

int32_t TSubUnit::GetAssault(bool attack) {
    return GetAssault(attack, GetFaction());
}

int32_t TSubUnit::GetAssault(bool attack, const TFaction* faction) {
    const int32_t e = GetExperienceLevel();
    const TModel& model = Model();
    const int32_t value = FMScaled(model.Assault + e / 2, faction, attack ? 36 : 37, model.Family);
    // The experience points are added after the faction scaling, so the modifier does not touch
    // them.
    return value + int32_t(std::nearbyint(double(e) * USettings::expGainPtsAslt / 100.0));
}
