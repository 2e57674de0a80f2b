// Order intake: the orders of the order factions merged into the world, before
// any rule runs. Structures take their names, states and requests; the
// region records forget last turn's control marks; every unit goes into
// limbo and comes back into the stack its order file names; stacks formed or
// dissolved by the players appear or go; faction settings and per-turn flags
// are refreshed.
//
// Order files are another player's input. An order unit gets the elements it
// lists by UID from those its world faction held when the intake began, so
// that an order can regroup elements but never change one (model, hits,
// experience, stocks ...): only an element's name comes from the order. An
// element UID the world faction never held is taken only into a unit raised
// this turn that still awaits payment; any other is dropped. A unit raised
// this turn gets the elements of its unit type, and only while the faction's
// force pool has room for one more of that type. Elements left behind wait
// for claims until every unit is placed, then go.
#include "turn/UHost.h"

#include "affairs/UDiplomacy.h"
#include "ai/UAIFactionGuide.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char* const UnitLabel = "Unit (UID/Name)";

} // namespace

// A unit in limbo: owned here until a stack takes it back, with the stack it
// was taken from.
struct TLimboEntry {
    std::unique_ptr<TUnit> Owned;
    TUnit* Unit = nullptr;
    int32_t GroupUID = -1;
    int32_t RegionUID = -1;
};

// An element the world faction held when the intake began: the unit that
// holds it (none while it waits in the pool, which then owns it) and whether
// an order unit has taken it.
struct TIntakeElement {
    TSubUnit* Element = nullptr;
    TUnit* Holder = nullptr;
    bool Claimed = false;
    // The pool's hold on the element, taken out of the unit it was in and
    // waiting for a claim.
    std::unique_ptr<TSubUnit> Pooled;
};

struct THost::TOrderIntake {
    using TElements = std::unordered_map<int32_t, TIntakeElement>;
    std::vector<TLimboEntry> Limbo;
    // Faction UID to its elements by UID; the pool is the elements' Pooled.
    std::map<int32_t, TElements> Elements;
    // Order units the world does not know; world units made by the intake.
    std::unordered_set<const TUnit*> NewUnits, CreatedUnits;
    // The elements of order units read and let go (the world's element of
    // the UID taken in their place, or none): freed with the intake.
    std::vector<std::unique_ptr<TSubUnit>> Spent;
};

namespace {

using TIntake = THost::TOrderIntake;

// The units of factions' stacks by UID, as they stood when they were
// added; the unit added first answers for a UID held twice.
class TUnitsByUID {
public:
    TUnitsByUID() = default;
    explicit TUnitsByUID(const TFaction& faction) {
        Add(faction);
        Sort();
    }
    void Add(const TFaction& faction) {
        for (int32_t g = 0; g < faction.Count(); ++g) {
            const TGroup& group = *faction.Get(g);
            for (int32_t u = 0; u < group.Count(); ++u)
                FItems.emplace_back(group.GetUnit(u)->UID, group.GetUnit(u));
        }
    }
    // Once every faction is added, before the first Find.
    void Sort() {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [](const TEntry& a, const TEntry& b) { return a.first < b.first; });
    }
    TUnit* Find(int32_t uid) const {
        const auto it = std::lower_bound(FItems.begin(), FItems.end(), uid,
                                         [](const TEntry& entry, int32_t key) { return entry.first < key; });
        return it != FItems.end() && it->first == uid ? it->second : nullptr;
    }

private:
    using TEntry = std::pair<int32_t, TUnit*>;
    std::vector<TEntry> FItems;
};

// The stacks of factions by UID, each faction's made when first asked for:
// the answers TFaction::GetGroupByUID gives (the first stack in list order
// for a UID held twice) for as long as no faction gains, loses or reorders
// a stack and no stack changes its UID.
class TGroupsByUID {
public:
    TGroup* Find(const TFaction& faction, int32_t uid, bool silent) {
        std::vector<TEntry>& items = Of(faction);
        const auto it = std::lower_bound(items.begin(), items.end(), uid,
                                         [](const TEntry& entry, int32_t key) { return entry.first < key; });
        if (it != items.end() && it->first == uid) return it->second;
        // The faction's own look-up logs the missing stack.
        return silent ? nullptr : faction.GetGroupByUID(uid, false);
    }

private:
    using TEntry = std::pair<int32_t, TGroup*>;
    std::vector<TEntry>& Of(const TFaction& faction) {
        const auto [it, added] = FItems.try_emplace(&faction);
        std::vector<TEntry>& items = it->second;
        if (added) {
            items.reserve(size_t(faction.Count()));
            for (int32_t g = 0; g < faction.Count(); ++g)
                items.emplace_back(faction.Get(g)->UID, faction.Get(g));
            std::stable_sort(items.begin(), items.end(),
                             [](const TEntry& a, const TEntry& b) { return a.first < b.first; });
        }
        return items;
    }
    std::unordered_map<const TFaction*, std::vector<TEntry>> FItems;
};

