// Structures: the buildings factions raise in regions (cities, harbours,
// forts, depots, production sites and structures of the various kind).
//
// A structure is one instance of a structure definition with its own level,
// construction progress, owner, siege breaches and pending requests. The
// structures of one region stand in a region structure list: each faction's
// record of a region owns one holding the faction's structures there, and
// the region common keeps a second, non-owning one with the structures of
// every faction present.
//
// "{Structure}" block, one value a line:
//   {Structure}
//   UID DefUID Level DaysLeft FactionUID Breaches Active Working
//   FacStyleCache FactionDefUID UpgradeRequest DestroyRequest  (twelve integer lines)
//   Name
//   Text2
//   {/Structure}
// The reader takes integer lines until the first line that is not an
// integer, so older blocks with fewer of them still load.
//
// "{StrucList}" block: the tag, the region UID, every structure's block with
// each line preceded by two blanks, the closing tag.
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TGameSim;
class TParticleEngine;
class TRegion;
class TStrucDef;
class TStructures;
class TLineWriter;

// What a structure is created from.
struct TStructureStruc {
    int32_t UID = -2; // -2 asks for a new game UID
    int32_t DefUID = 0;
    int32_t FactionUID = 0;
    int32_t Level = 1;
    std::string Name = "_genName"; // "_genName" asks the owner faction for a name
    std::string Text2;
    int32_t Spare = 0;
    bool NotStarted = false; // the full construction time remains
    int32_t Completion = 100; // percent of construction already done
};

namespace UStructures {

// Every field of the record to its default, with the definition and faction.
void InitStructureStruc(int32_t defUID, int32_t factionUID, TStructureStruc& rec);

} // namespace UStructures

// A structure's definition UID. It reads as an integer; every write moves
// the attribute stamp on (UStrucDef::AttributeStamp), for the structure then
// answers for another definition.
class TStructureDefUID {
public:
    TStructureDefUID() = default;
    TStructureDefUID(const TStructureDefUID& other) : FValue(other.FValue) { Changed(); }
    TStructureDefUID& operator=(const TStructureDefUID& other) { return *this = other.FValue; }
    TStructureDefUID& operator=(int32_t value) {
        FValue = value;
        Changed();
        return *this;
    }
    ~TStructureDefUID() = default;

    operator int32_t() const { return FValue; }

private:
    static void Changed();

    int32_t FValue = 0;
};

class TStructure : public TObject {
public:
    // A structure built from the record; nothing, after the logged reason,
    // when no faction names a "_genName" structure or the UID or the faction
    // UID is below 0. The structure knows the list but is not in it yet.
    static std::unique_ptr<TStructure> Create(TStructures* list, const TStructureStruc& rec);
    // A structure read from its block; nothing when the block is refused.
    static std::unique_ptr<TStructure> CreateFromText(TStructures* list, TLineView lines);
    // A copy through the block with a new game UID, in no list yet.
    static std::unique_ptr<TStructure> CreateCopy(const TStructure& source);

    TStructures* List = nullptr;
    int32_t UID = 0;
    TStructureDefUID DefUID;
    int32_t Level = 0;
    int32_t DaysLeft = 0; // remaining construction days; 0 complete
    int32_t FactionUID = 0;
    int32_t Breaches = 0;
    int32_t Active = 0;  // 1 active, 0 switched off
    int32_t Working = 1; // 1: it could pay its inputs in the last production step
    int32_t FacStyleCache = 0;
    int32_t FactionDefUID = 0;
    int32_t UpgradeRequest = 0; // 0 none, 1 to UpgradeTo1, 2 to UpgradeTo2
    int32_t DestroyRequest = 0;
    std::string Name;
    std::string Text2;
    TDoubleList InputList, OutputList; // rebuilt on demand by the structure economy
    TFaction* Faction = nullptr;       // resolved from FactionUID
    std::string FittedName;
    bool MarkedForRemoval = false;
    bool JustBuilt = false;

