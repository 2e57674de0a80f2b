// Apply: creates the object the builder describes in the selection (a stack
// in the selected region of the selected faction, a unit in the selected
// stack, elements in the selected unit, a structure in the selected region)
// and closes the description.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ULocalTexts.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace UScriptApply {

// The UID of the next object: the one bound for the first pending script
// name (taken off the queue), else a new game UID. The queue keeps the UID
// itself: a name bound again reads back its first object's UID.
int32_t TakeUID(TScriptEngine& engine) {
    if (engine.PendingObjectNames.empty()) return UGlobProc::MakeGameUID(-2, true);
    // The UID is copied before the erase, which destroys the front pair. Names are used up in the
    // order in which they were bound, one for each object.
    const int32_t uid = engine.PendingObjectNames.front().second;
    engine.PendingObjectNames.erase(engine.PendingObjectNames.begin());
    return uid;
}

const std::string& NameOr(const std::string& name) {
    // Static because the function returns a reference, which must outlive the call. For a
    // non-empty name the reference is to the caller's own string, so it must not be kept after the
    // builder clears its names.
    static const std::string generated = "_genName";
    return name.empty() ? generated : name;
}

// Lowest leader rank accepted for a GHQ stack; a rank of 2 is enough for an HQ stack only.
constexpr int32_t GHQLeaderRank = 3;
constexpr int32_t HQLeaderRank = 2;
// Upper limit of elements in a unit after Recombine has merged others into it.
constexpr int32_t MaxElements = 8;
constexpr int32_t PrivilegedLevel = 3;

// Reports the error line; its count (1).
int32_t Fail(TScriptEngine& engine, const TLogValues& values) {
    engine.AddReportLine(values);
    return 1;
}

// Commit 1: the stack becomes a GHQ stack with the entry of the commit
// parameter's designation, else the nearest free entry of the nation of the
// unit's first element; it becomes the builder's GHQ stack. The error count.
int32_t CommitGHQStack(TScriptEngine& engine, TGroup& group, TUnit& unit) {
    // The strict chain adds two demands: at least two units, and a GHQ element in one of the first
    // two. The leader and his rank are tested under every setting.
    const bool strict = USettings::rulCommandChain == 2;
    const auto firstOrSecond = [&](bool (TUnit::*test)() const) {
        // Looks at no more than the first two units. A stack of one unit tests that one, and an
        // empty stack gives false.
        for (int32_t u = 0; u < std::min(group.Count(), 2); ++u)
            if ((group.GetUnit(u)->*test)()) return true;
        return false;
    };
    if (strict && group.Count() < 2)
        return Fail(engine,
                    {"=> ApplyCreateUnit command, not enough units declared for GHQGroup subcommand"});
    if (strict && !firstOrSecond(&TUnit::HasGHQElement))
        return Fail(engine, {"=> ApplyCreateUnit command, First or second unit must have a GHQ, for GHQGroup "
                             "subcommand"});
    if (!firstOrSecond(&TUnit::HasLeader))
        return Fail(engine,
                    {"=> ApplyCreateUnit command, First or Second unit must be a Leader, for GHQGroup "
                     "subcommand"});
    if (group.GetLeaderRank() < GHQLeaderRank)
        return Fail(engine,
                    {"=> ApplyCreateUnit command, leader is of too low rank, for GHQGroup subcommand"});
    TFaction* faction = group.GetFaction();
    // The definition is null when there is no faction either, so the single test below covers both
    // and the faction can be used freely after it.
    const TFactionDef* def = faction ? faction->GetFactionDef() : nullptr;
    if (!def)
        return Fail(engine, {"=> ApplyCreateUnit command, Unreferenced FactionDef, for GHQGroup subcommand"});
    faction->CalcOutOfChainCommands();
    // Entry 0 is a valid result; only a negative one means that the designation was not found and
    // a free GHQ must be looked for.
    int32_t entry = def->FindGHQ(engine.ObjectGMEParam);
    if (entry < 0) {
        engine.AddReportLine({"ApplyCreateUnit command, Fetching closest valid free GHQ info."});
        if (faction->FreeGHQs.Count() == 0)
            return Fail(engine, {"=> ApplyCreateUnit command, No free GHQ for unit", unit.GetName(),
                                 "for GHQGroup subcommand"});
        // The search needs a region to measure from and an element to give the nation. If one is
        // missing the entry stays negative and ends in the same failure as a search without
        // result.
        if (engine.SelectedRegion && unit.Count() > 0)
            entry =
                faction->FindNearestFreeGHQ(engine.SelectedRegion->UID, unit.GetSubUnit(0)->GetNationTag());
        if (entry < 0)
            return Fail(engine, {"=> ApplyCreateUnit command, Search failed, No valid free GHQ for unit",
                                 unit.GetName(), "for GHQGroup subcommand"});
    }
    // Under the strict chain the GHQ unit absorbs the leader's unit, which
    // may be the unit just made: the selection moves to the unit that took
    // its elements in.
    const int32_t unitUID = unit.UID;
    TSubUnit* element = unit.GetSubUnit(0);
    const bool made = group.CreateGHQStack(entry, false);
    // If the UID is no longer in the stack, the element tells which unit now holds it. This comes
    // before the failure test, so the selection is put right even when the commit fails.
    if (!group.GetUnitByUID(unitUID, true)) engine.SelectedUnit = element->GetUnit();
    // Outside the lax chain a designation given to a leader's unit without a
    // GHQ element does not survive the stack's update: no GHQ stack either.
    if (!made || !group.IsGHQStack())
        return Fail(engine,
                    {"=> ApplyCreateUnit command, One or more error(s) occured when creating the GHQ, for "
                     "GHQGroup subcommand"});
    engine.AddReportLine(
        {"ApplyCreateUnit command, GHQStack Status", group.UID, group.GetName(), group.GetStartRegionName()});
    // Set only on success: a failed commit leaves the former GHQ stack in place for later HQ
    // stacks.
    engine.HQStack = &group;
    return 0;
}

