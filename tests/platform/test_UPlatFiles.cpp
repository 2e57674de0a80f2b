#include "platform/UPlatFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace UPlatFiles;

TEST(PlatFiles, FindsNamesWhateverTheirCaseAndAcceptsBackslashes) {
    TestSupport::TTempDir dir;
    dir.Write("GameData/Terrains/Clear.ini", "x");
    std::string asWritten = dir.Path() + "\\gamedata\\TERRAINS\\clear.INI";
    EXPECT_TRUE(FileExists(asWritten));
    EXPECT_EQ(ResolvePath(asWritten), dir.Path() + "/GameData/Terrains/Clear.ini");
    EXPECT_TRUE(DirExists(dir.Path() + "/GAMEDATA"));
    std::string data;
    EXPECT_TRUE(ReadFile(asWritten, data));
    EXPECT_EQ(data, "x");
    // A missing tail keeps the fixed prefix, so new files land in the existing folder.
    EXPECT_EQ(ResolvePath(dir.Path() + "/gamedata/New.txt"), dir.Path() + "/GameData/New.txt");
    EXPECT_FALSE(FileExists(dir.Path() + "/gamedata/none.ini"));
}

TEST(PlatFiles, ListingIsSortedWithCaseIgnored) {
    TestSupport::TTempDir dir;
    for (auto n : {"b.ini", "A.ini", "c.INI", "_x.ini"}) dir.Write(n, "");
    dir.Write("Sub/z.ini", "");
    std::vector<std::string> names;
    for (auto& e : ListDir(dir.Path())) names.push_back(e.Name + (e.IsDir ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"A.ini", "b.ini", "c.INI", "Sub/", "_x.ini"}));
}

