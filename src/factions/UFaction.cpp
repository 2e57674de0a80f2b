#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UStrucDef.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <set>

// ---- TFaction ----------------------------------------------------------------------------

TFaction::TFaction(TFactions* factions) : Factions(factions), World(factions ? factions->Owner : nullptr) {
    FRegions = std::make_unique<TListRegions>(this);
}

TFaction::~TFaction() = default;

std::unique_ptr<TFaction> TFaction::Create(TFactions* factions, int32_t defIndex) {
    std::unique_ptr<TFaction> faction(new TFaction(factions));
    if (const TFactionDef* def = UFactionDef::FactionDefs ? UFactionDef::FactionDefs->Get(defIndex) : nullptr)
        faction->FKind = def->Kind;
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

std::unique_ptr<TFaction> TFaction::CreateForLoad(TFactions* factions, int32_t uid) {
    std::unique_ptr<TFaction> faction(new TFaction(factions));
    faction->UID = uid == -1 ? -1 : UGlobProc::MakeGameUID(uid, false);
    return faction;
}

TFactionDef* TFaction::GetFactionDef() const {
    return UFactionDef::FactionDefs ? UFactionDef::FactionDefs->Get(DefIndex) : nullptr;
}

std::string TFaction::GetName() const {
    const TFactionDef* def = GetFactionDef();
    return def ? def->Name : std::string("InvalidString");
}

std::string TFaction::GetFactionTag() const {
    const TFactionDef* def = GetFactionDef();
    return def ? def->FactionTag : std::string();
}

int32_t TFaction::GetFacStyle() const {
    return std::max(FacStyle, 1);
}

bool TFaction::HasQueuedDecision(int32_t region) const {
    return QueuedDecisions.HasKey(region);
}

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

// ---- TFactions ----------------------------------------------------------------------------

TFactions::TFactions(TObject* owner) : Owner(dynamic_cast<TGameSim*>(owner)) {
    if (!Owner) UProfiler::WriteLog({"TFactions.Create", "Erroneous object creation."}, 3);
}

TFaction* TFactions::GetFactionByUID(int32_t uid, bool report) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == uid) return Get(i);
    if (report) UProfiler::WriteLog({"TFactions.GetFactionByUID", "The faction of UID", uid, "was not found"}, 3);
    return nullptr;
}
