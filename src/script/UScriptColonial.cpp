// The keywords of colonies and revolts: a faction's sphere-of-influence
// values in the colonial areas, the colonial status of an area's capital,
// the faction's advanced revolt record (its figures, force pool and revolt
// regions) and a revolt raised around the selected region.
//
// The keywords with an optional faction tag take it as their first
// parameter when the count of parameters is odd. The keywords that replace
// a list (SetSOIVals, SetAdvRevoltFP, SetAdvRevoltLoc) check every pair
// before they empty it: a bad pair leaves the faction's list as it was.
#include "script/UScriptEngine.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

int32_t ColInt(const std::string& text, int32_t def) {
    return ZUProcUtils::SafeStrToInt(text, true, def);
}

// The faction of a keyword with an optional tag: the tag (taken off the
// parameters) with an odd count, else the selected faction. Nothing, with
// the keyword's error written, when the tag names no faction or no faction
// is selected.
TFaction* ColFactionOf(TScriptEngine& engine, std::vector<std::string>& params, const std::string& keyword,
                       bool tagged) {
    if (tagged) {
        const std::string tag = params.front();
        params.erase(params.begin());
        TFaction* faction = engine.FindFactionByTag(tag);
        if (!faction) engine.AddReportLine({"=> " + keyword + ": No faction found with tag ", tag});
        return faction;
    }
    if (!engine.SelectedFaction) engine.AddReportLine({"=> " + keyword + ": No faction selected"});
    return engine.SelectedFaction;
}

const TArea* ColArea(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// The pair's area is a colonial area: true, or false with the keyword's
// error.
bool ColCheckSOIArea(TScriptEngine& engine, const std::string& param, const std::string& keyword) {
    const TColonialModule* colonies = engine.World() ? engine.World()->ColonialModule() : nullptr;
    const int32_t area = ColInt(param, 0);
    if (!ColArea(area)) {
        engine.AddReportLine({"=> " + keyword + ": The Area UID is not valid."});
        return false;
    }
    if (!colonies || !colonies->GetAreaByUID(area)) {
        engine.AddReportLine(
            {"=> " + keyword + ": The Area alias is not colonial area, see the file ColonialAreas.ini",
             param});
        return false;
    }
    return true;
}

// SetSOIVals (setting) and ChgSOIVals. SetSOIVals checks every pair before
// it empties the list; ChgSOIVals changes the pairs in order up to a bad
// one. The per-region values are rebuilt from what the list then holds.
int32_t ColSOIValues(TScriptEngine& engine, std::vector<std::string> params, const std::string& keyword,
                     bool setting) {
    TFaction* faction = ColFactionOf(engine, params, keyword, params.size() % 2 == 1);
    if (!faction) return 1;
    if (setting)
        for (size_t i = 0; i + 1 < params.size(); i += 2)
            if (!ColCheckSOIArea(engine, params[i], keyword)) return 1;
    TDoubleList& list = faction->SOIList;
    if (setting) list.Clear();
    const int32_t standard = USettings::colSOIValDefault;
    int32_t errors = 0;
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        if (!setting && !ColCheckSOIArea(engine, params[i], keyword)) {
            errors = 1;
            break;
        }
        const int32_t area = ColInt(params[i], 0), value = ColInt(params[i + 1], 0);
        const std::string areaName = ColArea(area)->Name;
        if (setting) {
            if (value == standard) continue;
            list.UpdateValue(area, value, true, false);
            engine.AddReportLine({keyword, faction->GetName(), area, areaName, "SOI Val is", value});
            continue;
        }
        const int32_t now =
            int32_t(std::clamp<int64_t>(int64_t(list.GetValue(area)) + value, INT32_MIN, INT32_MAX));
        if (now > standard) {
            list.UpdateValue(area, now, false, false);
            engine.AddReportLine({keyword, faction->GetName(), area, areaName, "SOI Val is now", now});
        } else {
            const int32_t index = list.IndexOfKey(area);
            if (index >= 0) list.Delete(index);
            engine.AddReportLine({keyword, faction->GetName(), area, areaName,
                                  "SOI Val is now at default value (unreferenced from list)"});
        }
    }
    faction->CalcSOIValues();
    return errors;
}

// SetAdvRevoltFP and SetAdvRevoltLoc: the faction's list of the revolt
// record emptied and refilled from the pairs; `valid` tests the first
// value of a pair, `name` names it.
template <class Valid, class Name>
int32_t ColRevoltPairs(TScriptEngine& engine, std::vector<std::string> params, const std::string& keyword,
                       TDoubleList TAdvRevolts::*member, const char* invalid, const char* label, Valid valid,
                       Name name) {
    TFaction* faction = ColFactionOf(engine, params, keyword, params.size() % 2 == 1);
    if (!faction) return 1;
    for (size_t i = 0; i + 1 < params.size(); i += 2)
        if (!valid(ColInt(params[i], -1))) {
            engine.AddReportLine({"=> " + keyword + ": " + invalid, params[i]});
            return 1;
        }
    if (!faction->AdvRevolts) return 0;
    TDoubleList& list = (*faction->AdvRevolts).*member;
    list.Clear();
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t uid = ColInt(params[i], -1), amount = ColInt(params[i + 1], 0);
        list.UpdateValue(uid, amount, true, true);
        engine.AddReportLine({keyword, faction->GetName(), uid, name(uid), label, amount});
    }
    return 0;
}

// The lowest UID a unit type or region of a script line may have.
int32_t ColLowestUID() {
    return USettings::sysErroneousZero ? 1 : 0;
}

} // namespace

