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
#include "platform/UPlatBuffers.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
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

// One attempt at saving the text under the file name, or in zip form: saved
// beside it with the extension ".tmp", packed into an archive with the
// extension ".zip", which then takes the file's name. It touches nothing but
// the files, so that it may run on a thread of its own: a failed packing
// leaves its log line to the caller (Report).
struct TSaveAttempt {
    bool Saved = false;
    // The packing failed with this reason, for the line AddToZip logs.
    bool PackFailed = false;
    std::string Tmp, Zip, PackError;

    void Report() const {
        if (PackFailed) UZulZip::LogAddToZipFailure(Tmp, Zip, PackError);
    }
};

// A file's text as pieces that follow each other (TLineWriter::Pieces).
using TTextPieces = std::vector<std::string_view>;

TSaveAttempt TrySaveText(const std::string& file, const TTextPieces& text, bool zipped,
                         const std::string& password) {
    TSaveAttempt attempt;
    try {
        if (!zipped) {
            attempt.Saved = UPlatFiles::WriteFile(file, text);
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
            if (!written) return attempt;
            attempt.PackFailed = true;
            UPlatFiles::DeleteFile(attempt.Tmp);
            return attempt;
        }
        if (UPlatFiles::FileExists(file)) UPlatFiles::DeleteFile(file);
        if (UPlatFiles::RenamePath(attempt.Zip, file)) {
            attempt.Saved = true;
            return attempt;
        }
        UPlatFiles::DeleteFile(attempt.Zip);
    } catch (const std::exception&) {
        attempt.Saved = false;
    }
    return attempt;
}

