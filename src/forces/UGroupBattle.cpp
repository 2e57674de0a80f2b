// What the battle engine and the turn host ask a stack in battle: the
// battle bonuses its abilities give each element, its commander's factor,
// its bombardment value, the damage it absorbs unit by unit, its leaders'
// deaths in battle, its troop quality and a few totals; and the units'
// average protection that steers where protected damage falls.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URound.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t BattleAbilityKind = 0;
constexpr int32_t SelfAppliance = 0, StackAppliance = 2, LeaderAppliance = 3;
constexpr int32_t AttackTypeAbilityKind = 7;
// A percentage grows by ten percent of its base value for each level above the first, while a
// point value gains one for every two levels.
constexpr int32_t LevelStepPercent = 10, LevelPointDivisor = 2;
// Units of sub type 5 pay supply to soak up attrition hits and are left out of the average fire
// modifier; sub type 4 is picked first for protected damage and profits from the full entrenchment
// level.
constexpr int32_t SupplySubType = 5, ProtectedSubType = 4;
constexpr int32_t SupplyPerAbsorbedHit = 5;
constexpr int32_t CohesionAbsorbChance = 50, CohesionAbsorbCost = 5;
// A quality of 5 is neutral: each point above or below it shifts the bombardment value by five
// percent.
constexpr int32_t TQBase = 5, TQFactorPercent = 5;
constexpr int32_t AmmoShortPercent = 50, SupplyBonusPercent = 110, BombardSpread = 50;
constexpr int32_t LongRange = -4;
constexpr int32_t HostLogChannel = 1;

using URound::NearestEven;

// A percentage parameter at the ability's level: 100 stays 100.
int32_t LevelPercent(int32_t p, int32_t level) {
    // Zero and negative parameters mean "no effect" and become 100, so that multiplying by them
    // later changes nothing.
    if (p <= 0 || p == 100) return 100;
    // The step is linear on the base value, not compounded: 120 at level 3 gives 120 + 120 * 2 *
    // 10 / 100 = 144. A value below 100 also rises, so 80 at level 3 gives 96, a milder penalty.
    return p + p * (level - 1) * LevelStepPercent / 100;
}

// A point parameter at the ability's level: 0 stays 0.
int32_t LevelPoints(int32_t p, int32_t level) {
    // Integer division makes the gain come at odd levels: 2 stays 2 at level 2, becomes 3 at level
    // 3 and 4 at level 5. A negative parameter is raised towards zero in the same way.
    return p != 0 ? p + (level - 1) / LevelPointDivisor : 0;
}

// A landing or crossing percentage, lowered by the level.
int32_t LevelReducedPercent(int32_t p, int32_t level) {
    // Here the level is subtracted as points, not as a share: 50 at level 5 gives 48. The floor of
    // 0 keeps a high level from turning the percentage negative.
    return p > 0 && p != 100 ? std::max(0, p - (level - 1) / LevelPointDivisor) : 100;
}

// Turns one ability into a descriptor with its level already worked in, so later steps need only
// the numbers. The two charge modifiers are taken as they are, without a level step. The
// descriptor keeps a plain pointer to the definition, which must therefore outlive it. An owner of
// -1 marks a bonus for the whole stack, another value the UID of the one unit it serves.
void FillDescriptor(TBattleBonusAbiDesc& d, const TAbiSubU& ability, int32_t owner) {
    const TAbiDef& def = *ability.Def;
    const int32_t level = ability.EffLevel;
    d.Reset();
    d.OffFire = LevelPercent(def.Params[0], level);
    d.DefFire = LevelPercent(def.Params[1], level);
    d.Init = LevelPoints(def.Params[2], level);
    d.ROF = LevelPoints(def.Params[3], level);
    d.ProtBonus = LevelPoints(def.Params[4], level);
    d.TQBonus = LevelPoints(def.Params[5], level);
    d.Assault = LevelPercent(def.Params[6], level);
    d.LandingPerc = LevelReducedPercent(def.Params[11], level);
    d.CrossingPerc = LevelReducedPercent(def.Params[12], level);
    d.ChargerMod = def.Params[13];
    d.CChargeMod = def.Params[14];
    d.Ability = &def;
    d.OwnerID = owner;
}

