// A faction's stocks by merchandise index, the named stocks over them with
// the take-over of values from old blocks, the foreign-entry bounds, the
// rail and transport capacities and the ministry allocations.
#include "factions/UFaction.h"

#include "affairs/URulers.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace UMerchandise;

namespace {

// Inflation never falls below this.
constexpr int32_t MinInflation = -90;

// Translates an asset tag into a merchandise index. There is no range check, so callers must pass
// a valid tag.
int32_t AssetIndex(int32_t asset) {
    return AssetMercIndex[size_t(asset)];
}

} // namespace

// ---- The stock list ------------------------------------------------------------------------

void TFaction::SetResource(int32_t merc, int32_t amount) {
    if (!IsValidMerc(merc, "TFaction.SetResource")) return;
    // Inflation is raised to its floor before the write, so the list never receives a lower value
    // from here: -120 is stored as -90.
    const bool inflation = merc == AssetIndex(mercInflation);
    if (inflation) amount = std::max(amount, MinInflation);
    // Inflation, victory points and foreign entry are told apart from the other stocks by the last
    // argument of UpdateValue. Foreign entry needs values below zero, as the bounds in GetFEMin
    // show.
    const bool keepAny = inflation || merc == AssetIndex(mercVP) || merc == AssetIndex(mercFE);
    FResources.UpdateValue(merc, amount, false, !keepAny);
}

void TFaction::ChangeResource(int32_t merc, int32_t amount) {
    if (!IsValidMerc(merc, "TFaction.ChangeResource")) return;
    const bool inflation = merc == AssetIndex(mercInflation);
    const bool keepAny = inflation || merc == AssetIndex(mercVP);
    FResources.UpdateValue(merc, amount, true, !keepAny);
    // The change is relative, so the floor can only be tested once the sum is in the list: -80
    // changed by -20 lands on -100 and is put back to -90.
    if (inflation && FResources.GetValue(merc) < MinInflation) FResources.UpdateValue(merc, MinInflation, false, false);
}

int32_t TFaction::GetResource(int32_t merc) const {
    return FResources.GetValue(merc);
}

// ---- Named stocks --------------------------------------------------------------------------

int32_t TFaction::LegacyStock(int32_t& legacy, int32_t asset) {
    // Moves a value from an old field into the stock list when the stock is read. A positive old
    // value replaces what the list holds and the field is then zeroed, so this happens once: with
    // 500 in LegacyMoney the first GetMoney stores and returns 500, and later calls just read the
    // list. This write is why the getters built on it are not const.
    if (legacy > 0) {
        SetResource(AssetIndex(asset), legacy);
        legacy = 0;
    }
    return GetResource(AssetIndex(asset));
}

