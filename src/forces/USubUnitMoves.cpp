// What one element pays to move: the days it needs to enter a region, its
// effective move ratio and the resulting move cost. A stack moves at the pace
// of its slowest element; the unit and the stack take the worst of these.
#include "forces/USubUnit.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UMap.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>

namespace {

constexpr int32_t Impossible = TSubUnit::ImpossibleCost;
constexpr int32_t RailBoundMoveType = 12;
constexpr int32_t RailBoundFactor = 10;
constexpr int32_t ForcedMarchBonus = 25;
constexpr int32_t CohesionShare = 50;
constexpr int32_t AbilityLevelStep = 5;
using UGroup::OrderForcedMarch;
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
constexpr int32_t ShallowMoveType = 8;
constexpr int32_t WeightlessMark = -999;
// The theater commander's slot of the battle days on a terrain, and the
// lengthening of the days in a siege fought outside the city.
constexpr int32_t SiegeDaysCICSlot = 39;
constexpr double SiegeDaysFactor = 1.33;

using URound::NearestEven;

TTerrainDef* Terrain(int32_t type) {
    TTerrainDefs* defs = UTerrainDef::TerrainDefs;
    return defs && type >= 0 && type < defs->Count() ? defs->Item(type) : nullptr;
}

TRegionDef* RegionDef(int32_t region) {
    TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) ? defs->Get(region) : nullptr;
}

int32_t TerrainOf(int32_t region) {
    const TRegionDef* def = RegionDef(region);
    return def ? def->GetTerrainType() : -1;
}

// The weather of the region; fair while the world has no weather model.
int32_t WeatherOf(int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->Weather() ? world->Weather()->GetWeather(region) : 0;
}

TRegionCmn* CommonOf(int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    return cmns && region >= 0 && region < cmns->Count() ? cmns->Get(region) : nullptr;
}

int32_t TransportLvlOf(int32_t region) {
    const TRegionCmn* cmn = CommonOf(region);
    return cmn ? cmn->TransportLvl : 0;
}

// Whether the stack holds the special order (read once per path costing of
// the stack).
bool HasOrder(const TGroup* group, int32_t code);

// The command penalty that slows the stack: its own while it is active,
// else the faction's largest (read once per path costing of the stack).
int32_t CommandPenaltyOf(TGroup& group);

// What an element's day cost reads besides the terrain and the weather. The
// city scape of the stack's region is looked up on first need only (with
// FullDebug a record that is not its region's is logged).
struct TDayCostBasis {
    const TModel& Model;
    const TGroup* Group;
    bool InUnit;
    bool Shallow; // may cross by the shallow move type: a river mark or order
    int8_t CityScape = -1; // -1 not looked up yet
};

// The basis, the stack's river order told by riverOrder(group), asked only
// where the element's own river mark leaves it open.
template <typename TRiverOrder>
TDayCostBasis DayCostBasisWith(const TSubUnit& element, const TModel& model, TRiverOrder riverOrder) {
    const TGroup* group = element.GetGroup();
    const bool inUnit = element.GetUnit() != nullptr;
    return {model, group, inUnit, inUnit && (element.RiverMark || riverOrder(group))};
}

TDayCostBasis DayCostBasis(const TSubUnit& element, const TModel& model) {
    return DayCostBasisWith(element, model, [](const TGroup* group) { return HasOrder(group, OrderRiverMove); });
}

// 1 where the stack's region has a city scape, else 0.
int8_t CityScapeOf(const TGroup& group) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RegionCmns() && world->RegionCmns()->HasCityScape(group.StartSubSpace) ? 1 : 0;
}

// The day cost on the terrain, at least 1, before a leader's cap.
int32_t UncappedDayCost(const TTerrainDef& terrain, int32_t weather, TDayCostBasis& basis) {
    const TModel& model = basis.Model;
    int32_t b = terrain.GetDayCost(weather, model.MoveType);
    if (b >= Impossible && basis.Shallow) b = terrain.GetDayCost(weather, ShallowMoveType);
    if (b >= Impossible && terrain.Kind == 0 && model.ModelKind == 0 && basis.InUnit && basis.Group) {
        if (basis.CityScape < 0) basis.CityScape = CityScapeOf(*basis.Group);
        if (basis.CityScape == 1) {
            for (const int32_t row : {3, 2, 1, 0}) {
                const int32_t cost = terrain.GetDayCost(row, model.MoveType);
                if (cost < Impossible) {
                    b = cost;
                    break;
                }
            }
        }
    }
    return std::max(1, b);
}

// The AI-level addition to the move ratio.
int32_t AILevelAddition(const TFaction* faction) {
    switch (faction ? faction->AILevel : 0) {
    case 1: return -15;
    case 3: return 10;
    case 4: return 20;
    default: return 0;
    }
}

} // namespace

// What one path costing has read. The stack is the scope's; units and
// elements are few, so their lists are searched.
struct USubUnitValues::TPathReads {
    static constexpr int32_t NotRead = INT32_MIN;
    using TUnitReads = TPathUnitReads;
    struct TElementReads {
        const TSubUnit* Element = nullptr;
        int8_t Outside = -1; // IsOutsideHomeArea, -1 not read
        int32_t Cohesion = NotRead; // GetCohesionPercent(true) on its quiet path
        // The move ratio as far as the home-area test, kept where that test
        // is kept; then, by terrain type + 1, what the terrain bonuses, the
        // forced march and the command penalty make of it.
        int32_t RatioHead = NotRead;
        int8_t Raising = -1; // its unit's IsRaising, -1 not read
        int8_t PureLeader = -1; // IsPureLeader, -1 not read
        // The cohesion's share of the move ratio in percent, NoScale where
        // the cohesion does not count; kept where the percent is kept.
        int32_t CohesionScale = NotRead;
        std::vector<int32_t> RatioByTerrain;
        // GetTerrainDayCost by terrain type and weather (none and each kind; see DayCostIndex).
        std::vector<int32_t> DayCosts;

