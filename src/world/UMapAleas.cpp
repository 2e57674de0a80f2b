/*
 * Turns the placed hazards into one text value and back, and looks them up by area and type. The
 * list writes each hazard as a piece closed by the section character; reading clears the list,
 * splits the text and lets each new hazard parse its own piece before it is added. A hazard
 * reaches its definition through its list and that list's world root, so both links must stand
 * before a name can be taken.
 */
#include "world/UMapAleas.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMapAleaDef.h"
#include "turn/UGameSim.h"

namespace {

constexpr char Section = '\xA7';
// The three values written first (area, type, active) plus the seven placeholders; changing either
// count alone would make saved hazards fail the field check on reading.
constexpr int32_t HazardFields = 10;
constexpr int32_t Placeholders = 7;

} // namespace

// ---- One hazard ---------------------------------------------------------------------

TMapAlea::TMapAlea(TMapAleas* owner, bool active, int32_t areaUID, int32_t typeUID)
    : Owner(owner), TypeUID(typeUID), Active(active), AreaUID(areaUID) {
    if (TypeUID != -1) TakeDefName();
}

void TMapAlea::Serialize(std::string& text) const {
    if (AreaUID == -1) {
        UProfiler::WriteLog({"TMapAlea.Serialize", "AreaUID is not initialized."});
        return;
    }
    if (TypeUID == -1) {
        UProfiler::WriteLog({"TMapAlea.Serialize", "TypeUID is not initialized."});
        return;
    }
    text += std::to_string(AreaUID) + "|" + std::to_string(TypeUID) + "|" + (Active ? "1" : "0") + "|";
    for (int32_t i = 1; i <= Placeholders; ++i) text += "MAPlaceholder" + std::to_string(i) + "|";
}

bool TMapAlea::UnSerialize(const std::string& text) {
    const int32_t count = ZUProcUtils::CountFields(text, '|');
    if (count != HazardFields) {
        UProfiler::WriteLog({"TMapAlea.UnSerialize", "Expected count is", HazardFields, "found", count, "in", text});
        return false;
    }
    AreaUID = ZUProcUtils::GetIntField(text, 1, '|', 0, 0);
    TypeUID = ZUProcUtils::GetIntField(text, 2, '|', 0, 0);
    // Any number other than 1 reads as inactive. A piece starting "12|3|1|" gives area 12, type 3,
    // active.
    Active = ZUProcUtils::GetIntField(text, 3, '|', 0, 0) == 1;
    TakeDefName();
    return true;
}

void TMapAlea::SetActive(bool active) { Active = active; }

TMapAleaDef* TMapAlea::GetDef() const {
    // The list's own owner is null when it was built with something other than a TGameSim, hence
    // the second test.
    const TMapAleaDefs* defs = Owner && Owner->Owner ? Owner->Owner->MapAleaDefs() : nullptr;
    // A type outside the definitions (a script may name any) has none.
    if (!defs || TypeUID < 0 || TypeUID >= defs->Count()) return nullptr;
    return defs->Get(TypeUID);
}

void TMapAlea::TakeDefName() {
    // Without a definition the previous name stays.
    if (const TMapAleaDef* def = GetDef()) Name = def->Name;
}

// ---- The list -----------------------------------------------------------------------

TMapAleas::TMapAleas(TObject* owner) : Owner(dynamic_cast<TGameSim*>(owner)) {
    if (!Owner) UProfiler::WriteLog({"TMapAleas.Create", "Owner is not TGameSim"}, 3);
}

void TMapAleas::Serialize(std::string& text) const {
    text.clear();
    for (const auto& item : FItems) {
        std::string piece;
        static_cast<const TMapAlea*>(item.get())->Serialize(piece);
        // A hazard with an unset area or type leaves its piece empty; skipping it avoids a
        // separator with nothing before it.
        if (!piece.empty()) text += piece + Section;
    }
    // Tests the list, not the text: if every hazard was skipped, the result is an empty string,
    // not "NULL".
    if (FItems.empty()) text = "NULL";
}

void TMapAleas::UnSerialize(const std::string& text) {
    Clear();
    if (text == "NULL") return;
    std::vector<std::string> pieces;
    ZUProcUtils::SplitToList(text, pieces, Section, true);
    for (const std::string& piece : pieces) {
        auto hazard = std::make_unique<TMapAlea>(this, false, -1, -1);
        if (hazard->UnSerialize(piece)) Add(std::move(hazard));
    }
}

bool TMapAleas::Exists(int32_t areaUID, int32_t typeUID) const { return Find(areaUID, typeUID) != nullptr; }

TMapAlea* TMapAleas::Find(int32_t areaUID, int32_t typeUID) const {
    for (const auto& item : FItems) {
        auto* hazard = static_cast<TMapAlea*>(item.get());
        if (hazard->AreaUID == areaUID && hazard->TypeUID == typeUID) return hazard;
    }
    return nullptr;
}

bool TMapAleas::Remove(int32_t areaUID, int32_t typeUID) {
    const int32_t index = IndexOf(Find(areaUID, typeUID));
    if (index < 0) return false;
    Delete(index);
    return true;
}

TMapAlea* TMapAleas::Get(int32_t index) const {
    if (index < 0 || index >= Count()) {
        // With three hazards, index 5 logs 5 and 2 and yields the first one, so a non-null result
        // does not prove the index was valid.
        UProfiler::WriteLog(
            {"TMapAleas.Get", "MapAleas Index out of range (Index/MaxIndex):", index, Count() - 1}, 3);
        return FItems.empty() ? nullptr : static_cast<TMapAlea*>(FItems.front().get());
    }
    return static_cast<TMapAlea*>(FItems[size_t(index)].get());
}

int32_t TMapAleas::Add(std::unique_ptr<TMapAlea> hazard) { return TUIDObjectList::Add(std::move(hazard)); }
