// Conditions on the colonial game: the colonial status held in a region or
// in the capital of a colonial area, the colonial penetration in a region,
// and the selected faction's sphere of influence in a colonial area. The
// status and penetration keywords also work without a selected faction:
// they then test the best value any faction holds there.
#include "script/UScriptEngine.h"

#include "affairs/UColonialModule.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace UScriptColonialConditions {

// Every state but bsConditionsMet reads as "False". Callers pass EventBlockState after
// TestRelation has run, so that the report shows the outcome of that test.
const char* ColonialTruth(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// A UID parameter: its plain integer, -1 for any other text.
int32_t ReadColonialUID(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, -1); }

// Null without a world, so callers check the result unless an earlier check has already proved it.
TColonialModule* ColonialOf(const TScriptEngine& engine) {
    TGameSim* world = engine.World();
    return world ? world->ColonialModule() : nullptr;
}

// Null without a world; the absolute tests then fall back on a fixed value instead of a look-up.
TRegionCmns* CommonsOf(const TScriptEngine& engine) {
    TGameSim* world = engine.World();
    return world ? world->RegionCmns() : nullptr;
}

// An area's UID is its index in the table. The lower bound also rejects the -1 that
// ReadColonialUID gives for text that is no number.
bool IsAreaUID(int32_t uid) { return UArea::Areas && uid >= 0 && uid < UArea::Areas->Count(); }

std::string StatusName(int32_t status) { return ULocalize::GetColonialTypeName(status); }

// The two area errors of EvalColStatusArea and EvalSOI (an area outside
// the table gets both); their count.
int32_t CheckColonialArea(TScriptEngine& engine, const std::string& keyword, const std::string& text, int32_t uid) {
    int32_t errors = 0;
    if (!IsAreaUID(uid)) {
        engine.AddReportLine({"=> " + keyword + ": Area alias is not correct:", text});
        ++errors;
    }
    const TColonialModule* colonial = ColonialOf(engine);
    // A missing module counts as an error too. A result of 0 therefore proves that the area is in
    // the table and that ColonialOf is not null, and EvalColStatusArea relies on both without
    // checking again.
    if (!colonial || !colonial->GetAreaByUID(uid)) {
        engine.AddReportLine(
            {"=> " + keyword + ": The Area alias is not colonial area, see the file ColonialAreas.ini", text});
        ++errors;
    }
    return errors;
}

// The status test of a region (EvalColStatus) or of a colonial area's
// capital (EvalColStatusArea, which names the area in its line): the
// selected faction's status there, else the best any faction holds.
void TestColonialStatus(TScriptEngine& engine, const std::string& keyword, int32_t region, int32_t shownUID,
                        const std::string& shownName, const std::string& op, int32_t v) {
    TRegionCmns* commons = CommonsOf(engine);
    if (TFaction* faction = engine.SelectedFaction) {
        // With a faction selected only its own status counts, even where another faction holds a
        // higher one.
        const int32_t x = faction->GetRegions().Fetch(region, true)->ColonialStatus;
        engine.TestRelation(x, op, v);
        engine.AddReportLine({keyword, shownUID, shownName, "for", faction->GetName(), "Test done:", StatusName(x), op,
                              StatusName(v), ":", ColonialTruth(engine.EventBlockState)});
        return;
    }
    // Without the commons the tested status is -2, and the relation is still evaluated.
    const int32_t x = commons ? commons->GetBestColonialStatus(region) : -2;
    // The main colonizer is only named in the report; the test itself uses the best status alone.
    const TFaction* colonizer = commons ? commons->GetMainColonizer(region) : nullptr;
    engine.TestRelation(x, op, v);
    TLogValues values{keyword, shownUID, shownName, "Highest status found in the region:", StatusName(x)};
    if (colonizer)
        values.insert(values.end(), {"from faction", int32_t(colonizer->UID), colonizer->GetName(), "Test done:"});
    else
        values.emplace_back("no faction found, Test done:");
    values.insert(values.end(), {StatusName(x), op, StatusName(v), ":", ColonialTruth(engine.EventBlockState)});
    engine.AddReportLine(values);
}

// The course EvalColStatus and EvalColPen share: count error, the notice
// without a faction, the region and its colonial area; false when the
// handler ends there (errors raised for a bad region).
bool ReadColonialRegion(TScriptEngine& engine, const std::vector<std::string>& params, const std::string& keyword,
                        const char* notice, int32_t& region, int32_t& errors) {
    // Only a notice: the test goes on over all factions. The callers must have checked the
    // parameter count before this, as params[0] is read next.
    if (!engine.SelectedFaction) engine.AddReportLine({notice});
    region = ReadColonialUID(params[0]);
    const TRegionDefs* regions = URegionDefs::RegionDefs;
    if (!regions || !regions->IsRegion(region)) {
        engine.AddReportLine({"=> " + keyword + ": Region alias is not correct:", params[0]});
        // An unknown region is an error, so the caller returns 1.
        ++errors;
        return false;
    }
    // A region outside the colonial areas only gets a warning: errors stays 0, the caller returns
    // 0, and no relation is tested, so this keyword leaves EventBlockState untouched.
    const TColonialModule* colonial = ColonialOf(engine);
    if (!colonial || !colonial->GetAreaOfRegion(region)) {
        engine.AddReportLine({"[Warning] " + keyword + ": The region is not in a colonial area", region});
        return false;
    }
    return true;
}

