// The root of one game world. One instance exists for the whole run; the
// start-up creates it and every subsystem that needs the world reaches it
// through UGameSim::GameSim.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "core/USymMatrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMerchandises;
class TTagLines;
class TTextLines;
class TModels;
class TListUnitDefs;
class TEthnics;
class TReligions;
class TRulerDefList;
class TAIAgentDefs;
class TFacAttribDefs;
class TFacAttribsOverrides;
class TMapAleaDefs;
class TFactionMods;
class TRgnDecisionDefs;
class TWeather;
class TFaction;
class TFactions;
class TRegionCmns;
class TRegion;
class THost;
class TEcoModule;

class TGroup;
class TCombatValueScope;
class TLineWriter;
class TUnit;
class TSubUnit;

class TThreadTimer;
class TScriptEngine;
class TParticleEngine;
class TZulLanes;
class TResearchDefs;
class TDiplomacyDefList;
class TAgendaDefs;
class TDiploObjectList;
class TStructure;
class TStructures;
class TAirModule;
class TColonialModule;
class TDiplomacy;
class TTooltips;
class TRenderInfos;
class TZulComponentManager;
class TTreatyMatrix;
class TEventStates;
class TMapAleas;
class TListThings;
class TGameElt;
class TModel;
class TUnitDef;
class TRgnDecisionDef;
class TBattleSummary;
class TReplay;
class TButtonDef;

class TGameSim : public TObject {
public:
    // Asks the constructor for the whole world: TGameSim(TGameSim::CreateWorld).
    struct TCreateWorld {
        explicit TCreateWorld() = default;
    };
    static constexpr TCreateWorld CreateWorld{};

    // A world root with its fields, an empty faction list and the turn
    // host, no database and no region commons: for rules that read nothing
    // else.
    TGameSim();
    // The world root of the game, made once in a fixed order: the refresh
    // timer; the merchandise, the element models and the unit types (made
    // the global ones), the factions, the turn host, the script engine, the
    // particle engines, the weather, the lanes, the definition databases
    // read from the module's folders and the diplomatic objects; the system
    // UIDs of the display objects (not in background hosting); the region
    // commons, the economy, air and colonial modules and the diplomacy
    // engine; then the reset of the view, the check of the areas, the
    // tooltip pool and the window manager. The areas and region definitions
    // of the program (and, for the models' abilities, the ability
    // definitions) exist before.
    explicit TGameSim(TCreateWorld);
    // Frees what it created, in its fixed order, and clears the globals it set.
    ~TGameSim() override;

    TGameSim(const TGameSim&) = delete;
    TGameSim& operator=(const TGameSim&) = delete;

    // The merchandise database; nothing in a world root of fields only.
    TMerchandises* Merchandises() const { return FMerchandises.get(); }
    TEthnics* Ethnics() const { return FEthnics.get(); }
    TReligions* Religions() const { return FReligions.get(); }
    TRulerDefList* RulerDefs() const { return FRulerDefs.get(); }
    TAIAgentDefs* AIAgentDefs() const { return FAIAgentDefs.get(); }
    TFacAttribDefs* FacAttribDefs() const { return FFacAttribDefs.get(); }
    TFacAttribsOverrides* FacAttribsOverrides() const { return FFacAttribsOverrides.get(); }
    TMapAleaDefs* MapAleaDefs() const { return FMapAleaDefs.get(); }
    TFactionMods* FactionMods() const { return FFactionMods.get(); }
    TRgnDecisionDefs* RgnDecisionDefs() const { return FRgnDecisionDefs.get(); }
    // The weather of every region; made after the databases, over the
    // program's region definitions and areas.
    TWeather* Weather() const { return FWeather.get(); }
    // A weather model in place of the present one (a world made of fields
    // only has none).
    void NewWeather();
    // The factions of the game.
    TFactions* Factions() const { return FFactions.get(); }
    // The turn host; made right after the factions.
    THost* Host() const { return FHost.get(); }
    // The state all factions share about each region; nothing until made.
    TRegionCmns* RegionCmns() const { return FRegionCmns.get(); }
    // Frees the region commons and makes them anew over the program's
    // region definitions (at start and before a saved game is read).
    void NewRegionCmns();
    // Makes the diplomatic options database (read from the folder under
    // rulDiplomacyMode 2 and above), the game-wide list of diplomatic
    // objects and the diplomacy engine anew, for a world root of fields
    // only that is to hold diplomatic objects.
    void NewDiplomacy(const std::string& folder);
    // The research database read anew from the folder (empty unless
    // rulResearches is on).
    void NewResearchDefs(const std::string& folder);
    // Reads the merchandise database anew from the folder, for a world root
    // of fields only whose factions are to hold stocks.
    void NewMerchandises(const std::string& folder);
    // The economy module: trade areas and prices; made after the region
    // commons by the world of the game, nothing in a world root of fields only.
    TEcoModule* EcoModule() const { return FEcoModule.get(); }

    // The faction the local player plays; nothing when none.
    TFaction* CurrentFaction = nullptr;
    // The turn number of the game in progress.
    int32_t CurrentTurn = 0;
    // The turn at which this game started.
    int32_t FirstTurn = 0;
    // Set while a replay is viewed.
    bool ReplayViewOn = false;
    // The scenario's loyalty rule.
    bool LoyaltyRule = false;

    // The game is a tutorial scenario.
    bool TutorialScenario = false;
    // The progress of the computer faction being processed, 0 to 100; -1
    // once it is done.
    int32_t Progress = 0;
    // The global supply production percentage ("GlobSupplyMod" of the game
    // file header; 100 when the header does not give it).
    int32_t GlobSupplyProdMod = 100;

    // ---- Map coordinates (UGameSimCoo.cpp) ------------------------------------------------
    // Tile sizes of the army and fleet label pictures; 0 until the media
    // library gives them.
    int32_t ArmyLabelW = 0, ArmyLabelH = 0, FleetLabelW = 0, FleetLabelH = 0;
    // Where the map draws something of the region for the faction (or for
    // none): purpose 0 a land stack, 2 a fleet, 5 to 18 an indicator. The
    // region's centre when no display point serves; x and y stay as they
    // are for region -1.
    void GetCoo(TFaction* faction, int32_t regionUID, int32_t purpose, int32_t& x, int32_t& y);
    // The index of the region's display point for the purpose in the map
    // sub-state (0 none shown, 2 to 7 the map's sub-states); -1 for any
    // other sub-state.
    int32_t GetCooSlot(TFaction* faction, TRegion* region, int32_t purpose, int32_t subState) const;
    // The display-point setting of an indicator purpose.
    static int32_t GetIndicatorCooSlot(int32_t purpose);

