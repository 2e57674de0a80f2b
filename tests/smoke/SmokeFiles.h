// What the tests of the built program read of the files it leaves: log
// lines as standard error gets them, and the trees of game folders.
#pragma once

#include "core/LogLines.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace SmokeFiles {

// The body of an error line, as the log and standard error get it.
inline std::string ErrorLine(const std::vector<std::string>& values) { return LogLines::Expected(2, values); }
inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The names and texts of every file below a folder ("/" for a folder).
inline std::map<std::string, std::string> TreeOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? TestSupport::ReadFile(entry.path().string()) : "/";
    return files;
}

// Rewrites a game file with the lines given.
inline void WriteLines(const std::string& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

// The names of the files that differ between two trees (the texts are
// too long to show).
inline std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, text] : before)
        if (!after.count(name) || after.at(name) != text) changed.push_back(name);
    for (const auto& [name, text] : after)
        if (!before.count(name)) changed.push_back(name);
    return changed;
}

} // namespace SmokeFiles
