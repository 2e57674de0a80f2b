// The record search over line views finds the same records as the file
// parser's copying search, on nested, unclosed and mixed-case records, with
// and without an index of the tag lines; the tag marks find the same
// records as the search; an index made while a text is split is the one
// made over its lines.
#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineView.h"
#include "core/UTagMarks.h"
#include "platform/UPlatFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> Lines = {
    "{Faction}",   "7",          "  {Group}",   "    1",      "    {unit}",  "      2",
    "    {/Unit}", "  {/Group}", "  {GROUP} ",  "    3",      "  {/group}", "\t{Group}\t",
    "    4",       "{/Faction}", "{Group}",     "  5",
};

TEST(LineView, NextRecordFindsWhatTheParserCopies) {
    const struct {
        const char* Open;
        const char* Close;
        int32_t From;
    } cases[] = {
        {"{Group}", "{/Group}", 0},   {"{Group}", "{/Group}", 3},  {"{Group}", "{/Group}", 11},
        {"{Group}", "{/Group}", 14},  {"{Unit}", "{/Unit}", 0},    {"{Faction}", "{/Faction}", 0},
        {"{Faction}", "{/Faction}", 1}, {"{Event}", "{/Event}", 0}, {"{Group}", "{/Group}", -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Open) + " from " + std::to_string(c.From));
        int32_t copiedAt = c.From, viewedAt = c.From;
        std::vector<std::string> copied = {"stale"};
        TLineView viewed;
        const bool copiedFound = TFileParser::ReadNextRecord(Lines, c.Open, c.Close, copiedAt, copied, false);
        EXPECT_EQ(ULineView::NextRecord(Lines, c.Open, c.Close, viewedAt, viewed), copiedFound);
        EXPECT_EQ(viewedAt, copiedAt);
        EXPECT_EQ(viewed.ToVector(), copied);
        EXPECT_TRUE(viewed.Valid());
    }
}

TEST(LineView, FindRecordFindsWhatTheParserCopies) {
    for (int32_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        std::vector<std::string> copied;
        TLineView viewed;
        const bool copiedFound = TFileParser::ReadRecord(Lines, "{Group}", "{/Group}", index, copied, false);
        EXPECT_EQ(ULineView::FindRecord(Lines, "{Group}", "{/Group}", index, viewed), copiedFound);
        EXPECT_EQ(viewed.ToVector(), copied);
    }
}

// Blank lines, a tag that starts another, one that ends in a blank, one that
// no line holds, a brace after a control character and lines that hold a
// brace further on.
std::vector<std::string> MixedLines() {
    std::vector<std::string> lines = Lines;
    lines.insert(lines.end(), {"", "   ", "{Event}x", "\t", "{/event}", "{Group", "\x01{Unit}", "x{Group}",
                               "  - {/Group}", "{/Unit}"});
    return lines;
}

// The plain search over the list, which tests every line, gives the answers
// that the searches over `view` (a view of lines [first, first + size) of the
// list, with or without a tag index) must give.
void ExpectSearchesAsPlain(const std::vector<std::string>& lines, size_t first, const TLineView& view,
                           const std::vector<const char*>& tags) {
    const std::vector<std::string> part(lines.begin() + std::ptrdiff_t(first),
                                        lines.begin() + std::ptrdiff_t(first + view.size()));
    for (const char* open : tags)
        for (const char* close : tags) {
            SCOPED_TRACE(std::string(open) + " " + close);
            for (int32_t from = -2; from <= int32_t(part.size()) + 1; ++from) {
                int32_t plainAt = from, viewedAt = from;
                std::vector<std::string> plain;
                TLineView viewed;
                EXPECT_EQ(ULineView::NextRecord(view, open, close, viewedAt, viewed),
                          TFileParser::ReadNextRecord(part, open, close, plainAt, plain, false));
                EXPECT_EQ(viewedAt, plainAt);
                EXPECT_EQ(viewed.ToVector(), plain);
            }
            for (int32_t index = -1; index < 6; ++index) {
                std::vector<std::string> plain;
                TLineView viewed;
                EXPECT_EQ(ULineView::FindRecord(view, open, close, index, viewed),
                          TFileParser::ReadRecord(part, open, close, index, plain, false));
                EXPECT_EQ(viewed.ToVector(), plain);
            }
        }
}

// The mixed lines and a view of them with their tag index.
struct TIndexedLines {
    const std::vector<std::string> Lines = MixedLines();
    TTagLines Index;
    const TLineView View = ULineView::WithTagIndex(TLineView(Lines), Index);
};

