// A day's step of a stack along its path, in which the friendly control of
// a region record is read once for the front test and the march losses.
#pragma once

#include <cstdint>

class TGroup;
class TRegion;

// While it lives, the first friendly control read of a region record for the
// stack (TGroup::CanPassFront, TGroup::GetMoveAttritionMods) is kept and
// given to the next read of that record for the stack. Opened around a
// stretch that changes none of what the control reads: the region's
// presences and the factions' alliances. The stack holds its open scope; a
// scope opened inside another of the same stack leaves the outer one out
// until it ends.
class TStepControlScope {
public:
    explicit TStepControlScope(const TGroup& group);
    ~TStepControlScope();
    TStepControlScope(const TStepControlScope&) = delete;
    TStepControlScope& operator=(const TStepControlScope&) = delete;

    // The record's friendly control (TRegion::GetFriendlyControl), 0 without
    // a record; kept by the open scope of the stack.
    static int32_t FriendlyControl(const TGroup& group, const TRegion* record);

private:
    const TGroup* FGroup;
    TStepControlScope* FOuter;
    const TRegion* FRecord = nullptr;
    int32_t FControl = 0;
};
