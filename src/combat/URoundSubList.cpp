// The round sub-list: which elements each side commits to a combat round,
// within the frontage of its stacks' battleground, and the round record of
// each committed element (its rate of fire and initiative after disorder,
// the quality check, surprise and ambush).
#include "combat/UBattleEngine.h"

#include "affairs/UBattleLog.h"
#include "affairs/UBattleSummary.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UModel.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace URoundSubList {

// The offer weight is doubled, then halved for a routing element, and never leaves GetOfferWeight
// above the cap of 255.
constexpr int32_t WeightPercent = 200, RoutingPercent = 50, WeightCap = 255;
constexpr int32_t LineLeaderFactor = 25, SupportLeaderFactor = 10;
constexpr int32_t SurprisePercent = 150, FailedAmbushPercent = 75;
// Bounds of the initiative before its final rounding, applied after surprise and disorder have
// changed it.
constexpr double InitiativeLow = 3, InitiativeHigh = 15;
constexpr int32_t QualityDie = 10;
constexpr int32_t FrontageAbilityKind = 3, LeaderAppliance = 3;
// The posture picks which parameter of a frontage ability is read: 15 in offensive posture, 16 in
// any other.
constexpr int32_t OffensiveFrontageParam = 15, DefensiveFrontageParam = 16;
constexpr int32_t FrontageLevelStep = 5;
constexpr int32_t SubListOffensive = 0, SubListPassive = 2;
using UGroup::OrderAmbush;
constexpr int32_t LeaderSupportSubType = 5;
constexpr int32_t CommittedField = 9;

// In the default rounding mode ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t NearestEven(double value) { return int32_t(std::nearbyint(value)); }

// Gives null for a negative or too large uid and before the definitions are loaded, so callers
// must test the result.
const TTerrainDef* TerrainOf(int32_t uid) {
    TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    return terrains && uid >= 0 && uid < terrains->Count() ? terrains->Get(uid) : nullptr;
}

// Families whose elements weigh 1 and wait in the reserve bag: leaders,
// staffs and the two non-combat families.
bool IsReserveFamily(int32_t family) {
    // An element without a model is passed in as family -1, which is not in this set, so it is
    // weighed like an ordinary combat element.
    return family == 0 || family == 11 || family == 12 || family == 73 || family == 74;
}

// The best valid frontage value of the commander's frontage abilities for
// the posture; 0 when none is valid.
int32_t FrontageValueOf(TSubUnit* commander, bool offensive) {
    if (!commander) return 0;
    std::vector<TAbiSubU*> abilities;
    commander->GetAbilities(LeaderAppliance, FrontageAbilityKind, true, &abilities);
    int32_t best = 0;
    for (const TAbiSubU* ability : abilities) {
        if (!ability->Def) continue;
        const int32_t value = ability->Def->GetParam(offensive ? OffensiveFrontageParam : DefensiveFrontageParam);
        // 0 and 100 both count as no value and are skipped before the level is added. A value of
        // 100 therefore gains nothing from a high ability level.
        if (value == 0 || value == 100) continue;
        // Each effective level above the first adds 5 points: a value of 110 at level 3 counts as
        // 110 + 5 * 2 = 120.
        const int32_t counted = value + FrontageLevelStep * (ability->EffLevel - 1);
        // The test for 0 lets the first valid value in whatever its size; later ones must beat it.
        if (best == 0 || counted > best) best = counted;
    }
    return best;
}

// The faction's summary; nothing without.
TBattleSummary* SummaryOf(TFaction* faction) { return faction ? faction->BattleSummary.get() : nullptr; }

} // namespace URoundSubList

// Returns the element's weight for the random draw and sets reserve to tell the caller which bag
// it belongs in. The steps round one after another, so changing their order can change the result.
int32_t TBattleEngine::GetOfferWeight(TSubUnit* element, int32_t weather, bool& reserve) {
    using namespace URoundSubList;
    const TModel* model = element->GetModel();
    const int32_t family = model ? model->Family : -1;
    const TFaction* faction = element->GetFaction();
    const bool guard = element->HasAttribute("*guard*");
    // Without a faction the state reads as 0, so a guard element then goes to the reserve.
    const uint8_t guardState = faction ? faction->GuardCommitState : 0;
    int32_t weight = 1;
    if (!IsReserveFamily(family)) {
        TGroup* group = element->GetGroup();
        const TTerrainDef* terrain = group ? TerrainOf(group->BattleTerrain) : nullptr;
        const int32_t cost = terrain && model ? terrain->GetDayCost(weather, model->MoveType) : 0;
        // Easy ground and many hits raise the weight. With a day cost of 5 and 8 hits it is (20 -
        // 5) * 8 / 10 = 12, which the later doubling makes 24. A cost of 20 or more still leaves a
        // factor of 1.
        weight = std::max(1, NearestEven(double(std::max(1, 20 - cost)) * element->Hits / 10));
        if (USettings::rulCohesion) weight = NearestEven(double(weight) * element->GetCohesionPercent(false) / 100);
        // Low cohesion can round the weight down to 0, so the floor of 1 is applied again.
        weight = std::max(1, weight);
    }
    weight = NearestEven(double(weight) * WeightPercent / 100);
    if (element->RoutingMark) weight = NearestEven(double(weight) * RoutingPercent / 100);
    // The guard percentage applies only in state 1. In state 0 the guard keeps its weight but
    // waits in the reserve; in any other state it is drawn at full weight.
    if (guard && guardState == 1 && faction) weight = NearestEven(double(weight) * faction->GuardCommitPercent / 100);
    weight = std::min(weight, WeightCap);
    // Zero cohesion sends an element to the reserve even when the cohesion rule is off, since that
    // rule governs only the weight.
    reserve = IsReserveFamily(family) || (guard && guardState == 0) || element->RoutingMark ||
              element->GetCohesion() == 0;
    return weight;
}

