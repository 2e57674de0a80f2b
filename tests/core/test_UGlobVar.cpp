#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "shell/UMain.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace TestSupport;
using namespace UGlobVar;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogger();
        Program = Dir.Path() + "/Game";
        UPlatFiles::CreateDirs(Program);
        UPlatSystem::SetExecutablePath(Program + "/zul");
        setenv("XDG_DOCUMENTS_DIR", (Dir.Path() + "/Docs").c_str(), 1);
        ModuleFolder.clear();
        UPlatApp::SetCommandLine({});
    }
    void TearDown() override {
        UPlatSystem::SetExecutablePath("");
        unsetenv("XDG_DOCUMENTS_DIR");
        UPlatApp::SetCommandLine({});
        UPlatApp::ClearTerminateRequest();
        ModuleFolder.clear();
        FreeTables();
        ResetLogger();
    }
    TTempDir Dir;
    std::string Program;
};

} // namespace

TEST_F(PathsTest, DefaultModuleAndItsFolders) {
    InitPaths();
    EXPECT_EQ(ProgramFolder, Program + "/");
    EXPECT_EQ(ModuleFolder, "MOX/");
    EXPECT_FALSE(UserFolderMode);
    EXPECT_EQ(UserFolder, Dir.Path() + "/Docs/Game/");
    EXPECT_EQ(RegionsFolder, Program + "/MOX/GameData/Regions");
    EXPECT_EQ(RulersFolder, Program + "/MOX/GameData/Rulers102");
    EXPECT_EQ(AreasFile, Program + "/MOX/GameData/Areas.ini");
    EXPECT_EQ(LogsFolder, Program + "/MOX/Logs");
    EXPECT_EQ(ScriptReportsFolder, Program + "/MOX/Scripts");
    EXPECT_EQ(LocalStringsMask, Program + "/MOX/Settings/LocalStrings*.csv");
    EXPECT_EQ(AILogsFolder, Program + "/MOX/Logs/AI/");
    EXPECT_EQ(ExtTurn, "trn");
    EXPECT_TRUE(UPlatFiles::DirExists(LogsFolder));
    EXPECT_TRUE(UPlatFiles::DirExists(SavesFolder));
    EXPECT_FALSE(UPlatFiles::FileExists(Program + "/!"));
    EXPECT_EQ(PreRolledCursor, -1);
    EXPECT_EQ(USettings::SpecOrder.size(), 35u);
    EXPECT_EQ(USettings::AIAffinity[63][200], -1);
}

TEST_F(PathsTest, ModuleFromCommandLineAndModPathIni) {
    struct Case {
        std::vector<std::string> params;
        std::string modPathIni; // "-" for no file
        std::string expected;
    };
    const Case cases[] = {
        {{"MOD=Campaign"}, "-", "Campaign/"},
        {{"MOD Campaign"}, "-", "Campaign/"},
        {{"mod=Campaign", "x"}, "-", "Campaign/"},
        {{}, "Other\r\nignored\r\n", "Other/"},
        {{}, "", "MOX/"},
        {{"play"}, "-", "MOX/"},
        {{}, "\r\nx\r\n", "/"},
    };
    for (const auto& c : cases) {
        ModuleFolder.clear();
        UPlatFiles::DeleteFile(Program + "/ModPath.ini");
        if (c.modPathIni != "-") UPlatFiles::WriteFile(Program + "/ModPath.ini", c.modPathIni);
        UPlatApp::SetCommandLine(c.params);
        ResolveModule();
        EXPECT_EQ(ModuleFolder, c.expected) << (c.params.empty() ? c.modPathIni : c.params[0]);
    }
    // An empty first line puts the module root at the program folder itself.
    EXPECT_EQ(ModuleRoot(), Program + "//");
}

TEST_F(PathsTest, ModPathParameterKeepsExactlyOneSeparator) {
    UPlatApp::SetCommandLine({"ModPath", "Campaign\\\\"});
    UMain::ApplyModPathParameter();
    EXPECT_EQ(ModuleFolder, "Campaign/");
    ModuleFolder.clear();
    UPlatApp::SetCommandLine({"modpath", Dir.Path() + "/Elsewhere//"});
    UMain::ApplyModPathParameter();
    InitPaths();
    // An absolute module folder is used as it is.
    EXPECT_EQ(GameDataFolder, Dir.Path() + "/Elsewhere/GameData");
}

TEST_F(PathsTest, UserPathIniMovesWritableFoldersUnderDocuments) {
    UPlatFiles::WriteFile(Program + "/UserPath.ini", "");
    UPlatFiles::CreateDirs(Dir.Path() + "/Docs/Game");
    UPlatFiles::WriteFile(Dir.Path() + "/Docs/Game/ModPath.ini", "Camp\r\n");
    UPlatFiles::WriteFile(Program + "/ModPath.ini", "Wrong\r\n");
    InitPaths();
    EXPECT_TRUE(UserFolderMode);
    EXPECT_EQ(ModuleFolder, "Camp/");
    const std::string user = Dir.Path() + "/Docs/Game/Camp/";
    EXPECT_EQ(LogsFolder, user + "Logs");
    EXPECT_EQ(SavesFolder, user + "Saves");
    EXPECT_EQ(SettingsFolder, user + "Settings");
    EXPECT_EQ(ScriptReportsFolder, user + "Scripts");
    EXPECT_EQ(GameDataFolder, Program + "/Camp/GameData");
    EXPECT_EQ(ScriptsFolder, Program + "/Camp/Scripts");
    EXPECT_TRUE(UPlatFiles::DirExists(LogsFolder));
}

