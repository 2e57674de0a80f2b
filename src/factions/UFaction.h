// The factions of a game: the list the world root owns and one faction.
//
// A faction is itself the owning list of its stacks. So far it carries its
// identity (UID, definition, kind, loyalty side, AI level, passive flag,
// graphic style), its records of regions, its queued regional decisions, its
// custom structure names and its list of legitimately owned regions, creates,
// finds and removes its stacks and names new units and elements; its stocks
// and national state come with the factions.
#pragma once

#include "core/UGlobClasses.h"
#include "forces/UGroup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFactionDef;
class TFactions;
class TGameSim;
class TListRegions;
class TModel;
class TPathFinder;
class TStrucDef;
class TUnitDef;

class TFaction : public TListGroups {
public:
    // For a new game: the definition at defIndex gives the kind and the
    // name; the faction draws a new game UID. A missing name is a warning,
    // a negative UID or definition index is critical; the faction is made
    // in every case.
    static std::unique_ptr<TFaction> Create(TFactions* factions, int32_t defIndex);
    // Before its block is read: the UID is registered with the game UID
    // counter (-1 stays -1).
    static std::unique_ptr<TFaction> CreateForLoad(TFactions* factions, int32_t uid);
    ~TFaction() override;
    TFaction(const TFaction&) = delete;
    TFaction& operator=(const TFaction&) = delete;

    int32_t UID = 0;
    int32_t DefIndex = -1;   // index of the faction definition
    int32_t AILevel = 0;     // 0 a human player, above 0 an AI level
    int32_t LoyaltySide = -1; // side on the simple loyalty scale: 0, 1, or -1 for neither
    int32_t Passive = 0;     // 1: no turn file, not a full faction
    int32_t FacStyle = 0;    // graphic style number
    TFactions* Factions = nullptr;
    TGameSim* World = nullptr;
    bool IsLoading = false; // set while the faction reads its block

    // Regional decisions queued, keyed by region UID (decision UID and turn
    // joined by "&").
    TMixedDoubleList QueuedDecisions;
    // Custom structure names, keyed by structure family, in the order added.
    TMixedDoubleList StrucCustNames;

    // The faction definition; nothing without the program's faction
    // definitions (an index outside them is logged by the look-up).
    TFactionDef* GetFactionDef() const;
    // The definition's name; "InvalidString" without a definition.
    std::string GetName() const;
    // The definition's tag; empty without a definition.
    std::string GetFactionTag() const;
    // 0 ordinary, 1, 3 tribal, 4.
    int32_t GetKind() const { return FKind; }
    void SetKind(int32_t kind) { FKind = kind; }
    // The graphic style, at least 1.
    int32_t GetFacStyle() const;
    // A faction that is not passive.
    bool IsFullFaction() const { return Passive == 0; }
    // A regional decision is queued for the region.
    bool HasQueuedDecision(int32_t region) const;
    // The faction's own records of regions.
    TListRegions& GetRegions() const { return *FRegions; }
    // The regions the faction legitimately owns, filled by the legit-owner
    // rebuild of the region commons.
    TIntList& GetCapitals() { return FLegitRegions; }
    // A name for a new structure of the definition: the first custom name
    // of its family that none of the faction's structures of that family
    // bears; the definition's name when the family has no custom name, or
    // (logged) when every one is taken.
    std::string GetNewStrucName(const TStrucDef& def) const;