// Commit 2: the stack is attached as an HQ stack to the builder's GHQ stack
// (none: the nearest GHQ stack). The error count.
int32_t CommitHQStack(TScriptEngine& engine, TGroup& group) {
    // The tests go from the general to the particular, so the report names the first real
    // obstacle: no units, no leader, then a leader below rank 2.
    if (group.Count() == 0)
        return Fail(engine, {"=> ApplyCreateUnit command, not enough units declared for HQGroup subcommand"});
    if (!group.GetLeader())
        return Fail(engine, {"=> ApplyCreateUnit command, no leader declared, for HQGroup subcommand"});
    if (group.GetLeaderRank() < HQLeaderRank)
        return Fail(engine,
                    {"=> ApplyCreateUnit command, leader is of too low rank, for HQGroup subcommand"});
    // The builder's GHQ stack is the one from the last successful commit 1, so a script has to
    // make a GHQ stack before the HQ stacks meant for it. The result is 0 for success, 1 when the
    // stack cannot be an HQ, 2 when no GHQ was found; any other value is an update error.
    switch (group.CreateHQStack(engine.HQStack, true, false)) {
    case 0: {
        // Guards the report only: without a leader's unit the superior's name is left empty.
        const TUnit* leaderUnit = group.GetLeaderUnit();
        engine.AddReportLine({"ApplyCreateUnit command, HQStack Status", group.UID, group.GetName(),
                              group.GetStartRegionName(), "subordinated to",
                              leaderUnit ? leaderUnit->HQName : std::string()});
        return 0;
    }
    case 1:
        return Fail(
            engine,
            {"=> ApplyCreateUnit command, Error when creating the HQ, for HQGroup subcommand: Can't be "
             "HQ Stack"});
    case 2:
        return Fail(engine,
                    {"=> ApplyCreateUnit command, Error when creating the HQ, for HQGroup subcommand: No GHQ "
                     "found"});
    default:
        return Fail(engine,
                    {"=> ApplyCreateUnit command, Error when creating the HQ, for HQGroup subcommand: Update "
                     "Error"});
    }
}

