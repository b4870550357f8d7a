/*
 * Rectangle arithmetic on inclusive corners. Moving and combining build a new rectangle through
 * the constructor, which narrows each 32-bit coordinate to 16 bits, so results must fit that
 * range.
 */
#include "platform/peg/PegTypes.h"

#include <algorithm>

PegRect::PegRect(int32_t l, int32_t t, int32_t r, int32_t b)
    : left(int16_t(l)), top(int16_t(t)), right(int16_t(r)), bottom(int16_t(b)) {}

bool PegRect::Contains(int32_t x, int32_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
}

bool PegRect::Contains(PegPoint p) const {
    return Contains(p.x, p.y);
}

void PegRect::MoveTo(int32_t l, int32_t t) {
    Shift(l - left, t - top);
}

void PegRect::Shift(int32_t dx, int32_t dy) {
    *this = PegRect(left + dx, top + dy, right + dx, bottom + dy);
}

// Disjoint sides give crossed corners: columns 0..9 and 20..29 yield left 20, right 9, which
// IsEmpty reports and Overlap relies on.
PegRect PegRect::operator&(const PegRect& o) const {
    return PegRect(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                   std::min(bottom, o.bottom));
}

PegRect PegRect::operator|(const PegRect& o) const {
    // Without this, a default rectangle would stretch the union to the origin.
    if (IsEmpty())
        return o;
    if (o.IsEmpty())
        return *this;
    return PegRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                   std::max(bottom, o.bottom));
}

bool PegRect::operator==(const PegRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}
