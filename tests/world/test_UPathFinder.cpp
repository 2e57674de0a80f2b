// The route finder over small graphs of our own: shortcuts, the impossible
// cost, ties, unreachable ends, the cached step costs, the estimate, and the
// refusals of nodes and links with their log lines.
#include "database/DbTest.h"

#include "world/UPathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A search's answer: the route with each node's path cost, then the open and
// closed lists.
std::string SearchAnswer(TPathFinder& finder, int32_t from, int32_t to, bool reset, bool noShortcut) {
    TIntList route;
    std::string text = finder.Find(from, to, route, reset, noShortcut) ? "found" : "not found";
    for (int32_t i = 0; i < route.Count(); ++i)
        text.append(" ")
            .append(std::to_string(route.GetValue(i)))
            .append("/")
            .append(std::to_string(finder.GetNodeByUID(route.GetValue(i))->PathCost));
    for (const std::vector<TPathNode*>* list : {&finder.OpenList, &finder.ClosedList}) {
        text += " |";
        for (const TPathNode* node : *list) text.append(" ").append(std::to_string(node->UID));
    }
    return text;
}

// Nodes 0 to side * side - 1 of a square grid, each linked to its
// neighbours right, down, left and up, in that order.
void BuildGrid(TPathFinder& finder, int32_t side) {
    for (int32_t uid = 0; uid < side * side; ++uid) {
        auto node = std::make_unique<TPathNode>(&finder);
        node->UID = uid;
        finder.Add(node, true);
    }
    for (int32_t uid = 0; uid < side * side; ++uid)
        for (const int32_t next : {uid % side < side - 1 ? uid + 1 : -1, uid + side < side * side ? uid + side : -1,
                                   uid % side > 0 ? uid - 1 : -1, uid >= side ? uid - side : -1})
            if (next >= 0) finder.GetNodeByUID(uid)->AddNeighborByUID(next, true);
}

// Nodes 0 to count - 1 with a step cost that counts its calls, lasting
// for two steps in three, impossible for some.
void BuildCounted(TPathFinder& finder, int32_t count, int32_t& calls) {
    for (int32_t uid = 0; uid < count; ++uid) {
        auto node = std::make_unique<TPathNode>(&finder);
        node->UID = uid;
        finder.Add(node, true);
    }
    finder.CostTable = 1;
    finder.OnGetNodeCost = [&calls, &finder](TPathNode* from, TPathNode* to) {
        ++calls;
        finder.LastingCost = (from->UID + to->UID) % 3 != 0;
        if ((from->UID * to->UID) % 11 == 5) return 3000;
        return 1 + (from->UID * 7 + to->UID) % 5;
    };
}

