#!/usr/bin/python3
"""Makes the corpus of frames without a code for the Barcode tool's benchmark
by frame kind (bench/BarcodeToolKindsBench.cpp): 752 x 480 grey frames of
what a camera sees when no symbol is in view, in kinds that tempt each
search differently:

    noise_s5, noise_s10, noise_s20, noise_s40   grey Gaussian noise of that sigma
    texture     plasma, blurred noise, brushed metal, tiled patterns
    text        lines of printed words (ImageMagick, DejaVu fonts)
    bars        stripes of random widths, turned, over part of the frame
    grid        graph paper, random module grids, dot grids, tiles
    gradient    linear and radial ramps with a little noise
    label       a lit label with printed lines and a frame, no code

Each frame is an 8-bit PGM beside a record in frames.txt, as
tests/support/LinearFrames.h reads it (frame, file, end: no code). Names are
<kind>_<nn>.

Run: bench/make_nocode_corpus.py <folder> [frames a kind]
(default 6 a noise level, and two more of each other kind)
"""
import argparse
import concurrent.futures
import math
import os
import random
import subprocess

import numpy

from make_matrix_corpus import CANVAS, read_pgm, write_pgm

NOISE_SIGMAS = [5, 10, 20, 40]
FONTS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"]
WORDS = ("part lot batch serial date best before use by net weight store dry cool keep away from heat "
         "made in assembly line station shift operator quality check passed sample order number "
         "customer delivery ref item qty pcs kg mm rev print label case pallet box inner outer "
         "handle with care fragile this side up 24 07 2026 0815 A12 B7 C-300 X9 #4711").split()
PATTERNS = ["bricks", "crosshatch45", "hexagons", "hs_diagcross", "fishscales", "circles"]


