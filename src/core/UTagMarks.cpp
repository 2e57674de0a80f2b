// Tag marks over line views, and the tag test of the record search.
#include "core/UTagMarks.h"

#include <algorithm>
#include <stdexcept>

namespace {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

} // namespace

// Every line of a file passes here and few are tags: the leading blanks are
// skipped and the tag compared at once, the end of the line looked at only
// when the tag matched.
bool UTagMarks::StartsWithTag(const std::string& line, const std::string& tag) {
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

TTagMarks::TTagMarks(const TLineView& lines, std::initializer_list<const char*> tags)
    : FLines(lines), FMarks(lines.size(), 0) {
    std::vector<std::string> texts;
    for (const char* tag : tags) texts.emplace_back(tag);
    if (texts.size() > 16) throw std::length_error("TTagMarks: more than 16 tags");
    // The first byte of the trimmed line rules most lines out at once.
    bool anyFirst[256] = {};
    bool emptyTag = false;
    for (const std::string& tag : texts) {
        if (tag.empty()) {
            emptyTag = true;
            continue;
        }
        anyFirst[static_cast<unsigned char>(UpperChar(tag[0]))] = true;
        const char lower = tag[0] >= 'A' && tag[0] <= 'Z' ? char(tag[0] - 'A' + 'a') : tag[0];
        anyFirst[static_cast<unsigned char>(lower)] = true;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t first = 0;
        while (first < line.size() && IsBlankOrControl(line[first])) ++first;
        if (!emptyTag && (first == line.size() || !anyFirst[static_cast<unsigned char>(line[first])])) continue;
        uint16_t marks = 0;
        for (size_t t = 0; t < texts.size(); ++t)
            if (UTagMarks::StartsWithTag(line, texts[t])) marks = uint16_t(marks | (1u << t));
        FMarks[i] = marks;
    }
}

bool TTagMarks::NextRecord(int32_t openTag, int32_t closeTag, int32_t& lineIndex, TLineView& record) const {
    return ULineView::NextRecordWhere(
        FLines, [&](size_t i) { return Has(i, openTag); }, [&](size_t i) { return Has(i, closeTag); }, lineIndex,
        record);
}

bool TTagMarks::FindRecord(int32_t openTag, int32_t closeTag, int32_t index, TLineView& record) const {
    return ULineView::FindRecordWhere(
        FLines, [&](size_t i) { return Has(i, openTag); }, [&](size_t i) { return Has(i, closeTag); }, index, record);
}