std::string RegionName(TFaction* faction, int32_t regionUID) {
    TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, false) : nullptr;
    return record ? record->GetName() : std::string();
}

// The world faction of the order faction; nothing (logged) when the world
// has none.
TFaction* WorldFactionOf(const THost& host, TFactions& factions, TFaction& order) {
    TFaction* world = factions.GetFactionByUID(order.UID, true);
    if (!world)
        THost::Log({"Faction", order.GetName(), "Unable to find faction in GameSim"}, false, host.DebugMode);
    return world;
}

// The element takes the pool as its holder: claims still find it there.
void ToPool(TIntake::TElements& known, std::unique_ptr<TSubUnit> element) {
    const auto it = known.find(element->UID);
    if (it == known.end() || it->second.Element != element.get()) return; // not the world's: freed
    it->second.Holder = nullptr;
    it->second.Pooled = std::move(element);
}

// Every element of the unit into the pool.
void EmptyIntoPool(TIntake& intake, TUnit& unit) {
    if (unit.Count() == 0) return;
    TIntake::TElements& known = intake.Elements[unit.FactionUID];
    for (int32_t i = unit.Count() - 1; i >= 0; --i)
        ToPool(known, unit.Extract(i));
}

// The world faction's element of the UID, taken out of whatever holds it,
// with its record; nothing when the faction did not hold it or an order unit
// took it already.
std::unique_ptr<TSubUnit> Claim(TIntake::TElements& known, int32_t uid, TIntakeElement*& record) {
    record = nullptr;
    const auto it = known.find(uid);
    if (it == known.end() || it->second.Claimed) return nullptr;
    TIntakeElement& entry = it->second;
    std::unique_ptr<TSubUnit> taken;
    if (entry.Holder) {
        const int32_t index = entry.Holder->IndexOf(entry.Element);
        if (index < 0) return nullptr;
        taken = entry.Holder->Extract(index);
    } else {
        if (!entry.Pooled) return nullptr;
        taken = std::move(entry.Pooled);
    }
    entry.Claimed = true;
    entry.Holder = nullptr;
    record = &entry;
    return taken;
}

// The order file of the faction, as the host reads it.
std::string OrderFileOf(const TFaction& faction) {
    const std::string host = faction.World ? UPlatFiles::NormalizePath(faction.World->GameFileName) : std::string();
    const size_t slash = host.rfind('/');
    return (slash == std::string::npos ? std::string() : host.substr(0, slash + 1)) +
           THost::GetOrdersFileName(host, faction.GetFactionFileID());
}

// What the order file raises and the host refuses: an error on the main log
// and the host log, naming the file.
void RefuseRaise(TFaction& world, int32_t unitUID, const std::string& unitName, const TLogValues& reason) {
    TLogValues values{"THost.CheckUnits", "Order file", OrderFileOf(world), "raises unit", unitUID, unitName};
    values.insert(values.end(), reason.begin(), reason.end());
    UProfiler::WriteLog(values, 2);
    THost::Log(values, false, 2);
}

// A unit raised this turn gets the elements its unit type gives, made as
// raising makes them; the new elements the order lists take their names
// from it model for model. One the type does not give is refused.
void RaiseElements(TIntake& intake, TFaction& world, TUnit& to, std::vector<std::unique_ptr<TSubUnit>>& ordered) {
    const int32_t first = to.Count();
    to.CreateSubUnitsFromDef(-1, -1, 0, -1);
    std::vector<TSubUnit*> made;
    for (int32_t e = first; e < to.Count(); ++e) made.push_back(to.Get(e));
    if (!to.IsLoneLeader())
        for (TSubUnit* element : made) {
            element->SetCohesion(1);
            element->SetHits(1);
            element->Raising = 1;
        }
    // Listed last first: taken in the order's order.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        std::unique_ptr<TSubUnit>& element = *it;
        const auto match = std::find_if(made.begin(), made.end(), [&](const TSubUnit* m) {
            return m && m->ModelUID == element->ModelUID;
        });
        if (match != made.end()) {
            if (!element->Name.empty() && element->Name != "_genName") (*match)->Name = element->Name;
            *match = nullptr;
        } else {
            RefuseRaise(world, to.UID, to.GetName(),
                        {"with an element its unit type does not give, refused:", element->UID, element->Name});
        }
        intake.Spent.push_back(std::move(element));
    }
    ordered.clear();
}

