#!/usr/bin/env python3
"""Reference for the Intelligent Mail bar sizes, written from the formulas:
low = r x A / 11500 and high = r x B / 9568 (truncated) with (A, B) per state,
size = (area x 70 - low x 70) / (high - low) + 30 in C integer arithmetic
(division truncating toward zero), 999 when high is 0; a size below 30 is too
small, one of 100 or more too large.

Prints one line per case: state reference area low high size small large,
the grades 4 or 0. The references include, for every constant of the
formula, one at which a change of that constant by one changes a limit."""

FACTORS = {0: (630, 2000), 1: (1320, 3875), 2: (1320, 3875), 3: (2010, 5750)}
LOW_DIVISOR = 11500
HIGH_DIVISOR = 9568


def limits(r, a, b, low_divisor=LOW_DIVISOR, high_divisor=HIGH_DIVISOR):
    return r * a // low_divisor, r * b // high_divisor


def c_divide(n, d):
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d > 0) else -q


def size(area, low, high):
    if high == 0:
        return 999
    return c_divide(area * 70 - low * 70, high - low) + 30


def telling_reference(state, which, delta):
    """The least reference at which changing one constant by delta moves a limit."""
    a, b = FACTORS[state]
    for r in range(1, 40000):
        base = limits(r, a, b)
        if which == "A":
            other = limits(r, a + delta, b)
        elif which == "B":
            other = limits(r, a, b + delta)
        elif which == "low divisor":
            other = limits(r, a, b, LOW_DIVISOR + delta)
        else:
            other = limits(r, a, b, HIGH_DIVISOR, HIGH_DIVISOR + delta)
        if other != base:
            return r
    raise SystemExit("no reference tells %s %+d apart" % (which, delta))


def main():
    for state in sorted(FACTORS):
        references = {0, 1, 4, 5, 400, 1150, 598}
        for which in ("A", "B", "low divisor", "high divisor"):
            for delta in (-1, 1):
                references.add(telling_reference(state, which, delta))
        for r in sorted(references):
            low, high = limits(r, *FACTORS[state])
            areas = {0, max(low - 1, 0), low, low + 1, (low + high) // 2, max(high - 1, 0), high,
                     high + 1, high + 1000}
            for area in sorted(areas):
                s = size(area, low, high)
                print(state, r, area, low, high, s, 0 if s < 30 else 4, 0 if s >= 100 else 4)


main()
