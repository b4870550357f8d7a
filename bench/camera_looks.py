"""What a real camera and a real print do to a symbol, for the read
comparisons' corpus scripts (make_linear_corpus.py, make_matrix_corpus.py):
print growth and loss, dot-matrix print, a tilt out of the plane, a glare
spot, uneven light, motion blur and JPEG compression. Pictures are numpy
arrays of grey levels (0 black, 255 white) or masks of the dark parts.
"""
import math
import subprocess

import numpy


def _spread(mask, before, after, axis):
    """The mask with each set pixel spread `before` pixels back and `after`
    forward along the axis; the border repeated beyond the picture."""
    if before == 0 and after == 0:
        return mask
    pad = [(0, 0), (0, 0)]
    pad[axis] = (after, before)
    padded = numpy.pad(mask, pad, mode="edge")
    out = numpy.zeros_like(mask)
    length = mask.shape[axis]
    for k in range(before + after + 1):
        out |= padded[k:k + length, :] if axis == 0 else padded[:, k:k + length]
    return out


def grown(dark, by):
    """Dark parts made `by` pixels wider and taller (thinner and lower when
    negative), half the change on each side."""
    total = int(round(abs(by)))
    before, after = total // 2, total - total // 2
    if by >= 0:
        return _spread(_spread(dark, before, after, 0), before, after, 1)
    return ~_spread(_spread(~dark, before, after, 0), before, after, 1)


def dot_modules(modules, scale, diameter):
    """Modules (1 dark) drawn `scale` pixels a side, each dark one a round dot
    of `diameter` modules: the mask of the dark parts."""
    centre = (numpy.arange(scale) + 0.5 - scale / 2) / scale
    tile = centre[:, None] ** 2 + centre[None, :] ** 2 <= (diameter / 2) ** 2
    return numpy.kron(numpy.asarray(modules, dtype=bool), tile).astype(bool)


def tilted_outline(width, height, tilt, axis, distance):
    """Corners upper left, upper right, lower right, lower left (x, y, about
    the centre) of a width x height rectangle turned `tilt` degrees out of the
    plane about an axis through its centre at `axis` degrees in the plane,
    seen through a pinhole `distance` pixels away that shows the centre at its
    size."""
    ux, uy = math.cos(math.radians(axis)), math.sin(math.radians(axis))
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    corners = []
    for x, y in ((-width / 2, -height / 2), (width / 2, -height / 2), (width / 2, height / 2),
                 (-width / 2, height / 2)):
        # Rodrigues' turn of (x, y, 0) about (ux, uy, 0).
        along = x * ux + y * uy
        px = x * c + along * ux * (1 - c)
        py = y * c + along * uy * (1 - c)
        pz = (ux * y - uy * x) * s
        corners.append((distance * px / (distance + pz), distance * py / (distance + pz)))
    return corners


def homography(source, target):
    """The 3 x 3 projective map that takes the four source points to the
    four target points."""
    rows = []
    for (x, y), (u, v) in zip(source, target):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y, u])
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y, v])
    a = numpy.array(rows, dtype=numpy.float64)
    h = numpy.linalg.solve(a[:, :8], a[:, 8])
    return numpy.append(h, 1.0).reshape(3, 3)


def mapped(h, x, y):
    """Points (arrays of x and y) through the projective map h."""
    w = h[2, 0] * x + h[2, 1] * y + h[2, 2]
    return (h[0, 0] * x + h[0, 1] * y + h[0, 2]) / w, (h[1, 0] * x + h[1, 1] * y + h[1, 2]) / w


def bilinear(picture, x, y, outside):
    """The picture sampled at continuous (x, y), pixel centres at half
    integers; `outside` beyond its edge."""
    fx, fy = x - 0.5, y - 0.5
    x0, y0 = numpy.floor(fx).astype(numpy.int64), numpy.floor(fy).astype(numpy.int64)
    ax, ay = fx - x0, fy - y0
    height, width = picture.shape
    padded = numpy.pad(picture, 1, mode="constant", constant_values=outside)
    x0 = numpy.clip(x0 + 1, 0, width + 1)
    y0 = numpy.clip(y0 + 1, 0, height + 1)
    x1, y1 = numpy.minimum(x0 + 1, width + 1), numpy.minimum(y0 + 1, height + 1)
    top = padded[y0, x0] * (1 - ax) + padded[y0, x1] * ax
    bottom = padded[y1, x0] * (1 - ax) + padded[y1, x1] * ax
    out = top * (1 - ay) + bottom * ay
    beyond = (fx < -1) | (fy < -1) | (fx > width) | (fy > height)
    return numpy.where(beyond, outside, out)


