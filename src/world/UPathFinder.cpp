#include "world/UPathFinder.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"

#include <algorithm>
#include <cmath>

namespace {

// Sums wrap as 32-bit integers.
int32_t Wrap(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

} // namespace

// ---- TPathNode -------------------------------------------------------------------

TPathNode::TPathNode(TPathFinder* finder) : Finder(finder) {
    UID = -1;
    StepCosts.fill(NoStepCost);
    Neighbours.fill(nullptr);
}

bool TPathNode::AddNeighborByUID(int32_t uid, bool log) {
    int32_t empty = -1;
    for (int32_t i = 0; i < MaxNeighbours && empty < 0; ++i)
        if (!Neighbours[size_t(i)]) empty = i;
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
    Neighbours[size_t(empty)] = node;
    return true;
}

int32_t TPathNode::GetNodeCost(TPathNode* from) {
    if (from->UID == UID)
        UProfiler::WriteLog({"TPathNode.GetNodeCost", "The Node of UID", UID,
                             "is adjacent to itself! Check the region files for an erroneous linkage or jumplink."},
                            2);
    const TNodeCostEvent* cost = Finder && Finder->OnGetNodeCost ? &Finder->OnGetNodeCost : nullptr;
    // Slots fill from the lowest: the first empty one ends the links.
    for (size_t i = 0; i < size_t(MaxNeighbours) && Neighbours[i]; ++i) {
        if (Neighbours[i] != from) continue;
        // Costs cached before the finder's last clearing count as none.
        if (Finder && FCacheStamp != Finder->FCacheStamp) {
            std::fill_n(StepCosts.begin(), FCachedSlots, NoStepCost);
            FCachedSlots = 0;
            FCacheStamp = Finder->FCacheStamp;
        }
        if (StepCosts[i] != NoStepCost) return StepCosts[i];
        if (!cost) return 1;
        StepCosts[i] = (*cost)(from, this);
        FCachedSlots = std::max(FCachedSlots, uint8_t(i + 1));
        return StepCosts[i];
    }
    // A one-way link: asked each time. Without a step cost every step costs
    // 1 here too.
    return cost ? (*cost)(from, this) : 1;
}

void TPathNode::Reset(bool clearCache) {
    if (clearCache) {
        StepCosts.fill(NoStepCost);
        FCachedSlots = 0;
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
    if (node->UID != -1 && GetNodeByUID(node->UID)) {
        if (log)
            UProfiler::WriteLog(
                {"TPathFinder.Add", "The UID", node->UID, "is already registered into the pathfinder"}, 2);
        return -1;
    }
    // Nodes come in ascending UID order when a finder is built: the list is
    // then already sorted.
    const bool sorted = Count() == 0 || Get(Count() - 1)->UID <= node->UID;
    const int32_t index = TObjectList<TPathNode>::Add(std::move(node));
    if (!sorted) Sort(UGlobProc::CompareUID);
    return index;
}

TPathNode* TPathFinder::GetNodeByUID(int32_t uid) const {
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
    // the next: asking for all of them at once overlaps the waits.
    for (const TPathNode* next : node->Neighbours) {
        if (!next) break;
        const char* bytes = reinterpret_cast<const char*>(next);
        __builtin_prefetch(bytes);
        __builtin_prefetch(&next->FSearchStamp);
        __builtin_prefetch(&next->StepCosts[0]);
        __builtin_prefetch(&next->Neighbours[0]);
    }
}

void TPathFinder::Reach(TPathNode* node) {
    if (node->FSearchStamp == FSearchStamp) return;
    node->Reset(false);
    node->FInOpen = false;
    node->FInClosed = false;
    node->FSearchStamp = FSearchStamp;
}

void TPathFinder::AppendOpen(TPathNode* node) {
    node->FOpenSeq = uint32_t(OpenList.size());
    OpenList.push_back(node);
    FLiveKeys.push_back(NoOpenKey);
    ++FOpenCount;
    node->FInOpen = true;
    QueueOpen(node);
}

void TPathFinder::QueueOpen(TPathNode* node) {
    // Flipping the sign bit orders signed totals as unsigned numbers.
    const uint64_t total = uint32_t(node->GetTotalCost()) ^ 0x80000000u;
    const uint64_t key = total << 32 | node->FOpenSeq;
    FLiveKeys[node->FOpenSeq] = key;
    FOpenQueue.push_back(key);
    std::push_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
}

TPathNode* TPathFinder::PickOpen() {
    while (!FOpenQueue.empty()) {
        const uint64_t key = FOpenQueue.front();
        const uint32_t seq = uint32_t(key);
        if (FLiveKeys[seq] == key) {
            if (int32_t(uint32_t(key >> 32) ^ 0x80000000u) >= ImpossibleCost) return nullptr;
            std::pop_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
            FOpenQueue.pop_back();
            return OpenList[seq];
        }
        std::pop_heap(FOpenQueue.begin(), FOpenQueue.end(), std::greater<>());
        FOpenQueue.pop_back();
    }
    return nullptr;
}

void TPathFinder::MoveToClosed(TPathNode* node) {
    OpenList[node->FOpenSeq] = nullptr;
    FLiveKeys[node->FOpenSeq] = NoOpenKey;
    --FOpenCount;
    node->FInOpen = false;
    ClosedList.push_back(node);
    node->FInClosed = true;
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
    FOpenQueue.clear();
    FLiveKeys.clear();
    FOpenCount = 0;
    // Every node is reset, each when the search first reaches it; the
    // cached step costs are cleared the same way, when first asked.
    NewStamps(reset);

    // The start leaves the open list before anything is picked: it is
    // never evaluated (an evaluated start would count as the closest node).
    Reach(start);
    start->FOpenSeq = 0;
    OpenList.push_back(start);
    FLiveKeys.push_back(NoOpenKey);
    FOpenCount = 1;
    start->FInOpen = true;
    for (TPathNode* next : start->Neighbours) {
        if (!next) break;
        if (next->GetNodeCost(start) >= ImpossibleCost) continue;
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
    MoveToClosed(start);

    while (!found && FOpenCount > 0) {
        TPathNode* best = PickOpen();
        if (!best) {
            CloseUpOpenList();
            UProfiler::WriteLog({"TPathFinder.Search",
                                 "OpenList has candidates, but all nodes have an impossible cost: Unable to find "
                                 "next node"},
                                3);
            route.clear();
            return false;
        }
        MoveToClosed(best);
        if (best == end) {
            BuildPath();
            found = true;
        }
        PrefetchNeighbours(best);
        for (TPathNode* next : best->Neighbours) {
            if (!next) break;
            if (next->GetNodeCost(best) >= ImpossibleCost) continue;
            Reach(next);
            if (next->FInClosed) continue;
            if (!next->FInOpen) {
                next->Parent = best;
                next->CalcCosts();
                if (next->TotalCost < ImpossibleCost) AppendOpen(next);
            } else {
                TPathNode* former = next->Parent;
                next->Parent = best;
                if (next->GetPathCost() < next->PathCost) {
                    next->CalcCosts();
                    QueueOpen(next);
                } else {
                    next->Parent = former;
                }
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

void TPathFinder::NewStamps(bool clearCache) {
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
