// An element's strength and morale figures and the values that depend on
// where it stands and who commands it: hits and cohesion in percent, the
// daily cohesion regain, movement losses, patrol, evasion, detection and
// concealment, weather attrition and the small battle and entrenchment values.
#include "forces/USubUnit.h"

#include "core/UGlobProc.h"
#include "core/URound.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <bitset>

using USubUnitValues::ExpTerm;
using USubUnitValues::Guarded;
using URound::NearestEven;
using USubUnitValues::RoundPercent;
using USubUnitValues::SlotByDomain;

namespace {

// The kinds index the stack's ability flags and are passed to the ability look-ups, so both uses
// must keep the same numbers.
constexpr int32_t ReconKind = 20;
constexpr int32_t CohesionKind = 17;
constexpr int32_t HomeAreaKind = 6;
constexpr int32_t LeaderAppliance = 3;
constexpr int32_t StackAppliance = 2;

// Hits at or below 25 % fire at half strength, up to 50 % at three quarters.
constexpr int32_t HitsFireLow = 25;
constexpr int32_t HitsFireMid = 50;

// An ability without definition reads as 0, which adds nothing where parameters are summed. The
// index is not checked here.
int32_t Param(const TAbiSubU& ability, size_t index) {
    return ability.Def ? ability.Def->Params[index] : 0;
}

// The terrain definition of the region's terrain type; nothing when none.
const TTerrainDef* TerrainOfRegion(int32_t region) {
    // The definitions may not be loaded and a region may carry a type outside the terrain list;
    // each case gives nullptr, which callers must test.
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    if (!defs || !terrains || !defs->IsRegion(region)) return nullptr;
    const int32_t type = defs->Get(region)->GetTerrainType();
    return type >= 0 && type < terrains->Count() ? terrains->Item(type) : nullptr;
}

const TWeather* WorldWeather() {
    return UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
}

// The reconnaissance abilities that apply to the element, in the order they
// act: the commander's best one, then the stack's, then the unit's; each is
// handed to the visitor. The list is the thread's, used again by the next
// call: a stack's evasion asks this for every element.
template <typename TVisit> void VisitReconAbilities(TSubUnit& su, TGroup& group, TUnit& unit, TVisit&& visit) {
    const bool moving = group.HasMoveOrder();
    if (const TAbiSubU* best = group.GetBestLeaderAbility(ReconKind, &su)) {
        // For the commander's ability any non-zero parameter 5 demands a move order and any
        // non-zero parameter 6 an entrenchment level above 0.
        if ((Param(*best, 5) == 0 || moving) && (Param(*best, 6) == 0 || group.EntrenchLevel > 0)) visit(*best);
    }
    // Here only the value 1 sets the condition. A parameter of 2 binds the commander's ability
    // above but not these, so the two tests are not interchangeable.
    const auto applies = [&](const TAbiSubU& ability) {
        return (Param(ability, 5) != 1 || moving) && (Param(ability, 6) != 1 || group.EntrenchLevel != 0);
    };
    // Each look-up below empties the list first.
    std::vector<TAbiSubU*> list;
    // The flag spares the stack look-up when no such ability is present; the unit's look-up below
    // has no such flag and is always made.
    if (group.GroupAbilityFlags[ReconKind]) {
        group.GetGroupAbilities(ReconKind, list, &su);
        for (const TAbiSubU* ability : list)
            if (applies(*ability)) visit(*ability);
    }
    unit.GetRegionAbilities(ReconKind, list, &su);
    for (const TAbiSubU* ability : list)
        if (applies(*ability)) visit(*ability);
}

// Patrol and evasion: the model value scaled by each ability's percentage,
// then the commanders' slot, the faction's points and experience. The
// element's faction is looked up once for both modifiers (the look-up
// changes nothing and nothing between them changes it).
int32_t ReconPercentValue(TSubUnit& su, int32_t base, size_t percentParam, int32_t firstSlot, int32_t fmKind,
                          int32_t expSetting) {
    // Without stack or unit the bare model value is returned, with no modifier and no floor.
    TGroup* group = su.GetGroup();
    TUnit* unit = su.GetUnit();
    if (!group || !unit) return base;
    int32_t v = base;
    // The percentages compound and each step is rounded before the next: 20 at 150 % and then 50 %
    // goes to 30 and then 15. The visiting order can therefore change the result.
    VisitReconAbilities(su, *group, *unit,
                        [&](const TAbiSubU& ability) { v = RoundPercent(v, Param(ability, percentParam)); });
    const TFaction* faction = su.GetFaction();
    // The three slots of a value lie side by side, so the first one is enough to name them. These
    // points come after the percentages and are not scaled by them.
    v += su.GetCICMod(SlotByDomain(su, firstSlot, firstSlot + 1, firstSlot + 2), faction);
    v += su.GetFacMod(fmKind, faction);
    // Experience only improves a value that is already above 0; it does not give the ability to an
    // element that has none.
    if (v > 0) v += ExpTerm(su.GetExperienceLevel(), expSetting);
    return std::max(0, v);
}

// Detection and concealment: the model value plus each ability's points,
// the commanders' slot, the faction's points and percentage, experience.
// The element's faction is looked up once, as above.
int32_t ReconPointsValue(TSubUnit& su, int32_t base, size_t pointsParam, int32_t slot, int32_t pointsKind,
                         int32_t percentKind, int32_t expSetting, bool concealment) {
    TGroup* group = su.GetGroup();
    TUnit* unit = su.GetUnit();
    if (!group || !unit) return base;
    int32_t v = base;
    // Unlike the percentages of patrol and evasion, these are points and simply add up.
    VisitReconAbilities(su, *group, *unit, [&](const TAbiSubU& ability) { v += Param(ability, pointsParam); });
    const TFaction* faction = su.GetFaction();
    v += su.GetCICMod(slot, faction);
    // Concealment is floored before faction and experience, detection only at the end. Without a
    // faction, -5 with 8 points of experience gives a concealment of 8 but a detection of 3.
    if (concealment) v = std::max(0, v);
    // The faction's points go in before its percentage, so they are scaled too; the experience
    // added afterwards is not.
    if (faction) v = su.ScaleByFacMod(v + su.GetFacMod(pointsKind, faction), percentKind, faction);
    v += ExpTerm(su.GetExperienceLevel(), expSetting);
    return concealment ? v : std::max(0, v);
}

} // namespace

