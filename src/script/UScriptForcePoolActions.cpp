// Actions on the selected faction's military means: its force pool, the
// conversion of its units (on the map, in the force pool or both) from one
// unit type to another or along the upgrade links of a pool generation, and
// the model and structure generations it holds for obsolete.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <functional>

namespace UScriptForcePoolActions {

// The unit type of a UID; nothing outside the unit types.
const TUnitDef* UnitDefOf(int32_t uid) {
    // A UID is the position in the list, so with 300 unit types 0 to 299 are accepted and -1 or
    // 300 give null. A null list counts as no unit types at all. The callers rely on this to
    // screen numbers from a script line or a conversion before using them.
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    return defs && uid >= 0 && uid < defs->Count() ? defs->Get(uid) : nullptr;
}

// What a conversion line asks: the map scope and the modes.
struct TConversion {
    bool InFP = false, OnMap = false;
    // The region records the map conversion visits (none: the map is not
    // converted).
    std::vector<TRegion*> Records;
};

// The line's count (2 to 5 values) and selected faction, each refusing the
// line (false, with its error line).
bool CanConvert(TScriptEngine& engine, const std::vector<std::string>& params, const char* countError) {
    if (params.size() < 2 || params.size() > 5) {
        engine.AddReportLine({countError});
        return false;
    }
    // ReadConversion and the two conversion commands dereference the selected faction without a
    // test of their own, so this check has to come first.
    if (!engine.SelectedFaction) {
        engine.AddReportLine({"=> ChangeUnitType command, no faction selected"});
        return false;
    }
    return true;
}

// Reads the modes and the map scope of the line, reporting a missing
// selected region, an unknown area and a missing mode; the errors counted.
int32_t ReadConversion(TScriptEngine& engine, const std::vector<std::string>& params, TConversion& conversion) {
    int32_t errors = 0;
    TFaction& faction = *engine.SelectedFaction;
    conversion.InFP = !TScriptEngine::FindOption("InFP", params).empty();
    conversion.OnMap = !TScriptEngine::FindOption("OnMap", params).empty();
    // AREA goes before REG, and REG before the default of every region record of the faction; a
    // line with both AREA and REG uses the area alone.
    if (const std::string area = TScriptEngine::FindOption("AREA", params); !area.empty()) {
        engine.SplitOptionWords(area);
        const int32_t uid = ZUProcUtils::SafeStrToInt(engine.OptionWords[2], true, 0);
        const TAreas* areas = UArea::Areas;
        if (!areas || uid < 0 || uid >= areas->Count()) {
            engine.AddReportLine({"=> ChangeUnitType command, the Area", uid, "is unknown."});
            ++errors;
        } else {
            const TArea* found = areas->Get(uid);
            // The area lists region UIDs; where Fetch gives null for one of them, that region is
            // left out without an error.
            for (int32_t i = 0; i < found->Count(); ++i)
                if (TRegion* record = faction.GetRegions().Fetch(found->GetValue(i), false))
                    conversion.Records.push_back(record);
        }
    } else if (!TScriptEngine::FindOption("REG", params).empty()) {
        if (!engine.SelectedRegion) {
            engine.AddReportLine({"=> ChangeUnitType command, no region selected."});
            ++errors;
        } else {
            conversion.Records.push_back(engine.SelectedRegion);
        }
    } else {
        TListRegions& records = faction.GetRegions();
        for (int32_t i = 0; i < records.Count(); ++i) conversion.Records.push_back(records.Get(i));
    }
    // Without a mode the error is counted but the records stay filled; the callers go on, and
    // neither of their conversion steps runs.
    if (!conversion.InFP && !conversion.OnMap) {
        engine.AddReportLine({"=> ChangeUnitType command, Must be either InFp or OnMap, or both."});
        ++errors;
    }
    return errors;
}

// Converts the units of the records to the unit type `target` gives for
// their own (-1: left as they are), reporting each; the region commons of
// the regions where a unit changed are refreshed.
void ConvertOnMap(TScriptEngine& engine, const TConversion& conversion,
                  const std::function<int32_t(int32_t)>& target) {
    TRegionCmns* commons = engine.World() ? engine.World()->RegionCmns() : nullptr;
    for (TRegion* record : conversion.Records) {
        // Kept per region, so that a region with several converted units is refreshed once and an
        // untouched one not at all.
        bool changed = false;
        const TListGroups& stacks = record->GetGroups();
        for (int32_t g = 0; g < stacks.Count(); ++g) {
            TGroup* stack = stacks.Get(g);
            for (int32_t u = 0; u < stack->Count(); ++u) {
                TUnit* unit = stack->GetUnit(u);
                // Kept aside because UnitType is overwritten below and the report names the former
                // type.
                const int32_t old = unit->UnitType;
                const TUnitDef* oldDef = UnitDefOf(old);
                // With 12 to be converted to 40, a unit of type 12 gets definition 40, while one
                // of type 7 gets -1, for which UnitDefOf gives null, and is skipped. A target
                // beyond the list is skipped the same way, so a unit never receives an unknown
                // type.
                const TUnitDef* newDef = oldDef ? UnitDefOf(target(old)) : nullptr;
                if (!newDef) continue;
                // Copied before the type changes, as it serves twice. Equal to the old type's
                // database name, it shows that the unit has no name of its own and takes the new
                // type's name; otherwise the custom name stays. The report gives this former name
                // in both cases.
                const std::string kept = unit->GetName();
                unit->UnitType = newDef->UID;
                if (kept == oldDef->Name) unit->SetStoredName(newDef->Name);
                engine.AddReportLine({"ChangeUnitType command", "In Region", record->UID, record->GetName(), "Unit:",
                                      kept, "of type", old, "converted to type", newDef->UID, "Database Name:",
                                      newDef->Name});
                changed = true;
            }
        }
        if (changed && commons) commons->Update(record->UID, 16);
    }
}

} // namespace UScriptForcePoolActions

