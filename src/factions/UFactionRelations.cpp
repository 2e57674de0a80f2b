// How two factions stand: the relationship value kept in the world's
// relationship matrix, and whether they are enemies, allies, neutral or at
// war.
//
// Under rulSimpleLoyalty the loyalty sides decide alone: equal sides are
// allies, different sides enemies. Otherwise rulDiplomacyMode decides: in
// mode 0 every pair of factions is at war, in mode 1 a negative relationship
// is war. In the advanced modes (2 and above) war, alliances and casus belli
// are diplomatic objects in effect (UFactionTreaties.cpp), while a tribal
// faction is at war on a negative relationship there as well.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <string_view>

using namespace USettings;

namespace {


// The faction's tag as GetFactionTag gives it, read in place: false (and
// nothing read) when the definition look-up would log an index out of range,
// so that the caller asks GetFactionTag and the log stays as it was.
bool QuietTag(const TFaction& faction, std::string_view& tag) {
    const TFactionDefs* defs = UFactionDef::FactionDefs;
    if (faction.DefIndex < 0 || !defs) {
        tag = {};
        return true;
    }
    if (faction.DefIndex >= defs->Count()) return false;
    const TFactionDef* def = defs->Get(faction.DefIndex);
    tag = def ? std::string_view(def->FactionTag) : std::string_view();
    return true;
}

bool IsRebelOrEmptyTag(std::string_view tag) {
    return tag == "REB" || tag == "NON";
}

bool IsRebelOrEmpty(const TFaction& faction) {
    std::string_view tag;
    if (QuietTag(faction, tag)) return IsRebelOrEmptyTag(tag);
    return IsRebelOrEmptyTag(faction.GetFactionTag());
}

TIntSymMatrix* RelationMatrixOf(const TFaction& faction) {
    TGameSim* world = faction.GetWorld();
    return world ? &world->RelationMatrix : nullptr;
}

// The value a relationship takes from current c and value v: c + v when
// adding and neither is unset, else v; anything but an unset v is kept in
// bounds. A sum is always a relationship, even one that lands on the unset
// marker.
int32_t NewRelationship(int32_t current, int32_t value, bool add) {
    if (add && current != TFaction::RelUnset && value != TFaction::RelUnset)
        return int32_t(std::clamp<int64_t>(int64_t(current) + value, TFaction::RelMin, TFaction::RelMax));
    return value == TFaction::RelUnset ? value : std::clamp(value, TFaction::RelMin, TFaction::RelMax);
}

} // namespace

// ---- Relationship --------------------------------------------------------------------------

int32_t TFaction::GetRelationship(const TFaction* other, bool check) const {
    if (!other) return 0;
    if (other == this) return RelMax;
    std::string_view own, others;
    if (QuietTag(*this, own) && QuietTag(*other, others)) {
        if (IsRebelOrEmptyTag(own) || IsRebelOrEmptyTag(others)) return RelMin;
    } else {
        if (GetFactionTag() == "REB" || other->GetFactionTag() == "REB") return RelMin;
        if (GetFactionTag() == "NON" || other->GetFactionTag() == "NON") return RelMin;
    }
    if (rulSimpleLoyalty) return LoyaltySide != other->LoyaltySide ? RelMin : RelMax;
    const TIntSymMatrix* matrix = RelationMatrixOf(*this);
    int32_t value = matrix ? matrix->GetValueByUID(UID, other->UID, RelUnset) : RelUnset;
    if (value == RelUnset) value = 0;
    if (check && (value < RelMin || value > RelMax))
        UProfiler::WriteLog({"TFaction.GetRelationship", "Wrong relationship value:", value}, 3);
    return value;
}

void TFaction::AlterRelationship(const std::string& tag, int32_t value, bool add) {
    UProfiler::GuardedCall("TFaction.AlterRelationship (1)", [&] {
        const TFaction* other = Factions ? Factions->GetFactionByFactionTag(tag, false) : nullptr;
        const int32_t current = other ? GetRelationship(other, true) : RelUnset;
        const int32_t result = NewRelationship(current, value, add);
        if (!other) return;
        if (TIntSymMatrix* matrix = RelationMatrixOf(*this)) matrix->SetValueByUID(result, UID, other->UID);
    });
}

void TFaction::AlterRelationship(const TFaction* other, int32_t value, bool add) {
    if (!other || other->UID == UID) return;
    UProfiler::GuardedCall("TFaction.AlterRelationship (2)", [&] {
        const int32_t result = NewRelationship(GetRelationship(other, true), value, add);
        if (TIntSymMatrix* matrix = RelationMatrixOf(*this)) matrix->SetValueByUID(result, UID, other->UID);
    });
}

// ---- Predicates between two factions -------------------------------------------------------

TFaction* TFaction::RelFactionByUID(int32_t uid) const {
    return Factions ? Factions->GetFactionByUID(uid, true) : nullptr;
}

