// Modal questions and notices with the caption and the button captions taken
// from the localised text entries.
#pragma once

#include <cstdint>
#include <string>

namespace UZulMessageDlg {

// Dialog types.
enum : int32_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Caption entry of a dialog type, and caption entry of a button by its modal result.
const std::string& DialogCaption(int32_t dialogType);
const std::string& ButtonCaption(int32_t modalResult);

// Shows the dialog with the buttons of the set (bits as UPlatDialogs::mb...)
// and returns the modal result of the button pressed.
int32_t LocMessageDlg(const std::string& message, int32_t dialogType, uint32_t buttons);
// A plain notice with one OK button.
int32_t LocShowMessage(const std::string& message);

} // namespace UZulMessageDlg
