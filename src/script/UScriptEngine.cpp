/*
 * Keeps the report of a script run, provides the checks and option lookup that keywords share, and
 * draws a region from an area by weight. Keywords report through AddReportLine, and a line
 * containing "=>" counts as an error that at once writes the whole report to the turn's file.
 * SelectRegInArea turns an area into candidates for the selected faction and passes them through
 * its option rules in a fixed order. It then scales their weights and draws one. The result stays
 * in the engine's selected region and region list, and the weights are kept beside them.
 */
#include "script/UScriptEngine.h"

#include "core/URandomBag.h"
#include "core/UGlobVar.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <climits>
#include <string_view>

TScriptEngine::TScriptEngine(TGameSim* sim) : Sim(sim) {
    // A missing owner is logged but does not stop construction; World() then falls back on the
    // global game.
    if (!sim) UProfiler::WriteLog({"TScriptEngine.Create", "Owner is not a TGameSim"}, 3);
    EventBlockState = bsRun;
    HQStack = nullptr;
    ResetSelection(true);
}

TScriptEngine::~TScriptEngine() = default;

// ---- Report ----------------------------------------------------------------------------------

void TScriptEngine::AddReportLine(const TLogValues& values) {
    std::string line = "Line " + std::to_string(LineIndex) + ": ";
    size_t size = line.size();
    for (const TLogValue& value : values) size += 1 + value.Text.size();
    line.reserve(size);
    for (const TLogValue& value : values) line.append(1, ' ').append(value.Text);
    // The mark is looked for anywhere in the finished line, including in values taken from the
    // script. It must be tested before the line is moved into the report.
    const bool error = line.find("=>") != std::string::npos;
    Report.push_back(std::move(line));
    if (!error) return;
    // The whole report is written again at each error, so the file also holds the ordinary lines
    // that led up to it. An empty name means that no file is wanted.
    const std::string file = ReportTurnFile();
    if (!file.empty()) SaveReportTo(file);
}

void TScriptEngine::SaveReportTo(const std::string& file) const {
    size_t size = 0;
    // The 2 added for each line is the room for its carriage return and line feed.
    for (const std::string& text : Report) size += text.size() + 2;
    std::string data;
    data.reserve(size);
    for (const std::string& text : Report) {
        data += text;
        data += "\r\n";
    }
    // Folders are created only for the part before the last forward slash; a bare file name needs
    // none.
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos) UPlatFiles::CreateDirs(file.substr(0, slash));
    // AddReportLine does not catch this, so a keyword that merely reports an error can end in an
    // exception when the file cannot be written.
    if (!UPlatFiles::WriteFile(file, data)) throw EScriptError("Unable to write the script report " + file);
}

std::string TScriptEngine::ReportTurnFile() const {
    // With the setting "Logs/Script" and turn 12 the name is "Logs/Script12.txt"; without a world
    // the turn counts as 0.
    if (UGlobVar::ScriptReportFile.empty()) return {};
    const TGameSim* sim = World();
    return UGlobVar::ScriptReportFile + std::to_string(sim ? sim->CurrentTurn : 0) + ".txt";
}

int32_t TScriptEngine::CheckKeywordLine(bool countOk, std::string_view syntax, std::string_view keyword,
                                        bool needsRegion, char separator, char regionSeparator) {
    // The checks run without stopping at the first failure, so the result is between 0 and 3 and
    // the script's author sees the faults together. With the separator ':' a missing faction for
    // the keyword Foo reads "=> Foo: No faction selected".
    int32_t errors = 0;
    if (!countOk) {
        AddReportLine({std::string(syntax)});
        ++errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> " + std::string(keyword) + separator + " No faction selected"});
        ++errors;
    }
    if (needsRegion && !SelectedRegion) {
        AddReportLine({"=> " + std::string(keyword) + regionSeparator + " No region selected"});
        ++errors;
    }
    return errors;
}

namespace {

// Only a to z are changed, so the comparison does not depend on the locale and bytes of other
// letters must match exactly.
char OptionUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The text holds the part, ASCII letters compared upper-cased (no copies:
// options are looked up on many lines).
bool OptionHolds(std::string_view text, std::string_view part) {
    // Also keeps the search from starting when the part cannot fit into the text.
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < part.size() && OptionUpper(text[i + k]) == OptionUpper(part[k])) ++k;
        if (k == part.size()) return true;
    }
    return false;
}

} // namespace

