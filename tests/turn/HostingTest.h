// A small game ready to be hosted: the stack tests' map with money and
// victory points, the factions 5 (human, file identifier BOR) and 6 (AI,
// AAA) on turn 3 of a game that started on turn 1, and its game folder.
// HostTurn writes the host file of the world as it stands and loads the
// turn file of faction 5, as a player's program would.
#pragma once

#include "turn/GameWorldTest.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class HostingTest : public GameWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        SetUpFolders();
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nFactionFileID = BOR\r\n");
        Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Avalon\r\nFactionTag = AAA\r\nFactionFileID = AAA\r\n");
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
        UGlobVar::ExtHost = "hst";
        UGlobVar::ExtTurn = "trn";
        UGlobVar::ExtOrders = "ord";
        NewGame();
        UPlatFiles::CreateDirs(Folder());
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        // The player's program saves the player's orders before a turn is
        // hosted; the tests that host one without them keep the player
        // human instead of handing the faction to the computer.
        USettings::AIDoTakeOver = false;
        ClearLog();
    }
    // The world of the game made anew.
    void NewGame() {
        MakeGame();
        Game->Factions()->Get(0)->DefIndex = 0;
        Game->Factions()->Get(1)->DefIndex = 1;
        Game->Factions()->Get(1)->AILevel = 4;
        Game->CurrentFaction = Game->Factions()->Get(0);
        Game->CurrentTurn = 3;
        Game->FirstTurn = 1;
        Game->LastTurn = 20;
        USettings::FoWActivated = false;
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        THost::MessagePump = nullptr;
        Game.reset();
        UGameSim::GameSim = nullptr;
        UFactionDef::FactionDefs = nullptr;
        Defs.reset();
        UGlobVar::ExtHost = Saved.Host;
        UGlobVar::ExtTurn = Saved.Turn;
        UGlobVar::ExtOrders = Saved.Orders;
        USettings::FoWActivated = Saved.FoW;
        USettings::AIDoTakeOver = Saved.TakeOver;
        USettings::sysPerfCounterHosting = Saved.PerfCounter;
        USettings::sysMemoryUsage = Saved.MemoryUsage;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        GameWorldTest::TearDown();
    }

    std::string Folder() const { return Dir.File("Game"); }
    THost& Host() const { return *Game->Host(); }
    static void WriteLines(const std::string& file, const std::vector<std::string>& lines) {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    // Writes the host file of the world and loads the turn file of faction
    // 5 (the world read from it stands as it is).
    void WriteHostFile() {
        std::vector<std::string> lines;
        // A game's file, which keeps the game's first turn (a scenario's
        // would start the game anew on the current turn).
        const int32_t mode = Game->GameFileMode;
        Game->GameFileMode = 1;
        const bool written = Game->Serialize(&lines, nullptr);
        Game->GameFileMode = mode;
        ASSERT_TRUE(written);
        WriteLines(Folder() + "/Campaign.hst", lines);
        LoadTurnFile();
    }
    void LoadTurnFile() {
        Game->GameFileName = Folder() + "/Campaign~BOR.trn";
        Game->GameFileMode = 2;
        Game->GameLoaded = true;
    }
    // The block of a faction as its order file holds it, written on the turn.
    std::vector<std::string> OrdersOf(int32_t index, int32_t turn) {
        const int32_t current = Game->CurrentTurn;
        Game->CurrentTurn = turn;
        std::vector<std::string> lines;
        EXPECT_TRUE(Game->Factions()->Get(index)->Serialize(&lines));
        Game->CurrentTurn = current;
        return lines;
    }
    std::vector<std::string> HostLog() {
        UProfiler::FlushLog(1);
        if (TestSupport::ReadFile(Dir.File("host.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("host.txt"));
    }
    // A host-log line: no padding.
    static std::string HostLine(const std::string& text) { return std::string(UProfiler::SeverityTags[0]) + "  " + text; }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The abort lines of the main log, in order.
    std::vector<std::string> Aborts() const {
        std::vector<std::string> found;
        for (const std::string& line : Log())
            if (line.find("Hosting aborted while performing") != std::string::npos) found.push_back(line);
        return found;
    }
    static std::string Abort(const std::string& name) {
        return Line(2, {"THost.AbortProcess", "Hosting aborted while performing", name});
    }

    std::unique_ptr<TFactionDefs> Defs;

private:
    struct {
        std::string Host = UGlobVar::ExtHost, Turn = UGlobVar::ExtTurn, Orders = UGlobVar::ExtOrders;
        bool FoW = USettings::FoWActivated;
        bool TakeOver = USettings::AIDoTakeOver;
        bool PerfCounter = USettings::sysPerfCounterHosting;
        bool MemoryUsage = USettings::sysMemoryUsage;
        int32_t DaysPerTurn = UGlobProc::DaysPerTurn;
    } Saved;
};
