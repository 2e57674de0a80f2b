// Phases of the forces after the days of a turn, and the daily muster of
// temporary garrisons: fixed units freed, the battle seniority of leaders,
// their death and retirement with the leaders who fill the ranks, and the
// garrisons disbanded once their threat is gone.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace UForcesPostPhases {

using UGroup::LandKind;
using UGroup::NavalKind;

// Counters at 999 or beyond on either side of zero do not run down: UnfixGroup turns 998 into 997
// but leaves 999 and -999 as they are.
constexpr int32_t FixedPermanently = 999;
constexpr int32_t RegionRefresh = 16;
// Battle points become seniority at this percentage, at most this many a turn.
constexpr int32_t SeniorityConversion = 40, SeniorityCap = 5;
// Death chances are compared with a roll on this die, so they count in ten-thousandths: a chance
// of 250 is about 2.5 percent.
constexpr int32_t DeathDie = 10000;
constexpr int32_t HighestRank = 3;
// Land and naval quotas share one LeaderPool list: land rank 2 is read at key 2, naval rank 2 at
// key 12.
constexpr int32_t NavalQuotaOffset = 10;
// Temporary garrisons: the least supply stock outside colonial regions.
constexpr int32_t TempGarrisonSupply = 25;
constexpr int32_t MusterMessageKind = 3;

// A date of a leader model that stands for one: "NULL" and an empty text
// mean none.
bool HasDate(const std::string& date) { return !date.empty() && date != "NULL"; }

// ---- Unfixation --------------------------------------------------------------------------------------

// The faction holds, in the unit's region, a stack whose strongest free unit
// is stronger than the unit.
bool StrongerFreeUnitNear(const TUnit& unit) {
    const TRegion* record = unit.GetRegion();
    if (!record) return false;
    // The comparison below is strict, so a stack whose best unit is only as strong as this one
    // does not count.
    const int32_t power = unit.CalcPower();
    const TListGroups& groups = record->GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        const TUnit* strongest = groups.Get(g)->GetStrongestUnit(true);
        if (strongest && strongest->CalcPower() > power) return true;
    }
    return false;
}

// Moves each unit's counter one step towards zero and reports those that reach it. A positive
// counter only runs down, while a negative one also ends at once when StrongerFreeUnitNear holds:
// 5 becomes 4, and -3 becomes -2, or 0 with a stronger free unit in the region.
void UnfixGroup(TFaction& faction, TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit& unit = *group.GetUnit(u);
        int32_t& turns = unit.Fixed;
        // Units already free are left out here, so the zero test at the end reports only those
        // freed in this pass.
        if (turns == 0) continue;
        if (turns >= 1 && turns < FixedPermanently) --turns;
        else if (turns <= -1 && turns > -FixedPermanently) ++turns;
        // Tested after the step, so -1 has already become 0 and needs no search. A counter of -999
        // does not step but can still be ended here; 999 cannot.
        if (turns < 0 && StrongerFreeUnitNear(unit)) turns = 0;
        if (turns == 0) faction.GetGameEvents().MakeGroupUnFixedEvent(unit.GetName(), unit.SubSpace);
    }
}

// ---- Seniority ------------------------------------------------------------------------------------

