// The colonial module: one per game, made and freed by the world root.
//
// It knows the colonial areas, each built on an area of the areas database
// with a capital region, and holds the per-region revolt risks. The areas
// come from "ColonialAreas.ini" of the colonial data folder: one area a
// line (empty lines skipped), "$" aliases replaced, then
//   <area UID>|<capital region UID>[|...further fields not read]
// Every other line is an area line. A missing file gives no areas.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>
#include <vector>

class TArea;
class TColonialModule;
class TDoubleList;
class TFaction;
class TGameSim;

class TColonialArea : public TUIDObject {
public:
    // UID and Name are those of the database area.
    explicit TColonialArea(TColonialModule* module) : Module(module) {}

    TColonialModule* Module;
    TArea* Area = nullptr; // its region UIDs are the area's regions
    int32_t Capital = 0;   // the capital region UID

    // The best colonial status of the capital (-2 when no faction is there).
    int32_t GetCapitalColonyStatus() const;
    // The main colonizer of the capital; nothing when none.
    TFaction* GetCapitalColonizer() const;
    // The highest best status over the area's regions, 0 at least.
    int32_t GetHighestColonyStatus() const;
    // Among the regions at the highest status: the faction when it is the
    // main colonizer of one, else the main colonizer of the last of them;
    // nothing when no region reaches it.
    TFaction* GetLeadingColonizer(const TFaction* faction) const;
    // The faction's sphere-of-influence value in the capital times the
    // area's region count.
    int32_t GetSOIWeight(const TFaction* faction) const;
    // The faction's average penetration over the regions where it has a
    // record, the capital counting weight times; 0 or less unchanged, else
    // rounded and at least 1.
    int32_t GetAvgColonialPoints(TFaction* faction, int32_t weight) const;
    // For every region of the area but the excluded one, the faction's
    // penetration (its record created when missing) becomes min(cap, p +
    // amount) when (force or p + amount <= 100) and (p < cap or amount <=
    // 0); a full penetration (101) is never lowered by a cut.
    void RaiseColonialPoints(TFaction* faction, int32_t amount, int32_t cap, int32_t excludedRegionUID,
                             bool force) const;
    // Hands the area over: in each region the giver does not hold as a
    // colony (101) or above status 4, some loyalty, its control,
    // penetration and status, the legit ownership and the city pass to
    // the gainer.
    void TransferToFaction(TFaction* gainer, TFaction* giver) const;
};

class TColonialModule : public TObjectList<TColonialArea> {
public:
    // Reads the colonial areas file; every region of an area is linked to
    // it through its definition's ColonialArea.
    explicit TColonialModule(TGameSim* gameSim);
    ~TColonialModule() override;

    TGameSim* GameSim;
    // The database areas of the colonial areas, in file order (not owned).
    std::vector<TArea*> Areas;
    // Indexed by region UID: the faction most likely to revolt there (or
    // nothing) and its risk in hundredths; nothing and 0 until the risks
    // are computed.
    std::vector<TFaction*> RevoltFactions;
    std::vector<int32_t> RevoltRisks;

    // The first area of that UID; nothing when none.
    TColonialArea* GetAreaByUID(int32_t areaUID) const;
    // The area the region's definition names; nothing when none.
    TColonialArea* GetAreaOfRegion(int32_t regionUID) const;
    // The region has an area and is its capital.
    bool IsAreaCapital(int32_t regionUID) const;
    // The capital of the area of that UID (of the region's area); -1 when
    // there is no such area.
    int32_t GetCapitalOfArea(int32_t areaUID) const;
    int32_t GetCapitalOfRegionArea(int32_t regionUID) const;
    // The areas whose capital's main colonizer is the faction, by the
    // capital's best status 0 to 4 (other statuses not counted).
    void CountAreasByStatus(const TFaction* faction, int32_t& status0, int32_t& status1, int32_t& status2,
                            int32_t& status3, int32_t& status4) const;
    // The best status of the capital of the region's area (-1 without
    // area), and its main colonizer (nothing without one).
    int32_t GetAreaColonyStatus(int32_t regionUID) const;
    TFaction* GetAreaColonizer(int32_t regionUID) const;

    // ---- Colony status, costs and influence ----
    // Recomputes the statuses and penetrations of the area of that UID (-1:
    // of every area): tribal factions lose every colonial standing; in each
    // region the present factions with a record are set by the capital's
    // status and its main colonizer, who starts the status structure in the
    // capital, takes over a tribal city, and becomes the legit owner of
    // what his standing covers; with decay the others' penetration decays
    // under a colonized capital.
    void UpdateColonialStatus(int32_t areaUID, bool decay);
    // The list emptied, then per faction UID the money cost in hundredths
    // of the regions of status 1 to 4 of the areas (all, or the one of that
    // UID) whose capital the faction (any, or the one given) colonizes at
    // status 1 to 4, for factions of kind 0 or 1.
    void CalcColonialCostList(TDoubleList& list, TFaction* faction, int32_t areaUID) const;
    // The faction's first cost of that list in money, rounded; 0 when none.
    int32_t GetColonialCosts(TFaction* faction, int32_t areaUID) const;
    // For each area with a colonizer of kind 0 or 1 at the capital below
    // the sphere-of-influence ceiling: a roll against the colonizer's
    // structures there may raise its influence in the area by one.
    void CheckSOIImprovement();
    // The colonies window's ranking: the areas where the faction's
    // influence at the capital is above 0, by weight, highest first, as
    // (area UID, the faction's average penetration), with the leading and
    // the second other colonizer of each as (faction UID or -1, average).
    void GetAreasRanking(TFaction* faction, TDoubleList& own, TDoubleList& leader, TDoubleList& runnerUp) const;

    // ---- Revolt risks (UColonialRevolts.cpp) ----
    // Recomputes RevoltFactions and RevoltRisks for every region: scripted
    // candidates, loyalty-based ones, then the highest risk. False after a
    // caught fault (logged with its step; the arrays keep what was filled).
    bool CheckTribalRevolts();

    // ---- Colonial value of a region (world/URegionPeople.cpp reads it) ----
    // Indexed by region UID; a region beyond the list has value 0.
    std::vector<int32_t> ColonialValues;

private:
    void LoadAreas(const std::string& file);
};
