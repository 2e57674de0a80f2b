// The treaties, wars and casus belli in effect between a faction and the
// others: the objects of the game-wide list of the advanced diplomacy modes,
// found by the attributes of their options.
#include "factions/UFaction.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "core/UProfiler.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

namespace UFactionTreaties {

// The world root's list of objects in effect; nothing without one.
static TDiploObjectList* DiploObjectsOf(const TFaction& faction) {
    const TGameSim* world = faction.GetWorld();
    return world ? world->DiploObjects() : nullptr;
}

// Drops the objects whose option holds the tag below the level.
static void DropBelowLevel(TList<TDiploObject>& out, const std::string& tag, int32_t min) {
    // The fetches have already selected by tag, so a least level of 1 keeps whatever they
    // returned, even an object whose option cannot be found.
    if (min == 1) return;
    // Walking from the end keeps the remaining indices valid while entries are deleted.
    for (int32_t i = out.Count() - 1; i >= 0; --i) {
        const TDiplomacyDef* def = out.Get(i)->FindDef();
        // An object without a definition has no level to compare and goes too. With min 2, options
        // holding the tag at 2 or 3 stay and one at 1 is dropped.
        if (!def || def->GetAttribValue(tag) < min) out.Delete(i);
    }
}

} // namespace UFactionTreaties

// The list is emptied before anything can return early, so a missing world or a null other gives
// an empty list and false, not the caller's old entries. The result is read from the list after
// the level filter, so it is false when objects were found but all were too low.
bool TFaction::GetTreatyAttribWith(TList<TDiploObject>& out, const TFaction* other, const std::string& tag,
                                   bool both, int32_t min) const {
    out.Clear();
    UProfiler::GuardedCall(
        "TFaction.GetTreatyAttribWith",
        [&] {
            const TDiploObjectList* list = UFactionTreaties::DiploObjectsOf(*this);
            if (!list || !other) return;
            // With both set, it does not matter which of the two factions is the sender. Otherwise
            // the order of the arguments counts: this faction comes first and the other second.
            if (both)
                list->FetchDiploObjectsBiDirThisAttribs(this, other, tag, out, true);
            else
                list->FetchDiploObjectsUniDirThisAttribs(this, other, tag, out, true);
            UFactionTreaties::DropBelowLevel(out, tag, min);
        },
        2);
    return out.Count() > 0;
}

// The form without a partner looks at the objects of this faction with anyone. The sides are not
// sorted out here, so callers such as GetWarEnemies and GetDipSupporters compare SenderUID and
// ReceiverUID themselves.
bool TFaction::GetTreatyAttribWith(TList<TDiploObject>& out, const std::string& tag, int32_t min) const {
    out.Clear();
    UProfiler::GuardedCall(
        "TFaction.GetTreatyAttribWith",
        [&] {
            const TDiploObjectList* list = UFactionTreaties::DiploObjectsOf(*this);
            if (!list) return;
            list->FetchAllDiploObjectsThisAttrib(this, out, tag, true);
            UFactionTreaties::DropBelowLevel(out, tag, min);
        },
        2);
    return out.Count() > 0;
}

// Runs the list form on a temporary list and keeps just its answer. The answer starts as false and
// stays so if the guarded body does not reach the assignment.
bool TFaction::HasTreatyAttribWith(const TFaction* other, const std::string& tag, bool both,
                                   int32_t min) const {
    bool found = false;
    UProfiler::GuardedCall(
        "TFaction.HasTreatyAttribWith",
        [&] {
            TList<TDiploObject> objects;
            found = GetTreatyAttribWith(objects, other, tag, both, min);
        },
        2);
    return found;
}

