/*
 * Builds, partly renews and tears down the world root, which owns the databases, factions, host
 * and subsystems through unique pointers. One constructor makes just the factions and the host;
 * the tagged one also loads the databases from their folders and prepares the screen's state. The
 * lists of models and unit definitions are also reachable through global pointers, which are set
 * once the lists exist and must not outlive them. The New methods swap a single part of a living
 * world, so a pointer taken from the old part is invalid afterwards.
 */
#include "turn/UGameSim.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UResearchDef.h"
#include "affairs/UTreatyMatrix.h"
#include "ai/UAIAgenda.h"
#include "combat/UAirModule.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UThreadTimer.h"
#include "database/UAIAgentDef.h"
#include "database/UEthnicReligion.h"
#include "database/UFacAttribDef.h"
#include "database/UFactionMod.h"
#include "database/UMapAleaDef.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "database/URulerDef.h"
#include "database/UUnitDef.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "script/UEventStates.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UHost.h"
#include "turn/UReplay.h"
#include "world/URegionCommon.h"
#include "world/UMapAleas.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

namespace UGameSim {

TGameSim* GameSim = nullptr;
int32_t MAINMAP = -1;
bool BackgroundHosting = false;

// Without a world or its weather the harshness is 0, so callers need no test of their own.
int32_t HarshnessAt(int32_t region) {
    const TWeather* weather = GameSim ? GameSim->Weather() : nullptr;
    return weather ? weather->GetWeatherHarshness(region) : 0;
}

} // namespace UGameSim

// The number of the main map is set only while it is still -1, so building a further world keeps
// the number already in use.
TGameSim::TGameSim() : FFactions(std::make_unique<TFactions>(this)), FHost(std::make_unique<THost>(this)) {
    if (UGameSim::MAINMAP == -1) UGameSim::MAINMAP = 50001;
}

TGameSim::TGameSim(TCreateWorld) {
    using namespace UGlobVar;
    if (UGameSim::MAINMAP == -1) UGameSim::MAINMAP = 50001;
    UGlobProc::Randomize();
    FRefreshTimer = std::make_unique<TThreadTimer>();
    FRefreshTimer->SetInterval(USettings::MPCheckDelay);
    // The timer is given its interval but stays off; building the world starts no periodic checks.
    FRefreshTimer->SetEnabled(false);

    // The databases, the factions and the world's subsystems.
    FMerchandises = std::make_unique<TMerchandises>(MerchandisesFolder);
    FModels = std::make_unique<TModels>(ModelsFolder);
    // The global pointer borrows the list and FModels keeps the ownership. Look-ups such as
    // GetModelFromGME go through the global, so it has to follow whenever FModels is replaced.
    UModels::Models = FModels.get();
    FUnitDefs = std::make_unique<TListUnitDefs>(UnitsFolder);
    UUnitDef::ListUnitDefs = FUnitDefs.get();
    FFactions = std::make_unique<TFactions>(this);
    FHost = std::make_unique<THost>(this);
    FScriptEngine = std::make_unique<TScriptEngine>(this);
    CreateParticleEngines();
    FWeather = std::make_unique<TWeather>(this, 1);
    CreateZulLanes();
    FEventStates = std::make_unique<TEventStates>();
    FEthnics = std::make_unique<TEthnics>(EthnicsFolder);
    FReligions = std::make_unique<TReligions>(ReligionsFolder);
    FResearchDefs = std::make_unique<TResearchDefs>(this, ResearchFolder);
    FDiplomacyDefs = std::make_unique<TDiplomacyDefList>(DiplomacyFolder, this);
    FRulerDefs = std::make_unique<TRulerDefList>(RulersFolder, this);
    FAgendaDefs = std::make_unique<TAgendaDefs>(this);
    FMapAleaDefs = std::make_unique<TMapAleaDefs>(MapAleasFolder);
    FAIAgentDefs = std::make_unique<TAIAgentDefs>(AIAgentsFolder);
    FFactionMods = std::make_unique<TFactionMods>(FacModsFolder, this);
    FFacAttribDefs = std::make_unique<TFacAttribDefs>(FacAttribsFolder, this);
    FFacAttribsOverrides = std::make_unique<TFacAttribsOverrides>(FacAttOverrideFolder, this);
    FRgnDecisionDefs = std::make_unique<TRgnDecisionDefs>(RgnDecisionsFolder, this);
    FTreatyMatrix = std::make_unique<TTreatyMatrix>(this);
    FDiploObjects = std::make_unique<TDiploObjectList>(this, true);
    UnSelectGameElt();
    // A world made for background hosting leaves out the binding of the system objects.
    if (!UGameSim::BackgroundHosting) BindSysObjects();

    // The region records are made before the economy, air, colonial and diplomacy modules, each of
    // which receives this world in its constructor.
    NewRegionCmns();
    FEcoModule = std::make_unique<TEcoModule>(this);
    FAirModule = std::make_unique<TAirModule>(this);
    FColonialModule = std::make_unique<TColonialModule>(this);
    FDiplomacy = std::make_unique<TDiplomacy>(this);
    GameLoaded = false;
    GameFileName.clear();
    // One empty text is kept for each region definition, so a region's index can be used here
    // directly. Without definitions the list is empty.
    PendingDecisions.assign(size_t(URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0), "");

    ScenarioScriptDone = false;
    ScenarioBuilt = false;
    DefaultImageName = "NothingBitmap.bmp";
    ResetVariables();
    CheckAreas();

    CreateTooltips();
    ReplayViewOn = false;
    ReplayPos = 0;
    ReplayDay = -1;
    MultiplayerGame = false;
    CreateWindowManager();
    CursorStack.Clear();
    FMapAleas = std::make_unique<TMapAleas>(this);
}

