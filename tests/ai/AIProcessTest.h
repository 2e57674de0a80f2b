// The hosting world of the turn tests (factions 5, human, file identifier
// BOR, and 6, the computer's, AAA) with the AI switched on at level 2, its
// log, dump folder and resource CSV in the test folder, the dice seeded and
// the pre-rolled table emptied. The AI settings go back after each test.
#pragma once

#include "turn/HostingTest.h"

#include "ai/UAIEngine.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "settings/USettings.h"

#include <regex>
#include <string>
#include <vector>

class AIProcessTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        USettings::AIActivated = true;
        USettings::AIDoTakeOver = true;
        USettings::AllAI = false;
        USettings::AIDiffLevel = 2;
        USettings::Verbosity_AIAssets = false;
        USettings::sysDeleteAILogs = false;
        USettings::aiAllDumps = false;
        USettings::rulNoOrderFileForAI = false;
        USettings::aiFlushOnCalc = false;
        USettings::UseZip = false;
        UGlobVar::LogsFolder = Dir.File("Logs");
        UGlobVar::AILogsFolder = UGlobVar::LogsFolder + "/AI/";
        UPlatFiles::CreateDirs(UGlobVar::LogsFolder);
        UProfiler::LogFileNames[3] = Dir.File("ai.txt");
        UGlobProc::RandSeed(1855);
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = -1;
        Game->GameFileName = Folder() + "/Campaign.hst";
        Game->CurrentTurn = 5;
    }
    void TearDown() override {
        TAIEngine::ProgressProbe = nullptr;
        THost::RenderHook = nullptr;
        UProfiler::FlushLog(3);
        UProfiler::LogFileNames[3].clear();
        USettings::AIActivated = Saved.AIActivated;
        USettings::AIDoTakeOver = Saved.TakeOver;
        USettings::AllAI = Saved.AllAI;
        USettings::AIDiffLevel = Saved.DiffLevel;
        USettings::Verbosity_AIAssets = Saved.Assets;
        USettings::sysDeleteAILogs = Saved.DeleteLogs;
        USettings::aiAllDumps = Saved.AllDumps;
        USettings::rulNoOrderFileForAI = Saved.NoOrderFile;
        USettings::aiFlushOnCalc = Saved.Flush;
        USettings::UseZip = Saved.UseZip;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        UGlobVar::LogsFolder = Saved.Logs;
        UGlobVar::AILogsFolder = Saved.AILogs;
        HostingTest::TearDown();
    }

    TAIEngine& AI() const { return *Host().AIEngine; }
    TFaction* Five() const { return Game->Factions()->Get(0); }
    TFaction* Six() const { return Game->Factions()->Get(1); }
    std::string OrderFile(const std::string& id) const { return Folder() + "/Campaign~" + id + ".ord"; }

    // The AI log from the mark on, the milliseconds of its timed lines
    // written "#"; ClearAILog moves the mark to its end.
    std::vector<std::string> AILog() {
        UProfiler::FlushLog(3);
        std::vector<std::string> lines;
        if (TestSupport::ReadFile(Dir.File("ai.txt")).empty()) return lines;
        const std::vector<std::string> all = LogLines::Bodies(Dir.File("ai.txt"));
        static const std::regex timed(" [0-9]+ ms$");
        for (size_t i = AIMark; i < all.size(); ++i) lines.push_back(std::regex_replace(all[i], timed, " # ms"));
        return lines;
    }
    void ClearAILog() {
        AIMark = 0;
        AIMark = AILog().size();
    }
    // The mark back to the start, for an AI log deleted meanwhile.
    void AIMarkReset() { AIMark = 0; }
    static std::string Timed(const std::vector<std::string>& values) {
        std::vector<std::string> all = values;
        all.push_back("#");
        all.push_back("ms");
        return Line(0, all);
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    size_t AIMark = 0;
    struct {
        bool AIActivated = USettings::AIActivated, TakeOver = USettings::AIDoTakeOver, AllAI = USettings::AllAI;
        int32_t DiffLevel = USettings::AIDiffLevel;
        bool Assets = USettings::Verbosity_AIAssets, DeleteLogs = USettings::sysDeleteAILogs;
        bool AllDumps = USettings::aiAllDumps, NoOrderFile = USettings::rulNoOrderFileForAI;
        bool Flush = USettings::aiFlushOnCalc, UseZip = USettings::UseZip;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        std::string Logs = UGlobVar::LogsFolder, AILogs = UGlobVar::AILogsFolder;
    } Saved;
};
