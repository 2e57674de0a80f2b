// Zip archives with the traditional zip password encryption (the one every
// common zip tool reads and writes), over libzip.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace UPlatZip {

// Adds the file to the archive (created when missing) as `memberName`,
// replacing a member of that name; encrypted when the password is not empty.
// The archive is written when this returns true; on false `error` tells why
// and an existing archive is left as it was.
bool AddFile(const std::string& archive, const std::string& file, const std::string& memberName,
             const std::string& password, std::string& error);

// Writes the file that holds `text` with `writeFile` and adds it as AddFile
// does: the same member, with the file's time and permissions, but its data
// packed from the text in memory, in pieces on several threads that start
// while the calling thread writes the file, instead of read back from the
// file. When `writeFile` returns false the archive is left as it was.
bool WriteAndAddText(const std::string& archive, const std::string& file, std::string_view text,
                     const std::string& memberName, const std::string& password,
                     const std::function<bool()>& writeFile, std::string& error);

// Unpacks every file member of the archive into the folder, each under its
// name without folders, never replacing a file already there. A member that
// cannot be read (wrong password, damaged data) leaves nothing behind.
// Returns the number of files written, or -1 (with `error`) when the archive
// cannot be opened at all.
int ExtractFiles(const std::string& archive, const std::string& password, const std::string& folder,
                 std::string& error);

// The files that ExtractFiles would leave in an empty folder and that match
// the mask (UPlatFiles::MatchMask), read into memory instead: (name without
// folders, data) in the archive's order, one per name with case ignored.
// Returns their number, or -1 (with `error`) when the archive cannot be
// opened at all.
int ReadFiles(const std::string& archive, const std::string& password, const std::string& mask,
              std::vector<std::pair<std::string, std::string>>& files, std::string& error);
// Told how far the data of a member are unpacked: unpacked(data, size,
// total) when the bytes from `data` on up to `size` are in place for good,
// of the `total` recorded; unpacked(nullptr, 0, 0) when bytes told so far
// are read again another way after all.
using TUnpacked = std::function<void(const char* data, size_t size, size_t total)>;
// ReadFiles, telling `unpacked` how far the first matching member is
// unpacked while it is; nothing is told after it returns.
int ReadFiles(const std::string& archive, const std::string& password, const std::string& mask,
              std::vector<std::pair<std::string, std::string>>& files, std::string& error,
              const TUnpacked& unpacked);

// The number of file members of the archive (folder entries left out) and
// how many of them are encrypted; false (with `error`) when the archive
// cannot be opened.
bool CountMembers(const std::string& archive, int& members, int& encrypted, std::string& error);

} // namespace UPlatZip
