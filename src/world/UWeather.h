// The weather of every region.
//
// The weather model holds one weather kind per region (index = region UID)
// and rolls them anew once per turn and when a game starts, from the weather
// patterns of the module's "Weathers" folder: for each weather area, month
// and terrain, the chances of the weather kinds. Movement, supply, combat,
// detection, air missions and the economy read a region's weather here.
//
// Weather kinds: 0 fair, 1 mud, 2 snow, 3 frozen (harsh), 4 blizzard (very
// harsh); -1 no weather (a region outside every weather area after a roll).
//
// Files of the "Weathers" folder:
// - "WeatherAreas.ini": one weather area per non-blank line, an area UID or a
//   "$" alias of one. Without the file every theater is a weather area.
// - every other "*.ini" file, sub-folders included: one pattern per line,
//   "area|month|terrain|kind|percent" (runs of "|" count as one): the area's
//   internal name, a month name (GetMonthName), the terrain's weather pattern
//   name, a kind name (GetKindFromName) and an integer percent.
//
// The world root owns the one instance. The model owns the particle engine of
// the map screen's weather animation; the shell makes and frees it, and
// reading a saved block empties it.
//
// "{Weather Patterns}" block: one line "<UID><name> = <kind>" per region
// whose weather is not fair ("12Alpha = 2"). The reader takes as the UID the
// leading digits that, followed by that region's name, make up the text
// before " = " (so a name that begins with digits reads right), else the
// first run of digits of the line.
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"

#include <cstdint>
#include <string>
#include <vector>

class TArea;
class TGameSim;
class TParticleEngine;
class TTerrainDef;

// The weather kinds by region UID: an integer list whose lines are read far
// more often than written (step costs, supply and detection read a kind), so
// its numbers are kept beside the lines and read again only after an edit
// that did not go through SetKind.
class TRegionWeatherList : public TIntList {
public:
    // GetValue(index) for an index in range.
    int32_t KindAt(int32_t index) const;
    // SetValue(index, kind), the kept numbers kept in step.
    void SetKind(int32_t index, int32_t kind);

private:
    struct TKinds {
        std::vector<int32_t> Values; // the lines up to the first that is no integer
        uint32_t Edits = 0;          // the list's edit count they were read at
        bool Read = false;
        TKinds() = default;
        // A copy or an assignment reads its lines anew.
        TKinds(const TKinds&) noexcept {}
        TKinds& operator=(const TKinds&) noexcept {
            Read = false;
            return *this;
        }
    };
    mutable TKinds FKinds;

    bool KindsCurrent() const { return FKinds.Read && FKinds.Edits == FEdits.N; }
};

class TWeather : public TObject {
public:
    // Builds the model from the module's "Weathers" folder and the global
    // areas and region definitions, with its particle engine; every region
    // starts fair. An owner that is not a world root is logged as critical
    // and kept as none.
    TWeather(TObject* owner, int32_t particleSetting);
    ~TWeather() override;

    TWeather(const TWeather&) = delete;
    TWeather& operator=(const TWeather&) = delete;

    TGameSim* Owner = nullptr;
    TIntList WeatherAreas;      // area UIDs, in the order of "WeatherAreas.ini" (or of the areas)
    TStringList PatternKeys;    // "area|month|terrain" of every pattern line, as written
    TStringList PatternValues;  // "kind|percent" of the same lines
    TRegionWeatherList RegionWeather; // weather kind by region UID
    TParticleEngine* Particles = nullptr; // owned: the weather particles of the map screen
    int32_t ParticleSetting = 0;          // the engine's limit of visible particles

    // The standard roll: per weather area and region a weighted draw among
    // the pattern's kinds (AltWeatherCalc off). False after a caught fault.
    bool CalcWeathers(int32_t turn);
    // The alternative roll: one severity roll per weather area (or one for
    // all with weaUniqueDiceRoll) read against the pattern's cumulative
    // percents (AltWeatherCalc on). False after a caught fault.
    bool CalcWeathersAlt(int32_t turn);

    // Stores the kind; a UID outside the regions is logged and ignored.
    void SetWeather(int32_t region, int32_t kind);
    // The region's kind; -1 for a UID outside the regions.
    int32_t GetWeather(int32_t region) const;

    // The current terrain's values in the region's weather (a region without
    // weather reads the fair values); 0 for an unknown region or terrain.
    int32_t GetWeatherHarshness(int32_t region) const;
    int32_t GetFatigueLevel(int32_t region) const;
    int32_t GetHideBonus(int32_t region) const;
    // The terrain's values in the given weather; 0 without a terrain.
    static int32_t GetTerrainHarshness(const TTerrainDef* terrain, int32_t kind);
    static int32_t GetTerrainFatigueLevel(const TTerrainDef* terrain, int32_t kind);
    // The share of air missions flown in the region's weather, in percent.
    int32_t GetAirMissionPerc(int32_t region) const;

    // Whether nothing grows in the region on that turn: the winter half of
    // the year in the north, the summer half in the south (a region without
    // theater counts as southern).
    bool IsNoGrowthTurn(int32_t region, int32_t turn) const;
    bool IsGrowthTurn(int32_t region, int32_t turn) const { return !IsNoGrowthTurn(region, turn); }
    // Whether the turn lies in the region's harsh season.
    bool IsSeasonTurn(int32_t region, int32_t turn) const;
    // The turn falls in the cold quarter of the year of the region's weather
    // area: its harsh season.
    bool IsColdSeasonTurn(int32_t region, int32_t turn) const { return IsSeasonTurn(region, turn); }

    // The month name of a turn index within the year, by turns per year;
    // empty for a count of turns the calendar does not know.
    static std::string GetMonthName(int32_t turnIndex);
    // "Mud" 1, "Snow" 2, "Frozen" or "HarshWeather" 3, "Blizzard" or
    // "VHarshWeather" 4 (exact case), anything else 0.
    static int32_t GetKindFromName(const std::string& name);

    // Appends the "{Weather Patterns}" block: one line "<UID><name> = <kind>"
    // per region whose weather is not fair.
    bool Serialize(std::vector<std::string>* lines) const;
    // Reads the block back: every region fair, then the listed ones.
    bool UnSerialize(TLineView lines);

private:
    // The shell makes, empties and frees the engine.
    void CreateParticles(TObject* owner);
    void ClearParticles();
    void FreeParticles();
    // The region UID of a saved line; -1 when the line holds no digits.
    int32_t SavedLineRegion(const std::string& line) const;
    void LoadWeatherAreas();
    void LoadPatterns();
    // Every region's weather to -1, or 0 when there is no weather area.
    void ResetForRoll();
    // The area of a weather-area UID; none (quietly) for an unknown UID.
    const TArea* WeatherArea(int32_t index) const;
    bool IsRegion(int32_t region) const { return region >= 0 && region < RegionWeather.Count(); }
    // "AREA|MONTH|TERRAIN" upper-cased, and the values of the first five
    // pattern lines with that key.
    std::string PatternKey(const TArea& area, const std::string& month, int32_t region) const;
    std::vector<std::string> FindPatterns(const std::string& key) const;
    bool IsTutorial() const;
    // Spreads the region's weather through the other regions of the area.
    void SpreadWeather(const TArea& area, int32_t region);
};