void BattleSeniority(TSubUnit& leader, int32_t region) {
    // The points are taken and cleared before the first early return, so they are used up even
    // when the change rounds to zero.
    const int32_t points = leader.BattleXPGain;
    leader.BattleXPGain = 0;
    // The sign is turned because a lower seniority is the better one. 10 points give 4 before
    // rounding, so a change of -4; 20 points give 8, held to -5; -5 points worsen the leader by 2.
    const int32_t change =
        std::clamp(-UGlobProc::RandomRound(points * SeniorityConversion / 100.0), -SeniorityCap, SeniorityCap);
    if (change == 0) return;
    const int32_t before = leader.GetSeniority();
    leader.SeniorityOffset += change;
    const int32_t after = leader.GetSeniority();
    // The offset stays changed even when the resulting seniority does not move; only the log and
    // the events are left out.
    if (after == before) return;
    THost::Log({"CheckSeniority", leader.GetName(), "seniority will change by", change, "(negative is good)."});
    THost::Log({"CheckSeniority", leader.GetName(), "seniority is now at", after});
    TFaction* faction = leader.GetFaction();
    if (!faction) return;
    // The promotion event needs both an improvement and a leader who can be promoted. Every other
    // visible change gets the plain event, whose last argument tells a gain from a loss.
    if (after < before && leader.CanBePromoted())
        faction->GetGameEvents().MakeLeaderSeniorityGainPromEvent(leader.GetName(), region);
    else
        faction->GetGameEvents().MakeLeaderSeniorityEvent(leader.GetName(), after, region, after < before);
}

// ---- Mortality ------------------------------------------------------------------------------------

class TMortality {
public:
    TMortality(TGameSim& game, std::string& step) : Game(game), Step(step) {}
    void Run(TFaction& faction);

private:
    TGameSim& Game;
    // Belongs to the caller and is rewritten before each stack is worked on, so the guarded call
    // in CheckMortality can report the stack in hand.
    std::string& Step;
    // Present leaders by kind (0 land, 1 naval) and rank (3, 2, other: 1),
    // as the last models of their technology chains and their elements.
    struct TPresent {
        // Models and Leaders run in parallel: index i in both is the same leader, so entries must
        // be added and erased in pairs.
        std::vector<int32_t> Models;
        std::vector<TSubUnit*> Leaders;
    };
    // Rebuilt for each faction by Clean, then kept current by PromoteToFill and Enter. Reading a
    // missing key creates an empty entry, which counts as no leaders.
    std::map<std::pair<int32_t, int32_t>, TPresent> Present;

    // Folds every rank other than 3 and 2, 0 included, into the key for rank 1.
    static int32_t RankKey(int32_t rank) { return rank == 3 || rank == 2 ? rank : 1; }
    // True when a leader of the stack left the service (its unit taken apart).
    bool DeathsIn(TFaction& faction, TGroup& group);
    // The stacks whose leaders left the service this turn.
    std::set<const TGroup*> Touched;
    void Clean(TFaction& faction);
    void FillRanks(TFaction& faction, int32_t kind, int32_t rank);
    void PromoteToFill(TFaction& faction, int32_t kind, int32_t count);
    void Enter(TFaction& faction, TRegion& capital, int32_t kind, int32_t rank, int32_t quota);
    int32_t LastModelOf(const TSubUnit& leader) const;
    // A present leader of the kind, of any rank, has the model.
    bool IsPresent(int32_t kind, int32_t modelUID) const {
        // All ranks of the kind are searched, because the same technology chain may be in service
        // at another rank than the one being filled.
        for (const auto& [key, present] : Present)
            if (key.first == kind &&
                std::find(present.Models.begin(), present.Models.end(), modelUID) != present.Models.end())
                return true;
        return false;
    }
};

// Reduces a leader to the end of its technology chain, so that two stages of one chain compare as
// equal. Without the model list the leader's own model serves, and without a model its stored
// ModelUID.
int32_t TMortality::LastModelOf(const TSubUnit& leader) const {
    TModel* model = leader.GetModel();
    const TModel* last = model && UModels::Models ? UModels::Models->GetLastTechModel(model) : model;
    return last ? last->UID : leader.ModelUID;
}

