#include "affairs/UDiplomacyDef.h"

TDiplomacyDefList::TDiplomacyDefList(TGameSim* /*gameSim*/) {}

TDiplomacyDefList::~TDiplomacyDefList() = default;
