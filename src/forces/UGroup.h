// A stack (group) of units and the list of stacks.
//
// A stack belongs to one faction and stands in one region of the main map.
// It owns its units, in display order. So far it carries what the region
// records, the region commons and its units read of it: its UID, its name,
// its faction's UID, the region it stands in and its destination, the most
// units it may hold and its posture; its orders and save block come with the
// forces.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TUnit;

class TGroup : public TObjectList<TUnit> {
public:
    TGroup();
    ~TGroup() override;

    int32_t UID = 0;
    std::string Name;
    int32_t FactionUID = -1;
    int32_t StartSubSpace = -1; // the region the stack stands in
    int32_t EndSubSpace = -1;   // its destination; StartSubSpace when not moving
    int32_t MaxUnits = -1;      // most units it may hold; -1 no limit
    int32_t Posture = 0;        // 0 offensive, 1 defensive, 2 passive

    const std::string& GetName() const { return Name; }
    // MaxUnits is not -1 and the stack holds that many units or more.
    bool IsFull() const { return MaxUnits != -1 && Count() >= MaxUnits; }
};

// A list of stacks. It owns its stacks unless OwnsObjects is switched off:
// the region records and the region commons only refer to stacks that their
// factions own.
class TListGroups : public TObject {
public:
    TListGroups() = default;
    ~TListGroups() override;
    TListGroups(const TListGroups&) = delete;
    TListGroups& operator=(const TListGroups&) = delete;

    bool OwnsObjects = true;

    int32_t Count() const { return int32_t(FItems.size()); }
    // The stack at index; EListError outside the list.
    TGroup* Get(int32_t index) const;
    // Appends the stack (taken over by an owning list); its index.
    int32_t Add(TGroup* group);
    // Index of the stack, -1 when it is not in the list.
    int32_t IndexOf(const TGroup* group) const;
    // Takes the stack at index out of the list, freeing it when the list owns it.
    void Delete(int32_t index);
    // Empties the list, freeing the stacks when it owns them.
    void Clear();

private:
    std::vector<TGroup*> FItems;
};
