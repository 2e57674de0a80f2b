// The player's game commands on a small game: saving the orders (name, turn
// line, too small, zipped), taking orders of the current turn only, ending the
// turn (edit mode, first turn, missing orders asked, passive factions, orders
// not written), loading a saved game and starting a new one (the last game
// played, the password of zipped games, the critical lines of the old pick
// windows).
#include "turn/HostingTest.h"

#include "core/UFileParser.h"
#include "core/ULocalTexts.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <optional>

namespace {

// Records what the commands ask of the interface and answers the yes/no
// dialog as the test says.
class TRecordingStates : public TGameStatesHandler {
public:
    // Two statuses are equal when text and duration both match, so a test can compare the whole
    // list in one expectation. The third argument of ShowStatusText is not recorded.
    struct TStatus {
        std::string Text;
        int32_t Milliseconds;
        bool operator==(const TStatus&) const = default;
    };
    std::vector<TStatus> Statuses;
    std::vector<int32_t> YesNoPurposes;
    std::vector<int32_t> StringEdits;
    // Starts as a refusal: unless a test sets ansYes, the question about missing orders is
    // answered no and the turn is not hosted.
    int32_t Answer = ansNo;

    void ShowStatusText(const std::string& text, int32_t milliseconds, int32_t) override {
        Statuses.push_back({text, milliseconds});
    }
    // The answer comes back whether the dialog is shown or hidden, but just the shown ones are
    // recorded. The caller's default, the last argument, is ignored here, while the headless
    // handler answers with it.
    int32_t ShowYesNoDialog(bool show, int32_t purpose, bool) override {
        if (show) YesNoPurposes.push_back(purpose);
        return Answer;
    }
    void ShowStringEdit(int32_t purpose, int32_t) override { StringEdits.push_back(purpose); }
};

class GameCommandsTest : public HostingTest {
protected:
    // The values overwritten here were copied into Saved when the fixture was constructed, which
    // happens before SetUp. The base runs first because Dir, used for the folders below, comes
    // from it.
    void SetUp() override {
        HostingTest::SetUp();
        UGameStatesHandler::SetGameStates(&States);
        UGlobVar::SettingsFolder = Dir.File("Settings");
        // Named but not created, unlike the two folders below. The tests of a new game expect
        // their files under it, so the command has to make the path itself.
        UGlobVar::SavesFolder = Dir.File("Saves");
        UGlobVar::ScensFolder = Dir.File("Scens");
        UGlobVar::ExtScenario = "scn";
        UPlatFiles::CreateDirs(UGlobVar::SettingsFolder);
        UPlatFiles::CreateDirs(UGlobVar::ScensFolder);
        ULocalTexts::strSaveTooSmall = "too small";
        // The byte \xA4 holds the place of a value: saving Campaign~BOR must show "saved
        // Campaign~BOR".
        ULocalTexts::strSaveFinish = "saved \xA4";
        ULocalTexts::strSaveLocked = "locked";
        ULocalTexts::strCantEndTurn = "cannot end";
        ULocalTexts::strZipWarningMessage = "password \xA4";
        USettings::UseZip = false;
        USettings::EditorMode = false;
        USettings::sysNFS = false;
        USettings::AIActivated = true;
        USettings::Password.clear();
        USettings::FullDebug = true;
    }
    // The handler is taken out first because States is a member and dies with the fixture, while
    // the global handler would go on pointing at it. GameFolder, Language and LastPlayedGame are
    // put back too, although SetUp leaves them alone, because loading a game or a single test
    // changes them.
    void TearDown() override {
        UGameStatesHandler::SetGameStates(nullptr);
        UGlobVar::SettingsFolder = Saved.SettingsFolder;
        UGlobVar::SavesFolder = Saved.SavesFolder;
        UGlobVar::ScensFolder = Saved.ScensFolder;
        UGlobVar::ExtScenario = Saved.ExtScenario;
        UGlobVar::GameFolder = Saved.GameFolder;
        for (std::string* text : {&ULocalTexts::strSaveTooSmall, &ULocalTexts::strSaveFinish,
                                  &ULocalTexts::strSaveLocked, &ULocalTexts::strCantEndTurn,
                                  &ULocalTexts::strZipWarningMessage})
            text->clear();
        USettings::UseZip = Saved.UseZip;
        USettings::EditorMode = Saved.EditorMode;
        USettings::sysNFS = Saved.NFS;
        USettings::AIActivated = Saved.AIActivated;
        USettings::Password = Saved.Password;
        USettings::Language = Saved.Language;
        USettings::LastPlayedGame = Saved.LastPlayedGame;
        HostingTest::TearDown();
    }

