// Doodads: map decorations (trees, buildings, rocks) placed inside regions.
// They carry no game rule. The doodad definitions (one "dod" file per kind in
// the doodads folder and its sub-folders) give each kind its drawing layer and
// pictures; every region definition owns the list of doodads placed on it,
// filled by the map loader from the region's "Doodad" keys.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class TDoodadDef : public TUIDObject {
public:
    // UID (inherited): the decoration kind; -1 when the file gives none.
    int32_t z = -1; // below 1: the fixed decoration layer; else that layer
    std::string ImageID = "InvalidBitmap.bmp";
    std::string AltImageID = "InvalidBitmap.bmp"; // the picture of the alternative display
};

// Two files with one UID both stay; the definitions stand in UID order.
class TDoodadDefs : public TDefDatabaseOf<TDoodadDef> {
public:
    // Loads every "dod" file of the folder and its sub-folders.
    explicit TDoodadDefs(const std::string& folder);

    // The definition of the UID (binary search). A negative UID logs
    // "Undefined doodad", a UID not loaded "not found", both as critical:
    // nothing.
    TDoodadDef* Fetch(int32_t uid) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
};

// One decoration placed at a point of the map.
class TDoodad : public TObject {
public:
    // Stores the kind and the point and looks the kind up in the program's
    // doodad definitions; without them (logged as an error) or for a kind
    // they do not hold (logged by Fetch) Def stays empty.
    TDoodad(int32_t defUID, int32_t x, int32_t y);

    int32_t DefUID;
    int32_t X;
    int32_t Y;
    TDoodadDef* Def = nullptr;
};

class TDoodads : public TObjectList<TDoodad> {};

namespace UDoodad {

// The frame values of the doodad definitions.
const TDefDatabaseInfo& DoodadDefsInfo();

// The doodad definitions of the program, made and freed by the start-up;
// none outside that (the background host makes none).
extern TDoodadDefs* DoodadDefs;

} // namespace UDoodad
