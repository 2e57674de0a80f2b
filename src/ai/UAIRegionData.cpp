// The AI's picture of the world at the start of a computer faction's turn:
// its theaters rebuilt, its stacks' per-turn marks cleared, the passability
// tables, the theaters ordered by prevalence, the threat of every region, the
// values and special regions of every theater, and the data dump that shows
// modders why the computer wants a region.
#include "ai/UAIEngine.h"

#include "ai/UAIAgenda.h"
#include "ai/UAIFactionGuide.h"
#include "core/UGlobVar.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

using UAIShared::Fixed2;
using UAIShared::PadRight;

// A kept amphibious preparation grows by a quarter each turn it survives.
constexpr int32_t AmphibiousPrepKind = 34;
constexpr int32_t AmphibiousPrepGrowthPct = 125;
// The threat: half the hostile force; four rounds spreading 40 percent of
// the last round's share into the land neighbours.
constexpr int32_t BaseThreatPct = 50;
constexpr int32_t SpreadRounds = 4;
// The share is cut to this percentage of itself every round, so a region passes on 40, 16, 6.4 and
// finally 2.56 percent of the threat it has when the round starts.
constexpr double SpreadSharePct = 40.0;
// The dump's first column and its value columns.
constexpr size_t DumpNameWidth = 40;
constexpr size_t DumpFieldWidth = 12;



} // namespace

