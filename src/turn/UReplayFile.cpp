// The replay file: fixed-width little-endian records. Integers are 4 bytes,
// a flag is an integer 1 or 0, a text is its byte count followed by its
// bytes, the date an 8-byte double. With UseZip the file is a
// password-protected zip archive of one member under the same name.
#include "turn/UReplay.h"

#include "affairs/UBattleSummary.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UStructures.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

static_assert(std::endian::native == std::endian::little, "the replay file is written as the memory holds it");

// The bytes of a file being written, into the room given (emptied first).
class TReplayWriter {
public:
    explicit TReplayWriter(std::string& room) : FData(room) { FData.clear(); }
    void Int(int32_t value) { Raw(&value, sizeof value); }
    void Flag(bool value) { Int(value ? 1 : 0); }
    void Real(double value) { Raw(&value, sizeof value); }
    void Text(const std::string& text) {
        Int(int32_t(text.size()));
        FData.append(text);
    }
    template <size_t N> void Ints(const std::array<int32_t, N>& values) {
        for (const int32_t value : values) Int(value);
    }
    template <size_t N> void Texts(const std::array<std::string, N>& texts) {
        for (const std::string& text : texts) Text(text);
    }
    void Bytes(const char* data, size_t size) { FData.append(data, size); }
    // Appends again the bytes written from `from` on, `size` of them.
    void Again(size_t from, size_t size) { FData.append(FData, from, size); }
    size_t Size() const { return FData.size(); }
    const std::string& Data() const { return FData; }

private:
    void Raw(const void* value, size_t size) { FData.append(static_cast<const char*>(value), size); }
    std::string& FData;
};

// The bytes of a file being read. Every read is checked against what is
// left: a file cut short, or a count beyond the bytes left, ends the read
// with an exception before anything of that size is made.
class TReplayReader {
public:
    explicit TReplayReader(std::string_view data) : FData(data) {}

    int32_t Int() {
        int32_t value = 0;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }
    bool Flag() { return Int() != 0; }
    double Real() {
        double value = 0;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }
    std::string Text() {
        const int32_t size = Int();
        if (size < 0) throw std::runtime_error("Negative text length in replay file");
        return std::string(Take(size_t(size)), size_t(size));
    }
    template <size_t N> void Ints(std::array<int32_t, N>& values) {
        for (int32_t& value : values) value = Int();
    }
    template <size_t N> void Texts(std::array<std::string, N>& texts) {
        for (std::string& text : texts) text = Text();
    }
    // A record count: not negative, and no more records than the bytes left
    // could hold at `smallest` bytes each.
    int32_t Count(size_t smallest) {
        const int32_t count = Int();
        if (count < 0 || size_t(count) > Left() / smallest) throw std::runtime_error("Replay file cut short");
        return count;
    }
    const char* Take(size_t size) {
        if (size > Left()) throw std::runtime_error("Replay file cut short");
        const char* at = FData.data() + FPos;
        FPos += size;
        return at;
    }
    size_t Left() const { return FData.size() - FPos; }

private:
    std::string_view FData;
    size_t FPos = 0;
};

// The smallest records the counts of a snapshot may announce.
constexpr size_t SmallestRegion = 3 * 4 + 2 * 4 + 3 * 4 + 10 * 4 + 10 * 4;
constexpr size_t SmallestGroup = 4 + 4 + 4 * 3 + 4 + 4 * 3 + 4 + 10 * 4 + 10 * 4;
constexpr size_t SmallestText = 4;
constexpr size_t SmallestItem = 4 + 10 * 4 + 10 * 4 + 3 * 4;

// ---- Writing ----------------------------------------------------------------------------------

void WriteInfos(TReplayWriter& out, const TReplayInfos& infos) {
    out.Int(TReplayInfos::CurrentVersion);
    out.Real(infos.Date);
    out.Int(infos.Turn);
    out.Text(infos.Scenario);
    out.Int(infos.Faction);
    out.Int(infos.ViewValue1);
    out.Int(infos.ViewValue2);
    out.Ints(infos.SpareInts);
    out.Texts(infos.SpareTexts);
}

