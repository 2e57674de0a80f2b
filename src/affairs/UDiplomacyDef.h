// The diplomatic options database, made and freed by the world root. The
// options are read with the diplomacy rules; until then it stays empty and
// no diplomatic object can exist.
#pragma once

#include "core/UGlobClasses.h"

class TGameSim;

class TDiplomacyDefList : public TUIDObjectList {
public:
    explicit TDiplomacyDefList(TGameSim* gameSim);
    ~TDiplomacyDefList() override;
    TDiplomacyDefList(const TDiplomacyDefList&) = delete;
    TDiplomacyDefList& operator=(const TDiplomacyDefList&) = delete;
};
