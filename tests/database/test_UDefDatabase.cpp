// The definition database frame, through a small database of test files that
// switches on the checks a database can choose.
#include "DbTest.h"

#include "database/UDefDatabase.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

namespace {

class TTestDef : public TUIDObject {
public:
    int32_t Value = 0;
    std::string Note;
};

const char* const SequenceText = "Tests definitions structure has some discrepancies, make sure that 1 - the "
                                 "UID are numbered in sequence, 2 - "
                                 "Start from zero";
const char* const OutOfRange = "Tests Index out of range (Index/MaxIndex):";

TDefDatabaseInfo TestInfo() {
    TDefDatabaseInfo i;
    i.ClassName = "TTestDefs";
    i.LogName = "TTestDefs.LoadFromFile";
    i.Extension = "tst";
    i.SummaryPrefix = "TTestDefs.LoadFromFile ";
    i.SummaryLoaded = " Tests loaded, from ";
    i.SummaryFiles = " Tests files.";
    i.UIDRule = TUIDRule::NoValue;
    i.NameCheck = true;
    i.IndexLabel = "Index:";
    i.SequenceMessage = SequenceText;
    i.OutOfRangeText = OutOfRange;
    i.OutOfRangeGivesFirst = true;
    i.Caption = "Tests Definitions";
    return i;
}

// Reads "Name", "Value" (default 7) and "Note"; a file with the key "Throw"
// raises in the middle of its reading, before "Note".
class TTestDefs : public TDefDatabaseOf<TTestDef> {
public:
    // Without load, the database stays empty until LoadFromFile.
    TTestDefs(const std::string& folder, TDefDatabaseInfo info = TestInfo(), bool load = true)
        : TDefDatabaseOf(std::move(info)) {
        if (load) Load(folder);
    }

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override {
        auto* def = Enter(std::make_unique<TTestDef>(), uid);
        def->Name = ReadText(file, "Name", "");
        def->Value = ReadInt(file, "Value", 7);
        if (ReadFlag(file, "Throw", false)) throw std::runtime_error("boom");
        def->Note = ReadText(file, "Note", "none");
        return def;
    }
};

std::string Def(const std::string& uid, const std::string& name, const std::string& more = "") {
    return "UID = " + uid + "\r\nName = " + name + "\r\n" + more;
}

class DefDatabaseTest : public DbTest {
protected:
    std::string Summary(int n, int m) const {
        return Line(0, {"TTestDefs.LoadFromFile ", std::to_string(n), " Tests loaded, from ",
                        std::to_string(m), " Tests files."});
    }
    std::string Folder() const { return Dir.File("defs"); }
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("defs/" + name, content);
    }
};

} // namespace

TEST_F(DefDatabaseTest,
       EmptyFolderGivesEmptyDatabaseAndGetGivesNothingEvenWhereDefinitionZeroWouldBeTheAnswer) {
    Dir.Write("defs/readme.txt", "UID = 0\r\n"); // another extension
    TTestDefs defs(Folder());
    TTestDefs missing(Dir.File("no such folder"));
    EXPECT_EQ(defs.Count(), 0);
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(defs.Get(0), nullptr);
    EXPECT_EQ(defs.Caption, "Tests Definitions");
    EXPECT_EQ(Log(), (std::vector<std::string>{Summary(0, 0), Summary(0, 0),
                                               Line(3, {"TTestDefs.Get", OutOfRange, "0", "-1"})}));
}

TEST_F(DefDatabaseTest, FirstFileInListingOrderKeepsADuplicateUIDAndOnlyKeptOnesAreCounted) {
    Write("a.tst", Def("1", "Alpha"));
    Write("B.tst", Def("1", "Beta"));
    Write("c.tst", Def("0", "Gamma"));
    TTestDefs defs(Folder());
    ASSERT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs.Get(0)->Name, "Gamma"); // sorted by UID after loading
    EXPECT_EQ(defs.Get(1)->Name, "Alpha");
    EXPECT_EQ(defs.LoadedCount(), 2);
    EXPECT_EQ(defs.FileCount(), 3);
    EXPECT_EQ(defs.IndexOfUID(1), 1);
    EXPECT_EQ(defs.IndexOfUID(5), -1);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(0, {"TUIDObjectList.IsRedundant on UID", "1"}), Summary(2, 3)}));
}

