/*
 * Runs a region's battles for one day: CheckBattles loops over the rounds, and each round hands
 * out targets, settles retreats, gathers the engaged stacks and elements, works out ground and
 * range, runs the range loop and closes with EndRound. The steps share their results through the
 * engine's members, so their order matters: targets decide the stack list, the stacks decide the
 * ground, and the ground sets the limits for the opening range. The lists hold plain pointers and
 * are read again after steps that may free stacks or elements. Scoring follows if combat occurred,
 * and the region is then cleaned up.
 */
#include "combat/UBattleEngine.h"

#include "affairs/UBattleLog.h"
#include "affairs/UBattleSummary.h"
#include "affairs/UGameEvent.h"
#include "combat/UAirModule.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UGameStateLink.h"
#include "turn/UHost.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace UBattleEngine {

constexpr int32_t BattleChannel = 2;
constexpr int32_t LongRangeKind = -4;
using UGroup::OrderEvade;
constexpr int32_t CrossingApproach = 7, LandingApproach = 8;
constexpr int32_t OffensivePosture = 0;
constexpr double LeaderXPChance = 0.05, ElementXPChance = 0.25;
constexpr int32_t ForageDie = 1000;

// Accepts null and gives an empty name, which the failure message in CheckBattles relies on when
// the region was not found.
std::string RegionName(const TRegionCmn* common) {
    const TRegionDef* def = common ? common->GetDef() : nullptr;
    return def ? def->Name : std::string();
}

TTerrainDefs* Terrains() { return UTerrainDef::TerrainDefs; }

// A negative UID gives null, which covers the -1 that GetBattleGround stores for a region without
// terrain.
const TTerrainDef* TerrainOf(int32_t uid) {
    TTerrainDefs* terrains = Terrains();
    return terrains && uid >= 0 ? terrains->Get(uid) : nullptr;
}

// A copy of the region's stack list, safe to walk while stacks go.
std::vector<TGroup*> StacksOf(const TRegionCmn* common) {
    // Only the list is copied. The pointers still refer to the live stacks, so a stack that has
    // been killed must not be reached through the copy.
    std::vector<TGroup*> stacks;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) stacks.push_back(common->Groups.Get(i));
    return stacks;
}

} // namespace UBattleEngine

// An owner that is not a THost is logged, not thrown, and GameSim is then not taken from it;
// CheckBattles fails later if it has no game. DebugMode is read once here, so a later change of
// the setting does not reach this engine.
TBattleEngine::TBattleEngine(TObject* owner) : Host(dynamic_cast<THost*>(owner)) {
    if (!Host) UProfiler::WriteLog({"TBattleEngine.Create, Owner is not the Host"}, 3);
    if (Host) GameSim = Host->GameSim;
    DebugMode = USettings::FullDebug;
}

namespace {

// The engine's first line starts the battle-log file afresh.
void StartBattleLog(bool& pending) {
    if (!pending) return;
    UProfiler::DeleteLogFile(UBattleEngine::BattleChannel);
    pending = false;
}

} // namespace

void TBattleEngine::Log(const TLogValues& values, int32_t severity, bool writeNow) {
    StartBattleLog(LogPending);
    UProfiler::WriteLog(values, severity, false, writeNow, UBattleEngine::BattleChannel);
}

// Like the other overload it passes through StartBattleLog first, so whichever is called first
// clears the old file.
void TBattleEngine::Log(TFunctionRef<TLogValues()> values, int32_t severity, bool writeNow) {
    StartBattleLog(LogPending);
    UProfiler::WriteLogWith(values, severity, false, writeNow, UBattleEngine::BattleChannel);
}

// The last step number set is what CheckBattles reports on a failure, so a new phase should set
// its own before it starts work. The callback is optional.
void TBattleEngine::SetStep(int32_t step) {
    DebugStep = step;
    if (OnStep) OnStep(step);
}