// Reads the ability's UID and name through the pointer, so the descriptor must have been filled
// first.
void LogDescriptor(const TBattleBonusAbiDesc& d, const std::string& label, int32_t channel) {
    const std::string source = label + " [" + std::to_string(d.Ability->UID) + "/" + d.Ability->Name + "]";
    UProfiler::WriteLog({source, "Off:", d.OffFire, "Def:", d.DefFire, "Aslt:", d.Assault, "Init:", d.Init}, 0,
                        true, false, channel);
    UProfiler::WriteLog({"--->", "ROF:", d.ROF, "Prot:", d.ProtBonus, "Disc(TQ):", d.TQBonus}, 0, true, false,
                        channel);
    UProfiler::WriteLog({"--->", "LandingPerc:", d.LandingPerc, "CrossingPerc:", d.CrossingPerc,
                         "ChargerMod:", d.ChargerMod, "CChargeMod:", d.CChargeMod},
                        0, true, false, channel);
}

// The Param0 of the element's best own attack-type ability; nothing without one.
bool AttackTypeOf(TSubUnit& element, int32_t& type) {
    // The type is written only on success; callers must test the result before they use it.
    const TAbiSubU* best = element.GetBestAbility(SelfAppliance, AttackTypeAbilityKind);
    if (!best || !best->Def) return false;
    type = best->Def->Params[0];
    return true;
}

// The descriptor holds for the element (and the opposing one) on the terrain.
bool DescriptorHolds(const TBattleBonusAbiDesc& d, const TGroup& group, int32_t terrain, TSubUnit& element,
                     TSubUnit* opponent) {
    const TAbiDef& def = *d.Ability;
    // A unit-bound descriptor serves only elements of the unit that brought it.
    if (d.OwnerID != -1 && d.OwnerID != element.GetUnitUID()) return false;
    if (def.Params[9] == 1 && group.EntrenchLevel <= 0) return false;
    if (def.Params[10] == 1 && group.InCity != 1) return false;
    int32_t type = 0;
    // A parameter of -1 accepts any attack type. Otherwise an element without an attack-type
    // ability fails, just like one with a different type.
    if (def.Params[8] != -1 && (!AttackTypeOf(element, type) || type != def.Params[8])) return false;
    // Conditions on the enemy are tested only when an opponent is given. Callers that pass null,
    // as the bombardment and the average protection do, get such bonuses without that test.
    if (opponent && def.Params[7] != -1 && (!AttackTypeOf(*opponent, type) || type != def.Params[7])) return false;
    if (def.HasStrParam6() && !element.MatchesAttributes(def.GetStrParam6())) return false;
    const TModel* model = element.GetModel();
    // The lists are matched against the model, so an element without one gets no bonus at all.
    if (!model || !def.IsInListParams1(model->ModelSubType) || !def.IsInListParams3(model->Family)) return false;
    if (opponent) {
        const TModel* other = opponent->GetModel();
        if (!other || !def.IsInListParams2(other->ModelSubType)) return false;
    }
    // A terrain of -1 means that none is known, and the terrain list is then not consulted.
    return terrain == -1 || def.IsInListParams(terrain);
}

// Percentages multiply and points add up. The division truncates at each step: a result of 115
// combined with another 115 gives 132, not 132.25. The result must have been reset before the
// first call, since its old values are the starting point.
void Combine(TBattleBonusAbiDesc& result, const TBattleBonusAbiDesc& d) {
    result.OffFire = result.OffFire * d.OffFire / 100;
    result.DefFire = result.DefFire * d.DefFire / 100;
    result.Assault = result.Assault * d.Assault / 100;
    result.LandingPerc = result.LandingPerc * d.LandingPerc / 100;
    result.CrossingPerc = result.CrossingPerc * d.CrossingPerc / 100;
    result.Init += d.Init;
    result.ROF += d.ROF;
    result.ProtBonus += d.ProtBonus;
    result.TQBonus += d.TQBonus;
    result.ChargerMod += d.ChargerMod;
    result.CChargeMod += d.CChargeMod;
}

// Null while no game world exists; callers have to test for it.
TRegionCmns* Commons() {
    TGameSim* world = UGameSim::GameSim;
    return world ? world->RegionCmns() : nullptr;
}

// Falls back to weather 0 when there is no world or no weather object, so terrain lookups still
// get an index.
int32_t WeatherOf(int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    const TWeather* weather = world ? world->Weather() : nullptr;
    return weather ? weather->GetWeather(region) : 0;
}

// The UID doubles as the index into the definitions, hence the range check; an unknown terrain
// yields null rather than a bad access.
const TTerrainDef* TerrainOf(int32_t uid) {
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    if (!terrains || uid < 0 || uid >= terrains->Count()) return nullptr;
    return terrains->Get(uid);
}

