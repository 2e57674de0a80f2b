#include "core/ZUProcUtils.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/rxStrUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

namespace ZUProcUtils {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The integer syntax of IsNumeric; value is set only on success.
bool ParseInteger(std::string_view s, int32_t& value) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return false; // no digit
    int64_t acc = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = HexDigitValue(s[i]);
            if (d < 0) return false;
            acc = acc * 16 + d;
            if (acc > int64_t(UINT32_MAX)) return false;
        }
        const int64_t pattern = int32_t(uint32_t(acc)); // "$FFFFFFFF" is -1
        value = int32_t(uint32_t(uint64_t(negative ? -pattern : pattern)));
        return true;
    }
    for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        acc = acc * 10 + (s[i] - '0');
        if (acc > -int64_t(INT32_MIN)) return false;
    }
    if (negative) acc = -acc;
    if (acc > INT32_MAX) return false;
    value = int32_t(acc);
    return true;
}

// A floating-point number with `decimal` as the only decimal separator:
// optional sign, digits with at most one decimal separator (at least one
// digit), optional exponent "e" or "E" with optional sign and digits.
bool ParseFloat(std::string_view s, char decimal, double& value) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    size_t point = std::string_view::npos; // where the decimal separator stands
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == decimal && point == std::string_view::npos)
            point = i;
        else
            break;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        int expDigits = 0;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) {
        }
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    // std::from_chars reads the text as it stands unless it has a leading
    // "+" or another decimal separator than ".".
    std::string_view text = s;
    std::string copy;
    if (s[0] == '+' || (point != std::string_view::npos && decimal != '.')) {
        const size_t skip = s[0] == '+' ? 1 : 0;
        copy.assign(s.substr(skip));
        if (point != std::string_view::npos) copy[point - skip] = '.';
        text = copy;
    }
    double result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = result;
    return true;
}

// The fields as the keeping mode sees them, in one pass.
std::vector<std::string_view> KeptFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    if (text.empty()) return fields;
    size_t start = 0;
    for (;;) {
        const size_t next = text.find(separator, start);
        if (next == std::string_view::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, next - start));
        start = next + 1;
        if (start == text.size()) break; // a final separator opens no field
    }
    return fields;
}

// Calls visit(field) for each field of the merging mode, in order, at most
// `limit` times; stops early when visit returns false.
template <typename IsSep, typename Visit>
void ForEachMergedField(std::string_view text, IsSep isSep, int32_t limit, Visit visit) {
    size_t pos = 0;
    int32_t count = 0;
    while (count < limit) {
        while (pos < text.size() && isSep(text[pos])) ++pos;
        if (pos >= text.size()) return;
        const size_t start = pos;
        while (pos < text.size() && !isSep(text[pos])) ++pos;
        ++count;
        if (!visit(text.substr(start, pos - start))) return;
    }
}

std::string InvalidIntegerMessage(std::string_view text) {
    std::string message(1, '\'');
    message.append(text);
    message.append("' is not a valid integer value");
    return message;
}

// Folding of accented Windows-1252 letters; 0 for a byte that is not folded.
char FoldAccent(unsigned char c) {
    switch (c) {
    case 0xC2: case 0xC4: return 'A';
    case 0xCA: case 0xCB: return 'E';
    case 0xCE: case 0xCF: return 'I';
    case 0xD4: case 0xD6: return 'O';
    case 0xDB: case 0xDC: return 'U';
    case 0xE0: case 0xE2: case 0xE4: return 'a';
    case 0xE7: return 'c';
    case 0xE8: case 0xE9: case 0xEA: case 0xEB: return 'e';
    case 0xEE: case 0xEF: return 'i';
    case 0xF4: case 0xF6: return 'o';
    case 0xF9: case 0xFB: case 0xFC: return 'u';
    default: return 0;
    }
}

bool IsRomanLetter(char c) {
    switch (UpperAscii(c)) {
    case 'C': case 'D': case 'I': case 'L': case 'M': case 'V': case 'X': return true;
    default: return false;
    }
}

