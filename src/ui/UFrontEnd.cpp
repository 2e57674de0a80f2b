/*
 * Loads the front-end definitions from .fte files and answers lookups on them by UID and by index.
 * Constructing a TFrontEnd creates the widget list and then passes each plain definition file to
 * fteLoadFrontEnd, which binds the file's name to one of the global kind variables, adds the
 * definition to the list and lets BindButtons fill its button slots. The kind variables are shared
 * with the rest of the program, so lookups through them depend on the loading. BindButtons also
 * writes the minimap's rectangle into the owning TFrontEnd, where MinimapPoint uses it. A failed
 * lookup by UID gives null, with a log entry where the caller wants one.
 */
#include "ui/UFrontEnd.h"

#include "core/UFileParser.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UButtonDefs.h"
#include "database/UMediaCatalog.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "shell/UThing.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <utility>

namespace UFrontEnd {

TFrontEnd* FrontEnd = nullptr;

// -1 means that no definition file has been bound to the kind yet, so code that looks a window up
// through one of these variables must run after the loading.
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
    // False only hides the UID from GetFrontEndKindUID; BindFrontEndKind still sets the variable.
    bool Answered;
};

// The rows hold the addresses of the variables, so a newly bound UID is visible through the table
// at once. A kind needs a row here before a file of its name can load.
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

// -1 stands for an unknown name, a kind not yet bound and a kind that is not answered; the caller
// cannot tell them apart.
int32_t GetFrontEndKindUID(const std::string& name) {
    const TFrontEndKindEntry* kind = FindFrontEndKind(name);
    return kind && kind->Answered ? *kind->Uid : -1;
}

} // namespace UFrontEnd

namespace {

constexpr int32_t FrontEndUnsetCoo = int32_t(0x80000000u);
constexpr int32_t MaxStackCapacity = 64;

// The "|" list as integers, non-numbers as 0.
std::vector<int32_t> IntList(const std::string& text) {
    // Fields count from 1, and a non-number keeps its place: "12|x|7" gives 12, 0, 7.
    std::vector<int32_t> values;
    const int32_t count = ZUProcUtils::CountFields(text, '|');
    for (int32_t i = 1; i <= count; ++i) values.push_back(ZUProcUtils::GetIntField(text, i, '|', 0, 0));
    return values;
}

// Tells a bad number from a real 0, which the default of GetIntField would hide. On false the
// value is left as it was.
bool ReadInt(const std::string& text, int32_t& value) {
    const std::string trimmed = ZUProcUtils::Trim(text);
    if (!ZUProcUtils::IsNumeric(trimmed)) return false;
    value = ZUProcUtils::GetIntField(trimmed, 1, '|', 0, 0);
    return true;
}

} // namespace

TCoo* TFrontEndDef::GetCooElt(int32_t index) const {
    if (index >= 0 && index < EltCoos.Count()) return EltCoos.Get(index);
    UProfiler::WriteLog({"TFrontEndDef.GetCooElt", "Erroneous index value when retrieving elt coordinates on FrontEnd",
                         UID, Name, "Index : ", index},
                        2);
    return nullptr;
}

// A bad index leaves x and y as they were, unlike GetVariousCoo, which marks them unset first.
void TFrontEndDef::GetCooEltXY(int32_t index, int32_t& x, int32_t& y) const {
    if (const TCoo* coo = GetCooElt(index)) {
        x = coo->X;
        y = coo->Y;
    }
}

// Indexes match those of BtnSlots, because the loader adds a slot and a coordinate together for
// each Btn key.
TCoo* TFrontEndDef::GetCooBtn(int32_t index) const {
    if (index >= 0 && index < BtnCoos.Count()) return BtnCoos.Get(index);
    UProfiler::WriteLog({"TFrontEndDef.GetCooBtn", "Erroneous index value when retrieving btn coordinates on FrontEnd",
                         UID, Name, "Index : ", index},
                        2);
    return nullptr;
}

