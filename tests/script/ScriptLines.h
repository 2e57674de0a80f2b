// Script lines run one by one through the engine's dispatcher, as a script
// line "Keyword = values" is, and its report lines read back as the values
// that made them.
#pragma once

#include "core/UProfiler.h"
#include "script/UScriptEngine.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ScriptLineRun {

// Runs the line; the handler's error count.
inline int32_t Act(TScriptEngine& engine, const std::string& line) {
    const size_t eq = line.find('=');
    return engine.ExecuteCommand(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
}

// A report line (the last, or the one `back` lines from the end) after its
// "Line <n>: ".
inline std::string Reported(const TScriptEngine& engine, std::ptrdiff_t back = 1) {
    const std::string& line = engine.Report.end()[-back];
    return line.substr(line.find(':') + 2);
}

// The report lines holding the text.
inline std::vector<std::string> LinesWith(const TScriptEngine& engine, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : engine.Report)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

// The values as a report line writes them.
inline std::string Values(const TLogValues& values) {
    std::string text;
    for (const TLogValue& value : values) text += " " + value.Text;
    return text;
}

} // namespace ScriptLineRun
