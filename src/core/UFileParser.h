// The reader of the module's text data files (definitions, settings, layouts,
// media lists, localisation, scripts) and the writer of single settings
// lines.
//
// The format is line based: key lines ("Key = value"), records from an
// opening tag line ("{Font}") to its closing line ("{/Font}"), "$" aliases
// that stand for values defined once in the alias files of the module's
// Aliases folder, and include lines in scripts.
//
// TFileParser has no instances. It keeps shared state: a cache with the
// lines of the last file read (a loader reads every key of one file before it
// turns to the next), the alias table and the parse-variable table. Keys,
// tags and alias names are compared with ASCII letters upper-cased. Main
// thread only: the shared cache makes nothing here reentrant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace UFileParser {

// PreLoad reads the file again even when it is the cached one.
extern bool ParserForceReload; // initially false
// Every line of a file is alias-substituted when the file is loaded.
extern bool ParserAliasesOnLoad; // initially true
// A blank does not end an alias name inside a value.
extern bool AliasNameHoldsBlanks; // initially true
// The most includes one call of TFileParser::ParseForIncludes makes.
extern int32_t incMaxNumber; // 128

// The alias marker.
inline const std::string AliasMarker = "$";

// The hash under which the parser's key index keeps a key: ASCII letters
// count upper-cased, so keys equal but for case have the same hash.
uint64_t KeyHash(std::string_view key);
// True when the keys are equal but for the case of ASCII letters.
bool SameKey(std::string_view a, std::string_view b);
// The key of a line: the text before its first "=", trimmed; false when the
// line has no "=" or the key is empty.
bool LineKey(std::string_view line, std::string_view& key);

} // namespace UFileParser

class TFileParser {
public:
    // ---- Reading --------------------------------------------------------------

    // Loads the file into the cache unless it is the cached one (same name,
    // compared exactly, the empty name too) and ParserForceReload is off; a
    // zip archive is unpacked first. The file is read once, into memory the
    // cache keeps for the next file. With ParserAliasesOnLoad every line then goes through
    // SubstituteAliases. True when the file was loaded. A missing or
    // unreadable file is logged as an error and leaves the cache empty, so
    // that lookups give their defaults rather than another file's values.
    static bool PreLoad(const std::string& file);

    // Loads the text into the cache as the lines of the file, as PreLoad does
    // with the text it reads, whatever the cache holds.
    static void PreLoadText(const std::string& file, const std::string& text);
    // The text of the file that the last load that succeeded put into the
    // cache (unpacked, aliases not replaced); valid until the next load.
    static const std::string& LoadedText();

    // The cached lines. A caller may change them: every lookup made after
    // this call sees the lines as they are then.
    static std::vector<std::string>& GetLines();

    // PreLoad(file), then true when a line's key (the text before its first
    // "=", trimmed) equals the key, case ignored. The key is not trimmed.
    static bool HasKey(const std::string& file, const std::string& key);

    // HasKey(file, key) and, when it is true, GetValue(file, key, "", false,
    // value), with one look-up; false, value untouched, when the key is not
    // there.
    static bool FindValue(const std::string& file, std::string_view key, std::string& value);

    // A key to look up with its hash worked out once, for a loader that reads
    // the same keys from many files. It refers to the text, which must outlive
    // it.
    class TKey {
    public:
        explicit TKey(std::string_view text);
        std::string_view Text() const { return FText; }

    private:
        friend class TFileParser;
        std::string_view FText;
        uint64_t FHash;
        bool FLineKey; // a key that a line can have
    };
    // FindValue with a key whose hash is already known.
    static bool FindValue(const std::string& file, const TKey& key, std::string& value);
    // GetValue(file, key, "", false, value) with a key whose hash is already
    // known, the lines it passes trimmed as GetValue trims them, the answer
    // found or not included: true with the value, or false, value untouched,
    // when no line has the key. GetValue trims its key; this one does not, so
    // a key meant to answer as GetValue does is made of the trimmed text.
    static bool GetValue(const std::string& file, const TKey& key, std::string& value);

    // The value of the first line of the file whose key equals the key
    // (trimmed, case ignored); `def` when no line has it. Every line the
    // lookup passes that holds the key (case ignored) and an "=", the
    // answering line included, is kept trimmed in the cache (GetLines and
    // record reads of the cache see it so). The value is the text after the
    // key with leading blanks, "=" and TABs removed, and, when cutComment, a
    // "//" comment cut off with the blanks before it. A key line with nothing after its "="
    // gives an empty text, not the default.
    static void GetValue(const std::string& file, const std::string& key, const std::string& def,
                         bool cutComment, std::string& value);
    // The same, and the index of the cached line that gave the value (-1 when
    // none).
    static void GetValueAndLine(const std::string& file, const std::string& key, int32_t& lineIndex,
                                const std::string& def, bool cutComment, std::string& value);

    // The same lookup over a given list, each line looked at trimmed in the
    // list. The value is the text after the key with a run of blanks, a run of
    // "=" and a run of blanks removed, in that order ("Key = = 5" gives
    // "= 5"); comments are kept.
    static void GetValueFromList(std::vector<std::string>& lines, const std::string& key,
                                 const std::string& def, std::string& value);
    // The value of one line by that rule when its key equals the key, else
    // the default.
    static void ParseLine(const std::string& key, std::string_view line, const std::string& def,
                          std::string& value);
    // ParseLine with an empty default.
    static void ParseLineText(const std::string& key, std::string_view line, std::string& value);
    // ParseLine with the default "0", read as an integer (0 when it is none).
    static int32_t ReadIntFromLine(const std::string& key, std::string_view line);

