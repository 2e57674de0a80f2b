#include "core/UZulZip.h"

#include "settings/USettings.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatZip.h"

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

bool ReadZippedText(const std::string& archive, const std::string& password, std::string& text) {
    if (TryReadZippedText(archive, password, text)) return true;
    UProfiler::WriteLog({"UZulZip.ExtractFromZip", "None or more than one extracted file"}, 2);
    return false;
}

} // namespace UZulZip
