#include "database/URulerDef.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "database/UDefAttributes.h"
#include "settings/USettings.h"

#include <algorithm>

namespace URulerDef {

const TDefDatabaseInfo& RulerDefListInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TRulerDefList";
        i.LogName = "TRulerDefList.LoadFromFile";
        i.Extension = "rul";
        i.SummaryPrefix = "TRulerDefList.LoadFromFile ";
        i.SummaryLoaded = " Rulers loaded from ";
        i.SummaryFiles = " Ruler Definition files in";
        i.SummaryTime = true;
        i.UIDRule = TUIDRule::NoValueWithUIDWord;
        i.IndexLabel = "Index";
        i.SequenceMessage =
            "Ruler definitions structure has some discrepancies, make sure that 1 - the UID are "
            "numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Catches = true;
        i.Caption = "Ruler Definitions";
        return i;
    }();
    return info;
}

} // namespace URulerDef

// ---- TRulerDef -----------------------------------------------------------------

void TRulerDef::SetImperialism(int32_t value) {
    FImperialism = std::min(value, 9);
}
void TRulerDef::SetDiplomacy(int32_t value) {
    FDiplomacy = std::min(value, 9);
}
void TRulerDef::SetAdministration(int32_t value) {
    FAdministration = std::min(value, 9);
}
void TRulerDef::SetRemChanceEndDate(int32_t value) {
    FRemChanceEndDate = ZUProcUtils::Clamp(value, 0, 100);
}

bool TRulerDef::HasAttribute(const std::string& name) const {
    return !UDefAttributes::FindEntry(Attributes, name).empty();
}

bool TRulerDef::HasElectionAttribute(const std::string& name) const {
    return !UDefAttributes::FindEntry(ElectionAttributes, name).empty();
}

int32_t TRulerDef::GetElectionAttributeValue(const std::string& name) const {
    const std::vector<std::string> words = UDefAttributes::FindEntry(ElectionAttributes, name);
    if (words.empty()) return 0;
    if (words.size() == 1) return 1;
    int32_t value;
    ZUProcUtils::TryStrToIntDef(words[1], value, 0);
    return std::max(value, 0);
}

// ---- TRulerDefList -------------------------------------------------------------

TRulerDefList::TRulerDefList(const std::string& folder, TGameSim* owner)
    : TDefDatabaseOf(URulerDef::RulerDefListInfo()) {
    if (USettings::rulDiplomacyMode < 2) return;
    FOwner = owner;
    Load(folder);
}

bool TRulerDefList::HasUID(int32_t uid) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID == uid) return true;
    return false;
}

