// The end-of-turn upkeep rows: the yearly demobilisation and dismissal of
// units.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "affairs/UFactionHistory.h"
#include "core/URuleHelpers.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UUnitDef.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Chance factors of the yearly dismissal, in percent, and the garrison
// exemption: a stack of at most this many militia units inside a city.
constexpr int32_t DismissUnsuppliedPerc = 125, DismissOutnumberedPerc = 125;
constexpr int32_t DismissGarrisonClass = 2, DismissGarrisonMax = 2;
// The step is the percentage points a leader's ability takes off the dismissal chance for each
// level above the first; level 3 gives -10.
constexpr int32_t DismissLeaderAppliance = 3, DismissLeaderKind = 5, DismissLeaderStep = 5;
// The update flags of a region common whose nations' records changed.
constexpr int32_t CommonRebuildFlags = 16;

// The unit leaves its stack; an emptied stack goes, another is refreshed,
// and the region common follows.
void RemoveDismissedUnit(TFaction& faction, TUnit& unit, TRegionCmns* commons) {
    // The region is copied and the event made first, because the stack may be gone by the end and
    // the unit has left it by then. Callers must not touch the unit or its stack after this call.
    // A unit without a stack gets the event with region -1 and nothing else changes.
    TGroup* group = unit.GetParentGroup();
    const int32_t regionUID = group ? group->StartSubSpace : -1;
    faction.GetGameEvents().MakeUnitDismissedEvent(unit.GetName(), regionUID);
    if (!group) return;
    group->DeleteUnit(&unit, false);
    if (group->Count() > 0)
        group->Update(4);
    else
        faction.KillGroup(group, true);
    if (commons) commons->Update(regionUID, CommonRebuildFlags);
}

int32_t CountUnitsOfClass(TGroup& group, int32_t unitClass) {
    int32_t count = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        // Units without a definition count for no class.
        const TUnitDef* def = group.Get(u)->GetUnitDef();
        if (def && def->GetUnitClass() == unitClass) ++count;
    }
    return count;
}

} // namespace

// Runs only on turns that divide evenly by the turns per year, 12 and 24 with 12 turns per year;
// on others it answers true at once. An exception ends it with false, and units dismissed up to
// then stay dismissed.
bool THost::CheckAutoDismiss() {
    if (!GameSim) return true;
    // The dismissal keeps to the turns per year, at least one.
    const int32_t perYear = std::max(ULocalize::CalendarTurnsPerYear(), 1);
    if (GameSim->CurrentTurn % perYear != 0) return true;
    Log({"Starting CheckAutoDismiss"});
    // Names the unit and the stage being worked on. It is declared outside the try block so that
    // the handler can still write it to the log.
    std::string step;
    try {
        TFactions& factions = *GameSim->Factions();
        TRegionCmns* commons = GameSim->RegionCmns();
        // Whether hostile cities outnumber friendly ones in the area, by
        // faction and area, counted once per call.
        std::map<std::pair<int32_t, int32_t>, bool> outnumbered;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            faction.FillUnitsList(0, -1);
            // A copy of the list, walked from the end, because dismissals change the nation's
            // stacks while the loop runs.
            const std::vector<TUnit*> units = faction.GetUnitsList();
            for (size_t i = units.size(); i-- > 0;) {
                TUnit& unit = *units[i];
                // A unit with a leader in it is left alone by both the demobilisation and the
                // dismissal below.
                if (unit.HasLeader()) continue;
                const std::string label = std::to_string(unit.UID) + " " + unit.GetName();
                step = label + " | Check";
                const TUnitDef* def = unit.GetUnitDef();
                TGroup* group = unit.GetParentGroup();
                if (!def || !group) continue;
                // Mobilised units go without any roll as soon as the nation may demobilise, and
                // the conscripts and officers in the price of each element's model return to the
                // pool. Three elements that cost 10 conscripts and 1 officer each give back 30 and
                // 3.
                if (URuleHelpers::MatchesAttribute("*Mobilize*", def->Attributes) && faction.CanDemobilize()) {
                    step = label + " | Demobilize";
                    for (int32_t e = 0; e < unit.Count(); ++e) {
                        const TModel* model = unit.Get(e)->GetModel();
                        if (!model) continue;
                        faction.SetConscripts(faction.GetConscripts() + model->Cost[astConscripts]);
                        faction.SetOfficers(faction.GetOfficers() + model->Cost[astOfficers]);
                    }
                    RemoveDismissedUnit(faction, unit, commons);
                    continue;
                }
                // The nation's own setting for this type of unit is the base chance in percent;
                // below 1 the type is not up for dismissal.
                const int32_t listed = faction.GetAutoRaiseDismiss(def->UID);
                if (listed < 1) continue;
                // The factors multiply and the leader's reduction comes off last. A setting of 40
                // becomes 50 for an unsupplied unit and 62.5 if its home area is also outnumbered;
                // a leader of level 3 takes off 10, which leaves 52.
                double chance = listed;
                if (!unit.Supplied) chance = chance * DismissUnsuppliedPerc / 100;
                const int32_t region = group->StartSubSpace;
                if (def->HomeArea >= 0 && commons) {
                    // The area alone is not enough for the key, since which cities are friendly
                    // depends on the nation. The answer stays fixed for the rest of the call, even
                    // as units are dismissed.
                    const std::pair<int32_t, int32_t> key{int32_t(faction.UID), def->HomeArea};
                    auto found = outnumbered.find(key);
                    if (found == outnumbered.end()) {
                        TIntList friendly, enemy;
                        commons->GetFriendlyCitiesInArea(&friendly, def->HomeArea, faction.UID, true);
                        commons->GetEnemyCitiesInArea(&enemy, def->HomeArea, faction.UID, true);
                        const std::string areaName =
                            UArea::Areas && UArea::Areas->Get(def->HomeArea) ? UArea::Areas->Get(def->HomeArea)->Name
                                                                            : std::string();
                        if (USettings::FullDebug) {
                            Log({"Friendly VP in Area", areaName, ":", friendly.Count()});
                            Log({"Enemy VP in Area", areaName, ":", enemy.Count()});
                        }
                        // Only a strict majority of enemy cities counts; equal numbers leave the
                        // chance as it is.
                        found = outnumbered.emplace(key, enemy.Count() > friendly.Count()).first;
                    }
                    if (found->second) chance = chance * DismissOutnumberedPerc / 100;
                    const TRegionCmn* common = commons->Get(region);
                    // The exemption needs a region worth VP inside the unit's home area and a
                    // stack that is in the city. The stack is counted as it stands at this moment,
                    // so earlier dismissals can bring it down to the limit: of four militia units,
                    // once two have gone the other two are exempt.
                    if (common && common->VP > 0 && group->InCity != 0 && UArea::Areas &&
                        UArea::Areas->RegionInList(def->HomeArea, region) &&
                        CountUnitsOfClass(*group, DismissGarrisonClass) <= DismissGarrisonMax)
                        chance = 0;
                }
                int32_t reduction = 0;
                if (TSubUnit* leader = group->GetLeader()) {
                    // The leader of the unit's own stack counts, and only with an ability whose
                    // first parameter is not 0. Level 1 gives no reduction.
                    TAbiSubU* ability = leader->GetBestAbility(DismissLeaderAppliance, DismissLeaderKind);
                    if (ability && ability->Def && ability->Def->GetParam(0) != 0) {
                        reduction = -DismissLeaderStep * (leader->GetAbilityLevel(*ability) - 1);
                        if (USettings::FullDebug)
                            Log({"Dismissal reduction from", leader->GetName(), "Coefficient (%)", reduction});
                    }
                }
                // The cast cuts off the fraction before the reduction is added, so 62.5 counts as
                // 62. A result of 0 or below does not reach the roll, and the unit stays.
                const int32_t final = int32_t(chance) + reduction;
                if (final < UGlobProc::Dice(100)) continue;
                step = label + " | Dismiss";
                if (USettings::FullDebug)
                    Log({"Dismissing", unit.GetName(), "in region", commons && commons->Get(region) ? commons->Get(region)->Name : std::string(),
                         "% chance:", final});
                RemoveDismissedUnit(faction, unit, commons);
            }
        }
    } catch (const std::exception& failure) {
        // Logged only with FullDebug; the phase fails in every case.
        if (USettings::FullDebug)
            UProfiler::WriteLog({"THost.CheckAutoDismiss (FullDebug)", "Exception caught:", failure.what(), step}, 2);
        return false;
    }
    ProcessMessages();
    Log({"Ending   CheckAutoDismiss"});
    return true;
}

