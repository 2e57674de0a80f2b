/*
 * Keeps the diplomatic objects between factions (requests, agreements, wars), saves and loads them
 * as tagged text, and runs them through their states. A list owns its objects and, when its lookup
 * flag is set, indexes them by sender definition and option so that fetches avoid a full scan.
 * Objects hold only UIDs and reach their factions and option through the world of the owning list,
 * so that world must be in place before sides or options are asked for. ProcessDiploRequest first
 * runs CheckConflict, then moves an object from new to sent or in effect. TDiplomacy prunes
 * duplicates and wars that peace has ended from the world's list.
 */
#include "affairs/UDiplomacy.h"

#include "affairs/UDiplomacyDef.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Written both before and after each record, so that the loader can cut records out of one long
// string.
const std::string RecordTag = "#DO#";
// The 16 integers and 4 texts listed below. A field added to either array has to be counted here
// too, or UnSerialize refuses every record.
constexpr int32_t RecordFields = 20;

// The integers and the texts of an object or a record, in record order
// (pointers to const for a const one).
template <typename T> std::array<decltype(&std::declval<T&>().SenderUID), 16> IntFields(T& o) {
    // This order is the saved format as well as the copy order: moving an entry makes older
    // records load into the wrong members. InitDiploObjectStruc also relies on the first seven
    // being the ones that start at -1.
    return {&o.SenderUID, &o.ReceiverUID, &o.StartTurn,   &o.EndTurn,  &o.DefUID,    &o.State,
            &o.Reserved1, &o.SendMargin,  &o.ReplyMargin, &o.Warscore, &o.StakeKind, &o.StakeValue,
            &o.SubItem,   &o.Reserved2,   &o.Reserved3,   &o.Reserved4};
}
// The texts follow the integers in a record, so they take fields 17 to 20.
template <typename T> std::array<decltype(&std::declval<T&>().Parties), 4> TextFields(T& o) {
    return {&o.Parties, &o.Rounds, &o.Params, &o.Outcome};
}

} // namespace

namespace UDiplomacy {

// Gives the "nothing here" state. ProcessDiploRequest hands this back when there is nothing to
// keep, and a SenderUID of -1 is then the sign of it.
void InitDiploObjectStruc(TDiploObjectStruc& struc) {
    const auto ints = IntFields(struc);
    // Entries 0 to 6, SenderUID through Reserved1, become -1 for "not set"; the margins, war
    // score, stake and remaining numbers start at 0.
    for (size_t i = 0; i < ints.size(); ++i)
        *ints[i] = i < 7 ? -1 : 0;
    for (std::string* text : TextFields(struc))
        text->clear();
}

} // namespace UDiplomacy

// ---- TDiploObject ------------------------------------------------------------------------

TDiploObject::TDiploObject(TDiploObjectList* owner) : Owner(owner) {}

