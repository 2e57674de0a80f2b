#include "world/UPathFinder.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest ceiling for which the open nodes are kept by total.
constexpr int32_t MaxBuckets = 1 << 16;

// Sums wrap as 32-bit integers.
int32_t Wrap(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

// The node reached through parent at that path cost, with its estimate and
// total (as TPathNode::CalcCosts gives them).
void SetParent(TPathNode* node, TPathNode* parent, int32_t pathCost) {
    node->Parent = parent;
    node->PathCost = pathCost;
    node->Estimate = node->GetEstimate();
    node->TotalCost = Wrap(int64_t(pathCost) + node->Estimate);
}

} // namespace

// A slot's mark of a lasting cost is one bit of a 32-bit mask.
static_assert(TPathNode::MaxNeighbours <= 32);

// ---- TPathNode -------------------------------------------------------------------

TPathNode::TPathNode(TPathFinder* finder) : Finder(finder) {
    UID = -1;
    StepCosts.fill(NoStepCost);
    Neighbours.fill(nullptr);
    FBackSlots.fill(-1);
}

int32_t TPathNode::FirstEmptySlot() const {
    // Slots fill from the lowest and are emptied all at once: the filled
    // ones are the first FLinkCount.
    return FLinkCount < MaxNeighbours ? int32_t(FLinkCount) : -1;
}

void TPathNode::LinkSlot(int32_t empty, TPathNode* node) {
    Neighbours[size_t(empty)] = node;
    FLinkCount = uint8_t(empty + 1);
    // Both ends learn where the other holds them; a node linked to itself
    // keeps no back slot for that link.
    if (node != this)
        for (size_t k = 0, links = node->FLinkCount; k < links; ++k)
            if (node->Neighbours[k] == this) {
                FBackSlots[size_t(empty)] = int8_t(k);
                node->FBackSlots[k] = int8_t(empty);
                break;
            }
    Finder->DropLastingCosts();
}

bool TPathNode::AddNeighbor(TPathNode* node) {
    const int32_t empty = FirstEmptySlot();
    if (empty < 0 || !node) return false;
    // The finder's UIDs are unique: the neighbour of that UID, if any, is
    // the node itself.
    for (size_t i = 0; i < size_t(empty); ++i)
        if (Neighbours[i] == node) return false;
    LinkSlot(empty, node);
    return true;
}

bool TPathNode::AddNeighborByUID(int32_t uid, bool log) {
    const int32_t empty = FirstEmptySlot();
    if (empty < 0) {
        if (log)
            UProfiler::WriteLog({"TPathNode.AddNeighborByUID", "all neighbors are already filled in node (UID)", UID,
                                 "max allowed is:", MaxNeighbours},
                                2);
        return false;
    }
    for (TPathNode* neighbour : Neighbours)
        if (neighbour && neighbour->UID == uid) {
            if (log)
                UProfiler::WriteLog({"TPathNode.AddNeighborByUID", "The Node of UID", uid,
                                     "is already registered in node (UID)", UID, ", not added."},
                                    2);
            return false;
        }
    TPathNode* node = Finder ? Finder->GetNodeByUID(uid) : nullptr;
    if (!node) {
        if (log)
            UProfiler::WriteLog(
                {"TPathNode.AddNeighborByUID", "The Node of UID", uid, "has not been found in the Pathfinder"}, 2);
        return false;
    }
    LinkSlot(empty, node);
    return true;
}

void TPathNode::ClearNeighbours() {
    // The neighbours that linked back keep no slot of this node: a back
    // slot at or above 0 always names a link that leads back.
    for (size_t i = 0; i < size_t(MaxNeighbours); ++i)
        if (FBackSlots[i] >= 0) Neighbours[i]->FBackSlots[size_t(FBackSlots[i])] = -1;
    Neighbours.fill(nullptr);
    FBackSlots.fill(-1);
    FLinkCount = 0;
    if (Finder) Finder->DropLastingCosts();
}

