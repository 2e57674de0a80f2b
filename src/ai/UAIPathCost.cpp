// How many days a stack of the computer faction needs to reach a region: the
// stack's own path search, run while the engine is busy so that the node
// costs apply the AI's passability tables and danger tests, memoised per
// stack and in a cache that stacks of the same kind, power and movement
// orders share in both directions; and the discounts made of travel days.
#include "ai/UAIEngine.h"

#include "core/UGlobProc.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Special orders that move a stack by river and by rail.
constexpr int32_t RiverMoveOrder = 21, RailMoveOrder = 20;

// The integers of a cache entry, in order.
enum TCacheField : int32_t { cfStart, cfTarget, cfKind, cfPower, cfCost, cfStack, cfRiver, cfRail, cfCount };

// The path read back from its text, reversed when asked.
void SetPathFromText(TGroup& stack, const std::string& text, bool reversed) {
    TIntList& path = stack.GetPathList();
    path.Clear();
    TIntList found;
    found.ReadFrmStr(text, true);
    for (int32_t i = 0; i < found.Count(); ++i)
        path.AddValue(found.GetValue(reversed ? found.Count() - 1 - i : i));
}

} // namespace

int32_t TAIEngine::GetPathCost(TGroup& stack, int32_t regionUID, bool refresh, bool keepPath, bool useCache) {
    int32_t result = NoPathCost;
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.GetPathCost");
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    RunStep(std::move(frame), [&](TAIStepFrame&) {
        // 1.
        int32_t memo = USettings::AIExtendTime ? -1 : stack.PathCostMemo.IndexOfKey(regionUID);
        // 2.
        if (regionUID == stack.StartSubSpace) {
            result = 0;
            return true;
        }
        // 3.
        if (refresh && memo >= 0) {
            stack.PathCostMemo.Delete(memo);
            memo = -1;
        }
        // 4. At peace the stacks keep to their own and colonial land.
        TFaction* faction = stack.GetFaction();
        const TRegionCmns& cmns = *GameSim->RegionCmns();
        if (!keepPath && faction && faction->IsAtPeace() && UAIShared::IsLand(regionUID) &&
            !cmns.IsColonialRegion(regionUID) && !faction->GetNationalRgns().Contains(regionUID, false))
            return true;
        // 5.
        if (memo >= 0) {
            result = stack.PathCostMemo.Values.GetValue(memo);
            return true;
        }
        const int32_t kind = stack.GetKind(), power = stack.GetPower();
        const int32_t river = stack.HasSpecOrder(RiverMoveOrder) ? 1 : 0;
        const int32_t rail = stack.HasSpecOrder(RailMoveOrder) ? 1 : 0;
        const int32_t from = stack.StartSubSpace;
        // 6.
        if (useCache)
            for (int32_t i = 0; i < PathCache.Count(); ++i) {
                const TClassGen& entry = *PathCache.Get(i);
                const std::vector<int32_t>& v = entry.Integers;
                if (v[cfKind] != kind || v[cfPower] < power || v[cfRiver] != river || v[cfRail] != rail) continue;
                const bool direct = v[cfStart] == from && v[cfTarget] == regionUID;
                const bool reverse = v[cfStart] == regionUID && v[cfTarget] == from;
                if (!direct && !reverse) continue;
                if (keepPath) SetPathFromText(stack, entry.Texts[0], reverse);
                result = v[cfCost];
                return true;
            }
        // 7. A search.
        PathTargetRgn = regionUID;
        struct TTargetReset {
            int32_t& Target;
            ~TTargetReset() { Target = -1; }
        } reset{PathTargetRgn};
        TIntList savedPath;
        savedPath.CopyFrom(stack.GetPathList());
        const int32_t savedDestination = stack.EndSubSpace;
        ++PathSearches;
        const bool found = stack.PathExists(regionUID, true, false, false);
        result = found ? stack.GetPathCost(true, 0, nullptr) : NoPathCost;
        stack.PathCostMemo.Add(regionUID, result);
        TClassGen& entry = *PathCache.Get(PathCache.AddItem(1, cfCount, 0, 0));
        entry.Integers = {from, regionUID, kind, power, result, stack.UID, river, rail};
        entry.Texts[0] = stack.GetPathList().ToFieldText();
        if (!keepPath) {
            stack.GetPathList().CopyFrom(savedPath);
            if (stack.EndSubSpace != savedDestination) {
                const bool guard = stack.GetPosGuard();
                stack.SetPosGuard(true);
                stack.SetEndSubSpace(savedDestination);
                stack.SetPosGuard(guard);
            }
        }
        return true;
    });
    return result;
}

void TAIEngine::ApplyDecay(int32_t days, int32_t pct, double& value) const {
    if (days <= 0) return;
    double x = double(days) / double(std::max(1, UGlobProc::DaysPerTurn));
    while (x > 1.0) {
        value = (100.0 - pct) * value / 100.0;
        x -= 1.0;
    }
    if (x > 0.0) value = (100.0 - x * pct) * value / 100.0;
}

int32_t TAIEngine::GetPathTimeGap(TGroup& a, TGroup& b) {
    const bool movesA = a.HasMoveOrder(), movesB = b.HasMoveOrder();
    if (!movesA && !movesB) return 0;
    if (movesA != movesB) return INT32_MAX;
    const int32_t costA = GetPathCost(a, a.EndSubSpace, false, false, true);
    const int32_t costB = GetPathCost(b, b.EndSubSpace, false, false, true);
    if (costA >= NoPathCost || costB >= NoPathCost || costA <= 0 || costB <= 0) return INT32_MAX;
    const int32_t ab = int32_t(std::nearbyint(double(costB) / costA * 100.0));
    const int32_t ba = int32_t(std::nearbyint(double(costA) / costB * 100.0));
    return std::abs(std::max(ab, ba) - 100);
}
