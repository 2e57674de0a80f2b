// The fields of a record's lines.
#include "core/URecordFields.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"

#include <algorithm>
#include <bit>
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

// The first byte from `at` on that is no blank ' ', or size. Record lines
// are indented and their keys padded with blanks: eight bytes are compared
// at a time.
[[gnu::always_inline]] inline size_t SkipBlanks(const char* p, size_t at, size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t EightBlanks = 0x2020202020202020ull;
        for (; size - at >= 8; at += 8) {
            uint64_t word;
            std::memcpy(&word, p + at, 8);
            if (word != EightBlanks) return at + size_t(std::countr_zero(word ^ EightBlanks)) / 8;
        }
    }
    while (at < size && p[at] == ' ') ++at;
    return at;
}

// The n bytes from p are all blanks ' ': the indentation of a record line
// is compared eight (or four) bytes at a time, the last eight (four)
// overlapping the ones before instead of a bytewise rest.
[[gnu::always_inline]] inline bool AllBlanks(const char* p, size_t n) {
    if (n >= 8) {
        constexpr uint64_t EightBlanks = 0x2020202020202020ull;
        uint64_t word;
        for (size_t at = 0; n - at > 8; at += 8) {
            std::memcpy(&word, p + at, 8);
            if (word != EightBlanks) return false;
        }
        std::memcpy(&word, p + n - 8, 8);
        return word == EightBlanks;
    }
    if (n >= 4) {
        constexpr uint32_t FourBlanks = 0x20202020u;
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return head == FourBlanks && tail == FourBlanks;
    }
    for (size_t i = 0; i < n; ++i)
        if (p[i] != ' ') return false;
    return true;
}

// ' '* '-'? and one to ten digits up to the end, the digits read forwards.
[[gnu::always_inline]] inline bool PlainInteger(const char* p, size_t size, int64_t& number) {
    size_t i = SkipBlanks(p, 0, size);
    const bool negative = i < size && p[i] == '-';
    if (negative) ++i;
    const size_t digits = size - i;
    if (digits == 0 || digits > 10) return false;
    int64_t acc = 0;
    for (; i < size; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(p[i])) - unsigned('0');
        if (digit > 9) return false;
        acc = acc * 10 + int64_t(digit);
    }
    number = negative ? -acc : acc;
    return true;
}