// 0-based start of the pair of occurrences `first` and `first` + 1 of the
// delimiter, and the length of the text between them; false when either is
// missing or they overlap.
bool FindDelimiterPair(const std::string& text, const std::string& delimiter, int32_t first, size_t& start,
                       size_t& length) {
    if (first < 1) return false;
    const int32_t a = PosN(delimiter, text, first);
    const int32_t b = PosN(delimiter, text, first + 1);
    if (a == 0 || b == 0) return false;
    const int64_t between = int64_t(b) - a - int64_t(delimiter.size());
    if (between < 0) return false;
    start = size_t(a - 1);
    length = size_t(between);
    return true;
}

} // namespace

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string JoinCRLF(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

std::string UpperAsciiText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

// ---- Fields ----------------------------------------------------------------

std::string GetField(const std::string& text, int32_t n, char separator, int mode) {
    return rxStrUtils::ExtractField(n, text, std::string(1, separator), mode);
}

namespace {

// Field n of the merging mode, as GetField gives it, without a copy.
std::string_view MergedField(std::string_view text, int32_t n, char separator) {
    std::string_view found;
    int32_t index = 0;
    if (n > 0)
        ForEachMergedField(
            text, [separator](char c) { return c == separator; }, n, [&](std::string_view field) {
                if (++index == n) found = field;
                return index < n;
            });
    return found;
}

} // namespace

int32_t GetIntField(const std::string& text, int32_t n, char separator, int32_t def, int mode) {
    int32_t value = 0;
    if (mode != 0) return ParseInteger(TrimView(MergedField(text, n, separator)), value) ? value : def;
    const std::string field = GetField(text, n, separator, mode);
    return ParseInteger(TrimView(field), value) ? value : def;
}

double GetFloatField(const std::string& text, int32_t n, char separator) {
    const std::string_view number = TrimView(MergedField(text, n, separator));
    double value = 0;
    if (ParseFloat(number, '.', value) || ParseFloat(number, ',', value)) return value;
    return 0;
}

int32_t CountFields(const std::string& text, char separator) {
    if (text.empty()) return 0;
    const int32_t separators = CountChar(text, separator);
    if (separators == 0) return 1;
    return text.back() == separator ? separators : separators + 1;
}

void GetIntPair(const std::string& text, int32_t& first, int32_t& second) {
    first = GetIntField(text, 1, '|', 0, 1);
    second = GetIntField(text, 2, '|', 0, 1);
}

void SplitFieldRows(const std::string& text, int32_t fieldsPerRow, std::vector<std::string>& list,
                    char separator) {
    list.clear();
    if (fieldsPerRow <= 0) return;
    const std::vector<std::string_view> fields = KeptFields(text, separator);
    if (fields.size() % size_t(fieldsPerRow) != 0) return;
    for (size_t row = 0; row < fields.size(); row += size_t(fieldsPerRow)) {
        std::string line;
        for (size_t i = row; i < row + size_t(fieldsPerRow); ++i) {
            line += fields[i];
            line += '|';
        }
        list.push_back(std::move(line));
    }
}

void SplitToList(const std::string& text, std::vector<std::string>& list, char separator, bool clear) {
    if (clear) list.clear();
    ForEachMergedField(
        text, [separator](char c) { return c == separator; }, MaxSplitFields,
        [&list](std::string_view field) {
            list.emplace_back(field);
            return true;
        });
}

void SplitToListBySet(const std::string& text, std::vector<std::string>& list, const std::string& separators,
                      bool clear) {
    if (clear) list.clear();
    ForEachMergedField(
        text, [&separators](char c) { return separators.find(c) != std::string::npos; }, MaxSplitFields,
        [&list](std::string_view field) {
            list.emplace_back(field);
            return true;
        });
}

int32_t FieldIndexOf(const std::string& text, const std::string& value, char separator, bool ignoreCase) {
    const std::string wanted = ignoreCase ? UpperAsciiText(value) : value;
    int32_t index = 0, found = 0;
    ForEachMergedField(
        text, [separator](char c) { return c == separator; }, MaxSplitFields, [&](std::string_view field) {
            ++index;
            const bool equal = ignoreCase ? UpperAsciiText(std::string(field)) == wanted : field == wanted;
            if (equal) found = index;
            return !equal;
        });
    return found;
}

void DeleteField(std::string& text, int32_t n, char separator) {
    if (n < 1) return;
    std::string rest;
    int32_t index = 0;
    bool deleted = false;
    ForEachMergedField(
        text, [separator](char c) { return c == separator; }, INT32_MAX, [&](std::string_view field) {
            if (++index == n) {
                deleted = true;
            } else {
                rest += field;
                rest += separator;
            }
            return true;
        });
    if (deleted) text = std::move(rest);
}

// ---- Conversions -------------------------------------------------------------

bool IsNumeric(const std::string& text) {
    int32_t value = 0;
    return ParseInteger(text, value);
}

bool TryStrToIntDef(const std::string& text, int32_t& value, int32_t def) {
    value = NoValue;
    int32_t read = 0;
    if (ParseInteger(TrimView(text), read)) {
        value = read;
        return true;
    }
    if (def != NoValue) {
        value = def;
        return true;
    }
    return false;
}

int32_t SafeStrToInt(std::string_view text, bool silent, int32_t def) {
    if (text.empty()) return def;
    // A text of blanks only passes the character test (it has no other
    // character) and then fails to convert, like a lone minus sign.
    const std::string_view s = TrimView(text);
    for (char c : s)
        if (c != '-' && (c < '0' || c > '9')) return def;
    const bool negative = !s.empty() && s[0] == '-';
    const std::string_view digits = s.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find('-') != std::string_view::npos) {
        if (silent) return def;
        throw std::invalid_argument(InvalidIntegerMessage(s));
    }
    int64_t acc = 0;
    for (char c : digits) {
        acc = acc * 10 + (c - '0');
        if (acc > -int64_t(INT32_MIN)) break;
    }
    if (negative) acc = -acc;
    if (acc < INT32_MIN || acc > INT32_MAX) {
        if (silent) return def;
        throw std::out_of_range(InvalidIntegerMessage(s));
    }
    return int32_t(acc);
}

