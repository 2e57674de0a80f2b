// Conditions that measure structures: the selected faction's structure
// production of one merchandise, and the structures matching a criterion in
// an area or on the map, of one faction or of all. Both add what they
// measure to the active registry and also act in the Actions block, where a
// failed comparison skips the remaining actions.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

namespace UScriptStructureConditions {

// Reduces the game state to one integer for each of two script conditions and hands it to
// TestRelation with the line's operator and value. EvalStrucProduction asks the selected faction
// for the figure; EvalStrucCount builds a TStrucFilter with ReadFilter and sums CountMatching over
// regions, using the common lists for all factions and the faction's own records for one.
// TestRelation must run before the report line, because StructureTruth reads the EventBlockState
// of that moment. A refused line returns its error count before anything is compared or
// registered.
const char* StructureTruth(TEventBlockState state) { return state != bsSkip ? "True" : "False"; }

// The criterion of an EvalStrucCount line: the last of the options found.
enum TCriterion : uint8_t { scAny, scKind, scDef, scSub, scFamily, scAttribute };

// Without an option on the line the filter stays at scAny and every structure matches. Value
// serves the numeric criteria and Attribute the textual one; Matches reads just the one its
// Criterion needs.
struct TStrucFilter {
    TCriterion Criterion = scAny;
    int32_t Value = 0;
    std::string Attribute;

    bool Matches(const TStructure& structure) const {
        if (Criterion == scAny) return true;
        // The kind is asked of the structure itself, so this test comes before the null check of
        // the definition. The criteria after it need the definition and match nothing without one.
        if (Criterion == scKind) return structure.GetKind() == Value;
        const TStrucDef* def = structure.GetDef();
        if (!def) return false;
        switch (Criterion) {
        case scDef: return def->UID == Value;
        case scSub: return def->SubKind == Value;
        case scFamily: return def->Family == Value;
        default: return def->HasAttribute(Attribute);
        }
    }
};

TStrucFilter ReadFilter(TScriptEngine& engine, const std::vector<std::string>& params) {
    static const struct {
        const char* Option;
        TCriterion Criterion;
    } options[] = {{"STRUCKIND", scKind}, {"STRUCDEF", scDef},    {"STRUCSUB", scSub},
                   {"STRUCFAM", scFamily}, {"STRUCATR", scAttribute}};
    TStrucFilter filter;
    // The order of the table decides, not the order on the line: with STRUCATR and STRUCKIND both
    // given, scKind is set first and scAttribute replaces it in the last pass.
    for (const auto& o : options) {
        const std::string found = TScriptEngine::FindOption(o.Option, params);
        if (found.empty()) continue;
        engine.SplitOptionWords(found);
        filter.Criterion = o.Criterion;
        // An option text of STRUCDEF 12 leaves 12 in OptionWords[2], hence Attribute "12" and
        // Value 12. Both are filled whatever the criterion; a word that is not a number gives
        // Value 0.
        filter.Attribute = engine.OptionWords[2];
        filter.Value = ZUProcUtils::SafeStrToInt(filter.Attribute, true, 0);
    }
    return filter;
}

int32_t CountMatching(const TStructures& structures, const TStrucFilter& filter) {
    int32_t n = 0;
    for (int32_t s = 0; s < structures.Count(); ++s)
        if (filter.Matches(*structures.Get(s))) ++n;
    return n;
}

} // namespace UScriptStructureConditions

using namespace UScriptStructureConditions;

int32_t TScriptEngine::EvalStrucProduction(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() == 3,
        "=> Evaluate Structure Production command, syntax is: EvalStrucProduction = <$merAlias> ; "
        "<Operator (one of: < <= = >= >) >; <Value>",
        "EvalStrucProduction");
    if (errors > 0) return errors;
    const int32_t merc = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    const std::string& op = params[1];
    const int32_t v = ConditionInt(params[2]);
    const TMerchandises* mercs = World() ? World()->Merchandises() : nullptr;
    // A text that is not a number became -1 above and is refused here, as are an index equal to
    // Count() and a missing world.
    if (!mercs || merc < 0 || merc >= mercs->Count()) {
        AddReportLine({"=> EvalStrucProduction: Unknown merchandise", merc});
        return 1;
    }
    const int32_t x = SelectedFaction->GetStructureProductionOf(merc, -1);
    TestRelation(x, op, v);
    AddToActiveRegistry("EvalStrucProduction", x);
    AddReportLine({"EvalStrucProduction:", SelectedFaction->GetName(), "production of", mercs->Get(merc)->Name, "is",
                   x, "Evaluating", x, op, v, ":", StructureTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalStrucCount(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 5) {
        AddReportLine({"=> EvalStrucCount command, syntax is: EvalStrucCount = AreaUID_or_MAP; <FactionValue>; "
                       "<StructureSearchCriteria (one of STRUCKIND, STRUCDEF, STRUCSUB, STRUCFAM, STRUCATR) value > "
                       "<Operator> <ValueToCompareWith>"});
        ++errors;
    }
    // The area is checked even after a wrong parameter count, so one line can report both errors
    // and return 2.
    const std::string& where = Param(params, 0);
    const bool map = where == "MAP";
    const TAreas* areas = UArea::Areas;
    const TArea* area = nullptr;
    if (!map) {
        const int32_t uid = ZUProcUtils::IsNumeric(where) ? ZUProcUtils::SafeStrToInt(where, true, -1) : -1;
        if (areas && uid >= 0 && uid < areas->Count()) area = areas->Get(uid);
        if (!area) {
            AddReportLine({"=> EvalStrucCount: Param0 is not a known Area (check if the alias is valid):", where});
            ++errors;
        }
    }
    if (errors > 0) return errors;
    const std::string& tag = Param(params, 1);
    const bool all = tag == "FACALL";
    TFaction* faction = nullptr;
    if (!all) {
        faction = FindFactionByTag(tag);
        if (!faction) {
            AddReportLine({"=> EvalStrucCount: Param1 is not a known faction:", tag});
            return 1;
        }
        // The named faction stays selected once the condition is done; FACALL leaves the selection
        // as it was.
        SelectedFaction = faction;
    }
    const TStrucFilter filter = ReadFilter(*this, params);
    const std::string& op = Param(params, 3);
    const int32_t v = ConditionInt(Param(params, 4));
    TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
    // Without region commons no region is walked, yet x = 0 is still compared, registered and
    // reported.
    const int32_t count = !commons ? 0 : map ? commons->Count() : area->Count();
    int32_t x = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t uid = map ? i : area->GetValue(i);
        if (all) {
            if (const TRegionCmn* common = commons->Get(uid)) x += CountMatching(common->Structures, filter);
        } else if (commons->Get(uid)) {
            // Each pass hands the fetched record to SetSelectedRegion, so counting for one faction
            // moves the selected region, while counting for all does not.
            TRegion* record = faction->GetRegions().Fetch(uid, true);
            SetSelectedRegion(record);
            if (record) x += CountMatching(record->GetStructures(), filter);
        }
    }
    TestRelation(x, op, v);
    AddToActiveRegistry("EvalStrucCount", x);
    AddReportLine({"EvalStrucCount:", all ? std::string("FAC ALL") : faction->GetName(), "Count of structures in area",
                   map ? std::string("MAP") : area->Name, "found", x, "Evaluating", x, op, v, ":",
                   StructureTruth(EventBlockState)});
    return 0;
}
