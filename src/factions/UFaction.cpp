/*
 * Runs a faction as the owner of its stacks and the source of names for what it raises, and lets
 * the game find factions. A stack is known in two places, the faction's owning list and the record
 * of its region; creation enters it in both and removal takes it out of both, so the two must be
 * changed together. New names come from custom lists first, checked against those in use. The
 * faction list keeps a small hash table for UIDs with a linear scan behind it, and searches tags
 * and definitions by plain scan.
 */
#include "factions/UFaction.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UBattleSummary.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UResearch.h"
#include "affairs/URulers.h"
#include "ai/UAIFactionGuide.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UBalanceDetails.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <set>

namespace {

// The number a name carries: its first run of digits with numbering in
// digits, else the Roman numeral its leading letters form; 0 for none.
int32_t NameNumber(const std::string& name, bool digits) {
    if (digits) return std::max(0, ZUProcUtils::ExtractNumber(name));
    const std::string roman = ZUProcUtils::LeadingRoman(name);
    return roman.empty() ? 0 : std::max(0, ZUProcUtils::RomanTextToInt(roman));
}

// The smallest number from 1 up that is not among the numbers.
int32_t FirstFree(const std::set<int32_t>& numbers) {
    // With 0, 1, 2 and 4 taken the answer is 3: gaps are filled first, and the 0 of a name without
    // a number does no harm.
    int32_t n = 1;
    while (numbers.count(n)) ++n;
    return n;
}

// The binary search needs the names in ascending order: GetUnitNamesInUse delivers them so, and
// PickElementName sorts its own.
bool IsIn(const std::vector<std::string>& sorted, const std::string& text) {
    return std::binary_search(sorted.begin(), sorted.end(), text);
}

} // namespace

// ---- TFaction ----------------------------------------------------------------------------

TFaction::TFaction(TFactions* factions)
    : Factions(factions), World(factions ? factions->Owner : nullptr),
      TheaterLeaderBonuses(UArea::Theaters ? UArea::Theaters->Count() : 0) {
    // The attributes have to exist before GetKind or SetKind is called, since the kind is kept
    // there. The parts that take the faction's pointer receive it while the faction is still being
    // built.
    FRegions = std::make_unique<TListRegions>(this);
    BattleSummary = std::make_unique<TBattleSummary>();
    FAttributes = std::make_unique<TFactionAtt>(this);
    Research = std::make_unique<TResearchList>(this);
    AIGuide = std::make_unique<TAIFactionGuide>(this);
    History = std::make_unique<TFactionHistory>(this);
    Rulers = std::make_unique<TRulerList>(this);
    AdvRevolts = std::make_unique<TAdvRevolts>(this);
    DiploProposals = std::make_unique<TDiploObjectList>(this, false);
    DiploRequests = std::make_unique<TDiploObjectList>(this, false);
    BalanceDetails = std::make_unique<TBalanceDetails>();

    // The map display only refers to the faction's own stacks.
    DisplayGroups.OwnsObjects = false;
}

namespace {

// Frees the objects hung on the lines of a list that does not own them.
void FreeAttached(TStringList& list) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        delete list.GetObject(i);
        list.PutObject(i, nullptr);
    }
}

} // namespace

// The body runs before the members are destroyed, so the four lists can still hand out the objects
// they do not own.
TFaction::~TFaction() {
    FreeAttached(Rempls);
    FreeAttached(MaxRempls);
    FreeAttached(CollectionPoints);
    FreeAttached(CollectionNeighbours);
}

// Takes kind and block name from the definition, then a UID. A failed check is only logged, and
// the chain reports just the first one; the caller gets the faction in any case.
std::unique_ptr<TFaction> TFaction::Create(TFactions* factions, int32_t defIndex) {
    std::unique_ptr<TFaction> faction(new TFaction(factions));
    if (const TFactionDef* def = UFactionDef::FactionDefs ? UFactionDef::FactionDefs->Get(defIndex) : nullptr) {
        faction->SetKind(def->Kind);
        faction->BlockName = def->Text;
    }
    faction->DefIndex = defIndex;
    faction->UID = UGlobProc::MakeGameUID(-2, false);
    if (faction->GetName() == "InvalidString")
        UProfiler::WriteLog({"TFaction.Create", "Incomplete initialization on faction creation, no name"}, 1);
    else if (faction->UID < 0)
        UProfiler::WriteLog({"TFaction.Create", "Initialization failure on faction creation, UID data"}, 3);
    else if (faction->DefIndex < 0)
        UProfiler::WriteLog({"TFaction.Create", "Initialization failure on faction creation, DefType data"}, 3);
    return faction;
}

