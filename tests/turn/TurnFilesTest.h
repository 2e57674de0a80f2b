// The hosting game at the end of its turn: the host file written and the
// turn file of faction 5 (BOR) loaded, hosting started from it, and the
// settings of the game files at known values (restored afterwards).
#pragma once

#include "turn/HostingTest.h"

#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

class TurnFilesTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        USettings::UseZip = false;
        USettings::EditorMode = false;
        USettings::sysNFS = false;
        USettings::rulNoTurnFileForAI = false;
        USettings::sysBackupNum = 12;
        USettings::rulSupplyFrequency = 1;
        USettings::AIActivated = true;
        USettings::AltWeatherCalc = false;
        USettings::rulNewTrench = false;
        USettings::DiffLevel = 2;
    }
    void TearDown() override {
        UPlatFiles::SyncedWriteFault = nullptr;
        FullDiskAt.clear();
        USettings::UseZip = Saved.UseZip;
        USettings::EditorMode = Saved.EditorMode;
        USettings::sysNFS = Saved.NFS;
        USettings::rulNoTurnFileForAI = Saved.NoTurnFileForAI;
        USettings::sysBackupNum = Saved.BackupNum;
        USettings::rulSupplyFrequency = Saved.SupplyFrequency;
        USettings::AIActivated = Saved.AIActivated;
        USettings::AltWeatherCalc = Saved.AltWeather;
        USettings::rulNewTrench = Saved.NewTrench;
        USettings::DiffLevel = Saved.DiffLevel;
        UGlobVar::GameFolder.clear();
        HostingTest::TearDown();
    }
    // Hosting started on the loaded turn file: the world is the host file's,
    // ready for its days.
    void StartHosting() {
        WriteHostFile();
        ASSERT_TRUE(Host().StartProcess());
        ClearLog();
    }
    std::string GameFile(const std::string& name) const { return Folder() + "/" + name; }
    // The lines of a game file, plain or zipped.
    static std::vector<std::string> GameLines(const std::string& file) {
        std::vector<std::string> lines;
        THost::LoadGameFile(file, lines);
        return lines;
    }
    // The names and texts of every file below a folder (folders as "name/").
    static std::map<std::string, std::string> Tree(const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : UPlatFiles::ListDir(folder)) {
            const std::string path = folder + "/" + entry.Name;
            if (!entry.IsDir) {
                files[entry.Name] = TestSupport::ReadFile(path);
                continue;
            }
            files[entry.Name + "/"] = "";
            for (const auto& [name, text] : Tree(path)) files[entry.Name + "/" + name] = text;
        }
        return files;
    }
    // A full disk for the synced writes of every file whose path ends with
    // FullDiskAt (none while it is empty): UPlatFiles::SyncedWriteFault.
    static inline std::string FullDiskAt;
    static int FullDisk(const std::string& path) {
        return !FullDiskAt.empty() && path.ends_with(FullDiskAt) ? ENOSPC : 0;
    }
    // The names in a folder, sorted.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : UPlatFiles::ListDir(folder)) names.push_back(entry.Name);
        return names;
    }

private:
    struct {
        bool UseZip = USettings::UseZip, EditorMode = USettings::EditorMode, NFS = USettings::sysNFS;
        bool NoTurnFileForAI = USettings::rulNoTurnFileForAI, AIActivated = USettings::AIActivated;
        bool AltWeather = USettings::AltWeatherCalc, NewTrench = USettings::rulNewTrench;
        int32_t BackupNum = USettings::sysBackupNum, SupplyFrequency = USettings::rulSupplyFrequency;
        int32_t DiffLevel = USettings::DiffLevel;
    } Saved;
};
