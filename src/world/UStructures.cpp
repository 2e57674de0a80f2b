/*
 * Builds structures, keeps them in lists, answers questions about them and turns them to and from
 * tagged text lines. A structure stores its own state, while whatever depends on its kind is
 * looked up through its definition UID at each call, with a neutral answer when no definition is
 * found. AddStruc puts a structure in a list, refuses unwanted duplicates and sets the back
 * pointer that GetRegion later follows to the owner's region record. Loading a list creates a
 * structure from each text record and passes it to AddStruc, so the same refusal applies there.
 * Answers about attributes can be kept per list, valid for one global stamp.
 */
#include "world/UStructures.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/UTagMarks.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <climits>
#include <cmath>

using ZUProcUtils::IntToString;

namespace {

const std::string StrucStart = "{Structure}";
const std::string StrucEnd = "{/Structure}";
const std::string ListStart = "{StrucList}";
const std::string ListEnd = "{/StrucList}";
// The integer lines at the head of a record. Serialize writes this many values and UnSerialize
// reads them back by position, so the number and both field lists have to change together.
constexpr size_t IntegerFields = 12;

TFactions* GameFactions() {
    return UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
}

bool ReplayViewed() {
    return UGameSim::GameSim && UGameSim::GameSim->ReplayViewOn;
}

// The '|'-separated entries of a text, runs of separators merged.
std::vector<std::string> Entries(const std::string& names) {
    std::vector<std::string> entries;
    const int32_t count = ZUProcUtils::CountFields(names, '|');
    for (int32_t i = 1; i <= count; ++i) {
        std::string entry = ZUProcUtils::GetField(names, i, '|', 1);
        // Empty entries are dropped, so an empty text gives an empty vector and the searches built
        // on it answer false.
        if (!entry.empty()) entries.push_back(entry);
    }
    return entries;
}

// The names whose answers the lists keep (TStructures::HasAttributeKept), in
// the order first asked; the slot of the name, or -1 once every slot is
// taken by another name.
std::array<std::string, TStructures::KeptAttributeNames> KeptNames;
// Slots are handed out once and shared by the lists: a name has the same slot number in each of
// them, while the answers themselves lie in the list.
size_t KeptNameCount = 0;

int32_t KeptNameSlot(const std::string& name) {
    // The comparison is exact, so two spellings of a name that differ in case take two slots.
    for (size_t slot = 0; slot < KeptNameCount; ++slot)
        if (KeptNames[slot] == name) return int32_t(slot);
    if (KeptNameCount == KeptNames.size()) return -1;
    KeptNames[KeptNameCount] = name;
    return int32_t(KeptNameCount++);
}

} // namespace

// Which attributes a structure has follows from its definition UID, so a new stamp makes the
// answers the lists kept under the old one count as unknown.
void TStructureDefUID::Changed() {
    UStrucDef::ChangeAttributeStamp();
}

void UStructures::InitStructureStruc(int32_t defUID, int32_t factionUID, TStructureStruc& rec) {
    rec = TStructureStruc{};
    rec.DefUID = defUID;
    rec.FactionUID = factionUID;
}

// ---- TStructure: creation ----------------------------------------------------------------

