#include "core/UTrigo.h"

#include <cmath>
#include <numbers>

namespace UTrigo {

int32_t AngleToDirection(int32_t angle) {
    if (angle < 23 || angle > 337) return 0;
    return (angle - 23) / 45 + 1;
}

int32_t DirectionToAngle(int32_t direction) {
    if (direction < 1 || direction > 7) return 0;
    return 45 * direction;
}

float DegToRad(float degrees) {
    return float(double(degrees) * 2 * std::numbers::pi / 360);
}

float RadToDeg(float radians) {
    return float(double(radians) * 360 / (2 * std::numbers::pi));
}

void MovePoint(float& x, float& y, float distance, float angle) {
    const double radians = DegToRad(angle);
    x = float(x + std::cos(radians) * distance);
    y = float(y - std::sin(radians) * distance);
}

void NormalizeAngle(float& angle) {
    while (angle > 359)
        angle -= 360;
    while (angle < 0)
        angle += 360;
}

double Distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

float GetAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    float angle;
    if (x1 == x2 && y1 == y2) {
        angle = 0;
    } else if (x1 == x2) {
        angle = y1 < y2 ? 90 : 270;
    } else if (y1 == y2) {
        angle = x1 < x2 ? 180 : 0;
    } else {
        // The screen's y axis points down: dy is negated through the order of
        // the subtraction, and the quadrant is taken from the signs.
        const double a = std::atan(double(int64_t(y1) - y2) / double(int64_t(x1) - x2));
        double radians;
        if (x1 < x2)
            radians = std::numbers::pi - a;
        else if (y1 < y2)
            radians = -a;
        else
            radians = 2 * std::numbers::pi - a;
        angle = RadToDeg(float(radians));
    }
    NormalizeAngle(angle);
    return angle;
}

float GetReverseAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    float angle = GetAngle(x1, y1, x2, y2) + 180;
    NormalizeAngle(angle);
    return angle;
}

bool PointInPolygon(const std::vector<TPoint>& points, const TPoint& point) {
    if (points.size() < 3) return false;
    bool inside = false;
    const TPoint* prev = &points.back();
    for (const TPoint& cur : points) {
        if ((point.Y >= cur.Y && point.Y < prev->Y) || (point.Y >= prev->Y && point.Y < cur.Y)) {
            // The product wraps as 32-bit integers do; the division is real.
            const int32_t product =
                int32_t(uint32_t(uint64_t((int64_t(prev->X) - cur.X) * (int64_t(point.Y) - cur.Y))));
            const double xi = product / double(int64_t(prev->Y) - cur.Y) + cur.X;
            if (point.X < xi) inside = !inside;
        }
        prev = &cur;
    }
    return inside;
}

} // namespace UTrigo