// Copies field by field through the two arrays, which pair up because both types go through the
// same template. Owner and Name are not part of the structure and stay as they are.
void TDiploObject::FromStruc(const TDiploObjectStruc& struc) {
    const auto from = IntFields(struc);
    const auto to = IntFields(*this);
    for (size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    const auto fromTexts = TextFields(struc);
    const auto toTexts = TextFields(*this);
    for (size_t i = 0; i < toTexts.size(); ++i)
        *toTexts[i] = *fromTexts[i];
}

// The reverse of FromStruc, with the same pairing. The structure gets plain values only, so it
// remains usable after the object is deleted.
void TDiploObject::ToStruc(TDiploObjectStruc& struc) const {
    const auto from = IntFields(*this);
    const auto to = IntFields(struc);
    for (size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    const auto fromTexts = TextFields(*this);
    const auto toTexts = TextFields(struc);
    for (size_t i = 0; i < toTexts.size(); ++i)
        *toTexts[i] = *fromTexts[i];
}

// Gives the tag, 20 fields each closed by |, and the tag again, for example
// #DO#3|7|10|15|...|NULL|#DO#. The texts must not contain | or the tag, since nothing is escaped
// and the field count or the record limits would shift.
std::string TDiploObject::Serialize() const {
    std::string text = RecordTag;
    for (const int32_t* value : IntFields(*this))
        text += ZUProcUtils::IntToString(*value) + "|";
    // An empty text is written as the word NULL, which UnSerialize turns back into an empty one.
    for (const std::string* value : TextFields(*this))
        text += (value->empty() ? "NULL" : *value) + "|";
    return text + RecordTag;
}

// Expects the text of one record without its tags. The field count is checked before anything is
// written, so a refused record leaves the object unchanged.
bool TDiploObject::UnSerialize(const std::string& text) {
    if (ZUProcUtils::CountFields(text, '|') != RecordFields) {
        UProfiler::WriteLog(
            {"TDiploObject.UnSerialize",
             "Unable to unserialize the item (wrong number of single elements), string: ", text},
            3);
        return false;
    }
    // Field numbers start at 1, and the counter runs on from the integers into the texts.
    int32_t n = 1;
    for (int32_t* value : IntFields(*this))
        *value = ZUProcUtils::GetIntField(text, n++, '|', 0, 0);
    for (std::string* value : TextFields(*this)) {
        *value = ZUProcUtils::GetField(text, n++, '|', 0);
        if (*value == "NULL") value->clear();
    }
    // The name is not saved. It comes from the option database, so it stays as it was when DefUID
    // is out of range or no world can be reached.
    if (const TDiplomacyDef* def = FindDef()) Name = def->Name;
    return true;
}

// Goes from the object to its list, to the world, to the factions; a break anywhere in that chain
// gives null, so callers have to test the result.
TFaction* TDiploObject::FindFaction(int32_t uid) const {
    // -1 marks a side not set yet: nothing to look up.
    if (uid == -1 || !Owner) return nullptr;
    const TGameSim* world = Owner->GetWorld();
    const TFactions* factions = world ? world->Factions() : nullptr;
    return factions ? factions->GetFactionByUID(uid, true) : nullptr;
}

// Looked up on every call through the faction list's index of UIDs, rather
// than kept: a faction absorbed and freed would leave a kept one dangling.
TFaction* TDiploObject::GetSender() const {
    return FindFaction(SenderUID);
}

TFaction* TDiploObject::GetReceiver() const {
    return FindFaction(ReceiverUID);
}

// Passes DefUID on unchecked once the database holds at least one option, and leaves an odd index
// to the database's Get. Use FindDef where an unknown option is an ordinary case.
TDiplomacyDef* TDiploObject::GetDef() const {
    const TGameSim* world = Owner ? Owner->GetWorld() : nullptr;
    const TDiplomacyDefList* defs = world ? world->DiplomacyDefs() : nullptr;
    return defs && defs->Count() > 0 ? defs->Get(DefUID) : nullptr;
}

// Treats DefUID as a position in the database and tests the range first, so -1 or a UID past the
// end gives null.
TDiplomacyDef* TDiploObject::FindDef() const {
    const TGameSim* world = Owner ? Owner->GetWorld() : nullptr;
    const TDiplomacyDefList* defs = world ? world->DiplomacyDefs() : nullptr;
    return defs && DefUID >= 0 && DefUID < defs->Count() ? defs->Item(DefUID) : nullptr;
}

// Null has two meanings: the faction is not a side of this object, which is logged, or it is one
// but the opposite side cannot be found, which is not.
TFaction* TDiploObject::GetOtherSide(const TFaction* faction) const {
    TFaction* sender = GetSender();
    TFaction* receiver = GetReceiver();
    if (faction && faction == sender) return receiver;
    if (faction && faction == receiver) return sender;
    UProfiler::WriteLog({"TDiploObject.GetOtherSide", faction ? faction->GetName() : std::string(),
                         "not found in DObj", Name},
                        USettings::FullDebug ? 2 : 0);
    return nullptr;
}

// Warscore is stored from the sender's point of view. With 30 stored, the sender reads 30 and the
// receiver -30; a third faction or null gets the sender's view.
int32_t TDiploObject::GetWarscore(const TFaction* faction) const {
    return faction && faction == GetReceiver() ? -Warscore : Warscore;
}

// A score of exactly 0 counts for the receiver, so a sender has to be ahead to win. GetLoser uses
// the same test, which keeps the two answers on opposite sides.
TFaction* TDiploObject::GetWinner() const {
    return Warscore > 0 ? GetSender() : GetReceiver();
}

TFaction* TDiploObject::GetLoser() const {
    return Warscore > 0 ? GetReceiver() : GetSender();
}

// An option that cannot be found counts as not affordable.
bool TDiploObject::CanAfford(TFaction& faction) const {
    const TDiplomacyDef* def = GetDef();
    return def && def->CanAfford(faction);
}

// Takes the price without asking CanAfford first, so callers that care must do so. Each stock
// stops at 0: a faction with 3 prestige paying 5 ends at 0, not -2. An object without an option
// costs nothing and still returns true.
bool TDiploObject::PayCost(TFaction& faction) const {
    if (const TDiplomacyDef* def = GetDef()) {
        faction.SetVP(std::max(0, faction.GetVP() - def->PrestigeCost));
        faction.SetDiplomats(std::max(0, faction.GetDiplomats() - def->DiplomatCost));
    }
    return true;
}

// Only the sender's ruler counts; the receiver has no influence on this roll.
bool TDiploObject::RollSuccess() const {
    const TDiplomacyDef* def = GetDef();
    const TFaction* sender = GetSender();
    if (!def || !sender) return false;
    // Each ruler skill is multiplied by the option's weight for it. Skills 5, 4 and 3 with weights
    // 4, 3 and 2 give 20 + 12 + 6 = 38, which the roll must stay below. The products are widened
    // to 64 bits before multiplying so that large values cannot overflow.
    const int64_t chance = int64_t(sender->GetRulerDiplomacy()) * def->SuccessDiplomacy +
                           int64_t(sender->GetRulerImperialism()) * def->SuccessImperialism +
                           int64_t(sender->GetRulerAdministration()) * def->SuccessAdministration;
    return UGlobProc::Dice(100) < chance;
}

// ---- TDiploObjectList --------------------------------------------------------------------

namespace UDiplomacy {

// The list's options database; nothing without a world root.
static const TDiplomacyDefList* DiploDefsOf(const TDiploObjectList& list) {
    const TGameSim* world = list.GetWorld();
    return world ? world->DiplomacyDefs() : nullptr;
}

// The option of the UID when the database holds it; nothing (no log line)
// otherwise.
static const TDiplomacyDef* DiploDefOfUID(const TDiploObjectList& list, int32_t defUID) {
    // Same range rule as TDiploObject::FindDef, for callers that have a UID but no object.
    const TDiplomacyDefList* defs = DiploDefsOf(list);
    return defs && defUID >= 0 && defUID < defs->Count() ? defs->Item(defUID) : nullptr;
}

// Meant for log lines: an unknown option gives an empty string, so callers need no test.
static std::string DiploDefName(const TDiploObjectList& list, int32_t defUID) {
    const TDiplomacyDef* def = DiploDefOfUID(list, defUID);
    return def ? def->Name : std::string();
}

static std::string DiploFactionName(const TFaction* faction) {
    return faction ? faction->GetName() : std::string();
}

// A text message of kind 7 without region to the faction.
static void DiploTell(TFaction* faction, const std::string& key, const std::string& sub1,
                      const std::string& sub2) {
    if (faction) faction->GetGameEvents().MakeTextEvent(key, -1, 7, sub1, sub2, "", "");
}

} // namespace UDiplomacy

TDiploObjectList::TDiploObjectList(TObject* owner, bool lookup) : Owner(owner), FLookup(lookup) {}

TDiploObjectList::~TDiploObjectList() = default;

// The owner may be the world itself or a faction that knows its world. Any other owner, a null one
// included, falls back to the global game, which may itself be null.
TGameSim* TDiploObjectList::GetWorld() const {
    if (auto* world = dynamic_cast<TGameSim*>(Owner)) return world;
    if (auto* faction = dynamic_cast<TFaction*>(Owner); faction && faction->World) return faction->World;
    return UGameSim::GameSim;
}

// The list keeps ownership, so the pointer is good only until the object is deleted. The name is
// refreshed on each call; code that reads Items directly skips that step and may see an older
// name.
TDiploObject* TDiploObjectList::Get(int32_t index) const {
    if (index < 0 || index >= Items.Count()) return nullptr;
    TDiploObject* object = Items.Get(index);
    if (const TDiplomacyDef* def = object->FindDef()) object->Name = def->Name;
    return object;
}

// The table is flat, one row per faction definition and one column per option: with 40 options,
// definition 3 and option 5 share cell 3 * 40 + 5 = 125.
std::vector<int32_t>* TDiploObjectList::LookupCell(int32_t defIndex, int32_t defUID) const {
    // The option must be tested against the row width, because a too large one would land in the
    // next faction's row and still pass the size test below.
    if (FOptionCount <= 0 || defIndex < 0 || defUID < 0 || defUID >= FOptionCount) return nullptr;
    const size_t cell = size_t(defIndex) * size_t(FOptionCount) + size_t(defUID);
    return cell < FTable.size() ? &FTable[cell] : nullptr;
}

// Starts again from an empty table, so it can be called at any time, but pointers from LookupCell
// do not survive it. Without the lookup flag it only empties the table.
void TDiploObjectList::BuildLookup() {
    FTable.clear();
    FBuilt = false;
    if (!FLookup) return;
    const TDiplomacyDefList* defs = UDiplomacy::DiploDefsOf(*this);
    // Rows count faction definitions and not the factions in play, since the sender's DefIndex
    // selects the row.
    const int32_t factionDefs = UFactionDef::FactionDefs ? UFactionDef::FactionDefs->Count() : 0;
    FOptionCount = defs ? defs->Count() : 0;
    FTable.resize(size_t(std::max(factionDefs, 0)) * size_t(FOptionCount));
    FBuilt = true;
    // Walking in list order keeps the indices in each cell ascending, so a fetch through the table
    // meets the earliest object first.
    for (int32_t i = 0; i < Items.Count(); ++i)
        EnterInLookup(i);
}

// An item whose sender is unknown, without definition index or option, or
// beyond the table stays out of it.
void TDiploObjectList::EnterInLookup(int32_t index) {
    // The cell follows from the sender and option as they are now. Changing SenderUID or DefUID on
    // an object already entered leaves it in the old cell until the next build.
    const TDiploObject* object = Items.Get(index);
    const TFaction* sender = object->GetSender();
    if (!sender || sender->DefIndex == -1 || object->DefUID == -1) return;
    if (std::vector<int32_t>* cell = LookupCell(sender->DefIndex, object->DefUID)) cell->push_back(index);
}

// Turning the lookup on builds the table at once; turning it off frees the cells and sends
// single-pair fetches back to scanning.
void TDiploObjectList::SetLookup(bool flag) {
    if (flag == FLookup) return;
    FLookup = flag;
    if (flag) {
        BuildLookup();
    } else {
        FTable.clear();
        FBuilt = false;
    }
}

int32_t TDiploObjectList::Add(std::unique_ptr<TDiploObject> object) {
    // The table is built before the object joins, so that its index is
    // entered once.
    if (FLookup && !FBuilt) BuildLookup();
    // Kept as a plain pointer because the unique pointer is empty after the move, while the object
    // is still needed to find its cell.
    const TDiploObject* added = object.get();
    const int32_t index = Items.Add(std::move(object));
    if (FLookup) {
        const TFaction* sender = added->GetSender();
        // An object without a usable cell is logged but remains in the list; only fetches through
        // the table will miss it.
        if (!sender || sender->DefIndex == -1 || added->DefUID == -1 ||
            !LookupCell(sender->DefIndex, added->DefUID)) {
            UProfiler::WriteLog({"TDiploObjectList.Add", "Can't add uninitialized diplo object"}, 2);
        } else {
            LookupCell(sender->DefIndex, added->DefUID)->push_back(index);
        }
    }
    return index;
}

// The new object belongs to this list, which is how it later finds the world. The returned pointer
// is for use, not for deletion.
TDiploObject* TDiploObjectList::AddFromStruc(const TDiploObjectStruc& struc) {
    auto object = std::make_unique<TDiploObject>(this);
    object->FromStruc(struc);
    return Items.Get(Add(std::move(object)));
}

void TDiploObjectList::Delete(int32_t index) {
    if (index < 0 || index >= Items.Count()) return;
    Items.Delete(index);
    // Every index after the deleted one drops by one, for example 5 becomes 4 when 2 goes, so the
    // indices held in the cells have to be made anew.
    if (FLookup) BuildLookup();
}

// The object is gone from the list afterwards, so the caller must not use its pointer again.
void TDiploObjectList::Remove(const TDiploObject* object) {
    Delete(Items.IndexOf(object));
}

void TDiploObjectList::RemoveAndCharge(TFaction* faction, const TDiploObject* object, bool charge) {
    // The payment comes first because it reads the cost through the object, which the removal
    // takes away.
    if (charge && faction && object) object->PayCost(*faction);
    Remove(object);
}

// The lookup flag is kept; with the table marked as not built, the next Add or fetch builds it
// again.
void TDiploObjectList::Clear() {
    Items.Clear();
    FTable.clear();
    FBuilt = false;
}

// ---- Fetching ----------------------------------------------------------------------------

TDiploObject* TDiploObjectList::FindByReceiverAndKind(const TFaction* receiver, int32_t defUID) const {
    // The sender plays no part in the match: the first object in list order with this receiver and
    // option is returned.
    if (!receiver) return nullptr;
    for (int32_t i = 0; i < Items.Count(); ++i) {
        TDiploObject* object = Items.Get(i);
        if (object->ReceiverUID == receiver->UID && object->DefUID == defUID) return object;
    }
    return nullptr;
}

// Finds one object for an ordered pair of factions; swapping sender and receiver asks a different
// question. There are two ways to the answer, a scan or the lookup table, depending on the list's
// flag.
TDiploObject* TDiploObjectList::FetchDiploObjectUniDir(const TFaction* sender, const TFaction* receiver,
                                                       int32_t defUID) const {
    if (!sender || !receiver) return nullptr;
    if (!FLookup) {
        if (!Owner) {
            UProfiler::WriteLog({"TDiploObjectList.FetchDiploObjectsUniDir",
                                 "This function should not be called by a Faction Diplo List"},
                                2);
            return nullptr;
        }
        for (int32_t i = 0; i < Items.Count(); ++i) {
            TDiploObject* object = Items.Get(i);
            if (object->DefUID == defUID && object->GetSender() == sender &&
                object->GetReceiver() == receiver)
                return object;
        }
        return nullptr;
    }
    // The table is built on first use even though the method is const, so a first read changes the
    // list's inner state and must not run alongside other access to it.
    if (!FBuilt) const_cast<TDiploObjectList*>(this)->BuildLookup();
    const std::vector<int32_t>* cell = LookupCell(sender->DefIndex, defUID);
    if (!cell) return nullptr;
    for (const int32_t index : *cell) {
        TDiploObject* object = Items.Get(index);
        // A cell should hold only this sender and option. A mismatch means the table no longer
        // fits the objects, so the search logs it and stops instead of trusting the remaining
        // indices.
        const char* fault = object->SenderUID != sender->UID
                                ? "Erroneous logic (wrong Sender) while checking item"
                            : object->DefUID != defUID ? "Erroneous logic (wrong item) while checking item"
                                                       : nullptr;
        if (fault) {
            UProfiler::WriteLog({"TDiploObjectList.FetchDiploObjectUniDir", fault,
                                 UDiplomacy::DiploDefName(*this, defUID), "between", sender->GetName(), "and",
                                 receiver->GetName()},
                                3);
            return nullptr;
        }
        if (object->ReceiverUID == receiver->UID) return object;
    }
    return nullptr;
}

// Returns the size of out, not the number added: with clear off, entries from before are counted
// too, even when a faction is null.
int32_t TDiploObjectList::FetchDiploObjectsUniDir(const TFaction* sender, const TFaction* receiver,
                                                  TDiploObjectRefs& out, bool clear) const {
    if (clear) out.Clear();
    if (!sender || !receiver) return out.Count();
    if (FLookup) {
        if (!FBuilt) const_cast<TDiploObjectList*>(this)->BuildLookup();
        // Goes option by option, so results come in option order with at most one object per
        // option. The scan further down gives list order and takes each match.
        for (int32_t option = 0; option < FOptionCount; ++option) {
            const std::vector<int32_t>* cell = LookupCell(sender->DefIndex, option);
            if (!cell || cell->empty()) continue;
            if (TDiploObject* object = FetchDiploObjectUniDir(sender, receiver, option)) out.Add(object);
        }
        return out.Count();
    }
    if (!Owner) {
        UProfiler::WriteLog({"TDiploObjectList.FetchDiploObjectsUniDir",
                             "This function should not be called by a Faction Diplo List"},
                            2);
        return out.Count();
    }
    for (int32_t i = 0; i < Items.Count(); ++i) {
        TDiploObject* object = Items.Get(i);
        if (!object->GetSender() || !object->GetReceiver()) {
            UProfiler::WriteLog({"TDiploObjectList.FetchDiploObjectsUniDir",
                                 "Unable to find one of the faction for ",
                                 UDiplomacy::DiploDefName(*this, object->DefUID)},
                                USettings::FullDebug ? 2 : 3);
            // An object with a side that cannot be found ends the scan; matches collected before
            // it stay in out.
            break;
        }
        if (object->SenderUID == sender->UID && object->ReceiverUID == receiver->UID) out.Add(object);
    }
    return out.Count();
}

int32_t TDiploObjectList::FetchDiploObjectsBiDir(const TFaction* first, const TFaction* second,
                                                 TDiploObjectRefs& out, bool clear) const {
    // Only the first direction may clear out, or the second call would throw away what the first
    // one found. The two factions should differ, since the same faction twice would enter its
    // objects twice.
    FetchDiploObjectsUniDir(first, second, out, clear);
    return FetchDiploObjectsUniDir(second, first, out, false);
}

// Filters only the entries from index from onward, so what the caller had collected earlier is
// spared. The attribute text is parsed once for the whole pass.
void TDiploObjectList::KeepWithAttribs(TDiploObjectRefs& out, int32_t from, const std::string& attribs) {
    const std::vector<TDiplomacyDef::TAttribItem> items = TDiplomacyDef::ParseAttribs(attribs);
    // Runs backwards because a deletion shifts only entries already visited. Objects whose option
    // cannot be found are dropped too.
    for (int32_t i = out.Count() - 1; i >= from; --i) {
        const TDiplomacyDef* def = out.Get(i)->FindDef();
        if (!def || !def->HasAnyParsedAttrib(items)) out.Delete(i);
    }
}

int32_t TDiploObjectList::FetchDiploObjectsUniDirThisAttribs(const TFaction* sender, const TFaction* receiver,
                                                             const std::string& attribs,
                                                             TDiploObjectRefs& out, bool clear) const {
    if (clear) out.Clear();
    // Taken after the optional clearing: with two entries kept from before, from is 2 and the
    // filter leaves indices 0 and 1 alone.
    const int32_t from = out.Count();
    FetchDiploObjectsUniDir(sender, receiver, out, false);
    KeepWithAttribs(out, from, attribs);
    return out.Count();
}

int32_t TDiploObjectList::FetchDiploObjectsBiDirThisAttribs(const TFaction* first, const TFaction* second,
                                                            const std::string& attribs, TDiploObjectRefs& out,
                                                            bool clear) const {
    if (clear) out.Clear();
    const int32_t from = out.Count();
    FetchDiploObjectsBiDir(first, second, out, false);
    KeepWithAttribs(out, from, attribs);
    return out.Count();
}

// Without the lookup the walk over all factions is refused (logged as
// critical).
bool TDiploObjectList::HasLookupFor(const char* operation, const TFaction* faction) const {
    if (FLookup) return true;
    UProfiler::WriteLog({operation, "This function should only be used if a lookup has been built",
                         UDiplomacy::DiploFactionName(faction)},
                        3);
    return false;
}

// Pairs the faction with every other one and collects both directions. A refusal for lack of a
// lookup returns 0 even if out still holds earlier entries.
int32_t TDiploObjectList::FetchAllDiploObjects(const TFaction* faction, TDiploObjectRefs& out,
                                               bool clear) const {
    if (clear) out.Clear();
    if (!HasLookupFor("TDiploObjectList.FetchAllDiploObjects", faction)) return 0;
    const TGameSim* world = GetWorld();
    const TFactions* factions = world ? world->Factions() : nullptr;
    if (!faction || !factions) return out.Count();
    for (int32_t i = 0; i < factions->Count(); ++i) {
        const TFaction* other = factions->Get(i);
        // The faction itself is left out, since fetching it against itself would enter its own
        // objects twice.
        if (other != faction) FetchDiploObjectsBiDir(faction, other, out, false);
    }
    return out.Count();
}

int32_t TDiploObjectList::FetchAllDiploObjectsThisAttrib(const TFaction* faction, TDiploObjectRefs& out,
                                                         const std::string& attrib, bool clear) const {
    if (clear) out.Clear();
    // Tested here as well as in the call below, so that the log names this operation and the
    // filter is not run for nothing.
    if (!HasLookupFor("TDiploObjectList.FetchAllDiploObjectsThisAttrib", faction)) return 0;
    const int32_t from = out.Count();
    FetchAllDiploObjects(faction, out, false);
    KeepWithAttribs(out, from, attrib);
    return out.Count();
}

// ---- Conflicts ---------------------------------------------------------------------------

int32_t TDiploObjectList::CheckDoubles(int32_t senderUID, int32_t receiverUID, int32_t defUID,
                                       const TDiploObject* skip, const TFaction* sender,
                                       const TFaction* receiver) const {
    // Returns the first hit in a fixed order: 2 or 3 from this list, 4 from the sender's
    // proposals, 3 from the requests the sender has received, 5 from the receiver's requests, and
    // 0 when nothing matches. Both factions are dereferenced, so callers must have ruled out null.
    const TDiplomacyDef* def = UDiplomacy::DiploDefOfUID(*this, defUID);
    const bool bidirectional = def && def->Bidirectional;
    for (int32_t i = 0; i < Items.Count(); ++i) {
        const TDiploObject* other = Items.Get(i);
        // An object already in a list would otherwise conflict with itself; skip is null when only
        // a structure is checked.
        if (other == skip || other->DefUID != defUID) continue;
        if (other->SenderUID == senderUID && other->ReceiverUID == receiverUID) return 2;
        if (other->SenderUID == receiverUID && other->ReceiverUID == senderUID && !bidirectional) return 3;
    }
    if (const TDiploObjectList* proposals = sender->DiploProposals.get())
        for (int32_t i = 0; i < proposals->Items.Count(); ++i) {
            const TDiploObject* other = proposals->Items.Get(i);
            // The sender is not compared here, because the proposals searched are the sender's
            // own.
            if (other != skip && other->DefUID == defUID && other->ReceiverUID == receiverUID) return 4;
        }
    if (const TDiploObjectList* requests = sender->DiploRequests.get(); requests && !bidirectional)
        for (int32_t i = 0; i < requests->Items.Count(); ++i) {
            const TDiploObject* other = requests->Items.Get(i);
            if (other != skip && other->DefUID == defUID && other->SenderUID == receiverUID) return 3;
        }
    if (const TDiploObjectList* requests = receiver->DiploRequests.get())
        for (int32_t i = 0; i < requests->Items.Count(); ++i) {
            const TDiploObject* other = requests->Items.Get(i);
            if (other != skip && other->DefUID == defUID && other->SenderUID == senderUID &&
                other->ReceiverUID == receiverUID)
                return 5;
        }
    return 0;
}

// Gives -1 for an object without two valid sides, 1 or 6 for one whose time is up, and otherwise
// the answer of CheckDoubles. Only 0 means it may go on.
int32_t TDiploObjectList::CheckConflict(const TDiploObject* object) const {
    if (!object) return -1;
    const TFaction* sender = object->GetSender();
    const TFaction* receiver = object->GetReceiver();
    if (!sender || !receiver) return -1;
    // A faction may face itself only in a crisis plan.
    if (sender == receiver && object->State != TDiploObject::StateCrisisPlan) return -1;
    const TGameSim* world = GetWorld();
    const int32_t turn = world ? world->CurrentTurn : 0;
    const TDiplomacyDef* def = object->FindDef();
    const int32_t duration = def ? def->DIDuration : 0;
    // The end turn itself already counts as ended: with EndTurn 12, the object is over on turn 12.
    const bool ended = turn >= object->EndTurn;
    // Code 1 is for an effect that had a duration and has run out; an effect with duration 0, or
    // with an unknown option, gets 6 below.
    if (object->State == TDiploObject::StateInEffect && ended && duration != 0) return 1;
    if (ended &&
        ((object->State == TDiploObject::StateInEffect && duration == 0) ||
         object->State == TDiploObject::StateCrisisPlan || object->State == TDiploObject::StateCrisisOver))
        return 6;
    return CheckDoubles(object->SenderUID, object->ReceiverUID, object->DefUID, object, sender, receiver);
}

// Reads only the three UIDs, so turns and state do not influence the answer. Unlike CheckConflict
// it has no crisis plan exception: equal sides always give -1.
int32_t TDiploObjectList::CheckStrucConflict(const TDiploObjectStruc& struc) const {
    const TGameSim* world = GetWorld();
    const TFactions* factions = world ? world->Factions() : nullptr;
    const TFaction* sender = factions ? factions->GetFactionByUID(struc.SenderUID, false) : nullptr;
    const TFaction* receiver = factions ? factions->GetFactionByUID(struc.ReceiverUID, false) : nullptr;
    if (!sender || !receiver || sender == receiver) return -1;
    return CheckDoubles(struc.SenderUID, struc.ReceiverUID, struc.DefUID, nullptr, sender, receiver);
}

// A trial run: it fills a temporary structure and checks it, and no object is created or added to
// a list.
int32_t TDiploObjectList::CheckProposal(const TFaction* sender, const TFaction* receiver, int32_t defUID,
                                        bool inEffect) const {
    const TGameSim* world = GetWorld();
    const int32_t turn = world ? world->CurrentTurn : 0;
    const TDiplomacyDef* def = UDiplomacy::DiploDefOfUID(*this, defUID);
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.StartTurn = turn;
    struc.EndTurn = turn + (def ? def->DIDuration : 0);
    struc.DefUID = defUID;
    struc.SenderUID = sender ? sender->UID : -1;
    struc.ReceiverUID = receiver ? receiver->UID : -1;
    struc.State = inEffect ? TDiploObject::StateInEffect : TDiploObject::StateNew;
    return CheckStrucConflict(struc);
}

// ---- Requests and war score --------------------------------------------------------------

void TDiploObjectList::ProcessDiploRequest(TDiploObject* object, TDiploObjectStruc& out) {
    using UDiplomacy::DiploTell;
    // Done before any early return, so the caller never reads old values from out. It is filled
    // only for a request now sent or an effect that lasts.
    UDiplomacy::InitDiploObjectStruc(out);
    // A result of 0 also proves that both sides exist, which the name lookups below depend on.
    if (!object || CheckConflict(object) != 0) return;
    if (object->State != TDiploObject::StateNew && object->State != TDiploObject::StateYes)
        UProfiler::WriteLog({"TDiploObjectList.ProcessDiploRequest",
                             "Erroneous logic, can only process requests in New or Yes state."},
                            3);
    const TDiplomacyDef* def = object->GetDef();
    if (!def) return;
    TFaction* sender = object->GetSender();
    TFaction* receiver = object->GetReceiver();
    const std::string senderName = sender->GetName(), receiverName = receiver->GetName();
    TGameEvents& events = sender->GetGameEvents();
    // Run last in both branches that bring an effect into force, so the copy carries the in-effect
    // state. On turn 10 with duration 5 it covers 10 to 15; an option without duration acts once
    // and leaves out in its initial state.
    auto lastingCopy = [&] {
        if (def->DIDuration <= 0) return;
        const TGameSim* world = GetWorld();
        const int32_t turn = world ? world->CurrentTurn : 0;
        object->StartTurn = turn;
        object->EndTurn = turn + def->DIDuration;
        object->ToStruc(out);
    };
    if (object->State == TDiploObject::StateNew) {
        // A unilateral option needs no consent and takes effect at once; the others are only sent
        // here and wait for an answer.
        if (def->Unilateral) {
            object->State = TDiploObject::StateInEffect;
            object->ApplyGameEffects(this);
            // War is announced with one broadcast, while other options give the two sides their
            // own wording and tell the rest separately.
            if (def->HasAttrib("*War*")) {
                events.BroadcastTextEvent("strCMNDOWInEffect", -1, 7, senderName, receiverName, "", "");
            } else {
                events.BroadcastTextEventToOthers("strCMNDiploObjUnilateralInEffect", -1, 7, sender, receiver,
                                                  receiverName, def->Name, senderName, "", false);
                DiploTell(sender, "strOurDiploObjUnilateralInEffect", receiverName, def->Name);
                DiploTell(receiver, "strOtherDiploObjUnilateralInEffect", senderName, def->Name);
            }
            lastingCopy();
        } else {
            DiploTell(sender, "strOurDiploObjBilateralSent", receiverName, def->Name);
            DiploTell(receiver, "strOtherDiploObjBilateralReceive", senderName, def->Name);
            object->State = TDiploObject::StateSent;
            object->ToStruc(out);
        }
    } else if (object->State == TDiploObject::StateYes) {
        // Equal margins succeed: 25 against 25 goes through, 20 against 25 fails. A failure
        // informs both sides, applies no effects and leaves the state at yes.
        if (object->SendMargin < object->ReplyMargin) {
            DiploTell(sender, "strOurDiploObjGenericAnswerMarginFail", receiverName, def->Name);
            DiploTell(receiver, "strOtherDiploObjGenericAnswerMarginFail", senderName, def->Name);
            return;
        }
        object->State = TDiploObject::StateInEffect;
        object->ApplyGameEffects(this);
        events.BroadcastTextEventToOthers("strCMNDiploObjGenericAnswerYes", -1, 7, sender, receiver,
                                          def->Name, senderName, receiverName, "", false);
        DiploTell(sender, "strOurDiploObjGenericAnswerYes", receiverName, def->Name);
        DiploTell(receiver, "strOtherDiploObjGenericAnswerYes", senderName, def->Name);
        lastingCopy();
    }
}

// The amount is seen from the faction's side and turned into the sender's view for storage. If the
// receiver gains 10 on a stored 5, the result is -5, which GetWarscore shows the receiver as 5.
// Without a war between the two, nothing happens.
void TDiploObjectList::ChangeWarscore(TFaction* faction, const TFaction* other, int32_t amount) {
    if (amount == 0 || !faction || !other) return;
    TDiploObject* war = faction->GetWarObject(other);
    if (!war) return;
    if (war->SenderUID == faction->UID)
        war->Warscore = int32_t(int64_t(war->Warscore) + amount);
    else if (war->ReceiverUID == faction->UID)
        war->Warscore = int32_t(int64_t(war->Warscore) - amount);
}

// Records follow one another with no separator, so the closing tag of one stands directly before
// the opening tag of the next. An empty list gives an empty string.
std::string TDiploObjectList::Serialize() const {
    std::string text;
    for (int32_t i = 0; i < Items.Count(); ++i)
        text += Items.Get(i)->Serialize();
    return text;
}

// Replaces the current content, even when the text holds no record. With the lookup on, the
// factions and options must already be loaded, since Add needs the sender to find a cell.
bool TDiploObjectList::UnSerialize(const std::string& text) {
    Clear();
    return UProfiler::GuardedCall("TDiploObjectList.UnSerialize", [&] {
        std::string rest = text;
        while (rest.find(RecordTag) != std::string::npos) {
            // The loop ends only if each cut shortens the rest, so the size before the cut is kept
            // for comparison.
            const size_t before = rest.size();
            std::string record;
            ZUProcUtils::CutTextBetween(rest, RecordTag, 1, true, record);
            // A lone tag left at the end closes no record.
            if (rest.size() == before) break;
            auto object = std::make_unique<TDiploObject>(this);
            object->UnSerialize(record);
            Add(std::move(object));
        }
    });
}

// ---- TDiplomacy ----------------------------------------------------------------------------

TDiplomacy::TDiplomacy(TGameSim* gameSim) : GameSim(gameSim) {}

TDiplomacy::~TDiplomacy() = default;

// Walks the world's list from the end, so removing an object moves only those already handled. Of
// two objects with the same option and sides at 1 and 4, the later is removed and the earlier
// stays.
void TDiplomacy::CleanUpDiploObjects() {
    if (USettings::rulDiplomacyMode < 2 || !GameSim || !GameSim->DiploObjects()) return;
    TDiploObjectList& list = *GameSim->DiploObjects();
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        if (i >= list.GetCount()) continue;
        TDiploObject* item = list.Get(i);
        const TDiplomacyDef* def = item->FindDef();
        const bool bidirectional = def && def->Bidirectional;
        bool removed = false;
        // Stops as soon as the item is removed, because the pointer to it must not be read any
        // more.
        for (int32_t j = 0; j < list.GetCount() && !removed; ++j) {
            const TDiploObject* other = list.Get(j);
            if (other == item || other->DefUID != item->DefUID) continue;
            const bool same = other->SenderUID == item->SenderUID && other->ReceiverUID == item->ReceiverUID;
            const bool swapped =
                other->SenderUID == item->ReceiverUID && other->ReceiverUID == item->SenderUID;
            if (same || (swapped && bidirectional)) {
                // Tidying up costs nobody anything, hence no faction and no charge.
                list.RemoveAndCharge(nullptr, item, false);
                removed = true;
            }
        }
        // The removed flag has to be tested first, since the war check below reads the item again.
        if (removed || !def || !def->HasAttrib("*War*")) continue;
        TDiploObjectRefs peace;
        // Looks for peace in both directions, as either side may have been its sender. If a side
        // of the war cannot be found, the fetch returns 0 and the war stays.
        if (list.FetchDiploObjectsBiDirThisAttribs(item->GetSender(), item->GetReceiver(), "*PeaceIE*", peace,
                                                   true) > 0)
            list.RemoveAndCharge(nullptr, item, false);
    }
}
