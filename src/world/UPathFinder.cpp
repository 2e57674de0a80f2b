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
        if (StepCosts[i] != NoStepCost) return StepCosts[i];
        if (!cost) return 1;
        StepCosts[i] = (*cost)(from, this);
        return StepCosts[i];
    }
    // A one-way link: asked each time. Without a step cost every step costs
    // 1 here too.
    return cost ? (*cost)(from, this) : 1;
}

void TPathNode::Reset(bool clearCache) {
    if (clearCache) StepCosts.fill(NoStepCost);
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
    std::vector<TPathNode*> nodes;
    const bool found = Search(start, end, nodes, reset, noShortcut);
    for (const TPathNode* node : nodes)
        route.AddValue(node->UID);
    return found;
}

void TPathFinder::AppendOpen(TPathNode* node) {
    OpenList.push_back(node);
    node->FInOpen = true;
    node->FOpenSeq = FNextSeq++;
    QueueOpen(node);
}

namespace {

// Heap order: the lowest total on top, then the earliest opened.
bool LaterOut(int32_t totalA, uint32_t seqA, int32_t totalB, uint32_t seqB) {
    return totalA != totalB ? totalA > totalB : seqA > seqB;
}

} // namespace

void TPathFinder::QueueOpen(TPathNode* node) {
    FOpenQueue.push_back({node->GetTotalCost(), node->FOpenSeq, node});
    std::push_heap(FOpenQueue.begin(), FOpenQueue.end(), [](const TOpenEntry& a, const TOpenEntry& b) {
        return LaterOut(a.Total, a.Seq, b.Total, b.Seq);
    });
}

TPathNode* TPathFinder::PickOpen() {
    const auto later = [](const TOpenEntry& a, const TOpenEntry& b) {
        return LaterOut(a.Total, a.Seq, b.Total, b.Seq);
    };
    while (!FOpenQueue.empty()) {
        const TOpenEntry top = FOpenQueue.front();
        if (top.Node->FInOpen && top.Total == top.Node->TotalCost)
            return top.Total < ImpossibleCost ? top.Node : nullptr;
        std::pop_heap(FOpenQueue.begin(), FOpenQueue.end(), later);
        FOpenQueue.pop_back();
    }
    return nullptr;
}

void TPathFinder::MoveToClosed(TPathNode* node) {
    for (size_t i = 0; i < OpenList.size(); ++i)
        if (OpenList[i] == node) {
            OpenList.erase(OpenList.begin() + std::ptrdiff_t(i));
            break;
        }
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
    FNextSeq = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TPathNode* node = Get(i);
        node->Reset(reset);
        node->FInOpen = false;
        node->FInClosed = false;
    }

    // The start leaves the open list before anything is picked: it is
    // never evaluated (an evaluated start would count as the closest node).
    OpenList.push_back(start);
    start->FInOpen = true;
    for (TPathNode* next : start->Neighbours) {
        if (!next) break;
        if (next->GetNodeCost(start) >= ImpossibleCost) continue;
        // A start linked to itself is costed (and reported) like any link,
        // but never becomes its own parent: its path cost would never end.
        if (next == start) continue;
        next->Parent = start;
        if (!noShortcut && next == end) {
            BuildPath();
            found = true;
            break;
        }
        AppendOpen(next);
    }
    MoveToClosed(start);

    while (!found && !OpenList.empty()) {
        TPathNode* best = PickOpen();
        if (!best) {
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
        for (TPathNode* next : best->Neighbours) {
            if (!next) break;
            if (next->GetNodeCost(best) >= ImpossibleCost || next->FInClosed) continue;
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

    if (!found) {
        PathList.clear();
        for (TPathNode* node = GetClosestNode(); node; node = node == start ? nullptr : node->Parent)
            PathList.push_back(node);
    }
    route.assign(PathList.rbegin(), PathList.rend());
    return found;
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
        if (node->Estimate < lowest) {
            closest = node;
            lowest = node->Estimate;
        }
    }
    return closest;
}
