// The battle set-up of a region: who aims at a stack (the stacks of the
// region's list whose target stack is that stack; one aiming at it under
// another target faction holds inconsistent data and loses its target), who
// fights whom in a round, the commitment and evasion of stacks, and the
// battle values of a day (ambush rating, awareness, wind gauge).
#include "world/URegionCommon.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int32_t ErrorSeverity = 2;

// The stacks aiming at the group, in list order; the inconsistent ones are
// logged under the label and their target cleared.
void CollectTargeting(const TRegionCmn* common, const TGroup* group, std::vector<TGroup*>& list,
                      const char* label) {
    // The list is emptied before the checks, so a missing region or stack gives the caller an
    // empty list and not old entries.
    list.clear();
    if (!common || !group) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* other = common->Groups.Get(i);
        // Stacks are matched by UID, and a stack is not counted as aiming at itself.
        if (other == group || other->TargetGroupUID != group->UID) continue;
        if (other->TargetFactionUID != group->FactionUID) {
            UProfiler::WriteLog({label, "Data discrepancies for group", other->GetName(), other->UID}, ErrorSeverity);
            other->ClearTarget();
            continue;
        }
        list.push_back(other);
    }
}

} // namespace

// Although const, the call can clear the target of stacks with inconsistent data. The same goes
// for the methods built on it, such as GetTargetingPower.
void TRegionCmns::GetTargetingGroups(TGroup* group, std::vector<TGroup*>& list, int32_t regionUID) const {
    CollectTargeting(Get(regionUID), group, list, "TRegionCmns.GetTargetingGroups");
}

// Picks one attacker at random, or null when nobody aims at the stack. GHQ stacks are picked only
// when there is no other attacker.
TGroup* TRegionCmns::GetTargetingGroup(TGroup* group, int32_t regionUID) const {
    std::vector<TGroup*> list;
    CollectTargeting(Get(regionUID), group, list, "TRegionCmns.GetTargetingGroup");
    if (list.empty()) return nullptr;
    bool otherThanGHQ = false;
    for (TGroup* candidate : list)
        if (!candidate->IsGHQStack()) otherThanGHQ = true;
    // Dice counts from 1, hence the -1 for the index. A GHQ stack is drawn again as long as the
    // list holds another kind, and the flag guarantees that the loop can end.
    TGroup* pick = list[size_t(UGlobProc::Dice(int32_t(list.size())) - 1)];
    while (otherThanGHQ && pick->IsGHQStack()) pick = list[size_t(UGlobProc::Dice(int32_t(list.size())) - 1)];
    return pick;
}

namespace URegionBattleSetup {

// The order of the values matters: GetTargetForGroup counts from Offensive up to Passive and so
// prefers attackers as targets.
constexpr int32_t Offensive = 0, Defensive = 1, Passive = 2;
constexpr int32_t LandKind = 0, NavalKind = 2;
using UGroup::OrderAssault;
using UGroup::OrderEvade;
// A stack that is RetreatOut is left out when opponents are picked. One that is RetreatHeld may
// answer an attacker but does not join or start a fight. GetTargetForGroup picks opponents only
// for a stack that is NotRetreating.
constexpr int32_t RetreatOut = 3, RetreatHeld = 4, NotRetreating = 2;
constexpr double AttackPressure = 1.5;
constexpr int32_t EvasionFactor = 5;
constexpr int32_t NotEngagedPenalty = 15, PerRound = 10, PerRating = 5;
constexpr int32_t InactivePenalty = 5, InactivePenaltyStrict = 10;
constexpr int32_t GHQShareBonus = 15, GHQStackBonus = 15, ParentGHQBonus = 5;
constexpr int32_t AwarenessFactor = 10, AwarenessPerStrategic = 3;
constexpr int32_t WindGaugeDie = 10, AmbushPerLevel = 10;
constexpr int32_t AmbushAbilityKind = 10, LeaderAppliance = 3, WindAbilityKind = 0;

// Halves to the even neighbour.
int32_t RoundEven(double value) { return int32_t(std::nearbyint(value)); }

// A battle narration line (channel 2, report severity).
void Narrate(const TLogValues& values) { UProfiler::WriteLog(values, 0, false, false, 2); }

// The faction's stacks in the region, from its own record (not created).
const TListGroups* OwnStacks(const TFaction* faction, int32_t regionUID) {
    // A faction without a record of the region gives null, which callers must tell apart from an
    // empty list.
    TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, false) : nullptr;
    return record ? &record->GetGroups() : nullptr;
}

