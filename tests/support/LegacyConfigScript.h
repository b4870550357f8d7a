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
