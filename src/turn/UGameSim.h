// The root of one game world. One instance exists for the whole run; the
// start-up creates it and every subsystem that needs the world reaches it
// through UGameSim::GameSim.
#pragma once

#include "core/UGlobClasses.h"
#include "core/USymMatrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMerchandises;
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
class TUnit;
class TSubUnit;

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
    // The world root of the game: creates, in this order, the merchandise,
    // the element models, the unit types, the ethnic groups, the religions,
    // the rulers, the map hazards, the AI agents, the faction modifiers, the
    // faction attributes and their overrides and the region decisions from
    // the module's folders, and
    // makes the model and unit type databases the global ones; then the
    // weather model, the region commons and the economy module. The areas of
    // the program (and, for the models' abilities, the ability definitions)
    // exist before.
    explicit TGameSim(TCreateWorld);
    // Frees what it created, in the reverse order, and clears the globals it set.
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
    // The factions of the game.
    TFactions* Factions() const { return FFactions.get(); }
    // The turn host; made right after the factions, freed before them.
    THost* Host() const { return FHost.get(); }
    // The state all factions share about each region; nothing until made.
    TRegionCmns* RegionCmns() const { return FRegionCmns.get(); }
    // Frees the region commons and makes them anew over the program's
    // region definitions (at start and before a saved game is read).
    void NewRegionCmns();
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
    int32_t SubUnitCycle = -1;     // element counter of repeated clicks on a unit line
    int32_t PendingTarget = -1;    // target-region pick of a special order, -1 none
    int32_t PendingOrderKind = 0;  // its order, 0 none
    // Clears the selected stack, units and element and the drag (before two
    // linked stacks merge, for instance). The windows it opens or closes come
    // with the interface.
    void UnSelectGameElt();

    // ---- Relations between factions (UFactionRelations.cpp) -------------------------------
    // The relationship of every pair of factions, keyed by faction UIDs
    // (-100 to 100; -999 unset). A faction has a column once it is added.
    TIntSymMatrix RelationMatrix;

    // Game mode and map view (read and set by the faction save block, UFactionBlock.cpp)
    // 0 while a new scenario is set up, 2 while a game is played.
    int32_t GameMode = 0;
    // The map view offsets of the local player.
    int32_t MapOffsetX = 0, MapOffsetY = 0;

    // ---- Game text file (UGameSimFile.cpp) --------------------------------------------------
    // The last turn of the scenario.
    int32_t LastTurn = 0;
    // The seed of the random generator for the next turn; 0 or less stands
    // for the current turn.
    int32_t RandomSeed = 0;
    // Scenario texts of the game file header.
    std::string ScenarioName, ScenarioDisplayName, ScenarioText;
    // The faction tags of each side, each followed by "|".
    std::string Side1Tags, Side2Tags;
    std::string ScenarioFavored, ScenarioBackground1, ScenarioBackground2;
    // The picture shown while the game loads.
    std::string LoadingPicture;
    // The playable part of the map.
    struct TMapBounds {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        bool operator==(const TMapBounds&) const = default;
    };
    TMapBounds MapBounds;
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
    // Empties the world before a load: factions, current faction, the
    // region commons' view of them, GameLoaded and the view state.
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

private:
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
    // ---- Game text file (UGameSimFile.cpp) ----
    // Every faction's two victory-point ranks, then LeadingFaction and
    // SecondFaction.
    void RankFactions();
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

} // namespace UGameSim
