// The daily building of structures: every structure under construction
// advances one day and is completed with its special effects at 0, paid
// upgrades are carried out, structures that no longer meet the building
// rules (advanced economy) or whose destruction was requested go, and the
// completion effects of the day's new structures are applied last.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace UBuildStructures {

constexpr int32_t UpgradeMessageKind = 6, SubKind4MessageKind = 7;
constexpr int32_t Railroad1Level = 3, Railroad2Level = 4;

// The localisation key of a building rule that an existing structure
// breaks, by the reason code of the rules.
std::string MaintainReasonKey(int32_t code) {
    // Codes 8 to 16 have no entry and end, like any other unlisted code, at the unknown key below.
    static const std::pair<int32_t, const char*> keys[] = {
        {0, "strStrucCanBuildMaintain"},         {1, "strStrucForcePoolMaintain"},
        {2, "strStrucOnWaterMaintain"},          {3, "strStrucBlockedMaintain"},
        {4, "strStrucExclusiveMaintain"},        {5, "strStrucMilControlMaintain"},
        {6, "strStrucLoyaltyMaintain"},          {7, "strStrucEnemyMaintain"},
        {17, "strStrucSpecificMaintain"},        {18, "strStrucLocalPopMaintain"},
        {19, "strStrucResourceMaintain"},        {20, "strStrucAdjWaterMaintain"},
        {21, "strStrucDuplicateMaintain"},       {22, "strStrucTreatyMaintain"},
        {23, "strStrucDevHLevelMaintain"},       {24, "strStrucDevLLevelMaintain"},
        {25, "strStrucColLevelMaintain"},        {26, "strStrucIndustryMaintain"},
        {27, "strStrucTransportMaintain"},       {28, "stStrucLackAttribStcMaintain"},
        {29, "strStrucExclAttribStcMaintain"},   {30, "strStrucNotColonialRgnMaintain"},
        {31, "strStrucNotDisorgaRgnMaintain"},   {32, "strStrucMinAvgCPMaintain"},
        {33, "strStrucWrongColStatusMaintain"},  {34, "strStrucColCapitalMaintain"},
        {35, "strStrucNoECCMaintain"}};
    for (const auto& [value, key] : keys)
        if (value == code) return key;
    return "strStrucUnknownMaintain";
}

// An integer parameter of a dynamic graphic: 1 when empty or not a number.
int32_t GraphicNumber(const TStrucDef& def, int32_t n) {
    const std::string text = def.GetAttributeText("*AddDynGraphic*", n);
    int32_t value = 1;
    if (text.empty() || !ZUProcUtils::TryStrToIntDef(text, value, 1)) return 1;
    return value;
}

// The structure takes the definition, and its name when it bore the old one's.
void ChangeDefinition(TStructure& structure, const TStrucDef& target) {
    // The names are compared before DefUID changes, while the old definition is still at hand. A
    // structure that was given a name of its own keeps it through the change.
    const TStrucDef* old = structure.GetDef();
    if (old && structure.Name == old->Name) structure.Name = target.Name;
    structure.DefUID = target.UID;
}

// Serves one faction for one day. Region is the entry point and passes each structure to
// Structure, which calls Complete or Upgrade as needed. Built and Step belong to the caller, are
// shared by reference and must outlive the builder.
class TBuilder {
public:
    TBuilder(TFaction& faction, int32_t day, TRandomPntBag& built, std::string& step)
        : Faction(faction), Day(day), Built(built), Step(step) {}
    void Region(TRegion& record, int32_t index);

private:
    TFaction& Faction;
    int32_t Day;
    TRandomPntBag& Built;
    std::string& Step;
    // Structures condemned during the walk over one region. They stay in the region's list until
    // the walk is over, so indices and references remain usable in between.
    std::vector<TStructure*> Removal;
    // A structure can be condemned more than once in a visit, for instance consumed on completion
    // and also marked for destruction. A second entry would apply its loss effects twice and
    // remove it twice.
    void Remove(TStructure* structure) {
        if (std::find(Removal.begin(), Removal.end(), structure) == Removal.end()) Removal.push_back(structure);
    }
    void Message(const std::string& text, TRegion& record, TStructure& structure, int32_t kind) {
        Faction.GetGameEvents().MakeTextEvent(text, record.UID, kind, "", "", record.Name, structure.Name);
    }
    void Complete(TRegion& record, TStructure& structure);
    // False when the structure's visit ends here.
    bool Upgrade(TRegion& record, TStructure& structure);
    void Structure(TRegion& record, TStructure& structure, int32_t index);
};

