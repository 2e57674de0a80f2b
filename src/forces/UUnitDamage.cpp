// How a unit takes hits: spreading a damage request over its elements,
// removing the destroyed ones into the faction's loss log, rescuing a leader
// whose troops are all gone, and the daily losses to lack of supply and to
// hard attrition.
#include "forces/UUnit.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>

using namespace USettings;

namespace {

// The loss cause under which nothing is recorded.
constexpr int32_t NoLossRecording = TLoss::CauseNone;
// Models worth this many victory points or more are named in a loss record.
constexpr int32_t ValuableThreshold = 1;
// Growth of the supply loss per period without supply, and the cohesion
// lost per hit lost to lack of supply.
constexpr int32_t SupplyLossGrowth = 5;
constexpr int32_t SupplyCohesionPerHit = 5;
// Supply-loss increases in percent: outside a structure in a foraged region,
// in harsh and in very harsh weather.
constexpr int32_t ForagedSupplyLoss = 120;
constexpr int32_t HarshSupplyLoss = 125;
constexpr int32_t VeryHarshSupplyLoss = 150;

// Takes modifier percent of value and rounds to the nearest integer; the sign of either argument
// carries through, so a value of 50 with a modifier of -20 gives -10.
int32_t RoundPercentOf(int32_t value, int32_t modifier) {
    return int32_t(std::nearbyint(double(value) / 100.0 * modifier));
}

// The faction's last loss record when it is the stack's in the region under
// the cause, else a new one appended.
TLoss& LossRecordFor(TFaction& faction, const TGroup* group, int32_t stackUID, int32_t region) {
    // Only the newest record is compared, so a run of losses by one stack shares a record, while a
    // loss of another stack, cause or region in between makes the next one start afresh.
    TLossList& losses = faction.GetLossList();
    const int32_t cause = faction.LossCause;
    if (losses.Count() > 0) {
        TLoss* last = losses.Get(losses.Count() - 1);
        if (last->StackID == stackUID && last->Cause == cause && last->RegionID == region) return *last;
    }
    // Without a running game or host the record is dated day 0 rather than failing.
    const TGameSim* world = UGameSim::GameSim;
    const int32_t day = world && world->Host() ? world->Host()->Day : 0;
    losses.Add(std::make_unique<TLoss>(stackUID, group ? group->GetName() : std::string(), region, day, cause));
    return *losses.Get(losses.Count() - 1);
}

// LostCount takes in every element recorded here; beyond that an element is either counted as
// minor or listed by name, so the names and MinorCount together add up to LostCount.
void RecordLoss(TLoss& loss, TSubUnit& element) {
    ++loss.LostCount;
    const TModel* model = element.GetModel();
    if (!model || model->VPValue < ValuableThreshold) {
        ++loss.MinorCount;
        return;
    }
    switch (element.GetDomain()) {
    case 2: loss.NavalNames.Add(element.GetName()); break;
    case 1: loss.AirNames.Add(element.GetName()); break;
    default: loss.LandNames.Add(element.GetName()); break;
    }
}

} // namespace

// Negative hits always mean destroyed, whereas exactly 0 hits spares the elements for which
// SurvivesZeroHits holds. CheckDamages relies on this test both for removal and for finding fallen
// leaders.
bool TSubUnit::IsDestroyed() const {
    return Hits < 0 || (Hits == 0 && !SurvivesZeroHits());
}

// ---- Damage -------------------------------------------------------------------------------------

