// Saved-game folders: deleting, reverting to the newest backup, copying and
// giving another name (only the title part of each file name changes), the
// folders that are never touched (the saves folder, one named "...Saves",
// one outside the saves folders), and the scenario-creation scripts run
// once per program run.
#include "turn/HostingTest.h"

#include "core/ULocalTexts.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// Fixture for tests that work on real files below the temporary folder Dir. The paths live in
// UGlobVar as shared statics, so SetUp points them into Dir and TearDown puts back what Saved
// recorded. A test starts from a complete game "Demo" and usually compares whole trees of files
// before and after a call.
class SavedGamesTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        UGlobVar::SavesFolder = Dir.File("Saves");
        UGlobVar::MPSavesFolder = Dir.File("MPSaves");
        UGlobVar::ScensFolder = Dir.File("Scens");
        UGlobVar::ScriptsFolder = Dir.File("Scripts");
        UGlobVar::ScriptIniFile = Dir.File("Scripts/Script.ini");
        UGlobVar::ScriptBatchFile = Dir.File("Scripts/scriptbatch.ini");
        UGlobVar::ExtScenario = "scn";
        UPlatFiles::CreateDirs(UGlobVar::ScensFolder);
        USettings::sysBackupNum = 12;
        USettings::EditorMode = false;
        // ABatchOfTwoScriptsSavesEachAndEmptiesTheWorldBetweenThem counts log lines holding "saved
        // Built" to learn how often a scenario was saved, so the word here has to agree with the
        // one searched for there.
        ULocalTexts::strSaveFinish = "saved \xA4";
        // In mode 0 DeleteSavedGameFolder leaves the folder alone, as the end of
        // FoldersOutsideAGameFolderOfTheSavesAreNeverTouched shows, so the other folder tests
        // depend on this mode.
        Game->GameFileMode = 2;
        // The game "Demo" with three backups; files whose names hold the
        // title elsewhere than in their title part.
        for (const std::string name : {"Demo.hst", "Demo~AAA.trn", "Demo~BOR.trn", "Demo~DEMO.ord", "Replay_AAA.rpl",
                                        "Replay_Demo.rpl"})
            Dir.Write("Saves/Demo/" + name, "now " + name);
        // A lower number means a newer backup: Backup1 holds "turn 9", Backup2 "turn 8" and
        // Backup3 "turn 7". The text therefore tells which backup a file came from after folders
        // have been renumbered.
        for (int n = 1; n <= 3; ++n) {
            const std::string backup = "Saves/Demo/Backup" + std::to_string(n) + "/";
            Dir.Write(backup + "Demo~AAA.trn", "turn " + std::to_string(10 - n));
            // The tag's name also begins with the title, but " - Turn" follows it instead of "~"
            // or a dot. The tests expect a revert to leave the tag out and a rename to keep its
            // name.
            Dir.Write(backup + "Demo - Turn" + std::to_string(10 - n) + ".tag", "");
        }
        DemoFile = Dir.File("Saves/Demo/Demo~AAA.trn");
    }
    void TearDown() override {
        // These seven addresses must match the keys of Saved.Texts. Looking up a missing key with
        // operator[] would yield an empty text, so a path newly changed in SetUp has to be added
        // both here and in Saved.
        for (std::string* folder : {&UGlobVar::SavesFolder, &UGlobVar::MPSavesFolder, &UGlobVar::ScensFolder,
                                    &UGlobVar::ScriptsFolder, &UGlobVar::ScriptIniFile, &UGlobVar::ScriptBatchFile,
                                    &UGlobVar::ExtScenario})
            *folder = Saved.Texts[folder];
        USettings::sysBackupNum = Saved.BackupNum;
        USettings::EditorMode = Saved.EditorMode;
        ULocalTexts::strSaveFinish.clear();
        HostingTest::TearDown();
    }
    // Every file below the folder (relative path to text).
    static std::map<std::string, std::string> Tree(const std::string& folder) {
        // Folders themselves leave no entry, so an empty folder looks the same as a missing one,
        // and tests on existence ask UPlatFiles instead. The iterator does not descend into linked
        // folders, while a link to a file is listed under its own name with the text of its
        // target.
        std::map<std::string, std::string> files;
        // Iterating over a missing folder would throw, so it yields an empty map.
        if (!UPlatFiles::DirExists(folder)) return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), folder).generic_string()] =
                    TestSupport::ReadFile(entry.path().string());
        return files;
    }
    // Fills one entry of the game's file list by hand, because DeleteSavedGame, RevertSavedGame
    // and RenameSavedGame take an index into that list and not a path.
    void List(int32_t index, const std::string& file) { Game->FileList[size_t(index)].FileName = file; }

    std::string DemoFile;