    // ---- Finishing a load (UGameSimFile.cpp) ----------------------------------------------
    // Rebuilds what a load or a scenario-creation script leaves to derive:
    // the view reset, the region commons and lanes, the current faction's
    // path-finder links, the random seed, the decision look-ups and the
    // factions' kind lists. Sets GameLoaded. Logged, never raised, on failure.
    void FinalizeLoading();

    // ---- Selection (UGameSimSelection.cpp) ---------------------------------------------------
    // What the player has selected on the map: references to objects the
    // factions own.
    TGroup* SelGroup = nullptr;
    std::vector<TUnit*> SelUnits; // the selected units of SelGroup, in selection order
    TUnit* SelUnit = nullptr;
    TSubUnit* SelSubUnit = nullptr;
    int32_t DragUID = -1;          // the element being dragged, -1 none
    TRenderInfos* RenderInfos = nullptr; // the renderer's view state, given at start-up (not owned)
    int32_t SubUnitCycle = -1;     // element counter of repeated clicks on a unit line
    int32_t PendingTarget = -1;    // target-region pick of a special order, -1 none
    int32_t PendingOrderKind = 0;  // its order, 0 none
    // Clears the selected stack, units and element and the drag (before two
    // linked stacks merge, for instance). The windows it opens or closes come
    // with the interface.
    void UnSelectGameElt();
    TStructure* SelStructure = nullptr; // the selected structure (economy panels)
    TRegion* SelRegion = nullptr;       // the player faction's record of the selected region
    int32_t ModalFrontEnd = -1;         // front end (or window form) of the open modal window, -1 none
    TGroup* GetSelGroup() const { return SelGroup; }
    // A different stack becomes the selection: the units, the order target
    // and the element cycle start anew, the stack's first unit selected, its
    // path days recomputed and its special orders checked again. The stack
    // window scrolls back to its top (UGameSimWindows.cpp).
    void SetSelGroup(TGroup* group);
    TStructure* GetSelStructure() const { return SelStructure; }
    void SetSelStructure(TStructure* structure) {
        if (SelStructure != structure) SelStructure = structure;
    }
    void UnSelectStructure() { SelStructure = nullptr; }
    TRegion* GetSelRegion() const { return SelRegion; }
    void SetSelRegion(TRegion* region) {
        if (SelRegion != region) SelRegion = region;
    }
    void SetDragUID(int32_t uid) {
        if (DragUID != uid) DragUID = uid;
    }
    // Records the modal window's front end; while the map is shown, the one
    // recorded before (unless it is the text-entry dialog) closes first
    // (UGameSimWindows.cpp).
    void SetModalFrontEnd(int32_t uid);
    // The multiple selection: its size, the unit at an index (none past the
    // end, logged as critical "Index too high") and the index of a unit (-1).
    int32_t GetSelUnitsCount() const { return int32_t(SelUnits.size()); }
    TUnit* GetSelUnits(int32_t index) const;
    int32_t IndexOfSelUnit(const TUnit* unit) const;
    void SetSelUnit(TUnit* unit) { SelUnit = unit; }
    TModel* SelModel = nullptr;               // the model shown in the model detail window
    TRgnDecisionDef* SelDecision = nullptr;   // the decision chosen in the decision list
    TUnitDef* SelUnitDef = nullptr;           // the unit type chosen in the recruitment list
    TRgnDecisionDef* GetSelDecision() const { return SelDecision; }
    void SetSelDecision(TRgnDecisionDef* decision) {
        if (SelDecision != decision) SelDecision = decision;
    }
    int32_t LastSelectedUID = -1;             // the element last selected on a press
    int32_t MessageLine = -1;                 // the line of the message list pressed last
    // The structures of the region's structure panel or the build list, and
    // the decision definitions of the decision list (filled by the export).
    std::vector<TStructure*> ShownStructures;
    TIntList DecisionList;
    // Toggles the unit in the multiple selection: added at the end, or
    // removed unless it is the only one. A UID that is no unit of the
    // player's faction, or an empty selection, is logged as an error.
    void OnMultiSelect(int32_t unitUID);
    // The model object a display element stands for; none, logged as
    // critical with the element's values, when it is not found.
    TGroup* GetGroupFromGME(const TGameElt& element) const;
    TUnit* GetUnitFromGME(const TGameElt& element) const;
    TSubUnit* GetSubUnitFromGME(const TGameElt& element) const;
    TModel* GetModelFromGME(const TGameElt& element) const;
    TStructure* GetStrucFromGME(const TGameElt& element) const;
    // The structure of the UID among the visible regions' structures; none.
    TStructure* FindVisibleStructure(int32_t uid) const;
    // A display point serves the purpose in the sub-state for the first
    // region record of the player's faction (or of the first faction that
    // has one); false when no faction has region records.
    bool GetDefaultCooSlot(int32_t subState, int32_t purpose);
    // The point with each coordinate truncated toward zero to a multiple of 10.
    static void SnapToGrid(int32_t& x, int32_t& y);
    // The distance of the two points snapped to the grid, to the nearest integer.
    static int32_t GetGridDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // 0 <= x <= sysGameSimWidth and 0 <= y <= sysGameSimHeight.
    static bool IsInsideWorld(int32_t x, int32_t y);
    // The region's bounding box lies out of the map view (true without a view).
    bool IsRegionOutOfView(int32_t regionUID) const;
    bool IsVisibleRegion(int32_t regionUID) const { return VisibleRegions.Contains(regionUID, false); }
    // The cityscape tier (1, 2 or 3) of a structure kind code.
    static int32_t GetStructureTier(int32_t kind);
    // A press on the element may select it (shell/input/UGameSimSelect.cpp).
    bool CanSelectGameElt(const TGameElt& element);
    // Selects what a press on the element means; the UID to drag from it.
    int32_t SelectGameElt(TGameElt& element);
    // The picked file's index in the file list (-1 the game in use).
    int32_t PickedFileIndex = -1;
    // The map view saved when the text-entry dialog opened over the map:
    // centre x, centre y, the zoom, the zoom percentage.
    std::array<int32_t, 4> SavedMapView{};
    // The map's display mode (11 the land trade view) and the region the
    // trade boxes look at (-1 none).
    int32_t MapDisplayMode = 0;
    int32_t RegionUnderView = -1;
    // The battle the battle report shows (not owned).
    TBattleSummary* ShownBattle = nullptr;
    // The replays being viewed, one per faction.
    std::vector<std::unique_ptr<TReplay>> ReplayList;

