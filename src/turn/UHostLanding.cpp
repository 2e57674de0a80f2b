// The landing of a turn: the backups moved up, the new first backup put in
// place, the order files moved into it and the new game files put in the
// places of the old ones, as one step. Every move is a rename within the
// game folder, listed in a journal beside the files before the first one is
// made: a failure undoes the moves made (in the reverse order), and a host
// killed on the way leaves the journal, from which the next host on the
// folder finishes the landing (every move made) or undoes it.
#include "turn/UHost.h"

#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"
#include "settings/USettings.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The journal's first line; then one move a line: "R", the name moved and
// the name it takes, separated by tabs, relative to the game folder.
const char* const JournalHead = "ZulLanding 1";
// The old file a new one replaces waits under this ending until the
// landing is complete.
const char* const PreviousSuffix = ".prev";
// The backup dropped waits under this name.
const char* const DroppedBackup = ".old";

struct TMove {
    std::string From, To;
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name the journal may hold: inside the game folder, never above it.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find_first_of("\\\t\r\n:") != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// The name within the game folder of the path (which lies in it).
std::string Inside(const std::string& folder, const std::string& path) {
    const std::string normal = UPlatFiles::NormalizePath(path);
    return normal.compare(0, folder.size(), folder) == 0 ? normal.substr(folder.size()) : normal;
}

bool Exists(const std::string& path) {
    return UPlatFiles::PathExists(path);
}

// A move was made: its source is gone and its target stands. Undoing the
// moves from the last one back sees each in the state it left.
bool MoveMade(const std::string& folder, const TMove& move) {
    return !Exists(folder + move.From) && Exists(folder + move.To);
}

void RemoveEntry(const std::string& path) {
    if (UPlatFiles::DirExists(path)) UPlatFiles::RemoveTree(path);
    else UPlatFiles::DeleteFile(path);
}

std::string JournalText(const std::vector<TMove>& moves) {
    std::string text = std::string(JournalHead) + "\n";
    for (const TMove& move : moves) text += "R\t" + move.From + "\t" + move.To + "\n";
    return text;
}

bool ReadJournal(const std::string& file, std::vector<TMove>& moves) {
    std::vector<std::string> lines;
    if (!UPlatFiles::ReadLines(file, lines) || lines.empty() || lines.front() != JournalHead) return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const size_t first = lines[i].find('\t');
        const size_t second = first == std::string::npos ? first : lines[i].find('\t', first + 1);
        if (second == std::string::npos || lines[i].compare(0, first, "R") != 0) return false;
        TMove move{lines[i].substr(first + 1, second - first - 1), lines[i].substr(second + 1)};
        if (!SafeName(move.From) || !SafeName(move.To)) return false;
        moves.push_back(std::move(move));
    }
    return true;
}

// On the main log and the host log.
void LogLanding(const char* what, const std::string& path, const std::string& reason) {
    const TLogValues values{"THost.RotateBackups", what, path, reason.empty() ? std::string("unknown reason") : reason};
    UProfiler::WriteLog(values, 2);
    THost::Log(values, true, 2);
}

// The moves made, from the last back, undone; what was written for the
// landing (names ending with the writing suffix) removed. False when a move
// could not be undone (the journal then stays for the next host).
bool UndoMoves(const std::string& folder, const std::vector<TMove>& moves) {
    bool undone = true;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (!MoveMade(folder, *it)) continue;
        std::string reason;
        if (!UPlatFiles::RenamePath(folder + it->To, folder + it->From, &reason)) {
            LogLanding("Unable to rename", folder + it->To, reason);
            undone = false;
        }
    }
    if (!undone) return false;
    for (const TMove& move : moves)
        if (EndsWith(move.From, THost::WritingSuffix)) RemoveEntry(folder + move.From);
    return true;
}

// Every move made: the old files and the dropped backup go.
void FinishMoves(const std::string& folder, const std::vector<TMove>& moves) {
    for (const TMove& move : moves)
        if (EndsWith(move.To, PreviousSuffix) || EndsWith(move.To, DroppedBackup)) RemoveEntry(folder + move.To);
}