int32_t TUnit::ApplyHits(const TDamageRequest& request) {
    // Weather scales only attrition requests: an amount of 8 with a weather modifier of 25 becomes
    // 10 hits. A result of 0 or less leaves the unit untouched and reports 0, the code for a
    // surviving unit.
    int32_t n = request.Amount;
    if (request.Attrition) n = int32_t(std::nearbyint(double(n) * (100 + GetWeatherModifier()) / 100.0));
    if (n <= 0) return 0;
    TRandomPntBag bag;
    for (int32_t hit = 0; hit < n; ++hit) {
        // Troops take the hits first; commanders without troops only when
        // nothing else has hits left, and elements at 0 hits last of all.
        bag.Clear();
        // The bag is refilled for every hit because the hit before it may have lowered an
        // element's hits or deleted the element, and an old entry would then point to freed
        // memory.
        for (int32_t i = 0; i < Count(); ++i)
            if (Get(i)->Hits > 0 && !Get(i)->IsPureLeader()) bag.Add(Get(i), Get(i)->Hits, false);
        if (bag.Count() == 0)
            for (int32_t i = 0; i < Count(); ++i)
                if (Get(i)->Hits > 0) bag.Add(Get(i), Get(i)->Hits, false);
        if (bag.Count() == 0)
            for (int32_t i = 0; i < Count(); ++i) bag.Add(Get(i), 1, false);
        auto* element = static_cast<TSubUnit*>(bag.Draw(false, false));
        if (!element) break;
        const TModel* model = element->GetModel();
        // The floor is a percentage of the model's full hits: with HitsFloor 50 and a model of 10
        // hits, an element at 5 is not reduced further. The hit drawn for it is still used up, not
        // passed to another element. Without a model the floor is 0.
        const int32_t floor =
            int32_t(std::nearbyint(double(request.HitsFloor) * (model ? model->Hits : 0) / 100.0));
        if (element->Hits > floor) {
            if (request.Attrition)
                element->ApplyAttritionHits(1, true, true);
            else
                element->SetHits(element->Hits - 1);
        }
        // The stack is not updated after each hit, only once by the closing call. Stopping at code
        // 1 or 2 matters because no troops are left to take the remaining hits.
        const int32_t code = RemoveDestroyed(false);
        if (code == 1 || code == 2) break;
    }
    // Runs the check once more so that the stack is updated and the caller gets the final code.
    // Leaders behind a code 2 are still in the unit, so the code comes out the same again.
    return RemoveDestroyed(true);
}

// Removes destroyed elements other than leaders and returns 0 when the unit lives on, 1 when it is
// empty and 2 when nothing but destroyed leaders remains. Those leaders are deliberately kept in
// the unit, as CheckLostLeader still has to decide their fate.
int32_t TUnit::CheckDamages(std::vector<TSubUnit*>& elementList, bool updateStack) {
    TFaction* faction = GetFaction();
    TGroup* group = GetParentGroup();
    const int32_t stackUID = group ? group->UID : ParentGroupUID;
    const int32_t region = group ? group->StartSubSpace : SubSpace;
    int32_t destroyedLeaders = 0;
    bool removed = false;
    // Walks backwards so that deleting an element does not shift the ones still to be visited.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TSubUnit* element = Get(i);
        if (!element->IsDestroyed()) continue;
        if (element->IsLeader()) {
            ++destroyedLeaders;
            continue;
        }
        // The loss must be recorded before the deletion below, since the record reads the
        // element's model, domain and name.
        if (faction && faction->LossCause != NoLossRecording)
            RecordLoss(LossRecordFor(*faction, group, stackUID, region), *element);
        // Blanks the caller's pointers to the element instead of erasing them, so the list keeps
        // its length and positions; callers must expect null entries afterwards.
        std::replace(elementList.begin(), elementList.end(), element, static_cast<TSubUnit*>(nullptr));
        Delete(i);
        removed = true;
    }
    if (removed) ResetCaches();
    if (Count() > 0 && updateStack && group) group->Update(4);
    // An empty unit gives 1 even if this call removed nothing. Two fallen leaders and no one else
    // give 2; one fallen leader beside a surviving element gives 0.
    int32_t code = 0;
    if (Count() == 0)
        code = 1;
    else if (destroyedLeaders > 0 && destroyedLeaders == Count())
        code = 2;
    // A leader whose troops survive is wounded, not killed.
    if (destroyedLeaders > 0 && destroyedLeaders < Count() && CountLeaders() == 1)
        for (int32_t i = 0; i < Count(); ++i)
            if (Get(i)->IsLeader() && Get(i)->IsDestroyed()) Get(i)->SetHits(1);
    return code;
}

// For callers that hold no element pointers of their own: the scratch list is empty, so there is
// nothing to blank.
int32_t TUnit::RemoveDestroyed(bool updateStack) {
    std::vector<TSubUnit*> scratch;
    return CheckDamages(scratch, updateStack);
}

// Half is enough and the doubling avoids fractions: 2 of 4 or 2 of 3 routing elements qualify, 1
// of 3 does not. An empty unit is never half routed.
bool TUnit::IsHalfRouted() const {
    int32_t routing = 0;
    for (int32_t i = 0; i < Count(); ++i) routing += Get(i)->RoutingMark ? 1 : 0;
    return Count() > 0 && routing * 2 >= Count();
}

