#pragma once

// A python rendering of a pattern's feature preview, the independent
// reference of the preview pictures.

// The preview drawn again in python from the drawing's rules: the fit's
// power-of-two scale and centring offset, the background by width, each
// point a green square of half size (s - 1) // 2 + 1, or one pixel when the
// scale is below the feature spacing of 1. Writes the RGB565 colours widened
// to a PPM. Arguments: out width height x,y ...
inline constexpr const char* kPreviewScript = R"PY(import sys
out, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
points = [tuple(int(v) for v in p.split(',')) for p in sys.argv[4:]]
def fit(extent, view):
    s, size = 1.0, float(extent)
    while size > view:
        size, s = size / 2, s / 2
    while size < view / 2:
        size, s = size * 2, s * 2
    return s
xs = [0] + [p[0] for p in points]
ys = [0] + [p[1] for p in points]
w, h = max(xs) - min(xs), max(ys) - min(ys)
s = min(fit(w, width), fit(h, height))
ox = int(width // 2 - s * (min(xs) + w // 2))
oy = int(height // 2 - s * (min(ys) + h // 2))
image = [[0xFFFF if width <= 50 else 0x0107] * width for _ in range(height)]
reach = 0 if 1 > s else (int(s) - 1) // 2 + 1
for x, y in points:
    px, py = int(x * s + ox), int(y * s + oy)
    for yy in range(py - reach, py + reach + 1):
        for xx in range(px - reach, px + reach + 1):
            if 0 <= xx < width and 0 <= yy < height:
                image[yy][xx] = 0x07E0
def widen(v):
    r, g, b = v >> 11, (v >> 5) & 63, v & 31
    return bytes([(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)])
with open(out, 'wb') as f:
    f.write(b'P6\n%d %d\n255\n' % (width, height))
    for row in image:
        f.write(b''.join(widen(v) for v in row))
print('ok')
)PY";
