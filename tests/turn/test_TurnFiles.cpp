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

// The player's turn text comes back as lines (for the reload) only when its
// file holds exactly that text, and then as reading the file gives them.
TEST_F(NextTurnFilesTest, ThePlayersTurnLinesComeBackOnlyWhenItsFileHoldsThem) {
    struct TCase {
        const char* Name;
        bool UseZip, Multiplayer, NFS, PassivePlayer, Locked;
        // The other faction's file identifier: "bor" names the player's file.
        const char* OtherFileID;
        bool Kept;
        // The least bytes each thread splits (0: as set): a few lines each
        // here, so that the text is split in runs on several threads.
        size_t SplitRunBytes = 0;
    };
    const std::vector<TCase> cases = {
        {"plain", false, false, false, false, false, "AAA", true},
        {"plain, split in runs", false, false, false, false, false, "AAA", true, 64},
        {"zipped", true, false, false, false, false, "AAA", false},
        {"multiplayer", false, true, false, false, false, "AAA", false},
        {"host file only", false, false, true, false, false, "AAA", false},
        {"passive player", false, false, false, true, false, "AAA", false},
        {"locked file", false, false, false, false, true, "AAA", false},
        {"written again by a later faction", false, false, false, false, false, "bor", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Defs->GetByTag("AAA")->FactionFileID = c.OtherFileID;
        RenewGame(c.Multiplayer, c.UseZip, c.NFS);
        if (c.Locked) UPlatFiles::CreateDirs(GameFile("Campaign~BOR.trn"));
        Game->Factions()->Get(0)->Passive = c.PassivePlayer ? 1 : 0;

        std::string kept = "before";
        TTextLines lines;
        TTagLines tags;
        UGlobProc::SplitIndexedLines("before", lines, tags);
        const size_t runBytes = THost::TurnSplitRunBytes;
        if (c.SplitRunBytes > 0) THost::TurnSplitRunBytes = c.SplitRunBytes;
        EXPECT_EQ(Host().GenerateTurnFiles(Folder(), &kept, &lines, &tags), !c.Locked);
        THost::TurnSplitRunBytes = runBytes;
        // The other files may still be landing; then they all land.
        EXPECT_TRUE(Host().FinishTurnFileSaves());
        EXPECT_TRUE(UPlatFiles::FileExists(GameFile("Campaign.hst")));
        EXPECT_EQ(UPlatFiles::FileExists(GameFile(std::string("Campaign~") + c.OtherFileID + ".trn")), !c.NFS);
        if (!c.Kept) {
            EXPECT_EQ(kept, "");
            EXPECT_EQ(lines.Text(), "");
            EXPECT_TRUE(lines.empty());
            EXPECT_TRUE(tags.Lines().empty());
            continue;
        }
        ASSERT_EQ(kept, GameFile("Campaign~BOR.trn"));
        EXPECT_EQ(lines.Text(), TestSupport::ReadFile(kept));
        TTextLines read;
        TTagLines readTags;
        THost::LoadGameFile(kept, read, readTags);
        EXPECT_GT(read.size(), 10u);
        EXPECT_EQ(lines.ToVector(), read.ToVector());
        EXPECT_EQ(tags.Lines(), readTags.Lines());
        EXPECT_EQ(tags.Base(), lines.Lines().data());
    }
    Defs->GetByTag("AAA")->FactionFileID = "AAA";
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

TEST_F(TurnFilesTest, AFileThatStaysLockedAfterItsRetryFailsTheWrite) {
    Game->GameFileName = GameFile("Campaign.hst");
    Game->GameFileMode = 1;
    // A folder in the place of the player's turn file cannot be written.
    UPlatFiles::CreateDirs(GameFile("Campaign~BOR.trn"));

    EXPECT_FALSE(Host().GenerateTurnFiles(Folder()));
    EXPECT_TRUE(UPlatFiles::FileExists(GameFile("Campaign.hst")));
    EXPECT_TRUE(UPlatFiles::FileExists(GameFile("Campaign~AAA.trn")));
    EXPECT_EQ(Host().TurnFileFactionUID, -1);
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
