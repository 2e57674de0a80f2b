// Actions on values the selected faction holds: its maximum entrenchment,
// its relationships, its foreign-entry points, its harbour blockade
// modifiers, its capitals and its limits on combined units and formed
// command stacks.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace UScriptFactionActions {

// Answers false as well when the region table pointer is null, so callers need no null test of
// their own before asking about a UID.
bool IsRegionUID(int32_t uid) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(uid);
}

// The map's name of a region known to the definitions.
std::string RegionName(int32_t uid) {
    const TRegionDef* def = IsRegionUID(uid) ? URegionDefs::RegionDefs->Get(uid) : nullptr;
    return def ? def->Name : std::string();
}

// The parameters joined by "|".
std::string Joined(const std::vector<std::string>& params) {
    std::string text;
    for (size_t i = 0; i < params.size(); ++i)
        text += (i ? "|" : "") + params[i];
    return text;
}

// The pair-by-pair rule of the two harbour lists: each region's entry is
// replaced by its modifier (none for 0); a region outside the map ends the
// action, the pairs before it staying applied.
int32_t SetHarborModifiers(TScriptEngine& engine, const std::vector<std::string>& params, const char* keyword,
                           TDoubleList TFaction::*list) {
    const std::string name = keyword;
    TFaction* faction = engine.SelectedFaction;
    if (!faction) {
        // A missing faction is only a warning and returns 0, unlike the odd number of values
        // below, which returns 1.
        engine.AddReportLine({"[Warning] " + name + ": No faction selected"});
        return 0;
    }
    if (params.size() % 2 != 0) {
        engine.AddReportLine({"=> " + name + ": Need to give pairs of Region UID & modifier."});
        return 1;
    }
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t region = TScriptEngine::ConditionInt(params[i]), modifier = TScriptEngine::ConditionInt(params[i + 1]);
        if (!IsRegionUID(region)) {
            engine.AddReportLine({"=> " + name + ": The Region UID is not valid."});
            return 1;
        }
        TDoubleList& modifiers = faction->*list;
        modifiers.Delete(modifiers.IndexOfKey(region));
        // The old entry is gone by this point, so the list holds one entry for a region and a
        // repeated region takes its last value: 12|30|12|0 ends with no entry for 12.
        if (modifier != 0) modifiers.Add(region, modifier);
        engine.AddReportLine(
            {name + ":", faction->GetName(), RegionName(region), "Blockade modifier set to:", modifier});
    }
    return 0;
}

} // namespace UScriptFactionActions

using namespace UScriptFactionActions;

// With a faction selected the value goes to that faction alone; with none selected it goes to
// every faction in the world's list. Text that is not a plain number is read as 0 by ConditionInt,
// and that 0 is written like any other value.
int32_t TScriptEngine::SetFacMaxEntrench(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> Set Faction Max Entrench Level: Syntax is SetFacMaxEntrench = Value"});
        return 1;
    }
    const int32_t value = TScriptEngine::ConditionInt(params[0]);
    if (SelectedFaction) {
        SelectedFaction->BaseMaxEntrench = value;
        AddReportLine({"SetFacMaxEntrench:", SelectedFaction->GetName(),
                       "Max Level of entrenchments is:", SelectedFaction->GetMaxEntrench()});
        return 0;
    }
    if (const TFactions* factions = World() ? World()->Factions() : nullptr)
        for (int32_t i = 0; i < factions->Count(); ++i)
            factions->Get(i)->BaseMaxEntrench = value;
    AddReportLine({"SetFacMaxEntrench:", "All factions Max Level of entrenchments is:", params[0]});
    return 0;
}

