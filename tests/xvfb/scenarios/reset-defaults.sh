# A user resets the sensor's configuration from the menu (System,
# Configuration, Reset to Defaults, Continue): the program deletes CONFIG.CFG
# and ends by itself with status 0 about two seconds later, without saving
# the configuration again on its way out. Points are those of the 400 x 300
# start-up layout.

folder="$SCENARIO_DIR/drive"
mkdir -p "$folder/InspLog"
cd "$folder"
title="Quelo Maxo Marq Wave2 Emulator"
program="$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"

# A first run leaves CONFIG.CFG behind when its window is closed.
start_program first "$program"
first=$STARTED_PID
close_window "$(wait_for_window "$title")"
wait_for_exit "$first"
[ -f CONFIG.CFG ] || fail "the first run saved no CONFIG.CFG"

start_program emulator "$program"
emulator=$STARTED_PID
id=$(wait_for_window "$title")
wait_for_home_screen "$id"
tap 21 278  # the Main Menu button, bottom left
tap 274 216 # the main menu's System button
tap 120 145 # the Configuration row
tap 120 180 # the Reset to Defaults row
start=$(date +%s%N)
xdotool mousemove --window "$id" 75 259 click 1 # the box's Continue button
wait_for_exit "$emulator"
took=$((($(date +%s%N) - start) / 1000000))
[ -f CONFIG.CFG ] && fail "CONFIG.CFG is still there: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
[ "$took" -ge 1900 ] || fail "the program ended after $took ms, before the box could be read"