std::string StructuresText(const TStructures* structures) {
    if (!structures) return {};
    std::vector<std::string> lines;
    structures->Serialize(&lines);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Where each region's record of the snapshot before was written, by its
// index in the snapshot: a snapshot that shares that record writes the same
// bytes, copied from there.
struct TWrittenRegion {
    const TRpRegion* Record = nullptr;
    size_t From = 0, Size = 0;
};

void WriteItem(TReplayWriter& out, const TReplayItem& item, std::vector<TWrittenRegion>& written) {
    out.Int(item.Day);
    out.Ints(item.SpareInts);
    out.Texts(item.SpareTexts);
    out.Int(item.Regions.Count());
    if (written.size() < size_t(item.Regions.Count())) written.resize(size_t(item.Regions.Count()));
    for (int32_t i = 0; i < item.Regions.Count(); ++i) {
        const TRpRegion& region = *item.Regions.Get(i);
        TWrittenRegion& before = written[size_t(i)];
        if (before.Record == &region) {
            const size_t from = out.Size();
            out.Again(before.From, before.Size);
            before.From = from;
            continue;
        }
        const size_t from = out.Size();
        out.Int(region.Region);
        out.Int(region.Owner);
        out.Int(region.Weather);
        if (region.StructuresText)
            out.Text(*region.StructuresText);
        else
            out.Text(StructuresText(region.Structures.get()));
        out.Text(region.Name);
        out.Flag(region.ForeignObjective);
        out.Flag(region.OwnObjective);
        out.Flag(region.Capital);
        out.Ints(region.Values);
        out.Texts(region.Texts);
        before = {&region, from, out.Size() - from};
    }
    // The map draws the strongest stacks last: ascending sort keys, the
    // headquarters above every other stack.
    std::vector<const TRpGroup*> groups;
    groups.reserve(size_t(item.Groups.Count()));
    for (int32_t i = 0; i < item.Groups.Count(); ++i) groups.push_back(item.Groups.Get(i));
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TRpGroup* a, const TRpGroup* b) { return a->SortKey() < b->SortKey(); });
    out.Int(int32_t(groups.size()));
    for (const TRpGroup* group : groups) {
        out.Int(group->UID);
        out.Text(group->Name);
        out.Int(group->X);
        out.Int(group->Y);
        out.Int(group->Region);
        out.Text(group->TypeName);
        out.Int(group->Grouping);
        out.Int(group->Kind);
        out.Int(group->Faction);
        out.Flag(group->InCity);
        out.Ints(group->Values);
        out.Texts(group->Texts);
    }
    out.Int(int32_t(item.Battles.Texts.size()));
    for (const std::string& text : item.Battles.Texts) out.Text(text);
}

// ---- Reading ----------------------------------------------------------------------------------

// The file's bytes, unpacked in memory when it is a zip archive; with a
// head size, a plain file's first bytes only (it may be shorter).
std::string ReadReplayBytes(const std::string& fileName, size_t head = 0) {
    std::string data;
    if (ZUProcUtils::DetectFileKind(fileName) == ZUProcUtils::FileKindZip) {
        if (!UZulZip::ReadZippedText(fileName, UZulZip::ArchivePassword(), data))
            throw std::runtime_error("Unable to unpack " + fileName);
        return data;
    }
    const bool read = head > 0 ? UPlatFiles::ReadFileHead(fileName, head, data) : UPlatFiles::ReadFile(fileName, data);
    if (!read) throw std::runtime_error("Unable to read " + fileName);
    return data;
}

// The head of a plain file that holds any header short of a scenario name
// of tens of thousands of bytes.
constexpr size_t HeaderHead = 64 * 1024;

// The magic, logged when it is not there.
bool ReadMagic(TReplayReader& in, const std::string& fileName) {
    if (std::memcmp(in.Take(TReplay::MagicSize), TReplay::Magic, TReplay::MagicSize) == 0) return true;
    UProfiler::WriteLog({"TReplay.Load", "Incorrect replay file", fileName}, 2);
    return false;
}

// The header; invalid (logged as a warning) for another version.
void ReadInfos(TReplayReader& in, TReplayInfos& infos) {
    infos.Valid = false;
    infos.Version = in.Int();
    if (infos.Version != TReplayInfos::CurrentVersion) {
        UProfiler::WriteLog({"Loading Replay...", "Incorrect replay file version"}, 1);
        return;
    }
    infos.Date = in.Real();
    infos.Turn = in.Int();
    infos.Scenario = in.Text();
    infos.Faction = in.Int();
    infos.ViewValue1 = in.Int();
    infos.ViewValue2 = in.Int();
    in.Ints(infos.SpareInts);
    in.Texts(infos.SpareTexts);
    infos.Valid = true;
}

// The structure copies of the snapshots read so far, by region index: a
// region whose structures read the same as the day before shares that copy.
using TReadStructures = std::vector<std::pair<std::shared_ptr<const std::string>, std::shared_ptr<const TStructures>>>;