std::string TScriptEngine::FindOption(const std::string& name, const std::vector<std::string>& params) {
    for (const std::string& param : params) {
        const std::string_view trimmed = ZUProcUtils::TrimView(param);
        // Returns the whole trimmed parameter of the first match, arguments included; an empty
        // result means not given. As containing the name is enough, "OpenHarborWSU" is also found
        // when "OpenHarbor" is asked for, so callers have to test the longer name first.
        if (OptionHolds(trimmed, name)) return std::string(trimmed);
    }
    return {};
}

TGameSim* TScriptEngine::World() const {
    return Sim ? Sim : UGameSim::GameSim;
}

// ---- Region placement ------------------------------------------------------------------------

std::string TScriptEngine::TRegionWeights::Serialize() const {
    // The pairs 12 with 100 and 15 with 40 give "12|100|15|40|"; an empty list gives the word NULL
    // instead of an empty text.
    if (Pairs.empty()) return "NULL";
    std::string text;
    for (const auto& [uid, weight] : Pairs) text += std::to_string(uid) + "|" + std::to_string(weight) + "|";
    return text;
}

namespace UScriptRegionPick {

// The structure kind of a production site, and the family of the elements
// that double the weight of a harbour region.
constexpr int32_t ProductionSiteKind = 4;
constexpr int32_t HarbourBonusFamily = 76;
// Terrain types of the wild-terrain rule.
bool IsWildTerrainType(int32_t type) {
    // Types 7 and 13 lie between the ranges and do not count.
    return type == 6 || (type >= 8 && type <= 12) || (type >= 14 && type <= 16);
}

// The weight has 64 bits because it may be squared, multiplied by 10 several times and by 100 when
// scaled. Kept is only a mark between the two passes of ApplyRule.
struct TCandidate {
    int32_t UID = 0;
    int64_t Weight = 1;
    TRegion* Record = nullptr;
    bool Kept = true;
};

int64_t Weigh(int64_t value, bool squared) { return squared ? value * value : value; }

bool HasFamilyElements(const TRegion& record, const TFaction* faction) {
    const TListGroups& groups = record.GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        const TGroup* group = groups.Get(g);
        // A single such element of the faction is enough; more of them do not raise the bonus.
        if (group->GetFaction() == faction && group->CountSubUnitsOfFamilies({HarbourBonusFamily}) > 0) return true;
    }
    return false;
}

bool PassesFloors(const TRegion& record, bool loyaltyFloor, bool controlFloor) {
    // A value equal to the minimum passes, and a floor whose flag is false is not tested.
    if (controlFloor && record.GetFriendlyControl() < USettings::bldMinControlBuildUnit) return false;
    if (loyaltyFloor && record.GetCurrentLoyalty() < USettings::bldMinLoyaltyBuildUnit) return false;
    return true;
}

// Keeps the candidates the test keeps (walking from the last), setting the
// weight it gives (the weight passed in is the current one). The list is
// closed up once at the end, not at every removal.
template <typename TKeep> void ApplyRule(std::vector<TCandidate>& list, TKeep keep) {
    // The index is tested before it is lowered, so the unsigned counter ends cleanly after element
    // 0. Rules usually set the weight anew, so with several options the filters add up while the
    // later rule decides the weight.
    for (size_t i = list.size(); i-- > 0;) list[i].Kept = keep(list[i]);
    list.erase(std::remove_if(list.begin(), list.end(), [](const TCandidate& c) { return !c.Kept; }), list.end());
}

} // namespace UScriptRegionPick