    // The stem is the one of the player's turn file, so Campaign~BOR.trn and Campaign~BOR.ord lie
    // side by side in the game's folder.
    std::string Orders() const { return Folder() + "/Campaign~BOR.ord"; }
    // Works for plain and zipped files alike: the saving test reads zipped orders through it and
    // still finds "{Faction}" as the first line.
    std::vector<std::string> LinesOf(const std::string& file) const {
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(file, lines);
        return lines;
    }
    // The lines written as a zip archive under the file's name, as the game
    // writes it with UseZip.
    static void WriteZipped(const std::string& file, const std::vector<std::string>& lines) {
        // For Campaign~BOR.trn the lines go to Campaign~BOR.tmp, the archive is made as
        // Campaign~BOR.trn.zip and then renamed to Campaign~BOR.trn. The result is an archive that
        // its name does not give away, so a reader has to look at the content.
        const std::string tmp = ZUProcUtils::CutLastExtension(file) + ".tmp";
        WriteLines(tmp, lines);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with whatever file is there.
        ASSERT_TRUE(UZulZip::AddToZip(tmp, file + ".zip", UZulZip::ArchivePassword(), false));
        ASSERT_TRUE(UPlatFiles::RenamePath(file + ".zip", file));
    }
    // The turn file of faction 5 as the host writes it, with the player's
    // password set to the given one while it is written.
    std::string WriteTurnFile(bool zipped, const std::string& password) {
        // The password stays set after the return. A test that wants to load under another one
        // must change it after this call, and a test that wants the same one need do nothing.
        USettings::Password = password;
        std::vector<std::string> lines;
        // An EXPECT, because the function returns a string and ASSERT macros work only in
        // functions returning void. The viewer passed is the first faction, which makes this a
        // turn file and not the whole world.
        EXPECT_TRUE(Game->Serialize(&lines, Game->Factions()->Get(0)));
        const std::string file = Folder() + "/Campaign~BOR.trn";
        if (zipped)
            WriteZipped(file, lines);
        else
            WriteLines(file, lines);
        return file;
    }
    // A key that is not in the file reads as the empty default, so "" means that nothing was
    // stored. The test of the failed new game relies on this.
    std::string GeneralOpt(const std::string& key) const {
        std::string value;
        TFileParser::Release();
        TFileParser::GetValue(UGlobVar::SettingsFolder + "/General.opt", key, "", true, value);
        return value;
    }
    // The turn host was started.
    bool Hosted() {
        // Compared as a prefix: the logged line may go on after "Turn", and what follows is
        // ignored. A start logged earlier would count as well, so a test that ends several turns
        // clears the log before each.
        const std::string start = Line(0, {"Starting Hosting Phase", "Turn"});
        const std::vector<std::string> log = Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }

    TRecordingStates States;

private:
    // The initialisers run while the fixture is constructed, and the test framework constructs a
    // new one for each test, so each test takes its own copy. A setting that is not listed here
    // has to be put back by the test that changes it, as is done with PauseAfterBattle.
    struct {
        std::string SettingsFolder = UGlobVar::SettingsFolder, SavesFolder = UGlobVar::SavesFolder,
                    ScensFolder = UGlobVar::ScensFolder, ExtScenario = UGlobVar::ExtScenario,
                    GameFolder = UGlobVar::GameFolder;
        bool UseZip = USettings::UseZip, EditorMode = USettings::EditorMode, NFS = USettings::sysNFS,
             AIActivated = USettings::AIActivated;
        std::string Password = USettings::Password, LastPlayedGame = USettings::LastPlayedGame;
        int32_t Language = USettings::Language;
    } Saved;
};

// ---- Save and orders ---------------------------------------------------------------------------

TEST_F(GameCommandsTest, SavingWritesTheOrdersUnderTheFileIdentifierWithTheCurrentTurn) {
    struct TCase {
        const char* Name;
        bool Zip, NFS;
        const char* GameFile;
    };
    for (const TCase& c : {TCase{"plain", false, false, "Campaign~BOR.trn"},
                           TCase{"zipped", true, false, "Campaign~BOR.trn"},
                           TCase{"host-file names", false, true, "Campaign.hst"}}) {
        SCOPED_TRACE(c.Name);
        // Orders and statuses left by the case before would let this one pass without saving
        // anything.
        UPlatFiles::DeleteFile(Orders());
        States.Statuses.clear();
        LoadTurnFile();
        // In the third case the game file is Campaign.hst, whose name holds no identifier to copy.
        // The orders must still come out as Campaign~BOR.ord.
        Game->GameFileName = Folder() + "/" + c.GameFile;
        USettings::UseZip = c.Zip;
        USettings::sysNFS = c.NFS;
        // Cleared by hand so that finding it true below shows that this save asked for the file
        // list to be read again.
        Game->FileListRefresh = false;
        ASSERT_TRUE(Game->SaveGame(false));

        // Faction 5's tag is BBB: its orders go where the host reads them.
        EXPECT_FALSE(UPlatFiles::FileExists(Folder() + "/Campaign~BBB.ord"));
        ASSERT_TRUE(UPlatFiles::FileExists(Orders()));
        EXPECT_EQ(ZUProcUtils::DetectFileKind(Orders()), c.Zip ? ZUProcUtils::FileKindZip : ZUProcUtils::FileKindPlain);
        // A zip archive begins with these four bytes. Looking at the raw content checks the result
        // without relying on DetectFileKind, which the line before uses.
        EXPECT_EQ(TestSupport::ReadFile(Orders()).substr(0, 4) == std::string("PK\x03\x04", 4), c.Zip);
        const std::vector<std::string> lines = LinesOf(Orders());
        ASSERT_GT(lines.size(), 16u);
        EXPECT_EQ(lines[0], "{Faction}");
        EXPECT_EQ(lines[16], "3");
        EXPECT_EQ(States.Statuses, (std::vector<TRecordingStates::TStatus>{{"saved Campaign~BOR", 3000}}));
        EXPECT_TRUE(Game->FileListRefresh);
        // No working file stays beside the orders.
        EXPECT_FALSE(UPlatFiles::FileExists(Folder() + "/Campaign~BOR.tmp"));
        EXPECT_FALSE(UPlatFiles::FileExists(Folder() + "/Campaign~BOR.zip"));
    }
}

// A save on a full disk, plain or zipped, also at its retry: the orders
// saved before stay whole, nothing is left beside them, and the file is
// logged with the system's reason.
int GameCommandsFullDisk(const std::string& path) { return path.find("Campaign~BOR") != std::string::npos ? ENOSPC : 0; }

TEST_F(GameCommandsTest, ASaveOnAFullDiskKeepsTheOrdersSavedBefore) {
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zipped" : "plain");
        LoadTurnFile();
        USettings::UseZip = zip;
        // The second pass must not find the orders of the first one, or the save that sets the
        // starting point would not be proved to have written them.
        UPlatFiles::DeleteFile(Orders());
        ASSERT_TRUE(Game->SaveGame(false));
        const std::string before = TestSupport::ReadFile(Orders());
        // The state must differ from the one saved. With equal orders, a save that went through
        // would leave the same bytes, and the comparison with the text before would prove nothing.
        Game->CurrentFaction->SetResource(0, 77);
        ClearLog();
        // The hook gets the path of a write and returns the error to fail with, or 0 to let it
        // pass. It matches the stem and not the .ord name, so working files such as
        // Campaign~BOR.tmp fail too. An EXPECT follows, so that the hook is removed even if the
        // save wrongly succeeds.
        UPlatFiles::SyncedWriteFault = &GameCommandsFullDisk;
        EXPECT_FALSE(Game->SaveGame(false));
        UPlatFiles::SyncedWriteFault = nullptr;
        EXPECT_EQ(TestSupport::ReadFile(Orders()), before);
        // The one entry is the orders file itself; a leftover .tmp or .zip would make it two.
        EXPECT_EQ(UPlatFiles::ListDir(Folder()).size(), 1u);
        EXPECT_TRUE(Has(Log(), Line(2, {"THost.SaveGameFile", "Unable to write", Orders(), "No space left on device"})));
    }
}

TEST_F(GameCommandsTest, NothingToSaveShowsTooSmallAndWritesNothing) {
    LoadTurnFile();
    Game->CurrentFaction = nullptr;
    EXPECT_FALSE(Game->SaveGame(false));
    EXPECT_EQ(States.Statuses, (std::vector<TRecordingStates::TStatus>{{"too small", 0}}));
    EXPECT_TRUE(UPlatFiles::ListDir(Folder()).empty());

    // No game loaded: nothing at all.
    States.Statuses.clear();
    // CurrentFaction is still null here, so the missing "too small" shows that the test for a
    // loaded game comes before the one for something to save.
    Game->GameLoaded = false;
    EXPECT_FALSE(Game->SaveGame(false));
    EXPECT_TRUE(States.Statuses.empty());
}