// Makes a bare faction for a saved block to fill: no definition or kind is set here. A uid of -1
// is stored as it stands, any other goes through MakeGameUID.
std::unique_ptr<TFaction> TFaction::CreateForLoad(TFactions* factions, int32_t uid) {
    std::unique_ptr<TFaction> faction(new TFaction(factions));
    faction->UID = uid == -1 ? -1 : UGlobProc::MakeGameUID(uid, false);
    return faction;
}

TFactionDef* TFaction::GetFactionDef() const {
    // A faction made for a load has no definition (-1) until its block is read.
    if (DefIndex < 0) return nullptr;
    return UFactionDef::FactionDefs ? UFactionDef::FactionDefs->Get(DefIndex) : nullptr;
}

std::string TFaction::GetFactionTag() const {
    const TFactionDef* def = GetFactionDef();
    return def ? def->FactionTag : std::string();
}

int32_t TFaction::GetKind() const {
    return FAttributes->GetOrganization();
}

void TFaction::SetKind(int32_t kind) {
    if (kind != GetKind()) FAttributes->SetOrganization(kind);
}

// Reads the UID from the second line of a saved block without building a faction; a block too
// short for it gives NoValue.
int32_t TFaction::PeekBlockUID(const std::vector<std::string>& lines) {
    int32_t value = ZUProcUtils::NoValue;
    if (lines.size() > 1) ZUProcUtils::TryStrToIntDef(lines[1], value, ZUProcUtils::NoValue);
    return value;
}

int32_t TFaction::PeekBlockAILevel(const std::vector<std::string>& lines) {
    int32_t value = ZUProcUtils::NoValue;
    if (lines.size() > 6) ZUProcUtils::TryStrToIntDef(lines[6], value, ZUProcUtils::NoValue);
    return value;
}

int32_t TFaction::GetFacStyle() const {
    return std::max(FacStyle, 1);
}

// All structures of one family share a pool of names. With custom names A and B and a structure
// called A in the faction's regions, the answer is B; with both taken the definition's name is
// used, which may then occur more than once.
std::string TFaction::GetNewStrucName(const TStrucDef& def) const {
    std::vector<std::string> custom;
    for (int32_t i = 0; i < StrucCustNames.GetCount(); ++i)
        if (StrucCustNames.Keys.GetValue(i) == def.Family) custom.push_back(StrucCustNames.Texts.Get(i));
    if (custom.empty()) return def.Name;
    std::set<std::string> taken;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TStructures& structures = FRegions->Get(r)->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s) {
            const TStructure* structure = structures.Get(s);
            const TStrucDef* sdef = structure->GetDef();
            if (sdef && sdef->Family == def.Family) taken.insert(structure->Name);
        }
    }
    for (const std::string& name : custom)
        if (!taken.count(ZUProcUtils::Trim(name))) return ZUProcUtils::Trim(name);
    UProfiler::WriteLog({"TFaction.GetNewStrucName", "No valid name found for ", GetName(), " for structure Def:",
                         def.UID, def.Name},
                        2);
    return def.Name;
}

void TFaction::AddStrucCustName(int32_t family, const std::string& name) {
    // An empty entry would later be handed out by GetNewStrucName as a structure's name.
    if (!name.empty()) StrucCustNames.Add(family, name);
}

std::string TFaction::GetGroupNationTags() {
    std::string tags;
    std::set<std::string> seen;
    for (int32_t i = 0; i < Count(); ++i) {
        const TFactionDef* nation = Get(i)->GetNationFaction();
        if (nation && seen.insert(nation->FactionTag).second) tags += nation->FactionTag + "|";
    }
    return tags;
}

