// Actions on the national belonging and the loyalty of regions: the
// selected faction's sub-faction regions, its loyalty in the selected region
// or an area's regions, the common loyalty under the simple loyalty rule,
// and the coefficient that scales its loyalty changes in a grand area.
#include "script/UScriptEngine.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace UScriptLoyaltyActions {

// The keywords of this namespace read their region, area, amount and coefficient texts through
// here, with 0 passed as the fallback for text that is no number.
int32_t LoyInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// The area of a script UID, nothing outside the areas (a negative UID
// included, so that the look-up never logs an unknown area).
const TArea* ScriptArea(int32_t uid) {
    // The table pointer and both bounds are tested before Get. With 10 areas, UID 9 is looked up,
    // while 10 and -1 give nullptr, which callers must test.
    const TAreas* areas = UArea::Areas;
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// Callers ask this before they fetch a region or its common by UID, because an area's list may
// hold UIDs that are not regions. Without loaded definitions the answer is false.
bool OnMap(int32_t uid) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(uid);
}

// The checks the two loyalty keywords share for an area and an amount:
// the area, or the error line that ends the handler (nothing). With no
// region selected the selected faction's record of the area's first region
// is selected.
const TArea* AreaOfLine(TScriptEngine& engine, const std::vector<std::string>& params, const char* badArea) {
    const TArea* area = ScriptArea(LoyInt(params[0]));
    if (!area) {
        // The count printed after the text is the number of parameters, not the refused UID.
        engine.AddReportLine({badArea, int32_t(params.size())});
        return nullptr;
    }
    // A selection already made is kept. Count is tested before GetValue(0), so an empty area
    // selects nothing, and without a selected faction there are no records to fetch from. The
    // selection made here outlasts the call, and it is what lets the "no region selected" checks
    // of the two loyalty keywords pass in their area form.
    if (!engine.SelectedRegion && area->Count() > 0 && engine.SelectedFaction && OnMap(area->GetValue(0)))
        engine.SetSelectedRegion(engine.SelectedFaction->GetRegions().Fetch(area->GetValue(0), true));
    return area;
}

// A faction definition of the sub-faction keywords and its checks; nothing
// (and the error count through `errors`) when the line is refused.
const TFactionDef* SubFactionOf(TScriptEngine& engine, const std::vector<std::string>& params,
                                const std::string& keyword, int32_t& errors) {
    // The caller returns this count when it gets nullptr. A missing faction is a mere warning and
    // leaves it at 0; a wrong parameter count or an unknown tag makes it 1.
    errors = 0;
    if (!engine.SelectedFaction) {
        engine.AddReportLine({"[Warning] " + keyword + ": No faction selected"});
        return nullptr;
    }
    // This test guards params[0] below and also params[1], which both callers read without a test
    // of their own.
    if (params.size() != 2) {
        engine.AddReportLine({"=> " + keyword + ": Need to give the FactionTag & Region UID."});
        errors = 1;
        return nullptr;
    }
    const TFactionDefs* defs = UFactionDef::FactionDefs;
    const TFactionDef* def = defs ? defs->GetByTag(params[0]) : nullptr;
    if (!def) {
        engine.AddReportLine({"=> " + keyword + ": Unknown FactionTag", params[0]});
        errors = 1;
    }
    return def;
}

} // namespace UScriptLoyaltyActions

// A non-null definition means that SubFactionOf has also found a selected faction and exactly two
// parameters, so both are used here without further checks.
int32_t TScriptEngine::AddSubFacRgn(const std::vector<std::string>& params) {
    int32_t errors = 0;
    const TFactionDef* def = UScriptLoyaltyActions::SubFactionOf(*this, params, "AddSubFacRgn", errors);
    if (!def) return errors;
    // The table pairs the region UID as key with the sub-faction's definition UID as value.
    // RemSubFacRgn matches on the same pair, so the order of the two must stay the same in both.
    SelectedFaction->RegionNations.Add(UScriptLoyaltyActions::LoyInt(params[1]), def->UID);
    AddReportLine({"AddSubFacRgn:", SelectedFaction->GetName(), "Region:", params[1], "belong to SubFaction",
                   def->Name});
    return 0;
}

