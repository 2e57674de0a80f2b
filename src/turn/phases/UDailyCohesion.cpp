// Daily cohesion and air reconnaissance: resting, supplied stacks regain
// cohesion and the units whose raising ended are completed (announced, or
// turned into replacements); once a turn, on its drawn day, every faction
// with aircraft in a region flies reconnaissance over a chosen target, may
// be intercepted there, and reveals it at one of two levels.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "combat/UAirModule.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/URandomBag.h"
#include "database/UModel.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <string>
#include <vector>

namespace UDailyCohesion {

constexpr int32_t NoUnitSupplied = 2;
constexpr int32_t BuiltSubType = 6;
constexpr int32_t ConvertMessageKind = 3, ReconMessageKind = 1;
constexpr int32_t UpdateDepth = 4;
// Link steps of the reconnaissance target around the planes' region.
constexpr int32_t ReconRange = 1;
constexpr int32_t ReconMode = 0;

// Gives an empty string when there is no game, no region list or no such region, so messages can
// be built without checking first.
std::string RegionName(int32_t region) {
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const TRegionCmn* common = commons ? commons->Get(region) : nullptr;
    return common ? common->Name : std::string();
}

// Works element by element, and one unsupplied unit does not hold back the others in its stack.
// The regain is rounded at random and capped: an element at 97 of 100 with a regain of 4.6 would
// reach 101 or 102 and is set to 100.
void RegainCohesion(TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit& unit = *group.GetUnit(u);
        if (!unit.IsSupplied()) continue;
        for (int32_t e = 0; e < unit.Count(); ++e) {
            TSubUnit& element = *unit.GetSubUnit(e);
            const int32_t most = element.MaxCohesion();
            // Besides sparing the work, this leaves an element above its maximum alone; the
            // std::min below would otherwise cut it down.
            if (element.GetCohesion() >= most) continue;
            element.SetCohesion(
                std::min(most, element.GetCohesion() + UGlobProc::RandomRound(element.GetCohesionRegain(most))));
        }
    }
}

// The units that completed their raising today; false when the stack was
// emptied and removed.
bool CompleteUnits(TFaction& faction, TGroup*& group) {
    const int32_t region = group->StartSubSpace;
    // Runs from the last unit to the first, because DeleteUnit below takes the current unit out
    // and the indexes still to be visited must not shift.
    for (int32_t u = group->Count() - 1; u >= 0; --u) {
        TUnit* unit = group->GetUnit(u);
        if (!unit->CheckRaisingDone()) continue;
        const TUnitDef* def = unit->GetUnitDef();
        // A unit without a definition is treated as an ordinary one: it is announced and stays in
        // the stack.
        if (!def || !def->HasAttribute("*RPLWhenBuilt*")) {
            if (unit->GetSubType() == BuiltSubType)
                faction.GetGameEvents().MakeUnitBuiltEvent(unit->GetName(), region);
            else
                faction.GetGameEvents().MakeUnitTrainedEvent(unit->GetName(), region);
            group->SetPosture(1);
            continue;
        }
        // Each element that has a model adds one replacement under its own nation tag and model
        // family, so a mixed unit feeds several pools.
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit& element = *unit->GetSubUnit(e);
            const TModel* model = element.GetModel();
            if (model) faction.ChangeRemplNumber(element.GetNationTag(), model->Family, 1, true);
        }
        // The message reads the unit's name and element count, so it has to be made before the
        // unit is deleted.
        faction.GetGameEvents().MakeTextEvent(ULocalize::Localize("strUnitConvertRPL"), region, ConvertMessageKind, "",
                                              std::to_string(unit->Count()), RegionName(region), unit->GetName());
        group->DeleteUnit(unit, false);
        // Once the last unit is gone the stack is removed and must not be touched again, hence the
        // return before Update.
        if (group->Count() == 0) {
            faction.KillGroup(group, true);
            return false;
        }
        group->Update(UpdateDepth);
    }
    return true;
}

// ---- Reconnaissance ---------------------------------------------------------------------------

void Trace(const TLogValues& values) {
    // The values are built by the caller before this test, so a trace line costs its name lookups
    // and texts even when logging is off.
    if (USettings::Verbosity_Air) THost::Log(values);
}

