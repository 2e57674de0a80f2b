// Fire from the shore on ships passing a strait: which land stacks may fire
// on ships, which of them guard a passage against a stack, and the fire on a
// passing fleet or river convoy with its counter-fire and the messages of
// both sides.
#include "forces/UGroup.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UAbiDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using UGroup::LandKind;
using UGroup::NavalKind;
using UGroup::OrderNavalBombardment;
using UGroup::OrderRiverMove;
// Shallow waters where a fleet standing in offensive posture draws fire.
constexpr int32_t ShallowTerrains[] = {3, 4};
// Targets of a damage capability: 2 naval targets, 0 land targets.
constexpr int32_t NavalTargets = 2;
constexpr int32_t LandTargets = 0;
constexpr int32_t FireReductionAbilityKind = 20;
constexpr int32_t AnimationFrames = 75;
constexpr int32_t MaxCounterWeight = 255;
constexpr int32_t RegionUpdateFlag = 16;

// Being inside the city of a region with a fort counts here. The result is used twice: in
// CanBombard it replaces the entrenchment minimum, and in GetStraitBlockers it replaces the
// bombardment order.
bool InOwnFort(TGroup& group) {
    const TRegion* region = group.InCity == 1 ? group.pStartRegion() : nullptr;
    return region && region->GetFort();
}

// The name the fire comes under: the fort of the stack's region, else the stack.
std::string FiringName(TGroup& group) {
    // The fort lends its name even to a stack standing outside it, since InCity is not looked at
    // here, unlike in InOwnFort.
    const TRegion* region = group.pStartRegion();
    const TStructure* fort = region ? region->GetFort() : nullptr;
    return fort ? fort->Name : group.GetName();
}

int32_t Capability(TGroup& group, int32_t targets) {
    return group.GetDamageCapabilityAtRange(USettings::bmbRange, targets, false, false, false);
}

// The fire shown on the map between the two regions: the host draws its
// frames while it counts itself busy.
void ShowBombardment() {
    THost* host = UGameSim::GameSim ? UGameSim::GameSim->Host() : nullptr;
    if (!host) return;
    // The count is raised and lowered by one rather than set, so a busy state begun elsewhere
    // survives the animation.
    host->SetBusyCount(host->BusyCount + 1);
    for (int32_t frame = 0; frame < AnimationFrames; ++frame) host->Repaint(-1);
    host->SetBusyCount(host->BusyCount - 1);
}

} // namespace

bool TGroup::CanBombard() {
    if (GetKind() != LandKind || GetBombardRange() < USettings::bmbRange) return false;
    return EntrenchLevel >= USettings::bmbMinEntrenchLevel || InOwnFort(*this);
}

// The stack itself is the one passing. The list is cleared first, so an early false leaves it
// empty, and true means at least one blocker was found.
bool TGroup::GetStraitBlockers(int32_t from, int32_t to, std::vector<TGroup*>& blockers) {
    blockers.clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const TFaction* faction = GetFaction();
    // A previous region of -1 means no crossing; the stack is then judged as standing in `to`,
    // under the stricter test below.
    if (from == -1) from = to;
    if (!defs || !commons || !faction || !defs->IsRegion(from) || !defs->IsRegion(to)) return false;
    // With the rule on, a nonzero StraitBlock in either region is enough to go on. With it off,
    // the flags are not consulted.
    if (USettings::rulStraitBlockOn && defs->Get(from)->StraitBlock == 0 && defs->Get(to)->StraitBlock == 0)
        return false;
    if (from == to) {
        const int32_t terrain = GetTerrainType();
        const bool shallow =
            std::find(std::begin(ShallowTerrains), std::end(ShallowTerrains), terrain) != std::end(ShallowTerrains);
        // A stack that stays put draws fire when it has no move order, its posture is 0 and the
        // terrain is shallow; failing one of these spares it.
        if (HasMoveOrder() || Posture != 0 || !shallow) return false;
    }
    TIntList shores;
    defs->GetCommonRegion(from, to, shores);
    const int32_t weather = GetWeather();
    for (int32_t i = 0; i < shores.Count(); ++i) {
        const TRegionCmn* common = commons->Get(shores.GetValue(i));
        if (!common || common->BlockState != 0) continue;
        for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
            TGroup* shore = common->Groups.Get(g);
            if (!faction->IsEnemyOfUID(shore->FactionUID)) continue;
            // The shore faction must see the passing stack in the weather of that stack's own
            // region, read once before the loop.
            if (!IsSeenBy(shore->GetFaction(), weather) || !shore->CanBombard()) continue;
            // A stack in its fort fires without orders; one that qualified by entrenchment alone
            // needs the bombardment order.
            if (shore->HasSpecOrder(OrderNavalBombardment) || InOwnFort(*shore)) blockers.push_back(shore);
        }
    }
    return !blockers.empty();
}

bool TGroup::IsStraitBlocked(int32_t from, int32_t to) {
    std::vector<TGroup*> blockers;
    return GetStraitBlockers(from, to, blockers);
}