// The elements of the order unit into the world unit, last first, each as
// the world faction holds it with the order's name; then sorted.
void MoveElements(TIntake& intake, TFaction& world, TUnit& from, TUnit& to) {
    const bool raisedHere = intake.CreatedUnits.count(&to) > 0 && to.AwaitingPayment == 1;
    TIntake::TElements& known = intake.Elements[world.UID];
    // The new elements of a unit raised here, in the order's order.
    std::vector<std::unique_ptr<TSubUnit>> raised;
    for (int32_t i = from.Count() - 1; i >= 0; --i) {
        std::unique_ptr<TSubUnit> ordered = from.Extract(i);
        // The record of a claimed element: the one its UID finds.
        TIntakeElement* record = nullptr;
        std::unique_ptr<TSubUnit> element = Claim(known, ordered->UID, record);
        if (element) {
            element->Name = ordered->Name;
        } else if (raisedHere) {
            raised.push_back(std::move(ordered));
            continue;
        } else {
            THost::Log({"Faction", world.GetName(), UnitLabel, to.UID, to.GetName(), "SubUnit (UID/Name)",
                        ordered->UID, ordered->Name, "unknown to GameSim, dropped"},
                       false, 1);
            intake.Spent.push_back(std::move(ordered));
            continue;
        }
        if (ordered) intake.Spent.push_back(std::move(ordered));
        TSubUnit* moved = element.get();
        if (!to.AddSubUnit(element)) {
            THost::Log({"Faction", world.GetName(), UnitLabel, to.UID, to.GetName(), "SubUnit (UID/Name)",
                        moved->UID, moved->Name, "can't be added, unit is full"},
                       false, 1);
            continue;
        }
        if (record) record->Holder = &to;
    }
    if (raisedHere) {
        RaiseElements(intake, world, to, raised);
    }
    to.SortSubUnits();
}

// ---- Stacks and units ----------------------------------------------------------------------

// Step 1 of the stack intake: every unit out of its stack, the world's
// elements recorded.
void TakeUnitsIntoLimbo(THost& host, TIntake& intake, TFactions& factions) {
    host.LimboUnits.clear();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction* faction = factions.Get(f);
        auto& known = intake.Elements[faction->UID];
        // Room for every element at once: the map is only searched, never walked.
        size_t elements = known.size();
        for (int32_t g = 0; g < faction->Count(); ++g)
            for (int32_t u = 0; u < faction->Get(g)->Count(); ++u)
                elements += size_t(faction->Get(g)->GetUnit(u)->Count());
        known.reserve(elements);
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->Get(g);
            // The stack ends empty: nothing to recompute on the way.
            const bool suspended = group->SuspendUpdate;
            group->SuspendUpdate = true;
            for (int32_t u = group->Count() - 1; u >= 0; --u) {
                TUnit* unit = group->GetUnit(u);
                // The elements are recorded under the faction the unit names,
                // where a unit freed from limbo gives them up (EmptyIntoPool),
                // also for a unit held in another faction's stack.
                auto& held = unit->FactionUID == faction->UID ? known : intake.Elements[unit->FactionUID];
                for (int32_t e = 0; e < unit->Count(); ++e)
                    held[unit->Get(e)->UID] = {unit->Get(e), unit, false, nullptr};
                unit->BattleTarget = -1;
                host.LimboUnits.push_back(unit);
                intake.Limbo.push_back({group->ReleaseUnit(unit), unit, group->UID, group->StartSubSpace});
            }
            group->SuspendUpdate = suspended;
        }
    }
    THost::Log({"Finished limbo'ing units."});
}

// Step 2 of the stack intake for one order faction and its world faction.
void MatchGroups(THost& host, TFaction& order, TFaction& world) {
    TGameSim& sim = *host.GameSim;
    // 2.1: the partners of the order stacks.
    std::unordered_map<TGroup*, TGroup*> partners;
    for (int32_t g = 0; g < order.Count(); ++g) {
        TGroup* group = order.Get(g);
        if (group->LinkGroupUID == -1) continue;
        TGroup* partner = order.GetGroupByUID(group->LinkGroupUID, true);
        if (!partner)
            if (TRegion* record = order.GetRegions().Fetch(group->StartSubSpace, false))
                partner = record->GetBestFleet();
        if (partner) {
            partner->LinkGroupUID = group->UID;
            partners[group] = partner;
        } else {
            group->LinkGroupUID = -1;
        }
    }
    // 2.2: stacks formed by the player get UIDs of the host.
    for (int32_t g = 0; g < order.Count(); ++g) {
        TGroup* group = order.Get(g);
        if (!world.GetGroupByUID(group->UID, true)) group->SetUID(UGlobProc::MakeSystemUID(-2));
    }
    // 2.3: orders into the world, new stacks created.
    for (int32_t g = 0; g < order.Count(); ++g) {
        TGroup* group = order.Get(g);
        if (TGroup* target = world.GetGroupByUID(group->UID, true)) {
            target->CopyOrdersFrom(*group);
            continue;
        }
        const int32_t region = group->StartSubSpace;
        int32_t x = -1, y = -1;
        sim.GetCoo(&world, region, group->GetKind(), x, y);
        TGroup* created = world.NewGroupFrom(region, group->EndSubSpace, x, y, x, y, group);
        if (!created) {
            THost::Log({"Faction", order.GetName(), "Unable to create group in region:", region,
                        "GroupName:", group->UID, group->GetName()},
                       false, host.DebugMode);
            continue;
        }
        group->SetUID(created->UID);
        created->CopyOrdersFrom(*group);
        created->LinkGroupUID = -1;
        if (TRegionCmns* commons = sim.RegionCmns()) commons->Update(region, 16);
        THost::Log({"Faction", order.GetName(), "Group created in region:", region,
                    RegionName(&world, region), "GroupName:", created->UID, created->GetName()});
    }
    // 2.4: the partner links into the world.
    for (int32_t g = 0; g < order.Count(); ++g) {
        TGroup* group = order.Get(g);
        TGroup* target = world.GetGroupByUID(group->UID, false);
        if (!target) {
            THost::Log(
                {"Faction", order.GetName(), "Group not found in GameSim", group->UID, group->GetName()});
            continue;
        }
        const auto it = partners.find(group);
        group->LinkGroupUID = it != partners.end() ? it->second->UID : -1;
        target->LinkGroupUID = group->LinkGroupUID;
    }
    // 2.5: stacks the player dissolved (their units are all in limbo).
    for (int32_t g = world.Count() - 1; g >= 0; --g) {
        TGroup* group = world.Get(g);
        if (order.GetGroupByUID(group->UID, true)) continue;
        const int32_t region = group->StartSubSpace;
        THost::Log({"Faction", order.GetName(), "GameSim Group removed in region:",
                    RegionName(&world, region), "GroupName:", group->GetName()});
        if (TRegion* record = world.GetRegions().Fetch(region, false)) record->DetachGroup(group, true);
        world.Delete(g);
    }
}