// Later stages read what earlier ones stored, such as TheaterOrder, the passability tables and
// AIBaseThreat, so the steps must keep their order. The body returns false only when the theaters
// cannot be initialized; a theater that fails its evaluation or a dump that cannot be written
// still gives true.
bool TAIEngine::InitAndDumpData(TFaction& faction) {
    TAIStepFrame frame;
    frame.Opening = "Entering InitAndDumpData (_IAD_)";
    frame.Closing = "Ended InitAndDumpData " + faction.GetName();
    frame.ErrorLabel = "TAIEngine.InitAndDumpData";
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    return RunStep(std::move(frame), [&](TAIStepFrame& step) {
        TGameSim& world = *GameSim;
        TRegionCmns& cmns = *world.RegionCmns();
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        // 2.
        if (UArea::Areas)
            for (int32_t a = 0; a < UArea::Areas->Count(); ++a) UArea::Areas->Get(a)->ResetAIValues();
        // 3.
        if (!Dormant && !faction.AIInitTheaters()) {
            Log({"TAIEngine.InitAndDumpData, Error(s) during theaters initialization"}, DebugSeverity);
            step.SkipClosing = true;
            return false;
        }
        // 4.
        StepProgress(5, 5);
        // These containers belong to the engine and outlive the step, so entries from an earlier
        // run would carry over if they were not emptied here. This happens for a dormant faction
        // too.
        PathCache.Clear();
        RailRepairRgns.Clear();
        WorkList.Clear();
        faction.UpdateVPTheaterRatios();
        // 5. The advanced economy's levels come with its budgets.
        if (USettings::rulEconomyMode < 2) faction.CalcResourcesLevels(0, false, false, true);
        // 6. The stacks.
        for (int32_t g = faction.Count() - 1; g >= 0; --g) {
            TGroup* group = faction.Get(g);
            if (group->Count() == 0) {
                faction.KillGroup(group, false);
                continue;
            }
            if (group->IsHQStack() && !group->GetParentGHQStack()) group->DetachFromGHQ();
        }
        Counter1 = Counter2 = Counter3 = 0;
        RedeployList.Clear();
        AgentList.Clear();
        // A second pass, because the first may have killed groups: the marks are cleared on the
        // stacks that remain.
        for (int32_t g = 0; g < faction.Count(); ++g) {
            TGroup& group = *faction.Get(g);
            group.PathCostMemo.Clear();
            group.ClearInterceptTarget();
            group.PendingCommand = 0;
            group.AINote.clear();
            group.AIDone = false;
            group.CallingFleet = false;
            // Purging comes first, so the log and the growth below see only the agendas that are
            // kept.
            group.Agendas.PurgeObsolete(group, world.CurrentTurn);
            for (int32_t a = 0; a < group.Agendas.Count(); ++a) {
                const TAIAgenda& agenda = *group.Agendas.Get(a);
                Log({" ", group.UID, group.GetName(), "Agenda Kept", agenda.Describe(), "EndTurn", agenda.EndTurn});
            }
            for (int32_t a = 0; a < group.Agendas.Count(); ++a) {
                TAIAgenda& agenda = *group.Agendas.Get(a);
                // A value of INT32_MIN is left untouched. Halves round to the even number under
                // the default rounding mode: 100 becomes 125, and 10 becomes 12 because 12.5
                // rounds down to the even 12.
                if (agenda.Kind == AmphibiousPrepKind && agenda.Value != INT32_MIN)
                    agenda.Value =
                        int32_t(std::nearbyint(double(agenda.Value) * AmphibiousPrepGrowthPct / 100.0));
            }
            for (int32_t u = 0; u < group.Count(); ++u) group.Get(u)->RedeployedMark = false;
        }
        // 7.
        if (Dormant) {
            // A dormant faction still gets its caches and stack marks cleared, but stops here with
            // success: no passability tables, theater order, threat or dump. The theater
            // initialization above was skipped for it as well.
            step.SkipClosing = true;
            return true;
        }
        // 7.1 Passability: at peace under treaty diplomacy, no foreign land.
        const size_t regionCount = size_t(std::max(0, cmns.Count()));
        // Both tables are indexed by region UID and start as passable. The count is clamped at
        // zero because a negative one would turn into a huge size_t.
        LandPassable.assign(regionCount, true);
        AnyPassable.assign(regionCount, true);
        if (AtPeace && USettings::rulDiplomacyMode > 1)
            for (size_t uid = 0; uid < regionCount; ++uid) {
                const TRegionCmn* cmn = cmns.Get(int32_t(uid));
                if (!cmn || !defs || !defs->IsLandRegion(int32_t(uid))) continue;
                // Only land with a foreign legitimate owner is closed. Sea regions, land without
                // an owner, the faction's own land and colonial regions stay passable.
                if (cmn->LegitOwner && cmn->LegitOwner != &faction && !cmns.IsColonialRegion(int32_t(uid)))
                    LandPassable[uid] = AnyPassable[uid] = false;
            }
        // 7.2
        OrderTheatersByPrevalence(faction);
        TAreas& theaters = faction.Theaters;
        // 7.3
        AllOwnPowLand = AllOppPowLand = AllOwnPowNav = AllOppPowNav = 0;
        // 7.4
        if (faction.Count() > 0) {
            // The base threat must be in place before the spread, which copies it into AIThreat,
            // and the spread must run before the theaters are evaluated. A faction without groups
            // skips this whole block but still gets its dump, with the values its records already
            // hold.
            CalcBaseThreat(faction);
            if (!FullyAtPeace) SpreadThreat(faction, TheaterOrder);
            StepProgress(5, 10);
            bool prepared = true;
            for (int32_t i = 0; i < TheaterOrder.GetCount(); ++i) {
                // TheaterOrder holds positions in faction.Theaters as keys, not theater UIDs, so
                // that list must not be reordered while the order is in use.
                TArea& theater = *theaters.Get(TheaterOrder.Keys.GetValue(i));
                Log({" "});
                Log({"Evaluating Theater", theater.UID, theater.InternalName,
                     theater.IsLandArea() ? "(Land)" : "(Nav)"});
                // The totals take in this theater before it is prepared. While it is prepared they
                // therefore cover it and the theaters ahead of it in the order, not the whole map.
                AllOwnPowLand += theater.OwnPowLand;
                AllOppPowLand += theater.OppPowLand;
                AllOwnPowNav += theater.OwnPowNav;
                AllOppPowNav += theater.OppPowNav;
                // Once one land theater fails, prepared stays false and no later land theater is
                // prepared. The naval values are still calculated for the remaining theaters, land
                // ones included.
                if (theater.IsLandArea() && prepared) prepared = PrepareLandTheater(faction, theater);
                CalcNavalValues(faction, theater);
            }
            faction.RenameGroups();
            Log({" "});
            Log({"*** Land Theaters Special Regions ***"});
            // A separate pass, so special regions are looked for only after every theater has been
            // through the evaluation above and the groups have been renamed.
            for (int32_t i = 0; i < TheaterOrder.GetCount(); ++i) {
                TArea& theater = *theaters.Get(TheaterOrder.Keys.GetValue(i));
                if (!theater.IsLandArea()) continue;
                // A theater without a special region is an ordinary outcome:
                // only a fault stops the later theaters.
                if (!CalcMaxRegionsAndDump(faction, theater) && !FSpecialRegionMissing) break;
            }
            Log({" "});
        }
        // 7.5 The data dump.
        const std::string file = DumpFileName("!" + faction.GetFactionTag() +
                                              std::to_string(world.CurrentTurn) + "_DataDump.txt");
        // An empty logs folder switches the dump off, and the short circuit then avoids building
        // its text at all. A failed write is logged but does not fail the step.
        if (!UGlobVar::AILogsFolder.empty() && !UPlatFiles::WriteFile(file, DataDumpText(faction)))
            Log({"TAIEngine.InitAndDumpData", "The data dump could not be written", file}, DebugSeverity);
        // 7.6 is the frame's closing line.
        return true;
    });
}

