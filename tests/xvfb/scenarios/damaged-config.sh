# A user starts the barcode reader on a CONFIG.CFG it cannot use: cut short,
# random bytes, empty, one written by the general-inspection program (and the
# general-inspection program on the barcode reader's file), one
# whose DevConf.xml is no document, one whose stored inspection does not
# load (its settings in English, German and Japanese, so the box speaks the
# stored language), and one of the program's own kind whose model is of the
# general-inspection line, with its inspection or with its settings only
# (and the general-inspection program on its own kind of file with a model
# of the barcode line). Each time the start-up box is drawn over the home
# screen and its OK answers a tap, frames run afterwards, Main Menu and Help
# answer, and closing the window
# keeps the damaged file as CONFIG.CFG.bak, byte for byte, and writes a
# CONFIG.CFG that the next start accepts: no box, nothing kept again, saved
# back unchanged. Last, Reset to Defaults on a damaged file keeps it as
# CONFIG.CFG.bak before CONFIG.CFG goes. Points are those of the 400 x 300
# start-up layout.


# Writes the damaged form of a first run's file: make_config kind good other out
make_config() {
    /usr/bin/python3 - "$QUELO_SOURCE/tests/fixtures" "$@" <<'PY'
import io, random, struct, sys, tarfile
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from make_config_seeds import entry, seal  # the archive entry, the sealed header

kind, good_path, other_path, out = sys.argv[2:6]
good = open(good_path, 'rb').read()

def members(config):
    archive = tarfile.open(fileobj=io.BytesIO(config[3072:]), ignore_zeros=True)
    return [(m.name, archive.extractfile(m).read()) for m in archive.getmembers()]

def rebuilt(config, change):
    archive = b''.join(entry(n, change(n, d)) for n, d in members(config)) + bytes(1024)
    return seal(config[:3072] + archive)

def language(document, index):
    root = ET.fromstring(document)
    root.find(".//Obj[@name='LanguageIndex']").set('val', str(index))
    return ET.tostring(root, encoding='UTF-8', xml_declaration=True)

def with_model(config, code, settings_only):
    head = bytearray(config[:3072])
    struct.pack_into('<I', head, 544, code)
    kept = [(n, d) for n, d in members(config) if not settings_only or n == 'DevConf.xml']
    return seal(bytes(head) + b''.join(entry(n, d) for n, d in kept) + bytes(1024))

def garbled_slot(slot):
    document = random.Random(71).randbytes(4000)
    length = struct.unpack('>I', slot[16:20])[0]
    return slot[:16] + struct.pack('>I', len(document)) + slot[20:28] + document + slot[28 + length:]

if kind == 'truncated':
    data = good[:len(good) - 700]
elif kind == 'random':
    data = random.Random(70).randbytes(6000)
elif kind == 'empty':
    data = b''
elif kind == 'other-edition':
    data = open(other_path, 'rb').read()
elif kind == 'barcode-reader-file':
    data = good
elif kind == 'general-line':  # 0x10003: a model of the general-inspection line
    data = with_model(good, 0x10003, False)
elif kind == 'general-line-settings-only':
    data = with_model(good, 0x10003, True)
elif kind == 'barcode-line-settings-only':  # 0x10103: of the barcode line
    data = with_model(open(other_path, 'rb').read(), 0x10103, True)
elif kind == 'devconf':
    data = rebuilt(good, lambda n, d: random.Random(5000).randbytes(5000) if n == 'DevConf.xml' else d)
else:  # slot-<language index>
    index = int(kind.split('-')[1])
    data = rebuilt(good, lambda n, d: language(d, index) if n == 'DevConf.xml'
                   else garbled_slot(d) if n.startswith('Insp') else d)
open(out, 'wb').write(data)
PY
}

frames() { grep -c '^frame [0-9]*: part.bmp' "$1" || true; }

# Main Menu and Help answer on the home screen, and each leads back to it.
menus_answer() { # kind window
    local shot="$SCENARIO_DIR/$1-menu.png"
    tap 21 278 # Main Menu, bottom left
    import -window "$2" "$shot"
    [ "$(pixel565 "$shot" 100 100)" != C8C8C8 ] || fail "$1: Main Menu did not open the menu"
    tap 21 278 # Back
    tap 366 8  # Help, top right
    import -window "$2" "$SCENARIO_DIR/$1-help.png"
    [ "$(pixel565 "$SCENARIO_DIR/$1-help.png" 20 5)" = F8FC00 ] || fail "$1: Help did not open"
    tap 200 274 # the help's OK
    import -window "$2" "$shot"
    [ "$(pixel565 "$shot" 100 100)" = C8C8C8 ] || fail "$1: the home screen did not come back"
}