// Step 2 of the unit intake: one unit of limbo into the stack its order
// names; false when it stays in limbo.
bool PlaceFromOrders(THost& host, TIntake& intake, TLimboEntry& entry, const TUnitsByUID* orderUnits,
                     TGroupsByUID& groups, TFaction& world, TFaction* order) {
    TUnit& unit = *entry.Unit;
    if (!order) {
        THost::Log({"Faction", world.GetName(), "not found, check if created by host"});
        return false;
    }
    TUnit* const found = orderUnits ? orderUnits->Find(unit.UID) : nullptr;
    if (!found) {
        THost::Log({"Faction", world.GetName(), UnitLabel, unit.UID, unit.GetName(),
                    "not found in request file, check if created by host"});
        return false;
    }
    TUnit& ordered = *found;
    unit.SubSpace = ordered.SubSpace;
    TGroup* group = groups.Find(world, ordered.ParentGroupUID, true);
    TGroup* orderGroup = groups.Find(*order, ordered.ParentGroupUID, false);
    const std::string orderName = orderGroup ? orderGroup->GetName() : std::string();
    const int32_t orderUID = orderGroup ? orderGroup->UID : ordered.ParentGroupUID;
    const auto refuse = [&](const char* reason, int32_t severity) {
        THost::Log(
            {"Faction", world.GetName(), UnitLabel, unit.UID, unit.GetName(), reason, orderName, orderUID},
            false, severity);
        return false;
    };
    if (!group) return refuse("can't find his putative parent group ", host.DebugMode);
    if (group->StartSubSpace != unit.SubSpace)
        return refuse("can't be attached to group, not the same SubSpace", 0);
    if (group->IsFull()) return refuse("can't be attached to group, source group is full", 0);

    // The stack is the one the faction's look-up finds under its UID (see
    // TGroupsByUID): a unit of that faction, out of every stack, is bound to
    // it as SetParentGroupUID would bind it, without searching the faction.
    if (!unit.GetParentGroup() && group->UID >= 0 && unit.GetFaction() == &world)
        unit.Bind(group);
    else
        unit.SetParentGroupUID(group->UID);
    const bool added = group->AddUnit(entry.Owned, 2);
    if (!added) return refuse("can't be attached to group, source group is full", 0);
    unit.Name = ordered.Name;
    unit.MergeHistory = ordered.MergeHistory;
    unit.LdrFormationName = ordered.LdrFormationName;
    // The commander of a GHQ unit is its appointed leader, judged on the
    // unit's own designation before the order's replaces it; under the
    // strict chain of command a unit without a GHQ element carries none.
    if (const TSubUnit* leader = unit.IsGHQ() ? unit.GetLeader() : nullptr)
        unit.AppointedLeader = leader->UID;
    else if (!unit.HasGHQElement() && USettings::rulCommandChain == 2)
        unit.AppointedLeader = -1;
    unit.GHQName = ordered.GHQName;
    unit.HQName = ordered.HQName;
    unit.FormationLevel = ordered.FormationLevel;
    EmptyIntoPool(intake, unit);
    MoveElements(intake, world, ordered, unit);
    return true;
}

