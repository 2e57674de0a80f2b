#include "core/UFileParser.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

namespace UFileParser {

bool ParserForceReload = false;
bool ParserAliasesOnLoad = true;
bool AliasNameHoldsBlanks = true;
int32_t incMaxNumber = 128;

} // namespace UFileParser

using namespace UFileParser;

namespace {

// Substitution rounds of one text before an alias is taken to lead back to
// itself. Each round replaces one marker, so this is far above the markers of
// any real line.
constexpr int32_t MaxSubstitutionRounds = 1000;
// How much the aliases may lengthen one text. Aliases whose values hold
// aliases again can grow a line without end (or without a loop: each level
// a few times the one below); far above any real line.
constexpr size_t MaxSubstitutionGrowth = size_t(16) << 10;

const std::string NotFound = "@@@NOTFOUND@@@";

// ---- Text helpers ----------------------------------------------------------------

using ZUProcUtils::Trim;
using ZUProcUtils::TrimView;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

void TrimInPlace(std::string& s) {
    const std::string_view kept = TrimView(s);
    if (kept.size() == s.size()) return;
    const size_t first = size_t(kept.data() - s.data());
    s.erase(first + kept.size());
    s.erase(0, first);
}

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = UpperChar(c);
    return r;
}

// True when `text` begins with `upperPrefix` (already upper-cased), case ignored.
bool StartsUpper(std::string_view text, const std::string& upperPrefix) {
    if (text.size() < upperPrefix.size()) return false;
    for (size_t i = 0; i < upperPrefix.size(); ++i)
        if (UpperChar(text[i]) != upperPrefix[i]) return false;
    return true;
}

// True when each of the eight bytes is a blank (a control character or a
// space, as IsBlank has it).
bool AllBlank(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    // A byte up to 0x20 stays below 0x80 with 0x5F added; any other sets its
    // top bit (or had it set already, the only case that carries).
    return (((x + 0x5F * ones) | x) & (0x80 * ones)) == 0;
}

// The key of a line: the text before its first "=", trimmed; false when the
// line has no "=" or the key is empty.
bool KeyOfLine(std::string_view line, std::string_view& key) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    // TrimView, written out here: every line of a file passes through it.
    // Keys are mostly padded with blanks up to their "=": eight at a time.
    const char* first = line.data();
    const char* last = first + eq;
    while (first < last && IsBlank(*first))
        ++first;
    uint64_t word;
    while (last - first >= 8 && (std::memcpy(&word, last - 8, 8), AllBlank(word)))
        last -= 8;
    while (last > first && IsBlank(last[-1]))
        --last;
    key = std::string_view(first, size_t(last - first));
    return !key.empty();
}

// Eight bytes with the ASCII letters a-z upper-cased, all at once.
uint64_t UpperWord(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    const uint64_t low7 = x & (0x7F * ones);
    const uint64_t atLeastA = low7 + (0x80 - 'a') * ones;           // top bit set where byte >= 'a'
    const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * ones;         // top bit set where byte > 'z'
    const uint64_t lower = atLeastA & ~aboveZ & ~x & (0x80 * ones); // and the byte is below 0x80
    return x - (lower >> 2);                                        // 0x20 off each lower-case letter
}

// Up to eight bytes from p as one word, the first byte lowest.
uint64_t LoadWord(const char* p, size_t count) {
    uint64_t word = 0;
    if (count >= 8) {
        std::memcpy(&word, p, 8);
        return word;
    }
    if (count >= 4) { // two four-byte loads, overlapping when count < 8
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + count - 4, 4);
        if constexpr (std::endian::native == std::endian::little)
            return uint64_t(low) | (uint64_t(high) << (8 * (count - 4)));
    }
    for (size_t k = 0; k < count; ++k)
        word |= uint64_t(static_cast<unsigned char>(p[k])) << (8 * k);
    return word;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i += 8) {
        const size_t count = a.size() - i < 8 ? a.size() - i : 8;
        if (UpperWord(LoadWord(a.data() + i, count)) != UpperWord(LoadWord(b.data() + i, count)))
            return false;
    }
    return true;
}

