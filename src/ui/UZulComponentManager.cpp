/*
 * Connects named buttons of the widget list to handlers, owns the game's windows by slot number,
 * and carries out what the confirmation dialogs decide. The front ends and their widget list have
 * to exist before the manager is constructed, or no button is bound. Bound buttons keep a pointer
 * to the manager, so it has to live as long as they can be clicked. The handlers then act on the
 * game simulation and on the game states handler, which closes windows and dialogs.
 */
#include "ui/UZulComponentManager.h"

#include "affairs/UBattleLog.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UGUIWindow.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulButton.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"

namespace UZulComponentManager {

// The constructor does not set this pointer; whoever creates the manager has to store it.
TZulComponentManager* ZulComponentManager = nullptr;

namespace {

constexpr int32_t ManagerSeverityError = 2;
constexpr int32_t ManagerSeverityCritical = 3;

// The program's widget list; none without the front ends.
TZulDxComponentList* Widgets() {
    // Fetched anew on each call, so a list created or replaced later is found.
    return UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->Widgets.get() : nullptr;
}

} // namespace

} // namespace UZulComponentManager

TZulComponentManager::TZulComponentManager(TGameSim* gameSim) : FGameSim(gameSim) {
    using namespace USettings;
    // 1: the background host and the rules' tests run without front ends:
    // no window to make, nothing to say.
    if (!UFrontEnd::FrontEnd) return;
    // Front ends without a widget list are an error worth logging, unlike a run with no front ends
    // at all.
    if (!UZulComponentManager::Widgets()) {
        UProfiler::WriteLog({"TZulComponentManager.Create", "ZulDxComponentList not created !"},
                            UZulComponentManager::ManagerSeverityCritical);
        return;
    }
    UProfiler::GuardedCall(
        "TZulComponentManager.create",
        [&] {
            // 2 to 24: each window's creation step comes with its window.
            FBinding.clear();
            // 25: the quit question's OK button.
            if (inoNewYesNoDialog == 1) BindButton("YesNoDialog.BtnOk", &TZulComponentManager::OnQuitConfirmed);
            // 27: the model detail's close button.
            if (inoModelDetailsStyle > 0)
                BindButton("ModelDetail.BtnClose", &TZulComponentManager::OnCloseWindowClick);
            // FBinding names the button being bound, for the log values below. Clearing it shows
            // that no binding is under way.
            FBinding.clear();
        },
        UZulComponentManager::ManagerSeverityError,
        [this]() -> TLogValues { return {"Component:", FBinding}; });
}

TZulComponentManager::~TZulComponentManager() = default;

TGUIWindow* TZulComponentManager::Window(int32_t slot) const {
    // Slots count from 1 and index the array directly, so entry 0 is not reachable. A slot out of
    // range and an empty slot both give null.
    return slot >= 1 && slot <= ZulWindowCount ? FWindows[size_t(slot)].get() : nullptr;
}

void TZulComponentManager::SetWindow(int32_t slot, std::unique_ptr<TGUIWindow> window) {
    // The former window of the slot is destroyed. With a slot out of range the given window is
    // destroyed instead, since the parameter owns it when the method returns.
    if (slot >= 1 && slot <= ZulWindowCount) FWindows[size_t(slot)] = std::move(window);
}

void TZulComponentManager::BindButton(const std::string& name,
                                      void (TZulComponentManager::*handler)(TZulDxComponent*)) {
    FBinding = name;
    // The list is used without a test, so callers have to make sure it exists, as the constructor
    // does.
    TZulDxComponent* button = UZulComponentManager::Widgets()->GetComponentByName(name, true);
    // A layout without this button is accepted; the binding is skipped.
    if (!button) return;
    // Replaces the handler the button had before.
    button->OnClick = [this, handler](TZulDxComponent* sender) { (this->*handler)(sender); };
}

