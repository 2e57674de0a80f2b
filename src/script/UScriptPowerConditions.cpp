// Conditions on the selected faction's strategic situation: its
// relationship with another faction, the ratio of its side's military power
// (its own stacks and half its allies') to its enemies' around the selected
// region or over an area, and a chance that depends on war and peace.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UScriptPowerConditions {

const char* PowerTruth(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// What the two power ratio keywords read after their region or area.
struct TPowerLine {
    int32_t Kind = 0;                 // unit class: 0 land, 2 naval
    int32_t Ratio = 0;                // the value compared with
    std::string Operator;
    int32_t PercNoPerm = 0, PercPerm = 0; // the counted percent of units fixed 1 to 4 turns, longer
};

// Kind, Ratio, Operator and the two percentages of a line of 5 or 6
// parameters (FixedPercPerm defaults to FixedPercNoPerm); an unknown kind
// is the keyword's error (1), else 0.
int32_t ReadPowerLine(TScriptEngine& engine, const std::vector<std::string>& params, const std::string& keyword,
                      TPowerLine& line) {
    const std::string kind = ZUProcUtils::UpperAsciiText(params[0]);
    line.Ratio = TScriptEngine::ConditionInt(params[2]);
    line.Operator = params[3];
    line.PercNoPerm = TScriptEngine::ConditionInt(params[4]);
    line.PercPerm = params.size() > 5 ? TScriptEngine::ConditionInt(params[5]) : line.PercNoPerm;
    if (kind == "LAND" || kind == "NAV") {
        line.Kind = kind == "LAND" ? 0 : 2;
        return 0;
    }
    engine.AddReportLine({"=> " + keyword + ": Unknown kind specified", kind});
    return 1;
}

// The power ratio of the faction's side over the regions: S = own power
// plus half its allies', against the enemies' power (at least 1), in
// percent, rounded to the nearest (halves to even).
int32_t PowerRatio(const TRegionCmns& commons, const TIntList& regions, const TFaction& faction,
                   const TPowerLine& line) {
    const int32_t uid = faction.UID, kind = line.Kind, p = line.PercNoPerm, q = line.PercPerm;
    const int64_t own = commons.GetOwnedPowerInArea(regions, uid, kind, p, p, p, p, q);
    const int64_t friendly = commons.GetFriendlyPowerInArea(regions, uid, kind, p, p, p, p, q);
    const int64_t enemy = commons.GetEnemyPowerInArea(regions, uid, kind, p, p, p, p, q);
    const int64_t side = own + (friendly - own) / 2;
    const double ratio = std::nearbyint(double(side) * 100.0 / double(std::max<int64_t>(1, enemy)));
    return int32_t(std::clamp(ratio, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Its own die of 100 for a situation that holds: a chance below it fails.
void RollThreat(TScriptEngine& engine, bool situation, int32_t chance) {
    if (situation && chance < UGlobProc::Dice(100)) engine.EventBlockState = bsSkip;
}

} // namespace UScriptPowerConditions

using namespace UScriptPowerConditions;

int32_t TScriptEngine::EvalFacRelationships(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() == 3,
        "=> Evaluate Faction Relationships command, syntax is: EvalFacRelationships = <Faction_tag> ; "
        "<Operator (one of: < <= = >= >) >; <Value>",
        "EvalFacRelationships");
    if (params.size() != 3) return errors;
    const TFaction* other = FindFactionByTag(params[0]);
    if (other) {
        AddReportLine({"EvalFacRelationships: Evaluating versus", other->GetName()});
    } else {
        AddReportLine({"EvalFacRelationships: Faction not found", params[0]});
        ++errors;
    }
    if (errors > 0) return errors;
    const int32_t x = SelectedFaction->GetRelationship(other, false), v = ConditionInt(params[2]);
    TestRelation(x, params[1], v);
    AddReportLine({"EvalFacRelationships:", SelectedFaction->GetName(), "relationships with:", other->GetName(), "is",
                   x, "Evaluating", x, params[1], v, ":", PowerTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::CheckPowerRatio(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() == 5 || params.size() == 6,
                                      "=> Wrong nnmber of parameters, syntax is CheckPowerRatio = "
                                      "Kind|Range|Ratio|Operator|FixedPercNoPerm|<>FixedPercPerm>",
                                      "CheckPowerRatio", true);
    if (params.size() != 5 && params.size() != 6) return errors;
    TPowerLine line;
    errors += ReadPowerLine(*this, params, "CheckPowerRatio", line);
    const TGameSim* world = World();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (errors > 0 || !commons || !URegionDefs::RegionDefs) return errors;
    const int32_t range = ConditionInt(params[1]), region = SelectedRegion->UID;
    TIntList regions;
    URegionDefs::RegionDefs->GetRegionsList(region, regions, range, true, nullptr);
    const int32_t x = PowerRatio(*commons, regions, *SelectedFaction, line);
    TestRelation(x, line.Operator, line.Ratio);
    AddReportLine({"CheckPowerRatio", "Around", region, SelectedRegion->GetName(), "Dist = ", range, "for",
                   SelectedFaction->GetName(), "Test done:", x, line.Operator, line.Ratio, ":",
                   PowerTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalAreaPowerRatio(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() == 5 || params.size() == 6,
                                      "=> Wrong number of parameters, syntax is EvalAreaPowerRatio = "
                                      "Kind|AreaUID|Ratio|Operator|FixedPercNoPerm|<FixedPercPerm>",
                                      "EvalAreaPowerRatio");
    if (params.size() != 5 && params.size() != 6) return errors;
    const int32_t uid = ZUProcUtils::SafeStrToInt(params[1], true, -1);
    const TAreas* areas = UArea::Areas;
    if (!areas || uid < 0 || uid >= areas->Count()) {
        AddReportLine({"=> EvalAreaPowerRatio: Invalid Area UID", uid});
        return errors + 1;
    }
    TPowerLine line;
    errors += ReadPowerLine(*this, params, "EvalAreaPowerRatio", line);
    const TGameSim* world = World();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (errors > 0 || !commons) return errors;
    const TArea& area = *areas->Get(uid);
    // An area holds many alike elements, and nothing changes them while the
    // three sums ask each for its combat worth: alike ones share theirs.
    const TCombatValueScope worths;
    const int32_t x = PowerRatio(*commons, area, *SelectedFaction, line);
    TestRelation(x, line.Operator, line.Ratio);
    AddReportLine({"EvalAreaPowerRatio", "In", uid, area.Name, "for", SelectedFaction->GetName(), "Test done:", x,
                   line.Operator, line.Ratio, ":", PowerTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalNatThreats(const std::vector<std::string>& params) {
    const int32_t errors =
        CheckKeywordLine(params.size() == 4,
                         "=> Wrong number of parameters, syntax is EvalNatThreats = "
                         "ChanceOKAtWarThreat|ChanceOKAtWar|ChanceOKAtPeaceThreat|ChanceOKAtPeace",
                         "EvalNatThreats");
    if (errors > 0) return errors;
    TFaction& faction = *SelectedFaction;
    const int32_t atWarThreat = ConditionInt(params[0]), atWar = ConditionInt(params[1]),
                  atPeaceThreat = ConditionInt(params[2]), atPeace = ConditionInt(params[3]);
    // Each situation that holds rolls its own die, in this order. A faction
    // losing its war is not at war without losing it.
    const bool losing = faction.IsLosingWar();
    RollThreat(*this, losing, atWarThreat);
    RollThreat(*this, faction.IsUnderThreat(), atPeaceThreat);
    RollThreat(*this, !losing && faction.IsAtWarUnthreatened(), atWar);
    RollThreat(*this, faction.IsAtPeaceUnthreatened(), atPeace);
    return 0;
}
