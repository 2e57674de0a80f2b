// Pre-turn phases of the forces: the special orders that act once a turn
// (forced march, ambush, railroad sabotage), the activation of stacks and
// the delay of fleets in port, permanent garrisons, training and upgrades,
// ordered promotions, allied units taken over by commanders and the
// temporary modifiers GHQ leaders give their HQ commanders.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace UForcesPhases {

using namespace UGroup;

// Loss kinds of a faction while a forced march wears its stacks, and none.
constexpr uint8_t ForcedMarchLoss = 5, NoLoss = 6;
// Railroad states of a region common, intact and destroyed.
constexpr int32_t Rail1 = 3, Rail2 = 4, Rail1Destroyed = 131, Rail2Destroyed = 132;
constexpr int32_t SabotageBonus = 25, SabotageWSU = 2, SabotageLoyalty = 51;
// The die of a fleet's delay in port and the days per point it falls short.
constexpr int32_t DelayDie = 6, DelayDaysPerPoint = 2;
// Permanent garrisons: the least friendly control and supply stock.
constexpr int32_t GarrisonControl = 51, GarrisonSupply = 25;
constexpr int32_t FixedForGood = 999;
// Training abilities and the keys of their parameters.
constexpr int32_t TrainingKind = 3;
// Faction modifier of the experience kept by a technology upgrade.
constexpr int32_t TechUpgradeRetainMod = 193;
// The seniority margin of the promotion rules and the history series of
// what a passed-over senior costs.
constexpr int32_t SeniorityMargin = 4;
constexpr int32_t AngerVPHistory = 1061, AngerMoraleHistory = 1305;
// The ability that lets a commander take over allied stacks.
constexpr int32_t CommanderAppliance = 3, TakeOverKind = 13;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double x) { return int32_t(std::nearbyint(x)); }

std::string StackText(TGroup& group) { return std::to_string(group.UID) + " " + group.GetName(); }

// The element bore its model's name: it takes the new model's.
bool BearsModelName(TSubUnit& element) {
    // The comparison needs the model the element still has, so callers must ask before or while
    // they pass the arguments of a model change, never after it. An empty name counts as the
    // model's name.
    const TModel* model = element.GetModel();
    return element.Name.empty() || (model && element.Name == model->Name);
}

// A parameter of the ability's definition; 0 without one.
int32_t Param(const TAbiSubU& ability, int32_t n) { return ability.Def ? ability.Def->GetParam(n) : 0; }

// ---- Special orders -------------------------------------------------------------------------

// The stack's forced-march losses: a hit per element and covered turn.
// True when the stack was destroyed (group is then nothing).
bool ForcedMarchLosses(TFaction& faction, TGroup*& group) {
    // The amount grows with the size of the stack and the turns covered: 12 elements over 2 turns
    // ask for 24 hits, dealt one per pick. The loss cause is set around the damage call alone and
    // is back to none before the events after the losses run.
    TDamageRequest request;
    UDamageRequest::InitDamageRequest(request);
    request.Amount = group->CountSubUnits() * UGlobVar::NumTurnsInRow;
    request.HitsPerPick = 1;
    request.Attrition = 1; // the supply units absorb first
    faction.LossCause = ForcedMarchLoss;
    const bool destroyed = faction.DamageGroup(group, request);
    faction.LossCause = NoLoss;
    faction.PostLossEvents();
    return destroyed;
}

// The forced march of the stack; false when it was destroyed.
bool ForcedMarch(TFaction& faction, TGroup*& group) {
    // Two rolls against the same chance decide. Missing the first cancels the order and costs
    // losses; missing only the second keeps the march but still costs losses; passing both costs
    // nothing. A roll equal to the chance passes, so at 60 a roll of 60 holds and 61 misses.
    const int32_t chance = group->GetForcedMarchChance();
    // Name and region are read before anything can destroy the stack.
    const std::string name = group->GetName();
    const int32_t region = group->StartSubSpace;
    if (chance < UGlobProc::Dice(100)) {
        group->SetSpecOrder(OrderForcedMarch, false, false);
        faction.GetGameEvents().MakeSpecForcedEvent(name, region, false, true);
        return !ForcedMarchLosses(faction, group);
    }
    if (chance < UGlobProc::Dice(100)) {
        faction.GetGameEvents().MakeSpecForcedEvent(name, region, true, true);
        return !ForcedMarchLosses(faction, group);
    }
    faction.GetGameEvents().MakeSpecForcedEvent(name, region, true, false);
    return true;
}

// The margin must be above 0, so unlike in the forced march a roll equal to the chance fails:
// chance 55 gives a margin of 15 on a roll of 40 and 0 on a roll of 55. Only success turns the
// posture to Offensive, but the units are marked busy either way.
void Ambush(TGameSim& game, TFaction& faction, TGroup& group) {
    const int32_t weather = game.Weather() ? game.Weather()->GetWeather(group.StartSubSpace) : 0;
    // The margin stays on the stack: the battle reads it as its surprise.
    group.AmbushRating = group.GetAmbushChance(weather) - UGlobProc::Dice(100);
    const bool success = group.AmbushRating > 0;
    if (success) group.SetPosture(Offensive);
    faction.GetGameEvents().MakeSpecAmbushEvent(group.GetName(), group.StartSubSpace, success);
    group.MarkUnitsBusy();
}

