/*
 * Keeps a faction's records of the regions: the stacks standing in each, its structures, control,
 * loyalty and entrenchment pools, and the text block they are saved in and read from. A record
 * refers to its stacks without owning them, and a stack changes region by being detached from one
 * record and attached to another of the same faction. What the factions share about a region, such
 * as the loyalty behind the simple rule and the stacks of all sides, is read from the region
 * commons by UID. The list owns the records in ascending UID order and answers look-ups by binary
 * search until it has been left unchanged for a while, then from an index by UID. Code that
 * changes the list has to keep that index in step or drop it through ListChanged.
 */
#include "world/URegion.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URecordFields.h"
#include "core/UTagMarks.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string_view>

using ZUProcUtils::IntToString;

namespace {

const std::string StartTag = "{Region}";
const std::string EndTag = "{/Region}";
// The tags of the structure list a region block holds, made once rather than
// for each block read.
const std::string StrucListStart = "{StrucList}";
const std::string StrucListEnd = "{/StrucList}";
// The day cost of a region without terrain definition. SortListLinks starts its bound one above
// it, so such a region can still be picked, after the cheaper ones.
constexpr int32_t ImpassableCost = 3000;

// The saved line "  <key, padded to 15>  = <value>", put together on the
// stack: the keys are the short names of TRegion::Serialize.
void ValueLine(TLineWriter& out, std::string_view key, int32_t value) {
    constexpr size_t KeyWidth = 15;
    char line[64];
    // A key of up to 40 characters fits: two spaces, the key, four characters for the equals sign
    // with its blanks and at most 11 for a number such as -2147483648 make 57 of the 64. A longer
    // key is put together as a string instead.
    if (key.size() > sizeof line - 24) {
        std::string text("  ");
        text.append(ZUProcUtils::PadRight(std::string(key), KeyWidth, ' ')).append("  = ").append(IntToString(value));
        out.Line(text);
        return;
    }
    char* end = line;
    *end++ = ' ';
    *end++ = ' ';
    std::memcpy(end, key.data(), key.size());
    end += key.size();
    // "UID" gets 12 spaces here, while "EntrenchPtsStruct" with its 17 letters is written whole
    // and pushes its equals sign to the right.
    if (key.size() < KeyWidth) {
        std::memset(end, ' ', KeyWidth - key.size());
        end += KeyWidth - key.size();
    }
    std::memcpy(end, "  = ", 4);
    // to_chars writes no terminating null, so the length of the line comes from the end pointer it
    // returns.
    end = std::to_chars(end + 4, line + sizeof line, value).ptr;
    out.Line(std::string_view(line, size_t(end - line)));
}

using UGroup::LandKind;
using UGroup::NavalKind;

// Only the value 1 counts as inside; any other value leaves the stack outside.
bool IsInside(const TGroup& group) { return group.InCity == 1; }

// A unit that is not support-only and has hits left.
bool IsCombatUnit(const TUnit& unit) {
    if (unit.IsSupportOnly()) return false;
    for (int32_t i = 0; i < unit.Count(); ++i)
        if (unit.Get(i)->Hits > 0) return true;
    return false;
}

// A unit whose common element family is one of the supply families.
bool IsSupplyUnit(const TUnit& unit) {
    const int32_t family = unit.GetMainFamily();
    return family == 72 || family == 95;
}

bool HoldsAttribute(const TUnit& unit, const std::string& tag) {
    for (int32_t i = 0; i < unit.Count(); ++i)
        if (unit.Get(i)->HasAttribute(tag)) return true;
    return false;
}

// One fixed unit is enough: CountElementsOfKind then leaves out the whole stack, not just that
// unit.
bool HoldsFixedUnit(const TGroup& group) {
    for (int32_t i = 0; i < group.Count(); ++i)
        if (group.GetUnit(i)->Fixed != 0) return true;
    return false;
}

// The predicate is handed a non-const unit even though the group is const; CountUnitsOfSubTypes
// relies on it, as its lambda takes a plain TUnit reference.
template <typename Pred>
int32_t CountUnits(const TGroup& group, Pred pred) {
    int32_t n = 0;
    for (int32_t i = 0; i < group.Count(); ++i)
        if (pred(*group.GetUnit(i))) ++n;
    return n;
}

// Bit 255 stands for every value: with it set, even -1 or 300 matches. Without it the range is
// tested before the bit, since bitset::test throws for a position past the end.
bool InSet(const std::bitset<256>& set, int32_t value) {
    return set.test(255) || (value >= 0 && value < 256 && set.test(size_t(value)));
}

} // namespace

// ---- TRegion -------------------------------------------------------------------------------

TRegion::TRegion(TListRegions* list) : List(list), FStructures(-1) {
    UID = -1;
    AssetsProduction.Values[0] = INT32_MIN;
    // The record must not delete a stack it lets go of: SetGroupHome goes on using the group after
    // DetachGroup has taken it off this list.
    FGroups.OwnsObjects = false;
}

TRegion::TRegion(int32_t uid, TListRegions* list) : TRegion(list) {
    UID = uid;
    // The structure list keeps the region UID for itself, so it has to be set wherever the
    // record's UID is, here and in UnSerialize.
    FStructures.RegionUID = uid;
    // Without loaded definitions any UID is accepted and the name is not set. With them an unknown
    // UID throws, which is why the list makes its records inside a guarded call.
    if (URegionDefs::RegionDefs) {
        const TRegionDef* def = URegionDefs::RegionDefs->Get(uid);
        if (!def) throw std::out_of_range("No region definition of UID " + IntToString(uid));
        Name = def->Name;
    }
}

TRegion::~TRegion() = default;

