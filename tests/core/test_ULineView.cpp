// The record search over line views finds the same records as the file
// parser's copying search, on nested, unclosed and mixed-case records; the
// tag marks find the same records as the search.
#include "core/UFileParser.h"
#include "core/ULineView.h"
#include "core/UTagMarks.h"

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

TEST(LineView, TagMarksFindTheSameRecordsAsTheSearch) {
    // Blank lines, a tag that starts another, one that ends in a blank and
    // one that no line holds.
    std::vector<std::string> lines = Lines;
    lines.insert(lines.end(), {"", "   ", "{Event}x", "\t", "{/event}", "{Group"});
    const std::vector<const char*> tags = {"{Group}",  "{/Group}", "{Unit}",  "{/Unit}", "{Faction}", "{/Faction}",
                                           "{Event}",  "{/Event}", "{Group",  "{Group} ", "{Nothing}"};
    const TTagMarks marks(lines, {"{Group}", "{/Group}", "{Unit}", "{/Unit}", "{Faction}", "{/Faction}", "{Event}",
                                  "{/Event}", "{Group", "{Group} ", "{Nothing}"});
    for (int32_t open = 0; open < int32_t(tags.size()); ++open)
        for (int32_t close = 0; close < int32_t(tags.size()); ++close) {
            SCOPED_TRACE(std::string(tags[size_t(open)]) + " " + tags[size_t(close)]);
            for (int32_t from = -2; from <= int32_t(lines.size()) + 1; ++from) {
                int32_t searchedAt = from, markedAt = from;
                TLineView searched, marked;
                EXPECT_EQ(marks.NextRecord(open, close, markedAt, marked),
                          ULineView::NextRecord(lines, tags[size_t(open)], tags[size_t(close)], searchedAt, searched));
                EXPECT_EQ(markedAt, searchedAt);
                EXPECT_EQ(marked.ToVector(), searched.ToVector());
            }
            for (int32_t index = 0; index < 6; ++index) {
                TLineView searched, marked;
                EXPECT_EQ(marks.FindRecord(open, close, index, marked),
                          ULineView::FindRecord(lines, tags[size_t(open)], tags[size_t(close)], index, searched));
                EXPECT_EQ(marked.ToVector(), searched.ToVector());
            }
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
