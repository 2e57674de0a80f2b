#include "factions/UFactionAtt.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

namespace {

constexpr int32_t FieldCount = 13;
const char* const ClosingField = "PH1";

} // namespace

void TFactionAtt::SetOrganization(int32_t value) {
    if (value != FOrganization) FOrganization = value;
}

int32_t TFactionAtt::GetAttribute(int32_t code) const {
    switch (code) {
    case 10: return FTech;
    case 20: return FTrade;
    case 30: return FGovernment;
    case 40: return FSocial;
    case 50: return FReligion;
    case 60: return FEconomy;
    case 70: return FMilitary;
    case 80: return FProjection;
    case 90: return FEducation;
    case 100: return FNationIdent;
    case 110: return FBureaucracy;
    case 120: return FOrganization;
    default: return -1;
    }
}

bool TFactionAtt::SetAttribute(int32_t code, int32_t value) {
    switch (code) {
    case 10: SetTech(value); return true;
    case 20: SetTrade(value); return true;
    case 30: SetGovernment(value); return true;
    case 40: SetSocial(value); return true;
    case 50: SetReligion(value); return true;
    case 60: SetEconomy(value); return true;
    case 70: SetMilitary(value); return true;
    case 80: SetProjection(value); return true;
    case 90: SetEducation(value); return true;
    case 100: SetNationIdent(value); return true;
    case 110: SetBureaucracy(value); return true;
    case 120: SetOrganization(value); return true;
    default: return false;
    }
}

std::string TFactionAtt::Serialize() const {
    std::string text;
    for (int32_t code = 10; code <= 120; code += 10) text += std::to_string(GetAttribute(code)) + "|";
    return text + ClosingField;
}

bool TFactionAtt::UnSerialize(const std::string& text) {
    if (text.empty()) return true;
    if (ZUProcUtils::CountFields(text, '|') != FieldCount) {
        UProfiler::WriteLog({"TFactionAtt.UnSerialize", "String items do not match the required number."}, 3);
        return false;
    }
    for (int32_t n = 1; n <= 12; ++n) SetAttribute(n * 10, ZUProcUtils::GetIntField(text, n, '|', 0, 0));
    return true;
}
