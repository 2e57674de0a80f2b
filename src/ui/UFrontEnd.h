// The front-end database: the fixed screen areas of the interface (the main
// map view, the main menu, the stack window, the minimap ...), each read from
// a definition file of the front-end folder. For now it holds what the rules
// and the display elements ask of it: the picture laid over the regions of
// the main map in texture mode (database/URegionTexture.h), where it
// registers itself while it lives, and the definitions, which the display
// elements look up by UID for their coordinates (the loader of the
// definition files comes with the front-end screens).
#pragma once

#include "core/UGeometry.h"
#include "core/UGlobClasses.h"
#include "database/URegionTexture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFrontEnd;
class TGameSim;
class TRegionDefs;
class TThing;
class TListThings;
class TZulDxComponentList;

// One front end: a fixed screen area read from a definition file.
class TFrontEndDef : public TObject {
public:
    TListCoo EltCoos;                 // element coordinates ("Coo1" .. "Coo<Capacity>")
    TListCoo BtnCoos;                 // button slot positions ("Btn" keys)
    std::vector<std::string> BtnSlots; // the button UID placed in each slot, "-1" while empty
    TListCoo SlaveCoos;               // positions of the slave pictures
    std::vector<std::string> SlaveImages;
    TListCoo VariousCoos; // the "Caption" and "Various" coordinates
    std::vector<int32_t> Params;
    std::vector<std::string> StrParams;
    int32_t ScrollPos = 0; // first visible row of a scrollable front end
    int32_t UID = -1;
    std::string Name;   // the definition file's name without folder and extension
    int32_t Caller = -1; // front end it was opened from: the main map
    std::string Bitmap; // the area's picture
    int32_t Z = 0;      // layer
    std::string DragDrop;
    int32_t Capacity = 0; // element coordinates; the visible rows of a scrolling one
    int32_t CapacityAtLoad = 0;
    int32_t Opacity = 255;
    std::string Anchor;
    std::string GameState = "NoActionCoded"; // name of the game state that shows it
    TFrontEnd* FrontEnd = nullptr;
    int32_t MulScrollAmount = 1; // rows a wheel step scrolls
    bool CanBeMoved = false;     // the player may drag it
    int32_t X = 0, Y = 0;        // position on the screen, the anchor applied
    int32_t Reserved = 0;
    bool Shown = false;                   // displayed this frame (the game-state handler decides)
    int32_t ItemCount = 0;                // rows of a scrollable front end, set by the code that fills it
    int32_t OpenedFrom = -1;              // front end a picker was opened from, -1 none
    std::string Action = "NoActionCoded"; // action a picker serves
    std::unique_ptr<TObject> Extra = std::make_unique<TObject>();

    // Element coordinate `index`; none (logged as an error) outside the list.
    TCoo* GetCooElt(int32_t index) const;
    // Its x and y; the outputs untouched when there is none.
    void GetCooEltXY(int32_t index, int32_t& x, int32_t& y) const;
    // Button slot position `index`; none (logged as an error) outside.
    TCoo* GetCooBtn(int32_t index) const;
    // Params[index], else 0, logged only with report.
    int32_t GetParam(int32_t index, bool report) const;
    // StrParams[index], else empty (always logged).
    std::string GetStrParam(int32_t index) const;
    // Coordinate `index` of VariousCoos; both 0x80000000 for -1 (silently)
    // and for an index outside the list (logged as an error).
    void GetVariousCoo(int32_t index, int32_t& x, int32_t& y) const;
    // The tile size of the picture; 0 without a picture library (logged as
    // critical).
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void SetScrollPos(int32_t row) { ScrollPos = row; }
    // The picker's caller and action; true.
    bool SetAction(int32_t openedFrom, const std::string& action);
    // Places the interface buttons of this front end's kind into its free
    // slots, in the buttons' order; records the minimap button.
    void BindButtons();
};

class TFrontEnd : public TObjectList<TFrontEndDef>, public TRegionTextureSource {
public:
    // An empty database without widgets (tests and tools).
    TFrontEnd();
    // The database of the program: the widget list reads every layout
    // file of the folder, then the definitions are read.
    TFrontEnd(const std::string& folder, int32_t viewHeight, int32_t viewWidth);
    ~TFrontEnd() override;

    // Every widget of every layout file.
    std::unique_ptr<TZulDxComponentList> Widgets;
    int32_t ViewWidth = 0, ViewHeight = 0; // the main view's client size at start-up
    int32_t StackCapacity = 0;             // the stack window's capacity (classic windows)
    TSegments BorderSegments, RailSegments, RailCopy; // caches of the export
    std::string MenuBackTexture;                      // the main-menu background's tile
    // The host's progress bar: 1 a cell a percent, 2 one ring moved along
    // it (no key of the module chooses it yet).
    int32_t ProgressStyle = 1;
    int32_t MinimapButtonUID = -1;                    // the button showing "Minimap.bmp"
    int32_t MinimapX = 0, MinimapY = 0, MinimapWidth = 0, MinimapHeight = 0;
    std::vector<int32_t> CommerceRegions;                // the main map's text parameter 2
    std::array<std::vector<int32_t>, 13> ColonialRegions; // its text parameters 3 to 15

