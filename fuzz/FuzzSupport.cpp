/*
 * Gives the fuzz targets a per-process scratch folder and turns raw input bytes into files, line
 * lists or a choice of reader. Start has to run before the helpers that build paths, since they
 * prefix the folder name it sets; targets call it on every input and only the first call does the
 * work. BeforeInput then clears the state that one input could leave for the next. The world and
 * the scenario lines are loaded on first use and shared by all later inputs.
 */
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace UFuzzSupport {

namespace {

// Empty until Start has run, which is also how Start knows that it has already been called.
std::string gFuzzFolder;
uint64_t gFuzzInputs = 0;
// Made once and kept to the end: the engine's own statics go at exit
// before an exit handler of ours could free it.
TModuleWorld* gFuzzWorld = nullptr;

void RemoveFuzzFolder() {
    // The error code overload does not throw on a failed removal; an exception leaving an exit
    // handler would terminate the process.
    std::error_code ec;
    if (!gFuzzFolder.empty()) std::filesystem::remove_all(gFuzzFolder, ec);
}

// Empties the log files, keeping their names.
void EmptyFuzzLogs() {
    UProfiler::CloseLogs();
    for (int32_t ch = 0; ch < UProfiler::LogChannels; ++ch)
        if (!UProfiler::LogFileNames[ch].empty()) UPlatFiles::WriteFile(UProfiler::LogFileNames[ch], "");
}

} // namespace

void Start() {
    if (!gFuzzFolder.empty()) return;
    // The process id keeps fuzzers running side by side out of each other's files.
    gFuzzFolder = UPlatSystem::TempFolder() + "/zulfuzz_" + std::to_string(getpid());
    std::filesystem::remove_all(gFuzzFolder);
    std::filesystem::create_directories(gFuzzFolder + "/logs");
    // FUZZ_KEEP_FOLDER=1 keeps the folder with its logs, to see why an
    // input was refused.
    if (!std::getenv("FUZZ_KEEP_FOLDER")) std::atexit(RemoveFuzzFolder);
    for (int32_t ch = 0; ch < UProfiler::LogChannels; ++ch)
        UProfiler::LogFileNames[ch] = gFuzzFolder + "/logs/log" + std::to_string(ch) + ".txt";
    UProfiler::InitProfiler();
    // Every line written at once: lines kept for later would look like a
    // leak to the fuzzer, which then checks every input for leaks.
    UProfiler::LogBatch = 1;
    UProfiler::LogMessageMode = 3;
    UProfiler::LogStopOnCritical = false;
    KeepFuzzSettings();
    // -1: No where offered, so that no question ends the process.
    UPlatDialogs::SetDefaultAnswer(-1);
}

void KeepFuzzSettings() {
    USettings::FullDebug = false;
    USettings::sysCachedModels = false;
}

void BeforeInput() {
    UPlatApp::ClearTerminateRequest();
    UProfiler::LogErrorCount = 0;
    UPlatDialogs::ClearHistory();
    // A kept folder has its logs flushed before each input and never emptied. Otherwise they are
    // emptied at inputs 2000, 4000 and so on.
    if (std::getenv("FUZZ_KEEP_FOLDER"))
        for (int32_t ch = 0; ch < UProfiler::LogChannels; ++ch) UProfiler::FlushLog(ch);
    else if (++gFuzzInputs % 2000 == 0)
        EmptyFuzzLogs();
}

const std::string& Folder() { return gFuzzFolder; }

std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = gFuzzFolder + "/" + name;
    // The name may hold a subfolder, as in "Caches/Units.Cached", so the parent is made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    UPlatFiles::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    return path;
}

// Both results are views into data and live no longer than it. "a\n%%\nb" gives "a\n" and "b": the
// first part keeps its line end. A mark on the very first line has no line end before it, so it is
// not found and everything goes to second.
void SplitAtMark(const uint8_t* data, size_t size, std::string_view& first, std::string_view& second) {
    second = std::string_view(reinterpret_cast<const char*>(data), size);
    first = std::string_view();
    const size_t cut = second.find("\n%%\n");
    if (cut == std::string_view::npos) return;
    first = second.substr(0, cut + 1);
    second.remove_prefix(cut + 4);
}

std::string WriteText(const std::string& name, std::string_view text) {
    return WriteInput(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
    return UPlatFiles::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
}

// With three names, "abc\nxyz" matches none: its first line is dropped and 'a' (97 % 3) picks
// reader 1. Input without a line end is never compared with the names, so it stays whole in rest
// and its first byte decides.
size_t PickReader(const uint8_t* data, size_t size, const std::vector<std::string_view>& names,
                  std::string_view& rest) {
    rest = std::string_view(reinterpret_cast<const char*>(data), size);
    if (names.empty() || size == 0) return 0;
    const size_t end = rest.find('\n');
    if (end != std::string_view::npos) {
        std::string_view first = rest.substr(0, end);
        if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
        for (size_t i = 0; i < names.size(); ++i)
            if (first == names[i]) {
                rest.remove_prefix(end + 1);
                return i;
            }
        rest.remove_prefix(end + 1);
    }
    return size_t(data[0]) % names.size();
}

std::string FreshFolder(const std::string& name) {
    const std::string path = gFuzzFolder + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path);
    return path;
}

std::string BundledModule() { return std::string(ENGINE_SOURCE_DIR) + "/modules/MOX"; }

TModuleWorld& BundledWorld() {
    if (!gFuzzWorld) {
        // These rules are set before the world is built, and only on the first call.
        USettings::rulDiplomacyMode = 1;
        USettings::rulSimpleLoyalty = false;
        USettings::rulReadFromScen = false;
        gFuzzWorld = new TModuleWorld(BundledModule());
    }
    return *gFuzzWorld;
}

const std::vector<std::string>& ScenarioLines(const std::string& name) {
    // Map nodes do not move, so a returned reference stays valid when other scenarios are added.
    static std::map<std::string, std::vector<std::string>> scenarios;
    auto it = scenarios.find(name);
    if (it == scenarios.end()) {
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(BundledModule() + "/Scens/" + name + ".scn", lines);
        it = scenarios.emplace(name, std::move(lines)).first;
    }
    return it->second;
}

} // namespace UFuzzSupport
