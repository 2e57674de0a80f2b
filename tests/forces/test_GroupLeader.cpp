// A stack's commander: the prevalence of one leader over another, the choice
// of the commander and its safety when units leave, the commander's move
// bonus and abilities, the command cost by nation, the GHQ index, stack
// names and numbers, and the small stack queries built with them.
#include "forces/ForcesTest.h"

#include "database/UFactionDef.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

namespace {

// Beside the shared models and types: Colonel Ash (rank 2, land, AAA, a
// leader move bonus of 10 on terrain 2 at level 2, commanding BBB too),
// Major Bell (rank 2, land, BBB, seniority 6), Aster and Borovian foot;
// unit types 5 Colonel, 6 Aster Foot (cost 2), 7 Borovian Foot (cost 3),
// 8 Borovian Pickets (cost 0), 9 Major. Faction 5 plays definition AAA.
class LeaderTest : public ForcesTest {
protected:
    enum MoreModels { Colonel = 7, AsterFoot = 8, BorovFoot = 9, Major = 10 };
    enum MoreTypes { ColonelType = 5, AsterFootType = 6, BorovFootType = 7, PicketsType = 8, MajorType = 9 };

    void SetUp() override {
        ForcesTest::SetUp();
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Pathfinder\r\nKind = 1\r\nAppliance = LEADER\r\n"
                                      "Param0 = 10\r\nListParams0 = 2\r\n");
        Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Allied Command\r\nKind = 14\r\nAppliance = LEADER\r\n"
                                      "StrParam0 = BBB\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(Colonel, "Name = Colonel Ash\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nSeniority = 3\r\n"
                       "Hits = 1\r\nNationTag = AAA\r\nAbility0 = 3 |2\r\nAbility1 = 4\r\n");
        Model(AsterFoot, "Name = Aster Foot\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nNationTag = AAA\r\n");
        Model(BorovFoot, "Name = Borovian Foot\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nNationTag = BBB\r\n");
        Model(Major, "Name = Major Bell\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nSeniority = 6\r\n"
                     "Hits = 1\r\nNationTag = BBB\r\n");
        LoadModels();
        Unit(ColonelType, "Name = Colonel\r\nNationTag = AAA\r\nCmdCost = 0\r\nModelType0 = 7|1\r\n"
                          "ArmyNames = Army of the Dawn\r\n");
        Unit(AsterFootType, "Name = Aster Foot\r\nNationTag = AAA\r\nCmdCost = 2\r\nModelType0 = 8|2\r\n");
        Unit(BorovFootType, "Name = Borovian Foot\r\nNationTag = BBB\r\nCmdCost = 3\r\nModelType0 = 9|2\r\n");
        Unit(PicketsType, "Name = Borovian Pickets\r\nNationTag = BBB\r\nCmdCost = 0\r\nModelType0 = 9|1\r\n");
        Unit(MajorType, "Name = Major\r\nNationTag = BBB\r\nCmdCost = 0\r\nModelType0 = 10|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Aster\r\nFactionTag = AAA\r\nNativeTag = AAA\r\n"
                                     "GroupNumbering = 0\r\nForceName = Force\r\nDetachName = Detachment\r\n"
                                     "FleetName = Squadron\r\nLeaderFleetName = Fleet of \xA4\r\n"
                                     "Leader1Force = Column of \xA4\r\nLeader2Force = Corps of \xA4\r\n"
                                     "Leader3Force = Army of \xA4\r\nHQStackName = HQ Force\r\n"
                                     "GHQInfos = AAA|First Army HQ|Army HQ|1\r\n");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World.Factions()->Get(0)->DefIndex = 0;
        ClearLog();
    }
    void TearDown() override {
        UFactionDef::FactionDefs = nullptr;
        USettings::FoWActivated = SavedFoW;
        ForcesTest::TearDown();
    }

    // A unit of the type filled from it and put into the shared stack.
    // (InStack bypasses the stack's own adding, so the stack kind is computed here.)
    TUnit* Add(int32_t type, const std::string& name = "Unit") {
        TUnit* unit = InStack(FilledUnit(type, name));
        Stack.CalcKind();
        return unit;
    }
    TSubUnit* LeaderOf(TUnit* unit) { return unit->GetSubUnit(0); }
    // A stack of faction 5 in region 7 holding one unit of the type, owned by the faction.
    TGroup* NewStack(const std::string& name, int32_t type) {
        TGroupStruc rec;
        UGroup::InitGroupStruc(rec);
        rec.StartGameSpace = rec.EndGameSpace = UGameSim::MAINMAP;
        rec.StartSubSpace = rec.EndSubSpace = 7;
        rec.FactionUID = 5;
        rec.Name = name;
        std::unique_ptr<TGroup> group = TGroup::Create(rec, 0);
        TGroup* g = group.get();
        EXPECT_TRUE(World.Factions()->Get(0)->AddGroup(std::move(group)));
        std::unique_ptr<TUnit> unit = FilledUnit(type);
        EXPECT_TRUE(g->AddUnit(unit, 0));
        return g;
    }

    std::unique_ptr<TFactionDefs> FactionDefs;