int32_t TScriptEngine::RemSubFacRgn(const std::vector<std::string>& params) {
    int32_t errors = 0;
    const TFactionDef* def = UScriptLoyaltyActions::SubFactionOf(*this, params, "RemSubFacRgn", errors);
    if (!def) return errors;
    TDoubleList& table = SelectedFaction->RegionNations;
    const int32_t region = UScriptLoyaltyActions::LoyInt(params[1]);
    // The loop runs downwards because Delete moves the later entries down by one. If entries 2 and
    // 3 both match, deleting 3 first leaves 2 in its place, while an upward loop would step over
    // the second. Repeated pairs all go, and entries that tie the region to another sub-faction
    // stay.
    for (int32_t i = table.GetCount() - 1; i >= 0; --i)
        if (table.Keys.GetValue(i) == region && table.Values.GetValue(i) == def->UID) table.Delete(i);
    AddReportLine({"RemSubFacRgn:", SelectedFaction->GetName(), "Region:", params[1], "removed from SubFaction",
                   def->Name});
    return 0;
}

// One parameter is an amount for the selected region; two are an area and an amount. The checks
// add up their errors before anything changes, so one bad line can report several causes: three
// parameters with no faction and no region selected return 3.
int32_t TScriptEngine::ChangeLoyaltyFac(const std::vector<std::string>& params) {
    using namespace UScriptLoyaltyActions;
    int32_t errors = 0;
    if (params.size() != 1 && params.size() != 2) {
        AddReportLine({"=> ChangeLoyaltyFac command, Invalid number of params, Params count:", int32_t(params.size())});
        ++errors;
    }
    const TArea* area = nullptr;
    if (params.size() == 2) {
        // This must come before the region check below, since AreaOfLine may select a region
        // itself.
        area = AreaOfLine(*this, params,
                          "=> ChangeLoyaltyFac command, if two parameters, the first is an area. If one parameter, "
                          "do a SelectRegion first, the parameter being the amount to change.");
        if (!area) return errors + 1;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> ChangeLoyaltyFac command, no Faction selected"});
        ++errors;
    }
    if (!SelectedRegion) {
        AddReportLine({"=> ChangeLoyaltyFac command, no region selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    // With no world or no region commons there is nothing to change, and the command ends without
    // an error or a line.
    TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
    if (!commons) return 0;
    TFaction& faction = *SelectedFaction;
    if (!area) {
        const int32_t amount = LoyInt(params[0]);
        // The change goes through the commons on behalf of the faction, unlike ChangeLoyalty,
        // which writes the common's number directly. The report below reads the loyalty after the
        // change.
        commons->ChangeLoyalty(&faction, SelectedRegion->UID, amount, false);
        AddReportLine({"ChangeLoyaltyFac, one region:", SelectedRegion->GetName(), "Loyalty now at",
                       SelectedRegion->GetLoyalty()});
        return 0;
    }
    const int32_t amount = LoyInt(params[1]);
    for (int32_t i = 0; i < area->Count(); ++i) {
        const int32_t uid = area->GetValue(i);
        if (!OnMap(uid)) continue;
        // The selection follows the loop so that the report can read the faction's own record of
        // the region. When the command ends, the last on-map region of the area is the one
        // selected.
        SetSelectedRegion(faction.GetRegions().Fetch(uid, true));
        commons->ChangeLoyalty(&faction, uid, amount, false);
        // If no record is selected for this region, -1 is printed in place of a loyalty.
        AddReportLine({"ChangeLoyaltyFac, OnArea:", commons->Get(uid)->Name, "Loyalty now at",
                       SelectedRegion ? SelectedRegion->GetLoyalty() : -1, "for", faction.GetName()});
    }
    return 0;
}

int32_t TScriptEngine::ChangeLoyalty(const std::vector<std::string>& params) {
    using namespace UScriptLoyaltyActions;
    UProfiler::WriteLog({"TScriptEngine.ChangeLoyalty", "ChangeLoyalty is deprecated, use ChangeLoyaltyFac"}, 0);
    // Under the other loyalty rule the command changes nothing and counts no error, whatever its
    // parameters are.
    if (!USettings::rulSimpleLoyalty) {
        AddReportLine({"[WARNING] ChangeLoyalty Only works with SimpleLoyalty for now"});
        return 0;
    }
    int32_t errors = 0;
    if (params.size() != 1 && params.size() != 2) {
        AddReportLine({"=> ChangeLoyalty command, Invalid number of params, Params count:", int32_t(params.size())});
        ++errors;
    }
    const TArea* area = nullptr;
    if (params.size() == 2) {
        area = AreaOfLine(*this, params,
                          "=> ChangeLoyalty command, if two parameters, the first is an area. If one parameter, do "
                          "a SelectRegion first, the parameter being the amount to change.");
        if (!area) return errors + 1;
    }
    // No faction is required here, because the common loyalty belongs to the region itself. A
    // faction still matters to the area form when no region is selected: without one AreaOfLine
    // selects nothing and this error follows.
    if (!SelectedRegion) {
        AddReportLine({"=> ChangeLoyalty command, no region selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
    if (!commons) return 0;
    // Added as it stands: no coefficient, side or loyalty rule.
    if (!area) {
        TRegionCmn* common = commons->Get(SelectedRegion->UID);
        if (!common) return 0;
        // A loyalty of -1 is left alone rather than used as a number: adding 15 would turn it into
        // 14. A loyalty of 40 with the same amount hands 55 to SetLoyalty. The report line follows
        // in either case.
        if (common->GetLoyalty() != -1) common->SetLoyalty(common->GetLoyalty() + LoyInt(params[0]));
        AddReportLine({"ChangeLoyalty, one region:", SelectedRegion->GetName(), "Loyalty now at", common->GetLoyalty()});
        return 0;
    }
    const int32_t amount = LoyInt(params[1]);
    for (int32_t i = 0; i < area->Count(); ++i) {
        TRegionCmn* common = OnMap(area->GetValue(i)) ? commons->Get(area->GetValue(i)) : nullptr;
        // Unlike the one-region form, a region left unchanged here gets no report line.
        if (!common || common->GetLoyalty() == -1) continue;
        common->SetLoyalty(common->GetLoyalty() + amount);
        AddReportLine({"ChangeLoyalty, OnArea:", common->Name, "Loyalty now at", common->GetLoyalty()});
    }
    return 0;
}

int32_t TScriptEngine::AddLoyFacCoeff(const std::vector<std::string>& params) {
    using namespace UScriptLoyaltyActions;
    if (!SelectedFaction) {
        AddReportLine({"[Warning] AddLoyFacCoeff: No faction selected"});
        return 0;
    }
    if (params.size() != 2) {
        AddReportLine({"=> AddLoyFacCoeff: Need to give the Area UID & Coefficient."});
        return 1;
    }
    const int32_t uid = LoyInt(params[0]);
    const TArea* area = ScriptArea(uid);
    // ScriptArea returns nullptr for an unknown UID, so that test has to come before IsTheater.
    if (!area || !area->IsTheater()) {
        AddReportLine({"=> AddLoyFacCoeff: The AreaUID is invalid, this must be a GrandArea identifier, $Canada for "
                       "example"});
        return 1;
    }
    const int32_t coefficient = LoyInt(params[1]);
    TDoubleList& table = SelectedFaction->LoyaltyFactors;
    // The record already held for this area is deleted before the new one is added, so the
    // coefficient is replaced and does not pile up: 80 followed by 120 leaves 120.
    if (const int32_t index = table.IndexOfKey(uid); index >= 0) table.Delete(index);
    table.Add(uid, coefficient);
    AddReportLine({"AddLoyFacCoeff:", SelectedFaction->GetName(), area->InternalName, "Loyalty Coeff. set to:",
                   coefficient});
    return 0;
}