TEST_F(PathsTest, UnwritableProgramFolderFallsBackToTheTemporaryFolder) {
    TTempDir tmp;
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    UPlatSystem::SetExecutablePath(Dir.Path() + "/Missing/zul");
    InitPaths();
    unsetenv("TMPDIR");
    EXPECT_EQ(LogsFolder, tmp.Path() + "/ZUL/Logs");
    EXPECT_EQ(SavesFolder, tmp.Path() + "/ZUL/Saves");
    EXPECT_TRUE(UPlatFiles::DirExists(LogsFolder));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(PathsTest, PreRolledDiceReplaceNonNumbersWithRandomRolls) {
    UPlatFiles::CreateDirs(Program + "/MOX/GameData");
    UPlatFiles::WriteFile(Program + "/MOX/GameData/PRDices.ini", "5\r\nabc\r\n\r\n1-2\r\n99999999999\r\n 42 \r\n$10\r\n");
    InitPaths();
    ASSERT_EQ(PreRolledDice.size(), 7u);
    EXPECT_EQ(PreRolledCursor, 0);
    EXPECT_EQ(PreRolledDice[0], 5);
    for (int i : {1, 2, 3, 4}) {
        EXPECT_GE(PreRolledDice[i], 1);
        EXPECT_LE(PreRolledDice[i], 99);
    }
    EXPECT_EQ(PreRolledDice[5], 42);
    EXPECT_EQ(PreRolledDice[6], 16);
    FreeTables();
    EXPECT_TRUE(PreRolledDice.empty());
    EXPECT_EQ(PreRolledCursor, -1);
}

TEST_F(PathsTest, StartupStepEmptiesTheLogsFolderAndLogsUserAndComputer) {
    InitPaths();
    UPlatFiles::CreateDirs(LogsFolder + "/AI");
    UPlatFiles::WriteFile(LogsFolder + "/old.txt", "x");
    UPlatFiles::WriteFile(LogsFolder + "/AI/old.log", "x");
    UProfiler::InitProfiler();
    UProfiler::InitLogFiles();
    UMain::LoadStartupSettings();
    EXPECT_FALSE(UPlatFiles::FileExists(LogsFolder + "/old.txt"));
    EXPECT_FALSE(UPlatFiles::FileExists(LogsFolder + "/AI/old.log"));
    EXPECT_TRUE(UPlatFiles::DirExists(LogsFolder + "/AI"));
    std::string log = ReadFile(LogsFolder + "/!Main log.txt");
    EXPECT_NE(log.find("User:"), std::string::npos);
    EXPECT_NE(log.find(" " + UPlatSystem::UserName() + " Computer: " + UPlatSystem::ComputerName().substr(0, 15)),
              std::string::npos);
    EXPECT_NE(log.find("Loading general settings"), std::string::npos);
    EXPECT_EQ(UProfiler::LogFileNames[4], Program + "/!Profiler4.txt");
}

TEST_F(PathsTest, ModuleFolderThatIsMissingOrLeavesTheProgramFolderIsRefusedBeforeAnyFolderIsMade) {
    UPlatFiles::CreateDirs(Program + "/Camp");
    UPlatFiles::CreateDirs(Dir.Path() + "/Outside");
    struct Case {
        std::vector<std::string> params;
        std::string problem;
    };
    const Case cases[] = {
        {{"MOD=Camp"}, ""},
        {{"MOD=camp"}, ""}, // found whatever the case of its name
        {{"MOD=Nope"}, "module folder not found: " + Program + "/Nope"},
        {{"modpath", Dir.Path() + "/Outside"}, ""},
        {{"modpath", "/no/such/folder"}, "module folder not found: /no/such/folder"},
        {{"MOD=../Outside"}, "module folder outside the program folder refused: " + Program + "/../Outside"},
        {{"MOD=Camp/../../Outside"},
         "module folder outside the program folder refused: " + Program + "/Camp/../../Outside"},
        {{"MOD=Camp/..Old"}, "module folder not found: " + Program + "/Camp/..Old"},
    };
    for (const auto& c : cases) {
        ModuleFolder.clear();
        UPlatApp::SetCommandLine(c.params);
        UMain::ApplyModPathParameter();
        ResolveModule();
        EXPECT_EQ(ModuleFolderProblem(), c.problem) << c.params.back();
    }
    // Resolving and testing create nothing.
    EXPECT_FALSE(UPlatFiles::DirExists(Program + "/Nope"));
    EXPECT_FALSE(UPlatFiles::DirExists(Program + "/Camp/Logs"));
    EXPECT_FALSE(UPlatFiles::DirExists(Dir.Path() + "/Docs"));
}