// A stack counts as engaged once it has a target faction, so targets must have been given before
// this is called. A null region gives an empty list.
void TBattleEngine::GetGroupsInBattle(const TRegionCmn* common, std::vector<TGroup*>& list) const {
    list.clear();
    if (!common) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i)
        if (TGroup* group = common->Groups.Get(i); group->TargetFactionUID != -1) list.push_back(group);
}

// Refreshes each stack's own element list before copying from it. The reset flag clears the
// counters of one round, while firstRound clears marks meant to last the whole battle: passing it
// in a later round would forget who is withdrawing, routing or out of ammunition.
void TBattleEngine::CollectBattleSubUnits(const std::vector<TGroup*>& groups, std::vector<TSubUnit*>& elements,
                                          bool firstRound, bool reset) const {
    elements.clear();
    for (TGroup* group : groups) {
        if (firstRound) group->Withdrawing = false;
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList) {
            elements.push_back(element);
            if (reset) {
                element->AssaultedThisRound = false;
                element->RoundFires = 0;
                element->RoundDamage = 0;
                element->SelectedThisRound = false;
            }
            if (firstRound) {
                element->AmmoSpent = false;
                element->RoutingMark = false;
            }
        }
    }
}

bool TBattleEngine::HasSkipAssaultFirstRound(const std::vector<TGroup*>& groups) const {
    // One leader with the attribute, in any listed stack of either side, is enough.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (const TSubUnit* leader = (*it)->GetLeader(); leader && leader->HasAttribute("*SkipAssaultFirstRound*"))
            return true;
    return false;
}

// Although const, this also writes each stack's BattleTerrain and CrossingTerrain, which
// GetExchangeBattleGround reads later. The returned ground is for the battle as a whole and is a
// special one only if every stack stands on special ground: with two stacks in a city and one
// outside, counted is 2 of 3 and the region's terrain is returned.
const TTerrainDef* TBattleEngine::GetBattleGround(const TRegionCmn* common, const std::vector<TGroup*>& groups) const {
    using namespace UBattleEngine;
    if (!common) return nullptr;
    const TRegionDef* def = common->GetDef();
    const TTerrainDef* regionTerrain = def ? def->GetTerrainDef() : nullptr;
    const TTerrainDefs* terrains = Terrains();
    const TTerrainDef* beach = terrains ? terrains->BeachTerrain : nullptr;
    const TTerrainDef* fortGround = terrains ? terrains->FortTerrain : nullptr;
    const TTerrainDef* cityGround = terrains ? terrains->CityTerrain : nullptr;
    const TRegionCmns* commons = common->Commons;
    const int32_t regionUID = common->UID;
    const bool hasFort = commons && commons->GetFort(regionUID);
    const bool hasCity = commons && commons->GetCity(regionUID);
    size_t counted = 0;
    bool landing = false, inFort = false;
    for (TGroup* group : groups) {
        // Both values are set afresh on each call, so a stack that no longer lands, crosses or
        // shelters does not keep last round's ground.
        group->BattleTerrain = regionTerrain ? regionTerrain->UID : -1;
        group->CrossingTerrain = -1;
        const int32_t approach = group->GetAttackApproach();
        if (approach == CrossingApproach && URegionDefs::RegionDefs)
            group->CrossingTerrain = URegionDefs::RegionDefs->GetCrossingUID(group->PrevSubSpace, regionUID);
        const TGroup* linked = group->GetLinkedGroup();
        // A stack also counts as inside through its linked stack, even if it is not in the city
        // itself.
        const bool inside = group->InCity == 1 || (linked && linked->InCity == 1);
        // The order of the tests sets the priority for one stack: landing, then fort, then city. A
        // landing stack is thus on the beach even if it is also marked as inside, provided beach
        // terrain is defined.
        if (approach == LandingApproach && beach) {
            group->BattleTerrain = beach->UID;
            landing = true;
            ++counted;
        } else if (hasFort && inside && fortGround) {
            group->BattleTerrain = fortGround->UID;
            inFort = true;
            ++counted;
        } else if (hasCity && inside && cityGround) {
            group->BattleTerrain = cityGround->UID;
            ++counted;
        }
    }
    // The test for an empty list is needed because 0 counted of 0 stacks would otherwise pass as
    // all special and return the city ground.
    if (groups.empty() || counted != groups.size()) return regionTerrain;
    return landing ? beach : inFort ? fortGround : cityGround;
}