// The leader found through the region record comes first; the stack's own leader is asked only
// when that one yields no valid value. With neither, the result is 100, which leaves the capacity
// unchanged.
int32_t TBattleEngine::GetFrontagePercent(TGroup* group) {
    using namespace URoundSubList;
    const bool offensive = group->Posture == SubListOffensive;
    const TRegion* record = group->pStartRegion();
    int32_t value = FrontageValueOf(record ? record->GetLeaderByAbi(group->GetKind()) : nullptr, offensive);
    if (value == 0) value = FrontageValueOf(group->GetLeader(), offensive);
    return value == 0 ? 100 : value;
}

// Reads group->FrontagePercent, so GetRoundSubList must refresh that field before the first call
// of a round.
int32_t TBattleEngine::GetFrontageCapacity(TGroup* group, bool support, int32_t weather) {
    using namespace URoundSubList;
    const TTerrainDef* terrain = TerrainOf(group->BattleTerrain);
    // Without a battleground the capacity is 0, and any element with a positive cost is turned
    // away.
    if (!terrain) return 0;
    int32_t capacity = support ? terrain->GetSupportUnitsQuota(weather) : terrain->GetCombatUnitsQuota(weather);
    if (terrain->IsInTerrainSet())
        if (TSubUnit* commander = group->GetLeader()) {
            const int32_t k = support ? SupportLeaderFactor : LineLeaderFactor;
            const int32_t rating =
                group->Posture == SubListOffensive ? commander->GetOffensive() : commander->GetDefensive();
            // For a line element, rank 2 and rating 4 add 2 * 25 + 4 * 25 = 150. The percentage
            // below covers this bonus too: (600 + 150) at 120 percent gives 900.
            capacity += commander->GetLeaderRank() * k + rating * k;
        }
    return NearestEven(double(capacity) * group->FrontagePercent / 100);
}

// Frontage the element uses up, in the same unit as the capacity. Only offensive posture pays the
// terrain's extra percentage; the division drops the fraction, so a cost of 15 at 150 percent
// becomes 22. The product is taken in 64 bits to avoid overflow.
int32_t TBattleEngine::GetCommitCost(TSubUnit* element, int32_t weather) {
    using namespace URoundSubList;
    TGroup* group = element->GetGroup();
    if (!group) return element->GetTerrainDays(-1, weather);
    int32_t cost = element->GetTerrainDays(group->BattleTerrain, weather);
    if (group->Posture == SubListOffensive)
        if (const TTerrainDef* terrain = TerrainOf(group->BattleTerrain))
            cost = int32_t(int64_t(cost) *
                           (element->IsSupport() ? terrain->GetSupportUnitsOffCost(weather)
                                                 : terrain->GetCombatUnitsOffCost(weather)) /
                           100);
    return cost;
}