// ---- Regional data normalisation -------------------------------------------------------------

namespace {

// The whole of every share, and the relationship from which a region's
// owner takes back only the exclusive structures.
constexpr int32_t WholeShare = 100, AllianceRelationship = 25;
// The step is the most control, in points, that a foreign nation not at war with the owner hands
// back per region and turn.
constexpr int32_t LegitMessageKind = 4, LegitControlStep = 5;

// Every share of the list scaled to a whole of 100; what rounding leaves
// goes to the largest share (the first on ties). True when it acted.
bool NormalizeShares(TDoubleList& shares) {
    // The total is taken before any share is overwritten, so every share is scaled by the same
    // sum. An empty list or a total of 0 is left as it is, which also keeps the division from
    // having 0 below it.
    int32_t sum = 0;
    for (int32_t c = 0; c < shares.GetCount(); ++c) sum += shares.Values.GetValue(c);
    if (sum == WholeShare || sum <= 0) return false;
    int32_t scaled = 0, main = -1;
    for (int32_t c = 0; c < shares.GetCount(); ++c) {
        const int32_t value = UGlobProc::RandomRound(double(shares.Values.GetValue(c)) * WholeShare / sum);
        shares.Values.SetValue(c, value);
        scaled += value;
        // The largest share is judged by its scaled value, and only a strictly larger one replaces
        // it. With 50, 50 and 50 the shares may become 33 each, 99 in all, and the first is then
        // raised to 34. A total above 100 is taken off the same share.
        if (main < 0 || value > shares.Values.GetValue(main)) main = c;
    }
    if (scaled != WholeShare && main >= 0)
        shares.Values.SetValue(main, shares.Values.GetValue(main) + WholeShare - scaled);
    return true;
}

} // namespace