    // ---- Mouse input, written by the data parser -----------------------------------------
    int32_t DragCandidate = -1;    // the element a press marked for dragging, -1 none
    int32_t PressUID = -1;         // the element pressed and not yet released
    int32_t ReleaseUID = -1;       // the element of the last release
    int32_t ClickButton = 0;       // button of the last release: 0 left, 1 right, 2 middle
    bool LeftClicked = false, RightClicked = false;
    int32_t LastClickedUID = -1;   // element of the last click
    int64_t LastClickTick = 0;     // and its tick count
    int32_t DoubleClickedUID = -1; // element of the last double click
    int32_t HoverUID = -1;         // element under the mouse
    std::string HoverImage;        // its picture
    std::string HoverEltType;      // kind tag of the game element under the mouse
    int32_t HoverParent = -1, HoverSupar = -1; // its owner numbers, -1 for other elements
    int32_t MouseX = 0, MouseY = 0;            // mouse position in window pixels
    int32_t CursorMapX = 0, CursorMapY = 0;    // map point under the mouse
    int32_t CursorRegion = -1;     // region under the mouse, -1 none
    int32_t DetailedUID = -1;      // element shown in the model detail window, -1 none
    // Set by the first export of the world; the mouse handlers wait for it.
    bool ExportReady = false;

    // The list-row slot families (128 system UIDs each): rows, their
    // strike/reactivate buttons and their two upgrade buttons; empty in the
    // background host.
    const std::vector<int32_t>& RowSlots() const { return SysSlotFamily(6); }
    const std::vector<int32_t>& RowActiveSlots() const { return SysSlotFamily(7); }
    const std::vector<int32_t>& RowUpgradeSlots() const { return SysSlotFamily(8); }
    const std::vector<int32_t>& RowUpgrade2Slots() const { return SysSlotFamily(9); }
    // The index of the UID in the family, -1 when it is none of it.
    static int32_t IndexInSlotFamily(const std::vector<int32_t>& family, int32_t uid);

    // ---- The map view's ground (drawn by ui/UFrontEndExport.cpp) ---------------------------
    // The UIDs of the region sprites by index (empty in the background
    // host); the colonial animals take ColonialUID, the sea-trade buttons
    // SeaTradeUID.
    const std::vector<int32_t>& SpriteSlots() const { return SysSlotFamily(51); }
    // The colonial animals of region R face (AnimalAngleFactor x R) mod 360.
    int32_t AnimalAngleFactor = 0;
    // The map view rebuilds its borders and railways when the general flag
    // or their own is set, and clears their own.
    bool RefreshAll = false;
    bool RefreshBorders = true;
    bool RefreshRailways = true;
    // The status line and picture: shown until 2000 ms after StatusMoment.
    std::string StatusText;
    int64_t StatusMoment = 0;
    std::string StatusPicture;
    // StatusText := text, StatusMoment := now + delay (milliseconds).
    void ShowStatusText(const std::string& text, int64_t delay);

    // ---- Front-end buttons (shell/input/UGameSimClicks.cpp) -------------------------------
    bool ShowAIFiles = false;       // the file picker lists AI files
    bool ShowTutorialFiles = false; // the file picker lists tutorial files
    int32_t LedgerPage = 0;         // the ledger page shown (a ledger page setting)
    // The display state of a front-end button this frame: 0 pressed or on
    // ("DownImage"), 1 normal ("Image"), 2 under the pointer ("OverImage"
    // with its "OverMask"), 3 disabled ("DisaImage"), 4 hidden (nothing
    // drawn, no click). A UID that is no button is logged as critical and
    // gives 3.
    uint8_t GetBtnState(int32_t uid) const;

    // ---- Relations between factions (UFactionRelations.cpp) -------------------------------
    // The relationship of every pair of factions, keyed by faction UIDs
    // (-100 to 100; -999 unset). A faction has a column once it is added.
    TIntSymMatrix RelationMatrix;

    // Game mode and map view (read and set by the faction save block, UFactionBlock.cpp)
    // 0 while a new scenario is set up, 2 while a game is played.
    int32_t GameMode = 0;
    // The map view offsets of the local player.
    int32_t MapOffsetX = 0, MapOffsetY = 0;