// Each element that may join the assault adds its hits scaled by its signature, so 10 hits at
// signature 50 add 5. The result is at least 1, even when no element may join.
int32_t TUnit::GetTargetWeight(const TTerrainDef* battleground, bool capped) const {
    int32_t weight = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (TSubUnit* element = Get(i); element->MayJoinAssault(battleground))
            weight += int32_t(std::nearbyint(double(element->Hits) * element->GetCbtSignature() / 100));
    if (capped) weight = std::min(weight, RandomBagMaxCopies);
    return std::max(1, weight);
}

// ---- Leader rescue -------------------------------------------------------------------------------

int32_t TUnit::CheckLostLeader() {
    // Everything below applies to code 2 alone, which guarantees that the unit is not empty and
    // that its elements are all destroyed leaders; Get(0) depends on that.
    int32_t code = RemoveDestroyed(true);
    if (code != 2) return code;
    const std::string name = Get(0)->GetName();
    TGroup* group = GetParentGroup();
    // A setting of 0 switches this early loss off without rolling the dice. Otherwise a roll
    // within the setting dooms the leader, but only when his stack is besieged.
    bool lost = cbtLdrRecovPreKillSiege > 0 && UGlobProc::Dice(100) <= cbtLdrRecovPreKillSiege && group &&
                group->IsBesieged();
    TRegion* refuge = nullptr;
    // The leader is lost when the roll exceeds the chance: with a chance of 30, a roll of 30 saves
    // him and a roll of 31 does not.
    if (!lost) lost = GetLeaderRecoveryChance() < UGlobProc::Dice(100);
    if (!lost) {
        TIntList excluded;
        // The region of the disaster itself must not be picked as the refuge.
        excluded.AddValue(group ? group->StartSubSpace : SubSpace);
        refuge = GetRegionForGhostedLeader(excluded);
    }
    if (refuge) {
        Evacuate(refuge);
        return code;
    }
    // Reached after a failed roll and also when no refuge was found, so a lucky roll alone does
    // not save the leader.
    if (TFaction* faction = GetFaction())
        faction->GetGameEvents().MakeLeaderLostEvent(name, group ? group->StartSubSpace : SubSpace);
    // The stack's battle bonuses follow its new commander.
    if (group) {
        group->CalcLeader();
        group->CalcBattleBonuses(-1);
    }
    // The caller sees the same code as for an emptied unit, though this method itself does not
    // take the fallen leader out.
    return 1;
}

// Looks only at the first element; a unit that is empty or does not start with a leader has no
// chance. Ranks other than 3 and 2 use the rank 1 base, and the cap is applied after the bonus.
int32_t TUnit::GetLeaderRecoveryChance() {
    if (Count() == 0 || !Get(0)->IsLeader()) return 0;
    TSubUnit* leader = Get(0);
    const int32_t rank = leader->GetLeaderRank();
    int32_t chance = rank == 3   ? cbtLdrRecovBaseRank3Perc
                     : rank == 2 ? cbtLdrRecovBaseRank2Perc
                                 : cbtLdrRecovBaseRank1Perc;
    if (rank == 3 && leader->GetSeniority() == 1) chance += cbtLdrRecovHRAOBonusPerc;
    return std::min(chance, cbtLdrRecovMaximalPerc);
}