// The ground for one pair of stacks. Special ground under either of them applies to both, with
// fort before city before beach: a striker on the beach against a receiver in a fort fights on
// fort ground. Failing that, the receiver's ground decides. Both pointers must be non-null, and
// GetBattleGround must have run first.
const TTerrainDef* TBattleEngine::GetExchangeBattleGround(const TGroup* striker, const TGroup* receiver) const {
    using namespace UBattleEngine;
    const TTerrainDefs* terrains = Terrains();
    if (terrains)
        for (const TTerrainDef* ground : {terrains->FortTerrain, terrains->CityTerrain, terrains->BeachTerrain})
            if (ground && (striker->BattleTerrain == ground->UID || receiver->BattleTerrain == ground->UID))
                return ground;
    return TerrainOf(receiver->BattleTerrain);
}

// Needs RangeMod and MaxRange of the current ground. A longest range of 5 with a modifier of -1
// and a maximum of 3 gives 3; in any round after the first that becomes 1. The result does not go
// below 0, even with no elements.
int32_t TBattleEngine::GetOpeningRange(const std::vector<TSubUnit*>& elements, int32_t round) const {
    int32_t longest = 0;
    for (TSubUnit* element : elements) longest = std::max(longest, element->GetRange(UBattleEngine::LongRangeKind));
    const int32_t step = std::max(0, std::min(longest + RangeMod, MaxRange));
    return round > 0 ? std::min(1, step) : step;
}

// CheckBattles calls this twice in the first round, before the retreats and after air support, so
// whatever is added here must bear being repeated.
void TBattleEngine::PrepareBattleSummaries(int32_t regionUID) {
    if (!GameSim || !GameSim->RegionCmns()) return;
    TRegionCmns* commons = GameSim->RegionCmns();
    TIntList present;
    commons->GetFactionWithUnitsList(-1, regionUID, true, false, present);
    std::vector<TFaction*> factions;
    for (int32_t i = 0; i < present.Count(); ++i)
        if (TFaction* faction = GameSim->Factions()->GetFactionByUID(present.GetValue(i), false))
            factions.push_back(faction);
    // All factions are cleared before any of them stores its initial figures, so no faction does
    // so while another still holds values of an earlier battle.
    for (TFaction* faction : factions) {
        if (faction->BattleSummary) faction->BattleSummary->Clear();
        faction->BattleResult = 0;
        faction->OpponentTag.clear();
        faction->MoraleRemainder = 0;
        faction->GuardCommitState = 0;
        faction->GuardCommitRounds = 0;
        faction->GuardCommitValue = 0;
        faction->GuardCommitPercent = 100;
    }
    for (TFaction* faction : factions) faction->StoreInitialCombatInfos(regionUID);
    std::vector<TFaction*> engaged;
    commons->GetFactionsWithGroups(regionUID, engaged);
    for (TFaction* faction : engaged) {
        const TRegion* record = faction->GetRegions().Fetch(regionUID, false);
        bool offensive = false;
        if (record)
            for (int32_t g = 0; g < record->GetGroups().Count() && !offensive; ++g)
                offensive = record->GetGroups().Get(g)->Posture == UBattleEngine::OffensivePosture;
        // A faction without a single stack in offensive posture here is treated as attacked. One
        // that has no record of the region counts as such too.
        if (!offensive) faction->TriggerRulesOnAttack(regionUID);
    }
}

// The removal goes through the owning faction, so a stack without one is only logged and stays.
// Callers must not use the pointer afterwards.
void TBattleEngine::KillGroup(TGroup* group) {
    if (!group) return;
    TFaction* faction = group->GetFaction();
    if (!faction) {
        Log(
            [&] {
                return TLogValues{"TBattleEngine.KillGroup, Faction not found for group (UID/Name):",
                                  group->UID, group->GetName()};
            },
            2);
        return;
    }
    // Logged before the kill, because the line reads the stack's UID and name.
    Log([&] {
        return TLogValues{"TBattleEngine.KillGroup, Group killed (UID/Name):",
                          group->UID,
                          group->GetName(),
                          "(Faction",
                          int32_t(faction->UID),
                          ")"};
    });
    faction->KillGroup(group, true);
}