std::unique_ptr<TStructure> TStructure::Create(TStructures* list, const TStructureStruc& rec) {
    // The order of the steps matters: the definition UID has to be set before SetLevel and GetDef,
    // which both look the definition up to find the highest level and the cost in days.
    std::unique_ptr<TStructure> s(new TStructure());
    s->List = list;
    s->DefUID = rec.DefUID;
    s->SetLevel(rec.Level);
    const TStrucDef* def = s->GetDef();
    // Days left follow from the completion in percent: a cost of 30 days at 40 percent leaves 30 *
    // 60 / 100 = 18. NotStarted takes the full cost directly, the very value IsNotStarted compares
    // with. Rounding can reach it too: 30 days at 1 percent give 29.7, stored as 30.
    const int32_t dayCost = def ? def->Cost[astDays] : 0;
    s->DaysLeft = rec.NotStarted ? dayCost
                                 : int32_t(std::nearbyint(double(dayCost) * (100 - rec.Completion) / 100.0));
    s->Name = rec.Name;
    // This name is a placeholder asking for a generated one. The faction is looked up from the
    // record because the structure's own faction is only set further down; if it is not found,
    // creation ends with null.
    if (s->Name == "_genName") {
        TFactions* factions = GameFactions();
        const TFaction* faction = factions ? factions->GetFactionByUID(rec.FactionUID, false) : nullptr;
        if (!faction) {
            UProfiler::WriteLog({"TStructure.Create", "Faction not found, for UID", rec.FactionUID}, 2);
            return nullptr;
        }
        if (def) s->Name = faction->GetNewStrucName(*def);
    }
    s->Text2 = rec.Text2;
    s->UID = UGlobProc::MakeGameUID(rec.UID, false);
    s->SetFactionUID(rec.FactionUID);
    if (s->Name == "InvalidString") {
        UProfiler::WriteLog({"TStructure.Create", "Incomplete initialization on structure creation, no name"}, 1);
    } else if (s->UID < 0) {
        UProfiler::WriteLog({"TStructure.Create", "Initialization failure on structure creation, UID data"}, 3);
        return nullptr;
    } else if (s->FactionUID < 0) {
        UProfiler::WriteLog({"TStructure.Create", "Initialization failure on structure creation, FactionUID data"},
                            3);
        return nullptr;
    }
    return s;
}

std::unique_ptr<TStructure> TStructure::CreateFromText(TStructures* list, TLineView lines) {
    std::unique_ptr<TStructure> s(new TStructure());
    s->List = list;
    if (!s->UnSerialize(lines)) return nullptr;
    return s;
}

// Copies by way of the text form, so the copy has just what Serialize writes. The text also
// carries the source's UID, which is why a new one is requested after reading. No list is set
// here; AddStruc does that when the copy is put in one.
std::unique_ptr<TStructure> TStructure::CreateCopy(const TStructure& source) {
    std::vector<std::string> lines;
    if (!source.Serialize(&lines)) return nullptr;
    std::unique_ptr<TStructure> s(new TStructure());
    if (!s->UnSerialize(lines)) return nullptr;
    s->UID = UGlobProc::MakeGameUID(-2, false);
    return s;
}

// ---- TStructure: own state ---------------------------------------------------------------

TStrucDef* TStructure::GetDef() const {
    return UStrucDef::StrucDefs ? UStrucDef::StrucDefs->Get(DefUID) : nullptr;
}

const TStrucDef* TStructure::Def() const {
    return GetDef();
}

// An unchanged UID returns early and leaves the faction pointer as it is. Code that writes
// FactionUID directly, as UnSerialize does, therefore has to call ResolveFaction itself.
void TStructure::SetFactionUID(int32_t uid) {
    if (uid == FactionUID) return;
    FactionUID = uid;
    ResolveFaction();
}

// UID 0 stands for the current faction of the game; other values are looked up among the game's
// factions. If none is found the pointer becomes null, but FactionDefUID keeps its last value.
void TStructure::ResolveFaction() {
    Faction = nullptr;
    if (FactionUID == 0) {
        Faction = UGameSim::GameSim ? UGameSim::GameSim->CurrentFaction : nullptr;
    } else if (TFactions* factions = GameFactions()) {
        Faction = factions->GetFactionByUID(FactionUID, true);
    }
    if (Faction) FactionDefUID = Faction->DefIndex;
}

// Gives the owner's own record of the region, so the result depends on the faction as well as on
// the list. A structure outside a list, or in one with region UID -1, gets null quietly; a missing
// record is logged.
TRegion* TStructure::GetRegion() const {
    if (!List || List->RegionUID == -1) return nullptr;
    TRegion* region = Faction ? Faction->GetRegions().Fetch(List->RegionUID, false) : nullptr;
    if (!region) UProfiler::WriteLog({"TStructure.GetRegion", "Erroneous Logic, no region found"}, 2);
    return region;
}

int32_t TStructure::GetRegionUID() const {
    const TRegion* region = GetRegion();
    return region ? region->UID : -1;
}

