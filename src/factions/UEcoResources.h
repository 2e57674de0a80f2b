// Resource entries: one merchandise in one quantity, with the trade area
// where it lies or is wanted, the faction it belongs to, a unit price and the
// trade options of the entry; and the owning list of such entries that trade
// and production pass around. Both have a one-line form, kept in the string
// slots of a faction's saved block.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"

#include <cstdint>
#include <memory>
#include <string>

class TArea;
class TFaction;

class TEcoResourceInfos : public TObject {
public:
    // A new entry: price 0, 9999 turns left, no merchandise (-1), quantity
    // 0, no area and no faction (-1), priority 0, no premium.
    TEcoResourceInfos() = default;
    // A new entry that takes over the source (Assign).
    static std::unique_ptr<TEcoResourceInfos> CreateCopy(const TEcoResourceInfos& source);

    int32_t Price = 0;        // unit price at which the entry was set up
    int32_t TurnsLeft = 9999; // 9999: until changed; 1: this turn only
    int32_t Merc = -1;        // merchandise index
    int32_t Quantity = 0;
    int32_t AreaUID = -1;  // the area of the trade area (or production area)
    TArea* Area = nullptr; // the area of AreaUID
    int32_t FactionUID = -1;
    TFaction* Faction = nullptr; // the faction of FactionUID
    int32_t Priority = 0;        // the buyer's priority, computed before each sale
    bool Premium = false;        // a buy request bidding above the price

    // Copies every field but the name cache; the price becomes the source's
    // effective price.
    void Assign(const TEcoResourceInfos& source);
    // The price, or with the premium max(1, price x 125 / 100 rounded half
    // to even).
    int32_t GetEffectivePrice() const;
    void SetTurnsLeft(int32_t turns) { TurnsLeft = turns; }
    // The merchandise's name, looked up once when a faction is set; empty
    // before.
    const std::string& GetName();

    // "merc|quantity|area|faction|effective price|premium|turns|PH1|PH2|PH3".
    std::string ToText() const;
    // Reads fields 1 to 7 (a missing or non-numeric field takes the default
    // of a new entry, 0 turns left); the area and the faction are looked up
    // for UIDs other than -1 (an unknown faction is logged by the faction
    // list and leaves Faction nothing). Field 5 becomes the price.
    void FromText(const std::string& text);

private:
    std::string FNameCache;
};

class TEcoResources : public TObjectList<TEcoResourceInfos> {
public:
    std::string Name = "Eco Resources List";

    // The entry at index; outside the list logged as critical and answered
    // with the first entry; nothing for an empty list.
    TEcoResourceInfos* Get(int32_t index) const;
    // Appends; the list owns the entry.
    void Add(std::unique_ptr<TEcoResourceInfos> entry) { TObjectList::Add(std::move(entry)); }
    // For each entry of the other list in order: unless noMerge, the first
    // entry of the same merchandise here gets its quantity added; otherwise
    // a copy is appended.
    void AddAll(const TEcoResources& other, bool noMerge);
    // The first entry of the merchandise, area UID (-1 any) and faction UID
    // (-1 any); nothing when none.
    TEcoResourceInfos* Find(int32_t merc, int32_t areaUID, int32_t factionUID) const;
    // Every entry's form followed by "&"; empty for an empty list.
    std::string Serialize() const;
    // Empties the list; a trimmed text beginning with "NULL" leaves it
    // empty, as does an empty one; any other text is cut at "&" (runs
    // counting as one), one entry per piece.
    void UnSerialize(const std::string& text);
    // One entry of the host log at the severity while Verbosity_Econ is on.
    static void EcoLog(const TLogValues& values, int32_t severity, bool flush);
};
