#!/usr/bin/python3
"""Makes the corpus of the postal read comparison (bench/PostalReadCompare.cpp):
Postnet and Intelligent Mail symbols as a sensor sees them, 752 x 480 grey,
at zint's scale 1 (Intelligent Mail bars 16 pixels high, 2 pixels wide), 30 a
symbology: 10 clean, 10 blurred (0.4 to 1.0 pixels) with Gaussian noise, and
10 turned by up to 8 degrees, blurred, noisy and of low contrast (bars 40 to
90 on 150 to 200); each with data of its own, at a place of its own; 10
frames without a code, and 4 with a code of another kind than the one looked
for. Drawn by tests/fixtures/linear_frames.py (zint and
ImageMagick).

Run: bench/make_postal_corpus.py <folder> [frames a look] [seed]
     (a larger sweep of another seed tells a mend from a fit to these frames)
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures"))
import linear_frames  # noqa: E402
import make_linear_fixtures as fixtures  # noqa: E402

NOTHING = 10


def postnet_symbol(rng, name):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.choice([5, 9, 11])))
    check = str((10 - sum(map(int, digits)) % 10) % 10)
    return linear_frames.Symbol(name, ["-b", "POSTNET", "-d", digits], fixtures.POSTNET, fixtures.POSTNET,
                                digits + check)


def imail_symbol(rng, name):
    tracking = "%d%d" % (rng.randint(0, 9), rng.randint(0, 4)) + "".join(rng.choice("0123456789")
                                                                         for _ in range(18))
    routing = "".join(rng.choice("0123456789") for _ in range(rng.choice([0, 5, 9, 11])))
    data = tracking + ("-" + routing if routing else "")
    return linear_frames.Symbol(name, ["-b", "USPS_IMAIL", "-d", data], fixtures.INTELLIGENT_MAIL,
                                fixtures.INTELLIGENT_MAIL, fixtures.imb_text(tracking, routing))


def look(rng, kind):
    """Blur, noise, angle, bar grey and space grey of one frame."""
    if kind == "clean":
        return 0.0, 0.0, 0.0, 0, linear_frames.WHITE
    if kind == "blurred":
        return rng.uniform(0.4, 1.0), rng.uniform(2.0, 8.0), 0.0, 0, linear_frames.WHITE
    angle = rng.choice([-1, 1]) * rng.uniform(1.0, 8.0)
    return rng.uniform(0.4, 1.0), rng.uniform(2.0, 8.0), angle, rng.randint(40, 90), rng.randint(150, 200)


def corpus(per_look=10, seed=68):
    rng = random.Random(seed)
    frames = []
    for kind_name, make_symbol in [("postnet", postnet_symbol), ("imail", imail_symbol)]:
        for kind in ["clean", "blurred", "turned_low_contrast"]:
            for k in range(per_look):
                name = "%s_%s_%d" % (kind_name, kind, k)
                linear_frames.SYMBOLS[name] = make_symbol(rng, name)
                blur, noise, angle, bar, space = look(rng, kind)
                x, y = rng.randint(170, 582), rng.randint(40, 440)
                frames.append(linear_frames.Frame(name, [linear_frames.Placement(name, 1, x, y, angle)],
                                                  blur=blur, noise=noise, bar=bar, space=space,
                                                  seed=rng.randint(1, 10 ** 6)))
    for k in range(NOTHING):
        select = fixtures.POSTNET if k % 2 == 0 else fixtures.INTELLIGENT_MAIL
        frames.append(linear_frames.Frame("nothing_%d" % k, [], noise=3.0 + k, seed=k + 1, select=select,
                                          space=rng.randint(150, 255)))
    # Other codes where a postal code is looked for: each must read nothing.
    others = [("code128", fixtures.POSTNET), ("ean13", fixtures.INTELLIGENT_MAIL),
              ("postnet_clean_0", fixtures.INTELLIGENT_MAIL), ("imail_clean_0", fixtures.POSTNET)]
    for k, (other, select) in enumerate(others):
        frames.append(linear_frames.Frame("other_code_%d" % k, [linear_frames.Placement(other, 1, 376, 240)],
                                          blur=0.5, noise=3.0, seed=rng.randint(1, 10 ** 6), select=select,
                                          expect_nothing=True))
    return frames


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3, 4):
        sys.exit("usage: make_postal_corpus.py <folder> [frames a look] [seed]")
    linear_frames.make_frames(corpus(*map(int, sys.argv[2:])), sys.argv[1])