// The passes build on each other: pass 2 reports control as pass 1 leaves it, after scaling and
// after the owner's recovery, so it must not run earlier.
bool THost::NormalizeRegionalData() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    return PhaseFrame("NormalizeControls", "NormalizeRegionalData", "NormalizeRegionalData", [this] {
        TRegionCmns& commons = *GameSim->RegionCmns();
        TFactions& factions = *GameSim->Factions();
        const int32_t diag = USettings::FullDebug ? 1 : 0;
        const auto noInfos = [&](const TFaction& faction, const TRegionCmn& common) {
            Log({"Faction", faction.GetName(), "no infos on region", common.Name}, false, diag);
        };
        // One list serves control and loyalty. GetControlList and GetLoyaltyList fill it, and
        // scaleRecords reads it, so it must hold the nations of the same region and the same value
        // when scaleRecords is called.
        std::vector<TFaction*> listed;
        // Each listed faction's record value of the region scaled to its
        // share of a whole of 100.
        const auto scaleRecords = [&](const TRegionCmn& common, int32_t sum, auto get, auto set) {
            // The getter and setter come in as member pointers, so control and loyalty share this
            // code. Controls of 80 and 60 with a sum of 140 become 57.1 and 42.9 before rounding.
            // A nation listed without a record of the region is logged and passed over.
            for (TFaction* faction : listed) {
                if (TRegion* record = faction->GetRegions().Fetch(common.UID, false))
                    (record->*set)(UGlobProc::RandomRound(double((record->*get)()) * WholeShare / sum));
                else
                    noInfos(*faction, common);
            }
        };
        // Pass 1: control back to a whole of 100, then legitimate recovery.
        for (int32_t i = 0; i < commons.Count(); ++i) {
            TRegionCmn& common = *commons.Get(i);
            const int32_t uid = common.UID;
            // The daily control changes leave the common as it was: it
            // reads the records' controls again before they are summed.
            common.Update(CommonRebuildFlags);
            const int32_t sum = commons.GetControlList(uid, &listed);
            // Control is only scaled down. A total below 100 stays as it is, unlike loyalty in
            // pass 3, which is scaled up as well.
            if (sum > WholeShare) {
                if (USettings::FullDebug)
                    Log({"Normalizing control in region", common.Name, "previous value:", sum}, false, diag);
                scaleRecords(common, sum, &TRegion::GetControl, &TRegion::SetControl);
                common.Update(CommonRebuildFlags);
                // Each record is rounded on its own, so the new total can miss 100 by a little. It
                // is counted again after the update, and the dominant nation takes the difference:
                // with a total of 101 it loses one point, but does not go below 0.
                const int32_t scaled = commons.GetControlList(uid, &listed);
                if (scaled != WholeShare) {
                    TFaction* dominant = commons.GetDominantFaction(uid);
                    TRegion* record = dominant ? dominant->GetRegions().Fetch(uid, false) : nullptr;
                    if (!record) {
                        Log({"no highest controler in region", common.Name, "erroneous logic"}, false, diag);
                        // This leaves the whole region, so the owner's recovery below is skipped
                        // for it too.
                        continue;
                    }
                    record->SetControl(std::max(record->GetControl() + WholeShare - scaled, 0));
                    common.Update(CommonRebuildFlags);
                }
            }
            if (USettings::rulDiplomacyMode < 2) continue;
            std::vector<TFaction*> present;
            commons.GetPresentFactions(uid, present);
            // Each pair of owner and foreign nation is settled by itself. In both control branches
            // the points taken from one record are added to the other, so the whole reached above
            // is kept.
            for (TFaction* faction : present) {
                TRegion* held = faction->GetRegions().Fetch(uid, false);
                TFaction* owner = common.Owner;
                if (!held || !owner || owner == faction) continue;
                TRegion* owned = owner->GetRegions().Fetch(uid, true);
                if (!owned) continue;
                const bool notAtWar = owner->IsNotAtWarWith(faction);
                if (held->GetControl() > 0) {
                    // With a military treaty the owner gets all the control back at once, and both
                    // sides are told. The treaty is tested before the state of war, so it decides
                    // alone.
                    if (owner->HasTreatyAttribWith(faction, "*Military*", true, 1)) {
                        owned->SetControl(owned->GetControl() + held->GetControl());
                        held->SetControl(0);
                        owner->GetGameEvents().MakeTextEvent("strLegitGetBackMC1", uid, LegitMessageKind,
                                                             faction->GetName(), common.Name, "", "");
                        faction->GetGameEvents().MakeTextEvent("strLegitGetBackMC2", uid, LegitMessageKind,
                                                               owner->GetName(), common.Name, "", "");
                        common.Update(CommonRebuildFlags);
                    } else if (notAtWar) {
                        // Without the treaty, but not at war, the owner gets back up to five
                        // points a turn: a nation holding 20 keeps 15, one holding 3 is left with
                        // 0. At war nothing moves.
                        const int32_t moved = std::min(LegitControlStep, held->GetControl());
                        held->SetControl(held->GetControl() - moved);
                        owned->SetControl(owned->GetControl() + moved);
                        common.Update(CommonRebuildFlags);
                    }
                }
                // Structures change hands only between nations not at war and outside colonial
                // regions. This test does not depend on control, so a nation without any control
                // can still lose its structures.
                if (!notAtWar || !held->HasStructures() || commons.IsColonialRegion(uid)) continue;
                const int32_t relationship = owner->GetRelationship(faction, false);
                bool all = false;
                if (relationship < AllianceRelationship)
                    all = UGlobProc::Dice(100) <= std::abs(relationship - AllianceRelationship) / 20.0 + 1;
                // The count before the transfer tells whether anything really left. The message is
                // sent only then, and only when all the structures were asked for.
                const int32_t before = held->GetStructures().Count();
                commons.TransfertStruc(owner, uid, false, Day, faction->UID, true, !all);
                if (all && held->GetStructures().Count() < before)
                    faction->GetGameEvents().MakeTextEvent("strSeizingEcoStruc", uid, LegitMessageKind,
                                                           owner->GetName(), common.Name, "", "");
            }
        }
        // Pass 2: control that reached none or all of a contested land region.
        for (int32_t i = 0; i < commons.Count(); ++i) {
            TRegionCmn& common = *commons.Get(i);
            const int32_t uid = common.UID;
            // Only land regions with at least one stack in them are reported on.
            if (common.Groups.Count() == 0 || !URegionDefs::RegionDefs || !URegionDefs::RegionDefs->IsLandRegion(uid))
                continue;
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                const TRegion* record = faction.GetRegions().Fetch(uid, false);
                // A previous control of -1 means there is nothing to compare with.
                if (!record || record->PrevControl == -1) continue;
                const int32_t control = record->GetControl();
                // Only a change that ends at 0 or 100 makes an event: 70 to 100 and 30 to 0 do, 70
                // to 40 does not.
                if (control == record->PrevControl || (control != 0 && control != WholeShare)) continue;
                if (control < record->PrevControl)
                    faction.GetGameEvents().MakeContReducedEvent(uid, control, Day);
                else
                    faction.GetGameEvents().MakeContIncreasedEvent(uid, control, Day);
                Log({"Faction", faction.GetName(), "control reduced to", control, "in region", common.Name});
            }
        }
        // Pass 3: loyalty.
        for (int32_t i = 0; i < commons.Count(); ++i) {
            TRegionCmn& common = *commons.Get(i);
            const int32_t uid = common.UID;
            // Under the simple rule the region common holds one loyalty value and there are no
            // shares to scale. The value is only kept between -1 and 100, so 130 becomes 100 and
            // -7 becomes -1.
            if (USettings::rulSimpleLoyalty) {
                const int32_t loyalty = std::max(common.GetLoyaltyValue(), -1);
                common.SetLoyalty(loyalty == -1 ? loyalty : std::min(loyalty, WholeShare));
                continue;
            }
            const int32_t sum = commons.GetLoyaltyList(uid, &listed);
            // Totals on either side of 100 are scaled here: loyalties of 30 and 20 become 60 and
            // 40. A region where nobody has any loyalty is left alone.
            if (sum == WholeShare || sum <= 0) continue;
            if (USettings::FullDebug) Log({"Normalizing loyalties in region", common.Name}, false, diag);
            scaleRecords(common, sum, &TRegion::GetLoyalty, &TRegion::SetLoyalty);
            common.Update(CommonRebuildFlags);
            const int32_t scaled = commons.GetLoyaltyList(uid, &listed);
            if (scaled == WholeShare) continue;
            TFaction* dominant = commons.GetDominantFaction(uid);
            TRegion* record = dominant ? dominant->GetRegions().Fetch(uid, false) : nullptr;
            if (!record) {
                Log({"no highest controler in region", common.Name, "erroneous logic"}, false, diag);
                continue;
            }
            // As with control, the dominant nation takes up what rounding left, with 0 as the
            // floor.
            record->SetLoyalty(std::max(record->GetLoyalty() + WholeShare - scaled, 0));
            common.Update(CommonRebuildFlags);
        }
        // Passes 4 and 5: ethnic groups and religions.
        for (int32_t i = 0; i < commons.Count(); ++i) {
            TRegionCmn& common = *commons.Get(i);
            bool changed = false;
            // These shares belong to the region common itself, not to the nations' records, so no
            // record has to be fetched. The common is updated once, after both lists.
            if (NormalizeShares(common.Ethnics)) {
                changed = true;
                if (USettings::FullDebug) Log({"Normalizing ethnics in region", common.Name}, false, diag);
            }
            if (NormalizeShares(common.Religions)) {
                changed = true;
                if (USettings::FullDebug) Log({"Normalizing Religions in region", common.Name}, false, diag);
            }
            if (changed) common.Update(CommonRebuildFlags);
        }
    });
}

