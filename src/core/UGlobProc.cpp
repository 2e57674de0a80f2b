#include "core/UGlobProc.h"

#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

#include <chrono>
#include <random>

namespace UGlobProc {

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}
} // namespace

std::string GetSpecialFolder(int32_t folderId) {
    if (folderId == CSIDL_PERSONAL) return UPlatSystem::DocumentsFolder();
    return "";
}

std::string ListFiles(const std::string& pathWithMask, bool searchSubFolders) {
    std::string path = UPlatFiles::NormalizePath(pathWithMask);
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string result;
    // Entries come sorted by name with case ignored, the same on every machine.
    for (const auto& e : UPlatFiles::ListDir(folder.empty() ? std::string(".") : folder)) {
        std::string found;
        if (e.IsDir) {
            if (searchSubFolders) found = ListFiles(folder + e.Name + "/" + mask, true);
        } else if (UPlatFiles::MatchMask(e.Name, mask)) {
            found = folder + e.Name;
        }
        if (found.empty()) continue;
        if (!result.empty()) result += "\r\n";
        result += found;
    }
    return result;
}

void Randomize() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Generator().seed(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
}

void RandSeed(uint32_t seed) { Generator().seed(seed); }

int32_t Random(int32_t n) {
    if (n < 1) return 0;
    std::uniform_int_distribution<int32_t> dist(0, n - 1);
    return dist(Generator());
}

} // namespace UGlobProc