    // ---- Click dispatcher (shell/input/UGameSimClicks.cpp) ----
    // The forces-list ledger page's two views (-100 the first, 100 the
    // second), their saved scroll positions, the first view's sort column
    // (0..13) and class toggle (0..23, -1 none), the second view's column
    // (0..8) and toggle (0..8, -1 none).
    int32_t ForcesView = -100;
    int32_t ForcesScroll = 0, Forces2Scroll = 0;
    int32_t ForcesSortColumn = 0, ForcesClassFilter = -1;
    int32_t Forces2SortColumn = 0, Forces2Filter = -1;
    // Page offsets of the replay-options, military-options and
    // diplomacy-options ledger pages.
    int32_t RplPage = 0, MilOptionsPage = 0, DipOptionsPage = 0;
    // What a click released on the element means (the data parser hands
    // over the UID of the element clicked): a list row, a world button, a
    // map structure, a queued decision or a front-end button by its action.
    void DispatchEvent(int32_t uid);
    // The hint of the front-end button under the pointer, as a tooltip.
    void ExportButtonToolTip(TListThings* list);
    // The slot families and single UIDs of the clickable elements the
    // world's export draws (the groups of BindSysObjects).
    const std::vector<int32_t>& BuildFilterSlots() const { return SysSlotFamily(2); }
    const std::vector<int32_t>& RecruitFilterSlots() const { return SysSlotFamily(3); }
    const std::vector<int32_t>& SubFactionFilterSlots() const { return SysSlotFamily(4); }
    const std::vector<int32_t>& PostureSlots() const { return SysSlotFamily(10); }
    const std::vector<int32_t>& ROESlots() const { return SysSlotFamily(11); }
    const std::vector<int32_t>& SpecOrderSlots() const { return SysSlotFamily(25); }
    const std::vector<int32_t>& OptionSlots() const { return SysSlotFamily(26); }
    const std::vector<int32_t>& ForcesColumnSlots() const { return SysSlotFamily(28); }
    const std::vector<int32_t>& ForcesClassSlots() const { return SysSlotFamily(29); }
    const std::vector<int32_t>& Forces2ColumnSlots() const { return SysSlotFamily(30); }
    const std::vector<int32_t>& Forces2FilterSlots() const { return SysSlotFamily(31); }
    const std::vector<int32_t>& LedgerOptionSlots() const { return SysSlotFamily(38); }
    const std::vector<int32_t>& LedgerTabSlots() const { return SysSlotFamily(40); }
    const std::vector<int32_t>& MessageFilterSlots() const { return SysSlotFamily(41); }
    // Numbered 1 to 4 (slot 0 unused).
    const std::vector<int32_t>& MultiChoiceSlots() const { return SysSlotFamily(42); }
    const std::vector<int32_t>& ReplaySlots() const { return SysSlotFamily(44); }
    const std::vector<int32_t>& QueuedDecisionSlots() const { return SysSlotFamily(47); }
    const std::vector<int32_t>& UnitLineSlots() const { return SysSlotFamily(48); }
    int32_t FactionFlagUID() const { return SysSlotUID(0, 0); }
    int32_t CapitalUID() const { return SysSlotUID(0, 1); }
    int32_t YesButtonUID() const { return SysSlotUID(0, 2); }
    int32_t EditOkUID() const { return SysSlotUID(0, 3); }
    int32_t CommercialUID() const { return SysSlotUID(0, 4); }
    int32_t ColonialUID() const { return SysSlotUID(0, 5); }
    int32_t ReplayBattleUID() const { return SysSlotUID(0, 6); }
    int32_t SeaTradeUID() const { return SysSlotUID(0, 7); }
    int32_t ForcesSwitchUID() const { return SysSlotUID(32, 0); }
    int32_t Forces2SwitchUID() const { return SysSlotUID(32, 1); }
    int32_t RplPrevUID() const { return SysSlotUID(39, 0); }
    int32_t RplNextUID() const { return SysSlotUID(39, 1); }
    int32_t MilPrevUID() const { return SysSlotUID(39, 2); }
    int32_t MilNextUID() const { return SysSlotUID(39, 3); }
    int32_t DipPrevUID() const { return SysSlotUID(39, 4); }
    int32_t DipNextUID() const { return SysSlotUID(39, 5); }
    // UID `index` of group `group` of BindSysObjects; -2 (no element's) when none.
    int32_t SysSlotUID(size_t group, size_t index) const {
        const std::vector<int32_t>& family = SysSlotFamily(group);
        return index < family.size() ? family[index] : -2;
    }

    // ---- Game-file probes (UGameSimProbes.cpp) ----
    // What the game-file lists ask of a file without loading it. The forms
    // that take a file read it themselves (a zip archive unpacked first); a
    // failure is logged as critical with the probe's name and gives the value
    // held so far. The forms that take lines expect the caller to have
    // checked the line count: a missing line raises EListError. Line numbers
    // count from the "{Gamesim}" line.
    // Exists, holds more than 99 bytes and more than 100 lines.
    static bool IsValidGameFile(const std::string& file);
    static bool HasEnoughLines(const std::vector<std::string>& lines);
    // True for a missing file or one of 9 lines or fewer; else line 9 is "1".
    static bool IsTutorialScenario(const std::string& file);
    static bool IsTutorialHeader(const std::vector<std::string>& lines);
    // More than 11 turns from the current to the last turn; true for a
    // missing file or one of 9 lines or fewer.
    static bool IsLongScenario(const std::string& file);
    static bool IsLongHeader(const std::vector<std::string>& lines);
    // Fewer than 12 turns to go; true for a missing file or one of 9 lines or fewer.
    static bool IsShortScenario(const std::string& file);
    static bool IsShortHeader(const std::vector<std::string>& lines);
    // Whether the faction the file was written for is played by the computer:
    // its block's AI level is not 0. True when the file is missing, names no
    // faction or holds no block of that faction.
    static bool IsAiFile(const std::string& file);
    // The integer of line 1; ZUProcUtils::NoValue when it is not one.
    static int32_t GetFileFactionUID(const std::vector<std::string>& lines);
    // Empties the display name; fills the record from the file when it
    // exists (a failure is logged as the file probes log theirs).
    static void ReadScenInfos(const std::string& file, TScenInfos& infos);
    // Fills the record from the header lines, the dates by the file's own
    // calendar; the game's calendar is the same before and after.
    static void ParseScenInfos(const std::vector<std::string>& lines, TScenInfos& infos);
    static void CopyScenInfos(const TScenInfos& infos, TScenInfosObj& object);
    // Sets the calendar from a header's turns per year (0 means 12): the
    // turns per year, the days per turn (360 div the larger of 4 and them)
    // and, when the days per turn change, the names of the turns.
    static void SetCalendar(int32_t turnsPerYear);


    // ---- World root: owned objects, reset, system objects, cursor, tips (UGameSimRoot.cpp) ----
    // The owned objects of the whole world (nothing in a world root of fields only).
    // The multiplayer refresh timer: interval MPCheckDelay, made switched off.
    TThreadTimer* RefreshTimer() const { return FRefreshTimer.get(); }
    TScriptEngine* ScriptEngine() const { return FScriptEngine.get(); }
    // The world root's two particle engines.
    TParticleEngine* ParticleEngine(int32_t index) const { return FParticleEngines[size_t(index)]; }
    TZulLanes* ZulLanes() const { return FZulLanes; }
    TResearchDefs* ResearchDefs() const { return FResearchDefs.get(); }
    TDiplomacyDefList* DiplomacyDefs() const { return FDiplomacyDefs.get(); }
    TAgendaDefs* AgendaDefs() const { return FAgendaDefs.get(); }
    // The diplomatic objects in effect in the world.
    TDiploObjectList* DiploObjects() const { return FDiploObjects.get(); }
    // One structure of every structure definition, in definition order, for
    // the displays of structures not built; nothing in background hosting.
    TStructures* StrucTemplates() const { return FStrucTemplates.get(); }
    TAirModule* AirModule() const { return FAirModule.get(); }
    TColonialModule* ColonialModule() const { return FColonialModule.get(); }
    TDiplomacy* Diplomacy() const { return FDiplomacy.get(); }
    // The treaties between factions, how often each scripted event has run,
    // and the map hazards in play.
    TTreatyMatrix* TreatyMatrix() const { return FTreatyMatrix.get(); }
    TEventStates* EventStates() const { return FEventStates.get(); }
    // An empty list of event states in place of the present one (a world
    // made of fields only has none).
    void NewEventStates();
    TMapAleas* MapAleas() const { return FMapAleas.get(); }