// The answer is either a TFaction or, when the nation has no faction in the game, its TFactionDef,
// so callers must test the type. It is cached in the region record: later changes to RegionNations
// or new factions go unseen while NationFaction is set.
TObject* TFaction::GetRegionNationFaction(int32_t regionUID) {
    TRegion* record = FRegions->Fetch(regionUID, true);
    if (!record) return this;
    if (record->NationFaction) return record->NationFaction;
    // Set first, so each early return below leaves this faction as the cached answer.
    record->NationFaction = this;
    int32_t index = -1;
    const TFactionDefs* defs = UFactionDef::FactionDefs;
    if (!defs || !RegionNations.TryGetValue(regionUID, index, -1) || index < 0 || index >= defs->Count() ||
        index == DefIndex)
        return this;
    TFactionDef* def = defs->Get(index);
    TFaction* faction = Factions ? Factions->GetFactionByDef(def) : nullptr;
    record->NationFaction = faction ? static_cast<TObject*>(faction) : static_cast<TObject*>(def);
    return record->NationFaction;
}

// ---- Stacks ----------------------------------------------------------------------------

bool TFaction::AddGroup(std::unique_ptr<TGroup> group) {
    // Ownership passes from the smart pointer to the list. The answer is true even for a null
    // group, which is ignored.
    if (group) Add(group.release());
    return true;
}

// Callers that merely probe, such as TFactions::GetGroupByUID asking one faction after the other,
// pass silent so that a miss is not logged.
TGroup* TFaction::GetGroupByUID(int32_t uid, bool silent) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == uid) return Get(i);
    if (!silent) UProfiler::WriteLog({"TFaction.GetGroupByUID", "The group of UID", uid, "was not found"}, 3);
    return nullptr;
}

TUnit* TFaction::GetUnitByUID(int32_t uid, bool silent) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (TUnit* unit = Get(i)->GetUnitByUID(uid, true)) return unit;
    if (!silent) UProfiler::WriteLog({"TFaction.GetUnitByUID", "The unit of UID", uid, "was not found"}, 3);
    return nullptr;
}

TSubUnit* TFaction::GetSubUnitByUID(int32_t uid, bool silent) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (TSubUnit* element = Get(i)->GetSubUnitByUID(uid, true)) return element;
    if (!silent) UProfiler::WriteLog({"TFaction.GetSubUnitByUID", "The subunit of UID", uid, "was not found"}, 3);
    return nullptr;
}

TSubUnit* TFaction::GetSubUnitByName(const std::string& name, bool silent) const {
    // Names are compared trimmed, without a copy of each element's name.
    const std::string_view wanted = ZUProcUtils::TrimView(name);
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e)
                if (ZUProcUtils::TrimView(unit->Get(e)->GetName()) == wanted) return unit->Get(e);
        }
    }
    if (!silent) UProfiler::WriteLog({"TFaction.GetSubUnitByName", "The subunit of Name", name, "was not found"}, 3);
    return nullptr;
}

// Returns null before anything is linked when the region record or the stack cannot be had. The
// returned pointer is borrowed; the faction's list owns the stack.
TGroup* TFaction::CreateGroup(int32_t regionUID, int32_t uid, const std::string& name, int32_t stackKind,
                              int32_t entrenchLevel, bool inCity, int32_t posture) {
    TRegion* record = FRegions->Fetch(regionUID, true);
    if (!record) return nullptr;
    TGroupStruc rec;
    UGroup::InitGroupStruc(rec);
    rec.UID = uid;
    rec.Spare2 = -1;
    rec.TargetFactionUID = rec.TargetGroupUID = rec.RetreatFromFactionUID = -1;
    rec.FactionUID = UID;
    rec.StartGameSpace = rec.EndGameSpace = UGameSim::MAINMAP;
    rec.StartSubSpace = rec.EndSubSpace = regionUID;
    rec.Name = name;
    std::unique_ptr<TGroup> group = TGroup::Create(rec, stackKind);
    if (!group) return nullptr;
    group->SetEntrenchLevel(entrenchLevel);
    // Only a stack of kind 0 in a region with a city can start inside it; otherwise the wish is
    // silently dropped.
    if (inCity && stackKind == 0 && record->GetCityScape()) group->SetInCity(1);
    group->SetPosture(posture);
    TGroup* result = group.get();
    record->AttachGroup(result, true);
    AddGroup(std::move(group));
    return result;
}

