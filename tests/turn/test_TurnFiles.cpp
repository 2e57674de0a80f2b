// The files of the next turn: the host file and the turn files in plain or
// zip form as the settings and the game's kind ask, the factions left
// without a turn file, a new game's first state, the rotated backups, a
// locked file and the inputs that cannot be hosted.
#include "turn/TurnFilesTest.h"

#include "core/UGlobProc.h"
#include "core/ULineView.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace {

// What a game file holds after the files were written: p plain, z zipped,
// s the stale text left from before.
using TFileKinds = std::map<std::string, char>;

char KindOf(const std::string& file) {
    if (TestSupport::ReadFile(file) == "stale") return 's';
    return ZUProcUtils::DetectFileKind(file) == ZUProcUtils::FileKindZip ? 'z' : 'p';
}

class NextTurnFilesTest : public TurnFilesTest {
protected:
    // A new game in the emptied game folder, hosted from "Campaign.hst",
    // single-player or multiplayer, with the zip and host-file-only settings.
    void RenewGame(bool multiplayer, bool useZip, bool hostFileOnly) {
        UPlatFiles::RemoveTree(Folder());
        UPlatFiles::CreateDirs(Folder());
        NewGame();
        Game->GameFileName = GameFile("Campaign.hst");
        Game->GameFileMode = 1;
        Game->MultiplayerGame = multiplayer;
        USettings::UseZip = useZip;
        USettings::sysNFS = hostFileOnly;
    }
};

