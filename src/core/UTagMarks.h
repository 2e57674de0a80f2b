// The lines of a line view marked with the record tags they start with, so
// that several kinds of record are searched without reading every line once
// for each kind. The tag test is the one of the record search in
// core/ULineView.
#pragma once

#include "core/ULineView.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace UTagMarks {

// The line, trimmed as every reader trims it (blanks and control
// characters at both ends), starts with the tag, ASCII case ignored.
bool StartsWithTag(std::string_view line, const std::string& tag);
// Where the trimmed text of the line starts (its size when all blank).
size_t TrimmedStart(std::string_view line);

} // namespace UTagMarks

// The lines of a view that start with one of a few tags, found in one pass
// (over the indexed lines only when the view carries a tag index and every
// tag begins with a brace), so that the records of several kinds are looked
// for without reading every line again for each kind. A line is marked for
// each tag it starts with, tested as NextRecord tests it; the tags are
// numbered in the order given.
class TTagMarks {
public:
    TTagMarks(const TLineView& lines, std::initializer_list<const char*> tags);

    // NextRecord and FindRecord over the view the marks were made from, with
    // the tags given by their numbers: the same records, the same lineIndex.
    bool NextRecord(int32_t openTag, int32_t closeTag, int32_t& lineIndex, TLineView& record) const;
    bool FindRecord(int32_t openTag, int32_t closeTag, int32_t index, TLineView& record) const;
    // The first line marked with openTag whose record has no closing line
    // before the next line marked with openTag (or none at all): a block cut
    // short, which NextRecord would read together with the block after it
    // or not at all. -1 when every such record is closed in turn.
    int32_t FirstUnclosed(int32_t openTag, int32_t closeTag) const;

private:
    friend class TTagMarksShare;
    // The record from the line `start` to the first line from there on
    // marked with closeTag; end is that line, or the view's size.
    bool RecordFrom(size_t start, int32_t closeTag, size_t& end, TLineView& record) const;
    // The marks of the tags taken from the shared marks (see TTagMarksShare)
    // when they hold every one of them over the same lines; false otherwise.
    bool TakeShared(const std::vector<std::string>& texts);
    TLineView FLines;
    // The tags, in their numbers' order; the marks were made over the
    // view's tag lines only (every tag begins with a brace).
    std::vector<std::string> FTexts;
    bool FBraceLines = false;
    // For each tag, the lines marked with it, ascending.
    std::vector<std::vector<uint32_t>> FMarked;
};

// While one lives, marks made over a part of the lines of the marks given
// (the same lines, the same tag index) for tags among theirs are taken from
// them instead of being made by another pass over those lines: a line is
// marked with a tag by its own text alone, so the part's marks are the
// given ones that fall in the part. Only for a stretch of code in which the
// lines are not changed.
class TTagMarksShare {
public:
    explicit TTagMarksShare(const TTagMarks& marks);
    ~TTagMarksShare();
    TTagMarksShare(const TTagMarksShare&) = delete;
    TTagMarksShare& operator=(const TTagMarksShare&) = delete;

private:
    const TTagMarks* FWas;
};

// The records of one kind in a view, one after the other, as NextRecord
// finds them when its line index is moved past each record's closing line:
// the records a reader takes in turn. Over a tag index the place in the
// index is kept from one record to the next instead of being searched for
// again, and a walk's first place is looked for from the place where the
// last walk (on this thread) opened a record when that lies before it, as
// the walk over the records nested in that one does. The tags must outlive
// the walk.
class TRecordWalk {
public:
    TRecordWalk(const TLineView& lines, const std::string& openTag, const std::string& closeTag, int32_t lineIndex);

    // The next record, with ULineView::NextRecord's answer.
    bool Next(TLineView& record);
    // Over a tag index, the number of indexed lines from the walk's place
    // up to (not counting) the view's line `end`; 0 without an index.
    size_t TagLinesBefore(size_t end) const;

private:
    TLineView FLines;
    const std::string* FOpen;
    const std::string* FClose;
    // Without an index: the plain search's line index.
    int32_t FLineIndex = 0;
    // With one: the next index entry to test, the end of the entries, and
    // the view's first line as a line number of the index.
    const TTagLines* FTags = nullptr;
    std::vector<uint32_t>::const_iterator FAt, FEnd;
    size_t FOffset = 0;
};