    // ---- Stacks ------------------------------------------------------------------------------
    // Appends the stack, which the faction then owns; true.
    bool AddGroup(std::unique_ptr<TGroup> group);
    // The first stack, unit or element of the UID in stack order; nothing
    // when none, logged as critical unless silent.
    TGroup* GetGroupByUID(int32_t uid, bool silent) const;
    TUnit* GetUnitByUID(int32_t uid, bool silent) const;
    TSubUnit* GetSubUnitByUID(int32_t uid, bool silent) const;
    // The first element whose trimmed name is the trimmed text (case counts).
    TSubUnit* GetSubUnitByName(const std::string& name, bool silent) const;
    // A new stack of the faction standing in the region (uid -2 draws a new
    // UID; "_genName" asks for an automatic name), inside the region's
    // city-scape when asked for a land stack and there is one, attached to
    // the faction's record of the region and appended to the faction.
    // Nothing when the record or the stack cannot be made.
    TGroup* CreateGroup(int32_t regionUID, int32_t uid, const std::string& name, int32_t stackKind,
                        int32_t entrenchLevel, bool inCity, int32_t posture);
    // A new defensive stack in the region holding one new unit of the unit
    // type, filled from the type; at full readiness (not for a lone leader)
    // every element at its maximal hits and cohesion and raised, fixed in
    // place when asked. Nothing (and no stack left behind) when the stack or
    // the unit cannot be made.
    TGroup* CreateGroupWithUnit(int32_t regionUID, int32_t unitDefIndex, bool atFullReadiness, bool fixed);
    // A new stack in the region heading for endRegionUID at the given map
    // positions (-1: the regions' display points) that takes over the
    // template's state, attached and appended like CreateGroup.
    TGroup* NewGroupFrom(int32_t regionUID, int32_t endRegionUID, int32_t posX, int32_t posY, int32_t destPosX,
                         int32_t destPosY, const TGroup* templ);
    // Removes and frees the stack (group becomes nothing) and has its region
    // redrawn; refused (logged) when it still holds units and refuseNonEmpty
    // is set, or when the faction has no record of its region.
    bool KillGroup(TGroup*& group, bool refuseNonEmpty);

    // ---- Names of units and elements ---------------------------------------------------------
    // The smallest number from 1 up that no unit of the kind bears in its
    // name (digits or Roman numerals by the definition's UnitNumbering).
    int32_t GetFreeUnitNumber(int32_t kind) const;
    // A free custom name of the unit type for its area, else the type's name
    // with a free number (none for GHQ and division headquarters types).
    void PickUnitName(const TUnitDef& def, std::string& name) const;
    // A leader model or a model without custom names: the model's name;
    // else the first custom name of the key (or of key -1) that no element
    // of the faction of the same family and nation bears; the name is left
    // as it was when none is free.
    void PickElementName(const TModel& model, int32_t key, std::string& name) const;
    // Every name the faction's units bear (their names, leader formation
    // names and the names of their merge entries), sorted, each once.
    void GetUnitNamesInUse(std::vector<std::string>& names) const;
    // Every unit of the faction: region records in list order, their stacks,
    // their units.
    std::vector<TUnit*> GetAllUnits() const;

private:
    explicit TFaction(TFactions* factions);

    int32_t FKind = 0;
    std::unique_ptr<TListRegions> FRegions;
    TIntList FLegitRegions;

    // ==== Path finding and rail links (UFactionPaths.cpp) ============================================
public:
    // The faction's path finder: one node per region definition, built with
    // its links on first use.
    TPathFinder* GetPathFinder();
    // One node per region definition, in index order (UID, name, centre).
    void BuildPathNodes();
    // Links every node to its map neighbours, leaving out the links cut this
    // turn; none for a faction without stacks or dormant this turn.
    void BuildPFLinks();
    // Empties every neighbour slot (refused, logged, when the finder and the
    // map differ in their number of regions).
    void ClearPFLinks();
    // The finder links a to b; -1 for either is logged as critical: false.
    bool LinkingExsts(int32_t a, int32_t b);
    // a and b are joined by rail for the faction: held and controlled rail
    // regions in the precise form, rail levels alone in the loose one.
    bool AreRailConnected(int32_t a, int32_t b, bool precise);
    // The faction sits this turn out of the link rebuild.
    bool IsDormant() const;

private:
    struct TPathFinderDeleter {
        void operator()(TPathFinder* finder) const;
    };
    std::unique_ptr<TPathFinder, TPathFinderDeleter> FPathFinder;
    std::vector<bool> FRailRegions; // built on first use, per region common
};

class TFactions : public TObjectList<TFaction> {
public:
    // An owner that is not a world root is logged as critical.
    explicit TFactions(TObject* owner);

    TGameSim* Owner = nullptr;

    TFaction* GetFaction(int32_t index) const { return Get(index); }
    // The first faction of the UID; nothing when none, logged as critical
    // when report is set.
    TFaction* GetFactionByUID(int32_t uid, bool report) const;
};
