// The entrenchment phase at the end of the turn: each faction's land stacks
// gather entrenchment points in their region, the pools of the faction's
// record there decay with the weather and take the new points, and the
// stacks then pay the upkeep of their levels or lose one, and buy further
// levels while the pools hold enough.
#include "turn/UHost.h"
#include "turn/phases/UEntrenchments.h"

#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace UEntrenchments {

// New points lost in harsh weather (harshness 1) and in any other weather.
constexpr int32_t HarshWeatherLoss = 5, WeatherLoss = 2;
// New points lost on every terrain but these.
constexpr int32_t TerrainLoss = 5;
// The check in GatheredPoints asks only whether a UID is in this list, so the order of the entries
// has no effect on the losses. Two other uses rest on it: AddPoints takes 0 as the UID when a
// region has no terrain definition, and takes the first entry as the terrain that costs nothing
// when it traces the weather's share alone.
constexpr int32_t LosslessTerrains[] = {0, 5, 29, 32};
// The highest level a stack reaches by gaining inside the city or in port.
constexpr int32_t StructureLevelCap = 1;
// A stack's weight in the draws: N(min(total hits / 10, 256)).
constexpr double WeightDivisor = 10.0, WeightCap = 256.0;

// The default rounding mode sends a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// Small pools can therefore escape a loss: 5 % of 10 points is 0.5, which rounds to 0.
int32_t Nearest(double x) { return int32_t(std::nearbyint(x)); }
// The pool less N(pool x percent / 100).
int32_t Lose(int32_t pool, int32_t percent) { return pool - Nearest(pool * double(percent) / 100.0); }

// The second loss is taken from what the first one left and each is rounded by itself, so the two
// percentages can't be merged. 50 points at harshness 1 on terrain 7 lose 2 (2.5 rounded) and
// stand at 48, then lose 2 (2.4 rounded) and end at 46, where a single 10 % would leave 45.
int32_t GatheredPoints(int32_t points, int32_t harshness, int32_t terrainUID) {
    points = Lose(points, harshness == 1 ? HarshWeatherLoss : WeatherLoss);
    if (std::find(std::begin(LosslessTerrains), std::end(LosslessTerrains), terrainUID) == std::end(LosslessTerrains))
        points = Lose(points, TerrainLoss);
    return points;
}

// The trace line goes to the host log and stays the step an exception
// names; the text moves from one to the other rather than being copied.
void Trace(std::string text, std::string& step) {
    // Until the log call is over, step still holds the text of the line before; only then does it
    // take the new one.
    TLogValues line;
    line.emplace_back("");
    line[0].Text.swap(text);
    THost::Log(line);
    step.swap(line[0].Text);
}

// One faction's turn of spending in its record of a region.
class TSpending {
public:
    // The object keeps references only, so the faction, the record and the step must outlive it.
    // Its levels and its bag belong to one faction in one region, which is why Region makes a new
    // object for each record.
    TSpending(TFaction& faction, TRegion& record, std::string& step)
        : Faction(faction), Record(record), Step(step) {}
    void Run();

private:
    TFaction& Faction;
    TRegion& Record;
    std::string& Step;
    TRandomBag Bag;
    // Highest and lowest levels inside the city or in port [1] and in the open [0].
    int32_t Max[2] = {0, 0}, Min[2] = {0, 0};
    void FillBag();
    // One filled pool is enough to keep both passes going, even when the stack drawn next lives
    // off the other, empty pool.
    bool PoolsLeft() const { return Record.GetEntrenchPts() >= 1 || Record.GetEntrenchPtsStruct() >= 1; }
    std::string Where(bool inside) const {
        return std::string(inside ? " in a structure of " : " in ") + Record.Name;
    }
};

// Run fills the bag anew before each pass, because the pass before has drawn from it. A stack of
// 480 hits weighs 48, and from 2560 hits on the weight stays at 256, so very large stacks gain no
// further edge in the draw.
void TSpending::FillBag() {
    Bag.Clear();
    const TListGroups& groups = Record.GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup* group = groups.Get(g);
        if (group->GetKind() != 0) continue;
        Bag.Add(group->UID, std::min(group->GetTotalHits(false) / WeightDivisor, WeightCap), true);
    }
}