// The fire range kind of a distance: within the model's range short, beyond long.
bool HoldsElement(const TUnit& unit, int32_t uid) {
    // Elements are compared by UID and not by address, so the test can still be made after a unit
    // has been split.
    for (int32_t e = 0; e < unit.Count(); ++e)
        if (unit.GetSubUnit(e)->UID == uid) return true;
    return false;
}

// Calls f for every element of every unit of the stack.
template <typename F>
void ForEachElement(const TGroup& group, F f) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) f(*unit->GetSubUnit(e));
    }
}

} // namespace

// ---- Battle bonuses ------------------------------------------------------------------------------------

void TGroup::CalcBattleBonuses(int32_t channel) {
    // Rebuilds the stack's descriptor list from scratch; GetBattleBonuses only reads that list, so
    // this must run first and again whenever leaders, units or abilities have changed. The order
    // of entry matters, because among stack-wide descriptors of one family the earlier is looked
    // at first: own leader, then group, then the region's leader. A channel of -1 keeps it silent.
    UProfiler::GuardedCall("TGroup.CalcBattleBonuses", [&] {
        FBattleBonuses.clear();
        if (channel != -1)
            UProfiler::WriteLog({"Checking Battle Abilities given by", std::to_string(UID) + " " + GetName()}, 0,
                                true, false, channel);
        auto append = [&](const std::vector<TAbiSubU*>& abilities, const std::string& label, int32_t owner) {
            for (const TAbiSubU* ability : abilities) {
                // GetBattleBonuses and the log follow the definition pointer, so an ability
                // without one is not entered.
                if (!ability->Def) continue;
                auto d = std::make_unique<TBattleBonusAbiDesc>();
                FillDescriptor(*d, *ability, owner);
                if (channel != -1) LogDescriptor(*d, label, channel);
                FBattleBonuses.push_back(std::move(d));
            }
        };
        std::vector<TAbiSubU*> list;
        TSubUnit* leader = GetLeader();
        if (leader) {
            GetLeaderAbilities(BattleAbilityKind, list, nullptr);
            append(list, leader->GetName(), -1);
        }
        GetGroupAbilities(BattleAbilityKind, list, nullptr);
        append(list, "Group Lvl", -1);
        const TRegion* region = pStartRegion();
        TSubUnit* senior = region ? region->GetLeaderByAbi(GetKind()) : nullptr;
        // The region's leader for this kind of stack may be the stack's own leader, whose
        // abilities are in the list already; he is skipped so that they are not entered again
        // under another label.
        if (senior && senior != leader) {
            senior->GetAbilities(LeaderAppliance, BattleAbilityKind, true, &list);
            append(list, "CiC - Leader " + senior->GetName(), -1);
            senior->GetAbilities(StackAppliance, BattleAbilityKind, true, &list);
            append(list, "CiC - Group " + senior->GetName(), -1);
        }
        // Unit abilities carry the unit's UID as owner, which later confines them to that unit's
        // elements.
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            unit->GetRegionAbilities(BattleAbilityKind, list, nullptr);
            append(list, "Unit " + unit->GetName(), unit->UID);
        }
    });
}

// Answers with a reference to one result object held by the stack, which the next call resets and
// refills. Use or copy the values before asking for another element. A null element is logged and
// gets the freshly reset result.
TBattleBonusAbiDesc& TGroup::GetBattleBonuses(int32_t terrain, TSubUnit* element, TSubUnit* opponent) {
    FBattleResult.Reset();
    if (!element) {
        UProfiler::WriteLog({"TGroup.GetBattleBonuses", "Uninitialized Owned SU"}, 3);
        return FBattleResult;
    }
    UProfiler::GuardedCall(
        "TGroup.GetLeaderBattleBonuses",
        [&] {
            std::array<bool, TAbiDefs::FamilyCount> claimed{};
            // Unit-bound descriptors are gone through before the stack-wide ones, and at most one
            // descriptor of a family is combined into the result.
            for (const bool unitBound : {true, false}) {
                for (const auto& d : FBattleBonuses) {
                    if ((d->OwnerID != -1) != unitBound || !d->Ability) continue;
                    // The clamp keeps the index inside the array; families outside the range share
                    // the first or the last slot.
                    const size_t family = size_t(std::clamp(d->Ability->Family, 0, TAbiDefs::FamilyCount - 1));
                    if (claimed[family]) continue;
                    claimed[family] = true;
                    if (DescriptorHolds(*d, *this, terrain, *element, opponent)) Combine(FBattleResult, *d);
                }
            }
        },
        3, [&] { return TLogValues{element->GetName(), opponent ? opponent->GetName() : std::string()}; });
    return FBattleResult;
}

