// How far the people of a region adhere to the factions: the general change
// of one faction's loyalty, the loyalty won with a captured city, and the
// end-of-turn conversion by police, converting commanders, colonisation and
// assimilation.
//
// Two models exist. Under rulSimpleLoyalty the region common holds one
// loyalty between the two sides of the game (100 all for side 0, 0 all for
// side 1, -1 none). Otherwise each faction's record holds its own loyalty,
// and what one faction gains another present there gives up.
#include "world/URegionCommon.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <vector>

namespace URegionCommon {

bool CleanUpLoyalty = false;

} // namespace URegionCommon

namespace {

constexpr int32_t UpdateFlags = 16;
// Loyalty won by taking a city: in its region, in each neighbour; per
// victory point: in the region, in each region of its grand area, in every
// other victory-point region.
constexpr int32_t CityGain = 2, NeighbourGain = 1;
constexpr int32_t VPRegionGain = 2, VPGrandAreaGain = 1, VPOtherGain = 2;
// The converting commanders' ability, the hostile stacks that stop a
// conversion (passive stacks, lone leaders and support-only units left out).
constexpr int32_t ConversionAbilityKind = 18;
constexpr int32_t LeaderAppliance = 3;
constexpr int32_t HostileMask = 49;
constexpr int32_t LandKind = 0;
constexpr int32_t ColonialDie = 1000;
// A record of this colonial status or above is a colony or national land.
constexpr int32_t ColonisedStatus = 5;
// The owner's assimilation attribute and its rates in hundredths of a point.
constexpr int32_t AssimilationAttribute = 100;
constexpr const char* RebelTag = "REB";

bool IsLand(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(regionUID) && defs->IsLandRegion(regionUID);
}

std::string RegionName(const TRegionCmns& commons, int32_t regionUID) {
    const TRegionCmn* common = commons.Get(regionUID);
    return common ? common->Name : std::string();
}

int32_t AssimilationRate(int32_t attribute) {
    switch (attribute) {
    case 0: return 33;
    case 1: return 20;
    case 2: return 50;
    default: return 150;
    }
}

int32_t Param(const TAbiSubU& ability, int32_t n) { return ability.Def ? ability.Def->GetParam(n) : 0; }

// The push a converting ability gives a loyalty seen from the owner: toward
// its band (Param1 .. Param2) by Param3.
int32_t ConversionPush(const TAbiSubU& ability, int32_t seed) {
    const int32_t low = Param(ability, 1), high = Param(ability, 2), step = Param(ability, 3);
    return seed < low ? step : (seed > high ? -step : 0);
}

// Param4 more when the push lands inside the band.
int32_t WithBandBonus(const TAbiSubU& ability, int32_t seed, int32_t push) {
    const int32_t low = Param(ability, 1), high = Param(ability, 2);
    return low < seed + push && seed + push < high ? push + Param(ability, 4) : push;
}

} // namespace

void TRegionCmns::ChangeLoyalty(TFaction* faction, int32_t regionUID, int32_t amount, bool onlyWhenLoyal) {
    if (!GameSim || !GameSim->LoyaltyRule || amount == 0 || !IsLand(regionUID)) return;
    TRegionCmn* common = Get(regionUID);
    if (!common) return;
    UProfiler::GuardedCall(
        "TRegionCmns.ChangeLoyalty",
        [&] {
            if (USettings::rulSimpleLoyalty && common->GetLoyalty() == -1) return;
            if (!faction) {
                // Both models: a change without a faction has no side nor
                // record to go to.
                if (USettings::FullDebug) UProfiler::WriteLog({"TRegionCmns.ChangeLoyalty", "Unknown faction"}, 2);
                return;
            }
            if (USettings::rulSimpleLoyalty) {
                if (faction->LoyaltySide == -1) return;
                const int32_t gain = UGlobProc::RandomRound(amount * faction->GetLoyaltyFactor(regionUID) / 100.0);
                const int32_t loyalty = common->GetLoyalty() + (faction->LoyaltySide == 1 ? -gain : gain);
                common->SetLoyalty(ZUProcUtils::Clamp(loyalty, 0, 100));
                Update(regionUID, UpdateFlags);
                return;
            }
            const int32_t change = UGlobProc::RandomRound(amount * faction->GetLoyaltyFactor(regionUID) / 100.0);
            TRegion* record = faction->GetRegions().Fetch(regionUID, true);
            if (record && record->GetLoyalty() != -1 && (record->GetLoyalty() > 0 || !onlyWhenLoyal)) {
                const int32_t before = record->GetLoyalty();
                record->SetLoyalty(ZUProcUtils::Clamp(before + change, 0, 100));
                const int32_t after = record->GetLoyalty();
                Update(regionUID, UpdateFlags);
                TFaction* other = PickRandomFactionByLoyalty(regionUID, faction->UID);
                if (!other && Factions) other = Factions->GetRebelFaction();
                // The rebel faction may be the faction itself: it does not
                // pay for its own gain.
                if (other == faction) other = nullptr;
                if (TRegion* otherRecord = other ? other->GetRegions().Fetch(regionUID, true) : nullptr)
                    otherRecord->SetLoyalty(ZUProcUtils::Clamp(otherRecord->GetLoyalty() + before - after, 0, 100));
            }
            Update(regionUID, UpdateFlags);
        },
        2, [&] { return TLogValues{"in region", regionUID, RegionName(*this, regionUID)}; });
}

