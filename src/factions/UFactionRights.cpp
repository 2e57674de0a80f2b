// The per-turn lists of the rights other factions grant this one
// (intelligence, passage, supply), and a faction's structures by UID.
#include "factions/UFaction.h"

#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <functional>

namespace {

// The relationship from which a faction grants its rights in mode 1.
constexpr int32_t RightsRelationship = 25;
constexpr int32_t TribalKind = 3;

// Empties the list, then lists every other faction of the faction's list
// for which the test holds, in list order.
void FillRightsList(const TFaction& faction, TList<TFaction>& list,
                    const std::function<bool(const TFaction& other)>& holds) {
    list.Clear();
    if (!faction.Factions) return;
    for (int32_t i = 0; i < faction.Factions->Count(); ++i) {
        TFaction* other = faction.Factions->Get(i);
        if (other != &faction && holds(*other)) list.Add(other);
    }
}

} // namespace

TStructure* TFaction::GetStructureByUID(int32_t uid) const {
    if (!FRegions) return nullptr;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        if (TStructure* structure = FRegions->Get(r)->GetStructures().GetStrucByUID(uid, true)) return structure;
    }
    return nullptr;
}

bool TFaction::GivesIntelTo(const TFaction* other) const {
    if (other == this) return true;
    if (!other || USettings::rulDiplomacyMode == 0) return false;
    if (USettings::rulDiplomacyMode == 1) return GetRelationship(other, false) >= RightsRelationship;
    // Treaties granting intelligence come with the diplomatic objects.
    return false;
}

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

void TFaction::UpdateRightsLists() {
    if (GetKind() == TribalKind) return;
    if (!IsHumanOrMajor() && IsAtPeace()) return;
    UpdateIntelLists();
    UpdatePassageList();
    UpdateSupplyList();
}
