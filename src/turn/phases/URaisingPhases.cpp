// Two post-turn phases that add troops: automatic raising of the unit types
// the scripts mark, by the military and political balance of their area and
// the faction's remaining force pool, and the spawning of units by elements
// with a spawning ability (with the removal of spawned elements whose
// spawner is gone, has moved away, or whose stack no longer besieges).
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace URaisingPhases {

// The update flags of a region common after a unit is added.
constexpr int32_t CommonsUpdateFlags = 16;
// Leader ability kind and appliance of a patriotic leader; the level step.
constexpr int32_t PatrioticKind = 6, PatrioticAppliance = 3, PatrioticLevelStep = 5;
// Spawning ability appliance and kind.
constexpr int32_t SpawnAppliance = 0, SpawnKind = 26;

// The guard of these phases: an exception leaving the body is logged on the
// main log as the label, the context values of the moment, "Exception
// caught:" and the message; false then.
bool GuardWithContext(const char* label, const std::function<TLogValues()>& context,
                      const std::function<void()>& body) {
    // Filled by the catch blocks and logged only after they end, so the context callback runs once
    // the body has fully unwound. Anything that callback reads by reference must therefore be
    // declared by the caller outside the body.
    std::string message;
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        // The text is copied because the exception object is gone once this block ends.
        message = e.what();
    } catch (...) {
        message = "Unknown exception";
    }
    TLogValues values{label};
    // The context is evaluated here, not on entry, so it shows the unit or step that was current
    // at the moment of the failure. It runs outside the try, so an exception thrown by the context
    // itself would leave this function.
    for (TLogValue& v : context()) values.push_back(std::move(v));
    values.push_back("Exception caught:");
    values.push_back(message);
    UProfiler::WriteLog(values, 2);
    return false;
}

// Automatic raising falls on these turns of the year.
bool IsRaisingTurn(int32_t turn, int32_t turnsPerYear) {
    // The turn is reduced to its place in the year. With 12 turns a year, turns 1, 6, 13 and 18
    // are raising turns, since 13 % 12 is 1 and 18 % 12 is 6. A calendar length not listed here
    // raises on every turn.
    switch (turnsPerYear) {
    case 12: return turn % 12 == 1 || turn % 12 == 6;
    case 24: return turn % 24 == 3 || turn % 24 == 14;
    case 48: return turn % 48 == 5 || turn % 48 == 25;
    default: return true;
    }
}

// The balance of an area for a faction.
struct TAreaFigures {
    // Filled by AreaFigures. EP and FP are enemy and friendly power, FC and EC the counts of
    // friendly and enemy cities, LP and OP the two loyalty values, and LV the patriotic leader's
    // bonus. The zero defaults matter: LP and OP stay 0 without the simple loyalty rule, and LV
    // stays 0 without a usable leader.
    int32_t EP = 0, FP = 0, FC = 0, EC = 0, LP = 0, OP = 0, LV = 0;
};

// The first row whose test holds gives the value; none gives the default.
struct TRow {
    // The tests of all rows are computed before FirstRow starts looking, so a row cannot rely on
    // an earlier one to shield it from an invalid expression.
    bool Holds;
    int32_t Value;
};
// The order of the rows is part of the rule, because later rows are often wider and count on
// earlier ones having taken the special cases. A reordered table gives other values even with the
// same tests.
int32_t FirstRow(std::initializer_list<TRow> rows, int32_t otherwise) {
    for (const TRow& row : rows)
        if (row.Holds) return row.Value;
    return otherwise;
}