private:
    // The member initialisers run when the fixture is constructed, which is before SetUp, so they
    // record the values from before this test changed them.
    struct {
        std::map<std::string*, std::string> Texts = {
            {&UGlobVar::SavesFolder, UGlobVar::SavesFolder},     {&UGlobVar::MPSavesFolder, UGlobVar::MPSavesFolder},
            {&UGlobVar::ScensFolder, UGlobVar::ScensFolder},     {&UGlobVar::ScriptsFolder, UGlobVar::ScriptsFolder},
            {&UGlobVar::ScriptIniFile, UGlobVar::ScriptIniFile}, {&UGlobVar::ScriptBatchFile, UGlobVar::ScriptBatchFile},
            {&UGlobVar::ExtScenario, UGlobVar::ExtScenario}};
        int32_t BackupNum = USettings::sysBackupNum;
        bool EditorMode = USettings::EditorMode;
    } Saved;
};

// The revert takes Backup1 into the game folder and moves Backup2 down to 1. The search for
// further backups ends at the missing 3, so Backup4 keeps its number and its "turn 7".
TEST_F(SavedGamesTest, RevertRestoresTheNewestBackupAndNumbersTheOthersDownToTheFirstGap) {
    // Backups 1, 2 and 4: 3 is missing.
    std::filesystem::rename(Dir.File("Saves/Demo/Backup3"), Dir.File("Saves/Demo/Backup4"));
    List(0, DemoFile);
    // Cleared first, so that the true value found below can only have been set by the revert.
    Game->FileListRefresh = false;
    Game->RevertSavedGame(0);
    const std::map<std::string, std::string> tree = Tree(Dir.File("Saves/Demo"));
    EXPECT_EQ(tree.at("Demo~AAA.trn"), "turn 9");
    // The backup holds no file for BOR, and the revert does not remove game files that the backup
    // lacks.
    EXPECT_EQ(tree.at("Demo~BOR.trn"), "now Demo~BOR.trn");
    EXPECT_EQ(tree.count("Demo - Turn9.tag"), 0u); // a tag file is not restored
    EXPECT_EQ(tree.at("Backup1/Demo~AAA.trn"), "turn 8");
    EXPECT_EQ(tree.count("Backup2/Demo~AAA.trn"), 0u);
    EXPECT_EQ(tree.at("Backup4/Demo~AAA.trn"), "turn 7");
    EXPECT_TRUE(Game->FileListRefresh);

    // Without Backup1 nothing changes.
    std::filesystem::remove_all(Dir.File("Saves/Demo/Backup1"));
    // Backup4 is still there at this point, so the comparison also shows that an older backup is
    // not taken in place of a missing first one.
    const auto before = Tree(Dir.File("Saves"));
    Game->RevertSavedGameFolder(DemoFile);
    EXPECT_EQ(Tree(Dir.File("Saves")), before);
}

TEST_F(SavedGamesTest, DeleteRemovesTheGameFolderWithItsBackups) {
    Dir.Write("Saves/Other/Other~AAA.trn", "other");
    List(0, DemoFile);
    // Neither a negative index nor an entry without a file name may lead to a deletion. The folder
    // is checked before the valid call, since afterwards it is gone in either case.
    Game->DeleteSavedGame(-1);
    Game->DeleteSavedGame(5); // an empty entry
    EXPECT_TRUE(UPlatFiles::DirExists(Dir.File("Saves/Demo")));
    Game->FileListRefresh = false;
    Game->DeleteSavedGame(0);
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Saves/Demo")));
    EXPECT_TRUE(UPlatFiles::FileExists(Dir.File("Saves/Other/Other~AAA.trn")));
    EXPECT_TRUE(Game->FileListRefresh);
}

