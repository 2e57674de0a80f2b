#include "database/UDefDatabase.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// The key of a key text, hashed at its first use: every file of a database is
// read with the same keys, mostly string literals, whose address then names
// the text for the whole run. The text is compared too, so that another text
// at an address seen before gets its own key. The key is of the trimmed text,
// as GetValue trims its key.
const TFileParser::TKey& KeyOf(const char* text) {
    struct TEntry {
        std::string Text;
        std::optional<TFileParser::TKey> Key; // refers to Text, which stays in its map node
    };
    static std::unordered_map<const char*, TEntry> keys;
    TEntry& entry = keys[text];
    if (!entry.Key || std::strcmp(entry.Text.c_str(), text) != 0) {
        entry.Text = text;
        entry.Key.emplace(ZUProcUtils::TrimView(entry.Text));
    }
    return *entry.Key;
}

// The value of the key into value; false, value untouched, when the file has
// not the key.
bool FindKey(const std::string& file, const std::string& key, std::string& value) {
    return TFileParser::GetValue(file, TFileParser::TKey(ZUProcUtils::TrimView(key)), value);
}
bool FindKey(const std::string& file, const char* key, std::string& value) {
    return TFileParser::GetValue(file, KeyOf(key), value);
}

template <typename K> std::string TextOf(const std::string& file, const K& key, const std::string& def) {
    std::string value;
    if (!FindKey(file, key, value)) value = def;
    return value;
}

// A value that is not an integer (an empty one included) gives the no-value
// marker.
template <typename K> int32_t IntOf(const std::string& file, const K& key, int32_t def) {
    std::string value;
    if (!FindKey(file, key, value)) return def;
    int32_t result;
    ZUProcUtils::TryStrToIntDef(value, result, ZUProcUtils::NoValue);
    return result;
}

template <typename K> bool FlagOf(const std::string& file, const K& key, bool def) {
    std::string value;
    if (!FindKey(file, key, value)) return def;
    bool flag = false;
    ZUProcUtils::TextToBool(value, flag);
    return flag;
}

// Severity of the frame's tolerated data faults: errors while debugging,
// reports otherwise.
int32_t DataFaultSeverity() {
    return USettings::FullDebug ? 2 : 0;
}

} // namespace

TDefDatabase::TDefDatabase(TDefDatabaseInfo info) : FInfo(std::move(info)) {}

void TDefDatabase::Load(const std::string& folder) {
    LoadFromFile(folder);
    Caption = FInfo.Caption;
}

void TDefDatabase::LoadFromFile(const std::string& folder) {
    if (FInfo.SummaryTime) UProfiler::ProfilerStart(450);
    std::string pattern = folder;
    ZUProcUtils::IncludeTrailingBackslash(pattern);
    pattern += "*." + FInfo.Extension;
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(pattern, FInfo.SearchSubFolders));
    FFiles = int32_t(files.size());
    FLoaded = 0;
    FDebugStep = 0;

    std::string current; // the file being read, for the exception line
    if (FInfo.Catches) {
        UProfiler::GuardedCall(
            FInfo.CatchName.empty() ? FInfo.LogName : FInfo.CatchName, [&] { ReadFiles(files, current); }, 3,
            [&] {
                return TLogValues{"DebugStep:", current, FDebugStep};
            });
    } else {
        try {
            ReadFiles(files, current);
        } catch (...) {
            // The exception goes on to the creator of the database, after the
            // summary line and (for some databases) the sort.
            WriteSummary();
            if (FInfo.SortOnException) SortByUID();
            throw;
        }
    }
    WriteSummary();
    SortByUID();
    CheckSequence();
    AfterLoad();
}