TEST_F(DefDatabaseTest, AGapInUIDsIsReportedOnceAtItsFirstIndexAndLookUpsMeetIt) {
    for (const char* uid : {"0", "1", "3", "5"})
        Write(std::string("d") + uid + ".tst", Def(uid, "Def" + std::string(uid)));
    for (bool givesFirst : {true, false}) {
        SCOPED_TRACE(givesFirst);
        TFileParser::Release();
        ClearLog();
        TDefDatabaseInfo info = TestInfo();
        info.OutOfRangeGivesFirst = givesFirst;
        TTestDefs defs(Folder(), info);
        ASSERT_EQ(defs.Count(), 4);
        EXPECT_EQ(defs.Get(2)->UID, 3); // nothing renumbered or filled in
        TTestDef* const substitute = givesFirst ? defs.Get(0) : nullptr;
        EXPECT_EQ(defs.Get(4), substitute);
        EXPECT_EQ(defs.Get(-1), substitute);
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Summary(4, 4), Line(3, {"TTestDefs.LoadFromFile", "Index:", "2", SequenceText}),
                             Line(3, {"TTestDefs.Get", OutOfRange, "4", "3"}),
                             Line(3, {"TTestDefs.Get", OutOfRange, "-1", "3"})}));
    }
}

TEST_F(DefDatabaseTest, SequenceLineWithoutIndexLabelHasNoIndex) {
    Write("a.tst", Def("1", "One"));
    TDefDatabaseInfo info = TestInfo();
    info.IndexLabel = "";
    TTestDefs defs(Folder(), info);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Summary(1, 1), Line(3, {"TTestDefs.LoadFromFile", SequenceText})}));
}

TEST_F(DefDatabaseTest, UIDThatIsNoIntegerLoadsWithTheNoValueMarkerWhereTheDatabaseSaysSo) {
    // A comment behind a value stays part of it: "12 // c" is no integer.
    const std::string word = Write("a.tst", Def("Twelve", "Word"));
    const std::string comment = Write("b.tst", Def("12 // c", "Comment"));
    Write("c.tst", Def("0", "Zero"));
    struct Case {
        TUIDRule Rule;
        bool FullDebug;
        int Severity;
        const char* Text;
    };
    for (const Case& c : {Case{TUIDRule::NoValue, false, 0, "Incorrect Value for database object in file"},
                          Case{TUIDRule::NoValue, true, 2, "Incorrect Value for database object in file"},
                          Case{TUIDRule::NoValueWithUIDWord, false, 0,
                               "Incorrect Value for database object (UID) in file"}}) {
        SCOPED_TRACE(c.Text + std::to_string(c.FullDebug));
        TFileParser::Release();
        ClearLog();
        USettings::FullDebug = c.FullDebug;
        TDefDatabaseInfo info = TestInfo();
        info.UIDRule = c.Rule;
        TTestDefs defs(Folder(), info);
        ASSERT_EQ(defs.Count(), 2);
        EXPECT_EQ(defs.Get(0)->UID, INT32_MIN); // the marker sorts first
        EXPECT_EQ(defs.Get(0)->Name, "Word");
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Line(c.Severity, {"TTestDefs.LoadFromFile", c.Text, word}),
                             Line(c.Severity, {"TTestDefs.LoadFromFile", c.Text, comment}),
                             Line(0, {"TUIDObjectList.IsRedundant on UID", "-2147483648"}), Summary(2, 3),
                             Line(3, {"TTestDefs.LoadFromFile", "Index:", "0", SequenceText})}));
    }
}

TEST_F(DefDatabaseTest, UIDThatIsNoIntegerSkipsTheFileWhereTheDatabaseSaysSo) {
    const std::string bad = Write("a.tst", Def("one", "Skipped"));
    const std::string none = Write("b.tst", "Name = NoUID\r\n");
    Write("c.tst", Def("0", "Kept"));
    TDefDatabaseInfo info = TestInfo();
    info.UIDRule = TUIDRule::SkipFile;
    info.SkipMessage = "Test UID is not a numeric in file";
    TTestDefs defs(Folder(), info);
    ASSERT_EQ(defs.Count(), 1);
    EXPECT_EQ(defs.Get(0)->Name, "Kept");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TTestDefs.LoadFromFile", "Test UID is not a numeric in file", bad}),
                         Line(3, {"TTestDefs.LoadFromFile", "Test UID is not a numeric in file", none}),
                         Summary(1, 3)}));
}

TEST_F(DefDatabaseTest, NamesShorterThanThreeCharactersAreLoggedAndKept) {
    Write("a.tst", Def("0", "Abc"));
    const std::string shortName = Write("b.tst", Def("1", "Ab"));
    for (bool fullDebug : {false, true}) {
        TFileParser::Release();
        ClearLog();
        USettings::FullDebug = fullDebug;
        TTestDefs defs(Folder());
        EXPECT_EQ(defs.Count(), 2);
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Line(fullDebug ? 2 : 0,
                                  {"TTestDefs.LoadFromFile",
                                   "Incorrect entry for database object (Name): Length < 3", shortName}),
                             Summary(2, 2)}));
    }
    TFileParser::Release();
    ClearLog();
    TDefDatabaseInfo info = TestInfo();
    info.NameCheck = false;
    TTestDefs unchecked(Folder(), info);
    EXPECT_EQ(Log(), (std::vector<std::string>{Summary(2, 2)}));
}

