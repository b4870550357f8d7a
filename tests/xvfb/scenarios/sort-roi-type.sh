# A user of the general-inspection program, with an inspection holding a
# Match and a Sort tool, taps the Sort tool's region on the picture, opens
# ROI Type from the status bar's tool button, opens the list, which has the
# pattern's Rectangle chosen, and chooses Ellipse: the list goes, the region
# is edited on the picture and the FOV button stands in the bottom-right
# corner. Done in English, then, after System, Language, Japanese, once
# more; each step leaves its shot, <language>-<step>.png.
# Points are those of the 400 x 300 start-up layout.

first_run_on_new_drive "Quelo Maxo Tolv Wave2 Emulator" \
    "$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator"
seed_sort_inspection

shoot() { # name: the window's client area
    import -window "$id" "$SCENARIO_DIR/$1.png"
}
# Taps, then moves the pointer off every button, so shots show none pressed.
press() { # x y
    tap "$1" "$2"
    xdotool mousemove --window "$id" 200 150
    sleep 0.3
}
expect() { expect_pixel "$id" "$@"; }
start() {
    start_program emulator "$program"
    emulator=$STARTED_PID
    id=$(wait_for_window "$title")
    wait_for_home_screen "$id"
}

roi_type() { # language
    shoot "$1-home"
    press 268 86  # inside the region of the Sort tool's pattern "Bolt"
    expect "$1-selected" 200 20 405470 "no tool button for the selected region, top centre"
    press 200 21  # the status bar's tool button
    expect "$1-menu" 150 100 C0C0C0 "the tool button opened no parameter menu"
    press 140 151 # ROI Type, the menu's last entry
    expect "$1-list" 100 282 808080 "ROI Type shows no list, bottom centre"
    expect "$1-list" 300 270 000000 "a button stands bottom right beside the list"
    press 200 282 # the list's box, which opens it upwards
    expect "$1-open" 150 212 0000B8 "the list did not open with the region's Rectangle chosen"
    press 200 234 # Ellipse, the second of the three
    expect "$1-shape" 100 282 000000 "the list stays after the choice"
    expect "$1-shape" 300 270 485C78 "no FOV button, bottom right, for the edit"
    expect "$1-shape" 200 20 405470 "the tool's name is not shown while its region is edited"
    press 21 21   # Home
}

start
roi_type English
change_language 214 "$emulator" # the fourth row, Japanese
start
roi_type Japanese
[ "$(compare -metric AE "$SCENARIO_DIR/English-menu.png" "$SCENARIO_DIR/Japanese-menu.png" null: 2>&1 || true)" != 0 ] ||
    fail "the parameter menu is not in Japanese after the language changed"
close_window "$id"
wait_for_exit "$emulator"
