// Structure keywords: the selected faction's force pool of a structure
// definition (ChangeStrucPool), the conversion of its structures of one
// definition into another (ChangeStrucType), the level and the breaches of
// the selected region's structures of every owner (ChangeStrucLevel,
// ChangeFortBreach), the faction's names for new structures of a family
// (SetStructureCustomNames) and the removal of all or one random matching
// structure of the selected region (RemoveStructure).
#include "script/UScriptEngine.h"

#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// The structure definition of the UID; nothing outside the definitions.
const TStrucDef* StcDef(int32_t uid) {
    // The tests run from left to right, so Count() is not asked of a null list. Callers rely on
    // null for a bad UID: -1 and a UID equal to Count() both give it.
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    return defs && uid >= 0 && uid < defs->Count() ? defs->Get(uid) : nullptr;
}

// Callers add in 64 bits and narrow here, so a sum out of range stops at the limit instead of
// wrapping: 2147483647 + 5 gives 2147483647.
int32_t StcClamp(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The selection options of ChangeStrucLevel and RemoveStructure. ByDefUID
// and ByKind share one value: given both, ByKind's serves for both tests.
struct TStcMatch {
    // Each flag records that its option stood on the line. Matches joins the tests with OR, so a
    // structure that passes one of the requested tests is taken.
    bool ByDefUID = false, ByAttrib = false, ByKind = false;
    int32_t Value = 0;
    std::string Attribute;

    // Callers refuse the line when this is false, since Matches would then reject every structure
    // and the keyword would do nothing without a report.
    bool Any() const { return ByDefUID || ByAttrib || ByKind; }
    bool Matches(const TStructure& s) const {
        return (ByDefUID && s.DefUID == Value) || (ByAttrib && s.HasAttribute(Attribute)) ||
               (ByKind && s.GetKind() == Value);
    }
};

TStcMatch StcReadMatch(TScriptEngine& engine, const std::vector<std::string>& params) {
    TStcMatch match;
    // Returns a copy of the option's second word, which is needed because the next
    // SplitOptionWords call clears OptionWords. The word is empty when the option has no second
    // one.
    const auto word = [&engine](const std::string& option) {
        engine.SplitOptionWords(option);
        return engine.OptionWords[2];
    };
    if (const std::string option = TScriptEngine::FindOption("BYDEFUID", params); !option.empty()) {
        match.ByDefUID = true;
        match.Value = ZUProcUtils::SafeStrToInt(word(option), true, 0);
    }
    if (const std::string option = TScriptEngine::FindOption("BYATTRIB", params); !option.empty()) {
        match.ByAttrib = true;
        match.Attribute = word(option);
    }
    // Read after BYDEFUID, so its number replaces the earlier one: BYDEFUID 4 with BYKIND 2 leaves
    // Value at 2.
    if (const std::string option = TScriptEngine::FindOption("BYKIND", params); !option.empty()) {
        match.ByKind = true;
        match.Value = ZUProcUtils::SafeStrToInt(word(option), true, 0);
    }
    return match;
}

// The region common of the selected region; nothing without one.
TRegionCmn* StcCommon(const TScriptEngine& engine) {
    const TGameSim* world = engine.World();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    // Null covers a missing world, missing commons, no selected region and whatever null Get
    // returns, so callers need a single test.
    return commons && engine.SelectedRegion ? commons->Get(engine.SelectedRegion->UID) : nullptr;
}

// The checks of ChangeStrucLevel and ChangeFortBreach, the first that fails
// refusing the line: the parameter count (the change is the last), the
// selected faction and region, then the change (not a number: -100) at -99
// or above. The error count (0 or 1).
int32_t StcReadRegionChange(TScriptEngine& engine, const std::vector<std::string>& params, size_t count,
                            const std::string& keyword, const char* syntax, const char* changeName, int32_t& change) {
    // An empty refusal means success. Since the checks form one else-if chain, a line gets at most
    // one report, and change is written only once the count, faction and region have passed.
    const std::string head = "=> " + keyword + " command, ";
    std::string refusal;
    if (params.size() != count) {
        refusal = syntax;
    } else if (!engine.SelectedFaction) {
        refusal = head + "no faction selected";
    } else if (!engine.SelectedRegion) {
        refusal = head + "no region selected";
    } else {
        // The count is already verified, so count - 1 is a valid index. The fallback of -100 lies
        // just below the limit: a text and a written -100 are both refused, while -99 passes.
        change = ZUProcUtils::SafeStrToInt(params[count - 1], true, -100);
        if (change < -99) refusal = head + changeName + " Change is not valid.";
    }
    if (refusal.empty()) return 0;
    engine.AddReportLine({refusal});
    return 1;
}

// Each structure of the selected region's common list (every owner's), in
// list order.
template <class F> void StcForRegionStructures(const TScriptEngine& engine, F&& act) {
    // The null test sits in the loop condition, so a region without a common is simply an empty
    // walk. Count() is read again on each pass and act receives the stored structure itself; act
    // must not remove structures, or the index would step over the one that moves up.
    TRegionCmn* common = StcCommon(engine);
    for (int32_t s = 0; common && s < common->Structures.Count(); ++s) act(*common->Structures.Get(s));
}

} // namespace