// A hash of the key with ASCII letters upper-cased, eight bytes per step.
uint64_t HashUpper(std::string_view key) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    for (size_t i = 0; i < key.size(); i += 8) {
        const size_t count = key.size() - i < 8 ? key.size() - i : 8;
        h = (h ^ UpperWord(LoadWord(key.data() + i, count))) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

// True when the key of the line (KeyOfLine) equals the key, case ignored, for
// a key that a line can have (IsLineKey): the line holds blanks, the key, blanks
// and then its first "=" (the key holds none), so the line is not searched.
bool LineHasKey(std::string_view line, std::string_view lineKey) {
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    if (line.size() - p <= lineKey.size() || !EqualsNoCase(line.substr(p, lineKey.size()), lineKey)) return false;
    p += lineKey.size();
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    return p < line.size() && line[p] == '=';
}

// The first line whose key equals the key, case ignored; -1 when none.
int32_t ScanForKey(const std::vector<std::string>& lines, std::string_view searched) {
    std::string_view key;
    for (size_t i = 0; i < lines.size(); ++i)
        if (KeyOfLine(lines[i], key) && EqualsNoCase(key, searched)) return int32_t(i);
    return -1;
}

// The value rule of the list lookups: after the key, a run of blanks, a run
// of "=" and a run of blanks go.
std::string_view ListValueAfterKey(std::string_view trimmedLine, size_t keyLength) {
    size_t p = keyLength;
    while (p < trimmedLine.size() && trimmedLine[p] == ' ')
        ++p;
    while (p < trimmedLine.size() && trimmedLine[p] == '=')
        ++p;
    while (p < trimmedLine.size() && trimmedLine[p] == ' ')
        ++p;
    return trimmedLine.substr(p);
}

// Line keys are trimmed and hold no "=": any other key matches no line.
bool IsLineKey(std::string_view key) {
    return !key.empty() && !IsBlank(key.front()) && !IsBlank(key.back()) && key.find('=') == std::string_view::npos;
}

// ---- Shared state ----------------------------------------------------------------

// Maps each key of the cached lines to the first line that has it, so that a
// lookup costs no scan of the file. It holds hashes only: a hit is checked
// against the line itself, and a hash shared by two keys falls back to a scan.
// The last answer is kept too: loaders ask HasKey and then GetValue of the
// same key.
class TKeyIndex {
public:
    void Invalidate() {
        FValid = false;
        FLastLine = -2;
    }

    // The first line whose key equals the key (trimmed, any case); -1 when none.
    // The hash is HashUpper(searched), when the caller knows it already, and
    // then the key is one that a line can have (IsLineKey).
    int32_t Find(const std::vector<std::string>& lines, std::string_view searched) {
        return Find(lines, searched, nullptr);
    }
    int32_t Find(const std::vector<std::string>& lines, std::string_view searched, const uint64_t* hash) {
        if (!FValid || FBuiltFor != lines.size()) Build(lines);
        if (FLastLine != -2 && searched == std::string_view(FLastKey, FLastKeySize)) return FLastLine;
        const int32_t line = hash ? Probe<true>(lines, searched, *hash) : Probe<false>(lines, searched, HashUpper(searched));
        if (hash) { // a key hashed once for many files is asked once per file: not kept
            FLastLine = -2;
        } else if (searched.size() <= sizeof(FLastKey)) { // longer keys are not kept
            std::memcpy(FLastKey, searched.data(), searched.size());
            FLastKeySize = searched.size();
            FLastLine = line;
        } else {
            FLastLine = -2;
        }
        return line;
    }

private:
    template <bool LineKeyOnly>
    int32_t Probe(const std::vector<std::string>& lines, std::string_view searched, uint64_t h) const {
        const uint32_t tag = uint32_t(h >> 32);
        for (size_t slot = size_t(h) & FMask; FSlots[slot].Line >= 0; slot = (slot + 1) & FMask) {
            if (FSlots[slot].Tag != tag) continue;
            const int32_t line = FSlots[slot].Line;
            if constexpr (LineKeyOnly) {
                if (LineHasKey(lines[size_t(line)], searched)) return line;
                return ScanForKey(lines, searched);
            }
            std::string_view key;
            if (KeyOfLine(lines[size_t(line)], key) && EqualsNoCase(key, searched)) return line;
            return ScanForKey(lines, searched);
        }
        return -1;
    }

    struct TSlot {
        uint32_t Tag; // the upper half of the key's hash
        int32_t Line; // -1: free
    };

    void Build(const std::vector<std::string>& lines) {
        size_t capacity = 16;
        while (capacity < lines.size() * 2)
            capacity *= 2;
        FMask = capacity - 1;
        FSlots.assign(capacity, TSlot{0, -1});
        std::string_view key;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!KeyOfLine(lines[i], key)) continue;
            const uint64_t h = HashUpper(key);
            const uint32_t tag = uint32_t(h >> 32);
            size_t slot = size_t(h) & FMask;
            while (FSlots[slot].Line >= 0 && FSlots[slot].Tag != tag)
                slot = (slot + 1) & FMask;
            if (FSlots[slot].Line >= 0) continue; // an earlier line has this key (or its hash)
            FSlots[slot] = TSlot{tag, int32_t(i)};
        }
        FBuiltFor = lines.size();
        FValid = true;
    }

    bool FValid = false;
    size_t FBuiltFor = 0;
    size_t FMask = 0;
    std::vector<TSlot> FSlots;
    char FLastKey[64];
    size_t FLastKeySize = 0;
    int32_t FLastLine = -2; // -2: nothing kept
};

// A key that GetValue looked up: the lines that pass its pre-test (they hold
// the key, case ignored, and an "="), up to the line that answered, are to be
// trimmed in the cache.
struct TPendingTrim {
    std::string UpperKey;
    size_t LastLine; // the answering line; every line when none answered
};

// True when the line holds "=" and the upper-cased key somewhere, case ignored.
bool PassesPreTest(const std::string& line, const std::string& upperKey) {
    if (line.find('=') == std::string::npos || upperKey.size() > line.size()) return false;
    for (size_t start = 0; start + upperKey.size() <= line.size(); ++start) {
        size_t k = 0;
        while (k < upperKey.size() && UpperChar(line[start + k]) == upperKey[k])
            ++k;
        if (k == upperKey.size()) return true;
    }
    return false;
}

