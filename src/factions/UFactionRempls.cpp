// The faction's replacement pool and its maximum list: one record of 200
// family slots per nation tag. Changing a slot, finding a tag's record, and
// walking the non-zero slots as numbered entries.
#include "factions/UFaction.h"

#include "core/UProfiler.h"

#include <algorithm>

namespace {

constexpr int32_t MaxRemplsPerSlot = 999;

bool IsFamilySlot(int32_t slot) {
    return slot >= 0 && slot < TRempls::SlotCount;
}

TStringList& RemplList(TFaction& faction, bool pool) {
    return pool ? faction.Rempls : faction.MaxRempls;
}
const TStringList& RemplList(const TFaction& faction, bool pool) {
    return pool ? faction.Rempls : faction.MaxRempls;
}

} // namespace

TRempls* TFaction::FindRempls(const std::string& nationTag, bool pool) const {
    const TStringList& list = RemplList(*this, pool);
    // Tags compare exactly, case counting.
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.Get(i) == nationTag) return dynamic_cast<TRempls*>(list.GetObject(i));
    return nullptr;
}

void TFaction::ChangeRemplNumber(const std::string& nationTag, int32_t slot, int32_t amount, bool pool) {
    if (!IsFamilySlot(slot)) {
        UProfiler::WriteLog({"TFaction.ChangeRemplNumber", "Erroneous family:", slot,
                             "while retrieving remplacements for faction", GetName()},
                            3);
        return;
    }
    TRempls* record = FindRempls(nationTag, pool);
    if (!record) {
        record = new TRempls();
        RemplList(*this, pool).AddObject(nationTag, record);
    }
    int32_t& value = record->Slots[size_t(slot)];
    value = int32_t(std::clamp<int64_t>(int64_t(value) + amount, 0, MaxRemplsPerSlot));
}

int32_t TFaction::CountRempls(bool pool) const {
    const TStringList& list = RemplList(*this, pool);
    int32_t n = 0;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const auto* record = dynamic_cast<const TRempls*>(list.GetObject(i)))
            n += int32_t(std::count_if(record->Slots.begin(), record->Slots.end(),
                                       [](int32_t value) { return value != 0; }));
    return n;
}

int32_t TFaction::GetRemplNumber(const std::string& nationTag, int32_t slot, bool pool) const {
    if (!IsFamilySlot(slot)) return 0;
    const TRempls* record = FindRempls(nationTag, pool);
    return record ? record->Slots[size_t(slot)] : 0;
}

bool TFaction::HasAnyRemplEntry(bool pool) const {
    const TStringList& list = RemplList(*this, pool);
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const auto* record = dynamic_cast<const TRempls*>(list.GetObject(i)); record && !record->IsEmpty())
            return true;
    return false;
}

void TFaction::GetRemplEntry(int32_t n, std::string& nationTag, int32_t& slot, int32_t& value,
                             bool pool) const {
    if (n < 0) return;
    nationTag.clear();
    slot = 0;
    value = 0;
    // An entry number past the end gives the last entry.
    n = std::min(n, CountRempls(pool) - 1);
    if (n < 0) return;
    const TStringList& list = RemplList(*this, pool);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const auto* record = dynamic_cast<const TRempls*>(list.GetObject(i));
        if (!record) continue;
        for (int32_t s = 0; s < TRempls::SlotCount; ++s) {
            if (record->Slots[size_t(s)] == 0) continue;
            if (n-- > 0) continue;
            nationTag = list.Get(i);
            slot = s;
            value = record->Slots[size_t(s)];
            return;
        }
    }
}
