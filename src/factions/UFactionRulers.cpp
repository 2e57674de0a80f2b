// The rulers of a faction's positions: their values, the holder's death and
// replacement, the election counters, candidates and elections.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UGameEvent.h"
#include "affairs/URulers.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/URulerDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cmath>

namespace UFactionRulers {

constexpr int32_t HostLogChannel = 1;
constexpr int32_t RulerMessageKind = 7;
constexpr int32_t NoFitness = -999;

void HostLog(const TLogValues& values, int32_t severity = 0) {
    UProfiler::WriteLog(values, severity, true, false, HostLogChannel);
}

int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

// Gives nullptr without a world; DefAt and the loops over the definitions test for that
// themselves.
const TRulerDefList* RulerDefsOf(const TFaction& faction) {
    const TGameSim* world = faction.GetWorld();
    return world ? world->RulerDefs() : nullptr;
}

// The UID serves directly as the index into the list, so a definition's UID must equal its place
// there. A negative or too large UID gives nullptr.
const TRulerDef* DefAt(const TRulerDefList* defs, int32_t uid) {
    return defs && uid >= 0 && uid < defs->Count() ? defs->Get(uid) : nullptr;
}

// Count of the diplomatic objects in effect with the faction on either side
// whose option holds "*Military*".
int32_t CountMilitaryObjects(const TFaction& faction) {
    const TGameSim* world = faction.GetWorld();
    const TDiploObjectList* list = world ? world->DiploObjects() : nullptr;
    if (!list) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const TDiploObject* object = list->Get(i);
        // One test covers both sides, so an object adds at most 1 to the count.
        if (!object || (object->SenderUID != faction.UID && object->ReceiverUID != faction.UID)) continue;
        const TDiplomacyDef* def = object->FindDef();
        if (def && def->HasAttrib("*Military*")) ++count;
    }
    return count;
}

// Each bound belongs to the lower step: 2 objects score 25, 3 score 50, 10 score 90 and 11 score
// 100.
int32_t WorldProjectionScore(int32_t objects) {
    if (objects <= 0) return 0;
    if (objects <= 2) return 25;
    if (objects <= 5) return 50;
    if (objects <= 8) return 75;
    if (objects <= 10) return 90;
    return 100;
}

} // namespace UFactionRulers

using namespace UFactionRulers;

int32_t TFaction::GetRulerAdministration() const {
    return Rulers->GetAdministration();
}

int32_t TFaction::GetRulerDiplomacy() const {
    return Rulers->GetDiplomacy();
}

// The state set for this faction takes precedence over the definition's own IsActive, which serves
// as the default when no override is stored. The definition itself is not changed.
int32_t TFaction::GetRulerActiveState(const TRulerDef& def) const {
    int32_t state = def.IsActive;
    RulerActiveOverrides.TryGetValue(def.UID, state, def.IsActive);
    return state;
}

// The period includes both end turns and runs to AbsEndDate, not EndDate, so a definition past its
// EndDate can still be chosen. Without a world the turn counts as 0.
bool TFaction::IsRulerDefAvailable(const TRulerDef& def, int32_t position) const {
    if (def.FactionTag != GetFactionTag() || def.Position != position) return false;
    const TGameSim* world = GetWorld();
    const int32_t turn = world ? world->CurrentTurn : 0;
    if (turn < UGlobProc::DateToTurn(def.StartDate) || turn > UGlobProc::DateToTurn(def.AbsEndDate)) return false;
    return GetRulerActiveState(def) > 0;
}

// An empty position is logged with severity 2 at every call, so asking has a visible effect in the
// log.
bool TFaction::IsPositionEmpty(int32_t position) const {
    if (Rulers->GetByPosition(position)) return false;
    HostLog({GetName(), "TFaction.IsPositionEmpty", "No RulerItem holds the position:", position}, 2);
    return true;
}

void TFaction::AssignRulerToPosition(int32_t rulerDefUID, int32_t position) {
    Rulers->AssignRuler(rulerDefUID, position, true, true);
}

