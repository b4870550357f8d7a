#!/usr/bin/env python3
"""Draws the general-inspection edition's built-in demo images with
ImageMagick and writes them as compiled-in bitmap files.

    make_demo_images.py --output TolvDemoImages.cpp

Fifteen 320 x 240 bitmap files, 8 bits a pixel, RLE8: nine of a plate with a
dark label that the Area, Match and Blemish demos share (shifted, turned, one
scratched, one without its label), and six of three parts for the Sort demo.
Every file is checked to be of that form before it is written out.
"""
import argparse
import os
import struct
import subprocess
import tempfile

WIDTH, HEIGHT = 320, 240
BACKGROUND = "gray(40)"


def plate(dx=0, dy=0, turn=0, label=True, scratch=False):
    draw = ["-fill", "gray(190)", "-draw",
            "translate %d,%d rotate %d roundrectangle -70,-50 70,50 10,10"
            % (160 + dx, 120 + dy, turn)]
    if label:
        draw += ["-fill", "gray(25)", "-draw",
                 "translate %d,%d rotate %d circle 0,0 0,22" % (160 + dx, 120 + dy, turn)]
    if scratch:
        draw += ["-stroke", "gray(90)", "-strokewidth", "3", "-draw",
                 "line %d,%d %d,%d" % (110 + dx, 90 + dy, 150 + dx, 105 + dy)]
    return draw


def part(shape, dx=0, dy=0):
    x, y = 160 + dx, 120 + dy
    figures = {
        "disc": "circle %d,%d %d,%d" % (x, y, x, y - 45),
        "square": "rectangle %d,%d %d,%d" % (x - 40, y - 40, x + 40, y + 40),
        "triangle": "polygon %d,%d %d,%d %d,%d" % (x, y - 50, x - 50, y + 40, x + 50, y + 40),
    }
    return ["-fill", "gray(210)", "-draw", figures[shape]]


# The shared nine first (0 to 8), then the Sort demo's six (9 to 14).
IMAGES = [
    plate(), plate(12, -8), plate(-15, 10), plate(turn=8), plate(6, 6, turn=-12),
    plate(-8, -12, turn=4), plate(label=False), plate(20, 14, turn=-5),
    plate(-4, 4, scratch=True),
    part("disc"), part("square"), part("triangle"), part("disc", 25, -10),
    part("square", -20, 15), part("triangle", 15, 12),
]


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
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        folder = args.keep or work
        os.makedirs(folder, exist_ok=True)
        images = [bitmap(draw, os.path.join(folder, "demo%02d.bmp" % i))
                  for i, draw in enumerate(IMAGES)]
    write(args.output, images)


if __name__ == "__main__":
    main()
