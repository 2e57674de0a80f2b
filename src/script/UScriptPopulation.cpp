// Script actions on how many people live in a region and how they divide:
// the stored total, a class set to a percentage of it or changed by an
// amount, people of an ethnic group and religion added or removed in a
// region or an area, a class converted into another; and the region's
// religious and ethnic shares, its resource sites and the known ones.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "script/UScriptRegionActions.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <array>

using namespace UScriptRegionActions;

namespace {

// A class by its script number: the count and its setter (never below 0).
struct TPopClass {
    // Reads go straight to the field, while writes go through the setter, so the floor at 0 holds
    // for whatever amount a keyword works out.
    int32_t TRegionCmn::*People;
    void (TRegionCmn::*Set)(int32_t);
};
// The position in this table is the class number used by scripts: ConvertSocClass indexes it with
// the numbers 0 to 5 from its parameters. Reordering the rows would change the meaning of existing
// scripts.
constexpr std::array<TPopClass, 6> PopClasses = {{
    {&TRegionCmn::Serviles, &TRegionCmn::SetPopServiles},
    {&TRegionCmn::Peasants, &TRegionCmn::SetPopPeasants},
    {&TRegionCmn::Workers, &TRegionCmn::SetPopWorkers},
    {&TRegionCmn::MiddleClass, &TRegionCmn::SetPopMiddleClass},
    {&TRegionCmn::UpperClass, &TRegionCmn::SetPopUpperClass},
    {&TRegionCmn::Aristocrats, &TRegionCmn::SetPopAristocrats},
}};
// Names for the rows of PopClasses, in the same order. A row moved or inserted there has to be
// moved here too, or a keyword would write to another class.
enum : size_t { pcServiles, pcPeasants, pcWorkers, pcMiddle, pcUpper, pcAristocrats };

// The checks of a one-value keyword on SelectedRegion: the count, the
// region, then the value read strictly and the land test (a notice, or an
// error with landError), the land test first with landFirst.
int32_t PopCheckOneValue(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                      bool landError, bool landFirst, int32_t& value) {
    // Errors are added up instead of returning at the first one, so a single run reports every
    // problem of the line. The callers change nothing unless the sum is 0.
    int32_t errors = 0;
    if (params.size() != 1) errors += CountError(engine, k, params.size());
    if (!engine.SelectedRegion) errors += NoRegionError(engine, k);
    // Without a region there is nothing to test, and that case has already been counted above.
    // With landError off, the line is reported but the count stays as it was, so the keyword still
    // goes ahead on a region that is not land.
    const auto land = [&]() {
        if (!engine.SelectedRegion || IsLand(engine.SelectedRegion->UID)) return;
        engine.AddReportLine({NotLandText(k, landError)});
        if (landError) ++errors;
    };
    // The order decides which report line comes first; the count returned is the same either way.
    if (landFirst) land();
    // The value is read when there is exactly one parameter. With any other number the caller's
    // variable keeps its initial 0, and the count error already stops the keyword.
    if (params.size() == 1 && !ReadStrict(params[0], value)) errors += NotIntegerError(engine, k);
    if (!landFirst) land();
    return errors;
}

// SetAristosPercRaw and the five others: the class := the stored total x
// value / 100, rounded.
int32_t PopSetClassPercent(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                        size_t cls, const char* countSetTo, bool marked) {
    int32_t value = 0;
    int32_t errors = PopCheckOneValue(engine, params, k, true, false, value);
    // The record is fetched even when errors were found, so that a missing total can be reported
    // together with them.
    TRegionCmn* common = engine.SelectedRegion ? CommonOf(engine, engine.SelectedRegion->UID) : nullptr;
    // A total of 0 is refused because any percentage of it is 0, which would empty the class. A
    // script therefore has to give the region a total before it sets classes by percentage.
    if (common && common->GetPopulationValue() == 0) {
        const std::string text =
            std::string(k.Command) + " command, Population total is not set (still at 0).";
        engine.AddReportLine({marked ? "=> " + text : text});
        ++errors;
    }
    // Example: a stored total of 2000 and a value of 15 give 2000 x 0.15 = 300 people. Dividing by
    // 100.0 keeps the fraction; an integer division would turn every value below 100 into 0.
    if (errors > 0 || !common) return errors;
    (common->*PopClasses[cls].Set)(HeldRounded(double(common->GetPopulationValue()) * (value / 100.0)));
    // The count is read back from the field after the setter ran, so the report shows what was
    // really stored.
    engine.AddReportLine({k.Command, common->Name, countSetTo, common->*PopClasses[cls].People});
    return 0;
}

// ChgPopAristos and the five others: the class := class + value.
int32_t PopChangeClass(TScriptEngine& engine, const std::vector<std::string>& params, const TKeywordTexts& k,
                    size_t cls) {
    int32_t value = 0;
    // Here the land test is a notice and comes ahead of the value error, unlike in the percentage
    // keywords, where it is an error and comes after it.
    const int32_t errors = PopCheckOneValue(engine, params, k, false, true, value);
    // No errors means that a region is selected, since its absence is counted, so the pointer can
    // be used here. The sum below is made in 64 bits so that two large values cannot overflow
    // before HeldCount takes them. Example: 120 people and a value of -150 give -30, and the class
    // ends at 0.
    TRegionCmn* common = errors == 0 ? CommonOf(engine, engine.SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    (common->*PopClasses[cls].Set)(HeldCount(int64_t(common->*PopClasses[cls].People) + value));
    engine.AddReportLine(
        {std::string(k.Command) + ":", common->Name, "new count: ", common->*PopClasses[cls].People});
    return 0;
}

// The area of that UID when it names one; nothing otherwise (tested
// against the count first, so that no look-up logs).
const TArea* PopAreaOf(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    // The lower bound matters as much as the upper one: ChgPopulation passes -1 when no area was
    // given and relies on getting nothing back.
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

} // namespace

// ---- The total and the classes -----------------------------------------------------------------

int32_t TScriptEngine::SetPopTotalRaw(const std::vector<std::string>& params) {
    int32_t value = 0;
    // The land test does not count as an error here, so a region that is not land gets the notice
    // and its total is set all the same.
    const int32_t errors = PopCheckOneValue(
        *this, params, {"SetPopTotalRaw", "SetPopTotalRaw = Value", "SetPopTotal is not an integer"}, false,
        false, value);
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    // The value goes in as a number of people, not as a change to the present total, and no class
    // is written here.
    common->SetPopulation(value);
    AddReportLine({"SetPopTotalRaw", common->Name, "Set to", value});
    return 0;
}

// The report texts carry SetPopAristosPerc, not the name of this method; the other five percentage
// keywords differ from their methods in the same way.
int32_t TScriptEngine::SetAristosPercRaw(const std::vector<std::string>& params) {
    return PopSetClassPercent(*this, params,
                           {"SetPopAristosPerc", "PopAristosPerc = Value", "PopAristos is not an integer"},
                           pcAristocrats, "count set to", true);
}

int32_t TScriptEngine::SetUpperPercRaw(const std::vector<std::string>& params) {
    // Its population-total line has no "=>" and still counts.
    return PopSetClassPercent(*this, params,
                           {"SetPopUpperPerc", "PopUpperPerc = Value", "PopUpper is not an integer"}, pcUpper,
                           "count set to", false);
}

int32_t TScriptEngine::SetMiddlePercRaw(const std::vector<std::string>& params) {
    return PopSetClassPercent(*this, params,
                           {"SetPopMiddlePerc", "PopMiddlePerc = Value", "PopMiddle is not an integer"},
                           pcMiddle, " count set to", true);
}

int32_t TScriptEngine::SetWorkersPercRaw(const std::vector<std::string>& params) {
    return PopSetClassPercent(*this, params,
                           {"SetPopWorkersPerc", "PopWorkersPerc = Value", "PopWorkers is not an integer"},
                           pcWorkers, "count set to", true);
}

int32_t TScriptEngine::SetPeasantsPercRaw(const std::vector<std::string>& params) {
    return PopSetClassPercent(*this, params,
                           {"SetPopPeasantsPerc", "PopPeasantsPerc = Value", "PopPeasants is not an integer"},
                           pcPeasants, "count set to", true);
}

int32_t TScriptEngine::SetServilesPercRaw(const std::vector<std::string>& params) {
    return PopSetClassPercent(*this, params,
                           {"SetPopServilesPerc", "PopServilesPerc = Value", "PopServiles is not an integer"},
                           pcServiles, "count set to", true);
}

// The six ChgPop keywords for classes take a signed amount: a negative value removes people. The
// stored total plays no part in the sum and is not checked, unlike in the percentage keywords.
int32_t TScriptEngine::ChgPopAristos(const std::vector<std::string>& params) {
    return PopChangeClass(*this, params,
                       {"ChgPopAristos", "ChgPopAristos = Value", "PopAristos is not an integer"},
                       pcAristocrats);
}

int32_t TScriptEngine::ChgPopUpper(const std::vector<std::string>& params) {
    return PopChangeClass(*this, params, {"ChgPopUpper", "ChgPopUpper = Value", "PopUpper is not an integer"},
                       pcUpper);
}

int32_t TScriptEngine::ChgPopMiddle(const std::vector<std::string>& params) {
    return PopChangeClass(*this, params, {"ChgPopMiddle", "ChgPopMiddle = Value", "PopMiddle is not an integer"},
                       pcMiddle);
}

int32_t TScriptEngine::ChgPopWorkers(const std::vector<std::string>& params) {
    return PopChangeClass(*this, params,
                       {"ChgPopWorkers", "ChgPopWorkers = Value", "PopWorkers is not an integer"}, pcWorkers);
}

int32_t TScriptEngine::ChgPopPeasants(const std::vector<std::string>& params) {
    return PopChangeClass(*this, params,
                       {"ChgPopPeasants", "ChgPopPeasants = Value", "PopPeasants is not an integer"},
                       pcPeasants);
}

int32_t TScriptEngine::ChgPopServiles(const std::vector<std::string>& params) {
    return PopChangeClass(*this, params,
                       {"ChgPopServiles", "ChgPopServiles = Value", "PopServiles is not an integer"},
                       pcServiles);
}

// ---- People added or removed, classes converted ------------------------------------------------

int32_t TScriptEngine::ChgPopulation(const std::vector<std::string>& params) {
    const TKeywordTexts k{"ChgPopulation", "ChgPopulation = Amount; EthnicUID; ReligionUID [;AreaUID]", ""};
    int32_t errors = 0;
    // Three parameters act on the selected region; a fourth one names an area, and then no region
    // needs to be selected.
    const bool countRight = params.size() == 3 || params.size() == 4;
    if (!countRight) errors += CountError(*this, k, params.size());
    if (params.size() != 4 && !SelectedRegion) errors += NoRegionError(*this, k);
    if (SelectedRegion && !IsLand(SelectedRegion->UID)) AddReportLine({NotLandText(k, false)});
    // Stays at -1 without a fourth parameter, which PopAreaOf turns into no area, so the selected
    // region is used.
    int32_t areaUID = -1;
    if (params.size() == 4 && !ReadStrict(params[3], areaUID)) {
        AddReportLine({ErrorText(k, ""), "AreaUID is not an integer"});
        ++errors;
    }
    std::vector<int32_t> v;
    // The three values are read once nothing else is wrong, so an earlier error hides this
    // message. The order inside the test matters: v[0] is looked at after the read succeeded, when
    // it is sure to hold the amount.
    if (countRight && errors == 0 && (!ReadStrict(params, 3, v) || v[0] == 0)) {
        AddReportLine(
            {ErrorText(k, ""),
             "Amount or EthnicUID or ReligionUID is not an integer (wrong alias used) or Amount equals 0."});
        ++errors;
    }
    if (errors > 0) return errors;
    std::vector<int32_t> regions;
    // An area that exists takes precedence over the selected region. A number that names no area
    // falls back to the selected region, and with neither of them the keyword ends in the
    // no-region error.
    if (const TArea* area = PopAreaOf(areaUID))
        for (int32_t i = 0; i < area->Count(); ++i)
            regions.push_back(area->GetValue(i));
    else if (SelectedRegion)
        regions.push_back(SelectedRegion->UID);
    else
        return NoRegionError(*this, k);
    for (int32_t uid : regions) {
        TRegionCmn* common = CommonOf(*this, uid);
        // Regions of an area that are not land or have no record are passed over without a report
        // line and without stopping the rest.
        if (!common || !IsLand(uid)) continue;
        // The amount applies to each region in full and is not shared out over the area. Example:
        // with 500 people, -499 goes through AddPopulation, while -500 or less clears the region,
        // whatever ethnic group and religion were named. The 64-bit sum keeps a large amount from
        // overflowing.
        if (int64_t(common->GetPopulation()) + v[0] > 0) {
            common->AddPopulation(v[0], v[1], v[2]);
            AddReportLine({"ChgPopulation:", common->Name, "new population: ", common->GetPopulation()});
        } else {
            common->ClearPopulation();
            AddReportLine({"ChgPopulation:", uid, common->Name, "has now 0 population."});
        }
    }
    return 0;
}

int32_t TScriptEngine::ConvertSocClass(const std::vector<std::string>& params) {
    const TKeywordTexts k{"ConvertSocClass",
                          "ConvertSocClass = <SourceSocClass>;<DestSocClass>;<PercConverted>;[;All]", ""};
    int32_t errors = 0;
    const bool countRight = params.size() == 3 || params.size() == 4;
    if (!countRight) errors += CountError(*this, k, params.size());
    const bool all = !FindOption("ALL", params).empty();
    if (!all && !SelectedRegion) errors += NoRegionError(*this, k);
    // The faction is required even for a single region, because the conversion below takes its
    // name for the report line.
    if (!SelectedFaction) errors += NoFactionError(*this, k);
    int32_t source = -1, dest = -1, percent = 0;
    if (countRight) {
        source = ReadLenient(params[0], -1);
        dest = ReadLenient(params[1], -1);
        percent = ReadLenient(params[2], 0);
        // -1 doubles as the mark of an alias that could not be read, so it is refused for both
        // classes, as is a percentage below 1.
        if (source == -1 || dest == -1 || percent < 1) {
            AddReportLine({ErrorText(k, ", one of the alias was not converted correctly."), source, dest});
            ++errors;
        }
        // Past the error test the percentage is at least 1, so in effect this is a cap: 250
        // becomes 100, and a class can't lose more people than it has.
        percent = std::clamp(percent, 0, 100);
    }
    if (errors > 0) return errors;
    // Other numbers than 0 to 5 are not errors. An outside source moves nobody; an outside
    // destination still takes the people from the source, and no class receives them.
    const bool sourceClass = source >= 0 && source <= 5, destClass = dest >= 0 && dest <= 5;
    const auto convert = [&](TRegionCmn& common) {
        int32_t converted = 0;
        if (sourceClass) {
            const TPopClass& from = PopClasses[size_t(source)];
            // Example: 400 serviles (0) converted to peasants (1) at 10 percent give 40, leaving
            // 360 serviles and adding 40 peasants. The amount is fixed before the source is
            // lowered, so both sides use the same number.
            converted = UGlobProc::RandomRound(double(common.*from.People) * percent / 100.0);
            (common.*from.Set)(HeldCount(int64_t(common.*from.People) - converted));
        }
        if (converted > 0 && destClass) {
            // The destination count is read after the source was written. With the same class on
            // both sides, 400 goes to 360 and back to 400.
            const TPopClass& to = PopClasses[size_t(dest)];
            (common.*to.Set)(HeldCount(int64_t(common.*to.People) + converted));
        }
        AddReportLine({"ConvertSocClass:", SelectedFaction->GetName(), common.UID, common.Name, " changed",
                       "Src Pop Class", source, "Dst Pop Class", dest, "Conversion Perc", percent});
    };
    // The same conversion serves both ways. Without the option a region is sure to be selected,
    // since its absence was counted as an error above.
    if (all)
        ForControlledNational(*this, false, convert);
    else if (TRegionCmn* common = CommonOf(*this, SelectedRegion->UID))
        convert(*common);
    return 0;
}

// ---- Shares and resource sites -----------------------------------------------------------------

namespace {

// The texts of a list keyword.
struct TPopListTexts {
    const char* Syntax; // the error without parameters
    const char* OddCount;
    const char* Command; // of "=> <Command> command, no region selected"
};

// The checks of a keyword of paired values: the syntax error without
// parameters, the odd-count text (for one parameter only with oneAllowed
// off) and the region; the error count.
int32_t PopCheckPairs(TScriptEngine& engine, const std::vector<std::string>& params, const TPopListTexts& t,
                   bool oneAllowed) {
    int32_t errors = 0;
    // An empty list gets the syntax line alone, as 0 is even and the two tests exclude each other.
    // With oneAllowed a single parameter passes, but 3 or 5 are still refused.
    if (params.empty()) {
        engine.AddReportLine({t.Syntax});
        ++errors;
    } else if (params.size() % 2 != 0 && !(oneAllowed && params.size() == 1)) {
        engine.AddReportLine({t.OddCount});
        ++errors;
    }
    if (!engine.SelectedRegion) errors += NoRegionError(engine, {t.Command, "", ""});
    return errors;
}

// ChgPopReligions and ChgPopEthnics: each pair's value added to the key's
// share (an entry below 1 goes), shares not brought back to 100.
int32_t PopChangeShares(TScriptEngine& engine, const std::vector<std::string>& params, const TPopListTexts& t,
                     TDoubleList TRegionCmn::*list, const char* what) {
    int32_t errors = PopCheckPairs(engine, params, t, false);
    // A notice that does not count: the shares of a region that is not land are changed as well.
    if (engine.SelectedRegion && !IsLand(engine.SelectedRegion->UID))
        engine.AddReportLine({NotLandText({t.Command, "", ""}, false)});
    TRegionCmn* common = errors == 0 ? CommonOf(engine, engine.SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    // Pairs are applied in turn, so a key given twice is changed twice: 10 and 10 add 20. A share
    // of 40 changed by -40 falls to 0 and its entry is dropped.
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t key = ReadLenient(params[i], 0), value = ReadLenient(params[i + 1], 0);
        (common->*list).UpdateValue(key, value, true, true);
        engine.AddReportLine(
            {t.Command, engine.SelectedRegion->GetName(), what, key, "changed by:", value, "%"});
    }
    return 0;
}

// The name of a merchandise index; empty outside the merchandises.
std::string PopMerchandiseName(const TScriptEngine& engine, int32_t index) {
    const TGameSim* world = engine.World();
    const TMerchandises* merchandises = world ? world->Merchandises() : nullptr;
    // The name serves the report lines alone; the updates of the site lists work with the index
    // itself.
    return merchandises && index >= 0 && index < merchandises->Count() ? merchandises->Get(index)->Name
                                                                       : std::string();
}

} // namespace

int32_t TScriptEngine::ChgPopReligions(const std::vector<std::string>& params) {
    return PopChangeShares(*this, params,
                        {"=> ChgPopReligions: Syntax is ChgPopReligions = [;<ReligionAlias|Value>] ..",
                         "=> ChgPopReligions, Specify a list of paired values: ReligionAlias|Value",
                         "ChgPopReligions"},
                        &TRegionCmn::Religions, "Religion of alias");
}

int32_t TScriptEngine::ChgPopEthnics(const std::vector<std::string>& params) {
    return PopChangeShares(*this, params,
                        {"=> ChgPopEthnics: Syntax is ChgPopEthnics = [;<EthnicAlias|Value>] ..",
                         "=> ChgPopEthnics, Specify a list of paired values: EthnicAlias|Value",
                         "ChgPopEthnics"},
                        &TRegionCmn::Ethnics, "Ethnic of alias");
}

int32_t TScriptEngine::ChgResSites(const std::vector<std::string>& params) {
    const int32_t errors =
        PopCheckPairs(*this, params,
                   {"=> ChgResSites: Syntax is ChgResSites = [;<Res_SiteAlias|Value>] ..",
                    "=> ChgResSites, Specify a list of paired values: Res_SiteAlias|Value", "ChgResSites"},
                   false);
    // There is no land test here, so sites can be changed in any selected region that has a
    // record. DiscoveredResources is left as it is; the known sites are compared with these in
    // DiscoverResSites.
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t key = ReadLenient(params[i], 0), value = ReadLenient(params[i + 1], 0);
        common->HiddenResources.UpdateValue(key, value, true, true);
        AddReportLine({"ChgResSites", SelectedRegion->GetName(), "Resource Site", PopMerchandiseName(*this, key),
                       "changed by:", value});
    }
    return 0;
}

int32_t TScriptEngine::DiscoverResSites(const std::vector<std::string>& params) {
    const int32_t errors = PopCheckPairs(
        *this, params,
        {"=> DiscoverResSites: Syntax is DiscoverResSites = [;<Res_SiteAlias|Value>] .. OR DiscoverResSites "
         "= "
         "-999/999",
         "=> DiscoverResSites, Specify a list of paired values: Res_SiteAlias|Value", "DiscoverResSites"},
        true);
    TRegionCmn* common = errors == 0 ? CommonOf(*this, SelectedRegion->UID) : nullptr;
    if (!common) return errors;
    const std::string name = SelectedRegion->GetName();
    // One parameter is a switch for the whole list, not half a pair: -999 forgets every known
    // site, and any other value, not just 999, makes the known list a copy of the defined one.
    if (params.size() == 1) {
        if (ReadLenient(params[0], 0) == -999) {
            common->DiscoveredResources.Clear();
            AddReportLine({"DiscoverResSites", name, "All Resources Sites unknown."});
        } else {
            common->DiscoveredResources.Assign(common->HiddenResources, true);
            AddReportLine({"DiscoverResSites", name, "All Resources Sites defined so far known."});
        }
        return 0;
    }
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t key = ReadLenient(params[i], 0), value = ReadLenient(params[i + 1], 0);
        // The change is added first and limited afterwards. Example: with 3 sites defined and 2
        // known, a value of 5 gives 7, which is more than 3, so the next update, with its third
        // argument false, replaces it by 3.
        common->DiscoveredResources.UpdateValue(key, value, true, true);
        const int32_t sites = common->HiddenResources.GetValue(key);
        if (sites < common->DiscoveredResources.GetValue(key))
            common->DiscoveredResources.UpdateValue(key, sites, false, true);
        // The value reported is the change asked for, not the number of known sites after the
        // limit: in the same example it says 5.
        AddReportLine({"DiscoverResSites", name, "# of known Resource Site", PopMerchandiseName(*this, key),
                       "changed by:", value});
    }
    return 0;
}
