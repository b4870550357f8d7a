#!/usr/bin/python3
"""Makes the corpus of the linear read comparison (bench/LinearReadCompare.cpp):
frames of every symbology the public decoders also read, and Pharmacode, at
1.5, 2 and 3 pixels a module, turned by 0, 5, 15, 30 and 90 degrees, sharp or
blurred and noisy, at positions spread over the frame; and frames without a
code. Drawn by tests/fixtures/linear_frames.py (zint and ImageMagick).

Run: bench/make_linear_corpus.py <folder>
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures"))
import linear_frames  # noqa: E402

SCALES = [0.75, 1, 1.5]
ANGLES = [0, 5, 15, 30, 90]
LOOKS = [("sharp", 0.0, 0.0), ("blurred_noisy", 1.0, 5.0)]


def corpus():
    rng = random.Random(25)
    frames = []
    for name in linear_frames.SYMBOLS:
        for scale in SCALES:
            for angle in ANGLES:
                for look, blur, noise in LOOKS:
                    # Near the middle, where a turned code of any size still fits.
                    x, y = 376 + rng.randint(-40, 40), 240 + rng.randint(-25, 25)
                    frame_name = "%s_s%g_a%d_%s" % (name, 2 * scale, angle, look)
                    frames.append(linear_frames.Frame(frame_name, [linear_frames.Placement(name, scale, x, y, angle)],
                                                      blur=blur, noise=noise, seed=rng.randint(1, 10 ** 6)))
    for k in range(10):
        frames.append(linear_frames.Frame("nothing_%d" % k, [], noise=3.0 + k, seed=k + 1))
    return frames


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_linear_corpus.py <folder>")
    linear_frames.make_frames(corpus(), sys.argv[1])
