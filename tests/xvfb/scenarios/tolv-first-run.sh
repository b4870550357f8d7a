# A new user's first run of a general-inspection program: scripts/run fills
# a new demo folder with the edition's demo images and its demo inspections,
# taught on them, and starts the program on the Match inspection. No frame
# of the first round through the images is an error, some pass and some
# fail, and the window's result mark shows both: green for a pass, red for a
# fail. The clone reuses the programs already built in QUELO_BUILD.

git clone -q "$QUELO_SOURCE" "$SCENARIO_DIR/clone"
export QUELO_RUN_BUILD="$QUELO_BUILD"
images=15
pass_mark=189428  # the result mark's disc at (51, 11), RGB565 precision
fail_mark=901410

first_run() { # program title
    local program=$1 title=$2 demo="$SCENARIO_DIR/$1" log="$SCENARIO_DIR/$1.log"
    QUELO_RUN_PROGRAM=$program start_program "$program" "$SCENARIO_DIR/clone/scripts/run" "$demo"
    local emulator=$STARTED_PID id
    id=$(wait_for_window "$title")
    [ "$(find "$demo/InspLog" -name '*.bmp' | wc -l)" -eq $images ] || fail "$program: the demo folder has no demo images"
    [ -f "$demo/CONFIG.CFG" ] || fail "$program: the demo folder has no demo inspections"
    read -r _ _ left top <<<"$(window_geometry "$id")"

    # The result mark while the first round of frames runs.
    local marks="" shot="$SCENARIO_DIR/$program.png"
    for _ in $(seq 300); do
        [ "$(grep -c '^frame ' "$log" || true)" -ge $images ] && break
        import -window root "$shot"
        marks="$marks $(pixel565 "$shot" $((left + 51)) $((top + 11)))"
        sleep 0.1
    done
    frames=$(grep '^frame ' "$log" | head -n $images)
    [ "$(wc -l <<<"$frames")" -eq $images ] || fail "$program: only $(wc -l <<<"$frames") frames ran: $(tail -n 5 "$log")"
    grep -v ' (error 0) ' <<<"$frames" && fail "$program: frames with an error"
    grep -q ' PASS ' <<<"$frames" || fail "$program: no frame passed"
    grep -q ' FAIL ' <<<"$frames" || fail "$program: no frame failed"
    grep -q "$pass_mark" <<<"$marks" || fail "$program: the window never showed a pass:$marks"
    grep -q "$fail_mark" <<<"$marks" || fail "$program: the window never showed a fail:$marks"

    close_window "$id"
    wait_for_exit "$emulator"
}

first_run Quelo_Tolv_Emulator "Quelo <Unknown board> Tolv Wave2 Emulator"
first_run Quelo_Maxo_Tolv_Emulator "Quelo Maxo Tolv Wave2 Emulator"
