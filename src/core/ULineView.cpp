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
    return NextRecordWhere(
        lines, [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], openTag); },
        [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], closeTag); }, lineIndex, record);
}

bool ULineView::FindRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                           int32_t index, TLineView& record) {
    return FindRecordWhere(
        lines, [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], openTag); },
        [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], closeTag); }, index, record);
}
