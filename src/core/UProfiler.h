// The one log of the engine and its stopwatch. Every subsystem reports through
// WriteLog: time-stamped lines into one text file per channel (0 main, 1 host,
// 2 battle, 3 AI, 4 and 5 spare), errors counted, and questions asked when
// errors pile up or a critical entry arrives.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// One value of a log line: integers, reals, texts and Booleans.
class TLogValue {
public:
    TLogValue(const char* s) : Text(s ? s : "") {}
    TLogValue(const std::string& s) : Text(s) {}
    TLogValue(bool b) : Text(b ? "True" : "False") {}
    TLogValue(double d);
    TLogValue(float f) : TLogValue(double(f)) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TLogValue(T v) : Text(std::to_string(v)) {}

    std::string Text;
};

using TLogValues = std::vector<TLogValue>;

// A callable handed to a function for the length of the call, without a
// copy or an allocation: it refers to the caller's object, which must
// outlive the call. Empty when made from nullptr.
template <class TSignature> class TFunctionRef;
template <class TResult, class... TArgs> class TFunctionRef<TResult(TArgs...)> {
public:
    TFunctionRef(std::nullptr_t) {}
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, TFunctionRef> &&
                                            std::is_invocable_v<F&, TArgs...>,
                                        int> = 0>
    TFunctionRef(F&& f) : FObject(const_cast<void*>(static_cast<const void*>(std::addressof(f)))) {
        // An empty std::function or a null function pointer stays an empty
        // reference, so that callers can test it instead of calling it.
        if constexpr (requires { static_cast<bool>(f); })
            if (!static_cast<bool>(f)) {
                FObject = nullptr;
                return;
            }
        FCall = [](void* object, TArgs... args) -> TResult {
            auto& callable = *static_cast<std::remove_reference_t<F>*>(object);
            if constexpr (std::is_void_v<TResult>)
                callable(std::forward<TArgs>(args)...);
            else
                return callable(std::forward<TArgs>(args)...);
        };
    }
    TResult operator()(TArgs... args) const {
        if (!FCall) throw std::bad_function_call();
        return FCall(FObject, std::forward<TArgs>(args)...);
    }
    explicit operator bool() const { return FCall != nullptr; }

private:
    void* FObject = nullptr;
    TResult (*FCall)(void*, TArgs...) = nullptr;
};

namespace UProfiler {

constexpr int32_t LogChannels = 6;
constexpr int32_t ProfilerSlots = 1000;

// Severity tags, each exactly 11 characters.
extern const char* const SeverityTags[4];

extern int32_t LogBatch;          // pending reports that force a flush
extern int32_t LogMessageMode;    // 1: every error is shown before it is logged
extern bool LogStopOnCritical;    // a critical entry ends the program
extern int32_t LogErrorCount;     // errors counted in the current window
extern uint32_t LogWindowStart;   // tick count at the start of the window
extern std::string LogFileNames[LogChannels];

void WriteLog(const TLogValues& values, int32_t severity = 0, bool padFirst = true, bool forceFlush = false,
              int32_t channel = 0);
// WriteLog with the values of the line made only when they are read: when
// the channel writes the line (ChannelWrites) or an error is shown before it
// is logged. Everything else WriteLog does (the count of entries, the error
// window and its questions) happens either way. For lines whose values cost
// more to format than to skip: battle narration, per-element traces.
void WriteLogWith(TFunctionRef<TLogValues()> values, int32_t severity = 0, bool padFirst = true,
                  bool forceFlush = false, int32_t channel = 0);
// True when a line entered on the channel goes somewhere: the channel has a
// file, or the log is watched. A channel without a file is off.
bool ChannelWrites(int32_t channel);
void AddLogLine(const TLogValues& values, int32_t severity = 0, bool padFirst = true, bool forceFlush = false,
                int32_t channel = 0);
void FlushLog(int32_t channel);
void DeleteLogFile(int32_t channel);
std::string PadText(const std::string& text, int32_t length, char fill);
std::string JoinValues(const TLogValues& values);

void InitLogFiles();
void CloseLogs();
// Lines waiting in a channel's buffer.
size_t PendingLines(int32_t channel);
// The entries (WriteLog and AddLogLine calls) the calling thread has made so
// far: a caller that compares it before and after a piece of work knows
// whether that work logged anything.
uint64_t EntriesMade();

void InitProfiler();
void ProfilerStart(int32_t slot);
int64_t ProfilerElapsed(int32_t slot, const std::string& label, bool logIt);
void ResetAccumulators(bool all, int32_t slot);
int64_t& Accumulator(int32_t slot);

// The clock of the error window; tests replace it. Empty restores the system tick count.
void SetTickSource(std::function<uint32_t()> source);

// A watcher of the log, for a front end without a window (the command line):
// it gets every line as it enters a channel, with its severity, and, when a
// log file cannot be written, one severity 3 line naming that file just before
// the process ends. Empty removes it. It never changes what the files hold.
using TLogWatcher = std::function<void(int32_t severity, int32_t channel, const std::string& line)>;
void SetLogWatcher(TLogWatcher watcher);

// The message of a caught exception ("Unknown exception" for one that is
// not a std::exception).
std::string ExceptionMessage(const std::exception_ptr& failure);

// Logs the failure of a guarded body as GuardedCall describes; false.
bool GuardedFailure(std::string_view label, const std::exception_ptr& failure, int32_t severity,
                    TFunctionRef<TLogValues()> extra, int32_t channel = 0,
                    TFunctionRef<TLogValues()> before = nullptr);

// The one catch-all frame of the engine: runs body; an exception that leaves
// it is logged at `severity` as label, "Exception caught:" and the
// exception's message, then the values of `extra` when given (read at the
// moment of the failure, such as a step number), on the log's `channel`;
// the values of `before` stand between "Exception caught:" and the message.
// True when the body ran to its end, false after a caught exception.
//
// The body runs in the caller's frame (no call through a reference), since
// some guarded functions are asked millions of times a turn; the failure is
// logged out of line.
template <class TBody, class TExtra = std::nullptr_t, class TBefore = std::nullptr_t>
inline bool GuardedCall(std::string_view label, TBody&& body, int32_t severity = 3, TExtra&& extra = nullptr,
                        int32_t channel = 0, TBefore&& before = nullptr) {
    std::exception_ptr failure;
    try {
        body();
        return true;
    } catch (...) {
        failure = std::current_exception();
    }
    return GuardedFailure(label, failure, severity, TFunctionRef<TLogValues()>(extra), channel,
                          TFunctionRef<TLogValues()>(before));
}

} // namespace UProfiler
