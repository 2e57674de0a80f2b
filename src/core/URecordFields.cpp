// The fields of a record's lines.
#include "core/URecordFields.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

// ZUProcUtils::TrimView of a record line. Saved lines are indented with
// blanks and seldom end in one: the indentation is skipped eight bytes at a
// time and the end looked at only when its last byte is blank.
std::string_view TrimmedLine(std::string_view text) {
    const size_t first = UPlatFiles::VisibleStart(text.data(), text.size());
    size_t last = text.size();
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return text.substr(first, last - first);
}

} // namespace

// The number is read from the end, the indentation compared eight bytes at a
// time.
bool URecordFields::ReadPlainInteger(std::string_view text, int64_t& number) {
    constexpr uint64_t EightBlanks = 0x2020202020202020ull;
    const char* p = text.data();
    size_t digits = text.size();
    int64_t acc = 0, scale = 1;
    for (; digits > 0; --digits) {
        const unsigned digit = unsigned(static_cast<unsigned char>(p[digits - 1])) - unsigned('0');
        if (digit > 9) break;
        if (text.size() - digits == 10) return false; // an eleventh digit
        acc += int64_t(digit) * scale;
        scale *= 10;
    }
    if (digits == text.size()) return false;
    size_t indent = digits;
    if (indent > 0 && p[indent - 1] == '-') {
        --indent;
        acc = -acc;
    }
    size_t i = 0;
    for (uint64_t word = 0; i + 8 <= indent; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word != EightBlanks) return false;
    }
    for (; i < indent; ++i)
        if (p[i] != ' ') return false;
    number = acc;
    return true;
}

bool URecordFields::ReadIntegerLine(std::string_view text, int32_t& value) {
    int64_t number = 0;
    if (ReadPlainInteger(text, number)) {
        if (number < INT32_MIN || number > INT32_MAX) return false;
        value = int32_t(number);
        return true;
    }
    const std::string_view s = TrimmedLine(text);
    // An optional "-" and at most ten decimal digits: the numeric test and the
    // conversion both read it as its decimal value when that fits 32 bits,
    // and the test refuses it otherwise.
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    if (start < s.size() && s.size() - start <= 10) {
        int64_t acc = 0;
        size_t i = start;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) acc = acc * 10 + (s[i] - '0');
        if (i == s.size()) {
            if (start == 1) acc = -acc;
            if (acc < INT32_MIN || acc > INT32_MAX) return false;
            value = int32_t(acc);
            return true;
        }
    }
    const std::string trimmed(s);
    if (!ZUProcUtils::IsNumeric(trimmed)) return false;
    value = ZUProcUtils::SafeStrToInt(trimmed, true, 0);
    return true;
}

bool URecordFields::ReadTextLine(std::string_view text, std::string& value) {
    // Compared as a view: the text is copied once, into the field.
    const std::string_view s = TrimmedLine(text);
    if (UGlobProc::IsTagLine(s)) {
        value.clear();
        return false;
    }
    if (s == "NULL")
        value.clear();
    else
        value.assign(s);
    return true;
}
