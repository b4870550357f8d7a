# A user of the barcode reader sets the trigger to "External - Single"
# (Main Menu, Imager, the Trigger row, the mode list), so no inspection
# cycle redraws the screen, goes home and opens Help: OK takes Help off the
# screen at once and the home screen shows again as it was, in English,
# German and Japanese (the language changed in System, Language, which ends
# the program; the trigger mode stays). Points are those of the 400 x 300
# start-up layout.

shoot() { # name: the window's client area
    import -window "$id" "$SCENARIO_DIR/$1.png"
}
differ() { # a b: 0 for equal shots
    compare -metric AE "$SCENARIO_DIR/$1.png" "$SCENARIO_DIR/$2.png" null: 2>&1 || true
}
yellow_at() { # shot x y
    [ "$(pixel565 "$SCENARIO_DIR/$1.png" "$2" "$3")" = F8FC00 ]
}

start_emulator_on_new_drive
press 21 278  # the Main Menu button, bottom left
press 252 114 # the main menu's Imager button
press 130 213 # the Trigger row
press 240 53  # the mode list opens
press 200 99  # its second entry, "External - Single"
press 21 21   # Home
for language in English German Japanese; do
    [ "$language" = English ] || start_emulator_again
    shoot "$language-home"
    press 378 21 # Help, top right
    shoot "$language-help"
    yellow_at "$language-help" 100 2 || fail "$language: Help does not open"
    press 199 276 # OK, bottom centre
    shoot "$language-closed"
    yellow_at "$language-closed" 100 2 && fail "$language: with the trigger stopped, Help stays on the screen after OK"
    [ "$(differ "$language-home" "$language-closed")" = 0 ] ||
        fail "$language: after OK the screen is not the home screen it was"
    next_language "$language"
done
close_window "$id"
wait_for_exit "$emulator"