// True when the railroad of the stack's region was destroyed.
bool Sabotage(TGameSim& game, TFaction& faction, TGroup& group) {
    // The stack's ability to carry out the order is read before the order is cleared. The order
    // goes in every case, so one order buys one attempt.
    const bool usable = group.CanUseSpecOrder(OrderDestroyRailway);
    group.SetSpecOrder(OrderDestroyRailway, false, false);
    if (!usable) return false;
    // The two abilities add up: a stack of power 12 has a chance of 12 without them, 37 with one
    // and 62 with both.
    const int32_t chance = (group.HasAbility("*pillage*") ? SabotageBonus : 0) + group.GetPower() +
                           (group.HasAbility("*fullpillage*") ? SabotageBonus : 0);
    if (chance < UGlobProc::Dice(100)) return false;
    TRegionCmn* common = game.RegionCmns() ? game.RegionCmns()->Get(group.StartSubSpace) : nullptr;
    if (!common) return false;
    // Only the two intact states can be destroyed. Any other state, a railroad already destroyed
    // among them, ends the attempt without a reward.
    if (common->TransportLvl == Rail1) common->TransportLvl = Rail1Destroyed;
    else if (common->TransportLvl == Rail2) common->TransportLvl = Rail2Destroyed;
    else return false;
    const TRegion* record = group.pStartRegion();
    // The reward depends on the faction's own record of the region; without one, or with loyalty
    // below 51, the railroad is still destroyed but brings no WSU.
    if (record && record->GetCurrentLoyalty() >= SabotageLoyalty) faction.SetWSU(faction.GetWSU() + SabotageWSU);
    return true;
}

// ---- Activation -------------------------------------------------------------------------------

// Every unit holds a leader and none of them leads troops.
bool LeadersWithoutTroops(const TGroup& group) {
    // An empty stack would pass the loop without an objection, so it is ruled out first.
    // Activation then handles it like an ordinary stack.
    if (group.Count() == 0) return false;
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        if (!unit->GetLeader() || unit->HasLeaderWithTroops()) return false;
    }
    return true;
}

// Only a fleet that lies in port with a move order can be late. Each point by which its strategic
// value falls short of the roll costs two days: value 2 against a roll of 5 gives 6 days, never
// more than a turn has. A roll equal to the value causes no delay.
void DelayInPort(TFaction& faction, TGroup& group) {
    if (group.GetKind() != NavalKind || !group.HasMoveOrder() || !group.IsNavalInPort()) return;
    const int32_t roll = UGlobProc::Dice(DelayDie);
    const int32_t value = group.GetStrategicValue();
    if (value >= roll) return;
    const int32_t delay = std::min(UGlobProc::DaysPerTurn, (roll - value) * DelayDaysPerPoint);
    // The days are added to those the stack already has to wait, not put in their place.
    group.SpecOrderDays += delay;
    group.SetSpecOrder(OrderWait, true, false);
    faction.GetGameEvents().MakeOrderDelayedEvent(group.GetName(), group.StartSubSpace, delay);
    THost::Log({group.GetName(), "has been delayed", delay, "days"});
}

// ---- Permanent garrisons ------------------------------------------------------------------------

// Where the permanent garrisons stand, for the failure line: the record
// and the stage ("|Adding", "|Picking", "|Picking before creation"); the
// text is made only when it is written.
struct TGarrisonStep {
    const TRegion* Record = nullptr;
    const char* Stage = "";
    // The line is empty as long as no record has been reached.
    TLogValues Text() const {
        if (!Record) return {};
        return {std::to_string(Record->UID) + " " + Record->GetName() + Stage};
    }
};

// The work has two stages: every record that meets the conditions goes into a bag, then the
// regions are drawn one by one and each may raise one garrison. The step is updated along the way
// so that a failure can name the record.
class TPermGarrisons {
public:
    TPermGarrisons(TGameSim& game, TGarrisonStep& step) : Game(game), Step(step) {}
    void Run(TFaction& faction);

private:
    TGameSim& Game;
    TGarrisonStep& Step;
    // The structure that raises the garrison of the record; nothing when none counts.
    static TStructure* GarrisonStructure(const TRegion& record);
    static bool Refuses(const TRegion& record, int32_t unitDef);
};

// A fort comes before a city, and the city is looked at only where there is no fort. Whichever is
// found must reach a third of the highest city level, in whole numbers: with a highest level of 20
// the bar is 6, and a level of 5 is passed over. The depot is the last resort and has no bar.
TStructure* TPermGarrisons::GarrisonStructure(const TRegion& record) {
    TStructure* structure = record.GetFort();
    if (!structure) structure = record.GetCity();
    if (structure && structure->Level < USettings::stcCityMaxLevel / 3) structure = nullptr;
    if (!structure) structure = record.GetDepot();
    return structure;
}

// A fixed stack with combat units, or a unit of the type, already stands there.
bool TPermGarrisons::Refuses(const TRegion& record, int32_t unitDef) {
    // A fixed stack blocks the garrison only when it has combat units, while a unit of the same
    // type blocks it in any stack, fixed or not.
    const TListGroups& groups = record.GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup* group = groups.Get(g);
        if (group->IsFixed(false, 0) && group->CountCombatUnits(false) > 0) return true;
        for (int32_t u = 0; u < group->Count(); ++u)
            if (group->GetUnit(u)->UnitType == unitDef) return true;
    }
    return false;
}

