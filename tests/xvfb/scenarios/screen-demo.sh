# The shell's window: a 400 x 300 client area showing the frame buffer 1:1,
# a resize below the minimum giving a 320 x 240 screen, the close request
# ending the program with status 0.

start_program demo "$QUELO_BUILD/tests/quelo_screen_demo"
demo=$STARTED_PID
log="$SCENARIO_DIR/demo.log"
id=$(wait_for_window "Quelo MAXO MARQ Wave2 Emulator")
wait_for_line "$log" "screen 400 x 300"

read -r width height left top <<<"$(window_geometry "$id")"
[ "$width" = 400 ] && [ "$height" = 300 ] || fail "client area is $width x $height"
xprop -id "$id" WM_CLASS | grep -q '"Quelo Series Emulator"' || fail "class hint: $(xprop -id "$id" WM_CLASS)"

# The first frame may come before the window is mapped; the redraw that
# follows the expose shows it.
for _ in $(seq 50); do
    import -window root "$SCENARIO_DIR/shot.png"
    convert "$SCENARIO_DIR/shot.png" -crop "${width}x${height}+${left}+${top}" +repage "$SCENARIO_DIR/client.png"
    [ "$(pixel565 "$SCENARIO_DIR/client.png" 70 45)" = F80000 ] && break
    sleep 0.2
done
check() { # x y expected what
    local got
    got=$(pixel565 "$SCENARIO_DIR/client.png" "$1" "$2")
    [ "$got" = "$3" ] || fail "$4 at ($1, $2): $got, not $3"
}
check 70 45 F80000 "red box"
check 330 45 00FC00 "green box"
check 151 45 F8FC00 "yellow frame"
check 200 45 181818 "inside the yellow frame"
check 200 151 0000F8 "blue line"
check 10 299 F8FCF8 "last row"
check 200 280 181818 "background"

xdotool windowsize "$id" 300 200
wait_for_line "$log" "screen 320 x 240"

close_window "$id"
wait_for_exit "$demo"
grep -qx closed "$log" || fail "no orderly end"
