// The frame's log lines of the map hazards, the faction modifiers and the
// region decisions: a UID that is no integer, the summary, the first gap in
// the UID sequence, a look-up out of range; and the owner test of the two
// databases that receive the world root.
#include "DbTest.h"

#include "database/UFactionMod.h"
#include "database/UMapAleaDef.h"
#include "database/URgnDecisionDef.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>

namespace {

// Loads each of three definition databases from small files written by the test, then compares the
// whole log with lines assembled from a table row. The first test covers a folder with a bad UID,
// in both debug modes, and a folder that does not exist. The second builds two of the databases
// under different owners and keeps just the critical lines, since a load also logs its summary.
class WorldDefTextsTest : public DbTest {};

struct TCase {
    // Serves twice: as the suffix of the folder name and as the extension of the files written
    // into it.
    const char* Extension;
    // Loads the folder; the database is the first definition's owner.
    std::function<std::unique_ptr<TDefDatabase>(const std::string& folder)> Load;
    const char* LogName;
    // The summary is built around two numbers: this text follows the count of definitions, and the
    // next one follows the count of files.
    const char* SummaryAfterN;
    const char* SummaryAfterM;
    // True where the summary ends with the elapsed time, which adds two more pieces to the
    // expected line.
    bool Timed;
    const char* Sequence;
    const char* ClassName;
    const char* OutOfRange;
};

// The summary line with the elapsed milliseconds replaced by "<ms>".
std::string WithoutTime(const std::string& line) {
    // The pattern is anchored at the end, so "files, in 12 ms" becomes "files, in <ms> ms", while
    // a summary without a time comes back unchanged.
    return std::regex_replace(line, std::regex(" [0-9]+ ms$"), " <ms> ms");
}

} // namespace

TEST_F(WorldDefTextsTest, LoaderAndLookUpLines) {
    // Declared before the table because two of the loaders capture it by reference and hand its
    // address to their database; it has to outlive both.
    TGameSim world;
    const TCase cases[] = {
        {"ale", [](const std::string& f) { return std::make_unique<TMapAleaDefs>(f); },
         "TMapAleaDefs.LoadFromFile", "TMapAleaDef loaded, from ", "files.", false,
         "Definitions structure has some discrepancies, make sure that 1 - the UID are numbered in sequence, 2 - "
         "Start from zero",
         "TMapAleaDefs", "xxxx Index out of range (Index/MaxIndex):"},
        {"fmd", [&world](const std::string& f) { return std::make_unique<TFactionMods>(f, &world); },
         "TFactionMods.LoadFromFile", " Faction Modifiers loaded, from ", " files, in", true,
         "Faction Modifiers definitions structure has some discrepancies, make sure that 1 - the UID are numbered "
         "in sequence, 2 - Start from zero",
         "TFactionMods", "TFactionMods Index out of range (Index/MaxIndex):"},
        {"rgd", [&world](const std::string& f) { return std::make_unique<TRgnDecisionDefs>(f, &world); },
         "TRgnDecisionDefs.LoadFromFile", " Region Decisions loaded, from ", " Decisions files.", false,
         "Region Decisions definitions structure has some discrepancies, make sure that 1 - the UID are numbered "
         "in sequence, 2 - Start from zero",
         "TRgnDecisionDefs", "Region Decisions Index out of range (Index/MaxIndex):"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Extension);
        for (bool fullDebug : {false, true}) {
            SCOPED_TRACE(fullDebug);
            USettings::FullDebug = fullDebug;
            TFileParser::Release();
            ClearLog();
            // Each pass gets its own folder, such as "Defs_ale" and then "Defs_ale_d", so it loads
            // just the three files written below.
            const std::string folder = std::string("Defs_") + c.Extension + (fullDebug ? "_d" : "");
            const std::string ext = std::string(".") + c.Extension;
            // UIDs 1 and 2 will land on indexes 1 and 2 once the word UID has sorted to the front,
            // so index 0 is the one place where UID and index differ.
            Dir.Write(folder + "/a" + ext, "UID = 1\r\nName = First\r\n");
            const std::string word = Dir.Write(folder + "/b" + ext, "UID = first\r\nName = Word\r\n");
            Dir.Write(folder + "/c" + ext, "UID = 2\r\nName = Second\r\n");
            const std::unique_ptr<TDefDatabase> db = c.Load(Dir.File(folder));
            // The word UID takes the no-value marker and sorts first.
            ASSERT_EQ(db->Count(), 3);
            EXPECT_EQ(db->GetDefinition(0)->UID, INT32_MIN);
            EXPECT_EQ(db->GetDefinition(0)->Name, "Word");
            // Out of range: definition 0.
            EXPECT_EQ(db->GetDefinition(3), db->GetDefinition(0));
            std::vector<std::string> log = Log();
            // Stops the test here if a line is missing, because the next statement indexes into
            // the log.
            ASSERT_EQ(log.size(), 4u);
            log[1] = WithoutTime(log[1]);
            std::vector<std::string> summary = {std::string(c.LogName) + " ", "3", c.SummaryAfterN, "3",
                                                c.SummaryAfterM};
            if (c.Timed) summary.insert(summary.end(), {"<ms>", "ms"});
            // The order follows the run: the bad value met while reading, the summary, the
            // sequence check, then the look-up made above. Debug mode changes the level of the
            // first line alone. The closing "3", "2" are the index asked for and the highest valid
            // one, count 3 less 1.
            EXPECT_EQ(log, (std::vector<std::string>{
                               Line(fullDebug ? 2 : 0, {c.LogName, "Incorrect Value for database object in file", word}),
                               Line(0, summary), Line(3, {c.LogName, "Index:", "0", c.Sequence}),
                               Line(3, {std::string(c.ClassName) + ".Get", c.OutOfRange, "3", "2"})}));
        }
    }
    // An empty database gives nothing for a bad index.
    ClearLog();
    TRgnDecisionDefs none(Dir.File("NoSuchFolder"), &world);
    // With no definitions there is no entry 0 to fall back on, so the result is null.
    EXPECT_EQ(none.Get(0), nullptr);
}