void ReadItem(TReplayReader& in, TReplayItem& item, TReadStructures& kept) {
    TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    item.Day = in.Int();
    in.Ints(item.SpareInts);
    in.Texts(item.SpareTexts);
    const int32_t regions = in.Count(SmallestRegion);
    for (int32_t i = 0; i < regions; ++i) {
        auto record = std::make_unique<TRpRegion>();
        TRpRegion& region = *record;
        region.Region = in.Int();
        region.Owner = in.Int();
        region.Weather = in.Int();
        std::string structures = in.Text();
        if (region.Region >= 0 && size_t(region.Region) < 1u << 20) {
            if (kept.size() <= size_t(region.Region)) kept.resize(size_t(region.Region) + 1);
            auto& [text, copy] = kept[size_t(region.Region)];
            if (!text || *text != structures) {
                copy = UReplay::CopyStructures(UPlatFiles::SplitLines(structures), region.Region, commons);
                text = std::make_shared<const std::string>(std::move(structures));
            }
            region.Structures = copy;
            region.StructuresText = text;
        } else {
            region.Structures = UReplay::CopyStructures(UPlatFiles::SplitLines(structures), region.Region, commons);
            region.StructuresText = std::make_shared<const std::string>(std::move(structures));
        }
        region.Name = in.Text();
        region.ForeignObjective = in.Flag();
        region.OwnObjective = in.Flag();
        region.Capital = in.Flag();
        in.Ints(region.Values);
        in.Texts(region.Texts);
        item.Regions.Add(std::move(record));
    }
    const int32_t groups = in.Count(SmallestGroup);
    for (int32_t i = 0; i < groups; ++i) {
        auto record = std::make_unique<TRpGroup>();
        TRpGroup& group = *record;
        group.UID = in.Int();
        group.Name = in.Text();
        group.X = in.Int();
        group.Y = in.Int();
        group.Region = in.Int();
        group.TypeName = in.Text();
        group.Grouping = in.Int();
        group.Kind = in.Int();
        group.Faction = in.Int();
        group.InCity = in.Flag();
        in.Ints(group.Values);
        in.Texts(group.Texts);
        item.Groups.Add(std::move(record));
    }
    const int32_t battles = in.Count(SmallestText);
    for (int32_t i = 0; i < battles; ++i) {
        item.Battles.Texts.push_back(in.Text());
        auto summary = std::make_unique<TBattleSummary>();
        summary->UnSerialize(item.Battles.Texts.back());
        item.Battles.Summaries.Add(std::move(summary));
    }
}

} // namespace

void TReplay::Save(const std::string& fileName) {
    std::string room;
    Save(fileName, room);
}

void TReplay::Save(const std::string& fileName, std::string& room) {
    UProfiler::GuardedCall(
        "TReplay.Save",
        [&] {
            TReplayWriter out(room);
            out.Bytes(Magic, MagicSize);
            WriteInfos(out, *Infos);
            out.Int(Count());
            std::vector<TWrittenRegion> written;
            if (Initial) {
                WriteItem(out, *Initial, written);
            } else {
                const TReplayItem empty(this);
                WriteItem(out, empty, written);
            }
            for (int32_t i = 0; i < Count(); ++i) WriteItem(out, *Get(i), written);
            if (!USettings::UseZip) {
                // Written whole under another name, then renamed over the
                // file, as the other game files: the backup's second name of
                // the replay before keeps its bytes.
                const std::string writing = fileName + THost::WritingSuffix;
                if (!UPlatFiles::WriteFile(writing, out.Data()) || !UPlatFiles::RenamePath(writing, fileName)) {
                    UPlatFiles::DeleteFile(writing);
                    throw std::runtime_error("Unable to write " + fileName);
                }
                return;
            }
            // The file goes into an archive of its own name as its ".tmp"
            // member; an older file of that name is replaced, not added to.
            const std::string tmp = ZUProcUtils::CutLastExtension(fileName) + ".tmp";
            if (!UPlatFiles::WriteFile(tmp, out.Data())) throw std::runtime_error("Unable to write " + tmp);
            UPlatFiles::DeleteFile(fileName);
            if (!UZulZip::AddToZip(tmp, fileName, UZulZip::ArchivePassword(), false)) UPlatFiles::DeleteFile(tmp);
        },
        3);
}

bool TReplay::Load(const std::string& fileName) {
    bool loaded = false;
    UProfiler::GuardedCall(
        "TReplay.Load",
        [&] {
            Clear();
            Initial.reset();
            Infos = std::make_unique<TReplayInfos>();
            const std::string data = ReadReplayBytes(fileName);
            TReplayReader in(data);
            if (!ReadMagic(in, fileName)) return;
            ReadInfos(in, *Infos);
            if (!Infos->Valid) return;
            const int32_t days = in.Count(SmallestItem);
            TReadStructures kept;
            Initial = std::make_unique<TReplayItem>(this);
            ReadItem(in, *Initial, kept);
            for (int32_t i = 0; i < days; ++i) {
                auto item = std::make_unique<TReplayItem>(this);
                ReadItem(in, *item, kept);
                Add(std::move(item));
            }
            UGlobVar::ReplayLastDay = days - 1;
            loaded = true;
        },
        3);
    return loaded;
}

bool TReplay::LoadInfos(const std::string& fileName) {
    bool matched = false;
    UProfiler::GuardedCall(
        "TReplay.Load",
        [&] {
            Infos = std::make_unique<TReplayInfos>();
            // The snapshots are not read: a plain file's head is enough,
            // unless the header runs past it.
            std::string data = ReadReplayBytes(fileName, HeaderHead);
            for (bool whole = data.size() < HeaderHead;; whole = true) {
                TReplayReader in(data);
                try {
                    if (!ReadMagic(in, fileName)) return;
                    ReadInfos(in, *Infos);
                    break;
                } catch (const std::runtime_error&) {
                    if (whole) throw;
                    data = ReadReplayBytes(fileName);
                }
            }
            matched = true;
        },
        3);
    return matched;
}
