// The conditions on game actors and the structure measures, on the script
// tests' small game (Borea BBB, Avalon AAA) with a war-supply merchandise.
#include "script/ScriptRunTest.h"

#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TParams = std::vector<std::string>;

// Most tests call a condition handler directly through Eval, which clears the report and marks the
// conditions as met beforehand. Three results are then compared: the error count, whether the
// block still holds, and the report text. A condition that is false clears the block state without
// counting as an error, while a handler that gives up on bad parameters usually leaves the state
// met. The last test runs a whole script instead, where the state carries over from line to line.
class ScriptActorConditionsTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = War Supply\r\nAttributes = *WSUAsset*\r\n");
        // The merchandise file must be written before the new game is made. The engine and faction
        // pointers set by the base fixture belong to the earlier game, so they are fetched again.
        NewGame();
        Engine = Game->ScriptEngine();
        Borea = Game->Factions()->Get(0);
        Avalon = Game->Factions()->Get(1);
        // The actor conditions ask about the selected faction; without one they report an error.
        Engine->SelectedFaction = Avalon;
    }
    void TearDown() override {
        // The global pointer is cleared while the definitions still exist, since the fixture's own
        // StrucDefs is destroyed only after TearDown.
        UStrucDef::StrucDefs = nullptr;
        ScriptRunTest::TearDown();
    }
    // Puts an actor into Avalon's pool with a price in money and war supply; the title is the name
    // the report shows.
    void PoolEntry(int32_t uid, int32_t money, int32_t wsu, const std::string& title) {
        TActorPoolRec entry;
        entry.MaxUse = 1;
        entry.Title = title;
        entry.Cost[astMoney] = money;
        entry.Cost[astWSU] = wsu;
        Avalon->SetActorPoolRec(uid, entry);
    }

    TFaction* Avalon = nullptr;
    // Keeps the loaded definitions alive for the whole test; empty in the tests that place no
    // structures.
    std::unique_ptr<TStrucDefs> StrucDefs;
};

} // namespace

