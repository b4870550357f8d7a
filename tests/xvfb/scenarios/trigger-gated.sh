# A user of the barcode reader opens Trigger (Main Menu, Imager, the Trigger
# row), picks "External - Gated" from the mode list and goes back: the
# CONFIG.CFG written on leaving holds TriggerMode 32 in DevConf.xml
# (python's tarfile and xmllint read it), and so does the one written when
# the window is closed. Points are those of the 400 x 300 start-up layout.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 252 114 # the main menu's Imager button
tap 130 213 # the Trigger row
tap 240 53  # the mode list opens
tap 200 121 # its third entry, "External - Gated"
tap 21 278  # the Back button, bottom left
[ -f CONFIG.CFG ] || fail "Back saved no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"

trigger_mode() {
    /usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/DevConf.xml" <<'PY' || fail "CONFIG.CFG has no DevConf.xml"
import io
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], "wb").write(archive.extractfile("DevConf.xml").read())
PY
    xmllint --xpath 'string(//Obj[@name="TriggerMode"]/@val)' "$SCENARIO_DIR/DevConf.xml"
}
mode=$(trigger_mode)
[ "$mode" = 32 ] || fail "the trigger mode saved on Back is '$mode', not 32"

close_window "$id"
wait_for_exit "$emulator"
mode=$(trigger_mode)
[ "$mode" = 32 ] || fail "the trigger mode saved at the end is '$mode', not 32"