// Starts from a record of UID -1 and lets UnSerialize fill it. The block holds no name, so that
// comes from the definition once the UID is known. A malformed block gives null, whereas a UID
// without definition does not throw as it does in the constructor by UID.
std::unique_ptr<TRegion> TRegion::CreateFromBlock(TLineView lines, TListRegions* list) {
    std::unique_ptr<TRegion> region(new TRegion(list));
    if (!region->UnSerialize(lines)) return nullptr;
    if (const TRegionDef* def = region->GetDef()) region->Name = def->Name;
    return region;
}

void TRegion::SetControl(int32_t value) { FControl = ZUProcUtils::Clamp(value, 0, 100); }
// Unlike control, loyalty may go one below zero: -1 is a value of its own, which GetSimpleLoyalty
// also passes on from the region commons. So -7 becomes -1 and 130 becomes 100.
void TRegion::SetLoyalty(int32_t value) { FLoyalty = ZUProcUtils::Clamp(value, -1, 100); }
void TRegion::SetAirRecoMod(int32_t value) { FAirRecoMod = std::max(0, value); }
void TRegion::SetEntrenchPts(int32_t value) { FEntrenchPts = std::max(0, value); }
void TRegion::SetEntrenchPtsStruct(int32_t value) { FEntrenchPtsStruct = std::max(0, value); }

// Under the simple rule the stored loyalty is not read at all, which is why Serialize writes no
// Loyalty line then.
int32_t TRegion::GetLoyalty() const {
    return USettings::rulSimpleLoyalty ? GetSimpleLoyalty() : FLoyalty;
}

// Derives the loyalty from the one value the region commons hold, seen from the faction's side: a
// common loyalty of 70 is 70 for side 0 and 30 for side 1. Any other side, or a record without
// faction, gets 0.
int32_t TRegion::GetSimpleLoyalty() const {
    if (!USettings::rulSimpleLoyalty) {
        UProfiler::WriteLog(
            {"TRegion.GetSimpleLoyalty", "Simple loyalty should only be called if the rule is active"}, 2);
        return 0;
    }
    // With no loyalty rule in play the region counts as fully loyal, whatever the faction's side.
    if (!UGameSim::GameSim || !UGameSim::GameSim->LoyaltyRule) return 100;
    TRegionCmn* common = GetCmn();
    const int32_t loyalty = common ? common->GetLoyalty() : -1;
    // Has to leave before the switch: for side 1 the subtraction would turn -1 into 101.
    if (loyalty == -1) return -1;
    const TFaction* faction = GetFaction();
    switch (faction ? faction->LoyaltySide : -1) {
    case 0: return loyalty;
    case 1: return 100 - loyalty;
    default: return 0;
    }
}

// ---- Stacks ----------------------------------------------------------------------------------

void TRegion::AttachGroup(TGroup* group, bool logIt) {
    // A stack may stand in the list only once, or the counting methods below would count its units
    // twice.
    if (FGroups.IndexOf(group) >= 0) {
        if (logIt)
            UProfiler::WriteLog({"TRegion.AttachGroup", "Group reference already found in region (UID/Name)", UID,
                                 Name, "Group (UID/Name)", group->UID, group->GetName()},
                                3);
        return;
    }
    FGroups.Add(group);
    // The update is asked for the group's own start region, not for this record's UID.
    // SetGroupHome therefore sets StartSubSpace before it attaches, and detaches before it changes
    // it, so that both the region left and the one entered are named.
    URegionCommon::RequestUpdate(group->StartSubSpace, 4);
}

void TRegion::DetachGroup(TGroup* group, bool logIt) {
    const int32_t index = FGroups.IndexOf(group);
    if (index < 0) {
        if (logIt)
            UProfiler::WriteLog({"TRegion.DetachGroup", "Group reference not found in region (UID/Name)", UID, Name,
                                 "Group (UID/Name)", group->UID, group->GetName()},
                                3);
        return;
    }
    FGroups.Delete(index);
    URegionCommon::RequestUpdate(group->StartSubSpace, 4);
    URegionCommon::DropSuspendedGroup(UID, group);
}

// The first stack of that UID decides: when it belongs to another faction the search ends with a
// log entry and null instead of looking further down the list.
TGroup* TRegion::GetGroupByUID(int32_t factionUID, int32_t groupUID) const {
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->UID != groupUID) continue;
        if (group->FactionUID == factionUID) return group;
        UProfiler::WriteLog({"TRegion.GetGroupByUID", "Wrong faction reference in region (UID):", UID,
                             "Faction (UID):", factionUID, "Group (UID/Name):", group->UID, group->GetName()},
                            3);
        return nullptr;
    }
    return nullptr;
}

// Moves the stack from the record of its current region to this one and gives it a position there.
// Every refusal comes before the first change, so a stack that is turned away keeps its region and
// position. The returns inside leave only the lambda; the result stays false until the last step
// has run.
bool TRegion::SetGroupHome(TGroup* group) {
    const char* const label = "TRegion.SetGroupHome";
    const char* const prefix = "Group (UID, Name):";
    bool result = false;
    UProfiler::GuardedCall(
        label,
        [&] {
            if (group->EndGameSpace != UGameSim::MAINMAP) {
                UProfiler::WriteLog({label, prefix, group->UID, group->GetName(),
                                     "Can only handle main map as of now, GameSpace UID:", group->EndGameSpace},
                                    3);
                return;
            }
            TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
            TFaction* faction = factions ? factions->GetFactionByUID(group->FactionUID, false) : nullptr;
            if (!faction) {
                UProfiler::WriteLog({label, prefix, group->UID, group->GetName(), "can't find parent faction",
                                     group->FactionUID},
                                    3);
                return;
            }
            // The region left is looked up in the stack's own faction and never created: a stack
            // whose start region has no record is refused.
            TRegion* current = faction->GetRegions().Fetch(group->StartSubSpace, false);
            if (!current) {
                UProfiler::WriteLog({label, prefix, group->UID, group->GetName(), "can't find current region",
                                     group->FactionUID},
                                    3);
                return;
            }
            current->DetachGroup(group, true);
            group->SetPosGuard(true);
            // Has to be taken before SetStartSubSpace below overwrites the region the stack comes
            // from.
            group->PrevSubSpace = group->StartSubSpace;
            group->SetStartGameSpace(UGameSim::MAINMAP);
            group->SetStartSubSpace(UID);
            // A stack that reaches its end region takes the point it was sent to; in any other
            // region it gets coordinates from the game sim. PlaceGroup counts on the first case,
            // as it sets the end region and destination point beforehand.
            if (UID == group->EndSubSpace) {
                group->SetPosX(group->DestPosX);
                group->SetPosY(group->DestPosY);
            } else {
                int32_t x = -1, y = -1;
                UGameSim::GameSim->GetCoo(faction, UID, group->GetKind(), x, y);
                group->SetPosX(x);
                group->SetPosY(y);
            }
            group->SetPosGuard(false);
            AttachGroup(group, true);
            group->TrimPath();
            group->Update(4);
            group->RetreatFromFactionUID = -1;
            result = true;
        },
        2);
    return result;
}