// Decides on the holder's death but changes nothing; ReplaceRuler does the replacing. A vacant
// position or an unknown definition gives false.
bool TFaction::ShouldReplaceRuler(int32_t position) {
    const TRulerItem* holder = Rulers->GetByPosition(position);
    const TRulerDef* def = holder ? DefAt(RulerDefsOf(*this), holder->UID) : nullptr;
    if (!def) return false;
    const int32_t turn = GetWorld() ? GetWorld()->CurrentTurn : 0;
    const int32_t absEnd = UGlobProc::DateToTurn(def->AbsEndDate);
    bool dies = turn > absEnd;
    // With EndDate on turn 40 and AbsEndDate on turn 50, turns 41 to 49 are decided by a roll, and
    // from turn 51 death is certain.
    if (!dies && turn < absEnd && turn > UGlobProc::DateToTurn(def->EndDate)) {
        const int32_t chance = def->GetRemChanceEndDate();
        const int32_t roll = UGlobProc::Dice(100);
        HostLog({GetName(), "Probability evaluated:", "Probability", chance, "rolled", roll});
        // A roll equal to the chance kills: with a chance of 30, a 30 is death and a 31 is
        // survival.
        dies = roll <= chance;
    }
    HostLog({GetName(), def->Name, dies ? "dies" : "lives another turn"});
    return dies;
}

// Picks the available definition with the lowest Seniority. A vacant position is filled the same
// way, since the search does not need a holder.
void TFaction::ReplaceRuler(int32_t position) {
    const TRulerDefList* defs = RulerDefsOf(*this);
    const TRulerItem* holder = Rulers->GetByPosition(position);
    const TRulerDef* winner = nullptr;
    for (int32_t i = 0; defs && i < defs->Count(); ++i) {
        const TRulerDef* def = defs->Get(i);
        // The outgoing holder is switched off: he never follows himself.
        if (!def || (holder && def->UID == holder->UID) || !IsRulerDefAvailable(*def, position)) continue;
        // Equal seniority does not displace the earlier find: of 3, 1 and 1 in list order, the
        // second definition wins.
        if (winner && def->Seniority >= winner->Seniority) continue;
        winner = def;
        HostLog({GetName(), "Winner for the moment:", def->Name, " Seniority: ", def->Seniority});
    }
    if (!winner) {
        // Nothing has been changed up to here, so without a successor the old holder keeps both
        // his position and his active state.
        HostLog({GetName(),
                 "We failed to find a suitable replacement for the current RulerItem on this position: ", position},
                2);
        return;
    }
    // The override of 0 outlasts this replacement: IsRulerDefAvailable will refuse him in later
    // searches and in FillCandidates too. It is set after the search, so a failed search does not
    // switch him off.
    if (holder) SetRulerActiveState(holder->UID, 0);
    AssignRulerToPosition(winner->UID, position);
    HostLog({GetName(), "New RulerItem", winner->Name, " took the place on this position: ", position});
    GetGameEvents().MakeTextEvent("strRulerPositionReplaced", -1, RulerMessageKind, winner->Name, winner->Title,
                                  GetName(), "");
}

// Just positions 0 and 1 have an election counter. Any other position is ignored here and in the
// two methods below, and is never due for an election.
void TFaction::SetNextElection(int32_t position, int32_t turns) {
    if (position == 0) RulerCounter1 = turns;
    else if (position == 1) RulerCounter2 = turns;
}

// The counter has no floor and runs on below 0. IsElectionDue has to be asked after the step that
// reaches 0 and before the next one.
void TFaction::DecElectionCounter(int32_t position) {
    if (position == 0) --RulerCounter1;
    else if (position == 1) --RulerCounter2;
}

void TFaction::ResetElectionCounter(int32_t position) {
    if (position == 0) RulerCounter1 = USettings::rulerElectionFrequencyRuler;
    else if (position == 1) RulerCounter2 = USettings::rulerElectionFrequencyCabinet;
}

// Due means exactly 0, not 0 or less, so a counter that has gone past 0 is not due until it is set
// anew.
bool TFaction::IsElectionDue(int32_t position) const {
    if (position == 0) return RulerCounter1 == 0;
    if (position == 1) return RulerCounter2 == 0;
    return false;
}

