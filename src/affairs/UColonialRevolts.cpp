// The revolt risks of the colonial module: for every region the faction
// most likely to rise there and its risk in hundredths of a percent. The
// candidates are the scripted revolt locations of the factions and the
// factions present with a revolt force pool (or, for the controller, unit
// types to raise), weighed by their loyalty; the highest risk after the
// relationship to the controller, the suppression by the controller's
// power or police and the structures of its allies wins.
#include "affairs/UColonialModule.h"

#include "affairs/UAdvRevolts.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace UColonialRevolts {

// The faction modifier that scales loyalty-based risks.
constexpr int32_t RiskModifierKind = 209;
// Only the loyalty pass checks this limit. A scripted candidate is weighed in CandidateRisk
// whatever the control in the region.
constexpr int32_t FullControl = 95;

using TCandidates = std::vector<std::pair<TFaction*, int32_t>>;

// In the default rounding mode a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

// Merges loyalty into a candidate list that may already hold scripted entries, so it has to run
// after the scripted pass. A faction listed there is scaled, any other is appended.
void AddLoyaltyCandidates(TRegionCmns& commons, int32_t regionUID, TFaction* controller, TCandidates& candidates) {
    std::vector<TFaction*> present;
    commons.GetPresentFactions(regionUID, present);
    for (TFaction* faction : present) {
        const TAdvRevolts* revolt = faction->AdvRevolts.get();
        if (!revolt) continue;
        if (faction != controller && revolt->RevoltForcePool.GetCount() == 0) continue;
        // The controller needs no force pool, but at least one of its two unit types must differ
        // from -1.
        if (faction == controller && revolt->CityUp == -1 && revolt->CountryUp == -1) continue;
        TRegion* record = faction->GetRegions().Fetch(regionUID, true);
        if (!record || record->GetLoyalty() == 0 || record->GetControl() >= FullControl) continue;
        // The modifier counts as a percentage on top of 100: with a modifier of 20 and a loyalty
        // of 50 the result is 120 * 50 / 100 = 60.
        const int32_t p =
            Round(double(faction->FM_GetFacModValue(RiskModifierKind, -1) + 100) * record->GetLoyalty() / 100.0);
        bool known = false;
        for (auto& [candidate, base] : candidates)
            if (candidate == faction) {
                // A scripted base of 40 with p = 60 becomes 24. The loop goes on after a match, so
                // a faction scripted twice for the region has both entries scaled.
                base = Round(double(base) / 100.0 * p);
                known = true;
            }
        if (!known) candidates.emplace_back(faction, p);
    }
}

// The risk of the candidate; nothing (false) when it is left out.
bool CandidateRisk(TRegionCmns& commons, TRegionCmn& common, TFaction* controller, TFaction* faction, int32_t base,
                   bool colonial, int32_t& risk) {
    const bool tribal = faction->IsTribal();
    // Tribal factions rise only in colonial regions and not against themselves. The loyalty test
    // further down shuts the other factions out of colonial regions, so the two groups do not
    // compete for one region.
    if (tribal && (!colonial || faction == controller)) return false;
    // Between two tribal factions a neutral or good relationship rules the revolt out.
    if (tribal && controller->IsTribal() && faction->GetRelationship(controller, false) >= 0) return false;
    TRegion* record = faction->GetRegions().Fetch(common.UID, true);
    if (!record || record->GetLoyalty() == 0) return false;
    if (!tribal && (colonial || record->GetLoyalty() < USettings::popAdvRevoltMinLoyalty)) return false;
    int32_t divisor = 100;
    // A controller can face a revolt of its own people only from social mode 2 on and with
    // population behavior 6 or 7. Behavior 6 doubles the divisor and so halves the risk.
    if (faction == controller) {
        if (USettings::rulSocialMode < 2 || (common.PopBehavior != 6 && common.PopBehavior != 7)) return false;
        divisor = common.PopBehavior == 6 ? 200 : 100;
    }
    // The controller has no relationship to itself; 0 leaves the base chance unchanged.
    const int32_t r = faction == controller ? 0 : faction->GetRelationship(controller, false);
    double chance = USettings::popAdvRevoltBaseChanceH;
    // The negative branch multiplies the size of the relationship, so the sign of the setting
    // decides the direction. With a base chance of 500, r = -40 and a modifier of 10 the chance is
    // 900, and a base of 60 makes it a risk of 540, or 5.40 percent.
    chance += r > 0 ? double(r) * USettings::popAdvRevoltModRelPosH : double(std::abs(r)) * USettings::popAdvRevoltModRelNegH;
    risk = Round(chance * base / divisor);
    const int32_t power = commons.GetFriendlyPowerInRegion(controller, common.UID, -1);
    const int32_t police = commons.GetPoliceValue(common.UID, controller->UID, false);
    // Only the stronger of power and police counts, they do not add up. The product is added, so
    // suppression needs a negative setting.
    risk += std::max(power, police) * USettings::popAdvRevoltModCbtSupprH;
    for (int32_t s = 0; s < common.Structures.Count(); ++s) {
        TStructure* structure = common.Structures.Get(s);
        const TStrucDef* def = structure->GetDef();
        if (def && structure->Faction && controller->IsAllyOf(structure->Faction))
            risk += def->ColRRChange * structure->Level;
    }
    // The risk may be zero or negative here; the caller drops such values.
    return true;
}

} // namespace UColonialRevolts

