// The containers of the map geometry: coordinates and coordinate lists
// (region outlines, point lists) read from text, the border segments made
// from outlines, and the triangles the map is drawn with. Map coordinates are
// integers in map pixels; segment and triangle coordinates are floats.
//
// Every real number written or read here uses '.' as decimal separator,
// whatever the locale of the process.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TListCoo;

// One map coordinate.
class TCoo : public TObject {
public:
    TCoo() = default;
    TCoo(int32_t x, int32_t y, int32_t z) : X(x), Y(y), Z(z) {}

    // A coordinate read from its text form (see FromText).
    static std::unique_ptr<TCoo> CreateFromText(const std::string& text);

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;

    virtual void SetCoo(int32_t x, int32_t y, int32_t z);
    // "x|y|z|": (3, -4, 0) gives "3|-4|0|".
    virtual std::string ToText() const;
    // X, Y, Z from fields 1, 2, 3 of a "|" text (runs of "|" as one); a
    // missing or non-numeric field gives 0: "7|x" gives (7, 0, 0).
    virtual void FromText(const std::string& text);

    // Appends to the list (cleared first when asked; nothing happens without
    // a list) the coordinates of an "&" text of "x|y|z" entries, each value
    // scaled by percent / 100 and rounded to the nearest integer, halves to
    // the even neighbour. Runs of "&" count as one.
    // "10|20|0&30|41|0" at 50 percent gives (5, 10, 0) and (15, 20, 0).
    static void LoadCooList(const std::string& text, TListCoo* list, int32_t percent, bool clearFirst);
};

class TSegments;

// A polygon or a list of points.
class TListCoo : public TObjectList<TCoo> {
public:
    // Appends a new coordinate; its index.
    int32_t AddCoo(int32_t x, int32_t y, int32_t z);
    // Appends copies of the other list's coordinates (clearing first when asked).
    void Assign(const TListCoo& other, bool clearFirst);
    // Clears, then reads the "|" text as x|y|z triples, each value scaled by
    // percent / 100 and rounded as LoadCooList does; the first empty field
    // ends the reading, so an incomplete last triple is dropped. A value that
    // is no integer reads as 0.
    void LoadFromText(const std::string& text, int32_t percent);
    // Clears the segments and adds one from each point to the next, and with
    // closeRing (and at least two points) one from the last to the first.
    // False, with nothing done, when there is no segment list.
    bool ToSegments(TSegments* segments, bool closeRing) const;
    // X and Y of every coordinate.
    std::vector<TPoint> ToPointArray() const;
};

// A collection of coordinate lists.
class TCooCollection : public TObjectList<TListCoo> {};

// A segment between two points, with the name of the picture drawn along it
// and its colour.
class TSegment : public TObject {
public:
    TSegment() = default;
    TSegment(float x1, float y1, float z1, float x2, float y2, float z2)
        : X1(x1), Y1(y1), Z1(z1), X2(x2), Y2(y2), Z2(z2) {}
    static std::unique_ptr<TSegment> CreateFromCoo(const TCoo& first, const TCoo& second);
    // Copies the points, Text and Color.
    void Assign(const TSegment& other);

    float X1 = 0, Y1 = 0, Z1 = 0;
    float X2 = 0, Y2 = 0, Z2 = 0;
    std::string Text;
    uint32_t Color = 0xFFFFFFFFu; // opaque white
};

class TSegments : public TObjectList<TSegment> {
public:
    // Appends copies of the source's segments (clearing first when asked).
    // With removeDuplicates, a segment whose two end points are already in
    // `keys`, in either direction, is skipped, and its points are recorded
    // there otherwise; keys can be shared by several calls, so that a border
    // already copied from one outline is skipped in the next. Removing
    // duplicates without a key list is a fault of the caller: it is logged
    // as critical and nothing is copied.
    void Assign(const TSegments& source, TStringList* keys, bool clearFirst, bool removeDuplicates);
    // Every point moves by (dx, dy), then, when percent is not 100, is
    // scaled by percent / 100; Z is left alone.
    void OffsetAndScale(float dx, float dy, int32_t percent);
};

// A triangle of three points.
class TTriangle : public TObject {
public:
    TTriangle() = default;
    TTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3)
        : X1(x1), Y1(y1), Z1(z1), X2(x2), Y2(y2), Z2(z2), X3(x3), Y3(y3), Z3(z3) {}

    float X1 = 0, Y1 = 0, Z1 = 0;
    float X2 = 0, Y2 = 0, Z2 = 0;
    float X3 = 0, Y3 = 0, Z3 = 0;
};

class TTriangles : public TObjectList<TTriangle> {
public:
    void Assign(const TTriangles& source, bool clearFirst);
    // As TSegments::OffsetAndScale.
    void OffsetAndScale(float dx, float dy, int32_t percent);
};
