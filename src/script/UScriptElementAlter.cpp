// AltercuSubUnit: the script's tool for changing single elements. It draws
// elements at random from the selected element or the list of selected
// elements, with a probability and a number of attempts, lets abilities of
// the stack or attributes of the unit spare an element, and applies to
// each drawn element the options of the line in a fixed order: kill,
// convert, seniority, activity, hits, cohesion, experience, fixing,
// entrenchment and moving its stack.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>

namespace UScriptElementAlter {

// The action ends at once with the error count, for a missing argument.
struct TEndAction {
    // Thrown while an option's argument is read and caught in AltercuSubUnit, which returns this
    // number. Alterations made before the throw stay, because nothing is rolled back.
    int32_t Errors;
};

// One option of the line: found when a parameter contains its name; its
// arguments are the words of that parameter after the first, split once.
class TOption {
public:
    // The name is matched anywhere in a parameter, without regard to case, so a new option name
    // must not be part of another option's name. The engine and the name are held by reference and
    // pointer, so both must outlive the option.
    TOption(TScriptEngine& engine, const std::vector<std::string>& params, const char* name)
        : FEngine(engine), FName(name), FText(TScriptEngine::FindOption(name, params)) {}
    // An option counts as given even when it has no arguments, as with Kill or LeaderActive; the
    // arguments are checked only when they are asked for.
    bool Given() const { return !FText.empty(); }
    // Argument k (1 the second word); empty when missing.
    const std::string& Arg(size_t k) {
        // The words are copied out because SplitOptionWords fills OptionWords, which belongs to
        // the engine and is used again by the next option that splits. Later calls read the copy,
        // so the returned references stay valid as long as the option lives.
        if (!FSplit) {
            FEngine.SplitOptionWords(FText);
            // Copying starts at index 2 and stops at the first empty word, so for "Convert 12
            // Guard" argument 1 is "12" and argument 2 is "Guard".
            for (size_t i = 2; i < FEngine.OptionWords.size() && !FEngine.OptionWords[i].empty(); ++i)
                FWords.push_back(FEngine.OptionWords[i]);
            FSplit = true;
        }
        // A static empty string lets the method return a reference even when the argument is
        // missing.
        static const std::string none;
        return k >= 1 && k <= FWords.size() ? FWords[k - 1] : none;
    }
    // Argument 1, required: its absence writes the line and ends the action.
    const std::string& Required(const std::string& missing) {
        // The check runs when the option is applied, not when the line is read. If no attempt
        // reaches the option, its missing argument goes unreported.
        const std::string& arg = Arg(1);
        if (arg.empty()) {
            FEngine.AddReportLine({missing});
            throw TEndAction{1};
        }
        return arg;
    }
    // Argument 1 as an integer, required, with the usual missing line.
    int32_t RequiredInt() {
        return TScriptEngine::ConditionInt(
            Required("=> AlterCuSubUnit, " + std::string(FName) + " specified but missing argument"));
    }

private:
    TScriptEngine& FEngine;
    const char* FName;
    std::string FText;
    bool FSplit = false;
    std::vector<std::string> FWords;
};

// The options of one AltercuSubUnit line, found once for all its attempts.
struct TAlterOptions {
    // The lookups are made here once, while the splitting waits for the first Arg call. That call
    // stores the words, which is why the options are passed on by non-const reference.
    TAlterOptions(TScriptEngine& e, const std::vector<std::string>& p)
        : SkipAttribs(e, p, "SkipAttribs"), SkipUnitAttribs(e, p, "SkipUnitAttribs"), Kill(e, p, "Kill"),
          Convert(e, p,
                  !TScriptEngine::FindOption("Convert", p).empty()    ? "Convert"
                  : !TScriptEngine::FindOption("ModelUID", p).empty() ? "ModelUID"
                                                                      : "Model"),
          ChgSeniority(e, p, "ChgSeniority"), RerollActivation(e, p, "RerollActivation"),
          LeaderActive(e, p, "LeaderActive"), LeaderUnactive(e, p, "LeaderUnactive"),
          ChgPtsHealth(e, p, "ChgPtsHealth"), ChgHealthPerc(e, p, "ChgHealthPerc"),
          SetHealthPerc(e, p, "SetHealthPerc"), ChgPtsCohesion(e, p, "ChgPtsCohesion"),
          ChgCohesionPerc(e, p, "ChgCohesionPerc"), SetCohesionPerc(e, p, "SetCohesionPerc"),
          ChgXPLevel(e, p, "ChgXPLevel"), SetFixing(e, p, "SetFixing"),
          SetParentGroupFixing(e, p, "SetParentGroupFixing"),
          SetParentGroupTrench(e, p, "SetParentGroupTrench"), Move(e, p, "Move") {}
    TOption SkipAttribs, SkipUnitAttribs, Kill, Convert, ChgSeniority, RerollActivation, LeaderActive,
        LeaderUnactive;
    TOption ChgPtsHealth, ChgHealthPerc, SetHealthPerc, ChgPtsCohesion, ChgCohesionPerc, SetCohesionPerc;
    TOption ChgXPLevel, SetFixing, SetParentGroupFixing, SetParentGroupTrench, Move;
};

// The model an element is to change to by the Convert argument; -1 for
// none.
int32_t TargetModel(const TSubUnit& element, const std::string& arg) {
    // Upper-casing makes the keywords independent of case, so "PrimUpg" and "PRIMUPG" both select
    // TechUpg.
    const std::string word = ZUProcUtils::UpperAsciiText(arg);
    const TModel* model = element.GetModel();
    if (word == "PRIMUPG" || word == "TECHUPG") return model ? model->TechUpg : -1;
    if (word == "SECUPG" || word == "TRAINUPG") return model ? model->TrainUpg : -1;
    // Returning the element's own model makes the caller refuse the conversion but still apply a
    // new name, so "Convert Self Guard" renames the element and leaves its model alone.
    if (word == "SELF") return element.ModelUID;
    return TScriptEngine::ConditionInt(arg);
}

bool IsModelUID(int32_t uid) {
    // Valid UIDs run from 0 to Count() - 1; without a loaded model list none is valid.
    return UModels::Models && uid >= 0 && uid < UModels::Models->Count();
}

// The stack may enter the region in its present weather: land stacks every
// land region and water that ships enter then; fleets such water or a
// harbour where the faction may dock.
bool MayEnter(TGameSim* world, TGroup& group, int32_t region) {
    // The region definitions are used unchecked here; the caller has already made sure that they
    // exist.
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TWeather* weather = world ? world->Weather() : nullptr;
    // Without a weather object the region is judged as if its weather were 0.
    const int32_t now = weather ? weather->GetWeather(region) : 0;
    const int32_t kind = group.GetKind();
    if (kind == 0) return defs->IsLandRegion(region) || defs->IsNavigable(region, now);
    // Kinds other than 0 and 2 may enter nowhere.
    if (kind != 2) return false;
    if (defs->IsNavigable(region, now)) return true;
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    // A land region admits a fleet only through a harbour found for the stack's own faction, so
    // the same region may be open to one faction and closed to another.
    return commons && defs->IsLandRegion(region) && commons->GetDockableHarbor(group.GetFaction(), region);
}

// One attempt's alterations of the drawn element, in the order of the
// options; a spared or killed element gets none of the later ones.
void AlterDrawnSubUnit(TScriptEngine& engine, TSubUnit* element, TAlterOptions& options) {
    // The engine's selection is moved to the drawn element and its parents because later steps
    // depend on it: the kill works on the selected element and "Move In" on the selected region.
    // The last drawn element therefore leaves its selection behind for the keywords that follow.
    engine.SelectedSubUnit = element;
    TUnit* unit = element ? element->GetUnit() : nullptr;
    engine.SelectedUnit = unit;
    TGroup* group = unit ? unit->GetParentGroup() : nullptr;
    // An element without a unit, or whose unit has no stack, is left unaltered, though the attempt
    // has been used.
    if (!group) return;
    engine.SelectedGroup = group;
    engine.SetSelectedRegion(group->pStartRegion());
    if (TFaction* faction = element->GetFaction()) engine.SelectedFaction = faction;
    // UID and name are copied before anything changes, so the report lines below show the former
    // name even after Convert has given a new one.
    const int32_t uid = element->UID;
    const std::string name = element->GetName();

    // Abilities of the stack, then attributes of the unit, may spare it.
    for (const bool ofUnit : {false, true}) {
        // The first pass asks the stack for abilities, the second asks the unit for attributes;
        // otherwise both options work alike.
        TOption& o = ofUnit ? options.SkipUnitAttribs : options.SkipAttribs;
        if (!o.Given()) continue;
        const std::string label = ofUnit ? "SkipUnitAttribs" : "SkipAttribs";
        // A negative probability is raised to 0.
        const int32_t chance = std::max(
            0, TScriptEngine::ConditionInt(o.Required("=> AlterCuSubUnit, " + label +
                                                      " specified but missing argument for Probability")));
        // Argument 1 is the probability, so the attributes start at argument 2 and at least one of
        // them is required.
        if (o.Arg(2).empty()) {
            engine.AddReportLine({"=> AlterCuSubUnit, " + label + " specified but missing first attribute"});
            throw TEndAction{1};
        }
        for (size_t k = 2;; ++k) {
            const std::string attribute = o.Arg(k);
            if (attribute.empty()) break;
            const bool has = ofUnit ? unit->HasAttribute(attribute) : group->HasAbility(attribute);
            // Each attribute that is present gets its own roll, so having several of those listed
            // makes sparing likelier. For an absent one no die is rolled, since the first half of
            // the test already decides.
            if (!has || UGlobProc::Dice(100) > chance) continue;
            if (ofUnit)
                engine.AddReportLine({label + " in effect for", uid, name, "in group", group->UID,
                                      group->GetName(), "Unit", unit->UID, unit->GetName(),
                                      "SkipProba:", chance, "Triggering attribute:", attribute});
            else
                engine.AddReportLine({label + " in effect for", uid, name, "in group", group->UID,
                                      group->GetName(), "SkipProba:", chance,
                                      "Triggering attribute:", attribute});
            // One successful roll ends the whole attempt, so a spared element escapes Kill as well
            // as the later options.
            return;
        }
    }

    if (options.Kill.Given()) {
        // The line is written before the removal, and RemoveCuSubUnit gets no parameters because
        // it works on the element selected at the top. The pointer is then cleared and the method
        // left, so that no later option touches the removed element.
        engine.AddReportLine({"AlterCuSubUnit, killed this SubUnit", uid, name});
        engine.RemoveCuSubUnit({});
        engine.SelectedSubUnit = nullptr;
        return;
    }

    if (TOption& convert = options.Convert; convert.Given()) {
        const int32_t model = TargetModel(
            *element, convert.Required("=> AlterCuSubUnit, ModelUID specified but erroneous arguments"));
        // A model the database lacks has no path to it either.
        if (model == -1 || model == element->ModelUID || !IsModelUID(model)) {
            engine.AddReportLine(
                {"AlterCuSubUnit", uid, name, "Upgrade could not be done, no upgrade path, found:", model});
        } else {
            element->ChangeModelType(model, false);
            engine.AddReportLine({"AlterCuSubUnit", uid, name, "changed to model", model});
        }
        // The new name is applied whether or not the model changed, and only when a second
        // argument was given.
        if (const std::string newName = convert.Arg(2); !newName.empty()) element->Name = newName;
    }

    // Read after the conversion, so the leader options below go by what the element is by then.
    const bool leader = element->IsLeader();
    if (TOption& o = options.ChgSeniority; o.Given()) {
        // The argument is read before the leader test, so its absence ends the action for ordinary
        // elements too.
        const int32_t offset = TScriptEngine::ConditionInt(
            o.Required("AlterCuSubUnit, ChgSeniority specified but missing argument"));
        if (leader) {
            // The value is added to the offset, not set: an offset of 2 changed by 3 becomes 5,
            // and a negative value lowers it.
            element->SeniorityOffset += offset;
            engine.AddReportLine(
                {"AlterCuSubUnit", uid, name, "seniority changed to ", element->GetSeniority()});
        }
    }
    // Only a leader whose unit is not activated gets a new roll, so an active one cannot lose its
    // state here.
    if (leader && unit->Activated == 0 && options.RerollActivation.Given()) {
        unit->RollActivation(true);
        engine.AddReportLine(
            {"AlterCuSubUnit", uid, name, "has its activation rerolled, now:", unit->Activated});
    }
    if (leader && options.LeaderActive.Given()) {
        unit->Activated = 1;
        engine.AddReportLine({"AlterCuSubUnit", uid, name, "is now activated:", unit->Activated});
    }
    // This comes after LeaderActive, so when a line gives both, the leader ends inactive.
    if (leader && options.LeaderUnactive.Given()) {
        unit->Activated = 0;
        engine.AddReportLine({"AlterCuSubUnit", uid, name, "is now unactive:", unit->Activated});
    }

    // Hits: points and the set percentage pass the maximum; the change by
    // percentage keeps within it.
    const auto healthChanged = [&]() {
        engine.AddReportLine({"AlterCuSubUnit", uid, name, "health changed to ", element->Hits});
    };
    if (TOption& o = options.ChgPtsHealth; o.Given()) {
        // A loss in points that brings the hits to exactly 0 is turned into 1: an element with 3
        // hits changed by -3 stays alive with 1.
        element->SetHits(element->Hits + o.RequiredInt());
        if (element->Hits == 0) element->SetHits(1);
        healthChanged();
    }
    if (TOption& o = options.ChgHealthPerc; o.Given()) {
        element->AddHitsPercent(o.RequiredInt());
        healthChanged();
    }
    // The set percentage comes last of the three hit options, so it works on what the point and
    // percentage changes have left.
    if (TOption& o = options.SetHealthPerc; o.Given()) {
        element->SetHitsPercent(o.RequiredInt());
        healthChanged();
    }
    const auto cohesionChanged = [&]() {
        engine.AddReportLine({"AlterCuSubUnit", uid, name, "cohesion changed to ", element->GetCohesion()});
    };
    if (TOption& o = options.ChgPtsCohesion; o.Given()) {
        element->SetCohesion(element->Cohesion + o.RequiredInt());
        cohesionChanged();
    }
    if (TOption& o = options.ChgCohesionPerc; o.Given()) {
        // The argument is read before the rule is tested, so a missing one ends the action even
        // when the cohesion rule is off. With the rule off the percentage is then ignored without
        // a line.
        const int32_t percent = o.RequiredInt();
        if (USettings::rulCohesion) {
            element->AddCohesionPercent(percent);
            cohesionChanged();
        }
    }
    if (TOption& o = options.SetCohesionPerc; o.Given()) {
        const int32_t percent = o.RequiredInt();
        if (USettings::rulCohesion) {
            element->SetCohesionPercent(percent);
            cohesionChanged();
        }
    }
    if (TOption& o = options.ChgXPLevel; o.Given()) {
        const int32_t times = o.RequiredInt();
        // Each round lifts the experience to the value needed for the next level, so a count of 2
        // climbs two levels if both exist. An answer of 10000 leaves the experience as it is. A
        // count of 0 or less changes nothing, but the level is still reported.
        for (int32_t t = 0; t < times; ++t) {
            const int32_t next = element->GetExperienceForNextLevel();
            if (next != 10000) element->SetExperience(next);
        }
        engine.AddReportLine(
            {"AlterCuSubUnit", uid, name, "level changed to ", element->GetExperienceLevel()});
    }
    if (TOption& o = options.SetFixing; o.Given()) {
        // Fixing belongs to the unit, so the other elements of the same unit are affected as well.
        unit->Fixed = o.RequiredInt();
        engine.AddReportLine({"AlterCuSubUnit", "Unit", unit->GetName(), "parent of:", uid, name,
                              "fixation type changed to ", unit->Fixed});
    }
    if (TOption& o = options.SetParentGroupFixing; o.Given()) {
        const int32_t fixed = o.RequiredInt();
        // Runs after SetFixing and covers the units of the stack, so with "SetFixing 1" and
        // "SetParentGroupFixing 2" on one line the drawn element's unit ends with 2.
        for (int32_t i = 0; i < group->Count(); ++i)
            group->Get(i)->Fixed = fixed;
        engine.AddReportLine({"AlterCuSubUnit", "Group", group->GetName(), "parent of:", uid, name,
                              "fixation type changed to ", fixed});
    }
    if (TOption& o = options.SetParentGroupTrench; o.Given()) {
        const int32_t level = o.RequiredInt();
        group->SetEntrenchLevel(level);
        engine.AddReportLine({"AlterCuSubUnit", "Group", group->GetName(), "parent of:", uid, name,
                              "entrenchment changed to ", level});
    }
    if (TOption& o = options.Move; o.Given()) {
        // Upper-casing lets In, Out and their variants match; anything else is tried as a region
        // UID. The whole stack moves, not just the drawn element.
        const std::string target =
            ZUProcUtils::UpperAsciiText(o.Required("=> AlterCuSubUnit, Move specified but missing argument"));
        const bool land = group->GetKind() == 0;
        if (target == "IN") {
            // Moving inside needs a land stack and a region with a city scape; if either is
            // lacking, nothing happens and no line is written.
            if (land && engine.SelectedRegion && engine.SelectedRegion->GetCityScape()) {
                group->SetInCity(1);
                engine.AddReportLine(
                    {"AlterCuSubUnit", "Stack", group->GetName(), "parent of:", uid, name, "moved inside"});
            }
        } else if (target == "OUT") {
            if (land) {
                group->SetInCity(0);
                engine.AddReportLine(
                    {"AlterCuSubUnit", "Stack", group->GetName(), "parent of:", uid, name, "moved outside"});
            }
        } else if (const TRegionDefs* defs = URegionDefs::RegionDefs) {
            // The converted number is used only if the text proves numeric in the test below. A
            // region that does not exist, the one the stack is already in or one it may not enter
            // leaves the stack where it is, without a line.
            const int32_t region = TScriptEngine::ConditionInt(target);
            TFaction* faction = group->GetFaction();
            if (ZUProcUtils::IsNumeric(target) && defs->IsRegion(region) && region != group->StartSubSpace &&
                faction && MayEnter(engine.World(), *group, region)) {
                // The destination is the faction's own record of the region, and the stack is
                // placed through that record.
                if (TRegion* record = faction->GetRegions().Fetch(region, true)) {
                    record->PlaceGroup(group, true);
                    engine.AddReportLine({"AlterCuSubUnit", land ? "Land Stack" : "Fleet", group->GetName(),
                                          "parent of:", uid, name, "moved to ", region, record->GetName()});
                }
            }
        }
    }
}

} // namespace UScriptElementAlter

