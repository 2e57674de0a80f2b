// The world root makes the one window manager at the end of its creation;
// the selection and modal-window members that reach the interface.
#include "turn/UGameSim.h"

#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulComponentManager.h"

void TGameSim::CreateWindowManager() {
    // The member owns the manager and the global is a second pointer to it. FreeWindowManager has
    // to run before another call, since the old pointer is overwritten without a delete.
    FWindowManager = new TZulComponentManager(this);
    UZulComponentManager::ZulComponentManager = FWindowManager;
}

void TGameSim::FreeWindowManager() {
    // The global is cleared only while it still points at this world's manager, so freeing one
    // world leaves a manager installed later by another in place.
    if (UZulComponentManager::ZulComponentManager == FWindowManager)
        UZulComponentManager::ZulComponentManager = nullptr;
    delete FWindowManager;
    FWindowManager = nullptr;
}

void TGameSim::UnInitDynWindows() {
    if (FWindowManager) FWindowManager->UnInitDynComponents();
}

void TGameSim::ResetFrontEndScrolls() {
    if (UFrontEnd::FrontEnd) UFrontEnd::FrontEnd->ResetScrollPositions();
}

void TGameSim::SetSelGroup(TGroup* group) {
    // Picking the same group again keeps the selected units and the pending order, but the window
    // changes at the end of the method still run.
    if (group != SelGroup) {
        SelGroup = group;
        SelUnits.clear();
        SelUnit = nullptr;
        PendingTarget = -1;
        PendingOrderKind = 0;
        SubUnitCycle = -1;
        if (group) {
            if (group->Count() > 0) {
                SelUnit = group->GetUnit(0);
                SelUnits.push_back(SelUnit);
            }
            if (!USettings::inoUseNewWindowsCW && UFrontEnd::FrontEnd && UFrontEnd::STACKWIN != -1)
                if (TFrontEndDef* stackWin = UFrontEnd::FrontEnd->GetFEDByUID(UFrontEnd::STACKWIN, false))
                    stackWin->ScrollPos = 0;
            group->CalcPathDays();
            group->InvalidateSpecOrders();
            for (int32_t i = 0; i < group->Count(); ++i)
                group->GetUnit(i)->PruneMergeHistory();
        }
    }
    // 2: the message windows give way to the stack panel.
    if (!USettings::inoUseNewMsgWindows || UGameSim::BackgroundHosting) return;
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const auto closeMessages = [&states] {
        states.ShowGUIMsgBar(false);
        states.ShowGUIMsgIcons(false);
        states.ShowGUIMsgCat(false);
        states.ShowGUIMsgDetail(false);
    };
    if (states.IsInSubState() && SelGroup) {
        states.ShowGUIStackPanel(false);
        states.ShowGUIStackPanel(true);
        closeMessages();
    } else if (states.IsInSubState()) {
        // With the message category window open the bar stays as it is; the icons are shown either
        // way.
        if (!states.IsInState(stGUIMsgCat)) states.ShowGUIMsgBar(true);
        states.ShowGUIMsgIcons(true);
        states.ShowGUIStackPanel(false);
    } else {
        closeMessages();
        states.ShowGUIStackPanel(false);
    }
}

void TGameSim::SetModalFrontEnd(int32_t uid) {
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // Closing comes before the new uid is stored, because CloseModalDialog finds the dialog to
    // close through ModalFrontEnd. An open string edit is left alone, and so is everything when no
    // modal is recorded (-1).
    if (ModalFrontEnd != -1 && states.IsInSubState() && ModalFrontEnd != UFrontEnd::STRINGEDIT)
        states.CloseModalDialog();
    ModalFrontEnd = uid;
}
