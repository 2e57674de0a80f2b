// Game files stored as password-protected zip archives of one member.
//
// Writers save their text as "<name>.tmp" and move it into an archive with
// AddToZip; readers recognise an archive by its first bytes
// (ZUProcUtils::DetectFileKind) and unpack it with ExtractFromZip, or read it
// in one go with ReadZippedText. The archives use the traditional zip
// password encryption, so any common zip tool opens them.
//
// Unpacking always happens in a private temporary folder, never beside the
// archive: a ".tmp" file left there by an interrupted save neither blocks a
// read nor takes the place of the archive's text. Failures are logged at
// error severity (a bad file from outside must not end the program) and the
// run goes on.
#pragma once

#include <string>
#include <string_view>

class TTagLines;
class TTextLines;

namespace UZulZip {

// The password shared by every writer and reader of game files: 63 letters
// and digits, the same in every copy of the program so that game files stay
// exchangeable between players.
// The setting "sysZipPassword" replaces it.
inline constexpr const char DefaultArchivePassword[] = "HOt0Tuq9Fv2GcV9qT72KZ927dyYEnPWt4UqA1jYkBmKQ1VABrHlEVuihWWNjV1r";
// The password in force for game files: the setting "sysZipPassword",
// DefaultArchivePassword unless a settings file gives another.
const std::string& ArchivePassword();

// Adds the file to the archive (created when missing), stored under its name
// without folders, replacing a member of the same name; encrypted when the
// password is not empty. Unless keepSource, the file is deleted once the
// archive is written. False, with the file left in place, when the archive
// could not be written.
bool AddToZip(const std::string& file, const std::string& archive, const std::string& password,
              bool keepSource);
// AddToZip without its log line, for a save made on another thread: the
// reason of a failure in `error`, to be logged with LogAddToZipFailure by
// the thread that owns the log.
bool AddToZipUnlogged(const std::string& file, const std::string& archive, const std::string& password,
                      bool keepSource, std::string& error);
// Saves the text as `file` and adds that file as AddToZip does: the same
// member, its data packed from the text in memory (while the file is
// written) instead of read back from the file. False when the file could
// not be written (nothing logged, the archive left as it was) or, with the
// file left in place, when it could not be added (logged as AddToZip logs).
bool SaveTextToZip(const std::string& file, const std::string& text, const std::string& archive,
                   const std::string& password, bool keepSource);
// SaveTextToZip without its log line: `written` tells whether the file was
// written, and `error` why it could not be added.
bool SaveTextToZipUnlogged(const std::string& file, std::string_view text, const std::string& archive,
                           const std::string& password, bool keepSource, bool& written, std::string& error);
// The line AddToZip logs when the file could not be added.
void LogAddToZipFailure(const std::string& file, const std::string& archive, const std::string& error);

// Unpacks the archive's single ".tmp" member beside the archive, under the
// archive's own name with the extension ".tmp" (an existing file of that name
// is replaced). False when the archive gives no such member, or more than
// one, or the file cannot be placed; each logged.
bool ExtractFromZip(const std::string& archive, const std::string& password);

// The text of the archive's single ".tmp" member, leaving no file behind;
// false (and an empty text) on the same failures as ExtractFromZip.
bool ReadZippedText(const std::string& archive, const std::string& password, std::string& text);
// The same read with nothing logged: false (and an empty text) when the
// archive gives no ".tmp" member or more than one.
bool TryReadZippedText(const std::string& archive, const std::string& password, std::string& text);
// TryReadZippedText cut into lines with their tag index as
// UGlobProc::SplitIndexedLines cuts them, the lines split on a thread of
// their own while the text is unpacked. False (and nothing read) also when
// the text is an archive again.
bool TryReadZippedLines(const std::string& archive, const std::string& password, TTextLines& lines,
                        TTagLines& tags);

} // namespace UZulZip