// ---- Strength and cohesion ----------------------------------------------------------------------------

int32_t TSubUnit::GetHitsPercent() const {
    // A maximum of 0 or less gives 0 instead of a division by zero. The quotient is cut, so 1 hit
    // of 200 reads as 0 % although the element still has a hit.
    const int32_t max = MaxHits();
    if (max <= 0) return 0;
    return int32_t(std::clamp<int64_t>(int64_t(Hits) * 100 / max, 0, 100));
}

void TSubUnit::SetHitsPercent(int32_t p) {
    // At least 1 hit is asked for, so a percentage of 0 does not destroy the element.
    SetHits(std::max(1, RoundPercent(MaxHits(), p)));
}

void TSubUnit::AddHitsPercent(int32_t p) {
    // The percentage is of the maximum, not of the present hits, and may be negative: 5 hits of 20
    // with -50 would be -5 and become 1. The inner max keeps the upper bound from falling below
    // the lower, which std::clamp does not allow.
    const int32_t max = MaxHits();
    SetHits(std::clamp(Hits + RoundPercent(max, p), 1, std::max(1, max)));
}

void TSubUnit::SetCohesionPercent(int32_t p) {
    // With the cohesion rule off the stored cohesion is left untouched.
    if (!USettings::rulCohesion) return;
    SetCohesion(std::max(1, RoundPercent(MaxCohesion(), p)));
}

void TSubUnit::AddCohesionPercent(int32_t p) {
    if (!USettings::rulCohesion) return;
    const int32_t max = MaxCohesion();
    // Same bounds as for hits: a loss stops at 1 and a gain at the maximum.
    SetCohesion(std::clamp(Cohesion + RoundPercent(max, p), 1, std::max(1, max)));
}

int32_t TSubUnit::GetRaisingCohesionTarget() {
    // The 50 and 75 reappear as divisors in CohesionRegain, which paces raising towards this
    // target; change them together.
    return RoundPercent(MaxCohesion(), GetKind() == 0 ? 50 : 75);
}

