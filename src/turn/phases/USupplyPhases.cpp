// Supply, production and upkeep phases of the pre-turn sequence: the
// renewal of the simple supply values, the production, distribution and
// decay of the region stocks, and the resupply of the units.
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using ZUProcUtils::IntToString;

namespace USupplyPhases {

// Supply kinds: 0 supply, 1 ammunition, 2 power.
constexpr int32_t KindCount = 3;
// The profiler slot of the distribution.
constexpr int32_t DistributionSlot = 6;
// Reach of a source in link steps, and the day cost of no path.
constexpr int32_t SourceReach = 5;
// Besides meaning that no path was found, this value is exempt from the percentage growth in
// UpdateSupplyDistance.
constexpr int32_t NoPathCost = 3000;
// A known distance grows by these percentages when rail (river) transport
// is lost between two passes.
constexpr int32_t RailLostPercent = 200;
// The two percentages multiply when both kinds of transport are lost: a cost of 10 becomes 20
// without rail and then 30 without river.
constexpr int32_t RiverLostPercent = 150;
// Supply points per naval transport point; a destination's call value is
// capped and then raised.
constexpr int32_t PointsPerTransport = 20;
constexpr int32_t CallValueCap = 256;
// Added after the cap, so the highest call value is 266. It also lets a destination with a
// slightly negative need take part: -5 becomes 5 and counts, -20 becomes -10 and is left out.
constexpr int32_t CallValueBonus = 10;
// Pick-bag values above this are stacks; region UIDs are smaller.
constexpr int32_t HighestRegionUID = 499999;
// The friendly control the supply rules ask for.
constexpr int32_t FriendlyControlNeeded = 25;
// Unit resupply: cycles per region, move type of the neighbour order,
// sharing thresholds and the points of one transfer.
constexpr int32_t MaxDrawCycles = 100;
constexpr int32_t WheeledMoveType = 6;
constexpr int32_t GiverFloorOwnRegion = 26;
constexpr int32_t GiverFloorAround = 51;
// Together with the two floors above this is a percentage of storage: a giver stops below 26 (own
// region) or 51 (around), and a stack filled above 75 percent no longer receives.
constexpr int32_t ReceiverCeiling = 75;
constexpr int32_t PointsPerTransfer = 5;
// Simple rules: points a region supply point gives, ammunition per draw,
// the loyalty below which units pillage.
constexpr int32_t SimpleSupplyPoints = 5;
constexpr int32_t SimpleAmmoPoints = 2;
constexpr int32_t SimplePillageLoyalty = 75;
// Tribal units counted as supplied receive these.
constexpr std::array<int32_t, KindCount> TribalSupplies{20, 10, 5};
// Pillage recovery and foraging chances.
constexpr int32_t RecoveryChance = 33;
constexpr int32_t ForageChancePerLevel = 10;
// The chance grows with the region's supply level and then stops: level 4 gives 40 percent, level
// 9 and above 90, so foraging keeps some risk of failure.
constexpr int32_t ForageChanceCap = 90;
constexpr int32_t PillageLoyaltyDivisor = 10;
constexpr int32_t PillageBase = 4;
// The kind of the supply messages.
constexpr int32_t SupplyMessageKind = 5;

int32_t Stock(const TRegionCmn& common, int32_t kind) {
    // Kinds other than 0 and 1 are read as power; SetStock sorts them the same way, so the two
    // must be changed together.
    return kind == 0 ? common.GetSupplyStock() : kind == 1 ? common.GetAmmoStock() : common.GetPowerStock();
}

void SetStock(TRegionCmn& common, int32_t kind, int32_t value) {
    if (kind == 0)
        common.SetSupplyStock(value);
    else if (kind == 1)
        common.SetAmmoStock(value);
    else
        common.SetPowerStock(value);
}

// The flow counters: received and sent over land per kind, then by sea.
size_t LandReceived(int32_t kind) { return size_t(2 * kind); }
size_t LandSent(int32_t kind) { return size_t(2 * kind + 1); }
size_t SeaReceived(int32_t kind) { return size_t(6 + 2 * kind); }
// The four functions share one array without overlapping: land uses slots 0 to 5 and sea 6 to 11,
// received on the even and sent on the odd ones. A fourth supply kind would make land run into the
// sea slots.
size_t SeaSent(int32_t kind) { return size_t(7 + 2 * kind); }

bool HasAnyStock(const TRegionCmn& common) {
    return common.GetSupplyStock() >= 1 || common.GetAmmoStock() >= 1 || common.GetPowerStock() >= 1;
}

// The stock dump on the host log after a blank line and the title.
void DumpToHostLog(const TRegionCmns& commons, const std::string& title) {
    std::vector<std::string> lines;
    commons.DumpStocks(lines);
    THost::Log({" "});
    THost::Log({title});
    for (const std::string& line : lines) THost::Log({line});
}

// Every unit of every stack of every faction, in list order.
template <class TFn> void ForEachUnit(TGameSim& world, TFn&& fn) {
    // The counts are read anew at every step and the walk goes forwards, so the callback must not
    // remove units or stacks: the entry after a removed one would be skipped.
    TFactions& factions = *world.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        for (int32_t g = 0; g < faction.Count(); ++g) {
            TGroup& group = *faction.Get(g);
            for (int32_t u = 0; u < group.Count(); ++u) fn(faction, group, *group.GetUnit(u));
        }
    }
}

template <class TFn> void ForEachGroup(TGameSim& world, TFn&& fn) {
    TFactions& factions = *world.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        for (int32_t g = 0; g < faction.Count(); ++g) fn(faction, *faction.Get(g));
    }
}

void ClearUnsuppliedTurns(TUnit& unit) {
    for (int32_t e = 0; e < unit.Count(); ++e) unit.GetSubUnit(e)->UnsuppliedTurns = 0;
}

// The stocks of a region brought to its faction's supply network and beyond:
// one run of the land passes, the naval pools and the spoilage.
class TDistribution {
public:
    // The region data is dereferenced right here, so the caller must have checked that it exists,
    // as THost::MakeSupplyDistribution does.
    TDistribution(THost& host, TGameSim& world, std::string& trace)
        : Host(host), World(world), Commons(*world.RegionCmns()), Trace(trace) {}

    void Run();

private:
    THost& Host;
    TGameSim& World;
    TRegionCmns& Commons;
    std::string& Trace;
    // The bags and the reach list are members to be reused; each user clears them before filling
    // them.
    TRandomBag PickBag, DestinationBag;
    TIntList Reach;
    // Rail and river passes of each faction, worked out from its stocks;
    // forgotten whenever stock moves (ForgetPasses), as they read the stocks.
    std::map<const TFaction*, std::pair<int32_t, int32_t>> Passes;
    // Has to be called after a change of stocks or of the supplies carried by stacks, or a faction
    // would keep rail and river transport that its present stocks no longer support.
    void ForgetPasses() { Passes.clear(); }

    void Reset();
    int32_t PassCount() const;
    void LandPass(int32_t pass);
    // Fills in the owning faction and its region record for the caller. Both are meaningful only
    // when the result is true.
    bool IsSource(TRegionCmn& source, TFaction*& faction, TRegion*& record);
    bool PlaceNetworkGroup(TFaction& faction, TRegion& record);
    void ListRecipients(TRegionCmn& source, TFaction& faction);
    void DrawRegion(TRegionCmn& source, TFaction& faction, int32_t uid, int32_t pass);
    void DrawGroup(TRegionCmn& source, TFaction& faction, int32_t uid, int32_t pass);
    // The recipient region's supply info brought up to date: false when it
    // has none (logged with FullDebug) or lies beyond the reach in days, in
    // which case its weights leave the source's totals.
    bool WithinReach(TRegionCmn& source, TFaction& faction, int32_t regionUID, int32_t pass,
                     const std::array<int32_t, KindCount>& weights);
    void UpdateDistance(TSupplyInfo& info, TFaction& faction, int32_t pass);
    void NavalResupply();
    void NavalPool(TFaction& faction, int32_t index, const std::vector<TRegion*>& harbours);
    bool ReachesArea(int32_t regionUID, int32_t area) const;
    void Spoil();
};

