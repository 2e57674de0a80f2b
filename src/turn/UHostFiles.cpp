// The files the host writes at the end of a turn and at the start of a new
// game: the host file with the whole world, every faction's turn file with
// the world as that faction sees it, and the scenario file rewritten when a
// scenario itself was hosted.
#include "turn/UHost.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULineView.h"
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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Pauses around the writes: after the host file's text is made, and before
// the one retry of a write that failed.
constexpr uint32_t HostFileDelayMs = 200;
constexpr uint32_t RetryDelayMs = 1000;
// The seed of a new game: 10000 plus the generator's seed modulo 2048.
constexpr int32_t SeedBase = 10000, SeedModulo = 2048;

// One attempt at saving the text under the file name, or in zip form: saved
// beside it with the extension ".tmp", packed into an archive with the
// extension ".zip". Either way the complete text is flushed to the disk
// under the file's writing name ("<file>.part") and then, when `land`,
// renamed over the file; without `land` it is left under the writing name
// for the caller to put in place with the other files of its set. It
// touches nothing but the files, so that it may run on a thread of its own:
// a failed packing leaves its log line to the caller (Report).
struct TSaveAttempt {
    bool Saved = false;
    // The packing failed with this reason, for the line AddToZip logs.
    bool PackFailed = false;
    std::string Tmp, Zip, PackError;
    // Why the file could not be written (the system's words).
    std::string Reason;

    void Report() const {
        if (PackFailed) UZulZip::LogAddToZipFailure(Tmp, Zip, PackError);
    }
};

// A file's text as pieces that follow each other (TLineWriter::Pieces).
using TTextPieces = std::vector<std::string_view>;

// The name a game file's text is written under before it takes the file's
// place: a file killed half-written is never taken for a game file.
std::string WritingName(const std::string& file) {
    return file + THost::WritingSuffix;
}

void ProbeGameFileWriter(const std::string& file, int32_t stage) {
    if (THost::GameFileWriterProbe) [[unlikely]]
        THost::GameFileWriterProbe(file, stage);
}

// The complete writing file renamed over the file when `land`.
bool LandWritten(TSaveAttempt& attempt, const std::string& writing, const std::string& file, bool land) {
    ProbeGameFileWriter(file, 1);
    if (!land) return true;
    if (UPlatFiles::RenamePath(writing, file, &attempt.Reason)) return true;
    UPlatFiles::DeleteFile(writing);
    return false;
}

TSaveAttempt TrySaveText(const std::string& file, const TTextPieces& text, bool zipped,
                         const std::string& password, bool land = true) {
    TSaveAttempt attempt;
    const std::string writing = WritingName(file);
    try {
        ProbeGameFileWriter(file, 0);
        if (!zipped) {
            // Written whole under another name, then renamed over the file:
            // the file holds its old text or the new one, never a part.
            if (!UPlatFiles::WriteFileSynced(writing, text, &attempt.Reason)) {
                UPlatFiles::DeleteFile(writing);
                return attempt;
            }
            attempt.Saved = LandWritten(attempt, writing, file, land);
            return attempt;
        }
        // The packing takes the text whole.
        std::string joined;
        if (text.size() != 1) {
            size_t size = 0;
            for (const std::string_view piece : text) size += piece.size();
            joined.reserve(size);
            for (const std::string_view piece : text) joined.append(piece);
        }
        const std::string_view whole = text.size() == 1 ? text.front() : std::string_view(joined);
        const std::string stem = ZUProcUtils::CutLastExtension(file);
        attempt.Tmp = stem + ".tmp";
        attempt.Zip = stem + ".zip";
        bool written = false;
        if (!UZulZip::SaveTextToZipUnlogged(attempt.Tmp, whole, attempt.Zip, password, false, written,
                                            attempt.PackError)) {
            attempt.Reason = attempt.PackError.empty() ? "the archive could not be made" : attempt.PackError;
            UPlatFiles::DeleteFile(attempt.Zip);
            if (!written) return attempt;
            attempt.PackFailed = true;
            UPlatFiles::DeleteFile(attempt.Tmp);
            return attempt;
        }
        // The archive is complete and on the disk: it takes the writing
        // name, then the file's, which keeps its old text until then.
        if (UPlatFiles::SyncPath(attempt.Zip, &attempt.Reason) &&
            UPlatFiles::RenamePath(attempt.Zip, writing, &attempt.Reason)) {
            attempt.Saved = LandWritten(attempt, writing, file, land);
            return attempt;
        }
        UPlatFiles::DeleteFile(attempt.Zip);
    } catch (const std::exception& e) {
        attempt.Saved = false;
        attempt.Reason = e.what();
        UPlatFiles::DeleteFile(writing);
    }
    return attempt;
}

