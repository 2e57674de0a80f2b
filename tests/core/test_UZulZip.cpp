// Zipped game files: what we write opens with Debian's unzip, what zip
// writes we read, and bad archives extract nothing without ending the run.
#include "LogLines.h"
#include "core/UGlobProc.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "support/TestSupport.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

using TestSupport::TTempDir;

namespace {

const std::string Password = UZulZip::DefaultArchivePassword;
const std::string GameText = "Game file\r\nTurn = 3\r\nLast line\r\n";

// Runs a shell command in a folder; its exit status.
int Shell(const std::string& folder, const std::string& command) {
    return std::system(("cd '" + folder + "' && " + command + " >/dev/null 2>&1").c_str());
}

class ZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetLogger(Log);
        // Private extraction folders go under a temporary folder of ours.
        if (const char* old = std::getenv("TMPDIR")) OldTmp = old;
        UPlatFiles::CreateDirs(Dir.File("tmp"));
        setenv("TMPDIR", Dir.File("tmp").c_str(), 1);
        Work = Dir.File("saves");
        UPlatFiles::CreateDirs(Work);
    }
    void TearDown() override {
        if (OldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", OldTmp.c_str(), 1);
        TestSupport::ResetLogger();
    }
    std::vector<std::string> LogBodies() const { return LogLines::Bodies(Log); }
    // Every private extraction folder is gone again.
    void ExpectNoPrivateFolderLeft() const { EXPECT_EQ(UPlatFiles::ListDir(Dir.File("tmp")).size(), 0u); }

    TTempDir Dir;
    std::string Log = Dir.File("main.log");
    std::string Work;
    std::string OldTmp;
};

const std::string NothingExtracted =
    LogLines::Expected(2, {"UZulZip.ExtractFromZip", "None or more than one extracted file"});

} // namespace

TEST_F(ZipTest, WrittenArchivesOpenWithUnzip) {
    const std::string file = Work + "/Game~ABC.tmp";
    UPlatFiles::WriteFile(file, GameText);
    ASSERT_TRUE(UZulZip::AddToZip(file, Work + "/Game~ABC.zip", Password, false));
    EXPECT_FALSE(UPlatFiles::FileExists(file)); // moved into the archive
    EXPECT_EQ(ZUProcUtils::DetectFileKind(Work + "/Game~ABC.zip"), ZUProcUtils::FileKindZip);

    // One encrypted member under the file's own name.
    EXPECT_EQ(Shell(Work, "unzip -P '" + Password + "' -d out Game~ABC.zip"), 0);
    EXPECT_EQ(TestSupport::ReadFile(Work + "/out/Game~ABC.tmp"), GameText);
    EXPECT_EQ(UPlatFiles::ListDir(Work + "/out").size(), 1u);
    // A wrong password fails the one-byte header check, or, once in 256
    // archives, passes it and fails the checksum, leaving scrambled data.
    EXPECT_NE(Shell(Work, "unzip -P wrong -d bad Game~ABC.zip"), 0);
    if (UPlatFiles::FileExists(Work + "/bad/Game~ABC.tmp")) {
        EXPECT_NE(TestSupport::ReadFile(Work + "/bad/Game~ABC.tmp"), GameText);
    }

    // With an empty password the member is stored without encryption.
    const std::string plain = Work + "/Open.tmp";
    UPlatFiles::WriteFile(plain, GameText);
    ASSERT_TRUE(UZulZip::AddToZip(plain, Work + "/Open.zip", "", true));
    EXPECT_TRUE(UPlatFiles::FileExists(plain)); // kept on request
    EXPECT_EQ(Shell(Work, "unzip -P wrong -d open Open.zip"), 0);
    EXPECT_EQ(TestSupport::ReadFile(Work + "/open/Open.tmp"), GameText);
    EXPECT_TRUE(LogBodies().empty());
}

