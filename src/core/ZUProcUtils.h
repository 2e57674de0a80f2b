// Text fields, tolerant conversions, small text helpers, path and file
// utilities, and a few queries of the operating system.
//
// Texts are byte strings in the Windows-1252 code page; positions are 1-based.
// Field routines read a text as fields parted by one separator character (or a
// set of them) in one of two modes, as described in core/rxStrUtils.h:
// 0 keeping (empty fields exist), 1 merging (runs of separators count as one).
// Nothing here logs, and nothing fails on bad data: a missing field is empty,
// a bad number gives the default. Only SafeStrToInt, when not silent, throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZUProcUtils {

// Marks an integer that could not be read (the lowest 32-bit integer).
constexpr int32_t NoValue = INT32_MIN;

// The split routines stop after this many fields.
constexpr int32_t MaxSplitFields = 16383;

// ---- Fields ----------------------------------------------------------------

// Field n exactly as it stands between its separators (blanks kept); empty
// when absent or when n is 0 or less.
std::string GetField(const std::string& text, int32_t n, char separator, int mode);

// Field n trimmed of blanks and control characters at both ends and read as
// an integer when IsNumeric holds for it (so "0x1F" is 31); else `def`.
int32_t GetIntField(const std::string& text, int32_t n, char separator, int32_t def, int mode);

// Field n in the merging mode as a floating-point number, with "." or ","
// as decimal separator (never both), an optional sign and an optional
// exponent, blanks and control characters around it ignored; independent of
// the locale. 0 when absent or unreadable.
double GetFloatField(const std::string& text, int32_t n, char separator);

// Number of fields as the keeping mode sees them: the number of separators,
// plus one when there is at least one and the text does not end with one; 1
// for a non-empty text without separator, 0 for an empty text.
// "a|b" and "a|b|" give 2, "|" gives 1, "||" and "|a" give 2.
int32_t CountFields(const std::string& text, char separator);

// Fields 1 and 2 of a "|" list as integers (merging mode, default 0).
void GetIntPair(const std::string& text, int32_t& first, int32_t& second);

// Clears the list; then, when fieldsPerRow is above 0 and CountFields of the
// text is a multiple of it, adds one line per row: the row's fields in the
// keeping mode, each followed by "|" whatever the separator. Otherwise the
// list stays empty.
void SplitFieldRows(const std::string& text, int32_t fieldsPerRow, std::vector<std::string>& list,
                    char separator);

// Clears the list when asked, then adds the fields of the text in the merging
// mode, at most MaxSplitFields of them.
void SplitToList(const std::string& text, std::vector<std::string>& list, char separator, bool clear);
// The same with every character of `separators` as a separator.
void SplitToListBySet(const std::string& text, std::vector<std::string>& list, const std::string& separators,
                      bool clear);

// Index of the first field (merging mode, among the first MaxSplitFields)
// equal to the value, compared with ASCII letters upper-cased when ignoreCase;
// 0 when none.
int32_t FieldIndexOf(const std::string& text, const std::string& value, char separator, bool ignoreCase);

// Takes field n (merging mode) out of the text: the text becomes the other
// fields in their order, each followed by the separator. Unchanged when n is
// below 1 or the text has no field n. Empty fields do not survive the rewrite.
void DeleteField(std::string& text, int32_t n, char separator);

// The text without the blanks and control characters (bytes up to 0x20) at
// both ends.
// Inline: every number and tag of a loaded file is trimmed first.
inline std::string_view TrimView(std::string_view text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return text.substr(first, last - first);
}
std::string Trim(std::string_view text);
// The lines as one text, each line ended by CR LF.
std::string JoinCRLF(const std::vector<std::string>& lines);
// ASCII letters upper-cased, every other byte unchanged.
std::string UpperAsciiText(std::string_view text);

// ---- Conversions -------------------------------------------------------------