// Handles at most one departure per call. Taking a unit apart can change the lists being walked,
// so the method returns at once and Run calls it again for the same stack.
bool TMortality::DeathsIn(TFaction& faction, TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            const TModel* model = element->GetModel();
            // Elements with no hits left are passed over, which also keeps a leader already struck
            // down in an earlier scan from being handled twice.
            if (!element->IsLeader() || element->Hits <= 0 || !model || !HasDate(model->DateOut)) continue;
            const int32_t chance = element->GetDeathChance();
            const int32_t roll = UGlobProc::Dice(DeathDie);
            const bool pastService = UGlobProc::DateToTurn(model->DateOut) < Game.CurrentTurn;
            // A leader stays only when the end date has not passed and the roll beats the chance.
            // With a chance of 200, a roll of 200 is a death and 201 is survival, or retirement if
            // the date has passed.
            if (!pastService && chance < roll) continue;
            // Only marks the leader. The unit itself is dealt with later in Clean, once every
            // stack of the faction has been scanned.
            element->SetHits(0);
            const std::string name = element->GetName();
            // The roll decides the wording: a leader past the end date whose roll is within the
            // chance is reported as dead, not as retired.
            const bool dead = chance >= roll;
            const char* key = dead ? "strDeathBySickness" : "strDeathByRetreat";
            THost::Log({std::string(key) + "_", name, dead ? "is dead. DeathChance was" : "has retired. DeathChance was",
                        chance});
            faction.GetGameEvents().MakeGenMsgEvent(ULocalize::Localize(key), name, name, 0, group.StartSubSpace, -1,
                                                    true, name, "", "", "");
            // The leader's unit taken apart, so that the leader goes alone.
            if (unit->CanUnmerge()) {
                // The guard limits the loop to the unit's starting element count, so it ends even
                // if Unmerge keeps reporting success while the leader stays in the unit.
                for (int32_t guard = unit->Count(); guard > 0 && unit->CanUnmerge() && unit->GetLeader(); --guard)
                    if (!unit->Unmerge(false, true)) break;
            } else if (unit->Count() > 1) {
                unit->SliceToElements(true);
            }
            if (Game.RegionCmns()) Game.RegionCmns()->Update(group.StartSubSpace, RegionRefresh);
            // Recorded because the stack may look unchanged to Clean's own counts, yet its values
            // must be worked out again.
            Touched.insert(&group);
            return true;
        }
    }
    return false;
}

// Removes what DeathsIn struck down and, in the same pass, lists the surviving leaders in Present.
// FillRanks depends on that list, so this must run before it. Both loops go backwards so that a
// deletion does not shift the indexes still to be visited.
void TMortality::Clean(TFaction& faction) {
    for (int32_t g = faction.Count() - 1; g >= 0; --g) {
        TGroup* group = faction.GetGroup(g);
        Step = "Cleaning Group : " + std::to_string(group->UID) + " " + group->GetName();
        // Copied now because the stack may be killed before the region is refreshed at the end of
        // the loop.
        const int32_t region = group->StartSubSpace;
        bool deleted = false;
        for (int32_t u = group->Count() - 1; u >= 0; --u) {
            TUnit* unit = group->GetUnit(u);
            faction.LossCause = 6;
            const int32_t elements = unit->Count();
            const int32_t code = unit->RemoveDestroyed(false);
            // A unit that lost elements but lives on also counts as a change, so its stack is
            // updated and its region refreshed.
            if (unit->Count() != elements) deleted = true;
            if (code == 1 || code == 2) {
                // The registration reads the unit, so it has to come before DeleteUnit.
                faction.RegisterLeaderModel(unit);
                group->DeleteUnit(unit, false);
                deleted = true;
                continue;
            }
            if (TSubUnit* leader = unit->GetLeader()) {
                // A leader fit for both land and sea is counted as land; only a purely naval one
                // goes under kind 1.
                TPresent& present = Present[{leader->IsNavalLeader() && !leader->IsLandLeader() ? 1 : 0,
                                             RankKey(leader->GetLeaderRank())}];
                present.Models.push_back(LastModelOf(*leader));
                present.Leaders.push_back(leader);
            }
        }
        // A stack that lost no unit and no leader is as its last update
        // left it: its values are worked out again only after a change.
        if (group->Count() == 0) faction.KillGroup(group, false);
        else if (deleted || Touched.count(group) > 0) group->Update(4);
        if (deleted && Game.RegionCmns()) Game.RegionCmns()->Update(region, RegionRefresh);
    }
}

