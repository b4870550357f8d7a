#pragma once

// A first-generation "CONFIG.CFG" (kind 0x0002) written from the field
// table: every field at its absolute offset, the check value over header
// and record (crc16 from the scripts' prelude). Arguments: the file, then
// changes "w<offset>=<value>" (a 32-bit word), "b<offset>=<value>" (a byte)
// and "cut=<length>".
constexpr const char* kLegacyConfigScript = R"PY(
import struct, sys
out = sys.argv[1]
d = bytearray(23656)
w = lambda off, v: struct.pack_into('<I', d, off, v & 0xFFFFFFFF)
h = lambda off, v: struct.pack_into('<H', d, off, v)
w(0, 0x52380002); w(4, 1); d[16:28] = b'SystemConfig'; w(544, 0xF001)
w(3076, 1); w(3084, 2); d[3088:3088 + 12] = 'LINE 7'.encode('utf-16-le')
w(3232, 1)
w(3240, 0x00050006)                     # internal strobe 2 in its low bits
h(3242, 0x0005)                         # external strobe 1
for off, v in zip((3264, 3268, 3272, 3276), (10, 20, 300, 200)): w(off, v)
for off, v in ((3280, 250), (3284, 2), (3288, 30), (3292, 1), (3296, 3), (3312, 19200),
               (3316, 7), (3320, 2), (3324, 1), (3328, 1), (3332, 2), (3336, 50),
               (3344, 2), (3348, 3), (3352, 60), (3360, 1), (3364, 500), (3372, 1500)):
    w(off, v)
for off, text in ((3696, b','), (3984, b'""'), (4128, b'\r\n')):
    w(off, 1); w(off + 4, len(text)); d[off + 16:off + 16 + len(text)] = text
w(8080, 1); d[8084] = 1; w(8088, 0); d[8212] = 1; d[8213] = 1; w(8216, 3)
w(8344, 0x21); w(8352, 2); w(8356, 1); w(8360, 1); d[8364] = 0; w(8376, 0); w(8380, 0)
w(8396, 12); w(8400, 1); w(8412, 10); d[8424:8436] = b'ABCDEFGHIJKL'
d[22760] = 0b00000101; d[22761] = 0b00000010
cut = len(d)
for change in sys.argv[2:]:
    key, value = change.split('='); value = int(value, 0)
    if key == 'cut': cut = value
    elif key[0] == 'w': w(int(key[1:]), value)
    elif key[0] == 'b': d[int(key[1:])] = value
d = d[:cut]
struct.pack_into('<I', d, 12, len(d) - 3072)
d[8:10] = b'\0\0'; struct.pack_into('<H', d, 8, crc16(d))
open(out, 'wb').write(d)
print('ok')
)PY";

// A first-generation "CONFIG.CFG" of the general-inspection line (model 1):
// the settings, two Locate tools, the Area, Match and Blemish blocks and a
// trained pattern of four edges and one symmetry, each field at its offset
// from the record's start (byte 3072), then the check value over the file.
// Arguments as for kLegacyConfigScript, offsets counted from the record;
// "f<offset>=<value>" writes a float, "wide=<text>" and "narrow=<text>" a
// name of that kind.
constexpr const char* kLegacyTolvConfigScript = R"PY(
import struct, sys
out = sys.argv[1]
R = 3072
d = bytearray(R + 17352)
w = lambda off, v: struct.pack_into('<I', d, R + off, int(v) & 0xFFFFFFFF)
h = lambda off, v: struct.pack_into('<H', d, R + off, v)
f = lambda off, v: struct.pack_into('<f', d, R + off, v)
struct.pack_into('<II', d, 0, 0x52380002, 1); d[16:28] = b'SystemConfig'
struct.pack_into('<I', d, 544, 1)
w(4, 1); w(12, 1); d[R + 16:R + 22] = b'TOLV 3'
w(160, 1); w(164, 200); h(168, 0x0006); h(170, 0x0005); w(176, 40); w(180, 5000); w(188, 1)
for off, v in zip((192, 196, 200, 204), (10, 20, 300, 200)): w(off, v)
for off, v in ((208, 250), (212, 2), (216, 30), (220, 1), (224, 3), (240, 1), (244, 2),
               (248, 50), (252, 2), (256, 3), (260, 60), (264, 1), (272, 1)):
    w(off, v)
# The Locate tools: present, path, relocation, sensitivity, anchor.
for base, y, relocation, sensitivity, anchor in ((1024, 50, 1, 30, (150, 60, 0)),
                                                  (1148, 150, 2, 40, (160, 70, 0))):
    w(base, 1)
    for i, v in enumerate((100, y, 300, y, 20)): f(base + 4 + 4 * i, v)
    w(base + 40, relocation); w(base + 56, sensitivity)
    for i, v in enumerate(anchor): f(base + 60 + 4 * i, v)
# Area: a circle of sizes 40 and 30, intensities, blob areas, count range.
w(1272, 0); w(1276, 4)
for i, v in enumerate((200, 150, 40, 30, 0)): f(1280 + 4 * i, v)
d[R + 1476] = 10; d[R + 1480] = 200; w(1484, 5); w(1488, 5000); w(1492, 1); w(1496, 3)
# Match: the start-up inspection; a rectangle, quality, rotation 10..50.
w(1540, 1); w(1584, 3)
for i, v in enumerate((160, 120, 80, 60, 0)): f(1588 + 4 * i, v)
w(1784, 70); f(1788, 10); f(1792, 50); w(1800, 1); w(1804, 2); f(1808, 250)
P = 1848
w(P, 1); w(P + 4, 1); w(P + 8, 0x10028); w(P + 12, 30); w(P + 16, 80); w(P + 20, 60)
w(P + 24, 4)
for i, v in enumerate((0, 1, 2, 3)): w(P + 28 + 4 * i, v)
w(P + 44, 1)
for i in range(4): struct.pack_into('<hhH', d, R + P + 80 + 6 * i, i + 1, -(i + 1), 0x100 * (i + 1))
f(P + 12080, 5); f(P + 12084, 6); f(P + 12088, 180); w(P + 12092, 90)
# Blemish: an ellipse, edge lengths, sensitivity, count range.
w(17128, 0); w(17132, 5)
for i, v in enumerate((200, 150, 60, 40, 0.5)): f(17136 + 4 * i, v)
w(17332, 10); w(17336, 100); w(17340, 25); w(17344, 0); w(17348, 2)
cut = len(d)
for change in sys.argv[2:]:
    key, value = change.split('=', 1)
    if key == 'wide': w(12, 2); d[R + 16:R + 160] = value.encode('utf-16-le').ljust(144, b'\0')[:144]; continue
    if key == 'narrow': w(12, 1); d[R + 16:R + 160] = value.encode().ljust(144, b'\0')[:144]; continue
    if key == 'cut': cut = int(value); continue
    if key == 'model': struct.pack_into('<I', d, 544, int(value, 0)); continue
    off = int(key[1:])
    if key[0] == 'w': w(off, int(value, 0))
    elif key[0] == 'f': f(off, float(value))
    elif key[0] == 'b': d[R + off] = int(value, 0)
d = d[:cut]
struct.pack_into('<I', d, 12, len(d) - 3072)
d[8:10] = b'\0\0'; struct.pack_into('<H', d, 8, crc16(d))
open(out, 'wb').write(d)
print('ok')
)PY";
