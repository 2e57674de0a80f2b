// Crisis agenda of a faction: the crisis moves open to it, the agenda the
// computer draws, the agenda a player chose, and this turn's plan object.
#include "factions/UFaction.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <cstdlib>

namespace UFactionCrisis {

static const TDiplomacyDefList* DefsOf(const TFaction& faction) {
    const TGameSim* world = faction.GetWorld();
    return world ? world->DiplomacyDefs() : nullptr;
}

// Null if there are no definitions to search, so each caller tests the result before it uses the
// UID.
static const TDiplomacyDef* FetchOption(const TFaction& faction, const char* attrib) {
    const TDiplomacyDefList* defs = DefsOf(faction);
    return defs ? defs->FetchByAttrib(attrib) : nullptr;
}

// The agenda text of the moves: all six for a principal, two for a third
// party.
static std::string AgendaText(const std::array<int32_t, 6>& moves, bool principal) {
    // Only the leading slots are written for a third party, although the array always has six.
    // Moves 7, 9 become "7&9".
    const size_t count = principal ? TFaction::CrisisPrincipalMoves : TFaction::CrisisThirdPartyMoves;
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text.append(i ? "&" : "").append(std::to_string(moves[i]));
    return text;
}

// The initiator's crisis in effect with this faction as a principal or a
// third party; nothing (logged under the operation's label) otherwise.
static TDiploObject* CrisisTakingPart(TFaction& faction, const TFaction* initiator, const char* label,
                                      bool& principal) {
    const TGameSim* world = faction.GetWorld();
    TDiploObject* crisis = world && world->Diplomacy() ? world->Diplomacy()->GetCrisisInEffect(initiator) : nullptr;
    // The log line reads the initiator's name, so the initiator must not be null; both callers
    // check this first.
    if (!crisis) {
        UProfiler::WriteLog({label, "No in effect crisis found for Initiator", initiator->GetName()}, 2);
        return nullptr;
    }
    // The principals are the initiator and the receiver of the crisis. The flag is written only
    // once a crisis is found, so callers preset it to false.
    principal = &faction == initiator || faction.UID == crisis->ReceiverUID;
    if (!principal && !crisis->IsThirdParty(&faction)) {
        const TFaction* sender = crisis->GetSender();
        const TFaction* receiver = crisis->GetReceiver();
        UProfiler::WriteLog({label, "We are not part of the crisis involving", sender ? sender->GetName() : "",
                             receiver ? receiver->GetName() : ""},
                            2);
        return nullptr;
    }
    return crisis;
}

} // namespace UFactionCrisis

// True if enough elements of the kind stand near the stake region or near a single national region
// of the other side. Kind 0 needs 10 and 25 elements, other kinds 2 and 10.
bool TFaction::HasCrisisForcesNear(TFaction* other, const TDiploObject& crisis, int32_t kind) const {
    const int32_t nearStake = kind == 0 ? 10 : 2;
    const int32_t nearNational = kind == 0 ? 25 : 10;
    // The stake value is a region only when the stake kind is 0. This test needs no opponent, so
    // it comes before the null check.
    if (crisis.StakeKind == 0 && CountElementsNear(crisis.StakeValue, kind) >= nearStake) return true;
    if (!other) return false;
    TIntList& national = other->GetNationalRgns();
    // Each national region is judged alone and the counts are not summed. For kind 0, 24 elements
    // near one region and 24 near another are not enough.
    for (int32_t i = 0; i < national.Count(); ++i)
        if (CountElementsNear(national.GetValue(i), kind) >= nearNational) return true;
    return false;
}

// Counts this faction's elements of the kind in the regions listed at range 1 around the given
// one. Fixed stacks and support elements don't count.
int32_t TFaction::CountElementsNear(int32_t regionUID, int32_t kind) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return 0;
    TIntList regions;
    defs->GetRegionsList(regionUID, regions, 1, true, nullptr);
    int32_t count = 0;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        // A region for which the faction has no record adds nothing to the count.
        const TRegion* record = GetRegions().Find(regions.GetValue(r));
        if (!record) continue;
        for (int32_t g = 0; g < record->GetGroups().Count(); ++g) {
            const TGroup* group = record->GetGroups().Get(g);
            if (group->IsFixed(false, 0)) continue;
            for (int32_t u = 0; u < group->Count(); ++u) {
                const TUnit* unit = group->GetUnit(u);
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    const TSubUnit* element = unit->Get(e);
                    if (element->GetKind() == kind && !element->IsSupport()) ++count;
                }
            }
        }
    }
    return count;
}

