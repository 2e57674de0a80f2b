// The lines of a line view marked with the record tags they start with, so
// that several kinds of record are searched without reading every line once
// for each kind. The tag test is the one of the record search in
// core/ULineView.
#pragma once

#include "core/ULineView.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace UTagMarks {

// The line, trimmed as every reader trims it (blanks and control
// characters at both ends), starts with the tag, ASCII case ignored.
bool StartsWithTag(const std::string& line, const std::string& tag);

} // namespace UTagMarks

// The lines of a view that start with one of a few tags, found in one pass,
// so that the records of several kinds are looked for without reading every
// line again for each kind. A line is marked for each tag it starts with,
// tested as NextRecord tests it; up to 16 tags, numbered in the order given.
class TTagMarks {
public:
    TTagMarks(const TLineView& lines, std::initializer_list<const char*> tags);

    // NextRecord and FindRecord over the view the marks were made from, with
    // the tags given by their numbers: the same records, the same lineIndex.
    bool NextRecord(int32_t openTag, int32_t closeTag, int32_t& lineIndex, TLineView& record) const;
    bool FindRecord(int32_t openTag, int32_t closeTag, int32_t index, TLineView& record) const;

private:
    bool Has(size_t line, int32_t tag) const { return (FMarks[line] >> tag) & 1u; }
    TLineView FLines;
    std::vector<uint16_t> FMarks;
};
