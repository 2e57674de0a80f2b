// Elements: creation from the record and its refusals, the model fallback,
// the model change rules, the "{SubUnit}" block (exact lines, round trip,
// short and faulty blocks), experience levels, max cohesion by home area and
// the strategic rating.
#include "forces/ForcesTest.h"

#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Checks single elements, from their creation to the ratings worked out for leaders. Elements are
// made loose from a record when only their own fields matter, and inside a unit of the fixture's
// stack when region, stack or formation plays a part. The expected numbers follow from the small
// test database, such as line infantry with 12 hits and a cohesion of 80. Settings and models are
// global, so a test that changes them has to leave them as it found them or rely on the fixture.
// Where a getter is meant to equal several simpler ones, both the value and the log lines are
// compared.
class SubUnitTest : public ForcesTest {
protected:
    // The rule is put back here and not at the end of a test, so it is restored even when an
    // ASSERT ends the test early.
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        ForcesTest::TearDown();
    }
    static std::vector<std::string> Written(const TSubUnit& su) {
        std::vector<std::string> lines;
        EXPECT_TRUE(su.Serialize(&lines));
        return lines;
    }
    // Only the fields are passed in; the tags are added around them, so a test for a wrong tag has
    // to spell out its lines itself.
    static std::vector<std::string> Block(const std::vector<std::string>& fields) {
        std::vector<std::string> lines = {"{SubUnit}"};
        lines.insert(lines.end(), fields.begin(), fields.end());
        lines.push_back("{/SubUnit}");
        return lines;
    }

private:
    // The value is read when the fixture object is built, which gtest does anew for each test and
    // before its body runs.
    bool SavedCohesion = USettings::rulCohesion;
};

