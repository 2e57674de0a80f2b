// An event script: the bytes run as the turn's script on the bundled
// module's world root engine, with the same bytes as an include fragment
// ("Fuzz.inc") and an event file ("Fuzz.sct") of the private folder, so that
// includes, self-includes and event blocks are reached too.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/UGlobVar.h"
#include "factions/UFaction.h"
#include "script/UScriptEngine.h"
#include "turn/UGameSim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    UFuzzSupport::BeforeInput();
    const std::string& folder = UFuzzSupport::Folder();
    UGlobVar::EventsFolder = folder + "/Events";
    UGlobVar::IncludesFolder = folder + "/Includes";
    UGlobVar::ScriptReportsFolder = folder + "/Scripts";
    UGlobVar::ScriptReportFile = UGlobVar::ScriptReportsFolder + "/ScriptReport";
    UGlobVar::ScriptPreParseFile = UGlobVar::ScriptReportsFolder + "/ScriptPreParse.txt";
    UGlobVar::ScriptPostParseFile = UGlobVar::ScriptReportsFolder + "/ScriptPostParse.txt";
    UGlobVar::ResSctReportFile = UGlobVar::ScriptReportsFolder + "/ResSctReport";
    UFuzzSupport::WriteInput("Includes/Fuzz.inc", data, size);
    UFuzzSupport::WriteInput("Events/Fuzz.sct", data, size);
    TScriptEngine& engine = *game.ScriptEngine();
    engine.ScriptLines = UFuzzSupport::SplitLines(data, size);
    engine.Parse(UGlobVar::ScriptReportFile);
    TScriptEngine triggered(&game);
    triggered.SelectedFaction = game.Factions()->Count() > 0 ? game.Factions()->Get(0) : nullptr;
    TStringList tags, values;
    tags.Add("XXX");
    values.Add("XXX");
    triggered.TriggeredRun = true;
    triggered.TriggerEvent("Fuzz", "Fuzz", UGlobVar::ResSctReportFile + "/fuzz", values, tags);
    return 0;
}
