#!/usr/bin/env python3
"""Draws the program's own pictures (button faces, corner buttons, the menu
panel, keys) and writes them as compiled-in 16-bit RGB565 bitmap records.

    make_pictures.py --output Pictures.cpp

The sizes are the ones the layouts are built on; the look is ours. Shapes
are drawn with 4 x 4 samples a pixel, so edges are smoothed.
"""
import argparse
import math

SAMPLES = 4


def rgb565(c):
    r, g, b = (max(0, min(255, int(round(v)))) for v in c)
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.pixels[y][x] = colour

    def gradient(self, x0, y0, x1, y1, top, bottom):
        span = max(1, y1 - y0)
        for y in range(y0, y1 + 1):
            self.fill(x0, y, x1, y, mix(top, bottom, (y - y0) / span))

    def frame(self, x0, y0, x1, y1, upper, lower):
        self.fill(x0, y0, x1, y0, upper)
        self.fill(x0, y0, x0, y1, upper)
        self.fill(x0, y1, x1, y1, lower)
        self.fill(x1, y0, x1, y1, lower)

    def shape(self, inside, colour):
        """Blends colour over every pixel by the share of its samples inside."""
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits:
                    self.pixels[y][x] = mix(self.pixels[y][x], colour, hits / SAMPLES ** 2)

    def stroke(self, points, width, colour):
        segments = list(zip(points, points[1:]))

        def near(px, py):
            for (ax, ay), (bx, by) in segments:
                dx, dy = bx - ax, by - ay
                t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)
                t = max(0.0, min(1.0, t))
                if math.hypot(px - ax - t * dx, py - ay - t * dy) <= width / 2:
                    return True
            return False

        self.shape(near, colour)

    def polygon(self, points, colour):
        def inside(px, py):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit

        self.shape(inside, colour)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda px, py: math.hypot(px - cx, py - cy) <= r, colour)


# The faces.
STEEL_TOP, STEEL_BOTTOM = (96, 116, 146), (38, 52, 78)
STEEL_EDGE, STEEL_LIGHT = (16, 20, 30), (168, 186, 214)
# The on-screen keyboard's keys carry yellow and white labels: dark faces,
# blue while held down, the edge no lighter than the labels allow. The
# passcode pad's keys carry black labels on the white pad: light faces.
# Each: released top and bottom, pressed top and bottom, edge.
KEYBOARD_KEY = ((80, 86, 102), (40, 44, 56), (30, 80, 160), (14, 44, 104), (96, 102, 120))
PAD_KEY = ((226, 226, 232), (170, 172, 182), (170, 172, 182), (226, 226, 232), (60, 62, 70))
BACKSPACE = (255, 110, 100)
GLYPH = (255, 236, 64)
WHITE = (255, 255, 255)
DARK = (24, 24, 24)


def steel(width, height, pressed):
    c = Canvas(width, height)
    if pressed:
        c.gradient(0, 0, width - 1, height - 1, mix(STEEL_BOTTOM, DARK, 0.3), STEEL_TOP)
        c.frame(0, 0, width - 1, height - 1, STEEL_EDGE, STEEL_EDGE)
        c.frame(1, 1, width - 2, height - 2, mix(STEEL_EDGE, STEEL_BOTTOM, 0.5), STEEL_LIGHT)
    else:
        c.gradient(0, 0, width - 1, height - 1, STEEL_TOP, STEEL_BOTTOM)
        c.frame(0, 0, width - 1, height - 1, STEEL_EDGE, STEEL_EDGE)
        c.frame(1, 1, width - 2, height - 2, STEEL_LIGHT, mix(STEEL_EDGE, STEEL_BOTTOM, 0.5))
    return c


def row(width, height, top, bottom, edge):
    c = Canvas(width, height)
    c.gradient(0, 0, width - 1, height - 1, top, bottom)
    c.frame(0, 0, width - 1, height - 1, edge, mix(edge, DARK, 0.6))
    return c


def key(width, height, pressed, faces=KEYBOARD_KEY):
    c = Canvas(width, height)
    top, bottom = faces[2:4] if pressed else faces[0:2]
    c.gradient(0, 0, width - 1, height - 1, top, bottom)
    c.frame(0, 0, width - 1, height - 1, faces[4], faces[4])
    return c