// The text saved under the file name, or in zip form; false when the file
// could not be written.
bool SaveText(const std::string& file, const TTextPieces& text, bool zipped) {
    const TSaveAttempt attempt = TrySaveText(file, text, zipped, UZulZip::ArchivePassword());
    attempt.Report();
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

// Whether two saves reach the same files: the same name, or the same stem
// for the ".tmp" and ".zip" files beside them, with case ignored (a name
// resolves to an existing file whatever its case).
bool SameFiles(const std::string& a, const std::string& b) {
    return ZUProcUtils::UpperAsciiText(ZUProcUtils::CutLastExtension(a)) ==
           ZUProcUtils::UpperAsciiText(ZUProcUtils::CutLastExtension(b));
}

// About the shortest mean line length of a game file: room for the lines
// is made at once for that many.
constexpr size_t MeanLineBytes = 12;
// The text of the pieces is joined and split in this many runs at most, on
// as many threads, each run of at least THost::TurnSplitRunBytes.
constexpr size_t MaxSplitRuns = 8;

// The runs a text of `size` bytes is joined and split in: one where the
// machine has one core only or the text is short.
size_t SplitRuns(size_t size) {
    const size_t cores = std::thread::hardware_concurrency();
    const size_t runBytes = std::max<size_t>(1, THost::TurnSplitRunBytes);
    return std::max<size_t>(1, std::min({cores, MaxSplitRuns, size / runBytes}));
}

// The pieces read as one text from the byte `at` on, piece by piece.
class TPieceReader {
public:
    TPieceReader(const TTextPieces& pieces, size_t at) : FPieces(pieces) {
        while (FPiece < FPieces.size() && at >= FPieces[FPiece].size()) at -= FPieces[FPiece++].size();
        FOffset = at;
    }
    // Where the first line end LF at or after the reader's place lies,
    // counted from that place; npos when there is none.
    size_t DistanceToLineFeed() const {
        size_t distance = 0;
        size_t offset = FOffset;
        for (size_t p = FPiece; p < FPieces.size(); ++p, offset = 0) {
            const std::string_view piece = FPieces[p].substr(offset);
            const size_t found = piece.find('\n');
            if (found != std::string_view::npos) return distance + found;
            distance += piece.size();
        }
        return std::string_view::npos;
    }
    // The next `count` bytes copied to `to`.
    void CopyTo(char* to, size_t count) {
        while (count > 0) {
            const std::string_view piece = FPieces[FPiece].substr(FOffset, count);
            if (!piece.empty()) std::memcpy(to, piece.data(), piece.size());
            to += piece.size();
            count -= piece.size();
            FOffset += piece.size();
            if (FOffset == FPieces[FPiece].size()) {
                ++FPiece;
                FOffset = 0;
            }
        }
    }

private:
    const TTextPieces& FPieces;
    size_t FPiece = 0, FOffset = 0;
};

// JoinAndSplit in runs on threads of their own: the runs end after a line
// feed, which always ends a line, so that each run splits into the lines
// the whole text has there, and the runs' lines and marks, one after the
// other, are the whole text's. Each run is copied into its place of the
// joined text and split there.
bool JoinAndSplitRuns(const TTextPieces& pieces, size_t size, size_t runs, TTextLines& lines,
                      TTagLines& tags) {
    constexpr size_t NoLineFeed = std::string_view::npos;
    std::vector<size_t> ends(runs);
    for (size_t r = 0; r + 1 < runs; ++r) {
        const size_t from = std::max(size * (r + 1) / runs, r > 0 ? ends[r - 1] : 0);
        const size_t distance = from < size ? TPieceReader(pieces, from).DistanceToLineFeed() : NoLineFeed;
        ends[r] = distance == NoLineFeed ? size : from + distance + 1;
    }
    ends[runs - 1] = size;
    auto whole = std::make_unique<std::string>();
    UPlatBuffers::ReserveText(*whole, size);
    whole->resize(size);
    struct TRun {
        std::vector<std::string_view> Lines;
        std::vector<uint32_t> Marked;
        std::exception_ptr Fault;
    };
    std::vector<TRun> made(runs);
    char* const text = whole->data();
    const auto splitRun = [&](size_t r) {
        try {
            const size_t from = r > 0 ? ends[r - 1] : 0, count = ends[r] - from;
            TPieceReader(pieces, from).CopyTo(text + from, count);
            UPlatFiles::TLineViewSplitter split(text + from, '{', count / MeanLineBytes);
            split.Finish(count);
            made[r].Lines = std::move(split.Lines);
            made[r].Marked = std::move(split.Marked);
        } catch (...) {
            made[r].Fault = std::current_exception();
        }
    };
    {
        // The first run is split here, the others each on a thread; a run
        // no thread could be started for is split here too.
        std::vector<std::thread> threads;
        threads.reserve(runs - 1);
        size_t next = 1;
        try {
            for (; next < runs; ++next) threads.emplace_back(splitRun, next);
        } catch (...) {
        }
        splitRun(0);
        for (; next < runs; ++next) splitRun(next);
        for (std::thread& thread : threads) thread.join();
    }
    for (const TRun& run : made)
        if (run.Fault) std::rethrow_exception(run.Fault);
    if (ZUProcUtils::DetectDataKind(std::string_view(*whole).substr(0, 14)) == ZUProcUtils::FileKindZip)
        return false;
    size_t lineCount = 0, markCount = 0;
    for (const TRun& run : made) {
        lineCount += run.Lines.size();
        markCount += run.Marked.size();
    }
    std::vector<std::string_view> all;
    UPlatBuffers::ReserveLines(all, lineCount);
    UPlatSystem::AdviseLargeBuffer(all.data(), lineCount * sizeof(std::string_view));
    std::vector<uint32_t> marked;
    marked.reserve(markCount);
    for (const TRun& run : made) {
        const auto first = uint32_t(all.size());
        for (const uint32_t line : run.Marked) marked.push_back(first + line);
        all.insert(all.end(), run.Lines.begin(), run.Lines.end());
    }
    for (TRun& run : made) UPlatBuffers::KeepLines(std::move(run.Lines));
    lines.Assign(std::move(whole), std::move(all));
    tags.Assign(lines.Lines().data(), std::move(marked));
    return true;
}

// The text of the pieces, joined, into lines that hold it and their tag
// index, as UGlobProc::SplitIndexedLines makes them: each part is split
// while it is at hand, just copied (in runs on several threads where there
// are cores to spare). False when the text reads as an archive
// (LoadGameFile then reads it from the file).
bool JoinAndSplit(const TTextPieces& pieces, TTextLines& lines, TTagLines& tags) {
    // The bytes joined and split at a time.
    constexpr size_t Part = size_t(256) << 10;
    size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    if (const size_t runs = SplitRuns(size); runs > 1)
        return JoinAndSplitRuns(pieces, size, runs, lines, tags);
    auto whole = std::make_unique<std::string>();
    UPlatBuffers::ReserveText(*whole, size);
    // The text stays where it is while it is joined: room was made for all.
    UPlatFiles::TLineViewSplitter split(whole->data(), '{', size / MeanLineBytes);
    for (std::string_view piece : pieces)
        while (!piece.empty()) {
            const size_t part = std::min(piece.size(), Part);
            whole->append(piece.substr(0, part));
            piece.remove_prefix(part);
            split.Feed(whole->size());
        }
    if (ZUProcUtils::DetectDataKind(std::string_view(*whole).substr(0, 14)) == ZUProcUtils::FileKindZip) return false;
    split.Finish(whole->size());
    lines.Assign(std::move(whole), std::move(split.Lines));
    tags.Assign(lines.Lines().data(), std::move(split.Marked));
    return true;
}

// The saves of the host file and the turn files, their first attempts made
// on threads of their own while the next turn files are written: each file
// is a file of its own, so they land as they would one after the other.
// The outcomes are taken in the order the saves were started, and a failed
// save is tried again then, as SaveGameFileWithRetry does. A turn text
// refers mostly to the host text, so the texts waiting for their save are
// held without bound: the world's writing never waits for a save, and the
// kept text's save goes before the others that wait, so that its file is
// read back while they land. A save that succeeded needs its text no more:
// its writer serves a later turn text.
class TParallelSaves {
public:
    // Saves made at once, besides the host file's.
    static constexpr size_t SaveThreads = 3;

    // The turn writers refer to the blocks they copy: a turn text is saved
    // from the pieces of its own lines and of the host text.
    TParallelSaves(THost& host, const TBlockCopies& copies) : FHost(host), FCopies(copies) {
        FKeptWriter.CopyFrom(copies);
        FKeptWriter.ReferCopies();
    }
    TParallelSaves(const TParallelSaves&) = delete;
    TParallelSaves& operator=(const TParallelSaves&) = delete;
    // Nothing is left running: the saves that wait are made first.
    // Outcomes not taken are lost only when a fault already ended the files.
    ~TParallelSaves() {
        {
            const std::lock_guard<std::mutex> hold(FQueueLock);
            FStop = true;
        }
        FQueued.notify_all();
        for (std::thread& thread : FThreads) thread.join();
        // Saves no thread took (none could be started) are made here.
        for (std::packaged_task<TSaveAttempt()>& save : FQueue) save();
        for (const TPending& pending : FPending)
            if (pending.Attempt.valid()) pending.Attempt.wait();
    }

    // A writer for the next turn text: one whose save succeeded, or a new
    // one.
    TLineWriter& NextWriter() {
        ReleaseSavedWriters();
        for (size_t w = 0; w < FWriters.size(); ++w) {
            if (WriterBusy(w)) continue;
            FNextWriter = w;
            FWriters[w]->Clear();
            return *FWriters[w];
        }
        FWriters.push_back(std::make_unique<TLineWriter>());
        FWriters.back()->CopyFrom(FCopies);
        FWriters.back()->ReferCopies();
        FNextWriter = FWriters.size() - 1;
        return *FWriters.back();
    }
    // The save of the text of the writer NextWriter gave last (or of another
    // text whose pieces live until Finish); its first attempt is made no
    // sooner than the counter reading `notBefore` (UPlatSystem::PerfCounter;
    // 0: as soon as a save thread is free).
    void Start(const std::string& file, TTextPieces text, bool zipped, bool retryZipped, int32_t retryStep,
               bool turnWriter, int64_t notBefore = 0, bool first = false) {
        Settle(file);
        TPending pending{file, std::make_unique<TTextPieces>(std::move(text)), retryZipped, retryStep,
                         turnWriter ? int32_t(FNextWriter) : -1, false, {}};
        const std::string password = UZulZip::ArchivePassword();
        const TTextPieces& pieces = *pending.Text;
        if (notBefore != 0) {
            pending.Attempt = std::async(std::launch::async | std::launch::deferred,
                                         [file, &pieces, zipped, password, notBefore] {
                                             // A plain text is written during the wait and
                                             // put in place when it ends.
                                             UPlatFiles::TStagedFile staged;
                                             const bool ready = !zipped && staged.Stage(file, pieces);
                                             UPlatSystem::SleepUntil(notBefore);
                                             if (ready && staged.Publish()) {
                                                 TSaveAttempt attempt;
                                                 attempt.Saved = true;
                                                 return attempt;
                                             }
                                             return TrySaveText(file, pieces, zipped, password);
                                         })
                                  .share();
        } else {
            std::packaged_task<TSaveAttempt()> save(
                [file, &pieces, zipped, password] { return TrySaveText(file, pieces, zipped, password); });
            pending.Attempt = save.get_future().share();
            Queue(std::move(save), first);
        }
        FPending.push_back(std::move(pending));
    }
    // The writer for a turn text that is also kept as lines (StartKept):
    // it stays out of the turns of the others, so that the split may read
    // it while they are written.
    TLineWriter& KeptWriter() {
        FKeptWriter.Clear();
        return FKeptWriter;
    }
    // The plain save of the text of KeptWriter, as Start makes it but ahead
    // of the saves that wait; the text is joined and split into the lines
    // and index (which hold it) here while that save is made. They are
    // handed over only when that save succeeded at its first attempt and no
    // later save or deletion reached the file: then the file was left
    // holding this text.
    void StartKept(const std::string& file, TTextPieces text, bool retryZipped, int32_t retryStep, TTextLines& lines,
                   TTagLines& tags) {
        Start(file, text, false, retryZipped, retryStep, false, 0, true);
        FPending.back().Kept = true;
        FKeptLines = &lines;
        FKeptTags = &tags;
        FKeptPieces = std::move(text);
        FKeptFile = file;
        FKeptValid = true;
    }
    // Whether a text is kept (StartKept).
    bool Keeping() const { return FKeptLines != nullptr; }
    // The file whose lines FinishAll hands over, or empty.
    const std::string& KeptFile() const { return FKeptFile; }
    // The started saves of the same files as `file` finished first: then
    // the files are written or deleted in the order they are asked for.
    void Settle(const std::string& file) {
        // A later save or deletion of the kept file leaves it another text.
        if (FKeptValid && SameFiles(FKeptFile, file)) FKeptValid = false;
        for (size_t i = FPending.size(); i > 0; --i)
            if (SameFiles(FPending[i - 1].File, file)) {
                while (i-- > 0) FinishOldest();
                return;
            }
    }
    // Whether the kept text's file is known to hold it, with the lines split,
    // without taking the outcomes of the saves started before it: its save
    // succeeded at the first attempt (there is nothing to report) and no
    // later save reached the file. The lines are then handed over and the
    // other saves may land meanwhile; FinishAll takes their outcomes in
    // turn. False when nothing is kept or its save failed.
    bool KeptHandedOver() {
        if (!FKeptLines || !FKeptValid) return false;
        RunSplit();
        for (const TPending& pending : FPending) {
            if (!pending.Kept) continue;
            if (!Saved(pending)) return false;
            break;
        }
        FinishSplit();
        if (!FKeptValid) return false;
        FKeptLines = nullptr;
        FKeptTags = nullptr;
        return true;
    }
    // Every started save finished; false when one of them failed.
    bool FinishAll() {
        while (!FPending.empty()) FinishOldest();
        FinishSplit();
        return FWritten;
    }

private:
    struct TPending {
        std::string File;
        // Where the pieces are stays put while the pending save moves.
        std::unique_ptr<TTextPieces> Text;
        bool RetryZipped;
        int32_t RetryStep;
        int32_t Writer;
        // The save of the kept text (StartKept).
        bool Kept;
        // Shared: a writer's save is looked at when a writer is wanted, and
        // its outcome taken later.
        std::shared_future<TSaveAttempt> Attempt;
    };

    // Whether the save's first attempt succeeded (waiting for it).
    static bool Saved(const TPending& pending) {
        try {
            return pending.Attempt.get().Saved;
        } catch (...) {
            return false;
        }
    }
    bool WriterBusy(size_t slot) const {
        for (const TPending& pending : FPending)
            if (pending.Writer == int32_t(slot)) return true;
        return false;
    }
    // The writers whose saves succeeded are free again: their texts are let
    // go and the outcomes stay to be taken in their turn. A save that failed
    // keeps its text for its retry.
    void ReleaseSavedWriters() {
        for (TPending& pending : FPending) {
            if (pending.Writer < 0 ||
                pending.Attempt.wait_for(std::chrono::seconds(0)) != std::future_status::ready || !Saved(pending))
                continue;
            pending.Writer = -1;
            pending.Text->clear();
        }
    }
    // The save made by the next free save thread; ahead of those that wait
    // when `first`.
    void Queue(std::packaged_task<TSaveAttempt()> save, bool first) {
        {
            const std::lock_guard<std::mutex> hold(FQueueLock);
            if (first)
                FQueue.push_front(std::move(save));
            else
                FQueue.push_back(std::move(save));
        }
        FQueued.notify_one();
        if (FThreads.size() < SaveThreads) {
            try {
                FThreads.emplace_back([this] { RunSaves(); });
            } catch (const std::system_error&) {
                // No thread: a save no thread takes is made when its outcome
                // is wanted.
                if (FThreads.empty()) RunQueuedHere();
            }
        }
    }
    void RunSaves() {
        for (;;) {
            std::packaged_task<TSaveAttempt()> save;
            {
                std::unique_lock<std::mutex> lock(FQueueLock);
                FQueued.wait(lock, [this] { return FStop || !FQueue.empty(); });
                if (FQueue.empty()) return;
                save = std::move(FQueue.front());
                FQueue.pop_front();
            }
            save();
        }
    }
    // Without a save thread, the saves are made one after the other here.
    void RunQueuedHere() {
        std::deque<std::packaged_task<TSaveAttempt()>> saves;
        {
            const std::lock_guard<std::mutex> hold(FQueueLock);
            saves.swap(FQueue);
        }
        for (std::packaged_task<TSaveAttempt()>& save : saves) save();
    }
    void FinishOldest() {
        TPending pending = std::move(FPending.front());
        FPending.pop_front();
        // The step the host is at stays as it is: a retry's own step ends
        // with it, as the next step follows it when saves are made one by one.
        const int32_t step = FHost.PostStep;
        const TSaveAttempt first = pending.Attempt.get();
        // A retried save may take another form: its file is read back.
        if (pending.Kept && !first.Saved) FKeptValid = false;
        FWritten = FinishSave(FHost, pending.File, *pending.Text, first, pending.RetryZipped, pending.RetryStep) &&
                   FWritten;
        FHost.PostStep = step;
    }
    // The kept text joined and split, once, on this thread: it has nothing
    // else to do while the kept text's save is made.
    void RunSplit() {
        if (FSplitRan) return;
        FSplitRan = true;
        try {
            FSplitMade = JoinAndSplit(FKeptPieces, *FKeptLines, *FKeptTags);
        } catch (const std::exception&) {
            FSplitMade = false;
        }
    }
    // The split of the kept text over; what it gave is handed over only
    // when the file still holds that text (else it is not made at all).
    void FinishSplit() {
        if (!FKeptLines || FSplitDone) return;
        FSplitDone = true;
        if (FKeptValid) RunSplit();
        if (FSplitMade && FKeptValid) return;
        FKeptValid = false;
        FKeptFile.clear();
        FKeptLines->clear();
        FKeptTags->Assign(nullptr, {});
    }

    THost& FHost;
    const TBlockCopies& FCopies;
    bool FWritten = true;
    // The turn writers, and the one NextWriter gave last.
    std::vector<std::unique_ptr<TLineWriter>> FWriters;
    size_t FNextWriter = 0;
    std::deque<TPending> FPending;
    // The saves that wait for a save thread.
    std::mutex FQueueLock;
    std::condition_variable FQueued;
    std::deque<std::packaged_task<TSaveAttempt()>> FQueue;
    bool FStop = false;
    std::vector<std::thread> FThreads;
    // The kept text's writer, file and split (StartKept).
    TLineWriter FKeptWriter;
    std::string FKeptFile;
    bool FKeptValid = false;
    TTextLines* FKeptLines = nullptr;
    TTagLines* FKeptTags = nullptr;
    // The pieces of the kept text, split when the lines are wanted.
    TTextPieces FKeptPieces;
    bool FSplitRan = false, FSplitMade = false, FSplitDone = false;
};

// Zip form for the host's files: UseZip on outside the editor.
bool ZipGameFiles() {
    return USettings::UseZip && !USettings::EditorMode;
}

} // namespace

