# The emulator starts on a folder with one demo image: it is inspected and
# the home screen shows state 1's corner buttons (display mode, Main Menu,
# Help; no Manual Trigger under the barcode line's default trigger mode). Each tap on the display-mode button, top left,
# shows the next home state's picture: annotated, image alone, statistics,
# and annotated again, as screenshots of that corner show.

folder="$SCENARIO_DIR/drive"
mkdir -p "$folder/InspLog"
cd "$folder"
cp "$QUELO_BUILD/tests/fixtures/demo_images/code128.bmp" InspLog/demo.bmp
start_program emulator "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"
emulator=$STARTED_PID
log="$SCENARIO_DIR/emulator.log"
id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
read -r width height left top <<<"$(window_geometry "$id")"
for _ in $(seq 200); do
    grep -q '^frame 1: .*demo.bmp' "$log" && break
    sleep 0.1
done
grep -q '^frame 1: .*demo.bmp' "$log" || fail "the image was not inspected: $(tail -n 5 "$log")"

# The corner rectangles of the 400 x 300 layout: 33 x 33 at 5 pixels from
# the edges.
corner() { # name x y: a crop of the corner button at (x, y)
    convert "$SCENARIO_DIR/shot.png" -crop "33x33+$((left + $2))+$((top + $3))" +repage \
        "$SCENARIO_DIR/$1.png"
}
shoot() { # name
    import -window root "$SCENARIO_DIR/shot.png"
    corner "$1" 5 5
}
# Equal crops: 0 differing pixels.
differ() { # a b
    compare -metric AE "$SCENARIO_DIR/$1.png" "$SCENARIO_DIR/$2.png" null: 2>&1 || true
}

drawn() {
    import -window root "$SCENARIO_DIR/shot.png"
    for spot in "21 21" "21 278" "378 21"; do
        read -r x y <<<"$spot"
        [ "$(pixel565 "$SCENARIO_DIR/shot.png" $((left + x)) $((top + y)))" != 000000 ] || return 1
    done
}
SECONDS=0
until drawn; do
    [ "$SECONDS" -lt 30 ] || fail "state 1 does not show its corner buttons"
    sleep 0.2
done
[ "$(pixel565 "$SCENARIO_DIR/shot.png" $((left + 378)) $((top + 278)))" = 000000 ] ||
    fail "the Manual Trigger button is shown under trigger mode 48"
shoot state1

tap() { # x y
    xdotool mousemove --window "$id" "$1" "$2" click 1
    sleep 1
    # Away from the button, so the shot shows it released.
    xdotool mousemove --window "$id" 200 150
    sleep 0.3
}
tap 21 21
shoot state2
tap 21 21
shoot state3
tap 21 21
shoot again1

[ "$(differ state1 state2)" != 0 ] || fail "the second state shows the first state's picture"
[ "$(differ state2 state3)" != 0 ] || fail "the third state shows the second state's picture"
[ "$(differ state1 state3)" != 0 ] || fail "the third state shows the first state's picture"
[ "$(differ state1 again1)" = 0 ] || fail "the fourth tap does not come back to the first state"

close_window "$id"
wait_for_exit "$emulator"