void TStructure::SetLevel(int32_t level) {
    const TStrucDef* def = Def();
    // The inner max keeps the upper bound at 1 or more, also without a definition. With a MaxLevel
    // of 5, a level of 0 becomes 1 and 9 becomes 5.
    Level = ZUProcUtils::Clamp(level, 1, std::max(1, def ? def->MaxLevel : 1));
}

// Refreshes the cached style from the faction when it can. With faction UID -1, no faction found
// or a replay on view, the last known style is returned; it is saved with the structure, so it
// survives loading.
int32_t TStructure::GetFacStyle() {
    if (FactionUID != -1 && !ReplayViewed() && Faction) FacStyleCache = Faction->GetFacStyle();
    return FacStyleCache;
}

bool TStructure::IsNotStarted() const {
    const TStrucDef* def = Def();
    return def && DaysLeft == def->Cost[astDays];
}

bool TStructure::CanBeRazed() const {
    const TStrucDef* def = Def();
    // The limit itself is excluded: with a NoRazeLevel of 4, level 3 can be razed and level 4
    // can't.
    return def && Level < def->NoRazeLevel;
}

// A single breach is enough for anything but a fort. A fort holds until its breaches reach its
// level: at level 3, two breaches leave it standing and the third breaches it.
bool TStructure::IsBreached() const {
    if (!IsFort() && Breaches > 0) return true;
    return Breaches >= Level;
}

bool TStructure::IsActive() {
    const TStrucDef* def = Def();
    // Asking also corrects the stored flag, which is why this method isn't const: an always active
    // kind has 1 written back, and that value is what gets saved.
    if (def && def->IsAlwaysActive()) Active = 1;
    return Active == 1;
}

// Switching off works at any time, except for kinds that are always active. Switching on needs a
// structure that is started and no longer under construction; otherwise the flag keeps its present
// value.
void TStructure::UpdateActive(bool want) {
    const TStrucDef* def = Def();
    if (def && def->IsAlwaysActive())
        Active = 1;
    else if (!want)
        Active = 0;
    else if (!IsUnderConstruction() && !IsNotStarted())
        Active = 1;
}

// ---- TStructure: the definition's values ---------------------------------------------------

int32_t TStructure::GetKind() const {
    const TStrucDef* def = Def();
    return def ? def->Kind : 0;
}

bool TStructure::IsHarbor() const {
    const TStrucDef* def = Def();
    return def && def->IsHarbor;
}

bool TStructure::IsFort() const {
    const TStrucDef* def = Def();
    return def && def->IsFort;
}

bool TStructure::IsCity() const {
    const TStrucDef* def = Def();
    return def && def->IsCity;
}

bool TStructure::IsDepot() const {
    const TStrucDef* def = Def();
    return def && def->IsDepot;
}

bool TStructure::IsCityScape() const {
    const TStrucDef* def = Def();
    return def && def->IsCityScape;
}

bool TStructure::IsInCountrySide() const {
    const TStrucDef* def = Def();
    return def && def->InCountrySide;
}

bool TStructure::IsSubKind(int32_t n) const {
    const TStrucDef* def = Def();
    return def && def->SubKind == n;
}

bool TStructure::IsExclusive() const {
    const TStrucDef* def = Def();
    return def && def->IsExclusive;
}

bool TStructure::CanDuplicate() const {
    const TStrucDef* def = Def();
    return def && def->CanDuplicate;
}

std::string TStructure::GetAttributes() const {
    const TStrucDef* def = Def();
    return def ? def->Attributes.Text() : std::string();
}

bool TStructure::HasAttribute(const std::string& name) const {
    const TStrucDef* def = Def();
    return def && def->HasAttribute(name);
}

bool TStructure::HasAnyAttribute(const std::string& names) const {
    for (const std::string& name : Entries(names))
        if (HasAttribute(name)) return true;
    return false;
}

// With attributes "A 3|B", asking for A gives 3, for B gives 1 and for C gives 0. Case is ignored,
// and the first entry with a matching name decides, even if a later one has a higher number.
int32_t TStructure::GetAttributeValue(const std::string& name) const {
    const std::string wanted = ZUProcUtils::UpperAsciiText(name);
    for (const std::string& entry : Entries(GetAttributes())) {
        if (ZUProcUtils::UpperAsciiText(ZUProcUtils::GetField(entry, 1, ' ', 1)) != wanted) continue;
        // Trimming first keeps a trailing space from being counted as the start of a value.
        if (ZUProcUtils::CountFields(ZUProcUtils::Trim(entry), ' ') <= 1) return 1;
        return ZUProcUtils::SafeStrToInt(ZUProcUtils::GetField(entry, 2, ' ', 1), true, 0);
    }
    return 0;
}

