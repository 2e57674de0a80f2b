#include "turn/UGameSim.h"

#include "core/UGlobVar.h"
#include "database/UAIAgentDef.h"
#include "database/UEthnicReligion.h"
#include "database/UFacAttribDef.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/URulerDef.h"
#include "database/UUnitDef.h"

namespace UGameSim {

TGameSim* GameSim = nullptr;

} // namespace UGameSim

TGameSim::TGameSim() = default;

TGameSim::TGameSim(TCreateWorld) {
    FMerchandises = std::make_unique<TMerchandises>(UGlobVar::MerchandisesFolder);
    FModels = std::make_unique<TModels>(UGlobVar::ModelsFolder);
    UModels::Models = FModels.get();
    FUnitDefs = std::make_unique<TListUnitDefs>(UGlobVar::UnitsFolder);
    UUnitDef::ListUnitDefs = FUnitDefs.get();
    FEthnics = std::make_unique<TEthnics>(UGlobVar::EthnicsFolder);
    FReligions = std::make_unique<TReligions>(UGlobVar::ReligionsFolder);
    FRulerDefs = std::make_unique<TRulerDefList>(UGlobVar::RulersFolder, this);
    FAIAgentDefs = std::make_unique<TAIAgentDefs>(UGlobVar::AIAgentsFolder);
    FFacAttribDefs = std::make_unique<TFacAttribDefs>(UGlobVar::FacAttribsFolder, this);
    FFacAttribsOverrides = std::make_unique<TFacAttribsOverrides>(UGlobVar::FacAttOverrideFolder, this);
}

TGameSim::~TGameSim() {
    FFacAttribsOverrides.reset();
    FFacAttribDefs.reset();
    FAIAgentDefs.reset();
    FRulerDefs.reset();
    FReligions.reset();
    FEthnics.reset();
    if (FUnitDefs && UUnitDef::ListUnitDefs == FUnitDefs.get()) UUnitDef::ListUnitDefs = nullptr;
    FUnitDefs.reset();
    if (FModels && UModels::Models == FModels.get()) UModels::Models = nullptr;
    FModels.reset();
    FMerchandises.reset();
}