void TRegion::PlaceGroup(TGroup* group, bool update) {
    // Kept now, because SetGroupHome replaces StartSubSpace and the update of the region left is
    // asked for only at the end.
    const int32_t former = group->StartSubSpace;
    int32_t x = -1, y = -1;
    if (UGameSim::GameSim) UGameSim::GameSim->GetCoo(group->GetFaction(), UID, group->GetKind(), x, y);
    group->SetPosGuard(true);
    // The end region and the destination point are set before SetGroupHome, which compares the end
    // region with this UID and then copies the destination point into the position.
    group->SetEndSubSpace(UID);
    group->SetPosX(x);
    group->SetPosY(y);
    group->SetDestPosX(x);
    group->SetDestPosY(y);
    group->SetPosGuard(false);
    SetGroupHome(group);
    // Reset only after the move, as SetGroupHome writes the region left into it. A placed stack
    // has no previous region, no entrenchment and stands outside the city.
    group->PrevSubSpace = -1;
    group->SetEntrenchLevel(0);
    group->SetInCity(0);
    if (update) {
        URegionCommon::RequestUpdate(former, 16);
        URegionCommon::RequestUpdate(UID, 16);
    }
}

TGroup* TRegion::GetGroupOfKind(int32_t kind) const {
    for (int32_t i = 0; i < FGroups.Count(); ++i)
        if (FGroups.Get(i)->GetKind() == kind) return FGroups.Get(i);
    return nullptr;
}

int32_t TRegion::CountGroupsOfKind(int32_t kind, bool outsideOnly) const {
    int32_t n = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == kind && !(outsideOnly && IsInside(*group))) ++n;
    }
    return n;
}

void TRegion::GetUnitList(TIntList* list, bool clear) const {
    if (!list) {
        UProfiler::WriteLog({"TRegion.GetUnitList", "Uninitialized list"}, 3);
        return;
    }
    // Without clearing, a caller can gather the units of several regions in one list.
    if (clear) list->Clear();
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        for (int32_t u = 0; u < group->Count(); ++u)
            list->AddValue(group->GetUnit(u)->UID);
    }
}

// A unit counts once however many of its elements hold the attribute.
int32_t TRegion::CountUnitsWithAbility(const std::string& tag) const {
    int32_t n = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i)
        n += CountUnits(*FGroups.Get(i), [&tag](const TUnit& unit) { return HoldsAttribute(unit, tag); });
    return n;
}

bool TRegion::HasGarrison() const {
    // A region without structures has no garrison, even when a land stack in it is marked as
    // inside.
    if (!HasStructures()) return false;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == LandKind && IsInside(*group)) return true;
    }
    return false;
}

// Posture 0 is the offensive one here and posture 1 the defensive one of the next method; a stack
// of posture 2 satisfies neither.
bool TRegion::HasOffensiveLandGroupOut() const {
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == LandKind && !IsInside(*group) && group->Posture == 0) return true;
    }
    return false;
}

bool TRegion::HasDefensiveLandGroupOut() const {
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == LandKind && !IsInside(*group) && group->Posture == 1) return true;
    }
    return false;
}

bool TRegion::HasSeaTransportTo(int32_t regionUID) const {
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == LandKind && group->HasMoveOrder() && group->GetNextSubSpaceUID() == regionUID &&
            group->GetTransportRole() == 5)
            return true;
    }
    return false;
}

// Gives the name of the first of city, fort and depot that is called something other than its
// definition, or an empty text. Label and width are kept together for the font last asked for, so
// repeated calls with the same font neither search nor measure again.
std::string TRegion::GetStructureLabel(const std::string& font, int32_t& width) {
    // A width of -1 means nothing is cached. A renamed structure shows only after LabelWidth is
    // set back to -1 or another font is asked for.
    if (LabelWidth == -1 || font != LabelFont) {
        StructureLabel.clear();
        for (const TStructure* structure : {GetCity(), GetFort(), GetDepot()}) {
            const TStrucDef* def = structure ? structure->GetDef() : nullptr;
            if (def && structure->Name != def->Name) {
                StructureLabel = structure->Name;
                break;
            }
        }
        LabelFont = font;
        LabelWidth = UGlobProc::GetTextWidth(StructureLabel, font);
    }
    width = LabelWidth;
    return StructureLabel;
}

int32_t TRegion::CountUnitsOfSubTypes(const std::bitset<256>& subTypes) const {
    int32_t n = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i)
        n += CountUnits(*FGroups.Get(i), [&subTypes](TUnit& unit) {
            return !unit.IsLoneLeader() && InSet(subTypes, unit.GetCachedSubType());
        });
    return n;
}

