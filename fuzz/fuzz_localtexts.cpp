// The localised-texts file ("key;language 0;language 1;..." lines, aliases
// after the "GAMESTRINGS" line) read as the start-up reads it, with the
// names of the periods of the year and a few look-ups.
#include "FuzzSupport.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BeforeInput();
    UFuzzSupport::WriteInput("Settings/LocalStrings.csv", data, size);
    UGlobVar::LocalStringsMask = UFuzzSupport::Folder() + "/Settings/LocalStrings*.csv";
    ULocalize::LoadLocalStrings();
    ULocalize::TurnsPerYear = 12;
    ULocalize::LoadTurnNames();
    ULocalize::Localize("strLoadingHostFile");
    ULocalize::Localize("$strTip_0_0");
    ULocalize::FreeLocalStrings();
    TFileParser::Release();
    return 0;
}