// Holds for a single value of the counter: with a setting of 3 it is true at 3 and false again at
// 2, which gives one notice per election.
bool TFaction::IsElectionPreAdvise(int32_t position) const {
    if (position == 0) return RulerCounter1 == USettings::rulerElectionPreAdvise;
    if (position == 1) return RulerCounter2 == USettings::rulerElectionPreAdvise;
    return false;
}

// Appends without clearing. Unless ClearCandidates ran for the position before, a definition is
// entered twice and weighs twice in the sum of HoldElection. The position is the key, so all
// positions share one list.
void TFaction::FillCandidates(int32_t position) {
    const TRulerDefList* defs = RulerDefsOf(*this);
    for (int32_t i = 0; defs && i < defs->Count(); ++i) {
        const TRulerDef* def = defs->Get(i);
        if (def && IsRulerDefAvailable(*def, position)) Candidates.Add(position, def->UID);
    }
}

void TFaction::ClearCandidates(int32_t position) {
    // Runs backwards because a deletion moves the later entries down by one; a forward loop would
    // skip the entry after each deleted one.
    for (int32_t i = Candidates.GetCount() - 1; i >= 0; --i)
        if (Candidates.Keys.GetValue(i) == position) Candidates.Delete(i);
}

// LastElection is keyed by definition UID, so the position has to be looked up in the definition.
// Entries whose definition can't be found are kept.
void TFaction::ClearLastElection(int32_t position) {
    const TRulerDefList* defs = RulerDefsOf(*this);
    for (int32_t i = LastElection.GetCount() - 1; i >= 0; --i) {
        const TRulerDef* def = DefAt(defs, LastElection.Keys.GetValue(i));
        if (def && def->Position == position) LastElection.Delete(i);
    }
}

// Stores the state for this faction alone; GetRulerActiveState reads it back.
void TFaction::SetRulerActiveState(int32_t rulerDefUID, int32_t state) {
    RulerActiveOverrides.UpdateValue(rulerDefUID, state, false, false);
}

// The candidates must have been filled before the call. No die is cast: the highest fitness wins.
// The candidates and the election counter are left as they are, so clearing and resetting them
// falls to the caller.
void TFaction::HoldElection(int32_t position) {
    HostLog({GetName(), "Triggering new election: ", position});
    // The old results of this position have to go first, or the percentage pass below would treat
    // them as fitness values of the new election.
    ClearLastElection(position);
    const TRulerDefList* defs = RulerDefsOf(*this);
    int64_t sum = 0;
    int32_t best = NoFitness;
    const TRulerDef* winner = nullptr;
    for (int32_t i = 0; i < Candidates.GetCount(); ++i) {
        if (Candidates.Keys.GetValue(i) != position) continue;
        const int32_t uid = Candidates.Values.GetValue(i);
        const int32_t fitness = CalcElectionFitness(uid);
        sum += fitness;
        // The strict comparison lets the earlier candidate win a tie.
        if (fitness > best) {
            best = fitness;
            winner = DefAt(defs, uid);
        }
        // Stores the raw fitness for now; the share can't be worked out until the sum over all
        // candidates is known.
        LastElection.Add(uid, fitness);
    }
    // A sum of 0 leaves every candidate at 0 %.
    for (int32_t i = 0; i < LastElection.GetCount(); ++i) {
        const TRulerDef* def = DefAt(defs, LastElection.Keys.GetValue(i));
        // Results of other positions are already percentages and must not be converted a second
        // time.
        if (!def || def->Position != position) continue;
        const int32_t fitness = LastElection.Values.GetValue(i);
        // Fitness values of 300 and 100 sum to 400 and become 75 and 25. As each share is rounded
        // alone, they need not add up to 100: three equal candidates get 33 each.
        LastElection.Values.SetValue(i, sum == 0 ? 0 : UFactionRulers::Round(double(fitness) / double(sum) * 100.0));
    }
    // Without candidates best is still -999. A highest fitness below 0 fails as well, while 0 can
    // win. The holder then stays in place, although LastElection already shows the new shares.
    if (best < 0 || !winner) {
        HostLog({GetName(), "No valid candidate to win the election. Something is suspicious! MaxFitness =", best}, 2);
        return;
    }
    AssignRulerToPosition(winner->UID, position);
    HostLog({GetName(), "Winner of the election:", winner->Name, "with fitness: ", best});
    GetGameEvents().MakeTextEvent("strElectionWinner", -1, RulerMessageKind, winner->Name, winner->Title, GetName(),
                                  "");
}