        static constexpr int32_t NoScale = -1;

        bool IsPureLeader() {
            if (PureLeader < 0) PureLeader = Element->IsPureLeader() ? 1 : 0;
            return PureLeader == 1;
        }
        // Nothing read yet; the lists keep their room.
        void Start(const TSubUnit& element) {
            Element = &element;
            Outside = -1;
            Cohesion = NotRead;
            RatioHead = NotRead;
            Raising = -1;
            PureLeader = -1;
            CohesionScale = NotRead;
            RatioByTerrain.clear();
            DayCosts.clear();
        }
    };

    const TGroup* Group = nullptr;
    TFaction* Faction = nullptr; // the stack's
    bool FactionRead = false;
    // The stack's command penalty on the move ratio (CommandPenaltyOf), and
    // its special orders as asked (HasSpecOrder), -1 not read.
    int32_t CommandPenalty = NotRead;
    std::array<int8_t, 3> Orders{-1, -1, -1};
    // The region a step entered last, and the crossing of the link it took
    // (where looking it up logged nothing).
    TRegionReads Region;
    int32_t CrossingFrom = -1, CrossingTo = -1;
    TTerrainDef* Crossing = nullptr;
    bool CrossingKept = false;

    // Nothing read yet for the stack.
    void Start(const TGroup& group) {
        Group = &group;
        Faction = nullptr;
        FactionRead = false;
        CommandPenalty = NotRead;
        Orders.fill(-1);
        Region = TRegionReads{};
        CrossingKept = false;
        FUnits.Clear();
        FElements.Clear();
    }

    TUnitReads& Of(const TUnit& unit) { return FUnits.Of(unit); }
    TElementReads& Of(const TSubUnit& element) { return FElements.Of(element); }

private:
    // The reads of the units or elements asked so far. The steps ask for
    // them in the same order every time, so the search starts at the one
    // asked last. Reads stay where they are while others are added: a step
    // holds on to its element's.
    template <typename T> class TList {
    public:
        template <typename TOf> T& Of(const TOf& of) {
            for (size_t n = 0, i = FLast; n < FCount; ++n, i = i + 1 == FCount ? 0 : i + 1)
                if (FKeys[i] == &of) {
                    FLast = i;
                    return *FItems[i];
                }
            if (FCount == FItems.size()) {
                FItems.push_back(std::make_unique<T>());
                FKeys.push_back(nullptr);
            }
            FKeys[FCount] = &of;
            FItems[FCount]->Start(of);
            FLast = FCount;
            return *FItems[FCount++];
        }
        void Clear() { FCount = FLast = 0; }

    private:
        std::vector<const void*> FKeys;
        std::vector<std::unique_ptr<T>> FItems;
        size_t FCount = 0, FLast = 0;
    };
    TList<TUnitReads> FUnits;
    TList<TElementReads> FElements;
};

namespace {

// The reads of the path being costed for the stack.
USubUnitValues::TPathCostScope::TReads* PathReadsFor(const TGroup* group) {
    return USubUnitValues::TPathCostScope::Of(group);
}

// The special orders are asked without a trace; no step changes them.
bool HasOrder(const TGroup* group, int32_t code) {
    if (!group) return false;
    const int32_t slot = code == OrderForcedMarch ? 0 : code == OrderRailMove ? 1 : code == OrderRiverMove ? 2 : -1;
    USubUnitValues::TPathCostScope::TReads* path = slot >= 0 ? PathReadsFor(group) : nullptr;
    if (!path) return group->HasSpecOrder(code);
    int8_t& kept = path->Orders[size_t(slot)];
    if (kept < 0) kept = group->HasSpecOrder(code) ? 1 : 0;
    return kept == 1;
}

int32_t CommandPenaltyOf(TGroup& group) {
    using TReads = USubUnitValues::TPathCostScope::TReads;
    TReads* path = PathReadsFor(&group);
    if (path && path->CommandPenalty != TReads::NotRead) return path->CommandPenalty;
    // The commander, the command points and cost and the faction are what
    // the penalty reads; a stack short of command works its penalty out
    // under a guard that logs a failure, so that one is asked every time.
    int32_t penalty = 0;
    bool keep = true;
    if (group.IsActive()) {
        penalty = group.GetBaseStackCmdPenalty();
        const int32_t cost = group.GetCommandCost();
        keep = cost == 0 || group.GetCommandPoints() >= cost;
    } else {
        const TFaction* faction = group.GetFaction();
        penalty = faction ? faction->GetMaxStackCmdPenalty() : USettings::ldrMaxStackCmdPenalty;
    }
    if (path && keep) path->CommandPenalty = penalty;
    return penalty;
}

} // namespace

void USubUnitValues::TPathReadsDeleter::operator()(TPathReads* reads) const {
    delete reads;
}

USubUnitValues::TPathCostScope::TPathCostScope(const TGroup& group)
    : FGroup(group), FOuter(group.OpenScopes.PathCost) {
    auto& kept = group.OpenScopes.PathReads;
    if (FOuter) {
        FOwnReads.reset(new TReads);
        FReads = FOwnReads.get();
    } else {
        if (!kept) kept.reset(new TReads);
        FReads = kept.get();
    }
    FReads->Start(group);
    group.OpenScopes.PathCost = this;
}