check_case() { # kind
    local kind=$1 dir="$SCENARIO_DIR/$1" log="$SCENARIO_DIR/$1.log" id pid seen left top
    mkdir -p "$dir/InspLog"
    cd "$dir"
    convert -size 752x480 xc:'gray(200)' -type Grayscale -depth 8 BMP3:InspLog/part.bmp
    make_config "$kind" "$SCENARIO_DIR/good.cfg" "$SCENARIO_DIR/other.cfg" CONFIG.CFG
    cp CONFIG.CFG "$SCENARIO_DIR/$kind.damaged"

    start_program "$kind" "$program"
    pid=$STARTED_PID
    id=$(wait_for_window "$title")
    wait_for_box "$id" "$SCENARIO_DIR/$kind-box.png" || fail "$kind: no start-up box is drawn"
    TAP_WINDOW=$id
    tap 200 259 # the box's OK, bottom centre
    wait_for_box "$id" "$SCENARIO_DIR/$kind-after.png" gone || fail "$kind: OK did not close the box"
    seen=$(frames "$log")
    for _ in $(seq 100); do
        [ "$(frames "$log")" -gt "$seen" ] && break
        sleep 0.2
    done
    [ "$(frames "$log")" -gt "$seen" ] || fail "$kind: no frame ran after OK: $(tail -n 5 "$log")"
    import -window root "$SCENARIO_DIR/$kind-after.png"
    read -r _ _ left top <<<"$(window_geometry "$id")"
    [ "$(pixel565 "$SCENARIO_DIR/$kind-after.png" $((left + 120)) $((top + 200)))" = C8C8C8 ] ||
        fail "$kind: the home screen does not show the inspected part"
    menus_answer "$kind" "$id"
    close_window "$id"
    wait_for_exit "$pid"
    cmp -s CONFIG.CFG.bak "$SCENARIO_DIR/$kind.damaged" || fail "$kind: CONFIG.CFG.bak is not the damaged file"
    cp CONFIG.CFG "$SCENARIO_DIR/$kind.saved"

    start_program "$kind-next" "$program"
    pid=$STARTED_PID
    id=$(wait_for_window "$title")
    wait_for_home_screen "$id"
    for _ in $(seq 100); do
        [ "$(frames "$SCENARIO_DIR/$kind-next.log")" -gt 0 ] && break
        sleep 0.2
    done
    wait_for_box "$id" "$SCENARIO_DIR/$kind-next.png" gone || fail "$kind: the next start shows a box"
    close_window "$id"
    wait_for_exit "$pid"
    [ ! -e CONFIG.CFG.bak2 ] || fail "$kind: the saved file was refused on the next start"
    cmp -s CONFIG.CFG "$SCENARIO_DIR/$kind.saved" || fail "$kind: the file read back changed"
}

# The good file of a first run, and one of the general-inspection program
# (each run sets title and program).
first_run_on_new_drive
cp CONFIG.CFG "$SCENARIO_DIR/good.cfg"
cd "$SCENARIO_DIR"
mv drive barcode-drive
first_run_on_new_drive "Quelo Maxo Tolv Wave2 Emulator" \
    "$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator"
cp CONFIG.CFG "$SCENARIO_DIR/other.cfg"

title="Quelo Maxo Marq Wave2 Emulator"
program="$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"

for kind in truncated random empty other-edition devconf slot-0 slot-1 slot-3 general-line \
    general-line-settings-only; do
    check_case "$kind"
done

# Reset to Defaults on a damaged file that no save has kept aside yet: the
# file is kept as CONFIG.CFG.bak before CONFIG.CFG is deleted.
dir="$SCENARIO_DIR/reset"
mkdir -p "$dir/InspLog"
cd "$dir"
make_config random "$SCENARIO_DIR/good.cfg" "$SCENARIO_DIR/other.cfg" CONFIG.CFG
cp CONFIG.CFG "$SCENARIO_DIR/reset.damaged"
start_program reset "$program"
pid=$STARTED_PID
id=$(wait_for_window "$title")
wait_for_box "$id" "$SCENARIO_DIR/reset-box.png" || fail "reset: no start-up box is drawn"
TAP_WINDOW=$id
tap 200 259 # the box's OK
wait_for_box "$id" "$SCENARIO_DIR/reset-after.png" gone || fail "reset: OK did not close the box"
tap 21 278  # the Main Menu button, bottom left
tap 274 216 # the main menu's System button
tap 120 145 # the Configuration row
tap 120 180 # the Reset to Defaults row
import -window "$id" "$SCENARIO_DIR/reset-question.png"
tap 75 259  # the box's Continue button
wait_for_exit "$pid"
[ ! -e CONFIG.CFG ] || fail "reset: CONFIG.CFG is still there: $(tail -n 5 "$SCENARIO_DIR/reset.log")"
cmp -s CONFIG.CFG.bak "$SCENARIO_DIR/reset.damaged" || fail "reset: CONFIG.CFG.bak is not the damaged file"

# And the reverse: the barcode reader's file in the general-inspection
# program, and the general-inspection kind of file of a barcode-line model.
title="Quelo Maxo Tolv Wave2 Emulator"
program="$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator"
check_case barcode-reader-file
check_case barcode-line-settings-only
