// The four value chains of an action: the striker's fire or its assault
// troop quality and assault value, the receiver's protection or its troop
// quality and counter-assault value, then the receiver's state. Each step
// rounds to two decimals, so the order of the chain holds.
#include "combat/UActionValues.h"

#include "combat/UBattleEngine.h"
#include "core/UGlobProc.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <cmath>
#include <optional>

namespace UFireValues {

using UActionValues::R2;

constexpr int32_t OffensivePosture = 0, PassivePosture = 2;
constexpr int32_t HeldInBattleState = 4;
using UGroup::OrderForcedMarch;
using UGroup::OrderAmbush;
constexpr int32_t LandKind = 0;
constexpr int32_t ArtillerySubType = 4;
// Troop quality 5 is neutral and each point is worth 5 percent of fire: 7 gives 110 percent, 3
// gives 90.
constexpr int32_t TQBase = 5, TQStepPercent = 5, TerrainTQCohesionBonus = 10;
constexpr double AmmoShortPercent = 50, SupplyPresencePercent = 110, ForcedMarchFirePercent = 80,
                 ForcedMarchTQPercent = 85, AmbushedFirePercent = 50, AmbushedAssaultPercent = 25,
                 PassiveTargetPercent = 115, FailedRetreatPercent = 80, PassivePosturePercent = 90;
// Points added to protection, unlike the ambush percentages above, which cut the striker's values.
constexpr int32_t AmbushProtBonus = 2;
constexpr int32_t SquareDie = 20, CommanderSharePercent = 50;
constexpr int32_t SquareVoiceChance = 30, SquareVoiceKind1 = 7, SquareVoiceKind2 = 15;
constexpr int32_t UnsuppliedKey = 17, AmmoShortKey = 18, SupplyKey = 19, ForcedMarchKey = 20, ArtilleryKey = 21,
                  AmbushKey = 22, WindGaugeKey = 13;
// The flavour text needs more than this level, so it starts at entrenchment 3, while the fire
// bonus starts at 1.
constexpr int32_t ArtilleryKeyLevel = 2;

// The receiver's stack ambushes the striker's: it has the ambush order and
// the striker's stack is less aware than its ambush rating.
bool Ambushed(const TGroup& striker, const TGroup& receiver) {
    // The comparison is strict: a striker whose awareness equals the rating is not ambushed. The
    // striker's fire and assault chains and the receiver's protection all ask this same function,
    // so they agree within an action.
    return receiver.HasSpecOrder(OrderAmbush) && striker.Awareness < receiver.AmbushRating;
}

// A land stack with supply units of its own, or inside the structure while
// a stack of its faction in the region holds some.
bool HasSupplyUnits(TGroup& group) {
    if (group.GetKind() != LandKind) return false;
    if (group.CountSupplyUnits() > 0) return true;
    // From here on the stack has no supply units itself; a stack outside the structure cannot draw
    // on its neighbours.
    if (group.InCity != 1) return false;
    TFaction* faction = group.GetFaction();
    const TRegion* record = faction ? faction->GetRegions().Fetch(group.StartSubSpace, false) : nullptr;
    if (!record) return false;
    // The loop may meet the stack itself again, which does no harm since its own count is not
    // above zero.
    for (int32_t g = 0; g < record->GetGroups().Count(); ++g)
        if (record->GetGroups().Get(g)->CountSupplyUnits() > 0) return true;
    return false;
}

// The assault cohesion effect of the element with the troop quality and
// cohesion maximum read at the start of its chain; a leader reads them
// again, since the leader command coefficient may have chosen a new
// commander in between.
int32_t CohesionEffect(TSubUnit& element, int32_t bonus, int32_t tq, std::optional<int32_t> maxCohesion) {
    if (element.IsLeader()) return element.GetCohesionEffect(0, bonus);
    return element.GetCohesionEffect(0, bonus, tq, maxCohesion);
}

bool HasDepot(const TGroup& group) {
    // Unlike HasSupplyUnits this tests neither the kind of the stack nor whether it is inside: a
    // depot in the faction's record of the region is enough, for ships too.
    TFaction* faction = group.GetFaction();
    const TRegion* record = faction ? faction->GetRegions().Fetch(group.StartSubSpace, false) : nullptr;
    return record && record->GetDepot();
}

} // namespace UFireValues