TUnit* TGroup::GetLargestUnit() const {
    TUnit* largest = nullptr;
    int32_t most = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        const int32_t hits = unit->GetTotalHits(false);
        // The first unit is taken even with no hits, so null comes back only for an empty stack.
        // On a tie the earlier unit stays.
        if (!largest || hits > most) largest = unit, most = hits;
    }
    return largest;
}

// A percentage that joins the stack's command penalty with the leader's rating for the present
// posture. With a penalty of 10, a rating of 4 and a bonus of 5 per point it is 90 * (4 * 5 + 100)
// / 100 = 108. Without a leader it stays at 100, and the penalty is not worked in.
int32_t TGroup::GetLeaderCombatFactor() {
    int32_t factor = 100;
    UProfiler::GuardedCall("TGroup.GetLeaderCombatFactor", [&] {
        TSubUnit* leader = GetLeader();
        if (!leader) return;
        const int32_t rating = Posture == 0 ? leader->GetOffensive() : leader->GetDefensive();
        factor = NearestEven((100.0 - GetBaseStackCmdPenalty()) * (rating * USettings::cbtLeaderBonus + 100) / 100);
    });
    return factor;
}

const TTerrainDef* TGroup::GetBattleTerrain(bool breachLowers, int32_t& level) {
    // The battle fights a city at level 1 and, when asked, a breached fort too.
    const TTerrainDef* terrain = GetBattleTerrain(level);
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    // Only fort terrain keeps the level set by the lookup above. Other terrain, and a missing one,
    // is fought at level 1.
    if (!terrain || !terrains || terrain != terrains->FortTerrain) {
        level = 1;
        return terrain;
    }
    if (breachLowers) {
        const TRegionCmns* commons = Commons();
        const TStructure* fort = commons ? commons->GetFort(StartSubSpace) : nullptr;
        if (fort && fort->IsBreached()) level = 1;
    }
    return terrain;
}

// ---- Bombardment ----------------------------------------------------------------------------------------