// Raises up to count leaders from rank 2 to rank 3, the lowest seniority number first. Each one
// moves between the two lists, so the rank 2 pass that follows sees the vacancy it leaves.
void TMortality::PromoteToFill(TFaction& faction, int32_t kind, int32_t count) {
    // This reference stays good when the rank 3 entry is created below, since inserting into a
    // std::map does not move its other elements.
    TPresent& seconds = Present[{kind, 2}];
    for (int32_t n = 0; n < count; ++n) {
        TSubUnit* best = nullptr;
        size_t index = 0;
        for (size_t i = 0; i < seconds.Leaders.size(); ++i) {
            TSubUnit* leader = seconds.Leaders[i];
            if (!leader->HasPromotionPath()) continue;
            // The comparison is strict, so the first of equals wins: with seniorities 30, 12 and
            // 12 the second leader is taken.
            if (!best || leader->GetSeniority() < best->GetSeniority()) {
                best = leader;
                index = i;
            }
        }
        // One refusal ends the whole round, and the places still open are left to Enter.
        if (!best || best->Promote(true) != 1) return;
        faction.GetGameEvents().MakeLeaderPromotedEvent(best->GetName(), best->GetTitle(), best->GetSubSpace());
        THost::Log({"AdvLeadersHandling", best->GetName(), "has been promoted to fill the rank"});
        TPresent& thirds = Present[{kind, 3}];
        thirds.Models.push_back(seconds.Models[index]);
        thirds.Leaders.push_back(best);
        // The same index goes from both lists to keep them parallel.
        seconds.Models.erase(seconds.Models.begin() + std::ptrdiff_t(index));
        seconds.Leaders.erase(seconds.Leaders.begin() + std::ptrdiff_t(index));
    }
}

