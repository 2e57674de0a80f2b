// The battle engine: fights the land and naval battles of a turn, one per
// turn host for the host's whole life. One CheckBattles call fights one
// region's battle for one day: a fixed number of rounds, each settling who
// fights whom, the battleground and the opening range, and recording the
// forces; the region is cleaned up after the last round.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class THost;
class TGameSim;
class TFaction;
class TGroup;
class TSubUnit;
class TRegionCmn;
class TTerrainDef;

class TBattleEngine : public TObject {
public:
    // The engine of the host; takes the world root from it. An owner that is
    // not a turn host is logged as critical ("TBattleEngine.Create, Owner is
    // not the Host") and creation goes on.
    explicit TBattleEngine(TObject* owner);
    TBattleEngine(const TBattleEngine&) = delete;
    TBattleEngine& operator=(const TBattleEngine&) = delete;

    TGameSim* GameSim = nullptr;
    THost* Host = nullptr;
    // Set until the engine writes its first battle-log line.
    bool LogPending = true;
    // FullDebug as it was at creation.
    bool DebugMode = false;

    // ---- State of the call under way ----
    int32_t ActionCount = 0;
    bool CombatOccurred = false; // an action struck an element other than a pure leader
    int32_t LastFlavourRound = -1;
    int32_t EligibleCount = 0;
    int32_t RangeStep = 7;
    int32_t VoiceCount = -1;
    std::array<int32_t, 3> SoundCountdowns{-50, -100, -150};
    int32_t Weather = 0;
    int32_t MaxRange = 0, RangeMod = 0;
    int32_t ElementCount = 0;
    int32_t GarrisonSize = 0;
    bool SkipFirstAssault = false;
    // The step running, named in the failure log.
    int32_t DebugStep = 0;
    std::vector<TGroup*> BattleGroups;      // the stacks of the round with a target faction
    std::vector<TSubUnit*> BattleElements;  // their elements
    const TTerrainDef* BattleGround = nullptr;
    // Called with each step number as the call reaches it; a hook for
    // tests, empty in the game.
    std::function<void(int32_t)> OnStep;

    // One line of the battle log (log channel 2); the engine's first line
    // deletes the previous battle-log file. writeNow flushes at once.
    void Log(const TLogValues& values, int32_t severity = 0, bool writeNow = false);
    // Fights the region's battle of the day. On return the list holds the
    // factions with engaged stacks in the first round (the caller's list
    // owns none of them). False when an exception stopped the call (logged
    // with the step); the list is then left empty.
    bool CheckBattles(int32_t regionUID, int32_t day, std::vector<TFaction*>& battleFactions);
    // Every stack of the region common with a target faction, in its order.
    void GetGroupsInBattle(const TRegionCmn* common, std::vector<TGroup*>& list) const;
    // The elements of the stacks in order, each stack's flat list rebuilt;
    // their round fields cleared with reset, the first-round ones too with
    // firstRound (and the stacks' Withdrawing mark).
    void CollectBattleSubUnits(const std::vector<TGroup*>& groups, std::vector<TSubUnit*>& elements, bool firstRound,
                               bool reset) const;
    // Some stack's commander carries "*SkipAssaultFirstRound*".
    bool HasSkipAssaultFirstRound(const std::vector<TGroup*>& groups) const;
    // Sets every stack's battleground (and river crossing) and gives the
    // round's: the beach, fort or city battleground when every stack fights
    // on one of them, else the region's terrain.
    const TTerrainDef* GetBattleGround(const TRegionCmn* common, const std::vector<TGroup*>& groups) const;
    // The terrain one pair of stacks fights on.
    const TTerrainDef* GetExchangeBattleGround(const TGroup* striker, const TGroup* receiver) const;
    // The range step a round opens at: the longest long range of the
    // elements with the terrain's modifier, within 0 and the maximum
    // range; after the first round at most 1.
    int32_t GetOpeningRange(const std::vector<TSubUnit*>& elements, int32_t round) const;
    // The factions with stacks in the region start their battle summaries
    // afresh and record their forces; an engaged faction without offensive
    // stack there counts the attack.
    void PrepareBattleSummaries(int32_t regionUID);
    // The stack's faction removes the (empty) stack; logged.
    void KillGroup(TGroup* group);

private:
    void SetStep(int32_t step);
    void EndRound(TRegionCmn* common, int32_t round, const std::vector<TFaction*>& factions);
    void CleanUpRegion(int32_t regionUID, int32_t day);
};