USubUnitValues::TPathCostScope::~TPathCostScope() {
    FGroup.OpenScopes.PathCost = FOuter;
}

USubUnitValues::TPathCostScope::TReads* USubUnitValues::TPathCostScope::Of(const TGroup* group) {
    const TPathCostScope* open = group ? group->OpenScopes.PathCost : nullptr;
    return open ? open->FReads : nullptr;
}

USubUnitValues::TPathUnit::TPathUnit(TUnit& unit, const TGroup* group)
    : FUnit(unit), FPath(PathReadsFor(group)), FReads(FPath ? &FPath->Of(unit) : nullptr) {}

TSubUnit* USubUnitValues::TPathUnit::ReadMoveSubUnit() {
    if (!FReads || FUnit.Count() == 0) return FUnit.GetMoveSubUnit(); // an empty unit is logged each time
    if (!FReads->MoverRead) {
        FReads->Mover = FUnit.GetMoveSubUnit();
        FReads->MoverRead = true;
    }
    return FReads->Mover;
}

int32_t USubUnitValues::TPathUnit::ReadKind() {
    if (!FReads) return FUnit.GetKind();
    if (FReads->Kind == TPathCostScope::TReads::NotRead) FReads->Kind = FUnit.GetKind();
    return FReads->Kind;
}

bool USubUnitValues::TPathUnit::ReadLoneLeader() {
    if (!FReads) return FUnit.IsLoneLeader();
    if (FReads->LoneLeader < 0) FReads->LoneLeader = FUnit.IsLoneLeader() ? 1 : 0;
    return FReads->LoneLeader == 1;
}

TFaction* USubUnitValues::TPathUnit::ReadFaction() {
    if (!FReads) return FUnit.GetFaction();
    if (!FReads->FactionRead) {
        FReads->Faction = FUnit.GetFaction();
        FReads->FactionRead = true;
    }
    return FReads->Faction;
}

USubUnitValues::TRegionReads* USubUnitValues::TPathUnit::RegionReads(int32_t region) {
    if (!FPath) return nullptr;
    if (FPath->Region.Region != region) {
        FPath->Region = TRegionReads{};
        FPath->Region.Region = region;
    }
    return &FPath->Region;
}

TTerrainDef* USubUnitValues::PathCrossing(const TGroup* group, int32_t from, int32_t to) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return nullptr;
    TPathCostScope::TReads* path = PathReadsFor(group);
    if (!path) return defs->GetCrossing(from, to);
    if (path->CrossingKept && path->CrossingFrom == from && path->CrossingTo == to) return path->Crossing;
    // GetCrossing logs unknown regions and a link terrain past the last one;
    // a step over no link, or over a link of no terrain, crosses nothing.
    // Where it logs nothing, its answer is read off the link found here.
    bool quiet = false;
    TTerrainDef* crossing = nullptr;
    if (from != -1 && to != -1 && defs->IsRegion(from)) {
        const TRegionLink* link = defs->Get(from)->Links.FindLink(to);
        TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
        quiet = !link || !terrains || link->LinkTerrain < terrains->Count();
        if (link && terrains && link->LinkTerrain >= 0) {
            if (quiet) {
                TTerrainDef* terrain = terrains->Get(link->LinkTerrain);
                crossing = terrain && terrain->IsCrossing ? terrain : nullptr;
            } else {
                crossing = defs->GetCrossing(from, to);
            }
        }
    } else {
        crossing = defs->GetCrossing(from, to);
    }
    path->CrossingKept = quiet;
    path->CrossingFrom = from;
    path->CrossingTo = to;
    path->Crossing = crossing;
    return crossing;
}

// Neither the weather nor the stack's faction changes while one step's cost is
// worked out, so the parts that read them share one read.
// The same holds for the entered region's terrain, and for the element's
// reads of the path costing, looked up once per step.
struct TSubUnit::TStepReads {
    using TElementReads = USubUnitValues::TPathCostScope::TReads::TElementReads;
    static constexpr int32_t NotRead = INT32_MIN;
    int32_t Weather = NotRead;
    int32_t Terrain = NotRead;
    TFaction* Faction = nullptr;
    bool FactionRead = false;
    TElementReads* Element = nullptr;
    bool ElementRead = false;

    USubUnitValues::TPathCostScope::TReads* Path = nullptr; // set with the element's reads