bool TStructure::IsECC() const {
    return HasAttribute("*ECC*");
}

int32_t TStructure::GetUpgradeTo1() const {
    const TStrucDef* def = Def();
    return def ? def->UpgradeTo1 : -1;
}

int32_t TStructure::GetUpgradeTo2() const {
    const TStrucDef* def = Def();
    return def ? def->UpgradeTo2 : -1;
}

std::array<int32_t, 6> TStructure::GetPopNeeds() const {
    const TStrucDef* def = Def();
    return def ? def->PopNeed : std::array<int32_t, 6>{};
}

int32_t TStructure::GetTotalPopNeed() const {
    int32_t total = 0;
    for (int32_t need : GetPopNeeds())
        total += need;
    return total;
}

int32_t TStructure::GetGarrison() const {
    const TStrucDef* def = Def();
    return def ? def->Garrison : 0;
}

// Scales the definition's supply by a percentage of the whole game, 100 when there is no game. In
// the default rounding mode halves go to the even number: 15 at 150 percent is 22.5 and gives 22.
int32_t TStructure::GetSupply() const {
    const TStrucDef* def = Def();
    const int32_t modifier = UGameSim::GameSim ? UGameSim::GameSim->GlobSupplyProdMod : 100;
    return def ? int32_t(std::nearbyint(double(def->Supply) * modifier / 100.0)) : 0;
}

int32_t TStructure::GetSupplyProd() const {
    const TStrucDef* def = Def();
    return def ? def->SupplyProd : 0;
}

int32_t TStructure::GetAmmoProd() const {
    const TStrucDef* def = Def();
    return def ? def->AmmoProd : 0;
}

int32_t TStructure::GetPowerProd() const {
    const TStrucDef* def = Def();
    return def ? def->PowerProd : 0;
}

// ---- TStructure: the block -----------------------------------------------------------------

bool TStructure::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog(
            {"TStructure.Serialize", "Structure (UID, Name):", UID, Name, "Uninialized container data"}, 3);
        return false;
    }
    // The caller's vector is emptied first, so afterwards it holds this record alone.
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

// Writes 15 lines: the opening tag, twelve integers, the two texts and the closing tag. The order
// of the integers is the format itself and has to match the field table in UnSerialize.
void TStructure::Serialize(TLineWriter& out) const {
    out.Line(StrucStart);
    for (int32_t value : {UID, int32_t(DefUID), Level, DaysLeft, FactionUID, Breaches, Active, Working,
                          FacStyleCache, FactionDefUID, UpgradeRequest, DestroyRequest})
        out.Line(value);
    out.Line(Name);
    out.Line(Text2);
    out.Line(StrucEnd);
}

bool TStructure::UnSerialize(TLineView lines) {
    const char* const label = "TStructure.UnSerialize";
    const auto named = [&]() -> TLogValues { return {"Structure (UID, Name):", UID, Name}; };
    if (!UGlobProc::CheckBlock(label, named, lines, StrucStart, StrucEnd))
        return false;
    const TLineView& block = *lines;
    return UProfiler::GuardedCall(label, [&] {
        // The definition UID is read into a copy, written as a whole at once.
        int32_t defUID = DefUID;
        std::array<int32_t*, IntegerFields> fields = {
            &UID,    &defUID,  &Level,         &DaysLeft,      &FactionUID,     &Breaches,
            &Active, &Working, &FacStyleCache, &FactionDefUID, &UpgradeRequest, &DestroyRequest};
        size_t line = 1;
        for (size_t n = 0; n < IntegerFields && line < block.size(); ++n, ++line) {
            const bool read = URecordFields::ReadIntegerLine(block[line], *fields[n]);
            if (n == 1) DefUID = defUID;
            if (!read) break;
        }
        for (std::string* field : {&Name, &Text2}) {
            if (line >= block.size()) break;
            if (!URecordFields::ReadTextLine(block[line++], *field)) break;
        }
        UGlobProc::MakeGameUID(UID, false);
        // FactionUID was filled in directly, so the pointer has to be found here. During a replay
        // view this is left out, and FactionDefUID keeps the value read from the text.
        if (!ReplayViewed()) ResolveFaction();
        if (USettings::Language == 4 || USettings::Language == 6) Name = ZUProcUtils::ToPlainAscii(Name);
    });
}

