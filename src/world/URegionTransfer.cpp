// Structures changing hands in a region, and what a capture brings with it:
// captured or burned supplies, national morale, victory points and
// engagement points, the loser's loss effects, stacks leaving the structure,
// loyalty, colonial penetration, scorched earth and the rule that a region
// holds one structure of a kind.
#include "world/URegionCommon.h"

#include "affairs/UFactionHistory.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Passed to Update whenever TransfertStruc has destroyed a structure or moved it to another owner.
constexpr int32_t StructuresChanged = 16;
constexpr int32_t HostChannel = 1;
// A stack ordered to evade while moving burns the supplies instead.
using UGroup::OrderEvade;
// The gainer's stack that captures supplies: not passive, weighed by its
// combat units.
constexpr int32_t CapturingGroupFlags = 0x801;
// The percentage of the stocks kept when nobody captures them, and burned
// by an evading stack.
constexpr int32_t StocksLeftPercent = 10;
constexpr int32_t StocksBurnedPercent = 90;
// History data of the objective morale and of the victory points.
constexpr int32_t MoraleHistoryData = 1054;
constexpr int32_t VPHistoryData = 1311;

// A line of severity 2 that is no error of the program: written with the
// error tag but not counted towards the logger's error window.
void LogUncounted(TLogValues values) {
    // The tag is written into the first value, so an empty list is given a blank one to carry it.
    if (values.empty()) values.emplace_back("");
    values[0] = TLogValue(std::string(UProfiler::SeverityTags[2]) + "  " + values[0].Text);
    UProfiler::AddLogLine(values, 2);
}

// The structure kind that the one-of-a-kind rule compares.
int32_t KindOf(const TStrucDef& def) {
    // The economy mode decides what counts as the same kind, so two structures may exclude each
    // other in one mode and stand side by side in the other.
    return USettings::rulEconomyMode == 2 ? def.Family : def.Kind;
}

// Kept in the gainer's record while the loyalty effects run, so that they
// see the city being taken as held there.
class TShownStructure {
public:
    // The list gets only a borrowed pointer. The caller keeps owning the structure, and both it
    // and the list must outlive this object.
    TShownStructure(TStructures& list, TStructure* structure) : FList(list), FStructure(structure) {
        FList.Add(FStructure);
    }
    // Extract returns an owning pointer if the list owns its items. release() lets go of it
    // without deleting, because the caller's unique_ptr still owns the structure and would
    // otherwise delete it a second time.
    ~TShownStructure() { FList.Extract(FStructure).release(); }
    TShownStructure(const TShownStructure&) = delete;
    TShownStructure& operator=(const TShownStructure&) = delete;

private:
    TStructures& FList;
    TStructure* FStructure;
};

} // namespace

// Takes the structure off the list and hands over ownership if the list had it. The result is null
// both for a structure that is not listed and for a list that does not own its items, so null
// alone does not mean that nothing was removed.
std::unique_ptr<TStructure> TStructures::Extract(TStructure* structure) {
    const int32_t index = IndexOf(structure);
    if (index < 0) return nullptr;
    FItems.erase(FItems.begin() + index);
    return std::unique_ptr<TStructure>(OwnsObjects ? structure : nullptr);
}

// ---- Structure kinds ---------------------------------------------------------------------------

TStructure* TRegionCmns::FindSameKindStructure(int32_t regionUID, const TStrucDef* def,
                                               const TStructure* except) const {
    // Searches the structures of all owners in the region. Passing a structure as except keeps it
    // from matching itself when it is already listed there.
    const TRegionCmn* common = Get(regionUID);
    if (!common || !def) return nullptr;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        TStructure* structure = common->Structures.Get(i);
        const TStrucDef* other = structure->GetDef();
        if (structure != except && other && KindOf(*other) == KindOf(*def)) return structure;
    }
    return nullptr;
}

TStructure* TRegionCmns::FindSameDefStructure(int32_t regionUID, int32_t defUID, const TStructure* except) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        TStructure* structure = common->Structures.Get(i);
        if (structure != except && structure->DefUID == defUID) return structure;
    }
    return nullptr;
}

