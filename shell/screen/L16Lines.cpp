/*
 * Draws solid, patterned and inverted lines and rectangles into the pixel rows. Everything except
 * the inverted lines ends in fill, which clips to mView, so callers may pass coordinates outside
 * the view. Line and PatternLine share walkLine, which narrows mView to the caller's clip while it
 * draws and must restore it on each way out.
 */
#include "shell/screen/L16Screen.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

void L16Screen::fill(const PegRect& area, COLORVAL color) {
    const PegRect r = area & mView;
    if (r.IsEmpty())
        return;
    // One row filled, the others copied from it.
    const COLORVAL* first = mRows[r.top] + r.left;
    std::fill_n(mRows[r.top] + r.left, r.Width(), color);
    for (int32_t y = r.top + 1; y <= r.bottom; ++y)
        std::memcpy(mRows[y] + r.left, first, size_t(r.Width()) * sizeof(COLORVAL));
}

void L16Screen::HorizontalLine(int32_t x1, int32_t x2, int32_t y, COLORVAL color, int32_t width) {
    // The width grows downwards from y, so y = 10 with width 3 covers rows 10 to 12; walkLine
    // centres its width instead. A width below 1 counts as 1.
    fill(PegRect(std::min(x1, x2), y, std::max(x1, x2), y + std::max(width, 1) - 1), color);
}

void L16Screen::VerticalLine(int32_t y1, int32_t y2, int32_t x, COLORVAL color, int32_t width) {
    fill(PegRect(x, std::min(y1, y2), x + std::max(width, 1) - 1, std::max(y1, y2)), color);
}

// Inverts every second pixel, counted from the smaller x, so both orders of the ends pick the same
// pixels and a second call inverts them again. The view is tested before the pixel is read, as no
// fill clips here.
void L16Screen::HorizontalLineXOR(int32_t x1, int32_t x2, int32_t y) {
    const int32_t first = std::min(x1, x2);
    for (int32_t x = first; x <= std::max(x1, x2); x += 2) {
        if (mView.Contains(x, y))
            plot(x, y, COLORVAL(~mRows[y][x]));
    }
}

void L16Screen::VerticalLineXOR(int32_t y1, int32_t y2, int32_t x) {
    const int32_t first = std::min(y1, y2);
    for (int32_t y = first; y <= std::max(y1, y2); y += 2) {
        if (mView.Contains(x, y))
            plot(x, y, COLORVAL(~mRows[y][x]));
    }
}

void L16Screen::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                     COLORVAL color, int32_t width) {
    walkLine(x1, y1, x2, y2, clip, color, width, 0);
}

void L16Screen::PatternLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                            COLORVAL color, int32_t width, uint32_t pattern) {
    // walkLine takes pattern 0 to mean a solid line, so an empty pattern has to stop here.
    if (pattern == 0)
        return;
    walkLine(x1, y1, x2, y2, clip, color, width, pattern);
}

// Steps along the longer axis; the shorter one follows the ideal line
// rounded half up, so a line and its reverse cover the same pixels only up
// to that rounding.
void L16Screen::walkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                         COLORVAL color, int32_t width, uint32_t pattern) {
    width = std::max(width, 1);
    const PegRect saved = mView;
    mView = mView & clip;
    const int32_t dx = std::abs(x2 - x1);
    const int32_t dy = std::abs(y2 - y1);
    const int32_t sx = x2 >= x1 ? 1 : -1;
    const int32_t sy = y2 >= y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int32_t steps = xMajor ? dx : dy;
    const int32_t rise = xMajor ? dy : dx;
    // Width 3 puts one pixel on each side of the line; width 4 puts two before it and one after.
    const int32_t back = width / 2;
    // A pattern rules this shortcut out, since its gaps have to be found step by step.
    if (pattern == 0 && (dx == 0 || dy == 0)) {
        // Straight solid lines are spans: one fill.
        if (dy == 0)
            fill(PegRect(std::min(x1, x2), y1 - back, std::max(x1, x2), y1 - back + width - 1),
                 color);
        else
            fill(PegRect(x1 - back, std::min(y1, y2), x1 - back + width - 1, std::max(y1, y2)),
                 color);
        mView = saved;
        return;
    }
    // Starting at half of the 2 * steps threshold is what rounds half up. For dx = 4 and dy = 2 it
    // starts at 4, and the five columns get minor offsets 0, 1, 1, 2, 2.
    int64_t numerator = steps; // 2 i rise + steps, kept below 2 steps
    int32_t minor = 0;
    for (int32_t i = 0; i <= steps; ++i) {
        // The pattern is read from its top bit down and repeats every 32 steps: 0xF0F0F0F0 draws
        // four steps and skips four.
        if (pattern == 0 || (pattern >> (31 - i % 32)) & 1) {
            if (xMajor) {
                const int32_t x = x1 + sx * i;
                const int32_t y = y1 + sy * minor - back;
                fill(PegRect(x, y, x, y + width - 1), color);
            } else {
                const int32_t x = x1 + sx * minor - back;
                const int32_t y = y1 + sy * i;
                fill(PegRect(x, y, x + width - 1, y), color);
            }
        }
        numerator += 2 * int64_t(rise);
        // A patterned line of a single point has steps = 0; without the first test this loop would
        // never end, as both sides would stay 0.
        while (steps > 0 && numerator >= 2 * int64_t(steps)) {
            numerator -= 2 * int64_t(steps);
            ++minor;
        }
    }
    mView = saved;
}

void L16Screen::Rectangle(const PegRect& rect, COLORVAL color, int32_t width) {
    // The border grows inwards: with width 2, a rectangle from 10 to 20 paints columns 10, 11, 19
    // and 20. The sides overlap at the corners, which does not show in one solid colour.
    width = std::max(width, 1);
    fill(PegRect(rect.left, rect.top, rect.right, rect.top + width - 1), color);
    fill(PegRect(rect.left, rect.bottom - width + 1, rect.right, rect.bottom), color);
    fill(PegRect(rect.left, rect.top, rect.left + width - 1, rect.bottom), color);
    fill(PegRect(rect.right - width + 1, rect.top, rect.right, rect.bottom), color);
}

void L16Screen::RectFill(const PegRect& rect, COLORVAL color) {
    fill(rect, color);
}
