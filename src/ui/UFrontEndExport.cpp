// The front-end database's share of every frame: one element per shown
// definition, the main menu's tiled background, the slave pictures and the
// interface buttons in their slots.
#include "ui/UFrontEnd.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UButtonDefs.h"
#include "settings/USettings.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UGameStatesHandler.h"
#include "world/UPictureSizes.h"

#include <string>

namespace {

const std::string Nothing = "NothingBitmap.bmp";

int32_t ViewWidthOf(const TFrontEnd& frontEnd) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->ViewWidth : frontEnd.ViewWidth;
}

int32_t ViewHeightOf(const TFrontEnd& frontEnd) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->ViewHeight : frontEnd.ViewHeight;
}

} // namespace

void TFrontEnd::ExportData(TListThings* list) {
    using namespace UFrontEnd;
    // 1: the frame's list, emptied.
    if (!list) {
        UProfiler::WriteLog({"TFrontEnd.ExportData", "Entry param not initialized"}, 3);
        return;
    }
    list->Clear();
    Elements = list;
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // 2: one element per shown definition.
    for (const auto& def : FItems) {
        // 2.1, 2.2: the game-state handler decides.
        const uint8_t decision = states.GetFrontEndDisplayState(def->UID);
        if (decision == 1) def->Shown = true;
        else if (decision == 2) def->Shown = false;
        if (!def->Shown) continue;
        // 2.3: its element.
        TThingStruc struc;
        UThing::FillThingStruc(list, def->X, def->Y, def->UID, def->Caller, 0, 0, def->Bitmap, def->Z, -1, true,
                               255, 255, 255, uint8_t(def->Opacity), struc);
        auto element = std::make_unique<TFrontEndElt>(struc);
        element->Caption = def->DragDrop;
        element->Capacity = def->Capacity;
        for (int32_t i = 0; i < def->EltCoos.Count(); ++i) {
            const TCoo& coo = *def->EltCoos.Get(i);
            element->Coos.AddCoo(coo.X, coo.Y, coo.Z);
        }
        element->Name = def->Name;
        // 2.4: no background texture in texture-only mode.
        if (USettings::UseTexOnly) MapBackTexture = Nothing;
        // 2.5: the main menu's background, tiled over the screen.
        const int32_t tile = USettings::sysMenuBackTexSize;
        if (def->UID == MAINMENUBACK && tile > 0) {
            const int32_t columns = ViewWidthOf(*this) / tile + 1, rows = ViewHeightOf(*this) / tile + 1;
            for (int32_t c = 0; c <= columns; ++c)
                for (int32_t r = 0; r <= rows; ++r) element->AddImage(c * tile, r * tile, MenuBackTexture);
        }
        // 2.7: the slave pictures, then into the list.
        ExportSlaves(*def, *element);
        list->Add(std::move(element));
    }
}

void TFrontEnd::ExportSlaves(const TFrontEndDef& def, TThing& element) {
    using namespace UFrontEnd;
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // The logo leaves the main menu while a picker covers it.
    const bool pickerShown = states.IsInState(stFilePick) || states.IsInState(stFactionPick);
    for (int32_t i = 0; i < def.SlaveCoos.Count() && i < int32_t(def.SlaveImages.size()); ++i) {
        const std::string& picture = def.SlaveImages[size_t(i)];
        if (def.UID == MAINMENU && pickerShown && picture == "Logo.png") continue;
        element.AddImage(def.SlaveCoos.Get(i)->X, def.SlaveCoos.Get(i)->Y, picture);
    }
}

void TFrontEnd::ExportButtons() {
    for (const auto& def : FItems) {
        if (!def->Shown) continue;
        if (TThing* element = GetFEEByUID(def->UID, false)) ExportButtonSlots(*def, *element);
    }
}

void TFrontEnd::ExportButtonSlots(const TFrontEndDef& def, TThing& element) {
    const TListButtons* buttons = UButtonDefs::ListButtons;
    const TGameSim* world = UGameSim::GameSim;
    if (!buttons) return;
    for (size_t i = 0; i < def.BtnSlots.size() && int32_t(i) < def.BtnCoos.Count(); ++i) {
        const int32_t uid = ZUProcUtils::SafeStrToInt(def.BtnSlots[i], true, -1);
        if (uid == -1) continue;
        const TCoo& slot = *def.BtnCoos.Get(int32_t(i));
        const uint8_t state = world ? world->GetBtnState(uid) : 1;
        if (state == 4) continue;
        element.AddButton(uid, slot.X, slot.Y, state);
        const TButtonDef* button = buttons->Fetch(uid);
        if (!button) continue;
        const std::string caption = ZUProcUtils::Trim(button->Caption);
        if (caption.empty()) continue;
        const std::string text = caption[0] == '$' ? ULocalize::Localize(caption) : caption;
        const std::string font = button->FontID.empty() ? "0" : button->FontID;
        const int32_t x = slot.X + (button->GetWidth() - UGlobProc::GetTextWidth(text, font)) / 2 + button->CapX;
        const int32_t y = slot.Y + (button->GetHeight() - 10) / 2 + button->CapY;
        element.AddText(text, font, x, y, button->CapColor, false, false);
    }
}
