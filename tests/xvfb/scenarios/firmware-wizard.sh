# The firmware copy wizard on a drive tree of its own: a USB stick mounted
# at /media/STICK. The user opens the About box from the context menu,
# goes from the introduction to the drive choice, copies the image and
# leaves with Exit; without an image only the message box shows; a copy
# that fails returns to the drive choice with Copy enabled; without a
# drive Copy is disabled. Which controls show is read from the button
# faces' bevels (points in the dialog's client area). The introduction and
# the drive choice are kept as step0.png and step1.png (the drive choice
# without a drive as step1-no-drive.png, the About box as about.png), for a
# look at their texts.

wizard="$QUELO_BUILD/wizard/Norvane"
# The dialog's caption "Quelo Firmware Update Wizard (v1.0.2)", as a pattern.
title='Quelo Firmware Update Wizard \(v1\.0\.2\)'
light=A0A0A0   # the top-left bevel of a face
dark=505050    # its bottom-right bevel
disabled=383838 # the bevel of the dark, disabled face

# A host whose only removable drive is a USB stick labelled STICK.
make_drives() { # root
    local root=$1
    local disk=devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb
    mkdir -p "$root/proc/self" "$root/sys/class/block" "$root/dev/disk/by-label" \
        "$root/sys/$disk/sdb1" "$root/media/STICK"
    echo 1 >"$root/sys/$disk/removable"
    echo 1 >"$root/sys/$disk/sdb1/partition"
    ln -s "../../$disk" "$root/sys/class/block/sdb"
    ln -s "../../$disk/sdb1" "$root/sys/class/block/sdb1"
    ln -s ../../sdb1 "$root/dev/disk/by-label/STICK"
    echo "42 1 8:17 / /media/STICK rw shared:11 - vfat /dev/sdb1 rw" >"$root/proc/self/mountinfo"
}

# Pixels of dialog units: the dialog's 8-point DejaVu Sans gives base units
# of 7 x 14 pixels, a dialog unit being a quarter across and an eighth down.
across() { echo $((($1 * 7 + 2) / 4)); }
down() { echo $((($1 * 14 + 4) / 8)); }

# Points of a control's box (left top width height, in dialog units): its
# centre, and the middle of its face's light left, light top and dark
# bottom bevel.
centre() { echo "$(($(across "$1") + $(across "$3") / 2)) $(($(down "$2") + $(down "$4") / 2))"; }
left_bevel() { echo "$(($(across "$1") + 1)) $(($(down "$2") + $(down "$4") / 2))"; }
top_bevel() { echo "$(($(across "$1") + $(across "$3") / 2)) $(($(down "$2") + 1))"; }
bottom_bevel() { echo "$(($(across "$1") + $(across "$3") / 2)) $(($(down "$2") + $(down "$4") - 2))"; }

# The controls' boxes, from the dialog's template.
continue_box="100 131 88 20"
copy_another_box="61 127 88 20"
exit_box="160 127 63 20"
refresh_box="177 131 63 21"
copy_box="42 164 198 21"
help_box="16 171 63 21"
next_box="229 197 32 14"
logo_box="93 164 97 31"
instructions_box="7 4 276 97"

# Waits up to 10 s for a pixel of the wizard's client area to have (or,
# with "not", to lack) a colour.
expect_pixel() { # what x y [not] colour
    local what=$1 x=$2 y=$3 negate="" colour left top seen=""
    shift 3
    [ "$1" = not ] && { negate=1; shift; }
    colour=$1
    read -r _ _ left top <<<"$(window_geometry "$TAP_WINDOW")"
    for _ in $(seq 50); do
        import -window root "$SCENARIO_DIR/shot.png"
        seen=$(pixel565 "$SCENARIO_DIR/shot.png" $((left + x)) $((top + y)))
        if [ -z "$negate" ] && [ "$seen" = "$colour" ]; then return 0; fi
        if [ -n "$negate" ] && [ "$seen" != "$colour" ]; then return 0; fi
        sleep 0.2
    done
    fail "$what: pixel ($x, $y) is $seen"
}

# shellcheck disable=SC2046 # the points are two words, x and y
shown() { expect_pixel "$1" $2 "$3"; }
hidden() { expect_pixel "$1" $2 not "$3"; }

continue_shown() { shown "Continue shown" "$(bottom_bevel $continue_box)" $dark; }
continue_hidden() { hidden "Continue hidden" "$(bottom_bevel $continue_box)" $dark; }
copy_another_shown() { shown "Copy Another shown" "$(top_bevel $copy_another_box)" $light; }
copy_another_hidden() { hidden "Copy Another hidden" "$(top_bevel $copy_another_box)" $light; }
exit_shown() { shown "Exit shown" "$(top_bevel $exit_box)" $light; }
exit_hidden() { hidden "Exit hidden" "$(top_bevel $exit_box)" $light; }
refresh_shown() { shown "Refresh shown" "$(bottom_bevel $refresh_box)" $dark; }
refresh_hidden() { hidden "Refresh hidden" "$(bottom_bevel $refresh_box)" $dark; }
copy_enabled() { shown "$1" "$(left_bevel $copy_box)" $light; }
copy_disabled() { shown "Copy, disabled" "$(left_bevel $copy_box)" $disabled; }
help_and_next_hidden() {
    hidden "Help hidden" "$(left_bevel $help_box)" $light
    hidden "Next hidden" "$(left_bevel $next_box)" $light
}
# A grey bar of the logo: its picture's point (70, 22) of 134 x 47,
# stretched over the button.
logo_point() {
    local left top width height
    read -r left top width height <<<"$logo_box"
    echo "$(($(across "$left") + 70 * $(across "$width") / 134))" \
        "$(($(down "$top") + 22 * $(down "$height") / 47))"
}
logo_shown() { shown "logo shown" "$(logo_point)" $light; }
logo_hidden() { hidden "logo hidden" "$(logo_point)" $light; }

