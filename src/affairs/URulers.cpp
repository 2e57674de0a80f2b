#include "affairs/URulers.h"

#include "affairs/UItemListForm.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t ItemFields = 7;
const std::string SingleTag = "[RISingle]";
const std::string AttribTag = "[RIAttrib]";

} // namespace

TRulerItem::TRulerItem(TRulerList* owner) : Owner(owner) {
    UID = -1;
    Kind = -1;
}

std::string TRulerItem::Serialize() {
    if (Name.empty()) Name = "RI";
    ZUProcUtils::ReplaceChar(Name, '&', '+');
    std::string text = SingleTag;
    text += ZUProcUtils::IntToString(UID) + "|" + ZUProcUtils::IntToString(Kind) + "|" + Name;
    for (int32_t value : {Imperialism, Diplomacy, Administration, Position}) {
        text += '|';
        text += ZUProcUtils::IntToString(value);
    }
    return text + SingleTag + AttribTag + AttribTag;
}

bool TRulerItem::UnSerialize(const std::string& text) {
    const std::string single = ZUProcUtils::GetTextBetween(text, SingleTag, 1);
    if (ZUProcUtils::CountFields(single, '|') != ItemFields) {
        UProfiler::WriteLog(
            {"TRulerItem.UnSerialize",
             "Unable to unserialize the item (wrong number of single elements), string: ", text},
            3);
        return false;
    }
    UID = ZUProcUtils::GetIntField(single, 1, '|', 0, 0);
    Kind = ZUProcUtils::GetIntField(single, 2, '|', 0, 0);
    Name = ZUProcUtils::GetField(single, 3, '|', 0);
    Imperialism = ZUProcUtils::GetIntField(single, 4, '|', 0, 0);
    Diplomacy = ZUProcUtils::GetIntField(single, 5, '|', 0, 0);
    Administration = ZUProcUtils::GetIntField(single, 6, '|', 0, 0);
    Position = ZUProcUtils::GetIntField(single, 7, '|', -1, 0);
    // The attribute section carries nothing yet.
    return true;
}

std::string TRulerList::Serialize() {
    return UItemListForm::Serialize(*this);
}

bool TRulerList::UnSerialize(const std::string& text) {
    return UItemListForm::UnSerialize(*this, text, "TRulerList.UnSerialize",
                                      "Unable to unserialize the Ruler Item. String: ", [](TRulerItem&) {});
}

// rulerNoChangeValue below diplomacy mode 2; else the value summed over the
// rulers, whatever their positions, within rulerMinValue ..
// max(rulerMinValue, rulerMaxValue).
int32_t TRulerList::SumRulerValue(int32_t TRulerItem::*value) const {
    if (USettings::rulDiplomacyMode < 2) return USettings::rulerNoChangeValue;
    int64_t total = 0;
    for (int32_t i = 0; i < Count(); ++i) total += Get(i)->*value;
    const int32_t low = USettings::rulerMinValue;
    return int32_t(std::clamp<int64_t>(total, low, std::max(low, USettings::rulerMaxValue)));
}

int32_t TRulerList::GetImperialism() const {
    return SumRulerValue(&TRulerItem::Imperialism);
}

int32_t TRulerList::GetAdministration() const {
    return SumRulerValue(&TRulerItem::Administration);
}

int32_t TRulerList::GetDiplomacy() const {
    return SumRulerValue(&TRulerItem::Diplomacy);
}
