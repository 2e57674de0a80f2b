// The round sub-list of a battle: the offer weights of the elements, the
// frontage a side may fill, which elements are committed, their round
// records, and the guard that a commander holds back.
#include "combat/BattleWorldTest.h"

#include "affairs/UBattleLog.h"
#include "affairs/UBattleSummary.h"
#include "combat/UBattleEngine.h"
#include "database/UAbiDef.h"
#include "turn/UHost.h"

#include <map>
#include <set>

namespace {

class RoundSubListTest : public BattleWorldTest {
protected:
    enum { Foot = 8, Heavy = 9, Major = 10, Guardsmen = 11, Gunners = 12 };
    enum { FootCompany = 7, HeavyCompany = 8, MajorStaff = 9, GuardCompany = 10, GunCompany = 11 };
    enum { FrontageAbility = 3, GuardAbility = 4 };

    void SetUp() override {
        BattleWorldTest::SetUp();
        // The leader's frontage ability (level 2: 80 becomes 85 on the
        // offensive; 100 on the defensive is no value) and his guard ability.
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Wide Front\r\nKind = 3\r\nAppliance = LEADER\r\n"
                                      "Level = 2\r\nParam15 = 80\r\nParam16 = 100\r\n");
        Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Old Guard\r\nKind = 22\r\nAppliance = LEADER\r\n"
                                      "Level = 1\r\nParam0 = 50\r\nParam1 = 0\r\nParam2 = 100\r\nParam3 = 100\r\n"
                                      "Param4 = 2\r\nParam5 = 60\r\nParam6 = 15\r\nParam7 = -10\r\nParam8 = 2\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(Foot, "Name = Foot\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 100\r\nCohesion = 80\r\nMove Type = 2\r\n"
                    "ROF = 2\r\nInitiative = 8\r\nTQ = 5\r\n");
        Model(Heavy, "Name = Heavy\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 100\r\nCohesion = 80\r\nMove Type = 3\r\n");
        Model(Major, "Name = Major Fenn\r\nShortName = Fenn\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\n"
                     "Offensive = 3\r\nDefensive = 1\r\nHits = 1\r\nAbility0 = 3\r\nAbility1 = 4\r\n");
        Model(Guardsmen, "Name = Guardsmen\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 100\r\nCohesion = 80\r\n"
                         "Attributes = *guard*\r\n");
        Model(Gunners, "Name = Gunners\r\nFamily = 23\r\nIsSupport = 1\r\nHits = 100\r\nCohesion = 80\r\n");
        LoadModels();
        Unit(FootCompany, "Name = Foot Company\r\nModelType0 = 8|1\r\n");
        Unit(HeavyCompany, "Name = Heavy Company\r\nModelType0 = 9|1\r\n");
        Unit(MajorStaff, "Name = Major\r\nModelType0 = 10|1\r\n");
        Unit(GuardCompany, "Name = Guard Company\r\nModelType0 = 11|1\r\n");
        Unit(GunCompany, "Name = Gun Company\r\nModelType0 = 12|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // The terrain files hold no weather records: the battle values as
        // the defaults give them.
        for (TTerrainDef* terrain : {Terrains->Item(0), Terrains->Item(1)}) {
            for (auto& row : terrain->DayCost) {
                row[2] = 4;
                row[3] = 12;
            }
            terrain->Combat_Units_Quota.fill(230);
            terrain->Support_Units_Quota.fill(120);
            terrain->Combat_Units_OffCost.fill(100);
            terrain->Support_Units_OffCost.fill(100);
        }
        UGlobProc::DaysPerTurn = 30;
        USettings::ldrMaxStackCmdPenalty = 0; // no command disorder unless a test asks for it
        Engine = World.Host()->BattleEngine.get();
        ClearLog();
    }
    void TearDown() override {
        USettings::ldrMaxStackCmdPenalty = Saved.MaxPenalty;
        USettings::rulCohesion = Saved.Cohesion;
        UGlobProc::DaysPerTurn = Saved.Days;
        BattleWorldTest::TearDown();
    }
    // A stack of the faction in region 7 on the terrain, aiming at the other stack when given.
    TGroup* Side(TFaction* faction, std::initializer_list<int32_t> types, int32_t posture, int32_t terrain) {
        TGroup* group = StackOf(faction, 7, types);
        group->Posture = posture;
        group->BattleTerrain = terrain;
        return group;
    }
    static void Engage(TGroup* a, TGroup* b) {
        a->TargetFactionUID = b->FactionUID;
        a->TargetGroupUID = b->UID;
        b->TargetFactionUID = a->FactionUID;
        b->TargetGroupUID = a->UID;
    }
    static TSubUnit* First(TGroup* group, int32_t model) {
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList)
            if (element->ModelUID == model) return element;
        return nullptr;
    }
    // The round sub-list of the two stacks' battle in region 7.
    void SubList(TGroup* a, TGroup* b, int32_t round) {
        Rebuild();
        for (TFaction* faction : {Human, Computer})
            if (!faction->BattleSummary) faction->BattleSummary = std::make_unique<TBattleSummary>();
        Elements.clear();
        Engine->CollectBattleSubUnits({a, b}, Elements, round == 0, true);
        Engine->GetRoundSubList({Human, Computer}, Elements, true, 1, 0, round, 7, Terrains->Item(0), Infos, List);
    }
    const TSUBattleInfos* InfoOf(const TSubUnit* element) const {
        for (size_t i = 0; i < List.size(); ++i)
            if (List[i] == element) return Infos[i].get();
        return nullptr;
    }

    TBattleEngine* Engine = nullptr;
    std::vector<TSubUnit*> Elements, List;
    std::vector<std::unique_ptr<TSUBattleInfos>> Infos;

