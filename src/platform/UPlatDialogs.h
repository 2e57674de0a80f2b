// Modal message dialogs. Until the shell opens its window every dialog is
// headless: it never blocks, reports what it would have asked through the log
// hook, and answers with a default that the caller or a test can set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace UPlatDialogs {

// Modal results, numbered as the buttons are.
enum : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};
// Button set bits: bit i for the i-th of Yes, No, OK, Cancel, Abort, Retry,
// Ignore, All, No to all, Yes to all, Help.
enum : uint32_t {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
    mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9, mbHelp = 1u << 10
};

// Modal result of the button at bit i (Help gives 0: it closes nothing).
int ButtonResult(int bit);

struct TDialogButton {
    int ModalResult = 0;
    std::string Caption;
};

struct TDialogRequest {
    std::string Caption;
    std::string Message;
    int DialogType = 4;
    std::vector<TDialogButton> Buttons; // in the order they are shown
};

// Shows the dialog and returns the modal result of the chosen button.
int ShowDialog(const TDialogRequest& request);
// A plain message box with one OK button and no caption of its own.
void ShowMessage(const std::string& text);

// Headless mode (the default). A real front end installs its own presenter.
void SetPresenter(std::function<int(const TDialogRequest&)> presenter);
bool IsHeadless();

// While the program's window exists, a dialog is first offered to the
// window's presenter (a system message box); when it cannot show it (it
// returns false, as under the off-screen video driver) the headless answer
// stands. An empty function removes it.
void SetWindowPresenter(std::function<bool(const TDialogRequest&, int& answer)> presenter);
// Presents the dialog in a system message box over the window (the SDL
// window, or nothing); false when the box cannot be shown.
bool ShowSystemMessageBox(void* sdlWindow, const TDialogRequest& request, int& answer);

// The answer a headless dialog gives. -1 (the default) picks No when offered,
// else Cancel, else OK, else the first button: the choice that ends nothing.
void SetDefaultAnswer(int modalResult);
int DefaultAnswer();

// Where a headless dialog reports its question (the logger installs this).
void SetLogHook(std::function<void(const std::string&)> hook);
// Every question asked so far (headless and shown), oldest first.
const std::vector<TDialogRequest>& History();
void ClearHistory();

} // namespace UPlatDialogs
