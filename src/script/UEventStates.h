// Event states: how often each scripted event of the game has run and how
// often it may run. The world root holds the one list of the game and saves
// every state as an "{EventState}" block of the whole-game file; the script
// engine creates, consults and counts them.
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TEventState : public TObject {
public:
    // The event's name as its script line gives it; looked up trimmed and
    // with the case of ASCII letters ignored.
    std::string Name;
    // Times the event has run to its end.
    int32_t Occurences = 0;
    // How often it may run; 999 keeps the count from passing 999, -999 is a
    // limit that attack rules never raise.
    int32_t MaxOccurs = 0;

    // Appends "{EventState}", "Name=...", "Occurences=...", "MaxOccurs=..."
    // and "{/EventState}"; without a list it logs critical and gives false.
    bool Serialize(std::vector<std::string>* lines) const;
    // Reads one block, tags included; false (the state unchanged) when the
    // list is missing, shorter than two lines or its tags are wrong. Each key
    // is read at its own line only; a missing or misplaced one gives the
    // empty name or 0.
    bool UnSerialize(TLineView lines);

    // ---- Counting runs ----
    // The event is skipped while its count has reached its limit.
    bool IsSpent() const { return Occurences >= MaxOccurs; }
    // The event ran to its end: one more run, except that a count of 999 or
    // more under the limit 999 stays where it is.
    void CountRun();
};

// The states of the game, in the order they were made or read; owns them.
// A state's name is not changed once it is in the list: the look-up by name
// keeps an index of the names, brought up to date with the list at each
// look-up (appended states are added to it; any other change rebuilds it).
class TEventStates : public TObjectList<TEventState> {
public:
    // The first state whose trimmed, upper-cased name equals the trimmed,
    // upper-cased name; nothing when none.
    TEventState* FindByName(const std::string& name) const;
    // The list's own changes, which also drop the index.
    void Clear() override;
    void Delete(int32_t index);
    void Insert(int32_t index, std::unique_ptr<TEventState> item);
    std::unique_ptr<TEventState> Extract(int32_t index);
    // The event's state before its conditions are checked: the one found by
    // name, or a new one with the count 0 and the limit `occurs` (the event's
    // "Occurs" value), appended.
    TEventState* Ensure(const std::string& name, int32_t occurs);
    // An attack rule fired for the event: its limit rises by one when it is
    // at least the count and not -999; an event without a state gets one with
    // the count 0 and the limit 1.
    void RaiseLimit(const std::string& name);

private:
    // The states indexed, in list order, and the position of each under the
    // hash of its trimmed name with letters folded.
    mutable std::vector<const TEventState*> FIndexed;
    mutable std::unordered_multimap<uint64_t, size_t> FByName;
    void DropIndex() const;
    void UpdateIndex() const;
};