int32_t TSubUnit::GetCohesionRegainPerc() {
    return Guarded("TSubUnit.GetCohesionRegainPerc", *this, 100, [&] {
        TGroup* group = GetGroup();
        TUnit* unit = GetUnit();
        if (!USettings::rulCohesion || !group || !unit) return 100;
        // Bonuses add up on this base and do not compound: 10 and 25 give 135.
        int32_t r = 100;
        std::vector<TAbiSubU*> list;
        // A commander of another stack of the region who prevails there.
        TRegion* region = group->pStartRegion();
        TSubUnit* leader = region ? region->GetLeaderByAbi(GetKind()) : nullptr;
        TGroup* leaderGroup = leader ? leader->GetGroup() : nullptr;
        // The stack's own leader is left out here, as the stack's abilities are read separately
        // below. The other leader counts only when his own stack carries the flag.
        if (leader && leader != group->GetLeader() && leaderGroup &&
            leaderGroup->GroupAbilityFlags[CohesionKind]) {
            // The one list serves all look-ups and each result is summed at once, so every look-up
            // must start it empty or earlier abilities would count twice.
            leader->GetAbilities(LeaderAppliance, CohesionKind, true, &list);
            for (const TAbiSubU* ability : list) r += Param(*ability, 2);
            leader->GetAbilities(StackAppliance, CohesionKind, true, &list);
            for (const TAbiSubU* ability : list) r += Param(*ability, 2);
        }
        if (group->GroupAbilityFlags[CohesionKind]) {
            group->GetAllAbilities(CohesionKind, list, nullptr);
            for (const TAbiSubU* ability : list) r += Param(*ability, 2);
        }
        // The home area ability keeps its regain in parameter 4, not 2, and counts only while the
        // stack starts in the element's home area.
        if (group->GroupAbilityFlags[HomeAreaKind] && IsInHomeArea(group->StartSubSpace)) {
            group->GetAllAbilities(HomeAreaKind, list, nullptr);
            for (const TAbiSubU* ability : list) r += Param(*ability, 4);
        }
        unit->GetRegionAbilities(CohesionKind, list, nullptr);
        for (const TAbiSubU* ability : list) r += Param(*ability, 2);
        // Negative parameters can bring the regain down to nothing but not turn it into a loss.
        return std::max(0, r);
    });
}

double TSubUnit::GetCohesionRegain() {
    return CohesionRegain(std::nullopt);
}

// For a caller that already holds the maximum cohesion; it must be this element's, since it sets
// both the stop and the pace of raising.
double TSubUnit::GetCohesionRegain(int32_t maxCohesion) {
    return CohesionRegain(maxCohesion);
}

