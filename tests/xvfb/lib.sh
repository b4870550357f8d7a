# Helpers of the X server scenarios (sourced by run-scenarios).

fail() {
    echo "FAIL: $*"
    exit 1
}

# Starts a program in the background; its output goes to <name>.log.
# Sets STARTED_PID.
start_program() {
    local name=$1
    shift
    "$@" >"$SCENARIO_DIR/$name.log" 2>&1 &
    STARTED_PID=$!
}

# The id of the visible window with this exact title, waiting up to 20 s.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled '$title'"
}

# Waits up to 20 s for a line in a program's log.
wait_for_line() {
    local log=$1 line=$2
    for _ in $(seq 200); do
        grep -qxF "$line" "$log" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "'$line' never appeared in $(basename "$log"): $(tail -n 5 "$log" 2>/dev/null)"
}

# "width height left top" of a window's client area.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h, x, y}'
}

# The colour of one pixel of a PNG as RRGGBB, reduced to RGB565 precision.
pixel565() {
    local file=$1 x=$2 y=$3 hex
    hex=$(convert "$file" -crop "1x1+$x+$y" +repage -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1)
    printf '%02X%02X%02X\n' $((0x${hex:1:2} & 0xF8)) $((0x${hex:3:2} & 0xFC)) $((0x${hex:5:2} & 0xF8))
}

# Asks the window manager to close the window (the close button's request).
close_window() {
    wmctrl -i -c "$1"
}

# Waits up to 20 s for a started program to end; fails unless it exits 0.
wait_for_exit() {
    local pid=$1
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the program did not end"; }
    wait "$pid" || fail "the program ended with status $?"
}

# Waits up to 20 s for the home screen of the emulator's window to be drawn
# (its help button stands top right); the window becomes the one tap uses.
wait_for_home_screen() {
    TAP_WINDOW=$1
    local left top
    read -r _ _ left top <<<"$(window_geometry "$TAP_WINDOW")"
    for _ in $(seq 100); do
        import -window root "$SCENARIO_DIR/start.png"
        [ "$(pixel565 "$SCENARIO_DIR/start.png" $((left + 366)) $((top + 8)))" != 000000 ] && return 0
        sleep 0.2
    done
    fail "the home screen shows no help button"
}

# Starts the emulator in a new drive folder of the scenario and waits for
# its home screen; sets folder, emulator (the program's pid) and id (its
# window), and leaves the scenario in the folder.
start_emulator_on_new_drive() {
    folder="$SCENARIO_DIR/drive"
    mkdir -p "$folder/InspLog"
    cd "$folder" || fail "no drive folder"
    start_program emulator "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"
    emulator=$STARTED_PID
    id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
    wait_for_home_screen "$id"
}

# Taps a point of the window; the program is built with the sanitizers, so
# each tap gets time to be drawn.
tap() { # x y
    xdotool mousemove --window "$TAP_WINDOW" "$1" "$2" click 1
    sleep 1
}
