// What a land region of a theater is worth to the computer faction and to its
// controller, by the faction's AI guide and the state of the map, and how
// attractive each region of the theater is as an objective (its pick value).
#include "ai/UAIEngine.h"

#include "ai/UAIFactionGuide.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using UAIShared::PadRight;

// Pick values: the share of the theater's highest threat, the exponent, the
// scale; a pick of PickFloor or less is no pick.
constexpr double PickThreatSharePct = 30.0;
constexpr double PickExponent = 1.30;
constexpr int32_t PickScale = 100;
constexpr int32_t PickFloor = 1;


// Rounds halves to the even number under the default mode, so 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double value) { return int32_t(std::nearbyint(value)); }

} // namespace

// Builds two values side by side: s, the worth to this faction, and o, the worth to the region's
// controller. Fixed amounts are added first, then percentages and ratios multiply the sums, so
// moving a step across that border changes the result. Without a controller, the steps that need
// one leave o alone.
bool TAIEngine::CalcLandRegionValues(TArea& theater, TFaction& faction, double& ownerValue, double& selfValue,
                                     TRegion& region) {
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.CalcLandRegionValues");
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    frame.ErrorExtra = {faction.GetName(), region.UID, region.GetName()};
    return RunStep(std::move(frame), [&](TAIStepFrame&) {
        // Zeroed before the first exit, so a region that is missing or blocked reports success
        // with both values at 0.
        ownerValue = selfValue = 0;
        TGameSim& world = *GameSim;
        const TRegionCmns& cmns = *world.RegionCmns();
        const int32_t uid = region.UID;
        const TRegionCmn* cmn = cmns.Get(uid);
        // 1.
        if (!cmn || cmn->BlockState == 1 || cmn->BlockState == 2) return true;
        // A faction without a guide is valued by a temporary one, which must live as long as the
        // reference g made from it.
        std::unique_ptr<TAIFactionGuide> fallback;
        if (!faction.AIGuide) fallback = std::make_unique<TAIFactionGuide>(&faction);
        const TAIFactionGuide& g = faction.AIGuide ? *faction.AIGuide : *fallback;
        TFaction* const f = &faction;
        TFaction* const c = cmns.GetController(uid);
        // The controller's own record of the region, which supplies production as well as its
        // control, loyalty and neighbours. It is null when nobody controls the region.
        TRegion* rc = c ? c->GetRegions().Fetch(uid, true) : nullptr;
        const TFaction* const d = cmns.GetDominantFaction(uid);
        // 2.
        const double m = (region.LocalRatio + theater.LandCoreRatio) / 2.0;
        double s = g.aiLRV_RegionBaseVal, o = g.aiLRV_RegionBaseVal;
        // 3. Structures.
        for (int32_t i = 0; i < cmn->Structures.Count(); ++i) {
            const TStructure& structure = *cmn->Structures.Get(i);
            const int32_t level = std::min(g.aiLRV_MaxLevel, structure.Level);
            double own = double(level) * g.aiLRV_OwnStrucVal, opp = double(level) * g.aiLRV_OppStrucVal;
            int32_t coef = 0;
            if (structure.IsFort())
                coef = g.aiLRV_FortValCoef;
            else if (structure.IsHarbor())
                coef = g.aiLRV_HarborValCoef;
            else if (structure.IsDepot())
                coef = g.aiLRV_DepotValCoef;
            // The coefficient is a percentage; at 0 the plain level value stands instead of
            // vanishing. A core ratio below 1 shrinks only the own side: 30 at 200 percent is 60,
            // and a ratio of 0.5 brings it back to 30.
            if (coef != 0) {
                own = coef * own / 100.0;
                if (theater.LandCoreRatio < 1.0) own = theater.LandCoreRatio * own;
                opp = coef * opp / 100.0;
            }
            // Own and opposing are judged separately for each sum, so a structure of the
            // controller counts as opposing in s and as own in o when the controller is another
            // faction.
            s += structure.Faction == f ? own : opp;
            if (c) o += structure.Faction == c ? own : opp;
        }
        // 4.
        if (USettings::rulSupply > 1) {
            const double stocks =
                double(cmn->GetSupplyStock() + cmn->GetAmmoStock() + cmn->GetPowerStock()) * g.aiLRV_ValSupply / 100.0;
            s += stocks;
            o += stocks;
        }
        // 5.
        if (rc) {
            TAssetRec production;
            rc->GetCachedAssetsProduction(production);
            const double amount = double(g.aiLRV_Conscript) * production[astConscripts] +
                                  double(g.aiLRV_Money) * production[astMoney] +
                                  double(g.aiLRV_WSU) * production[astWSU];
            s += amount;
            o += amount;
        }
        // 6. The population counts alike for every faction.
        const int32_t population = cmn->GetPopulationValue();
        s += Rounded(double(population) * g.aiLRV_OwnPopVal / 1000.0);
        if (c) o += Rounded(double(population) * g.aiLRV_OppPopVal / 1000.0);
        // 7.
        int32_t transport = 0;
        switch (cmn->TransportLvl) {
        case 1: transport = g.aiLRV_TrackVal; break;
        case 2: transport = g.aiLRV_RoadVal; break;
        case 5: transport = g.aiLRV_MRoadVal; break;
        case 3:
        case 4: transport = g.aiLRV_RailVal; break;
        case 131:
        case 132: transport = g.aiLRV_DestRailVal; break;
        default: break;
        }
        s += transport;
        o += transport;
        // 8., 9. Victory points and objectives.
        const auto objectiveAmount = [&](const TFaction& holder) {
            // The turn is moved forward by the bonus start, so the end phase begins that many
            // turns before the last turn. Until then an objective has a flat worth, whatever its
            // class.
            const int32_t t = world.CurrentTurn + g.aiLRV_VPTurnBonusStart;
            if (t < world.LastTurn) return double(g.aiLRV_ObjValue);
            const int32_t k = TRegionCmns::GetVPClass(holder.GetObjectiveValue(uid));
            // In the end phase the class multiplies the worth, and each turn past the threshold
            // adds a bonus. With a last turn of 100, a start of 10 and a bonus of 4, turn 95 gives
            // 105 and so 120 percent.
            return std::nearbyint(double(k) * g.aiLRV_ObjValue *
                                  (100.0 + double(t - world.LastTurn) * g.aiLRV_VPEndBonus) / 100.0);
        };
        s += double(cmn->VP) * g.aiLRV_VPValue;
        if (f->IsObjectiveRgn(uid)) s += objectiveAmount(*f);
        if (c) {
            o += double(cmn->VP) * g.aiLRV_VPValue;
            if (c->IsObjectiveRgn(uid)) o += objectiveAmount(*c);
        }
        // This is used as a divisor below, so a guide value of zero or less is raised to 1.
        const double controlVal = std::max(1, g.aiLRV_ControlVal);
        // 10. Control; 11. loyalty under the loyalty rule.
        const auto holdWeights = [&](int32_t friendly, int32_t otherFriendly, int32_t otherAmount, bool highInWar) {
            // Both weights are percentages that begin at 100. A friendly hold of 100 with a
            // divisor of 10, a full bonus of 20 and a high bonus of 15 gives 145, so s grows by 45
            // percent. Under the loyalty rule a second call multiplies the result again.
            double a = 100, b = 100;
            a += Rounded(friendly / controlVal);
            if (friendly >= 100) a += g.aiLRV_FullControl;
            if (d == f) a += g.aiLRV_HighControl;
            if (c) {
                b += Rounded(otherFriendly / controlVal);
                if (otherFriendly >= 100) b += g.aiLRV_FullControl;
                if (d == c) b += g.aiLRV_HighControl;
                // When the faction is at war with the controller and has the better ratio, the
                // controller's hold also raises the region's worth to the faction, not just to the
                // controller.
                if (m > 1.0 && f->IsAtWarWith(c)) {
                    a += Rounded(otherAmount / controlVal);
                    if (otherFriendly >= 100) a += g.aiLRV_FullControl;
                    if (highInWar && d == c) a += g.aiLRV_HighControl;
                }
            }
            s = a * s / 100.0;
            o = b * o / 100.0;
        };
        holdWeights(region.GetFriendlyControl(), rc ? rc->GetFriendlyControl() : 0, rc ? rc->GetControl() : 0, true);
        if (world.LoyaltyRule)
            holdWeights(region.GetCurrentLoyalty(), rc ? rc->GetCurrentLoyalty() : 0, rc ? rc->GetCurrentLoyalty() : 0,
                        false);
        // 12. Neighbours.
        const auto neighbourWeight = [&](TRegion& record, const TFaction* holder, bool& holds) {
            // The two tests differ: a neighbour dominated by the holder adds to the weight, while
            // holds asks whether the holder controls at least one neighbour. Step 14 cuts the
            // value when it does not.
            double weight = 100;
            holds = false;
            record.BuildNeighbourList(false);
            for (const TRegion* neighbour : record.Neighbours) {
                if (!neighbour) continue;
                if (cmns.GetDominantFaction(neighbour->UID) == holder) weight += g.aiLRV_AdjBonusVal;
                if (cmns.GetController(neighbour->UID) == holder) holds = true;
            }
            return weight;
        };
        bool fHolds = false, cHolds = false;
        s = neighbourWeight(region, f, fHolds) * s / 100.0;
        if (rc) o = neighbourWeight(*rc, c, cHolds) * o / 100.0;
        // 13.
        const bool opposed = cmns.HasHostileGroups(uid, false);
        // Hostile groups reduce s only where the faction itself is in control, but reduce o for
        // whichever faction controls the region.
        if (c == f && opposed) s = g.aiLRV_OppControlPerc * s / 100.0;
        if (c && opposed) o = g.aiLRV_OppControlPerc * o / 100.0;
        // 14.
        if (!fHolds) s = g.aiLRV_NoAdjPerc * s / 100.0;
        if (c && !cHolds) o = g.aiLRV_NoAdjPerc * o / 100.0;
        // 15. The local and theater ratios.
        const double before = s;
        if (c == f) {
            // Own land is worth more to the weaker side: a ratio of 0.5 doubles s, and 2 halves
            // it, though not while hostile groups are there. Enemy land goes the other way: a
            // ratio of 4 doubles s through the root, and 0.5 halves it.
            if ((m > 1.0 && !opposed) || m < 1.0) s = s / m;
        } else if (f->IsAtWarWith(c)) {
            if (m > 1.0)
                s = s * std::sqrt(m);
            else if (m < 1.0)
                s = s * m;
        }
        // 16.
        if (cmns.CalcRegionStrategicValue(f, uid, false) > 0)
            s = std::max(s, g.aiLRV_PrevalMaxReducPerc * before / 100.0);
        // 17.
        int32_t interest = 100;
        g.LocalInterest.TryGetValue(uid, interest, 100);
        // The interest percentage acts on s alone. The lower limit of 1 keeps a valued region
        // distinct from a blocked one, which reports 0.
        s = std::max(1.0, std::nearbyint(interest * s / 100.0));
        if (c) o = std::max(o, 1.0);
        // Comes last so that, on the faction's own land, both results are the same and include the
        // interest and the lower limit.
        if (c == f) o = s;
        selfValue = s;
        ownerValue = o;
        return true;
    });
}

