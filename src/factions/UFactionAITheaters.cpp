// The faction's working copy of its theaters for the computer opponent: which
// theaters it is concerned with, their regions widened by a few link steps,
// own and hostile land and naval power in each and the force ratios made of
// them, and for every region of the map its own and hostile power and its
// local force ratio. Rebuilt at the start of each of the faction's AI turns.
#include "factions/UFaction.h"

#include "ai/UAIFactionGuide.h"
#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Own over hostile power counts 85 percent.
constexpr int32_t RatioCoefPct = 85;
// Widening of an own theater in a warring turn (2 in a game of more than
// MaxFactionsForWideTheaters factions); others are widened by one step.
constexpr int32_t OwnTheaterSteps = 3;
constexpr int32_t CrowdedOwnTheaterSteps = 2;
constexpr int32_t MaxFactionsForWideTheaters = 11;
// Local ratios: the regions within LocalSteps; the floor's divisor; the band
// around the theater's ratio.
constexpr int32_t LocalSteps = 3;
constexpr double LocalThreatDivisor = 300.0;
constexpr double LocalBand = 3.0;
// Hostile striking forces next to a water region count three times.
constexpr int32_t FleetThreatPct = 300;
constexpr double MinRatio = 0.20, MaxRatio = 5.00;
// Units held in place count by their remaining fixed turns.
constexpr int32_t FixedPct1 = 100, FixedPct2 = 75, FixedPct3 = 50, FixedPct4 = 25, FixedPctMore = 10;

// Two decimals for the log only; the ratios kept in the theaters stay unrounded.
std::string Fixed2(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void AILog(const TLogValues& values) { UProfiler::WriteLog(values, 0, true, false, 3); }

// AIAgressivity 0 tempers every ratio, 2 emboldens it.
double AggressivityFactor() {
    // Values other than 0 and 2 leave the ratio as it is.
    if (USettings::AIAgressivity == 0) return 0.75;
    if (USettings::AIAgressivity == 2) return 1.25;
    return 1.0;
}

// The guide's aggressiveness for the theater in percent; 0 when not set.
int32_t ScriptAggro(const TAIFactionGuide* guide, int32_t theaterUID) {
    // Adjusted applies no percentage for a 0. Multiplying by it instead would pull the ratio of
    // every theater without a setting down to MinRatio.
    return guide ? guide->TheaterAggro.GetValue(theaterUID) : 0;
}

double Adjusted(double ratio, int32_t aggro) {
    ratio *= AggressivityFactor();
    if (aggro > 0) ratio = ratio * aggro / 100.0;
    return std::clamp(ratio, MinRatio, MaxRatio);
}

// Not everything goes back to 0: AIBlockadeCheck and AIWaterRatio get -1, which a reader can tell
// from a real 0, and LocalRatio gets the neutral 1.0. Water regions keep that 1.0, because step 12
// rates land regions only.
void ResetRegionAIValues(TRegion& region) {
    region.AIValue = region.AIOwnVal = region.AITargetValue = 0;
    region.AIBaseThreat = region.AIThreat = region.AIThreatSpill = 0;
    region.AIOwnPower = region.AIOppPower = region.AIGarrisonVal = region.AINeed = 0;
    region.AIOwnHarbor = region.AIOppHarbor = 0;
    region.AIBlockadeCheck = -1;
    region.AIWaterRatio = -1.0;
    region.AISelfNav = region.AINavSpill = region.AILocalThreatMin = region.AILandingVal = 0;
    region.LocalRatio = 1.0;
}

} // namespace