int32_t TGroup::GetDamageCapabilityAtRange(int32_t range, int32_t filter, bool force, bool spread, bool useAmmo) {
    int32_t total = 0;
    UProfiler::GuardedCall("TGroup.GetDamageCapabilityAtRange", [&] {
        const bool land = GetKind() != 2;
        // A land stack outside a city must be dug in deep enough to bombard, or the result is 0.
        // Fleets and forced calls skip this gate.
        if (!force && land && InCity != 1 && EntrenchLevel < USettings::bmbMinEntrenchLevel) return;
        CalcBattleBonuses(-1);
        int32_t level = 1;
        const TTerrainDef* terrain = GetBattleTerrain(false, level);
        const int32_t terrainUID = terrain ? terrain->UID : -1;
        const int32_t weather = WeatherOf(StartSubSpace);
        const bool offensive = Posture == 0;
        const double penalty = 100.0 - GetBaseStackCmdPenalty();
        const int32_t factor = GetLeaderCombatFactor();
        bool supplied = land && CountSupplyUnits() > 0;
        // In a city, one stack of the same faction with combat or supply units is enough to count
        // as supplied. The loop does not leave out this stack itself, so its own combat units can
        // satisfy it.
        if (!supplied && InCity == 1)
            if (const TRegion* region = pStartRegion())
                for (int32_t g = 0; g < region->GetGroups().Count() && !supplied; ++g) {
                    TGroup* other = region->GetGroups().Get(g);
                    supplied = other->FactionUID == FactionUID &&
                               (other->CountCombatUnits(false) > 0 || other->CountSupplyUnits() > 0);
                }
        const TRegionCmns* commons = Commons();
        const bool depot = commons && commons->GetDepot(StartSubSpace);
        double sum = 0;
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit& element = *unit->GetSubUnit(e);
                const TModel* model = element.GetModel();
                if (!model || element.GetRange(LongRange) < range) continue;
                // Aboard a fleet only naval elements fire; anything else it holds adds nothing.
                if (!land && element.GetKind() != 2) continue;
                // Filter 0 drops models of target type 2 and filter 2 drops those of type 0. Type
                // 1 passes under both, and other filter values drop nothing.
                if ((filter == 0 && model->TargetType == 2) || (filter == 2 && model->TargetType == 0)) continue;
                const TBattleBonusAbiDesc& bonus = GetBattleBonuses(terrainUID, &element, nullptr);
                const int32_t rangeKind = element.GetBattleRangeKind(range);
                double v;
                // At a distance the fire value is multiplied by the rate of fire, at range 0 the
                // assault value counts once. A fire value of 8 with a bonus of 125 percent and a
                // rate of 2 + 1 gives 10 * 3 = 30.
                if (range > 0) {
                    v = offensive ? element.GetOffFire(rangeKind) * double(bonus.OffFire) / 100
                                  : element.GetDefFire(rangeKind) * double(bonus.DefFire) / 100;
                    v *= element.GetROF(rangeKind) + bonus.ROF;
                } else {
                    v = element.GetAssault(offensive) * double(bonus.Assault) / 100;
                }
                if (offensive) v = v * penalty / 100;
                double m = 100.0 * factor / 100;
                if (terrain) {
                    const int32_t subType = model->ModelSubType;
                    m = m * (offensive ? terrain->GetATKFire(weather, subType, level)
                                       : terrain->GetDEFFire(weather, subType, level)) /
                        100;
                    const int32_t tq = offensive ? terrain->GetATKTQ(weather, subType, level)
                                                 : terrain->GetDEFTQ(weather, subType, level);
                    // Element quality, terrain shift and ability bonus are summed before they are
                    // compared with the neutral 5: 7 + 0 + 1 is three above it and gives 115
                    // percent.
                    m = m * ((element.GetTQ() + tq + bonus.TQBonus - TQBase) * TQFactorPercent + 100) / 100;
                } else {
                    m = m * ((element.GetTQ() + bonus.TQBonus - TQBase) * TQFactorPercent + 100) / 100;
                }
                const bool naval = element.GetKind() == 2;
                // Ships start each call as not having fired, so an earlier bombardment does not
                // hold them back. A land element keeps its flag; once it has fired, it neither
                // pays again nor suffers the shortage cut below.
                if (naval) element.FiredToday = false;
                const int32_t usage = element.GetAmmoUsage();
                if (useAmmo && range > 0 && !element.FiredToday) {
                    const int32_t rof = element.GetROF(rangeKind);
                    // A ship pays for two full rounds of its rate of fire, a land element a single
                    // usage. With a rate of 3 and a usage of 2 that is 12 against 2. The flag is
                    // set only when the price was paid.
                    if (element.Ammo >= (naval ? 2 * rof : 1) * usage) {
                        element.Ammo -= naval ? 2 * rof * usage : usage;
                        element.FiredToday = true;
                    }
                }
                if (!element.FiredToday && useAmmo && element.Ammo < usage) m = m * AmmoShortPercent / 100;
                // Supply and a depot do not add up; either one gives the bonus once.
                if (supplied || depot) m = m * SupplyBonusPercent / 100;
                // Entrenchment strengthens the bombarding side, compounded per level: with a
                // coefficient of 90, two levels give 1.1 * 1.1 = 1.21 times the value.
                for (int32_t l = 0; l < EntrenchLevel; ++l) m = m * (200 - USettings::cbtProtCoef) / 100;
                if (USettings::FullDebug)
                    UProfiler::WriteLog({"TGroup.GetDamageCapabilityAtRange", element.UID, element.GetName(),
                                         "bombards with a value of", NearestEven(v * m / 100)},
                                        0, true, false, HostLogChannel);
                sum += UGlobProc::RandomRound(v * m / 100);
            }
        }
        total = UGlobProc::RandomRound(sum * (land ? USettings::bmbHitCoeffLand : USettings::bmbHitCoeffNav) / 100);
        // The spread centres near 100 percent: a roll of 1 gives 51 percent, a roll of 100 gives
        // 150.
        if (spread) total = UGlobProc::RandomRound(total * double(UGlobProc::Dice(100) - BombardSpread + 100) / 100);
        // The cap comes after the spread, so a lucky roll cannot lift the result above the
        // maximum.
        total = std::clamp(total, 0, land ? USettings::bmbMaxHitsDoneByLand : USettings::bmbMaxHitsDoneByNav);
    });
    return total;
}

