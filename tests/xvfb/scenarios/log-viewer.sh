# With an "InspLog" folder of three logs (tests/fixtures/make_log_viewer_fixtures.py),
# a user opens Logs > Inspection Logs > View Logs, touches the second frame of
# the strip and steps with ">": the home screen then shows the third log's
# image, the half-resolution picture whose imager window (60,40)-(259,159)
# holds the logged image. A part of the window that no overlay covers is
# compared with the fixture image (RGB565 on the screen, so within 4 %).

folder="$SCENARIO_DIR/drive"
mkdir -p "$folder/InspLog"
cd "$folder"
fixtures="$QUELO_BUILD/tests/fixtures/log_viewer"
cp "$fixtures"/InspLog/*.log InspLog/
start_program emulator "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"
emulator=$STARTED_PID
id=$(wait_for_window "Quelo Maxo Marq Wave2 Emulator")
wait_for_home_screen "$id"
read -r _ _ left top <<<"$(window_geometry "$id")"

tap 21 278  # the Main Menu button, bottom left
tap 145 194 # the main menu's Logs button
tap 200 110 # Inspection Logs, the first row
tap 200 110 # View Logs, the first row: the strip of three frames
tap 197 104 # the second frame
tap 248 281 # the navigation bar's ">"

xdotool mousemove --window "$id" 390 150
sleep 0.5
import -window root "$SCENARIO_DIR/shot.png"
# The pane shows the 376 x 240 picture's middle 320 columns from x 40, so
# the window's pixel (80, 20) lies at (60 + 80 + 12, 40 + 20 + 30).
convert "$SCENARIO_DIR/shot.png" -crop "120x100+$((left + 152))+$((top + 90))" +repage \
    "$SCENARIO_DIR/shown.png"
convert -size 200x120 -depth 8 "gray:$fixtures/3_cropped.gray" -crop 120x100+80+20 +repage \
    "$SCENARIO_DIR/logged.png"
differing=$(compare -metric AE -fuzz 4% "$SCENARIO_DIR/logged.png" "$SCENARIO_DIR/shown.png" \
    null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the home screen does not show the third log's image ($differing pixels differ)"

close_window "$id"
wait_for_exit "$emulator"