TEST_F(GameCommandsTest, EditModeSavesTheScenarioAsPlainTextEvenWithZip) {
    // The name points into the game's folder, yet the scenario is expected in ScensFolder: in edit
    // mode just the file's own name is kept. GameLoaded is set by hand because no file was read,
    // and without it the save would stop silently.
    Game->GameFileName = Folder() + "/Campaign.scn";
    Game->GameLoaded = true;
    USettings::EditorMode = true;
    USettings::UseZip = true;
    ASSERT_TRUE(Game->SaveGame(false));
    const std::string scenario = UGlobVar::ScensFolder + "/Campaign.scn";
    EXPECT_EQ(ZUProcUtils::DetectFileKind(scenario), ZUProcUtils::FileKindPlain);
    // An edited scenario is the whole game block, unlike a player's save, which begins with
    // "{Faction}".
    EXPECT_EQ(LinesOf(scenario).at(0), "{Gamesim}");
}

TEST_F(GameCommandsTest, AskingForANameOpensTheTextEntryOfASavedCopy) {
    LoadTurnFile();
    // The command reports success once the text entry of purpose 4 has been asked for. The empty
    // status list shows that no "saved" message came with it.
    ASSERT_TRUE(Game->SaveGame(true));
    EXPECT_EQ(States.StringEdits, std::vector<int32_t>{4});
    EXPECT_TRUE(States.Statuses.empty());
}

TEST_F(GameCommandsTest, OrdersAreTakenOnlyWhenWrittenForTheCurrentTurn) {
    LoadTurnFile();
    TFaction& player = *Game->CurrentFaction;
    for (const int32_t turn : {3, 2}) {
        SCOPED_TRACE(turn);
        // The side is 1 while the orders are written and 0 before they are read, so a 1 afterwards
        // can come just from the file. Orders of turn 3 bring it back; orders of turn 2 are
        // refused and leave the 0.
        player.LoyaltySide = 1;
        WriteLines(Orders(), OrdersOf(0, turn));
        player.LoyaltySide = 0;
        EXPECT_EQ(Game->LoadOrdersFile(Orders()), turn == 3);
        EXPECT_EQ(player.LoyaltySide, turn == 3 ? 1 : 0);
        // Taking orders fills the faction in place, so pointers to the player's faction stay good
        // whether the file was accepted or refused.
        EXPECT_EQ(Game->CurrentFaction, &player);
    }
}

// ---- End of turn -------------------------------------------------------------------------------

TEST_F(GameCommandsTest, EndingTheTurnAsksForMissingOrdersOfActiveHumanFactionsOnly) {
    struct TCase {
        const char* Name;
        // The game stands at turn 3, so a FirstTurn of 1 means a game under way and 3 means its
        // very first turn, for which no orders are asked.
        int32_t FirstTurn;
        // Level 0 is a human and 4 a computer player. The question comes up for the first case
        // alone; each of the others changes one value of it, which is enough to drop the question.
        int32_t OtherAILevel, OtherPassive;
        bool AIActivated;
        // The two are opposite in each case because States answers no: a turn that asks is not
        // hosted.
        bool Asked, Hosted;
    };
    for (const TCase& c : {
             TCase{"human without orders", 1, 0, 0, true, true, false},
             TCase{"first turn of the game", 3, 0, 0, true, false, true},
             TCase{"passive human", 1, 0, 1, true, false, true},
             TCase{"computer player", 1, 4, 0, true, false, true},
             TCase{"AI off", 1, 0, 0, false, false, true},
         }) {
        SCOPED_TRACE(c.Name);
        NewGame();
        Game->FirstTurn = c.FirstTurn;
        Game->Factions()->Get(1)->AILevel = c.OtherAILevel;
        Game->Factions()->Get(1)->Passive = c.OtherPassive;
        USettings::AIActivated = c.AIActivated;
        // Written after the case's values are set, so that the host file is not older than the
        // game in memory.
        WriteHostFile();
        ClearLog();
        States.YesNoPurposes.clear();
        Game->EndTurn();
        EXPECT_TRUE(UPlatFiles::FileExists(Orders())); // the player's orders are saved first
        EXPECT_EQ(States.YesNoPurposes, c.Asked ? std::vector<int32_t>{7} : std::vector<int32_t>{});
        EXPECT_EQ(Hosted(), c.Hosted);
        EXPECT_EQ(Host().Processing, c.Hosted);
        // The next case checks that the orders file exists, which a file left from this one would
        // satisfy.
        UPlatFiles::DeleteFile(Orders());
    }
}

