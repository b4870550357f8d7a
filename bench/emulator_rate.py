#!/usr/bin/python3
"""The emulator's own rate on frames without a code: makes a folder whose
InspLog holds grey noise frames (752 x 480, grey 200, Gaussian noise), starts
the optimised program there without a window (SDL's dummy video driver; with
--display, on the X server of DISPLAY) and with no CONFIG.CFG, so that it runs
its default barcode inspection on each frame in turn at its trigger, and
prints, over the seconds measured after a warm-up:

    frames a second   the program's "frame" lines (one an inspection)
    CPU               of one core, the process's user and system time (/proc)
    inspection        mean and 95th percentile of the times those lines give

The trigger's tick is 50 ms, so 20 frames a second is the most it runs.

    bench/emulator_rate.py [--seconds 20] [--sigma 20] [--frames 20]
                           [--program Quelo_Maxo_Marq_Emulator] [--build build/release]
                           [--folder build/emulator-rate] [--display]

The program is built as scripts/run builds it (build/release, Release).
"""
import argparse
import math
import os
import signal
import subprocess
import sys
import threading
import time

import numpy

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
from make_demo_images import HEIGHT, WIDTH, write_bitmap  # noqa: E402

MARK = ".emulator-rate"  # the folders this script made, and may empty again
WARM_UP_SECONDS = 3.0
START_SECONDS = 60.0


def edition_of(program):
    return "tolv" if "Tolv" in program else "marq"


def build(folder, program):
    if not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", SOURCE, "-B", folder, "-DCMAKE_BUILD_TYPE=Release"], check=True)
    subprocess.run(["cmake", "--build", folder, "--target", program, "-j", str(os.cpu_count() or 1)], check=True)
    return os.path.join(os.path.abspath(folder), "editions", edition_of(program), program)


def make_folder(folder, frames, sigma):
    """A fresh folder of noise frames; one this script did not make is left alone."""
    if os.path.isdir(folder) and os.listdir(folder) and not os.path.exists(os.path.join(folder, MARK)):
        sys.exit("emulator_rate: %s holds files of its own; name a new folder" % folder)
    images = os.path.join(folder, "InspLog")
    os.makedirs(images, exist_ok=True)
    open(os.path.join(folder, MARK), "w").close()
    for name in os.listdir(images):
        os.remove(os.path.join(images, name))
    if os.path.exists(os.path.join(folder, "CONFIG.CFG")):
        os.remove(os.path.join(folder, "CONFIG.CFG"))
    header = b"P5\n%d %d\n255\n" % (WIDTH, HEIGHT)
    for i in range(frames):
        noise = numpy.random.default_rng(25 + i).normal(200.0, sigma, (HEIGHT, WIDTH))
        pixels = numpy.clip(numpy.rint(noise), 0, 255).astype(numpy.uint8)
        write_bitmap(os.path.join(images, "noise_%02d.bmp" % i), header + pixels.tobytes())


def cpu_seconds(pid):
    """User and system seconds of the process, all its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return int(fields[11]) / ticks, int(fields[12]) / ticks


class Lines:
    """The program's "frame" lines as they come, with the time each came."""

    def __init__(self, stream):
        self.frames = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for line in stream:
            if line.startswith("frame "):
                with self.lock:
                    self.frames.append((time.monotonic(), line.split()))

    def count(self):
        with self.lock:
            return len(self.frames)

    def since(self, start, end):
        with self.lock:
            return [fields for t, fields in self.frames if start <= t <= end]


def percentile95(values):
    ordered = sorted(values)
    return ordered[max(1, math.ceil(0.95 * len(ordered))) - 1]


def measure(binary, folder, seconds, display):
    env = dict(os.environ)
    if not display:
        env["SDL_VIDEODRIVER"] = "dummy"
    process = subprocess.Popen([binary], cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, bufsize=1)
    lines = Lines(process.stdout)
    try:
        deadline = time.monotonic() + START_SECONDS
        while lines.count() == 0:
            if process.poll() is not None or time.monotonic() > deadline:
                sys.exit("emulator_rate: the program inspected no frame (status %s)" % process.poll())
            time.sleep(0.1)
        time.sleep(WARM_UP_SECONDS)
        start, (user0, system0) = time.monotonic(), cpu_seconds(process.pid)
        time.sleep(seconds)
        end, (user1, system1) = time.monotonic(), cpu_seconds(process.pid)
    finally:
        # SDL turns the interrupt into a quit: the program closes as a user closes it.
        process.send_signal(signal.SIGINT)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    frames = lines.since(start, end)
    elapsed = end - start
    return frames, elapsed, (user1 - user0) / elapsed, (system1 - system0) / elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--sigma", type=float, default=20.0)
    parser.add_argument("--frames", type=int, default=20)
    parser.add_argument("--program", default="Quelo_Maxo_Marq_Emulator")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--folder", default=os.path.join(SOURCE, "build", "emulator-rate"))
    parser.add_argument("--display", action="store_true", help="show the window on DISPLAY")
    options = parser.parse_args()

    binary = build(options.build, options.program)
    folder = os.path.abspath(options.folder)
    make_folder(folder, options.frames, options.sigma)
    frames, elapsed, user, system = measure(binary, folder, options.seconds, options.display)
    if not frames:
        sys.exit("emulator_rate: no frame inspected in %.1f s" % elapsed)
    # "frame <n>: <file> <outcome> (error <e>) <ms> ms"
    times = [float(fields[-2]) for fields in frames]
    outcomes = {}
    for fields in frames:
        outcomes[fields[3]] = outcomes.get(fields[3], 0) + 1
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print("%s on %d noise frames (sigma %g) in %s, %.1f s measured, load average %s" % (
        options.program, options.frames, options.sigma, folder, elapsed, load))
    print("frames a second: %.1f (%d frames; the 50 ms tick allows 20)" % (len(frames) / elapsed, len(frames)))
    print("CPU: %.0f %% of one core (user %.0f %%, system %.0f %%)" % (100 * (user + system), 100 * user, 100 * system))
    print("inspection: mean %.1f ms, 95th percentile %.1f ms; %s" % (
        sum(times) / len(times), percentile95(times), ", ".join("%s %d" % o for o in sorted(outcomes.items()))))


if __name__ == "__main__":
    main()