// Gives an empty name when the table or the definition is absent, so a report line can still be
// written.
std::string RegionName(int32_t region) {
    const TRegionDefs* regions = URegionDefs::RegionDefs;
    const TRegionDef* def = regions ? regions->Get(region) : nullptr;
    return def ? def->Name : std::string();
}

} // namespace UScriptColonialConditions

using namespace UScriptColonialConditions;

// The returned number counts errors in the line, not the outcome: a condition that proves false
// still returns 0, and its result is found in EventBlockState.
int32_t TScriptEngine::EvalColStatus(const std::vector<std::string>& params) {
    if (params.size() != 3) {
        AddReportLine({"=> EvalColStatus command, syntax is: EvalColStatus = <RgnUID>;<Operator>;<Status>"});
        return 1;
    }
    int32_t region = -1, errors = 0;
    if (!ReadColonialRegion(*this, params, "EvalColStatus", "EvalColStatus: No faction, this will be an absolute test",
                            region, errors))
        return errors;
    // The region serves both as the place tested and as the UID shown.
    TestColonialStatus(*this, "EvalColStatus", region, region, RegionName(region), params[1], ConditionInt(params[2]));
    return 0;
}

int32_t TScriptEngine::EvalColStatusArea(const std::vector<std::string>& params) {
    if (params.size() != 3) {
        AddReportLine(
            {"=> EvalColStatusArea command, syntax is: EvalColStatusArea = <ColAreaUID>;<Operator>;<Status>"});
        return 1;
    }
    if (!SelectedFaction) AddReportLine({"EvalColStatusArea: No faction, this will be an absolute test"});
    const int32_t uid = ReadColonialUID(params[0]);
    // Must come before the test, which uses the colonial module and the area's table entry
    // directly.
    const int32_t errors = CheckColonialArea(*this, "EvalColStatusArea", params[0], uid);
    if (errors > 0) return errors;
    // The status is tested in the area's capital region, while the report shows the UID and name
    // of the area.
    TestColonialStatus(*this, "EvalColStatusArea", ColonialOf(*this)->GetCapitalOfArea(uid), uid,
                       UArea::Areas->Get(uid)->Name, params[1], ConditionInt(params[2]));
    return 0;
}

// Unlike the status and penetration keywords, this one has no absolute form: a missing faction is
// an error. A wrong count and a missing faction are both reported, giving 2.
int32_t TScriptEngine::EvalSOI(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 3) {
        AddReportLine({"=> EvalSOI command, syntax is: EvalSOI = <ColAreaUID>;<Operator>;<Value>"});
        ++errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> EvalSOI command, no faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    const int32_t uid = ReadColonialUID(params[0]);
    errors = CheckColonialArea(*this, "EvalSOI", params[0], uid);
    if (errors > 0) return errors;
    int32_t x = 0;
    // SOIList need not hold every area: SetSOIVals skips values equal to the default, and
    // ChgSOIVals removes entries that fall to it or below. An absent area therefore has to read as
    // colSOIValDefault, not 0.
    SelectedFaction->SOIList.TryGetValue(uid, x, USettings::colSOIValDefault);
    const int32_t v = ConditionInt(params[2]);
    TestRelation(x, params[1], v);
    AddReportLine({"EvalSOI", uid, UArea::Areas->Get(uid)->Name, "for", SelectedFaction->GetName(), "Test done:", x,
                   params[1], v, ":", ColonialTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalColPen(const std::vector<std::string>& params) {
    if (params.size() != 3 && params.size() != 4) {
        AddReportLine(
            {"=> EvalColPen command, syntax is: EvalColPen = <RgnUID>;<Operator>;<Status>[;<ExcludeTag>]"});
        return 1;
    }
    // The fourth parameter matters only when no faction is selected. A tag that names no faction
    // leaves this null, the same as giving no tag, and the test then excludes nobody.
    const TFaction* excluded = params.size() == 4 ? FindFactionByTag(params[3]) : nullptr;
    int32_t region = -1, errors = 0;
    if (!ReadColonialRegion(*this, params, "EvalColPen", "EvalColPen: No faction, this will be a global test", region,
                            errors))
        return errors;
    const std::string& op = params[1];
    const int32_t v = ConditionInt(params[2]);
    const std::string name = RegionName(region);
    // A selected faction is tested on its own penetration, and the excluded tag plays no part.
    if (SelectedFaction) {
        const int32_t x = SelectedFaction->GetRegions().Fetch(region, true)->ColonialPenetration;
        TestRelation(x, op, v);
        AddReportLine({"EvalColPen", region, name, "for", SelectedFaction->GetName(), "Test done:", x, op, v, ":",
                       ColonialTruth(EventBlockState)});
        return 0;
    }
    const TRegionCmns* commons = CommonsOf(*this);
    // The highest penetration among the factions other than the excluded one; without the commons
    // it counts as 0.
    const int32_t x = commons ? commons->GetBestOtherColPen(region, excluded) : 0;
    TestRelation(x, op, v);
    TLogValues values{"EvalColPen", region, name};
    // The line names the excluded faction only when its tag was found, so the report shows which
    // factions the figure covers.
    if (excluded)
        values.insert(values.end(), {"Highest CP in the region:", x, "excluding faction", int32_t(excluded->UID),
                                     excluded->GetName()});
    else
        values.insert(values.end(), {"Highest CP found in the region:", x, "no faction excluded,"});
    values.insert(values.end(), {"Test done:", x, op, v, ":", ColonialTruth(EventBlockState)});
    AddReportLine(values);
    return 0;
}