TEST_F(GameCommandsTest, AcceptingMissingOrdersHostsTheTurnAndForgetsTheAnswer) {
    // Makes the other faction a human without orders, the situation in which the question is
    // asked.
    Game->Factions()->Get(1)->AILevel = 0;
    WriteHostFile();
    USettings::PauseAfterBattle = true;
    States.Answer = TGameStatesHandler::ansYes;
    Game->EndTurn();
    EXPECT_EQ(States.YesNoPurposes, std::vector<int32_t>{7});
    EXPECT_TRUE(Hosted());
    // The acceptance holds for one end of turn; left set, it would let the next turn with missing
    // orders pass without a question.
    EXPECT_FALSE(Game->MissingOrdersAccepted);
    EXPECT_TRUE(Game->CheckNewMessages);
    EXPECT_EQ(Game->BattlePauseMessage, 0);
    // Put back here because the fixture does not save this setting.
    USettings::PauseAfterBattle = false;
}

TEST_F(GameCommandsTest, EndingTheTurnStopsInEditModeAndWhenTheOrdersCannotBeWritten) {
    WriteHostFile();
    USettings::EditorMode = true;
    Game->EndTurn();
    EXPECT_EQ(States.Statuses, (std::vector<TRecordingStates::TStatus>{{"cannot end", 0}}));
    // Edit mode stops the command before the save, so not even the player's orders are written.
    EXPECT_FALSE(UPlatFiles::FileExists(Orders()));
    EXPECT_FALSE(Hosted());

    // A folder in the way of the orders file: the save fails twice.
    USettings::EditorMode = false;
    States.Statuses.clear();
    UPlatFiles::CreateDirs(Orders());
    Game->EndTurn();
    // The failed save must leave the obstacle as it was and not remove the folder to make room.
    EXPECT_TRUE(UPlatFiles::DirExists(Orders()));
    EXPECT_FALSE(Hosted());
    EXPECT_FALSE(Host().Processing);
}

// ---- Load and new game -------------------------------------------------------------------------

TEST_F(GameCommandsTest, LoadingASavedGameTakesThePlayersOrdersAndRemembersTheGame) {
    // The orders carry the side as 1 and the turn file, written after it is reset, as 0. Finding 1
    // after the load proves that the orders were applied on top of the turn file, which works
    // because both are of turn 3.
    Game->CurrentFaction->LoyaltySide = 1;
    WriteLines(Orders(), OrdersOf(0, 3));
    Game->CurrentFaction->LoyaltySide = 0;
    const std::string file = WriteTurnFile(false, "");
    const size_t count = LinesOf(file).size();
    MakeGame();
    ClearLog();

    Game->OnLoadGame_FilePicked(file);
    EXPECT_TRUE(Has(Log(), Line(0, {"TGameSim.OnLoadGame_FilePicked", file, " :Turn file loaded, # of entries:",
                                    std::to_string(count)})));
    ASSERT_NE(Game->CurrentFaction, nullptr);
    EXPECT_EQ(Game->CurrentFaction->UID, 5);
    EXPECT_EQ(Game->CurrentFaction->LoyaltySide, 1);
    // Mode 2 is a game in progress, whereas a scenario that has just been picked is in mode 0.
    EXPECT_EQ(Game->GameFileMode, 2);
    EXPECT_EQ(Game->GameFileName, file);
    // The folder ends with a slash, so a file name can be appended to it directly.
    EXPECT_EQ(UGlobVar::GameFolder, Folder() + "/");
    EXPECT_TRUE(Game->EnterMap);
    EXPECT_TRUE(States.IsMilitary());
    EXPECT_EQ(USettings::LastPlayedGame, file);
    // The last game is kept twice, in the setting and in General.opt, and both must name the same
    // file.
    EXPECT_EQ(GeneralOpt("LastPlayedGame"), file);
}

