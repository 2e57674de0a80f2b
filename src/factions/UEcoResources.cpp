/*
 * Carries goods through trade and saving as entries of one merchandise each, held in an owning
 * list. An entry stores a base price; copying and writing it go through the effective price, which
 * adds the premium. Lists can be pooled by merchandise or joined entry by entry. The text form
 * keeps UIDs instead of pointers, so the area list and the factions must exist before it is read
 * back.
 */
#include "factions/UEcoResources.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cmath>

namespace {

// The premium bids this percentage of the price.
constexpr int32_t PremiumPercent = 125;

} // namespace

// ---- TEcoResourceInfos ---------------------------------------------------------------------

std::unique_ptr<TEcoResourceInfos> TEcoResourceInfos::CreateCopy(const TEcoResourceInfos& source) {
    auto entry = std::make_unique<TEcoResourceInfos>();
    entry->Assign(source);
    return entry;
}

void TEcoResourceInfos::Assign(const TEcoResourceInfos& source) {
    Merc = source.Merc;
    Quantity = source.Quantity;
    AreaUID = source.AreaUID;
    Area = source.Area;
    FactionUID = source.FactionUID;
    Faction = source.Faction;
    Priority = source.Priority;
    Premium = source.Premium;
    TurnsLeft = source.TurnsLeft;
    Price = source.GetEffectivePrice();
}

int32_t TEcoResourceInfos::GetEffectivePrice() const {
    if (!Premium) return Price;
    // With the premium a price of 10 gives 12.5 and becomes 12, while 14 gives 17.5 and becomes
    // 18, as ties go to the even number. The floor of 1 applies to premium bids alone: a plain
    // price of 0 stays 0.
    return std::max(1, int32_t(std::nearbyint(double(Price) * PremiumPercent / 100.0)));
}

const std::string& TEcoResourceInfos::GetName() {
    // The lookup repeats until it succeeds, so an entry without a faction answers an empty name
    // now and the right one once a faction is set. The returned reference points into this entry
    // and lives no longer than it.
    if (FNameCache.empty() && Faction) {
        const TGameSim* world = Faction->GetWorld();
        const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
        if (mercs && Merc >= 0 && Merc < mercs->Count()) FNameCache = mercs->Get(Merc)->Name;
    }
    return FNameCache;
}

std::string TEcoResourceInfos::ToText() const {
    // Priority is not written; an entry rebuilt by UnSerialize starts again at 0.
    return std::to_string(Merc) + "|" + std::to_string(Quantity) + "|" + std::to_string(AreaUID) + "|" +
           std::to_string(FactionUID) + "|" + std::to_string(GetEffectivePrice()) + "|" +
           (Premium ? "1" : "0") + "|" + std::to_string(TurnsLeft) + "|PH1|PH2|PH3";
}

void TEcoResourceInfos::FromText(const std::string& text) {
    auto field = [&text](int32_t n, int32_t def) { return ZUProcUtils::GetIntField(text, n, '|', def, 1); };
    Merc = field(1, -1);
    Quantity = field(2, 0);
    AreaUID = field(3, -1);
    FactionUID = field(4, -1);
    Price = field(5, 0);
    Premium = field(6, 0) == 1;
    TurnsLeft = field(7, 0);
    Area = AreaUID != -1 && UArea::Areas ? UArea::Areas->Get(AreaUID) : nullptr;
    Faction = nullptr;
    if (FactionUID != -1 && UGameSim::GameSim && UGameSim::GameSim->Factions())
        Faction = UGameSim::GameSim->Factions()->GetFactionByUID(FactionUID, true);
    // Merc may have changed, so the old name must not survive.
    FNameCache.clear();
}

// ---- TEcoResources -------------------------------------------------------------------------

TEcoResourceInfos* TEcoResources::Get(int32_t index) const {
    if (Count() == 0) return nullptr;
    if (index < 0 || index >= Count()) {
        UProfiler::WriteLog(
            {"TEcoResources.Get", "EcoResources Index out of range (Index/MaxIndex):", index, Count() - 1},
            3);
        index = 0;
    }
    return TObjectList::Get(index);
}

void TEcoResources::AddAll(const TEcoResources& other, bool noMerge) {
    for (int32_t i = 0; i < other.Count(); ++i) {
        const TEcoResourceInfos* entry = other.TObjectList::Get(i);
        // The merge looks at merchandise alone, whatever the area, faction or price. It also sees
        // entries appended earlier in this call: adding 5 and then 7 of one merchandise to an
        // empty list leaves a single entry of 12 with the area, faction and price of the first.
        TEcoResourceInfos* same = noMerge ? nullptr : Find(entry->Merc, -1, -1);
        if (same)
            same->Quantity += entry->Quantity;
        else
            Add(TEcoResourceInfos::CreateCopy(*entry));
    }
}

TEcoResourceInfos* TEcoResources::Find(int32_t merc, int32_t areaUID, int32_t factionUID) const {
    for (int32_t i = 0; i < Count(); ++i) {
        TEcoResourceInfos* entry = TObjectList::Get(i);
        if (entry->Merc == merc && (areaUID == -1 || entry->AreaUID == areaUID) &&
            (factionUID == -1 || entry->FactionUID == factionUID))
            return entry;
    }
    return nullptr;
}

std::string TEcoResources::Serialize() const {
    std::string text;
    for (int32_t i = 0; i < Count(); ++i)
        text += TObjectList::Get(i)->ToText() + "&";
    return text;
}

void TEcoResources::UnSerialize(const std::string& text) {
    Clear();
    const std::string trimmed = ZUProcUtils::Trim(text);
    if (trimmed.empty() || trimmed.rfind("NULL", 0) == 0) return;
    std::vector<std::string> pieces;
    ZUProcUtils::SplitToList(text, pieces, '&', true);
    for (const std::string& piece : pieces) {
        auto entry = std::make_unique<TEcoResourceInfos>();
        entry->FromText(piece);
        Add(std::move(entry));
    }
}

void TEcoResources::EcoLog(const TLogValues& values, int32_t severity, bool flush) {
    if (USettings::Verbosity_Econ) UProfiler::WriteLog(values, severity, true, flush, 1);
}
