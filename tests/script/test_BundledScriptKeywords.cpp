// The bundled module's event scripts, include fragments and set-up scripts
// (scriptbatch.ini lists file names, not lines) use only keywords that run: every known keyword of their lines has a handler, and
// every other line is one the engine ignores or an include.
#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "script/UScriptEngine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Nothing is executed here: each line is cut down to its keyword and put to the engine's static
// look-ups, so the check needs no game.
TEST(BundledScriptKeywords, EveryKeywordOfTheBundledScriptsHasAHandler) {
    const std::filesystem::path module = std::filesystem::path(TestSupport::SourceDir()) / "modules" / "MOX";
    for (const char* folder : {"Events", "Includes", "Scripts"}) {
        std::error_code error;
        // A module may lack one of the folders. The overload with an error code answers false
        // instead of throwing.
        if (!std::filesystem::is_directory(module / folder, error)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(module / folder)) {
            const std::string ext = ZUProcUtils::UpperAsciiText(entry.path().extension().string());
            // The extension is compared in upper case, but the prefix keeps its case: "Setup1.ini"
            // is read, "setup1.ini" is not.
            const bool setup = ext == ".INI" && entry.path().filename().string().rfind("Setup", 0) == 0;
            if (!entry.is_regular_file() || (ext != ".SCT" && ext != ".INC" && !setup)) continue;
            std::vector<std::string> lines;
            ASSERT_TRUE(UPlatFiles::ReadLines(entry.path().string(), lines));
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string line = ZUProcUtils::Trim(lines[i]);
                const size_t equals = line.find('=');
                // A line without "=", such as "Actions", is its own keyword, while "StartEvent =
                // Test|9" gives "StartEvent".
                const std::string key = ZUProcUtils::Trim(equals == std::string::npos ? line : line.substr(0, equals));
                // The index in the trace counts from 0, so a file's first line shows as ":0".
                SCOPED_TRACE(entry.path().string() + ":" + std::to_string(i) + " " + key);
                if (TScriptEngine::IsKnownKeyword(key)) {
                    EXPECT_TRUE(TScriptEngine::HasHandler(key)) << "a keyword without a handler";
                    continue;
                }
                const bool ignored = key.empty() || key[0] == '#' || key[0] == '(' || key[0] == '/' ||
                                     key[0] == '{' || key == "NULL" || ZUProcUtils::UpperAsciiText(key) == "SCRIPTNAME";
                // The whole line is searched, not just the key, and only for lower-case
                // extensions.
                const bool include = line.find(".sct") != std::string::npos || line.find(".inc") != std::string::npos;
                EXPECT_TRUE(ignored || include) << "an unknown keyword";
            }
        }
    }
}