    TIntList MessageFilter;
    TIntList RegionsAtStart; // the regions shown when a new game starts
    TIntList VisibleRegions;
    // The list of regions in view was rebuilt: the front end rebuilds its
    // map elements; the world's export clears the flag at the end of each
    // frame.
    bool RegionsRecomputed = false;
    // Rebuilds VisibleRegions: every region definition, in index order, whose
    // bounding box meets the view; with the setting RegionsBorders each
    // visible region's borders are computed again (forced with `borders`).
    // Nothing without the renderer's view state.
    void CalcVisibleRegions(bool borders);
    // CalcVisibleRegions with 1 where a load, a new game, orders or a host
    // file changed the world shown, unless the background host runs.
    void RefreshVisibleRegions();
    TDoubleList FilteredRecruitList;
    TMixedDoubleList AirBattleTexts;
    // Flavour records of the notable events of the battle being fought (key,
    // texts joined by "|"); emptied at the end of each round.
    TMixedDoubleList BattleFlavours;
    // The region whose battle is being drawn; -1 none.
    int32_t BattleRegion = -1;
    // What the combat gauge of the map view shows of the battle being
    // drawn, written by the battle engine at each update of a shown battle.
    struct TBattleGauge {
        int32_t PowerRatio = 0;       // the player's side against the rest, percent
        std::string FriendlyFlag, EnemyFlag;
        std::string FriendlyPortrait, EnemyPortrait;
        int32_t Day = 0, RangeStep = 0;
        int32_t FriendlyTroops = 0, EnemyTroops = 0; // men, or ships at sea
        int32_t FriendlyEntrenchment = 0, EnemyEntrenchment = 0;
        int32_t ActionX = 0, ActionY = 0; // map position of the action
        // Three lines of commentary in each of three tiers: 0 the newest,
        // 1 the previous, 2 the oldest.
        std::array<std::array<std::string, 3>, 3> Commentary;
    };
    TBattleGauge BattleGauge;
    // The region is hidden from the watching player by the fog of war:
    // never with fog of war off or in the editor; always without a player
    // faction or for a region closed to all (BlockState 2); otherwise when
    // the player's detection level there (land or naval by the region) is
    // 0, kept in the region common until its cache is reset.
    bool IsRegionFogged(int32_t regionUID);
    // The pending regional decisions: one text per region definition.
    std::vector<std::string> PendingDecisions;
    TDoubleList RecruitList;
    TStringList InterfaceTexts;
    // Interface look-ups: transport-zone regions, blockade-zone regions, sea
    // regions next to a harbour.
    TIntList TransportZoneRegions, BlockadeZoneRegions, HarbourSeaRegions;
    // The tips already shown (their numbers from 1).
    TIntList TipsShown;
    std::vector<TGroup*> DrawnGroups; // the stacks drawn this frame
    // The innermost open stretch of a stack's recalculation that keeps its
    // elements' combat worths (TCombatValueScope), or null.
    TCombatValueScope* OpenCombatValues = nullptr;

    // Game management.
    std::string GameFileName;  // the game file in use
    int32_t GameFileMode = 0;  // 0 scenario, 1 host file, 2 a faction's turn file
    bool GameLoaded = false;   // a game is loaded and may be saved
    bool Loading = false;      // a game file is being read
    bool MultiplayerGame = false;
    std::string SavedGameName; // the name typed for a saved game
    bool EnterMap = false;     // the map may be entered directly
    bool MissingOrdersAccepted = false;
    bool ScenarioScriptDone = false;
    bool ScenarioBuilt = false; // a scenario was built by a creation script
    std::string DefaultImageName;
    // The replay position: turn step and day (-1 none).
    int32_t ReplayPos = 0, ReplayDay = -1;
    // The element picked in the file and faction pick windows.
    static constexpr int32_t NoPick = INT32_MIN;
    int32_t PickedElement = NoPick;
    // One listed game file.
    struct TFileListEntry {
        int32_t UID = -1; // system UID of its display line
        std::string FileName;
        std::string Text;
        uint32_t Color = 0;
        std::array<bool, 2> Flags{};
    };
    static constexpr int32_t FileListSize = 128;
    std::array<TFileListEntry, FileListSize> FileList;
    std::string CurrentTip;     // the tip of the processing text
    std::string ProcessingText; // shown while the host or the AI works

    // View state the reset clears.
    std::array<bool, 3> SelectionFlags{};
    int32_t OrderTargetRegion = -1;
    int32_t HoverRegion = -1;
    std::array<int32_t, 12> ViewIndexes{}; // -1 after a reset
    std::array<int32_t, 4> ViewCounters{}; // 0 after a reset
    int32_t MessageScroll = -1;            // scroll value of the message list
    int32_t MessageCategory = 8;
    int32_t ListScrollStep = -100;
    bool FirstFrame = true;                // the next frame is the first drawn
    // One system UID per message of the current faction, for their display lines.
    std::vector<int32_t> MessageDisplayUIDs;
    int32_t ViewUID = -1;
    static constexpr int32_t NoMapCoo = INT32_MIN;
    int32_t PendingMapCoo = NoMapCoo;

    // Cursor numbers as the screen knows them.
    static constexpr int32_t crDefault = 0;
    static constexpr int32_t crHourGlass = -11;
    // The cursors to restore, the first pushed first.
    TIntList CursorStack;

    // The selection and view state back to nothing selected; logged, never
    // raised, on failure.
    void ResetVariables();
    // Draws the system UIDs of the fixed display objects and rebuilds the
    // structure templates (made once, by the creation of the world).
    void BindSysObjects();
    // The cursor the screen shows, by number, and another one shown.
    static int32_t GetScreenCursor();
    static void SetScreenCursor(int32_t cursor);
    // Remembers the screen cursor and shows the given one.
    void PushCursor(int32_t cursor);
    // Shows the cursor pushed last and forgets it; with all, the one pushed
    // first and forgets every one. Nothing on an empty stack.
    void PopCursor(bool all);
    // ProcessingText becomes prefix + current tip + suffix; with pick, a tip
    // not shown yet becomes the current one first.
    void SetProcessingTip(const std::string& prefix, const std::string& suffix, bool pick);
    // Called on long loads and AI steps; the front end refreshes its progress here.
    void UpdateProgress();
    // The system UIDs BindSysObjects drew, group by group, in its order.
    const std::vector<std::vector<int32_t>>& SysObjectUIDs() const { return FSysUIDs; }
    // The system UIDs of group `index` of BindSysObjects; empty when none.
    const std::vector<int32_t>& SysSlotFamily(size_t index) const;