// Two finders of BuildCounted's nodes answer a run of searches alike, with
// as many steps asked, and hold the same links and cached costs.
void ExpectAnswersAlike(TPathFinder& one, int32_t& oneCalls, TPathFinder& other, int32_t& otherCalls) {
    for (const auto& [from, to, reset] : std::vector<std::array<int32_t, 3>>{
             {1, 30, 1}, {30, 1, 1}, {0, 35, 1}, {17, 2, 0}, {1, 30, 1}, {3, 22, 1}, {35, 0, 1}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        oneCalls = otherCalls = 0;
        EXPECT_EQ(SearchAnswer(one, from, to, reset != 0, true), SearchAnswer(other, from, to, reset != 0, true));
        EXPECT_EQ(oneCalls, otherCalls);
    }
    for (int32_t uid = 0; uid < one.Count(); ++uid) {
        const TPathNode* a = one.GetNodeByUID(uid);
        const TPathNode* b = other.GetNodeByUID(uid);
        for (size_t i = 0; i < size_t(TPathNode::MaxNeighbours); ++i) {
            EXPECT_EQ(a->Neighbours[i] ? a->Neighbours[i]->UID : -2, b->Neighbours[i] ? b->Neighbours[i]->UID : -2);
            EXPECT_EQ(a->StepCosts[i], b->StepCosts[i]) << uid << " slot " << i;
        }
    }
}

class PathFinderTest : public DbTest {
protected:
    // A finder as the factions make them: uniform-cost search, ceiling 3000.
    std::unique_ptr<TPathFinder> PF = std::make_unique<TPathFinder>(12.0f / 220.0f, 3000, false);
    // Starts over with an empty finder.
    void NewFinder(float factor = 12.0f / 220.0f, bool useEstimate = false) {
        PF = std::make_unique<TPathFinder>(factor, 3000, useEstimate);
    }
    // Step costs by (from, to); a pair not listed costs 1.
    std::map<std::pair<int32_t, int32_t>, int32_t> Costs;
    int32_t CostCalls = 0;

    // Nodes of UIDs 0 to count - 1.
    void AddNodes(int32_t count) {
        for (int32_t uid = 0; uid < count; ++uid) {
            auto node = std::make_unique<TPathNode>(PF.get());
            node->UID = uid;
            node->Name = std::string("R").append(std::to_string(uid));
            ASSERT_GE(PF->Add(node, true), 0);
        }
    }
    // Links both ways, a's slot first.
    void Link(int32_t a, int32_t b) {
        ASSERT_TRUE(PF->GetNodeByUID(a)->AddNeighborByUID(b, true));
        if (a != b) {
            ASSERT_TRUE(PF->GetNodeByUID(b)->AddNeighborByUID(a, true));
        }
    }
    // Both directions of a link cost the same.
    void SetCost(int32_t a, int32_t b, int32_t cost) {
        Costs[{a, b}] = cost;
        Costs[{b, a}] = cost;
    }
    void UseCosts() {
        PF->OnGetNodeCost = [this](TPathNode* from, TPathNode* to) {
            ++CostCalls;
            const auto it = Costs.find({from->UID, to->UID});
            return it == Costs.end() ? 1 : it->second;
        };
    }
    // The route as "0 2 1"; found reports the result.
    std::string Route(int32_t start, int32_t end, bool noShortcut, bool* found = nullptr, bool reset = true) {
        TIntList route;
        route.AddValue(77); // cleared by the search
        const bool reached = PF->Find(start, end, route, reset, noShortcut);
        if (found) *found = reached;
        std::string text;
        for (int32_t i = 0; i < route.Count(); ++i)
            text.append(i ? " " : "").append(std::to_string(route.GetValue(i)));
        return text;
    }
};

TEST_F(PathFinderTest, AnAdjacentEndIsTakenAtOnceUnlessShortcutsAreRefused) {
    // 0 - 1 costs 10, the detour 0 - 2 - 1 costs 2.
    AddNodes(3);
    Link(0, 1);
    Link(0, 2);
    Link(2, 1);
    SetCost(0, 1, 10);
    UseCosts();
    bool found = false;
    EXPECT_EQ(Route(0, 1, false, &found), "0 1");
    EXPECT_TRUE(found);
    EXPECT_EQ(Route(0, 1, true, &found), "0 2 1");
    EXPECT_TRUE(found);
    EXPECT_EQ(PF->GetNodeByUID(1)->PathCost, 2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, AStepOrRouteAtTheImpossibleCostDoesNotCount) {
    // A chain 0 - 1 - 2 with the costs of each row; no other way.
    struct Case {
        int32_t first, second;
        int32_t end;
        bool noShortcut;
        bool found;
        const char* route;
    };
    const Case cases[] = {
        {2999, 1, 1, true, true, "0 1"},   // the dearest usable step
        {3000, 1, 1, true, false, "0"},    // never taken, nothing reached
        {3000, 1, 1, false, false, "0"},   // not even as a shortcut
        {1, 2998, 2, true, true, "0 1 2"}, // a route of 2999
        {1, 2999, 2, true, false, "0 1"},  // a route of 3000: 2 is never opened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        NewFinder();
        AddNodes(3);
        Link(0, 1);
        Link(1, 2);
        Costs.clear();
        SetCost(0, 1, c.first);
        SetCost(1, 2, c.second);
        UseCosts();
        bool found = true;
        EXPECT_EQ(Route(0, c.end, c.noShortcut, &found), c.route);
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, WithoutAStepCostEveryLinkedStepCostsOne) {
    // 0 - 1 - 2 - 3 against 0 - 4 - 3: the fewer steps win.
    AddNodes(5);
    Link(0, 1);
    Link(1, 2);
    Link(2, 3);
    Link(0, 4);
    Link(4, 3);
    bool found = false;
    EXPECT_EQ(Route(0, 3, true, &found), "0 4 3");
    EXPECT_TRUE(found);
    EXPECT_EQ(PF->GetNodeByUID(3)->PathCost, 2);
    EXPECT_EQ(PF->GetNodeByUID(3)->StepCosts[0], TPathNode::NoStepCost); // nothing cached
    // A one-way link costs 1 as well.
    TPathNode* lone = PF->GetNodeByUID(2);
    EXPECT_EQ(PF->GetNodeByUID(4)->GetNodeCost(lone), 1);
}

TEST_F(PathFinderTest, EqualTotalsAreExpandedInTheOrderTheyWereOpened) {
    // 3 is reached through 1 and through 2 at the same cost: the neighbour
    // linked first to the start is opened first, expanded first, and stays
    // the parent.
    for (const auto& [first, route] : std::vector<std::pair<int32_t, std::string>>{{2, "0 2 3"}, {1, "0 1 3"}}) {
        NewFinder();
        AddNodes(4);
        Link(0, first);
        Link(0, 3 - first);
        Link(1, 3);
        Link(2, 3);
        EXPECT_EQ(Route(0, 3, true), route);
    }
}

TEST_F(PathFinderTest, AnUnreachableEndGivesTheRouteToTheLowestEvaluatedNode) {
    // 0 - 4 - 2 - 5 and 0 - 6 - 3; 1 is linked to nothing. Evaluated: 2 to 6,
    // the lowest of them 2.
    AddNodes(7);
    Link(0, 4);
    Link(4, 2);
    Link(2, 5);
    Link(0, 6);
    Link(6, 3);
    bool found = true;
    EXPECT_EQ(Route(0, 1, true, &found), "0 4 2");
    EXPECT_FALSE(found);
    // With nothing evaluated the start alone.
    EXPECT_EQ(Route(1, 0, false, &found), "1");
    EXPECT_FALSE(found);
}

TEST_F(PathFinderTest, StepCostsAreCachedPerLinkUntilAResetAsksOtherwise) {
    AddNodes(3);
    Link(0, 1);
    Link(1, 2);
    // A one-way link from 0 into 2: 2 does not hold 0.
    ASSERT_TRUE(PF->GetNodeByUID(0)->AddNeighborByUID(2, true));
    SetCost(0, 2, 5);
    UseCosts();
    TPathNode* n0 = PF->GetNodeByUID(0);
    TPathNode* n1 = PF->GetNodeByUID(1);
    TPathNode* n2 = PF->GetNodeByUID(2);
    EXPECT_EQ(n1->GetNodeCost(n0), 1);
    EXPECT_EQ(n1->GetNodeCost(n0), 1);
    EXPECT_EQ(CostCalls, 1); // linked both ways: asked once
    EXPECT_EQ(n2->GetNodeCost(n0), 5);
    EXPECT_EQ(n2->GetNodeCost(n0), 5);
    EXPECT_EQ(CostCalls, 3); // one-way: asked each time

    EXPECT_EQ(Route(0, 2, true), "0 1 2");
    // The link 0 - 1 becomes dear: a search that keeps the cache still goes
    // through 1, one that clears it does not.
    SetCost(0, 1, 100);
    EXPECT_EQ(Route(0, 2, true, nullptr, false), "0 1 2");
    EXPECT_EQ(Route(0, 2, true, nullptr, true), "0 2");
}

TEST_F(PathFinderTest, ASearchAfterOthersAnswersAsAFreshFinder) {
    // A 5 x 5 grid with dear and impossible links, and region 24 cut off:
    // one finder answers a run of searches, a new finder each one of them.
    // Every search leaves state in nodes the next one may not reach.
    const auto build = [this](TPathFinder& finder, int32_t& calls) {
        for (int32_t uid = 0; uid < 25; ++uid) {
            auto node = std::make_unique<TPathNode>(&finder);
            node->UID = uid;
            finder.Add(node, true);
        }
        for (int32_t uid = 0; uid < 24; ++uid) {
            if (uid % 5 < 4 && uid + 1 < 24) {
                finder.GetNodeByUID(uid)->AddNeighborByUID(uid + 1, true);
                finder.GetNodeByUID(uid + 1)->AddNeighborByUID(uid, true);
            }
            if (uid + 5 < 24) {
                finder.GetNodeByUID(uid)->AddNeighborByUID(uid + 5, true);
                finder.GetNodeByUID(uid + 5)->AddNeighborByUID(uid, true);
            }
        }
        finder.OnGetNodeCost = [&calls](TPathNode* from, TPathNode* to) {
            ++calls;
            if ((from->UID + to->UID) % 7 == 0) return 3000;
            return 1 + (from->UID * 3 + to->UID) % 4;
        };
    };
    const auto answer = SearchAnswer;
    TPathFinder reused(0.0f, 3000, false);
    int32_t reusedCalls = 0;
    build(reused, reusedCalls);
    const std::vector<std::array<int32_t, 3>> searches = {
        {0, 23, 1}, {12, 3, 0}, {20, 24, 1}, {0, 1, 0}, {23, 0, 1}, {7, 24, 0}, {18, 2, 1}, {2, 18, 1}};
    for (const auto& [from, to, noShortcut] : searches) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        TPathFinder fresh(0.0f, 3000, false);
        int32_t freshCalls = 0;
        build(fresh, freshCalls);
        reusedCalls = 0;
        EXPECT_EQ(answer(reused, from, to, true, noShortcut != 0), answer(fresh, from, to, true, noShortcut != 0));
        EXPECT_EQ(reusedCalls, freshCalls); // nothing cached before survives the reset
    }
    // Kept costs are kept for every node, reached by the last search or not.
    reusedCalls = 0;
    answer(reused, 0, 23, true, true);
    answer(reused, 20, 21, false, true);
    const int32_t first = reusedCalls;
    answer(reused, 0, 23, false, true);
    EXPECT_EQ(reusedCalls, first);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, NodesRelinkedAfterAClearAnswerAsAFinderLinkedSoFromTheStart) {
    // A 4 x 4 grid whose steps cost differently each way. A finder that has
    // searched, then had some nodes' links cleared and made again (in
    // another order, some now one-way), answers as a finder linked so from
    // the start: routes, path costs, the open and closed lists and the
    // number of costs asked.
    constexpr int32_t side = 4;
    std::vector<std::vector<int32_t>> links(side * side);
    for (int32_t uid = 0; uid < side * side; ++uid)
        for (const int32_t next : {uid % side < side - 1 ? uid + 1 : -1, uid + side < side * side ? uid + side : -1,
                                   uid % side > 0 ? uid - 1 : -1, uid >= side ? uid - side : -1})
            if (next >= 0) links[size_t(uid)].push_back(next);
    const auto build = [](TPathFinder& finder, const std::vector<std::vector<int32_t>>& lists, int32_t& calls) {
        for (int32_t uid = 0; uid < int32_t(lists.size()); ++uid) {
            auto node = std::make_unique<TPathNode>(&finder);
            node->UID = uid;
            finder.Add(node, true);
        }
        for (int32_t uid = 0; uid < int32_t(lists.size()); ++uid)
            for (const int32_t next : lists[size_t(uid)]) finder.GetNodeByUID(uid)->AddNeighborByUID(next, true);
        finder.OnGetNodeCost = [&calls](TPathNode* from, TPathNode* to) {
            ++calls;
            if (from->UID * to->UID == 30) return 3000;
            return 1 + (from->UID * 5 + to->UID * 3) % 4;
        };
    };
    const auto answer = [](TPathFinder& finder, int32_t from, int32_t to) {
        return SearchAnswer(finder, from, to, true, true);
    };
    const std::vector<std::array<int32_t, 2>> searches = {{0, 15}, {15, 0}, {5, 10}, {12, 3}, {6, 9}, {9, 4}};
    TPathFinder reused(0.0f, 3000, false);
    int32_t reusedCalls = 0;
    build(reused, links, reusedCalls);
    for (const auto& [from, to] : searches) answer(reused, from, to);
    // 5 drops its link to 6 (6 still leads to 5), 10 and 3 take theirs in
    // another order, and 9 drops every link.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> relinks = {
        {5, {1, 4, 9}}, {10, {11, 6, 9, 14}}, {3, {7, 2}}, {9, {}}};
    for (const auto& [uid, list] : relinks) {
        reused.GetNodeByUID(uid)->ClearNeighbours();
        links[size_t(uid)] = list;
        for (const int32_t next : list) reused.GetNodeByUID(uid)->AddNeighborByUID(next, true);
    }
    TPathFinder fresh(0.0f, 3000, false);
    int32_t freshCalls = 0;
    build(fresh, links, freshCalls);
    for (const auto& [from, to] : searches) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        reusedCalls = freshCalls = 0;
        EXPECT_EQ(answer(reused, from, to), answer(fresh, from, to));
        EXPECT_EQ(reusedCalls, freshCalls);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, LinksMadeAndClearedInBulkAnswerAsLinksMadeOneAtATime) {
    // 36 nodes; node 0 asks for 35 links (3 refused: its slots are full),
    // others ask for a link twice, to themselves, one way or to a UID the
    // finder lacks. One finder links by UID and clears node by node, the
    // other links the nodes it was handed and clears every node at once;
    // both keep lasting costs between searches until the links change.
    constexpr int32_t count = 36;
    std::vector<std::pair<int32_t, int32_t>> first, second;
    for (int32_t uid = 1; uid < count; ++uid) first.emplace_back(0, uid);
    for (int32_t uid = 1; uid < count; ++uid) {
        for (const int32_t next : {uid + 1, uid + 5, uid - 1, uid + 1, uid, 99})
            if (next >= 0) first.emplace_back(uid, next);
        for (const int32_t next : {uid - 1, uid + 2, uid + 7, uid - 2, uid + 2, 40})
            if (next >= 0 && next != 3) second.emplace_back(uid, next);
    }
    TPathFinder single(0.0f, 3000, false), bulk(0.0f, 3000, false);
    int32_t singleCalls = 0, bulkCalls = 0;
    BuildCounted(single, count, singleCalls);
    BuildCounted(bulk, count, bulkCalls);
    const auto compare = [&](const std::vector<std::pair<int32_t, int32_t>>& links) {
        for (const auto& [from, to] : links)
            EXPECT_EQ(single.GetNodeByUID(from)->AddNeighborByUID(to, false),
                      bulk.GetNodeByUID(from)->AddNeighbor(bulk.GetNodeByUID(to)))
                << from << " to " << to;
        ExpectAnswersAlike(single, singleCalls, bulk, bulkCalls);
    };
    compare(first);
    for (int32_t uid = 0; uid < count; ++uid) single.GetNodeByUID(uid)->ClearNeighbours();
    bulk.ClearLinks();
    compare(second);
}

TEST_F(PathFinderTest, NodesRelinkedAllAtOnceAnswerAsNodesClearedAndLinkedOneByOne) {
    // 36 nodes; node 0 asks for 35 links (3 refused: its slots are full),
    // others ask for a link twice, to themselves, one way or to a UID the
    // finder lacks. One finder clears node by node and links by UID, the
    // other is relinked all at once from the lists. Both answer alike after
    // each relinking; a relinking to the links a finder has already changes
    // nothing, its lasting costs staying as a finder left alone keeps them.
    constexpr int32_t count = 36;
    using TLists = std::vector<std::vector<int32_t>>;
    TLists first(count), second(count);
    for (int32_t uid = 1; uid < count; ++uid) first[0].push_back(uid);
    for (int32_t uid = 1; uid < count; ++uid) {
        for (const int32_t next : {uid + 1, uid + 5, uid - 1, uid + 1, uid, 99, -1}) first[size_t(uid)].push_back(next);
        for (const int32_t next : {uid - 1, uid + 2, uid + 7, uid - 2, uid + 2, 40})
            if (next != 3) second[size_t(uid)].push_back(next);
    }
    TPathFinder single(0.0f, 3000, false), bulk(0.0f, 3000, false);
    int32_t singleCalls = 0, bulkCalls = 0;
    BuildCounted(single, count, singleCalls);
    BuildCounted(bulk, count, bulkCalls);
    const auto relink = [&](const TLists& lists, bool clearSingle) {
        if (clearSingle)
            for (int32_t uid = 0; uid < count; ++uid) {
                single.GetNodeByUID(uid)->ClearNeighbours();
                for (const int32_t next : lists[size_t(uid)]) single.GetNodeByUID(uid)->AddNeighborByUID(next, false);
            }
        std::vector<int32_t> targets;
        std::vector<uint32_t> ends;
        for (const std::vector<int32_t>& list : lists) {
            targets.insert(targets.end(), list.begin(), list.end());
            ends.push_back(uint32_t(targets.size()));
        }
        EXPECT_TRUE(bulk.RelinkAll(targets, ends));
    };
    const auto compare = [&] { ExpectAnswersAlike(single, singleCalls, bulk, bulkCalls); };
    // Linked from nothing, relinked to the same links (the finder linked
    // one by one left alone), then to others.
    for (const auto& [lists, clearSingle] : {std::pair{&first, true}, std::pair{&first, false},
                                             std::pair{&second, true}, std::pair{&second, false}}) {
        relink(*lists, clearSingle);
        compare();
    }
    // A finder whose nodes are not UIDs 0 .. n - 1 at their own index, or
    // given another number of lists, is left as it was.
    std::vector<int32_t> targets = {1};
    std::vector<uint32_t> ends(size_t(count - 1), 1u);
    EXPECT_FALSE(bulk.RelinkAll(targets, ends));
    TPathFinder gapped(0.0f, 3000, false);
    for (const int32_t uid : {0, 2}) {
        auto node = std::make_unique<TPathNode>(&gapped);
        node->UID = uid;
        gapped.Add(node, true);
    }
    ASSERT_TRUE(gapped.GetNodeByUID(0)->AddNeighborByUID(2, true));
    EXPECT_FALSE(gapped.RelinkAll({2, 0}, {1, 2}));
    EXPECT_EQ(gapped.GetNodeByUID(0)->Neighbours[0], gapped.GetNodeByUID(2));
    EXPECT_EQ(gapped.GetNodeByUID(2)->Neighbours[0], nullptr);
    compare();
}

TEST_F(PathFinderTest, AnUnreachableEndGivesTheLowestUIDAmongTheClosestReached) {
    // With the estimate on: 3 and 1 are as far from the unreachable end 5
    // (50), 3 reached first through 2 (104 away); 4 is 120 away.
    NewFinder(1.0f, true);
    AddNodes(6);
    const std::array<std::pair<int32_t, int32_t>, 6> places = {
        {{0, 0}, {-10, 50}, {30, 0}, {10, 50}, {0, -20}, {0, 100}}};
    for (int32_t uid = 0; uid < 6; ++uid) {
        PF->GetNodeByUID(uid)->X = places[size_t(uid)].first;
        PF->GetNodeByUID(uid)->Y = places[size_t(uid)].second;
    }
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{2, 3}, std::pair{0, 4}, std::pair{4, 1}}) Link(a, b);
    bool found = true;
    EXPECT_EQ(Route(0, 5, true, &found), "0 4 1");
    EXPECT_FALSE(found);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, TiesOnAGridOfEqualStepsKeepTheirRoutesAndExpansionOrder) {
    // A 6 x 6 grid of equal steps (two dearer links, one impossible) where
    // most routes tie with others: the route, the expanded nodes in order
    // and the nodes left open, as the search has always given them.
    constexpr int32_t side = 6;
    AddNodes(side * side);
    for (int32_t uid = 0; uid < side * side; ++uid) {
        // Links in the order right, down, left, up, so that slots differ
        // from the UID order.
        TPathNode* node = PF->GetNodeByUID(uid);
        for (const int32_t next : {uid % side < side - 1 ? uid + 1 : -1, uid + side < side * side ? uid + side : -1,
                                   uid % side > 0 ? uid - 1 : -1, uid >= side ? uid - side : -1}) {
            if (next >= 0) {
                ASSERT_TRUE(node->AddNeighborByUID(next, true));
            }
        }
    }
    SetCost(14, 15, 3);
    SetCost(20, 21, 2);
    SetCost(8, 9, 3000);
    UseCosts();
    const auto answer = [this](int32_t from, int32_t to) {
        std::string text = Route(from, to, true);
        for (const std::vector<TPathNode*>* list : {&PF->ClosedList, &PF->OpenList}) {
            text += " |";
            for (const TPathNode* node : *list) text.append(" ").append(std::to_string(node->UID));
        }
        return text;
    };
    const std::vector<std::pair<std::array<int32_t, 2>, std::string>> cases = {
        {{0, 35}, 
         "0 1 2 3 4 5 11 17 23 29 35 | 0 1 6 2 7 12 3 8 13 18 4 9 14 19 24 5 10 15 20 25 30 11 16 21 26 31 17 22 27 32 23 28 33 29 34 35 |"},
        {{35, 0}, 
         "35 34 33 32 31 30 24 18 12 6 0 | 35 34 29 33 28 23 32 27 22 17 31 26 21 16 11 30 25 20 15 10 5 24 19 14 9 4 18 13 8 3 12 7 2 6 1 0 |"},
        {{5, 30}, 
         "5 11 17 23 29 35 34 33 32 31 30 | 5 11 4 17 10 3 23 16 9 2 29 22 15 8 1 35 28 21 14 7 0 34 27 20 13 6 33 26 19 12 32 25 18 31 24 30 |"},
        {{8, 27}, 
         "8 14 20 26 27 | 8 14 7 2 20 13 6 1 3 26 19 12 0 4 9 15 21 27 | 32 25 18 5 10 16 22 28 33"},
        {{14, 16}, 
         "14 15 16 | 14 20 13 8 26 19 12 7 2 15 21 27 32 25 18 6 1 3 16 | 9 22 28 33 31 24 0 4 17 10"},
    };
    for (const auto& [ends, expected] : cases) {
        const std::string got = answer(ends[0], ends[1]);
        EXPECT_EQ(got, expected) << ends[0] << " to " << ends[1];
        // The same search with every step cost kept from the last one.
        EXPECT_EQ(answer(ends[0], ends[1]), got);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, LastingStepCostsOutliveResetsWhileTheTableAndTheLinksStay) {
    // 0 - 1 - 2 costs 2, 0 - 3 - 2 costs 4; the steps of 3 are never lasting.
    AddNodes(4);
    Link(0, 1);
    Link(1, 2);
    Link(0, 3);
    Link(3, 2);
    SetCost(0, 3, 3);
    PF->OnGetNodeCost = [this](TPathNode* from, TPathNode* to) {
        ++CostCalls;
        PF->LastingCost = from->UID != 3 && to->UID != 3;
        const auto it = Costs.find({from->UID, to->UID});
        return it == Costs.end() ? 1 : it->second;
    };
    PF->CostTable = 7;
    EXPECT_EQ(Route(0, 2, true), "0 1 2");
    // 0 - 1 becomes dear: with the same table its lasting cost stands, the
    // steps of 3 are asked again.
    SetCost(0, 1, 10);
    CostCalls = 0;
    EXPECT_EQ(Route(0, 2, true), "0 1 2");
    EXPECT_EQ(CostCalls, 2); // 0 into 3 and 2 into 3
    // Another table, or none, asks everything.
    for (const uint64_t table : {uint64_t(8), uint64_t(0), uint64_t(7)}) {
        SetCost(0, 1, 10);
        PF->CostTable = table;
        EXPECT_EQ(Route(0, 2, true), "0 3 2") << table;
        SetCost(0, 1, 1);
        PF->CostTable = 9;
        EXPECT_EQ(Route(0, 2, true), "0 1 2") << table;
    }
    // A link added, even a one-way one, drops them too.
    SetCost(0, 1, 10);
    ASSERT_TRUE(PF->GetNodeByUID(2)->AddNeighborByUID(0, true));
    EXPECT_EQ(Route(0, 2, true), "0 3 2");
    // Without reset every cost stays, lasting or not.
    SetCost(0, 1, 1);
    SetCost(0, 3, 1);
    EXPECT_EQ(Route(0, 2, true, nullptr, false), "0 3 2");
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, AKeepingFinderAsksWhatAFinderThatKeepsNothingAsksButItsLastingSteps) {
    // A 6 x 6 grid whose steps cost differently each way; about one step in
    // four is never lasting, so most nodes hold lasting and other costs side
    // by side. One finder keeps lasting costs over a run of searches with
    // tables that change and return and a link added on the way; the other
    // has no table and asks again in every search. Both ask in the same
    // order, the keeping one leaving out the steps it was answered as
    // lasting since its table or its links last changed.
    constexpr int32_t side = 6;
    using TSteps = std::vector<std::pair<int32_t, int32_t>>;
    const auto build = [](TPathFinder& finder, TSteps& asked) {
        BuildGrid(finder, side);
        finder.OnGetNodeCost = [&asked, &finder](TPathNode* from, TPathNode* to) {
            asked.emplace_back(from->UID, to->UID);
            finder.LastingCost = (from->UID * 3 + to->UID) % 4 != 0;
            if (from->UID * to->UID == 98) return 3000;
            return 1 + (from->UID * 5 + to->UID * 3) % 7;
        };
    };
    TPathFinder keeping(0.0f, 3000, false), asking(0.0f, 3000, false);
    TSteps keepingAsked, askingAsked;
    build(keeping, keepingAsked);
    build(asking, askingAsked);
    // The steps answered as lasting with the current table and links.
    std::set<std::pair<int32_t, int32_t>> kept;
    uint64_t lastTable = 0;
    const std::vector<std::array<int32_t, 4>> searches = {
        {0, 35, 5, 0}, {35, 0, 5, 0}, {7, 28, 5, 0}, {12, 17, 6, 0}, {30, 5, 6, 0}, {0, 35, 5, 0},
        {14, 21, 5, 1}, {3, 32, 5, 0}, {20, 9, 0, 0}, {9, 20, 5, 0}, {35, 0, 5, 0}, {0, 35, 5, 0}};
    for (const auto& [from, to, table, link] : searches) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " with table " + std::to_string(table));
        if (link) {
            // A one-way link, in both finders.
            ASSERT_TRUE(keeping.GetNodeByUID(from)->AddNeighborByUID(to, true));
            ASSERT_TRUE(asking.GetNodeByUID(from)->AddNeighborByUID(to, true));
            kept.clear();
        }
        if (table == 0 || uint64_t(table) != lastTable) kept.clear();
        lastTable = uint64_t(table);
        keeping.CostTable = uint64_t(table);
        keepingAsked.clear();
        askingAsked.clear();
        EXPECT_EQ(SearchAnswer(keeping, from, to, true, true), SearchAnswer(asking, from, to, true, true));
        TSteps expected;
        for (const auto& step : askingAsked)
            if (!kept.count(step)) expected.push_back(step);
        EXPECT_EQ(keepingAsked, expected);
        // A step over the one-way link is asked each time, lasting or not.
        for (const auto& [a, b] : keepingAsked)
            if (table != 0 && (a * 3 + b) % 4 != 0 && !(a == 14 && b == 21)) kept.insert({a, b});
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, StepsReadFromTheKeptCostsAnswerAsTheStepCostWouldAndLastAsItWouldMarkThem) {
    // Two finders over a 6 x 6 grid whose steps cost differently each way,
    // with the same step cost; one also reads about two steps in three from
    // the kept costs, giving the same answers and lasting marks. A step that
    // is never lasting leaves a reason (one of its own) each time it is
    // answered; the reading finder keeps the answers read with a reason and
    // has their reasons left again instead of reading them, but for the
    // searches where leaving is refused. Over a run of searches with tables
    // that change and return, a link added and no table at all, both give
    // the same answers, reach the steps in the same order and leave the
    // same reasons in the same order: each step the other finder asks is
    // read or asked once, or left again, and the kept costs are never read
    // nor left without a table.
    constexpr int32_t side = 6;
    using TSteps = std::vector<std::pair<int32_t, int32_t>>;
    // About one step in five is never lasting, one in nine refused.
    struct TRules {
        static bool Lasting(int32_t from, int32_t to) { return (from + 2 * to) % 5 != 0; }
        static int32_t Cost(int32_t from, int32_t to) {
            return (from * to) % 9 == 5 ? 3000 : 1 + (from * 5 + to * 3) % 7;
        }
        static int32_t Reason(int32_t from, int32_t to) { return from * 100 + to; }
        static bool Read(int32_t from, int32_t to) { return (from + to) % 3 != 0; }
    };
    const auto build = [](TPathFinder& finder, TSteps& asked, std::vector<int32_t>& left) {
        BuildGrid(finder, side);
        finder.OnGetNodeCost = [&asked, &left, &finder](TPathNode* from, TPathNode* to) {
            asked.emplace_back(from->UID, to->UID);
            finder.LastingCost = TRules::Lasting(from->UID, to->UID);
            if (!finder.LastingCost) left.push_back(TRules::Reason(from->UID, to->UID));
            return TRules::Cost(from->UID, to->UID);
        };
    };
    TPathFinder reading(0.0f, 3000, false), asking(0.0f, 3000, false);
    TSteps readingAsked, askingAsked;
    std::vector<int32_t> readingLeft, askingLeft;
    build(reading, readingAsked, readingLeft);
    build(asking, askingAsked, askingLeft);
    struct TContext {
        TSteps* Reached;
        std::vector<int32_t>* Left;
        uint64_t Table;
        bool Leave;
        int32_t LeftAgain;
    } context{&readingAsked, &readingLeft, 0, true, 0};
    reading.KeptCosts = {[](void* kept, int32_t fromUid, int32_t toUid, bool& lasting, int32_t& reason) {
                             auto& context = *static_cast<TContext*>(kept);
                             EXPECT_NE(context.Table, 0u);
                             if (!TRules::Read(fromUid, toUid)) return TPathNode::NoStepCost;
                             context.Reached->emplace_back(fromUid, toUid);
                             lasting = TRules::Lasting(fromUid, toUid);
                             if (!lasting) context.Left->push_back(reason = TRules::Reason(fromUid, toUid));
                             return TRules::Cost(fromUid, toUid);
                         },
                         &context, [](void* kept, uint64_t table, int32_t reason) {
                             auto& context = *static_cast<TContext*>(kept);
                             EXPECT_NE(context.Table, 0u);
                             EXPECT_EQ(table, context.Table);
                             if (!context.Leave) return false;
                             context.Left->push_back(reason);
                             ++context.LeftAgain;
                             return true;
                         }};
    // From, to, table, a link added first, leaving refused.
    const std::vector<std::array<int32_t, 5>> searches = {
        {0, 35, 5, 0, 0}, {35, 0, 5, 0, 0},  {7, 28, 6, 0, 0}, {12, 17, 6, 0, 0}, {30, 5, 0, 0, 0},
        {0, 35, 5, 0, 0}, {14, 21, 5, 1, 0}, {3, 32, 5, 0, 0}, {20, 9, 0, 0, 0},  {9, 20, 5, 0, 0},
        {35, 0, 5, 0, 1}, {0, 35, 5, 0, 0},  {35, 0, 6, 0, 0}, {35, 0, 5, 0, 0}};
    // The steps that stay cached as lasting, and those whose reason is left
    // again, with the current table and links.
    std::set<std::pair<int32_t, int32_t>> kept, leftAgain;
    uint64_t lastTable = 0;
    for (const auto& [from, to, table, link, refused] : searches) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " with table " + std::to_string(table));
        if (link) {
            ASSERT_TRUE(reading.GetNodeByUID(from)->AddNeighborByUID(to, true));
            ASSERT_TRUE(asking.GetNodeByUID(from)->AddNeighborByUID(to, true));
            kept.clear();
            leftAgain.clear();
        }
        if (table == 0 || uint64_t(table) != lastTable) {
            kept.clear();
            leftAgain.clear();
        }
        lastTable = uint64_t(table);
        reading.CostTable = uint64_t(table);
        asking.CostTable = uint64_t(table);
        context.Table = uint64_t(table);
        context.Leave = !refused;
        readingAsked.clear();
        askingAsked.clear();
        readingLeft.clear();
        askingLeft.clear();
        EXPECT_EQ(SearchAnswer(reading, from, to, true, true), SearchAnswer(asking, from, to, true, true));
        EXPECT_EQ(readingLeft, askingLeft);
        TSteps expected;
        for (const auto& step : askingAsked)
            if (refused || !leftAgain.count(step)) expected.push_back(step);
        EXPECT_EQ(readingAsked, expected);
        // Lasting steps are neither asked nor read again while they last; a
        // step over the one-way link is asked each time.
        for (const auto& step : readingAsked) EXPECT_FALSE(kept.count(step)) << step.first << "-" << step.second;
        for (const auto& [a, b] : readingAsked)
            if (table == 0 || (a == 14 && b == 21)) continue;
            else if (TRules::Lasting(a, b)) kept.insert({a, b});
            else if (TRules::Read(a, b)) leftAgain.insert({a, b});
    }
    EXPECT_GT(context.LeftAgain, 20);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, ReasonsWrittenWhereTheKeptCostsTellAreLeftAsLeavingThemWould) {
    // Two finders over a 6 x 6 grid read most steps from the kept costs,
    // some with a reason; one is also told where leaving a reason writes
    // it. Over searches with tables that change, leaving refused, and
    // refusal switched on and off by the step cost in mid-search, both give
    // the same answers, read and ask the same steps (seeing the same reason
    // when asked), and end with the same reason.
    constexpr int32_t side = 6;
    struct TContext {
        int32_t Field = -1;
        bool Refuse = false;
        bool Switching = false;
        std::vector<std::array<int32_t, 3>> Asked;
    };
    const auto build = [](TPathFinder& finder, TContext& context, bool told) {
        BuildGrid(finder, side);
        finder.OnGetNodeCost = [&context, &finder](TPathNode* from, TPathNode* to) {
            context.Asked.push_back({from->UID, to->UID, context.Field});
            if (context.Switching && from->UID < to->UID) context.Refuse = !context.Refuse;
            finder.LastingCost = (from->UID + to->UID) % 4 != 0;
            return 1 + (from->UID * 5 + to->UID * 3) % 7;
        };
        finder.KeptCosts = {[](void* kept, int32_t fromUid, int32_t toUid, bool& lasting, int32_t& reason) {
                                auto& context = *static_cast<TContext*>(kept);
                                if ((fromUid + toUid) % 4 == 0) return TPathNode::NoStepCost;
                                context.Asked.push_back({fromUid, toUid, -2}); // read
                                lasting = (fromUid * toUid) % 3 != 1;
                                if (!lasting) context.Field = reason = fromUid * 100 + toUid;
                                return (fromUid * toUid) % 7 == 3 ? 3000 : 1 + (fromUid + toUid) % 5;
                            },
                            &context,
                            [](void* kept, uint64_t, int32_t reason) {
                                auto& context = *static_cast<TContext*>(kept);
                                if (context.Refuse) return false;
                                context.Field = reason;
                                return true;
                            },
                            nullptr};
        if (told)
            finder.KeptCosts.ReasonField = [](void* kept, uint64_t) {
                auto& context = *static_cast<TContext*>(kept);
                return context.Refuse ? nullptr : &context.Field;
            };
    };
    TPathFinder leaving(0.0f, 3000, false), told(0.0f, 3000, false);
    TContext leavingContext, toldContext;
    build(leaving, leavingContext, false);
    build(told, toldContext, true);
    // From, to, table, leaving refused, refusal switched by the step cost.
    const std::vector<std::array<int32_t, 5>> searches = {
        {0, 35, 5, 0, 0}, {35, 0, 5, 0, 0}, {7, 28, 5, 0, 0}, {12, 17, 6, 0, 0}, {0, 35, 6, 1, 0},
        {0, 35, 6, 0, 0}, {30, 5, 6, 0, 1}, {5, 30, 6, 0, 1}, {30, 5, 0, 0, 0}, {3, 32, 6, 0, 0}};
    for (const auto& [from, to, table, refused, switching] : searches) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " with table " + std::to_string(table));
        for (TPathFinder* finder : {&leaving, &told}) finder->CostTable = uint64_t(table);
        for (TContext* context : {&leavingContext, &toldContext}) {
            context->Refuse = refused != 0;
            context->Switching = switching != 0;
            context->Asked.clear();
        }
        EXPECT_EQ(SearchAnswer(leaving, from, to, true, true), SearchAnswer(told, from, to, true, true));
        EXPECT_EQ(leavingContext.Asked, toldContext.Asked);
        EXPECT_EQ(leavingContext.Field, toldContext.Field);
        EXPECT_EQ(leavingContext.Refuse, toldContext.Refuse);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, EachSlotOfAFullNodeLeavesTheReasonKeptForItsOwnStep) {
    // A hub linked to as many neighbours as a node holds, every step into
    // it read from the kept costs with a reason of its own. The answers are
    // kept in the order they are read, scattered over the slots; after a
    // clearing, each step is answered again with its own cost and has its
    // own reason left again, whatever the slot and the order of asking.
    // When leaving is refused, every step is read again with another
    // answer, kept in place of the old one: from then on the new answer is
    // given and its reason left.
    constexpr int32_t spokes = TPathNode::MaxNeighbours;
    AddNodes(spokes + 3);
    for (int32_t k = 1; k <= spokes; ++k) Link(0, k);
    // Two more nodes apart from the hub: a search between them clears the
    // cached costs without asking for a step into the hub.
    Link(spokes + 1, spokes + 2);
    UseCosts();
    struct TContext {
        std::vector<int32_t> Left;
        int32_t Reads = 0;
        // Added to every answer read and its reason.
        int32_t Shift = 0;
        bool Refuse = false;
    } context;
    PF->CostTable = 9;
    PF->KeptCosts = {[](void* kept, int32_t fromUid, int32_t toUid, bool& lasting, int32_t& reason) {
                         auto& context = *static_cast<TContext*>(kept);
                         ++context.Reads;
                         lasting = false;
                         context.Left.push_back(reason = fromUid * 100 + toUid + context.Shift);
                         return fromUid * 3 + toUid + 1 + context.Shift;
                     },
                     &context, [](void* kept, uint64_t table, int32_t reason) {
                         EXPECT_EQ(table, 9u);
                         auto& context = *static_cast<TContext*>(kept);
                         if (context.Refuse) return false;
                         context.Left.push_back(reason);
                         return true;
                     }};
    TPathNode* hub = PF->GetNodeByUID(0);
    // Asks each spoke's step into the hub in the order given (a step over
    // k * stride, stride odd, reaches every spoke once); the reasons left,
    // as the answers read with that shift leave them.
    const auto askAll = [&](int32_t stride, int32_t shift) {
        std::vector<int32_t> expected;
        for (int32_t k = 0; k < spokes; ++k) {
            const int32_t spoke = 1 + (k * stride) % spokes;
            EXPECT_EQ(hub->GetNodeCost(PF->GetNodeByUID(spoke)), spoke * 3 + 1 + shift) << spoke;
            expected.push_back(spoke * 100 + shift);
        }
        return expected;
    };
    const std::string apart = std::to_string(spokes + 1) + " " + std::to_string(spokes + 2);
    // The first search with the table: answers are kept from here on.
    EXPECT_EQ(Route(spokes + 1, spokes + 2, true), apart);
    context.Left.clear();
    context.Reads = 0;
    EXPECT_EQ(askAll(13, 0), context.Left);
    EXPECT_EQ(context.Reads, spokes);
    // Stride, shift of the answers read, leaving refused.
    const std::vector<std::array<int32_t, 3>> rounds = {{1, 0, 0}, {7, 0, 0}, {31, 0, 0}, {5, 1000, 1},
                                                        {3, 1000, 0}, {1, 1000, 0}};
    for (const auto& [stride, shift, refused] : rounds) {
        SCOPED_TRACE(std::to_string(stride) + " " + std::to_string(shift));
        EXPECT_EQ(Route(spokes + 1, spokes + 2, true), apart);
        context.Left.clear();
        context.Reads = 0;
        context.Shift = shift;
        context.Refuse = refused != 0;
        EXPECT_EQ(askAll(stride, shift), context.Left);
        EXPECT_EQ(context.Reads, refused ? spokes : 0);
    }
    EXPECT_EQ(CostCalls, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PathFinderTest, NodesStartOnACacheLineAndAreFreedWholeHoweverTheyAreHeld) {
    // Nodes made and freed among blocks of other sizes, so that they start
    // at every distance from a line boundary: each starts on one, keeps its
    // state, and is freed whole whether held as a node or as an object (a
    // wrong block would be reported by the address checks of the tests).
    std::vector<std::unique_ptr<TObject>> held;
    std::vector<std::unique_ptr<char[]>> fillers;
    for (int32_t i = 0; i < 64; ++i) {
        fillers.push_back(std::make_unique<char[]>(size_t(1 + i * 7 % 48)));
        auto node = std::make_unique<TPathNode>(PF.get());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(node.get()) % 64, 0u) << i;
        node->UID = i;
        node->Name = std::string(size_t(i % 40), 'n');
        EXPECT_EQ(node->StepCosts[31], TPathNode::NoStepCost);
        EXPECT_EQ(node->Neighbours[31], nullptr);
        if (i % 2 == 0) {
            ASSERT_GE(PF->Add(node, true), 0);
        } else {
            held.push_back(std::move(node));
        }
        if (i % 3 == 0) fillers.erase(fillers.begin());
    }
    for (int32_t i = 0; i < PF->Count(); ++i) EXPECT_EQ(PF->GetNode(i)->UID, 2 * i);
    held.clear();
    NewFinder();
}

