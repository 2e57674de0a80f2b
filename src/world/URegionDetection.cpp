// How far a faction sees into a region, and the choices of an air
// reconnaissance flown from it: the target region, the aircraft and escorts
// that fly it, and the fighters that meet an incoming raid. The region
// commons cache each faction's detection per presence record and derive the
// detection level from it and from the linked regions.
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>

namespace {

// Scores how well a faction sees a region, and picks where and with which aircraft it flies a
// reconnaissance or meets a raid. A record's own value comes from control or loyalty and its
// stacks; the presence record keeps that value once worked out, and the commons turn it into a
// level with the linked regions and the air reconnaissance modifier. Target choice weighs hostile
// power, distance and weather, while aircraft choice fills a list until sums of element values
// reach limits from the settings.
constexpr int32_t LandDomain = 0, NavalDomain = 2;
// Control, or loyalty under the loyalty rule, from which a region gives
// land detection, and the detection it gives.
constexpr int32_t DetectionControl = 51, DetectionLoyalty = 51, RegionDetection = 2;
// Map units a day on land and at sea; a reconnaissance target lies within
// three days of this region's centre.
constexpr int32_t LandSpeed = 192, SeaSpeed = 384, ReconDays = 3;
constexpr int32_t OutOfPlay = 2;
constexpr int32_t RoleFighter = 0;

// Null while there is no simulation; IsUndetected then answers true and PickAirReconTarget finds
// no target.
TRegionCmns* Commons() {
    return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
}

const TWeather* Weathers() {
    return UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
}

// Without weather data the answer is 100, so weather rules out no region. The target choice treats
// 0 as no flying.
int32_t AirMissionPerc(int32_t regionUID) {
    const TWeather* weather = Weathers();
    return weather ? weather->GetAirMissionPerc(regionUID) : 100;
}

// Adds elements of the choice to the list, each adding to the sums, while
// the condition on the sums holds; the number added.
template <typename Sums, typename While>
int32_t AddWhile(std::vector<TSubUnit*>& list, const std::vector<TSubUnit*>& choice, Sums add,
                 While condition) {
    int32_t added = 0;
    for (TSubUnit* element : choice) {
        // The test comes before each element, so the last one taken may carry the sum past the
        // limit: with a limit of 10 and elements worth 6 each, two are taken and the sum is 12.
        if (!condition()) break;
        list.push_back(element);
        add(*element);
        ++added;
    }
    return added;
}

} // namespace

// ---- Detection value of a record --------------------------------------------------------------

int32_t TRegion::GetDetectValue(int32_t domain, bool allies) const {
    // Sources compete and do not add up. On land, a control of 60 gives 2, and stacks that detect
    // 1 and 4 raise the result to 4.
    int32_t value = 0;
    if (domain == LandDomain) {
        const bool loyaltyRule = UGameSim::GameSim && UGameSim::GameSim->LoyaltyRule;
        if (FControl >= DetectionControl || (loyaltyRule && GetCurrentLoyalty() >= DetectionLoyalty))
            value = RegionDetection;
        for (int32_t i = 0; i < FGroups.Count(); ++i)
            value = std::max(value, FGroups.Get(i)->GetDetectLand());
    } else if (domain == NavalDomain) {
        // Control and loyalty give nothing at sea; without stacks the faction's own value there is
        // 0.
        for (int32_t i = 0; i < FGroups.Count(); ++i)
            value = std::max(value, FGroups.Get(i)->GetDetectSea());
    } else {
        UProfiler::WriteLog({"TRegion.GetDetectValue", "The fonction only handle Land and Sea groups."}, 2);
        return 0;
    }
    // The inner call passes false for allies, so sharing goes one step only. Two factions that
    // share with each other would otherwise call back and forth without end.
    if (allies) {
        const TFaction* faction = GetFaction();
        if (faction)
            for (int32_t i = 0; i < faction->IntelFromList.Count(); ++i)
                if (const TRegion* record = faction->IntelFromList.Get(i)->GetRegions().Fetch(UID, false))
                    value = std::max(value, record->GetDetectValue(domain, false));
    }
    return value;
}

// Goes by the level, not the record's own value, so linked regions and the reconnaissance modifier
// count too.
bool TRegion::IsUndetected(int32_t kind) const {
    const TRegionCmns* commons = Commons();
    return !commons || commons->GetDetectionLevel(UID, GetFaction(), kind) == 0;
}

// ---- Presence-record caches and the commons' queries --------------------------------------------

namespace {

// The faction's detection of the domain in the record's region, with the
// factions sharing their view; computed once.
int32_t CachedDetection(int32_t& slot, const TRegionInfos& infos, int32_t domain) {
    // -1 marks a slot not yet worked out, while 0 is a valid kept answer. Later changes in control
    // or stacks, including those of sharing factions, show only after the slot is set back to -1.
    if (slot != -1) return slot;
    TRegion* record = infos.Faction ? infos.Faction->GetRegions().Fetch(infos.RegionUID, true) : nullptr;
    slot = record ? record->GetDetectValue(domain, true) : 0;
    return slot;
}

} // namespace

