// Event states: how often each scripted event of the game has run and how
// often it may run. The world root holds the one list of the game and saves
// every state as an "{EventState}" block of the whole-game file; the script
// engine creates, consults and counts them.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>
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
    bool UnSerialize(const std::vector<std::string>* lines);
};

// The states of the game, in the order they were made or read; owns them.
class TEventStates : public TObjectList<TEventState> {
public:
    // The first state whose trimmed, upper-cased name equals the trimmed,
    // upper-cased name; nothing when none.
    TEventState* FindByName(const std::string& name) const;
};
