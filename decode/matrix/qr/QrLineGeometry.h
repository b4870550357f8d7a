#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Points and lines of the image front end, in image pixels: x is the column,
// y the row, pixel centres on whole numbers.
struct QrPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct QrPixel {
    int32_t x = 0;
    int32_t y = 0;
};

// a x + b y + c = 0 with a² + b² = 1.
struct QrLine {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;

    float distance(QrPoint p) const { return a * p.x + b * p.y + c; }
};

namespace Qr {

inline QrPoint toPoint(QrPixel p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// floor(v) as a whole number: within 2^23 of zero, where truncation is
// exact, without the library call every sampled module would make.
inline int32_t floorToInt(float v) {
    constexpr float kExactTruncation = 8388608.0f;
    if (std::fabs(v) < kExactTruncation) {
        const int32_t truncated = static_cast<int32_t>(v);
        return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
    }
    return static_cast<int32_t>(std::floor(v));
}

inline QrPixel roundToPixel(QrPoint p) { return {floorToInt(p.x + 0.5f), floorToInt(p.y + 0.5f)}; }

// hypot(a, b) as the library gives it, without its call: for finite a and b
// the squares are exact in double, so the root of their sum comes out
// rounded as the library's.
inline float hypotenuse(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::hypot(a, b);
    const double squares = static_cast<double>(a) * a + static_cast<double>(b) * b;
#ifdef __SSE2__
    // The instruction itself: a compiler keeping errno may call the library.
    const __m128d sum = _mm_set_sd(squares);
    return static_cast<float>(_mm_cvtsd_f64(_mm_sqrt_sd(sum, sum)));
#else
    return static_cast<float>(std::sqrt(squares));
#endif
}

float distanceBetween(QrPoint p, QrPoint q);

// The pixels of the Bresenham line from one pixel to another, in order, up
// to capacity of them; returns how many were written.
int32_t bresenhamLine(QrPixel from, QrPixel to, QrPixel* out, int32_t capacity);

// Pixel i of that line without the walk: the minor axis moves by the major
// one's share of it, rounded with halves up.
inline QrPixel bresenhamPoint(QrPixel from, QrPixel to, int32_t i) {
    const int32_t dx = std::abs(to.x - from.x);
    const int32_t dy = std::abs(to.y - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1;
    const int32_t sy = from.y < to.y ? 1 : -1;
    if (dx >= dy) {
        const int32_t minor = dx == 0 ? 0 : static_cast<int32_t>((2 * int64_t{dy} * i + dx) / (2 * dx));
        return {from.x + sx * i, from.y + sy * minor};
    }
    const int32_t minor = static_cast<int32_t>((2 * int64_t{dx} * i + dy) / (2 * dy));
    return {from.x + sx * minor, from.y + sy * i};
}

// The grey levels of the pixels of that line, read from the image's rows
// without storing the points (run by run of one minor coordinate where the
// runs are long); returns how many were written.
int32_t readBresenhamLine(const uint8_t* const* rows, QrPixel from, QrPixel to, uint8_t* out, int32_t capacity);

// The point at distance beyond point, on the ray from reference through it
// (point itself when the two coincide).
QrPoint pointBeyond(QrPoint reference, QrPoint point, float distance);

// The line through p and q with inside on its negative side; false when p
// and q coincide. Inline for the line search, which tries many.
inline bool lineThrough(QrPoint p, QrPoint q, QrPoint inside, QrLine& line) {
    float a = q.y - p.y;
    float b = p.x - q.x;
    const float length = hypotenuse(a, b);
    if (length <= 0.0f)
        return false;
    a /= length;
    b /= length;
    float c = -(a * p.x + b * p.y);
    if (a * inside.x + b * inside.y + c > 0.0f) {
        a = -a;
        b = -b;
        c = -c;
    }
    line = {a, b, c};
    return true;
}

// False for parallel lines.
bool intersectLines(const QrLine& first, const QrLine& second, QrPoint& crossing);

// The crossing of the line through p1, p2 with the line through q1, q2; q1
// when they are too near parallel for a crossing worth having.
QrPoint intersectTwoPointLines(QrPoint p1, QrPoint p2, QrPoint q1, QrPoint q2);

// The line of least squares through the points (their principal axis):
// their mean and a unit direction along it; false for fewer than two.
bool fitLine(const QrPoint* points, int32_t count, QrPoint& mean, QrPoint& direction);

QrPoint clampToImage(QrPoint p, int32_t width, int32_t height);

inline bool insideImage(QrPixel p, int32_t width, int32_t height) {
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
}

} // namespace Qr