// ---- TStructures ---------------------------------------------------------------------------

TStructures::TStructures(int32_t regionUID) : RegionUID(regionUID) {}

TStructures::~TStructures() {
    FreeParticles();
    Clear();
}

TStructure* TStructures::Get(int32_t index) const {
    // An index outside the list throws instead of giving null, unlike the searches below.
    if (index < 0 || index >= Count()) throw EListError(index);
    return FItems[size_t(index)];
}

void TStructures::Add(TStructure* structure) {
    FItems.push_back(structure);
}

// Takes ownership only on success and only if the list owns its objects. After a refusal, or with
// a list that doesn't own, the caller's pointer still holds the structure; in the latter case it
// has to outlive its place in the list.
bool TStructures::AddStruc(std::unique_ptr<TStructure>& structure, bool logRefusal) {
    const TStructure* same = GetStrucByDefUID(structure->DefUID);
    // A duplicate means the same definition UID. One is accepted only if the definition allows it,
    // so a second structure without a definition is refused.
    if (same && !structure->CanDuplicate()) {
        if (logRefusal)
            UProfiler::WriteLog({"TStructure.AddStruc", "A structure of kind", int32_t(structure->DefUID),
                                 "is already in the region of UID", RegionUID,
                                 "and don't accept duplicates."},
                                2);
        return false;
    }
    // This has to come before release(), which leaves the caller's pointer empty.
    structure->List = this;
    Add(OwnsObjects ? structure.release() : structure.get());
    if (RegionUID != -1) URegionCommon::RequestUpdate(RegionUID, 16);
    return true;
}

// In an owning list the structure is deleted, so the caller's pointer is dead afterwards. A
// structure that isn't in the list is left alone and not deleted.
void TStructures::Remove(TStructure* structure) {
    const int32_t index = IndexOf(structure);
    if (index < 0) return;
    FItems.erase(FItems.begin() + index);
    if (OwnsObjects) delete structure;
}

void TStructures::Clear() {
    std::vector<TStructure*> items;
    // The items are swapped out first, so the list is already empty while the structures are being
    // deleted.
    FItems.swap(items);
    if (OwnsObjects)
        for (TStructure* structure : items)
            delete structure;
}

int32_t TStructures::IndexOf(const TStructure* structure) const {
    const auto found = std::find(FItems.begin(), FItems.end(), structure);
    return found == FItems.end() ? -1 : int32_t(found - FItems.begin());
}

TStructure* TStructures::GetStrucByUID(int32_t uid, bool silent) const {
    for (TStructure* s : FItems)
        if (s->UID == uid) return s;
    if (!silent) UProfiler::WriteLog({"TStructures.GetStrucByUID", "Struc UID", uid, "not found"}, 3);
    return nullptr;
}

TStructure* TStructures::GetStrucByDefUID(int32_t defUID) const {
    for (TStructure* s : FItems)
        if (s->DefUID == defUID) return s;
    return nullptr;
}

TStructure* TStructures::GetHarbor() const {
    for (TStructure* s : FItems)
        if (s->IsHarbor()) return s;
    return nullptr;
}

TStructure* TStructures::GetCityScape() const {
    for (TStructure* s : FItems)
        if (s->IsCityScape()) return s;
    return nullptr;
}

TStructure* TStructures::GetFort() const {
    for (TStructure* s : FItems)
        if (s->IsFort()) return s;
    return nullptr;
}

TStructure* TStructures::GetCity() const {
    for (TStructure* s : FItems)
        if (s->IsCity()) return s;
    return nullptr;
}

TStructure* TStructures::GetDepot() const {
    for (TStructure* s : FItems)
        if (s->IsDepot()) return s;
    return nullptr;
}

