#!/usr/bin/python3
"""Makes the corpus of the linear read comparison (bench/LinearReadCompare.cpp),
drawn by tests/fixtures/linear_frames.py (zint and ImageMagick).

The sweep: frames of every symbology at 1.5, 2 and 3 pixels a
module, turned by 0, 5, 15, 30 and 90 degrees, sharp or blurred and noisy,
near the middle. The sensor set, frames as a camera gives them: at least 30
a symbology (several data each), mostly at 2 pixels a module, of three looks
(clean; blurred by 0.4 to 1.0 pixels with noise; turned, blurred, noisy and of
low contrast, bars 40 to 90 on spaces 150 to 200), turned by up to 8 degrees,
anywhere on the frame and a third of them close to its edge (with their quiet
zone still on it); Intelligent Mail among them at 16 pixels of bar height.
The noisy set: the same symbols with more grain, noise of a sigma of 8 to 16
on a blur of 0.5 to 1.0 pixels.
Symbols that stand too close to the frame's edge, their bars 3 to 6 modules
from it, which the Barcode tool's quiet zone of 10 modules refuses (status 8).
And frames without a code, clean, noisy and of low contrast.
The camera set (bench/camera_looks.py): 10 frames a look and symbology, 2 to
3 pixels a module, turned by up to 8 degrees, lightly blurred and noisy,
anywhere on the frame with their quiet zone of 10 modules on it, in nine
looks: a glare spot (a Gaussian of 0.3 to 0.8 of the code's length that
lifts the bars to the spaces' grey and beyond); bars grown or shrunk by 20 to
40 % of a module (print growth and loss); tilted 20 to 40 degrees out of the
plane about an axis near the bars' direction; smeared by motion over 1.5 to 3
pixels; printed as round dots of 0.7 to 0.9 modules; under a ramp or a
vignette of light that falls to 25-45 %; through JPEG at quality 20 to 40;
wrapped round a bottle, 2.6 to 3.4 pixels a module at its middle, the last
bar 0.5 to 0.85 radians round it.

Frame names begin with the set and the look (sweep_, clean_, blurred_, low_,
tight_, nothing_, noisy_, and the camera looks glare_, growth_, loss_, tilt_,
motion_, dots_, uneven_, jpeg_, cylinder_) and carry "_a<degrees>"; the
comparison tallies by them.

Run: bench/make_linear_corpus.py <folder>
"""
import concurrent.futures
import math
import os
import random
import subprocess
import sys
import tempfile

import numpy

import camera_looks

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures"))
import linear_frames  # noqa: E402
import make_linear_fixtures as fixtures  # noqa: E402

SCALES = [0.75, 1, 1.5]
ANGLES = [0, 5, 15, 30, 90]
LOOKS = [("sharp", 0.0, 0.0), ("blurred_noisy", 1.0, 5.0)]

SENSOR_FRAMES = 33  # a symbology
SENSOR_LOOKS = ["clean", "blurred", "low"]
MAX_TURN = 8.0
EDGE_GAP = (5, 12)  # pixels from the bars' box (with its quiet zone) to the frame's edge


def sweep(rng):
    frames = []
    # The wrong-check Postnet is made by editing a frame's bars: not a symbol of its own.
    for name in [n for n in linear_frames.SYMBOLS if not n.endswith("wrong_check")]:
        for scale in SCALES:
            for angle in ANGLES:
                for look, blur, noise in LOOKS:
                    # Near the middle, where a turned code of any size still fits.
                    x, y = 376 + rng.randint(-40, 40), 240 + rng.randint(-25, 25)
                    frame_name = "sweep_%s_s%g_a%d_%s" % (name, 2 * scale, angle, look)
                    frames.append(linear_frames.Frame(frame_name, [linear_frames.Placement(name, scale, x, y, angle)],
                                                      blur=blur, noise=noise, seed=rng.randint(1, 10 ** 6)))
    return frames


def upce_text(args):
    digits = fixtures.human_text(args)
    return fixtures.upce_expand(digits[1:7]) + digits[7]


