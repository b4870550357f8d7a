#!/usr/bin/env python3
"""An independent check value for the program's file records: the register
starts at 0, every data bit (most significant first) is shifted in at the
low end, and 0x8005 is XORed in when the bit shifted out was 1; nothing is
appended.

Reads buffers from the file named on the command line, each a little-endian
u32 length and its bytes, and prints one check value a line in hexadecimal.
When Debian's crcmod is there, each value of two bytes or more is also
checked against its CRC-16 (polynomial 0x8005, no reflection, initial 0) of
all but the last two bytes XORed with those two bytes, which must agree."""
import struct
import sys


def check_value(data):
    register = 0
    for byte in data:
        for bit in range(7, -1, -1):
            top = register >> 15
            register = ((register << 1) | ((byte >> bit) & 1)) & 0xFFFF
            if top:
                register ^= 0x8005
    return register


def main():
    try:
        import crcmod
        augmented = crcmod.mkCrcFun(0x18005, initCrc=0, rev=False, xorOut=0)
    except ImportError:
        augmented = None
    data = open(sys.argv[1], "rb").read()
    position = 0
    while position < len(data):
        (length,) = struct.unpack_from("<I", data, position)
        buffer = data[position + 4:position + 4 + length]
        position += 4 + length
        value = check_value(buffer)
        if augmented is not None and length >= 2:
            expected = augmented(buffer[:-2]) ^ int.from_bytes(buffer[-2:], "big")
            if expected != value:
                sys.exit("crcmod disagrees on a buffer of %d bytes" % length)
        print("%04x" % value)


if __name__ == "__main__":
    main()
