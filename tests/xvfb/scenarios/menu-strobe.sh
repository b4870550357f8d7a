# A user opens the menu from the home screen, walks to the Imager page's
# Strobe page, sets the internal strobe to "Exposure Based" and goes home:
# CONFIG.CFG then holds the new mode in DevConf.xml (python's tarfile and
# xmllint read it). Points are those of the 400 x 300 start-up layout.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 252 114 # the main menu's Imager button
tap 290 212 # the list's bar below its thumb: a page down
tap 120 145 # the Strobe row
tap 120 145 # the Internal row
tap 130 170 # "Exposure Based"
tap 21 12   # the Home button, top left
[ -f CONFIG.CFG ] || fail "Home saved no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"

mode=$(/usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/DevConf.xml" <<'PY'
import io
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], "wb").write(archive.extractfile("DevConf.xml").read())
PY
) || fail "CONFIG.CFG has no DevConf.xml"
mode=$(xmllint --xpath 'string(//Obj[@name="InternalStrobeMode"]/@val)' "$SCENARIO_DIR/DevConf.xml")
[ "$mode" = 2 ] || fail "the internal strobe mode saved is '$mode', not 2"

close_window "$id"
wait_for_exit "$emulator"