def with_glyph(canvas, draw, pressed):
    """Draws the glyph, a pixel down and right on a pressed face."""
    shift = 1 if pressed else 0
    draw(canvas, shift)
    return canvas


def house(c, s):
    w, h = c.width, c.height
    c.polygon([(w * 0.2 + s, h * 0.5 + s), (w * 0.5 + s, h * 0.2 + s),
               (w * 0.8 + s, h * 0.5 + s)], GLYPH)
    c.polygon([(w * 0.3 + s, h * 0.48 + s), (w * 0.7 + s, h * 0.48 + s),
               (w * 0.7 + s, h * 0.8 + s), (w * 0.3 + s, h * 0.8 + s)], GLYPH)


def question(c, s):
    w, h = c.width, c.height
    arc = [(w * 0.5 + s + w * 0.17 * math.cos(a), h * 0.36 + s - h * 0.15 * math.sin(a))
           for a in [math.pi * (1 - i / 10) for i in range(-2, 13)]]
    c.stroke(arc + [(w * 0.5 + s, h * 0.6 + s)], w * 0.1, GLYPH)
    c.disc(w * 0.5 + s, h * 0.77 + s, w * 0.07, GLYPH)


def check(c, s):
    w, h = c.width, c.height
    c.stroke([(w * 0.22 + s, h * 0.52 + s), (w * 0.42 + s, h * 0.72 + s),
              (w * 0.78 + s, h * 0.28 + s)], w * 0.12, GLYPH)


def cross(c, s):
    w, h = c.width, c.height
    c.stroke([(w * 0.28 + s, h * 0.28 + s), (w * 0.72 + s, h * 0.72 + s)], w * 0.12, GLYPH)
    c.stroke([(w * 0.72 + s, h * 0.28 + s), (w * 0.28 + s, h * 0.72 + s)], w * 0.12, GLYPH)


def arrow(direction, colour):
    def draw(c, s):
        w, h = c.width, c.height
        m = min(w, h) * 0.3
        cx, cy = w / 2 + s, h / 2 + s
        tips = {
            "left": [(cx - m, cy), (cx + m * 0.7, cy - m), (cx + m * 0.7, cy + m)],
            "right": [(cx + m, cy), (cx - m * 0.7, cy - m), (cx - m * 0.7, cy + m)],
            "up": [(cx, cy - m), (cx - m, cy + m * 0.7), (cx + m, cy + m * 0.7)],
            "down": [(cx, cy + m), (cx - m, cy - m * 0.7), (cx + m, cy - m * 0.7)],
        }
        c.polygon(tips[direction], colour)
    return draw


def sign(plus, colour):
    def draw(c, s):
        w, h = c.width, c.height
        c.stroke([(w * 0.25 + s, h / 2 + s), (w * 0.75 + s, h / 2 + s)], w * 0.14, colour)
        if plus:
            c.stroke([(w / 2 + s, h * 0.25 + s), (w / 2 + s, h * 0.75 + s)], w * 0.14, colour)
    return draw


def bin_glyph(c, s):
    w, h = c.width, c.height
    c.stroke([(w * 0.3 + s, h * 0.25 + s), (w * 0.7 + s, h * 0.25 + s)], h * 0.1, GLYPH)
    c.polygon([(w * 0.36 + s, h * 0.35 + s), (w * 0.64 + s, h * 0.35 + s),
               (w * 0.6 + s, h * 0.82 + s), (w * 0.4 + s, h * 0.82 + s)], GLYPH)


def pen_glyph(c, s):
    w, h = c.width, c.height
    c.stroke([(w * 0.36 + s, h * 0.8 + s), (w * 0.64 + s, h * 0.2 + s)], h * 0.16, GLYPH)


def lens_glyph(c, s):
    w, h = c.width, c.height
    c.disc(w * 0.5 + s, h * 0.5 + s, w * 0.3, GLYPH)
    c.disc(w * 0.5 + s, h * 0.5 + s, w * 0.14, DARK)


def lines_glyph(c, s):
    w, h = c.width, c.height
    for y in (0.3, 0.5, 0.7):
        c.stroke([(w * 0.25 + s, h * y + s), (w * 0.75 + s, h * y + s)], h * 0.08, GLYPH)


