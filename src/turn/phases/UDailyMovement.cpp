// Daily movement: the factions' path-finder links refreshed on their days,
// then every stack of every faction moved one day along its path, with the
// enter-city order of standing stacks, waits and rest, interception,
// waypoints and arrivals, and the removal of the stacks the day emptied.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using UGroup::LandKind;
using UGroup::NavalKind;
constexpr int32_t DefensivePosture = 1;
using UGroup::OrderEnterCity;
// A stack carried by its partner that cannot enter its destination itself.
constexpr int32_t BoardingRole = 6;
// Hostile land units that keep a standing stack out of its city: passive
// stacks, stacks inside the city, lone leaders and support-only units are
// not counted.
constexpr int32_t EnterCityEnemyMask = 0x1 | 0x4 | 0x10 | 0x20;
// The path-finder links of the factions at war are rebuilt every this many days.
constexpr int32_t LinkRebuildDays = 5;
constexpr int64_t FocusDelayUnitMs = 1500;
constexpr int32_t ArrivalTextMs = 1500;
// The pace of the frames drawn while an arrival is shown.
constexpr uint32_t ArrivalFrameMs = 40;
constexpr int32_t RegionUpdateFlag = 16;

// What a failure of the movement phase names after its message: the stack
// under way ("<UID> <name>"), with " | <operation>" once an operation is
// named, or a text of its own. The stack's text is made at the latest just
// before the first call that may change the stack (Made), and kept in one
// string from one stack to the next; a failure before that makes it from
// the stack itself, which still reads as it did when it was taken: only
// reads of the stack come before Made. The operation is kept as its name.
class TStepText {
public:
    void Stack(const TGroup* group) {
        FGroup = group;
        FMade = false;
        FOperation = nullptr;
        FOwn = false;
    }
    void Made() {
        if (FOwn || FMade || !FGroup) return;
        FStack.assign(std::to_string(FGroup->UID))
            .append(" ")
            .append(FGroup->CustomName.empty() ? FGroup->AutoName : FGroup->CustomName);
        FMade = true;
    }
    void Operation(const char* name) {
        Made();
        FOperation = name;
    }
    void Own(std::string text) {
        FOwnText = std::move(text);
        FOwn = true;
    }
    void Clear() { Own(std::string()); }
    std::string Text() {
        if (FOwn) return FOwnText;
        if (!FGroup) return std::string();
        Made();
        return FOperation ? FStack + " | " + FOperation : FStack;
    }

private:
    const TGroup* FGroup = nullptr;
    bool FMade = false;
    const char* FOperation = nullptr;
    std::string FStack;
    bool FOwn = false;
    std::string FOwnText;
};

const std::string& RegionName(int32_t regionUID) {
    static const std::string none;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionDef* def = defs && defs->IsRegion(regionUID) ? defs->Get(regionUID) : nullptr;
    return def ? def->Name : none;
}

// The values of the line logged for a stack that reached its waypoint. They
// are kept from one arrival to the next (per thread), their texts written
// over in place: the line is logged for every arrival of every stack, and
// its texts then reuse their room.
class TArrivalLine {
public:
    const TLogValues& Of(const TFaction& faction, const TGroup& group, int32_t reached, int32_t day) {
        FValues[1].Text = faction.GetName();
        FValues[3].Text.assign(group.CustomName.empty() ? group.AutoName : group.CustomName);
        FValues[5].Text.assign(RegionName(reached));
        FValues[7].Text = std::to_string(day);
        FValues[9].Text.assign(RegionName(group.EndSubSpace));
        return FValues;
    }

private:
    TLogValues FValues{"Faction", "", "Group", "", "has reached its waypoint:", "", "at day:", "", "Destination:", ""};
};

} // namespace

bool THost::RebuildPathfindersNodes() {
    return PhaseFrame(
        "RebuildPathfindersNodes",
        [this] {
            if (!GameSim) return;
            TFactions& factions = *GameSim->Factions();
            for (int32_t i = 0; i < factions.Count(); ++i) {
                TFaction* faction = factions.Get(i);
                if (faction->Count() == 0) continue;
                if (Day == 1 || (Day % LinkRebuildDays == 0 && !faction->IsAtPeace() && faction->IsHumanOrMajor()))
                    faction->BuildPFLinks();
            }
        },
        [] { return TLogValues{"ExportStep:"}; });
}

