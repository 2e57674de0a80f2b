// Views into line lists and the record search over them.
#include "core/ULineView.h"

#include "core/UTagMarks.h"
#include "platform/UPlatBuffers.h"

#include <algorithm>
#include <stdexcept>

void TTextLines::clear() {
    UPlatBuffers::KeepLines(std::move(FLines));
    FLines.clear();
    if (FText) UPlatBuffers::KeepText(std::move(*FText));
    FText.reset();
}

void TTagLines::Build(const TLineView& lines) {
    FBase = lines.Data();
    FLines.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t first = UTagMarks::TrimmedStart(line);
        if (first < line.size() && line[first] == '{') FLines.push_back(uint32_t(i));
    }
}

std::string_view TLineView::at(size_t index) const {
    if (index >= FCount)
        throw std::out_of_range("vector::_M_range_check: __n (which is " + std::to_string(index) +
                                ") >= this->size() (which is " + std::to_string(FCount) + ")");
    return (*this)[index];
}

TLineView TLineView::Sub(size_t first, size_t count) const {
    TLineView part = *this;
    first = std::min(first, FCount);
    part.FFirst = FViews ? static_cast<const void*>(static_cast<const std::string_view*>(FFirst) + first)
                         : static_cast<const void*>(static_cast<const std::string*>(FFirst) + first);
    part.FCount = std::min(count, FCount - first);
    return part;
}

std::vector<std::string> TLineView::ToVector() const {
    std::vector<std::string> lines;
    lines.reserve(FCount);
    for (size_t i = 0; i < FCount; ++i) lines.emplace_back((*this)[i]);
    return lines;
}

namespace {

// A line can start with a tag that begins with a brace only when its
// trimmed text does: such searches may keep to the indexed lines.
bool BraceTags(const std::string& openTag, const std::string& closeTag) {
    return !openTag.empty() && openTag[0] == '{' && !closeTag.empty() && closeTag[0] == '{';
}

// The first line from `from` on that passes test, or lines.size().
template <class Test> size_t FirstLine(const TLineView& lines, bool braces, size_t from, Test test) {
    if (braces) return lines.FindBraceLine(from, test);
    for (size_t i = from; i < lines.size(); ++i)
        if (test(i)) return i;
    return lines.size();
}

// The first line from `from` on that passes isOpen (start) and the first
// line from there on that starts with closeTag (end), lines.size() for
// none. Over a tag index, the search for the close goes on from the index
// entry where the open line was found instead of searching the index again.
template <class Open>
void OpenAndClose(const TLineView& lines, bool braces, size_t from, Open isOpen, const std::string& closeTag,
                  size_t& start, size_t& end) {
    const auto isClose = [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], closeTag); };
    const TTagLines* tags = braces ? lines.TagLines() : nullptr;
    if (!tags) {
        start = FirstLine(lines, braces, from, isOpen);
        end = FirstLine(lines, braces, start, isClose);
        return;
    }
    const std::vector<uint32_t>& tagLines = tags->Lines();
    const size_t offset = lines.LinesFrom(tags->Base());
    const size_t limit = offset + lines.size();
    auto at = std::lower_bound(tagLines.begin(), tagLines.end(), offset + from);
    const auto within = [&] { return at != tagLines.end() && *at < limit; };
    while (within() && !isOpen(*at - offset)) ++at;
    start = within() ? *at - offset : lines.size();
    while (within() && !isClose(*at - offset)) ++at;
    end = within() ? *at - offset : lines.size();
}

} // namespace

bool ULineView::NextRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                           int32_t& lineIndex, TLineView& record) {
    size_t start = 0, end = 0;
    OpenAndClose(
        lines, BraceTags(openTag, closeTag), lineIndex < 0 ? 0 : size_t(lineIndex),
        [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], openTag); }, closeTag, start, end);
    lineIndex = int32_t(end);
    return RecordThrough(lines, start, end, record);
}

bool ULineView::FindRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                           int32_t index, TLineView& record) {
    int32_t seen = -1;
    size_t start = 0, end = 0;
    OpenAndClose(
        lines, BraceTags(openTag, closeTag), 0,
        [&](size_t i) { return UTagMarks::StartsWithTag(lines[i], openTag) && ++seen == index; }, closeTag, start,
        end);
    return RecordThrough(lines, start, end, record);
}

bool ULineView::RecordThrough(const TLineView& lines, size_t start, size_t end, TLineView& record) {
    if (end < lines.size()) {
        record = lines.Sub(start, end + 1 - start);
        return true;
    }
    record = lines.Sub(start, lines.size() - start);
    return false;
}

TLineView ULineView::WithTagIndex(const TLineView& lines, TTagLines& storage) {
    if (lines.TagLines()) return lines;
    storage.Build(lines);
    return lines.WithTagLines(&storage);
}