def frame_glyph(c, s):
    """The image with its regions marked."""
    w, h = c.width, c.height
    c.fill(int(w * 0.22) + s, int(h * 0.28) + s, int(w * 0.78) + s, int(h * 0.72) + s, GLYPH)
    c.fill(int(w * 0.34) + s, int(h * 0.40) + s, int(w * 0.66) + s, int(h * 0.60) + s, DARK)
    c.fill(int(w * 0.42) + s, int(h * 0.46) + s, int(w * 0.58) + s, int(h * 0.54) + s, GLYPH)


def plain_glyph(c, s):
    """The image alone."""
    w, h = c.width, c.height
    c.fill(int(w * 0.22) + s, int(h * 0.28) + s, int(w * 0.78) + s, int(h * 0.72) + s, GLYPH)


def bars_glyph(c, s):
    """The statistics."""
    w, h = c.width, c.height
    for i, top in enumerate((0.55, 0.3, 0.45)):
        x = w * (0.25 + 0.18 * i)
        c.fill(int(x) + s, int(h * top) + s, int(x + w * 0.12) + s, int(h * 0.75) + s, GLYPH)


def ellipse_glyph(c, s):
    w, h = c.width, c.height
    c.disc(w * 0.5 + s, h * 0.5 + s, w * 0.28, GLYPH)
    c.disc(w * 0.5 + s, h * 0.5 + s, w * 0.18, DARK)


def oval_glyph(c, s):
    w, h = c.width, c.height
    cx, cy = w * 0.5 + s, h * 0.5 + s
    c.shape(lambda px, py: ((px - cx) / (w * 0.34)) ** 2 + ((py - cy) / (h * 0.22)) ** 2 <= 1, GLYPH)
    c.shape(lambda px, py: ((px - cx) / (w * 0.22)) ** 2 + ((py - cy) / (h * 0.11)) ** 2 <= 1, DARK)


def square_glyph(c, s):
    w, h = c.width, c.height
    c.fill(int(w * 0.22) + s, int(h * 0.22) + s, int(w * 0.78) + s, int(h * 0.78) + s, GLYPH)
    c.fill(int(w * 0.34) + s, int(h * 0.34) + s, int(w * 0.66) + s, int(h * 0.66) + s, DARK)


def sort_name_glyph(c, s):
    """An "A" over three lines: the list by name."""
    w, h = c.width, c.height
    c.stroke([(w * 0.3 + s, h * 0.55 + s), (w * 0.5 + s, h * 0.15 + s),
              (w * 0.7 + s, h * 0.55 + s)], w * 0.08, GLYPH)
    c.stroke([(w * 0.38 + s, h * 0.4 + s), (w * 0.62 + s, h * 0.4 + s)], w * 0.07, GLYPH)
    for y in (0.68, 0.8):
        c.stroke([(w * 0.25 + s, h * y + s), (w * 0.75 + s, h * y + s)], h * 0.06, GLYPH)


def sort_slot_glyph(c, s):
    """A "1" over three lines: the list by ID."""
    w, h = c.width, c.height
    c.stroke([(w * 0.42 + s, h * 0.25 + s), (w * 0.52 + s, h * 0.15 + s),
              (w * 0.52 + s, h * 0.55 + s)], w * 0.08, GLYPH)
    for y in (0.68, 0.8):
        c.stroke([(w * 0.25 + s, h * y + s), (w * 0.75 + s, h * y + s)], h * 0.06, GLYPH)


def list_handle(height, state):
    """The yellow button at a list row's end; its arrow says which row is open."""
    c = row(35, height, (240, 208, 32), (170, 140, 10), (250, 230, 120))
    if state == "open":
        arrow("up", DARK)(c, 0)
    elif state == "closed":
        arrow("down", DARK)(c, 0)
    return c


def menu_panel():
    c = Canvas(220, 195, (24, 24, 24))
    c.gradient(2, 2, 217, 37, (58, 74, 104), (30, 40, 60))
    c.frame(0, 0, 219, 194, STEEL_LIGHT, STEEL_EDGE)
    c.frame(1, 1, 218, 193, STEEL_TOP, STEEL_BOTTOM)
    return c


def status_icon(colour, draw):
    # The face takes the 27 left columns: at 320 pixels of width the
    # inspection-name button begins 28 columns right of the icon's left edge.
    face = Canvas(27, 33)
    face.disc(13, 16.5, 12.5, colour)
    draw(face, 0)
    c = Canvas(33, 33)
    for y in range(c.height):
        c.pixels[y][:face.width] = face.pixels[y]
    return c