// The text saved under the file name, or in zip form; false when the file
// could not be written.
bool SaveText(const std::string& file, const TTextPieces& text, bool zipped) {
    const TSaveAttempt attempt = TrySaveText(file, text, zipped, UZulZip::ArchivePassword());
    attempt.Report();
    if (!attempt.Saved) THost::LogUnwritable("THost.SaveGameFile", file, attempt.Reason);
    return attempt.Saved;
}

// After a first attempt: the failed save tried once more, a second later,
// and the host's status told when that failed too.
bool FinishSave(THost& host, const std::string& file, const TTextPieces& text, const TSaveAttempt& first,
                bool retryZipped, int32_t retryStep) {
    first.Report();
    if (first.Saved) return true;
    UPlatSystem::SleepMs(RetryDelayMs);
    if (retryStep >= 0) host.PostStep = retryStep;
    bool saved = false;
    try {
        saved = SaveText(file, text, retryZipped);
    } catch (const std::exception&) {
        saved = false;
    }
    if (saved) return true;
    host.ShowHostStatus(ULocalTexts::strSaveLocked);
    return false;
}

// The game files of a turn saved one after the other on one thread of their
// own, in the order they are handed over, while the hosting thread writes
// the next text. The first attempt at each file and, when it fails, the one
// retry a second later are made there; their outcomes are taken on the
// hosting thread, in order, by Finish, which logs a failed packing and shows
// "strSaveLocked" for a file that could not be written. A deletion is made
// in its place in the order too. Without `land` the files stay under their
// writing names and nothing is deleted: Finish hands them over as a set.
class TGameFileWriter {
public:
    TGameFileWriter(const TBlockCopies& copies, bool land) : FCopies(copies), FLand(land) {}
    TGameFileWriter(const TGameFileWriter&) = delete;
    TGameFileWriter& operator=(const TGameFileWriter&) = delete;
    // What was handed over is written before the texts go.
    ~TGameFileWriter() { Stop(); }

    // A writer for the next turn text (it copies the blocks of the host
    // text): one whose file has been saved, or a new one.
    TLineWriter& NextWriter() {
        {
            const std::lock_guard<std::mutex> hold(FLock);
            for (size_t w = 0; w < FWriters.size(); ++w) {
                if (WriterBusy(w)) continue;
                FNextWriter = int32_t(w);
                FWriters[w]->Clear();
                return *FWriters[w];
            }
        }
        FWriters.push_back(std::make_unique<TLineWriter>());
        FWriters.back()->CopyFrom(FCopies);
        FWriters.back()->ReferCopies();
        FNextWriter = int32_t(FWriters.size() - 1);
        return *FWriters.back();
    }
    // The text saved under the file (its pieces live until it is saved:
    // those of the writer NextWriter gave last when `turnWriter`), no sooner
    // than the counter reads `notBefore` (UPlatSystem::PerfCounter; 0: at
    // once); a failed first attempt is made again in the retry's form.
    void Save(const std::string& file, TTextPieces text, bool zipped, bool retryZipped, bool turnWriter,
              int64_t notBefore = 0) {
        TJob job;
        job.File = file;
        job.Text = std::move(text);
        job.Zipped = zipped;
        job.RetryZipped = retryZipped;
        job.Writer = turnWriter ? FNextWriter : -1;
        job.NotBefore = notBefore;
        job.Password = UZulZip::ArchivePassword();
        job.Land = FLand;
        Hand(std::move(job));
    }
    // The file deleted, when it exists, after the files handed over before.
    void Delete(const std::string& file) {
        TJob job;
        job.File = file;
        job.Delete = true;
        job.Land = FLand;
        Hand(std::move(job));
    }
    // Every file handed over written; the outcomes taken in order, each
    // file that could not be written logged with the reason. False when one
    // could not be written, also at its retry. Without landing, the files
    // written and those to delete go to the set.
    bool Finish(THost& host, THost::TGameFileSet* set) {
        Stop();
        bool written = true;
        for (const TJob& job : FJobs) {
            if (job.Delete) {
                if (set) set->Removed.push_back(job.File);
                continue;
            }
            job.First.Report();
            const bool saved = job.First.Saved || (job.Second.Report(), job.Second.Saved);
            if (saved) {
                if (set && !job.Land) set->Written.emplace_back(WritingName(job.File), job.File);
                continue;
            }
            THost::LogUnwritable("THost.GenerateTurnFiles", job.File,
                                 job.Second.Reason.empty() ? job.First.Reason : job.Second.Reason);
            host.ShowHostStatus(ULocalTexts::strSaveLocked);
            written = false;
        }
        FJobs.clear();
        FNext = 0;
        return written;
    }

private:
    struct TJob {
        std::string File;
        TTextPieces Text;
        bool Delete = false, Zipped = false, RetryZipped = false, Land = true;
        int32_t Writer = -1;
        int64_t NotBefore = 0;
        std::string Password;
        // Set by the writer thread.
        bool Done = false;
        TSaveAttempt First, Second;
    };

