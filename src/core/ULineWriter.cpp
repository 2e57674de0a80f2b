// The saved-file text written into one buffer.
#include "core/ULineWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

// A line short enough to be put together on the stack, so that it is added
// to the text in one piece.
constexpr size_t ShortLine = 128;

// The indentation is stored in runs of this many blanks, so that it takes a
// few stores rather than a call: a buffer the blanks go into has room for a
// whole run past the end of its longest indentation.
constexpr size_t BlankRun = 16;
constexpr char Blanks[BlankRun] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// `count` blanks at `to`; the bytes after them up to the next whole run are
// overwritten too. Where the blanks end.
// The characters of the longest 32-bit integer, "-2147483648".
constexpr size_t MostIntegerChars = 11;

inline char* Indent(char* to, size_t count) {
    for (size_t k = 0; k < count; k += BlankRun) std::memcpy(to + k, Blanks, BlankRun);
    return to + count;
}

} // namespace

void TLineWriter::Line(std::string_view text) {
    const size_t indent = size_t(2 * FDepth);
    StartLine(FText.size());
    const size_t length = indent + text.size() + 2;
    if (length > ShortLine) {
        FText.append(indent, ' ');
        FText.append(text);
        FText.append("\r\n", 2);
        return;
    }
    char line[ShortLine + BlankRun];
    Indent(line, indent);
    if (!text.empty()) std::memcpy(line + indent, text.data(), text.size());
    line[length - 2] = '\r';
    line[length - 1] = '\n';
    FText.append(line, length);
}

void TLineWriter::JoinedLine(std::initializer_list<std::string_view> pieces) {
    size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    const size_t indent = size_t(2 * FDepth);
    if (indent + size + 2 > ShortLine) {
        std::string text;
        text.reserve(size);
        for (const std::string_view piece : pieces) text.append(piece);
        Line(text);
        return;
    }
    char line[ShortLine + BlankRun];
    char* end = Indent(line, indent);
    for (const std::string_view piece : pieces) {
        if (!piece.empty()) std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    }
    *end++ = '\r';
    *end++ = '\n';
    StartLine(FText.size());
    FText.append(line, size_t(end - line));
}

TLineWriter::TDigits::TDigits(int32_t value) {
    FSize = size_t(std::to_chars(FText, FText + sizeof FText, value).ptr - FText);
}

void TLineWriter::Line(int32_t value) {
    IntegerLines(&value, 1);
}

void TLineWriter::IntegerLines(const int32_t* values, size_t count) {
    const size_t indent = size_t(2 * FDepth);
    // The digits of any integer fit with room to spare; a deeper line is
    // written as a text.
    if (indent > ShortLine - 16) {
        for (size_t i = 0; i < count; ++i) {
            char digits[16];
            const auto result = std::to_chars(digits, digits + sizeof digits, values[i]);
            Line(std::string_view(digits, size_t(result.ptr - digits)));
        }
        return;
    }
    // The lines are put together on the stack and added when it is full.
    char lines[8 * ShortLine];
    char* end = lines;
    for (size_t i = 0; i < count; ++i) {
        if (size_t(end - lines) + indent + BlankRun + 16 > sizeof lines) {
            FText.append(lines, size_t(end - lines));
            end = lines;
        }
        StartLine(FText.size() + size_t(end - lines));
        // An integer has at most 11 characters: the bound keeps the line end
        // inside the room checked above whatever the conversion answers.
        char* const digits = Indent(end, indent);
        end = std::to_chars(digits, digits + MostIntegerChars, values[i]).ptr;
        *end++ = '\r';
        *end++ = '\n';
    }
    FText.append(lines, size_t(end - lines));
}

void TBlockCopies::Keep(const TEntry& entry) {
    FEntries.push_back(entry);
    FSortedValid = false;
}

void TBlockCopies::Sort() const {
    if (FSortedValid) return;
    FSorted.resize(FEntries.size());
    for (size_t i = 0; i < FEntries.size(); ++i) FSorted[i] = {reinterpret_cast<uintptr_t>(FEntries[i].Key), i};
    std::sort(FSorted.begin(), FSorted.end());
    // Of the blocks of one key, the last kept is the one copied.
    for (size_t i = 0; i < FSorted.size(); ++i)
        FEntries[FSorted[i].second].Latest = i + 1 == FSorted.size() || FSorted[i + 1].first != FSorted[i].first;
    FSortedValid = true;
}

size_t TBlockCopies::Find(const void* key) const {
    // The last of the key's positions: the block kept last.
    const uintptr_t wanted = reinterpret_cast<uintptr_t>(key);
    const auto after =
        std::upper_bound(FSorted.begin(), FSorted.end(), wanted,
                         [](uintptr_t k, const std::pair<uintptr_t, size_t>& item) { return k < item.first; });
    if (after == FSorted.begin() || std::prev(after)->first != wanted) return FEntries.size();
    return std::prev(after)->second;
}

