#include "decode/matrix/qr/QrLineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Qr {

float distanceBetween(QrPoint p, QrPoint q) { return hypotenuse(p.x - q.x, p.y - q.y); }

// The line takes one step along its longer axis a pixel, so its length is
// known before the walk.
int32_t bresenhamLine(QrPixel from, QrPixel to, QrPixel* out, int32_t capacity) {
    const int32_t dx = std::abs(to.x - from.x);
    const int32_t dy = -std::abs(to.y - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1;
    const int32_t sy = from.y < to.y ? 1 : -1;
    const int32_t count = std::max(0, std::min(capacity, std::max(dx, -dy) + 1));
    int32_t error = dx + dy;
    QrPixel p = from;
    for (int32_t i = 0; i < count; ++i) {
        out[i] = p;
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    return count;
}

QrPoint pointBeyond(QrPoint reference, QrPoint point, float distance) {
    const float length = distanceBetween(reference, point);
    if (length <= 0.0f)
        return point;
    const float scale = distance / length;
    return {point.x + (point.x - reference.x) * scale, point.y + (point.y - reference.y) * scale};
}

bool intersectLines(const QrLine& first, const QrLine& second, QrPoint& crossing) {
    const float determinant = first.a * second.b - second.a * first.b;
    // Lines of unit normals: this is the sine of the angle between them.
    if (std::fabs(determinant) < 1e-3f)
        return false;
    crossing = {(first.b * second.c - second.b * first.c) / determinant,
                (second.a * first.c - first.a * second.c) / determinant};
    return true;
}

QrPoint intersectTwoPointLines(QrPoint p1, QrPoint p2, QrPoint q1, QrPoint q2) {
    const float ux = p2.x - p1.x;
    const float uy = p2.y - p1.y;
    const float vx = q2.x - q1.x;
    const float vy = q2.y - q1.y;
    const float determinant = ux * vy - uy * vx;
    if (std::fabs(determinant) < 1.0f)
        return q1;
    const float t = ((q1.x - p1.x) * vy - (q1.y - p1.y) * vx) / determinant;
    return {p1.x + t * ux, p1.y + t * uy};
}

bool fitLine(const QrPoint* points, int32_t count, QrPoint& mean, QrPoint& direction) {
    if (count < 2)
        return false;
    double mx = 0.0, my = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        mx += points[i].x;
        my += points[i].y;
    }
    mx /= count;
    my /= count;
    double xx = 0.0, xy = 0.0, yy = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double dx = points[i].x - mx, dy = points[i].y - my;
        xx += dx * dx;
        xy += dx * dy;
        yy += dy * dy;
    }
    const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
    mean = {static_cast<float>(mx), static_cast<float>(my)};
    direction = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    return true;
}

QrPoint clampToImage(QrPoint p, int32_t width, int32_t height) {
    return {std::clamp(p.x, 0.0f, static_cast<float>(width - 1)),
            std::clamp(p.y, 0.0f, static_cast<float>(height - 1))};
}

} // namespace Qr