int32_t TScriptEngine::SetSOIVals(const std::vector<std::string>& params) {
    return ColSOIValues(*this, params, "SetSOIVals", true);
}

int32_t TScriptEngine::ChgSOIVals(const std::vector<std::string>& params) {
    return ColSOIValues(*this, params, "ChgSOIVals", false);
}

int32_t TScriptEngine::SetColStatusArea(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() == 2,
                                      "=> SetColonialStatusArea command, syntax is: SetColonialStatusArea = "
                                      "<ColAreaUID>;<Status>",
                                      "SetColonialStatusArea", false, ',');
    TColonialModule* colonies = World() ? World()->ColonialModule() : nullptr;
    const TColonialArea* colonial = nullptr;
    const int32_t area = params.empty() ? -1 : ColInt(params[0], -1);
    if (!params.empty()) {
        if (!ColArea(area)) {
            AddReportLine({"=> SetColonialStatusArea: Area alias is not correct:", params[0]});
            ++errors;
        } else if (!colonies || !(colonial = colonies->GetAreaByUID(area))) {
            AddReportLine({"=> SetColonialStatusArea: The Area alias is not colonial area, see the file "
                           "ColonialAreas.ini",
                           params[0]});
            ++errors;
        }
    }
    if (errors > 0) return errors;
    TRegion* capital = SelectedFaction->GetRegions().Fetch(colonial->Capital, true);
    if (!capital) return 0;
    capital->SetColonialStatus(ColInt(params[1], 0));
    const int32_t status = capital->ColonialStatus;
    colonies->UpdateColonialStatus(area, false);
    AddReportLine({"SetColonialStatusArea", area, ColArea(area)->Name, "Colonial status set to",
                   ULocalize::GetColonialTypeName(status)});
    return 0;
}

int32_t TScriptEngine::SetAdvRevolt(const std::vector<std::string>& params) {
    if (params.size() != 7 && params.size() != 8) {
        AddReportLine({"SetAdvRevolt",
                       "Syntax is either SetAdvRevolt = FacTag; RevoltStrength; RegenAmount; "
                       "MaxRegen; LosePerc; WinPerc; CityUp; CountryUp OR Same as first syntax, "
                       "without FacTag"});
        return 1;
    }
    std::vector<std::string> values = params;
    TFaction* faction = ColFactionOf(*this, values, "SetAdvRevolt", values.size() == 8);
    if (!faction) return 1;
    if (!faction->AdvRevolts) return 0;
    TAdvRevolts& revolt = *faction->AdvRevolts;
    revolt.RevoltStrength = ColInt(values[0], 0);
    revolt.RegenAmount = ColInt(values[1], 0);
    revolt.MaxRegen = ColInt(values[2], 0);
    revolt.LosePerc = ColInt(values[3], 0);
    revolt.WinPerc = ColInt(values[4], 0);
    revolt.CityUp = ColInt(values[5], -1);
    revolt.CountryUp = ColInt(values[6], -1);
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i > 0 ? "\r\n" : "") + values[i];
    AddReportLine({"SetAdvRevolt", faction->GetName(), "Advanced revolts set with", text});
    return 0;
}

int32_t TScriptEngine::SetAdvRevoltFP(const std::vector<std::string>& params) {
    const int32_t units = UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Count() : 0;
    return ColRevoltPairs(
        *this, params, "SetAdvRevoltFP", &TAdvRevolts::RevoltForcePool,
        "The Unit UID is not valid (check your alias).",
        "in pool, quantity:", [units](int32_t uid) { return uid >= ColLowestUID() && uid < units; },
        [](int32_t uid) {
            const TUnitDef* def = UUnitDef::ListUnitDefs->Get(uid);
            return def ? def->Name : std::string();
        });
}

int32_t TScriptEngine::SetAdvRevoltLoc(const std::vector<std::string>& params) {
    const TRegionDefs* regions = URegionDefs::RegionDefs;
    return ColRevoltPairs(
        *this, params, "SetAdvRevoltLoc", &TAdvRevolts::Locations,
        "The Region UID is not valid (check your alias).", "is a revolt region with a coefficient of ",
        [regions](int32_t uid) { return regions && uid >= ColLowestUID() && regions->IsRegion(uid); },
        [regions](int32_t uid) {
            const TRegionDef* def = static_cast<const TMap*>(regions)->Get(uid);
            return def ? def->Name : std::string();
        });
}

int32_t TScriptEngine::TriggerTribalRevolt(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() == 1, "=> Syntax is TriggerAdvRev = <RevoltTypeUID>",
                                      "TriggerAdvRev", false, ',');
    TFaction* faction = SelectedFaction;
    if (errors > 0) return errors;
    if (!SelectedRegion) {
        AddReportLine({"=> TriggerAdvRev, No region center selected"});
        return 0;
    }
    if (!faction->AdvRevolts || faction->AdvRevolts->IsUndefined()) {
        AddReportLine({"[WARNING] TriggerAdvRev, The faction don't have a revolt defined"});
        return 0;
    }
    const int32_t kind = ColInt(params[0], -1);
    if (kind != 5 && kind != 10 && kind != 15) {
        AddReportLine({"=> TriggerAdvRev, Alias unknown", params[0]});
        return 1;
    }
    faction->TriggerAdvRevolt(*faction->AdvRevolts, SelectedRegion->UID, kind);
    AddReportLine({"TriggerAdvRev", int32_t(faction->UID), faction->GetName(), "revolt triggered, of type",
                   kind, "around", SelectedRegion->GetName()});
    return 0;
}
