// A stack's recalculation at the depth asked, its automatic name from a
// naming record, the commander's army name or the faction, its ability
// flags, and the small queries on its retreat and battle target.
#include "forces/ForcesTest.h"
#include "world/StackWorldTest.h"

#include "database/UAbiDef.h"
#include "database/UFactionMod.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Beside the shared models and types: unit type 5, a lone General Harrow
// whose unit type carries the army names "1st Army|2nd Army".
class RecalcTest : public ForcesTest {
protected:
    enum MoreTypes { ArmyCommand = 5 };

    void SetUp() override {
        ForcesTest::SetUp();
        Unit(ArmyCommand, "Name = Army Command\r\nModelType0 = 0|1\r\nArmyNames = 1st Army|2nd Army\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        World.CurrentFaction = World.Factions()->Get(0);
        ClearLog();
    }
    void TearDown() override {
        UGameSim::BackgroundHosting = false;
        ForcesTest::TearDown();
    }
    TUnit* Add(int32_t type, const std::string& name = "Unit") {
        TUnit* unit = InStack(FilledUnit(type, name));
        Stack.CalcKind();
        return unit;
    }
};

TEST_F(RecalcTest, NamingRecordScores) {
    // Commander General Harrow and three brigades in region 7: four units.
    Add(LoneGeneral);
    for (int i = 0; i < 3; ++i)
        Add(Brigade);
    Stack.CalcLeader();
    ASSERT_NE(Stack.GetLeader(), nullptr);
    ASSERT_EQ(Stack.GetLeader()->GetName(), "General Harrow");
    struct Case {
        const char* record;
        int32_t score;
    } const cases[] = {
        {"Old Guard|General Harrow|7|3|", 90}, // same commander, 0 days, one unit fewer
        {"Old Guard|Major Bell|7|2|", 30},     // another commander, two units more
        {"Old Guard|Major Bell|7|1|", 20},     // another commander, three units more
        {"Old Guard|General Harrow|7|4|", 100}, {"Old Guard|Major Bell|7|9|", 0}, // no longer fits
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(Stack.ScoreNamingRecord(c.record, name), c.score) << c.record;
        EXPECT_EQ(name, "Old Guard");
    }
}

TEST_F(RecalcTest, NamingRecordReusedOnlyWhileItFits) {
    Add(LoneGeneral);
    for (int i = 0; i < 3; ++i)
        Add(Brigade);
    Stack.CalcLeader();
    Stack.NamingRecord = "Old Guard|Major Bell|7|1|"; // 20
    Stack.CalcName();
    EXPECT_EQ(Stack.AutoName, "Old Guard");
    Stack.NamingRecord = "Old Guard|Major Bell|7|9|"; // 0: the faction names it
    Stack.CalcName();
    EXPECT_NE(Stack.AutoName, "Old Guard");
    // A custom name is never replaced, however well the record fits.
    Stack.CustomName = "Iron Column";
    Stack.AutoName = "Before";
    Stack.NamingRecord = "Old Guard|General Harrow|7|4|";
    Stack.CalcName();
    EXPECT_EQ(Stack.AutoName, "Before");
    EXPECT_EQ(Stack.GetName(), "Iron Column");
}

TEST_F(RecalcTest, WithoutCommanderTheRecordsNoLeaderNeverMatches) {
    Add(Brigade);
    Add(Brigade);
    Stack.CalcLeader();
    ASSERT_EQ(Stack.GetLeader(), nullptr);
    std::string name;
    EXPECT_EQ(Stack.ScoreNamingRecord("Pickets|NoLeader|7|2|", name), 50);
    EXPECT_EQ(Stack.ScoreNamingRecord("Pickets|NULL|7|2|", name), 100);
}

TEST_F(RecalcTest, ArmyNamesOfTheCommandersUnitTypeTakenWhole) {
    Add(ArmyCommand);
    Add(Brigade);
    Stack.CalcLeader();
    Stack.CalcName();
    EXPECT_EQ(Stack.AutoName, "1st Army|2nd Army");
    // A lone unit without army names takes its own name.
    TGroup single;
    single.UID = 901;
    single.FactionUID = 5;
    single.StartSubSpace = single.EndSubSpace = 7;
    TUnit* unit = FilledUnit(Brigade, "3rd Line Brigade").release();
    ASSERT_TRUE(unit->Bind(&single));
    single.Add(std::unique_ptr<TUnit>(unit));
    single.CalcName();
    EXPECT_EQ(single.AutoName, "3rd Line Brigade");
}

TEST_F(RecalcTest, UpdateNamesOnlyThePlayersStacksOutsideHosting) {
    Add(ArmyCommand);
    Add(Brigade);
    struct Case {
        int32_t faction;
        bool background, processing;
        int32_t depth;
        bool named;
    } const cases[] = {
        {5, false, false, 3, true},  {5, false, false, 2, false}, // depth 2 stops before the names
        {6, false, false, 3, false}, {5, true, false, 3, false},  {5, false, true, 3, false},
    };
    for (const Case& c : cases) {
        Stack.FactionUID = c.faction;
        UGameSim::BackgroundHosting = c.background;
        World.Host()->Processing = c.processing;
        Stack.AutoName = "Unnamed";
        Stack.Update(c.depth);
        EXPECT_EQ(Stack.AutoName == "1st Army|2nd Army", c.named)
            << c.faction << c.background << c.processing;
    }
    World.Host()->Processing = false;
}

TEST_F(RecalcTest, UpdateRefreshesEachUnitsSymbolSuffixFromItsTypesPictureOrItsModels) {
    TUnit* command = Add(ArmyCommand);
    TUnit* brigade = Add(Brigade);
    TUnitDef* def = command->GetUnitDef();
    ASSERT_NE(def, nullptr);
    // The suffix TUnit::GetSymbolSuffix works out from nothing kept.
    const auto plain = [](TUnit* unit) {
        const std::string kept = unit->SymbolSuffix;
        unit->SymbolSuffix.clear();
        const std::string worked = unit->GetSymbolSuffix();
        unit->SymbolSuffix = kept;
        return worked;
    };
    // Pictures longer and shorter than a short text's own room, then none:
    // the models' portrait gives it.
    for (const std::string picture : {"Unit_Army_Command_Staff.png", "Unit_Staff.png", ""}) {
        def->Bitmap = picture;
        command->SymbolSuffix = brigade->SymbolSuffix = "stale";
        Stack.Update(3);
        EXPECT_EQ(command->SymbolSuffix, picture.empty() ? plain(command) : picture);
        EXPECT_NE(command->SymbolSuffix, "stale");
        EXPECT_EQ(brigade->SymbolSuffix, plain(brigade));
        EXPECT_NE(brigade->SymbolSuffix, "stale");
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(RecalcTest, UpdateDropsTheAssaultOrderOutOfOffensivePostureAndKeepsThePathAtDepth3) {
    Add(Brigade);
    Stack.SpecOrders.AddValue(6);
    Stack.Posture = 0;
    Stack.Update(1);
    EXPECT_TRUE(Stack.HasSpecOrder(6));
    Stack.Posture = 1;
    Stack.Update(1);
    EXPECT_FALSE(Stack.HasSpecOrder(6));
    // Depth 3 leaves a path that does not even start here untouched.
    Stack.GetPathList().AddValue(3);
    Stack.GetPathList().AddValue(4);
    Stack.EndSubSpace = 4;
    Stack.Update(3);
    EXPECT_EQ(Stack.GetPathList().ToFieldText(), "3|4|");
    EXPECT_EQ(Stack.EndSubSpace, 4);
}

TEST_F(RecalcTest, TakingAUnitInWorksTheRangeOutWhichKeepsExperienceLevels) {
    // Working the bombardment range out keeps the elements' experience
    // levels: a unit whose levels are not known yet has them worked out when
    // it is taken in, with and without FullDebug.
    const bool savedDebug = USettings::FullDebug;
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "FullDebug" : "quiet");
        std::unique_ptr<TUnit> unit = FilledUnit(Brigade);
        TUnit* taken = unit.get();
        ASSERT_GT(taken->Count(), 0);
        // A model changed and changed back: the level is to be worked out anew.
        for (int32_t e = 0; e < taken->Count(); ++e) {
            TSubUnit* element = taken->Get(e);
            const int32_t model = element->ModelUID;
            element->SetModelUID(model == 2 ? 1 : 2);
            element->SetModelUID(model);
            ASSERT_FALSE(element->ExperienceLevelKnown());
        }
        USettings::FullDebug = debug;
        const bool added = Stack.AddUnit(unit, 2);
        USettings::FullDebug = savedDebug;
        ASSERT_TRUE(added);
        for (int32_t e = 0; e < taken->Count(); ++e)
            EXPECT_TRUE(taken->Get(e)->ExperienceLevelKnown()) << e;
    }
}

TEST_F(RecalcTest, TheBombardmentRangeIsTheLongestRangeOfAnyElement) {
    // Two brigades of three line infantry each (range 4); one element made
    // to differ by its experience level (each level adds a point) or by its
    // model (wagons, range 9) or by its faction (the other faction doubles
    // the long range of line infantry), at the head, in the middle or at the
    // end of a row of alike elements. Each case with the levels kept and
    // with them to be worked out anew, and with and without FullDebug.
    const int32_t savedMax = USettings::expMaxLevel, savedCoeff = USettings::expProgCoeff,
                  savedGain = USettings::expGainPtsRange;
    USettings::expMaxLevel = 10;
    USettings::expProgCoeff = 100;
    USettings::expGainPtsRange = 100;
    UModels::Models->Get(LineInf)->Range = 4;
    UModels::Models->Get(Wagons)->Range = 9;
    TFactionMod longer;
    longer.Scope.AddValue(23); // the line infantry's family
    longer.Modifiers.Add(44, 100);
    World.Factions()->Get(1)->CalcFactionModifiers(longer);
    const std::array<TUnit*, 2> units{Add(Brigade, "First"), Add(Brigade, "Second")};
    struct Case {
        int32_t Unit, Element;
        int32_t Experience; // 10 makes level 1, 30 level 2
        int32_t Model;
        int32_t Range;
        int32_t Faction = 5;
    };
    for (const Case& c : {Case{0, 0, 0, LineInf, 4}, Case{0, 0, 30, LineInf, 6}, Case{0, 1, 30, LineInf, 6},
                          Case{0, 2, 10, LineInf, 5}, Case{1, 0, 30, LineInf, 6}, Case{1, 2, 10, LineInf, 5},
                          Case{0, 1, 0, Wagons, 9}, Case{1, 1, 0, Wagons, 9}, Case{0, 1, 0, LineInf, 8, 6},
                          Case{1, 2, 0, LineInf, 8, 6}}) {
        for (const auto& [kept, debug] : {std::pair{true, false}, std::pair{false, false}, std::pair{true, true},
                                          std::pair{false, true}}) {
            SCOPED_TRACE("unit " + std::to_string(c.Unit) + " element " + std::to_string(c.Element) +
                         " experience " + std::to_string(c.Experience) + " model " + std::to_string(c.Model) +
                         " faction " + std::to_string(c.Faction) + (kept ? " kept" : " anew") +
                         (debug ? " FullDebug" : ""));
            USettings::FullDebug = debug;
            for (TUnit* unit : units)
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    TSubUnit* element = unit->GetSubUnit(e);
                    element->SetModelUID(LineInf);
                    element->SetExperience(0);
                    element->SetFactionUID(5);
                }
            TSubUnit* odd = units[size_t(c.Unit)]->GetSubUnit(c.Element);
            odd->SetExperience(c.Experience);
            odd->SetModelUID(c.Model);
            odd->SetFactionUID(c.Faction);
            for (TUnit* unit : units)
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    TSubUnit* element = unit->GetSubUnit(e);
                    const int32_t model = element->ModelUID;
                    element->SetModelUID(model == Wagons ? LineInf : Wagons);
                    element->SetModelUID(model);
                    ASSERT_FALSE(element->ExperienceLevelKnown());
                    if (kept) element->GetExperienceLevel();
                }
            Stack.Update(3);
            USettings::FullDebug = false;
            EXPECT_EQ(Stack.GetBombardRange(), c.Range);
            int32_t longest = 0;
            for (TUnit* unit : units)
                for (int32_t e = 0; e < unit->Count(); ++e)
                    longest = std::max(longest, unit->GetSubUnit(e)->GetLongOrMediumRange(
                                                    unit->GetSubUnit(e)->GetFaction()));
            EXPECT_EQ(longest, c.Range);
        }
    }
    USettings::expMaxLevel = savedMax;
    USettings::expProgCoeff = savedCoeff;
    USettings::expGainPtsRange = savedGain;
}

