/*
 * Walks pixel lines, reads grey levels along them, and does the floating-point geometry of points
 * and lines. The reader picks one of three loops by slope; all of them must visit the same pixels
 * as bresenhamLine, with halves rounded away from the start. In the geometry, degenerate input
 * gives either false, with the outputs left untouched, or one of the points passed in.
 */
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
    // Both ends count, hence the 1. A smaller capacity cuts the line short without changing its
    // slope, and a capacity of 0 or less gives nothing.
    const int32_t count = std::max(0, std::min(capacity, std::max(dx, -dy) + 1));
    // dy is kept negative, so one error term serves both axes. From (0, 0) to (4, 2) it starts at
    // 2, and the walk visits (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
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

namespace {

// Where the runs of one minor coordinate end: run m before step
// ceil(major (2m + 1) / (2 minor)), worked out by adding, not dividing.
class MinorRuns {
public:
    // With major 17, minor 2 and count 18, the divisor is 4 and the ends are 5, 13 and 22, the
    // last cut to 18. A minor of 0 is one single run and must not reach the divisions.
    MinorRuns(int32_t major, int32_t minor, int32_t count)
        : flat_(minor == 0), count_(count), divisor_(2 * minor) {
        if (flat_)
            return;
        quotient_ = major / divisor_;
        remainder_ = major % divisor_;
        stepQuotient_ = (2 * major) / divisor_;
        stepRemainder_ = (2 * major) % divisor_;
    }

    // The end of the run that starts next, at most the line's length.
    int32_t next() {
        if (flat_)
            return count_;
        const int32_t end = quotient_ + (remainder_ != 0 ? 1 : 0);
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        // Both remainders are below the divisor, so one carry is enough.
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
        return std::min(end, count_);
    }

private:
    bool flat_;
    int32_t count_;
    int32_t divisor_;
    int32_t quotient_ = 0;
    int32_t remainder_ = 0;
    int32_t stepQuotient_ = 0;
    int32_t stepRemainder_ = 0;
};

// Runs along a row are copied, forwards or backwards.
void readAlongRows(const uint8_t* const* rows, QrPixel from, int32_t sx, int32_t sy, MinorRuns runs,
                   uint8_t* out, int32_t count) {
    for (int32_t i = 0, y = from.y; i < count; y += sy) {
        const int32_t end = runs.next();
        const uint8_t* row = rows[y];
        if (sx > 0)
            std::copy(row + from.x + i, row + from.x + end, out + i);
        else
            std::reverse_copy(row + from.x - end + 1, row + from.x - i + 1, out + i);
        i = end;
    }
}

// Here the column stays fixed for a run while each step moves to another row, so there is nothing
// contiguous to copy.
void readAlongColumns(const uint8_t* const* rows, QrPixel from, int32_t sx, int32_t sy, MinorRuns runs,
                      uint8_t* out, int32_t count) {
    for (int32_t i = 0, x = from.x; i < count; x += sx)
        for (const int32_t end = runs.next(); i < end; ++i)
            out[i] = rows[from.y + sy * i][x];
}

// Pixel by pixel where the runs are short, each minor step taken without a
// branch: the remainder of the major axis' share, (2 minor i + major) mod
// (2 major), tells when the share rounds one further.
void readStepByStep(const uint8_t* const* rows, QrPixel from, QrPixel along, QrPixel across, int32_t major,
                    int32_t minor, uint8_t* out, int32_t count) {
    // Starting at half of 2 major makes halves round up. With major 4 and minor 2 it goes 4, 8
    // (step, back to 0), 4, 8 (step), giving minor offsets 0, 1, 1, 2. As minor is at most major,
    // one subtraction is enough.
    int32_t remainder = major;
    QrPixel p = from;
    for (int32_t i = 0; i < count; ++i) {
        out[i] = rows[p.y][p.x];
        remainder += 2 * minor;
        const bool steps = remainder >= 2 * major;
        remainder -= steps ? 2 * major : 0;
        p.x += along.x + (steps ? across.x : 0);
        p.y += along.y + (steps ? across.y : 0);
    }
}

} // namespace

// Nothing is checked against the image, so every pixel up to the count has to lie inside it.
int32_t readBresenhamLine(const uint8_t* const* rows, QrPixel from, QrPixel to, uint8_t* out, int32_t capacity) {
    const int32_t dx = std::abs(to.x - from.x);
    const int32_t dy = std::abs(to.y - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1;
    const int32_t sy = from.y < to.y ? 1 : -1;
    const int32_t count = std::max(0, std::min(capacity, std::max(dx, dy) + 1));
    // Runs this long pay for finding their ends.
    constexpr int32_t kLongRun = 8;
    // dx 20 with dy 2 is read by runs, dx 15 with dy 2 step by step. Horizontal and vertical lines
    // and a single pixel also come here, as a zero difference always passes.
    if (dx >= kLongRun * dy || dy >= kLongRun * dx) {
        if (dx >= dy)
            readAlongRows(rows, from, sx, sy, MinorRuns(dx, dy, count), out, count);
        else
            readAlongColumns(rows, from, sx, sy, MinorRuns(dy, dx, count), out, count);
    } else if (dx >= dy) {
        readStepByStep(rows, from, {sx, 0}, {0, sy}, dx, dy, out, count);
    } else {
        readStepByStep(rows, from, {0, sy}, {sx, 0}, dy, dx, out, count);
    }
    return count;
}

// From (0, 0) through (3, 4) with distance 10, the length is 5 and the scale 2, which gives (9,
// 12).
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
    // Cramer's rule on the two equations: x = 2 as (1, 0, -2) and y = 3 as (0, 1, -3) give (2, 3).
    crossing = {(first.b * second.c - second.b * first.c) / determinant,
                (second.a * first.c - first.a * second.c) / determinant};
    return true;
}

QrPoint intersectTwoPointLines(QrPoint p1, QrPoint p2, QrPoint q1, QrPoint q2) {
    const float ux = p2.x - p1.x;
    const float uy = p2.y - p1.y;
    const float vx = q2.x - q1.x;
    const float vy = q2.y - q1.y;
    // The directions are not normalised, so this grows with both lengths; very short pairs, and a
    // pair of equal points, also end up returning q1.
    const float determinant = ux * vy - uy * vx;
    if (std::fabs(determinant) < 1.0f)
        return q1;
    // The position along p1 to p2, not limited to 0..1: (0, 0), (4, 0) against (6, -1), (6, 1)
    // gives t = 1.5 and the point (6, 0).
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
    // Twice the axis angle comes from the second moments, so vertical lines need no special case:
    // xx = xy = 0 with yy > 0 gives 90 degrees. The direction does not follow the order of the
    // points, and points that all coincide give (1, 0).
    const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
    mean = {static_cast<float>(mx), static_cast<float>(my)};
    direction = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    return true;
}

// Width and height must be at least 1, since std::clamp needs its bounds in order. The result
// still lies inside the image after roundToPixel.
QrPoint clampToImage(QrPoint p, int32_t width, int32_t height) {
    return {std::clamp(p.x, 0.0f, static_cast<float>(width - 1)),
            std::clamp(p.y, 0.0f, static_cast<float>(height - 1))};
}

} // namespace Qr
