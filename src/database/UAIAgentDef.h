// AI agent definitions: the kinds of task that the computer opponent hands
// to a leader's stack, each with the rule that picks its next objective
// region, what happens when objectives are achieved, the health and cohesion
// thresholds it may ignore, its priority and the range of hits of the forces
// it suits. One "aia" file per definition; the world root creates the
// database, the factions' AI agents take their definition by index and the
// script engine names one by its UID.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class TAIAgentDef : public TUIDObject {
public:
    // Kind (inherited, "Kind", -1 when absent): only kind 0 is handled.
    TAIAgentDef() { Kind = -1; }

    int32_t KindClass = -1;     // 0 for an agent of kind 0 once checked
    std::string Attributes;     // "NULL" reads as empty
    int32_t ObjectiveRule = -1; // 1, 2 or 3
    bool DormantOnAllDone = false;
    bool RemObjOnAchieve = true;
    int32_t SkipHealth = 0;
    int32_t SkipCohesion = 0;
    int32_t Priority = 300;
    int32_t LowHits = 0;
    int32_t HighHits = 99999;

    // The checks of a loaded definition: none for UID 0; otherwise a kind
    // other than 0 and an objective rule other than 1 to 3 are logged as
    // errors (the definition stays). Kind 0 gives KindClass 0.
    void PostRead();
};

class TAIAgentDefs : public TDefDatabaseOf<TAIAgentDef> {
public:
    // Loads every "aia" file of the folder and its sub-folders.
    explicit TAIAgentDefs(const std::string& folder);

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
};

namespace UAIAgentDef {

// The frame values of the AI agent database.
const TDefDatabaseInfo& AIAgentDefsInfo();

} // namespace UAIAgentDef
