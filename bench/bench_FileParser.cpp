// Key lookups of the data-file parser against reading the file itself.
//
// A settings or definition loader asks dozens to hundreds of keys of one
// file; together those lookups should cost less than reading and splitting
// the file once. Compare BM_ThousandLookups with BM_ReadAndSplitFile: both
// work on the same generated file of 2,000 key lines.
#include "core/UFileParser.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int LineCount = 2000;

// A settings-like file in a private temporary folder, made once per run.
class TGeneratedFile {
public:
    TGeneratedFile() {
        FFolder = UPlatFiles::CreateTempDir();
        FPath = FFolder + "/Generated.opt";
        std::string text = "// generated for the parser benchmark\r\n";
        for (int i = 0; i < LineCount; ++i) {
            const std::string key = "SettingKey" + std::to_string(i);
            text += (i % 3 == 0 ? "\t" : "") + key + std::string(size_t(20 - int(key.size() % 20)), ' ') +
                    "= " + std::to_string(i * 37 % 1000) +
                    (i % 4 == 0 ? "   // a comment on this value" : "") + "\r\n";
        }
        UPlatFiles::WriteFile(FPath, text);
        // 900 keys that the file holds, spread over it, and 100 that it does not.
        for (int i = 0; i < 1000; ++i)
            FKeys.push_back(i % 10 == 9 ? "AbsentKey" + std::to_string(i)
                                        : "settingkey" + std::to_string(i * 2));
    }
    ~TGeneratedFile() { UPlatFiles::RemoveTree(FFolder); }
    const std::string& Path() const { return FPath; }
    const std::vector<std::string>& Keys() const { return FKeys; }

private:
    std::string FFolder, FPath;
    std::vector<std::string> FKeys;
};

const TGeneratedFile& Generated() {
    static TGeneratedFile file;
    return file;
}

} // namespace

static void BM_ReadAndSplitFile(benchmark::State& state) {
    const std::string& path = Generated().Path();
    for (auto _ : state) {
        std::vector<std::string> lines;
        UPlatFiles::ReadLines(path, lines);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReadAndSplitFile)->Unit(benchmark::kMicrosecond);

// The settings loader's pattern: HasKey, then GetValue with the comment cut
// when the key is there. Handing out the lines (GetLines) drops the key index,
// so each iteration pays for building it again, as a loader does once per file.
static void BM_ThousandLookups(benchmark::State& state) {
    const TGeneratedFile& file = Generated();
    TFileParser::PreLoad(file.Path());
    for (auto _ : state) {
        TFileParser::GetLines();
        size_t found = 0;
        std::string value;
        for (const auto& key : file.Keys()) {
            if (!TFileParser::HasKey(file.Path(), key)) continue;
            TFileParser::GetValue(file.Path(), key, "", true, value);
            found += value.size();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ThousandLookups)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