# The status bar's icons: pass, and a colour for each kind of failure.
STATUS_ICONS = [
    ("kStatusPassIcon", (24, 150, 40), check),
    ("kStatusFailIcon", (150, 20, 20), cross),
    ("kStatusType1Icon", (210, 30, 30), cross),
    ("kStatusType2Icon", (220, 110, 20), cross),
    ("kStatusType3Icon", (200, 160, 0), cross),
    ("kStatusType4Icon", (190, 30, 140), cross),
    ("kStatusType5Icon", (120, 40, 170), cross),
    ("kStatusType7Icon", (130, 80, 40), cross),
    ("kSensorBusyIcon", (30, 80, 180), lines_glyph),
]


def table_glyph(plus):
    """A small table with a sign: collapse (-) or expand (+) its first column."""
    def draw(c, s):
        w, h = c.width, c.height
        x0, y0, x1, y1 = int(w * 0.16) + s, int(h * 0.22) + s, int(w * 0.84) + s, int(h * 0.78) + s
        c.frame(x0, y0, x1, y1, GLYPH, GLYPH)
        for y in (0.41, 0.6):
            c.fill(x0, int(h * y) + s, x1, int(h * y) + s, GLYPH)
        c.fill(int(w * 0.42) + s, y0, int(w * 0.42) + s, y1, GLYPH)
        c.disc(w * 0.3 + s, h * 0.5 + s, w * 0.17, (200, 40, 40) if not plus else (40, 150, 60))
        c.stroke([(w * 0.2 + s, h * 0.5 + s), (w * 0.4 + s, h * 0.5 + s)], w * 0.07, (255, 255, 255))
        if plus:
            c.stroke([(w * 0.3 + s, h * 0.4 + s), (w * 0.3 + s, h * 0.6 + s)], w * 0.07,
                     (255, 255, 255))
    return draw


def log_arrow(direction, colour):
    """An 18 x 18 arrow of the channel log: up for a request, down for a response."""
    c = Canvas(18, 18)
    w = 18
    tips = {"up": [(9, 1), (2, 9), (6.5, 9), (6.5, 17), (11.5, 17), (11.5, 9), (16, 9)],
            "down": [(9, 17), (2, 9), (6.5, 9), (6.5, 1), (11.5, 1), (11.5, 9), (16, 9)]}
    c.polygon([(x * w / 18, y) for x, y in tips[direction]], colour)
    return c


def ball(colour):
    c = Canvas(16, 16)
    c.disc(8, 8, 7, colour)
    c.disc(6, 6, 2.5, mix(colour, (255, 255, 255), 0.5))
    return c


def hourglass():
    c = Canvas(18, 18)
    sand = (230, 200, 90)
    c.fill(3, 1, 14, 2, GLYPH)
    c.fill(3, 15, 14, 16, GLYPH)
    c.polygon([(4, 3), (13, 3), (9, 9), (8, 9)], sand)
    c.polygon([(8, 9), (9, 9), (13, 14), (4, 14)], mix(sand, DARK, 0.3))
    return c


STAT_GROUND = (24, 24, 24)
STAT_WHITE = (255, 255, 255)


def stat_icon(draw):
    c = Canvas(14, 14, STAT_GROUND)
    draw(c)
    return c


def stat_bar(c):
    c.fill(2, 6, 11, 7, STAT_WHITE)


def stat_cross(c):
    stat_bar(c)
    c.fill(6, 2, 7, 11, STAT_WHITE)


def stat_not_equal(c):
    c.fill(2, 4, 11, 5, STAT_WHITE)
    c.fill(2, 8, 11, 9, STAT_WHITE)
    c.stroke([(10, 1), (4, 13)], 1.5, STAT_WHITE)


def stat_clock(c):
    c.disc(7, 7, 6.5, STAT_WHITE)
    c.disc(7, 7, 5, STAT_GROUND)
    c.fill(7, 3, 7, 7, STAT_WHITE)
    c.fill(7, 7, 10, 7, STAT_WHITE)


