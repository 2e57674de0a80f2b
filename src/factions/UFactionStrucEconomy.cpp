// Structure production, upkeep and strikes of a faction: the structure step
// of one trade area, which decides which structures work, has them pay
// their inputs and collects their outputs, and the read-only totals of what
// the structures and regions produce and consume.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "database/UStrucDef.h"
#include "factions/UEcoModule.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace UFactionStrucEconomy {

TGameSim* WorldOf(const TFaction& faction) {
    return faction.GetWorld();
}

// Null when the faction has no world or the world has no economy module, so callers test the
// result before use.
const TEcoModule* EcoOf(const TFaction& faction) {
    const TGameSim* world = WorldOf(faction);
    return world ? world->EcoModule() : nullptr;
}

// The area of the area UID; nothing for -1 or an unknown trade area.
const TArea* AreaOf(const TFaction& faction, int32_t areaUID) {
    // An area UID of -1 stands for the whole faction throughout these functions, so there is no
    // area to look up.
    if (areaUID == -1) return nullptr;
    const TEcoModule* eco = EcoOf(faction);
    const TTradeAreaInfo* trade = eco ? eco->GetTradeAreaByAreaUID(areaUID) : nullptr;
    return trade ? trade->Area : nullptr;
}

// The UID is tested before the pointer. With -1 every region passes, while a real UID whose area
// was not found passes none, so an unknown trade area gives empty totals and not those of the
// whole faction.
bool InArea(int32_t areaUID, const TArea* area, int32_t regionUID) {
    return areaUID == -1 || (area && area->ContainsRegion(regionUID));
}

// The state of the record's trade area for the faction; -1 without one.
int32_t RecordState(const TFaction& faction, const TRegion& record) {
    const auto* trade = static_cast<const TTradeAreaInfo*>(record.GetTradeArea());
    return trade ? faction.GetTradeAreaState(trade->AreaUID) : -1;
}

// Both -1 (no trade area) and 0 count as cut off; any other state counts as linked.
bool Linked(int32_t state) {
    return state != -1 && state != 0;
}

void RuleLog(TRegion& record, const TStructure& structure, const std::string& reason) {
    TEcoResources::EcoLog({"Region", record.UID, record.GetName(), structure.Name, reason}, 0, false);
}

// A text message naming the structure and its region.
void StructureMessage(TFaction& faction, TRegion& record, const TStructure& structure, const std::string& key) {
    faction.GetGameEvents().MakeTextEvent(key, record.UID, 6, structure.Name, record.GetName(), "", "");
}

// Only entries 1 and 2 of PopNeed are summed, so needs of 0 and 1 there give true. A structure
// without a definition needs nobody.
bool NeedsWorkers(const TStructure& structure) {
    const TStrucDef* def = structure.GetDef();
    return def && def->PopNeed[1] + def->PopNeed[2] > 0;
}

// The first stopping rule the structure meets (switched off, told and
// logged); false when it may work.
bool StopsStructure(TFaction& faction, TRegion& record, TStructure& structure, bool nearCP, bool isolated) {
    const TStrucDef* def = structure.GetDef();
    const bool always = def && def->IsAlwaysActive();
    const bool inputs = structure.HasInputs();
    // Always-active structures, depots and structures without inputs are spared the isolation and
    // command rules below. The strike rule has its own test and does hold for depots with inputs.
    const bool consumer = !always && !structure.IsDepot() && inputs;
    const TGameSim* world = WorldOf(faction);
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    // Switches the structure off, logs the reason and returns true, so that each rule can end the
    // function in one statement. The event is sent before it, and since the first rule met
    // returns, a structure gets one message even if several rules apply.
    auto stop = [&](const std::string& reason) {
        structure.UpdateActive(false);
        RuleLog(record, structure, reason);
        return true;
    };
    if (!always && inputs && structure.GetProductionModifier() == 0) {
        faction.GetGameEvents().MakeOnStrikeProdSiteEvent(structure.Name, record.UID);
        return stop("is now on strike.");
    }
    if (isolated && consumer) {
        faction.GetGameEvents().MakeIsolatedProdSiteEvent(structure.Name, record.UID);
        return stop("is isolated Trade area deactivated.");
    }
    if (!nearCP && consumer) {
        faction.GetGameEvents().MakeNoCPForProdSiteEvent(structure.Name, record.UID);
        return stop("not nearby a CP, deactivated.");
    }
    // The remaining rules read the shared region data and are skipped without it. They look at
    // neither `always` nor `consumer`, so always-active structures and depots can be stopped here
    // too.
    if (commons) {
        const TFaction* controller = commons->GetController(record.UID);
        // A region without a controller passes, as does a colonial one; only a controller that
        // grants the faction no investment right stops the structure.
        if (controller && !commons->IsColonialRegion(record.UID) && !faction.HasInvestmentRightIn(controller)) {
            StructureMessage(faction, record, structure, "strStrucNoInvestmentRights");
            return stop("no investment rights.");
        }
        // The comparison is strict and uses the region's totals: with 2 discovered deposits, 2
        // structures on that resource may work, but a count of 3 stops the structure being
        // checked. A ResourceNeed of -1 means no deposit is needed.
        if (def && def->ResourceNeed != -1 &&
            commons->GetDiscoveredResource(record.UID, def->ResourceNeed) <
                commons->CountResourceStructures(record.UID, def->ResourceNeed, false)) {
            StructureMessage(faction, record, structure, "strStrucNoNaturalResource");
            return stop("lack of natural ressource.");
        }
        TRegionCmn* common = commons->Get(record.UID);
        if (NeedsWorkers(structure) && common && common->GetPopulation() <= 0) {
            StructureMessage(faction, record, structure, "strStrucNoWorker");
            return stop("No population at all and some needed.");
        }
    }
    return false;
}

