// The battle engine: fights the land and naval battles of a turn, one per
// turn host for the host's whole life. One CheckBattles call fights one
// region's battle for one day: a fixed number of rounds, each settling who
// fights whom, the battleground and the opening range, and recording the
// forces; the region is cleaned up after the last round.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class THost;
class TGameSim;
class TFaction;
class TGroup;
class TSubUnit;
class TRegionCmn;
class TTerrainDef;
class TStructure;

class TUnit;

// The round record of one element committed to a round: the actions it may
// take at the round's first range step (0 or below after the reductions of
// disorder and a failed quality check) and its initiative, 3 to 15.
class TSUBattleInfos : public TObject {
public:
    int32_t RoundROF = 0;
    int32_t RoundInitiative = 0;
};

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
    // The elements committed to the round and their records, index for
    // index; an entry of RoundList becomes empty when its element goes.
    std::vector<TSubUnit*> RoundList;
    std::vector<std::unique_ptr<TSUBattleInfos>> RoundInfos;
    // The countdown between two updates of the battle gauge of a shown
    // battle; kept from battle to battle.
    int32_t PresentationDelay = 0;
    // Called with each step number as the call reaches it; a hook for
    // tests, empty in the game.
    std::function<void(int32_t)> OnStep;

    // One line of the battle log (log channel 2); the engine's first line
    // deletes the previous battle-log file. writeNow flushes at once.
    void Log(const TLogValues& values, int32_t severity = 0, bool writeNow = false);
    // The same with the line's values made only when the line is written
    // (UProfiler::WriteLogWith): the narration costs nothing while the
    // battle log is off.
    void Log(TFunctionRef<TLogValues()> values, int32_t severity = 0, bool writeNow = false);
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

    // ---- Battle outcome (UBattleOutcome.cpp) ----
    // The loser's control of the region falls by 1 (3 with a structure) and
    // the winner's rises as much, up to 100, unless the loser's is at or
    // below ctlContested. Logged on the battle log; true.
    bool ChangeControl(int32_t regionUID, TFaction* winner, TFaction* loser, bool withStructure);
    // The faction's victory points change by the points; the change made
    // goes into its history of the turn.
    void AwardVP(TFaction* faction, int32_t points);
    // The battle's national morale change in the faction's history of the turn.
    void RecordMoraleChange(TFaction* faction, int32_t change);
    // With the national morale rule: the loser gathers the points; each 100
    // moves one morale point of the battle from the loser to the gainer,
    // never taking the loser below -10 percent of its national morale.
    void TransferBattlePoints(TFaction* gaining, TFaction* losing, int32_t points);
    // After the last round of a battle in which an action struck: each
    // faction's score (stacks left, routs, morale), who won, lost or drew,
    // national morale, war score, captured equipment and prisoners,
    // forfeited victory points, the summaries' results and the messages.
    void ScoreBattle(int32_t regionUID, int32_t day, const std::vector<TFaction*>& factions);

    // ---- Retreats (UBattleRetreats.cpp) ----
    // Before the fire of a round: links undone, passive stacks inside the
    // structure made defensive (and, with rules of engagement, set to
    // assault), attacks called off, then each faction's stance carried out
    // stack by stack, the retreat losses taken after the first round, and
    // the retreat messages posted once per faction and round.
    void CheckRetreats(int32_t regionUID, int32_t weather, int32_t rangeStep, int32_t day, int32_t round);

    // ---- The round sub-list (URoundSubList.cpp) ----
    // Empties the round list and records and, with build, decides which
    // elements of the battle each side commits this round within the
    // frontage of its stacks' battleground (offered at random, weighted by
    // size and state; line and support elements fill two frontages), each
    // with its rate of fire and initiative for the round after disorder,
    // quality check, surprise and ambush; the factions' frontage counters,
    // their guards, the stacks' FrontagePercent and the elements' selected
    // marks are set on the way. Without build it copies the battle elements
    // that carry the selected mark.
    void GetRoundSubList(const std::vector<TFaction*>& factions, const std::vector<TSubUnit*>& elements, bool build,
                         int32_t rangeStep, int32_t weather, int32_t round, int32_t regionUID,
                         const TTerrainDef* battleground, std::vector<std::unique_ptr<TSUBattleInfos>>& infos,
                         std::vector<TSubUnit*>& list);
    // The offer weight of an element in the round draw, and whether it goes
    // into the reserve bag (offered only once the main bag is empty).
    static int32_t GetOfferWeight(TSubUnit* element, int32_t weather, bool& reserve);
    // The frontage percent of the stack: the largest valid frontage value
    // (neither 0 nor 100; parameter 15 on the offensive, else 16, plus 5 a
    // level above the first) of the kind-3 leader abilities of the region's
    // commander for the stack's kind, else of its own commander; else 100.
    static int32_t GetFrontagePercent(TGroup* group);
    // The frontage the stack's side may fill with line (or support)
    // elements on its battleground.
    static int32_t GetFrontageCapacity(TGroup* group, bool support, int32_t weather);
    // The frontage one element takes, dearer or cheaper on the offensive.
    static int32_t GetCommitCost(TSubUnit* element, int32_t weather);

    // ---- Attack resolution (UAttackResolution.cpp) ----
    // The element of the aimed unit the attacker strikes in this action:
    // a support-only attacker aims at the largest unit of the aimed stack
    // (the reference changes); in an assault a charger or disrupter may
    // first charge (its Charging flag, set by every call) and a disrupter
    // tear down a level of the aimed stack's entrenchment; then a weighted
    // draw among the unit's elements. Nothing (logged as critical) for no
    // unit, a unit without elements or nothing to draw.
    TSubUnit* MakeAttack(TSubUnit* attacker, TUnit*& aimed, int32_t rangeStep);
    // The leader command coefficient in percent, 100 without effect: the
    // stronger side's stack command edge plus its unit leader's edge.
    double GetLeaderCmdCoeff(TSubUnit* striker, TSubUnit* receiver, int32_t rangeStep);

    // ---- Damage resolution (UDamageResolution.cpp, UFireValues.cpp, UToHit.cpp) ----
    // One action between the striker and the receiver MakeAttack chose:
    // the striker fires (range step above 0) or assaults and the receiver
    // strikes back, with the terrain, fort, breach, river, beach,
    // entrenchment, leader, supply, ammunition, wind-gauge, ambush and
    // overcrowding modifiers; hits and cohesion dealt, with the summaries,
    // histories, battle-log counters and flavour records. False after a
    // river crossing without river terrain or an exception (logged).
    bool MakeDamage(TSubUnit* striker, TSubUnit* receiver, int32_t garrisonSize, TStructure* structure,
                    int32_t weather, const TTerrainDef* battleground, int32_t round, int32_t rangeStep);

    // ---- Naval hit location (UNavalHitLocation.cpp) ----
    // Where a hit on a naval element landed: glancing (1 hit, 1 cohesion),
    // light, ordinary, critical or devastating; the two amounts are changed
    // in place and every changed hit posts a flavour record naming the
    // faction and element. True for a critical or devastating hit. A land
    // element is left alone.
    bool CheckNavalHitLocation(int32_t round, TFaction* faction, int32_t& cohesionLoss, int32_t& hits,
                               TSubUnit* element);

    // ---- Battle presentation (UBattlePresentation.cpp) ----
    // The counters of the battle sounds: voices played in the round and the
    // three delayed sound countdowns (close quarters, arms, volley).
    int32_t& CloseSoundDelay() { return SoundCountdowns[0]; }
    int32_t& ArmsSoundDelay() { return SoundCountdowns[1]; }
    int32_t& VolleySoundDelay() { return SoundCountdowns[2]; }
    // The battle is shown to the watching player: the region is not fogged
    // for him and, with stacks, one of them is his; without, his record of
    // the region holds a stack.
    bool IsBattleShown(int32_t regionUID, const std::vector<TGroup*>* stacks) const;
    // One action of a shown battle: sounds, then (every so many actions)
    // the battle gauge of the world root and its commentary, and frames.
    // Nothing in background hosting or when neither side is the player's
    // ally.
    void ShowBattleAction(int32_t regionUID, const std::vector<TGroup*>& stacks, int32_t bagCopies,
                          TGroup* targetStack, TSubUnit* attacker, int32_t rangeStep, int32_t weather,
                          int32_t round);
    // The player's side's power against the rest, in percent: at least 1,
    // 300 against nothing, 0 without a watching player.
    int32_t GetPowerRatio(const std::vector<TGroup*>& stacks) const;
    // The strongest stack allied to (hostile to) the faction; the first on
    // a tie; nothing when none.
    TGroup* GetStrongestAlly(int32_t factionUID, const std::vector<TGroup*>& stacks) const;
    TGroup* GetStrongestEnemy(int32_t factionUID, const std::vector<TGroup*>& stacks) const;
    // The men (ships with naval) of the stacks allied to (hostile to) the faction.
    int32_t CountAllyTroops(int32_t factionUID, const std::vector<TGroup*>& stacks, bool naval) const;
    int32_t CountEnemyTroops(int32_t factionUID, const std::vector<TGroup*>& stacks, bool naval) const;
    // One commentary line: a flavour record of the round drawn by its
    // key's weight (and removed), else a quiet-round text.
    void GetFlavourText(const std::string& roundText, const std::string& factionName, std::string& text,
                        bool naval);
    // The draw weight of a flavour key; 0 outside 0..75.
    static int32_t GetFlavourWeight(int32_t key);
    // A combat voice of the element of a shown battle, with the chance in
    // percent.
    void PlayCombatVoice(int32_t regionUID, TSubUnit* element, int32_t chance, int32_t voiceKind);
    // While the battle report window is open after a shown battle: frames
    // every 40 ms, the application's messages handled.
    void WaitForBattleReport(int32_t regionUID);
    // Round 0 of a shown battle: the map on the region, the status text and
    // the first frames.
    void ShowBattleStart(int32_t regionUID);

    // ---- Actions of a round (UCombatActions.cpp) ----
    // Set when a new range step opens (its first pass lowers the fire
    // counters); set when the fleets held range 1 once this round.
    bool NewRangeStep = true;
    bool NavalRangeHeld = false;
    TRandomBag TargetBag;
    // The range loop of the round: one action or one change of range step
    // per pass, while the range step is 0 or more.
    void RunRangeLoop(TRegionCmn* common, int32_t round);
    // The round-list indexes of the elements that may act at the range
    // step, each weighted 2 to the power of its round initiative (at most
    // 256 copies); EligibleCount their number.
    void BuildAttackerBag(TRandomRunBag& bag, bool land, bool navigable);
    // Nobody can act: the range closes by one step (no assault in round 0
    // under SkipFirstAssault); in navigable water at range 1 the fleets may
    // hold the range once, on the wind-gauge holder's commander.
    void ChangeRange(TRegionCmn* common, int32_t round, bool navigable);
    // The unit the attacker's unit aims at: its target kept while it is
    // still in the target stack, else a new one drawn by target weight from
    // the stack its stack targets. Nothing (logged) ends the pass.
    TUnit* ChooseTargetUnit(TUnit* unit, TGroup* stack, TRegionCmn* common);
    // The attacker captures the support unit on a roll of 1 to 100 within
    // its first model's CapturePerc: into a new stack of the attacker's
    // faction on land, else into the attacker's stack. True on a capture.
    bool TryCapture(TSubUnit* attacker, TUnit* target, int32_t round, bool land);
    // After an action: fallen leaders, destroyed units with their control,
    // victory points, summaries and morale, and emptied stacks removed.
    void ApplyActionLosses(TSubUnit* attacker, TSubUnit* receiver, TUnit* targetUnit, TStructure* structure,
                           int32_t round);
    // A flavour record of the round: the round, the faction's name and the name.
    void AddFlavour(int32_t key, int32_t round, const TFaction* faction, const std::string& name);

private:
    struct TLossSide {
        int32_t Posture = -1;
        TFaction* Faction = nullptr;
        TStructure* Structure = nullptr;
    };
    // The destroyed unit leaves its stack and the round list; with the other
    // side on the offensive, control of the region moves to it.
    void RemoveDestroyedUnit(TUnit* unit, const TLossSide& other, int32_t round);
    // The victory points, destroyed-model lists and morale of a leader who
    // died with his unit.
    void ApplyLeaderLoss(int32_t vpValue, int32_t polValue, int32_t modelUID, TFaction* loser, TFaction* gainer);
    void SetStep(int32_t step);
    void EndRound(TRegionCmn* common, int32_t round, const std::vector<TFaction*>& factions);
    void CleanUpRegion(int32_t regionUID, int32_t day);
};
