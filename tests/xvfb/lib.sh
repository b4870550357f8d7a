# Helpers of the X server scenarios (sourced by run-scenarios).

fail() {
    echo "FAIL: $*"
    exit 1
}

# Starts a program in the background; its output goes to <name>.log.
# Sets STARTED_PID.
start_program() {
    local name=$1
    shift
    "$@" >"$SCENARIO_DIR/$name.log" 2>&1 &
    STARTED_PID=$!
}

# The id of the visible window with this exact title, waiting up to 20 s.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled '$title'"
}

# Waits up to 20 s for a line in a program's log.
wait_for_line() {
    local log=$1 line=$2
    for _ in $(seq 200); do
        grep -qxF "$line" "$log" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "'$line' never appeared in $(basename "$log"): $(tail -n 5 "$log" 2>/dev/null)"
}

# "width height left top" of a window's client area.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h, x, y}'
}

# The colour of one pixel of a PNG as RRGGBB, reduced to RGB565 precision.
pixel565() {
    local file=$1 x=$2 y=$3 hex
    hex=$(convert "$file" -crop "1x1+$x+$y" +repage -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1)
    printf '%02X%02X%02X\n' $((0x${hex:1:2} & 0xF8)) $((0x${hex:3:2} & 0xFC)) $((0x${hex:5:2} & 0xF8))
}

# Waits up to 10 s for a point of a window's client area to have (or, with
# "!", not to have) a colour; the last shot stays in <shot>.png.
expect_pixel() { # window shot x y [!]colour what
    local window=$1 shot=$2 x=$3 y=$4 want=$5 what=$6 shown
    for _ in $(seq 25); do
        import -window "$window" "$SCENARIO_DIR/$shot.png"
        shown=$(pixel565 "$SCENARIO_DIR/$shot.png" "$x" "$y")
        if [ "${want:0:1}" = '!' ]; then
            [ "$shown" != "${want:1}" ] && return 0
        else
            [ "$shown" = "$want" ] && return 0
        fi
        sleep 0.4
    done
    fail "$shot: $what (the point ($x, $y) shows $shown; see $shot.png)"
}

# Asks the window manager to close the window (the close button's request).
close_window() {
    wmctrl -i -c "$1"
}

# Waits up to 20 s for a started program to end; fails unless it exits 0.
wait_for_exit() {
    local pid=$1
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the program did not end"; }
    wait "$pid" || fail "the program ended with status $?"
}

# Waits up to 20 s for the home screen of the emulator's window to be drawn
# (its help button stands top right); the window becomes the one tap uses.
wait_for_home_screen() {
    TAP_WINDOW=$1
    local left top
    read -r _ _ left top <<<"$(window_geometry "$TAP_WINDOW")"
    for _ in $(seq 100); do
        import -window root "$SCENARIO_DIR/start.png"
        [ "$(pixel565 "$SCENARIO_DIR/start.png" $((left + 366)) $((top + 8)))" != 000000 ] && return 0
        sleep 0.2
    done
    fail "the home screen shows no help button"
}

# Starts the emulator in a new drive folder of the scenario and waits for
# its home screen; sets folder, emulator (the program's pid) and id (its
# window), and leaves the scenario in the folder.
start_emulator_on_new_drive() {
    folder="$SCENARIO_DIR/drive"
    mkdir -p "$folder/InspLog"
    cd "$folder" || fail "no drive folder"
    start_program emulator "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"
    emulator=$STARTED_PID
    id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
    wait_for_home_screen "$id"
}

# Starts the emulator again in the folder it ran in (the drive of
# start_emulator_on_new_drive) and waits for its home screen.
start_emulator_again() {
    start_program emulator "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"
    emulator=$STARTED_PID
    id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
    wait_for_home_screen "$id"
}

# Taps, then moves the pointer off every button, so shots show none pressed.
press() { # x y
    tap "$1" "$2"
    xdotool mousemove --window "$id" 200 150
    sleep 0.3
}

# English, German and Japanese in turn: after English Deutsch, after German
# the fourth row, Japanese (the program ends); after Japanese nothing.
next_language() { # the language shown now
    case $1 in
    English) change_language 144 "$emulator" ;;
    German) change_language 214 "$emulator" ;;
    esac
}

# Taps a point of the window; the program is built with the sanitizers, so
# each tap gets time to be drawn.
tap() { # x y
    xdotool mousemove --window "$TAP_WINDOW" "$1" "$2" click 1
    sleep 1
}

# Writes the XML document of the first stored inspection of a CONFIG.CFG
# (python's tarfile on the archive after the 3072-byte header).
slot_xml() { # config out
    /usr/bin/python3 - "$1" "$2" <<'PY'
import io
import struct
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
name = next(m.name for m in archive.getmembers() if m.name.startswith("Insp"))
slot = archive.extractfile(name).read()
length = struct.unpack(">I", slot[16:20])[0]
open(sys.argv[2], "wb").write(slot[28:28 + length])
PY
}

# Goes home from a setup screen of the emulator (the Home button, top left),
# which saves CONFIG.CFG, closes the window, and sets saved_selection to the
# BarcodeSelectList of the first stored inspection (slot_xml, then xmllint).
save_at_home_and_read_selection() {
    tap 21 20
    [ -f CONFIG.CFG ] || fail "Home saved no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
    close_window "$id"
    wait_for_exit "$emulator"
    slot_xml CONFIG.CFG "$SCENARIO_DIR/inspection.xml" || fail "CONFIG.CFG has no slot XML"
    saved_selection=$(xmllint --xpath 'string(//Obj[@name="BarcodeSelectList"]/@val)' \
        "$SCENARIO_DIR/inspection.xml")
    [ -n "$saved_selection" ] || fail "the slot XML has no BarcodeSelectList"
}

