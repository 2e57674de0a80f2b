// Script actions on what the selected faction holds in a region: its
// control, the loyalty (the region's own under the simple loyalty rule),
// its colonial penetration and status; each on SelectedRegion or on a
// region named first by UID, which then becomes selected. And the loyalty
// of the people the object builder makes.
#include "script/UScriptEngine.h"

#include "affairs/UColonialModule.h"
#include "factions/UFaction.h"
#include "script/UScriptRegionActions.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>

using namespace UScriptRegionActions;

namespace {

// How a keyword treats a missing region (one value) and a sea target.
enum TCtlRule : uint8_t { crNone, crNotice, crError };

// The keywords of this file: the report name, the rules, and the action
// on the target record with the last value read leniently.
template <class F>
int32_t CtlRecordAction(TScriptEngine& engine, const std::vector<std::string>& params, const char* name,
                     TCtlRule noRegion, TCtlRule sea, F&& apply) {
    // Every fault found below is reported and counted instead of ending the call at once, so one
    // run of the script shows them all. Lines that begin with "=> " are the counted ones; the same
    // text without that mark is a notice.
    const std::string command = std::string(name) + " command";
    int32_t errors = 0;
    if (params.size() != 1 && params.size() != 2) {
        engine.AddReportLine({"=> " + command + ", erroneous number of params", int32_t(params.size())});
        ++errors;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({"=> " + command + ", no faction selected"});
        ++errors;
    }
    // -1 stands for "no usable target" and keeps the land test further down from running on it.
    int32_t uid = -1;
    if (params.size() == 1) {
        if (engine.SelectedRegion) {
            uid = engine.SelectedRegion->UID;
        } else {
            engine.AddReportLine({(noRegion == crError ? "=> " : "") + command + ", no region selected"});
            // As a notice this ends the call with the errors counted so far: 0 when only the
            // region is missing, 1 when no faction is selected either.
            if (noRegion != crError) return errors;
            ++errors;
        }
    } else if (params.size() == 2) {
        uid = ReadLenient(params[0], 0);
        if (!UScriptSelection::IsMapRegion(engine.World(), uid)) {
            engine.AddReportLine({"=> " + command + ", the Region UID is not valid.", uid});
            ++errors;
            // A rejected UID is cleared so that it isn't also reported as not being land.
            uid = -1;
        }
    }
    // With crNotice the sea region is only remarked on and the action still goes ahead; with
    // crError the added error stops it below.
    if (sea != crNone && uid != -1 && !IsLand(uid)) {
        engine.AddReportLine({(sea == crError ? "=> " : "") + command + ", not a land region."});
        if (sea == crError) ++errors;
    }
    // Nothing has been changed up to here. Past this point there are one or two values, a faction
    // is selected, and the one-value form has a selected region, so the dereferences that follow
    // hold.
    if (errors > 0) return errors;
    TRegion* target =
        params.size() == 2 ? engine.SelectedFaction->GetRegions().Fetch(uid, true) : engine.SelectedRegion;
    // Only the two-value form can arrive here with null, when Fetch gives no record. That counts
    // as no error, and the selection stays as it was.
    if (!target) return 0;
    // Later one-value keywords act on this region, so "500; 20" followed by "30" works on region
    // 500 both times.
    if (params.size() == 2) engine.SetSelectedRegion(target);
    // The value is the last one in both forms: "20" gives 20 for the selected region, "500; 20"
    // gives 20 for region 500.
    apply(*target, ReadLenient(params.back(), 0));
    return 0;
}

} // namespace

// Sea regions are accepted without remark. The report reads the control back from the record, so
// it shows what the setter left there and not the raw argument.
int32_t TScriptEngine::SetControl(const std::vector<std::string>& params) {
    return CtlRecordAction(*this, params, "SetControl", crNotice, crNone,
                        [this](TRegion& target, int32_t value) {
                            target.SetControl(value);
                            AddReportLine({"SetControl", target.GetName(), "set to", target.GetControl()});
                        });
}

int32_t TScriptEngine::SetLoyalty(const std::vector<std::string>& params) {
    return CtlRecordAction(*this, params, "SetLoyalty", crError, crNone, [this](TRegion& target, int32_t value) {
        // Under the simple rule the value goes to the record all factions share, yet
        // CtlRecordAction still demands a selected faction. Without a shared record the faction's
        // own loyalty is set instead.
        TRegionCmn* common = USettings::rulSimpleLoyalty ? CommonOf(*this, target.UID) : nullptr;
        if (common) {
            common->SetLoyalty(value);
            AddReportLine({"SetLoyalty", target.GetName(), "set to", common->GetLoyalty()});
            return;
        }
        target.SetLoyalty(value);
        AddReportLine({"SetLoyalty", target.GetName(), "set to", target.GetLoyalty(), "for",
                       SelectedFaction->GetName()});
    });
}

// Needs neither region nor faction: it only stores the number in ObjectLoyaltyEth, and success
// adds no report line.
int32_t TScriptEngine::LoyaltyEth(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> SetLoyaltyEth command, erroneous number of params", int32_t(params.size())});
        return 1;
    }
    ObjectLoyaltyEth = ReadLenient(params[0], 0);
    return 0;
}

int32_t TScriptEngine::ColonialPen(const std::vector<std::string>& params) {
    return CtlRecordAction(
        *this, params, "SetColonialPen", crNotice, crNotice, [this](TRegion& target, int32_t value) {
            target.SetColonialPenetration(value);
            AddReportLine({"SetColonialPen", target.GetName(), "set to", target.ColonialPenetration});
        });
}

int32_t TScriptEngine::ChgColonialPen(const std::vector<std::string>& params) {
    return CtlRecordAction(
        *this, params, "ChgColonialPen", crNotice, crNotice, [this](TRegion& target, int32_t amount) {
            // 101 is left alone because the cap below would otherwise pull it down to 100, even
            // for a positive amount.
            if (target.ColonialPenetration == 101) {
                AddReportLine({"[Warning]", "ChgColonialPen", target.GetName(),
                               "no change will be done, as already at 101. Change status instead"});
                return;
            }
            // The sum is made in 64 bits so a huge amount can't overflow before the cap. 95 plus
            // 10 gives 105 and is stored as 100, so this keyword can't reach 101. There is no
            // lower limit here: 20 minus 30 hands -10 to the setter.
            target.SetColonialPenetration(
                int32_t(std::min<int64_t>(100, int64_t(target.ColonialPenetration) + amount)));
            AddReportLine({"ChgColonialPen", target.GetName(), "changed to", target.ColonialPenetration});
        });
}

int32_t TScriptEngine::ColStatus(const std::vector<std::string>& params) {
    return CtlRecordAction(
        *this, params, "SetColStatus", crError, crError, [this](TRegion& target, int32_t value) {
            target.SetColonialStatus(value);
            // The capital of its colonial area brings the whole area in step.
            TColonialModule* colonies = World() ? World()->ColonialModule() : nullptr;
            // A region that is not its area's capital changes alone. The report comes after this
            // step, so it prints the status as it stands once the area has been updated.
            if (colonies && colonies->GetCapitalOfRegionArea(target.UID) == target.UID)
                if (const TColonialArea* area = colonies->GetAreaOfRegion(target.UID))
                    colonies->UpdateColonialStatus(area->UID, false);
            AddReportLine({"SetColStatus", target.GetName(), "set to", target.ColonialStatus});
        });
}