std::string FactionName(const TFaction* faction) { return faction ? faction->GetName() : std::string(); }

void AddFlavour(int32_t key, int32_t round, const std::string& factionName, const std::string& first,
                const std::string& second) {
    // The record is round, faction, first and second name, parted by bars. Without a running game
    // it is dropped.
    if (TGameSim* world = UGameSim::GameSim)
        world->BattleFlavours.Add(key, std::to_string(round) + "|" + factionName + "|" + first + "|" + second);
}

// A stack fixed in place joins the fight: its units are released and their
// owner told.
void UnfixForBattle(TGroup* group, int32_t regionUID) {
    // Does nothing for a stack that is not fixed, so the caller need not check. The owner's
    // message is sent only when something was released.
    if (!group->IsFixed(false, 0)) return;
    group->ReleaseFixedUnits();
    for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->SetRaising(false);
    if (TFaction* faction = group->GetFaction())
        faction->GetGameEvents().MakeGroupUnFixedEvent(group->GetName(), regionUID);
}

} // namespace URegionBattleSetup

// Gives an idle stack one of its attackers as target. A stack that already has a target is
// refused, so an existing choice is not replaced here.
bool TRegionCmns::TargetAnAttacker(TGroup* group, int32_t regionUID) {
    if (!group || group->TargetGroupUID != -1) return false;
    TGroup* attacker = GetTargetingGroup(group, regionUID);
    if (!attacker) return false;
    group->SetTarget(attacker);
    // Reports what the stack holds after SetTarget and not merely that it was called, because
    // callers count the targets given.
    return group->TargetGroupUID != -1;
}

// Goes by the target faction alone. Unlike the search for one stack it checks no data and clears
// no target.
void TRegionCmns::GetGroupsTargetingFaction(int32_t factionUID, std::vector<TGroup*>& list, int32_t regionUID) const {
    list.clear();
    const TRegionCmn* common = Get(regionUID);
    if (!common) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        if (group->TargetGroupUID != -1 && group->TargetFactionUID == factionUID) list.push_back(group);
    }
}

// Each attacker is rounded on its own before adding. Three combat units give 4.5, rounded to 4, so
// two such attackers make 8 and not 9; five units give 7.5, rounded to 8.
int32_t TRegionCmns::GetTargetingPower(TGroup* group, int32_t regionUID) const {
    std::vector<TGroup*> list;
    GetTargetingGroups(group, list, regionUID);
    int32_t power = 0;
    for (TGroup* attacker : list)
        power += URegionBattleSetup::RoundEven(attacker->CountCombatUnits(true) * URegionBattleSetup::AttackPressure);
    return power;
}

// Adds up GetPower, not combat units as GetTargetingPower does, so the two results cannot be
// compared.
int32_t TRegionCmns::GetPowerTargetingFaction(int32_t factionUID, int32_t regionUID) const {
    std::vector<TGroup*> list;
    GetGroupsTargetingFaction(factionUID, list, regionUID);
    int32_t power = 0;
    for (TGroup* attacker : list) power += attacker->GetPower();
    return power;
}

int32_t TRegionCmns::GetFactionBattlePower(int32_t factionUID, int32_t regionUID) const {
    using namespace URegionBattleSetup;
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    // Without region definitions the region counts as not land, and naval stacks are then
    // included.
    const bool land = URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(regionUID);
    int32_t power = 0;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        if (group->FactionUID != factionUID) continue;
        const bool fighting = group->TargetFactionUID != -1;
        // Passive stacks and those inside a city count only once they have a target, since until
        // then they take no part in the fight.
        if ((group->Posture == Passive && !fighting) || (group->InCity == 1 && !fighting)) continue;
        if (land && group->GetKind() == NavalKind) continue;
        power += group->GetPower();
    }
    return power;
}

