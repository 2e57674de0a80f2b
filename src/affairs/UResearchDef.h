// The research database: one definition per technology or invention, made
// and freed by the world root. The definitions are read with the research
// rules; until then the database stays empty.
#pragma once

#include "core/UGlobClasses.h"

class TGameSim;

class TResearchDefs : public TUIDObjectList {
public:
    explicit TResearchDefs(TGameSim* gameSim);
    ~TResearchDefs() override;
    TResearchDefs(const TResearchDefs&) = delete;
    TResearchDefs& operator=(const TResearchDefs&) = delete;
};