TStructure* TStructures::GetExclusive() const {
    for (TStructure* s : FItems)
        if (s->IsExclusive()) return s;
    return nullptr;
}

// Picks by rank, not by position: a fort comes before a city and a city before a depot, wherever
// they stand in the list. Failing these, the first structure is taken, or null from an empty list.
TStructure* TStructures::GetMainStructure() const {
    if (TStructure* fort = GetFort()) return fort;
    if (TStructure* city = GetCity()) return city;
    if (TStructure* depot = GetDepot()) return depot;
    return FItems.empty() ? nullptr : FItems.front();
}

TStructure* TStructures::GetBestSubKind4() const {
    TStructure* best = nullptr;
    // The highest definition UID wins; between equal ones the earlier structure stays, as the
    // comparison is strict.
    for (TStructure* s : FItems)
        if (s->IsSubKind4() && (!best || s->DefUID > best->DefUID)) best = s;
    return best;
}

bool TStructures::HasKind(int32_t kind) const {
    for (TStructure* s : FItems)
        if (s->GetKind() == kind) return true;
    return false;
}

bool TStructures::HasAttribute(const std::string& name, bool builtOnly) const {
    for (TStructure* s : FItems)
        if ((!builtOnly || s->IsBuilt()) && s->HasAttribute(name)) return true;
    return false;
}

// Gives the answer HasAttribute gives without builtOnly, but remembers it per list. The quiet flag
// tells the caller whether the search met no definition UID out of range; a remembered answer is
// always quiet, since no other kind is stored.
bool TStructures::HasAttributeKept(const std::string& name, bool& quiet) const {
    quiet = true;
    const int32_t slot = KeptNameSlot(name);
    const uint64_t stamp = UStrucDef::AttributeStamp();
    if (slot >= 0)
        if (const int8_t kept = FItems.Kept(size_t(slot), stamp); kept >= 0) return kept == 1;
    // A definition looked up out of range is logged: such an answer is not
    // kept, so that asking again logs again.
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    bool found = false;
    // The search ends at the first holder, so only structures up to and including that one can
    // clear the quiet flag.
    for (const TStructure* structure : FItems) {
        if (defs && (structure->DefUID < 0 || structure->DefUID >= defs->Count())) quiet = false;
        if (structure->HasAttribute(name)) {
            found = true;
            break;
        }
    }
    if (slot >= 0 && quiet) FItems.Keep(size_t(slot), stamp, found);
    return found;
}

// Gives 1 for yes, 0 for no and -1 for unknown; under another stamp everything counts as unknown.
int8_t TStructures::TItems::Kept(size_t slot, uint64_t stamp) const {
    return FKeptStamp == stamp ? FKept[slot] : int8_t(-1);
}

void TStructures::TItems::Keep(size_t slot, uint64_t stamp, bool answer) const {
    // One stamp covers all slots, so the first answer under a new stamp wipes the others.
    // Otherwise an old answer in another slot would pass as current.
    if (FKeptStamp != stamp) {
        FKept.fill(-1);
        FKeptStamp = stamp;
    }
    FKept[slot] = answer ? 1 : 0;
}

bool TStructures::HasAnyAttribute(const std::string& names, bool builtOnly) const {
    for (const std::string& name : Entries(names))
        if (HasAttribute(name, builtOnly)) return true;
    return false;
}

int32_t TStructures::GetMaxAttributeValue(const std::string& name, bool builtOnly) const {
    // INT32_MIN is returned when no structure qualifies, which callers have to tell apart from a
    // real value. A structure lacking the attribute counts as 0, so with one at -2 and one without
    // it the result is 0.
    int32_t best = INT32_MIN;
    for (TStructure* s : FItems)
        if (!builtOnly || s->IsBuilt()) best = std::max(best, s->GetAttributeValue(name));
    return best;
}

// Collects from last to first, yet returns the earliest holder. If the first and third of three
// structures hold the attribute, the vector gets the third and then the first, and the first is
// returned.
TStructure* TStructures::GetStrucsWithAttribute(const std::string& name, std::vector<TStructure*>& out,
                                                bool builtOnly) const {
    out.clear();
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((!builtOnly || (*it)->IsBuilt()) && (*it)->HasAttribute(name)) out.push_back(*it);
    return out.empty() ? nullptr : out.back();
}