// Step 3 of the unit intake, for a unit still in limbo: freed when claims
// emptied it or its recruitment was cancelled; else back into its stack, or
// into a new one in that stack's region.
void SettleLimbo(TIntake& intake, TLimboEntry& entry, TFactions& factions, TFactions& orders) {
    TUnit& unit = *entry.Unit;
    TFaction* world = factions.GetFactionByUID(unit.FactionUID, false);
    TFaction* order = orders.GetFactionByUID(unit.FactionUID, false);
    const bool cancelled = unit.AwaitingPayment == 1 && order && !order->GetUnitByUID(unit.UID, true);
    if (!world || unit.Count() == 0 || cancelled) {
        EmptyIntoPool(intake, unit);
        entry.Owned.reset();
        return;
    }
    TGroup* group = world->GetGroupByUID(entry.GroupUID, true);
    if (group && (group->IsFull() || group->StartSubSpace != entry.RegionUID)) group = nullptr;
    if (!group) {
        group = world->CreateGroup(entry.RegionUID, -2, "_genName", unit.GetKind(), 0, false, 1);
        if (!group) {
            EmptyIntoPool(intake, unit);
            entry.Owned.reset();
            return;
        }
        THost::Log({"Faction", world->GetName(), UnitLabel, unit.UID, unit.GetName(),
                    "returned from limbo into a new group in region:", entry.RegionUID,
                    RegionName(world, entry.RegionUID), "GroupName:", group->UID, group->GetName()});
    }
    unit.SubSpace = entry.RegionUID;
    unit.SetParentGroupUID(group->UID);
    if (!group->AddUnit(entry.Owned, 2)) {
        EmptyIntoPool(intake, unit);
        entry.Owned.reset();
    }
}

// A new world unit of the order unit in the stack, with its settings and
// elements.
TUnit* CreateFromOrder(TIntake& intake, TFaction& world, TGroup& group, TUnit& ordered) {
    // A unit raised this turn is one more of its type, as the player's
    // raising counts it: the force pool must have room for it beside every
    // unit of the faction placed so far, those raised before it included.
    if (ordered.AwaitingPayment == 1) {
        world.RecountUnitDefs();
        if (!world.HasForcePoolRoom(ordered.UnitType)) {
            const TUnitDef* def = ordered.GetUnitDef();
            RefuseRaise(world, ordered.UID, ordered.Name,
                        {"beyond the force pool of its unit type, refused:", ordered.UnitType,
                         def ? def->Name : std::string()});
            return nullptr;
        }
    }
    const bool suspended = group.SuspendUpdate;
    group.SuspendUpdate = true;
    TUnit* unit = group.CreateUnit(ordered.UnitType, -2, 4, ordered.Name);
    group.SuspendUpdate = suspended;
    if (!unit) {
        THost::Log({"Faction", world.GetName(), UnitLabel, ordered.UID, ordered.Name,
                    "can't be created in group", group.UID, group.GetName()},
                   false, 1);
        return nullptr;
    }
    intake.CreatedUnits.insert(unit);
    unit->CopyFrom(ordered);
    MoveElements(intake, world, ordered, *unit);
    return unit;
}

// Step 4 of the unit intake for one order faction: units the player formed.
void CreateFormedUnits(TIntake& intake, TFaction& order, TFaction& world) {
    const TUnitsByUID known(world);
    for (int32_t g = order.Count() - 1; g >= 0; --g)
        for (int32_t u = order.Get(g)->Count() - 1; u >= 0; --u) {
            TUnit* ordered = order.Get(g)->GetUnit(u);
            if (known.Find(ordered->UID))
                intake.NewUnits.erase(ordered);
            else
                intake.NewUnits.insert(ordered);
        }
    for (int32_t g = order.Count() - 1; g >= 0; --g) {
        TGroup* stack = order.Get(g);
        bool lastHandled = true;
        while (lastHandled) {
            lastHandled = false;
            for (int32_t u = stack->Count() - 1; u >= 0; --u) {
                TUnit* ordered = stack->GetUnit(u);
                lastHandled = ordered->Count() > 0 && intake.NewUnits.count(ordered) > 0;
                if (!lastHandled) continue;
                // Handled once: a unit that could not be made is not tried again.
                intake.NewUnits.erase(ordered);
                TGroup* orderGroup = order.GetGroupByUID(ordered->ParentGroupUID, false);
                if (!orderGroup) continue;
                TUnit* anchor = nullptr;
                for (int32_t k = 0; k < orderGroup->Count() && !anchor; ++k)
                    anchor = known.Find(orderGroup->GetUnit(k)->UID);
                if (anchor) {
                    if (TGroup* group = world.GetGroupByUID(anchor->ParentGroupUID, false))
                        CreateFromOrder(intake, world, *group, *ordered);
                    continue;
                }
                TGroup* group = world.CreateGroup(orderGroup->StartSubSpace, -2, orderGroup->GetName(),
                                                  orderGroup->GetKind(), 0, false, orderGroup->Posture);
                if (!group) continue;
                group->CopyOrdersFrom(*orderGroup);
                group->SuspendUpdate = true;
                for (int32_t k = 0; k < orderGroup->Count(); ++k) {
                    intake.NewUnits.erase(orderGroup->GetUnit(k));
                    CreateFromOrder(intake, world, *group, *orderGroup->GetUnit(k));
                }
                group->SuspendUpdate = false;
                group->Update(4);
            }
        }
    }
}