TEST_F(PathFinderTest, TheEstimateIsTheTruncatedDistanceTimesTheFactor) {
    struct Case {
        float factor;
        bool use;
        int32_t estimate;
    };
    const Case cases[] = {{0.5f, true, 2}, {12.0f / 220.0f, true, 0}, {2.0f, true, 10}, {2.0f, false, 0},
                          {0.0f, true, 0}};
    for (const Case& c : cases) {
        TPathFinder finder{c.factor, 3000, c.use};
        TPathNode from(&finder), to(&finder);
        to.X = 3;
        to.Y = 4; // 5 away
        finder.EndNode = &to;
        EXPECT_EQ(from.GetEstimate(), c.estimate) << c.factor << " " << c.use;
    }
}

TEST_F(PathFinderTest, OnlyImpossibleCandidatesEndTheSearchWithACriticalLine) {
    USettings::FullDebug = true;
    NewFinder(1000.0f, true);
    AddNodes(3);
    Link(0, 1);
    Link(1, 2);
    PF->GetNodeByUID(1)->X = 10; // 1 and 2 are 10 away from each other
    bool found = true;
    EXPECT_EQ(Route(0, 2, true, &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TPathFinder.Search", "OpenList has candidates, but all nodes have an impossible "
                                                        "cost: Unable to find next node"})}));
}