// A line of eight bytes or more that ends in one to seven digits: their
// count and value. The last eight bytes are taken as one word, their digits
// found and summed together rather than one by one (saved UIDs are seven
// digits). False, with both untouched, for any other line.
[[gnu::always_inline]] inline bool TailDigits(const char* p, size_t size, unsigned& digits, uint32_t& value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (size < 8) return false;
    uint64_t word;
    std::memcpy(&word, p + size - 8, 8);
    // Byte i of the word is p[size - 8 + i]; a digit becomes its value 0 to 9.
    const uint64_t values = word ^ 0x3030303030303030ull;
    // The top bit of each byte that is no digit: a byte of 10 or more (its
    // low seven bits plus 0x76 carry into the top bit, never further) or of
    // 128 or more.
    const uint64_t nonDigits =
        (((values & 0x7F7F7F7F7F7F7F7Full) + 0x7676767676767676ull) | values) & 0x8080808080808080ull;
    if (nonDigits == 0) return false; // eight digits or more
    const unsigned count = unsigned(std::countl_zero(nonDigits)) / 8;
    if (count == 0) return false;
    // The digits with zeros before them, the first byte the highest place:
    // pairs, then fours, then the eight summed with their place values.
    uint64_t number = values & (~uint64_t(0) << (8 * (8 - count)));
    number = ((number & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    number = ((number & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    number = ((number & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
    digits = count;
    value = uint32_t(number);
    return true;
}

// A line of eight bytes or more that ends in one to seven digits after a
// blank or a "-", with only blanks before: its value, as PlainInteger reads
// it (TailDigits). False, with value untouched, for any other line.
[[gnu::always_inline]] inline bool ShortTailInteger(const char* p, size_t size, int32_t& value) {
    unsigned digits = 0;
    uint32_t number = 0;
    if (!TailDigits(p, size, digits, number)) return false;
    const char before = p[size - digits - 1];
    const bool negative = before == '-';
    if (!negative && before != ' ') return false;
    if (!AllBlanks(p, size - digits - (negative ? 1 : 0))) return false;
    value = negative ? -int32_t(number) : int32_t(number);
    return true;
}

} // namespace

bool URecordFields::ReadPlainInteger(std::string_view text, int64_t& number) {
    return PlainInteger(text.data(), text.size(), number);
}

bool URecordFields::ReadIntegerLine(std::string_view text, int32_t& value) {
    int64_t number = 0;
    if (PlainInteger(text.data(), text.size(), number)) {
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

// The usual plain lines are read here, in the loop; any other line by
// ReadIntegerLine. Most saved integers are one digit after the indentation.
namespace {

// ReadIntegerLines over lines read through lineAt(i), which the caller picks
// once for the kind of list the lines come from.
template <class TLineAt>
size_t ReadIntegerRun(TLineAt lineAt, size_t count, std::span<int32_t* const> fields) {
    size_t n = 0;
    for (; n < count; ++n) {
        const std::string_view text = lineAt(n);
        const char* p = text.data();
        const size_t size = text.size();
        if (size >= 2 && p[size - 2] == ' ') {
            const unsigned digit = unsigned(static_cast<unsigned char>(p[size - 1])) - unsigned('0');
            if (digit <= 9 && AllBlanks(p, size - 1)) {
                *fields[n] = int32_t(digit);
                continue;
            }
        }
        if (ShortTailInteger(p, size, *fields[n])) continue;
        int64_t number = 0;
        if (PlainInteger(p, size, number) && number >= INT32_MIN && number <= INT32_MAX)
            *fields[n] = int32_t(number);
        else if (!URecordFields::ReadIntegerLine(text, *fields[n]))
            break;
    }
    return n;
}

} // namespace

size_t URecordFields::ReadIntegerLines(const TLineView& lines, size_t first, std::span<int32_t* const> fields) {
    // The fields that lines remain for, counted once.
    const size_t count = first < lines.size() ? std::min(fields.size(), lines.size() - first) : 0;
    if (const std::string_view* views = lines.Views())
        return ReadIntegerRun([views, first](size_t n) { return views[first + n]; }, count, fields);
    return ReadIntegerRun([&lines, first](size_t n) { return lines[first + n]; }, count, fields);
}

// Most saved texts are empty, written "NULL" after the indentation: those
// are read here.
size_t URecordFields::ReadTextLines(const TLineView& lines, size_t first, std::span<std::string* const> fields) {
    size_t n = 0;
    for (size_t line = first; n < fields.size() && line < lines.size(); ++n, ++line) {
        const std::string_view text = lines[line];
        const size_t size = text.size();
        if (size >= 4 && std::memcmp(text.data() + size - 4, "NULL", 4) == 0 && AllBlanks(text.data(), size - 4)) {
            fields[n]->clear();
            continue;
        }
        if (!ReadTextLine(text, *fields[n])) break;
    }
    return n;
}

namespace {

// ReadKeyedInteger for a key that TRecordKey::IsPlain takes, the line read
// from its start.
[[gnu::noinline]] int32_t ReadPlainKeyedIntegerForwards(std::string_view key, std::string_view line) {
    const auto fallback = [&] { return TFileParser::ReadIntFromLine(std::string(key), line); };
    // The line's trimmed text starts with the key and its first "=" follows
    // the key after blanks: that is the line's key, and the value is the text
    // after the run of "=" and the blanks around it.
    const char* text = line.data();
    const size_t size = line.size();
    size_t at = SkipBlanks(text, 0, size);
    if (size - at <= key.size() || !URecordFields::SameBytes(text + at, key.data(), key.size())) return fallback();
    at = SkipBlanks(text, at + key.size(), size);
    if (at == size || text[at] != '=') return fallback();
    // The saver writes "= " and the value: a byte after that blank that is
    // no blank ends both runs there, and the value starts at it. Otherwise
    // the runs are skipped as they come.
    if (size - at > 2 && text[at + 1] == ' ' && text[at + 2] != ' ') {
        at += 2;
    } else {
        while (at < size && text[at] == '=') ++at;
        at = SkipBlanks(text, at, size);
    }
    // A plain integer up to the end: the trimmed value is the same text.
    int64_t number = 0;
    if (!PlainInteger(text + at, size - at, number)) return fallback();
    return number < INT32_MIN || number > INT32_MAX ? 0 : int32_t(number);
}

// ReadKeyedInteger for a key that TRecordKey::IsPlain takes. The savers'
// lines, "key = value" padded or "key=value", are read from their end: one
// to seven digits (TailDigits), an optional "-", "= " or "=" before them,
// and blanks, the key and blanks before that. The reading from the start
// finds the same "=" and the same plain integer in such a line; it reads
// every other line.
int32_t ReadPlainKeyedInteger(std::string_view key, std::string_view line) {
    const char* text = line.data();
    const size_t size = line.size();
    unsigned digits = 0;
    uint32_t number = 0;
    if (!TailDigits(text, size, digits, number)) return ReadPlainKeyedIntegerForwards(key, line);
    // At least one byte lies before the digits (eight bytes or more, seven
    // digits at most).
    size_t value = size - digits;
    const bool negative = text[value - 1] == '-';
    if (negative) --value;
    size_t equals = value;
    if (value >= 2 && text[value - 1] == ' ' && text[value - 2] == '=')
        equals = value - 2;
    else if (value >= 1 && text[value - 1] == '=')
        equals = value - 1;
    else
        return ReadPlainKeyedIntegerForwards(key, line);
    const size_t at = SkipBlanks(text, 0, equals);
    if (equals - at < key.size() || !URecordFields::SameBytes(text + at, key.data(), key.size()) ||
        !AllBlanks(text + at + key.size(), equals - at - key.size()))
        return ReadPlainKeyedIntegerForwards(key, line);
    return negative ? -int32_t(number) : int32_t(number);
}

} // namespace

int32_t URecordFields::ReadKeyedInteger(std::string_view key, std::string_view line) {
    if (!TRecordKey::IsPlain(key)) return TFileParser::ReadIntFromLine(std::string(key), line);
    return ReadPlainKeyedInteger(key, line);
}

int32_t URecordFields::ReadKeyedInteger(TRecordKey key, std::string_view line) {
    return ReadPlainKeyedInteger(key.View(), line);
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

std::vector<std::string> URecordFields::SplitBarFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            if (start < text.size()) fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}