    // The definition (an unknown DefUID is logged by the look-up); nothing
    // without the program's structure definitions.
    TStrucDef* GetDef() const;
    TStructures* GetList() const { return List; }
    void SetFactionUID(int32_t uid);
    // The faction of FactionUID (the player's faction for 0) and its
    // definition's UID.
    void ResolveFaction();
    // The owner's record of the list's region; nothing for a list of no
    // region, and nothing (logged) when the owner has no such record.
    TRegion* GetRegion() const;
    int32_t GetRegionUID() const;
    void SetLevel(int32_t level);
    int32_t GetFacStyle();
    // Runs the event of the script file for the structure (once per turn,
    // from the turn host) through a temporary script engine with the
    // faction and the region record selected; nothing without a faction.
    void TriggerScript(const std::string& fileName, const std::string& eventName, TRegion* region,
                       TFaction* faction, TGameSim* world);

    bool IsWorking() const { return Working == 1; }
    bool IsBuilt() const { return DaysLeft == 0; }
    bool IsNotStarted() const;
    bool IsUnderConstruction() const { return !IsBuilt() && !IsNotStarted(); }
    bool CanBeRazed() const;
    bool IsBreached() const;
    bool IsActive();
    void UpdateActive(bool want);

    // ---- The definition's values (0, false or empty without one) ----------------------
    int32_t GetKind() const;
    bool IsHarbor() const;
    bool IsFort() const;
    bool IsCity() const;
    bool IsDepot() const;
    bool IsCityScape() const;
    bool IsInCountrySide() const;
    // SubKind equals n (1..7).
    bool IsSubKind(int32_t n) const;
    bool IsSubKind1() const { return IsSubKind(1); }
    bool IsSubKind2() const { return IsSubKind(2); }
    bool IsSubKind3() const { return IsSubKind(3); }
    bool IsSubKind4() const { return IsSubKind(4); }
    bool IsSubKind5() const { return IsSubKind(5); }
    bool IsSubKind6() const { return IsSubKind(6); }
    bool IsSubKind7() const { return IsSubKind(7); }
    bool IsExclusive() const;
    bool CanDuplicate() const;
    std::string GetAttributes() const;
    bool HasAttribute(const std::string& name) const;
    // Some '|'-separated entry of the names is held.
    bool HasAnyAttribute(const std::string& names) const;
    // The first entry named so: 1 for a bare name, else its second word as
    // an integer (0 when none); 0 without such an entry.
    int32_t GetAttributeValue(const std::string& name) const;
    bool IsECC() const;
    int32_t GetUpgradeTo1() const;
    int32_t GetUpgradeTo2() const;
    std::array<int32_t, 6> GetPopNeeds() const;
    int32_t GetTotalPopNeed() const;
    int32_t GetGarrison() const;
    // Supply scaled by the world root's global supply percentage, rounded.
    int32_t GetSupply() const;
    int32_t GetSupplyProd() const;
    int32_t GetAmmoProd() const;
    int32_t GetPowerProd() const;

    bool Serialize(std::vector<std::string>* lines) const;
    void Serialize(TLineWriter& out) const;
    bool UnSerialize(TLineView lines);