// True when the whole text is a 32-bit integer: leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x"
// or "0X". Decimal values must lie in the 32-bit range; hexadecimal values up
// to FFFFFFFF are read as the 32-bit pattern they spell ("$FFFFFFFF" is -1),
// and a "-" before them negates that. Trailing blanks, other characters,
// a missing digit or an overflow give false.
bool IsNumeric(const std::string& text);

// value := NoValue; the text is trimmed; when IsNumeric holds, value := its
// integer and the result is true; otherwise, when def is not NoValue,
// value := def and the result is true; else false.
bool TryStrToIntDef(const std::string& text, int32_t& value, int32_t def);

// An empty text gives `def`; the trimmed text must consist of "-" and the
// digits 0 to 9 only, else `def`. It is then read as an optional single
// leading "-" followed by digits. When that fails ("--5", "5-", "-", or a
// text of blanks only) or the value does not fit 32 bits, the result is `def`
// when silent; otherwise std::invalid_argument (malformed) or
// std::out_of_range (too large) is thrown, both with the message
// "'<trimmed text>' is not a valid integer value".
int32_t SafeStrToInt(std::string_view text, bool silent, int32_t def);

// flag := the text is exactly "1".
void TextToBool(const std::string& text, bool& flag);

// Decimal text, "-" for negatives, no padding.
std::string IntToString(int32_t n);

// The value of the first run of the digits 0 to 9 in the text (a sign is not
// part of it); -1 when the text has no digit or the run does not fit 32 bits.
int32_t ExtractNumber(const std::string& text);

// min(max(value, low), max(low, high)): when high is below low, low wins.
template <typename T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    const T top = high < low ? low : high;
    const T raised = value < low ? low : value;
    return top < raised ? top : raised;
}
// Clamp in place.
template <typename T>
constexpr void ClampVar(T& variable, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    variable = Clamp<T>(variable, low, high);
}

inline std::string IfThenStr(bool condition, const std::string& whenTrue, const std::string& whenFalse) {
    return condition ? whenTrue : whenFalse;
}
inline int32_t IfThenInt(bool condition, int32_t whenTrue, int32_t whenFalse) {
    return condition ? whenTrue : whenFalse;
}
inline double IfThenFloat(bool condition, double whenTrue, double whenFalse) {
    return condition ? whenTrue : whenFalse;
}

// ---- Text helpers ------------------------------------------------------------

// The text filled with `fill` on the right (PadRight) or the left (PadLeft)
// up to `length`; a longer text is returned whole; a length below 1 gives an
// empty text.
std::string PadRight(const std::string& text, int32_t length, char fill);
std::string PadLeft(const std::string& text, int32_t length, char fill);

// Position of the n-th occurrence of `searched` in `text`; occurrences may
// overlap ("aa" occurs at 1, 2 and 3 in "aaaa"). 0 when there are fewer than
// n, when n is below 1 or when `searched` is empty.
int32_t PosN(const std::string& searched, const std::string& text, int32_t n);

// Position of the last occurrence of c; -1 when absent.
int32_t LastCharPos(const std::string& text, char c);

// Position of the first occurrence of c at positions after + 1 onwards; -1
// when none or when after + 1 is beyond the end. A negative `after` searches
// the whole text.
int32_t CharPosFrom(const std::string& text, char c, int32_t after);

int32_t CountChar(const std::string& text, char c);

// The text before the first occurrence of `searched` (the whole text when
// absent or when `searched` is empty), searched with ASCII letters upper-cased
// when ignoreCase; trimmed of blanks and control characters when trimResult.
std::string TextBefore(const std::string& text, const std::string& searched, bool ignoreCase, bool trimResult);

// The characters between the n-th and the (n+1)-th occurrence of the
// delimiter (occurrences found as by PosN). Empty when either is missing,
// when n is below 1 or when the two occurrences overlap.
std::string GetTextBetween(const std::string& text, const std::string& delimiter, int32_t n);

