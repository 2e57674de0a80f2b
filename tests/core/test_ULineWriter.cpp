// The line writer: indentation by nesting depth, CR LF line ends, the lines
// handed out as a list, and blocks written as lists.
#include "core/ULineWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A block of three levels as the saved blocks nest: each level's lines two
// blanks deeper than its holder's; a text line keeps its own leading blanks.
void WriteNested(TLineWriter& out) {
    out.Line("{Outer}");
    out.Line(7);
    {
        const TLineWriter::TNested outer(out);
        out.Line("{Middle}");
        out.TextOrNull("");
        {
            const TLineWriter::TNested middle(out);
            out.Line("{Inner}");
            out.Line(" starts with a blank");
            out.Line(-12);
            out.Line("{/Inner}");
        }
        out.TextOrNull("named");
        out.Line("{/Middle}");
    }
    out.Line("{/Outer}");
}

TEST(LineWriter, NestedBlocksAreIndentedByDepthAndEndedByCrLf) {
    TLineWriter out;
    WriteNested(out);
    EXPECT_EQ(out.Text(), "{Outer}\r\n"
                          "7\r\n"
                          "  {Middle}\r\n"
                          "  NULL\r\n"
                          "    {Inner}\r\n"
                          "     starts with a blank\r\n"
                          "    -12\r\n"
                          "    {/Inner}\r\n"
                          "  named\r\n"
                          "  {/Middle}\r\n"
                          "{/Outer}\r\n");
    EXPECT_EQ(out.LineCount(), 11u);
    // The same lines as a list: each indented, none with its line end.
    EXPECT_EQ(out.Lines(), (std::vector<std::string>{"{Outer}", "7", "  {Middle}", "  NULL", "    {Inner}",
                                                     "     starts with a blank", "    -12", "    {/Inner}",
                                                     "  named", "  {/Middle}", "{/Outer}"}));
}

TEST(LineWriter, TheListIsTheTextCutAtEachLineEnd) {
    struct TCase {
        std::vector<std::string> Texts;
        std::string Text;
    };
    const std::vector<TCase> cases = {
        {{}, ""},
        {{""}, "\r\n"},
        {{"", ""}, "\r\n\r\n"},
        {{"a", "  b  ", "\t"}, "a\r\n  b  \r\n\t\r\n"},
        // A text that holds a line break is still one line of the list.
        {{"one\r\ntwo", "x"}, "one\r\ntwo\r\nx\r\n"},
    };
    for (const TCase& c : cases) {
        TLineWriter out;
        for (const std::string& text : c.Texts) out.Line(text);
        EXPECT_EQ(out.Text(), c.Text);
        EXPECT_EQ(out.Lines(), c.Texts);
        std::vector<std::string> list = {"kept"};
        out.AppendLinesTo(list);
        ASSERT_EQ(list.size(), c.Texts.size() + 1);
        EXPECT_EQ(list.front(), "kept");
    }
}

TEST(LineWriter, IntegersAreWrittenInDecimal) {
    TLineWriter out;
    for (int32_t value : {0, 5, -1, 1234567, INT32_MAX, INT32_MIN}) out.Line(value);
    EXPECT_EQ(out.Lines(),
              (std::vector<std::string>{"0", "5", "-1", "1234567", std::to_string(INT32_MAX),
                                        std::to_string(INT32_MIN)}));
}

TEST(LineWriter, ABlockWrittenAsAListTakesTheCurrentDepth) {
    TLineWriter out;
    out.Line("{Faction}");
    {
        const TLineWriter::TNested nested(out);
        out.Lines({"{Event}", "", "3", "{/Event}"});
    }
    out.Line("{/Faction}");
    EXPECT_EQ(out.Text(), "{Faction}\r\n  {Event}\r\n  \r\n  3\r\n  {/Event}\r\n{/Faction}\r\n");
    EXPECT_EQ(out.TakeText(), "{Faction}\r\n  {Event}\r\n  \r\n  3\r\n  {/Event}\r\n{/Faction}\r\n");
    EXPECT_EQ(out.LineCount(), 0u);
}

