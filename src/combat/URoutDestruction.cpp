// Routs and destruction within one battle action: the rout test of an
// element just hit, the end of a routing element of a withdrawing stack,
// the experience values of the two elements, and what the destruction of
// either element brings: the destroyed-model lists, war supply and
// conscripts lost, conscripts returned, victory points, morale points and
// the experience of the leaders on both sides.
#include "combat/UActionValues.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UFactionHistory.h"
#include "combat/UBattleEngine.h"
#include "core/UGlobProc.h"
#include "core/UGlobTypes.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>

namespace URoutDestruction {

// Everything here works on the Striker and Receiver held by one TActionValues. After a hit,
// RecordHit calls DestroyRouting when the stack is withdrawing and then RoutTest, which may set
// the RoutingMark that DestroyRouting looks for on a later hit. ExperienceValues has to fill
// StrikerXV and ReceiverXV before Destroyed, which uses the dead element's value to reward the
// killer and to move the leaders' experience. Losses are booked from both sides, as own losses in
// one faction's summary and opposing losses in the other's.
constexpr int32_t TrenchPointsCap = 4, TrenchPointValue = 5;
constexpr int32_t RoutBonusFactor = 10;
constexpr int32_t SurvivalPerHit = 5;
constexpr int32_t ConscriptReturnPerc = 33;
constexpr int32_t LeaderXVDivisor = 10;
constexpr int32_t IrregularSubType = 1, IrregularFactionType = 1, IrregularVPFactor = 2;
constexpr int32_t MoraleExchangeFactor = 5;
constexpr int32_t ReceiverVoiceChance = 10, StrikerVoiceChance = 20, RoutVoiceKind = 13;
constexpr int32_t DestroyedValueData = 1106;
constexpr int32_t FlavourFamily = 92, FlavourKey = 23;
constexpr int32_t RoutingKillCounter = 31, DestroyedCounter = 32;
constexpr int32_t LandStack = 0;

TBattleSummary* SummaryOf(TFaction* faction) {
    // Null stands both for no faction and for a faction without a summary, so callers need a
    // single test.
    return faction ? faction->BattleSummary.get() : nullptr;
}

// The leader's experience changes by the amount (never below 0), and its
// battle gain with it.
void ChangeLeaderXP(TSubUnit* leader, int32_t amount) {
    if (!leader) return;
    leader->SetExperience(leader->Experience + amount);
    leader->BattleXPGain += amount;
}

} // namespace URoutDestruction

// At risk is only an element that carries the RoutingMark and whose unit is half routed. The hits
// it has left go as extra losses, on top of those RecordHit has already booked for the hit itself.
void TActionValues::DestroyRouting(TSubUnit* hitter, TSubUnit* hit) const {
    using namespace URoutDestruction;
    TUnit* unit = hit->GetUnit();
    if (!hit->RoutingMark || !unit || !unit->IsHalfRouted()) return;
    // Each remaining hit gives 5 points of survival on a roll of 1 to 100: 6 hits survive on 30 or
    // less, 20 or more always do.
    if (UGlobProc::Dice(100) <= hit->Hits * SurvivalPerHit) return;
    const int32_t lost = hit->Hits;
    hit->SetHits(0);
    if (const TModel* model = hit->GetModel()) {
        const int32_t men = model->MenPerHit * lost, horses = model->HorsesPerHit * lost,
                      guns = model->GunsPerHit * lost;
        if (TFaction* faction = hit->GetFaction()) faction->MenLostTotal += men;
        if (TBattleSummary* summary = SummaryOf(hit->GetFaction())) {
            summary->OwnMenLost += men;
            summary->OwnHorsesLost += horses;
            summary->OwnGunsLost += guns;
        }
        if (TBattleSummary* summary = SummaryOf(hitter->GetFaction())) {
            summary->OppMenLost += men;
            summary->OppHorsesLost += horses;
            summary->OppGunsLost += guns;
        }
    }
    Counter(hitter->GetUnit(), RoutingKillCounter, 1);
}

