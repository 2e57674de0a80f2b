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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPathFinder;

// One region of the graph. UID is the region UID (-1 until set), Name the
// region's name.
//
// A search steps into a node far more often than it expands one, and the
// nodes of a large map do not stay in the cache: a node starts on a cache
// line, the state a step into the node reads (stamps, marks, costs, parent,
// finder) fills the line after the inherited fields, the first cached step
// costs the next one, and a node's own links with their back slots come
// after, read only when the node is expanded.
class alignas(64) TPathNode : public TUIDObject {
    // The search state of a node is stamped with the search that set it: a
    // node the current search has not reached yet reads as reset, so a
    // search resets only the nodes it reaches.
    friend class TPathFinder;
    uint32_t FSearchStamp = 0; // the finder's search that set the state
    uint32_t FCacheStamp = 0;  // the finder's cache age of the step costs
    // The finder's age of the lasting step costs when this node's were
    // marked, and the marks: slots whose cached cost outlives a reset (see
    // TPathFinder::CostTable).
    uint32_t FLastingStamp = 0;
    uint32_t FLastingSlots = 0;
    // Membership of the current search's lists.
    bool FInOpen = false;
    bool FInClosed = false;
    // The slots below this one may hold a cached step cost.
    uint8_t FCachedSlots = 0;
    // The filled slots, the lowest ones (slots fill from the lowest and are
    // emptied all at once).
    uint8_t FLinkCount = 0;
    // The slots with an answer in FReasonSteps, marked as FLastingSlots.
    uint32_t FReasonSlots = 0;

    // Brings the cached step costs up to the finder's last clearing.
    void SyncCache();
    // The cost of the step from `from`, the neighbour in slot i.
    int32_t GetSlotCost(size_t i, TPathNode* from);
    // The same for a step neither cached nor kept with its reason: read
    // from the kept costs, else asked of the step cost.
    [[gnu::noinline]] int32_t AskSlotCost(size_t i, TPathNode* from);
    // The lowest empty slot, -1 when every slot is filled.
    int32_t FirstEmptySlot() const;
    // Links the node into that empty slot, both ends learning their back
    // slots.
    void LinkSlot(int32_t empty, TPathNode* node);
    // Keeps the kept-costs answer of the slot that left that reason.
    void KeepReasonStep(int32_t slot, int32_t cost, int32_t reason);

public:
    static constexpr int32_t MaxNeighbours = 32;
    // A total cost or estimate not yet evaluated.
    static constexpr int32_t NotEvaluated = 2147483647;
    // A cached step cost not yet computed.
    static constexpr int32_t NoStepCost = int32_t(0x80000000);

    // A node of the finder with UID -1, every slot empty and no cached cost.
    explicit TPathNode(TPathFinder* finder);

    int32_t PathCost = 0;             // from the start along the parents
    int32_t TotalCost = NotEvaluated; // path cost plus estimate
    TPathNode* Parent = nullptr;      // best predecessor found so far
    TPathFinder* Finder;
    int32_t Estimate = NotEvaluated; // remaining cost guessed

private:
    // Place in the open list: among equal totals the lowest is expanded
    // first.
    uint32_t FOpenSeq = 0;

public:
    // Cost of the step into this node from the neighbour in the same slot.
    std::array<int32_t, MaxNeighbours> StepCosts;

private:
    // For each slot, the slot this node holds in that neighbour's links, -1
    // when the neighbour does not link back or is the node itself: the step from this node into
    // Neighbours[i] is cached in Neighbours[i]->StepCosts[FBackSlots[i]].
    // Both ends keep their slots in step (see ClearNeighbours). Beside the
    // first links, which are read with it when the node is expanded.
    std::array<int8_t, MaxNeighbours> FBackSlots;

public:
    std::array<TPathNode*, MaxNeighbours> Neighbours; // empty slots are null
    int32_t X = 0, Y = 0;                             // the region's centre

private:
    // The kept-costs answers that left a move-block reason, in the order
    // they were kept, kept as long as the lasting costs (see
    // TPathFinder::KeptCosts): such a step is not lasting, as the reason is
    // left again each time the step is asked afresh, but its answer need
    // not be read again.
    struct TReasonStep {
        int32_t Cost;
        int32_t Reason;
    };
    std::vector<TReasonStep> FReasonSteps;
    // For each slot of FReasonSlots, where its answer stands in
    // FReasonSteps (in the room the node's alignment leaves at its end).
    std::array<uint8_t, MaxNeighbours> FReasonPlaces;

public:

    // Links the node of that UID of the same finder into the lowest empty
    // slot; false when the slots are full, the node is already linked or the
    // finder has no such node (each logged when `log` is set).
    bool AddNeighborByUID(int32_t uid, bool log);
    // As AddNeighborByUID(node->UID, false) for a node of the same finder
    // when the finder's UIDs are unique, without looking the node up.
    bool AddNeighbor(TPathNode* node);
    // The cost of the step from `from` into this node: cached per slot when
    // `from` is a neighbour, asked afresh (not cached) over a one-way link,
    // 1 when the finder has no step cost.
    int32_t GetNodeCost(TPathNode* from);
    // Forgets the search state, and the cached step costs when asked.
    void Reset(bool clearCache);
    // Empties every slot.
    void ClearNeighbours();