TEST_F(RecalcTest, TheBombardmentRangeAsksEveryElementWhoseRangeReadLogs) {
    // The long range's modifier given a scope, asking it for a model without
    // a family or of the faction-wide one logs under FullDebug: the range of
    // the stack then asks every element, alike as they are, and writes the
    // lines asking each element itself writes. With a family it logs none.
    TFactionMod longer;
    longer.Scope.AddValue(23); // the line infantry's family
    longer.Modifiers.Add(44, 100);
    TFaction* faction = World.Factions()->Get(1);
    faction->CalcFactionModifiers(longer);
    const std::array<TUnit*, 2> units{Add(Brigade, "First"), Add(Brigade, "Second")};
    TModel* model = UModels::Models->Get(LineInf);
    const int32_t savedFamily = model->Family;
    for (const int32_t family : {-1, 199, 23}) {
        SCOPED_TRACE("family " + std::to_string(family));
        model->Family = family;
        std::vector<TSubUnit*> elements;
        for (TUnit* unit : units)
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                element->SetModelUID(LineInf);
                element->SetFactionUID(6);
                element->GetExperienceLevel();
                elements.push_back(element);
            }
        ASSERT_GE(elements.size(), 4u);
        USettings::FullDebug = true;
        ClearLog();
        int32_t longest = 0;
        for (TSubUnit* element : elements) longest = std::max(longest, element->GetLongOrMediumRange(faction));
        const std::vector<std::string> asked = Log();
        ClearLog();
        Stack.CalcBombardRange();
        EXPECT_EQ(Log(), asked);
        EXPECT_EQ(asked.size(), family == 23 ? 0u : elements.size());
        USettings::FullDebug = false;
        EXPECT_EQ(Stack.GetBombardRange(), longest);
    }
    model->Family = savedFamily;
}

