// Ability definitions: the special rules that models, elements, units, stacks
// and leaders carry (screening, charging, pillaging, bonuses in given terrains
// or areas ...). A definition is a generic record: a Kind that the rule code
// switches on, a level and usage figures, 32 integer parameters, string and
// integer-list parameters whose meaning belongs to the rule that reads them.
// One "abi" file per ability in the abilities folder and its sub-folders.
#pragma once

#include "database/UDefDatabase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TAbiDef : public TUIDObject {
public:
    static constexpr int32_t ParamCount = 32;
    static constexpr int32_t StrParamCount = 8;
    static constexpr int32_t ListParamCount = 8;
    static constexpr int32_t EffectivitySlot = 30; // "Effectivity"
    static constexpr int32_t AreaSlot = 31;        // "Area": -1 or -999 for anywhere

    // Kind (inherited): the rule code tests kinds by number.
    int32_t Level = 1;
    int32_t ProgRate = 0;
    int32_t MaxUse = 0;
    int32_t Appliance = 0; // 0 self, 1 unit, 2 group, 3 leader
    int32_t Family = 0;    // 0 to 99
    std::string Text;
    std::string ImageID = "NothingBitmap.bmp";
    uint32_t Color = 0xFFFFFFFFu;
    std::array<int32_t, ParamCount> Params{};
    std::array<std::string, StrParamCount> StrParams;
    std::array<TIntList, ListParamCount> ListParams;

    // Params slot n, n clamped into 0..31.
    int32_t GetParam(int32_t n) const;
    // 5 for Kind 23; for Kind 19 5, 6 or 7 by parameters 2, 4 and 5 being
    // 1 (the first that is); otherwise Appliance.
    int32_t GetAppliance() const;
    // True when list parameter 0 is empty, holds the value or holds -999.
    bool IsInListParams(int32_t value) const;
    // True when list parameter 1 (2, 3) is empty or holds the value.
    bool IsInListParams1(int32_t value) const;
    bool IsInListParams2(int32_t value) const;
    bool IsInListParams3(int32_t value) const;
    // True when the ability works anywhere (area slot -1 or -999), else
    // whether the global areas put the region in the area of the slot.
    bool IsInArea(int32_t region) const;
    bool HasStrParam6() const { return !StrParams[6].empty(); }
    const std::string& GetStrParam6() const { return StrParams[6]; }
    bool HasStrParam7() const { return !StrParams[7].empty(); }
};

// One ability carried by a model; elements copy it into their own entries.
class TAbiModel : public TObject {
public:
    int32_t AbilityUID = -1;
    TAbiDef* Def = nullptr;
    int32_t Level = 0;
    int32_t MaxUse = 0;
    int32_t ProgRate = 0;

    // Copies the five fields of the other entry.
    void CopyFrom(const TAbiModel& other);
};

class TAbiDefs : public TDefDatabaseOf<TAbiDef> {
public:
    static constexpr int32_t FamilyCount = 100;

    // Loads every "abi" file of the folder and its sub-folders.
    explicit TAbiDefs(const std::string& folder);

    // The definition of the UID (= index). Above the last index, or when
    // the definition found there carries another UID (a gap in the files),
    // logged as critical: nothing. A negative UID raises EListError.
    TUIDObject* GetDefinition(int32_t uid) const override;

    // The family table: one entry per family, references owned elsewhere;
    // scratch state that its callers clear before each use.
    void ClearFamilies();
    // The entry of the family; nothing for a negative family; a family of
    // 100 or more is logged as critical and gives nothing.
    TAbiModel* GetFamily(int32_t family) const;
    // Stores the entry; a negative family stores nothing, above 99 is logged
    // as critical and stores nothing.
    void SetFamily(int32_t family, TAbiModel* entry);

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;

private:
    std::array<TAbiModel*, FamilyCount> FFamilies{};
};

namespace UAbiDef {

// The frame values of the ability database.
const TDefDatabaseInfo& AbiDefsInfo();

// The code of an "Appliance" text: "UNIT" 1, "GROUP" 2, "LEADER" 3, case
// ignored; anything else 0.
int32_t ApplianceCode(const std::string& text);

// The ability database of the program, made and freed by the start-up; none
// outside that.
extern TAbiDefs* AbiDefs;

} // namespace UAbiDef