private:
    struct {
        int32_t MaxPenalty = USettings::ldrMaxStackCmdPenalty;
        bool Cohesion = USettings::rulCohesion;
        int32_t Days = UGlobProc::DaysPerTurn;
    } Saved;
};

TEST_F(RoundSubListTest, OfferWeightsGrowWithHitsAndStateAndSendTheUnfitToTheReserve) {
    USettings::rulCohesion = true;
    TGroup* group = Side(Human, {FootCompany, MajorStaff, GuardCompany}, 1, 0);
    Rebuild();
    TSubUnit* foot = First(group, Foot);
    TSubUnit* major = First(group, Major);
    TSubUnit* guard = First(group, Guardsmen);
    struct Case {
        const char* What;
        TSubUnit* Element;
        int32_t Hits, CohesionPercent, DayCost;
        bool Routing;
        uint8_t GuardState;
        int32_t Weight;
        bool Reserve;
    };
    const std::vector<Case> cases{
        {"20 hits, day cost 4, half cohesion: 32 x 50 % x 200 %", foot, 20, 50, 4, false, 0, 32, false},
        {"the same routing", foot, 20, 50, 4, true, 0, 16, true},
        {"100 hits, day cost 1: 190 x 2 capped", foot, 100, 100, 1, false, 0, 255, false},
        {"no cohesion left", foot, 100, 0, 1, false, 0, 2, true},
        {"a leader's family weighs 1 x 2", major, 1, 100, 4, false, 0, 2, true},
        {"an uncommitted guard", guard, 20, 100, 4, false, 0, 64, true},
        {"a committed guard at 60 %", guard, 20, 100, 4, false, 1, 38, false},
        {"a spent guard", guard, 20, 100, 4, false, 2, 64, false},
    };
    for (const Case& c : cases) {
        for (auto& row : Terrains->Item(0)->DayCost) row[2] = c.DayCost;
        c.Element->SetHits(c.Hits);
        c.Element->Cohesion = c.Element->MaxCohesion() * c.CohesionPercent / 100;
        c.Element->RoutingMark = c.Routing;
        Human->GuardCommitState = c.GuardState;
        Human->GuardCommitPercent = 60;
        bool reserve = false;
        EXPECT_EQ(TBattleEngine::GetOfferWeight(c.Element, 0, reserve), c.Weight) << c.What;
        EXPECT_EQ(reserve, c.Reserve) << c.What;
    }
}

