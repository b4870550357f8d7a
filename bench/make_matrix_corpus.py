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
Then 12 frames a kind in each camera look (bench/camera_looks.py), turned
through the full circle, lightly blurred and noisy unless said: a glare spot
(a Gaussian of 0.3 to 0.8 of the symbol's side that lifts dark modules to the
ground's grey and beyond); dark modules grown or shrunk by 20 to 40 % of a
module (print growth and loss); tilted 20 to 40 degrees out of the plane;
smeared by motion over 1.5 to 3 pixels; printed as round dots of 0.7 to 0.9
modules; under a ramp or a vignette of light that falls to 25-45 %; through
JPEG at quality 20 to 40; light modules on a dark ground; and symbols of a
second encoder (qrencode for QR Code and Micro QR, dmtxwrite for Data
Matrix), clean or blurred with noise.
Frames are named <kind>_<look>_<n>.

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
import re
import subprocess
import sys

import numpy

import camera_looks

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
    # The pixels start one whitespace after the maximum value: a dark first
    # pixel may itself be a whitespace byte.
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+\d+\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    return numpy.frombuffer(data[header.end():header.end() + width * height], dtype=numpy.uint8).reshape(height,
                                                                                                       width)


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
    def __init__(self, name, kind, text, modules, module, angle, centre, blur, noise, dark, light, seed,
                 camera=None):
        self.name, self.kind, self.text, self.modules = name, kind, text, modules
        self.module, self.angle, self.centre = module, angle, centre
        self.blur, self.noise, self.dark, self.light, self.seed = blur, noise, dark, light, seed
        self.camera = camera


class Camera:
    """What a camera look does beyond the plain shot: the print (dark parts
    grown or shrunk by `growth` modules, or dots of `dot` modules across), the
    symbol's outline when it is tilted, and the light, the smear and the JPEG
    quality of the picture."""

    def __init__(self, growth=0.0, dot=0.0, outline=None, light=None, motion=None, quality=0):
        self.growth, self.dot, self.outline = growth, dot, outline
        # A function of the grey picture, or None.
        self.light = light
        # (length, degrees), or None.
        self.motion = motion
        self.quality = quality
        # Pixels a module of the source, and a module of quiet zone round it
        # that grown parts can reach into.
        self.scale = 16 if dot else 20 if growth else SOURCE_SCALE
        self.pad = 1


def source_of(shot):
    """The symbol drawn as ImageMagick's source, dark modules black, and the
    pixels a module and modules of margin it was drawn at."""
    if shot.camera is None:
        source = numpy.kron(numpy.array(shot.modules, dtype=numpy.uint8),
                            numpy.ones((SOURCE_SCALE, SOURCE_SCALE), dtype=numpy.uint8))
        return numpy.where(source == 1, 0, 255).astype(numpy.uint8), SOURCE_SCALE, 0
    camera = shot.camera
    modules = numpy.pad(numpy.array(shot.modules, dtype=numpy.uint8), camera.pad)
    if camera.dot:
        dark = camera_looks.dot_modules(modules, camera.scale, camera.dot)
    else:
        dark = numpy.kron(modules, numpy.ones((camera.scale, camera.scale), dtype=numpy.uint8)).astype(bool)
    dark = camera_looks.grown(dark, camera.growth * camera.scale)
    return numpy.where(dark, 0, 255).astype(numpy.uint8), camera.scale, camera.pad


def shoot(shot, folder):
    canvas = numpy.full((CANVAS[1], CANVAS[0]), 255, dtype=numpy.uint8)
    record = ["frame " + shot.name, "file %s.pgm" % shot.name]
    if shot.modules is not None:
        rows, columns = len(shot.modules), len(shot.modules[0])
        source, scale, pad = source_of(shot)
        source_path = os.path.join(folder, shot.name + "_source.pgm")
        write_pgm(source_path, source)
        if shot.camera is not None and shot.camera.outline is not None:
            corners = shot.camera.outline
        else:
            corners = outline(shot.centre, shot.angle, columns * shot.module, rows * shot.module)
        points = []
        for (ux, uy), (x, y) in zip(((0, 0), (1, 0), (1, 1), (0, 1)), corners):
            points.append("%d,%d %.3f,%.3f" % ((pad + ux * columns) * scale, (pad + uy * rows) * scale, x, y))
        # A tilted plane's far side past the horizon is drawn in the matte colour.
        sky = [] if shot.camera is None else ["-mattecolor", "white"]
        canvas = read_pgm(run(["env", "MAGICK_THREAD_LIMIT=1", "convert", source_path, "-virtual-pixel", "white"] +
                              sky + ["-define", "distort:viewport=%dx%d+0+0" % CANVAS, "-distort", "Perspective",
                                     " ".join(points), "-depth", "8", "pgm:-"])).copy()
        os.remove(source_path)
        # Pixel centres lie half a pixel in from ImageMagick's edges.
        ul, ur, lr, ll = [(y - 0.5, x - 0.5) for x, y in corners]
        code = " ".join("%.2f %.2f" % p for p in (ul, ll, lr, ur))
        if shot.kind is not None:
            record.append("code %d %s %s" % (KINDS[shot.kind][1], shot.text.encode("latin-1").hex(), code))
    pixels = shot.dark + (shot.light - shot.dark) * (canvas.astype(numpy.float64) / 255.0)
    camera = shot.camera
    if camera is not None and camera.light is not None:
        pixels = camera.light(pixels)
    if shot.blur > 0:
        write_pgm(os.path.join(folder, shot.name + "_sharp.pgm"), numpy.clip(numpy.rint(pixels), 0, 255))
        pixels = read_pgm(run(["env", "MAGICK_THREAD_LIMIT=1", "convert", os.path.join(folder, shot.name + "_sharp.pgm"),
                               "-blur", "0x%.2f" % shot.blur, "-depth", "8", "pgm:-"])).astype(numpy.float64)
        os.remove(os.path.join(folder, shot.name + "_sharp.pgm"))
    if camera is not None and camera.motion is not None:
        pixels = camera_looks.motion_blurred(pixels, *camera.motion)
    if shot.noise > 0:
        pixels = pixels + numpy.random.default_rng(shot.seed).normal(0.0, shot.noise, pixels.shape)
    pixels = numpy.clip(numpy.rint(pixels), 0, 255)
    if camera is not None and camera.quality:
        pixels = camera_looks.jpeg(pixels, camera.quality)
    write_pgm(os.path.join(folder, shot.name + ".pgm"), pixels)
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


# Camera looks, drawn after the others from a stream of their own: a glare
# spot; dark modules grown or shrunk (print growth and loss); tilted out of
# the plane; smeared by motion; printed as dots; under uneven light; through
# JPEG; light modules on a dark ground; and symbols of a second encoder
# (qrencode, dmtxwrite) clean and blurred with noise.
CAMERA_LOOKS = ["glare", "growth", "loss", "tilt", "motion", "dots", "uneven", "jpeg", "inverted", "second_clean",
                "second_noisy"]
CAMERA_FRAMES = 12  # a look and kind
GROWTH = (0.2, 0.4)  # modules, of a dark module's width
TILT = (20, 40)  # degrees out of the plane
MOTION = (1.5, 3.0)  # pixels
DOT = (0.7, 0.9)  # modules across
GLARE = (0.3, 0.8)  # of the symbol's side
JPEG_QUALITY = (20, 40)


def second_symbol(kind, rng, folder):
    """A text and its modules from the second encoder: qrencode for QR Code
    and Micro QR, dmtxwrite for Data Matrix, drawn a pixel a module."""
    path = os.path.join(folder, "second_%s_%d.png" % (kind, rng.randint(0, 10 ** 9)))
    if kind == "qr":
        text = "".join(rng.choice(ALPHABET) for _ in range(rng.randint(8, 60)))
        run(["qrencode", "-l", rng.choice("LMQH"), "-s", "1", "-m", "0", "-t", "PNG", "-o", path, text])
        margin = 0
    elif kind == "micro":
        text = "".join(rng.choice(ALPHABET[:36]) for _ in range(rng.randint(4, 12)))
        run(["qrencode", "-M", "-v", "1", "-l", rng.choice("LM"), "-s", "1", "-m", "0", "-t", "PNG", "-o", path,
             text])
        margin = 0
    else:
        text = "".join(rng.choice(ALPHABET) for _ in range(rng.randint(6, 40)))
        run(["dmtxwrite", "-d", "1", "-m", "1", "-o", path], text.encode())
        margin = 1  # dmtxwrite draws one at least
    pixels = read_pgm(run(["convert", path, "-colorspace", "Gray", "-depth", "8", "pgm:-"]))
    os.remove(path)
    pixels = pixels[margin:pixels.shape[0] - margin, margin:pixels.shape[1] - margin]
    return text, (pixels < 128).astype(int).tolist()


def camera_shot(kind, look, i, rng, folder):
    low, high = KINDS[kind][2]
    if look.startswith("second"):
        text, modules = second_symbol(kind, rng, folder)
    else:
        text, modules = symbol(kind, rng)
    module = rng.uniform(low, high)
    angle = rng.uniform(0, 360)
    blur, noise, dark, light = rng.uniform(0.3, 0.6), rng.uniform(2, 4), 0, 255
    camera = Camera()
    columns, rows = len(modules[0]), len(modules)
    side = max(rows, columns) * module
    if look == "growth":
        camera.growth = rng.uniform(*GROWTH)
    elif look == "loss":
        camera.growth = -rng.uniform(*GROWTH)
    elif look == "motion":
        blur, camera.motion = 0.0, (rng.uniform(*MOTION), rng.uniform(0, 180))
    elif look == "dots":
        camera.dot = rng.uniform(*DOT)
    elif look == "jpeg":
        blur, noise, camera.quality = rng.uniform(0.3, 0.8), rng.uniform(2, 5), rng.randint(*JPEG_QUALITY)
    elif look == "inverted":
        blur, noise = rng.uniform(0.4, 1.0), rng.uniform(2, 6)
        dark, light = rng.randint(190, 240), rng.randint(15, 60)
    elif look == "second_clean":
        angle, blur, noise = rng.choice([0, 90, 180, 270]) + rng.uniform(-3, 3), 0.0, 0.0
    elif look == "second_noisy":
        angle, blur, noise = rng.uniform(-10, 10), rng.uniform(0.5, 1.0), rng.uniform(4, 10)
    elif look == "glare":
        dark, light = rng.randint(20, 50), rng.randint(180, 215)
    if look == "tilt":
        tilted = camera_looks.tilted_outline(columns * module, rows * module, rng.uniform(*TILT),
                                             rng.uniform(0, 180), side * rng.uniform(1.5, 3.0))
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        relative = [(x * c - y * s, x * s + y * c) for x, y in tilted]
    else:
        relative = outline((0, 0), angle, columns * module, rows * module)
    # Two modules of quiet zone round the outline on the frame.
    half_x = max(abs(x) for x, _ in relative) + 2 * module
    half_y = max(abs(y) for _, y in relative) + 2 * module
    x, y = rng.uniform(half_x, CANVAS[0] - half_x), rng.uniform(half_y, CANVAS[1] - half_y)
    if look == "tilt":
        camera.outline = [(x + dx, y + dy) for dx, dy in relative]
    if look == "glare":
        spot = (x + rng.uniform(-0.3, 0.3) * side, y + rng.uniform(-0.3, 0.3) * side)
        radius, strength = rng.uniform(*GLARE) * side, rng.uniform(0.9, 1.0)
        camera.light = lambda p: camera_looks.glare(p, spot, radius, strength)
    elif look == "uneven":
        lowest = rng.uniform(0.25, 0.45)
        if i % 2 == 0:
            turn = rng.uniform(0, 2 * math.pi)
            reach = side * rng.uniform(0.5, 0.8)
            start = (x - reach * math.cos(turn), y - reach * math.sin(turn))
            end = (x + reach * math.cos(turn), y + reach * math.sin(turn))
            camera.light = lambda p: camera_looks.ramp(p, start, end, lowest)
        else:
            centre = (x + rng.uniform(-0.5, 0.5) * side, y + rng.uniform(-0.5, 0.5) * side)
            reach = side * rng.uniform(0.8, 1.2)
            camera.light = lambda p: camera_looks.vignette(p, centre, reach, lowest)
    if look.startswith("second"):
        camera = None
    return Shot("%s_%s_%02d" % (kind, look, i), kind, text, modules, module, angle, (x, y), blur, noise, dark,
                light, rng.randint(1, 10 ** 6), camera)


def shots(per_look, folder):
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
    camera = random.Random(6870)
    made += [camera_shot(kind, look, i, camera, folder) for kind in KINDS for look in CAMERA_LOOKS
             for i in range(CAMERA_FRAMES)]
    return made


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_matrix_corpus.py <folder> [frames a look]")
    folder = sys.argv[1]
    per_look = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        records = list(pool.map(lambda s: shoot(s, folder), shots(per_look, folder)))
    with open(os.path.join(folder, "frames.txt"), "w") as f:
        f.writelines(records)


if __name__ == "__main__":
    main()