TEST_F(SubUnitTest, StartPercentagesAndStoresOfANewElement) {
    struct Case {
        int32_t HitsPerc, CohPerc, Hits, Cohesion;
    };
    // Line infantry: 12 hits, cohesion 80.
    for (const Case& c : {Case{-1, -1, 12, 80}, Case{0, 0, 1, 1}, Case{50, 33, 6, 26}, Case{1, 1, 1, 1}}) {
        // -1 gives the full value; other figures are percentages with a least result of 1. Half of
        // 12 hits is 6 and 33 percent of 80 is 26.4, so 26, while 1 percent of 12 is 0.12 and is
        // raised to 1.
        TSubUnitStruc rec = Rec(LineInf);
        rec.StartHitsPerc = c.HitsPerc;
        rec.StartCohPerc = c.CohPerc;
        // The null first argument makes an element that belongs to no unit.
        const std::unique_ptr<TSubUnit> su = TSubUnit::Create(nullptr, rec);
        ASSERT_TRUE(su);
        EXPECT_EQ(su->Hits, c.Hits) << c.HitsPerc;
        EXPECT_EQ(su->Cohesion, c.Cohesion) << c.CohPerc;
        EXPECT_EQ(su->Supply, 30);
        EXPECT_EQ(su->Ammo, 20);
        EXPECT_EQ(su->Power, 0);
        EXPECT_EQ(su->Promotable, 1);
        EXPECT_EQ(su->GetName(), "Line Infantry"); // "_genName" shows the model's name
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(SubUnitTest, ACreationRecordThatCannotBeUsedGivesNoElement) {
    USettings::FullDebug = true;
    struct Case {
        int32_t UID, Model, Faction;
        const char* Message;
    };
    // A UID of -1 is refused while -2 passes and draws a new one. The model has to exist: one too
    // high and one below zero give the same message.
    for (const Case& c : {Case{-1, LineInf, 5, "Initialization failure on SubUnit creation, UID data"},
                          Case{-2, 7, 5, "Initialization failure on SubUnit creation, Model data"},
                          Case{-2, -3, 5, "Initialization failure on SubUnit creation, Model data"},
                          Case{-2, LineInf, -1, "Initialization failure on SubUnit creation, FactionUID data"}}) {
        ClearLog();
        TSubUnitStruc rec = Rec(c.Model);
        rec.UID = c.UID;
        rec.FactionUID = c.Faction;
        EXPECT_FALSE(TSubUnit::Create(nullptr, rec)) << c.Message;
        EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TSubUnit.Create", c.Message})});
    }
}

TEST_F(SubUnitTest, ANewElementTakesAnyFirstModelEvenWhenModelZeroIsALeader) {
    // Model 0 is a leader here. The first model of an element must not go through the rule that
    // keeps leaders and others apart, or it would be taken for a change from leader to infantry
    // and refused.
    const std::unique_ptr<TSubUnit> line = TSubUnit::Create(nullptr, Rec(LineInf));
    EXPECT_EQ(line->ModelUID, LineInf);
    EXPECT_FALSE(line->IsLeader());
    EXPECT_TRUE(Log().empty());
}

TEST_F(SubUnitTest, AModelUIDOutsideTheDatabaseFallsBackToModelZero) {
    const std::unique_ptr<TSubUnit> line = TSubUnit::Create(nullptr, Rec(LineInf));
    const int32_t count = UModels::Models->Count();
    TModel* const first = UModels::Models->Item(0);
    struct Case {
        int32_t UID;
        TModel* Direct;
    };
    // The cases sit on the edges of the list: 0 and count - 1 are the first and last valid UIDs,
    // count and -1 the nearest invalid ones. Only GetModel falls back to the first model;
    // GetModelDirect answers null.
    for (const Case& c : {Case{LineInf, UModels::Models->Item(LineInf)}, Case{0, first},
                          Case{count - 1, UModels::Models->Item(count - 1)}, Case{count, nullptr},
                          Case{-1, nullptr}, Case{INT32_MIN, nullptr}}) {
        // The field is written directly, because ChangeModelType would not accept a UID outside
        // the list.
        line->ModelUID = c.UID;
        EXPECT_EQ(line->GetModelDirect(), c.Direct) << c.UID;
        EXPECT_EQ(line->GetModel(), c.Direct ? c.Direct : first) << c.UID;
    }
    TModels* const models = UModels::Models;
    UModels::Models = nullptr;
    // With no database there is nothing to fall back to. EXPECT lets the test go on after a
    // failure, so the line that puts the pointer back is still reached.
    EXPECT_EQ(line->GetModel(), nullptr);
    UModels::Models = models;
}

TEST_F(SubUnitTest, ModelChangesKeepLeadersAndNonLeadersApart) {
    const std::unique_ptr<TSubUnit> general = TSubUnit::Create(nullptr, Rec(General));
    const std::unique_ptr<TSubUnit> line = TSubUnit::Create(nullptr, Rec(LineInf));
    const std::unique_ptr<TSubUnit> wagons = TSubUnit::Create(nullptr, Rec(Wagons));
    // Leader to infantry and infantry to leader are refused and leave the model as it was; only
    // wagons to infantry goes through.
    general->ChangeModelType(LineInf, true);
    line->ChangeModelType(Brigadier, true);
    wagons->ChangeModelType(LineInf, true);
    EXPECT_EQ(general->ModelUID, General);
    EXPECT_EQ(line->ModelUID, LineInf);
    EXPECT_EQ(wagons->ModelUID, LineInf);
    // An accepted change renames the element after its new model.
    EXPECT_EQ(wagons->Name, "Line Infantry");
    const std::string leaderText = "Conversion of a leader into a non leader is for now prohibited. If this is not "
                                   "an error, contact the Team to lift the restriction.";
    const std::string nonLeaderText = "Conversion of a non leader into a leader is for now prohibited. If this is not "
                                      "an error, contact the Team to lift the restriction.";
    // The numbers are the old and the new model: 0 to 1 for the general, 1 to 6 for the infantry.
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TSubUnit.SetModelUID", "0", "1", leaderText}),
                                               Line(2, {"TSubUnit.SetModelUID", "1", "6", nonLeaderText})}));
    ClearLog();
    const int32_t count = UModels::Models->Count();
    // The count is the first UID past the end. This refusal is logged by ChangeModelType itself
    // and not by the setter that reports the leader rule.
    wagons->ChangeModelType(count, false);
    EXPECT_EQ(wagons->ModelUID, LineInf);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TSubUnit.ChangeModelType",
                                                       "Erroneous model type when altering SubUnit",
                                                       std::to_string(wagons->UID), "Line Infantry", "parameter:",
                                                       std::to_string(count)})});
}

