// Step costs shared between units that pay the same for every step.
//
// A route search asks the step cost of each link it reaches, and most stacks
// of a faction are built alike: two units with the same pace-setting element,
// the same stack circumstances (orders, transport role, position, commander
// bonus, cohesion) and the same faction pay the same days for every step
// while the world they step through stays as it is. Their answers are kept
// once per such profile, for the faction, while the turn host's stacks move,
// from one day to the next until something in between may change a step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class TStepCostShare {
public:
    // No stack move-block reason was written by the step's evaluation.
    static constexpr int32_t NoReason = INT32_MIN;

    struct TStep {
        int32_t Cost;
        int32_t Reason; // the stack's move-block reason the evaluation wrote, or NoReason
    };
    // The steps of one profile by TUnit::MoveCostKeyValue. A route search
    // asks for every link of the map many times over: the steps stand in an
    // open table (linear probing) beside their keys, with no node to follow
    // and no division. One key value marks an empty slot; a step under that
    // value is kept aside.
    class TSteps {
    public:
        using TItem = std::pair<int32_t, TStep>;
        // The step kept under the key, or null. Asked for every step a
        // path costing or a route search answers: kept inline.
        const TStep* Find(int32_t key) const {
            if (key == EmptyKey) return FHasEmptyKey ? &FEmptyKeyStep : nullptr;
            if (FSlots.empty()) return nullptr;
            const size_t mask = FSlots.size() - 1;
            for (size_t i = HomeOf(key);; i = (i + 1) & mask) {
                const TItem& slot = FSlots[i];
                if (slot.first == key) return &slot.second;
                if (slot.first == EmptyKey) return nullptr;
            }
        }
        // Keeps the step under the key; a key already kept keeps its step.
        void Keep(int32_t key, const TStep& step);
        // Room for that many steps without growing.
        void Reserve(size_t count);
        size_t size() const { return FCount; }
        bool empty() const { return FCount == 0; }
        // Every kept step, in no particular order.
        std::vector<TItem> Items() const;
        // A number no other table of the run has had: a path finder tells
        // by it which table its lasting step costs came from.
        uint64_t Serial() const { return FSerial; }

    private:
        static constexpr int32_t EmptyKey = INT32_MIN;
        std::vector<TItem> FSlots; // by hash; Key EmptyKey = empty
        uint32_t FShift = 32;      // 32 - log2 of the table's size
        size_t FCount = 0;
        bool FHasEmptyKey = false; // the step under EmptyKey itself
        TStep FEmptyKeyStep{0, NoReason};
        uint64_t FSerial = NewSerial();

        static uint64_t NewSerial();

        // Fibonacci hashing: the high bits of the product spread keys of
        // neighbouring regions over the table.
        size_t HomeOf(int32_t key) const { return size_t((uint32_t(key) * 0x9E3779B1u) >> FShift); }
        void Place(int32_t key, const TStep& step);
        void Rehash(size_t tableSize);
    };
    // When kept steps stand: the turn, the host's step-cost epoch and the
    // count of owner changes of the regions.
    struct TWhen {
        int32_t Turn = INT32_MIN;
        uint64_t Epoch = 0;
        uint64_t OwnerChanges = 0;
        bool operator==(const TWhen&) const = default;
    };
    // The steps kept for the profile at the given time; every profile's
    // steps are dropped when any part of it changes.
    TSteps& StepsOf(const std::vector<int32_t>& profile, const TWhen& when);
    // Drops every kept step (the world changed in a way the costs read).
    void Clear();
    // The number of profiles with kept steps.
    size_t ProfileCount() const { return FProfiles.size(); }

private:
    // A profile runs to a hundred values or more, most of them alike from
    // one profile to the next: one hash of the whole and one comparison
    // find it.
    struct TProfileHash {
        size_t operator()(const std::vector<int32_t>& profile) const;
    };
    TWhen FWhen;
    std::unordered_map<std::vector<int32_t>, TSteps, TProfileHash> FProfiles;
    // The profiles looked up last and their steps: the units of a stack, and
    // stacks built alike, come one after another, and a profile compared
    // whole is found without hashing it. The steps stay where they are in
    // the map until it is cleared, which forgets these too.
    static constexpr size_t RecentCount = 4;
    struct TRecent {
        std::vector<int32_t> Profile;
        TSteps* Steps = nullptr;
    };
    std::array<TRecent, RecentCount> FRecent;
    size_t FRecentNext = 0; // the entry the next new profile takes
};

class TGroup;
class TUnit;

// While alive, the units of the stack share their step costs with the units
// of the same profile, as a route search does, from the first step each has
// to evaluate; every answer is kept in the unit's own step costs as well. A
// unit already sharing (inside a search) is left as it is. Nothing is shared
// unless the host is resolving a turn.
class TPathStepShare {
public:
    explicit TPathStepShare(TGroup& group);
    ~TPathStepShare();
    TPathStepShare(const TPathStepShare&) = delete;
    TPathStepShare& operator=(const TPathStepShare&) = delete;
    // What the step costs of the stack's units read of the stack, read once
    // for the costing: nothing the costing does changes it.
    const std::vector<int32_t>& StackPart();

private:
    TGroup& FGroup;
    bool FActive = false;
    bool FStackPartRead = false;
    std::vector<int32_t> FStackPart;
};