TEST_F(WorldDefTextsTest, AnOwnerThatIsNoWorldRootIsLoggedAndTheLoadGoesOn) {
    // UID 0 in a one-entry database matches its index, so no sequence line joins the critical ones
    // counted below. Both files share a folder, and each database picks up just its own extension.
    Dir.Write("Defs/m.fmd", "UID = 0\r\nName = Drill\r\n");
    Dir.Write("Defs/d.rgd", "UID = 0\r\nName = Explore\r\n");
    TObject other;
    TGameSim world;
    // The casts give the list a single element type, which the braces need to be deduced.
    for (TObject* owner : {static_cast<TObject*>(&world), &other, static_cast<TObject*>(nullptr)}) {
        SCOPED_TRACE(owner == &world ? "world root" : owner ? "other" : "none");
        ClearLog();
        TFactionMods mods(Dir.File("Defs"), owner);
        TRgnDecisionDefs decisions(Dir.File("Defs"), owner);
        EXPECT_EQ(mods.Count(), 1);
        EXPECT_EQ(mods.Caption, "Faction modifiers Definitions");
        EXPECT_EQ(decisions.Count(), 1);
        EXPECT_EQ(decisions.Caption, "Region Decisions Definitions");
        // The owner is kept as passed, even when it is null or was reported as the wrong kind.
        EXPECT_EQ(decisions.Owner(), owner);
        std::vector<std::string> critical;
        for (const std::string& line : Log())
            if (line.find("[Critical ]") != std::string::npos) critical.push_back(line);
        if (owner == &world)
            EXPECT_TRUE(critical.empty());
        else
            EXPECT_EQ(critical, (std::vector<std::string>{Line(3, {"TFactionMods.Create", "Owner is not a Gamesim"}),
                                                          Line(3, {"TRgnDecisionDefs.Create",
                                                                   "Parent is not the GameSim"})}));
    }
}
