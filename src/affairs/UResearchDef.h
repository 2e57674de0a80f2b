// The research database: one definition per technology or invention, read
// from the "res" files of the module's research folder (and its
// sub-folders) when the research rules are on, made and freed by the world
// root. A correct database holds definition i at index i.
//
// A definition carries the dates and the faction and research prerequisites
// of a research, its starting progress and progression (progress points,
// progressions in hundredths of a point per turn), the modifiers of the
// progression (the keys beginning with ModBy), the automatic date, the boost
// and the effects of mastery (faction modifier groups to add and remove, the
// event to run).
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "database/UDefDatabase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TGameSim;
class TResearchDefs;

// The amount a research gains per faction of one relation that masters it,
// and the cap of the summed amount (hundredths of a progress point).
class TResearchFacMod : public TObject {
public:
    int32_t Value = 0;
    int32_t MaxValue = 0;
};

// One value per level of each of the twelve faction attributes (codes 10 to
// 120, 120 being the faction's kind). Trade, Military and Education hold
// levels 0..2, the others 0..3. Every value starts at 0.
class TResearchFacAttMod : public TObject {
public:
    static constexpr int32_t AttributeCount = 12;

    // Level -1 gives 0; a level outside the held ones gives 0 and, with
    // FullDebug, is logged as an error under the reader's name.
    int32_t getModFatTech(int32_t level) const { return GetAt(0, level); }
    int32_t getModFatTrade(int32_t level) const { return GetAt(1, level); }
    int32_t getModFatGovernment(int32_t level) const { return GetAt(2, level); }
    int32_t getModFatSocial(int32_t level) const { return GetAt(3, level); }
    int32_t getModFatReligion(int32_t level) const { return GetAt(4, level); }
    int32_t getModFatEconomy(int32_t level) const { return GetAt(5, level); }
    int32_t getModFatMilitary(int32_t level) const { return GetAt(6, level); }
    int32_t getModFatProjection(int32_t level) const { return GetAt(7, level); }
    int32_t getModFatEducation(int32_t level) const { return GetAt(8, level); }
    int32_t getModFatNationIdent(int32_t level) const { return GetAt(9, level); }
    int32_t getModFatBureaucracy(int32_t level) const { return GetAt(10, level); }
    int32_t getModFatOrganization(int32_t level) const { return GetAt(11, level); }
    // Callers pass held levels only.
    void setModFatTech(int32_t level, int32_t value) { SetAt(0, level, value); }
    void setModFatTrade(int32_t level, int32_t value) { SetAt(1, level, value); }
    void setModFatGovernment(int32_t level, int32_t value) { SetAt(2, level, value); }
    void setModFatSocial(int32_t level, int32_t value) { SetAt(3, level, value); }
    void setModFatReligion(int32_t level, int32_t value) { SetAt(4, level, value); }
    void setModFatEconomy(int32_t level, int32_t value) { SetAt(5, level, value); }
    void setModFatMilitary(int32_t level, int32_t value) { SetAt(6, level, value); }
    void setModFatProjection(int32_t level, int32_t value) { SetAt(7, level, value); }
    void setModFatEducation(int32_t level, int32_t value) { SetAt(8, level, value); }
    void setModFatNationIdent(int32_t level, int32_t value) { SetAt(9, level, value); }
    void setModFatBureaucracy(int32_t level, int32_t value) { SetAt(10, level, value); }
    void setModFatOrganization(int32_t level, int32_t value) { SetAt(11, level, value); }

    // By position in code order (0 Tech .. 11 Organization): the attribute's
    // code (10, 20 ... 120), its name ("Tech" ...), its count of levels.
    static int32_t CodeAt(int32_t attribute) { return (attribute + 1) * 10; }
    static const char* NameAt(int32_t attribute);
    static int32_t LevelsAt(int32_t attribute);
    // The position of an attribute code; -1 for a code outside the table.
    static int32_t AttributeOfCode(int32_t code);
    // The reader of the position, as getModFatTech does.
    int32_t GetAt(int32_t attribute, int32_t level) const;
    void SetAt(int32_t attribute, int32_t level, int32_t value);
    // True when some value is not 0.
    bool Any() const;

private:
    std::array<std::array<int32_t, 4>, AttributeCount> FValues{};
};

class TResearchDef : public TUIDObject {
public:
    // UID, Kind (0 invention, else technology), Name and ShortName inherited.
    explicit TResearchDef(const TResearchDefs* defs) : Defs(defs) {}

    const TResearchDefs* Defs; // the database holding it
    std::string Text, IconImage, ImageRI, ImageLarge;
    int32_t Category = 0; // 0 land, 1 naval, 2 commerce, 3 industry, 4 social
    std::string MinDate, MaxDate;
    TIntList FactionKindMustBe, FactionKindMustNotBe;
    TStringList FactionTagMustBe, FactionTagMustNotBe; // compared case ignored
    TIntList RIMustMaster, RIMustNotMaster, RIMustNotKnow;
    int32_t BasePerc = 0;
    bool Progressive = false;
    int32_t MinPerc = 0, MaxPerc = 100;
    int32_t BaseProg = 0, MinProg = 0; // hundredths of a progress point per turn
    TResearchFacMod ModByFriendlyFaction, ModByCooperativeFaction, ModByFriendlyMonopol,
        ModByHostileFactionOnly, ModByHostileMonopol, ModByNeutralMonopol, ModByNeutralFaction;
    TResearchFacAttMod ModByFacAttribute;
    int32_t ModByEducation = 0;
    TDoubleList ModBySocialClass, ModByEthnic, ModByReligion; // UID to amount
    TStr3IntList ModByStrucLevel;                             // structure attribute, x, y, z
    TMixedDoubleList ModByMaxStruc;                           // amount to structure attribute
    TDoubleList ModBySUFamilyNb;                              // element family to amount
    TMixedDoubleList ModBySUAttrNb, ModBySUAttribCbt;         // amount to element ability
    TDoubleList ModBySUFamilyCbt;                             // element family to amount
    std::string AutoGiveDate;
    int32_t BoostBonus = 0;
    TAssetRec BoostCost; // money and capital only
    std::string Triggers, TemplateFile;
    TIntList FacModAdd, FacModRem; // faction modifier group UIDs

    // A copy of RIMustMaster.
    std::unique_ptr<TIntList> GetPrerequisites() const;
    // The UIDs of the definitions of the database whose RIMustMaster holds
    // this UID, in database order, once per occurrence.
    std::unique_ptr<TIntList> GetDependents() const;
};

class TResearchDefs : public TDefDatabaseOf<TResearchDef> {
public:
    // Empty unless rulResearches is on; then every "res" file of the folder
    // and its sub-folders is read and the caption set.
    explicit TResearchDefs(TGameSim* gameSim, const std::string& folder);
    ~TResearchDefs() override;

    TGameSim* GameSim;

    // The definition with the UID: the one at index UID when it carries the
    // UID (an index outside the list is logged as Get logs it), else the
    // first with the UID; nothing when none.
    TResearchDef* Fetch(int32_t uid) const;
    // The last definition; nothing for an empty database.
    TResearchDef* Last() const { return Count() > 0 ? Item(Count() - 1) : nullptr; }

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    TLogValues SequenceLine(int32_t index, int32_t foundUID) const override;

private:
    class TFileReader;
};

namespace UResearchDef {

// The frame values of the research database.
const TDefDatabaseInfo& ResearchDefsInfo();

} // namespace UResearchDef
