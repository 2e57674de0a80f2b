#include "factions/UFaction.h"

TFaction::TFaction(const std::string& factionTag) : FFactionTag(factionTag) {}
