// The agenda definitions of the bundled module and of small fixture folders
// (the summary line, a repeated UID, a short name, a UID that is no number),
// agendas started from a definition, the kind names and descriptions, the
// goal value, the weighted draw and the trimming of a list.
#include "ai/UAIAgenda.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "database/BundledMapTest.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

namespace {

// Each test runs on the bundled map with a world of its own. The definitions folder is a global:
// the member initialiser of SavedFolder reads it when the fixture is constructed, before a test
// can change it through Load, and TearDown puts it back. The world goes before the base fixture
// takes down the map.
class AgendaDefsTest : public BundledMapFixture {
protected:
    void SetUp() override {
        BundledMapFixture::SetUp();
        World = std::make_unique<TGameSim>();
        // A fixed seed makes the sampled shares of the draw test repeatable, and the emptied
        // pre-rolled dice keep values left by another test out of it.
        UGlobProc::RandSeed(61);
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = -1;
    }
    void TearDown() override {
        UGlobVar::AgendasFolder = SavedFolder;
        World.reset();
        BundledMapFixture::TearDown();
    }
    // The folder has to be set before the construction, which reads the files. The log is cleared
    // just before it, so that a test finds the lines of this load and not those of the fixture's
    // setup. Fixture files must therefore be written with Def before the call.
    std::unique_ptr<TAgendaDefs> Load(const std::string& folder) {
        UGlobVar::AgendasFolder = folder;
        ClearLog();
        return std::make_unique<TAgendaDefs>(World.get());
    }
    // A definition file of the fixture folder.
    void Def(const std::string& file, const std::string& uid, const std::string& name) {
        // The UID is passed as text so that a test can also write one that is no number.
        Dir.Write("AI/" + file, "UID = " + uid + "\r\nKind = 0\r\nName = " + name +
                                    "\r\nLock_F = -1\r\nLock_P = 50\r\nDuration_F = -1\r\nDuration_P = 0\r\n");
    }
    // An agenda with the goal factors.
    static std::unique_ptr<TAIAgenda> Agenda(int32_t kind, int32_t value, int32_t fitness = 100, int32_t lock = 100) {
        // With the default fitness and lock of 100 the goal value is a hundred times the value:
        // 300 x 100 x 100 / 100 = 30000.
        auto agenda = std::make_unique<TAIAgenda>(900);
        agenda->Kind = kind;
        agenda->Value = value;
        agenda->Fitness = fitness;
        agenda->Lock = lock;
        return agenda;
    }

    std::unique_ptr<TGameSim> World;
    std::string SavedFolder = UGlobVar::AgendasFolder;
};

TEST_F(AgendaDefsTest, TheBundledModuleDefinesEveryKindUnderItsName) {
    // One file per definition, so both counts of the summary line are 37. The equality on the
    // whole log also proves that no file of the module raises a complaint.
    const std::unique_ptr<TAgendaDefs> defs = Load(BundledModule + "/GameData/AI");
    EXPECT_EQ(Log(), std::vector<std::string>({Line(0, {"TAgendaDefs.LoadFromFile ", "37", " AI Agendas loaded from ",
                                                        "37", " AI Agendas files."})}));
    EXPECT_EQ(defs->Caption, "Agendas Definitions and parameters");
    ASSERT_EQ(defs->Count(), 37);
    for (int32_t uid = 0; uid < 37; ++uid) {
        SCOPED_TRACE(uid);
        const TAgendaDef& def = *defs->Get(uid);
        EXPECT_EQ(def.UID, uid);
        EXPECT_EQ(def.Kind, uid);
        EXPECT_EQ(def.Name, TAIAgenda::KindName(uid));
        // Only the attack and the defence of a region differ from the common parameters: they hold
        // for two turns with a lock of 100. The parameters are kept as text, hence the string
        // comparisons.
        const bool region = uid == 1 || uid == 2;
        EXPECT_EQ(def.Lock_P, region ? "100" : "50");
        EXPECT_EQ(def.Duration_P, region ? "2" : "0");
        EXPECT_EQ(def.ClearOnArrival, uid == 1);
        EXPECT_FALSE(def.ClearIfHostile);
    }
    EXPECT_EQ(defs->TypeInfoToDef("Defend_Region", false), defs->Get(2));
}

TEST_F(AgendaDefsTest, AFixtureFolderKeepsTheFirstFileOfAUidAndLogsAShortName) {
    Def("a0.zul", "0", "Idle goal");
    Def("a1.zul", "1", "Fox");
    Def("a2.zul", "2", "First of two");
    Def("a3.zul", "3", "Hold fast");
    Def("b2.zul", "2", "Second of two");
    // Five files give four definitions, because b2.zul repeats the UID of a2.zul and is passed
    // over. The short name is only reported: definition 1 is still loaded with it.
    const std::unique_ptr<TAgendaDefs> defs = Load(Dir.File("AI"));
    const std::vector<std::string> log = Log();
    // The log is searched rather than compared as a whole, since the load may write further lines
    // about the same files.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(0, {"TAgendaDefs.LoadFromFile ", "4", " AI Agendas loaded from ", "5",
                                 " AI Agendas files."})),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(0, {"TAgendaDefs.LoadFromFile", "Incorrect entry for database object (Name): Length < 3",
                                 Dir.File("AI") + "/a1.zul"})),
              log.end());
    ASSERT_EQ(defs->Count(), 4);
    EXPECT_EQ(defs->Get(1)->Name, "Fox");
    EXPECT_EQ(defs->Get(2)->Name, "First of two");
}