// Works in two stages: it first gathers every unit definition whose leader the faction may receive
// this turn, then draws from them until the rank reaches its quota or the bag is empty.
void TMortality::Enter(TFaction& faction, TRegion& capital, int32_t kind, int32_t rank, int32_t quota) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    if (!defs) return;
    TPresent& present = Present[{kind, RankKey(rank)}];
    TRandomBag bag;
    const std::string tag = faction.GetFactionTag();
    for (int32_t d = USettings::sysErroneousZero ? 1 : 0; d < defs->Count(); ++d) {
        const TUnitDef* def = defs->Get(d);
        // The first model of the composition stands for the whole definition in all the tests
        // below.
        TModel* model = def && def->Composition.GetCount() > 0 ? def->GetFirstModel() : nullptr;
        if (!model || model->LeaderRank != rank) continue;
        if (kind == 0 ? !model->LandLeader : !model->NavalLeader) continue;
        // Either the faction lists the definition or the model's tag text contains the faction's
        // tag. An empty tag is ruled out first, because searching for an empty string succeeds in
        // any text.
        if (!faction.ProvLeaders.Contains(d, false) && (tag.empty() || model->ProvLeaderTag.find(tag) == std::string::npos))
            continue;
        // Texts shorter than ten characters cannot be full dates; this also drops "NULL" and empty
        // ones before they are converted.
        if (model->DateIn.size() < 10 || model->DateOut.size() < 10) continue;
        const int32_t turn = Game.CurrentTurn;
        // Both ends are included: a leader dated from turn 40 to turn 60 may enter on 40 and on
        // 60.
        if (turn < UGlobProc::DateToTurn(model->DateIn) || turn > UGlobProc::DateToTurn(model->DateOut)) continue;
        const TModel* last = UModels::Models ? UModels::Models->GetLastTechModel(model) : model;
        const int32_t lastUID = last ? last->UID : model->UID;
        // Looked up by the last model of the chain, the same form in which Present stores its
        // models.
        if (faction.FirstLeaderModels.GetValue(lastUID) != 0) continue;
        if (IsPresent(kind, lastUID)) continue;
        // A lower seniority number gives a larger weight: 30 weighs 70, while 100 and above weigh
        // 1 and so can still be drawn.
        bag.Add(d, std::max(1, 100 - model->Seniority), false);
    }
    // The size is read afresh each time, and every leader deployed below adds to it, so quota is
    // the total wanted and not the gap.
    while (int32_t(present.Models.size()) < quota && bag.Count() > 0) {
        const int32_t d = bag.Draw(true, true);
        // Each leader gets a stack of its own in the capital region, under a placeholder name
        // replaced once the leader exists.
        TGroup* group = faction.CreateGroup(capital.UID, -2, "_genName", kind == 0 ? LandKind : NavalKind, 0, false, 1);
        if (!group) return;
        TUnit* unit = group->CreateUnit(d, -2, 0, "_genName");
        // The stack just made is removed again, and the failure ends entry for this rank instead
        // of moving on to another candidate.
        if (!unit || !unit->CreateSubUnitsFromDef(-1, -1, 0, -1) || unit->Count() == 0) {
            faction.KillGroup(group, false);
            return;
        }
        // The names are passed upwards in order: the element names the unit, and after the update
        // the unit names the stack.
        unit->SetStoredName(unit->GetSubUnit(0)->GetName());
        group->Update(4);
        group->SetName(unit->GetName());
        if (Game.RegionCmns()) Game.RegionCmns()->Update(capital.UID, RegionRefresh);
        const TModel* model = unit->GetSubUnit(0)->GetModel();
        const TModel* last = model && UModels::Models ? UModels::Models->GetLastTechModel(const_cast<TModel*>(model))
                                                      : model;
        // Adding the newcomer here both moves the loop towards its quota and lets IsPresent keep
        // the same chain out of the ranks filled later.
        present.Models.push_back(last ? last->UID : unit->GetSubUnit(0)->ModelUID);
        present.Leaders.push_back(unit->GetSubUnit(0));
        const std::string modelName = model ? model->Name : unit->GetName();
        THost::Log({"Automated Leader Entry", modelName, "was deployed in", capital.UID, capital.GetName(), "[",
                    faction.GetName(), "]"});
        faction.GetGameEvents().MakeGenMsgEvent(ULocalize::Localize("strAutomatedLeaderEntry") + " " + modelName,
                                                unit->GetName(), unit->GetName(), 0, capital.UID, -1, true,
                                                unit->GetName(), "", "", "");
    }
}

// Brings one rank of one kind up to its quota; a surplus is left alone. Without a capital region
// nothing is done, not even promotions.
void TMortality::FillRanks(TFaction& faction, int32_t kind, int32_t rank) {
    const int32_t quota = faction.LeaderPool.GetValue(kind == 0 ? rank : rank + NavalQuotaOffset);
    const int32_t present = int32_t(Present[{kind, RankKey(rank)}].Models.size());
    if (present >= quota) return;
    int32_t value = 0;
    TRegion* capital = faction.FindCapitalRgn(value, true, true);
    if (!capital) return;
    // Only the top rank is filled from below first. With a quota of 4 and 2 present, two
    // promotions are tried; if one succeeds, Enter looks for one more leader.
    if (rank == HighestRank) PromoteToFill(faction, kind, quota - present);
    Enter(faction, *capital, kind, rank, quota);
}

// The order matters: departures come first, then Clean removes them and counts who is left, and
// only then are the gaps measured. The same object serves every faction, so both collections are
// emptied at the start.
void TMortality::Run(TFaction& faction) {
    Present.clear();
    Touched.clear();
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup* group = faction.GetGroup(g);
        Step = "Checking Group : " + std::to_string(group->UID) + " " + group->GetName();
        // The work is done in the condition. Each scan ends at its first departure, so the stack
        // is scanned again, at most as often as it had units at the start.
        for (int32_t scans = group->Count(); scans > 0 && DeathsIn(faction, *group); --scans) {
        }
    }
    Clean(faction);
    // Rank 3 goes before rank 2 because promotions open places in rank 2 that must be filled in
    // the same turn.
    for (int32_t kind : {0, 1})
        for (int32_t rank : {3, 2, 1}) FillRanks(faction, kind, rank);
}