// Starts the run from nothing. Recipient lists and totals are built once per run and reused by
// later passes, so leftovers of an earlier run would send supply to stacks and regions as they
// stood then.
void TDistribution::Reset() {
    for (int32_t j = 0; j < Commons.Count(); ++j) {
        TRegionCmn* common = Commons.Get(j);
        common->SupplyInfos.Clear();
        common->SupplyListBuilt = false;
        common->SupplyTotals.fill(0);
        common->SupplyFlow.fill(0);
        if (TStructure* depot = Commons.GetDepot(j)) depot->UpdateActive(true);
    }
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction* faction = factions.Get(f);
        faction->SupplyNetworkGroup = nullptr;
        faction->SupplyNetworkRegions.clear();
    }
}

// The first two turns get fewer passes, but never fewer than one before the multiplication. With a
// setting of 4 and two turns in a row this gives 2 * 2 = 4 passes on the first turn, 3 * 2 = 6 on
// the second and 8 from then on.
int32_t TDistribution::PassCount() const {
    int32_t n = USettings::supNbIter;
    if (World.CurrentTurn == World.FirstTurn)
        n = std::max(1, USettings::supNbIter - 2);
    else if (World.CurrentTurn == World.FirstTurn + 1)
        n = std::max(1, USettings::supNbIter - 1);
    return n * UGlobVar::NumTurnsInRow;
}

// Land passes come first, so the sea transport works with what they left in the harbours, and
// spoilage is applied only to the final stocks.
void TDistribution::Run() {
    Reset();
    const int32_t passes = PassCount();
    for (int32_t t = 1; t <= passes; ++t) {
        LandPass(t);
        if (USettings::FullDebug && USettings::Verbosity_Supp)
            DumpToHostLog(Commons, "Dumping supply stocks after Repartition #" + IntToString(t));
    }
    NavalResupply();
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction* faction = factions.Get(f);
        // The helper stacks exist only to measure paths for the land passes and must not stay in
        // the game. The pointers to them are cleared by THost::MakeSupplyDistribution, which does
        // so even when the run fails.
        if (faction->SupplyNetworkGroup) faction->KillGroup(faction->SupplyNetworkGroup, false);
    }
    if (USettings::FullDebug) DumpToHostLog(Commons, "Dumping supply stocks after Naval Resupply");
    Spoil();
    USettings::Verbosity_Supp = false;
    Host.ProcessMessages();
    UProfiler::ProfilerElapsed(DistributionSlot, "MakeSupplyDistribution", true);
    THost::Log({"Ending MakeSupplyDistribution"});
}

bool TDistribution::IsSource(TRegionCmn& source, TFaction*& faction, TRegion*& record) {
    const int32_t uid = source.UID;
    if (!Commons.CanSendSupply(uid)) return false;
    faction = Commons.GetStructureOwner(uid);
    if (!faction || faction->IsTribal()) return false;
    // A faction that is neither human nor major sends nothing while it is at peace.
    if (!faction->IsHumanOrMajor() && faction->IsAtPeace()) return false;
    // The network is built the first time a faction turns up with an eligible region and then kept
    // for the run. It has to exist before the membership test at the end.
    if (faction->SupplyNetworkRegions.empty()) faction->BuildSupplyNetwork();
    if (!Commons.HasStocks(uid)) return false;
    record = faction->GetRegions().Fetch(uid, true);
    if (!record || record->HasNoNetStock()) return false;
    return faction->IsInSupplyNetwork(uid);
}

// Each faction has one helper stack, which is moved to the source at hand, because the path search
// measures from where it stands. It is created at the first source; without a unit definition or a
// resulting unit the answer is false and LandPass skips the source.
bool TDistribution::PlaceNetworkGroup(TFaction& faction, TRegion& record) {
    if (faction.SupplyNetworkGroup) {
        record.PlaceGroup(faction.SupplyNetworkGroup, false);
        return true;
    }
    const int32_t unitDef = faction.GetSupplyNetworkUnitUID();
    if (unitDef < 0) return false;
    TGroup* group = faction.CreateGroupWithUnit(record.UID, unitDef, false, false);
    if (!group || group->Count() == 0) return false;
    faction.SupplyNetworkGroup = group;
    TUnit* unit = group->GetUnit(0);
    unit->Name = "HostUnit";
    if (unit->Count() > 0) unit->GetSubUnit(0)->ProbeMark = true;
    return true;
}

// Works out who may draw from this source and how much they weigh together. It runs once per
// source and run, and the totals it leaves are the divisor for the shares in DrawRegion and
// DrawGroup.
void TDistribution::ListRecipients(TRegionCmn& source, TFaction& faction) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    Reach.Clear();
    if (defs) defs->GetRegionsList(source.UID, Reach, SourceReach, true, nullptr);
    source.SupplyListBuilt = true;
    // The source's own wants go into the totals although it is never drawn as a recipient, so part
    // of its stock stays at home. With own wants of 10 in a total of 50, about a fifth is not
    // given away in the first pass.
    for (int32_t k = 0; k < KindCount; ++k) source.SupplyTotals[size_t(k)] += Commons.GetStructureWants(source.UID, k);
    for (int32_t i = 0; i < Reach.Count(); ++i) {
        const int32_t uid = Reach.GetValue(i);
        TRegion* record = faction.GetRegions().Find(uid);
        const TRegionCmn* common = Commons.Get(uid);
        // A recipient region needs a record of the faction, a place in its supply network and no
        // block.
        if (!record || !common || !faction.IsInSupplyNetwork(uid) || common->BlockState != 0) continue;
        if (Commons.WantsSupply(uid) && !record->IsBesieged(false, false)) {
            for (int32_t k = 0; k < KindCount; ++k)
                source.SupplyTotals[size_t(k)] += Commons.GetStructureWants(uid, k);
            // Regions and stacks share one member list per region, so the distance has to be
            // measured only once for all of them. LandPass later tells them apart by the size of
            // the UID.
            source.SupplyInfos.Find(uid, true)->Members.AddValue(uid);
        }
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* group = groups.Get(g);
            // Passed over are stacks of other factions, stacks with the reserved name and those
            // without supply units or without free room in them.
            if (group->GetName() == "SupplyDistribution" || group->FactionUID != faction.UID ||
                group->CountSupplyUnits() < 1 || !group->HasSupplyUnitsFreeStorage())
                continue;
            for (int32_t k = 0; k < KindCount; ++k)
                source.SupplyTotals[size_t(k)] += group->GetSupplyUnitsHalfStorage(k);
            source.SupplyInfos.Find(uid, true)->Members.AddValue(group->UID);
        }
    }
}

