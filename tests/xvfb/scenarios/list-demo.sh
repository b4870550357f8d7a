# The action list view and the chooser in the real window: a touch reports
# its row, a drag of 5 pixels is still a touch and one of 6 is not, a drag
# scrolls the list under the finger; the chooser opens an entry's detail
# line and its button answers.

start_program list "$QUELO_BUILD/tests/quelo_list_demo"
demo=$STARTED_PID
log="$SCENARIO_DIR/list.log"
id=$(wait_for_window "Quelo MAXO MARQ Wave2 Emulator")
wait_for_line "$log" "drawn"
read -r width height left top <<<"$(window_geometry "$id")"
row() { grep "^row $1 " "$log" | cut -d' ' -f3-; }

# Press, move by dy in the given steps (each handled before the next),
# release where the pointer ended.
drag() { # x y dy...
    local x=$1 y=$2
    shift 2
    xdotool mousemove --window "$id" "$x" "$y" mousedown 1
    sleep 0.2
    for dy in "$@"; do
        y=$((y + dy))
        xdotool mousemove --window "$id" "$x" "$y"
        sleep 0.2
    done
    xdotool mouseup 1
}

read -r x1 y1 <<<"$(row 1)"
xdotool mousemove --window "$id" "$x1" "$y1" click 1
wait_for_line "$log" "chosen 1"

read -r x2 y2 <<<"$(row 2)"
drag "$x2" "$y2" 5
wait_for_line "$log" "chosen 2"

read -r x3 y3 <<<"$(row 3)"
drag "$x3" "$y3" 6
read -r x0 y0 <<<"$(row 0)"
xdotool mousemove --window "$id" "$x0" "$y0" click 1
wait_for_line "$log" "chosen 0"
! grep -qx "chosen 3" "$log" || fail "a drag of 6 pixels chose its row"

# Up by two rows: the first move marks where the drag starts.
drag "$x3" "$y3" -1 -52
xdotool mousemove --window "$id" "$x1" "$y1" click 1
wait_for_line "$log" "chosen 3"

read -r ex ey <<<"$(grep '^entry 1 ' "$log" | cut -d' ' -f3-)"
xdotool mousemove --window "$id" "$ex" "$ey" click 1
wait_for_line "$log" "chooser 1"
read -r bx by <<<"$(grep '^button ' "$log" | tail -n 1 | cut -d' ' -f2-)"
xdotool mousemove --window "$id" "$bx" "$by" click 1
wait_for_line "$log" "load 1"

import -window root "$SCENARIO_DIR/shot.png"
convert "$SCENARIO_DIR/shot.png" -crop "${width}x${height}+${left}+${top}" +repage \
    "$SCENARIO_DIR/client.png"
[ "$(pixel565 "$SCENARIO_DIR/client.png" 11 "$y1")" = 181818 ] || fail "list background"
[ "$(pixel565 "$SCENARIO_DIR/client.png" 300 180)" = C0C0C0 ] || fail "chooser body"

close_window "$id"
wait_for_exit "$demo"
grep -qx closed "$log" || fail "no orderly end"
