// Views into line lists and the record search over them.
#include "core/ULineView.h"

#include "core/UTagMarks.h"

#include <algorithm>
#include <stdexcept>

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
    while (i < lines.size() && !UTagMarks::StartsWithTag(lines[i], openTag)) ++i;
    const size_t start = std::min(i, lines.size());
    for (; i < lines.size(); ++i) {
        if (UTagMarks::StartsWithTag(lines[i], closeTag)) {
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
        if (!UTagMarks::StartsWithTag(lines[i], openTag)) continue;
        if (++seen == index) {
            start = i;
            break;
        }
    }
    for (size_t i = start; i < lines.size(); ++i) {
        if (UTagMarks::StartsWithTag(lines[i], closeTag)) {
            record = lines.Sub(start, i + 1 - start);
            return true;
        }
    }
    record = lines.Sub(start, lines.size() - start);
    return false;
}
