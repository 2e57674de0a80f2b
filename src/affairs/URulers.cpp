/*
 * Keeps the rulers of one faction: writes and reads their text form, sums their values and puts
 * new rulers into positions. Definitions are reached through a chain from item to owning list to
 * faction to world, and a break anywhere in it means no definition is found. AssignRuler ties the
 * parts together: it withdraws the old holder's modifiers, deletes that item, adds a new one
 * filled by AssignRulerDef, and then applies the head ruler's modifiers to the faction. The
 * withdrawal has to precede the deletion, because it needs the holder's UID.
 */
#include "affairs/URulers.h"

#include "affairs/UItemListForm.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/URulerDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "settings/USettings.h"

#include <algorithm>
#include <memory>

namespace {

// Must equal the number of fields Serialize writes: UID, kind, name and the four numbers. Adding a
// field there without changing this makes UnSerialize refuse every item.
constexpr int32_t ItemFields = 7;
const std::string SingleTag = "[RISingle]";
const std::string AttribTag = "[RIAttrib]";

} // namespace

TRulerItem::TRulerItem(TRulerList* owner) : Owner(owner) {
    // -1 marks an item without a definition; the range check in AssignRuler filters it out before
    // any lookup.
    UID = -1;
    Kind = -1;
}

std::string TRulerItem::Serialize() {
    if (Name.empty()) Name = "RI";
    // "&" ends an item in the list's form, so one inside a name would cut the item in two.
    ZUProcUtils::ReplaceChar(Name, '&', '+');
    std::string text = SingleTag;
    text += ZUProcUtils::IntToString(UID) + "|" + ZUProcUtils::IntToString(Kind) + "|" + Name;
    // This order must match field numbers 4 to 7 in UnSerialize. UID 3, kind 1, name "A & B" and
    // values 2, 4, 1, 0 give "[RISingle]3|1|A + B|2|4|1|0[RISingle][RIAttrib][RIAttrib]".
    for (int32_t value : {Imperialism, Diplomacy, Administration, Position}) {
        text += '|';
        text += ZUProcUtils::IntToString(value);
    }
    return text + SingleTag + AttribTag + AttribTag;
}

bool TRulerItem::UnSerialize(const std::string& text) {
    const std::string single = ZUProcUtils::GetTextBetween(text, SingleTag, 1);
    // Checked before the first assignment, so a refused text cannot leave the item half filled.
    if (ZUProcUtils::CountFields(single, '|') != ItemFields) {
        UProfiler::WriteLog(
            {"TRulerItem.UnSerialize",
             "Unable to unserialize the item (wrong number of single elements), string: ", text},
            3);
        return false;
    }
    UID = ZUProcUtils::GetIntField(single, 1, '|', 0, 0);
    Kind = ZUProcUtils::GetIntField(single, 2, '|', 0, 0);
    Name = ZUProcUtils::GetField(single, 3, '|', 0);
    Imperialism = ZUProcUtils::GetIntField(single, 4, '|', 0, 0);
    Diplomacy = ZUProcUtils::GetIntField(single, 5, '|', 0, 0);
    Administration = ZUProcUtils::GetIntField(single, 6, '|', 0, 0);
    // The fallback is -1, not 0 as for the other numbers, because 0 would turn an unreadable
    // position into the head ruler.
    Position = ZUProcUtils::GetIntField(single, 7, '|', -1, 0);
    // The attribute section carries nothing yet.
    return true;
}

std::string TRulerList::Serialize() {
    return UItemListForm::Serialize(*this);
}

bool TRulerList::UnSerialize(const std::string& text) {
    return UItemListForm::UnSerialize(*this, text, "TRulerList.UnSerialize",
                                      "Unable to unserialize the Ruler Item. String: ", [](TRulerItem&) {});
}

// rulerNoChangeValue below diplomacy mode 2; else the value summed over the
// rulers, whatever their positions, within rulerMinValue ..
// max(rulerMinValue, rulerMaxValue).
int32_t TRulerList::SumRulerValue(int32_t TRulerItem::*value) const {
    if (USettings::rulDiplomacyMode < 2) return USettings::rulerNoChangeValue;
    // Summed in 64 bits: values read from text are not capped at 9, so a 32-bit total could
    // overflow before it is clamped.
    int64_t total = 0;
    for (int32_t i = 0; i < Count(); ++i) total += Get(i)->*value;
    const int32_t low = USettings::rulerMinValue;
    // std::clamp requires low <= high, which the inner max guarantees even when the settings are
    // reversed. Limits -5 and 10 turn a total of 14 into 10; limits 3 and 1 always give 3. An
    // empty list sums to 0 and is clamped as well.
    return int32_t(std::clamp<int64_t>(total, low, std::max(low, USettings::rulerMaxValue)));
}

int32_t TRulerList::GetImperialism() const {
    return SumRulerValue(&TRulerItem::Imperialism);
}

int32_t TRulerList::GetAdministration() const {
    return SumRulerValue(&TRulerItem::Administration);
}

int32_t TRulerList::GetDiplomacy() const {
    return SumRulerValue(&TRulerItem::Diplomacy);
}

// ---- Assigning rulers ----------------------------------------------------------------------