TEST(LineView, IndexedViewsFindWhatThePlainSearchFinds) {
    const TIndexedLines indexed;
    const std::vector<std::string>& lines = indexed.Lines;
    const TLineView& all = indexed.View;
    ASSERT_EQ(all.TagLines(), &indexed.Index);
    const std::vector<const char*> tags = {"{Group}", "{/Group}", "{unit}", "{/Unit}", "{Event}", "{/Event}",
                                           "{Group",  "{Group} ", "x{Group}", "- {/Group}", ""};
    // A view that has an index keeps it.
    TTagLines unused;
    EXPECT_EQ(ULineView::WithTagIndex(all.Sub(3, 4), unused).TagLines(), &indexed.Index);
    for (const auto& [first, count] : std::vector<std::pair<size_t, size_t>>{{0, lines.size()}, {2, 6}, {11, 12}}) {
        SCOPED_TRACE("lines " + std::to_string(first) + " + " + std::to_string(count));
        ExpectSearchesAsPlain(lines, first, all.Sub(first, count), tags);
        ExpectSearchesAsPlain(lines, first, TLineView(lines).Sub(first, count), tags);
        // An index made over the part alone.
        TTagLines own;
        ExpectSearchesAsPlain(lines, first, ULineView::WithTagIndex(TLineView(lines).Sub(first, count), own), tags);
    }
}

// The marks, made over `view` for the tags in their order, find every
// record the search finds, from every start and by every index.
void ExpectMarksAsSearch(const TTagMarks& marks, const TLineView& view, const std::vector<const char*>& tags) {
    for (int32_t open = 0; open < int32_t(tags.size()); ++open)
        for (int32_t close = 0; close < int32_t(tags.size()); ++close) {
            SCOPED_TRACE(std::string(tags[size_t(open)]) + " " + tags[size_t(close)]);
            for (int32_t from = -2; from <= int32_t(view.size()) + 1; ++from) {
                int32_t searchedAt = from, markedAt = from;
                TLineView searched, marked;
                EXPECT_EQ(marks.NextRecord(open, close, markedAt, marked),
                          ULineView::NextRecord(view, tags[size_t(open)], tags[size_t(close)], searchedAt, searched));
                EXPECT_EQ(markedAt, searchedAt);
                EXPECT_EQ(marked.ToVector(), searched.ToVector());
            }
            for (int32_t index = -1; index < 6; ++index) {
                TLineView searched, marked;
                EXPECT_EQ(marks.FindRecord(open, close, index, marked),
                          ULineView::FindRecord(view, tags[size_t(open)], tags[size_t(close)], index, searched));
                EXPECT_EQ(marked.ToVector(), searched.ToVector());
            }
        }
}

TEST(LineView, TagMarksFindTheSameRecordsAsTheSearch) {
    const TIndexedLines indexed;
    const std::vector<const char*> tags = {"{Group}",  "{/Group}", "{Unit}",  "{/Unit}", "{Faction}", "{/Faction}",
                                           "{Event}",  "{/Event}", "{Group",  "{Group} ", "{Nothing}",
                                           "{g",       "{/e"};
    // Marks over the plain list, over an indexed view, over an indexed part,
    // and with tags that do not all begin with a brace; short tags and tags
    // in another case are compared as the search compares them.
    for (const TLineView& view : {TLineView(indexed.Lines), indexed.View, indexed.View.Sub(2, 14)}) {
        const TTagMarks marks(view, {"{Group}", "{/Group}", "{Unit}", "{/Unit}", "{Faction}", "{/Faction}", "{Event}",
                                     "{/Event}", "{Group", "{Group} ", "{Nothing}", "{g", "{/e"});
        const TTagMarks mixed(view, {"{Group}", "{/Group}", "{Unit}", "{/Unit}", "{Faction}", "{/Faction}", "{Event}",
                                     "{/Event}", "{Group", "{Group} ", "x{Group}"});
        ExpectMarksAsSearch(marks, view, tags);
        int32_t at = 0;
        TLineView record, searched;
        int32_t searchedAt = 0;
        EXPECT_EQ(mixed.NextRecord(10, 1, at, record),
                  ULineView::NextRecord(view, "x{Group}", "{/Group}", searchedAt, searched));
        EXPECT_EQ(at, searchedAt);
        EXPECT_EQ(record.ToVector(), searched.ToVector());
    }
}