TEST_F(RecalcTest, TheKindIsWorkedOutAgainWhereItWasKeptOrWhereWorkingItOutLogged) {
    // The commander's choice works out a kind not kept; the kind's own step
    // works it out again unless that gave it without a log line. A sub-type
    // above 6 logs each time the kind is worked out.
    USettings::FullDebug = true;
    const std::string oddSubType = "Erroneous sub-unit subtype in unit";
    struct Case {
        bool KindKept; // worked out before the line infantry's model changed
        int32_t SubType, ModelKind;
        int32_t Kind;
        size_t Lines;
    };
    for (const Case& c : {Case{false, 3, 2, 2, 0}, Case{true, 3, 2, 2, 0}, Case{false, 7, 1, 1, 2},
                          Case{true, 7, 1, 1, 1}, Case{false, 3, 0, 0, 0}}) {
        SCOPED_TRACE(std::string(c.KindKept ? "kept" : "not kept") + " sub-type " + std::to_string(c.SubType) +
                     " model kind " + std::to_string(c.ModelKind));
        TModel* model = UModels::Models->Get(LineInf);
        model->ModelSubType = 3;
        model->ModelKind = 0;
        while (Stack.Count() > 0) Stack.Delete(0);
        InStack(FilledUnit(Brigade, "Odd Brigade"));
        TUnit* train = InStack(FilledUnit(Train, "Baggage"));
        // Taking a unit out forgets the kind and recalculates the stack.
        std::unique_ptr<TUnit> extracted;
        if (c.KindKept) {
            extracted = Stack.ExtractUnit(train);
            ASSERT_EQ(Stack.GetKind(), 0);
        }
        model->ModelSubType = c.SubType;
        model->ModelKind = c.ModelKind;
        ClearLog();
        if (c.KindKept)
            Stack.Update(2);
        else
            extracted = Stack.ExtractUnit(train);
        ASSERT_TRUE(extracted);
        EXPECT_EQ(Stack.GetKind(), c.Kind);
        size_t lines = 0;
        for (const std::string& line : Log()) lines += line.find(oddSubType) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, c.Lines);
    }
    UModels::Models->Get(LineInf)->ModelSubType = 0;
    UModels::Models->Get(LineInf)->ModelKind = 0;
}