TEST_F(PathFinderTest, RefusedLinksAreLoggedOnlyWithTheLogFlag) {
    AddNodes(34);
    TPathNode* node = PF->GetNodeByUID(0);
    for (int32_t uid = 1; uid <= 32; ++uid)
        ASSERT_TRUE(node->AddNeighborByUID(uid, true));
    EXPECT_FALSE(node->AddNeighborByUID(33, true));
    EXPECT_FALSE(node->AddNeighborByUID(33, false));
    TPathNode* other = PF->GetNodeByUID(1);
    ASSERT_TRUE(other->AddNeighborByUID(5, true));
    EXPECT_FALSE(other->AddNeighborByUID(5, true));
    EXPECT_FALSE(other->AddNeighborByUID(5, false));
    EXPECT_FALSE(other->AddNeighborByUID(40, true));
    EXPECT_FALSE(other->AddNeighborByUID(40, false));
    EXPECT_EQ(other->Neighbours[0]->UID, 5);
    EXPECT_EQ(other->Neighbours[1], nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TPathNode.AddNeighborByUID", "all neighbors are already filled in node (UID)", "0",
                                  "max allowed is:", "32"}),
                         Line(2, {"TPathNode.AddNeighborByUID", "The Node of UID", "5",
                                  "is already registered in node (UID)", "1", ", not added."}),
                         Line(2, {"TPathNode.AddNeighborByUID", "The Node of UID", "40",
                                  "has not been found in the Pathfinder"}),
                     }));
}