TEST(LineWriter, BlocksRecordedByOneWriterAreCopiedByAnotherAtTheSameDepthOnly) {
    // Each block writes its key's name; a written counter shows which
    // blocks were written rather than copied.
    const int first = 1, second = 2, third = 3;
    int written = 0;
    const auto block = [&written](TLineWriter& out, const int& key, const std::string& name) {
        out.Block(&key, [&] {
            ++written;
            out.Line("{" + name + "}");
            {
                const TLineWriter::TNested nested(out);
                out.Line(key);
            }
            out.Line("{/" + name + "}");
        });
    };
    TLineWriter source;
    TBlockCopies copies(source);
    source.RecordInto(copies);
    source.Line("{File}");
    {
        const TLineWriter::TNested nested(source);
        block(source, first, "A");
        block(source, second, "B");
    }
    source.Line("{/File}");
    ASSERT_EQ(written, 2);

    TLineWriter copy;
    copy.CopyFrom(copies);
    copy.Line("head");
    {
        const TLineWriter::TNested nested(copy);
        block(copy, second, "changed"); // copied: the recorded text stands
        block(copy, third, "C");        // never recorded: written
    }
    block(copy, first, "A"); // recorded one level deeper: written at this depth
    EXPECT_EQ(written, 4);
    EXPECT_EQ(copy.Text(), "head\r\n  {B}\r\n    2\r\n  {/B}\r\n  {C}\r\n    3\r\n  {/C}\r\n{A}\r\n  1\r\n{/A}\r\n");
    EXPECT_EQ(copy.Lines(), (std::vector<std::string>{"head", "  {B}", "    2", "  {/B}", "  {C}", "    3", "  {/C}",
                                                      "{A}", "  1", "{/A}"}));
    // Cleared, the writer starts a new text at depth 0 and still copies.
    copy.Clear();
    {
        const TLineWriter::TNested nested(copy);
        block(copy, first, "changed");
    }
    EXPECT_EQ(written, 4);
    EXPECT_EQ(copy.Lines(), (std::vector<std::string>{"  {A}", "    1", "  {/A}"}));

    // A copy that keeps only its text: the same text and line count, no
    // lines handed out.
    TLineWriter textOnly;
    textOnly.CopyFrom(copies);
    textOnly.TextOnly();
    textOnly.Line("head");
    {
        const TLineWriter::TNested nested(textOnly);
        block(textOnly, second, "changed");
        block(textOnly, third, "C");
    }
    block(textOnly, first, "A");
    textOnly.IntegerLines({5});
    EXPECT_EQ(written, 6);
    EXPECT_EQ(textOnly.Text(),
              "head\r\n  {B}\r\n    2\r\n  {/B}\r\n  {C}\r\n    3\r\n  {/C}\r\n{A}\r\n  1\r\n{/A}\r\n5\r\n");
    EXPECT_EQ(textOnly.LineCount(), 11u);
    EXPECT_TRUE(textOnly.Lines().empty());
    textOnly.Clear();
    EXPECT_EQ(textOnly.LineCount(), 0u);
    // A recording writer that keeps only its text is copied from by a copy
    // that keeps only its text; a copy that keeps its lines writes the block.
    TLineWriter textSource;
    TBlockCopies textCopies(textSource);
    textSource.RecordInto(textCopies);
    textSource.TextOnly();
    block(textSource, first, "A");
    EXPECT_TRUE(textSource.Lines().empty());
    for (const bool keepLines : {false, true}) {
        TLineWriter copy;
        copy.CopyFrom(textCopies);
        if (!keepLines) copy.TextOnly();
        written = 0;
        block(copy, first, "changed");
        EXPECT_EQ(written, keepLines ? 1 : 0);
        EXPECT_EQ(copy.Text(), keepLines ? "{changed}\r\n  1\r\n{/changed}\r\n" : "{A}\r\n  1\r\n{/A}\r\n");
    }
}

