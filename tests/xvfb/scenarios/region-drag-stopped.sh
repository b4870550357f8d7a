# A user of the general-inspection program (its demo folder, running the
# Match inspection) sets the trigger to "External", so no
# inspection cycle redraws the screen, taps the region of interest and drags
# its lower right corner: the screen shows the region picked (its handles)
# at once, and after the drag the region drawn at its new size.

shoot() { # name: the window's client area
    import -window "$id" "$SCENARIO_DIR/$1.png"
}
# Differing pixels of two shots within a part of the window.
differ_in() { # a b geometry (WxH+X+Y)
    convert "$SCENARIO_DIR/$1.png" -crop "$3" +repage "$SCENARIO_DIR/part-a.png"
    convert "$SCENARIO_DIR/$2.png" -crop "$3" +repage "$SCENARIO_DIR/part-b.png"
    compare -metric AE "$SCENARIO_DIR/part-a.png" "$SCENARIO_DIR/part-b.png" null: 2>&1 || true
}

folder="$SCENARIO_DIR/demo"
mkdir -p "$folder"
"$QUELO_BUILD/editions/tolv/make_tolv_demo_folder" "$folder" Quelo_Maxo_Tolv_Emulator >/dev/null ||
    fail "no demo folder"
cd "$folder"
start_program emulator "$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator"
emulator=$STARTED_PID
id=$(wait_for_window "Quelo Maxo Tolv Wave2 Emulator")
wait_for_home_screen "$id"
press 21 278  # the Main Menu button, bottom left
press 252 114 # the main menu's Imager button
press 130 213 # the Trigger row
press 240 53  # the mode list opens
press 200 77  # its first entry, "External": the trigger waits
press 21 21   # Home
shoot home
press 200 150 # the Match region: picked
shoot picked
[ "$(differ_in home picked 20x20+226+165)" != 0 ] || fail "the picked region shows no handle at its corner"
[ "$(differ_in home picked 95x35+295+258)" != 0 ] || fail "the picked region shows no Teach button"
xdotool mousemove --window "$id" 235 174 mousedown 1 # its lower right corner
sleep 0.5
for step in 1 2 3 4; do
    xdotool mousemove --window "$id" $((235 + 5 * step)) $((174 + 4 * step))
    sleep 0.3
done
xdotool mouseup 1
sleep 1
xdotool mousemove --window "$id" 380 290
sleep 0.5
shoot dragged
# The corner drawn where it was dragged to, and gone from where it was.
[ "$(differ_in picked dragged 12x12+249+184)" != 0 ] || fail "the region is not drawn at its new size"
[ "$(differ_in picked dragged 8x8+231+170)" != 0 ] || fail "the region's old corner stays on the screen"
close_window "$id"
wait_for_exit "$emulator"
