// Script actions on the moods of a region's people (militancy, contentment,
// education, each 0..100): set, changed by an amount, changed by six class
// coefficients weighted by the classes' shares, or all three changed by the
// share of one ethnic group or religion; the last two also over every
// national region the selected faction controls.
#include "script/UScriptEngine.h"

#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "script/UScriptRegionActions.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

using namespace UScriptRegionActions;

namespace {

// A mood: its field and clamping setter, and its change by class shares.
struct TMoodRef {
    // Read back after a change, so that report lines show the value really stored.
    int32_t TRegionCmn::*Field;
    // Direct writes go through this setter and not through Field, so that its limits apply.
    void (TRegionCmn::*Set)(int32_t);
    // Takes one value for each of the six classes; see MoodByClass for their order.
    void (TRegionCmn::*ByClass)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
};
// Each of these constants must name the field, setter and class method of one and the same mood; a
// mix would change one mood and report another.
constexpr TMoodRef MoodMilitancy{&TRegionCmn::Militancy, &TRegionCmn::SetMilitancy,
                          &TRegionCmn::ChgMilitancyByClass};
constexpr TMoodRef MoodContentment{&TRegionCmn::Contentment, &TRegionCmn::SetContentment,
                            &TRegionCmn::ChgContentmentByClass};
constexpr TMoodRef MoodEducation{&TRegionCmn::Education, &TRegionCmn::SetEducation,
                          &TRegionCmn::ChgEducationByClass};

// The set form (add off: "<Command>", name, "set to", the value asked) and
// the change form (add on: "<Head>", name, "new value: ", the value stored).
int32_t MoodValue(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                  const TMoodRef& mood, bool add, const char* changeHead) {
    // Errors are added up and tested once, so a line with no parameter and no region selected
    // reports both and returns without a change.
    int32_t errors = 0, value = 0;
    if (params.size() != 1) errors += CountError(engine, k, params.size());
    if (!engine.SelectedRegion) errors += NoRegionError(engine, k);
    // Adds a report line but no error, so a selected region that is not land still goes on to the
    // change. The change form calls it before the value is read and the set form after, which
    // fixes the order of the report lines.
    const auto notLand = [&]() {
        if (engine.SelectedRegion && !IsLand(engine.SelectedRegion->UID))
            engine.AddReportLine({NotLandText(k, false)});
    };
    if (add) notLand();
    // The value is read only when the count is right, as params[0] may not exist otherwise. A
    // wrong count therefore does not add a second error about the integer.
    if (params.size() == 1 && !ReadStrict(params[0], value)) errors += NotIntegerError(engine, k);
    if (!add) notLand();
    if (errors > 0) return errors;
    // SelectedRegion may be used from here on, since a missing one has been counted as an error
    // above.
    TRegionCmn* common = CommonOf(engine, engine.SelectedRegion->UID);
    if (!common) return 0;
    const std::string name = engine.SelectedRegion->GetName();
    // The set form hands the value to the setter as it is. The change form adds it to the stored
    // mood in 64 bits before HeldCount, because a mood of 90 plus a value of 2147483647 would
    // overflow 32 bits.
    if (!add) {
        (common->*mood.Set)(value);
        // This shows the value asked for, even when the setter stores another: a request for 130
        // is reported as 130.
        engine.AddReportLine({k.Command, name, "set to", value});
        return 0;
    }
    (common->*mood.Set)(HeldCount(int64_t(common->*mood.Field) + value));
    engine.AddReportLine({changeHead, name, "new value: ", common->*mood.Field});
    return 0;
}

// The checks of the Ex and share forms: the counts, ALL, the region (without
// ALL), the faction and the first `read` values, read strictly.
int32_t MoodCheckSpread(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                    bool countRight, size_t read, bool all, std::vector<int32_t>& values) {
    // Both spread keywords run this first and stop on a count above zero. MoodSpread relies on
    // that: without ALL it uses SelectedRegion untested.
    int32_t errors = 0;
    if (!countRight) errors += CountError(engine, k, params.size());
    // With ALL the region comes from the faction's list, so neither a selection nor its terrain
    // matters. Without it, a region that is not land gets a line but no error.
    if (!all) {
        if (!engine.SelectedRegion)
            errors += NoRegionError(engine, k);
        else if (!IsLand(engine.SelectedRegion->UID))
            engine.AddReportLine({NotLandText(k, false)});
    }
    // The faction is required even when a single region is changed.
    if (!engine.SelectedFaction) errors += NoFactionError(engine, k);
    // Reading waits for a right count, so that `read` values exist, and it stops after them, so a
    // trailing ALL is never taken for a number.
    if (countRight && !ReadStrict(params, read, values)) errors += NotIntegerError(engine, k);
    return errors;
}

// The change on SelectedRegion's common, or with ALL on each controlled
// national region (the selection moving through them).
template <class F> void MoodSpread(TScriptEngine& engine, bool all, F&& change) {
    if (all) {
        ForControlledNational(engine, true, change);
        return;
    }
    // A region without a common is passed over with neither a change nor a line.
    if (TRegionCmn* common = CommonOf(engine, engine.SelectedRegion->UID)) change(*common);
}

// ChgPopMilitancyEx, ChgPopContentmentEx, ChgPopEducationEx: six class
// values, serviles to aristocrats, and ALL.
int32_t MoodByClass(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                    const TMoodRef& mood) {
    // The option is looked for in the whole line, not just at its end. If it takes the place of
    // one of the six values, as in 1;2;3;4;5;ALL, the strict reading fails on it.
    const bool all = !TScriptEngine::FindOption("ALL", params).empty();
    std::vector<int32_t> v;
    const int32_t errors =
        MoodCheckSpread(engine, params, k, params.size() == 6 || params.size() == 7, 6, all, v);
    if (errors > 0) return errors;
    const std::string head = std::string(k.Command) + ":";
    // The line runs from serviles to aristocrats, but the class method is called with the values
    // in reverse. A line of 1;2;3;4;5;6 becomes the call 6, 5, 4, 3, 2, 1, so both orders must be
    // kept when either changes.
    MoodSpread(engine, all, [&](TRegionCmn& common) {
        (common.*mood.ByClass)(v[5], v[4], v[3], v[2], v[1], v[0], false);
        // The class values are weighted inside the call above, so the line shows the resulting
        // mood of the region and not the six numbers.
        engine.AddReportLine({head, common.Name, "new (agregated) value: ", common.*mood.Field});
    });
    return 0;
}

// ChgPopDataByEthnic and ChgPopDataByReligion: the group, three changes
// and ALL; three lines a region.
int32_t MoodsByShare(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                     void (TRegionCmn::*change)(int32_t, int32_t, int32_t, int32_t)) {
    const bool all = !TScriptEngine::FindOption("ALL", params).empty();
    std::vector<int32_t> v;
    // A fifth parameter is accepted only if the line holds ALL; the class form above takes its
    // seventh without that condition.
    const int32_t errors =
        MoodCheckSpread(engine, params, k, params.size() == 4 || (params.size() == 5 && all), 4, all, v);
    if (errors > 0) return errors;
    const std::string head = std::string(k.Command) + ":";
    // The values go on in line order: the group's UID, then the changes of contentment, education
    // and militancy. The `change` pointer alone decides whether the UID is an ethnic group or a
    // religion.
    MoodSpread(engine, all, [&](TRegionCmn& common) {
        (common.*change)(v[0], v[1], v[2], v[3]);
        engine.AddReportLine({head, common.Name, "new Contentment value: ", common.Contentment});
        engine.AddReportLine({head, common.Name, "new Education value: ", common.Education});
        engine.AddReportLine({head, common.Name, "new Militancy value: ", common.Militancy});
    });
    return 0;
}

constexpr const char* MoodExSyntax =
    " = ServileValue; PeasantValue; WorkerValue; MiddleValue; UpperValue; AristoValue [;ALL]";

// Returns an owned string, which the callers keep in a local because TKeywordTexts is given just a
// pointer to its characters.
std::string MoodExSyntaxOf(const char* keyword) {
    return keyword + std::string(MoodExSyntax);
}

} // namespace