// The end of step 4: elements nobody claimed and units left without any go.
void FreeUnclaimed(TIntake& intake, TFactions& factions) {
    for (auto& [faction, known] : intake.Elements)
        for (auto& [uid, entry] : known)
            entry.Pooled.reset();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction* faction = factions.Get(f);
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->Get(g);
            for (int32_t u = group->Count() - 1; u >= 0; --u)
                if (group->GetUnit(u)->Count() == 0) group->DeleteUnit(group->GetUnit(u), false);
        }
    }
    intake.Limbo.clear();
}

// Step 8.1: the faction takes the player's settings of the order faction.
void TakeFactionSettings(TFaction& world, TFaction& order) {
    world.RequestedActorsSlot = order.RequestedActorsSlot;
    world.RequestedActors.UnSerialize(world.RequestedActorsSlot, true);
    world.SellOffersSlot = order.SellOffersSlot;
    world.SellOffers.UnSerialize(world.SellOffersSlot);
    world.BuyRequestsSlot = order.BuyRequestsSlot;
    world.BuyRequests.UnSerialize(world.BuyRequestsSlot);
    world.UpdateRightsLists();
    const std::pair<std::string TFaction::*, TDoubleList*> pairs[] = {
        {&TFaction::MinistryAllocsSlot, &world.GetMinistryAllocs()},
        {&TFaction::MarketSharesSlot, &world.MarketShares},
        {&TFaction::OrderPairsSlot, &world.OrderPairs},
        {&TFaction::ConversionPercsSlot, &world.ConversionPercs},
        {&TFaction::OrderPairs2Slot, &world.OrderPairs2},
    };
    for (const auto& [slot, list] : pairs) {
        world.*slot = order.*slot;
        list->UnSerialize(world.*slot, true);
    }
    world.QueuedDecisionsSlot = order.QueuedDecisionsSlot;
    world.QueuedDecisions.UnSerialize(world.QueuedDecisionsSlot, true);
    world.AIGuideSlot = order.AIGuideSlot;
    world.AIGuide->UnSerialize(world.AIGuideSlot);
    world.ProposalsSlot = order.ProposalsSlot;
    world.DiploProposals->UnSerialize(world.ProposalsSlot);
    world.RequestsSlot = order.RequestsSlot;
    world.DiploRequests->UnSerialize(world.RequestsSlot);
}

// The full recalculation of every stack of the faction, last first. Its path
// check costs each stack's path as the movement does: while the stacks are
// recalculated nothing a step cost reads outside them changes (no region
// changes owner, structures, blocks or weather, no relation changes), so
// units of one profile share their step costs as they do while the stacks
// move. The kept steps stand for this faction's recalculation only: none is
// read before or after it.
void RecalcGroupsSharingSteps(THost& host, TFaction& faction) {
    struct TSharing {
        THost& Host;
        bool Was;
        explicit TSharing(THost& h) : Host(h), Was(h.MovingGroups) {
            Host.StepCostsMayHaveChanged();
            Host.MovingGroups = true;
        }
        ~TSharing() {
            Host.MovingGroups = Was;
            Host.StepCostsMayHaveChanged();
        }
    } sharing{host};
    for (int32_t g = faction.Count() - 1; g >= 0; --g)
        faction.Get(g)->Update(4);
}

// Steps 8.2 to 8.5 for one stack of the faction.
void RefreshGroupFlags(TIntake& intake, TFaction& faction, TGroup& group, TGameSim& sim, std::string& step) {
    const std::string label = "Updating units flags|" + std::to_string(group.UID) + " |" + group.GetName();
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        // Composed in place: the text's room is reused from unit to unit.
        step.assign(label).append("|").append(std::to_string(unit->UID)).append(" |").append(unit->GetName());
        unit->HideOverride = 0;
        unit->SnapshotCohesion();
        unit->CheckLeaderConsistency();
        unit->ClearMoveCostCache();
        if (unit->FormationLevel > 3 || (unit->FormationLevel != 0 && unit->Count() == 1))
            unit->FormationLevel = 0;
        if (unit->LeaderOrderRegion != -1) unit->Activated = 0;
        intake.CreatedUnits.erase(unit);
    }
    step.assign(label).append("|Posture");
    group.CheckPosture();
    group.InitialPosture = group.Posture;
    if (group.Sentry == 1) group.SetSentry(0);
    if (group.Sentry == 999 && group.GetCohesionPercent() > 90 && group.GetAverageHitsPercent(false) > 90)
        group.SetSentry(0);
    step.assign(label).append("|Retreat");
    group.Retreating = false;
    if (group.InCity == 1 && (group.HasMoveOrder() || group.Posture == 0)) {
        const TRegion* record = group.pStartRegion();
        if (record && record->Besieged && !group.IsEmbarking()) group.SetPosture(0);
        group.SetInCity(0);
    }
    if (group.InCity == 1 && !(sim.RegionCmns() && sim.RegionCmns()->HasCityScape(group.StartSubSpace)))
        group.SetInCity(0);
    if (group.LinkGroupUID != -1) {
        TGroup* partner = faction.GetGroupByUID(group.LinkGroupUID, true);
        if (!partner || partner->GetKind() == group.GetKind()) group.LinkGroupUID = -1;
    }
}

} // namespace