TEST_F(GameCommandsTest, AZippedGameOfAnotherPasswordIsRefusedAPlainOneIsNot) {
    for (const bool zipped : {true, false}) {
        SCOPED_TRACE(zipped ? "zipped" : "plain");
        NewGame();
        const std::string file = WriteTurnFile(zipped, "alpha");
        MakeGame();
        // Set after writing, as WriteTurnFile leaves the password at "alpha". The zipped file now
        // belongs to another password than the player's.
        USettings::Password = "beta";
        UPlatDialogs::ClearHistory();
        // The refused load of the first pass ends on the file pick screen. Leaving that state here
        // makes the check meaningful for the plain file, which must not return to it.
        States.OutState(stFilePick);
        Game->OnLoadGame_FilePicked(file);

        const auto& asked = UPlatDialogs::History();
        if (zipped) {
            // The headless dialog logs the warning without the setting's value.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].Message, "password \xA4");
            EXPECT_EQ(Game->Factions()->Count(), 0);
            EXPECT_FALSE(Game->GameLoaded);
            EXPECT_TRUE(States.IsState(stFilePick));
        } else {
            EXPECT_TRUE(asked.empty());
            ASSERT_NE(Game->CurrentFaction, nullptr);
            EXPECT_TRUE(Game->GameLoaded);
            EXPECT_FALSE(States.IsState(stFilePick));
        }
    }
    // The same password loads the zipped game.
    NewGame();
    const std::string file = WriteTurnFile(true, "alpha");
    MakeGame();
    Game->OnLoadGame_FilePicked(file);
    EXPECT_TRUE(Game->GameLoaded);
    EXPECT_NE(Game->CurrentFaction, nullptr);
}

TEST_F(GameCommandsTest, ANewGameGetsItsFolderAndTurnFileNameFromTheFileIdentifier) {
    std::vector<std::string> lines;
    ASSERT_TRUE(Game->Serialize(&lines, nullptr));
    const std::string scenario = UGlobVar::ScensFolder + "/Campaign.scn";
    WriteLines(scenario, lines);
    MakeGame();
    // The entry lies in slot 3 but bears the number 42, and 42 is what is picked: the choice is
    // looked up by the entry's own number and not by its place in the list.
    Game->FileList[3] = {42, scenario, "Campaign", 0, {}};
    Game->PickedElement = 42;
    USettings::Language = 4;
    ClearLog();

    Game->OnNewGame_FilePicked();
    EXPECT_TRUE(Has(Log(), Line(0, {"TGameSim.OnNewGame_FilePicked", scenario, "Scenario file loaded, # of entries:",
                                    std::to_string(lines.size())})));
    EXPECT_EQ(Game->GameFileMode, 0);
    EXPECT_TRUE(States.IsState(stFactionPick));
    // The action and its parameter carry the scenario over to the second step, which starts when
    // the faction has been picked.
    EXPECT_EQ(States.FactionPick.Action, "NewGame");
    EXPECT_EQ(States.FactionPick.Param, scenario);

    Game->Factions()->Get(0)->DefIndex = 0;
    Game->Factions()->Get(1)->DefIndex = 1;
    // On the faction screen the picked element is a faction's UID; 5 selects the first faction, as
    // checked below.
    Game->PickedElement = 5;
    Game->OnNewGame_FactionPicked();
    const std::string file = UGlobVar::SavesFolder + "/Campaign/Campaign~BOR.trn";
    EXPECT_EQ(Game->GameFileName, file);
    EXPECT_EQ(Game->GameFileMode, 2);
    EXPECT_EQ(Game->CurrentFaction, Game->Factions()->Get(0));
    EXPECT_EQ(Game->CurrentFaction->AILevel, 0);
    // The host wrote the game's first files under the same names.
    EXPECT_TRUE(UPlatFiles::FileExists(file));
    EXPECT_TRUE(UPlatFiles::FileExists(UGlobVar::SavesFolder + "/Campaign/Campaign.hst"));
    EXPECT_FALSE(States.IsState(stFactionPick));
    EXPECT_TRUE(States.IsMilitary());
    EXPECT_EQ(GeneralOpt("LastPlayedGame"), file);
}