private:
    bool SavedFoW = USettings::FoWActivated;
};

TEST_F(LeaderTest, PrevalenceByDomainRankAndSeniority) {
    TUnit* general = Add(LoneGeneral);     // rank 3 land, seniority 1 (model 0 raised to 1)
    TUnit* colonel = Add(ColonelType);     // rank 2 land, seniority 3
    TUnit* major = Add(MajorType);         // rank 2 land, seniority 6
    TUnit* commodore = Add(LoneGeneral);   // becomes a naval leader below
    TUnit* foot = Add(AsterFootType);      // no leader
    commodore->GetSubUnit(0)->ChangeModelType(Commodore, false);
    struct Case {
        TSubUnit* a;
        TSubUnit* b;
        int32_t domain;
        bool aOverB, bOverA;
    };
    const Case cases[] = {
        {LeaderOf(general), LeaderOf(colonel), 0, true, false},   // higher rank
        {LeaderOf(colonel), LeaderOf(major), 0, true, false},     // same rank, more senior
        {LeaderOf(colonel), LeaderOf(foot), 0, true, false},      // a leader over a non-leader
        {LeaderOf(colonel), LeaderOf(commodore), 0, true, false}, // fit for the land domain
        {LeaderOf(colonel), LeaderOf(commodore), 2, false, true}, // fit for the naval domain
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->LeaderIsPrevalent(c.b, c.domain, false), c.aOverB) << c.a->GetName() << " " << c.b->GetName();
        EXPECT_EQ(c.b->LeaderIsPrevalent(c.a, c.domain, false), c.bOverA) << c.a->GetName() << " " << c.b->GetName();
    }
    // Equal rank and equal seniority: neither prevails.
    LeaderOf(major)->SeniorityOffset = -3;
    EXPECT_EQ(LeaderOf(major)->GetSeniority(), 3);
    EXPECT_FALSE(LeaderOf(colonel)->LeaderIsPrevalent(LeaderOf(major), 0, true));
    EXPECT_FALSE(LeaderOf(major)->LeaderIsPrevalent(LeaderOf(colonel), 0, true));
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(LeaderTest, PrevalenceWithoutAnOtherLeaderOrWithoutLeadersLogs) {
    TUnit* colonel = Add(ColonelType);
    TUnit* foot = Add(AsterFootType);
    EXPECT_FALSE(LeaderOf(colonel)->LeaderIsPrevalent(nullptr, 0, false));
    EXPECT_FALSE(foot->GetSubUnit(0)->LeaderIsPrevalent(foot->GetSubUnit(1), 0, false));
    const std::string name = LeaderOf(colonel)->GetName();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TSubUnit.LeaderIsPrevalent", "While checking", std::to_string(LeaderOf(colonel)->UID),
                                  name, "Other leader was found nil", "for", "900", "", "7", ""}),
                         Line(2, {"TSubUnit.LeaderIsPrevalent", "this subunit", std::to_string(foot->GetSubUnit(0)->UID),
                                  "Aster Foot", "Aster Foot", "is not a leader in", "900", "", "7", ""}),
                     }));
}

TEST_F(LeaderTest, TheCommanderIsTheMostPrevalentLeaderAndFollowsTheUnits) {
    EXPECT_EQ(Stack.GetLeader(), nullptr);
    EXPECT_EQ(Stack.GetLeaderRank(), 0);
    Add(AsterFootType);
    TUnit* major = Add(MajorType);
    TUnit* colonel = Add(ColonelType);
    Stack.CalcLeader();
    EXPECT_EQ(Stack.GetLeader(), LeaderOf(colonel)); // the more senior of two of rank 2
    EXPECT_EQ(Stack.GetLeaderUnit(), colonel);
    EXPECT_EQ(Stack.GetLeaderRank(), 2);
    // The commander's unit leaves: the next question finds the new commander
    // instead of answering with a freed element.
    Stack.DeleteUnit(colonel, false);
    EXPECT_EQ(Stack.GetLeader(), LeaderOf(major));
    // A lone leader that leads in no domain of the stack still commands it alone.
    Stack.DeleteUnit(Stack.GetUnit(0), false);
    Stack.GetUnit(0)->GetSubUnit(0)->ChangeModelType(Commodore, false);
    Stack.CalcLeader();
    EXPECT_EQ(Stack.GetLeader(), Stack.GetUnit(0)->GetSubUnit(0));
}