// Fills TheaterOrder with the theaters from most to least prevalent and rewrites their StratValAll
// and StratValOwn on the way. A second call would start from the rewritten values, so it would not
// repeat the first result.
void TAIEngine::OrderTheatersByPrevalence(TFaction& faction) {
    TheaterOrder.Clear();
    TAreas& theaters = faction.Theaters;
    const TAIFactionGuide* guide = faction.AIGuide.get();
    for (int32_t t = 0; t < theaters.Count(); ++t) {
        TArea& theater = *theaters.Get(t);
        // A factor above 1 divides the overall value; otherwise it blends the overall and own
        // values. With an overall value of 100 and an own value of 40, a factor of 2 gives 50,
        // while 0.25 gives 25 + 30 = 55.
        const double r = theater.GetWorkFactor();
        double p = r > 1.0 ? double(theater.StratValAll) / r
                           : std::nearbyint(r * theater.StratValAll + (1.0 - r) * theater.StratValOwn);
        // The guide's figure is a percentage. Without a guide, or with a figure of zero or less,
        // the prevalence stays as calculated.
        const int32_t g = guide ? guide->TheaterPrev.GetValue(theater.UID) : 0;
        if (g > 0) p = g * p / 100.0;
        // The list holds integers, so the prevalence is stored in hundredths to keep near values
        // apart: 55 becomes 5500. Anything below 1 counts as 1 and is stored as 100.
        TheaterOrder.Add(t, int32_t(std::nearbyint(std::max(p, 1.0) * 100.0)));
        // This reads the old StratValOwn as its divisor, so it must stay ahead of the assignment
        // that overwrites it. The max keeps a theater worth nothing from causing a division by
        // zero.
        theater.StratValAll =
            int32_t(std::nearbyint(p / double(std::max(1, theater.StratValOwn)))) * theater.StratValAll;
        theater.StratValOwn = int32_t(std::nearbyint(p));
    }
    {
        std::vector<std::pair<int32_t, int32_t>> order;
        for (int32_t i = 0; i < TheaterOrder.GetCount(); ++i)
            order.emplace_back(TheaterOrder.Keys.GetValue(i), TheaterOrder.Values.GetValue(i));
        // Higher values come first, and on a tie the higher theater index wins, which makes the
        // result independent of the order in which the entries were added.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first > b.first;
        });
        TheaterOrder.Clear();
        for (const auto& [index, value] : order) TheaterOrder.Add(index, value);
    }
    Log({" "});
    for (int32_t i = 0; i < TheaterOrder.GetCount(); ++i)
        Log({"Theater Prevalences", theaters.Get(TheaterOrder.Keys.GetValue(i))->InternalName, "Ordered Value:",
             TheaterOrder.Values.GetValue(i)});
}

void TAIEngine::CalcBaseThreat(TFaction& faction) {
    TListRegions& records = faction.GetRegions();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    for (int32_t i = 0; i < records.Count(); ++i) {
        TRegion& region = *records.Get(i);
        if (FullyAtPeace) {
            region.AIBaseThreat = 0;
        } else if (defs && defs->IsLandRegion(region.UID)) {
            // Halves round to even here too: an enemy presence of 7 gives 3.5 and so 4, while 5
            // gives 2.5 and so 2. A record that is not a land region keeps the base threat it had.
            region.AIBaseThreat = int32_t(
                std::nearbyint(double(CalcEnemyPresence(faction, region.UID)) * BaseThreatPct / 100.0));
        }
    }
}

