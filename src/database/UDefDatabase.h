// The frame that every definition database of the game data shares.
//
// A definition database owns one definition per file of a folder of the
// module's GameData folder, is filled once at start-up and is then read,
// unchanged, by index (= UID), UID or tag for the whole run. The frame does
// what all of them do alike: it lists the files, reads and checks the UID of
// each (a UID that is not an integer, a UID already loaded), hands the file to
// the database to read its own keys, checks the names, writes the summary line,
// sorts the definitions by UID, checks that the UIDs run 0, 1, 2 ... and gives
// the look-up by index with its out-of-range line.
//
// A database plugs in with a TDefDatabaseInfo (its file extension, its log
// texts and which checks it runs: data, not code) and one hook,
// ReadDefinition, that creates a definition from a file and reads the
// database's own keys. Databases with look-up texts of their own override
// GetDefinition; those that complete themselves after loading override
// AfterLoad. TDefDatabaseOf<T> gives the typed Get and Add.
//
// Example of a database:
//
//     class TEthnics : public TDefDatabaseOf<TEthnic> {
//     public:
//         explicit TEthnics(const std::string& folder) : TDefDatabaseOf(EthnicsInfo()) { Load(folder); }
//     protected:
//         TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
//     };
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

// What the frame does with a file whose "UID" is not an integer.
enum class TUIDRule {
    SkipFile,           // logged as critical with the database's own message; the file is skipped
    NoValue,            // "Incorrect Value for database object in file"; loaded with the no-value UID
    NoValueWithUIDWord, // the same with "Incorrect Value for database object (UID) in file"
    Default,            // no message here: the UID takes DefaultUID and the database logs it
};

// What sets one database apart within the frame: its files, its log texts and
// the checks it runs.
struct TDefDatabaseInfo {
    std::string ClassName;        // "TEthnics": the out-of-range line of Get opens with it and ".Get"
    std::string LogName;          // "TEthnics.LoadFromFile": the loader's messages open with it
    std::string Extension;        // "eth", without the point
    bool SearchSubFolders = true; // the files of the sub-folders too
    std::string SummaryPrefix;    // "TEthnics.LoadFromFile " (ends with a blank)
    std::string SummaryLoaded;    // the words after the loaded count
    std::string SummaryFiles;     // the words after the file count
    bool SummaryTime = false;     // the loading time in ms and "ms" end the summary line
    TUIDRule UIDRule = TUIDRule::SkipFile;
    std::string SkipMessage;           // SkipFile: "Ethnic UID is not a numeric in file"
    int32_t DefaultUID = -1;           // Default: the UID of a file whose UID is not an integer
    bool SkipRedundant = true;         // a file whose UID is loaded already is discarded; false: both stay
    bool NameCheck = false;            // names shorter than three characters are logged
    std::string IndexLabel;            // "Index:" or "Index" before the index; empty: no index in the line
    std::string SequenceMessage;       // empty: no sequence check
    std::string OutOfRangeText;        // "Ethnics Index out of range (Index/MaxIndex):"
    bool OutOfRangeGivesFirst = false; // a bad index gives definition 0 (when there is one)
    bool Catches = false;              // exceptions while reading are logged and end the reading
    std::string CatchName;             // opens the caught exception's line; empty: LogName
    bool SortOnException = false;      // a non-catching loader still sorts when an exception leaves it
    std::string Caption;               // display name, empty for none
    int32_t UIDDebugStep = 1;          // the step reported while a file's UID is read
};

class TDefDatabase : public TUIDObjectList {
public:
    explicit TDefDatabase(TDefDatabaseInfo info);

    const TDefDatabaseInfo& Info() const { return FInfo; }
    // Fixed display name (TDefDatabaseInfo::Caption), set by Load.
    std::string Caption;

    // Fills the database from the folder (see the unit comment). Called once:
    // nothing empties the database first. An exception raised while a file is
    // read leaves a non-catching database after the summary line; a catching
    // one logs it, stops reading and completes the load with what it has.
    void LoadFromFile(const std::string& folder);

