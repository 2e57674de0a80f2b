// Each theater of a computer faction evaluated: the land values, harbours,
// needs and pick values of its own land regions, the naval values of all its
// regions, and its special regions (headquarters, highest need, value and
// pick, naval gathering), with the evaluation files of a debugging run.
#include "ai/UAIEngine.h"

#include "ai/UAIFactionGuide.h"
#include "core/UGlobVar.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

using UAIShared::Fixed2;
using UAIShared::PadRight;
using UAIShared::IsLand;

// The need: at least 135 percent of the threat; 60 where the faction is
// not at war with the controller; 20 percent more per level of a hostile
// main structure. Regions below 15 percent of the average enemy owner value
// do not count.
constexpr int32_t NeedThreatPct = 135;
// The base need of a region whose controller is not at war with the faction. It still grows with a
// hostile structure and still gives way to a higher threat share.
constexpr int32_t FriendlyNeed = 60;
constexpr int32_t NeedStructurePct = 20;
constexpr int32_t OwnerValueSharePct = 15;
// Naval values: below 120 percent the navy is weak; harbour weights weak
// and strong; the share of the power; the spread bonuses; the divisor of
// the squared spread.
constexpr int32_t WeakNavyPct = 120;
// The own weights are divided by the naval ratio and the opposing ones multiplied by it, so a
// weaker navy values its own harbours more. The opposing weight of 0 takes enemy harbours out of
// the weak case entirely.
constexpr int32_t OwnHarborWeak = 50, OwnHarborStrong = 25;
constexpr int32_t OppHarborWeak = 0, OppHarborStrong = 50;
constexpr int32_t NavalPowerDivisor = 5;
constexpr int32_t LandNeighbourBonus = 5, WaterNeighbourBonus = 10;
constexpr int32_t NavalValueDivisor = 1000;




} // namespace

// The order of the steps matters: the initial threat reads AIValue and the enemy total reads
// AIOwnVal, both written in step 2, and the needs divide by that total.
bool TAIEngine::PrepareLandTheater(TFaction& faction, TArea& theater) {
    const TRegion* current = nullptr;
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.PrepareLandTheater");
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    frame.ErrorHead = {theater.UID, theater.InternalName, "Region:"};
    return RunStep(std::move(frame), [&](TAIStepFrame& step) {
        const auto where = [&] {
            // Rebuilds the head of the error lines from the region in work. It runs before each
            // region's body, so a failure inside names that region, and -1 with an empty name
            // stands for none.
            step.ErrorHead = {theater.UID, theater.InternalName, "Region:", current ? current->UID : -1,
                              current ? current->GetName() : std::string()};
        };
        // 1.
        Log({"Making Land Theater Map:", theater.InternalName, "Overall power(self):", theater.OwnPowLand,
             "Overall power (enemies):", theater.OppPowLand, "Ratio:", Fixed2(theater.LandRatio)});
        TListRegions& records = faction.GetRegions();
        const TIntList& core = theater.ExtraRegions;
        // Each land region of the theater's core, its record made where missing.
        auto eachLandRecord = [&](auto&& body) {
            for (int32_t r = 0; r < core.Count(); ++r) {
                const int32_t uid = core.GetValue(r);
                if (!IsLand(uid)) continue;
                TRegion* region = records.Fetch(uid, true);
                if (!region) continue;
                current = region;
                where();
                body(*region);
            }
        };
        // 2.
        eachLandRecord([&](TRegion& record) {
            TRegion* region = &record;
            double ownerValue = 0, selfValue = 0;
            CalcLandRegionValues(theater, faction, ownerValue, selfValue, *region);
            // Truncation drops the fraction toward zero, so 7.9 is stored as 7. The sums in the
            // later steps work with these whole numbers.
            region->AIValue = int32_t(std::trunc(selfValue));
            region->AIOwnVal = int32_t(std::trunc(ownerValue));
            // The harbour levels go straight into the region's record, where CalcNavalValues
            // writes the same two fields for the regions it visits.
            CalcHarborValues(faction, *region, region->AIOppHarbor, region->AIOwnHarbor);
        });
        // 3.
        theater.InitialThreat = CalcInitialThreat(faction, theater);
        Log({"Initial Overall Threat(weighted by all SelfVals) ", theater.InitialThreat});
        // 4.
        const int32_t total = CalcEnemyOwnerVal(faction, theater, OwnerValueSharePct);
        // 5.
        eachLandRecord([&](TRegion& region) {
            const int64_t need = CalcRegionNeed(faction, theater, total, region);
            // The floor of 1 gives each land region handled here a positive need, and
            // PickMaxNeedRegion passes over anything not above 0. The clamp also comes before the
            // narrowing, so a huge need stops at INT32_MAX instead of wrapping.
            region.AINeed = int32_t(std::clamp<int64_t>(need, 1, INT32_MAX));
        });
        // 6.
        current = nullptr;
        where();
        // By now the error head has been cleared of its region, so a failure in the pick values is
        // not blamed on the last region of step 5.
        CalcLandPickValues(faction, theater, true);
        return true;
    });
}

