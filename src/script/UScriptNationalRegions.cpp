// The selected faction's three sets of regions: the base lists of its
// national and claimed regions (the computed lists follow them at the
// faction's next computation) and its de jure regions, each with an add and
// a remove keyword.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"

#include <string>

namespace {

enum TNatSet { nsNational, nsClaimed, nsDeJure };

TIntList& NatList(TFaction& faction, TNatSet set) {
    switch (set) {
    case nsNational: return faction.BaseNationalRgns;
    case nsClaimed: return faction.BaseClaimedRgns;
    default: return faction.GetDeJureRgns();
    }
}

// One algorithm for the six keywords: the keyword K, its list, whether it
// adds, and the words of its report lines.
int32_t NatChangeRegions(TScriptEngine& engine, const std::vector<std::string>& params, const std::string& keyword,
                         TNatSet set, bool add, const char* words) {
    int32_t errors = 0;
    if (params.empty()) {
        engine.AddReportLine({"=> " + keyword + ": Syntax is " + keyword + " = [RgnUID1;RgnUID2;..]"});
        ++errors;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({"=> " + keyword + " command, no faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    TFaction& faction = *engine.SelectedFaction;
    TIntList& list = NatList(faction, set);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    for (const std::string& param : params) {
        const int32_t uid = ZUProcUtils::SafeStrToInt(param, true, 0);
        // A UID outside the map has no region to name, nor to belong to.
        if (!defs || !defs->IsRegion(uid)) {
            engine.AddReportLine({"=> " + keyword + ": the Region UID is not valid.", uid});
            ++errors;
            continue;
        }
        if (list.Contains(uid, false) == add) continue;
        if (add)
            list.AddValue(uid);
        else
            list.RemoveValue(uid);
        engine.AddReportLine({keyword, faction.GetName(), words, uid, defs->Get(uid)->Name});
    }
    return errors;
}

} // namespace

int32_t TScriptEngine::AddNationalRegions(const std::vector<std::string>& params) {
    return NatChangeRegions(*this, params, "AddNationalRegions", nsNational, true, "National region added");
}

int32_t TScriptEngine::RemNationalRegions(const std::vector<std::string>& params) {
    return NatChangeRegions(*this, params, "RemNationalRegions", nsNational, false, "National region removed");
}

int32_t TScriptEngine::AddClaimedRegions(const std::vector<std::string>& params) {
    return NatChangeRegions(*this, params, "AddClaimedRegions", nsClaimed, true, "Claimed region added");
}

int32_t TScriptEngine::RemClaimedRegions(const std::vector<std::string>& params) {
    return NatChangeRegions(*this, params, "RemClaimedRegions", nsClaimed, false, "Claimed region removed");
}

int32_t TScriptEngine::AddDeJureRegions(const std::vector<std::string>& params) {
    return NatChangeRegions(*this, params, "AddDeJureRegions", nsDeJure, true, "De Jure region added");
}

int32_t TScriptEngine::RemDeJureRegions(const std::vector<std::string>& params) {
    return NatChangeRegions(*this, params, "RemDeJureRegions", nsDeJure, false, "De Jure region removed");
}