void TPermGarrisons::Run(TFaction& faction) {
    TRegionCmns& commons = *Game.RegionCmns();
    TListRegions& records = faction.GetRegions();
    // Each region enters with the same weight, so the draw gives a random order without
    // preference. The order matters because every garrison raised takes a replacement point that
    // later regions may need.
    TRandomBag bag;
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        Step = {record, "|Adding"};
        const TRegionCmn* common = commons.Get(record->UID);
        if (!common || common->BlockState != 0 || !record->HasStructures()) continue;
        if (record->GetFriendlyControl() < GarrisonControl || record->Besieged) continue;
        // The stock counts only from supply rule 2 on; below that a region qualifies without
        // supply.
        if (USettings::rulSupply >= 2 && common->GetSupplyStock() < GarrisonSupply) continue;
        bag.Add(record->UID, 1, false);
    }
    TIntList regions;
    TStringList names;
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    while (bag.Count() > 0) {
        const int32_t regionUID = bag.Draw(true, true);
        TRegion* record = records.Fetch(regionUID, false);
        if (!record) continue;
        Step = {record, "|Picking"};
        TStructure* structure = GarrisonStructure(*record);
        if (!structure) continue;
        const int32_t kind = structure->GetKind();
        int32_t unitDef = -1, chance = 0;
        faction.FindGarrisonInfo(regionUID, kind, true, chance, unitDef);
        // The second search, with the flag off, runs only if the first gave no unit type or no
        // chance. Both fill the same two variables, so the unit type and the chance used below
        // belong together.
        if (unitDef == -1 || chance < 1) faction.FindGarrisonInfo(regionUID, kind, false, chance, unitDef);
        if (unitDef == -1 || chance <= 0) continue;
        if (Refuses(*record, unitDef)) continue;
        // The die is cast before the checks on the model and the points. Moving it below them
        // would shift the sequence of random numbers in every region that fails there.
        const int32_t roll = UGlobProc::Dice(100);
        // The unit type comes from game data, so it is checked against the list before use.
        // Without a definition, or with an empty composition, no model results and the region is
        // skipped with a log line.
        const TUnitDef* def = defs && unitDef >= 0 && unitDef < defs->Count() ? defs->Get(unitDef) : nullptr;
        const TModel* model = def && def->Composition.GetCount() > 0 ? def->GetFirstModel() : nullptr;
        if (!model) {
            UProfiler::WriteLog({"THost.CheckPermAutoGarrisons", "UnitDef", unitDef, def ? def->Name : std::string(),
                                 "has no model!"},
                                2);
            continue;
        }
        // A model tagged CMN draws on the replacements of the faction's own tag, any other model
        // on those of its own nation. The same tag is used again when the point is paid.
        const std::string nation = model->NationTag == "CMN" ? faction.GetFactionTag() : model->NationTag;
        const int32_t points = faction.GetRemplNumber(nation, model->Family, true);
        if (points == 0) continue;
        THost::Log({"CheckPermAutoGarrisons", "Checking Unit creation:", unitDef, def->Name, "Chance per RPL:", chance,
                    "RPL total:", points, "Dice Rolled:", roll});
        // The chance counts once per replacement point: 3 points at 20 give 60, so a roll of 60
        // still raises the garrison and 61 doesn't. The product is 64 bits wide to keep it from
        // overflowing.
        if (int64_t(points) * chance < roll) continue;
        Step.Stage = "|Picking before creation";
        TGroup* group = faction.CreateGroup(regionUID, -2, "_genName", LandKind, 0, false, Defensive);
        if (!group) continue;
        group->SetInCity(1);
        // The new stack starts at half the faction's highest level, a half going to the even
        // neighbour: 5 gives 2 and 7 gives 4.
        group->SetEntrenchLevel(Rounded(faction.GetMaxEntrench() / 2.0));
        TUnit* unit = group->CreateUnit(unitDef, -2, 0, "_genName");
        if (!unit || !unit->CreateSubUnitsFromDef(1, -1, 0, -1)) {
            if (group->Count() == 0) faction.KillGroup(group, false);
            continue;
        }
        unit->Fixed = FixedForGood;
        group->Update(2);
        // The two lists run in step: the entry at an index in one belongs to the same index in the
        // other, so both must grow together.
        regions.AddValue(regionUID);
        names.Add(std::to_string(unitDef) + "&" + unit->GetName());
        // The point is paid only now, once unit and elements exist, so a creation that fails costs
        // nothing.
        faction.ChangeRemplNumber(nation, model->Family, -1, true);
        Game.RegionCmns()->Update(regionUID, 16);
        THost::Log({"CheckPermAutoGarrisons", "Created Unit:", unit->UID, unit->GetName(), "in group", group->UID,
                    group->GetName()});
    }
    // All garrisons of the faction share one event, and none is made when nothing was raised.
    if (regions.Count() > 0) faction.GetGameEvents().MakeRenforcementEvent(regions, names);
}

// ---- Training and upgrades ----------------------------------------------------------------------