int32_t TPathNode::GetNodeCost(TPathNode* from) {
    if (from->UID == UID)
        UProfiler::WriteLog({"TPathNode.GetNodeCost", "The Node of UID", UID,
                             "is adjacent to itself! Check the region files for an erroneous linkage or jumplink."},
                            2);
    // Slots fill from the lowest: the first empty one ends the links.
    for (size_t i = 0; i < size_t(MaxNeighbours) && Neighbours[i]; ++i)
        if (Neighbours[i] == from) return GetSlotCost(i, from);
    // A one-way link: asked each time. Without a step cost every step costs
    // 1 here too.
    if (!Finder || !Finder->OnGetNodeCost) return 1;
    ++Finder->FCallbacksAsked;
    return Finder->OnGetNodeCost(from, this);
}

void TPathNode::SyncCache() {
    // Marks made before the lasting costs were dropped mark nothing.
    if (FLastingStamp != Finder->FLastingStamp) {
        FLastingSlots = 0;
        FReasonSlots = 0;
        FReasonSteps.clear();
        FLastingStamp = Finder->FLastingStamp;
    }
    // Costs cached before the finder's last clearing count as none, but
    // for the lasting ones.
    if (FCacheStamp != Finder->FCacheStamp) {
        // Only the cached slots that are not lasting are cleared: most often
        // none, else one or two of the node's links.
        const uint32_t cached = FCachedSlots >= 32 ? ~0u : (1u << FCachedSlots) - 1u;
        for (uint32_t stale = cached & ~FLastingSlots; stale != 0; stale &= stale - 1u)
            StepCosts[size_t(__builtin_ctz(stale))] = NoStepCost;
        FCacheStamp = Finder->FCacheStamp;
    }
}

int32_t TPathNode::GetSlotCost(size_t i, TPathNode* from) {
    if (!Finder) return StepCosts[i] != NoStepCost ? StepCosts[i] : 1;
    SyncCache();
    if (StepCosts[i] != NoStepCost) return StepCosts[i];
    if (!Finder->OnGetNodeCost) return 1;
    // An answer kept with its reason: the reason is left again as reading
    // the answer would leave it. A search meets such a step far more often
    // than one it has to ask for: this way stays short, the asking is done
    // out of line.
    if ((FReasonSlots >> i & 1u) && Finder->KeptCosts.Read && Finder->CostTable != 0) {
        const TPathFinder::TKeptCosts& keptCosts = Finder->KeptCosts;
        const TReasonStep& step = FReasonSteps[FReasonPlaces[i]];
        ++Finder->FCallbacksAsked;
        if (keptCosts.LeaveReason(keptCosts.Context, Finder->CostTable, step.Reason)) {
            StepCosts[i] = step.Cost;
            FCachedSlots = std::max(FCachedSlots, uint8_t(i + 1));
            Finder->LastingCost = false;
            return step.Cost;
        }
    }
    return AskSlotCost(i, from);
}

int32_t TPathNode::AskSlotCost(size_t i, TPathNode* from) {
    if (Finder->KeptCosts.Read && Finder->CostTable != 0) {
        const TPathFinder::TKeptCosts& keptCosts = Finder->KeptCosts;
        bool lasting = false;
        int32_t reason = TPathFinder::NoKeptReason;
        ++Finder->FCallbacksAsked;
        const int32_t kept = keptCosts.Read(keptCosts.Context, from->UID, UID, lasting, reason);
        if (kept != NoStepCost) {
            StepCosts[i] = kept;
            FCachedSlots = std::max(FCachedSlots, uint8_t(i + 1));
            if (lasting) FLastingSlots |= 1u << i;
            else if (reason != TPathFinder::NoKeptReason && keptCosts.LeaveReason)
                KeepReasonStep(int32_t(i), kept, reason);
            Finder->LastingCost = lasting;
            return kept;
        }
    }
    Finder->LastingCost = false;
    ++Finder->FCallbacksAsked;
    StepCosts[i] = Finder->OnGetNodeCost(from, this);
    FCachedSlots = std::max(FCachedSlots, uint8_t(i + 1));
    if (Finder->LastingCost && Finder->CostTable != 0) FLastingSlots |= 1u << i;
    return StepCosts[i];
}

