#include "script/UScriptEngine.h"

TScriptEngine::TScriptEngine(TGameSim* /*sim*/) {}

TScriptEngine::~TScriptEngine() = default;
