// The world root as the controller of the screen: what a press on a display
// element selects, and which model object an element stands for.
#include "turn/UGameSim.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "core/UProfiler.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "shell/UMediaLibrarian.h"
#include "shell/UThing.h"
#include "turn/UHost.h"
#include "ui/UFrontEnd.h"
#include "ui/UGUIWindow.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulComponentManager.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

namespace {

constexpr int32_t SelectSeverityError = 2;
constexpr int32_t SelectSeverityCritical = 3;

// A failed look-up of an element: the line, then the element's values.
void LogElementMiss(const char* where, const char* line, const TGameElt& element) {
    // The values go out in the order that the callers' bracketed texts spell out, UID first and
    // Bitmap last, so a change of the order here needs those texts changed too.
    UProfiler::WriteLog({where, line, element.UID, element.EltType, element.Parent, element.Supar, element.Bitmap},
                        SelectSeverityCritical);
}

// The front end of the kind serves the action (its picker was opened for it).
bool PickerServes(int32_t kindUID, const char* action) {
    // With no front end, or no definition for the kind, the answer is false, and a press during a
    // pick then starts neither a new game nor a load.
    const TFrontEndDef* def = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(kindUID, false) : nullptr;
    return def && def->Action == action;
}

void PlaySelectSound(const char* alias) {
    if (UMediaLibrarian::MediaLibrarian) UMediaLibrarian::MediaLibrarian->PlaySound(alias);
}

// The window of the number refreshes, when it is made.
void UpdateWindow(int32_t slot) {
    // The manager or the window may be absent; the refresh is then skipped and the selection
    // stands.
    if (TZulComponentManager* manager = UZulComponentManager::ZulComponentManager)
        if (TGUIWindow* window = manager->Window(slot)) window->Update();
}

} // namespace

// ---- Look-ups of game elements --------------------------------------------------------------