// Returns whether this stack was destroyed. `force` lifts just the need for a previous region; the
// tests of GetStraitBlockers still apply.
bool TGroup::CheckStraitFire(bool force) {
    bool destroyed = false;
    UProfiler::GuardedCall("TGroup.CheckStraitFire", [&] {
        const bool river = HasSpecOrder(OrderRiverMove);
        if (GetKind() != NavalKind && !river) return;
        if (!force && PrevSubSpace == -1) return;
        std::vector<TGroup*> blockers;
        if (!GetStraitBlockers(PrevSubSpace, StartSubSpace, blockers)) return;
        TFaction* faction = GetFaction();
        // Name and region are read before any damage, so the closing messages do not depend on
        // what is left of the stack.
        const std::string name = GetName();
        const int32_t region = StartSubSpace;

        TRandomBag bag;
        // The bag holds indexes into `blockers`, weighted by unit count: a stack of 6 weighs twice
        // one of 3.
        for (size_t i = 0; i < blockers.size(); ++i) bag.Add(int32_t(i), blockers[i]->Count(), false);
        TIntList evaded, firedRegions;
        std::vector<TGroup*> fired;
        std::vector<int32_t> firedStrength;
        TFaction* lastFiring = nullptr;
        std::string firingName;
        int32_t ownLosses = 0, blockerLosses = 0;
        while (bag.Count() > 0 && !destroyed) {
            TGroup* shore = blockers[size_t(bag.Draw(true, true))];
            const int32_t shoreRegion = shore->StartSubSpace;
            if (evaded.Contains(shoreRegion, false)) continue;
            if (!firedRegions.Contains(shoreRegion, false)) {
                // Evasion is rolled once per shore region, at its first drawn stack. With an
                // evasion of 4 the threshold is 25, so a roll above 25 slips past that region and
                // its other stacks are skipped; otherwise they all may fire without a new roll.
                if (UGlobProc::Dice(100) > 100.0 / GetEvasion()) {
                    evaded.AddValue(shoreRegion);
                    const TRegion* shoreRecord = shore->pStartRegion();
                    const std::string shoreName = shoreRecord ? shoreRecord->GetDisplayName(false) : std::string();
                    if (faction) faction->GetGameEvents().MakeDefenceRunningEvent(name, shoreName, shoreRegion);
                    if (TFaction* other = shore->GetFaction())
                        other->GetGameEvents().MakeDefenceRunningEvent(name, shoreName, shoreRegion);
                    continue;
                }
                firedRegions.AddValue(shoreRegion);
            }
            const int32_t capability = Capability(*shore, NavalTargets);
            int32_t strength = capability;
            std::vector<TAbiSubU*> abilities;
            GetAllAbilities(FireReductionAbilityKind, abilities, nullptr);
            for (const TAbiSubU* ability : abilities)
                if (ability->Def && ability->Def->GetParam(7) > 0) {
                    // The first ability with a positive parameter sets the percentage and the rest
                    // are ignored: 60 on a capability of 45 leaves 27.
                    strength = int32_t(std::nearbyint(ability->Def->GetParam(7) * double(strength) / 100));
                    break;
                }
            ShowBombardment();
            firingName = FiringName(*shore);
            lastFiring = shore->GetFaction();
            fired.push_back(shore);
            // Kept parallel to `fired`, and unreduced, because the counter-fire weighs blockers by
            // their full capability.
            firedStrength.push_back(capability);
            TDamageRequest request;
            UDamageRequest::InitDamageRequest(request);
            request.Amount = strength;
            // Destruction ends the loop, so blockers still in the bag do not fire. The hits are
            // read back from the request after the call.
            destroyed = MakeDamage(request);
            ownLosses += request.HitsDone;
        }
        // When every region was evaded, the evasion messages already sent are the whole outcome.
        if (fired.empty()) return;
        if (!destroyed) {
            // A river convoy answers with strength 0; a fleet uses its capability against land
            // targets.
            const int32_t strength = river ? 0 : Capability(*this, LandTargets);
            TRandomBag targets;
            size_t strongest = 0;
            for (size_t i = 0; i < fired.size(); ++i) {
                // The cap touches the weight alone: 300 and 400 both weigh 255, yet the second is
                // still the strongest. On a tie the earlier one to fire stays strongest.
                targets.Add(int32_t(i), std::min(MaxCounterWeight, firedStrength[i]), false);
                if (firedStrength[i] > firedStrength[strongest]) strongest = i;
            }
            // After a passage survived, the messages name the strongest blocker; if the stack was
            // destroyed, the last one to fire keeps the name.
            firingName = FiringName(*fired[strongest]);
            if (targets.Count() > 0) {
                // One drawn blocker takes the whole counter-fire, and it need not be the
                // strongest.
                TGroup* target = fired[size_t(targets.Draw(false, false))];
                TDamageRequest request;
                UDamageRequest::InitDamageRequest(request);
                request.Amount = strength;
                const bool lost = target->MakeDamage(request);
                blockerLosses += request.HitsDone;
                if (lost) {
                    // The region is read before KillGroup, since the target must not be used after
                    // it; the region's record is then updated without the dead stack.
                    const int32_t targetRegion = target->StartSubSpace;
                    if (TFaction* owner = target->GetFaction()) owner->KillGroup(target, false);
                    if (TRegionCmns* commons = UGameSim::GameSim->RegionCmns())
                        commons->Update(targetRegion, RegionUpdateFlag);
                }
            }
        }
        // Both sides get the same figures, blocker losses first. The firing side's message goes to
        // the faction of the last stack that fired.
        if (lastFiring)
            lastFiring->GetGameEvents().MakeBombardingEvent(firingName, name, blockerLosses, ownLosses, region);
        if (faction) faction->GetGameEvents().MakeBombardedEvent(firingName, name, blockerLosses, ownLosses, region);
    });
    return destroyed;
}
