// Small engine routines many AI steps share: harbour values of a region, the
// hostile force standing in it, the threat and enemy owner values of a
// theater, the picks of a theater's special regions, the force committed to
// a region by the stacks' agendas and the sea tests of the fleets.
#include "ai/UAIEngine.h"

#include "ai/UAIAgenda.h"
#include "ai/UAIFactionGuide.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace UAIShared {

// Two decimals for logs and dump rows, so 1.5 reads "1.50". snprintf cuts the text at 31
// characters, which a very large value reaches.
std::string Fixed2(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Text already as wide as the column, or wider, comes back unchanged and pushes the rest of its
// row to the right. The width counts bytes, so a name with multi-byte characters gets fewer blanks
// than it appears to need.
std::string PadRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// False also while the region definitions are not loaded, so loops that filter with it then skip
// every region instead of failing.
bool IsLand(int32_t regionUID) { return URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(regionUID); }

bool IsRegion(int32_t regionUID) { return URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsRegion(regionUID); }

} // namespace UAIShared

namespace {

using UAIShared::IsLand;

// A gathering region without open coast keeps a third of its value.
constexpr int32_t NoOpenCoastPct = 33;

const TRegionDefs* Defs() { return URegionDefs::RegionDefs; }

// The land region of the list (records created) whose field is highest,
// strictly above the best so far from 0; nothing when none is above 0.
template <class TField>
TRegion* PickMaxOf(TFaction& faction, const TIntList& regions, TField field) {
    // Ties keep the earlier region of the list: with fields 4, 7, 7 the second entry wins.
    // Reordering the list can therefore change the pick.
    TRegion* best = nullptr;
    int32_t bestValue = 0;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const int32_t uid = regions.GetValue(r);
        if (!IsLand(uid)) continue;
        TRegion* region = faction.GetRegions().Fetch(uid, true);
        if (region && field(*region) > bestValue) {
            best = region;
            bestValue = field(*region);
        }
    }
    return best;
}

} // namespace

void TAIEngine::CalcHarborValues(TFaction& faction, const TRegion& region, int32_t& hostile, int32_t& friendly) {
    // Both results are zeroed first because each early return below leaves them as the answer: a
    // region in block state 1 or 2, or without a harbour, counts 0 for both sides.
    hostile = friendly = 0;
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    const TRegionCmn* cmn = cmns.Get(region.UID);
    if (!cmn || cmn->BlockState == 1 || cmn->BlockState == 2) return;
    const TStructure* harbor = cmns.GetHarbor(region.UID);
    if (!harbor) return;
    if (const TStructure* dockable = cmns.GetDockableHarbor(&faction, region.UID)) friendly = dockable->Level;
    // The hostile level is tested apart from the friendly one and needs a harbour with a faction
    // set that is an enemy. A harbour that is neither dockable for the faction nor held by an
    // enemy leaves both values at 0.
    if (harbor->Faction && harbor->Faction->IsEnemyOf(&faction)) hostile = harbor->Level;
}

// Sums threat weighted by value, so the AIValue of the regions must be set before the call, as
// PrepareLandTheater does. Threat 250 in a region of value 30 adds 75.
int32_t TAIEngine::CalcInitialThreat(TFaction& faction, TArea& theater) {
    int64_t sum = 0;
    // Each region is rounded on its own before it is added, so the total can differ a little from
    // one rounding of the whole sum. Regions without a record add nothing.
    for (int32_t r = 0; r < theater.ExtraRegions.Count(); ++r)
        if (const TRegion* region = faction.GetRegions().Find(theater.ExtraRegions.GetValue(r)))
            sum += int64_t(std::nearbyint(double(region->AIThreat) * region->AIValue / 100.0));
    return int32_t(sum);
}

int32_t TAIEngine::CalcAvgEnemyOwnerVal(TFaction& faction, TArea& theater) {
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t r = 0; r < theater.ExtraRegions.Count(); ++r) {
        const int32_t uid = theater.ExtraRegions.GetValue(r);
        const TRegion* region = faction.GetRegions().Find(uid);
        // The same three tests stand in CalcEnemyOwnerVal. Keep them alike, or the average and the
        // total filtered by it would cover different regions.
        if (!region || !IsLand(uid) || !faction.IsAtWarWith(cmns.GetController(uid))) continue;
        sum += region->AIOwnVal;
        ++count;
    }
    // The divisor is at least 1, so a theater without enemy land gives 0 rather than a division by
    // zero. The division drops the fraction: 100 over 3 regions gives 33.
    return int32_t(sum / std::max(1, count));
}