// The structure's outputs into the list: the entry of the merchandise and
// area grows, or a new one is made.
void AddOutputs(TFaction& faction, TRegion& record, TStructure& structure, TEcoResources& list, int32_t areaUID,
                const TArea* area) {
    const TGameSim* world = WorldOf(faction);
    // Production is logged only while the host is processing, so totals asked for at other times
    // leave no lines in the log.
    const bool resolving = world && world->Host() && world->Host()->Processing;
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    const TEcoModule* eco = EcoOf(faction);
    const TDoubleList& outputs = structure.GetOutputList();
    for (int32_t i = 0; i < outputs.GetCount(); ++i) {
        const int32_t merc = outputs.Keys.GetValue(i);
        const int32_t quantity = outputs.Values.GetValue(i);
        if (resolving)
            TEcoResources::EcoLog({"Production:", record.UID, record.GetName(), structure.Name, "Resource type:",
                                   mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->Name : "",
                                   "Qte:", quantity},
                                  0, false);
        // A repeated merchandise only raises the quantity; price and faction stay as set by the
        // first structure. Outputs of 4 and 6 of one merchandise end as one entry of 10.
        if (TEcoResourceInfos* entry = list.Find(merc, areaUID, -1)) {
            entry->Quantity += quantity;
            continue;
        }
        auto entry = std::make_unique<TEcoResourceInfos>();
        entry->Merc = merc;
        entry->Quantity = quantity;
        entry->Price = eco ? eco->GetPrice(merc) : 0;
        entry->AreaUID = areaUID;
        // The entry holds a non-const pointer, hence the cast. For the whole faction the field
        // keeps its default, as no single area applies.
        if (areaUID != -1) entry->Area = const_cast<TArea*>(area);
        entry->FactionUID = faction.UID;
        entry->Faction = &faction;
        // Ownership moves into the list here, so `entry` must not be used afterwards.
        list.Add(std::move(entry));
    }
}

} // namespace UFactionStrucEconomy

using namespace UFactionStrucEconomy;

