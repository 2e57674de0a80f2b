// The world root as the controller of the screen's clicks: the display
// state of every front-end button.
#include "turn/UGameSim.h"

#include "core/UProfiler.h"
#include "database/UButtonDefs.h"
#include "settings/USettings.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"

namespace {

// The front end serves the action (a picker opened for it).
bool Serves(int32_t frontEndUID, const char* action) {
    const TFrontEnd* frontEnds = UFrontEnd::FrontEnd;
    const TFrontEndDef* def = frontEnds ? frontEnds->GetFEDByUID(frontEndUID, false) : nullptr;
    return def && def->Action == action;
}

} // namespace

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