// Looks at single elements, not units, so a unit of six matching elements adds 6. A set with bit
// 255 counts every element of the region.
int32_t TRegion::CountElementsOfTypes(const std::bitset<256>& types) const {
    int32_t n = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e)
                if (InSet(types, unit->Get(e)->GetDomain())) ++n;
        }
    }
    return n;
}

int32_t TRegion::CountElementsOfKind(int32_t kind, bool noSupport, bool noFixed) const {
    int32_t n = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        // Drops the whole stack: of three units with one fixed, none of the elements are counted.
        if (noFixed && HoldsFixedUnit(*group)) continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->Get(e);
                // A kind of -1 accepts elements of every kind; the support test still applies to
                // them.
                if ((kind == -1 || element->GetKind() == kind) && !(noSupport && element->IsSupport())) ++n;
            }
        }
    }
    return n;
}

// Counts the units of this definition and, when merged is set, also the units of the same
// definition that were merged into them: one such unit with two merged entries of its own type
// gives 3.
int32_t TRegion::CountUnitsOfDef(const TUnitDef& def, bool merged) const {
    int32_t n = 0;
    // Filled by GetMergeEntry and not read here, only its return value is. They stand outside the
    // loops so that the strings are reused from entry to entry.
    std::string name, uids, commander;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            // Merged entries are looked at only in units that are themselves of this definition;
            // one inside a unit of another type is not counted.
            if (unit->UnitType != def.UID) continue;
            ++n;
            if (!merged) continue;
            for (int32_t m = 0; m < unit->GetMergeCount(); ++m)
                if (unit->GetMergeEntry(m, name, uids, commander) == def.UID) ++n;
        }
    }
    return n;
}

// The level starts at 0 and must be exceeded, so the result is null when no stack is entrenched,
// and among equals the first in the list wins.
TGroup* TRegion::GetMostEntrenchedGroup(bool insideOnly) const {
    TGroup* best = nullptr;
    int32_t level = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (insideOnly && !IsInside(*group)) continue;
        if (group->EntrenchLevel > level) {
            best = group;
            level = group->EntrenchLevel;
        }
    }
    return best;
}

// Draws one stack of the region. The low flags filter: 1 leaves out posture 2, 2 keeps only
// posture 0, 4 keeps stacks outside, 8 keeps those inside, and 4 with 8 leaves none. The high
// flags weight the draw by the units counted; without them each stack weighs 1.
TGroup* TRegion::PickRandomGroup(int32_t flags) const {
    if (FGroups.Count() == 0) return nullptr;
    TRandomBag bag;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        if ((flags & 1) && group->Posture == 2) continue;
        if ((flags & 2) && group->Posture != 0) continue;
        if ((flags & 4) && IsInside(*group)) continue;
        if ((flags & 8) && !IsInside(*group)) continue;
        const int32_t troops = CountUnits(*group, [](const TUnit& unit) { return !unit.IsLoneLeader(); });
        // Flag 0x400 filters as well as weights: a stack made up of lone leaders only is left out,
        // even when 0x800 sets the weight.
        if ((flags & 0x400) && troops == 0) continue;
        int32_t weight = 1;
        // The first flag that matches decides: 0x800 before 0x400 before 0x1000. With 0x1400 a
        // stack of five troop units, two of them supply, weighs 5, not 2. Under 0x800 a stack
        // without combat units goes in with weight 0.
        if (flags & 0x800)
            weight = CountUnits(*group, IsCombatUnit);
        else if (flags & 0x400)
            weight = troops;
        else if (flags & 0x1000)
            weight = CountUnits(*group, IsSupplyUnit);
        bag.Add(group->UID, weight, false);
    }
    const int32_t uid = bag.Draw(false, false);
    if (uid == ZUProcUtils::NoValue) return nullptr;
    // The bag holds only UIDs, so the stack is fetched back from the faction; a record that has no
    // list, and so no faction, gives null.
    TFaction* faction = GetFaction();
    return faction ? faction->GetGroupByUID(uid, false) : nullptr;
}

// Every fitting unit enters the bag with the same weight, so the draw is between units and not
// between stacks: a stack of ten has ten entries against the one of a lone unit.
TUnit* TRegion::PickRandomUnit(int32_t subType, bool noLoneLeader) const {
    TRandomBag bag;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            if (noLoneLeader && unit->IsLoneLeader()) continue;
            if (subType != -1 && unit->GetCachedSubType() != subType) continue;
            bag.Add(unit->UID, 1, false);
        }
    }
    const int32_t uid = bag.Draw(false, false);
    if (uid == ZUProcUtils::NoValue) return nullptr;
    TFaction* faction = GetFaction();
    return faction ? faction->GetUnitByUID(uid, false) : nullptr;
}

// ---- Structures -------------------------------------------------------------------------------

bool TRegion::AddStructure(std::unique_ptr<TStructure>& structure) {
    return FStructures.AddStruc(structure, true);
}

void TRegion::RemoveStructure(TStructure* structure) {
    FStructures.Remove(structure);
    URegionCommon::RequestUpdate(UID, 16);
}

// ---- Queries ------------------------------------------------------------------------------------

bool TRegion::IsEmpty() const {
    // The emptiness CreateNeighbourRecords goes by. The tests on the record itself come first and
    // the faction's decision queue last, so the queue is asked only for a region that is otherwise
    // empty. A loyalty of -1 counts as none, just as 0 does.
    if (HasStructures() || FGroups.Count() > 0) return false;
    if (FControl > 0 || GetLoyalty() > 0 || ColonialPenetration > 0 || FAirRecoMod > 0) return false;
    const TFaction* faction = GetFaction();
    return !(faction && faction->HasQueuedDecision(UID));
}

TRegionDef* TRegion::GetDef() const {
    return URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(UID) : nullptr;
}

// Null without a game sim or its region commons, so callers have to test the result before use.
TRegionCmn* TRegion::GetCmn() const {
    TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    return commons ? commons->Fetch(UID) : nullptr;
}