TSubUnit* TRegionCmns::GetFactionBattleCommander(int32_t factionUID, int32_t regionUID) const {
    using namespace URegionBattleSetup;
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    const bool land = URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(regionUID);
    const int32_t domain = land ? LandKind : NavalKind;
    // Leaders of passive stacks get their turn only when the first pass over the other stacks
    // found no leader at all.
    for (const bool withPassive : {false, true}) {
        TSubUnit* best = nullptr;
        for (int32_t i = 0; i < common->Groups.Count(); ++i) {
            TGroup* group = common->Groups.Get(i);
            if (group->FactionUID != factionUID || (!withPassive && group->Posture == Passive)) continue;
            TSubUnit* leader = group->GetLeader();
            if (leader && (!best || leader->LeaderIsPrevalent(best, domain, false))) best = leader;
        }
        if (best) return best;
    }
    return nullptr;
}

// The percent chance that a stack joins or starts a fight this round. For example, DelayedCommit 1
// gives a base of 30; not engaged takes 15, round 1 adds 10 and an active leader with strategic 3
// adds 15, which makes 40. The result may exceed 100. The stack must not be null.
int32_t TRegionCmns::GetCommitChance(TGroup* group, int32_t round) {
    using namespace URegionBattleSetup;
    const TGameSim* world = UGameSim::GameSim;
    if (USettings::DelayedCommit == 0 || (world && world->TutorialScenario)) return 100;
    // One element that is not support settles the question and ends both loops. A stack without
    // units stays support only.
    bool supportOnly = true;
    for (int32_t u = 0; u < group->Count() && supportOnly; ++u) {
        const TUnit* unit = group->GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e)
            if (!unit->GetSubUnit(e)->IsSupport()) {
                supportOnly = false;
                break;
            }
    }
    // Support alone does not commit unless a unit of class 4 is with it. This comes before the
    // approach check, so those approaches cannot lift the 0.
    if (supportOnly && group->CountUnitsOfClasses({4}, false) == 0) return 0;
    const int32_t approach = group->GetAttackApproach();
    if (approach == 7 || approach == 8) return 100;

    // Any setting other than 0, 1 or 2 gets the base of 10.
    const int32_t base = USettings::DelayedCommit == 1 ? 30 : USettings::DelayedCommit == 2 ? 20 : 10;
    TFaction* faction = group->GetFaction();
    // The stacks come from the region where the group stands, as the method is given no region.
    // One own stack with a target is enough to count as engaged.
    const TListGroups* own = OwnStacks(faction, group->StartSubSpace);
    bool engaged = false;
    if (own)
        for (int32_t i = 0; i < own->Count() && !engaged; ++i) engaged = own->Get(i)->TargetFactionUID != -1;
    int32_t chance = base - (engaged ? 0 : NotEngagedPenalty) + PerRound * round;
    if (TSubUnit* leader = group->GetLeader()) {
        // Before the fight the strategic rating counts. Once the faction is engaged, the posture
        // chooses between the offensive and the defensive rating.
        const int32_t rating = !engaged                   ? leader->GetStrategic()
                               : group->Posture != Offensive ? leader->GetDefensive()
                                                             : leader->GetOffensive();
        chance += PerRating * rating;
        if (const TUnit* unit = leader->GetUnit(); unit && unit->Activated == 0)
            chance -= USettings::DelayedCommit == 3 ? InactivePenaltyStrict : InactivePenalty;
        // This bonus is given once, however many stacks share the GHQ. Like the two after it, it
        // needs a leader in the stack.
        bool shares = false;
        if (own)
            for (int32_t i = 0; i < own->Count() && !shares; ++i) shares = group->SharesGHQWith(own->Get(i));
        if (shares) chance += GHQShareBonus;
        if (group->IsGHQStack()) chance += GHQStackBonus;
        if (const TGroup* parent = group->GetParentGHQStack(); parent && parent->StartSubSpace == group->StartSubSpace)
            chance += ParentGHQBonus;
    }
    // Penalties cannot push the result below the base. In round 0 without a leader, 30 - 15 = 15
    // is raised back to 30.
    return std::max(chance, base);
}

