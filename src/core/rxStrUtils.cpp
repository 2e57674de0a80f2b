#include "core/rxStrUtils.h"

namespace rxStrUtils {

namespace {

bool IsSeparator(char c, const std::string& separators) {
    return separators.find(c) != std::string::npos;
}

// Letter values; 0 for any other character.
int32_t RomanValue(char c) {
    switch (c) {
    case 'C': case 'c': return 100;
    case 'D': case 'd': return 500;
    case 'I': case 'i': return 1;
    case 'L': case 'l': return 50;
    case 'M': case 'm': return 1000;
    case 'V': case 'v': return 5;
    case 'X': case 'x': return 10;
    default: return 0;
    }
}

// One decimal digit written with the letters for 1, 5 and 10 of its place.
void AppendRomanDigit(std::string& out, int32_t digit, char one, char five, char ten) {
    if (digit == 9) {
        out += one;
        out += ten;
    } else if (digit >= 5) {
        out += five;
        out.append(size_t(digit - 5), one);
    } else if (digit == 4) {
        out += one;
        out += five;
    } else {
        out.append(size_t(digit), one);
    }
}

} // namespace

int32_t FieldStart(int32_t n, const std::string& text, const std::string& separators, int mode) {
    if (n <= 0) return 0;
    const size_t len = text.size();
    const bool merging = mode != 0;
    size_t pos = 0; // 0-based here, 1-based in the result
    int32_t count = 0;
    while (pos < len) {
        if (merging) {
            while (pos < len && IsSeparator(text[pos], separators)) ++pos;
        } else if (count > 0 && IsSeparator(text[pos], separators)) {
            ++pos; // the separator that ended the previous field
        }
        if (pos >= len) break;
        ++count;
        if (count == n) return int32_t(pos + 1);
        while (pos < len && !IsSeparator(text[pos], separators)) ++pos;
    }
    return 0;
}

std::string ExtractField(int32_t n, const std::string& text, const std::string& separators, int mode) {
    const int32_t start = FieldStart(n, text, separators, mode);
    if (start == 0) return std::string();
    size_t end = size_t(start - 1);
    while (end < text.size() && !IsSeparator(text[end], separators)) ++end;
    return text.substr(size_t(start - 1), end - size_t(start - 1));
}

std::string NumberToRoman(int32_t n) {
    std::string out;
    if (n <= 0) return out;
    out.append(size_t(n / 1000), 'M');
    AppendRomanDigit(out, (n / 100) % 10, 'C', 'D', 'M');
    AppendRomanDigit(out, (n / 10) % 10, 'X', 'L', 'C');
    AppendRomanDigit(out, n % 10, 'I', 'V', 'X');
    return out;
}

int32_t RomanToNumber(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        i = 1;
    }
    int64_t total = 0;
    while (i < text.size()) {
        const int32_t value = RomanValue(text[i]);
        if (value == 0) return 0;
        const int32_t next = i + 1 < text.size() ? RomanValue(text[i + 1]) : 0;
        if (next > value) {
            total += next - value;
            i += 2;
        } else {
            total += value; // an invalid next letter is caught on the next round
            ++i;
        }
    }
    if (negative) total = -total;
    return int32_t(uint32_t(uint64_t(total))); // wraps as 32 bits
}

} // namespace rxStrUtils