TEST(LineWriter, ACopyingWriterFindsEachBlockWhateverOrderItAsksInAndCopiesAKeysLastBlock) {
    // Six objects; the recording writes each as a block of its value, the
    // fourth twice (its first block is stale) and the fifth as an empty
    // block. Each case asks for some of them in its own order: the text is
    // the recorded blocks in that order, written only where never recorded.
    const int keys[6] = {0, 1, 2, 3, 4, 5};
    int value[6] = {10, 11, 12, 13, 14, 15};
    int written = 0;
    const auto block = [&](TLineWriter& out, int k) {
        out.Block(&keys[k], [&] {
            ++written;
            if (value[k] == 0) return;
            out.Line(std::string("{").append(std::to_string(k)).append("}"));
            out.Line(value[k]);
        });
    };
    // A recording writer that keeps its lines and one that keeps only its
    // text (copied from only by copies that keep only their text).
    TLineWriter source, textSource;
    TBlockCopies copies(source), textCopies(textSource);
    source.RecordInto(copies);
    textSource.RecordInto(textCopies);
    textSource.TextOnly();
    for (TLineWriter* recording : {&source, &textSource}) {
        value[3] = 99;
        block(*recording, 3);
        value[3] = 13;
        value[4] = 0;
        for (int k = 0; k < 5; ++k) block(*recording, k);
    }

    const std::vector<std::vector<int>> cases = {
        {0, 1, 2, 3, 4},    // the recorded order
        {0, 2, 4},          // some skipped
        {4, 3, 2, 1, 0},    // backwards
        {3, 3, 1, 1},       // asked twice
        {5, 0, 5, 1},       // one never recorded
    };
    for (const std::vector<int>& order : cases) {
        std::string expected;
        size_t lines = 0;
        for (int k : order)
            if (value[k] != 0) {
                expected.append("{").append(std::to_string(k)).append("}\r\n");
                expected.append(std::to_string(value[k])).append("\r\n");
                lines += 2;
            }
        // Lines kept, the text only, and copies referred to in the source;
        // the last two from the source that keeps only its text too.
        for (const int mode : {0, 1, 2, 3, 4}) {
            const bool textOnly = mode > 0;
            TLineWriter copy;
            copy.CopyFrom(mode < 3 ? copies : textCopies);
            if (mode == 1 || mode == 3) copy.TextOnly();
            if (mode == 2 || mode == 4) copy.ReferCopies();
            written = 0;
            // A value changed after the recording shows which blocks were copied.
            value[0] += 100;
            for (int k : order) block(copy, k);
            value[0] -= 100;
            int neverRecorded = 0;
            for (int k : order) neverRecorded += k == 5;
            std::string whole;
            for (const std::string_view piece : copy.Pieces()) whole.append(piece);
            EXPECT_EQ(whole, expected) << "order of " << order.size() << " starting " << order[0];
            if (mode != 2 && mode != 4) {
                EXPECT_EQ(copy.Text(), expected);
            }
            EXPECT_EQ(written, neverRecorded);
            EXPECT_EQ(copy.LineCount(), lines);
            if (!textOnly) {
                EXPECT_EQ(copy.Lines().size(), lines);
            }
        }
    }
}

} // namespace

TEST(LineWriter, RunsWrittenApartAndAppendedAreTheTextLinesAndBlocksOfOneWriter) {
    // Four objects written as blocks inside a nested run: the first at the
    // run's depth, the second one level deeper, the third twice (its later
    // block is the one copied) and the fourth empty. The same lines are
    // written into one writer and, run by run, into parts appended to
    // another; then a copying writer of each kind asks for every block.
    const int keys[4] = {0, 1, 2, 3};
    const auto block = [&](TLineWriter& out, int k, int value) {
        out.Block(&keys[k], [&] {
            if (k == 3) return;
            out.Line("{" + std::to_string(k) + "}");
            out.Line(value);
        });
    };
    // Each run: the blocks it writes, as key and value.
    const std::vector<std::vector<std::pair<int, int>>> runs = {
        {{0, 10}, {2, 20}}, {}, {{1, 11}, {3, 0}}, {{2, 21}}};
    const auto writeRun = [&](TLineWriter& out, const std::vector<std::pair<int, int>>& run) {
        for (const auto& [k, value] : run) {
            if (k != 1) {
                block(out, k, value);
                continue;
            }
            const TLineWriter::TNested deeper(out);
            block(out, k, value);
        }
    };
    for (const bool keepLines : {true, false}) {
        SCOPED_TRACE(keepLines ? "lines kept" : "text only");
        TLineWriter direct, joined;
        TBlockCopies directCopies(direct), joinedCopies(joined);
        for (TLineWriter* out : {&direct, &joined}) {
            out->RecordInto(out == &direct ? directCopies : joinedCopies);
            if (!keepLines) out->TextOnly();
            out->Line("{World}");
        }
        {
            const TLineWriter::TNested directNested(direct), joinedNested(joined);
            std::vector<std::unique_ptr<TLineWriter::TPart>> parts;
            for (const auto& run : runs) {
                writeRun(direct, run);
                parts.push_back(std::make_unique<TLineWriter::TPart>(joined));
                writeRun(parts.back()->Writer(), run);
            }
            for (std::unique_ptr<TLineWriter::TPart>& part : parts) joined.AppendPart(std::move(part));
        }
        for (TLineWriter* out : {&direct, &joined}) out->Line("{/World}");
        // Appended parts are copied where the lines are kept, else referred to.
        std::string whole;
        for (const std::string_view piece : joined.Pieces()) whole.append(piece);
        EXPECT_EQ(whole, direct.Text());
        EXPECT_EQ(joined.Text() == direct.Text(), keepLines);
        EXPECT_EQ(joined.LineCount(), direct.LineCount());
        EXPECT_EQ(joined.Lines(), direct.Lines());

        // Copies at the depths the blocks were written at.
        for (const int mode : {0, 1, 2}) {
            std::string copied[2];
            for (const int from : {0, 1}) {
                TLineWriter copy;
                copy.CopyFrom(from == 0 ? directCopies : joinedCopies);
                if (mode == 1) copy.TextOnly();
                if (mode == 2) copy.ReferCopies();
                const TLineWriter::TNested nested(copy);
                writeRun(copy, {{3, 0}, {2, -1}, {0, -1}, {1, -1}});
                for (const std::string_view piece : copy.Pieces()) copied[from].append(piece);
            }
            EXPECT_EQ(copied[1], copied[0]) << "mode " << mode;
            // Copied where the recording keeps what the copy needs.
            const bool copies = keepLines || mode > 0;
            EXPECT_EQ(copied[0].find("-1") == std::string::npos, copies) << "mode " << mode;
        }
        EXPECT_EQ(joined.TakeText(), direct.Text());
    }
}