int32_t TAIEngine::CalcEnemyOwnerVal(TFaction& faction, TArea& theater, int32_t discardPct) {
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    // An average of 0 is raised to 1, which keeps the discard limit above 0 for a positive
    // percentage.
    const int32_t average = std::max(1, CalcAvgEnemyOwnerVal(faction, theater));
    int64_t sum = 0;
    for (int32_t r = 0; r < theater.ExtraRegions.Count(); ++r) {
        const int32_t uid = theater.ExtraRegions.GetValue(r);
        const TRegion* region = faction.GetRegions().Find(uid);
        if (!region || !IsLand(uid) || !faction.IsAtWarWith(cmns.GetController(uid))) continue;
        // The limit itself is discarded too: with an average of 200 and 15 percent it is 30, so a
        // region worth 30 is dropped and one worth 31 is added in full. Comparing as doubles keeps
        // the fraction of the limit.
        if (double(region->AIOwnVal) > double(discardPct) * average / 100.0) sum += region->AIOwnVal;
    }
    if (USettings::FullDebug)
        Log({theater.Name, "Avg EnemyOwnerVal:", average, "Total EnemyOwnerVal:", int64_t(sum), "Discard %:",
             discardPct});
    return int32_t(sum);
}

TRegion* TAIEngine::PickMaxNeedRegion(TFaction& faction, const TIntList& regions) {
    return PickMaxOf(faction, regions, [](const TRegion& r) { return r.AINeed; });
}

// Here the theater itself is the list that is searched, while the need and pick searches go
// through ExtraRegions. The region found may therefore be one that those two do not look at.
TRegion* TAIEngine::PickMaxValRegion(TFaction& faction, TArea& theater) {
    return PickMaxOf(faction, theater, [](const TRegion& r) { return r.AIValue; });
}

TRegion* TAIEngine::PickMaxPickRegion(TFaction& faction, TArea& theater) {
    return PickMaxOf(faction, theater.ExtraRegions, [](const TRegion& r) { return r.AITargetValue; });
}

// Works down three levels: the best scored region under an allied controller, then the highest
// pick or value region that is not besieged, then the first overlapping theater. Null means that
// all of them failed.
TRegion* TAIEngine::PickHQRegion(TFaction& faction, TArea& theater, bool overlap) {
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    // 1.
    int32_t capitalValue = 0;
    // The capital's score is multiplied by capitalValue below, so if it stays 0 the capital scores
    // 0 and cannot win the first level.
    const TRegion* capital = faction.FindCapitalRgn(capitalValue, false, false);
    TRegion* best = nullptr;
    double bestScore = 0;
    for (int32_t r = 0; r < theater.ExtraRegions.Count(); ++r) {
        const int32_t uid = theater.ExtraRegions.GetValue(r);
        if (!IsLand(uid)) continue;
        const TFaction* controller = cmns.GetController(uid);
        if (!controller || !faction.IsAllyOf(controller)) continue;
        // Only a region inside the LandPassable table can be refused by it. One beyond the end of
        // the table passes this test.
        if (uid >= 0 && size_t(uid) < LandPassable.size() && !LandPassable[size_t(uid)]) continue;
        TRegion* region = faction.GetRegions().Fetch(uid, true);
        if (!region) continue;
        // The smaller of threat and own power, plus the root of the threat times the pick value.
        // Threat 100, own power 40 and pick value 6 give 40 + 10 * 6 = 100. Negative threat is
        // raised to 0 before the root, which would otherwise yield NaN.
        double score = std::min(region->AIThreat, region->AIOwnPower) +
                       std::nearbyint(std::sqrt(double(std::max(0, region->AIThreat))) * region->AITargetValue);
        if (region == capital) score = std::nearbyint(score * capitalValue);
        if (score > bestScore) {
            best = region;
            bestScore = score;
        }
    }
    if (best) return best;
    // 2.
    if (TRegion* pick = PickMaxPickRegion(faction, theater); pick && !pick->IsBesieged(false, false)) return pick;
    if (TRegion* value = PickMaxValRegion(faction, theater); value && !value->IsBesieged(false, false)) return value;
    if (!overlap || theater.OverlapTheaters.empty()) return nullptr;
    // Passing false for overlap limits the search to one step. Two theaters that overlap each
    // other would otherwise call back and forth without end.
    return PickHQRegion(faction, *theater.OverlapTheaters.front(), false);
}

