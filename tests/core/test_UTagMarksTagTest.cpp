// The tag test of the record search (UTagMarks::StartsWithTag and
// UTagMarks::TrimmedStart) gives the answers of a plain bytewise test: the
// line trimmed of blanks and control characters at both ends starts with the
// tag, ASCII case ignored. Lines are made from each tag by changing one byte
// at a time (its case, the case bit of a byte that is no letter, another
// bit), cutting or lengthening it, under every kind of indentation, so that
// the word-wise rejection and the quick trimming are both tried where they
// must give way to the full test.
#include "core/ULineView.h"
#include "core/UTagMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

size_t PlainTrimmedStart(const std::string& line) {
    size_t first = 0;
    while (first < line.size() && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    return first;
}

char PlainUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool PlainStartsWithTag(const std::string& line, const std::string& tag) {
    const size_t first = PlainTrimmedStart(line);
    size_t last = line.size();
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 0x20) --last;
    if (last - first < tag.size()) return false;
    for (size_t i = 0; i < tag.size(); ++i)
        if (PlainUpper(line[first + i]) != PlainUpper(tag[i])) return false;
    return true;
}

// Tags of every length class the test reads in its own way: below four
// bytes, four to seven, eight, and longer (with a rest that overlaps),
// tags with letters, with bytes that differ from another only in the case
// bit ("[" and "{", "@" and "`"), ones that end in a blank, and ones with
// the first and last letters beside such bytes.
const std::vector<std::string> Tags = {
    "{",        "{g",         "{/e",          "{Unit}",          "{Group}",        "{Region}",
    "{/Region}", "{Structure}", "{/StrucList}", "{GlobalRegionData}", "{/Weather Patterns}", "[@`{}]",
    "{Group} ", "x{Group}",   "{\xC3\xA9t\xC3\xA9}",
    // The letters at both ends of the alphabet next to the bytes just
    // outside it, whose case bit makes no other letter.
    "{AZ@[az`{_\x7F}", "{a@z", "Zz`"};

// Lines of another list, with records of the same tags.
std::vector<std::string> MixedOtherLines() {
    return {"{Group}", "  {Unit}", "  {/Unit}", "{/Group}", "", "  {Group}", "  {/Group}"};
}

// The lines made from a tag: itself, each byte with its case bit flipped,
// with another bit flipped, cut short by one, lengthened, and with blanks
// and a control character after it.
std::vector<std::string> BodiesOf(const std::string& tag) {
    std::vector<std::string> bodies = {tag, tag + "x", tag + "  ", tag + "\t\x01", tag.substr(0, tag.size() - 1),
                                       "", "x"};
    for (size_t i = 0; i < tag.size(); ++i)
        for (const char bit : {char(0x20), char(0x01), char(0x40), char(0x80)}) {
            std::string body = tag;
            body[i] = char(body[i] ^ bit);
            bodies.push_back(body);
        }
    return bodies;
}

// Indentations up to and past a word of blanks, with control characters
// within the first word and after it.
const std::vector<std::string> Indents = {
    "",          " ",        "       ",          "        ",       "         ",      "                ",
    "\t",        " \x01 ",   "       \t",        "        \t  ",   "\x7F",           "   \xA0",
    "      \x1F", "\r\n  "};

TEST(TagTest, StartsWithTagAnswersAsThePlainBytewiseTest) {
    size_t tested = 0, found = 0;
    for (const std::string& tag : Tags)
        for (const std::string& body : BodiesOf(tag))
            for (const std::string& indent : Indents) {
                const std::string line = indent + body;
                SCOPED_TRACE("tag '" + tag + "' line '" + line + "'");
                ASSERT_EQ(UTagMarks::TrimmedStart(line), PlainTrimmedStart(line));
                const bool expected = PlainStartsWithTag(line, tag);
                ASSERT_EQ(UTagMarks::StartsWithTag(line, tag), expected);
                ++tested;
                if (expected) ++found;
            }
    // Both answers were given many times.
    EXPECT_GT(found, Tags.size() * Indents.size());
    EXPECT_GT(tested - found, found);
}

// The lines of every tag, as a list searched by each tag as it is, in
// another case, and with a byte changed in the case bit only: the records
// found over the tag index, the tag marks and a record walk are the ones a
// plain scan of the lines with the plain test gives.
TEST(TagTest, SearchesOverTheLinesTakeTheLinesThePlainTestTakes) {
    std::vector<std::string> lines;
    for (const std::string& tag : Tags)
        for (const std::string& body : BodiesOf(tag)) lines.push_back("    " + body);
    TTagLines index;
    const TLineView view = ULineView::WithTagIndex(TLineView(lines), index);
    std::vector<std::string> searched = Tags;
    searched.push_back("{UNIT}");
    searched.push_back("{uNIT}");
    searched.push_back("{Unit{");
    searched.push_back("[Region}");
    searched.push_back("{sTRUCLIST}");
    for (const std::string& tag : searched) {
        SCOPED_TRACE(tag);
        std::vector<uint32_t> plain;
        for (size_t i = 0; i < lines.size(); ++i)
            if (PlainStartsWithTag(lines[i], tag)) plain.push_back(uint32_t(i));
        std::vector<uint32_t> walked, marked;
        TRecordWalk walk(view, tag, tag, 0);
        TLineView record;
        while (walk.Next(record)) walked.push_back(uint32_t(record.LinesFrom(lines.data())));
        const TTagMarks marks(view, {tag.c_str()});
        for (int32_t n = 0; marks.FindRecord(0, 0, n, record); ++n)
            marked.push_back(uint32_t(record.LinesFrom(lines.data())));
        // Each record opens and closes on the same kind of line: the walk
        // and the marks take every line the plain test takes, one at a time.
        EXPECT_EQ(walked, plain);
        EXPECT_EQ(marked, plain);
    }
}

