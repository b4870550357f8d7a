# The emulator inspects one demo image; two taps on the display-mode button
# bring the statistics layout, which opens on the Inspection Result page.
# The arrows step to History (with the Reset button at the bottom centre),
# back to Inspection Result and on to Inspection Inputs, the last live page,
# where the next-page arrow is gone. Screenshots of the pane show each page.

folder="$SCENARIO_DIR/drive"
mkdir -p "$folder/InspLog"
cd "$folder"
cp "$QUELO_BUILD/tests/fixtures/demo_images/code128.bmp" InspLog/demo.bmp
start_program emulator "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"
emulator=$STARTED_PID
log="$SCENARIO_DIR/emulator.log"
id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
wait_for_home_screen "$id"
read -r _ _ left top <<<"$(window_geometry "$id")"
for _ in $(seq 200); do
    grep -q '^frame 1: .*demo.bmp' "$log" && break
    sleep 0.1
done

# The pane: the list area of the 400 x 300 layout; its arrows 25 x 25 at
# 5 pixels in from its corners, 3 below its top.
shoot() { # name
    xdotool mousemove --window "$id" 200 150
    sleep 0.5
    import -window root "$SCENARIO_DIR/shot.png"
    convert "$SCENARIO_DIR/shot.png" -crop "394x218+$((left + 3))+$((top + 40))" +repage \
        "$SCENARIO_DIR/$1.png"
    convert "$SCENARIO_DIR/shot.png" -crop "394x29+$((left + 3))+$((top + 40))" +repage \
        "$SCENARIO_DIR/$1-title.png"
    convert "$SCENARIO_DIR/shot.png" -crop "95x35+$((left + 152))+$((top + 260))" +repage \
        "$SCENARIO_DIR/$1-reset.png"
}
differ() { # a b
    compare -metric AE "$SCENARIO_DIR/$1.png" "$SCENARIO_DIR/$2.png" null: 2>&1 || true
}
previous_arrow() { tap 20 55; }
next_arrow() { tap 378 55; }

tap 21 21
tap 21 21
shoot result
previous_arrow
shoot history
next_arrow
shoot result2
next_arrow
shoot inputs
next_arrow
shoot inputs2

# The titles and arrows tell the pages apart; the figures below them change
# with every frame inspected.
[ "$(differ result-title history-title)" != 0 ] || fail "History shows the Inspection Result page"
[ "$(differ result-title inputs-title)" != 0 ] || fail "Inspection Inputs shows the Inspection Result page"
[ "$(differ result-title result2-title)" = 0 ] ||
    fail "the next-page arrow does not come back to Inspection Result"
[ "$(differ inputs-title inputs2-title)" = 0 ] || fail "the pages wrap after Inspection Inputs"
[ "$(differ history-reset result-reset)" != 0 ] || fail "History shows no Reset button"
[ "$(differ result-reset inputs-reset)" = 0 ] || fail "a page other than History shows the Reset button"

close_window "$id"
wait_for_exit "$emulator"
