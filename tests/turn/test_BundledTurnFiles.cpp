// The files of the next turn of a bundled scenario under the fog of war: the
// host file and the turn files of its seven factions, saved while the next
// faction's view is being written, hold the same bytes as each text written
// on its own, in plain and in zip form; a save that fails is tried again
// with its own text, and the host file is saved only after its pause.
#include "turn/BundledScenarioTest.h"

#include "core/UGlobVar.h"
#include "core/ULineWriter.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

class BundledTurnFilesTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        USettings::FoWActivated = true;
        USettings::EditorMode = false;
        USettings::sysNFS = false;
        USettings::rulNoTurnFileForAI = false;
        UGlobVar::ExtHost = "hst";
        UGlobVar::ExtTurn = "trn";
    }
    void TearDown() override {
        USettings::FoWActivated = Saved.FoW;
        USettings::UseZip = Saved.UseZip;
        USettings::EditorMode = Saved.EditorMode;
        USettings::sysNFS = Saved.NFS;
        USettings::rulNoTurnFileForAI = Saved.NoTurnFileForAI;
        UGlobVar::GameFolder.clear();
        UGlobVar::ExtHost = Saved.ExtHost;
        UGlobVar::ExtTurn = Saved.ExtTurn;
        BundledScenarioTest::TearDown();
    }

    // The text of a game file, unpacked when it is an archive.
    static std::string FileText(const std::string& file, bool zipped) {
        std::string text;
        if (!zipped) return TestSupport::ReadFile(file);
        EXPECT_TRUE(UZulZip::ReadZippedText(file, UZulZip::ArchivePassword(), text)) << file;
        return text;
    }
    // The world written on its own: the host file (viewer nullptr) or the
    // viewer's turn file.
    static std::string WrittenAlone(TGameSim& game, TFaction* viewer) {
        const THost::TTurnFileView view(*game.Host(), viewer);
        TLineWriter out;
        game.Serialize(out, viewer);
        return out.TakeText();
    }

private:
    struct {
        bool FoW = USettings::FoWActivated, UseZip = USettings::UseZip, EditorMode = USettings::EditorMode;
        bool NFS = USettings::sysNFS, NoTurnFileForAI = USettings::rulNoTurnFileForAI;
        std::string ExtHost = UGlobVar::ExtHost, ExtTurn = UGlobVar::ExtTurn;
    } Saved;
};

} // namespace

TEST_F(BundledTurnFilesTest, EveryFileHoldsTheBytesOfItsTextWrittenAlone) {
    // In plain and zip form the files hold the bytes of each text written
    // on its own.
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped ? "zipped" : "plain");
        USettings::UseZip = zipped;
        TGameSim& game = Load("1855");
        const std::string folder = Dir.File(zipped ? "Zipped" : "Plain");
        ASSERT_TRUE(UPlatFiles::CreateDirs(folder));
        game.GameFileName = folder + "/Campaign.hst";
        game.GameFileMode = 1;
        THost& host = *game.Host();
        ASSERT_TRUE(host.GenerateTurnFiles(folder));
        EXPECT_EQ(host.TurnFileFactionUID, -1);
        EXPECT_FALSE(host.Hosting);

        EXPECT_EQ(FileText(folder + "/Campaign.hst", zipped), WrittenAlone(game, nullptr));
        int32_t turnFiles = 0;
        for (int32_t i = 0; i < game.Factions()->Count(); ++i) {
            TFaction* faction = game.Factions()->Get(i);
            SCOPED_TRACE(faction->GetFactionFileID());
            const std::string file = folder + "/Campaign~" + faction->GetFactionFileID() + ".trn";
            ASSERT_EQ(UPlatFiles::FileExists(file), faction->IsFullFaction());
            if (!faction->IsFullFaction()) continue;
            ++turnFiles;
            EXPECT_EQ(FileText(file, zipped), WrittenAlone(game, faction));
        }
        // More files than the turn texts the host keeps in hand at once.
        EXPECT_GE(turnFiles, 5);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

TEST_F(BundledTurnFilesTest, AFailedSaveIsTriedAgainWithItsOwnTextAndTheHostFileWaitsItsPause) {
    USettings::UseZip = false;
    TGameSim& game = Load("1855");
    const std::string folder = Dir.File("Game");
    ASSERT_TRUE(UPlatFiles::CreateDirs(folder));
    game.GameFileName = folder + "/Campaign.hst";
    game.GameFileMode = 1;
    // A multiplayer game zips its turn files; a folder in the place of the
    // first faction's ".tmp" file fails that, and the retry a second later
    // saves the text plain, after later turn texts were written.
    game.MultiplayerGame = true;
    TFaction* first = nullptr;
    for (int32_t i = 0; i < game.Factions()->Count() && !first; ++i)
        if (game.Factions()->Get(i)->IsFullFaction()) first = game.Factions()->Get(i);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(UPlatFiles::CreateDirs(folder + "/Campaign~" + first->GetFactionFileID() + ".tmp"));
    THost& host = *game.Host();
    const auto start = std::filesystem::file_time_type::clock::now();
    ASSERT_TRUE(host.GenerateTurnFiles(folder));

    // The host file waited 200 ms after its text was made. A file's time
    // comes from the kernel's coarse clock, which may lag this clock by a
    // tick (at most 10 ms).
    EXPECT_GE(std::filesystem::last_write_time(folder + "/Campaign.hst") - start, std::chrono::milliseconds(190));
    EXPECT_EQ(FileText(folder + "/Campaign.hst", false), WrittenAlone(game, nullptr));
    int32_t turnFiles = 0;
    for (int32_t i = 0; i < game.Factions()->Count(); ++i) {
        TFaction* faction = game.Factions()->Get(i);
        if (!faction->IsFullFaction()) continue;
        SCOPED_TRACE(faction->GetFactionFileID());
        ++turnFiles;
        const std::string file = folder + "/Campaign~" + faction->GetFactionFileID() + ".trn";
        EXPECT_EQ(FileText(file, faction != first), WrittenAlone(game, faction));
    }
    // The failed save's turn text was wanted again after more texts than
    // the host keeps in hand at once.
    EXPECT_GE(turnFiles, 5);
}
