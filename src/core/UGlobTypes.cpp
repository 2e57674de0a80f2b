#include "core/UGlobTypes.h"

// The destructor is defined here so that the class's virtual table lives in
// this one unit.
TScenInfosObj::~TScenInfosObj() = default;

bool RectsIntersect(const TRect& a, const TRect& b) {
    const int32_t left = a.Left > b.Left ? a.Left : b.Left;
    const int32_t right = a.Right < b.Right ? a.Right : b.Right;
    const int32_t top = a.Top > b.Top ? a.Top : b.Top;
    const int32_t bottom = a.Bottom < b.Bottom ? a.Bottom : b.Bottom;
    return left < right && top < bottom;
}
