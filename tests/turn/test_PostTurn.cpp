// The end of a hosted turn: the turn advance, the backup, the files of the
// next turn and the reload of the player's new turn file; the rows that
// abort it, the weather drawn every few turns, the events' history records,
// a hosted scenario rewritten, and the faults that end it without a reload.
#include "turn/TurnFilesTest.h"

#include "affairs/UFactionHistory.h"
#include "core/ULocalTexts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using PostTurnTest = TurnFilesTest;

constexpr int32_t Money = 0;

// The status text of a save that cannot be written, set for one test and
// put back after it.
class TSaveLockedText {
public:
    TSaveLockedText() { ULocalTexts::strSaveLocked = "The files are locked"; }
    ~TSaveLockedText() { ULocalTexts::strSaveLocked = FSaved; }
    TSaveLockedText(const TSaveLockedText&) = delete;
    TSaveLockedText& operator=(const TSaveLockedText&) = delete;

private:
    const std::string FSaved = ULocalTexts::strSaveLocked;
};

TEST_F(PostTurnTest, ATurnEndsWithTheNextTurnsFilesItsBackupAndThePlayersNewTurnLoaded) {
    TFaction* player = Game->Factions()->Get(0);
    player->SetResource(Money, 250);
    player->OneTurnModifiers = "Guards*forcedmarchmod*&-1&10|";
    WriteLines(GameFile("Campaign~BOR.ord"), OrdersOf(0, 3));
    StartHosting();

    ASSERT_TRUE(Host().PostHostProcess());
    EXPECT_EQ(Game->CurrentTurn, 4);
    EXPECT_EQ(Game->GameFileName, GameFile("Campaign~BOR.trn"));
    EXPECT_EQ(Game->GameFileMode, 2);
    ASSERT_NE(Game->CurrentFaction, nullptr);
    EXPECT_EQ(Game->CurrentFaction->UID, 5);
    EXPECT_EQ(Game->CurrentFaction->OneTurnModifiers, "");
    EXPECT_EQ(Game->CurrentFaction->History->GetOverTurnsData(1104, 4), 250);
    EXPECT_EQ(Host().OrderFactions->Count(), 0);
    EXPECT_TRUE(Game->CursorStack.Count() == 0);

    EXPECT_EQ(Entries(Folder()),
              (std::vector<std::string>{"Backup1", "Campaign.hst", "Campaign~AAA.trn", "Campaign~BOR.trn"}));
    EXPECT_EQ(Entries(GameFile("Backup1")),
              (std::vector<std::string>{"Campaign - Turn3.tag", "Campaign.hst", "Campaign~AAA.ord", "Campaign~BOR.ord"}));

    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine(" Starting PostHostProcess")));
    const auto ended = [](const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0 && l.size() > 3 && l.substr(l.size() - 3) == " ms";
        });
    };
    EXPECT_TRUE(ended(host, HostLine("Ended Hosting Phase ")));
    EXPECT_TRUE(ended(Log(), Line(0, {"Ended Hosting Phase"}) + " "));
    EXPECT_TRUE(Aborts().empty());
}

TEST_F(PostTurnTest, WithTheHostFileAloneThePlayerReloadsTheHostFile) {
    USettings::sysNFS = true;
    StartHosting();
    ASSERT_TRUE(Host().PostHostProcess());
    EXPECT_EQ(Game->GameFileName, GameFile("Campaign.hst"));
    EXPECT_EQ(Game->GameFileMode, 2);
    EXPECT_EQ(Game->CurrentTurn, 4);
    EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"Backup1", "Campaign.hst"}));
}