TEST_F(LeaderTest, LeaderMoveBonusAndAbilities) {
    Add(AsterFootType);
    // Without commander nothing.
    EXPECT_EQ(Stack.GetLeaderTerrainMoveBonus(2), 0);
    std::vector<TAbiSubU*> list;
    EXPECT_EQ(Stack.GetLeaderAbilities(1, list, nullptr), 0);
    Add(ColonelType);
    Stack.CalcLeader();
    // Level 2: (2 - 1) x 5 + 10 on the listed terrain only.
    EXPECT_EQ(Stack.GetLeaderTerrainMoveBonus(2), 15);
    EXPECT_EQ(Stack.GetLeaderTerrainMoveBonus(1), 0);
    // Once for its area (anywhere), once more for an element it applies to;
    // the stack's region has no terrain here.
    EXPECT_EQ(Stack.GetLeaderAbilities(1, list, nullptr), 1);
    EXPECT_EQ(Stack.GetAllAbilities(1, list, Stack.GetUnit(0)->GetSubUnit(0)), 2);
    EXPECT_EQ(list[0]->Name, "Pathfinder");
    EXPECT_EQ(Stack.GetGroupAbilities(1, list, nullptr), 0);
}

TEST_F(LeaderTest, KeptTerrainMoveBonusesAreTheAnswersOfTheCallsUntilTheyAreForgotten) {
    Add(AsterFootType);
    Add(ColonelType);
    constexpr int32_t Types = 4;
    int32_t group = -1, leader = -1;
    EXPECT_FALSE(Stack.KeptTerrainMoveBonuses(2, group, leader)); // nothing kept yet
    Stack.KeepGroupTerrainMoveBonuses(Types);
    EXPECT_FALSE(Stack.KeptTerrainMoveBonuses(2, group, leader)); // the commander's not yet
    Stack.KeepLeaderTerrainMoveBonuses(Types);
    for (int32_t t = 0; t < Types; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(Stack.KeptTerrainMoveBonuses(t, group, leader));
        EXPECT_EQ(group, Stack.GetGroupTerrainMoveBonus(t));
        EXPECT_EQ(leader, Stack.GetLeaderTerrainMoveBonus(t));
    }
    EXPECT_EQ(leader, 0);
    ASSERT_TRUE(Stack.KeptTerrainMoveBonuses(2, group, leader));
    EXPECT_EQ(leader, 15);
    EXPECT_FALSE(Stack.KeptTerrainMoveBonuses(Types, group, leader)); // beyond what was kept
    EXPECT_FALSE(Stack.KeptTerrainMoveBonuses(-1, group, leader));
    // A new choice of commander forgets the commander's bonuses, and the
    // stack's reset forgets both.
    Stack.CalcLeader();
    EXPECT_FALSE(Stack.KeptTerrainMoveBonuses(2, group, leader));
    Stack.KeepLeaderTerrainMoveBonuses(Types);
    EXPECT_TRUE(Stack.KeptTerrainMoveBonuses(2, group, leader));
    Stack.ResetMoveBonusCaches();
    EXPECT_FALSE(Stack.KeptTerrainMoveBonuses(2, group, leader));
}

