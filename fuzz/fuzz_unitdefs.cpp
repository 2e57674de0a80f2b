// One definition database's loader: a unit-type file read by the unit-type
// loader over the bundled module's models and areas.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "database/UUnitDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    UFuzzSupport::WriteInput("Units/Input.uni", data, size);
    TListUnitDefs defs(UFuzzSupport::Folder() + "/Units");
    defs.CheckDatas();
    for (int32_t i = 0; i < defs.Count(); ++i) defs.FindSingleModelDef(i);
    TFileParser::Release();
    return 0;
}
