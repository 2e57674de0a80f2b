#include "turn/UGameSim.h"

#include "core/UGlobVar.h"
#include "database/UAIAgentDef.h"
#include "database/UEthnicReligion.h"
#include "database/UFacAttribDef.h"
#include "database/UFactionMod.h"
#include "database/UMapAleaDef.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/URgnDecisionDef.h"
#include "database/URulerDef.h"
#include "database/UUnitDef.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

namespace UGameSim {

TGameSim* GameSim = nullptr;
int32_t MAINMAP = -1;
bool BackgroundHosting = false;

} // namespace UGameSim

TGameSim::TGameSim() : FFactions(std::make_unique<TFactions>(this)), FHost(std::make_unique<THost>(this)) {
    if (UGameSim::MAINMAP == -1) UGameSim::MAINMAP = 50001;
}

TGameSim::TGameSim(TCreateWorld) : TGameSim() {
    FMerchandises = std::make_unique<TMerchandises>(UGlobVar::MerchandisesFolder);
    FModels = std::make_unique<TModels>(UGlobVar::ModelsFolder);
    UModels::Models = FModels.get();
    FUnitDefs = std::make_unique<TListUnitDefs>(UGlobVar::UnitsFolder);
    UUnitDef::ListUnitDefs = FUnitDefs.get();
    FEthnics = std::make_unique<TEthnics>(UGlobVar::EthnicsFolder);
    FReligions = std::make_unique<TReligions>(UGlobVar::ReligionsFolder);
    FRulerDefs = std::make_unique<TRulerDefList>(UGlobVar::RulersFolder, this);
    FMapAleaDefs = std::make_unique<TMapAleaDefs>(UGlobVar::MapAleasFolder);
    FAIAgentDefs = std::make_unique<TAIAgentDefs>(UGlobVar::AIAgentsFolder);
    FFactionMods = std::make_unique<TFactionMods>(UGlobVar::FacModsFolder, this);
    FFacAttribDefs = std::make_unique<TFacAttribDefs>(UGlobVar::FacAttribsFolder, this);
    FFacAttribsOverrides = std::make_unique<TFacAttribsOverrides>(UGlobVar::FacAttOverrideFolder, this);
    FRgnDecisionDefs = std::make_unique<TRgnDecisionDefs>(UGlobVar::RgnDecisionsFolder, this);
    FWeather = std::make_unique<TWeather>(this, 1);
    NewRegionCmns();
    FEcoModule = std::make_unique<TEcoModule>(this);
}

TGameSim::~TGameSim() {
    CurrentFaction = nullptr;
    FEcoModule.reset();
    FRegionCmns.reset();
    FHost.reset();
    FFactions.reset();
    FWeather.reset();
    FRgnDecisionDefs.reset();
    FFacAttribsOverrides.reset();
    FFacAttribDefs.reset();
    FFactionMods.reset();
    FAIAgentDefs.reset();
    FMapAleaDefs.reset();
    FRulerDefs.reset();
    FReligions.reset();
    FEthnics.reset();
    if (FUnitDefs && UUnitDef::ListUnitDefs == FUnitDefs.get()) UUnitDef::ListUnitDefs = nullptr;
    FUnitDefs.reset();
    if (FModels && UModels::Models == FModels.get()) UModels::Models = nullptr;
    FModels.reset();
    FMerchandises.reset();
}

void TGameSim::NewRegionCmns() {
    FRegionCmns.reset();
    FRegionCmns = std::make_unique<TRegionCmns>(this);
}
