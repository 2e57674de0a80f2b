// A stack's command: points summed over its leaders, the penalty table, the
// penalty in the move ratio, the ability bonus; its activation, routing,
// power and the small values it caches or totals.
#include "turn/GameWorldTest.h"
#include "world/StackWorldTest.h"

#include "core/LogLines.h"
#include "core/UGlobTypes.h"
#include "database/UAbiDef.h"
#include "database/UFactionDef.h"
#include "database/UFactionMod.h"
#include "forces/USubUnit.h"
#include "platform/UPlatApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

class GroupCommandTest : public StackWorldTest {
protected:
    enum MoreModels {
        Colonel = 7, Inspirer1 = 8, Inspirer2 = 9, Stalwart = 10, Steady = 11, Guard = 12, Ensign = 13,
        Marshal = 14, Pikes15 = 15, Pikes12 = 16
    };
    enum MoreTypes {
        ColonelT = 5, Inspirer1T = 6, Inspirer2T = 7, StalwartT = 8, SteadyT = 9, GuardT = 10, EnsignT = 11,
        CompanyT = 12, BatteryT = 13, BrigadierT = 14, MarshalT = 15, WagonT = 16, Pikes15T = 17, Pikes12T = 18
    };

    void SetUp() override {
        StackWorldTest::SetUp();
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Inspiring Leader\r\nKind = 19\r\nFamily = 6\r\n"
                                      "Appliance = LEADER\r\nParam0 = 1\r\nParam1 = 1\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        const std::string leader = "Family = 0\r\nLandLeader = 1\r\nHits = 1\r\n";
        Model(Colonel, "Name = Colonel Ash\r\nLeaderRank = 2\r\nStrategic = 4\r\n" + leader);
        Model(Inspirer1, "Name = Major Inge\r\nLeaderRank = 1\r\nStrategic = 4\r\nAbility0 = 3 |1\r\n" + leader);
        Model(Inspirer2, "Name = Major Orm\r\nLeaderRank = 1\r\nStrategic = 4\r\nAbility0 = 3 |2\r\n" + leader);
        Model(Stalwart, "Name = Colonel Stone\r\nLeaderRank = 2\r\nStrategic = 4\r\nDefensive = 6\r\n" + leader);
        Model(Steady, "Name = Colonel Hale\r\nLeaderRank = 2\r\nStrategic = 4\r\nDefensive = 3\r\n" + leader);
        Model(Guard, "Name = Guards\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nVPValue = 150\r\n");
        Model(Ensign, "Name = Colour Party\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nVPValue = 100\r\n");
        Model(Marshal, "Name = Marshal Brand\r\nLeaderRank = 3\r\nStrategic = 5\r\n" + leader);
        // Pikes of 10 hits whose only worth is their troop quality: r = 10 / 10
        // = 1 and t = TQ / 4 + 10 / 20, that is 15 for TQ 58 and 12 for TQ 46.
        const std::string pikes = "Family = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n"
                                  "OffFire = 0\r\nDefFire = 0\r\nInitiative = 0\r\nRange = 0\r\n"
                                  "Protection = 0\r\nAssault = 0\r\n";
        Model(Pikes15, "Name = Pikes\r\nTQ = 58\r\n" + pikes);
        Model(Pikes12, "Name = Light Pikes\r\nTQ = 46\r\n" + pikes);
        LoadModels();
        Unit(ColonelT, "Name = Colonel\r\nCmdCost = 0\r\nModelType0 = 7|1\r\n");
        Unit(Inspirer1T, "Name = Major Inge\r\nCmdCost = 0\r\nModelType0 = 8|1\r\n");
        Unit(Inspirer2T, "Name = Major Orm\r\nCmdCost = 0\r\nModelType0 = 9|1\r\n");
        Unit(StalwartT, "Name = Colonel Stone\r\nCmdCost = 0\r\nModelType0 = 10|1\r\n");
        Unit(SteadyT, "Name = Colonel Hale\r\nCmdCost = 0\r\nModelType0 = 11|1\r\n");
        Unit(GuardT, "Name = Guards\r\nCmdCost = 0\r\nModelType0 = 12|1\r\n");
        Unit(EnsignT, "Name = Colour Party\r\nCmdCost = 0\r\nModelType0 = 13|1\r\n");
        Unit(CompanyT, "Name = Company\r\nCmdCost = 1\r\nModelType0 = 1|1\r\n");
        Unit(BatteryT, "Name = Battery\r\nCmdCost = 1\r\nDoubleLength = 1\r\nModelType0 = 1|1\r\n");
        Unit(BrigadierT, "Name = Brigadier\r\nCmdCost = 0\r\nModelType0 = 6|1\r\n");
        Unit(MarshalT, "Name = Marshal\r\nCmdCost = 0\r\nModelType0 = 14|1\r\n");
        Unit(WagonT, "Name = Wagons\r\nCmdCost = 0\r\nModelType0 = 2|1\r\n");
        Unit(Pikes15T, "Name = Pikes\r\nCmdCost = 0\r\nModelType0 = 15|1\r\n");
        Unit(Pikes12T, "Name = Light Pikes\r\nCmdCost = 2\r\nModelType0 = 16|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Aster\r\nFactionTag = AAA\r\nNativeTag = AAA\r\n");
        Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Rebels\r\nFactionTag = REB\r\nNativeTag = REB\r\n");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        Human->DefIndex = 0;
        ClearLog();
    }
    void TearDown() override {
        UProfiler::SetLogWatcher(nullptr);
        UFactionDef::FactionDefs = nullptr;
        USettings::rulCohesion = SavedCohesion;
        USettings::ActivationLevel = SavedActivation;
        StackWorldTest::TearDown();
    }

