// Small records that the core library declares for the game subsystems, so
// that the forces, factions, turn host, battle engine, renderer and message
// code can hand them to one another: a faction's loss log, the renderer's
// view state, a stack's battle bonuses, the host's supply bookkeeping, a
// theater commander's ability modifiers, a faction's replacement block,
// victory-point and trade-availability records.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// ---- Loss log ----------------------------------------------------------------------

// One entry of a faction's loss log, made while the host applies damage to a
// stack. The forces code makes a new entry only when the log is empty or its
// last entry differs in StackID, Cause or RegionID; otherwise the last entry
// grows.
class TLoss : public TObject {
public:
    // The faction's loss causes; 6 (none) outside the phases that record.
    static constexpr int32_t CauseHarshness = 0;
    static constexpr int32_t CauseBombardment = 1;
    static constexpr int32_t CauseRetreat = 2;
    static constexpr int32_t CauseSiege = 3;
    static constexpr int32_t CauseSupply = 4;
    static constexpr int32_t CauseForcedMarch = 5;
    static constexpr int32_t CauseNone = 6;

    TLoss(int32_t stackId, const std::string& stackName, int32_t regionId, int32_t day, int32_t cause);

    int32_t StackID;
    std::string StackName;
    int32_t RegionID;
    int32_t Day;           // the host's day within the turn
    int32_t LostCount = 0; // one per element lost
    int32_t MinorCount =
        0; // lost elements whose model is worth less than 1 victory point: counted, not named
    TStringList NavalNames; // names of the other lost elements, by domain
    TStringList LandNames;
    TStringList AirNames;
    TStringList OtherNames;
    int32_t Cause;

    bool IsHarshnessLoss() const { return Cause == CauseHarshness; }
    bool IsBombardmentLoss() const { return Cause == CauseBombardment; }
    bool IsRetreatLoss() const { return Cause == CauseRetreat; }
    bool IsSiegeLoss() const { return Cause == CauseSiege; }
    bool IsSupplyLoss() const { return Cause == CauseSupply; }
    bool IsForcedMarchLoss() const { return Cause == CauseForcedMarch; }
};

class TLossList : public TObjectList<TLoss> {
public:
    // The entry at index; an index outside the list is logged as critical
    // and gives none.
    TLoss* Get(int32_t index) const;
};

// ---- Renderer's view state -------------------------------------------------------------

// The renderer's view of the map. The renderer owns it and most of its
// fields; the queries here serve the map, the particles and the world root.
// A map point (x, y) is shown at ((x + ScrollX) x Zoom / 100,
// (y + ScrollY) x Zoom / 100).
class TRenderInfos : public TObject {
public:
    bool ScrollEnabled = false; // the map may scroll (set by the world root before each export)
    int32_t ScrollSpeed = 0;    // current edge-scroll speed in pixels
    bool WheelZooms = false;    // the wheel zooms the map; else its delta is kept for the widgets
    int32_t ViewWidth = 0;      // the view's size in pixels
    int32_t ViewHeight = 0;
    bool CtrlDown = false, ShiftDown = false, AltDown = false; // modifier keys of the last key event
    bool MouseHeld = false;                                    // a button held for more than 175 ms
    int32_t CentreX = 0, CentreY = 0;                          // map point at the view's centre
    int32_t Zoom = 100; // percent
    int32_t ScrollX = -1000;
    int32_t ScrollY = -1000;
    int32_t FrameNumber = 0;
    int32_t RenderTime = 0; // milliseconds the last frame took to draw
    int32_t FPS = 0;
    int64_t FrameTargetFPS = 25;
    uint16_t KeyUp = 0, KeyDown = 0; // last released and pressed virtual key
    uint8_t ShiftState = 0;
    std::string HoverName = "NothingBitmap.bmp"; // picture under the mouse
    int32_t MouseX = 0, MouseY = 0;              // the renderer's mouse position
    int32_t CursorX = 0, CursorY = 0;            // screen position recorded by the frame tick
    int64_t LastActivityTick = 0;

