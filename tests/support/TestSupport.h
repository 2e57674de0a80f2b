// Helpers shared by the tests: temporary folders and a clean logger.
#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// A fresh folder under the system temporary folder, removed on destruction.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return FPath; } // no trailing '/'
    std::string File(const std::string& name) const { return FPath + "/" + name; }
    // Writes a file (creating its folders) and returns its path.
    std::string Write(const std::string& name, const std::string& content) const;

private:
    std::string FPath;
};

// Thrown instead of ending the process while a THaltGuard lives.
struct THaltRequested {
    int ExitCode;
};

// Makes UPlatApp::Halt throw THaltRequested, restores the real exit after.
class THaltGuard {
public:
    THaltGuard();
    ~THaltGuard();
};

// Resets the logger, the dialog layer and the terminate flag to a known state
// and points channel 0 at `mainLog` (empty: no file).
void ResetLogger(const std::string& mainLog = "");
std::string ReadFile(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);

// The source tree this build was made from (the bundled module lives in its
// modules/ folder) and the folder of the built program. Only the support
// library is compiled with these paths, so that the tests' own objects are
// the same in every clone and the compiler cache serves them all.
const std::string& SourceDir();
const std::string& ProgramDir();

} // namespace TestSupport
