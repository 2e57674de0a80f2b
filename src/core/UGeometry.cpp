/*
 * Reads coordinate lists from text, turns them into border segments, and copies, moves and scales
 * segments and triangles. Text values are scaled and rounded to integers as they are read; from
 * the segments on, coordinates are floats and keep their fractions. Copying segments can drop
 * borders already seen, for which each segment is written as a text key in both directions and
 * looked up in a sorted key list that the caller owns and may pass to several calls. Copies are
 * new objects, so changing them leaves the source as it was.
 */
#include "core/UGeometry.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// value x percent / 100 with the product in 32-bit integers, rounded to the
// nearest integer, halves to the even neighbour.
int32_t ScaleRounded(int32_t value, int32_t percent) {
    // The casts keep the low 32 bits of a 64-bit product, so a large product wraps instead of
    // overflowing a signed integer, which would be undefined.
    const int32_t product = int32_t(uint32_t(uint64_t(int64_t(value) * percent)));
    // Dividing by 100.0 keeps the half for nearbyint, which in the default rounding mode goes to
    // the even neighbour: 41 at 50 percent is 20.5 and gives 20, 43 is 21.5 and gives 22.
    return int32_t(std::nearbyint(product / 100.0));
}

// The general text of a real number: up to 15 significant digits, '.' as
// decimal separator (10 gives "10", 10.5 gives "10.5").
std::string FloatText(float value) {
    char buffer[64];
    // to_chars ignores the locale. Nine significant digits are enough to tell two floats apart, so
    // 15 give different values different texts, and the longest such text is far shorter than the
    // buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

// The key of one end point of a segment. Every value is closed by '|' so that
// different points never give the same key ((1, 10) and (11, 0) would both
// read "1100" with the values run together).
std::string PointKey(float x, float y, float z) {
    return FloatText(x) + "|" + FloatText(y) + "|" + FloatText(z) + "|";
}

// Makes the list sorted with every line once (objects stay with their lines).
void SortUnique(TStringList& keys) {
    bool ordered = true;
    // The comparison is strict, so two equal neighbours also count as out of order and lead to the
    // rebuild that removes one of them.
    for (int32_t i = 1; i < keys.Count() && ordered; ++i)
        ordered = keys.Get(i - 1) < keys.Get(i);
    if (ordered) return;
    std::vector<std::pair<std::string, TObject*>> lines;
    for (int32_t i = 0; i < keys.Count(); ++i)
        lines.emplace_back(keys.Get(i), keys.GetObject(i));
    // A stable sort keeps equal lines in their old order, so the line kept below, with its object,
    // is the one that came first.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    keys.Clear();
    for (size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i].first != lines[i - 1].first) keys.AddObject(lines[i].first, lines[i].second);
}

