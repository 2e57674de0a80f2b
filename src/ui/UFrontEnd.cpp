#include "ui/UFrontEnd.h"

#include "core/UProfiler.h"
#include "shell/UThing.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <utility>

namespace UFrontEnd {

TFrontEnd* FrontEnd = nullptr;

int32_t DETAILWIN = -1, STACKWIN = -1, MAINMENUBACK = -1, MAINMENU = -1, MINIMAP = -1, MAINBAR = -1,
        ECONWIN = -1, FACTIONPICK = -1, VIRTUALSCR = -1, FILEPICK = -1, MAPMENU = -1, MESSAGES = -1,
        MAPFRAME = -1, ECODETAIL = -1, MSGDETAIL = -1, MODELDETAIL = -1, BATTLEREPORT = -1, EVENTWINDOW = -1,
        OPTIONS = -1, LEDGER = -1, YESNODIALOG = -1, STRINGEDIT = -1, SCOREWIN = -1, TUTORWIN = -1,
        HOSTSCALE = -1, CREDITS = -1, PROGRESS = -1, REPLAY = -1, COMMERCWIN = -1, COLONIALWIN = -1,
        DIPLOWIN = -1, SOCIALWIN = -1, MULTICHOICEEVENT = -1, GUIMULTIPSTATUS = -1, GUIASSETSBALANCE = -1,
        GUILANDTRADEBOX = -1, GUIRESEARCHWIN = -1, GUIREGISTERWIN = -1, GUIENTERCODE = -1;

namespace {

// Each kind's name, its variable and whether GetFrontEndKindUID answers it.
struct TFrontEndKindEntry {
    const char* Name;
    int32_t* Uid;
    bool Answered;
};

std::pair<const TFrontEndKindEntry*, size_t> FrontEndKindTable() {
    static const TFrontEndKindEntry table[] = {
        {"MAINMAP", &MAINMAP, true},
        {"DETAILWIN", &DETAILWIN, true},
        {"STACKWIN", &STACKWIN, true},
        {"MAINMENUBACK", &MAINMENUBACK, true},
        {"MAINMENU", &MAINMENU, true},
        {"MINIMAP", &MINIMAP, true},
        {"MAINBAR", &MAINBAR, true},
        {"ECONWIN", &ECONWIN, true},
        {"FACTIONPICK", &FACTIONPICK, true},
        {"VIRTUALSCR", &VIRTUALSCR, true},
        {"FILEPICK", &FILEPICK, true},
        {"MAPMENU", &MAPMENU, true},
        {"MESSAGES", &MESSAGES, true},
        {"MAPFRAME", &MAPFRAME, true},
        {"ECODETAIL", &ECODETAIL, true},
        {"MSGDETAIL", &MSGDETAIL, true},
        {"MODELDETAIL", &MODELDETAIL, true},
        {"BATTLEREPORT", &BATTLEREPORT, true},
        {"EVENTWINDOW", &EVENTWINDOW, true},
        {"OPTIONS", &OPTIONS, true},
        {"LEDGER", &LEDGER, true},
        {"YESNODIALOG", &YESNODIALOG, true},
        {"STRINGEDIT", &STRINGEDIT, true},
        {"SCOREWIN", &SCOREWIN, true},
        {"TUTORWIN", &TUTORWIN, true},
        {"HOSTSCALE", &HOSTSCALE, true},
        {"CREDITS", &CREDITS, true},
        {"PROGRESS", &PROGRESS, true},
        {"REPLAY", &REPLAY, true},
        {"COMMERCWIN", &COMMERCWIN, true},
        {"COLONIALWIN", &COLONIALWIN, true},
        {"DIPLOWIN", &DIPLOWIN, true},
        {"SOCIALWIN", &SOCIALWIN, true},
        {"MULTICHOICEEVENT", &MULTICHOICEEVENT, true},
        {"GUIMULTIPSTATUS", &GUIMULTIPSTATUS, true},
        {"GUIASSETSBALANCE", &GUIASSETSBALANCE, false},
        {"GUILANDTRADEBOX", &GUILANDTRADEBOX, false},
        {"GUIRESEARCHWIN", &GUIRESEARCHWIN, false},
        {"GUIREGISTERWIN", &GUIREGISTERWIN, false},
        {"GUIENTERCODE", &GUIENTERCODE, false},
    };
    return {table, sizeof(table) / sizeof(table[0])};
}

const TFrontEndKindEntry* FindFrontEndKind(const std::string& name) {
    const auto [table, count] = FrontEndKindTable();
    for (size_t i = 0; i < count; ++i)
        if (name == table[i].Name) return &table[i];
    return nullptr;
}

} // namespace

bool BindFrontEndKind(const std::string& name, int32_t uid) {
    const TFrontEndKindEntry* kind = FindFrontEndKind(name);
    if (!kind) return false;
    *kind->Uid = uid;
    return true;
}

int32_t GetFrontEndKindUID(const std::string& name) {
    const TFrontEndKindEntry* kind = FindFrontEndKind(name);
    return kind && kind->Answered ? *kind->Uid : -1;
}

} // namespace UFrontEnd