    // The path cost along the parent chain.
    int32_t GetPathCost();
    // The straight-line distance to the end node times the distance factor,
    // truncated; 0 when the finder uses no estimate.
    int32_t GetEstimate();
    // Sets the path cost, then the estimate, then the total.
    void CalcCosts();
    // The total, evaluated on first use.
    int32_t GetTotalCost();
};

// The step cost of a move from one node into another.
using TNodeCostEvent = std::function<int32_t(TPathNode* from, TPathNode* to)>;

// The finder owns its nodes, kept sorted by ascending UID.
class TPathFinder : public TObjectList<TPathNode> {
public:
    TPathFinder(float distanceFactor, int32_t impossibleCost, bool useEstimate);
    ~TPathFinder() override;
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
    // The kept table the step costs come from, 0 for none. A step cost that
    // OnGetNodeCost marks as lasting (it sets LastingCost before answering)
    // holds for every search made with the same table: a search that resets
    // the cache keeps such costs while the table and the links stay as they
    // are, and asks again only for the others.
    uint64_t CostTable = 0;
    bool LastingCost = false;
    // A quicker way to the answers of that table, asked first for a step
    // not cached while CostTable is set: the cost of the step between the
    // regions of those UIDs when the table holds it, as OnGetNodeCost would
    // answer it (and doing what it would do), with `lasting` set as
    // OnGetNodeCost would set LastingCost; NoStepCost when only
    // OnGetNodeCost can tell. An answer that left a move-block reason sets
    // `reason` to it (it is left alone otherwise).
    // When LeaveReason is set, a step whose answer left a reason is not
    // read again while the lasting costs hold: LeaveReason is asked to
    // leave that reason as Read would leave it, with the table the answer
    // came from, and false (nothing left) sends the step to Read again.
    // A search meets a step whose answer left a reason far more often than
    // any other kind: ReasonField, when set, tells where LeaveReason would
    // leave a reason for that table, null when it would refuse. The finder
    // asks it again after anything else it asked of the caller (step costs,
    // kept costs, leaving), and until then writes such a step's reason there
    // itself, as LeaveReason would leave it.
    struct TKeptCosts {
        int32_t (*Read)(void* context, int32_t fromUid, int32_t toUid, bool& lasting, int32_t& reason) = nullptr;
        void* Context = nullptr;
        bool (*LeaveReason)(void* context, uint64_t table, int32_t reason) = nullptr;
        int32_t* (*ReasonField)(void* context, uint64_t table) = nullptr;
    };
    // The `reason` Read leaves alone.
    static constexpr int32_t NoKeptReason = INT32_MIN;
    TKeptCosts KeptCosts;

    // Appends the node (taking it from the caller) and re-sorts by UID; the
    // index it was appended at. A node of a UID already present stays with
    // the caller (logged when `log` is set) and -1 is returned.
    int32_t Add(std::unique_ptr<TPathNode>& node, bool log);
    TPathNode* GetNodeByUID(int32_t uid) const {
        // A faction's finder holds the regions 0 .. n - 1 at their own
        // index; in a list sorted by unique UID that node is the one the
        // search finds.
        if (uid >= 0 && uid < Count() && FItems[size_t(uid)]->UID == uid) return FItems[size_t(uid)].get();
        return FindNodeByUID(uid);
    }
    TPathNode* GetNode(int32_t index) const { return Get(index); }
    // Empties every node's slots (as ClearNeighbours on each node).
    void ClearLinks();
    // Links every node at once: node i to the nodes of the UIDs
    // targets[ends[i - 1]] .. targets[ends[i] - 1] (from 0 for node 0), in
    // order, as ClearLinks and then AddNeighborByUID(uid, false) for each
    // would link them; when the nodes are so linked already, nothing changes
    // (the lasting step costs stay). Only for a finder of n nodes of UIDs
    // 0 .. n - 1, each at its own index, given n lists: false, and nothing
    // done, for any other.
    bool RelinkAll(const std::vector<int32_t>& targets, const std::vector<uint32_t>& ends);
    // Room for that many nodes in the list.
    void Reserve(int32_t count);
    // Asks the memory for what expanding the node reads, its first links
    // and their back slots, which linking it reads too (a null is skipped:
    // an expanded node leaves a null in the open list).
    static void PrefetchLinks(const TPathNode* node);

