// Leaders of elements: ratings sum, experience without a progression rate,
// promotion, command by rank, death chances, the political value, random
// ratings (on an element, at creation under the switch, over a faction's
// stacks) and the region's questions about its commanders.
#include "world/StackWorldTest.h"

#include "core/UGlobProc.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class ElementLeaderTest : public StackWorldTest {
protected:
    enum ExtraModels { Marshal = 7, Penn = 8, Recruits = 9, StaffMajor = 10, StaffColonel = 11, Reed = 12 };
    enum ExtraTypes { MarshalType = 5, PennType = 6, ReedType = 7, RecruitsType = 8 };

    void SetUp() override {
        StackWorldTest::SetUp();
        // Ability 3: a commander's ability of kind 6 (appliance 3, leader).
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Recruiter\r\nKind = 6\r\nAppliance = LEADER\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(General, "Name = General Harrow\r\nShortName = Harrow\r\nTitle = General\r\nFamily = 0\r\n"
                       "LeaderRank = 3\r\nLandLeader = 1\r\nStrategic = 5\r\nOffensive = 4\r\nDefensive = 4\r\n"
                       "Hits = 1\r\nCohesion = 100\r\n");
        Model(Marshal, "Name = Old Marshal\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\nStrategic = 7\r\n"
                       "Offensive = 6\r\nDefensive = 1\r\nHits = 1\r\nSeniority = 1\r\nPOLValue = 10\r\n"
                       "DeathChance = 20\r\nAbility0 = 3\r\n");
        Model(Penn, "Name = Colonel Penn\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nStrategic = 2\r\n"
                    "Hits = 1\r\nProgRate = 10\r\nGenPromotable = 2\r\nSeniority = 9\r\nDeathChance = 0\r\n");
        Model(Recruits, "Name = Recruits\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 12\r\nProgRate = 0\r\n");
        Model(StaffMajor, "Name = Staff Major\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nHits = 1\r\n"
                          "TechUpg = 11\r\nSeniority = 4\r\n");
        Model(StaffColonel, "Name = Staff Colonel\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n");
        Model(Reed, "Name = Captain Reed\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nStrategic = 6\r\n"
                    "Hits = 1\r\nSeniority = 5\r\n");
        LoadModels();
        Unit(MarshalType, "Name = Marshal\r\nModelType0 = 7|1\r\n");
        Unit(PennType, "Name = Penn\r\nModelType0 = 8|1\r\n");
        Unit(ReedType, "Name = Reed\r\nModelType0 = 12|1\r\n");
        Unit(RecruitsType, "Name = Recruits\r\nModelType0 = 9|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
    }
    void TearDown() override {
        USettings::RandomGenerals = SavedRandomGenerals;
        USettings::rulGenericPromotions = SavedGeneric;
        USubUnit::RandomLeaderSwitch = false;
        StackWorldTest::TearDown();
    }
    static std::unique_ptr<TSubUnit> Element(int32_t model) {
        std::unique_ptr<TSubUnit> su = TSubUnit::Create(nullptr, Rec(model));
        EXPECT_TRUE(su);
        return su;
    }

private:
    int32_t SavedRandomGenerals = USettings::RandomGenerals;
    bool SavedGeneric = USettings::rulGenericPromotions;
};

TEST_F(ElementLeaderTest, RatingsSumOfLeadersOnly) {
    // General Harrow: 5 + 4 + 4 at level 0 in a human faction without modifiers.
    EXPECT_EQ(Element(General)->GetRatingsSum(), 13);
    const std::unique_ptr<TSubUnit> recruits = Element(Recruits);
    recruits->Experience = 1000; // no level without a rate, and no ratings anyway
    EXPECT_EQ(recruits->GetRatingsSum(), 0);
}

TEST_F(ElementLeaderTest, WithoutAProgressionRateNoExperienceIsGained) {
    const std::unique_ptr<TSubUnit> su = Element(Recruits);
    su->Experience = 45;
    su->SetExperience(100);
    EXPECT_EQ(su->Experience, 45);
    EXPECT_EQ(su->GetExperienceLevel(), 0);
    EXPECT_EQ(su->GetExperienceForNextLevel(), 10000);
}