TEST_F(LeaderTest, CommandCostByNation) {
    struct Case {
        std::vector<int32_t> types;
        int32_t cost;
        std::string commandable;
    };
    const Case cases[] = {
        {{BorovFootType}, 3, ""},                                         // one nation, no commander
        {{AsterFootType, BorovFootType}, 2 + 12, ""},                     // the faction's own nation only
        {{ColonelType, AsterFootType}, 2, "AAA|BBB|"},                    // commanded
        {{MajorType, AsterFootType, BorovFootType, PicketsType}, 8 + 3 + 0, "BBB|"}, // Aster foot foreign
        {{ColonelType, BorovFootType, PicketsType}, 3, "AAA|BBB|"},      // the colonel commands BBB too
        {{LoneGeneral, BorovFootType, PicketsType}, 1 + 3, ""},           // one nation: full cost
        {{LoneGeneral, AsterFootType, PicketsType}, 1 + 8 + 2, ""},       // a general of no nation
    };
    for (const Case& c : cases) {
        while (Stack.Count() > 0) Stack.DeleteUnit(Stack.GetUnit(0), false);
        for (const int32_t type : c.types) Add(type);
        Stack.CalcLeader();
        // The level of a nation command ability is worked out by the costing
        // even where the stack is of one nation.
        std::vector<TAbiSubU*> nationCommands;
        for (int32_t u = 0; u < Stack.Count(); ++u)
            for (int32_t e = 0; e < Stack.GetUnit(u)->Count(); ++e) {
                TSubUnit* element = Stack.GetUnit(u)->GetSubUnit(e);
                for (int32_t i = 0; i < element->Abilities.Count(); ++i)
                    if (element->Abilities.Get(i)->Def->Kind == 14) nationCommands.push_back(element->Abilities.Get(i));
            }
        for (TAbiSubU* ability : nationCommands) ability->EffLevel = -7;
        Stack.CalcCommands();
        for (const TAbiSubU* ability : nationCommands) EXPECT_NE(ability->EffLevel, -7) << c.types[0];
        EXPECT_EQ(Stack.GetCommandCost(), c.cost) << c.types.size() << " " << c.types[0];
        EXPECT_EQ(Stack.GetCommandableNationTags(), c.commandable) << c.types[0];
    }
}

TEST_F(LeaderTest, TheCommandableNationsTakeEachNewItemOnceAndAllNationsInsteadOfTheUnitsOwn) {
    // The colonel (nation AAA) holds the allied command, whose texts vary;
    // the major leads nation BBB. An item found within the list as it stands
    // (AA within AAA) is not taken again; a text "|"-split gives its items;
    // a text naming all nations stands for every faction's tag (AAA here)
    // in place of whatever else that unit named, before it or after.
    struct Case {
        std::vector<std::string> texts;
        std::vector<int32_t> types;
        std::string commandable;
    };
    const Case cases[] = {
        {{"BBB"}, {MajorType, ColonelType}, "BBB|AAA|"},
        {{"CC|DDD", "", "AA", "DDD"}, {ColonelType}, "AAA|CC|DDD|"},
        {{"CCC", "all_nations", "EEE"}, {MajorType, ColonelType}, "BBB|AAA|"},
        {{"CCC", "All_Nations"}, {ColonelType, MajorType}, "AAA|BBB|"},
        {{"BBB|CCC"}, {ColonelType, ColonelType, MajorType}, "AAA|BBB|CCC|"},
    };
    TAbiDef* allied = nullptr;
    for (int32_t i = 0; i < Abilities->Count(); ++i)
        if (Abilities->Item(i)->UID == 4) allied = Abilities->Item(i);
    ASSERT_NE(allied, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandable);
        allied->StrParams.fill("");
        std::copy(c.texts.begin(), c.texts.end(), allied->StrParams.begin());
        while (Stack.Count() > 0) Stack.DeleteUnit(Stack.GetUnit(0), false);
        for (const int32_t type : c.types) Add(type);
        EXPECT_EQ(Stack.GetCommandableNationTags(), c.commandable);
    }
}

TEST_F(LeaderTest, GHQIndexFromTheFactionList) {
    TUnit* colonel = Add(ColonelType);
    EXPECT_EQ(Stack.CalcGHQStackIndex(), -1);
    EXPECT_FALSE(Stack.IsGHQStack());
    colonel->GHQName = "first army hq";
    EXPECT_EQ(Stack.CalcGHQStackIndex(), 0);
    EXPECT_TRUE(Stack.IsGHQStack());
    EXPECT_EQ(Stack.GetGHQUnit(), colonel);
    EXPECT_EQ(Stack.GetGHQLeader(), LeaderOf(colonel));
    EXPECT_TRUE(LeaderOf(colonel)->IsGHQLeader());
    EXPECT_FALSE(Stack.IsHQStack());
    colonel->GHQName = "Second Army HQ";
    EXPECT_EQ(Stack.CalcGHQStackIndex(), -1);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"TGroup.CalcGHQStackIndex", "Missing reference for GHQ Stack",
                                                       "Second Army HQ",
                                                       "check between mother faction and faction tag of leader"})});
}