int32_t TFrontEndDef::GetParam(int32_t index, bool report) const {
    if (index >= 0 && index < int32_t(Params.size())) return Params[size_t(index)];
    if (report)
        UProfiler::WriteLog({"TFrontEndDef.GetParam", "Erroneous index value when retrieving param on Front End", UID,
                             Name, "Index : ", index},
                            2);
    return 0;
}

std::string TFrontEndDef::GetStrParam(int32_t index) const {
    if (index >= 0 && index < int32_t(StrParams.size())) return StrParams[size_t(index)];
    UProfiler::WriteLog({"TFrontEndDef.GetStrParam", "Erroneous index value when retrieving param on FrontEnd", UID,
                         Name, "Index : ", index},
                        2);
    return std::string();
}

bool TFrontEndDef::SetAction(int32_t openedFrom, const std::string& action) {
    OpenedFrom = openedFrom;
    Action = action;
    return true;
}

// Gives the free slots, in the order of the button list, to the buttons whose screen is this front
// end. With three free slots, buttons 12 and 15 leave "12", "15", "-1". The kind must be bound,
// and UID, FrontEnd, X and Y must be final before the call.
void TFrontEndDef::BindButtons() {
    TListButtons* buttons = UButtonDefs::ListButtons;
    if (!buttons) return;
    size_t slot = 0;
    for (int32_t i = 0; i < buttons->Count(); ++i) {
        TButtonDef* button = buttons->Get(i);
        // Resolved anew for every button at each call, so a button whose screen was not bound
        // earlier gets its parent once that screen loads.
        button->Parent = UFrontEnd::GetFrontEndKindUID(button->ScreenName);
        if (button->Parent != UID) continue;
        while (slot < BtnSlots.size() && BtnSlots[slot] != "-1") ++slot;
        if (slot >= BtnSlots.size()) continue; // every slot taken: the button only learns its front end
        BtnSlots[slot] = std::to_string(button->UID);
        // Button coordinates are relative to the front end, so its own position is added to get
        // the minimap's place on the view.
        if (button->Image == "Minimap.bmp" && FrontEnd && int32_t(slot) < BtnCoos.Count()) {
            FrontEnd->MinimapButtonUID = button->UID;
            FrontEnd->MinimapX = BtnCoos.Get(int32_t(slot))->X + X;
            FrontEnd->MinimapY = BtnCoos.Get(int32_t(slot))->Y + Y;
            FrontEnd->MinimapWidth = button->GetWidth();
            FrontEnd->MinimapHeight = button->GetHeight();
        }
    }
}

// Index -1 asks for no coordinate and is not logged; any other bad index is. Both leave x and y at
// the unset mark.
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

// Registers this instance as the source of URegionTexture; the destructor withdraws it.
TFrontEnd::TFrontEnd() : FrontEndUnderMouse(UGameSim::MAINMAP) {
    URegionTexture::Source = this;
}

// The delegated constructor has finished before this body starts, so if the body throws, the
// destructor still runs and withdraws the registration made there.
TFrontEnd::TFrontEnd(const std::string& folder, int32_t viewHeight, int32_t viewWidth) : TFrontEnd() {
    using namespace UFrontEnd;
    // 1, 2: the view, then every layout file before any definition.
    ViewWidth = viewWidth;
    ViewHeight = viewHeight;
    Widgets = std::make_unique<TZulDxComponentList>(this, viewWidth, folder);
    // 3: the definition files that are no width variant.
    std::string base = folder;
    ZUProcUtils::IncludeTrailingBackslash(base);
    const std::vector<std::string> files = UPlatFiles::SplitLines(ZUProcUtils::ListFiles(base + "*.fte", false));
    int32_t read = 0;
    // Names with "@" are variants that fteLoadFrontEnd picks itself in place of the plain file. A
    // file that fails is not counted, and the loading goes on with the next.
    for (const std::string& file : files)
        if (file.find('@') == std::string::npos && fteLoadFrontEnd(file, viewWidth, viewHeight)) ++read;
    UProfiler::WriteLog({"TFrontEnd.Create ", read, " frontend definitions loaded, from", int32_t(files.size()),
                         " frontend files."},
                        0);
    // 4: every front end is opened from the main map.
    for (const auto& def : FItems) def->Caller = MAINMAP;
    // 5: the classic stack panel needs its window.
    if (!USettings::inoUseNewWindowsCW) {
        const TFrontEndDef* stack = GetFEDByUID(STACKWIN, true);
        // Without the definition the constructor ends here, and the region lists below stay
        // unread.
        if (!stack) {
            UProfiler::WriteLog({"TFrontEnd.Create", "Unable to find StackPanel definition"}, 3);
            return;
        }
        StackCapacity = stack->Capacity;
    }
    // 6: the main map's region lists.
    const TFrontEndDef* map = GetFEDByUID(MAINMAP, true);
    if (!map) return;
    if (USettings::rulCommerceMode == 2) CommerceRegions = IntList(map->GetStrParam(2));
    if (USettings::rulColonialMode == 2)
        for (int32_t i = 0; i < 13; ++i) {
            // The thirteen lists sit in the string parameters 3 to 15; "NULL" leaves a list as it
            // was.
            const std::string list = map->GetStrParam(3 + i);
            if (list != "NULL") ColonialRegions[size_t(i)] = IntList(list);
        }
}

