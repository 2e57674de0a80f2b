// Log-line expectations shared by the core tests.
#pragma once

#include "core/UProfiler.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace LogLines {

// The log lines of a file without their time stamp ("HH:MM:SS  ").
inline std::vector<std::string> Bodies(const std::string& path) {
    std::vector<std::string> bodies;
    for (const std::string& line : TestSupport::ReadLines(path))
        bodies.push_back(line.substr(10));
    return bodies;
}

// The line body the logger writes for these values: the severity tag, two
// blanks and the first value cut or padded to 50 characters, then every
// further value after one blank.
inline std::string Expected(int severity, const std::vector<std::string>& values) {
    std::string body = std::string(UProfiler::SeverityTags[severity]) + "  " + values[0];
    body.resize(50, ' ');
    for (size_t i = 1; i < values.size(); ++i)
        body += " " + values[i];
    return body;
}

} // namespace LogLines
