// The named steps of the world's frame export, in the order
// TGameSim::ExportData runs them. Each row holds the step's name (the one
// its failure is logged with), the outer condition the sequence tests before
// running it, and the step itself. A row whose step is not built yet has no
// Run and is passed over; the unit that builds a step fills its row.
#pragma once

#include "core/UProfiler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

class TGameSim;
class TListThings;

// When the sequence runs a step: always, only with rulEconomyMode 2, or only
// with inoReplay on.
enum class TExportGate : uint8_t { Always, EconomyMode2, ReplayOn };

struct TExportStep {
    std::string Name;
    TExportGate Gate = TExportGate::Always;
    void (*Run)(TGameSim&, TListThings*) = nullptr;
};

namespace UExportSteps {

constexpr size_t StepCount = 46;

// The rows, first "PreExport", last "Ending".
std::array<TExportStep, StepCount>& Steps();

// The gate's condition holds now.
bool GateOpen(TExportGate gate);

// Logs a failed export step as label, "Exception caught, ExportStep:", the
// stage reached and the exception's message, at the severity, and counts it
// among the application's exceptions (UMain::ExceptionCount).
void LogStepFailure(std::string_view label, const TLogValue& stage, const std::exception_ptr& failure,
                    int32_t severity);

// Runs body; an exception that leaves it is logged by LogStepFailure with
// the stage that `stage` gives at that moment. True when the body ran to
// its end.
template <class TBody, class TStage>
bool GuardedStep(std::string_view label, int32_t severity, TBody&& body, TStage&& stage) {
    std::exception_ptr failure;
    try {
        body();
        return true;
    } catch (...) {
        failure = std::current_exception();
    }
    LogStepFailure(label, TLogValue(stage()), failure, severity);
    return false;
}

} // namespace UExportSteps
