// The world root as the controller of the screen's clicks: the display
// state of every front-end button, the click dispatcher and the button
// tooltip.
#include "turn/UGameSim.h"

#include "core/UFileParser.h"
#include "core/UGameRecords.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UButtonDefs.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UEconomy.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UHost.h"
#include "turn/UMediaLink.h"
#include "ui/UFrontEnd.h"
#include "ui/UGUIWindow.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulComponentManager.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <iterator>

namespace {

// The front end serves the action (a picker opened for it).
bool Serves(int32_t frontEndUID, const char* action) {
    const TFrontEnd* frontEnds = UFrontEnd::FrontEnd;
    const TFrontEndDef* def = frontEnds ? frontEnds->GetFEDByUID(frontEndUID, false) : nullptr;
    return def && def->Action == action;
}

} // namespace

// The result is 0 for a button held down or an option switched on, 1 for one at rest, 2 for one
// under the pointer, and 3 or 4 for one that DispatchButton and ExportButtonToolTip both ignore. A
// UID that is no button is logged, so the callers here settle that with ClickedButton first. Where
// a branch returns directly, the pointer step at the end is skipped and hovering changes nothing.
uint8_t TGameSim::GetBtnState(int32_t uid) const {
    // 1: a button of the interface.
    if (uid < 0) {
        UProfiler::WriteLog({"TGameSim.GetBtnState", "Erroneous Button UID"}, 3);
        return 3;
    }
    const TListButtons* buttons = UButtonDefs::ListButtons;
    const TButtonDef* button = buttons && buttons->IsButton(uid) ? buttons->Fetch(uid) : nullptr;
    if (!button) {
        UProfiler::WriteLog({"TGameSim.GetBtnState", "Not a Button (UID):", uid}, 3);
        return 3;
    }
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const std::string& action = button->UpAction;
    const TFrontEndDef* parent = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(button->Parent, false) : nullptr;
    // 2: the ledger's scroll buttons serve its forces list alone.
    const bool scrollLeft = action == "ScrollLeft", scrollRight = action == "ScrollRight";
    if (states.IsInState(stLedger) && button->Parent == UFrontEnd::LEDGER && (scrollLeft || scrollRight) &&
        LedgerPage != USettings::ledForcesList)
        return 4;
    // 3: by the action.
    uint8_t state = 1;
    if (scrollLeft) {
        if (parent && parent->ScrollPos == 0) state = 3;
    } else if (scrollRight) {
        // Refused once the last item is in view: with 25 items and a capacity of 10, position 15
        // gives 15 + 10 - 25 = 0 and state 3, while position 14 gives -1 and the button still
        // works.
        if (parent && parent->ScrollPos + parent->Capacity - parent->ItemCount >= 0) state = 3;
    } else if (action == "SeeAIFiles") {
        if (!Serves(UFrontEnd::FILEPICK, "LoadGame")) return 4;
        return ShowAIFiles ? 0 : 1;
    } else if (action == "InternetGame") {
        return 4;
    } else if (action == "EnterCode") {
        if (!Serves(UFrontEnd::FILEPICK, "LoadGame") || !MultiplayerGame) return 4;
        return states.IsInState(stEnterCode) ? 0 : 1;
    } else if (action == "PolMiniMapClick") {
        // The political overlays (5 and 6) are not shown yet.
        return 4;
    } else if (action == "MiniMapClick") {
        return 1;
    } else {
        // While a modal front end is open, a button of another parent gets 3; a ModalFrontEnd of
        // -1 means that none is open. The actions named in the branches above are decided before
        // this test and do not depend on it.
        if (ModalFrontEnd != -1 && button->Parent != ModalFrontEnd) return 3;
        if (action == "SeeTutoFiles") {
            if (Serves(button->Parent, "Replay")) return 4;
            return ShowTutorialFiles ? 0 : 1;
        }
    }
    // 4: the pointer on it, and pressed.
    if (state != 3 && uid == HoverUID) state = uid == PressUID ? 0 : 2;
    return state;
}

// ---- The click dispatcher ----------------------------------------------------------------------