// ---- Loyalty effects -------------------------------------------------------------------------

namespace {

// The control a loyal nation wins back in a turn is at most a roll of this
// die; the enemy stacks that keep it from doing so pass this filter (no
// passive stacks, combat units only).
constexpr int32_t LoyalControlDie = 6, LoyalEnemyMask = 257, LandStackKind = 0;

// The partisan units of the nation melt away by chance, some giving back a
// replacement; a stack left empty goes.
void DisbandPartisans(TFaction& faction, const TFaction::TPartisanSettings& settings) {
    faction.FillUnitsList(0, -1);
    // A copy, since taking units out of their stacks changes what the nation holds while the loop
    // runs.
    const std::vector<TUnit*> units = faction.GetUnitsList();
    for (size_t i = units.size(); i-- > 0;) {
        TUnit* unit = units[i];
        const TUnitDef* def = unit->GetUnitDef();
        if (!def || def->UID != settings.UnitDef) continue;
        TGroup* group = unit->GetParentGroup();
        // The replacement roll is made only for a unit that disbands. With chances of 50 and 40, a
        // first roll of 50 or lower removes the unit, and then a second one of 40 or lower gives
        // back one replacement.
        if (UGlobProc::Dice(100) <= settings.DisbandChance) {
            if (UGlobProc::Dice(100) <= settings.ReplacementChance) {
                if (const TModel* model = def->GetFirstModel()) {
                    // A model tagged CMN belongs to no single nation, so its replacement goes to
                    // the nation's own tag; any other model keeps its tag.
                    const std::string nation =
                        model->NationTag == "CMN" ? faction.GetFactionTag() : model->NationTag;
                    faction.ChangeRemplNumber(nation, model->Family, 1, true);
                }
            }
            if (group) group->ExtractUnit(unit);
        }
        // The stack is checked after the unit has left it, so the last partisan to go takes its
        // stack along.
        if (group && group->Count() == 0) faction.KillGroup(group, true);
    }
}

} // namespace