struct TParserState {
    std::vector<std::string> Lines;
    std::vector<std::string> Spare; // strings of earlier lines, whose memory the next load reuses
    std::string Buffer;             // the bytes of the last file read, memory reused
    std::string FileName;
    TKeyIndex Index;
    std::map<std::string, std::string> Aliases;   // upper-case name -> value
    std::map<std::string, std::string> ParseVars; // upper-case name -> value
    std::set<std::string> ReportedLoops;          // aliases whose loop has been logged

    // Trimming the lines that GetValue passes is put off until someone looks
    // at the lines (GetLines, ReadFileRecord): trimming changes no key and no
    // pre-test, so no lookup can tell, and a lookup costs no scan of the file.
    std::vector<TPendingTrim> PendingTrims;
    std::vector<size_t> Untrimmed; // the lines with blanks at an end
    bool UntrimmedKnown = false;

    void ClearCache() {
        while (!Lines.empty()) {
            Spare.push_back(std::move(Lines.back()));
            Lines.pop_back();
        }
        FileName.clear();
        LinesChanged();
    }

    // The lines of the buffer, which holds the text of the file, become the
    // cache.
    void TakeBuffer(const std::string& file) {
        UPlatFiles::SplitLinesInto(Buffer, Lines, Spare);
        // Only a line holding the marker can change, and most files hold
        // none: one search of the whole text settles that.
        if (ParserAliasesOnLoad && !AliasMarker.empty() &&
            std::string_view(Buffer).find(AliasMarker) != std::string_view::npos)
            for (auto& line : Lines)
                if (line.find(AliasMarker.front()) != std::string::npos)
                    TFileParser::SubstituteAliases(line, AliasMarker);
        FileName = file;
        LinesChanged();
    }

    // Called whenever the lines may have changed.
    void LinesChanged() {
        Index.Invalidate();
        PendingTrims.clear();
        UntrimmedKnown = false;
    }

    void TrimLater(std::string_view key, int32_t found) {
        if (!UntrimmedKnown) {
            Untrimmed.clear();
            for (size_t i = 0; i < Lines.size(); ++i) // a blank at either end
                if (!Lines[i].empty() && (IsBlank(Lines[i].front()) || IsBlank(Lines[i].back())))
                    Untrimmed.push_back(i);
            UntrimmedKnown = true;
        }
        if (Untrimmed.empty()) return;
        PendingTrims.push_back({Upper(key), found < 0 ? Lines.size() : size_t(found)});
    }

    // Trims the lines that the lookups made so far have passed.
    void TrimNow() {
        if (PendingTrims.empty()) return;
        for (const size_t i : Untrimmed)
            for (const auto& pending : PendingTrims)
                if (i <= pending.LastLine && PassesPreTest(Lines[i], pending.UpperKey)) {
                    TrimInPlace(Lines[i]);
                    break;
                }
        PendingTrims.clear();
        UntrimmedKnown = false;
    }
};

// Inlined: every look-up asks for it, often several times.
[[gnu::always_inline]] inline TParserState& State() {
    static TParserState state;
    return state;
}

// PreLoad(file) without the call when the file is the cached one, which it
// is for all but the first look-up of a file.
[[gnu::always_inline]] inline void LoadUnlessCached(const std::string& file) {
    if (ParserForceReload || file != State().FileName) TFileParser::PreLoad(file);
}

// The cached line with the key, or -1.
int32_t FindCachedKey(std::string_view key) {
    TParserState& s = State();
    return s.Index.Find(s.Lines, key);
}
int32_t FindCachedKey(std::string_view key, uint64_t hash) {
    TParserState& s = State();
    return s.Index.Find(s.Lines, key, &hash);
}

// The output list of a record read: emptied, then filled with copies of lines
// written over the strings it held before, so that a loader reading record
// after record into one list reuses their memory.
class TOutputLines {
public:
    explicit TOutputLines(std::vector<std::string>& output) : FOutput(output) {}
    ~TOutputLines() { FOutput.resize(FCount); }
    TOutputLines(const TOutputLines&) = delete;
    TOutputLines& operator=(const TOutputLines&) = delete;
    void Add(const std::string& line) {
        if (FCount < FOutput.size())
            FOutput[FCount].assign(line);
        else
            FOutput.push_back(line);
        ++FCount;
    }

private:
    std::vector<std::string>& FOutput;
    size_t FCount = 0;
};

// The alias name that starts at nameStart of a value, upper-cased and trimmed,
// a "//" comment cut off; `end` is set to its terminator (npos: the end of
// the value). The name ends at the first "|"; when there is none, at the
// first blank (only when AliasNameHoldsBlanks is off); when there is none, at
// the first ";".
std::string AliasNameAt(std::string_view v, size_t nameStart, size_t& end) {
    end = v.find('|', nameStart);
    if (end == std::string::npos && !AliasNameHoldsBlanks) end = v.find(' ', nameStart);
    if (end == std::string::npos) end = v.find(';', nameStart);
    std::string name =
        Upper(TrimView(v.substr(nameStart, end == std::string_view::npos ? std::string_view::npos : end - nameStart)));
    const size_t comment = name.find("//");
    if (comment != std::string::npos) name = Trim(std::string_view(name).substr(0, comment));
    return name;
}

// The name under which the alias and parse-variable tables keep a name.
std::string AliasKey(const std::string& name) {
    std::string key = Upper(name);
    if (key.compare(0, AliasMarker.size(), AliasMarker) == 0) key.erase(0, AliasMarker.size());
    return key;
}