void TPathNode::KeepReasonStep(int32_t slot, int32_t cost, int32_t reason) {
    // Room for a few at once: a node most often keeps several, each kept
    // again after every dropping of the lasting costs.
    if (FReasonSteps.capacity() == 0) FReasonSteps.reserve(8);
    const uint32_t bit = 1u << slot;
    if (FReasonSlots & bit) {
        FReasonSteps[FReasonPlaces[size_t(slot)]] = {cost, reason};
        return;
    }
    FReasonPlaces[size_t(slot)] = uint8_t(FReasonSteps.size());
    FReasonSteps.push_back({cost, reason});
    FReasonSlots |= bit;
}

void TPathNode::Reset(bool clearCache) {
    if (clearCache) {
        StepCosts.fill(NoStepCost);
        FCachedSlots = 0;
        FLastingSlots = 0;
        FReasonSlots = 0;
        FReasonSteps.clear();
        if (Finder) FCacheStamp = Finder->FCacheStamp;
    }
    TotalCost = NotEvaluated;
    Estimate = NotEvaluated;
    PathCost = 0;
    Parent = nullptr;
}

int32_t TPathNode::GetPathCost() {
    // The parent has been expanded before it became a parent, so its own
    // path cost is already final: one step on top of it is the whole chain.
    if (!Parent) return 0;
    return Wrap(int64_t(GetNodeCost(Parent)) + Parent->PathCost);
}

int32_t TPathNode::GetEstimate() {
    if (!Finder || !Finder->UseEstimate || Finder->DistanceFactor == 0.0f || !Finder->EndNode) return 0;
    const TPathNode* end = Finder->EndNode;
    return int32_t(std::trunc(UTrigo::Distance(X, Y, end->X, end->Y) * double(Finder->DistanceFactor)));
}

void TPathNode::CalcCosts() {
    PathCost = GetPathCost();
    Estimate = GetEstimate();
    TotalCost = Wrap(int64_t(PathCost) + Estimate);
}

int32_t TPathNode::GetTotalCost() {
    if (TotalCost == NotEvaluated) CalcCosts();
    return TotalCost;
}

// ---- TPathFinder -----------------------------------------------------------------

TPathFinder::TPathFinder(float distanceFactor, int32_t impossibleCost, bool useEstimate)
    : ImpossibleCost(impossibleCost), DistanceFactor(distanceFactor), UseEstimate(useEstimate) {}

int32_t TPathFinder::Add(std::unique_ptr<TPathNode>& node, bool log) {
    if (!node) return -1;
    // Nodes come in ascending UID order when a finder is built: the list is
    // then already sorted, and a UID above the last one is new.
    const bool sorted = Count() == 0 || Get(Count() - 1)->UID <= node->UID;
    const bool above = Count() == 0 || Get(Count() - 1)->UID < node->UID;
    if (node->UID != -1 && !above && GetNodeByUID(node->UID)) {
        if (log)
            UProfiler::WriteLog(
                {"TPathFinder.Add", "The UID", node->UID, "is already registered into the pathfinder"}, 2);
        return -1;
    }
    const int32_t index = TObjectList<TPathNode>::Add(std::move(node));
    if (!sorted) Sort(UGlobProc::CompareUID);
    return index;
}

TPathNode* TPathFinder::FindNodeByUID(int32_t uid) const {
    const int32_t index = UGlobProc::FastFind(*this, uid);
    return index < 0 ? nullptr : Get(index);
}

bool TPathFinder::Find(int32_t startUid, int32_t endUid, TIntList& route, bool reset, bool noShortcut) {
    route.Clear();
    TPathNode* start = GetNodeByUID(startUid);
    if (!start) {
        UProfiler::WriteLog({"TPathFinder.Find", "Unable to find the start node of UID", startUid}, 2);
        return false;
    }
    TPathNode* end = GetNodeByUID(endUid);
    if (!end) {
        UProfiler::WriteLog({"TPathFinder.Find", "Unable to find the end node of UID", endUid}, 2);
        return false;
    }
    const bool found = Search(start, end, FRoute, reset, noShortcut);
    for (const TPathNode* node : FRoute)
        route.AddValue(node->UID);
    return found;
}