TRegion* TAIEngine::PickNavalGatherRegion(TFaction& faction, TArea& theater) {
    const TRegionDefs* defs = Defs();
    if (!defs) return nullptr;
    TRegion* best = nullptr;
    // Starting from -1 lets a region worth 0 be chosen when it passes the harbour and blockade
    // tests. Null is returned when no region does better than -1.
    int32_t bestValue = -1;
    TIntList water;
    for (int32_t r = 0; r < theater.ExtraRegions.Count(); ++r) {
        const int32_t uid = theater.ExtraRegions.GetValue(r);
        if (!IsLand(uid)) continue;
        TRegion* region = faction.GetRegions().Fetch(uid, true);
        if (!region || !region->IsFreeOfBlockade() || !region->HasDockableHarbor()) continue;
        int32_t value = region->AIValue + region->AIOwnPower;
        defs->GetAdjWaterRegionsList(uid, water, false);
        bool openCoast = false;
        for (int32_t w = 0; w < water.Count() && !openCoast; ++w) {
            const TTerrainDef* terrain = defs->GetTerrainDef(water.GetValue(w));
            const int32_t kind = terrain ? terrain->Kind : -1;
            // One adjacent water region of these terrain kinds is enough, and the loop stops
            // there. A region without a terrain definition has kind -1 and does not count.
            openCoast = kind == 1 || kind == 2 || kind == 13;
        }
        // The cut only lowers the rank and does not exclude: 90 becomes 30, which still beats an
        // open coast worth 29.
        if (!openCoast) value = int32_t(std::nearbyint(double(value) * NoOpenCoastPct / 100.0));
        if (value > bestValue) {
            best = region;
            bestValue = value;
        }
    }
    return best;
}

int32_t TAIEngine::CalcEnemyPresence(TFaction& faction, int32_t regionUID) {
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    const TRegionCmn* cmn = cmns.Get(regionUID);
    if (FullyAtPeace || !cmn || cmn->BlockState == 1 || cmn->BlockState == 2) return 0;
    // The weather matters only for the sight test below, so -1 stands in when fog of war is off or
    // there is no weather object.
    const int32_t weather =
        USettings::FoWActivated && GameSim->Weather() ? GameSim->Weather()->GetWeather(regionUID) : -1;
    double sum = 0;
    for (int32_t g = 0; g < cmn->Groups.Count(); ++g) {
        TGroup* group = cmn->Groups.Get(g);
        if (!faction.IsAtWarWith(group->GetFaction())) continue;
        if (USettings::FoWActivated && !group->IsSeenBy(&faction, weather)) continue;
        int64_t power = 0;
        // Only units of kind 0 add power, so a group made of other kinds alone counts 0 whatever
        // its leader is worth.
        for (int32_t u = 0; u < group->Count(); ++u)
            if (TUnit* unit = group->Get(u); unit->GetKind() == 0) power += unit->GetPower();
        TSubUnit* leader = group->GetLeader();
        // The leader's value works as a percentage: power 50 under a leader of 120 counts 60.
        // Fractions are kept until the return, so those of several groups can add up.
        sum += leader ? double(power) * leader->GetLeaderValue() / 100.0 : double(power);
    }
    return int32_t(std::nearbyint(sum));
}

int64_t TAIEngine::GetAgendaPowerInRegion(TFaction& faction, int32_t regionUID, bool away, bool here, int32_t kind,
                                          int32_t measure, const TAgendaKinds& kinds) {
    int64_t sum = 0;
    for (int32_t g = 0; g < faction.Count(); ++g) {
        TGroup& stack = *faction.Get(g);
        if (kind != -1 && stack.GetKind() != kind) continue;
        const bool standing = stack.StartSubSpace == regionUID;
        // A stack that starts its turn in the region counts only with "here", and one elsewhere
        // only with "away". With both false the result is 0.
        if (!(standing ? here : away)) continue;
        // Kind 0 in the set admits stacks without any agenda that are not fixed. The region is not
        // compared here, so with "away" such stacks count wherever they stand.
        bool qualifies = kinds.Has(0) && stack.Agendas.Count() == 0 && !stack.IsFixed(false, 0);
        // The loop ends at the first matching agenda, so a stack with two agendas for the region
        // is still added once.
        for (int32_t a = 0; a < stack.Agendas.Count() && !qualifies; ++a) {
            const TAIAgenda& agenda = *stack.Agendas.Get(a);
            qualifies = kinds.Has(agenda.Kind) && agenda.RegionUID == regionUID;
        }
        if (!qualifies) continue;
        switch (measure) {
        case 0:
            sum += stack.GetPower();
            break;
        case 1:
            sum += stack.GetWeight();
            break;
        case 2:
            sum += stack.GetFreeTransportCapacity();
            break;
        case 3:
            // Whole-number mean of the commerce ability and the free transport capacity: 5 and 10
            // give 7. The cast makes the addition 64 bits wide.
            sum += (int64_t(stack.GetAbilityTotal(TGroup::CommerceShipAbility)) + stack.GetFreeTransportCapacity()) / 2;
            break;
        default:
            break;
        }
    }
    return sum;
}