// Picks a stack of the given faction for the group to fight, but does not set it as target; that
// is left to the caller. Null means that no opponent was found or that the group is retreating.
// The group must not be null.
TGroup* TRegionCmns::GetTargetForGroup(TGroup* group, int32_t regionUID, int32_t factionUID) {
    using namespace URegionBattleSetup;
    if (group->GetRetreatState() != NotRetreating) {
        UProfiler::WriteLog({"TRegionCmns.GetTargetForGroup", "The group", group->UID, group->GetName(),
                             "is not staying into battle"},
                            2);
        return nullptr;
    }
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    const int32_t kind = group->GetKind();
    // A group without combat units may only be matched with stacks that already have a target, so
    // it can join a fight but not open one.
    const bool withCombatUnits = group->CountCombatUnits(false) > 0;
    const bool assaults = group->HasSpecOrder(OrderAssault);
    std::vector<TGroup*> candidates;
    TRandomBag bag;
    // The bag holds UIDs, so the draw is looked up again in the region. An empty bag gives null.
    const auto drawn = [&]() -> TGroup* {
        const int32_t uid = bag.Draw(false, false);
        return uid == ZUProcUtils::NoValue ? nullptr : common->GetGroupByUID(factionUID, uid);
    };
    // The first pass takes stacks in the field, the second those inside a city, which are
    // considered only under an assault order. The candidates are kept between the passes, so field
    // stacks that led to no pick stay in the running.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < common->Groups.Count(); ++i) {
            TGroup* other = common->Groups.Get(i);
            if (other->FactionUID != factionUID || other->GetKind() != kind ||
                other->GetRetreatState() == RetreatOut)
                continue;
            if ((other->InCity == 1) != (pass == 1) || (other->InCity == 1 && !assaults)) continue;
            if (withCombatUnits || other->TargetFactionUID != -1) candidates.push_back(other);
        }
        if (candidates.empty()) continue;
        // Offensive stacks come before defensive and passive ones, and within each posture those
        // standing still before those on the move. The first bag with an entry decides, so later
        // groups are not mixed in.
        for (int32_t posture = Offensive; posture <= Passive; ++posture) {
            for (const bool movingToo : {false, true}) {
                bag.Clear();
                // A target is left out once enough attackers press it. With 6 combat units it is
                // still open to a second attacker after one of 3 units (4 < 6), but closed after
                // two of them (8).
                for (TGroup* other : candidates)
                    if (other->Posture == posture && !other->IsGHQStack() && (movingToo || !other->HasMoveOrder()) &&
                        GetTargetingPower(other, regionUID) < other->CountCombatUnits(true))
                        bag.Add(other->UID, other->Count(), false);
                if (bag.Count() > 0) return drawn();
            }
        }
        // When every suitable stack is pressed enough already, the pressure limit is dropped.
        // Combat units are still required and GHQ stacks still stay out.
        bag.Clear();
        for (TGroup* other : candidates)
            if (!other->IsGHQStack() && other->CountCombatUnits(false) > 0)
                bag.Add(other->UID, other->CountCombatUnits(true), false);
        if (bag.Count() > 0) return drawn();
        for (TGroup* other : candidates) bag.Add(other->UID, other->Count(), false);
        TGroup* last = drawn();
        if (pass == 1) return last;
    }
    return nullptr;
}

