// File, folder and operating-system utilities of ZUProcUtils and USysInfo.
#include "core/UGlobProc.h"
#include "core/USysInfo.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

using namespace ZUProcUtils;
using TestSupport::TTempDir;

namespace {

std::string Listing(std::initializer_list<std::string> paths) {
    std::string r;
    for (const auto& p : paths)
        r += (r.empty() ? "" : "\r\n") + p;
    return r;
}

// Points the desktop trash into a test folder for the life of the object.
class TTrashHere {
public:
    explicit TTrashHere(const std::string& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            FOld = old;
            FHad = true;
        }
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~TTrashHere() {
        if (FHad)
            setenv("XDG_DATA_HOME", FOld.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    std::string FOld;
    bool FHad = false;
};

} // namespace

TEST(FileUtilsListing, MasksSubFoldersAndOrder) {
    TTempDir dir;
    const std::string root = dir.Path();
    for (const char* name :
         {"c.txt", "B.ini", "a.ini", "ab.ini", "m/b.ini", "m/deep/z.ini", "M2/x.INI", "empty/n.txt"})
        dir.Write(name, "x");

    struct Case {
        std::string mask;
        bool sub;
        std::string expected;
    };
    const Case cases[] = {
        {root + "/*.ini", false, Listing({root + "/a.ini", root + "/ab.ini", root + "/B.ini"})},
        // Sub-folder listings stand where the sub-folder stands in the sorted order.
        {root + "/*.ini", true,
         Listing({root + "/a.ini", root + "/ab.ini", root + "/B.ini", root + "/m/b.ini",
                  root + "/m/deep/z.ini", root + "/M2/x.INI"})},
        {root + "/?.INI", false, Listing({root + "/a.ini", root + "/B.ini"})},
        {root + "/[b-c]*", false, Listing({root + "/B.ini", root + "/c.txt"})},
        {root + "\\m\\*.ini", false, Listing({root + "/m/b.ini"})},
        {root + "/*.dat", true, ""},
        {root + "/missing/*.ini", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListFiles(c.mask, c.sub), c.expected) << c.mask;
        EXPECT_EQ(UGlobProc::ListFiles(c.mask, c.sub), c.expected) << c.mask;
    }
}

TEST(FileUtilsKinds, SignaturesAreComparedExactly) {
    TTempDir dir;
    struct Case {
        std::string name;
        std::string content; // "-" for no file
        int32_t kind;
    };
    const Case cases[] = {
        {"missing", "-", FileKindMissing},
        {"empty", "", FileKindPlain},
        {"short", "PK", FileKindPlain},
        {"zip", std::string("PK\x03\x04\x14\x00", 6), FileKindZip},
        {"rar", std::string("Rar!\x1a\x07\x00", 7), FileKindRar},
        {"ace", std::string("\x01\x02\x03\x04\x05\x06\x07**ACE**\x10", 15), FileKindAce},
        // The same byte sums as the zip and ACE signatures, other bytes: plain.
        {"sum162", "()*' text", FileKindPlain},
        {"sum369", "12345674444449 text", FileKindPlain},
        {"text", "Speed = 12\r\n", FileKindPlain},
    };
    for (const auto& c : cases) {
        if (c.content != "-") dir.Write(c.name, c.content);
        EXPECT_EQ(DetectFileKind(dir.File(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(DetectFileKind(dir.Path()), FileKindMissing); // a folder is no file
}

TEST(FileUtilsFolders, RemovalReportsSuccessEvenWhenSomethingRemains) {
    TTempDir dir;
    dir.Write("flat/a.txt", "a");
    dir.Write("flat/b.txt", "b");
    EXPECT_TRUE(EmptyAndRemoveFolder(dir.File("flat"), false));
    EXPECT_FALSE(UPlatFiles::PathExists(dir.File("flat")));

    // Only the folder's own files go; a sub-folder keeps it alive, silently.
    dir.Write("nested/a.txt", "a");
    dir.Write("nested/sub/b.txt", "b");
    EXPECT_TRUE(EmptyAndRemoveFolder(dir.File("nested"), false));
    EXPECT_TRUE(UPlatFiles::PathExists(dir.File("nested")));
    EXPECT_FALSE(UPlatFiles::FileExists(dir.File("nested/a.txt")));
    EXPECT_TRUE(UPlatFiles::FileExists(dir.File("nested/sub/b.txt")));
    EXPECT_TRUE(EmptyAndRemoveFolder(dir.File("never"), false));

    // The whole tree goes, read-only files included.
    dir.Write("tree/a.txt", "a");
    const std::string locked = dir.Write("tree/sub/deeper/locked.txt", "b");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    EXPECT_TRUE(DeleteFolderTree(dir.File("tree")));
    EXPECT_FALSE(UPlatFiles::PathExists(dir.File("tree")));
    EXPECT_TRUE(DeleteFolderTree(dir.File("never")));
}

TEST(FileUtilsFolders, RecycledFilesLandInTheTrash) {
    TTempDir dir;
    TTrashHere trash(dir.File("data"));
    dir.Write("work/old.log", "1");
    dir.Write("work/new.log", "2");
    EXPECT_TRUE(EmptyAndRemoveFolder(dir.File("work"), true));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("data/Trash/files/old.log")), "1");
    EXPECT_EQ(TestSupport::ReadFile(dir.File("data/Trash/files/new.log")), "2");

    const std::string file = dir.Write("save.hst", "game");
    EXPECT_TRUE(RecycleFile(file));
    EXPECT_FALSE(UPlatFiles::FileExists(file));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("data/Trash/files/save.hst")), "game");
    EXPECT_FALSE(RecycleFile(file));
}

TEST(FileUtilsFiles, DeleteMoveCopyRename) {
    TTempDir dir;
    dir.Write("logs/a.log", "");
    dir.Write("logs/B.LOG", "");
    dir.Write("logs/keep.txt", "");
    dir.Write("logs/sub/c.log", "");
    EXPECT_TRUE(DeleteMatchingFiles(dir.File("logs/*.log")));
    EXPECT_EQ(ListFiles(dir.File("logs/*"), true),
              Listing({dir.File("logs/keep.txt"), dir.File("logs/sub/c.log")}));

    // Moving never replaces a file already in the folder.
    const std::string file = dir.Write("x.txt", "new");
    dir.Write("dest/x.txt", "old");
    EXPECT_FALSE(MoveFileToFolder(file, dir.File("dest")));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("dest/x.txt")), "old");
    EXPECT_FALSE(MoveFileToFolder(file, dir.File("other/"))); // no such folder
    UPlatFiles::CreateDirs(dir.File("other"));
    EXPECT_TRUE(MoveFileToFolder(file, dir.File("other/")));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("other/x.txt")), "new");
    EXPECT_FALSE(UPlatFiles::FileExists(file));

    EXPECT_FALSE(CopyFileTo(dir.File("other/x.txt"), dir.File("dest/x.txt"), false));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("dest/x.txt")), "old");
    EXPECT_TRUE(CopyFileTo(dir.File("other/x.txt"), dir.File("dest/x.txt"), true));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("dest/x.txt")), "new");

    ShellRename(dir.File("other/x.txt"), dir.File("other/y.txt"));
    EXPECT_EQ(TestSupport::ReadFile(dir.File("other/y.txt")), "new");
    ShellRename(dir.File("dest"), dir.File("dest2")); // files only
    EXPECT_TRUE(UPlatFiles::DirExists(dir.File("dest")));
}

TEST(FileUtilsSystem, OperatingSystemQueries) {
    EXPECT_TRUE(std::regex_match(GetWindowsVersion(), std::regex(".+ \\(version [^ ].*\\)")))
        << GetWindowsVersion();
    EXPECT_GT(ProcessWorkingSet(), 0);
    EXPECT_GT(ProcessMemory(), 0);

    TMemoryStatus status;
    MemoryStatus(status);
    EXPECT_GT(status.TotalPhys, 0);
    EXPECT_GT(status.AvailPhys, 0);
    EXPECT_LE(status.AvailPhys, status.TotalPhys);
    EXPECT_LE(status.AvailSwap, status.TotalSwap);
    EXPECT_GE(status.MemoryLoad, 0);
    EXPECT_LE(status.MemoryLoad, 100);

    // No display layer to switch modes with; ELF files carry no version block.
    EXPECT_FALSE(SetDisplayMode(1024, 768, false, -1, -1));
    EXPECT_EQ(USysInfo::FileVersionText("/bin/sh"), "");
}