// A new harbour replaces those of the region: each, from the last to the
// first, is reported and removed from its owner's region record (which
// updates the region's common).
void ReplaceHarbors(TScriptEngine& engine, const TRegionCmn& common, int32_t regionUID, TGameSim* world) {
    // The harbours are gathered first and removed in a second loop. Each removal also changes the
    // common's list, so removing while walking it would disturb the indexes.
    std::vector<TStructure*> harbors;
    for (int32_t i = common.Structures.Count() - 1; i >= 0; --i)
        if (TStructure* structure = common.Structures.Get(i); structure->IsHarbor())
            harbors.push_back(structure);
    for (TStructure* harbor : harbors) {
        // The owner may be null, when there is no world or the UID is unknown. The harbour is then
        // reported with an empty owner name and is not removed.
        TFaction* owner = world && world->Factions()
                              ? world->Factions()->GetFactionByUID(harbor->FactionUID, false)
                              : nullptr;
        engine.AddReportLine({"[WARNING] ApplyCreateStruc command",
                              "An harbor is already there, owner:", owner ? owner->GetName() : std::string(),
                              "keeping harbor for faction", harbor->FactionUID, "fixing issue."});
        if (TRegion* record = owner ? owner->GetRegions().Fetch(regionUID, false) : nullptr)
            record->RemoveStructure(harbor);
    }
}

} // namespace UScriptApply

// The description sits in the builder's fields, filled by earlier keywords, so the parameters are
// not used.
int32_t TScriptEngine::Apply(const std::vector<std::string>& /*params*/) {
    if (ObjectKind.empty()) {
        AddReportLine({"=> Apply command, but nothing to do"});
        return 1;
    }
    int32_t errors = 0;
    if (ObjectKind == "{Group}")
        errors = ApplyCreateGroup();
    else if (ObjectKind == "{Unit}")
        errors = ApplyCreateUnit();
    else if (ObjectKind == "{SubUnit}")
        errors = ApplyCreateSubUnit();
    else if (ObjectKind == "{Structure}")
        errors = ApplyCreateStruc();
    // Cleared whether or not the creation succeeded, so a second Apply without a new description
    // stops at "nothing to do". The numeric fields are not touched here; the creating methods
    // reset some of those they use.
    ObjectKind.clear();
    ObjectName.clear();
    ObjectFlavorName.clear();
    ObjectSUFlavorName.clear();
    return errors;
}

int32_t TScriptEngine::ApplyCreateGroup() {
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> ApplyCreateGroup command, no faction selected"});
        errors = 1;
    }
    // Tested apart from the faction, so that both missing selections can be reported in one run. A
    // missing region alone returns 0 errors; with the faction missing as well the result is 1.
    if (!SelectedRegion) {
        AddReportLine({"[REPORTING] ApplyCreateGroup command, no region selected"});
        return errors;
    }
    if (!SelectedFaction) {
        ResetBuilder();
        return 1;
    }
    // Taken only once region and faction are known, so an attempt that fails on the selection
    // leaves the pending script name for the next object.
    const int32_t uid = UScriptApply::TakeUID(*this);
    // A domain of -1 means that none was given and becomes kind 0.
    const int32_t kind = ObjectDomain == -1 ? 0 : ObjectDomain;
    TRegion* region = SelectedRegion;
    TGroup* group = SelectedFaction->CreateGroup(region->UID, uid, UScriptApply::NameOr(ObjectName), kind,
                                                 ObjectEntrench, ObjectInCS, ObjectPosture);
    // Put back before the result is tested, so a stack that could not be created does not hand its
    // entrenchment or posture to the next one.
    ObjectEntrench = 0;
    ObjectInCS = false;
    ObjectPosture = 1;
    if (!group) {
        AddReportLine({"=> ApplyCreateGroup command, failed to create group in region", region->GetName(),
                       "for faction", SelectedFaction->GetName()});
        return 1;
    }
    // The new stack becomes the selection, which is where ApplyCreateUnit puts the units described
    // next. A failed creation keeps the former selection.
    SelectedGroup = group;
    group->MadeByScript = true;
    AddReportLine({SelectedFaction->GetName(), group->GetName(), "created in region", region->GetName()});
    ObjectLevel = 0;
    return 0;
}

