// The files the host writes at the end of a turn and at the start of a new
// game: the host file with the whole world, every faction's turn file with
// the world as that faction sees it, and the scenario file rewritten when a
// scenario itself was hosted.
#include "turn/UHost.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULineWriter.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "database/UModel.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <chrono>
#include <stdexcept>

namespace {

// Pauses around the writes: after the host file's text is made, and before
// the one retry of a write that failed.
constexpr uint32_t HostFileDelayMs = 200;
constexpr uint32_t RetryDelayMs = 1000;
// The seed of a new game: 10000 plus the generator's seed modulo 2048.
constexpr int32_t SeedBase = 10000, SeedModulo = 2048;

// The lines as one text, each line ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The text saved under the file name, or in zip form: saved beside it with
// the extension ".tmp", packed into an archive with the extension ".zip",
// which then takes the file's name. False when the file could not be
// written.
bool SaveText(const std::string& file, const std::string& text, bool zipped) {
    if (!zipped) return UPlatFiles::WriteFile(file, text);
    const std::string stem = ZUProcUtils::CutLastExtension(file);
    const std::string tmp = stem + ".tmp", zip = stem + ".zip";
    if (!UPlatFiles::WriteFile(tmp, text)) return false;
    if (!UZulZip::AddToZip(tmp, zip, UZulZip::ArchivePassword(), false)) {
        UPlatFiles::DeleteFile(tmp);
        return false;
    }
    if (UPlatFiles::FileExists(file)) UPlatFiles::DeleteFile(file);
    if (UPlatFiles::RenamePath(zip, file)) return true;
    UPlatFiles::DeleteFile(zip);
    return false;
}

// Zip form for the host's files: UseZip on outside the editor.
bool ZipGameFiles() {
    return USettings::UseZip && !USettings::EditorMode;
}

} // namespace

bool THost::SaveGameFileWithRetry(const std::string& file, const std::vector<std::string>& lines, bool zipped,
                                  bool retryZipped, int32_t retryStep) {
    return SaveGameFileWithRetry(file, JoinLines(lines), zipped, retryZipped, retryStep);
}

bool THost::SaveGameFileWithRetry(const std::string& file, const std::string& text, bool zipped, bool retryZipped,
                                  int32_t retryStep) {
    bool saved = false;
    try {
        saved = SaveText(file, text, zipped);
    } catch (const std::exception&) {
        saved = false;
    }
    if (saved) return true;
    UPlatSystem::SleepMs(RetryDelayMs);
    if (retryStep >= 0) PostStep = retryStep;
    try {
        saved = SaveText(file, text, retryZipped);
    } catch (const std::exception&) {
        saved = false;
    }
    if (saved) return true;
    ShowHostStatus(ULocalTexts::strSaveLocked);
    return false;
}

void THost::PrepareNewGame() {
    TGameSim& world = *GameSim;
    TFactions& factions = *world.Factions();
    RenewSimpleSupply();
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        faction->AILevel = faction->IsHumanOrMajor() ? 0 : USettings::DiffLevel;
    }
    // A fresh clock seed; the world keeps a trace of it within 10000 +- 2047.
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto seed = int32_t(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
    UGlobProc::RandSeed(uint32_t(seed));
    world.RandomSeed = seed % SeedModulo + SeedBase;
    for (int32_t i = 0; i < factions.Count(); ++i) factions.Get(i)->RandomizeLeaders();
    CalcWeatherPatterns();
    // Every element starts the game with the cohesion its own maximum allows
    // above its model's base value.
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->Get(g);
            for (int32_t u = 0; u < group->Count(); ++u) {
                TUnit* unit = group->GetUnit(u);
                for (int32_t s = 0; s < unit->Count(); ++s) {
                    TSubUnit* element = unit->GetSubUnit(s);
                    const TModel* model = element->GetModel();
                    const int32_t base = model ? model->Cohesion : 0;
                    element->SetCohesion(element->GetCohesion() + element->MaxCohesion() - base);
                }
            }
        }
    }
}