// Builds the regain as a whole number f in hundredths of a point, then applies the percentages and
// divides by 100. Raising elements get a fixed pace towards their target, others a sum of
// circumstances; the modifiers after that branch mostly serve both.
double TSubUnit::CohesionRegain(std::optional<int32_t> maxCohesion) {
    return Guarded("TSubUnit.GetCohesionRegain", *this, 0.0, [&] {
        TGroup* group = GetGroup();
        TUnit* unit = GetUnit();
        const TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
        TFaction* faction = group && factions ? factions->GetFactionByUID(group->FactionUID, false) : nullptr;
        // Supply is a hard condition: no circumstance below gives any regain to a unit whose
        // Supplied is not 1.
        if (!USettings::rulCohesion || !unit || !faction || unit->Supplied != 1) return 0.0;
        const int32_t max = maxCohesion ? *maxCohesion : MaxCohesion();
        if (GetCohesion() >= max) return 0.0;
        const bool raising = Raising == 1;
        // Element kind and stack kind are separate questions: a land element can be carried in a
        // naval stack, and the terms below test one or the other on purpose.
        const bool landElement = GetKind() == 0;
        const int32_t stackKind = group->GetKind();
        const bool landStack = stackKind == 0;
        const bool navalStack = stackKind == 2;
        const int32_t regionUID = group->StartSubSpace;
        TRegion* region = group->pStartRegion();
        int32_t f = 0;
        if (raising) {
            // With a maximum of 60 and 15 days a turn, a land element gets 60 x 100 / 30 = 200, or
            // 2 points a day and 30 after the turn, its 50 % target. Other kinds get 300, or 45
            // after the turn, their 75 %.
            const double g = landElement ? 100.0 / 50.0 : 100.0 / 75.0;
            const double days = std::max(1, UGlobProc::DaysPerTurn) * g;
            f = NearestEven(max * 100.0 / days);
            if (USettings::rulEconomyMode >= 2 && !landElement) {
                // From economy mode 2 on, the region's best *NavalBuild* value multiplies the pace
                // of elements other than land ones; without a region or such a structure the pace
                // is 0.
                const int32_t m = region ? region->GetStructures().GetMaxAttributeValue("*NavalBuild*", true) : 0;
                f = m > 0 ? std::max(0, f * m) : 0;
            }
        } else {
            // A land stack outside a city, entrenched at level 1 and in posture 2, holding a land
            // element, collects 100 + 50 + 100 = 250, or 2.5 points before the other terms.
            f = landStack ? 100 : 0;
            if (group->InCity != 1 && group->EntrenchLevel > 0) f += 50;
            if (group->InCity == 1) f += 100;
            if (group->IsNavalInPort()) f += 200;
            if (group->Posture == 0) f -= 50;
            if (landElement && (group->Posture == 2 || group->InCity == 1 || unit->IsRaising())) f += 100;
            // Loyalty helps only above 50: 70 adds 20, while 30 takes nothing away.
            if (landStack && region) f += std::max(0, region->GetCurrentLoyalty() - 50);
            f += GetFacMod(199);
            if (faction->GetKind() == 3) f += 200;
            if (navalStack && faction->CommerceRegions.HasKey(regionUID) && HasAttribute("*CommerceShip*")) f += 100;
        }
        // GameSim needs no test from here on, since the faction could only be found through it.
        // The region commons may still be missing.
        const TRegionCmns* commons = UGameSim::GameSim->RegionCmns();
        if (group->IsBesieged() && landStack) f -= 100;
        if (commons && commons->HasHostileStructure(faction->UID, regionUID, false) && group->Posture != 2) f -= 50;
        if (landElement && navalStack) f -= 50;
        if (Model().ModelSubType == 1) f += 50;
        if (!landElement && region) {
            // Only bit 0 is set, so only elements of type 0 in the region earn this bonus for an
            // element that is not a land one.
            std::bitset<256> landTypes;
            landTypes.set(0);
            if (region->CountElementsOfTypes(landTypes) > 0) f += 50;
        }
        if (landStack) {
            // The range test keeps the index inside the table. Level 1 costs 25 and level 4 adds
            // 100; level 0 is not looked up at all.
            static constexpr int32_t ByAILevel[] = {0, -25, 50, 75, 100};
            if (faction->AILevel >= 1 && faction->AILevel <= 4) f += ByAILevel[faction->AILevel];
        }
        if (UGameSim::GameSim->TutorialScenario && faction->AILevel == 0) f += 5 * USettings::cohMoveCoeffMilContr;
        // A ruler exactly at rulerNoChangeValue changes nothing; each point away from it counts
        // rulerChangeCohesionRegain hundredths.
        f += (faction->GetRulerImperialism() - USettings::rulerNoChangeValue) * USettings::rulerChangeCohesionRegain;
        double m = f;
        // Ability percentages speed up recovery, not raising. The sum is not floored before this,
        // so penalties can carry it below 0.
        if (!raising) m = m * GetCohesionRegainPerc() / 100.0;
        if (USettings::rulNationalMorale >= 0) m = m * faction->GetMoraleProdPerc() / 100.0;
        if (USettings::rulSocialMode >= 2 && commons) {
            const TRegionCmn* common = commons->Get(regionUID);
            const int32_t behaviour = common ? common->PopBehavior : 0;
            // Rounding happens while the value is still in hundredths; after the division below it
            // would cut the regain to whole points.
            if (behaviour == -2) m = NearestEven(m * USettings::PopBhv_ProdEnthusiast / 100.0);
            if (behaviour == -1) m = NearestEven(m * USettings::PopBhv_ProdContent / 100.0);
        }
        m = m / 100.0;
        // An element being raised gets its share by progress: at 40 % a pace of 2 points becomes
        // 0.8.
        if (raising) m = m * GetRaisingProgress() / 100.0;
        // The slots run 3, 5, 4 here, not upwards as in the other values. A modifier of 10 turns 3
        // points into 3.3.
        return m * (100 + GetCICMod(SlotByDomain(*this, 3, 5, 4))) / 100.0;
    });
}

