// One nation of a game.
//
// Only what the game database asks of a faction exists so far: its tag. The
// tag is the "FactionTag" of the faction's definition; until the faction
// definitions and the rest of the faction join, a faction is made with that
// tag and keeps it.
#pragma once

#include "core/UGlobClasses.h"

#include <string>

class TFaction : public TObject {
public:
    explicit TFaction(const std::string& factionTag);

    // The faction's tag ("AAA", "REB" ...).
    const std::string& GetFactionTag() const { return FFactionTag; }

private:
    std::string FFactionTag;
};
