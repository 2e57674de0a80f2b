// What the turn host asks of a stack when it merges order files: the
// stack's average strength, and the orders a world stack takes over from
// the player's copy of it.
#include "forces/UGroup.h"

#include "forces/UUnit.h"

namespace {

// The unit sub-type that does not count in the stack's strength.
constexpr int32_t UncountedSubType = 5;

// Forced march, river and rail moves, synchronised move, assault, naval
// bombardment and evasion, in the order they are switched on.
constexpr int32_t CopiedSpecOrders[] = {UGroup::OrderForcedMarch,      UGroup::OrderRiverMove,
                                        UGroup::OrderRailMove,         UGroup::OrderSynchronisedMove,
                                        UGroup::OrderAssault,          UGroup::OrderNavalBombardment,
                                        UGroup::OrderEvade};

} // namespace

int32_t TGroup::GetAverageHitsPercent(bool fullStrengthBase) {
    int64_t sum = 0;
    int32_t counted = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        if (unit->IsLoneLeader() || unit->GetCachedSubType() == UncountedSubType) continue;
        sum += unit->GetHitsPercent(fullStrengthBase);
        ++counted;
    }
    return counted == 0 ? 100 : int32_t(sum / counted);
}

void TGroup::CopyOrdersFrom(TGroup& other) {
    if (&other == this) return;
    SetPosture(other.Posture);
    if (other.StartSubSpace != other.EndSubSpace) {
        const bool guard = GetPosGuard();
        SetPosGuard(true);
        SetEndSubSpace(other.EndSubSpace);
        SetDestPosX(other.DestPosX);
        SetDestPosY(other.DestPosY);
        PathExists(EndSubSpace, true, false, true);
        SetPosGuard(guard);
    }
    // The special orders of moves and battle are taken over where this
    // stack may use them.
    for (const int32_t code : CopiedSpecOrders)
        if (other.HasSpecOrder(code) && CanUseSpecOrder(code)) SetSpecOrder(code, true, true);
    CopyAgendasFrom(other);
    AINote = other.AINote;
}

void TGroup::CopyAgendasFrom(const TGroup& other) {
    if (&other == this) return;
    Agendas.UnSerialize(UID, other.Agendas.Serialize());
}