// An element already routing is not tested again, so the summaries count its rout once.
void TActionValues::RoutTest(TSubUnit* hit, TSubUnit* hitter) const {
    using namespace URoutDestruction;
    if (!USettings::rulCohesion || hit->RoutingMark) return;
    const bool receiver = hit == Receiver;
    // Either side tests only at half its hits or below. Both tests read the
    // receiver's own-side troop-quality value; only the receiver's counts
    // its entrenchment.
    if (hit->Hits > hit->MaxHits() / 2) return;
    const int32_t x = ReceiverAttacks ? ReceiverAtkTQ : ReceiverDefTQ;
    int32_t bonus = x * RoutBonusFactor;
    if (receiver) {
        // Entrenchment counts up to 4 levels at 5 each, before the factor of 10. With x at 6 and
        // TrenchProt at 7 the bonus is (6 + 20) * 10 = 260, against 60 without the trench part.
        bonus = (x + std::min(TrenchProt, TrenchPointsCap) * TrenchPointValue) * RoutBonusFactor;
    }
    if (hit->PassesMoraleCheck(bonus)) return;
    hit->RoutingMark = true;
    if (TBattleSummary* summary = SummaryOf(hitter->GetFaction())) ++summary->OppRouted;
    if (TBattleSummary* summary = SummaryOf(hit->GetFaction())) ++summary->OwnRouted;
    const char* who = receiver ? "Receiver" : "Assaulter";
    if (hit->HasAttribute("*guard*")) {
        if (TFaction* faction = hit->GetFaction()) {
            const TUnit* unit = hit->GetUnit();
            faction->AdvanceGuardCommit(unit ? unit->SubSpace : hit->GetSubSpace(), 0, true);
        }
        Engine.Log([&] { return TLogValues{std::string(who) + " is routing and is a Guard Element!"}; });
    } else {
        Engine.Log([&] { return TLogValues{std::string(who) + " is routing"}; });
    }
    Engine.PlayCombatVoice(hit->GetSubSpace(), hit, receiver ? ReceiverVoiceChance : StrikerVoiceChance,
                           RoutVoiceKind);
}

void TActionValues::ExperienceValues() {
    using namespace URoutDestruction;
    const auto value = [](TSubUnit* element) {
        const TModel* model = element->GetModel();
        // Dividing by 100.0 keeps the fraction for RandomRound. An element without a model is
        // worth 0.
        int32_t xv = UGlobProc::RandomRound((model ? model->CalcCombatValue() : 0) * USettings::expXpGainCoeff / 100.0);
        // Whole-number division: a leader worth 125 gives 12, and one worth less than 10 gives
        // nothing.
        if (element->IsLeader()) xv /= LeaderXVDivisor;
        return xv;
    };
    StrikerXV = value(Striker);
    ReceiverXV = value(Receiver);
}