bool THost::CheckLoyaltyEffects() {
    if (!GameSim || !GameSim->LoyaltyRule || !GameSim->RegionCmns()) return true;
    return PhaseFrame("CheckLoyaltyEffects", [this] {
        TFactions& factions = *GameSim->Factions();
        TRegionCmns& commons = *GameSim->RegionCmns();
        // Old partisans melt away for every nation before any region is looked at. In the other
        // order, a unit raised this turn could be disbanded in the same call.
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            const TFaction::TPartisanSettings settings = faction.GetPartisanSettings();
            if (settings.UnitDef != -1) DisbandPartisans(faction, settings);
        }
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        for (int32_t i = 0; i < commons.Count(); ++i) {
            TRegionCmn& common = *commons.Get(i);
            const int32_t uid = common.UID;
            // Water regions and regions with a block state other than 0 see neither regained
            // control nor a revolt.
            if (!defs || defs->IsWaterRegion(uid) || common.BlockState != 0) continue;
            TFaction* loyal = commons.GetLoyalFaction(uid);
            if (!loyal) continue;
            TRegion* loyalRecord = loyal->GetRegions().Fetch(uid, true);
            if (!loyalRecord) continue;
            // A single enemy stack that passes the filter stops both effects in the region: no
            // control is won back and no partisans rise.
            if (commons.GetEnemyGroupsNb(LandStackKind, loyal->UID, uid, LoyalEnemyMask, false) > 0) continue;
            TFaction* strongest = commons.GetStrongestFaction(LandStackKind, uid, false, loyal);
            if (!strongest) continue;
            TRegion* held = strongest->GetRegions().Fetch(uid, false);
            // The die sets the most that can come back, and the control of the strongest nation
            // limits it: a roll of 5 against a control of 3 moves 3. The points pass from one
            // record to the other, so the region's total stays the same.
            int32_t regained = UGlobProc::Dice(LoyalControlDie);
            if (held && held->GetControl() > 0) {
                regained = std::min(regained, held->GetControl());
                held->SetControl(held->GetControl() - regained);
                loyalRecord->SetControl(loyalRecord->GetControl() + regained);
            }
            // A revolt needs a city in the strongest nation's record of the region and a partisan
            // unit set for the loyal nation. It does not depend on whether any control was
            // regained above.
            TStructure* city = held ? held->GetCity() : nullptr;
            const TFaction::TPartisanSettings settings = loyal->GetPartisanSettings();
            if (!city || settings.UnitDef == -1) continue;
            // Near-full loyalty is needed for a real chance: a loyalty of 90, a bonus of 10 and a
            // city of level 5 give 5, so partisans rise on a roll of 5 or lower.
            const int32_t chance = loyalRecord->GetCurrentLoyalty() + settings.RaiseBonus + city->Level - 100;
            if (chance < UGlobProc::Dice(100)) continue;
            const TListUnitDefs* unitDefs = UUnitDef::ListUnitDefs;
            // The settings hold the UID of the definition, but the new stack is made from its
            // position in the list. An unknown UID gives -1, and then there is no revolt.
            const int32_t index = unitDefs ? unitDefs->IndexOfUID(settings.UnitDef) : -1;
            TGroup* group = index >= 0 ? loyal->CreateGroupWithUnit(uid, index, false, false) : nullptr;
            if (!group || group->Count() == 0) continue;
            // The new stack is placed in the city before the strongest nation is expelled from it.
            // Both nations are told only after that, so a revolt that raised no unit leaves no
            // message.
            group->SetInCity(1);
            TUnit* unit = group->GetUnit(0);
            const TUnitDef* def = unit->GetUnitDef();
            unit->Name = city->Name + " " + (def ? def->Name : std::string());
            unit->SetStoredName(unit->GetName());
            commons.ExpelFromCity(strongest, uid, true);
            loyal->GetGameEvents().MakeOwnRevoltersEvent(common.Name, city->Name, uid);
            strongest->GetGameEvents().MakeOppRevoltersEvent(common.Name, city->Name, uid);
        }
    });
}

// ---- End-of-turn housekeeping ----------------------------------------------------------------

namespace {

// Damaged railroads and the levels they are repaired to.
constexpr int32_t DamagedRail3 = 131, DamagedRail4 = 132, RepairedRail3 = 3, RepairedRail4 = 4;
// Each element of this family in a stack adds ten percent to the chance of repairing a damaged
// railroad.
constexpr int32_t RailRepairFamily = 75, RailRepairPerElement = 10;
constexpr int32_t HousekeepingMessageKind = 4;
// Special orders reset at the end of the turn.
using UGroup::OrderEnterCity;
using UGroup::OrderForcedMarch;
using UGroup::OrderAmbush;
using UGroup::OrderWait;
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
using UGroup::OrderBuildRailway;
constexpr int32_t NavalStackKind = 2;
// Per-turn attrition in percent, and the range of national morale.
constexpr int32_t RailAttritionPerc = 2, TransportAttritionPerc = 1, PrisonersAttritionPerc = 1;
// National morale is held between 0 and 200 and drawn toward 100; the last value limits how many
// points of excess can be lost in one turn.
constexpr int32_t MoraleMin = 0, MoraleMax = 200, MoraleBase = 100, MoraleRolls = 10;
constexpr int32_t HistoryMoraleExcess = 1302, HistoryMoraleRegained = 1303, HistoryMoraleLost = 1304,
                  HistoryVPDecay = 1059;
constexpr int32_t ModifierWarMorale = 11, ModifierLowMorale = 12;
// Foreign entry: the kind of the nation whose value moves, its opponent's
// kind, and the roll (at most) that moves the value by one.
constexpr int32_t ForeignEntryMover = 1, ForeignEntryOpponent = 2, ForeignEntryRoll = 50;

// The level a damaged railroad is repaired to, or 0 when it is not damaged.
int32_t RepairedLevel(int32_t level) {
    // The answer 0 also serves callers as the sign that there is nothing to repair: 131 gives 3,
    // 132 gives 4, and any other level gives 0.
    return level == DamagedRail3 ? RepairedRail3 : level == DamagedRail4 ? RepairedRail4 : 0;
}

void RailRepairedMessage(TRegionCmn& common, const char* key) {
    // Only the owner of the region is told; in a region without an owner the repair goes
    // unreported.
    if (common.Owner)
        common.Owner->GetGameEvents().MakeTextEvent(key, common.UID, HousekeepingMessageKind, common.Name, "", "", "");
}

// The stack's battle, reserve and bombardment values of the turn back to
// their start-of-turn state.
void ResetTurnBattleValues(TGroup& group) {
    group.AmbushRating = 0;
    group.WindGauge = 0;
    // In the region fields -1 stands for none.
    group.LastEvasionRegion = -1;
    group.ReserveDay = 0;
    group.ReserveTarget = -1;
    group.ReserveOrigin = -1;
    group.HasBombarded = false;
}

// One comparison of the foreign entry: the nation ahead of its opponent
// gains a point, the one behind loses one, each on an even roll.
void CompareForeignEntry(TFaction& nation, int32_t own, int32_t opponent) {
    if (own == opponent || UGlobProc::Dice(100) > ForeignEntryRoll) return;
    nation.SetFE(nation.GetFE() + (own > opponent ? 1 : -1));
}

} // namespace