void TDistribution::LandPass(int32_t pass) {
    for (int32_t j = 0; j < Commons.Count(); ++j) {
        // Lets the host handle its messages once every hundred regions, as a full pass can take
        // long.
        if (j % 100 == 0) Host.ProcessMessages();
        TRegionCmn& source = *Commons.Get(j);
        Trace = IntToString(source.UID) + " " + source.Name;
        TFaction* faction = nullptr;
        TRegion* record = nullptr;
        if (!IsSource(source, faction, record)) continue;
        if (!PlaceNetworkGroup(*faction, *record)) continue;
        // Built at the first pass in which the region qualifies as a source, which need not be
        // pass 1: it may have received its first stock from a neighbour.
        if (!source.SupplyListBuilt) {
            ListRecipients(source, *faction);
            Trace = source.Name + " List created";
        }
        Trace = source.Name + " repartition coef computed";
        PickBag.Clear();
        for (int32_t i = 0; i < source.SupplyInfos.Count(); ++i) {
            const TSupplyInfo* info = source.SupplyInfos.Get(i);
            // Recipients found too far away in an earlier pass are left out here; WithinReach has
            // already taken their weights from the totals. One that is not measured yet has level
            // -1 and stays in.
            if (info->Level > USettings::supMaxDistanceInDays) continue;
            for (int32_t m = 0; m < info->Members.Count(); ++m)
                if (info->Members.GetValue(m) != source.UID) PickBag.Add(info->Members.GetValue(m), 1, false);
        }
        Trace = IntToString(source.UID) + " " + source.Name + " Adding to pick bag";
        // The random order matters, because every delivery shrinks the stock from which the next
        // share is calculated.
        while (PickBag.Count() > 0) {
            const int32_t uid = PickBag.Draw(true, true);
            if (uid > HighestRegionUID)
                DrawGroup(source, *faction, uid, pass);
            else
                DrawRegion(source, *faction, uid, pass);
        }
    }
}

// Sends a region its part of the current stock, in proportion to its wants. With a stock of 100, a
// total of 50 and wants of 10 it gets 20; a second region with the same wants then gets 10 * 80 /
// 50 = 16. The share may exceed the wants when the source is rich.
void TDistribution::DrawRegion(TRegionCmn& source, TFaction& faction, int32_t uid, int32_t pass) {
    TRegion* record = faction.GetRegions().Find(uid);
    TRegionCmn* common = Commons.Get(uid);
    if (!record || !common) {
        UProfiler::WriteLog({"THost.MakeSupplyDistribution: Erroneous logic, trying to get region", uid}, 2);
        return;
    }
    Trace = IntToString(source.UID) + " " + source.Name + " sending toward " + IntToString(uid) + " " + common->Name;
    std::array<int32_t, KindCount> share{}, want{};
    bool any = false;
    for (int32_t k = 0; k < KindCount; ++k) {
        want[size_t(k)] = Commons.GetStructureWants(uid, k);
        const int32_t total = source.SupplyTotals[size_t(k)], stock = Stock(source, k);
        if (total >= 1 && stock >= 1)
            share[size_t(k)] = int32_t(std::nearbyint(double(want[size_t(k)]) * stock / total));
        any = any || share[size_t(k)] >= 1;
    }
    // The distance is checked only when something would be sent, which spares a path search for
    // empty shares.
    if (!any || !WithinReach(source, faction, uid, pass, want)) return;
    for (int32_t k = 0; k < KindCount; ++k) {
        const int32_t q = share[size_t(k)];
        if (q <= 0) continue;
        SetStock(source, k, Stock(source, k) - q);
        // What leaves the source arrives in full, so the sum of both stocks is unchanged, and the
        // two flow counters grow by the same amount.
        SetStock(*common, k, Stock(*common, k) + q);
        source.SupplyFlow[LandSent(k)] += q;
        common->SupplyFlow[LandReceived(k)] += q;
        ForgetPasses();
    }
}

// As for regions, but a stack weighs in with half its storage and cannot take more than its free
// room: a demand of 20 against a stock of 100 and a total of 50 gives 40, cut to 15 if that is all
// the room left.
void TDistribution::DrawGroup(TRegionCmn& source, TFaction& faction, int32_t uid, int32_t pass) {
    TGroup* group = faction.GetGroupByUID(uid, true);
    if (!group) {
        UProfiler::WriteLog({"THost.MakeSupplyDistribution: Erroneous logic, trying to get group", uid}, 2);
        return;
    }
    Trace = source.Name + " sending toward " + IntToString(uid) + " " + group->GetName();
    std::array<int32_t, KindCount> share{}, demand{};
    bool any = false;
    for (int32_t k = 0; k < KindCount; ++k) {
        demand[size_t(k)] = group->GetSupplyUnitsHalfStorage(k);
        const int32_t room = group->GetSupplyUnitsFreeStorage(k);
        const int32_t total = source.SupplyTotals[size_t(k)], stock = Stock(source, k);
        if (total >= 1 && room >= 1 && stock >= 1)
            share[size_t(k)] =
                std::min(int32_t(std::nearbyint(double(demand[size_t(k)]) * stock / total)), room);
        any = any || share[size_t(k)] >= 1;
    }
    if (!any) return;
    const TRegion* region = group->pStartRegion();
    // A stack without a start region is looked up as -1.
    if (!WithinReach(source, faction, region ? region->UID : -1, pass, demand)) return;
    TRegionCmn* common = Commons.Get(group->StartSubSpace);
    for (int32_t k = 0; k < KindCount; ++k) {
        const int32_t q = share[size_t(k)];
        if (q <= 0) continue;
        // GiveSupplyPoints returns what it could not place. Only the points really loaded leave
        // the source and enter the counters, so nothing is lost when a stack takes less than its
        // share.
        const int32_t loaded = q - group->GiveSupplyPoints(k, q, true);
        if (loaded != 0) ForgetPasses();
        SetStock(source, k, Stock(source, k) - loaded);
        source.SupplyFlow[LandSent(k)] += loaded;
        if (common) common->SupplyFlow[LandReceived(k)] += loaded;
    }
}

bool TDistribution::WithinReach(TRegionCmn& source, TFaction& faction, int32_t regionUID, int32_t pass,
                                const std::array<int32_t, KindCount>& weights) {
    TSupplyInfo* info = source.SupplyInfos.Find(regionUID, false);
    if (!info) {
        if (USettings::FullDebug)
            UProfiler::WriteLog({"[FullDebug] THost.MakeSupplyDistribution", "Erroneous logic, SupplyInfo not found",
                                 Trace},
                                2);
        return false;
    }
    UpdateDistance(*info, faction, pass);
    // The level is compared after the update, because transport lost since the last pass may have
    // pushed a recipient beyond the limit.
    if (info->Level <= USettings::supMaxDistanceInDays) return true;
    // The weights leave the totals so that the remaining recipients share the whole stock: if 10
    // of 50 drop out, wants of 10 count for a quarter instead of a fifth.
    for (int32_t k = 0; k < KindCount; ++k) source.SupplyTotals[size_t(k)] -= weights[size_t(k)];
    return false;
}

// Transport by rail or river is open to a faction only up to the pass its stocks support: with 3
// rail passes, rail counts in passes 1 to 3 and is gone from the fourth. The numbers are cached
// until stock moves again.
void TDistribution::UpdateDistance(TSupplyInfo& info, TFaction& faction, int32_t pass) {
    auto found = Passes.find(&faction);
    if (found == Passes.end()) {
        faction.CalcSupplyStocks();
        found = Passes.emplace(&faction, std::make_pair(faction.GetRailSupplyPasses(), faction.GetRiverSupplyPasses()))
                    .first;
    }
    THost::UpdateSupplyDistance(info, found->second.first >= pass, found->second.second >= pass,
                                faction.SupplyNetworkGroup);
}

