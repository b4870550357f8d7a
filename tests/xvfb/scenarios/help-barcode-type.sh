# A user opens Barcode Type (Main Menu, Inspection, Barcode, the first row),
# taps its Help button, bottom left, and closes the help with its OK button,
# bottom centre: the help covers the whole window while it is open (its
# yellow title bar runs from the left edge, where Barcode Type has black),
# and Barcode Type is shown again after OK (its title bar between the top
# corner buttons and the rows' scroll bar). Points are those of the 400 x 300
# start-up layout.

start_emulator_on_new_drive
read -r _ _ left top <<<"$(window_geometry "$id")"
at() { # x y: the colour there now
    import -window root "$SCENARIO_DIR/shot.png"
    pixel565 "$SCENARIO_DIR/shot.png" $((left + $1)) $((top + $2))
}
barcode_type_shown() {
    [ "$(at 2 12)" = 000000 ] && [ "$(at 200 12)" = F8FC00 ] && [ "$(at 387 150)" != 000000 ]
}

tap 21 278  # the Main Menu button, bottom left
tap 145 114 # the main menu's Inspection button
tap 200 108 # the Barcode row
tap 200 108 # the Barcode Type row
barcode_type_shown || fail "Barcode Type is not shown"
tap 21 278  # Barcode Type's Help button, bottom left
[ "$(at 2 12)" = F8FC00 ] || fail "the help does not cover the window: $(at 2 12) at its top left"
tap 200 277 # the help's OK button, bottom centre
barcode_type_shown || fail "OK did not bring back Barcode Type"
close_window "$id"
wait_for_exit "$emulator"