    // Once the element's reads are looked up, the units of the stack read the
    // entered region's weather and terrain once for all of them.
    int32_t WeatherIn(int32_t region) {
        if (Weather == NotRead) Weather = RegionRead(region, &USubUnitValues::TRegionReads::Weather, WeatherOf);
        return Weather;
    }
    int32_t TerrainIn(int32_t region) {
        if (Terrain == NotRead) Terrain = RegionRead(region, &USubUnitValues::TRegionReads::Terrain, TerrainOf);
        return Terrain;
    }
    // The element's reads while a path of its stack is costed, else null.
    TElementReads* ElementOf(const TSubUnit& element) {
        if (!ElementRead) {
            Path = PathReadsFor(element.GetGroup());
            Element = Path ? &Path->Of(element) : nullptr;
            ElementRead = true;
        }
        return Element;
    }
    // The read of the region kept in the path costing's reads of the region
    // asked last (made anew for another region), else read.
    int32_t RegionRead(int32_t region, int32_t USubUnitValues::TRegionReads::*field, int32_t (*read)(int32_t)) {
        if (!Path) return read(region);
        USubUnitValues::TRegionReads& kept = Path->Region;
        if (kept.Region != region) {
            kept = USubUnitValues::TRegionReads{};
            kept.Region = region;
        }
        if (kept.*field == NotRead) kept.*field = read(region);
        return kept.*field;
    }
    // The element's day cost on the terrain in the weather as kept for the
    // path costing (GetTerrainDayCost keeps it for a terrain that exists),
    // else what work answers.
    // The slot of a terrain's day cost in a weather among the kept ones: a
    // slot for no weather (-1) and one for each kind, per terrain.
    static size_t DayCostIndex(int32_t terrain, int32_t weather) {
        return size_t(terrain) * (UTerrainDef::WeatherCount + 1) + size_t(weather + 1);
    }
    template <typename F>
    int32_t DayCostOr(const TSubUnit& element, int32_t terrain, int32_t weather, F&& work) {
        if (terrain >= 0 && weather >= -1 && weather < UTerrainDef::WeatherCount)
            if (const TElementReads* kept = ElementOf(element)) {
                const size_t index = DayCostIndex(terrain, weather);
                if (index < kept->DayCosts.size() && kept->DayCosts[index] != NotRead) return kept->DayCosts[index];
            }
        return work();
    }
    TFaction* FactionOf(const TGroup& group) {
        if (!FactionRead) {
            if (USubUnitValues::TPathCostScope::TReads* path = PathReadsFor(&group)) {
                if (!path->FactionRead) {
                    path->Faction = group.GetFaction();
                    path->FactionRead = true;
                }
                Faction = path->Faction;
            } else {
                Faction = group.GetFaction();
            }
            FactionRead = true;
        }
        return Faction;
    }
};

namespace {

// The slot of a kept value, the list grown to hold it (NotRead in the new
// slots).
int32_t& KeptSlot(std::vector<int32_t>& slots, size_t index) {
    if (index >= slots.size()) slots.resize(index + 1, USubUnitValues::TPathCostScope::TReads::NotRead);
    return slots[index];
}

// The home area test without a log line: the unit definition and the area
// are looked up in range only (as in MaxCohesionLeavesNoTrace).
bool OutsideHomeAreaIsQuiet(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    if (!model) return false;
    int32_t area = model->HomeArea;
    if (area == -1) {
        const TUnit* unit = element.GetUnit();
        if (!unit) return true;
        const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
        if (defs && unit->UnitType >= defs->Count()) return false;
        const TUnitDef* def = unit->GetUnitDef();
        area = def ? def->HomeArea : -1;
    }
    return area == -1 || !UArea::Areas || (area >= 0 && area < UArea::Areas->Count());
}

// IsOutsideHomeArea, kept for the path costing where the test logs nothing.
bool PathOutsideHomeArea(const TSubUnit& element) {
    USubUnitValues::TPathCostScope::TReads* path = PathReadsFor(element.GetGroup());
    if (!path) return element.IsOutsideHomeArea();
    USubUnitValues::TPathCostScope::TReads::TElementReads& reads = path->Of(element);
    if (reads.Outside >= 0) return reads.Outside == 1;
    const bool outside = element.IsOutsideHomeArea();
    if (OutsideHomeAreaIsQuiet(element)) reads.Outside = outside ? 1 : 0;
    return outside;
}

} // namespace

bool TSubUnit::MaxCohesionLeavesNoTrace() const {
    return MaxCohesionLeavesNoTrace(std::nullopt);
}

bool TSubUnit::MaxCohesionLeavesNoTrace(std::optional<const TFaction*> elementFaction) const {
    return MaxCohesionLeavesNoTrace(elementFaction, nullptr);
}

bool TSubUnit::MaxCohesionLeavesNoTrace(std::optional<const TFaction*> elementFaction,
                                        const TCohesionReads* reads) const {
    // The element's own experience level is read at the end; faction
    // modifiers asked with no family (or the faction-wide scope) may log
    // under FullDebug.
    constexpr int32_t FactionWideScope = 199;
    if (FExpLevel == -1) return false;
    if (USettings::FullDebug && (Model().Family == -1 || Model().Family == FactionWideScope)) return false;
    TGroup* group = GetGroup();
    TUnit* unit = GetUnit();
    if (!group || !unit) return true;
    // The unit's own cohesion abilities fix their elements' experience
    // levels and home-area tests.
    const bool unitAbility = reads && reads->UnitCohesionAbility != -1 ? reads->UnitCohesionAbility == 1
                                                                       : unit->HoldsUnitAbility(17);
    if (unitAbility) return false;
    // The stack-wide cohesion abilities (kinds 17 and 6) ask for the
    // commander, read the experience levels of the elements that hold them
    // and test the commander's abilities against their areas.
    if (group->GroupAbilityFlags[17] || group->GroupAbilityFlags[6]) {
        if (!group->LeaderIsCurrent()) return false;
        const TAreas* areas = UArea::Areas;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* member = group->GetUnit(u);
            for (int32_t e = 0; e < member->Count(); ++e) {
                const TSubUnit* element = member->GetSubUnit(e);
                for (int32_t a = 0; a < element->Abilities.Count(); ++a) {
                    const TAbiDef* def = element->Abilities.Get(a)->Def;
                    if (!def || (def->Kind != 17 && def->Kind != 6)) continue;
                    if (element->FExpLevel == -1) return false;
                    const int32_t slot = def->Params[size_t(TAbiDef::AreaSlot)];
                    if (slot != -1 && slot != -999 && areas && (slot < 0 || slot >= areas->Count())) return false;
                }
            }
        }
    }
    // The home area is looked up quietly only in range.
    int32_t area = Model().HomeArea;
    if (area == -1) {
        const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
        if (defs && unit->UnitType >= defs->Count()) return false;
        const TUnitDef* def = unit->GetUnitDef();
        area = def ? def->HomeArea : -1;
    }
    if (area != -1 && UArea::Areas && (area < 0 || area >= UArea::Areas->Count())) return false;
    // Reading the morale moves a legacy stock into the faction's resources.
    // The stack's faction is the element's unless it was given another.
    const TGameSim* world = UGameSim::GameSim;
    const TFactions* factions = world ? world->Factions() : nullptr;
    const TFaction* faction = FFactionUID == group->FactionUID && elementFaction ? *elementFaction
                              : factions ? factions->GetFactionByUID(group->FactionUID, false)
                                         : nullptr;
    return !faction || USettings::rulNationalMorale < 0 || faction->LegacyMorale <= 0;
}