// Creates a stack holding one unit with the elements of its definition. The fixed flag takes
// effect only together with atFullReadiness, and not for a lone leader.
TGroup* TFaction::CreateGroupWithUnit(int32_t regionUID, int32_t unitDefIndex, bool atFullReadiness, bool fixed) {
    const TUnitDef* def = UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Get(unitDefIndex) : nullptr;
    if (!def) return nullptr;
    TGroup* group = CreateGroup(regionUID, -2, "_genName", def->GetModelKind() == 2 ? 2 : 0, 0, false, 1);
    if (!group) return nullptr;
    TUnit* unit = group->CreateUnit(unitDefIndex, -2, 0, "_genName");
    // On failure the stack may already hold the unit, so KillGroup is told not to refuse a
    // non-empty stack.
    if (!unit || !unit->CreateSubUnitsFromDef(-1, -1, 0, -1)) {
        // No stack is left behind without its unit.
        KillGroup(group, false);
        return nullptr;
    }
    if (atFullReadiness && !unit->IsLoneLeader()) {
        for (int32_t i = 0; i < unit->Count(); ++i) {
            TSubUnit* element = unit->Get(i);
            element->SetCohesion(element->MaxCohesion());
            element->SetHits(element->MaxHits());
            element->Raising = 0;
        }
        if (fixed) unit->Fixed = 1;
    }
    group->Update(4);
    return group;
}

TGroup* TFaction::NewGroupFrom(int32_t regionUID, int32_t endRegionUID, int32_t posX, int32_t posY,
                               int32_t destPosX, int32_t destPosY, const TGroup* templ) {
    TRegion* record = FRegions->Fetch(regionUID, true);
    if (!record) return nullptr;
    TGroupStruc rec;
    UGroup::InitGroupStruc(rec);
    rec.UID = -2;
    rec.PosX = posX;
    rec.PosY = posY;
    rec.DestPosX = destPosX;
    rec.DestPosY = destPosY;
    rec.FactionUID = UID;
    rec.StartGameSpace = rec.EndGameSpace = UGameSim::MAINMAP;
    rec.StartSubSpace = regionUID;
    rec.EndSubSpace = endRegionUID;
    std::unique_ptr<TGroup> group = TGroup::Create(rec, -1);
    if (!group) return nullptr;
    if (templ) group->CopyStateFrom(*templ);
    // Copying the template can bring its regions along, so start and end are set again, inside the
    // position guard.
    group->SetPosGuard(true);
    group->SetStartGameSpace(UGameSim::MAINMAP);
    group->SetStartSubSpace(regionUID);
    group->SetEndSubSpace(endRegionUID);
    group->SetPosGuard(false);
    // The automatic name comes from the faction's stack naming; the copy
    // keeps none of the template's names.
    group->SetName("");
    group->CustomName.clear();
    group->GetPathList().Clear();
    // The city state may come from a template that stood in another region; without a city here it
    // has to go.
    if (group->InCity == 1 && !record->GetCityScape()) group->SetInCity(0);
    TGroup* result = group.get();
    record->AttachGroup(result, true);
    AddGroup(std::move(group));
    return result;
}

// A faction made without a list, or by a list without an owner, falls back to the running game.
TGameSim* TFaction::GetWorld() const {
    return World ? World : UGameSim::GameSim;
}

bool TFaction::KillGroup(TGroup*& group, bool refuseNonEmpty) {
    return RemoveGroup(group, refuseNonEmpty, false);
}

// A retired stack stays alive in FRetiredGroups, so pointers to it held elsewhere remain valid; it
// must be empty to be accepted.
bool TFaction::RetireGroup(TGroup*& group) {
    return RemoveGroup(group, true, true);
}

// Both refusals come before any change, so on false the stack and the caller's pointer are as
// before. On true the caller's pointer is null, even for a retired stack that still exists.
bool TFaction::RemoveGroup(TGroup*& group, bool refuseNonEmpty, bool retire) {
    if (!group) return false;
    if (group->Count() > 0 && refuseNonEmpty) {
        UProfiler::WriteLog({"TFaction.KillGroup", "Group is not empty (UID/Name/Count)", group->UID,
                             group->GetName(), group->Count()},
                            2);
        return false;
    }
    // Kept aside because the stack may be freed before the update request at the end.
    const int32_t region = group->StartSubSpace;
    TRegion* record = FRegions->Fetch(region, false);
    if (!record) {
        UProfiler::WriteLog({"TFaction.KillGroup, Region not found for group (UID/Name):", group->UID,
                             group->GetName(), "group not killed"},
                            2);
        return false;
    }
    // The region must let go first, or its list would hold a pointer to a freed stack.
    record->DetachGroup(group, true);
    const int32_t index = IndexOf(group);
    if (index >= 0) {
        if (retire) {
            // Out of the list without freeing it: the retired list owns it.
            FRetiredGroups.emplace_back(group);
            const bool owns = OwnsObjects;
            // Delete would free the stack while the list owns its items; the former setting is put
            // back so the switch lasts for this one call.
            OwnsObjects = false;
            Delete(index);
            OwnsObjects = owns;
        } else {
            Delete(index);
        }
    }
    group = nullptr;
    URegionCommon::RequestUpdate(region, 16);
    return true;
}