TEST_F(SavedGamesTest, FoldersOutsideAGameFolderOfTheSavesAreNeverTouched) {
    Dir.Write("Saves/Top~AAA.trn", "top");
    Dir.Write("Saves/OldSaves/Old~AAA.trn", "old");
    Dir.Write("Saves/OldSaves/Backup1/Old~AAA.trn", "older");
    Dir.Write("Elsewhere/Game~AAA.trn", "mine");
    Dir.Write("Elsewhere/Backup1/Game~AAA.trn", "older");
    // By its text the path Saves/Link lies inside the saves folder, but it resolves to Elsewhere.
    // A check on the text alone would accept it.
    std::filesystem::create_directory_symlink(Dir.File("Elsewhere"), Dir.File("Saves/Link"));
    const auto saves = Tree(Dir.File("Saves"));
    // A snapshot of its own is needed because Tree does not descend into Saves/Link, so a change
    // behind the link would not show in the tree of the saves.
    const auto elsewhere = Tree(Dir.File("Elsewhere"));
    // Logged tells whether the refusal leaves a message: the paths that resolve to a place outside
    // the saves are reported, while the saves folder itself and a "...Saves" folder are passed
    // over silently.
    struct TCase {
        std::string File;
        bool Logged;
    };
    const TCase cases[] = {
        {Dir.File("Saves/Top~AAA.trn"), false},           // the saves folder itself
        {Dir.File("Saves/OldSaves/Old~AAA.trn"), false},  // a folder named "...Saves"
        {Dir.File("Elsewhere/Game~AAA.trn"), true},       // outside
        {Dir.File("Saves/Demo/../../Elsewhere/Game~AAA.trn"), true},
        {Dir.File("Saves/Link/Game~AAA.trn"), true},      // a link out of the saves
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        ClearLog();
        Game->RevertSavedGameFolder(c.File);
        Game->DeleteSavedGameFolder(c.File);
        EXPECT_EQ(Tree(Dir.File("Saves")), saves);
        EXPECT_EQ(Tree(Dir.File("Elsewhere")), elsewhere);
        // The message names the folder as the caller wrote it, with its ".." or link unresolved,
        // so cutting the path at the last slash gives the expected text.
        const std::string folder = c.File.substr(0, c.File.rfind('/'));
        const std::vector<std::string> expected =
            c.Logged ? std::vector<std::string>{Line(2, {"TGameSim.RevertSavedGameFolder", "Game directory doesn't exists", folder}),
                                                Line(2, {"TGameSim.DeleteSavedGameFolder", "Game directory doesn't exists", folder})}
                     : std::vector<std::string>{};
        std::vector<std::string> logged;
        for (const std::string& line : Log())
            if (line.find("Game directory") != std::string::npos) logged.push_back(line);
        EXPECT_EQ(logged, expected);
    }
    // A scenario in play (mode 0) touches no folder either.
    Game->GameFileMode = 0;
    // The same call with the same file would remove the folder in mode 2, so the mode alone is
    // what holds it back here.
    Game->DeleteSavedGameFolder(DemoFile);
    EXPECT_TRUE(UPlatFiles::DirExists(Dir.File("Saves/Demo")));
}

TEST_F(SavedGamesTest, ANewNameRenamesOnlyTheTitlePartOfEachFile) {
    List(3, DemoFile);
    Game->GameFileName = DemoFile;
    Game->SavedGameName = "Test";
    Game->RenameSavedGame(3);
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Saves/Demo")));
    std::map<std::string, std::string> expected;
    // Both titles have four letters, so cutting four off gives the old ending: "Test~AAA.trn" must
    // hold "now Demo~AAA.trn". "Test~DEMO.ord" shows that a title repeated after the "~" is kept.
    for (const std::string name : {"Test.hst", "Test~AAA.trn", "Test~BOR.trn", "Test~DEMO.ord"})
        expected[name] = "now Demo" + name.substr(4);
    expected["Replay_AAA.rpl"] = "now Replay_AAA.rpl";
    expected["Replay_Demo.rpl"] = "now Replay_Demo.rpl";
    for (int n = 1; n <= 3; ++n) {
        const std::string backup = "Backup" + std::to_string(n) + "/";
        expected[backup + "Test~AAA.trn"] = "turn " + std::to_string(10 - n);
        expected[backup + "Demo - Turn" + std::to_string(10 - n) + ".tag"] = "";
    }
    // Comparing the complete tree also catches files that were left out, doubled or renamed by
    // mistake, in the backups as well.
    EXPECT_EQ(Tree(Dir.File("Saves/Test")), expected);
    // The game in use follows its folder.
    EXPECT_EQ(Game->GameFileName, UPlatFiles::RealPath(Dir.File("Saves/Test")) + "/Test~AAA.trn");
}

