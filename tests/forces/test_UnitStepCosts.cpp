// Step costs shared by units of the same profile during route searches: the
// shared answers are the answers each unit computes on its own, units that
// differ in what a step cost reads keep apart, the move-block reason of a
// refused step is left as the unit's own evaluation leaves it, and the kept
// answers last from one day's movement to the next until a phase that may
// change the world runs or a region's owner changes. Over the eight-region line of the stack
// tests (region 6 is sea; land costs 4 days a step). Path costings of a
// stack share the same answers and keep them as their own too.
#include "forces/LineMapTest.h"

#include "database/UModel.h"
#include "database/UTerrainDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnitStepCosts.h"
#include "settings/USettings.h"
#include "turn/UHost.h"
#include "world/UPathFinder.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>

namespace {

class UnitStepCostsTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        World.Host()->MovingGroups = true; // the stacks move: units may share
    }
    void TearDown() override {
        World.Host()->Processing = false;
        World.Host()->MovingGroups = false;
        LineMapTest::TearDown();
    }
    void BuildLinks() {
        Human->BuildPathNodes();
        Human->BuildPFLinks();
    }
    // The steps kept for the unit's profile, by (from, to).
    static std::map<std::pair<int32_t, int32_t>, int32_t> Kept(TUnit* unit) {
        std::map<std::pair<int32_t, int32_t>, int32_t> steps;
        for (const auto& [key, step] : unit->FindSharedSteps()->Items())
            steps[{(key - 32768) % 32768, (key - 32768) / 32768}] = step.Cost;
        return steps;
    }
    static std::vector<int32_t> Route(TUnit* unit, int32_t from, int32_t to) {
        TIntList route;
        unit->PathExists(from, to, true, &route);
        std::vector<int32_t> regions;
        for (int32_t i = 0; i < route.Count(); ++i) regions.push_back(route.GetValue(i));
        return regions;
    }
    // A stack of one brigade at region 0 and another at region 1, the links
    // built; their units and the units' movers.
    struct TTwoBrigades {
        TGroup* First;
        TGroup* Second;
        TUnit* FirstUnit;
        TUnit* SecondUnit;
        TSubUnit* FirstMover;
        TSubUnit* SecondMover;
    };
    TTwoBrigades TwoBrigades() {
        TGroup* first = StackOf(Human, 0, {Brigade});
        TGroup* second = StackOf(Human, 1, {Brigade});
        BuildLinks();
        TUnit* firstUnit = first->GetUnit(0);
        TUnit* secondUnit = second->GetUnit(0);
        return {first, second, firstUnit, secondUnit, firstUnit->GetMoveSubUnit(), secondUnit->GetMoveSubUnit()};
    }
    size_t Profiles() const { return Human->StepCostShare ? Human->StepCostShare->ProfileCount() : 0; }
    // The computer opponent, on neutral terms, comes to hold the region: the
    // human may not enter it (simple loyalty off, for the caller to restore).
    void GiveToComputer(int32_t region) {
        USettings::rulSimpleLoyalty = false;
        Computer->AlterRelationship(Human, 10, false);
        TRegionCmn* common = World.RegionCmns()->Get(region);
        auto infos = std::make_unique<TRegionInfos>(common);
        infos->Faction = Computer;
        infos->Control = 100;
        common->Presence.Add(std::move(infos));
        common->CalcOwner();
        ASSERT_EQ(common->Owner, Computer);
    }
};

