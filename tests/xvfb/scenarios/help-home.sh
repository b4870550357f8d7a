# A user opens Help on the home screen and closes it with OK, in English,
# German and Japanese: the help window covers the whole window (its yellow
# title bar runs along the top, OK sits bottom centre) and OK brings back
# the home screen exactly as it was. Help over the main menu closes back to
# the menu, and after Home the help shows the home help it showed at the
# start; at 800 x 600 the help covers the larger window as well. Between the languages the user changes the language in System,
# Language, which ends the program. Points are those of the 400 x 300
# start-up layout.

shoot() { # name: the window's client area
    import -window "$id" "$SCENARIO_DIR/$1.png"
}
# Equal shots: 0 differing pixels.
differ() { # a b
    compare -metric AE "$SCENARIO_DIR/$1.png" "$SCENARIO_DIR/$2.png" null: 2>&1 || true
}
yellow_at() { # shot x y
    [ "$(pixel565 "$SCENARIO_DIR/$1.png" "$2" "$3")" = F8FC00 ]
}

# Help, checked over what is shown and closed with OK; leaves the help's
# shot as <name>-help.png.
help_over() { # name
    shoot "$1"
    press 378 21 # Help, top right
    shoot "$1-help"
    for x in 5 100 300 394; do
        yellow_at "$1-help" "$x" 2 || fail "$1 ($language): no yellow title bar at x $x"
    done
    [ "$(differ "$1" "$1-help")" != 0 ] || fail "$1 ($language): Help shows nothing"
    press 199 276 # OK, bottom centre
    shoot "$1-closed"
    yellow_at "$1-closed" 100 2 && fail "$1 ($language): the help stays after OK"
    [ "$(differ "$1" "$1-closed")" = 0 ] || fail "$1 ($language): OK does not bring back the screen"
}

# Help follows a resize of the window: at 800 x 600 it covers the window and
# OK, bottom centre, still closes it.
help_at_800_by_600() {
    press 378 21
    xdotool windowsize "$id" 800 600
    sleep 2
    shoot wide-help
    for x in 5 100 700 794; do
        yellow_at wide-help "$x" 2 || fail "800 x 600: no yellow title bar at x $x"
    done
    press 399 576
    shoot wide-closed
    yellow_at wide-closed 100 2 && fail "800 x 600: the help stays after OK"
    xdotool windowsize "$id" 400 300
    sleep 2
}

start_emulator_on_new_drive
for language in English German Japanese; do
    [ "$language" = English ] || start_emulator_again
    help_over "$language-home"
    [ "$language" = English ] && help_at_800_by_600
    press 21 278 # Main Menu
    help_over "$language-menu"
    press 21 21 # Home
    help_over "$language-after-home"
    [ "$(differ "$language-home-help" "$language-after-home-help")" = 0 ] ||
        fail "$language: after Home the help is not the home help of the start"
    next_language "$language"
done
close_window "$id"
wait_for_exit "$emulator"