TEST_F(SubUnitTest, TheBlockWritesEveryFieldAndNullForAnEmptyName) {
    const std::unique_ptr<TSubUnit> su = TSubUnit::Create(nullptr, Rec(LineInf));
    int32_t v = 100;
    // Each of the 16 fields gets its own value from 101 to 116, so a field written in the wrong
    // place shows up in the block.
    for (int32_t* field : {&su->Raising, &su->UnsuppliedTurns, &su->StrategicBonus, &su->OffensiveBonus,
                           &su->DefensiveBonus, &su->SeniorityOffset, &su->POLOffset, &su->StrategicAdj,
                           &su->OffensiveAdj, &su->DefensiveAdj, &su->DeathChanceOffset, &su->Promotions,
                           &su->UpgradeMark, &su->AirMissions, &su->SpawnCount, &su->SpawnerUID})
        *field = ++v;
    su->Experience = 45;
    su->Name.clear();
    const std::string uid = std::to_string(su->UID);
    // 25 integers and the name. The fields not numbered above keep their values from creation: 12
    // hits, 30 supply, 20 ammunition, power 0, cohesion 80 and promotable 1.
    EXPECT_EQ(Written(*su), Block({uid, "1", "12", "45", "101", "30", "20", "0", "102", "80", "103", "104", "105",
                                   "106", "107", "1", "108", "109", "110", "111", "112", "113", "114", "115", "116",
                                   "NULL"}));

    su->Name = "Jean {le} Brave"; // a brace inside a name is no tag line
    // The faction and the unit's UID are not part of the block, so the caller passes them in, here
    // 6 and 77.
    const std::unique_ptr<TSubUnit> back = TSubUnit::CreateFromText(Written(*su), 6, 77);
    ASSERT_TRUE(back);
    EXPECT_EQ(Written(*back), Written(*su));
    EXPECT_EQ(back->GetFactionUID(), 6);
    EXPECT_EQ(back->GetUnitUID(), 77);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SubUnitTest, AShortBlockLoadsItsIntegersAndTakesTheNameFromTheNextLine) {
    // The integers are read until a line is no number, and that line is the name. Blanks around a
    // number do no harm.
    const std::unique_ptr<TSubUnit> su =
        TSubUnit::CreateFromText(Block({"2000123", "1", "9", "  17 ", "Old Guard"}), 5, -1);
    ASSERT_TRUE(su);
    EXPECT_EQ(su->UID, 2000123);
    EXPECT_EQ(su->Hits, 9);
    EXPECT_EQ(su->Experience, 17);
    // A field the block does not reach keeps the 0 of a new element.
    EXPECT_EQ(su->Supply, 0);
    EXPECT_EQ(su->Name, "Old Guard");
    // Loading moved the UID counter past the loaded UID.
    EXPECT_GT(TSubUnit::Create(nullptr, Rec(LineInf))->UID, 2000123);

    const std::unique_ptr<TSubUnit> unnamed = TSubUnit::CreateFromText(Block({"2000124", "1", "NULL"}), 5, -1);
    ASSERT_TRUE(unnamed);
    // NULL in the block stands for an empty name. The field is looked at before GetName, because
    // GetName stores the model's name in it, as the check after it shows.
    EXPECT_EQ(unnamed->Name, "");
    EXPECT_EQ(unnamed->GetName(), "Line Infantry");
    EXPECT_EQ(unnamed->Name, "Line Infantry");
    EXPECT_TRUE(Log().empty());
}