// Shared by AddAlias and AddParseVar.
void AddEntry(std::map<std::string, std::string>& table, const std::string& name, const std::string& value,
              const char* routine, const char* markerWarning, bool reportDuplicate) {
    std::string key = AliasKey(name);
    const size_t marker = key.find(AliasMarker);
    if (marker != std::string::npos) {
        UProfiler::WriteLog({routine, markerWarning, int32_t(marker + 1)}, 1);
        return;
    }
    const auto found = table.lower_bound(key); // one search of the tree for the test and the insertion
    if (found != table.end() && found->first == key) {
        if (reportDuplicate)
            UProfiler::WriteLog({"=> TFileParser.AddAlias", ": Alias already in list:", key, value,
                                 "at position", int32_t(std::distance(table.begin(), found))},
                                0);
        return;
    }
    table.emplace_hint(found, std::move(key), value);
}

std::string DropMarker(const std::string& name) {
    return name.compare(0, AliasMarker.size(), AliasMarker) == 0 ? name.substr(AliasMarker.size()) : name;
}

// Runs a read of the file; a failure to read it is logged as the routine's
// loading error. False when the read failed.
template <typename Read>
bool LoadedWithoutFault(const char* routine, const std::string& file, Read read) {
    try {
        read();
        return true;
    } catch (const std::exception&) {
        UProfiler::WriteLog({routine, "Error on loading file: ", file}, 2);
        return false;
    }
}

// The lines of a file that may be a zip archive; false when it does not exist.
// A failure to read it is thrown on.
bool ReadLines(const std::string& file, std::vector<std::string>& lines) {
    std::string text;
    if (UGlobProc::ReadTextFile(file, text) == ZUProcUtils::FileKindMissing) return false;
    lines = UPlatFiles::SplitLines(text);
    return true;
}

const char* const CircularReferenceText =
    "is an alias to an unparsed alias (circular reference). Rename your alias files so that the first to be "
    "parsed is read before the second.";

// The aliases that the alias files' values name, as written, to find the
// names that lead back to themselves.
class TAliasReferences {
public:
    // Records the aliases named in the value of the alias `name` (as the
    // alias table keeps it: the first definition of a name).
    void Add(const std::string& name, const std::string& value, const std::string& marker) {
        const std::string key = AliasKey(name);
        TDefinition& d = FNamed[key];
        d.Name = name;
        d.Value = value;
        // The names end where SubstituteAliases ends them.
        const std::string v = TFileParser::ExtractValue(value);
        size_t p = v.find(marker);
        while (p != std::string::npos) {
            size_t end;
            d.Names.push_back(AliasNameAt(v, p + marker.size(), end));
            p = end == std::string::npos ? end : v.find(marker, end);
        }
        FOrder.push_back(key);
    }

    // The aliases (name and value as written) from which the names lead back
    // to themselves, in the order of their definitions.
    std::vector<std::pair<std::string, std::string>> Looping() const {
        std::vector<std::pair<std::string, std::string>> result;
        for (const auto& key : FOrder)
            if (LeadsTo(key, key)) result.emplace_back(FNamed.at(key).Name, FNamed.at(key).Value);
        return result;
    }

private:
    struct TDefinition {
        std::string Name, Value;
        std::vector<std::string> Names;
    };

    // True when the names of `from` lead, directly or through others, to `target`.
    bool LeadsTo(const std::string& from, const std::string& target) const {
        std::set<std::string> seen;
        std::vector<std::string> open{from};
        while (!open.empty()) {
            const std::string current = open.back();
            open.pop_back();
            const auto found = FNamed.find(current);
            if (found == FNamed.end()) continue;
            for (const auto& next : found->second.Names) {
                if (next == target) return true;
                if (seen.insert(next).second) open.push_back(next);
            }
        }
        return false;
    }

    std::map<std::string, TDefinition> FNamed;
    std::vector<std::string> FOrder;
};

// Where the value begins in the rest of a line after its key: past the
// blanks, "=" and TABs there. Keys are mostly padded with spaces up to their
// "=": eight at a time.
size_t ValueStart(std::string_view rest) {
    size_t start = 0;
    uint64_t word;
    while (rest.size() - start >= 8 && (std::memcpy(&word, rest.data() + start, 8), word == 0x2020202020202020ull))
        start += 8;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '=' || rest[start] == '\t'))
        ++start;
    return start;
}

// The value of the cached line with a key of keyLength characters: the rest
// of the trimmed line with its leading blanks, "=" and TABs removed, and,
// when cutComment, a "//" comment cut off with the blanks before it.
void CachedValue(size_t line, size_t keyLength, bool cutComment, std::string& value) {
    // The trimmed line begins with its key (TrimView, written out here: every
    // look-up that finds its key passes through it).
    std::string_view v = State().Lines[line];
    size_t first = 0, last = v.size();
    while (first < last && IsBlank(v[first]))
        ++first;
    while (last > first && IsBlank(v[last - 1]))
        --last;
    v = v.substr(first + keyLength, last - first - keyLength);
    if (cutComment) {
        const size_t comment = v.find("//");
        if (comment != std::string_view::npos) v = TrimView(v.substr(0, comment));
    }
    value.assign(v.substr(ValueStart(v)));
}

