// Whether a faction's side stays in a battle round: no power left, the side
// routing, an automatic retreat on the hits taken, or a retreat will rolled
// from the power ratio, the structure, ammunition and entrenchment.
#include "factions/UFaction.h"

#include "affairs/UBattleSummary.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace UFactionStance {

// The results CheckCombatStance can return. StanceStay is also its starting value, so an early
// return that sets nothing leaves the side in battle.
constexpr int32_t StanceRetreat = 0, StanceAutoRetreat = 1, StanceStay = 2, StanceRout = 5;
constexpr int32_t BattleLogChannel = 2;
using UGroup::OrderAmbush;
constexpr int32_t PassivePosture = 2, DefensivePosture = 1;
constexpr int32_t AmmunitionSupply = 1;
// A hit inflicted is worth two points of power at this percentage: 30 hits add 60, subject to the
// cap where the bonus is applied.
constexpr double InflictedPowerPercent = 200.0;
constexpr int32_t TrenchKeptPercent = 85;

void StanceLine(const TLogValues& values, int32_t severity = 0) {
    UProfiler::WriteLog(values, severity, false, false, BattleLogChannel);
}

int32_t RoundStance(double value) { return int32_t(std::nearbyint(value)); }

std::string TwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A null faction or one without a battle summary counts as zero hits, so callers need no test of
// their own.
int32_t HitsInflicted(const TFaction* faction) {
    const TBattleSummary* summary = faction ? faction->BattleSummary.get() : nullptr;
    return summary ? summary->FireHitsInflicted + summary->AssaultHitsInflicted : 0;
}

// The faction's stacks in its own record of the region, in record order.
std::vector<TGroup*> StacksIn(const TFaction& faction, int32_t regionUID) {
    // The pointers are borrowed from the region record and the vector owns nothing. Without a
    // record of the region the result is empty, which the callers' loops and averages must
    // tolerate.
    std::vector<TGroup*> stacks;
    if (const TRegion* record = faction.GetRegions().Fetch(regionUID, false))
        for (int32_t g = 0; g < record->GetGroups().Count(); ++g) stacks.push_back(record->GetGroups().Get(g));
    return stacks;
}

// One retreat decision: counted in the faction's summary and, once per
// distinct opponent of its fighting stacks, in that opponent's.
void CountRetreat(TFaction& faction, const std::vector<TGroup*>& stacks) {
    if (faction.BattleSummary) ++faction.BattleSummary->AutoRetreats;
    std::vector<int32_t> counted;
    const TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
    for (const TGroup* group : stacks) {
        const int32_t opponent = group->TargetFactionUID;
        // A target of -1 means the stack fights nobody. Stacks aimed at factions 4, 4 and 7 add
        // one caused retreat to 4 and one to 7, not two to 4.
        if (opponent == -1 || std::find(counted.begin(), counted.end(), opponent) != counted.end()) continue;
        counted.push_back(opponent);
        if (TFaction* other = factions ? factions->GetFactionByUID(opponent, false) : nullptr;
            other && other->BattleSummary)
            ++other->BattleSummary->RetreatsCaused;
    }
}

} // namespace UFactionStance

