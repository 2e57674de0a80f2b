// The rulers holding a faction's political positions (0 the head ruler, 1
// the cabinet), each an instance of a ruler definition, and their one-line
// form.
//
// One-line form of an item: "[RISingle]", seven "|" fields (definition UID,
// kind, name, imperialism, diplomacy, administration, position), "[RISingle]",
// then an empty attribute section "[RIAttrib][RIAttrib]". The list is every
// item's form followed by "&" (empty for no item).
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>

class TFaction;
class TRulerList;

class TRulerItem : public TUIDObject {
public:
    explicit TRulerItem(TRulerList* owner);

    TRulerList* Owner; // not saved
    int32_t Imperialism = 0;
    int32_t Diplomacy = 0;
    int32_t Administration = 0;
    int32_t Position = -1; // 0 the head ruler, -1 none

    // The item's form; an empty name becomes "RI" and every "&" of the name
    // "+" first, in the item too.
    std::string Serialize();
    // Fills the item from the seven fields of its first section (values
    // taken as they stand); any other count is logged as critical and leaves
    // the item unchanged.
    bool UnSerialize(const std::string& text);
};

class TRulerList : public TObjectList<TRulerItem> {
public:
    explicit TRulerList(TFaction* faction) : Faction(faction) {}

    TFaction* Faction;
    const std::string Caption = "Faction Ruler Items";

    std::string Serialize();
    // Rebuilds the list from its form; an item that does not read empties
    // the list (logged as critical) and gives false.
    bool UnSerialize(const std::string& text);

    // rulerNoChangeValue below diplomacy mode 2; else the rulers' summed
    // imperialism within rulerMinValue .. max(rulerMinValue, rulerMaxValue).
    int32_t GetImperialism() const;

    // ---- Administration (URulers.cpp) ----
    // The same rule over the rulers' administration.
    int32_t GetAdministration() const;
    // The same rule over the rulers' diplomacy.
    int32_t GetDiplomacy() const;

private:
    int32_t SumRulerValue(int32_t TRulerItem::*value) const;
};
