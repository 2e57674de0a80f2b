// What a stack derives for its orders from its elements, its commander, its
// abilities, the weather and the terrain: the forced-march and ambush
// chances, the counter surprise it brings into a battle, the highest
// entrenchment level and the days the next level takes, and its siege
// attack and defence values. None of them changes the stack.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Forced march.
constexpr int32_t MarchPerQuality = 5;
constexpr int32_t MarchPerStrategic = 5;
constexpr int32_t MarchSomeUnsupplied = -15;
constexpr int32_t MarchNoneSupplied = -45;
constexpr int32_t MarchHarshWeather = -15;
// Ambush.
constexpr int32_t AmbushBase = 25;
constexpr int32_t AmbushDaysShare = 150;
constexpr int32_t AmbushPerStrategic = 3;
constexpr int32_t AmbushPerLevel = 10;
constexpr int32_t AmbushHarshWeather = 15;
constexpr int32_t AmbushAbilityKind = 10;
constexpr int32_t AmbushSubType = 1;
// Open ground, water and the like, where nobody lies in wait.
constexpr int32_t NoAmbushTerrains[] = {0, 5, 7, 10, 29, 32};
// Counter surprise.
constexpr int32_t CounterSurprisePerLevel = 10;
// Entrenchment.
constexpr int32_t EntrenchBaseDays = 15;
constexpr int32_t EntrenchHarshDays = 5;
constexpr int32_t EntrenchRoughDays = 5;
constexpr int32_t EntrenchLevelStep = 5;
constexpr int32_t EntrenchFloorPercent = 25;
constexpr int32_t EngineerDays = 5;
constexpr int32_t EngineeringAbilityKind = 9;
constexpr int32_t EngineerFamily = 75;
constexpr int32_t SiegeSubType = 4;

// An ability without a definition reads 0 for every parameter, so tests against 1 fail and an
// entrenchment share counts as not given.
int32_t Param(const TAbiSubU& ability, int32_t n) { return ability.Def ? ability.Def->GetParam(n) : 0; }

bool HasSiegeElement(const TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->GetSubUnit(e);
            const TModel* model = element->GetModel();
            // A pure leader does not count as a siege element even when its model has the siege
            // sub-type.
            if (model && model->ModelSubType == SiegeSubType && !element->IsPureLeader()) return true;
        }
    }
    return false;
}

} // namespace

// A stack of leaders only gets 0. For the rest, quality 6 and a strategic rating of 4 give 30 + 20
// = 50; some units unsupplied takes 15 and harsh weather at both ends 30, which leaves 5.
int32_t TGroup::GetForcedMarchChance() {
    if (IsLeadersOnly()) return 0;
    TSubUnit* leader = GetLeader();
    int32_t chance = MarchPerQuality * GetTroopQuality();
    if (leader) chance += MarchPerStrategic * leader->GetStrategic();
    const int32_t supply = GetSupplyState();
    if (supply == 1) chance += MarchSomeUnsupplied;
    if (supply == 2) chance += MarchNoneSupplied;
    if (UGameSim::HarshnessAt(StartSubSpace) != 0) chance += MarchHarshWeather;
    // The two ends are tested apart, so when start and end are the same harsh region the penalty
    // applies twice.
    if (UGameSim::HarshnessAt(EndSubSpace) != 0) chance += MarchHarshWeather;
    if (TFaction* faction = GetFaction()) {
        const TUnit* first = GetUnit(0);
        const std::string tag = first->Count() > 0 ? first->GetSubUnit(0)->GetNationTag() : std::string();
        const TArea* area = GetGrandArea();
        chance += faction->GetForcedMarchMod(tag, area ? area->UID : -1);
    }
    return std::clamp(chance, 0, 100);
}

int32_t TGroup::GetAmbushChance(int32_t /*weather*/) {
    int32_t others = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (!GetUnit(u)->IsLoneLeader()) ++others;
    // The count for the ambush class must match the number of units that are not lone leaders, so
    // one unit of another class among them rules the ambush out.
    if (others == 0 || CountUnitsOfClasses({AmbushSubType}, false) != others) return 0;
    const int32_t terrain = GetTerrainType();
    if (std::find(std::begin(NoAmbushTerrains), std::end(NoAmbushTerrains), terrain) != std::end(NoAmbushTerrains))
        return 0;
    if (InCity == 1 || IsFixed(true, 0)) return 0;
    // The days left after the move cost are weighted by 150 percent: with 15 days in the turn and
    // a cost of 5, the chance is 25 + 15 = 40. A cost above the turn length makes the term
    // negative: a cost of 20 gives -7, so 18.
    int32_t chance =
        AmbushBase + AmbushDaysShare * (UGlobProc::DaysPerTurn - GetMoveCost(StartSubSpace, StartSubSpace, true)) / 100;
    if (TSubUnit* leader = GetLeader()) chance += AmbushPerStrategic * leader->GetStrategic();
    // Parameter 0 of the ability opens it for ambushes, parameter 1 for GetCounterSurprise. Only
    // the best ability of the kind is looked at, so one that lacks the parameter adds nothing.
    if (const TAbiSubU* ability = GetBestLeaderAbility(AmbushAbilityKind, nullptr); ability && Param(*ability, 0) == 1)
        chance += AmbushPerLevel * ability->EffLevel;
    // Harsh weather helps here, while it lowers the forced-march chance.
    if (UGameSim::HarshnessAt(StartSubSpace) != 0) chance += AmbushHarshWeather;
    return std::clamp(chance, 0, 100);
}

