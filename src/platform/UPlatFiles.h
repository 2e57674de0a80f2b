// Files and folders for the engine. Every path that reaches the file system
// passes through here: backslashes become '/', and a name that does not exist
// as written is looked up whatever the case of each of its components, so
// module data written on case-insensitive systems loads unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace UPlatFiles {

struct TDirEntry {
    std::string Name; // name inside the folder, as the file system spells it
    bool IsDir = false;
    // The entry is a symbolic link (IsDir tells what it leads to).
    bool IsLink = false;
};

// Backslashes to '/'.
std::string NormalizePath(const std::string& path);
// The existing path that matches `path` with case ignored per component; when
// nothing matches, the normalised path itself (with the matched prefix fixed).
std::string ResolvePath(const std::string& path);
// The absolute path of an existing file or folder (found with case ignored)
// with "." and ".." settled and every link followed; empty when it does not
// exist.
std::string RealPath(const std::string& path);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
bool PathExists(const std::string& path);

// Entries of a folder, "." and ".." left out, sorted by name with case ignored
// (ASCII), so that every machine lists in the same order.
std::vector<TDirEntry> ListDir(const std::string& folder);
// Case-insensitive mask test with '*', '?' and bracketed sets ("[a-c]", "[!x]").
bool MatchMask(const std::string& name, const std::string& mask);

// What became of a whole-file read.
enum class TReadResult {
    Read,    // the file's bytes are in the buffer
    Missing, // no regular file of that name (in any case)
    Failed,  // the file is there but could not be opened or read
};
// Reads a regular file whole into `data`, whose memory is reused: one open,
// the size from the open handle, one read, one close. A name that exists as
// written costs no look-up of its case. `data` is empty unless Read.
TReadResult ReadWhole(const std::string& path, std::string& data);
// ReadWhole; true when the file was read.
bool ReadFile(const std::string& path, std::string& data);
// The first `count` bytes of a regular file (fewer when it is shorter).
bool ReadFileHead(const std::string& path, size_t count, std::string& data);
// Whether ReadWhole would read exactly the text from the file, found by
// comparing the file piece by piece with the text rather than reading it
// whole.
bool FileHolds(const std::string& path, std::string_view text);
// Reads a text file into lines split at CR LF, CR or LF (no line for a final
// line end).
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
// Splits a text into lines the same way.
std::vector<std::string> SplitLines(std::string_view text);
// Where the text starts past its leading blanks and control characters
// (byte values up to 32); `size` when it holds nothing else.
size_t VisibleStart(const char* text, size_t size);
// SplitLines, and the numbers of the lines whose first byte that is no
// blank or control character (byte values up to 32) is `mark`, ascending,
// into `marked`: found while each line is at hand rather than in a second
// pass over the lines.
std::vector<std::string> SplitLines(std::string_view text, char mark, std::vector<uint32_t>& marked);
// The same lines and marks, each line a view of the text, which must
// outlive the views: a file's lines cost no copy of their text.
std::vector<std::string_view> SplitLineViews(std::string_view text, char mark, std::vector<uint32_t>& marked);
// SplitLineViews over a text that comes in order, as it is unpacked: the
// lines whose bytes are all in place are split as they come (Feed), the
// rest once the text's size is known (Finish), to the same lines and marks.
// The text stays where it is, and the bytes given to Feed stay as they are.
class TLineViewSplitter {
public:
    // `lines`: about how many lines are to come (room made at once).
    TLineViewSplitter(const char* text, char mark, size_t lines);
    ~TLineViewSplitter();
    TLineViewSplitter(const TLineViewSplitter&) = delete;
    TLineViewSplitter& operator=(const TLineViewSplitter&) = delete;
    // The bytes before `available` are in place (more may follow).
    void Feed(size_t available);
    // The text ends at `size`, at or past what was fed.
    void Finish(size_t size);
    std::vector<std::string_view> Lines;
    std::vector<uint32_t> Marked;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
// Splits a text into `lines` the same way, reusing the strings (and their
// memory) that `lines` and `spare` hold: the lines left over go to `spare`,
// from which later splits take them again. A file's lines then cost no
// allocation once lines of their length have been seen.
void SplitLinesInto(std::string_view text, std::vector<std::string>& lines, std::vector<std::string>& spare);
bool WriteFile(const std::string& path, const std::string& data);
// The file that holds the pieces one after the other.
bool WriteFile(const std::string& path, const std::vector<std::string_view>& pieces);
bool AppendFile(const std::string& path, const std::string& data);
// A file written whole and flushed to the disk before the answer: created
// anew (a file of that name is replaced), the pieces written one after the
// other, synced and closed. False, with the system's reason in `reason`
// ("No space left on device", "Permission denied"), when any step failed;
// the part written is left for the caller to remove.
bool WriteFileSynced(const std::string& path, const std::vector<std::string_view>& pieces,
                     std::string* reason = nullptr);
// A copy made with WriteFileSynced and checked: it holds as many bytes as
// the source. False with the reason otherwise (the copy is removed).
bool CopyFileSynced(const std::string& from, const std::string& to, std::string* reason = nullptr);
// A second name for the file (a hard link): the same bytes at no cost, as
// long as neither name is written in place. False with the reason (a file
// system without links among them); the seam below applies.
bool LinkFile(const std::string& from, const std::string& to, std::string* reason = nullptr);
// An existing file or folder flushed to the disk (a folder: the names in
// it, after renames). False with the reason.
bool SyncPath(const std::string& path, std::string* reason = nullptr);
// The file or folder carries the immutable or the append-only attribute,
// which stops its renaming and deletion (also by the superuser): false
// where the file system keeps no such attributes.
bool IsImmutable(const std::string& path);
// The path itself is a symbolic link (whatever it leads to).
bool IsLink(const std::string& path);
// The system's text for an error number.
std::string ErrorText(int error);
// Tests make a synced write fail: when set, it is called with the path at
// the start of each WriteFileSynced (also within CopyFileSynced), LinkFile
// and SyncPath; an error number other than 0 fails that call with it.
inline int (*SyncedWriteFault)(const std::string& path) = nullptr;
bool DeleteFile(const std::string& path);
bool CreateDirs(const std::string& path);
bool RemoveDir(const std::string& path);        // empty folder only
bool RemoveTree(const std::string& path);       // folder and everything in it
bool CopyFile(const std::string& from, const std::string& to, bool overwrite);
// False with the system's reason in `reason` when given.
bool RenamePath(const std::string& from, const std::string& to, std::string* reason = nullptr);
// Moves a file to the desktop trash (~/.local/share/Trash).
bool MoveToTrash(const std::string& path);
int64_t FileSize(const std::string& path); // -1 when missing
// The size in bytes and the last modification time (nanoseconds since the
// epoch) of a file or folder; false, both -1, when it does not exist.
bool FileStamp(const std::string& path, int64_t& size, int64_t& modified);
// A new folder under the system temporary folder that only this user can
// enter; empty when none could be made. The caller removes it (RemoveTree).
std::string CreateTempDir();

// An advisory lock (flock) on a file or a folder, held by this process until
// the object goes. Held() is false when another process holds it, or the
// path cannot be opened (Reason says why).
class TFileLock {
public:
    explicit TFileLock(const std::string& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Held() const { return FHeld; }
    const std::string& Reason() const { return FReason; }

private:
    int FFile = -1;
    bool FHeld = false;
    std::string FReason;
};

} // namespace UPlatFiles