TEST_F(PostTurnTest, TheRowsStandInTheirOrderUnderTheirTraceStepAndAbortNames) {
    // Every row: its trace name, the step number it sets and the name its
    // failure aborts under (row 8, the loyalty conversion, never fails).
    struct Row {
        std::string Trace;
        int32_t Step;
        std::string Abort;
    };
    const std::vector<Row> expected = {
        {"PerformStratRedeployments", 10, "PostHostProcess: PerformStratRedeployments"},
        {"UpdateEntrenchments", 14, "PostHostProcess : UpdateEntrenchments "},
        {"CheckUnFixation", 14, "PostHostProcess: CheckUnFixation"},
        {"CheckAutoDismiss", 15, "PostHostProcess: CheckAutoDismiss"},
        {"CheckAutoRaise", 20, "PostHostProcess: CheckAutoRaise"},
        {"DoUnitsSpawningFromAbi", 40, "PostHostProcess: DoUnitsSpawningFromAbi"},
        {"CalcGroupsActivations", 45, "PostHostProcess: CalcGroupsActivations"},
        {"ConvertLoyalties", 70, "PostHostProcess: ConvertLoyalties"},
        {"CheckSeniority", 80, "PostHostProcess: CheckSeniority"},
        {"CheckMortality", 85, "PostHostProcess: CheckMortality"},
        {"CleanupTempGarrisons", 86, "PostHostProcess: CleanupTempGarrisons"},
        {"CalcWeatherPatterns", 186, "PostHostProcess: CalcWeatherPatterns"},
        {"pre Events", 190, "PostHostProcess: CheckEvents"},
        {"CheckResearch", 192, "PostHostProcess: CheckResearch"},
        {"MakeDiplomatsGain", 195, "PostHostProcess: MakeDiplomatsGain"},
        {"ResetGenericOptionsTransaction", 196, "PostHostProcess: ResetGenericOptionsTransaction"},
        {"CheckConscriptsOfficersVariation", 200, "PostHostProcess: CheckConscriptsVariation"},
        {"CheckPowerConsumption", 210, "PostHostProcess: CheckPowerConsumption"},
        {"CheckMerchandisesConversion", 220, "PostHostProcess: CheckMerchandisesConversion"},
        {"CheckMerchandisesWastage", 230, "PostHostProcess: CheckMerchandisesWastage"},
        {"CheckForInternalCrisis", 235, "PostHostProcess: CheckForInternalCrisis"},
        {"CheckPoliticalSystem", 240, "PostHostProcess: CheckPoliticalSystem"},
        {"CheckVictory", 250, "PostHostProcess: CheckVictory"},
        {"NormalizeRegionalData", 310, "PostHostProcess: NormalizeRegionalData"},
        {"CheckLoyaltyEffects", 320, "PostHostProcess: CheckLoyaltyEffects"},
        {"ChangeStrucOwner", 330, "MakeStep:ChangeStrucOwner - PostProcess"},
        {"CheckEjectOrCaptureFleets", 335, "MakeStep:CheckEjectOrCaptureFleets - PostProcess"},
        {"UpdateVariousGameObjects", 340, "PostHostProcess: ResetGameObjects"},
    };
    const std::vector<THost::TPostTurnRow> rows = THost::DefaultPostTurnRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].TraceName, expected[r].Trace) << r;
        EXPECT_EQ(rows[r].Step, expected[r].Step) << r;
        EXPECT_EQ(rows[r].AbortName.empty() ? "PostHostProcess: " + rows[r].TraceName : rows[r].AbortName,
                  expected[r].Abort)
            << r;
    }
}

TEST_F(PostTurnTest, AFailedRowAbortsUnderItsNameWithoutFiles) {
    const std::vector<std::pair<size_t, std::string>> rows = {
        {0, "PostHostProcess: PerformStratRedeployments"},
        {1, "PostHostProcess : UpdateEntrenchments "},
        {11, "PostHostProcess: CalcWeatherPatterns"},
        {12, "PostHostProcess: CheckEvents"},
        {16, "PostHostProcess: CheckConscriptsVariation"},
        {25, "MakeStep:ChangeStrucOwner - PostProcess"},
        {26, "MakeStep:CheckEjectOrCaptureFleets - PostProcess"},
        {27, "PostHostProcess: ResetGameObjects"},
    };
    for (const auto& [row, name] : rows) {
        SCOPED_TRACE(name);
        UPlatFiles::RemoveTree(Folder());
        UPlatFiles::CreateDirs(Folder());
        NewGame();
        StartHosting();
        ASSERT_EQ(Host().PostTurnRows.size(), 28u);
        Host().PostTurnRows[row].Run = [](THost&) { return false; };

        EXPECT_FALSE(Host().PostHostProcess());
        EXPECT_EQ(Aborts(), std::vector<std::string>{Abort(name)});
        EXPECT_FALSE(Host().Processing);
        EXPECT_FALSE(Game->GameLoaded);
        // The computer's order file of the turn stays; no file of the next turn.
        EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"Campaign.hst", "Campaign~AAA.ord"}));
    }
}

TEST_F(PostTurnTest, TheWeatherIsDrawnOnTurnsThatAreMultiplesOfTheSupplyFrequency) {
    struct TCase {
        int32_t Frequency, Turn;
        bool Drawn;
    };
    for (const TCase& c : std::vector<TCase>{{1, 3, true}, {1, 4, true}, {2, 3, false}, {2, 4, true}, {0, 3, true}}) {
        SCOPED_TRACE(std::to_string(c.Frequency) + " on turn " + std::to_string(c.Turn));
        USettings::rulSupplyFrequency = c.Frequency;
        Game->CurrentTurn = c.Turn;
        UPlatFiles::DeleteFile(Dir.File("host.txt"));
        EXPECT_TRUE(Host().CalcWeatherPatterns());
        const std::vector<std::string> host = HostLog();
        EXPECT_EQ(Has(host, HostLine("Starting CalcWeatherPatterns")), c.Drawn);
        EXPECT_EQ(Has(host, HostLine("Ending CalcWeatherPatterns")), c.Drawn);
    }
}