int32_t TScriptEngine::ChangeStrucPool(const std::vector<std::string>& params) {
    if (params.size() != 2) {
        AddReportLine({"=> ChangeStrucPool, need to have exactly two parameters: Alias of StrucDef and variation of "
                       "Force Pool"});
        return 1;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> ChangeStrucPool command, no faction selected"});
        return 1;
    }
    // A text that is not a number becomes -1, which StcDef turns into a refusal. The variation
    // below falls back to 0 instead and the line still goes through.
    const int32_t uid = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    const int32_t variation = ZUProcUtils::SafeStrToInt(params[1], true, 0);
    const TStrucDef* def = StcDef(uid);
    if (!def) {
        AddReportLine({"=> ChangeStrucPool command, the StrucDef UID given is either negative or above the structures "
                       "definitions UID. ",
                       uid});
        return 1;
    }
    SelectedFaction->ChangeStrucPool(uid, variation);
    // The pool is read back after the change, so the report shows the resulting value and not the
    // variation.
    AddReportLine({"ChangeStrucPool", SelectedFaction->GetName(), "New Force Pool for structure (UID/Name) is", uid,
                   def->Name, SelectedFaction->GetStrucPool(uid)});
    return 0;
}

int32_t TScriptEngine::ChangeStrucType(const std::vector<std::string>& params) {
    if (params.size() < 2 || params.size() > 4) {
        AddReportLine({"=> ChangeStrucType, need to have from 2 to 4 parameters: ChangeStrucType = "
                       "<OldStrucDef>;<NewStrucDef>[;FP][;REGorAREA_AreaUID]"});
        return 1;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> ChangeStrucType command, no faction selected"});
        return 1;
    }
    TFaction& faction = *SelectedFaction;
    // The scope: an area, the selected region or every record of the faction.
    const TArea* area = nullptr;
    // AREA takes precedence over REG, and with neither option all of the faction's region records
    // are converted. REG needs a selected region only when no area is given, hence the else-if
    // below.
    const bool inRegion = !FindOption("REG", params).empty();
    if (const std::string option = FindOption("AREA", params); !option.empty()) {
        SplitOptionWords(option);
        const int32_t areaUID = ZUProcUtils::SafeStrToInt(OptionWords[2], true, 0);
        const TAreas* areas = UArea::Areas;
        if (!areas || areaUID < 0 || areaUID >= areas->Count()) {
            AddReportLine({"=> ChangeStrucType command, the Area", OptionWords[2], "is unknown."});
            return 1;
        }
        area = areas->Get(areaUID);
    } else if (inRegion && !SelectedRegion) {
        AddReportLine({"=> ChangeStrucType command, no region selected."});
        return 1;
    }
    // The fallback is negative, so a text that is not a number fails in StcDef. Both definitions
    // are checked before the first structure is touched, so a refused line converts nothing.
    const int32_t oldUID = ZUProcUtils::SafeStrToInt(params[0], true, INT32_MIN);
    const int32_t newUID = ZUProcUtils::SafeStrToInt(params[1], true, INT32_MIN);
    const TStrucDef* oldDef = StcDef(oldUID);
    if (!oldDef) {
        AddReportLine({"=> ChangeStrucType command, the Old StrucDef UID given is either negative or above the "
                       "structures definitions UID. ",
                       oldUID});
        return 1;
    }
    const TStrucDef* newDef = StcDef(newUID);
    if (!newDef) {
        AddReportLine({"=> ChangeStrucType command, the New StrucDef UID given is either negative or above the "
                       "structures definitions UID. ",
                       newUID});
        return 1;
    }
    std::vector<TRegion*> records;
    TListRegions& regions = faction.GetRegions();
    if (area) {
        // The area lists region UIDs, not records; those for which the faction has no record are
        // left out.
        for (int32_t i = 0; i < area->Count(); ++i)
            if (TRegion* record = regions.Find(area->GetValue(i))) records.push_back(record);
    } else if (inRegion) {
        records.push_back(SelectedRegion);
    } else {
        for (int32_t i = 0; i < regions.Count(); ++i) records.push_back(regions.Get(i));
    }
    TGameSim* world = World();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    for (TRegion* record : records) {
        // Tracked per record so that Update runs once after the whole list is converted, however
        // many structures changed, and not at all for a region where none did.
        bool changed = false;
        TStructures& structures = record->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s) {
            TStructure* structure = structures.Get(s);
            if (structure->DefUID != oldUID) continue;
            // Copied before the rename below, so the report can name the structure as it was.
            const std::string noted = structure->Name;
            structure->DefUID = newUID;
            // Only a structure still bearing the old definition's name takes the new one. One that
            // was given a name of its own keeps it and changes just its DefUID.
            if (structure->Name == oldDef->Name) structure->Name = newDef->Name;
            changed = true;
            AddReportLine({"ChangeStrucType command", "In Region", record->UID, record->GetName(), "Structure:", noted,
                           "of type", oldUID, "converted to type", newUID, "Database Name:", newDef->Name});
        }
        if (changed && commons && commons->Get(record->UID)) commons->Update(record->UID, 16);
    }
    // Runs once per line, outside the region loop, and does not depend on a structure having been
    // converted. Without FP the second operand is not evaluated, so the force pool stays
    // untouched; a zero result leaves out the report.
    if (!FindOption("FP", params).empty() && faction.ChangeStrucType(oldUID, newUID, -1))
        AddReportLine({"ChangeStrucType command", "Force Pool conversion of", oldUID, oldDef->Name, "to", newUID,
                       newDef->Name});
    return 0;
}