// The steps depend on their order: theaters are chosen by where the stacks stand, widened, then
// summed up, and the local ratios of step 12 need both the theater ratios of step 10 and the
// region powers of step 11. An exception ends the run with false and a log line. What was built up
// to then stays in Theaters and in the region records, so a caller that gets false must not count
// on either being complete.
bool TFaction::AIInitTheaters() {
    // Serves the log line of a failure only. It moves at some steps and not at others, so a logged
    // 0 covers everything up to step 6.
    int32_t step = 0;
    try {
        // 1.
        AILog({"Entering Faction.AIInitTheaters (_FIT_)"});
        const int64_t start = UPlatSystem::PerfCounter();
        // Emptied ahead of the checks below, so a failure there leaves the faction without
        // theaters rather than with those of the turn before.
        Theaters.Clear();
        TGameSim* world = GetWorld();
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        // A missing list of game theaters is no error, unlike a missing world or map: the count is
        // then 0 and the region steps still run.
        const TTheaters* gameTheaters = UArea::Theaters;
        TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
        if (!world || !defs || !cmns) throw std::runtime_error("no world, map or region commons");
        TAIFactionGuide* guide = AIGuide.get();
        // 2.
        const bool atWar = IsAtWar();
        // A faction of kind 0 has to be at peace with all to count as peaceful; for the other
        // kinds IsAtPeace is enough. The flag limits the widening to one step and leaves the
        // hostile powers at 0.
        const bool peaceful = IsAtPeaceWithAll() || (IsAtPeace() && GetKind() != 0);
        // 3. A record of every region, its AI values reset.
        TListRegions& records = GetRegions();
        const int32_t regionCount = cmns->Count();
        std::vector<int32_t> mapped;
        for (int32_t uid = 0; uid < regionCount; ++uid)
            if (cmns->Get(uid)) mapped.push_back(uid);
        // The results are taken to stand in the order of the UIDs asked for, which turns byUID
        // into a direct lookup by region. UIDs without a region common stay null there, hence the
        // null tests further down. The pointers are used up to step 12, so nothing in between may
        // move or drop a record.
        const std::vector<TRegion*> fetched = records.FetchAll(mapped);
        std::vector<TRegion*> byUID(size_t(std::max(0, regionCount)), nullptr);
        for (size_t i = 0; i < mapped.size(); ++i) byUID[size_t(mapped[i])] = fetched[i];
        for (int32_t i = 0; i < records.Count(); ++i) ResetRegionAIValues(*records.Get(i));
        // 4. The guide's powers grow on what CalcGuidePowers set.
        std::vector<bool> stackRegion(size_t(std::max(0, regionCount)), false);
        for (int32_t g = 0; g < Count(); ++g) {
            TGroup* group = Get(g);
            const int32_t at = group->StartSubSpace;
            // Flagged before the test for fixed stacks: such a stack still makes its theater an
            // own one, although it adds nothing to the guide's powers.
            if (at >= 0 && at < regionCount) stackRegion[size_t(at)] = true;
            if (!guide || group->IsFixed(false, 0)) continue;
            if (group->GetKind() == UGroup::LandKind) {
                guide->LandPower += group->GetPower();
                guide->LandWeight += group->GetWeight();
            } else if (group->GetKind() == UGroup::NavalKind) {
                guide->NavPower += group->GetPower();
                guide->NavTransport += group->GetTransportCapacity();
            }
        }
        // 5. The theaters holding one of the faction's stacks.
        const int32_t theaterCount = gameTheaters ? gameTheaters->Count() : 0;
        const auto isOwn = [&](const TArea& theater) {
            for (int32_t r = 0; r < theater.Count(); ++r) {
                const int32_t uid = theater.GetValue(r);
                if (uid >= 0 && uid < regionCount && stackRegion[size_t(uid)]) return true;
            }
            return false;
        };
        // Settled for all theaters beforehand, since step 6 asks it about neighbours that may come
        // later in the list.
        std::vector<bool> own(size_t(theaterCount), false);
        for (int32_t t = 0; t < theaterCount; ++t) own[size_t(t)] = isOwn(*gameTheaters->Get(t));
        // 6. The theaters taken.
        std::vector<bool> takenOwn;
        for (int32_t t = 0; t < theaterCount; ++t) {
            TArea& theater = *gameTheaters->Get(t);
            if (cmns->AreAllRegionsBlocked(theater)) continue;
            const bool isOwnTheater = own[size_t(t)];
            // Past this line only a faction of kind 0 can still take a theater it has no stack in,
            // and then only at war and with an own theater adjacent to it.
            if (GetKind() != 0 && !isOwnTheater) continue;
            if (!isOwnTheater) {
                if (!atWar) continue;
                const TArea* ownNeighbour = nullptr;
                for (TArea* adjacent : theater.AdjacentAreas) {
                    // This is a position in the game's list, on which own is built, and not one in
                    // the faction's Theaters.
                    const int32_t index = gameTheaters->IndexOf(adjacent);
                    if (index >= 0 && own[size_t(index)]) {
                        ownNeighbour = adjacent;
                        break;
                    }
                }
                if (!ownNeighbour) continue;
                AILog({"0 unit but adding", theater.UID, theater.Name, "adjacent to", ownNeighbour->UID,
                       ownNeighbour->Name});
            }
            auto copy = std::make_unique<TArea>();
            copy->CopyFrom(theater);
            copy->IsAllWater = theater.IsAllWater;
            // These pointers go on naming the game's theaters, not the faction's copies of them.
            copy->AdjacentAreas = theater.AdjacentAreas;
            // Keeps the theater's regions as they are before step 7 widens the list. This is the
            // core that the core powers are summed over and that GetTheaterOfRegion searches.
            copy->ExtraRegions.CopyFrom(theater);
            copy->ResetAIValues();
            Theaters.Add(std::move(copy));
            // Grows together with Theaters, so that index t means the same theater in both when
            // step 7 picks the depth.
            takenOwn.push_back(isOwnTheater);
        }
        // 7. The region lists widened; each region listed once.
        step = 15;
        const int32_t factionCount = Factions ? Factions->Count() : 0;
        for (int32_t t = 0; t < Theaters.Count(); ++t) {
            TArea& theater = *Theaters.Get(t);
            TIntList excluded;
            for (int32_t r = 0; r < theater.Count(); ++r) {
                const TRegionCmn* cmn = cmns->Get(theater.GetValue(r));
                if (cmn && cmn->BlockState != 0) excluded.AddValue(theater.GetValue(r));
            }
            // With 11 factions an own theater is widened by 3 steps, with 12 by 2. A theater taken
            // only as a neighbour gets 1, and so does every theater of a peaceful faction.
            const int32_t depth = peaceful ? 1
                                  : takenOwn[size_t(t)]
                                      ? (factionCount > MaxFactionsForWideTheaters ? CrowdedOwnTheaterSteps
                                                                                    : OwnTheaterSteps)
                                      : 1;
            TIntList found;
            if (theater.Count() > 0) defs->GetRegionsList(theater.GetValue(0), found, depth, true, &excluded);
            std::vector<bool> listed(size_t(std::max(0, regionCount)), false);
            TIntList widened;
            // Refuses UIDs outside the map, repeats and regions in block state 2; state 1 passes.
            // The theater's own regions go in first and keep their order: own regions 4 and 7 with
            // 7 and 9 found give 4, 7, 9.
            const auto add = [&](int32_t uid) {
                if (uid < 0 || uid >= regionCount || listed[size_t(uid)]) return;
                const TRegionCmn* cmn = cmns->Get(uid);
                if (cmn && cmn->BlockState == 2) return;
                listed[size_t(uid)] = true;
                widened.AddValue(uid);
            };
            for (int32_t r = 0; r < theater.Count(); ++r) add(theater.GetValue(r));
            for (int32_t r = 0; r < found.Count(); ++r) add(found.GetValue(r));
            // Named with its base class so that only the list of regions is replaced and the core
            // in ExtraRegions survives.
            theater.TIntList::CopyFrom(widened);
            theater.RebuildListParams();
        }
        // 8. Theaters of the same group sharing a region.
        step = 20;
        // A loop of its own, because every theater must have its final list before any two are
        // compared.
        for (int32_t t = 0; t < Theaters.Count(); ++t) {
            TArea& theater = *Theaters.Get(t);
            TAreaRefs overlaps;
            Theaters.GetOverlappingAreas(theater, overlaps);
            theater.OverlapTheaters = overlaps;
        }
        // 9. Powers. The theaters overlap and each is summed several ways:
        // every element's combat worth is worked out once and kept while
        // the powers are read (nothing here changes what it depends on).
        step = 25;
        // The object lives to the end of the try block, so the power reads of step 11 run under it
        // too. Code added before that end must not change what a combat worth depends on.
        const TCombatValueScope worths;
        for (int32_t t = 0; t < Theaters.Count(); ++t) {
            TArea& a = *Theaters.Get(t);
            const TIntList& core = a.ExtraRegions;
            // The five zeros stand where the core sums pass FixedPct1 to FixedPctMore: units held
            // in place count nothing in the own power of the widened theater, but in part in that
            // of its core.
            a.OwnPowLand = cmns->GetOwnedPowerInArea(a, UID, 0, 0, 0, 0, 0, 0);
            a.OwnPowNav = cmns->GetOwnedPowerInArea(a, UID, 2, 0, 0, 0, 0, 0);
            a.CoreOwnPowLand = cmns->GetOwnedPowerInArea(core, UID, 0, FixedPct1, FixedPct2, FixedPct3, FixedPct4,
                                                          FixedPctMore);
            a.CoreOwnPowNav = cmns->GetOwnedPowerInArea(core, UID, 2, FixedPct1, FixedPct2, FixedPct3, FixedPct4,
                                                         FixedPctMore);
            // At 100 percent throughout, units held in place count in full. This is the sum that
            // CorePowPerElement divides by the number of elements.
            a.CoreOwnPowLandRaw = cmns->GetOwnedPowerInArea(core, UID, 0, 100, 100, 100, 100, 100);
            a.CoreLeaderCount = a.CoreSubTypeA = a.CoreSubTypeB = 0;
            for (int32_t r = 0; r < core.Count(); ++r) {
                const int32_t uid = core.GetValue(r);
                const TRegionCmn* cmn = cmns->Get(uid);
                if (!cmn || cmn->BlockState != 0) continue;
                for (int32_t g = 0; g < cmn->Groups.Count(); ++g) {
                    const TGroup* group = cmn->Groups.Get(g);
                    // Stacks of several factions can stand in one region, so the others are passed
                    // over and the search goes on.
                    if (group->GetFaction() != this) continue;
                    for (int32_t u = 0; u < group->Count(); ++u) {
                        const TUnit* unit = group->Get(u);
                        for (int32_t e = 0; e < unit->Count(); ++e) {
                            const TModel* model = unit->GetSubUnit(e)->GetModel();
                            if (!model) continue;
                            // The three tallies are independent. A model of family 0 also counts
                            // by its subtype, and one with a subtype outside 0 to 5 enters neither
                            // of the other two.
                            if (model->Family == 0) ++a.CoreLeaderCount;
                            if (model->ModelSubType >= 0 && model->ModelSubType <= 3) ++a.CoreSubTypeA;
                            if (model->ModelSubType == 4 || model->ModelSubType == 5) ++a.CoreSubTypeB;
                        }
                    }
                }
            }
            a.StratValOwn = cmns->CalcStrategicValueOfList(this, core, false);
            a.StratValAll = cmns->CalcStrategicValueOfList(this, core, true);
            a.TransportPoints = cmns->GetTransportPointsInArea(a, UID);
            // A raw power of 1250 with 8 elements of the first sort and 2 of the second gives 125.
            // A core without such elements divides by 1 and not by 0.
            a.CorePowPerElement = int32_t(std::nearbyint(double(a.CoreOwnPowLandRaw) /
                                                         double(std::max(1, a.CoreSubTypeA + a.CoreSubTypeB))));
            if (peaceful) {
                // The ratios then divide by 1, so even a small own power reaches the upper limit.
                a.OppPowLand = a.OppPowNav = a.CoreOppPowLand = a.CoreOppPowNav = 0;
            } else {
                a.OppPowLand = cmns->GetEnemyPowerInArea(a, UID, 0, FixedPct1, FixedPct2, FixedPct3, FixedPct4,
                                                          FixedPctMore);
                a.OppPowNav = cmns->GetEnemyPowerInArea(a, UID, 2, FixedPct1, FixedPct2, FixedPct3, FixedPct4,
                                                         FixedPctMore);
                a.CoreOppPowLand = cmns->GetEnemyPowerInArea(core, UID, 0, FixedPct1, FixedPct2, FixedPct3,
                                                              FixedPct4, FixedPctMore);
                a.CoreOppPowNav = cmns->GetEnemyPowerInArea(core, UID, 2, FixedPct1, FixedPct2, FixedPct3,
                                                             FixedPct4, FixedPctMore);
            }
        }
        // 10. Ratios.
        step = 30;
        for (int32_t t = 0; t < Theaters.Count(); ++t) {
            TArea& a = *Theaters.Get(t);
            // Own 300 against hostile 200 gives 1.5 and, at 85 percent, 1.275. No hostile power
            // counts as 1, which avoids a division by zero, and no own power gives 0, which
            // Adjusted lifts to MinRatio.
            const auto ratio = [](int32_t own, int32_t opp) {
                return double(own) / double(std::max(1, opp)) * RatioCoefPct / 100.0;
            };
            const int32_t aggro = ScriptAggro(guide, a.UID);
            a.LandRatio = Adjusted(ratio(a.OwnPowLand, a.OppPowLand), aggro);
            a.LandCoreRatio = Adjusted(ratio(a.CoreOwnPowLand, a.CoreOppPowLand), aggro);
            a.NavRatio = Adjusted(ratio(a.OwnPowNav, a.OppPowNav), aggro);
            a.NavCoreRatio = Adjusted(ratio(a.CoreOwnPowNav, a.CoreOppPowNav), aggro);
            AILog({"Theater:", a.UID, a.Name, "AggroCoeff from script:", aggro > 0 ? aggro : 100,
                   "OwnPow Land:", a.OwnPowLand, "OppPow Land:", a.OppPowLand, "OwnPow Nav :", a.OwnPowNav,
                   "OppPow Nav :", a.OppPowNav, "Ratio Land/LandCore:", Fixed2(a.LandRatio), Fixed2(a.LandCoreRatio),
                   "Ratio Nav/NavCore:", Fixed2(a.NavRatio), Fixed2(a.NavCoreRatio), "Reg Count:", a.ExtraRegions.Count(),
                   ">", a.Count()});
        }
        // 11. Own and hostile power of every region.
        TIntList water;
        for (int32_t i = 0; i < records.Count(); ++i) {
            TRegion& r = *records.Get(i);
            if (r.UID < 0 || r.UID >= regionCount) continue;
            if (defs->IsLandRegion(r.UID)) {
                r.AIOwnPower = cmns->GetFriendlyPowerInRegion(this, r.UID, UGroup::LandKind);
                // The reset of step 3 has left AIOppPower at 0, which is what a peaceful faction
                // keeps.
                if (peaceful) continue;
                r.AIOppPower = cmns->GetHostilePowerInRegion(this, r.UID, UGroup::LandKind, true, true);
                const int32_t fleets = cmns->GetHostilePowerInRegion(this, r.UID, UGroup::NavalKind, false, true);
                if (fleets <= 0) continue;
                defs->GetAdjWaterRegionsList(r.UID, water, false);
                for (int32_t w = 0; w < water.Count(); ++w) {
                    const int32_t uid = water.GetValue(w);
                    if (uid >= 0 && uid < regionCount && byUID[size_t(uid)]) byUID[size_t(uid)]->AIOppPower += fleets;
                }
            } else if (!peaceful) {
                int32_t threat = 0;
                if (r.GetAdjacentHostileThreat(threat))
                    r.AIOppPower = int32_t(std::nearbyint(double(FleetThreatPct) * threat / 100.0));
                r.AIOppPower += cmns->GetHostilePowerInRegion(this, r.UID, UGroup::NavalKind, false, true);
            }
        }
        // 12. Local ratios.
        std::vector<int32_t> around;
        for (int32_t i = 0; i < records.Count(); ++i) {
            TRegion& r = *records.Get(i);
            if (r.UID < 0 || r.UID >= regionCount || !defs->IsLandRegion(r.UID)) continue;
            defs->GetRegionsList(r.UID, around, LocalSteps, nullptr);
            // Sums over many regions are kept in 64 bits so that they can't overflow the 32 bits
            // of the single powers.
            int64_t ownSum = 0, oppSum = 0;
            for (const int32_t uid : around) {
                if (uid < 0 || uid >= regionCount || !byUID[size_t(uid)] || !defs->IsLandRegion(uid)) continue;
                const TRegionCmn* cmn = cmns->Get(uid);
                if (!cmn || cmn->BlockState != 0) continue;
                ownSum += byUID[size_t(uid)]->AIOwnPower;
                oppSum += byUID[size_t(uid)]->AIOppPower;
            }
            double ratio = double(ownSum) / double(std::max<int64_t>(1, oppSum));
            // A floor for places where little hostile power is about. Own 10 against 60 is 0.17,
            // but the floor of 1 - 120/300 makes it 0.6; with nobody around, 0 is lifted to 1.0.
            // From a hostile 150 on the floor is 0 or less and has no effect.
            ratio = std::max(ratio, 1.0 - (2.0 * double(oppSum)) / LocalThreatDivisor);
            int32_t aggro = 0;
            if (TArea* theater = GetTheaterOfRegion(r.UID); theater && theater->IsLandArea()) {
                // A theater ratio of 1.5 holds the local one between 0.5 and 4.5. The bounds are
                // in order because Adjusted has already kept LandRatio at 0.20 or more, so step 10
                // has to run first.
                ratio = std::clamp(ratio, theater->LandRatio / LocalBand, theater->LandRatio * LocalBand);
                aggro = ScriptAggro(guide, theater->UID);
            }
            r.LocalRatio = Adjusted(ratio, aggro);
        }
        // 13.
        const int64_t micros = int64_t(double(UPlatSystem::PerfCounter() - start) * 1e6 /
                                       double(std::max<int64_t>(1, UPlatSystem::PerfFrequency())));
        AILog({"_FIT_ Ended AIInitTheaters", int64_t(std::nearbyint(double(micros) / 1000.0)), "ms"});
        return true;
    } catch (const std::exception& e) {
        AILog({"TFaction.AIInitTheaters", "Exception caught:", e.what(), "LogStep:", step});
    } catch (...) {
        AILog({"TFaction.AIInitTheaters", "Exception caught:", "unknown exception", "LogStep:", step});
    }
    return false;
}