    // ---- Game text file (UGameSimFile.cpp) --------------------------------------------------
    // The last turn of the scenario.
    int32_t LastTurn = 0;
    // The current turn is more than one past the last turn, or a faction
    // holds a victory status (phases/UVictoryPhase.cpp).
    bool IsGameOver() const;
    // The seed of the random generator for the next turn; 0 or less stands
    // for the current turn.
    int32_t RandomSeed = 0;
    // Scenario texts of the game file header.
    std::string ScenarioName, ScenarioDisplayName, ScenarioText;
    // The faction tags of each side, each followed by "|".
    std::string Side1Tags, Side2Tags;
    std::string ScenarioFavored, ScenarioBackground1, ScenarioBackground2;
    // The scenario's duration in words, set by the creation scripts; no
    // game file line carries it, and Flush empties it.
    std::string ScenDuration;
    // The picture shown while the game loads.
    std::string LoadingPicture;
    // The playable part of the map.
    struct TMapBounds {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        bool operator==(const TMapBounds&) const = default;
    };
    TMapBounds MapBounds = DefaultMapBounds();
    // The whole map widened by sysGameSimBorder on every side.
    static TMapBounds DefaultMapBounds();
    // The factions ranked first and second by victory points among the
    // factions of kind 0; set after each load (the current faction when none).
    TFaction* LeadingFaction = nullptr;
    TFaction* SecondFaction = nullptr;
    // The global supply consumption percentage (beside GlobSupplyProdMod).
    int32_t GlobSupplyConsMod = 100;
    // A diplomacy value the header carries from file to file (0 at start).
    int32_t ReservedDiploValue = 0;
    // The shares (percent) of the trade requests and offers the balance
    // expects to be met, chosen in the industry window.
    int32_t ExpectedBuyShare = 100, ExpectedSellShare = 100;

    // Fills the list with the "{Gamesim}" block: the header, then the
    // factions, region commons, weather and (without a viewer) the event
    // states, nested blocks indented by two blanks. With a viewer the header
    // names it as the current faction. False (critical) without a list.
    bool Serialize(std::vector<std::string>* lines, TFaction* viewer);
    // Reads a "{Gamesim}" block (blank lines around it are dropped from the
    // list) into an emptied world and finalises it; true when the whole block
    // was read. Refused blocks leave the world untouched; a fault in the
    // middle leaves what was read, logged with its step.
    bool UnSerialize(std::vector<std::string>* lines);
    // The same, with the index of the list's tag lines made as it was split
    // (UGlobProc::SplitIndexedLines) in place of one made here. The index is
    // kept true to the list when blank lines are dropped from its start.
    bool UnSerialize(std::vector<std::string>* lines, TTagLines* tags);
    // The same over lines kept as views of their text.
    bool UnSerialize(TTextLines* lines, TTagLines* tags);
    // Empties the world before a load: factions, current faction, the
    // region commons' view of them, GameLoaded and the view state. The
    // factions taken out are freed, the last first.
    void Flush();
    // The rules line of the header: 49 fields joined by "|".
    std::string SerializeRules() const;
    // Applies a rules line of at least 40 fields when rulReadFromScen is on;
    // otherwise the rule settings stay as they are.
    void UnSerializeRules(const std::string& text);
    // Rebuilds PendingDecisions: per region, "faction index|decision|" for
    // every decision a faction has queued there.
    void CalcDecisionLookups();
    // The current faction's economic views rebuilt after a new game or a
    // load (its path-finder links, so far).
    void RefreshCurrentFactionEconomy();
    // ---- Region commons and factions by tag (UGameSimRegions.cpp) ----
    // Recomputes the shared state of the regions after a load, the orders
    // or a turn: flag 4 asks for the full rebuild of the region commons, 16
    // for the rebuild and the harbour pass. With FullDebug on, a stack or
    // structure UID found twice in one region is logged. A caught fault is
    // logged as critical with the step and the region reached.
    void CalcRegionCommons(int32_t flags);
    // The faction whose tag is exactly the text; nothing when none or when
    // the text is not 3 characters long.
    TFaction* GetFactionByTag(const std::string& tag) const;
    // Makes the faction of the tag (upper-cased) from its definition and
    // adds it to the factions, with its column in the relation matrix under
    // the diplomacy modes above 0; outside a scenario (GameFileMode not 0)
    // the computer plays it (AI level 3). False when a faction of that tag
    // exists or no faction definition has it.

    // the diplomacy modes above 0. False when a faction of that tag exists
    // or no faction definition has it.
    bool CreateFactionFromTag(const std::string& tag);

