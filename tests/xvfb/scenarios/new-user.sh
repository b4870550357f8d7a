# A new user's first run: scripts/run on a fresh clone fills a new demo
# folder with sample images and starts the emulator there; the emulator
# shows each inspected image in turn, and closing its window with the window
# manager's close request saves CONFIG.CFG. The clone reuses the program
# already built in QUELO_BUILD instead of building it again.

git clone -q "$QUELO_SOURCE" "$SCENARIO_DIR/clone"
demo="$SCENARIO_DIR/demo"
export QUELO_RUN_BUILD="$QUELO_BUILD"
start_program emulator "$SCENARIO_DIR/clone/scripts/run" "$demo"
emulator=$STARTED_PID
log="$SCENARIO_DIR/emulator.log"
id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
[ "$(find "$demo/InspLog" -name '*.bmp' | wc -l)" -ge 15 ] || fail "the demo folder has no sample images"
read -r width height left top <<<"$(window_geometry "$id")"

# The client area as 8-bit grey levels, after the given number of cycles.
cycles() { grep -c '^frame ' "$log" || true; }
shoot_after() { # cycles file
    for _ in $(seq 300); do
        [ "$(cycles)" -ge "$1" ] && break
        sleep 0.1
    done
    [ "$(cycles)" -ge "$1" ] || fail "only $(cycles) cycles ran: $(tail -n 5 "$log")"
    # Let the cycle's drawing reach the screen.
    sleep 0.3
    import -window root "$SCENARIO_DIR/shot.png"
    convert "$SCENARIO_DIR/shot.png" -crop "${width}x${height}+${left}+${top}" +repage \
        -colorspace Gray -depth 8 "$2"
}
shoot_after 2 "$SCENARIO_DIR/first.pgm"
shoot_after $(($(cycles) + 1)) "$SCENARIO_DIR/second.pgm"

# What changed from one cycle to the next is the image pane: enough of it,
# and in both shots it shows a picture, not a flat fill.
/usr/bin/python3 - "$SCENARIO_DIR/first.pgm" "$SCENARIO_DIR/second.pgm" <<'EOF' || fail "the image pane"
import re
import sys
import numpy


def read_pgm(path):
    data = open(path, "rb").read()
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():header.end() + width * height]
    return numpy.frombuffer(pixels, dtype=numpy.uint8).reshape(height, width)


first, second = read_pgm(sys.argv[1]), read_pgm(sys.argv[2])
changed = numpy.argwhere(first != second)
if len(changed) < first.size // 50:
    sys.exit("only %d pixels changed between two cycles" % len(changed))
(top, left), (bottom, right) = changed.min(axis=0), changed.max(axis=0)
for name, shot in (("first", first), ("second", second)):
    pane = shot[top:bottom + 1, left:right + 1]
    if len(numpy.unique(pane)) < 16 or pane.std() < 8:
        sys.exit("the %s shot's image pane (%d, %d)-(%d, %d) is blank" % (name, left, top, right, bottom))
EOF

before=$(/usr/bin/python3 -c 'import os, sys; print(os.stat(sys.argv[1]).st_mtime_ns)' "$demo/CONFIG.CFG" 2>/dev/null || echo 0)
close_window "$id"
wait_for_exit "$emulator"
/usr/bin/python3 - "$demo/CONFIG.CFG" "$before" <<'EOF' || fail "CONFIG.CFG after closing"
import os
import sys
import tarfile

path, before = sys.argv[1], int(sys.argv[2])
if os.stat(path).st_mtime_ns <= before:
    sys.exit("CONFIG.CFG was not written when the window closed")
# The archive follows the file's own header, which tarfile skips.
with tarfile.open(path, "r:", ignore_zeros=True) as archive:
    names = archive.getnames()
if "DevConf.xml" not in names or not any(n.startswith("Insp") and n.endswith(".bin") for n in names):
    sys.exit("CONFIG.CFG holds %s" % names)
EOF