// ---- Names of units and elements ---------------------------------------------------------

std::vector<TUnit*> TFaction::GetAllUnits() const {
    // The walk goes through the region records, not the faction's own list, so units come in
    // region order and only stacks attached to a region count. The pointers are borrowed and end
    // with their units.
    std::vector<TUnit*> units;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TListGroups& groups = FRegions->Get(r)->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            const TGroup* group = groups.Get(g);
            for (int32_t u = 0; u < group->Count(); ++u)
                units.push_back(group->GetUnit(u));
        }
    }
    return units;
}

// Without a definition Roman numerals are assumed, as in PickUnitName; the two must agree, or
// numbers in use would not be recognised.
int32_t TFaction::GetFreeUnitNumber(int32_t kind) const {
    const TFactionDef* def = GetFactionDef();
    const bool digits = def && def->UnitNumbering != 0;
    std::set<int32_t> numbers;
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            if (unit->GetKind() == kind) numbers.insert(NameNumber(unit->GetStoredName(), digits));
        }
    }
    return FirstFree(numbers);
}

// Chooses the first unused custom name that fits the area, else the definition's name with a
// number. A key of -1 fits any area, and AltArea steps in when Area is -1. With numbers 1 and 2
// taken the name is preceded by "3. " or "III. ", depending on UnitNumbering.
void TFaction::PickUnitName(const TUnitDef& def, std::string& name) const {
    if (def.CustomNames.GetCount() > 0) {
        std::vector<std::string> inUse;
        GetUnitNamesInUse(inUse);
        const int32_t area = def.Area != -1 ? def.Area : def.AltArea;
        for (int32_t i = 0; i < def.CustomNames.GetCount(); ++i) {
            const int32_t key = def.CustomNames.Keys.GetValue(i);
            const std::string text = ZUProcUtils::Trim(def.CustomNames.Texts.Get(i));
            if ((key == area || key == -1) && !IsIn(inUse, text)) {
                name = text;
                return;
            }
        }
    }
    name = def.Name;
    const TModel* first = def.Composition.GetCount() > 0 ? def.GetFirstModel() : nullptr;
    // Units whose first model is of family 11 or 12 keep the plain name, so several can share it.
    if (first && (first->Family == 11 || first->Family == 12)) return;
    const TFactionDef* fdef = GetFactionDef();
    const int32_t n = GetFreeUnitNumber(def.GetModelKind());
    const std::string number = fdef && fdef->UnitNumbering != 0 ? ZUProcUtils::IntToString(n)
                                                                 : ZUProcUtils::IntToRomanText(n);
    name = number + ". " + name;
}

// Leaders and models without custom names take the model's name. Otherwise the first unused custom
// name for the key wins, and when all are taken name keeps what the caller put in.
void TFaction::PickElementName(const TModel& model, int32_t key, std::string& name) const {
    if (model.IsLeader() || model.CustomNames.GetCount() == 0) {
        name = model.Name;
        return;
    }
    std::vector<std::string> inUse;
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->Get(e);
                const TModel* other = element->GetModel();
                // Names are kept apart within one family and nation tag, so elements of two
                // different families may carry the same one.
                if (other && other->Family == model.Family && other->NationTag == model.NationTag)
                    inUse.push_back(ZUProcUtils::Trim(element->Name));
            }
        }
    }
    std::sort(inUse.begin(), inUse.end());
    for (int32_t i = 0; i < model.CustomNames.GetCount(); ++i) {
        const int32_t k = model.CustomNames.Keys.GetValue(i);
        const std::string text = ZUProcUtils::Trim(model.CustomNames.Texts.Get(i));
        if ((k == key || k == -1) && !IsIn(inUse, text)) {
            name = text;
            return;
        }
    }
}

