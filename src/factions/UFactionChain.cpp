// The faction's side of the chain of command: its free GHQ designations, the
// search for a GHQ stack able to take an HQ stack, its command capacity and
// the ability modifiers its theater commanders give.
#include "factions/UFaction.h"

#include "core/UGameRecords.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UDefAttributes.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Returned by GetCommandCapacity when CommandCapacity is not written as two fields, so callers can
// subtract from it like any other capacity.
constexpr int32_t NoCapacityLimit = 9999;
// CommandCapacity holds one field for HQ stacks and one for GHQ stacks. Any other field count
// means that no limit applies.
constexpr int32_t CapacityFieldCount = 2;
// Kind-23 abilities are leader abilities that ability definitions always
// report with appliance 5, whatever their file says.
constexpr int32_t CommanderAppliance = 5;
constexpr int32_t TheaterModifierKind = 23;
// The pairs take up parameters 0 to 11 of the definition: pair 2 has its slot in parameter 4 and
// its amount in parameter 5.
constexpr int32_t ModifierPairs = 6;
using UGroup::LandKind;
using UGroup::NavalKind;

// Held GHQ names and designations are both folded before they are compared, so a difference in
// case or accents does not make a held designation look free.
std::string Folded(const std::string& text) {
    return UDefAttributes::UpperAscii(ZUProcUtils::ToPlainAscii(text));
}

// Texts and region of the GHQ entry of the definition; false for a bad index.
bool ReadGHQEntry(const TFactionDef* def, int32_t index, std::string& nationTag, std::string& designation,
                  int32_t& region) {
    // On false the output arguments are left untouched, so callers must check the result or preset
    // them.
    if (!def || index < 0 || index >= def->GetGHQCount()) return false;
    std::string label;
    region = -1;
    def->GetGHQ(index, nationTag, designation, label, region);
    return true;
}

// The ability's six (slot, value) pairs added into the record.
void AddModifierPairs(TCICAbiMods& record, const TAbiSubU& ability) {
    const TAbiDef* def = ability.Def;
    if (!def) return;
    for (int32_t pair = 0; pair < ModifierPairs; ++pair) {
        const int32_t slot = def->GetParam(2 * pair);
        // A slot outside the record is skipped on its own and the pairs after it are still read.
        // The check must come before the index is cast to size_t.
        if (slot < 0 || slot >= TCICAbiMods::SlotCount) continue;
        // Amounts add up, so two abilities giving 5 and -2 to the same slot leave 3 there.
        record.Mods[size_t(slot)] += def->GetParam(2 * pair + 1);
    }
}

} // namespace

// The links are rebuilt in two full passes. Every HQ stack looks for its parent first, and only
// then do the GHQ stacks refresh their child lists. With a single mixed loop, a GHQ stack early in
// the list would refresh before the HQ stacks after it had looked for their parent.
void TFaction::RelinkHQStacks() {
    for (int32_t g = 0; g < Count(); ++g)
        if (Get(g)->IsHQStack()) Get(g)->FindParentGHQ(false);
    for (int32_t g = 0; g < Count(); ++g)
        if (Get(g)->IsGHQStack()) Get(g)->RefreshChildHQList();
}

// Rebuilds FreeGHQs as the definition's GHQ entries whose designation no GHQ stack holds. It also
// changes units, since surplus GHQ units in a stack lose their name on the way. With the
// coefficient at 100 it returns before the clearing, so both the list and the names stay as they
// were.
void TFaction::CalcOutOfChainCommands() {
    if (USettings::ldrOutOfChainCmdCoeff == 100) return;
    FreeGHQs.Clear();
    std::set<std::string> held;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        if (!group->IsGHQStack()) continue;
        bool kept = false;
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            if (!unit->IsGHQ()) continue;
            // Only the first GHQ unit of a stack keeps its designation. The names of later ones
            // are cleared and not added to the held set, so those designations become free unless
            // another stack holds them.
            if (kept) {
                unit->GHQName.clear();
            } else {
                held.insert(Folded(unit->GHQName));
                kept = true;
            }
        }
    }
    const TFactionDef* def = GetFactionDef();
    const int32_t entries = def ? def->GetGHQCount() : 0;
    for (int32_t i = 0; i < entries; ++i) {
        std::string tag, designation;
        int32_t region = -1;
        ReadGHQEntry(def, i, tag, designation, region);
        // The list stores positions in the definition's GHQ entries, not UIDs. With three entries
        // and the designation of entry 1 held, it becomes 0, 2.
        if (held.count(Folded(designation)) == 0) FreeGHQs.AddValue(i);
    }
}

// An empty nation tag accepts any free entry here, while FindNearestFreeGHQ compares the tag
// exactly even when it is empty.
bool TFaction::HasFreeGHQ(const std::string& nationTag) const {
    const TFactionDef* def = GetFactionDef();
    for (int32_t i = 0; i < FreeGHQs.Count(); ++i) {
        std::string tag, designation;
        int32_t region = -1;
        if (!ReadGHQEntry(def, FreeGHQs.GetValue(i), tag, designation, region)) continue;
        if (nationTag.empty() || tag == nationTag) return true;
    }
    return false;
}