int32_t TScriptEngine::ApplyCreateUnit() {
    // Without a stack this is only a warning and counts no error, unlike ApplyCreateSubUnit
    // without a unit.
    TGroup* group = SelectedGroup;
    if (!group) {
        AddReportLine({"[Warning] ApplyCreateUnit command, no group selected"});
        return 0;
    }
    // Only -1 is refused. Type 0 goes through, and is reported further down when sysErroneousZero
    // is on.
    if (ObjectType == -1) {
        AddReportLine(
            {"=> ApplyCreateUnit command, Unit creation aborted, invalid UnitDef type (check if the "
             "alias was correct)."});
        return 1;
    }
    const int32_t uid = UScriptApply::TakeUID(*this);
    TUnit* unit = group->CreateUnit(ObjectType, uid, 0, UScriptApply::NameOr(ObjectName));
    if (!unit) {
        AddReportLine({"=> ApplyCreateUnit command, failed to create unit in group", group->GetName()});
        return 1;
    }
    // Selected before its elements are made, so the unit stays selected even if one of the later
    // steps returns with an error.
    SelectedUnit = unit;
    int32_t errors = 0;
    unit->Fixed = ObjectFixType;
    if (!ObjectFlavorName.empty()) unit->CommanderText = ObjectFlavorName;
    if (const TGameSim* world = World(); world && world->TutorialScenario) unit->Activated = 1;
    if (USettings::sysErroneousZero && ObjectType == 0) {
        AddReportLine({"=> ApplyCreateUnit command", unit->GetName(),
                       "is using Erroneous UnitDef of UID 0 at line", LineIndex,
                       "(see ScriptPostParse.txt to identify this line)"});
        // Counted but not fatal: the unit already exists and the rest of its creation goes on.
        ++errors;
    }
    AddReportLine({unit->GetName(), "created in group", group->GetName()});
    if (ObjectCustom) {
        // Turns the "no count given" value into 1 so that the report shows a usable number.
        if (ObjectCount == -1) ObjectCount = 1;
        AddReportLine({ObjectCount, "SubUnit(s) created from template in unit", unit->GetName()});
    } else {
        // The count is handed over as it is, including -1 when the script gave none.
        if (!unit->CreateSubUnitsFromDef(ObjectCount, ObjectHealth, ObjectLevel, ObjectCohesion)) {
            AddReportLine({"=> ApplyCreateUnit command, failed to create all SubUnits from template"});
            return errors + 1;
        }
        std::vector<std::string> names;
        // The names are separated by "|" and go to the elements by position. With "A|B|C" and two
        // elements, C is dropped; with one name and two elements, the second keeps the name it
        // had.
        ZUProcUtils::SplitToListBySet(ObjectSUFlavorName, names, "|", true);
        for (size_t i = 0; i < names.size() && int32_t(i) < unit->Count(); ++i)
            unit->Get(int32_t(i))->Name = names[i];
    }
    // Also protects the commits below, which read the unit's first element without a test.
    if (unit->Count() == 0) {
        AddReportLine({"=> ApplyCreateUnit command, the unit", unit->GetName(), "has not subunits"});
        return errors + 1;
    }
    if (USettings::sysErroneousZero)
        for (int32_t i = 0; i < unit->Count(); ++i)
            if (TSubUnit* element = unit->Get(i); element->ModelUID == 0) {
                AddReportLine({"=> ApplyCreateUnit command", element->GetName(), "in", unit->GetName(),
                               "is using Erroneous Model of UID 0 at line", LineIndex,
                               "(see ScriptPostParse.txt to identify this line)"});
                ++errors;
            }
    // Back to the "not given" values, so the next description does not inherit this count or
    // level.
    ObjectCount = -1;
    ObjectLevel = 0;
    // Must come before the commits: they test the stack's leader and his rank, and the unit just
    // added may have brought a new one.
    group->CalcLeader();
    if (ObjectCommit == 1)
        errors += UScriptApply::CommitGHQStack(*this, *group, *unit);
    else if (ObjectCommit == 2)
        errors += UScriptApply::CommitHQStack(*this, *group);
    else if (ObjectCommit == 3)
        errors += Recombine(*group, *unit);
    // A commit is used once, even if it failed, so the next unit does not repeat it. From here on
    // only the stack is used, since a commit may have absorbed or freed the unit made above.
    if (ObjectCommit >= 1 && ObjectCommit <= 3) ObjectCommit = 0;
    group->CalcKind();
    group->SetName(group->GetName());
    return errors;
}