    // ---- Economy (UStructureEconomy.cpp) ----
    // Who works the structure, from the region's Peasants, Workers, Middle
    // class and Serviles shared among the region's structures: direct staff
    // sP, sW, sM; workers standing in for peasants wP, peasants for workers
    // pW; serviles standing in for peasants vP and for workers vW.
    void CalcStaffing(int32_t& vP, int32_t& vW, int32_t& sP, int32_t& wP, int32_t& sW, int32_t& pW,
                      int32_t& sM) const;
    // Percent of the needed staff's work done; 100 when nothing is needed.
    int32_t GetStaffingEfficiency() const;
    // Percent from the population behaviour in a national region of the
    // region's holder, else from the revolt risk (at least 15).
    int32_t GetProductionModifier() const;
    // 100 without a needed resource, else 100 + (free amount - 2) x 5.
    int32_t GetResourceModifier() const;
    // Transport coefficient of the controller's record (0 without
    // controller) and of the owner's record: twice the record's own in an
    // ECC region, else its own plus its best ECC neighbour's (0 without one).
    int32_t GetControllerTransportCoeff() const;
    int32_t GetTransportCoeff() const;
    // max(0, 100 + controller's modifier 79 of the family + the rulers'
    // administration above rulerNoChangeValue x rulerChangeStrucsOutput).
    int32_t GetRulerOutputModifier() const;
    // max(0, 100 + controller's modifier 78 of the family); 0 without controller.
    int32_t GetInputModifier() const;
    // Staffing, morale, loyalty, behaviour, transport, rulers and resource
    // percentages multiplied; 0 without controller.
    int32_t GetOutputPercent() const;
    // The definition's inputs (outputs) by merchandise index, scaled;
    // rebuilt on every call.
    TDoubleList& GetInputList();
    TDoubleList& GetOutputList();
    int32_t GetOutputValue(int32_t merc);
    bool HasInputs();
    bool HasOutputs();
    // No inputs, or: not besieged, active, in a trade area, affordable and
    // the region or a neighbour is an ECC region.
    bool CanPayInputs();
    // CanPayInputs, and then the owner pays the input list.
    bool PayInputs();
    // (bldStrucLevelPowerH / 100) ^ Level x the definition's build weight of
    // the domain (0 land, 1 air, other naval), rounded.
    int32_t GetBuildWeight(int32_t domain) const;

    // ---- Effects and display (UStructureEffects.cpp) ----
    // Completion: victory points, colonial penetration changes, removal of
    // structures holding the listed attributes, colonial status; then the
    // region's commons are updated.
    void ApplyBuildEffects();
    // Loss (to the capturer, or to nobody): colonial penetration and
    // victory points (a fort's capture weighs 5 per level more); then the
    // region's commons are updated.
    void ApplyLossEffects(TFaction* capturer);
    // The picture of the definition's Bitmap template for the city style
    // (-1: the region's).
    void GetImageName(int32_t style, std::string& name);
    // The name cut to the width, computed on the first call and kept.
    std::string GetFittedName(const std::string& font, int32_t width);

private:
    TStructure() = default;
    // The definition, or nothing quietly when there are no definitions.
    const TStrucDef* Def() const;
};

class TStructures : public TObject {
public:
    // An owning list for the region (-1: no region). Its particle engine is
    // made when first asked for: a list read from a file or made for a
    // region record is mostly freed again before anything is drawn.
    explicit TStructures(int32_t regionUID);
    ~TStructures() override;
    TStructures(const TStructures&) = delete;
    TStructures& operator=(const TStructures&) = delete;

    int32_t RegionUID;
    // The list's particle engine (no owner, no limit), made on the first call.
    TParticleEngine* GetParticles() const {
        if (!FParticles) CreateParticles();
        return FParticles;
    }
    // Off for lists that only refer to structures owned elsewhere.
    bool OwnsObjects = true;

    int32_t Count() const { return int32_t(FItems.size()); }
    TStructure* Get(int32_t index) const;
    // Appends without any test (an owning list takes the structure over).
    void Add(TStructure* structure);
    // Accepts the structure unless one of the same definition is there and
    // its definition does not allow duplicates. Accepted: the list takes it
    // over, sets its List and asks the region commons to update the region;
    // true. Refused (logged when asked): it stays with the caller; false.
    bool AddStruc(std::unique_ptr<TStructure>& structure, bool logRefusal);
    // Takes the structure out of the list, freeing it when the list owns it.
    void Remove(TStructure* structure);
    // Empties the list, freeing the structures when it owns them.
    void Clear();
    int32_t IndexOf(const TStructure* structure) const;