TEST_F(RoundSubListTest, TheFrontageGrowsWithTheCommanderOnTheFixedTerrainsAndByHisFrontageAbility) {
    // A commander without frontage ability: the defensive posture reads no value.
    TGroup* group = Side(Human, {MajorStaff, FootCompany, GunCompany}, 0, 0);
    Rebuild();
    TSubUnit* commander = group->GetLeader();
    ASSERT_NE(commander, nullptr);
    ASSERT_EQ(commander->GetLeaderRank(), 2);
    ASSERT_EQ(commander->GetOffensive(), 3);
    group->FrontagePercent = 100;
    EXPECT_EQ(TBattleEngine::GetFrontageCapacity(group, false, 0), 355); // 230 + 2 x 25 + 3 x 25
    EXPECT_EQ(TBattleEngine::GetFrontageCapacity(group, true, 0), 170);  // 120 + 2 x 10 + 3 x 10
    group->BattleTerrain = 1;                                            // outside the fixed set
    EXPECT_EQ(TBattleEngine::GetFrontageCapacity(group, false, 0), 230);

    // Param15 80 at level 2 on the offensive: 85; 230 x 85 % = 195.5, halves to even.
    EXPECT_EQ(TBattleEngine::GetFrontagePercent(group), 85);
    group->FrontagePercent = 85;
    EXPECT_EQ(TBattleEngine::GetFrontageCapacity(group, false, 0), 196);
    // On the defensive the ability's 100 is no value: the default.
    group->Posture = 1;
    EXPECT_EQ(TBattleEngine::GetFrontagePercent(group), 100);

    // An offensive line element of cost 7 at 150 %: 10 (integer division).
    group->Posture = 0;
    for (auto& row : Terrains->Item(1)->DayCost) row[2] = 7;
    Terrains->Item(1)->Combat_Units_OffCost.fill(150);
    TSubUnit* foot = First(group, Foot);
    EXPECT_EQ(TBattleEngine::GetCommitCost(foot, 0), 10);
    group->Posture = 1;
    EXPECT_EQ(TBattleEngine::GetCommitCost(foot, 0), 7);
}

TEST_F(RoundSubListTest, ElementsAreCommittedWithinTheFrontageAndTheReserveComesLastOneByOne) {
    USettings::FullDebug = true;
    Engine->DebugMode = true;
    // Three cost-4 elements and one of cost 12: the large one never fits,
    // two small ones do whatever the order.
    TGroup* attacker = Side(Human, {FootCompany, HeavyCompany, FootCompany, FootCompany}, 1, 1);
    // The defender: one fresh element and two routing ones in the reserve.
    TGroup* defender = Side(Computer, {FootCompany, FootCompany, FootCompany}, 1, 1);
    Engage(attacker, defender);
    Rebuild();
    defender->CollectSubUnits();
    TSubUnit* fresh = defender->SubUnitList[1];
    for (TSubUnit* element : defender->SubUnitList)
        if (element != fresh) element->RoutingMark = true;
    Terrains->Item(1)->Combat_Units_Quota.fill(10);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        UGlobProc::RandSeed(seed);
        // (Routing marks are cleared only when elements are collected for round 0.)
        SubList(attacker, defender, 1);
        EXPECT_EQ(Human->LinesCommitted, 2);
        EXPECT_EQ(Human->LineFrontage, 8);
        EXPECT_EQ(Computer->LinesCommitted, 2); // the fresh one, then one reserve element
        ASSERT_EQ(List.size(), 4u);
        EXPECT_EQ(Infos.size(), 4u);
        const auto at = std::find(List.begin(), List.end(), fresh);
        const auto reserve = std::find_if(List.begin(), List.end(),
                                          [&](TSubUnit* e) { return e->RoutingMark; });
        ASSERT_NE(at, List.end());
        ASSERT_NE(reserve, List.end());
        EXPECT_LT(at, reserve);
        for (TSubUnit* element : Elements)
            EXPECT_EQ(element->SelectedThisRound, std::find(List.begin(), List.end(), element) != List.end());
    }
    // The unbuilt form copies the marked elements.
    std::vector<TSubUnit*> marked;
    Engine->GetRoundSubList({Human, Computer}, Elements, false, 1, 0, 1, 7, Terrains->Item(0), Infos, marked);
    EXPECT_EQ(std::set<TSubUnit*>(marked.begin(), marked.end()), std::set<TSubUnit*>(List.begin(), List.end()));
    EXPECT_TRUE(Infos.empty());

    const std::vector<std::string> log = BattleLog();
    EXPECT_TRUE(Has(log, Narration(0, {"GetRound SubList", "7", "SUs can be involved during this round."})));
    EXPECT_TRUE(Has(log, Narration(0, {"Round:", "1", Human->GetName(), "is committing", "2", "Lines SUs and", "0",
                                       "Supports SUs"})));
    // With battle logging on, every battle log counts the committed unit
    // once for the round, on its own or the opposing side.
    UBattleLog::BattleLogEnabled = true;
    Human->BattleSummary->BattleLog.Clear();
    Computer->BattleSummary->BattleLog.Clear();
    SubList(attacker, defender, 1);
    const TBattleLogUnitInfo* seen = Human->BattleSummary->BattleLog.FindUnitLine(fresh->GetUnit(), 1, false);
    const TBattleLogUnitInfo* own = Computer->BattleSummary->BattleLog.FindUnitLine(fresh->GetUnit(), 1, true);
    UBattleLog::BattleLogEnabled = false;
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(seen->Engagements, 1);
    EXPECT_EQ(own->Engagements, 1);
}

