#include "platform/UPlatDialogs.h"

namespace UPlatDialogs {

namespace {
std::function<int(const TDialogRequest&)> gPresenter;
std::function<void(const std::string&)> gLogHook;
int gDefaultAnswer = -1;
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
    static const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, 0};
    return (bit >= 0 && bit < 11) ? results[bit] : 0;
}

int ShowDialog(const TDialogRequest& request) {
    HistoryList().push_back(request);
    if (HistoryList().size() > 1000) HistoryList().erase(HistoryList().begin());
    if (gPresenter) return gPresenter(request);
    int answer = HeadlessAnswer(request);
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
bool IsHeadless() { return !gPresenter; }
void SetDefaultAnswer(int modalResult) { gDefaultAnswer = modalResult; }
int DefaultAnswer() { return gDefaultAnswer; }
void SetLogHook(std::function<void(const std::string&)> hook) { gLogHook = std::move(hook); }
const std::vector<TDialogRequest>& History() { return HistoryList(); }
void ClearHistory() { HistoryList().clear(); }

} // namespace UPlatDialogs