// ---- Temporary garrisons --------------------------------------------------------------------------

// A unit of the stack carries a garrison mark.
bool IsGarrisonUnit(const TUnit& unit) { return unit.BoundStructure > 0; }

// Run decides which structures of a region raise a garrison and of what size, and Muster creates
// the units. One object serves all regions of a day.
class TTempGarrisons {
public:
    TTempGarrisons(TGameSim& game, int32_t day, std::string& step) : Game(game), Day(day), Step(step) {}
    void Run(TRegionCmn& common);

private:
    TGameSim& Game;
    int32_t Day;
    std::string& Step;
    void Muster(TRegionCmn& common, TStructure& structure, TFaction& owner, int32_t unitDef, int32_t count);
};

// Adds count units of one definition to the owner's garrison stack in the region, making that
// stack if there is none.
void TTempGarrisons::Muster(TRegionCmn& common, TStructure& structure, TFaction& owner, int32_t unitDef,
                            int32_t count) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    // An index outside the list gives null and ends in the logged refusal below, before anything
    // is created.
    TUnitDef* def = defs && unitDef >= 0 && unitDef < defs->Count() ? defs->Get(unitDef) : nullptr;
    if (!def || def->Composition.GetCount() == 0 || !def->GetFirstModel()) {
        UProfiler::WriteLog({"THost.CheckTempAutoGarrisons", "UnitDef", unitDef, def ? def->Name : std::string(),
                             "has no model!"},
                            2);
        return;
    }
    TRegion* record = owner.GetRegions().Fetch(common.UID, true);
    if (!record) return;
    Step = std::to_string(common.UID) + " " + record->GetName() + " before creation";
    TGroup* group = nullptr;
    const TListGroups& groups = record->GetGroups();
    // The search stops at the first stack whose leading unit carries the mark. Empty stacks are
    // skipped because they have no unit 0 to test.
    for (int32_t g = 0; g < groups.Count() && !group; ++g)
        if (groups.Get(g)->Count() > 0 && IsGarrisonUnit(*groups.Get(g)->GetUnit(0))) group = groups.Get(g);
    if (!group) {
        group = owner.CreateGroup(common.UID, -2, "_genName", LandKind, 0, false, 1);
        if (!group) return;
        // City placement, entrenchment and the message belong to a new stack only; a stack found
        // above keeps its state.
        group->SetInCity(1);
        group->SetEntrenchLevel(owner.GetMaxEntrench());
        owner.GetGameEvents().MakeTextEvent("strMusteringGarrison", common.UID, MusterMessageKind,
                                            std::to_string(Day), record->GetName(), structure.Name, "");
    }
    for (int32_t n = 1; n <= count; ++n) {
        // Numbered from 1 within this muster: a short name "Mil" at a structure "Fort A" gives
        // "1.Mil Fort A", then "2.Mil Fort A".
        const std::string name = std::to_string(n) + "." + def->ShortName + " " + structure.Name;
        TUnit* unit = group->CreateUnit(unitDef, -2, 0, name);
        if (!unit) break;
        unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        // At this value UnfixGroup does not count the unit down, so it stays fixed until
        // CleanupTempGarrisons deletes it.
        unit->Fixed = FixedPermanently;
        // This is the mark IsGarrisonUnit looks for, and the one by which the unit is later found
        // and disbanded.
        unit->BoundStructure = structure.UID;
    }
    group->Update(2);
    group->SetName(owner.GetGarrisonName() + " " + structure.Name);
    Game.RegionCmns()->Update(common.UID, RegionRefresh);
    THost::Log({"CheckTempAutoGarrisons", "Created", count, "Unit(s) of type:", unitDef, def->Name, "in group",
                group->UID, group->GetName()});
}