void TBattleEngine::EndRound(TRegionCmn* common, int32_t round, const std::vector<TFaction*>& factions) {
    SetStep(540);
    // KillGroup may take stacks out of the region's list during this walk, so it goes over a copy.
    const std::vector<TGroup*> stacks = UBattleEngine::StacksOf(common);
    for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
        TGroup* group = *it;
        if (group->TargetGroupUID == -1) continue;
        TIntList models;
        // Leader losses are settled before the stack is tested for being empty, so one that loses
        // its last element here is removed in the same pass. The lost models are counted in the
        // summary of the stack's own faction.
        group->CheckLeaderLosses(models);
        if (TFaction* faction = group->GetFaction(); faction && faction->BattleSummary)
            for (int32_t m = 0; m < models.Count(); ++m) faction->BattleSummary->CountSideBModel(models.GetValue(m), true);
        if (group->Count() == 0) KillGroup(group);
    }
    SetStep(550);
    // This walk uses the live list, so stacks killed above are no longer in it.
    for (int32_t i = 0; i < common->Groups.Count(); ++i) common->Groups.Get(i)->Update(4);
    if (GameSim) GameSim->BattleFlavours.Clear();
    for (TFaction* faction : factions)
        if (faction->BattleSummary) faction->BattleSummary->BattleLog.FinalizeRound(round);
}

// Runs at the end of the day's rounds even if no shot was fired. GameSim must be set, which
// CheckBattles has made sure of by then.
void TBattleEngine::CleanUpRegion(int32_t regionUID, int32_t day) {
    SetStep(600);
    TRegionCmns* commons = GameSim->RegionCmns();
    commons->Update(regionUID, 16);
    commons->ResetSurprise(regionUID);
    TRegionCmn* common = commons->Get(regionUID);
    if (!common) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        group->Update(4);
        group->ShareSupply();
    }
    SetStep(610);
    commons->ReturnOperationalReserves(regionUID);
    SetStep(620);
    // Walked from the end, because RemoveStructure can shorten the list and would shift the
    // entries still to come.
    for (int32_t i = common->Structures.Count() - 1; i >= 0; --i) {
        TStructure* structure = common->Structures.Get(i);
        if (!structure->MarkedForRemoval) continue;
        TFaction* owner = structure->Faction;
        // The event and the loss effects come before the removal, since both need the structure
        // and its owner.
        if (owner) owner->GetGameEvents().MakeGenericDestroyEvent(regionUID, owner->GetName(), day, structure->Name);
        structure->ApplyLossEffects(nullptr);
        if (owner)
            if (TRegion* record = owner->GetRegions().Fetch(regionUID, false)) record->RemoveStructure(structure);
    }
}