// Looks at the core regions only: a region that a theater gained by widening yields null. Where
// cores share a region, the theater that was added first wins.
TArea* TFaction::GetTheaterOfRegion(int32_t regionUID) {
    for (int32_t t = 0; t < Theaters.Count(); ++t)
        if (TArea* theater = Theaters.Get(t); theater->InExtraRegions(regionUID)) return theater;
    return nullptr;
}

// Writes into the game-wide areas and not into the faction's copies, so the figures there belong
// to the faction that called last. Neither the 85 percent nor the aggressiveness factors enter
// this ratio.
void TFaction::UpdateVPTheaterRatios() {
    CalcVPTheaters();
    TGameSim* world = GetWorld();
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!cmns || !UArea::Areas) return;
    for (int32_t i = 0; i < VPTheaters.Count(); ++i) {
        TArea* area = UArea::Areas->GetByUID(VPTheaters.GetValue(i));
        if (!area) continue;
        // Both powers are stored as at least 1, so the division below is defined and an area with
        // nobody in it gets 1.0. Own units held in place count in part here, unlike in the widened
        // theaters of AIInitTheaters.
        area->OwnPowLand = std::max(1, cmns->GetOwnedPowerInArea(*area, UID, 0, FixedPct1, FixedPct2, FixedPct3,
                                                                  FixedPct4, FixedPctMore));
        area->OppPowLand = std::max(1, cmns->GetEnemyPowerInArea(*area, UID, 0, FixedPct1, FixedPct2, FixedPct3,
                                                                  FixedPct4, FixedPctMore));
        area->LandRatio = std::clamp(double(area->OwnPowLand) / double(area->OppPowLand), MinRatio, MaxRatio);
    }
}
