// The interpreter of the event script language. The world root owns one
// engine for the whole run; the script runs, the keyword dispatcher and the
// engine's state come with the script language.
#pragma once

#include "core/UGlobClasses.h"

class TGameSim;

class TScriptEngine : public TObject {
public:
    // An engine of the world root (the owner).
    explicit TScriptEngine(TGameSim* sim);
    ~TScriptEngine() override;
    TScriptEngine(const TScriptEngine&) = delete;
    TScriptEngine& operator=(const TScriptEngine&) = delete;

    // Set while a script runs: stacks named then keep a naming record.
    bool ScriptRunning = false;
};
