#include "core/UZulZip.h"

#include "settings/USettings.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatZip.h"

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

// Unpacks the archive into the private folder and finds its single ".tmp"
// member there; logs and gives false when there is none or more than one.
bool ExtractSingle(const std::string& archive, const std::string& password, const TPrivateFolder& folder,
                   std::string& extracted) {
    extracted.clear();
    if (folder.Path().empty()) {
        UProfiler::WriteLog({"UZulZip.ExtractFromZip", "Unable to create a temporary folder for", archive},
                            2);
        return false;
    }
    std::string error;
    UPlatZip::ExtractFiles(archive, password, folder.Path(), error);
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(folder.Path() + "/*.tmp", false));
    if (files.size() != 1) {
        UProfiler::WriteLog({"UZulZip.ExtractFromZip", "None or more than one extracted file"}, 2);
        return false;
    }
    extracted = files[0];
    return true;
}

} // namespace

bool AddToZip(const std::string& file, const std::string& archive, const std::string& password,
              bool keepSource) {
    std::string error;
    if (!UPlatZip::AddFile(archive, file, NameOf(UPlatFiles::NormalizePath(file)), password, error)) {
        UProfiler::WriteLog({"UZulZip.AddToZip", "Unable to add file", file, "to archive", archive, error},
                            2);
        return false;
    }
    if (!keepSource) UPlatFiles::DeleteFile(file);
    return true;
}

bool ExtractFromZip(const std::string& archive, const std::string& password) {
    TPrivateFolder folder;
    std::string extracted;
    if (!ExtractSingle(archive, password, folder, extracted)) return false;
    const std::string target = TmpNameBeside(archive);
    // The private folder may lie on another file system: then copy.
    if (UPlatFiles::RenamePath(extracted, target) || UPlatFiles::CopyFile(extracted, target, true))
        return true;
    UProfiler::WriteLog({"UZulZip.ExtractFromZip", "Unable to rename file", extracted}, 2);
    return false;
}

bool ReadZippedText(const std::string& archive, const std::string& password, std::string& text) {
    text.clear();
    TPrivateFolder folder;
    std::string extracted;
    if (!ExtractSingle(archive, password, folder, extracted)) return false;
    if (UPlatFiles::ReadFile(extracted, text)) return true;
    text.clear();
    return false;
}

} // namespace UZulZip