// An exclusive structure clashes with any other of its kind, whoever owns it. Other structures
// clash only with one of the same definition and the same faction, so two factions may each hold
// one.
bool TRegionCmns::HasDuplicateStructure(int32_t regionUID, const TStructure* structure) const {
    const TRegionCmn* common = Get(regionUID);
    const TStrucDef* def = structure ? structure->GetDef() : nullptr;
    if (!common || !def) return false;
    if (def->IsExclusive) return FindSameKindStructure(regionUID, def, structure) != nullptr;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStructure* other = common->Structures.Get(i);
        if (other != structure && other->DefUID == structure->DefUID && other->FactionUID == structure->FactionUID)
            return true;
    }
    return false;
}

// Unlike HasDuplicateStructure this starts from a definition, so nothing is left out of the search
// and the owner plays no part.
bool TRegionCmns::HasStructureOfDef(int32_t regionUID, const TStrucDef* def) const {
    if (!def) return false;
    return def->IsExclusive ? FindSameKindStructure(regionUID, def, nullptr) != nullptr
                            : FindSameDefStructure(regionUID, def->UID, nullptr) != nullptr;
}

// ---- Supplies of a captured region -------------------------------------------------------------

void TRegionCmns::OnCaptureSupply(int32_t gainingFactionUID, int32_t regionUID) {
    // Decides how much of the region common's stocks survives a capture. It has to run before any
    // structure changes hands, because GetStructureOwner must still name the enemy being robbed.
    // Under supply rule 1 supply does not come from these stocks, and nothing happens.
    if (USettings::rulSupply == 1) return;
    TRegionCmn* common = Get(regionUID);
    TFaction* gainer = Factions ? Factions->GetFactionByUID(gainingFactionUID, true) : nullptr;
    if (!common || !gainer) return;
    const TRegion* record = gainer->GetRegions().Fetch(regionUID, false);
    const TStructure* main = record ? GetMainStructure(regionUID) : nullptr;
    if (!main) return;
    TFaction* owner = GetStructureOwner(regionUID);
    // Stocks are left whole when no single enemy can be named as their owner; the case is logged
    // but not treated as an error.
    if (!owner || !gainer->IsEnemyOf(owner)) {
        LogUncounted({"TRegionCmns.OnCaptureSupply",
                      "No exclusive structure owner or owner is not an enemy in Region:", regionUID,
                      "Gaining Faction:", gainer->GetName()});
        return;
    }
    TGroup* group = record->PickRandomGroup(CapturingGroupFlags);
    const TStrucDef* mainDef = main->GetDef();
    // A main structure that still bears its definition's plain name would say little in a message,
    // so the region's name is used instead.
    const std::string name = mainDef && main->Name == mainDef->Name ? common->Name : main->Name;
    // Cuts all three stocks to the given percentage, dropping fractions: 55 at 10 percent leaves
    // 5. It overwrites the stocks, so amounts meant for an event must be worked out before the
    // call.
    const auto keep = [common](int32_t percent) {
        common->SetSupplyStock(common->GetSupplyStock() * percent / 100);
        common->SetAmmoStock(common->GetAmmoStock() * percent / 100);
        common->SetPowerStock(common->GetPowerStock() * percent / 100);
    };
    // With no stack fit to capture, the stocks shrink to the remainder without an event.
    if (!group) {
        keep(StocksLeftPercent);
        return;
    }
    if (group->HasSpecOrder(OrderEvade) && group->HasMoveOrder()) {
        // The event reports the burned share while keep() applies the remaining one: of 60 supply,
        // 54 are reported as burned and 6 stay.
        const int32_t burnedSupply = common->GetSupplyStock() * StocksBurnedPercent / 100;
        const int32_t burnedAmmo = common->GetAmmoStock() * StocksBurnedPercent / 100;
        if (burnedSupply > 0 || burnedAmmo > 0)
            gainer->GetGameEvents().MakeSupplyBurnedEvent(name, burnedSupply, burnedAmmo, regionUID);
        keep(StocksLeftPercent);
        return;
    }
    int32_t supplyLoss = 0, pillageChance = 0, depotBurn = 0, fortBurn = 0, villageBurn = 0;
    // Only the supply loss and the pillage chance matter here; TransfertStruc asks again for the
    // burn chances of the structures.
    owner->GetScorchEarthInfos(supplyLoss, pillageChance, depotBurn, fortBurn, villageBurn);
    // Each point of evasion is worth 10 percent, up to 100.
    int32_t percent = std::min(10 * group->GetEvasion(), 100);
    // The loser's scorched earth caps that share: half the supply loss is certain, the other half
    // is rolled. With evasion 12 and a supply loss of 40, a roll of 12 leaves 100 - 12 - 20 = 68
    // percent. The outer max keeps a heavy loss from going below 0.
    percent = std::max(0, std::min(percent, 100 - UGlobProc::Dice(supplyLoss / 2) - supplyLoss / 2));
    // Forage set to 1 marks the region as pillaged, which makes TRegion::GetSupplyLevel scale its
    // countryside supply by supPillagedMod.
    if (UGlobProc::Dice(100) <= pillageChance) common->Forage = 1;
    const int32_t capturedSupply = common->GetSupplyStock() * percent / 100;
    const int32_t capturedAmmo = common->GetAmmoStock() * percent / 100;
    if (capturedSupply > 0 || capturedAmmo > 0)
        gainer->GetGameEvents().MakeSupplyCapturedEvent(name, capturedSupply, capturedAmmo, regionUID);
    // Runs last because the captured amounts above are taken from the full stocks. Power is cut as
    // well, though the event does not mention it.
    keep(percent);
}