TEST_F(AgendaDefsTest, AUidThatIsNoNumberIsLoggedAndBreaksTheSequence) {
    USettings::FullDebug = true;
    Def("a0.zul", "0", "Idle goal");
    Def("a1.zul", "one", "Bad number");
    Def("a2.zul", "1", "Hold fast");
    const std::unique_ptr<TAgendaDefs> defs = Load(Dir.File("AI"));
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(2, {"TAgendaDefs.LoadFromFile", "Incorrect Value for database object (UID) in file",
                                 Dir.File("AI") + "/a1.zul"})),
              log.end());
    // The file with the bad UID is not dropped. Its definition stays in the list with INT32_MIN,
    // the mark for no value, and sorts before 0 and 1, which shifts every later definition by one
    // index.
    ASSERT_EQ(defs->Count(), 3);
    EXPECT_EQ(defs->Item(0)->UID, INT32_MIN);
    // Sorted, the no-value UID comes first: index 0 holds no definition 0.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(3, {"TAgendaDefs.LoadFromFile", "Index", "0",
                                 "Check that the AI Agendas UID are numbered in sequence, 2 - Start from zero"})),
              log.end());
}

TEST_F(AgendaDefsTest, AnAgendaStartsFromTheDefinitionOfItsName) {
    const std::unique_ptr<TAgendaDefs> defs = Load(BundledModule + "/GameData/AI");
    World->CurrentTurn = 61;
    TAIADesc desc;
    // A value set beforehand shows that the record is cleared before the definition fills it.
    desc.Value = 7;
    // The lookup ignores case. The lock comes from the definition, the start is the current turn
    // and the end adds the duration: 61 + 2 = 63.
    defs->InitAIADesc("attack_region", desc);
    EXPECT_EQ(desc.Kind, 1);
    EXPECT_EQ(desc.Lock, 100);
    EXPECT_EQ(desc.StartTurn, 61);
    EXPECT_EQ(desc.EndTurn, 63);
    EXPECT_EQ(desc.Value, INT32_MIN); // reset first
    ClearLog();
    // The record still holds the attack from the call above, so these checks also show that a
    // failed lookup leaves nothing of it behind: no goal, no lock and no end turn. Both the lookup
    // and its caller log the name.
    defs->InitAIADesc("Nowhere", desc);
    EXPECT_EQ(desc.Kind, 0);
    EXPECT_EQ(desc.Lock, 0);
    EXPECT_EQ(desc.EndTurn, -1);
    EXPECT_EQ(Log(), std::vector<std::string>({Line(2, {"TAgendaDefs.TypeInfoToDef", "TypeInfo", "Nowhere"}),
                                               Line(0, {"TAgendaDefs.InitAIADesc", "AgendaDef not found from TypeInfo",
                                                        "Nowhere"})}));
}

TEST_F(AgendaDefsTest, KindNamesAndTheDescriptionOfAnAgenda) {
    // Gaps inside the range (7, 10) and numbers outside it (37, 99, -1) share one text, so an
    // unknown kind never fails the lookup. Kind 15 has a name of its own that marks it as invalid
    // for an agenda.
    const std::map<int32_t, std::string> names = {{0, "no goal"},           {7, "Unknown objective"},
                                                  {10, "Unknown objective"}, {15, "All Goal, invalid!"},
                                                  {23, "Recon&Raid"},        {35, "Amphib. Operation"},
                                                  {36, "Concentrate"},       {37, "Unknown objective"},
                                                  {99, "Unknown objective"}, {-1, "Unknown objective"}};
    for (const auto& [kind, name] : names) EXPECT_EQ(TAIAgenda::KindName(kind), name) << kind;
    // The text shows the goal value and not the plain value: 300 x 80 x 100 / 100 = 24000. With a
    // region of -1 the region part is left out.
    std::unique_ptr<TAIAgenda> agenda = Agenda(1, 300, 80, 100);
    agenda->RegionUID = 20;
    EXPECT_EQ(agenda->Describe(), "Agenda: Attack, Value: 24000, Region: 20 Sturmfeld");
    agenda->RegionUID = -1;
    EXPECT_EQ(agenda->Describe(), "Agenda: Attack, Value: 24000");
}

