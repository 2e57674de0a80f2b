// Tag marks over line views, and the tag test of the record search.
#include "core/UTagMarks.h"

#include "core/URecordFields.h"
#include "platform/UPlatFiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The eight bytes of x and y are the same with ASCII case ignored: bytes
// that differ must differ in the case bit (0x20) alone and be a letter, the
// one with that bit set in 'a' to 'z'. Most tag lines are other tags than
// the one looked for and differ in some other bit; the letters are found
// for all eight bytes at once (each byte's low seven bits, plus 0x1F, reach
// the top bit from 'a' on, plus 0x05 from past 'z'; no carry leaves a byte).
[[gnu::always_inline]] inline bool SameWordFolded(uint64_t x, uint64_t y) {
    constexpr uint64_t CaseBits = 0x2020202020202020ull;
    constexpr uint64_t TopBits = 0x8080808080808080ull;
    const uint64_t diff = x ^ y;
    if ((diff & ~CaseBits) != 0) return false;
    if (diff == 0) return true;
    const uint64_t small = x | CaseBits;
    const uint64_t low = small & ~TopBits;
    const uint64_t letters = (low + 0x1F1F1F1F1F1F1F1Full) & ~(low + 0x0505050505050505ull) & ~small & TopBits;
    // The case bit of each differing byte, moved to its top bit.
    return ((diff << 2) & ~letters) == 0;
}

// The trimmed line, starting at `first`, starts with the tag: its bytes
// compared with the case folded in one word-wise pass.
[[gnu::always_inline]] inline bool StartsWithTagAt(std::string_view line, size_t first, const std::string& tag) {
    const char* text = line.data();
    const size_t size = line.size();
    if (size - first < tag.size()) return false;
    if (!URecordFields::SameWordsBy(text + first, tag.data(), tag.size(), SameWordFolded)) return false;
    // The trimmed text must still hold the whole tag (a tag ending in blanks
    // is longer than a line whose blanks the trimming took).
    size_t last = size;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    return last - first >= tag.size();
}

// UTagMarks::TrimmedStart of the line. Saved lines are indented with
// blanks: whole words of blanks are skipped, and the first byte that is no
// blank ends the trimming when it is visible; else (a control character
// among the blanks) the line is left to UPlatFiles::VisibleStart.
[[gnu::always_inline]] inline size_t TrimmedStartOf(std::string_view line) {
    const char* text = line.data();
    const size_t size = line.size();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t EightBlanks = 0x2020202020202020ull;
        for (size_t at = 0; size - at >= 8; at += 8) {
            uint64_t word;
            std::memcpy(&word, text + at, 8);
            if (word == EightBlanks) continue;
            // Every byte before it is a blank.
            const size_t first = at + size_t(std::countr_zero(word ^ EightBlanks)) / 8;
            if (static_cast<unsigned char>(text[first]) > 0x20) return first;
            break;
        }
    }
    return UPlatFiles::VisibleStart(text, size);
}

// UTagMarks::StartsWithTag, inline for the record searches here.
[[gnu::always_inline]] inline bool LineStartsWithTag(std::string_view line, const std::string& tag) {
    return StartsWithTagAt(line, TrimmedStartOf(line), tag);
}

// The marks a TTagMarksShare offers, if any.
thread_local const TTagMarks* SharedMarks = nullptr;

// The index entry a record walk last opened a record at: the walks of the
// records nested in it start a few entries further on.
struct TWalkPlace {
    const std::vector<uint32_t>* Lines = nullptr;
    size_t At = 0;
};
thread_local TWalkPlace LastWalkPlace;

// std::lower_bound over the whole of the ascending lines, looked for from
// the place a walk last opened a record at when that lies at or before the
// value: the entries after it are searched in steps that double, then
// halved. The same entry as the search over the whole index, found in a few
// steps for a record within the last one opened.
std::vector<uint32_t>::const_iterator LowerBoundFromLastPlace(const std::vector<uint32_t>& lines, size_t value) {
    const TWalkPlace place = LastWalkPlace;
    if (place.Lines != &lines || place.At >= lines.size() || lines[place.At] > value)
        return std::lower_bound(lines.begin(), lines.end(), value);
    // A walk over the record just opened starts at its opening line.
    if (lines[place.At] == value) {
        if (place.At == 0 || lines[place.At - 1] < value) return lines.begin() + std::ptrdiff_t(place.At);
        return std::lower_bound(lines.begin(), lines.end(), value);
    }
    // lines[low] < value; the entry sought lies after low, up to high.
    size_t low = place.At, step = 1;
    size_t high = low + step;
    while (high < lines.size() && lines[high] < value) {
        low = high;
        step *= 2;
        high = low + step;
    }
    const auto from = lines.begin() + std::ptrdiff_t(low + 1);
    const auto to = high < lines.size() ? lines.begin() + std::ptrdiff_t(high + 1) : lines.end();
    return std::lower_bound(from, to, value);
}

} // namespace