bool RemoveJournal(const std::string& folder) {
    const std::string journal = folder + THost::LandingJournal;
    if (!UPlatFiles::DeleteFile(journal) && UPlatFiles::PathExists(journal)) return false;
    UPlatFiles::SyncPath(folder);
    return true;
}

// The game files are only ever replaced whole by rename: a second name in
// the backup keeps their bytes. Any other file gets a copy.
bool ReplacedByRename(const std::string& name) {
    for (const std::string& ext : {UGlobVar::ExtHost, UGlobVar::ExtTurn, UGlobVar::ExtOrders, UGlobVar::ExtReplay})
        if (!ext.empty() && UPlatFiles::MatchMask(name, "*." + ext)) return true;
    return false;
}

} // namespace

bool THost::RotateBackups(const std::string& folder, TGameFileSet* files) {
    const std::string backupPath = folder.substr(0, folder.size() - 1) + UGlobVar::BackupFolderName;
    const std::string backup = Inside(folder, backupPath);
    // sysBackupNum below 1 keeps one backup.
    const int32_t keep = std::max(USettings::sysBackupNum, 1);
    const auto numbered = [&](int32_t n) { return backup + std::to_string(n); };
    // The new first backup is made complete under a name of its own.
    const std::string fresh = backup + WritingSuffix;
    const std::string dropped = backup + DroppedBackup;
    for (const std::string& leftover : {fresh, dropped}) RemoveEntry(folder + leftover);
    const auto discard = [&] {
        UPlatFiles::RemoveTree(folder + fresh);
        if (files) files->Discard();
        return false;
    };
    const auto fail = [&](const char* what, const std::string& path, const std::string& reason) {
        LogLanding(what, path, reason);
        return discard();
    };
    std::string reason;
    if (!UPlatFiles::CreateDirs(folder + fresh)) return fail("Unable to create", folder + fresh, "");
    std::vector<std::string> orders;
    for (const UPlatFiles::TDirEntry& entry : UPlatFiles::ListDir(folder)) {
        // Files being written, and the journal, are no part of the game.
        if (entry.IsDir || entry.IsLink || UPlatFiles::MatchMask(entry.Name, std::string("*") + WritingSuffix) ||
            entry.Name == LandingJournal)
            continue;
        if (UPlatFiles::MatchMask(entry.Name, "*." + UGlobVar::ExtOrders)) {
            orders.push_back(entry.Name);
            continue;
        }
        const std::string file = folder + entry.Name;
        const std::string copy = folder + fresh + "/" + entry.Name;
        if (!(ReplacedByRename(entry.Name) && UPlatFiles::LinkFile(file, copy, &reason) &&
              UPlatFiles::FileSize(copy) == UPlatFiles::FileSize(file)) &&
            !UPlatFiles::CopyFileSynced(file, copy, &reason))
            return fail("Unable to copy", file, reason);
        ProcessMessages();
    }
    const std::string tag = folder + fresh + "/" + GetGameTitle(GameSim->GameFileName) + " - Turn" +
                            std::to_string(GameSim->CurrentTurn - 1) + ".tag";
    if (!UPlatFiles::WriteFileSynced(tag, {}, &reason) || !UPlatFiles::SyncPath(folder + fresh, &reason))
        return fail("Unable to write", tag, reason);

    // The moves, in order. The backups that follow each other from the
    // first, at most one past the number kept, each move up by one; the one
    // numbered as the number kept is dropped. Then the new first backup,
    // the order files into it, and the new files over the old ones.
    std::vector<TMove> moves;
    int32_t found = 0;
    while (found < keep + 1 && UPlatFiles::DirExists(folder + numbered(found + 1))) ++found;
    std::set<std::string> vacated;
    for (int32_t n = found; n >= 1; --n) {
        const std::string to = n == keep ? dropped : numbered(n + 1);
        if (n != keep && !vacated.count(to) && UPlatFiles::PathExists(folder + to)) continue;
        moves.push_back({numbered(n), to});
        vacated.insert(numbered(n));
    }
    moves.push_back({fresh, numbered(1)});
    for (const std::string& order : orders) moves.push_back({order, numbered(1) + "/" + order});
    if (files) {
        for (const auto& [temporary, file] : files->Written) {
            const std::string name = Inside(folder, file);
            // A finished landing whose old file could not be removed left it.
            RemoveEntry(file + PreviousSuffix);
            if (UPlatFiles::PathExists(file)) moves.push_back({name, name + PreviousSuffix});
            moves.push_back({Inside(folder, temporary), name});
        }
        for (const std::string& file : files->Removed)
            if (UPlatFiles::FileExists(file)) moves.push_back({Inside(folder, file), Inside(folder, file) + PreviousSuffix});
    }
    for (const TMove& move : moves)
        if (!SafeName(move.From) || !SafeName(move.To)) return fail("Unable to rename", folder + move.From, "not a name of the game folder");
    // What cannot move is found before anything moves: the folder itself,
    // and every file and backup that moves (the new ones are this host's).
    if (UPlatFiles::IsImmutable(folder)) return fail("Unable to rename", folder, "the folder is immutable or append-only");
    for (const TMove& move : moves)
        if (!EndsWith(move.From, WritingSuffix) && UPlatFiles::IsImmutable(folder + move.From))
            return fail("Unable to rename", folder + move.From, "the file is immutable or append-only");

    const std::string journal = folder + LandingJournal;
    const std::string text = JournalText(moves);
    if (!UPlatFiles::WriteFileSynced(journal, {std::string_view(text)}, &reason) ||
        !UPlatFiles::SyncPath(folder, &reason)) {
        UPlatFiles::DeleteFile(journal);
        return fail("Unable to write", journal, reason);
    }
    for (size_t m = 0; m < moves.size(); ++m) {
        if (LandingProbe) [[unlikely]]
            LandingProbe(int32_t(m));
        if (UPlatFiles::RenamePath(folder + moves[m].From, folder + moves[m].To, &reason)) continue;
        LogLanding("Unable to rename", folder + moves[m].From, reason);
        const std::vector<TMove> made(moves.begin(), moves.begin() + std::ptrdiff_t(m));
        if (UndoMoves(folder, made)) RemoveJournal(folder);
        UPlatFiles::SyncPath(folder);
        return discard();
    }
    UPlatFiles::SyncPath(folder);
    if (LandingProbe) [[unlikely]]
        LandingProbe(int32_t(moves.size()));
    FinishMoves(folder, moves);
    RemoveJournal(folder);
    if (files) {
        files->Written.clear();
        files->Removed.clear();
    }
    return true;
}