class TTraining {
public:
    explicit TTraining(TFaction& faction) : Faction(faction) {}
    void Run(TGroup& group);

private:
    TFaction& Faction;
    // A model, a unit type or the experience of the stack changed: its
    // values are worked out again at the end.
    bool Changed = false;
    bool MayUpgradeByTechnology(TGroup& group);
    void TrainUpgrade(TGroup& group, TSubUnit& element, int32_t modelUID, int32_t keptPercent);
    void Retype(TUnit& unit);
};

// The name check is evaluated as an argument, while the element still has its old model. The
// experience is then cut to the share kept: 90 points at 50 percent leave 45.
void TTraining::TrainUpgrade(TGroup& group, TSubUnit& element, int32_t modelUID, int32_t keptPercent) {
    Changed = true;
    element.ChangeModelType(modelUID, BearsModelName(element));
    element.SetExperience(element.Experience * keptPercent / 100);
    Faction.GetGameEvents().MakeUnitUpgradedEvent(element.GetName(), group.StartSubSpace);
}

// Land stacks need a region where land units can train, and a human player under hard attrition
// also needs a depot there. The harbour is asked only of a human's Passive fleets. Other stacks
// pass here, but naval units still face a check of their own in Run.
bool TTraining::MayUpgradeByTechnology(TGroup& group) {
    TRegion* record = group.pStartRegion();
    const bool human = !Faction.IsAIControlled();
    if (group.GetKind() == LandKind) {
        if (human && USettings::HardAttrition >= 1 && (!record || !record->GetDepot())) return false;
        if (!record || !record->CanTrainKind(LandKind)) return false;
    } else if (group.GetKind() == NavalKind && group.Posture == Passive && human) {
        if (!record || !record->HasDockableHarbor()) return false;
    }
    return true;
}

// This runs after all model changes of the pass, because it picks the unit type that fits the
// elements the unit now has.
void TTraining::Retype(TUnit& unit) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    const TUnitDef* def = unit.GetUnitDef();
    if (!defs || !def || unit.Count() == 0) return;
    const int32_t tech = def->TechAutoUpg, train = def->TrainAutoUpg;
    // A negative target, or one equal to the present type, means there is nothing to change to.
    // With no real target on either side the count of models can be spared.
    if ((tech < 0 || tech == def->UID) && (train < 0 || train == def->UID)) return;
    TDoubleList counts;
    unit.FillModelHistogram(counts);
    // The score sums up the elements of the unit that the candidate type has no place for, so
    // lower fits better. A type outside the list scores 999 and can't beat a real fit.
    const auto score = [&](int32_t type) {
        if (type < 0 || type >= defs->Count()) return 999;
        const TUnitDef* candidate = defs->Get(type);
        int32_t sum = 0;
        for (int32_t i = 0; i < counts.GetCount(); ++i)
            sum += candidate->CountExtraElements(counts.Keys.GetValue(i), counts.Values.GetValue(i));
        return sum;
    };
    // Starting all three at 999 makes a failure harmless for the choice: a score that was never
    // reached isn't below any other, so the unit keeps its type.
    int32_t current = 999, trained = 999, teched = 999;
    // The scores reached before a failure stand; the failure itself is the
    // critical line below.
    if (!UProfiler::GuardedCall(
            "CheckTrainingAndUpgrades",
            [&] {
                current = score(def->UID);
                trained = score(train);
                teched = score(tech);
            },
            0)) {
        UProfiler::WriteLog({"CheckTrainingAndUpgrades", "Error with", def->UID, def->Name}, 3);
    }
    // A new type must fit strictly better; a tie changes nothing. The training type is asked first
    // and wins even when the technology type fits better still: with scores of 3 now, 2 trained
    // and 0 teched, the training type is taken.
    int32_t chosen = -1;
    if (trained < current) chosen = train;
    else if (teched < current) chosen = tech;
    if (chosen < 0) return;
    unit.UnitType = chosen;
    unit.MergedUnitType = -1;
    Changed = true;
}

