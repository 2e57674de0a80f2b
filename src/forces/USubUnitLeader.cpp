// Which of two leaders commands: seniority, the headquarters roles and the
// comparison a stack runs over its leaders to choose its commander.
#include "forces/USubUnit.h"

#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

namespace {

const char* const Label = "TSubUnit.LeaderIsPrevalent";

// Severity of the lines of the comparison: an error in full debug mode, else a report.
int32_t DebugSeverity() {
    return USettings::FullDebug ? 2 : 0;
}

// The stack's UID and name and its region's UID and name, for the log.
TLogValues Whereabouts(const TGroup* group) {
    if (!group) return {-1, "", -1, ""};
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t region = group->StartSubSpace;
    const std::string regionName = defs && defs->IsRegion(region) ? defs->Get(region)->Name : std::string();
    return {group->UID, group->GetName(), region, regionName};
}

TLogValues Joined(TLogValues values, const TLogValues& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

} // namespace

int32_t TSubUnit::GetSeniority() {
    const int32_t base = Model().Seniority;
    while (int64_t(base) + SeniorityOffset <= 0) ++SeniorityOffset;
    return base + SeniorityOffset;
}

bool TSubUnit::IsGHQLeader() {
    TGroup* group = GetGroup();
    return group && group->GetGHQLeader() == this;
}

bool TSubUnit::IsHQLeader() {
    TGroup* group = GetGroup();
    return group && group->GetGHQHQLeader() == this;
}

bool TSubUnit::LeaderIsPrevalent(TSubUnit* other, int32_t domain, bool headquarters) {
    bool result = false;
    UProfiler::GuardedCall(
        Label,
        [&] {
            if (!other) {
                UProfiler::WriteLog(Joined({Label, "While checking", UID, GetName(), "Other leader was found nil", "for"},
                                           Whereabouts(GetGroup())),
                                    DebugSeverity());
                return;
            }
            const bool thisLeads = IsLeader(), otherLeads = other->IsLeader();
            if (!thisLeads && !otherLeads)
                UProfiler::WriteLog(Joined({Label, "this subunit", UID, GetName(), other->GetName(), "is not a leader in"},
                                           Whereabouts(GetGroup())),
                                    2);
            if (!thisLeads) return;
            if (!otherLeads) {
                result = true;
                return;
            }
            if (!IsLeaderForDomain(domain)) return;
            if (!other->IsLeaderForDomain(domain)) {
                result = true;
                return;
            }
            if (headquarters) {
                const bool thisGHQ = IsGHQLeader(), otherGHQ = other->IsGHQLeader();
                if (thisGHQ != otherGHQ) {
                    result = thisGHQ;
                    return;
                }
                const bool thisHQ = IsHQLeader(), otherHQ = other->IsHQLeader();
                if (thisHQ != otherHQ) {
                    result = thisHQ;
                    return;
                }
            }
            const int32_t rank = GetLeaderRank(), otherRank = other->GetLeaderRank();
            if (rank != otherRank) {
                result = rank > otherRank;
                return;
            }
            result = GetSeniority() < other->GetSeniority();
        },
        DebugSeverity(), [] { return TLogValues{"Unknown crash trapped"}; });
    return result;
}