void TPathFinder::PrefetchNeighbours(const TPathNode* node) {
    // The nodes of a large map do not stay in the cache from one search to
    // the next: asking for all of them at once overlaps the waits. A step
    // reads the node's search state and the cached cost of the step, and
    // the node's first links are read when it is expanded, soon after.
    for (size_t i = 0, links = node->FLinkCount; i < links; ++i) {
        const TPathNode* next = node->Neighbours[i];
        __builtin_prefetch(&next->FSearchStamp);
        __builtin_prefetch(&next->StepCosts[size_t(std::max<int8_t>(node->FBackSlots[i], 0))]);
        __builtin_prefetch(&next->FBackSlots[0]);
        __builtin_prefetch(&next->Neighbours[3]);
    }
}

void TPathFinder::PrefetchLinks(const TPathNode* node) {
    if (!node) return;
    __builtin_prefetch(&node->FSearchStamp);
    __builtin_prefetch(&node->FBackSlots[0]);
    __builtin_prefetch(&node->Neighbours[3]);
}

void TPathFinder::Reach(TPathNode* node) {
    if (node->FSearchStamp == FSearchStamp) return;
    node->Reset(false);
    node->FInOpen = false;
    node->FInClosed = false;
    node->FSearchStamp = FSearchStamp;
}

inline void TPathFinder::AppendOpen(TPathNode* node) {
    node->FOpenSeq = uint32_t(OpenList.size());
    OpenList.push_back(node);
    ++FOpenCount;
    node->FInOpen = true;
    QueueOpen(node);
}

inline void TPathFinder::QueueOpen(TPathNode* node) {
    const int32_t totalCost = node->GetTotalCost();
    if (FUseBuckets && totalCost >= 0 && totalCost < ImpossibleCost) {
        std::vector<uint32_t>& places = FBuckets[size_t(totalCost)].Places;
        if (places.empty() || places.back() <= node->FOpenSeq) [[likely]]
            places.push_back(node->FOpenSeq);
        else
            places.insert(std::upper_bound(places.begin() + ptrdiff_t(FBuckets[size_t(totalCost)].Head),
                                           places.end(), node->FOpenSeq),
                          node->FOpenSeq);
        FLowBucket = std::min(FLowBucket, totalCost);
        FHighBucket = std::max(FHighBucket, totalCost);
        return;
    }
    QueueOnHeap(node, totalCost);
}

void TPathFinder::QueueOnHeap(TPathNode* node, int32_t totalCost) {
    if (FUseBuckets) LeaveBuckets();
    FOpenQueue.push_back(HeapKey(totalCost, node->FOpenSeq));
    std::push_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
}

void TPathFinder::ClearQueue() {
    FOpenQueue.clear();
    for (int32_t t = FLowBucket; t <= FHighBucket; ++t) FBuckets[size_t(t)].Clear();
    FUseBuckets = ImpossibleCost > 0 && ImpossibleCost <= MaxBuckets;
    if (FUseBuckets && FBuckets.size() < size_t(ImpossibleCost)) FBuckets.resize(size_t(ImpossibleCost));
    FLowBucket = FUseBuckets ? ImpossibleCost : 0;
    FHighBucket = -1;
}

void TPathFinder::LeaveBuckets() {
    for (int32_t t = FLowBucket; t <= FHighBucket; ++t) {
        TBucket& bucket = FBuckets[size_t(t)];
        for (size_t i = bucket.Head; i < bucket.Places.size(); ++i) FOpenQueue.push_back(HeapKey(t, bucket.Places[i]));
        bucket.Clear();
    }
    std::make_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
    FUseBuckets = false;
    FLowBucket = 0;
    FHighBucket = -1;
}

TPathNode* TPathFinder::PickOpen(uint32_t& seq) {
    while (FUseBuckets && FLowBucket <= FHighBucket) {
        TBucket& bucket = FBuckets[size_t(FLowBucket)];
        if (bucket.Empty()) {
            bucket.Clear();
            ++FLowBucket;
            continue;
        }
        seq = bucket.Places[bucket.Head++];
        // The next node of the bucket is most likely the next one expanded:
        // its links are asked for while this one is.
        if (!bucket.Empty()) PrefetchLinks(OpenList[bucket.Places[bucket.Head]]);
        // Every total here is below the ceiling.
        TPathNode* node = OpenList[seq];
        if (node && node->TotalCost == FLowBucket) return node;
    }
    while (!FOpenQueue.empty()) {
        const uint64_t key = FOpenQueue.front();
        seq = uint32_t(key);
        const int32_t totalCost = int32_t(uint32_t(key >> 32) ^ 0x80000000u);
        TPathNode* node = OpenList[seq];
        if (node && node->TotalCost == totalCost) {
            if (totalCost >= ImpossibleCost) return nullptr;
            std::pop_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
            FOpenQueue.pop_back();
            return node;
        }
        std::pop_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
        FOpenQueue.pop_back();
    }
    return nullptr;
}

