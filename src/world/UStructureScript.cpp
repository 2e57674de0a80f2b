// The script event a structure definition names, run once per turn.
#include "world/UStructures.h"

#include "core/UGlobVar.h"
#include "factions/UFaction.h"
#include "script/UScriptEngine.h"

// Without a faction nothing runs. The report's file name joins the faction's tag and the
// structure's name, and that part passes through SafeReportName before it is appended to the
// report path.
void TStructure::TriggerScript(const std::string& fileName, const std::string& eventName, TRegion* region,
                               TFaction* faction, TGameSim* world) {
    if (!faction) return;
    UScriptEngine::RunTriggeredEvent(
        "TRgnDecisionDef.TriggerScript", world, *faction, region, fileName, eventName,
        UGlobVar::ResSctReportFile + "/" + UScriptEngine::SafeReportName(faction->GetFactionTag() + "_" + Name));
}