// Reads one definition, checking the required keys and the name before it touches the definitions
// already held. Any fault ends the reading with a log entry and false.
bool TFrontEnd::fteLoadFrontEnd(const std::string& file, int32_t viewWidth, int32_t viewHeight) {
    using namespace UFrontEnd;
    // 1: the variant for the view width, under the plain file's name.
    const size_t slash = file.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    const std::string name = ZUProcUtils::ExtractFileTitle(file);
    const std::string variant =
        dir + name + "@" + std::to_string(UMediaCatalog::LayoutWidth(viewWidth)) + ".fte";
    const std::string path = UPlatFiles::FileExists(variant) ? variant : file;
    auto fault = [&](TLogValues values) {
        values.insert(values.begin(), "TFrontEnd.Create");
        values.push_back(path);
        UProfiler::WriteLog(values, 3);
        return false;
    };
    // Returns false for a missing key and leaves value alone then, which keeps a missing key apart
    // from an empty text.
    auto key = [&](const std::string& k, std::string& value) {
        if (!TFileParser::HasKey(path, k)) return false;
        TFileParser::GetValue(path, k, "", true, value);
        return true;
    };
    auto text = [&](const std::string& k, const std::string& def) {
        std::string value;
        TFileParser::GetValue(path, k, def, true, value);
        return value;
    };
    // 2: the keys every definition needs.
    std::string value;
    int32_t uid = 0;
    if (!key("UID", value) || !ReadInt(value, uid)) return fault({"Failed to retrieve key ", "UID", "in file"});
    std::string bitmap;
    if (!key("Bitmap", bitmap)) return fault({"Failed to retrieve key ", "Bitmap", "in file"});
    std::string xyz[3];
    const char* letters[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        if (!key(letters[i], xyz[i])) return fault({"Failed to retrieve key", letters[i], "in file"});
    int32_t x = 0, y = 0, z = 0;
    if (!ReadInt(xyz[0], x) || !ReadInt(xyz[1], y) || !ReadInt(xyz[2], z))
        return fault({"x,y or z is not a numeric in file"});
    int32_t capacity = 0;
    if (!key("Capacity", value) || !ReadInt(value, capacity)) return fault({"Capacity is not a numeric in file"});
    // 3: the element coordinates, all of them.
    std::string coos;
    // A capacity of 3 needs Coo1, Coo2 and Coo3, joined with "&" for LoadCooList; one gap rejects
    // the whole file.
    for (int32_t i = 1; i <= capacity; ++i) {
        if (!key("Coo" + std::to_string(i), value)) return fault({"Undefined Coordinate #", i, "into file"});
        coos += (i > 1 ? "&" : "") + value;
    }
    // 4: the optional keys and the button slots.
    auto def = std::make_unique<TFrontEndDef>();
    TCoo::LoadCooList(coos, &def->EltCoos, 100, true);
    def->MulScrollAmount = ZUProcUtils::GetIntField(text("MulScrollAmount", "1"), 1, '|', 1, 0);
    def->CanBeMoved = text("CanBeMoved", "0") == "1";
    def->DragDrop = text("DragDrop", "");
    def->Opacity = ZUProcUtils::GetIntField(text("Opacity", "255"), 1, '|', 255, 0);
    def->GameState = text("GameState", "NoActionCoded");
    // Numbering starts at 1 and ends at the first gap: with Btn1, Btn2 and Btn4 there are two
    // slots. The "-1" marks a slot as free for BindButtons.
    for (int32_t i = 1; key("Btn" + std::to_string(i), value); ++i) {
        def->BtnSlots.push_back("-1");
        def->BtnCoos.AddCoo(ZUProcUtils::GetIntField(value, 2, '|', 0, 0), ZUProcUtils::GetIntField(value, 3, '|', 0, 0),
                            0);
    }
    def->Anchor = text("Anchor", "");
    // 5: the name binds the definition to its kind.
    const std::string kind = ZUProcUtils::UpperAsciiText(name);
    if (!BindFrontEndKind(kind, uid))
        return fault({"Failed to bind the front end to a variable, wrong name", "for file"});
    // 6: a later file with the same UID replaces the earlier one.
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == uid) {
            // Deleting changes the list being walked, so the loop stops at once. Each load removes
            // an earlier match, so there is no second one to find.
            Delete(i);
            break;
        }
    def->UID = uid;
    def->Name = name;
    def->Bitmap = bitmap;
    def->X = x;
    def->Y = y;
    def->Z = z;
    def->Capacity = def->CapacityAtLoad = capacity;
    def->FrontEnd = this;
    def->Caller = MAINMAP;
    def->Reserved = 0;
    // 7: the stack window's limit, then the sequences.
    if (kind == "STACKWIN" && capacity > MaxStackCapacity)
        return fault({"Stack panel can't have a capacity greater than", MaxStackCapacity});
    // This sequence and the ones after it count from 0, so the number in the key is also the index
    // in the list.
    for (int32_t i = 0; key("Slave" + std::to_string(i), value); ++i) {
        def->SlaveImages.push_back(ZUProcUtils::GetField(value, 1, '|', 0));
        def->SlaveCoos.AddCoo(ZUProcUtils::GetIntField(value, 2, '|', 0, 0),
                              ZUProcUtils::GetIntField(value, 3, '|', 0, 0), 0);
    }
    // Caption and Various share one numbering. For each number Caption is tried first and Various
    // only if it is missing; the list ends where both are missing.
    for (int32_t i = 0; key("Caption" + std::to_string(i), value) || key("Various" + std::to_string(i), value); ++i)
        def->VariousCoos.AddCoo(ZUProcUtils::GetIntField(value, 1, '|', 0, 0),
                                ZUProcUtils::GetIntField(value, 2, '|', 0, 0), 0);
    for (int32_t i = 0; key("Param" + std::to_string(i), value); ++i)
        def->Params.push_back(ZUProcUtils::GetIntField(value, 1, '|', 0, 0));
    for (int32_t i = 0; key("StrParam" + std::to_string(i), value); ++i) def->StrParams.push_back(value);
    // 8: the background tiles.
    if (kind == "MAINMENUBACK" && USettings::sysMenuBackTexSize > 0) MenuBackTexture = def->GetStrParam(0);
    if (kind == "MAINMAP") MapBackTexture = def->GetStrParam(0);
    // 9: shown from the start.
    def->Shown = kind == "MAINMAP" || kind == "MAINMENUBACK" || kind == "VIRTUALSCR";
    // 10: the anchor, by the picture's size.
    const std::string& anchor = def->Anchor;
    // The words are searched for inside the text, so one anchor can combine a horizontal and a
    // vertical one.
    const bool right = anchor.find("Right") != std::string::npos, bottom = anchor.find("Bottom") != std::string::npos,
               hcentre = anchor.find("HCenter") != std::string::npos,
               vcentre = anchor.find("VCenter") != std::string::npos;
    const int32_t width = right || hcentre ? def->GetWidth() : 0;
    const int32_t height = bottom || vcentre ? def->GetHeight() : 0;
    // X is here the margin to the right edge: a view of 1024, a picture of 200 and an X of 10 give
    // 814.
    if (right) def->X = viewWidth - width - def->X;
    if (bottom) def->Y = viewHeight - height - def->Y;
    // X is here an offset from the centred position: 0 in a view of 1024 with a picture of 200
    // gives 512 - 100 = 412.
    if (hcentre) def->X = def->X + viewWidth / 2 - width / 2;
    if (vcentre) def->Y = def->Y + viewHeight / 2 - height / 2;
    // 11: kept, then its buttons placed.
    def->ScrollPos = 0;
    // Moving def into the list leaves it empty, so a plain pointer is kept for the last step.
    TFrontEndDef* added = def.get();
    Add(std::move(def));
    // Comes after the anchoring, because the minimap's place is computed from the final X and Y.
    added->BindButtons();
    return true;
}