// The steps build on each other: abilities, experience by service, technology, unit types, and
// last the training gained. They only note that something changed, and the stack's values are
// worked out once at the end.
void TTraining::Run(TGroup& group) {
    Changed = false;
    group.CollectSubUnits();
    // This is a copy, so the loops below keep the same elements even if the stack's own list is
    // collected again meanwhile.
    std::vector<TSubUnit*> elements = group.SubUnitList;
    std::vector<TAbiSubU*> abilities;
    group.GetAllAbilities(TrainingKind, abilities, nullptr);
    int32_t training = 0;
    // 1. Training abilities.
    for (const TAbiSubU* ability : abilities) {
        // The training adds up over all abilities, including those that offer no upgrade and are
        // left on the next lines.
        training += Param(*ability, 0) * ability->EffLevel;
        // As used here, parameters 1 and 2 are the chances of a technology and a training upgrade,
        // 3 the percentage of experience kept, 4 and 5 admit leaders and other elements, 6 is the
        // least experience and 7 the most upgrades per ability, at least one.
        const int32_t techChance = Param(*ability, 1), trainChance = Param(*ability, 2);
        if (techChance <= 0 && trainChance <= 0) continue;
        const int32_t kept = Param(*ability, 3), most = std::max(1, Param(*ability, 7));
        int32_t upgraded = 0;
        for (TSubUnit* element : elements) {
            TUnit* unit = element->GetUnit();
            if (!unit || !unit->IsSupplied() || element->Raising != 0) continue;
            if (element->IsLeader() ? Param(*ability, 4) == 0 : Param(*ability, 5) == 0) continue;
            if (element->Experience < Param(*ability, 6)) continue;
            const TModel* model = element->GetModel();
            if (!model) continue;
            // Technology is tried first, and the die for training is cast only if that fails. An
            // element thus gets at most one upgrade from an ability, though another ability may
            // upgrade it again.
            if (model->TechUpg != -1 && techChance >= UGlobProc::Dice(100)) {
                element->DoTechUpgradeUntilNotObsolete(BearsModelName(*element));
                element->SetExperience(element->Experience * kept / 100);
                Changed = true;
                Faction.GetGameEvents().MakeUnitUpgradedEvent(element->GetName(), group.StartSubSpace);
            } else if (model->TrainUpg != -1 && trainChance >= UGlobProc::Dice(100)) {
                TrainUpgrade(group, *element, model->TrainUpg, kept);
            } else {
                continue;
            }
            // The limit holds for each ability separately. Elements are taken in list order, so
            // those further down get a try only while the limit isn't reached.
            if (++upgraded >= most) break;
        }
    }
    // 2. Experience by service and training upgrades.
    for (TSubUnit* element : elements) {
        TUnit* unit = element->GetUnit();
        if (element->IsLeader() || !unit || !unit->IsSupplied()) continue;
        // The die is cast only for elements whose level still allows automatic gains.
        if (element->GetExperienceLevel() <= USettings::expAutoGainXPMaxLevel &&
            UGlobProc::Dice(100) <= USettings::expAutoGainXPChance) {
            // A point gained within the same level doesn't count as a change; only a new level
            // makes the stack work out its values again.
            const int32_t before = element->GetExperienceLevel();
            element->SetExperience(element->Experience + 1);
            if (element->GetExperienceLevel() != before) Changed = true;
        }
        const TModel* model = element->GetModel();
        // The level is read after the point was added, so an element lifted to level 3 just now
        // may be upgraded at once. The chance grows with the level: with a setting of 5, level 4
        // gives 20.
        const int32_t level = element->GetExperienceLevel();
        if (model && model->TrainUpg != -1 && level > 2 &&
            level * USettings::expChancePerXPLevelTrain >= UGlobProc::Dice(100))
            TrainUpgrade(group, *element, model->TrainUpg, USettings::expXPLevelUpgRetainPerc);
    }
    // 3. Technology upgrades.
    if (MayUpgradeByTechnology(group))
        for (int32_t u = 0; u < group.Count(); ++u) {
            TUnit* unit = group.GetUnit(u);
            if (!unit->IsSupplied()) continue;
            const bool naval = unit->GetKind() == NavalKind;
            // A ship is decided as a unit before any of its elements is looked at, while land
            // units go straight to their elements.
            if (naval && !Faction.CanUpgradeUnitElements(*unit)) continue;
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                const TModel* model = element->GetModel();
                if (element->IsLeader() || !model || model->TechUpg == -1 || !Faction.IsModelObsolete(*model))
                    continue;
                // The replacement pool is asked by the element's nation and the family of the old
                // model; at least one point must be there.
                if (Faction.GetRemplNumber(element->GetNationTag(), model->Family, true) <= 0) continue;
                if (element->Hits < element->MaxHits() / 2 || element->GetCohesion() < element->MaxCohesion() / 2)
                    continue;
                const int32_t cost = ZUProcUtils::SafeStrToInt(model->TechUpgCost, true, 0);
                // The cost is a percentage of the maximum, not of what the element has left: with
                // a maximum of 20 and a cost of 25, an element at 12 falls to 7. It never drops
                // below 1. Both maxima are read before the model changes, so they are those of the
                // old model.
                element->SetHits(std::max(1, element->Hits - Rounded(element->MaxHits() * cost / 100.0)));
                element->SetCohesion(
                    std::max(1, element->GetCohesion() - Rounded(element->MaxCohesion() * cost / 100.0)));
                // Naval upgrades put the whole unit into raising and mark the element; land
                // elements only pay the hits and cohesion above.
                if (naval) {
                    unit->SetRaising(true);
                    element->UpgradeMark = 1;
                }
                const int32_t next = model->TechUpg;
                Changed = true;
                element->ChangeModelType(next, BearsModelName(*element));
                // The experience kept depends on the family of the new model, which may differ
                // from the old one. The old family serves only if no new model is found.
                const TModel* upgraded = element->GetModel();
                const int32_t family = upgraded ? upgraded->Family : model->Family;
                // Modifier and setting are added and held between 0 and 100: 20 on top of 90 keeps
                // 100 percent, so an upgrade never raises experience.
                const int32_t kept = std::clamp(
                    Faction.FM_GetFacModValue(TechUpgradeRetainMod, family) + USettings::expXPLevelUpgRetainPerc, 0, 100);
                element->SetExperience(element->Experience * kept / 100);
                Faction.GetGameEvents().MakeUnitUpgradedEvent(element->GetName(), unit->SubSpace);
            }
        }
    // 4. Re-typing.
    for (int32_t u = 0; u < group.Count(); ++u) Retype(*group.GetUnit(u));
    // 5. The training gained.
    if (training != 0) {
        // The levels are noted before the experience is given, at the same index as their
        // elements, so that a rise can be seen afterwards. The comparison stops as soon as a
        // change is known.
        std::vector<int32_t> levels;
        for (TSubUnit* element : elements) levels.push_back(element->GetExperienceLevel());
        group.AddExperience(training, false, false);
        for (size_t i = 0; i < elements.size() && !Changed; ++i)
            if (elements[i]->GetExperienceLevel() != levels[i]) Changed = true;
    }
    if (Changed) group.Update(2);
}