int32_t TRegionInfos::GetLandDetection() {
    return CachedDetection(LandDetection, *this, LandDomain);
}

int32_t TRegionInfos::GetNavalDetection() {
    return CachedDetection(NavalDetection, *this, NavalDomain);
}

int32_t TRegionCmns::GetDetectionValue(int32_t regionUID, const TFaction* faction, int32_t kind) const {
    // Other kinds end here with 0, before they could reach the logged failure in
    // TRegion::GetDetectValue.
    if (kind != LandDomain && kind != NavalDomain) return 0;
    TRegionInfos* infos = GetRegionInfos(regionUID, faction);
    if (!infos) return 0;
    return kind == LandDomain ? infos->GetLandDetection() : infos->GetNavalDetection();
}

int32_t TRegionCmns::GetDetectionLevel(int32_t regionUID, const TFaction* faction, int32_t kind) const {
    if (!faction) return 0;
    int32_t level = GetDetectionValue(regionUID, faction, kind);
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    if (const TRegionDef* def = common->GetDef())
        for (int32_t l = 0; l < def->Links.Count(); ++l) {
            const int32_t linked = def->Links.Get(l)->RegionID;
            // A linked region counts with its value less one, and by value rather than level, so
            // sight spreads over one link and the look-up cannot recurse. An own value of 1 beside
            // a linked 4 gives 3; a linked 1 adds nothing.
            if (Get(linked)) level = std::max(level, GetDetectionValue(linked, faction, kind) - 1);
        }
    // The modifier is added after the maximum and is this region's own; those of linked regions
    // play no part.
    return level + GetAirRecoMod(regionUID, faction);
}

int32_t TRegionCmns::GetAirRecoMod(int32_t regionUID, const TFaction* faction) const {
    const TRegion* record =
        faction && Get(regionUID) ? faction->GetRegions().Fetch(regionUID, true) : nullptr;
    return record ? record->GetAirRecoMod() : 0;
}

int32_t TRegionCmns::GetHostilePowerInRegion(const TFaction* faction, int32_t regionUID, int32_t kind,
                                             bool seenOnly, bool entrenchment) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return 0;
    // With fog of war off, seenOnly has no effect and hostile stacks count whether seen or not.
    const bool seenTest = seenOnly && USettings::FoWActivated;
    const int32_t weather = seenTest && Weathers() ? Weathers()->GetWeather(regionUID) : -1;
    int64_t power = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (kind != -1 && group->GetKind() != kind) continue;
        const TFaction* other = group->GetFaction();
        if (!other || !other->IsEnemyOf(faction)) continue;
        if (seenTest && !group->IsSeenBy(faction, weather)) continue;
        const int32_t groupPower = group->GetPower();
        const int32_t protection =
            entrenchment && group->EntrenchLevel > 0
                ? UGlobProc::CompoundPercent(USettings::cbtProtCoef, group->EntrenchLevel)
                : 0;
        // Protection acts as a percentage divisor: a power of 200 counts as 250 at 80 and as 160
        // at 125. Values of 0 or less leave the power as it is, which also keeps zero out of the
        // division.
        power += protection > 0 ? int64_t(std::nearbyint(double(groupPower) / protection * 100)) : groupPower;
    }
    // The sum runs in 64 bits and is held to the 32-bit range, so a huge total does not wrap to a
    // negative power.
    return int32_t(std::clamp<int64_t>(power, INT32_MIN, INT32_MAX));
}

// ---- Air reconnaissance and interception ------------------------------------------------------

bool TRegion::HasAirElements() const {
    // Looks at single elements rather than the stack's kind, so an air element within a stack of
    // another kind is found as well.
    for (int32_t g = 0; g < FGroups.Count(); ++g) {
        const TGroup* group = FGroups.Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e)
                if (unit->GetSubUnit(e)->IsAir()) return true;
        }
    }
    return false;
}