// Builds the list and its records when build is true: guard states, offer weights, frontage
// percentages, the commitment draw, then one record per listed element. infos and list run in
// parallel, so infos[i] belongs to list[i].
void TBattleEngine::GetRoundSubList(const std::vector<TFaction*>& factions, const std::vector<TSubUnit*>& elements,
                                    bool build, int32_t rangeStep, int32_t weather, int32_t round,
                                    int32_t regionUID, const TTerrainDef* battleground,
                                    std::vector<std::unique_ptr<TSUBattleInfos>>& infos,
                                    std::vector<TSubUnit*>& list) {
    using namespace URoundSubList;
    list.clear();
    infos.clear();
    if (!build) {
        // Without a build, the elements already marked as selected are returned in battle order,
        // not in draw order, and infos stays empty.
        for (TSubUnit* element : elements)
            if (element->SelectedThisRound) list.push_back(element);
        return;
    }
    SetStep(103);
    for (TFaction* faction : factions) {
        // These totals run over the whole faction, while the capacity they are tested against is
        // that of the stack of the element being drawn.
        faction->LineFrontage = faction->SupportFrontage = 0;
        faction->LinesCommitted = faction->SupportsCommitted = 0;
        // This must come before the offer weights, which read the guard state. A guard released
        // here is not advanced until a later build, because of the else.
        if (faction->GuardCommitState == 0) faction->GuardCommitState = faction->CheckCommitGuard(regionUID) ? 1 : 0;
        else if (faction->GuardCommitState == 1) faction->AdvanceGuardCommit(regionUID, 1, false);
    }
    Log([&] {
        return TLogValues{"GetRound SubList", int32_t(elements.size()),
                          "SUs can be involved during this round."};
    });

    // Offer weights: the bags hold indexes into the battle elements.
    TRandomRunBag mainBag, reserveBag;
    for (size_t i = 0; i < elements.size(); ++i) {
        TSubUnit* element = elements[i];
        // Elements that may not join on this battleground enter neither bag, so they cannot be
        // drawn later.
        if (!element->MayJoinAssault(battleground)) continue;
        bool reserve = false;
        const int32_t weight = GetOfferWeight(element, weather, reserve);
        (reserve ? reserveBag : mainBag).Add(int32_t(i), weight, false);
    }

    if (GameSim && GameSim->RegionCmns())
        if (const TRegionCmn* common = GameSim->RegionCmns()->Get(regionUID))
            for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                // The percentage is stored on the stack once per build, so the commitment loop
                // need not search the leaders' abilities for each element.
                TGroup* group = common->Groups.Get(g);
                group->FrontagePercent = GetFrontagePercent(group);
            }

    // Commitment.
    while (mainBag.Count() > 0) {
        const int32_t index = mainBag.Draw(true, true);
        // When the main bag runs dry, one reserve element at a time is moved over. The choice uses
        // the reserve weights; the new weight of 1 has no effect, as the element is alone in the
        // bag. The refill stands before the checks below so that a rejected element does not end
        // the loop while reserves remain.
        if (mainBag.Count() == 0 && reserveBag.Count() > 0) mainBag.Add(reserveBag.Draw(true, true), 1, false);
        TSubUnit* element = elements[size_t(index)];
        TGroup* group = element->GetGroup();
        TFaction* faction = element->GetFaction();
        if (!group || !faction) continue;
        const bool support = element->IsSupport();
        const int32_t cost = GetCommitCost(element, weather);
        const int32_t capacity = GetFrontageCapacity(group, support, weather);
        if (!support) {
            // An element that does not fit is passed over, but the draw goes on, as a cheaper one
            // may still fit. With 880 of 900 used, a cost of 30 is refused and a cost of 20 fills
            // the frontage exactly.
            if (int64_t(faction->LineFrontage) + cost > capacity) continue;
            faction->LineFrontage += cost;
            ++faction->LinesCommitted;
        } else {
            const TModel* model = element->GetModel();
            // A leader or a support of this subtype can enter only while its faction's support
            // frontage is still 0; once another support has used some, it is refused.
            const bool refused = (element->IsLeader() || (model && model->ModelSubType == LeaderSupportSubType)) &&
                                 faction->SupportFrontage > 0;
            if (refused || int64_t(faction->SupportFrontage) + cost > capacity) continue;
            faction->SupportFrontage += cost;
            ++faction->SupportsCommitted;
        }
        list.push_back(element);
        element->SelectedThisRound = true;
        if (TUnit* unit = element->GetUnit())
            for (TFaction* holder : factions)
                if (TBattleSummary* summary = SummaryOf(holder)) {
                    // Every faction in the battle that has a summary logs the unit; own is true
                    // just for the faction the element belongs to.
                    const bool own = holder == faction;
                    summary->BattleLog.AddUnit(unit, round, own);
                    summary->BattleLog.UpdateUnitValue(unit, round, 1, CommittedField, own);
                }
    }
    if (DebugMode)
        for (TFaction* faction : factions)
            Log([&] {
                return TLogValues{"Round:",
                                  round,
                                  faction->GetName(),
                                  "is committing",
                                  faction->LinesCommitted,
                                  "Lines SUs and",
                                  faction->SupportsCommitted,
                                  "Supports SUs"};
            });

    // Round records.
    SetStep(105);
    // Elements without a stack were skipped during commitment, so group is used here without a
    // null test. The faction is still tested.
    for (TSubUnit* element : list) {
        TSUBattleInfos& info = *infos.emplace_back(std::make_unique<TSUBattleInfos>());
        TGroup* group = element->GetGroup();
        TFaction* faction = element->GetFaction();
        const TBattleBonusAbiDesc& bonusRecord =
            group->GetBattleBonuses(battleground ? battleground->UID : -1, element, nullptr);
        // The stack's result record is overwritten by its next call.
        const int32_t bonusROF = bonusRecord.ROF, bonusInit = bonusRecord.Init;

        int32_t disorder = group->GetBaseStackCmdPenalty();
        // An inactive stack with a leader, not passive and with InCity other than 1, suffers at
        // least the control missing in its region: control 30 gives 70, and no region record gives
        // 100.
        if (group->GetLeader() && !group->IsActive() && group->Posture != SubListPassive && group->InCity != 1) {
            const TRegion* record = group->pStartRegion();
            disorder = std::max(disorder, 100 - (record ? record->GetControl() : 0));
        }
        // The faction's limit comes last so that it bounds both sources of disorder: a penalty of
        // 70 under a limit of 35 becomes 35.
        if (faction) disorder = std::min(disorder, faction->GetMaxStackCmdPenalty());

        info.RoundROF = element->GetROF(rangeStep) + bonusROF;
        // Disorder costs at most one point and cannot bring the rate below 1. The die is rolled
        // only when both earlier tests pass, so reordering them would change the sequence of
        // random numbers.
        if (disorder > 0 && info.RoundROF > 1 && UGlobProc::Dice(100) <= disorder) --info.RoundROF;
        // The quality check has no such floor: a rate of 1 drops to 0. A failure is counted in the
        // element's own faction summary and, if the stack has a target, in the opponent's.
        if (!element->PassesTQTest()) {
            --info.RoundROF;
            if (TBattleSummary* summary = SummaryOf(faction)) ++summary->OwnMissedChecks;
            if (group->TargetFactionUID != -1)
                if (TBattleSummary* summary = SummaryOf(group->GetFightAgainstFaction())) ++summary->OppMissedChecks;
        }

        double initiative = double(element->GetInitiative(rangeStep)) + bonusInit;
        // Surprise matters only in the opening round. Without an opponent or a target stack the
        // counter value stays 0, so any positive rating then succeeds.
        if (round == 0) {
            int32_t counter = 0;
            TFaction* opponent = group->TargetFactionUID != -1 ? group->GetFightAgainstFaction() : nullptr;
            if (!opponent) {
                UProfiler::WriteLog({"No counter surprise calculated while checking", group->GetName()}, 1);
            } else if (const TGroup* target = opponent->GetGroupByUID(group->TargetGroupUID, true)) {
                counter = target->Awareness;
            }
            // The rating must exceed the target's awareness; a tie fails. Success raises an
            // initiative of 8 to 12.
            if (counter < group->AmbushRating) {
                initiative = SurprisePercent * initiative / 100;
                if (DebugMode)
                    Log([&] {
                        return TLogValues{"Surprising/Ambushing enemy", element->GetName(),
                                          "initiative:", NearestEven(initiative)};
                    });
            } else if (group->AmbushRating < 0 && group->HasSpecOrder(OrderAmbush)) {
                initiative = FailedAmbushPercent * initiative / 100;
                if (DebugMode)
                    Log([&] {
                        return TLogValues{"Failed to ambush enemy", element->GetName(),
                                          "initiative:", NearestEven(initiative)};
                    });
            } else if (group->AmbushRating > 0 && DebugMode) {
                Log([&] {
                    return TLogValues{"Not enough surprise for group",
                                      group->UID,
                                      group->GetName(),
                                      "Surprise %:",
                                      group->AmbushRating,
                                      "against CounterSurp of (%):",
                                      counter};
                });
            }
        }
        // This roll is separate from the one for the rate of fire, so disorder may hit either,
        // both or neither. At disorder 30 an initiative of 12 falls to 70 * 12 / 100 = 8.4.
        if (disorder > 0 && UGlobProc::Dice(100) <= disorder) initiative = (100 - disorder) * initiative / 100;
        // Clamping last lets disorder work on the full surprise value: 12 raised to 18 and cut by
        // 30 percent gives 12.6, where an earlier clamp to 15 would have left 10.5.
        initiative = std::min(InitiativeHigh, std::max(InitiativeLow, initiative));
        info.RoundInitiative = UGlobProc::RandomRound(initiative);

        if (DebugMode) {
            const TTerrainDef* ground = TerrainOf(group->BattleTerrain);
            Log([&] {
                return TLogValues{faction ? faction->GetFactionTag() : std::string(),
                                  element->UID,
                                  element->GetName(),
                                  element->IsSupport() ? "[Support]" : "[Line]",
                                  "Round ROF:",
                                  info.RoundROF,
                                  "Round Initiative:",
                                  info.RoundInitiative,
                                  "BattleGround:",
                                  ground ? ground->Name : std::string()};
            });
        }
    }
}
