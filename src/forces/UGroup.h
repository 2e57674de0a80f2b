// A stack (group) of units and the list of stacks.
//
// A stack belongs to one faction and stands in one region of the main map.
// So far it carries what the region records and the region commons read of
// it: its UID, its name, its faction's UID and the region it stands in; its
// units, orders and save block come with the forces.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGroup : public TUIDObject {
public:
    // UID and Name are inherited.
    int32_t FactionUID = -1;
    int32_t StartSubSpace = -1; // the region the stack stands in

    const std::string& GetName() const { return Name; }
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