void TTempGarrisons::Run(TRegionCmn& common) {
    // The factions that already hold a garrison here.
    std::set<int32_t> garrisoned;
    for (int32_t g = 0; g < common.Groups.Count(); ++g) {
        const TGroup* group = common.Groups.Get(g);
        // One marked unit is enough, even in a mixed stack, to keep its faction from mustering
        // here again.
        for (int32_t u = 0; u < group->Count(); ++u)
            if (IsGarrisonUnit(*group->GetUnit(u))) garrisoned.insert(group->FactionUID);
    }
    TRegionCmns& commons = *Game.RegionCmns();
    // The structures as they stand before any garrison is made.
    std::vector<TStructure*> structures;
    for (int32_t s = 0; s < common.Structures.Count(); ++s) structures.push_back(common.Structures.Get(s));
    for (TStructure* structure : structures) {
        const TStrucDef* def = structure->GetDef();
        TFaction* owner = structure->Faction;
        if (!def || def->Garrison <= 0 || !owner || owner->HasGarrisonInfos() == 0) continue;
        // After a garrison was lost here, exclusive structures and those of the region's owner
        // raise none; a shared structure of another faction still may.
        if (common.GarrisonLost && (structure->IsExclusive() || owner == common.Owner)) continue;
        if (garrisoned.count(owner->UID) > 0) continue;
        // The counterpart of the test in CleanupTempGarrisons, with the same arguments: garrisons
        // are raised while hostile power is above zero and disbanded when it is not.
        if (commons.GetHostilePowerInRegion(owner, common.UID, -1, false, false) <= 0) continue;
        // Applies only at supply settings above 1: a stock of 24 prevents the muster and 25 allows
        // it, while colonial regions are exempt.
        if (USettings::rulSupply > 1 && common.GetSupplyStock() < TempGarrisonSupply && !commons.IsColonialRegion(common.UID))
            continue;
        int32_t unitDef = -1, chance = 0;
        // The garrison entry for the structure's own family is tried first, then one under -1.
        // Both the chance and the unit definition come back through the arguments.
        owner->FindGarrisonInfo(common.UID, def->Family, true, chance, unitDef);
        if (unitDef == -1) owner->FindGarrisonInfo(common.UID, -1, false, chance, unitDef);
        if (unitDef == -1) continue;
        if (unitDef == 0) {
            if (USettings::FullDebug)
                UProfiler::WriteLog({"THost.CheckTemporaryAutoGarrisons", "This structure generates an unknown garrison",
                                     structure->Name, "for nation", owner->GetName()},
                                    2);
            continue;
        }
        // Level multiplies the chance: level 3 with a chance of 20 gives 60, so a roll of 59 goes
        // on and 60 stops.
        if (UGlobProc::Dice(100) >= structure->Level * chance) continue;
        // One unit stands for 100 points, and the rest is the percentage for one more. A fort with
        // 80 points at level 3 has 240: two units, and a third on a roll of 40 or less. Another
        // structure with 80 gets one unit or none.
        const int32_t size = structure->IsFort() ? def->Garrison * structure->Level : def->Garrison;
        int32_t count = size / 100;
        const int32_t rest = size % 100;
        if (rest > 0 && rest >= UGlobProc::Dice(100)) ++count;
        if (count <= 0) continue;
        Muster(common, *structure, *owner, unitDef, count);
        // Noted whatever Muster managed, so the owner's other structures in this region are passed
        // over for this run.
        garrisoned.insert(owner->UID);
    }
}

} // namespace UForcesPostPhases

using namespace UForcesPostPhases;

// Having no game counts as success, as in the other phases here; otherwise the result is that of
// the phase frame.
bool THost::CheckUnFixation() {
    if (!GameSim) return true;
    return PhaseFrame("CheckUnFixation", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            for (int32_t g = faction.Count() - 1; g >= 0; --g)
                if (faction.GetGroup(g)->IsFixed(false, 0)) UnfixGroup(faction, *faction.GetGroup(g));
        }
    });
}

