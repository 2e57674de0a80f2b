// What an element uses of its three stocks and gives away, its power, the
// men, guns, horses, planes, vehicles and ships it stands for, its cost and
// the pace of its raising.
#include "forces/USubUnit.h"

#include "core/UGlobProc.h"
#include "core/UGlobTypes.h"
#include "core/URound.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cmath>

using URound::NearestEven;

namespace {

// The world's supply consumption percentage; 100 without a world.
int32_t GlobalConsumption() {
    return UGameSim::GameSim ? UGameSim::GameSim->GlobSupplyConsMod : 100;
}

} // namespace

// ---- Storage and usage ------------------------------------------------------------------------------

double TSubUnit::GetSupplyUsageReal() {
    const TModel& model = Model();
    const int32_t usage = NearestEven(double(model.SupplyUsage) * GlobalConsumption() / 100.0);
    const TFaction* faction = GetFaction();
    if (!faction || !GetGroup()) return usage;
    const int32_t theater = GetCICMod(GetKind() == 2 ? 38 : 37);
    const double real = (faction->FM_GetFacModValue(72, model.Family) + 100) * (usage * (theater + 100) / 100.0) / 100.0;
    return std::max(0.0, real);
}

double TSubUnit::GetAmmoUsageReal() const {
    const TModel& model = Model();
    const TFaction* faction = GetFaction();
    if (!faction) return model.AmmoUsage;
    return std::max(0.0, (faction->FM_GetFacModValue(73, model.Family) + 100) * double(model.AmmoUsage) / 100.0);
}

double TSubUnit::GetPowerUsageReal() const {
    return 0;
}

int32_t TSubUnit::GetSupplyUsage() {
    return NearestEven(GetSupplyUsageReal());
}

int32_t TSubUnit::GetAmmoUsage() const {
    return NearestEven(GetAmmoUsageReal());
}

int32_t TSubUnit::GetPowerUsage() const {
    return 0;
}

bool TSubUnit::CanShareSupply() const {
    return Model().ShareSupply;
}

int32_t TSubUnit::GetSupHitPen() const {
    return Model().SupHitPen;
}

int32_t TSubUnit::GetSupMovePen() const {
    return Model().SupMovePen;
}

int32_t TSubUnit::GetSupCbtPen() const {
    return Model().SupCbtPen;
}

int32_t TSubUnit::GiveExcess(int32_t supplyType) {
    int32_t* stock = nullptr;
    int32_t kept = 0;
    switch (supplyType) {
    case USubUnit::SupplyType:
        stock = &Supply;
        kept = GetSupplyUsage();
        break;
    case USubUnit::AmmoType:
        stock = &Ammo;
        kept = GetAmmoUsage();
        break;
    case USubUnit::PowerType:
        stock = &Power;
        kept = GetPowerUsage();
        break;
    default:
        UProfiler::WriteLog({"TSubUnit.GiveExcess", "Unknown supply type", supplyType}, 2);
        return 0;
    }
    if (kept >= *stock) return 0;
    const int32_t excess = *stock - kept;
    *stock = kept;
    return excess;
}

// ---- Power ----------------------------------------------------------------------------------------------
// These read the model's raw store, without faction modifiers.

double TSubUnit::GetPowerMissing() const {
    const int32_t store = Model().PowerStore;
    return store > 0 ? double(store) - Power : 0.0;
}

void TSubUnit::RefillPower() {
    const int32_t store = Model().PowerStore;
    if (store > 0 && Power < store) Power = store;
}

// ---- Contents -------------------------------------------------------------------------------------------

namespace {

// What an element of the hits stands for at k per hit. The figure is drawn
// from the seeded generator, seeded by the turn and the element, so that it
// stays the same all turn long.
int32_t CountByHits(int32_t uid, int32_t hits, int32_t perHit) {
    const int32_t turn = UGameSim::GameSim ? UGameSim::GameSim->CurrentTurn : 0;
    UGlobProc::SeededRandomSeed = int32_t(uint32_t((int64_t(turn) + uid) * 10));
    if (perHit < 1) return 0;
    int32_t n = hits;
    if (perHit > 1) {
        const int32_t total = int32_t(std::clamp<int64_t>(int64_t(perHit) * hits, INT32_MIN, INT32_MAX));
        n = total - UGlobProc::SeededRandom(total) / 20;
    }
    return std::max(perHit / 20 + 1, n);
}

int32_t CountAtMax(int32_t count, int32_t maxHits, int32_t perHit) {
    return int32_t(std::max<int64_t>(count, int64_t(maxHits) * perHit));
}

} // namespace

int32_t TSubUnit::CountMen() {
    return CountByHits(UID, Hits, Model().MenPerHit);
}

int32_t TSubUnit::CountGuns() {
    return CountByHits(UID, Hits, Model().GunsPerHit);
}

int32_t TSubUnit::CountHorses() {
    return CountByHits(UID, Hits, Model().HorsesPerHit);
}

int32_t TSubUnit::CountPlanes() {
    return CountByHits(UID, Hits, Model().PlanesPerHit);
}

int32_t TSubUnit::CountArmoured() {
    return CountByHits(UID, Hits, Model().ArmouredPerHit);
}

int32_t TSubUnit::CountVehicles() {
    return CountByHits(UID, Hits, Model().VehiclesPerHit);
}

int32_t TSubUnit::CountMaxMen() {
    return CountAtMax(CountMen(), MaxHits(), Model().MenPerHit);
}

int32_t TSubUnit::CountMaxGuns() {
    return CountAtMax(CountGuns(), MaxHits(), Model().GunsPerHit);
}

int32_t TSubUnit::CountMaxHorses() {
    return CountAtMax(CountHorses(), MaxHits(), Model().HorsesPerHit);
}

int32_t TSubUnit::CountMaxPlanes() {
    return CountAtMax(CountPlanes(), MaxHits(), Model().PlanesPerHit);
}

int32_t TSubUnit::CountMaxArmoured() {
    return CountAtMax(CountArmoured(), MaxHits(), Model().ArmouredPerHit);
}

int32_t TSubUnit::CountMaxVehicles() {
    return CountAtMax(CountVehicles(), MaxHits(), Model().VehiclesPerHit);
}

int32_t TSubUnit::CountShips() const {
    const int32_t perShip = Model().HitsPerShip;
    if (perShip == 0) return 0;
    return std::max(1, NearestEven(double(Hits) / perShip));
}

int32_t TSubUnit::CountMaxShips() const {
    const int32_t perShip = Model().HitsPerShip;
    if (perShip == 0) return 0;
    return NearestEven(double(Model().Hits) / perShip);
}

// ---- Cost and raising -----------------------------------------------------------------------------------

void TSubUnit::GetCost(TAssetRec& cost) const {
    const TFaction* faction = GetFaction();
    if (faction)
        faction->GetModelCost(Model(), cost);
    else
        cost = Model().Cost;
}

double TSubUnit::GetRaisingProgress() const {
    // A model without build days takes one day, for every later reader too.
    if (TModel* model = GetModel(); model && model->Cost[astDays] == 0) model->Cost[astDays] = 1;
    TAssetRec cost;
    GetCost(cost);
    // The faction's copy may bring the days back to 0.
    return double(UGlobProc::DaysPerTurn) * 100.0 / (cost[astDays] == 0 ? 1 : cost[astDays]);
}
