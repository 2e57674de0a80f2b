// Views into line lists and the record search over them.
#include "core/ULineView.h"

#include <algorithm>
#include <stdexcept>

namespace {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The line, trimmed as every reader trims it, starts with the tag, ASCII
// case ignored. Every line of a file passes here several times and few are
// tags: the leading blanks are skipped and the tag compared at once, the end
// of the line looked at only when the tag matched.
bool StartsWithTag(const std::string& line, const std::string& tag) {
    const char* text = line.data();
    const size_t size = line.size();
    size_t first = 0;
    while (first < size && IsBlankOrControl(text[first])) ++first;
    if (size - first < tag.size()) return false;
    for (size_t i = 0; i < tag.size(); ++i)
        if (UpperChar(text[first + i]) != UpperChar(tag[i])) return false;
    // The trimmed text must still hold the whole tag (a tag ending in blanks
    // is longer than a line whose blanks the trimming took).
    size_t last = size;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    return last - first >= tag.size();
}

} // namespace

const std::string& TLineView::at(size_t index) const {
    if (index >= FCount)
        throw std::out_of_range("vector::_M_range_check: __n (which is " + std::to_string(index) +
                                ") >= this->size() (which is " + std::to_string(FCount) + ")");
    return FFirst[index];
}

TLineView TLineView::Sub(size_t first, size_t count) const {
    first = std::min(first, FCount);
    return TLineView(FFirst + first, std::min(count, FCount - first));
}

bool ULineView::NextRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                           int32_t& lineIndex, TLineView& record) {
    size_t i = lineIndex < 0 ? 0 : size_t(lineIndex);
    while (i < lines.size() && !StartsWithTag(lines[i], openTag)) ++i;
    const size_t start = std::min(i, lines.size());
    for (; i < lines.size(); ++i) {
        if (StartsWithTag(lines[i], closeTag)) {
            record = lines.Sub(start, i + 1 - start);
            lineIndex = int32_t(i);
            return true;
        }
    }
    record = lines.Sub(start, lines.size() - start);
    lineIndex = int32_t(lines.size());
    return false;
}

bool ULineView::FindRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                           int32_t index, TLineView& record) {
    int32_t seen = -1;
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!StartsWithTag(lines[i], openTag)) continue;
        if (++seen == index) {
            start = i;
            break;
        }
    }
    for (size_t i = start; i < lines.size(); ++i) {
        if (StartsWithTag(lines[i], closeTag)) {
            record = lines.Sub(start, i + 1 - start);
            return true;
        }
    }
    record = lines.Sub(start, lines.size() - start);
    return false;
}