// FindValue's answer once the key's line (or -1) is known.
bool FoundValue(std::string_view key, int32_t found, std::string& value) {
    if (found < 0) return false;
    State().TrimLater(key, found);
    CachedValue(size_t(found), key.size(), false, value);
    return true;
}

} // namespace

uint64_t UFileParser::KeyHash(std::string_view key) {
    return HashUpper(key);
}

bool UFileParser::SameKey(std::string_view a, std::string_view b) {
    return EqualsNoCase(a, b);
}

bool UFileParser::LineKey(std::string_view line, std::string_view& key) {
    return KeyOfLine(line, key);
}

// ---- Reading ------------------------------------------------------------------------

bool TFileParser::PreLoad(const std::string& file) {
    TParserState& s = State();
    if (!ParserForceReload && file == s.FileName) return false;
    int32_t kind = ZUProcUtils::FileKindMissing;
    if (!LoadedWithoutFault("TFileParser.PreLoad", file, [&] { kind = UGlobProc::ReadTextFile(file, s.Buffer); })) {
        s.ClearCache();
        return false;
    }
    if (kind == ZUProcUtils::FileKindMissing) {
        s.ClearCache();
        UProfiler::WriteLog({"TFileParser.PreLoad", "File not found: ", file}, 2);
        return false;
    }
    s.TakeBuffer(file);
    return true;
}

void TFileParser::PreLoadText(const std::string& file, const std::string& text) {
    TParserState& s = State();
    s.Buffer.assign(text);
    s.TakeBuffer(file);
}

const std::string& TFileParser::LoadedText() {
    return State().Buffer;
}

std::vector<std::string>& TFileParser::GetLines() {
    TParserState& s = State();
    s.TrimNow();
    s.LinesChanged();
    return s.Lines;
}

bool TFileParser::HasKey(const std::string& file, const std::string& key) {
    LoadUnlessCached(file);
    return IsLineKey(key) && FindCachedKey(key) >= 0;
}

void TFileParser::GetValue(const std::string& file, const std::string& key, const std::string& def,
                           bool cutComment, std::string& value) {
    int32_t lineIndex;
    GetValueAndLine(file, key, lineIndex, def, cutComment, value);
}

void TFileParser::GetValueAndLine(const std::string& file, const std::string& key, int32_t& lineIndex,
                                  const std::string& def, bool cutComment, std::string& value) {
    value = def;
    lineIndex = -1;
    LoadUnlessCached(file);
    const std::string_view searched = TrimView(key);
    const int32_t found = searched.empty() ? -1 : FindCachedKey(searched); // an empty key matches nothing
    State().TrimLater(searched, found);
    if (found < 0) return;
    lineIndex = found;
    CachedValue(size_t(found), searched.size(), cutComment, value);
}

bool TFileParser::FindValue(const std::string& file, std::string_view key, std::string& value) {
    LoadUnlessCached(file);
    if (!IsLineKey(key)) return false;
    return FoundValue(key, FindCachedKey(key), value);
}

TFileParser::TKey::TKey(std::string_view text) : FText(text), FHash(HashUpper(text)), FLineKey(IsLineKey(text)) {}

bool TFileParser::FindValue(const std::string& file, const TKey& key, std::string& value) {
    LoadUnlessCached(file);
    if (!key.FLineKey) return false;
    return FoundValue(key.FText, FindCachedKey(key.FText, key.FHash), value);
}

bool TFileParser::GetValue(const std::string& file, const TKey& key, std::string& value) {
    LoadUnlessCached(file);
    const int32_t found = key.FLineKey ? FindCachedKey(key.FText, key.FHash) : -1; // no line has another key
    State().TrimLater(key.FText, found);
    if (found < 0) return false;
    CachedValue(size_t(found), key.FText.size(), false, value);
    return true;
}

void TFileParser::GetValueFromList(std::vector<std::string>& lines, const std::string& key,
                                   const std::string& def, std::string& value) {
    value = def;
    const std::string_view searched = TrimView(key);
    if (searched.empty()) return;
    std::string_view lineKey;
    for (auto& line : lines) {
        TrimInPlace(line);
        if (KeyOfLine(line, lineKey) && EqualsNoCase(lineKey, searched)) {
            value = std::string(ListValueAfterKey(line, searched.size()));
            return;
        }
    }
}

void TFileParser::ParseLine(const std::string& key, std::string_view line, const std::string& def,
                            std::string& value) {
    value = def;
    const std::string_view searched = TrimView(key);
    const std::string_view trimmed = TrimView(line);
    std::string_view lineKey;
    if (!searched.empty() && KeyOfLine(trimmed, lineKey) && EqualsNoCase(lineKey, searched))
        value = std::string(ListValueAfterKey(trimmed, searched.size()));
}

void TFileParser::ParseLineText(const std::string& key, std::string_view line, std::string& value) {
    ParseLine(key, line, "", value);
}

int32_t TFileParser::ReadIntFromLine(const std::string& key, std::string_view line) {
    // ParseLine with the default "0", read in place: the value of a line
    // whose key differs is 0.
    const std::string_view searched = TrimView(key);
    const std::string_view trimmed = TrimView(line);
    std::string_view lineKey;
    // Saved keys are mostly written as they are asked for: the bytes are
    // compared as they are before the case is folded.
    if (searched.empty() || !KeyOfLine(trimmed, lineKey) ||
        (lineKey != searched && !EqualsNoCase(lineKey, searched)))
        return 0;
    const std::string_view text = ListValueAfterKey(trimmed, searched.size());
    // The usual value, a plain decimal, is read at once: the conversion gives
    // it the same number, and 0 when that does not fit 32 bits.
    int64_t number = 0;
    if (URecordFields::ReadPlainInteger(text, number))
        return number < INT32_MIN || number > INT32_MAX ? 0 : int32_t(number);
    return ZUProcUtils::SafeStrToInt(text, true, 0);
}

