// The saved-file text written into one buffer.
#include "core/ULineWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// A line short enough to be put together on the stack, so that it is added
// to the text in one piece.
constexpr size_t ShortLine = 128;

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
    char line[ShortLine];
    std::memset(line, ' ', indent);
    if (!text.empty()) std::memcpy(line + indent, text.data(), text.size());
    line[length - 2] = '\r';
    line[length - 1] = '\n';
    FText.append(line, length);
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
        if (size_t(end - lines) + indent + 16 > sizeof lines) {
            FText.append(lines, size_t(end - lines));
            end = lines;
        }
        StartLine(FText.size() + size_t(end - lines));
        std::memset(end, ' ', indent);
        end = std::to_chars(end + indent, lines + sizeof lines, values[i]).ptr;
        *end++ = '\r';
        *end++ = '\n';
    }
    FText.append(lines, size_t(end - lines));
}

size_t TBlockCopies::SlotOf(const void* key) const {
    // The address mixed so that objects of one size spread over the table.
    uint64_t hash = uint64_t(reinterpret_cast<uintptr_t>(key));
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    const size_t mask = FSlots.size() - 1;
    size_t slot = size_t(hash) & mask;
    while (FSlots[slot].Key && FSlots[slot].Key != key) slot = (slot + 1) & mask;
    return slot;
}

void TBlockCopies::Keep(const void* key, const TEntry& entry) {
    if (!key) {
        FHasNull = true;
        FNullEntry = entry;
        return;
    }
    if (2 * (FTaken + 1) > FSlots.size()) {
        std::vector<TSlot> old(std::max<size_t>(64, 2 * FSlots.size()));
        old.swap(FSlots);
        for (const TSlot& slot : old)
            if (slot.Key) FSlots[SlotOf(slot.Key)] = slot;
    }
    TSlot& slot = FSlots[SlotOf(key)];
    if (!slot.Key) ++FTaken;
    slot = {key, entry};
}

const TBlockCopies::TEntry* TBlockCopies::Find(const void* key) const {
    if (!key) return FHasNull ? &FNullEntry : nullptr;
    if (FSlots.empty()) return nullptr;
    const TSlot& slot = FSlots[SlotOf(key)];
    return slot.Key ? &slot.Entry : nullptr;
}

bool TLineWriter::CopyBlock(const void* key) {
    const TBlockCopies::TEntry* found = FCopyFrom->Find(key);
    if (!found || found->Depth != FDepth) return false;
    const TLineWriter& source = FCopyFrom->FSource;
    const TBlockCopies::TEntry& entry = *found;
    if (entry.LineCount == 0) return true;
    const size_t end = entry.FirstLine + entry.LineCount;
    const size_t from = source.FStarts[entry.FirstLine];
    const size_t to = end < source.FStarts.size() ? source.FStarts[end] : source.FText.size();
    FLineCount += entry.LineCount;
    if (FRefer) {
        // The own lines written since the last part end there; a block that
        // follows the last one in the source only lengthens its part.
        if (FText.size() > FOwnFrom) {
            FParts.push_back({&FText, FOwnFrom, FText.size() - FOwnFrom});
            FOwnFrom = FText.size();
        }
        if (!FParts.empty() && FParts.back().Text == &source.FText &&
            FParts.back().From + FParts.back().Size == from)
            FParts.back().Size += to - from;
        else
            FParts.push_back({&source.FText, from, to - from});
        return true;
    }
    // The line starts move by the distance between the two texts.
    if (FKeepStarts) {
        const size_t at = FText.size();
        const size_t first = FStarts.size();
        FStarts.resize(first + entry.LineCount);
        const size_t* in = source.FStarts.data() + entry.FirstLine;
        size_t* out = FStarts.data() + first;
        for (size_t i = 0; i < entry.LineCount; ++i) out[i] = in[i] - from + at;
    }
    FText.append(source.FText, from, to - from);
    return true;
}

void TLineWriter::Keep(const void* key, size_t firstLine) {
    FRecordInto->Keep(key, {firstLine, LineCount() - firstLine, FDepth});
}

std::vector<std::string_view> TLineWriter::Parts() const {
    std::vector<std::string_view> parts;
    parts.reserve(FParts.size() + 1);
    for (const TPart& part : FParts) parts.emplace_back(part.Text->data() + part.From, part.Size);
    if (FText.size() > FOwnFrom || parts.empty())
        parts.emplace_back(FText.data() + FOwnFrom, FText.size() - FOwnFrom);
    return parts;
}

std::string TLineWriter::TakeText() {
    FStarts.clear();
    FParts.clear();
    FOwnFrom = 0;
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
