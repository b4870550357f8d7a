# The toolkit's widgets in the real window: a picture button's face, a
# text standing on its baseline, the chosen entry of a list in the
# selection colour; then a click chooses another entry, a click presses a
# button and typing goes into an edit box.

start_program widgets "$QUELO_BUILD/tests/quelo_widget_demo"
demo=$STARTED_PID
log="$SCENARIO_DIR/widgets.log"
id=$(wait_for_window "Quelo MAXO MARQ Wave2 Emulator")
wait_for_line "$log" "drawn"
read -r width height left top <<<"$(window_geometry "$id")"

shoot() {
    import -window root "$SCENARIO_DIR/shot.png"
    convert "$SCENARIO_DIR/shot.png" -crop "${width}x${height}+${left}+${top}" +repage \
        "$SCENARIO_DIR/client.png"
}
check() { # x y expected what
    local got
    got=$(pixel565 "$SCENARIO_DIR/client.png" "$1" "$2")
    [ "$got" = "$3" ] || fail "$4 at ($1, $2): $got, not $3"
}
# Full-intensity pixels of a colour along a row from x, over a width.
count_in_row() { # x y width colour
    local n=0 x
    for x in $(seq "$1" $(($1 + $3 - 1))); do
        [ "$(pixel565 "$SCENARIO_DIR/client.png" "$x" "$2")" = "$4" ] && n=$((n + 1))
    done
    echo "$n"
}

# What the picture generator drew at (3, 30) of the standard button, the
# button lying at (5, 5).
face=$(python3 -c "
import sys; sys.path.insert(0, '$QUELO_SOURCE/shell/screen/pictures')
import make_pictures as m
v = m.rgb565(dict(m.PICTURES)['kStandardButton']().pixels[30][3])
print('%02X%02X%02X' % ((v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3))")

for _ in $(seq 50); do
    shoot
    [ "$(pixel565 "$SCENARIO_DIR/client.png" 8 35)" = "$face" ] && break
    sleep 0.2
done
check 8 35 "$face" "standard button face"

# The prompt's text: its left, top, width and the font's ascent. The H
# stems reach the baseline row, and nothing lies below it.
read -r tx ty tw ascent <<<"$(grep '^prompt text' "$log" | cut -d' ' -f3-)"
base=$((ty + ascent - 1))
[ "$(count_in_row "$tx" "$base" "$tw" F8FC00)" -ge 4 ] || fail "no yellow stems on baseline row $base"
[ "$(count_in_row "$tx" $((base + 1)) "$tw" 000000)" = "$tw" ] || fail "ink below baseline row $base"

# The chosen entry (the second) in the selection colour 0x0017, the others not.
read -r _ et _ eb <<<"$(grep '^list entry' "$log" | cut -d' ' -f3-)"
check 300 $((et + 3)) 0000B8 "chosen list entry"
check 300 $((eb + 4)) 000000 "entry below it"

# The fourth entry, two of 20 pixels below the chosen one, is clicked: it
# becomes the chosen one.
xdotool mousemove --window "$id" 280 $((et + 2 * 20 + 9)) click 1
wait_for_line "$log" "list chose 4"
shoot
check 300 $((et + 3)) 000000 "formerly chosen entry"
check 300 $((et + 43)) 0000B8 "newly chosen entry"

xdotool mousemove --window "$id" 50 20 click 1
wait_for_line "$log" "signal 4 4"

xdotool mousemove --window "$id" 140 180 click 1
xdotool type --window "$id" "ab"
wait_for_line "$log" "edit editab"

close_window "$id"
wait_for_exit "$demo"
grep -qx closed "$log" || fail "no orderly end"