TEST_F(PostTurnTest, TheEventsRecordsCancelOutWhenTheEventsDoNotRun) {
    Game->Factions()->Get(0)->SetResource(Money, 250);
    StartHosting();
    Host().SpeedHostingLevel = 2;
    ASSERT_TRUE(Host().PostHostProcess());
    TFaction* player = Game->CurrentFaction;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->History->GetOverTurnsData(500 + Money, 3), 0);
    EXPECT_EQ(Game->CurrentTurn, 4);
}

TEST_F(PostTurnTest, AHostedScenarioIsRewrittenInPlaceOfBackupsAndTurnFiles) {
    std::vector<std::string> lines;
    ASSERT_TRUE(Game->Serialize(&lines, nullptr));
    WriteLines(GameFile("Campaign.scn"), lines);
    Game->GameFileName = GameFile("Campaign.scn");
    Game->GameFileMode = 0;
    Game->GameLoaded = true;
    ASSERT_TRUE(Host().StartProcess());
    EXPECT_FALSE(Host().WriteTurnFiles);

    ASSERT_EQ(lines[2], "3");
    ASSERT_TRUE(Host().PostHostProcess());
    EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"Campaign.scn"});
    // The scenario now stands at the next turn.
    lines.clear();
    UGlobProc::LoadTextFile(GameFile("Campaign.scn"), lines);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{Gamesim}");
    EXPECT_EQ(lines[2], "4");
    EXPECT_EQ(Game->CurrentTurn, 4);
}

TEST_F(PostTurnTest, AMissingGameFolderEndsTheTurnWithoutFilesOrReload) {
    USettings::FullDebug = true;
    StartHosting();
    UPlatFiles::RemoveTree(Folder());

    EXPECT_FALSE(Host().PostHostProcess());
    EXPECT_TRUE(Has(Log(), Line(3, {"THost.PostHostProcess", "Game directory doesn't exists", Folder() + "/"})));
    EXPECT_FALSE(UPlatFiles::PathExists(Folder()));
    EXPECT_EQ(Game->GameFileMode, 1);
    EXPECT_EQ(Game->CursorStack.Count(), 0);
}

TEST_F(PostTurnTest, ANewTurnFileThatCannotBeReadEndsTheTurnAsAFailure) {
    StartHosting();
    // Something spoils the player's new turn file as soon as it is written
    // (under its temporary name, before it lands).
    THost::MessagePump = [this] {
        const std::string file = GameFile("Campaign~BOR.trn.part");
        if (UPlatFiles::FileExists(file) && TestSupport::ReadFile(file) != "spoilt") UPlatFiles::WriteFile(file, "spoilt");
    };

    EXPECT_FALSE(Host().PostHostProcess());
    const std::string failure = Line(2, {"THost.PostHostProcess", "Exception caught:",
                                         "Unreadable turn file " + GameFile("Campaign~BOR.trn"), "DebugStep:", "460"});
    EXPECT_TRUE(Has(Log(), failure));
    EXPECT_EQ(Game->CursorStack.Count(), 0);
}

