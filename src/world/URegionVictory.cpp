// Cities, harbours and victory points by area and by relation, strategic
// control of objectives and the strategic value the AI gives a region.
#include "world/URegionCommon.h"

#include "ai/UAIFactionGuide.h"
#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The area of the UID for the sums over an area: a UID without definition is
// logged by the areas themselves and the sum is 0.
const TArea* SummedArea(int32_t areaUID) {
    return UArea::Areas ? UArea::Areas->Get(areaUID) : nullptr;
}

// The output of a city or harbour list, emptied; nothing (logged as
// critical) when there is none.
template <typename List> bool ClearOutput(List* output, const char* operation) {
    if (!output) {
        UProfiler::WriteLog({operation, "uninitialized List"}, 3);
        return false;
    }
    output->Clear();
    return true;
}

} // namespace

// ---- City and harbour lists -------------------------------------------------------------

namespace {

// The regions of the area whose city owner passes the test, with vpOnly
// only where that owner holds the VP.
void CitiesInArea(const TRegionCmns& commons, TIntList* output, int32_t areaUID, bool vpOnly,
                  const char* operation, const std::function<bool(const TFaction&)>& ownerTest) {
    // The output is emptied before the area is looked up, so an unknown area leaves the caller an
    // empty list and not the regions of an earlier call.
    if (!ClearOutput(output, operation)) return;
    const TArea* area = URegionCommon::KnownArea(operation, areaUID);
    if (!area) return;
    for (int32_t i = 0; i < area->Count(); ++i) {
        const int32_t region = area->GetValue(i);
        TStructure* city = nullptr;
        // GetCityOwner hands the city back through its second argument; this loop needs only the
        // owner, and a region without one drops out before the test runs.
        const TFaction* owner = commons.GetCityOwner(region, city);
        if (!owner || !ownerTest(*owner)) continue;
        if (vpOnly && commons.GetOwnedVP(owner, region) <= 0) continue;
        output->AddValue(region);
    }
}

} // namespace

// The enemy question is put to the city's owner about factionUID, not the other way round.
void TRegionCmns::GetEnemyCitiesInArea(TIntList* output, int32_t areaUID, int32_t factionUID, bool vpOnly) const {
    CitiesInArea(*this, output, areaUID, vpOnly, "TRegionCmns.GetEnemyCitiesInArea",
                 [factionUID](const TFaction& owner) { return owner.IsEnemyOfUID(factionUID); });
}

void TRegionCmns::GetOwnedCitiesInArea(TIntList* output, int32_t areaUID, int32_t factionUID, bool vpOnly) const {
    CitiesInArea(*this, output, areaUID, vpOnly, "TRegionCmns.GetOwnedCitiesInArea",
                 [factionUID](const TFaction& owner) { return owner.UID == factionUID; });
}

void TRegionCmns::GetFriendlyCitiesInArea(TIntList* output, int32_t areaUID, int32_t factionUID,
                                          bool vpOnly) const {
    constexpr const char* operation = "TRegionCmns.GetFriendlyCitiesInArea";
    if (!ClearOutput(output, operation)) return;
    // The list call takes vpOnly before factionUID, the reverse of this method's own order. Since
    // bool and int32_t convert into each other silently, swapping them is an easy slip to miss.
    if (const TArea* area = URegionCommon::KnownArea(operation, areaUID))
        GetFriendlyCitiesInRegionList(*area, *output, vpOnly, factionUID);
}

void TRegionCmns::GetOwnedHarborsInArea(TList<TStructure>* output, int32_t areaUID, bool blockadedOnly,
                                        const TFaction* faction) const {
    constexpr const char* operation = "TRegionCmns.GetOwnedHarborsInArea";
    if (!ClearOutput(output, operation)) return;
    const TArea* area = URegionCommon::KnownArea(operation, areaUID);
    // The null faction has to stop here: a harbour whose Faction is null would otherwise match it
    // in the comparison below, and the blockade check would then go through a null pointer.
    if (!area || !faction) return;
    for (int32_t i = 0; i < area->Count(); ++i) {
        const int32_t region = area->GetValue(i);
        TStructure* harbor = GetHarbor(region);
        if (!harbor || harbor->Faction != faction) continue;
        if (blockadedOnly) {
            // The owner's record of the region keeps whether its harbour operates.
            const TRegion* record = faction->GetRegions().Fetch(region, false);
            // A harbour whose owner has no record of the region counts as not blockaded and is
            // left out.
            if (!record || !record->IsBlockaded()) continue;
        }
        output->Add(harbor);
    }
}

