# A user works on a drive that fills up while the emulator runs with its
# trigger going: the Gain raised and Home pressed save on a full disk. The
# box that says the configuration could not be saved because the disk is
# full is drawn over the screen, CONFIG.CFG keeps its bytes, nothing is left
# beside it, and OK closes the box. With room again, closing the window saves
# the change kept in memory. The drive is a small file system of its own
# (a tmpfs), which needs root; elsewhere the scenario says so and passes.
# Points are those of the 400 x 300 start-up layout.

drive="$SCENARIO_DIR/drive"
mkdir -p "$drive"
if ! mount -t tmpfs -o size=4m,mode=0700 tmpfs "$drive" 2>"$SCENARIO_DIR/mount.log"; then
    echo "skipped: no small file system can be mounted here ($(cat "$SCENARIO_DIR/mount.log"))"
    exit 0
fi
stop_and_unmount() {
    cd "$SCENARIO_DIR"
    if [ -n "${emulator:-}" ] && kill -0 "$emulator" 2>/dev/null; then
        kill "$emulator"
        wait "$emulator" 2>/dev/null || true
    fi
    umount "$drive"
}
trap stop_and_unmount EXIT

start_emulator_on_new_drive
convert -size 752x480 xc:'gray(200)' -type Grayscale -depth 8 BMP3:InspLog/part.bmp
for _ in $(seq 100); do
    [ -f CONFIG.CFG ] && break
    sleep 0.1
done
[ -f CONFIG.CFG ] || fail "the first start saved no CONFIG.CFG"
cp CONFIG.CFG "$SCENARIO_DIR/before.cfg"

# The disk fills up.
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
for n in $(seq 64); do head -c 512 /dev/zero >"tail$n" 2>/dev/null || break; done

raise_gain_and_go_home # saves
wait_for_box "$id" "$SCENARIO_DIR/full-disk-box.png" || fail "no box says the save failed"
import -window "$id" "$SCENARIO_DIR/full-disk-window.png"
grep -qF "CONFIG.CFG could not be saved: the disk is full" "$SCENARIO_DIR/emulator.log" ||
    fail "the log does not say why: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
cmp -s CONFIG.CFG "$SCENARIO_DIR/before.cfg" || fail "CONFIG.CFG changed on a full disk"
if ls -A | grep -q -e '\.saving-' -e 'TempConfig'; then fail "the failed save left $(ls -A)"; fi
tap 200 259 # the box's OK, bottom centre
wait_for_box "$id" "$SCENARIO_DIR/full-disk-after.png" gone || fail "OK did not close the box"

# Room again: closing the window saves what the full disk refused.
rm -f filler tail*
close_window "$id"
wait_for_exit "$emulator"
slot_xml CONFIG.CFG "$SCENARIO_DIR/inspection.xml" || fail "CONFIG.CFG has no slot XML"
gain=$(xmllint --xpath 'string(//Node[@type="Inspection"]//Obj[@name="Gain"]/@val)' \
    "$SCENARIO_DIR/inspection.xml")
[ "$gain" = 23 ] || fail "the gain saved at exit is '$gain', not 23"