// Reads AIValue, AIThreat, AINeed and LandPassable, which must be up to date before the call. Only
// regions that become picks have their target value set; those skipped keep the one they had. The
// detail flag affects logging alone.
bool TAIEngine::CalcLandPickValues(TFaction& faction, TArea& theater, bool detail) {
    TAIStepFrame frame = TAIStepFrame::Guard("TAIEngine.CalcLandPickValues");
    frame.ErrorChannel = 3;
    frame.ErrorSeverity = DebugSeverity;
    const std::string phase = std::to_string(faction.UID) + " " + std::to_string(theater.UID);
    frame.ErrorExtra = {phase + " Init"};
    return RunStep(std::move(frame), [&](TAIStepFrame& step) {
        const TRegionCmns& cmns = *GameSim->RegionCmns();
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        TListRegions& records = faction.GetRegions();
        const TIntList& core = theater.ExtraRegions;
        const auto inPlay = [&](int32_t uid) {
            const TRegionCmn* cmn = cmns.Get(uid);
            return defs && defs->IsLandRegion(uid) && cmn && cmn->BlockState == 0;
        };
        // 1.
        int32_t top = -1;
        for (int32_t r = 0; r < core.Count(); ++r)
            if (const TRegion* region = records.Find(core.GetValue(r)); region && inPlay(region->UID))
                top = std::max(top, region->AIThreat);
        // With no threat anywhere the root below would be zero for every region, so 100 stands in
        // and AIValue decides the picks.
        if (top == 0) top = 100;
        // 2.
        step.ErrorExtra = {phase + " PickVal"};
        std::vector<TRegion*> picked;
        TIntList picks;
        for (int32_t r = 0; r < core.Count(); ++r) {
            const int32_t uid = core.GetValue(r);
            // A UID beyond the end of the table counts as passable, so an unfilled table closes
            // nothing.
            if (!inPlay(uid) || (size_t(uid) < LandPassable.size() && !LandPassable[size_t(uid)])) continue;
            TRegion* region = records.Find(uid);
            if (!region) continue;
            const TFaction* controller = cmns.GetController(uid);
            // Land the faction already controls is an objective only if it needs force.
            if (controller == &faction && region->AINeed == 0) continue;
            const bool atWar = faction.IsAtWarWith(controller);
            // Enemy land counts as if it had the theater's highest threat. With a top of 100 and
            // an AIValue of 10, it gets the root of 130 times 10, about 114; peaceful land without
            // threat gets the root of 30 times 10, about 55.
            const double z = atWar ? top : region->AIThreat;
            const double pick =
                std::nearbyint(std::sqrt(std::max(0.0, top * PickThreatSharePct / 100.0 + z)) * region->AIValue);
            // Held in 64 bits because the power can exceed an int32_t; it is clipped when stored.
            // A result below 1 truncates to 0 and is no pick.
            const int64_t powered = int64_t(std::trunc(std::pow(std::max(0.0, pick), PickExponent)));
            if (powered == 0) continue;
            // The two lists run in parallel: the final loop pairs them by index, so an entry must
            // go into both or neither.
            picked.push_back(region);
            picks.AddValue(int32_t(std::min<int64_t>(powered, INT32_MAX)));
        }
        // 3.
        step.ErrorExtra = {phase + " Discard"};
        picks.ScaleToMax(PickScale);
        // 4.
        for (size_t i = 0; i < picked.size(); ++i) {
            TRegion& region = *picked[i];
            const int32_t scaled = picks.GetValue(int32_t(i));
            // A pick is never worth more than the region itself: a scaled 80 with an AIValue of 30
            // gives 30. A result of 1 or less is stored as 0.
            int32_t value = std::min(region.AIValue, scaled);
            if (value <= PickFloor) value = 0;
            region.SetAITargetValue(value);
            if (value == 0 || !detail || !USettings::FullDebug) continue;
            const bool atWar = faction.IsAtWarWith(cmns.GetController(region.UID));
            Log({PadRight("Region: " + std::to_string(region.UID) + " " + region.GetName() + " " +
                              (atWar ? "(Enemy)" : "(AtPeace)") + ": ",
                          40),
                 PadRight("Pick Value: " + std::to_string(scaled), 20) + "Force Need:  " +
                     PadRight(std::to_string(region.AINeed), 20),
                 "Threat: " + PadRight(std::to_string(region.AIThreat), 20)});
        }
        return true;
    });
}
