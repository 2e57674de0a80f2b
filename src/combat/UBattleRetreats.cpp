// Retreats and called-off attacks of a battle round: links undone, stacks
// inside a structure put on the defensive, attacks called off, and each
// faction's stance carried out stack by stack with its losses and messages.
#include "combat/UBattleEngine.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "forces/UDamageRequest.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <string>
#include <vector>

namespace UBattleRetreats {

using UGroup::OrderAssault;
using UGroup::OrderEvade;
constexpr int32_t PassivePosture = 2, DefensivePosture = 1;
constexpr int32_t StanceRetreat = 0, StanceAutoRetreat = 1, StanceRout = 5;
// These are positions in the text table of KeyTemplate, so a change must be made in both places.
constexpr int32_t FlavourRout = 4, FlavourAutoRetreat = 5, FlavourRetreated = 6, FlavourHeld = 7;
// Causes that stand in the faction's LossCause: the first while retreat damage is dealt, the
// second put back afterwards.
constexpr int32_t RetreatLosses = 2, OrdinaryLosses = 6;
constexpr int32_t CallOffMessageKind = 1;

// A copy of the pointers, not of the stacks. Loops over it are not upset when the record's own
// list changes, but an entry may outlive its stack.
std::vector<TGroup*> RecordStacks(const TRegion& record) {
    std::vector<TGroup*> stacks;
    for (int32_t g = 0; g < record.GetGroups().Count(); ++g) stacks.push_back(record.GetGroups().Get(g));
    return stacks;
}

void AddRetreatFlavour(int32_t key, int32_t round, const std::string& factionName, const std::string* stackName) {
    TGameSim* world = UGameSim::GameSim;
    if (!world) return;
    // The order is the one GetFlavourText reads back: round, faction, then stack if there is one,
    // as in "3|faction|stack".
    std::string text = std::to_string(round) + "|" + factionName;
    if (stackName) text += "|" + *stackName;
    world->BattleFlavours.Add(key, text);
}

// Links between stacks are undone, one at a time from the last stack, until
// none is left (a stack staying with its fleet keeps its link).
void UndoBattleLinks(const TRegion& record) {
    for (bool found = true; found;) {
        found = false;
        // The list is read again after every undone link, since clearing one also changes the
        // partner. The search ends with a pass that finds nothing.
        const std::vector<TGroup*> stacks = RecordStacks(record);
        for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
            TGroup* group = *it;
            // A stack under OrderEvade does not count as found, so its remaining link cannot keep
            // the loop running.
            if (!group->GetLinkedGroup() || group->HasSpecOrder(OrderEvade)) continue;
            const int32_t role = group->GetTransportRole();
            group->ClearBothLinking(role != 4 && role != 6);
            found = true;
            break;
        }
    }
}

// An offensive stack may call its attack off: it turns defensive, drops
// the assault order and tells its faction.
void CallOffAttack(TGroup* group, TFaction& faction, const std::string& regionName) {
    // The posture is not tested here: a chance of 0 or less is what leaves a stack alone. At 25
    // the rolls 1 to 25 call the attack off.
    const int32_t chance = group->GetCallOffChance();
    if (chance <= 0 || UGlobProc::Dice(100) > chance) return;
    group->SetPosture(DefensivePosture);
    // Built while the assault order still stands, because the order chooses between the two
    // messages; a roll of 2 gives "strCallOffAssault2". Dropping the order first would always name
    // an attack.
    const std::string key = std::string(group->HasSpecOrder(OrderAssault) ? "strCallOffAssault" : "strCallOffAttack") +
                            std::to_string(UGlobProc::Dice(3));
    faction.GetGameEvents().MakeTextEvent(key, group->StartSubSpace, CallOffMessageKind, group->GetName(),
                                          regionName, "", "");
    if (group->HasSpecOrder(OrderAssault)) group->SetSpecOrder(OrderAssault, false, false);
}

} // namespace UBattleRetreats