# Symbols of the sensor set: (name, zint symbology, our symbology, data, expected text).
SENSOR_DATA = [
    ("code128", "CODE128", fixtures.CODE128, ["Quelo-128", "LOT 2024/117", "0042917735", "ab+CD=9"], None),
    ("code39", "CODE39", fixtures.CODE39, ["QUELO39", "A1B2-C3", "PART 77"],
     lambda a: fixtures.human_text(a).strip("*")),
    ("codabar", "CODABAR", fixtures.CODABAR, ["A40156B", "C1234567D", "B90-12$A"], fixtures.human_text),
    ("i2of5", "C25INTER", fixtures.I2OF5, ["12345670", "98765432", "000123456789"], fixtures.human_text),
    ("ean13", "EANX", fixtures.EAN13, ["400638133393", "590123412345", "871234567890"], fixtures.human_text),
    ("ean8", "EANX", fixtures.EAN8, ["1234567", "9638507", "5512345"], fixtures.human_text),
    ("upce", "UPCE", fixtures.UPCE, ["123456", "654321", "042100"], upce_text),
    # Pharmacode is read when chosen alone; short bars keep the code longer
    # than half its bar height.
    ("pharmacode", "PHARMA", fixtures.PHARMACODE, ["1234", "91", "33333"], None),
]


def sensor_symbols():
    """The symbols of the sensor set, several data a symbology: {symbology: [names]}."""
    out = {}
    for kind, zint_name, symbology, data, text_of in SENSOR_DATA:
        pharmacode = symbology == fixtures.PHARMACODE
        names = []
        for k, d in enumerate(data):
            args = ["-b", zint_name, "-d", d]
            name = "sensor_%s_%d" % (kind, k)
            linear_frames.SYMBOLS[name] = linear_frames.Symbol(
                name, args, symbology if pharmacode else linear_frames.ALL_LINEAR, symbology,
                text_of(args) if text_of else d, height=20 if pharmacode else None)
            names.append(name)
        out[symbology] = names
    out[fixtures.CODE128].append("gs1_128")
    out[fixtures.POSTNET] = ["postnet_5", "postnet_9", "postnet_11"]
    # zint draws Intelligent Mail 16 pixels high at its scale 1.
    out[fixtures.INTELLIGENT_MAIL] = ["imail_0", "imail_5", "imail_9", "imail_11"]
    return out


def symbol_size(name, scale, cache={}):
    """Width and height in pixels of the symbol as zint draws it, its quiet zone included."""
    key = (name, scale)
    if key not in cache:
        s = linear_frames.SYMBOLS[name]
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "s.png")
            args = ["zint"] + s.args + ["--notext", "--scale=%g" % scale, "-w", "10", "-o", path]
            if s.height:
                args.append("--height=%d" % s.height)
            subprocess.run(args, check=True, capture_output=True)
            size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                                  capture_output=True).stdout.split()
        cache[key] = (int(size[0]), int(size[1]))
    return cache[key]


def place(rng, name, scale, angle, near_edge):
    """A centre for the symbol turned by `angle` that keeps it on the frame;
    close to one edge when asked."""
    width, height = linear_frames.CANVAS
    w, h = symbol_size(name, scale)
    a = math.radians(abs(angle))
    half_x = (w * math.cos(a) + h * math.sin(a)) / 2
    half_y = (w * math.sin(a) + h * math.cos(a)) / 2
    low_x, high_x = half_x + EDGE_GAP[0], width - half_x - EDGE_GAP[0]
    low_y, high_y = half_y + EDGE_GAP[0], height - half_y - EDGE_GAP[0]
    x, y = rng.uniform(low_x, high_x), rng.uniform(low_y, high_y)
    if near_edge:
        gap = rng.uniform(*EDGE_GAP)
        edge = rng.choice(["left", "right", "top", "bottom"])
        if edge == "left":
            x = half_x + gap
        elif edge == "right":
            x = width - half_x - gap
        elif edge == "top":
            y = half_y + gap
        else:
            y = height - half_y - gap
    return round(x), round(y)


def sensor_frame(rng, k, names, select):
    look = SENSOR_LOOKS[k % len(SENSOR_LOOKS)]
    name = rng.choice(names)
    scale = 1.5 if k % 5 == 4 else 1  # mostly 2 pixels a module
    symbol = linear_frames.SYMBOLS[name]
    if symbol.symbology == fixtures.INTELLIGENT_MAIL:
        scale = 1
    angle = 0.0 if look == "blurred" and k % 2 == 0 else round(rng.uniform(-MAX_TURN, MAX_TURN), 1)
    if look == "clean":
        blur, noise, bar, space = 0.0, 0.0, 0, 255
    elif look == "blurred":
        blur, noise, bar, space = round(rng.uniform(0.4, 1.0), 2), round(rng.uniform(2.0, 6.0), 1), 0, 255
    else:
        blur, noise = round(rng.uniform(0.4, 1.0), 2), round(rng.uniform(2.0, 6.0), 1)
        bar, space = rng.randint(40, 90), rng.randint(150, 200)
    near_edge = rng.random() < 1 / 3
    x, y = place(rng, name, scale, angle, near_edge)
    frame_name = "%s_%s_s%g_a%g%s_%d" % (look, name.replace("sensor_", ""), 2 * scale, angle, "_edge" if near_edge else "", k)
    return linear_frames.Frame(frame_name, [linear_frames.Placement(name, scale, x, y, angle)], blur=blur,
                               noise=noise, bar=bar, space=space, seed=rng.randint(1, 10 ** 6), select=select)