void TextToBool(const std::string& text, bool& flag) { flag = text == "1"; }

std::string IntToString(int32_t n) { return std::to_string(n); }

int32_t ExtractNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
    if (i == text.size()) return -1;
    int64_t acc = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        acc = acc * 10 + (text[i] - '0');
        if (acc > INT32_MAX) return -1;
    }
    return int32_t(acc);
}

// ---- Text helpers ------------------------------------------------------------

std::string PadRight(const std::string& text, int32_t length, char fill) {
    if (length < 1) return std::string();
    std::string out = text;
    if (out.size() < size_t(length)) out.append(size_t(length) - out.size(), fill);
    return out;
}

std::string PadLeft(const std::string& text, int32_t length, char fill) {
    if (length < 1) return std::string();
    if (text.size() >= size_t(length)) return text;
    return std::string(size_t(length) - text.size(), fill) + text;
}

int32_t PosN(const std::string& searched, const std::string& text, int32_t n) {
    if (n < 1 || searched.empty()) return 0;
    size_t from = 0;
    for (int32_t found = 0;;) {
        const size_t at = text.find(searched, from);
        if (at == std::string::npos) return 0;
        if (++found == n) return int32_t(at + 1);
        from = at + 1;
    }
}

int32_t LastCharPos(const std::string& text, char c) {
    const size_t at = text.rfind(c);
    return at == std::string::npos ? -1 : int32_t(at + 1);
}

int32_t CharPosFrom(const std::string& text, char c, int32_t after) {
    const size_t from = after < 0 ? 0 : size_t(after);
    if (from >= text.size()) return -1;
    const size_t at = text.find(c, from);
    return at == std::string::npos ? -1 : int32_t(at + 1);
}

int32_t CountChar(const std::string& text, char c) {
    int32_t count = 0;
    for (char t : text)
        if (t == c) ++count;
    return count;
}

std::string TextBefore(const std::string& text, const std::string& searched, bool ignoreCase, bool trimResult) {
    size_t at = std::string::npos;
    if (!searched.empty())
        at = ignoreCase ? UpperAsciiText(text).find(UpperAsciiText(searched)) : text.find(searched);
    const std::string_view before = std::string_view(text).substr(0, at);
    return std::string(trimResult ? TrimView(before) : before);
}

std::string GetTextBetween(const std::string& text, const std::string& delimiter, int32_t n) {
    size_t start = 0, length = 0;
    if (!FindDelimiterPair(text, delimiter, n, start, length)) return std::string();
    return text.substr(start + delimiter.size(), length);
}