// Announces the structure, queues its region for the later build effects, then applies the special
// attributes. These are tested independently, so one definition may carry several. A structure
// without a definition gets none of this.
void TBuilder::Complete(TRegion& record, TStructure& structure) {
    const TStrucDef* def = structure.GetDef();
    if (!def) return;
    structure.UpdateActive(true);
    THost::Log({"Faction, Region", Faction.GetName(), record.Name, "Structure complete", def->Name});
    Faction.GetGameEvents().MakeStrucFinishedEvent(record.UID, def->Name, Day);
    // The queued region and the JustBuilt flag belong together: BuildStructures draws the region
    // and then looks for the flagged structures in it.
    Built.Add(&record, 1, false);
    structure.JustBuilt = true;
    TStructures& structures = record.GetStructures();
    TRegionCmn* common = record.GetCmn();
    // The first parameter names another attribute; each built structure here that bears it gains
    // one level. The new structure is used up in doing so, even if nothing matched.
    if (def->HasAttribute("*LevelUp*")) {
        const std::string attribute = def->GetAttributeText("*LevelUp*", 1);
        for (int32_t i = 0; i < structures.Count(); ++i) {
            TStructure* other = structures.Get(i);
            const TStrucDef* otherDef = other->GetDef();
            if (other->IsBuilt() && otherDef && !attribute.empty() && otherDef->HasAttribute(attribute))
                other->SetLevel(other->Level + 1);
        }
        Remove(&structure);
    }
    if (def->HasAttribute("*ConvertOther*")) {
        const std::string from = def->GetAttributeText("*ConvertOther*", 1);
        const std::string to = def->GetAttributeText("*ConvertOther*", 2);
        const TStrucDef* target = nullptr;
        // The first definition in the list that bears the attribute becomes the target. If none
        // does, nothing is converted, but the new structure is still used up.
        if (const TStrucDefs* defs = UStrucDef::StrucDefs; defs && !to.empty())
            for (int32_t i = 0; i < defs->Count() && !target; ++i)
                if (defs->Item(i)->HasAttribute(to)) target = defs->Item(i);
        if (target)
            for (int32_t i = 0; i < structures.Count(); ++i) {
                TStructure* other = structures.Get(i);
                const TStrucDef* otherDef = other->GetDef();
                if (other->IsBuilt() && otherDef && !from.empty() && otherDef->HasAttribute(from))
                    ChangeDefinition(*other, *target);
            }
        Remove(&structure);
    }
    // The transport level is set outright, not raised: 3 for the first attribute, 4 for the
    // second, and 3 if a definition bears both. The structure itself does not remain.
    const bool rail1 = def->HasAttribute("*Railroad1*"), rail2 = def->HasAttribute("*Railroad2*");
    if (rail1 || rail2) {
        if (common) common->TransportLvl = rail1 ? Railroad1Level : Railroad2Level;
        Remove(&structure);
    }
    // Unlike the effects above, this one does not remove the structure. Parameters 3 to 5 are
    // numbers, the others text.
    if (def->HasAttribute("*AddDynGraphic*") && common)
        common->AddDynGraphic(def->GetAttributeText("*AddDynGraphic*", 1), def->GetAttributeText("*AddDynGraphic*", 2),
                              GraphicNumber(*def, 3), GraphicNumber(*def, 4), GraphicNumber(*def, 5),
                              def->GetAttributeText("*AddDynGraphic*", 6), 1);
}

bool TBuilder::Upgrade(TRegion& record, TStructure& structure) {
    const TStrucDef* def = structure.GetDef();
    const int32_t request = structure.UpgradeRequest;
    TDoubleList costs;
    int32_t targetUID = -1;
    // The request number selects one of two upgrade paths. The costs are looked up under the
    // current definition, so this must come before ChangeDefinition. Any other request, or a path
    // set to -1, leaves targetUID at -1.
    if (def && request == 1 && def->UpgradeTo1 != -1) {
        targetUID = def->UpgradeTo1;
        Faction.GetUpgradeCostList1(def->UID, costs);
    } else if (def && request == 2 && def->UpgradeTo2 != -1) {
        targetUID = def->UpgradeTo2;
        Faction.GetUpgradeCostList2(def->UID, costs);
    }
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    // The UID serves as an index into the definitions; the range test turns -1 or a value past the
    // end into no target.
    const TStrucDef* target =
        defs && targetUID >= 0 && targetUID < defs->Count() ? defs->Item(targetUID) : nullptr;
    if (!target) {
        THost::Log({"BuildStructures", "Erroneous value when upgrading", structure.UID, structure.Name}, false, 2);
        return false;
    }
    // The message follows the change, so a structure with a default name is announced under its
    // new one.
    if (Faction.CanAffordList(costs)) {
        ChangeDefinition(structure, *target);
        Faction.PayList(costs);
        Message("strStructureUpgradedMsg", record, structure, UpgradeMessageKind);
    }
    // Cleared whether or not the upgrade was paid for: one the faction cannot afford is dropped,
    // not kept for the next day.
    structure.UpgradeRequest = 0;
    return true;
}