def selection_of(symbology, names):
    """The decoder's symbology setting for frames of these symbols: their own."""
    select = linear_frames.SYMBOLS[names[0]].select
    return symbology if select == linear_frames.ALL_LINEAR else select


def sensor_set(rng):
    frames = []
    for symbology, names in sensor_symbols().items():
        select = selection_of(symbology, names)
        for k in range(SENSOR_FRAMES):
            frames.append(sensor_frame(rng, k, names, select))
    return frames


TIGHT_FRAMES = 4  # a width-modulated symbology
TIGHT_GAP = (3, 6)  # modules from the bars to the frame's edge
NO_QUIET_ZONE = 8


def bars_span(name, scale, cache={}):
    """Columns of the first and the last bar in the symbol as zint draws it,
    and its width, its quiet zone included."""
    key = (name, scale)
    if key not in cache:
        s = linear_frames.SYMBOLS[name]
        with tempfile.TemporaryDirectory() as scratch:
            frame = linear_frames.Frame("span", [])
            _, pixels, (left, _, width, _) = linear_frames.draw_symbol(
                linear_frames.Placement(name, scale, 0, 0), frame, scratch)
        cache[key] = (left, left + width, pixels.shape[1])
    return cache[key]


def tight_set(rng):
    """Symbols turned by up to 2 degrees (which puts them on the frame by
    ImageMagick, their quiet zone cut by its edge), sharp or blurred, whose
    bars stand closer to the left or right edge than their quiet zone."""
    frames = []
    for symbology, names in sensor_symbols().items():
        if symbology in (fixtures.PHARMACODE, fixtures.POSTNET, fixtures.INTELLIGENT_MAIL):
            continue
        for k in range(TIGHT_FRAMES):
            name = rng.choice(names)
            first, last, width = bars_span(name, 1)
            gap = 2 * rng.uniform(*TIGHT_GAP)  # 2 pixels a module
            left = k % 2 == 0
            x = round(gap - first + width / 2) if left else round(linear_frames.CANVAS[0] - gap - last + width / 2)
            y = rng.randint(120, 360)
            blur, noise = (0.0, 0.0) if k < 2 else (round(rng.uniform(0.4, 1.0), 2), round(rng.uniform(2.0, 6.0), 1))
            angle = round(rng.choice([-1, 1]) * rng.uniform(0.5, 2.0), 1)
            frame_name = "tight_%s_s2_a%g_%s_%d" % (name.replace("sensor_", ""), angle, "left" if left else "right", k)
            frames.append(linear_frames.Frame(frame_name, [linear_frames.Placement(name, 1, x, y, angle)], blur=blur,
                                              noise=noise, seed=rng.randint(1, 10 ** 6), select=symbology,
                                              status=NO_QUIET_ZONE))
    return frames


def nothing(rng):
    frames = []
    for k in range(10):
        frames.append(linear_frames.Frame("nothing_noise_%d" % k, [], noise=3.0 + k, seed=k + 1))
    for k in range(10):
        frames.append(linear_frames.Frame("nothing_low_%d" % k, [], blur=0.6, noise=2.0 + k / 2,
                                          space=rng.randint(150, 200), seed=100 + k))
    return frames


NOISY_FRAMES = 8  # a symbology
NOISY_BLUR = (0.5, 1.0)
NOISY_NOISE = (8.0, 16.0)


