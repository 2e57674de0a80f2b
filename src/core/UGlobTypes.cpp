#include "core/UGlobTypes.h"

// The destructor is defined here so that the class's virtual table lives in
// this one unit.
TScenInfosObj::~TScenInfosObj() = default;
