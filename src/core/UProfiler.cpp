/*
 * Collects log lines per channel in memory and appends them to text files, and measures time spans
 * with numbered counter slots. AddLogLine only stores a line, while WriteLog, WriteLogWith and
 * GuardedFailure also tag it by severity, count errors and may stop to ask the user. Both routes
 * meet in EnterLine, which decides when FlushLog writes the channel out. InitLogFiles has to name
 * the files before anything reaches the disk, and CloseLogs runs as a halt handler to write what
 * is left. InitProfiler measures the call cost that ProfilerElapsed subtracts, so it belongs
 * before the first timing.
 */
#include "core/UProfiler.h"

#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/UZulMessageDlg.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <exception>
#include <string>
#include <string_view>

// Without a precision to_chars gives the shortest digits that read back as the same double,
// independent of locale: 0.1 becomes "0.1". It writes no terminating zero, hence the assignment up
// to res.ptr.
TLogValue::TLogValue(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    Text.assign(buf, res.ptr);
}

namespace UProfiler {

// Indexed by severity 0 to 3. All tags are 11 characters wide, which keeps the text after them in
// one column.
const char* const SeverityTags[4] = {"(Reporting)", "[Warning  ]", "[Error    ]", "[Critical ]"};

// Pending lines that trigger a write. 1 writes each line at once; with 10, up to nine lines of
// severity 0 stay in memory.
int32_t LogBatch = 1;
// At 1, an entry of severity 2 or more is also shown in a message box.
int32_t LogMessageMode = 1;
bool LogStopOnCritical = false;
int32_t LogErrorCount = 0;
uint32_t LogWindowStart = 0;
std::string LogFileNames[LogChannels];

namespace {

// Pending lines of each channel. They exist from the first line on, so that
// entries made before the log files are named are kept and written later.
std::deque<std::string> gBuffers[LogChannels];
// Set at the first failed file access. From then on FlushLog, AccessError and LogDialog return
// early, so the failure cannot set off another one while the program ends.
bool gInAccessError = false;
bool gHaltHandlerInstalled = false;
std::function<uint32_t()> gTickSource;
TLogWatcher gWatcher;
// Counted per thread, unlike the buffers and settings above, which all threads share. It rises
// even for an invalid channel or an entry that nobody reads.
thread_local uint64_t gEntriesMade = 0;

// Counter ticks per second. It divides in ProfilerElapsed, so InitProfiler keeps it at 1 or more.
int64_t gFrequency = 1;
int64_t gOverhead = 0;
int64_t gSlots[ProfilerSlots] = {};
int64_t gAccumulators[ProfilerSlots] = {};

uint32_t Ticks() { return gTickSource ? gTickSource() : UPlatSystem::TickCount(); }

bool ValidChannel(int32_t channel) { return channel >= 0 && channel < LogChannels; }

// A log file could not be written or deleted: tell the user and end at once.
void AccessError(int32_t channel) {
    if (gInAccessError) return;
    gInAccessError = true;
    for (auto& b : gBuffers) b.clear();
    // The watcher is called directly, because an ordinary log entry would lead back to the write
    // that has just failed.
    if (gWatcher)
        gWatcher(3, channel,
                 UPlatSystem::TimeOfDayText() + "  " + SeverityTags[3] + "  Cannot write the log file " +
                     LogFileNames[channel]);
    UPlatDialogs::ShowMessage(ULocalTexts::strAccessErrorPart1 + "\r\n\r\n\r\n" + ULocalTexts::strAccessErrorPart2);
    UPlatApp::Halt(1);
}

// The hook for dialog texts. It goes through AddLogLine and not WriteLog, so logging a dialog can
// neither open another dialog nor raise the error count.
void LogDialog(const std::string& text) {
    if (gInAccessError) return;
    AddLogLine({"MessageDlg", text}, 0, true, false, 0);
}

} // namespace

// Brings the text to exactly length characters: "abc" with length 5 and fill '.' gives "abc..",
// with length 2 "ab". A length below 1 gives an empty text.
std::string PadText(const std::string& text, int32_t length, char fill) {
    if (length < 1) return "";
    if (int64_t(text.size()) >= length) return text.substr(0, size_t(length));
    return text + std::string(size_t(length) - text.size(), fill);
}

// Every value gets a blank before it, the first included: "a" and "b" give " a b".
std::string JoinValues(const TLogValues& values) {
    std::string r;
    for (auto& v : values) r += " " + v.Text;
    return r;
}

namespace {

// Appends the text padded or cut to 50 characters (as PadText does), or as
// it is.
void AppendFirst(std::string& line, std::string_view text, bool padFirst) {
    constexpr size_t Width = 50;
    if (!padFirst) {
        line.append(text);
    } else if (text.size() >= Width) {
        line.append(text.substr(0, Width));
    } else {
        line.append(text);
        line.append(Width - text.size(), ' ');
    }
}

// The time of day of a line, worked out again only when the second has
// changed: many lines are written within one second.
const std::string& TimeOfDay() {
    // Cached per thread, so no lock is needed. The returned reference points into this cache, and
    // its text changes when the same thread asks again in a later second.
    thread_local std::time_t second = -1;
    thread_local std::string text;
    const std::time_t now = std::time(nullptr);
    if (now != second) {
        text = UPlatSystem::TimeOfDayText();
        second = now;
    }
    return text;
}

// The line of the entry: the time of day, two spaces, the first value (its
// text after `tag` and two spaces when a tag is given) and each further value
// after a space. A line is built in one string, with no text made on the way.
std::string ComposeLine(const char* tag, const TLogValues& values, bool padFirst) {
    const std::string& time = TimeOfDay();
    // An upper bound, so the line is allocated once: two spaces after the time, and room for a
    // first value padded to 50.
    size_t size = time.size() + 2 + 52;
    for (const TLogValue& value : values) size += value.Text.size() + 1;
    if (tag) size += std::char_traits<char>::length(tag) + 2;
    std::string line;
    line.reserve(size);
    line.append(time).append("  ");
    if (tag) {
        // The tag and the first value make one value, padded together.
        std::string first;
        first.reserve(std::char_traits<char>::length(tag) + 2 + (values.empty() ? 0 : values[0].Text.size()));
        first.append(tag).append("  ");
        if (!values.empty()) first.append(values[0].Text);
        // Tag and gap take 13 of the 50 characters, so with padFirst a first value keeps its first
        // 37 characters and loses the rest.
        AppendFirst(line, first, padFirst);
    } else if (!values.empty()) {
        AppendFirst(line, values[0].Text, padFirst);
    }
    for (size_t i = 1; i < values.size(); ++i) line.append(" ").append(values[i].Text);
    return line;
}

// The line enters its channel, and the channel is written out when due.
void EnterLine(std::string line, int32_t severity, bool forceFlush, int32_t channel) {
    // The watcher must see the line before the next statement moves it into the buffer. The
    // channel indexes gBuffers unchecked here; callers test it with ValidChannel.
    if (gWatcher) gWatcher(severity, channel, line);
    gBuffers[channel].push_back(std::move(line));
    // Any severity above 0 writes at once and takes the waiting lines along, so the order in the
    // file stays that of the entries.
    if (severity > 0 || int64_t(gBuffers[channel].size()) >= LogBatch || forceFlush) FlushLog(channel);
}

} // namespace

// Adds no severity tag, shows no box and counts no error; severity matters only to the watcher and
// to the flush.
void AddLogLine(const TLogValues& values, int32_t severity, bool padFirst, bool forceFlush, int32_t channel) {
    ++gEntriesMade;
    if (!ValidChannel(channel)) return;
    EnterLine(ComposeLine(nullptr, values, padFirst), severity, forceFlush, channel);
}

void FlushLog(int32_t channel) {
    if (!ValidChannel(channel) || gBuffers[channel].empty()) return;
    // Without a file name yet the lines wait for it.
    if (LogFileNames[channel].empty() || gInAccessError) return;
    size_t size = 0;
    for (const std::string& l : gBuffers[channel]) size += l.size() + 2;
    std::string data;
    data.reserve(size);
    for (const std::string& l : gBuffers[channel]) data.append(l).append("\r\n");
    // The whole batch goes out in one append, and the buffer is emptied only after it succeeded.
    if (!UPlatFiles::AppendFile(LogFileNames[channel], data)) {
        AccessError(channel);
        return;
    }
    gBuffers[channel].clear();
}

// -1 stands for all channels. Unnamed channels and files that do not exist are passed over, and
// pending lines stay in memory.
void DeleteLogFile(int32_t channel) {
    for (int32_t ch = 0; ch < LogChannels; ++ch) {
        if (channel != -1 && ch != channel) continue;
        if (LogFileNames[ch].empty()) continue;
        if (UPlatFiles::FileExists(LogFileNames[ch]) && !UPlatFiles::DeleteFile(LogFileNames[ch])) AccessError(ch);
    }
}

namespace {

// One entry of WriteLog; without values (a line nobody reads) everything
// but the line itself.
void WriteEntry(const TLogValues* values, int32_t severity, bool padFirst, bool forceFlush, int32_t channel) {
    ++gEntriesMade;
    using namespace ULocalTexts;
    // The dialogs below set the cursor to shape 0; the last statement puts this one back.
    int savedCursor = UPlatApp::GetCursorShape();
    if (values && LogMessageMode == 1 && severity >= 2) UPlatDialogs::ShowMessage(JoinValues(*values));

    // Clamped for the tag only: -1 takes tag 0 and 7 takes tag 3, while the watcher and the tests
    // below get the raw value.
    const int32_t sev = severity < 0 ? 0 : (severity > 3 ? 3 : severity);
    if (values && ValidChannel(channel))
        EnterLine(ComposeLine(SeverityTags[sev], *values, padFirst), severity, forceFlush, channel);

    if (severity >= 2) ++LogErrorCount;
    const std::string file = ValidChannel(channel) ? LogFileNames[channel] : std::string();
    if (LogStopOnCritical && severity == 3) {
        UPlatApp::SetCursorShape(0);
        UPlatDialogs::ShowMessage(strCriticalErrorPart1 + "\r\n\r\n" + strCriticalErrorPart2 + "\r\n" + file + "\r\n" +
                                  strCriticalErrorPart3);
        UPlatApp::RequestTerminate();
    } else if (severity == 3) {
        UPlatApp::SetCursorShape(0);
        // This entry is already counted, so a lone critical error passes without the question and
        // the second counted error brings it up.
        if (LogErrorCount > 1) {
            std::string text = "FULLDEBUG:\n\r" + strCriticalErrorFDBPart1 + "\r\n" + strCriticalErrorFDBPart2 + "\n\r" +
                               file + "\r\n" + strCriticalErrorFDBPart3 + "\n\r\n\r" + strCriticalErrorFDBPart4;
            int32_t answer = UZulMessageDlg::LocMessageDlg(
                text, UZulMessageDlg::mtConfirmation, UPlatDialogs::mbYes | UPlatDialogs::mbNo | UPlatDialogs::mbCancel);
            if (answer == UPlatDialogs::mrYes) UPlatApp::Halt(1); // the logs are flushed and closed first
        }
    }

    uint32_t now = Ticks();
    // Unsigned subtraction survives the wrap of the tick counter: from 4294967000 to 500 it gives
    // 796. After more than 10000 ticks the count restarts at zero, so the entry that opens a new
    // window is not counted in it.
    if (uint32_t(now - LogWindowStart) > 10000u) {
        LogWindowStart = now;
        LogErrorCount = 0;
    }
    // The fourth error within one window asks whether to end the program. Any answer but yes
    // starts the count afresh.
    if (LogErrorCount > 3) {
        UPlatApp::SetCursorShape(0);
        int32_t answer = UZulMessageDlg::LocMessageDlg(strStallingErrorPart1 + "\r\n" + strStallingErrorPart2,
                                                       UZulMessageDlg::mtConfirmation,
                                                       UPlatDialogs::mbYes | UPlatDialogs::mbNo | UPlatDialogs::mbCancel);
        if (answer == UPlatDialogs::mrYes)
            UPlatApp::RequestTerminate();
        else
            LogErrorCount = 0;
    }
    if (UPlatApp::GetCursorShape() != savedCursor) UPlatApp::SetCursorShape(savedCursor);
}

} // namespace

void WriteLog(const TLogValues& values, int32_t severity, bool padFirst, bool forceFlush, int32_t channel) {
    WriteEntry(&values, severity, padFirst, forceFlush, channel);
}

// Tells whether a line would find a reader: a watcher, or a named file that has not failed. A
// channel still without a file name counts as unread unless a watcher is set.
bool ChannelWrites(int32_t channel) {
    return ValidChannel(channel) && (gWatcher || (!LogFileNames[channel].empty() && !gInAccessError));
}

// Calls values at most once, and only if the line or the message box needs its text. The severity
// test repeats the box condition of WriteEntry, so the two must change together. An unread entry
// still counts as an error and can raise the questions.
void WriteLogWith(TFunctionRef<TLogValues()> values, int32_t severity, bool padFirst, bool forceFlush,
                  int32_t channel) {
    if (ChannelWrites(channel) || (LogMessageMode == 1 && severity >= 2)) {
        const TLogValues made = values();
        WriteEntry(&made, severity, padFirst, forceFlush, channel);
    } else {
        WriteEntry(nullptr, severity, padFirst, forceFlush, channel);
    }
}

void InitLogFiles() {
    std::string base = UGlobVar::UserFolderMode ? UGlobVar::UserFolder : UGlobVar::ProgramFolder;
    // The name is joined directly to the folder, which must therefore end with its separator.
    for (int32_t ch = 0; ch < LogChannels; ++ch) LogFileNames[ch] = base + "!Profiler" + std::to_string(ch) + ".txt";
    gInAccessError = false;
    UPlatDialogs::SetLogHook(LogDialog);
    // A repeated call names the files again but must not register CloseLogs twice.
    if (!gHaltHandlerInstalled) {
        gHaltHandlerInstalled = true;
        UPlatApp::AddBeforeHaltHandler([] { CloseLogs(); });
    }
    // Needs the names set above. It removes the files of an earlier run; lines already waiting in
    // memory survive and go out with the next flush.
    DeleteLogFile(-1);
}

// The closing line goes to channels that still hold lines, and its forced flush writes both.
// Whatever could not be written, as in a channel without a name, is then dropped.
void CloseLogs() {
    for (int32_t ch = 0; ch < LogChannels; ++ch)
        if (!gBuffers[ch].empty()) AddLogLine({"--- End of Log --- "}, 0, true, true, ch);
    for (auto& b : gBuffers) b.clear();
}

size_t PendingLines(int32_t channel) { return ValidChannel(channel) ? gBuffers[channel].size() : 0; }

uint64_t EntriesMade() { return gEntriesMade; }

void InitProfiler() {
    gFrequency = UPlatSystem::PerfFrequency();
    if (gFrequency <= 0) gFrequency = 1;
    // The cost of one start call, the least of a few tries so that a cold
    // first call does not inflate it.
    gOverhead = -1;
    for (int i = 0; i < 8; ++i) {
        int64_t before = UPlatSystem::PerfCounter();
        // Uses slot 0 for the trial, which overwrites a span already started there.
        ProfilerStart(0);
        int64_t cost = UPlatSystem::PerfCounter() - before;
        if (gOverhead < 0 || cost < gOverhead) gOverhead = cost;
    }
    if (gOverhead < 0) gOverhead = 0;
}

void ProfilerStart(int32_t slot) {
    if (slot >= 0 && slot < ProfilerSlots) gSlots[slot] = UPlatSystem::PerfCounter();
}

// Leaves the slot's start untouched, so one start can be read several times, each reading covering
// the span since that start. An invalid slot gives 0 and logs nothing.
int64_t ProfilerElapsed(int32_t slot, const std::string& label, bool logIt) {
    if (slot < 0 || slot >= ProfilerSlots) return 0;
    // 128 bits keep the product with 1000000 from overflowing on long spans. At 10000000 ticks per
    // second, 25000 net ticks become 2500 microseconds.
    __int128 ticks = __int128(UPlatSystem::PerfCounter() - gSlots[slot] - gOverhead) * 1000000;
    int64_t us = int64_t(std::nearbyint(double(ticks) / double(gFrequency)));
    if (us < 0) us = 0; // a span shorter than the measured call cost
    if (logIt) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%lld.0", (long long)us);
        AddLogLine({label, std::string(buf), "\xB5s"}, 0, false, false, 0);
    }
    return us;
}