int32_t TFaction::GetMoney() { return LegacyStock(LegacyMoney, mercMoney); }
void TFaction::SetMoney(int32_t value) {
    // The comparison does more than skip an equal value. Calling GetMoney first empties
    // LegacyMoney, so a later read cannot replace the amount written here. SetConscripts and
    // SetWSU work the same way.
    if (GetMoney() != value) SetResource(AssetIndex(mercMoney), value);
}
int32_t TFaction::GetCapitalStock() { return LegacyStock(LegacyCapital, mercCapital); }
void TFaction::SetCapitalStock(int32_t value) { SetResource(AssetIndex(mercCapital), value); }
int32_t TFaction::GetSteel() { return LegacyStock(LegacySteel, mercSteel); }
void TFaction::SetSteel(int32_t value) { SetResource(AssetIndex(mercSteel), value); }
int32_t TFaction::GetCoal() { return LegacyStock(LegacyCoal, mercCoal); }
void TFaction::SetCoal(int32_t value) { SetResource(AssetIndex(mercCoal), value); }
// Inflation has no old field to take over, which lets this getter be const.
int32_t TFaction::GetInflation() const { return GetResource(AssetIndex(mercInflation)); }
void TFaction::SetInflation(int32_t value) { SetResource(AssetIndex(mercInflation), value); }
int32_t TFaction::GetVP() { return LegacyStock(LegacyVP, mercVP); }
void TFaction::SetVP(int32_t value) { SetResource(AssetIndex(mercVP), value); }
// GetRail and GetTransport return the stocks written here and by SetTransport only while
// rulEconomyMode is below 2. From 2 up they count structures instead.
void TFaction::SetRail(int32_t value) { SetResource(AssetIndex(mercRail), value); }
void TFaction::SetTransport(int32_t value) { SetResource(AssetIndex(mercTrspt), value); }
int32_t TFaction::GetMorale() { return LegacyStock(LegacyMorale, mercMorale); }
void TFaction::SetMorale(int32_t value) { SetResource(AssetIndex(mercMorale), value); }
int32_t TFaction::GetConscripts() { return LegacyStock(LegacyConscripts, mercConscript); }
void TFaction::SetConscripts(int32_t value) {
    if (GetConscripts() != value) SetResource(AssetIndex(mercConscript), value);
}
int32_t TFaction::GetWSU() { return LegacyStock(LegacyWSU, mercWSU); }
void TFaction::SetWSU(int32_t value) {
    if (GetWSU() != value) SetResource(AssetIndex(mercWSU), value);
}
int32_t TFaction::GetFE() { return LegacyStock(LegacyFE, mercFE); }
int32_t TFaction::GetRare() { return LegacyStock(LegacyRare, mercRare); }
void TFaction::SetRare(int32_t value) { SetResource(AssetIndex(mercRare), value); }
int32_t TFaction::GetDiplomats() { return LegacyStock(LegacyDiplomats, mercDiplomat); }
void TFaction::SetDiplomats(int32_t value) { SetResource(AssetIndex(mercDiplomat), value); }
int32_t TFaction::GetOfficers() { return LegacyStock(LegacyOfficers, mercOfficer); }
void TFaction::SetOfficers(int32_t value) { SetResource(AssetIndex(mercOfficer), value); }
int32_t TFaction::GetEP() { return LegacyStock(LegacyEP, mercEP); }
void TFaction::SetEP(int32_t value) { SetResource(AssetIndex(mercEP), value); }
int32_t TFaction::GetMineral() { return LegacyStock(LegacyMineral, mercMineral); }
void TFaction::SetMineral(int32_t value) { SetResource(AssetIndex(mercMineral), value); }
int32_t TFaction::GetMfg() { return LegacyStock(LegacyMfg, mercMfg); }
void TFaction::SetMfg(int32_t value) { SetResource(AssetIndex(mercMfg), value); }
int32_t TFaction::GetOil() { return LegacyStock(LegacyOil, mercOil); }
void TFaction::SetOil(int32_t value) { SetResource(AssetIndex(mercOil), value); }

// ---- Foreign entry -------------------------------------------------------------------------

int32_t TFaction::GetFEMin() const {
    // Together with GetFEMax this gives the range per rule: -150 to 75 for 0, -100 to 100 for 1,
    // -50 to 125 for 2. Another setting gets -1000 to 1000.
    switch (USettings::rulForeignEntry) {
    case 0: return -150;
    case 1: return -100;
    case 2: return -50;
    default: return -1000;
    }
}

int32_t TFaction::GetFEMax() const {
    switch (USettings::rulForeignEntry) {
    case 0: return 75;
    case 1: return 100;
    case 2: return 125;
    default: return 1000;
    }
}