TEST_F(ElementLeaderTest, PromotionByUpgradeModelOrRank) {
    // A rank-3 leader without upgrade models goes no further.
    const std::unique_ptr<TSubUnit> marshal = Element(Marshal);
    EXPECT_FALSE(marshal->HasPromotionPath());
    EXPECT_FALSE(marshal->CanBePromoted());
    EXPECT_EQ(marshal->Promote(false), 0);
    EXPECT_EQ(marshal->GetLeaderRank(), 3);
    // A generic promotion: one rank up, seniority offset 4, half the
    // experience kept (22.5 rounds to 22).
    const std::unique_ptr<TSubUnit> penn = Element(Penn);
    penn->SetExperience(45);
    EXPECT_EQ(penn->Promote(false), 1);
    EXPECT_EQ(penn->GetLeaderRank(), 2);
    EXPECT_EQ(penn->Promotions, 1);
    EXPECT_EQ(penn->SeniorityOffset, 4);
    EXPECT_EQ(penn->Experience, 22);
    EXPECT_EQ(penn->GetExperienceLevel(), 1);
    // A technology model: the element becomes it, renamed, offset 0.
    const std::unique_ptr<TSubUnit> major = Element(StaffMajor);
    major->SeniorityOffset = 3;
    EXPECT_EQ(major->Promote(true), 1);
    EXPECT_EQ(major->ModelUID, StaffColonel);
    EXPECT_EQ(major->GetName(), "Staff Colonel");
    EXPECT_EQ(major->GetLeaderRank(), 2);
    EXPECT_EQ(major->SeniorityOffset, 0);
    // Not a leader: nothing.
    const std::unique_ptr<TSubUnit> recruits = Element(Recruits);
    EXPECT_EQ(recruits->Promote(false), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ElementLeaderTest, WhoCanBePromoted) {
    struct Case {
        int32_t Model;
        bool Generic;
        int32_t Promotable, SeniorityOffset;
        bool Expected;
    };
    // Colonel Penn: model seniority 9, generic promotion up to rank 2.
    const Case cases[] = {
        {Penn, true, 1, -7, true},   // seniority 2
        {Penn, true, 1, -4, true},   // seniority 5: the model's is 4 higher
        {Penn, true, 1, -3, false},  // seniority 6
        {Penn, true, 0, -7, false},  // not promotable
        {Penn, false, 1, -7, false}, // no generic promotions and no upgrade model
        {StaffMajor, false, 1, 0, false}, // seniority 4, model 4
        {StaffMajor, false, 1, -2, true}, // seniority 2 with a technology model
        {Recruits, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        USettings::rulGenericPromotions = c.Generic;
        const std::unique_ptr<TSubUnit> su = Element(c.Model);
        su->Promotable = c.Promotable;
        su->SeniorityOffset = c.SeniorityOffset;
        EXPECT_EQ(su->CanBePromoted(), c.Expected) << c.Model << " " << c.SeniorityOffset;
    }
}

TEST_F(ElementLeaderTest, CommandByRank) {
    struct Case {
        int32_t Model, Promotions, Command;
    };
    // ldrCommandMaximaRank1..3: 2, 4, 12; a non-leader's rank 0 gives 0.
    for (const Case& c : {Case{Recruits, 0, 0}, Case{Penn, 0, 2}, Case{Penn, 1, 4}, Case{Marshal, 0, 12}}) {
        const std::unique_ptr<TSubUnit> su = Element(c.Model);
        su->Promotions = c.Promotions;
        EXPECT_EQ(su->GetCommand(), c.Command) << c.Model << " " << c.Promotions;
    }
    EXPECT_TRUE(Log().empty());
    const std::unique_ptr<TSubUnit> marshal = Element(Marshal);
    marshal->Promotions = 1;
    EXPECT_EQ(marshal->GetCommand(), 4);
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(2, {"TSubUnit.GetCommand", "Old Marshal", "has an unknown command rank:", "4"})});
}

TEST_F(ElementLeaderTest, DeathChancesAndThePoliticalValue) {
    const std::unique_ptr<TSubUnit> marshal = Element(Marshal);
    EXPECT_EQ(marshal->GetCombatDeathChance(), 20); // the model's default
    EXPECT_EQ(marshal->GetDeathChance(), 20);
    marshal->DeathChanceOffset = -25;
    EXPECT_EQ(marshal->GetDeathChance(), 1); // the offset raised to -19
    EXPECT_EQ(marshal->DeathChanceOffset, -19);
    const std::unique_ptr<TSubUnit> penn = Element(Penn);
    EXPECT_EQ(penn->GetDeathChance(), 1);
    EXPECT_EQ(penn->DeathChanceOffset, 1);
    // POLValue 10 at model seniority 1: each step of seniority above it
    // takes 5 % (with faction 5, no modifier).
    struct Case {
        int32_t POLOffset, SeniorityOffset, Value;
    };
    for (const Case& c : {Case{0, 0, 10}, Case{0, 2, 9}, Case{0, 4, 8}, Case{-12, 0, 0}, Case{5, 2, 13}}) {
        marshal->POLOffset = c.POLOffset;
        marshal->SeniorityOffset = c.SeniorityOffset;
        EXPECT_EQ(marshal->GetPOLValue(), c.Value) << c.POLOffset << " " << c.SeniorityOffset;
    }
}