TEST_F(RecalcTest, RetreatStateAndBattleTarget) {
    Stack.AutoName = "Scouts";
    EXPECT_EQ(Stack.GetRetreatState(), 2);
    Stack.Retreating = true;
    EXPECT_EQ(Stack.GetRetreatState(), 3);
    Stack.RetreatFromFactionUID = 6;
    EXPECT_EQ(Stack.GetRetreatState(), 4);

    EXPECT_EQ(Stack.GetFightAgainstFaction(), nullptr);
    EXPECT_TRUE(Log().empty());
    Stack.TargetFactionUID = 6;
    Stack.TargetGroupUID = 77;
    EXPECT_EQ(Stack.GetFightAgainstFaction(), World.Factions()->Get(1));
    EXPECT_EQ(Stack.GetFightAgainstGroup(), nullptr); // stack 77 is gone: both targets cleared
    EXPECT_EQ(Stack.TargetFactionUID, -1);
    EXPECT_EQ(Stack.TargetGroupUID, -1);
    Stack.TargetFactionUID = 42;
    EXPECT_EQ(Stack.GetFightAgainstFaction(), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.GetFightAgainstFaction", "900", "Scouts",
                                                        "unable to find the faction", "42"})}));
}

// The path check over the eight-region line (each region linked to its
// neighbours; region 6 is sea): the day costs of the plain and of the sea
// for every movement type decide (the brigade's step on the plain is that
// cost scaled by its move ratio: 1 gives 3 days, 495 gives 1500).
class PathCheckTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        Human->BuildPathNodes();
        Human->BuildPFLinks();
        ClearLog();
    }
    void SetDayCosts(int32_t plain, int32_t sea) {
        for (auto& row : Terrains->Item(0)->DayCost)
            row.fill(plain);
        for (auto& row : Terrains->Item(1)->DayCost)
            row.fill(sea);
    }
    // A stack in the first region of the path, on its way to the last.
    TGroup* Moving(std::initializer_list<int32_t> path) {
        TGroup* group = StackOf(Human, *path.begin(), {Brigade});
        group->SetPosGuard(true);
        group->SetEndSubSpace(*(path.end() - 1));
        group->SetPosGuard(false);
        for (int32_t r : path)
            group->GetPathList().AddValue(r);
        return group;
    }
};