// Looks in both directions, so a war is found whichever side declared it. It also reduces several
// wars between the pair to one, which is why the method is not const: a plain query through it can
// change the game-wide list.
TDiploObject* TFaction::GetWarObject(const TFaction* other) {
    TList<TDiploObject> wars;
    if (!GetTreatyAttribWith(wars, other, "*War*", true, 1)) return nullptr;
    if (wars.Count() > 1) {
        UProfiler::WriteLog({"TFaction.GetWarObject",
                             "At least two wars exist between these factions:", GetName(), other->GetName()},
                            USettings::FullDebug ? 2 : 0);
        // The list needs no null test here: wars can hold entries only if the same lookup
        // succeeded inside GetTreatyAttribWith. For the same reason other is not null in the log
        // call above.
        TDiploObjectList* list = UFactionTreaties::DiploObjectsOf(*this);
        while (wars.Count() > 1) {
            // The pointer is read before Delete shifts the entries, and the entry leaves the local
            // list before the object leaves the game-wide one. With wars A, B and C, A and B are
            // removed and C is returned.
            TDiploObject* first = wars.Get(0);
            wars.Delete(0);
            list->RemoveAndCharge(this, first, false);
        }
    }
    return wars.Get(0);
}

// Counts the objects between the two in either direction, leaving out those whose option carries
// the war tag. The result is a number of objects, so two treaties with the same partner count as
// two.
int32_t TFaction::CountTreatiesWith(const TFaction* other) const {
    const TDiploObjectList* list = UFactionTreaties::DiploObjectsOf(*this);
    if (!list || !other) return 0;
    TList<TDiploObject> objects;
    list->FetchDiploObjectsBiDir(this, other, objects, true);
    int32_t count = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const TDiplomacyDef* def = objects.Get(i)->FindDef();
        // An object whose option is not found cannot be shown to be a war and counts as a treaty.
        if (!def || !def->HasAttrib("*War*")) ++count;
    }
    return count;
}

// Appends to out without clearing it, so the returned count includes whatever the caller had
// already put there. A caller wanting just the enemies passes an empty list, as CountWarEnemies
// does.
int32_t TFaction::GetWarEnemies(TList<TFaction>& out, bool asSender, bool asReceiver, int32_t min) const {
    TList<TDiploObject> wars;
    GetTreatyAttribWith(wars, "*War*", min);
    for (int32_t i = 0; i < wars.Count(); ++i) {
        const TDiploObject* war = wars.Get(i);
        // The receiver test is reached only when this faction is not the sender, so one war object
        // adds at most one enemy. With asSender false, the wars it sent are skipped.
        if (war->SenderUID == UID) {
            if (asSender) out.Add(war->GetReceiver());
        } else if (war->ReceiverUID == UID && asReceiver) {
            out.Add(war->GetSender());
        }
    }
    return out.Count();
}

int32_t TFaction::CountWarEnemies(bool asSender, bool asReceiver, int32_t min) const {
    TList<TFaction> enemies;
    return GetWarEnemies(enemies, asSender, asReceiver, min);
}

// Refuses when a casus belli against the other already exists, whatever its tag, so repeated calls
// do not stack them. True means that a new object was added.
bool TFaction::GiveCBAgainst(const TFaction* other, const std::string& tag) {
    if (!other || HasCBAgainst(other)) return false;
    TGameSim* world = GetWorld();
    const TDiplomacyDef* def =
        world && world->DiplomacyDefs() ? world->DiplomacyDefs()->FetchByAttrib(tag) : nullptr;
    // A definition can come only from an existing world, so testing def first also covers the use
    // of world after it.
    if (!def || !world->DiploObjects()) {
        UProfiler::WriteLog({"TFaction.GiveCBAgainst", "Unable to find the Auto CB item in DB."}, 2);
        return false;
    }
    TDiploObjectStruc struc;
    // The initialisation has to come first: the fields not set below keep the values it gives
    // them.
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = UID;
    struc.ReceiverUID = other->UID;
    struc.StartTurn = world->CurrentTurn;
    // The object runs from the current turn for the duration of its option: given on turn 10 with
    // a duration of 12, it ends on turn 22.
    struc.EndTurn = world->CurrentTurn + def->DIDuration;
    struc.DefUID = def->UID;
    // The object enters the game-wide list already in effect, without passing through the other
    // faction's requests as the options in ApplyAtOnce do.
    struc.State = TDiploObject::StateInEffect;
    TDiploObject* object = world->DiploObjects()->AddFromStruc(struc);
    object->Name = def->Name;
    UProfiler::WriteLog(
        {"TFaction.GiveCBAgainst", "Adding", object->Name, ":", GetName(), "against", other->GetName()}, 0,
        true, false, 1);
    return true;
}

