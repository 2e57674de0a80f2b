// The end-of-turn upkeep rows: the yearly demobilisation and dismissal of
// units.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URuleHelpers.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "database/UArea.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Chance factors of the yearly dismissal, in percent, and the garrison
// exemption: a stack of at most this many militia units inside a city.
constexpr int32_t DismissUnsuppliedPerc = 125, DismissOutnumberedPerc = 125;
constexpr int32_t DismissGarrisonClass = 2, DismissGarrisonMax = 2;
constexpr int32_t DismissLeaderAppliance = 3, DismissLeaderKind = 5, DismissLeaderStep = 5;
constexpr int32_t DismissCommonsFlags = 16;

// The unit leaves its stack; an emptied stack goes, another is refreshed,
// and the region common follows.
void RemoveDismissedUnit(TFaction& faction, TUnit& unit, TRegionCmns* commons) {
    TGroup* group = unit.GetParentGroup();
    const int32_t regionUID = group ? group->StartSubSpace : -1;
    faction.GetGameEvents().MakeUnitDismissedEvent(unit.GetName(), regionUID);
    if (!group) return;
    group->DeleteUnit(&unit, false);
    if (group->Count() > 0)
        group->Update(4);
    else
        faction.KillGroup(group, true);
    if (commons) commons->Update(regionUID, DismissCommonsFlags);
}

int32_t CountUnitsOfClass(TGroup& group, int32_t unitClass) {
    int32_t count = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnitDef* def = group.Get(u)->GetUnitDef();
        if (def && def->GetUnitClass() == unitClass) ++count;
    }
    return count;
}

} // namespace

bool THost::CheckAutoDismiss() {
    if (!GameSim) return true;
    // The dismissal keeps to the turns per year, at least one.
    const int32_t perYear = std::max(ULocalize::CalendarTurnsPerYear(), 1);
    if (GameSim->CurrentTurn % perYear != 0) return true;
    Log({"Starting CheckAutoDismiss"});
    std::string step;
    try {
        TFactions& factions = *GameSim->Factions();
        TRegionCmns* commons = GameSim->RegionCmns();
        // Whether hostile cities outnumber friendly ones in the area, by
        // faction and area, counted once per call.
        std::map<std::pair<int32_t, int32_t>, bool> outnumbered;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            faction.FillUnitsList(0, -1);
            const std::vector<TUnit*> units = faction.GetUnitsList();
            for (size_t i = units.size(); i-- > 0;) {
                TUnit& unit = *units[i];
                if (unit.HasLeader()) continue;
                const std::string label = std::to_string(unit.UID) + " " + unit.GetName();
                step = label + " | Check";
                const TUnitDef* def = unit.GetUnitDef();
                TGroup* group = unit.GetParentGroup();
                if (!def || !group) continue;
                if (URuleHelpers::MatchesAttribute("*Mobilize*", def->Attributes) && faction.CanDemobilize()) {
                    step = label + " | Demobilize";
                    for (int32_t e = 0; e < unit.Count(); ++e) {
                        const TModel* model = unit.Get(e)->GetModel();
                        if (!model) continue;
                        faction.SetConscripts(faction.GetConscripts() + model->Cost[astConscripts]);
                        faction.SetOfficers(faction.GetOfficers() + model->Cost[astOfficers]);
                    }
                    RemoveDismissedUnit(faction, unit, commons);
                    continue;
                }
                const int32_t listed = faction.GetAutoRaiseDismiss(def->UID);
                if (listed < 1) continue;
                double chance = listed;
                if (!unit.Supplied) chance = chance * DismissUnsuppliedPerc / 100;
                const int32_t region = group->StartSubSpace;
                if (def->HomeArea >= 0 && commons) {
                    const std::pair<int32_t, int32_t> key{int32_t(faction.UID), def->HomeArea};
                    auto found = outnumbered.find(key);
                    if (found == outnumbered.end()) {
                        TIntList friendly, enemy;
                        commons->GetFriendlyCitiesInArea(&friendly, def->HomeArea, faction.UID, true);
                        commons->GetEnemyCitiesInArea(&enemy, def->HomeArea, faction.UID, true);
                        const std::string areaName =
                            UArea::Areas && UArea::Areas->Get(def->HomeArea) ? UArea::Areas->Get(def->HomeArea)->Name
                                                                            : std::string();
                        if (USettings::FullDebug) {
                            Log({"Friendly VP in Area", areaName, ":", friendly.Count()});
                            Log({"Enemy VP in Area", areaName, ":", enemy.Count()});
                        }
                        found = outnumbered.emplace(key, enemy.Count() > friendly.Count()).first;
                    }
                    if (found->second) chance = chance * DismissOutnumberedPerc / 100;
                    const TRegionCmn* common = commons->Get(region);
                    if (common && common->VP > 0 && group->InCity != 0 && UArea::Areas &&
                        UArea::Areas->RegionInList(def->HomeArea, region) &&
                        CountUnitsOfClass(*group, DismissGarrisonClass) <= DismissGarrisonMax)
                        chance = 0;
                }
                int32_t reduction = 0;
                if (TSubUnit* leader = group->GetLeader()) {
                    TAbiSubU* ability = leader->GetBestAbility(DismissLeaderAppliance, DismissLeaderKind);
                    if (ability && ability->Def && ability->Def->GetParam(0) != 0) {
                        reduction = -DismissLeaderStep * (leader->GetAbilityLevel(*ability) - 1);
                        if (USettings::FullDebug)
                            Log({"Dismissal reduction from", leader->GetName(), "Coefficient (%)", reduction});
                    }
                }
                const int32_t final = int32_t(chance) + reduction;
                if (final < UGlobProc::Dice(100)) continue;
                step = label + " | Dismiss";
                if (USettings::FullDebug)
                    Log({"Dismissing", unit.GetName(), "in region", commons && commons->Get(region) ? commons->Get(region)->Name : std::string(),
                         "% chance:", final});
                RemoveDismissedUnit(faction, unit, commons);
            }
        }
    } catch (const std::exception& failure) {
        // Logged only with FullDebug; the phase fails in every case.
        if (USettings::FullDebug)
            UProfiler::WriteLog({"THost.CheckAutoDismiss (FullDebug)", "Exception caught:", failure.what(), step}, 2);
        return false;
    }
    ProcessMessages();
    Log({"Ending   CheckAutoDismiss"});
    return true;
}