void TDefDatabase::ReadFiles(const std::vector<std::string>& files, std::string& current) {
    // The UIDs in the database, so that the list's own (logging, linear)
    // redundancy test runs only for a UID that is there: loading stays linear.
    FUIDs.clear();
    for (const auto& item : FItems)
        FUIDs.insert(item->UID);
    FFilePosition = -1;
    for (const std::string& file : files) {
        ++FFilePosition;
        current = file;
        FDebugStep = FInfo.UIDDebugStep;
        std::string text;
        FindKey(file, "UID", text);
        int32_t uid = ZUProcUtils::NoValue;
        if (!ZUProcUtils::TryStrToIntDef(text, uid, ZUProcUtils::NoValue)) {
            if (FInfo.UIDRule == TUIDRule::SkipFile) {
                UProfiler::WriteLog({FInfo.LogName, FInfo.SkipMessage, file}, 3);
                continue;
            }
            if (FInfo.UIDRule == TUIDRule::Default) {
                uid = FInfo.DefaultUID;
            } else {
                UProfiler::WriteLog({FInfo.LogName,
                                     FInfo.UIDRule == TUIDRule::NoValueWithUIDWord
                                         ? "Incorrect Value for database object (UID) in file"
                                         : "Incorrect Value for database object in file",
                                     file},
                                    DataFaultSeverity());
                uid = ZUProcUtils::NoValue;
            }
        }
        // The first file in listing order keeps the UID.
        if (FInfo.SkipRedundant && FUIDs.count(uid) && IsRedundant(uid)) continue;

        FDebugStep = 2;
        const TUIDObject* definition = ReadDefinition(file, uid);
        if (!definition) continue;
        ++FLoaded;
        FDebugStep = 3;
        if (FInfo.NameCheck && definition->Name.size() < 3)
            UProfiler::WriteLog(
                {FInfo.LogName, "Incorrect entry for database object (Name): Length < 3", file},
                DataFaultSeverity());
    }
}

void TDefDatabase::EnterDefinition(std::unique_ptr<TUIDObject> definition, int32_t uid) {
    definition->UID = uid;
    TUIDObjectList::Add(std::move(definition));
    FUIDs.insert(uid);
}

void TDefDatabase::WriteSummary() const {
    TLogValues values{FInfo.SummaryPrefix, FLoaded, FInfo.SummaryLoaded, FFiles, FInfo.SummaryFiles};
    if (FInfo.SummaryTime) {
        values.emplace_back(UProfiler::ProfilerElapsed(450, "", false) / 1000);
        values.emplace_back("ms");
    }
    UProfiler::WriteLog(values, 0);
}

void TDefDatabase::SortByUID() {
    Sort(UGlobProc::CompareUID);
}

void TDefDatabase::CheckSequence() const {
    if (FInfo.SequenceMessage.empty()) return;
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t found = FItems[size_t(i)]->UID;
        if (found == i) continue;
        UProfiler::WriteLog(SequenceLine(i, found), 3);
        return; // the first gap only; nothing is renumbered
    }
}

TLogValues TDefDatabase::SequenceLine(int32_t index, int32_t /*foundUID*/) const {
    if (FInfo.IndexLabel.empty()) return {FInfo.LogName, FInfo.SequenceMessage};
    return {FInfo.LogName, FInfo.IndexLabel, index, FInfo.SequenceMessage};
}

TUIDObject* TDefDatabase::GetDefinition(int32_t index) const {
    if (index >= 0 && index < Count()) return FItems[size_t(index)].get();
    UProfiler::WriteLog({FInfo.ClassName + ".Get", FInfo.OutOfRangeText, index, Count() - 1}, 3);
    if (FInfo.OutOfRangeGivesFirst && Count() > 0) return FItems[0].get();
    return nullptr;
}

int32_t TDefDatabase::IndexOfUID(int32_t uid) const {
    return UGlobProc::FastFind(*this, uid);
}

std::string TDefDatabase::ReadText(const std::string& file, const std::string& key, const std::string& def) {
    return TextOf(file, key, def);
}
std::string TDefDatabase::ReadText(const std::string& file, const char* key, const std::string& def) {
    return TextOf(file, key, def);
}

int32_t TDefDatabase::ReadInt(const std::string& file, const std::string& key, int32_t def) {
    return IntOf(file, key, def);
}
int32_t TDefDatabase::ReadInt(const std::string& file, const char* key, int32_t def) {
    return IntOf(file, key, def);
}

bool TDefDatabase::ReadFlag(const std::string& file, const std::string& key, bool def) {
    return FlagOf(file, key, def);
}
bool TDefDatabase::ReadFlag(const std::string& file, const char* key, bool def) {
    return FlagOf(file, key, def);
}