void ResetAccumulators(bool all, int32_t slot) {
    if (all) {
        for (auto& a : gAccumulators) a = 0;
    } else if (slot >= 0 && slot < ProfilerSlots) {
        gAccumulators[slot] = 0;
    }
}

// The caller adds to the returned reference itself. An invalid slot yields one shared dummy, which
// ResetAccumulators does not clear, so its value means nothing.
int64_t& Accumulator(int32_t slot) {
    static int64_t none = 0;
    return (slot >= 0 && slot < ProfilerSlots) ? gAccumulators[slot] : none;
}

void SetTickSource(std::function<uint32_t()> source) { gTickSource = std::move(source); }

void SetLogWatcher(TLogWatcher watcher) { gWatcher = std::move(watcher); }

// The pointer must hold an exception, since rethrowing a null one is undefined. Types not derived
// from std::exception get the fixed text.
std::string ExceptionMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// Builds one entry in the order label, "Exception caught:", the values of before, the exception's
// message, the values of extra. The result is always false, so a guarded function can return this
// call as its own failure.
bool GuardedFailure(std::string_view label, const std::exception_ptr& failure, int32_t severity,
                    TFunctionRef<TLogValues()> extra, int32_t channel, TFunctionRef<TLogValues()> before) {
    TLogValues values{std::string(label), "Exception caught:"};
    if (before) {
        const TLogValues first = before();
        values.insert(values.end(), first.begin(), first.end());
    }
    values.emplace_back(ExceptionMessage(failure));
    if (extra) {
        const TLogValues more = extra();
        values.insert(values.end(), more.begin(), more.end());
    }
    WriteLog(values, severity, true, false, channel);
    return false;
}

} // namespace UProfiler
