#include "ui/UGameStatesHandler.h"

#include "core/UProfiler.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <memory>

namespace {

// Every request of the headless handler goes to the main log as a report.
void LogRequest(const TLogValues& values) { UProfiler::WriteLog(values, 0); }

} // namespace

void TGameStatesHandler::ToState(int32_t state) {
    LogRequest({"TGameStatesHandler.ToState", state});
    std::erase(FStates, state);
    FStates.push_back(state);
    if (state == stMilitary) FSubMode = false;
}

void TGameStatesHandler::OutState(int32_t state) {
    LogRequest({"TGameStatesHandler.OutState", state});
    std::erase(FStates, state);
}

bool TGameStatesHandler::IsState(int32_t state) const {
    return std::find(FStates.begin(), FStates.end(), state) != FStates.end();
}

bool TGameStatesHandler::IsMilitary() const { return !FStates.empty() && FStates.back() == stMilitary && !FSubMode; }

bool TGameStatesHandler::IsSubMode() const { return FSubMode; }

int32_t TGameStatesHandler::ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes) {
    LogRequest({"TGameStatesHandler.ShowYesNoDialog", show, "purpose", purpose, "answered", show && defaultYes});
    if (!show) return ansPending;
    return defaultYes ? ansYes : ansNo;
}

void TGameStatesHandler::SetEditString(const std::string& text) { FEditString = text; }

void TGameStatesHandler::ShowStringEdit(int32_t purpose, int32_t savedGame) {
    LogRequest({"TGameStatesHandler.ShowStringEdit", "purpose", purpose, "saved game", savedGame, FEditString});
}

bool TGameStatesHandler::IsTutorWin() const { return FTutorWin; }

void TGameStatesHandler::ShowTutorWin(bool show) {
    LogRequest({"TGameStatesHandler.ShowTutorWin", show});
    FTutorWin = show;
}

void TGameStatesHandler::CloseExclusiveWindows() { LogRequest({"TGameStatesHandler.CloseExclusiveWindows"}); }

bool TGameStatesHandler::IsBattleReport() const { return FBattleReport; }

void TGameStatesHandler::ShowBattleReport(bool show) {
    LogRequest({"TGameStatesHandler.ShowBattleReport", show});
    FBattleReport = show;
}

void TGameStatesHandler::ShowArmyOutliner(bool show) { LogRequest({"TGameStatesHandler.ShowArmyOutliner", show}); }

void TGameStatesHandler::ShowMultiplayerStatus() { LogRequest({"TGameStatesHandler.ShowMultiplayerStatus"}); }

void TGameStatesHandler::ShowExitSplash(int32_t maxMilliseconds) {
    LogRequest({"TGameStatesHandler.ShowExitSplash", maxMilliseconds});
}

void TGameStatesHandler::ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) {
    LogRequest({"TGameStatesHandler.ShowStatusText", text, milliseconds, flags});
}

namespace UGameStatesHandler {

namespace {

TGameStatesHandler* gInstalled = nullptr;

std::unique_ptr<TGameStatesHandler>& Headless() {
    static std::unique_ptr<TGameStatesHandler> headless = std::make_unique<TGameStatesHandler>();
    return headless;
}

} // namespace

TGameStatesHandler& GameStates() { return gInstalled ? *gInstalled : *Headless(); }

void SetGameStates(TGameStatesHandler* handler) {
    gInstalled = handler;
    if (!handler) Headless() = std::make_unique<TGameStatesHandler>();
}

} // namespace UGameStatesHandler

// ---- The world root's status texts -----------------------------------------------------------

void TGameSim::ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) {
    UGameStatesHandler::GameStates().ShowStatusText(text, milliseconds, flags);
}

TGameStateLink& UGameStateLink::GameStates() {
    return UGameStatesHandler::GameStates();
}