# The lit pixels of a text row of the instruction box (1 the first) in a
# screenshot of the dialog: rows of 17 pixels (10-point DejaVu Sans) from
# 3 pixels below the box's top (its border and the edit's margin).
row_ink() { # png row
    local left top width y
    read -r left top width _ <<<"$instructions_box"
    y=$(($(down "$top") + 3 + ($2 - 1) * 17))
    convert "$1" -crop "$(($(across "$width") - 6))x17+$(($(across "$left") + 3))+$y" +repage \
        -colorspace Gray -threshold 25% -format '%[fx:round(mean*w*h)]' info:
}

# Rows of the instruction box that hold text (+) or none (-), in order.
expect_rows() { # png what pattern
    local png=$1 what=$2 pattern=$3 row=0 ink
    while [ -n "$pattern" ]; do
        row=$((row + 1))
        ink=$(row_ink "$png" "$row")
        case "${pattern:0:1}" in
        +) [ "$ink" -gt 0 ] || fail "$what: row $row of the instructions is empty" ;;
        -) [ "$ink" -eq 0 ] || fail "$what: row $row of the instructions holds text" ;;
        esac
        pattern=${pattern:1}
    done
}

tap_control() { # box
    # shellcheck disable=SC2046
    tap $(centre "$@")
}

ldd "$wizard" | grep -qi sdl && fail "the wizard links SDL"

mkdir -p firmware empty
head -c 300000 /dev/urandom >firmware/QUELO_FW_122.BIN
make_drives "$SCENARIO_DIR/drives"
stick="$SCENARIO_DIR/drives/media/STICK"

# Introduction, drive choice, copy, Exit.
QUELO_DRIVES_ROOT="$SCENARIO_DIR/drives" start_program wizard "$wizard" "$SCENARIO_DIR/firmware"
pid=$STARTED_PID
TAP_WINDOW=$(wait_for_window "$title")
continue_shown
logo_shown
# Four lines, a blank, the assistance, a blank, the version: none wrapped.
import -window "$TAP_WINDOW" "$SCENARIO_DIR/step0.png"
expect_rows "$SCENARIO_DIR/step0.png" "step 0" "++++-+-+-"
exit_hidden
copy_another_hidden
refresh_hidden
help_and_next_hidden
# The context menu's About item opens the About box; Enter closes it.
xdotool mousemove --window "$TAP_WINDOW" 420 200 click 3
sleep 1
xdotool key Down Return
about=$(wait_for_window "About Norvane")
sleep 1
import -window "$about" "$SCENARIO_DIR/about.png"
xdotool windowactivate --sync "$about" key Return
for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^About Norvane\$" >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^About Norvane\$" >/dev/null && fail "the About box stays"
tap_control $continue_box
refresh_shown
copy_enabled "Copy, enabled"
import -window "$TAP_WINDOW" "$SCENARIO_DIR/step1.png"
expect_rows "$SCENARIO_DIR/step1.png" "step 1" "+++++-"
continue_hidden
logo_hidden
exit_hidden
help_and_next_hidden
tap_control $copy_box
exit_shown
copy_another_shown
logo_shown
refresh_hidden
continue_hidden
help_and_next_hidden
cmp firmware/QUELO_FW_122.BIN "$stick/TARVEK/FIRMWARE/QUELO_FW_122.BIN" ||
    fail "the copy differs from the image"
tap_control $exit_box
wait_for_exit "$pid"

# No image: the message box, and no dialog.
QUELO_DRIVES_ROOT="$SCENARIO_DIR/drives" start_program no-image "$wizard" "$SCENARIO_DIR/empty"
pid=$STARTED_PID
box=$(wait_for_window Norvane)
xdotool search --onlyvisible --name "^${title}\$" >/dev/null && fail "the dialog shows without an image"
xdotool windowactivate --sync "$box" key Return
wait_for_exit "$pid"

# A copy that fails: FIRMWARE on the stick is a file.
rm -rf "$stick/TARVEK"
mkdir -p "$stick/TARVEK"
echo "not a folder" >"$stick/TARVEK/FIRMWARE"
QUELO_DRIVES_ROOT="$SCENARIO_DIR/drives" start_program failing "$wizard" "$SCENARIO_DIR/firmware"
pid=$STARTED_PID
id=$(wait_for_window "$title")
TAP_WINDOW=$id
tap_control $continue_box
tap_control $copy_box
box=$(wait_for_window Norvane)
xdotool windowactivate --sync "$box" key Return
refresh_shown
copy_enabled "Copy, enabled again"
exit_hidden
logo_hidden
close_window "$id"
wait_for_exit "$pid"

# No drive: Copy is disabled.
: >"$SCENARIO_DIR/drives/proc/self/mountinfo"
QUELO_DRIVES_ROOT="$SCENARIO_DIR/drives" start_program no-drive "$wizard" "$SCENARIO_DIR/firmware"
pid=$STARTED_PID
id=$(wait_for_window "$title")
TAP_WINDOW=$id
tap_control $continue_box
copy_disabled
import -window "$TAP_WINDOW" "$SCENARIO_DIR/step1-no-drive.png"
close_window "$id"
wait_for_exit "$pid"
