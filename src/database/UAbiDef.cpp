#include "database/UAbiDef.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"

namespace UAbiDef {

TAbiDefs* AbiDefs = nullptr;

const TDefDatabaseInfo& AbiDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TAbiDefs";
        i.LogName = "TAbiDefs.Create";
        i.Extension = "abi";
        i.SummaryPrefix = "TAbiDefs.Create ";
        i.SummaryLoaded = " Abilities loaded, out of ";
        i.SummaryFiles = " abilities files.";
        i.UIDRule = TUIDRule::SkipFile;
        i.SkipMessage = "Ability UID is not a numeric in file";
        i.SortOnException = true;
        return i;
    }();
    return info;
}

int32_t ApplianceCode(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (upper == "UNIT") return 1;
    if (upper == "GROUP") return 2;
    if (upper == "LEADER") return 3;
    return 0;
}

} // namespace UAbiDef

// ---- TAbiDef -------------------------------------------------------------------

int32_t TAbiDef::GetParam(int32_t n) const {
    return Params[size_t(ZUProcUtils::Clamp(n, 0, ParamCount - 1))];
}

int32_t TAbiDef::GetAppliance() const {
    if (Kind == 23) return 5;
    if (Kind == 19) {
        if (Params[2] == 1) return 5;
        if (Params[4] == 1) return 6;
        if (Params[5] == 1) return 7;
    }
    return Appliance;
}

bool TAbiDef::IsInListParams(int32_t value) const {
    const TIntList& list = ListParams[0];
    return list.Count() == 0 || list.Contains(value, false) || list.Contains(-999, false);
}

bool TAbiDef::IsInListParams1(int32_t value) const {
    return ListParams[1].Count() == 0 || ListParams[1].Contains(value, false);
}

bool TAbiDef::IsInListParams2(int32_t value) const {
    return ListParams[2].Count() == 0 || ListParams[2].Contains(value, false);
}

bool TAbiDef::IsInListParams3(int32_t value) const {
    return ListParams[3].Count() == 0 || ListParams[3].Contains(value, false);
}

bool TAbiDef::IsInArea(int32_t region) const {
    const int32_t area = Params[AreaSlot];
    if (area == -1 || area == -999) return true;
    return UArea::Areas && UArea::Areas->RegionInList(area, region);
}

void TAbiModel::CopyFrom(const TAbiModel& other) {
    AbilityUID = other.AbilityUID;
    Def = other.Def;
    Level = other.Level;
    MaxUse = other.MaxUse;
    ProgRate = other.ProgRate;
}

// ---- TAbiDefs ------------------------------------------------------------------

TAbiDefs::TAbiDefs(const std::string& folder) : TDefDatabaseOf(UAbiDef::AbiDefsInfo()) {
    Load(folder);
}

TUIDObject* TAbiDefs::ReadDefinition(const std::string& file, int32_t uid) {
    std::string text;
    TFileParser::GetValue(file, "Kind", "", false, text);
    int32_t kind;
    if (!ZUProcUtils::TryStrToIntDef(text, kind, ZUProcUtils::NoValue)) {
        UProfiler::WriteLog({"TAbiDefs.Create", "Ability type is not a numeric in file", file}, 3);
        return nullptr;
    }

    auto* def = Enter(std::make_unique<TAbiDef>(), uid);
    def->Kind = kind;
    def->Level = ReadInt(file, "Level", 1);
    def->ProgRate = ReadInt(file, "ProgRate", 0);
    def->MaxUse = ReadInt(file, "MaxUse", 0);
    def->Appliance = UAbiDef::ApplianceCode(ReadText(file, "Appliance", "SELF"));
    def->Family = ReadInt(file, "Family", 0);
    def->Name = ReadText(file, "Name", "");
    def->Text = ReadText(file, "Text", "");
    def->ImageID = ReadText(file, "ImageID", "NothingBitmap.bmp");
    def->Color = UGlobProc::StrToColor(ReadText(file, "Color", "255|255|255|255"));
    if (def->Family > 99) {
        UProfiler::WriteLog({"TAbiDefs.Create",
                             "Family number to high, set to the maximum: Ability UID/Name, Maximun:", uid,
                             def->Name, 99},
                            2);
        def->Family = 99;
    }
    if (kind == 2) def->Appliance = 2;
    if (kind == 0) def->Params[7] = def->Params[8] = -1;

    // An empty value keeps the slot's default; a value that is not an
    // integer leaves the no-value marker.
    for (int32_t n = 0; n <= TAbiDef::EffectivitySlot; ++n) {
        text = ReadText(file, "Param" + std::to_string(n), "");
        if (text.empty()) continue;
        int32_t value;
        ZUProcUtils::TryStrToIntDef(text, value, ZUProcUtils::NoValue);
        def->Params[size_t(n)] = value;
    }
    for (int32_t n = 0; n <= 6; ++n) {
        text = ReadText(file, "StrParam" + std::to_string(n), "");
        // Values come trimmed from the parser: nothing else to cut.
        if (!text.empty()) def->StrParams[size_t(n)] = text;
        text = ReadText(file, "ListParams" + std::to_string(n), "");
        if (!text.empty()) def->ListParams[size_t(n)].ReadFrmStr(text, true);
    }
    // The parameter slot 30 always holds the effectivity.
    int32_t value = 0;
    if (TFileParser::HasKey(file, "Effectivity"))
        ZUProcUtils::TryStrToIntDef(ReadText(file, "Effectivity", ""), value, 0);
    def->Params[TAbiDef::EffectivitySlot] = value;
    value = -999;
    if (TFileParser::HasKey(file, "Area")) ZUProcUtils::TryStrToIntDef(ReadText(file, "Area", ""), value, -1);
    def->Params[TAbiDef::AreaSlot] = value;
    return def;
}

TUIDObject* TAbiDefs::GetDefinition(int32_t uid) const {
    if (uid > Count() - 1) {
        UProfiler::WriteLog({"TAbiDefs.Get", "Ability UID", uid, "too high"}, 3);
        return nullptr;
    }
    TUIDObject* def = TUIDObjectList::Get(uid); // a negative UID raises EListError
    if (def->UID != uid) {
        UProfiler::WriteLog(
            {"TAbiDefs.Get", "Data container for abilities definitions has some discrepancies, for UID", uid},
            3);
        return nullptr;
    }
    return def;
}

void TAbiDefs::ClearFamilies() {
    FFamilies.fill(nullptr);
}

TAbiModel* TAbiDefs::GetFamily(int32_t family) const {
    if (family >= FamilyCount) {
        UProfiler::WriteLog({"TAbiDefs.GetFamily", "Family Index", family, "too high"}, 3);
        return nullptr;
    }
    return family < 0 ? nullptr : FFamilies[size_t(family)];
}

void TAbiDefs::SetFamily(int32_t family, TAbiModel* entry) {
    if (family >= FamilyCount) {
        UProfiler::WriteLog({"TAbiDefs.SetFamily", "Family Index", family, "too high"}, 3);
        return;
    }
    if (family >= 0) FFamilies[size_t(family)] = entry;
}