// ---- Promotions -------------------------------------------------------------------------------------

void Promotions(TGameSim& game, TFaction& faction) {
    // 1. The leaders ordered to be promoted.
    std::vector<TSubUnit*> listed;
    // All ordered leaders are collected before anyone is promoted, so the passed-over seniors are
    // sought while every rank is still the old one. The UIDs go along to that search.
    TIntList listedUIDs;
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup* group = faction.GetGroup(g);
        if (!group->HasSpecOrder(OrderPromote)) continue;
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) {
                TSubUnit* element = group->GetUnit(u)->GetSubUnit(e);
                if (element->IsLeader() && element->CanBePromoted()) {
                    listed.push_back(element);
                    listedUIDs.AddValue(element->UID);
                }
            }
        // The order is cleared for the whole stack, even if none of its leaders could be promoted.
        group->SetSpecOrder(OrderPromote, false, false);
    }
    // 2. The seniors passed over.
    for (TSubUnit* leader : listed) {
        const int32_t domain = leader->IsLandLeader() ? LandKind : NavalKind;
        TSubUnit* senior =
            faction.FindSeniorLeader(leader->GetNationTag(), leader->GetLeaderRank(), domain, &listedUIDs);
        // A lower number means more senior. The senior takes offence only when he is ahead by more
        // than the margin: 3 against 8 has a price, since 3 + 4 is below 8, while 3 against 7 has
        // none.
        if (!senior || senior->GetSeniority() + SeniorityMargin >= leader->GetSeniority()) continue;
        const int32_t pol = senior->GetPOLValue();
        // In effect this is a tenth of the POL value, rounded: 12 costs 1 morale, and 25 gives 2.5
        // and so costs 2.
        const int32_t morale = Rounded(pol / 5.0 * 50 / 100.0);
        const int32_t vp = faction.ScaleByVP(pol);
        const int32_t region = leader->GetSubSpace();
        faction.GetGameEvents().MakePOLCostLowerSenNewRankEvent(senior->GetName(), leader->GetName(),
                                                                 leader->GetTitle(), vp, morale, region);
        faction.SetVP(faction.GetVP() - vp);
        faction.SetMorale(faction.GetMorale() - morale);
        // The history takes the costs as negative numbers, and a faction without a history still
        // pays them.
        if (faction.History) {
            faction.History->SetOverTurnsData(AngerVPHistory, game.CurrentTurn, -vp);
            faction.History->SetOverTurnsData(AngerMoraleHistory, game.CurrentTurn, -morale);
        }
        senior->SeniorityOffset += UGlobProc::Dice(SeniorityMargin);
        THost::Log({"CheckLeaderPromotion", senior->GetName(), "is angered by", leader->GetName(), "promotion."});
    }
    // 3. The promotions.
    for (TSubUnit* leader : listed)
        if (leader->Promote(true) == 1) {
            // The event is made after the promotion, so it reads the title the leader has by then.
            faction.GetGameEvents().MakeLeaderPromotedEvent(leader->GetName(), leader->GetTitle(),
                                                            leader->GetSubSpace());
            THost::Log({"CheckLeaderPromotion", leader->GetName(), "has been promoted"});
        }
    // 4. Promotable leaders grow less senior.
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup* group = faction.GetGroup(g);
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) {
                TSubUnit* element = group->GetUnit(u)->GetSubUnit(e);
                const TModel* model = element->GetModel();
                // The offset rises by one per pass and only while the leader's seniority is below
                // the number of his model, so the model's value is where the drift ends.
                if (element->IsLeader() && model && element->CanBePromoted() &&
                    element->GetSeniority() < model->Seniority)
                    ++element->SeniorityOffset;
            }
    }
}

// ---- GHQ bonus ----------------------------------------------------------------------------------

// One round of rises of a modifier towards the GHQ leader's rating.
void BonusRound(TSubUnit& commander, int32_t leaderRating, int32_t base, int32_t step, int32_t& modifier,
                int32_t (TSubUnit::*rating)()) {
    // The first failed roll ends the whole round, not just one try. With a rating of 4, a base of
    // -1 and a step of -1, the rolls must stay within 3, then 2, then 1. It also ends once the
    // commander's rating with the modifier has reached the GHQ leader's.
    for (int32_t i = 1; i <= USettings::ldrGHQBonusMaxIter; ++i) {
        const int32_t threshold = leaderRating + base + (i - 1) * step;
        if (UGlobProc::Dice(6) > threshold) return;
        if ((commander.*rating)() + modifier >= leaderRating) return;
        ++modifier;
    }
}

