#!/usr/bin/env python3
"""Draws the general-inspection edition's built-in demo images with
ImageMagick and writes them as compiled-in bitmap files.

    make_demo_images.py --output TolvDemoImages.cpp [--keep <folder>] [--manifest <file>]

Fifteen 320 x 240 bitmap files, 8 bits a pixel, RLE8: nine of a plate with a
dark label that the Area, Match and Blemish demos share (shifted, turned, one
scratched, one without its label), and six of three parts for the Sort demo.
Every file is checked to be of that form before it is written out. The
manifest lists, one line an image, the outcome each demo must give on it
where the part alone decides it: "demo06.bmp Area=FAIL Blemish=PASS Match=FAIL".
"""
import argparse
import os
import struct
import subprocess
import tempfile

WIDTH, HEIGHT = 320, 240
BACKGROUND = "gray(40)"


def plate(dx=0, dy=0, turn=0, label=True, scratch=False):
    """A light plate with a dark label, a round mark with a tab that shows
    which way it turns; the scratch lies on the plain left of the plate."""
    place = "translate %d,%d rotate %d " % (160 + dx, 120 + dy, turn)
    draw = ["-fill", "gray(190)", "-draw", place + "roundrectangle -80,-55 80,55 10,10"]
    if label:
        draw += ["-fill", "gray(25)", "-draw", place + "circle 0,0 0,14",
                 "-draw", place + "rectangle 8,-5 28,5"]
    if scratch:
        draw += ["-stroke", "gray(90)", "-strokewidth", "3", "-draw",
                 place + "line -50,-18 -36,14"]
    return draw


def part(shape, dx=0, dy=0):
    x, y = 160 + dx, 120 + dy
    figures = {
        "disc": "circle %d,%d %d,%d" % (x, y, x, y - 45),
        "square": "rectangle %d,%d %d,%d" % (x - 40, y - 40, x + 40, y + 40),
        "triangle": "polygon %d,%d %d,%d %d,%d" % (x, y - 50, x - 50, y + 40, x + 50, y + 40),
    }
    return ["-fill", "gray(210)", "-draw", figures[shape]]


# What each demo must answer for a part, where the part alone decides it:
# the Match demo looks for the label, the Area demo for the label as the one
# dark blob on the plate, the Blemish demo for a plain plate, the Sort demo
# knows the disc and the square.
def plate_outcomes(label=True, scratch=False):
    return {"Match": label, "Area": label and not scratch, "Blemish": not scratch}


def part_outcomes(shape):
    return {"Sort": shape != "triangle"}


# The shared nine first (0 to 8), then the Sort demo's six (9 to 14): each
# the drawing and the outcomes it must give. Shifts and turns stay within
# what keeps the label inside the Area region and the plate's edge outside
# the Blemish region.
PLATES = [{}, {"dx": 12, "dy": -8}, {"dx": -12, "dy": 8}, {"turn": 8}, {"dx": 6, "dy": 6, "turn": -12},
          {"dx": -8, "dy": -6, "turn": 4}, {"label": False}, {"dx": 10, "dy": 5, "turn": -5},
          {"dx": -4, "dy": 4, "scratch": True}]
PARTS = [("disc",), ("square",), ("triangle",), ("disc", 25, -10), ("square", -20, 15),
         ("triangle", 15, 12)]
IMAGES = [(plate(**p), plate_outcomes(p.get("label", True), p.get("scratch", False)))
          for p in PLATES]
IMAGES += [(part(*p), part_outcomes(p[0])) for p in PARTS]


def image_name(index):
    return "demo%02d.bmp" % index


def bitmap(draw, path):
    subprocess.run(["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "xc:" + BACKGROUND] + draw
                   + ["-type", "Palette", "-compress", "RLE", "BMP3:" + path], check=True)
    data = open(path, "rb").read()
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if data[:2] != b"BM" or (width, height, bits, compression) != (WIDTH, HEIGHT, 8, 1):
        raise SystemExit("%s: not a %dx%d RLE8 bitmap" % (path, WIDTH, HEIGHT))
    return data


def write(path, images):
    with open(path, "w") as out:
        out.write("// Made by datastore/demo/make_demo_images.py.\n\n"
                  '#include "datastore/demo/DemoInspection.h"\n\nnamespace {\n\n')
        for i, data in enumerate(images):
            out.write("const uint8_t kImage%d[] = {" % i)
            for j, byte in enumerate(data):
                out.write(("\n    " if j % 16 == 0 else "") + "0x%02X," % byte)
            out.write("\n};\n\n")
        out.write("} // namespace\n\nconst DemoImage kTolvDemoImages[] = {\n")
        for i in range(len(images)):
            out.write("    {kImage%d, sizeof kImage%d},\n" % (i, i))
        out.write("};\nconst int32_t kTolvDemoImageCount = %d;\n" % len(images))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--keep", help="also leave the bitmap files in this folder")
    parser.add_argument("--manifest", help="list the outcome each demo must give on each image")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        folder = args.keep or work
        os.makedirs(folder, exist_ok=True)
        images = [bitmap(draw, os.path.join(folder, image_name(i)))
                  for i, (draw, _) in enumerate(IMAGES)]
    write(args.output, images)
    if args.manifest:
        with open(args.manifest, "w") as out:
            for i, (_, outcomes) in enumerate(IMAGES):
                out.write(image_name(i) + "".join(" %s=%s" % (demo, "PASS" if passed else "FAIL")
                                                  for demo, passed in sorted(outcomes.items())) + "\n")


if __name__ == "__main__":
    main()