TEST_F(PathCheckTest, AnImpassablePathStopsTheStackOnlyAtDepth4) {
    struct Case {
        int32_t plain, sea, depth;
        std::initializer_list<int32_t> path;
        int32_t cost;
        const char* pathAfter;
        int32_t destination;
    } const cases[] = {
        {1, 3000, 4, {4, 5, 6}, 3003, "", 4},         // no other way into the sea: stopped
        {495, 3000, 4, {3, 4, 5}, 3000, "3|4|5|", 5}, // exactly 3000 keeps its path
        {1, 3000, 3, {4, 5, 6}, 3003, "4|5|6|", 6},   // depth 3 leaves the path alone
    };
    // The brigade's command cost without a commander: no penalty here.
    const int32_t savedPenalty = USettings::ldrMaxStackCmdPenalty;
    USettings::ldrMaxStackCmdPenalty = 0;
    for (const Case& c : cases) {
        SetDayCosts(c.plain, c.sea);
        TGroup* group = Moving(c.path);
        ASSERT_EQ(group->GetPathCost(true, 0, nullptr), c.cost);
        group->Update(c.depth);
        EXPECT_EQ(group->GetPathList().ToFieldText(), c.pathAfter) << c.cost << " depth " << c.depth;
        EXPECT_EQ(group->EndSubSpace, c.destination);
    }
    USettings::ldrMaxStackCmdPenalty = savedPenalty;
}