double TActionValues::Overcrowding(bool inside) const {
    // The result is used as a percentage. The chains pass true when the element being valued is
    // inside the structure, and false when it stands outside and its opponent is inside.
    return TRegionCmns::CalcSiegeRatioMod(GarrisonSize, Structure, inside, Assault());
}

// Multiplies the base fire by one percentage after another and stores the result in StrikerFire. A
// base of 20 with terrain 80 gives 16, a leader coefficient of 110 gives 17.6, and a troop quality
// of 7, worth 110 percent, gives 19.36. Along the way it records the counters and flavours of the
// conditions that applied.
void TActionValues::StrikerFiring() {
    using namespace UFireValues;
    TGroup& s = *StrikerStack;
    TGroup& r = *ReceiverStack;
    const int32_t rangeKind = Striker->GetBattleRangeKind(RangeStep);
    // The same flag picks the offensive or defensive fire and, two lines on, the terrain
    // percentage, so both come from one side of the chart.
    double v = StrikerAttacks ? Striker->GetOffFire(rangeKind) : Striker->GetDefFire(rangeKind);
    Trace("Firer base fire: ", v);
    v = R2(v * (StrikerAttacks ? TecAtkFire : TecDefFire) / 100);
    Trace("Firer value with terrain: ", v);
    const double c = Engine.GetLeaderCmdCoeff(Striker, Receiver, RangeStep);
    v = R2(v * c / 100);
    Trace("Firer value with leader tactical rating: ", v);
    Counter(StrikerUnit, 14, std::nearbyint(c));
    const int32_t bonus = StrikerAttacks ? StrikerBonus.OffFire : StrikerBonus.DefFire;
    // 100 is neutral, so the step is skipped, but the counter below is written even then. The
    // assault chains record it just when it differs from 100.
    if (bonus != 100) {
        v = R2(v * bonus / 100);
        Trace("Firer value with leader battle ability: ", v);
    }
    Counter(StrikerUnit, 16, bonus);
    std::optional<int32_t> maxCohesion;
    // Read after GetLeaderCmdCoeff, so a commander chosen there is already counted and tq and
    // maxCohesion can go straight to GetCohesionEffect. The assault chains read them earlier and
    // therefore go through CohesionEffect.
    const int32_t tq = Striker->GetTQ(maxCohesion, StrikerFaction);
    const int32_t t = tq + StrikerBonus.TQBonus + (s.Posture == OffensivePosture ? StrikerAtkTQ : StrikerDefTQ);
    // With tq 6, a bonus of 1 and terrain -1, t is 6 and the factor is (6 - 5) * 5 + 100 = 105
    // percent. Very low values would bring the factor to zero at t = -15.
    v = R2(v * ((t - TQBase) * TQStepPercent + 100) / 100);
    Trace("Firer value with TQ correction: ", v);
    if (USettings::rulCohesion) {
        const int32_t ownTQ = StrikerAttacks ? StrikerAtkTQ : StrikerDefTQ;
        // Each point of terrain troop quality counts as ten in the bonus handed over: -2 becomes
        // -20.
        v = R2(Striker->GetCohesionEffect(RangeStep, ownTQ * TerrainTQCohesionBonus, tq, maxCohesion) * v / 100);
        Trace("Firer value with cohesion: ", v);
    }
    // An element without a unit is treated as supplied.
    const bool unsupplied = StrikerUnit && !StrikerUnit->IsSupplied();
    if (unsupplied) {
        // The penalty is the part taken away: 25 leaves 75 percent of the fire.
        v = R2((100 - Striker->GetSupCbtPen()) * v / 100);
        Trace("Lacking general supplies, Firer value: ", v);
        Flavour(UnsuppliedKey, StrikerFaction, Striker->GetName());
    }
    Counter(StrikerUnit, 18, unsupplied ? 1 : 0);
    // MakeDamage tries to pay for the shot before this chain runs, so a mark still false here
    // means that the ammunition did not suffice.
    if (!Striker->AmmoSpent) {
        v = R2(AmmoShortPercent * v / 100);
        Trace("Lacking Ammos, Firer value: ", v);
        Flavour(AmmoShortKey, StrikerFaction, Striker->GetName());
    }
    Counter(StrikerUnit, 19, Striker->AmmoSpent ? 0 : 1);
    const bool supplyUnits = HasSupplyUnits(s);
    // Supply units and a depot do not add up: either gives 110 percent once. If both are there,
    // the trace names the supply units, and the depot is not even looked for.
    if (supplyUnits || HasDepot(s)) {
        v = R2(SupplyPresencePercent * v / 100);
        Trace(supplyUnits ? "Firer value with Supply Unit presence: " : "Firer value with Depot presence: ", v);
        Flavour(SupplyKey, StrikerFaction, Striker->GetName());
        Counter(StrikerUnit, 20, 1);
    }
    const bool forcedMarch = s.HasSpecOrder(OrderForcedMarch);
    if (forcedMarch) {
        v = R2(ForcedMarchFirePercent * v / 100);
        Trace("Force Marching, Firer value: ", v);
        Flavour(ForcedMarchKey, StrikerFaction, Striker->GetName());
    }
    Counter(StrikerUnit, 21, forcedMarch ? 1 : 0);
    if (WindGaugePerc > 100) {
        v = R2(WindGaugePerc * v / 100);
        if (Debug)
            Engine.Log([&] {
                return TLogValues{"NAVAL:", "Wind Gauge bonus, Firer value: ", UActionValues::TwoDecimals(v)};
            });
        Flavour(WindGaugeKey, StrikerFaction, Striker->GetName());
    }
    Counter(StrikerUnit, 6, WindGaugePerc > 100 ? 1 : 0);
    const TModel* model = Striker->GetModel();
    if (model && model->ModelSubType == ArtillerySubType && s.Posture != OffensivePosture && s.EntrenchLevel > 0) {
        // The bonus compounds per level and is rounded once after the loop. With a coefficient of
        // 90 each level multiplies by 1.1, so a fire of 20 at level 3 becomes 26.62.
        for (int32_t l = 0; l < s.EntrenchLevel; ++l) v = v * (200 - USettings::cbtProtCoef) / 100;
        v = R2(v);
        Trace("Artillery trench bonus, Firer value: ", v);
        Counter(StrikerUnit, 22, 1);
        if (s.EntrenchLevel > ArtilleryKeyLevel) Flavour(ArtilleryKey, StrikerFaction, Striker->GetName());
    }
    const bool ambushed = Ambushed(s, r);
    if (ambushed) {
        v = R2(AmbushedFirePercent * v / 100);
        Trace("Defenser is ambushing us, Firer value: ", v);
        // The ambush is credited to the receiver's faction and its stack, whereas the other
        // flavours of this chain go to the striker.
        Flavour(AmbushKey, ReceiverFaction, r.GetName());
    }
    Counter(StrikerUnit, 23, ambushed ? 1 : 0);
    v = R2(Striker->GetLossesEffect() * v / 100);
    Trace("Firer value with penalty from losses: ", v);
    // A passive posture and a routing mark give the bonus once, not twice.
    const bool easyTarget = r.Posture == PassivePosture || Receiver->RoutingMark;
    if (easyTarget) {
        v = R2(PassiveTargetPercent * v / 100);
        Trace("Firer value with bonus from firing on passive posture target: ", v);
    }
    Counter(StrikerUnit, 24, easyTarget ? 1 : 0);
    // The striker's own crowding takes precedence: when both stacks are inside, the receiver's
    // crowding does not add a bonus.
    if (s.InCity == 1) {
        v = R2(Overcrowding(true) * v / 100);
        Trace("Firer value with penalty from being overcrowded ", v);
    } else if (r.InCity == 1) {
        v = R2(Overcrowding(false) * v / 100);
        Trace("Firer value with bonus from firing against overcrowded ", v);
    }
    StrikerFire = v;
    Trace("Firer final fire value: ", v);
}

