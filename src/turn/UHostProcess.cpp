// How hosting starts and aborts, and the services every host phase shares:
// the phase frame, the host log, the repaint, the message pump and the busy
// counter.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "ai/UAIEngine.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "platform/UPlatZip.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UGameStateLink.h"

#include <cmath>
#include <utility>
#include <vector>

std::function<void()> THost::MessagePump;
std::function<void()> THost::RenderHook;

namespace {

// Stopwatches: the whole hosting, and the AI step.
constexpr int32_t HostingSlot = 14;
constexpr int32_t AISlot = 11;
// The history value of the victory points held at the start of a turn.
constexpr int32_t VPHistoryUID = 1050;

// The folder part of a path ("" when it has none).
std::string FolderOf(const std::string& file) {
    const std::string path = UPlatFiles::NormalizePath(file);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The ".tmp" file an archive is unpacked into, beside it.
std::string UnpackedBeside(const std::string& file) {
    return FolderOf(file) + ZUProcUtils::ExtractFileTitle(file) + ".tmp";
}

} // namespace

// ---- Shared services -------------------------------------------------------------------------

void THost::Log(const TLogValues& values, bool flush, int32_t severity) {
    UProfiler::WriteLog(values, severity, false, flush, 1);
}

void THost::Log(TFunctionRef<TLogValues()> values, bool flush, int32_t severity) {
    UProfiler::WriteLogWith(values, severity, false, flush, 1);
}

bool THost::Repaint(int32_t interval) {
    const int64_t now = UPlatSystem::TickCount();
    if (interval != -1 && now < LastRepaintTick + int64_t(interval)) return false;
    LastRepaintTick = now;
    // Without a window (background host, tests) no frame is drawn; the busy
    // counter marks the stretch either way.
    struct TBusy {
        THost& Host;
        explicit TBusy(THost& host) : Host(host) { Host.SetBusyCount(Host.BusyCount + 1); }
        ~TBusy() { Host.SetBusyCount(Host.BusyCount - 1); }
    } busy(*this);
    if (RenderHook) RenderHook();
    return true;
}

void THost::WaitForBattleReport() {
    SetBusyCount(BusyCount + 1);
    try {
        Repaint(-1);
        int64_t last = UPlatSystem::TickCount();
        while (UGameStateLink::GameStates().IsBattleReport()) {
            if (int64_t(UPlatSystem::TickCount()) - last > BattleReportFrameMs) {
                Repaint(-1);
                last = UPlatSystem::TickCount();
            }
            UPlatSystem::SleepMs(1);
            ProcessMessages();
        }
    } catch (...) {
        SetBusyCount(BusyCount - 1);
        throw;
    }
    SetBusyCount(BusyCount - 1);
}

void THost::ProcessMessages() {
    if (MessagePump) MessagePump();
}

void THost::SetBusyCount(int32_t count) {
    if (BusyCount != count) BusyCount = count;
}

bool THost::PhaseFrame(const std::string& logName, const std::function<void()>& body,
                       const std::function<TLogValues()>& extra) {
    return PhaseFrame(logName, logName, logName, body, extra);
}

bool THost::PhaseFrame(const std::string& startName, const std::string& endName, const std::string& errorName,
                       const std::function<void()>& body, const std::function<TLogValues()>& extra) {
    Log({"Starting " + startName});
    if (!UProfiler::GuardedCall("THost." + errorName, body, 2, extra)) return false;
    ProcessMessages();
    Log({"Ending " + endName});
    return true;
}

// ---- Start and abort -------------------------------------------------------------------------

void THost::AbortProcess(const std::string& phaseName) {
    Processing = false;
    FolderLock.reset();
    if (GameSim) GameSim->Flush();
    UGameStateLink::GameStates().ToState(stMainMenu);
    UProfiler::WriteLog({"THost.AbortProcess", "Hosting aborted while performing", phaseName}, 2);
}

void THost::ApplyConsoleRequests() {
    if (!GameSim) return;
    if (ConsoleSwitchFactionUID != -1) {
        if (TFaction* faction = GameSim->Factions()->GetFactionByUID(ConsoleSwitchFactionUID, false)) {
            GameSim->CurrentFaction = faction;
            faction->Passive = 0;
            faction->AILevel = 0;
        }
        ConsoleSwitchFactionUID = -1;
    }
    // The reveal request and the queued diplomatic entries are carried out
    // by the console's own operations; they stay pending until it exists.
}

bool THost::StartProcess() {
    UProfiler::ProfilerStart(HostingSlot);
    const int32_t turn = GameSim ? GameSim->CurrentTurn - GameSim->FirstTurn : 0;
    UProfiler::WriteLog({"Starting Hosting Phase", "Turn", turn}, 0);
    Log({"Starting Hosting Phase", "Turn", turn});
    LastTraceName.clear();
    TraceData("StartProcess", 0);

    // The windowed host takes the game folder's lock as the background host
    // does, and finishes or undoes a landing a killed host left there.
    if (!UGameSim::BackgroundHosting && GameSim && GameSim->GameFileMode == 2) {
        const std::string folder = FolderOf(GameSim->GameFileName);
        FolderLock.reset();
        FolderLock = std::make_unique<UPlatFiles::TFileLock>(folder);
        if (!FolderLock->Held()) {
            UProfiler::WriteLog(
                {"THost.StartProcess", "The game folder is in use by another host:", folder, FolderLock->Reason()}, 2);
            AbortProcess("LoadHostFile");
            return false;
        }
        if (!RecoverLanding(folder)) {
            AbortProcess("LoadHostFile");
            return false;
        }
    }

    OrderFilesMadeHere.clear();
    if (GameSim && GameSim->GameFileMode == 2)
        for (int32_t i = 0; i < GameSim->Factions()->Count(); ++i) {
            const std::string file = GameSim->OrdersFileOf(*GameSim->Factions()->Get(i));
            if (!UPlatFiles::PathExists(file)) OrderFilesMadeHere.push_back(file);
        }
    bool result = ProcessTurn();
    if (!result) AbortProcess("LoadHostFile");

    if (USettings::FullDebug && USettings::aiFlushOnCalc && AIFactionCount > 0) {
        // Debug stop after the AI: the world is left unhosted.
        Processing = false;
        if (GameSim) GameSim->Flush();
        UGameStateLink::GameStates().ToState(stMainMenu);
        if (GameSim) GameSim->ShowStatusText("AI computing finished", 1500, 0);
        Repaint(-1);
        return result;
    }

    if (result) result = PreHostProcess();
    if (!result) {
        AbortProcess("PreHostProcess");
        RemoveOrderFilesMadeHere();
    }
    return result;
}

void THost::RemoveOrderFilesMadeHere() {
    for (const std::string& file : OrderFilesMadeHere)
        if (UPlatFiles::FileExists(file)) UPlatFiles::DeleteFile(file);
    OrderFilesMadeHere.clear();
}

bool THost::ProcessTurn() {
    if (!GameSim || !GameSim->GameLoaded) {
        UProfiler::WriteLog({"THost.ProcessTurn", "GameSim has yet to be loaded."}, 2);
        return false;
    }
    TGameSim& world = *GameSim;
    Processing = true;
    // A new hosting keeps no step cost of an earlier one.
    StepCostsMayHaveChanged();
    SetBusyCount(0);
    WriteTurnFiles = true;

    bool loaded = true;
    // The host file's lines, freed once the world is read from them.
    TTextLines lines;
    TTagLines tags;
    const bool ran = UProfiler::GuardedCall("THost.LoadHostFile", [&] {
        world.PushCursor(TGameSim::crHourGlass);
        struct TCursor {
            TGameSim& World;
            ~TCursor() { World.PopCursor(false); }
        } cursor{world};

        if (world.GameFileMode != 2) {
            // Not a turn: the world is hosted as it stands; a scenario is
            // rewritten in place of turn files.
            world.ShowStatusText(ULocalTexts::strNotATurn, 1000, 0);
            Repaint(-1);
            if (world.GameFileMode == 0) WriteTurnFiles = false;
            return;
        }
        world.GameFileName = FolderOf(world.GameFileName) + GetHostFileName(world.GameFileName);
        if (!UPlatFiles::FileExists(world.GameFileName)) {
            loaded = false;
            return;
        }
        world.GameFileMode = 1;
        // A zipped game's host file is an archive: a plain one was put there
        // by someone else than its host.
        if (USettings::UseZip && !USettings::EditorMode &&
            ZUProcUtils::DetectFileKind(world.GameFileName) != ZUProcUtils::FileKindZip) {
            UProfiler::WriteLog(
                {"THost.ProcessTurn", "The host file of a zipped game is not an archive:", world.GameFileName}, 2);
            loaded = false;
            return;
        }
        LoadGameFile(world.GameFileName, lines, tags);
        UGameStateLink::GameStates().ShowBattleReport(false);
        world.ShowStatusText(ULocalTexts::strLoadingHostFile, 0, 0);
        Repaint(-1);

        const int32_t playerUID = world.CurrentFaction ? world.CurrentFaction->UID : -1;
        const int32_t viewX = world.MapOffsetX, viewY = world.MapOffsetY;
        // The turn the player ended: the host file must stand at it.
        const int32_t turnOfTurnFile = world.CurrentTurn;
        // The player's faction, human, and the view as they were before a read.
        auto restorePlayer = [&] {
            world.CurrentFaction = world.Factions()->GetFactionByUID(playerUID, false);
            if (world.CurrentFaction) world.CurrentFaction->AILevel = 0;
        };
        const size_t entries = lines.size();
        // The reader only drops blank lines at the ends: a second read of the
        // same lines reads the same world, so they are read without a copy.
        auto afterRead = [&] {
            restorePlayer();
            world.MapOffsetX = viewX;
            world.MapOffsetY = viewY;
            world.RefreshVisibleRegions();
        };
        auto readWorld = [&] {
            if (!world.UnSerialize(&lines, &tags)) return false;
            afterRead();
            return true;
        };
        if (!readWorld()) {
            loaded = false;
            return;
        }
        if (world.CurrentTurn != turnOfTurnFile) {
            // Another turn's host file would host that turn again, or one
            // the players never saw.
            UProfiler::WriteLog({"THost.ProcessTurn", "The host file is at turn", world.CurrentTurn,
                                 "while the turn file is at turn", turnOfTurnFile},
                                2);
            loaded = false;
            return;
        }
        // A faction with a turn file in the game folder whose block the host
        // file lacks would drop out of the game unseen.
        {
            const std::string folder = FolderOf(world.GameFileName);
            const std::string head = ZUProcUtils::UpperAsciiText(GetGameTitle(world.GameFileName) + "~");
            const std::string tail = ZUProcUtils::UpperAsciiText("." + UGlobVar::ExtTurn);
            for (const UPlatFiles::TDirEntry& entry : UPlatFiles::ListDir(folder)) {
                const std::string name = ZUProcUtils::UpperAsciiText(entry.Name);
                if (entry.IsDir || name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
                    name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
                    continue;
                const std::string id = GetFactionIDFromFileName(entry.Name);
                bool held = false;
                for (int32_t i = 0; i < world.Factions()->Count() && !held; ++i)
                    held = ZUProcUtils::UpperAsciiText(world.Factions()->Get(i)->GetFactionFileID()) ==
                           ZUProcUtils::UpperAsciiText(id);
                if (held) continue;
                UProfiler::WriteLog(
                    {"THost.ProcessTurn", "The host file holds no faction of the turn file", folder + entry.Name}, 2);
                loaded = false;
                return;
            }
        }

        AIFactionCount = 0;
        // The world is read again after the AI, which drops what was done to
        // it meanwhile.
        const bool readAgain = USettings::AIActivated && !USettings::rulNoOrderFileForAI;
        const int32_t vpIndex = UMerchandise::AssetMercIndex[UMerchandise::mercVP];
        if (vpIndex >= 0) RecordFactionsHistory(VPHistoryUID, vpIndex, true);

        {
            world.ShowStatusText(ULocalTexts::strGenAIFiles, 0, 0);
            Repaint(-1);
            world.PushCursor(TGameSim::crHourGlass);
            struct TAICursor {
                TGameSim& World;
                ~TAICursor() { World.PopCursor(false); }
            } aiCursor{world};
            Log({"Host: Starting AIs."});
            UProfiler::WriteLog({"Host: Starting AIs."}, 0);
            TraceData("Before AIs", 0);
            UProfiler::ProfilerStart(AISlot);
            if (!AIEngine->Execute())
                UProfiler::WriteLog({"THost.LoadHostFile", "One or more error while generating AI files. Check the logs"},
                                    2);
            const auto ms = int64_t(std::nearbyint(double(UProfiler::ProfilerElapsed(AISlot, "", false)) / 1000.0));
            Log({"Host: AI files done.", ms, "ms"});
            UProfiler::WriteLog({"Host: AI files done.", ms, "ms"}, 0);
            TraceData("After AIs", 0);
        }
        world.ShowStatusText(ULocalTexts::strLoadingHostFile, 0, 0);
        Repaint(-1);

        // The AI's work on the world is dropped: its orders come back from
        // the order files.
        if (readAgain && !readWorld()) {
            loaded = false;
            return;
        }
        UProfiler::WriteLog({"THost.ProcessTurn", "Host file loaded, # of entries:", int32_t(entries)}, 0);
        UProfiler::WriteLog({"THost.ProcessTurn", "Starting hosting of turn", world.CurrentTurn, "-",
                             ULocalize::TurnToDateText(world.CurrentTurn, true)},
                            0);
        restorePlayer();
    });
    { const auto gone = std::make_pair(std::move(lines), std::move(tags)); }
    if (!ran || !loaded) return false;
    ProcessMessages();
    return true;
}

namespace {

// THost::LoadGameFile's read: the text of a plain file, or of an archive
// unpacked beside it, through load(name); the text of an archive's single
// ".tmp" member through read(file), which is false when the archive holds
// none or several, or when that text is an archive again.
// A game file's archive holds exactly one member, encrypted with the
// archive password: anything else was not written by a player or a host of
// the game, and is refused (the reason in `reason`).
bool SealedArchive(const std::string& file, std::string& reason) {
    int members = 0, encrypted = 0;
    if (!UPlatZip::CountMembers(file, members, encrypted, reason)) return false;
    if (members != 1) {
        reason = "the archive holds " + std::to_string(members) + " members, not one";
        return false;
    }
    if (!UZulZip::ArchivePassword().empty() && encrypted != 1) {
        reason = "the archive's member is not encrypted";
        return false;
    }
    return true;
}

template <class TLoad, class TRead> void LoadGameText(const std::string& file, TLoad load, TRead read) {
    if (ZUProcUtils::DetectFileKind(file) != ZUProcUtils::FileKindZip) {
        load(file);
        return;
    }
    const std::string tmp = UnpackedBeside(file);
    struct TRemove {
        const std::string& File;
        ~TRemove() { UPlatFiles::DeleteFile(File); }
    } remove{tmp};
    if (std::string reason; !SealedArchive(file, reason)) {
        UProfiler::WriteLog({"THost.LoadGameFile", "Archive refused:", file, reason}, 2);
        return;
    }
    // The text of the archive's single ".tmp" member is the text the file
    // unpacked beside the archive would hold: it is cut into lines in memory.
    // Any other archive (none or several such members, or one that holds an
    // archive again) is unpacked beside it and read from there, with that
    // way's logs.
    if (read(file)) return;
    if (UZulZip::ExtractFromZip(file, UZulZip::ArchivePassword())) load(tmp);
}

} // namespace

void THost::LoadGameFile(const std::string& file, std::vector<std::string>& lines) {
    lines.clear();
    LoadGameText(
        file, [&](const std::string& name) { UGlobProc::LoadTextFile(name, lines); },
        [&](const std::string& archive) {
            std::string text;
            if (!UZulZip::TryReadZippedText(archive, UZulZip::ArchivePassword(), text) ||
                ZUProcUtils::DetectDataKind(std::string_view(text).substr(0, 14)) == ZUProcUtils::FileKindZip)
                return false;
            lines = UPlatFiles::SplitLines(text);
            return true;
        });
}

void THost::LoadGameFile(const std::string& file, TTextLines& lines, TTagLines& tags) {
    lines.clear();
    tags.Assign(nullptr, {});
    LoadGameText(
        file, [&](const std::string& name) { UGlobProc::LoadTextFile(name, lines, tags); },
        [&](const std::string& archive) {
            return UZulZip::TryReadZippedLines(archive, UZulZip::ArchivePassword(), lines, tags);
        });
}

bool THost::ReadGameFileAhead(const std::string& file, const std::string& password,
                              TTextLines& lines, TTagLines& tags, bool& zipped) {
    lines.clear();
    tags.Assign(nullptr, {});
    std::string text;
    zipped = ZUProcUtils::DetectFileKind(file) == ZUProcUtils::FileKindZip;
    // A refused archive is left to LoadGameFile, which logs it.
    if (std::string reason; zipped && !SealedArchive(file, reason)) return false;
    const bool read = zipped ? UZulZip::TryReadZippedText(file, password, text)
                             : UPlatFiles::ReadWhole(file, text) == UPlatFiles::TReadResult::Read;
    // A plain file that holds an archive, or an archive that holds one, is
    // read the way that logs.
    if (!read ||
        ZUProcUtils::DetectDataKind(std::string_view(text).substr(0, 14)) == ZUProcUtils::FileKindZip)
        return false;
    UGlobProc::SplitIndexedLines(std::move(text), lines, tags);
    return true;
}

void THost::FinishGameFileRead(const std::string& file, bool zipped) {
    if (zipped) UPlatFiles::DeleteFile(UnpackedBeside(file));
}