int32_t TScriptEngine::Recombine(TGroup& group, TUnit& created) {
    using UScriptApply::MaxElements;
    const std::string param = ZUProcUtils::Trim(ObjectGMEParam);
    // The parameter tells how many of the last units to join, cut down to the stack's size: "3" in
    // a stack of five gives 3, "9" gives 5. Text that is not numeric gives 0 and is refused below,
    // as one unit alone has nothing to join.
    const int32_t n = std::min(ZUProcUtils::IsNumeric(param) ? ZUProcUtils::SafeStrToInt(param, true, 0) : 0,
                               group.Count());
    if (n <= 1) {
        AddReportLine(
            {"=> ApplyCreateUnit command, not enough units declared or possible for the recombination:", n});
        return 1;
    }
    // The same field holds the GHQ designation for commit 1. It is overwritten with a number far
    // below 2, so a later recombination without a parameter of its own is refused and does not
    // reuse this one.
    ObjectGMEParam = std::to_string(INT32_MIN);
    // The first of the last n units takes in the others. With five units and n = 3 the target is
    // unit 2, and units 3 and 4 are the candidates.
    TUnit* target = group.GetUnit(group.Count() - n);
    int32_t errors = 0, total = target->Count();
    std::vector<TUnit*> merged;
    for (int32_t i = group.Count() - n + 1; i < group.Count(); ++i) {
        TUnit* candidate = group.GetUnit(i);
        // The total starts with the target's own elements and grows only with accepted units. With
        // 4 in the target and candidates of 3, 3 and 1, the first gives 7, the second would give
        // 10 and is refused, the third gives 8 and still fits.
        if (total + candidate->Count() > MaxElements) {
            AddReportLine({"=> ApplyCreateUnit command, the unit", created.GetName(),
                           "can't be merged with unit", candidate->GetName(),
                           "the total SU exceeds the max number allowed."});
            ++errors;
            continue;
        }
        total += candidate->Count();
        // Only gathered here. Merging at once would change the stack while the loop still walks it
        // by index.
        merged.push_back(candidate);
    }
    // The merged units are freed: the selection moves to the target.
    for (TUnit* unit : merged)
        if (SelectedUnit == unit) SelectedUnit = target;
    if (!merged.empty()) target->Merge(merged, true, true);
    // n counts the units asked for, target included, so this needs a target and at least two
    // candidates. It does not look at whether the candidates were accepted.
    if (USettings::rulCombi && target->HasLeader() && n > 2) {
        target->FormationLevel = UScriptApply::PrivilegedLevel;
        target->PrivFormation = 1;
        // An empty commander name leaves the formation's leader name as it was.
        if (std::string commander = target->GetCommanderName(); !commander.empty())
            target->LdrFormationName = std::move(commander);
    }
    return errors;
}

int32_t TScriptEngine::ApplyCreateSubUnit() {
    TUnit* unit = SelectedUnit;
    // Without a unit the whole builder is reset, so no leftover of this description reaches the
    // next one.
    if (!unit) {
        AddReportLine({"=> ApplyCreateSubUnit command, no unit selected"});
        ResetBuilder();
        return 1;
    }
    if (ObjectType == -1) {
        AddReportLine(
            {"=> ApplyCreateSubUnit command, SubUnit creation aborted, invalid Model type (check if the "
             "alias was correct)."});
        return 1;
    }
    // Success is judged by whether the unit has grown. A count of 0 or -1 skips the creation,
    // leaves the size unchanged and ends in the same error as a failed one.
    const int32_t before = unit->Count();
    if (ObjectCount > 0)
        unit->CreateSubUnits(ObjectType, ObjectCount, UScriptApply::NameOr(ObjectName), ObjectCohesion,
                             ObjectHealth);
    if (unit->Count() == before) {
        AddReportLine({"=> ApplyCreatSubUnit command, failed to create all SubUnits"});
        return 1;
    }
    AddReportLine({ObjectCount, "SubUnit(s) created in unit", unit->GetName()});
    ObjectLevel = 0;
    // The check below goes through all elements of the unit, not only the new ones. An older
    // element with model 0 is therefore reported and counted again each time elements are added.
    int32_t errors = 0;
    if (USettings::sysErroneousZero)
        for (int32_t i = 0; i < unit->Count(); ++i)
            if (TSubUnit* element = unit->Get(i); element->ModelUID == 0) {
                AddReportLine({"=> ApplyCreateSubUnit command", element->GetName(), "in", unit->GetName(),
                               "is using Erroneous Model of UID 0 at line", LineIndex,
                               "(see ScriptPostParse.txt to identify this line)"});
                ++errors;
            }
    return errors;
}