TEST_F(PathCheckTest, APathEndingShortOfTheDestinationMakesItsLastRegionTheDestination) {
    SetDayCosts(1, 3000);
    TGroup* group = Moving({3, 4, 5});
    group->GetPathList().Clear();
    for (int32_t r : {3, 4})
        group->GetPathList().AddValue(r);
    group->Update(4);
    EXPECT_EQ(group->GetPathList().ToFieldText(), "3|4|");
    EXPECT_EQ(group->EndSubSpace, 4);
}

// Beside the shared models: abilities of every appliance on the general, the
// line infantry and the wagons, some of which do not count where the stack
// stands (another terrain, another area, an area that does not exist, level
// 0, a family out of range, effective only for an activated unit, a kind
// past the flags).
class AbilityFlagsTest : public ForcesTest {
protected:
    void SetUp() override {
        ForcesTest::SetUp();
        const std::pair<int32_t, const char*> abilities[] = {
            {3, "Kind = 3\r\nAppliance = GROUP\r\nFamily = 5\r\n"},
            {4, "Kind = 5\r\nAppliance = UNIT\r\nFamily = 6\r\n"},
            {5, "Kind = 7\r\nAppliance = UNIT\r\nListParams0 = 2\r\n"},
            {6, "Kind = 9\r\nAppliance = LEADER\r\nListParams0 = 2\r\nArea = 2\r\n"},
            {7, "Kind = 12\r\nAppliance = LEADER\r\nListParams0 = 2\r\nArea = 1\r\n"},
            {8, "Kind = 11\r\nAppliance = GROUP\r\nLevel = 0\r\n"},
            {9, "Kind = 13\r\nAppliance = UNIT\r\nFamily = -1\r\n"},
            {10, "Kind = 15\r\nAppliance = UNIT\r\nLevel = 0\r\nProgRate = 1\r\n"},
            {11, "Kind = 2\r\nParam0 = 5\r\n"},
            {12, "Kind = 26\r\nAppliance = GROUP\r\nEffectivity = 1\r\n"},
            {13, "Kind = 27\r\nAppliance = GROUP\r\n"},
            {14, "Kind = 9\r\nAppliance = LEADER\r\nListParams0 = 2\r\nArea = 7\r\n"},
        };
        for (const auto& [uid, keys] : abilities) {
            const std::string id = std::to_string(uid);
            Dir.Write("Abilities/a" + id + ".abi", "UID = " + id + "\r\nName = Ability " + id + "\r\n" + keys);
        }
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(General, "Name = General Harrow\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\nHits = 1\r\n"
                       "Ability0 = 6\r\nAbility1 = 7\r\nAbility2 = 14\r\nAbility3 = 3\r\nAbility4 = 4\r\n");
        Model(LineInf, "Name = Line Infantry\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 12\r\nProgRate = 10\r\n"
                       "HomeArea = 1\r\nAbility0 = 1\r\nAbility1 = 4\r\nAbility2 = 5\r\nAbility3 = 8\r\n"
                       "Ability4 = 9\r\nAbility5 = 10\r\nAbility6 = 11\r\nAbility7 = 12\r\nAbility8 = 13\r\n");
        Model(Wagons, "Name = Wagons\r\nFamily = 72\r\nHits = 4\r\nAbility0 = 3\r\nAbility1 = 11\r\n");
        LoadModels();
        ClearLog();
    }
    TUnit* Add(int32_t type, const std::string& name) {
        TUnit* unit = InStack(FilledUnit(type, name));
        Stack.CalcKind();
        return unit;
    }
    std::vector<TAbiSubU*> EveryAbility() {
        std::vector<TAbiSubU*> all;
        for (int32_t u = 0; u < Stack.Count(); ++u)
            for (int32_t e = 0; e < Stack.GetUnit(u)->Count(); ++e)
                for (int32_t i = 0; i < Stack.GetUnit(u)->GetSubUnit(e)->Abilities.Count(); ++i)
                    all.push_back(Stack.GetUnit(u)->GetSubUnit(e)->Abilities.Get(i));
        return all;
    }
    static std::vector<int32_t> KindsSet(const bool* flags, size_t count) {
        std::vector<int32_t> kinds;
        for (size_t k = 0; k < count; ++k)
            if (flags[k]) kinds.push_back(int32_t(k));
        return kinds;
    }
};

