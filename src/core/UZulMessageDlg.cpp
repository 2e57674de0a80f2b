#include "core/UZulMessageDlg.h"

#include "core/ULocalTexts.h"
#include "platform/UPlatDialogs.h"

namespace UZulMessageDlg {

using namespace ULocalTexts;

const std::string& DialogCaption(int32_t dialogType) {
    switch (dialogType) {
    case mtWarning: return strDlgWarningCaption;
    case mtError: return strDlgErrorCaption;
    case mtInformation: return strDlgInformationCaption;
    case mtConfirmation: return strDlgConfirmationCaption;
    default: return strDlgMessageCaption;
    }
}

const std::string& ButtonCaption(int32_t modalResult) {
    static const std::string none;
    switch (modalResult) {
    case UPlatDialogs::mrOk: return strBtnOkCaption;
    case UPlatDialogs::mrCancel: return strBtnCancelCaption;
    case UPlatDialogs::mrAbort: return strBtnAbortCaption;
    case UPlatDialogs::mrIgnore: return strBtnIgnoreCaption;
    case UPlatDialogs::mrYes: return strBtnYesCaption;
    case UPlatDialogs::mrNo: return strBtnNoCaption;
    case UPlatDialogs::mrAll: return strBtnAllCaption;
    case UPlatDialogs::mrNoToAll: return strBtnNoToAllCaption;
    case UPlatDialogs::mrYesToAll: return strBtnYesToAllCaption;
    default: return none; // Retry and Help keep no caption of their own
    }
}

int32_t LocMessageDlg(const std::string& message, int32_t dialogType, uint32_t buttons) {
    UPlatDialogs::TDialogRequest request;
    request.Caption = DialogCaption(dialogType);
    request.Message = message;
    request.DialogType = dialogType;
    for (int bit = 0; bit < 11; ++bit) {
        if (!(buttons & (1u << bit))) continue;
        int mr = UPlatDialogs::ButtonResult(bit);
        request.Buttons.push_back({mr, ButtonCaption(mr)});
    }
    return UPlatDialogs::ShowDialog(request);
}

int32_t LocShowMessage(const std::string& message) {
    return LocMessageDlg(message, mtCustom, UPlatDialogs::mbOK);
}

} // namespace UZulMessageDlg