STAT_ICONS = [
    ("kStatExpandedIcon", stat_bar),
    ("kStatCollapsedIcon", stat_cross),
    ("kStatTooHighIcon", lambda c: c.polygon([(7, 1), (1, 12), (13, 12)], (230, 60, 60))),
    ("kStatTooLowIcon", lambda c: c.polygon([(7, 13), (1, 2), (13, 2)], (230, 60, 60))),
    ("kStatNotEqualIcon", stat_not_equal),
    ("kStatClockIcon", stat_clock),
]


def stat_arrow(face, glyph):
    c = Canvas(20, 19, face)
    c.polygon([(14, 9.5), (7, 3.5), (7, 15.5)], glyph)
    return c


def module_symbol(plugged):
    """A PROFINET subslot: an empty socket, or a submodule plugged into it."""
    c = Canvas(36, 36)
    c.frame(2, 2, 33, 33, (120, 124, 136), (60, 62, 70))
    if plugged:
        c.gradient(6, 6, 29, 29, (60, 190, 90), (20, 110, 40))
        c.fill(10, 12, 25, 14, (220, 240, 220))
        c.fill(10, 21, 25, 23, (220, 240, 220))
    else:
        for x in range(6, 30, 4):
            c.fill(x, 17, x + 1, 18, (90, 94, 104))
    return c


def dialog_body():
    c = Canvas(300, 236, (24, 26, 32))
    c.frame(0, 0, 299, 235, (150, 154, 168), (70, 72, 80))
    c.frame(1, 1, 298, 234, (110, 114, 128), (50, 52, 60))
    return c


def calibration_marker():
    c = Canvas(30, 30)
    c.disc(15, 15, 13, (184, 0, 0))
    c.fill(14, 3, 15, 26, (255, 255, 255))
    c.fill(3, 14, 26, 15, (255, 255, 255))
    return c


def double_arrow(direction, colour):
    """Two arrows one behind the other ("<<" or ">>")."""
    def draw(c, s):
        w, h = c.width, c.height
        m = min(w, h) * 0.22
        sign = -1 if direction == "left" else 1
        for dx in (-m * 0.6, m * 0.6):
            cx, cy = w / 2 + s + dx, h / 2 + s
            c.polygon([(cx + sign * m, cy), (cx - sign * m * 0.7, cy - m),
                       (cx - sign * m * 0.7, cy + m)], colour)
    return draw


def grey(width, height, pressed):
    c = Canvas(width, height)
    top, bottom = ((120, 120, 120), (176, 176, 176)) if pressed else ((176, 176, 176), (120, 120, 120))
    c.gradient(0, 0, width - 1, height - 1, top, bottom)
    c.frame(0, 0, width - 1, height - 1, (90, 90, 90), (90, 90, 90))
    return c


def pair(name, make, draw=None):
    """A released and a pressed picture."""
    out = []
    for suffix, pressed in (("", False), ("Pressed", True)):
        def build(pressed=pressed):
            c = make(pressed)
            return with_glyph(c, draw, pressed) if draw else c
        out.append((name + suffix, build))
    return out


def program_icon(colour, maxo):
    """A lens on the GUI's dark grey: the edition's colour as its ring, a
    bright pupil for the Maxo board."""
    c = Canvas(32, 32, (24, 24, 28))
    c.disc(16, 16, 15, colour)
    c.disc(16, 16, 10, (24, 24, 28))
    c.disc(16, 16, 5, (250, 250, 250) if maxo else mix(colour, (24, 24, 28), 0.4))
    return c


PROGRAM_ICONS = [
    ("kMaxoMarqProgramIcon", (255, 220, 0), True),
    ("kMarqProgramIcon", (255, 220, 0), False),
    ("kMaxoTolvProgramIcon", (0, 190, 200), True),
    ("kTolvProgramIcon", (0, 190, 200), False),
]