// Inserts the key at its place in the sorted list unless it is there already.
void AddSorted(TStringList& keys, const std::string& key) {
    int32_t low = 0, high = keys.Count();
    while (low < high) {
        // Narrows to the first line not less than the key, which is either the key itself or its
        // place. The list must already be sorted by the same string comparison, as SortUnique
        // leaves it.
        const int32_t middle = low + (high - low) / 2;
        if (keys.Get(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < keys.Count() && keys.Get(low) == key) return;
    keys.Insert(low, key);
}

// (value + offset), then scaled by percent / 100 unless percent is 100.
float Moved(float value, float offset, int32_t percent) {
    // The offset comes before the scale: 10 moved by 5 at 200 percent gives 30, not 25.
    const float moved = value + offset;
    return percent == 100 ? moved : float(double(moved) * percent / 100);
}

} // namespace

// ---- TCoo ------------------------------------------------------------------------

std::unique_ptr<TCoo> TCoo::CreateFromText(const std::string& text) {
    auto coo = std::make_unique<TCoo>();
    coo->FromText(text);
    return coo;
}

void TCoo::SetCoo(int32_t x, int32_t y, int32_t z) {
    X = x;
    Y = y;
    Z = z;
}

std::string TCoo::ToText() const {
    using ZUProcUtils::IntToString;
    return IntToString(X) + "|" + IntToString(Y) + "|" + IntToString(Z) + "|";
}

void TCoo::FromText(const std::string& text) {
    // Because a run of bars counts as one, an empty field is not read as 0 but closes up: "5||7"
    // gives (5, 7, 0).
    X = ZUProcUtils::GetIntField(text, 1, '|', 0, 1);
    Y = ZUProcUtils::GetIntField(text, 2, '|', 0, 1);
    Z = ZUProcUtils::GetIntField(text, 3, '|', 0, 1);
}

void TCoo::LoadCooList(const std::string& text, TListCoo* list, int32_t percent, bool clearFirst) {
    if (!list) return;
    if (clearFirst) list->Clear();
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(text, entries, '&', true);
    for (const std::string& entry : entries) {
        const int32_t x = ZUProcUtils::GetIntField(entry, 1, '|', 0, 1);
        const int32_t y = ZUProcUtils::GetIntField(entry, 2, '|', 0, 1);
        const int32_t z = ZUProcUtils::GetIntField(entry, 3, '|', 0, 1);
        list->AddCoo(ScaleRounded(x, percent), ScaleRounded(y, percent), ScaleRounded(z, percent));
    }
}

// ---- TListCoo --------------------------------------------------------------------

int32_t TListCoo::AddCoo(int32_t x, int32_t y, int32_t z) {
    return Add(std::make_unique<TCoo>(x, y, z));
}

void TListCoo::Assign(const TListCoo& other, bool clearFirst) {
    // A list cleared before copying itself is already what it would become.
    if (clearFirst && &other == this) return;
    if (clearFirst) Clear();
    const int32_t count = other.Count(); // the source may be this list
    // Added to itself, a list of two points ends with four. Testing other.Count() here instead
    // would never end, as each pass would lengthen the source too.
    for (int32_t i = 0; i < count; ++i) {
        const TCoo* coo = other.Get(i);
        AddCoo(coo->X, coo->Y, coo->Z);
    }
}

void TListCoo::LoadFromText(const std::string& text, int32_t percent) {
    Clear();
    // b is the number of the field holding x. The loop has no other end than an empty field, which
    // is also what reading past the end gives: "1|2|3|4|5" at 100 percent yields only (1, 2, 3).
    for (int32_t b = 1;; b += 3) {
        const std::string x = ZUProcUtils::GetField(text, b, '|', 1);
        const std::string y = ZUProcUtils::GetField(text, b + 1, '|', 1);
        const std::string z = ZUProcUtils::GetField(text, b + 2, '|', 1);
        if (x.empty() || y.empty() || z.empty()) break;
        AddCoo(ScaleRounded(ZUProcUtils::SafeStrToInt(x, true, 0), percent),
               ScaleRounded(ZUProcUtils::SafeStrToInt(y, true, 0), percent),
               ScaleRounded(ZUProcUtils::SafeStrToInt(z, true, 0), percent));
    }
}

bool TListCoo::ToSegments(TSegments* segments, bool closeRing) const {
    if (!segments) return false;
    segments->Clear();
    for (int32_t i = 0; i + 1 < Count(); ++i)
        segments->Add(TSegment::CreateFromCoo(*Get(i), *Get(i + 1)));
    // A list of two points gives two segments here, there and back, which a later
    // TSegments::Assign with removeDuplicates reduces to one.
    if (closeRing && Count() >= 2) segments->Add(TSegment::CreateFromCoo(*Get(Count() - 1), *Get(0)));
    return true;
}

std::vector<TPoint> TListCoo::ToPointArray() const {
    std::vector<TPoint> points;
    points.reserve(size_t(Count()));
    for (int32_t i = 0; i < Count(); ++i)
        points.push_back({Get(i)->X, Get(i)->Y});
    return points;
}

// ---- TSegment and TSegments --------------------------------------------------------

std::unique_ptr<TSegment> TSegment::CreateFromCoo(const TCoo& first, const TCoo& second) {
    // A float holds whole numbers exactly up to 16777216; larger coordinates may be rounded.
    return std::make_unique<TSegment>(float(first.X), float(first.Y), float(first.Z), float(second.X),
                                      float(second.Y), float(second.Z));
}

// TSegments::Assign makes its copies through this method, so a field added to TSegment must be
// copied here too.
void TSegment::Assign(const TSegment& other) {
    X1 = other.X1;
    Y1 = other.Y1;
    Z1 = other.Z1;
    X2 = other.X2;
    Y2 = other.Y2;
    Z2 = other.Z2;
    Text = other.Text;
    Color = other.Color;
}

void TSegments::Assign(const TSegments& source, TStringList* keys, bool clearFirst, bool removeDuplicates) {
    if (clearFirst && &source == this) return;
    if (clearFirst) Clear();
    // The clearing has been done by now, so a call refused here with clearFirst leaves this list
    // empty.
    if (removeDuplicates && !keys) {
        UProfiler::WriteLog(
            {"TSegments.Assign", "An external stringlist must be provided when removing duplicates"}, 3);
        return;
    }
    // Once is enough, since AddSorted keeps the order. The caller's list is itself reordered and
    // loses its repeated lines.
    if (removeDuplicates) SortUnique(*keys);
    const int32_t count = source.Count(); // the source may be this list
    for (int32_t i = 0; i < count; ++i) {
        const TSegment* segment = source.Get(i);
        if (removeDuplicates) {
            const std::string a = PointKey(segment->X1, segment->Y1, segment->Z1);
            const std::string b = PointKey(segment->X2, segment->Y2, segment->Z2);
            const int32_t before = keys->Count();
            // A segment from (0, 0, 0) to (10, 0, 0) is recorded as "0|0|0|10|0|0|" and
            // "10|0|0|0|0|0|". If neither insertion makes the list longer, the border is known. A
            // segment with equal ends has a single key and is still copied the first time.
            AddSorted(*keys, a + b);
            AddSorted(*keys, b + a);
            if (keys->Count() == before) continue;
        }
        auto copy = std::make_unique<TSegment>();
        copy->Assign(*segment);
        Add(std::move(copy));
    }
}

void TSegments::OffsetAndScale(float dx, float dy, int32_t percent) {
    // Changes the segments in place, so repeated calls add up. Nothing is rounded to whole pixels:
    // 15 at 50 percent becomes 7.5.
    for (auto& s : FItems) {
        for (float* x : {&s->X1, &s->X2})
            *x = Moved(*x, dx, percent);
        for (float* y : {&s->Y1, &s->Y2})
            *y = Moved(*y, dy, percent);
    }
}

// ---- TTriangles --------------------------------------------------------------------

void TTriangles::Assign(const TTriangles& source, bool clearFirst) {
    if (clearFirst && &source == this) return;
    if (clearFirst) Clear();
    const int32_t count = source.Count();
    // The copy constructor takes over the whole triangle, so a field added to TTriangle is copied
    // without a change here.
    for (int32_t i = 0; i < count; ++i)
        Add(std::make_unique<TTriangle>(*source.Get(i)));
}

void TTriangles::OffsetAndScale(float dx, float dy, int32_t percent) {
    for (auto& t : FItems) {
        for (float* x : {&t->X1, &t->X2, &t->X3})
            *x = Moved(*x, dx, percent);
        for (float* y : {&t->Y1, &t->Y2, &t->Y3})
            *y = Moved(*y, dy, percent);
    }
}
