// The fields of a record's lines as the block readers take them.
#pragma once

#include "core/ULineView.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include <string>
#include <vector>

namespace URecordFields {

// The n bytes at a and b, taken as words, all pass same(x, y): inline for
// the tags and keys of loaded records, a few bytes to a few dozen. Eight
// bytes are taken at a time, the last eight overlapping the ones before;
// below eight the first and last four make one word, below four the first,
// middle and last byte (every byte of a and of b, each at the same place in
// the word as its counterpart; the rest of the word is zero in both).
template <class TSame>
[[gnu::always_inline]] inline bool SameWordsBy(const char* a, const char* b, size_t n, TSame same) {
    uint64_t x, y;
    if (n >= 8) {
        for (size_t at = 0; n - at > 8; at += 8) {
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            if (!same(x, y)) return false;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return same(x, y);
    }
    if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, a, 4);
        std::memcpy(&tail, a + n - 4, 4);
        x = head | uint64_t(tail) << 32;
        std::memcpy(&head, b, 4);
        std::memcpy(&tail, b + n - 4, 4);
        y = head | uint64_t(tail) << 32;
        return same(x, y);
    }
    if (n == 0) return true;
    const auto bytes = [n](const char* p) {
        return uint64_t(static_cast<unsigned char>(p[0])) | uint64_t(static_cast<unsigned char>(p[n / 2])) << 8 |
               uint64_t(static_cast<unsigned char>(p[n - 1])) << 16;
    };
    return same(bytes(a), bytes(b));
}

// The n bytes at a and b are the same.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t n) {
    return SameWordsBy(a, b, n, [](uint64_t x, uint64_t y) { return x == y; });
}

// The integer line of a record: when the trimmed text passes
// ZUProcUtils::IsNumeric, value := ZUProcUtils::SafeStrToInt of it (silent,
// default 0) and the result is true; otherwise value is left as it was and
// the result is false. The usual decimal lines are read in one pass; every
// text gets the answers of the two calls.
bool ReadIntegerLine(std::string_view text, int32_t& value);

// The integer lines of a record from lines[first] on, one per field in turn,
// read with ReadIntegerLine up to the first line that is no integer or the
// end of the lines; the number of fields read.
size_t ReadIntegerLines(const TLineView& lines, size_t first, std::span<int32_t* const> fields);

// A line as the saver writes an integer: blanks, an optional "-" and one to
// ten digits, nothing after them; number is then the trimmed text read as a
// decimal (ZUProcUtils::SafeStrToInt gives the same when it fits 32 bits).
// False, with number untouched, for any other text.
bool ReadPlainInteger(std::string_view text, int64_t& number);

// The text lines of a record from lines[first] on, one per field in turn,
// read with ReadTextLine up to the first tag line (whose field is cleared) or
// the end of the lines; the number of fields read before it.
size_t ReadTextLines(const TLineView& lines, size_t first, std::span<std::string* const> fields);

// A key of visible bytes (above 32) without "=", the shape of the keys the
// saver writes: a literal key is checked when the program is compiled, so
// its lines are read without looking at the key's bytes again.
class TRecordKey {
public:
    consteval TRecordKey(const char* key) : FKey(key) {
        if (!IsPlain(FKey)) NotAPlainKey();
    }
    static constexpr bool IsPlain(std::string_view key) {
        if (key.empty()) return false;
        for (const char c : key)
            if (static_cast<unsigned char>(c) <= 0x20 || c == '=') return false;
        return true;
    }
    std::string_view View() const { return FKey; }
    const char* Text() const { return FKey.data(); } // ends in a NUL, as the literal does

private:
    static void NotAPlainKey() {} // not constexpr: a key that is not plain does not compile
    std::string_view FKey;
};

// TFileParser::ReadIntFromLine(key, line) for a key of visible bytes
// without "=": a line in the saver's shape (blanks, the key as given, blanks,
// "=", blanks and a plain integer as ReadPlainInteger takes it) is read in
// place; any other line, or any other key, is left to ReadIntFromLine.
int32_t ReadKeyedInteger(std::string_view key, std::string_view line);
// The same for a key checked when compiled.
int32_t ReadKeyedInteger(TRecordKey key, std::string_view line);

// The text line of a record, read as the block readers read their text
// fields: a trimmed text that is a tag line (see UGlobProc::IsTagLine) ends
// the texts, value is cleared and the result is false; otherwise value is
// the trimmed text, empty for "NULL", and the result is true.
bool ReadTextLine(std::string_view text, std::string& value);

// The '|' fields of a text, empty fields included, the last one dropped when
// the text ends with '|'.
std::vector<std::string> SplitBarFields(const std::string& text);

} // namespace URecordFields