void TPathFinder::MoveToClosed(TPathNode* node, uint32_t seq) {
    OpenList[seq] = nullptr;
    --FOpenCount;
    node->FInOpen = false;
    ClosedList.push_back(node);
    node->FInClosed = true;
}

inline int32_t TPathFinder::StepInto(TPathNode* from, size_t i) {
    TPathNode* to = from->Neighbours[i];
    const int8_t back = from->FBackSlots[i];
    // The slot that holds `from` is known unless the link is one-way or
    // joins a node to itself (neither keeps a back slot: asked, and
    // reported, the long way).
    if (back >= 0) {
        const size_t slot = size_t(back);
        // A cost cached since this finder's last clearing, or a lasting one
        // marked since the last dropping, is what TPathNode::GetSlotCost
        // would answer: taken as it is. The node's other cached costs are
        // brought up to date when one of them is asked for (clearing again
        // what an older clearing cleared changes nothing).
        // The lasting costs are tested first: they answer most steps, most
        // often on a node whose other costs are of an older clearing.
        const int32_t cost = to->StepCosts[slot];
        if (cost != TPathNode::NoStepCost && to->Finder == this &&
            ((to->FLastingStamp == FLastingStamp && (to->FLastingSlots >> slot & 1u)) ||
             to->FCacheStamp == FCacheStamp))
            return cost;
        // A step whose kept answer left a reason, while the place of the
        // reason is known, most often the next most common.
        if (FReasonFieldAsked == FCallbacksAsked && FReasonField && KeptReasonLasts(to, slot))
            return LeaveKeptReason(to, slot, FReasonField);
        return StepIntoUncached(to, slot, from);
    }
    return to->GetNodeCost(from);
}

inline bool TPathFinder::KeptReasonLasts(const TPathNode* to, size_t slot) const {
    return to->Finder == this && to->FLastingStamp == FLastingStamp && (to->FReasonSlots >> slot & 1u);
}

inline int32_t TPathFinder::LeaveKeptReason(TPathNode* to, size_t slot, int32_t* field) {
    to->SyncCache();
    if (to->StepCosts[slot] != TPathNode::NoStepCost) return to->StepCosts[slot];
    const TPathNode::TReasonStep& step = to->FReasonSteps[to->FReasonPlaces[slot]];
    *field = step.Reason;
    to->StepCosts[slot] = step.Cost;
    to->FCachedSlots = std::max(to->FCachedSlots, uint8_t(slot + 1));
    LastingCost = false;
    return step.Cost;
}