TEST_F(NextTurnFilesTest, TheFilesOfTheNextTurnFollowTheSettingsAndTheGamesKind) {
    struct TCase {
        const char* Name;
        bool UseZip, Editor, NFS, NoFileForAI, Multiplayer, Passive;
        TFileKinds Files;
    };
    const std::vector<TCase> cases = {
        {"plain", false, false, false, false, false, false,
         {{"Campaign.hst", 'p'}, {"Campaign~AAA.trn", 'p'}, {"Campaign~BOR.trn", 'p'}}},
        {"zipped", true, false, false, false, false, false,
         {{"Campaign.hst", 'z'}, {"Campaign~AAA.trn", 'z'}, {"Campaign~BOR.trn", 'z'}}},
        {"zip setting in the editor", true, true, false, false, false, false,
         {{"Campaign.hst", 'p'}, {"Campaign~AAA.trn", 'p'}, {"Campaign~BOR.trn", 'p'}}},
        {"multiplayer in the editor", true, true, false, false, true, false,
         {{"Campaign.hst", 'p'}, {"Campaign~AAA.trn", 'z'}, {"Campaign~BOR.trn", 'z'}}},
        {"multiplayer without zip", false, false, false, false, true, false,
         {{"Campaign.hst", 'p'}, {"Campaign~AAA.trn", 'z'}, {"Campaign~BOR.trn", 'z'}}},
        {"host file only", false, false, true, false, false, false,
         {{"Campaign.hst", 'p'}, {"Campaign~AAA.trn", 's'}}},
        {"no turn file for the computer", false, false, false, true, false, false,
         {{"Campaign.hst", 'p'}, {"Campaign~BOR.trn", 'p'}}},
        {"no turn file for the computer, multiplayer", false, false, false, true, true, false,
         {{"Campaign.hst", 'p'}, {"Campaign~AAA.trn", 'z'}, {"Campaign~BOR.trn", 'z'}}},
        {"passive faction", false, false, false, false, false, true,
         {{"Campaign.hst", 'p'}, {"Campaign~BOR.trn", 'p'}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RenewGame(c.Multiplayer, c.UseZip, c.NFS);
        Dir.Write("Game/Campaign~AAA.trn", "stale");
        Game->Factions()->Get(1)->Passive = c.Passive ? 1 : 0;
        USettings::EditorMode = c.Editor;
        USettings::rulNoTurnFileForAI = c.NoFileForAI;
        ClearLog();

        EXPECT_TRUE(Host().GenerateTurnFiles(Folder()));
        TFileKinds found;
        for (const std::string& name : Entries(Folder())) found[name] = KindOf(GameFile(name));
        EXPECT_EQ(found, c.Files);
        EXPECT_EQ(UGlobVar::GameFolder, Folder() + "/");
        EXPECT_FALSE(Host().WritingHostFile);
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(TurnFilesTest, EachFileHoldsTheWorldAsItsReaderMaySeeIt) {
    Game->GameFileName = GameFile("Campaign.hst");
    Game->GameFileMode = 1;
    USettings::UseZip = true;
    ASSERT_TRUE(Host().GenerateTurnFiles(Folder()));

    std::vector<std::string> expected;
    Host().WritingHostFile = true;
    ASSERT_TRUE(Game->Serialize(&expected, nullptr));
    Host().WritingHostFile = false;
    EXPECT_EQ(GameLines(GameFile("Campaign.hst")), expected);
    for (int32_t i = 0; i < 2; ++i) {
        TFaction* faction = Game->Factions()->Get(i);
        SCOPED_TRACE(faction->GetFactionFileID());
        expected.clear();
        Host().TurnFileFactionUID = faction->UID;
        ASSERT_TRUE(Game->Serialize(&expected, faction));
        Host().TurnFileFactionUID = -1;
        EXPECT_EQ(GameLines(GameFile("Campaign~" + faction->GetFactionFileID() + ".trn")), expected);
    }
    // Reading leaves no unpacked text behind.
    EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"Campaign.hst", "Campaign~AAA.trn", "Campaign~BOR.trn"}));
}

// The game files are all written whole under temporary names first and
// only then renamed over the files, one after the other: a turn whose writer
// is killed while writing leaves every file as the last turn left it; one
// killed while they land leaves every file whole, those landed this turn's.
namespace KilledWriter {
std::string File;
int32_t Stage = 0;
void Probe(const std::string& file, int32_t stage) {
    if (stage == Stage && file == File) std::_Exit(9);
}
} // namespace KilledWriter

TEST_F(NextTurnFilesTest, AWriterKilledAtAnyPointLeavesEveryGameFileWhole) {
    struct TCase {
        const char* Name;
        bool UseZip;
        // Where the writer dies: the file (a faction number, or -1 for the
        // host file) at stage 0 (before it is written), 1 (written under
        // its temporary name) or 2 (about to land).
        int32_t Faction, Stage;
        // The files of this turn (n) and of the turn before (o): host file,
        // first and second faction's turn file.
        const char* Expected;
    };
    const std::vector<TCase> cases = {
        {"between the host file and the turn files", false, 0, 0, "ooo"},
        {"host file written, not renamed", false, -1, 1, "ooo"},
        {"the last turn file written, not renamed", false, 1, 1, "ooo"},
        {"zipped: the last turn file packed, not renamed", true, 1, 1, "ooo"},
        {"the host file landed, not the turn files", false, 0, 2, "noo"},
        {"zipped: all but the last file landed", true, 1, 2, "nno"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RenewGame(false, c.UseZip, false);
        std::vector<std::string> files = {"Campaign.hst"};
        for (int32_t i = 0; i < 2; ++i)
            files.push_back("Campaign~" + Game->Factions()->Get(i)->GetFactionFileID() + ".trn");
        ASSERT_TRUE(Host().GenerateTurnFiles(Folder()));
        std::vector<std::vector<std::string>> before, after;
        for (const std::string& file : files) before.push_back(GameLines(GameFile(file)));
        // This turn's files, written whole elsewhere.
        Game->CurrentTurn += 1;
        const std::string whole = Dir.File("Whole");
        UPlatFiles::RemoveTree(whole);
        UPlatFiles::CreateDirs(whole);
        ASSERT_TRUE(Host().GenerateTurnFiles(whole));
        for (const std::string& file : files) after.push_back(GameLines(whole + "/" + file));
        ASSERT_NE(before[0], after[0]);

        KilledWriter::File = GameFile(files[size_t(c.Faction + 1)]);
        KilledWriter::Stage = c.Stage;
        THost::GameFileWriterProbe = &KilledWriter::Probe;
        EXPECT_EXIT(Host().GenerateTurnFiles(Folder()), ::testing::ExitedWithCode(9), "");
        THost::GameFileWriterProbe = nullptr;
        for (size_t f = 0; f < files.size(); ++f) {
            SCOPED_TRACE(files[f]);
            const std::vector<std::string> lines = GameLines(GameFile(files[f]));
            EXPECT_EQ(lines, c.Expected[f] == 'n' ? after[f] : before[f]);
        }
    }
}

// The lines of a faction block read the same in every file but for the
// password, which only the host file and the faction's own file carry; and
// what a faction holds when the files are written is what they read, also
// after it changed since the last files.
TEST_F(TurnFilesTest, EachFileCarriesOnlyItsOwnPasswordAndTheFactionsAsTheyNowAre) {
    Game->GameFileName = GameFile("Campaign.hst");
    Game->GameFileMode = 1;
    Host().Hosting = true;
    TFaction* player = Game->CurrentFaction;
    TFaction* other = Game->Factions()->Get(0) == player ? Game->Factions()->Get(1) : Game->Factions()->Get(0);
    other->Password = "secret";
    const auto count = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    for (int32_t run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first files" : "after the faction changed");
        if (run == 1) {
            // A slot before the password and one after it.
            other->Objectives.Add(4321, 87);
            other->StructurePool.Add(8765, 3);
        }
        ASSERT_TRUE(Host().GenerateTurnFiles(Folder()));
        // The clear password is kept as its digest.
        ASSERT_NE(other->Password, "secret");
        const struct {
            std::string File;
            TFaction* Viewer;
            bool Password;
        } cases[] = {
            {"Campaign.hst", nullptr, true},
            {"Campaign~" + other->GetFactionFileID() + ".trn", other, true},
            {"Campaign~" + player->GetFactionFileID() + ".trn", player, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.File);
            const std::vector<std::string> lines = GameLines(GameFile(c.File));
            EXPECT_EQ(count(lines, other->Password), c.Password ? 1 : 0);
            EXPECT_EQ(count(lines, "4321|87|"), run);
            EXPECT_EQ(count(lines, "8765|3|"), run);
            std::vector<std::string> expected;
            Host().WritingHostFile = c.Viewer == nullptr;
            Host().TurnFileFactionUID = c.Viewer ? c.Viewer->UID : -1;
            ASSERT_TRUE(Game->Serialize(&expected, c.Viewer));
            Host().WritingHostFile = false;
            Host().TurnFileFactionUID = -1;
            EXPECT_EQ(lines, expected);
        }
    }
    Host().Hosting = false;
}

TEST_F(TurnFilesTest, ANewGameGetsItsAILevelsSeedWeatherAndCohesionBeforeItsFiles) {
    Game->GameFileName = GameFile("Campaign.scn");
    Game->GameFileMode = 0;
    USettings::DiffLevel = 3;
    Defs->GetByTag("AAA")->IsMajor = false; // AAA: a minor nation played by the computer
    TFaction* human = Game->Factions()->Get(0);
    TFaction* computer = Game->Factions()->Get(1);
    TGroup* group = StackOf(human, 1, {Brigade});
    TSubUnit* element = group->GetUnit(0)->GetSubUnit(0);
    element->SetCohesion(40);
    const int32_t expectedCohesion = 40 + element->MaxCohesion() - element->GetModel()->Cohesion;
    ClearLog();

    for (int32_t run = 0; run < 3; ++run) {
        Game->RandomSeed = 0;
        ASSERT_TRUE(Host().GenerateTurnFiles(Folder()));
        EXPECT_GE(Game->RandomSeed, 7953);
        EXPECT_LE(Game->RandomSeed, 12047);
        if (run == 0) {
            EXPECT_EQ(element->GetCohesion(), expectedCohesion);
        }
    }
    EXPECT_EQ(human->AILevel, 0);
    EXPECT_EQ(computer->AILevel, 3);
    EXPECT_TRUE(Has(HostLog(), HostLine("Starting CalcWeatherPatterns")));
    EXPECT_TRUE(UPlatFiles::FileExists(GameFile("Campaign.hst")));
    EXPECT_TRUE(UPlatFiles::FileExists(GameFile("Campaign~AAA.trn")));

    // Without the AI every faction is played by a person.
    USettings::AIActivated = false;
    ASSERT_TRUE(Host().GenerateTurnFiles(Folder()));
    EXPECT_EQ(computer->AILevel, 0);
}

TEST_F(TurnFilesTest, TheBackupsMoveUpAndTheFirstReceivesTheFolderAndItsOrders) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "twelve backups kept" : "no backup yet");
        UPlatFiles::RemoveTree(Folder());
        Dir.Write("Game/Campaign.hst", "host");
        Dir.Write("Game/Campaign~BOR.trn", "turn");
        Dir.Write("Game/Campaign~BOR.ord", "orders");
        if (earlier)
            for (int32_t n = 1; n <= 12; ++n) Dir.Write("Game/Backup" + std::to_string(n) + "/" + std::to_string(n), "");
        Game->GameFileName = GameFile("Campaign.hst");
        Game->CurrentTurn = 4;

        ASSERT_TRUE(Host().RotateBackups(Folder() + "/"));
        std::vector<std::string> folder = {"Backup1", "Campaign.hst", "Campaign~BOR.trn"};
        if (earlier) {
            folder = {"Backup1", "Backup10", "Backup11", "Backup12", "Backup2", "Backup3", "Backup4", "Backup5",
                      "Backup6", "Backup7", "Backup8", "Backup9", "Campaign.hst", "Campaign~BOR.trn"};
            for (int32_t n = 2; n <= 12; ++n)
                EXPECT_EQ(Entries(GameFile("Backup" + std::to_string(n))),
                          std::vector<std::string>{std::to_string(n - 1)});
        }
        EXPECT_EQ(Entries(Folder()), folder);
        EXPECT_EQ(Entries(GameFile("Backup1")), (std::vector<std::string>{"Campaign - Turn3.tag", "Campaign.hst",
                                                                          "Campaign~BOR.ord", "Campaign~BOR.trn"}));
        EXPECT_EQ(TestSupport::ReadFile(GameFile("Backup1/Campaign - Turn3.tag")), "");
        EXPECT_EQ(TestSupport::ReadFile(GameFile("Backup1/Campaign~BOR.ord")), "orders");
        EXPECT_EQ(TestSupport::ReadFile(GameFile("Backup1/Campaign.hst")), "host");
    }
}