TEST_F(ElementLeaderTest, RandomRatingsFollowTheModelRatings) {
    // Level 3: five draws of Dice(7) - 4 after the seed. The marshal is rated
    // 7, 6 and 1, with POLValue 10 and DeathChance 20: the strategic draw
    // always ends at 0, the offensive at +1, the defensive at no less than 0.
    USettings::RandomGenerals = 3;
    struct Case {
        uint32_t Seed;
        int32_t Defensive, POL, Death;
    } const cases[] = {
        {1, 2, 3, -6},  // draws -1 3 2 3 -3
        {2, 0, 3, 0},   // draws 0 -2 -3 3 0
        {3, 1, 2, -2},  // draws 0 -3 1 2 -1
        {5, 3, 2, -4},  // draws -2 -3 3 2 -2
        {9, 0, 0, 0},   // draws -3 -1 0 0 0
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TSubUnit> marshal = Element(Marshal);
        UGlobProc::RandSeed(c.Seed);
        marshal->RandomizeLeader();
        EXPECT_EQ(marshal->StrategicAdj, 0) << c.Seed;
        EXPECT_EQ(marshal->OffensiveAdj, 1) << c.Seed;
        EXPECT_EQ(marshal->DefensiveAdj, c.Defensive) << c.Seed;
        EXPECT_EQ(marshal->POLOffset, c.POL) << c.Seed;
        EXPECT_EQ(marshal->DeathChanceOffset, c.Death) << c.Seed;
    }
    // Level 1: a spread of 1 around Captain Reed's strategic 6 still ends at +1.
    USettings::RandomGenerals = 1;
    const std::unique_ptr<TSubUnit> reed = Element(Reed);
    reed->RandomizeLeader();
    EXPECT_EQ(reed->StrategicAdj, 1);
    // Not a leader, or random generals off: nothing drawn.
    const std::unique_ptr<TSubUnit> recruits = Element(Recruits);
    recruits->RandomizeLeader();
    EXPECT_EQ(recruits->POLOffset, 0);
    USettings::RandomGenerals = 0;
    const std::unique_ptr<TSubUnit> other = Element(Reed);
    other->RandomizeLeader();
    EXPECT_EQ(other->StrategicAdj, 0);
}

TEST_F(ElementLeaderTest, LeadersDrawRandomRatingsAtCreationOnlyUnderTheSwitch) {
    USettings::RandomGenerals = 2;
    EXPECT_EQ(Element(Reed)->StrategicAdj, 0);
    USubUnit::RandomLeaderSwitch = true;
    EXPECT_EQ(Element(Reed)->StrategicAdj, 1);
    USettings::RandomGenerals = 0;
    EXPECT_EQ(Element(Reed)->StrategicAdj, 0);
}

TEST_F(ElementLeaderTest, AFactionRandomizesEveryLeaderOfItsStacks) {
    TGroup* first = StackOf(Human, 5, {ReedType, Brigade});
    TGroup* second = StackOf(Human, 7, {ReedType, MarshalType});
    TGroup* foreign = StackOf(Computer, 7, {ReedType});
    USettings::RandomGenerals = 3;
    EXPECT_TRUE(Human->RandomizeLeaders());
    EXPECT_EQ(first->GetUnit(0)->GetLeader()->StrategicAdj, 1);
    EXPECT_EQ(second->GetUnit(0)->GetLeader()->StrategicAdj, 1);
    EXPECT_EQ(second->GetUnit(1)->GetLeader()->OffensiveAdj, 1);
    EXPECT_EQ(foreign->GetUnit(0)->GetLeader()->StrategicAdj, 0);
    // Off: nothing is drawn, and the answer is still true.
    USettings::RandomGenerals = 0;
    EXPECT_TRUE(Computer->RandomizeLeaders());
    EXPECT_EQ(foreign->GetUnit(0)->GetLeader()->StrategicAdj, 0);
}

TEST_F(ElementLeaderTest, TheRegionsCommandersByRankAndPrevalence) {
    // Region 7: Reed (rank 1, seniority 5) alone; Penn (rank 1, seniority 9)
    // with a brigade; Marshal (rank 3) alone; a corps led by Brigadier Olt
    // (rank 1, model seniority 0 raised to 1).
    TRegion* region = Human->GetRegions().Fetch(7, true);
    EXPECT_EQ(region->GetLeaderByAbi(0), nullptr);
    StackOf(Human, 7, {ReedType});
    StackOf(Human, 7, {PennType, Brigade});
    EXPECT_EQ(region->GetLeaderByAbi(0)->GetName(), "Captain Reed");
    EXPECT_EQ(region->GetLeaderByAbi(2), nullptr); // no naval leader
    StackOf(Human, 7, {MarshalType});
    StackOf(Human, 7, {Corps});
    EXPECT_EQ(region->GetLeaderByAbi(0)->GetName(), "Old Marshal");
    struct Case {
        int32_t Rank, Domain;
        bool OrHigher;
        int32_t Count;
    };
    for (const Case& c : {Case{1, 0, false, 3}, Case{1, 0, true, 4}, Case{2, 0, true, 1}, Case{3, 0, false, 1},
                          Case{1, 2, true, 0}}) {
        EXPECT_EQ(region->CountLeadersOfRank(c.Rank, c.Domain, c.OrHigher), c.Count)
            << c.Rank << " " << c.Domain << " " << c.OrHigher;
    }
    // The marshal's own commander ability of the kind.
    ASSERT_NE(region->GetBestAbilityOfLeader(0, 6), nullptr);
    EXPECT_EQ(region->GetBestAbilityOfLeader(0, 6)->Name, "Recruiter");
    EXPECT_EQ(region->GetBestAbilityOfLeader(0, 10), nullptr);
    EXPECT_EQ(region->GetBestAbilityOfLeader(2, 6), nullptr);
}

} // namespace