bool TPathFinder::Search(TPathNode* start, TPathNode* end, std::vector<TPathNode*>& route, bool reset,
                         bool noShortcut) {
    bool found = false;
    route.clear();
    if (!start || !end) return false;
    StartNode = start;
    EndNode = end;
    OpenList.clear();
    ClosedList.clear();
    PathList.clear();
    ClearQueue();
    FOpenCount = 0;
    // Every node is reset, each when the search first reaches it; the
    // cached step costs are cleared the same way, when first asked.
    NewStamps(reset);
    // The caller may have set other step costs since the last search.
    FReasonFieldAsked = 0;

    // The start leaves the open list before anything is picked: it is
    // never evaluated (an evaluated start would count as the closest node).
    Reach(start);
    start->FOpenSeq = 0;
    OpenList.push_back(start);
    FOpenCount = 1;
    start->FInOpen = true;
    for (size_t i = 0, links = start->FLinkCount; i < links; ++i) {
        TPathNode* next = start->Neighbours[i];
        if (StepInto(start, i) >= ImpossibleCost) continue;
        // A start linked to itself is costed (and reported) like any link,
        // but never becomes its own parent: its path cost would never end.
        if (next == start) continue;
        Reach(next);
        next->Parent = start;
        if (!noShortcut && next == end) {
            BuildPath();
            found = true;
            break;
        }
        AppendOpen(next);
    }
    MoveToClosed(start, 0);

    while (!found && FOpenCount > 0) {
        uint32_t seq = 0;
        TPathNode* best = PickOpen(seq);
        if (!best) {
            CloseUpOpenList();
            UProfiler::WriteLog({"TPathFinder.Search",
                                 "OpenList has candidates, but all nodes have an impossible cost: Unable to find "
                                 "next node"},
                                3);
            route.clear();
            return false;
        }
        MoveToClosed(best, seq);
        if (best == end) {
            BuildPath();
            found = true;
        }
        PrefetchNeighbours(best);
        for (size_t i = 0, links = best->FLinkCount; i < links; ++i) {
            TPathNode* next = best->Neighbours[i];
            const int32_t step = StepInto(best, i);
            if (step >= ImpossibleCost) continue;
            Reach(next);
            if (next->FInClosed) continue;
            // The path cost through best is one step on top of best's final
            // one, the step just asked (and cached).
            const int32_t pathCost = Wrap(int64_t(step) + best->PathCost);
            if (!next->FInOpen) {
                SetParent(next, best, pathCost);
                if (next->TotalCost < ImpossibleCost) AppendOpen(next);
            } else if (pathCost < next->PathCost) {
                SetParent(next, best, pathCost);
                QueueOpen(next);
            }
        }
    }

    CloseUpOpenList();
    if (!found) {
        PathList.clear();
        for (TPathNode* node = GetClosestNode(); node; node = node == start ? nullptr : node->Parent)
            PathList.push_back(node);
    }
    route.assign(PathList.rbegin(), PathList.rend());
    return found;
}

int32_t* TPathFinder::ReasonField() {
    if (FReasonFieldAsked != FCallbacksAsked) {
        // GetSlotCost leaves a kept reason only with a step cost, a table
        // and kept costs to read.
        const bool leaves = KeptCosts.ReasonField && KeptCosts.LeaveReason && KeptCosts.Read && CostTable != 0 &&
                            OnGetNodeCost;
        FReasonField = leaves ? KeptCosts.ReasonField(KeptCosts.Context, CostTable) : nullptr;
        FReasonFieldAsked = FCallbacksAsked;
    }
    return FReasonField;
}

int32_t TPathFinder::StepIntoUncached(TPathNode* to, size_t slot, TPathNode* from) {
    // A step of this finder whose kept answer left a reason, while the
    // answer lasts: answered as TPathNode::GetSlotCost answers it, the
    // reason written where leaving it writes it, without asking.
    if (KeptReasonLasts(to, slot))
        if (int32_t* field = ReasonField()) return LeaveKeptReason(to, slot, field);
    return to->GetSlotCost(slot, from);
}

void TPathFinder::ClearLinks() {
    // A node links only to nodes of its own finder: when every node here is
    // this finder's, emptying every node's slots leaves no back slot to
    // mend elsewhere.
    const bool own = std::all_of(FItems.begin(), FItems.end(),
                                 [this](const std::unique_ptr<TPathNode>& node) { return node->Finder == this; });
    if (!own) {
        for (const std::unique_ptr<TPathNode>& node : FItems) node->ClearNeighbours();
        return;
    }
    for (const std::unique_ptr<TPathNode>& node : FItems) {
        node->Neighbours.fill(nullptr);
        node->FBackSlots.fill(-1);
        node->FLinkCount = 0;
    }
    DropLastingCosts();
}

