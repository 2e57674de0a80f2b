// A read-only run of consecutive lines of a larger list: the lines of one
// saved block handed to its reader without being copied, and the search for
// the nested records inside such a run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <compare>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TLineView;

// The lines of a text kept whole: each line a view of the one text the list
// holds, so that a loaded file costs no string per line. The text is held
// apart from the list, so moving the list leaves every view valid. The
// lines may be dropped or reordered like those of any list.
class TTextLines {
public:
    TTextLines() = default;
    TTextLines(TTextLines&& other) noexcept = default;
    // The memory of the text and lines dropped goes back to UPlatBuffers.
    TTextLines& operator=(TTextLines&& other) noexcept {
        if (this != &other) {
            clear();
            FLines = std::move(other.FLines);
            FText = std::move(other.FText);
        }
        return *this;
    }
    ~TTextLines() { clear(); }
    // Holds `text` and the lines given, views of it.
    void Assign(std::unique_ptr<std::string> text, std::vector<std::string_view> lines) {
        clear();
        FLines = std::move(lines);
        FText = std::move(text);
    }
    void clear();
    // The text held (empty when none).
    std::string_view Text() const { return FText ? std::string_view(*FText) : std::string_view(); }
    std::vector<std::string_view>& Lines() { return FLines; }
    const std::vector<std::string_view>& Lines() const { return FLines; }
    size_t size() const { return FLines.size(); }
    bool empty() const { return FLines.empty(); }
    std::string_view operator[](size_t index) const { return FLines[index]; }
    // The lines as strings.
    std::vector<std::string> ToVector() const { return std::vector<std::string>(FLines.begin(), FLines.end()); }

private:
    std::vector<std::string_view> FLines;
    std::unique_ptr<std::string> FText;
};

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
    void Assign(const void* base, std::vector<uint32_t> lines) {
        FBase = base;
        FLines = std::move(lines);
    }

    // Line numbers within the indexed run, ascending.
    const std::vector<uint32_t>& Lines() const { return FLines; }
    // The first entry of the indexed list (see TLineView::Data).
    const void* Base() const { return FBase; }

private:
    const void* FBase = nullptr;
    std::vector<uint32_t> FLines;
};

class TLineView {
public:
    // The lines in turn, each as a view of its text.
    class TIterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        TIterator() = default;
        // The entry at `at` of the list; iterators of views over the same
        // list compare and subtract by the entries they stand on, as
        // pointers into that list would.
        TIterator(const void* at, bool views) : FAt(static_cast<const char*>(at)), FViews(views) {}
        std::string_view operator*() const {
            return FViews ? *reinterpret_cast<const std::string_view*>(FAt)
                          : std::string_view(*reinterpret_cast<const std::string*>(FAt));
        }
        std::string_view operator[](difference_type n) const { return *(*this + n); }
        TIterator& operator++() { FAt += Step(); return *this; }
        TIterator operator++(int) { TIterator was = *this; FAt += Step(); return was; }
        TIterator& operator--() { FAt -= Step(); return *this; }
        TIterator& operator+=(difference_type n) { FAt += n * Step(); return *this; }
        TIterator& operator-=(difference_type n) { FAt -= n * Step(); return *this; }
        TIterator operator+(difference_type n) const { TIterator moved = *this; return moved += n; }
        TIterator operator-(difference_type n) const { TIterator moved = *this; return moved -= n; }
        difference_type operator-(const TIterator& other) const { return (FAt - other.FAt) / Step(); }
        bool operator==(const TIterator& other) const { return FAt == other.FAt; }
        auto operator<=>(const TIterator& other) const { return FAt <=> other.FAt; }

    private:
        difference_type Step() const {
            return FViews ? difference_type(sizeof(std::string_view)) : difference_type(sizeof(std::string));
        }
        const char* FAt = nullptr;
        bool FViews = false;
    };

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
    // Lines kept as views of a text (see TTextLines), which must outlive
    // the view.
    TLineView(const std::vector<std::string_view>& lines)
        : FFirst(lines.data()), FCount(lines.size()), FValid(true), FViews(true) {}
    TLineView(const TTextLines& lines) : TLineView(lines.Lines()) {}
    TLineView(const std::string_view* first, size_t count, const TTagLines* tags = nullptr)
        : FFirst(first), FCount(count), FValid(true), FViews(true), FTags(tags) {}

    bool Valid() const { return FValid; }
    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    std::string_view operator[](size_t index) const {
        return FViews ? static_cast<const std::string_view*>(FFirst)[index]
                      : std::string_view(static_cast<const std::string*>(FFirst)[index]);
    }
    // Out of range throws std::out_of_range, as a list's at() does.
    std::string_view at(size_t index) const;
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[FCount - 1]; }
    TIterator begin() const { return TIterator(FFirst, FViews); }
    TIterator end() const { return begin() + std::ptrdiff_t(FCount); }
    // Where the lines start in memory: the first line's entry of the list
    // they come from.
    const void* Data() const { return FFirst; }
    // The lines' entries when they are views of a kept text, else null.
    const std::string_view* Views() const { return FViews ? static_cast<const std::string_view*>(FFirst) : nullptr; }
    // The line number of this view's first line in the list whose first
    // entry is at `base` (the same list).
    size_t LinesFrom(const void* base) const {
        return size_t(static_cast<const char*>(FFirst) - static_cast<const char*>(base)) /
               (FViews ? sizeof(std::string_view) : sizeof(std::string));
    }
    // The lines from `first` on, `count` of them (clipped to the view); they
    // keep the view's tag index.
    TLineView Sub(size_t first, size_t count) const;
    // The index of the tag lines this view is part of, or nothing.
    const TTagLines* TagLines() const { return FTags; }
    // The same lines with the index given (made over these lines or a run
    // that holds them).
    TLineView WithTagLines(const TTagLines* tags) const {
        TLineView view = *this;
        view.FTags = tags;
        return view;
    }
    // Calls visit(i) for the lines i from `from` on, ascending, that may
    // start with a tag beginning with "{" (every line when the view has no
    // index), until visit returns true; the result is that line, or size()
    // when none.
    template <class Visit> size_t FindBraceLine(size_t from, Visit visit) const;
    // The view without its last line.
    void DropBack() { --FCount; }
    std::vector<std::string> ToVector() const;

    // Readers written against a list pointer read a view alike.
    const TLineView* operator->() const { return this; }
    const TLineView& operator*() const { return *this; }

private:
    // The first line: a std::string, or a std::string_view when FViews.
    const void* FFirst = nullptr;
    size_t FCount = 0;
    bool FValid = false;
    bool FViews = false;
    const TTagLines* FTags = nullptr;
};

template <class Visit> size_t TLineView::FindBraceLine(size_t from, Visit visit) const {
    if (!FTags) {
        for (size_t i = from; i < FCount; ++i)
            if (visit(i)) return i;
        return FCount;
    }
    const std::vector<uint32_t>& lines = FTags->Lines();
    const size_t offset = LinesFrom(FTags->Base());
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