// Works in two passes: the first resets the flags, applies the stopping rules and gathers the
// structures that may work; the second draws them at random, has them pay and adds their outputs.
// With `clear` false the outputs are added to what `production` already holds, so several areas
// can share one list.
void TFaction::CalcStructuresUpkeepAndProduction(TEcoResources& production, int32_t areaUID, bool clear) {
    if (clear) production.Clear();
    const TArea* area = AreaOf(*this, areaUID);
    struct TWork {
        TRegion* Record;
        TStructure* Structure;
    };
    // Holds plain pointers into the region and structure lists, so neither list may gain or lose
    // items until the second pass is over.
    std::vector<TWork> work;
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        if (!record->HasStructures() || !InArea(areaUID, area, record->UID)) continue;
        TStructures& structures = record->GetStructures();
        // Done before the siege test, so that structures in a besieged region do not keep a flag
        // from an earlier step, which GetStructuresProduction would then count. Regions outside
        // the area keep theirs.
        for (int32_t s = 0; s < structures.Count(); ++s) structures.Get(s)->Working = 0;
        if (record->Besieged) {
            TEcoResources::EcoLog({"Region", record->UID, record->GetName(), "besieged, no structure upkeep&production."},
                                  0, false);
            continue;
        }
        const bool nearCP = record->IsECCOrNearECC(false);
        const bool isolated = !Linked(RecordState(*this, *record));
        for (int32_t s = 0; s < structures.Count(); ++s) {
            TStructure* structure = structures.Get(s);
            // The active test comes first, so a structure that is already off is not checked again
            // and sends no further event.
            if (structure->IsActive() && !StopsStructure(*this, *record, *structure, nearCP, isolated))
                work.push_back({record, structure});
        }
    }
    const int32_t injection = GetStockLimitBase();
    while (!work.empty()) {
        // Structures draw on the same stocks, so the paying order decides who goes without; the
        // random pick keeps list order from favouring the same ones. The roll is shifted to an
        // index: with 5 left, 1 to 5 becomes 0 to 4.
        const size_t pick = size_t(UGlobProc::Dice(int32_t(work.size())) - 1);
        // Copied, not referenced, because the erase on the next line shifts the elements behind
        // it.
        const TWork item = work[pick];
        work.erase(work.begin() + std::ptrdiff_t(pick));
        TStructure& structure = *item.Structure;
        if (!structure.CanPayInputs()) {
            // The capital stock is raised on trial. With a stock of 20 and an injection of 100 it
            // becomes 120; if the inputs can then be paid the money stays and inflation rises by
            // 1, otherwise the stock returns to 20. This can happen for several structures in one
            // step, each adding another point.
            SetCapitalStock(GetCapitalStock() + injection);
            if (!structure.CanPayInputs()) {
                SetCapitalStock(GetCapitalStock() - injection);
                continue;
            }
            SetInflation(GetInflation() + 1);
            GetGameEvents().MakeTextEvent("strInflationForCapital", -1, 6, std::to_string(injection), "", "", "");
        }
        const TStrucDef* def = structure.GetDef();
        // These work without paying: PayInputs is not called for them, so their inputs are not
        // taken here.
        if ((def && def->IsAlwaysActive()) || structure.IsDepot() || !structure.HasInputs()) {
            structure.Working = 1;
        } else if (structure.PayInputs()) {
            structure.Working = 1;
        } else {
            GetGameEvents().MakeNoUpkeepProdSiteEvent(structure.Name, item.Record->UID, LastMissingMerc);
            TEcoResources::EcoLog({"Region", item.Record->UID, item.Record->GetName(), structure.Name,
                                   "can't pay upkeep, deactivated, missing resource", LastMissingMerc},
                                  0, false);
            structure.UpdateActive(false);
            continue;
        }
        // Reached only with Working set to 1, so a structure that failed to pay adds nothing.
        AddOutputs(*this, *item.Record, structure, production, areaUID, area);
    }
}

// Changes no structure and sends no event. With `all` false it relies on the Working flags left by
// CalcStructuresUpkeepAndProduction, so that step must have run first; with `all` true every
// active structure in an accepted region counts. The command and link tests apply here to the
// region as a whole, whatever the kind of structure.
void TFaction::GetStructuresProduction(TEcoResources& list, int32_t areaUID, bool all, bool clear) {
    if (clear) list.Clear();
    const TArea* area = AreaOf(*this, areaUID);
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        if (!record->HasStructures() || !InArea(areaUID, area, record->UID) || record->Besieged ||
            !record->IsECCOrNearECC(false) || !Linked(RecordState(*this, *record)))
            continue;
        TStructures& structures = record->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s) {
            TStructure* structure = structures.Get(s);
            if (structure->IsActive() && (all || structure->IsWorking()))
                AddOutputs(*this, *record, *structure, list, areaUID, area);
        }
    }
}

int32_t TFaction::GetStructureProductionOf(int32_t merc, int32_t areaUID) {
    TEcoResources list;
    GetStructuresProduction(list, -1, false, true);
    // Summed in 64 bits, so adding many entries cannot overflow before the result is narrowed.
    int64_t total = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TEcoResourceInfos* entry = list.Get(i);
        if (entry->Merc == merc && (areaUID == -1 || entry->AreaUID == areaUID)) total += entry->Quantity;
    }
    return int32_t(uint32_t(total));
}

