// Global routines of the core library: the file listing by mask, the special
// folders and the run-time random generator.
#pragma once

#include <cstdint>
#include <string>

namespace UGlobProc {

// Shell folder ids understood by GetSpecialFolder.
constexpr int32_t CSIDL_PERSONAL = 5; // the user's documents folder

// Path of a special folder without a trailing separator; empty when unknown.
std::string GetSpecialFolder(int32_t folderId);

// The paths of the files matching the mask (folder part as given, then the
// name), joined by CR LF; see ZUProcUtils::ListFiles.
std::string ListFiles(const std::string& pathWithMask, bool searchSubFolders);

// The run-time random generator: seeded from the clock at start-up; tests seed it.
void Randomize();
void RandSeed(uint32_t seed);
// Uniform integer from 0 to n - 1 (0 when n < 1).
int32_t Random(int32_t n);

} // namespace UGlobProc
