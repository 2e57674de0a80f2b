// The turn host as the world root makes it, the names of the game files
// (game title, faction file identifiers, the shared file of sysNFS) and the
// folders of new games: single-player names taken in turn, a multiplayer
// folder made anew, and multiplayer names that would leave their folder.
#include "turn/UHost.h"

#include "ai/UAIEngine.h"
#include "combat/UBattleEngine.h"
#include "core/UGlobVar.h"
#include "database/DbTest.h"
#include "database/UFactionDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixes the file extensions and puts both save folders below the test's own directory, so the
// expected names hold whatever the settings were. SetUp only sets the paths; the folders come into
// being when a test writes into them or the host makes them.
class HostFilesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        UGlobVar::ExtScenario = "scn";
        UGlobVar::ExtHost = "hst";
        UGlobVar::ExtTurn = "trn";
        UGlobVar::ExtOrders = "ord";
        UGlobVar::SavesFolder = Dir.File("Saves");
        UGlobVar::MPSavesFolder = Dir.File("MOX/MPSaves");
        USettings::sysNFS = false;
    }
    void TearDown() override {
        UGlobVar::ExtScenario = Saved.Scenario;
        UGlobVar::ExtHost = Saved.Host;
        UGlobVar::ExtTurn = Saved.Turn;
        UGlobVar::ExtOrders = Saved.Orders;
        UGlobVar::SavesFolder = Saved.Saves;
        UGlobVar::MPSavesFolder = Saved.MPSaves;
        USettings::sysNFS = Saved.NFS;
        DbTest::TearDown();
    }
    // Names of the entries directly in the folder, in the order ListDir gives them; the content of
    // subfolders does not appear.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : UPlatFiles::ListDir(folder)) names.push_back(e.Name);
        return names;
    }

    // Constructed with the fixture, before SetUp runs, so its constructor still sees the former
    // extensions and folders.
    TGameSim World;

private:
    // The initializers copy the globals while the fixture is constructed, which is before SetUp
    // overwrites them.
    struct {
        std::string Scenario = UGlobVar::ExtScenario, Host = UGlobVar::ExtHost, Turn = UGlobVar::ExtTurn,
                    Orders = UGlobVar::ExtOrders, Saves = UGlobVar::SavesFolder, MPSaves = UGlobVar::MPSavesFolder;
        bool NFS = USettings::sysNFS;
    } Saved;
};

TEST_F(HostFilesTest, TheWorldRootsHostOwnsItsEnginesAndOrderFactionsAndStartsIdle) {
    for (const bool debug : {false, true}) {
        // Must be set before the world is made: the host and its battle engine are expected to
        // have taken their debug mode from it at creation.
        USettings::FullDebug = debug;
        TGameSim world;
        THost& host = *world.Host();
        EXPECT_EQ(host.GameSim, &world);
        ASSERT_NE(host.OrderFactions, nullptr);
        EXPECT_EQ(host.OrderFactions->Owner, &world);
        EXPECT_EQ(host.OrderFactions->Count(), 0);
        ASSERT_NE(host.BattleEngine, nullptr);
        EXPECT_EQ(host.BattleEngine->Host, &host);
        EXPECT_EQ(host.BattleEngine->GameSim, &world);
        EXPECT_TRUE(host.BattleEngine->LogPending);
        EXPECT_EQ(host.BattleEngine->DebugMode, debug);
        EXPECT_EQ(host.AIEngine->Host, &host);
        EXPECT_EQ(host.DebugMode, debug ? 1 : 0);
        EXPECT_EQ(host.TurnFileFactionUID, -1);
        EXPECT_FALSE(host.Processing);
        EXPECT_FALSE(host.WriteTurnFiles);
        EXPECT_EQ(host.Day, 0);
        EXPECT_EQ(host.BusyCount, 0);
        EXPECT_EQ(host.AIFactionCount, 0);
        EXPECT_TRUE(host.LimboUnits.empty());
        EXPECT_EQ(host.NavalPoolRegions.Count(), 0);
        EXPECT_TRUE(host.LastTraceName.empty());
    }
    EXPECT_TRUE(Log().empty());
}

