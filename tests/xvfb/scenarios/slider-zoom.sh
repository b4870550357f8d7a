# The slider panel in the real window: dragging the low handle of a
# grey-level range straight up by 8 pixels opens the zoomed slider over
# the 25 levels around it at once, and dragging down from the zoomed
# slider closes it again; a drag along the track moves the handle.

start_program slider "$QUELO_BUILD/tests/quelo_slider_demo"
demo=$STARTED_PID
log="$SCENARIO_DIR/slider.log"
id=$(wait_for_window "Quelo MAXO MARQ Wave2 Emulator")
wait_for_line "$log" "drawn"
read -r width height left top <<<"$(window_geometry "$id")"
read -r hx hy <<<"$(grep '^low handle' "$log" | cut -d' ' -f3-)"

xdotool mousemove --window "$id" "$hx" "$hy" mousedown 1
xdotool mousemove --window "$id" "$hx" $((hy - 8))
xdotool mouseup 1
# Level 50 with a window of 25: 38 to 62.
for _ in $(seq 100); do
    grep -q '^zoom opened' "$log" && break
    sleep 0.1
done
grep -q '^zoom opened 38 62 track' "$log" || fail "zoom: $(grep '^zoom' "$log" || echo none)"
read -r tl tt tr tb <<<"$(grep '^zoom opened' "$log" | sed 's/.*track //')"

# Where the buttons stood: the zoomed track's light grey edge, and the
# frame-coloured (0x05F7) line at its left end.
check() { # x y expected what
    local got
    got=$(pixel565 "$SCENARIO_DIR/client.png" "$1" "$2")
    [ "$got" = "$3" ] || fail "$4 at ($1, $2): $got, not $3"
}
for _ in $(seq 50); do
    import -window root "$SCENARIO_DIR/shot.png"
    convert "$SCENARIO_DIR/shot.png" -crop "${width}x${height}+${left}+${top}" +repage \
        "$SCENARIO_DIR/client.png"
    [ "$(pixel565 "$SCENARIO_DIR/client.png" $((tl + 5)) "$tt")" = C0C0C0 ] && break
    sleep 0.2
done
check $((tl + 5)) "$tt" C0C0C0 "zoomed track edge"
check "$tl" $(((tt + tb) / 2)) 00BCB8 "zoomed track end"

# Down from the zoomed track, away from its handles.
xdotool mousemove --window "$id" $((tl + 3)) "$tb" mousedown 1
xdotool mousemove --window "$id" $((tl + 3)) $((tb + 8))
xdotool mouseup 1
wait_for_line "$log" "zoom closed"

# Along the coarse track: the low handle follows and the change is stored.
xdotool mousemove --window "$id" "$hx" "$hy" mousedown 1
xdotool mousemove --window "$id" $((hx + 20)) "$hy"
xdotool mousemove --window "$id" $((hx + 40)) "$hy"
xdotool mouseup 1
for _ in $(seq 100); do
    last=$(grep '^range' "$log" | tail -n 1 || true)
    [ -n "$last" ] && [ "$last" != "range 50 200" ] && break
    sleep 0.1
done
read -r _ low high <<<"$last"
[ "$high" = 200 ] && [ "$low" -gt 50 ] || fail "after the drag: $last"

close_window "$id"
wait_for_exit "$demo"
grep -qx closed "$log" || fail "no orderly end"