def gaussian_kernel(sigma):
    radius = max(1, int(math.ceil(3 * sigma)))
    k = numpy.exp(-0.5 * (numpy.arange(-radius, radius + 1) / sigma) ** 2)
    return k / k.sum()


def convolved(picture, kernel):
    """The picture convolved with a small 2-D kernel, its border repeated."""
    ry, rx = kernel.shape[0] // 2, kernel.shape[1] // 2
    padded = numpy.pad(picture, ((ry, ry), (rx, rx)), mode="edge")
    out = numpy.zeros(picture.shape, dtype=numpy.float64)
    height, width = picture.shape
    for dy, dx in zip(*numpy.nonzero(kernel)):
        out += kernel[dy, dx] * padded[dy:dy + height, dx:dx + width]
    return out


def blurred(picture, sigma):
    if sigma <= 0:
        return picture
    k = gaussian_kernel(sigma)
    return convolved(convolved(picture, k[None, :]), k[:, None])


def motion_blurred(picture, length, angle):
    """The picture smeared evenly over a segment `length` pixels long at
    `angle` degrees, as a camera or a part moving during the exposure."""
    steps = 64
    radius = int(math.ceil(length / 2)) + 1
    kernel = numpy.zeros((2 * radius + 1, 2 * radius + 1))
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    for t in (numpy.arange(steps) + 0.5) / steps - 0.5:
        x, y = radius + t * length * c, radius + t * length * s
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        ax, ay = x - x0, y - y0
        kernel[y0, x0] += (1 - ax) * (1 - ay)
        kernel[y0, x0 + 1] += ax * (1 - ay)
        kernel[y0 + 1, x0] += (1 - ax) * ay
        kernel[y0 + 1, x0 + 1] += ax * ay
    return convolved(picture, kernel / kernel.sum())


def _distances(shape, centre):
    rows, columns = numpy.mgrid[0:shape[0], 0:shape[1]]
    return numpy.hypot(columns + 0.5 - centre[0], rows + 0.5 - centre[1])


def glare(picture, centre, radius, strength):
    """A soft bright spot at `centre` (x, y): a Gaussian of sigma radius / 2
    that lifts each pixel toward white by `strength` at its peak."""
    spot = strength * numpy.exp(-0.5 * (_distances(picture.shape, centre) / (radius / 2)) ** 2)
    return picture + (255.0 - picture) * spot


def ramp(picture, start, end, low):
    """Light falling evenly from full at `start` (x, y) to `low` of it at
    `end`, and held beyond."""
    dx, dy = end[0] - start[0], end[1] - start[1]
    rows, columns = numpy.mgrid[0:picture.shape[0], 0:picture.shape[1]]
    t = ((columns + 0.5 - start[0]) * dx + (rows + 0.5 - start[1]) * dy) / (dx * dx + dy * dy)
    return picture * (1 - (1 - low) * numpy.clip(t, 0, 1))


def vignette(picture, centre, radius, low):
    """Light full at `centre` falling with the square of the distance to
    `low` of it at `radius`, and held beyond."""
    t = numpy.minimum(_distances(picture.shape, centre) / radius, 1.0)
    return picture * (1 - (1 - low) * t * t)


def jpeg(picture, quality):
    """The picture (8-bit) compressed at `quality` and decompressed by ImageMagick."""
    data = b"P5\n%d %d\n255\n" % (picture.shape[1], picture.shape[0]) + picture.astype(numpy.uint8).tobytes()
    env = ["env", "MAGICK_THREAD_LIMIT=1", "convert"]
    compressed = subprocess.run(env + ["pgm:-", "-quality", str(quality), "jpg:-"], input=data,
                                capture_output=True, check=True).stdout
    out = subprocess.run(env + ["jpg:-", "-colorspace", "Gray", "-depth", "8", "pgm:-"], input=compressed,
                         capture_output=True, check=True).stdout
    # Drawn back at the picture's size, its pixels the file's last bytes.
    return numpy.frombuffer(out[len(out) - picture.size:], dtype=numpy.uint8).reshape(picture.shape)
