// What the turn host asks of the interface at the end of a turn: the notice
// shown while a multiplayer game's files are made, and the army outliner.
#include "turn/UHost.h"

#include "turn/UGameSim.h"
#include "ui/UGameStatesHandler.h"

namespace {

// The yes/no dialog's message mode: the world root's dialog text, no buttons.
constexpr int32_t MessageMode = 12;

} // namespace

void THost::ShowCreatingGameData() {
    UGameStatesHandler::GameStates().ShowYesNoDialog(true, MessageMode);
    if (GameSim) GameSim->DialogText = "#LOC Creating Game Data...";
}

void THost::ShowArmyOutliner() {
    UGameStatesHandler::GameStates().ShowArmyOutliner(true);
}
