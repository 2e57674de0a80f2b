// Unit types: what a unit is made of (which element models, how many of
// each), which families it asks for, its pools, automatic raising, areas,
// build and upgrade rules, names and pictures. Every unit of the game refers
// to one unit type by its index. One "uni" file per unit type in the units
// folder and its sub-folders.
//
// The UIDs must run 0, 1, 2 ... : a unit type at a position that is not its
// UID ends the program (orderly, through the application's termination
// request).
//
// With the setting sysCachedModels on, the unit types come from the text
// cache "Units.Cached" of the folder whenever that file exists (UDefCache),
// sorted by UID and not checked. Otherwise the
// files are parsed and, when the unit types pass their check, the cache is
// written, its lines in the order of the files.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TDefCache;
class TModel;

// What the loader reads from one unit file, handed to TUnitDef::CreateFromStruc.
// A new record holds the defaults of an absent key.
struct TUnitDefStruc {
    int32_t UID = 0;
    std::string SymbolID;
    std::string Bitmap;
    std::string Name;
    std::string ShortName;
    std::string Text;
    int32_t ForcePool = -1;
    int32_t AutoRaise = -1;
    int32_t Area = -1;
    int32_t AltArea = -1;
    int32_t HomeArea = -1;
    std::string NationTag;
    std::string OverrideTag;
    uint32_t Color = 0xFFFFFFFFu;
    std::string ArmyNames;
    int32_t CmdCost = 1;
    int32_t Pillage = 0;
    int32_t TechAutoUpg = -1;
    int32_t TrainAutoUpg = -1;
    int32_t RaiseRule = 0;
    int32_t BuildWeight = 0;
    bool DoubleLength = false;
    std::string PoolGeneration;
    int32_t TechUpgAlt = -1;
    std::string Attributes;
    std::string BuildAttributes;
    int32_t AIColAffinity = 100;
};

class TUnitDef : public TUIDObject {
public:
    // An empty unit type (the cache reader fills it).
    TUnitDef() = default;
    // A unit type from its record: every field copied, MaxElements -1, the
    // lists empty; an area given alone stands for both areas.
    static std::unique_ptr<TUnitDef> CreateFromStruc(const TUnitDefStruc& struc);

    // Name and ShortName (inherited).
    std::string PictureSuffix; // empty until first asked for
    std::string Bitmap;
    std::string Text;
    std::string SymbolID;
    int32_t MaxElements = -1;   // -1: no limit on the elements of a unit
    TDoubleList Composition;    // model UID -> number of elements of that model
    TDoubleList Families;       // family code -> number
    TMixedDoubleList CustomNames;
    int32_t ForcePool = -1;
    int32_t AutoRaise = -1;
    int32_t Area = -1;
    int32_t AltArea = -1;
    int32_t HomeArea = -1;
    std::string NationTag;
    std::string OverrideTag;
    uint32_t Color = 0xFFFFFFFFu;
    std::string ArmyNames;
    int32_t CmdCost = 1;
    int32_t Pillage = 0;
    int32_t TechAutoUpg = -1;
    int32_t TrainAutoUpg = -1;
    int32_t RaiseRule = 0;
    int32_t BuildWeight = 0;
    bool DoubleLength = false;
    std::string PoolGeneration;
    int32_t TechUpgAlt = -1;
    std::string Attributes;
    std::string BuildAttributes;
    int32_t AIColAffinity = 100;

    // Appends "model UID|number" to Composition, "family|number" to
    // Families; a missing or bad field adds nothing and is logged with the
    // unit type as context.
    void AddModelType(const std::string& text);
    void AddFamilyType(const std::string& text);

    // ---- Composition, in its order. Models come from the world's model
    // database; a model UID it does not hold counts as no model.

    // The model of the first entry; an empty composition is logged as an
    // error: nothing.
    TModel* GetFirstModel() const;
    // The model of the second entry, the first when there is one entry; an
    // empty composition is logged as an error: nothing.
    TModel* GetSecondModel() const;
    // ModelKind and ModelSubKind of the first model; 0 without one.
    int32_t GetModelKind() const;
    int32_t GetModelSubKind() const;
    bool HasModel(int32_t modelUID) const { return Composition.HasKey(modelUID); }
    // n minus the number of the model in its first entry; n when absent.
    int32_t GetModelShortfall(int32_t modelUID, int32_t n) const;
    // The count less the composition's number of the model (the count when
    // the model is not in it): how many elements of it a unit holds beyond
    // its type.
    int32_t CountExtraElements(int32_t modelUID, int32_t count) const { return GetModelShortfall(modelUID, count); }
    // The sum of the numbers.
    int32_t GetElementCount() const;
    // Some model is not a support model.
    bool HasCombatModel() const;
    bool IsSupportOnly() const { return !HasCombatModel(); }
    // The sum over the entries of number x the model's combat value, each
    // product rounded (halves to even).
    int32_t CalcCombatValue() const;
    // The record cleared, then each entry's model cost added once per
    // element; the money then changed by the percentage (rounded). The new
    // money.
    int32_t GetCost(int32_t percent, TAssetRec& cost) const;

