// The fixture of the tests of the built program: a copy of the program
// folder in the test's folder (the programs named, hard-linked from the
// build or copied, and a clean copy of the bundled module), and this
// program's engine reading the copy's folders and settings, as the copied
// programs do.
#pragma once

#include "../../tools/ModuleWorld.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

class ProgramFolderTest : public ::testing::Test {
protected:
    explicit ProgramFolderTest(std::vector<std::string> programs) : Programs(std::move(programs)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        TestSupport::ResetLogger(Dir.File("test log.txt"));
        fs::create_directories(Root());
        for (const std::string& program : Programs) {
            std::error_code linked;
            fs::create_hard_link(TestSupport::ProgramDir() + "/" + program, Root() + "/" + program, linked);
            if (linked) fs::copy_file(TestSupport::ProgramDir() + "/" + program, Root() + "/" + program);
        }
        fs::copy(TestSupport::SourceDir() + "/modules/MOX", Root() + "/MOX", fs::copy_options::recursive);
        // An enemy arrival seen by the player would wait for the map to follow it.
        SetGeneralOption("FocusDelay", "0");
        PrepareFolder();
        SavedExe = UPlatSystem::ExecutablePath();
        UPlatSystem::SetExecutablePath(Root() + "/zul");
        UPlatApp::SetCommandLine({});
        Reload();
    }
    void TearDown() override {
        World.reset();
        UGlobVar::GameFolder.clear();
        UPlatSystem::SetExecutablePath(SavedExe);
        TFileParser::Release();
        TestSupport::ResetLogger();
    }
    // Changes to the copied folder before the engine first reads it.
    virtual void PrepareFolder() {}

    // This program's engine with the program folder's settings.
    void Reload() {
        World.reset();
        UGlobVar::InitPaths();
        USettings::LoadSettings(UGlobVar::SettingsFolder);
        World = std::make_unique<TModuleWorld>(Root() + "/MOX");
    }
    // The value of a line "key = value" of the program folder's
    // "General.opt" replaced (the rest of the line kept), or the line added.
    void SetGeneralOption(const std::string& key, const std::string& value) {
        const std::string general = Root() + "/MOX/Settings/General.opt";
        std::string text = TestSupport::ReadFile(general);
        const std::regex line("\n" + key + " *= *[^ \r\n]*");
        if (std::regex_search(text, line))
            text = std::regex_replace(text, line, "\n" + key + " = " + value);
        else
            text += "\n" + key + " = " + value + "\n";
        std::ofstream(general, std::ios::binary) << text;
    }

    std::string Root() const { return Dir.File("program"); }
    TGameSim& Game() const { return *World->Game; }

    TestSupport::TTempDir Dir;
    std::unique_ptr<TModuleWorld> World;
    std::string SavedExe;

private:
    std::vector<std::string> Programs;
};
