// The battle engine: fights the land and naval battles of a turn, one per
// turn host for the host's whole life. So far it holds what it takes at
// creation; the battles come with combat resolution.
#pragma once

#include "core/UGlobClasses.h"

class THost;
class TGameSim;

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
};