    // ---- Families.
    bool HasFamily(int32_t code) const { return Families.HasKey(code); }
    // The sum of the numbers of every entry with the code.
    int32_t GetFamilyCount(int32_t code) const;
    int32_t GetFamilyTotal() const;

    // The text occurs in Attributes, case counting.
    bool HasAttribute(const std::string& text) const;

    // ---- Picture names.
    // The end of a portrait name that the unit's pictures share, from the
    // model that stands for the unit: its Portrait from the first "_" on
    // (all of it without "_"). Leaders and headquarters of support models
    // take it from their first model; other units from the model with the
    // most elements (the smallest UID among equals). Computed once; empty
    // without composition or models.
    const std::string& GetPictureSuffix();
    // "Unit" + the suffix.
    std::string GetUnitName();
    // "Army" for land types (and types without a model), else "Fleet"; + the suffix.
    std::string GetTypeName();
    // A class number from the first model's family: 5 leaders, headquarters
    // and services, 0 infantry, 1 irregulars, 2 militia, 3 cavalry, 4
    // artillery, 6 and 7 coastal and blue-water ships, -1 family 199 and
    // types without a model.
    int32_t GetUnitClass() const;

private:
    TModel* ModelOf(int32_t modelUID) const;
    std::string Context() const;
};

class TListUnitDefs final : public TDefDatabaseOf<TUnitDef> {
public:
    // Loads the unit types of the cache, with a summary line of their own;
    // otherwise every "uni" file of the folder and its sub-folders (the
    // areas of the program, UArea::Areas, must exist).
    explicit TListUnitDefs(const std::string& folder);

    // The text cache: Serialize clears the lines and adds one line per unit
    // type in database order (the unit types are not changed); Unserialize
    // empties the database, adds one unit type per non-empty line, unchecked,
    // and sorts them by UID.
    void Serialize(TStringList& lines) const;
    void Unserialize(const TStringList& lines);
    // Empties the database and drops the single-model index.
    void Clear() override;

    // The first unit type, from the last to the first, whose composition is
    // one entry of the model; nothing when none. Answered from an index of
    // the single-entry unit types, built when the database is loaded or read
    // from its cache and dropped when it is cleared; while the count differs
    // from the indexed one, or the unit type the index gives no longer
    // matches, the unit types are searched one by one instead. Unit types
    // are not edited after loading: a composition changed in place is
    // noticed only on the unit type the index gives.
    TUnitDef* FindSingleModelDef(int32_t modelUID) const;
    // How many entries of a list keyed by unit type index, from index
    // `start` on, fit into `places`: a double-length type takes two places.
    int32_t CountFitting(const TDoubleList& list, int32_t start, int32_t places) const;
    // True when every unit type carries the UID of its position; each one
    // that does not is logged as critical.
    bool CheckDatas() const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    // The position check; the cache written when it is due and the check
    // passed (its lines in the order of the files); the texts resolved; the
    // termination request when the check failed.
    void AfterLoad() override;

private:
    // One indexed unit type: its position and the text of its one key.
    struct TSingleModelEntry {
        int32_t Index = -1;
        TUnitDef* Def = nullptr;
        std::string Key;
    };
    // The search of FindSingleModelDef, unit type by unit type.
    TUnitDef* ScanSingleModelDef(int32_t modelUID) const;
    // Rebuilds the single-model index from the unit types as they are.
    void IndexSingleModelDefs();

    TDefCache* FCache = nullptr;       // the cache, while the constructor loads
    std::vector<TUnitDef*> FFileOrder; // the unit types read, in file order, for the cache
    // Model UID -> the last single-entry unit type of the model.
    std::unordered_map<int32_t, TSingleModelEntry> FSingleModelIndex;
    bool FSingleModelIndexed = false;
    int32_t FSingleModelCount = 0;     // Count() when the index was built
    // The last single-entry unit type whose key is no integer, -1 none: the
    // search fails on it (raises) before it reaches any earlier one.
    int32_t FSingleModelUnreadable = -1;
};

namespace UUnitDef {

// The frame values of the unit type database.
const TDefDatabaseInfo& ListUnitDefsInfo();

// The unit type database of the world, set while the world root owns one;
// nothing otherwise.
extern TListUnitDefs* ListUnitDefs;

// The class of a model as GetUnitClass gives it for a unit type whose first
// model it is (4: artillery, families 61 to 64).
int32_t ModelClass(const TModel& model);

} // namespace UUnitDef