bool THost::CheckSeniority() {
    if (!GameSim) return true;
    return PhaseFrame("CheckSeniority", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            for (int32_t g = 0; g < faction.Count(); ++g) {
                TGroup& group = *faction.GetGroup(g);
                for (int32_t u = 0; u < group.Count(); ++u)
                    for (int32_t e = 0; e < group.GetUnit(u)->Count(); ++e) {
                        TSubUnit& element = *group.GetUnit(u)->GetSubUnit(e);
                        if (element.IsLeader() && element.BattleXPGain != 0)
                            BattleSeniority(element, group.StartSubSpace);
                    }
            }
        }
    });
}

bool THost::CheckMortality() {
    if (!GameSim) return true;
    if (!USettings::ldrDeathBySickness) {
        Log({"CheckMortality Disabled"});
        return true;
    }
    // Declared outside the guarded call so that its text outlives the work and can still be read
    // when a failure is logged.
    std::string step;
    // The phase frame, whose exception text here begins with a blank.
    Log({"Starting CheckMortality"});
    const bool done = UProfiler::GuardedCall(
        "THost.CheckMortality ",
        [this, &step] {
            TFactions& factions = *GameSim->Factions();
            TMortality mortality(*GameSim, step);
            for (int32_t f = 0; f < factions.Count(); ++f) mortality.Run(*factions.Get(f));
        },
        2, [&step] { return TLogValues{step}; });
    // A failed run ends here, without processing messages or writing the closing log line.
    if (!done) return false;
    ProcessMessages();
    Log({"Ending CheckMortality"});
    return true;
}

// Disbands marked units wherever their faction no longer faces hostile power in the region.
// Unmarked units in the same stack stay, and the stack is killed only when nothing is left.
bool THost::CleanupTempGarrisons() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    return PhaseFrame("CleanupTempGarrisons", [this] {
        TFactions& factions = *GameSim->Factions();
        TRegionCmns& commons = *GameSim->RegionCmns();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            if (faction.HasGarrisonInfos() == 0) continue;
            for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                TGroup* group = faction.GetGroup(g);
                if (group->GetKind() != LandKind) continue;
                // Kept apart from the stack, which may be gone by the time the region is
                // refreshed.
                const int32_t region = group->StartSubSpace;
                if (commons.GetHostilePowerInRegion(&faction, region, -1, false, false) > 0) continue;
                bool deleted = false;
                // Runs backwards so that deleting a unit does not shift those still to be checked.
                for (int32_t u = group->Count() - 1; u >= 0; --u)
                    if (IsGarrisonUnit(*group->GetUnit(u))) {
                        group->DeleteUnit(group->GetUnit(u), false);
                        deleted = true;
                    }
                if (!deleted) continue;
                if (group->Count() == 0) faction.KillGroup(group, false);
                else group->Update(2);
                commons.Update(region, RegionRefresh);
            }
        }
    });
}

// Works only when the garrison rule is exactly 2. The check for RegionCmns here is what lets Run
// and Muster use it without testing again.
bool THost::CheckTempAutoGarrisons() {
    if (!GameSim || USettings::rulAutoGarrison != 2 || !GameSim->RegionCmns()) return true;
    std::string step;
    return PhaseFrame(
        "CheckTempAutoGarrisons",
        [this, &step] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            TTempGarrisons garrisons(*GameSim, Day, step);
            for (int32_t r = 0; r < commons.Count(); ++r) {
                TRegionCmn* common = commons.Get(r);
                // Blocked regions and those without structures or stacks are dropped here, before
                // the costlier questions about hostile power and supply.
                if (!common || common->BlockState != 0 || common->Structures.Count() == 0 || common->Groups.Count() == 0)
                    continue;
                garrisons.Run(*common);
            }
        },
        [&step] { return TLogValues{step}; });
}