int32_t TFaction::CheckCombatStance(int32_t regionUID, int32_t round) {
    using namespace UFactionStance;
    // The lambda below captures this by reference. A return inside the lambda only leaves the
    // lambda, so the answer must be stored here first.
    int32_t result = StanceStay;
    UProfiler::GuardedCall("TFaction.CheckCombatStance", [&] {
        TGameSim* world = UGameSim::GameSim;
        TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
        // With the retreat rule off, without region data, or in the tutorial scenario up to round
        // 0, the side stays and nothing is logged.
        if (!USettings::RetreatRule || !commons || (world->TutorialScenario && round <= 0)) return;
        const TRegionCmn* common = commons->Get(regionUID);
        const TRegionDef* def = common ? common->GetDef() : nullptr;
        StanceLine({"Checking combat stance for", GetName(), "in region", regionUID, def ? def->Name : std::string()});

        int32_t facPower = commons->GetFactionBattlePower(UID, regionUID);
        int32_t oppPower = commons->GetPowerTargetingFaction(UID, regionUID);
        int32_t hitsTaken = 0;
        TIntList present;
        // The hits taken are the sum of the inflicted totals of the enemies present, so a faction
        // in the region that is not an enemy adds nothing.
        commons->GetFactionWithUnitsList(-1, regionUID, true, false, present);
        for (int32_t i = 0; i < present.Count(); ++i)
            if (const TFaction* other = world->Factions()->GetFactionByUID(present.GetValue(i), false);
                other && IsEnemyOf(other))
                hitsTaken += HitsInflicted(other);

        const std::vector<TGroup*> stacks = StacksIn(*this, regionUID);
        int64_t totalHits = 0;
        double cohesionSum = 0.0;
        for (TGroup* group : stacks) {
            const int32_t combat = group->GetTotalHits(true);
            const int32_t other = group->GetTotalHits(false) - combat;
            // Hits outside the combat count are scaled by the support coefficient. With 40 combat
            // hits, 20 others and a coefficient of 50, the stack weighs 40 + 10 = 50.
            const int32_t weighted = combat + RoundStance(other * double(USettings::cbtSupportCoeffAutoRet) / 100.0);
            totalHits += weighted;
            cohesionSum += double(group->GetCohesionPercent()) * weighted;
        }
        // The mean is weighted by hits: 50 hits at 80% and 150 at 40% give (4000 + 6000) / 200 =
        // 50. The floor of 1 on the divisor covers a side without stacks, whose average is then 0.
        const int32_t averageCohesion = RoundStance(cohesionSum / double(std::max<int64_t>(1, totalHits)));
        TSubUnit* chief = commons->GetFactionBattleCommander(UID, regionUID);

        // The hits bonus can at most double a side's power. Power 100 with 30 hits inflicted
        // becomes 160, and with 80 hits it stops at 200. Because the cap is the power itself, zero
        // stays zero and a negative stays negative, so the tests that follow still see those
        // cases.
        facPower += std::min(facPower, RoundStance(HitsInflicted(this) * InflictedPowerPercent / 100.0));
        oppPower += std::min(oppPower, RoundStance(hitsTaken * InflictedPowerPercent / 100.0));
        // Negative power is an error state: it is logged at severity 3 both to the battle channel
        // and to the default one, and the side stays.
        if (facPower < 0 || oppPower < 0) {
            const TLogValues line{"TFaction.CheckCombatStance: Erroneous logic, FacPower", facPower, "OppPower:",
                                  oppPower};
            StanceLine(line, 3);
            UProfiler::WriteLog(line, 3);
            return;
        }
        // Tested before the enemy's power, so when both sides stand at zero this one retreats.
        // Past the two zero tests both powers are above zero, which the ratio further down needs
        // for its division.
        if (facPower == 0) {
            StanceLine({"Retreating from this battle (we are at 0 power)."});
            CountRetreat(*this, stacks);
            result = StanceRetreat;
            return;
        }
        if (oppPower == 0) {
            StanceLine({"No need to retreat from this battle (enemy at 0 power)."});
            return;
        }

        // Only stacks with a target enter the power, ammunition and trench averages. The rout
        // weights just below still cover the whole side.
        std::vector<TGroup*> fighting;
        for (TGroup* group : stacks)
            if (group->TargetFactionUID != -1) fighting.push_back(group);
        if (USettings::rulCohesion) {
            int32_t total = 0, routing = 0;
            for (TGroup* group : stacks) {
                // A stack without combat units still weighs 1, so it has a say in the majority
                // test.
                const int32_t weight = std::max(1, group->CountCombatUnits(true));
                total += weight;
                // The rout test is made only for stacks with a target, but a stack already
                // withdrawing from before is counted as routing whether or not it was tested.
                if (group->TargetFactionUID != -1 && !group->PassesRoutTest()) {
                    group->Withdrawing = true;
                    StanceLine({"Stack:", group->UID, group->GetName(), "is routing"});
                }
                if (group->Withdrawing) routing += weight;
            }
            // The side routs on a strict majority: with a total of 8 it takes 5, with a total of 7
            // it takes 4.
            if (routing > total / 2) {
                StanceLine({"Side:", int32_t(UID), GetName(), "is routing!"});
                // The first fighting stack is marked as withdrawing even if it passed its own rout
                // test.
                if (!fighting.empty()) fighting.front()->Withdrawing = true;
                Routed = true;
                CountRetreat(*this, stacks);
                result = StanceRout;
                return;
            }
        }

        // The commander's retreat will comes from the stack that holds his unit. Without such a
        // stack the will is 100, which changes nothing where it is used as a percentage.
        TGroup* chiefStack = chief && chief->GetUnit() ? chief->GetUnit()->GetParentGroup() : nullptr;
        const int32_t will = chiefStack ? commons->ROE_GetRetreatWill(chiefStack, round) : 100;
        // Done after the enemy's power bonus was worked out, so the commander's will bends the
        // automatic retreat and not the power ratio. 60 hits at a will of 150 count as 90.
        if (USettings::rulROE && chief) hitsTaken = RoundStance(hitsTaken * double(will) / 100.0);
        int64_t fightingPower = 0, insidePower = 0, ammoSum = 0, trenchSum = 0;
        for (TGroup* group : fighting) {
            const int32_t power = group->GetPower();
            fightingPower += power;
            if (group->InCity == 1) insidePower += power;
            // Supply, trenches and city share are weighted by stack power, so a weak stack barely
            // moves the averages.
            ammoSum += RoundStance(group->GetSupplyPercent(AmmunitionSupply) * double(power) / 100.0);
            trenchSum += int64_t(group->EntrenchLevel) * power;
        }
        // The floor of 1 keeps the divisions valid when no stack is fighting or their power is
        // zero.
        const double powerBase = double(std::max<int64_t>(1, fightingPower));
        const int32_t inCity = RoundStance(double(insidePower) * 100.0 / powerBase);

        // Better cohesion raises the number of hits the side will bear. With 200 hits, a
        // coefficient of 50, cohesion 70 and a base of 20 percent, the threshold is 200 * 120 /
        // 100 * 20 / 100 = 48, so 49 hits trigger the retreat.
        const double threshold = double(totalHits) * (USettings::cbtCohBonusrAutoRetCoeff + averageCohesion) / 100.0 *
                                 USettings::cbtBasePercentAutoRet / 100.0;
        if (hitsTaken > threshold) {
            // A side whose fighting power is wholly in the city is spared the automatic retreat,
            // but goes on to the ratio test and the roll. The share is rounded, so 99.6 percent
            // already counts as 100.
            if (inCity < 100) {
                StanceLine({"Auto retreat triggered, TotalHits remaining: ", int64_t(totalHits), "Avg Cohesion%: ",
                            averageCohesion, "Base AutoRet%: ", USettings::cbtBasePercentAutoRet, "Hits taken: ",
                            hitsTaken});
                if (chief)
                    StanceLine({"Auto retreat: Hits received altered by the CiC's ROE retreat will", chief->UID,
                                chief->GetName(), will});
                CountRetreat(*this, stacks);
                result = StanceAutoRetreat;
                return;
            }
            StanceLine({"Auto retreat deactivated, everyone in CS."});
        }

        const double ratio = double(oppPower) / double(facPower) * 100.0;
        if (ratio <= 100.0) {
            StanceLine({"Preliminary test: No need to retreat from this battle: OppPower:", oppPower, "FacPower:",
                        facPower, "."});
            return;
        }
        // The will starts as the enemy's excess over parity: a ratio of 150 gives 50. It can pass
        // 100 here, as the cap comes only after the trenches have been applied.
        double baseWill = (ratio - 100.0) * 100.0 / 100.0;
        int32_t retreatWill = 100;
        if (USettings::rulROE && chief) retreatWill = RoundStance(retreatWill * double(will) / 100.0);
        // all_of is true for an empty list, so the explicit test keeps a side without fighting
        // stacks from counting as an ambush.
        const bool ambush = !fighting.empty() && std::all_of(fighting.begin(), fighting.end(), [](const TGroup* g) {
            return g->HasSpecOrder(OrderAmbush);
        });
        const bool passive = std::any_of(fighting.begin(), fighting.end(),
                                         [](const TGroup* g) { return g->Posture == PassivePosture; });
        // The share in the city takes away will in proportion: 100 with 40 percent inside becomes
        // 60.
        retreatWill = RoundStance(retreatWill * double(100 - inCity) / 100.0);
        StanceLine({"InCS %:", inCity, "New Retreat Will %:", retreatWill});
        // Short ammunition raises the will, since it is the divisor: 60 at 50 percent ammunition
        // becomes 120. The floor of 1 prevents a division by zero.
        const int32_t ammo = std::max(1, RoundStance(double(ammoSum) * 100.0 / powerBase));
        retreatWill = RoundStance(retreatWill / (ammo / 100.0));
        StanceLine({"Ammo %:", ammo, "New Retreat Will %:", retreatWill});
        const int32_t trench = RoundStance(double(trenchSum) / powerBase);
        StanceLine({"Weighted average of Trench levels:", trench});
        const int32_t kept = UGlobProc::CompoundPercent(TrenchKeptPercent, trench);
        // With 85 percent kept and a base will of 50 the product is 42.5, which RandomRound makes
        // whole. Capping after the trenches lets them work on the full excess first: a base of 200
        // with 60 percent kept is 120, then 100.
        int32_t finalWill = std::min(100, UGlobProc::RandomRound(kept * baseWill / 100.0));
        finalWill = std::min(100, UGlobProc::RandomRound(retreatWill * double(finalWill) / 100.0));
        // An ambush overrides the computed will: none in round 0, full in other rounds. The
        // doubling for a passive stack comes afterwards and changes neither value.
        if (ambush) finalWill = round == 0 ? 0 : 100;
        if (passive) finalWill = std::min(2 * finalWill, 100);
        StanceLine({"Power of opponents compared to us:", TwoDecimals(ratio), "%", "Base Retreat Will:",
                    TwoDecimals(finalWill), "%"});
        const int32_t roll = UGlobProc::Dice(100);
        StanceLine({"Dice rolled:", roll});
        // The comparison is strict, so a roll equal to the will means staying.
        if (finalWill > 0 && finalWill > roll) {
            StanceLine({"=> We will try to retreat"});
            CountRetreat(*this, stacks);
            result = StanceRetreat;
            return;
        }
        StanceLine({"=> We want to stay in battle"});
        for (TGroup* group : stacks) {
            // Picks a stack that was on its way out in retreat state 4 and is not withdrawing. The
            // break below ends the search, so one call calms at most one stack and the rest keep
            // their retreat.
            if (!group->Retreating || group->GetRetreatState() != 4 || group->Withdrawing) continue;
            group->Retreating = false;
            group->RetreatFromFactionUID = -1;
            group->SetPosture(DefensivePosture);
            StanceLine({group->GetName(), "is no longer willing to retreat, switching to Defensive posture"});
            break;
        }
    });
    return result;
}
