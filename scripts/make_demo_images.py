#!/usr/bin/python3
"""Draws the emulator's sample images: 752 x 480 8-bit grey bitmap files
as the sensor's camera would see them, each a label of codes of one
symbology the barcode reader reads (drawn by zint) on a lit surface, and a
few plain parts without codes (drawn by ImageMagick).

    scripts/make_demo_images.py <folder> [--manifest <file>]

The manifest lists what each image holds, one line an image:

    <file name> <code type> <count> <text hex>...

with the Barcode tool's type number of its codes (0 for a part) and the
text each code must read as.
"""
import argparse
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 752, 480

# The Barcode tool's type numbers.
DATA_MATRIX, CODE128, CODE39, CODABAR, I2OF5 = 1, 2, 4, 8, 16
EAN13, EAN8, UPCE, POSTNET, PHARMACODE, IMAIL, QR = 32, 64, 128, 256, 512, 1024, 2048


class Code:
    """One symbol: zint's arguments, the pixels a module and the text it reads as."""

    def __init__(self, args, scale, text, height=None):
        self.args = args
        self.scale = scale
        self.text = text
        self.height = height


def imail(tracking, routing):
    return Code(["-b", "USPS_IMAIL", "-d", tracking + "-" + routing], 4.0,
                "-".join([tracking[:2], tracking[2:5], tracking[5:11], tracking[11:], routing]))


# Name, type and the codes of each label, and the label's centre column when
# it does not stand in the middle. Texts are as the reader reports them: EAN
# and UPC with their check digit, UPC-E as its UPC-A number, GS1-128 without
# its brackets, Postnet with its check digit, Intelligent Mail split 2-3-6-9
# with the routing code. Interleaved 2 of 5, Pharmacode and the postal codes
# stand alone on their labels: a second one beside them is not always read.
SAMPLES = [
    ("code128", CODE128, [Code(["-b", "CODE128", "-d", "QUELO-128"], 2.0, "QUELO-128"),
                          Code(["-b", "CODE128", "-d", "Lot 4711"], 2.0, "Lot 4711")]),
    ("gs1_128", CODE128, [Code(["-b", "GS1_128", "-d", "[01]09501101530008"], 2.0, "0109501101530008"),
                          Code(["-b", "GS1_128", "-d", "[10]A1B2C3"], 2.0, "10A1B2C3")]),
    ("ean13", EAN13, [Code(["-b", "EANX", "-d", "400638133393"], 2.0, "4006381333931"),
                      Code(["-b", "EANX", "-d", "590123412345"], 2.0, "5901234123457")]),
    ("ean8", EAN8, [Code(["-b", "EANX", "-d", "9638507"], 2.0, "96385074"),
                    Code(["-b", "EANX", "-d", "1234567"], 2.0, "12345670")]),
    ("upce", UPCE, [Code(["-b", "UPCE", "-d", "123456"], 2.0, "012345000065"),
                    Code(["-b", "UPCE", "-d", "654321"], 2.0, "065100004327")]),
    ("code39", CODE39, [Code(["-b", "CODE39", "-d", "QUELO39"], 2.0, "QUELO39"),
                        Code(["-b", "CODE39", "-d", "PART-7"], 2.0, "PART-7")]),
    ("codabar", CODABAR, [Code(["-b", "CODABAR", "-d", "A40156B"], 2.0, "A40156B"),
                          Code(["-b", "CODABAR", "-d", "C31117D"], 2.0, "C31117D")]),
    ("i2of5", I2OF5, [Code(["-b", "C25INTER", "-d", "12345670"], 2.0, "12345670")]),
    # The short Pharmacode stands inside one quarter of the search's grid line.
    ("pharmacode", PHARMACODE, [Code(["-b", "PHARMA", "-d", "1234"], 3.0, "1234", height=20)], 290),
    ("postnet", POSTNET, [Code(["-b", "POSTNET", "-d", "987654321"], 2.0, "9876543215")]),
    ("intelligent_mail", IMAIL, [imail("01234567094987654321", "01234567891")]),
    ("qr_code", QR, [Code(["-b", "QRCODE", "-d", "QUELO QR CODE"], 5.0, "QUELO QR CODE"),
                     Code(["-b", "QRCODE", "-d", "https://example.com/part/4711"], 4.0,
                          "https://example.com/part/4711")]),
    ("micro_qr", QR, [Code(["-b", "MICROQR", "-d", "MICRO1"], 6.0, "MICRO1"),
                      Code(["-b", "MICROQR", "-d", "12345678"], 6.0, "12345678")]),
    ("data_matrix", DATA_MATRIX, [Code(["-b", "DATAMATRIX", "-d", "Quelo DM 0001"], 5.0, "Quelo DM 0001"),
                                  Code(["-b", "DATAMATRIX", "-d", "SN 20261215"], 5.0, "SN 20261215")]),
]