void GHQBonus(TGroup& group, TIntList& work) {
    // The leader is worked out first because everything below is granted to him.
    group.CalcLeader();
    TSubUnit* commander = group.GetLeader();
    if (!commander) return;
    // The bonuses are cleared before any of the returns below, so a commander who has lost his GHQ
    // or moved out of reach doesn't keep those of an earlier turn.
    commander->StrategicBonus = commander->OffensiveBonus = commander->DefensiveBonus = 0;
    TGroup* ghq = group.IsHQStack() ? group.GetParentGHQStack() : nullptr;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!ghq || !defs) return;
    work.Clear();
    // When the GHQ isn't in a region the list stays empty, and the stack counts as too far away.
    if (defs->IsRegion(ghq->StartSubSpace))
        defs->GetRegionsList(ghq->StartSubSpace, work, ghq->GetGHQRange(false), true, nullptr);
    if (!work.Contains(group.StartSubSpace, false)) {
        THost::Log({group.UID, group.GetName(), "too far away from parent GHQ", ghq->UID, ghq->GetName()});
        return;
    }
    TSubUnit* leader = ghq->GetGHQLeader();
    if (!leader) return;
    const int32_t strategic = leader->GetStrategic();
    // A weak GHQ leader is a burden: a strategic rating of 2 costs the commander 1 and a rating of
    // 1 or less costs 2. From 3 on there is no penalty.
    if (strategic == 2) commander->StrategicBonus = -1;
    else if (strategic <= 1) commander->StrategicBonus = -2;
    ghq->RefreshGHQRangeRegions();
    // The stack is within the first list but outside the regions the GHQ itself keeps as its
    // range. It gets fixed penalties and no rolls for a bonus.
    if (!ghq->GetGHQRangeRegions().Contains(group.StartSubSpace, false)) {
        commander->StrategicBonus = -1;
        commander->OffensiveBonus = -1;
        return;
    }
    if (USettings::ldrGHQBonusMaxIter <= 0) return;
    // The strategic modifier may start at -1 or -2 from above, so its first rises only make up for
    // that penalty. The offensive and defensive ones start at 0.
    BonusRound(*commander, strategic, USettings::ldrGHQBonusRollBaseStrat, USettings::ldrGHQBonusRollModStrat,
               commander->StrategicBonus, &TSubUnit::GetStrategic);
    BonusRound(*commander, leader->GetOffensive(), USettings::ldrGHQBonusRollBaseOff,
               USettings::ldrGHQBonusRollModOff, commander->OffensiveBonus, &TSubUnit::GetOffensive);
    BonusRound(*commander, leader->GetDefensive(), USettings::ldrGHQBonusRollBaseDef,
               USettings::ldrGHQBonusRollModDef, commander->DefensiveBonus, &TSubUnit::GetDefensive);
}

// ---- Units from allies --------------------------------------------------------------------------

void TakeOverAllies(TRegionCmns& commons, TFaction& faction, TGroup& commander) {
    // Only a stack whose leader has the ability takes allies over; all others leave here at once,
    // which lets the caller offer every stack.
    TSubUnit* leader = commander.GetLeader();
    if (!leader || !leader->GetBestAbility(CommanderAppliance, TakeOverKind)) return;
    TRegionCmn* common = commons.Get(commander.StartSubSpace);
    if (!common) return;
    // The loop runs backwards and checks the index again because taking a stack over can shorten
    // the list it walks through.
    for (int32_t i = common->Groups.Count() - 1; i >= 0; --i) {
        if (i >= common->Groups.Count()) continue;
        TGroup* allied = common->Groups.Get(i);
        if (!allied || allied->FactionUID == commander.FactionUID || allied->InCity == 1) continue;
        // Only leaderless stacks in Passive posture can be taken, so an ally keeps a stack by
        // giving it a leader or another posture.
        if (allied->Posture != Passive || allied->GetLeader()) continue;
        const TFaction* owner = allied->GetFaction();
        if (!owner || !faction.IsAllyOfUID(owner->UID)) continue;
        // A full commander can't take any further stack either, so the search ends instead of
        // going on to the next.
        if (commander.IsFull()) return;
        commander.AddGroup(allied, true, true);
    }
}

} // namespace UForcesPhases

using namespace UForcesPhases;

bool THost::CheckSpecOrders() {
    if (!GameSim) return true;
    // The stack at work, named in the failure line only.
    TGroup* step = nullptr;
    return PhaseFrame(
        "CheckSpecOrders",
        [this, &step] {
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // A forced march can destroy a stack and shorten the faction's list. Going
                // backwards keeps the stacks still to come in place, and the check below catches
                // an index that has fallen off the end.
                for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                    if (g >= faction.Count()) continue;
                    TGroup* group = faction.GetGroup(g);
                    step = group;
                    // Stacks of leaders alone lose both orders before these are looked at, so they
                    // neither march nor ambush below.
                    if (group->IsLeadersOnly()) {
                        group->SetSpecOrder(OrderForcedMarch, false, false);
                        group->SetSpecOrder(OrderAmbush, false, false);
                    }
                    // After a destroyed march the group pointer is nothing, so the stack must skip
                    // the other orders, and the step is cleared because it would still point to
                    // the stack that is gone. The march comes first for that reason.
                    if (group->HasSpecOrder(OrderForcedMarch) && !ForcedMarch(faction, group)) {
                        step = nullptr;
                        continue;
                    }
                    if (group->HasSpecOrder(OrderAmbush)) Ambush(*GameSim, faction, *group);
                    if (group->HasSpecOrder(OrderDestroyRailway) && Sabotage(*GameSim, faction, *group))
                        StepCostsMayHaveChanged();
                    step = nullptr;
                }
            }
        },
        [&step] { return step ? TLogValues{StackText(*step)} : TLogValues{}; });
}