std::string TFileParser::ExtractKey(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : Trim(std::string_view(line).substr(0, eq));
}

std::string TFileParser::ExtractValue(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? Trim(line) : Trim(std::string_view(line).substr(eq + 1));
}

bool TFileParser::ReadParseVar(const std::string& file, const std::string& name, std::string& value,
                               bool force) {
    if (!force && !value.empty()) return false;
    std::string found;
    GetValue(file, name, NotFound, false, found);
    if (found == NotFound) return false;
    value = found;
    AddParseVar(name, found);
    return true;
}

// ---- Records ------------------------------------------------------------------------

bool TFileParser::ReadRecord(const std::vector<std::string>& lines, const std::string& openTag,
                             const std::string& closeTag, int32_t index, std::vector<std::string>& output,
                             bool clearCache) {
    if (clearCache) State().FileName.clear();
    const std::string open = Upper(openTag), close = Upper(closeTag);
    int32_t seen = -1;
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!StartsUpper(TrimView(lines[i]), open)) continue;
        if (++seen == index) {
            start = i;
            break;
        }
    }
    TOutputLines out(output);
    for (size_t i = start; i < lines.size(); ++i) {
        out.Add(lines[i]);
        if (StartsUpper(TrimView(lines[i]), close)) return true;
    }
    return false;
}

bool TFileParser::ReadFileRecord(const std::string& file, const std::string& openTag,
                                 const std::string& closeTag, int32_t index,
                                 std::vector<std::string>& output) {
    PreLoad(file);
    State().TrimNow();
    return ReadRecord(State().Lines, openTag, closeTag, index, output, false);
}

bool TFileParser::ReadNextRecord(const std::vector<std::string>& lines, const std::string& openTag,
                                 const std::string& closeTag, int32_t& lineIndex,
                                 std::vector<std::string>& output, bool clearCache) {
    if (clearCache) State().FileName.clear();
    const std::string open = Upper(openTag), close = Upper(closeTag);
    size_t i = lineIndex < 0 ? 0 : size_t(lineIndex);
    while (i < lines.size() && !StartsUpper(TrimView(lines[i]), open))
        ++i;
    bool closed = false;
    TOutputLines out(output);
    for (; i < lines.size(); ++i) {
        out.Add(lines[i]);
        if (StartsUpper(TrimView(lines[i]), close)) {
            closed = true;
            break;
        }
    }
    lineIndex = int32_t(i < lines.size() ? i : lines.size());
    return closed;
}

// ---- Aliases and parse variables ---------------------------------------------------------

void TFileParser::Init() {
    Release();
    MakeAliases(UGlobVar::AliasesFolder, AliasMarker);
}

void TFileParser::Release() {
    TParserState& s = State();
    s.ClearCache();
    s.Lines.shrink_to_fit();
    s.Aliases.clear();
    s.ParseVars.clear();
    s.ReportedLoops.clear();
    s.Spare.clear();
    s.Spare.shrink_to_fit();
    s.Buffer.clear();
    s.Buffer.shrink_to_fit();
}

int32_t TFileParser::MakeAliases(const std::string& folder, const std::string& marker) {
    TParserState& s = State();
    s.Aliases.clear();
    s.ReportedLoops.clear();
    std::string base = folder;
    ZUProcUtils::IncludeTrailingBackslash(base);
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(base + "*.ini", false));
    TAliasReferences references;
    int32_t count = 0;
    std::vector<std::string> lines;
    for (const auto& file : files) {
        if (!LoadedWithoutFault("TFileParser.MakeAliases", file,
                                [&] { UGlobProc::LoadTextFile(file, lines); }))
            continue;
        for (const auto& raw : lines) {
            const std::string line = Trim(raw);
            if (marker.empty() || line.compare(0, marker.size(), marker) != 0) continue;
            const std::string rest = line.substr(marker.size());
            const std::string name = ExtractKey(rest);
            if (name.empty()) continue;
            if (ZUProcUtils::IsNumeric(name))
                UProfiler::WriteLog({"TFileParser.MakeAliases:", "Adding Alias:", name, "is a numeric", "in file",
                                     file, "this is deemed misleading, please change."},
                                    0);
            std::string value = ExtractValue(rest);
            if (value.empty()) continue;
            const size_t comment = value.find("//");
            if (comment != std::string::npos) value = Trim(std::string_view(value).substr(0, comment));
            if (value.find(marker) != std::string::npos) {
                if (!s.Aliases.count(AliasKey(name))) references.Add(name, value, marker);
                if (!SubstituteAliases(value, marker))
                    UProfiler::WriteLog({"TFileParser.MakeAliases", name, value, CircularReferenceText}, 2);
            }
            AddAlias(name, value);
            ++count;
        }
        lines.clear();
    }
    // An alias is replaced when it is defined, so a name that leads back to
    // itself leaves no marker behind to be caught later: report the loops of
    // the values as written, once each.
    for (const auto& looping : references.Looping())
        UProfiler::WriteLog({"TFileParser.MakeAliases", looping.first, looping.second, CircularReferenceText}, 2);
    UProfiler::WriteLog(
        {"TFileParser.MakeAliases ", count, " Aliases loaded, out of ", int32_t(files.size()), "files "}, 0);
    return count;
}

