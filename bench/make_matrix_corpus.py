#!/usr/bin/python3
"""Makes the corpus of the matrix read comparison (bench/MatrixReadCompare.cpp):
752 x 480 grey sensor frames of QR Code, Micro QR and Data Matrix symbols
drawn by zint and put on the frame by ImageMagick, in eight looks: clean;
blurred 0.4-1.0 px with Gaussian noise; turned through the full circle,
blurred and noisy; the same in low contrast (modules 40-90 on a ground of
150-200); near the frame's edge; turned with modules of 2 to 2.6 pixels;
the same small modules in low contrast; and blurred with more grain (noise of
a sigma of 8 to 16). Also frames without a code:
noise, three finder patterns that form no symbol, a checkerboard.

Each frame is an 8-bit PGM beside a record in frames.txt, as
tests/support/LinearFrames.h reads it:

    frame <name>
    file <name>.pgm
    code <symbology> <text hex> <row column> x 4   corners upper left, lower left,
                                                  lower right, upper right
    end

Run: bench/make_matrix_corpus.py <folder> [frames a look]
"""
import concurrent.futures
import math
import os
import random
import subprocess
import sys

import numpy

CANVAS = (752, 480)
SOURCE_SCALE = 8
QR_CODE = 2048
DATA_MATRIX = 1
# zint's symbology numbers and the module sizes (pixels) drawn.
KINDS = {
    "qr": (58, QR_CODE, (2.6, 5.0)),
    "micro": (97, QR_CODE, (3.0, 6.0)),
    "datamatrix": (71, DATA_MATRIX, (3.0, 6.0)),
}
LOOKS = ["clean", "blurred_noisy", "turned", "turned_low_contrast", "near_edge", "small_modules"]
# Drawn after the others from a random stream of their own, so that adding
# them left the frames above as they were.
LATER_LOOKS = ["small_low_contrast"]
# Drawn last from a stream of its own: the blurred look with more grain.
NOISY_LOOK = "noisy"
# Pixels a module of the small-module look.
SMALL_MODULES = (2.0, 2.6)
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz -."


def run(args, data=None):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout


def modules_of(zint_number, text, options):
    """zint --dump: one line of hexadecimal digits a row, most significant bit first."""
    out = run(["zint", "--dump", "-b", str(zint_number), "-d", text] + options).decode()
    rows = [line.replace(" ", "") for line in out.splitlines() if line.strip()]
    width = None
    grid = []
    for hex_row in rows:
        bits = "".join("{:04b}".format(int(ch, 16)) for ch in hex_row)
        grid.append(bits)
    # Rows are padded to whole digits; the symbol's width is where the last
    # dark module of any row lies (matrix symbols end on dark modules).
    width = max(row.rfind("1") for row in grid) + 1
    return [[1 if ch == "1" else 0 for ch in row[:width]] for row in grid]


def read_pgm(data):
    fields = data.split(None, 4)
    width, height = int(fields[1]), int(fields[2])
    return numpy.frombuffer(fields[4][: width * height], dtype=numpy.uint8).reshape(height, width)


def write_pgm(path, pixels):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (pixels.shape[1], pixels.shape[0]))
        f.write(pixels.astype(numpy.uint8).tobytes())