// Compares the enemies by one stored power total, or by the sum of three for selector -1, and
// returns null when there is no enemy. The totals are read as they stand and are not recalculated
// here.
TFaction* TFaction::FindStrongestEnemy(int32_t selector) const {
    if (!Factions) return nullptr;
    TFaction* strongest = nullptr;
    // Starting below zero lets an enemy with no power at all still be chosen over null.
    int64_t best = -1;
    for (int32_t i = 0; i < Factions->Count(); ++i) {
        TFaction* enemy = Factions->Get(i);
        if (!enemy->IsEnemyOfUID(UID)) continue;
        int64_t value = 0;
        switch (selector) {
        case 0:
            value = enemy->PowerTotals[2];
            break;
        case 1:
            value = enemy->PowerTotals[3];
            break;
        case 2:
            value = enemy->PowerTotals[4];
            break;
        case -1:
            // The first operand is widened so that the whole sum is made in 64 bits and cannot
            // overflow 32.
            value = int64_t(enemy->PowerTotals[2]) + enemy->PowerTotals[3] + enemy->PowerTotals[4];
            break;
        default:
            UProfiler::WriteLog({"TFaction.FindStrongestEnemy", "Erroneous entry parameter.", selector}, 2);
            break;
        }
        // The strict comparison leaves a tie with the enemy that comes first in the faction list.
        if (value > best) {
            best = value;
            strongest = enemy;
        }
    }
    return strongest;
}

// ---- Diplomatic supporters and military allies -----------------------------------------------

void TFaction::GetDipSupporters(TList<TFaction>& out) const {
    out.Clear();
    TList<TDiploObject> supports;
    // The fetch also brings supports this faction gives to others. The receiver test below keeps
    // those it is given, whose sender is the supporter; CalcVPGain uses the opposite end.
    GetTreatyAttribWith(supports, "*DipSupport*", 1);
    for (int32_t i = 0; i < supports.Count(); ++i)
        if (supports.Get(i)->ReceiverUID == UID)
            if (TFaction* sender = supports.Get(i)->GetSender()) out.Add(sender);
}

void TFaction::GetMilitaryAllies(TList<TFaction>& out) const {
    out.Clear();
    TList<TDiploObject> alliances;
    GetTreatyAttribWith(alliances, "*Military*", 1);
    for (int32_t i = 0; i < alliances.Count(); ++i) {
        const TDiploObject* alliance = alliances.Get(i);
        // An alliance binds both sides alike, so the ally is whichever end is not this faction.
        TFaction* ally = alliance->SenderUID == UID ? alliance->GetReceiver() : alliance->GetSender();
        if (ally) out.Add(ally);
    }
}

namespace UFactionTreaties {

// Adds up PowerTotals[0] as last stored. Nothing is refreshed first, unlike in CalcScores, which
// restores the totals before reading them.
static int32_t LandAndAirPower(const TList<TFaction>& factions) {
    int64_t total = 0;
    for (int32_t i = 0; i < factions.Count(); ++i)
        total += factions.Get(i)->PowerTotals[0];
    return int32_t(total);
}

} // namespace UFactionTreaties

int32_t TFaction::GetDipSupportersPower() const {
    TList<TFaction> supporters;
    GetDipSupporters(supporters);
    return UFactionTreaties::LandAndAirPower(supporters);
}

int32_t TFaction::GetMilitaryAlliesPower() const {
    TList<TFaction> allies;
    GetMilitaryAllies(allies);
    return UFactionTreaties::LandAndAirPower(allies);
}

// ---- Declaring war, making peace, losing a war ----------------------------------------------