# Replaces the stored inspection of a CONFIG.CFG by an XML document and its
# binary part, the archive's sizes and the header's check sum made again.
reseed_inspection() { # config xml bin
    /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import struct
import sys

def crc16(data):
    reg = 0
    for byte in data:
        for bit in range(7, -1, -1):
            top = reg & 0x8000
            reg = ((reg << 1) | ((byte >> bit) & 1)) & 0xFFFF
            if top:
                reg ^= 0x8005
    return reg

assert crc16(b"abc") == 0xE326 and crc16(b"123456789") == 0xD52E

def entries(archive):
    at = 0
    while at + 512 <= len(archive) and archive[at:at + 512] != bytes(512):
        head = archive[at:at + 512]
        size = int(head[124:136].split(b"\0")[0].strip() or b"0", 8)
        yield head, archive[at + 512:at + 512 + size]
        at += 512 + (size // 512 + 1) * 512

def entry(head, data):
    head = bytearray(head)
    head[124:136] = b"%011o\0" % len(data)
    head[148:156] = b" " * 8
    head[148:156] = b"%06o\0 " % sum(head)
    return bytes(head) + data + bytes((len(data) // 512 + 1) * 512 - len(data))

config, xml_path, bin_path = sys.argv[1:4]
raw = open(config, "rb").read()
header, archive = bytearray(raw[:3072]), raw[3072:]
document, binary = open(xml_path, "rb").read(), open(bin_path, "rb").read()
packed = b""
replaced = False
for head, data in entries(archive):
    if head[:4] == b"Insp":
        data = (data[:12] + b"\xc8\xc8\xc8\x00" + struct.pack(">IH", len(document), 1) + b"\xff" * 6
                + document + b"\xd2\xd2\xd2\x00" + struct.pack(">IH", len(binary), 1) + b"\xff" * 6
                + binary)
        replaced = True
    packed += entry(head, data)
assert replaced
packed += bytes(1024)
header[12:16] = struct.pack("<I", len(packed))
header[8:10] = b"\0\0"
header[8:10] = struct.pack("<H", crc16(bytes(header) + packed))
open(config, "wb").write(bytes(header) + packed)
PY
}

# In a new drive folder of the scenario, a first run of the emulator (or of
# the program given with its window title) that leaves CONFIG.CFG behind when
# its window is closed; sets folder, title and program, and leaves the
# scenario in the folder.
first_run_on_new_drive() { # [title program]
    folder="$SCENARIO_DIR/drive"
    mkdir -p "$folder/InspLog"
    cd "$folder" || fail "no drive folder"
    title=${1:-"Quelo Maxo Marq Wave2 Emulator"}
    program=${2:-"$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"}
    start_program first "$program"
    local first=$STARTED_PID
    close_window "$(wait_for_window "$title")"
    wait_for_exit "$first"
    [ -f CONFIG.CFG ] || fail "the first run saved no CONFIG.CFG"
}

# In the drive folder after a first run of the general-inspection program:
# a part whose edges lie inside the default region of a Sort pattern
# location, so a teach there finds features, and an inspection with a Match
# and a Sort tool (location 2 stored as "Bolt") in place of the first run's.
seed_sort_inspection() {
    convert -size 752x480 xc:'gray(90)' -fill white -draw 'rectangle 100,80 220,200' \
        -draw 'circle 400,240 440,240' -fill black -draw 'rectangle 130,110 170,150' \
        -fill 'gray(200)' -draw 'polygon 500,100 620,130 560,220' \
        -type Grayscale -depth 8 BMP3:InspLog/part.bmp
    local fixture="$QUELO_SOURCE/tests/fixtures/inspection/feature_find"
    reseed_inspection CONFIG.CFG "$fixture.xml" "$fixture.bin" || fail "CONFIG.CFG not reseeded"
}

# System, Language (the page's last row, reached by dragging the scroll
# bar's thumb to the bottom), the language's row, and Yes, which closes the
# program; waits for it to end.
change_language() { # y of the language's row, the program's pid
    tap 21 278  # Main Menu
    tap 250 195 # System
    xdotool mousemove --window "$TAP_WINDOW" 289 130 mousedown 1
    sleep 0.5
    xdotool mousemove --window "$TAP_WINDOW" 289 240
    sleep 0.5
    xdotool mouseup 1
    sleep 1
    tap 190 216 # Language
    tap 190 "$1"
    tap 75 257 # Yes
    wait_for_exit "$2"
}

# Waits up to 20 s until the title line of the message box (colour 0x6BC9)
# is (or, with "gone", is not) at its place; the screenshot is left in the
# file given.
wait_for_box() { # window shot [gone]
    local left top colour
    read -r _ _ left top <<<"$(window_geometry "$1")"
    for _ in $(seq 100); do
        import -window root "$2"
        colour=$(pixel565 "$2" $((left + 360)) $((top + 48)))
        if [ -z "${3:-}" ]; then [ "$colour" = 687848 ] && return 0
        else [ "$colour" != 687848 ] && return 0; fi
        sleep 0.2
    done
    return 1
}

# From the home screen: the Imager page's Gain raised three steps with the
# slider panel's + button, then Home, which saves.
raise_gain_and_go_home() {
    tap 21 278  # the Main Menu button, bottom left
    tap 252 114 # the main menu's Imager button
    tap 150 180 # the Gain row
    tap 335 244 # the slider panel's + button, three times
    tap 335 244
    tap 335 244
    tap 21 12   # the Home button, top left
}