void TRegionCmns::GetAreasWithOwnedVPCities(TIntList& output, int32_t factionUID) const {
    output.Clear();
    const TAreas* areas = UArea::Areas;
    if (!areas) return;
    TIntList cities;
    // Area UIDs double as indices here, so counting from 0 to Count() visits each area by its UID.
    for (int32_t uid = 0; uid < areas->Count(); ++uid) {
        if (areas->Get(uid)->Hierarchy != 0) continue;
        // One list serves all the areas, because GetOwnedCitiesInArea empties it on each call and
        // nothing carries over from the area before.
        GetOwnedCitiesInArea(&cities, uid, factionUID, true);
        if (cities.Count() > 0) output.AddValue(uid);
    }
}

// Returns -1 for an empty list. On equal values the earlier region stays: values of 4, 9 and 9
// give the second region.
int32_t TRegionCmns::GetMostValuableRegion(const TIntList& regions) const {
    int32_t best = -1;
    int32_t bestValue = 0;
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t region = regions.GetValue(i);
        const int32_t value = CalcRegionValue(region);
        // The test for -1 lets the first region in whatever its value, so a list of regions worth
        // 0 still yields its first entry.
        if (best != -1 && value <= bestValue) continue;
        best = region;
        bestValue = value;
    }
    return best;
}

// ---- City levels ---------------------------------------------------------------------------

namespace {

// The level of the region's city when the faction of the UID owns it (and,
// with skipBlocked, the region is not out of play); 0 otherwise, and then
// owned is false.
int32_t OwnedCityLevel(const TRegionCmns& commons, int32_t regionUID, int32_t factionUID, bool skipBlocked,
                       bool& owned) {
    owned = false;
    const TRegionCmn* common = commons.Fetch(regionUID);
    // Only BlockState 2 is skipped here; a region in another non-zero state still counts, unlike
    // in GetTotalVP, which takes state 0 alone.
    if (!common || (skipBlocked && common->BlockState == 2)) return 0;
    TStructure* city = nullptr;
    const TFaction* owner = commons.GetCityOwner(regionUID, city);
    if (!owner || owner->UID != factionUID) return 0;
    // The flag tells an owned city of level 0 from no owned city, which the returned 0 alone
    // cannot; the average depends on that difference.
    owned = true;
    return city->Level;
}

// The summed levels of the faction's cities over the list and their number.
int32_t SumCityLevels(const TRegionCmns& commons, const TIntList& regions, int32_t factionUID, bool skipBlocked,
                      int32_t& count) {
    int32_t sum = 0;
    count = 0;
    for (int32_t i = 0; i < regions.Count(); ++i) {
        bool owned = false;
        sum += OwnedCityLevel(commons, regions.GetValue(i), factionUID, skipBlocked, owned);
        if (owned) ++count;
    }
    return sum;
}

} // namespace

// Walks every region common instead of an area's list, and needs no number of cities, so the owned
// flag is dropped.
int32_t TRegionCmns::GetTotalCityLevels(int32_t factionUID, bool skipBlocked) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        bool owned = false;
        sum += OwnedCityLevel(*this, Get(i)->UID, factionUID, skipBlocked, owned);
    }
    return sum;
}

int32_t TRegionCmns::GetTotalCityLevelsInArea(int32_t factionUID, int32_t areaUID, bool skipBlocked) const {
    const TArea* area = SummedArea(areaUID);
    int32_t count = 0;
    return area ? SumCityLevels(*this, *area, factionUID, skipBlocked, count) : 0;
}

double TRegionCmns::GetAvgCityLevelInArea(int32_t factionUID, int32_t areaUID) const {
    const TArea* area = SummedArea(areaUID);
    if (!area) return 0.0;
    int32_t count = 0;
    const int32_t sum = SumCityLevels(*this, *area, factionUID, false, count);
    // The divisor is the number of owned cities, not of regions: levels 3 and 4 in an area of ten
    // regions give 3.5. The floor of 1 turns an area without owned cities into 0.0 instead of a
    // division by zero.
    return double(sum) / double(std::max(1, count));
}