// Nested records as the saver writes them (stacks of units of elements),
// with blank-indented tags deeper than a word, a stack without units and an
// element left open.
std::vector<std::string> NestedLines() {
    std::vector<std::string> lines = {"{Faction}"};
    for (int32_t g = 0; g < 12; ++g) {
        lines.push_back("  {Group}");
        lines.push_back("    " + std::to_string(g));
        for (int32_t u = 0; u < g % 4; ++u) {
            lines.push_back("    {Unit}");
            lines.push_back("      " + std::to_string(u));
            for (int32_t e = 0; e <= (g + u) % 3; ++e) {
                lines.push_back("          {SubUnit}");
                lines.push_back("          " + std::to_string(e));
                if (g != 7 || u != 1 || e != 0) lines.push_back("          {/SubUnit}");
            }
            lines.push_back("    {/Unit}");
        }
        lines.push_back("  {/Group}");
    }
    lines.push_back("{/Faction}");
    return lines;
}

// The records a walk takes in turn, each as the search finds it from the
// line after the closing line of the one before.
void ExpectWalkAsSearch(const TLineView& view, const std::string& open, const std::string& close, int32_t from,
                        const std::function<void(const TLineView&)>& within = nullptr) {
    TRecordWalk walk(view, open, close, from);
    int32_t at = from;
    for (;;) {
        TLineView walked, searched;
        const bool found = ULineView::NextRecord(view, open, close, at, searched);
        ++at;
        ASSERT_EQ(walk.Next(walked), found);
        EXPECT_EQ(walked.begin(), searched.begin());
        EXPECT_EQ(walked.size(), searched.size());
        if (!found) break;
        if (within) within(walked);
    }
}

// A walk started within a record another walk just took starts from the
// place that walk reached: the walks nested in walks, walks started before
// and far after that place, and walks over another index between them take
// the records the search takes.
TEST(TagTest, NestedWalksTakeTheRecordsTheSearchTakes) {
    const std::vector<std::string> lines = NestedLines();
    TTagLines index;
    const TLineView view = ULineView::WithTagIndex(TLineView(lines), index);
    std::vector<std::string> other = MixedOtherLines();
    TTagLines otherIndex;
    const TLineView otherView = ULineView::WithTagIndex(TLineView(other), otherIndex);
    const std::string group = "{Group}", groupEnd = "{/Group}", unit = "{Unit}", unitEnd = "{/Unit}",
                      element = "{SubUnit}", elementEnd = "{/SubUnit}";
    size_t elements = 0;
    ExpectWalkAsSearch(view, group, groupEnd, 0, [&](const TLineView& stack) {
        ExpectWalkAsSearch(stack, unit, unitEnd, 2, [&](const TLineView& record) {
            ExpectWalkAsSearch(record, element, elementEnd, 2, [&](const TLineView&) { ++elements; });
            // From the start of the unit and from lines out of it.
            ExpectWalkAsSearch(record, element, elementEnd, -1);
            ExpectWalkAsSearch(record, element, elementEnd, int32_t(record.size()) + 3);
        });
        // The whole list from the start, and another index, between two stacks.
        ExpectWalkAsSearch(view, unit, unitEnd, 0);
        ExpectWalkAsSearch(otherView, group, groupEnd, 0);
    });
    EXPECT_GT(elements, 20u);
}

// The number of indexed lines a walk has before a line of its view, from
// every start and up to every line, is the number the index holds there.
TEST(TagTest, TheTagLinesBeforeALineAreTheIndexedLinesFromTheWalksPlace) {
    const std::vector<std::string> lines = NestedLines();
    TTagLines index;
    const TLineView all = ULineView::WithTagIndex(TLineView(lines), index);
    const std::string unit = "{Unit}", unitEnd = "{/Unit}";
    for (const TLineView& view : {all, all.Sub(3, 20), all.Sub(40, 200), TLineView(lines).Sub(3, 20)})
        for (int32_t from = -1; from <= int32_t(view.size()) + 1; ++from)
            for (size_t end = 0; end <= view.size() + 1; ++end) {
                size_t expected = 0;
                if (view.TagLines())
                    for (size_t i = size_t(std::max(from, 0)); i < std::min(end, view.size()); ++i)
                        if (UTagMarks::TrimmedStart(view[i]) < view[i].size() &&
                            view[i][UTagMarks::TrimmedStart(view[i])] == '{')
                            ++expected;
                EXPECT_EQ(TRecordWalk(view, unit, unitEnd, from).TagLinesBefore(end), expected)
                    << "from " << from << " to " << end;
            }
}

} // namespace

// A block whose closing line is missing before the next block of its kind,
// or missing at all, is found at its opening line.
TEST(TagTest, FirstUnclosedFindsTheBlockCutShort) {
    struct TCase {
        std::vector<std::string> Lines;
        int32_t Unclosed;
    };
    const std::vector<TCase> cases = {
        {{"{F}", "1", "{/F}", "{F}", "2", "{/F}"}, -1},
        {{"{F}", "1", "{F}", "2", "{/F}"}, 0},
        {{"{F}", "1", "{/F}", "{F}", "2"}, 3},
        {{"x", "{/F}", "{F}", "1", "{/F}"}, -1},
        {{"no", "blocks"}, -1},
    };
    for (const TCase& c : cases) {
        const TTagMarks marks(TLineView(&c.Lines), {"{F}", "{/F}"});
        EXPECT_EQ(marks.FirstUnclosed(0, 1), c.Unclosed) << c.Lines.size();
    }
}
