#!/usr/bin/env python3
"""Checks a QueloProfinetMap.csv on its own terms, written apart from the program.

    check_profinet_map.py FILE LINE [DEVICE_NAME]

LINE is "barcode" (a barcode-line model), "other" (another model of the
barcode-reader edition) or "tolv" (the general-inspection edition). Prints
"ok <lines>" or the first fault. Checked: printable ASCII with CR LF after
every line; the six header lines; each module line and its submodule lines
in order, with the module's ident and slot, each submodule's ident matching
its size, its subslot and its fixed sizes; the input and output sums within
the 1440-byte budget of each direction."""

import re
import sys

HEADER = [
    "QueloMaxo Industrial Ethernet PROFINET Module Map",
    None,  # firmware version
    None,  # device name
    "MAC address, Unknown",
    "-" * 54,
    "Module Name, SubModule Name, Ident, Slot#, Sub-Slot#, Controller Input Size(byte), "
    "Controller Output Size(byte)",
]
BUDGET = 1440
MODULE = re.compile(r"^([A-Za-z ]+), ,0x([0-9A-F]{2,}), (\d+)$")
SUBMODULE = re.compile(r"^,([^,]+), 0x([0-9A-F]{2,}), (\d+), (\d+), (\d+), (\d+)$")

MARQ_SENSOR_OUTPUT = {16: 0x19, 32: 0x20, 64: 0x21, 128: 0x22, 256: 0x23, 512: 0x24, 1024: 0x25}
TOLV_SENSOR_OUTPUT = {200: 0x27, 16: 0x28, 32: 0x29, 64: 0x30, 128: 0x31, 256: 0x32, 512: 0x33,
                      1024: 0x34}
MARQ_CONTROL = {16: 0x04, 32: 0x05, 64: 0x06, 128: 0x07, 256: 0x08, 512: 0x09, 1024: 0x10}
REQUEST = {0: 0x12, 32: 0x13, 64: 0x14, 128: 0x15}
RESPONSE = {0: 0x50, 32: 0x51, 64: 0x52, 128: 0x53}


class Fault(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Fault(message)


def sized(table, size, what):
    expect(size in table, "%s has no ident for %d bytes" % (what, size))
    return table[size]


# Each submodule: (ident, input, output) -> the ident its sizes call for.
def inspection_result(line, i, o):
    expect((i, o) == (30, 0), "Inspection Result sizes %d/%d" % (i, o))
    return 0x101 if line == "tolv" else 0x102


def device_control(line, i, o):
    expect((i, o) == (6, 6), "Device Control sizes %d/%d" % (i, o))
    return 0x01 if line == "tolv" else 0x02


def sensor_output(line, i, o):
    expect(o == 0, "Sensor Output has output bytes")
    if line == "tolv":
        return sized(TOLV_SENSOR_OUTPUT, i - 4, "Sensor Output")
    if i == 408:
        return 0x26
    return sized(MARQ_SENSOR_OUTPUT, i - 16, "Sensor Output")


def marq_control(line, i, o):
    expect(i == 6, "Marq Compare Control input %d" % i)
    return sized(MARQ_CONTROL, o - 8, "Marq Compare Control")


def request(line, i, o):
    expect(i == 0, "Command Channel Request has input bytes")
    return sized(REQUEST, o - 18, "Command Channel Request")


def response(line, i, o):
    expect(o == 0, "Command Channel Response has output bytes")
    return sized(RESPONSE, i - 18, "Command Channel Response")


def modules(line):
    barcode = line == "barcode"
    out = [
        ("Device Control and Status Module", 0x11 if barcode else 0x10, 1,
         [("Inspection Result", 1, inspection_result), ("Device Control", 2, device_control)]),
        ("Sensor Output Module", 0x41 if barcode else 0x40, 2,
         [("Sensor Output", 1, sensor_output)]),
    ]
    if barcode:
        out.append(("Marq Control", 0x20, 3, [("Marq Compare Control", 1, marq_control)]))
    out.append(("Command Channel", 0x30, 4 if barcode else 3,
                [("Command Channel Request", 1, request), ("Command Channel Response", 2, response)]))
    return out


def lines_of(data):
    expect(data.endswith(b"\r\n"), "the last line has no CR LF")
    for b in data:
        expect(b in (13, 10) or 0x20 <= b <= 0x7E, "byte 0x%02X is not printable ASCII" % b)
    text = data.decode("ascii")
    lines = text[:-2].split("\r\n")
    for n, l in enumerate(lines, 1):
        expect("\r" not in l and "\n" not in l, "line %d has a bare CR or LF" % n)
    return lines


def check(path, line, name):
    lines = lines_of(open(path, "rb").read())
    expect(len(lines) >= 6, "only %d lines" % len(lines))
    for n, want in enumerate(HEADER):
        if want is not None:
            expect(lines[n] == want, "header line %d is %r" % (n + 1, lines[n]))
    expect(re.fullmatch(r"QueloMaxo firmware version, [^,]+", lines[1]), "bad firmware line")
    m = re.fullmatch(r"Device Name, ([^,]*)", lines[2])
    expect(m, "bad device name line %r" % lines[2])
    if name is not None:
        expect(m.group(1) == name, "device name %r, not %r" % (m.group(1), name))

    table = modules(line)
    rest = lines[6:]
    at = 0
    position = 0
    totals = [0, 0]
    while at < len(rest):
        # Every module but the first of the table follows a blank line.
        blank = rest[at] == ""
        if blank:
            at += 1
            expect(at < len(rest), "the file ends in a blank line")
        m = MODULE.match(rest[at])
        expect(m, "bad module line %r" % rest[at])
        names = [t[0] for t in table]
        expect(m.group(1) in names[position:], "module %r out of order" % m.group(1))
        position = names.index(m.group(1))
        expect(blank == (position > 0), "blank line before %s: %s" % (m.group(1), blank))
        module_name, ident, slot, submodules = table[position]
        position += 1
        expect(int(m.group(2), 16) == ident, "%s ident 0x%s" % (module_name, m.group(2)))
        expect(int(m.group(3)) == slot, "%s slot %s" % (module_name, m.group(3)))
        at += 1
        seen = 0
        sub_position = 0
        while at < len(rest) and rest[at] != "":
            s = SUBMODULE.match(rest[at])
            expect(s, "bad submodule line %r" % rest[at])
            sub_names = [t[0] for t in submodules]
            expect(s.group(1) in sub_names[sub_position:],
                   "submodule %r out of place in %s" % (s.group(1), module_name))
            sub_position = sub_names.index(s.group(1))
            sub_name, subslot, rule = submodules[sub_position]
            sub_position += 1
            i, o = int(s.group(5)), int(s.group(6))
            expect(int(s.group(2), 16) == rule(line, i, o),
                   "%s ident 0x%s for its size" % (sub_name, s.group(2)))
            expect(int(s.group(3)) == slot, "%s slot %s" % (sub_name, s.group(3)))
            expect(int(s.group(4)) == subslot, "%s subslot %s" % (sub_name, s.group(4)))
            totals[0] += i
            totals[1] += o
            seen += 1
            at += 1
        expect(seen > 0, "%s has no submodule" % module_name)
    expect(totals[0] <= BUDGET and totals[1] <= BUDGET, "sizes %d/%d over the budget" % tuple(totals))
    return len(lines)


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in ("barcode", "other", "tolv"):
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    try:
        print("ok %d" % check(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None))
    except Fault as fault:
        print("fault: %s" % fault)
    return 0


if __name__ == "__main__":
    sys.exit(main())