// True when at least one water region next to the given region belongs to the wanted grand area;
// NavalPool uses this to accept a harbour as a source.
bool TDistribution::ReachesArea(int32_t regionUID, int32_t area) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return false;
    TIntList water;
    defs->GetAdjWaterRegionsList(regionUID, water, true);
    for (int32_t i = 0; i < water.Count(); ++i)
        if (defs->GetGrandAreaUID(water.GetValue(i)) == area) return true;
    return false;
}

void TDistribution::NavalResupply() {
    USettings::Verbosity_Supp = true;
    Host.ProcessMessages();
    THost::Log({"***** Sea Resupplying - Start *****"});
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count() && defs; ++f) {
        TFaction& faction = *factions.Get(f);
        if (faction.IsTribal()) continue;
        Trace = "Naval resupply: faction: " + IntToString(faction.UID) + " " + faction.GetName();
        std::vector<TRegion*> harbours;
        int32_t capitalValue = 0;
        // Operating harbours in the grand area of the capital are collected once per faction and
        // offered to each of its pools. Without a capital the list is empty and only the regions
        // in the faction's own list can be sources.
        if (const TRegion* capital = faction.FindCapitalRgn(capitalValue, true, false)) {
            TList<TStructure> list;
            Commons.GetOwnedHarborsInArea(&list, defs->GetGrandAreaUID(capital->UID), false, &faction);
            for (int32_t h = 0; h < list.Count(); ++h)
                if (TRegion* record = list.Get(h)->GetRegion(); record && record->HarborOperating)
                    harbours.push_back(record);
        }
        // The pools are served one after the other, so a later pool sees the stocks the earlier
        // ones left.
        for (int32_t i = 0; i < faction.CommerceRegions.GetCount(); ++i) NavalPool(faction, i, harbours);
    }
    Host.ProcessMessages();
    THost::Log({"***** Sea Resupplying - End *****"});
}

void TDistribution::NavalPool(TFaction& faction, int32_t index, const std::vector<TRegion*>& harbours) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // From here on capacity is counted in supply points: 3 transport points carry 60.
    int32_t capacity = faction.GetNavalPoolCapacity(index) * PointsPerTransport;
    if (capacity <= 0) return;
    // Kept as the yardstick for the half-pool limit per shipment and for the closing message.
    const int32_t start = capacity;
    const int32_t area = faction.GetNavalPoolArea(index);
    if (area == -1) return;
    const int32_t pool = faction.CommerceRegions.Keys.GetValue(index);
    const TRegionCmn* poolCommon = Commons.Get(pool);
    const std::string poolName = poolCommon ? poolCommon->Name : std::string();
    const TArea* areaDef = UArea::Areas ? UArea::Areas->GetByUID(area) : nullptr;
    const std::string areaName = areaDef ? areaDef->Name : std::string();
    if (USettings::FullDebug)
        THost::Log({"Naval Pool", faction.GetName(), pool, poolName, "can transport up to", capacity, "supply points"});

    PickBag.Clear();
    // A source needs spare stock and a harbour region bordering the pool's area. Its weight is the
    // harbour level plus one, so bigger harbours are drawn more often and one without a level
    // still has a chance.
    auto addSource = [&](TRegion& record) {
        Trace = "Naval resupply: checking sources: " + IntToString(record.UID) + " " + record.GetName();
        if (record.HasNoNetStock() || !ReachesArea(record.UID, area)) return;
        const TStructure* harbour = record.GetHarbor();
        PickBag.Add(record.UID, (harbour ? harbour->Level : 0) + 1, false);
        if (USettings::FullDebug)
            THost::Log({poolName, "is located in", areaName, ", Region", record.UID, record.GetName(),
                        "has harbor & spare supply"});
    };
    TListRegions& records = faction.GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        TRegion& record = *records.Get(r);
        if (record.HarborOperating && record.GetHarbor()) addSource(record);
    }
    for (TRegion* record : harbours) addSource(*record);
    // Leaves before the search for destinations when nothing could be sent or the area is unknown.
    if (PickBag.Count() == 0 || !areaDef || !UArea::Areas) return;

    DestinationBag.Clear();
    std::bitset<256> everyElement;
    everyElement.set(255);
    for (int32_t s = 0; s < areaDef->SubAreas.Count(); ++s) {
        const TArea* sub = UArea::Areas->GetByUID(areaDef->SubAreas.GetValue(s));
        if (!sub || sub->CountLandRegions(false) == 0) continue;
        for (int32_t i = 0; i < sub->Count(); ++i) {
            const int32_t uid = sub->GetValue(i);
            Trace = "Naval resupply: checking destinations: " + IntToString(uid);
            if (!defs->IsRegion(uid) || defs->IsWaterRegion(uid)) continue;
            TRegion* record = records.Fetch(uid, true);
            const TRegionCmn* common = Commons.Get(uid);
            if (!record || !common || !record->HasStructures() || (!record->GetHarbor() && !record->GetDepot()))
                continue;
            const TStructure* exclusive = record->GetStructures().GetExclusive();
            // The destination must be held by this faction, be neither blocked nor without an
            // operating harbour, and have access to the sea.
            if (!exclusive || exclusive->Faction != &faction || common->BlockState != 0 || !record->HarborOperating ||
                !defs->HasAdjSeaAccess(uid))
                continue;
            const int32_t spare = record->GetNetStock(0);
            // A region with spare supply and spare ammunition needs no call; lacking either is
            // enough to go on.
            if (spare >= 1 && record->GetNetStock(1) >= 1) continue;
            // The need is wants plus elements minus spare stock. Wants of 30, 12 elements and a
            // net stock of -5 give 47, or 57 with the bonus; wants of 400 are cut to 256 and give
            // 266. The sum is made in 64 bits so that it cannot overflow before the cap.
            const int32_t call =
                std::min<int64_t>(CallValueCap, int64_t(Commons.GetStructureWants(uid, 0)) +
                                                    record->CountElementsOfTypes(everyElement) - spare) +
                CallValueBonus;
            // A region already in the bag is not added again, which would raise its chance of
            // being drawn.
            if (call > 0 && DestinationBag.CountOf(uid) == 0) {
                DestinationBag.Add(uid, call, true);
                if (USettings::FullDebug)
                    THost::Log({"This region can receive:", uid, common->Name, ",Supply call value:", call});
            }
        }
    }
    static const std::array<const char*, KindCount> FromTexts{"supply from", "ammo from", "fuel from"};
    while (PickBag.Count() > 0 && DestinationBag.Count() > 0 && capacity > 0) {
        const int32_t from = PickBag.Draw(true, false);
        TRegion* source = records.Find(from);
        TRegionCmn* sourceCommon = Commons.Get(from);
        // The net stock is asked again at every draw, since earlier shipments may have used it up.
        if (!source || !sourceCommon || source->HasNoNetStock()) continue;
        const int32_t to = DestinationBag.Draw(true, false);
        // A region may be source and destination at once; such a pairing moves nothing and new
        // ones are drawn.
        if (to == from) continue;
        TRegion* destination = records.Find(to);
        TRegionCmn* destinationCommon = Commons.Get(to);
        if (!destination || !destinationCommon) continue;
        Trace = "Naval resupply: Moving supply: " + IntToString(to) + " " + destinationCommon->Name;
        const int32_t elements = destination->CountElementsOfTypes(everyElement);
        for (int32_t k = 0; k < KindCount; ++k) {
            const int32_t spare = source->GetNetStock(k);
            // The destination's need is raised by a twentieth of the spare stock and limited to
            // that stock. With 100 to spare, wants of 30, 12 elements and a net stock of 10 at the
            // destination, 30 + 12 + 5 - 10 = 37 points are due.
            int64_t q = std::min<int64_t>(int64_t(Commons.GetStructureWants(to, k)) + elements +
                                              spare / PointsPerTransport - destination->GetNetStock(k),
                                          spare);
            // One shipment of one kind takes at most half of the initial capacity, so a pool of 60
            // points cannot spend more than 30 on a single call. The remaining capacity limits it
            // as well.
            q = std::min<int64_t>({q, capacity, start / 2});
            // The amount is negative when the destination already holds more than it needs; stock
            // is never carried back.
            if (q <= 0) continue;
            SetStock(*sourceCommon, k, Stock(*sourceCommon, k) - int32_t(q));
            SetStock(*destinationCommon, k, Stock(*destinationCommon, k) + int32_t(q));
            capacity -= int32_t(q);
            sourceCommon->SupplyFlow[SeaSent(k)] += int32_t(q);
            destinationCommon->SupplyFlow[SeaReceived(k)] += int32_t(q);
            if (USettings::FullDebug)
                THost::Log({"DstRegion", to, destinationCommon->Name, "receiving", int32_t(q), FromTexts[size_t(k)],
                            from, sourceCommon->Name, "Naval Pool at", capacity});
        }
    }
    // The player hears of the pool only when it was used; the message shows what is left of the
    // initial capacity.
    if (capacity < start)
        faction.GetGameEvents().MakeTextEvent("strNPSUsed", pool, SupplyMessageKind, poolName,
                                              IntToString(capacity), IntToString(start), "");
}