bool TGroup::LeaderIsCurrent() const {
    if (!FLeaderValid) return false;
    if (FLeaderUID == -1) return true;
    const TUnit* unit = GetUnitByUID(FLeaderUnitUID, true);
    return unit && unit->GetByUID(FLeaderUID, true);
}

int32_t TSubUnit::GetCohesionPercent(bool turnStart) {
    if (!USettings::rulCohesion || IsPureLeader()) return 100;
    const TGameSim* world = UGameSim::GameSim;
    const bool fixedDivisor = turnStart && world && world->Host() && world->Host()->Processing;
    // While a path of the stack is costed, the quiet read below gives the
    // same percent every time: nothing it reads changes, and what its test
    // reads only turns it from false to true (experience levels are kept,
    // legacy morale is moved out).
    USubUnitValues::TPathCostScope::TReads* path = fixedDivisor ? PathReadsFor(GetGroup()) : nullptr;
    USubUnitValues::TPathCostScope::TReads::TElementReads* kept = path ? &path->Of(*this) : nullptr;
    if (kept && kept->Cohesion != USubUnitValues::TPathCostScope::TReads::NotRead) return kept->Cohesion;
    int32_t divisor = 0;
    if (fixedDivisor && TurnMaxCohesion != 0 && MaxCohesionLeavesNoTrace()) {
        // The turn's divisor is fixed: the current maximum would be thrown away.
        divisor = TurnMaxCohesion;
        if (kept) return kept->Cohesion = USubUnitValues::CohesionPercentOf(TurnStartCohesion, divisor);
    } else {
        divisor = MaxCohesion();
        if (fixedDivisor) {
            if (TurnMaxCohesion == 0) TurnMaxCohesion = divisor;
            divisor = TurnMaxCohesion;
        }
    }
    return USubUnitValues::CohesionPercentOf(turnStart ? TurnStartCohesion : GetCohesion(), divisor);
}

int32_t TSubUnit::GetTerrainDayCost(int32_t terrainType, int32_t weather) {
    TStepReads reads;
    return TerrainDayCostIn(terrainType, weather, reads);
}

TSubUnit::TDayCostReads TSubUnit::ReadDayCostBasis() {
    TDayCostReads reads;
    reads.PathCosted = PathReadsFor(GetGroup()) != nullptr;
    if (reads.PathCosted) return reads;
    const TModel& model = Model();
    const TDayCostBasis basis = DayCostBasis(*this, model);
    reads.Model = &model;
    reads.Group = basis.Group;
    reads.InUnit = basis.InUnit;
    reads.Shallow = basis.Shallow;
    reads.LeaderCap = model.Hits <= 1 && IsLeader() && !ProbeMark;
    return reads;
}

int32_t TSubUnit::GetTerrainDayCost(int32_t terrainType, int32_t weather, const TDayCostReads& reads) {
    if (reads.PathCosted) return GetTerrainDayCost(terrainType, weather);
    const TTerrainDef* terrain = Terrain(terrainType);
    if (!terrain) return Impossible;
    // The city scape is looked up by each call that needs it, as above.
    TDayCostBasis basis{*reads.Model, reads.Group, reads.InUnit, reads.Shallow};
    int32_t c = UncappedDayCost(*terrain, weather, basis);
    if (reads.LeaderCap && c < Impossible) c = std::min(c, USettings::terLeaderCostOther);
    return c;
}

int32_t TSubUnit::TerrainDayCostIn(int32_t terrainType, int32_t weather, TStepReads& reads) {
    const TTerrainDef* terrain = Terrain(terrainType);
    if (!terrain) return Impossible;
    // While a path of the stack is costed, the answer on a terrain in a
    // weather is kept: it reads the element, its unit, the stack's river
    // order and the settings, which no step changes. An answer that needed
    // the city scape, or a move type the terrain logs as erroneous, is worked
    // out every time, so that its log lines stay.
    TStepReads::TElementReads* kept =
        weather >= -1 && weather < UTerrainDef::WeatherCount ? reads.ElementOf(*this) : nullptr;
    int32_t* slot =
        kept ? &KeptSlot(kept->DayCosts, TStepReads::DayCostIndex(terrainType, weather)) : nullptr;
    if (slot && *slot != TStepReads::NotRead) return *slot;
    const TModel& model = Model();
    TDayCostBasis basis = DayCostBasis(*this, model);
    int32_t c = UncappedDayCost(*terrain, weather, basis);
    if (model.Hits <= 1 && IsLeader() && !ProbeMark && c < Impossible) c = std::min(c, USettings::terLeaderCostOther);
    if (slot && basis.CityScape < 0 && model.MoveType >= 0 && model.MoveType < UTerrainDef::MoveTypeCount) *slot = c;
    return c;
}