// Works in three passes: scripted candidates, loyalty, then the choice per region. The results go
// into RevoltFactions and RevoltRisks, both indexed by region UID.
bool TColonialModule::CheckTribalRevolts() {
    using namespace UColonialRevolts;
    // The last lambda reads this by reference when it is called, so each pass has to set it before
    // it starts.
    std::string step = "Init";
    return UProfiler::GuardedCall("THost.CheckTribalRevolts", [&] {
        TRegionCmns* commons = GameSim ? GameSim->RegionCmns() : nullptr;
        const int32_t regions = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0;
        // Both arrays are reset before the early return, so a call without a world leaves no
        // results of an earlier turn.
        RevoltFactions.assign(size_t(regions), nullptr);
        RevoltRisks.assign(size_t(regions), 0);
        if (!commons || !GameSim->Factions()) return;
        std::vector<TCandidates> candidates;
        candidates.resize(size_t(regions));

        step = "Reference scripted revolts factions & probabilities";
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction* faction = factions.Get(f);
            const TAdvRevolts* revolt = faction->AdvRevolts.get();
            if (!revolt || revolt->Locations.GetCount() == 0 || revolt->RevoltStrength == 0) continue;
            for (int32_t i = 0; i < revolt->Locations.GetCount(); ++i) {
                const int32_t region = revolt->Locations.Keys.GetValue(i);
                if (region >= 0 && region < regions)
                    candidates[size_t(region)].emplace_back(faction, revolt->Locations.Values.GetValue(i));
            }
        }

        step = "Completing revolts with non scripted risks";
        // Remembered for the last pass; a region without a controller keeps a null entry and is
        // skipped there.
        std::vector<TFaction*> controllers(size_t(regions), nullptr);
        for (int32_t region = 0; region < regions; ++region) {
            TFaction* controller = commons->GetController(region);
            controllers[size_t(region)] = controller;
            if (controller) AddLoyaltyCandidates(*commons, region, controller, candidates[size_t(region)]);
        }

        step = "Determining highest revolts risks";
        for (int32_t region = 0; region < regions; ++region) {
            TFaction* controller = controllers[size_t(region)];
            TRegionCmn* common = controller ? commons->Fetch(region) : nullptr;
            if (!common) continue;
            const bool colonial = commons->IsColonialRegion(region);
            int32_t best = 0;
            TFaction* chosen = nullptr;
            for (const auto& [faction, base] : candidates[size_t(region)]) {
                int32_t risk = 0;
                if (!CandidateRisk(*commons, *common, controller, faction, base, colonial, risk)) continue;
                // The comparison is strict, so on equal risks the earlier candidate stays.
                // Scripted factions come first in the list, in faction order.
                if (risk > best && risk > 0) {
                    best = risk;
                    chosen = faction;
                }
            }
            // Without a choice the region keeps the null faction and zero risk set at the start.
            if (chosen) {
                RevoltFactions[size_t(region)] = chosen;
                RevoltRisks[size_t(region)] = best;
            }
        }
        step = "Finalize";
    }, 2, [&step] { return TLogValues{step}; });
}