void TDistribution::Spoil() {
    for (int32_t j = 0; j < Commons.Count(); ++j) {
        const TRegionCmn* common = Commons.Get(j);
        Trace = "Checking Supply Spoilage: " + IntToString(common->UID) + " " + common->Name;
        Commons.ApplyStockSpoilage(j);
    }
}

// The resupply of the units under the advanced (or the simple) rules.
class TResupply {
public:
    // Advanced selects the rule set for the whole object: it decides how SourceHasStock measures,
    // which serving method DrawCycles calls and how Consequences treats losses.
    TResupply(THost& host, TGameSim& world, bool advanced)
        : Host(host), World(world), Commons(*world.RegionCmns()), Advanced(advanced) {}

    void RunAdvanced();
    void RunSimple();

    // The supply check of one unit: marks it supplied or leaves it unmarked.
    void CheckUnit(TUnit& unit);

private:
    THost& Host;
    TGameSim& World;
    TRegionCmns& Commons;
    bool Advanced;
    TRandomBag Bag;
    // The bag holds indexes into this list, so both are always cleared and refilled together.
    std::vector<TUnit*> Candidates;

    bool CountsAsSupplied(TUnit& unit, TFaction& faction, int32_t region);
    void ShareAll();
    void CheckAll();
    void RecoverFromPillage(int32_t weatherLimit, int32_t chance);
    // Draw cycles of the units of the faction in target that need resupply,
    // served from source; neighbour: source is a neighbour of target.
    void DrawCycles(TRegion& source, TRegion& target, TFaction& faction, bool neighbour);
    bool ServeAdvanced(TRegion& source, TRegion& target, TUnit& unit, bool neighbour);
    bool ServeSimple(TRegion& source, TUnit& unit, bool neighbour);
    bool SourceHasStock(TRegion& source) const;
    void ShareBetweenGroups(bool around);
    void Pillage(TGroup& group, TUnit& unit);
    void SimplePillage();
    void Consequences();
};

// Tells whether a unit is supplied without eating anything. The exemptions are tried in turn:
// tutorial, blocked region, tribal faction, ships in a naval pool region, and last the colonial
// capacity.
bool TResupply::CountsAsSupplied(TUnit& unit, TFaction& faction, int32_t region) {
    if (World.TutorialScenario) return true;
    const TRegionCmn* common = Commons.Get(region);
    if (common && common->BlockState != 0) return true;
    if (faction.IsTribal()) return true;
    if (unit.GetKind() == 2 && Host.NavalPoolRegions.Contains(region, false) &&
        (faction.IsAIControlled() || USettings::OMBHandling != 0 || USettings::rulEconomyMode == 2))
        return true;
    if (USettings::rulColonialMode > 0 && Commons.IsColonialRegion(region)) {
        // Capacity c is the faction's AILevel plus 3 for every city-scape and country-side piece,
        // and d counts the elements of the stacks in its region record. Level 2, one city and two
        // country sides make 11: up to 11 elements are supplied for certain, with 22 there is a
        // chance of 50 percent.
        const int64_t c = int64_t(faction.AILevel) + 3 * int64_t(Commons.CountCityScapes(region)) +
                          3 * int64_t(Commons.CountCountrySide(region));
        int64_t d = 0;
        if (const TRegion* record = faction.GetRegions().Find(region))
            for (int32_t g = 0; g < record->GetGroups().Count(); ++g)
                d += record->GetGroups().Get(g)->CountSubUnits();
        if (c >= d) return true;
        // The roll is made at every call. As CheckUnit comes by several times in a phase, a unit
        // that failed at first may still succeed later.
        return double(c) * 100.0 / double(std::max<int64_t>(1, d)) >= UGlobProc::Dice(100);
    }
    return false;
}

void TResupply::CheckUnit(TUnit& unit) {
    // A marked unit is left alone, so it eats only once per phase however often it is checked.
    if (unit.Supplied == 1) return;
    TFaction* faction = unit.GetFaction();
    const TGroup* group = unit.GetParentGroup();
    if (Advanced && faction && group && CountsAsSupplied(unit, *faction, group->StartSubSpace)) {
        unit.Supplied = 1;
        // Exempt units consume nothing, and tribal ones even receive supplies.
        if (faction->IsTribal())
            for (int32_t k = 0; k < KindCount; ++k) unit.AddSupply(k, TribalSupplies[size_t(k)]);
        ClearUnsuppliedTurns(unit);
        return;
    }
    // A negative excess means the unit cannot cover its needs yet. It stays unmarked and can be
    // checked again after a draw or a sharing.
    if (unit.GetSupExcess(0, true) < 0) return;
    unit.Supplied = 1;
    unit.ConsumeSupply(0);
    ClearUnsuppliedTurns(unit);
}

void TResupply::ShareAll() {
    ForEachGroup(World, [](TFaction&, TGroup& group) { group.ShareSupply(); });
}

void TResupply::CheckAll() {
    ForEachUnit(World, [this](TFaction&, TGroup&, TUnit& unit) { CheckUnit(unit); });
}

// A region marked as pillaged is freed by a roll, unless it is a turn without growth or the
// weather is harsher than the limit. With a chance of 33 per turn and two turns in a row the
// advanced rules roll against 66.
void TResupply::RecoverFromPillage(int32_t weatherLimit, int32_t chance) {
    const TWeather* weather = World.Weather();
    for (int32_t j = 0; j < Commons.Count(); ++j) {
        TRegionCmn* common = Commons.Get(j);
        if (common->Forage != 1) continue;
        if (weather && (weather->IsNoGrowthTurn(j, World.CurrentTurn) || weather->GetWeatherHarshness(j) > weatherLimit))
            continue;
        if (UGlobProc::Dice(100) > chance) continue;
        common->Forage = 0;
        if (USettings::FullDebug) THost::Log({"Region", common->Name, "recovered from pillage"});
    }
}

bool TResupply::SourceHasStock(TRegion& source) const {
    if (!Advanced) return source.GetAvailableSupply() > 0;
    const TRegionCmn* common = source.GetCmn();
    // The missing region data is caught here; ServeAdvanced relies on it and uses the source's
    // data without a check.
    return common && HasAnyStock(*common);
}