void TFaction::SetFE(int32_t value) {
    const int32_t fe = AssetIndex(mercFE);
    // An old positive value is added to the stock here before anything else, so the bound test
    // further down already sees the sum.
    if (LegacyFE > 0) {
        SetResource(fe, GetResource(fe) + LegacyFE);
        LegacyFE = 0;
    }
    // -9999 is a reset command and not an amount. It must come before the bound test, because it
    // is the way this method frees a stock that has reached a bound.
    if (value == -9999) {
        SetResource(fe, 0);
        return;
    }
    const int32_t current = GetResource(fe);
    const int32_t low = GetFEMin(), high = GetFEMax();
    // A stock at or beyond a bound stays where it is.
    if (current <= low || current >= high) return;
    // Under rule 1 a stock of 60 set to 140 becomes 100. A following SetFE(20) then does nothing,
    // since the stock now sits on its upper bound.
    SetResource(fe, std::clamp(value, low, high));
}

// ---- Capacities ----------------------------------------------------------------------------

namespace {

// A modifier of 25 turns 40 into 50. One of -100 or lower gives 0 and not a negative capacity.
// lround sends halves away from zero: 30 at 15 percent more is 34.5 and becomes 35.
int32_t ScaledByModifier(int32_t total, int32_t modifier) {
    return int32_t(std::lround(double(total) * std::max(0, modifier + 100) / 100.0));
}

} // namespace

int32_t TFaction::GetRail() {
    if (USettings::rulEconomyMode < 2) return GetResource(AssetIndex(mercRail));
    // A negative field means not yet counted, so a computed 0 is also kept. Changes to cities,
    // transport levels or modifiers show only after the field has been made negative again.
    if (FRailCapacity >= 0) return FRailCapacity;
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    int32_t total = 0;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TRegion* record = FRegions->Get(r);
        const TRegionCmn* common = commons ? commons->Get(record->UID) : nullptr;
        // Cities count only where the region's transport level is above 2. A region without common
        // data is passed over.
        if (!common || common->TransportLvl <= 2) continue;
        const TStructures& structures = record->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s) {
            const TStructure* structure = structures.Get(s);
            // A region record can list structures of other factions, so ownership is tested before
            // a city's level is added.
            if (structure->IsCity() && structure->FactionUID == UID) total += structure->Level;
        }
    }
    FRailCapacity = ScaledByModifier(total, FM_GetFacModValue(222, -1));
    return FRailCapacity;
}

int32_t TFaction::GetTransport() {
    if (USettings::rulEconomyMode < 2) return GetResource(AssetIndex(mercTrspt));
    // Cached like the rail capacity, with a negative value for not yet counted. The total is the
    // sum of harbor levels in the faction's region records, and the region's transport level plays
    // no part.
    if (FTransportCapacity >= 0) return FTransportCapacity;
    int32_t total = 0;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TStructures& structures = FRegions->Get(r)->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s)
            if (structures.Get(s)->IsHarbor()) total += structures.Get(s)->Level;
    }
    FTransportCapacity = ScaledByModifier(total, FM_GetFacModValue(223, -1));
    return FTransportCapacity;
}

// ---- Values from the modifiers -------------------------------------------------------------

int32_t TFaction::GetMaxEntrench() const {
    return FM_GetFacModValue(14, -1) + BaseMaxEntrench;
}

int32_t TFaction::GetMaxDiplomats() const {
    return FM_GetFacModValue(153, -1);
}

int32_t TFaction::CalcDiplomatsGain() {
    std::array<int32_t, 16> scores{};
    GetScores(scores); // the power totals are read back before the scores are made
    // A score of 1 in this slot gives a bonus of 4, and from 5 upwards there is none.
    const int32_t rankBonus = std::max(0, 5 - scores[8]);
    // Without rulers the neutral setting stands in, so the formula needs no separate case.
    const int32_t rulers = Rulers ? Rulers->GetDiplomacy() : USettings::rulerNoChangeValue;
    // With a rank bonus of 3, modifier 155 at 50, a ruler value 4 above the setting and modifier
    // 154 at 75, the gain is 3 + 2 + 0.75 = 5.75, rounded to 6.
    const float gain = float(rankBonus) +
                       float(FM_GetFacModValue(155, -1)) * float(rulers - USettings::rulerChangeDiplomatGain) / 100.0f +
                       float(FM_GetFacModValue(154, -1)) / 100.0f;
    // The gain may only fill the gap to the maximum: with 7 of 10 held, a gain of 6 is cut to 3. A
    // stock already above the maximum leaves no room, and a negative gain becomes 0.
    const int32_t room = std::max(0, GetMaxDiplomats() - GetDiplomats());
    return ZUProcUtils::Clamp(int32_t(std::nearbyint(gain)), 0, room);
}