bool TGroup::CanFleetBombard() {
    bool can = false;
    UProfiler::GuardedCall("TGroup.CanFleetBombard", [&] {
        // The fleet must be at sea and not have bombarded yet; the entry test is made for the
        // region it already stands in.
        can = GetKind() == 2 && !HasBombarded && !IsNavalInPort() && CanEnterRegion(StartSubSpace, false) &&
              GetBombardRange() >= USettings::bmbRange;
    });
    return can;
}

// ---- Damage ----------------------------------------------------------------------------------------------

bool TGroup::MakeDamage(TDamageRequest& request) {
    bool destroyed = false;
    int32_t dealt = 0;
    bool ended = false;
    UProfiler::GuardedCall("TGroup.MakeDamage", [&] {
        if (request.Attrition) {
            const int32_t w = GetWeatherProtection();
            // The weather value is added to 100, so a negative one lowers attrition: -20 turns 10
            // hits into 8. If less than one hit remains, the method ends with false and leaves the
            // units alone.
            request.Amount = NearestEven(request.Amount * (100.0 + w) / 100);
            if (request.Amount < 1) {
                ended = true;
                return;
            }
            // The counter starts from the amount before absorption, so each original hit gets one
            // try although Amount shrinks meanwhile. A try draws a random supply unit; if that one
            // lacks the excess, the hit stays.
            for (int32_t i = request.Amount; i > 0; --i) {
                TUnit* wagons = PickRandomUnitOfSubTypes({SupplySubType}, 4);
                if (!wagons) break;
                if (wagons->GetSupExcess(0, false) >= SupplyPerAbsorbedHit &&
                    wagons->TakeSupply(0, SupplyPerAbsorbedHit))
                    --request.Amount;
            }
        }
        while (dealt < request.Amount) {
            if (Count() == 0 || (request.SpareLeaders && IsLeadersOnly())) {
                destroyed = true;
                return;
            }
            // A pick deals at least one hit, so the loop always ends.
            const int32_t a = std::min(std::max(1, request.HitsPerPick), request.Amount - dealt);
            dealt += a;
            // Protected damage looks for sub type 4 first. If that finds nothing, or the damage is
            // unprotected, the choice falls to combat units and then to support units.
            TUnit* unit = request.Protection ? PickRandomUnitOfSubTypes({ProtectedSubType}, 4 | 64) : nullptr;
            if (!unit) unit = PickRandomCombatUnit(true, true);
            if (!unit) unit = PickRandomSupportUnit(request.SpareLeaders != 0, true);
            if (!unit) {
                if (!request.SpareLeaders)
                    UProfiler::WriteLog({"TGroup.MakeDamage", "No unit picked, erroneous logic"}, 2);
                // The hits of this pick were already counted as dealt, so they are lost and not
                // tried on another unit.
                continue;
            }
            double f = 100;
            if (request.Protection) {
                const int32_t p = unit->GetAverageProtection();
                // Each point of protection multiplies the damage by the coefficient, and below 1
                // the curve turns upwards. With 90, protection 3 gives 0.9 cubed or 72.9 percent,
                // 0 gives 110 and -1 gives 121.
                f = p >= 1 ? f * std::pow(USettings::cbtProtCoef / 100.0, p)
                           : f * std::pow((200 - USettings::cbtProtCoef) / 100.0, 1 - p);
            }
            int32_t n = UGlobProc::RandomRound(a * f / 100);
            // Under the cohesion rule, attrition has an even chance to cost one element 5 cohesion
            // in place of one hit. Leaders are left out, as are elements with less than 5, so
            // cohesion does not drop below zero here.
            if (USettings::rulCohesion && request.Attrition && n > 0 &&
                UGlobProc::Dice(100) <= CohesionAbsorbChance) {
                TRandomBag bag;
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    const TSubUnit* element = unit->GetSubUnit(e);
                    if (!element->IsLeader() && element->GetCohesion() >= CohesionAbsorbCost) bag.Add(e, 1, false);
                }
                if (bag.Count() > 0) {
                    TSubUnit* element = unit->GetSubUnit(bag.Draw(false, false));
                    element->SetCohesion(element->GetCohesion() - CohesionAbsorbCost);
                    --n;
                }
            }
            // Hits taken away by protection or cohesion still count as dealt; they are not passed
            // on to another unit.
            if (n <= 0) continue;
            // ApplyHits gets its own copy with the reduced amount, so the caller's totals stay
            // intact. The real loss is measured from the unit's hits before and after.
            TDamageRequest part = request;
            part.Amount = n;
            const int32_t before = unit->GetTotalHits(false);
            int32_t code = unit->ApplyHits(part);
            request.HitsDone += before - unit->GetTotalHits(false);
            // Code 2 is settled by the leader check, whose answer replaces it and may itself be 1,
            // the code for a unit to be removed.
            if (code == 2) code = unit->CheckLostLeader();
            if (code == 1) {
                // The faction reads the unit to register its leader's model, so this has to come
                // before the deletion. The stack's leader is then chosen anew, as he may have gone
                // with the unit.
                if (TFaction* faction = GetFaction()) faction->RegisterLeaderModel(unit);
                DeleteUnit(unit, false);
                CalcLeader();
                if (Count() == 0) {
                    destroyed = true;
                    return;
                }
            }
        }
    });
    if (ended) return false;
    // The rest is above zero only if the stack gave out early: of 10 hits with 6 dealt, 4 are left
    // in the request.
    request.Amount = std::max(0, request.Amount - dealt);
    if (Count() > 0)
        Update(4);
    else
        destroyed = true;
    return destroyed;
}

