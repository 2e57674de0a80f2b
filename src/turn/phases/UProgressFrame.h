// The frame of the phases whose error entry ends with a progress number:
// "Starting <name>", the body under the guard (the error entry "THost.<name>",
// "Exception caught:", the message and the progress number), the message
// pump when asked and the body ran, and "Ending <name>" in every case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class THost;

namespace UManpowerPhases {

bool ProgressFrame(THost& host, const std::string& name, bool pump, int32_t& progress,
                   const std::function<void()>& body);

} // namespace UManpowerPhases
