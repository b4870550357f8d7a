/*
 * Solves for the map's eight coefficients from the four corner pairs, c1 giving the constant terms
 * directly.
 */
#include "decode/matrix/qr/QrPerspectiveTransform.h"

namespace Qr {

void PerspectiveTransform::set(QrPoint c1, QrPoint c2, QrPoint c0, QrPoint c3) {
    const float x1 = c2.x, y1 = c2.y, x2 = c0.x, y2 = c0.y, x3 = c3.x, y3 = c3.y;
    x0 = c1.x;
    y0 = c1.y;
    const float d = (y2 - y3) * (x1 - x3) - (x2 - x3) * (y1 - y3);
    degenerate = d == 0.0f;
    if (degenerate)
        return;
    // Both sums are zero for a parallelogram, so g and h vanish and the map is affine.
    const float sy = (y1 - y0) + (y2 - y3);
    const float sx = (x1 - x0) + (x2 - x3);
    g = ((x2 - x3) * sy - (y2 - y3) * sx) / d;
    h = -((x1 - x3) * sy - (y1 - y3) * sx) / d;
    a11 = x1 - x0 + g * x1;
    a21 = y1 - y0 + g * y1;
    a12 = x2 - x0 + h * x2;
    a22 = y2 - y0 + h * y2;
}


} // namespace Qr
