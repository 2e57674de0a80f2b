// The world's share of every frame: the named export steps run in their
// fixed order (presentation/UExportSteps), the first of which is the world's
// per-frame housekeeping and the clock of the turn host's daily step; and
// the closing steps of the sequence: the mouse cursor, the per-frame
// resets, the music resume and the switch to the map with the random map
// jumps of the console.
#include "turn/UGameSim.h"

#include "ai/UAIEngine.h"
#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "platform/UPlatWindow.h"
#include "presentation/UExportSteps.h"
#include "settings/USettings.h"
#include "shell/UConsole.h"
#include "shell/UDisplayOptions.h"
#include "shell/UMediaLibrarian.h"
#include "shell/UThing.h"
#include "shell/UTooltips.h"
#include "turn/UHost.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulComponentManager.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"
#include "ui/UZulTrackBar.h"

#include <algorithm>
#include <string>

namespace {

// The turn host resolves one day on every third frame while it processes a
// turn, at 100 frames a second (25 otherwise).
constexpr int32_t HostStepFrames = 3;
constexpr int64_t ProcessingFPS = 100, IdleFPS = 25;
// Music starts only after this frame; its name shows for 3 s; a paused
// music resumes 5 s after the pause.
constexpr int32_t FirstMusicFrame = 2000;
constexpr int32_t MusicNameMs = 3000;
constexpr int64_t MusicPauseMs = 5000;
constexpr int32_t MusicVolume = 100;
// The cursor shown over something draggable.
constexpr int32_t DragCursor = 2;
// A random map jump every 25 frames.
constexpr int32_t RandomJumpFrames = 25;
// The map editor reloads each region's display points once in 100 frames.
constexpr int32_t ReloadFrames = 100;
// The first-click region waits for a click.
constexpr int32_t FirstClickWaiting = -999;
// The message kinds of battles.
bool IsBattleMessage(const TGameEvent& message) {
    return message.SubType == 23 || message.SubType == 24 || message.SubType == 25;
}

// The map is shown: one of the six map sub-states, or the replay.
bool MapShown(const TGameStatesHandler& states) { return states.IsInSubState() || states.IsReplay(); }

bool MainMapUnderPointer() {
    const TFrontEnd* frontEnd = UFrontEnd::FrontEnd;
    return frontEnd && frontEnd->FrontEndUnderMouse == UGameSim::MAINMAP;
}

} // namespace

// ---- The sequence -----------------------------------------------------------------------------

void TGameSim::ExportData(TListThings* list) {
    OverDraggable = false;
    const std::string* running = nullptr;
    UExportSteps::GuardedStep(
        "TGameSim.ExportData", 3,
        [&] {
            for (const TExportStep& step : UExportSteps::Steps()) {
                if (!step.Run || !UExportSteps::GateOpen(step.Gate)) continue;
                running = &step.Name;
                step.Run(*this, list);
            }
        },
        [&] { return running ? *running : std::string(); });
}

void TGameSim::SetOverDraggable(bool value) { OverDraggable = value; }

bool TGameSim::IsOverDraggable() const { return OverDraggable; }

// ---- Housekeeping -----------------------------------------------------------------------------