TEST_F(GameCommandsTest, ANewGameTakesTheTypedName) {
    std::vector<std::string> lines;
    ASSERT_TRUE(Game->Serialize(&lines, nullptr));
    const std::string scenario = UGlobVar::ScensFolder + "/Campaign.scn";
    WriteLines(scenario, lines);
    MakeGame();
    Game->Factions()->Get(0)->DefIndex = 0;
    Game->Factions()->Get(1)->DefIndex = 1;
    // The test starts at the second step, so it sets by hand what the first would have left: the
    // action with its scenario, the file name and mode 0. The typed name then replaces "Campaign"
    // in the folder as well as in both file names.
    States.FactionPick = {"NewGame", scenario};
    Game->GameFileName = scenario;
    Game->GameFileMode = 0;
    Game->SavedGameName = "My War";
    Game->PickedElement = 5;
    Game->OnNewGame_FactionPicked();
    const std::string file = UGlobVar::SavesFolder + "/My War/My War~BOR.trn";
    EXPECT_EQ(Game->GameFileName, file);
    EXPECT_TRUE(UPlatFiles::FileExists(file));
    EXPECT_TRUE(UPlatFiles::FileExists(UGlobVar::SavesFolder + "/My War/My War.hst"));
    EXPECT_FALSE(UPlatFiles::PathExists(UGlobVar::SavesFolder + "/Campaign"));
    EXPECT_EQ(GeneralOpt("LastPlayedGame"), file);
}

TEST_F(GameCommandsTest, AnOldPickWindowWithNothingOrAnUnknownElementPickedIsCritical) {
    // The list holds element 42, so picking 7 fails because the number is unknown and not because
    // the list is empty.
    Game->FileList[0] = {42, Folder() + "/Campaign~BOR.trn", "Campaign", 0, {}};
    struct TCase {
        const char* Name;
        int32_t Picked;
        std::function<void(TGameSim&)> Command;
        const char* Label;
        const char* Text;
    };
    // The cases keep just the pointer from c_str(), so this string has to outlive the loop.
    const std::string noResult = "Erroneous logic, AfterModalResult called with no ModalResult set.";
    for (const TCase& c : {
             TCase{"new game, nothing", TGameSim::NoPick, [](TGameSim& g) { g.OnNewGame_FilePicked(); },
                   "TGameSim.OnNewGame_FilePicked", noResult.c_str()},
             TCase{"new game, unknown", 7, [](TGameSim& g) { g.OnNewGame_FilePicked(); },
                   "TGameSim.OnNewGame_FilePicked", "No file found."},
             TCase{"faction, nothing", TGameSim::NoPick, [](TGameSim& g) { g.OnNewGame_FactionPicked(); },
                   "TGameSim.OnNewGame_FactionPicked", noResult.c_str()},
             TCase{"load, nothing", TGameSim::NoPick, [](TGameSim& g) { g.OnLoadGame_FilePicked(""); },
                   "TGameSim.OnLoadGame_FilePicked", noResult.c_str()},
             TCase{"load, unknown", 7, [](TGameSim& g) { g.OnLoadGame_FilePicked(""); },
                   "TGameSim.OnLoadGame_FilePicked", "No file found."},
         }) {
        SCOPED_TRACE(c.Name);
        ClearLog();
        Game->PickedElement = c.Picked;
        c.Command(*Game);
        // The whole log is compared: one critical line and nothing beside it, so the command must
        // stop right there.
        EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {c.Label, c.Text})});
        EXPECT_EQ(Game->Factions()->Count(), 2); // nothing loaded, nothing emptied
    }
}

TEST_F(GameCommandsTest, TheLoadCommandOpensTheFilePickScreen) {
    USettings::EditorMode = true;
    Game->OnLoadGameCommand();
    EXPECT_EQ(States.Statuses.size(), 1u);
    EXPECT_EQ(States.Statuses[0].Milliseconds, 1000);
    EXPECT_EQ(States.FilePick.Action, "LoadGame");
    // The mode is set before a file is chosen, even though the command was given from edit mode.
    EXPECT_EQ(Game->GameFileMode, 2);
    EXPECT_TRUE(States.IsState(stFilePick));
    EXPECT_TRUE(Game->CursorStack.Count() == 0);
}

TEST_F(GameCommandsTest, ANewGameWithoutASaveFolderStaysOnTheFactionPick) {
    // A file where the saves folder should be: no game folder can be made.
    UGlobVar::SavesFolder = Dir.Write("NoSaves", "");
    States.ToState(stFactionPick);
    States.FactionPick = {"NewGame", UGlobVar::ScensFolder + "/Campaign.scn"};
    Game->GameFileMode = 0;
    Game->PickedElement = 5;
    ClearLog();
    Game->OnNewGame_FactionPicked();
    EXPECT_TRUE(Has(Log(), Line(3, {"TGameSim.OnNewGame_FactionPicked", "Unable to get save directory"})));
    // Nothing moves forward when the folder cannot be made: the game is still an unstarted
    // scenario, the player can pick again, and no last game is remembered.
    EXPECT_EQ(Game->GameFileMode, 0);
    EXPECT_TRUE(States.IsState(stFactionPick));
    EXPECT_EQ(GeneralOpt("LastPlayedGame"), "");
}