size_t UTagMarks::TrimmedStart(std::string_view line) {
    return TrimmedStartOf(line);
}

// Every line of a file passes here and few are tags: the leading blanks are
// skipped and the tag compared at once, the end of the line looked at only
// when the tag matched.
bool UTagMarks::StartsWithTag(std::string_view line, const std::string& tag) {
    return LineStartsWithTag(line, tag);
}

TTagMarks::TTagMarks(const TLineView& lines, std::initializer_list<const char*> tags) : FLines(lines) {
    for (const char* tag : tags) FTexts.emplace_back(tag);
    const std::vector<std::string>& texts = FTexts;
    FBraceLines = !texts.empty() && std::all_of(texts.begin(), texts.end(), [](const std::string& tag) {
        return !tag.empty() && tag[0] == '{';
    });
    if (TakeShared(texts)) return;
    FMarked.resize(texts.size());
    // The first byte of the trimmed line rules most lines out at once.
    bool anyFirst[256] = {};
    bool emptyTag = false;
    bool braces = true;
    for (const std::string& tag : texts) {
        if (tag.empty()) {
            emptyTag = true;
            braces = false;
            continue;
        }
        braces = braces && tag[0] == '{';
        anyFirst[static_cast<unsigned char>(UpperChar(tag[0]))] = true;
        const char lower = tag[0] >= 'A' && tag[0] <= 'Z' ? char(tag[0] - 'A' + 'a') : tag[0];
        anyFirst[static_cast<unsigned char>(lower)] = true;
    }
    // The record tags all begin with a brace, so the first byte lets every
    // tag line through: the two bytes after it choose the tags worth
    // comparing. A tag can match only where the trimmed line holds its second
    // and third bytes, case ignored; the bytes are folded into a small table,
    // and bytes that share a slot only make a tag be compared in vain. Tags
    // shorter than three bytes are compared on every line that passes; with
    // an empty tag or more tags than a mask holds, every tag is.
    constexpr size_t PairSlots = 1024;
    const auto pairSlot = [](char second, char third) {
        return (size_t(static_cast<unsigned char>(UpperChar(second)) & 0x1F) << 5) |
               (size_t(static_cast<unsigned char>(UpperChar(third)) & 0x1F));
    };
    std::array<uint64_t, PairSlots> pairTags{};
    uint64_t everyLine = 0;
    for (size_t t = 0; t < texts.size() && t < 64; ++t) {
        if (texts[t].size() < 3)
            everyLine |= uint64_t(1) << t;
        else
            pairTags[pairSlot(texts[t][1], texts[t][2])] |= uint64_t(1) << t;
    }
    const auto markAll = [&](std::string_view line, size_t first, size_t i) {
        for (size_t t = 0; t < texts.size(); ++t)
            if (StartsWithTagAt(line, first, texts[t])) FMarked[t].push_back(uint32_t(i));
    };
    // Inline in the walk over the lines: it is called for every tag line.
    const auto mark = [&](size_t i) __attribute__((always_inline)) {
        const std::string_view line = lines[i];
        const size_t first = TrimmedStartOf(line);
        if (!emptyTag && (first == line.size() || !anyFirst[static_cast<unsigned char>(line[first])])) return false;
        if (emptyTag || texts.size() > 64) {
            markAll(line, first, i);
            return false;
        }
        uint64_t candidates = everyLine;
        if (line.size() - first >= 3) candidates |= pairTags[pairSlot(line[first + 1], line[first + 2])];
        for (; candidates != 0; candidates &= candidates - 1) {
            const size_t t = size_t(std::countr_zero(candidates));
            if (StartsWithTagAt(line, first, texts[t])) FMarked[t].push_back(uint32_t(i));
        }
        return false;
    };
    if (braces)
        lines.FindBraceLine(0, mark);
    else
        for (size_t i = 0; i < lines.size(); ++i) mark(i);
}

bool TTagMarks::TakeShared(const std::vector<std::string>& texts) {
    const TTagMarks* shared = SharedMarks;
    // Both sets of marks over the tag lines of the same index: the part's
    // tag lines are the shared view's tag lines that lie in the part.
    if (!shared || !FBraceLines || !shared->FBraceLines || !FLines.TagLines() ||
        FLines.TagLines() != shared->FLines.TagLines())
        return false;
    // Both views are of the one list the index was made over.
    const TTagLines& tags = *FLines.TagLines();
    const size_t first = FLines.LinesFrom(tags.Base()), sharedFirst = shared->FLines.LinesFrom(tags.Base());
    if (first < sharedFirst || sharedFirst + shared->FLines.size() < first + FLines.size()) return false;
    std::vector<size_t> from(texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        const auto found = std::find(shared->FTexts.begin(), shared->FTexts.end(), texts[t]);
        if (found == shared->FTexts.end()) return false;
        from[t] = size_t(found - shared->FTexts.begin());
    }
    const uint32_t offset = uint32_t(first - sharedFirst);
    const uint32_t limit = offset + uint32_t(FLines.size());
    FMarked.resize(texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        const std::vector<uint32_t>& marked = shared->FMarked[from[t]];
        const auto first = std::lower_bound(marked.begin(), marked.end(), offset);
        const auto last = std::lower_bound(first, marked.end(), limit);
        FMarked[t].reserve(size_t(last - first));
        for (auto at = first; at != last; ++at) FMarked[t].push_back(*at - offset);
    }
    return true;
}

