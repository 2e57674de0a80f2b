// The selected faction's political make-up and research: SetFactionAttribute
// writes one of the twelve attributes of its attribute record, and
// SetTechDiscovery sets its discovery of a research item, adding the item
// when the faction does not hold it and applying it when it reaches 100.
#include "script/UScriptEngine.h"

#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

namespace {

// An attribute code, its name in the reports and its highest value (the
// lowest is 0).
struct TAttKind {
    int32_t Code;
    const char* Name;
    int32_t Highest;
};

const TAttKind AttKinds[] = {
    {10, "Tech", 3},      {20, "Trade", 2},       {30, "Government", 3},   {40, "Social", 3},
    {50, "Religion", 3},  {60, "Economy", 3},     {70, "Military", 2},     {80, "Projection", 3},
    {90, "Education", 2}, {100, "NationIdent", 3}, {110, "Bureaucracy", 3}, {120, "Organization", 3},
};

// A parameter that IsNumeric accepts, read as it reads it.
int32_t AttNumber(const std::string& text) {
    int32_t value = 0;
    ZUProcUtils::TryStrToIntDef(text, value, 0);
    return value;
}

// The research definition of the UID, looked for without the database's
// logged index look-up; nothing when none.
const TResearchDef* AttResearchDef(const TResearchDefs& defs, int32_t uid) {
    for (int32_t i = 0; i < defs.Count(); ++i)
        if (defs.Item(i)->UID == uid) return defs.Item(i);
    return nullptr;
}

} // namespace

int32_t TScriptEngine::SetFactionAttribute(const std::vector<std::string>& params) {
    const auto refuse = [this](const char* text) {
        AddReportLine({text});
        return 1;
    };
    if (params.size() != 2)
        return refuse("=> SetFactionAttribute, need to have exactly 2 parameter: The Attribute Kind (e.g. $fatTech) "
                      "and the Attribute Value (e.g. $fatTechStandart)");
    if (!SelectedFaction) return refuse("=> SetFactionAttribute: No faction selected");
    if (!ZUProcUtils::IsNumeric(params[0]))
        return refuse("=> SetFactionAttribute: Parameter 1 is not a number. Check if correct Alias used.");
    if (!ZUProcUtils::IsNumeric(params[1]))
        return refuse("=> SetFactionAttribute: Parameter 2 is not a number. Check if correct Alias used.");
    const int32_t code = AttNumber(params[0]);
    const int32_t value = AttNumber(params[1]);
    const TAttKind* kind = nullptr;
    for (const TAttKind& k : AttKinds)
        if (k.Code == code) kind = &k;
    if (!kind) return refuse("=> SetFactionAttribute: Unknown Attribute Kind.");
    TFactionAtt& attributes = SelectedFaction->GetAttributes();
    if (value < 0 || value > kind->Highest) {
        // An out-of-range value clears the attribute.
        attributes.SetAttribute(code, -1);
        return refuse("=> SetFactionAttribute: Attribute Value out of range, set to NoUID.");
    }
    attributes.SetAttribute(code, value);
    AddReportLine({std::string("SetFactionAttribute: Attribute \"") + kind->Name + "\" of Faction",
                   SelectedFaction->GetName(), "set to", value});
    return 0;
}

int32_t TScriptEngine::SetTechDiscovery(const std::vector<std::string>& params) {
    if (!USettings::rulResearches) {
        AddReportLine({"=> SetTechDiscovery: Game rule not activated, command ignored"});
        return 1;
    }
    int32_t errors = 0;
    const auto error = [this, &errors](const char* text) {
        AddReportLine({text});
        ++errors;
    };
    if (params.size() != 2) error("=> SetTechDiscovery: Syntax is SetTechDiscovery = <RIAlias>;<Value>");
    if (!SelectedFaction) error("=> SetTechDiscovery: No faction selected");
    if (!params.empty() && !ZUProcUtils::IsNumeric(params[0]))
        error("=> SetTechDiscovery: Parameter 1 is not a number. Check if correct Alias used.");
    if (params.size() >= 2 && !ZUProcUtils::IsNumeric(params[1]))
        error("=> SetTechDiscovery: Parameter 2 is not a number. Must be Discovery Percentage: [0..100]");
    if (errors > 0) return errors;
    const int32_t uid = AttNumber(params[0]);
    const int32_t percentage = AttNumber(params[1]);
    if (percentage < 0 || percentage > 100) {
        AddReportLine({"=> SetTechDiscovery: Discovery Percentage =", percentage, "Out of allowed range [0..100]"});
        return 1;
    }
    TGameSim* world = World();
    const TResearchDefs* defs = world ? world->ResearchDefs() : nullptr;
    const TResearchDef* def = defs ? AttResearchDef(*defs, uid) : nullptr;
    const TResearchDef* last = defs ? defs->Last() : nullptr;
    // A UID in the range that no definition bears has nothing to add either.
    if (uid < 0 || !last || uid > last->UID || !def) {
        AddReportLine({"=> SetTechDiscovery: RI UID =", uid, "Out of range"});
        return 1;
    }
    TResearchList& research = *SelectedFaction->Research;
    if (research.IsMastered(uid)) {
        AddReportLine({"SetTechDiscovery: RI", uid, "already mastered, Discovery Percentage can not be changed anymore"});
        return 0;
    }
    TResearchItem* item = research.Fetch(uid);
    if (!item) {
        AddReportLine({"SetTechDiscovery: RI not known, will be added"});
        item = research.AddNewItem();
        item->UID = def->UID;
        item->Name = def->Name;
        item->Kind = def->Kind;
        item->TurnKnown = world->CurrentTurn;
    }
    item->SetProgress(percentage);
    AddReportLine({"SetTechDiscovery: Discovery Percentage for RI", uid, "set to", item->Progress});
    if (item->IsMastered()) item->ApplyEffects(true);
    return 0;
}