// Picks a random friendly city region near the stack, or returns null if the unit has no stack or
// faction or if no candidate survives the pruning. The answer is set only at the very end of the
// guarded block, so every early return leaves it null.
TRegion* TUnit::GetRegionForGhostedLeader(const TIntList& excluded) {
    TGroup* group = GetParentGroup();
    TFaction* faction = GetFaction();
    if (!group || !faction) return nullptr;
    TRegion* answer = nullptr;
    UProfiler::GuardedCall("TBattleEngine.GetRegionForGhostedLeader", [&] {
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        const TGameSim* world = UGameSim::GameSim;
        TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
        if (!defs || !commons) return;
        const int32_t start = group->StartSubSpace;
        // Leaves out the excluded regions, those the faction holds under
        // siege and those the stack cannot enter.
        auto prune = [&](TIntList& list) {
            // Goes from the end because Delete moves up the entries behind the deleted one.
            for (int32_t i = list.Count() - 1; i >= 0; --i) {
                const int32_t region = list.GetValue(i);
                const TRegion* record = faction->GetRegions().Fetch(region, false);
                if (excluded.Contains(region, false) || (record && record->Besieged) ||
                    group->GetMoveCost(start, region, true) >= TSubUnit::ImpossibleCost)
                    list.Delete(i);
            }
        };
        TIntList nearby, candidates;
        defs->GetRegionsList(start, nearby, cbtLdrShortRedeployDist, true, nullptr);
        commons->GetFriendlyCitiesInRegionList(nearby, candidates, false, faction->UID);
        prune(candidates);
        // The wider search runs only when the short distance leaves nothing after pruning, so a
        // near refuge is preferred over a far one. Its results have not been pruned yet, hence the
        // second prune below.
        if (candidates.Count() == 0) {
            defs->GetRegionsList(start, nearby, cbtLdrLongRedeployDist, true, nullptr);
            commons->GetFriendlyCitiesInRegionList(nearby, candidates, true, faction->UID);
        }
        prune(candidates);
        if (candidates.Count() == 0) return;
        TRandomBag bag;
        // Each region enters with the same count, so none is favoured for being closer.
        for (int32_t i = 0; i < candidates.Count(); ++i) bag.Add(candidates.GetValue(i), 1, false);
        answer = faction->GetRegions().Fetch(bag.Draw(false, false), true);
    });
    return answer;
}

// Moves the whole unit into a stack newly created for it in the region. Failing to get a region,
// faction or stack returns false before the unit has been changed.
bool TUnit::Evacuate(TRegion* region) {
    if (!region) {
        UProfiler::WriteLog({"TUnit.Evacuate", "no region defined when evacuating unit", GetName()}, 2);
        return false;
    }
    TFaction* faction = GetFaction();
    TGroup* group = faction ? faction->CreateGroup(region->UID, -2, GetName(), GetKind(), 0, false, 1) : nullptr;
    if (!group) return false;
    group->AddUnit(this, 4);
    group->CalcName();
    // The rescued leader arrives as destroyed; without at least 1 hit the next damage check would
    // count him as fallen again.
    for (int32_t i = 0; i < Count(); ++i) Get(i)->SetHits(std::max(1, Get(i)->Hits));
    if (const TSubUnit* leader = GetLeader()) {
        const TModel* model = leader->GetModel();
        faction->GetGameEvents().MakeLeaderRecoverEvent(model ? model->Name : std::string(), group->StartSubSpace);
        // The rescued leader recovers from its wounds for a few turns.
        Fixed = UGlobProc::Dice(cbtLdrLockedByWoundDice);
    }
    return true;
}

// ---- Daily losses ----------------------------------------------------------------------------------

int32_t TUnit::ApplySupplyLoss(TRegion* region) {
    // Lowers hits and cohesion but removes nobody, so elements worn down to 0 stay until a damage
    // check runs. Returns the hits lost over all elements.
    if (!region) region = GetRegion();
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmn* common = region && world && world->RegionCmns() ? world->RegionCmns()->Get(region->UID) : nullptr;
    const TGroup* group = GetParentGroup();
    // A unit without a stack counts as being in the open.
    const bool outside = !group || group->InCity == 0;
    const int32_t harshness =
        region && world && world->Weather() ? world->Weather()->GetWeatherHarshness(region->UID) : 0;
    int32_t lost = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        const TModel* model = element->GetModel();
        if (!model || model->SupHitPen == 0) continue;
        // The rate in percent rises with the periods already gone without supply: a penalty of 5
        // after 2 such turns gives 15. The counter is raised only further down, so the current
        // period does not count towards its own rate.
        int32_t b = model->SupHitPen + SupplyLossGrowth * element->UnsuppliedTurns;
        // Increases multiply and integer division truncates after each one: a rate of 10 becomes
        // 12 in a foraged region and then 15 in harsh weather.
        if (outside && common && common->Forage == 1) b = b * ForagedSupplyLoss / 100;
        bool exposed = false;
        if (harshness == 1) {
            b = b * HarshSupplyLoss / 100;
            exposed = true;
        } else if (harshness == 2) {
            b = b * VeryHarshSupplyLoss / 100;
            exposed = true;
        }
        element->UnsuppliedTurns += UGlobVar::NumTurnsInRow;
        // At least 1 hit is taken however low the rate. With a rate of 15 and 20 hits the loss is
        // 3, which also costs 15 cohesion below.
        const int32_t d = std::max(1, UGlobProc::RandomRound(double(b) * element->Hits / 100.0));
        const int32_t before = element->Hits;
        if (d > 1 && exposed)
            element->ApplyAttritionHits(d, true, true);
        else
            element->SetHits(element->Hits - d);
        // Measured from the hits before and after, because the attrition call decides for itself
        // what it takes.
        lost += before - element->Hits;
        if (rulCohesion) element->SetCohesion(std::max(0, element->Cohesion - SupplyCohesionPerHit * d));
    }
    if (lost > 0) ResetCaches();
    return lost;
}