    TStructure* GetStrucByUID(int32_t uid, bool silent) const;
    TStructure* GetStrucByDefUID(int32_t defUID) const;
    TStructure* GetHarbor() const;
    TStructure* GetCityScape() const;
    TStructure* GetFort() const;
    TStructure* GetCity() const;
    TStructure* GetDepot() const;
    TStructure* GetExclusive() const;
    // The fort, else the city, else the depot, else the first structure.
    TStructure* GetMainStructure() const;
    // Among SubKind 4, the highest definition UID (the first on ties).
    TStructure* GetBestSubKind4() const;
    bool HasKind(int32_t kind) const;
    bool HasAttribute(const std::string& name, bool builtOnly) const;
    // HasAttribute(name, false); quiet tells whether asking it wrote nothing
    // to the log (with structure definitions, every definition UID looked at
    // lies in range). A quiet answer is kept, for the first few names asked
    // so, until the list changes or the attribute stamp moves on.
    bool HasAttributeKept(const std::string& name, bool& quiet) const;
    static constexpr size_t KeptAttributeNames = 4;
    bool HasAnyAttribute(const std::string& names, bool builtOnly) const;
    // INT32_MIN when no structure is considered.
    int32_t GetMaxAttributeValue(const std::string& name, bool builtOnly) const;
    // Fills the output (emptied first) from the last structure to the first;
    // the last one appended, nothing when none.
    TStructure* GetStrucsWithAttribute(const std::string& name, std::vector<TStructure*>& out,
                                       bool builtOnly) const;
    TStructure* GetStrucsWithAnyAttribute(const std::string& names, std::vector<TStructure*>& out,
                                          bool builtOnly) const;
    int32_t CountSubKind(int32_t subKind) const;
    int32_t CountInCountrySide() const;

    // ---- Structure transfer (URegionTransfer.cpp) ----
    // Takes the structure out of the list without freeing it: the caller
    // owns it when the list did (nothing otherwise, or when it is not there).
    std::unique_ptr<TStructure> Extract(TStructure* structure);

    bool Serialize(std::vector<std::string>* lines) const;
    void Serialize(TLineWriter& out) const;
    // Appends the block's structures under the duplicate rule; a refused
    // one is freed.
    bool UnSerialize(TLineView lines);

private:
    // The shell makes and frees the engine.
    void CreateParticles() const;
    void FreeParticles();
    mutable TParticleEngine* FParticles = nullptr; // owned

    // The structure pointers with the attribute answers kept for them: each
    // access through which the pointers could change forgets the answers.
    class TItems {
    public:
        using TVector = std::vector<TStructure*>;
        size_t size() const { return FItems.size(); }
        bool empty() const { return FItems.empty(); }
        TStructure* operator[](size_t index) const { return FItems[index]; }
        TStructure* front() const { return FItems.front(); }
        TVector::const_iterator begin() const { return FItems.begin(); }
        TVector::const_iterator end() const { return FItems.end(); }
        TVector::const_reverse_iterator rbegin() const { return FItems.rbegin(); }
        TVector::const_reverse_iterator rend() const { return FItems.rend(); }
        TVector::iterator begin() {
            Forget();
            return FItems.begin();
        }
        TVector::iterator end() {
            Forget();
            return FItems.end();
        }
        void push_back(TStructure* structure) {
            Forget();
            FItems.push_back(structure);
        }
        TVector::iterator erase(TVector::const_iterator at) {
            Forget();
            return FItems.erase(at);
        }
        void swap(TVector& other) {
            Forget();
            FItems.swap(other);
        }

        // The kept answer for the name slot (-1 none, 0 no, 1 yes) while the
        // stamp is the one the answers were kept at.
        int8_t Kept(size_t slot, uint64_t stamp) const;
        void Keep(size_t slot, uint64_t stamp, bool answer) const;

    private:
        void Forget() { FKept.fill(-1); }

        TVector FItems;
        mutable uint64_t FKeptStamp = 0;
        mutable std::array<int8_t, KeptAttributeNames> FKept{-1, -1, -1, -1};
    };

    TItems FItems;
};