bool THost::RecoverLanding(const std::string& gameFolder) {
    std::string folder = UPlatFiles::NormalizePath(gameFolder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string journal = folder + LandingJournal;
    if (!UPlatFiles::PathExists(journal)) return true;
    std::vector<TMove> moves;
    if (!UPlatFiles::FileExists(journal) || !ReadJournal(journal, moves)) {
        UProfiler::WriteLog({"THost.RecoverLanding", "The landing journal cannot be read:", journal}, 2);
        return false;
    }
    // Every move made: the landing is finished; else it is undone.
    if (!moves.empty() && MoveMade(folder, moves.back())) {
        FinishMoves(folder, moves);
        UProfiler::WriteLog({"THost.RecoverLanding", "The interrupted landing of the turn was finished in", folder}, 1);
    } else {
        if (!UndoMoves(folder, moves)) {
            UProfiler::WriteLog({"THost.RecoverLanding", "The interrupted landing cannot be undone in", folder}, 2);
            return false;
        }
        UProfiler::WriteLog({"THost.RecoverLanding", "The interrupted landing of the turn was undone in", folder}, 1);
    }
    if (!RemoveJournal(folder)) {
        UProfiler::WriteLog({"THost.RecoverLanding", "The landing journal cannot be removed:", journal}, 2);
        return false;
    }
    return true;
}
