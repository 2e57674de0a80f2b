// Angles, directions and distances in the plane of the map.
//
// Angles are in degrees, counterclockwise from the positive x axis as seen on
// the screen, whose y axis points down: 90 degrees points up the screen.
// Directions 0 to 7 are the eight facings of pictures; direction d stands for
// 45 x d degrees.
#pragma once

#include "core/UGlobTypes.h"

#include <cstdint>
#include <vector>

namespace UTrigo {

// The facing nearest to the angle: 1 for 23..67, 2 for 68..112, ... 7 for
// 293..337; 0 for 0..22, for 338 and above and for negative angles.
int32_t AngleToDirection(int32_t angle);
// 45 x direction for 1..7; 0 for any other direction.
int32_t DirectionToAngle(int32_t direction);

float DegToRad(float degrees);
float RadToDeg(float radians);

// Moves the point by `distance` in the direction of the angle (degrees):
// x + cos(angle) x distance, y - sin(angle) x distance.
void MovePoint(float& x, float& y, float distance, float angle);

// While above 359, 360 is subtracted; then while below 0, 360 is added: 360
// becomes 0, 359.5 stays 359.5.
void NormalizeAngle(float& angle);

double Distance(double x1, double y1, double x2, double y2);

// The angle of the vector from point 2 to point 1, from 0 to below 360;
// exact for horizontal and vertical vectors, 0 for equal points.
float GetAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The angle of the vector from point 1 to point 2: GetAngle + 180, normalised.
float GetReverseAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Even-odd test of the point against the polygon; false for fewer than three
// points. Points on the left or upper edges count as inside, on the right or
// lower edges as outside, so neighbouring polygons never both claim a point.
bool PointInPolygon(const std::vector<TPoint>& points, const TPoint& point);

} // namespace UTrigo