int32_t TScriptEngine::ChangeUnitPool(const std::vector<std::string>& params) {
    if (params.size() != 2) {
        AddReportLine({"=> ChangeUnitPool, need to have exactly two parameters: Alias of UnitDef and variation of "
                       "Force Pool"});
        return 1;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> ChangeUnitPool command, no faction selected"});
        return 1;
    }
    // A variation of 0 ends the line before the UID is looked at, so an unknown unit type with 0
    // gives no message.
    const int32_t change = ZUProcUtils::SafeStrToInt(params[1], true, 0);
    if (change == 0) return 0;
    const int32_t uid = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    const TUnitDef* def = UScriptForcePoolActions::UnitDefOf(uid);
    if (!def) {
        // An unknown unit type is a warning that counts 0 in a triggered run and an error that
        // counts 1 otherwise.
        if (TriggeredRun) {
            AddReportLine({"[Warning] ChangeUnitPool command, the current faction don't have such unit, exiting "
                           "silently."});
            return 0;
        }
        AddReportLine({"=> ChangeUnitPool command, the UnitDef UID given is either negative or above the units "
                       "definitions UID. ",
                       uid});
        return 1;
    }
    // Applied before the report, which reads the pool size back afterwards and so shows the
    // resulting size, not the variation.
    SelectedFaction->ChangeUnitPool(uid, change);
    AddReportLine({"ChangeUnitPool", SelectedFaction->GetName(), "New Force Pool for unit (UID/Name) is", uid,
                   def->Name, SelectedFaction->GetForcePoolSize(uid, true)});
    return 0;
}

