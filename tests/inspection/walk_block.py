#!/usr/bin/env python3
"""Walks a binary component block with python's struct, independently of the
program: prints the header's component count, then one line per component
(tool, type, item, sub-index, payload length, element size, payload in hex).
Exits 1 when a fill byte is wrong or the walk does not end exactly at the
end of the file."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
_, zero, count, fill = struct.unpack_from(">IHH4s", data, 0)
if zero != 0 or fill != b"\xff" * 4:
    sys.exit("bad block header")
print("count", count)
position = 12
while position < len(data):
    tool, kind, item, sub, length, size, fill = struct.unpack_from(">BBBBIH6s", data, position)
    if fill != b"\xff" * 6:
        sys.exit("bad component header at %d" % position)
    payload = data[position + 16:position + 16 + length]
    if len(payload) != length:
        sys.exit("component at %d runs past the end" % position)
    print(tool, kind, item, sub, length, size, payload.hex())
    position += 16 + length