// The highest and lowest levels are measured once, before both passes. The loss pass then charges
// upkeep and the gain pass sells levels from what is left, so upkeep comes before any purchase.
void TSpending::Run() {
    const TListGroups& groups = Record.GetGroups();
    // The first stack of a kind sets both extremes outright. Compared with the initial 0 instead,
    // stacks at levels 2 and 3 would give a lowest level of 0 and not 2. A kind without stacks
    // stays at 0 and 0.
    bool seen[2] = {false, false};
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup* group = groups.Get(g);
        if (group->GetKind() != 0) continue;
        const int32_t kind = group->IsInCityOrPort() ? 1 : 0;
        const int32_t level = group->EntrenchLevel;
        Max[kind] = seen[kind] ? std::max(Max[kind], level) : level;
        Min[kind] = seen[kind] ? std::min(Min[kind], level) : level;
        seen[kind] = true;
    }
    Trace("Rgn trench level Min : " + std::to_string(Min[0]) + " Max : " + std::to_string(Max[0]), Step);
    Trace("Struct trench level Min : " + std::to_string(Min[1]) + " Max : " + std::to_string(Max[1]), Step);

    Trace("--Loss trench Level--", Step);
    FillBag();
    // The loop relies on the draw taking the entry out of the bag, since a stack that isn't found
    // changes no pool. Once both pools are below 1, the stacks not yet drawn neither pay nor lose
    // a level.
    while (Bag.Count() > 0 && PoolsLeft()) {
        TGroup* group = Record.GetGroupByUID(Faction.UID, Bag.Draw(true, true));
        if (!group) continue;
        const bool inside = group->IsInCityOrPort();
        // The factors are 64 bits wide so that the product of hits and levels can't overflow 32
        // bits.
        const int64_t hits = group->GetTotalHits(false);
        const int64_t level = group->EntrenchLevel;
        // The upkeep is the hits times the sum of the levels from 1 up to the present one: 20 hits
        // at level 3 cost 20 x 6 = 120 points. At level 0 it is 0, so such a stack passes without
        // loss.
        const int64_t upkeep = hits * level * (level + 1) / 2;
        Trace(Faction.GetName() + " - " + group->GetName() + " has " + std::to_string(upkeep) +
                  " of TrenchConsumption and " + Record.Name + " has " +
                  "EntrenchPts = " + std::to_string(Record.GetEntrenchPts()) +
                  "EntrenchPtsStruct = " + std::to_string(Record.GetEntrenchPtsStruct()),
              Step);
        // A stack is charged to one pool only, the structure pool inside the city or in port and
        // the region pool elsewhere. It pays in full or not at all: one that can't pay leaves the
        // pool untouched for the stacks drawn after it.
        const int64_t pool = inside ? Record.GetEntrenchPtsStruct() : Record.GetEntrenchPts();
        if (pool >= upkeep) {
            const int32_t left = int32_t(pool - upkeep);
            inside ? Record.SetEntrenchPtsStruct(left) : Record.SetEntrenchPts(left);
        } else {
            group->SetEntrenchLevel(std::max(0, group->EntrenchLevel - 1));
            Trace(group->GetName() + " from " + Faction.GetName() + " has lost a level" + Where(inside), Step);
        }
    }

    Trace("--Gain trench Level--", Step);
    FillBag();
    while (Bag.Count() > 0 && PoolsLeft()) {
        TGroup* group = Record.GetGroupByUID(Faction.UID, Bag.Draw(true, true));
        if (!group) continue;
        const bool inside = group->IsInCityOrPort();
        const int32_t kind = inside ? 1 : 0;
        const int64_t level = group->EntrenchLevel;
        // The next level costs its own upkeep plus one more point per hit: 2 points per hit for
        // level 1, 4 for level 2 and 7 for level 3. 20 hits going from level 1 to level 2 thus
        // cost 80 points.
        const int64_t cost = group->GetTotalHits(false) * ((level + 1) * (level + 2) / 2 + 1);
        Trace(group->GetName() + " has " + std::to_string(level) + " trench level", Step);
        Trace(inside ? "In a Structure " : "Out of Structure ", Step);
        Trace("TrenchConsumption for next level = " + std::to_string(cost) + " pts", Step);
        Trace((inside ? "Region.EntrenchPtsStruct  = " + std::to_string(Record.GetEntrenchPtsStruct())
                      : "Region.EntrenchPts = " + std::to_string(Record.GetEntrenchPts())) +
                  " pts",
              Step);
        const int64_t pool = inside ? Record.GetEntrenchPtsStruct() : Record.GetEntrenchPts();
        // Where the stacks of a kind stood level at the start, each of them may rise. Otherwise
        // only those below the highest level may: with levels 1 and 3, the stack at 1 may buy
        // level 2 while the one at 3 must wait.
        const bool even = Max[kind] == Min[kind];
        // The cap only bars a purchase. A stack that enters a structure at a higher level keeps it
        // as long as it can pay the upkeep.
        if (pool < cost || (inside && level >= StructureLevelCap) || !(even || level < Max[kind])) continue;
        group->SetEntrenchLevel(int32_t(level + 1));
        const int32_t left = int32_t(pool - cost);
        inside ? Record.SetEntrenchPtsStruct(left) : Record.SetEntrenchPts(left);
        Trace(group->GetName() + " from " + Faction.GetName() + " gain a level" + Where(inside), Step);
        Trace(Record.Name + (inside ? " Region.EntrenchPtsStruct has now : " : " Region.EntrenchPts has now : ") +
                  std::to_string(left) + " pts",
              Step);
    }
}

