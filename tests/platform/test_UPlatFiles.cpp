#include "platform/UPlatFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