TEST_F(AbilityFlagsTest, TheFlagsAndLevelsAreThoseOfTheAbilityQueries) {
    TUnit* general = Add(LoneGeneral, "Harrow");
    TUnit* first = Add(Brigade, "First");
    TUnit* second = Add(Brigade, "Second");
    TUnit* train = Add(Train, "Train");
    second->Activated = 1;
    first->GetSubUnit(0)->SetExperience(100000); // a level for the ability growing with experience
    Stack.CalcLeader();
    ASSERT_EQ(Stack.GetLeader(), general->GetSubUnit(0));

    for (TAbiSubU* ability : EveryAbility()) ability->EffLevel = -99;
    Stack.CalcAbilityFlags();
    const std::vector<std::string> flagsLog = Log();
    std::vector<int32_t> levels;
    for (const TAbiSubU* ability : EveryAbility()) levels.push_back(ability->EffLevel);
    const std::array<bool, 28> groupFlags = Stack.GroupAbilityFlags;
    EXPECT_EQ(KindsSet(groupFlags.data(), groupFlags.size()), (std::vector<int32_t>{2, 3, 12, 26}));
    EXPECT_EQ(KindsSet(general->AbilityFlags.data(), general->AbilityFlags.size()), std::vector<int32_t>{5});
    EXPECT_EQ(KindsSet(first->AbilityFlags.data(), first->AbilityFlags.size()), (std::vector<int32_t>{5, 15}));
    EXPECT_EQ(KindsSet(second->AbilityFlags.data(), second->AbilityFlags.size()), std::vector<int32_t>{5});
    EXPECT_EQ(KindsSet(train->AbilityFlags.data(), train->AbilityFlags.size()), std::vector<int32_t>{});
    // The area that does not exist is logged once, for its kind.
    EXPECT_EQ(flagsLog.size(), 1u);

    // Asked kind by kind, the stack then each unit, the queries give the same
    // counts, set the same levels and log the same.
    for (TAbiSubU* ability : EveryAbility()) ability->EffLevel = -99;
    ClearLog();
    std::vector<TAbiSubU*> list;
    for (int32_t kind = 0; kind < UUnit::AbilityFlagCount; ++kind)
        EXPECT_EQ(groupFlags[size_t(kind)], Stack.GetAllAbilities(kind, list, nullptr) > 0) << kind;
    for (int32_t u = 0; u < Stack.Count(); ++u)
        for (int32_t kind = 0; kind < UUnit::AbilityFlagCount; ++kind)
            EXPECT_EQ(Stack.GetUnit(u)->AbilityFlags[size_t(kind)],
                      Stack.GetUnit(u)->GetRegionAbilities(kind, list, nullptr) > 0)
                << u << " " << kind;
    std::vector<int32_t> queried;
    for (const TAbiSubU* ability : EveryAbility()) queried.push_back(ability->EffLevel);
    EXPECT_EQ(levels, queried);
    EXPECT_EQ(Log(), flagsLog);
}

