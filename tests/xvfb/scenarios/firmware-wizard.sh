# The firmware copy wizard on a drive tree of its own: a USB stick mounted
# at /media/STICK. The user opens the About box from the context menu,
# goes from the introduction to the drive choice, copies the image and
# leaves with Exit; without an image only the message box shows; a copy
# that fails returns to the drive choice with Copy enabled; without a
# drive Copy is disabled. Which controls show is read from the button
# faces' bevels (points in the dialog's client area).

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

shown() { expect_pixel "$1 shown" "$2" "$3" "$4"; }
hidden() { expect_pixel "$1 hidden" "$2" "$3" not "$4"; }

# The probes of each control (dialog units at 6 x 13 pixels).
continue_shown() { shown Continue 200 244 $dark; }
continue_hidden() { hidden Continue 200 244 $dark; }
copy_another_shown() { shown "Copy Another" 150 207 $light; }
copy_another_hidden() { hidden "Copy Another" 150 207 $light; }
exit_shown() { shown Exit 300 207 $light; }
exit_hidden() { hidden Exit 300 207 $light; }
refresh_shown() { shown Refresh 359 230 $dark; }
refresh_hidden() { hidden Refresh 359 230 $dark; }
logo_shown() { shown logo 227 290 $light; }
logo_hidden() { hidden logo 227 290 $light; }
help_and_next_hidden() {
    hidden Help 25 295 $light
    hidden Next 345 331 $light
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
exit_hidden
copy_another_hidden
refresh_hidden
help_and_next_hidden
# The context menu's About item opens the About box; Enter closes it.
xdotool mousemove --window "$TAP_WINDOW" 420 180 click 3
sleep 1
xdotool key Down Return
about=$(wait_for_window "About Norvane")
xdotool windowactivate --sync "$about" key Return
for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^About Norvane\$" >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^About Norvane\$" >/dev/null && fail "the About box stays"
tap 216 229 # Continue
refresh_shown
shown "Copy, enabled" 64 284 $light
continue_hidden
logo_hidden
exit_hidden
help_and_next_hidden
tap 211 284 # Copy firmware to USB
exit_shown
copy_another_shown
logo_shown
refresh_hidden
continue_hidden
help_and_next_hidden
cmp firmware/QUELO_FW_122.BIN "$stick/TARVEK/FIRMWARE/QUELO_FW_122.BIN" ||
    fail "the copy differs from the image"
tap 287 222 # Exit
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
tap 216 229 # Continue
tap 211 284 # Copy firmware to USB
box=$(wait_for_window Norvane)
xdotool windowactivate --sync "$box" key Return
refresh_shown
shown "Copy, enabled again" 64 284 $light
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
tap 216 229 # Continue
shown "Copy, disabled" 64 284 $disabled
close_window "$id"
wait_for_exit "$pid"