// Filters the crisis definitions down to the moves this faction may choose. The list is emptied
// first and keeps the order of the definitions. The pointers still belong to the definition list.
void TFaction::GetAvailableCrisisMoves(std::vector<TDiplomacyDef*>& out, const TDiploObject& crisis,
                                       bool principal) {
    out.clear();
    const TDiplomacyDefList* defs = UFactionCrisis::DefsOf(*this);
    // Only a principal has an opposing side. For a third party this stays null, which rules out
    // every move that depends on an opponent.
    TFaction* other = principal ? crisis.GetOtherSide(this) : nullptr;
    const int32_t imperialism = GetRulerImperialism();
    const int32_t diplomacy = GetRulerDiplomacy();
    const int32_t administration = GetRulerAdministration();
    for (int32_t d = 0; defs && d < defs->Count(); ++d) {
        TDiplomacyDef* def = defs->Item(d);
        // Principals choose from kind 0 and third parties from kind 4, so the two never share a
        // move.
        if (def->Kind != (principal ? 0 : 4)) continue;
        // The ruler must reach all three minimums; a value equal to the minimum is enough.
        if (imperialism < def->MinImperialism || diplomacy < def->MinDiplomacy ||
            administration < def->MinAdministration)
            continue;
        // Besides rejecting moves that make no sense without an opponent, this guarantees that
        // other is not null in the treaty tests for the two break moves.
        if (!other && (def->CrisisBreakMilitary || def->CrisisBreakCommercial || def->CrisisMustHaveTroops ||
                       def->CrisisMustHaveShips))
            continue;
        // A treaty can only be broken if it exists, so these two moves need a military or
        // commercial one with the other side.
        if (def->CrisisBreakMilitary && !HasTreatyAttribWith(other, "*Military*", true, 1)) continue;
        if (def->CrisisBreakCommercial && !HasTreatyAttribWith(other, "*Commerce*", true, 1)) continue;
        // These flags work the other way round: a peace or military treaty with the other side
        // rules the move out. Without another side the test does not apply.
        if ((def->CrisisDOWOnOOC || def->CrisisMobilize) && other &&
            (HasTreatyAttribWith(other, "*PeaceIE*", true, 1) || HasTreatyAttribWith(other, "*Military*", true, 1)))
            continue;
        if (def->CrisisMobilize && IsAtWar()) continue;
        if (def->CrisisMustHaveTroops && !HasCrisisForcesNear(other, crisis, 0)) continue;
        if (def->CrisisMustHaveShips && !HasCrisisForcesNear(other, crisis, 2)) continue;
        out.push_back(def);
    }
}

// Draws an agenda at random, favouring moves whose crisis type lies close to the mode. A mode of
// -1 has the dice choose one.
void TFaction::PlanCrisisStrategy(const TFaction* initiator, const TDiploObject& crisis, int32_t mode,
                                  bool principal, std::array<int32_t, 6>& moves) {
    const TDiplomacyDef* ph = UFactionCrisis::FetchOption(*this, "*CrisisPH*");
    if (!ph) {
        UProfiler::WriteLog({"TFaction.PlanCrisisStrategy",
                             "Can't generate agenda, no placeholder Plan found, in crisis ",
                             initiator ? initiator->GetName() : ""},
                            2);
        return;
    }
    // Every slot starts as the placeholder, so slots left over when the bag runs out still hold a
    // valid UID.
    moves.fill(ph->UID);
    std::vector<TDiplomacyDef*> available;
    GetAvailableCrisisMoves(available, crisis, principal);
    if (mode == -1) mode = UGlobProc::Dice(6) - 1;
    TRandomBag bag;
    for (const TDiplomacyDef* def : available) {
        // The weight falls by 45 for each step between type and mode: 100, 55, 10, then below
        // zero. For mode 3, types 1 to 5 weigh 10, 55, 100, 55 and 10, and type 0 is never put in
        // the bag.
        const int32_t weight = 100 - 45 * std::abs(def->CrisisType - mode);
        if (weight > 0) bag.Add(def->UID, weight, true);
    }
    const size_t limit = principal ? CrisisPrincipalMoves : CrisisThirdPartyMoves;
    for (size_t n = 0; n < limit && bag.Count() > 0; ++n)
        moves[n] = bag.Draw(true, true);
}