TThing* TFrontEnd::GetFEEByUID(int32_t uid, bool silent) const {
    if (Elements)
        for (int32_t i = 0; i < Elements->Count(); ++i)
            if (Elements->Get(i)->UID == uid) return Elements->Get(i);
    if (!silent) UProfiler::WriteLog({"TFrontEnd.GetFEEByUID", "FrontEndElt UID", uid, "not found"}, 3);
    return nullptr;
}

// Scales a world position onto the minimap button's rectangle, in place. With a minimap 200 wide
// and a world 4000 wide, an x of 1000 becomes 50 plus MinimapX. The product is formed in 64 bits
// against overflow, and a world size below 1 counts as 1 to avoid dividing by zero.
void TFrontEnd::MinimapPoint(int32_t& x, int32_t& y) const {
    const int32_t width = std::max<int32_t>(USettings::sysGameSimWidth, 1);
    const int32_t height = std::max<int32_t>(USettings::sysGameSimHeight, 1);
    x = int32_t(int64_t(MinimapWidth) * x / width) + MinimapX;
    y = int32_t(int64_t(MinimapHeight) * y / height) + MinimapY;
}

// Resets the definitions only; the forms of the widget list keep their own positions.
void TFrontEnd::ResetScrollPositions() {
    for (const auto& def : FItems) def->ScrollPos = 0;
}