// What the saves of a turn's files read from while they land: the host
// text, the blocks the turn texts copy from it, and the turn writers.
class TTurnFileSaves {
public:
    TTurnFileSaves() : Copies(Host) {}
    TLineWriter Host;
    TBlockCopies Copies;
    // Made once the host text, and so the blocks to copy, are written.
    std::optional<TParallelSaves> Saves;
};

void THost::TTurnFileSavesEnd::operator()(TTurnFileSaves* saves) const {
    delete saves;
}

bool THost::FinishTurnFileSaves() {
    if (!PendingSaves) return true;
    const std::unique_ptr<TTurnFileSaves, TTurnFileSavesEnd> files = std::move(PendingSaves);
    bool written = true;
    const bool ran = UProfiler::GuardedCall(
        "THost.GenerateTurnFiles", [&] { written = files->Saves->FinishAll(); }, 3,
        [this] { return TLogValues{PostStep}; });
    return ran && written;
}

bool THost::SaveGameFileWithRetry(const std::string& file, const std::vector<std::string>& lines, bool zipped,
                                  bool retryZipped, int32_t retryStep) {
    return SaveGameFileWithRetry(file, JoinLines(lines), zipped, retryZipped, retryStep);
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

bool THost::GenerateTurnFiles(const std::string& gameFolder) {
    return GenerateTurnFiles(gameFolder, nullptr, nullptr, nullptr);
}

bool THost::GenerateTurnFiles(const std::string& gameFolder, std::string* keptFile, TTextLines* keptLines,
                              TTagLines* keptTags) {
    const bool keep = keptFile && keptLines && keptTags;
    if (keep) {
        keptFile->clear();
        keptLines->clear();
        keptTags->Assign(nullptr, {});
    }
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
    // Saves a previous call left landing end first.
    written = FinishTurnFileSaves() && written;
    std::unique_ptr<TTurnFileSaves, TTurnFileSavesEnd> files(new TTurnFileSaves);
    const bool ran = UProfiler::GuardedCall(
        "THost.GenerateTurnFiles",
        [&] {
            UGlobVar::GameFolder = base;
            PostStep = 70;
            // The blocks that read the same in every file are written once,
            // into the host file, and copied into the turn files.
            TLineWriter& host = files->Host;
            TBlockCopies& copies = files->Copies;
            host.RecordInto(copies);
            // Only its text is saved, and the turn writers copy only text.
            host.TextOnly();
            host.Reserve(LastHostTextBytes, LastHostTextLines);
            {
                struct THostFileFlag {
                    bool& Flag;
                    explicit THostFileFlag(bool& flag) : Flag(flag) { Flag = true; }
                    ~THostFileFlag() { Flag = false; }
                } flag(WritingHostFile);
                world.Serialize(host, nullptr, UPlatSystem::HelperThreads(HostTextHelpers, size_t(factions.Count()), MaxHostTextHelpers));
            }
            // The host file's save waits the pause after its text on a thread
            // of its own; the turn files, each a file of its own, are written
            // and saved meanwhile instead of after it.
            const int64_t hostSaveAt =
                UPlatSystem::PerfCounter() + int64_t(HostFileDelayMs) * UPlatSystem::PerfFrequency() / 1000;
            if (ZipGameFiles()) PostStep = 80;
            const std::string hostFile = base + GetHostFileName(world.GameFileName);
            // The factions' blocks may lie in texts of their own (Pieces).
            const TTextPieces hostText = host.Pieces();
            LastHostTextBytes = host.Text().size();
            LastHostTextLines = host.LineCount();
            TParallelSaves& saves = files->Saves.emplace(*this, copies);
            try {
                saves.Start(hostFile, hostText, ZipGameFiles(), false, -1, false, hostSaveAt);

                PostStep = 100;
                if (USettings::sysNFS) {
                    written = saves.FinishAll() && written;
                    return;
                }
                for (int32_t i = 0; i < factions.Count(); ++i) {
                    TFaction* faction = factions.Get(i);
                    TurnFileFactionUID = faction->UID;
                    const std::string turnFile =
                        base + GetTurnFileName(world.GameFileName, faction->GetFactionFileID());
                    const bool wanted =
                        !USettings::rulNoTurnFileForAI || faction->AILevel == 0 || world.MultiplayerGame;
                    if (wanted && faction->IsFullFaction()) {
                        // The faction's view ends with its file, also on a fault.
                        struct TTurnFileFaction {
                            int32_t& UID;
                            ~TTurnFileFaction() { UID = -1; }
                        } turnFileFaction{TurnFileFactionUID};
                        const bool zipped = ZipGameFiles() || world.MultiplayerGame;
                        // The current faction's text, saved plain, is split
                        // for the reload while the other files are written.
                        const bool kept = keep && !zipped && faction == world.CurrentFaction && !saves.Keeping();
                        TLineWriter& turn = kept ? saves.KeptWriter() : saves.NextWriter();
                        PostStep = 110;
                        world.Serialize(turn, faction);
                        if (kept)
                            saves.StartKept(turnFile, turn.Pieces(), ZipGameFiles(), 130, *keptLines, *keptTags);
                        else
                            saves.Start(turnFile, turn.Pieces(), zipped, ZipGameFiles(), 130, true);
                        PostStep = 140;
                    } else {
                        saves.Settle(turnFile);
                        if (UPlatFiles::FileExists(turnFile)) UPlatFiles::DeleteFile(turnFile);
                    }
                }
                if (keep && saves.KeptHandedOver()) {
                    // The current faction's turn is read back while the
                    // other files land.
                    *keptFile = saves.KeptFile();
                    PendingSaves = std::move(files);
                    return;
                }
                written = saves.FinishAll() && written;
                if (keep) *keptFile = saves.KeptFile();
            } catch (...) {
                // The saves already started end as they would have before the
                // fault.
                written = saves.FinishAll() && written;
                throw;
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