namespace {

void WriteRulerHostLog(const TLogValues& values) {
    UProfiler::WriteLog(values, 0, true, false, 1);
}

} // namespace

TGameSim* TRulerItem::GetGameSim(bool silent) const {
    // The list is asked silently, so a missing world gives one log line, from here, and not two.
    TGameSim* world = Owner ? Owner->GetGameSim(true) : nullptr;
    if (!world && !silent) UProfiler::WriteLog({"TRuler.GetGameSim", "GameSim not found!"}, 3);
    return world;
}

TRulerDef* TRulerItem::GetDef() const {
    const TGameSim* world = GetGameSim(false);
    const TRulerDefList* defs = world ? world->RulerDefs() : nullptr;
    return defs ? defs->Get(UID) : nullptr;
}

void TRulerItem::AssignRulerDef(int32_t defUID) {
    // Both lambdas capture it by reference, so the value reported on a failure tells whether the
    // lookup (10) or the later part (20) was running.
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TRulerItem.AssignRulerDef",
        [&] {
            const TGameSim* world = GetGameSim(false);
            const TRulerDefList* defs = world ? world->RulerDefs() : nullptr;
            const TRulerDef* def = defs ? defs->Get(defUID) : nullptr;
            step = 20;
            if (!def) {
                UProfiler::WriteLog({"TRulerItem.AssignRulerDef", "Could not get ruler def from DB, check UID."}, 2);
                return;
            }
            UID = def->UID;
            Name = def->Name;
            Kind = def->Kind;
            // Goes through the setters for their cap: a definition value of 12 is stored as 9.
            // Position is not part of a definition and is left to the caller.
            SetImperialism(def->GetImperialism());
            SetAdministration(def->GetAdministration());
            SetDiplomacy(def->GetDiplomacy());
        },
        3, [&] { return TLogValues{"DebugStep", step}; });
}

TGameSim* TRulerList::GetGameSim(bool silent) const {
    TGameSim* world = Faction ? Faction->World : nullptr;
    if (!world && !silent) UProfiler::WriteLog({"TRulerList.GetGameSim", "GameSim not found!"}, 3);
    return world;
}

TRulerItem* TRulerList::GetByPosition(int32_t position) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->Position == position) return Get(i);
    return nullptr;
}

TRulerItem* TRulerList::Fetch(int32_t defUID) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == defUID) return Get(i);
    return nullptr;
}

TRulerItem* TRulerList::AssignRuler(int32_t defUID, int32_t position, bool apply, bool replace) {
    // The definition of a ruler in the list; nothing (and no critical line)
    // for a ruler whose UID the database does not hold.
    const TGameSim* world = GetGameSim(true);
    const TRulerDefList* defs = world ? world->RulerDefs() : nullptr;
    auto defOf = [defs](const TRulerItem* ruler) -> const TRulerDef* {
        return defs && ruler->UID >= 0 && ruler->UID < defs->Count() ? defs->Get(ruler->UID) : nullptr;
    };
    if (replace) {
        // Only the first holder in list order is replaced; further rulers at the same position
        // stay.
        if (TRulerItem* holder = GetByPosition(position)) {
            if (const TRulerDef* def = defOf(holder)) {
                if (position == 0 && Faction) Faction->FM_RemFactionModifiersFromRuler(def);
                for (int32_t i = 0; i < def->FacModAdd.Count(); ++i) {
                    const int32_t group = def->FacModAdd.GetValue(i);
                    if (Faction) Faction->FM_RemModifierGroup(group, false);
                    WriteRulerHostLog({def->Name, "Removing Faction Modifier Groups from Ruler:", group});
                }
            }
            // Runs even when the holder's definition is unknown; in that case no modifiers are
            // withdrawn. The holder pointer must not be used after this.
            Delete(IndexOf(holder));
        }
    }
    // The list takes ownership, and the item is fetched back by the index Add returns.
    TRulerItem* item = Get(Add(std::make_unique<TRulerItem>(this)));
    // If the definition is not found, the new item stays in the list with UID -1, still receives
    // the position and is still returned.
    item->AssignRulerDef(defUID);
    item->Position = position;
    if (apply && Faction && position == 0) {
        // The head is looked up again and need not be the new item: without replace, an older
        // ruler at position 0 comes first in the list, and it is that ruler's modifiers that are
        // added.
        const TRulerItem* head = GetByPosition(0);
        if (const TRulerDef* def = defOf(head)) {
            Faction->FM_AddFactionModifiersFromRuler(def, nullptr, false);
            if (def->FacModAdd.Count() > 0) {
                for (int32_t i = 0; i < def->FacModAdd.Count(); ++i) {
                    const int32_t group = def->FacModAdd.GetValue(i);
                    Faction->FM_AddModifierGroup(group, false);
                    WriteRulerHostLog({def->Name, "Adding Faction Modifier Groups from Ruler:", group});
                }
                WriteRulerHostLog({def->Name, "Added all special FMGs for this ruler"});
            }
        }
        // Comes last, once all groups are in place, and also runs when the head has no known
        // definition. Without apply this method does not rebuild the table, even after a
        // replacement.
        Faction->FM_RecalcFactionModifiers();
    }
    return item;
}