bool THost::GenerateTurnFiles(const std::string& gameFolder) {
    if (!UPlatFiles::DirExists(gameFolder)) {
        UProfiler::WriteLog({"THost.GenerateTurnFiles", "Game directory doesn't exists", gameFolder}, 3);
        return false;
    }
    if (!GameSim) return false;
    TGameSim& world = *GameSim;
    if (world.GameFileMode > 1) {
        UProfiler::WriteLog(
            {"THost.GenerateTurnFiles", "This data type can't be used for hosting, DataType:", world.GameFileMode}, 3);
        return false;
    }
    const std::string folder = UPlatFiles::NormalizePath(gameFolder);
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (world.GameFileMode == 0) PrepareNewGame();

    PostStep = 60;
    TFactions& factions = *world.Factions();
    if (!USettings::AIActivated)
        for (int32_t i = 0; i < factions.Count(); ++i) factions.Get(i)->AILevel = 0;

    bool written = true;
    const bool ran = UProfiler::GuardedCall(
        "THost.GenerateTurnFiles",
        [&] {
            UGlobVar::GameFolder = base;
            PostStep = 70;
            // The blocks that read the same in every file are written once,
            // into the host file, and copied into the turn files.
            TLineWriter host;
            TBlockCopies copies(host);
            host.RecordInto(copies);
            {
                struct THostFileFlag {
                    bool& Flag;
                    explicit THostFileFlag(bool& flag) : Flag(flag) { Flag = true; }
                    ~THostFileFlag() { Flag = false; }
                } flag(WritingHostFile);
                world.Serialize(host, nullptr);
            }
            UPlatSystem::SleepMs(HostFileDelayMs);
            if (ZipGameFiles()) PostStep = 80;
            const std::string hostFile = base + GetHostFileName(world.GameFileName);
            written = SaveGameFileWithRetry(hostFile, host.Text(), ZipGameFiles(), false, -1) && written;

            PostStep = 100;
            if (USettings::sysNFS) return;
            TLineWriter turn;
            turn.CopyFrom(copies);
            for (int32_t i = 0; i < factions.Count(); ++i) {
                TFaction* faction = factions.Get(i);
                TurnFileFactionUID = faction->UID;
                const std::string turnFile = base + GetTurnFileName(world.GameFileName, faction->GetFactionFileID());
                const bool wanted = !USettings::rulNoTurnFileForAI || faction->AILevel == 0 || world.MultiplayerGame;
                if (wanted && faction->IsFullFaction()) {
                    // The faction's view ends with its file, also on a fault.
                    struct TTurnFileFaction {
                        int32_t& UID;
                        ~TTurnFileFaction() { UID = -1; }
                    } turnFileFaction{TurnFileFactionUID};
                    PostStep = 110;
                    turn.Clear();
                    world.Serialize(turn, faction);
                    written = SaveGameFileWithRetry(turnFile, turn.Text(), ZipGameFiles() || world.MultiplayerGame,
                                                    ZipGameFiles(), 130) &&
                              written;
                    PostStep = 140;
                } else if (UPlatFiles::FileExists(turnFile)) {
                    UPlatFiles::DeleteFile(turnFile);
                }
            }
        },
        3, [this] { return TLogValues{PostStep}; });
    ProcessMessages();
    return ran && written;
}

bool THost::GenerateNewScen() {
    if (!GameSim) return false;
    TGameSim& world = *GameSim;
    if (world.GameFileMode != 0) {
        UProfiler::WriteLog({"THost.GenerateNewScen", "Not a scenario file"}, 2);
        return false;
    }
    // A scenario that could not be written is a failure, not a finished turn.
    const bool written = UProfiler::GuardedCall(
        "THost.GenerateNewScen",
        [&] {
            TLineWriter scenario;
            world.Serialize(scenario, nullptr);
            if (!UPlatFiles::WriteFile(world.GameFileName, scenario.Text()))
                throw std::runtime_error("Unable to write " + world.GameFileName);
        },
        3);
    ProcessMessages();
    return written;
}