    // ---- Game commands (UGameSimCommands.cpp; status texts: ui/UGameStatesHandler.cpp) ----
    // Shows a one-line status text near the top of the screen for the given
    // time in milliseconds and 2000 more; a report line
    // "TGameStatesHandler.ShowStatusText" with the text, time and flags on
    // the main log.
    void ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags);
    // The file list changed: the interface rebuilds its lines.
    bool FileListRefresh = false;
    // Set when a turn starts: the per-frame step looks through the player's
    // new messages.
    bool CheckNewMessages = false;
    // The next message the view stops on for a battle while the turn is
    // hosted: 0 with PauseAfterBattle, -1 no pause.
    int32_t BattlePauseMessage = -1;
    // The orders file of the faction in the game's folder:
    // "<title>~<file identifier>.ord".
    std::string OrdersFileOf(const TFaction& faction) const;
    // LastPlayedGame becomes GameFileName, also in "General.opt".
    void WriteLastPlayedGame();
    // The file list refilled with up to FileListSize game files found below
    // the saves folder (backups left out), in listing order; marked for refresh.
    void RefillFileList();
    // The file-list entry of the picked element; nothing, logged as critical
    // under the command's name, when nothing was picked or no entry has it.
    const TFileListEntry* PickedFile(const std::string& command) const;
    // Shows the game once it is loaded: the map (EnterMap set), or the
    // progress view when the regions' pictures load first (TexAtStart with
    // map bounds from the file).
    void EnterLoadedGame();
    // The old file pick window picked a scenario (PickedElement): it is
    // loaded as a new game, then the player picks a faction (languages 4
    // and 6) or names the game first.
    void OnNewGame_FilePicked();
    // The old faction pick window picked the player's faction
    // (PickedElement): the other factions take the AI level AIDiffLevel; a
    // new game gets its folder and first files from the host.
    void OnNewGame_FactionPicked();
    // Opens the file pick screen for loading a saved game.
    void OnLoadGameCommand();
    // Loads a saved game (the picked element's file when the path is empty)
    // with the player's orders of the current turn when they exist. A zipped
    // game whose stored password is not the setting Password is refused: a
    // warning, the world emptied, back to the file pick screen.
    void OnLoadGame_FilePicked(const std::string& file);
    // Reads an orders file of the current turn (its line 16) into the
    // current faction and rebuilds what depends on it; false for orders of
    // another turn, a zipped file of another password (refused as a game
    // is) or an unreadable file (logged as an error).
    bool LoadOrdersFile(const std::string& file);
    // Writes the player's orders (in edit mode the whole world as a
    // scenario), zipped with UseZip outside edit mode; retried once after a
    // second. True when the file was written.
    bool SaveGame(bool askForName);
    // Back to the map of the game in play, else loads the last game played.
    void ContinueGame();
    // The exit splash at most once in a while, then the terminate request.
    void QuitGame();
    // Saves the orders and starts hosting the turn, once every human
    // faction has its orders file (or the player accepts going on without).
    void EndTurn();




    // ---- Saved games and scenario-creation scripts (UGameSimSaves.cpp) ----
    // The folder of the file-list entry's game deleted (nothing for -1 or
    // an empty entry); the list is marked for refresh and the text entry
    // dialog closed on every way out.
    void DeleteSavedGame(int32_t index);
    // The game folder of the file deleted with its backups, when it
    // qualifies: it exists, GameFileMode is not 0, its own name holds no
    // "Saves", and it lies inside the saves or multiplayer-saves folder.
    void DeleteSavedGameFolder(const std::string& file);
    // The file-list entry's game reverted, as DeleteSavedGame finds it.
    void RevertSavedGame(int32_t index);
    // The game's files replaced by those of its newest backup ("Backup1",
    // files holding "tag" left out), the backup deleted and the later ones
    // numbered down to the first gap. A folder that does not qualify, or
    // one without "Backup1", is left as it is.
    void RevertSavedGameFolder(const std::string& file);
    // With -1 the game in use copied under SavedGameName; with a list index
    // that saved game's folder given the name. Only the title part of each
    // file name is renamed. The dialog's text is cleared and the dialog
    // closed on every way out.
    void RenameSavedGame(int32_t index);
    // Builds scenarios from the creation scripts of the scripts folder once
    // per run, in edit mode; true when a scenario was built.
    bool CheckScript();

    // ---- Post-turn sequence (turn/phases/UPostTurn.cpp) ----
    // The text the yes/no dialog shows in its message mode (no buttons).
    std::string DialogText;
    // ---- Daily movement (phases/UDailyMovement.cpp) ----
    // The map point the main map view is centred on (-1 leaves an axis as
    // it is): the daily movement sets it to show an arriving enemy stack.
    int32_t MapViewX = -1, MapViewY = -1;
    // ---- Colonial module (affairs/UColonialModule.cpp) ----
    // Frees the colonial module and makes it anew from the colonial areas
    // file and the program's areas and region definitions.
    void NewColonialModule();

    // ---- Saving into one text (UGameSimFile.cpp) ----
    // The saved world written into the writer: the game file's text, each
    // line ended by CR LF, as Serialize gives it as lines.
    void Serialize(TLineWriter& out, TFaction* viewer);

    // ---- Presentation: frame export (presentation/UGameSimExport.cpp, UGameSimPrimitives.cpp) ----
    // The world's share of a frame: the export steps of presentation/UExportSteps
    // run in their fixed order into the list (the frame's own list, which
    // the caller empties and owns). A step that raises ends the world's
    // export for this frame only (logged as critical with the step's name);
    // what the earlier steps added stays.
    void ExportData(TListThings* list);
    // The first step and the world's per-frame housekeeping: clears the
    // list, drives the turn host's daily step on every third frame while a
    // turn is processed, the frame rate, automatic turns and the debug
    // switches, music, the map-view and wheel flags, the region under the
    // pointer and the click flags. A fault after the list is cleared is
    // logged with its stage and leaves the next step to run.
    void PreExport(TListThings* list);
    // While a turn is processed, moves the pending battle message index on
    // to the next battle message of the player (kinds 23 to 25).
    void CheckPendingEvents();
    // The pointer rests on a stack or unit that can be dragged (cleared at
    // the start of every export).
    void SetOverDraggable(bool value);
    bool IsOverDraggable() const;
    // The later steps of the sequence that this file defines: the mouse
    // cursor, the per-frame resets after the test images, the music resume
    // and the switch to the map with the random map jumps.
    void ExportCursor();
    void ExportTestImages(TListThings* list);
    void ExportMusicResume();
    void ExportSwitchAndJump();

    // The export primitives every step draws through. The element made is
    // already appended to the list, which owns it. Image "." is
    // "NothingBitmap.bmp"; UID -2 draws a new system UID; validate asks the
    // element to log a missing UID or subspace.
    TGameElt* ExportEltEx(TListThings* list, int32_t uid, int32_t frontEnd, int32_t subspace, int32_t layer,
                          int32_t x, int32_t y, const std::string& image, const std::string& caption,
                          int32_t value1, int32_t value2, int32_t facing, int32_t frame, bool validate, uint8_t red,
                          uint8_t green, uint8_t blue, uint8_t alpha);
    // The short form: no UID, front end or subspace, caption "{None}",
    // values -1, not validated.
    TGameElt* ExportElt(TListThings* list, int32_t layer, int32_t x, int32_t y, const std::string& image,
                        int32_t frame, int32_t facing, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // The lines as a tooltip beside the pointer (layers 200 and 201), once
    // the pointer has rested ToolTipDelay x ToolTipDelayInc milliseconds;
    // kept inside the screen.
    void ExportToolTip(TListThings* list, const std::vector<std::string>& lines, bool useNewWindows);
    // The lines as a block of text sub-elements on one anchor element at
    // (x, y): split at section signs, wrapped at wrapLength characters
    // where a line has a break character, numbers marked by "@" drawn in
    // colToolTipNb. Width and lineCount receive the widest line's pixel
    // width and the number of lines.
    TGameElt* ExportTextBlock(TListThings* list, int32_t& width, int32_t& lineCount,
                              const std::vector<std::string>& lines, int32_t x, int32_t y, int32_t layer,
                              const std::string& font, uint32_t colour, int32_t wrapLength, bool rightAlign,
                              bool centre, bool darkShadow, bool lightShadow);

    // Consecutive frames with the same region under the pointer (1 on the
    // frame it changes).
    int32_t CursorRegionFrames = 0;
    // Set by an export step that found the pointer on something draggable.
    bool OverDraggable = false;
    // Debug switches: every faction's stacks shown as the player's own (set
    // while AllAI is), and no resupply; both cleared every frame without
    // FullDebug.
    bool RevealAll = false;
    bool NoReSupply = false;
    // The tick count (milliseconds) at which a message window paused the
    // music; 0 when none. The music resumes 5 s after it.
    int64_t MusicPauseTick = 0;
    // The front end of the test images; -1 when the module has none.
    int32_t TestFrontEnd = -1;
    // Frames between two music starts (the last interval MusicDelay chose).
    int32_t MusicInterval = 1000;

private:
    // UnSerialize over a list of strings or of views.
    template <class TList> bool UnSerializeList(TList* lines, TTagLines* tags);
    // The closing line of a reading, with the time since its start.
    void LogLoaded() const;
    std::unique_ptr<TMerchandises> FMerchandises;
    std::unique_ptr<TModels> FModels;         // global: UModels::Models
    std::unique_ptr<TListUnitDefs> FUnitDefs; // global: UUnitDef::ListUnitDefs
    std::unique_ptr<TEthnics> FEthnics;
    std::unique_ptr<TReligions> FReligions;
    std::unique_ptr<TRulerDefList> FRulerDefs;
    std::unique_ptr<TAIAgentDefs> FAIAgentDefs;
    std::unique_ptr<TFacAttribDefs> FFacAttribDefs;
    std::unique_ptr<TFacAttribsOverrides> FFacAttribsOverrides;
    std::unique_ptr<TMapAleaDefs> FMapAleaDefs;
    std::unique_ptr<TFactionMods> FFactionMods;
    std::unique_ptr<TRgnDecisionDefs> FRgnDecisionDefs;
    std::unique_ptr<TFactions> FFactions;
    std::unique_ptr<THost> FHost;
    std::unique_ptr<TWeather> FWeather;
    std::unique_ptr<TRegionCmns> FRegionCmns;
    std::unique_ptr<TEcoModule> FEcoModule;
    // ---- World root (UGameSimRoot.cpp) ----
    // Every area's region UIDs checked against the map, then its adjacent
    // areas rebuilt.
    void CheckAreas();
    std::unique_ptr<TThreadTimer> FRefreshTimer;
    std::unique_ptr<TScriptEngine> FScriptEngine;
    std::unique_ptr<TResearchDefs> FResearchDefs;
    std::unique_ptr<TDiplomacyDefList> FDiplomacyDefs;
    std::unique_ptr<TAgendaDefs> FAgendaDefs;
    std::unique_ptr<TDiploObjectList> FDiploObjects;
    std::unique_ptr<TStructures> FStrucTemplates;
    std::unique_ptr<TAirModule> FAirModule;
    std::unique_ptr<TColonialModule> FColonialModule;
    std::unique_ptr<TDiplomacy> FDiplomacy;
    std::unique_ptr<TTreatyMatrix> FTreatyMatrix;
    std::unique_ptr<TEventStates> FEventStates;
    std::unique_ptr<TMapAleas> FMapAleas;
    // What the world root owns of the shell and the interface, made and
    // freed by the shell's and the interface's own files
    // (UGameSimShell.cpp, UGameSimWindows.cpp).
    std::array<TParticleEngine*, 2> FParticleEngines{};
    TZulLanes* FZulLanes = nullptr;
    TTooltips* FTooltips = nullptr;                 // global: UTooltips::Tooltips
    TZulComponentManager* FWindowManager = nullptr; // global: UZulComponentManager::ZulComponentManager
    void CreateParticleEngines();
    void FreeParticleEngines();
    void CreateZulLanes();
    void FreeZulLanes();
    // The global tooltip pool and window manager.
    void CreateTooltips();
    void FreeTooltips();
    void CreateWindowManager();
    // The front end's definitions scroll back to their first row (defined
    // with the interface, ui/UGameSimWindows.cpp).
    void ResetFrontEndScrolls();
    // The window manager's windows that show the game rebuild at their next
    // refresh (after a load; ui/UGameSimWindows.cpp).
    void UnInitDynWindows();
    void FreeWindowManager();
    // The click dispatcher's steps (shell/input/UGameSimClicks.cpp).
    const TButtonDef* ClickedButton(int32_t uid) const;
    void CentreMapOn(int32_t regionUID);
    bool DispatchStructurePanel(int32_t uid, int32_t row, bool left);
    // False when the click ends here.
    bool DispatchWorldButton(int32_t uid);
    void ValidateStringEdit();
    void UnqueueClickedDecision(int32_t index);
    void DispatchButton(int32_t uid, const TButtonDef& button);
    void EmptyFileList();
    std::vector<std::vector<int32_t>> FSysUIDs;
    std::vector<std::vector<int32_t>> FBattleModelSlots; // parallel to the battle-report slot UIDs, -1
    // ---- Game text file (UGameSimFile.cpp) ----
    // Every faction's two victory-point ranks, then LeadingFaction and
    // SecondFaction.
    void RankFactions();
    // The size of the last text saved of the whole world [0] and of a
    // faction's view [1], in bytes and lines: the room a writer takes before
    // the next save (UGameSimFile.cpp).
    struct TSavedSize {
        size_t Bytes = 0, Lines = 0;
    };
    std::array<TSavedSize, 2> FSavedSizes{};
};

namespace UGameSim {

// The one world root; empty until the start-up creates it.
extern TGameSim* GameSim;

// The game space of the main map: the UID of the front end that shows it.
// Stacks stand only in this space. -1 until bound; a world root made while
// it is unbound sets it to 50001, the UID the front end gives the map.
extern int32_t MAINMAP;

// Set only by the background host: the game runs without a screen (no
// automatic stack names for the player, no frames, no display settings written).
extern bool BackgroundHosting;

// The weather harshness of the region in the world's weather; 0 without a
// world or weather.
int32_t HarshnessAt(int32_t region);

// The scenario-creation scripts of the editor: the scripts of the batch
// file (each line a ".ini" file of the scripts folder that exists), else
// "Script.ini" alone.
std::vector<std::string> CreationScripts();

} // namespace UGameSim
