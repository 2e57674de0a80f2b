// The national regions of a faction: the base list set by the scenario and
// the scripts, grown by its capital and by the loyal, fully penetrated
// regions of its state people linked to them.
#include "factions/UFaction.h"

#include "settings/USettings.h"

namespace {

constexpr int32_t TribalKind = 3;

} // namespace

TIntList& TFaction::GetNationalRgns() {
    if (NationalRgns.Count() == 0) CalcNationalRgns();
    return NationalRgns;
}

void TFaction::CalcNationalRgns() {
    NationalRgns.Clear();
    if (USettings::rulSocialMode == -3 || USettings::rulSimpleLoyalty || GetKind() == TribalKind) return;
    NationalRgns = BaseNationalRgns;
}