// Returns the index of a GHQ entry, ready for GetGHQ, or -1 if no free entry has this nation tag.
int32_t TFaction::FindNearestFreeGHQ(int32_t regionUID, const std::string& nationTag) const {
    const TFactionDef* def = GetFactionDef();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    int32_t best = -1;
    int32_t bestDistance = INT32_MAX;
    for (int32_t i = 0; i < FreeGHQs.Count(); ++i) {
        const int32_t index = FreeGHQs.GetValue(i);
        std::string tag, designation;
        int32_t region = -1;
        if (!ReadGHQEntry(def, index, tag, designation, region) || tag != nationTag) continue;
        // An entry whose region is unknown is taken only when no other is.
        const int32_t distance = defs && defs->IsRegion(regionUID) && defs->IsRegion(region)
                                     ? defs->CalcDistance(regionUID, region, true)
                                     : INT32_MAX - 1;
        // The comparison is strict, so of two entries at the same distance the one earlier in
        // FreeGHQs wins. An unknown region counts as INT32_MAX - 1, just below the starting value,
        // and can therefore still be chosen.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

// Picks the GHQ stack with a free HQ slot that lies closest to the region, or null if none
// qualifies. With inRange set, the region must also be within the stack's own GHQ range.
TGroup* TFaction::FindNearestHQGroup(int32_t regionUID, const std::string& nationTags, bool inRange) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TGroup* best = nullptr;
    int32_t bestDistance = INT32_MAX;
    TIntList reach;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        if (!group->IsGHQStack() || group->GetFreeHQSlots() <= 0) continue;
        // The stack's tag only has to occur somewhere in nationTags, so the caller can pass
        // several nations in one text. The cross-nation rule switches this test off.
        if (!USettings::rulCrossNationGHQ && nationTags.find(group->GetGHQNationTag()) == std::string::npos)
            continue;
        const bool known = defs && defs->IsRegion(regionUID) && defs->IsRegion(group->StartSubSpace);
        if (inRange) {
            // Range can't be judged without both regions, so such a stack is dropped here. Without
            // inRange it stays a candidate and ranks behind every stack with a known distance.
            if (!known) continue;
            // The reach is measured from the GHQ stack outwards, because each stack has its own
            // range.
            defs->GetRegionsList(group->StartSubSpace, reach, group->GetGHQRange(true), true, nullptr);
            if (!reach.Contains(regionUID, false)) continue;
        }
        const int32_t distance = known ? defs->CalcDistance(regionUID, group->StartSubSpace, true) : INT32_MAX - 1;
        if (distance < bestDistance) {
            best = group;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t TFaction::GetCommandCapacity(bool headquarters) const {
    if (ZUProcUtils::CountFields(CommandCapacity, '|') != CapacityFieldCount) return NoCapacityLimit;
    // Fields count from 1. With "4|2" the HQ capacity is 4 and the GHQ capacity is 2.
    return ZUProcUtils::GetIntField(CommandCapacity, headquarters ? 1 : 2, '|', 0, 0);
}

// Capacity is used up by units, not stacks. With a capacity of 4, HQ stacks of 2 and 3 units leave
// -1, so callers must expect a negative result.
int32_t TFaction::GetCommandCapacityLeft(bool headquarters) const {
    int32_t used = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        if (headquarters ? group->IsHQStack() : group->IsGHQStack()) used += group->Count();
    }
    return GetCommandCapacity(headquarters) - used;
}

void TFaction::RebuildCICAbiMods() {
    // Clearing comes before the check for theaters and regions, so a missing one leaves an empty
    // list and not stale modifiers.
    CICAbiMods.Clear();
    const TTheaters* theaters = UArea::Theaters;
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!theaters || !cmns) return;
    std::vector<TAbiSubU*> abilities;
    for (int32_t t = 0; t < theaters->Count(); ++t) {
        const int32_t key = theaters->Get(t)->UID;
        TSubUnit* land = cmns->GetLeaderByPrevalence(key, UID, false, LandKind);
        // A theater without a land commander is passed over completely, and its naval commander is
        // then not looked up either.
        if (!land) continue;
        TCICAbiMods* record = nullptr;
        auto addAbilities = [&](TSubUnit* commander) {
            commander->GetAbilities(CommanderAppliance, TheaterModifierKind, true, &abilities);
            for (const TAbiSubU* ability : abilities) {
                // The record is made at the first ability found, so a theater whose commanders
                // have none gets no record. The raw pointer is taken before the move because
                // created is empty afterwards. It lets the naval commander's abilities join the
                // land commander's in one record.
                if (!record) {
                    auto created = std::make_unique<TCICAbiMods>();
                    created->TheaterID = key;
                    record = created.get();
                    CICAbiMods.Add(std::move(created));
                }
                AddModifierPairs(*record, *ability);
            }
        };
        addAbilities(land);
        if (TSubUnit* naval = cmns->GetLeaderByPrevalence(key, UID, false, NavalKind)) addAbilities(naval);
    }
}