TEST_F(LeaderTest, GHQLeaderPrevailsWithTheHeadquartersFlag) {
    TUnit* colonel = Add(ColonelType);
    TUnit* general = Add(LoneGeneral);
    colonel->GHQName = "First Army HQ";
    Stack.CalcGHQStackIndex();
    EXPECT_TRUE(LeaderOf(colonel)->LeaderIsPrevalent(LeaderOf(general), 0, true));
    EXPECT_FALSE(LeaderOf(colonel)->LeaderIsPrevalent(LeaderOf(general), 0, false));
    Stack.CalcLeader();
    EXPECT_EQ(Stack.GetLeader(), LeaderOf(colonel));
}

TEST_F(LeaderTest, StackNamesAndNumbers) {
    TFaction* faction = World.Factions()->Get(0);
    TGroup* first = NewStack("I. Detachment", AsterFootType);
    TGroup* third = NewStack("III. Force", AsterFootType);
    TGroup* group = NewStack("Name", AsterFootType);
    std::string name;
    faction->MakeGroupName(*group, false, name);
    EXPECT_EQ(name, "II. Detachment"); // cost 2, below ldrCommandMaximaRank2: a detachment
    std::unique_ptr<TUnit> unit = FilledUnit(AsterFootType);
    ASSERT_TRUE(group->AddUnit(unit, 0));
    group->CalcCommands();
    faction->MakeGroupName(*group, false, name);
    EXPECT_EQ(name, "II. Force");
    // A commander names the stack, without number.
    unit = FilledUnit(ColonelType);
    ASSERT_TRUE(group->AddUnit(unit, 0));
    group->CalcLeader();
    faction->MakeGroupName(*group, false, name);
    EXPECT_EQ(name, "Corps of Colonel Ash");
    // A stack of foreign troops gets no number.
    TGroup* foreign = NewStack("Name", BorovFootType);
    faction->MakeGroupName(*foreign, false, name);
    EXPECT_EQ(name, "Detachment");
    // Digits with GroupNumbering; a lone leader takes its model's name.
    FactionDefs->Get(0)->GroupNumbering = 1;
    first->SetName("1st Detachment");
    EXPECT_EQ(first->GetNumberInName(), 1);
    EXPECT_EQ(third->GetNumberInName(), -1);
    EXPECT_EQ(faction->GetFreeGroupNumber(*group), 2);
    TGroup* lone = NewStack("Name", LoneGeneral);
    faction->MakeGroupName(*lone, false, name);
    EXPECT_EQ(name, "General Harrow");
}

TEST_F(LeaderTest, SmallStackQueries) {
    TUnit* general = Add(LoneGeneral);
    TUnit* a = Add(Brigade);
    TUnit* b = Add(Brigade);
    const std::vector<int32_t> brigades{a->GetCachedSubType()};
    EXPECT_EQ(Stack.CountUnitsOfClasses(brigades, false), 2); // never the lone leader
    EXPECT_EQ(Stack.CountUnitsOfClasses(brigades, true), 4); // command cost 2 each
    EXPECT_EQ(Stack.CountUnitsOfClasses({brigades[0] + 1}, false), 0);
    Stack.MarkUnitsBusy();
    EXPECT_EQ(general->Busy + a->Busy + b->Busy, 3);
    const int32_t before = a->GetSubUnit(0)->GetCohesion();
    a->GetSubUnit(0)->SetCohesion(before - 20);
    Stack.AddCohesion(5);
    EXPECT_EQ(a->GetSubUnit(0)->GetCohesion(), before - 15);
    EXPECT_EQ(general->GetSubUnit(0)->GetCohesion(), general->GetSubUnit(0)->MaxCohesion()); // a leader keeps its max
}

TEST_F(LeaderTest, SeenByItsOwnerAndNeverOffTheMainMap) {
    Stack.StartGameSpace = UGameSim::MAINMAP;
    TFaction* own = World.Factions()->Get(0);
    TFaction* other = World.Factions()->Get(1);
    USettings::FoWActivated = false;
    EXPECT_TRUE(Stack.IsSeenBy(other, -1));
    USettings::FoWActivated = true;
    EXPECT_TRUE(Stack.IsSeenBy(own, -1));
    EXPECT_FALSE(Stack.IsSeenBy(other, -1));
    Stack.StartGameSpace = UGameSim::MAINMAP + 1;
    EXPECT_FALSE(Stack.IsSeenBy(own, -1));
}

} // namespace