TEST_F(SubUnitTest, FaultyBlocksAreRefusedWithTheirMessage) {
    const std::string prefix = "SubUnit (UID, Name):";
    struct Case {
        std::vector<std::string> Lines;
        std::vector<std::string> Message;
    };
    const std::vector<Case> cases = {
        {{"{SubUnit}"}, {"Too few entries", "1"}},
        {{"{Unit}", "1", "{/SubUnit}"}, {"Wrong start tag, found:", "{Unit}", "expected:", "{SubUnit}"}},
        {{"{SubUnit}", "1", "Name"}, {"Wrong end tag, found:", "Name", "expected:", "{/SubUnit}"}},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_FALSE(TSubUnit::CreateFromText(c.Lines, 5, -1));
        // The block is refused before its UID is read, so the message names the still empty
        // element: UID 0 and no name.
        std::vector<std::string> values = {"TSubUnit.UnSerialize", prefix, "0", ""};
        values.insert(values.end(), c.Message.begin(), c.Message.end());
        EXPECT_EQ(Log(), std::vector<std::string>{Line(1, values)});
    }
}

TEST_F(SubUnitTest, ExperienceLevelsFollowTheProgressionRate) {
    struct Case {
        int32_t Points, Level, Next;
    };
    // Rate 10: the levels cost 10, 20, 30 ... points.
    for (const Case& c : {Case{0, 0, 10}, Case{9, 0, 10}, Case{10, 1, 30}, Case{59, 2, 60}, Case{60, 3, 100}}) {
        // The costs add up: level 1 needs 10 points, level 2 needs 30, level 3 needs 60 and level
        // 4 needs 100. So 59 points are still level 2 with 60 as the next mark, and 60 are level 3
        // with 100.
        TSubUnitStruc rec = Rec(LineInf);
        rec.Experience = c.Points;
        const std::unique_ptr<TSubUnit> su = TSubUnit::Create(nullptr, rec);
        EXPECT_EQ(su->Experience, c.Points);
        EXPECT_EQ(su->GetExperienceLevel(), c.Level) << c.Points;
        EXPECT_EQ(su->GetExperienceForNextLevel(), c.Next) << c.Points;
    }
    // Without a rate (-1 by default) no experience is gained.
    const std::unique_ptr<TSubUnit> general = TSubUnit::Create(nullptr, Rec(General));
    // The points are not merely ignored for the level; they are not stored at all.
    general->SetExperience(500);
    EXPECT_EQ(general->Experience, 0);
    EXPECT_EQ(general->GetExperienceLevel(), 0);
    EXPECT_EQ(general->GetExperienceForNextLevel(), 10000);
}

TEST_F(SubUnitTest, MaxCohesionByHomeAreaAndExperience) {
    // Without the national morale rule: the faction's morale plays no part.
    const int32_t savedMorale = USettings::rulNationalMorale;
    USettings::rulNationalMorale = -1;
    TUnit* unit = InStack(FilledUnit(Brigade));
    TSubUnit* su = unit->GetSubUnit(0);
    EXPECT_EQ(su->GetUnit(), unit);
    // The element finds its stack through its unit, which is why the unit has to be in the stack
    // before region effects are asked for.
    EXPECT_EQ(su->GetGroup(), &Stack);
    // Region 7 lies in the model's home area 1: cohLocalAreaBonus (10).
    EXPECT_EQ(su->MaxCohesion(), 90);
    // Outside it: 5 x areaOutsideHomeTQ (-3) is added.
    unit->SubSpace = 3;
    // The unit and the stack are moved together: the test for being outside goes by the unit's
    // region, while the home bonus looks at that of the stack.
    Stack.StartSubSpace = 3;
    EXPECT_TRUE(su->IsOutsideHomeArea());
    EXPECT_EQ(su->MaxCohesion(), 95);
    // Experience adds round(level x expGainPtsCoh (5) / 100): 0 at level 10
    // (0.5 rounds to even), 1 at level 11.
    su->SetExperience(550);
    // With a rate of 10, level n takes 10 x (1 + 2 + ... + n) points: 10 x 55 = 550 for level 10
    // and 10 x 66 = 660 for level 11. At level 11 the bonus is 0.55, which rounds up to 1.
    EXPECT_EQ(su->GetExperienceLevel(), 10);
    EXPECT_EQ(su->MaxCohesion(), 95);
    su->SetExperience(660);
    EXPECT_EQ(su->GetExperienceLevel(), 11);
    EXPECT_EQ(su->MaxCohesion(), 96);
    // Without stack: the model's cohesion; without the cohesion rule: 1.
    const std::unique_ptr<TSubUnit> loose = TSubUnit::Create(nullptr, Rec(LineInf));
    EXPECT_EQ(loose->MaxCohesion(), 80);
    USettings::rulCohesion = false;
    // With the rule off, neither the model's cohesion nor area or experience counts any more.
    EXPECT_EQ(su->MaxCohesion(), 1);
    USettings::rulNationalMorale = savedMorale;
}

