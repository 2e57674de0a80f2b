#include "database/UAIAgentDef.h"

#include "core/ZUProcUtils.h"

namespace UAIAgentDef {

const TDefDatabaseInfo& AIAgentDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TAIAgentDefs";
        i.LogName = "TAIAgentDefs.LoadFromFile";
        i.Extension = "aia";
        i.SummaryPrefix = "TAIAgentDefs.LoadFromFile ";
        i.SummaryLoaded = "AIAgentDefs loaded, from ";
        i.SummaryFiles = " aia files.";
        i.UIDRule = TUIDRule::NoValue;
        i.IndexLabel = "Index:";
        i.SequenceMessage =
            "Definitions structure has some discrepancies, make sure that 1 - the UID are numbered in "
            "sequence, 2 - Start from zero";
        i.OutOfRangeText = "AIAgentDef Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Caption = "TAIAgentDefs Definitions";
        return i;
    }();
    return info;
}

} // namespace UAIAgentDef

void TAIAgentDef::PostRead() {
    if (UID == 0) return;
    if (Kind != 0)
        UProfiler::WriteLog({"TAIAgentDef.PostRead", UID, Name, " Kind not handled"}, 2);
    else
        KindClass = 0;
    if (ObjectiveRule < 1 || ObjectiveRule > 3)
        UProfiler::WriteLog({"TAIAgentDef.PostRead", UID, Name, "Objective Rule not handled"}, 2);
}

TAIAgentDefs::TAIAgentDefs(const std::string& folder) : TDefDatabaseOf(UAIAgentDef::AIAgentDefsInfo()) {
    Load(folder);
}

TUIDObject* TAIAgentDefs::ReadDefinition(const std::string& file, int32_t uid) {
    // Integers: a missing key and a value that is not an integer alike give
    // the default.
    auto readInt = [&file](const std::string& key, int32_t def) {
        int32_t value;
        ZUProcUtils::TryStrToIntDef(ReadText(file, key, ""), value, def);
        return value;
    };
    auto* def = Enter(std::make_unique<TAIAgentDef>(), uid);
    def->Name = ReadText(file, "Name", "");
    def->Kind = readInt("Kind", -1);
    def->ObjectiveRule = readInt("ObjectiveRule", -1);
    def->DormantOnAllDone = ReadText(file, "DormantOnAllDone", "0") == "1";
    def->RemObjOnAchieve = ReadText(file, "RemObjOnAchieve", "1") == "1";
    def->SkipHealth = readInt("SkipHealth", 0);
    def->SkipCohesion = readInt("SkipCohesion", 0);
    def->Priority = readInt("Priority", 300);
    def->LowHits = readInt("LowHits", 0);
    def->HighHits = readInt("HighHits", 99999);
    def->Attributes = ReadText(file, "Attributes", "");
    if (def->Attributes == "NULL") def->Attributes.clear();
    def->PostRead();
    return def;
}
