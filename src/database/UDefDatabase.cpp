#include "database/UDefDatabase.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <utility>

namespace {

// A value that no definition file writes: tells an absent key from a present one.
const std::string AbsentKey = "\x01@ABSENT@\x01";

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
        FDebugStep = 1;
        std::string text;
        TFileParser::GetValue(file, "UID", "", false, text);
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
    std::string value;
    TFileParser::GetValue(file, key, def, false, value);
    return value;
}

int32_t TDefDatabase::ReadInt(const std::string& file, const std::string& key, int32_t def) {
    std::string value;
    TFileParser::GetValue(file, key, AbsentKey, false, value);
    if (value == AbsentKey) return def;
    int32_t result;
    ZUProcUtils::TryStrToIntDef(value, result, ZUProcUtils::NoValue);
    return result;
}

bool TDefDatabase::ReadFlag(const std::string& file, const std::string& key, bool def) {
    std::string value;
    TFileParser::GetValue(file, key, AbsentKey, false, value);
    if (value == AbsentKey) return def;
    bool flag = false;
    ZUProcUtils::TextToBool(value, flag);
    return flag;
}