// Cuts a block out of a text of blocks parted by a delimiter. The bracketing
// occurrences are 2n - 1 and 2n when paired, else n and n + 1. block := the
// text between them; the first of them and the block are deleted from the
// text, and the second too when paired (unpaired, it stays and starts the
// next block). When the pair does not exist (or overlaps), the block is empty
// and nothing is deleted. A text left equal to the delimiter alone becomes
// empty.
void CutTextBetween(std::string& text, const std::string& delimiter, int32_t n, bool paired, std::string& block);

// Every `from` replaced by `to`, in place.
void ReplaceChar(std::string& text, char from, char to);

// The text without any occurrence of c.
std::string RemoveChar(const std::string& text, char c);

// Repeatedly replaces the first occurrence of `searched` by `replacement`
// until none is left, so occurrences formed by a replacement and the text
// around it are replaced too ("aab" with "ab" by "b" gives "b"). When the
// replacement itself holds `searched`, which would never end, each occurrence
// of the original text is replaced once instead. An empty `searched` leaves
// the text unchanged.
std::string ReplaceAll(const std::string& text, const std::string& searched, const std::string& replacement);

// Folds the accented letters 0xC2 0xC4 (A), 0xCA 0xCB (E), 0xCE 0xCF (I),
// 0xD4 0xD6 (O), 0xDB 0xDC (U), 0xE0 0xE2 0xE4 (a), 0xE7 (c), 0xE8-0xEB (e),
// 0xEE 0xEF (i), 0xF4 0xF6 (o), 0xF9 0xFB 0xFC (u) to plain ones, then keeps
// only the characters 32 to 126.
std::string ToPlainAscii(const std::string& text);

// Forwarders of rxStrUtils::NumberToRoman and rxStrUtils::RomanToNumber.
std::string IntToRomanText(int32_t n);
int32_t RomanTextToInt(const std::string& text);

// The leading run of the letters C, D, I, L, M, V, X (either case) in upper
// case, up to the first other character.
std::string LeadingRoman(const std::string& text);

// ---- Lists and debugging -------------------------------------------------------

// Clears the list; false when there is no list.
bool ClearList(std::vector<std::string>* list);
// True when there is a list to read.
bool IsListValid(const std::vector<std::string>* list);

// Sets a reference to an object owned elsewhere to none (the object stays).
template <typename T>
void ClearRef(T*& variable) {
    variable = nullptr;
}

// An empty hook called on branches that should not be reached; it has no
// effect and exists so that a debugger can break on it.
void DebugTrap();

// ---- Paths, files and folders ----------------------------------------------
// Path texts treat '/' and '\' alike as folder separators.

// Removes every trailing separator ('/' or '\').
void StripTrailingBackslash(std::string& path);
// Removes every trailing separator and adds exactly one '/'. An empty path
// stays empty (it names the current folder, not the root).
void IncludeTrailingBackslash(std::string& path);

// The file name without folder and without its last extension:
// "C:\Game\x.tar.hst" gives "x.tar".
std::string ExtractFileTitle(const std::string& path);

// The text before its last "."; unchanged when it has none.
std::string CutLastExtension(const std::string& text);

// The last folder of the path of a file with the separator before it, as
// found in the text: "C:\Game\Saves\x.hst" gives "\Saves". The folder part of
// the path (up to its last separator, trailing separators removed) from its
// last separator on; the whole folder part when it has no separator; empty
// when the folder part has at most one character.
std::string GetLastFolder(const std::string& path);

// The paths of the files that match a mask, joined by CR LF; empty when none.
// The folder is the part of the path up to its last separator, the mask the
// part after it ("*", "?" and bracketed sets such as "[a-c]" or "[!x]", case
// ignored). Each match gives the folder part (separators written '/')
// followed by the file's name. The folder's entries are visited sorted by
// name with case ignored, the same on every machine: which of two
// definitions wins elsewhere depends on this order. With searchSubFolders,
// each sub-folder's own listing with the same mask is inserted where the
// sub-folder stands in that order.
std::string ListFiles(const std::string& pathWithMask, bool searchSubFolders);