bool THost::CheckActivation() {
    if (!GameSim) return true;
    return PhaseFrame("CheckActivation", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                TGroup& group = *faction.GetGroup(g);
                if (LeadersWithoutTroops(group)) continue;
                // With the rule off or in a tutorial every stack keeps its orders, but only one
                // that is active and Offensive has its units marked busy.
                if (USettings::rulActivationLevel == 0 || group.IsActive() || GameSim->TutorialScenario) {
                    if (group.Posture == Offensive && group.IsActive()) group.MarkUnitsBusy();
                } else if (group.Posture == Offensive || group.HasAnySpecOrder()) {
                    // An inactive stack isn't stripped of everything: the orders on the list for
                    // inactive stacks stay.
                    group.KeepSpecOrders(TGroup::GetInactiveSpecOrders());
                    if (group.Posture == Offensive) {
                        group.SetPosture(Defensive);
                        group.CheckPosture();
                        // The posture check may have moved the stack on to another posture; the
                        // event is made only if it really ended up Defensive.
                        if (group.Posture == Defensive) {
                            TSubUnit* leader = group.GetLeader();
                            faction.GetGameEvents().MakeOffClearedEvent(
                                group.GetName(), leader ? leader->GetName() : std::string(), group.StartSubSpace);
                        }
                    }
                    Log({group.GetName(), "is not activable, posture and SpecOrders reset"});
                }
                // The delay is rolled last, so it works on the orders the activation has left.
                // Stacks of leaders without troops have been skipped before and never roll.
                DelayInPort(faction, group);
            }
        }
    });
}

bool THost::CheckPermAutoGarrisons() {
    if (!GameSim || USettings::rulAutoGarrison != 1 || !GameSim->RegionCmns()) return true;
    TGarrisonStep step;
    return PhaseFrame(
        "CheckPermAutoGarrisons",
        [this, &step] {
            TFactions& factions = *GameSim->Factions();
            TPermGarrisons garrisons(*GameSim, step);
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // A faction without any replacements or without garrison definitions couldn't
                // raise anything, so the search through its records is spared.
                if (faction.CountRempls(true) > 0 && faction.HasGarrisonInfos() > 0) garrisons.Run(faction);
            }
        },
        [&step] { return step.Text(); });
}

bool THost::CheckTrainingAndUpgrades() {
    if (!GameSim || GameSim->TutorialScenario) return true;
    bool completed = false;
    // Each turn covered runs in a frame of its own, so one that fails doesn't keep the next from
    // running. The result is true if at least one completed; the frame stands left of the "or"
    // because on the right it would be skipped after the first success.
    for (int32_t repetition = 0; repetition < std::max(1, UGlobVar::NumTurnsInRow); ++repetition)
        completed = PhaseFrame("CheckTrainingAndUpgrades", [this] {
                        TFactions& factions = *GameSim->Factions();
                        for (int32_t f = 0; f < factions.Count(); ++f) {
                            TFaction& faction = *factions.Get(f);
                            faction.UpdateTheaterCommanders();
                            TTraining training(faction);
                            // Stacks with a move order get no training, experience by service or
                            // upgrades here.
                            for (int32_t g = 0; g < faction.Count(); ++g)
                                if (!faction.GetGroup(g)->HasMoveOrder()) training.Run(*faction.GetGroup(g));
                        }
                    }) || completed;
    return completed;
}

bool THost::CheckLeaderPromotion() {
    if (!GameSim) return true;
    return PhaseFrame("CheckLeaderPromotion", [this] {
        TFactions& factions = *GameSim->Factions();
        // All turns covered share one frame here, unlike in the training phase. Orders are cleared
        // in the first pass, so the later ones mostly move the seniority of promotable leaders.
        for (int32_t repetition = 0; repetition < std::max(1, UGlobVar::NumTurnsInRow); ++repetition)
            for (int32_t f = 0; f < factions.Count(); ++f) Promotions(*GameSim, *factions.Get(f));
    });
}

bool THost::GetUnitsFromAllies() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    return PhaseFrame("GetUnitsFromAllies", [this] {
        TFactions& factions = *GameSim->Factions();
        TRegionCmns& commons = *GameSim->RegionCmns();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            TListRegions& records = faction.GetRegions();
            for (int32_t r = 0; r < records.Count(); ++r) {
                // Each stack in the faction's records is offered as a commander; the taking over
                // itself goes through the region's common list, where the allied stacks are found.
                const TListGroups& groups = records.Get(r)->GetGroups();
                for (int32_t g = 0; g < groups.Count(); ++g) TakeOverAllies(commons, faction, *groups.Get(g));
            }
        }
    });
}

bool THost::GrantGHQStackBonus() {
    if (!GameSim) return true;
    return PhaseFrame("GrantGHQStackBonus", [this] {
        TFactions& factions = *GameSim->Factions();
        // One list serves as scratch space for all stacks; GHQBonus empties it before each use.
        TIntList work;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            for (int32_t g = 0; g < faction.Count(); ++g) GHQBonus(*faction.GetGroup(g), work);
        }
    });
}