int32_t TFaction::GetMoraleProdPerc() {
    // Morale counts in steps of ten. 84 becomes 80 and yields 100 - 10 = 90 percent; 150 yields
    // 125, and higher morale brings no more.
    const int32_t morale = int32_t(std::nearbyint(GetMorale() / 10.0)) * 10;
    return std::min(125, 100 - int32_t(std::nearbyint(50.0 * (100 - morale) / 100.0)));
}

// ---- Ministry allocations ------------------------------------------------------------------

int32_t TFaction::MinistryAlloc(int32_t key, int32_t baseKind) {
    int32_t value = -1;
    // -1 stands for no allocation on record. A stored value wins over the modifier, so later
    // modifier changes do not reach an allocation already stored.
    FMinistryAllocs.TryGetValue(key, value, -1);
    if (value != -1) return value;
    // The default is a third of the modifier in whole numbers: 10 gives 3. A result of 0, as from
    // 2, is not stored, so it is worked out again on the next call and can grow with the modifier.
    value = std::max(0, FM_GetFacModValue(baseKind, -1)) / 3;
    if (value >= 1) FMinistryAllocs.Add(key, value);
    return value;
}

int32_t TFaction::GetMinistryAlloc4() {
    // Outside total war the answer is 0 and no default is stored.
    return IsInTotalWar() ? MinistryAlloc(4, 187) : 0;
}

void TFaction::SetMinistryAlloc(int32_t key, int32_t value) {
    // An existing entry accepts any value, 0 included. A new entry needs at least 1, so setting 0
    // where nothing is stored has no effect and MinistryAlloc goes on using the default.
    if (FMinistryAllocs.HasKey(key))
        FMinistryAllocs.UpdateValue(key, value, false, false);
    else if (value >= 1)
        FMinistryAllocs.Add(key, value);
}

// ---- Over all factions ---------------------------------------------------------------------

int32_t TFactions::GetScarcestMerchandise() const {
    const TMerchandises* mercs = Owner ? Owner->Merchandises() : nullptr;
    if (!mercs) return -1;
    // Sums are kept in 64 bits, as the stocks of many factions are added. A merchandise that no
    // counted faction holds gets no entry and so is never the answer.
    std::map<int32_t, int64_t> totals;
    for (int32_t i = 0; i < Count(); ++i) {
        // Factions of kind 3 are left out of the totals.
        if (Get(i)->GetKind() == 3) continue;
        const TDoubleList& stocks = Get(i)->GetResources();
        for (int32_t s = 0; s < stocks.GetCount(); ++s) {
            const int32_t merc = stocks.Keys.GetValue(s);
            const int32_t amount = stocks.Values.GetValue(s);
            const TMerchandise* def = merc >= 0 && merc < mercs->Count() ? mercs->Get(merc) : nullptr;
            if (amount != 0 && def && def->CanTrade) totals[merc] += amount;
        }
    }
    int32_t best = -1;
    int64_t bestTotal = 0;
    // The map runs in ascending index order and the comparison is strict, so the lower index wins
    // a tie: totals of 12, 5 and 5 for 3, 7 and 9 return 7. Totals below 1 are skipped, and -1
    // means nothing qualified.
    for (const auto& [merc, total] : totals)
        if (total >= 1 && (best == -1 || total < bestTotal)) {
            best = merc;
            bestTotal = total;
        }
    return best;
}