// True for an empty list. A UID without a region common makes the answer false, and any BlockState
// other than 0 counts as blocked.
bool TRegionCmns::AreAllRegionsBlocked(const TIntList& regions) const {
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const TRegionCmn* common = Fetch(regions.GetValue(i));
        if (!common || common->BlockState == 0) return false;
    }
    return true;
}

// ---- Victory points ----------------------------------------------------------------------

int32_t TRegionCmns::GetOwnedVPInArea(int32_t areaUID, const TFaction* faction) const {
    const TArea* area = SummedArea(areaUID);
    if (!area) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < area->Count(); ++i) sum += GetOwnedVP(faction, area->GetValue(i));
    return sum;
}

// BlockState plays no part in this sum, whereas GetTotalVP leaves blocked regions out, so the
// areas together can exceed the total.
int32_t TRegionCmns::GetVPInArea(int32_t areaUID) const {
    const TArea* area = SummedArea(areaUID);
    if (!area) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < area->Count(); ++i)
        if (const TRegionCmn* common = Fetch(area->GetValue(i))) sum += common->VP;
    return sum;
}

int32_t TRegionCmns::GetTotalVP() const {
    // The sum is kept after the first call, with -1 standing for not yet counted. A later change
    // to a region's VP or BlockState shows only once FTotalVP is set back to -1.
    if (FTotalVP != -1) return FTotalVP;
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->BlockState == 0) sum += Get(i)->VP;
    FTotalVP = sum;
    return FTotalVP;
}

bool TRegionCmns::IsObjectiveRegion(const TFaction* faction, int32_t regionUID) const {
    const TRegionCmn* common = Fetch(regionUID);
    if (!common || common->BlockState != 0) return false;
    // The region's own VP make it an objective for everyone, even with a null faction; the
    // faction's own list matters only when there are none.
    return common->VP > 0 || (faction && faction->IsObjectiveRgn(regionUID));
}

bool TRegionCmns::PassesVPLoyaltyTest(const TFaction* faction, int32_t regionUID) const {
    const TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, true) : nullptr;
    if (!record) return false;
    // Loyalty exactly at the setting passes, and the units are then not counted at all.
    if (record->GetLoyalty() >= USettings::popLoyaltyStratControl) return true;
    // Troops of the line (sub-types 0 and 3) hold the region without loyal people.
    std::bitset<256> lineTroops;
    lineTroops.set(0);
    lineTroops.set(3);
    return record->CountUnitsOfSubTypes(lineTroops) >= 1;
}

bool TRegionCmns::HasStrategicControl(const TFaction* faction, int32_t regionUID, bool objectiveOnly) const {
    const TRegionCmn* common = Fetch(regionUID);
    // The region must be on the faction's own objective list; VP alone do not suffice here as they
    // do in IsObjectiveRegion.
    if (!common || !faction || common->BlockState != 0 || !faction->IsObjectiveRgn(regionUID)) return false;
    if (objectiveOnly) return true;
    const TFaction* owner = GetStructureOwner(regionUID);
    // Owners are compared by pointer, so a structure owner other than the faction itself denies
    // control, whatever the relation between the two.
    if (owner && owner != faction) return false;
    // Without a structure the faction's land troops must stand there
    // (lone leaders and support-only units do not hold a region).
    constexpr int32_t HoldingUnits = 0x1 | 0x10 | 0x20;
    if (!owner && GetFriendlyGroupsNb(0, faction->UID, regionUID, HoldingUnits, false) == 0) return false;
    // The loyalty test applies only where the faction owns the structure and the game plays with
    // LoyaltyRule. A region held by troops alone has already passed above and counts as controlled
    // here.
    if (!owner || !GameSim || !GameSim->LoyaltyRule) return true;
    return PassesVPLoyaltyTest(faction, regionUID);
}

