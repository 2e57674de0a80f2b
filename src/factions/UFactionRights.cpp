// The per-turn lists of the rights other factions grant this one
// (intelligence, passage, supply), a faction's neighbours and its
// structures by UID.
#include "factions/UFaction.h"

#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <functional>

namespace {

// The relationship from which a faction grants its rights in mode 1.
constexpr int32_t RightsRelationship = 25;

// Empties the list, then lists every other faction of the faction's list
// for which the test holds, in list order.
void FillRightsList(const TFaction& faction, TList<TFaction>& list,
                    const std::function<bool(const TFaction& other)>& holds) {
    // Clearing before the null test leaves the list empty for a faction without a faction list, so
    // no grants of an earlier turn linger.
    list.Clear();
    if (!faction.Factions) return;
    for (int32_t i = 0; i < faction.Factions->Count(); ++i) {
        TFaction* other = faction.Factions->Get(i);
        // The faction itself is left out here. GetsIntelFrom and HasSupplyFrom make up for it by
        // testing for self before they look in the list.
        if (other != &faction && holds(*other)) list.Add(other);
    }
}

} // namespace

// Asks the regions in list order and stops at the first hit. A faction without a region list, or
// an unknown UID, gives nullptr, so callers have to test the result.
TStructure* TFaction::GetStructureByUID(int32_t uid) const {
    if (!FRegions) return nullptr;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        if (TStructure* structure = FRegions->Get(r)->GetStructures().GetStrucByUID(uid, true)) return structure;
    }
    return nullptr;
}

// The order of the tests matters: a faction shares intelligence with itself even in mode 0, where
// nobody else gets any. In mode 1 a relationship of 25 is enough and 24 is not; any other non-zero
// mode goes by the treaties.
bool TFaction::GivesIntelTo(const TFaction* other) const {
    if (other == this) return true;
    if (!other || USettings::rulDiplomacyMode == 0) return false;
    if (USettings::rulDiplomacyMode == 1) return GetRelationship(other, false) >= RightsRelationship;
    return GrantsByTreaty(other, "*GiveIntelRight*", "*GetIntelRight*");
}

// Both lists use the same test from opposite ends: the first asks whether the other faction gives
// to this one, the second whether this one gives to the other.
void TFaction::UpdateIntelLists() {
    FillRightsList(*this, IntelFromList, [this](const TFaction& other) { return other.GivesIntelTo(this); });
    FillRightsList(*this, IntelToList, [this](const TFaction& other) { return GivesIntelTo(&other); });
}

void TFaction::UpdatePassageList() {
    FillRightsList(*this, PassageFromList, [this](const TFaction& other) { return other.GivesPassageTo(this); });
}

void TFaction::UpdateSupplyList() {
    FillRightsList(*this, SupplyFromList, [this](const TFaction& other) { return other.GivesSupplyTo(this); });
}

// The two early returns come before any list is cleared, so a tribal faction, or a minor computer
// faction at peace, keeps its lists as they stood.
void TFaction::UpdateRightsLists() {
    if (IsTribal()) return;
    if (!IsHumanOrMajor() && IsAtPeace()) return;
    UpdateIntelLists();
    UpdatePassageList();
    UpdateSupplyList();
}

// Answers from the stored list, so a change of relationship or treaty shows after the next
// UpdateIntelLists.
bool TFaction::GetsIntelFrom(const TFaction* other) const {
    return other == this || IntelFromList.IndexOf(other) >= 0;
}

bool TFaction::HasSupplyFrom(const TFaction* other) const {
    return other == this || SupplyFromList.IndexOf(other) >= 0;
}

// Collects regions around the faction first and turns them into owners afterwards. Found factions
// are appended to the caller's list, which is not cleared.
void TFaction::GetNeighbourFactions(TList<TFaction>& out, bool withPresence) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = GetWorld();
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!defs || !cmns) return;
    TIntList& national = GetNationalRgns();
    // Kind 0 looks 2 deep whatever its size. Another kind looks 1 deep with 9 national regions and
    // 2 deep with 10.
    const int32_t depth = GetKind() != 0 && national.Count() < 10 ? 1 : 2;
    TIntList around;
    for (int32_t i = 0; i < national.Count(); ++i)
        defs->GetRegionsList(national.GetValue(i), around, depth, false, nullptr);
    // Without national regions the loop above finds nothing, so the regions holding structures or
    // groups are used even when withPresence is false.
    if (withPresence || national.Count() == 0)
        for (int32_t r = 0; r < GetRegions().Count(); ++r) {
            const TRegion* record = GetRegions().Get(r);
            if (record->GetStructures().Count() > 0 || record->GetGroups().Count() > 0)
                defs->GetRegionsList(record->UID, around, 1, false, nullptr);
        }
    for (int32_t i = 0; i < around.Count(); ++i) {
        const TRegionCmn* common = cmns->Get(around.GetValue(i));
        TFaction* owner = common ? common->Owner : nullptr;
        // One owner can hold many of the regions; the IndexOf test lists him once, and also skips
        // factions the caller had already put in.
        if (!owner || owner == this || out.IndexOf(owner) >= 0) continue;
        const std::string tag = owner->GetFactionTag();
        if (tag != "NON" && tag != "REB") out.Add(owner);
    }
}