int32_t TScriptEngine::SelectRegInArea(const std::vector<std::string>& params, bool loyaltyFloor, bool controlFloor) {
    using namespace UScriptRegionPick;
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> SelectRegInArea, at least one faction must be selected"});
        return 1;
    }
    if (params.empty()) {
        AddReportLine({"=> SelectRegInArea, erroneous number of params", int32_t(params.size()),
                       "Syntax: SelectRegInArea AreaUID[;CondSkip][;NotEnemy][;OpenHarbor][;OwnedVPCities]"
                       "[;OwnedObjCities][;OwnedCities][;OwnedCitiesEmptyFirst][;Squared][;WildTerrains]"});
        return 1;
    }
    const std::string first = ZUProcUtils::Trim(params[0]);
    // Text that is not a number becomes -1 and is refused by the same test as a negative UID.
    const int32_t areaUID = ZUProcUtils::IsNumeric(first) ? ZUProcUtils::SafeStrToInt(first, true, -1) : -1;
    if (areaUID < 0) {
        AddReportLine({"=> SelectRegInArea, First parameter must be an area UID"});
        return 1;
    }
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    // Lets a script try several areas in turn: once an earlier call has filled the list, later
    // calls with CondSkip do nothing. The test comes before the area lookup, so an unknown area
    // goes unreported then.
    if (has("CondSkip") && SelectedRegions.Count() > 0) {
        AddReportLine({"SelectRegInArea, CondSkip and List is not empty, exiting, List count:",
                       SelectedRegions.Count()});
        return 0;
    }
    const TAreas* areas = UArea::Areas;
    const TArea* area = areas && areaUID < areas->Count() ? areas->Get(areaUID) : nullptr;
    if (!area) {
        AddReportLine({"=> SelectRegInArea, Unknown Area, UID:", areaUID});
        return 1;
    }
    const TGameSim* sim = World();
    TRegionCmns* commons = sim ? sim->RegionCmns() : nullptr;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Missing world data counts as an empty choice, not as an error in the script.
    if (!commons || !defs) {
        AddReportLine({"SelectRegInArea, no region selected"});
        return 0;
    }
    const bool squared = has("Squared");
    const bool landArea = area->IsLandArea();
    std::vector<TCandidate> list;
    list.reserve(size_t(area->Count()));
    for (int32_t r = 0; r < area->Count(); ++r) {
        const int32_t uid = area->GetValue(r);
        const TRegionCmn* common = commons->Get(uid);
        // Candidates must have a block state of 0, be of the same kind, land or not, as the area,
        // and have a record with the faction. They start with weight 1, which stays if no option
        // sets another.
        if (!common || common->BlockState != 0 || !defs->IsRegion(uid)) continue;
        if (defs->IsLandRegion(uid) != landArea) continue;
        TRegion* record = faction->GetRegions().Fetch(uid, true);
        if (!record) continue;
        list.push_back(TCandidate{uid, 1, record});
    }
    if (has("NotEnemy")) ApplyRule(list, [](TCandidate& c) { return !c.Record->IsBesieged(true, false); });
    const auto wsuOf = [&](const TCandidate& c) {
        // A production site counts as 10 on top of the region's own production, so 3 becomes 13.
        return commons->Get(c.UID)->GetWSUProd() + (c.Record->GetStructures().HasKind(ProductionSiteKind) ? 10 : 0);
    };
    const auto cityOwner = [&](int32_t uid, TStructure*& city) { return commons->GetCityOwner(uid, city); };
    const bool harbourWSU = has("OpenHarborWSU");
    if (harbourWSU || has("OpenHarbor"))
        ApplyRule(list, [&](TCandidate& c) {
            // Both harbour options need an operating harbour and a city. The WSU form weighs
            // production plus 1: a production of 4 gives 5, or 25 when squared, and 50 if the
            // family bonus applies. The plain form weighs the harbour's level.
            if (!c.Record->HarborOperating || !c.Record->GetCity()) return false;
            if (harbourWSU) {
                c.Weight = std::max<int64_t>(1, Weigh(wsuOf(c) + 1, squared));
            } else if (const TStructure* harbour = commons->GetDockableHarbor(faction, c.UID)) {
                c.Weight = Weigh(harbour->Level, squared);
            } else {
                // Without a dockable harbour the region stays in with its present weight and skips
                // the family bonus.
                return true;
            }
            if (HasFamilyElements(*c.Record, faction)) c.Weight *= 2;
            return true;
        });
    if (has("WarSupplies"))
        ApplyRule(list, [&](TCandidate& c) {
            const int32_t w = wsuOf(c);
            TStructure* city = nullptr;
            // A region without supplies stays only if the faction owns its city, with weight 1; a
            // region with supplies stays whoever owns the city.
            if (w == 0 && cityOwner(c.UID, city) != faction) return false;
            c.Weight = w != 0 ? Weigh(w + 1, squared) : 1;
            return true;
        });
    if (has("OwnedVPCities"))
        ApplyRule(list, [&](TCandidate& c) {
            if (commons->GetOwnedVP(faction, c.UID) == 0) return false;
            // Victory points decide whether the region stays, the city's level how much it weighs;
            // without a city the former weight remains.
            if (const TStructure* city = commons->GetCity(c.UID)) c.Weight = Weigh(city->Level, squared);
            return true;
        });
    if (has("OwnedFort"))
        ApplyRule(list, [&](TCandidate& c) {
            const TStructure* fort = c.Record->GetFort();
            if (!fort) return false;
            c.Weight = Weigh(fort->Level, squared);
            return true;
        });
    if (has("HasRR"))
        ApplyRule(list, [&](TCandidate& c) {
            // A pure filter, which leaves the weight set by earlier rules.
            const int32_t level = commons->Get(c.UID)->TransportLvl;
            return level == 3 || level == 4;
        });
    if (has("OwnedObjCities"))
        ApplyRule(list, [&](TCandidate& c) {
            if (!commons->HasStrategicControl(faction, c.UID, false)) return false;
            c.Weight = Weigh(faction->GetObjectiveValue(c.UID), squared);
            return true;
        });
    const auto ownedCities = [&](TCandidate& c) {
        TStructure* city = nullptr;
        if (cityOwner(c.UID, city) != faction || !city) return false;
        c.Weight = Weigh(city->Level, squared);
        return true;
    };
    if (has("OwnedCitiesEmptyFirst")) {
        // The copy is what the fallback below starts from, since ApplyRule shortens the list for
        // good.
        const std::vector<TCandidate> copy = list;
        ApplyRule(list, [&](TCandidate& c) {
            TStructure* city = nullptr;
            if (cityOwner(c.UID, city) != faction || !city || c.Record->HasGarrison() ||
                !PassesFloors(*c.Record, loyaltyFloor, controlFloor))
                return false;
            // Depot, fort and objective each multiply by 10 after any squaring: a level 3 city
            // with depot and fort weighs 300, or 900 when squared.
            c.Weight = Weigh(city->Level, squared);
            if (c.Record->GetDepot()) c.Weight *= 10;
            if (c.Record->GetFort()) c.Weight *= 10;
            if (commons->IsObjectiveRegion(faction, c.UID)) c.Weight *= 10;
            return true;
        });
        // If no ungarrisoned city passes, the choice falls back on the faction's cities in
        // general, garrisoned or not. The floors are then tested only in the final loop.
        if (list.empty()) {
            list = copy;
            ApplyRule(list, ownedCities);
        }
    } else if (has("OwnedCities")) {
        ApplyRule(list, ownedCities);
    }
    if (has("WildTerrains"))
        ApplyRule(list, [&](TCandidate& c) {
            if (commons->GetCity(c.UID)) return false;
            const TRegionDef* def = static_cast<const TMap*>(defs)->Get(c.UID);
            return def && IsWildTerrainType(def->GetTerrainType());
        });
    if (list.empty()) {
        // Cleared so that the stored weights do not describe an earlier call.
        LastWeights.Clear();
        LastScaledWeights.Clear();
        AddReportLine({"SelectRegInArea, no region selected"});
        return 0;
    }
    int64_t largest = 0;
    for (const TCandidate& c : list) largest = std::max(largest, c.Weight);
    // Avoids a division by zero when every weight is 0.
    if (largest == 0) largest = 1;
    // One run per candidate: the same draw as a bag of single copies,
    // without writing a hundred copies of each region.
    TRandomRunBag bag;
    LastWeights.Clear();
    LastScaledWeights.Clear();
    for (TCandidate& c : list) {
        // The raw weight is cut to the 32-bit maximum for storage only; scaling uses the full
        // value.
        LastWeights.Add(c.UID, int32_t(std::min<int64_t>(c.Weight, INT32_MAX)));
        // The largest weight becomes 100 and the others shrink in proportion, rounded down: 4 and
        // 25 become 16 and 100, while 1 beside 300 becomes 0.
        c.Weight = c.Weight * 100 / largest;
        LastScaledWeights.Add(c.UID, int32_t(c.Weight));
        // The weights above are recorded even for regions below the floors, but such regions enter
        // neither the bag nor the selected list.
        if (!PassesFloors(*c.Record, loyaltyFloor, controlFloor)) continue;
        bag.Add(c.UID, double(c.Weight), false);
        // Regions are added to what the list already holds, while the draw is made only among
        // those of this call.
        SelectedRegions.AddValue(c.UID);
    }
    const int32_t drawn = bag.Draw(false, false);
    // Also reached when candidates existed but none passed the floors; the previously selected
    // region then stays selected.
    if (drawn == ZUProcUtils::NoValue) {
        AddReportLine({"SelectRegInArea, no region selected"});
        return 0;
    }
    TRegion* record = faction->GetRegions().Fetch(drawn, true);
    SetSelectedRegion(record);
    AddReportLine({"SelectRegInArea,", record ? record->GetName() : std::string(),
                   "selected & Regions List has now ", SelectedRegions.Count(), "regions."});
    return 0;
}