TEST(LineWriter, LongLinesAndDeepBlocksKeepTheirIndentationAndLineEnds) {
    // Texts and integers, short and long, at depths from none to deeper
    // than any saved file nests: each line is its indentation, its text
    // and CR LF.
    const std::vector<std::string> texts = {"", "x", std::string(100, 'a'), std::string(300, 'b')};
    const std::vector<int32_t> values = {0, -7, INT32_MIN};
    TLineWriter out;
    std::string expected;
    std::vector<std::unique_ptr<TLineWriter::TNested>> levels;
    for (int32_t depth = 0; depth <= 70; ++depth) {
        const std::string indent(size_t(2 * depth), ' ');
        for (const std::string& text : texts) {
            out.Line(text);
            expected += indent + text + "\r\n";
        }
        for (const int32_t value : values) {
            out.Line(value);
            expected += indent + std::to_string(value) + "\r\n";
        }
        levels.push_back(std::make_unique<TLineWriter::TNested>(out));
    }
    EXPECT_EQ(out.Text(), expected);
    EXPECT_EQ(out.LineCount(), 71u * (texts.size() + values.size()));
}

TEST(LineWriter, IntegerListsAreTheLinesOfTheirIntegers) {
    // Lists long enough to be added in several parts, at depths from none to
    // deeper than lines put together on the stack allow: the same text and
    // lines as one Line call for each integer.
    std::vector<int32_t> values;
    for (int32_t i = 0; i < 150; ++i) values.push_back(i % 3 == 0 ? INT32_MIN + i : i * 7919 - 500000);
    TLineWriter listed, single;
    std::vector<std::unique_ptr<TLineWriter::TNested>> levels;
    for (int32_t depth = 0; depth <= 70; ++depth) {
        listed.IntegerLines(values.data(), values.size());
        listed.IntegerLines({INT32_MAX, 0});
        listed.IntegerLines(values.data(), 0);
        for (const int32_t value : values) single.Line(value);
        single.Line(INT32_MAX);
        single.Line(0);
        listed.Line("{Next}");
        single.Line("{Next}");
        levels.push_back(std::make_unique<TLineWriter::TNested>(listed));
        levels.push_back(std::make_unique<TLineWriter::TNested>(single));
    }
    EXPECT_EQ(listed.Text(), single.Text());
    EXPECT_EQ(listed.Lines(), single.Lines());
    EXPECT_EQ(listed.LineCount(), 71u * (values.size() + 3));
}

TEST(LineWriter, AJoinedLineIsTheLineOfItsPiecesPutTogether) {
    // Pieces that make short lines and lines too long to be put together on
    // the stack, at depths from none to deeper than such lines allow: the
    // same text and lines as one Line call for the pieces joined.
    const std::string longPiece(90, 'l');
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"Key", "=", "12"},
        {"", "x", ""},
        {"DynGraphics=", longPiece},
        {longPiece, "=", longPiece},
    };
    const std::vector<int32_t> values = {0, -1, 42, INT32_MIN, INT32_MAX};
    TLineWriter joined, single;
    std::vector<std::unique_ptr<TLineWriter::TNested>> levels;
    for (int32_t depth = 0; depth <= 70; depth += 3) {
        for (const std::vector<std::string>& pieces : cases) {
            std::string whole;
            for (const std::string& piece : pieces) whole += piece;
            switch (pieces.size()) {
            case 0: joined.JoinedLine({}); break;
            case 1: joined.JoinedLine({pieces[0]}); break;
            case 2: joined.JoinedLine({pieces[0], pieces[1]}); break;
            default: joined.JoinedLine({pieces[0], pieces[1], pieces[2]}); break;
            }
            single.Line(whole);
        }
        for (const int32_t value : values) {
            joined.JoinedLine({"Value", "=", TLineWriter::TDigits(value)});
            single.Line("Value=" + std::to_string(value));
        }
        levels.push_back(std::make_unique<TLineWriter::TNested>(joined));
        levels.push_back(std::make_unique<TLineWriter::TNested>(single));
    }
    EXPECT_EQ(joined.Text(), single.Text());
    EXPECT_EQ(joined.Lines(), single.Lines());
    EXPECT_EQ(joined.LineCount(), single.LineCount());
}