TFaction* TRegion::GetFaction() const {
    return List ? List->Faction : nullptr;
}

// ---- Sieges ----------------------------------------------------------------------------------------

namespace {

// A land stack in a land region, a fleet in a water region.
bool OfRegionDomain(TGroup& group, bool landRegion) {
    return group.GetKind() == (landRegion ? 0 : 2);
}

// A land stack of the faction that holds the region against disloyalty: not
// passive, with a unit that is neither a lone leader nor support only.
bool HoldsGround(TGroup& group) {
    if (group.GetKind() != 0 || group.Posture == 2) return false;
    for (int32_t u = 0; u < group.Count(); ++u)
        if (!group.GetUnit(u)->IsLoneLeader() && !group.GetUnit(u)->IsSupportOnly()) return true;
    return false;
}

} // namespace

// Answers in three steps: an active stack of the region's own faction outside lifts any siege,
// unless ignoreOwn is set; then one hostile fighting stack is enough to besiege; last, when asked
// for, low loyalty besieges a land region that no own stack holds.
bool TRegion::IsBesieged(bool loyaltyFlag, bool ignoreOwn) const {
    const TRegionCmn* common = GetCmn();
    TFaction* faction = GetFaction();
    // Where the region commons list no stack at all the answer is no, and the loyalty step is not
    // reached either.
    if (!common || !faction || common->Groups.Count() == 0) return false;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Also false when the definitions are missing or do not know the UID; the domain test then
    // asks for fleets.
    const bool land = defs && defs->IsRegion(UID) && defs->IsLandRegion(UID);
    if (!ignoreOwn)
        for (int32_t g = 0; g < FGroups.Count(); ++g) {
            TGroup& own = *FGroups.Get(g);
            if (own.InCity != 1 && own.Posture != 2 && OfRegionDomain(own, land) && own.CountCombatUnits(false) > 0)
                return false;
        }
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup& group = *common->Groups.Get(g);
        const TFaction* other = group.FactionUID == 0 ? nullptr : group.GetFaction();
        // The combat-unit count is the costly test: only for hostile stacks.
        if (!other || group.Posture == 2 || !other->IsHostileAtLevel(faction, TFaction::RelHostileLevel) ||
            !OfRegionDomain(group, land))
            continue;
        if (group.CountCombatUnits(false) > 0) return true;
    }
    const TGameSim* world = UGameSim::GameSim;
    // Loyalty matters only when the caller asks for it, the loyalty rule is on and the region is
    // land. A loyalty equal to popLoyaltyStratControl is still enough to hold.
    if (!loyaltyFlag || !world || !world->LoyaltyRule || !land ||
        GetCurrentLoyalty() >= USettings::popLoyaltyStratControl)
        return false;
    // HoldsGround does not ask where the stack stands, so a garrison inside the city holds the
    // region against disloyalty although it could not lift a siege by a hostile stack above.
    for (int32_t g = 0; g < FGroups.Count(); ++g)
        if (HoldsGround(*FGroups.Get(g))) return false;
    return true;
}

// The definition's name comes first; the stored one is used only when no definition can be found.
std::string TRegion::GetName() const {
    const TRegionDef* def = GetDef();
    return def ? def->Name : Name;
}

std::string TRegion::GetDisplayName(bool cityFlag) const {
    const TStructure* structure = cityFlag ? FStructures.GetCity() : FStructures.GetMainStructure();
    return structure ? structure->Name : GetName();
}

void TRegion::BuildNeighbourList(bool create) {
    Neighbours.clear();
    const TRegionDef* def = GetDef();
    if (!def || !List) return;
    // Without create, links to regions that have no record are skipped. With it Fetch may insert
    // into the list while pointers are gathered, which is harmless to them: the list moves its
    // owning pointers, not the records.
    for (int32_t i = 0; i < def->Links.Count(); ++i)
        if (TRegion* other = List->Fetch(def->Links.Get(i)->RegionID, create)) Neighbours.push_back(other);
}

// Orders the neighbours by their day cost in weather 0, cheapest first, picking the lowest of the
// rest each time. Equal costs keep their order, as only a lower cost replaces the pick: costs
// 3000, 2, 5, 2 come out as 2, 2, 5, 3000 with the earlier 2 in front.
void TRegion::SortListLinks(int32_t moveType) {
    std::vector<TRegion*> remaining;
    remaining.swap(Neighbours);
    while (!remaining.empty()) {
        int32_t bound = ImpassableCost + 1;
        size_t best = remaining.size();
        for (size_t i = 0; i < remaining.size(); ++i) {
            const int32_t cost = remaining[i]->GetDayCost(0, moveType);
            if (cost < bound) {
                bound = cost;
                best = i;
            }
        }
        // Reached when every region left costs more than 3000. Those picked so far stay in the
        // list and the rest are left out of it.
        if (best == remaining.size()) {
            UProfiler::WriteLog({"TRegion.SortListLinks", "Erroneous logic, no region found"}, 3);
            return;
        }
        Neighbours.push_back(remaining[best]);
        remaining.erase(remaining.begin() + std::ptrdiff_t(best));
    }
}

int32_t TRegion::GetDayCost(int32_t weather, int32_t moveType) const {
    const TRegionDef* def = GetDef();
    const TTerrainDef* terrain = def ? def->GetTerrainDef() : nullptr;
    return terrain ? terrain->GetDayCost(weather, moveType) : ImpassableCost;
}

TObject* TRegion::GetTradeArea() const {
    const TRegionDef* def = GetDef();
    return def ? def->TradeArea : nullptr;
}

// ---- The block ------------------------------------------------------------------------------------

bool TRegion::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TRegion.Serialize", "Region (UID):", UID, "Uninialized container data"}, 3);
        return false;
    }
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

