#include "database/UEthnicReligion.h"

#include "core/UGlobProc.h"

namespace UEthnicReligion {

namespace {

TDefDatabaseInfo PopGroupInfo(const std::string& className, const std::string& extension,
                              const std::string& words, const std::string& sequence,
                              const std::string& outOfRange, const std::string& caption) {
    TDefDatabaseInfo i;
    i.ClassName = className;
    i.LogName = className + ".LoadFromFile";
    i.Extension = extension;
    i.SummaryPrefix = className + ".LoadFromFile ";
    i.SummaryLoaded = " " + words + " loaded, from ";
    i.SummaryFiles = " " + words + " files.";
    i.UIDRule = TUIDRule::NoValue;
    i.IndexLabel = "Index:";
    i.SequenceMessage = sequence;
    i.OutOfRangeText = outOfRange;
    i.OutOfRangeGivesFirst = true;
    i.Caption = caption;
    return i;
}

} // namespace

const TDefDatabaseInfo& EthnicsInfo() {
    static const TDefDatabaseInfo info = PopGroupInfo(
        "TEthnics", "eth", "Ethnics",
        "Ethnics definitions structure has some discrepancies, make sure that 1 - the UID are numbered "
        "in sequence, 2 - Start from zero",
        "Ethnics Index out of range (Index/MaxIndex):", "Ethnics Definitions");
    return info;
}

const TDefDatabaseInfo& ReligionsInfo() {
    static const TDefDatabaseInfo info = PopGroupInfo(
        "TReligions", "rel", "Religions",
        "Definitions structure has some discrepancies, make sure that 1 - the UID are numbered in "
        "sequence, 2 - Start from zero",
        "Religion Index out of range (Index/MaxIndex):", "Religions Definitions");
    return info;
}

} // namespace UEthnicReligion

template <typename T> TUIDObject* TPopGroupDefs<T>::ReadDefinition(const std::string& file, int32_t uid) {
    auto* def = this->Enter(std::make_unique<T>(), uid);
    def->Name = this->ReadText(file, "Name", "");
    def->Text = this->ReadText(file, "Text", "");
    def->Color = UGlobProc::StrToColor(this->ReadText(file, "Color", "0|0|0|0"));
    def->ImageSmall = this->ReadText(file, "ImageSmall", "");
    def->ImageMedium = this->ReadText(file, "ImageMedium", "");
    def->Attributes = this->ReadText(file, "Attributes", "");
    return def;
}

template class TPopGroupDefs<TEthnic>;
template class TPopGroupDefs<TReligion>;

TEthnics::TEthnics(const std::string& folder) : TPopGroupDefs(UEthnicReligion::EthnicsInfo()) {
    Load(folder);
}

TReligions::TReligions(const std::string& folder) : TPopGroupDefs(UEthnicReligion::ReligionsInfo()) {
    Load(folder);
}