TEST_F(RoundSubListTest, SurpriseAmbushAndTheCapGiveTheRoundInitiative) {
    TGroup* attacker = Side(Human, {FootCompany}, 1, 0);
    TGroup* defender = Side(Computer, {FootCompany}, 1, 0);
    Engage(attacker, defender);
    struct Case {
        int32_t Initiative, AmbushRating, Awareness;
        bool AmbushOrder;
        int32_t Expected;
    };
    for (const Case c : {Case{8, 30, 20, false, 12}, Case{12, 30, 20, false, 15}, Case{8, 20, 20, false, 8},
                         Case{8, -1, 20, true, 6}, Case{8, -1, 20, false, 8}, Case{2, 0, 20, false, 3}}) {
        UModels::Models->Item(Foot)->Initiative = c.Initiative;
        attacker->AmbushRating = c.AmbushRating;
        defender->Awareness = c.Awareness;
        attacker->SetSpecOrder(8, c.AmbushOrder, true);
        SubList(attacker, defender, 0);
        const TSUBattleInfos* info = InfoOf(First(attacker, Foot));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->RoundInitiative, c.Expected) << c.Initiative << " " << c.AmbushRating;
        EXPECT_EQ(info->RoundROF, 2);
    }
    // Surprise counts in round 0 only.
    UModels::Models->Item(Foot)->Initiative = 8;
    attacker->AmbushRating = 30;
    SubList(attacker, defender, 1);
    EXPECT_EQ(InfoOf(First(attacker, Foot))->RoundInitiative, 8);
    // 7 x 150 % = 10.5: 10 or 11 by the random rounding.
    UModels::Models->Item(Foot)->Initiative = 7;
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        UGlobProc::RandSeed(seed);
        SubList(attacker, defender, 0);
        seen.insert(InfoOf(First(attacker, Foot))->RoundInitiative);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{10, 11}));
}

TEST_F(RoundSubListTest, CommandDisorderAndAFailedQualityCheckCostFireAndInitiative) {
    // A commander whose unit failed its activation, on 60 % control: disorder 40.
    USettings::ldrMaxStackCmdPenalty = 40;
    TGroup* attacker = Side(Human, {MajorStaff, FootCompany}, 1, 0);
    TGroup* defender = Side(Computer, {FootCompany}, 1, 0);
    Engage(attacker, defender);
    Rebuild();
    Human->GetRegions().Fetch(7, true)->SetControl(60);
    UModels::Models->Item(Foot)->Initiative = 10;
    std::map<std::pair<int32_t, int32_t>, int32_t> outcomes; // (ROF, initiative) -> count
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        UGlobProc::RandSeed(seed);
        attacker->GetLeaderUnit()->Activated = 0;
        SubList(attacker, defender, 1);
        const TSUBattleInfos* info = InfoOf(First(attacker, Foot));
        ASSERT_NE(info, nullptr);
        ++outcomes[{info->RoundROF, info->RoundInitiative}];
    }
    // ROF 2 loses one on a roll at most 40; initiative 10 keeps 60 % likewise.
    std::set<int32_t> rofs, initiatives;
    int32_t disordered = 0;
    for (const auto& [key, count] : outcomes) {
        rofs.insert(key.first);
        initiatives.insert(key.second);
        if (key.second == 6) disordered += count;
    }
    EXPECT_EQ(rofs, (std::set<int32_t>{1, 2}));
    EXPECT_EQ(initiatives, (std::set<int32_t>{6, 10}));
    EXPECT_GT(disordered, 50);
    EXPECT_LT(disordered, 110);
    // An active commander brings no disorder.
    attacker->GetLeaderUnit()->Activated = 1;
    SubList(attacker, defender, 1);
    EXPECT_EQ(InfoOf(First(attacker, Foot))->RoundROF, 2);
    EXPECT_EQ(InfoOf(First(attacker, Foot))->RoundInitiative, 10);

    // Below full hits, troop quality 0 and no commander: the check fails,
    // one more fire lost and a missed check on both summaries.
    USettings::ldrMaxStackCmdPenalty = 0;
    UModels::Models->Item(Foot)->TQ = 0;
    TSubUnit* shaken = First(defender, Foot);
    shaken->SetHits(50);
    SubList(attacker, defender, 1);
    EXPECT_EQ(InfoOf(shaken)->RoundROF, 1);
    EXPECT_EQ(Computer->BattleSummary->OwnMissedChecks, 1);
    EXPECT_EQ(Human->BattleSummary->OppMissedChecks, 1);
}

