// A read-only run of consecutive lines of a larger list: the lines of one
// saved block handed to its reader without being copied, and the search for
// the nested records inside such a run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TLineView;

// The lines of a run whose trimmed text (blanks and control characters taken
// from the start) begins with "{", as every record tag does: the record
// searches over a view that carries this index look at these lines only
// instead of testing every line. Made in one pass over the lines, which
// must neither move nor change while views carry it.
class TTagLines {
public:
    TTagLines() = default;
    explicit TTagLines(const TLineView& lines) { Build(lines); }
    void Build(const TLineView& lines);
    // The index of the list whose first line is `base`, from its tag lines
    // found elsewhere (while the list was split from its text): the same
    // line numbers Build finds, ascending.
    void Assign(const std::string* base, std::vector<uint32_t> lines) {
        FBase = base;
        FLines = std::move(lines);
    }

    // Line numbers within the indexed run, ascending.
    const std::vector<uint32_t>& Lines() const { return FLines; }
    const std::string* Base() const { return FBase; }

private:
    const std::string* FBase = nullptr;
    std::vector<uint32_t> FLines;
};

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
    TLineView(const std::string* first, size_t count, const TTagLines* tags = nullptr)
        : FFirst(first), FCount(count), FValid(true), FTags(tags) {}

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
    // The lines from `first` on, `count` of them (clipped to the view); they
    // keep the view's tag index.
    TLineView Sub(size_t first, size_t count) const;
    // The index of the tag lines this view is part of, or nothing.
    const TTagLines* TagLines() const { return FTags; }
    // The same lines with the index given (made over these lines or a run
    // that holds them).
    TLineView WithTagLines(const TTagLines* tags) const { return TLineView(FFirst, FCount, tags); }
    // Calls visit(i) for the lines i from `from` on, ascending, that may
    // start with a tag beginning with "{" (every line when the view has no
    // index), until visit returns true; the result is that line, or size()
    // when none.
    template <class Visit> size_t FindBraceLine(size_t from, Visit visit) const;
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
    const TTagLines* FTags = nullptr;
};

template <class Visit> size_t TLineView::FindBraceLine(size_t from, Visit visit) const {
    if (!FTags) {
        for (size_t i = from; i < FCount; ++i)
            if (visit(i)) return i;
        return FCount;
    }
    const std::vector<uint32_t>& lines = FTags->Lines();
    const size_t offset = size_t(FFirst - FTags->Base());
    auto at = std::lower_bound(lines.begin(), lines.end(), offset + from);
    for (; at != lines.end() && *at < offset + FCount; ++at)
        if (visit(*at - offset)) return *at - offset;
    return FCount;
}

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

// The record from line `start` through line `end` when `end` is a line of
// the view (true), else from `start` to the view's end (false).
bool RecordThrough(const TLineView& lines, size_t start, size_t end, TLineView& record);

// The lines themselves when they carry a tag index, else the lines with an
// index made into `storage`, which must outlive the views read from them.
TLineView WithTagIndex(const TLineView& lines, TTagLines& storage);

} // namespace ULineView