def magick(args, data=None):
    """ImageMagick's picture as grey values (from a PGM on its input when
    given); one thread keeps it repeatable."""
    out = subprocess.run(["env", "MAGICK_THREAD_LIMIT=1", "convert"] + args + ["-colorspace", "Gray", "-depth", "8",
                                                                             "pgm:-"],
                         input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return read_pgm(out).astype(numpy.float64)


def canvas_size():
    return "%dx%d" % CANVAS


def with_noise(pixels, sigma, seed):
    return pixels + numpy.random.default_rng(seed).normal(0.0, sigma, pixels.shape)


def noise(sigma, rng):
    mean = rng.choice([200, 128, rng.randint(60, 210)])
    return numpy.full((CANVAS[1], CANVAS[0]), float(mean)), sigma


def texture(i, rng):
    seed = rng.randint(1, 10 ** 6)
    size = ["-size", canvas_size()]
    if i % 4 == 0:
        pixels = magick(["-seed", str(seed)] + size + ["plasma:fractal", "-blur", "0x1"])
    elif i % 4 == 1:
        pixels = magick(["-seed", str(seed)] + size + ["xc:gray50", "+noise", "Random",
                                                      "-blur", "0x%.1f" % rng.uniform(1.5, 4.0), "-normalize",
                                                      "-level", "%d%%,%d%%" % (rng.randint(-40, -10),
                                                                              rng.randint(110, 150))])
    elif i % 4 == 2:
        pixels = magick(["-seed", str(seed)] + size + ["xc:gray50", "+noise", "Random", "-motion-blur",
                                                      "0x%d+%d" % (rng.randint(8, 20), rng.randint(0, 180)),
                                                      "-normalize", "-level", "-30%,130%"])
    else:
        pattern = PATTERNS[(i // 4) % len(PATTERNS)]
        pixels = magick(size + ["tile:pattern:" + pattern, "-scale", "%d%%" % rng.choice([200, 300]),
                                "-crop", canvas_size() + "+0+0", "+repage", "-blur", "0x0.8",
                                "+level", "%d%%,%d%%" % (rng.randint(15, 35), rng.randint(70, 90))])
    return pixels, rng.uniform(1.0, 4.0)


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def text(i, rng):
    size = rng.randint(12, 30)
    ink = rng.randint(10, 70)
    args = ["-size", canvas_size(), "xc:gray(%d)" % rng.randint(200, 245), "-font", FONTS[i % len(FONTS)],
            "-pointsize", str(size), "-fill", "gray(%d)" % ink]
    y = rng.randint(size, 2 * size)
    while y < CANVAS[1] - 4:
        angle = rng.uniform(-3, 3) if i % 3 == 2 else 0.0
        args += ["-annotate", "%.1fx%.1f%+d%+d" % (angle, angle, rng.randint(4, 60), y), words(rng, rng.randint(3, 12))]
        y += int(size * rng.uniform(1.3, 1.8))
    args += ["-blur", "0x%.2f" % rng.uniform(0.3, 0.8)]
    if i % 2 == 1:
        args += ["-distort", "SRT", "%.1f" % rng.uniform(-8, 8)]
    return magick(args), rng.uniform(1.0, 4.0)


def bars(i, rng):
    """Stripes of random widths (1 to 12 pixels, dark and light alike) over a
    patch, turned: edges like bars' with no code's widths."""
    width, height = rng.randint(180, 600), rng.randint(60, 300)
    stripes = numpy.zeros(width)
    x, dark = 0, True
    while x < width:
        step = rng.randint(1, 12)
        stripes[x:x + step] = 1.0 if dark else 0.0
        x, dark = x + step, not dark
    patch = numpy.tile(stripes, (height, 1))
    light, ink = rng.randint(170, 240), rng.randint(20, 90)
    frame = numpy.full((CANVAS[1], CANVAS[0]), float(light))
    top, left = rng.randint(0, CANVAS[1] - height), rng.randint(0, CANVAS[0] - width)
    frame[top:top + height, left:left + width] = light - (light - ink) * patch
    pixels = turned(frame, rng.choice([0, 0, rng.uniform(-30, 30), 90]), light, rng.uniform(0.3, 1.0))
    return pixels, rng.uniform(1.0, 5.0)


def turned(pixels, angle, ground, blur):
    data = b"P5\n%d %d\n255\n" % (pixels.shape[1], pixels.shape[0]) + numpy.clip(numpy.rint(pixels), 0, 255).astype(
        numpy.uint8).tobytes()
    return magick(["pgm:-", "-background", "gray(%d)" % ground, "-virtual-pixel", "background", "-distort", "SRT",
                   "%.2f" % angle, "-blur", "0x%.2f" % blur], data)


def grid(i, rng):
    light, ink = rng.randint(170, 240), rng.randint(20, 100)
    rows, columns = numpy.mgrid[0:CANVAS[1], 0:CANVAS[0]]
    kind = i % 4
    if kind == 0:  # graph paper: thin lines, a thicker one every fifth
        pitch = rng.randint(8, 24)
        line = ((rows % pitch) < 1) | ((columns % pitch) < 1) | ((rows % (5 * pitch)) < 2) | (
            (columns % (5 * pitch)) < 2)
        ink = rng.randint(90, 150)
        mask = line.astype(numpy.float64)
    elif kind == 1:  # random modules, no finder: a matrix symbol's texture
        module = rng.randint(3, 6)
        cells = numpy.random.default_rng(rng.randint(1, 10 ** 6)).integers(0, 2, (CANVAS[1] // module + 1,
                                                                                  CANVAS[0] // module + 1))
        mask = cells[rows // module, columns // module].astype(numpy.float64)
        side = rng.randint(60, 200)
        top, left = rng.randint(0, CANVAS[1] - side), rng.randint(0, CANVAS[0] - side)
        keep = (rows >= top) & (rows < top + side) & (columns >= left) & (columns < left + side)
        mask = numpy.where(keep, mask, 0.0)
    elif kind == 2:  # dots on a square pitch
        pitch = rng.randint(6, 16)
        mask = (((rows % pitch) - pitch / 2) ** 2 + ((columns % pitch) - pitch / 2) ** 2 <= (pitch / 4) ** 2).astype(
            numpy.float64)
    else:  # tiles with grout of random widths
        pitch = rng.randint(30, 90)
        grout = rng.randint(2, 6)
        mask = (((rows % pitch) < grout) | ((columns % pitch) < grout)).astype(numpy.float64)
    frame = light - (light - ink) * mask
    pixels = turned(frame, rng.choice([0, rng.uniform(-20, 20)]), light, rng.uniform(0.3, 1.0))
    return pixels, rng.uniform(1.0, 4.0)


def gradient(i, rng):
    rows, columns = numpy.mgrid[0:CANVAS[1], 0:CANVAS[0]].astype(numpy.float64)
    low, high = rng.randint(20, 110), rng.randint(150, 250)
    if i % 2 == 0:
        a = math.radians(rng.uniform(0, 360))
        along = (columns - CANVAS[0] / 2) * math.cos(a) + (rows - CANVAS[1] / 2) * math.sin(a)
        t = (along - along.min()) / (along.max() - along.min())
    else:
        cx, cy = rng.uniform(0, CANVAS[0]), rng.uniform(0, CANVAS[1])
        r = numpy.hypot(columns - cx, rows - cy)
        t = r / r.max()
    return low + (high - low) * t, rng.uniform(0.5, 3.0)


def label(i, rng):
    """A lit label on a darker surface, as the sample images stand, with
    printed lines and a rule but no code."""
    width, height = rng.randint(300, 560), rng.randint(160, 340)
    left, top = rng.randint(20, CANVAS[0] - width - 20), rng.randint(20, CANVAS[1] - height - 20)
    args = ["-size", canvas_size(), "gradient:gray(%d)-gray(%d)" % (rng.randint(100, 140), rng.randint(60, 90)),
            "-fill", "gray(250)", "-draw", "roundrectangle %d,%d %d,%d 10,10" % (left, top, left + width, top + height),
            "-fill", "none", "-stroke", "gray(40)", "-strokewidth", "2",
            "-draw", "rectangle %d,%d %d,%d" % (left + 10, top + 10, left + width - 10, top + height - 10),
            "-stroke", "none", "-fill", "gray(30)", "-font", FONTS[i % len(FONTS)]]
    size = rng.randint(14, 24)
    y = top + 20 + size
    args += ["-pointsize", str(size + 8), "-annotate", "+%d+%d" % (left + 24, y), words(rng, 2).upper()]
    y += size + 16
    args += ["-draw", "rectangle %d,%d %d,%d" % (left + 20, y - size, left + width - 20, y - size + 2),
             "-pointsize", str(size)]
    while y < top + height - 20:
        args += ["-annotate", "+%d+%d" % (left + 24, y), words(rng, rng.randint(2, 6))]
        y += int(size * 1.5)
    args += ["-blur", "0x0.5"]
    return magick(args), rng.uniform(1.0, 3.0)


def frame_makers(per_kind):
    """(name, maker) of every frame; each maker has its own random stream."""
    makers = []
    for sigma in NOISE_SIGMAS:
        for i in range(per_kind):
            makers.append(("noise_s%d_%02d" % (sigma, i), lambda rng, s=sigma: noise(s, rng)))
    for kind, make in (("texture", texture), ("text", text), ("bars", bars), ("grid", grid), ("gradient", gradient),
                       ("label", label)):
        for i in range(per_kind + 2):
            makers.append(("%s_%02d" % (kind, i), lambda rng, m=make, i=i: m(i, rng)))
    return makers


def shoot(name, make, seed, folder):
    rng = random.Random(seed)
    pixels, sigma = make(rng)
    write_pgm(os.path.join(folder, name + ".pgm"),
              numpy.clip(numpy.rint(with_noise(pixels, sigma, rng.randint(1, 10 ** 6))), 0, 255))
    return "frame %s\nfile %s.pgm\nend\n" % (name, name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("per_kind", nargs="?", type=int, default=6)
    options = parser.parse_args()
    folder = options.folder
    os.makedirs(folder, exist_ok=True)
    makers = frame_makers(options.per_kind)
    seeds = random.Random(86)
    jobs = [(name, make, seeds.randint(1, 10 ** 9)) for name, make in makers]
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        records = list(pool.map(lambda job: shoot(job[0], job[1], job[2], folder), jobs))
    with open(os.path.join(folder, "frames.txt"), "w") as f:
        f.writelines(records)


if __name__ == "__main__":
    main()
