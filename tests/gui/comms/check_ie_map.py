#!/usr/bin/env python3
"""Checks a QueloIEMap.csv on its own terms, written apart from the program.

    check_ie_map.py FILE PROTOCOL [DEVICE_NAME]

PROTOCOL is DISABLE, MODBUS, EIP, PCCC or PROFINET. Prints "ok <lines>" or
the first fault. Checked: ASCII with CR LF after every line; the header
lines; the fixed part word by word; the customizable lines between their
markers (or after the frame number under PROFINET) tiling the space without
gap or overlap, each as wide as its data type says."""

import re
import sys

FIXED_HEAD = [
    (0, 0, "Coil ACK Bits, 16-bit integer"),
    (1, 1, "Output Coil Bits, 16-bit integer"),
    (2, 3, "Error Code, 32-bit integer"),
    (4, 5, "Inspection Number, 32-bit integer"),
    (6, 7, "Iteration Count, 32-bit integer"),
    (8, 9, "Pass Count, 32-bit integer"),
    (10, 11, "Fail Count, 32-bit integer"),
    (12, 13, "Missed Triggers, 32-bit integer"),
    (14, 15, "Current Inspection Time, Float"),
    (16, 16, "Sensor Specific P/F Coil, 16-bit integer"),
    (17, 29, "reserved"),
    (30, 52, "Inspection Name, 2-Word Length + 40-ASCII chars"),
    (53, 54, "Frame Number, 32-bit integer"),
]
FIXED_TAIL = [
    (167, 170, "reserved"),
    (171, 171, "Command Status, 16-bit integer"),
    (172, 172, "Command Response Int16, 16-bit integer"),
    (173, 174, "Command Response Int32, 32-bit integer"),
    (175, 176, "Command Response Float, Float"),
    (177, 178, "Command Response Length, 32-bit integer"),
    (179, 228, "Command Response Data, 100 Byte Array"),
    (229, 239, "reserved"),
]
SPACE_FIRST, SPACE_LAST = 55, 166
CUSTOM = re.compile(r"^(Area|Blemish|Match|Sort) Sensor \(([1-5])\), ([A-Za-z0-9 ]+), (.+)$")
NAME_TYPE = re.compile(r"^([12])-Word Length \+ 20-ASCII chars$")


class Fault(Exception):
    pass


def numbers(field):
    m = re.fullmatch(r"(\d+)(?:-(\d+))?", field)
    if not m:
        raise Fault("bad number field %r" % field)
    first = int(m.group(1))
    last = int(m.group(2)) if m.group(2) else first
    if last < first:
        raise Fault("range runs backwards: %r" % field)
    return first, last


def words_of(data_type, long_length):
    if data_type == "16-bit integer":
        return 1
    if data_type == "32-bit integer":
        return 2
    m = NAME_TYPE.match(data_type)
    if m:
        # MODBUS and PCCC take either length, as the format screen sets it.
        if long_length is not None and (m.group(1) == "2") != long_length:
            raise Fault("name length words %s disagree with the protocol" % m.group(1))
        return int(m.group(1)) + 10
    raise Fault("unknown data type %r" % data_type)


def check_custom(lines, first_unit, offset, long_length, last_unit):
    """The customizable word lines from first_unit on, contiguous."""
    expected = first_unit
    for line in lines:
        number, rest = line.split(", ", 1)
        m = CUSTOM.match(rest)
        if not m:
            raise Fault("bad customizable line %r" % line)
        first, last = numbers(number)
        width = words_of(m.group(4), long_length)
        if width == 1 and first != last:
            raise Fault("a one-word field prints one number: %r" % line)
        if first != expected + offset:
            raise Fault("gap or overlap at %r (expected %d)" % (line, expected + offset))
        if last - first + 1 != width:
            raise Fault("width of %r is not %d" % (line, width))
        expected += width
    if expected - 1 > last_unit:
        raise Fault("customizable lines run past the space (%d)" % (expected - 1 + offset))


def check_fixed(lines, table, offset):
    if len(lines) != len(table):
        raise Fault("fixed part has %d lines, not %d" % (len(lines), len(table)))
    for line, (first, last, label) in zip(lines, table):
        number = "%d" % (first + offset) if first == last else "%d-%d" % (first + offset,
                                                                          last + offset)
        if line != number + ", " + label:
            raise Fault("fixed line %r is not %r" % (line, number + ", " + label))


def check(path, protocol, device_name):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        raise Fault("the last line does not end in CR LF")
    body = data[:-2].split(b"\r\n")
    for raw in body:
        if b"\r" in raw or b"\n" in raw:
            raise Fault("a bare CR or LF in %r" % raw)
        if any(b < 0x20 or b > 0x7E for b in raw):
            raise Fault("not printable ASCII: %r" % raw)
    lines = [raw.decode("ascii") for raw in body]
    profinet = protocol == "PROFINET"
    long_length = True if protocol in ("PROFINET", "EIP") else None

    head = lines[:4]
    if head[0] != "QueloMaxo Industrial Ethernet Custom Map":
        raise Fault("title line %r" % head[0])
    if not re.fullmatch(r"QueloMaxo firmware version, \d+\.\d+\.\d+", head[1]):
        raise Fault("firmware line %r" % head[1])
    if len(head[2].split(",")) != 2 or not head[2].startswith("Device Name, "):
        raise Fault("device name line %r" % head[2])
    if device_name is not None and head[2] != "Device Name, " + device_name:
        raise Fault("device name %r is not %r" % (head[2], device_name))
    if head[3] != "Industrial Ethernet Protocol, " + protocol:
        raise Fault("protocol line %r" % head[3])
    rest = lines[4:]
    if not profinet:
        m = re.fullmatch(r"Device IP address, (\d+)\.(\d+)\.(\d+)\.(\d+)", rest[0])
        if not m or any(int(g) > 255 for g in m.groups()):
            raise Fault("IP address line %r" % rest[0])
        rest = rest[1:]
    header = "BYTE #, Data Label, Data Type" if profinet else "WORD #, Data Label, Data Type"
    if rest[0] != header:
        raise Fault("column header %r" % rest[0])
    rest = rest[1:]

    if profinet:
        if rest[0] != "0-3, Frame Number, 32-bit integer":
            raise Fault("frame number line %r" % rest[0])
        if any(line.startswith("<") for line in rest):
            raise Fault("markers under PROFINET")
        check_custom_bytes(rest[1:])
        return len(lines)

    offset = 30001 if protocol in ("MODBUS", "PCCC") else 0
    begin = rest.index("<Customizable Space Begin>")
    end = rest.index("<Customizable Space End>")
    check_fixed(rest[:begin], FIXED_HEAD, offset)
    check_custom(rest[begin + 1:end], SPACE_FIRST, offset, long_length, SPACE_LAST)
    check_fixed(rest[end + 1:], FIXED_TAIL, offset)
    return len(lines)


def check_custom_bytes(lines):
    # Bytes from 4 on, two per word, every field with both ends.
    expected = 4
    for line in lines:
        number, rest = line.split(", ", 1)
        m = CUSTOM.match(rest)
        if not m:
            raise Fault("bad customizable line %r" % line)
        first, last = numbers(number)
        width = 2 * words_of(m.group(4), True)
        if first != expected:
            raise Fault("gap or overlap at %r (expected byte %d)" % (line, expected))
        if last - first + 1 != width or "-" not in number:
            raise Fault("bytes of %r are not %d" % (line, width))
        expected += width


def main():
    try:
        count = check(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
    except (Fault, ValueError, IndexError, OSError) as e:
        print("fault: %s" % e)
        return 1
    print("ok %d" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