// Makes a fresh plan for the initiator's crisis and replaces the one this faction may already have
// for it. Null means that nothing was planned.
TDiploObject* TFaction::GenerateCrisisAgenda(TFaction* initiator, int32_t mode) {
    if (!initiator) return nullptr;
    const TDiplomacyDef* planDef = UFactionCrisis::FetchOption(*this, "*CrisisPlan*");
    if (!planDef) {
        UProfiler::WriteLog({"TFaction.GenerateCrisisAgenda", "Can't generate agenda, no DD Plan found, in crisis ",
                             initiator->GetName()},
                            2);
        return nullptr;
    }
    bool principal = false;
    TDiploObject* crisis =
        UFactionCrisis::CrisisTakingPart(*this, initiator, "TFaction.GenerateCrisisAgenda", principal);
    if (!crisis) return nullptr;
    for (int32_t i = 0; i < DiploProposals->GetCount(); ++i) {
        const TDiploObject* object = DiploProposals->Get(i);
        if (object->DefUID != planDef->UID) continue;
        // Any proposal with the plan definition that is not in the planning state stops the work,
        // even one addressed to another initiator, if the scan meets it first.
        if (object->State != TDiploObject::StateCrisisPlan) {
            UProfiler::WriteLog({"TFaction.GenerateCrisisAgenda",
                                 "A plan has been found, but not in Planning state, for crisis",
                                 initiator->GetName()},
                                2);
            return nullptr;
        }
        if (object->ReceiverUID == initiator->UID) {
            // Deleting shifts the entries behind it, so the loop must end at once. The old plan
            // goes before the new one is added, and pointers to it must not be used afterwards.
            DiploProposals->Delete(i);
            break;
        }
    }
    const TGameSim* world = GetWorld();
    const int32_t turn = world ? world->CurrentTurn : 0;
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = UID;
    struc.ReceiverUID = initiator->UID;
    struc.DefUID = planDef->UID;
    struc.State = TDiploObject::StateCrisisPlan;
    struc.StartTurn = turn;
    // The plan runs from this turn to the next. GetCrisisPlanObject accepts it only in the turn it
    // starts.
    struc.EndTurn = turn + 1;
    TDiploObject* plan = AddProposalFromStruc(struc);
    std::array<int32_t, 6> moves{};
    PlanCrisisStrategy(initiator, *crisis, mode, principal, moves);
    // The drawn moves are stored as text in the Parties field, with as many slots as the faction's
    // role allows.
    plan->Parties = UFactionCrisis::AgendaText(moves, principal);
    return plan;
}

// Stores the player's moves. Unlike GenerateCrisisAgenda it keeps a plan already made this turn
// and overwrites its contents, so pointers to that plan stay valid.
TDiploObject* TFaction::FillUpCrisisAgenda(TFaction* initiator, const std::array<int32_t, 6>& moves) {
    if (!initiator) return nullptr;
    const TDiplomacyDef* planDef = UFactionCrisis::FetchOption(*this, "*CrisisPlan*");
    if (!planDef) {
        UProfiler::WriteLog({"TFaction.FillUpCrisisAgenda", "Can't fill up agenda, no DD Plan found, in crisis ",
                             initiator->GetName()},
                            2);
        return nullptr;
    }
    const TDiplomacyDef* ph = UFactionCrisis::FetchOption(*this, "*CrisisPH*");
    if (!ph) {
        UProfiler::WriteLog({"TFaction.FillUpCrisisAgenda",
                             "Can't generate agenda, no placeholder Plan found, in crisis ", initiator->GetName()},
                            2);
        return nullptr;
    }
    bool principal = false;
    // The crisis itself is not needed here, only the check that the faction takes part and the
    // role it has in it.
    if (!UFactionCrisis::CrisisTakingPart(*this, initiator, "TFaction.FillUpCrisisAgenda", principal)) return nullptr;
    TDiploObject* plan = GetCrisisPlanObject(initiator);
    if (!plan) plan = NewProposal(initiator, planDef->UID);
    const TGameSim* world = GetWorld();
    // Turn and state are set for a found plan and a new one alike, because NewProposal is given
    // only the receiver and the definition.
    plan->StartTurn = world ? world->CurrentTurn : 0;
    plan->EndTurn = plan->StartTurn + 1;
    plan->State = TDiploObject::StateCrisisPlan;
    // Works on a copy since the moves passed in are constant. Empty slots become the placeholder:
    // with a placeholder UID of 50, moves 7, 0, 12 are stored as 7, 50, 12.
    std::array<int32_t, 6> agenda = moves;
    for (int32_t& uid : agenda)
        if (uid <= 0) uid = ph->UID;
    plan->Parties = UFactionCrisis::AgendaText(agenda, principal);
    return plan;
}

// Finds the plan this faction sent to the initiator for the current turn. The pointer still
// belongs to DiploProposals.
TDiploObject* TFaction::GetCrisisPlanObject(const TFaction* initiator) const {
    if (!initiator) return nullptr;
    const TGameSim* world = GetWorld();
    const int32_t turn = world ? world->CurrentTurn : 0;
    for (int32_t i = 0; i < DiploProposals->GetCount(); ++i) {
        TDiploObject* object = DiploProposals->Get(i);
        if (object->State != TDiploObject::StateCrisisPlan || object->SenderUID != UID ||
            object->ReceiverUID != initiator->UID)
            continue;
        // A matching plan from another turn is logged and passed over, and the search goes on, so
        // a stale plan does not hide the current one.
        if (object->StartTurn == turn) return object;
        UProfiler::WriteLog({"TDiplomacy.ProcessCrisis", "Wrong turn for this crisis planning", object->SenderUID,
                             object->ReceiverUID},
                            2);
    }
    return nullptr;
}