// The record's pools decay with the region's weather, traced.
void Decay(TFaction& faction, TRegion& record, std::string& step) {
    Trace("Before Decay in " + record.Name + ", " + faction.GetName() + " has " +
              "EntrenchPtsStruct = " + std::to_string(record.GetEntrenchPtsStruct()) +
              "EntrenchPts     = " + std::to_string(record.GetEntrenchPts()),
          step);
    record.DecayEntrenchments();
    Trace("After Decay, EntrenchPtsStruct reduced to " + std::to_string(record.GetEntrenchPtsStruct()), step);
    Trace("After Decay, EntrenchPts reduced to " + std::to_string(record.GetEntrenchPts()), step);
}

// The new points of the faction in the region lose the weather's and the
// terrain's share, then join the record's pools.
void AddPoints(TFaction& faction, TRegion& record, int32_t region, std::string& step) {
    // Without weather the harshness is 0, which still costs the smaller weather loss; without a
    // terrain definition the UID is 0, which costs nothing.
    const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
    const int32_t harshness = weather ? weather->GetWeatherHarshness(region) : 0;
    const TTerrainDef* terrain = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->GetTerrainDef(region) : nullptr;
    const int32_t terrainUID = terrain ? terrain->UID : 0;
    // The weather's share and the terrain's share, traced one after the other.
    const int32_t fairTerrain = LosslessTerrains[0];
    // These two values serve the trace alone. With a terrain that takes nothing, the result is the
    // weather's share by itself.
    const int32_t regionAfterWeather = GatheredPoints(faction.TempRgnEntrenchPts, harshness, fairTerrain);
    const int32_t structAfterWeather = GatheredPoints(faction.TempStructEntrenchPts, harshness, fairTerrain);
    // Both losses are worked out again from the gathered points. Starting from the traced values
    // would take the weather's share twice.
    faction.TempRgnEntrenchPts = GatheredPoints(faction.TempRgnEntrenchPts, harshness, terrainUID);
    faction.TempStructEntrenchPts = GatheredPoints(faction.TempStructEntrenchPts, harshness, terrainUID);
    Trace("After Weather, TempRgnEntrenchPts reduced to " + std::to_string(regionAfterWeather), step);
    Trace("After Weather, TempStructEntrenchPts reduced to " + std::to_string(structAfterWeather), step);
    Trace("After Terrrain, TempRgnEntrenchPts reduced to " + std::to_string(faction.TempRgnEntrenchPts), step);
    Trace("After Terrrain, TempStructEntrenchPts reduced to " + std::to_string(faction.TempStructEntrenchPts), step);
    const std::string place = record.Name + " for " + faction.GetName() + " = ";
    Trace("Region.EntrenchPts in " + place + std::to_string(record.GetEntrenchPts()) + " + " +
              std::to_string(faction.TempRgnEntrenchPts),
          step);
    record.SetEntrenchPts(record.GetEntrenchPts() + faction.TempRgnEntrenchPts);
    Trace("Region.EntrenchPts = " + std::to_string(record.GetEntrenchPts()), step);
    Trace("Region.EntrenchPtsStruct in " + place + std::to_string(record.GetEntrenchPtsStruct()) + " + " +
              std::to_string(faction.TempStructEntrenchPts),
          step);
    record.SetEntrenchPtsStruct(record.GetEntrenchPtsStruct() + faction.TempStructEntrenchPts);
    Trace("Region.EntrenchPtsStruct = " + std::to_string(record.GetEntrenchPtsStruct()), step);
    // The counters sit on the faction and are used for one region after another, so they are
    // emptied once the record has taken them.
    faction.TempRgnEntrenchPts = 0;
    faction.TempStructEntrenchPts = 0;
}