void TRegion::Serialize(TLineWriter& out) const {
    // The lines up to AIValue, and Loyalty where it is written, are read back by their position, 1
    // to 6 after the start tag. A new value therefore belongs behind them, where UnSerialize looks
    // for lines by key.
    out.Line(StartTag);
    ValueLine(out, "UID", UID);
    ValueLine(out, "Control", FControl);
    ValueLine(out, "AirRecoMod", FAirRecoMod);
    ValueLine(out, "WasBesieged", WasBesieged);
    ValueLine(out, "AIValue", AIValue);
    if (!USettings::rulSimpleLoyalty) ValueLine(out, "Loyalty", GetLoyalty());
    // The entrenchment pools carry over from turn to turn: after the fixed
    // lines, read back by their keys (a block without them gives 0 and 0).
    ValueLine(out, "EntrenchPts", FEntrenchPts);
    ValueLine(out, "EntrenchPtsStruct", FEntrenchPtsStruct);
    // The colonial standing carries over too, read back the same way.
    ValueLine(out, "ColPen", ColonialPenetration);
    ValueLine(out, "ColStatus", ColonialStatus);
    {
        // The braces end the nested part before the end tag is written, so that the tag belongs to
        // the region block again.
        const TLineWriter::TNested nested(out);
        FStructures.Serialize(out);
    }
    out.Line(EndTag);
}

bool TRegion::UnSerialize(TLineView lines) {
    const char* const label = "TRegion.UnSerialize";
    const auto named = [&]() -> TLogValues { return {"Region (UID):", UID}; };
    // A block that fails the check leaves the record as it was. The UID is read only afterwards,
    // so a log entry names the one the record had before, -1 for a record made by CreateFromBlock.
    if (!UGlobProc::CheckBlock(label, named, lines, StartTag, EndTag)) return false;
    const TLineView& block = *lines;
    // Index 0 is the start tag. A block too short for an index gives 0 for that value instead of
    // reading past its end.
    auto value = [&block](size_t index, URecordFields::TRecordKey key) {
        return index < block.size() ? URecordFields::ReadKeyedInteger(key, block[index]) : 0;
    };
    UID = value(1, "UID");
    // Goes through the setter, so a saved 150 comes in as 100.
    SetControl(value(2, "Control"));
    SetAirRecoMod(value(3, "AirRecoMod"));
    WasBesieged = value(4, "WasBesieged");
    AIValue = value(5, "AIValue");
    if (!USettings::rulSimpleLoyalty) SetLoyalty(value(6, "Loyalty"));
    // The keyed lines between the fixed ones and the structures. A block
    // without the colonial lines gives a record's start values (penetration
    // 0, status -1), as such a block always read. The colonial values are
    // stored as read, not through their setters: a saved colony keeps its
    // saved status, and the region commons take the values in when they are
    // rebuilt from the records after loading, as they take control and
    // loyalty in.
    SetEntrenchPts(0);
    SetEntrenchPtsStruct(0);
    ColonialPenetration = 0;
    ColonialStatus = -1;
    // Starts behind the fixed lines, of which there is one fewer under the simple loyalty rule,
    // and stops short of the last line, the end tag. Under that rule a saved Loyalty line matches
    // none of the keys below and is passed over.
    for (size_t i = USettings::rulSimpleLoyalty ? 6 : 7; i + 1 < block.size(); ++i) {
        const std::string_view line = block[i];
        std::string_view key;
        if (!UFileParser::LineKey(line, key)) {
            // The first tag line ends the keyed part. What follows belongs to the structure list,
            // and its lines must not be taken for values of the region.
            if (UGlobProc::IsTagLine(ZUProcUtils::Trim(line))) break;
            continue;
        }
        if (UFileParser::SameKey(key, "EntrenchPts"))
            SetEntrenchPts(URecordFields::ReadKeyedInteger(URecordFields::TRecordKey("EntrenchPts"), line));
        else if (UFileParser::SameKey(key, "EntrenchPtsStruct"))
            SetEntrenchPtsStruct(URecordFields::ReadKeyedInteger(URecordFields::TRecordKey("EntrenchPtsStruct"), line));
        else if (UFileParser::SameKey(key, "ColPen"))
            ColonialPenetration =
                std::clamp(URecordFields::ReadKeyedInteger(URecordFields::TRecordKey("ColPen"), line), 0, 101);
        else if (UFileParser::SameKey(key, "ColStatus"))
            ColonialStatus =
                std::clamp(URecordFields::ReadKeyedInteger(URecordFields::TRecordKey("ColStatus"), line), -3, 6);
    }
    // Cleared even when the block holds no structure list, so the record never keeps structures
    // from before the reading.
    FStructures.Clear();
    FStructures.RegionUID = UID;
    // The first list record, as FindRecord finds it: the record the search
    // from the first line takes (a walk starts near the last record a walk
    // opened instead of searching the whole tag index).
    TLineView record;
    if (TRecordWalk(block, StrucListStart, StrucListEnd, 0).Next(record)) FStructures.UnSerialize(record);
    return true;
}

// ---- TListRegions ------------------------------------------------------------------------------------

void TListRegions::AddRegion(std::unique_ptr<TRegion> region) {
    if (!region) return;
    // Taken before the move below empties the owning pointer, as the index still needs the
    // address.
    TRegion* record = region.get();
    const int32_t uid = record->UID;
    // An indexed list holds each UID once and stays so with a record of a
    // UID it does not hold yet: the index takes the record in rather than
    // being made again (a UID past it stretches it within the bound that
    // BuildIndex sets).
    bool keepIndex = false;
    // With 10 records in a built index, a UID up to 11 * 16 + 4096 = 4272 is taken in, while 5000
    // drops the index. A UID already held drops it too, since the index has one place for each
    // UID; the second record is then inserted behind the first.
    if (FIndexState == TIndexState::Built && uid >= 0) {
        if (size_t(uid) < FRecordByUID.size())
            keepIndex = FRecordByUID[size_t(uid)] == nullptr;
        else
            keepIndex = int64_t(uid) <= int64_t(Count() + 1) * 16 + 4096;
    }
    // The list is only grown here, so it is already in UID order: the new
    // record goes after every record whose UID is not above its own, where
    // a stable sort of the whole list would put it.
    const auto at = std::upper_bound(FItems.begin(), FItems.end(), uid,
                                     [](int32_t key, const std::unique_ptr<TRegion>& item) { return key < item->UID; });
    FItems.insert(at, std::move(region));
    if (!keepIndex) {
        ListChanged();
        return;
    }
    if (size_t(uid) >= FRecordByUID.size()) FRecordByUID.resize(size_t(uid) + 1, nullptr);
    FRecordByUID[size_t(uid)] = record;
}