TEST_F(DefDatabaseTest, KeyReadersGiveTheDefaultForAbsentKeysAndTheMarkerForNonNumbers) {
    struct Case {
        const char* Lines;
        int32_t Value;
        const char* Note;
    };
    const Case cases[] = {
        {"Value = 5\r\nNote = a // b\r\n", 5, "a // b"}, {"", 7, "none"},
        {"Value = 12 // c\r\n", INT32_MIN, "none"},      {"Value =\r\nNote =\r\n", INT32_MIN, ""},
        {"value = -3\r\nNOTE = Case\r\n", -3, "Case"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Write("k" + std::to_string(i) + ".tst", Def(std::to_string(i), "Key", cases[i].Lines));
    TTestDefs defs(Folder());
    ASSERT_EQ(defs.Count(), int32_t(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Lines);
        EXPECT_EQ(defs.Get(int32_t(i))->Value, cases[i].Value);
        EXPECT_EQ(defs.Get(int32_t(i))->Note, cases[i].Note);
    }
}

TEST_F(DefDatabaseTest, FilesOfSubFoldersAndOfAnyCaseOfTheExtensionAreRead) {
    Write("a.tst", Def("0", "Top"));
    Write("Sub/b.TST", Def("1", "Below"));
    TTestDefs deep(Folder());
    EXPECT_EQ(deep.Count(), 2);
    TDefDatabaseInfo info = TestInfo();
    info.SearchSubFolders = false;
    TTestDefs flat(Folder(), info);
    EXPECT_EQ(flat.Count(), 1);
}

TEST_F(DefDatabaseTest, SummaryEndsWithTheLoadingTimeWhereTheDatabaseAsks) {
    Write("a.tst", Def("0", "Timed"));
    TDefDatabaseInfo info = TestInfo();
    info.SummaryTime = true;
    info.SummaryFiles = " Tests files in";
    TTestDefs defs(Folder(), info);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    const std::string start =
        Line(0, {"TTestDefs.LoadFromFile ", "1", " Tests loaded, from ", "1", " Tests files in"});
    EXPECT_EQ(log[0].substr(0, start.size()), start);
    EXPECT_TRUE(std::regex_match(log[0].substr(start.size()), std::regex(" [0-9]+ ms"))) << log[0];
}

TEST_F(DefDatabaseTest, ExceptionLeavesANonCatchingLoaderAfterItsSummaryLine) {
    Write("a.tst", Def("1", "One"));
    Write("b.tst", Def("0", "Zero"));
    Write("c.tst", Def("3", "Raiser", "Throw = 1\r\n"));
    Write("d.tst", Def("2", "Unread"));
    for (bool sorts : {false, true}) {
        SCOPED_TRACE(sorts);
        TFileParser::Release();
        ClearLog();
        TDefDatabaseInfo info = TestInfo();
        info.SortOnException = sorts;
        EXPECT_THROW(TTestDefs(Folder(), info), std::runtime_error); // the creator gets the exception

        TTestDefs defs(Folder(), info, false);
        EXPECT_THROW(defs.LoadFromFile(Folder()), std::runtime_error);
        // The definition being read stays, uncounted.
        ASSERT_EQ(defs.Count(), 3);
        EXPECT_EQ(defs.Get(0)->UID, sorts ? 0 : 1);
        EXPECT_EQ(defs.Get(2)->Name, "Raiser");
        // No sequence check: the only lines are the two summaries.
        EXPECT_EQ(Log(), (std::vector<std::string>{Summary(2, 4), Summary(2, 4)}));
    }
}

TEST_F(DefDatabaseTest, CatchingLoaderLogsTheExceptionStopsReadingAndCompletesTheLoad) {
    Write("a.tst", Def("0", "Zero"));
    Write("b.tst", Def("2", "Two"));
    const std::string raiser = Write("c.tst", Def("1", "Raiser", "Throw = 1\r\n"));
    Write("d.tst", Def("1", "Unread"));
    TDefDatabaseInfo info = TestInfo();
    info.Catches = true;
    // A database may open the exception's line with a name of its own.
    TDefDatabaseInfo named = info;
    named.CatchName = "TTestDefs.ReadFiles";
    TTestDefs{Folder(), named};
    EXPECT_EQ(Log().at(0),
              Line(3, {"TTestDefs.ReadFiles", "Exception caught:", "boom", "DebugStep:", raiser, "2"}));
    TFileParser::Release();
    ClearLog();

    TTestDefs defs(Folder(), info);
    // The definition whose reading raised stays as far as it was read: the
    // UIDs run without a gap; the summary counts only the whole ones.
    ASSERT_EQ(defs.Count(), 3);
    EXPECT_EQ(defs.Get(1)->Name, "Raiser");
    EXPECT_EQ(defs.Get(1)->Value, 7);
    EXPECT_EQ(defs.Get(1)->Note, "");
    EXPECT_EQ(defs.Get(2)->Name, "Two");
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TTestDefs.LoadFromFile", "Exception caught:", "boom",
                                                        "DebugStep:", raiser, "2"}),
                                               Summary(2, 4)}));
}