TEST_F(SubUnitTest, MaxCohesionLooksUpTheHomeAreaAsOftenAsThePlainTests) {
    // An element whose model names no home area takes its unit type's. A
    // type out of the list logs at every lookup: the maximum logs what
    // IsOutsideHomeArea and then IsInHomeArea of the stack's region log.
    const int32_t savedMorale = USettings::rulNationalMorale;
    USettings::rulNationalMorale = -1;
    // This takes the model's own area out of play, so that the unit type has to be looked up.
    UModels::Models->Item(LineInf)->HomeArea = -1;
    TUnit* unit = InStack(FilledUnit(Brigade));
    TSubUnit* su = unit->GetSubUnit(0);
    for (const int32_t type : {int32_t(Brigade), 99}) {
        SCOPED_TRACE(type);
        unit->UnitType = type;
        ClearLog();
        // This repeats the two questions the maximum has to ask: the home bonus is only looked up
        // for an element that is not outside. The answers are dropped, as only the log lines
        // matter.
        if (!su->IsOutsideHomeArea()) su->IsInHomeArea(Stack.StartSubSpace);
        const std::vector<std::string> plain = Log();
        // This checks the yardstick itself. Type 99 must leave lines, or the comparison below
        // would hold between two empty logs.
        EXPECT_EQ(plain.empty(), type == Brigade);
        ClearLog();
        su->MaxCohesion();
        EXPECT_EQ(Log(), plain);
    }
    USettings::rulNationalMorale = savedMorale;
}