int32_t TScriptEngine::PopMilitancyPerc(const std::vector<std::string>& params) {
    // The set form never reads the change heading, hence nullptr. The texts in braces are what the
    // script's report shows, and they need not match the method's name.
    return MoodValue(*this, params,
                     {"SetPopMilitPerc", "MilitancyPerc = Value", "Militancy is not an integer"}, MoodMilitancy,
                     false, nullptr);
}

int32_t TScriptEngine::ChgPopMilitancy(const std::vector<std::string>& params) {
    // The heading of the change line is passed apart from the command name because it carries a
    // colon.
    return MoodValue(*this, params,
                     {"ChgPopMilitancy", "ChgPopMilitancy = Value", "PopMilitancy is not an integer"},
                     MoodMilitancy, true, "ChgPopMilitancy:");
}

int32_t TScriptEngine::ChgPopMilitancyEx(const std::vector<std::string>& params) {
    // This local must outlive the call below, which holds the pointer from c_str() while it builds
    // its error lines.
    const std::string syntax = MoodExSyntaxOf("ChgPopMilitancyEx");
    return MoodByClass(*this, params,
                       {"ChgPopMilitancyEx", syntax.c_str(), "One of the value is not an integer"},
                       MoodMilitancy);
}

int32_t TScriptEngine::PopContentPerc(const std::vector<std::string>& params) {
    return MoodValue(
        *this, params,
        {"SetPopContentment", "SetPopContentment = Value", "SetPopContentment is not an integer"},
        MoodContentment, false, nullptr);
}