bool TGroup::CheckLeaderLosses(TIntList& models) {
    bool died = false;
    UProfiler::GuardedCall("TGroup.CheckLeaderLosses", [&] {
        models.Clear();
        // Runs backwards because units are deleted and split on the way. The check below skips an
        // index that has fallen off the end of a shortened list.
        for (int32_t u = Count() - 1; u >= 0; --u) {
            if (u >= Count()) continue;
            TUnit* unit = GetUnit(u);
            TSubUnit* leader = unit->GetLeader();
            if (!leader) continue;
            // A leader who is the last element of the whole stack is spared, so this method does
            // not empty the stack.
            if (Count() == 1 && unit->Count() == 1) continue;
            // The death chance is in ten-thousandths: 250 stands for 2.5 percent.
            if (UGlobProc::Dice(10000) > leader->GetCombatDeathChance()) continue;
            died = true;
            TFaction* faction = GetFaction();
            if (faction) faction->GetGameEvents().MakeLeaderLostEvent(leader->GetName(), StartSubSpace);
            models.AddValue(leader->ModelUID);
            // The UID is saved before the unit is taken apart, since from then on neither the
            // leader pointer nor the unit pointer is relied upon.
            const int32_t leaderUID = leader->UID;
            // Deleting the unit as it stands would take the leader's troops with him. So the unit
            // is unmerged while that is possible and he is still in it, sliced to elements if he
            // is still not alone, and then the unit that now holds him is searched by UID.
            if (!unit->IsLoneLeader()) {
                bool split = true;
                while (split && unit->CanUnmerge() && HoldsElement(*unit, leaderUID))
                    split = unit->Unmerge(false, true);
                if (HoldsElement(*unit, leaderUID) && unit->Count() > 1) unit->SliceToElements(false);
                Update(4);
                unit = nullptr;
                for (int32_t i = 0; i < Count() && !unit; ++i)
                    if (HoldsElement(*GetUnit(i), leaderUID)) unit = GetUnit(i);
            }
            if (unit) DeleteUnit(unit, false);
            CalcLeader();
            Update(4);
        }
    });
    return died;
}

// ---- Small values --------------------------------------------------------------------------------------

int32_t TGroup::GetTroopQuality() {
    int32_t quality = 1;
    UProfiler::GuardedCall("TGroup.GetTroopQuality", [&] {
        int64_t sum = 0;
        int32_t count = 0, highest = INT32_MIN;
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const int32_t tq = unit->GetSubUnit(e)->GetTQ();
                sum += tq;
                ++count;
                highest = std::max(highest, tq);
            }
        }
        // The best element pulls the result up, as it weighs as much as the average of them all:
        // qualities 4, 6 and 8 give (6 + 8) / 2 = 7. A stack without elements keeps the value 1.
        if (count > 0) quality = NearestEven((double(sum) / count + highest) / 2);
    });
    return quality;
}

