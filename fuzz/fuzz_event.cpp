// A player message block ("{Event}") read on its own, then placed on the
// bundled module's map.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "affairs/UGameEvent.h"
#include "core/ULineView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    const std::vector<std::string> lines = UFuzzSupport::SplitLines(data, size);
    TGameEvent event;
    if (event.UnSerialize(TLineView(&lines))) {
        event.GetRegionXC();
        event.GetRegionYC();
        event.GetCategoryIndex();
    }
    return 0;
}