// Advances or upgrades the structure first, then checks whether it may stay. The index only serves
// the step text for the log.
void TBuilder::Structure(TRegion& record, TStructure& structure, int32_t index) {
    const std::string prefix = "Region " + std::to_string(index) + " Struc " + std::to_string(structure.UID);
    Step = prefix;
    if (!structure.IsBuilt()) {
        // Counts down once per visit: with 3 days left the structure is completed on the third
        // visit. It is kept inactive meanwhile, and Complete activates it.
        --structure.DaysLeft;
        if (structure.Active == 1) structure.UpdateActive(false);
        if (structure.DaysLeft <= 0) {
            structure.DaysLeft = 0;
            Step = prefix + " completion step";
            Complete(record, structure);
        }
    } else if (structure.UpgradeRequest != 0) {
        // Only a definition whose generation the faction has made obsolete
        // is upgraded; until then the request waits.
        if (!Faction.CanUseStrucDef(structure.DefUID)) {
            // The faction may not use this definition, so the request lapses at no cost.
            structure.UpgradeRequest = 0;
        } else if (Faction.IsStrucDefToUpgrade(structure.DefUID)) {
            Step = prefix + " upgrading step";
            // Without a valid target the visit stops, and the building rules and the destruction
            // request below are not looked at.
            if (!Upgrade(record, structure)) return;
        }
    }
    if (USettings::rulEconomyMode >= 2) {
        Step = "Region " + std::to_string(record.UID) + " Struc " + std::to_string(structure.UID) +
               " Maintain step, part 1";
        const TStrucDef* def = structure.GetDef();
        // The definition is fetched again above, so a structure upgraded a moment ago is judged by
        // its new one. Code 0 lets it stay; any other code names the broken rule. Structures still
        // under construction are checked as well.
        const int32_t code = Faction.CanBuildStructure(record.UID, &structure, def, false, true);
        if (code != 0) {
            Step = "Struc " + std::to_string(structure.UID) + " Maintain step, part 2";
            Message(ULocalize::Localize(MaintainReasonKey(code)), record, structure,
                    def && def->SubKind == 4 ? SubKind4MessageKind : UpgradeMessageKind);
            Remove(&structure);
        }
    }
    // Independent of the rule check: a structure that fails both is removed once but reported
    // twice.
    if (structure.DestroyRequest == 1) {
        Remove(&structure);
        Message("strStructureRequestDestroyDone", record, structure, UpgradeMessageKind);
    }
}

void TBuilder::Region(TRegion& record, int32_t index) {
    Removal.clear();
    TStructures& structures = record.GetStructures();
    // Goes backwards and tests the index again, so a list that shrinks during a visit is not read
    // past its end.
    for (int32_t s = structures.Count() - 1; s >= 0; --s)
        if (s < structures.Count()) Structure(record, *structures.Get(s), index);
    for (TStructure* structure : Removal) {
        // The loss effects need the structure still in place, so they come before its removal from
        // the region.
        structure->ApplyLossEffects(nullptr);
        record.RemoveStructure(structure);
    }
}

} // namespace UBuildStructures

// Works in two passes: first every faction's structures advance, then the build effects of the
// finished ones are applied. The effects therefore meet regions where the day's completions,
// upgrades and removals are already done.
bool THost::BuildStructures() {
    if (!GameSim) return true;
    // Declared outside the phase body because the log callback at the end reads it too, and so
    // reports the last step reached.
    std::string step;
    return PhaseFrame(
        "BuildStructures",
        [this, &step] {
            TRandomPntBag built;
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                // On the first day the faction's structures are recounted before any of them
                // advances.
                if (Day == 1) faction.RecountStructures();
                UBuildStructures::TBuilder builder(faction, Day, built, step);
                TListRegions& records = faction.GetRegions();
                for (int32_t r = 0; r < records.Count(); ++r) builder.Region(*records.Get(r), r);
            }
            // Regions come out of the bag by draw, not in faction order. Structures used up on
            // completion have already left their region's list and so get no build effects here.
            while (built.Count() > 0) {
                TRegion* record = static_cast<TRegion*>(built.Draw(true, true));
                step = "Region " + std::to_string(record->UID) + " Struc ";
                TStructures& structures = record->GetStructures();
                for (int32_t s = structures.Count() - 1; s >= 0; --s) {
                    if (s >= structures.Count()) continue;
                    TStructure* structure = structures.Get(s);
                    if (!structure->JustBuilt) continue;
                    step = "Region " + std::to_string(record->UID) + " Struc " + std::to_string(structure->UID) +
                           " On Built step";
                    // Cleared before the effects run, so that a region queued for two completions
                    // applies each structure's effects once, even when it is drawn again.
                    structure->JustBuilt = false;
                    structure->ApplyBuildEffects();
                }
            }
        },
        [&step] { return TLogValues{step}; });
}