// Adds up nine scores taken from the faction's state. The scores are the same for all its
// candidates; what sets them apart is the election attributes of their definitions. An unknown
// definition gives 0.
int32_t TFaction::CalcElectionFitness(int32_t rulerDefUID) {
    const TRulerDef* def = DefAt(RulerDefsOf(*this), rulerDefUID);
    if (!def) return 0;
    TGameSim* world = GetWorld();
    const int32_t militancy = GetAvgMilitancyPerc(true);
    const int32_t contentment = GetAvgContentmentPerc(true);
    int64_t total = 0;
    int32_t step = 0;
    auto add = [&](const char* tag, int32_t score) {
        ++step;
        // A candidate without the attribute still receives the plain score, as if his weight were
        // 100. An attribute value of 200 doubles it.
        if (def->HasElectionAttribute(tag)) score *= UFactionRulers::Round(def->GetElectionAttributeValue(tag) / 100.0);
        total += score;
        HostLog({GetName(), def->Name, step, int32_t(total)});
    };
    // 1: how light the six taxes are against their ceilings.
    int32_t taxes = 0;
    // Six taxes at 100 make the ceiling of 600, so the score runs from 33 to 100. With all six at
    // level 1 the sum is 396 and the score 66.
    for (int32_t key = 0; key < 6; ++key) taxes += GetTaxLevel(key) == 0 ? 33 : GetTaxLevel(key) == 1 ? 66 : 100;
    add("*eaTaxes*", UFactionRulers::Round(taxes / 600.0 * 100.0));
    add("*eaAntiSlavery*", GetAvgSocialPerc(0, true));
    int32_t land = 0, naval = 0;
    GetForcePoolUsage(land, naval);
    // One point per 1000 of the pools used, with a cap of 100: 30000 on land and 12000 at sea
    // score 42.
    add("*eaMilitarism*", std::min(UFactionRulers::Round((double(land) + naval) / 1000.0), 100));
    // 4: the commerce capacity against the highest of the major factions; a
    // highest capacity of 0 scores 0.
    int32_t highest = NoFitness;
    if (world && world->Factions())
        for (int32_t i = 0; i < world->Factions()->Count(); ++i) {
            TFaction* other = world->Factions()->Get(i);
            if (other->GetKind() == 0) highest = std::max(highest, other->GetCommerceCapacity());
        }
    const int32_t capacity = GetCommerceCapacity();
    add("*eaFreeTrade*", highest == 0 ? 0 : std::min(UFactionRulers::Round(double(capacity) / highest) * 100, 100));
    // A negative state ethnic is replaced by 0, so that the call below gets a valid index.
    const int32_t ethnic = std::max(0, GetStateEthnic());
    // Reversed: the larger the share of that ethnic group, the lower the score. A share of 80
    // scores 20.
    add("*eaMinorities*", 100 - GetAvgEthnicPerc(ethnic, true));
    add("*eaWorldProjection*", WorldProjectionScore(CountMilitaryObjects(*this)));
    int32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    // Without a colonial module the counts stay 0 and so does the score.
    if (world && world->ColonialModule()) world->ColonialModule()->CountAreasByStatus(this, s0, s1, s2, s3, s4);
    // The counts s2 to s4 weigh double, s1 single and s0 nothing: with s1 at 40 and the other
    // three together at 80, the 200 points score 2.
    add("*eaColonialism*", std::min(UFactionRulers::Round((2.0 * (s2 + s3 + s4) + s1) / 100.0), 100));
    // This score and the next mirror each other. With militancy 20 and contentment 70 the
    // opposition gets 25 and the official candidate 75.
    add("*eaOfficialOpposition*", UFactionRulers::Round((militancy + 100 - contentment) / 2.0));
    add("*eaOfficialCandidate*", UFactionRulers::Round((contentment - militancy + 100) / 2.0));
    return int32_t(total);
}