TEST_F(UnitStepCostsTest, UnitsOfOneProfileShareTheAnswersEachWouldComputeAndOthersKeepApart) {
    struct Case {
        const char* Name;
        int32_t Region;
        std::initializer_list<int32_t> Types;
        size_t Profiles; // after its search
    };
    const Case cases[] = {
        {"first brigade", 0, {Brigade}, 1},
        {"second brigade elsewhere", 2, {Brigade}, 1},
        {"forced march", 1, {Brigade}, 2},
        {"unsupplied", 1, {Brigade}, 3},
        {"wagons", 1, {Train}, 4},
    };
    std::vector<TGroup*> stacks;
    for (const Case& c : cases) stacks.push_back(StackOf(Human, c.Region, c.Types));
    stacks[2]->SpecOrders.AddValue(7);
    stacks[3]->GetUnit(0)->Supplied = 0;
    BuildLinks();
    // Each unit on its own, nothing kept.
    std::vector<std::vector<int32_t>> routes;
    for (size_t i = 0; i < stacks.size(); ++i) routes.push_back(Route(stacks[i]->GetUnit(0), cases[i].Region, 5));
    EXPECT_EQ(routes[0], (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(stacks[2]->GetUnit(0)->GetMoveCost(1, 2, true), stacks[1]->GetUnit(0)->GetMoveCost(1, 2, true));

    World.Host()->Processing = true;
    size_t keptBefore = 0;
    for (size_t i = 0; i < stacks.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        TUnit* unit = stacks[i]->GetUnit(0);
        EXPECT_EQ(Route(unit, cases[i].Region, 5), routes[i]);
        EXPECT_EQ(Profiles(), cases[i].Profiles);
        EXPECT_TRUE(unit->MoveCostCache.empty());
        const auto kept = Kept(unit);
        EXPECT_FALSE(kept.empty());
        // Every kept answer is the unit's own answer without the table.
        World.Host()->Processing = false;
        for (const auto& [step, cost] : kept) EXPECT_EQ(unit->GetMoveCost(step.first, step.second, true), cost);
        World.Host()->Processing = true;
        // The second brigade's search found every step it asked already paid.
        if (i == 1) {
            EXPECT_EQ(kept.size(), keptBefore);
        }
        keptBefore = kept.size();
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, ARefusedStepFromTheTableLeavesTheReasonOfItsEvaluationAndTheTableLastsUntilAPhaseMayChangeIt) {
    TGroup* first = StackOf(Human, 0, {Brigade});
    TGroup* second = StackOf(Human, 1, {Brigade});
    BuildLinks();
    World.RegionCmns()->Get(3)->BlockState = 2;
    World.Host()->Processing = true;
    first->ImpossibleMoveReason = second->ImpossibleMoveReason = -1;
    EXPECT_FALSE(first->GetUnit(0)->PathExists(0, 5, true, nullptr));
    EXPECT_EQ(first->ImpossibleMoveReason, 0);
    const size_t kept = Kept(first->GetUnit(0)).size();
    EXPECT_FALSE(second->GetUnit(0)->PathExists(1, 5, true, nullptr));
    EXPECT_EQ(second->ImpossibleMoveReason, 0);
    EXPECT_EQ(Kept(second->GetUnit(0)).size(), kept); // every answer from the table
    EXPECT_EQ(Kept(second->GetUnit(0)).at({2, 3}), 3000);
    // Steps that are not refused leave the reason as it stands.
    second->ImpossibleMoveReason = 7;
    EXPECT_TRUE(second->GetUnit(0)->PathExists(1, 0, true, nullptr));
    EXPECT_EQ(second->ImpossibleMoveReason, 7);

    // The next day the answers stand: only the movement ran in between.
    World.Host()->Day = 2;
    EXPECT_FALSE(second->GetUnit(0)->PathExists(1, 5, true, nullptr));
    EXPECT_EQ(Kept(second->GetUnit(0)).size(), kept);
    // A phase that may have changed the world (here it opened the region)
    // drops them: the answers are asked afresh.
    World.RegionCmns()->Get(3)->BlockState = 0;
    World.Host()->StepCostsMayHaveChanged();
    EXPECT_TRUE(second->GetUnit(0)->PathExists(1, 5, true, nullptr));
    const auto fresh = Kept(second->GetUnit(0));
    EXPECT_LT(fresh.at({2, 3}), 3000);
    EXPECT_EQ(fresh.at({2, 3}), fresh.at({1, 2}));
    EXPECT_EQ(Profiles(), 1u);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, ASearchAnsweredFromTheTableGivesTheRouteCostsAndReasonOfItsOwnEvaluations) {
    // The second stack's searches take every step from the table the first
    // one filled, the second of them with the finder's lasting costs too:
    // each gives what the unit's own evaluations give, refused steps
    // leaving their reason, and keeps nothing as the unit's own.
    struct Case {
        const char* Name;
        int32_t Blocked; // a region closed to everyone, -1 none
        int32_t From, To;
    };
    const Case cases[] = {
        {"open line", -1, 1, 5},
        {"a closed region on the way", 3, 1, 5},
        {"the sea on the way", -1, 4, 7},
        {"back over the line", 2, 5, 0},
    };
    struct Answer {
        bool Found;
        std::vector<int32_t> Route;
        std::vector<int32_t> Costs; // the path cost of each region of the route
        int32_t Reason;
        bool operator==(const Answer&) const = default;
    };
    std::vector<std::pair<TGroup*, TGroup*>> stacks;
    for (const Case& c : cases) stacks.emplace_back(StackOf(Human, c.From, {Brigade}), StackOf(Human, c.From, {Brigade}));
    BuildLinks();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        const auto [first, second] = stacks[i];
        for (int32_t r = 0; r < 8; ++r) World.RegionCmns()->Get(r)->BlockState = r == c.Blocked ? 2 : 0;
        TUnit* unit = second->GetUnit(0);
        const auto search = [&] {
            second->ImpossibleMoveReason = -1;
            TIntList route;
            Answer answer{unit->PathExists(c.From, c.To, true, &route), {}, {}, 0};
            for (int32_t n = 0; n < route.Count(); ++n) {
                answer.Route.push_back(route.GetValue(n));
                answer.Costs.push_back(Human->GetPathFinder()->GetNodeByUID(route.GetValue(n))->PathCost);
            }
            answer.Reason = second->ImpossibleMoveReason;
            return answer;
        };
        World.Host()->Processing = false;
        const Answer own = search();
        World.Host()->Processing = true;
        Human->StepCostShare.reset();
        first->GetUnit(0)->PathExists(c.From, c.To, true, nullptr);
        for (const char* pass : {"from the table", "with lasting costs"}) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(search(), own);
            EXPECT_TRUE(unit->MoveCostCache.empty());
        }
        EXPECT_EQ(Profiles(), 1u);
        World.Host()->Processing = false;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, AUnitsOwnKeptAnswersAndNewLinksComeBeforeTheAnswersOfEarlierSearches) {
    // The finder keeps the table's answers from one search to the next; a
    // unit's own kept answer still comes first, and rebuilt links are asked
    // afresh.
    TGroup* first = StackOf(Human, 0, {Brigade});
    TGroup* second = StackOf(Human, 1, {Brigade});
    BuildLinks();
    World.Host()->Processing = true;
    EXPECT_EQ(Route(first->GetUnit(0), 0, 5), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    TUnit* unit = second->GetUnit(0);
    unit->MoveCostCache[TUnit::MoveCostKeyValue(3, 4)] = 3000;
    EXPECT_FALSE(unit->PathExists(1, 5, true, nullptr));
    unit->ClearMoveCostCache();
    EXPECT_EQ(Route(unit, 1, 5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // The link 3 - 4 is gone after a rebuild: 5 is out of reach.
    Regions->Get(3)->Links.Clear();
    Regions->Get(3)->Links.AddLink(2);
    Human->BuildPFLinks();
    EXPECT_FALSE(unit->PathExists(1, 5, true, nullptr));
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, PathCostingsOfOneProfileShareTheDaysAnswersAndKeepThemAsTheirOwn) {
    TGroup* first = StackOf(Human, 0, {Brigade});
    TGroup* second = StackOf(Human, 1, {Brigade});
    BuildLinks();
    World.RegionCmns()->Get(4)->BlockState = 2;
    Order(first, {0, 1, 2, 3, 4});
    Order(second, {1, 2, 3, 4});
    // What each costs without any sharing (nothing is kept outside a turn).
    const int32_t firstCost = first->GetPathCost(true, 0, nullptr);
    const int32_t secondCost = second->GetPathCost(true, 0, nullptr);
    ASSERT_GE(firstCost, 3000);

    World.Host()->Processing = true;
    TUnit* firstUnit = first->GetUnit(0);
    TUnit* secondUnit = second->GetUnit(0);
    // The turn's first costings fix the cohesion divisors, which nothing
    // shares before.
    World.Host()->Day = 2;
    first->GetPathCost(true, 0, nullptr);
    second->GetPathCost(true, 0, nullptr);
    firstUnit->ClearMoveCostCache();
    secondUnit->ClearMoveCostCache();
    World.Host()->Day = 3;
    first->ImpossibleMoveReason = second->ImpossibleMoveReason = -1;
    EXPECT_EQ(first->GetPathCost(true, 0, nullptr), firstCost);
    EXPECT_EQ(first->ImpossibleMoveReason, 0); // the blocked last step
    const auto kept = Kept(firstUnit);
    EXPECT_EQ(kept.size(), 4u);
    // The other stack's costing finds every step paid and leaves the reason
    // its own evaluation leaves.
    EXPECT_EQ(second->GetPathCost(true, 0, nullptr), secondCost);
    EXPECT_EQ(second->ImpossibleMoveReason, 0);
    EXPECT_EQ(Kept(secondUnit), kept);
    // Both units keep every answer as their own, as a costing without
    // sharing keeps it while the host resolves a turn.
    EXPECT_EQ(firstUnit->MoveCostCache.size(), 4u);
    EXPECT_EQ(secondUnit->MoveCostCache.size(), 3u);
    for (const auto& [step, cost] : kept) {
        EXPECT_EQ(firstUnit->MoveCostCache[TUnit::MoveCostKeyValue(step.first, step.second)], cost);
        if (step.first > 0) {
            EXPECT_EQ(secondUnit->MoveCostCache[TUnit::MoveCostKeyValue(step.first, step.second)], cost);
        }
    }
    // Once the costing is over, a route search keeps its answers in the
    // table only.
    secondUnit->ClearMoveCostCache();
    EXPECT_EQ(Route(secondUnit, 1, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(secondUnit->MoveCostCache.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, ARecalculationSetsTheKeptStepCostsAsideAndTheNextCostingTakesThemBackOnlyWhereNothingTheyReadChanged) {
    // Between two costings of the stack's path its recalculation sets the
    // units' kept step costs aside; each case changes something in between.
    // The second costing answers as the unit's own evaluations do (cost and
    // move-block reason) and keeps just the steps it asked; it takes the
    // costs set aside back only when nothing they read changed.
    const bool savedSimpleLoyalty = USettings::rulSimpleLoyalty;
    struct Case {
        const char* Name;
        std::function<void(TGroup&)> Change;
        std::vector<int32_t> Path; // the path costed the second time
        size_t LeftAside;          // the costs set aside not taken back
    };
    const auto moveTo = [](TGroup& stack, int32_t region) {
        stack.SetPosGuard(true);
        stack.SetStartSubSpace(region);
        stack.SetPosGuard(false);
    };
    const Case cases[] = {
        {"nothing changed", [](TGroup&) {}, {0, 1, 2, 3, 4}, 0},
        {"the stack moved a region on", [&](TGroup& stack) { moveTo(stack, 1); }, {1, 2, 3, 4}, 1},
        {"the stack turned back", [&](TGroup& stack) { moveTo(stack, 1); }, {1, 0}, 4},
        {"a region on the way closed and a phase noted it",
         [&](TGroup&) {
             World.RegionCmns()->Get(3)->BlockState = 2;
             World.Host()->StepCostsMayHaveChanged();
         },
         {0, 1, 2, 3, 4}, 4},
        {"the unit lost its supply", [](TGroup& stack) { stack.GetUnit(0)->Supplied = 0; }, {0, 1, 2, 3, 4}, 4},
        {"a forced march was ordered", [](TGroup& stack) { stack.SpecOrders.AddValue(7); }, {0, 1, 2, 3, 4}, 4},
        {"a region on the way changed owner", [&](TGroup&) { GiveToComputer(2); }, {0, 1, 2, 3, 4}, 4},
    };
    std::vector<TGroup*> stacks;
    for (size_t i = 0; i < std::size(cases); ++i) stacks.push_back(StackOf(Human, 0, {Brigade}));
    BuildLinks();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        TGroup* stack = stacks[i];
        TUnit* unit = stack->GetUnit(0);
        Order(stack, {0, 1, 2, 3, 4});
        World.Host()->Processing = true;
        // The first costing fixes the cohesion divisor; the next reads every
        // step from the profile's shared steps.
        ASSERT_LT(stack->GetPathCost(true, 0, nullptr), 3000);
        unit->ClearMoveCostCache();
        ASSERT_LT(stack->GetPathCost(true, 0, nullptr), 3000);
        ASSERT_EQ(unit->MoveCostCache.Source(), unit->FindSharedSteps()->Serial());
        stack->ResetMoveBonusCaches();
        EXPECT_TRUE(unit->MoveCostCache.empty());
        EXPECT_EQ(unit->MoveCostCache.AsideCount(), 4u);

        c.Change(*stack);
        stack->GetPathList().Clear();
        for (const int32_t region : c.Path) stack->GetPathList().AddValue(region);
        stack->SetPosGuard(true);
        stack->SetEndSubSpace(c.Path.back());
        stack->SetPosGuard(false);
        // The unit's own evaluations, nothing kept or shared.
        World.Host()->Processing = false;
        stack->ImpossibleMoveReason = -1;
        const int32_t own = stack->GetPathCost(true, 0, nullptr);
        const int32_t ownReason = stack->ImpossibleMoveReason;
        std::vector<int32_t> ownSteps;
        for (size_t s = 1; s < c.Path.size(); ++s) ownSteps.push_back(unit->GetMoveCost(c.Path[s - 1], c.Path[s], true));

        World.Host()->Processing = true;
        stack->ImpossibleMoveReason = -1;
        EXPECT_EQ(stack->GetPathCost(true, 0, nullptr), own);
        EXPECT_EQ(stack->ImpossibleMoveReason, ownReason);
        EXPECT_EQ(unit->MoveCostCache.AsideCount(), c.LeftAside);
        const TMoveCostCache& kept = unit->MoveCostCache;
        EXPECT_EQ(kept.size(), c.Path.size() - 1);
        for (size_t s = 1; s < c.Path.size(); ++s) {
            const TMoveCostCache::TSlot* step = kept.find(TUnit::MoveCostKeyValue(c.Path[s - 1], c.Path[s]));
            ASSERT_NE(step, nullptr) << s;
            EXPECT_EQ(step->second, ownSteps[s - 1]) << s;
        }
        World.Host()->Processing = false;
        World.RegionCmns()->Get(3)->BlockState = 0;
        World.Host()->StepCostsMayHaveChanged();
    }
    USettings::rulSimpleLoyalty = savedSimpleLoyalty;
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, ARegionWhoseOwnerChangesHasItsStepsAskedAfresh) {
    TGroup* stack = StackOf(Human, 0, {Brigade});
    BuildLinks();
    Order(stack, {0, 1, 2, 3});
    World.Host()->Processing = true;
    // The first costing fixes the cohesion divisor, the next keeps its
    // answers for the profile.
    ASSERT_LT(stack->GetPathCost(true, 0, nullptr), 3000);
    stack->GetUnit(0)->ClearMoveCostCache();
    ASSERT_LT(stack->GetPathCost(true, 0, nullptr), 3000);
    ASSERT_EQ(Kept(stack->GetUnit(0)).size(), 3u);
    // The computer opponent, on neutral terms, comes to hold region 2: the
    // human may not enter it.
    const bool savedSimpleLoyalty = USettings::rulSimpleLoyalty;
    GiveToComputer(2);
    stack->GetUnit(0)->ClearMoveCostCache();
    EXPECT_GE(stack->GetPathCost(true, 0, nullptr), 3000);
    USettings::rulSimpleLoyalty = savedSimpleLoyalty;
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, NothingIsSharedOutsideTheMovementAndAStepThatReadWhereStacksStandIsNotKept) {
    TGroup* stack = StackOf(Human, 4, {Brigade});
    BuildLinks();
    TUnit* unit = stack->GetUnit(0);
    World.Host()->Processing = true;
    // Another phase of the day: owners, structures and sieges may change
    // between two searches.
    World.Host()->MovingGroups = false;
    EXPECT_EQ(Route(unit, 4, 0), (std::vector<int32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(Profiles(), 0u);
    // A land stack moving by river onto the sea reads whether the sea is
    // besieged, which arriving stacks change: the answer is the unit's own.
    World.Host()->MovingGroups = true;
    stack->SpecOrders.AddValue(21);
    Order(stack, {4, 5, 6});
    unit->ClearMoveCostCache();
    stack->GetPathCost(true, 0, nullptr);
    const auto kept = Kept(unit);
    EXPECT_EQ(kept.count(std::pair<int32_t, int32_t>{4, 5}), 1u);
    EXPECT_EQ(kept.count({5, 6}), 0u);
    EXPECT_NE(unit->MoveCostCache.find(TUnit::MoveCostKeyValue(5, 6)), unit->MoveCostCache.end());
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitStepCostsTest, APathCostingLeavesAnUnfixedCohesionDivisorAsItsOwnEvaluationsLeaveIt) {
    const bool savedCohesion = USettings::rulCohesion;
    USettings::rulCohesion = true;
    TGroup* stack = StackOf(Human, 0, {Brigade});
    BuildLinks();
    TSubUnit* mover = stack->GetUnit(0)->GetMoveSubUnit();
    World.Host()->Processing = true;
    // A step refused at the region is refused before the element is asked:
    // the divisor stays unfixed.
    World.RegionCmns()->Get(1)->BlockState = 2;
    Order(stack, {0, 1});
    mover->TurnMaxCohesion = 0;
    EXPECT_GE(stack->GetPathCost(true, 0, nullptr), 3000);
    EXPECT_EQ(mover->TurnMaxCohesion, 0);
    // A step the element is asked about fixes it.
    World.RegionCmns()->Get(1)->BlockState = 0;
    stack->GetUnit(0)->ClearMoveCostCache();
    EXPECT_LT(stack->GetPathCost(true, 0, nullptr), 3000);
    EXPECT_NE(mover->TurnMaxCohesion, 0);
    USettings::rulCohesion = savedCohesion;
}

TEST_F(UnitStepCostsTest, UnitsWhoseCohesionMaximumAloneDiffersShareTheAnswersOfTheTurnsDivisor) {
    const bool savedCohesion = USettings::rulCohesion;
    const std::array<int32_t, 3> savedExperience{USettings::expGainPtsCoh, USettings::expMaxLevel,
                                                 USettings::expProgCoeff};
    USettings::rulCohesion = true;
    // Each experience level adds a point of maximum cohesion.
    USettings::expGainPtsCoh = 100;
    USettings::expMaxLevel = 10;
    USettings::expProgCoeff = 100;
    const auto [first, second, firstUnit, secondUnit, firstMover, secondMover] = TwoBrigades();
    TModel& model = const_cast<TModel&>(*firstMover->GetModel());
    const int32_t savedRate = model.ProgRate;
    model.ProgRate = 10;
    firstMover->Experience = 0;
    secondMover->Experience = 1000;
    firstMover->CalcExperienceLevel();
    secondMover->CalcExperienceLevel();
    ASSERT_NE(firstMover->MaxCohesion(), secondMover->MaxCohesion());
    // The same turn values, at half cohesion: the percent slows both alike.
    for (TSubUnit* mover : {firstMover, secondMover}) {
        mover->TurnMaxCohesion = 2 * firstMover->MaxCohesion();
        mover->TurnStartCohesion = firstMover->MaxCohesion();
    }
    Order(first, {0, 1, 2, 3});
    Order(second, {1, 2, 3});
    World.Host()->Processing = true;
    // Each unit's own answers, in a phase that shares nothing.
    World.Host()->MovingGroups = false;
    const int32_t firstCost = first->GetPathCost(true, 0, nullptr);
    const int32_t secondCost = second->GetPathCost(true, 0, nullptr);
    ASSERT_LT(firstCost, 3000);
    firstUnit->ClearMoveCostCache();
    secondUnit->ClearMoveCostCache();
    // While the stacks move, the costings read one profile: the second finds
    // every step paid, at the days of its own answers.
    World.Host()->MovingGroups = true;
    EXPECT_EQ(first->GetPathCost(true, 0, nullptr), firstCost);
    EXPECT_EQ(Profiles(), 1u);
    EXPECT_EQ(second->GetPathCost(true, 0, nullptr), secondCost);
    EXPECT_EQ(Profiles(), 1u);
    EXPECT_EQ(Kept(secondUnit), Kept(firstUnit));
    EXPECT_EQ(firstMover->TurnMaxCohesion, secondMover->TurnMaxCohesion);
    EXPECT_TRUE(Log().empty());
    model.ProgRate = savedRate;
    USettings::rulCohesion = savedCohesion;
    USettings::expGainPtsCoh = savedExperience[0];
    USettings::expMaxLevel = savedExperience[1];
    USettings::expProgCoeff = savedExperience[2];
}

TEST_F(UnitStepCostsTest, AUnitWhoseCohesionDivisorIsNotFixedSharesTheStepsAfterTheEvaluationThatFixesIt) {
    // At a turn's first costings the movers' divisors are not fixed: each
    // unit's first step is its own evaluation, which fixes the divisor, and
    // the steps after it are shared by the units of the profile. The days,
    // the divisors and the steps kept are those of each unit's own
    // evaluations.
    const bool savedCohesion = USettings::rulCohesion;
    USettings::rulCohesion = true;
    const auto [first, second, firstUnit, secondUnit, firstMover, secondMover] = TwoBrigades();
    // Half cohesion at the turn's start: the percent slows every step.
    for (TSubUnit* mover : {firstMover, secondMover}) mover->TurnStartCohesion = mover->MaxCohesion() / 2;
    Order(first, {0, 1, 2, 3, 4});
    Order(second, {1, 2, 3, 4, 5});
    World.Host()->Processing = true;
    // Each unit's own answers, in a phase that shares nothing.
    World.Host()->MovingGroups = false;
    const int32_t firstCost = first->GetPathCost(true, 0, nullptr);
    const int32_t secondCost = second->GetPathCost(true, 0, nullptr);
    ASSERT_LT(secondCost, 3000);
    const int32_t divisor = secondMover->TurnMaxCohesion;
    ASSERT_NE(divisor, 0);
    std::map<std::pair<int32_t, int32_t>, int32_t> own;
    for (int32_t region = 0; region < 5; ++region) {
        TUnit* unit = region == 0 ? firstUnit : secondUnit;
        own[std::pair<int32_t, int32_t>{region, region + 1}] = unit->MoveCostCache[TUnit::MoveCostKeyValue(region, region + 1)];
    }
    // The next turn: the divisors are not fixed, nothing is kept.
    for (TSubUnit* mover : {firstMover, secondMover}) mover->TurnMaxCohesion = 0;
    firstUnit->ClearMoveCostCache();
    secondUnit->ClearMoveCostCache();
    World.Host()->MovingGroups = true;
    EXPECT_EQ(first->GetPathCost(true, 0, nullptr), firstCost);
    EXPECT_EQ(firstMover->TurnMaxCohesion, divisor);
    // The first unit's steps after its first are kept for the profile.
    EXPECT_EQ(Profiles(), 1u);
    EXPECT_EQ(second->GetPathCost(true, 0, nullptr), secondCost);
    EXPECT_EQ(secondMover->TurnMaxCohesion, divisor);
    EXPECT_EQ(Profiles(), 1u);
    // The second unit read the steps the first paid and paid its last one
    // into the same table.
    const auto kept = Kept(secondUnit);
    EXPECT_EQ(kept.size(), 4u);
    for (const auto& [step, cost] : kept) EXPECT_EQ(cost, own[step]) << step.first << "-" << step.second;
    EXPECT_EQ(kept.count(std::pair<int32_t, int32_t>{4, 5}), 1u);
    for (int32_t region = 1; region < 5; ++region) {
        const std::pair<int32_t, int32_t> step{region, region + 1};
        EXPECT_EQ(secondUnit->MoveCostCache[TUnit::MoveCostKeyValue(region, region + 1)], own[step]);
    }
    EXPECT_TRUE(Log().empty());
    USettings::rulCohesion = savedCohesion;
}

TEST_F(UnitStepCostsTest, AProfileListsEachTerrainsBonusesAsKeptOrAsTheCallsGiveThem) {
    // The element's and the unit's bonuses by terrain in the profile: a
    // kept bonus as it is kept, by its own terrain; one not kept (not yet
    // computed, or beyond what is kept) as the call gives it, which keeps
    // it. Planted kept values stand apart from what the calls give.
    TGroup* stack = StackOf(Human, 0, {Brigade});
    TUnit* unit = stack->GetUnit(0);
    TSubUnit* mover = unit->GetMoveSubUnit();
    ASSERT_NE(mover, nullptr);
    const size_t terrains = size_t(UTerrainDef::TerrainDefs->Count());
    ASSERT_GE(terrains, 2u);
    std::vector<int32_t> given;
    ASSERT_TRUE(unit->GetStepCostProfile(given));
    // Where the bonuses begin: the element's first, planted alone.
    constexpr int32_t Probe = 987654;
    mover->TerrainBonusCache = {Probe};
    std::vector<int32_t> profile;
    ASSERT_TRUE(unit->GetStepCostProfile(profile));
    const auto probe = std::find(profile.begin(), profile.end(), Probe);
    ASSERT_NE(probe, profile.end());
    const size_t first = size_t(probe - profile.begin());
    ASSERT_LE(first + 2 * terrains, given.size());

    // What the calls give, each asked with nothing kept.
    std::vector<int32_t> calls;
    for (size_t t = 0; t < terrains; ++t) {
        unit->ResetMoveCaches();
        calls.push_back(mover->GetTerrainMoveBonus(int32_t(t)));
        calls.push_back(unit->GetTerrainAbilityBonus(int32_t(t)));
    }
    constexpr int32_t No = INT32_MIN;
    struct Case {
        const char* Name;
        std::vector<int32_t> Element, Unit;
    };
    std::vector<int32_t> allElement, allUnit, longer;
    for (size_t t = 0; t < terrains; ++t) {
        allElement.push_back(100 + int32_t(t));
        allUnit.push_back(200 + int32_t(t));
    }
    longer = allUnit;
    longer.push_back(299);
    const Case cases[] = {
        {"nothing kept", {}, {}},
        {"some kept, with holes and beyond the terrains", {No, 32, 33}, {41, No, 43}},
        {"the element's all kept", allElement, {No}},
        {"both all kept, the unit's beyond the terrains", allElement, longer},
        {"the unit's all kept", {}, allUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        mover->TerrainBonusCache = c.Element;
        unit->TerrainCache = c.Unit;
        std::vector<int32_t> expected = given;
        for (size_t t = 0; t < terrains; ++t) {
            const bool element = t < c.Element.size() && c.Element[t] != No;
            const bool own = t < c.Unit.size() && c.Unit[t] != No;
            expected[first + 2 * t] = element ? c.Element[t] : calls[2 * t];
            expected[first + 2 * t + 1] = own ? c.Unit[t] : calls[2 * t + 1];
        }
        ASSERT_TRUE(unit->GetStepCostProfile(profile));
        EXPECT_EQ(profile, expected);
        // What the calls gave is kept: asked again, the same profile.
        ASSERT_TRUE(unit->GetStepCostProfile(profile));
        EXPECT_EQ(profile, expected);
    }
    EXPECT_TRUE(Log().empty());
}

TEST(StepCostShareTest, EachProfileFindsItsOwnStepsWhateverTheOrderOfLookUps) {
    // More profiles than the share remembers as looked up last, some alike
    // but for their last value or their length, asked in an order that
    // repeats, alternates and comes back to forgotten ones.
    const std::vector<std::vector<int32_t>> profiles = {
        {1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 0}, {7}, {}, {1, 2, 3, 4, 5, 1},
    };
    const size_t order[] = {0, 0, 1, 0, 2, 3, 4, 5, 6, 0, 1, 6, 5, 2, 3, 3, 4, 0};
    TStepCostShare share;
    const TStepCostShare::TWhen when{1, 0, 0};
    std::map<size_t, TStepCostShare::TSteps*> tables;
    for (const size_t p : order) {
        SCOPED_TRACE(p);
        TStepCostShare::TSteps& steps = share.StepsOf(profiles[p], when);
        const auto [kept, first] = tables.emplace(p, &steps);
        EXPECT_EQ(kept->second, &steps);
        if (first) steps.Keep(int32_t(p), TStepCostShare::TStep{int32_t(p) + 1, TStepCostShare::NoReason});
        ASSERT_EQ(steps.size(), 1u);
        ASSERT_NE(steps.Find(int32_t(p)), nullptr);
        EXPECT_EQ(steps.Find(int32_t(p))->Cost, int32_t(p) + 1);
    }
    EXPECT_EQ(share.ProfileCount(), profiles.size());
    // Another time drops every profile's steps, those looked up last too.
    for (const size_t p : {size_t(0), size_t(6), size_t(5)}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(share.StepsOf(profiles[p], TStepCostShare::TWhen{2, 0, 0}).empty());
    }
    EXPECT_EQ(share.ProfileCount(), 3u);
}

} // namespace