// Fills the unit with every kind as far as its room and the source's stock allow. The result is
// false when nothing could be taken, which lets DrawCycles come to an end.
bool TResupply::ServeAdvanced(TRegion& source, TRegion& target, TUnit& unit, bool neighbour) {
    TRegionCmn* common = source.GetCmn();
    TRegionCmn* targetCommon = target.GetCmn();
    bool served = false;
    for (int32_t k = 0; k < KindCount; ++k) {
        // Ammunition from a neighbouring region goes only to units of kind 0; the other kinds must
        // find it in their own region.
        if (neighbour && k == 1 && unit.GetKind() != 0) continue;
        const int32_t room = unit.GetTotalSuppliesStorage(k) - unit.GetTotalCurrentSupplies(k);
        const int32_t q = std::min(room, Stock(*common, k));
        if (q <= 0) continue;
        unit.AddSupply(k, q);
        SetStock(*common, k, Stock(*common, k) - q);
        served = true;
        // Only supply that crosses a region border counts as flow; drawing from the own region
        // leaves the counters alone.
        if (neighbour) {
            common->SupplyFlow[LandSent(k)] += q;
            if (targetCommon) targetCommon->SupplyFlow[LandReceived(k)] += q;
        }
    }
    return served;
}

bool TResupply::ServeSimple(TRegion& source, TUnit& unit, bool neighbour) {
    // A point from the country side marks the unit as foraging; a point
    // from a structure does not take the mark away.
    if (!source.ConsumeLocalSupply(1)) unit.Foraging = true;
    // One point taken from the region gives the unit five points of supply, plus two of ammunition
    // where the source has a suitable structure.
    unit.AddSupply(0, SimpleSupplyPoints);
    if (source.HasAmmoResupplyStructure() && (!neighbour || unit.GetKind() == 0))
        unit.AddSupply(1, SimpleAmmoPoints);
    return true;
}

// Serves the needy units in random order, cycle after cycle. It stops when the source is empty,
// when a whole cycle served nobody, or after 100 cycles.
void TResupply::DrawCycles(TRegion& source, TRegion& target, TFaction& faction, bool neighbour) {
    const bool besieged = neighbour && target.IsBesieged(false, false);
    bool served = true;
    for (int32_t cycle = 0; cycle < MaxDrawCycles && served && SourceHasStock(source); ++cycle) {
        served = false;
        Bag.Clear();
        Candidates.clear();
        const TListGroups& groups = target.GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* group = groups.Get(g);
            // Supply from a neighbouring region does not get through to stacks inside a besieged
            // city; those outside are still served.
            if (group->GetFaction() != &faction || (besieged && group->InCity != 0)) continue;
            for (int32_t u = 0; u < group->Count(); ++u) {
                TUnit* unit = group->GetUnit(u);
                if (!unit->NeedsSupply()) continue;
                Bag.Add(int32_t(Candidates.size()), 1, false);
                Candidates.push_back(unit);
            }
        }
        while (Bag.Count() > 0 && SourceHasStock(source)) {
            TUnit& unit = *Candidates[size_t(Bag.Draw(true, true))];
            // Tested again at the draw, because serving others since the list was made may have
            // changed what the unit needs.
            if (!unit.NeedsSupply()) continue;
            if (Advanced ? ServeAdvanced(source, target, unit, neighbour) : ServeSimple(source, unit, neighbour))
                served = true;
            // Checked right after the draw, so a unit that now has enough eats at once. That
            // empties part of its storage, and a later cycle can fill it up again.
            CheckUnit(unit);
        }
    }
}

// Stacks with supply units hand out their surplus, kind by kind. The giver's floor is higher for
// stacks around it (51) than in its own region (26), so supply units keep a larger reserve when
// serving neighbours.
void TResupply::ShareBetweenGroups(bool around) {
    const int32_t giverFloor = around ? GiverFloorAround : GiverFloorOwnRegion;
    std::vector<TGroup*> candidates;
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        for (int32_t k = 0; k < KindCount; ++k)
            for (int32_t g = 0; g < faction.Count(); ++g) {
                TGroup& giver = *faction.Get(g);
                if (giver.CountSupplyUnits() == 0 || giver.GetSupplyUnitsStorage(k) <= 0) continue;
                const int32_t region = giver.StartSubSpace;
                candidates.clear();
                if (around) {
                    Commons.GetGroupsAround(candidates, region, true, -1, 1);
                } else if (const TRegionCmn* common = Commons.Get(region)) {
                    for (int32_t h = 0; h < common->Groups.Count(); ++h) candidates.push_back(common->Groups.Get(h));
                }
                auto givesNoMore = [&] {
                    return giver.GetSupplyUnitsStock(k) < 1 || giver.GetSupplyPercent(k) < giverFloor;
                };
                // Starts at 1 only to enter the loop. It ends when a full round over the
                // candidates moved nothing or the giver has reached its floor.
                int32_t moved = 1;
                while (moved > 0 && !givesNoMore()) {
                    moved = 0;
                    for (TGroup* taker : candidates) {
                        if (taker == &giver || !taker->HasFreeStorage(k)) continue;
                        TFaction* takerFaction = taker->GetFaction();
                        if (!takerFaction || !faction.CanShareSupplyWith(takerFaction) ||
                            taker->GetSupplyPercent(k) > ReceiverCeiling)
                            continue;
                        if (around) {
                            if (taker->GetKind() == 2) continue;
                            const TRegion* record = takerFaction->GetRegions().Find(taker->StartSubSpace);
                            // Outside the giver's region the taker's faction must hold enough
                            // control over the ground where the taker stands.
                            if (!record || record->GetFriendlyControl() < FriendlyControlNeeded) continue;
                            // A besieged stack can be reached from around only through an
                            // operating harbour, and not by a giver of kind 0.
                            if (taker->IsBesieged() && (giver.GetKind() == 0 || !record->HarborOperating)) continue;
                        } else if (taker->IsBesieged() && giver.InCity == 0) {
                            // Within the same region a besieged stack is helped only by a giver
                            // that is inside the city too.
                            continue;
                        }
                        // Five points at a time go round the candidates, so the surplus is spread
                        // instead of filling the first stack in the list.
                        moved += giver.TransferSupplyPoints(*taker, k, true, PointsPerTransfer);
                        if (givesNoMore()) break;
                    }
                }
            }
    }
}

// A last chance for an unmarked unit to live off the land, and the moment when a region may become
// pillaged. It works on land regions only, and only after the final supply check.
void TResupply::Pillage(TGroup& group, TUnit& unit) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t region = group.StartSubSpace;
    if (!defs || !defs->IsRegion(region) || defs->IsWaterRegion(region)) return;
    TRegionCmn* common = Commons.Get(region);
    TFaction* faction = group.GetFaction();
    TRegion* record = faction ? faction->GetRegions().Find(region) : nullptr;
    if (!common || !record) return;
    const bool full = unit.HasAttribute("*fullpillage*");
    bool pillages = full || unit.HasAttribute("*pillage*");
    // A supplied unit that does not plunder has nothing more to do here.
    if (unit.IsSupplied() && !pillages) return;
    const int32_t level = record->GetSupplyLevel();
    if (!unit.IsSupplied()) {
        // At level 4 a roll of up to 40 marks the unit as supplied. Its own stores are not
        // touched, and at level 0 there is nothing to find.
        if (level > 0 && std::min(ForageChanceCap, ForageChancePerLevel * level) >= UGlobProc::Dice(100))
            unit.Supplied = 1;
        // An unsupplied unit counts as pillaging even when its foraging failed.
        pillages = true;
    }
    if (!pillages || common->Forage == 1) return;
    // A full pillager skips the roll and ruins the region for certain.
    if (!full) {
        int32_t a = level;
        if (World.LoyaltyRule) a += record->GetCurrentLoyalty() / PillageLoyaltyDivisor;
        // Supply level and loyalty protect the region. With a pillage chance of 60, level 2 and
        // loyalty 50 under the loyalty rule, 60 / (2 + 5 + 4) is about 5.45, so a roll of 5
        // pillages and a roll of 6 does not.
        if (double(group.GetPillageChance()) / double(a + PillageBase) < UGlobProc::Dice(100)) return;
    }
    common->Forage = 1;
}

