// The chances to hit of an action and its strikes: the fire chance against
// the receiver's protection, the assault chances after the quality check,
// then the striker's strike and, in an assault, the receiver's
// counter-assault, each with its damage multipliers (chance above 100 %,
// naval hit location, charge, square) and its records (summaries, faction
// histories, men lost, battle-log totals, experience, national morale).
#include "combat/UActionValues.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UFactionHistory.h"
#include "combat/UBattleEngine.h"
#include "core/UGlobProc.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace UToHit {

using UActionValues::R2;
using UActionValues::TwoDecimals;

// The work goes in two stages joined by StrikerChance and ReceiverChance, percentages that are
// later compared with a roll of 1 to 100. FireChance or AssaultChances sets them; Strike and
// CounterAssault then return at once when their chance is 0 or less. Both strikes follow the same
// path: roll, base damage, multipliers, a cap at what the target has left, and the deduction.
// RecordHit has to come after the deduction, because its rout and destruction steps read the hits
// that remain.
constexpr int32_t QualityDie = 10, HitDie = 100;
constexpr int32_t HitVoiceChance = 2;
constexpr std::array<int32_t, 3> HitVoiceKinds{1, 9, 5};
constexpr int32_t CounterVoiceChance = 20, CounterVoiceKind = 11;

// In the default rounding mode ties go to the even number: 4.5 becomes 4 and 7.5 becomes 8.
int32_t Rounded(double x) {
    return int32_t(std::nearbyint(x));
}

// The rules-of-engagement coefficients of a stack for the round: its own
// and the one it imposes on its opponent.
int32_t OwnCoeff(TGroup* group, int32_t round) {
    // Without a game or its commons the coefficient is 100, which leaves the chance unchanged.
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    return commons ? commons->ROE_GetCombatCoeffOwn(group, round) : 100;
}
int32_t OppCoeff(TGroup* group, int32_t round) {
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    return commons ? commons->ROE_GetCombatCoeffOpp(group, round) : 100;
}

TBattleSummary* SummaryOf(TFaction* faction) {
    return faction ? faction->BattleSummary.get() : nullptr;
}

// An assault chance: own x (TQ x assault x cbtAsltCoef / 100) / 100, then
// the opponent's coefficient, at least cbtMinToHit; reduced for the side of
// the lower troop quality.
double AssaultChance(double tq, double assault, double otherTQ, int32_t own, int32_t opp, bool& reduced) {
    // For a quality of 6, an assault value of 5 and cbtAsltCoef 150 the base is 6 * 5 * 150 / 100
    // = 45. An own coefficient of 100 keeps it, and an opposing one of 80 makes it 36. If the
    // other side has the higher quality and the modifier is 50, 18 remains. Equal quality is not
    // reduced, and the minimum is applied last, so it also holds for a reduced chance.
    double h = own * (tq * assault * USettings::cbtAsltCoef / 100) / 100;
    h = opp * h / 100;
    reduced = tq < otherTQ;
    if (reduced) h = R2(h * USettings::cbtTQModifierForAssault / 100);
    return std::max(double(USettings::cbtMinToHit), h);
}

} // namespace UToHit

void TActionValues::FireChance() {
    using namespace UToHit;
    const int32_t own = OwnCoeff(StrikerStack, Round), opp = OppCoeff(ReceiverStack, Round);
    if (Debug)
        Engine.Log([&] {
            return TLogValues{"ToHitCoeff %:", USettings::cbtHitCoef, "ATK ROE %:", own, "DEF ROE %:", opp};
        });
    // With cbtHitCoef 200 and StrikerFire 20 the base is 40; an own coefficient of 150 raises it
    // to 60 and an opposing one of 50 halves it to 30. A protection percentage p of 80 then leaves
    // 24.
    double h = own * (USettings::cbtHitCoef * StrikerFire / 100) / 100;
    h = opp * h / 100;
    const int32_t p = UGlobProc::CompoundPercent(USettings::cbtProtCoef, Rounded(ReceiverProt));
    // The minimum comes after protection, so no amount of protection takes the chance below
    // cbtMinToHit.
    StrikerChance = std::max(USettings::cbtMinToHit, Rounded(h * p / 100));
    Trace("Attacker final To Hit (%): ", StrikerChance);
}