int32_t TScriptEngine::ChangeStrucLevel(const std::vector<std::string>& params) {
    int32_t change = 0;
    if (StcReadRegionChange(*this, params, 2, "ChangeStrucLevel",
                            "=> ChangeStrucLevel, need to have 2 parameters: ChangeStrucLevel = <SelectionType "
                            "Value>;<LevelChange>",
                            "Level", change) > 0)
        return 1;
    // The whole line is searched for options, so the selection type is found by its keyword and
    // not by its position. The change, however, has to be the last parameter.
    const TStcMatch match = StcReadMatch(*this, params);
    if (!match.Any()) {
        AddReportLine({"=> ChangeStrucLevel command, no selection type selected"});
        return 1;
    }
    // The selected faction was required by the checks but does not filter here: matching
    // structures of other owners change as well.
    StcForRegionStructures(*this, [&](TStructure& structure) {
        if (!match.Matches(structure)) return;
        // The change is relative: level 3 with a change of 2 passes 5 to SetLevel. The report then
        // reads Level back, so it shows what SetLevel stored.
        structure.SetLevel(StcClamp(int64_t(structure.Level) + change));
        AddReportLine({"ChangeStrucLevel command, structure:", structure.UID, structure.Name, "new level is:",
                       structure.Level});
    });
    return 0;
}

int32_t TScriptEngine::ChangeFortBreach(const std::vector<std::string>& params) {
    int32_t change = 0;
    if (StcReadRegionChange(*this, params, 1, "ChangeFortBreach",
                            "=> ChangeFortBreach, need to have 1 parameter: ChangeFortBreach = <Amount>", "Breach",
                            change) > 0)
        return 1;
    // Structures that are not forts are passed over without a report, so a region with no fort
    // still returns 0.
    StcForRegionStructures(*this, [&](TStructure& structure) {
        if (!structure.IsFort()) return;
        structure.Breaches = StcClamp(int64_t(structure.Breaches) + change);
        AddReportLine({"ChangeFortBreach command, structure:", structure.UID, structure.Name,
                       "breaches are now at:", structure.Breaches});
    });
    return 0;
}