def samples():
    """(name, type, codes, the label's centre column) of each sample."""
    return [sample + (WIDTH // 2,) * (4 - len(sample)) for sample in SAMPLES]


# Plain parts: what ImageMagick draws on the surface, in its -draw language.
PARTS = [
    ("part_washer", ["-fill", "gray(225)", "-draw", "circle 376,240 376,95",
                     "-fill", "gray(70)", "-draw", "circle 376,240 376,175"]),
    ("part_bracket", ["-fill", "gray(210)", "-draw", "polygon 160,90 560,90 560,170 300,170 300,400 160,400",
                      "-fill", "gray(70)", "-draw", "circle 230,330 230,300", "-draw", "circle 480,130 480,110"]),
    ("part_cap", ["-fill", "gray(200)", "-draw", "circle 376,240 376,80",
                  "-fill", "gray(235)", "-draw", "circle 376,240 376,120",
                  "-fill", "gray(160)", "-draw", "circle 376,240 376,225"]),
]

SURFACE = ["-size", "%dx%d" % (WIDTH, HEIGHT), "gradient:gray(120)-gray(80)"]
GREY = ["-colorspace", "Gray", "-depth", "8", "pgm:-"]


def run(args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def write_bitmap(path, pgm):
    """An 8-bit bitmap file with a grey palette, rows bottom up (ImageMagick
    writes grey images in 24 bits, and its palette writer is slow)."""
    header = b"P5\n%d %d\n255\n" % (WIDTH, HEIGHT)
    if not pgm.startswith(header) or len(pgm) != len(header) + WIDTH * HEIGHT:
        raise ValueError("unexpected image from ImageMagick")
    pixels = pgm[len(header):]
    offset = 14 + 40 + 256 * 4
    size = offset + WIDTH * HEIGHT  # 752 is a multiple of 4: rows need no padding
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", size, 0, 0, offset))
        out.write(struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, WIDTH * HEIGHT, 2835, 2835, 256, 0))
        out.write(b"".join(bytes((v, v, v, 0)) for v in range(256)))
        for y in reversed(range(HEIGHT)):
            out.write(pixels[y * WIDTH:(y + 1) * WIDTH])


def draw_code(code, path):
    # zint's scale 1 is 2 pixels a module.
    args = ["zint"] + code.args + ["--notext", "--scale=%g" % (code.scale / 2), "-o", path]
    if code.height:
        args.append("--height=%d" % code.height)
    run(args)


def size_of(path):
    return tuple(int(v) for v in run(["identify", "-format", "%w %h", path]).split())


def label_layout(sizes, centre, frame=(WIDTH, HEIGHT), margin=40, gap=40):
    """Where the label and its codes stand: square codes side by side, bars
    one above the other, the label centred on the column and the middle row
    of a frame of that size."""
    frame_width, frame_height = frame
    across = all(w <= 2 * h for w, h in sizes)
    if across:
        width = sum(w for w, _ in sizes) + gap * (len(sizes) - 1) + 2 * margin
        height = max(h for _, h in sizes) + 2 * margin
    else:
        width = max(w for w, _ in sizes) + 2 * margin
        height = sum(h for _, h in sizes) + gap * (len(sizes) - 1) + 2 * margin
    left, top = centre - width // 2, (frame_height - height) // 2
    if left < 0 or left + width > frame_width or height > frame_height:
        raise ValueError("the codes do not fit the frame")
    places, x, y = [], left + margin, top + margin
    for w, h in sizes:
        if across:
            places.append((x, top + (height - h) // 2))
            x += w + gap
        else:
            places.append((left + (width - w) // 2, y))
            y += h + gap
    return (left, top, width, height), places


def label_drawing(name, codes, centre, work, frame=(WIDTH, HEIGHT), margin=40, gap=40):
    """ImageMagick's arguments that draw the label with its codes (drawn by
    zint into the work folder) onto a frame of that size."""
    pieces = []
    for i, code in enumerate(codes):
        path = os.path.join(work, "%s_%d.png" % (name, i))
        draw_code(code, path)
        pieces.append(path)
    (left, top, width, height), places = label_layout([size_of(p) for p in pieces], centre, frame,
                                                      margin, gap)
    args = ["-fill", "gray(250)", "-draw", "roundrectangle %d,%d %d,%d 10,10" % (
        left, top, left + width - 1, top + height - 1)]
    for path, (x, y) in zip(pieces, places):
        args += [path, "-geometry", "+%d+%d" % (x, y), "-composite"]
    # A slight blur: the lens is not perfectly sharp.
    return args + ["-blur", "0x0.5"]


def draw_sample(name, codes, centre, folder, work):
    args = ["convert"] + SURFACE + label_drawing(name, codes, centre, work)
    write_bitmap(os.path.join(folder, name + ".bmp"), run(args + GREY))


def draw_part(name, drawing, folder):
    pgm = run(["convert"] + SURFACE + drawing + ["-blur", "0x0.7"] + GREY)
    write_bitmap(os.path.join(folder, name + ".bmp"), pgm)


def manifest_lines():
    lines = []
    for name, kind, codes, _ in samples():
        texts = " ".join(c.text.encode("latin-1").hex() for c in codes)
        lines.append("%s.bmp %d %d %s" % (name, kind, len(codes), texts))
    lines += ["%s.bmp 0 0" % name for name, _ in PARTS]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--manifest")
    options = parser.parse_args()
    os.makedirs(options.folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = [pool.submit(draw_sample, name, codes, centre, options.folder, work)
                for name, _, codes, centre in samples()]
        jobs += [pool.submit(draw_part, name, drawing, options.folder) for name, drawing in PARTS]
        for job in jobs:
            job.result()
    if options.manifest:
        with open(options.manifest, "w") as out:
            out.write("\n".join(manifest_lines()) + "\n")


if __name__ == "__main__":
    sys.exit(main())