// ---- Movement losses ----------------------------------------------------------------------------------

namespace {

// The march losses of the model's values scaled by the faction, less what
// the experience level spares.
int32_t CohMoveLess(int32_t scaled, int32_t level) {
    // Experience can cancel the loss but not turn it into a gain.
    return std::max(0, scaled - ExpTerm(level, USettings::expGainPtsCoh));
}

int32_t AtrMoveLess(int32_t scaled, int32_t level) {
    // Hit losses use the cohesion setting too, at half weight: level 4 with a setting of 100
    // spares 2 hits.
    return std::max(0, scaled - NearestEven(double(level) * USettings::expGainPtsCoh / 200.0));
}

} // namespace

int32_t TSubUnit::GetCohMove() {
    const TFaction* faction = GetFaction();
    // Without a faction the model value is returned as it stands, with neither experience nor
    // floor applied.
    if (!faction) return Model().CohMove;
    const int32_t scaled = ScaleByFacMod(Model().CohMove, 57, faction);
    return CohMoveLess(scaled, GetExperienceLevel());
}

int32_t TSubUnit::GetAtrMove() {
    const TFaction* faction = GetFaction();
    if (!faction) return Model().AtrMove;
    const int32_t scaled = ScaleByFacMod(Model().AtrMove, 58, faction);
    return AtrMoveLess(scaled, GetExperienceLevel());
}

// Gives the results of GetCohMove and GetAtrMove with a single faction look-up, which makes it
// cheaper for march code. A change to either formula or modifier number must be made here as well.
void TSubUnit::GetMarchLosses(int32_t& cohesion, int32_t& hits) {
    const TFaction* faction = GetFaction();
    // Without a faction, or with the level still to be worked out (which
    // reads faction modifiers of its own), each value is read as asked.
    if (!faction || FExpLevel == -1) {
        cohesion = GetCohMove();
        hits = GetAtrMove();
        return;
    }
    const TModel& model = Model();
    // The stored level may be used directly because -1, the mark of a level not yet worked out,
    // was turned away above.
    cohesion = CohMoveLess(ScaleByFacMod(model.CohMove, 57, faction), FExpLevel);
    hits = AtrMoveLess(ScaleByFacMod(model.AtrMove, 58, faction), FExpLevel);
}

int32_t TSubUnit::GetBaseCohLoss() const {
    // A negative model value counts as no loss, so it cannot become a gain.
    return std::max(0, Model().BaseCohLoss);
}

int32_t TSubUnit::GetBaseAttrition() const {
    return std::max(0, Model().BaseAttrition);
}

// ---- Situational values -------------------------------------------------------------------------------

int32_t TSubUnit::Patrol() {
    return Guarded("TSubUnit.Patrol", *this, 0, [&] {
        // Patrol takes ability parameter 4 and slots 12 to 14, evasion below parameter 3 and slots
        // 15 to 17; the rest of the calculation is shared.
        return ReconPercentValue(*this, Model().Patrol, 4, 12, 21, USettings::expGainPtsPatrol);
    });
}

int32_t TSubUnit::Evasion() {
    return Guarded("TSubUnit.Evasion", *this, 0, [&] {
        return ReconPercentValue(*this, Model().Evasion, 3, 15, 20, USettings::expGainPtsEvade);
    });
}

int32_t TSubUnit::DetectLand() {
    return Guarded("TSubUnit.DetectLand", *this, 0, [&] {
        // Land and sea detection share the experience setting but have their own ability
        // parameter, slots and faction modifiers.
        return ReconPointsValue(*this, Model().DetectLand, 1, SlotByDomain(*this, 18, 19, 20), 59, 60, USettings::expGainPtsDetect,
                                false);
    });
}

int32_t TSubUnit::DetectSea() {
    return Guarded("TSubUnit.DetectSea", *this, 0, [&] {
        return ReconPointsValue(*this, Model().DetectSea, 2, SlotByDomain(*this, 21, 22, 23), 61, 62, USettings::expGainPtsDetect,
                                false);
    });
}