void TGameSim::PreExport(TListThings* list) {
    // 1: the list starts empty.
    if (!list) {
        UProfiler::WriteLog({"TGameSim.PreExport", "Entry param not initialized"}, 3);
        return;
    }
    list->Clear();
    int32_t stage = 20;
    UExportSteps::GuardedStep(
        "TGameSim.PreExport", 2,
        [&] {
            TGameStatesHandler& states = UGameStatesHandler::GameStates();
            TRenderInfos* view = RenderInfos;
            THost* host = Host();
            const int32_t frame = view ? view->FrameNumber : 0;
            const bool processing = host && host->Processing;

            // 2: the exported flag lets the mouse handlers work.
            ExportReady = true;
            if (CheckNewMessages) CheckPendingEvents();

            // 3: the host's daily step, unless something holds it.
            if (processing && host->BusyCount == 0 && frame % HostStepFrames == 0 && ModalFrontEnd == -1 &&
                !states.IsBattleReport() && !states.IsBattleLog() && !states.IsHostScale()) {
                UProfiler::WriteLog({"Host MakeStep", host->Day}, 0, true, false, 0);
                if (!host->MakeStep()) {
                    // The rest of the frame's housekeeping is skipped, but the
                    // click is spent: the next frame must not act on it again.
                    LeftClicked = RightClicked = false;
                    return;
                }
                ShowStatusText(ULocalTexts::strProcessing + " " + ULocalTexts::strDay + ": " +
                                   std::to_string(host->Day) + "/" + std::to_string(UGlobProc::DaysPerTurn),
                               0, 0);
            }

            // 4: the target frame rate.
            stage = 30;
            if (view) {
                if (host && host->Processing) view->FrameTargetFPS = ProcessingFPS;
                else if (!USettings::CPUThrottling) view->FrameTargetFPS = IdleFPS;
            }

            // 5: automatic turns; reveal-all follows AllAI.
            if (host && !host->Processing && USettings::aiAutoTurn > 0 && CurrentTurn <= LastTurn &&
                states.IsInSubState()) {
                USettings::AllAI = true;
                --USettings::aiAutoTurn;
                if (!MultiplayerGame) EndTurn();
            }
            if (USettings::AllAI) RevealAll = true;

            // 6: the debug switches live only with FullDebug.
            if (!USettings::FullDebug) {
                RevealAll = false;
                USettings::AllAI = false;
                USettings::aiAutoTurn = 0;
                USettings::aiAutoTurnStart = 0;
                USettings::aiFlushOnCalc = false;
                NoReSupply = false;
            }

            // 7: music, when none plays.
            switch (USettings::MusicDelay) {
            case 1: MusicInterval = USettings::MusicDelayLong; break;
            case 2: MusicInterval = USettings::MusicDelaySmall; break;
            case 3: MusicInterval = 1; break;
            default: break;
            }
            TMediaLibrarian* librarian = UMediaLibrarian::MediaLibrarian;
            if (USettings::MusicDelay != 0 && librarian && frame > FirstMusicFrame && MusicInterval > 0 &&
                frame % MusicInterval == 0 && !librarian->IsMusicPlaying()) {
                int32_t music = -1;
                if (CurrentFaction && USettings::inoFactionMusics == 1) {
                    const bool war = CurrentFaction->IsAtWar();
                    music = librarian->PickMusic(CurrentFaction->GetFactionTag(), war, !war);
                } else if (!UMediaLibrarian::MusicList.empty()) {
                    const int32_t count = int32_t(UMediaLibrarian::MusicList.size());
                    music = UMediaLibrarian::MusicList[size_t(UGlobProc::Dice(count) - 1)];
                }
                // No fitting music: nothing plays, and the next interval tries again.
                const auto& musics = UMediaLibrarian::MusicList;
                if (std::find(musics.begin(), musics.end(), music) != musics.end()) {
                    librarian->PlayMusic(music, MusicVolume);
                    if (USettings::inoShowMusicNameWhenPlayed)
                        ShowStatusText(ULocalize::FormatLoc(ULocalTexts::strNowPlayingMusic,
                                                            {librarian->GetMusicName(music)}),
                                       MusicNameMs, 0);
                }
            }

            // 8: the map may scroll while the pointer is over the playable
            // rectangle widened by the border; the wheel zooms the main map.
            stage = 40;
            if (view) {
                const TMapBounds playable = USettings::LimitMapScn
                                                ? MapBounds
                                                : TMapBounds{0, 0, USettings::sysGameSimWidth,
                                                             USettings::sysGameSimHeight};
                const int32_t border = USettings::sysGameSimBorder;
                const bool inside = CursorMapX > playable.X1 - border && CursorMapX < playable.X2 + border &&
                                    CursorMapY > playable.Y1 - border && CursorMapY < playable.Y2 + border;
                view->ScrollEnabled = inside && MapShown(states);
                view->WheelZooms = MapShown(states) && MainMapUnderPointer();
            }

            // 9: the wheel's movement is spent each frame; the windows and
            // track bars that scroll by it take it here.
            stage = 50;
            if (view && view->WheelDelta != 0) {
                TFrontEnd* frontEnd = UFrontEnd::FrontEnd;
                if (TZulTrackBar* bar = frontEnd && frontEnd->Widgets ? frontEnd->Widgets->GetOverTrackBar() : nullptr)
                    bar->OnWheel(view->WheelDelta);
                const int32_t under = frontEnd ? frontEnd->FrontEndUnderMouse : -1;
                TZulMainForm* form =
                    frontEnd && frontEnd->Widgets && under != -1 ? frontEnd->Widgets->GetFormByUID(under) : nullptr;
                if (form && view->WheelDelta > 0 && frontEnd->CanScrollUp(under) && form->OnScrollUp)
                    form->OnScrollUp(this);
                else if (form && view->WheelDelta < 0 && frontEnd->CanScrollDown(under) && form->OnScrollDown)
                    form->OnScrollDown(this);
            }
            if (view) view->WheelDelta = 0;

            // 10: a pending scenario-creation script.
            stage = 60;
            CheckScript();
            stage = 70;

            // 11: the region under the pointer and the first-click region.
            stage = 80;
            const TRegionDefs* regions = URegionDefs::RegionDefs;
            const int32_t region =
                MainMapUnderPointer() && regions ? regions->GetRegionAtPoint(CursorMapX, CursorMapY) : -1;
            if (region != CursorRegion) CursorRegionFrames = 1;
            else ++CursorRegionFrames;
            CursorRegion = region;
            if (PendingTarget == FirstClickWaiting && region != -1 && LeftClicked) PendingTarget = region;

            // 12: the first frame names the engine.
            stage = 90;
            if (view && frame == 0) UProfiler::WriteLog({"Game Engine version:", ULocalize::VersionCaption}, 0);

            // 13: the map editor rereads each region's display points once
            // in 100 frames.
            stage = 100;
            if (USettings::FullDebug && USettings::MapEditorMode && regions)
                for (int32_t i = 0; i < regions->Count(); ++i)
                    if ((i + frame) % ReloadFrames == 0) regions->Get(i)->ReloadDisplayPoints();

            // 14: the clicks are spent; the screen tooltips start empty.
            stage = 110;
            LeftClicked = RightClicked = false;
            if (UTooltips::Tooltips) UTooltips::Tooltips->Reset();
            if (TZulComponentManager* manager = UZulComponentManager::ZulComponentManager)
                manager->RefreshResearchWin();
        },
        [&] { return stage; });
}

