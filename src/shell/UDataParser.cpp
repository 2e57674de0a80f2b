#include "shell/UDataParser.h"

#include "core/UGameRecords.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulDxComponents.h"
#include "world/UPictureSizes.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cstdlib>

namespace UDataParser {

namespace {

// The stack tabs: a right click on one keeps the selection.
bool IsStackTabPicture(const std::string& name) {
    for (const char* tab : {"GroupTab.png", "GroupTabOn.png", "GroupTab_Army.png", "GroupTab_ArmyOn.png",
                            "GroupTab_Corps.png", "GroupTab_CorpsOn.png"})
        if (name == tab) return true;
    return false;
}

// The UID lies in one of the world root's four list-row families.
bool IsListRowUID(const TGameSim& world, int32_t uid) {
    for (const std::vector<int32_t>* family :
         {&world.RowSlots(), &world.RowActiveSlots(), &world.RowUpgradeSlots(), &world.RowUpgrade2Slots()})
        if (TGameSim::IndexInSlotFamily(*family, uid) != -1) return true;
    return false;
}

// The world root once its first export has run; none before.
TGameSim* ReadyWorld() {
    TGameSim* world = UGameSim::GameSim;
    return world && world->ExportReady ? world : nullptr;
}

int32_t ParamAt(const TParamsGen& params, size_t index) {
    return index < params.size() ? int32_t(params[index]) : 0;
}

} // namespace

} // namespace UDataParser

TDataParser::TDataParser() : DisplayList(std::make_unique<TListThings>("Lst DataParser")) {
    Clock = [] {
        return UPlatSystem::PerfCounter() * 1000 / std::max<int64_t>(UPlatSystem::PerfFrequency(), 1);
    };
    DragCandidate = -1;
}

TDataParser::~TDataParser() = default;

TThing* TDataParser::FindElement(int32_t uid) const {
    return DisplayList->FindByUID(uid, true);
}

bool TDataParser::IsFrontEndElement(int32_t uid) const {
    return uid == UGameSim::MAINMAP || dynamic_cast<TFrontEndElt*>(FindElement(uid)) != nullptr;
}

void TDataParser::SetDragCandidate(int32_t uid) {
    if (DragCandidate == uid) return;
    DragCandidate = uid;
    if (UGameSim::GameSim) UGameSim::GameSim->DragCandidate = uid;
}

// ---- The frame's list -------------------------------------------------------------------------

void TDataParser::BuildDisplayList() {
    TGameSim* world = UGameSim::GameSim;
    // 1: a scrolled or zoomed view shows other regions.
    if (world && RenderInfos && (RenderInfos->ViewChanged || RenderInfos->ZoomChanged))
        world->CalcVisibleRegions(false);
    // 2: the front ends come first.
    if (UFrontEnd::FrontEnd)
        UFrontEnd::FrontEnd->ExportData(DisplayList.get());
    else
        DisplayList->Clear();
    // 3, 4: the world's elements and the widgets follow, from a list of
    // their own (freed also when an export raises).
    auto added = std::make_unique<TListThings>();
    if (world) world->ExportData(added.get());
    if (UFrontEnd::FrontEnd && UFrontEnd::FrontEnd->Widgets) UFrontEnd::FrontEnd->Widgets->DrawAll(added.get());
    DisplayList->AddFrom(added);
    // 5: the interface buttons in the shown front ends' slots.
    if (UFrontEnd::FrontEnd) UFrontEnd::FrontEnd->ExportButtons();
}

void TDataParser::ExportData(TListThings*& list) {
    list = DisplayList.get();
    TGameSim* world = UGameSim::GameSim;
    if (world && world->DragUID >= 0) {
        TThing* dragged = FindElement(world->DragUID);
        if (dragged) {
            dragged->SetDragged(true);
            if (GrabX != 0) {
                // A front end keeps where it was taken.
                dragged->X = MouseX - GrabX;
                dragged->Y = MouseY - GrabY;
            } else {
                int32_t width = 0, height = 0;
                if (dragged->Bitmap == "NothingBitmap.bmp" && dragged->Slaves.Count() > 0) {
                    const std::string& first = dragged->Slaves.Get(0)->Bitmap;
                    if (TPictureSizes* pictures = UPictureSizes::Pictures) {
                        width = pictures->GetTileWidth(first);
                        height = pictures->GetTileHeight(first);
                    }
                } else {
                    const int32_t zoom = RenderInfos ? RenderInfos->Zoom : 100;
                    width = int32_t(int64_t(dragged->GetWidth()) * zoom / 100);
                    height = int32_t(int64_t(dragged->GetHeight()) * zoom / 100);
                }
                dragged->X = MouseX - width / 2 - 10;
                dragged->Y = MouseY - height + 25;
            }
            dragged->Layer = DraggedLayer;
        } else {
            UProfiler::WriteLog({"TDataParser.ExportData", "Can't retrieve object of UID:", world->DragUID},
                                1);
            world->SetDragUID(-1);
        }
    }
    DisplayList->SortUp();
}

