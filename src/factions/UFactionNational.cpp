// The national regions of a faction: the base list set by the scenario and
// the scripts, its capital, and the loyal, fully penetrated regions of its
// state people linked to them.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t FullPenetration = 101;
constexpr int32_t IntegratedStatus = 5;
constexpr int32_t NationalStatus = 6;
// A region of the state people this loyal and this penetrated becomes integrated.
constexpr int32_t IntegrationLoyalty = 100;
// Compared with a strict greater-than, so 95 is the least penetration that qualifies.
constexpr int32_t IntegrationPenetration = 94;
// Passes over the candidates: how far national land spreads in one rebuild.
constexpr int32_t CandidatePasses = 36;

// Without a world the result is -1, which never matches the state people, as CalcNationalRgns
// returns early when that is -1.
int32_t MainEthnic(int32_t regionUID) {
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    return commons ? commons->GetMainEthnic(regionUID) : -1;
}

} // namespace

// An empty list stands for not yet calculated, so a faction without national regions runs the
// calculation on each call. A filled list is returned as it is until something rebuilds or clears
// it.
TIntList& TFaction::GetNationalRgns() {
    if (NationalRgns.Count() == 0) CalcNationalRgns();
    return NationalRgns;
}

// Starts from the base list and the capital, gathers candidate regions, then adds those linked to
// national land. It also writes penetration and status into the region records, so it is more than
// a query.
void TFaction::CalcNationalRgns() {
    NationalRgns.Clear();
    if (USettings::rulSocialMode == -3 || USettings::rulSimpleLoyalty || IsTribal()) return;
    const int32_t ethnic = GetStateEthnic();
    if (ethnic == -1) return;
    // Captured by reference, so the values given for the log name the phase reached.
    std::string step = "Init";
    UProfiler::GuardedCall(
        "TFaction.CalcNationalRgns",
        [&] {
            NationalRgns = BaseNationalRgns;
            step = "Capital";
            if (const TRegion* capital = GetCapitalRgn(false, false))
                if (!NationalRgns.Contains(capital->UID, false)) NationalRgns.AddValue(capital->UID);
            step = "Temp Adds";
            std::vector<int32_t> candidates;
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            const int32_t regions = defs ? defs->Count() : 0;
            for (int32_t uid = 0; uid < regions; ++uid) {
                if (NationalRgns.Contains(uid, false)) continue;
                TRegion* record = GetRegions().Fetch(uid, false);
                if (!record) continue;
                const bool statePeople = MainEthnic(uid) == ethnic;
                // Loyalty must be exactly 100. Such a region is raised to penetration 101 and
                // status 5, and so passes the full-penetration test just below in the same run.
                if (record->GetLoyalty() == IntegrationLoyalty &&
                    record->ColonialPenetration > IntegrationPenetration &&
                    record->ColonialStatus < IntegratedStatus && statePeople) {
                    record->SetColonialPenetration(FullPenetration);
                    record->SetColonialStatus(IntegratedStatus);
                }
                if (record->ColonialPenetration != FullPenetration) continue;
                if (record->ColonialStatus != NationalStatus) record->SetColonialStatus(IntegratedStatus);
                // Either reason is enough: a state-people region becomes a candidate at any
                // loyalty, another one only from natMinPercNational up.
                if (record->GetLoyalty() >= USettings::natMinPercNational || statePeople) candidates.push_back(uid);
            }
            step = "Final Adds";
            // A region added here counts at once for the candidates still to be checked. If 12
            // borders national land and 11 borders 12, the list 11, 12 is done in one pass, while
            // 12, 11 needs two.
            for (int32_t pass = 0; pass < CandidatePasses && !candidates.empty(); ++pass) {
                // Running backwards keeps the remaining indices valid when an entry is erased.
                for (size_t i = candidates.size(); i-- > 0;) {
                    bool linked = false;
                    for (int32_t n = 0; n < NationalRgns.Count() && !linked; ++n)
                        linked = defs->RegionAreLinked(candidates[i], NationalRgns.GetValue(n), false, true);
                    if (!linked) continue;
                    NationalRgns.AddValue(candidates[i]);
                    candidates.erase(candidates.begin() + std::ptrdiff_t(i));
                }
            }
            // Comes last so that base regions, the capital and the newly linked ones all get the
            // national status.
            for (int32_t n = 0; n < NationalRgns.Count(); ++n)
                if (TRegion* record = GetRegions().Fetch(NationalRgns.GetValue(n), true))
                    record->SetColonialStatus(NationalStatus);
        },
        3, [&]() -> TLogValues { return {int32_t(UID), GetName(), step}; });
}

void TFaction::AddContentmentToNationalRgns(int32_t amount, bool divide) {
    if (amount == 0 || !UGameSim::GameSim || !UGameSim::GameSim->RegionCmns()) return;
    TRegionCmns& commons = *UGameSim::GameSim->RegionCmns();
    TIntList& regions = GetNationalRgns();
    for (int32_t i = 0; i < regions.Count(); ++i) {
        TRegionCmn* common = commons.Get(regions.GetValue(i));
        // National regions may be owned by another faction; those are left alone.
        if (!common || common->Owner != this) continue;
        // With divide, amount is in hundredths: 250 means 2.5, rounded to a whole number
        // separately for each region.
        const int32_t change = divide ? UGlobProc::RandomRound(amount / 100.0) : amount;
        // The sum is held within 0 to 100, so 95 plus 10 gives 100.
        common->SetContentment(std::clamp(common->Contentment + change, 0, 100));
    }
}
