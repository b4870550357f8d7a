# A user chooses PROFINET on the Industrial Ethernet Connection screen, opens
# the menu's Map entry, which shows the PROFINET module map, touches the
# Sensor Output cell (S2, SS1), chooses "Barcode1 Output" in the dialog,
# closes it with a touch beside it and presses Save: the drive folder then
# holds QueloProfinetMap.csv, which the independent checker accepts, and
# CONFIG.CFG holds the plugged Sensor Output. Points are those of the
# 400 x 300 start-up layout.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 274 216 # the main menu's System button
tap 290 212 # the list's bar below its thumb: a page down
tap 120 106 # the Communications row
tap 120 180 # the Industrial Ethernet row
tap 120 110 # the Connection row
sleep 2
tap 150 56  # the protocol box
sleep 1
tap 100 128 # its "PROFINET" entry
sleep 1
tap 21 278  # Back stores the protocol
sleep 2
tap 120 145 # the Map row: the PROFINET module map
sleep 2
tap 175 135 # the Sensor Output cell
sleep 2
tap 150 128 # the dialog's choice box
sleep 1
tap 150 172 # its "Barcode1 Output" entry
sleep 1
tap 20 150  # beside the dialog: closed, the choice stored and saved
sleep 2
tap 380 278 # Save, bottom right
sleep 2
[ -f QueloProfinetMap.csv ] || fail "Save wrote no QueloProfinetMap.csv: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
line=other
grep -q "^Device Control and Status Module, ,0x11, 1" QueloProfinetMap.csv && line=barcode
verdict=$(/usr/bin/python3 "$QUELO_SOURCE/tests/gui/comms/check_profinet_map.py" QueloProfinetMap.csv $line)
[ "${verdict%% *}" = ok ] || fail "the map checker says: $verdict"
grep -q "^,Sensor Output, " QueloProfinetMap.csv || fail "the map has no Sensor Output line"

/usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/DevConf.xml" <<'PY' || fail "CONFIG.CFG has no DevConf.xml"
import io
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], "wb").write(archive.extractfile("DevConf.xml").read())
PY
value=$(xmllint --xpath 'string(//Obj[@name="Profinet_SenOut_Enabled"]/@val)' "$SCENARIO_DIR/DevConf.xml")
[ "$value" = 1 ] || fail "CONFIG.CFG holds Profinet_SenOut_Enabled '$value', not 1"

tap 199 258 # the box's OK
close_window "$id"
wait_for_exit "$emulator"