// ---- Mouse ------------------------------------------------------------------------------------

void TDataParser::OnMouseDown(const TParamsGen& params) {
    TGameSim* world = UDataParser::ReadyWorld();
    if (!world) return;
    const int32_t uid = UDataParser::ParamAt(params, 0);
    world->PressUID = uid;
    PressTick = Clock();
    GrabX = GrabY = 0;
    if (world->DragUID != -1) return;
    TThing* pressed = FindElement(uid);
    if (auto* element = dynamic_cast<TGameElt*>(pressed)) {
        // The press selects the element (the UID to drag from it); a stack
        // shows the military sub-state. Dragging it comes with the drops.
        const int32_t dragged = world->CanSelectGameElt(*element) ? world->SelectGameElt(*element) : -1;
        (void)dragged;
        TGameStatesHandler& states = UGameStatesHandler::GameStates();
        if (element->EltType == "{Group}" && !states.IsInState(stMilitary) && !states.IsInState(stReplay))
            states.ToState(stMilitary);
    } else if (dynamic_cast<TFrontEndElt*>(pressed) && UFrontEnd::FrontEnd) {
        const TFrontEndDef* def = UFrontEnd::FrontEnd->GetFEDByUID(uid, false);
        if (def && def->CanBeMoved) {
            DragStartX = def->X;
            DragStartY = def->Y;
            GrabX = MouseX - def->X;
            GrabY = MouseY - def->Y;
            SetDragCandidate(uid);
            world->SetDragUID(uid);
        }
    }
}

void TDataParser::OnMouseMove(const TParamsGen& params) {
    MouseX = UDataParser::ParamAt(params, 0);
    MouseY = UDataParser::ParamAt(params, 1);
    const int32_t zoom = RenderInfos && RenderInfos->Zoom != 0 ? RenderInfos->Zoom : 100;
    ViewX = int32_t(int64_t(MouseX) * 100 / zoom) - UDataParser::ParamAt(params, 2);
    ViewY = int32_t(int64_t(MouseY) * 100 / zoom) - UDataParser::ParamAt(params, 3);
    const int32_t uid = UDataParser::ParamAt(params, 4);
    TGameSim* world = UGameSim::GameSim;
    if (!world) return;
    world->MouseX = MouseX;
    world->MouseY = MouseY;
    world->CursorMapX = ViewX;
    world->CursorMapY = ViewY;

    world->HoverUID = uid;
    if (RenderInfos) world->HoverImage = RenderInfos->HoverName;
    world->HoverParent = world->HoverSupar = -1;
    // The element under the cursor: the owner of a hit sub-element.
    TThing* hovered = FindElement(uid);
    if (!hovered && RenderInfos && RenderInfos->HoverSlaveUID == uid && uid != -1)
        hovered = FindElement(RenderInfos->HoverUID);
    if (const auto* element = dynamic_cast<const TGameElt*>(hovered)) {
        world->HoverParent = element->Parent;
        world->HoverSupar = element->Supar;
        world->HoverEltType = element->EltType;
    }

    if (TFrontEnd* frontEnd = UFrontEnd::FrontEnd) {
        if (!hovered)
            frontEnd->FrontEndUnderMouse = UGameSim::MAINMAP;
        else if (hovered->UID >= FirstFrontEndUID && hovered->UID <= LastFrontEndUID)
            frontEnd->FrontEndUnderMouse = hovered->UID;
        else
            frontEnd->FrontEndUnderMouse = hovered->GameSpace;
    }

    const bool ctrl = RenderInfos && RenderInfos->CtrlDown;
    if (DragCandidate != -1 && !ctrl &&
        (std::abs(ViewX - DragStartX) > DragThreshold || std::abs(ViewY - DragStartY) > DragThreshold)) {
        world->SetDragUID(DragCandidate);
        SetDragCandidate(-1);
    }
}