TEST_F(SavedGamesTest, ACopyTakesTheFirstFreeNameAndLeavesTheGame) {
    const auto demo = Tree(Dir.File("Saves/Demo"));
    Dir.Write("Saves/Test/x.txt", "");
    Dir.Write("Saves/Test0/x.txt", "");
    Game->GameFileName = DemoFile;
    Game->SavedGameName = "Test";
    // Index -1 copies the game in GameFileName instead of renaming a listed one. Test and Test0
    // are taken, so the folder becomes Test1, while the files inside carry the plain title "Test".
    Game->RenameSavedGame(-1);
    EXPECT_EQ(Tree(Dir.File("Saves/Demo")), demo);
    const auto copy = Tree(Dir.File("Saves/Test1"));
    EXPECT_EQ(copy.at("Test~AAA.trn"), "now Demo~AAA.trn");
    EXPECT_EQ(copy.at("Backup2/Test~AAA.trn"), "turn 8");
    EXPECT_EQ(copy.at("Replay_Demo.rpl"), "now Replay_Demo.rpl");
    EXPECT_EQ(copy.size(), demo.size());
    // Unlike a rename, a copy leaves the game in use pointing at its old folder.
    EXPECT_EQ(Game->GameFileName, DemoFile);

    // A name leading out of the saves folder copies nothing.
    for (const char* name : {"../Out", "a/b", ".."}) {
        Game->SavedGameName = name;
        Game->RenameSavedGame(-1);
    }
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Out")));
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Saves/a")));
}

// Links inside a game folder lead elsewhere: a first backup that is a link
// to a folder outside, and a linked sub-folder and file beside the game
// files. Deleting the game removes the links as links, reverting takes
// nothing through them, renaming renames the links themselves and nothing
// behind them, and a copy leaves them out: the folder outside stays whole.
TEST_F(SavedGamesTest, LinksInAGameFolderAreNeverFollowed) {
    Dir.Write("Outside/Sub/Demo~AAA.trn", "outside turn");
    Dir.Write("Outside/Demo.hst", "outside host");
    const auto outside = Tree(Dir.File("Outside"));
    const auto linkAll = [&] {
        // The real Backup1 has to go first, since a link cannot be created where something already
        // exists.
        std::filesystem::remove_all(Dir.File("Saves/Demo/Backup1"));
        std::filesystem::create_directory_symlink(Dir.File("Outside"), Dir.File("Saves/Demo/Backup1"));
        std::filesystem::create_directory_symlink(Dir.File("Outside/Sub"), Dir.File("Saves/Demo/Linked"));
        std::filesystem::create_symlink(Dir.File("Outside/Demo.hst"), Dir.File("Saves/Demo/Demo~CCC.trn"));
    };
    linkAll();
    List(0, DemoFile);
    ClearLog();
    Game->RevertSavedGame(0);
    // Outside/Demo.hst holds "outside host", so a revert that followed the linked Backup1 would
    // have replaced this text.
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Saves/Demo/Demo.hst")), "now Demo.hst");
    EXPECT_TRUE(Has(Log(), Line(2, {"TGameSim.RevertSavedGameFolder", "The backup is a link, not reverted:",
                                    UPlatFiles::RealPath(Dir.File("Saves/Demo")) + "/Backup1"})));
    Game->SavedGameName = "Copy";
    Game->GameFileName = DemoFile;
    Game->RenameSavedGame(-1);
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Saves/Copy/Linked")));
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Saves/Copy/Backup1")));
    Game->SavedGameName = "Moved";
    // Entry 0 still names the Demo file, as the copy above left that game in place. This call
    // therefore renames the game itself.
    Game->RenameSavedGame(0);
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("Saves/Moved/Moved~CCC.trn")));
    EXPECT_EQ(Tree(Dir.File("Outside")), outside);
    // The list entry has to be set to the new path, because the rename took the Demo folder away.
    List(0, Dir.File("Saves/Moved/Moved~AAA.trn"));
    Game->DeleteSavedGame(0);
    EXPECT_FALSE(UPlatFiles::PathExists(Dir.File("Saves/Moved")));
    EXPECT_EQ(Tree(Dir.File("Outside")), outside);
}

