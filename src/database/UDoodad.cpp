#include "database/UDoodad.h"

#include "core/ZUProcUtils.h"

namespace UDoodad {

TDoodadDefs* DoodadDefs = nullptr;

const TDefDatabaseInfo& DoodadDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TDoodadDefs";
        i.LogName = "TDoodadDefs.Create ";
        i.Extension = "dod";
        i.SummaryPrefix = "TDoodadDefs.Create ";
        i.SummaryLoaded = " doodads definitions loaded, out of ";
        i.SummaryFiles = " files.";
        i.UIDRule = TUIDRule::Default;
        i.DefaultUID = -1;
        i.SkipRedundant = false;
        i.OutOfRangeText = "DoodadDefs Index out of range (Index/MaxIndex):";
        return i;
    }();
    return info;
}

} // namespace UDoodad

TDoodadDefs::TDoodadDefs(const std::string& folder) : TDefDatabaseOf(UDoodad::DoodadDefsInfo()) {
    Load(folder);
}

TUIDObject* TDoodadDefs::ReadDefinition(const std::string& file, int32_t uid) {
    const std::string& logName = Info().LogName;
    auto* def = Enter(std::make_unique<TDoodadDef>(), uid);
    def->z = ReadInt(file, "z", -1);
    if (def->z == ZUProcUtils::NoValue) def->z = -1;
    def->Name = ReadText(file, "Name", "Doodad" + std::to_string(FilePosition()));
    def->ImageID = ReadText(file, "ImageID", "InvalidBitmap.bmp");
    def->AltImageID = ReadText(file, "AltImageID", def->ImageID);
    if (uid == -1) UProfiler::WriteLog({logName, "Invalid UID for DoodadDef ", def->Name}, 2);
    if (def->z == -1) UProfiler::WriteLog({logName, "no layer specified for DoodadDef ", def->Name}, 2);
    if (def->ImageID == "InvalidBitmap.bmp")
        UProfiler::WriteLog({logName, "Invalid image for DoodadDef ", def->Name}, 2);
    return def;
}

TDoodadDef* TDoodadDefs::Fetch(int32_t uid) const {
    if (uid < 0) {
        UProfiler::WriteLog({"TDoodadDefs.Fetch", "Undefined doodad"}, 3);
        return nullptr;
    }
    const int32_t index = IndexOfUID(uid);
    if (index < 0) {
        UProfiler::WriteLog({"TDoodadDefs.Fetch", "DoodadDef UID", uid, "not found"}, 3);
        return nullptr;
    }
    return Item(index);
}

TDoodad::TDoodad(int32_t defUID, int32_t x, int32_t y) : DefUID(defUID), X(x), Y(y) {
    if (!UDoodad::DoodadDefs) {
        UProfiler::WriteLog({"TDoodad.Create ", "DoodadDefs is not initialized"}, 2);
        return;
    }
    Def = UDoodad::DoodadDefs->Fetch(defUID);
}