void CutTextBetween(std::string& text, const std::string& delimiter, int32_t n, bool paired, std::string& block) {
    block.clear();
    const int64_t first = paired ? 2 * int64_t(n) - 1 : int64_t(n);
    size_t start = 0, length = 0;
    if (first >= 1 && first < INT32_MAX &&
        FindDelimiterPair(text, delimiter, int32_t(first), start, length)) {
        block = text.substr(start + delimiter.size(), length);
        text.erase(start, delimiter.size() * (paired ? 2 : 1) + length);
    }
    if (text == delimiter) text.clear();
}

void ReplaceChar(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
}

std::string RemoveChar(const std::string& text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char t : text)
        if (t != c) out += t;
    return out;
}

std::string ReplaceAll(const std::string& text, const std::string& searched, const std::string& replacement) {
    if (searched.empty()) return text;
    const size_t len = searched.size();
    if (replacement.find(searched) != std::string::npos) {
        // Repeating would never end: one pass over the original text.
        std::string out;
        size_t from = 0;
        for (size_t at; (at = text.find(searched, from)) != std::string::npos; from = at + len) {
            out.append(text, from, at - from);
            out += replacement;
        }
        out.append(text, from);
        return out;
    }
    // The output never holds an occurrence. Characters are moved to it one by
    // one; when its end forms an occurrence, that occurrence is the first of
    // the text at this point, so it is dropped and the replacement is fed in
    // before the rest of the input, where it may form further occurrences.
    std::string out;
    out.reserve(text.size());
    std::string pending; // characters fed before the rest of the text, last one first
    size_t next = 0;
    const char last = searched.back();
    while (!pending.empty() || next < text.size()) {
        char c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else {
            c = text[next++];
        }
        out += c;
        if (c == last && out.size() >= len && out.compare(out.size() - len, len, searched) == 0) {
            out.resize(out.size() - len);
            pending.append(replacement.rbegin(), replacement.rend());
        }
    }
    return out;
}

std::string ToPlainAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char t : text) {
        const char folded = FoldAccent(static_cast<unsigned char>(t));
        const char c = folded != 0 ? folded : t;
        if (c >= 32 && c <= 126) out += c;
    }
    return out;
}

std::string IntToRomanText(int32_t n) { return rxStrUtils::NumberToRoman(n); }

int32_t RomanTextToInt(const std::string& text) { return rxStrUtils::RomanToNumber(text); }

std::string LeadingRoman(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (!IsRomanLetter(c)) break;
        out += UpperAscii(c);
    }
    return out;
}

// ---- Lists and debugging -------------------------------------------------------

bool ClearList(std::vector<std::string>* list) {
    if (list == nullptr) return false;
    list->clear();
    return true;
}

bool IsListValid(const std::vector<std::string>* list) { return list != nullptr; }

void DebugTrap() {}

// ---- Paths, files and folders ----------------------------------------------