namespace {

// A text of several packing pieces (1 MB each) and a part of one: lines that
// repeat with small changes, as in a game file.
std::string LongGameText() {
    std::string text;
    for (int i = 0; text.size() < 2'500'000; ++i) {
        text += "  Unit ";
        text += std::to_string(i);
        text += " = ";
        text += std::to_string(i * 7919 % 1000);
        text += "\r\n";
    }
    return text;
}

// The central directory record of an archive's first member, less its
// packed size and where its data lie: the system and version that made it,
// the version needed, flags, method, time, date, checksum, size, extra field
// and comment lengths, attributes and name.
std::string MemberRecord(const std::string& archive) {
    std::string data;
    UPlatFiles::ReadFile(archive, data);
    const auto u16 = [&data](size_t at) {
        return at + 2 <= data.size() ? uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 : 0u;
    };
    const auto u32 = [&u16](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const size_t end = data.rfind("PK\x05\x06");
    if (end == std::string::npos) return "no archive";
    const size_t at = u32(end + 16);
    if (data.compare(at, 4, "PK\x01\x02") != 0 || at + 46 > data.size()) return "no central directory";
    std::string record;
    for (const size_t field : {4, 6, 8, 10, 12, 14, 30, 32, 34, 36}) record += std::to_string(u16(at + field)) + " ";
    for (const size_t field : {16, 24, 38}) record += std::to_string(u32(at + field)) + " ";
    return record + data.substr(at + 46, u16(at + 28));
}

} // namespace

TEST_F(ZipTest, TextsSavedAndPackedFromMemoryAreTheMembersOfTheirFiles) {
    const std::string longText = LongGameText();
    struct Case {
        std::string name, text;
    };
    const Case cases[] = {{"Empty", ""}, {"Short", GameText}, {"Long", longText}};
    for (const Case& c : cases)
        for (const std::string& password : {Password, std::string()}) {
            SCOPED_TRACE(c.name + (password.empty() ? " without password" : " with password"));
            const std::string file = Work + "/" + c.name + ".tmp";
            const std::string packed = Work + "/Packed.hst", read = Work + "/Read.hst";
            UPlatFiles::DeleteFile(packed);
            UPlatFiles::DeleteFile(read);
            UPlatFiles::WriteFile(file, "an older text");
            ASSERT_TRUE(UZulZip::SaveTextToZip(file, c.text, packed, password, true));
            EXPECT_TRUE(TestSupport::ReadFile(file) == c.text); // written, and kept on request
            // The file packed by libzip, for comparison.
            ASSERT_TRUE(UZulZip::AddToZip(file, read, password, false));
            EXPECT_FALSE(UPlatFiles::FileExists(file));

            std::string text = "stale";
            EXPECT_TRUE(UZulZip::ReadZippedText(packed, password, text));
            EXPECT_TRUE(text == c.text) << text.size() << " bytes read of " << c.text.size();
            // The zip tool checks and unpacks it to the same bytes.
            EXPECT_EQ(Shell(Work, "unzip -tq -P '" + password + "' Packed.hst"), 0);
            UPlatFiles::RemoveTree(Work + "/out");
            EXPECT_EQ(Shell(Work, "unzip -q -P '" + password + "' -d out Packed.hst"), 0);
            EXPECT_TRUE(TestSupport::ReadFile(Work + "/out/" + c.name + ".tmp") == c.text);
            if (!password.empty()) {
                EXPECT_NE(Shell(Work, "unzip -tq -P wrong Packed.hst"), 0);
            }
            // Recorded as the member libzip makes from the file itself.
            const std::string record = MemberRecord(packed);
            EXPECT_EQ(record.substr(record.rfind(' ') + 1), c.name + ".tmp");
            EXPECT_EQ(record, MemberRecord(read));
        }
    EXPECT_TRUE(LogBodies().empty());
}

TEST_F(ZipTest, AddingAgainReplacesTheMember) {
    const std::string file = Work + "/Game.tmp";
    UPlatFiles::WriteFile(file, "first");
    ASSERT_TRUE(UZulZip::AddToZip(file, Work + "/Game.hst", Password, false));
    UPlatFiles::WriteFile(file, GameText);
    ASSERT_TRUE(UZulZip::AddToZip(file, Work + "/Game.hst", Password, false));
    std::string text;
    EXPECT_TRUE(UZulZip::ReadZippedText(Work + "/Game.hst", Password, text));
    EXPECT_EQ(text, GameText);
}

TEST_F(ZipTest, ArchivesOfTheZipToolAreRead) {
    UPlatFiles::WriteFile(Work + "/Game~ABC.tmp", GameText);
    ASSERT_EQ(Shell(Work, "zip -q -P '" + Password + "' Game~ABC.hst Game~ABC.tmp && rm Game~ABC.tmp"), 0);

    std::vector<std::string> lines = {"old"};
    EXPECT_TRUE(UGlobProc::LoadTextFile(Work + "/Game~ABC.hst", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Game file", "Turn = 3", "Last line"}));
    // Nothing is left beside the archive or in the temporary folder.
    EXPECT_EQ(ZUProcUtils::ListFiles(Work + "/*", true), Work + "/Game~ABC.hst");
    ExpectNoPrivateFolderLeft();
    EXPECT_TRUE(LogBodies().empty());
}

TEST_F(ZipTest, PlainAndMissingFilesThroughTheTextLoader) {
    UPlatFiles::WriteFile(Work + "/plain.txt", "a\rb\nc\r\n");
    std::vector<std::string> lines;
    EXPECT_FALSE(UGlobProc::LoadTextFile(Work + "/plain.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));

    lines = {"kept"};
    EXPECT_FALSE(UGlobProc::LoadTextFile(Work + "/missing.txt", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST_F(ZipTest, BadArchivesExtractNothingAndTheRunGoesOn) {
    UPlatFiles::WriteFile(Work + "/Game.tmp", GameText);
    ASSERT_TRUE(UZulZip::AddToZip(Work + "/Game.tmp", Work + "/Good.hst", Password, false));
    std::string archive;
    UPlatFiles::ReadFile(Work + "/Good.hst", archive);

    // Damage the compressed data after the local header: the checksum fails.
    std::string damaged = archive;
    for (size_t i = 60; i < 80 && i < damaged.size(); ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    UPlatFiles::WriteFile(Work + "/Damaged.hst", damaged);
    UPlatFiles::WriteFile(Work + "/Cut.hst", archive.substr(0, archive.size() / 2));
    UPlatFiles::WriteFile(Work + "/Garbage.hst", std::string("PK\x03\x04", 4) + "no archive at all");

    struct Case {
        std::string archive;
        std::string password;
    };
    const Case cases[] = {
        {"Good.hst", "wrong password"}, {"Good.hst", ""},          {"Damaged.hst", Password},
        {"Cut.hst", Password},          {"Garbage.hst", Password},
    };
    for (const auto& c : cases) {
        TestSupport::ResetLogger(Log);
        UPlatFiles::DeleteFile(Log);
        std::string text = "stale";
        EXPECT_FALSE(UZulZip::ReadZippedText(Work + "/" + c.archive, c.password, text)) << c.archive;
        EXPECT_EQ(text, "");
        EXPECT_FALSE(UZulZip::ExtractFromZip(Work + "/" + c.archive, c.password)) << c.archive;
        EXPECT_EQ(LogBodies(), (std::vector<std::string>{NothingExtracted, NothingExtracted})) << c.archive;
        EXPECT_FALSE(UPlatApp::TerminateRequested());
    }
    EXPECT_EQ(ZUProcUtils::ListFiles(Work + "/*.tmp", false), "");
    ExpectNoPrivateFolderLeft();

    // The text loader lets the failure reach its caller; the lines stay.
    std::vector<std::string> lines = {"old"};
    EXPECT_THROW(UGlobProc::LoadTextFile(Work + "/Damaged.hst", lines), UGlobProc::ETextFileError);
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
}

TEST_F(ZipTest, ExtractionNamesTheTextAfterTheArchive) {
    // A member written for another name still lands under the archive's name.
    UPlatFiles::WriteFile(Work + "/Game~ABC.tmp", GameText);
    ASSERT_TRUE(UZulZip::AddToZip(Work + "/Game~ABC.tmp", Work + "/Copy.hst", Password, false));
    // Stray ".tmp" files of interrupted saves neither block nor take its place.
    UPlatFiles::WriteFile(Work + "/Other.tmp", "stray");
    UPlatFiles::WriteFile(Work + "/Copy.tmp", "older stray");

    EXPECT_TRUE(UZulZip::ExtractFromZip(Work + "/Copy.hst", Password));
    EXPECT_EQ(TestSupport::ReadFile(Work + "/Copy.tmp"), GameText);
    EXPECT_EQ(TestSupport::ReadFile(Work + "/Other.tmp"), "stray");
    EXPECT_FALSE(UPlatFiles::FileExists(Work + "/Game~ABC.tmp"));
    ExpectNoPrivateFolderLeft();
    EXPECT_TRUE(LogBodies().empty());
}

TEST_F(ZipTest, ArchivesWithoutExactlyOneTextMember) {
    UPlatFiles::WriteFile(Work + "/a.tmp", "a");
    UPlatFiles::WriteFile(Work + "/b.tmp", "b");
    UPlatFiles::WriteFile(Work + "/c.txt", "c");
    ASSERT_EQ(Shell(Work, "zip -q -P '" + Password + "' Two.hst a.tmp b.tmp"), 0);
    ASSERT_EQ(Shell(Work, "zip -q -P '" + Password + "' None.hst c.txt"), 0);
    // A member name climbing out of the folder is unpacked without its folders.
    ASSERT_EQ(std::system(("python3 -c \"import zipfile; zipfile.ZipFile('" + Work +
                           "/Climb.hst', 'w').writestr('../../escape.tmp', 'x')\"")
                              .c_str()),
              0);

    EXPECT_FALSE(UZulZip::ExtractFromZip(Work + "/Two.hst", Password));
    EXPECT_FALSE(UZulZip::ExtractFromZip(Work + "/None.hst", Password));
    EXPECT_EQ(LogBodies(), (std::vector<std::string>{NothingExtracted, NothingExtracted}));
    EXPECT_FALSE(UPlatFiles::FileExists(Work + "/Two.tmp"));
    EXPECT_FALSE(UPlatFiles::FileExists(Work + "/None.tmp"));

    EXPECT_TRUE(UZulZip::ExtractFromZip(Work + "/Climb.hst", ""));
    EXPECT_EQ(TestSupport::ReadFile(Work + "/Climb.tmp"), "x");
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("escape.tmp")));
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.Path() + "/../escape.tmp"));
    ExpectNoPrivateFolderLeft();
}

TEST_F(ZipTest, AFailedAddKeepsTheFile) {
    const std::string file = Work + "/Game.tmp";
    UPlatFiles::WriteFile(file, GameText);
    UPlatFiles::WriteFile(Work + "/Plain.hst", "a plain game file, no archive");

    EXPECT_FALSE(UZulZip::AddToZip(file, Work + "/Plain.hst", Password, false));
    EXPECT_FALSE(UZulZip::AddToZip(file, Work + "/no/such/folder/Game.hst", Password, false));
    // The same with the text saved and packed from memory; a file that
    // cannot be written is no failure to add.
    EXPECT_FALSE(UZulZip::SaveTextToZip(file, GameText, Work + "/Plain.hst", Password, false));
    EXPECT_FALSE(UZulZip::SaveTextToZip(file, GameText, Work + "/no/such/folder/Game.hst", Password, false));
    EXPECT_FALSE(UZulZip::SaveTextToZip(Work + "/no/such/folder/Game.tmp", GameText, Work + "/Game.hst",
                                        Password, false));
    EXPECT_FALSE(UPlatFiles::FileExists(Work + "/Game.hst"));
    EXPECT_EQ(TestSupport::ReadFile(file), GameText);
    EXPECT_EQ(TestSupport::ReadFile(Work + "/Plain.hst"), "a plain game file, no archive");

    const auto bodies = LogBodies();
    ASSERT_EQ(bodies.size(), 4u);
    for (const auto& body : bodies)
        EXPECT_EQ(
            body.rfind(LogLines::Expected(2, {"UZulZip.AddToZip", "Unable to add file", file, "to archive"}),
                       0),
            0u)
            << body;
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST(ZipPassword, TheSharedPasswordIsSixtyThreeLettersAndDigits) {
    const std::string password = UZulZip::DefaultArchivePassword;
    EXPECT_EQ(password.size(), 63u);
    for (char c : password)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(UZulZip::ArchivePassword(), password);
}