    // One definition file, through its variant for the view width W; false
    // when it was left out (every fault logged as critical).
    bool fteLoadFrontEnd(const std::string& file, int32_t viewWidth, int32_t viewHeight);
    // The first element of Elements with the UID (a front-end element by
    // its definition's UID); a miss is logged as critical unless silent.
    TThing* GetFEEByUID(int32_t uid, bool silent) const;
    // The map point (map units) moved onto the minimap's rectangle.
    void MinimapPoint(int32_t& x, int32_t& y) const;

    // The main map's background texture (its text parameter 0), which the
    // export sets to "NothingBitmap.bmp" when no texture is drawn.
    std::string MapBackTexture;

    std::string GetRegionTextureName() const override { return MapBackTexture; }

    // The display list of the frame being exported (not owned).
    TListThings* Elements = nullptr;
    // The front end under the mouse pointer, written each frame by the data
    // parser; the main map when the pointer is over nothing.
    int32_t FrontEndUnderMouse = -1;

    // The frame's export into the list (UFrontEndExport.cpp): the list is
    // emptied and kept as Elements, then every shown definition adds its
    // element (the main map's with the map ground, the main menu's
    // background tiled), then the messages. Without a list:
    // "TFrontEnd.ExportData", "Entry param not initialized" as critical,
    // nothing done.
    void ExportData(TListThings* list);
    // The interface buttons of every shown definition, into its element of
    // this frame.
    void ExportButtons();
    // The definition's buttons in their slots: each in the picture of its
    // display state, with its caption centred on it.
    void ExportButtonSlots(const TFrontEndDef& def, TThing& element);
    // The definition's slave pictures at their places on the element.
    void ExportSlaves(const TFrontEndDef& def, TThing& element);
    // The host's progress bar and caption while a turn is processed, else
    // the status line and picture (dropped 2000 ms after their moment).
    // Without the messages front end in the module: "TGameSim.ExportMessages"
    // "Target front end definition not found, seeking front end UID:"
    // (critical).
    void ExportMessages(TListThings* list);

    // The first definition with the UID; nothing when none, logged as
    // critical when `report` is set.
    TFrontEndDef* GetFEDByUID(int32_t uid, bool report) const;

    // Every definition back to its first row.
    void ResetScrollPositions();
    // A form with the UID scrolls by its rows, else the definition with it;
    // false when neither exists.
    bool CanScrollUp(int32_t uid) const;
    bool CanScrollDown(int32_t uid) const;

private:
    // The main map's ground into its element; game elements of their own
    // (decorations above layer 0, sprites, borders, railways, animals) into
    // the list.
    void ExportMapGround(TListThings& list, TThing& element);
    void ExportBorders(TListThings& list, TThing& element, TGameSim& world, const TRegionDefs& defs);
    void ExportRailways(TListThings& list, TThing& element, TGameSim& world, const TRegionDefs& defs);
    void ExportCommerceMode(TListThings& list, TThing& element, TGameSim& world, const TRegionDefs& defs);
    // The size a texture pattern repeats at.
    int32_t TexturePatternSize() const;
};

namespace UGameSim {
extern int32_t MAINMAP;
}

namespace UFrontEnd {

// The front-end database of the program while it lives; none before.
extern TFrontEnd* FrontEnd;

// The front-end kinds: the UID of the definition (or window form) bound to
// each kind, -1 until bound. The main map's is the world root's game space.
using UGameSim::MAINMAP;
extern int32_t DETAILWIN, STACKWIN, MAINMENUBACK, MAINMENU, MINIMAP, MAINBAR, ECONWIN, FACTIONPICK,
    VIRTUALSCR, FILEPICK, MAPMENU, MESSAGES, MAPFRAME, ECODETAIL, MSGDETAIL, MODELDETAIL, BATTLEREPORT,
    EVENTWINDOW, OPTIONS, LEDGER, YESNODIALOG, STRINGEDIT, SCOREWIN, TUTORWIN, HOSTSCALE, CREDITS, PROGRESS,
    REPLAY, COMMERCWIN, COLONIALWIN, DIPLOWIN, SOCIALWIN, MULTICHOICEEVENT, GUIMULTIPSTATUS, GUIASSETSBALANCE,
    GUILANDTRADEBOX, GUIRESEARCHWIN, GUIREGISTERWIN, GUIENTERCODE;

// Stores the UID in the kind's variable (the name compared with case);
// false for a name that is no kind.
bool BindFrontEndKind(const std::string& name, int32_t uid);
// The kind's variable; -1 for the names that are no kind and for the five
// window kinds it does not answer (GUIASSETSBALANCE ... GUIENTERCODE).
int32_t GetFrontEndKindUID(const std::string& name);

} // namespace UFrontEnd