// The region is worked in three passes: all stacks gather into their factions' counters, each
// faction's record decays and takes the points, and only then does any faction spend. The factions
// keep the order in which their first land stack appears in the region.
void Region(TRegionCmn& common, std::string& step) {
    std::vector<TFaction*> present;
    for (int32_t g = 0; g < common.Groups.Count(); ++g) {
        TGroup* group = common.Groups.Get(g);
        TFaction* faction = group->GetFaction();
        if (group->GetKind() != 0 || !faction) continue;
        if (std::find(present.begin(), present.end(), faction) == present.end()) {
            present.push_back(faction);
            // The counters are cleared at a faction's first stack here, so points left over from a
            // region where it had no record can't leak into this one.
            faction->TempRgnEntrenchPts = 0;
            faction->TempStructEntrenchPts = 0;
        }
        Trace("CollectEntrenchmentPts in " + common.Name + " : " + group->GetName() + "(" + std::to_string(group->UID) +
                  ") from " + faction->GetName(),
              step);
        const auto pools = [&](const char* when) {
            Trace(std::string(when) + group->GetName() + "TempRgnEntrenchPts = " +
                      std::to_string(faction->TempRgnEntrenchPts) + "TempStructEntrenchPts = " +
                      std::to_string(faction->TempStructEntrenchPts),
                  step);
        };
        pools("Begin GetEntrenchPts with ");
        (group->IsInCityOrPort() ? faction->TempStructEntrenchPts : faction->TempRgnEntrenchPts) +=
            group->GetTrenchValue();
        pools("End GetEntrenchPts with ");
    }
    for (TFaction* faction : present) {
        TRegion* record = faction->GetRegions().Fetch(common.UID, true);
        if (!record) continue;
        // The decay comes first, so it wears only the points of earlier turns and the new ones
        // enter the pools whole.
        Decay(*faction, *record, step);
        AddPoints(*faction, *record, common.UID, step);
    }
    for (TFaction* faction : present)
        if (TRegion* record = faction->GetRegions().Fetch(common.UID, true)) TSpending(*faction, *record, step).Run();
}

} // namespace UEntrenchments

bool THost::UpdateEntrenchments() {
    if (!USettings::rulNewTrench || !GameSim || !GameSim->RegionCmns()) return true;
    // The text lives outside both lambdas so that the second can still read the last step when the
    // first has failed.
    std::string step;
    return PhaseFrame(
        "UpdateEntrenchments",
        [this, &step] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            for (int32_t r = 0; r < commons.Count(); ++r)
                if (TRegionCmn* common = commons.Get(r)) UEntrenchments::Region(*common, step);
            // This second sweep serves records in which the faction has no stack of its own. The
            // region pass reaches only factions with land stacks present, and the test for a stack
            // keeps those records from decaying twice.
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                TListRegions& records = faction.GetRegions();
                for (int32_t i = 0; i < records.Count(); ++i) {
                    TRegion& record = *records.Get(i);
                    bool hasStack = false;
                    for (int32_t g = 0; g < record.GetGroups().Count() && !hasStack; ++g)
                        hasStack = record.GetGroups().Get(g)->FactionUID == faction.UID;
                    if (hasStack || record.GetEntrenchPts() == 0) continue;
                    UEntrenchments::Trace("DecayEmptyRegion " + faction.GetName() + " " + std::to_string(record.UID),
                                          step);
                    UEntrenchments::Decay(faction, record, step);
                }
            }
        },
        [&step] { return TLogValues{step}; });
}