namespace UFactionTreaties {

// Creates an object of the option from the faction to the other in the
// other's requests, applies its effects through the game-wide list and
// deletes it again.
static void ApplyAtOnce(TFaction& faction, TFaction& other, const TDiplomacyDef& def) {
    TGameSim* world = faction.GetWorld();
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = faction.UID;
    struc.ReceiverUID = other.UID;
    struc.DefUID = def.UID;
    struc.State = TDiploObject::StateNew;
    TDiploObject* object = other.DiploRequests->AddFromStruc(struc);
    // The effects are applied while the object is still in the request list; the removal must
    // follow, and object must not be used after it. World is not null on the way in from
    // ApplyFirstOption, since def was fetched from it.
    object->ApplyGameEffects(world ? world->DiploObjects() : nullptr);
    other.DiploRequests->Remove(object);
}

// The first option holding the tag applied at once; false (logged as an
// error by the operation) when the database holds none.
static bool ApplyFirstOption(TFaction& faction, TFaction& other, const std::string& tag, const char* operation,
                             const char* missing) {
    const TGameSim* world = faction.GetWorld();
    const TDiplomacyDef* def = world && world->DiplomacyDefs() ? world->DiplomacyDefs()->FetchByAttrib(tag) : nullptr;
    if (!def) {
        UProfiler::WriteLog({operation, missing}, 2);
        return false;
    }
    ApplyAtOnce(faction, other, *def);
    return true;
}

} // namespace UFactionTreaties

// A faction already at war with the other is turned away, so no second declaration is applied.
// True says that the option was found and applied, not that the resulting war was checked.
bool TFaction::DeclareWarTo(TFaction* other) {
    if (!other || IsAtWarWith(other)) return false;
    return UFactionTreaties::ApplyFirstOption(*this, *other, "*DOW*", "TFaction.DeclareWarTo",
                                              "Unable to find Declaration of War in DB.");
}

// Asks through GetWarObject and not IsAtWarWith, so duplicate wars between the two are cleared
// away before the peace option is applied.
bool TFaction::MakePeaceWith(TFaction* other) {
    if (!other || !GetWarObject(other)) return false;
    return UFactionTreaties::ApplyFirstOption(*this, *other, "*PeaceIE*", "TFaction.MakePeaceWith",
                                              "Unable to find a Peace in effect item in DB.");
}

bool TFaction::IsLosingWar() {
    if (!IsAtWar()) return false;
    // These two tests settle the matter without looking at the map. At a morale of 50 or less the
    // war counts as being lost, whatever the strength nearby.
    if (USettings::rulSocialMode == -3 || GetMorale() <= 50) return true;
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return false;
    TIntList surroundings;
    GetNationalSurroundings(surroundings);
    // How each faction's stacks count (0 not at all, 1 friendly, 2 hostile),
    // asked once per faction; each region counted once.
    std::vector<int8_t> stance(size_t(Factions ? Factions->Count() : 0), -1);
    std::vector<bool> counted(size_t(commons->Count()), false);
    int64_t friendly = 0, hostile = 0;
    for (int32_t i = 0; i < surroundings.Count(); ++i) {
        const int32_t region = surroundings.GetValue(i);
        const TRegionCmn* common = commons->Get(region);
        // The null test comes first, so counted is indexed only by a region that commons knows.
        if (!common || counted[size_t(region)]) continue;
        counted[size_t(region)] = true;
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            TFaction* owner = group->GetFaction();
            if (!owner) continue;
            int8_t side = 0;
            // An owner outside the faction list has no slot in stance and is asked again for each
            // of its stacks.
            const int32_t index = Factions ? Factions->IndexOf(owner) : -1;
            if (index >= 0 && stance[size_t(index)] >= 0) {
                side = stance[size_t(index)];
            } else {
                // Alliance is tested before war, so an owner that is both counts as friendly.
                side = owner->IsMilitaryAllyOf(this) ? 1 : owner->IsAtWarWith(this) ? 2 : 0;
                if (index >= 0) stance[size_t(index)] = side;
            }
            if (side == 1)
                friendly += group->GetPower();
            else if (side == 2)
                hostile += group->GetPower();
        }
    }
    // The faction needs a margin of a quarter: against a hostile power of 100, a friendly 124 is
    // losing and 125 is not. With no stacks around, 0 is not below 0 and the answer is false.
    return double(friendly) < 1.25 * double(hostile);
}
