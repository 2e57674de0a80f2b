// A zipped game text read in memory is the text an extraction would leave:
// the single ".tmp" member, the first of the same name (case ignored), other
// members ignored; two ".tmp" files read nothing.
#include "LogLines.h"
#include "core/UGlobProc.h"
#include "core/ULineView.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatZip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ZipMembersTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetLogger(Log); }
    void TearDown() override { TestSupport::ResetLogger(); }
    // An archive of the given (member name, text) pairs, in that order.
    std::string Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members) {
        const std::string archive = Dir.File(name);
        for (const auto& [member, text] : members) {
            const std::string source = Dir.Write("source", text);
            std::string error;
            EXPECT_TRUE(UPlatZip::AddFile(archive, source, member, UZulZip::DefaultArchivePassword, error)) << error;
        }
        return archive;
    }

    TestSupport::TTempDir Dir;
    std::string Log = Dir.File("main.log");
};

} // namespace

TEST_F(ZipMembersTest, TheFirstTmpMemberOfItsNameIsReadAndOthersAreLeft) {
    const std::string big(200000, 'x');
    const std::string archive = Archive("Game.hst", {{"notes.txt", "not a game"},
                                                     {"Game.tmp", "first\r\n" + big},
                                                     {"old/GAME.TMP", "second"}});
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;
    EXPECT_EQ(UPlatZip::ReadFiles(archive, UZulZip::DefaultArchivePassword, "*.tmp", files, error), 1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, "Game.tmp");
    EXPECT_EQ(files[0].second, "first\r\n" + big);

    std::string text;
    EXPECT_TRUE(UZulZip::ReadZippedText(archive, UZulZip::DefaultArchivePassword, text));
    EXPECT_EQ(text, "first\r\n" + big);
    // The extraction leaves the same text.
    ASSERT_TRUE(UZulZip::ExtractFromZip(archive, UZulZip::DefaultArchivePassword));
    std::string extracted;
    ASSERT_TRUE(UPlatFiles::ReadFile(Dir.File("Game.tmp"), extracted));
    EXPECT_EQ(extracted, text);
    EXPECT_TRUE(LogLines::Bodies(Log).empty());
}

TEST_F(ZipMembersTest, TwoTmpMembersReadNothing) {
    const std::string archive = Archive("Two.hst", {{"a.tmp", "one"}, {"b.tmp", "two"}});
    std::string text = "stale";
    EXPECT_FALSE(UZulZip::ReadZippedText(archive, UZulZip::DefaultArchivePassword, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(LogLines::Bodies(Log),
              (std::vector<std::string>{LogLines::Expected(2, {"UZulZip.ExtractFromZip", "None or more than one extracted file"})}));
}

// A text read as lines while it is unpacked comes out as splitting the whole
// text gives it, however far the unpacking had got when a line was split:
// a text of many pieces, the tag lines indexed over the lines handed back.
// An archive of several ".tmp" members, of an archive, or damaged data gives
// no lines.
TEST_F(ZipMembersTest, LinesReadWhileUnpackedAreTheLinesOfTheWholeText) {
    std::string text;
    for (int i = 0; text.size() < (size_t(3) << 20); ++i) {
        text += std::string(size_t(i % 9), ' ') + (i % 5 == 0 ? "{Tag" : "Value = ") +
                std::to_string(i * 7919 % 100003);
        text += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    const std::string archive = Archive("Big.hst", {{"Big.tmp", text}});
    TTextLines expected;
    TTagLines expectedTags;
    UGlobProc::SplitIndexedLines(text, expected, expectedTags);

    TTextLines lines;
    TTagLines tags;
    ASSERT_TRUE(UZulZip::TryReadZippedLines(archive, UZulZip::DefaultArchivePassword, lines, tags));
    EXPECT_EQ(lines.ToVector(), expected.ToVector());
    EXPECT_EQ(tags.Lines(), expectedTags.Lines());
    EXPECT_EQ(tags.Base(), lines.Lines().data());

    std::string packed;
    ASSERT_TRUE(UPlatFiles::ReadFile(archive, packed));
    const std::string damaged = Dir.Write("Damaged.hst", packed.substr(0, packed.size() / 2) + "\x5A\xA5" +
                                                             packed.substr(packed.size() / 2 + 2));
    const std::string inner = Archive("Inner.hst", {{"Inner.tmp", packed}});
    for (const std::string& none :
         {Archive("Two.hst", {{"a.tmp", "one"}, {"b.tmp", "two"}}), inner, damaged}) {
        SCOPED_TRACE(none);
        TTextLines read;
        TTagLines readTags;
        EXPECT_FALSE(UZulZip::TryReadZippedLines(none, UZulZip::DefaultArchivePassword, read, readTags));
        EXPECT_TRUE(read.empty());
    }
    EXPECT_TRUE(LogLines::Bodies(Log).empty());
}