void StripTrailingBackslash(std::string& path) {
    while (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
}

void IncludeTrailingBackslash(std::string& path) {
    if (path.empty()) return;
    StripTrailingBackslash(path);
    path += '/';
}

std::string ExtractFileTitle(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    return CutLastExtension(name);
}

std::string CutLastExtension(const std::string& text) {
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

std::string GetLastFolder(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    if (sep == std::string::npos) return std::string();
    std::string folder = path.substr(0, sep + 1);
    StripTrailingBackslash(folder);
    if (folder.size() <= 1) return std::string();
    const size_t last = folder.find_last_of("/\\");
    return last == std::string::npos ? folder : folder.substr(last);
}

std::string ListFiles(const std::string& pathWithMask, bool searchSubFolders) {
    const std::string path = UPlatFiles::NormalizePath(pathWithMask);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string result;
    // ListDir gives the entries sorted by name with case ignored.
    for (const auto& entry : UPlatFiles::ListDir(folder.empty() ? std::string(".") : folder)) {
        std::string found;
        if (entry.IsDir) {
            if (searchSubFolders) found = ListFiles(folder + entry.Name + "/" + mask, true);
        } else if (UPlatFiles::MatchMask(entry.Name, mask)) {
            found = folder + entry.Name;
        }
        if (found.empty()) continue;
        if (!result.empty()) result += "\r\n";
        result += found;
    }
    return result;
}

bool EmptyAndRemoveFolder(const std::string& folder, bool toRecycleBin) {
    // A file that cannot be removed, or a folder kept alive by a sub-folder,
    // is no error: only an exception makes the result false.
    try {
        std::string base = folder;
        IncludeTrailingBackslash(base);
        for (const auto& entry : UPlatFiles::ListDir(folder)) {
            if (entry.IsDir) continue;
            if (toRecycleBin)
                RecycleFile(base + entry.Name);
            else
                UPlatFiles::DeleteFile(base + entry.Name);
        }
        UPlatFiles::RemoveDir(folder);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool DeleteMatchingFiles(const std::string& pathWithMask) {
    bool ok = true;
    for (const auto& file : UPlatFiles::SplitLines(ListFiles(pathWithMask, false)))
        if (!UPlatFiles::DeleteFile(file)) ok = false;
    return ok;
}

bool DeleteFolderTree(const std::string& folder) {
    // Removing an entry needs write access to its folder, never to the entry
    // itself, so read-only files go without changing their attributes. What
    // cannot be removed stays; the result is true all the same.
    UPlatFiles::RemoveTree(folder);
    return true;
}

bool RecycleFile(const std::string& file) {
    if (!UPlatFiles::FileExists(file)) return false;
    return UPlatFiles::MoveToTrash(file);
}

void ShellRename(const std::string& from, const std::string& to) {
    if (UPlatFiles::FileExists(from)) UPlatFiles::RenamePath(from, to);
}

bool MoveFileToFolder(const std::string& file, const std::string& folder) {
    if (!UPlatFiles::FileExists(file)) return false;
    std::string target = folder;
    IncludeTrailingBackslash(target);
    const size_t sep = file.find_last_of("/\\");
    target += sep == std::string::npos ? file : file.substr(sep + 1);
    if (UPlatFiles::PathExists(target)) return false;
    if (UPlatFiles::RenamePath(file, target)) return true;
    // Another file system: copy, then delete the original.
    if (!UPlatFiles::CopyFile(file, target, false)) return false;
    return UPlatFiles::DeleteFile(file);
}

bool CopyFileTo(const std::string& source, const std::string& target, bool overwrite) {
    return UPlatFiles::CopyFile(source, target, overwrite);
}

int32_t DetectFileKind(const std::string& file) {
    std::string head;
    if (!UPlatFiles::ReadFileHead(file, 14, head)) return FileKindMissing;
    return DetectDataKind(head);
}

int32_t DetectDataKind(std::string_view head) {
    if (head.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return FileKindZip;
    if (head.substr(0, 4) == "Rar!") return FileKindRar;
    if (head.size() >= 14 && head.substr(7, 7) == "**ACE**") return FileKindAce;
    return FileKindPlain;
}

// ---- Operating system --------------------------------------------------------

std::string GetWindowsVersion() {
    return UPlatSystem::OSName() + " (version " + UPlatSystem::OSRelease() + ")";
}

int64_t ProcessWorkingSet() { return UPlatSystem::ProcessWorkingSet(); }

int64_t ProcessMemory() { return ProcessWorkingSet(); }

void MemoryStatus(TMemoryStatus& status) {
    status = TMemoryStatus();
    UPlatSystem::TMemoryCounters counters;
    if (!UPlatSystem::MemoryCounters(counters)) return;
    status.TotalPhys = counters.TotalPhys;
    status.AvailPhys = counters.AvailPhys;
    status.TotalSwap = counters.TotalSwap;
    status.AvailSwap = counters.FreeSwap;
    if (counters.TotalPhys > 0)
        status.MemoryLoad = int32_t((counters.TotalPhys - counters.AvailPhys) * 100 / counters.TotalPhys);
}

bool SetDisplayMode(int32_t width, int32_t height, bool permanent, int32_t bitsPerPixel, int32_t frequency) {
    (void)width;
    (void)height;
    (void)permanent;
    (void)bitsPerPixel;
    (void)frequency;
    return false;
}

TGraphicsInfoRecord TGraphicsInfo;

} // namespace ZUProcUtils