bool TZulComponentManager::UnInitDynComponents() {
    using namespace USettings;
    return UProfiler::GuardedCall(
        "TZulComponentManager.UnInitDynComponents",
        [&] {
            // Empty slots are skipped, so a group can be listed whether or not its windows were
            // made. Each setting below releases only its own group.
            const auto unInit = [this](std::initializer_list<int32_t> slots) {
                for (int32_t slot : slots)
                    if (TGUIWindow* window = Window(slot)) window->UnInit();
            };
            if (inoHasZulComponents == 2) unInit({wsForcesList, wsObjectives, wsBackground, wsTopBarUpg});
            if (inoNewMilitaryProdScreen) unInit({wsMilitaryProd});
            if (inoWarmapReqs) unInit({wsWMReqs});
            if (inoWarmapStrat) unInit({wsWarmap});
            if (rulEconomyMode >= 2) unInit({wsAssetsBalance, wsStructuresInfoWin});
            if (rulDiplomacyMode >= 2) unInit({wsDiplomacy, wsCrisisPlan, wsCrisisReport});
            if (rulResearches) unInit({wsResearchTreeWin});
            if (inoUseNewWindowsCW) unInit({wsTopLeft, wsTopRight, wsBottomLeft, wsStackPanel, wsInspector});
        },
        UZulComponentManager::ManagerSeverityError);
}

void TZulComponentManager::RefreshResearchWin() {
    if (!USettings::rulResearches) return;
    TGUIWindow* research = Window(wsResearchWin);
    // A window whose form is not part of the current game state is left as it is.
    if (research && research->Form && research->Form->IsInGameState()) research->Update();
}

void TZulComponentManager::OnCloseWindowClick(TZulDxComponent* sender) {
    TFrontEnd* frontEnds = UFrontEnd::FrontEnd;
    if (!sender || !frontEnds) return;
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // A window made of widgets is closed by its form.
    TZulMainForm* form = sender->Form && sender->Form->UID == sender->UID ? sender->Form : nullptr;
    // A front end with this UID takes precedence over the form. If neither is found, the click has
    // no effect.
    if (TFrontEndDef* def = frontEnds->GetFEDByUID(sender->UID, form == nullptr))
        states.CloseFrontEnd(*def);
    else if (form)
        states.CloseForm(*form);
}

void TZulComponentManager::OnQuitConfirmed(TZulDxComponent* /*sender*/) {
    // Set before QuitGame, so code running during the quit already sees the choice. It is set even
    // without a simulation.
    UGameStatesHandler::GameStates().QuitChosen = true;
    if (FGameSim) FGameSim->QuitGame();
}

void TZulComponentManager::OnMissingOrdersConfirmed(TZulDxComponent* /*sender*/) {
    // Only records the consent; the turn is not advanced from here.
    if (FGameSim) FGameSim->MissingOrdersAccepted = true;
    UGameStatesHandler::GameStates().ShowYesNoDialog(false);
}

void TZulComponentManager::OnRevertConfirmed(TZulDxComponent* /*sender*/) {
    // The index is read at the moment of confirmation, so PickedFileIndex has to keep the picked
    // file while the question is open.
    if (FGameSim) FGameSim->RevertSavedGame(FGameSim->PickedFileIndex);
    UGameStatesHandler::GameStates().ShowYesNoDialog(false);
}

void TZulComponentManager::BindLedgerTabs(const std::string& formName) {
    TZulDxComponentList* widgets = UZulComponentManager::Widgets();
    if (!widgets) return;
    const std::string caption = ULocalize::Localize("$strGUI_Ledger");
    // Tabs are numbered from 0 without gaps: the first number that is missing, or is not a button,
    // ends the loop. The limit of 999 is only an upper bound.
    for (int32_t i = 0; i <= 999; ++i) {
        auto* tab = dynamic_cast<TZulGraphicButton*>(
            widgets->GetComponentByName(formName + ".imgLedgerTab" + std::to_string(i), false));
        if (!tab) return;
        // With ledBookmarkNb at 5, tabs 0 to 4 get the hints F1 to F5 and captions ending in 1 to
        // 5, while tab 5 and later ones are blanked.
        if (i <= USettings::ledBookmarkNb - 1) {
            // Its click handler comes with the ledger's keys.
            tab->WindowIndex = i;
            tab->SetHint("F" + std::to_string(i + 1));
            tab->SetCaption(caption + std::to_string(i + 1));
            tab->SetFontColor(UGlobProc::MakeARGB(0, 0, 0, 255));
        } else {
            // A surplus tab stays in the form but loses its pictures and its text.
            tab->SetAllImages("blank");
            tab->SetCaption("");
        }
    }
}