// Builds two separate values. Troop quality sums its points first and then applies percentages: 7
// with a bonus of 1 and terrain -2 is 6, a coefficient of 110 makes 6.6 and a forced march 5.61,
// stored in StrikerTQ. The assault value goes through its own percentages into StrikerAssault and
// does not use the finished StrikerTQ.
void TActionValues::StrikerAssaulting() {
    using namespace UFireValues;
    TGroup& s = *StrikerStack;
    TGroup& r = *ReceiverStack;
    std::optional<int32_t> maxCohesion;
    // Taken before GetLeaderCmdCoeff can change the commander; CohesionEffect below relies on this
    // reading, except for a leader.
    const int32_t tq = Striker->GetTQ(maxCohesion, StrikerFaction);
    double t = tq + StrikerBonus.TQBonus;
    Trace("Assaulter base  + BB-abi TQ: ", t);
    const int32_t ownTQ = StrikerAttacks ? StrikerAtkTQ : StrikerDefTQ;
    t = R2(t + ownTQ);
    Trace("Assaulter TQ with terrain: ", t);
    const double c = Engine.GetLeaderCmdCoeff(Striker, Receiver, RangeStep);
    t = R2(t * c / 100);
    if (c != 100) Trace("Assaulter value with leader tactical rating: ", t);
    Counter(StrikerUnit, 14, std::nearbyint(c));
    const bool unsupplied = StrikerUnit && !StrikerUnit->IsSupplied();
    if (unsupplied) {
        t = R2((100 - Striker->GetSupCbtPen()) * t / 100);
        Trace("Lacking general supplies, Assaulter value: ", t);
        Flavour(UnsuppliedKey, StrikerFaction, Striker->GetName());
    }
    Counter(StrikerUnit, 18, unsupplied ? 1 : 0);
    const bool forcedMarch = s.HasSpecOrder(OrderForcedMarch);
    if (forcedMarch) {
        t = R2(ForcedMarchTQPercent * t / 100);
        Trace("Force Marching, Assaulter value: ", t);
        Flavour(ForcedMarchKey, StrikerFaction, Striker->GetName());
    }
    Counter(StrikerUnit, 21, forcedMarch ? 1 : 0);
    StrikerTQ = t;
    Trace("Assaulter final TQ value: ", t);

    double a = Striker->GetAssault(true);
    Trace("Assaulter base value : ", a);
    // The trench penalty goes in before the percentages and is scaled with the rest: 10 with -2 is
    // 8, and a cohesion effect of 75 makes it 6.
    a += TrenchAssault;
    if (TrenchAssault != 0) Trace("Assaulter Assault with entrench penalty from defender: ", a);
    if (USettings::rulCohesion) {
        a = R2(CohesionEffect(*Striker, ownTQ * TerrainTQCohesionBonus, tq, maxCohesion) * a / 100);
        Trace("Assaulter value with cohesion: ", a);
    }
    if (StrikerBonus.Assault != 100) {
        a = R2(StrikerBonus.Assault * a / 100);
        Trace("Assaulter value with leader battle ability: ", a);
        Counter(StrikerUnit, 16, StrikerBonus.Assault);
    }
    const bool ambushed = Ambushed(s, r);
    if (ambushed) {
        // An ambush costs an assault more than fire: a quarter remains instead of half, so 8
        // becomes 2.
        a = R2(AmbushedAssaultPercent * a / 100);
        Trace("Defenser is ambushing us, Assaulter value: ", a);
        Flavour(AmbushKey, ReceiverFaction, r.GetName());
    }
    Counter(StrikerUnit, 23, ambushed ? 1 : 0);
    a = R2(Striker->GetLossesEffect() * a / 100);
    Trace("Assaulter value with penalty from losses: ", a);
    if (s.InCity == 1) {
        a = R2(Overcrowding(true) * a / 100);
        Trace("Assaulter value with penalty from being overcrowded ", a);
    } else if (r.InCity == 1) {
        a = R2(Overcrowding(false) * a / 100);
        Trace("Assaulter value with bonus from assaulting against overcrowded ", a);
    }
    StrikerAssault = a;
    Trace("Assaulter final Assault value: ", a);
}