// Gives a percentage that CheckAutoRaise applies to the number of units. Kinds 0 to 2 pick one
// value from a table, kinds 3 to 5 add three partial scores and can go below zero, and another
// kind gives 100. The caller treats zero or less as no raising.
int32_t RaisingCoefficient(int32_t kind, const TAreaFigures& a) {
    const int32_t EP = a.EP, FP = a.FP, FC = a.FC, EC = a.EC, LP = a.LP, OP = a.OP;
    switch (kind) {
    case 0:
        // The first four rows cover every case with enemy cities, so the EP == 0 row is reached
        // only when EC is 0. Example: EC 2, FC 0, LP 10 and OP 20 give 0, while LP 20 and OP 10
        // give 12. Without the simple loyalty rule LP and OP are both 0, LP < OP fails, and the
        // result is 12 as well.
        return FirstRow({{EC > 0 && FC == 0 && LP < OP, 0},
                         {EC > 0 && FC == 0, 12},
                         {EC > FC && FC > 0, 25},
                         {EC > 0 && EC <= FC, 37},
                         {FC > 0 && EC == 0 && EP > 0, 50},
                         {EP == 0, 25}},
                        100);
    case 1:
        // Having no friendly power decides first, whatever the cities say. With some friendly
        // power, equal city counts match no row and give the full 100.
        return FirstRow({{FP == 0, 50}, {EC > FC && FC == 0, 40}, {EC > FC && FC > 0, 30}, {FC > EC && FP > 0, 20}},
                        100);
    case 2:
        // The same tests in the same order as kind 0, with other values.
        return FirstRow({{EC > 0 && FC == 0 && LP < OP, 0},
                         {EC > 0 && FC == 0, 10},
                         {EC > FC && FC > 0, 30},
                         {EC > 0 && EC <= FC, 40},
                         {FC > 0 && EC == 0 && EP > 0, 50},
                         {EP == 0, 50}},
                        100);
    case 3:
    case 4:
    case 5: {
        // The threefold tests must stand before the plain comparisons, which they imply. LP 40 and
        // OP 10 give 40 because 30 < 40, while LP 30 and OP 10 give 20. Equal values, including 0
        // and 0 without the simple loyalty rule, also give 20.
        const int32_t loyalty = FirstRow({{3 * LP < OP, -40}, {LP < OP, -20}, {3 * OP < LP, 40}, {LP >= OP, 20}}, 0);
        // Kind 3 gains where only enemy cities are left, and kinds 4 and 5 lose there: with FC 0
        // and EC 2 the score is 40 for kind 3 and -90 for the others. Equal counts give 0.
        const int32_t cities =
            kind == 3 ? FirstRow({{EC == 0 && FC > 0, -10}, {FC == 0 && EC > 0, 40}, {3 * FC < EC, 30}, {EC > FC, 20}}, 0)
                      : FirstRow({{EC == 0 && FC > 0, 30}, {FC == 0 && EC > 0, -90}, {3 * FC < EC, -30}, {EC > FC, 0}}, 0);
        const int32_t power =
            kind == 3 ? FirstRow({{3 * FP < EP, -10}, {FP < EP, 20}, {3 * EP < FP, -10}, {FP >= EP, 0}}, 0)
                      : FirstRow({{3 * FP < EP, -40}, {FP < EP, -20}, {3 * EP < FP, 0}, {FP >= EP, 0}}, 0);
        // Kind 3 with LP and OP 0, FC 0, EC 2, FP 5 and EP 10 gives 20 + 40 + 20 = 80. Kind 4 with
        // the same figures gives 20 - 90 - 20 = -90, so nothing is raised.
        return loyalty + cities + power;
    }
    default: return 100;
    }
}

