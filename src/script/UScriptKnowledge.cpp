// What factions know of the map and who legally owns its regions: the three
// knowledge keywords mark regions explored or unexplored, for every faction
// or for the selected one by the exploration rule; under the advanced
// diplomacy SetLegitOwner makes the selected faction the legitimate owner of
// the selected region, and SetAllRegionsToDefaultOwner has every controlled
// region's legitimate owner become its controller when the run ends.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <string>
#include <vector>

namespace {

// The rule checks of the knowledge keywords; the factions to change (every
// faction under rule 1, the selected one above), empty after an error.
int32_t KnwTargets(TScriptEngine& engine, const std::string& keyword, std::vector<TFaction*>& targets) {
    int32_t errors = 0;
    if (USettings::rulExploration <= 0) {
        engine.AddReportLine({"=> " + keyword + ": This command can't be used when Exploration Rule is None."});
        ++errors;
    }
    if (!engine.SelectedFaction && USettings::rulExploration > 1) {
        engine.AddReportLine(
            {"=> " + keyword + ": This command apply to one only faction when Exploration Rule is Advanced or above."});
        ++errors;
    }
    if (errors > 0) return errors;
    if (USettings::rulExploration == 1) {
        const TGameSim* world = engine.World();
        const TFactions* factions = world ? world->Factions() : nullptr;
        for (int32_t i = 0; factions && i < factions->Count(); ++i) targets.push_back(factions->Get(i));
    } else {
        targets.push_back(engine.SelectedFaction);
    }
    return 0;
}

// SetUnknownRegions and SetKnownRegions.
int32_t KnwMarkRegions(TScriptEngine& engine, const std::vector<std::string>& params, const std::string& keyword,
                       bool known) {
    std::vector<TFaction*> targets;
    if (const int32_t errors = KnwTargets(engine, keyword, targets); errors > 0) return errors;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    std::vector<int32_t> uids;
    uids.reserve(params.size());
    for (const std::string& param : params) uids.push_back(ZUProcUtils::SafeStrToInt(param, true, 0));
    const auto valid = [defs](int32_t uid) { return defs && defs->IsRegion(uid); };
    for (TFaction* faction : targets)
        for (const int32_t uid : uids) {
            if (!valid(uid)) continue;
            if (known)
                faction->SetRegionExplored(uid);
            else
                faction->SetRegionUnexplored(uid);
        }
    for (const int32_t uid : uids) {
        if (valid(uid))
            engine.AddReportLine({keyword + ": ", uid, defs->Get(uid)->Name, known ? "is now known." : "is now unknown."});
        else
            engine.AddReportLine({"[WARNING] " + keyword + ": the Region UID is not valid.", uid});
    }
    return 0;
}

} // namespace

int32_t TScriptEngine::SetUnknownRegions(const std::vector<std::string>& params) {
    return KnwMarkRegions(*this, params, "SetUnknownRegions", false);
}

int32_t TScriptEngine::SetKnownRegions(const std::vector<std::string>& params) {
    return KnwMarkRegions(*this, params, "SetKnownRegions", true);
}

int32_t TScriptEngine::SetRegionsAllKnown(const std::vector<std::string>& /*params*/) {
    std::vector<TFaction*> targets;
    if (const int32_t errors = KnwTargets(*this, "SetRegionsAllKnown", targets); errors > 0) return errors;
    for (TFaction* faction : targets) faction->SetAllRegionsExplored();
    return 0;
}

int32_t TScriptEngine::SetAllRegionsToDefaultOwner(const std::vector<std::string>& /*params*/) {
    // Acted on once when the run ends.
    if (USettings::rulDiplomacyMode >= 2) RegionsRefreshPending = true;
    return 0;
}

int32_t TScriptEngine::SetLegitOwner(const std::vector<std::string>& /*params*/) {
    if (USettings::rulDiplomacyMode < 2) return 0;
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> SetLegitOwner, at least one faction must be selected"});
        ++errors;
    }
    if (!SelectedRegion) {
        AddReportLine({"=> SetLegitOwner, at least one region must be selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    TGameSim* world = World();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    TRegionCmn* common = commons ? commons->Get(SelectedRegion->UID) : nullptr;
    if (!common) return 0;
    common->LegitOwnerUID = SelectedFaction->UID;
    common->LegitOwner = SelectedFaction;
    commons->UpdateLegitOwners();
    return 0;
}