def outline(centre, angle, width, height):
    """Corners upper left, upper right, lower right, lower left (x, y) of the turned symbol."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    points = []
    for ux, uy in ((0, 0), (1, 0), (1, 1), (0, 1)):
        x, y = (ux - 0.5) * width, (uy - 0.5) * height
        points.append((centre[0] + x * c - y * s, centre[1] + x * s + y * c))
    return points


class Shot:
    def __init__(self, name, kind, text, modules, module, angle, centre, blur, noise, dark, light, seed):
        self.name, self.kind, self.text, self.modules = name, kind, text, modules
        self.module, self.angle, self.centre = module, angle, centre
        self.blur, self.noise, self.dark, self.light, self.seed = blur, noise, dark, light, seed


def shoot(shot, folder):
    canvas = numpy.full((CANVAS[1], CANVAS[0]), 255, dtype=numpy.uint8)
    record = ["frame " + shot.name, "file %s.pgm" % shot.name]
    if shot.modules is not None:
        rows, columns = len(shot.modules), len(shot.modules[0])
        source = numpy.kron(numpy.array(shot.modules, dtype=numpy.uint8), numpy.ones((SOURCE_SCALE, SOURCE_SCALE),
                                                                               dtype=numpy.uint8))
        source = numpy.where(source == 1, 0, 255).astype(numpy.uint8)
        source_path = os.path.join(folder, shot.name + "_source.pgm")
        write_pgm(source_path, source)
        corners = outline(shot.centre, shot.angle, columns * shot.module, rows * shot.module)
        points = []
        for (ux, uy), (x, y) in zip(((0, 0), (1, 0), (1, 1), (0, 1)), corners):
            points.append("%d,%d %.3f,%.3f" % (ux * columns * SOURCE_SCALE, uy * rows * SOURCE_SCALE, x, y))
        canvas = read_pgm(run(["env", "MAGICK_THREAD_LIMIT=1", "convert", source_path, "-virtual-pixel", "white",
                               "-define", "distort:viewport=%dx%d+0+0" % CANVAS, "-distort", "Perspective",
                               " ".join(points), "-depth", "8", "pgm:-"])).copy()
        os.remove(source_path)
        # Pixel centres lie half a pixel in from ImageMagick's edges.
        ul, ur, lr, ll = [(y - 0.5, x - 0.5) for x, y in corners]
        code = " ".join("%.2f %.2f" % p for p in (ul, ll, lr, ur))
        if shot.kind is not None:
            record.append("code %d %s %s" % (KINDS[shot.kind][1], shot.text.encode("latin-1").hex(), code))
    pixels = shot.dark + (shot.light - shot.dark) * (canvas.astype(numpy.float64) / 255.0)
    if shot.blur > 0:
        write_pgm(os.path.join(folder, shot.name + "_sharp.pgm"), numpy.clip(numpy.rint(pixels), 0, 255))
        pixels = read_pgm(run(["env", "MAGICK_THREAD_LIMIT=1", "convert", os.path.join(folder, shot.name + "_sharp.pgm"),
                               "-blur", "0x%.2f" % shot.blur, "-depth", "8", "pgm:-"])).astype(numpy.float64)
        os.remove(os.path.join(folder, shot.name + "_sharp.pgm"))
    if shot.noise > 0:
        pixels = pixels + numpy.random.default_rng(shot.seed).normal(0.0, shot.noise, pixels.shape)
    write_pgm(os.path.join(folder, shot.name + ".pgm"), numpy.clip(numpy.rint(pixels), 0, 255))
    record.append("end")
    return "\n".join(record) + "\n"


def false_triple(size):
    """Three finder patterns at the corners of a square with nothing between them."""
    grid = [[0] * size for _ in range(size)]
    for top, left in ((0, 0), (0, size - 7), (size - 7, 0)):
        for r in range(7):
            for c in range(7):
                grid[top + r][left + c] = 0 if max(abs(r - 3), abs(c - 3)) == 2 else 1
    return grid


def checkerboard(size):
    return [[(r + c) % 2 for c in range(size)] for r in range(size)]


def symbol(kind, rng):
    zint_number = KINDS[kind][0]
    if kind == "qr":
        text = "".join(rng.choice(ALPHABET) for _ in range(rng.randint(8, 60)))
        return text, modules_of(zint_number, text, ["--secure=%d" % rng.randint(1, 3)])
    if kind == "micro":
        text = "".join(rng.choice(ALPHABET[:36]) for _ in range(rng.randint(4, 12)))
        return text, modules_of(zint_number, text, [])
    text = "".join(rng.choice(ALPHABET) for _ in range(rng.randint(6, 40)))
    return text, modules_of(zint_number, text, [])


def shot(kind, look, i, rng):
    low, high = KINDS[kind][2]
    text, modules = symbol(kind, rng)
    small = look in ("small_modules", "small_low_contrast")
    module = rng.uniform(*SMALL_MODULES) if small else rng.uniform(low, high)
    angle, blur, noise, dark, light = 0.0, 0.0, 0.0, 0, 255
    if look == "clean":
        angle = rng.choice([0, 90, 180, 270]) + rng.uniform(-3, 3)
    elif look == "blurred_noisy":
        angle = rng.uniform(-10, 10)
        blur, noise = rng.uniform(0.4, 1.0), rng.uniform(2, 8)
    elif look == NOISY_LOOK:
        angle = rng.uniform(-10, 10)
        blur, noise = rng.uniform(0.5, 1.0), rng.uniform(8, 16)
    elif small:
        angle = rng.uniform(0, 360)
        blur, noise = rng.uniform(0.4, 0.6), rng.uniform(2, 4)
    elif look in ("turned", "turned_low_contrast", "near_edge"):
        angle = rng.uniform(0, 360)
        blur, noise = rng.uniform(0.4, 1.0), rng.uniform(2, 6)
    if look in ("turned_low_contrast", "small_low_contrast"):
        dark, light = rng.randint(40, 90), rng.randint(150, 200)
    # The turned outline's half extent, quiet zone of two modules included.
    side = max(len(modules), len(modules[0])) * module
    c, s = abs(math.cos(math.radians(angle))), abs(math.sin(math.radians(angle)))
    half = side * (c + s) / 2 + 2 * module
    if look == "near_edge":
        edge = rng.choice(["left", "right", "top", "bottom"])
        x = half if edge == "left" else CANVAS[0] - half if edge == "right" else rng.uniform(half, CANVAS[0] - half)
        y = half if edge == "top" else CANVAS[1] - half if edge == "bottom" else rng.uniform(half, CANVAS[1] - half)
    else:
        x, y = rng.uniform(half, CANVAS[0] - half), rng.uniform(half, CANVAS[1] - half)
    return Shot("%s_%s_%02d" % (kind, look, i), kind, text, modules, module, angle, (x, y), blur, noise, dark,
                light, rng.randint(1, 10 ** 6))


def shots(per_look):
    rng = random.Random(68)
    made = [shot(kind, look, i, rng) for kind in KINDS for look in LOOKS for i in range(per_look)]
    # Frames without a code: noise alone, or three finder patterns that form
    # no symbol, or a checkerboard.
    for i in range(per_look * 2):
        decoy = [false_triple(25), checkerboard(24), None][i % 3]
        made.append(Shot("nothing_%02d" % i, None, "", decoy, rng.uniform(2.5, 5.0), rng.uniform(0, 360),
                         (376 + rng.uniform(-150, 150), 240 + rng.uniform(-60, 60)), rng.uniform(0, 1.0), 2.0 + i % 8,
                         0 if i % 2 else 60, 255 if i % 2 else 180, i + 1))
    later = random.Random(6868)
    made += [shot(kind, look, i, later) for kind in KINDS for look in LATER_LOOKS for i in range(per_look)]
    noisier = random.Random(6869)
    made += [shot(kind, NOISY_LOOK, i, noisier) for kind in KINDS for i in range(per_look)]
    return made


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_matrix_corpus.py <folder> [frames a look]")
    folder = sys.argv[1]
    per_look = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        records = list(pool.map(lambda s: shoot(s, folder), shots(per_look)))
    with open(os.path.join(folder, "frames.txt"), "w") as f:
        f.writelines(records)


if __name__ == "__main__":
    main()