TEST(PlatFiles, MaskMatching) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    const Case cases[] = {
        {"General.opt", "*.opt", true},   {"General.OPT", "*.opt", true},  {"General.opts", "*.opt", false},
        {"a.ini", "?.ini", true},         {"ab.ini", "?.ini", false},      {"b.ini", "[a-c].ini", true},
        {"D.ini", "[a-c].ini", false},    {"d.ini", "[!a-c].ini", true},   {"noext", "*.*", true},
        {"LocalStrings_fr.csv", "LocalStrings*.csv", true},
    };
    for (auto& c : cases) EXPECT_EQ(MatchMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(PlatFiles, LinesSplitAtEveryKindOfLineEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

namespace {
// The lines of a text, read one byte after the other.
std::vector<std::string> BytewiseLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        start = i;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}
} // namespace

// The text is looked at in blocks of bytes: line ends of every kind before,
// on and across the edges of the blocks, and texts that end on any of them.
TEST(PlatFiles, LineEndsSplitAlikeWhereverTheyFall) {
    const char* const ends[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n", "\n\n"};
    for (size_t at = 0; at < 140; ++at)
        for (const char* end : ends)
            for (const char* tail : {"", "x", "\r", "  {Tag}\r\nz", "\r\n\t {c}\n\xA4{\n\x01{"}) {
                std::string text(at, 'a');
                for (size_t i = 5; i < at; i += 23) text[i] = '\n';
                text += end;
                text += std::string(at * 7 % 150, ' ') + "{b}" + tail;
                const std::vector<std::string> expected = BytewiseLines(text);
                EXPECT_EQ(SplitLines(text), expected) << at << " " << int(end[0]);
                std::vector<uint32_t> marked;
                EXPECT_EQ(SplitLines(text, '{', marked), expected);
                std::vector<uint32_t> braces;
                for (size_t i = 0; i < expected.size(); ++i) {
                    const std::string& line = expected[i];
                    size_t first = 0;
                    while (first < line.size() && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
                    if (first < line.size() && line[first] == '{') braces.push_back(uint32_t(i));
                }
                EXPECT_EQ(marked, braces) << at;
                std::vector<std::string> lines, spare;
                SplitLinesInto(text, lines, spare);
                EXPECT_EQ(lines, expected);
                // The text coming in pieces of any size, a line end or a
                // block's edge falling between two of them.
                for (const size_t piece : {size_t(1), size_t(63), size_t(65), size_t(130)}) {
                    TLineViewSplitter split(text.data(), '{', 0);
                    for (size_t fed = piece; fed < text.size(); fed += piece)
                        split.Feed(fed);
                    split.Finish(text.size());
                    EXPECT_EQ(std::vector<std::string>(split.Lines.begin(), split.Lines.end()), expected)
                        << piece;
                    EXPECT_EQ(split.Marked, braces) << piece;
                }
            }
}

// Lines of every length up to several blocks, each with another kind of end
// (a CR LF across the blocks' edges too), in a text long enough that the
// line ends are counted over many blocks: each line is copied whole, and
// the list is made at its final size (the lines were counted right).
TEST(PlatFiles, LinesOfEveryLengthAreCopiedWhole) {
    const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r\n"};
    for (const char* last : {"", "\r", "\n", "tail"}) {
        std::string text;
        for (size_t length = 0; length <= 300; ++length) {
            for (size_t i = 0; i < length; ++i) text += char(i % 7 == 3 ? ' ' : 'a' + (length + i) % 26);
            text += ends[length % 5];
        }
        text += last;
        const std::vector<std::string> expected = BytewiseLines(text);
        const std::vector<std::string> lines = SplitLines(text);
        EXPECT_EQ(lines, expected) << last;
        EXPECT_EQ(lines.capacity(), expected.size()) << last;
        std::vector<uint32_t> marked;
        const std::vector<std::string> indexed = SplitLines(text, '{', marked);
        EXPECT_EQ(indexed, expected) << last;
        EXPECT_EQ(indexed.capacity(), expected.size()) << last;
    }
}

TEST(PlatFiles, WholeFileReads) {
    TestSupport::TTempDir dir;
    dir.Write("Data/Unit.ini", "UID = 1\r\n");
    dir.Write("Data/Empty.ini", "");
    ASSERT_EQ(::symlink((dir.Path() + "/Loop").c_str(), (dir.Path() + "/Loop").c_str()), 0);
    struct Case {
        std::string path;
        TReadResult result;
        std::string data;
    };
    const Case cases[] = {
        {dir.Path() + "/Data/Unit.ini", TReadResult::Read, "UID = 1\r\n"},
        {dir.Path() + "\\DATA\\unit.INI", TReadResult::Read, "UID = 1\r\n"},
        {dir.Path() + "/Data/Empty.ini", TReadResult::Read, ""},
        {"/proc/self/stat", TReadResult::Read, "*"}, // no size: read to its end
        {dir.Path() + "/Data/None.ini", TReadResult::Missing, ""},
        {dir.Path() + "/Data", TReadResult::Missing, ""}, // a folder is no file
        {dir.Path() + "/Data/Unit.ini/x", TReadResult::Missing, ""},
        {"", TReadResult::Missing, ""},
        {dir.Path() + "/Loop", TReadResult::Failed, ""}, // there, but it cannot be opened
    };
    std::string data = "stale";
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWhole(c.path, data), c.result) << c.path;
        if (c.data == "*")
            EXPECT_FALSE(data.empty()) << c.path;
        else
            EXPECT_EQ(data, c.data) << c.path;
    }
    EXPECT_TRUE(ReadFileHead(dir.Path() + "/data/UNIT.ini", 3, data));
    EXPECT_EQ(data, "UID");
    EXPECT_FALSE(ReadFileHead(dir.Path() + "/Data", 3, data));
}

// FileHolds answers as reading the file whole and comparing would, also for
// a text longer than the pieces it compares and a difference in a later piece.
TEST(PlatFiles, AFileHoldsATextOnlyWhenReadingItWholeGivesThatText) {
    TestSupport::TTempDir dir;
    std::string large(700000, 'a');
    for (size_t i = 0; i < large.size(); i += 97) large[i] = char('0' + i % 10);
    std::string lateChange = large;
    lateChange[large.size() - 3] = 'x';
    dir.Write("Data/Unit.ini", "UID = 1\r\n");
    dir.Write("Data/Empty.ini", "");
    dir.Write("Data/Large.txt", large);
    struct Case {
        std::string path, text;
        bool holds;
    };
    const Case cases[] = {
        {dir.Path() + "/Data/Unit.ini", "UID = 1\r\n", true},
        {dir.Path() + "\\DATA\\unit.INI", "UID = 1\r\n", true},
        {dir.Path() + "/Data/Unit.ini", "UID = 2\r\n", false},
        {dir.Path() + "/Data/Unit.ini", "UID = 1\r", false},
        {dir.Path() + "/Data/Unit.ini", "UID = 1\r\n\r\n", false},
        {dir.Path() + "/Data/Unit.ini", "", false},
        {dir.Path() + "/Data/Empty.ini", "", true},
        {dir.Path() + "/Data/Empty.ini", "x", false},
        {dir.Path() + "/Data/Large.txt", large, true},
        {dir.Path() + "/Data/Large.txt", lateChange, false},
        {dir.Path() + "/Data/Large.txt", large.substr(0, large.size() - 1), false},
        {dir.Path() + "/Data/None.ini", "", false},
        {dir.Path() + "/Data", "", false},
        {"", "", false},
    };
    std::string data;
    for (const auto& c : cases) {
        EXPECT_EQ(FileHolds(c.path, c.text), c.holds) << c.path << " " << c.text.size();
        // The same answer as the whole read.
        EXPECT_EQ(ReadWhole(c.path, data) == TReadResult::Read && data == c.text, c.holds) << c.path;
    }
    // A file without size is compared to its end.
    ASSERT_EQ(ReadWhole("/proc/self/cmdline", data), TReadResult::Read);
    EXPECT_TRUE(FileHolds("/proc/self/cmdline", data));
    EXPECT_FALSE(FileHolds("/proc/self/cmdline", data + "x"));
}

TEST(PlatFiles, NamesAddedToAFolderAreFoundAtOnceWhateverTheirCase) {
    // The listings kept for case-insensitive look-ups never hide a new file,
    // even one made within the resolution of the folder's time stamp.
    TestSupport::TTempDir dir;
    dir.Write("Folder/First.ini", "1");
    EXPECT_TRUE(FileExists(dir.Path() + "/folder/FIRST.INI"));
    for (int i = 0; i < 20; ++i) {
        const std::string name = "New" + std::to_string(i) + ".ini";
        dir.Write("Folder/" + name, "x");
        EXPECT_TRUE(FileExists(dir.Path() + "/FOLDER/new" + std::to_string(i) + ".INI")) << name;
    }
    DeleteFile(dir.Path() + "/Folder/First.ini");
    EXPECT_FALSE(FileExists(dir.Path() + "/folder/first.ini"));
}

TEST(PlatFiles, SplittingIntoListsReusesTheirStrings) {
    std::vector<std::string> lines = {"old", "lines", "more", "than", "needed"};
    std::vector<std::string> spare;
    SplitLinesInto("a\r\nb\rc", lines, spare);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(spare.size(), 2u);
    SplitLinesInto("1\n2\n3\n4\n5\n6\n", lines, spare);
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(spare.empty());
    SplitLinesInto("", lines, spare);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(spare.size(), 6u);
}


// A synced write either leaves the whole text or says why it failed: the
// system's own words for an unwritable place and for an injected full disk;
// a checked copy holds the source's bytes, and a failed one leaves nothing.
TEST(PlatFiles, SyncedWritesAndCopiesAreWholeOrFailWithTheSystemsReason) {
    TestSupport::TTempDir dir;
    std::string reason;
    ASSERT_TRUE(WriteFileSynced(dir.File("a.txt"), {"one ", "two"}, &reason));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("a.txt")), "one two");
    ASSERT_TRUE(CopyFileSynced(dir.File("a.txt"), dir.File("b.txt"), &reason));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("b.txt")), "one two");

    CreateDirs(dir.File("folder"));
    EXPECT_FALSE(WriteFileSynced(dir.File("folder"), {"x"}, &reason));
    EXPECT_EQ(reason, ErrorText(EISDIR));
    EXPECT_FALSE(CopyFileSynced(dir.File("missing.txt"), dir.File("c.txt"), &reason));
    EXPECT_EQ(reason, ErrorText(ENOENT));

    SyncedWriteFault = [](const std::string& path) { return path.ends_with("c.txt") ? ENOSPC : 0; };
    EXPECT_FALSE(CopyFileSynced(dir.File("a.txt"), dir.File("c.txt"), &reason));
    SyncedWriteFault = nullptr;
    EXPECT_EQ(reason, "No space left on device");
    EXPECT_FALSE(PathExists(dir.File("c.txt")));
}

// A folder is held by one lock at a time, also within one process, until
// the holder lets it go.
TEST(PlatFiles, AFolderLockIsHeldByOneHolderAtATime) {
    TestSupport::TTempDir dir;
    {
        const TFileLock first(dir.Path());
        ASSERT_TRUE(first.Held()) << first.Reason();
        const TFileLock second(dir.Path());
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Reason(), "held by another process");
    }
    EXPECT_TRUE(TFileLock(dir.Path()).Held());
    const TFileLock missing(dir.File("gone"));
    EXPECT_FALSE(missing.Held());
    EXPECT_EQ(missing.Reason(), ErrorText(ENOENT));
}