    // A stack of the faction in region 7 (or the region) of one new unit of
    // each type, recomputed in full.
    TGroup* Make(std::initializer_list<int32_t> types, TFaction* faction = nullptr, int32_t region = 7) {
        TGroup* group = StackOf(faction ? faction : Human, region, types);
        group->Update(3);
        return group;
    }
    // The battle log lines (time stamps cut off) written while f runs.
    template <typename F>
    std::vector<std::string> BattleLines(F f) {
        std::vector<std::string> lines;
        UProfiler::SetLogWatcher([&](int32_t, int32_t channel, const std::string& line) {
            if (channel == 2) lines.push_back(line.substr(10));
        });
        f();
        UProfiler::SetLogWatcher(nullptr);
        return lines;
    }

    std::unique_ptr<TFactionDefs> FactionDefs;

private:
    bool SavedCohesion = USettings::rulCohesion;
    int32_t SavedActivation = USettings::ActivationLevel;
};

TEST_F(GroupCommandTest, CommandPointsAreSummedAndCappedAndAbilitiesAddTheirLevel) {
    struct Case {
        std::vector<int32_t> Types;
        int32_t OutOfChain, Cap;
        int32_t Points;
    };
    const Case cases[] = {
        {{ColonelT, BrigadierT}, 100, 999, 6}, // 4 + 2: a sum, not the larger
        {{ColonelT, BrigadierT}, 50, 999, 3},  // plain land stack: round(6 x 50 / 100)
        {{ColonelT, BrigadierT}, 100, 5, 5},   // the cap
        {{Inspirer1T}, 100, 999, 3},           // rank 1 (2) + Inspiring Leader at level 1 (1)
        {{Inspirer2T}, 100, 999, 4},           // ... at level 2 (2)
        {{CompanyT}, 100, 999, 0},
    };
    const int32_t savedCoeff = USettings::ldrOutOfChainCmdCoeff, savedCap = USettings::ldrCommandCap;
    for (const Case& c : cases) {
        USettings::ldrOutOfChainCmdCoeff = c.OutOfChain;
        USettings::ldrCommandCap = c.Cap;
        TGroup* group = StackOf(Human, 7, {});
        for (int32_t type : c.Types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        group->Update(3);
        EXPECT_EQ(group->GetCommandPoints(), c.Points) << ::testing::PrintToString(c.Types) << " " << c.OutOfChain;
    }
    USettings::ldrOutOfChainCmdCoeff = savedCoeff;
    USettings::ldrCommandCap = savedCap;
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupCommandTest, PenaltyTable) {
    struct Case {
        const char* Name;
        std::vector<int32_t> Types;
        int32_t AILevel;
        bool Rebels;
        int32_t Points, Cost, Penalty;
    };
    const std::vector<int32_t> four{Brigade, Brigade}; // two line brigades cost 2 each
    const Case cases[] = {
        {"points 2 against 4", {BrigadierT, Brigade, Brigade}, 0, false, 2, 4, 10}, // min(50, 10, 35)
        {"points 0 against 4", {Brigade, Brigade}, 0, false, 0, 4, 20},
        {"points 0 against 10", {Brigade, Brigade, Brigade, Brigade, Brigade}, 0, false, 0, 10, 35},
        {"points equal to cost", {ColonelT, Brigade, Brigade}, 0, false, 4, 4, 0},
        {"AI level 2", {Brigade, Brigade, Brigade, Brigade, Brigade}, 2, false, 0, 10, 23},
        {"AI level 4", {Brigade, Brigade, Brigade, Brigade, Brigade}, 4, false, 0, 10, 0},
        {"rebels", {Brigade, Brigade, Brigade, Brigade, Brigade}, 0, true, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Computer->AILevel = c.AILevel;
        Computer->DefIndex = c.Rebels ? 1 : 0;
        TFaction* faction = c.AILevel > 0 || c.Rebels ? Computer : Human;
        TGroup* group = StackOf(faction, 7, {});
        for (int32_t type : c.Types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        group->Update(3);
        EXPECT_EQ(group->GetCommandPoints(), c.Points);
        EXPECT_EQ(group->GetCommandCost(), c.Cost);
        EXPECT_EQ(group->GetStackCmdPenalty(), c.Penalty);
        EXPECT_EQ(group->GetBaseStackCmdPenalty(), c.Penalty);
        EXPECT_EQ(group->CachedBaseCmdPenalty, c.Penalty);
        EXPECT_EQ(group->GetCommandSurplus(), c.Points - c.Cost);
        EXPECT_EQ(group->IsOutOfCommand(), false); // the base command (999) covers any cost
    }
}

TEST_F(GroupCommandTest, TheMoveRatioCarriesTheCommandPenaltyOrTheFactionMaximumWhenInactive) {
    USettings::rulCohesion = false;
    TGroup* active = Make({Brigade, Brigade});           // no commander: active, penalty 20
    TGroup* inactive = Make({BrigadierT, Brigade, Brigade}); // penalty 10, but its commander is not active
    inactive->GetLeaderUnit()->Activated = 0;
    TGroup* covered = Make({ColonelT, Brigade, Brigade});    // penalty 0
    ASSERT_TRUE(active->IsActive());
    ASSERT_FALSE(inactive->IsActive());
    EXPECT_EQ(active->GetUnit(0)->GetSubUnit(0)->GetFinalMoveRatio(5), 80);
    EXPECT_EQ(inactive->GetUnit(1)->GetSubUnit(0)->GetFinalMoveRatio(5), 65);
    EXPECT_EQ(covered->GetUnit(1)->GetSubUnit(0)->GetFinalMoveRatio(5), 100);
    EXPECT_EQ(active->GetUnit(0)->GetSubUnit(0)->GetFinalMoveRatio_ForCrossing(0), 80);
    EXPECT_EQ(inactive->GetUnit(1)->GetSubUnit(0)->GetFinalMoveRatio_ForCrossing(0), 65);
}

TEST_F(GroupCommandTest, RoutingByShareOfRoutingUnitsAndTheCommandersRating) {
    struct Case {
        const char* Name;
        int32_t Leader; // unit type or -1
        int32_t Posture, Routing;
        int32_t Against; // -1: no roll; 0: routs at once
    };
    const Case cases[] = {
        {"below 30 percent", -1, 1, 2, -1},
        {"30 percent without commander", -1, 1, 3, 3},
        {"60 percent", -1, 1, 6, 0},
        {"Defensive 6 in defence", StalwartT, 1, 3, 7},
        {"Defensive 3 in defence", SteadyT, 1, 3, 5},
        {"Defensive rating not used in attack", StalwartT, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = StackOf(Human, 7, {});
        if (c.Leader != -1) group->CreateUnit(c.Leader, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
        std::vector<TUnit*> troops;
        for (int32_t i = 0; i < 10; ++i) {
            TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
            ASSERT_TRUE(unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
            troops.push_back(unit);
        }
        group->Update(3);
        group->Posture = c.Posture;
        // Two of three elements routing make a unit count as routing; one does not.
        for (int32_t i = 0; i < 10; ++i) {
            troops[size_t(i)]->GetSubUnit(0)->RoutingMark = true;
            troops[size_t(i)]->GetSubUnit(1)->RoutingMark = i < c.Routing;
        }
        const std::string head = "Stack:" + std::string(44, ' ');
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            UGlobProc::RandSeed(seed);
            const int32_t roll = UGlobProc::Dice(10);
            UGlobProc::RandSeed(seed);
            bool holds = true;
            const std::vector<std::string> lines = BattleLines([&] { holds = group->CheckRouting(); });
            const std::vector<std::string> id{"Stack:", std::to_string(group->UID), "Stack"};
            if (c.Against == -1) {
                EXPECT_TRUE(holds);
                EXPECT_EQ(lines, std::vector<std::string>{});
                EXPECT_EQ(UGlobProc::Dice(10), roll); // no die drawn
            } else if (c.Against == 0) {
                EXPECT_FALSE(holds);
                EXPECT_EQ(lines, std::vector<std::string>{LogLines::Expected(
                                     0, {"Stack:", std::to_string(group->UID), "Stack", "is routing automatically."})});
                EXPECT_EQ(UGlobProc::Dice(10), roll);
            } else {
                EXPECT_EQ(holds, roll <= c.Against) << roll;
                if (!holds)
                    EXPECT_EQ(lines, std::vector<std::string>{LogLines::Expected(
                                         0, {"Stack:", std::to_string(group->UID), "Stack", "is routing, Dice rolled:",
                                             std::to_string(roll), "Against:", std::to_string(c.Against)})});
                else
                    EXPECT_EQ(lines, std::vector<std::string>{});
            }
        }
    }
    // A stack without combat units always holds.
    TGroup* wagons = Make({WagonT, WagonT});
    for (int32_t u = 0; u < wagons->Count(); ++u) wagons->GetUnit(u)->GetSubUnit(0)->RoutingMark = true;
    EXPECT_TRUE(wagons->CheckRouting());
}

TEST_F(GroupCommandTest, ActivationWithoutRollMarksEveryUnit) {
    struct Case {
        const char* Name;
        bool Tutorial;
        int32_t Level, Region;
    };
    const Case cases[] = {{"tutorial", true, 2, 7}, {"ActivationLevel 0", false, 0, 7}, {"at sea", false, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World.TutorialScenario = c.Tutorial;
        USettings::ActivationLevel = c.Level;
        TGroup* group = Make({BrigadierT, Brigade}, Human, c.Region);
        for (int32_t u = 0; u < group->Count(); ++u) {
            group->GetUnit(u)->Activated = 0;
            group->GetUnit(u)->Busy = 1;
        }
        UGlobProc::RandSeed(77);
        const int32_t next = UGlobProc::Dice(100);
        UGlobProc::RandSeed(77);
        group->CheckActivation();
        EXPECT_EQ(UGlobProc::Dice(100), next); // no die drawn
        for (int32_t u = 0; u < group->Count(); ++u) {
            EXPECT_EQ(group->GetUnit(u)->Activated, 1);
            EXPECT_EQ(group->GetUnit(u)->Busy, 0);
            EXPECT_EQ(group->GetUnit(u)->Fixed, 0);
        }
    }
    World.TutorialScenario = false;
}

TEST_F(GroupCommandTest, AnInactiveStackMayBeFixedForTheTurn) {
    USettings::ActivationLevel = 2;
    TGroup* group = Make({BrigadierT, Brigade, Brigade});
    group->pStartRegion()->SetControl(60);
    group->GetUnit(1)->Supplied = 0;
    EXPECT_EQ(group->GetSupplyState(), 1);
    EXPECT_EQ(group->GetActivationFixChance(), 60); // 100 - 30 - 10
    for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->Supplied = 0;
    EXPECT_EQ(group->GetSupplyState(), 2);
    EXPECT_EQ(group->GetActivationFixChance(), 50);
    for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->Supplied = 1;
    EXPECT_EQ(group->GetSupplyState(), 0);
    EXPECT_EQ(group->GetActivationFixChance(), 70);
    // The brigadier (Strategic 3) rolls; whenever he stays inactive, a roll
    // of at most 70 fixes every unit.
    bool sawFixed = false, sawFree = false;
    for (uint32_t seed = 1; seed < 200 && !(sawFixed && sawFree); ++seed) {
        for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->Fixed = 0;
        UGlobProc::RandSeed(seed);
        group->CheckActivation();
        const bool fixed = group->GetUnit(1)->Fixed == 1;
        if (fixed) {
            EXPECT_FALSE(group->IsActive());
        }
        (fixed ? sawFixed : sawFree) = true;
    }
    EXPECT_TRUE(sawFixed);
    EXPECT_TRUE(sawFree);
}

TEST_F(GroupCommandTest, PowerAndItsSortingKey) {
    // Two elements of a kind at 4 and 5 hits of 10 are worth t x 4.5 / 10 and
    // t x 5.5 / 10: together t. Power = round((100 - penalty) x (S x A / 100) / 100).
    struct Case {
        const char* Name;
        std::vector<int32_t> Types;
        int32_t Penalty, Power, SortKey;
    } const cases[] = {
        {"S 15, no penalty", {Pikes15T, Pikes15T}, 0, 15, 15},
        {"S 12, penalty 20: 9.6", {Pikes12T, Pikes12T}, 20, 10, 10},
        // The marshal (Strategic 5: leader value 110) adds no worth himself:
        // 16.5 rounds to the even 16; his rank 3 adds 10000 to the key.
        {"S 15 under a marshal", {MarshalT, Pikes15T, Pikes15T}, 0, 16, 10016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* group = StackOf(Human, 7, {});
        for (const int32_t type : c.Types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        int32_t hits = 4;
        for (int32_t u = 0; u < group->Count(); ++u)
            if (!group->GetUnit(u)->HasLeader()) group->GetUnit(u)->GetSubUnit(0)->SetHits(hits++);
        group->Update(3);
        EXPECT_EQ(group->GetBaseStackCmdPenalty(), c.Penalty);
        EXPECT_EQ(group->GetPower(), c.Power);
        EXPECT_EQ(group->GetPowerSortKey(), c.SortKey);
    }
}

TEST_F(GroupCommandTest, CombatWorthsKeptInARecalculationFollowWhatTheyAreWorkedOutFrom) {
    // The recalculation gives its power the worths its ordering worked out:
    // the same power as worked out afresh, also with a commander who takes
    // his unit to the front, and under FullDebug (whose modifier lines for
    // the faction-wide family are written at each read: such worths are not
    // kept).
    USettings::rulCohesion = true;
    for (const bool fullDebug : {false, true}) {
        USettings::FullDebug = fullDebug;
        for (TGroup* group : {Make({Brigade, GuardT}), Make({GuardT, Brigade, MarshalT, BrigadierT})}) {
            const int32_t power = group->GetPower();
            EXPECT_EQ(group->CalcPower(), power) << fullDebug;
        }
    }
    USettings::FullDebug = false;
    ClearLog();
    // A faction modifier for the line infantry when holding (kind 16).
    TFactionMod mod;
    mod.Scope.AddValue(23);
    mod.Modifiers.Add(16, 20);
    Human->CalcFactionModifiers(mod);
    TGroup* group = Make({Brigade});
    TUnit* unit = group->GetUnit(0);
    TSubUnit* element = unit->GetSubUnit(0);
    element->Cohesion = 60;
    // Each change of what the worth reads of the element, its unit or its
    // stack gives the worth as worked out afresh.
    struct Case {
        const char* Change;
        std::function<void()> Make;
    };
    const std::vector<Case> cases{
        {"hits", [&] { element->SetHits(element->Hits / 2); }},
        {"cohesion", [&] { element->Cohesion = 40; }},
        {"the stack's posture", [&] { group->Posture = group->Posture == 0 ? 1 : 0; }}, // holding or not
        {"the stack's region", [&] { group->StartSubSpace = 3; }}, // no home-area bonus
        {"the unit's region", [&] { unit->SubSpace = 3; }},        // out of its home area
    };
    // The unit's cohesion percent reads the maximum cohesion kept with the
    // worth: after the change it is the percent worked out afresh, whether
    // or not the worth has been kept again since.
    for (const Case& c : cases) {
        double before = 0, after = 0;
        int32_t changedPercent = 0, keptPercent = 0;
        {
            const TCombatValueScope worths;
            before = element->GetCombatValue();
            EXPECT_EQ(element->GetCombatValue(), before) << c.Change;
            c.Make();
            changedPercent = unit->GetCohesionPercent();
            after = element->GetCombatValue();
            keptPercent = unit->GetCohesionPercent();
        }
        EXPECT_NE(after, before) << c.Change;
        EXPECT_EQ(element->GetCombatValue(), after) << c.Change;
        const int32_t percent = unit->GetCohesionPercent();
        EXPECT_EQ(changedPercent, percent) << c.Change;
        EXPECT_EQ(keptPercent, percent) << c.Change;
    }
    // A faction's modifiers are not written while worths are kept: a kept
    // worth is given until a recalculation inside the stretch ends the keeping.
    const TCombatValueScope worths;
    const double kept = element->GetCombatValue();
    TFactionMod scaled;
    scaled.Scope.AddValue(23);
    scaled.Modifiers.Add(39, 50); // protection
    Human->CalcFactionModifiers(scaled);
    EXPECT_EQ(element->GetCombatValue(), kept);
    TCombatValueScope::Forget();
    EXPECT_NE(element->GetCombatValue(), kept);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupCommandTest, EveryElementOfALargeStackFindsItsOwnKeptWorth) {
    // A stretch keeps each element's worth apart, however many elements the
    // stack holds (their hits differ, and so do their worths): while kept, a
    // worth is given even after a faction modifier it reads has changed, in
    // any order, until the keeping ends.
    USettings::rulCohesion = true;
    TGroup* group = Make({Brigade, Brigade, Brigade, Brigade, Brigade, Brigade, Brigade, Brigade, Brigade, Brigade,
                          Brigade, Brigade, Brigade, Brigade, Brigade});
    std::vector<TSubUnit*> elements;
    for (int32_t u = 0; u < group->Count(); ++u)
        for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) elements.push_back(group->GetUnit(u)->GetSubUnit(e));
    ASSERT_GT(elements.size(), 40u);
    std::vector<double> afresh;
    for (size_t i = 0; i < elements.size(); ++i) {
        elements[i]->SetHits(elements[i]->MaxHits() - int32_t(i % 5));
        afresh.push_back(elements[i]->GetCombatValue());
    }
    const TCombatValueScope worths;
    for (size_t i = 0; i < elements.size(); ++i) EXPECT_EQ(elements[i]->GetCombatValue(), afresh[i]) << i;
    TFactionMod scaled;
    scaled.Scope.AddValue(23);
    scaled.Modifiers.Add(39, 50); // protection
    Human->CalcFactionModifiers(scaled);
    for (size_t i = elements.size(); i-- > 0;) EXPECT_EQ(elements[i]->GetCombatValue(), afresh[i]) << i;
    TCombatValueScope::Forget();
    for (size_t i = 0; i < elements.size(); ++i) EXPECT_GT(elements[i]->GetCombatValue(), afresh[i]) << i;
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupCommandTest, AnElementIsGivenTheWorthOfTheLastOneKeptOnlyWhileItReadsAlike) {
    // Within a stretch an element of the unit that reads as the last one kept
    // is given its worth; one that differs in a field the worth reads or in
    // the kinds of its abilities has its own, summed from the terms of the
    // last one where only its hits and cohesion differ (the cohesion also
    // lowers the troop quality under a half and a quarter of the maximum).
    // Every worth and the unit's cohesion percent are those worked out with
    // no stretch open.
    USettings::rulCohesion = true;
    TGroup* group = Make({Brigade});
    TUnit* unit = group->GetUnit(0);
    ASSERT_EQ(unit->Count(), 3);
    TSubUnit* first = unit->GetSubUnit(0);
    TSubUnit* second = unit->GetSubUnit(1);
    // Two abilities of unit appliance: one that counts as a combat ability
    // (kind 0) and one that does not (kind 19).
    TAbiDef combat, other;
    combat.UID = 91, combat.Kind = 0, combat.Appliance = 1, combat.Family = 3;
    other.UID = 92, other.Kind = 19, other.Appliance = 1, other.Family = 4;
    const auto give = [](TSubUnit* element, TAbiDef* def) {
        TAbiSubU ability;
        ability.AbilityUID = def->UID;
        ability.Def = def;
        ability.Level = 1;
        element->Abilities.Add(std::move(ability));
    };
    struct Case {
        const char* Change;
        std::function<void()> Make;
        bool Alike; // the second element reads as the first
        bool LevelsAnew = false; // the later elements' experience levels are worked out in the stretch
    };
    const std::vector<Case> cases{
        {"none", [] {}, true},
        {"the same ability", [&] { give(first, &other), give(second, &other); }, true},
        {"hits", [&] { second->SetHits(second->Hits / 2); }, false},
        {"cohesion", [&] { second->Cohesion = first->Cohesion / 2; }, false},
        {"cohesion under a half", [&] { second->Cohesion = 30; }, false},
        {"cohesion under a quarter", [&] { second->Cohesion = 10; }, false},
        {"hits, and the third's cohesion",
         [&] { second->SetHits(second->Hits / 3), unit->GetSubUnit(2)->Cohesion = 15; }, false},
        {"experience", [&] { second->Experience = 5000, second->CalcExperienceLevel(); }, false},
        {"hits, with the levels worked out anew", [&] { second->SetHits(second->Hits / 2); }, false, true},
        {"experience, with the levels worked out anew",
         [&] {
             TSubUnit* third = unit->GetSubUnit(2);
             third->Experience = 5000, third->CalcExperienceLevel(), second->Cohesion = 20;
         },
         false, true},
        {"an ability of another kind, as many", [&] { give(first, &other), give(second, &combat); }, false},
    };
    for (const Case& c : cases) {
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            element->Abilities.Clear();
            element->SetHits(element->MaxHits());
            element->Cohesion = 50;
            element->Experience = 0;
            element->CalcExperienceLevel();
        }
        c.Make();
        std::vector<double> afresh;
        for (int32_t e = 0; e < unit->Count(); ++e) afresh.push_back(unit->GetSubUnit(e)->GetCombatValue());
        const int32_t percent = unit->GetCohesionPercent();
        EXPECT_EQ(afresh[1] == afresh[0], c.Alike) << c.Change;
        if (c.LevelsAnew)
            for (int32_t e = 1; e < unit->Count(); ++e) {
                // A model given leaves the level to be worked out again.
                TSubUnit* element = unit->GetSubUnit(e);
                const int32_t model = element->ModelUID;
                element->SetModelUID(Wagons);
                element->SetModelUID(model);
                ASSERT_FALSE(element->ExperienceLevelKnown()) << c.Change;
            }
        const TCombatValueScope worths;
        for (int32_t e = 0; e < unit->Count(); ++e)
            EXPECT_EQ(unit->GetSubUnit(e)->GetCombatValue(), afresh[size_t(e)]) << c.Change << " " << e;
        EXPECT_EQ(unit->GetCohesionPercent(), percent) << c.Change;
        // Given again from the stretch, in another order.
        for (int32_t e = unit->Count() - 1; e >= 0; --e)
            EXPECT_EQ(unit->GetSubUnit(e)->GetCombatValue(), afresh[size_t(e)]) << c.Change << " " << e;
    }
    for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->Abilities.Clear();
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupCommandTest, AUnitWideCohesionAbilityOfAnyElementCountsInEveryWorthKeptOrNot) {
    // The maximum cohesion and the test of what reading it leaves read the
    // unit's cohesion abilities once for a worth. Held by the element asked,
    // by another element of its unit or by none, the maximum counts the
    // ability's points for every element of the unit, and the worths and the
    // cohesion percent in a stretch are those worked out with none open.
    USettings::rulCohesion = true;
    TGroup* group = Make({Brigade});
    TUnit* unit = group->GetUnit(0);
    ASSERT_EQ(unit->Count(), 3);
    TAbiDef cohesion;
    cohesion.UID = 93, cohesion.Kind = 17, cohesion.Appliance = 1, cohesion.Family = 5;
    cohesion.Params[0] = 10; // points to the maximum
    struct Case {
        const char* Holder;
        int32_t Element; // -1: none
    };
    std::vector<int32_t> plain;
    std::vector<double> plainWorths;
    for (const Case& c : {Case{"none", -1}, Case{"the first", 0}, Case{"the last", 2}}) {
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            element->Abilities.Clear();
            element->SetHits(element->MaxHits() - e);
            element->Cohesion = 50;
        }
        if (c.Element >= 0) {
            TAbiSubU ability;
            ability.AbilityUID = cohesion.UID;
            ability.Def = &cohesion;
            ability.Level = 1;
            unit->GetSubUnit(c.Element)->Abilities.Add(std::move(ability));
        }
        std::vector<double> afresh;
        std::vector<int32_t> maxima;
        for (int32_t e = 0; e < unit->Count(); ++e) {
            afresh.push_back(unit->GetSubUnit(e)->GetCombatValue());
            maxima.push_back(unit->GetSubUnit(e)->MaxCohesion());
        }
        if (plain.empty()) plain = maxima, plainWorths = afresh;
        // The points are added before the morale and the modifiers scale them.
        for (int32_t e = 0; e < unit->Count(); ++e) {
            EXPECT_EQ(maxima[size_t(e)] > plain[size_t(e)], c.Element >= 0) << c.Holder << " " << e;
            EXPECT_EQ(afresh[size_t(e)] != plainWorths[size_t(e)], c.Element >= 0) << c.Holder << " " << e;
        }
        const int32_t percent = unit->GetCohesionPercent();
        const TCombatValueScope worths;
        for (int32_t e = 0; e < unit->Count(); ++e)
            EXPECT_EQ(unit->GetSubUnit(e)->GetCombatValue(), afresh[size_t(e)]) << c.Holder << " " << e;
        EXPECT_EQ(unit->GetCohesionPercent(), percent) << c.Holder;
    }
    for (int32_t e = 0; e < unit->Count(); ++e)
        unit->GetSubUnit(e)->Abilities.Clear();
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupCommandTest, SizeClassFittingUnitsAndMostNumerousType) {
    struct Case {
        std::vector<int32_t> Types;
        int32_t Size;
    };
    const Case cases[] = {
        {{MarshalT, Brigade, Brigade}, 9},  // rank 3, cost 4
        {{BrigadierT, Brigade, Brigade}, 7}, // rank 1, cost 4
        {{BrigadierT, CompanyT}, 5},        // rank 1, cost 1
        {{GuardT}, 3},                      // no commander, one combat unit of cost 0
        {{WagonT}, 1},
        {{ColonelT}, 2},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 7, {});
        for (int32_t type : c.Types) group->CreateUnit(type, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
        group->Update(3);
        EXPECT_EQ(group->GetSizeClass(), c.Size) << ::testing::PrintToString(c.Types);
    }
    TGroup* panel = Make({CompanyT, BatteryT, CompanyT});
    panel->SuspendUpdate = true; // keep the order of creation
    EXPECT_EQ(panel->CountFittingUnits(0, 2), 1);
    EXPECT_EQ(panel->CountFittingUnits(0, 3), 2);
    EXPECT_EQ(panel->CountFittingUnits(1, 2), 1);
    EXPECT_EQ(panel->CountFittingUnits(2, 5), 1);

    TGroup* mixed = Make({WagonT, WagonT, WagonT, CompanyT, GuardT, GuardT});
    EXPECT_EQ(mixed->GetMostNumerousUnitDef(0), GuardT); // the wagons (support only) left out
    EXPECT_EQ(mixed->GetMostNumerousUnitDef(2), 0);      // no naval unit
    TGroup* tie = Make({GuardT, CompanyT});
    EXPECT_EQ(tie->GetMostNumerousUnitDef(0), GuardT); // the lower type index wins the tie
    EXPECT_EQ(Log(), std::vector<std::string>{});
    USettings::FullDebug = true;
    EXPECT_EQ(tie->GetMostNumerousUnitDef(3), -1);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TGroup.GetMostNumerousUnitDef", "Unknown Group kind"})});
}

TEST_F(GroupCommandTest, SurrenderAndDisbandValues) {
    TGroup* group = Make({GuardT, EnsignT, ColonelT});
    TAssetRec rec;
    rec[astMoney] = 99;
    group->CalcSurrenderCost(rec);
    EXPECT_EQ(rec[astVP], 250);
    EXPECT_EQ(rec[astMorale], 2); // round(2.5)
    EXPECT_EQ(rec[astMoney], 0);
    group->CalcDisbandValues(rec);
    EXPECT_EQ(rec[astVP], 0);
}

TEST_F(GroupCommandTest, GroupsListFilterAndKeysOfCommand) {
    TGroup* short4 = Make({Brigade, Brigade});          // penalty 20
    TGroup* short2 = Make({BrigadierT, Brigade, Brigade}); // penalty 10
    TGroup* covered = Make({ColonelT, CompanyT});         // penalty 0
    Human->FillGroupsList(8, 507);
    EXPECT_EQ(Human->GetGroupsList(), (std::vector<TGroup*>{short4, short2}));
    Human->FillGroupsList(8, 0);
    EXPECT_EQ(Human->GetGroupsList(), (std::vector<TGroup*>{short4, short2, covered}));
    Human->FillGroupsList(4, 0);
    ASSERT_EQ(Human->GetGroupsList().size(), 3u);
    EXPECT_GE(Human->GetGroupsList()[0]->GetPower(), Human->GetGroupsList()[1]->GetPower());
    EXPECT_GE(Human->GetGroupsList()[1]->GetPower(), Human->GetGroupsList()[2]->GetPower());
}

TEST_F(GroupCommandTest, ThePrevailingLeaderOfAnArea) {
    TGroup* colonel = Make({ColonelT}, Human, 7);
    TGroup* marshal = Make({MarshalT}, Human, 3);
    Make({MarshalT}, Computer, 7); // another faction's
    Areas.Get(1)->AddValue(3);
    EXPECT_EQ(World.RegionCmns()->GetLeaderByPrevalence(1, 5, false, 0), marshal->GetLeader());
    EXPECT_EQ(Human->GetAreaLandCommander(1), marshal->GetLeader());
    EXPECT_EQ(World.RegionCmns()->GetLeaderByPrevalence(2, 5, false, 0), nullptr);
    EXPECT_EQ(World.RegionCmns()->GetLeaderByPrevalence(1, 5, true, 0), nullptr); // no GHQ leaders
    (void)colonel;
    EXPECT_EQ(Log(), std::vector<std::string>{});
    EXPECT_EQ(World.RegionCmns()->GetLeaderByPrevalence(40, 5, false, 0), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TRegionCmns.GetLeaderByPrevalence", "Unknown area", "40"})});
}

TEST_F(GroupCommandTest, MaxStackCommandPenaltyByAILevel) {
    const int32_t expected[] = {35, 35, 23, 17, 0};
    for (int32_t level = 0; level <= 4; ++level) {
        Computer->AILevel = level;
        EXPECT_EQ(Computer->GetMaxStackCmdPenalty(), expected[level]) << level;
    }
}

TEST_F(GroupCommandTest, LeaderCountsPicksAndTheOrderOfStacks) {
    TGroup* group = Make({MarshalT, ColonelT, BrigadierT, GuardT});
    EXPECT_EQ(group->CountLeaders(-1, false), 3);
    EXPECT_EQ(group->CountLeaders(2, false), 1);
    EXPECT_EQ(group->CountLeaders(-1, true), 2); // the brigadier leads troops (6 hits)
    EXPECT_EQ(group->CountLoneLeaders(), 2);
    EXPECT_EQ(group->GetStrategicValue(), 5);    // the marshal's
    struct Case {
        int32_t Rank, Command;
        bool LeaveOut, Troops;
        const char* Only; // the one leader that can be drawn, or nothing
    };
    const Case cases[] = {
        {-1, -1, true, false, "Colonel Ash"},   // the commander left out, the brigadier leads troops
        {1, -1, false, true, "Brigadier Olt"},
        {1, -1, false, false, nullptr},
        {3, -1, true, false, nullptr},
        {-1, 5, false, false, "Marshal Brand"}, // command 12 against 4 and 2
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            UGlobProc::RandSeed(seed);
            const TUnit* unit = c.Command == -1
                                    ? group->PickRandomLeader(c.Rank, c.LeaveOut, true, c.Troops, 0, false)
                                    : group->PickRandomLeaderByCommand(c.Command, c.LeaveOut, false, c.Troops, 0, false);
            if (!c.Only)
                EXPECT_EQ(unit, nullptr);
            else
                EXPECT_TRUE(unit && unit->GetLeader()->GetModel()->Name == c.Only) << c.Only;
        }
    }
    // Region, then y, x, inside the city first, the power key, the higher UID.
    TGroup* a = Make({GuardT});
    TGroup* b = Make({GuardT});
    const auto place = [](TGroup* g, int32_t region, int32_t y, int32_t x, int32_t city) {
        g->StartSubSpace = region;
        g->PosY = y;
        g->PosX = x;
        g->InCity = city;
    };
    struct Order {
        int32_t RegionA, YA, XA, CityA, RegionB, YB, XB, CityB, Result;
    };
    const Order orders[] = {
        {3, 9, 9, 0, 4, 0, 0, 0, -1}, {4, 1, 0, 0, 4, 2, 0, 0, -1}, {4, 1, 5, 0, 4, 1, 2, 0, 1},
        {4, 1, 1, 1, 4, 1, 1, 0, -1}, {4, 1, 1, 0, 4, 1, 1, 0, b->UID > a->UID ? 1 : -1},
    };
    for (const Order& o : orders) {
        place(a, o.RegionA, o.YA, o.XA, o.CityA);
        place(b, o.RegionB, o.YB, o.XB, o.CityB);
        EXPECT_EQ(UGroup::CompareGroups(a, b), o.Result);
        EXPECT_EQ(UGroup::CompareGroups(b, a), -o.Result);
    }
}

// The whole world with money and conscripts: formations pay to combine.
class FormationCostTest : public GameWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        SetUpFolders();
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Conscripts\r\nAttributes = *ConscriptAsset*\r\n");
        MakeGame();
    }
};

TEST_F(FormationCostTest, FormationsPayTheirCombinationCostOrTheFactionIsTold) {
    TFaction* faction = Game->Factions()->Get(0);
    TGroup* group = faction->CreateGroup(7, -2, "Stack", 0, 0, false, 1);
    ASSERT_NE(group, nullptr);
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_TRUE(group->CreateUnit(Brigade, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1));
    TUnit* formation = group->GetUnit(0);
    TUnit* plain = group->GetUnit(1);
    formation->FormationLevel = 2;
    plain->PrivFormation = 1; // formation level 0: cleared
    faction->SetMoney(25);
    faction->SetConscripts(1);
    group->CheckActivation();
    EXPECT_EQ(formation->PrivFormation, 1);
    EXPECT_EQ(plain->PrivFormation, 0);
    EXPECT_EQ(faction->GetMoney(), 15);
    EXPECT_EQ(faction->GetConscripts(), 0);
    EXPECT_EQ(faction->GetGameEvents().Count(), 0);
    // Paid once: the next turn costs nothing; a second formation finds no conscripts.
    plain->FormationLevel = 1;
    group->CheckActivation();
    EXPECT_EQ(faction->GetMoney(), 15);
    EXPECT_EQ(formation->PrivFormation, 1);
    EXPECT_EQ(plain->PrivFormation, 0);
    ASSERT_EQ(faction->GetGameEvents().Count(), 1);
    EXPECT_EQ(faction->GetGameEvents().Get(0)->SubType, 124);
    EXPECT_EQ(faction->GetGameEvents().Get(0)->RegionUID, 7);
}

// The whole world with a morale stock: the maximum cohesion reads the
// faction's morale percent.
class MoraleCohesionTest : public GameWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        SetUpFolders();
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Morale\r\nAttributes = *MoraleAsset*\r\n");
        MakeGame();
        USettings::rulCohesion = true;
        USettings::rulNationalMorale = 1;
        ClearLog(); // the small module's missing assets
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        USettings::rulNationalMorale = SavedMorale;
        GameWorldTest::TearDown();
    }
    // The element of a new stack of one brigade of the faction, in region 7.
    TSubUnit* Element(TFaction* faction) {
        TGroup* group = faction->CreateGroup(7, -2, "Stack", 0, 0, false, 1);
        EXPECT_NE(group, nullptr);
        TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
        EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        return unit->GetSubUnit(0);
    }

private:
    bool SavedCohesion = USettings::rulCohesion;
    int32_t SavedMorale = USettings::rulNationalMorale;
};

TEST_F(MoraleCohesionTest, TheMoralePercentIsKeptPerFactionUntilTheStretchEnds) {
    TFaction* first = Game->Factions()->Get(0);
    TFaction* second = Game->Factions()->Get(1);
    TSubUnit* a1 = Element(first);
    TSubUnit* a2 = Element(first);
    TSubUnit* b = Element(second);
    // The maximum at each morale, read with no scope open.
    const auto plain = [&](TFaction* faction, int32_t morale, TSubUnit* element) {
        faction->SetMorale(morale);
        return element->MaxCohesion();
    };
    const int32_t high = plain(first, 100, a1), low = plain(first, 40, a1);
    ASSERT_NE(high, low);
    ASSERT_EQ(plain(second, 40, b), low);
    first->SetMorale(100);
    second->SetMorale(40);
    {
        const TCombatValueScope worths;
        EXPECT_EQ(a1->MaxCohesion(), high);
        // Each faction keeps its own percent.
        EXPECT_EQ(b->MaxCohesion(), low);
        EXPECT_EQ(a2->MaxCohesion(), high);
        // A recalculation inside the stretch drops the kept percents.
        first->SetMorale(40);
        TCombatValueScope::Forget();
        EXPECT_EQ(a2->MaxCohesion(), low);
    }
    {
        // A legacy stock is moved into the stocks by the first read, and the
        // percent of the moved stock is the one kept.
        const TCombatValueScope worths;
        first->LegacyMorale = 100;
        EXPECT_EQ(a1->MaxCohesion(), high);
        EXPECT_EQ(first->LegacyMorale, 0);
        EXPECT_EQ(first->GetMorale(), 100);
        EXPECT_EQ(a2->MaxCohesion(), high);
    }
    // The end of the stretch drops them too.
    first->SetMorale(40);
    EXPECT_EQ(a1->MaxCohesion(), low);
    EXPECT_TRUE(Log().empty());
}

} // namespace
