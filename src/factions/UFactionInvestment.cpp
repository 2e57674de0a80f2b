// Whether a faction may run structures in another faction's territory.
#include "factions/UFaction.h"

#include "settings/USettings.h"

namespace {

// The relationship from which a faction grants the right under diplomacy mode 1.
constexpr int32_t RightsRelationship = 25;

} // namespace

bool TFaction::HasInvestmentRightIn(const TFaction* other) const {
    if (!other) return false;
    if (other == this) return true;
    const int32_t kind = other->GetKind();
    if (kind == 2 || kind == 3) return true;
    if (USettings::rulDiplomacyMode == 0) return false;
    if (USettings::rulDiplomacyMode == 1) return other->GetRelationship(this, false) >= RightsRelationship;
    return other->GrantsByTreaty(this, "*GiveInvestmentRight*", "*GetInvestmentRight*");
}