// Totals the inputs without paying them; the list is emptied first in any case.
void TFaction::GetStructuresUpkeep(TDoubleList& list, int32_t areaUID) {
    list.Clear();
    const TArea* area = AreaOf(*this, areaUID);
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        if (!record->HasStructures() || !InArea(areaUID, area, record->UID) || record->Besieged ||
            !Linked(RecordState(*this, *record)))
            continue;
        const bool nearCP = record->IsECCOrNearECC(false);
        TStructures& structures = record->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s) {
            TStructure* structure = structures.Get(s);
            const bool main = structure->IsCity() || structure->IsFort() || structure->IsHarbor();
            // Depots are counted even away from a command centre; production sites need one near.
            if (!structure->IsActive() || !(main || structure->IsDepot() || nearCP)) continue;
            // Each structure is tested alone against stocks that nothing here reduces. With 10 in
            // stock and two structures needing 8 each, both pass and the total is 16, so the sum
            // can exceed what is really payable.
            if (main || !structure->HasInputs() || !structure->CanPayInputs()) continue;
            const TDoubleList& inputs = structure->GetInputList();
            for (int32_t i = 0; i < inputs.GetCount(); ++i)
                list.UpdateValue(inputs.Keys.GetValue(i), inputs.Values.GetValue(i), true, true);
        }
    }
}

void TFaction::GetProdSitesEconomics(TDoubleList& inputs, TDoubleList& outputs, TDoubleList& net, bool withStock) {
    GetStructuresUpkeep(inputs, -1);
    TEcoResources produced;
    // Asks for all active structures, working or not, so the outputs show what could be produced
    // and do not depend on the last step's flags.
    GetStructuresProduction(produced, -1, true, true);
    outputs.Clear();
    for (int32_t i = 0; i < produced.Count(); ++i) outputs.Add(produced.Get(i)->Merc, produced.Get(i)->Quantity);
    net.Clear();
    for (int32_t i = 0; i < outputs.GetCount(); ++i)
        net.UpdateValue(outputs.Keys.GetValue(i), outputs.Values.GetValue(i), true, false);
    // Inputs enter with their sign turned, so a merchandise that is consumed but not produced
    // shows as negative: 30 made and 12 used leave 18.
    for (int32_t i = 0; i < inputs.GetCount(); ++i)
        net.UpdateValue(inputs.Keys.GetValue(i), -inputs.Values.GetValue(i), true, false);
    if (withStock)
        for (int32_t i = 0; i < GetResources().GetCount(); ++i)
            net.UpdateValue(GetResources().Keys.GetValue(i), GetResources().Values.GetValue(i), true, false);
}

// Only money, WSU and conscripts are taken over; the other fields of `rec` stay zero. Regions
// without structures count as well.
void TFaction::GetRegionsAssetsProduction(int32_t areaUID, TAssetRec& rec) {
    rec = TAssetRec{};
    const TArea* area = AreaOf(*this, areaUID);
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        if (!InArea(areaUID, area, record->UID)) continue;
        TAssetRec produced{};
        record->GetAssetsProduction(false, produced);
        for (int32_t field : {int32_t(astMoney), int32_t(astWSU), int32_t(astConscripts)}) rec[field] += produced[field];
    }
}

// The counterpart for supply, ammo and power, limited to regions that have structures. Whatever
// `rec` held before is lost.
void TFaction::GetRegionsStructuresProduction(int32_t areaUID, TAssetRec& rec) {
    rec = TAssetRec{};
    const TArea* area = AreaOf(*this, areaUID);
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        if (!record->HasStructures() || !InArea(areaUID, area, record->UID)) continue;
        TAssetRec produced{};
        record->GetSupplyProduction(produced);
        for (int32_t field : {int32_t(astSupply), int32_t(astAmmo), int32_t(astPower)}) rec[field] += produced[field];
    }
}

// The area limits only the region stocks added below; the faction's own assets come in whole,
// whichever area is asked for.
void TFaction::GetAssetsWithRegionStocks(int32_t areaUID, TAssetRec& rec) {
    GetAssets(rec);
    const TArea* area = AreaOf(*this, areaUID);
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion* record = records.Get(r);
        if (!record->HasStructures() || !InArea(areaUID, area, record->UID)) continue;
        if (const TRegionCmn* common = record->GetCmn()) {
            rec[astSupply] += common->GetSupplyStock();
            rec[astAmmo] += common->GetAmmoStock();
            rec[astPower] += common->GetPowerStock();
        }
    }
}