TEST_F(GameCommandsTest, QuittingShowsTheSplashUnlessDoneAndAsksToTerminate) {
    UGlobVar::GraphicsFolder = Dir.File("Graphics");
    Dir.Write("Graphics/Logos/ImgSplishScreen", "picture");
    struct TSplash : TRecordingStates {
        int32_t Shown = 0;
        void ShowExitSplash(int32_t milliseconds) override {
            EXPECT_EQ(milliseconds, 6000);
            ++Shown;
        }
    } splash;
    UGameStatesHandler::SetGameStates(&splash);
    for (const char* done : {"", "False", "True"}) {
        SCOPED_TRACE(done);
        splash.Shown = 0;
        // Cleared in each pass so that a request seen below belongs to this call of QuitGame, and
        // once more at the end, because the request outlives the test.
        UPlatApp::ClearTerminateRequest();
        // The empty entry stands for a key that was not written at all. It counts like "False":
        // the splash is shown once.
        if (*done) TFileParser::WriteValue(UGlobVar::SettingsFolder + "/General.opt", "SplishDone", done, false);
        TFileParser::Release();
        Game->QuitGame();
        EXPECT_EQ(splash.Shown, std::string(done) == "True" ? 0 : 1);
        EXPECT_TRUE(UPlatApp::TerminateRequested());
        const std::string now = GeneralOpt("SplishDone");
        // In the first pass the test stores no value, and an absent key would read as "". One of
        // the two words must therefore have been stored by quitting itself.
        EXPECT_TRUE(now == "True" || now == "False") << now;
    }
    UPlatApp::ClearTerminateRequest();
    UGlobVar::GraphicsFolder.clear();
}

TEST_F(GameCommandsTest, TheHeadlessHandlerLogsEachRequestAndAnswersTheCallersDefault) {
    // Passing null puts the headless handler in charge, so the reference is fetched after this
    // call. The second reset further down makes a new one, which is why that check asks
    // GameStates() again.
    UGameStatesHandler::SetGameStates(nullptr);
    TGameStatesHandler& headless = UGameStatesHandler::GameStates();
    EXPECT_EQ(headless.ShowYesNoDialog(true, 7, true), TGameStatesHandler::ansYes);
    EXPECT_EQ(headless.ShowYesNoDialog(true, 6, false), TGameStatesHandler::ansNo);
    headless.ToState(stFilePick);
    headless.ToState(stMilitary);
    EXPECT_TRUE(headless.IsMilitary());
    // A map sub-state is left by entering another one, not by name.
    headless.OutState(stMilitary);
    EXPECT_TRUE(headless.IsMilitary());
    EXPECT_TRUE(headless.IsState(stFilePick));
    Game->ShowStatusText("hello", 3000, 2);
    const std::vector<std::string> log = Log();
    // The lines follow the calls in order, with states given as numbers: 9 is the file pick and 2
    // the military map. Entering the map also shows a status of its own, and the attempt to leave
    // state 2 is first logged and then warned about.
    EXPECT_EQ(log, (std::vector<std::string>{
                       Line(0, {"TGameStatesHandler.ShowYesNoDialog", "True", "purpose", "7", "answered", "True"}),
                       Line(0, {"TGameStatesHandler.ShowYesNoDialog", "True", "purpose", "6", "answered", "False"}),
                       Line(0, {"TGameStatesHandler.ToState", "9"}), Line(0, {"TGameStatesHandler.ToState", "2"}),
                       Line(0, {"TGameStatesHandler.ShowStatusText", "strMilitaryModeStatus", "0", "0"}),
                       Line(0, {"TGameStatesHandler.OutState", "2"}),
                       Line(2, {"TGameStatesHandler.OutState", "The state", "2", "is not handled."}),
                       Line(0, {"TGameStatesHandler.ShowStatusText", "hello", "3000", "2"})}));
    // A fresh headless handler remembers no state.
    UGameStatesHandler::SetGameStates(nullptr);
    EXPECT_FALSE(UGameStatesHandler::GameStates().IsState(stFilePick));
}

} // namespace