def noisy_set(rng):
    """Frames of more grain than the sensor set's: blurred, with noise of a
    sigma of 8 to 16, turned by up to 8 degrees, anywhere on the frame, mostly
    at 2 pixels a module."""
    frames = []
    for symbology, names in sensor_symbols().items():
        select = selection_of(symbology, names)
        for k in range(NOISY_FRAMES):
            name = rng.choice(names)
            scale = 1.5 if k % 4 == 3 and symbology != fixtures.INTELLIGENT_MAIL else 1
            angle = round(rng.uniform(-MAX_TURN, MAX_TURN), 1)
            blur, noise = round(rng.uniform(*NOISY_BLUR), 2), round(rng.uniform(*NOISY_NOISE), 1)
            x, y = place(rng, name, scale, angle, False)
            frame_name = "noisy_%s_s%g_a%g_%d" % (name.replace("sensor_", ""), 2 * scale, angle, k)
            frames.append(linear_frames.Frame(frame_name, [linear_frames.Placement(name, scale, x, y, angle)],
                                              blur=blur, noise=noise, seed=rng.randint(1, 10 ** 6), select=select))
    return frames


# Camera looks, drawn last from a stream of their own: a glare spot; bars
# grown or shrunk (print growth and loss); tilted out of the plane; smeared by
# motion; printed as dots; under uneven light; through JPEG; wrapped round a
# bottle.
CAMERA_LOOKS = ["glare", "growth", "loss", "tilt", "motion", "dots", "uneven", "jpeg", "cylinder"]
CAMERA_FRAMES = 10  # a look and symbology
CAMERA_SCALE = 6  # zint's scale of the source: 12 pixels a module
CAMERA_MODULE = (2.0, 3.0)  # pixels a module on the frame
CYLINDER_MODULE = (2.6, 3.4)  # at the middle of the bottle
CYLINDER_REACH = (0.5, 0.85)  # radians round the bottle from its middle to the last bar
GROWTH = (0.2, 0.4)  # modules, of a bar's width
TILT = (20, 40)  # degrees out of the plane
MOTION = (1.5, 3.0)  # pixels
DOT = (0.7, 0.9)  # modules across
GLARE = (0.3, 0.8)  # of the symbol's length
JPEG_QUALITY = (20, 40)
SAMPLES = 4  # a pixel's side, when the source is sampled onto the frame
FRAME_GAP = 4  # pixels from the symbol's quiet zone to the frame's edge


class Wrap:
    """The symbol's source (x, y) to the frame round a bottle whose axis runs
    along the bars: across the bars the source is laid on the cylinder's arc,
    `radius` pixels, and seen straight on; then turned by `angle` and moved to
    `centre`."""

    def __init__(self, centre, angle, scale, middle, radius):
        self.centre, self.scale, self.middle, self.radius = centre, scale, middle, radius
        self.cos, self.sin = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def forward(self, x, y):
        a = self.radius * numpy.sin(self.scale * (x - self.middle[0]) / self.radius)
        b = self.scale * (y - self.middle[1])
        return self.centre[0] + a * self.cos - b * self.sin, self.centre[1] + a * self.sin + b * self.cos

    def backward(self, x, y):
        dx, dy = x - self.centre[0], y - self.centre[1]
        a, b = dx * self.cos + dy * self.sin, -dx * self.sin + dy * self.cos
        seen = numpy.abs(a) < self.radius
        arc = self.radius * numpy.arcsin(numpy.clip(a / self.radius, -1, 1))
        u = numpy.where(seen, self.middle[0] + arc / self.scale, -1e9)
        return u, self.middle[1] + b / self.scale


class Flat:
    """The source (x, y) to the frame through a projective map: turned and
    scaled, or tilted out of the plane."""

    def __init__(self, source_corners, frame_corners):
        self.h = camera_looks.homography(source_corners, frame_corners)
        self.inverse = numpy.linalg.inv(self.h)

    def forward(self, x, y):
        return camera_looks.mapped(self.h, x, y)

    def backward(self, x, y):
        return camera_looks.mapped(self.inverse, x, y)