void TActionValues::AssaultChances() {
    using namespace UToHit;
    // A quality of 7 fails on 8, 9 and 10; from 10 upwards the check cannot fail.
    if (UGlobProc::Dice(QualityDie) > StrikerTQ) {
        // The zero makes Strike return before it rolls. ReceiverChance is not written on this path
        // and keeps the value it had.
        StrikerChance = 0;
        if (TBattleSummary* summary = SummaryOf(StrikerFaction)) ++summary->OwnMissedChecks;
        if (TBattleSummary* summary = SummaryOf(ReceiverFaction)) ++summary->OppMissedChecks;
        Engine.Log([&] { return TLogValues{"Attacker failed to assault (Quality check failed)"}; });
        return;
    }
    bool reduced = false;
    const int32_t strikerOwn = OwnCoeff(StrikerStack, Round), receiverOpp = OppCoeff(ReceiverStack, Round);
    if (Debug)
        Engine.Log([&] {
            return TLogValues{"AssaultCoeff %:", USettings::cbtAsltCoef, "Assaulter ROE %:",
                              strikerOwn,        "C-Assaulter ROE %:",   receiverOpp};
        });
    StrikerChance = AssaultChance(StrikerTQ, StrikerAssault, ReceiverTQ, strikerOwn, receiverOpp, reduced);
    Trace(reduced ? "Attacker assaulting, TQ low, reduced value (%): " : "Attacker assaulting, % chance: ",
          StrikerChance);
    Counter(StrikerUnit, 26, reduced ? 1 : 0);
    // The receiver's chance is worked out only against a striker that has a chance of its own.
    if (StrikerChance <= 0) return;
    const int32_t receiverOwn = OwnCoeff(ReceiverStack, Round), strikerOpp = OppCoeff(StrikerStack, Round);
    if (Debug)
        Engine.Log([&] {
            return TLogValues{"AssaultCoeff %:", USettings::cbtAsltCoef, "C-Assaulter ROE %:",
                              receiverOwn,       "Assaulter ROE %:",     strikerOpp};
        });
    // The same calculation with the sides exchanged. It overwrites reduced, so the striker's
    // result has to be logged and counted before this call. At most one of the two sides can be
    // reduced.
    ReceiverChance = AssaultChance(ReceiverTQ, ReceiverAssault, StrikerTQ, receiverOwn, strikerOpp, reduced);
    Trace(reduced ? "Defender defending against assault, TQ low, reduced value (%): "
                  : "Defender assaulting, % chance): ",
          ReceiverChance);
    Counter(ReceiverUnit, 26, reduced ? 1 : 0);
}

namespace UToHit {

// The records of a hit of d hits and k cohesion by the hitter on the hit
// element: the summaries, both faction histories by the hitter's model,
// the men, horses and guns lost, the battle-log totals, the hitter's
// experience and the national morale points.
void RecordHit(const TActionValues& v, TSubUnit* hitter, TSubUnit* hit, int32_t d, int32_t k) {
    // Callers pass d and k after the cap and have already taken them from the hit element, so the
    // losses booked here match what it really had. The roles are passed in rather than read from
    // v, because a counter-assault exchanges them.
    const TModel* hitterModel = hitter->GetModel();
    const TModel* hitModel = hit->GetModel();
    TFaction* hitterFaction = hitter->GetFaction();
    TFaction* hitFaction = hit->GetFaction();
    TBattleSummary* hitterSummary = SummaryOf(hitterFaction);
    TBattleSummary* hitSummary = SummaryOf(hitFaction);
    const bool assault = v.Assault();
    if (hitterSummary) (assault ? hitterSummary->AssaultHitsInflicted : hitterSummary->FireHitsInflicted) += d;
    if (hitSummary) (assault ? hitSummary->AssaultHitsSuffered : hitSummary->FireHitsSuffered) += d;
    if (hitterModel) {
        if (hitterFaction && hitterFaction->History) {
            hitterFaction->History->AddScoredByFamily(hitterModel->Family, d);
            hitterFaction->History->AddScoredByAttribute(hitterModel->Attributes, d);
        }
        if (hitFaction && hitFaction->History) {
            hitFaction->History->AddSufferedByFamily(hitterModel->Family, d);
            hitFaction->History->AddSufferedByAttribute(hitterModel->Attributes, d);
        }
    }
    if (hitModel) {
        const int32_t men = hitModel->MenPerHit * d, horses = hitModel->HorsesPerHit * d,
                      guns = hitModel->GunsPerHit * d;
        if (hitFaction) hitFaction->MenLostTotal += men;
        if (hitSummary) {
            hitSummary->OwnMenLost += men;
            hitSummary->OwnHorsesLost += horses;
            hitSummary->OwnGunsLost += guns;
        }
        if (hitterSummary) {
            hitterSummary->OppMenLost += men;
            hitterSummary->OppHorsesLost += horses;
            hitterSummary->OppGunsLost += guns;
        }
    }
    // This must stay ahead of RoutTest below. An element that starts to rout on this very hit is
    // therefore not exposed to DestroyRouting until it is hit again.
    if (const TGroup* stack = hit->GetGroup(); stack && stack->Withdrawing) v.DestroyRouting(hitter, hit);
    v.Total(hitter->GetUnit(), 4, d);
    v.Total(hitter->GetUnit(), 5, k);
    v.Total(hit->GetUnit(), 6, d);
    v.Total(hit->GetUnit(), 7, k);
    // The setting is in hundredths of a point: 150 means 1.5 before RandomRound.
    hitter->SetExperience(hitter->Experience + UGlobProc::RandomRound(USettings::expXPGainWhenHittingH / 100.0));
    v.Engine.TransferBattlePoints(hitterFaction, hitFaction, hitModel ? hitModel->VPValue : 0);
    v.RoutTest(hit, hitter);
}

// The luck of a roll: the roller's margin and the other side's sum.
void RecordRoll(TFaction* roller, TFaction* other, int32_t roll) {
    // Called before the roll is judged, so misses count as well. A roll of 30 adds 70 to the
    // roller's own luck and 30 to the opposing luck in the other side's summary.
    if (TBattleSummary* summary = SummaryOf(roller)) {
        summary->OwnLuck += 100 - roll;
        ++summary->OwnLuckCount;
    }
    if (TBattleSummary* summary = SummaryOf(other)) {
        summary->OppLuck += roll;
        ++summary->OppLuckCount;
    }
}

// Damage scaled by a chance above 100 %.
void ScaleByChance(double chance, int32_t& d, int32_t& k) {
    // A chance of 150 turns 3 hits into 4.5, rounded to 4, and 5 cohesion into 7.5, rounded to 8.
    // At 100 or below the damage stays as it is.
    if (chance <= 100) return;
    d = Rounded(chance * d / 100);
    k = Rounded(chance * k / 100);
}

} // namespace UToHit