void TListRegions::RemoveRegion(TRegion* region) {
    const int32_t index = IndexOf(region);
    if (index < 0) return;
    // The record's entry goes from a built index, the others stay where
    // they are.
    const int32_t uid = region->UID;
    if (FIndexState == TIndexState::Built && uid >= 0 && size_t(uid) < FRecordByUID.size() &&
        FRecordByUID[size_t(uid)] == region) {
        // The entry has to go with the record: FindRecord reads the UID through this pointer and
        // would otherwise reach into a destroyed one.
        FRecordByUID[size_t(uid)] = nullptr;
        // Calls the base list's Delete directly, as the index has just been brought up to date and
        // may stay in use.
        TObjectList<TRegion>::Delete(index);
        return;
    }
    Delete(index);
}

bool TListRegions::BuildIndex() {
    // Only a list in strictly ascending UID order is indexed: there the
    // binary search finds the one record of a UID or none, as the index does.
    // Region UIDs are small; a list with far larger ones keeps the search.
    const int32_t count = Count();
    // An empty list has no last UID to size the index by, and searching it costs nothing.
    if (count == 0) return false;
    // Starting at -1 makes the first comparison refuse a negative UID, which could not serve as a
    // position. The same test refuses a repeated UID.
    int32_t last = -1;
    for (const auto& item : FItems) {
        if (item->UID <= last) return false;
        last = item->UID;
    }
    // 100 records may reach up to UID 5696. The product is taken in 64 bits so that it cannot
    // overflow.
    if (int64_t(last) > int64_t(count) * 16 + 4096) return false;
    FRecordByUID.assign(size_t(last) + 1, nullptr);
    for (const auto& item : FItems) FRecordByUID[size_t(item->UID)] = item.get();
    return true;
}

// Looks a record up without making one. The index is only a quicker way to the answer of the
// binary search, so whenever it is not built the search decides.
TRegion* TListRegions::FindRecord(int32_t regionUID) {
    const auto search = [this, regionUID]() -> TRegion* {
        const int32_t index = UGlobProc::FastFind(*this, regionUID);
        return index < 0 ? nullptr : Get(index);
    };
    // A list that changes between look-ups (while records are read or made)
    // is searched; one that stays the same for a few look-ups is indexed.
    constexpr int32_t FindsBeforeIndex = 8;
    // The eighth look-up since the last change builds the index, and is itself answered from it. A
    // list that was refused is not tried again on each look-up: only the stale state leads here.
    if (FIndexState == TIndexState::Stale && ++FFindsSinceChange >= FindsBeforeIndex)
        FIndexState = BuildIndex() ? TIndexState::Built : TIndexState::Refused;
    if (FIndexState != TIndexState::Built) return search();
    // A built index covers every record, so a UID outside its range has none and no search is
    // needed.
    if (regionUID < 0 || size_t(regionUID) >= FRecordByUID.size()) return nullptr;
    TRegion* record = FRecordByUID[size_t(regionUID)];
    if (!record || record->UID == regionUID) return record;
    // A record whose UID was changed in place: search, and index again later.
    ListChanged();
    return search();
}

// Gives the record of that UID, made on demand when create is set. Null means there is none, or
// that it could not be made because the region has no definition.
TRegion* TListRegions::Fetch(int32_t regionUID, bool create) {
    if (TRegion* found = FindRecord(regionUID)) return found;
    if (!create) return nullptr;
    TRegion* result = nullptr;
    UProfiler::GuardedCall("TListRegions.Fetch", [&] {
        // The constructor throws for a UID without definition. It runs before AddRegion is
        // entered, so the list is unchanged and the result stays null.
        AddRegion(std::make_unique<TRegion>(regionUID, this));
        const int32_t added = UGlobProc::FastFind(*this, regionUID);
        if (added < 0) {
            UProfiler::WriteLog({"TRegion.Fetch", "Unable to create region (UID):", regionUID}, 3);
            return;
        }
        result = Get(added);
    });
    return result;
}

