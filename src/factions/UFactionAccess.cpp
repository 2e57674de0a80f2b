// Rights that factions grant each other (passage, supply) and whether a
// faction's units may enter a region, by the diplomacy mode in play: in
// mode 0 nobody grants anything to another faction, in mode 1 a friendly
// enough relationship does, in the advanced modes a treaty in effect: the
// grantor's object to the holder, or the holder's to the grantor.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "database/UFactionDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace {

// The relationship from which a faction grants its rights in mode 1.
constexpr int32_t RightsRelationship = 25;

// The faction's definition is looked up without a line in the log: it has
// none, or one its index finds in range.
bool DefinitionReadsQuietly(const TFaction& faction) {
    const TFactionDefs* defs = UFactionDef::FactionDefs;
    return faction.DefIndex < 0 || !defs || faction.DefIndex < defs->Count();
}

} // namespace

// The grantor (this faction) sent the holder an object whose option holds
// the grantor's attribute, or the holder sent it one holding the holder's.
bool TFaction::GrantsByTreaty(const TFaction* holder, const char* giveTag, const char* getTag) const {
    return HasTreatyAttribWith(holder, giveTag, false, 1) || holder->HasTreatyAttribWith(this, getTag, false, 1);
}

bool TFaction::GivesPassageTo(const TFaction* other) const {
    if (other == this) return true;
    if (!other || USettings::rulDiplomacyMode == 0) return false;
    if (USettings::rulDiplomacyMode == 1) return GetRelationship(other, false) >= RightsRelationship;
    return other->IsTribal() || GrantsByTreaty(other, "*GivePassageRight*", "*GetPassageRight*");
}

bool TFaction::GivesSupplyTo(const TFaction* other) const {
    if (other == this) return true;
    if (!other || USettings::rulDiplomacyMode == 0) return false;
    if (USettings::rulDiplomacyMode == 1) return GetRelationship(other, false) >= RightsRelationship;
    return (IsTribal() && GetRelationship(other, false) >= RightsRelationship) ||
           GrantsByTreaty(other, "*GiveSupplyRight*", "*GetSupplyRight*");
}

// While a stack's path is costed, TUnit::IsRegionBlocked shares the answer
// among the units of a faction for the region: a rule that reads the naval or
// lone-leader flag has to be kept apart there as well.
bool TFaction::MayEnterRegion(int32_t region, bool naval, bool loneLeader) {
    if (IsLoading) return true;
    const TGameSim* world = GetWorld();
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    const TRegionCmn* common = cmns ? cmns->Get(region) : nullptr;
    if (!common) return true;
    // A colonial region is open to everyone while its area's capital has no
    // colony status (outside any area: -1).
    if (USettings::rulColonialMode > 0 && cmns->IsColonialRegion(region)) {
        const TColonialModule* colonial = world->ColonialModule();
        if ((colonial ? colonial->GetAreaColonyStatus(region) : -1) <= 0) return true;
    }
    if (USettings::rulDiplomacyMode > 1) {
        // The legit owner keeps out whom it neither fights, lets pass nor
        // (for ships and lone leaders) supplies, while it holds the region
        // or the intruder's enemies hold too little of it.
        TFaction* legit = common->LegitOwner;
        if (!legit || legit == this || legit->IsTribal() || legit->IsAtWarWith(this) ||
            HasPassageFrom(legit))
            return true;
        if (HasSupplyFrom(legit) && (naval || loneLeader)) return true;
        const TRegion* record = legit->GetRegions().Fetch(region, true);
        if (record && record->GetControl() > 49) return false;
        if (cmns->GetHostileControl(this, region) < 50) return false;
        return true;
    }
    const TFaction* owner = common->Owner;
    if (!owner || owner == this) return true;
    // Under the simple loyalty another faction stands at the lowest
    // relationship (rebels or another side) or the highest (the same side),
    // and neither keeps anyone out: the relationship is not asked where
    // asking it would leave no line in the log either (a path costing asks
    // this for nearly every step).
    if (USettings::rulSimpleLoyalty && DefinitionReadsQuietly(*owner) && DefinitionReadsQuietly(*this)) return true;
    const int32_t relationship = owner->GetRelationship(this, false);
    return !(relationship >= 0 && relationship < RightsRelationship);
}