namespace {

constexpr int32_t ClickSeverityError = 2;
// The keys of a shift set, and Alt alone among them.
constexpr uint8_t ClickShiftKeys = 1 | 2 | 4, ClickAlt = 2;
// The text-entry purposes the dispatcher validates.
constexpr uint8_t EditDeleteGame = 3, EditSaveName = 4, EditRevertGame = 6, EditNewGameName = 8,
                  EditStackRename = 9, EditStackTabRename = 10;
// The pictures of a stack's tab on the map.
const char* const StackTabPictures[] = {"GroupTab.png",        "GroupTabOn.png",       "GroupTab_Army.png",
                                        "GroupTab_ArmyOn.png", "GroupTab_Corps.png", "GroupTab_CorpsOn.png"};

// The whole file name has to match, case included. A new tab picture must be added to the table,
// or the right click and the Alt-click on such a tab are not recognised.
bool IsStackTab(const std::string& picture) {
    for (const char* tab : StackTabPictures)
        if (picture == tab) return true;
    return false;
}

void ClickAlias(const char* alias) { UMediaLink::Media().PlaySound(alias); }

// A button's "ClickSound": the number it reads as (0 for a text that is no
// number); -1 plays nothing.
void ClickSound(const TButtonDef& button) {
    int32_t sound = 0;
    ZUProcUtils::TryStrToIntDef(button.ClickSound, sound, 0);
    if (sound != -1) UMediaLink::Media().PlaySoundIndex(sound);
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

void LogClickFault(const char* line) { UProfiler::WriteLog({"TGameSim.DispatchEvent", line}, ClickSeverityError); }

} // namespace

// Null is a normal answer: the same UID may belong to a structure, a list row or a unit, which
// DispatchEvent looks for in steps of their own.
const TButtonDef* TGameSim::ClickedButton(int32_t uid) const {
    // A UID below 0 is never a button; asked quietly.
    const TListButtons* buttons = UButtonDefs::ListButtons;
    return uid >= 0 && buttons && buttons->IsButton(uid) ? buttons->Fetch(uid) : nullptr;
}

void TGameSim::CentreMapOn(int32_t regionUID) {
    const TRegionDef* def = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(regionUID) : nullptr;
    if (!def) return;
    MapViewX = def->XC;
    MapViewY = def->YC;
}

// Works through numbered steps in a fixed order, and a step ends the click only where it returns.
// A row of the recruit list, for example, sets SelUnitDef and still passes through the later
// steps, while a row of the selected group hands its unit to OnMultiSelect and stops. One UID is
// tried as a structure, a list slot, a unit and a button, so moving a step can change which
// meaning wins.
void TGameSim::DispatchEvent(int32_t uid) {
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const TButtonDef* button = ClickedButton(uid);
    const bool left = ClickButton == 0, right = ClickButton == 1;
    const bool ctrl = RenderInfos && RenderInfos->CtrlDown;

    // 1: while a turn is hosted only the cancel and battle-log buttons act.
    if (Host() && Host()->Processing) {
        if (!button) return;
        if (button->UpAction == "CancelAction" || button->UpAction == "ToBattleLog") {
            if (button->UpAction == "ToBattleLog") states.ToState(stBattleLog);
            ClickSound(*button);
        }
        return;
    }

    // 2: a structure of the map.
    TStructure* structure = FindVisibleStructure(uid);

    // 3: a row of a list.
    const int32_t row = IndexInSlotFamily(RowSlots(), uid);
    if (row >= 0) {
        ClickAlias("$sndTick");
        // The screen and its SubMode decide what a row stands for: in the military screen a unit
        // type to recruit or a unit of the selected group, in the economy a structure, in
        // diplomacy, colonial and social a decision. A row past the end of its list is logged and
        // ends the click.
        if (states.IsInState(stMilitary)) {
            if (states.SubMode) {
                if (row >= RecruitList.GetCount()) return LogClickFault("Erroneous logic for UnitWidgetSelect");
                const int32_t type = RecruitList.Keys.GetValue(row);
                SelUnitDef = UUnitDef::ListUnitDefs && type >= 0 && type < UUnitDef::ListUnitDefs->Count()
                                 ? UUnitDef::ListUnitDefs->Get(type)
                                 : nullptr;
            } else {
                if (!SelGroup || row >= SelGroup->Count()) return LogClickFault("Erroneous logic for OnMultiSelect");
                OnMultiSelect(SelGroup->GetUnit(row)->UID);
                return;
            }
        } else if (states.IsInState(stEconomy) && states.SubMode) {
            if (row >= int32_t(ShownStructures.size())) return LogClickFault("Erroneous logic for WidgetSelect");
            SetSelStructure(ShownStructures[size_t(row)]);
        } else if ((states.IsInState(stDiplomacy) || states.IsInState(stColonial) || states.IsInState(stSocial)) &&
                   states.SubMode) {
            if (row >= DecisionList.Count()) return LogClickFault("Erroneous logic for WidgetSelect");
            const int32_t decision = DecisionList.GetValue(row);
            SetSelDecision(RgnDecisionDefs() && decision >= 0 && decision < RgnDecisionDefs()->Count()
                               ? RgnDecisionDefs()->Get(decision)
                               : nullptr);
        }
    }

    // 4: the region's structure panel.
    if (states.IsInState(stEconomy) && SelRegion && DispatchStructurePanel(uid, row, left)) return;

    // 5, 6: a structure of the map.
    if (structure && left) {
        // Kind, Ctrl and screen pick the outcome. A plain click on a fort, depot, city or harbor
        // outside the military screen only switches to that screen. A plain click on a fort or
        // depot within it does nothing here. What is left, such as a Ctrl-click on a fort or a
        // plain click on a city in the military screen, goes on to the selection.
        const int32_t kind = structure->GetKind();
        const bool fortOrDepot = kind == skFort || kind == skDepot;
        if ((fortOrDepot || kind == skCity || kind == skHarbor) && !ctrl && !states.IsInState(stMilitary)) {
            states.ToState(stMilitary);
        } else if (!(fortOrDepot && !ctrl && states.IsInState(stMilitary))) {
            const bool economy = states.IsInState(stEconomy);
            // With nothing selected yet, the economy screen is opened before the structure is
            // selected. In the economy screen a new structure replaces the old one only outside
            // SubMode. Elsewhere the selection comes first, and the switch is held back while
            // messages are shown. Both switches need rulEconomyMode above 1.
            if (!SelStructure) {
                if (!economy && USettings::rulEconomyMode > 1) states.ToState(stEconomy);
                SetSelStructure(structure);
            } else if (economy) {
                if (structure != SelStructure && !states.SubMode) SetSelStructure(structure);
            } else {
                SetSelStructure(structure);
                if (USettings::rulEconomyMode > 1 && !states.ShowsMessages()) states.ToState(stEconomy);
            }
            // The region under the pointer is selected along with the structure, and also when
            // SubMode kept the earlier structure selected.
            if (CurrentFaction && CursorRegion != -1) SetSelRegion(CurrentFaction->GetRegions().Fetch(CursorRegion, true));
        }
    } else if (structure && right && states.IsInState(stEconomy) && !states.SubMode) {
        UnSelectStructure();
    }

    // 7, 8: the world's own buttons.
    if (!DispatchWorldButton(uid)) return;
    // 9: the replay view's controls come with the replay view.
    // 10: the player's flag shows the capital.
    if (uid == FactionFlagUID() && CurrentFaction) {
        if (TRegion* capital = CurrentFaction->GetCapitalRgn(true, false)) {
            CentreMapOn(capital->UID);
            ClickAlias("$sndTick");
            return;
        }
    }
    // 11: a decision queued in the region under the pointer.
    if (right && CursorRegion != -1 && CurrentFaction && CurrentFaction->HasQueuedDecision(CursorRegion))
        UnqueueClickedDecision(IndexInSlotFamily(QueuedDecisionSlots(), uid));
    // 12: a front-end button.
    if (button) DispatchButton(uid, *button);
}

// True means the click is used up and DispatchEvent stops; false lets it go on. Selecting a row
// gives false, so the later steps see that click too, while the strike and upgrade buttons give
// true even when their slot has no structure.
bool TGameSim::DispatchStructurePanel(int32_t uid, int32_t row, bool left) {
    const TFrontEndDef* panel =
        UFrontEnd::FrontEnd && UFrontEnd::ECONWIN != -1 ? UFrontEnd::FrontEnd->GetFEDByUID(UFrontEnd::ECONWIN, false)
                                                        : nullptr;
    const int32_t scroll = panel ? panel->ScrollPos : 0;
    const auto rowStructure = [this, scroll](int32_t index) -> TStructure* {
        const int32_t shown = index - scroll;
        return shown >= 0 && shown < int32_t(ShownStructures.size()) ? ShownStructures[size_t(shown)] : nullptr;
    };
    // 4.1: a row selects its structure.
    if (row >= 0 && !UGameStatesHandler::GameStates().SubMode) {
        if (TStructure* selected = rowStructure(row)) SetSelStructure(selected);
        return false;
    }
    if (!left) return false;
    // 4.2: the strike/reactivate button.
    if (const int32_t active = IndexInSlotFamily(RowActiveSlots(), uid); active >= 0) {
        TStructure* selected = rowStructure(active);
        if (!selected) return true;
        SetSelStructure(selected);
        // A production modifier of 0 blocks the switch in both directions and only shows a
        // message. A structure not yet built is selected and otherwise left alone.
        if (selected->GetProductionModifier() == 0) {
            ShowStatusText(ULocalize::Localize("strStrucNoReactivateStrike"), 0, 0);
            ClickAlias("$sndTick");
        } else if (selected->IsBuilt()) {
            selected->UpdateActive(!selected->IsActive());
            ClickAlias("$sndTick");
        }
        // The demolition order of a structure not started comes with the
        // world commands.
        if (USettings::inoHasZulComponents == 2)
            if (TZulComponentManager* manager = UZulComponentManager::ZulComponentManager)
                if (TGUIWindow* topBar = manager->Window(wsTopBarUpg)) topBar->Update();
        return true;
    }
    // 4.3: the two upgrade buttons.
    int32_t upgrade = IndexInSlotFamily(RowUpgradeSlots(), uid);
    const bool second = upgrade < 0;
    if (second) upgrade = IndexInSlotFamily(RowUpgrade2Slots(), uid);
    if (upgrade < 0) return false;
    TStructure* selected = rowStructure(upgrade);
    if (!selected || !CurrentFaction) return true;
    SetSelStructure(selected);
    // Either upgrade button cancels a pending request, whichever of the two it was: with request 1
    // pending, a click on the second button gives 0, and only another click asks for 2.
    if (selected->UpgradeRequest != 0) {
        selected->UpgradeRequest = 0;
        CurrentFaction->UpdateOverallBalance();
        ClickAlias("$sndTick");
        return true;
    }
    TDoubleList costs;
    if (second)
        CurrentFaction->GetUpgradeCostList2(selected->DefUID, costs);
    else
        CurrentFaction->GetUpgradeCostList1(selected->DefUID, costs);
    TAssetRec cost;
    UEconomy::ListToAssets(costs, cost);
    // The price is tested before the request is set, so a refusal leaves UpgradeRequest at 0. A
    // granted request is followed by UpdateOverallBalance, as a cancelled one is, to keep the
    // balance in step with the requests.
    if (CurrentFaction->CanAffordFromBalance(cost)) {
        selected->UpgradeRequest = second ? 2 : 1;
        CurrentFaction->UpdateOverallBalance();
        ClickAlias("$sndTick");
    } else {
        ShowStatusText("You can't pay for this structure upgrade.", 0, 0);
    }
    return true;
}

// The result tells DispatchEvent whether to go on. True means the flag, queued decision and
// front-end button steps still run, even after a button here has acted; false ends the click. The
// message filters, the unit lines and a right click on a stack tab give false.
bool TGameSim::DispatchWorldButton(int32_t uid) {
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const bool right = ClickButton == 1;
    // 7: the first that matches acts.
    if (uid == CapitalUID()) {
        // The diplomacy window's partner comes with the diplomacy window.
        if (right && states.IsInState(stDiplomacy))
            states.SetSubModeOn(stDiplomacy);
        else
            states.ToState(stDiplomacy);
        return true;
    }
    if (uid == CommercialUID()) return states.ToState(stCommercial), true;
    if (uid == SeaTradeUID()) {
        states.ToState(stSeaTradeBox);
        ClickAlias("$sndToSea");
        return true;
    }
    if (uid == ColonialUID()) return states.ToState(stColonial), true;
    // Posture, special-order, options, filter, yes and ledger-tab buttons
    // come with the world commands.
    for (const std::vector<int32_t>* family : {&PostureSlots(), &SpecOrderSlots(), &OptionSlots(), &BuildFilterSlots(),
                                               &RecruitFilterSlots(), &SubFactionFilterSlots(), &LedgerTabSlots()})
        if (IndexInSlotFamily(*family, uid) >= 0) return true;
    if (uid == YesButtonUID()) return true;
    if (uid == EditOkUID()) {
        ValidateStringEdit();
        return true;
    }

    // 8: the rest of the world's elements.
    const std::pair<int32_t, int32_t*> pages[] = {{RplPrevUID(), &RplPage}, {RplNextUID(), &RplPage},
                                                  {MilPrevUID(), &MilOptionsPage}, {MilNextUID(), &MilOptionsPage},
                                                  {DipPrevUID(), &DipOptionsPage}, {DipNextUID(), &DipOptionsPage}};
    // The table alternates back and forward buttons, so the parity of i gives the direction:
    // RplPrevUID at 0 subtracts 1 from RplPage and RplNextUID at 1 adds 1. New pairs have to keep
    // that order.
    for (size_t i = 0; i < std::size(pages); ++i)
        if (uid == pages[i].first) {
            *pages[i].second += i % 2 == 0 ? -1 : 1;
            return true;
        }
    // Finds the UID in a family and stores its index as the current choice. With toggle set,
    // clicking the current choice clears it: filter 2 clicked twice goes to 2 and then to -1,
    // while sort column 2 clicked twice stays 2. The sound plays in either case.
    const auto pick = [this, uid](const std::vector<int32_t>& family, int32_t& current, bool toggle) {
        const int32_t index = IndexInSlotFamily(family, uid);
        if (index < 0) return false;
        if (index != current)
            current = index;
        else if (toggle)
            current = -1;
        ClickAlias("$sndTab");
        return true;
    };
    if (pick(ForcesColumnSlots(), ForcesSortColumn, false) || pick(ForcesClassSlots(), ForcesClassFilter, true) ||
        pick(Forces2ColumnSlots(), Forces2SortColumn, false) || pick(Forces2FilterSlots(), Forces2Filter, true))
        return true;
    if (uid == Forces2SwitchUID() || uid == ForcesSwitchUID()) {
        // Each view has its own stored scroll position: Forces2SwitchUID restores ForcesScroll and
        // sets ForcesView to -100, ForcesSwitchUID restores Forces2Scroll and sets it to 100.
        // Without a ledger front end the page and the view still change.
        const bool first = uid == Forces2SwitchUID();
        if (TFrontEndDef* ledger =
                UFrontEnd::FrontEnd && UFrontEnd::LEDGER != -1 ? UFrontEnd::FrontEnd->GetFEDByUID(UFrontEnd::LEDGER, false)
                                                               : nullptr)
            ledger->ScrollPos = first ? ForcesScroll : Forces2Scroll;
        LedgerPage = USettings::ledForcesList;
        ForcesView = first ? -100 : 100;
        return true;
    }
    // SelUnit is assigned after SetSelGroup, so the clicked unit stands whatever that call leaves
    // selected. A UID that is not a unit of the current faction falls through to the tests below.
    if (states.IsInState(stLedger) && uid > 1000000 && CurrentFaction)
        if (TUnit* unit = CurrentFaction->GetUnitByUID(uid, true)) {
            TGroup* group = unit->GetParentGroup();
            if (group) CentreMapOn(group->StartSubSpace);
            states.ShowLedger(false);
            SetSelGroup(group);
            SelUnit = unit;
            return true;
        }
    if (states.IsInState(stLedger) && LedgerPage == USettings::ledObjectives && uid >= 0 && URegionDefs::RegionDefs &&
        uid < URegionDefs::RegionDefs->Count()) {
        CentreMapOn(uid);
        states.ShowLedger(false);
        states.ShowEvtWindow(false);
        return true;
    }
    if (const int32_t filter = IndexInSlotFamily(MessageFilterSlots(), uid); filter >= 0) {
        if (TFrontEndDef* messages = UFrontEnd::FrontEnd && UFrontEnd::MESSAGES != -1
                                         ? UFrontEnd::FrontEnd->GetFEDByUID(UFrontEnd::MESSAGES, false)
                                         : nullptr)
            messages->ScrollPos = 0;
        MessageCategory = MessageCategory == filter ? 8 : filter;
        LastSelectedUID = -1;
        ClickAlias("$sndTab");
        return false;
    }
    if (const int32_t line = IndexInSlotFamily(UnitLineSlots(), uid); line >= 0) {
        if (USettings::inoUseNewWindowsCW || !SelGroup) return false;
        const TFrontEndDef* stackWin = UFrontEnd::FrontEnd && UFrontEnd::STACKWIN != -1
                                           ? UFrontEnd::FrontEnd->GetFEDByUID(UFrontEnd::STACKWIN, false)
                                           : nullptr;
        const int32_t index = line + (stackWin ? stackWin->ScrollPos : 0);
        // Stepping through the unit's elements comes with the model detail.
        if (index < SelGroup->Count()) SelUnit = SelGroup->GetUnit(index);
        return false;
    }
    // The tab may belong to another group than the selected one, so the group is looked up by
    // HoverUID within the current faction, and a failed lookup toggles nothing. Some group must be
    // selected all the same.
    if (SelGroup && right && IsStackTab(HoverImage)) {
        TGroup* hovered = SelGroup->UID == HoverUID || !CurrentFaction ? SelGroup
                                                                       : CurrentFaction->GetGroupByUID(HoverUID, true);
        if (hovered) hovered->SetLocked(!hovered->IsLocked());
        return false;
    }
    // Masking with 7 leaves only the three shift keys: a ShiftState of 10 gives 10 & 7 = 2 and
    // passes, while 3 stays 3 and fails because a second key is held. The name goes into the text
    // entry here, and ValidateStringEdit stores it under the purpose set below.
    if (SelGroup && ClickButton == 0 && RenderInfos && (RenderInfos->ShiftState & ClickShiftKeys) == ClickAlt && IsStackTab(HoverImage) && !SelGroup->IsGHQStack()) {
        states.ShowStringEdit(true);
        states.SetEditString(SelGroup->GetName());
        states.EditPurpose = EditStackTabRename;
    }
    return true;
}

void TGameSim::ValidateStringEdit() {
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const std::string text = states.GetEditString();
    switch (states.EditPurpose) {
    case EditDeleteGame:
        DeleteSavedGame(PickedFileIndex);
        break;
    case EditSaveName:
        // Set before RenameSavedGame, which is passed only the index of the file and not the new
        // name.
        SavedGameName = text;
        states.SetEditString("");
        RenameSavedGame(PickedFileIndex);
        states.ShowStringEdit(false);
        break;
    case EditRevertGame:
        RevertSavedGame(PickedFileIndex);
        break;
    case EditNewGameName:
        SavedGameName = text;
        states.SetEditString("");
        states.ShowStringEdit(false);
        states.ToState(stFactionPick);
        break;
    case EditStackRename:
        states.ShowStringEdit(false);
        break;
    case EditStackTabRename:
        // An unchanged name is not written to CustomName, so confirming the proposed text leaves
        // the group as it was. After a change the label is split anew to match.
        if (SelGroup && text != SelGroup->GetName()) {
            SelGroup->CustomName = text;
            SelGroup->SplitNameForLabel();
        }
        states.ShowStringEdit(false);
        break;
    default:
        break;
    }
}

// Callers must have a current faction and a region under the pointer, as neither is tested here. A
// negative index, from a UID in no slot, ends the call quietly.
void TGameSim::UnqueueClickedDecision(int32_t index) {
    TIntList queued;
    std::string text;
    CurrentFaction->GetQueuedDecisions(CursorRegion, &queued, -1, false, text);
    if (index < 0 || index >= queued.Count()) return;
    const int32_t decision = queued.GetValue(index);
    const TRgnDecisionDef* def =
        RgnDecisionDefs() && decision >= 0 && decision < RgnDecisionDefs()->Count() ? RgnDecisionDefs()->Get(decision)
                                                                                     : nullptr;
    const TRegionDef* region = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(CursorRegion) : nullptr;
    const std::vector<std::string> names = {def ? def->Name : std::string(), region ? region->Name : std::string()};
    // A decision queued this turn can be withdrawn freely, an older one only when its definition
    // allows it. In turn 12, one dated 12 goes, and one dated 11 without CanAbortPostRequest stays
    // and shows a message. An unknown definition does not block the removal.
    if (CurrentFaction->GetQueuedDecisionDate(CursorRegion, decision) != CurrentTurn && def &&
        !def->CanAbortPostRequest) {
        ShowStatusText(ULocalize::FormatLoc(ULocalize::Localize("rgd_Msg_DecisionCantRemove"), names), 0, 0);
        return;
    }
    ClickAlias("$sndTick");
    // The decision leaves the queue before the balance and the lookups are worked out again, so
    // that both follow the shorter queue.
    CurrentFaction->UnqueueRegionDecision(CursorRegion, decision);
    CurrentFaction->UpdateOverallBalance();
    CalcDecisionLookups();
    ShowStatusText(ULocalize::FormatLoc(ULocalize::Localize("rgd_Msg_DecisionRemoved"), names), 0, 0);
}

void TGameSim::DispatchButton(int32_t uid, const TButtonDef& button) {
    // The state is worked out again at the moment of the click, so a button in state 3 or 4
    // neither sounds nor acts.
    const uint8_t state = GetBtnState(uid);
    if (state == 3 || state == 4) return;
    ClickSound(button);
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const std::string action = UButtonDefs::ListButtons->GetUpAction(uid, false);
    // Chain 1. Starting a new game, the options, the sub-state switches and
    // the scroll buttons come with the world commands; the game key with
    // the multiplayer client.
    if (action == "LoadGame") {
        OnLoadGameCommand();
    } else if (action == "SaveGame") {
        SaveGame(RenderInfos && RenderInfos->CtrlDown);
    } else if (action == "QuitGame") {
        QuitGame();
    } else if (action == "ContinueGame") {
        ContinueGame();
    } else if (action == "EndTurn") {
        if (!MultiplayerGame) EndTurn();
    } else if (action == "SeeAIFiles") {
        // The choice is written to Display.opt as 1 or 0, unlike the tutorial switch below, which
        // changes only the flag in memory. Emptying the list drops the entries gathered under the
        // old setting.
        ShowAIFiles = !ShowAIFiles;
        EmptyFileList();
        TFileParser::WriteValue(UGlobVar::SettingsFolder + "/Display.opt", "SeeAIFiles", ShowAIFiles ? "1" : "0",
                                false);
    } else if (action == "SeeTutoFiles") {
        ShowTutorialFiles = !ShowTutorialFiles;
        EmptyFileList();
    } else if (action == "ToMainMenu") {
        states.ToState(stMainMenu);
    } else if (Contains(action, "ToSocial")) {
        // Works as a switch: from another screen it opens the social screen in SubMode, and from
        // the social screen it goes to the military one.
        if (!states.IsInState(stSocial)) {
            states.ToState(stSocial);
            states.SetSubModeOn(stSocial);
        } else {
            states.ToState(stMilitary);
        }
    }
    // Chain 2. The ledger and the cancel command come with the world commands.
    if (Contains(action, "ToBuildMode")) states.ToState(stMilitary);
    // Chain 3. The minimap, the filters, the text entry, the credits, the
    // update, the replays and the stack browsing come with their commands.
    if (action == "ToBattleLog") states.ToState(stBattleLog);
}

void TGameSim::EmptyFileList() {
    for (TFileListEntry& entry : FileList) {
        entry.FileName.clear();
        entry.Text.clear();
        entry.Flags = {};
    }
    FileListRefresh = true;
}

void TGameSim::ExportButtonToolTip(TListThings* list) {
    // ClickedButton is asked before GetBtnState because the pointer may be on no button at all,
    // and GetBtnState would log each such case.
    const TButtonDef* button = ClickedButton(HoverUID);
    if (!button) return;
    const std::string& hint = button->Hint;
    if (hint.empty() || hint == " " || hint == "NoActionCoded" || hint == "NoHint") return;
    const uint8_t state = GetBtnState(HoverUID);
    if (state == 3 || state == 4) return;
    ExportToolTip(list, {ULocalize::Localize(hint)}, USettings::inoUseNewWindowsCW);
}