TEST(LineView, TagMarksTakenFromSharedMarksFindTheSameRecordsAsTheSearch) {
    const TIndexedLines indexed;
    const TTagMarks whole(indexed.View, {"{Faction}", "{/Faction}", "{Group}", "{/Group}", "{Event}", "{/Event}",
                                         "{Unit}", "{/Unit}"});
    const TTagMarksShare share(whole);
    // Parts of the shared lines (taken from the shared marks), a part of the
    // lines without the index and one with an index of its own (marked
    // afresh); tags all among the shared ones, and a set with one that is not.
    TTagLines own;
    const std::vector<TLineView> views = {indexed.View, indexed.View.Sub(2, 14), indexed.View.Sub(11, 12),
                                          TLineView(indexed.Lines).Sub(2, 14),
                                          ULineView::WithTagIndex(TLineView(indexed.Lines).Sub(2, 14), own)};
    const std::vector<std::vector<const char*>> tagSets = {{"{Group}", "{/Group}", "{Event}", "{/Event}"},
                                                           {"{/Unit}", "{Unit}", "{Group}", "{/Group}"},
                                                           {"{Group}", "{/Group}", "{Group} ", "{Unit}"}};
    for (size_t v = 0; v < views.size(); ++v)
        for (const std::vector<const char*>& tags : tagSets) {
            SCOPED_TRACE("view " + std::to_string(v) + " " + tags[2]);
            const TLineView& view = views[v];
            ExpectMarksAsSearch(TTagMarks(view, {tags[0], tags[1], tags[2], tags[3]}), view, tags);
        }
}

TEST(LineView, ARecordWalkTakesTheRecordsTheSearchFindsInTurn) {
    const TIndexedLines indexed;
    const std::vector<std::string> tags = {"{Group}", "{/Group}", "{Unit}", "{/Unit}", "{Event}", "{/Event}",
                                           "{Group",  "{Group} ", "x{Group}", ""};
    // Over the plain list, the indexed view and indexed parts (a walk over an
    // index and the search over it), from every start.
    for (const TLineView& view : {TLineView(indexed.Lines), indexed.View, indexed.View.Sub(2, 14),
                                  indexed.View.Sub(11, 12)})
        for (const std::string& open : tags)
            for (const std::string& close : tags)
                for (int32_t from = -1; from <= int32_t(view.size()) + 1; ++from) {
                    SCOPED_TRACE(open + " " + close + " from " + std::to_string(from));
                    TRecordWalk walk(view, open, close, from);
                    int32_t at = from;
                    for (int32_t n = 0; n < 8; ++n) {
                        TLineView walked, searched;
                        const bool found = ULineView::NextRecord(view, open, close, at, searched);
                        ++at;
                        ASSERT_EQ(walk.Next(walked), found);
                        EXPECT_EQ(walked.Data(), searched.Data());
                        EXPECT_EQ(walked.size(), searched.size());
                        if (!found) break;
                    }
                }
}

// Lines kept as views of their text, with the index made while the text was
// split: the searches, the marks (made afresh and taken from shared ones)
// and the walks over them and over parts of them find what they find over
// the same lines kept as strings.
TEST(LineView, ViewsOfASplitTextFindWhatTheirStringsFind) {
    const std::vector<std::string> lines = MixedLines();
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    TTextLines split;
    TTagLines index;
    UGlobProc::SplitIndexedLines(text, split, index);
    ASSERT_EQ(split.ToVector(), lines);
    const TLineView all = TLineView(split).WithTagLines(&index);
    const std::vector<const char*> tags = {"{Group}", "{/Group}", "{unit}", "{/Unit}", "{Event}", "{/Event}", "{Group"};
    const TTagMarks whole(all, {"{Group}", "{/Group}", "{unit}", "{/Unit}", "{Event}", "{/Event}", "{Group"});
    for (const auto& [first, count] : std::vector<std::pair<size_t, size_t>>{{0, lines.size()}, {2, 6}, {11, 12}}) {
        SCOPED_TRACE("lines " + std::to_string(first) + " + " + std::to_string(count));
        const TLineView part = all.Sub(first, count);
        EXPECT_EQ(part.LinesFrom(index.Base()), first);
        ExpectSearchesAsPlain(lines, first, part, tags);
        ExpectSearchesAsPlain(lines, first, TLineView(split).Sub(first, count), tags);
        ExpectMarksAsSearch(TTagMarks(part, {tags[0], tags[1], tags[2], tags[3], tags[4], tags[5], tags[6]}), part,
                            tags);
        {
            const TTagMarksShare share(whole);
            ExpectMarksAsSearch(TTagMarks(part, {tags[2], tags[3], tags[0], tags[1]}), part,
                                {tags[2], tags[3], tags[0], tags[1]});
        }
        int32_t at = 0;
        const std::string open = "{Group}", close = "{/Group}";
        TRecordWalk walk(part, open, close, 0);
        for (int32_t n = 0; n < 4; ++n) {
            TLineView walked, searched;
            const bool found = ULineView::NextRecord(part, "{Group}", "{/Group}", at, searched);
            ++at;
            ASSERT_EQ(walk.Next(walked), found);
            EXPECT_EQ(walked.Data(), searched.Data());
            EXPECT_EQ(walked.ToVector(), searched.ToVector());
        }
    }
}