// Protection is a sum of points without percentages, so no rounding is needed between steps. Bad
// terrain can push it below zero, and ReceiverState has a separate rule for that.
void TActionValues::ReceiverUnderFire() {
    using namespace UFireValues;
    double p = Receiver->GetProtection();
    Trace("Receiver base protection: ", p);
    p += ReceiverAttacks ? TecAtkProt : TecDefProt;
    Trace("Receiver protection with terrain: ", p);
    // Stays without effect for a receiver on the offensive, since MakeDamage sets the trench
    // values just for the other postures.
    p += TrenchProt;
    Trace("Receiver protection with entrenchment: ", p);
    if (ReceiverBonus.ProtBonus != 0) {
        p += ReceiverBonus.ProtBonus;
        Trace("Receiver protection with leader battle ability: ", p);
    }
    if (Ambushed(*StrikerStack, *ReceiverStack)) {
        p += AmbushProtBonus;
        Trace("Defenser is ambushing , Protection with Ambush bonus: ", p);
        Flavour(AmbushKey, ReceiverFaction, ReceiverStack->GetName());
    }
    ReceiverProt = p;
    Trace("Receiver final Prot value: ", p);
}

// Mirrors StrikerAssaulting for the counter-assault and fills ReceiverTQ and ReceiverAssault, not
// ReceiverProt. It has no trench or ambush step and records no flavours; in their place comes the
// attempt to form a square.
void TActionValues::ReceiverUnderAssault() {
    using namespace UFireValues;
    TGroup& s = *StrikerStack;
    TGroup& r = *ReceiverStack;
    std::optional<int32_t> maxCohesion;
    const int32_t tq = Receiver->GetTQ(maxCohesion, ReceiverFaction);
    double t = tq + ReceiverBonus.TQBonus;
    Trace("Receiver base  + BB-abi TQ: ", t);
    t = R2(t + (ReceiverAttacks ? ReceiverAtkTQ : ReceiverDefTQ));
    Trace("Receiver TQ with terrain: ", t);
    // The receiver is now the element whose leader is asked about, so the arguments are swapped
    // against the striker's chain.
    const double c = Engine.GetLeaderCmdCoeff(Receiver, Striker, RangeStep);
    t = R2(t * c / 100);
    if (c != 100) Trace("Receiver TQ with leader tactical rating: ", t);
    Counter(ReceiverUnit, 14, std::nearbyint(c));
    const bool unsupplied = ReceiverUnit && !ReceiverUnit->IsSupplied();
    if (unsupplied) {
        t = R2((100 - Receiver->GetSupCbtPen()) * t / 100);
        Trace("Lacking general supplies, Receiver value: ", t);
    }
    Counter(ReceiverUnit, 18, unsupplied ? 1 : 0);
    const bool forcedMarch = r.HasSpecOrder(OrderForcedMarch);
    if (forcedMarch) {
        t = R2(ForcedMarchTQPercent * t / 100);
        Trace("Force Marching, Reicever value: ", t);
    }
    Counter(ReceiverUnit, 21, forcedMarch ? 1 : 0);
    ReceiverTQ = t;
    Trace("Receiver final TQ value: ", t);

    double a = Receiver->GetAssault(false);
    // Cleared at each assault, charging striker or not, so that a square from an earlier action
    // does not last into this one.
    Receiver->InSquare = false;
    if (Striker->Charging && Receiver->HasAttribute("*countercharge*")) {
        // The target number for the square. With troop quality 7, a unit leader's defensive value
        // of 3 and a modifier of 2 it is 12; at 75 percent cohesion it becomes 9, so a roll of 9
        // or less on the die succeeds.
        int32_t q = Receiver->GetTQ();
        if (TSubUnit* leader = ReceiverUnit ? ReceiverUnit->GetLeader() : nullptr)
            q += leader->GetDefensive();
        else if (TSubUnit* commander = r.GetLeader())
            q += int32_t(std::nearbyint(commander->GetDefensive() * CommanderSharePercent / 100.0));
        q += ReceiverBonus.CChargeMod;
        q = int32_t(std::nearbyint(q * Receiver->GetCohesionPercent(false) / 100.0));
        if (UGlobProc::Dice(SquareDie) > q) {
            Engine.Log([&] {
                return TLogValues{"Countercharge", Receiver->UID, Receiver->GetName(),
                                  "failed forming square."};
            });
            // Counter 25 is written when a square was attempted, so 0 means a failed attempt and
            // not the absence of one.
            Counter(ReceiverUnit, 25, 0);
        } else {
            Receiver->InSquare = true;
            const int32_t kind = UGlobProc::Dice(2) == 1 ? SquareVoiceKind1 : SquareVoiceKind2;
            Engine.PlayCombatVoice(Receiver->GetSubSpace(), Receiver, SquareVoiceChance, kind);
            Engine.Log([&] {
                return TLogValues{"Countercharge", Receiver->UID, Receiver->GetName(), "is forming square."};
            });
            Counter(ReceiverUnit, 25, 1);
        }
    }
    if (USettings::rulCohesion) {
        const int32_t x = StrikerAttacks ? ReceiverAtkTQ : ReceiverDefTQ;
        a = R2(CohesionEffect(*Receiver, x * TerrainTQCohesionBonus, tq, maxCohesion) * a / 100);
        Trace("Receiver value with cohesion: ", a);
    }
    if (ReceiverBonus.Assault != 100) {
        a = R2(ReceiverBonus.Assault * a / 100);
        Trace("Receiver value with leader battle ability: ", a);
        Counter(ReceiverUnit, 16, ReceiverBonus.Assault);
    }
    a = R2(Receiver->GetLossesEffect() * a / 100);
    Trace("Receiver value with penalty from losses: ", a);
    // The order of the tests is turned round against the striker's chain: the receiver's own
    // crowding comes first, and the bonus against a crowded striker applies if the receiver is
    // outside.
    if (r.InCity == 1) {
        a = R2(Overcrowding(true) * a / 100);
        Trace("Receiver value with penalty from being overcrowded ", a);
    } else if (s.InCity == 1) {
        a = R2(Overcrowding(false) * a / 100);
        Trace("Receiver value with bonus from counter-assaulting against overcrowded ", a);
    }
    ReceiverAssault = a;
    Trace("Receiver final Assault value: ", a);
}