PICTURES = (
    pair("kStandardButton", lambda p: steel(95, 35, p))
    + pair("kWideButton", lambda p: steel(188, 35, p))
    + [("kRowButton", lambda: row(188, 35, (62, 64, 76), (34, 36, 44), (110, 114, 130))),
       ("kRowButtonPressed", lambda: row(188, 35, (20, 70, 150), (10, 40, 96), (120, 160, 230))),
       ("kRowButtonHighlighted",
        lambda: row(188, 35, (96, 84, 24), (56, 48, 12), (200, 180, 80))),
       ("kRowButtonDisabled", lambda: row(188, 35, (54, 54, 54), (46, 46, 46), (80, 80, 80)))]
    + pair("kHomeButton", lambda p: steel(32, 32, p), house)
    + pair("kHelpButton", lambda p: steel(32, 32, p), question)
    + pair("kDoneButton", lambda p: steel(32, 32, p), check)
    + pair("kCloseButton", lambda p: steel(32, 32, p), cross)
    + pair("kBackButton", lambda p: steel(32, 32, p), arrow("left", GLYPH))
    + pair("kMenuButton", lambda p: steel(32, 32, p), lines_glyph)
    + [("kMenuPanel", menu_panel)]
    + pair("kInspectionMenuButton", lambda p: steel(44, 44, p), check)
    + pair("kImagerMenuButton", lambda p: steel(44, 44, p), lens_glyph)
    + pair("kLogsMenuButton", lambda p: steel(44, 44, p), lines_glyph)
    + pair("kSystemMenuButton", lambda p: steel(44, 44, p), sign(True, GLYPH))
    + pair("kKeyboardKey", lambda p: key(24, 27, p))
    + pair("kCursorLeftKey", lambda p: key(24, 27, p), arrow("left", GLYPH))
    + pair("kCursorRightKey", lambda p: key(24, 27, p), arrow("right", GLYPH))
    + pair("kPageKey", lambda p: key(63, 25, p))
    + pair("kCaseKey", lambda p: key(40, 25, p))
    + pair("kDigitKey", lambda p: key(50, 50, p, PAD_KEY))
    + pair("kClearKey", lambda p: key(95, 25, p, PAD_KEY))
    + pair("kBackspaceKey", lambda p: key(24, 27, p), arrow("left", BACKSPACE))
    + pair("kSpaceKey", lambda p: key(24, 27, p), sign(False, GLYPH))
    + pair("kSliderDecrease", lambda p: steel(25, 25, p), sign(False, GLYPH))
    + pair("kSliderIncrease", lambda p: steel(25, 25, p), sign(True, GLYPH))
    + pair("kStepDownButton", lambda p: steel(47, 41, p), arrow("down", GLYPH))
    + pair("kStepUpButton", lambda p: steel(47, 41, p), arrow("up", GLYPH))
    + [("kListRow", lambda: row(272, 25, (62, 64, 76), (34, 36, 44), (110, 114, 130))),
       ("kListRowPressed", lambda: row(272, 25, (20, 70, 150), (10, 40, 96), (120, 160, 230))),
       ("kListHandleClosed", lambda: list_handle(25, "closed")),
       ("kListHandleOpen", lambda: list_handle(25, "open")),
       ("kListHandleOther", lambda: list_handle(26, "other"))]
    + pair("kListDeleteButton", lambda p: steel(35, 20, p), bin_glyph)
    + pair("kListRenameButton", lambda p: steel(35, 20, p), pen_glyph)
    + pair("kListDownButton", lambda p: steel(35, 20, p), arrow("down", GLYPH))
    + pair("kListUpButton", lambda p: steel(35, 20, p), arrow("up", GLYPH))
    + pair("kDisplayAnnotatedButton", lambda p: steel(32, 32, p), frame_glyph)
    + pair("kDisplayPlainButton", lambda p: steel(32, 32, p), plain_glyph)
    + pair("kDisplayStatisticsButton", lambda p: steel(32, 32, p), bars_glyph)
    + pair("kTriggerButton", lambda p: steel(32, 32, p), arrow("right", GLYPH))
    + pair("kZoomInButton", lambda p: steel(32, 32, p), sign(True, GLYPH))
    + pair("kZoomOutButton", lambda p: steel(32, 32, p), sign(False, GLYPH))
    + pair("kAddMaskButton", lambda p: steel(32, 32, p), sign(True, (60, 120, 230)))
    + pair("kDeleteMaskButton", lambda p: steel(32, 32, p), bin_glyph)
    + pair("kShapeButton", lambda p: steel(32, 32, p), ellipse_glyph)
    + pair("kShapeRectangleButton", lambda p: steel(32, 32, p), square_glyph)
    + pair("kShapeEllipseButton", lambda p: steel(32, 32, p), oval_glyph)
    + pair("kToolButton", lambda p: steel(188, 33, p))
    + pair("kArrowButton", lambda p: steel(25, 25, p), arrow("right", GLYPH))
    + [(name, lambda colour=colour, draw=draw: status_icon(colour, draw))
       for name, colour, draw in STATUS_ICONS]
    # The log viewers: the time-column button, the channel log's icons, its
    # detail button and the detail view's step buttons.
    + pair("kTableCollapseButton", lambda p: steel(32, 32, p), table_glyph(False))
    + pair("kTableExpandButton", lambda p: steel(32, 32, p), table_glyph(True))
    + [("kLogRedUpArrow", lambda: log_arrow("up", (220, 30, 30))),
       ("kLogGreenUpArrow", lambda: log_arrow("up", (40, 200, 60))),
       ("kLogYellowUpArrow", lambda: log_arrow("up", (240, 220, 40))),
       ("kLogRedDownArrow", lambda: log_arrow("down", (220, 30, 30))),
       ("kLogGreenDownArrow", lambda: log_arrow("down", (40, 200, 60))),
       ("kLogYellowDownArrow", lambda: log_arrow("down", (240, 220, 40))),
       ("kLogLightGreenBall", lambda: ball((120, 230, 120))),
       ("kLogDarkGreenBall", lambda: ball((20, 110, 30))),
       ("kLogHourglass", hourglass)]
    + pair("kLogDetailButton", lambda p: steel(20, 19, p), arrow("right", GLYPH))
    + pair("kLogPreviousButton", lambda p: steel(40, 32, p), arrow("left", GLYPH))
    + pair("kLogNextButton", lambda p: steel(40, 32, p), arrow("right", GLYPH))
    # The stored-inspection screens: the name editor's pen, the list's order.
    + pair("kPenButton", lambda p: steel(25, 25, p), pen_glyph)
    + pair("kSortByNameButton", lambda p: steel(32, 32, p), sort_name_glyph)
    + pair("kSortBySlotButton", lambda p: steel(32, 32, p), sort_slot_glyph)

    # The statistics pages: the previous-page arrow, the table's 14 x 14
    # icons and its 20 x 19 row arrow.
    + pair("kPagePreviousButton", lambda p: steel(25, 25, p), arrow("left", GLYPH))
    + [(name, lambda draw=draw: stat_icon(draw)) for name, draw in STAT_ICONS]
    + [("kStatArrowButton", lambda: stat_arrow((255, 255, 0), (0, 0, 0))),
       ("kStatArrowButtonPressed", lambda: stat_arrow((255, 150, 0), (255, 110, 0)))]

    # The PROFINET module map: its two cell symbols and its dialog's body.
    + [("kModuleEmptySymbol", lambda: module_symbol(False)),
       ("kModulePluggedSymbol", lambda: module_symbol(True)),
       ("kModuleDialogBody", dialog_body)]

    # The touch calibration's marker.
    + [("kCalibrationMarker", calibration_marker)]

    # The four programs' window icons.
    + [(name, lambda colour=colour, maxo=maxo: program_icon(colour, maxo))
       for name, colour, maxo in PROGRAM_ICONS]

    # The log view's navigation bar: its double arrows, red on grey.
    + pair("kLogNavFastPrevious", lambda p: grey(25, 25, p), double_arrow("left", (200, 0, 0)))
    + pair("kLogNavFastNext", lambda p: grey(25, 25, p), double_arrow("right", (200, 0, 0)))
)


def write(path):
    with open(path, "w") as out:
        out.write("// Made by shell/screen/pictures/make_pictures.py.\n\n"
                  '#include "shell/screen/Pictures.h"\n\n#include <cstdint>\n\nnamespace {\n\n')
        records = []
        for name, build in PICTURES:
            c = build()
            words = [rgb565(p) for line in c.pixels for p in line]
            out.write("uint16_t %sPixels[] = {" % name[1:])
            for i, w in enumerate(words):
                out.write(("\n    " if i % 16 == 0 else "") + "0x%04X," % w)
            out.write("\n};\n\n")
            records.append((name, c.width, c.height))
        out.write("} // namespace\n\n")
        for name, w, h in records:
            out.write("const PegBitmap %s = {0, 16, %d, %d, 0, reinterpret_cast<uint8_t*>(%sPixels)};\n"
                      % (name, w, h, name[1:]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    write(parser.parse_args().output)


if __name__ == "__main__":
    main()