// The views of a kept text stay valid when the lines are moved, however
// short the text (a short string keeps its bytes inside itself).
TEST(LineView, MovedTextLinesKeepTheirViews) {
    for (const char* text : {"a\nb", "{Group}\r\n  1\r\n{/Group}\r\n", "x"}) {
        SCOPED_TRACE(text);
        std::vector<TTextLines> kept;
        std::vector<std::string> expected;
        {
            TTextLines lines;
            TTagLines index;
            UGlobProc::SplitIndexedLines(text, lines, index);
            expected = lines.ToVector();
            kept.push_back(std::move(lines));
        }
        kept.emplace_back();
        std::vector<std::string> read;
        for (const std::string_view line : TLineView(kept.front())) read.emplace_back(line);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(read, UPlatFiles::SplitLines(text));
    }
}

// A reader finds where a record lies in its block by subtracting the
// block's first line from the record's: that must count lines of the one
// list, for lists of strings and of views alike.
TEST(LineView, APartsPlaceInItsListIsCountedAcrossViews) {
    const std::vector<std::string> strings = {"{A}", "1", "{/A}", "{A}", "2", "{/A}", "3"};
    TTextLines texts;
    TTagLines index;
    UGlobProc::SplitIndexedLines("{A}\n1\n{/A}\n{A}\n2\n{/A}\n3", texts, index);
    for (const TLineView whole : {TLineView(strings), TLineView(texts)}) {
        for (size_t first = 0; first <= whole.size(); ++first) {
            const TLineView part = whole.Sub(first, 3);
            EXPECT_EQ(part.begin() - whole.begin(), std::ptrdiff_t(first));
            EXPECT_EQ(part.end() - part.begin(), std::ptrdiff_t(part.size()));
            EXPECT_EQ(part.begin() == whole.begin(), first == 0);
            size_t at = first;
            for (const std::string_view line : part) EXPECT_EQ(line, strings[at++]);
            EXPECT_EQ(at, first + part.size());
        }
    }
}

TEST(LineView, AnIndexMadeWhileSplittingIsTheIndexOfTheLines) {
    // The mixed lines, lines indented past a word of blanks (with a tab or a
    // control character after it) and blank ones, joined by every kind of
    // line end, with and without one at the end.
    std::vector<std::string> lines = MixedLines();
    lines.insert(lines.end(), {"          {Group}", "        \t{/Group}", "                ", "        ",
                               "         \x02 {Unit}", "        x {Unit}", "\x7F{Unit}", "\xA0{", "{"});
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (const bool lastEnded : {true, false}) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            if (i + 1 < lines.size() || lastEnded)
                text += lines[i] + ends[i % 3];
            else
                text += lines[i];
        TTextLines split;
        TTagLines splitIndex;
        UGlobProc::SplitIndexedLines(text, split, splitIndex);
        ASSERT_EQ(split.ToVector(), lines);
        TTagLines built;
        built.Build(TLineView(split));
        EXPECT_EQ(splitIndex.Base(), split.Lines().data());
        EXPECT_EQ(splitIndex.Lines(), built.Lines());
    }
}

TEST(LineView, ViewsOfNoListAndOfPartsOfAList) {
    EXPECT_FALSE(TLineView().Valid());
    EXPECT_FALSE(TLineView(static_cast<const std::vector<std::string>*>(nullptr)).Valid());
    const TLineView all(&Lines);
    ASSERT_TRUE(all.Valid());
    EXPECT_EQ(all.size(), Lines.size());
    const TLineView part = all.Sub(2, 3);
    EXPECT_EQ(part.ToVector(), std::vector<std::string>(Lines.begin() + 2, Lines.begin() + 5));
    EXPECT_EQ(all.Sub(15, 9).size(), 1u);
    EXPECT_EQ(all.Sub(99, 1).size(), 0u);
    EXPECT_THROW(part.at(3), std::out_of_range);
    EXPECT_EQ(part.at(2), "    {unit}");
}

} // namespace