TEST_F(RoundSubListTest, TheGuardIsCommittedOnTheRoutingOfTheSidesAndSpentAfterItsRounds) {
    TGroup* guards = Side(Human, {MajorStaff, GuardCompany, FootCompany}, 1, 0);
    TGroup* enemy = Side(Computer, {FootCompany}, 1, 0);
    Engage(guards, enemy);
    Rebuild();
    // Nobody routs: neither pair of thresholds (50 / 0, 100 / 100) is reached.
    EXPECT_FALSE(Human->CheckCommitGuard(7));
    // The own side routs: committed with P6 and P5.
    guards->Withdrawing = true;
    EXPECT_EQ(Commons->GetRoutingPercent(Human, 7, 0), 100);
    EXPECT_EQ(Commons->GetRoutingPercent(Human, 7, 3), 0);
    Human->GuardCommitRounds = 5;
    EXPECT_TRUE(Human->CheckCommitGuard(7));
    EXPECT_EQ(Human->GuardCommitRounds, 0);
    EXPECT_EQ(Human->GuardCommitValue, 15);
    EXPECT_EQ(Human->GuardCommitPercent, 60);

    // Committed (state 1): spent once P4 (2) is below the rounds counted, the value then P7.
    Human->GuardCommitState = 1;
    Human->AdvanceGuardCommit(7, 1, false);
    Human->AdvanceGuardCommit(7, 1, false);
    EXPECT_EQ(Human->GuardCommitState, 1);
    Human->AdvanceGuardCommit(7, 1, false);
    EXPECT_EQ(Human->GuardCommitState, 2);
    EXPECT_EQ(Human->GuardCommitValue, -10);
    // Forced at once.
    Human->GuardCommitState = 1;
    Human->GuardCommitRounds = 0;
    Human->AdvanceGuardCommit(7, 1, true);
    EXPECT_EQ(Human->GuardCommitState, 2);
    // Without a guard leader: the value doubled and turned, spent.
    Computer->GuardCommitState = 1;
    Computer->GuardCommitValue = 15;
    Computer->AdvanceGuardCommit(7, 1, false);
    EXPECT_EQ(Computer->GuardCommitState, 2);
    EXPECT_EQ(Computer->GuardCommitValue, -30);

    // A test while committed or spent is refused and logged.
    ClearLog();
    Human->GuardCommitState = 1;
    EXPECT_FALSE(Human->CheckCommitGuard(7));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TFaction.CheckCommitGuard", "Unexpected value to Faction commit",
                                                        Human->GetName(), "7", "1"})}));
    // More guard elements in battle than P8 (2): no commitment.
    Human->GuardCommitState = 0;
    StackOf(Human, 7, {GuardCompany, GuardCompany})->TargetFactionUID = Computer->UID;
    Rebuild();
    EXPECT_FALSE(Human->CheckCommitGuard(7));
}

TEST_F(RoundSubListTest, TheGuardWaitsInTheReserveUntilItsCommanderCommitsIt) {
    TGroup* guards = Side(Human, {MajorStaff, GuardCompany}, 1, 0);
    TGroup* enemy = Side(Computer, {FootCompany, FootCompany}, 1, 0);
    Engage(guards, enemy);
    Rebuild();
    TSubUnit* guard = First(guards, Guardsmen);
    const auto position = [&](const TSubUnit* element) {
        return std::find(List.begin(), List.end(), element) - List.begin();
    };
    // Nobody routs: the guard stays uncommitted and is offered only after
    // every element of the main bag.
    SubList(guards, enemy, 1);
    EXPECT_EQ(Human->GuardCommitState, 0);
    ASSERT_EQ(List.size(), 4u);
    for (TSubUnit* element : enemy->SubUnitList) EXPECT_LT(position(element), position(guard));
    // Routing: committed in the next round's sub-list and counted from then on.
    guards->Withdrawing = true;
    SubList(guards, enemy, 1);
    EXPECT_EQ(Human->GuardCommitState, 1);
    EXPECT_EQ(Human->GuardCommitPercent, 60);
    SubList(guards, enemy, 2);
    EXPECT_EQ(Human->GuardCommitRounds, 1);
}

} // namespace
