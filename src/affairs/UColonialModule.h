// The colonial module: one per game, made and freed by the world root. The
// colonial areas, their status and the revolt risks come with the colonies.
#pragma once

#include "core/UGlobClasses.h"

class TGameSim;

class TColonialModule : public TObject {
public:
    explicit TColonialModule(TGameSim* gameSim);
    ~TColonialModule() override;
    TColonialModule(const TColonialModule&) = delete;
    TColonialModule& operator=(const TColonialModule&) = delete;
};
