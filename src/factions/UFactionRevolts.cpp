// Advanced revolts of a faction: rebel units drawn from the revolt's force
// pool (or its city and country unit types) are raised in regions drawn by
// loyalty around a centre, paid from the revolt's points.
//
// Kinds: 5 primary revolt, 10 secondary, 15 recruit or tertiary, 20 tribal
// recruitment; 1 a reinforcement of a revolt under way, which spends the
// hit pool the host has just raised and draws like a revolt without centre.
#include "factions/UFaction.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <set>
#include <string>

namespace UFactionRevolts {

constexpr int32_t KindPrimary = 5, KindSecondary = 10, KindRecruit = 15, KindTribal = 20;
// Weight of the single unit type that a recruit revolt with a centre puts in its bag.
constexpr double CentreUnitWeight = 255;

// Host-log line of the revolt.
void RevoltHostLog(const TLogValues& values) { UProfiler::WriteLog(values, 0, false, false, 1); }

const TUnitDef* RevoltUnitDef(int32_t uid) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    return defs && uid >= 0 && uid < defs->Count() ? defs->Item(uid) : nullptr;
}

// The unit type may appear in the centre: a type restricted to an area
// needs the centre in it (always without centre).
bool RevoltMayAppearIn(const TUnitDef& def, int32_t centreUID) {
    if (centreUID < 0 || def.Area < 0) return true;
    const TAreas* areas = UArea::Areas;
    const TArea* area = areas && def.Area < areas->Count() ? areas->Get(def.Area) : nullptr;
    // A type whose area cannot be found is refused, not treated as unrestricted.
    return area && area->Contains(centreUID, false);
}

} // namespace UFactionRevolts

using namespace UFactionRevolts;

// Adds to the list without clearing it. The value stored beside each region is its loyalty, later
// used as a weight in the draw; a region exactly at maxDistance is still in.
void TFaction::GetRevoltCandidateRegions(int32_t centreUID, int32_t maxDistance, TDoubleList& list) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return;
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        const int32_t loyalty = record->GetLoyalty();
        if (loyalty <= 0) continue;
        if (defs->CalcDistance(centreUID, record->UID, true) <= maxDistance) list.Add(record->UID, loyalty);
    }
}

