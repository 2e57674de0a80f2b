// The researches a faction knows, with their progress (0 to 100, 100 being
// mastered), and their one-line form.
//
// One-line form of an item, eleven "|" fields: UID, kind, name, progress,
// turn known, turn mastered, "1" or "0" for the boost request, then "PH1" to
// "PH4". The list is every item's form followed by "&" (empty for no item).
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>

class TFaction;
class TResearchList;

class TResearchItem : public TUIDObject {
public:
    explicit TResearchItem(TResearchList* owner);

    TResearchList* Owner; // not saved
    int32_t Progress = 0;
    int32_t TurnKnown = -1;
    int32_t TurnMastered = -1;
    bool BoostRequested = false;

    // The item's form; an empty name becomes "RI" and every "&" of the name
    // "_" first, in the item too.
    std::string Serialize();
    // Fills the item from an eleven-field form (progress taken as it
    // stands); any other form is logged as critical and leaves it unchanged.
    bool UnSerialize(const std::string& text);
    bool IsMastered() const { return Progress == 100; }
};

class TResearchList : public TObjectList<TResearchItem> {
public:
    explicit TResearchList(TFaction* faction) : Faction(faction) {}

    TFaction* Faction;
    const std::string Caption = "Factional Research Items";

    // A new item at its start values, owned and appended.
    TResearchItem* AddNewItem();
    std::string Serialize();
    // Rebuilds the list from its form; an item that does not read empties
    // the list (logged as critical) and gives false. A mastered item read
    // with a boost request loses the request.
    bool UnSerialize(const std::string& text);
};