int32_t TSubUnit::HideValue() {
    return Guarded("TSubUnit.HideValue", *this, 0, [&] {
        // Concealment knows only two slots, 25 for kind 2 and 24 for the rest. The final true
        // selects the early floor in ReconPointsValue.
        return ReconPointsValue(*this, Model().HideValue, 0, GetKind() == 2 ? 25 : 24, 63, 64,
                                USettings::expGainPtsHide, true);
    });
}

// ---- Weather attrition --------------------------------------------------------------------------------

int32_t TSubUnit::GetColdResistance() const {
    // Both attributes add up to a percentage taken off the attrition. The sum is not capped here;
    // GetAttritionPerc floors its result instead.
    return GetAttributeValue("*Winterized*") + GetAttributeValue("*WeatherResist1*");
}

int32_t TSubUnit::GetHeatResistance() const {
    return GetAttributeValue("*Tropicalized*") + GetAttributeValue("*WeatherResist2*");
}

int32_t TSubUnit::GetDesertResistance() const {
    return GetAttributeValue("*DesertTrained*") + GetAttributeValue("*WeatherResist3*");
}

// For callers who need only the figure. The forms below also report whether it holds for the whole
// stack, or share reads between elements.
int32_t TSubUnit::GetAttritionPerc(bool stackFlag, bool unitFlag) {
    bool stackWide = false;
    return GetAttritionPerc(stackFlag, unitFlag, stackWide);
}

int32_t TSubUnit::GetAttritionPerc(bool stackFlag, bool unitFlag, bool& stackWide) {
    return GetAttritionPerc(stackFlag, unitFlag, stackWide, nullptr);
}

// The caller may keep one reads record over the elements of a stack, so that stack protection and
// unit modifier are worked out once and reused. It is valid only while the stack's weather,
// faction and protection stay the same during the pass.
int32_t TSubUnit::GetAttritionPerc(bool stackFlag, bool unitFlag, bool& stackWide, TAttritionReads* reads) {
    stackWide = false;
    return Guarded("TSubUnit.GetAttritionPerc", *this, 100, [&] {
        TGroup* group = GetGroup();
        TUnit* unit = GetUnit();
        if (!group || !unit) return 100;
        // A stack read before is known to stand in harsh weather, with a
        // faction, and its protection is known.
        const bool stackKnown = reads && reads->Group == group;
        // The profiler's entry count is compared before and after the look-ups. If one of them
        // made an entry, its result is not kept, and the next element makes the look-up again.
        uint64_t entries = UProfiler::EntriesMade();
        if (!stackKnown) {
            const TWeather* weather = WorldWeather();
            if (!weather || weather->GetWeatherHarshness(group->StartSubSpace) == 0 || !group->GetFaction()) {
                // Mild weather or a missing faction concerns every element alike, so the caller
                // may take this 100 for the whole stack. The 100 for a missing stack or unit above
                // leaves the flag false.
                stackWide = true;
                return 100;
            }
        }
        double x = 100;
        if (stackFlag) {
            int32_t protection = 0;
            if (stackKnown) {
                protection = reads->StackProtection;
            } else {
                protection = group->GetWeatherProtection();
                // Storing a new stack also clears the unit, so a modifier read under the former
                // stack cannot be taken over.
                if (reads && UProfiler::EntriesMade() == entries) *reads = {group, protection, nullptr, 0};
            }
            x = 100 + protection;
        }
        if (unitFlag) {
            int32_t modifier = 0;
            if (reads && reads->Group == group && reads->Unit == unit) {
                modifier = reads->UnitModifier;
            } else {
                entries = UProfiler::EntriesMade();
                modifier = unit->GetWeatherModifier();
                // The unit's modifier is kept only in a record that already belongs to this stack.
                // Without stackFlag a fresh record is not filled, and each call reads the modifier
                // anew.
                if (reads && reads->Group == group && UProfiler::EntriesMade() == entries) {
                    reads->Unit = unit;
                    reads->UnitModifier = modifier;
                }
            }
            // Protection and modifier are changes to 100 %, so negative ones reduce losses: -20
            // and then -10 give 80 and then 72.
            x = x * (100 + modifier) / 100.0;
        }
        if (const TTerrainDef* terrain = TerrainOfRegion(GetSubSpace())) {
            // A terrain may be of more than one sort, and each matching resistance then reduces
            // what the last one left. The 72 above with a resistance of 25 becomes 54.
            if (terrain->IsWinterizedTerrain()) x = x * (100 - GetColdResistance()) / 100.0;
            if (terrain->IsTropicalizedTerrain()) x = x * (100 - GetHeatResistance()) / 100.0;
            if (terrain->IsDesertTrainedTerrain()) x = x * (100 - GetDesertResistance()) / 100.0;
        }
        // Resistances above 100 would make the figure negative and turn attrition into healing;
        // the floor prevents it.
        return std::max(0, NearestEven(x));
    });
}