int32_t TScriptEngine::ChgPopContent(const std::vector<std::string>& params) {
    return MoodValue(*this, params,
                     {"ChgPopContent", "ChgPopContent = Value", "PopContent is not an integer"}, MoodContentment,
                     true, "ChgPopContent:");
}

int32_t TScriptEngine::ChgPopContentmentEx(const std::vector<std::string>& params) {
    const std::string syntax = MoodExSyntaxOf("ChgPopContentmentEx");
    return MoodByClass(*this, params,
                       {"ChgPopContentmentEx", syntax.c_str(), "One of the value is not an integer"},
                       MoodContentment);
}

int32_t TScriptEngine::PopEducationPerc(const std::vector<std::string>& params) {
    return MoodValue(*this, params,
                     {"SetPopEducPerc", "PopEducationPerc = Value", "PopEducation is not an integer"},
                     MoodEducation, false, nullptr);
}

int32_t TScriptEngine::ChgPopEducation(const std::vector<std::string>& params) {
    return MoodValue(*this, params,
                     {"ChgPopEducation", "ChgPopEducation = Value", "PopEducation is not an integer"},
                     MoodEducation, true, "ChgPopEducation:");
}

int32_t TScriptEngine::ChgPopEducationEx(const std::vector<std::string>& params) {
    const std::string syntax = MoodExSyntaxOf("ChgPopEducationEx");
    return MoodByClass(*this, params,
                       {"ChgPopEducationEx", syntax.c_str(), "One of the value is not an integer"},
                       MoodEducation);
}

int32_t TScriptEngine::ChgPopDataByEthnic(const std::vector<std::string>& params) {
    // The strings and the member pointer are all that sets this keyword apart from
    // ChgPopDataByReligion; a new rule for both belongs in MoodsByShare.
    return MoodsByShare(*this, params,
                        {"ChgPopDataByEthnic",
                         "ChgPopDataByEthnic = EthnicUID; ContentmentChg; EducationChg; MilitancyChg [;ALL]",
                         "One of the value is not an integer"},
                        &TRegionCmn::ChgPopDataByEthnic);
}

int32_t TScriptEngine::ChgPopDataByReligion(const std::vector<std::string>& params) {
    return MoodsByShare(
        *this, params,
        {"ChgPopDataByReligion",
         "ChgPopDataByReligion = ReligionUID; ContentmentChg; EducationChg; MilitancyChg [;ALL]",
         "One of the value is not an integer"},
        &TRegionCmn::ChgPopDataByReligion);
}