void TDataParser::OnMouseUp(const TParamsGen& params) {
    TGameSim* world = UDataParser::ReadyWorld();
    if (!world) return;
    const int32_t uid = UDataParser::ParamAt(params, 0), button = UDataParser::ParamAt(params, 1);
    const bool left = button == 0, right = button == 1;
    world->ReleaseUID = uid;
    world->PressUID = -1;
    world->ClickButton = button;
    world->RightClicked = right;
    world->LeftClicked = left;

    // 2: a double click.
    const int64_t now = Clock();
    if (uid == world->LastClickedUID && now - world->LastClickTick <= DoubleClickMs) {
        world->DoubleClickedUID = world->LastClickedUID;
    } else {
        world->LastClickedUID = uid;
        world->LastClickTick = now;
    }

    // 3, 4: a sticky drag's candidate needs the world root's drag test; a
    // click goes to the world root's click dispatcher with the clickable
    // sub-element's UID, else the element's.
    if (world->DragUID >= 0 && (!USettings::StickDrop || left)) {
        OnThingMouseUp();
    } else if (world->DragUID == -1 && (left || right)) {
        if (const TSlaveThing* slave = DisplayList->FindSlaveByUID(uid))
            world->DispatchEvent(slave->StaticUID);
        else if (const TThing* element = FindElement(uid))
            world->DispatchEvent(element->UID);
    }

    // 5: the right button closes the detail windows or drops the selection.
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    if (right) {
        if (states.IsModelDetail()) {
            states.OutState(stModelDetail);
            world->DetailedUID = -1;
        } else if (states.IsBattleReport()) {
            states.ShowBattleReport(false);
        } else {
            SetDragCandidate(-1);
            world->SetDragUID(-1);
            if (!UDataParser::IsListRowUID(*world, world->HoverUID)) world->UnSelectStructure();
            if (!UDataParser::IsStackTabPicture(world->HoverImage)) world->UnSelectGameElt();
        }
    } else if (!USettings::StickDrop) {
        SetDragCandidate(-1);
        world->SetDragUID(-1);
    }

    // 6: the main map in the economy sub-state follows the region clicked.
    if (IsFrontEndElement(uid) && uid == UGameSim::MAINMAP && !USettings::StickDrop &&
        states.IsInState(stEconomy))
        FollowCursorRegion(button);
}

void TDataParser::FollowCursorRegion(int32_t button) {
    TGameSim& world = *UGameSim::GameSim;
    if (button == 1) {
        if (!UGameStatesHandler::GameStates().SubMode) world.UnSelectStructure();
        return;
    }
    if (button != 0 || world.CursorRegion == -1 || !world.CurrentFaction) return;
    if (TStructure* structure = world.GetSelStructure();
        structure && structure->GetRegionUID() != world.CursorRegion)
        world.UnSelectStructure();
    TRegion* region = world.CurrentFaction->GetRegions().Fetch(world.CursorRegion, true);
    if (region && region != world.GetSelRegion()) world.SetSelRegion(region);
}

bool TDataParser::OnThingMouseUp() {
    TGameSim* world = UGameSim::GameSim;
    if (!world || world->DragUID == -1 || !FindElement(world->ReleaseUID)) return false;
    // A fault leaves nothing dragged, except a sticky drag.
    const auto fault = [world](const char* message) {
        UProfiler::WriteLog({"TDataParser.OnThingMouseUp", message}, 2);
        if (!USettings::StickDrop) world->SetDragUID(-1);
        return false;
    };
    TThing* dragged = DisplayList->FindByUID(world->DragUID, false);
    if (!dragged) return fault("dropped TThing not found");
    if (dynamic_cast<TFrontEndElt*>(dragged)) {
        if (TFrontEndDef* def =
                UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(dragged->UID, false) : nullptr) {
            def->X = MouseX - GrabX;
            def->Y = MouseY - GrabY;
        }
        world->SetDragUID(-1);
        SetDragCandidate(-1);
    } else if (!dynamic_cast<TGameElt*>(dragged)) {
        return fault("dropped TThing is not a GME or a FEE");
    }
    // The drop itself goes to the world root's drop handler once it exists;
    // until then every drop is refused.
    const bool accepted = false;
    if (!(USettings::StickDrop && !accepted)) world->SetDragUID(-1);
    return accepted;
}