// The files of the next turn land as one set: a full disk at any file of it
// (the host file, a turn file, a copy into the new backup, the tag file), a
// folder in the place of a turn file or a backup that is not a folder ends
// the turn as a failure with the game folder and its backups as they were,
// the player's new turn not read. Hosting again from the same files once
// the cause is gone hosts the turn.
TEST_F(PostTurnTest, ATurnWhoseFilesCannotAllBeWrittenLeavesTheGameFolderAsItWas) {
    const TSaveLockedText lockedText;
    struct TCase {
        const char* Name;
        std::string FullAt;  // the file whose writes find the disk full
        std::string Blocker; // a folder, or "file:" and a file, set in place of a game file
        std::vector<std::string> Failure;
    };
    const std::string noSpace = "No space left on device";
    const std::vector<TCase> cases = {
        {"host file", "Campaign.hst.part", "",
         {"THost.GenerateTurnFiles", "Unable to write", GameFile("Campaign.hst"), noSpace}},
        {"the player's turn file", "Campaign~BOR.trn.part", "",
         {"THost.GenerateTurnFiles", "Unable to write", GameFile("Campaign~BOR.trn"), noSpace}},
        {"another faction's turn file", "Campaign~AAA.trn.part", "",
         {"THost.GenerateTurnFiles", "Unable to write", GameFile("Campaign~AAA.trn"), noSpace}},
        {"the copy of the host file", "Backup.part/Campaign.hst", "",
         {"THost.RotateBackups", "Unable to copy", GameFile("Campaign.hst"), noSpace}},
        {"the journal of the landing", THost::LandingJournal, "",
         {"THost.RotateBackups", "Unable to write", GameFile(THost::LandingJournal), noSpace}},
        {"the tag file", ".tag", "",
         {"THost.RotateBackups", "Unable to write", GameFile("Backup.part/Campaign - Turn3.tag"), noSpace}},
        {"a folder in the place of a turn file", "", "Campaign~AAA.trn",
         {"THost.GenerateTurnFiles", "Unable to write", GameFile("Campaign~AAA.trn"), UPlatFiles::ErrorText(EISDIR)}},
        {"a file in the place of the second backup", "", "file:Backup2",
         {"THost.CheckBackupFolders", "A backup is not a folder:", GameFile("Backup2")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NewGame();
        UPlatFiles::RemoveTree(Folder());
        Dir.Write("Game/Backup1/old", "older turn");
        if (c.Blocker.rfind("file:", 0) == 0)
            Dir.Write("Game/" + c.Blocker.substr(5), "not a folder");
        else if (!c.Blocker.empty())
            UPlatFiles::CreateDirs(GameFile(c.Blocker));
        WriteLines(GameFile("Campaign~BOR.ord"), OrdersOf(0, 3));
        StartHosting();
        // As before the turn: the computer's order file its AI wrote for it
        // goes with the turn.
        auto before = Tree(Folder());
        before.erase("Campaign~AAA.ord");
        FullDiskAt = c.FullAt;
        UPlatFiles::SyncedWriteFault = &FullDisk;
        EXPECT_FALSE(Host().PostHostProcess());
        UPlatFiles::SyncedWriteFault = nullptr;

        EXPECT_EQ(Tree(Folder()), before);
        const std::vector<std::string> log = Log();
        EXPECT_TRUE(Has(log, Line(2, c.Failure)));
        EXPECT_TRUE(Has(log, Line(2, {"THost.PostHostProcess", "The files of the next turn were not written"})));
        EXPECT_EQ(Game->GameFileName, GameFile("Campaign.hst"));
        EXPECT_EQ(Game->CursorStack.Count(), 0);

        // The cause gone, the same files host the turn.
        if (!c.Blocker.empty()) {
            UPlatFiles::DeleteFile(GameFile(c.Blocker.substr(c.Blocker.rfind(':') + 1)));
            UPlatFiles::RemoveTree(GameFile(c.Blocker));
        }
        // The player's turn file, at turn 3, loaded again.
        LoadTurnFile();
        Game->CurrentTurn = 3;
        ASSERT_TRUE(Host().StartProcess());
        ASSERT_TRUE(Host().PostHostProcess());
        EXPECT_EQ(Game->CurrentTurn, 4);
        EXPECT_EQ(Game->GameFileName, GameFile("Campaign~BOR.trn"));
        EXPECT_EQ(Entries(GameFile("Backup1")),
                  (std::vector<std::string>{"Campaign - Turn3.tag", "Campaign.hst", "Campaign~AAA.ord", "Campaign~BOR.ord"}));
        EXPECT_EQ(Entries(GameFile("Backup2")), std::vector<std::string>{"old"});
        EXPECT_FALSE(UPlatFiles::PathExists(GameFile("Campaign~BOR.ord")));
    }
}

TEST_F(PostTurnTest, AMultiplayerTurnShowsItsNoticeAndTheOutlinerOpensAfterwards) {
    const bool savedOutliner = USettings::inoArmyOutlinerDefined;
    USettings::inoArmyOutlinerDefined = true;
    Game->MultiplayerGame = true;
    StartHosting();

    const bool done = Host().PostHostProcess();
    USettings::inoArmyOutlinerDefined = savedOutliner;
    ASSERT_TRUE(done);
    EXPECT_EQ(Game->DialogText, "#LOC Creating Game Data...");
    const std::vector<std::string> log = Log();
    EXPECT_TRUE(Has(log, Line(0, {"TGameStatesHandler.ShowYesNoDialog", "True", "purpose", "12", "answered", "False"})));
    EXPECT_TRUE(Has(log, Line(0, {"TGameStatesHandler.ShowArmyOutliner", "True"})));
    EXPECT_TRUE(ZUProcUtils::DetectFileKind(GameFile("Campaign~BOR.trn")) == ZUProcUtils::FileKindZip);
}

} // namespace