bool TFaction::IsEnemyOf(const TFaction* other) const {
    if (!other || other == this) return false;
    if (rulSimpleLoyalty) return LoyaltySide != other->LoyaltySide;
    return IsAtWarWith(other);
}

bool TFaction::IsEnemyOfUID(int32_t uid) const {
    return uid != UID && IsEnemyOf(RelFactionByUID(uid));
}

bool TFaction::IsAllyOf(const TFaction* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (rulSimpleLoyalty) return LoyaltySide == other->LoyaltySide;
    if (rulDiplomacyMode == 0) return false;
    return GetRelationship(other, false) >= RelAllyLevel && !IsAtWarWith(other);
}

bool TFaction::IsAllyOfUID(int32_t uid) const {
    return uid == UID || IsAllyOf(RelFactionByUID(uid));
}

bool TFaction::IsOtherAlly(const TFaction* other) const {
    return other != this && IsAllyOf(other);
}

bool TFaction::IsNeutralTo(const TFaction* other) const {
    if (!other || other == this) return false;
    if (rulSimpleLoyalty) return LoyaltySide == other->LoyaltySide;
    if (rulDiplomacyMode == 0) return false;
    const int32_t relation = GetRelationship(other, false);
    return relation > RelHostileLevel && relation < RelAllyLevel && !IsAtWarWith(other);
}

bool TFaction::IsHostileAtLevel(const TFaction* other, int32_t level) const {
    if (!other || other == this) return false;
    if (rulSimpleLoyalty) return LoyaltySide != other->LoyaltySide;
    if (rulDiplomacyMode == 0) return true;
    return rulDiplomacyMode > 0 && GetRelationship(other, false) <= level;
}

bool TFaction::IsAtWarWith(const TFaction* other) const {
    if (!other || other == this) return false;
    if (rulSimpleLoyalty) return LoyaltySide != other->LoyaltySide;
    if (IsRebelOrEmpty(*this) || IsRebelOrEmpty(*other)) return true;
    if (rulDiplomacyMode == 0) return true;
    const bool negative = GetRelationship(other, false) < 0;
    if (rulDiplomacyMode == 1 || IsTribal() || other->IsTribal()) return negative;
    return HasTreatyAttribWith(other, "*War*", true, 1);
}

bool TFaction::IsMilitaryAllyOf(const TFaction* other) const {
    if (!other) return false;
    if (rulSimpleLoyalty) return LoyaltySide == other->LoyaltySide;
    if (rulDiplomacyMode == 0) return false;
    if (rulDiplomacyMode == 1) return GetRelationship(other, false) >= RelAllyLevel;
    return HasTreatyAttribWith(other, "*Military*", true, 1);
}

bool TFaction::HasCBAgainst(const TFaction* other) const {
    if (!other || other == this || rulDiplomacyMode < 2) return false;
    return HasTreatyAttribWith(other, "*CB*", true, 1);
}

// ---- War state of one faction --------------------------------------------------------------

namespace {

// Some faction of the list (the rebel and empty factions at -100) holds a
// negative relationship with the faction.
bool HasNegativeRelationship(const TFaction& faction) {
    if (!faction.Factions) return false;
    for (int32_t i = 0; i < faction.Factions->Count(); ++i)
        if (faction.GetRelationship(faction.Factions->Get(i), false) < 0) return true;
    return false;
}

} // namespace

bool TFaction::IsAtWar() const {
    if (rulDiplomacyMode == 0) return true;
    if (rulDiplomacyMode == 1 || IsTribal()) return HasNegativeRelationship(*this);
    TList<TDiploObject> wars;
    return GetTreatyAttribWith(wars, "*War*", 1);
}

bool TFaction::IsAtPeaceWithAll() const {
    if (IsAtWar()) return false;
    if (!Factions) return true;
    for (int32_t i = 0; i < Factions->Count(); ++i) {
        const TFaction* other = Factions->Get(i);
        if ((IsTribal() || other->IsTribal()) && other->GetRelationship(this, false) < 0) return false;
    }
    return true;
}

namespace UFactionRelations {

// Limited and total war differ only by the kind of war object of the
// advanced modes, where tribal factions are in neither.
static bool IsInWarOfKind(const TFaction& faction, const char* tag) {
    if (rulDiplomacyMode == 0) return true;
    if (rulDiplomacyMode == 1) return HasNegativeRelationship(faction);
    if (faction.IsTribal()) return false;
    TList<TDiploObject> wars;
    return faction.GetTreatyAttribWith(wars, tag, 1);
}

} // namespace UFactionRelations

bool TFaction::IsInLimitedWar() const {
    return UFactionRelations::IsInWarOfKind(*this, "*LimitedWar*");
}

bool TFaction::IsInTotalWar() const {
    return UFactionRelations::IsInWarOfKind(*this, "*TotalWar*");
}