bool TSubUnit::ApplyAttritionHits(int32_t n, bool stackFlag, bool unitFlag) {
    return ApplyAttritionHitsAt(n, GetAttritionPerc(stackFlag, unitFlag));
}

bool TSubUnit::ApplyAttritionCohesion(int32_t n, bool stackFlag, bool unitFlag) {
    return ApplyAttritionCohesionAt(n, GetAttritionPerc(stackFlag, unitFlag));
}

// Takes a percentage already worked out, so one figure can serve several losses. A loss of 5 at 50
// % is 2.5, which RandomRound makes whole. The result tells whether the stored hits are exactly 0
// afterwards.
bool TSubUnit::ApplyAttritionHitsAt(int32_t n, int32_t percent) {
    const int32_t d = UGlobProc::RandomRound(double(n) * percent / 100.0);
    SetHits(Hits - d);
    return Hits == 0;
}

bool TSubUnit::ApplyAttritionCohesionAt(int32_t n, int32_t percent) {
    const int32_t d = UGlobProc::RandomRound(double(n) * percent / 100.0);
    // The loss is taken from the stored field, but the answer comes from GetCohesion after the
    // change.
    SetCohesion(Cohesion - d);
    return GetCohesion() == 0;
}

// ---- Battle and entrenchment --------------------------------------------------------------------------

int32_t TSubUnit::GetHitsFirePerc() const {
    // The bounds belong to the lower step: 25 % still fires at 50 and 50 % at 75, while 26 % and
    // 51 % reach the next one.
    const int32_t p = GetHitsPercent();
    if (p <= HitsFireLow) return 50;
    if (p > HitsFireMid) return 100;
    return 75;
}

bool TSubUnit::MayJoinAssault(const TTerrainDef* battleTerrain) {
    const bool skips = HasAttribute("*SkipAssault*");
    const bool fortBattle = battleTerrain && battleTerrain->IsFort;
    // On fort terrain the setting alone decides; whether the fort is breached is not asked.
    if (skips && USettings::cbtSkipCavOnAssaultFortB && fortBattle) return false;
    // Elements without *SkipAssault* join every assault. The others go on to the fort test only in
    // a battle off fort terrain with the second setting on.
    if (!skips || !USettings::cbtSkipCavOnAssaultFortNB || !fortBattle) return true;
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const TStructure* fort = commons ? commons->GetFort(GetSubSpace()) : nullptr;
    // Only a standing, unbreached fort in the region keeps the element out; with no fort, or no
    // region data, it joins.
    return !(fort && !fort->IsBreached());
}

int32_t TSubUnit::GetEntrenchWork() {
    if (IsPureLeader()) return 0;
    // 40 hits at a coefficient of 100 give a base of 40, and quality 5 makes that 2 points of
    // work. A support element with a coefficient of 50 does 1. The base stays a fraction so that
    // rounding happens once, at the end.
    const double base = double(MaxHits()) * USettings::treBaseTrenchCoeff / 100.0;
    const int32_t a = IsSupport() ? NearestEven(base * GetTQ() * USettings::treSupportTrenchCoeff / 100.0)
                                  : NearestEven(base * GetTQ() / 100.0);
    return std::max(0, a);
}

int32_t TSubUnit::GetCbtSignature() const {
    // A model value of 0 or less counts as 1, so callers always get a positive signature.
    return std::max(1, Model().CbtSignature);
}

int32_t TSubUnit::GetWeight() const {
    return Model().Weight;
}