TUIDObject* TRulerDefList::ReadDefinition(const std::string& file, int32_t uid) {
    // Every message names the file; errors while debugging, reports otherwise.
    auto complain = [&file](const std::string& message) {
        UProfiler::WriteLog({"TRulerDefList.LoadFromFile", message, file}, USettings::FullDebug ? 2 : 0);
    };
    // A key that is missing or not an integer is logged and holds the
    // no-value marker.
    auto checkedInt = [&](const std::string& key, const std::string& label) {
        int32_t value;
        if (!ZUProcUtils::TryStrToIntDef(ReadText(file, key, ""), value, ZUProcUtils::NoValue))
            complain("Incorrect Value for database object (" + label + ") in file");
        return value;
    };
    // The orientation keys default to -1 when missing; only a present value
    // that is not an integer is logged.
    auto orientation = [&](const std::string& key, const std::string& label) {
        const int32_t value = ReadInt(file, key, -1);
        if (value == ZUProcUtils::NoValue)
            complain("Incorrect Value for database object (" + label + ") in file");
        return value;
    };
    auto date = [&](const std::string& key) {
        std::string value = ReadText(file, key, "");
        if (value.size() != 10)
            complain("Incorrect entry for database object (" + key + "): Length <> 10 (yyyy/mm/dd)");
        return value;
    };

    auto* def = Enter(std::make_unique<TRulerDef>(), uid);
    SetDebugStep(15);
    if (TFileParser::HasKey(file, "FactionTag"))
        def->FactionTag = ReadText(file, "FactionTag", "");
    else
        complain("Incorrect Value for database object (FactionTag) in file");
    SetDebugStep(20);
    def->Name = ReadText(file, "Name", "");
    SetDebugStep(30);
    def->ShortName = ReadText(file, "ShortName", "");
    SetDebugStep(31);
    def->Government = ReadText(file, "Government", "");
    SetDebugStep(32);
    def->PoliticalParty = ReadText(file, "PoliticalParty", "");
    SetDebugStep(35);
    def->Title = ReadText(file, "Title", "");
    SetDebugStep(40);
    def->Text = ReadText(file, "Text", "");
    SetDebugStep(50);
    def->ImageSmall = ReadText(file, "ImageSmall", "");
    def->ImageMedium = ReadText(file, "ImageMedium", "");
    def->ImageLarge = ReadText(file, "ImageLarge", "");
    SetDebugStep(60);
    def->SetImperialism(checkedInt("Imperialism", "Imperialism"));
    SetDebugStep(70);
    def->SetDiplomacy(checkedInt("Diplomacy", "Diplomacy"));
    SetDebugStep(80);
    def->SetAdministration(checkedInt("Administration", "Administration"));
    SetDebugStep(90);
    def->Attributes = ReadText(file, "Attributes", "");
    SetDebugStep(95);
    def->ElectionAttributes = ReadText(file, "ElectionAttributes", "");
    SetDebugStep(100);
    def->StartDate = date("StartDate");
    SetDebugStep(110);
    def->EndDate = date("EndDate");
    SetDebugStep(120);
    int32_t chance;
    ZUProcUtils::TryStrToIntDef(ReadText(file, "RemChanceEndDate", "0"), chance, 0);
    def->SetRemChanceEndDate(chance);
    SetDebugStep(130);
    def->AbsEndDate = date("AbsEndDate");
    SetDebugStep(140);
    def->Seniority = checkedInt("Seniority", "Seniority");
    SetDebugStep(150);
    def->Position = checkedInt("Position", "Position");
    SetDebugStep(160);
    def->IsActive = checkedInt("IsActive", "IsActive");
    SetDebugStep(170);
    def->FactionSwitch = ReadText(file, "FactionSwitch", "");
    SetDebugStep(180);
    def->FactionOrganization = orientation("FactionOrganization", "Organization");
    SetDebugStep(190);
    def->TechnologicalApproach = orientation("TechnologicalApproach", "Tech");
    SetDebugStep(200);
    def->TradeAttitude = orientation("TradeAttitude", "Trade");
    SetDebugStep(210);
    def->GovernmentType = orientation("GovernmentType", "Government");
    SetDebugStep(220);
    def->SocialOverture = orientation("SocialOverture", "Social");
    SetDebugStep(230);
    def->ReligiousAttitude = orientation("ReligiousAttitude", "Religion");
    SetDebugStep(240);
    def->EconomicModel = orientation("EconomicModel", "Economy");
    SetDebugStep(250);
    def->MilitarySystem = orientation("MilitarySystem", "Military");
    SetDebugStep(260);
    def->PowerProjection = orientation("PowerProjection", "Projection");
    SetDebugStep(270);
    def->EducationLevel = orientation("EducationLevel", "Education");
    SetDebugStep(280);
    def->Nationalidentity = orientation("Nationalidentity", "NationIdent");
    SetDebugStep(290);
    def->Bureaucracy = orientation("Bureaucracy", "Bureaucracy");
    SetDebugStep(300);
    // One value per field as counted with empty fields, read in the merging
    // mode: "3||7" gives 3, 7 and 0.
    const std::string mods = ReadText(file, "FacModAdd", "");
    const int32_t fields = ZUProcUtils::CountFields(mods, '|');
    for (int32_t n = 1; n <= fields; ++n)
        def->FacModAdd.AddValue(ZUProcUtils::SafeStrToInt(ZUProcUtils::GetField(mods, n, '|', 1), true, 0));
    return def;
}
