// A settings file (".opt") read by the settings loader, every key of the
// key table looked up; the settings go back to their defaults after each
// input.
#include "FuzzSupport.h"

#include "core/UFileParser.h"
#include "settings/USettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BeforeInput();
    UFuzzSupport::WriteInput("Settings/Input.opt", data, size);
    USettings::LoadSettings(UFuzzSupport::Folder() + "/Settings");
    USettings::ResetToDefaults();
    UFuzzSupport::KeepFuzzSettings();
    TFileParser::Release();
    return 0;
}
