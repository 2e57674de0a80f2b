// What every fuzz target shares: a private folder for the files a reader
// takes, the logger writing there, dialogs answering by themselves, and the
// bundled module's world loaded once for the readers that need one.
//
// A critical log entry does not end the process here: FullDebug is off and
// the headless dialogs answer No, so a reader that refuses its input with a
// critical line is not taken for a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TModuleWorld;

namespace UFuzzSupport {

// Sets up the logger, the dialogs and the settings the readers look at;
// once, before the first input.
void Start();
// FullDebug off and no definition caches written: after the settings
// were loaded or reset.
void KeepFuzzSettings();
// Before each input: the terminate request and the error window cleared,
// and now and then the log files emptied, so that a long run does not fill
// the disk.
void BeforeInput();
// The private folder (no trailing '/'), emptied at start and at exit.
const std::string& Folder();
// Writes the bytes as the file of that name in the private folder; its path.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size);
// The bytes as two files: the text before a line "%%" (empty when there is
// none) and the text after it.
void SplitAtMark(const uint8_t* data, size_t size, std::string_view& first, std::string_view& second);
// Writes the text as the file of that name in the private folder; its path.
std::string WriteText(const std::string& name, std::string_view text);
// The bytes split into lines as the game-file readers split them.
std::vector<std::string> SplitLines(const uint8_t* data, size_t size);
// The reader of a target that feeds several: the input's first line names
// it (one of `names`); an input whose first line names none goes to the
// reader of its first byte. `rest` is the text after the first line (the
// whole input when it has a single line). The seeds of such a target are
// module files with the reader's name put before them as a line.
size_t PickReader(const uint8_t* data, size_t size, const std::vector<std::string_view>& names,
                  std::string_view& rest);
// A global folder or file name pointed elsewhere for one input, and put back.
class TRedirect {
public:
    TRedirect(std::string& global, std::string value) : FGlobal(global), FSaved(global) { FGlobal = std::move(value); }
    ~TRedirect() { FGlobal = FSaved; }
    TRedirect(const TRedirect&) = delete;
    TRedirect& operator=(const TRedirect&) = delete;

private:
    std::string& FGlobal;
    std::string FSaved;
};
// The folder of that name in the private folder, emptied (or made); its path.
std::string FreshFolder(const std::string& name);
// The bundled module's folder.
std::string BundledModule();
// The bundled module's definitions and world root, loaded on the first call.
TModuleWorld& BundledWorld();
// The lines of a bundled scenario ("1850" or "1855").
const std::vector<std::string>& ScenarioLines(const std::string& name);

} // namespace UFuzzSupport
