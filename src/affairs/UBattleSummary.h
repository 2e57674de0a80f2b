// One battle as one faction saw it: the elements engaged and lost on each
// side by model, the leaders, the indicator counters of the battle report,
// hits, men, horses and guns engaged and lost, morale change, result, place
// and date. Every field is named from the owning faction's side: Own for its
// side, Opp for the opposing one.
//
// Each faction owns one summary and reuses it: cleared when a battle of the
// faction is set up, filled while the battle is fought, then written as one
// text of 95 fields separated by 0xA4: six pair lists ("model|count|" per
// pair, " | |" when empty), 76 integers, the two leader texts ("NoLeader"
// when empty), the battle log text ("BL" while battle logging is off) and
// ten spare texts. No field is ever empty, because the reader treats a run
// of separators as one.
#pragma once

#include "affairs/UBattleLog.h"
#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <string>

class TSubUnit;

class TBattleSummary : public TObject {
public:
    // The field separator of the one-text form.
    static constexpr char Separator = '\xA4';

    TBattleSummary();

    // ---- Written fields, in text order (start values as set by Clear) ----
    // Pair lists of model UID and count.
    TDoubleList OwnElements, OppElements;         // engaged
    TDoubleList OppLossesFire, OppLossesAssault;  // opposing elements destroyed at range / in assault
    TDoubleList OwnLossesFire, OwnLossesAssault;  // own elements destroyed at range / in assault
    // Percentages and means over the own elements (fields 7 to 12).
    int32_t OwnSupplied = 0, OwnWithAmmo = 0, OwnInCity = 0, OwnAmbush = 0, OwnForcedMarch = 0,
            OwnEntrenchment = 0;
    int32_t OwnCommander = -1; // model UID of the own commander; -1 none
    int32_t AutoRetreats = 0;  // retreat decisions the own faction took
    int32_t RetreatsCaused = 0; // retreat decisions the opponents took against it
    int32_t OwnRange = 0, OppRange = 0;
    int32_t OwnElementCount = 0, OppElementCount = 0; // leaders not counted
    int32_t OwnCmdPenalty = 0, OppCmdPenalty = 0;
    int32_t OwnMissedChecks = 0, OppMissedChecks = 0;
    int32_t OwnCaptures = 0, OppCaptures = 0;
    int32_t OwnTerrain = 0, OppTerrain = 0;
    int32_t OwnCrossing = 0, OppCrossing = 0;
    int32_t OwnLanding = 0, OppLanding = 0;
    // Sums of the luck rolls; written as the average per roll.
    int32_t OwnLuck = 0, OppLuck = 0;
    int32_t OwnSurrounded = 0, OppSurrounded = 0;
    // Lowest posture of the side's stacks (0 offensive, 1 defensive, 2
    // passive; -1 under special order 6).
    int32_t OwnPosture = 2, OppPosture = 2;
    int32_t OwnPower = 0, OppPower = 0;
    int32_t FireHitsSuffered = 0, FireHitsInflicted = 0, AssaultHitsSuffered = 0, AssaultHitsInflicted = 0;
    // The opposing counterparts of fields 7 to 12 (fields 44 to 49).
    int32_t OppSupplied = 0, OppWithAmmo = 0, OppInCity = 0, OppAmbush = 0, OppForcedMarch = 0,
            OppEntrenchment = 0;
    int32_t OppCommander = -1;
    int32_t Weather = -1; // 0 fair, 1 mud, 2 snow, 3 frozen, 4 blizzard
    int32_t OwnBattleRoll = 0, OppBattleRoll = 0;
    int32_t OwnWSULost = 0, OppWSULost = 0;
    int32_t OwnConscriptsLost = 0, OppConscriptsLost = 0;
    int32_t OppRouted = 0, OwnRouted = 0;
    int32_t OwnVPGained = 0, OppVPGained = 0;
    int32_t OwnMoraleChange = 0, OppMoraleChange = 0;
    int32_t OwnMen = 0, OwnHorses = 0, OwnGuns = 0, OwnMenLost = 0, OwnHorsesLost = 0, OwnGunsLost = 0;
    int32_t OppMen = 0, OppHorses = 0, OppGuns = 0, OppMenLost = 0, OppHorsesLost = 0, OppGunsLost = 0;
    int32_t Result = 0; // 1 won, -1 lost, any other value a draw
    int32_t RegionUID = -1;
    int32_t OwnFactionDef = -1, OppFactionDef = -1; // faction definition indexes (their flags)
    int32_t Date = 0;                               // game date counter of the battle
    int32_t RegionX = 0, RegionY = 0;               // map position of the region's centre
    // Per pure leader: model UID, strategic, offensive and defensive rating,
    // rank and experience level, each followed by '|'.
    std::string OwnLeaders, OppLeaders;
    // Never filled; "PH1" to "PH10".
    std::array<std::string, 10> Spares;
    // The battle log of the faction's battles (field 85; "BL" while battle
    // logging is off).
    TBattleLog BattleLog;

    // ---- Working values, not written ----
    // The leader elements compared while the commanders are chosen.
    TSubUnit* OwnCommanderCandidate = nullptr;
    TSubUnit* OppCommanderCandidate = nullptr;
    // Number of luck rolls behind OwnLuck and OppLuck.
    int32_t OwnLuckCount = 0, OppLuckCount = 0;
    // Kept by the battle set-up of the region.
    int32_t SetupValue = -1;
    // The last round of the battle day for which retreat messages went out;
    // -1 after Clear. A working value, not written.
    int32_t LastRetreatRound = -1;

    // ---- Derived on reading, not written ----
    // Leader models taken out of the engaged lists and out of the loss
    // lists, and the UIDs of those engaged leaders' abilities of kinds 0 and
    // 9 to 11 (one entry per ability and leader).
    TIntList OwnLeaderModels, OppLeaderModels;
    TIntList OwnLeadersLost, OppLeadersLost;
    TIntList OwnLeaderAbilities, OppLeaderAbilities;

    // Every list emptied, every value back to its start value.
    void Clear();
    // One more element of the element's model engaged on the own (A) or the
    // opposing (B) side.
    void AddSideAElement(const TSubUnit& element);
    void AddSideBElement(const TSubUnit& element);
    // One more opposing (A) or own (B) element of the model destroyed, at
    // range or in assault.
    void CountSideAModel(int32_t modelUID, bool atRange);
    void CountSideBModel(int32_t modelUID, bool atRange);

    // The one-text form. Sorts the pair lists (model UID, then count,
    // highest first) and turns empty leader texts into "NoLeader".
    std::string Serialize();
    // Clear, then the fields of the text. A pair list of an odd number of
    // words ends the read (logged; true, keeping what was read). Leaders are
    // taken out of the engaged and loss lists into the derived lists. False,
    // logged, when the text cannot be read.
    bool UnSerialize(const std::string& text);

private:
    // The 76 integers of the text, fields 7 to 82, in order.
    std::array<int32_t*, 76> Integers();
    // The six pair lists in text order.
    std::array<TDoubleList*, 6> PairLists();
    // Moves the leader models of the engaged list and of the two loss lists
    // into their derived lists and collects the leaders' abilities.
    static void TakeOutLeaders(TDoubleList& engaged, TDoubleList& lossesFire, TDoubleList& lossesAssault,
                               TIntList& models, TIntList& lost, TIntList& abilities);
};