TEST_F(ScriptActorConditionsTest, PoolEntriesAndComplexActorsDecideTheActorConditions) {
    // The pool has no entry 5001 yet, so ActorEnabled fails and ActorDisabled holds. The entry
    // made further down turns both answers round.
    EXPECT_EQ(Eval(&TScriptEngine::ActorEnabled, {"5001"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), "Line 0:  ActorEnabled : False");
    EXPECT_EQ(Eval(&TScriptEngine::ActorDisabled, {"5001"}), 0);
    EXPECT_TRUE(Holds());
    // An UID outside the actors is an error, and the test is still made.
    EXPECT_EQ(Eval(&TScriptEngine::ActorDisabled, {"4999"}), 1);
    EXPECT_EQ(Engine->Report.front(),
              "Line 0:  => ActorDisabled: Erroneous value for the Actor UID, the correct range is 5000 to 9999 and the "
              "parameter was: 4999 if you get a 0, then the alias can be incorrect.");
    EXPECT_EQ(Last(), "Line 0:  ActorDisabled : True");
    PoolEntry(5001, 45, 3, "strOptVolunteers");
    EXPECT_EQ(Eval(&TScriptEngine::ActorEnabled, {"5001", "NULL"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::ActorDisabled, {"5001"}), 0);
    EXPECT_FALSE(Holds());
    // One parameter too many gives the syntax error and no test, so the state stays met as Eval
    // set it.
    EXPECT_EQ(Eval(&TScriptEngine::ActorEnabled, {"5001", "NULL", "x"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => Actor Enabled, syntax is: ActorEnabled = GameActorUID [;SubType]");
    EXPECT_TRUE(Holds());

    // A complex actor requested (count 1) but not in use.
    TComplexActor loan;
    // The keys match the subtype "NULL" that CheckOption asks for below; the subtype "Other" finds
    // no such actor and counts 0.
    loan.Key1 = loan.Key2 = "NULL";
    loan.Count = 1;
    Avalon->ChangeComplexActorBuilt(5008, loan);
    // In the CheckOption lines the parameter comes first and the actor's count last: "0 superior
    // to ... 1 True" means that 1 > 0 holds. NOT reverses ActorUnderUse.
    const struct {
        THandler Handler;
        TParams Params;
        bool Holds;
        std::string Line;
    } cases[] = {
        {&TScriptEngine::ActorUnderUse, {"5008"}, false, "ActorUnderUse : False"},
        {&TScriptEngine::ActorUnderUse, {"5008", "NOT"}, true, "ActorUnderUse : True"},
        {&TScriptEngine::CheckOption, {"5008", "NULL", ">=", "1"}, true,
         "CheckOption evaluated: NULL Checking if 1 superior or equal to (request by player or AI) 1 True"},
        {&TScriptEngine::CheckOption, {"5008", "NULL", "<", "1"}, false,
         "CheckOption evaluated: NULL Checking if 1 inferior to (request by player or AI) 1 False"},
        {&TScriptEngine::CheckOption, {"5008", "NULL", ">", "0"}, true,
         "CheckOption evaluated: NULL Checking if 0 superior to (request by player or AI) 1 True"},
        {&TScriptEngine::CheckOption, {"5008", "Other", "=", "0"}, true,
         "CheckOption evaluated: Other Checking if 0 equal to (request by player or AI) 0 True"},
        {&TScriptEngine::CheckOption, {"5008", "NULL", "=>", "9"}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Params.size() > 2 ? c.Params[2] : c.Params.back());
        EXPECT_EQ(Eval(c.Handler, c.Params), 0);
        EXPECT_EQ(Holds(), c.Holds);
        // An empty expected line means that nothing was reported: the operator "=>" is not known,
        // so the condition stays met without a test or an error.
        EXPECT_EQ(Last(), c.Line.empty() ? "" : "Line 0:  " + c.Line);
    }
    // With the request gone and the actor in use, ActorUnderUse holds: it goes by InUse, not by
    // Count.
    loan.Count = 0;
    loan.InUse = 1;
    Avalon->ChangeComplexActorBuilt(5008, loan);
    EXPECT_EQ(Eval(&TScriptEngine::ActorUnderUse, {"5008"}), 0);
    EXPECT_TRUE(Holds());
    // CheckOption tests nothing with an error.
    EXPECT_EQ(Eval(&TScriptEngine::CheckOption, {"50", "NULL", "=", "9"}), 1);
    EXPECT_TRUE(Holds());
    // A missing value is not counted as an error but thrown.
    EXPECT_THROW(Eval(&TScriptEngine::CheckOption, {"5008", "NULL", "="}), EScriptError);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::ActorUnderUse, {"5008"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => ActorUnderUse: No faction selected");
}

TEST_F(ScriptActorConditionsTest, CanPayOptionScalesTheCostHalvesToEven) {
    PoolEntry(5001, 45, 3, "strOptVolunteers");
    // At 50 percent, 45 money is 22.5 and rounds to the even 22, and 3 war supply is 1.5 and
    // rounds to 2. The stocks match this exactly; rounding halves up would ask for 23 money and
    // fail.
    Avalon->SetMoney(22);
    Avalon->SetWSU(2);
    ASSERT_EQ(Avalon->GetWSU(), 2);
    EXPECT_EQ(Eval(&TScriptEngine::CanPayOption, {"5001", "NULL", "50"}), 0);
    EXPECT_TRUE(Holds());
    const std::string paid = Last();
    // rfind from position 0 tests only the beginning of the line, leaving the listed assets open.
    EXPECT_EQ(paid.rfind("Line 0:  CanPayOption:  strOptVolunteers can be paid by faction 6 Avalon Faction assets "
                         "are: ",
                         0),
              0u)
        << paid;
    EXPECT_NE(paid.find(" Pay Coeff 50"), std::string::npos) << paid;
    // One below the rounded price of 22.
    Avalon->SetMoney(21);
    EXPECT_EQ(Eval(&TScriptEngine::CanPayOption, {"5001", "NULL", "50"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_NE(Last().find("strOptVolunteers can't be paid by faction 6 Avalon"), std::string::npos);
    // The whole cost is beyond the stocks.
    Avalon->SetMoney(44);
    EXPECT_EQ(Eval(&TScriptEngine::CanPayOption, {"5001"}), 0);
    EXPECT_FALSE(Holds());
    // A free entry or none: the warning, no test.
    PoolEntry(5002, 0, 0, "strFree");
    // 5002 is in the pool at no cost and 5003 is not there at all; both end in the same warning,
    // with no error counted.
    for (const char* uid : {"5002", "5003"}) {
        EXPECT_EQ(Eval(&TScriptEngine::CanPayOption, {uid}), 0);
        EXPECT_EQ(Last(), "Line 0:  [WARNING] CanPayOption: Actor Pool not found or is a zero cost actor, so "
                          "suspicious.");
        EXPECT_TRUE(Holds());
    }
    EXPECT_EQ(Eval(&TScriptEngine::CanPayOption, {"5001", "NULL", "50", "x"}), 1);
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptActorConditionsTest, StructureCountsAddToTheActiveRegistry) {
    StrucDefs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nFamily = 4\r\n",
                                        "Name = Fort\r\nKind = 1\r\nAttributes = *Walls* 2\r\n"});
    // Avalon gets a city and a fort and Borea a city: three structures, two of them of kind 2.
    PlaceStructure(Avalon, 2, 0, 1);
    PlaceStructure(Avalon, 2, 1, 1);
    PlaceStructure(Borea, 4, 0, 1);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    EXPECT_EQ(Eval(&TScriptEngine::EvalStrucCount, {"MAP", "FACALL", "ANY", ">=", "3"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Engine->Report, TParams{"Line 0:  EvalStrucCount: FAC ALL Count of structures in area MAP found 3 "
                                      "Evaluating 3 >= 3 : True"});
    // With a registry active, the count is also added to it, and a line about that comes before
    // the evaluation.
    Engine->ActiveRegistry = 3;
    EXPECT_EQ(Eval(&TScriptEngine::EvalStrucCount, {"MAP", "FACALL", "ANY", ">=", "3"}), 0);
    EXPECT_EQ(Engine->Report.front(), "Line 0:  EvalStrucCount Registry 3 used, adding 3 to it, for an end value of 3");
    EXPECT_EQ(Engine->Registries[3], 3);
    const struct {
        TParams Params;
        // The count expected in the registry, which is set to 0 before each case. The unknown
        // operator "=>" still adds its count of 1 but tests nothing, so the condition stays met
        // although 1 is below 7. The attribute is found whatever its case.
        int32_t X;
        bool Holds;
    } cases[] = {{{"MAP", "FACALL", "STRUCKIND 2", "=", "2"}, 2, true},
                 {{"MAP", "FACALL", "STRUCDEF 1", ">", "1"}, 1, false},
                 {{"MAP", "FACALL", "STRUCFAM 4", "<=", "2"}, 2, true},
                 {{"MAP", "FACALL", "STRUCATR *walls*", "<", "1"}, 1, false},
                 {{"MAP", "AAA", "STRUCKIND 2", "=", "1"}, 1, true},
                 {{"MAP", "BBB", "ANY", "=>", "7"}, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Params[1] + " " + c.Params[2]);
        Engine->Registries[3] = 0;
        EXPECT_EQ(Eval(&TScriptEngine::EvalStrucCount, c.Params), 0);
        EXPECT_EQ(Engine->Registries[3], c.X);
        EXPECT_EQ(Holds(), c.Holds);
    }
    // A faction's count selects it and its record of the last region.
    EXPECT_EQ(Engine->SelectedFaction, Borea);
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(7));
    // Errors: no test, nothing added, the selection kept.
    for (const TParams& bad : {TParams{"map", "FACALL", "ANY", "=", "0"}, TParams{"9", "FACALL", "ANY", "=", "0"},
                               TParams{"MAP", "ZZZ", "ANY", "=", "0"}, TParams{"MAP", "FACALL", "ANY", "="}}) {
        Engine->Registries[3] = 0;
        EXPECT_EQ(Eval(&TScriptEngine::EvalStrucCount, bad), 1) << bad[0] << bad[1];
        EXPECT_TRUE(Holds());
        EXPECT_EQ(Engine->Registries[3], 0);
        // Borea is still selected from the last case of the table above.
        EXPECT_EQ(Engine->SelectedFaction, Borea);
    }
    Eval(&TScriptEngine::EvalStrucCount, {"map", "FACALL", "ANY", "=", "0"});
    EXPECT_EQ(Last(), "Line 0:  => EvalStrucCount: Param0 is not a known Area (check if the alias is valid): map");
    Eval(&TScriptEngine::EvalStrucCount, {"MAP", "ZZZ", "ANY", "=", "0"});
    EXPECT_EQ(Last(), "Line 0:  => EvalStrucCount: Param1 is not a known faction: ZZZ");

    // Production of a merchandise nobody makes: 0, still added.
    Engine->SelectedFaction = Avalon;
    // The registry starts at 4 and stays there, yet the report evaluates 0 > 0: the condition
    // compares the measure itself, not the registry's total.
    Engine->Registries[3] = 4;
    EXPECT_EQ(Eval(&TScriptEngine::EvalStrucProduction, {"0", ">", "0"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Engine->Report,
              (TParams{"Line 0:  EvalStrucProduction Registry 3 used, adding 0 to it, for an end value of 4",
                       "Line 0:  EvalStrucProduction: Avalon production of Money is 0 Evaluating 0 > 0 : False"}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalStrucProduction, {"9", ">", "0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => EvalStrucProduction: Unknown merchandise 9");
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptActorConditionsTest, AFailedStructureCountInActionsSkipsTheRestOfTheEvent) {
    StrucDefs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\n"});
    PlaceStructure(Avalon, 2, 0, 1);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    // There is one structure. With ">=" the first line holds and the second is evaluated too,
    // giving two report lines; with "<" it fails and the second is skipped, leaving one.
    for (const char* first : {">=", "<"}) {
        SCOPED_TRACE(first);
        // Run parses the script as a whole. Its result is 0 in both rounds, because a failed
        // condition is not an error.
        EXPECT_EQ(Run({StartLine("Census", 99), "Actions", std::string("EvalStrucCount = MAP;FACALL;ANY;") + first + ";1",
                       "EvalStrucCount = MAP;FACALL;ANY;>=;0", "EndEvent"}),
                  0);
        const std::vector<std::string>& report = Engine->Report;
        // One side is made a std::string so that the texts are compared, not the addresses of two
        // literals.
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [](const std::string& line) { return line.find("EvalStrucCount:") != std::string::npos; }),
                  first == std::string(">=") ? 2 : 1);
    }
}