bool TPathFinder::RelinkAll(const std::vector<int32_t>& targets, const std::vector<uint32_t>& ends) {
    const int32_t count = Count();
    if (ends.size() != size_t(count) || (count > 0 && ends.back() > targets.size())) return false;
    for (int32_t i = 0; i < count; ++i)
        if (FItems[size_t(i)]->UID != i || FItems[size_t(i)]->Finder != this) return false;
    // The slots AddNeighborByUID would fill: a UID of no node, a node
    // already linked and a node beyond the last slot are refused, as there.
    const auto eachLink = [&](int32_t i, auto&& take) {
        TPathNode* node = FItems[size_t(i)].get();
        int32_t filled = 0;
        for (uint32_t k = i == 0 ? 0 : ends[size_t(i) - 1]; k < ends[size_t(i)]; ++k) {
            const int32_t uid = targets[k];
            if (uid < 0 || uid >= count || filled == TPathNode::MaxNeighbours) continue;
            TPathNode* target = FItems[size_t(uid)].get();
            if (std::find(node->Neighbours.begin(), node->Neighbours.begin() + filled, target) !=
                node->Neighbours.begin() + filled)
                continue;
            take(node, filled++, target);
        }
        return filled;
    };
    bool same = true;
    for (int32_t i = 0; i < count && same; ++i) {
        TPathNode* node = FItems[size_t(i)].get();
        // Compared before the slot is read as filled: the slots are
        // compared in order, each against the links taken before it.
        const int32_t filled = eachLink(i, [&](TPathNode*, int32_t slot, TPathNode* target) {
            same = same && slot < node->FLinkCount && node->Neighbours[size_t(slot)] == target;
        });
        same = same && filled == node->FLinkCount;
    }
    if (same) return true;
    ClearLinks();
    for (int32_t i = 0; i < count; ++i)
        FItems[size_t(i)]->FLinkCount = uint8_t(eachLink(i, [](TPathNode* node, int32_t slot, TPathNode* target) {
            node->Neighbours[size_t(slot)] = target;
        }));
    // Each end learns where the other holds it, as LinkSlot would have
    // told both ends of a link made in either order.
    for (const std::unique_ptr<TPathNode>& node : FItems)
        for (size_t i = 0, links = node->FLinkCount; i < links; ++i) {
            const TPathNode* other = node->Neighbours[i];
            if (other == node.get()) continue;
            for (size_t k = 0, back = other->FLinkCount; k < back; ++k)
                if (other->Neighbours[k] == node.get()) {
                    node->FBackSlots[i] = int8_t(k);
                    break;
                }
        }
    return true;
}

TPathFinder::~TPathFinder() {
    Clear();
}

void TPathFinder::Reserve(int32_t count) {
    FItems.reserve(size_t(std::max(count, 0)));
}

void TPathFinder::DropLastingCosts() {
    // After 2^32 drops the age comes round again: every mark is then
    // dropped for real.
    if (++FLastingStamp == 0)
        for (int32_t i = 0; i < Count(); ++i) {
            Get(i)->FLastingSlots = 0;
            Get(i)->FReasonSlots = 0;
            Get(i)->FReasonSteps.clear();
            Get(i)->FLastingStamp = 0;
        }
}

void TPathFinder::NewStamps(bool clearCache) {
    // Lasting costs hold only for searches with the table they came from.
    if (CostTable == 0 || CostTable != FLastingTable) {
        DropLastingCosts();
        FLastingTable = CostTable;
    }
    // After 2^32 searches a stamp comes round again: every node is then
    // reset for real, once, and stamped with the new value.
    if (++FSearchStamp == 0)
        for (int32_t i = 0; i < Count(); ++i) {
            TPathNode* node = Get(i);
            node->Reset(false);
            node->FInOpen = node->FInClosed = false;
            node->FSearchStamp = 0;
        }
    if (clearCache && ++FCacheStamp == 0)
        for (int32_t i = 0; i < Count(); ++i) Get(i)->Reset(true);
}

void TPathFinder::CloseUpOpenList() {
    OpenList.erase(std::remove(OpenList.begin(), OpenList.end(), nullptr), OpenList.end());
}

void TPathFinder::BuildPath() {
    PathList.clear();
    PathList.push_back(EndNode);
    for (TPathNode* node = EndNode; node != StartNode && node->Parent; node = node->Parent)
        PathList.push_back(node->Parent);
}

TPathNode* TPathFinder::GetClosestNode() {
    TPathNode* closest = StartNode;
    int32_t lowest = StartNode->Estimate;
    for (int32_t i = 0; i < Count(); ++i) {
        TPathNode* node = Get(i);
        // A node this search has not reached holds no estimate.
        if (node->FSearchStamp == FSearchStamp && node->Estimate < lowest) {
            closest = node;
            lowest = node->Estimate;
        }
    }
    return closest;
}