int32_t TSubUnit::GetTerrainDays(int32_t terrainType, int32_t weather) {
    const int32_t days = UGlobProc::DaysPerTurn;
    TGroup* group = GetGroup();
    const TTerrainDef* terrain = Terrain(terrainType);
    if (!group || !GetFaction() || !terrain) return days;
    const TModel& model = Model();
    double cost = terrain->GetDayCost(weather, model.MoveType);
    if (model.ModelKind == 0) cost = URound::NearestEven(cost * (100 + GetCICMod(SiegeDaysCICSlot)) / 100);
    if (group->HasUnitBesiegedHere(group->StartSubSpace) && group->InCity != 1)
        cost = URound::NearestEven(cost * SiegeDaysFactor);
    return std::min(int32_t(cost), days);
}

int32_t TSubUnit::GetDayCost(int32_t region, int32_t terrainType, bool landing, int32_t regionLeft) {
    TStepReads reads;
    return DayCostIn(region, terrainType, landing, regionLeft, reads);
}

int32_t TSubUnit::DayCostIn(int32_t region, int32_t terrainType, bool landing, int32_t regionLeft,
                            TStepReads& reads) {
    int32_t result = Impossible;
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TSubUnit.GetDayCost",
        [&] {
            const int32_t weather = reads.WeatherIn(region);
            result = reads.DayCostOr(*this, terrainType, weather,
                                     [&] { return TerrainDayCostIn(terrainType, weather, reads); });
            TUnit* unit = GetUnit();
            TGroup* group = GetGroup();
            TFaction* faction = group ? reads.FactionOf(*group) : nullptr;
            if (!unit || !faction) return;
            const TModel& model = Model();
            // The region's common, looked up once for the reads below.
            TRegionCmn* const common = CommonOf(region);
            step = 20;
            if (result < Impossible && unit->Supplied == 0)
                result = NearestEven(double(100 + model.SupMovePen) * result / 100);
            step = 30;
            TStepReads::TElementReads* kept = reads.ElementOf(*this);
            if ((kept ? kept->IsPureLeader() : IsPureLeader()) && result < Impossible) {
                if (common && common->GetDevelopmentLevel() <= 0) {
                    if (result > USettings::terLeaderCostWild) result = USettings::terLeaderCostWild;
                } else if (result > USettings::terLeaderCostOther) {
                    result = USettings::terLeaderCostOther;
                }
            }
            step = 40;
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            const bool landStack = group->GetKind() == 0;
            if (landStack && regionLeft != -1 && defs && (RiverMark || HasOrder(group, OrderRiverMove)) &&
                defs->IsLandOrClosedWater(region, weather) &&
                defs->IsNavigable(regionLeft, WeatherOf(regionLeft))) {
                result = TGroup::GetLandingMoveDays();
                return;
            }
            step = 50;
            if (landStack && regionLeft != -1 && model.MoveType == RailBoundMoveType) {
                if (!faction->AreRailConnected(regionLeft, region, false)) {
                    result = Impossible;
                    return;
                }
                const int32_t from = TransportLvlOf(regionLeft), to = TransportLvlOf(region);
                if (from == 131 || from == 132 || to == 131 || to == 132)
                    result = int32_t(std::min<int64_t>(int64_t(result) * RailBoundFactor, Impossible));
                result = std::min(result, Impossible);
                return;
            }
            step = 60;
            const int32_t level = common ? common->TransportLvl : 0;
            const TTerrainDef* terrain = Terrain(terrainType);
            double r0 = result;
            if (result < Impossible && level != 0 && model.ModelKind == 0 && terrain && !terrain->IsCrossing) {
                const double c0 =
                    reads.DayCostOr(*this, 0, weather, [&] { return TerrainDayCostIn(0, weather, reads); });
                int32_t real = USettings::terPercCostRealRoad, clear = USettings::terPercCostClearRoad;
                if (level == 1) {
                    real = USettings::terPercCostRealTrack;
                    clear = USettings::terPercCostClearTrack;
                } else if (level == 5 && regionLeft != -1 && defs &&
                           defs->RegionAreLinked(regionLeft, region, false, false) &&
                           (!USettings::rulDirectionalLinkON || defs->GetTransLink(regionLeft, region) >= 1)) {
                    real = USettings::terPercCostRealMajorRoad;
                    clear = USettings::terPercCostClearMajorRoad;
                }
                if (level == 1 || level >= 2) {
                    if (USettings::terNewRoadCalc == 1) {
                        double a = r0 * real / 100;
                        if (terrainType != 0 && c0 > a) a = c0;
                        double b = clear * c0 / 100;
                        if (b > r0) b = r0;
                        const int32_t share = USettings::terPercCostPercUseClear;
                        r0 = ((100 - share) * a + share * b) / 100;
                    } else {
                        r0 = std::min(r0, clear * c0 / 100);
                    }
                    result = NearestEven(r0);
                }
            }
            if (level < 2 && level != 1 && regionLeft != -1 &&
                (RailMark || HasOrder(group, OrderRailMove) || model.MoveType == RailBoundMoveType) &&
                faction->AreRailConnected(regionLeft, region, true)) {
                r0 = 1;
                result = 1;
            }
            if (r0 < 1) result = 1;
            step = 70;
            if (result < Impossible) {
                const TGameSim* world = UGameSim::GameSim;
                if (common && USettings::rulColonialMode >= 2 && world->RegionCmns()->IsColonialRegion(region)) {
                    result = NearestEven(double(200 - common->GetDevelopment()) * result / 100);
                } else if (common && USettings::rulRgnDevMoveSpeed) {
                    result = NearestEven(double(common->GetDevMoveSpeed()) * result / 100);
                }
            }
            step = 80;
            if (ProbeMark) return;
            step = 90;
            int32_t role = -1;
            if (landing && region != -1) {
                role = group->GetTransportRole();
                const TTerrainDef* terrain = role == 5 ? Terrain(terrainType) : nullptr;
                if (role == 5 && defs && defs->RegionAreLinked(region, group->StartSubSpace, false, false) &&
                    defs->IsLandRegion(region) && terrain && terrain->Kind == 0)
                    result = TGroup::GetLandingMoveDays();
            }
            if (result >= Impossible && model.Weight != WeightlessMark) {
                result = group->GetUncarriedDayCost(terrainType, weather);
                if (result >= Impossible && landing) {
                    if (group->LinkGroupUID == -1) {
                        result = Impossible;
                        return;
                    }
                    if (role == 6 && region == group->EndSubSpace) result = TGroup::GetTransportMoveDays();
                }
            }
            result = std::clamp(result, 1, Impossible);
        },
        3, [&]() -> TLogValues { return {"ErrorStep", step, GetName()}; });
    return result;
}