// Hands out the targets of one round: postures and old targets are put in order, evaders slip away
// in the first round, offensive and then defensive stacks choose, and finally the remaining stacks
// under attack answer. The result counts targets given, so a new fight in which the enemy answers
// at once counts as two.
int32_t TRegionCmns::GiveGroupsTargets(int32_t regionUID, int32_t weather, bool firstRound, int32_t round,
                                       int32_t day) {
    using namespace URegionBattleSetup;
    TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    TListGroups& groups = common->Groups;
    int32_t count = 0;

    for (int32_t i = 0; i < groups.Count(); ++i) {
        TGroup* group = groups.Get(i);
        // Has to come before the loops below: as a defensive stack it no longer evades by posture
        // and is among those that choose a target.
        if (group->Posture == Passive && group->InCity == 1) group->SetPosture(Defensive);
        // These stacks start each round without a target, so a GHQ stack has to find its place in
        // the fight anew.
        if (group->CountCombatUnits(false) == 0 || group->IsGHQStack()) group->ClearTarget();
    }

    if (firstRound)
        for (int32_t i = 0; i < groups.Count(); ++i) {
            TGroup* group = groups.Get(i);
            // LastEvasionRegion limits a stack to one attempt per region; it is written below
            // whether or not the attempt worked.
            if (!group->HasMoveOrder() || group->Retreating || group->LastEvasionRegion == regionUID ||
                !(group->Posture == Passive || group->HasSpecOrder(OrderEvade)))
                continue;
            // A patrol value of 6 against an evasion of 2 gives 6 * 5 / 2 = 15, so rolls of 16 and
            // up escape. An evasion below 1 counts as 1, which avoids a division by 0. At 100 or
            // more no roll escapes.
            const int32_t caught = RoundEven(double(GetEnemyPatrolValue(group->FactionUID, regionUID)) *
                                             EvasionFactor / std::max(1, group->GetEvasion()));
            if (UGlobProc::Dice(100) > caught) {
                group->Retreating = true;
                group->RetreatFromFactionUID = -1;
                group->ClearTarget();
                const bool naval = group->GetKind() == NavalKind;
                TFaction* owner = group->GetFaction();
                // The owner is told the chance to escape and the enemy the chance to catch: 85 and
                // 15 in the example above.
                if (owner) owner->GetGameEvents().MakeEvadeOwnEvent(group->GetName(), regionUID, 100 - caught, naval);
                // Only factions with units of the same kind present are asked, and of those only
                // enemies of the owner get the message.
                TIntList present;
                GetFactionWithUnitsList(group->GetKind(), regionUID, true, false, present);
                for (int32_t f = 0; f < present.Count(); ++f) {
                    TFaction* other = Factions ? Factions->GetFactionByUID(present.GetValue(f), false) : nullptr;
                    if (other && owner && owner->IsEnemyOfUID(other->UID))
                        other->GetGameEvents().MakeEvadeOppEvent(group->GetName(), regionUID, caught, naval);
                }
            }
            group->LastEvasionRegion = regionUID;
        }

    // Offensive stacks go first, because a defensive stack may join only when allies are already
    // under attack, and that is known once the attackers have chosen. Passive stacks choose
    // nothing here.
    for (const int32_t posture : {Offensive, Defensive}) {
        std::vector<TGroup*> pending;
        for (int32_t i = 0; i < groups.Count(); ++i) {
            TGroup* group = groups.Get(i);
            // Ships in port stay out. A stack without combat units has to wait until round 1.
            if (group->Posture == posture && !group->IsNavalInPort() &&
                (group->CountCombatUnits(false) > 0 || round >= 1))
                pending.push_back(group);
        }
        // Stacks are drawn at random and removed, so their place in the region's list gives no
        // advantage and each one gets a single turn.
        while (!pending.empty()) {
            const size_t pick = size_t(UGlobProc::Dice(int32_t(pending.size())) - 1);
            TGroup* group = pending[pick];
            pending.erase(pending.begin() + std::ptrdiff_t(pick));
            TFaction* faction = group->GetFaction();
            // The record is also the source of the faction's own stacks further down, so a stack
            // without one cannot choose.
            TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, false) : nullptr;
            if (!record) {
                UProfiler::WriteLog({"TRegionCmns.GiveGroupsTargets", "Unable to find region of UID", regionUID,
                                     "for Faction (UID/Name)", group->FactionUID, FactionName(faction)},
                                    2);
                continue;
            }
            // Only defensive stacks need these flags. Whether an ally is attacked is seen from
            // GetTargetingGroup returning any stack; which one it drew does not matter.
            bool alliesAttacked = false, alliesAttackedInside = false;
            if (posture == Defensive)
                for (int32_t i = 0; i < groups.Count() && !(alliesAttacked && alliesAttackedInside); ++i) {
                    TGroup* ally = groups.Get(i);
                    const TFaction* allyFaction = ally->GetFaction();
                    if (!allyFaction || !faction->IsAllyOf(allyFaction) || ally->Posture != Defensive) continue;
                    if (!GetTargetingGroup(ally, regionUID)) continue;
                    alliesAttacked = true;
                    if (ally->InCity == 1) alliesAttackedInside = true;
                }
            if (group->GetRetreatState() == RetreatOut) continue;
            // A stack that wants to leave drops its target and its turn. If it is aimed at, the
            // last loop can still make it answer.
            if (group->Posture != Offensive && group->HasMoveOrder()) {
                group->ClearTarget();
                continue;
            }
            if (group->TargetFactionUID != -1) {
                // A target that is still in the region is kept, unless someone aims at this stack:
                // then it turns to that attacker. A target that is gone is cleared, and the stack
                // goes on to choose afresh.
                if (common->GetGroupByUID(group->TargetFactionUID, group->TargetGroupUID)) {
                    if (TGroup* attacker = GetTargetingGroup(group, regionUID)) {
                        group->SetTarget(attacker);
                        Narrate({group->UID, group->GetName(), "new target is", attacker->UID, attacker->GetName()});
                        ++count;
                    }
                    continue;
                }
                group->ClearTarget();
            }
            // Answering an attacker needs no commitment roll, so this has to come before it.
            if (TargetAnAttacker(group, regionUID)) {
                ++count;
                continue;
            }
            const bool inside = group->InCity == 1;
            // Offensive stacks may go on freely. A defensive one in the field needs an attacked
            // ally or must be a reserve, which is why ReserveOrigin is tested. One inside a city
            // needs an ally attacked in the city.
            if ((group->Posture == Defensive && !inside && !alliesAttacked && group->ReserveOrigin == -1) ||
                (group->Posture == Defensive && inside && !alliesAttackedInside) ||
                group->GetRetreatState() == RetreatHeld)
                continue;
            const int32_t chance = GetCommitChance(group, round);
            const int32_t roll = UGlobProc::Dice(100);
            Narrate({"Commit Chance", group->UID, group->GetName(), chance, "%, Rolled:", roll});
            // A roll equal to the chance still commits: with 40 percent, 1 to 40 pass and 41 to
            // 100 wait for another round.
            if (roll > chance) continue;

            const TListGroups& own = record->GetGroups();
            TGroup* target = nullptr;
            TGroup* supported = nullptr;
            // Joining a running fight comes before starting a new one. The first own stack whose
            // fight yields an opponent ends the search, and it is remembered together with the
            // target because the reports below name it.
            for (int32_t i = 0; i < own.Count() && !target; ++i) {
                TGroup* other = own.Get(i);
                if (other->TargetFactionUID == -1) continue;
                // A GHQ stack with others beside it takes the opponent given by the supported
                // stack. Other stacks pick their own from the same enemy faction.
                target = group->IsGHQStack() && own.Count() > 1
                             ? other->GetFightAgainstGroup()
                             : GetTargetForGroup(group, regionUID, other->TargetFactionUID);
                if (target) supported = other;
            }
            if (target) {
                group->SetTarget(target);
                ++count;
                // The enemy answers at once if it has no target yet, so that both sides are in the
                // fight without waiting for its own turn.
                if (TargetAnAttacker(target, regionUID)) ++count;
                if (!group->IsGHQStack())
                    faction->GetGameEvents().MakeJoiningFightEvent(regionUID, group->UID, group->GetName(),
                                                                    group->TargetFactionUID, day);
                AddFlavour(1, round, faction->GetName(), group->GetName(), supported->GetName());
                Narrate({"GiveGroupsTargets", group->UID, group->GetName(), "supports", supported->UID,
                         supported->GetName(), "against", target->UID, target->GetName()});
            }
            // Tests the target really held, so a stack left without one by SetTarget can still try
            // to start a fight.
            if (group->TargetFactionUID != -1) continue;

            // A GHQ stack leaves opening a fight to others while more than one stack is counted on
            // its side of the city wall.
            if (group->IsGHQStack() &&
                CountGroupsByRelation(LandKind, faction, regionUID, 0, inside ? 1 : 2, false, false, false) > 1)
                continue;
            std::vector<TGroup*> candidates;
            const int32_t kind = group->GetKind();
            for (int32_t i = 0; i < groups.Count(); ++i) {
                TGroup* other = groups.Get(i);
                if (other->FactionUID == group->FactionUID || other->GetKind() != kind ||
                    other->GetRetreatState() == RetreatOut || !faction->IsEnemyOfUID(other->FactionUID))
                    continue;
                // An enemy GHQ stack is passed over in the same way while its faction has other
                // stacks to be met first.
                if (other->IsGHQStack() &&
                    CountGroupsByFilter(LandKind, other->GetFaction(), regionUID, 0, other->InCity == 1 ? 1 : 2,
                                        0x0001 | 0x0020 | 0x0200, false) > 1)
                    continue;
                // Enemies inside a city need an assault order, and a group that is also on the
                // move must have ROE 0.
                if (other->InCity == 1 &&
                    (!group->HasSpecOrder(OrderAssault) || (group->HasMoveOrder() && group->GetROE() != 0)))
                    continue;
                // Offensive enemies show themselves and need no detection. Others are seen when
                // detection is at least the hide value, so 4 against 4 is enough. A land stack
                // inside a city is seen regardless, but naval stacks get no such exception.
                if (other->Posture != Offensive) {
                    const bool unseen =
                        (kind == LandKind && group->GetDetectLand() < other->GetHideValue(weather) && other->InCity != 1) ||
                        (kind == NavalKind && group->GetDetectSea() < other->GetHideValue(weather));
                    if (unseen) {
                        Narrate({"RgnCmn.GiveGroupsTargets", "Group", group->GetName(), "don't see group",
                                 other->GetName()});
                        continue;
                    }
                }
                candidates.push_back(other);
            }
            if (candidates.empty()) continue;
            // The draw settles only the enemy faction, and one with more visible stacks is
            // likelier. GetTargetForGroup then picks the stack itself, which can be another one
            // than was drawn or none.
            const TGroup* chosen = candidates[size_t(UGlobProc::Dice(int32_t(candidates.size())) - 1)];
            TGroup* engaged = GetTargetForGroup(group, regionUID, chosen->FactionUID);
            if (!engaged) continue;
            group->SetTarget(engaged);
            ++count;
            // As when joining a fight, an idle enemy answers at once; its event below then already
            // carries the faction it fights.
            if (TargetAnAttacker(engaged, regionUID)) ++count;
            if (TFaction* engagedFaction = engaged->GetFaction())
                engagedFaction->GetGameEvents().MakeStartingFightEvent(regionUID, engaged->UID, engaged->GetName(),
                                                                        engaged->TargetFactionUID, 0, day);
            Narrate({"GiveGroupsTargets", group->UID, group->GetName(), "initiating fight against faction",
                     group->TargetFactionUID, "engaging:", engaged->UID, engaged->GetName()});
            AddFlavour(2, round, faction->GetName(), group->GetName(), engaged->GetName());
        }
    }

    // Catches stacks that were aimed at after their own turn and those that had none, such as
    // passive ones. They leave sentry and any fixed state, since they are now in the fight.
    for (int32_t i = 0; i < groups.Count(); ++i) {
        TGroup* group = groups.Get(i);
        if (!TargetAnAttacker(group, regionUID)) continue;
        ++count;
        group->SetSentry(0);
        UnfixForBattle(group, regionUID);
    }
    return count;
}