// Three forms are tried in this order: RGNOWNER changes the relationship with the owner of the
// selected region, ALL goes through the world's faction list, and otherwise the parameters are
// pairs of tag and value. The first two take a single amount from the second parameter; the pair
// form takes one amount for each tag.
int32_t TScriptEngine::ChgFacRelationships(const std::vector<std::string>& params) {
    if (params.empty()) {
        AddReportLine(
            {"=> ChangeFactionRelationships: Syntax is ChgFacRelationships = [;<FactionTag*|Value>] .. "
             "[;NOTALLY] "});
        return 1;
    }
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> ChgFacRelationships: No faction selected"});
        return 1;
    }
    // The option's own text is kept, not just its presence, because NOTALLY contains the letters
    // ALL and must be told apart from a parameter asking for all factions in the loop below.
    const std::string notAlly = FindOption("NOTALLY", params);
    bool all = false;
    for (const std::string& param : params)
        if (ZUProcUtils::Trim(param) != notAlly &&
            ZUProcUtils::UpperAsciiText(param).find("ALL") != std::string::npos)
            all = true;
    const bool skipAllies = !notAlly.empty();
    const bool regionOwner = !FindOption("RGNOWNER", params).empty();
    // The amount of the two single-value forms. For ALL|5|NOTALLY it is the second parameter, 5;
    // when there is no second parameter it is 0.
    const auto delta = [&]() { return params.size() > 1 ? TScriptEngine::ConditionInt(params[1]) : 0; };
    const auto change = [&](TFaction* other, int32_t amount) {
        // The last argument is true here and false in SetFacRelationships: this flag is what
        // separates changing a relationship from setting it.
        faction->AlterRelationship(other, amount, true);
        AddReportLine({"Change Faction Relationships:", faction->GetName(), "<>", other->GetName(),
                       faction->GetRelationship(other, false)});
    };
    if (regionOwner) {
        if (!SelectedRegion) {
            AddReportLine({"=> ChgFacRelationships: No region selected and asked to check for an owner"});
            return 1;
        }
        const TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
        const TRegionCmn* common = commons ? commons->Get(SelectedRegion->UID) : nullptr;
        // A region without a common record or without an owner is no error: nothing is changed and
        // the action returns 0.
        if (TFaction* owner = common ? common->Owner : nullptr) {
            faction->AlterRelationship(owner, delta(), true);
            AddReportLine({"Change Faction Relationships:", faction->GetName(), "<>", owner->GetName(),
                           "region owner", faction->GetRelationship(owner, false)});
        }
        return 0;
    }
    if (all) {
        const TFactions* factions = World() ? World()->Factions() : nullptr;
        for (int32_t i = 0; factions && i < factions->Count(); ++i) {
            TFaction* other = factions->Get(i);
            if (skipAllies && faction->IsMilitaryAllyOf(other)) continue;
            change(other, delta());
        }
        return 0;
    }
    // The bound i + 1 leaves a lone last parameter unread, which is how a closing NOTALLY is
    // skipped: with a tag, 5 and NOTALLY the size is 3, so i = 0 is handled and i = 2 ends the
    // loop. An unknown tag is passed over without a report line.
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        TFaction* other = FindFactionByTag(params[i]);
        if (!other || (skipAllies && faction->IsMilitaryAllyOf(other))) continue;
        change(other, TScriptEngine::ConditionInt(params[i + 1]));
    }
    return 0;
}

// Pairs are applied in order, and an unknown tag costs a warning without stopping the rest or
// counting as an error. The checks on the line and the faction all come before the first write.
int32_t TScriptEngine::SetFacRelationships(const std::vector<std::string>& params) {
    if (params.empty()) {
        AddReportLine(
            {"=> SetFactionRelationships: Syntax is SetFacRelationships = [;<FactionTag|Value>] .."});
        return 1;
    }
    if (params.size() % 2 != 0) {
        AddReportLine({"=> SetFactionRelationships, Specify a list of paired values: FactionTag | Value"});
        return 1;
    }
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> SetFacRelationships: No faction selected"});
        return 1;
    }
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        // The engine's own look-up is silent: an unknown tag is the script's
        // fault, reported below, not the faction list's.
        if (TFaction* other = FindFactionByTag(params[i]))
            faction->AlterRelationship(other, TScriptEngine::ConditionInt(params[i + 1]), false);
        else
            AddReportLine({"[Warning] Set Faction Relationships:", faction->GetName(), params[i],
                           "unknown target faction"});
    }
    // The closing line speaks for the last pair only. The size is even and at least 2 here, so
    // size - 2 is the index of the last tag, 4 for three pairs. RelUnset is reported when that tag
    // names no faction.
    const std::string& tag = params[params.size() - 2];
    const TFaction* last = FindFactionByTag(tag);
    AddReportLine({"Set Faction Relationships:", faction->GetName(), tag,
                   last ? faction->GetRelationship(last, false) : TFaction::RelUnset});
    return 0;
}