// Works through the factions one by one: links, postures and called-off attacks come first, and
// then the stance decides whether the stacks try to leave. In round 0 stacks can retreat but take
// no damage for it.
void TBattleEngine::CheckRetreats(int32_t regionUID, int32_t weather, int32_t rangeStep, int32_t day, int32_t round) {
    using namespace UBattleRetreats;
    TRegionCmns* commons = GameSim ? GameSim->RegionCmns() : nullptr;
    const TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
    if (!common) return;
    const TRegionDef* def = common->GetDef();
    const std::string regionName = def ? def->Name : std::string();
    std::vector<TFaction*> factions;
    commons->GetFactionsWithGroups(regionUID, factions);
    for (TFaction* faction : factions) {
        const TRegion* record = faction->GetRegions().Fetch(regionUID, false);
        if (!record) {
            Log(
                [&] {
                    return TLogValues{"TBattleEngine.CheckRetreats", "Unable to find region infos", regionUID,
                                      "for faction", faction->GetName()};
                },
                2);
            return;
        }
        UndoBattleLinks(*record);
        std::vector<TGroup*> stacks = RecordStacks(*record);
        // Comes before the call-offs and the stance check, so both see the corrected posture.
        for (auto it = stacks.rbegin(); it != stacks.rend(); ++it)
            if ((*it)->InCity == 1 && (*it)->Posture == PassivePosture) (*it)->SetPosture(DefensivePosture);
        if (USettings::rulROE)
            for (auto it = stacks.rbegin(); it != stacks.rend(); ++it)
                if ((*it)->InCity == 1 && (*it)->GetROE() != 0) (*it)->SetROE(0);
        for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) CallOffAttack(*it, *faction, regionName);

        const int32_t stance = faction->CheckCombatStance(regionUID, round);
        // Retreat is value 0, so 0 must not be read as "no stance". Any other value than these
        // three ends the work on this faction here.
        if (stance != StanceRetreat && stance != StanceAutoRetreat && stance != StanceRout) continue;
        if (stance == StanceRout) AddRetreatFlavour(FlavourRout, round, faction->GetName(), nullptr);
        if (stance == StanceAutoRetreat) AddRetreatFlavour(FlavourAutoRetreat, round, faction->GetName(), nullptr);
        // Both values are gathered over the stacks of one faction. A single stack in state 4 turns
        // the first false; state 2 leaves it as it is.
        bool allRetreated = true;
        int32_t retreatHits = 0;
        // Taken anew, so that the loop sees the stacks the record holds after the steps above.
        stacks = RecordStacks(*record);
        for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
            TGroup* group = *it;
            if (group->IsNavalInPort() || (group->InCity == 1 && commons->GetTargetingPower(group, regionUID) == 0))
                continue;
            group->CheckRetreat(stance, round, weather, rangeStep);
            const std::string stackName = group->GetName();
            if (group->GetRetreatState() == 3) {
                group->MakeRetreat(stance);
                AddRetreatFlavour(FlavourRetreated, round, faction->GetName(), &stackName);
            } else {
                AddRetreatFlavour(FlavourHeld, round, faction->GetName(), &stackName);
            }
            // Read again because MakeRetreat has run in between.
            const int32_t state = group->GetRetreatState();
            if (state == 3)
                Log([&] { return TLogValues{"Group", stackName, "has retreated"}; });
            else if (state == 4) {
                Log([&] { return TLogValues{"Group", stackName, "has failed to retreat"}; });
                allRetreated = false;
            } else if (state != 2)
                Log([&] { return TLogValues{"Group", stackName, "status unknown"}; });
            // Kept aside, like the name, because the stack may be gone after KillGroup and must
            // not be asked then.
            const bool withdrawing = group->Withdrawing;
            const bool inside = group->InCity == 1;
            if (round > 0 && state == 3) {
                TDamageRequest request;
                UDamageRequest::InitDamageRequest(request);
                request.Amount = group->RetreatHits;
                // Set before both MakeDamage and KillGroup and put back after them, or later
                // losses of the faction would run under the retreat cause.
                faction->LossCause = RetreatLosses;
                group->MakeDamage(request);
                if (group->Count() == 0) {
                    faction->KillGroup(group, false);
                    commons->Update(regionUID, 16);
                }
                faction->LossCause = OrdinaryLosses;
                faction->PostLossEvents();
                // Adds the hits really dealt, which MakeDamage leaves in the request, and not the
                // amount asked for.
                retreatHits += request.HitsDone;
            }
            TBattleSummary* summary = faction->BattleSummary.get();
            // One report a round for each faction. Round 0 is reported just when the stored round
            // is below 0. A stack inside a structure sends no report and leaves the mark to a
            // later stack.
            if (!summary || summary->LastRetreatRound >= round || inside) continue;
            summary->LastRetreatRound = round;
            TGameEvents& own = faction->GetGameEvents();
            for (TFaction* other : factions) {
                if (other == faction) continue;
                TGameEvents& theirs = other->GetGameEvents();
                // Before the fighting a retreat is told when it is complete, and a failed one
                // passes in silence. Later a withdrawing stack takes precedence: even after
                // another stack has failed, the routing event is sent and not the failure.
                if (round == 0) {
                    if (allRetreated) theirs.MakeOppRetBeforeDoneEvent(faction->UID, regionUID, day);
                } else if (withdrawing) {
                    theirs.MakeOppRoutingEvent(regionUID, retreatHits, day);
                } else if (allRetreated) {
                    theirs.MakeOppRetreatDoneEvent(faction->UID, regionUID, retreatHits, day, round);
                } else {
                    theirs.MakeOppRetreatFailEvent(faction->UID, regionUID, day, round);
                }
            }
            // Follows the same cases as the loop above, so the faction and its opponents hear of
            // the same outcome; a new case belongs in both.
            if (round == 0) {
                if (allRetreated) own.MakeOwnRetBeforeDoneEvent(regionUID, day);
            } else if (withdrawing) {
                own.MakeOwnRoutingEvent(regionUID, retreatHits, day);
            } else if (allRetreated) {
                own.MakeOwnRetreatDoneEvent(regionUID, retreatHits, day, round);
            } else {
                own.MakeOwnRetreatFailEvent(regionUID, day, round);
            }
        }
    }
}
