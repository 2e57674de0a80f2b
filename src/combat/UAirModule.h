// The air-warfare module: one per game, made and freed by the world root.
// The per-region lists of factions with aircraft and the air battles come
// with air warfare.
#pragma once

#include "core/UGlobClasses.h"

class TGameSim;

class TAirModule : public TObject {
public:
    explicit TAirModule(TGameSim* gameSim);
    ~TAirModule() override;
    TAirModule(const TAirModule&) = delete;
    TAirModule& operator=(const TAirModule&) = delete;
};
