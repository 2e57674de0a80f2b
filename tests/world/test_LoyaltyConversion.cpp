// Police of the stacks in a region, the converting commanders, and the
// end-of-turn conversion of loyalties: martial law, the commanders' push
// toward their band, and assimilation. Over the eight-region line of the
// stack tests with the game's loyalty rule on; the owner of region 3 is the
// human faction (Control 60). Gendarmes police 125 each; the general
// carries ability 3 of kind 18 (leader appliance: Param0 150, band 30 to
// 100, push 1, bonus 1, no city needed, acting up to 100) and polices 0.
#include "forces/LineMapTest.h"

#include "core/UGlobProc.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Gendarmes = 8;
constexpr int32_t Gendarmerie = 6;
constexpr int32_t ConversionAbility = 3;

class LoyaltyConversionTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Martial Rule\r\nKind = 18\r\nAppliance = LEADER\r\n"
                                      "Param0 = 150\r\nParam1 = 30\r\nParam2 = 100\r\nParam3 = 1\r\nParam4 = 1\r\n"
                                      "Param5 = 0\r\nParam6 = 100\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(General, "Name = General Harrow\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\nHits = 1\r\n"
                       "Cohesion = 100\r\nPolice = 0\r\nAbility0 = 3\r\n");
        Model(Gendarmes, "Name = Gendarmes\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\nPolice = 125\r\n");
        LoadModels();
        Unit(Gendarmerie, "Name = Gendarmerie\r\nModelType0 = 8|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Saved = {USettings::rulSimpleLoyalty, USettings::rulDiplomacyMode, USettings::loyChangeByMartialLaw,
                 USettings::rulSocialMode,    USettings::rulColonialMode,  USettings::popDefaultTagLoyalty,
                 USettings::ldrMaxStackCmdPenalty};
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 0;
        USettings::rulColonialMode = 0;
        USettings::popDefaultTagLoyalty = "REB";
        USettings::ldrMaxStackCmdPenalty = 0;
        for (const TFaction* faction : {Human, Computer})
            World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        World.LoyaltyRule = true;
        Human->GetRegions().Fetch(3, true)->SetControl(60);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.Simple;
        USettings::rulDiplomacyMode = Saved.Mode;
        USettings::loyChangeByMartialLaw = Saved.MartialLaw;
        USettings::rulSocialMode = Saved.Social;
        USettings::rulColonialMode = Saved.Colonial;
        USettings::popDefaultTagLoyalty = Saved.RebelTag;
        USettings::ldrMaxStackCmdPenalty = Saved.CmdPenalty;
        URegionCommon::CleanUpLoyalty = false;
        LineMapTest::TearDown();
    }

    TRegionCmns& Cmns() const { return *World.RegionCmns(); }
    TAbiDef& Ability() const { return *Abilities->Item(ConversionAbility); }
    // A stack of the faction in region 3: gendarmes, with the general when asked.
    TGroup* Police(TFaction* faction, bool general) {
        TGroup* group = general ? StackOf(faction, 3, {Gendarmerie, LoneGeneral}) : StackOf(faction, 3, {Gendarmerie});
        group->Update(1);
        return group;
    }
    TRegion* Record(TFaction* faction, int32_t region) const { return faction->GetRegions().Fetch(region, true); }

    struct {
        bool Simple;
        int32_t Mode, MartialLaw, Social, Colonial;
        std::string RebelTag;
        int32_t CmdPenalty;
    } Saved{};
};

