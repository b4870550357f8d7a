#!/usr/bin/env python3
"""Draws an edition's built-in demo images with ImageMagick (and zint) and
writes them as compiled-in bitmap files.

    make_demo_images.py [--edition tolv|marq] --output <file>.cpp [--keep <folder>]
                        [--manifest <file>]

Every image is a 320 x 240 bitmap file, 8 bits a pixel, RLE8, checked to be
of that form before it is written out.

The general-inspection edition (tolv) has fifteen: nine of a plate with a
dark label that the Area, Match and Blemish demos share (shifted, turned, one
scratched, one without its label), and six of three parts for the Sort demo.
Its manifest lists, one line an image, the outcome each demo must give on it
where the part alone decides it: "demo06.bmp Area=FAIL Blemish=PASS Match=FAIL".

The barcode-reader edition (marq) has ten labels of codes that its Barcode
demo reads, drawn by zint with the sample images' helpers: most hold the two
codes the demo looks for, a few only one. Its manifest lists the outcome and,
in hexadecimal, the text each code reads as:
"demo03.bmp Barcode=FAIL 4006381333931".
"""
import argparse
import importlib.util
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


def sample_images():
    """The demo folder's sample image script, whose labels of codes these are."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                        "make_demo_images.py")
    found = importlib.util.spec_from_file_location("sample_images", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


# The barcode reader's ten labels: each the codes on it (zint's symbology and
# data, pixels a module, the text it reads as: EAN and UPC with their check
# digit, UPC-E as its UPC-A number). The demo looks for two codes, so a label
# of one fails it.
LABELS = [
    [("QRCODE", "QUELO DEMO 01", 4.0, "QUELO DEMO 01"), ("DATAMATRIX", "SN 0001", 4.0, "SN 0001")],
    [("CODE128", "Q-4711", 2.0, "Q-4711"), ("CODE128", "LOT 26", 2.0, "LOT 26")],
    [("DATAMATRIX", "PART 0002", 4.0, "PART 0002"), ("DATAMATRIX", "SN 20261217", 4.0, "SN 20261217")],
    [("EANX", "400638133393", 2.0, "4006381333931")],
    [("CODE39", "QUELO39", 2.0, "QUELO39"), ("CODE39", "PART-7", 2.0, "PART-7")],
    [("QRCODE", "https://example.com/demo/5", 3.0, "https://example.com/demo/5")],
    [("MICROQR", "MICRO6", 5.0, "MICRO6"), ("QRCODE", "QUELO QR 6", 4.0, "QUELO QR 6")],
    [("EANX", "9638507", 2.0, "96385074"), ("EANX", "1234567", 2.0, "12345670")],
    [("C25INTER", "12345670", 2.0, "12345670")],
    [("CODABAR", "A40156B", 2.0, "A40156B"), ("CODABAR", "C31117D", 2.0, "C31117D")],
]
WANTED = 2
SQUARE = ("QRCODE", "MICROQR", "DATAMATRIX")
# Modules high: two bars one above the other fit the small frame.
BAR_HEIGHT = 22


def image_name(index):
    return "demo%02d.bmp" % index


def bitmap(draw, path, background=BACKGROUND):
    subprocess.run(["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "xc:" + background] + draw
                   + ["-type", "Palette", "-compress", "RLE", "BMP3:" + path], check=True)
    data = open(path, "rb").read()
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if data[:2] != b"BM" or (width, height, bits, compression) != (WIDTH, HEIGHT, 8, 1):
        raise SystemExit("%s: not a %dx%d RLE8 bitmap" % (path, WIDTH, HEIGHT))
    return data


def write(path, images, edition):
    with open(path, "w") as out:
        out.write("// Made by datastore/demo/make_demo_images.py.\n\n"
                  '#include "datastore/demo/DemoInspection.h"\n\nnamespace {\n\n')
        for i, data in enumerate(images):
            out.write("const uint8_t kImage%d[] = {" % i)
            for j, byte in enumerate(data):
                out.write(("\n    " if j % 16 == 0 else "") + "0x%02X," % byte)
            out.write("\n};\n\n")
        out.write("} // namespace\n\nconst DemoImage k%sDemoImages[] = {\n" % edition)
        for i in range(len(images)):
            out.write("    {kImage%d, sizeof kImage%d},\n" % (i, i))
        out.write("};\nconst int32_t k%sDemoImageCount = %d;\n" % (edition, len(images)))


def outcome_text(outcomes):
    return "".join(" %s=%s" % (demo, "PASS" if passed else "FAIL")
                   for demo, passed in sorted(outcomes.items()))


def tolv_images(folder, work):
    """The bitmap files and their manifest lines."""
    images = [bitmap(draw, os.path.join(folder, image_name(i))) for i, (draw, _) in enumerate(IMAGES)]
    return images, [image_name(i) + outcome_text(outcomes) for i, (_, outcomes) in enumerate(IMAGES)]


def marq_images(folder, work):
    samples = sample_images()
    images, lines = [], []
    for i, label in enumerate(LABELS):
        codes = [samples.Code(["-b", kind, "-d", data], scale, text,
                              None if kind in SQUARE else BAR_HEIGHT)
                 for kind, data, scale, text in label]
        name = image_name(i)
        draw = samples.label_drawing(name[:-4], codes, WIDTH // 2, work, (WIDTH, HEIGHT), 24, 24)
        images.append(bitmap(draw, os.path.join(folder, name), "gray(100)"))
        lines.append(name + outcome_text({"Barcode": len(codes) == WANTED})
                     + "".join(" " + c.text.encode("latin-1").hex() for c in codes))
    return images, lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--edition", choices=["tolv", "marq"], default="tolv")
    parser.add_argument("--output", required=True)
    parser.add_argument("--keep", help="also leave the bitmap files in this folder")
    parser.add_argument("--manifest", help="list what each image must give its demo")
    args = parser.parse_args()
    draw = tolv_images if args.edition == "tolv" else marq_images
    with tempfile.TemporaryDirectory() as work:
        folder = args.keep or work
        os.makedirs(folder, exist_ok=True)
        images, lines = draw(folder, work)
    write(args.output, images, args.edition.capitalize())
    if args.manifest:
        with open(args.manifest, "w") as out:
            out.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