void TRegionCmns::ChangeLoyaltyInList(TFaction* faction, const TIntList& regions, int32_t amount,
                                      bool onlyWhenLoyal) {
    if (!GameSim || !GameSim->LoyaltyRule) return;
    for (int32_t i = 0; i < regions.Count(); ++i) ChangeLoyalty(faction, regions.GetValue(i), amount, onlyWhenLoyal);
}

void TRegionCmns::LoyaltyOnCaptureCity(TFaction* faction, int32_t regionUID) {
    if (!GameSim || !GameSim->LoyaltyRule) return;
    UProfiler::GuardedCall(
        "TRegionCmns.LoyaltyOnCaptureCity",
        [&] {
            TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, false) : nullptr;
            if (!record) {
                UProfiler::WriteLog({"TRegionCmns.LoyaltyOnCaptureCity", "Unknown region", regionUID}, 2);
                return;
            }
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            const int32_t grandAreaUID = defs && defs->IsRegion(regionUID) ? defs->GetGrandAreaUID(regionUID) : -1;
            // The area table logs a grand area out of its bounds itself.
            const TArea* grandArea = UArea::Areas ? UArea::Areas->Get(grandAreaUID) : nullptr;
            if (!grandArea) {
                UProfiler::WriteLog({"TRegionCmns.LoyaltyOnCaptureCity", "Unknown GrandArea", grandAreaUID}, 2);
                return;
            }
            if (record->GetCity()) {
                ChangeLoyalty(faction, regionUID, CityGain, false);
                record->BuildNeighbourList(true);
                // The UIDs first: the changes below refresh the regions.
                std::vector<int32_t> neighbours;
                for (const TRegion* neighbour : record->Neighbours) neighbours.push_back(neighbour->UID);
                for (int32_t neighbour : neighbours) ChangeLoyalty(faction, neighbour, NeighbourGain, false);
            }
            const TRegionCmn* common = Get(regionUID);
            const int32_t vp = common ? common->VP : 0;
            if (vp <= 0) return;
            UProfiler::WriteLog({"LoyaltyOnCaptureCity", "Region", common->Name, "belong to GrandArea", grandArea->Name},
                                0);
            TIntList vpRegions;
            GetVPRegionsOnMap(&vpRegions);
            for (int32_t n = 0; n < vp; ++n) {
                ChangeLoyalty(faction, regionUID, VPRegionGain, false);
                ChangeLoyaltyInList(faction, *grandArea, VPGrandAreaGain, true);
                for (int32_t i = 0; i < vpRegions.Count(); ++i)
                    if (vpRegions.GetValue(i) != regionUID)
                        ChangeLoyalty(faction, vpRegions.GetValue(i), VPOtherGain, true);
            }
        },
        2, [&] { return TLogValues{"in region", regionUID, RegionName(*this, regionUID)}; });
}

int32_t TRegionCmns::GetLoyaltyList(int32_t regionUID, std::vector<TFaction*>* list) const {
    return ListPresenceAbove0("TRegionCmns.GetLoyaltyList", regionUID, &TRegionInfos::Loyalty, list);
}