// The new first backup is made whole before any backup moves: a copy or the
// tag file that cannot be written leaves the backups, the folder and its
// order files as they were. A backup that is not a folder is found before.
TEST_F(TurnFilesTest, ABackupThatCannotBeMadeLeavesEveryBackupAndOrderFileAsTheyWere) {
    struct TCase {
        const char* Name;
        std::string FullAt;
        const char* What;
        std::string Failed;
    };
    const std::vector<TCase> cases = {
        {"the copy of the host file", "Backup.part/Campaign.hst", "Unable to copy", "Campaign.hst"},
        {"the journal", THost::LandingJournal, "Unable to write", THost::LandingJournal},
        {"the tag file", ".tag", "Unable to write", "Backup.part/Campaign - Turn3.tag"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        UPlatFiles::RemoveTree(Folder());
        Dir.Write("Game/Campaign.hst", "host");
        Dir.Write("Game/Campaign~BOR.ord", "orders");
        for (int32_t n = 1; n <= 12; ++n) Dir.Write("Game/Backup" + std::to_string(n) + "/" + std::to_string(n), "");
        Game->GameFileName = GameFile("Campaign.hst");
        Game->CurrentTurn = 4;
        const auto before = Tree(Folder());
        ClearLog();
        FullDiskAt = c.FullAt;
        UPlatFiles::SyncedWriteFault = &FullDisk;
        EXPECT_TRUE(THost::CheckBackupFolders(Folder() + "/"));
        EXPECT_FALSE(Host().RotateBackups(Folder() + "/"));
        UPlatFiles::SyncedWriteFault = nullptr;
        EXPECT_EQ(Tree(Folder()), before);
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Line(2, {"THost.RotateBackups", c.What, GameFile(c.Failed), "No space left on device"})}));
    }

    UPlatFiles::RemoveTree(Folder());
    Dir.Write("Game/Backup1", "a file");
    Dir.Write("Game/Backup2/old", "");
    ClearLog();
    EXPECT_FALSE(THost::CheckBackupFolders(Folder() + "/"));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"THost.CheckBackupFolders", "A backup is not a folder:", GameFile("Backup1")})}));
}