TEST_F(LoyaltyConversionTest, PoliceCountsTheLandStacksThatAreNotPassiveAndTheCommandersAbility) {
    TGroup* own = Police(Human, false);
    Police(Computer, false);
    Cmns().BaseUpdates();
    EXPECT_EQ(Cmns().GetPoliceValue(3, Human->UID, false), 500); // every stack, whatever its faction
    EXPECT_EQ(Cmns().GetPoliceValue(3, Human->UID, true), 250);  // the hostile ones
    EXPECT_EQ(Cmns().GetLeaderByAbiInRegion(Human->UID, 3, 18), nullptr);
    own->SetPosture(2);
    EXPECT_EQ(Cmns().GetPoliceValue(3, Human->UID, false), 250);
    own->SetPosture(1);
    TUnit* general = own->CreateUnit(LoneGeneral, -2, 0, "_genName");
    ASSERT_TRUE(general && general->CreateSubUnitsFromDef(-1, -1, 0, -1));
    own->Update(1);
    EXPECT_EQ(Cmns().GetLeaderByAbiInRegion(Human->UID, 3, 18), general->GetSubUnit(0));
    EXPECT_EQ(Cmns().GetLeaderByAbiInRegion(Computer->UID, 3, 18), nullptr);
    // The stack's police is multiplied by round(Param0 / 100), halves to even.
    struct Case {
        int32_t Param0, Police;
    } const cases[] = {{150, 500}, {250, 500}, {300, 750}, {40, 0}};
    for (const Case& c : cases) {
        Ability().Params[0] = c.Param0;
        EXPECT_EQ(Cmns().GetPoliceValue(3, Human->UID, true), 250) << c.Param0;
        EXPECT_EQ(Cmns().GetPoliceValue(3, Human->UID, false), c.Police + 250) << c.Param0;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(LoyaltyConversionTest, MartialLawRollsWhilePoliceLastsAndTheBudgetAllows) {
    USettings::rulSimpleLoyalty = true;
    Human->LoyaltySide = 0;
    Computer->LoyaltySide = 1;
    USettings::loyChangeByMartialLaw = 5;
    Police(Human, false); // police 250: two rolls always succeed, the third one time in two
    Cmns().BaseUpdates();
    std::set<int32_t> gains;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        UGlobProc::RandSeed(seed);
        Cmns().Get(3)->SetLoyalty(50);
        EXPECT_TRUE(Cmns().ConvertLoyalties());
        gains.insert(Cmns().Get(3)->GetLoyalty() - 50);
    }
    EXPECT_EQ(gains, (std::set<int32_t>{2, 3}));
    // A budget of 1 stops after the first success.
    USettings::loyChangeByMartialLaw = 1;
    Cmns().Get(3)->SetLoyalty(50);
    Cmns().ConvertLoyalties();
    EXPECT_EQ(Cmns().Get(3)->GetLoyalty(), 51);
    // A hostile stack stops the conversion.
    Police(Computer, false);
    Cmns().BaseUpdates();
    Cmns().ConvertLoyalties();
    EXPECT_EQ(Cmns().Get(3)->GetLoyalty(), 51);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LoyaltyConversionTest, AConvertingCommanderPushesTheLoyaltyTowardItsBand) {
    USettings::rulSimpleLoyalty = true;
    Human->LoyaltySide = 0;
    Computer->LoyaltySide = 1;
    USettings::loyChangeByMartialLaw = 0; // no martial law here
    Police(Human, true);
    Cmns().BaseUpdates();
    struct Case {
        int32_t Start, Push, NeedsCity, Highest, Expected;
    } const cases[] = {
        {50, 1, 0, 100, 51}, // inside the band: the bonus only
        {20, 5, 0, 100, 25}, // below: the push, which stays below the band
        {28, 5, 0, 100, 34}, // the push lands inside: the bonus too
        {50, 1, 0, 40, 50},  // above the highest loyalty it acts on
        {50, 1, 1, 100, 50}, // needs a city the region does not have
    };
    for (const Case& c : cases) {
        Ability().Params[3] = c.Push;
        Ability().Params[5] = c.NeedsCity;
        Ability().Params[6] = c.Highest;
        Cmns().Get(3)->SetLoyalty(c.Start);
        Cmns().ConvertLoyalties();
        EXPECT_EQ(Cmns().Get(3)->GetLoyalty(), c.Expected) << c.Start << " " << c.Push;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(LoyaltyConversionTest, PerFactionMartialLawAndAssimilation) {
    USettings::rulSocialMode = 0;
    USettings::loyChangeByMartialLaw = 3;
    Police(Human, false); // police 250 beats every roll
    Record(Human, 3)->SetLoyalty(40);
    Record(Computer, 3)->SetLoyalty(20);
    Cmns().BaseUpdates();
    UGlobProc::RandSeed(3);
    EXPECT_TRUE(Cmns().ConvertLoyalties());
    EXPECT_EQ(Record(Human, 3)->GetLoyalty(), 43);
    EXPECT_EQ(Record(Computer, 3)->GetLoyalty(), 17); // the only other loyal faction pays
    // Under a social mode assimilation takes the loyalty of a faction with
    // nothing in the region; with the clean-up switch, all of it at once.
    USettings::rulSocialMode = 1;
    URegionCommon::CleanUpLoyalty = true;
    Record(Computer, 3)->ColonialStatus = 5; // a colony of its own stays
    Cmns().ConvertLoyalties();
    EXPECT_EQ(Record(Human, 3)->GetLoyalty(), 43);
    EXPECT_EQ(Record(Computer, 3)->GetLoyalty(), 17);
    Record(Computer, 3)->ColonialStatus = -1;
    Cmns().ConvertLoyalties();
    EXPECT_EQ(Record(Human, 3)->GetLoyalty(), 100);
    EXPECT_EQ(Record(Computer, 3)->GetLoyalty(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LoyaltyConversionTest, ColonisationWinsATribesLoyaltyAsOftenAsThePenetrationBeatsTheDie) {
    USettings::rulColonialMode = 1;
    USettings::rulSocialMode = 1; // no martial law
    World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
    TFaction* tribe = World.Factions()->Get(2);
    tribe->SetKind(3);
    Police(Human, false);
    Record(Human, 3)->ColonialPenetration = 101; // a colony of nobody yet: status -1
    std::set<std::pair<int32_t, int32_t>> outcomes;
    int32_t converted = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Record(Human, 3)->SetLoyalty(40);
        Record(tribe, 3)->SetLoyalty(30);
        Cmns().BaseUpdates();
        ASSERT_TRUE(Cmns().IsColonialRegion(3));
        UGlobProc::RandSeed(seed);
        Cmns().ConvertLoyalties();
        outcomes.insert({Record(Human, 3)->GetLoyalty(), Record(tribe, 3)->GetLoyalty()});
        if (Record(Human, 3)->GetLoyalty() != 40) ++converted;
    }
    // The owner wins a point of the tribe (which pays it), and the tribe
    // loses one more, which goes to the owner as the only other loyal one.
    EXPECT_EQ(outcomes, (std::set<std::pair<int32_t, int32_t>>{{40, 30}, {42, 28}}));
    EXPECT_GT(converted, 2);  // about one run in ten (101 against a die of 1000)
    EXPECT_LT(converted, 25);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LoyaltyConversionTest, ThePostTurnSequenceConvertsTheLoyalties) {
    USettings::rulSocialMode = 0;
    USettings::loyChangeByMartialLaw = 1;
    Police(Human, false);
    Record(Human, 3)->SetLoyalty(40);
    Cmns().BaseUpdates();
    THost host(&World);
    const std::vector<THost::TPostTurnRow> rows = THost::DefaultPostTurnRows();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [](const THost::TPostTurnRow& r) { return r.TraceName == "ConvertLoyalties"; });
    ASSERT_NE(row, rows.end());
    EXPECT_TRUE(row->Run(host));
    EXPECT_EQ(Record(Human, 3)->GetLoyalty(), 41);
}

} // namespace
