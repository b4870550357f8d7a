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

Frame names begin with the set and the look (sweep_, clean_, blurred_, low_,
tight_, nothing_, noisy_) and carry "_a<degrees>"; the comparison tallies by them.

Run: bench/make_linear_corpus.py <folder>
"""
import math
import os
import random
import subprocess
import sys
import tempfile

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


def corpus():
    rng = random.Random(25)
    frames = sweep(rng)
    frames += sensor_set(random.Random(68))
    frames += tight_set(random.Random(70))
    frames += nothing(random.Random(69))
    # Drawn last from a stream of its own, so that adding it left the frames above as they were.
    frames += noisy_set(random.Random(71))
    return frames


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_linear_corpus.py <folder>")
    linear_frames.make_frames(corpus(), sys.argv[1])