bool THost::MoveGroups() {
    // The stacks to remove after the faction's pass and the regions whose
    // commons are updated at the end, in pairs (left, entered); both are
    // freed on every way out of the phase.
    std::vector<TGroup*> removal;
    std::vector<int32_t> touched;
    // The stack and the operation under way, added to an exception's message.
    TStepText step;
    TArrivalLine arrivalLine;
    auto remove = [&removal](TGroup* group) {
        if (std::find(removal.begin(), removal.end(), group) == removal.end()) removal.push_back(group);
    };

    auto body = [&] {
        if (!GameSim) return;
        struct TMoving {
            bool& Flag;
            explicit TMoving(bool& flag) : Flag(flag) { Flag = true; }
            ~TMoving() { Flag = false; }
        } moving{MovingGroups};
        TGameSim& world = *GameSim;
        TFactions& factions = *world.Factions();
        TRegionCmns* commons = world.RegionCmns();
        const int32_t day = Day;
        const bool staticFireDay = USettings::rulAllowStaticFire && day == UGlobProc::DaysPerTurn / 2;

        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction* faction = factions.Get(i);
            // The rail and river transport in use, with the moves beyond
            // the capacity switched off before any stack moves.
            faction->CalcTransportUsage();
            for (int32_t g = faction->Count() - 1; g >= 0; --g) {
                if (g >= faction->Count()) continue;
                TGroup* group = faction->Get(g);
                // The stack's text is made only for a stack that does more
                // than stand: the tests down to the standing stacks' exit
                // read it and change nothing of it but its rest flag.
                step.Stack(group);
                auto operation = [&](const char* name) { step.Operation(name); };

                if (day == 1) step.Made();
                if (day == 1 && group->HasMoveOrder()) {
                    if (!group->PathExists(group->EndSubSpace, true, true, true)) continue;
                    if (group->GetKind() == NavalKind && USettings::rulEconomyMode >= 2 && USettings::rulPowerUsage > 0)
                        group->ConsumePower();
                }
                if (day == 1) {
                    operation("CheckSynchMoveDelay");
                    group->MoveGroups();
                }

                // Enter-city order of a standing land stack, every day.
                if (!group->HasMoveOrder() && group->GetKind() == LandKind && group->HasSpecOrder(OrderEnterCity)) {
                    step.Made();
                    const TRegionCmn* common = commons ? commons->Get(group->StartSubSpace) : nullptr;
                    if (common && common->Structures.Count() > 0 && common->Structures.GetCityScape() &&
                        commons->GetEnemyGroupsNb(LandKind, faction->UID, group->StartSubSpace, EnterCityEnemyMask,
                                                  false) == 0) {
                        group->SetInCity(1);
                        if (group->EntrenchLevel != 0) group->SetEntrenchLevel(0);
                        group->SetPosture(DefensivePosture);
                    }
                }

                if (group->SpecOrderDays >= 1) continue;
                if (group->RestFlag) {
                    group->RestFlag = false;
                    continue;
                }
                // A standing stack that intercepts nothing has nothing left to
                // do this day, held or not, except on the static-fire day:
                // the walk over its elements that tells whether it is held is
                // spared.
                if (!staticFireDay && group->InterceptFactionUID == -1 && !group->HasMoveOrder()) continue;
                step.Made();
                if (group->IsFixed(true, 0)) continue;

                operation("UpdateInterceptTarget");
                if (group->UpdateInterceptTarget(day)) {
                    remove(group);
                    continue;
                }
                // No stack moves on the static-fire day: the shore batteries
                // fire on the fleets and convoys standing in their straits.
                if (staticFireDay) {
                    operation("CheckStraitFire");
                    if (group->CheckStraitFire(true)) remove(group);
                    continue;
                }
                if (!group->HasMoveOrder()) continue;

                operation("GetNextSubSpaceUID");
                const int32_t next = group->GetNextSubSpaceUID();
                TRegion* reached = next >= 0 ? faction->GetRegions().Fetch(next, true) : nullptr;
                if (!reached) {
                    Log({"Faction", faction->GetName(), "Group", group->GetName(), "Unable to find destination region",
                         next},
                        false, USettings::FullDebug ? 1 : 0);
                    continue;
                }

                const int32_t role = group->GetTransportRole();
                operation("MoveTowardDestination");
                if (!group->MoveTowardDestination(day)) continue;
                if (role == BoardingRole && !group->IsEmbarkingEnRoute()) remove(group);

                Log(arrivalLine.Of(*faction, *group, next, day));
                operation("MakeGroupArrived");
                if (next == group->EndSubSpace)
                    faction->GetGameEvents().MakeGroupArrivedEvent(group->GetName(), next, day);

                const int32_t left = group->StartSubSpace;
                operation("SetGroupHome");
                reached->SetGroupHome(group);
                ShowEnemyArrival(*group, day);
                operation("CheckSynchMoveDelay");
                group->MoveGroups();

                operation("TriggerGameRulesOnArrival");
                if (group->TriggerGameRulesOnArrival()) {
                    remove(group);
                } else {
                    touched.push_back(left);
                    touched.push_back(next);
                }
            }

            for (size_t k = removal.size(); k-- > 0;) {
                TGroup* group = removal[k];
                // A stack that joined its carrier has been retired already.
                if (!faction->HoldsGroup(group)) continue;
                step.Own("Removing " + std::to_string(group->UID) + " " + group->GetName());
                faction->KillGroup(group, true);
            }
            removal.clear();
            faction->FreeRetiredGroups();
        }

        step.Clear();
        // Every pair noted, a region as often as it was noted.
        if (commons)
            for (const int32_t region : touched) commons->Update(region, RegionUpdateFlag);
        touched.clear();
    };

    return PhaseFrame("MoveGroups", [&] {
        try {
            body();
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(e.what()) + " " + step.Text());
        }
    });
}

void THost::ShowEnemyArrival(TGroup& group, int32_t day) {
    if (USettings::FocusDelay <= 0 || !GameSim) return;
    TGameSim& world = *GameSim;
    const TFaction* player = world.CurrentFaction;
    const TFaction* faction = group.GetFaction();
    if (!player || !faction || !faction->IsEnemyOfUID(player->UID)) return;
    const TWeather* weather = world.Weather();
    if (!group.IsSeenBy(player, weather ? weather->GetWeather(group.StartSubSpace) : -1)) return;

    world.MapViewX = group.PosX;
    world.MapViewY = group.PosY;
    const std::string text = ULocalize::FormatLoc(ULocalTexts::strGroupArrived,
                                                  {group.GetName(), RegionName(group.StartSubSpace), std::to_string(day)});
    const uint32_t start = UPlatSystem::TickCount();
    const int64_t wait = int64_t(USettings::FocusDelay) * FocusDelayUnitMs;
    while (int64_t(uint32_t(UPlatSystem::TickCount() - start)) <= wait) {
        world.ShowStatusText(text, ArrivalTextMs, 0);
        Repaint(-1);
        // One frame at a time: without a window the repaint returns at once.
        UPlatSystem::SleepMs(ArrivalFrameMs);
    }
}