// Must run after the receiver's chain, whose results it scales in place; a second call would apply
// the penalty twice.
void TActionValues::ReceiverState() {
    using namespace UFireValues;
    TGroup& r = *ReceiverStack;
    double percent = 0;
    // A failed retreat takes precedence over a passive posture, so the two penalties do not
    // multiply. The passive penalty also spares a stack inside a structure.
    if (r.GetRetreatState() == HeldInBattleState) {
        // At 80 percent a protection of 4 becomes 3.2, while -4 is divided instead and becomes -5,
        // so the receiver is worse off either way.
        percent = FailedRetreatPercent;
        Engine.Log([&] { return TLogValues{"Defender get a prot and TQ penalty for failed retreat"}; });
    } else if (r.Posture == PassivePosture && r.InCity != 1) {
        percent = PassivePosturePercent;
        Engine.Log(
            [&] { return TLogValues{"Defender get a prot and TQ penalty for being in passive posture"}; });
    } else {
        // With neither condition both values stay as the chain left them; going on with percent at
        // 0 would wipe out the troop quality and divide by zero.
        return;
    }
    // Negative protection grows in size while positive protection shrinks.
    ReceiverProt = ReceiverProt > 0 ? R2(ReceiverProt * percent / 100) : R2(ReceiverProt / percent * 100);
    ReceiverTQ = R2(percent * ReceiverTQ / 100);
    Trace("Receiver adjusted Prot: ", ReceiverProt);
    if (!Assault()) Trace("Receiver adjusted TQ: ", ReceiverTQ);
}
