#include "core/UZulZip.h"

#include "settings/USettings.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatBuffers.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatZip.h"

#include "core/ULineView.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace UZulZip {


// Constant-initialised (empty) so that the settings' start values, which fill
// it before main(), are not overwritten by a later initialisation.
const std::string& ArchivePassword() { return USettings::sysZipPassword; }

namespace {

std::string NameOf(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The archive's path with its extension replaced by ".tmp" (added when it has
// none).
std::string TmpNameBeside(const std::string& archive) {
    const std::string path = UPlatFiles::NormalizePath(archive);
    const size_t sep = path.rfind('/');
    const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    return folder + ZUProcUtils::CutLastExtension(NameOf(path)) + ".tmp";
}

// A private folder that the extraction owns, removed with everything in it
// when the holder goes.
class TPrivateFolder {
public:
    TPrivateFolder() : FPath(UPlatFiles::CreateTempDir()) {}
    ~TPrivateFolder() {
        if (!FPath.empty()) UPlatFiles::RemoveTree(FPath);
    }
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

} // namespace

bool AddToZipUnlogged(const std::string& file, const std::string& archive, const std::string& password,
                      bool keepSource, std::string& error) {
    if (!UPlatZip::AddFile(archive, file, NameOf(UPlatFiles::NormalizePath(file)), password, error)) return false;
    if (!keepSource) UPlatFiles::DeleteFile(file);
    return true;
}

bool SaveTextToZipUnlogged(const std::string& file, std::string_view text, const std::string& archive,
                           const std::string& password, bool keepSource, bool& written, std::string& error) {
    written = false;
    const bool added = UPlatZip::WriteAndAddText(
        archive, file, text, NameOf(UPlatFiles::NormalizePath(file)), password,
        [&] { return written = UPlatFiles::WriteFile(file, std::vector<std::string_view>{text}); }, error);
    if (added && !keepSource) UPlatFiles::DeleteFile(file);
    return added;
}

void LogAddToZipFailure(const std::string& file, const std::string& archive, const std::string& error) {
    UProfiler::WriteLog({"UZulZip.AddToZip", "Unable to add file", file, "to archive", archive, error}, 2);
}

bool AddToZip(const std::string& file, const std::string& archive, const std::string& password,
              bool keepSource) {
    std::string error;
    if (AddToZipUnlogged(file, archive, password, keepSource, error)) return true;
    LogAddToZipFailure(file, archive, error);
    return false;
}

bool SaveTextToZip(const std::string& file, const std::string& text, const std::string& archive,
                   const std::string& password, bool keepSource) {
    bool written = false;
    std::string error;
    if (SaveTextToZipUnlogged(file, text, archive, password, keepSource, written, error)) return true;
    if (written) LogAddToZipFailure(file, archive, error);
    return false;
}

bool ExtractFromZip(const std::string& archive, const std::string& password) {
    TPrivateFolder folder;
    if (folder.Path().empty()) {
        UProfiler::WriteLog({"UZulZip.ExtractFromZip", "Unable to create a temporary folder for", archive},
                            2);
        return false;
    }
    std::string error;
    UPlatZip::ExtractFiles(archive, password, folder.Path(), error);
    // One path per line: exactly one ".tmp" file gives a single line.
    const std::string extracted = ZUProcUtils::ListFiles(folder.Path() + "/*.tmp", false);
    if (extracted.empty() || extracted.find_first_of("\r\n") != std::string::npos) {
        UProfiler::WriteLog({"UZulZip.ExtractFromZip", "None or more than one extracted file"}, 2);
        return false;
    }
    const std::string target = TmpNameBeside(archive);
    // The private folder may lie on another file system: then copy.
    if (UPlatFiles::RenamePath(extracted, target) || UPlatFiles::CopyFile(extracted, target, true))
        return true;
    UProfiler::WriteLog({"UZulZip.ExtractFromZip", "Unable to rename file", extracted}, 2);
    return false;
}

bool TryReadZippedText(const std::string& archive, const std::string& password, std::string& text) {
    // The single ".tmp" member an extraction would leave, read in memory.
    text.clear();
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;
    UPlatZip::ReadFiles(archive, password, "*.tmp", files, error);
    if (files.size() != 1) return false;
    text = std::move(files[0].second);
    return true;
}

namespace {

// The lines of a member's text split on a thread of their own while the
// member is unpacked (UPlatZip::TUnpacked), then handed over as
// UGlobProc::SplitIndexedLines cuts them.
class TSplitWhileUnpacked {
public:
    TSplitWhileUnpacked() = default;
    TSplitWhileUnpacked(const TSplitWhileUnpacked&) = delete;
    TSplitWhileUnpacked& operator=(const TSplitWhileUnpacked&) = delete;
    ~TSplitWhileUnpacked() { Stop(); }

    void Unpacked(const char* data, size_t size, size_t total) {
        if (FDropped) return;
        // Bytes told before are read again: what was split of them is dropped.
        if (!data || (FBase && data != FBase)) {
            Stop();
            FDropped = true;
            return;
        }
        if (!FBase) {
            FBase = data;
            FTotal = total;
            FSplitter = std::make_unique<UPlatFiles::TLineViewSplitter>(data, '{', 0);
            try {
                FThread = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // No thread: the text is split once it is whole.
                FDropped = true;
                return;
            }
        }
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FAvailable = size;
        }
        FMore.notify_one();
    }
    // The thread has ended; nothing is told any more.
    void Stop() {
        if (!FThread.joinable()) return;
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FStop = true;
        }
        FMore.notify_one();
        FThread.join();
    }
    // The lines of the whole text, split here as far as they were, the rest
    // now; or split afresh when they were not split here.
    void HandOver(std::string text, TTextLines& lines, TTagLines& tags) {
        Stop();
        auto kept = std::make_unique<std::string>(std::move(text));
        std::vector<std::string_view> views;
        std::vector<uint32_t> marked;
        if (!FDropped && FSplitter && kept->data() == FBase) {
            FSplitter->Finish(kept->size());
            views = std::move(FSplitter->Lines);
            marked = std::move(FSplitter->Marked);
        } else {
            views = UPlatFiles::SplitLineViews(*kept, '{', marked);
        }
        lines.Assign(std::move(kept), std::move(views));
        tags.Assign(lines.Lines().data(), std::move(marked));
    }

private:
    void Run() {
        size_t done = 0;
        for (;;) {
            size_t available = 0;
            {
                std::unique_lock<std::mutex> lock(FLock);
                FMore.wait(lock, [&] { return FStop || FAvailable != done; });
                if (FStop) return;
                available = FAvailable;
            }
            FSplitter->Feed(available);
            // Room for the lines to come, as many as the first part of the
            // text has for its size.
            if (done == 0 && available > 0 && FTotal > available)
                UPlatBuffers::ReserveLines(
                    FSplitter->Lines,
                    size_t(double(FSplitter->Lines.size()) * double(FTotal) / double(available) * 1.05) + 16);
            done = available;
        }
    }

    const char* FBase = nullptr;
    size_t FTotal = 0;
    bool FDropped = false;
    std::unique_ptr<UPlatFiles::TLineViewSplitter> FSplitter;
    std::thread FThread;
    std::mutex FLock;
    std::condition_variable FMore;
    size_t FAvailable = 0;
    bool FStop = false;
};

} // namespace

bool TryReadZippedLines(const std::string& archive, const std::string& password, TTextLines& lines,
                        TTagLines& tags) {
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;
    TSplitWhileUnpacked split;
    UPlatZip::ReadFiles(
        archive, password, "*.tmp", files, error,
        [&split](const char* data, size_t size, size_t total) { split.Unpacked(data, size, total); });
    if (files.size() != 1) return false;
    std::string& text = files[0].second;
    if (ZUProcUtils::DetectDataKind(std::string_view(text).substr(0, 14)) == ZUProcUtils::FileKindZip)
        return false;
    split.HandOver(std::move(text), lines, tags);
    return true;
}

bool ReadZippedText(const std::string& archive, const std::string& password, std::string& text) {
    if (TryReadZippedText(archive, password, text)) return true;
    UProfiler::WriteLog({"UZulZip.ExtractFromZip", "None or more than one extracted file"}, 2);
    return false;
}

} // namespace UZulZip