// Returns true when the day was worked through, even without any fighting, and false when the body
// failed. The factions are gathered in a local list and handed over only on success, so after a
// failure the caller's list is empty.
bool TBattleEngine::CheckBattles(int32_t regionUID, int32_t day, std::vector<TFaction*>& battleFactions) {
    using namespace UBattleEngine;
    battleFactions.clear();
    std::vector<TFaction*> factions;
    // Declared outside the body so that the failure message can still name the region.
    TRegionCmn* common = nullptr;
    BattleGroups.clear();
    BattleElements.clear();
    BattleGround = nullptr;
    const auto fight = [&] {
        SetStep(10);
        ActionCount = 0;
        CombatOccurred = false;
        LastFlavourRound = -1;
        EligibleCount = 0;
        SetStep(20);
        TRegionCmns* commons = GameSim ? GameSim->RegionCmns() : nullptr;
        common = commons ? commons->Get(regionUID) : nullptr;
        // A missing game ends here too, since common is then null, so the code below may use
        // GameSim without testing it. The failure is reported with step 20.
        if (!common) throw std::runtime_error("Region common infos not found for region UID: " + std::to_string(regionUID));
        const std::string name = RegionName(common);
        Weather = GameSim->Weather() ? std::max(0, GameSim->Weather()->GetWeather(regionUID)) : 0;
        // A starting value that only the first round's retreat check sees, as GetOpeningRange
        // replaces it later. In the following rounds that check gets what the previous range loop
        // left, raised to 0 if negative.
        RangeStep = 7;
        VoiceCount = -1;
        SoundCountdowns = {-50, -100, -150};
        const bool land = URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(regionUID);
        // Splitting a stack can change the region's list, so the walk uses a copy.
        const std::vector<TGroup*> present = StacksOf(common);
        for (TGroup* group : present) {
            group->ResetTarget();
            if (TFaction* faction = group->GetFaction()) faction->Routed = false;
            if (land && group->IsMixedLandNaval() && !group->HasSpecOrder(OrderEvade) &&
                commons->HasHostileGroups(regionUID, true)) {
                group->SplitLandFromNav(BattleChannel);
                common->Update(16);
            }
        }

        for (int32_t round = 0; round < USettings::cbtNbRoundsPerDay; ++round) {
            SetStep(30);
            Log([&] { return TLogValues{"Battle in", regionUID, name, "Day:", day, "Round:", round}; });
            commons->AbortWeakPostures(regionUID);
            // Targets are given before the retreat check and again after it, because stacks that
            // retreat change who can fight whom. Only the second count tells whether a battle has
            // started.
            commons->GiveGroupsTargets(regionUID, Weather, round == 0, round, day);
            if (round == 0) {
                SetStep(65);
                commons->GetFactionsWithGroups(regionUID, factions);
                PrepareBattleSummaries(regionUID);
            }
            SetStep(40);
            CheckRetreats(regionUID, Weather, std::max(0, RangeStep), day, round);
            const int32_t engaged = commons->GiveGroupsTargets(regionUID, Weather, false, round, day);
            if (round == 0) commons->GetFactionsWithGroups(regionUID, factions);
            SetStep(45);
            GetGroupsInBattle(common, BattleGroups);
            SetStep(47);
            BattleGround = GetBattleGround(common, BattleGroups);
            SetStep(50);
            if (round == 0 && DebugMode && engaged > 0)
                Log([&] { return TLogValues{"A battle has started in", name}; });
            // Without a ground both values are 0, which leaves only range step 0 for the battle.
            MaxRange = BattleGround ? BattleGround->GetMaxRange(Weather) : 0;
            RangeMod = BattleGround ? BattleGround->GetRangeMod(Weather) : 0;
            SetStep(60);
            CollectBattleSubUnits(BattleGroups, BattleElements, round == 0, true);
            // With nobody engaged the rounds end here, without EndRound; scoring, if combat
            // occurred earlier, and the clean-up still follow.
            if (BattleElements.empty()) break;
            commons->CheckOperationnalReserve(day, round, regionUID);
            for (auto it = BattleGroups.rbegin(); it != BattleGroups.rend(); ++it) {
                TGroup* group = *it;
                group->SetSentry(0);
                // Being drawn into battle frees a fixed stack: its units are released and no
                // longer raised, and its faction is told.
                if (!group->IsFixed(false, 0)) continue;
                group->ReleaseFixedUnits();
                for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->SetRaising(false);
                if (TFaction* faction = group->GetFaction())
                    faction->GetGameEvents().MakeGroupUnFixedEvent(group->GetName(), regionUID);
            }
            // Air support comes once a day, in the first round, and only if there is an air
            // module.
            if (round == 0 && GameSim->AirModule()) {
                SetStep(62);
                GameSim->AirModule()->PerformTacSupport(regionUID, GameSim->CurrentTurn, factions, day);
                // Bombs and air combats may have freed elements and stacks:
                // the battle's lists are read again.
                GetGroupsInBattle(common, BattleGroups);
                CollectBattleSubUnits(BattleGroups, BattleElements, true, true);
                if (BattleElements.empty()) break;
            }
            GarrisonSize = commons->GetGarrisonSize(regionUID, false);
            SkipFirstAssault = HasSkipAssaultFirstRound(BattleGroups);
            if (round == 0) {
                SetStep(65);
                PrepareBattleSummaries(regionUID);
            }
            // Runs every round, so longer battles give more chances to gain. Leaders collect their
            // gain in BattleXPGain, while other elements have it added to their experience at
            // once.
            for (TSubUnit* element : BattleElements) {
                if (element->IsLeader()) element->BattleXPGain += UGlobProc::RandomRound(LeaderXPChance);
                else element->SetExperience(element->Experience + UGlobProc::RandomRound(ElementXPChance));
            }
            ElementCount = int32_t(BattleElements.size());
            // The more elements fight, the likelier the region is marked as foraged: 200 elements
            // succeed on rolls below 200 of 1000. No die is rolled at sea or once the mark is set.
            if (land && common->Forage != 1 && UGlobProc::Dice(ForageDie) < ElementCount) common->Forage = 1;

            if (round > 0) {
                SetStep(80);
                Log([&] { return TLogValues{""}; }, 0, true);
                Log([&] { return TLogValues{"Round #", round, "starting"}; }, 0, true);
            } else {
                SetStep(70);
                commons->ResetGroupsBattleVals(regionUID, Weather);
                if (IsBattleShown(regionUID, nullptr)) ShowBattleStart(regionUID);
                SetStep(80);
                Log([&] { return TLogValues{"<<<-----START----->>>"}; });
                Log(
                    [&] {
                        return TLogValues{"Starting CheckBattles, a battle occurs in region", name, "at day",
                                          day};
                    },
                    0, true);
                THost::Log(
                    [&] {
                        return TLogValues{"A battle occurs in region", name, "at day", day};
                    },
                    true);
                if (DebugMode)
                    Log([&] {
                        return TLogValues{"Outside terrain only (used only for range and Abies):",
                                          BattleGround ? BattleGround->Name : std::string(),
                                          " effects on Max Range:",
                                          MaxRange,
                                          "Range Mod:",
                                          RangeMod,
                                          "Weather:",
                                          TTerrainDefs::GetWeatherName(Weather)};
                    });
            }
            SetStep(90);
            // Round 0 is passed on purpose in every round, so that GetRoundSubList works with the
            // full opening range. The cap for later rounds comes after it: an opening range of 4
            // in round 2 builds the list at 4, and the loop then starts at 1.
            RangeStep = GetOpeningRange(BattleElements, 0);
            SetStep(100);
            for (int32_t i = 0; i < common->Groups.Count(); ++i) common->Groups.Get(i)->CalcBattleBonuses(BattleChannel);
            GetRoundSubList(factions, BattleElements, true, RangeStep, Weather, round, regionUID, BattleGround,
                            RoundInfos, RoundList);
            if (round > 0) RangeStep = std::min(1, RangeStep);
            RunRangeLoop(common, round);
            EndRound(common, round, factions);
        }
        SetStep(560);
        if (UGameStateLink::GameStates().IsState(stHostScale)) UGameStateLink::GameStates().OutState(stHostScale);
        if (CombatOccurred) {
            SetStep(570);
            ScoreBattle(regionUID, day, factions);
            // The player reads the report of a battle of his.
            if (IsBattleShown(regionUID, &BattleGroups)) WaitForBattleReport(regionUID);
        }
        CleanUpRegion(regionUID, day);
    };
    if (!UProfiler::GuardedCall("TBattleEngine.CheckBattles", fight, 2, [&] {
            return TLogValues{"Region", regionUID, RegionName(common), "DebugStep: ", DebugStep};
        })) {
        // After a failure the lists may point to stacks and elements already freed, so none of
        // them is kept.
        BattleGroups.clear();
        BattleElements.clear();
        RoundList.clear();
        RoundInfos.clear();
        return false;
    }
    battleFactions = factions;
    return true;
}