void TRegionCmns::ResetGroupsBattleVals(int32_t regionUID, int32_t weather) const {
    using namespace URegionBattleSetup;
    const TRegionCmn* common = Get(regionUID);
    if (!common) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        TSubUnit* leader = group->GetLeader();
        // The ambush rating is worked out only while it is 0, so it holds for later calls until
        // ResetSurprise clears it. The ability counts only if its parameter 1 is 1; level 3 gives
        // 30, and anything above level 10 is cut to 100.
        if (group->AmbushRating == 0) {
            int32_t rating = 0;
            if (leader)
                if (const TAbiSubU* ability = leader->GetBestAbility(LeaderAppliance, AmbushAbilityKind);
                    ability && ability->Def && ability->Def->GetParam(1) == 1)
                    rating = AmbushPerLevel * ability->EffLevel;
            group->AmbushRating = std::clamp(rating, 0, 100);
        }
        // Set before the kind is checked, so a stack of a kind that is not handled leaves with
        // awareness 1 and its old wind gauge.
        group->Awareness = 1;
        const int32_t kind = group->GetKind();
        if (kind == -1 || kind == -3) {
            UProfiler::WriteLog({"TRegionCmns.ResetGroupsBattleVals", "This kind of group is not handled",
                                 group->GetName(), kind},
                                2);
            continue;
        }
        // Land and naval stacks add their hide value to the detection of their own domain. Other
        // kinds keep the 1.
        int32_t alert = 1;
        if (kind == LandKind) alert = group->GetHideValue(weather) + group->GetDetectLand();
        else if (kind == NavalKind) alert = group->GetHideValue(weather) + group->GetDetectSea();
        // With hide 3 and detection 4, alert is 7. A command cost of 12 then gives 70 - 12 + 1 =
        // 59, and a leader with strategic 4 raises it to 71. A high command cost cannot bring the
        // result below 1.
        int32_t awareness = AwarenessFactor * alert - group->GetCommandCost() + 1;
        if (leader) awareness += AwarenessPerStrategic * leader->GetStrategic();
        group->Awareness = std::max(1, awareness);
        // Every handled stack rolls 1 to 10, land stacks too. Only a leader for the naval domain
        // adds to it.
        group->WindGauge = UGlobProc::Dice(WindGaugeDie);
        if (leader && leader->IsLeaderForDomain(NavalKind)) {
            if (const TModel* model = leader->GetModel()) group->WindGauge += model->Strategic;
            std::vector<TAbiSubU*> abilities;
            // Each ability found adds its parameter 2 plus the levels above the first: parameter 2
            // at level 3 adds 2 + 3 - 1 = 4. Without a definition only the levels count.
            leader->GetAbilities(LeaderAppliance, WindAbilityKind, true, &abilities);
            for (const TAbiSubU* ability : abilities)
                group->WindGauge += (ability->Def ? ability->Def->GetParam(2) : 0) + ability->EffLevel - 1;
        }
    }
}

// Sets the ambush ratings to 0, the value at which ResetGroupsBattleVals works them out anew.
void TRegionCmns::ResetSurprise(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return;
    try {
        for (int32_t i = 0; i < common->Groups.Count(); ++i) common->Groups.Get(i)->AmbushRating = 0;
    } catch (const std::exception& error) {
        // The region is added to the log here, and the exception is then passed on unchanged, so
        // the caller still has to deal with it.
        const TRegionDef* def = common->GetDef();
        UProfiler::WriteLog({"TRegionCmns.ResetSurprise", "Exception caught:", error.what(), "in region", regionUID,
                             def ? def->Name : std::string()},
                            2);
        throw;
    }
}