TGameSim::~TGameSim() {
    // The current faction and the selected units are plain pointers into what FFactions owns, so
    // they are dropped before it is freed.
    CurrentFaction = nullptr;
    FRefreshTimer.reset();
    SelUnits.clear();
    InterfaceTexts.Clear();
    VisibleRegions.Clear();
    FFactions.reset();
    FScriptEngine.reset();
    FHost.reset();
    FreeParticleEngines();
    FWeather.reset();
    FreeZulLanes();
    FStrucTemplates.reset();
    FRegionCmns.reset();
    FEcoModule.reset();
    FAirModule.reset();
    FColonialModule.reset();
    FEventStates.reset();
    // The global is cleared only if it still points to this world's list; another world may have
    // published its own since. The test must come before the reset, while the address can still be
    // compared.
    if (FUnitDefs && UUnitDef::ListUnitDefs == FUnitDefs.get()) UUnitDef::ListUnitDefs = nullptr;
    FUnitDefs.reset();
    MessageFilter.Clear();
    TransportZoneRegions.Clear();
    BlockadeZoneRegions.Clear();
    HarbourSeaRegions.Clear();
    RegionsAtStart.Clear();
    TipsShown.Clear();
    FreeTooltips();
    FMerchandises.reset();
    FResearchDefs.reset();
    FEthnics.reset();
    FReligions.reset();
    FDiplomacyDefs.reset();
    FRulerDefs.reset();
    FRgnDecisionDefs.reset();
    FTreatyMatrix.reset();
    FDiploObjects.reset();
    FAgendaDefs.reset();
    FFactionMods.reset();
    FilteredRecruitList.Clear();
    FFacAttribDefs.reset();
    FFacAttribsOverrides.reset();
    FDiplomacy.reset();
    RecruitList.Clear();
    FMapAleaDefs.reset();
    FAIAgentDefs.reset();
    DrawnGroups.clear();
    FSysUIDs.clear();
    FBattleModelSlots.clear();
    FileList = {};
    AirBattleTexts.Clear();
    PendingDecisions.clear();
    CursorStack.Clear();
    FMapAleas.reset();
    // The element models and the window manager serve until the program
    // ends: the one world root is freed last at shut-down.
    FreeWindowManager();
    if (FModels && UModels::Models == FModels.get()) UModels::Models = nullptr;
    FModels.reset();
}

// The new object is built before the assignment frees the old one, so both exist for a moment.
void TGameSim::NewEventStates() { FEventStates = std::make_unique<TEventStates>(); }

void TGameSim::NewWeather() { FWeather = std::make_unique<TWeather>(this, 1); }

// The diplomacy and its objects go first, so neither is alive while the definitions are replaced.
// They are then rebuilt in the order the full constructor uses: definitions, objects, diplomacy.
void TGameSim::NewDiplomacy(const std::string& folder) {
    FDiplomacy.reset();
    FDiploObjects.reset();
    FDiplomacyDefs = std::make_unique<TDiplomacyDefList>(folder, this);
    FDiploObjects = std::make_unique<TDiploObjectList>(this, true);
    FDiplomacy = std::make_unique<TDiplomacy>(this);
}

void TGameSim::NewResearchDefs(const std::string& folder) {
    FResearchDefs = std::make_unique<TResearchDefs>(this, folder);
}

void TGameSim::NewMerchandises(const std::string& folder) {
    FMerchandises = std::make_unique<TMerchandises>(folder);
}

void TGameSim::NewRegionCmns() {
    // Freeing first means that the old and the new records are never held together, and that the
    // new ones are constructed while FRegionCmns is null. Code run by that constructor must not
    // reach for the records through this world.
    FRegionCmns.reset();
    FRegionCmns = std::make_unique<TRegionCmns>(this);
}