    // Clears `route`, searches from the region startUid to endUid and writes
    // the route's region UIDs, start first: the whole route when the end was
    // reached (true), else the route to the closest node reached (false).
    bool Find(int32_t startUid, int32_t endUid, TIntList& route, bool reset, bool noShortcut);
    // The search itself: the route as nodes, start first. `reset` also
    // clears the cached step costs; without `noShortcut` an end next to the
    // start is taken at once.
    bool Search(TPathNode* start, TPathNode* end, std::vector<TPathNode*>& route, bool reset, bool noShortcut);

private:
    friend class TPathNode;
    // Stamps of the current search and of the current age of the cached
    // step costs: a node stamped otherwise holds the reset state, or no
    // cached cost (see TPathNode::FSearchStamp).
    uint32_t FSearchStamp = 0;
    uint32_t FCacheStamp = 0;
    // The age of the lasting step costs, renewed when the table changes or
    // a link is added or removed, and the table they came from.
    uint32_t FLastingStamp = 0;
    uint64_t FLastingTable = 0;
    // The open nodes ordered by total cost, then by their place in the open
    // list, each entry as one key (see HeapKey). An entry is live while the
    // node at its place is still open with the total of the entry: a node is
    // queued again only for a lower path cost, which gives it another total,
    // and an expanded node leaves a null at its place. A dead entry is
    // dropped when it comes up.
    std::vector<uint64_t> FOpenQueue;
    // While every queued total lies in 0 .. ImpossibleCost - 1, the queue is
    // kept by total instead: bucket t holds the places of the nodes queued
    // with total t, and no bucket below FLowBucket nor above FHighBucket
    // holds an entry. A total outside moves every entry into FOpenQueue for
    // the rest of the search.
    struct TBucket {
        // Ascending from Head: places mostly come in ascending order (a node
        // opened later has a higher place), so the lowest is taken off the
        // front and a place is most often appended.
        std::vector<uint32_t> Places;
        size_t Head = 0;
        bool Empty() const { return Head == Places.size(); }
        void Clear() {
            Places.clear();
            Head = 0;
        }
    };
    std::vector<TBucket> FBuckets;
    int32_t FLowBucket = 0;
    int32_t FHighBucket = -1;
    bool FUseBuckets = false;
    // During a search an expanded node leaves a null in the open list (its
    // place stays its place); the list is closed up when the search ends.
    int32_t FOpenCount = 0;
    // The route of a search as nodes, for Find.
    std::vector<TPathNode*> FRoute;

    // GetNodeByUID of a node not at the index of its UID: the sorted list
    // is searched.
    TPathNode* FindNodeByUID(int32_t uid) const;
    // Moves on to the stamps of a new search, with a new age of the cached
    // step costs when they are cleared.
    void NewStamps(bool clearCache);
    // The lasting step costs no longer hold.
    void DropLastingCosts();
    // Where a step whose kept answer left a reason leaves it again (see
    // TKeptCosts::ReasonField), null when only LeaveReason can; asked again
    // once anything was asked of the caller since.
    int32_t* FReasonField = nullptr;
    uint64_t FReasonFieldAsked = 0;
    // The callbacks of this finder asked so far, plus one: what a callback
    // may change, ReasonField is asked again for after it.
    uint64_t FCallbacksAsked = 1;

    // The cost of the step from the node into its neighbour in slot i.
    [[gnu::always_inline]] inline int32_t StepInto(TPathNode* from, size_t i);
    // The same for a step whose cost is not cached for this search: out of
    // line, as the search takes most steps from the cache.
    [[gnu::noinline]] int32_t StepIntoUncached(TPathNode* to, size_t slot, TPathNode* from);
    // The reason field, asked when not known.
    int32_t* ReasonField();
    // Whether the step into the node over that slot is this finder's, its
    // kept answer with a reason lasting.
    bool KeptReasonLasts(const TPathNode* to, size_t slot) const;
    // That step answered as TPathNode::GetSlotCost answers it, its reason
    // written in the field instead of left by LeaveReason.
    [[gnu::always_inline]] inline int32_t LeaveKeptReason(TPathNode* to, size_t slot, int32_t* field);
    // The node as the current search sees it: reset when this search has
    // not reached it yet.
    void Reach(TPathNode* node);
    // Asks the memory for the parts of the node's neighbours that the next
    // steps read.
    static void PrefetchNeighbours(const TPathNode* node);
    // Drops the nulls the expanded nodes left in the open list.
    void CloseUpOpenList();
    // Evaluates the node's total and appends it to the open list.
    void AppendOpen(TPathNode* node);
    void QueueOpen(TPathNode* node);
    // Queues the node by its key, kept by total no longer.
    void QueueOnHeap(TPathNode* node, int32_t totalCost);
    // The total (its sign bit flipped, which orders signed totals as
    // unsigned numbers) above the place in the open list.
    static uint64_t HeapKey(int32_t totalCost, uint32_t place) {
        return uint64_t(uint32_t(totalCost) ^ 0x80000000u) << 32 | place;
    }
    // Empties the queue, by total when the ceiling allows it.
    void ClearQueue();
    // Moves the entries kept by total into FOpenQueue.
    void LeaveBuckets();
    // The open node of the lowest total, the earliest opened among equals,
    // taken off the queue, and its place in the open list; null when no open
    // node is below the impossible cost.
    [[gnu::always_inline]] inline TPathNode* PickOpen(uint32_t& seq);
    // The node at that place of the open list into the closed list.
    void MoveToClosed(TPathNode* node, uint32_t seq);
    // The path list from the end node back along the parents to the start.
    void BuildPath();
    // From the start, the node of the lowest estimate below NotEvaluated,
    // lowest UID first.
    TPathNode* GetClosestNode();
};