    // The text before the first "=", trimmed; empty when there is no "=".
    static std::string ExtractKey(const std::string& line);
    // The text after the first "=", trimmed; the whole line trimmed when it
    // has no "=".
    static std::string ExtractValue(const std::string& line);

    // Reads the key `name` of the file into `value` and registers it as a
    // parse variable. Without force, a value that already holds a text is
    // kept (false). False, value unchanged, when the file has no such key.
    static bool ReadParseVar(const std::string& file, const std::string& name, std::string& value,
                             bool force);

    // ---- Records --------------------------------------------------------------

    // Copies record number `index` (0 first; a record starts at each line
    // whose trimmed text begins with openTag, case ignored) into output, from
    // its opening line up to and including the first line from there on that
    // begins with closeTag. True when that closing line was found; without
    // it, output holds the lines from the opening line to the end. No such
    // record: false and an empty output. clearCache makes the next PreLoad
    // read its file again.
    static bool ReadRecord(const std::vector<std::string>& lines, const std::string& openTag,
                           const std::string& closeTag, int32_t index, std::vector<std::string>& output,
                           bool clearCache);
    // PreLoad(file), then ReadRecord over the cache.
    static bool ReadFileRecord(const std::string& file, const std::string& openTag,
                               const std::string& closeTag, int32_t index, std::vector<std::string>& output);
    // The next record from lineIndex on, copied as by ReadRecord; lineIndex is
    // left on its closing line (the caller steps past it), or at the end of
    // the lines when there is none. True when a closing line was found.
    static bool ReadNextRecord(const std::vector<std::string>& lines, const std::string& openTag,
                               const std::string& closeTag, int32_t& lineIndex,
                               std::vector<std::string>& output, bool clearCache);

    // ---- Aliases and parse variables -------------------------------------------

    // Empties the cache and both tables, then loads the aliases of the
    // module's Aliases folder (UGlobVar::AliasesFolder). Once, at start-up,
    // after the paths and the log files.
    static void Init();
    // Releases the cache and the tables (program end).
    static void Release();

    // Empties the alias table and loads every "*.ini" file of the folder (not
    // of its sub-folders), in listing order: each line "<marker>Name = value"
    // defines an alias (other lines are ignored; a "//" comment is cut off);
    // a value may use aliases defined before it. An alias whose value, as
    // written, leads back to its own name (directly or through others) is
    // logged once as a circular reference. Returns the number of aliases
    // read and logs it.
    static int32_t MakeAliases(const std::string& folder, const std::string& marker);

    // Adds an alias (name upper-cased, a leading "$" dropped). A name holding
    // "$" further on is refused with a warning; a name already there keeps
    // its first value (reported when the setting MultipleAliasCheck is 1).
    static void AddAlias(const std::string& name, const std::string& value);
    // The same for the parse-variable table (duplicates are not reported).
    static void AddParseVar(const std::string& name, const std::string& value);

    // Replaces each marker and the alias name after it by the alias's value
    // (an unknown name by itself, upper-cased, without the marker), in the
    // value part of a key line (the line is then rewritten as
    // FormatValueLine(key, value, false)) or in the whole text otherwise.
    // The name ends at the first "|" after the marker; when there is none, at
    // the first blank (only when AliasNameHoldsBlanks is off); when there is
    // none, at the first ";"; else at the end. True when a marker was
    // replaced. An alias that leads back to itself is left after a bounded
    // number of rounds and logged (once per alias name).
    static bool SubstituteAliases(std::string& text, const std::string& marker);
    // SubstituteAliases on every line; true when any line changed.
    static bool SubstituteAliasesInList(std::vector<std::string>& lines, const std::string& marker);
    // SubstituteAliasesInList(GetLines(), marker), which keeps what the
    // cache knows of its keys when no line's key changed.
    static bool SubstituteAliasesInCache(const std::string& marker);

    // The value of an alias (a leading "$" of the name dropped); when there is
    // none, the name without its "$" as written, or empty when clear.
    static void ResolveParseVar(const std::string& name, bool clear, std::string& value);
    // The value of a parse variable (a leading "$" dropped); when there is
    // none, "$" and the name upper-cased, or empty when clear.
    static void GetParseVar(const std::string& name, bool clear, std::string& value);
    // Empty stays empty; otherwise the text with a "$" in front (unless it
    // has one) after SubstituteAliases.
    static std::string ResolveAliasText(const std::string& text);

    // Expands include lines: each line is trimmed; a line holding the marker
    // (".inc", ".sct" ...) is a file mask relative to the folder (searched in
    // sub-folders too when asked); when it matches exactly one file, that
    // file's lines take its place, followed by a line of one blank, and the
    // scan starts again. Stops when a scan includes nothing or after
    // incMaxNumber includes (logged). Returns the number of includes made.
    static int32_t ParseForIncludes(std::vector<std::string>& lines, const std::string& folder,
                                    bool searchSubFolders, const std::string& marker);

    // ---- Writing --------------------------------------------------------------

    // Two blanks when indent, the key padded with blanks to 15 characters (a
    // longer key whole), "  = " and the value.
    static std::string FormatValueLine(const std::string& key, const std::string& value, bool indent);
    static std::string FormatIntLine(const std::string& key, int32_t number, bool indent);

    // Writes the key's line into the file and returns its 0-based index: the
    // first line with the key is replaced, else the line is appended; a
    // missing file is created with that one line. Every other line is written
    // back as the file holds it (aliases are not replaced by their values),
    // with CR LF line ends. -1, logged, when an existing file cannot be read
    // (it is then left untouched) or the file cannot be written.
    static int32_t WriteValue(const std::string& file, const std::string& key, const std::string& value,
                              bool indent);
};
