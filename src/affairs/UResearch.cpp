#include "affairs/UResearch.h"

#include "affairs/UItemListForm.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

namespace {

constexpr int32_t ItemFields = 11;

} // namespace

TResearchItem::TResearchItem(TResearchList* owner) : Owner(owner) {
    UID = -1;
    Kind = -1;
    Name = "RI";
}

std::string TResearchItem::Serialize() {
    if (Name.empty()) Name = "RI";
    ZUProcUtils::ReplaceChar(Name, '&', '_');
    std::string text;
    for (const std::string& field :
         {ZUProcUtils::IntToString(UID), ZUProcUtils::IntToString(Kind), Name,
          ZUProcUtils::IntToString(Progress), ZUProcUtils::IntToString(TurnKnown),
          ZUProcUtils::IntToString(TurnMastered), std::string(BoostRequested ? "1" : "0")})
        text += field + "|";
    return text + "PH1|PH2|PH3|PH4";
}

bool TResearchItem::UnSerialize(const std::string& text) {
    if (ZUProcUtils::CountFields(text, '|') != ItemFields) {
        UProfiler::WriteLog(
            {"TResearchItem.UnSerialize", "Unable to unserialize the Research item, string: ", text}, 3);
        return false;
    }
    UID = ZUProcUtils::GetIntField(text, 1, '|', 0, 0);
    Kind = ZUProcUtils::GetIntField(text, 2, '|', 0, 0);
    Name = ZUProcUtils::GetField(text, 3, '|', 0);
    Progress = ZUProcUtils::GetIntField(text, 4, '|', 0, 0);
    TurnKnown = ZUProcUtils::GetIntField(text, 5, '|', 0, 0);
    TurnMastered = ZUProcUtils::GetIntField(text, 6, '|', 0, 0);
    BoostRequested = ZUProcUtils::GetIntField(text, 7, '|', 0, 0) == 1;
    return true;
}

TResearchItem* TResearchList::AddNewItem() {
    return Get(Add(std::make_unique<TResearchItem>(this)));
}

std::string TResearchList::Serialize() {
    return UItemListForm::Serialize(*this);
}

bool TResearchList::UnSerialize(const std::string& text) {
    return UItemListForm::UnSerialize(
        *this, text, "TResearchList.UnSerialize",
        "Unable to unserialize the Research item, string: ", [](TResearchItem& item) {
            if (item.IsMastered()) item.BoostRequested = false;
        });
}