void TFileParser::AddAlias(const std::string& name, const std::string& value) {
    AddEntry(State().Aliases, name, value, "=> TFileParser.AddAlias:",
             "Alias has an alias indicator at position:", USettings::MultipleAliasCheck == 1);
}

void TFileParser::AddParseVar(const std::string& name, const std::string& value) {
    AddEntry(State().ParseVars, name, value, "=> TFileParser.AddParseVar:",
             "ParseVar has an ParseVar indicator at position:", false);
}

namespace {

// The alias of one substitution round: the name at nameStart of the value
// (and where it ends) and the value it stands for (the name itself when no
// alias has it). False, logged, when the round limit takes the name to lead
// back to itself or the value would make the text, now textSize long, longer
// than longest; currentText gives the text for the log.
template <typename CurrentText>
bool AliasOfRound(int32_t round, std::string_view v, size_t nameStart, size_t textSize, size_t longest,
                  CurrentText&& currentText, size_t& end, std::string& name, std::string_view& value) {
    name = AliasNameAt(v, nameStart, end);
    if (round >= MaxSubstitutionRounds) {
        if (State().ReportedLoops.insert(name).second)
            UProfiler::WriteLog({"TFileParser.SubstituteAliases", "Alias leads back to itself (circular reference):",
                                 name, "substitution stopped in:", currentText()},
                                2);
        return false;
    }
    const auto& aliases = State().Aliases;
    const auto found = aliases.find(name);
    value = found != aliases.end() ? std::string_view(found->second) : std::string_view(name);
    if (textSize + value.size() > longest) {
        UProfiler::WriteLog({"TFileParser.SubstituteAliases", "Aliases make the text too long:", name,
                             "substitution stopped at", int64_t(textSize), "characters"},
                            2);
        return false;
    }
    return true;
}

} // namespace

bool TFileParser::SubstituteAliases(std::string& text, const std::string& marker) {
    if (marker.empty() || text.find(marker) == std::string::npos) return false;
    const size_t longest = text.size() + MaxSubstitutionGrowth;
    std::string name;
    std::string_view value;
    size_t end;
    const size_t eq = text.find('=');
    const std::string key(eq == std::string::npos ? std::string_view() : TrimView(std::string_view(text).substr(0, eq)));
    if (!key.empty()) {
        // A line "key = value": each round writes the line again as
        // "key = " and the value, whose first "=" is then the one after the
        // key, so the key stays and only the value changes. The value is
        // replaced in place, round after round, and the line written once.
        const size_t keyPart = FormatValueLine(key, std::string(), false).size();
        std::string current = text.substr(eq + 1);
        bool replaced = false;
        for (int32_t round = 0;; ++round) {
            // The value as the line of the last round gives it: trimmed.
            const std::string_view v = TrimView(current);
            const size_t p = v.find(marker);
            if (p == std::string_view::npos) break;
            const size_t textSize = replaced ? keyPart + current.size() : text.size();
            const auto currentText = [&] { return replaced ? FormatValueLine(key, current, false) : text; };
            if (!AliasOfRound(round, v, p + marker.size(), textSize, longest, currentText, end, name, value)) break;
            // The trimmed value with the name replaced, and nothing after
            // the name when nothing ends it.
            const size_t lead = size_t(v.data() - current.data());
            const size_t tail = end == std::string_view::npos ? v.size() : end;
            current.resize(lead + v.size());
            current.replace(lead + p, tail - p, value);
            current.erase(0, lead);
            replaced = true;
        }
        if (replaced) text = FormatValueLine(key, current, false);
        return replaced;
    }
    // No key: a value brought in may hold a "=" and give the text one, so
    // each round reads the text again.
    bool replaced = false;
    std::string newValue;
    for (int32_t round = 0;; ++round) {
        const size_t at = text.find('=');
        const std::string_view v = TrimView(at == std::string::npos ? std::string_view(text)
                                                                    : std::string_view(text).substr(at + 1));
        const size_t p = v.find(marker);
        if (p == std::string_view::npos) break;
        if (!AliasOfRound(round, v, p + marker.size(), text.size(), longest, [&] { return text; }, end, name, value))
            break;
        newValue.assign(v.substr(0, p));
        newValue += value;
        if (end != std::string_view::npos) newValue += v.substr(end);
        const std::string_view roundKey =
            at == std::string::npos ? std::string_view() : TrimView(std::string_view(text).substr(0, at));
        if (roundKey.empty())
            text.assign(newValue);
        else
            text = FormatValueLine(std::string(roundKey), newValue, false);
        replaced = true;
    }
    return replaced;
}

bool TFileParser::SubstituteAliasesInList(std::vector<std::string>& lines, const std::string& marker) {
    bool changed = false;
    for (auto& line : lines)
        if (SubstituteAliases(line, marker)) changed = true;
    return changed;
}

