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

#include <algorithm>
#include <cstdint>
#include <string>

class TFaction;
class TGameSim;
class TRulerDef;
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

    // Copies the identity and the three values (at most 9 each) of the ruler
    // definition at that index; an index the database cannot give is logged
    // as an error and leaves the item as it is.
    void AssignRulerDef(int32_t defUID);
    // The ruler definition at index UID of the world's ruler database.
    TRulerDef* GetDef() const;
    void SetImperialism(int32_t value) { Imperialism = std::min(value, 9); }
    void SetDiplomacy(int32_t value) { Diplomacy = std::min(value, 9); }
    void SetAdministration(int32_t value) { Administration = std::min(value, 9); }
    // The owning list's world root; logged as critical when there is none,
    // unless silent.
    TGameSim* GetGameSim(bool silent) const;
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

    // Puts a new ruler of the definition at the position and returns it.
    // With replace, the current holder of the position leaves first, taking
    // its definition's modifier groups (and, at position 0, its attribute
    // groups) with it. With apply at position 0, the first head ruler's
    // attribute and modifier groups are applied and the faction's modifier
    // table rebuilt.
    TRulerItem* AssignRuler(int32_t defUID, int32_t position, bool apply, bool replace);
    // The first ruler (list order) holding the position, or nothing.
    TRulerItem* GetByPosition(int32_t position) const;
    // The first ruler of the definition UID, or nothing.
    TRulerItem* Fetch(int32_t defUID) const;
    bool HasRuler(int32_t defUID) const { return Fetch(defUID) != nullptr; }
    // The owning faction's world root; logged as critical when there is none,
    // unless silent.
    TGameSim* GetGameSim(bool silent) const;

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
