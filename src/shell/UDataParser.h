// The data parser stands between the game and the renderer. Once per frame
// it gathers the display list (the front ends first, then the world's
// elements and the widgets), places the element the player drags under the
// mouse and sorts the list for drawing. It also takes the renderer's three
// mouse callbacks (press, release, position after each frame) and turns
// them into the world root's input state: what is under the mouse, pressed,
// dragged and clicked, double clicks, drags of movable front ends and drops.
//
// Nothing here catches exceptions: they go on to the frame's caller.
#pragma once

#include "shell/URenderer.h"

#include <cstdint>
#include <functional>
#include <memory>

class TListThings;
class TThing;
class TRenderInfos;

class TDataParser {
public:
    // Distances and times of the mouse gestures.
    static constexpr int32_t DragThreshold = 10;       // map units moved before a candidate is dragged
    static constexpr int64_t StickyPressMs = 175;      // a longer press marks a sticky drag
    static constexpr int64_t DoubleClickMs = 500;      // two releases within it make a double click
    static constexpr int32_t DraggedLayer = 199;       // the dragged element is drawn above the rest
    static constexpr int32_t FirstFrontEndUID = 50001; // the UID range of front ends
    static constexpr int32_t LastFrontEndUID = 51000;

    TDataParser();
    ~TDataParser();
    TDataParser(const TDataParser&) = delete;
    TDataParser& operator=(const TDataParser&) = delete;

    int32_t DragCandidate = -1;               // element a press marked for dragging, -1 none
    std::unique_ptr<TListThings> DisplayList; // the frame's list ("Lst DataParser")
    int32_t MouseX = 0, MouseY = 0;           // mouse in window pixels
    int32_t ViewX = 0, ViewY = 0;             // mouse in map units
    int32_t DragStartX = 0, DragStartY = 0;   // where the candidate was taken
    int32_t GrabX = 0, GrabY = 0;             // mouse minus a moved front end's position; 0 for game elements
    int64_t PressTick = 0;                    // tick count of the last press
    TRenderInfos* RenderInfos = nullptr;      // the renderer's view state (not owned)
    // The clock in milliseconds; tests set it.
    std::function<int64_t()> Clock;

    // Builds the frame's display list: the visible regions again after a
    // scroll or zoom, the front ends' export, then the world's elements and
    // the widgets appended, last the interface buttons in the front ends'
    // slots.
    void BuildDisplayList();
    // Places the dragged element under the mouse, sorts the list and gives
    // it as the list to draw.
    void ExportData(TListThings*& list);
    // The renderer's callbacks: press (UID, 0), release (UID, button 0 left,
    // 1 right, 2 middle), position (x, y, scroll x, scroll y, UID).
    void OnMouseDown(const TParamsGen& params);
    void OnMouseUp(const TParamsGen& params);
    void OnMouseMove(const TParamsGen& params);
    // The drop at a release; true when the world root accepted it.
    bool OnThingMouseUp();
    // Sets the candidate when it differs and copies it to the world root.
    void SetDragCandidate(int32_t uid);

private:
    // The element of the list with the UID, also one with no event handler.
    TThing* FindElement(int32_t uid) const;
    // The UID names a front-end element (the main map's UID included).
    bool IsFrontEndElement(int32_t uid) const;
    void FollowCursorRegion(int32_t button);
};