    static void Run(TJob& job) {
        if (job.Delete) {
            if (job.Land && UPlatFiles::FileExists(job.File)) UPlatFiles::DeleteFile(job.File);
            return;
        }
        if (job.NotBefore != 0) UPlatSystem::SleepUntil(job.NotBefore);
        job.First = TrySaveText(job.File, job.Text, job.Zipped, job.Password, job.Land);
        if (job.First.Saved) return;
        UPlatSystem::SleepMs(RetryDelayMs);
        job.Second = TrySaveText(job.File, job.Text, job.RetryZipped, job.Password, job.Land);
    }

    // Called with the lock held.
    bool WriterBusy(size_t writer) const {
        for (const TJob& job : FJobs)
            if (job.Writer == int32_t(writer) && !job.Done) return true;
        return false;
    }

    void Hand(TJob job) {
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FJobs.push_back(std::move(job));
        }
        FHanded.notify_one();
        if (FThread.joinable() || FNoThread) {
            if (FNoThread) RunWaiting();
            return;
        }
        try {
            FThread = std::thread([this] { RunThread(); });
        } catch (const std::system_error&) {
            // No thread: the files are written here, as they come.
            FNoThread = true;
            RunWaiting();
        }
    }

    void RunThread() {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FHanded.wait(lock, [this] { return FStop || FNext < FJobs.size(); });
            if (FNext == FJobs.size()) return;
            // A deque's elements stay where they are while others are added.
            TJob& job = FJobs[FNext++];
            lock.unlock();
            Run(job);
            lock.lock();
            job.Done = true;
        }
    }

    void RunWaiting() {
        while (FNext < FJobs.size()) {
            TJob& job = FJobs[FNext++];
            Run(job);
            job.Done = true;
        }
    }

    void Stop() {
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FStop = true;
        }
        FHanded.notify_one();
        if (FThread.joinable()) FThread.join();
        RunWaiting();
        FStop = false;
    }

    const TBlockCopies& FCopies;
    std::vector<std::unique_ptr<TLineWriter>> FWriters;
    int32_t FNextWriter = -1;
    std::deque<TJob> FJobs;
    size_t FNext = 0;
    std::mutex FLock;
    std::condition_variable FHanded;
    bool FStop = false, FNoThread = false;
    const bool FLand;
    std::thread FThread;
};

// Each written file can take its place: nothing or a file stands there (a
// folder of its name would stop the set half landed).
bool TurnFilePlacesFree(THost& host, const THost::TGameFileSet& set) {
    for (const auto& [temporary, file] : set.Written)
        if (UPlatFiles::PathExists(file) && !UPlatFiles::FileExists(file)) {
            THost::LogUnwritable("THost.GenerateTurnFiles", file, UPlatFiles::ErrorText(EISDIR));
            host.ShowHostStatus(ULocalTexts::strSaveLocked);
            return false;
        }
    return true;
}

// Zip form for the host's files: UseZip on outside the editor.
bool ZipGameFiles() {
    return USettings::UseZip && !USettings::EditorMode;
}

} // namespace

bool THost::SaveGameFileWithRetry(const std::string& file, const std::vector<std::string>& lines, bool zipped,
                                  bool retryZipped, int32_t retryStep) {
    return SaveGameFileWithRetry(file, ZUProcUtils::JoinCRLF(lines), zipped, retryZipped, retryStep);
}