// Sends every file of the folder itself (not of its sub-folders) to the
// desktop trash (toRecycleBin) or deletes it, then removes the folder when it
// is empty (a sub-folder keeps it, silently). True unless an exception was
// raised on the way; a file or folder that stays is no error.
bool EmptyAndRemoveFolder(const std::string& folder, bool toRecycleBin);

// Deletes every file that ListFiles gives for the mask without sub-folders;
// false when one of them could not be deleted.
bool DeleteMatchingFiles(const std::string& pathWithMask);

// Deletes the folder with everything in it, read-only files included (a link
// is removed, never followed). Always true: what cannot be removed stays.
bool DeleteFolderTree(const std::string& folder);

// Moves an existing file to the desktop trash; false when the file does not
// exist or could not be moved.
bool RecycleFile(const std::string& file);

// Renames a file (files only: a folder or a missing file is left alone).
void ShellRename(const std::string& from, const std::string& to);

// Moves the file into the folder under its own name. Like the platforms the
// modules come from, it never replaces a file already there: false then, and
// false when the move fails.
bool MoveFileToFolder(const std::string& file, const std::string& folder);

// Copies the file; an existing target is replaced only when overwrite is true.
bool CopyFileTo(const std::string& source, const std::string& target, bool overwrite);

// What a file holds, by the signature at its start.
constexpr int32_t FileKindPlain = 0;   // readable, none of the archive signatures
constexpr int32_t FileKindZip = 1;     // "PK" 3 4: a zip local header
constexpr int32_t FileKindRar = 2;     // "Rar!"
constexpr int32_t FileKindAce = 3;     // "**ACE**" from offset 7
constexpr int32_t FileKindMissing = 99; // no such file, or it cannot be opened

// The kind of a file. The signatures are compared byte for byte, so a text
// that merely starts with letters of the same sum is plain; a file too short
// for a signature is plain.
int32_t DetectFileKind(const std::string& file);
// The kind of a file from its first bytes (at least the first 14 when the
// file has them), by the same signatures; never FileKindMissing.
int32_t DetectDataKind(std::string_view head);

// ---- Operating system --------------------------------------------------------

// The system's name and version: "<name> (version <release>)", the name from
// the system's release file (e.g. "Debian GNU/Linux 12 (bookworm)") and the
// kernel release as version.
std::string GetWindowsVersion();

// Bytes of physical memory the process occupies; -1 when unknown.
int64_t ProcessWorkingSet();
int64_t ProcessMemory(); // the same

// The system's memory status; every amount in bytes.
struct TMemoryStatus {
    int32_t MemoryLoad = 0; // percent of the physical memory in use
    int64_t TotalPhys = 0;
    int64_t AvailPhys = 0;
    int64_t TotalSwap = 0;
    int64_t AvailSwap = 0;
};
// Fills the record; every field 0 when the counters cannot be read.
void MemoryStatus(TMemoryStatus& status);

// Asks for a display mode (bitsPerPixel and frequency -1: keep the current
// ones), stored for later sessions when permanent. The program has no
// display layer that could change modes, so no mode is ever set and the
// answer is false.
bool SetDisplayMode(int32_t width, int32_t height, bool permanent, int32_t bitsPerPixel, int32_t frequency);

// Identification of the graphics device, filled by the shell when it opens
// the device: driver and adapter texts, the version texts of the driver's
// file (USysInfo::FileVersionText) and a capability number of the device.
struct TGraphicsInfoRecord {
    std::string Driver;
    std::string Description;
    std::string DriverVersion;
    int32_t DeviceCaps = 0;
};
extern TGraphicsInfoRecord TGraphicsInfo;

} // namespace ZUProcUtils