using namespace UScriptElementAlter;

int32_t TScriptEngine::AltercuSubUnit(const std::vector<std::string>& params) {
    if (params.empty()) {
        AddReportLine(
            {"=> AlterCuSubUnit: Syntax is AlterCuSubUnit = [ApplyToList] [;Probability Value] [;Attempts "
             "Value] [;Convert NewUID/PrimUpg/SecUpg [ NewName] ]"});
        AddReportLine({"=> [ChgSeniority Value] [;ChgPtsHealth ValueInHits] [;ChgPtsCohesion ValueInPts] "
                       "[;ChgXPLevelValue]"});
        AddReportLine({"=> [;Kill] [;RerollActivation] [;SetFixing Value][;SetParentGroupFixing Value]"});
        AddReportLine(
            {"=> [SetHealthPerc Value] [;SetCohesionPerc Value] [;ChgHealthPerc Value] [;ChgCohesionPerc "
             "Value] [;Move Out/In/RgnUID]"});
        AddReportLine({"=> [;LeaderActive] [;LeaderUnactive] [;SetParentGroupTrench Value]"});
        AddReportLine(
            {"=> [SkipAttribs SkipProba Attrib1 Attrib2 ...] [;SkipUnitAttribs SkipProba Attrib1 Attrib2 "
             "..."});
        return 1;
    }
    // Without ApplyToList the selected element replaces the whole list, so the code below handles
    // one case only. The replaced list stays in the engine after the call.
    if (FindOption("ApplyToList", params).empty()) {
        if (!SelectedSubUnit) {
            AddReportLine({"[WARNING] AlterCuSubUnit: No Sub Unit selected"});
            return 0;
        }
        SelectedSubUnits.assign(1, SelectedSubUnit);
    }
    // An empty selection gives a warning and returns 0, so it does not count as a script error.
    if (SelectedSubUnits.empty()) {
        AddReportLine({"[WARNING] AlterCuSubUnit: Selection is empty (Apply To List)"});
        return 0;
    }
    const auto option = [&](const char* name) { return TOption(*this, params, name); };
    try {
        TAlterOptions options(*this, params);
        // Without the option, a probability of 100 is compared with each roll of Dice(100).
        int32_t probability = 100;
        if (TOption o = option("Probability"); o.Given()) {
            probability = TScriptEngine::ConditionInt(
                o.Required("=> AlterCuSubUnit, Probability specified but missing argument"));
            AddReportLine({"AlterCuSubUnit", "Probability set to:", probability});
        }
        // By default there are as many attempts as elements in the list. A negative number given
        // by the script becomes 0, which alters nothing.
        int32_t attempts = int32_t(SelectedSubUnits.size());
        if (TOption o = option("Attempts"); o.Given()) {
            attempts = std::max(0, TScriptEngine::ConditionInt(o.Required(
                                       "=> AlterCuSubUnit, Attempts specified but missing argument")));
            AddReportLine({"AlterCuSubUnit", "Attempts set to:", attempts});
        }
        // The elements enter the bag with the same weight of 1, so none is favoured.
        TRandomPntBag bag;
        for (TSubUnit* element : SelectedSubUnits)
            bag.Add(element, 1, false);
        // The selection is emptied before drawing, so if no attempt succeeds, no element, unit,
        // stack or region stays selected. The faction is kept.
        SelectedSubUnit = nullptr;
        SelectedUnit = nullptr;
        SelectedGroup = nullptr;
        SetSelectedRegion(nullptr);
        while (bag.Count() > 0) {
            if (attempts <= 0) {
                // Reached only when attempts run out while the bag still holds elements; an
                // emptied bag ends the loop without this line.
                AddReportLine({"AlterCuSubUnit", "All Attempts done, breaking loop"});
                break;
            }
            --attempts;
            // A failed roll uses up an attempt but draws nothing, so the bag stays as it was. With
            // four elements, the default four attempts and two failed rolls, at most two elements
            // are altered.
            if (UGlobProc::Dice(100) > probability) continue;
            AlterDrawnSubUnit(*this, static_cast<TSubUnit*>(bag.Draw(true, true)), options);
        }
    } catch (const TEndAction& end) {
        // Ends the remaining attempts too, since the same option would lack its argument for the
        // next element as well.
        return end.Errors;
    }
    return 0;
}