int32_t TScriptEngine::ApplyCreateStruc() {
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> ApplyCreateStruc command, no faction selected"});
        errors = 1;
    }
    if (!SelectedRegion) {
        AddReportLine({"ApplyCreateStruc command, no region selected"});
        // Returns the faction's error if there was one, else 0: a missing region by itself is
        // reported but not counted.
        return errors;
    }
    if (!SelectedFaction) {
        ResetBuilder();
        return 1;
    }
    // Taken before the type and the region are tested. A structure that is then refused has still
    // used up its pending script name, and the next object gets the following one.
    const int32_t uid = UScriptApply::TakeUID(*this);
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    // The type is an index into the definitions, so the valid range is 0 to Count - 1. With 40
    // definitions 39 passes and 40 is refused.
    if (!defs || ObjectType < 0 || ObjectType >= defs->Count()) {
        AddReportLine(
            {"=> ApplyCreateStruc command", " This type:", ObjectType, "don't exists as a structure"});
        return 1;
    }
    TRegion* region = SelectedRegion;
    const TRegionDefs* regionDefs = URegionDefs::RegionDefs;
    // A sea region only gives a warning and counts no error. Without region definitions the region
    // is treated the same way.
    if (!regionDefs || !regionDefs->IsLandRegion(region->UID)) {
        AddReportLine({"[WARNING] ApplyCreateStruc command", ULocalTexts::strPhysicalNoStrucAtSea});
        return 0;
    }
    TGameSim* world = World();
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    // May be null without a world. The harbour and duplicate checks are then passed over, but the
    // structure is still created.
    TRegionCmn* common = commons ? commons->Get(region->UID) : nullptr;
    const TStrucDef* def = defs->Get(ObjectType);
    // Done before the duplicate check, so that a harbour about to be replaced is already off the
    // list and does not block the new one.
    if (common && def && def->IsHarbor) UScriptApply::ReplaceHarbors(*this, *common, region->UID, world);
    if (common)
        for (int32_t i = 0; i < common->Structures.Count(); ++i) {
            const TStructure* other = common->Structures.Get(i);
            // The common can only come from commons, so commons is not null inside this loop and
            // needs no test of its own.
            if (other->CanDuplicate() || !commons->HasDuplicateStructure(region->UID, other)) continue;
            AddReportLine({"=> ApplyCreateStruc command", "A structure of type", ObjectType,
                           def ? def->Name : std::string(),
                           "is already there for faction (UID):", other->FactionUID});
            return 1;
        }
    TStructureStruc rec;
    UStructures::InitStructureStruc(ObjectType, SelectedFaction->UID, rec);
    rec.UID = uid;
    // Levels start at 1. The builder's rest value 0 counts as "not given", so it also becomes 1.
    rec.Level = ObjectLevel <= 0 ? 1 : ObjectLevel;
    // A health of 100 keeps the completion set by InitStructureStruc; a health of 60 makes it 60.
    // Below, UpdateActive gets true only for the full 100.
    if (ObjectHealth != 100) rec.Completion = ObjectHealth;
    rec.Name = UScriptApply::NameOr(ObjectName);
    TStructures& list = region->GetStructures();
    // Held by a unique_ptr until the list takes it. If AddStruc refuses and leaves it here, it is
    // freed on return. After the call the pointer is not used again, because the list may own the
    // object by then.
    std::unique_ptr<TStructure> structure = TStructure::Create(&list, rec);
    if (!structure) return 0;
    structure->UpdateActive(ObjectHealth == 100);
    if (!list.AddStruc(structure, true)) return 0; // refused under the list's duplicate rule (logged)
    AddReportLine({SelectedFaction->GetName(), ",", def ? def->Name : std::string(), ObjectName,
                   "created in region", region->GetName()});
    // Two structures are the least that can conflict, so a shorter list is not searched.
    if (common && common->Structures.Count() >= 2) {
        const TStructure* first = nullptr;
        for (int32_t i = 0; i < common->Structures.Count(); ++i) {
            const TStructure* other = common->Structures.Get(i);
            if (!other->IsExclusive()) continue;
            // The first exclusive structure found is the yardstick for the rest. With owners 3, 3
            // and 7 the second agrees and the third is reported as 7 against 3.
            if (!first) {
                first = other;
            } else if (other->FactionUID != first->FactionUID) {
                AddReportLine(
                    {"=> ApplyCreateStruc command", "2 factions have exclusive structures", "Latest addition",
                     other->Name, "UID of Owner", other->FactionUID, "Conflicting with (UID of Owner)",
                     first->FactionUID,
                     "Check also between the Setup tab and the primary controler in the Cities Tab"});
                // The conflict is counted as an error, but the new structure is not taken back out
                // of the region.
                return 1;
            }
        }
    }
    ObjectLevel = 0;
    return 0;
}