TEST_F(AbilityFlagsTest, TheStackAndUnitAbilitiesAreTheBestOfEveryElementAskedByFamily) {
    Add(LoneGeneral, "Harrow");
    TUnit* first = Add(Brigade, "First");
    Add(Brigade, "Second")->Activated = 1;
    Add(Train, "Train");
    first->GetSubUnit(0)->SetExperience(100000);
    Stack.CalcLeader();
    // The plain answer: every element asked for the kind, the best of each
    // family (the first on equal levels) that counts in the region's terrain
    // and for the element, ordered by family.
    const auto plain = [](const std::vector<TSubUnit*>& holders, int32_t appliance, int32_t kind,
                          int32_t region, const TSubUnit* element) {
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        const int32_t terrain = defs && defs->IsRegion(region) ? defs->Get(region)->GetTerrainType() : -1;
        const TModel* model = element ? element->GetModel() : nullptr;
        std::map<int32_t, TAbiSubU*> best;
        std::vector<TAbiSubU*> own;
        for (TSubUnit* holder : holders) {
            holder->GetAbilities(appliance, kind, true, &own);
            for (TAbiSubU* ability : own) {
                const TAbiDef* def = ability->Def;
                if (!def || def->Family < 0 || def->Family >= TAbiDefs::FamilyCount ||
                    !def->IsInListParams(terrain))
                    continue;
                if (model &&
                    (!def->IsInListParams1(model->ModelSubType) || !def->IsInListParams3(model->Family)))
                    continue;
                const auto [slot, added] = best.emplace(def->Family, ability);
                if (!added && ability->EffLevel > slot->second->EffLevel) slot->second = ability;
            }
        }
        std::vector<TAbiSubU*> list;
        for (const auto& entry : best)
            list.push_back(entry.second);
        return list;
    };
    const auto elementsOf = [](const TUnit& unit) {
        std::vector<TSubUnit*> elements;
        for (int32_t e = 0; e < unit.Count(); ++e)
            elements.push_back(unit.GetSubUnit(e));
        return elements;
    };
    std::vector<TSubUnit*> every;
    for (int32_t u = 0; u < Stack.Count(); ++u)
        for (TSubUnit* element : elementsOf(*Stack.GetUnit(u)))
            every.push_back(element);
    const auto levels = [&] {
        std::vector<int32_t> kept;
        for (const TAbiSubU* ability : EveryAbility())
            kept.push_back(ability->EffLevel);
        return kept;
    };
    constexpr int32_t StackAppliance = 2, UnitAppliance = 1;
    for (TSubUnit* element :
         {static_cast<TSubUnit*>(nullptr), first->GetSubUnit(0), Stack.GetUnit(0)->GetSubUnit(0)}) {
        for (int32_t kind = 0; kind < UUnit::AbilityFlagCount; ++kind) {
            for (TAbiSubU* ability : EveryAbility())
                ability->EffLevel = -99;
            std::vector<TAbiSubU*> list;
            Stack.GetGroupAbilities(kind, list, element);
            std::vector<std::vector<TAbiSubU*>> answers{list};
            for (int32_t u = 0; u < Stack.Count(); ++u) {
                Stack.GetUnit(u)->GetRegionAbilities(kind, list, element);
                answers.push_back(list);
            }
            const std::vector<int32_t> asked = levels();
            for (TAbiSubU* ability : EveryAbility())
                ability->EffLevel = -99;
            std::vector<std::vector<TAbiSubU*>> expected{
                plain(every, StackAppliance, kind, Stack.StartSubSpace, element)};
            for (int32_t u = 0; u < Stack.Count(); ++u) {
                const TUnit& unit = *Stack.GetUnit(u);
                expected.push_back(plain(elementsOf(unit), UnitAppliance, kind, unit.SubSpace, element));
            }
            EXPECT_EQ(answers, expected) << kind;
            EXPECT_EQ(asked, levels()) << kind;
        }
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