// A file that cannot be written, also at its retry, or a folder standing
// where a file goes, fails the whole set: no file lands, none is left under
// its temporary name, and the file is logged with the system's reason.
TEST_F(TurnFilesTest, AFileThatCannotBeWrittenLeavesNoFileOfTheSet) {
    struct TCase {
        const char* Name;
        std::string FullAt;  // the file whose writes find the disk full
        std::string Blocked; // the file a folder stands in place of
        std::string Failed, Reason;
    };
    const std::vector<TCase> cases = {
        {"the host file on a full disk", "Campaign.hst.part", "", "Campaign.hst", "No space left on device"},
        {"the last turn file on a full disk", "Campaign~AAA.trn.part", "", "Campaign~AAA.trn",
         "No space left on device"},
        {"a folder in the place of the player's turn file", "", "Campaign~BOR.trn", "Campaign~BOR.trn",
         UPlatFiles::ErrorText(EISDIR)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        UPlatFiles::RemoveTree(Folder());
        Dir.Write("Game/Campaign.hst", "old host file");
        if (!c.Blocked.empty()) UPlatFiles::CreateDirs(GameFile(c.Blocked));
        const std::vector<std::string> before = Entries(Folder());
        Game->GameFileName = GameFile("Campaign.hst");
        Game->GameFileMode = 1;
        ClearLog();
        FullDiskAt = c.FullAt;
        UPlatFiles::SyncedWriteFault = &FullDisk;
        EXPECT_FALSE(Host().GenerateTurnFiles(Folder()));
        UPlatFiles::SyncedWriteFault = nullptr;

        EXPECT_EQ(Entries(Folder()), before);
        EXPECT_EQ(TestSupport::ReadFile(GameFile("Campaign.hst")), "old host file");
        EXPECT_TRUE(Has(Log(), Line(2, {"THost.GenerateTurnFiles", "Unable to write", GameFile(c.Failed), c.Reason})));
        EXPECT_EQ(Host().TurnFileFactionUID, -1);
    }
}

TEST_F(TurnFilesTest, AMissingFolderOrATurnFileCannotBeHosted) {
    USettings::FullDebug = true;
    Game->GameFileName = GameFile("Campaign.hst");
    Game->GameFileMode = 1;
    EXPECT_FALSE(Host().GenerateTurnFiles(Dir.File("Gone")));
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(3, {"THost.GenerateTurnFiles", "Game directory doesn't exists", Dir.File("Gone")})});
    ClearLog();
    Game->GameFileMode = 2;
    EXPECT_FALSE(Host().GenerateTurnFiles(Folder()));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         3, {"THost.GenerateTurnFiles", "This data type can't be used for hosting, DataType:", "2"})});
    EXPECT_TRUE(Entries(Folder()).empty());
}

} // namespace