// ---- Creation scripts ---------------------------------------------------------------------------

TEST_F(SavedGamesTest, ASingleCreationScriptActsOnceAndIsNotSaved) {
    // An empty script is enough: it runs without an error and counts as a built scenario. With no
    // batch file written, CheckScript uses this single one.
    Dir.Write("Scripts/Script.ini", "");
    Game->GameFileName = Dir.File("Scens/Built.scn");
    EXPECT_FALSE(Game->CheckScript()); // not in edit mode
    USettings::EditorMode = true;
    EXPECT_TRUE(Game->CheckScript());
    EXPECT_TRUE(Game->ScenarioScriptDone);
    EXPECT_TRUE(Game->ScenarioBuilt);
    EXPECT_EQ(Game->GameFileMode, 0);
    EXPECT_EQ(Game->CurrentFaction, Game->Factions()->Get(0));
    // ScenarioScriptDone is set by now, so later calls do nothing although the script file is
    // still there and edit mode is still on.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(Game->CheckScript());
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("Scens/Built.scn")));
    EXPECT_EQ(Game->Factions()->Count(), 2);
}

TEST_F(SavedGamesTest, ABatchOfTwoScriptsSavesEachAndEmptiesTheWorldBetweenThem) {
    Dir.Write("Scripts/One.ini", "");
    Dir.Write("Scripts/Two.ini", "");
    // A line leading out of the scripts folder is refused (an absolute
    // one names a file below the scripts folder, which is not there).
    Dir.Write("Outside.ini", "");
    // Notes.txt exists, so its absence cannot be why it is not run. Of the six lines just One.ini
    // and Two.ini lead to a save.
    Dir.Write("Scripts/scriptbatch.ini",
              "One.ini\r\nMissing.ini\r\nNotes.txt\r\n../Outside.ini\r\n" + Dir.File("Outside.ini") + "\r\nTwo.ini\r\n");
    Dir.Write("Scripts/Notes.txt", "");
    USettings::EditorMode = true;
    Game->GameFileName = Dir.File("Scens/Built.scn");
    ClearLog();
    EXPECT_TRUE(Game->CheckScript());
    EXPECT_FALSE(Game->CheckScript());
    EXPECT_TRUE(UPlatFiles::FileExists(Dir.File("Scens/Built.scn")));
    size_t saves = 0;
    // Both scripts save to the same Built.scn, so the file's existence cannot tell one save from
    // two. The comparison adds 1 for a matching log line and 0 otherwise.
    for (const std::string& line : Log()) saves += line.find("saved Built") != std::string::npos;
    EXPECT_EQ(saves, 2u);
    EXPECT_TRUE(Has(Log(), Line(2, {"TGameSim.CheckScript", "Script outside the scripts folder refused:",
                                    "../Outside.ini"})));
    // The second script started from an emptied world.
    EXPECT_EQ(Game->Factions()->Count(), 0);
}

TEST_F(SavedGamesTest, ACreationScriptRunsAndItsErrorsEmptyTheWorld) {
    // A registry number outside the registries is one error of the run.
    Dir.Write("Scripts/Script.ini", "RegActivate = 5000\r\n");
    USettings::EditorMode = true;
    Game->GameFileName = Dir.File("Scens/Built.scn");
    EXPECT_FALSE(Game->CheckScript());
    // The script counts as done even though it failed; ScenarioBuilt is the flag that tells
    // success from failure.
    EXPECT_TRUE(Game->ScenarioScriptDone);
    EXPECT_FALSE(Game->ScenarioBuilt);
    EXPECT_EQ(Game->Factions()->Count(), 0);
}

} // namespace
