// The stack's and the unit's queries that the element values read: the
// commander's best ability of a kind, the siege of the stack, the weather
// protection of the stack and the unit, and steam ships.
#include "forces/UGroup.h"

#include "database/UAbiDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UWeather.h"

#include <utility>
#include <vector>

namespace {

constexpr int32_t WeatherAbilityKind = 24;

// Param0 of each weather ability in harsh weather (1), Param1 in any harsher.
int32_t WeatherProtectionOf(const std::vector<TAbiSubU*>& abilities, int32_t harshness) {
    const size_t param = harshness == 1 ? 0 : 1;
    int32_t sum = 0;
    for (const TAbiSubU* ability : abilities)
        if (ability->Def) sum += ability->Def->Params[param];
    return sum;
}

} // namespace

TAbiSubU* TGroup::GetBestLeaderAbility(int32_t kind, TSubUnit* element) {
    std::vector<TAbiSubU*> list;
    GetLeaderAbilities(kind, list, element);
    TAbiSubU* best = nullptr;
    for (TAbiSubU* ability : list)
        if (ability->EffLevel > 0 && (!best || ability->EffLevel > best->EffLevel)) best = ability;
    return best;
}

bool TGroup::IsBesieged() {
    if (InCity != 1) return false;
    const TRegion* region = pStartRegion();
    return region && region->HasStructures() && region->Besieged;
}

int32_t TGroup::GetWeatherProtection() {
    const int32_t harshness = UGameSim::HarshnessAt(StartSubSpace);
    if (harshness == 0) return 0;
    std::vector<TAbiSubU*> list;
    GetAllAbilities(WeatherAbilityKind, list, nullptr);
    return WeatherProtectionOf(list, harshness);
}

bool TGroup::HasSteamShips() {
    if (!USettings::rulHasSteamShips) return false;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e)
            if (unit->GetSubUnit(e)->GetProtection() >= 2) return true;
    }
    return false;
}

int32_t TUnit::GetWeatherModifier() {
    const int32_t harshness = UGameSim::HarshnessAt(SubSpace);
    if (harshness == 0) return 0;
    std::vector<TAbiSubU*> list;
    GetRegionAbilities(WeatherAbilityKind, list, nullptr);
    return WeatherProtectionOf(list, harshness);
}

// The stack is led by a leader of one of the "|"-separated nation tags.
bool TGroup::HasLeaderNationTag(const std::string& tags) {
    const std::string commandable = GetCommandableNationTags();
    size_t start = 0;
    while (start <= tags.size()) {
        const size_t end = std::min(tags.find('|', start), tags.size());
        const std::string item = tags.substr(start, end - start);
        if (!item.empty() && commandable.find(item) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}