bool TLineWriter::CopyBlock(const void* key) {
    const TBlockCopies& copies = *FCopyFrom;
    copies.Sort();
    size_t found = FNextCopy;
    if (found >= copies.FEntries.size() || copies.FEntries[found].Key != key || !copies.FEntries[found].Latest) {
        found = copies.Find(key);
        if (found == copies.FEntries.size()) return false;
    }
    const TBlockCopies::TEntry& entry = copies.FEntries[found];
    if (entry.Depth != FDepth) return false;
    const TLineWriter& source = copies.FSource;
    // Lines kept here need the source's.
    if (FKeepStarts && !source.FKeepStarts && entry.LineCount > 0) return false;
    FNextCopy = found + 1;
    if (entry.LineCount == 0) return true;
    const size_t from = entry.FirstByte, to = entry.EndByte;
    // The line starts move by the distance between the two texts.
    FLineCount += entry.LineCount;
    if (FKeepStarts) {
        const size_t at = FText.size();
        const size_t first = FStarts.size();
        FStarts.resize(first + entry.LineCount);
        const size_t* in = source.FStarts.data() + entry.FirstLine;
        size_t* out = FStarts.data() + first;
        for (size_t i = 0; i < entry.LineCount; ++i) out[i] = in[i] - from + at;
    }
    const std::string& text = *entry.Text;
    if (!FReferCopies) {
        FText.append(text, from, to - from);
        return true;
    }
    // A block that follows the one referred to last in both texts lengthens
    // its reference: a file that copies run after run of blocks is a few
    // pieces.
    const std::string_view copied(text.data() + from, to - from);
    if (!FReferences.empty() && FReferences.back().At == FText.size() &&
        FReferences.back().Copied.data() + FReferences.back().Copied.size() == copied.data())
        FReferences.back().Copied = std::string_view(FReferences.back().Copied.data(),
                                                     FReferences.back().Copied.size() + copied.size());
    else
        FReferences.push_back({FText.size(), copied});
    return true;
}

void TLineWriter::Keep(const void* key, size_t firstLine, size_t firstByte) {
    FRecordInto->Keep({key, firstLine, LineCount() - firstLine, &FText, firstByte, FText.size(), FDepth, true});
}

TLineWriter::TPart::TPart(const TLineWriter& whole) : FCopies(FWriter) {
    FWriter.FDepth = whole.FDepth;
    FWriter.FKeepStarts = whole.FKeepStarts;
    if (whole.FRecordInto) FWriter.RecordInto(FCopies);
}

void TLineWriter::AppendPart(std::unique_ptr<TPart> part) {
    const TLineWriter& written = part->FWriter;
    const size_t lineShift = FLineCount;
    // Copied where the line starts are kept; else referred to where it lies.
    const bool copied = FKeepStarts;
    const size_t byteShift = copied ? FText.size() : 0;
    if (copied) {
        FText.append(written.FText);
        FStarts.reserve(FStarts.size() + written.FStarts.size());
        for (const size_t start : written.FStarts) FStarts.push_back(start + byteShift);
    } else if (!written.FText.empty()) {
        FReferences.push_back({FText.size(), written.FText});
    }
    FLineCount += written.FLineCount;
    if (FRecordInto)
        for (const TBlockCopies::TEntry& entry : part->FCopies.FEntries)
            FRecordInto->Keep({entry.Key, entry.FirstLine + lineShift, entry.LineCount,
                               copied ? &FText : &written.FText, entry.FirstByte + byteShift,
                               entry.EndByte + byteShift, entry.Depth, true});
    if (!copied) FParts.push_back(std::move(part));
}

std::vector<std::string_view> TLineWriter::Pieces() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * FReferences.size() + 1);
    size_t at = 0;
    for (const TReference& reference : FReferences) {
        if (reference.At > at) pieces.emplace_back(FText.data() + at, reference.At - at);
        at = reference.At;
        pieces.push_back(reference.Copied);
    }
    if (at < FText.size() || pieces.empty()) pieces.emplace_back(FText.data() + at, FText.size() - at);
    return pieces;
}

std::string TLineWriter::TakeText() {
    if (!FReferences.empty()) {
        std::string whole;
        for (const std::string_view piece : Pieces()) whole.append(piece);
        FText = std::move(whole);
    }
    FStarts.clear();
    FReferences.clear();
    FParts.clear();
    FLineCount = 0;
    return std::move(FText);
}

void TLineWriter::AppendLinesTo(std::vector<std::string>& lines) const {
    // Room to spare when it grows: callers append block after block.
    const size_t needed = lines.size() + FStarts.size();
    if (lines.capacity() < needed) lines.reserve(std::max(needed, 2 * lines.capacity()));
    for (size_t i = 0; i < FStarts.size(); ++i) {
        const size_t end = (i + 1 < FStarts.size() ? FStarts[i + 1] : FText.size()) - 2;
        lines.emplace_back(FText, FStarts[i], end - FStarts[i]);
    }
}

std::vector<std::string> TLineWriter::Lines() const {
    std::vector<std::string> lines;
    AppendLinesTo(lines);
    return lines;
}