int32_t TSubUnit::GetMoveRatio() const {
    return Model().MoveRatio;
}

int32_t TSubUnit::GetFinalMoveRatio(int32_t region) {
    TStepReads reads;
    return FinalMoveRatioIn(region, reads);
}

int32_t TSubUnit::FinalMoveRatioIn(int32_t region, TStepReads& reads) {
    constexpr int32_t NotRead = TStepReads::NotRead;
    int32_t m = 0;
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TSubUnit.GetFinalMoveRatio",
        [&] {
            const TModel& model = Model();
            TUnit* unit = GetUnit();
            TGroup* group = GetGroup();
            // While a path of the stack is costed, the parts that do not
            // depend on the step are kept: the ratio as far as the home-area
            // test (where that test is kept), whether the unit is raised, and
            // by terrain what the bonuses and the command make of the ratio
            // (where the command penalty is kept).
            TStepReads::TElementReads* kept = unit && group ? reads.ElementOf(*this) : nullptr;
            if (kept && kept->RatioHead != NotRead) {
                m = kept->RatioHead;
            } else {
                m = model.MoveRatio;
                if (m == 0) return;
                step = 20;
                if (unit && group) {
                    m = std::max(0, m + AILevelAddition(reads.FactionOf(*group)));
                }
                if (ProbeMark) return;
                step = 30;
                if (PathOutsideHomeArea(*this)) m = NearestEven(double(USettings::areaOutsideHomeMR) * m / 100);
                if (kept && kept->Outside >= 0) kept->RatioHead = m;
            }
            step = 40;
            const int32_t terrain = reads.TerrainIn(region);
            const int32_t weather = reads.WeatherIn(region);
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            if (group && group->GetKind() == 2 && model.Weight != WeightlessMark &&
                TerrainDayCostIn(terrain, weather, reads) >= Impossible) {
                m = group->GetMoveRatioByTransportation();
                return;
            }
            if (group && group->GetKind() == 0 && (RiverMark || HasOrder(group, OrderRiverMove)) && defs &&
                defs->IsNavigable(region, weather)) {
                m = 100;
                return;
            }
            step = 50;
            if (kept) {
                if (kept->Raising < 0) kept->Raising = unit->IsRaising() ? 1 : 0;
                if (kept->Raising == 1) {
                    m = 0;
                    return;
                }
            } else if (unit && unit->IsRaising()) {
                m = 0;
                return;
            }
            int32_t* byTerrain = kept && kept->RatioHead != NotRead && terrain >= -1
                                     ? &KeptSlot(kept->RatioByTerrain, size_t(terrain + 1))
                                     : nullptr;
            if (byTerrain && *byTerrain != NotRead) {
                m = *byTerrain;
            } else {
                m += GetTerrainMoveBonus(terrain);
                if (unit) m += unit->GetTerrainAbilityBonus(terrain);
                if (group) m += group->GetGroupTerrainMoveBonus(terrain);
                if (group) m += group->GetLeaderTerrainMoveBonus(terrain);
                step = 60;
                if (HasOrder(group, OrderForcedMarch)) m += ForcedMarchBonus;
                if (group) m = NearestEven(double(100 - CommandPenaltyOf(*group)) * m / 100);
                if (byTerrain && PathReadsFor(group)->CommandPenalty != NotRead) *byTerrain = m;
            }
            step = 70;
            if (kept && kept->CohesionScale != NotRead) {
                if (kept->CohesionScale != TStepReads::TElementReads::NoScale) m = kept->CohesionScale * m / 100;
            } else if (USettings::rulCohesion && !(kept ? kept->IsPureLeader() : IsPureLeader())) {
                const int32_t scale = UGlobProc::ScalePenalty(GetCohesionPercent(true), CohesionShare);
                m = scale * m / 100;
                if (kept && kept->Cohesion != NotRead) kept->CohesionScale = scale;
            } else if (kept) {
                kept->CohesionScale = TStepReads::TElementReads::NoScale;
            }
            step = 80;
            if (USettings::rulEconomyMode >= 2 && USettings::rulPowerUsage > 0 && model.ModelKind == 2 &&
                model.PowerStore < 1 && model.PowerUsage > 1) {
                const TFaction* faction = group ? group->GetFaction() : nullptr;
                const int32_t q = faction && faction->AILevel == 0 ? USettings::milUnsuppliedNavalMovementPercHuman
                                                                   : USettings::milUnsuppliedNavalMovementPercAI;
                m = NearestEven(double(q) * m / 100);
            }
            m = std::max(0, m);
        },
        3, [&]() -> TLogValues { return {"ErrorStep", step, GetName()}; });
    return m;
}