// A selected faction of kind 2 does not take the value itself: it goes, with its sign turned, to
// the strongest enemy, which must be of kind 1. So 5 on a kind 2 faction lowers that enemy's entry
// by 5. Kind 0 is refused.
int32_t TScriptEngine::ChangeForeignEntry(const std::vector<std::string>& params) {
    int32_t errors =
        CheckKeywordLine(params.size() == 1, "=> ChangeForeignEntry , Syntax is ChangeForeignEntry = Value",
                         "ChangeForeignEntry");
    TFaction* faction = SelectedFaction;
    if (!faction) return errors;
    const int32_t kind = faction->GetForeignEntryKind();
    if (kind == 0) {
        AddReportLine(
            {"=> ChangeForeignEntry: You can only change the Foreign Entry of a faction using Foreign "
             "Entry."});
        ++errors;
    }
    // Nothing is written once an error is counted, and the parameter is read only past this point,
    // since the list may be empty before it.
    if (errors > 0) return errors;
    int32_t value = TScriptEngine::ConditionInt(params[0]);
    TFaction* target = faction;
    if (kind == 2) {
        target = faction->FindStrongestEnemy(-1);
        value = -value;
        if (!target || target->GetForeignEntryKind() != 1) {
            AddReportLine(
                {"[WARNING] ChangeForeignEntry: The faction don't have an enemy with allowed Foreign "
                 "Entry, ignored."});
            return 0;
        }
    }
    target->SetFE(target->GetFE() + value);
    AddReportLine({"Foreign Entry for ", target->GetName(), " = ", target->GetFE()});
    return 0;
}

// Writes HarborBlockades, the list SetBlockades also writes, so the later of the two lines decides
// a region that both name.
int32_t TScriptEngine::AddHarborNoBlock(const std::vector<std::string>& params) {
    return SetHarborModifiers(*this, params, "AddHarborNoBlock", &TFaction::HarborBlockades);
}

int32_t TScriptEngine::AddHarborBlockaded(const std::vector<std::string>& params) {
    return SetHarborModifiers(*this, params, "AddHarborBlockaded", &TFaction::HarborClosures);
}

// The line replaces the whole set of capitals and does not add to it: a former capital that is not
// listed again is dropped.
int32_t TScriptEngine::SetCapitals(const std::vector<std::string>& params) {
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> SetCapitals: No faction selected"});
        return 1;
    }
    if (params.size() % 2 != 0) {
        AddReportLine({"=> SetCapitals: Need to give pairs of Region UID & coefficient."});
        return 1;
    }
    // Every region is checked before the capitals are emptied, so that a
    // bad line never leaves the nation without a capital.
    for (size_t i = 0; i < params.size(); i += 2)
        if (!IsRegionUID(TScriptEngine::ConditionInt(params[i]))) {
            AddReportLine({"=> SetCapitals: The Region UID is not valid."});
            return 1;
        }
    faction->Capitals.Clear();
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t region = TScriptEngine::ConditionInt(params[i]), coefficient = TScriptEngine::ConditionInt(params[i + 1]);
        // SetCapital is called for a coefficient of 0 too; such a region gets no report line,
        // because that line calls it a capital.
        faction->SetCapital(region, coefficient);
        if (coefficient != 0)
            AddReportLine({"SetCapitals:", faction->GetName(), RegionName(region),
                           "is a capital region with coefficient set to:", coefficient});
    }
    return 0;
}

// The three limits are kept as one text, not as numbers: 4, 2 and 1 are stored as "4|2|1", in the
// order small, medium, large. The values are not examined here, so a reader of CombiAllowance has
// to split the text.
int32_t TScriptEngine::SetCombiUnits(const std::vector<std::string>& params) {
    if (!SelectedFaction) {
        AddReportLine({"=> SetCombiUnits command, no faction selected"});
        return 1;
    }
    if (params.size() != 3) {
        AddReportLine({"=> SetCombiUnits: Syntax is SetCombiUnits = NbSmall|NbMedium|NbLarge"});
        return 1;
    }
    SelectedFaction->CombiAllowance = Joined(params);
    AddReportLine({"Combined Units Max number for faction", SelectedFaction->GetName(), " set to ",
                   SelectedFaction->CombiAllowance});
    return 0;
}

// Same storing rule as SetCombiUnits, with two fields: corps stacks first, army stacks second, so
// 3 and 1 become "3|1" in CommandCapacity.
int32_t TScriptEngine::SetFormedCmdMax(const std::vector<std::string>& params) {
    if (!SelectedFaction) {
        AddReportLine({"=> SetFormedCmdMax command, no faction selected"});
        return 1;
    }
    if (params.size() != 2) {
        AddReportLine({"=> SetFormedCmdMax: Syntax is SetFormedCmdMax = NbCorpsStacks|NbArmiesStacks"});
        return 1;
    }
    SelectedFaction->CommandCapacity = Joined(params);
    AddReportLine({"SetFormedCmdMax for faction", SelectedFaction->GetName(), " set to ",
                   SelectedFaction->CommandCapacity});
    return 0;
}