// ---- Morale, victory points and engagement points ----------------------------------------------

void TRegionCmns::MoraleEventOnCaptureRegion(TFaction* gainer, TFaction* loser, int32_t regionUID) {
    // Rewards the gainer and charges the loser for an objective region: morale and victory points
    // under one rule, engagement points under the other. Events name the city if there is one,
    // then the main structure, then the region.
    const TRegionCmn* common = Get(regionUID);
    if (!common || !gainer || !loser) return;
    std::string name = common->Name;
    if (const TStructure* city = GetCity(regionUID))
        name = city->Name;
    else if (const TStructure* main = GetMainStructure(regionUID))
        name = main->Name;
    int32_t gained = gainer->GetObjectiveValue(regionUID);
    // A region that is the loser's objective is worth at least as much to the gainer: with values
    // 3 for the gainer and 5 for the loser, the gainer wins 5 and the loser loses 5.
    if (loser->Objectives.HasKey(regionUID)) gained = std::max(gained, loser->GetObjectiveValue(regionUID));
    const int32_t lost = loser->GetObjectiveValue(regionUID);
    const TRegionDef* def = common->GetDef();
    const int32_t midArea = def ? def->MidArea : -1;

    if (USettings::rulNationalMorale > 0) {
        if (midArea == -1) {
            LogUncounted({"TRegionCmns.MoraleEventOnCaptureRegion", "No mid area found for region", name});
            // Leaves the whole method, so the engagement points are not reached either; they would
            // stop at the same missing area.
            return;
        }
        const TArea* area = UArea::Areas ? UArea::Areas->Get(midArea) : nullptr;
        const std::string areaName = area ? area->Name : std::string();
        const int32_t turn = GameSim ? GameSim->CurrentTurn : 0;
        // Value is passed as a positive number and gain sets the direction. Morale and victory
        // points move by the same amount: a loss of 5 takes 5 from both.
        const auto change = [&](TFaction* faction, int32_t value, bool gain) {
            const int32_t sign = gain ? 1 : -1;
            faction->SetMorale(faction->GetMorale() + sign * value);
            faction->SetVP(faction->GetVP() + sign * value);
            if (faction->History) {
                faction->History->SetOverTurnsData(MoraleHistoryData, turn, value);
                faction->History->SetOverTurnsData(VPHistoryData, turn, sign * value);
            }
            faction->GetGameEvents().MakeMoraleObjEvent(name, areaName, regionUID, gain, GetVPClass(value));
        };
        if (gained > 0) change(gainer, gained, true);
        if (lost > 0) change(loser, lost, false);
        // The war score lives in the war objects of diplomacy, which join no
        // two factions yet: the capture changes none.
    }

    if (USettings::rulEngagementPts > 0) {
        if (midArea == -1) {
            LogUncounted({"TRegionCmns.EngagementPtsEventOnCaptureRegion", "No mid area found for region", name});
            return;
        }
        const auto points = [](int32_t value) {
            // A value of 5 with a setting of 50 gives 2.5, which RandomRound turns into a whole
            // number. Callers keep the result in d, so that the total and the event use the same
            // figure.
            return UGlobProc::RandomRound(double(value) * USettings::eptEngagementPtsCaptObj / 100.0);
        };
        if (gained > 0) {
            const int32_t d = points(gained);
            gainer->SetEP(gainer->GetEP() + d);
            gainer->GetGameEvents().MakeEngagementPtsGainEvent(d);
        }
        if (lost > 0) {
            const int32_t d = points(lost);
            loser->SetEP(loser->GetEP() - d);
            loser->GetGameEvents().MakeEngagementPtsLossEvent(d);
        }
    }
}