void TResupply::Consequences() {
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        // Stacks and, below, units are walked backwards because both can be removed on the way.
        for (int32_t g = faction.Count() - 1; g >= 0; --g) {
            TGroup* group = faction.Get(g);
            const int32_t region = group->StartSubSpace;
            // Asked before the losses: once its units are deleted the stack can no longer be
            // trusted to tell whether it stood under siege.
            const bool besieged = group->IsBesieged();
            TRegion* record = faction.GetRegions().Find(region);
            // Set from the first unsupplied unit on and not reset within the stack; it also
            // decides on the partial supply message at the end.
            bool unmarkedMet = false;
            for (int32_t u = group->Count() - 1; u >= 0; --u) {
                TUnit* unit = group->GetUnit(u);
                if (unit->IsSupplied()) {
                    ClearUnsuppliedTurns(*unit);
                } else {
                    unmarkedMet = true;
                    const int32_t lost = unit->ApplySupplyLoss(record);
                    if (Advanced && lost > 0)
                        faction.GetGameEvents().MakeTextEvent("strUnSupplyHits", region, SupplyMessageKind,
                                                              unit->GetName(), IntToString(lost), "", "");
                }
                // Under the advanced rules, units met before the first unsupplied one are not
                // searched for destroyed elements; the simple rules search every unit.
                if (Advanced && !unmarkedMet) continue;
                // The cause is set around the removal, so that losses recorded in RemoveDestroyed
                // carry it, and changed before the events are posted.
                if (Advanced) faction.LossCause = 4;
                const int32_t left = unit->RemoveDestroyed(true);
                if (left == 1 || left == 2) {
                    // The leader's model has to be registered while the unit still exists.
                    faction.RegisterLeaderModel(unit);
                    group->DeleteUnit(unit, Advanced);
                    group->Update(4);
                }
                if (Advanced) {
                    faction.LossCause = 6;
                    faction.PostLossEvents();
                }
            }
            // A stack that lost all its units is reported first and then removed, as the event
            // needs its name. If it was besieged the siege is marked as ended, and the region is
            // refreshed last.
            if (group->Count() == 0) {
                faction.GetGameEvents().MakeDeadNoSupplyEvent(group->GetName(), region);
                if (besieged)
                    if (TRegionCmn* common = Commons.Get(region)) common->SiegeEnded = 1;
                faction.KillGroup(group, false);
                Commons.Update(region, 16);
            } else if (!group->GetUnit(0)->IsSupplied()) {
                // The first unit speaks for the stack: if it is unsupplied the whole stack is
                // reported as out of supply, otherwise one unsupplied unit further on gives the
                // partial message.
                faction.GetGameEvents().MakeOutOfSupplyEvent(group->GetName(), region);
            } else if (unmarkedMet) {
                faction.GetGameEvents().MakePartialSupplyEvent(group->GetName(), region);
            }
        }
    }
}

// Units first eat what they carry, then stocks are drawn, then stacks share, and only then comes
// the final check. Pillage follows, so that only units still without supply have to forage, and
// the losses come last because they depend on all the marks.
void TResupply::RunAdvanced() {
    ForEachUnit(World, [this](TFaction&, TGroup&, TUnit& unit) {
        unit.Supplied = 0;
        CheckUnit(unit);
    });
    ShareAll();
    RecoverFromPillage(1, RecoveryChance * UGlobVar::NumTurnsInRow);
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        TListRegions& records = faction.GetRegions();
        // Every region serves its own units before the second loop sends anything to neighbours,
        // so a region is not drained by others first.
        for (int32_t r = 0; r < records.Count(); ++r)
            if (TRegion& record = *records.Get(r); record.HasAnyStock(true)) DrawCycles(record, record, faction, false);
        for (int32_t r = 0; r < records.Count(); ++r) {
            TRegion& record = *records.Get(r);
            if (!record.HasAnyStock(true)) continue;
            record.BuildNeighbourList(false);
            record.SortListLinks(WheeledMoveType);
            // The list is copied, so the loop does not depend on the region's own list staying
            // unchanged while units are served.
            const std::vector<TRegion*> neighbours = record.Neighbours;
            for (TRegion* neighbour : neighbours)
                if (neighbour && !neighbour->HasSupplyStock(true) &&
                    neighbour->GetFriendlyControl() >= FriendlyControlNeeded)
                    DrawCycles(record, *neighbour, faction, true);
        }
    }
    ShareBetweenGroups(false);
    ShareBetweenGroups(true);
    ShareAll();
    CheckAll();
    ForEachUnit(World, [this](TFaction&, TGroup& group, TUnit& unit) { Pillage(group, unit); });
    ShareAll();
    Consequences();
}

// The region's level must be above 0, which also keeps the division below valid. Under the simple
// rules a unit pillages when it foraged or has one of the two abilities.
void TResupply::SimplePillage() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TListRegions& records = factions.Get(f)->GetRegions();
        for (int32_t r = 0; r < records.Count(); ++r) {
            TRegion& record = *records.Get(r);
            const int32_t level = record.GetSupplyLevel();
            TRegionCmn* common = record.GetCmn();
            if (level == 0 || !common || !defs || !defs->IsRegion(record.UID) || defs->IsWaterRegion(record.UID))
                continue;
            const TListGroups& groups = record.GetGroups();
            for (int32_t g = 0; g < groups.Count(); ++g) {
                TGroup& group = *groups.Get(g);
                for (int32_t u = 0; u < group.Count(); ++u) {
                    TUnit& unit = *group.GetUnit(u);
                    if (!unit.Foraging && !unit.HasAttribute("*pillage*") && !unit.HasAttribute("*fullpillage*"))
                        continue;
                    // Without the loyalty rule, or with loyalty of 75 and more, the region is
                    // spared.
                    if (!World.LoyaltyRule || record.GetCurrentLoyalty() >= SimplePillageLoyalty) continue;
                    // A richer region is harder to exhaust: a pillage chance of 60 at level 3
                    // leaves 20 percent per unit.
                    if (UGlobProc::Dice(100) > double(group.GetPillageChance()) / level) continue;
                    common->Forage = 1;
                    if (USettings::FullDebug) THost::Log({"Region", common->Name, "is pillaged"});
                }
            }
        }
    }
}

// The same course as the advanced run, but drawing on available supply points instead of stocks
// and without the sharing between stacks.
void TResupply::RunSimple() {
    ForEachUnit(World, [this](TFaction&, TGroup&, TUnit& unit) {
        unit.Supplied = 0;
        CheckUnit(unit);
    });
    ShareAll();
    TFactions& factions = *World.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        TListRegions& records = faction.GetRegions();
        for (int32_t r = 0; r < records.Count(); ++r)
            if (TRegion& record = *records.Get(r); record.GetAvailableSupply() > 0)
                DrawCycles(record, record, faction, false);
        for (int32_t r = 0; r < records.Count(); ++r) {
            TRegion& record = *records.Get(r);
            if (record.GetAvailableSupply() <= 0) continue;
            record.BuildNeighbourList(false);
            record.SortListLinks(WheeledMoveType);
            const std::vector<TRegion*> neighbours = record.Neighbours;
            for (TRegion* neighbour : neighbours)
                if (neighbour && neighbour->GetFriendlyControl() >= FriendlyControlNeeded &&
                    neighbour->GetAvailableSupply() < 1)
                    DrawCycles(record, *neighbour, faction, true);
        }
    }
    ShareAll();
    CheckAll();
    ShareAll();
    Consequences();
    // Recovery is rolled before the new pillaging, so a region ruined now cannot recover within
    // the same phase.
    RecoverFromPillage(0, RecoveryChance);
    SimplePillage();
}

} // namespace USupplyPhases

