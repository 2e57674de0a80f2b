// Who aims at a stack in a battle region: the stacks of the region's list
// whose target stack is that stack. A stack aiming at it under another
// target faction holds inconsistent data: it is logged and loses its target.
#include "world/URegionCommon.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"

namespace {

constexpr int32_t ErrorSeverity = 2;

// The stacks aiming at the group, in list order; the inconsistent ones are
// logged under the label and their target cleared.
void CollectTargeting(const TRegionCmn* common, const TGroup* group, std::vector<TGroup*>& list,
                      const char* label) {
    list.clear();
    if (!common || !group) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* other = common->Groups.Get(i);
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

void TRegionCmns::GetTargetingGroups(TGroup* group, std::vector<TGroup*>& list, int32_t regionUID) const {
    CollectTargeting(Get(regionUID), group, list, "TRegionCmns.GetTargetingGroups");
}

TGroup* TRegionCmns::GetTargetingGroup(TGroup* group, int32_t regionUID) const {
    std::vector<TGroup*> list;
    CollectTargeting(Get(regionUID), group, list, "TRegionCmns.GetTargetingGroup");
    if (list.empty()) return nullptr;
    bool otherThanGHQ = false;
    for (TGroup* candidate : list)
        if (!candidate->IsGHQStack()) otherThanGHQ = true;
    TGroup* pick = list[size_t(UGlobProc::Dice(int32_t(list.size())) - 1)];
    while (otherThanGHQ && pick->IsGHQStack()) pick = list[size_t(UGlobProc::Dice(int32_t(list.size())) - 1)];
    return pick;
}
