/*
 * Implements the small queries and updates on records that the game subsystems share. The view
 * rectangle, worked out from scroll, size and zoom, is the base of both out-of-view tests, so a
 * change to its formula moves them together. Clearing the per-frame fields leaves the scroll speed
 * alone, which lets a held scroll build up over several frames. The supply list makes entries on
 * demand and owns them; callers get plain pointers.
 */
#include "core/UGameRecords.h"

#include "core/UProfiler.h"
#include "settings/USettings.h"

#include <algorithm>

// ---- TLoss and TLossList -----------------------------------------------------------------

TLoss::TLoss(int32_t stackId, const std::string& stackName, int32_t regionId, int32_t day, int32_t cause)
    : StackID(stackId), StackName(stackName), RegionID(regionId), Day(day), Cause(cause) {}

TLoss* TLossList::Get(int32_t index) const {
    if (index < 0 || index >= Count()) {
        UProfiler::WriteLog(
            {"TLossList.Get", "TLossList Index out of range (Index/MaxIndex):", index, Count() - 1}, 3);
        return nullptr;
    }
    // The qualified name is needed: a plain Get(index) would call this method again without end.
    return TObjectList<TLoss>::Get(index);
}

// ---- TRenderInfos ------------------------------------------------------------------------

TRect TRenderInfos::GetViewRect() const {
    TRect view;
    view.Left = -ScrollX;
    view.Top = -ScrollY;
    // At Zoom 50 a view 800 wide with ScrollX -1000 spans 1600 map units, from 1000 to 2600. Zoom
    // must not be 0.
    view.Right = int32_t(int64_t(ViewWidth) * 100 / Zoom) - ScrollX;
    view.Bottom = int32_t(int64_t(ViewHeight) * 100 / Zoom) - ScrollY;
    return view;
}

bool TRenderInfos::IsRectOutOfView(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return !RectsIntersect({left, top, right, bottom}, GetViewRect());
}

bool TRenderInfos::IsPointOutOfView(int32_t x, int32_t y) const {
    const TRect view = GetViewRect();
    return x < view.Left || x > view.Right || y < view.Top || y > view.Bottom;
}

int32_t TRenderInfos::GetScrollStep(int32_t minimum, bool keep) {
    // With ScrollIncrease 2 and minimum 10, a speed of 0 becomes 10, then 12. At Zoom 200 a speed
    // of 10 is a step of 5 map units.
    if (!keep) ScrollSpeed = std::max(ScrollSpeed + USettings::ScrollIncrease, minimum);
    return int32_t(int64_t(ScrollSpeed) * 100 / Zoom);
}

void TRenderInfos::ResetFrame() {
    ViewChanged = false;
    ZoomChanged = false;
    HoverFound = false;
    WheelDelta = 0;
    HoverUID = -1;
    HoverSlaveUID = -1;
}

// ---- TBattleBonusAbiDesc -----------------------------------------------------------------

void TBattleBonusAbiDesc::Reset() {
    OffFire = DefFire = Assault = CrossingPerc = LandingPerc = 100;
    Init = ROF = ProtBonus = TQBonus = ChargerMod = CChargeMod = 0;
    Ability = nullptr;
    OwnerID = -1;
}

bool TBattleBonusAbiDesc::IsModified() const {
    // A bonus field added to the record needs its neutral value in Reset and a test here.
    for (int32_t percent : {OffFire, DefFire, Assault, CrossingPerc, LandingPerc})
        if (percent != 100) return true;
    for (int32_t points : {Init, ROF, ProtBonus, TQBonus, ChargerMod, CChargeMod})
        if (points != 0) return true;
    return false;
}

// ---- TSupplyInfos ------------------------------------------------------------------------

TSupplyInfo* TSupplyInfos::AddNew(int32_t key) {
    auto info = std::make_unique<TSupplyInfo>();
    info->Key = key;
    return Get(Add(std::move(info)));
}

TSupplyInfo* TSupplyInfos::Find(int32_t key, bool create) {
    for (const auto& info : FItems)
        if (info->Key == key) return info.get();
    return create ? AddNew(key) : nullptr;
}

// ---- TRempls -------------------------------------------------------------------------------

bool TRempls::IsEmpty() const {
    return std::all_of(Slots.begin(), Slots.end(), [](int32_t slot) { return slot == 0; });
}
