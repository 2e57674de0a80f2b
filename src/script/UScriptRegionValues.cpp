// Script actions on the values of a region every faction shares: the
// civilisation level and development, the transport level (of one region
// or of every land region), victory points, the blockade state (of one
// region or of an area), the name of a city founded there later, the city's
// graphic style; and the selected faction's graphic style.
#include "script/UScriptEngine.h"

#include "database/UArea.h"
#include "factions/UFaction.h"
#include "script/UScriptRegionActions.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>

using namespace UScriptRegionActions;

namespace {

// CivLevel and Transport: [ALL;] Value on SelectedRegion when land (one
// value) or on every land region (two values).
struct TValLevelTexts {
    // CivLevel and Transport fill these fields by position from brace lists, so a change of order
    // here must be made there too. Keyword holds the report name, the syntax and the
    // not-an-integer text.
    TKeywordTexts Keyword;
    const char* Head;    // of the success lines
    const char* Ignored; // the sea notice's head and reason
    const char* Reason;
    const char* AllTail; // the last value of the summary line
};

// All checks run before the first write, so a bad call changes no region. The apply function gets
// the shared record, the value, and true when it is called for every land region.
template <class F>
int32_t ValLevelAction(TScriptEngine& engine, const std::vector<std::string>& params, const TValLevelTexts& t,
                    F&& apply) {
    const TKeywordTexts& k = t.Keyword;
    int32_t errors = 0, value = 0;
    const bool countRight = params.size() == 1 || params.size() == 2;
    if (!countRight) errors += CountError(engine, k, params.size());
    // The flag only lifts the need for a selected region; which regions are written is decided
    // further down by the number of values.
    const bool all = !TScriptEngine::FindOption("ALL", params).empty();
    if (!engine.SelectedRegion && !all) {
        engine.AddReportLine({ErrorText(k, ", no region selected (and no ALL flag specified)")});
        ++errors;
    }
    // The count is tested first because back() on an empty list is undefined.
    if (countRight && !ReadStrict(params.back(), value)) errors += NotIntegerError(engine, k);
    if (errors > 0) return errors;
    if (params.size() == 1) {
        const int32_t uid = engine.SelectedRegion->UID;
        TRegionCmn* common = CommonOf(engine, uid);
        if (!IsLand(uid)) {
            // A sea region counts as no error here: the notice is added, nothing is written and
            // the result is 0.
            engine.AddReportLine({t.Ignored, engine.SelectedRegion->GetName(), t.Reason});
        } else if (common) {
            apply(*common, value, false);
            engine.AddReportLine({t.Head, engine.SelectedRegion->GetName(), "set to", value});
        }
        return 0;
    }
    const TGameSim* world = engine.World();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    // Region UIDs serve as indexes from 0 to Count() - 1. Without a world or its records the loop
    // doesn't run.
    for (int32_t uid = 0; commons && uid < commons->Count(); ++uid)
        if (IsLand(uid)) apply(*commons->Get(uid), value, true);
    engine.AddReportLine({t.Head, "all regions set to", value, t.AllTail});
    return 0;
}

// VP, Development and PlannedCityName: one value on SelectedRegion; the
// value strict (not for the name), the sea notice with landNotice.
int32_t ValCheckRegionValue(TScriptEngine& engine, const std::vector<std::string>& params,
                         const TKeywordTexts& k, bool strict, bool landNotice, int32_t& value) {
    // Returns the number of errors and leaves the write to the caller. The value is filled only
    // when strict is set and exactly one parameter came in.
    int32_t errors = 0;
    if (params.size() != 1) errors += CountError(engine, k, params.size());
    if (!engine.SelectedRegion) errors += NoRegionError(engine, k);
    if (strict && params.size() == 1 && !ReadStrict(params[0], value)) errors += NotIntegerError(engine, k);
    // This notice isn't added to the errors, so the callers that ask for it still write to a sea
    // region.
    if (landNotice && engine.SelectedRegion && !IsLand(engine.SelectedRegion->UID))
        engine.AddReportLine({NotLandText(k, false)});
    return errors;
}

} // namespace

// The setter is the same for one region and for all, so the flag passed to the lambda goes unused.
int32_t TScriptEngine::CivLevel(const std::vector<std::string>& params) {
    return ValLevelAction(*this, params,
                       {{"SetCivLevel", "CivLevel = [ALL;] Value", "CivLevel is not an integer"},
                        "SetCivLevel",
                        "SetCivLevel ignored:",
                        "can't set the civ level of a non land region",
                        "CivLevel"},
                       [](TRegionCmn& common, int32_t level, bool) { common.SetDevelopmentLevel(level); });
}

// With a region at level 40, "25" leaves it at 40 and "60" raises it to 60, while "ALL; 25" brings
// it down to 25.
int32_t TScriptEngine::Transport(const std::vector<std::string>& params) {
    return ValLevelAction(*this, params,
                       {{"Transport", "Transport = [ALL;] Value", "TransportLvl is not an integer"},
                        "Transport Level",
                        "Transport Level ignored:",
                        "can't set the transport level of a non land region",
                        "Transport level"},
                       [](TRegionCmn& common, int32_t level, bool every) {
                           // One region's level only rises; every region's is set.
                           common.TransportLvl = every ? level : std::max(common.TransportLvl, level);
                       });
}