// Starts AIThreat afresh from AIBaseThreat, so repeated calls do not pile up. With two adjoining
// land regions at 100 and 0, the rounds give 100 and 40, 106 and 56, 110 and 63, and finally 112
// and 66.
void TAIEngine::SpreadThreat(TFaction& faction, const TDoubleList& order) {
    TListRegions& records = faction.GetRegions();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // 1.
    for (int32_t i = 0; i < records.Count(); ++i) {
        TRegion& region = *records.Get(i);
        region.AIThreat = region.AIBaseThreat;
        region.AIThreatSpill = 0;
    }
    // Leaving only after the copy means AIThreat equals the base threat even when nothing is
    // spread.
    if (FullyAtPeace || !defs) return;
    // 2. Each round spreads the threats its regions had at its start.
    double share = 100.0;
    for (int32_t round = 0; round < SpreadRounds; ++round) {
        // What a region receives is gathered in AIThreatSpill and added once the round is over.
        // Adding it to AIThreat directly would make the result depend on the order of the records.
        for (int32_t i = 0; i < records.Count(); ++i) records.Get(i)->AIThreatSpill = 0;
        share = share * SpreadSharePct / 100.0;
        for (int32_t i = 0; i < records.Count(); ++i) {
            TRegion& region = *records.Get(i);
            if (!defs->IsLandRegion(region.UID)) continue;
            region.BuildNeighbourList(false);
            const int32_t c = int32_t(std::nearbyint(share * region.AIThreat / 100.0));
            // Small threats round to nothing and stop here: at 40 percent a threat of 1 gives 0.4,
            // so its neighbours receive none of it.
            if (c <= 0) continue;
            for (TRegion* neighbour : region.Neighbours)
                if (neighbour && defs->IsLandRegion(neighbour->UID)) neighbour->AIThreatSpill += c;
        }
        for (int32_t i = 0; i < records.Count(); ++i) {
            TRegion& region = *records.Get(i);
            if (region.AIThreatSpill > 0) region.AIThreat += region.AIThreatSpill;
        }
    }
    // 3. The fog-of-war floor over the theaters' own land regions.
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    const int32_t floor = USettings::aiCTM_ThreatValInFow;
    for (int32_t i = 0; i < order.GetCount(); ++i) {
        TArea* theater = faction.Theaters.Get(order.Keys.GetValue(i));
        if (!theater) continue;
        // Capped at 1, so a strong land ratio does not lower the floor, while a weak one raises
        // it. With a floor of 10 and a ratio of 0.5, an unseen region gets at least 20.
        const double m = std::min(theater->LandRatio, 1.0);
        for (int32_t r = 0; r < theater->ExtraRegions.Count(); ++r) {
            const int32_t uid = theater->ExtraRegions.GetValue(r);
            if (!defs->IsLandRegion(uid)) continue;
            TRegion* region = records.Find(uid);
            if (!region) continue;
            // Level 0 takes the full floor and level 1 half of it, halved as an integer, so 5
            // becomes 2. Higher levels keep the calculated threat. The max means the floor only
            // ever raises a threat.
            const int32_t level = cmns.GetDetectionLevel(uid, &faction, 0);
            if (level == 0)
                region->AIThreat = std::max(region->AIThreat, int32_t(std::nearbyint(floor / m)));
            else if (level == 1)
                region->AIThreat = std::max(region->AIThreat, int32_t(std::nearbyint((floor / 2) / m)));
        }
    }
}

std::string TAIEngine::DataDumpText(TFaction& faction) {
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    const TAIFactionGuide* guide = faction.AIGuide.get();
    std::string text = PadRight("RgnUID - RegionName", DumpNameWidth) +
                       "AISelfVal  - AIOwnVal  - AISelfNav - AIThreat  - AIOwnPower-AIOppPower - AINeed    "
                       "-AIOwnHarbor-AIOppHarbor-LocalRatio" +
                       "-AIRgnAggro\n";
    TListRegions& records = faction.GetRegions();
    std::vector<const TRegion*> rows;
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TRegion* region = records.Get(i);
        const TRegionCmn* cmn = cmns.Get(region->UID);
        // Regions without a common record and those with a non-zero BlockState get no row.
        if (cmn && cmn->BlockState == 0) rows.push_back(region);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TRegion* a, const TRegion* b) { return a->UID < b->UID; });
    // Each line is written straight into the text: a dump has a line for
    // every region of the map.
    text.reserve(text.size() + rows.size() * (DumpNameWidth + 11 * DumpFieldWidth + 1));
    // The blanks that pad what was written from `start` on to the width.
    const auto padFrom = [&text](size_t start, size_t width) {
        // Text that already reaches the width is not cut, so an overlong name or number pushes the
        // rest of its line to the right.
        if (text.size() - start < width) text.append(width - (text.size() - start), ' ');
    };
    const auto digits = [&text](int32_t value) {
        // An int32_t needs at most 11 characters with its sign, so to_chars cannot run out of room
        // here.
        char buffer[16];
        text.append(buffer, size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer));
    };
    // A line is the 40-wide name and eleven 12-wide fields (nine integers, the ratio and the
    // interest), which with the line break makes the 173 characters reserved per row.
    for (const TRegion* region : rows) {
        int32_t aggro = 100;
        // This is the same interest percentage that CalcLandRegionValues applies to a region's
        // value; it reads 100 when the faction has no guide.
        if (guide) guide->LocalInterest.TryGetValue(region->UID, aggro, 100);
        size_t start = text.size();
        digits(region->UID);
        text.append(" ").append(region->GetName());
        padFrom(start, DumpNameWidth);
        for (const int32_t value : {region->AIValue, region->AIOwnVal, region->AISelfNav, region->AIThreat,
                                    region->AIOwnPower, region->AIOppPower, region->AINeed, region->AIOwnHarbor,
                                    region->AIOppHarbor}) {
            start = text.size();
            digits(value);
            padFrom(start, DumpFieldWidth);
        }
        start = text.size();
        text.append(Fixed2(region->LocalRatio));
        padFrom(start, DumpFieldWidth);
        start = text.size();
        digits(aggro);
        padFrom(start, DumpFieldWidth);
        text += '\n';
    }
    return text;
}