TEST_F(AgendaDefsTest, TheGoalValueIsTheExactProductHeldWithinTheIntegerRange) {
    struct TCase {
        int32_t Value, Fitness, Lock, Goal;
    };
    // The goal value is value x fitness x lock / 100. In the second case the product is
    // 3,000,000,000, beyond 32 bits, while the result of 30,000,000 fits, so the limit may be
    // applied only after the division. Only the last two cases, at plus and minus 3,000,000,000
    // after it, are held at the ends of the range.
    for (const TCase& c : {TCase{300, 80, 100, 24000}, TCase{30000, 100, 1000, 30000000},
                           TCase{500, 100, 1000, 500000}, TCase{INT32_MIN, 0, 100, 0}, TCase{-7, 50, 100, -350},
                           TCase{3000000, 100, 1000, INT32_MAX}, TCase{-3000000, 100, 1000, INT32_MIN}})
        EXPECT_EQ(Agenda(1, c.Value, c.Fitness, c.Lock)->GoalValue(), c.Goal) << c.Value;
}

TEST_F(AgendaDefsTest, TheDrawWeighsTheGoalValuesRescaledToAHundred) {
    TAIAgendas list;
    list.Add(Agenda(1, 300));
    list.Add(Agenda(2, 100));
    std::map<const TAIAgenda*, int32_t> drawn;
    // The goal values 30000 and 10000 are scaled so that the best becomes 100, and 10000 x 100 /
    // 30000 gives 33. The tolerance is about three standard deviations of 2000 draws.
    for (int32_t i = 0; i < 2000; ++i) ++drawn[list.PickRandom()];
    // Bag weights 100 and 33: a quarter of the draws go to the second.
    EXPECT_NEAR(double(drawn[list.Get(1)]) / 2000.0, 33.0 / 133.0, 0.03);
    // Goal values of 0 and below keep one copy each.
    TAIAgendas poor;
    poor.Add(Agenda(1, 0));
    poor.Add(Agenda(2, -5));
    drawn.clear();
    for (int32_t i = 0; i < 1000; ++i) ++drawn[poor.PickRandom()];
    EXPECT_NEAR(double(drawn[poor.Get(1)]) / 1000.0, 0.5, 0.06);
    TAIAgendas single;
    // A lone agenda is returned whatever it is worth, even one without a goal; only an empty list
    // gives null.
    single.Add(Agenda(0, 0));
    EXPECT_EQ(single.PickRandom(), single.Get(0));
    EXPECT_EQ(TAIAgendas().PickRandom(), nullptr);
}

TEST_F(AgendaDefsTest, TheBestAgendasAndTheTrimmingOfAList) {
    TAIAgendas list;
    list.Add(Agenda(11, 30));
    list.Add(Agenda(1, 40));
    list.Add(Agenda(11, 50));
    list.Add(Agenda(16, 0));
    // A kind of -1 stands for any kind. The two searches treat a goal value of 0 differently:
    // GetBestInKinds passes over such an agenda, while GetBestOfKind returns it. A caller of the
    // first can thus get null although HasKindIn is true.
    EXPECT_EQ(list.GetBestOfKind(11), list.Get(2));
    EXPECT_EQ(list.GetBestOfKind(-1), list.Get(2));
    EXPECT_EQ(list.GetBestInKinds({16}), nullptr);
    EXPECT_TRUE(list.HasKindIn({16}));
    EXPECT_EQ(list.GetBestOfKind(16), list.Get(3));
    std::vector<TAIAgenda*> listed;
    list.ListKinds({11}, listed);
    EXPECT_EQ(listed, (std::vector<TAIAgenda*>{list.Get(0), list.Get(2)}));
    // With true, only the best agenda of the kept kinds survives, here 50 over 30. The list owns
    // its agendas, so the pointers collected in listed must not be followed after this.
    list.KeepKinds({11}, true);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->Value, 50);
    // Of two agendas of goal value 0 the first is the best.
    TAIAgendas zeros;
    zeros.Add(Agenda(1, 0));
    zeros.Add(Agenda(2, 0));
    EXPECT_EQ(zeros.GetBestOfKind(-1), zeros.Get(0));
    zeros.DeleteKinds({1});
    ASSERT_EQ(zeros.Count(), 1);
    EXPECT_EQ(zeros.Get(0)->Kind, 2);
    // A record's fields become the agenda's.
    TAIADesc desc;
    // Clearing comes first because every field of the record is carried over. In the serialized
    // text below, the fields that were not set show their cleared values, such as INT32_MIN for
    // the value.
    ClearAIADesc(desc);
    desc.OwnerUID = 901;
    desc.Kind = 6;
    desc.TargetUnitUID = 4;
    desc.SpecOrder3 = 29;
    TAIAgenda* added = zeros.AddFromDesc(desc);
    EXPECT_EQ(zeros.Get(1), added);
    EXPECT_EQ(added->Serialize(),
              "901|-1|6|-2147483648|-1|0|0|-1|-1|-1|4|DEPREC|-1|-1|-1|-1|29|PH0|PH1|PH2|PH3|PH4|PH5|PH6|PH7|PH8|PH9");
}

} // namespace