int32_t TScriptEngine::ChangeUnitType(const std::vector<std::string>& params) {
    using namespace UScriptForcePoolActions;
    if (!CanConvert(*this, params,
                    "=> ChangeUnitType, need to have from 2 to 6 parameters: ChangeUnitType = "
                    "<OldUnitDef>;<NewUnitDef>[;InFP][;OnMap][;REGorAREA_AreaUID]"))
        return 1;
    TConversion conversion;
    // The errors do not stop the line. An unknown area leaves Records empty, so the map part
    // visits nothing, while a requested force pool part still runs; the count goes back to the
    // caller at the end.
    int32_t errors = ReadConversion(*this, params, conversion);
    int32_t old = ZUProcUtils::NoValue, next = ZUProcUtils::NoValue;
    ZUProcUtils::TryStrToIntDef(params[0], old, ZUProcUtils::NoValue);
    ZUProcUtils::TryStrToIntDef(params[1], next, ZUProcUtils::NoValue);
    const TUnitDef* oldDef = UnitDefOf(old);
    const TUnitDef* newDef = UnitDefOf(next);
    // An unknown type, old or new, ends the line with a warning and adds no error of its own; just
    // those from ReadConversion are returned.
    if (!oldDef) {
        AddReportLine({"[Warning] ChangeUnitType command, the current faction don't have such (old) unit, exiting "
                       "silently."});
        return errors;
    }
    if (!newDef) {
        AddReportLine({"[Warning] ChangeUnitType command, the current faction don't have such (new) unit, exiting "
                       "silently."});
        return errors;
    }
    if (conversion.OnMap)
        ConvertOnMap(*this, conversion, [old, next](int32_t type) { return type == old ? next : -1; });
    if (conversion.InFP && SelectedFaction->TransferPool(old, next, -1))
        AddReportLine({"ChangeUnitType command", "Force Pool conversion of", old, oldDef->Name, "to", next,
                       newDef->Name});
    return errors;
}

int32_t TScriptEngine::ChangeUnitTypeByGen(const std::vector<std::string>& params) {
    using namespace UScriptForcePoolActions;
    if (!CanConvert(*this, params,
                    "=> ChangeUnitType, need to have from 2 to 6 parameters: ChangeUnitType = "
                    "<UnitGeneration>;<TechUpgPath>[;InFP][;OnMap][;REGorAREA_AreaUID]"))
        return 1;
    TConversion conversion;
    const int32_t errors = ReadConversion(*this, params, conversion);
    // Compared as written, without trimming or change of case, with the definitions'
    // PoolGeneration.
    const std::string& generation = params[0];
    // TECHUPGALT in any letter case follows the alternative link; any other word follows
    // TechAutoUpg.
    const bool alternative = ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(params[1])) == "TECHUPGALT";
    if (conversion.OnMap)
        ConvertOnMap(*this, conversion, [&generation, alternative](int32_t type) {
            // A unit is asked for once per visit of its region, so it moves one link and not the
            // whole chain: with type 3 linked to 4 and 4 to 5 in the same generation, a unit of
            // type 3 ends as 4. A link outside the unit types leaves the unit as it is.
            const TUnitDef* def = UnitDefOf(type);
            if (!def || def->PoolGeneration != generation) return -1;
            return alternative ? def->TechUpgAlt : def->TechAutoUpg;
        });
    if (conversion.InFP && SelectedFaction->UpgradePoolGeneration(generation, !alternative))
        AddReportLine({"ChangeUnitType command", "Force Pool conversion, units were found in FP and converted",
                       generation});
    return errors;
}

int32_t TScriptEngine::ObsoleteModelGen(const std::vector<std::string>& params) {
    if (!SelectedFaction) {
        AddReportLine({"=> ObsoleteModelGen command, no faction selected"});
        return 1;
    }
    // Each value of the line is one tag, so one line can add several; a line without values adds
    // none and is no error.
    for (const std::string& tag : params) SelectedFaction->AddObsoleteModelGen(tag);
    return 0;
}

int32_t TScriptEngine::ObsoleteStrucGen(const std::vector<std::string>& params) {
    if (!SelectedFaction) {
        AddReportLine({"=> ObsoleteStrucGen command, no faction selected"});
        return 1;
    }
    for (const std::string& tag : params) SelectedFaction->AddObsoleteStrucGen(tag);
    return 0;
}
