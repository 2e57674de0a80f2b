#include "turn/UGameSim.h"

#include "core/UGlobVar.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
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
}

TGameSim::~TGameSim() {
    if (FUnitDefs && UUnitDef::ListUnitDefs == FUnitDefs.get()) UUnitDef::ListUnitDefs = nullptr;
    FUnitDefs.reset();
    if (FModels && UModels::Models == FModels.get()) UModels::Models = nullptr;
    FModels.reset();
    FMerchandises.reset();
}