void TActionValues::Strike() {
    using namespace UToHit;
    if (StrikerChance <= 0) return;
    const int32_t roll = UGlobProc::Dice(HitDie);
    RecordRoll(StrikerFaction, ReceiverFaction, roll);
    Counter(StrikerUnit, 1, Rounded(StrikerChance));
    Counter(StrikerUnit, 27, roll);
    // The roll is compared with the chance itself, not with the rounded figure given to the
    // counter. A chance of 100 or more cannot miss.
    if (roll > StrikerChance) {
        Engine.Log([&] { return TLogValues{"Attacker rolled a", roll, "and failed to hit"}; });
        return;
    }
    const int32_t voice = HitVoiceKinds[size_t(UGlobProc::Dice(int32_t(HitVoiceKinds.size())) - 1)];
    Engine.PlayCombatVoice(Striker->GetSubSpace(), Striker, HitVoiceChance, voice);
    const bool assault = Assault();
    const int32_t rangeKind = Striker->GetBattleRangeKind(RangeStep);
    int32_t d = 0, k = 0;
    if (assault) {
        d = Striker->AsltDmgDone(rangeKind);
        k = Striker->AsltCohDone(rangeKind);
        const TModel* model = Striker->GetModel();
        const int32_t shock = model ? model->FirstShockCoeff : 100;
        // The shock coefficient touches cohesion damage only, and only up to round 1 with
        // SkipFirstAssault set: 150 turns a k of 4 into 6. A striker without a model counts as 100
        // and is left alone.
        if (Engine.SkipFirstAssault && Round <= 1 && shock != 100) {
            k = UGlobProc::RandomRound(shock * k / 100.0);
            if (Debug)
                Engine.Log([&] { return TLogValues{"Assaulter value first shock coefficient: ", shock}; });
        }
    } else {
        d = Striker->GetDmgDone(rangeKind);
        k = Striker->GetCohDone(rangeKind);
    }
    ScaleByChance(StrikerChance, d, k);
    // The arguments here are k and then d, the reverse of ScaleByChance.
    const bool naval = Engine.CheckNavalHitLocation(Round, ReceiverFaction, k, d, Receiver);
    Counter(ReceiverUnit, 29, naval ? 1 : 0);
    // A receiver in square cancels the charge bonus, and fire never gets it.
    const bool charge = assault && Striker->Charging && !Receiver->InSquare;
    if (charge) d = UGlobProc::RandomRound(USettings::cbtChargeDmgIncCoeff * d / 100.0);
    if (assault) Counter(ReceiverUnit, 30, charge ? 1 : 0);
    // The cap follows the multipliers, so overkill is dropped: a d of 5 against 3 remaining hits
    // becomes 3, and RecordHit books men for 3.
    d = std::min(d, Receiver->Hits);
    k = std::min(k, Receiver->GetCohesion());
    Receiver->SetHits(Receiver->Hits - d);
    if (USettings::rulCohesion) {
        if (charge) k = UGlobProc::RandomRound(USettings::cbtChargeDmgIncCoeff * k / 100.0);
        Receiver->SetCohesion(Receiver->GetCohesion() - k);
    }
    RecordHit(*this, Striker, Receiver, d, k);
    // The values are asked for again from the striker, so this line shows base damage without the
    // multipliers or the cap.
    Engine.Log([&] {
        return TLogValues{"Attacker DmgDone:", Striker->GetDmgDone(rangeKind),
                          "CohDone:",          Striker->GetCohDone(rangeKind),
                          "AsltDmgDone",       Striker->AsltDmgDone(rangeKind),
                          "AsltCohDone:",      Striker->AsltCohDone(rangeKind)};
    });
    Engine.Log([&] {
        return TLogValues{"Attacker ToHit: ", TwoDecimals(StrikerChance),
                          "rolled a",         roll,
                          "scoring a hit",    "Defender remaining Health&Cohesion",
                          Receiver->Hits,     Receiver->GetCohesion()};
    });
}