// The area's figures for the faction.
TAreaFigures AreaFigures(THost& host, TFaction& faction, const TArea& area, int32_t areaUID) {
    // Starts from all zeros, and each figure whose source does not apply keeps its zero.
    TAreaFigures a;
    const TGameSim& world = *host.GameSim;
    const TRegionCmns& commons = *world.RegionCmns();
    a.EP = commons.GetEnemyPowerInArea(area, faction.UID, -1, 10, 25, 50, 75, 100);
    a.FP = commons.GetFriendlyPowerInArea(area, faction.UID, -1, 10, 25, 50, 75, 100);
    TIntList cities;
    commons.GetFriendlyCitiesInArea(&cities, areaUID, faction.UID, true);
    // Both city queries share one list, so this count must be taken before the second query.
    a.FC = cities.Count();
    if (USettings::FullDebug) THost::Log({"Friendly VP in Area", area.Name, ":", a.FC});
    commons.GetEnemyCitiesInArea(&cities, areaUID, faction.UID, true);
    a.EC = cities.Count();
    if (USettings::FullDebug) THost::Log({"Enemy VP in Area", area.Name, ":", a.EC});
    // The loyalty points exist under the simple loyalty only.
    if (USettings::rulSimpleLoyalty) commons.GetLoyaltyPoints(areaUID, a.LP, a.OP);
    // The leader's bonus is optional. A leader without a usable ability definition is only logged,
    // and the other figures are still returned.
    if (TSubUnit* leader = commons.GetLeaderByAbiInArea(areaUID, faction.UID, PatrioticKind)) {
        const TAbiSubU* ability = leader->GetBestAbility(PatrioticAppliance, PatrioticKind);
        if (!ability || !ability->Def) {
            THost::Log({"THost.CheckAutoRaise", "While checking leader value: erroneous logic", leader->Name}, false,
                       host.DebugMode);
        } else if (const int32_t base = ability->Def->GetParam(0); base != 0) {
            // Each level above the first adds the step. A base of 10 at level 3 gives 10 + 5 * 2 =
            // 20. A base of 0 gives no bonus at any level.
            a.LV = base + PatrioticLevelStep * (ability->Level - 1);
        }
    }
    return a;
}