// The result is the larger of 135 percent of the threat and a share of the enemy's core power.
// With core power 1000, total 500, owner value 50, a hostile structure of level 2 and threat 120,
// the share is 100, raised to 140, and the threat gives 162, so the need is 162.
int64_t TAIEngine::CalcRegionNeed(TFaction& faction, TArea& theater, int32_t total, TRegion& region) {
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    // 1.
    double x = FriendlyNeed;
    if (faction.IsAtWarWith(cmns.GetController(region.UID)))
        x = double(theater.CoreOppPowLand) / double(std::max(1, total)) * region.AIOwnVal;
    // 2.
    if (cmns.GetEnemyGroupsNb(-1, faction.UID, region.UID, 0, false) > 0 ||
        faction.IsAtWarWith(cmns.GetDominantFaction(region.UID))) {
        // The level is asked for only where enemy groups stand or the dominant faction is at war
        // with this one. A level of 0 leaves the need unchanged.
        const int32_t level = cmns.GetHostileStructureLevel(&faction, region.UID);
        x += x * NeedStructurePct * level / 100.0;
    }
    // 3.
    return std::max(int64_t(std::nearbyint(double(region.AIThreat) * NeedThreatPct / 100.0)),
                    int64_t(std::nearbyint(x)));
}

// Works in two rounds: a first value per region from harbours and power, then the square of what
// neighbours spill into it. AISelfNav holds the first value until step 5 replaces it with the
// final one.
void TAIEngine::CalcNavalValues(TFaction& faction, TArea& theater) {
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.CalcNavalValues");
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    frame.ErrorHead = {theater.UID, theater.Name};
    RunStep(std::move(frame), [&](TAIStepFrame&) {
        const TRegionCmns& cmns = *GameSim->RegionCmns();
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        // Without region definitions the step still counts as done, and the naval values keep what
        // they held before.
        if (!defs) return true;
        const TAIFactionGuide* guide = faction.AIGuide.get();
        TListRegions& records = faction.GetRegions();
        // 1.
        Log({"Making Naval Values Map:", theater.UID, theater.Name, "Overall power(self):", theater.OwnPowNav,
             "Overall power (enemies):", theater.OppPowNav, "Nav Ratio:", Fixed2(theater.NavRatio)});
        // The evaluation's text is made only where step 7 writes it.
        const bool dump = USettings::FullDebug && !UGlobVar::AILogsFolder.empty();
        std::string text = dump ? "Theater: " + std::to_string(theater.UID) + " " + theater.InternalName +
                                      " Nav Ratio: " + Fixed2(theater.NavRatio) + "\n"
                                : std::string();
        // 2.
        std::vector<TRegion*> regions;
        const double r = theater.NavRatio;
        const bool seenOnly = faction.AILevel < 2;
        TRegion* bestHarbor = nullptr;
        for (int32_t i = 0; i < theater.Count(); ++i) {
            TRegion* region = records.Fetch(theater.GetValue(i), true);
            if (!region) continue;
            regions.push_back(region);
            CalcHarborValues(faction, *region, region->AIOppHarbor, region->AIOwnHarbor);
            // The first record is taken even with a harbour level of 0, so a sea theater gets a
            // headquarters region in step 6 whenever it has one record. Equal levels keep the
            // earlier region.
            if (!bestHarbor || region->AIOwnHarbor > bestHarbor->AIOwnHarbor) bestHarbor = region;
            double nav = 0;
            // The ratio is compared as a percentage: 1.1 is a weak navy and 1.3 a strong one.
            if (r * 100.0 < WeakNavyPct) {
                // Only own harbours count in effect, as the other weight is 0: level 4 at a ratio
                // of 0.5 gives 4 * 50 / 0.5 = 400.
                nav = std::nearbyint(region->AIOwnHarbor * OwnHarborWeak / r + region->AIOppHarbor * OppHarborWeak * r);
                nav += cmns.GetFriendlyPowerInRegion(&faction, region->UID, UGroup::LandKind) / NavalPowerDivisor;
            } else {
                // A strong navy leans toward enemy harbours: at ratio 2, own level 4 gives 50 and
                // hostile level 3 gives 300, together 350.
                nav = std::nearbyint(region->AIOwnHarbor * OwnHarborStrong / r +
                                     region->AIOppHarbor * OppHarborStrong * r);
                nav += cmns.GetHostilePowerInRegion(&faction, region->UID, UGroup::LandKind, seenOnly, false) /
                       NavalPowerDivisor;
                nav += cmns.GetHostilePowerInRegion(&faction, region->UID, UGroup::NavalKind, seenOnly, false) /
                       NavalPowerDivisor;
            }
            int32_t aggro = 100;
            // Without a guide the interest stays at 100, which leaves the value unscaled. An
            // interest of 150 would raise 400 to 600.
            if (guide) guide->LocalInterest.TryGetValue(region->UID, aggro, 100);
            region->AISelfNav = int32_t(std::nearbyint(nav * aggro / 100.0));
        }
        // 3. What the valued regions spill into their water neighbours.
        for (TRegion* region : regions) region->AINavSpill = 0;
        // The spill of all regions is zeroed in a loop of its own before any is spread. Zeroing
        // inside the spreading loop would wipe what earlier regions had already given to later
        // ones.
        TIntList water;
        for (TRegion* region : regions) {
            // Regions without a positive value spread nothing. The others give their full value to
            // each adjacent water, not a share of it, and add nothing to themselves.
            if (region->AISelfNav <= 0) continue;
            defs->GetAdjWaterRegionsList(region->UID, water, false);
            for (int32_t w = 0; w < water.Count(); ++w)
                if (TRegion* neighbour = records.Fetch(water.GetValue(w), true))
                    neighbour->AINavSpill += region->AISelfNav;
        }
        // 4.
        for (TRegion* region : regions) {
            if (IsLand(region->UID)) continue;
            region->BuildNeighbourList(true);
            // Sea regions gain by their surroundings alone: two land and three water neighbours
            // add 2 * 5 + 3 * 10 = 40, even when no harbour is near.
            for (const TRegion* neighbour : region->Neighbours)
                if (neighbour) region->AINavSpill += IsLand(neighbour->UID) ? LandNeighbourBonus : WaterNeighbourBonus;
        }
        // 5.
        for (TRegion* region : regions) {
            // Land without a harbour ends at 0 whatever spilled into it.
            const bool valued = !IsLand(region->UID) || cmns.GetHarbor(region->UID);
            // Squaring favours regions where several sources meet: a spill of 200 gives 40 and 400
            // gives 160. Below 32 the division yields 0. The product is formed in 64 bits because
            // a large spill squared would overflow 32.
            region->AISelfNav = valued ? int32_t(int64_t(region->AINavSpill) * region->AINavSpill / NavalValueDivisor)
                                       : 0;
            // The spill is only a working field and is cleared once used. A neighbour outside this
            // theater is not in the list, so it keeps its spill and gets no naval value from this
            // pass.
            region->AINavSpill = 0;
            if (!dump) continue;
            text += PadRight(std::to_string(region->UID) + " " + region->GetName(), 25) +
                    PadRight(" NavalVal:" + std::to_string(region->AISelfNav), 15) +
                    PadRight(" FrdHarbor:" + std::to_string(region->AIOwnHarbor), 15) +
                    PadRight(" OppHarbor:" + std::to_string(region->AIOppHarbor), 15) + "\n";
        }
        // 6.
        if (!theater.IsLandArea()) theater.HQRgn = bestHarbor;
        // 7.
        if (dump)
            UPlatFiles::WriteFile(DumpFileName("!" + faction.GetFactionTag() + std::to_string(GameSim->CurrentTurn) +
                                               "_" + theater.InternalName + "_NavalEvaluation.txt"),
                                  text);
        return true;
    });
}

