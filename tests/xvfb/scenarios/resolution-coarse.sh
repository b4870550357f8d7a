# A user opens Resolution (Main Menu, Imager, the last row), chooses Coarse
# and goes home, then closes the window. The CONFIG.CFG written at the end
# (python's tarfile, xmllint on the slot's XML) holds the half resolution,
# the field of view halved and the Area region's centre halved (the
# fixture's Blemish tool works at the half level already and keeps its
# circle). Points are those of the 400 x 300 start-up layout.

# A first run writes CONFIG.CFG; its inspection is then replaced by one with
# an Area region centred at (150, 110) and a Blemish circle at (80, 60) at
# the fine resolution.
first_run_on_new_drive
fixture="$QUELO_SOURCE/tests/fixtures/inspection/area_blemish"
reseed_inspection CONFIG.CFG "$fixture.xml" "$fixture.bin" || fail "CONFIG.CFG not reseeded"
slot_xml CONFIG.CFG "$SCENARIO_DIR/before.xml" || fail "CONFIG.CFG has no slot XML"

value() { # file xpath
    xmllint --xpath "string($2)" "$1"
}
fov_x1='//Node[@type="FOV"]/Node[@type="IntBox"]/Obj[@name="LRPoint"]/@xCrd'
fov_y1='//Node[@type="FOV"]/Node[@type="IntBox"]/Obj[@name="LRPoint"]/@yCrd'
resolution='//Obj[@name="Resolution"]/@val'
[ "$(value "$SCENARIO_DIR/before.xml" "$resolution")" = 1 ] ||
    fail "the default inspection is not at the fine resolution"

start_program emulator "$program"
emulator=$STARTED_PID
id=$(wait_for_window "$title")
wait_for_home_screen "$id"
tap 21 278  # the Main Menu button, bottom left
tap 252 114 # the main menu's Imager button
tap 290 212 # the list's bar below its thumb: a page down
tap 120 215 # the Resolution row
tap 170 84  # "Coarse"
tap 21 12   # the Home button, top left
close_window "$id"
wait_for_exit "$emulator"

slot_xml CONFIG.CFG "$SCENARIO_DIR/after.xml" || fail "CONFIG.CFG has no slot XML at the end"
[ "$(value "$SCENARIO_DIR/after.xml" "$resolution")" = 0 ] ||
    fail "the resolution was not stored: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
halved() { # xpath what
    local before after
    before=$(value "$SCENARIO_DIR/before.xml" "$1")
    after=$(value "$SCENARIO_DIR/after.xml" "$1")
    python3 -c "import sys; sys.exit(abs(($before + 1) / 2 - ($after + 1)) > 1)" ||
        fail "$2 $before did not become half: $after"
}
halved "$fov_x1" "the field of view's right edge"
halved "$fov_y1" "the field of view's bottom edge"
# centre axis: the Area tool's region centre, halved.
centre() {
    local at='(//Node[@type="Tool"])[1]//Node[@name="ROI"]//Obj[@name="CenterPoint"]'
    local before after
    before=$(value "$SCENARIO_DIR/before.xml" "$at/@$1")
    after=$(value "$SCENARIO_DIR/after.xml" "$at/@$1")
    python3 -c "import sys; sys.exit(abs($before / 2 - $after) > 1)" ||
        fail "the Area region's centre $1 $before did not become half: $after"
}
centre xCrd
centre yCrd