void TGameSim::CheckPendingEvents() {
    // 1: only the player's own messages, and not under the new windows.
    if (!CurrentFaction || USettings::inoUseNewWindowsCW) return;
    const TGameEvents& messages = CurrentFaction->GetGameEvents();
    if (messages.Count() == 0) return;
    // 2: while a turn is processed, the index moves on to the next battle.
    const THost* host = Host();
    if (!host || !host->Processing) return;
    while (BattlePauseMessage >= 0 && BattlePauseMessage < messages.Count() &&
           !IsBattleMessage(*messages.Get(BattlePauseMessage)))
        ++BattlePauseMessage;
}

// ---- The closing steps ------------------------------------------------------------------------

void TGameSim::ExportCursor() {
    const THost* host = Host();
    if (host && host->AIEngine && host->AIEngine->Busy) return;
    const int32_t current = GetScreenCursor();
    if (current == crHourGlass) return;
    int32_t cursor = crDefault;
    if (UDisplayOptions::SoftwareCursor) {
        if (OverDraggable) cursor = DragCursor;
        else if (CurrentFaction) cursor = ZUProcUtils::SafeStrToInt(CurrentFaction->GetCursorImg(), true, 0);
    }
    if (cursor != current) SetScreenCursor(cursor);
}

void TGameSim::ExportTestImages(TListThings* list) {
    // The pictures of the test front end come with the front-end elements
    // looked up by UID; a module without that front end shows none.
    (void)list;
    MapViewX = MapViewY = -1;
    RegionsRecomputed = false;
}

void TGameSim::ExportMusicResume() {
    if (MusicPauseTick == 0 || UPlatWindow::TFrameTimer::Now() - MusicPauseTick <= MusicPauseMs) return;
    MusicPauseTick = 0;
    if (UMediaLibrarian::MediaLibrarian) UMediaLibrarian::MediaLibrarian->PauseMusic(false);
}

void TGameSim::ExportSwitchAndJump() {
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    if (ScenarioBuilt) {
        states.OutState(stMainMenu);
        states.ToState(stMilitary);
        ScenarioBuilt = false;
    }
    const TRegionDefs* regions = URegionDefs::RegionDefs;
    const int32_t frame = RenderInfos ? RenderInfos->FrameNumber : 0;
    if (UConsole::RandomMapJump <= 0 || frame % RandomJumpFrames != 0 || !regions || regions->Count() < 2) return;
    --UConsole::RandomMapJump;
    MapViewX = regions->Get(UGlobProc::Dice(regions->Count() - 1))->X;
    MapViewY = regions->Get(UGlobProc::Dice(regions->Count() - 1))->Y;
}