class CameraShot:
    """A frame of a camera look: the symbol drawn by zint at CAMERA_SCALE,
    its bars grown or shrunk by `growth` modules or printed as dots of `dot`
    modules, put on the frame by the map `where` (a Flat or a Wrap), then lit by `light`, blurred by `blur` or smeared by
    `motion` (length, degrees), made noisy and put through JPEG at
    `quality`."""

    def __init__(self, where, growth=0.0, dot=0.0, light=None, blur=0.0, motion=None, noise=0.0, quality=0):
        self.where, self.growth, self.dot, self.light = where, growth, dot, light
        self.blur, self.motion, self.noise, self.quality = blur, motion, noise, quality

    def source(self, frame):
        pixels, box = camera_source(frame.placements[0].symbol.name)
        dark = pixels < 128
        module = 2 * CAMERA_SCALE
        if self.dot:
            left, top, width, height = box
            columns, rows = math.ceil(width / module), math.ceil(height / module)
            centres = dark[top + module // 2::module, left + module // 2::module][:rows, :columns]
            dots = camera_looks.dot_modules(centres, module, self.dot)
            dark = numpy.zeros_like(dark)
            bottom, right = min(dark.shape[0], top + dots.shape[0]), min(dark.shape[1], left + dots.shape[1])
            dark[top:bottom, left:right] = dots[:bottom - top, :right - left]
        dark = camera_looks.grown(dark, self.growth * module)
        return numpy.where(dark, 0.0, 1.0), box

    def __call__(self, frame, scratch):
        source, box = self.source(frame)
        where = self.where
        width, height = linear_frames.CANVAS
        x0, y0, x1, y1 = drawn_box(where, source.shape)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(width, int(math.ceil(x1)) + 1), min(height, int(math.ceil(y1)) + 1)
        rows, columns = numpy.mgrid[y0:y1, x0:x1].astype(numpy.float64)
        seen = numpy.zeros(rows.shape)
        for i in range(SAMPLES):
            for j in range(SAMPLES):
                u, v = where.backward(columns + (j + 0.5) / SAMPLES, rows + (i + 0.5) / SAMPLES)
                seen += camera_looks.bilinear(source, u, v, 1.0)
        reflect = numpy.ones((height, width))
        reflect[y0:y1, x0:x1] = seen / SAMPLES ** 2
        pixels = frame.bar + (frame.space - frame.bar) * reflect
        if self.light is not None:
            pixels = self.light(pixels)
        pixels = camera_looks.blurred(pixels, self.blur)
        if self.motion is not None:
            pixels = camera_looks.motion_blurred(pixels, *self.motion)
        if self.noise > 0:
            pixels = pixels + numpy.random.default_rng(frame.seed).normal(0.0, self.noise, pixels.shape)
        pixels = numpy.clip(numpy.rint(pixels), 0, 255)
        if self.quality:
            pixels = camera_looks.jpeg(pixels, self.quality)
        left, top, w, h = box
        corners = []
        for x, y in [(left, top), (left, top + h), (left + w, top + h), (left + w, top)]:
            cx, cy = where.forward(numpy.float64(x), numpy.float64(y))
            corners.append((float(cy) - 0.5, float(cx) - 0.5))
        return pixels, [(frame.placements[0].symbol, corners)]


def camera_source(name, cache={}):
    """The symbol as zint draws it at CAMERA_SCALE, black on white, and the
    box of its bars (left, top, width, height); drawn once a symbol."""
    if name not in cache:
        with tempfile.TemporaryDirectory() as scratch:
            placement = linear_frames.Placement(name, CAMERA_SCALE, 0, 0)
            _, pixels, box = linear_frames.draw_symbol(placement, linear_frames.Frame("camera", [placement]), scratch)
        cache[name] = (pixels, box)
    return cache[name]


def drawn_box(where, shape):
    """The frame's box (x0, y0, x1, y1) of the source's outline through the map."""
    height, width = shape
    t = numpy.linspace(0, 1, 65)
    xs = numpy.concatenate([t * width, numpy.full(65, width), t * width, numpy.zeros(65)])
    ys = numpy.concatenate([numpy.zeros(65), t * height, numpy.full(65, height), t * height])
    x, y = where.forward(xs, ys)
    return x.min(), y.min(), x.max(), y.max()


def camera_frame(rng, look, k, name, select):
    pixels, (first, _, bars, _) = camera_source(name)
    height, width = pixels.shape
    last = first + bars
    module = rng.uniform(*(CYLINDER_MODULE if look == "cylinder" else CAMERA_MODULE))
    angle = round(rng.uniform(-MAX_TURN, MAX_TURN), 1)
    scale = module / (2 * CAMERA_SCALE)
    blur, noise, bar, space = rng.uniform(0.3, 0.6), rng.uniform(2, 4), 0, 255
    shot = {}
    if look == "growth":
        shot["growth"] = rng.uniform(*GROWTH)
    elif look == "loss":
        shot["growth"] = -rng.uniform(*GROWTH)
    elif look == "motion":
        blur, shot["motion"] = 0.0, (rng.uniform(*MOTION), rng.uniform(0, 180))
    elif look == "dots":
        shot["dot"] = rng.uniform(*DOT)
    elif look == "jpeg":
        blur, noise, shot["quality"] = rng.uniform(0.3, 0.8), rng.uniform(2, 5), rng.randint(*JPEG_QUALITY)
    elif look == "glare":
        bar, space = rng.randint(20, 50), rng.randint(180, 215)
    source_corners = [(0, 0), (width, 0), (width, height), (0, height)]
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    if look == "tilt":
        # About an axis near the bars' direction: the module pitch changes along the code.
        outline = camera_looks.tilted_outline(width * scale, height * scale, rng.uniform(*TILT),
                                              90 + rng.uniform(-20, 20), width * scale * rng.uniform(1.5, 2.5))
    else:
        outline = [((x - width / 2) * scale, (y - height / 2) * scale) for x, y in source_corners]
    outline = [(x * c - y * s, x * s + y * c) for x, y in outline]
    reach = rng.uniform(*CYLINDER_REACH)
    # The whole quiet zone stays on the near half of the bottle.
    radius = max((last - first) * scale / 2 / reach, width * scale / 2 / 1.4)

    def geometry_at(centre):
        if look == "cylinder":
            return Wrap(centre, angle, scale, (width / 2, height / 2), radius)
        return Flat(source_corners, [(centre[0] + x, centre[1] + y) for x, y in outline])

    x0, y0, x1, y1 = drawn_box(geometry_at((0.0, 0.0)), (height, width))
    frame_width, frame_height = linear_frames.CANVAS
    if x1 - x0 > frame_width - 2 * FRAME_GAP or y1 - y0 > frame_height - 2 * FRAME_GAP:
        raise ValueError("%s does not fit on the frame at %.2f pixels a module" % (name, module))
    x = rng.uniform(FRAME_GAP - x0, frame_width - FRAME_GAP - x1)
    y = rng.uniform(FRAME_GAP - y0, frame_height - FRAME_GAP - y1)
    light = None
    length = (last - first) * scale
    if look == "glare":
        spot = (x + rng.uniform(-0.3, 0.3) * length, y + rng.uniform(-0.2, 0.2) * height * scale)
        radius_of_glare, strength = rng.uniform(*GLARE) * length, rng.uniform(0.9, 1.0)
        light = lambda p: camera_looks.glare(p, spot, radius_of_glare, strength)
    elif look == "uneven":
        lowest = rng.uniform(0.25, 0.45)
        if k % 2 == 0:
            turn = rng.uniform(0, 2 * math.pi)
            start = (x - length / 2 * math.cos(turn), y - length / 2 * math.sin(turn))
            end = (x + length / 2 * math.cos(turn), y + length / 2 * math.sin(turn))
            light = lambda p: camera_looks.ramp(p, start, end, lowest)
        else:
            middle = (x + rng.uniform(-0.5, 0.5) * length, y + rng.uniform(-0.5, 0.5) * height * scale)
            reach_of_light = length * rng.uniform(0.6, 1.0)
            light = lambda p: camera_looks.vignette(p, middle, reach_of_light, lowest)
    frame_name = "%s_%s_s%.1f_a%g_%d" % (look, name.replace("sensor_", ""), module, angle, k)
    draw = CameraShot(geometry_at((x, y)), light=light, blur=blur, noise=noise, **shot)
    return linear_frames.Frame(frame_name, [linear_frames.Placement(name, CAMERA_SCALE, x, y, angle)], bar=bar,
                               space=space, seed=rng.randint(1, 10 ** 6), select=select, draw=draw)


def camera_set(rng):
    symbols = sensor_symbols()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(camera_source, [name for names in symbols.values() for name in names]))
    frames = []
    for symbology, names in symbols.items():
        select = selection_of(symbology, names)
        for look in CAMERA_LOOKS:
            for k in range(CAMERA_FRAMES):
                frames.append(camera_frame(rng, look, k, rng.choice(names), select))
    return frames


def corpus():
    rng = random.Random(25)
    frames = sweep(rng)
    frames += sensor_set(random.Random(68))
    frames += tight_set(random.Random(70))
    frames += nothing(random.Random(69))
    # Drawn last from a stream of its own, so that adding it left the frames above as they were.
    frames += noisy_set(random.Random(71))
    frames += camera_set(random.Random(72))
    return frames


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_linear_corpus.py <folder>")
    linear_frames.make_frames(corpus(), sys.argv[1])