bool TRegionCmns::ConvertLoyalties() {
    int32_t reached = -1;
    // The owner's converting commander's ability in the region, kept only
    // when it acts on a loyalty of seed.
    const auto conversionAbility = [this](const TFaction& owner, int32_t regionUID, int32_t seed) -> TAbiSubU* {
        TSubUnit* leader = GetLeaderByAbiInRegion(owner.UID, regionUID, ConversionAbilityKind);
        TAbiSubU* ability = leader ? leader->GetBestAbility(LeaderAppliance, ConversionAbilityKind) : nullptr;
        if (!ability) return nullptr;
        if (Param(*ability, 5) == 1 && !GetCity(regionUID)) return nullptr;
        if (Param(*ability, 6) < seed) return nullptr;
        return ability;
    };
    const auto hostileStacks = [this](const TFaction& owner, int32_t regionUID) {
        return GetEnemyGroupsNb(LandKind, owner.UID, regionUID, HostileMask, false) > 0;
    };
    return UProfiler::GuardedCall(
        "TRegionCmns.ConvertLoyalties",
        [&] {
            if (USettings::rulSimpleLoyalty && GameSim && GameSim->LoyaltyRule) {
                for (reached = 0; reached < Count(); ++reached) {
                    const int32_t i = reached;
                    TRegionCmn* common = Get(i);
                    TFaction* owner = common->Owner;
                    if (common->GetLoyalty() == -1 || common->Groups.Count() == 0 || !owner) continue;
                    if (hostileStacks(*owner, i)) continue;
                    // Martial law: every hundred points of police make one
                    // more roll.
                    int32_t police = GetPoliceValue(i, owner->UID, false);
                    int32_t budget = USettings::loyChangeByMartialLaw;
                    while (police >= UGlobProc::Dice(100) && budget > 0) {
                        --budget;
                        ChangeLoyalty(owner, i, 1, false);
                        police -= 100;
                    }
                    const int32_t seed = owner->LoyaltySide == 1 ? 100 - common->GetLoyalty() : common->GetLoyalty();
                    if (const TAbiSubU* ability = conversionAbility(*owner, i, seed))
                        ChangeLoyalty(owner, i, WithBandBonus(*ability, seed, ConversionPush(*ability, seed)), false);
                    Update(i, UpdateFlags);
                }
                return;
            }
            std::vector<TFaction*> loyal;
            for (reached = 0; reached < Count(); ++reached) {
                const int32_t i = reached;
                TRegionCmn* common = Get(i);
                TFaction* owner = common->Owner;
                if (!IsLand(i) || !owner || hostileStacks(*owner, i)) continue;
                TRegion* record = owner->GetRegions().Fetch(i, true);
                if (!record) continue;
                if (USettings::rulSocialMode == 0 && GetPoliceValue(i, owner->UID, false) >= UGlobProc::Dice(100)) {
                    ChangeLoyalty(owner, i, USettings::loyChangeByMartialLaw, false);
                    Update(i, UpdateFlags);
                }
                const int32_t loyalty = record->GetLoyalty();
                if (const TAbiSubU* ability = conversionAbility(*owner, i, loyalty)) {
                    int32_t push = ConversionPush(*ability, loyalty);
                    const int32_t chance =
                        USettings::rulSocialMode <= 0 ? Param(*ability, 4) * 100 : Param(*ability, 4);
                    if (chance >= UGlobProc::Dice(100)) {
                        push = WithBandBonus(*ability, loyalty, push);
                        if (push != 0) {
                            ChangeLoyalty(owner, i, push, false);
                            Update(i, UpdateFlags);
                        }
                    }
                }
                GetLoyaltyList(i, &loyal);
                const bool tribalOwner = owner->IsTribal();
                const bool colonial = IsColonialRegion(i);
                if (USettings::rulColonialMode > 0 && !tribalOwner && colonial) {
                    // Colonisation: the owner wins one point of a tribe's
                    // loyalty, as often as its penetration beats the die.
                    if (record->ColonialPenetration < UGlobProc::Dice(ColonialDie)) continue;
                    TRandomPntBag tribes;
                    for (TFaction* faction : loyal)
                        if (faction->IsTribal())
                            if (const TRegionInfos* infos = GetRegionInfos(i, faction))
                                tribes.Add(faction, infos->Loyalty, false);
                    if (auto* tribe = static_cast<TFaction*>(tribes.Draw(false, false))) {
                        ChangeLoyalty(owner, i, 1, false);
                        ChangeLoyalty(tribe, i, -1, false);
                        Update(i, UpdateFlags);
                    }
                }
                if (tribalOwner || USettings::rulSocialMode == 0 || colonial) continue;
                // Assimilation of the loyalty of foreign factions that have
                // neither people, colony, structures nor stacks here.
                const int32_t rate = AssimilationRate(owner->GetAttributes().GetAttribute(AssimilationAttribute));
                for (TFaction* faction : loyal) {
                    if (faction == owner || faction->GetFactionTag() == RebelTag) continue;
                    if (GetEthnicShare(i, faction->GetStateEthnic()) > 0) continue;
                    const TRegion* foreign = faction->GetRegions().Fetch(i, true);
                    if (!foreign || foreign->ColonialStatus >= ColonisedStatus || foreign->HasStructures() ||
                        foreign->GetGroups().Count() > 0)
                        continue;
                    const int32_t taken = URegionCommon::CleanUpLoyalty ? 100 : UGlobProc::RandomRound(rate / 100.0);
                    if (taken <= 0) continue;
                    ChangeLoyalty(owner, i, taken, false);
                    ChangeLoyalty(faction, i, -taken, false);
                }
            }
        },
        2, [&] { return TLogValues{"in region", reached, RegionName(*this, reached)}; });
}