// A wrong owner does not stop the construction. The host ends up without a world, and it, its
// order factions and its AI engine each log one critical line, in that order. The battle engine
// adds none, as its owner is a real host.
TEST_F(HostFilesTest, AHostOfAnOwnerThatIsNotAWorldRootIsLoggedAsCritical) {
    USettings::FullDebug = true;
    TObject stranger;
    THost host(&stranger);
    EXPECT_EQ(host.GameSim, nullptr);
    EXPECT_EQ(host.BattleEngine->Host, &host);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"GameSim.Create, Owner is not a GameSim"}),
                                               Line(3, {"TFactions.Create", "Erroneous object creation."}),
                                               Line(3, {"TAIEngine.Create, pGameSim is not a GameSim"})}));
}

TEST_F(HostFilesTest, ABattleEngineOfAnotherOwnerIsLoggedAsCritical) {
    USettings::FullDebug = true;
    // The owner is a world root here, yet the engine accepts only a host and leaves its Host null.
    TBattleEngine engine(&World);
    EXPECT_EQ(engine.Host, nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TBattleEngine.Create, Owner is not the Host"})});
}

TEST_F(HostFilesTest, GameFilesAreNamedAfterTheGameTitle) {
    struct Case {
        std::string Got, Expected;
    };
    // The title drops the folder, the extension and the part from the last tilde on: "A~B~CDE.trn"
    // gives "A~B". A dot inside the title stays, a tilde in a folder's name does not count, and
    // backslashes separate folders too. A file name without a tilde yields its first three
    // characters as faction ID, "Gam" for "Game.hst", so that result means something only for turn
    // and order files.
    const Case cases[] = {
        {THost::GetGameTitle("A~B~CDE.trn"), "A~B"},
        {THost::GetGameTitle("Game.hst"), "Game"},
        {THost::GetGameTitle("/saves/Old~Camp/Campaign.x~FRA.trn"), "Campaign.x"},
        {THost::GetGameTitle("C:\\Saves\\Camp\\Campaign~FRA.ord"), "Campaign"},
        {THost::GetFactionIDFromFileName("Game~FRA.ord"), "FRA"},
        {THost::GetFactionIDFromFileName("/saves/x~y/Game.hst"), "Gam"},
        {THost::GetScenarioFileName("/scens/Europe.scn"), "Europe.scn"},
        {THost::GetHostFileName("/saves/Campaign/Campaign~FRA.trn"), "Campaign.hst"},
        {THost::GetTurnFileName("/saves/Campaign/Campaign.hst", "FRA"), "Campaign~FRA.trn"},
        {THost::GetOrdersFileName("/saves/Campaign/Campaign~AAA.trn", "FRA"), "Campaign~FRA.ord"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

// The first definition has a file ID of its own, "BOR", which differs from its tag. The second has
// none and falls back to its tag "AAA".
TEST_F(HostFilesTest, OrderFilesCarryTheFactionFileIDOfTheDefinition) {
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nFactionFileID = BOR\r\n");
    Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Avalon\r\nFactionTag = AAA\r\n");
    TFactionDefs defs(Dir.File("Factions"));
    // Points at a local object, so the last line of the test has to clear it before defs goes out
    // of scope.
    UFactionDef::FactionDefs = &defs;
    // The faction UIDs 5 and 6 differ from the definition indexes 0 and 1, so the right file ID
    // can come only through DefIndex.
    World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 5));
    World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 6));
    World.Factions()->Get(0)->DefIndex = 0;
    World.Factions()->Get(1)->DefIndex = 1;
    const std::string game = "/saves/Campaign/Campaign~AAA.trn";
    // Only the title is taken from the given path; its "AAA" gives way to the ID passed in.
    EXPECT_EQ(THost::GetOrdersFileName(game, World.Factions()->Get(0)->GetFactionFileID()), "Campaign~BOR.ord");
    EXPECT_EQ(THost::GetOrdersFileName(game, World.Factions()->Get(1)->GetFactionFileID()), "Campaign~AAA.ord");
    // With sysNFS every faction's turn file is the host file.
    USettings::sysNFS = true;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(THost::GetTurnFileName(game, World.Factions()->Get(i)->GetFactionFileID()), "Campaign.hst");
    UFactionDef::FactionDefs = nullptr;
}