int32_t TScriptEngine::SetStructureCustomNames(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() >= 2,
                                      "=> SetStructureCustomNames: Syntax is SetStructureCustomNames = "
                                      "<sfmFamily>;<Name1>;<Name2>;<Name3>;..",
                                      "SetStructureCustomNames");
    if (errors > 0) return errors;
    const int32_t family = ZUProcUtils::SafeStrToInt(params[0], true, 0);
    // Index 0 holds the family, so names start at 1 and are added in the order of the line. The
    // report counts size - 1: a line of four parameters sets three names.
    for (size_t i = 1; i < params.size(); ++i) SelectedFaction->AddStrucCustName(family, params[i]);
    AddReportLine({int32_t(params.size() - 1), " Structure Custom Names Set for ", SelectedFaction->GetName(),
                   " for the family ", params[0]});
    return 0;
}

int32_t TScriptEngine::RemoveStructure(const std::vector<std::string>& params) {
    // Reports the text and returns 1, so each check below can refuse the line in a single return.
    const auto refuse = [this](const char* text) {
        AddReportLine({text});
        return 1;
    };
    if (params.size() != 3)
        return refuse("=> RemoveStructure, need to have 3 parameters: RemoveStructure = <SelectionType(=ByDefUID or "
                      "ByAttrib or ByKind) Value>;<ALL_OR_RANDOM_KEYWORD>;<ANYFAC_OR_SINGLEFAC_KEYWORD>");
    // Any word other than ANYFAC limits the removal to the selected faction, which is why a
    // faction is required only in that case. Likewise any word other than ALL, in either letter
    // case, means one random structure.
    const bool anyFaction = ZUProcUtils::UpperAsciiText(params[2]) == "ANYFAC";
    if (!anyFaction && !SelectedFaction) return refuse("=> RemoveStructure command, no faction selected");
    if (!SelectedRegion) return refuse("=> RemoveStructure command, no region selected");
    const TStcMatch match = StcReadMatch(*this, params);
    if (!match.Any()) return refuse("=> RemoveStructure command, no selection type selected");
    const bool all = ZUProcUtils::UpperAsciiText(params[1]) == "ALL";
    // Kept as a value because selectOwnerRecord moves SelectedRegion during the loop; every
    // owner's record must be fetched for the region the line started with.
    const int32_t regionUID = SelectedRegion->UID;
    TRegionCmn* common = StcCommon(*this);
    if (!common) return 0;
    // A copy: every removal rebuilds the common's list.
    std::vector<TStructure*> structures;
    for (int32_t s = 0; s < common->Structures.Count(); ++s) structures.push_back(common->Structures.Get(s));
    // The owner's record of the region becomes the selected region.
    const auto selectOwnerRecord = [this, regionUID](const TStructure& structure) -> TRegion* {
        // A structure without an owner gives null and is skipped by the callers. A record that is
        // not null therefore proves that structure.Faction is set, which remove relies on when it
        // reports the owner's name.
        TRegion* record = structure.Faction ? structure.Faction->GetRegions().Fetch(regionUID, true) : nullptr;
        if (record) SetSelectedRegion(record);
        return record;
    };
    const auto remove = [this](TStructure* structure, TRegion& record) {
        // Reported first, while the structure is still in its record; nothing reads the pointer
        // after RemoveStructure.
        AddReportLine({"RemoveStructure command, structure:", structure->UID, structure->Name, "owned by",
                       structure->Faction->GetName(), "will be removed"});
        record.RemoveStructure(structure);
    };
    TRandomPntBag bag;
    // Walks the copy from its end. With ALL each match is removed at once; otherwise matches are
    // only collected, and the draw waits until the bag is complete.
    for (auto it = structures.rbegin(); it != structures.rend(); ++it) {
        TStructure* structure = *it;
        // Selecting comes before the match test, so the selected region follows the owners of
        // structures that are not removed too.
        TRegion* record = selectOwnerRecord(*structure);
        if (!record || !match.Matches(*structure)) continue;
        if (!anyFaction && structure->Faction != SelectedFaction) continue;
        if (all)
            remove(structure, *record);
        else
            bag.Add(structure, 1, false);
    }
    if (!all && bag.Count() > 0) {
        // The bag hands back an untyped pointer; the cast holds because only TStructure pointers
        // were added.
        auto* structure = static_cast<TStructure*>(bag.Draw(false, false));
        // The loop left the record of the last owner it visited selected, so the drawn structure's
        // own record is selected again before the removal.
        if (TRegion* record = selectOwnerRecord(*structure)) remove(structure, *record);
    }
    return 0;
}