// The UID is used as the position in the area list. A missing list or a UID out of range gives
// null, which the caller logs before it skips the unit type.
const TArea* AreaOf(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// The allowance of the unit type and its pool coefficient; -1 unlimited.
void Allowance(const std::vector<TUnit*>& units, const TUnitDef& def, int32_t& allowance, int32_t& poolCoeff) {
    // An unlimited pool does not damp the number, hence the coefficient of 100. This exit also
    // keeps -1 out of the division below.
    if (def.ForcePool == -1) {
        allowance = -1;
        poolCoeff = 100;
        return;
    }
    int32_t remaining = def.ForcePool, counted = 0;
    for (const TUnit* unit : units) {
        const TUnitDef* unitDef = unit->GetUnitDef();
        if (!unitDef || unitDef->UID != def.UID) continue;
        // Units beyond the pool leave the remainder at 0, so the allowance cannot become negative
        // and be mistaken for the -1 of an unlimited pool.
        if (remaining > 0) --remaining;
        if (remaining > 0) ++counted;
    }
    allowance = remaining;
    // The fuller the pool, the lower the coefficient. A pool of 5 with 2 units in play leaves an
    // allowance of 3 and gives (5 - 2) * 100 / 5 = 60. ForcePool must not be 0 here, and
    // CheckAutoRaise skips such types beforehand.
    poolCoeff = UGlobProc::RandomRound(double(def.ForcePool - counted) * 100.0 / def.ForcePool);
}

// The region drawn for one unit of the type by the placement attempts of
// its kind; nothing when none.
TRegion* PickRaiseRegion(TScriptEngine& engine, TFaction& faction, const TUnitDef& def) {
    // Units of kind 3 are placed in wild terrain, and only for them is this last argument of the
    // region selection false.
    const bool controlFloor = def.AutoRaise != 3;
    struct TAttempt {
        int32_t Area;
        const char* Options;
    };
    // The attempts are tried in order and the first one that yields a region wins, so their order
    // is the order of preference.
    std::vector<TAttempt> attempts;
    if (def.AutoRaise == 3) {
        attempts = {{def.Area, "WildTerrains;NotEnemy"}};
    } else {
        // Owned VP cities of the home area come first, and the alternative area is tried only
        // after the home area fails. Kind 1 accepts VP cities only, so it has two attempts where
        // the others have four.
        const bool kind5 = def.AutoRaise == 5, kind1 = def.AutoRaise == 1;
        attempts.push_back({def.Area, kind5 ? "OwnedVPCities;NotEnemy;Squared" : "OwnedVPCities;NotEnemy"});
        if (!kind1) attempts.push_back({def.Area, kind5 ? "OwnedVPCities;NotEnemy;Squared" : "OwnedCities;NotEnemy;Squared"});
        attempts.push_back({def.AltArea, "OwnedVPCities;NotEnemy;Squared"});
        if (!kind1) attempts.push_back({def.AltArea, "OwnedCities;NotEnemy;Squared"});
    }
    for (const TAttempt& attempt : attempts) {
        engine.SelectedFaction = &faction;
        // The selection lives in the shared script engine. Without this reset, a region left by an
        // earlier draw would be taken for the result of an attempt that found nothing.
        engine.SetSelectedRegion(nullptr);
        engine.SelectRegInArea({std::to_string(attempt.Area), attempt.Options}, true, controlFloor);
        if (engine.SelectedRegion) return engine.SelectedRegion;
    }
    return nullptr;
}

// Raises up to count units of the type for the faction; notes them per
// region for the reinforcement message.
void RaiseUnits(TFaction& faction, const TUnitDef& def, int32_t count, TScriptEngine& engine, TRegionCmns& commons,
                TIntList& regions, TStringList& texts) {
    // The stack and its region are remembered from one unit to the next, so consecutive units
    // drawn for the same region share a stack. Draws of regions A, A, B, A make three stacks,
    // because only the last region is remembered. Another call starts with a new stack.
    TGroup* stack = nullptr;
    int32_t previous = -1;
    for (int32_t n = 0; n < count; ++n) {
        TRegion* region = PickRaiseRegion(engine, faction, def);
        // When every attempt fails, the rest of this type's units is given up, and those already
        // raised stay.
        if (!region) return;
        if (USettings::FullDebug)
            THost::Log({"Region", region->UID, region->GetName(), "will be used for UnitDef", def.UID, def.Name});
        if (region->UID != previous || !stack) {
            stack = faction.CreateGroup(region->UID, -2, "_genName", def.GetModelKind() == 2 ? 2 : 0, 0, false, 1);
            previous = region->UID;
        }
        if (!stack) return;
        TUnit* unit = stack->CreateUnit(def.UID, -2, 0, "_genName");
        // A unit that could not be created uses up one of the count but does not stop the others.
        if (!unit) continue;
        unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        // New elements start at full hits and cohesion with Raising at 0, whatever the creation
        // from the definition left in them.
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->Get(e);
            element->SetHits(element->MaxHits());
            element->SetCohesion(element->MaxCohesion());
            element->Raising = 0;
        }
        // The stack and its region are brought up to date after each unit, before the next region
        // is drawn.
        stack->Update(4);
        commons.Update(region->UID, CommonsUpdateFlags);
        const std::string entry = std::to_string(def.UID) + "&" + unit->GetName();
        // The two lists run in parallel: the text at an index belongs to the region at that index.
        // They come from the caller and grow over all unit types, so a faction's regions each
        // appear once in its event. Two units of type 12 and one of type 7 in one region give
        // "12&First|12&Second|7&Third".
        const int32_t index = regions.IndexOf(std::to_string(region->UID));
        if (index < 0) {
            regions.AddValue(region->UID);
            texts.Add(entry);
        } else {
            texts.Put(index, texts.Get(index) + "|" + entry);
        }
        if (USettings::FullDebug)
            THost::Log({"Raising", faction.GetName(), " - ", unit->GetName(), "in region", stack->StartSubSpace,
                        region->GetName()});
    }
}

} // namespace URaisingPhases

using namespace URaisingPhases;