// ---- Structures and regions ---------------------------------------------------------------

namespace {

// A structure ordered this turn: tested, paid and added to the world
// faction's record of the region, or logged with the reason it is not.
void BuildOrderedStructure(THost& host, TFaction& order, TFaction& world, int32_t regionUID,
                           const TStructure& ordered) {
    TGameSim* game = host.GameSim;
    // An order file is outside data: a definition UID the module lacks is
    // refused here, before any look-up of it.
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    const int32_t defUID = ordered.DefUID;
    const TStrucDef* def = defs && defUID >= 0 && defUID < defs->Count() ? defs->Item(defUID) : nullptr;
    TRegionCmn* common = game->RegionCmns()->Fetch(regionUID);
    const std::string regionName = common ? common->Name : std::string();
    const int32_t code =
        def ? world.CanBuildStructure(regionUID, const_cast<TStructure*>(&ordered), def, true, true) : -1;
    if (code != 0) {
        THost::Log({"Faction", order.GetName(), "Region", regionName, "Unable to create a structure, error message:",
                    ULocalize::Localize(TFaction::GetBuildReasonKey(code, false))},
                   false, host.DebugMode);
        return;
    }
    TAssetRec cost;
    world.GetStrucCost(def->UID, regionUID, false, cost);
    if (!world.CanChangeAssets(cost, 0)) {
        THost::Log({"Faction", order.GetName(), "Region", regionName, ULocalize::Localize("strNotEnoughAssetStruc")});
        return;
    }
    TRegion* record = world.GetRegions().Fetch(regionUID, true);
    std::unique_ptr<TStructure> copy = TStructure::CreateCopy(ordered);
    if (!record || !copy || !record->AddStructure(copy)) return;
    game->RegionCmns()->Update(regionUID, 16);
    world.PayAssets(cost, 0, false);
    THost::Log({"Faction", order.GetName(), ", in region", regionName, "Building new structure:", def->Name});
    world.GetGameEvents().MakeStrucStartedEvent(regionUID, def->Name);
}

} // namespace

bool THost::CheckStructures() {
    return PhaseFrame("CheckStructures", [this] {
        if (!GameSim) return;
        TFactions& factions = *GameSim->Factions();
        for (int32_t o = 0; o < OrderFactions->Count(); ++o) {
            TFaction* order = OrderFactions->Get(o);
            TFaction* world = WorldFactionOf(*this, factions, *order);
            if (!world) continue;
            // The world faction's structures by UID, as TFaction::GetStructureByUID
            // finds them (the first in region order): the phase only renames
            // and switches them, and a region record it makes holds none.
            std::unordered_map<int32_t, TStructure*> worldStructures;
            TListRegions& worldRecords = world->GetRegions();
            for (int32_t r = 0; r < worldRecords.Count(); ++r) {
                const TStructures& held = worldRecords.Get(r)->GetStructures();
                for (int32_t s = 0; s < held.Count(); ++s)
                    worldStructures.emplace(held.Get(s)->UID, held.Get(s));
            }
            const auto worldStructure = [&worldStructures](int32_t uid) -> TStructure* {
                const auto it = worldStructures.find(uid);
                return it == worldStructures.end() ? nullptr : it->second;
            };
            TListRegions& records = order->GetRegions();
            for (int32_t r = 0; r < records.Count(); ++r) {
                TRegion* ordered = records.Get(r);
                TStructures& structures = ordered->GetStructures();
                if (!world->GetRegions().Fetch(ordered->UID, true)) {
                    Log({"Faction", order->GetName(), "Unable to create region", ordered->UID}, false,
                        DebugMode);
                    continue;
                }
                for (int32_t s = 0; s < structures.Count(); ++s)
                    if (!worldStructure(structures.Get(s)->UID))
                        structures.Get(s)->UID = UGlobProc::MakeSystemUID(-2);
                while (structures.Count() > 0) {
                    TStructure* structure = structures.Get(0);
                    if (TStructure* target = worldStructure(structure->UID)) {
                        target->Name = structure->Name;
                        target->UpdateActive(structure->Active != 0);
                        // Requests outside their ranges ask for nothing.
                        const int32_t upgrade = structure->UpgradeRequest;
                        target->UpgradeRequest = upgrade >= 0 && upgrade <= 2 ? upgrade : 0;
                        target->DestroyRequest = structure->DestroyRequest == 1 ? 1 : 0;
                    }
                    else
                        BuildOrderedStructure(*this, *order, *world, ordered->UID, *structure);
                    structures.Remove(structure);
                }
            }
        }
    });
}