// Works in stages: points to spend, a bag of unit types, a bag of regions, then one draw from each
// per unit until the points, the unit limit or a bag runs out. True means that the raising stage
// was reached, even if no unit came of it.
bool TFaction::TriggerAdvRevolt(TAdvRevolts& revolt, int32_t centreUID, int32_t kind) {
    bool raised = false;
    // The step of the trigger reached, for the log of a fault.
    int32_t step = 1;
    // Both lambdas hold step by reference, so the log gets the stage reached when the fault
    // struck, not the value at the start.
    UProfiler::GuardedCall(
        "TFaction.TriggerAdvRevolt",
        [&] {
            TGameSim* world = GetWorld();
            TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
            const TRegionDefs* regionDefs = URegionDefs::RegionDefs;
            if (!commons || !regionDefs) return;
            const bool wasUnderway = revolt.Underway;
            // Only primary and secondary revolts start one; other kinds leave the flag as it was.
            // It is set before the bags are filled, so it stays set even when no unit type turns
            // up.
            revolt.Underway = wasUnderway || kind == KindPrimary || kind == KindSecondary;
            if (kind == KindPrimary || kind == KindSecondary) revolt.Regenerated = 0;
            RevoltHostLog({wasUnderway ? "Revolt was already underway" : "Revolt is starting up."});
            const bool withCentre = centreUID >= 0 && regionDefs->IsRegion(centreUID);
            TRegionCmn* centre = withCentre ? commons->Fetch(centreUID) : nullptr;

            // Revolt points.
            step = 2;
            int32_t points = 0;
            if (kind == KindPrimary) {
                // A primary revolt starts from full strength and discards what was left in the
                // pool.
                revolt.HitPool = revolt.RevoltStrength;
                points = revolt.HitPool;
                RevoltHostLog({"Triggering a primary revolt", "HitPool", points, "Revolt Center", centreUID});
            } else if (kind == KindSecondary) {
                // A secondary revolt builds on the remainder: 120 left and a MaxRegen of 50 give
                // 170.
                revolt.HitPool += revolt.MaxRegen;
                points = revolt.HitPool;
                RevoltHostLog({"Triggering a secondary revolt", "HitPool", points, "Revolt Center", centreUID});
            } else if (kind == KindRecruit || kind == KindTribal) {
                // RegenAmount is per 1000 inhabitants, with at least 1000 assumed. At 30, a
                // population of 4000 gives 120 points and one of 400 still gives 30. Without a
                // centre record the plain amount is used.
                points = centre ? UGlobProc::RandomRound(double(std::max(1000, centre->GetPopulation())) *
                                                         revolt.RegenAmount / 1000.0)
                                : revolt.RegenAmount;
                RevoltHostLog({"Triggering a recruit or tertiary revolt", "HitPool", points, "Revolt Center", centreUID});
            } else {
                // A reinforcement spends the pool as it stands.
                points = revolt.HitPool;
            }

            // Unit bag.
            step = 3;
            TRandomBag units;
            if (kind == KindRecruit) {
                if (!withCentre) {
                    // Here the pool's numbers serve as weights as they are; units already in the
                    // field are not taken off as they are for the other kinds.
                    for (int32_t i = 0; i < revolt.RevoltForcePool.GetCount(); ++i)
                        units.Add(revolt.RevoltForcePool.Keys.GetValue(i), revolt.RevoltForcePool.Values.GetValue(i),
                                  false);
                } else if (commons->GetCity(centreUID) && revolt.CityUp != -1) {
                    units.Add(revolt.CityUp, CentreUnitWeight, false);
                } else if (revolt.CountryUp != -1) {
                    // Also reached by a city whose revolt has no CityUp, since -1 marks a type
                    // that is not set.
                    units.Add(revolt.CountryUp, CentreUnitWeight, false);
                }
            } else {
                // Has to come before the loop, which takes GetUnitDefCount off each pool number.
                RecountUnitDefs();
                for (int32_t i = 0; i < revolt.RevoltForcePool.GetCount(); ++i) {
                    const int32_t uid = revolt.RevoltForcePool.Keys.GetValue(i);
                    const TUnitDef* def = RevoltUnitDef(uid);
                    if (!def || !RevoltMayAppearIn(*def, withCentre ? centreUID : -1)) continue;
                    // The pool number limits units in existence: 5 in the pool with 3 fielded
                    // leaves a weight of 2, and with 5 fielded the type drops out.
                    const int32_t weight = revolt.RevoltForcePool.Values.GetValue(i) - GetUnitDefCount(uid, false);
                    if (weight < 1) continue;
                    RevoltHostLog({"Adding in pool", def->Name, "Number", weight});
                    units.Add(uid, weight, false);
                }
            }
            // Leaves with the result still false. The change made to HitPool in the points stage
            // stays.
            if (units.Count() == 0) return;

            // Region bag.
            step = 5;
            TRandomPntBag regions;
            const bool revoltKind = kind == KindPrimary || kind == KindSecondary;
            if (!withCentre && revoltKind && revolt.Locations.GetCount() > 0) {
                for (int32_t i = 0; i < revolt.Locations.GetCount(); ++i)
                    if (TRegion* record = GetRegions().Fetch(revolt.Locations.Keys.GetValue(i), true))
                        regions.Add(record, revolt.Locations.Values.GetValue(i), false);
            } else if (!withCentre) {
                // With no centre and no listed locations to use, each loyal region is a candidate,
                // weighted by its loyalty.
                const TListRegions& records = GetRegions();
                for (int32_t r = 0; r < records.Count(); ++r) {
                    TRegion* record = records.Get(r);
                    if (record->GetLoyalty() <= 0) continue;
                    if (kind == KindTribal) {
                        const TFaction* controller = commons->GetController(record->UID);
                        // Tribal recruitment keeps out of regions whose controller is at war with
                        // this faction; a region without a controller remains open.
                        if (controller && controller->IsAtWarWith(this)) continue;
                    }
                    regions.Add(record, record->GetLoyalty(), false);
                }
            } else if (revoltKind) {
                TDoubleList candidates;
                GetRevoltCandidateRegions(centreUID, USettings::popAdvRevoltMaxDistanceHeur, candidates);
                for (int32_t i = 0; i < candidates.GetCount(); ++i) {
                    const int32_t uid = candidates.Keys.GetValue(i);
                    const int32_t loyalty = candidates.Values.GetValue(i);
                    // Regions this faction already controls are no target, the centre excepted.
                    if (uid != centreUID && commons->GetController(uid) == this) continue;
                    TRegion* record = GetRegions().Fetch(uid, true);
                    if (uid == centreUID)
                        regions.Add(record, double(loyalty) * USettings::popAdvRevoltCoeffForCenter, true);
                    else if (regionDefs->RegionAreLinked(centreUID, uid, false, false))
                        regions.Add(record, double(loyalty) * USettings::popAdvRevoltCoeffAdjCenter, true);
                    else
                        regions.Add(record, loyalty, false);
                }
            } else if (TRegion* record = GetRegions().Fetch(centreUID, true)) {
                // For the other kinds the centre is the only region, taken without the test for
                // positive loyalty that the other ways apply.
                regions.Add(record, record->GetLoyalty(), false);
            }

            // Raising loop.
            step = 6;
            raised = true;
            // Whole tens of strength: 95 allows 9 units, and anything under 10 allows none,
            // however many points there are.
            const int32_t maxUnits = revolt.RevoltStrength / 10;
            std::set<const TFaction*> told;
            int32_t made = 0;
            while (made < maxUnits && points > 0 && regions.Count() > 0 && units.Count() > 0) {
                // The cast holds because only TRegion pointers were put in this bag.
                TRegion* record = static_cast<TRegion*>(regions.Draw(true, false));
                const int32_t uid = units.Draw(true, false);
                const TUnitDef* def = RevoltUnitDef(uid);
                if (!record || !def) break;
                const int32_t regionUID = record->UID;
                TGroup* last = nullptr;
                const TListGroups& groups = record->GetGroups();
                // Searched from the end, so the faction's last stack in the region decides. If
                // that one is not of kind 0, a new stack is made even where an earlier one would
                // do.
                for (int32_t g = groups.Count() - 1; g >= 0 && !last; --g)
                    if (groups.Get(g)->GetFaction() == this) last = groups.Get(g);
                const bool landStack = last && last->GetKind() == 0;
                // A type of another model kind needs a stack of kind 0 to join. Without it the
                // draw is passed over, costing no points and not counting as a unit made.
                if (def->GetModelKind() != 0 && !landStack) continue;
                RevoltHostLog({"Spawning", def->Name, "in region", record->GetName()});
                TGroup* stack = landStack ? last : CreateGroup(regionUID, -2, "_genName", 0, 0, false, 1);
                TUnit* unit = stack ? stack->CreateUnit(uid, -2, 4, "_genName") : nullptr;
                if (!unit) break;
                // The elements have to exist before GetTotalHits is asked below, as their hits are
                // the price of the unit.
                unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
                ++made;
                if (kind == KindRecruit)
                    if (TRegionCmn* common = commons->Fetch(regionUID))
                        common->SetMilitancy(common->Militancy +
                                             UGlobProc::RandomRound(USettings::PopBhv_MilitModRevoltH / 100.0));
                commons->Update(regionUID, 16);
                RevoltHostLog({"Advanced Revolt / Tribal recruitment", "Raising", unit->GetName(), "in", record->GetName()});
                // The last unit may cost more than is left: 30 points against 45 hits leave 0,
                // which ends the loop.
                points = std::max(0, points - unit->GetTotalHits(false));
                // The messages below are only for primary and secondary revolts, and only for
                // units raised in a region another faction controls.
                if (!revoltKind) continue;
                TFaction* controller = commons->GetController(regionUID);
                if (!controller || controller == this) continue;
                if (made == 1) {
                    GetGameEvents().MakeTextEvent("strCommonRevoltOwn", regionUID, 4, controller->GetName(),
                                                  record->GetName(), "", "");
                }
                // The insertion succeeds once per controller, so each is told only of the first of
                // its regions where a unit rises.
                if (told.insert(controller).second) {
                    // Whether the capital lies in a colonial region chooses the wording, and a die
                    // picks the numbered variant. Without a capital the national wording is used.
                    const TRegion* capital = GetCapitalRgn(false, false);
                    const bool colonial = capital && commons->IsColonialRegion(capital->UID);
                    controller->GetGameEvents().MakeTextEvent(
                        std::string(colonial ? "strColonialRevoltOpp" : "strNationalRevoltOpp") +
                            std::to_string(UGlobProc::Dice(3)),
                        regionUID, 4, GetName(), record->GetName(), "", "");
                }
            }
            if (kind == KindRecruit && withCentre) GetGameEvents().MakeSocialUprisingEvent(centreUID, made);
            step = 9;
            // The unspent points go back for a later secondary revolt or reinforcement to draw on.
            // A break out of the loop comes through here too.
            revolt.HitPool = points;
        },
        2, [&step] { return TLogValues{"DebugStep:", step}; });
    return raised;
}