TEST_F(PathFinderTest, NodesAreKeptByUIDAndAKnownUIDIsRefused) {
    auto make = [this](int32_t uid) {
        auto node = std::make_unique<TPathNode>(PF.get());
        node->UID = uid;
        return node;
    };
    auto five = make(5), two = make(2), again = make(5), unset = make(-1), unset2 = make(-1);
    EXPECT_EQ(PF->Add(five, true), 0);
    EXPECT_EQ(PF->Add(two, true), 1); // appended last, then sorted first
    EXPECT_EQ(PF->GetNode(0)->UID, 2);
    EXPECT_EQ(PF->Add(again, true), -1);
    EXPECT_EQ(PF->Add(again, false), -1);
    ASSERT_NE(again, nullptr); // still the caller's
    EXPECT_EQ(PF->Count(), 2);
    EXPECT_EQ(PF->Add(unset, true), 2);
    EXPECT_EQ(PF->Add(unset2, true), 3); // UID -1 is never a duplicate
    EXPECT_EQ(PF->GetNodeByUID(5)->UID, 5);
    EXPECT_EQ(PF->GetNodeByUID(3), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         2, {"TPathFinder.Add", "The UID", "5", "is already registered into the pathfinder"})}));
}

TEST_F(PathFinderTest, UnknownRegionsAndSelfLinksAreLoggedNotThrown) {
    AddNodes(3);
    Link(0, 0); // the start linked to itself
    Link(0, 1);
    Link(1, 1);
    Link(1, 2);
    bool found = true;
    EXPECT_EQ(Route(9, 1, true, &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(Route(0, 8, true, &found), "");
    EXPECT_FALSE(found);
    const std::string self = "is adjacent to itself! Check the region files for an erroneous linkage or jumplink.";
    const std::vector<std::string> unknown = {
        Line(2, {"TPathFinder.Find", "Unable to find the start node of UID", "9"}),
        Line(2, {"TPathFinder.Find", "Unable to find the end node of UID", "8"}),
    };
    EXPECT_EQ(Log(), unknown);
    ClearLog();
    EXPECT_EQ(Route(0, 2, true, &found), "0 1 2");
    EXPECT_TRUE(found);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), Line(2, {"TPathNode.GetNodeCost", "The Node of UID", "0", self}));
    EXPECT_NE(std::find(log.begin(), log.end(), Line(2, {"TPathNode.GetNodeCost", "The Node of UID", "1", self})),
              log.end());
}

} // namespace