bool TFileParser::SubstituteAliasesInCache(const std::string& marker) {
    TParserState& s = State();
    s.TrimNow(); // as GetLines does
    s.UntrimmedKnown = false;
    bool changed = false, keysKept = true;
    std::string before;
    std::string_view oldKey, newKey;
    for (auto& line : s.Lines) {
        if (marker.empty() || line.find(marker) == std::string::npos) continue; // nothing to replace
        before = line;
        if (!SubstituteAliases(line, marker)) continue;
        changed = true;
        // A value line keeps its key; a line without key may gain one.
        const bool hadKey = KeyOfLine(before, oldKey), hasKey = KeyOfLine(line, newKey);
        if (hadKey != hasKey || (hasKey && oldKey != newKey)) keysKept = false;
    }
    if (!keysKept) s.LinesChanged();
    return changed;
}

void TFileParser::ResolveParseVar(const std::string& name, bool clear, std::string& value) {
    const std::string bare = DropMarker(name);
    const auto& aliases = State().Aliases;
    const auto found = aliases.find(Upper(bare));
    if (found != aliases.end())
        value = found->second;
    else
        value = clear ? std::string() : bare;
}

void TFileParser::GetParseVar(const std::string& name, bool clear, std::string& value) {
    const std::string bare = Upper(DropMarker(name));
    const auto& vars = State().ParseVars;
    const auto found = vars.find(bare);
    if (found != vars.end())
        value = found->second;
    else
        value = clear ? std::string() : AliasMarker + bare;
}

std::string TFileParser::ResolveAliasText(const std::string& text) {
    if (text.empty()) return text;
    std::string result = text.compare(0, AliasMarker.size(), AliasMarker) == 0 ? text : AliasMarker + text;
    SubstituteAliases(result, AliasMarker);
    return result;
}

int32_t TFileParser::ParseForIncludes(std::vector<std::string>& lines, const std::string& folder,
                                      bool searchSubFolders, const std::string& marker) {
    int32_t count = 0;
    if (marker.empty()) return 0;
    // Each scan starts again where the last include was placed: the lines
    // before it are trimmed already and name no file to include, so a scan
    // from the first line would pass them again to the same end.
    size_t resume = 0;
    for (;;) {
        bool included = false;
        for (size_t i = resume; i < lines.size(); ++i) {
            lines[i] = Trim(lines[i]);
            if (lines[i].find(marker) == std::string::npos) continue;
            // A listing of one line names one existing file.
            const std::string listing = ZUProcUtils::ListFiles(folder + "/" + lines[i], searchSubFolders);
            if (listing.empty() || listing.find('\n') != std::string::npos) continue;
            std::vector<std::string> fileLines;
            bool found = false;
            if (!LoadedWithoutFault("TFileParser.ParseForIncludes", listing,
                                    [&] { found = ReadLines(listing, fileLines); }) ||
                !found)
                continue;
            fileLines.push_back(" ");
            lines.erase(lines.begin() + std::ptrdiff_t(i));
            lines.insert(lines.begin() + std::ptrdiff_t(i), fileLines.begin(), fileLines.end());
            ++count;
            included = true;
            resume = i;
            break;
        }
        if (!included) break;
        if (count >= incMaxNumber) {
            UProfiler::WriteLog(
                {"TFileParser.ParseForIncludes", "A file located here:", folder,
                 "has reached the maximum number of includes allowed:", incMaxNumber,
                 "if you are sure there are no cyclical references involved, then increase this "
                 "variable: incMaxNumber"},
                2);
            break;
        }
    }
    return count;
}

// ---- Writing ------------------------------------------------------------------------

std::string TFileParser::FormatValueLine(const std::string& key, const std::string& value, bool indent) {
    constexpr size_t keyWidth = 15;
    std::string line;
    line.reserve(2 + std::max(key.size(), keyWidth) + 4 + value.size());
    if (indent) line += "  ";
    line += key;
    if (key.size() < keyWidth) line.append(keyWidth - key.size(), ' ');
    line += "  = ";
    line += value;
    return line;
}

std::string TFileParser::FormatIntLine(const std::string& key, int32_t number, bool indent) {
    return FormatValueLine(key, ZUProcUtils::IntToString(number), indent);
}

int32_t TFileParser::WriteValue(const std::string& file, const std::string& key, const std::string& value,
                                bool indent) {
    TParserState& s = State();
    const std::string formatted = FormatValueLine(key, value, indent);
    std::vector<std::string> lines;
    int32_t index = 0;
    // The file's own lines, not the cache: the cache holds them with the
    // aliases replaced, which must not replace the user's "$" texts.
    bool exists = false;
    if (!LoadedWithoutFault("TFileParser.WriteValue", file, [&] { exists = ReadLines(file, lines); }))
        return -1;
    if (exists) {
        index = ScanForKey(lines, TrimView(key));
        if (index < 0) {
            lines.push_back(formatted);
            index = int32_t(lines.size()) - 1;
        } else {
            lines[size_t(index)] = formatted;
        }
    } else {
        lines.push_back(formatted);
    }
    if (!UPlatFiles::WriteFile(file, ZUProcUtils::JoinCRLF(lines))) {
        UProfiler::WriteLog({"TFileParser.WriteValue", "Unable to write file: ", file}, 2);
        return -1;
    }
    // The cached copy of this file is out of date now: the next PreLoad reads it again.
    if (s.FileName == file) s.FileName.clear();
    return index;
}