bool THost::CheckAutoRaise() {
    // Without the needed world data or on another turn the phase counts as done and returns true.
    // False is returned only when an exception stopped the body.
    if (!GameSim || !GameSim->RegionCmns() || !UUnitDef::ListUnitDefs) return true;
    if (!IsRaisingTurn(GameSim->CurrentTurn, ULocalize::TurnsPerYear)) return true;
    TScriptEngine* engine = GameSim->ScriptEngine();
    if (!engine) return true;
    Log({"Starting CheckAutoRaise"});
    // Declared outside the guarded body so that the context callback can still read it after an
    // exception.
    const TUnitDef* current = nullptr;
    const bool done = GuardWithContext(
        "THost.CheckAutoRaise",
        [&current]() -> TLogValues {
            return {"Error on unit", current ? std::to_string(current->UID) + current->Name : std::string()};
        },
        [&] {
            TFactions& factions = *GameSim->Factions();
            TRegionCmns& commons = *GameSim->RegionCmns();
            const TListUnitDefs& defs = *UUnitDef::ListUnitDefs;
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (faction.AutoRaise == 0) continue;
                // The units are listed once per faction, before any raising. Units raised
                // meanwhile are missing from the list, which does not disturb the pool counts as
                // long as each type appears once among the definitions, since Allowance counts
                // only units of the type in hand.
                const std::vector<TUnit*> units = faction.GetAllUnits();
                // The figures are cached per area because many unit types can share one. They are
                // valid for this faction only, so the map is made anew for each one, and they do
                // not follow the units raised during the loop.
                std::unordered_map<int32_t, TAreaFigures> figures;
                TIntList regions;
                TStringList texts;
                for (int32_t d = 0; d < defs.Count(); ++d) {
                    const TUnitDef& def = *defs.Get(d);
                    current = &def;
                    const int32_t allowed = faction.GetAutoRaiseNb(def.UID);
                    // A pool of 0 must be dropped here, as Allowance divides by it.
                    if (def.AutoRaise == -1 || def.ForcePool == 0 || allowed <= 0) continue;
                    int32_t allowance = 0, poolCoeff = 100;
                    Allowance(units, def, allowance, poolCoeff);
                    // The faction's own limit applies in every case, and the pool lowers it
                    // further when it is finite: an allowance of 3 and a limit of 5 give 3.
                    const int32_t count = allowance == -1 ? allowed : std::min(allowance, allowed);
                    if (count == 0) continue;
                    const TArea* area = AreaOf(def.Area);
                    if (!area) {
                        Log({"Unknown area for unit", def.UID, def.Name, "Area ID", def.Area});
                        continue;
                    }
                    auto found = figures.find(def.Area);
                    if (found == figures.end())
                        found = figures.emplace(def.Area, AreaFigures(*this, faction, *area, def.Area)).first;
                    const TAreaFigures& a = found->second;
                    int32_t coeff = RaisingCoefficient(def.AutoRaise, a);
                    // Tested before the leader's bonus is added, so a leader strengthens raising
                    // that is already possible but cannot start it where the coefficient is zero
                    // or negative.
                    if (coeff <= 0) continue;
                    if (a.LV != 0) {
                        coeff += a.LV;
                        if (USettings::FullDebug)
                            Log({"Patriotic leader in area", def.Area, "base adjusted by", a.LV});
                    }
                    // A count of 4, a coefficient of 50 and a pool coefficient of 60 give 4 * 0.5
                    // * 0.6 = 1.2 before rounding. The product is kept in floating point so that
                    // small counts are not cut to 0 on the way.
                    const int32_t number =
                        UGlobProc::RandomRound(double(count) * coeff / 100.0 * poolCoeff / 100.0);
                    if (USettings::FullDebug)
                        Log({"AutoRaise coeff in Area", def.Area, "for", faction.GetName(), def.Name, "%:", coeff,
                             "PoolCoeff:", poolCoeff, "MaxNb:", number});
                    RaiseUnits(faction, def, number, *engine, commons, regions, texts);
                }
                // Cleared so that an exception while the event is made is not blamed on the last
                // unit type.
                current = nullptr;
                if (regions.Count() > 0) faction.GetGameEvents().MakeRenforcementEvent(regions, texts);
            }
        });
    // After an exception neither the ending line nor the message pump follows. What was raised
    // before it stays in the world.
    if (!done) return false;
    Log({"Ending CheckAutoRaise"});
    ProcessMessages();
    return true;
}