int32_t TScriptEngine::VP(const std::vector<std::string>& params) {
    int32_t value = 0;
    const int32_t errors =
        ValCheckRegionValue(*this, params, {"SetVP", "VP = Value", "VP is not an integer"}, true, false, value);
    // The error test must come first, since SelectedRegion may be null when errors were counted. A
    // null record then covers two cases: failed checks, which return their count, and a region
    // without a shared record, which returns 0 with nothing written. Development, PlannedCityName
    // and RegionStyle follow the same pattern.
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    common->VP = value;
    AddReportLine({"SetVP", SelectedRegion->GetName(), "set to", value, "VP(s)"});
    return 0;
}

// Unlike VP, this remarks on a sea region, but the development is set there all the same.
int32_t TScriptEngine::Development(const std::vector<std::string>& params) {
    int32_t value = 0;
    const int32_t errors = ValCheckRegionValue(
        *this, params, {"SetDevelopment", "Development = Value", "Development is not an integer"}, true, true,
        value);
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    common->SetDevelopment(value);
    AddReportLine({"SetDevelopment", SelectedRegion->GetName(), "set to", value});
    return 0;
}

int32_t TScriptEngine::PlannedCityName(const std::vector<std::string>& params) {
    // Only fills the reference parameter: with strict off the text is never read as a number, so a
    // name of any form is accepted.
    int32_t unused = 0;
    const int32_t errors = ValCheckRegionValue(*this, params, {"SetPlannedCityName", "PlanCityName = Name", ""},
                                            false, true, unused);
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    common->CityName = params[0];
    AddReportLine({"SetPlannedCityName", SelectedRegion->GetName(), "set to", params[0]});
    return 0;
}

// The value comes first and the area second, the reverse of the "ALL; Value" order of the level
// keywords. All checks are made before the first region is written.
int32_t TScriptEngine::SetBlockState(const std::vector<std::string>& params) {
    const TKeywordTexts k{"BlockState", "BlockState = <Value> [;<AreaAlias>]",
                          "BlockState is not an integer"};
    const std::string noSelection = ErrorText(k, ", no region selected and no area specified.");
    int32_t errors = 0, value = 0, areaUID = -1;
    const bool countRight = params.size() == 1 || params.size() == 2;
    if (!countRight) errors += CountError(*this, k, params.size());
    // Only the one-value form is tested here; with two values the alias must be read first to know
    // whether a region is needed.
    if (params.size() == 1 && !SelectedRegion) {
        AddReportLine({noSelection});
        ++errors;
    }
    if (countRight && !ReadStrict(params[0], value)) errors += NotIntegerError(*this, k);
    const TAreas* areas = UArea::Areas;
    // ReadStrict has to stand first because it fills areaUID for the tests after it. With 12 areas
    // the aliases 0 to 11 pass and 12 is an error. -1 also passes and means "no area", which leads
    // to the selected region.
    if (params.size() == 2 && (!ReadStrict(params[1], areaUID) || areaUID < -1 ||
                               (areaUID >= 0 && (!areas || areaUID >= areas->Count())))) {
        AddReportLine(
            {ErrorText(k, ""), "Area alias is not an integer (erroneous alias) or is not a valid area."});
        ++errors;
    }
    if (errors > 0) return errors;
    // Writes one region and reports it by UID and the shared record's name, as an area gives only
    // UIDs. A region without a shared record is passed over silently.
    const auto block = [&](int32_t uid) {
        if (TRegionCmn* common = CommonOf(*this, uid)) {
            common->BlockState = value;
            AddReportLine({"BlockState", uid, common->Name, "set to", value});
        }
    };
    if (areaUID >= 0) {
        const TArea* area = areas->Get(areaUID);
        // Every region the area lists is written, with no land test. An alias whose entry is null
        // changes nothing and still returns 0.
        for (int32_t i = 0; area && i < area->Count(); ++i)
            block(area->GetValue(i));
        return 0;
    }
    // Reached with an alias of -1, as in "3; -1", which the earlier test of the one-value form
    // lets through.
    if (!SelectedRegion) {
        AddReportLine({noSelection});
        return 1;
    }
    block(SelectedRegion->UID);
    return 0;
}

// Writes the city style on the shared record, so every faction sees the change and no faction need
// be selected. The value is read leniently and adds no error of its own.
int32_t TScriptEngine::RegionStyle(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 1) {
        AddReportLine(
            {"=> SetCityStyle/SetRegionStyle command, erroneous number of params, Syntax is: CityStyle = "
             "Value"});
        ++errors;
    }
    if (!SelectedRegion) {
        AddReportLine({"=> SetRegionStyle (SetCityStyle) command, no region selected"});
        ++errors;
    }
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    common->CityStyle = ReadLenient(params[0], 0);
    AddReportLine({"SetRegionStyle", common->UID, SelectedRegion->GetName(), "set to", common->CityStyle});
    return 0;
}

// Works on the selected faction alone; no region is involved.
int32_t TScriptEngine::SetFacStyle(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 1) {
        AddReportLine({"=> SetFacStyle command, erroneous number of params, Syntax is: SetFacStyle = Value"});
        ++errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> SetFacStyle command, No Faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    SelectedFaction->FacStyle = ReadLenient(params[0], 0);
    // Reports what GetFacStyle answers after the write, not the parameter.
    AddReportLine({"SetFacStyle", SelectedFaction->GetName(), "set to", SelectedFaction->GetFacStyle()});
    return 0;
}
