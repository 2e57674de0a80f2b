// A read-only run of consecutive lines of a larger list: the lines of one
// saved block handed to its reader without being copied, and the search for
// the nested records inside such a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TLineView {
public:
    // No list at all: readers log it as missing data.
    TLineView() = default;
    TLineView(std::nullptr_t) {}
    // Readers are called with a list's address, as they were before they
    // took views; a null address gives the view of no list.
    TLineView(const std::vector<std::string>* lines)
        : FFirst(lines ? lines->data() : nullptr), FCount(lines ? lines->size() : 0), FValid(lines != nullptr) {}
    TLineView(const std::vector<std::string>& lines) : FFirst(lines.data()), FCount(lines.size()), FValid(true) {}
    TLineView(const std::string* first, size_t count) : FFirst(first), FCount(count), FValid(true) {}

    bool Valid() const { return FValid; }
    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    const std::string& operator[](size_t index) const { return FFirst[index]; }
    // Out of range throws std::out_of_range, as a list's at() does.
    const std::string& at(size_t index) const;
    const std::string& front() const { return FFirst[0]; }
    const std::string& back() const { return FFirst[FCount - 1]; }
    const std::string* begin() const { return FFirst; }
    const std::string* end() const { return FFirst + FCount; }
    // The lines from `first` on, `count` of them (clipped to the view).
    TLineView Sub(size_t first, size_t count) const;
    // The view without its last line.
    void DropBack() { --FCount; }
    std::vector<std::string> ToVector() const { return std::vector<std::string>(begin(), end()); }

    // Readers written against a list pointer read a view alike.
    const TLineView* operator->() const { return this; }
    const TLineView& operator*() const { return *this; }

private:
    const std::string* FFirst = nullptr;
    size_t FCount = 0;
    bool FValid = false;
};

namespace ULineView {

// The next record from lineIndex on: from the first line whose trimmed text
// starts with openTag to the first line after it that starts with closeTag
// (tags compared with ASCII case ignored), as TFileParser::ReadNextRecord
// finds it. lineIndex is left on the closing line, or at the end of the
// lines when none closes the record; false then, and when no record opens.
bool NextRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag,
                int32_t& lineIndex, TLineView& record);
// The index-th record (0 the first), as TFileParser::ReadRecord finds it.
bool FindRecord(const TLineView& lines, const std::string& openTag, const std::string& closeTag, int32_t index,
                TLineView& record);

// The same two searches with the tag tests given: opens(i) and closes(i)
// tell whether line i starts with the opening and the closing tag.
template <class Opens, class Closes>
bool NextRecordWhere(const TLineView& lines, Opens opens, Closes closes, int32_t& lineIndex, TLineView& record) {
    size_t i = lineIndex < 0 ? 0 : size_t(lineIndex);
    while (i < lines.size() && !opens(i)) ++i;
    const size_t start = i < lines.size() ? i : lines.size();
    for (; i < lines.size(); ++i) {
        if (closes(i)) {
            record = lines.Sub(start, i + 1 - start);
            lineIndex = int32_t(i);
            return true;
        }
    }
    record = lines.Sub(start, lines.size() - start);
    lineIndex = int32_t(lines.size());
    return false;
}

template <class Opens, class Closes>
bool FindRecordWhere(const TLineView& lines, Opens opens, Closes closes, int32_t index, TLineView& record) {
    int32_t seen = -1;
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!opens(i)) continue;
        if (++seen == index) {
            start = i;
            break;
        }
    }
    for (size_t i = start; i < lines.size(); ++i) {
        if (closes(i)) {
            record = lines.Sub(start, i + 1 - start);
            return true;
        }
    }
    record = lines.Sub(start, lines.size() - start);
    return false;
}

} // namespace ULineView