    // The definition at index (= UID). Outside 0..Count-1: logged as
    // critical with the out-of-range text, the index and Count - 1; then
    // definition 0 or nothing, by the database's row.
    virtual TUIDObject* GetDefinition(int32_t index) const;

    // Index of the definition with the UID (binary search, the list being
    // sorted by UID after loading); -1 when none.
    int32_t IndexOfUID(int32_t uid) const;

    // The loaded count of the last load (n of the summary line) and its file
    // count (m).
    int32_t LoadedCount() const { return FLoaded; }
    int32_t FileCount() const { return FFiles; }

protected:
    // LoadFromFile(folder), then the caption. Constructors of databases call
    // it once their own fields exist.
    void Load(const std::string& folder);

    // Creates the definition of one file, puts it into the database with
    // Enter, and reads the database's own keys into it (the file is in the
    // parser's cache: every key lookup reads it there). Returns the
    // definition entered; nothing when the file is skipped, its reason
    // logged by the hook: it is not counted.
    virtual TUIDObject* ReadDefinition(const std::string& file, int32_t uid) = 0;

    // Sets the definition's UID and appends it to the database. From here on
    // it stays, also when reading a later key of its file raises: a catching
    // loader keeps it, partly read, and the UID sequence has no gap.
    template <typename D> D* Enter(std::unique_ptr<D> definition, int32_t uid) {
        D* entered = definition.get();
        EnterDefinition(std::move(definition), uid);
        return entered;
    }

    // Runs after the sort and the sequence check of a load that was not left
    // by an exception.
    virtual void AfterLoad() {}

    // The values of the critical line for the first index whose definition
    // does not carry the index as its UID.
    virtual TLogValues SequenceLine(int32_t index, int32_t foundUID) const;

    // Step reported with a caught exception ("DebugStep:"); the frame sets
    // UIDDebugStep (1 unless given) before the UID is read, 2 before ReadDefinition and 3 before the name
    // check; a hook may set its own.
    void SetDebugStep(int32_t step) { FDebugStep = step; }
    // Position (0 first) in the file list of the file being read.
    int32_t FilePosition() const { return FFilePosition; }

    // ---- Reading keys of the current file (no comment cutting) -------------
    // The key is trimmed and compared with the keys of the lines, case
    // ignored, as GetValue does. A key given as a C string is hashed at its
    // first use only: loaders give their keys as string literals.

    // The key's value; def when the key is absent.
    static std::string ReadText(const std::string& file, const std::string& key, const std::string& def);
    static std::string ReadText(const std::string& file, const char* key, const std::string& def);
    // The key's integer; def when the key is absent; the no-value marker
    // when the value is not an integer (an empty value included).
    static int32_t ReadInt(const std::string& file, const std::string& key, int32_t def);
    static int32_t ReadInt(const std::string& file, const char* key, int32_t def);
    // True when the value is exactly "1"; def when the key is absent.
    static bool ReadFlag(const std::string& file, const std::string& key, bool def);
    static bool ReadFlag(const std::string& file, const char* key, bool def);

private:
    void EnterDefinition(std::unique_ptr<TUIDObject> definition, int32_t uid);
    void SortByUID();
    void WriteSummary() const;
    void CheckSequence() const;
    void ReadFiles(const std::vector<std::string>& files, std::string& current);

    TDefDatabaseInfo FInfo;
    int32_t FLoaded = 0;
    int32_t FFiles = 0;
    int32_t FDebugStep = 0;
    int32_t FFilePosition = 0;
    std::unordered_set<int32_t> FUIDs; // of the definitions in the database, while loading
};

// The typed face of a database of definitions of class T.
template <typename T> class TDefDatabaseOf : public TDefDatabase {
public:
    using TDefDatabase::TDefDatabase;

    // GetDefinition as a T.
    T* Get(int32_t index) const { return static_cast<T*>(GetDefinition(index)); }
    // Appends the definition (the database owns it); its index.
    int32_t Add(std::unique_ptr<T> definition) { return TDefDatabase::Add(std::move(definition)); }
    // The definition at index without the out-of-range line: an index
    // outside the list raises EListError, as the owning list does.
    T* Item(int32_t index) const { return static_cast<T*>(TUIDObjectList::Get(index)); }
};