// Leader formation names and the names held in merge entries count as used too, so they are not
// given out again while the merged unit exists. The set removes duplicates and gives the ascending
// order IsIn relies on.
void TFaction::GetUnitNamesInUse(std::vector<std::string>& names) const {
    std::set<std::string> found;
    for (const TUnit* unit : GetAllUnits()) {
        found.insert(unit->GetStoredName());
        if (!unit->LdrFormationName.empty()) found.insert(unit->LdrFormationName);
        std::string name, uids, commander;
        for (int32_t i = 0; i < unit->GetMergeCount(); ++i)
            if (unit->GetMergeEntry(i, name, uids, commander) != -1) found.insert(name);
    }
    names.assign(found.begin(), found.end());
}

// ---- TFactions ----------------------------------------------------------------------------

TFactions::TFactions(TObject* owner) : Owner(dynamic_cast<TGameSim*>(owner)) {
    if (!Owner) UProfiler::WriteLog({"TFactions.Create", "Erroneous object creation."}, 3);
}

namespace {
// Kept out of the look-up so that the search itself needs no stack frame.
[[gnu::cold, gnu::noinline]] void ReportMissingFaction(int32_t uid) {
    UProfiler::WriteLog({"TFactions.GetFactionByUID", "The faction of UID", uid, "was not found"}, 3);
}
} // namespace

void TFactions::IndexUIDs() const {
    // At least twice as many slots as factions, so that UIDs drawn one after
    // the other never share a slot.
    size_t size = 16;
    while (size < 2 * FItems.size()) size *= 2;
    // The size is a power of two, so size - 1 serves as bit mask: 10 factions need 20 slots and
    // get 32, and UID 100 falls on slot 4. UID 132 would fall there too; the earlier faction keeps
    // the slot and the other is left to the scan in FindUnindexed.
    FUIDIndex.Slots.assign(size, TUIDSlot{});
    FUIDIndex.Mask = uint32_t(size - 1);
    FUIDIndex.Changes = TFactionUID::Changes;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const int32_t uid = FItems[i]->UID;
        // The unsigned cast gives negative UIDs a valid slot too: -1 falls on the last one.
        TUIDSlot& slot = FUIDIndex.Slots[uint32_t(uid) & FUIDIndex.Mask];
        if (slot.Position < 0) slot = TUIDSlot{uid, int32_t(i)};
    }
}

// With absent set the caller already knows that no faction has the UID, and the scan is skipped.
TFaction* TFactions::FindUnindexed(int32_t uid, bool absent, bool report) const {
    if (!absent)
        for (const auto& faction : FItems)
            if (faction->UID == uid) return faction.get();
    if (report) ReportMissingFaction(uid);
    return nullptr;
}

TFaction* TFactions::GetFactionByFactionTag(const std::string& tag, bool report) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (const TFactionDef* def = Get(i)->GetFactionDef(); def && def->FactionTag == tag) return Get(i);
    if (report)
        UProfiler::WriteLog({"TFactions.GetFactionByFactionTag", "The faction with Tag ", tag, "was not found"}, 3);
    return nullptr;
}

// The match relies on a definition's UID being its index in the definition list, since DefIndex
// holds that index.
TFaction* TFactions::GetFactionByDef(const TFactionDef* def) const {
    if (!def) return nullptr;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->DefIndex == def->UID) return Get(i);
    return nullptr;
}

TGroup* TFactions::GetGroupByUID(int32_t uid) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (TGroup* group = Get(i)->GetGroupByUID(uid, true)) return group;
    return nullptr;
}

// Tries the tag from the settings first, then three fixed ones in order of preference. A missing
// tag is not reported; null means that none of the four was found.
TFaction* TFactions::GetRebelFaction() const {
    for (const std::string& tag : {USettings::popDefaultTagLoyalty, std::string("SLV"), std::string("NON"),
                                   std::string("REB")})
        if (TFaction* faction = GetFactionByFactionTag(tag, false)) return faction;
    return nullptr;
}

// Kinds 1, 2 and 3 go to lists 0, 1 and 2, and every other kind, including 0, to list 3. The lists
// hold borrowed pointers and must be refilled after a faction is added, removed or changes its
// kind.
void TFactions::RefillKindLists() {
    for (std::vector<TFaction*>& list : KindLists) list.clear();
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t kind = Get(i)->GetKind();
        KindLists[kind >= 1 && kind <= 3 ? kind - 1 : 3].push_back(Get(i));
    }
}
