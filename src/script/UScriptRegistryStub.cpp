// Placeholders of the registry keywords until their handlers are built: each
// runs nothing and counts no error.
#include "script/UScriptEngine.h"

int32_t TScriptEngine::RegActivate(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegDeActivate(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegInit(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegSum(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegRem(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegSumNum(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegEval(const std::vector<std::string>&) { return 0; }
int32_t TScriptEngine::RegEvalNum(const std::vector<std::string>&) { return 0; }
