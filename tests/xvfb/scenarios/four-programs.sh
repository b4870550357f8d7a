# The four programs, each started in a new drive folder with one bitmap in
# its InspLog: the window shows the edition's and board's title and the
# inspected image; closing it saves a CONFIG.CFG of the edition's kind,
# which the same program reads back on its next start and saves again
# unchanged (a file it refused would be kept as CONFIG.CFG.bak).

check_program() { # folder program title kind product
    local folder="$SCENARIO_DIR/$1" program=$2 title=$3 kind=$4 product=$5 run id left top
    mkdir -p "$folder/InspLog"
    cd "$folder" || fail "no folder $folder"
    # A flat grey part, so any pixel of the image view shows where it came from.
    convert -size 752x480 xc:'gray(200)' -type Grayscale -depth 8 BMP3:InspLog/part.bmp
    for run in first second; do
        start_program "$1-$run" "$program"
        local pid=$STARTED_PID log="$SCENARIO_DIR/$1-$run.log"
        id=$(wait_for_window "$title")
        for _ in $(seq 300); do
            grep -q '^frame 1: part.bmp' "$log" && break
            sleep 0.1
        done
        grep -q '^frame 1: part.bmp' "$log" || fail "$1: the image was not inspected: $(tail -n 5 "$log")"
        read -r _ _ left top <<<"$(window_geometry "$id")"
        local shown=""
        for _ in $(seq 50); do
            import -window root "$SCENARIO_DIR/$1.png"
            shown=$(pixel565 "$SCENARIO_DIR/$1.png" $((left + 120)) $((top + 200)))
            [ "$shown" = C8C8C8 ] && break
            sleep 0.2
        done
        [ "$shown" = C8C8C8 ] || fail "$1: the image view shows $shown, not the grey part"
        close_window "$id"
        wait_for_exit "$pid"
        [ -f CONFIG.CFG ] || fail "$1: no CONFIG.CFG saved"
        [ "$run" = first ] && cp CONFIG.CFG "$SCENARIO_DIR/$1-first.cfg"
    done
    /usr/bin/python3 - CONFIG.CFG "$kind" "$product" <<'PY' || fail "$1: CONFIG.CFG is not of its edition's kind"
import struct, sys
d = open(sys.argv[1], 'rb').read()
kind, product = struct.unpack_from('<I', d, 0)[0], struct.unpack_from('<I', d, 548)[0]
sys.exit(0 if (kind, product) == (int(sys.argv[2], 0), int(sys.argv[3])) else 1)
PY
    [ ! -e CONFIG.CFG.bak ] || fail "$1: the saved CONFIG.CFG was refused on the next start"
    cmp -s CONFIG.CFG "$SCENARIO_DIR/$1-first.cfg" || fail "$1: the configuration read back changed"
}

check_program maxo-marq "$QUELO_BUILD/editions/marq/Quelo_Maxo_Marq_Emulator" \
    "Quelo Maxo Marq Wave2 Emulator" 0x52380017 3
check_program marq "$QUELO_BUILD/editions/marq/Quelo_Marq_Emulator" \
    "Quelo <Unknown board> Marq Wave2 Emulator" 0x52380017 3
check_program maxo-tolv "$QUELO_BUILD/editions/tolv/Quelo_Maxo_Tolv_Emulator" \
    "Quelo Maxo Tolv Wave2 Emulator" 0x52380012 2
check_program tolv "$QUELO_BUILD/editions/tolv/Quelo_Tolv_Emulator" \
    "Quelo <Unknown board> Tolv Wave2 Emulator" 0x52380012 2