bool THost::SaveGameFileWithRetry(const std::string& file, const std::string& text, bool zipped, bool retryZipped,
                                  int32_t retryStep) {
    const TTextPieces pieces{text};
    return FinishSave(*this, file, pieces, TrySaveText(file, pieces, zipped, UZulZip::ArchivePassword()),
                      retryZipped, retryStep);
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

bool THost::GenerateTurnFiles(const std::string& gameFolder, TGameFileSet* set) {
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

    // The host text, the blocks the turn texts copy from it (written once,
    // into the host text), and the writer thread that saves them: made last,
    // it has written every file before the texts go. The files land together
    // once all are written, here or (with a set) when the caller says so.
    TLineWriter host;
    TBlockCopies copies(host);
    TGameFileWriter files(copies, false);
    TGameFileSet own;
    TGameFileSet& written = set ? *set : own;
    const bool ran = UProfiler::GuardedCall(
        "THost.GenerateTurnFiles",
        [&] {
            UGlobVar::GameFolder = base;
            PostStep = 70;
            host.RecordInto(copies);
            // Only its text is saved, and the turn writers copy only text.
            host.TextOnly();
            host.Reserve(LastHostTextBytes, LastHostTextLines);
            {
                const TTurnFileView view(*this, nullptr);
                world.Serialize(host, nullptr);
            }
            // The host file is saved after the pause that follows its text;
            // the turn texts are written meanwhile and saved after it.
            const int64_t hostSaveAt =
                UPlatSystem::PerfCounter() + int64_t(HostFileDelayMs) * UPlatSystem::PerfFrequency() / 1000;
            if (ZipGameFiles()) PostStep = 80;
            const std::string hostFile = base + GetHostFileName(world.GameFileName);
            LastHostTextBytes = host.Text().size();
            LastHostTextLines = host.LineCount();
            files.Save(hostFile, host.Pieces(), ZipGameFiles(), false, false, hostSaveAt);

            PostStep = 100;
            if (USettings::sysNFS) return;
            for (int32_t i = 0; i < factions.Count(); ++i) {
                TFaction* faction = factions.Get(i);
                const std::string turnFile = base + GetTurnFileName(world.GameFileName, faction->GetFactionFileID());
                const bool wanted = !USettings::rulNoTurnFileForAI || faction->AILevel == 0 || world.MultiplayerGame;
                if (wanted && faction->IsFullFaction()) {
                    // The faction's view ends with its file, also on a fault.
                    const TTurnFileView view(*this, faction);
                    const bool zipped = ZipGameFiles() || world.MultiplayerGame;
                    TLineWriter& turn = files.NextWriter();
                    PostStep = 110;
                    world.Serialize(turn, faction);
                    files.Save(turnFile, turn.Pieces(), zipped, ZipGameFiles(), true);
                    PostStep = 140;
                } else {
                    files.Delete(turnFile);
                }
            }
        },
        3, [this] { return TLogValues{PostStep}; });
    // Every file handed over has been written (also after a fault) before
    // the turn goes on; a set that is not whole is taken back.
    const bool complete = files.Finish(*this, &written) && ran && TurnFilePlacesFree(*this, written);
    if (!complete) written.Discard();
    const bool landed = complete && (set || own.Land());
    ProcessMessages();
    return landed;
}

void THost::LogUnwritable(const std::string& label, const std::string& file, const std::string& reason) {
    UProfiler::WriteLog({label, "Unable to write", file, reason.empty() ? std::string("unknown reason") : reason}, 2);
}

void THost::TGameFileSet::Discard() {
    for (const auto& [temporary, file] : Written) UPlatFiles::DeleteFile(temporary);
    Written.clear();
    Removed.clear();
}

bool THost::TGameFileSet::Land() {
    std::string folder;
    for (size_t i = 0; i < Written.size(); ++i) {
        const auto& [temporary, file] = Written[i];
        ProbeGameFileWriter(file, 2);
        std::string reason;
        if (!UPlatFiles::RenamePath(temporary, file, &reason)) {
            // Nothing else fails a rename within one folder but the folder
            // itself: the files still waiting are taken back.
            LogUnwritable("THost.GenerateTurnFiles", file, reason);
            for (size_t j = i; j < Written.size(); ++j) UPlatFiles::DeleteFile(Written[j].first);
            Written.clear();
            return false;
        }
        const size_t slash = file.rfind('/');
        if (slash != std::string::npos) folder = file.substr(0, slash);
    }
    for (const std::string& file : Removed)
        if (UPlatFiles::FileExists(file)) UPlatFiles::DeleteFile(file);
    // The new names stay after a power loss.
    if (!folder.empty()) UPlatFiles::SyncPath(folder);
    Written.clear();
    Removed.clear();
    return true;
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
            const TTextPieces pieces{scenario.Text()};
            if (!SaveText(world.GameFileName, pieces, false))
                throw std::runtime_error("Unable to write " + world.GameFileName);
        },
        3);
    ProcessMessages();
    return written;
}