// The steps run in a fixed order over all nations. Stacks are reset before they are checked for
// having to leave, and national values are worked out only after that.
bool THost::UpdateVariousGameObjects() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    // The step lives outside both lambdas: the work writes it as it goes, and the last lambda
    // hands it to the frame as the text that tells where the phase stood.
    std::string step;
    return PhaseFrame(
        "UpdateVariousGameObjects",
        [this, &step] {
            TFactions& factions = *GameSim->Factions();
            TRegionCmns& commons = *GameSim->RegionCmns();
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            // 1. Civilians repair railroads by the region's development.
            for (int32_t i = 0; i < commons.Count(); ++i) {
                TRegionCmn& common = *commons.Get(i);
                const int32_t repaired = RepairedLevel(common.TransportLvl);
                if (repaired == 0) continue;
                // A development of 45 gives 4.5, so the railroad is repaired on a roll of 4 or
                // lower. A region repaired here no longer counts as damaged when the engineers get
                // their turn in step 2, so it is reported once.
                if (common.GetDevelopment() / 10.0 >= UGlobProc::Dice(100)) {
                    common.TransportLvl = repaired;
                    RailRepairedMessage(common, "strRailroadRepairedCivilians");
                }
            }
            // 2. Stacks and units back to their start-of-turn state.
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                step = "SpecOrder Resets|" + faction.GetName();
                faction.StratRedeployUsed = 0;
                faction.ClearTurnLists();
                faction.CompactForcePool();
                // The loop condition does the work, which is why the body is empty: each unit
                // without a leader is split until it cannot be split further. This comes before
                // the stacks are walked, so the resets below see them as the splits left them.
                for (TUnit* unit : faction.GetAllUnits())
                    if (!unit->HasLeader())
                        while (unit->CanUnmerge() && unit->Unmerge(false, true)) {
                        }
                // Backwards, because KillGroup takes stacks out of the list being walked.
                for (int32_t g = faction.Count(); g-- > 0;) {
                    TGroup* group = faction.Get(g);
                    if (group->Count() == 0) {
                        try {
                            faction.KillGroup(group, true);
                        } catch (const std::exception&) {
                            // The removal of an empty stack never fails the phase.
                        }
                        continue;
                    }
                    step = "Updating|" + faction.GetName() + "|" + group->GetName();
                    const int32_t region = group->StartSubSpace;
                    // Forced march and wait end with the turn whatever the stack does next.
                    // Building a railway goes on as long as the stack is still able to do it.
                    group->SetSpecOrder(OrderForcedMarch, false, false);
                    group->SetSpecOrder(OrderWait, false, false);
                    if (group->HasSpecOrder(OrderBuildRailway) && !group->CanUseSpecOrder(OrderBuildRailway))
                        group->SetSpecOrder(OrderBuildRailway, false, false);
                    // Rail and river movement stay set while the stack still has a move order to
                    // follow. Once it has none, the rail order is dropped, and the river order too
                    // if the stack stands on land or closed water in its present weather.
                    if (!group->HasMoveOrder()) {
                        group->SetSpecOrder(OrderRailMove, false, false);
                        if (defs && defs->IsLandOrClosedWater(region, group->GetWeather()))
                            group->SetSpecOrder(OrderRiverMove, false, false);
                    }
                    // A stack already inside has no more use for the order to enter. If the region
                    // no longer has a city, the stack is put outside, and the siege mark further
                    // down then sees it so.
                    if (group->InCity != 0) {
                        group->SetSpecOrder(OrderEnterCity, false, false);
                        if (!commons.HasCityScape(region)) group->SetInCity(0);
                    }
                    // A stack with the ambush order goes back to the posture kept in
                    // InitialPosture.
                    if (group->HasSpecOrder(OrderAmbush)) group->SetPosture(group->InitialPosture);
                    // Naval stacks are neither in a city nor entrenched. This follows the city
                    // test above and overrides what it left.
                    if (group->GetKind() == NavalStackKind) {
                        group->SetInCity(0);
                        group->SetEntrenchLevel(0);
                    }
                    ResetTurnBattleValues(*group);
                    // Engineers repair the railroad of their region.
                    if (TRegionCmn* common = commons.Get(region)) {
                        const int32_t repaired = RepairedLevel(common->TransportLvl);
                        if (repaired != 0) {
                            // The stack's repair ability and its engineers add up: an ability of
                            // 15 and two engineer elements give 35. Every stack in the region gets
                            // its own roll until one succeeds, after which the level is no longer
                            // a damaged one.
                            const int32_t chance =
                                group->GetAbilityTotal("*RailRepair*") +
                                RailRepairPerElement * group->CountSubUnitsOfFamilies({RailRepairFamily});
                            if (chance >= UGlobProc::Dice(100)) {
                                common->TransportLvl = repaired;
                                RailRepairedMessage(*common, "strRailroadRepairedEngineers");
                            }
                        }
                    }
                    TRegion* record = faction.GetRegions().Fetch(region, false);
                    // The flag has to be brought up to date before the units are walked, since
                    // each unit's siege mark below is read from it.
                    if (record) record->UpdateSiegeFlag();
                    for (int32_t u = 0; u < group->Count(); ++u) {
                        TUnit* unit = group->GetUnit(u);
                        step = "Updating|" + faction.GetName() + "|" + group->GetName() + "|" + std::to_string(u) +
                               "|" + unit->GetName();
                        // The mark holds the region only for a unit inside a besieged city, and -1
                        // otherwise, so a siege that was lifted is cleared here.
                        unit->BesiegedIn = group->InCity != 0 && record && record->Besieged ? region : -1;
                        unit->UpdateMergeHistory();
                        unit->MergeMark = -1;
                        for (int32_t e = 0; e < unit->Count(); ++e) {
                            TSubUnit* element = unit->Get(e);
                            const int32_t most = element->MaxCohesion();
                            // Cohesion is only cut down to its present maximum; an element below
                            // it gains nothing here.
                            if (element->Cohesion > most) element->Cohesion = most;
                            element->RefreshModelValue();
                        }
                    }
                    // A stack of a single unit takes that unit's name.
                    if (group->Count() == 1) group->SetName(group->GetUnit(0)->GetName());
                }
            }
            // 3. Stacks that may not stay where they stand move or go.
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // A walk of its own, after every nation's stacks were reset, so the check does not
                // meet stacks still in last turn's state. It runs backwards because a stack that
                // gets the answer false is removed.
                for (int32_t g = faction.Count(); g-- > 0;) {
                    TGroup* group = faction.Get(g);
                    step = "Locked Groups " + faction.GetName() + " " + std::to_string(g) + " " + group->GetName();
                    if (!group->CheckLockedGroupsInstantMove()) faction.KillGroup(group, false);
                }
            }
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // 4. Mixed stacks in port land their troops.
                step = "AutoUnload Fleets " + faction.GetName();
                faction.DisembarkMixedStacks(1);
                // 5. Rolling stock attrition.
                step = "Rolling Stock Attrition " + faction.GetName();
                // Rounding to the nearest protects small stocks: 500 falls to 490, but 20 gives
                // 19.6 and stays 20. Up to 25 nothing is lost here, and for transport, at one
                // percent, up to 50.
                faction.SetRail(int32_t(std::lround(faction.GetRail() * (100.0 - RailAttritionPerc) / 100.0)));
                faction.SetTransport(
                    int32_t(std::lround(faction.GetTransport() * (100.0 - TransportAttritionPerc) / 100.0)));
                // 6. Prisoners attrition.
                step = "Prisoners Attrition " + faction.GetName();
                std::string tags;
                // The tags of the nations whose prisoners are held come as one text divided by
                // vertical bars; each tag has its own count and its own loss.
                faction.GetPrisonersTags(tags);
                std::vector<std::string> list;
                ZUProcUtils::SplitToList(tags, list, '|', true);
                for (const std::string& tag : list) {
                    // The loss is worked out with fractions: 30 prisoners give 0.3, which
                    // RandomRound turns into a whole number. A result of 0 leaves the count
                    // untouched.
                    const int32_t lost =
                        UGlobProc::RandomRound(faction.GetPrisoners(tag) * double(PrisonersAttritionPerc) / 100.0);
                    if (lost != 0) faction.ChangePrisoners(tag, -lost);
                }
                // 7. Victory data.
                step = "Calc Victory " + faction.GetName();
                faction.CalcBaseVP();
            }
            // 8. Morale and inflation of the undecided nations.
            const int32_t turn = GameSim->CurrentTurn;
            // Their resources after the turn go into the file of the turn
            // just resolved: read once, each nation's lines appended, written
            // once after the last nation.
            TEcoModule* eco = GameSim->EcoModule();
            // The module is part of the condition, so eco can be used below without another test
            // wherever dumping is true.
            const bool dumping = USettings::Verbosity_AIAssets && !UGlobVar::LogsFolder.empty() && eco;
            // The turn counter is already one ahead of the turn just resolved: with the counter at
            // 8 the file is T7-Resources.csv.
            const std::string dumpFile = UGlobVar::LogsFolder + "/T" + std::to_string(turn - 1) + "-Resources.csv";
            std::string dump;
            bool dumped = false;
            // Whatever the file already holds is read first, since the write at the end replaces
            // the whole file. A missing file starts from an empty text.
            if (dumping && UPlatFiles::FileExists(dumpFile)) UPlatFiles::ReadFile(dumpFile, dump);
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // A nation whose victory is decided is left out of everything in this loop, its
                // resource lines included.
                if (faction.CheckVictory() != 0) continue;
                step = "Foreign Entry Variation " + faction.GetName();
                TFaction* opponent = nullptr;
                if (faction.GetForeignEntryKind(opponent) == ForeignEntryMover && opponent &&
                    opponent->GetForeignEntryKind() == ForeignEntryOpponent) {
                    // Morale and VP are compared separately, each with its own roll, so the value
                    // can move by up to two points a turn or stay put when the two pull apart.
                    // Morale is read here before this turn's changes to the nation are applied.
                    CompareForeignEntry(faction, faction.GetMorale(), opponent->GetMorale());
                    CompareForeignEntry(faction, faction.GetVP(), opponent->GetVP());
                }
                step = "Morale & contentment changes " + faction.GetName();
                // The changes below work on this local copy and reach the nation in one go through
                // SetMorale, so each roll sees the changes made before it.
                int32_t morale = std::clamp(faction.GetMorale(), MoraleMin, MoraleMax);
                int32_t lost = 0;
                for (int32_t roll = 0; roll < MoraleRolls; ++roll) {
                    // Each roll is made against what is left of the excess. At 130 the first point
                    // goes on a roll of 30 or lower, the next on 29 or lower, and the first roll
                    // that fails ends it. At or below 100 there is no excess to lose.
                    if (morale - MoraleBase < UGlobProc::Dice(100)) break;
                    --morale;
                    ++lost;
                }
                if (lost > 0) faction.History->SetOverTurnsData(HistoryMoraleExcess, turn, -lost);
                const bool war = faction.IsAtWar();
                // In peace a low morale climbs one point a turn with no roll. The rolls above stop
                // at 100, so a nation that has just lost excess does not gain this point as well.
                if (!war && morale < MoraleBase) {
                    ++morale;
                    faction.History->SetOverTurnsData(HistoryMoraleExcess, turn, 1);
                }
                if (war) {
                    // The lower the morale, the likelier the unrest: at 60, the national regions
                    // lose contentment on a roll of 61 or higher.
                    if (USettings::rulSocialMode > 1 && morale < UGlobProc::Dice(100))
                        faction.AddContentmentToNationalRgns(-1, true);
                    // The modifier and the nation's own decay are added before use, so a negative
                    // modifier can cancel the decay; with a sum of 0 or less no point is lost.
                    const int32_t decay = faction.FM_GetFacModValue(ModifierWarMorale, -1) + faction.GetWarMoraleDecay();
                    for (int32_t n = 0; n < decay; ++n) {
                        --morale;
                        faction.History->SetOverTurnsData(HistoryMoraleLost, turn, -1);
                    }
                    // Recovery asks for a morale below 100 that is also at most one and a half
                    // times the loss level: with a loss level of 40, that is 60 or lower. It is
                    // tested after the decay, so the points just lost count.
                    if (morale < MoraleBase && morale <= 1.5 * faction.MoraleLossLevel) {
                        const int32_t rolls =
                            faction.FM_GetFacModValue(ModifierLowMorale, -1) + faction.GetLowMoraleRecovery();
                        for (int32_t n = 0; n < rolls; ++n)
                            if (UGlobProc::Dice(100) > morale) {
                                ++morale;
                                faction.History->SetOverTurnsData(HistoryMoraleRegained, turn, 1);
                            }
                    }
                }
                faction.SetMorale(morale);
                step = "VP Decay " + faction.GetName();
                faction.History->SetOverTurnsData(HistoryVPDecay, turn, 0);
                step = "Inflation Recovery " + faction.GetName();
                const int32_t inflation = faction.GetInflation();
                // High inflation and a higher AI level both help it fall. With an inflation of 10
                // and level 2 the limit is 20, and a roll of 20 or lower brings it down to 9.
                if (inflation > 0 && inflation + 5 * faction.AILevel >= UGlobProc::Dice(100)) {
                    faction.SetInflation(inflation - 1);
                    faction.GetGameEvents().MakeGenMsgEvent(ULocalTexts::strInflationDown, "", "", 0, -1, -1, false,
                                                            "1", "", "", "");
                    // For an AI nation a successful roll also caps inflation at 25 less five per
                    // level: at level 2, an inflation of 30 drops to 29 and then to 15.
                    if (faction.AILevel > 0)
                        faction.SetInflation(std::min(faction.GetInflation(), 25 - 5 * faction.AILevel));
                }
                if (dumping) {
                    // Placed last in the loop so that the lines show the resources after the
                    // attrition above and the changes to morale and inflation.
                    eco->AppendResourcesCsv(faction.GetName() + " (after turn processing)", faction.GetResources(), true,
                                            dump);
                    dumped = true;
                }
            }
            // The file is written only when at least one nation added lines, so a run without any
            // leaves it as it was.
            if (dumped) UPlatFiles::WriteFile(dumpFile, dump);
            // 9. The stacks' display points.
            if (USettings::RegroupArmies) {
                step = "(Display) Regroup Armies";
                for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->RegroupArmies();
            }
            // 10. Blockades, and 11. the turn's battle tallies cleared.
            for (int32_t f = 0; f < factions.Count(); ++f) {
                // Blockades are worked out after stacks have been moved or removed in step 3 and
                // mixed stacks have landed in step 4, so they count the fleets as the turn leaves
                // them.
                TFaction& faction = *factions.Get(f);
                step = "Calculating Blockade level " + faction.GetName();
                faction.CalcBlockadePerc();
            }
            step = "ResetBattlesNMChgList";
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                faction.BattleMoraleChanges.clear();
                faction.History->ClearCombatTotals();
            }
            // 12. Exploration shared from the reference nation.
            step = "Explorations Resynch";
            if (USettings::rulExploration == 1 && factions.Count() > 0) {
                TFaction* reference = factions.Get(0);
                const int32_t divisor = std::max(turn, 1);
                for (int32_t f = 0; f < factions.Count(); ++f) {
                    TFaction* candidate = factions.Get(f);
                    // The reference changes with the turn: it is the first nation of kind 0 whose
                    // UID leaves 0 or 1 when divided by the turn number. On turn 7 a UID of 15
                    // fits and 12 does not. If none fits, the first nation in the list serves. The
                    // max above lets turn 0 count as 1.
                    if (candidate->GetKind() == 0 && int32_t(candidate->UID) % divisor <= 1) {
                        reference = candidate;
                        break;
                    }
                }
                for (int32_t f = 0; f < factions.Count(); ++f) {
                    TFaction* other = factions.Get(f);
                    if (other == reference) continue;
                    // Nations of kind 2 take part only every third turn and those of kind 3 every
                    // fifth; all others share each turn. The reference itself is passed over.
                    if (other->GetKind() == 2 && turn % 3 != 0) continue;
                    if (other->GetKind() == 3 && turn % 5 != 0) continue;
                    other->ShareExploration(*reference);
                }
            }
        },
        [&step] { return TLogValues{step}; });
}
