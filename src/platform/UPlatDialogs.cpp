/*
 * Routes a modal dialog to whoever can answer it and hands back a modal result. ShowDialog records
 * the request, then asks the installed presenter, then the window's presenter, and falls back to a
 * computed answer that it reports to the log hook. Presenters, hook, default answer and history
 * are shared by all calls, so what is installed beforehand decides the route.
 */
#include "platform/UPlatDialogs.h"

#include "platform/UPlatText.h"

#include <SDL.h>

namespace UPlatDialogs {

namespace {
std::function<int(const TDialogRequest&)> gPresenter;
std::function<bool(const TDialogRequest&, int&)> gWindowPresenter;
std::function<void(const std::string&)> gLogHook;
int gDefaultAnswer = -1;
// True while the log hook runs: a dialog raised from inside the hook is still answered but not
// logged, which would otherwise call the hook without end.
bool gInHook = false;

std::vector<TDialogRequest>& HistoryList() {
    static std::vector<TDialogRequest> list;
    return list;
}

int HeadlessAnswer(const TDialogRequest& r) {
    auto offered = [&](int mr) {
        for (auto& b : r.Buttons)
            if (b.ModalResult == mr) return true;
        return false;
    };
    // A set default wins even when the request offers no such button. Without one, Yes/No/Cancel
    // gives mrNo, and Abort/Retry, offering none of the three below, gives its first, mrAbort.
    if (gDefaultAnswer >= 0) return gDefaultAnswer;
    for (int mr : {mrNo, mrCancel, mrOk})
        if (offered(mr)) return mr;
    return r.Buttons.empty() ? mrOk : r.Buttons.front().ModalResult;
}

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}
} // namespace

int ButtonResult(int bit) {
    // Ordered by button bit, not by modal result: bit 0 gives mrYes (6), bit 2 gives mrOk (1).
    static const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, 0};
    return (bit >= 0 && bit < 11) ? results[bit] : 0;
}

int ShowDialog(const TDialogRequest& request) {
    HistoryList().push_back(request);
    if (HistoryList().size() > 1000) HistoryList().erase(HistoryList().begin());
    // An installed presenter has the last word: neither the window's presenter nor the log hook is
    // reached.
    if (gPresenter) return gPresenter(request);
    int answer = 0;
    if (gWindowPresenter && gWindowPresenter(request, answer)) return answer;
    answer = HeadlessAnswer(request);
    if (gLogHook && !gInHook) {
        gInHook = true;
        std::string line = "Dialog [";
        line.append(OneLine(request.Caption)).append("] ").append(OneLine(request.Message)).append(" buttons ");
        for (size_t i = 0; i < request.Buttons.size(); ++i) {
            if (i > 0) line.push_back('/');
            line.append(std::to_string(request.Buttons[i].ModalResult));
        }
        line.append(" answered ").append(std::to_string(answer));
        gLogHook(line);
        gInHook = false;
    }
    return answer;
}

void ShowMessage(const std::string& text) {
    TDialogRequest r;
    r.Message = text;
    r.DialogType = 4;
    r.Buttons.push_back({mrOk, "OK"});
    ShowDialog(r);
}

void SetPresenter(std::function<int(const TDialogRequest&)> presenter) { gPresenter = std::move(presenter); }
// A window presenter alone does not end headless mode.
bool IsHeadless() { return !gPresenter; }
void SetWindowPresenter(std::function<bool(const TDialogRequest&, int& answer)> presenter) {
    gWindowPresenter = std::move(presenter);
}

bool ShowSystemMessageBox(void* sdlWindow, const TDialogRequest& request, int& answer) {
    if (request.Buttons.empty()) return false;
    // All captions are converted before pointers into them are taken below: growing this list
    // later could move the texts and leave b.text dangling.
    std::vector<std::string> captions;
    for (const auto& b : request.Buttons) captions.push_back(UPlatText::Cp1252ToUtf8(b.Caption));
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < request.Buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        // The index, not the modal result, so the chosen id leads straight back to
        // request.Buttons.
        b.buttonid = int(i);
        b.text = captions[i].c_str();
        if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        const int mr = request.Buttons[i].ModalResult;
        if (mr == mrNo || mr == mrCancel || request.Buttons.size() == 1) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(b);
    }
    const std::string title = UPlatText::Cp1252ToUtf8(request.Caption);
    const std::string message = UPlatText::Cp1252ToUtf8(request.Message);
    SDL_MessageBoxData data{};
    // Dialog types: 0 warning, 1 error, 2 information, 3 confirmation.
    data.flags = request.DialogType == 1   ? SDL_MESSAGEBOX_ERROR
                 : request.DialogType == 0 ? SDL_MESSAGEBOX_WARNING
                                           : SDL_MESSAGEBOX_INFORMATION;
    data.window = static_cast<SDL_Window*>(sdlWindow);
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = int(buttons.size());
    data.buttons = buttons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) return false;
    // Closing the box without a button answers as its escape button.
    if (chosen < 0 || chosen >= int(request.Buttons.size())) {
        // The last flagged button wins: for Yes/No/Cancel both 1 and 2 are flagged, chosen ends at
        // 2 and the answer is mrCancel. With none flagged the first button answers.
        chosen = 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) chosen = int(i);
    }
    answer = request.Buttons[size_t(chosen)].ModalResult;
    return true;
}

void SetDefaultAnswer(int modalResult) { gDefaultAnswer = modalResult; }
int DefaultAnswer() { return gDefaultAnswer; }
void SetLogHook(std::function<void(const std::string&)> hook) { gLogHook = std::move(hook); }
const std::vector<TDialogRequest>& History() { return HistoryList(); }
void ClearHistory() { HistoryList().clear(); }

} // namespace UPlatDialogs
