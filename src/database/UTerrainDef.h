// Terrain definitions: per terrain kind, whether it is land or water, how
// many days each movement type needs to cross it in each weather, the fire,
// protection and troop-quality modifiers of attacker and defender by model
// sub-type and weather, and per-weather values for hiding, ranges, supply,
// harshness, fatigue, unit quotas and pictures. One "ter" file per terrain in
// the terrains folder and its sub-folders; the per-weather values stand in
// one record per weather inside the file.
//
// Indexes used by every terrain value: weather 0 to 4 (fair, mud, snow, harsh,
// very harsh; -1 none), movement type 0 to 13, model sub-type 0 to 6. The day
// cost 3000 is impassable; a file writes -999 for it.
#pragma once

#include "database/UDefDatabase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace UTerrainDef {

constexpr int32_t WeatherCount = 5;
constexpr int32_t MoveTypeCount = 14;
constexpr int32_t SubTypeCount = 7;
constexpr int32_t ImpassableCost = 3000;

} // namespace UTerrainDef

class TTerrainDef : public TUIDObject {
public:
    template <typename T> using TPerWeather = std::array<T, UTerrainDef::WeatherCount>;
    using TBySubType = TPerWeather<std::array<int32_t, UTerrainDef::SubTypeCount>>;

    TTerrainDef();

    // Kind (inherited): 0 land; every other value is water.
    std::string Text;
    bool IsCrossing = false;
    bool IsBeach = false;
    bool IsFort = false;
    bool IsOpenTerrain = false;
    bool IsWildTerrain = false;
    std::string WeatherCategory;
    int32_t WeatherHierarchy = 0;
    uint32_t Color = 0;
    TPerWeather<std::array<int32_t, UTerrainDef::MoveTypeCount>> DayCost{};
    TBySubType ATKFire{}, DEFFire{}, ATKProt{}, DEFProt{}, ATKTQ{}, DEFTQ{};
    TPerWeather<int32_t> HideBonus{}, RangeMod{}, MaxRange{}, Supply{}, Harshness{}, FatigueLevel{},
        ExtraSupply{};
    TPerWeather<int32_t> Combat_Units_Quota{}, Support_Units_Quota{}, Combat_Units_OffCost{},
        Support_Units_OffCost{};
    TPerWeather<std::string> ImageName, WeatherName;

    // Days to cross for the movement type in the weather, at least 1; 3000
    // (impassable) for weather -1, and for a movement type outside 0..13,
    // which is logged as critical.
    int32_t GetDayCost(int32_t weather, int32_t moveType) const;
    // The fire percentage of the sub-type (clamped into 0..6; outside it
    // logged as an error with FullDebug on), applied n times over: v for
    // n <= 1, else v x v / 100 ... rounded, halves to even.
    int32_t GetATKFire(int32_t weather, int32_t subType, int32_t n) const;
    int32_t GetDEFFire(int32_t weather, int32_t subType, int32_t n) const;
    // k times the modifier of the sub-type (clamped and logged as for fire).
    int32_t GetATKProt(int32_t weather, int32_t subType, int32_t k) const;
    int32_t GetDEFProt(int32_t weather, int32_t subType, int32_t k) const;
    int32_t GetATKTQ(int32_t weather, int32_t subType, int32_t k) const;
    int32_t GetDEFTQ(int32_t weather, int32_t subType, int32_t k) const;
    // The stored values of the weather.
    int32_t GetHideBonus(int32_t weather) const;
    int32_t GetRangeMod(int32_t weather) const;
    int32_t GetMaxRange(int32_t weather) const;
    int32_t GetHarshness(int32_t weather) const;
    int32_t GetFatigueLevel(int32_t weather) const;
    int32_t GetCombatUnitsQuota(int32_t weather) const;
    int32_t GetSupportUnitsQuota(int32_t weather) const;
    int32_t GetCombatUnitsOffCost(int32_t weather) const;
    int32_t GetSupportUnitsOffCost(int32_t weather) const;
    // Supply of the weather times the game's global supply percentage / 100,
    // rounded, halves to even.
    int32_t GetSupply(int32_t weather) const;
    const std::string& GetImageName(int32_t weather) const;
    const std::string& GetWeatherName(int32_t weather) const;
    // UID 0, 5, 7, 10, 29 or 32.
    bool IsInTerrainSet() const;
    // UID 6, 8, 9, 10, 11, 12, 14, 15 or 16.
    bool IsInSecondTerrainSet() const;
    // The rank by which the weather model compares terrains; 999 for most.
    int32_t GetWeatherRank() const;
    // The weather group of the terrain: WeatherCategory with the setting
    // weaAdvancedTerrains on, else a fixed name by UID ("Other" for most).
    std::string GetWeatherCategory() const;
    // Whether the UID is listed ("|"-separated) in the setting Winterized,
    // Tropicalized or Desert_Trained.
    bool IsWinterizedTerrain() const;
    bool IsTropicalizedTerrain() const;
    bool IsDesertTrainedTerrain() const;
};

class TTerrainDefs : public TDefDatabaseOf<TTerrainDef> {
public:
    // Loads every "ter" file of the folder and its sub-folders.
    explicit TTerrainDefs(const std::string& folder);

    // The terrain of the UID (= index); above the last index or below 0
    // logged as critical ("too high", "too low"): nothing.
    TUIDObject* GetDefinition(int32_t uid) const override;

    // The localised name of the weather ("strWeather0" to "strWeather4"),
    // the localised unknown text for any other value.
    static const std::string& GetWeatherName(int32_t weather);

    // The terrain at index without the index check of Item, for walks over
    // 0..Count-1 that run often; the list holds no empty items.
    const TTerrainDef* ItemAt(int32_t index) const {
        return static_cast<const TTerrainDef*>(FItems[size_t(index)].get());
    }

    TTerrainDef* BeachTerrain = nullptr; // the last terrain flagged IsBeach
    TTerrainDef* FortTerrain = nullptr;  // the last terrain flagged IsFort
    TTerrainDef* CityTerrain = nullptr;  // UID 23, the city battleground
    TTerrainDef* ClearTerrain = nullptr; // UID 0

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    void AfterLoad() override;
};

namespace UTerrainDef {

// The file keys of the movement types' day costs, by movement type. Type 12
// is rail-bound and type 13 tracked, but the files write the cost of 12
// under "Tracked" and that of 13 under "RailRoad".
extern const char* const MoveTypeKeys[MoveTypeCount];

// The record tags of the five weathers in a terrain file ("{Fair}" and
// "{/Fair}" ...). The start-up selects them by the setting
// weaAdvancedTerrains (SelectWeatherTags).
extern std::string WeatherOpenTags[WeatherCount];
extern std::string WeatherCloseTags[WeatherCount];
// With advanced terrains "{Fair}", "{Mud}", "{Snow}" (the initial tags);
// otherwise "{Clear}", "{Frozen}", "{Blizzard}"; both with "{HarshWeather}"
// and "{VHarshWeather}".
void SelectWeatherTags(bool advancedTerrains);

// The frame values of the terrain database.
const TDefDatabaseInfo& TerrainDefsInfo();

// The terrain database of the program, made and freed by the start-up; none
// outside that.
extern TTerrainDefs* TerrainDefs;

} // namespace UTerrainDef