// A widget form with this UID takes precedence over a definition; a UID known to neither gives
// false.
bool TFrontEnd::CanScrollUp(int32_t uid) const {
    if (const TZulMainForm* form = Widgets ? Widgets->GetFormByUID(uid) : nullptr) return form->ScrollPos > 0;
    const TFrontEndDef* def = GetFEDByUID(uid, false);
    return def && def->ScrollPos > 0;
}

// With 20 rows and 8 visible, scrolling goes on up to position 11 and ends at 12. A list that fits
// whole gives false.
bool TFrontEnd::CanScrollDown(int32_t uid) const {
    if (const TZulMainForm* form = Widgets ? Widgets->GetFormByUID(uid) : nullptr)
        return form->ScrollPos < form->RowCount - form->VisibleRows;
    const TFrontEndDef* def = GetFEDByUID(uid, false);
    return def && def->ScrollPos < def->ItemCount - def->Capacity;
}

TFrontEnd::~TFrontEnd() {
    // Another instance may have registered itself since, and its entry must stay.
    if (URegionTexture::Source == this) URegionTexture::Source = nullptr;
}

// The list keeps the ownership, so the pointer is no longer valid once fteLoadFrontEnd replaces
// the definition of that UID.
TFrontEndDef* TFrontEnd::GetFEDByUID(int32_t uid, bool report) const {
    for (const auto& def : FItems)
        if (def->UID == uid) return def.get();
    if (report) UProfiler::WriteLog({"TFrontEnd.GetFEDByUID", "FrontEndDef UID", uid, "not found"}, 3);
    return nullptr;
}