TTagMarksShare::TTagMarksShare(const TTagMarks& marks) : FWas(SharedMarks) {
    SharedMarks = &marks;
}

TTagMarksShare::~TTagMarksShare() {
    SharedMarks = FWas;
}

bool TTagMarks::RecordFrom(size_t start, int32_t closeTag, size_t& end, TLineView& record) const {
    const std::vector<uint32_t>& closes = FMarked[size_t(closeTag)];
    const auto close = std::lower_bound(closes.begin(), closes.end(), start);
    end = close == closes.end() ? FLines.size() : size_t(*close);
    return ULineView::RecordThrough(FLines, start, end, record);
}

bool TTagMarks::NextRecord(int32_t openTag, int32_t closeTag, int32_t& lineIndex, TLineView& record) const {
    const std::vector<uint32_t>& opens = FMarked[size_t(openTag)];
    const auto open = std::lower_bound(opens.begin(), opens.end(), lineIndex < 0 ? 0 : size_t(lineIndex));
    size_t end = 0;
    const bool closed = RecordFrom(open == opens.end() ? FLines.size() : size_t(*open), closeTag, end, record);
    lineIndex = int32_t(end);
    return closed;
}

bool TTagMarks::FindRecord(int32_t openTag, int32_t closeTag, int32_t index, TLineView& record) const {
    const std::vector<uint32_t>& opens = FMarked[size_t(openTag)];
    const size_t start = index >= 0 && size_t(index) < opens.size() ? size_t(opens[size_t(index)]) : FLines.size();
    size_t end = 0;
    return RecordFrom(start, closeTag, end, record);
}

int32_t TTagMarks::FirstUnclosed(int32_t openTag, int32_t closeTag) const {
    const std::vector<uint32_t>& opens = FMarked[size_t(openTag)];
    const std::vector<uint32_t>& closes = FMarked[size_t(closeTag)];
    for (size_t i = 0; i < opens.size(); ++i) {
        const auto close = std::upper_bound(closes.begin(), closes.end(), opens[i]);
        if (close == closes.end() || (i + 1 < opens.size() && *close > opens[i + 1])) return int32_t(opens[i]);
    }
    return -1;
}

TRecordWalk::TRecordWalk(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                         int32_t lineIndex)
    : FLines(lines), FOpen(&openTag), FClose(&closeTag), FLineIndex(lineIndex) {
    // Only searches for tags that begin with a brace keep to the indexed lines.
    const bool braces = !openTag.empty() && openTag[0] == '{' && !closeTag.empty() && closeTag[0] == '{';
    FTags = braces ? lines.TagLines() : nullptr;
    if (!FTags) return;
    const std::vector<uint32_t>& tagLines = FTags->Lines();
    FOffset = lines.LinesFrom(FTags->Base());
    FAt = LowerBoundFromLastPlace(tagLines, FOffset + (lineIndex < 0 ? 0 : size_t(lineIndex)));
    FEnd = tagLines.end();
}

size_t TRecordWalk::TagLinesBefore(size_t end) const {
    if (!FTags) return 0;
    // The index holds each line once, in ascending order: the lines from
    // the walk's place to `end` are fewer than the view's lines, and are
    // looked for among that many entries rather than in the whole index.
    const size_t limit = FOffset + std::min(end, FLines.size());
    const auto last = FAt + std::ptrdiff_t(std::min(size_t(FEnd - FAt), FLines.size()));
    return size_t(std::lower_bound(FAt, last, limit) - FAt);
}

bool TRecordWalk::Next(TLineView& record) {
    if (!FTags) {
        const bool closed = ULineView::NextRecord(FLines, *FOpen, *FClose, FLineIndex, record);
        ++FLineIndex;
        return closed;
    }
    // The search NextRecord makes over the index; its next start, the line
    // after the closing one, is the index entry after the closing line's.
    const size_t limit = FOffset + FLines.size();
    const auto within = [&] { return FAt != FEnd && *FAt < limit; };
    while (within() && !LineStartsWithTag(FLines[*FAt - FOffset], *FOpen)) ++FAt;
    const size_t start = within() ? *FAt - FOffset : FLines.size();
    if (within()) LastWalkPlace = {&FTags->Lines(), size_t(FAt - FTags->Lines().begin())};
    while (within() && !LineStartsWithTag(FLines[*FAt - FOffset], *FClose)) ++FAt;
    const size_t end = within() ? *FAt - FOffset : FLines.size();
    if (within()) ++FAt;
    return ULineView::RecordThrough(FLines, start, end, record);
}