namespace URaisingPhases {

// Spawning of one stack's elements: every element with a spawning ability
// may create one unit in the stack.
void SpawnInGroup(TFaction& faction, TGroup& group, const std::unordered_map<int32_t, int32_t>& offspring,
                  TRegionCmns& commons) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TListUnitDefs* unitDefs = UUnitDef::ListUnitDefs;
    const int32_t regionUID = group.StartSubSpace;
    // A region unknown to the definitions leaves null pointers and an empty name, and the code
    // below tests for that.
    const TRegionDef* regionDef = defs && defs->IsRegion(regionUID) ? static_cast<const TMap*>(defs)->Get(regionUID)
                                                                    : nullptr;
    const TTerrainDef* terrain = regionDef ? regionDef->GetTerrainDef() : nullptr;
    const std::string regionName = regionDef ? regionDef->Name : std::string();
    // Collected again because removals made since the caller's first collection can have changed
    // the stack.
    group.CollectSubUnits();
    // Works on a copy, so units created in the loop neither disturb the iteration nor get a chance
    // to spawn themselves in this pass.
    const std::vector<TSubUnit*> elements = group.SubUnitList;
    for (TSubUnit* element : elements) {
        TAbiSubU* ability = element->GetBestAbility(SpawnAppliance, SpawnKind);
        if (!ability || !ability->Def) continue;
        const TAbiDef& abi = *ability->Def;
        THost::Log({"Ability", abi.Name, "found on", element->UID, element->Name, "in", regionName});
        // A parameter 7 of 1 ties the spawning to a stack that is able to besiege.
        if (abi.GetParam(7) == 1 && !group.CanBesiege()) continue;
        const int32_t terrainType = regionDef ? regionDef->GetTerrainType() : -1;
        if (!abi.IsInListParams(terrainType)) continue;
        const auto count = offspring.find(element->UID);
        // The living offspring shift each chance by parameter 6. With 3 offspring and a value of
        // -10 the modifier is -30, so a negative value slows a spawner that has already produced
        // much. An element missing from the map counts as having none.
        int32_t mod = (count == offspring.end() ? 0 : count->second) * abi.GetParam(6);
        // The two terrain tests are independent, so a terrain in both sets gets both modifiers.
        if (terrain && terrain->IsInSecondTerrainSet()) mod += abi.GetParam(9);
        if (terrain && terrain->IsInTerrainSet()) mod += abi.GetParam(8);
        THost::Log({"Ability conditions on Siege and Terrains ok", "ProbaMod is", mod, "Chance for Unit1:",
                    abi.GetParam(1) + mod, "UID", abi.GetParam(0), "Chance for Unit2:", abi.GetParam(3) + mod, "UID",
                    abi.GetParam(2), "Chance for Unit3:", abi.GetParam(5) + mod, "UID", abi.GetParam(4)});
        // Each chance is cut at 0 before the sum, so that a negative one does not eat into the
        // others. Chances of 50, 20 and 40 with a modifier of -30 give 20 + 0 + 10 = 30.
        const int32_t total = std::max(0, abi.GetParam(1) + mod) + std::max(0, abi.GetParam(3) + mod) +
                              std::max(0, abi.GetParam(5) + mod);
        // One roll decides whether anything is created at all. With a total of 30, a roll above 30
        // ends it for this element.
        if (total < UGlobProc::Dice(100)) continue;
        TRandomBag bag;
        // Even parameters hold the unit definition and the following odd ones its chance. Only
        // positive weights go in: the example above puts in the first unit with 20 and the third
        // with 10.
        for (int32_t slot : {0, 2, 4})
            if (abi.GetParam(slot + 1) + mod > 0) bag.Add(abi.GetParam(slot), abi.GetParam(slot + 1) + mod, false);
        const int32_t index = bag.Draw(false, false);
        // The drawn value is used as a position in the definition list, so an empty draw or a
        // value out of range must be dropped before the lookup.
        if (index == ZUProcUtils::NoValue || !unitDefs || index < 0 || index >= unitDefs->Count()) continue;
        const TUnitDef* def = unitDefs->Get(index);
        THost::Log({"Creating unit Def", def->UID, def->Name, "in", group.GetName()});
        TUnit* unit = group.CreateUnit(index, -2, 0, "_genName");
        if (!unit) continue;
        unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        // This link is what later runs of the phase use to count offspring and to find those whose
        // spawner is gone.
        for (int32_t e = 0; e < unit->Count(); ++e) unit->Get(e)->SpawnerUID = element->UID;
        faction.GetGameEvents().MakeTextEvent("strUnitSpawned", regionUID, 3, group.GetName(), unit->GetName(), regionName,
                                              "");
        commons.Update(regionUID, CommonsUpdateFlags);
        if (USettings::FullDebug)
            THost::Log({"Creating", faction.GetName(), " - ", unit->GetName(), "in region", regionUID, regionName});
    }
}

} // namespace URaisingPhases

