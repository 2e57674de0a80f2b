// The factions of a game: the list the world root owns and one faction.
//
// So far a faction carries its identity (UID, definition, kind, loyalty
// side, AI level, passive flag, graphic style), its records of regions, its
// queued regional decisions, its custom structure names and its list of
// legitimately owned regions; its stacks, stocks and national state come
// with the factions.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>

class TFactionDef;
class TFactions;
class TGameSim;
class TListRegions;
class TStrucDef;

class TFaction : public TObject {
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

private:
    explicit TFaction(TFactions* factions);

    int32_t FKind = 0;
    std::unique_ptr<TListRegions> FRegions;
    TIntList FLegitRegions;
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