// Sees to it that every record that is not empty has a record for each region it links to. Only
// the records present at the start are followed: those made here do not bring in their own
// neighbours.
void TListRegions::CreateNeighbourRecords() {
    // The list is in ascending UID order, as AddRegion keeps it; one that is
    // not is fetched into record by record, in the order of the records and
    // their links.
    const bool ordered = std::is_sorted(FItems.begin(), FItems.end(),
                                        [](const auto& a, const auto& b) { return a->UID < b->UID; });
    if (!ordered) {
        // The UIDs are gathered first and fetched afterwards, because each new record shifts the
        // places of those behind it in the list being walked.
        std::vector<int32_t> linked;
        for (int32_t i = 0; i < Count(); ++i) {
            const TRegion* region = Get(i);
            if (region->IsEmpty()) continue;
            if (const TRegionDef* def = region->GetDef())
                for (int32_t l = 0; l < def->Links.Count(); ++l) linked.push_back(def->Links.Get(l)->RegionID);
        }
        for (int32_t uid : linked) Fetch(uid, true);
        return;
    }
    // The records the fetches would make, made in the same order (a region
    // without definition is logged as Fetch logs it, and tried again at its
    // next link), then put in UID order in one merge instead of one insertion
    // each. Nothing is added before the merge, so every look-up below sees
    // the list as it was.
    std::vector<std::unique_ptr<TRegion>> made;
    // One flag for each UID made so far, so that asking for a region linked from several records
    // does not search the made ones. Negative UIDs have no place in it and are looked for one by
    // one.
    std::vector<bool> madeUID;
    const auto wasMade = [&](int32_t uid) {
        if (uid >= 0) return size_t(uid) < madeUID.size() && madeUID[size_t(uid)];
        return std::any_of(made.begin(), made.end(), [uid](const auto& region) { return region->UID == uid; });
    };
    const auto present = [&](int32_t uid) { return FindRecord(uid) || wasMade(uid); };
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        const TRegion* region = Get(i);
        // A record whose linked regions all have records makes none, empty
        // or not: the emptiness test (the most of the work on a large list)
        // is left for the records that lack a neighbour. A record of a UID
        // without definition is tested first, as its definition look-up logs.
        const TRegionDef* def = nullptr;
        if (defs && region->UID >= 0 && region->UID < defs->Count()) {
            def = defs->Get(region->UID);
            if (!def) continue;
            bool complete = true;
            // Stops at the first linked region without a record, as one is enough to make the
            // emptiness test necessary.
            for (int32_t l = 0; l < def->Links.Count() && complete; ++l) complete = present(def->Links.Get(l)->RegionID);
            if (complete || region->IsEmpty()) continue;
        } else {
            if (region->IsEmpty()) continue;
            def = region->GetDef();
            if (!def) continue;
        }
        for (int32_t l = 0; l < def->Links.Count(); ++l) {
            const int32_t uid = def->Links.Get(l)->RegionID;
            if (present(uid)) continue;
            UProfiler::GuardedCall("TListRegions.Fetch", [&] { made.push_back(std::make_unique<TRegion>(uid, this)); });
            // Tells whether the guarded call made the record: after a failure the last one in the
            // list is missing or has another UID. The flag then stays unset, and a later link to
            // that region tries again.
            if (uid >= 0 && !made.empty() && made.back()->UID == uid) {
                if (size_t(uid) >= madeUID.size()) madeUID.resize(size_t(uid) + 1, false);
                madeUID[size_t(uid)] = true;
            }
        }
    }
    // With nothing made the list is untouched, and an index built so far stays in use.
    if (made.empty()) return;
    const auto byUID = [](const std::unique_ptr<TRegion>& a, const std::unique_ptr<TRegion>& b) {
        return a->UID < b->UID;
    };
    // The records were made in the order of the links, but the merge needs both sides sorted by
    // UID.
    std::sort(made.begin(), made.end(), byUID);
    std::vector<std::unique_ptr<TRegion>> merged;
    merged.reserve(FItems.size() + made.size());
    // Only the owning pointers move, so the addresses of the records held elsewhere, as in the
    // neighbour lists, remain valid.
    std::merge(std::make_move_iterator(FItems.begin()), std::make_move_iterator(FItems.end()),
               std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()), std::back_inserter(merged),
               byUID);
    FItems.swap(merged);
    // An index built before the merge lacks the new records and would answer null for them, so it
    // has to be dropped.
    ListChanged();
}

// Returns one record for each UID asked for, at the same position, making those that are missing.
// A position stays null where the record could not be made. Like CreateNeighbourRecords it merges
// the new ones in at once instead of inserting them singly.
std::vector<TRegion*> TListRegions::FetchAll(const std::vector<int32_t>& regionUIDs) {
    std::vector<TRegion*> records(regionUIDs.size(), nullptr);
    const auto notAscending = [](int32_t a, int32_t b) { return a >= b; };
    // Finding no neighbouring pair with a >= b means strictly ascending. A request for 3, 7, 7
    // fails this and goes through Fetch one by one, where the second 7 finds the record made for
    // the first.
    const bool strict =
        std::adjacent_find(regionUIDs.begin(), regionUIDs.end(), notAscending) == regionUIDs.end() &&
        std::adjacent_find(FItems.begin(), FItems.end(),
                           [](const auto& a, const auto& b) { return a->UID >= b->UID; }) == FItems.end();
    if (!strict) {
        for (size_t i = 0; i < regionUIDs.size(); ++i) records[i] = Fetch(regionUIDs[i], true);
        return records;
    }
    // Each UID is held once, before and after: a look-up finds what it
    // would find after the insertions of the UIDs before it.
    std::vector<std::unique_ptr<TRegion>> made;
    for (size_t i = 0; i < regionUIDs.size(); ++i) {
        const int32_t uid = regionUIDs[i];
        if ((records[i] = FindRecord(uid))) continue;
        UProfiler::GuardedCall("TListRegions.Fetch", [&] {
            // The UIDs asked for ascend, so these records are already in the order the merge needs
            // and are not sorted again.
            made.push_back(std::make_unique<TRegion>(uid, this));
            // The address outlasts both the growth of this vector and the merge, as the record
            // itself is not moved by either.
            records[i] = made.back().get();
        });
    }
    if (made.empty()) return records;
    std::vector<std::unique_ptr<TRegion>> merged;
    merged.reserve(FItems.size() + made.size());
    std::merge(std::make_move_iterator(FItems.begin()), std::make_move_iterator(FItems.end()),
               std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()), std::back_inserter(merged),
               [](const std::unique_ptr<TRegion>& a, const std::unique_ptr<TRegion>& b) { return a->UID < b->UID; });
    FItems.swap(merged);
    ListChanged();
    return records;
}

// Looks through the structures of all the faction's records in this list for exactly this name;
// upper and lower case differ.
bool TListRegions::HasStructureNamed(const std::string& name) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TStructures& structures = Get(i)->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s)
            if (structures.Get(s)->Name == name) return true;
    }
    return false;
}