bool THost::DoUnitsSpawningFromAbi() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    Log({"Starting DoUnitsSpawningFromAbi"});
    // Kept outside the guarded body and updated before each piece of work, so the error entry can
    // name the stack or element in hand.
    std::string step;
    const bool done = GuardWithContext(
        "THost.DoUnitsSpawningFromAbi", [&step]() -> TLogValues { return {"Error ", step}; },
        [&] {
            TFactions& factions = *GameSim->Factions();
            TRegionCmns& commons = *GameSim->RegionCmns();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // Counts the living offspring by the UID of the spawner. Spawners are looked up
                // within the faction, so each faction has its own map.
                std::unordered_map<int32_t, int32_t> offspring;
                // A separate first pass, because a spawner may stand in another stack than its
                // offspring. Zeroing and counting in one loop could wipe counts already made. It
                // also fills the SubUnitList that the next pass reads.
                for (int32_t g = 0; g < faction.Count(); ++g) {
                    TGroup* group = faction.Get(g);
                    step = "Spawner clearing " + std::to_string(group->UID) + " " + group->GetName();
                    group->CollectSubUnits();
                    for (TSubUnit* element : group->SubUnitList) offspring[element->UID] = 0;
                }
                // Removal waits until all stacks are checked, since removing an element at once
                // could change the lists being walked and take away a spawner before its offspring
                // are examined.
                std::vector<TSubUnit*> marked;
                for (int32_t g = 0; g < faction.Count(); ++g) {
                    TGroup* group = faction.Get(g);
                    step = "Spawner and offsprings checks " + std::to_string(group->UID) + " " + group->GetName();
                    // The siege question is asked at most once per stack, and only if an element
                    // needs the answer.
                    bool canBesiege = false, besiegeAsked = false;
                    for (TSubUnit* element : group->SubUnitList) {
                        // A SpawnerUID below 1 marks an element that was not spawned or has
                        // already lost its link.
                        if (element->SpawnerUID < 1) continue;
                        bool kill = false;
                        if (TSubUnit* spawner = faction.GetSubUnitByUID(element->SpawnerUID, true)) {
                            // An offspring away from its spawner dies only with the matching
                            // attribute, and otherwise still counts. With the spawner in region 10
                            // and the offspring in region 12, the attribute decides between
                            // removal and one more for the count.
                            if (spawner->GetSubSpace() == element->GetSubSpace())
                                ++offspring[spawner->UID];
                            else if (element->HasAttribute("*SpawnKillNoRegion*"))
                                kill = true;
                            else
                                ++offspring[spawner->UID];
                        } else {
                            // The spawner is gone, so the link is cut and later runs no longer
                            // treat a surviving element as spawned. The NoRegion attribute is
                            // fatal here too, as a missing spawner cannot share the region.
                            element->SpawnerUID = -1;
                            kill = element->HasAttribute("*SpawnKillNoParent*") ||
                                   element->HasAttribute("*SpawnKillNoRegion*");
                        }
                        if (!kill && element->HasAttribute("*SpawnKillNoBesiege*")) {
                            if (!besiegeAsked) {
                                canBesiege = group->CanBesiege();
                                besiegeAsked = true;
                            }
                            kill = !canBesiege;
                        }
                        if (kill) marked.push_back(element);
                    }
                }
                for (TSubUnit* element : marked) {
                    step = "Kill Spawns " + std::to_string(element->UID) + " " + element->Name;
                    faction.RemoveSubUnit(element);
                }
                // Spawning comes last, so the chances use the offspring counts of the whole
                // faction and the removed elements can no longer spawn.
                for (int32_t g = 0; g < faction.Count(); ++g) {
                    TGroup* group = faction.Get(g);
                    step = std::to_string(group->UID) + " " + group->GetName();
                    SpawnInGroup(faction, *group, offspring, commons);
                }
            }
        });
    if (!done) return false;
    Log({"Ending DoUnitsSpawningFromAbi"});
    ProcessMessages();
    return true;
}