int32_t TGroup::GetCounterSurprise() {
    int32_t value = 0;
    if (const TAbiSubU* ability = GetBestLeaderAbility(AmbushAbilityKind, nullptr); ability && Param(*ability, 1) == 1)
        value += CounterSurprisePerLevel * ability->EffLevel;
    return std::clamp(value, 0, 100);
}

int32_t TGroup::GetMaxEntrenchLevel() {
    const TFaction* faction = GetFaction();
    const int32_t highest = faction ? faction->GetMaxEntrench() : 0;
    // The settings' cap can only lower the faction's level; a single siege element lifts it for
    // the whole stack. Without a faction the answer is 0 either way.
    return HasSiegeElement(*this) ? highest : std::min(highest, USettings::cbtMaxEntrenchNotArt);
}

int32_t TGroup::GetEntrenchDays() {
    int32_t days = EntrenchBaseDays;
    if (UGameSim::HarshnessAt(StartSubSpace) != 0) days += EntrenchHarshDays;
    if (GetTerrainType() != 0) days += EntrenchRoughDays;
    std::vector<TAbiSubU*> abilities;
    GetAllAbilities(EngineeringAbilityKind, abilities, nullptr);
    // Each ability works on the days the one before it left. With harsh weather and rough ground
    // there are 25 days; a share of 60 at level 3 gives 60 - 10 = 50 percent, and 12.5 is rounded
    // to the even 12 in the default rounding mode.
    for (const TAbiSubU* ability : abilities) {
        const int32_t share = Param(*ability, 3);
        if (share <= 0) continue;
        const int32_t percent = std::max(EntrenchFloorPercent, share - (ability->EffLevel - 1) * EntrenchLevelStep);
        days = int32_t(std::nearbyint(double(days) * percent / 100.0));
    }
    // The flat engineer reduction is a fallback for stacks without any ability of the kind: an
    // ability skipped above for its share still blocks it.
    if (abilities.empty() && (HasAbility("*ConstEngineer*") || HasFamily(EngineerFamily)))
        days = std::max(1, days - EngineerDays);
    // The days grow with the level already reached: 12 days at level 2 become 36, and a strategic
    // rating of 4 then takes off single days, leaving 32.
    days *= EntrenchLevel + 1;
    if (TSubUnit* leader = GetLeader()) days -= leader->GetStrategic();
    return std::max(days, 1);
}

int32_t TGroup::GetSiegeValue(bool attack) {
    CalcBattleBonuses(-1);
    int32_t level = 1;
    const TTerrainDef* terrain = GetBattleTerrain(false, level);
    const int32_t terrainUID = terrain ? terrain->UID : -1;
    double sum = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            const TModel* model = element->GetModel();
            if (!model || model->ModelSubType != SiegeSubType) continue;
            const TBattleBonusAbiDesc& bonus = GetBattleBonuses(terrainUID, element, nullptr);
            sum += element->GetCombatValue() * (attack ? bonus.OffFire : bonus.DefFire) / 100.0;
        }
    }
    // A sum of 240 with a penalty of 10 percent becomes 216; divided by a setting of 50,
    // RandomRound gets 4.32. The floor of 1 keeps a zero setting from dividing by zero.
    int32_t value = UGlobProc::RandomRound(sum * (100 - GetBaseStackCmdPenalty()) / 100.0 /
                                           std::max(1, USettings::sieValueForSiegeBonus));
    std::vector<TAbiSubU*> abilities;
    GetAllAbilities(EngineeringAbilityKind, abilities, nullptr);
    // Added after the penalty and the division, so the ability bonus counts in full: level 3 with
    // a parameter 2 of 2 adds 4. Parameter 0 opens it for attack, parameter 1 for defence.
    for (const TAbiSubU* ability : abilities)
        if (Param(*ability, attack ? 0 : 1) == 1) value += ability->EffLevel - 1 + Param(*ability, 2);
    return value;
}