// ---- Transfer ----------------------------------------------------------------------------------

bool TRegionCmns::ExpelFromCity(const TFaction* faction, int32_t regionUID, bool linked) {
    // Puts the faction's stacks in the region out of the city and, with linked, those of its
    // allies too. Returns whether any stack was actually inside.
    TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return false;
    bool expelled = false;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        const TFaction* owner = group ? group->GetFaction() : nullptr;
        if (!owner || group->InCity == 0) continue;
        if (owner != faction && !(linked && faction->IsAllyOf(owner))) continue;
        group->SetInCity(0);
        // The order to enter the city is cleared along with the flag, so a stack put out does not
        // go on holding it.
        group->SetSpecOrder(UGroup::OrderEnterCity, false, false);
        expelled = true;
    }
    // One Update after the loop covers all stacks, and none is made if nobody was inside.
    if (expelled) Update(regionUID, 16);
    return expelled;
}

bool TRegionCmns::TransfertStruc(TFaction* faction, int32_t regionUID, bool onlyFromEnemies, int32_t day,
                                 int32_t fromFactionUID, bool postMessages, bool exclusiveOnly) {
    bool result = false;
    // Declared outside the guarded code so that the last lambda can report which stage was
    // reached.
    std::string step = "Init";
    UProfiler::GuardedCall(
        "TRegionCmns.TransfertStruc",
        [&] {
            step = "Supply";
            OnCaptureSupply(faction->UID, regionUID);
            TRegionCmn* common = Get(regionUID);
            const TStructure* main = common ? common->Structures.GetMainStructure() : nullptr;
            if (!main) return;
            const TFaction* mainOwner = Factions->GetFactionByUID(main->FactionUID, false);
            // Nothing is transferred unless the main structure's owner exists and has a record of
            // the region.
            if (!mainOwner || !mainOwner->GetRegions().Fetch(regionUID, false)) return;
            TRegion* gained = faction->GetRegions().Fetch(regionUID, true);
            const std::string regionName = common->Name;

            step = "Iter";
            // Structures whose owner has no record of the region (or a record
            // without them) stay where they are: picking them again would
            // never end.
            std::vector<const TStructure*> passedOver;
            bool firstCapture = true;
            // Takes a structure off the region for good: out of the common's
            // list first, so that no stale entry is left when the rebuild is
            // suspended.
            const auto discard = [common](std::unique_ptr<TStructure>& structure) {
                // Relies on the common's list not owning its items; the structure is deleted by
                // the reset that follows.
                common->Structures.Extract(structure.get());
                structure.reset();
            };
            // Each pass takes one structure and searches the common's list again from the start,
            // because Update can rebuild that list. The loop ends because every pass removes a
            // candidate: the structure now belongs to the gainer, is destroyed, or joins
            // passedOver.
            for (;;) {
                TStructure* picked = nullptr;
                for (int32_t i = 0; i < common->Structures.Count() && !picked; ++i) {
                    TStructure* s = common->Structures.Get(i);
                    if (s->FactionUID == faction->UID) continue;
                    // A fromFactionUID of -1 accepts structures from any owner.
                    if (fromFactionUID != -1 && s->FactionUID != fromFactionUID) continue;
                    if (exclusiveOnly && !s->IsExclusive()) continue;
                    if (onlyFromEnemies && !faction->IsEnemyOf(s->Faction)) continue;
                    if (std::find(passedOver.begin(), passedOver.end(), s) != passedOver.end()) continue;
                    picked = s;
                }
                if (!picked) break;
                TFaction* loser = picked->Faction ? picked->Faction
                                                  : Factions->GetFactionByUID(picked->FactionUID, false);
                TRegion* lost = loser ? loser->GetRegions().Fetch(regionUID, false) : nullptr;
                // The loser's record must hold the structure, because it is this list that gives
                // up ownership below.
                if (!lost || lost->GetStructures().IndexOf(picked) < 0) {
                    UProfiler::WriteLog({"TRegionCmns.TransfertStruc", "Unable to find region of UID", regionUID,
                                         "for Faction (UID/Name)", picked->FactionUID,
                                         loser ? loser->GetName() : std::string()},
                                        2);
                    passedOver.push_back(picked);
                    continue;
                }
                // Set as soon as a structure is taken, so the result is true even if that
                // structure is then burned or dropped as a duplicate.
                result = true;

                step = "On Stc Lost";
                // Runs while the structure is still in the loser's record and under the loser's
                // UID.
                picked->ApplyLossEffects(faction);
                // Morale and points belong to the region, not to its structures, so they are
                // settled once per call, against the loser of the first structure taken.
                if (firstCapture) {
                    step = "Various Game Effects";
                    MoraleEventOnCaptureRegion(faction, loser, regionUID);
                    firstCapture = false;
                }
                // From here s is the sole owner. Each path below must either pass it to the
                // gainer's list or discard it, taking it out of the common's list too.
                std::unique_ptr<TStructure> s = lost->GetStructures().Extract(picked);

                step = "Op Harbor";
                // Harbour and siege state are worked out after the extraction, so that the loser's
                // record is judged without the lost structure.
                lost->CalcOperatingHarbor();
                lost->UpdateSiegeFlag();

                step = "Referencing";
                s->SetFactionUID(faction->UID);
                // Without a record for the gainer there is nowhere to put the structure, so it is
                // destroyed instead of being left without a holder.
                if (!gained) {
                    UProfiler::WriteLog({"TRegionCmns.TransfertStruc", "Unable to find region of UID", regionUID,
                                         "for Faction (UID/Name)", int32_t(faction->UID), faction->GetName()},
                                        2);
                    discard(s);
                    Update(regionUID, StructuresChanged);
                    continue;
                }
                if (postMessages) loser->GetGameEvents().MakeStrucLostEvent(regionUID, faction->UID, day, s->Name);

                step = "Expel Groups";
                const TListGroups& groups = lost->GetGroups();
                // The loser's stacks lose the shelter of the city, and fixed units are released,
                // whichever structure was taken.
                for (int32_t i = 0; i < groups.Count(); ++i) {
                    TGroup* group = groups.Get(i);
                    if (group->InCity == 1) group->SetInCity(0);
                    if (group->IsFixed(false, 0)) group->ReleaseFixedUnits();
                }

                step = "Move Fleets";
                if (lost->GetGroups().Count() > 0) lost->CheckEjectFleets(false);

                if (s->IsCity()) {
                    step = "Loyalty";
                    // The structure joins the gainer's list only at the end of the pass, since it
                    // may still burn or prove a duplicate. It is shown there just for the loyalty
                    // call and withdrawn when this block closes.
                    TShownStructure shown(gained->GetStructures(), s.get());
                    LoyaltyOnCaptureCity(faction, regionUID);
                }

                step = "CP";
                // Only the value 101 carries over to the gainer; any lower penetration stays with
                // the loser's record.
                if (lost->ColonialPenetration == 101) gained->SetColonialPenetration(101);

                step = "Scorch Earth";
                bool burned = false;
                // Scorched earth needs a state of war. A depot can burn at any level, a fort or
                // city only at level 1. With a depot chance of 30, a roll of 30 still burns it and
                // 31 does not.
                if (faction->IsAtWarWith(loser)) {
                    int32_t supplyLoss = 0, pillage = 0, depotBurn = 0, fortBurn = 0, villageBurn = 0;
                    loser->GetScorchEarthInfos(supplyLoss, pillage, depotBurn, fortBurn, villageBurn);
                    if (s->IsDepot())
                        burned = UGlobProc::Dice(100) <= depotBurn;
                    else if (s->IsFort() && s->Level == 1)
                        burned = UGlobProc::Dice(100) <= fortBurn;
                    else if (s->IsCity() && s->Level == 1)
                        burned = UGlobProc::Dice(100) <= villageBurn;
                }
                const TStrucDef* def = s->GetDef();
                // In economy mode 2 a structure marked DestroyedNoFP is also lost, even without
                // war, if the gainer's pool for its definition is empty.
                if (!burned && USettings::rulEconomyMode == 2 && def && def->DestroyedNoFP &&
                    faction->GetStrucPool(s->DefUID) == 0)
                    burned = true;
                if (burned) {
                    if (postMessages)
                        faction->GetGameEvents().MakeGenericDestroyEvent(regionUID, loser->GetName(), day, s->Name);
                    discard(s);
                    Update(regionUID, StructuresChanged);
                    continue;
                }

                step = "Exclusivity";
                // The captured structure is still in the common's list, so it is passed as the
                // exception; otherwise it would find itself. The search also covers structures of
                // third factions.
                TStructure* same = s->IsExclusive() ? FindSameKindStructure(regionUID, def, s.get())
                                                    : FindSameDefStructure(regionUID, s->DefUID, s.get());
                const bool harbour = s->IsHarbor();
                const std::string defName = def ? def->Name : std::string();
                if (!same || s->CanDuplicate()) {
                    // Copied first, because s may be empty once AddStruc has taken the structure
                    // or discard has deleted it.
                    const std::string name = s->Name;
                    // If the list refuses the structure it is discarded, so that it does not
                    // linger in the common's list.
                    if (!gained->GetStructures().AddStruc(s, false)) discard(s);
                    UProfiler::WriteLog({"TRegionCmns.TransfertStruc", "Check Structure Owner : structure", name,
                                         "in region", regionName, "has been lost by", loser->GetName(),
                                         "and transferred to", faction->GetName()},
                                        0, true, false, HostChannel);
                    if (postMessages && !harbour)
                        faction->GetGameEvents().MakeStrucGainedEvent(regionUID, loser->UID, day, name);
                } else if (same->Level < s->Level) {
                    // The captured structure replaces one of lower level: a level 3 one displaces
                    // a level 2 one, whoever owns that. The old one must leave its holder's list
                    // and the common's list before it is deleted, or either would keep a dangling
                    // pointer.
                    std::unique_ptr<TStructure> old =
                        same->List ? same->List->Extract(same) : std::unique_ptr<TStructure>();
                    common->Structures.Extract(same);
                    old.reset();
                    if (!gained->GetStructures().AddStruc(s, false)) discard(s);
                    if (postMessages && !harbour)
                        faction->GetGameEvents().MakeStrucExchangedEvent(regionUID, loser->UID, day, defName);
                } else {
                    // On equal or higher level the structure already standing stays, and the
                    // captured one is dropped. The event is built from defName, copied earlier.
                    if (postMessages && !harbour)
                        faction->GetGameEvents().MakeStrucNoNeedEvent(regionUID, loser->UID, day, defName);
                    discard(s);
                    Update(regionUID, StructuresChanged);
                }
                // Refreshes the region before the next pass searches it again.
                Update(regionUID, StructuresChanged);
            }
        },
        2, [&] { return TLogValues{"Step:", step}; });
    return result;
}
