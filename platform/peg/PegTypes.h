#pragma once

// Points, rectangles and colours of the toolkit. Rectangles include both
// corners, as everywhere in the GUI: (0, 0)-(399, 299) is a 400 x 300 screen.

#include <cstdint>

using COLORVAL = uint16_t; // RGB565

struct PegPoint {
    int16_t x = 0;
    int16_t y = 0;

    bool operator==(const PegPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PegPoint& o) const { return !(*this == o); }
};

struct PegRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = -1;
    int16_t bottom = -1;

    PegRect() = default;
    PegRect(int32_t l, int32_t t, int32_t r, int32_t b);

    int32_t Width() const { return int32_t(right) - left + 1; }
    int32_t Height() const { return int32_t(bottom) - top + 1; }
    bool IsEmpty() const { return right < left || bottom < top; }
    bool Contains(PegPoint p) const;
    bool Contains(int32_t x, int32_t y) const;
    bool Overlap(const PegRect& o) const { return !(*this & o).IsEmpty(); }
    void MoveTo(int32_t l, int32_t t);
    void Shift(int32_t dx, int32_t dy);

    PegRect operator&(const PegRect& o) const; // intersection (may be empty)
    PegRect operator|(const PegRect& o) const; // bounding union; an empty side is ignored
    bool operator==(const PegRect& o) const;
    bool operator!=(const PegRect& o) const { return !(*this == o); }
};

// RGB565 from 8-bit channels.
constexpr COLORVAL Rgb565(uint32_t r, uint32_t g, uint32_t b) {
    return COLORVAL(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
