# A user of the general-inspection program looks at the previews over the
# picture, in English and in Japanese, on the demo folder's Area inspection:
# on the Area sensor's parameter page, Area Range (its high handle brought
# down, so no blob is counted and painted over the highlight) and then
# Intensity Range light the pixels of the grey range up in yellow; the
# slider's hide button takes the slider and the marks off, and a touch on
# the picture picks a range, brings the slider back and lights the picked
# range up. Imager, Focus puts the yellow "Focus : N" line on the bottom
# bar, and Back takes it off. Points are those of the 400 x 300 start-up
# layout.

shoot() { # name: the window's client area
    import -window "$id" "$SCENARIO_DIR/$1.png"
}
# Pixels of a colour (RGB565 precision) in a part of a shot.
count_colour() { # shot geometry RRGGBB
    convert "$SCENARIO_DIR/$1.png" -crop "$2" +repage -depth 8 rgb:- | /usr/bin/python3 -c '
import sys
want, data = int(sys.argv[1], 16), sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data) - 2, 3)
          if (data[i] & 0xF8) << 16 | (data[i + 1] & 0xFC) << 8 | (data[i + 2] & 0xF8) == want))' "$3"
}
drag() { # from-x to-x, along the slider's track
    xdotool mousemove --window "$id" "$1" 270 mousedown 1
    sleep 0.5
    xdotool mousemove --window "$id" $((($1 + $2) / 2)) 270
    sleep 0.5
    xdotool mousemove --window "$id" "$2" 270
    sleep 0.5
    xdotool mouseup 1
    xdotool mousemove --window "$id" 200 20
    sleep 2
}
press() { # x y
    tap "$1" "$2"
    xdotool mousemove --window "$id" 200 150
    sleep 0.5
}

# The demo folder with the Area inspection (slot 3) started, in the language.
make_drive() { # folder language-index
    mkdir -p "$1"
    "$QUELO_BUILD/editions/tolv/make_tolv_demo_folder" "$1" Quelo_Maxo_Tolv_Emulator >/dev/null ||
        fail "no demo folder"
    /usr/bin/python3 - "$QUELO_SOURCE/tests/fixtures" "$1/CONFIG.CFG" "$2" <<'PY'
import io, sys, tarfile
import xml.etree.ElementTree as ET
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from make_config_seeds import entry, seal
path, language = sys.argv[2], sys.argv[3]
config = open(path, 'rb').read()
archive = tarfile.open(fileobj=io.BytesIO(config[3072:]), ignore_zeros=True)
def changed(name, data):
    if name != 'DevConf.xml':
        return data
    root = ET.fromstring(data)
    root.find(".//Obj[@name='LanguageIndex']").set('val', language)
    root.find(".//Obj[@name='StartupInspection']").set('val', '3')
    return ET.tostring(root, encoding='UTF-8', xml_declaration=True)
members = b''.join(entry(m.name, changed(m.name, archive.extractfile(m).read()))
                   for m in archive.getmembers())
open(path, 'wb').write(seal(config[:3072] + members + bytes(1024)))
PY
}

for language in English:0 Japanese:3; do
    name=${language%%:*}
    make_drive "$SCENARIO_DIR/$name" "${language##*:}"
    cd "$SCENARIO_DIR/$name"
    start_program "emulator-$name" "$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator"
    emulator=$STARTED_PID
    id=$(wait_for_window "Quelo Maxo Tolv Wave2 Emulator")
    wait_for_home_screen "$id"
    press 21 278  # Main Menu
    press 145 114 # Inspection
    press 120 110 # Sensors
    press 70 52   # the Area sensor: its parameter page
    # Area Range: its high handle down near the low one, so no blob is small enough
    # to be counted and painted over the range's highlight.
    press 150 180 # Area Range
    drag 345 70
    shoot "$name-area-range"
    press 21 278  # Back, to the parameter page
    press 150 145 # Intensity Range
    shoot "$name-intensity-range"
    # The range's high handle (127 at x 198 of the track) dragged to the
    # end, then the low one (0 at x 57) up to about 170: the light part.
    drag 198 345
    drag 57 249
    shoot "$name-intensity-dragged"
    lit=$(count_colour "$name-intensity-dragged" 320x170+40+38 F8FC00)
    [ "$lit" -gt 100 ] || fail "$name: the dragged range lights up $lit pixels"
    press 18 165 # the slider's hide button
    shoot "$name-slider-hidden"
    [ "$(count_colour "$name-slider-hidden" 320x170+40+38 F8FC00)" -eq 0 ] ||
        fail "$name: the range still lit with the slider hidden"
    [ "$(count_colour "$name-slider-hidden" 300x20+50+235 B80000)" -eq 0 ] ||
        fail "$name: the slider's red value text still shows"
    press 200 150 # a touch on the picture picks a range
    sleep 1
    shoot "$name-picked"
    [ "$(count_colour "$name-picked" 300x20+50+235 B80000)" -gt 0 ] ||
        fail "$name: the slider does not come back"
    [ "$(count_colour "$name-picked" 320x170+40+38 F8FC00)" -gt 100 ] ||
        fail "$name: the picked range lights nothing up"
    press 21 21   # Home
    press 21 278  # Main Menu
    press 252 114 # Imager
    press 290 212 # the list's bar below its thumb: a page down
    press 120 110 # Focus
    sleep 1
    shoot "$name-focus"
    [ "$(count_colour "$name-focus" 400x26+0+272 F8FC00)" -gt 20 ] ||
        fail "$name: no focus line on the bottom bar"
    press 21 278  # Back
    sleep 1
    shoot "$name-focus-left"
    [ "$(count_colour "$name-focus-left" 300x26+50+272 F8FC00)" -eq 0 ] ||
        fail "$name: the focus line stays after Back"
    close_window "$id"
    wait_for_exit "$emulator"
done