namespace {

constexpr int32_t FrontEndUnsetCoo = int32_t(0x80000000u);

} // namespace

void TFrontEndDef::GetVariousCoo(int32_t index, int32_t& x, int32_t& y) const {
    x = y = FrontEndUnsetCoo;
    if (index == -1) return;
    if (index < 0 || index >= VariousCoos.Count()) {
        UProfiler::WriteLog({"TFrontEndDef.GetVariousCoo", "Index out of bound, while trying to retrieve coordinate #",
                             index, "on Front End", UID, Name},
                            2);
        return;
    }
    x = VariousCoos.Get(index)->X;
    y = VariousCoos.Get(index)->Y;
}

int32_t TFrontEndDef::GetWidth() const {
    return UPictureSizes::TileSizeOrReport(Bitmap, true, "TFrontEndDef.GetWidth");
}

int32_t TFrontEndDef::GetHeight() const {
    return UPictureSizes::TileSizeOrReport(Bitmap, false, "TFrontEndDef.GetHeight");
}

TFrontEnd::TFrontEnd() : FrontEndUnderMouse(UGameSim::MAINMAP) {
    URegionTexture::Source = this;
}

void TFrontEnd::ExportData(TListThings* list) {
    if (!list) {
        UProfiler::WriteLog({"TFrontEnd.ExportData", "Entry param not initialized"}, 3);
        return;
    }
    list->Clear();
    Elements = list;
}

TFrontEnd::TFrontEnd(const std::string& folder, int32_t viewHeight, int32_t viewWidth) : TFrontEnd() {
    ViewWidth = viewWidth;
    ViewHeight = viewHeight;
    Widgets = std::make_unique<TZulDxComponentList>(this, viewWidth, folder);
}

void TFrontEnd::ResetScrollPositions() {
    for (const auto& def : FItems) def->ScrollPos = 0;
}

bool TFrontEnd::CanScrollUp(int32_t uid) const {
    if (const TZulMainForm* form = Widgets ? Widgets->GetFormByUID(uid) : nullptr) return form->ScrollPos > 0;
    const TFrontEndDef* def = GetFEDByUID(uid, false);
    return def && def->ScrollPos > 0;
}

bool TFrontEnd::CanScrollDown(int32_t uid) const {
    if (const TZulMainForm* form = Widgets ? Widgets->GetFormByUID(uid) : nullptr)
        return form->ScrollPos < form->RowCount - form->VisibleRows;
    const TFrontEndDef* def = GetFEDByUID(uid, false);
    return def && def->ScrollPos < def->ItemCount - def->Capacity;
}

TFrontEnd::~TFrontEnd() {
    if (URegionTexture::Source == this) URegionTexture::Source = nullptr;
}

TFrontEndDef* TFrontEnd::GetFEDByUID(int32_t uid, bool report) const {
    for (const auto& def : FItems)
        if (def->UID == uid) return def.get();
    if (report) UProfiler::WriteLog({"TFrontEnd.GetFEDByUID", "FrontEndDef UID", uid, "not found"}, 3);
    return nullptr;
}