TStructure* TStructures::GetStrucsWithAnyAttribute(const std::string& names, std::vector<TStructure*>& out,
                                                   bool builtOnly) const {
    out.clear();
    const std::vector<std::string> wanted = Entries(names);
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        if (builtOnly && !(*it)->IsBuilt()) continue;
        for (const std::string& name : wanted)
            if ((*it)->HasAttribute(name)) {
                out.push_back(*it);
                // One matching name is enough; going on would add the same structure again for
                // each further match.
                break;
            }
    }
    return out.empty() ? nullptr : out.back();
}

int32_t TStructures::CountSubKind(int32_t subKind) const {
    return int32_t(std::count_if(FItems.begin(), FItems.end(),
                                 [subKind](const TStructure* s) { return s->IsSubKind(subKind); }));
}

int32_t TStructures::CountInCountrySide() const {
    return int32_t(
        std::count_if(FItems.begin(), FItems.end(), [](const TStructure* s) { return s->IsInCountrySide(); }));
}

bool TStructures::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TStructures.Serialize", "Structures list of region (UID):", RegionUID,
                             "Uninialized container data"},
                            3);
        return false;
    }
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

void TStructures::Serialize(TLineWriter& out) const {
    out.Line(ListStart);
    out.Line(RegionUID);
    {
        // The nesting covers the structure records alone; its scope closes before the list's own
        // end tag is written.
        const TLineWriter::TNested nested(out);
        for (const TStructure* s : FItems) s->Serialize(out);
    }
    out.Line(ListEnd);
}

// Records are added to whatever the list already holds, as nothing is cleared here. Wrong outer
// tags fail the whole list, while a record that can't be read or is refused as a duplicate is left
// out and loading goes on.
bool TStructures::UnSerialize(TLineView lines) {
    const char* const label = "TStructures.UnSerialize";
    if (!lines.Valid()) {
        UProfiler::WriteLog({label, "Struc List of Rgn UID:", RegionUID, "Uninialized container data"}, 3);
        return false;
    }
    const TLineView& block = *lines;
    // The tags are compared in place; a line is copied only into a log line.
    const std::string_view first = block.empty() ? std::string_view() : std::string_view(block.front());
    const std::string_view last = block.empty() ? std::string_view() : std::string_view(block.back());
    if (ZUProcUtils::TrimView(first) != ListStart) {
        UProfiler::WriteLog({label, "Struc List of Rgn UID:", RegionUID, "Wrong start tag, found:", std::string(first),
                             "expected:", ListStart},
                            1);
        return false;
    }
    // The size test keeps a single line from serving as both tags and guarantees that the line
    // read below for the region exists.
    if (block.size() < 2 || ZUProcUtils::TrimView(last) != ListEnd) {
        UProfiler::WriteLog({label, "Struc List of Rgn UID:", RegionUID, "Wrong end tag, found:", std::string(last),
                             "expected:", ListEnd},
                            1);
        return false;
    }
    // Read as SafeStrToInt reads it silently, 0 for a line that is no integer.
    int32_t regionUID = 0;
    URecordFields::ReadIntegerLine(block[1], regionUID);
    // Set before any record is added, because AddStruc requests the update for this region and
    // names it in its log line.
    RegionUID = regionUID;
    // The n-th record opens on the first opening line after the (n-1)-th
    // one's, so each search goes on from there instead of counting the
    // opening lines from the start again: the records FindRecord gives for
    // n = 0, 1, ... up to the first that no line closes. Each is the record
    // a walk from there takes first, which starts near the one before.
    TLineView record;
    for (int32_t from = 0; TRecordWalk(block, StrucStart, StrucEnd, from).Next(record);) {
        // If a record of 15 lines opens at index 2, the next search starts at 3 and meets its next
        // opening tag at 17 or later.
        from = int32_t(record.begin() - block.begin()) + 1;
        std::unique_ptr<TStructure> structure = TStructure::CreateFromText(this, record);
        // A refused structure stays with the local pointer and is freed at the end of this pass.
        if (structure) AddStruc(structure, true);
    }
    return true;
}