bool TAIEngine::CalcMaxRegionsAndDump(TFaction& faction, TArea& theater) {
    // Cleared before the step starts, so afterwards it is true only when a special region was
    // missing and not when the step failed in some other way.
    FSpecialRegionMissing = false;
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.CalcMaxRegionsAndDump");
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    frame.ErrorHead = {theater.UID, theater.InternalName};
    return RunStep(std::move(frame), [&](TAIStepFrame&) {
        const TRegionCmns& cmns = *GameSim->RegionCmns();
        // 1.
        theater.MaxNeedRgn = PickMaxNeedRegion(faction, theater.ExtraRegions);
        theater.MaxValRgn = PickMaxValRegion(faction, theater);
        theater.MaxPickRgn = PickMaxPickRegion(faction, theater);
        // Passing true permits the fall back to the first overlapping theater, so the headquarters
        // region may lie outside this theater's own regions.
        theater.HQRgn = PickHQRegion(faction, theater, true);
        theater.NavalGatherRgn = PickNavalGatherRegion(faction, theater);
        // 4. A missing region fails the theater (its lines through the frame).
        const char* missing = !theater.HQRgn        ? "no headquarters region"
                              : !theater.MaxPickRgn ? "no region to pick"
                              : !theater.MaxNeedRgn ? "no region in need"
                              : !theater.MaxValRgn  ? "no region of value"
                                                    : nullptr;
        // This must stand before the log line, which reads through all four pointers. The naval
        // gathering region is not tested because a theater may do without one. The picks already
        // stored in the theater stay there when the step fails.
        if (missing) {
            FSpecialRegionMissing = true;
            throw std::runtime_error(missing);
        }
        // 2.
        TLogValues line{"Theater", theater.UID, theater.InternalName, "HQReg:", theater.HQRgn->UID,
                        theater.HQRgn->GetName(), "Max pick:", theater.MaxPickRgn->GetName(), "Max need:",
                        theater.MaxNeedRgn->GetName(), "Max Val:", theater.MaxValRgn->GetName(), "Naval Gathering:"};
        if (theater.NavalGatherRgn) {
            line.push_back(theater.NavalGatherRgn->UID);
            line.push_back(theater.NavalGatherRgn->GetName());
        } else {
            line.push_back("<None>");
        }
        Log(line);
        // 3.
        if (!USettings::FullDebug || UGlobVar::AILogsFolder.empty()) return true;
        std::string text = "Theater: " + std::to_string(theater.UID) + " " + theater.InternalName +
                           " Ratio: " + Fixed2(theater.LandRatio) + " CoreRatio: " + Fixed2(theater.LandCoreRatio) +
                           "\n";
        for (int32_t r = 0; r < theater.ExtraRegions.Count(); ++r) {
            const int32_t uid = theater.ExtraRegions.GetValue(r);
            if (!IsLand(uid)) continue;
            // Only looks records up and creates none, so writing the dump adds no regions to the
            // faction.
            const TRegion* region = faction.GetRegions().Find(uid);
            if (!region) continue;
            std::string row = PadRight(std::to_string(uid) + " " + region->GetName(), 25) +
                              PadRight(" SelfVal:" + std::to_string(region->AIValue), 15) +
                              PadRight(" OwnerVal:" + std::to_string(region->AIOwnVal), 15) +
                              PadRight(" Threat:" + std::to_string(region->AIThreat), 15) +
                              PadRight(" Need:" + std::to_string(region->AINeed), 15) +
                              PadRight(" Pick:" + std::to_string(region->AITargetValue), 15);
            if (const TFaction* controller = cmns.GetController(uid)) {
                // Ownership is tested before alliance, so the faction's own regions always read as
                // owned. A region without a controller gets no tag at all.
                if (controller == &faction)
                    row += " (Owned)";
                else if (controller->IsAllyOf(&faction))
                    row += " (Friend)";
                else if (controller->IsEnemyOf(&faction))
                    row += " (Enemy)";
                else
                    row += " (Neutral)";
            }
            row += PadRight(" LocalRatio:" + Fixed2(region->LocalRatio), 15);
            text += row + "\n";
        }
        // The name carries faction tag, turn and theater, so each turn has its own file, and the
        // ending keeps it apart from the naval evaluation of the same theater.
        UPlatFiles::WriteFile(DumpFileName("!" + faction.GetFactionTag() + std::to_string(GameSim->CurrentTurn) + "_" +
                                           theater.InternalName + "_Evaluation.txt"),
                              text);
        return true;
    });
}
