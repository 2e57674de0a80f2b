// The route finder over the region graph: one node per region, linked to the
// regions a faction may step into, and a best-first search with an open and a
// closed list, a step cost asked of the caller, an optional straight-line
// estimate and a ceiling at which a step or a route no longer counts.
//
// Each faction owns one finder with a node per region definition; the unit
// that asks for a route installs its own step cost just before searching.
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPathFinder;

// One region of the graph. UID is the region UID (-1 until set), Name the
// region's name.
class TPathNode : public TUIDObject {
public:
    static constexpr int32_t MaxNeighbours = 32;
    // A total cost or estimate not yet evaluated.
    static constexpr int32_t NotEvaluated = 2147483647;
    // A cached step cost not yet computed.
    static constexpr int32_t NoStepCost = int32_t(0x80000000);

    // A node of the finder with UID -1, every slot empty and no cached cost.
    explicit TPathNode(TPathFinder* finder);

    int32_t TotalCost = NotEvaluated; // path cost plus estimate
    int32_t PathCost = 0;             // from the start along the parents
    int32_t Estimate = NotEvaluated;  // remaining cost guessed
    TPathNode* Parent = nullptr;      // best predecessor found so far
    // Cost of the step into this node from the neighbour in the same slot.
    std::array<int32_t, MaxNeighbours> StepCosts;
    TPathFinder* Finder;
    std::array<TPathNode*, MaxNeighbours> Neighbours; // empty slots are null
    int32_t X = 0, Y = 0;                             // the region's centre

    // Links the node of that UID of the same finder into the lowest empty
    // slot; false when the slots are full, the node is already linked or the
    // finder has no such node (each logged when `log` is set).
    bool AddNeighborByUID(int32_t uid, bool log);
    // The cost of the step from `from` into this node: cached per slot when
    // `from` is a neighbour, asked afresh (not cached) over a one-way link,
    // 1 when the finder has no step cost.
    int32_t GetNodeCost(TPathNode* from);
    // Forgets the search state, and the cached step costs when asked.
    void Reset(bool clearCache);

    // The path cost along the parent chain.
    int32_t GetPathCost();
    // The straight-line distance to the end node times the distance factor,
    // truncated; 0 when the finder uses no estimate.
    int32_t GetEstimate();
    // Sets the path cost, then the estimate, then the total.
    void CalcCosts();
    // The total, evaluated on first use.
    int32_t GetTotalCost();

private:
    friend class TPathFinder;
    // Membership of the current search's lists: the lists keep their order,
    // these answer "is it in there" without a scan.
    bool FInOpen = false;
    bool FInClosed = false;
    // Place in the open list's order: among equal totals the lowest is
    // expanded first.
    uint32_t FOpenSeq = 0;
};

// The step cost of a move from one node into another.
using TNodeCostEvent = std::function<int32_t(TPathNode* from, TPathNode* to)>;

// The finder owns its nodes, kept sorted by ascending UID.
class TPathFinder : public TObjectList<TPathNode> {
public:
    TPathFinder(float distanceFactor, int32_t impossibleCost, bool useEstimate);
    // The nodes point back at their finder: it stays where it was made.
    TPathFinder(const TPathFinder&) = delete;
    TPathFinder& operator=(const TPathFinder&) = delete;
    TPathFinder(TPathFinder&&) = delete;
    TPathFinder& operator=(TPathFinder&&) = delete;

    std::vector<TPathNode*> OpenList;   // reached, not yet expanded, in order
    std::vector<TPathNode*> ClosedList; // expanded
    std::vector<TPathNode*> PathList;   // the last route, end node first
    TPathNode* EndNode = nullptr;
    TPathNode* StartNode = nullptr;
    int32_t ImpossibleCost;
    float DistanceFactor;
    TNodeCostEvent OnGetNodeCost; // may be empty
    bool UseEstimate;

    // Appends the node (taking it from the caller) and re-sorts by UID; the
    // index it was appended at. A node of a UID already present stays with
    // the caller (logged when `log` is set) and -1 is returned.
    int32_t Add(std::unique_ptr<TPathNode>& node, bool log);
    TPathNode* GetNodeByUID(int32_t uid) const;
    TPathNode* GetNode(int32_t index) const { return Get(index); }

    // Clears `route`, searches from the region startUid to endUid and writes
    // the route's region UIDs, start first: the whole route when the end was
    // reached (true), else the route to the closest node reached (false).
    bool Find(int32_t startUid, int32_t endUid, TIntList& route, bool reset, bool noShortcut);
    // The search itself: the route as nodes, start first. `reset` also
    // clears the cached step costs; without `noShortcut` an end next to the
    // start is taken at once.
    bool Search(TPathNode* start, TPathNode* end, std::vector<TPathNode*>& route, bool reset, bool noShortcut);

private:
    // The open nodes ordered by total cost, then by their place in the open
    // list; an entry whose total is no longer the node's, or whose node left
    // the open list, is dropped when it comes up.
    struct TOpenEntry {
        int32_t Total;
        uint32_t Seq;
        TPathNode* Node;
    };
    std::vector<TOpenEntry> FOpenQueue;
    uint32_t FNextSeq = 0;

    // Evaluates the node's total and appends it to the open list.
    void AppendOpen(TPathNode* node);
    void QueueOpen(TPathNode* node);
    // The open node of the lowest total, the earliest opened among equals;
    // null when no open node is below the impossible cost.
    TPathNode* PickOpen();
    void MoveToClosed(TPathNode* node);
    // The path list from the end node back along the parents to the start.
    void BuildPath();
    // From the start, the node of the lowest estimate below NotEvaluated,
    // lowest UID first.
    TPathNode* GetClosestNode();
};