bool TAIEngine::IsFriendlyWater(TFaction& faction, TRegion& region, int32_t pct) {
    // The ratio is measured at the first question of the turn.
    if (region.AIWaterRatio < 0) {
        std::vector<TArea*> theaters;
        ListNavalTheatersAround(faction, region.UID, theaters);
        const TAIFactionGuide* guide = faction.AIGuide.get();
        double own = 0, opposing = 0;
        for (TArea* theater : theaters) {
            // Only a positive aggro scales the theater's power, so 150 turns 80 into 120. Zero, a
            // negative value or a missing guide leaves the power as it is.
            const int32_t aggro = guide ? guide->TheaterAggro.GetValue(theater->UID) : 0;
            own += aggro > 0 ? double(theater->OwnPowNav) * aggro / 100.0 : double(theater->OwnPowNav);
            opposing += theater->OppPowNav;
        }
        if (!IsLand(region.UID)) opposing += region.AIOppPower;
        // The floor of 1 avoids dividing by zero where nothing opposes. A negative ratio marks a
        // region not yet measured, and later questions reuse the stored one even with another
        // percentage.
        region.AIWaterRatio = own / std::max(1.0, opposing);
    }
    const bool friendly = region.AIWaterRatio >= double(pct) / 100.0;
    // The mark holds the verdict of the latest question. With a ratio of 1.5 a call asking 150
    // sets 1, and a following call asking 200 sets 0.
    region.AIBlockadeCheck = friendly ? 1 : 0;
    return friendly;
}

void TAIEngine::ListNavalTheatersAround(TFaction& faction, int32_t regionUID, std::vector<TArea*>& list) {
    list.clear();
    const TRegionDefs* defs = Defs();
    if (!defs) return;
    TIntList water;
    defs->GetAdjWaterRegionsList(regionUID, water, false);
    // The region joins its own neighbours so that the theater of a sea region counts as well. Land
    // theaters drop out in the loop.
    water.AddValue(regionUID);
    for (int32_t w = 0; w < water.Count(); ++w) {
        TArea* theater = faction.GetTheaterOfRegion(water.GetValue(w));
        if (!theater || theater->IsLandArea()) continue;
        // Several waters often share one theater. Listing it twice would make IsFriendlyWater add
        // its naval power twice.
        if (std::none_of(list.begin(), list.end(), [&](const TArea* t) { return t->UID == theater->UID; }))
            list.push_back(theater);
    }
}

TRegion* TAIEngine::GetLandingSeaRegion(TFaction& faction, int32_t regionUID) {
    const TRegionDefs* defs = Defs();
    if (!defs) return nullptr;
    TIntList water;
    defs->GetAdjWaterRegionsList(regionUID, water, true);
    // The narrower question is asked first. Only when it finds no water at all is the flag
    // dropped.
    if (water.Count() == 0) defs->GetAdjWaterRegionsList(regionUID, water, false);
    TRegion* best = nullptr;
    int64_t bestValue = 0;
    for (int32_t w = 0; w < water.Count(); ++w) {
        TRegion* sea = faction.GetRegions().Fetch(water.GetValue(w), true);
        if (!sea) continue;
        const int64_t value = int64_t(sea->AIOppPower) + sea->AISelfNav;
        // The first record is taken whatever its value, and after that only a strictly lower sum
        // of opposing power and naval value replaces it, so ties keep the earlier sea.
        if (!best || value < bestValue) {
            best = sea;
            bestValue = value;
        }
    }
    return best;
}

bool TAIEngine::HasStackWaitingForFleet(TFaction& faction, int32_t regionUID) {
    const TRegion* region = faction.GetRegions().Find(regionUID);
    if (!region) return false;
    const TListGroups& stacks = region->GetGroups();
    for (int32_t g = 0; g < stacks.Count(); ++g) {
        const TGroup& stack = *stacks.Get(g);
        if (!stack.CallingFleet) continue;
        // A calling stack without agendas counts at once. One with agendas counts only when its
        // best agenda aims at this region, and otherwise the search goes on.
        if (stack.Agendas.Count() == 0) return true;
        const TAIAgenda* best = stack.Agendas.GetBestOfKind(-1);
        if (best && best->RegionUID == regionUID) return true;
    }
    return false;
}