TEST_F(SubUnitTest, AbilitiesGrowWithExperienceAndShrinkOutsideTheHomeArea) {
    TUnit* unit = InStack(FilledUnit(Brigade));
    TSubUnit* su = unit->GetSubUnit(0);
    ASSERT_EQ(su->Abilities.Count(), 1);
    EXPECT_EQ(su->Abilities.Get(0)->Name, "Charge");
    su->SetExperience(550); // level 10: level 2 + 10 div 5, uses 3 + 10 div 5
    // The null entry is there to be removed: GetAbilities has to clear the list it is given before
    // filling it.
    std::vector<TAbiSubU*> list = {nullptr};
    su->GetAbilities(0, 10, true, &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->EffLevel, 4);
    EXPECT_EQ(list[0]->EffMaxUse, 5);
    su->GetAbilities(0, 4, true, &list);
    // When nothing matches, the entry from the call before must be gone as well.
    EXPECT_TRUE(list.empty());
    unit->SubSpace = 3; // outside: areaOutsideHomeAbi (-1)
    // A match is required here, since the next line dereferences the result without a test.
    ASSERT_TRUE(su->GetBestAbility(0, 10));
    // Level 4 from before, less 1 for standing outside the home area.
    EXPECT_EQ(su->GetBestAbility(0, 10)->EffLevel, 3);
    // A null list is reported in the log and the call returns.
    su->GetAbilities(0, 10, false, nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TSubUnit.GetAbilities", "List is not initialized"})});
}

TEST_F(SubUnitTest, TheBestAbilityIsTheFirstOfTheHighestLevelTheListGives) {
    // Copies of the element's one ability at several levels: the best is the
    // first entry of the highest effective level among those GetAbilities
    // lists (an entry of no level is left out), and every entry is given its
    // effective values on the way, as the list would give them.
    struct Case {
        std::vector<int32_t> Levels;
        int32_t Best; // index of the entry, -1 none
    };
    // Among equal levels the first wins: in 0, 3, 1, 3, 2 it is index 1 and not 3. Levels of 0 and
    // below do not count, so 0 and -1 alone give null.
    for (const Case& c : {Case{{2, 5, 5}, 1}, Case{{5, 2, 5}, 0}, Case{{0, -1}, -1}, Case{{0, 3, 1, 3, 2}, 1},
                          Case{{1}, 0}}) {
        SCOPED_TRACE(testing::PrintToString(c.Levels));
        TUnit* unit = InStack(FilledUnit(Brigade));
        TSubUnit* su = unit->GetSubUnit(0);
        ASSERT_EQ(su->Abilities.Count(), 1);
        // A copy is needed because clearing the list below destroys the entry it is taken from.
        TAbiSubU model = *su->Abilities.Get(0);
        // Without a progression rate experience adds nothing, and the effective level equals the
        // level set in the case.
        model.ProgRate = 0;
        su->Abilities.Clear();
        su->Abilities.Reserve(int32_t(c.Levels.size()));
        for (const int32_t level : c.Levels) {
            TAbiSubU entry = model;
            entry.Level = level;
            // No case uses this value, so an entry that GetBestAbility passed over without working
            // it out would still show it.
            entry.EffLevel = -100;
            su->Abilities.Add(std::move(entry));
        }
        TAbiSubU* best = su->GetBestAbility(0, 10);
        // Addresses are compared, not levels, because entries with the same level would otherwise
        // look alike.
        EXPECT_EQ(best, c.Best < 0 ? nullptr : su->Abilities.Get(c.Best));
        for (int32_t i = 0; i < su->Abilities.Count(); ++i)
            EXPECT_EQ(su->Abilities.Get(i)->EffLevel, c.Levels[size_t(i)]) << i;
        std::vector<TAbiSubU*> list;
        su->GetAbilities(0, 10, true, &list);
        TAbiSubU* first = nullptr;
        // The strict comparison keeps the first of equal entries, which is the rule GetBestAbility
        // has to follow.
        for (TAbiSubU* ability : list)
            if (!first || ability->EffLevel > first->EffLevel) first = ability;
        EXPECT_EQ(best, first);
    }
}

TEST_F(SubUnitTest, TheStrategicRatingTakesAILevelFormationAndLeaderOrders) {
    std::unique_ptr<TUnit> corps = FilledUnit(Corps);
    TSubUnit* brigadier = corps->GetLeader();
    ASSERT_TRUE(brigadier);
    // The model's own rating of 3 is the starting point for the figures below.
    EXPECT_EQ(brigadier->GetStrategic(), 3); // no stack
    TUnit* unit = InStack(std::move(corps));
    unit->FormationLevel = 2;
    // The formation level of 2 is taken off: 3 - 2 = 1.
    EXPECT_EQ(brigadier->GetStrategic(), 1);
    unit->PrivFormation = 1;
    unit->LeaderOrderRegion = 12;
    // The private formation together with an order region of 12 also ends at 1. Once the region is
    // back to -1 nothing is taken off, and with the AI bonus the rating is 3 + 2 = 5.
    EXPECT_EQ(brigadier->GetStrategic(), 1);
    unit->LeaderOrderRegion = -1;
    brigadier->SetFactionUID(6); // AI level 4: +2
    EXPECT_EQ(brigadier->GetStrategic(), 5);
    brigadier->StrategicBonus = 2;
    EXPECT_EQ(brigadier->GetStrategic(), 7);
}

TEST_F(SubUnitTest, TheLeaderWorthSumsTheThreeRatingsAsTheirOwnGettersGiveThem) {
    // The worth reads the home-area test and the faction once for all three
    // ratings (each rating's out-of-area term set apart here); each case
    // compares it with the ratings asked one by one, log lines included.
    const std::array<int32_t, 3> saved{USettings::areaOutsideHomeStr, USettings::areaOutsideHomeOff,
                                       USettings::areaOutsideHomeDef};
    // Three different values, so that a rating which used the term of another would give a wrong
    // sum.
    USettings::areaOutsideHomeStr = -1;
    USettings::areaOutsideHomeOff = -2;
    USettings::areaOutsideHomeDef = 2;
    std::unique_ptr<TUnit> corps = FilledUnit(Corps);
    TSubUnit* brigadier = corps->GetLeader();
    ASSERT_TRUE(brigadier);
    ASSERT_EQ(brigadier->Abilities.Count(), 0); // no combat ability adds to the worth
    // The model is shared through the database; its home area is changed by the cases below and
    // has to be put back afterwards.
    TModel* model = brigadier->GetModel();
    ASSERT_TRUE(model);
    const int32_t savedArea = model->HomeArea;
    TUnit* unit = nullptr;
    struct Case {
        bool Stack;
        int32_t Region, Faction, Formation, Order, Area;
        // With a leader bonus of 5 each rating point is worth 2: a sum of 3 gives 106. Outside
        // without a stack the sum is 2 - 2 + 2 = 2, so 104; in a stack the offensive rating stops
        // at 0, the sum is 4 and the worth 108.
        int32_t Worth; // round(ratings x 5 / 2.5 + 100)
    };
    // Area 1 holds region 7; area 9 is none of the areas (its test logs).
    // The brigadier: Strategic 3, Offensive 0, Defensive 0, no experience;
    // faction 6 plays at AI level 4 (Strategic + 2).
    for (const Case& c : {Case{false, 7, 5, 0, -1, 1, 106},  // 3 + 0 + 0
                          Case{false, 3, 5, 0, -1, 1, 104},  // outside, no stack: 2 - 2 + 2
                          Case{true, 7, 5, 0, -1, 1, 106},   // 3 + 0 + 0
                          Case{true, 3, 5, 0, -1, 1, 108},   // outside: 2 + max(0, -2) + 2
                          Case{true, 3, 6, 2, 12, 1, 100},   // formation and order: 0 + 0 + 0
                          Case{true, 7, 6, 2, -1, -1, 106},  // no home area, formation: 3 + 0 + 0
                          Case{true, 3, 5, 0, -1, 9, 108}}) { // an unknown area: outside
        // The unit enters the stack at the first case that asks for one and stays there, so cases
        // without a stack have to come first. The smart pointer is empty after the move, which is
        // why the holder is chosen anew on each pass.
        if (c.Stack && !unit) unit = InStack(std::move(corps));
        TUnit* holder = unit ? unit : corps.get();
        holder->SubSpace = c.Region;
        holder->FormationLevel = c.Formation;
        holder->LeaderOrderRegion = c.Order;
        brigadier->SetFactionUID(c.Faction);
        model->HomeArea = c.Area;
        ClearLog();
        const int32_t worth = brigadier->GetLeaderValue();
        // The lines are copied before the getters run, because those write to the same log.
        const std::vector<std::string> worthLog = Log();
        ClearLog();
        const int32_t ratings = brigadier->GetStrategic() + brigadier->GetOffensive() + brigadier->GetDefensive();
        EXPECT_EQ(worth, c.Worth) << c.Stack << " " << c.Region << " " << c.Faction << " " << c.Area;
        // The case gives a fixed number and this line the sum of the live getters, so a change
        // that shifts both in the same way is still caught by the first check.
        EXPECT_EQ(worth, int32_t(std::nearbyint(ratings * USettings::cbtLeaderBonus / 2.5 + 100)))
            << c.Stack << " " << c.Region << " " << c.Faction << " " << c.Area;
        EXPECT_EQ(worthLog, Log()) << c.Area;
    }
    // The settings and the model outlive this test, so they are set back for the ones that follow.
    model->HomeArea = savedArea;
    USettings::areaOutsideHomeStr = saved[0];
    USettings::areaOutsideHomeOff = saved[1];
    USettings::areaOutsideHomeDef = saved[2];
}

} // namespace