bool THost::CheckRegions() {
    // The closing line comes before the message pump.
    Log({"Starting CheckRegions"});
    const bool done = UProfiler::GuardedCall(
        "THost.CheckRegions",
        [this] {
            if (!GameSim) return;
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TListRegions& records = factions.Get(f)->GetRegions();
                for (int32_t r = 0; r < records.Count(); ++r)
                    records.Get(r)->PrevControl = -1;
            }
        },
        2);
    if (!done) return false;
    Log({"Ending CheckRegions"});
    ProcessMessages();
    return true;
}

// ---- Stacks and units ---------------------------------------------------------------------

bool THost::CheckGroups() {
    return PhaseFrame("CheckGroups", [this] {
        if (!GameSim) return;
        TFactions& factions = *GameSim->Factions();
        Intake = std::make_shared<TOrderIntake>();
        TakeUnitsIntoLimbo(*this, *Intake, factions);
        for (int32_t o = 0; o < OrderFactions->Count(); ++o) {
            TFaction* order = OrderFactions->Get(o);
            TFaction* world = WorldFactionOf(*this, factions, *order);
            if (!world) continue;
            MatchGroups(*this, *order, *world);
        }
    });
}

bool THost::CheckUnits() {
    std::string step;
    return PhaseFrame(
        "CheckUnits",
        [this, &step] {
            if (!GameSim) return;
            TGameSim& sim = *GameSim;
            TFactions& factions = *sim.Factions();
            // Without the stack intake every unit is still where it was.
            if (!Intake) Intake = std::make_shared<TOrderIntake>();
            TOrderIntake& intake = *Intake;

            step = "Back from limbo";
            // The order units of each faction UID (of every order faction of it).
            std::map<int32_t, TUnitsByUID> orderUnits;
            for (int32_t o = 0; o < OrderFactions->Count(); ++o) {
                TFaction* order = OrderFactions->Get(o);
                orderUnits[order->UID].Add(*order);
            }
            for (auto& [uid, units] : orderUnits)
                units.Sort();
            {
                // Placing units gains, loses and reorders no stack of any faction.
                TGroupsByUID groups;
                for (size_t i = 0; i < intake.Limbo.size(); ++i) {
                    TLimboEntry& entry = intake.Limbo[i];
                    TFaction* world = factions.GetFactionByUID(entry.Unit->FactionUID, true);
                    if (!world) continue;
                    TFaction* order = OrderFactions->GetFactionByUID(world->UID, false);
                    const auto units = orderUnits.find(world->UID);
                    const TUnitsByUID* ordered = units == orderUnits.end() ? nullptr : &units->second;
                    PlaceFromOrders(*this, intake, entry, ordered, groups, *world, order);
                }
            }

            Log({"Cleaning units"});
            for (TLimboEntry& entry : intake.Limbo)
                if (entry.Owned) SettleLimbo(intake, entry, factions, *OrderFactions);
            LimboUnits.clear();
            TRegionCmns* commons = sim.RegionCmns();
            struct TResume {
                TRegionCmns* Commons;
                ~TResume() {
                    if (Commons) Commons->UpdatesSuspended = false;
                }
            } resume{commons};
            if (commons) commons->UpdatesSuspended = true;
            ProcessMessages();

            step = "Units formed by the players";
            for (int32_t o = 0; o < OrderFactions->Count(); ++o) {
                TFaction* order = OrderFactions->Get(o);
                if (TFaction* world = factions.GetFactionByUID(order->UID, false))
                    CreateFormedUnits(intake, *order, *world);
            }
            FreeUnclaimed(intake, factions);

            ProcessMessages();
            Log({"Updating & cleaning groups"});
            step = "Updating & cleaning groups";
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction* faction = factions.Get(f);
                for (int32_t g = faction->Count() - 1; g >= 0; --g) {
                    TGroup* group = faction->Get(g);
                    if (group->Count() > 0) continue;
                    Log({"Faction", group->FactionUID, "Group", group->GetName(), "is empty, destroyed"});
                    faction->KillGroup(group, false);
                }
                RecalcGroupsSharingSteps(*this, *faction);
            }

            Log({"Updating Factions & units flags"});
            step = "Updating Factions data";
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction* faction = factions.Get(f);
                if (TFaction* order = OrderFactions->GetFactionByUID(faction->UID, false))
                    TakeFactionSettings(*faction, *order);
                for (int32_t g = faction->Count() - 1; g >= 0; --g)
                    RefreshGroupFlags(intake, *faction, *faction->Get(g), sim, step);
            }

            step = "RegionCmns Update";
            if (commons) commons->UpdatesSuspended = false;
            sim.CalcRegionCommons(16);
            // What the intake kept owns nothing the world reads.
            Intake.reset();
        },
        [&step] { return TLogValues{step}; });
}
