// The history of a faction: numbered data series over the turns of the game,
// kept per turn and per year, and four running combat totals.
//
// Writers store amounts under data UIDs of their own choosing; the history
// gives the UIDs no meaning. The slot of turn t in TurnSeries is t - F (F the
// game's first turn), its slot in YearSeries (t - F) div Y (Y the turns per
// year of the calendar), so a year slot holds the sums of its turns. Slots
// older than a window that depends on the faction's kind are freed at each
// store. The combat totals are emptied by the turn host every turn.
//
// One-line form: the four totals ("NULL" when empty), each followed by "&";
// then, when TurnSeries has a slot, "#FacHis#", the year slots, "#FacHis#",
// the turn slots and a closing "#FacHis#", each slot written as its list's
// form ("NULL" for an empty slot) followed by "&".
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TGameSim;

// One slot per turn or per year; an empty slot holds nothing.
using DataHistoryStore_Type = std::vector<std::unique_ptr<TDoubleList>>;

class TFactionHistory : public TObject {
public:
    // Empty totals and series; the world root is the faction's.
    explicit TFactionHistory(TFaction* faction);

    TFaction* Faction;  // the owner, not saved
    TGameSim* World;    // the owner's world root, not saved

    // Hits scored by the faction's elements, by their family.
    TDoubleList ScoredByFamily;
    // Hits suffered, by the family of the enemy element that scored.
    TDoubleList SufferedByFamily;
    // Hits scored and suffered by attribute word: the key is the total, the
    // text the word (compared case-insensitively).
    TMixedDoubleList ScoredByAttribute;
    TMixedDoubleList SufferedByAttribute;
    DataHistoryStore_Type YearSeries;
    DataHistoryStore_Type TurnSeries;

    // Adds the amount to the data UID's value at the turn and at the turn's
    // year, after growing the series and purging by the owner's kind. A turn
    // before the first turn stores nothing; a failure is logged as an error.
    void SetOverTurnsData(int32_t dataUID, int32_t turn, int32_t amount);
    // The value of the data UID at the turn; 0 when the turn has no slot,
    // an empty slot or no such UID.
    int32_t GetOverTurnsData(int32_t dataUID, int32_t turn) const;
    // Frees the turn slots older than the turns kept for the kind (kind 0:
    // 120, kinds 1 and 2: 24, others: 1) and the year slots older than the
    // years kept (100, 20, 10). The series keep their length.
    void PurgeData(int32_t turn, int32_t factionKind);
    // Grows both series to hold the slots of the turn; nothing shrinks.
    void EnsureCapacity(int32_t turn);
    // Frees every series list and empties both series.
    void FreeSeries();
    // Empties the four combat totals.
    void ClearCombatTotals();

    // Add the amount to the family's total, appending the family when absent.
    void AddScoredByFamily(int32_t family, int32_t amount);
    void AddSufferedByFamily(int32_t family, int32_t amount);
    // For every "|" field of the attributes text, adds the amount to the
    // total of the field's first blank-separated word (a field without a
    // word adds nothing), appending the word when absent.
    void AddScoredByAttribute(const std::string& attributes, int32_t amount);
    void AddSufferedByAttribute(const std::string& attributes, int32_t amount);
    // The family's scored total; 0 when absent.
    int32_t GetScoredByFamily(int32_t family) const;
    // The word's scored total (case ignored); 0 when absent.
    int32_t GetScoredByAttribute(const std::string& word) const;

    // The one-line form.
    std::string Serialize() const;
    // Reads the one-line form: the totals when the text has at least four
    // "&" fields (else they stay as they are), then the series anew (a
    // missing section gives no slot). Always true.
    bool UnSerialize(const std::string& text);

private:
    // The first turn of the game (0 without a world root).
    int32_t FirstTurn() const;
    void StoreInSlot(DataHistoryStore_Type& series, int32_t slot, int32_t dataUID, int32_t amount);
};
