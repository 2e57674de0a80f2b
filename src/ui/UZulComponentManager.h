// The window manager: owns the controller of every game window of the
// interface, by its number in the table below (nil while the window is not
// made: the module's options decide which windows exist, and each window
// adds its own creation step as it comes). The world root makes the one
// manager at the end of its own creation, after the widget list and the
// front ends; it lives until the program ends. The manager binds the
// handlers of a few fixed dialog buttons, binds the ledger tabs of the
// windows that ask for them and tells the windows whose content depends on
// the game to rebuild themselves after a load.
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TGameSim;
class TGUIWindow;
class TZulDxComponent;

// The windows, numbered as the manager holds them.
enum TZulWindowSlot : int32_t {
    wsModelDetail = 1,
    wsAssetsBalance,
    wsLandTradeBox,
    wsResearchWin,
    wsSeaTradeBox,
    wsPopulation,
    wsCombatGauge,
    wsMultiplayerStatus,
    wsNationalSum,
    wsMultiChoiceWin,
    wsMilitaryProd,
    wsMinistryIndustry,
    wsBattleLog,
    wsAirBattle,
    wsAirBombing,
    wsOMBWarfare,
    wsNavBombard,
    wsArmyOutliner,
    wsWarmap,
    wsWMReqs,
    wsWMCols,
    wsWMCommerce,
    wsGameOptions,
    wsForcesList,
    wsObjectives,
    wsBackground,
    wsHistory,
    wsDiplomacy,
    wsCrisisPlan,
    wsCrisisReport,
    wsScoreWin,
    wsColonialWin,
    wsResearchTreeWin,
    wsTopBarUpg,
    wsStructuresInfoWin,
    wsNewScen,
    wsMainMenu,
    wsLoadGame,
    wsCredits,
    wsMenuOptions,
    wsQuitDialog,
    wsLoadReplay,
    wsMsgBar,
    wsMsgCat,
    wsMsgDetail,
    wsMsgIcons,
    wsProgress,
    wsTutorWin,
    wsTooltip,
    wsTopLeft,
    wsTopRight,
    wsBottomLeft,
    wsStackPanel,
    wsInspector,
};

// The number of windows the manager holds.
constexpr int32_t ZulWindowCount = 54;

class TZulComponentManager : public TObject {
public:
    // Makes the windows the module's options ask for and binds the fixed
    // dialog buttons. Without the program's front ends (the background host,
    // the rules' tests) nothing is made; a windowed start whose front ends
    // have no widget list logs "ZulDxComponentList not created !" as
    // critical. A fault while windows are made or buttons bound is logged
    // with the button being bound; what was made before stays.
    explicit TZulComponentManager(TGameSim* gameSim);
    // Frees every window made.
    ~TZulComponentManager() override;
    TZulComponentManager(const TZulComponentManager&) = delete;
    TZulComponentManager& operator=(const TZulComponentManager&) = delete;

    // The window of the number; nil when it is not made (or the number is
    // none of the table).
    TGUIWindow* Window(int32_t slot) const;
    // Makes the number's window the manager's own (replacing one there).
    void SetWindow(int32_t slot, std::unique_ptr<TGUIWindow> window);

    // After a load: the windows whose content depends on the game end their
    // initialised period. True; false after a caught fault (logged).
    bool UnInitDynComponents();
    // Every frame: the research window refreshes while it is shown.
    void RefreshResearchWin();
    // The ledger tabs "<form>.imgLedgerTab0", 1, 2 ... up to the first one
    // missing: the first ledBookmarkNb open the ledger pages (hint "F1" ...,
    // caption the ledger's text and the page number in black); the others
    // are blanked.
    void BindLedgerTabs(const std::string& formName);

    // The fixed dialog buttons' handlers, each given the clicked widget.
    // Closes the front end (or window) of the widget's UID.
    void OnCloseWindowClick(TZulDxComponent* sender);
    // Leaves the program.
    void OnQuitConfirmed(TZulDxComponent* sender);
    // The next end of turn goes ahead without the missing order files.
    void OnMissingOrdersConfirmed(TZulDxComponent* sender);
    // The saved game picked in the load window goes back to its last backup.
    void OnRevertConfirmed(TZulDxComponent* sender);

    // The program-wide switches no setting sets: multiplayer windows (off).
    static constexpr bool MultiplayerEnabled = false;

private:
    TGameSim* FGameSim = nullptr;
    std::array<std::unique_ptr<TGUIWindow>, ZulWindowCount + 1> FWindows;
    // The widget of the name, a miss logged; its click handler is the
    // manager's method.
    void BindButton(const std::string& name, void (TZulComponentManager::*handler)(TZulDxComponent*));
    // The button being bound (empty while windows are made).
    std::string FBinding;
};

namespace UZulComponentManager {

// The one window manager; nothing while no world root exists.
extern TZulComponentManager* ZulComponentManager;

} // namespace UZulComponentManager
