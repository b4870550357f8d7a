# A user opens the menu's Industrial Ethernet Map, chooses Custom, opens the
# custom map editor with the arrow, ticks Sensor Type ID (on by default:
# tapped off and on again) and Sensor Name, and presses Save: the drive
# folder then holds QueloIEMap.csv, which the independent checker accepts,
# and CONFIG.CFG holds the ticked fields. Points are those of the 400 x 300
# start-up layout.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 274 216 # the main menu's System button
tap 290 212 # the list's bar below its thumb: a page down
tap 120 106 # the Communications row
tap 120 180 # the Industrial Ethernet row
tap 120 145 # the Map row
tap 150 56  # the map choice box
tap 100 96  # its "Custom" entry, the second row of the open list
tap 347 51  # the arrow beside it: the custom map editor
tap 100 118 # Sensor Type ID off
tap 100 118 # and on again
tap 100 87  # Sensor Name
tap 365 276 # Save, bottom right
[ -f QueloIEMap.csv ] || fail "Save wrote no QueloIEMap.csv: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
verdict=$(/usr/bin/python3 "$QUELO_SOURCE/tests/gui/comms/check_ie_map.py" QueloIEMap.csv DISABLE)
[ "${verdict%% *}" = ok ] || fail "the map checker says: $verdict"
file -b QueloIEMap.csv | grep -q "with CRLF line terminators" || fail "the map's lines do not end in CR LF"

/usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/DevConf.xml" <<'PY' || fail "CONFIG.CFG has no DevConf.xml"
import io
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], "wb").write(archive.extractfile("DevConf.xml").read())
PY
for key in SensorNameEnabled SensorTypeIdEnabled; do
    value=$(xmllint --xpath "string(//*[@type=\"CustomIEMap\"]//Obj[@name=\"$key\"]/@val)" \
        "$SCENARIO_DIR/DevConf.xml")
    [ "$value" = 1 ] || fail "CONFIG.CFG holds $key '$value', not 1"
done

tap 199 258 # the box's OK
close_window "$id"
wait_for_exit "$emulator"