// The plain title is tried first, then the title with a number counting from 0. With Europe and
// Europe0 taken, the new game gets Europe1, and the old saves stay as they were.
TEST_F(HostFilesTest, ASinglePlayerGameTakesTheFirstFreeFolderOfItsTitle) {
    Dir.Write("Saves/Europe/Europe.hst", "old");
    Dir.Write("Saves/Europe0/Europe.hst", "older");
    THost& host = *World.Host();
    std::string folder;
    EXPECT_TRUE(host.MakeGameFolder("/module/Scens/Europe.scn", false, "", folder));
    EXPECT_EQ(folder, Dir.File("Saves/Europe1"));
    EXPECT_TRUE(UPlatFiles::DirExists(folder));
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Saves/Europe/Europe.hst")), "old");
    // A title never used gets its own name; missing parents are made.
    std::filesystem::remove_all(Dir.File("Saves"));
    EXPECT_TRUE(host.MakeGameFolder("Atlantis.scn", false, "", folder));
    EXPECT_EQ(folder, Dir.File("Saves/Atlantis"));
    EXPECT_TRUE(UPlatFiles::DirExists(folder));
    EXPECT_TRUE(Log().empty());
}

TEST_F(HostFilesTest, AMultiplayerGameIntoAnExistingFolderFindsTheOldContentGone) {
    Dir.Write("MOX/MPSaves/Duel/Duel.hst", "old game");
    // A nested folder, so that clearing only the files at the top level would not be enough.
    Dir.Write("MOX/MPSaves/Duel/Backup1/Duel.hst", "older game");
    Dir.Write("MOX/MPSaves/Other/Other.hst", "another game");
    // CreateGameFiles has no multiplayer argument, unlike MakeGameFolder, so the world's flag has
    // to be set before the call.
    World.MultiplayerGame = true;
    World.GameFileName = "/module/Scens/Europe.scn";
    std::string folder;
    EXPECT_TRUE(World.Host()->CreateGameFiles("/module/Scens/Europe.scn", "Duel", folder));
    EXPECT_EQ(folder, Dir.File("MOX/MPSaves/Duel"));
    EXPECT_TRUE(UPlatFiles::DirExists(folder));
    // Only the new game's first host file (a world without factions has no
    // turn files).
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"Europe.hst"});
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("MOX/MPSaves/Other/Other.hst")), "another game");
    EXPECT_TRUE(Log().empty());
}

// Making a multiplayer folder first deletes what is there, so a name must not lead anywhere else.
// Seen from MOX/MPSaves, an empty name, "." and "Duel/.." mean the folder of all games, and
// "../../Saves" means the single-player saves. Each is refused with a log line and nothing on disk
// changes.
TEST_F(HostFilesTest, AMultiplayerNameThatIsNoPlainFolderNameIsRefused) {
    Dir.Write("MOX/MPSaves/Duel/Duel.hst", "a game");
    Dir.Write("Saves/Europe/Europe.hst", "a saved game");
    ClearLog();
    const std::vector<std::string> before = Entries(Dir.Path());
    const std::vector<std::string> names = {"",    ".",      "..",     "../..", "../../Saves", "Duel/..",
                                            "a/b", "..\\Saves", "C:Duel", "/tmp",  Dir.Path()};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ClearLog();
        // Starts with some text, so that the empty result proves the call clears the output on
        // refusal.
        std::string folder = "stale";
        EXPECT_FALSE(World.Host()->MakeGameFolder("Europe.scn", true, name, folder));
        EXPECT_EQ(folder, "");
        EXPECT_EQ(Log(), std::vector<std::string>{
                             Line(2, {"THost.MakeGameFolder", "Refused multiplayer game name:", name})});
    }
    EXPECT_EQ(Entries(Dir.Path()), before);
    EXPECT_EQ(Entries(Dir.File("MOX/MPSaves")), std::vector<std::string>{"Duel"});
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("MOX/MPSaves/Duel/Duel.hst")), "a game");
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Saves/Europe/Europe.hst")), "a saved game");
}

// Deleting through the link would empty the folder it points to. The link itself has to go, and a
// real, empty folder takes its place.
TEST_F(HostFilesTest, AMultiplayerFolderThatIsALinkIsReplacedWithoutTouchingItsTarget) {
    Dir.Write("Elsewhere/keep.txt", "kept");
    // Also brings MOX/MPSaves into being, which must exist before the link can be created in it.
    Dir.Write("MOX/MPSaves/Other/Other.hst", "another game");
    std::filesystem::create_directory_symlink(Dir.File("Elsewhere"), Dir.File("MOX/MPSaves/Duel"));
    std::string folder;
    EXPECT_TRUE(World.Host()->MakeGameFolder("Europe.scn", true, "Duel", folder));
    EXPECT_EQ(folder, Dir.File("MOX/MPSaves/Duel"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder));
    EXPECT_TRUE(Entries(folder).empty());
    // Shows that the link's target kept its file.
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Elsewhere/keep.txt")), "kept");
}

} // namespace