    // Per-frame state, cleared by ResetFrame at the start of every frame.
    bool ViewChanged = false; // the view scrolled or was centred
    bool ZoomChanged = false;
    bool HoverFound = false;    // something was found under the cursor
    int32_t WheelDelta = 0;     // mouse-wheel movement of the frame
    int32_t HoverUID = -1;      // display element under the cursor, -1 none
    int32_t HoverSlaveUID = -1; // its sub-element under the cursor, -1 none

    // The visible map rectangle: (-ScrollX, -ScrollY) to
    // (trunc(ViewWidth x 100 / Zoom) - ScrollX, trunc(ViewHeight x 100 / Zoom) - ScrollY).
    TRect GetViewRect() const;
    // True when the rectangle shares no area with the visible one; an empty
    // rectangle is always out of view.
    bool IsRectOutOfView(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // True when the point lies outside the visible rectangle, edges included
    // in the view.
    bool IsPointOutOfView(int32_t x, int32_t y) const;
    // The scroll distance of this frame in map units, trunc(ScrollSpeed x
    // 100 / Zoom). Unless keep is set, a held scroll accelerates first:
    // ScrollSpeed := max(ScrollSpeed + the setting ScrollIncrease, minimum).
    int32_t GetScrollStep(int32_t minimum, bool keep);
    void ResetFrame();
};

// ---- Battle bonuses ----------------------------------------------------------------------

class TAbiDef;

// The battle bonuses of a stack, or of one ability while they are gathered.
// Percentages combine by multiplication (value x other / 100), points by
// addition.
class TBattleBonusAbiDesc : public TObject {
public:
    TBattleBonusAbiDesc() { Reset(); }

    int32_t OffFire;        // percent
    int32_t DefFire;        // percent
    int32_t Init;           // points
    int32_t ROF;            // points
    int32_t ProtBonus;      // points
    int32_t TQBonus;        // troop-quality points
    int32_t Assault;        // percent
    int32_t CrossingPerc;   // percent
    int32_t LandingPerc;    // percent
    int32_t ChargerMod;     // points
    int32_t CChargeMod;     // points
    const TAbiDef* Ability; // the ability definition it comes from, or none
    int32_t OwnerID;        // the unit it is bound to; -1 every unit of the stack

    // Percentages 100, points 0, no ability, OwnerID -1.
    void Reset();
    // True when a percentage differs from 100 or a point field from 0
    // (Ability and OwnerID are not compared).
    bool IsModified() const;
};

// ---- Supply bookkeeping ------------------------------------------------------------------

// The host's supply bookkeeping for one region reached from a source.
class TSupplyInfo : public TObject {
public:
    int32_t Key = -1;   // the region
    TIntList Members;   // the region's UID and the UIDs of its stacks that draw supply
    int32_t Level = -1; // path cost in days from the source; -1 while unknown
    bool Rail = false;  // rail transport was available when Level was worked out
    bool River = false; // river transport was
};

class TSupplyInfos : public TObjectList<TSupplyInfo> {
public:
    // A new entry with that key (Level -1), appended.
    TSupplyInfo* AddNew(int32_t key);
    // The first entry with the key; when none, a new one by AddNew with
    // create, else none.
    TSupplyInfo* Find(int32_t key, bool create);
};

// ---- Faction records -------------------------------------------------------------------

// The ability modifiers of the commanders of one theater: every qualifying
// ability's (slot, value) pairs add value to Mods[slot].
class TCICAbiMods : public TObject {
public:
    static constexpr int32_t SlotCount = 40;

    int32_t TheaterID = -1;
    std::array<int32_t, SlotCount> Mods{};
};

// A faction's replacement block of one nation tag: one slot per model family.
class TRempls : public TObject {
public:
    static constexpr int32_t SlotCount = 200;

    std::array<int32_t, SlotCount> Slots{};

    bool IsEmpty() const;
};

// The victory points of one region.
class TVPInfos : public TObject {
public:
    int32_t Region = 0;
    int32_t Owner = -1; // the faction holding them, -1 none
    int32_t VP = 0;
};

// The trade availability of one merchandise in one market for a faction.
struct TTradeAvail {
    int32_t MercIndex = 0;
    int32_t AreaUID = 0; // the market
    bool Reachable = false;
    int32_t Offered = 0;    // offered total of the market
    int32_t Requested = 0;  // requested total of the market
    int32_t OwnRequest = 0; // the faction's own usable amount there, at most Offered
};