// Returns the number of losses applied, not hits: an element losing both cohesion and hits counts
// twice. Setting 0 disables the rule, setting 1 spares AI factions, and units of kind 2 and
// factions at AI level 4 are spared under any setting.
int32_t TUnit::ApplyAttrition(TRegion* region) {
    TFaction* faction = GetFaction();
    if (HardAttrition == 0 || GetKind() == 2 || !faction) return 0;
    if ((HardAttrition == 1 && faction->IsAIControlled()) || faction->AILevel == 4) return 0;
    if (!region) region = GetRegion();
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!region || !commons) return 0;
    const int32_t uid = region->UID;
    // Both rates begin at 100 and the modifiers are added to them in percentage points, so their
    // order does not matter; only the doubling for long turns has to come last.
    int32_t c = 100; // cohesion percent
    int32_t d = 100; // hits percent
    if (commons->HasCityScape(uid)) {
        const TStructure* city = commons->GetCity(uid);
        if (city && city->Faction && faction->IsAllyOf(city->Faction)) {
            c += cohCityScapeMod;
            d += atrCityScapeMod;
        }
    }
    const TRegionCmn* common = commons->Get(uid);
    if (common && common->Forage == 1) {
        c += cohPillagedMod;
        d += atrPillagedMod;
    }
    // Harshness raises or lowers the hits rate alone, and fatigue the cohesion rate alone.
    if (const TWeather* weather = world->Weather()) {
        const int32_t harshness = weather->GetWeatherHarshness(uid);
        if (harshness == 1) d += atrHarshWeaMod;
        if (harshness == 2) d += atrVHarshWeaMod;
        const int32_t fatigue = weather->GetFatigueLevel(uid);
        if (fatigue == 1) c += cohHarshWeaMod;
        if (fatigue == 2) c += cohVHarshWeaMod;
    }
    const int32_t loyalty = region->GetCurrentLoyalty();
    c += RoundPercentOf(loyalty, cohLoyaltyMod);
    d += RoundPercentOf(loyalty, atrLoyaltyMod);
    const TFaction* loyal = commons->GetLoyalFaction(uid);
    if (loyal && faction->IsEnemyOf(loyal)) {
        int32_t supplyLoss = 0, scorched = 0, depotBurn = 0, fortBurn = 0, villageBurn = 0;
        loyal->GetScorchEarthInfos(supplyLoss, scorched, depotBurn, fortBurn, villageBurn);
        c += RoundPercentOf(scorched, cohScorchedEarthMod);
        d += RoundPercentOf(scorched, atrScorchedEarthMod);
    }
    if (UGlobVar::NumTurnsInRow >= 4) {
        c *= 2;
        d *= 2;
    }
    int32_t losses = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        const TModel* model = element->GetModel();
        if (!model) continue;
        const double days = UGlobProc::DaysPerTurn;
        // A base of 10 at 150 percent over 15 days gives 2.25 before rounding. A negative base
        // counts as 0.
        const int32_t r =
            UGlobProc::RandomRound(std::max(0, model->BaseCohLoss) / 100.0 * c / 100.0 * days);
        // Unlike the cohesion loss this scales with the element's current hits, so a weakened
        // element loses fewer: a base of 100 at 100 percent over 15 days takes 1.5 from 10 hits
        // before rounding.
        const int32_t v =
            UGlobProc::RandomRound(std::max(0, model->BaseAttrition) / 10000.0 * d / 100.0 * element->Hits * days);
        if (r > 0) {
            element->ApplyAttritionCohesion(r, true, true);
            ++losses;
        }
        if (v > 0) {
            element->ApplyAttritionHits(v, true, true);
            // Attrition wears troops down but never destroys them.
            if (element->Hits < 1) element->SetHits(1);
            ++losses;
        }
    }
    if (losses > 0) ResetCaches();
    return losses;
}
