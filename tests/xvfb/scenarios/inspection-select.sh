# A user adds a second inspection from the Stored Inspections page (its
# default name "Inspection2"), which then runs; the inspection-name button
# at the top opens the list of the stored inspections, where "Inspection1"
# is started, then, from the list again, "Inspection2": the button's band
# changes with the first start and is drawn as after Add New again with the
# second. Closing the window saves both inspections. Points are those of
# the 400 x 300 start-up layout.

start_emulator_on_new_drive
read -r width height left top <<<"$(window_geometry "$id")"
# The band of the inspection-name button, as 8-bit grey levels.
band() { # file
    sleep 0.5
    import -window root "$SCENARIO_DIR/shot.png"
    convert "$SCENARIO_DIR/shot.png" -crop "188x35+$((left + 106))+$((top + 6))" +repage \
        -colorspace Gray -depth 8 "$1"
}
same() { # a b
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}
# Opens the list with the button, checks its yellow title bar and starts
# the inspection of a row.
start_from_list() { # row-y action-y
    tap 200 23
    import -window root "$SCENARIO_DIR/list.png"
    [ "$(pixel565 "$SCENARIO_DIR/list.png" $((left + 200)) $((top + 6)))" = F8FC00 ] ||
        fail "the inspection list did not open"
    tap 191 "$1"
    tap 283 "$2" # the row's "Start Running"
}

tap 21 278  # the Main Menu button, bottom left
tap 146 114 # the main menu's Inspection button
tap 198 181 # the Stored Inspections row
tap 190 181 # the Add New row
tap 341 276 # Done
band "$SCENARIO_DIR/added.pgm"

start_from_list 51 76 # the first row, "Inspection1"
band "$SCENARIO_DIR/first.pgm"
same "$SCENARIO_DIR/added.pgm" "$SCENARIO_DIR/first.pgm" &&
    fail "the button still shows Inspection2"
start_from_list 77 102 # the second row, "Inspection2"
band "$SCENARIO_DIR/second.pgm"
same "$SCENARIO_DIR/added.pgm" "$SCENARIO_DIR/second.pgm" ||
    fail "the button does not show Inspection2 again"

close_window "$id"
wait_for_exit "$emulator"
names=$(/usr/bin/python3 - CONFIG.CFG <<'PY'
import io
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
print(" ".join(sorted(n for n in archive.getnames() if n.startswith("Insp"))))
PY
) || fail "CONFIG.CFG cannot be read"
[ "$names" = "Insp0001.bin Insp0002.bin" ] || fail "CONFIG.CFG holds '$names'"