void TActionValues::CounterAssault() {
    using namespace UToHit;
    if (ReceiverChance <= 0) return;
    const int32_t roll = UGlobProc::Dice(HitDie);
    // Defending costs the receiver cohesion whether or not its blow lands, so this stands before
    // the test of the roll. The setting is in hundredths.
    if (USettings::rulCohesion)
        Receiver->SetCohesion(Receiver->GetCohesion() -
                              UGlobProc::RandomRound(USettings::cbtCohSpentDEFAssault / 100.0));
    RecordRoll(ReceiverFaction, StrikerFaction, roll);
    Counter(ReceiverUnit, 1, Rounded(ReceiverChance));
    if (roll > ReceiverChance) {
        Engine.Log([&] { return TLogValues{"Defender rolled a", roll, "and failed to hit"}; });
        return;
    }
    Engine.PlayCombatVoice(Receiver->GetSubSpace(), Receiver, CounterVoiceChance, CounterVoiceKind);
    const int32_t rangeKind = Receiver->GetBattleRangeKind(RangeStep);
    // A counter-assault uses the assault values throughout; neither the fire values nor the first
    // shock coefficient apply.
    int32_t d = Receiver->AsltDmgDone(rangeKind), k = Receiver->AsltCohDone(rangeKind);
    ScaleByChance(ReceiverChance, d, k);
    const bool naval = Engine.CheckNavalHitLocation(Round, StrikerFaction, k, d, Striker);
    Counter(StrikerUnit, 29, naval ? 1 : 0);
    const bool square = Receiver->InSquare;
    // The bonus depends on the receiver's square alone. Rounded is used here, not RandomRound, so
    // the result is fixed: 3 hits at 150 percent give 4.5 and become 4.
    if (square) d = Rounded(USettings::cbtCounterChargeDmgIncCoeff * d / 100.0);
    d = std::min(d, Striker->Hits);
    k = std::min(k, Striker->GetCohesion());
    Striker->SetHits(Striker->Hits - d);
    if (USettings::rulCohesion) {
        if (square) k = Rounded(USettings::cbtCounterChargeDmgIncCoeff * k / 100.0);
        Striker->SetCohesion(Striker->GetCohesion() - k);
    }
    // With the roles exchanged the striker is the element hit, so RoutTest treats it as the
    // assaulter and leaves entrenchment out of its bonus.
    RecordHit(*this, Receiver, Striker, d, k);
    Engine.Log([&] {
        return TLogValues{"Defender DmgDone:", Receiver->GetDmgDone(rangeKind),
                          "CohDone:",          Receiver->GetCohDone(rangeKind),
                          "AsltDmgDone",       Receiver->AsltDmgDone(rangeKind),
                          "AsltCohDone:",      Receiver->AsltCohDone(rangeKind)};
    });
    Engine.Log([&] {
        return TLogValues{
            "Defender ToHit: ", TwoDecimals(ReceiverChance),          "rolled a",    roll,
            "scoring a hit",    "Attacker remaining Health&Cohesion", Striker->Hits, Striker->GetCohesion()};
    });
}