void THost::UpdateSupplyDistance(TSupplyInfo& info, bool rail, bool river, TGroup* networkGroup) {
    using namespace USupplyPhases;
    // Level -1 means never measured. A known distance stays valid as long as neither kind of
    // transport has changed.
    if (info.Level != -1 && info.Rail == rail && info.River == river) return;
    // Except under supply rule 3 a known distance is only scaled, which avoids a new path search.
    // It never becomes shorter this way: transport that comes back is noted but leaves the level
    // as it is.
    if (info.Level != -1 && USettings::rulSupply != 3) {
        if (info.Level != NoPathCost && info.Rail && !rail) info.Level = info.Level * RailLostPercent / 100;
        if (info.Level != NoPathCost && info.River && !river) info.Level = info.Level * RiverLostPercent / 100;
        info.Rail = rail;
        info.River = river;
        return;
    }
    info.Rail = rail;
    info.River = river;
    info.Level = NoPathCost;
    // Without a helper element nothing can be measured, and the entry keeps the cost of no path.
    if (!networkGroup || networkGroup->Count() == 0 || networkGroup->GetUnit(0)->Count() == 0) return;
    TSubUnit* element = networkGroup->GetUnit(0)->GetSubUnit(0);
    // The marks must be on the element before the search, so that it measures with the transport
    // available in this pass.
    element->RailMark = rail;
    element->RiverMark = river;
    if (networkGroup->PathExists(info.Key, true, false, true)) info.Level = networkGroup->GetPathCost(true, 0, nullptr);
}

bool THost::RenewSimpleSupply() {
    if (USettings::rulSupply != 1 || !GameSim) return true;
    return PhaseFrame("RenewSimpleSupply", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TListRegions& records = factions.Get(f)->GetRegions();
            for (int32_t r = 0; r < records.Count(); ++r) records.Get(r)->ResetSupplyCaches();
        }
    });
}

// Applies only when the stock rules are on and the turn fits the supply frequency. When the
// guarded call fails the result is false and the closing log line is not written.
bool THost::CheckSupplyProduction() {
    if (USettings::rulSupply <= 1 || USettings::rulSupplyFrequency <= 0 ||
        !FrequencyIsRight(USettings::rulSupplyFrequency) || !GameSim || !GameSim->RegionCmns())
        return true;
    TRegionCmns& commons = *GameSim->RegionCmns();
    const bool dump = USettings::FullDebug && USettings::Verbosity_Supp;
    Log({"Starting CheckSupplyProduction"});
    if (dump) USupplyPhases::DumpToHostLog(commons, "Dumping initial supply stocks before production");
    if (!UProfiler::GuardedCall("THost.CheckSupplyProduction", [&] {
            commons.AddProductionsToStocks();
            if (dump) USupplyPhases::DumpToHostLog(commons, "Dumping initial supply stocks after production");
        }, 2))
        return false;
    ProcessMessages();
    Log({"Ending CheckSupplyProduction"});
    return true;
}

bool THost::MakeSupplyDistribution(int32_t) {
    if (USettings::rulSupply <= 1 || USettings::rulSupplyFrequency <= 0 ||
        !FrequencyIsRight(USettings::rulSupplyFrequency) || !GameSim || !GameSim->RegionCmns())
        return true;
    Log({"Starting MakeSupplyDistribution"});
    UProfiler::ProfilerStart(USupplyPhases::DistributionSlot);
    if (GameSim->TutorialScenario) return true;
    std::string trace;
    USupplyPhases::TDistribution run(*this, *GameSim, trace);
    // The trace lives outside the run, so the last region or stack worked on can still be logged
    // when the run breaks off.
    const bool done = UProfiler::GuardedCall("THost.MakeSupplyDistribution", [&] { run.Run(); }, 2,
                                             [&] { return TLogValues{trace}; });
    // Done after success and failure alike, so no faction keeps a pointer to a removed helper
    // stack or an outdated network.
    TFactions& factions = *GameSim->Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        factions.Get(f)->SupplyNetworkGroup = nullptr;
        factions.Get(f)->SupplyNetworkRegions.clear();
    }
    return done;
}

bool THost::CheckSupplyDecay() {
    if (!USettings::rulSupplyDecay || USettings::rulSupplyFrequency <= 0 ||
        !FrequencyIsRight(USettings::rulSupplyFrequency) || !GameSim || !GameSim->RegionCmns())
        return true;
    return PhaseFrame(
        "CheckSupplyDecay",
        [this] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            TFactions& factions = *GameSim->Factions();
            for (int32_t j = 0; j < commons.Count(); ++j) {
                TRegionCmn& common = *commons.Get(j);
                // The percentage depends on the region, so the value stored in each faction is
                // reset to -1 for every region and then worked out at most once per faction by
                // percentOf, unless the result itself is -1.
                for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->SupplyDecayPerc = -1;
                auto percentOf = [&](TFaction& faction) {
                    if (faction.SupplyDecayPerc == -1)
                        faction.SupplyDecayPerc = commons.CalcSupplyDecayPerc(j, 0, &faction);
                    return faction.SupplyDecayPerc;
                };
                for (int32_t g = 0; g < common.Groups.Count(); ++g) {
                    TGroup* group = common.Groups.Get(g);
                    TFaction* faction = group->GetFaction();
                    if (!faction) continue;
                    if (const int32_t percent = percentOf(*faction); percent != 0) group->ApplySupplyDecay(percent, 0);
                }
                if (TFaction* owner = commons.GetStructureOwner(j)) {
                    const int32_t stock = common.GetSupplyStock();
                    // The loss of the region's stock grows with the turns played in a row: 200
                    // points at 5 percent over two turns lose 20 and leave 180.
                    const double loss = double(stock) * percentOf(*owner) / 100.0 * UGlobVar::NumTurnsInRow;
                    common.SetSupplyStock(int32_t(int64_t(stock) - int64_t(std::nearbyint(loss))));
                }
            }
        },
        [] { return TLogValues{"ExportStep:"}; });
}

bool THost::CheckAdvResupplyUnits() {
    if (USettings::rulSupply <= 1 || USettings::rulSupplyFrequency <= 0 ||
        !FrequencyIsRight(USettings::rulSupplyFrequency) || !GameSim || !GameSim->RegionCmns())
        return true;
    return PhaseFrame("CheckAdvResupplyUnits",
                      [this] { USupplyPhases::TResupply(*this, *GameSim, true).RunAdvanced(); });
}

// The counterpart of CheckAdvResupplyUnits: this one runs only under supply rule 1 and the other
// only above it, so the units are resupplied by at most one of them.
bool THost::CheckUnitsSupply() {
    if (USettings::rulSupply != 1 || !GameSim || !GameSim->RegionCmns()) return true;
    return PhaseFrame("CheckUnitsSupply", [this] { USupplyPhases::TResupply(*this, *GameSim, false).RunSimple(); });
}