// The flag names the side that died: true makes the striker the dead element and the receiver the
// killer. The pairs below are chosen by it, so that the rest is written once for both cases.
void TActionValues::Destroyed(bool striker) {
    using namespace URoutDestruction;
    TSubUnit* dead = striker ? Striker : Receiver;
    TSubUnit* killer = striker ? Receiver : Striker;
    TFaction* deadFaction = striker ? StrikerFaction : ReceiverFaction;
    TFaction* killerFaction = striker ? ReceiverFaction : StrikerFaction;
    TGroup* deadStack = striker ? StrikerStack : ReceiverStack;
    TGroup* killerStack = striker ? ReceiverStack : StrikerStack;
    TUnit* deadUnit = striker ? StrikerUnit : ReceiverUnit;
    TUnit* killerUnit = striker ? ReceiverUnit : StrikerUnit;
    TBattleSummary* deadSummary = SummaryOf(deadFaction);
    TBattleSummary* killerSummary = SummaryOf(killerFaction);
    const int32_t xv = striker ? StrikerXV : ReceiverXV;
    const TModel* model = dead->GetModel();
    // A dead leader skips this whole block: no costs, victory points, morale points or experience
    // for the killer, only the changes to the leaders further down.
    if (!dead->IsLeader()) {
        const bool atRange = RangeStep > 0;
        if (deadSummary) deadSummary->CountSideBModel(dead->ModelUID, atRange);
        if (killerSummary) killerSummary->CountSideAModel(dead->ModelUID, atRange);
        TAssetRec cost;
        dead->GetCost(cost);
        // A quarter of the money cost is used for each resource the database does not price, and w
        // adds up those quarters. For 400 money the quarter is 100: w is 200 with neither resource
        // in the database, 100 with one, and 0 with both, when no history entry is made.
        const int32_t money = cost.Values[astMoney] / 4;
        const int32_t wsu = USettings::aseWSUorSteelInDB ? cost.Values[astWSU] : money;
        const int32_t conscripts = USettings::aseConscriptInDB ? cost.Values[astConscripts] : money;
        const int32_t w = (USettings::aseWSUorSteelInDB ? 0 : money) + (USettings::aseConscriptInDB ? 0 : money);
        if (deadSummary) {
            deadSummary->OwnWSULost += wsu;
            deadSummary->OwnConscriptsLost += conscripts;
        }
        if (killerSummary) {
            killerSummary->OppWSULost += wsu;
            killerSummary->OppConscriptsLost += conscripts;
        }
        // The receiver's destruction is not written to the history.
        if (striker && w != 0 && Engine.GameSim) {
            const int32_t turn = Engine.GameSim->CurrentTurn;
            if (deadFaction && deadFaction->History)
                deadFaction->History->SetOverTurnsData(DestroyedValueData, turn, w);
            if (killerFaction && killerFaction->History)
                killerFaction->History->SetOverTurnsData(DestroyedValueData, turn, -w);
        }
        // Only land stacks that are not besieged get conscripts back. The share comes from the
        // conscript cost itself, never from the money quarter, and rounds down: a cost of 10
        // returns 3.
        if (deadFaction && deadStack && deadStack->GetKind() == LandStack && !deadStack->IsBesieged())
            deadFaction->SetConscripts(deadFaction->GetConscripts() +
                                       cost.Values[astConscripts] * ConscriptReturnPerc / 100);
        Engine.Log([&] { return TLogValues{striker ? "Attacker is destroyed " : "Defender is destroyed"}; });
        killer->SetExperience(killer->Experience + xv);
        if (Debug)
            Engine.Log([&] {
                return TLogValues{striker ? "Defender has now" : "Attacker has now", killer->Experience,
                                  "experience points"};
            });
        const int32_t vpValue = model ? model->VPValue : 0;
        // Doubling needs both the model's sub-type and the type of the dead element's faction. It
        // applies to victory points alone: a VPValue of 2 then gives 4 points, while the morale
        // transfer stays at 2 * 5 = 10.
        const int32_t factor = model && model->ModelSubType == IrregularSubType && deadFaction &&
                                       deadFaction->GetFactionType() == IrregularFactionType
                                   ? IrregularVPFactor
                                   : 1;
        const int32_t vp = vpValue * factor;
        Engine.AwardVP(killerFaction, vp);
        if (killerSummary) killerSummary->OwnVPGained += vp;
        if (deadSummary) deadSummary->OppVPGained += vp;
        Engine.TransferBattlePoints(killerFaction, deadFaction, vpValue * MoraleExchangeFactor);
        if (model && model->Family == FlavourFamily) Flavour(FlavourKey, deadFaction, dead->GetName());
        Counter(killerUnit, DestroyedCounter, 1);
    }
    // The leaders on both sides, the killing side gaining and the dead
    // element's side losing.
    const int32_t gain = UGlobProc::RandomRound(USettings::expXpGainCoeffLeaderKill * xv / 100.0);
    const int32_t loss = UGlobProc::RandomRound(USettings::expXpGainCoeffLeaderDie * xv / 100.0);
    const char* gainer = striker ? "Defending Leader" : "Attacking Leader";
    const char* loser = striker ? "Attacking Leader" : "Defending Leader";
    const auto change = [&](TSubUnit* leader, int32_t amount, const char* prefix, const char* who, const char* verb) {
        if (!leader) return;
        ChangeLeaderXP(leader, amount);
        if (Debug)
            Engine.Log([&] {
                return TLogValues{std::string(prefix) + who, leader->GetName(), verb, std::abs(amount),
                                  "XPs"};
            });
    };
    const char* groupPrefix = striker ? "" : "(group) ";
    const char* unitPrefix = striker ? "" : "(unit) ";
    // The leader of the stack and the leader of the unit each get the full amount, not a share of
    // it.
    change(killerStack ? killerStack->GetLeader() : nullptr, gain, groupPrefix, gainer, "gained");
    change(killerUnit ? killerUnit->GetLeader() : nullptr, gain, unitPrefix, gainer, "gained");
    change(deadStack ? deadStack->GetLeader() : nullptr, -loss, groupPrefix, loser, "has lost");
    change(deadUnit ? deadUnit->GetLeader() : nullptr, -loss, unitPrefix, loser, "has lost");
}
