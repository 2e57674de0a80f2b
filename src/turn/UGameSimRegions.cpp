// The world root's recalculation of the region commons, and the factions it
// finds or makes by their tag.
#include "turn/UGameSim.h"

#include "affairs/UTreatyMatrix.h"
#include "core/UGameRecords.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "world/UMap.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <set>

namespace {

// Logs every UID of the list that an earlier item of it already had.
template <typename TList>
void LogDuplicateUIDs(const TList& list, const char* message) {
    // A set insert reports false when the UID is already there, so a list of 7, 9, 7 logs 7 once
    // and 7, 7, 7 logs it twice. The list itself is not changed.
    std::set<int32_t> seen;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t uid = list.Get(i)->UID;
        if (!seen.insert(uid).second) UProfiler::WriteLog({"TGameSim.CalcRegionCommons", message, uid}, 1);
    }
}

} // namespace

void TGameSim::CalcRegionCommons(int32_t flags) {
    // The step and region live outside the guarded body so that the closing lambda can report how
    // far the work got. The region stays -1 until the duplicate checks start.
    std::string step;
    int32_t region = -1;
    UProfiler::GuardedCall(
        "TGameSim.CalcRegionCommons",
        [&] {
            TRegionCmns* commons = RegionCmns();
            if (!commons) return;
            step = "Update";
            // Flag 16 runs both updates, base first, and flag 4 the base update alone. With
            // neither, the leader bonuses below are still recalculated for every faction.
            if (flags & (16 | 4)) commons->BaseUpdates();
            if (flags & 16) commons->BlockadeUpdates();
            for (int32_t f = 0; f < FFactions->Count(); ++f) {
                TFaction* faction = FFactions->Get(f);
                step = "FoW Adjust abi: " + faction->GetName();
                faction->CalcTheaterLeaderBonuses();
            }
            if (!USettings::FullDebug) return;
            step = "Checks";
            for (region = 0; region < commons->Count(); ++region) {
                const TRegionCmn* common = commons->Get(region);
                LogDuplicateUIDs(common->Groups, "Duplicate UID found for group");
                LogDuplicateUIDs(common->Structures, "Duplicate UID found for structure");
            }
        },
        3, [&] { return TLogValues{"Step:", step, "Region:", region}; });
}

TFaction* TGameSim::GetFactionByTag(const std::string& tag) const {
    // The comparison below is exact: "ger" does not find "GER". CreateFactionFromTag therefore
    // puts its tag in upper case before it searches.
    if (tag.size() != 3) return nullptr;
    for (int32_t i = 0; i < FFactions->Count(); ++i)
        if (FFactions->Get(i)->GetFactionTag() == tag) return FFactions->Get(i);
    return nullptr;
}

bool TGameSim::CreateFactionFromTag(const std::string& tag) {
    const std::string upper = ZUProcUtils::UpperAsciiText(tag);
    // False means that nothing was added: either the tag is already in use here, or no definition
    // carries it below.
    if (FFactions->GetFactionByFactionTag(upper, false)) return false;
    TFactionDefs* defs = UFactionDef::FactionDefs;
    const TFactionDef* def = defs ? defs->GetByTag(upper) : nullptr;
    if (!def) return false;
    // The faction is made from the position of its definition, not from the definition's UID. It
    // must be in the list before the lines below, which use its own new UID.
    TFaction* faction = FFactions->Get(FFactions->Add(TFaction::Create(FFactions.get(), defs->IndexOfUID(def->UID))));
    if (USettings::rulDiplomacyMode > 0) {
        RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        if (TTreatyMatrix* treaties = TreatyMatrix()) treaties->AddFaction(faction->UID);
    }
    // A faction made while a game is hosted or played is run by the computer.
    if (GameFileMode != 0) faction->AILevel = 3;
    return true;
}

// ---- The regions in view -----------------------------------------------------------------

void TGameSim::CalcVisibleRegions(bool borders) {
    // Cleared before the early return, so without render data or definitions the list is empty
    // rather than left from an earlier view.
    VisibleRegions.Clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!RenderInfos || !defs) return;
    for (int32_t uid = 0; uid < defs->Count(); ++uid) {
        const TRegionDef* def = defs->Get(uid);
        // The test takes the region's bounding rectangle, so a region can be listed when just a
        // corner of that rectangle is in view.
        if (!def || RenderInfos->IsRectOutOfView(def->MinX, def->MinY, def->MaxX, def->MaxY)) continue;
        VisibleRegions.AddValue(uid);
    }
    if (USettings::RegionsBorders && FRegionCmns)
        for (int32_t i = 0; i < VisibleRegions.Count(); ++i)
            if (TRegionCmn* common = FRegionCmns->Get(VisibleRegions.GetValue(i))) common->CalcBorders(borders);
    RegionsRecomputed = true;
    // The map view's borders and railways follow the view.
    RefreshBorders = RefreshRailways = true;
}

void TGameSim::RefreshVisibleRegions() {
    // During background hosting the earlier list and the refresh flags stay as they are.
    if (!UGameSim::BackgroundHosting) CalcVisibleRegions(true);
}
