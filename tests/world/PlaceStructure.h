// A finished (or still building) structure of the definition placed in the
// owner's record of the region, for tests that need structures standing.
#pragma once

#include "factions/UFaction.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <memory>

inline TStructure* PlaceStructure(TFaction* owner, int32_t region, int32_t def, int32_t level,
                                  int32_t daysLeft = 0) {
    TRegion* record = owner->GetRegions().Fetch(region, true);
    TStructureStruc rec;
    UStructures::InitStructureStruc(def, owner->UID, rec);
    std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
    TStructure* held = structure.get();
    EXPECT_TRUE(record->AddStructure(structure));
    held->Level = level;
    held->DaysLeft = daysLeft;
    return held;
}