// Flies one faction's mission from one region: pick a target, pick planes, let enemies intercept,
// then roll for the result. Each early return ends the mission without a report to the faction.
void Fly(TGameSim& game, TFaction& faction, int32_t region, int32_t day) {
    TRegion* record = faction.GetRegions().Fetch(region, true);
    if (!record) return;
    Trace({"Faction Pick:", "in region", region, RegionName(region), int32_t(faction.UID), faction.GetName(), "picked."});
    TRegion* target = record->PickAirReconTarget(game.CurrentTurn, ReconRange);
    if (!target) return;
    Trace({"target Pick:", target->UID, target->Name, "picked."});
    std::vector<TSubUnit*> mission;
    record->SelectReconAircraft(mission, *target, true);
    if (mission.empty()) {
        Trace({"Planes Pick:", "None available."});
        return;
    }
    Trace({"Planes Pick:", int32_t(mission.size()), "available."});
    // The full mission strength is given to each enemy faction in turn, not reduced by the
    // interceptors that others have already sent.
    int32_t strength = 0;
    for (TSubUnit* plane : mission) strength += plane->GetAirCombat();
    const int32_t stepFactor = record->GetStepCost(target->UID);

    std::vector<TSubUnit*> counters;
    TRegionCmn* targetCommon = game.RegionCmns()->Get(target->UID);
    if (targetCommon)
        for (TFaction* other : targetCommon->AirFactions) {
            if (!other || !faction.IsEnemyOfUID(other->UID)) continue;
            if (TRegion* otherRecord = other->GetRegions().Fetch(target->UID, true)) {
                std::vector<TSubUnit*> picked;
                otherRecord->SelectInterceptors(picked, strength, true);
                counters.insert(counters.end(), picked.begin(), picked.end());
            }
        }
    Trace({"Counters Pick:", int32_t(counters.size()), "countering."});
    if (!counters.empty() && game.AirModule())
        game.AirModule()->MakeAirBattle(target->UID, game.CurrentTurn, day, mission, counters, ReconMode);
    Trace({"End tally", "Mission Planes:", int32_t(mission.size()), "Counter Planes", int32_t(counters.size())});
    // The mission had planes before the battle, so it is empty here only if the battle took them
    // all out; there is then no cohesion change, no roll and no message.
    if (mission.empty()) return;

    int32_t points = 0;
    for (TSubUnit* plane : mission) {
        plane->SetCohesion(plane->GetCohesion() + USettings::airCohCostPerMissionCost * stepFactor);
        points += plane->GetAirRecon();
    }
    // The roll sets the points needed, and the second setting is added to it for the higher level.
    // With a roll of 12 and a second setting of 10, 11 points fail, 12 to 21 give level 1, and 22
    // or more give level 2. A failure leaves the target's level and last reconnaissance turn
    // unchanged.
    const int32_t roll = UGlobProc::Dice(USettings::airReconFirstThreshold);
    Trace({"Recon points in region", points, "Rolled:", roll, "(Thresolds are:", USettings::airReconFirstThreshold,
           "and", USettings::airReconModSecThreshold, ")"});
    std::string key;
    if (points < roll) {
        key = "strAirRecoFail";
    } else {
        const bool major = points >= roll + USettings::airReconModSecThreshold;
        target->SetAirRecoMod(major ? 2 : 1);
        target->LastReconTurn = game.CurrentTurn;
        key = major ? "strAirRecoMajorSuccess" : "strAirRecoSuccess";
    }
    faction.GetGameEvents().MakeTextEvent(key, target->UID, ReconMessageKind, "", "", std::to_string(day),
                                          target->Name);
}

} // namespace UDailyCohesion

bool THost::UpdateDailyCohesion() {
    if (!GameSim) return true;
    return PhaseFrame("UpdateDailyCohesion", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                // Completing units can remove stacks, so the list may have become shorter than
                // this index since the last step.
                if (g >= faction.Count()) continue;
                TGroup* group = faction.Get(g);
                if (USettings::rulCohesion) {
                    // Under the cohesion rules this also passes over CompleteUnits. With the rules
                    // off, neither test applies and every stack is checked for finished units.
                    if (group->GetSupplyState() == UDailyCohesion::NoUnitSupplied || group->HasMoveOrder()) continue;
                    UDailyCohesion::RegainCohesion(*group);
                }
                // The result can be ignored because the stack is not used again in this pass.
                UDailyCohesion::CompleteUnits(faction, group);
            }
        }
    });
}

bool THost::CheckAirRecons() {
    if (USettings::rulAirRules <= 0 || Day != AirReconDay || !GameSim || !GameSim->RegionCmns()) return true;
    return PhaseFrame(
        "CheckAirRecons",
        [this] {
            TGameSim& game = *GameSim;
            UDailyCohesion::Trace({"THost.CheckAirRecons", "Starting Air Recons at day", Day});
            if (game.AirModule()) game.AirModule()->CalcAirFactionsList();
            TFactions& factions = *game.Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TListRegions& records = factions.Get(f)->GetRegions();
                // All levels are cleared before the first flight; clearing them inside the flight
                // loop would wipe out results already won this day.
                for (int32_t r = 0; r < records.Count(); ++r) records.Get(r)->SetAirRecoMod(0);
            }
            TRegionCmns& commons = *game.RegionCmns();
            TRandomBag regions;
            // Equal weights and draws that take the entry out make the regions come up in random
            // order, once each. The bag holds list indexes, which is why Fly is given the UID of
            // the region.
            for (int32_t r = 0; r < commons.Count(); ++r) regions.Add(r, 1, false);
            while (regions.Count() > 0) {
                TRegionCmn* common = commons.Get(regions.Draw(true, true));
                if (!common || common->AirFactions.empty()) continue;
                // A second bag shuffles the factions within the region. A faction flies once from
                // each region that lists it, so it may fly several missions on the same day.
                TRandomBag drawn;
                for (int32_t i = 0; i < int32_t(common->AirFactions.size()); ++i) drawn.Add(i, 1, false);
                // The list stays as it was made while its factions fly.
                const std::vector<TFaction*> air = common->AirFactions;
                while (drawn.Count() > 0) {
                    TFaction* faction = air[size_t(drawn.Draw(true, true))];
                    if (faction) UDailyCohesion::Fly(game, *faction, common->UID, Day);
                }
            }
        },
        [] { return TLogValues{"ExportStep:", 0}; });
}