int32_t TSubUnit::GetFinalMoveRatio_ForCrossing(int32_t terrainType) {
    int32_t m = 0;
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TSubUnit.GetFinalMoveRatio_ForCrossing",
        [&] {
            m = Model().MoveRatio;
            if (m == 0) return;
            TGroup* group = GetGroup();
            const TFaction* faction = group ? group->GetFaction() : nullptr;
            if (!GetUnit() || !faction) return;
            step = 20;
            m += AILevelAddition(faction);
            if (ProbeMark) return;
            step = 30;
            if (IsOutsideHomeArea()) m = NearestEven(double(USettings::areaOutsideHomeMR) * m / 100);
            if (HasOrder(group, OrderForcedMarch)) m += ForcedMarchBonus;
            step = 40;
            m += GetTerrainMoveBonus(terrainType) + GetUnit()->GetTerrainAbilityBonus(terrainType) +
                 group->GetGroupTerrainMoveBonus(terrainType);
            m += group->GetLeaderTerrainMoveBonus(terrainType);
            m = NearestEven(double(100 - CommandPenaltyOf(*group)) * m / 100);
            step = 50;
            if (USettings::rulCohesion && !IsPureLeader())
                m = NearestEven(double(UGlobProc::ScalePenalty(GetCohesionPercent(true), CohesionShare)) * m / 100);
        },
        3, [&]() -> TLogValues { return {"ErrorStep", step, GetName()}; });
    return m;
}

int32_t TSubUnit::GetMoveCost(int32_t regionLeft, int32_t region) {
    int32_t result = Impossible;
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TSubUnit.GetMoveCost",
        [&] {
            TStepReads reads;
            const int32_t c = FinalMoveRatioIn(region, reads);
            if (c <= 0) return;
            step = 20;
            const int32_t d = DayCostIn(region, reads.TerrainIn(region), true, regionLeft, reads);
            TGroup* group = GetGroup();
            TFaction* faction = group ? reads.FactionOf(*group) : nullptr;
            if (!GetUnit() || !faction) {
                result = d;
                return;
            }
            step = 30;
            if (d < Impossible) result = int32_t(std::min<double>(std::nearbyint(double(d) * 100 / c), Impossible));
            step = 40;
            if (result < Impossible && regionLeft != -1 &&
                (RailMark || HasOrder(group, OrderRailMove) || Model().MoveType == RailBoundMoveType) &&
                faction->AreRailConnected(regionLeft, region, true))
                result = 1;
            step = 50;
            if (result >= Impossible && Model().ModelKind == 2 && CommonOf(region) &&
                UGameSim::GameSim->RegionCmns()->GetDockableHarbor(faction, region))
                result = std::min(Model().GetMoveDays(1, 0), Model().GetMoveDays(4, 0));
            result = std::max(1, result);
            if (USettings::sysSimplePFCost && result < Impossible) result = 1;
        },
        3, [&]() -> TLogValues { return {"ErrorStep", step, GetName()}; });
    return result;
}

int32_t TSubUnit::GetCrossingMoveCost(int32_t terrainType, int32_t regionLeft, int32_t region) {
    const int32_t c = GetFinalMoveRatio_ForCrossing(terrainType);
    if (c == 0) return Impossible;
    int32_t d = GetDayCost(region, terrainType, false, -1);
    if (d < Impossible) {
        if (IsLeader()) d = std::min(d, USettings::terLeaderCostOther);
        if (d > 0)
            d = int32_t(int64_t(d) * 100 / c);
        else if (d < 0)
            d = int32_t(int64_t(c) * d / 100);
    }
    TGroup* group = GetGroup();
    TFaction* faction = group ? group->GetFaction() : nullptr;
    if (d > 0 && d < Impossible && regionLeft != -1 && GetUnit() && faction &&
        (RailMark || HasOrder(group, OrderRailMove) || Model().MoveType == RailBoundMoveType) &&
        faction->AreRailConnected(regionLeft, region, true))
        d = 0;
    if (USettings::sysSimplePFCost && d != Impossible) d = 0;
    return d;
}

int32_t TSubUnit::GetTerrainMoveBonus(int32_t terrainType) {
    if (terrainType < 0) return 0;
    const auto bonus = [&] {
        TAbiSubU* ability = GetBestAbility(0, 1);
        return ability && ability->Def && ability->Def->IsInListParams(terrainType)
                   ? (ability->EffLevel - 1) * AbilityLevelStep + ability->Def->Params[0]
                   : 0;
    };
    if (size_t(terrainType) >= TerrainBonusCache.size()) {
        // Room for every terrain type at once; a type no terrain definition
        // has (a region's data can name any) is not kept.
        const int32_t terrains = UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->Count() : 0;
        if (terrainType >= terrains) return bonus();
        TerrainBonusCache.resize(size_t(terrains), INT32_MIN);
    }
    int32_t& cached = TerrainBonusCache[size_t(terrainType)];
    if (cached == INT32_MIN) cached = bonus();
    return cached;
}

TAbiSubU* TSubUnit::GetMoveAbilityForTerrain(int32_t appliance, int32_t terrainType) {
    TAbiSubU* ability = GetBestAbility(appliance, 1);
    return ability && ability->Def && ability->Def->IsInListParams(terrainType) ? ability : nullptr;
}

void TSubUnit::ResetTerrainBonusCache() {
    std::fill(TerrainBonusCache.begin(), TerrainBonusCache.end(), INT32_MIN);
}