TGroup* TGameSim::GetGroupFromGME(const TGameElt& element) const {
    constexpr const char* where = "TGameSim.GetGroupFromGME";
    // A group element carries its faction in Parent and its own number in UID: Parent 4 with UID
    // 120 means group 120 of faction 4. Supar, which names the faction for the other kinds below,
    // is not read here.
    TFaction* faction = Factions()->GetFactionByUID(element.Parent, false);
    if (!faction) {
        LogElementMiss(where, "Faction not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
        return nullptr;
    }
    TGroup* group = faction->GetGroupByUID(element.UID, true);
    if (!group) LogElementMiss(where, "Group definition not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
    return group;
}

// A unit lies one level deeper than a group, so the faction moves to Supar and Parent names the
// group. The chain is walked from the top, and the log line tells which level broke. Callers must
// test for null.
TUnit* TGameSim::GetUnitFromGME(const TGameElt& element) const {
    constexpr const char* where = "TGameSim.GetUnitFromGME";
    TFaction* faction = Factions()->GetFactionByUID(element.Supar, false);
    if (!faction) {
        LogElementMiss(where, "Faction not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
        return nullptr;
    }
    TGroup* group = faction->GetGroupByUID(element.Parent, true);
    if (!group) {
        LogElementMiss(where, "Group definition not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
        return nullptr;
    }
    TUnit* unit = group->GetUnitByUID(element.UID, true);
    if (!unit) LogElementMiss(where, "Unit definition not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
    return unit;
}

TSubUnit* TGameSim::GetSubUnitFromGME(const TGameElt& element) const {
    constexpr const char* where = "TGameSim.GetSubUnitFromGME";
    TFaction* faction = Factions()->GetFactionByUID(element.Supar, false);
    if (!faction) {
        LogElementMiss(where, "Faction not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
        return nullptr;
    }
    // Parent is the unit here and the element has no field left for the group, so the faction is
    // asked for the unit directly.
    TUnit* unit = faction->GetUnitByUID(element.Parent, true);
    TSubUnit* subUnit = nullptr;
    if (unit)
        for (int32_t i = 0; i < unit->Count() && !subUnit; ++i)
            if (unit->Get(i)->UID == element.UID) subUnit = unit->Get(i);
    // A missing unit and a missing sub-unit both end in this one line; the logged Parent and UID
    // are needed to tell them apart.
    if (!subUnit) LogElementMiss(where, "Unit definition not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
    return subUnit;
}

// Parent and UID are positions in the global lists here, not numbers to search for. The faction
// and the unit definition must exist, but the model itself is taken by UID alone.
TModel* TGameSim::GetModelFromGME(const TGameElt& element) const {
    // Its misses are logged under the element look-up's name.
    constexpr const char* where = "TGameSim.GetSubUnitFromGME";
    if (!Factions()->GetFactionByUID(element.Supar, false)) {
        LogElementMiss(where, "Faction not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
        return nullptr;
    }
    const TUnitDef* unitDef = UUnitDef::ListUnitDefs && element.Parent >= 0 &&
                                      element.Parent < UUnitDef::ListUnitDefs->Count()
                                  ? UUnitDef::ListUnitDefs->Get(element.Parent)
                                  : nullptr;
    // The range is tested before the access: with 40 models, UID 39 gives the last one, while 40
    // or -1 gives null and a log line.
    TModel* model = unitDef && UModels::Models && element.UID >= 0 && element.UID < UModels::Models->Count()
                        ? UModels::Models->Get(element.UID)
                        : nullptr;
    if (!model) LogElementMiss(where, "Unit definition not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
    return model;
}

// Structures are kept with the common record of their region, so Parent is a region. Supar must
// still name a known faction, or the search is not begun.
TStructure* TGameSim::GetStrucFromGME(const TGameElt& element) const {
    constexpr const char* where = "TGameSim.GetStrucFromGME";
    if (!Factions()->GetFactionByUID(element.Supar, false)) {
        LogElementMiss(where, "Faction not found", element);
        return nullptr;
    }
    const TRegionCmn* common = FRegionCmns ? FRegionCmns->Get(element.Parent) : nullptr;
    TStructure* structure = common ? common->Structures.GetStrucByUID(element.UID, true) : nullptr;
    if (!structure)
        LogElementMiss(where, "Structure definition not found, (GME UID/EltType/Parent/Supar/BmpID):", element);
    return structure;
}

// ---- A press ----------------------------------------------------------------------------------

bool TGameSim::CanSelectGameElt(const TGameElt& element) {
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // This refusal stands before the editor override further down, so Editor or All AI mode cannot
    // select during host processing or a replay.
    if ((Host() && Host()->Processing) || states.IsInState(stReplay)) return false;
    const std::string& kind = element.EltType;
    const int32_t player = CurrentFaction ? CurrentFaction->UID : -1;
    // A kind that has no branch below stays selectable.
    bool result = true;
    if (kind == "{Group}") {
        if (ModalFrontEnd != -1)
            result = false;
        else if (element.Parent != player) {
            // A foreign stack can be selected when the player gets intelligence from its owner.
            // For player 2, a group with Parent 2 passes at once, while one with Parent 5 needs
            // GetsIntelFrom to agree; an unknown owner refuses.
            const TFaction* owner = Factions()->GetFactionByUID(element.Parent, false);
            result = CurrentFaction && owner && CurrentFaction->GetsIntelFrom(owner);
        }
    } else if (kind == "{Unit}") {
        // Intelligence is not enough for a unit: it must belong to the player, and no modal front
        // end may be open.
        result = ModalFrontEnd == -1 && element.Supar == player;
    } else if (kind == "{UnitDef}" || kind == "{Structure}") {
        // An owner of -1 is accepted too, so these elements can be selected without belonging to a
        // faction.
        result = element.Supar == player || element.Supar == -1;
    }
    if (result || !(USettings::EditorMode || USettings::AllAI)) return result;
    // From here on a refusal is being overridden. For a group this also makes its owner the
    // current faction, so the check can change whose side is being played; do not call it as a
    // mere query.
    ShowStatusText("Editor/ All AI mode : unauthorized selection overriden", 0, 0);
    if (kind == "{Group}")
        if (TFaction* owner = Factions()->GetFactionByUID(element.Parent, false)) CurrentFaction = owner;
    return true;
}

// The press runs in a lambda, so a bare return in it ends the press but not the method, which
// still hands back result. Such an early end also leaves LastSelectedUID as it was.
int32_t TGameSim::SelectGameElt(TGameElt& element) {
    int32_t result = element.UID;
    UProfiler::GuardedCall("TGameSim.SelectGameElt", [&] {
        TGameStatesHandler& states = UGameStatesHandler::GameStates();
        const std::string& kind = element.EltType;
        const bool ctrl = RenderInfos && RenderInfos->CtrlDown;
        // 1, 2: the pickers.
        if (kind == "{File}" && states.IsInState(stFilePick)) {
            // The pick is stored before the handler runs, so that the handler can already find it.
            PickedElement = element.UID;
            if (PickerServes(UFrontEnd::FILEPICK, "NewGame"))
                OnNewGame_FilePicked();
            else if (PickerServes(UFrontEnd::FILEPICK, "LoadGame"))
                OnLoadGame_FilePicked("");
            if (!CurrentFaction) return;
        } else if (kind == "{Faction}" && states.IsInState(stFactionPick)) {
            PickedElement = element.UID;
            if (PickerServes(UFrontEnd::FACTIONPICK, "NewGame") || PickerServes(UFrontEnd::FACTIONPICK, "LoadGame"))
                OnNewGame_FactionPicked();
            if (!CurrentFaction) return;
        }
        // 3: a city or harbour stands for the stack inside it.
        TGroup* pressed = nullptr;
        bool stack = kind == "{Group}";
        // With Ctrl held the structure itself is pressed, not the stack in it. A structure without
        // an owner or a region skips the search as well.
        if (kind == "{Structure}" && element.Parent >= 0 && element.Supar >= 0 && !ctrl) {
            const TRegionCmn* common = FRegionCmns ? FRegionCmns->Get(element.Parent) : nullptr;
            const TStructure* structure = common ? common->Structures.GetStrucByUID(element.UID, true) : nullptr;
            const bool harbour = structure && structure->IsHarbor();
            // The current faction comes first, so its own stack wins over one of the structure's
            // owner. Once a stack is found the second pass does nothing.
            for (TFaction* faction : {CurrentFaction, Factions()->GetFactionByUID(element.Supar, false)}) {
                TRegion* region = faction ? faction->GetRegions().Fetch(element.Parent, false) : nullptr;
                if (!region || pressed) continue;
                const TListGroups& groups = region->GetGroups();
                for (int32_t i = 0; i < groups.Count() && !pressed; ++i) {
                    TGroup* group = groups.Get(i);
                    // A harbour looks for a fleet in port, any other structure for a group inside
                    // the city; the first match in the region's list is taken.
                    if (harbour ? group->IsNavalInPort() : group->InCity == 1) pressed = group;
                }
            }
            if (pressed) {
                PlaySelectSound("$sndTab");
                stack = true;
            }
        }
        // 4: a stack.
        if (stack) {
            // A stack found through a structure must not be looked up again: the element's Parent
            // is then a region, which GetGroupFromGME would read as a faction.
            if (!pressed) pressed = GetGroupFromGME(element);
            if (!pressed) {
                UProfiler::WriteLog({"TGameSim.SelectGameElt", "Unable to fetch group"}, SelectSeverityError);
                return;
            }
            // Ctrl with a stack already selected steps on to the group that follows it in its
            // faction. The pressed element then only has to resolve to a group; it does not decide
            // which one is selected.
            if (SelGroup && ctrl) {
                TFaction* faction = Factions()->GetFactionByUID(SelGroup->FactionUID, false);
                if (!faction) {
                    UProfiler::WriteLog({"TGameSim.SelectGameElt", "Unable to fetch parent faction"},
                                        SelectSeverityCritical);
                    return;
                }
                SetSelGroup(faction->GetNextGroup(SelGroup));
            } else {
                SetSelGroup(pressed);
            }
            // SelGroup is read back rather than pressed, since the Ctrl step may have chosen
            // another group or none. An empty group leaves no selected unit.
            SelUnit = SelGroup && SelGroup->Count() > 0 ? SelGroup->GetUnit(0) : nullptr;
            result = SelGroup ? SelGroup->UID : result;
        } else if (kind == "{Unit}") {
            // 5: a unit.
            TUnit* unit = GetUnitFromGME(element);
            if (!unit) {
                UProfiler::WriteLog({"TGameSim.SelectGameElt", "Unable to fetch unit"}, SelectSeverityCritical);
                return;
            }
            SelUnit = unit;
            // The current faction is asked first; for a unit of another faction the unit's own
            // parent group serves instead.
            TGroup* group = CurrentFaction ? CurrentFaction->GetGroupByUID(element.Parent, true) : nullptr;
            if (!group) group = unit->GetParentGroup();
            if (!group) {
                UProfiler::WriteLog({"TGameSim.SelectGameElt", "Unable to fetch group"}, SelectSeverityCritical);
                return;
            }
            SetSelGroup(group);
            if (ctrl) {
                // OnMultiSelect is reached only when the unit is in the group now selected.
                if (!SelGroup || !SelGroup->GetUnitByUID(unit->UID, true)) {
                    UProfiler::WriteLog({"TGameSim.SelectGameElt", "Unable to fetch unit"}, SelectSeverityError);
                    return;
                }
                OnMultiSelect(unit->UID);
            } else if (SelUnit && IndexOfSelUnit(SelUnit) < 0) {
                // A plain press on a unit outside the multiple selection replaces that selection
                // with this unit alone. A press on a unit already in it keeps the whole set.
                SelUnits.assign(1, SelUnit);
            }
            if (USettings::inoUseNewWindowsCW) {
                UpdateWindow(wsStackPanel);
                UpdateWindow(wsInspector);
            }
        } else if (kind == "{Message}") {
            // 6: a line of the message list.
            const int32_t line = IndexInSlotFamily(MessageDisplayUIDs, element.UID);
            // A negative line means that the element is not one of the message display slots.
            if (line >= 0 && CurrentFaction) {
                MessageLine = line;
                const TGameEvents& events = CurrentFaction->GetGameEvents();
                // The slot's position is used directly as the event's index, so slots beyond the
                // last event have nothing to show on the map.
                if (line < events.Count()) {
                    const TGameEvent* event = events.Get(line);
                    const int32_t x = event->GetRegionXC(), y = event->GetRegionYC();
                    // Bounds that differ from the default limit the jump, and their edges are
                    // excluded: with X1 10 and X2 20, x from 11 to 19 moves the view, but 10 and
                    // 20 do not. A negative x leaves the view where it is.
                    const bool bounded = !(MapBounds == DefaultMapBounds());
                    if (x >= 0 && (!bounded || (x > MapBounds.X1 && x < MapBounds.X2 && y > MapBounds.Y1 &&
                                                y < MapBounds.Y2))) {
                        MapViewX = x;
                        MapViewY = y;
                    }
                }
                // A second press on the line opens the message (with the
                // message windows).
            }
        }
        // 7: an element or a model for the model detail comes with the model
        // detail window.
        // 8.
        LastSelectedUID = element.UID;
    });
    // For a stack this is the group's UID, also when a city was pressed, while LastSelectedUID
    // then holds the UID of the city element.
    return result;
}