// Rebuilds the list from scratch as a snapshot: owners and VP are copied as they stand now, so a
// later change of hands appears only after another call. An Owner of -1 marks VP that nobody
// holds.
void TRegionCmns::CalcVPInfos() {
    VPInfos.Clear();
    for (int32_t i = 0; i < Count(); ++i) {
        const TRegionCmn* common = Get(i);
        if (common->VP == 0) continue;
        auto infos = std::make_unique<TVPInfos>();
        infos->Region = common->UID;
        const TFaction* owner = GetVPOwner(common->UID);
        infos->Owner = owner ? owner->UID : -1;
        infos->VP = common->VP;
        VPInfos.Add(std::move(infos));
    }
}

// ---- Strategic value -----------------------------------------------------------------------

namespace {

// The objective class of the region for one faction: 3 for one of its
// capitals (then done is set), else the VP class of its objective value
// when it is one of its objectives, else 0.
int32_t ObjectiveClass(const TFaction& faction, int32_t regionUID, bool& done) {
    if (faction.Capitals.HasKey(regionUID)) {
        // Setting done also ends the caller's loop over the factions, so those after the first
        // with a capital here are not asked.
        done = true;
        return 3;
    }
    return faction.IsObjectiveRgn(regionUID) ? TRegionCmns::GetVPClass(faction.GetObjectiveValue(regionUID)) : 0;
}

} // namespace

int32_t TRegionCmns::CalcRegionStrategicValue(const TFaction* faction, int32_t regionUID, bool allFactions) const {
    const TRegionCmn* common = Fetch(regionUID);
    if (!common || common->BlockState == 2) return 0;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // IsRegion is checked first so that IsWaterRegion is asked only about a UID the definitions
    // know. Water regions are worth 0.
    if (defs && defs->IsRegion(regionUID) && defs->IsWaterRegion(regionUID)) return 0;

    const int32_t vpClass = GetVPClass(common->VP);
    int32_t objectiveClass = 0;
    bool done = false;
    if (allFactions) {
        for (int32_t i = 0; Factions && i < Factions->Count() && !done; ++i)
            objectiveClass = std::max(objectiveClass, ObjectiveClass(*Factions->Get(i), regionUID, done));
    } else if (faction) {
        objectiveClass = ObjectiveClass(*faction, regionUID, done);
    }

    // The weights come from this faction's guide even when allFactions takes the objective class
    // from the others; without a guide, 150 and 75 apply.
    const TAIFactionGuide* guide = faction ? faction->AIGuide.get() : nullptr;
    const int32_t objValue = guide ? guide->aiLRV_ObjValue : 150;
    const int32_t vpValue = guide ? guide->aiLRV_VPValue : 75;
    // With the default weights, a vpClass of 1 and an objective class of 3 give 1 + 3 * 150 / 75 =
    // 7. The floor of 1 keeps a guide's vpValue of 0 from dividing by zero.
    int32_t value = URound::NearestEven(std::sqrt(double(vpClass))) +
                    URound::NearestEven(double(objectiveClass) * double(objValue) / double(std::max(1, vpValue)));

    int32_t levels = 0;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStructure* structure = common->Structures.Get(i);
        // Without allFactions only the faction's own structures add value, and a null faction gets
        // none of them.
        if (!allFactions && (!faction || structure->Faction != faction)) continue;
        if (structure->IsFort() && structure->Level >= 1) value += structure->Level;
        if (structure->IsDepot() && structure->Level >= 1) value += 1;
        // Levels of all counted structures add up, forts and depots included. A fort of level 2, a
        // depot of level 1 and another structure of level 7 add 2 + 1, and their 10 levels earn
        // one more point.
        levels += structure->Level;
    }
    // The bonus is a single point however far the sum goes beyond 10.
    return levels >= 10 ? value + 1 : value;
}

int32_t TRegionCmns::CalcStrategicValueOfList(TFaction* faction, const TIntList& regions, bool allFactions) const {
    if (!faction) return 0;
    const bool create = faction->GetKind() < 2;
    int32_t sum = 0;
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t region = regions.GetValue(i);
        // A region for which the faction gets no record adds nothing. A region listed twice is
        // counted twice.
        if (!faction->GetRegions().Fetch(region, create)) continue;
        sum += CalcRegionStrategicValue(faction, region, allFactions);
    }
    return sum;
}
