# A user of the general-inspection program, with an inspection holding a
# Sort tool (location 2 stored, location 1 empty), opens the tool's Saved
# Patterns, chooses the empty location 1 and "Add Pattern", teaches the
# pattern, answers "Save..." and stores it with "Save Pattern", then closes
# the window. The CONFIG.CFG written at the end holds the pattern in
# location 1 under the name the screen gave it, "Pattern_1" (python's
# tarfile and xml read the slot). Points are those of the 400 x 300
# start-up layout.

# A first run writes CONFIG.CFG; its inspection is then replaced by one
# with a Match and a Sort tool.
first_run_on_new_drive "Quelo Maxo Tolv Wave2 Emulator" \
    "$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator"
seed_sort_inspection

# The name of the Sort tool's pattern in a location of a slot XML, or "".
pattern_name() { # xml location
    /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
import xml.etree.ElementTree as ET

def value(node, name):
    return next((o.get("val") for o in node.findall("Obj") if o.get("name") == name), None)

for tool in ET.parse(sys.argv[1]).iter("Node"):
    if tool.get("type") != "Tool" or value(tool, "ToolType") != "8":
        continue
    for pattern in tool.iter("Node"):
        if pattern.get("type") == "SortPattern" and value(pattern, "PatternSlotNumber") == sys.argv[2]:
            print(bytes.fromhex(value(pattern, "PatternName")).decode("utf-16-be"))
PY
}
slot_xml CONFIG.CFG "$SCENARIO_DIR/before.xml" || fail "CONFIG.CFG has no slot XML"
[ -z "$(pattern_name "$SCENARIO_DIR/before.xml" 1)" ] || fail "location 1 is not empty at the start"

start_program emulator "$program"
emulator=$STARTED_PID
id=$(wait_for_window "$title")
wait_for_home_screen "$id"
expect() { expect_pixel "$id" "$@"; }

tap 21 278  # the Main Menu button, bottom left
tap 145 115 # the main menu's Inspection button
tap 190 108 # the Sensors row
tap 80 77   # the Sort tool's row
tap 180 108 # its Saved Patterns row
expect browse 130 12 F8FC00 "the stored patterns screen's yellow title is not shown"
expect browse 15 85 404040 "location 1 is not shown empty"
tap 31 98   # location 1
expect chosen 5 90 00FC00 "location 1 has no green frame"
expect chosen 60 285 '!000000' "no Add Pattern button"
tap 92 276  # "Add Pattern", right of Back
expect teach 130 12 '!F8FC00' "the teach did not start on the home screen"
expect teach 340 285 '!000000' "no Teach Pattern button, bottom right"
expect teach 165 285 000000 "a Save... button before the teach"
tap 340 276 # "Teach Pattern"
expect taught 165 285 '!000000' "the teach offered no Save... button, bottom centre"
tap 200 276 # "Save..."
expect store 130 12 F8FC00 "Save... did not open the stored patterns screen"
expect store 300 46 002038 "no name line for the taught pattern"
expect store 15 85 F8FCF8 "location 1 does not show the taught pattern"
tap 92 276  # "Save Pattern", right of Back
expect stored 130 12 '!F8FC00' "Save Pattern did not return to the home screen"
close_window "$id"
wait_for_exit "$emulator"

slot_xml CONFIG.CFG "$SCENARIO_DIR/after.xml" || fail "CONFIG.CFG has no slot XML at the end"
name=$(pattern_name "$SCENARIO_DIR/after.xml" 1)
[ "$name" = Pattern_1 ] ||
    fail "location 1 holds '$name', not Pattern_1: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
[ "$(pattern_name "$SCENARIO_DIR/after.xml" 2)" = Bolt ] || fail "location 2 lost its pattern"
