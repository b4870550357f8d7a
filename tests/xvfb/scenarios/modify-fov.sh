# A user opens Modify FOV (Main Menu, Imager, FOV), drags the imager
# window's lower-right corner in and the window a little to the right and
# down, and goes home. The saved CONFIG.CFG (python's tarfile, xmllint on the
# slot's XML) holds a window whose width is a multiple of 32 and whose height
# one of 4, and the Area and Blemish regions, kept relative to the window's
# corner, still stand where they stood in the full image. Points are those of
# the 400 x 300 start-up layout at zoom 0.

folder="$SCENARIO_DIR/drive"
mkdir -p "$folder/InspLog"
cd "$folder"
convert -size 752x480 gradient:white-black -type Grayscale -depth 8 BMP3:InspLog/part.bmp
title="Quelo Maxo Marq Wave2 Emulator"
program="$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator"

# A first run writes CONFIG.CFG; its inspection is then replaced by one with
# an Area region centred at (150, 110) and a Blemish circle at (80, 60) under
# the full-frame window.
start_program first "$program"
first=$STARTED_PID
close_window "$(wait_for_window "$title")"
wait_for_exit "$first"
[ -f CONFIG.CFG ] || fail "the first run saved no CONFIG.CFG"
fixture="$QUELO_SOURCE/tests/fixtures/inspection/area_blemish"
reseed_inspection CONFIG.CFG "$fixture.xml" "$fixture.bin" || fail "CONFIG.CFG not reseeded"
before=$(stat -c %Y.%s CONFIG.CFG)

start_program emulator "$program"
emulator=$STARTED_PID
id=$(wait_for_window "$title")
wait_for_home_screen "$id"
tap 21 278  # the Main Menu button, bottom left
tap 252 114 # the main menu's Imager button
tap 290 212 # the list's bar below its thumb: a page down
tap 120 180 # the FOV row: Modify FOV

# drag x y dx dy: a press, five steps of the motion, the release.
drag() {
    xdotool mousemove --window "$id" "$1" "$2" mousedown 1
    for i in 1 2 3 4 5; do
        xdotool mousemove --window "$id" $(($1 + $3 * i / 5)) $(($2 + $4 * i / 5))
        sleep 0.2
    done
    xdotool mouseup 1
    sleep 1
}
drag 350 245 -50 -40 # the full window's lower-right corner, inwards
drag 150 130 32 16   # the window itself
tap 21 12            # the Home button, top left
for _ in $(seq 50); do
    [ "$(stat -c %Y.%s CONFIG.CFG)" != "$before" ] && break
    sleep 0.2
done
[ "$(stat -c %Y.%s CONFIG.CFG)" != "$before" ] ||
    fail "Home saved no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"

slot_xml CONFIG.CFG "$SCENARIO_DIR/slot.xml" || fail "CONFIG.CFG has no slot XML"
value() { # xpath
    xmllint --xpath "string($1)" "$SCENARIO_DIR/slot.xml"
}
box='//Node[@type="FOV"]/Node[@type="IntBox"]'
x0=$(value "$box/Obj[@name=\"ULPoint\"]/@xCrd")
y0=$(value "$box/Obj[@name=\"ULPoint\"]/@yCrd")
x1=$(value "$box/Obj[@name=\"LRPoint\"]/@xCrd")
y1=$(value "$box/Obj[@name=\"LRPoint\"]/@yCrd")
window="($x0, $y0) to ($x1, $y1)"
[ "$x0" -gt 0 ] && [ "$y0" -gt 0 ] && [ "$x1" -lt 751 ] && [ "$y1" -lt 479 ] ||
    fail "the window was not dragged: $window"
[ $(((x1 - x0 + 1) % 32)) = 0 ] || fail "the width of $window is no multiple of 32"
[ $(((y1 - y0 + 1) % 4)) = 0 ] || fail "the height of $window is no multiple of 4"

# region tool x y: the tool's region centre plus the window corner is where
# it stood.
region() {
    local at="(//Node[@type=\"Tool\"])[$1]//Node[@name=\"ROI\"]//Obj[@name=\"CenterPoint\"]"
    local x y
    x=$(value "$at/@xCrd")
    y=$(value "$at/@yCrd")
    python3 -c "import sys; sys.exit(abs($x + $x0 - $2) > 1 or abs($y + $y0 - $3) > 1)" ||
        fail "tool $1's region centre ($x, $y) under $window is not at ($2, $3)"
}
region 1 150 110
region 2 80 60

close_window "$id"
wait_for_exit "$emulator"