TRegion* TRegion::PickAirReconTarget(int32_t turn, int32_t range) {
    TRegionCmns* commons = Commons();
    TFaction* faction = GetFaction();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!commons || !faction || !defs || !defs->IsRegion(UID)) return nullptr;
    // The home region wins outright, without comparing power, if it holds hostile groups, was not
    // reconnoitred this turn and has flying weather.
    if (LastReconTurn != turn && commons->HasHostileGroups(UID, false) && AirMissionPerc(UID) > 0)
        return this;

    TIntList regions;
    defs->GetRegionsList(UID, regions, range, true, nullptr);
    const int32_t faces = defs->Get(UID)->Links.Count();
    TRegion* kept = nullptr;
    int32_t keptPower = 0;
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t regionUID = regions.GetValue(i);
        TRegion* record = faction->GetRegions().Fetch(regionUID, true);
        const TRegionCmn* common = commons->Get(regionUID);
        if (!record || !common || common->BlockState == OutOfPlay) continue;
        // The terrain of the target sets the bound, not that of the starting region: 3 * 192 = 576
        // units for land, 3 * 384 = 1152 for sea.
        const int32_t bound = ReconDays * (defs->IsLandRegion(regionUID) ? LandSpeed : SeaSpeed);
        if (defs->CalcDistance(UID, regionUID, false) > bound) continue;
        if (record->LastReconTurn == turn || AirMissionPerc(regionUID) == 0) continue;
        const int32_t power = commons->GetHostilePowerInRegion(faction, regionUID, -1, true, false);
        // The first candidate is kept whatever its power, then only a stronger one replaces it:
        // powers 0, 40, 40, 25 keep the first 40. Between two regions of power 0 a die with one
        // side per link of the home region decides. It is rolled only in that case, so reordering
        // the tests would change the sequence of random draws.
        const bool replaces =
            !kept || power > keptPower || (power == 0 && keptPower == 0 && UGlobProc::Dice(faces) == 1);
        if (replaces) {
            kept = record;
            keptPower = power;
        }
    }
    return kept;
}

void TRegion::SelectReconAircraft(std::vector<TSubUnit*>& list, const TRegion& target, bool escort) const {
    list.clear();
    std::vector<TSubUnit*> recon[3], escorts[3];
    for (int32_t g = 0; g < FGroups.Count(); ++g)
        FGroups.Get(g)->CollectReconAircraft(target, recon[0], recon[1], recon[2],
                                             escort ? &escorts[0] : nullptr, escort ? &escorts[1] : nullptr,
                                             escort ? &escorts[2] : nullptr);
    // Both sums run through all the steps below, so the reconnaissance value of escorts already
    // counts towards the targets for reconnaissance aircraft.
    int64_t reconSum = 0, combatSum = 0;
    const auto add = [&](TSubUnit& element) {
        reconSum += element.GetAirRecon();
        combatSum += element.GetAirCombat();
    };
    if (escort) {
        // The first group of escorts is taken whole; the other two only fill up while the combat
        // sum is below their threshold.
        AddWhile(list, escorts[0], add, [] { return true; });
        AddWhile(list, escorts[1], add, [&] { return combatSum < USettings::airEscortSecondThreshold; });
        AddWhile(list, escorts[2], add, [&] { return combatSum < USettings::airEscortFirstThreshold; });
    }
    // Multiplied before dividing to keep precision. With thresholds 20 and 10 and a boost of 150,
    // the first target is 30 * 150 / 100 = 45 and the later one 20 * 250 / 100 = 50.
    const int64_t firstTarget =
        int64_t(USettings::airReconFirstThreshold + USettings::airReconModSecThreshold) *
        USettings::airMissionPercBoost / 100;
    const int64_t laterTarget =
        int64_t(USettings::airReconFirstThreshold) * (USettings::airMissionPercBoost + 100) / 100;
    int32_t added = AddWhile(list, recon[0], add, [&] { return reconSum < firstTarget; });
    for (int32_t choice = 1; choice < 3; ++choice)
        added += AddWhile(list, recon[choice], add, [&] { return reconSum < laterTarget; });
    // Escorts are not in the added count. With a threshold of 20 the limit is 6: escorts alone
    // with a sum of 5 are dropped, but one reconnaissance aircraft keeps the list.
    if (reconSum < USettings::airReconFirstThreshold / 3 && added == 0) list.clear();
}

void TRegion::SelectInterceptors(std::vector<TSubUnit*>& list, int32_t strength, bool clear) const {
    if (clear) list.clear();
    std::vector<TSubUnit*> marginal, able, specialist;
    for (int32_t g = 0; g < FGroups.Count(); ++g)
        FGroups.Get(g)->CollectAirMissionElements(RoleFighter, 0, *this, marginal, able, specialist);
    // Starts at 0 even when the list is not cleared, so elements already in it do not count
    // towards the strength.
    int64_t combatSum = 0;
    const auto add = [&](TSubUnit& element) { combatSum += element.GetAirCombat(); };
    bool met = false;
    // The flag is set only after an element is added, so the first specialist goes even against
    // strength 0. At a primary ratio of 50 and strength 35, elements worth 40 give 20, then 40,
    // and two fly.
    AddWhile(
        list, specialist,
        [&](TSubUnit& element) {
            add(element);
            met = combatSum * USettings::airCombatRatioPrimary / 100 >= strength;
        },
        [&] { return !met; });
    // Carries on from the specialists' sum under the secondary ratio. In that example a ratio of
    // 40 makes 80 count as 32, below 35, so an able element joins.
    AddWhile(list, able, add,
             [&] { return strength > combatSum * USettings::airCombatRatioSecondary / 100; });
}