namespace {

// The average terrain fire modifier of the fighting elements in the region.
int32_t AverageFireMod(const TGroup& group, int32_t region, bool attacker) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // An unknown region or terrain leaves the pointer null; the sum then stays 0 and so does the
    // average.
    const TTerrainDef* terrain = defs && defs->IsRegion(region) ? TerrainOf(defs->Get(region)->GetTerrainType()) : nullptr;
    const int32_t weather = WeatherOf(region);
    int64_t sum = 0;
    int32_t count = 0;
    ForEachElement(group, [&](TSubUnit& element) {
        const TModel* model = element.GetModel();
        // Leaders without troops and supply elements do not fight, so they count neither in the
        // sum nor in the divisor.
        if (!model || (element.IsLeader() && !element.IsLeaderWithTroops()) || model->ModelSubType == SupplySubType)
            return;
        if (terrain)
            sum += attacker ? terrain->GetATKFire(weather, model->ModelSubType, 1)
                            : terrain->GetDEFFire(weather, model->ModelSubType, 1);
        ++count;
    });
    // The average is cut off, not rounded: 305 over three elements gives 101. The divisor of at
    // least 1 makes a stack without fighting elements yield 0.
    return int32_t(sum / std::max(1, count));
}

} // namespace

int32_t TGroup::GetAvgATKFireMod(int32_t region) {
    int32_t value = 0;
    UProfiler::GuardedCall("TGroup.GetAvgATKFireMod", [&] { value = AverageFireMod(*this, region, true); });
    return value;
}

int32_t TGroup::GetAvgDEFFireMod(int32_t region) {
    int32_t value = 0;
    UProfiler::GuardedCall("TGroup.GetAvgDEFFireMod", [&] { value = AverageFireMod(*this, region, false); });
    return value;
}

namespace {

// Adds up what f returns for each unit; an empty stack gives 0.
template <typename F>
int32_t SumUnits(const TGroup& group, F f) {
    int32_t sum = 0;
    for (int32_t u = 0; u < group.Count(); ++u) sum += f(*group.GetUnit(u));
    return sum;
}

} // namespace

int32_t TGroup::CountMen() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountMen(); });
}
int32_t TGroup::CountGuns() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountGuns(); });
}
int32_t TGroup::CountHorses() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountHorses(); });
}
int32_t TGroup::CountPlanes() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountPlanes(); });
}
int32_t TGroup::CountArmoured() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountArmoured(); });
}
int32_t TGroup::CountVehicles() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountVehicles(); });
}
int32_t TGroup::CountShips() const {
    return SumUnits(*this, [](const TUnit& u) { return u.CountShips(); });
}

// ---- The unit's protection in battle ----------------------------------------------------------------------

int32_t TUnit::GetAverageProtection() {
    int32_t average = 0;
    UProfiler::GuardedCall("TUnit.GetAverageProtection", [&] {
        TGroup* group = GetParentGroup();
        if (!group) return;
        group->CalcBattleBonuses(-1);
        int32_t level = 1;
        // Here a breached fort counts as level 1, whereas the bombardment value asks for the
        // terrain without that reduction.
        const TTerrainDef* terrain = group->GetBattleTerrain(true, level);
        const int32_t terrainUID = terrain ? terrain->UID : -1;
        const int32_t weather = WeatherOf(group->StartSubSpace);
        const bool defending = group->BattleDefending;
        int64_t sum = 0;
        for (int32_t e = 0; e < Count(); ++e) {
            TSubUnit* element = GetSubUnit(e);
            const TModel* model = element->GetModel();
            const int32_t subType = model ? model->ModelSubType : 0;
            int64_t p = element->GetProtection() + group->GetBattleBonuses(terrainUID, element, nullptr).ProtBonus;
            if (terrain)
                p += defending ? terrain->GetDEFProt(weather, subType, level)
                               : terrain->GetATKProt(weather, subType, level);
            // Entrenchment helps only a defender. Sub type 4 gets the full level and the others at
            // most the set limit: at level 4 with a limit of 2 they get 4 and 2.
            if (defending)
                p += subType == ProtectedSubType ? group->EntrenchLevel
                                                 : std::min(group->EntrenchLevel, USettings::cbtMaxEntrenchNotArt);
            sum += p;
        }
        average = NearestEven(double(sum) / std::max(1, Count()));
    });
    return average;
}

// ---- The faction's damage to one of its stacks ---------------------------------------------------------------

bool TFaction::DamageGroup(TGroup*& group, TDamageRequest& request) {
    // Without a stack nothing happens and the request keeps its hits.
    if (!group) return false;
    const bool destroyed = group->MakeDamage(request);
    // MakeDamage only reports the end of the stack; the removal is done here, together with any
    // spared leaders still in it. After true, callers should not go on using the pointer.
    if (destroyed) KillGroup(group, true);
    return destroyed;
}
