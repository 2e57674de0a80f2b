// The region sets of a faction beyond its nation: the regions it legitimately
// owns, its de jure and claimed regions, the surroundings of its national
// land, and its capitals.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <string>
#include <vector>

namespace UFactionCapitals {

// How far the surroundings of the national regions reach.
constexpr int32_t SurroundingSteps = 2;

static const TRegionCmns* CommonsOf(const TFaction& faction) {
    // Null when the faction has no world, so callers must test the result before using it.
    const TGameSim* world = faction.GetWorld();
    return world ? world->RegionCmns() : nullptr;
}

// The state people's share (in percent) of the region's peoples reaches the
// percentage.
static bool EthnicShareReaches(const TRegionCmns& commons, int32_t regionUID, int32_t ethnic, int32_t percent) {
    // A negative ethnic fails before the commons are asked, even if the percentage is 0. The bound
    // is inclusive: with 30 required, a share of 30 passes and 29 does not.
    return ethnic >= 0 && commons.GetEthnicShare(regionUID, ethnic) >= percent;
}

} // namespace UFactionCapitals

TIntList& TFaction::GetClaimedRgns() {
    // An empty list doubles as the mark for "not calculated yet", so a faction that ends up with
    // no claims runs the whole calculation again on each call.
    if (ClaimedRgns.Count() == 0) CalcClaimedRgns();
    return ClaimedRgns;
}

void TFaction::CalcClaimedRgns() {
    // The log values lambda captures this by reference, so it reports the stage reached when it
    // runs, not "Init".
    std::string step = "Init";
    UProfiler::GuardedCall(
        "TFaction.CalcClaimedRgns",
        [&] {
            // Assigning rather than adding drops the previous result, so a recalculation starts
            // again from the base claims.
            ClaimedRgns = BaseClaimedRgns;
            for (int32_t i = 0; i < DeJureRgns.Count(); ++i)
                if (!ClaimedRgns.Contains(DeJureRgns.GetValue(i), false))
                    ClaimedRgns.AddValue(DeJureRgns.GetValue(i));
            step = "Secondary adds";
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            const TRegionCmns* commons = UFactionCapitals::CommonsOf(*this);
            const int32_t regions = defs ? defs->Count() : 0;
            const int32_t ethnic = USettings::rulSimpleLoyalty ? GetStateEthnic() : -1;
            for (int32_t uid = 0; uid < regions; ++uid) {
                if (ClaimedRgns.Contains(uid, false)) continue;
                bool claimed = false;
                // Simple loyalty looks at the people's share or an objective. Otherwise the
                // faction's own record decides, and a region without a record gains no claim here.
                if (USettings::rulSimpleLoyalty) {
                    claimed = (commons && UFactionCapitals::EthnicShareReaches(*commons, uid, ethnic,
                                                                               USettings::natMinPercEthClaimed)) ||
                              IsObjectiveRgn(uid);
                } else if (const TRegion* record = GetRegions().Find(uid)) {
                    claimed = record->GetLoyalty() >= USettings::natMinPercClaimed;
                }
                if (claimed) ClaimedRgns.AddValue(uid);
            }
            if (USettings::rulUIExtClaims > 0 && defs) {
                TIntList linked;
                // Land neighbours of the legitimate regions join the claims. Two such regions can
                // share a neighbour, hence the Contains test before each add.
                for (int32_t i = 0; i < FLegitRegions.Count(); ++i) {
                    defs->GetAdjLandRegionsList(FLegitRegions.GetValue(i), linked, true);
                    for (int32_t n = 0; n < linked.Count(); ++n)
                        if (!ClaimedRgns.Contains(linked.GetValue(n), false)) ClaimedRgns.AddValue(linked.GetValue(n));
                }
            }
            // National regions come out last because each source above may have put some in. The
            // loop runs backwards so that a deletion cannot shift an entry that is still to be
            // checked.
            const TIntList& national = GetNationalRgns();
            for (int32_t i = ClaimedRgns.Count() - 1; i >= 0; --i)
                if (national.Contains(ClaimedRgns.GetValue(i), false)) ClaimedRgns.Delete(i);
        },
        3, [&]() -> TLogValues { return {int32_t(UID), GetName(), step}; });
}

void TFaction::GetNationalSurroundings(TIntList& out) {
    // Emptied before the definitions are tested, so an early return leaves no stale regions with
    // the caller.
    out.Clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return;
    const TIntList& national = GetNationalRgns();
    for (int32_t i = 0; i < national.Count(); ++i)
        defs->GetRegionsList(national.GetValue(i), out, UFactionCapitals::SurroundingSteps, false, nullptr);
}

void TFaction::SetCapital(int32_t regionUID, int32_t value) {
    const int32_t maxCapitals = GetMaxCapitalNb();
    if (maxCapitals == 0) return;
    // With a maximum of one, a positive value replaces the capital: if 12 is set, SetCapital(30,
    // 1) clears 12 before 30 is written. A value of zero or less leaves the other entries alone.
    if (maxCapitals == 1 && value > 0 && Capitals.GetCount() > 0) Capitals.Clear();
    Capitals.UpdateValue(regionUID, value, false, true);
}

bool TFaction::IsCapitalRgn(int32_t regionUID) const {
    // Only the key's presence counts; the value stored with it is not looked at.
    return Capitals.HasKey(regionUID);
}

bool TFaction::HasCapitalIn(const TIntList& regions) const {
    for (int32_t i = 0; i < Capitals.GetCount(); ++i)
        if (regions.Contains(Capitals.Keys.GetValue(i), false)) return true;
    return false;
}

TStructure* TFaction::GetCapitalCity(bool cityRequired, bool notBesieged) const {
    const TRegion* capital = GetCapitalRgn(cityRequired, notBesieged);
    return capital ? capital->GetCity() : nullptr;
}

int32_t TFaction::GetCapitalCandidates(int32_t count, TIntList& out) const {
    out.Clear();
    const TRegionCmns* commons = UFactionCapitals::CommonsOf(*this);
    if (!commons || count <= 0) return 0;
    struct TCandidate {
        int32_t Level, UID;
    };
    std::vector<TCandidate> found;
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TRegion* record = records.Get(r);
        const TRegionCmn* common = commons->Fetch(record->UID);
        // The null test must stay ahead of the Owner access. Existing capitals are skipped, so the
        // result holds only new choices.
        if (!common || common->Owner != this || record->Besieged || !record->GetCityScape() ||
            IsCapitalRgn(record->UID))
            continue;
        found.push_back({commons->GetCityLevel(record->UID), record->UID});
    }
    // Highest city level first, with the lower UID winning ties, which keeps the order independent
    // of the record order. Levels 3, 5, 3 for UIDs 40, 22, 7 and a count of 2 give 22, then 7.
    std::sort(found.begin(), found.end(), [](const TCandidate& a, const TCandidate& b) {
        return a.Level != b.Level ? a.Level > b.Level : a.UID < b.UID;
    });
    for (size_t i = 0; i < found.size() && out.Count() < count; ++i) out.AddValue(found[i].UID);
    return out.Count();
}
