# A user opens Barcode Type (Main Menu, Inspection, Barcode, the first row),
# whose rows are higher than the 400 x 300 window: the lower arrow of the
# rows' scroll bar brings up the last row, Pharmacode, with its parameter
# button beside it; ticking its box and going home saves the running
# inspection's BarcodeSelectList with Pharmacode's bit (512) and the first
# selection kept (python's tarfile on the slot file, xmllint on its XML).
# Points are those of the 400 x 300 start-up layout.

start_emulator_on_new_drive
read -r _ _ left top <<<"$(window_geometry "$id")"
# The spot of Pharmacode's parameter button once the rows are scrolled to
# their end, where the UPCE row leaves black before.
button_shown() {
    import -window root "$SCENARIO_DIR/shot.png"
    [ "$(pixel565 "$SCENARIO_DIR/shot.png" $((left + 330)) $((top + 248)))" != 000000 ]
}

tap 21 278  # the Main Menu button, bottom left
tap 145 114 # the main menu's Inspection button
tap 200 108 # the Barcode row
tap 200 108 # the Barcode Type row
button_shown && fail "the last row is in view before any scrolling"
for _ in 1 2 3 4 5; do
    tap 387 250 # the scroll bar's lower arrow, right of the rows
done
button_shown || fail "the scroll bar did not bring up the Pharmacode row"
tap 12 248  # Pharmacode's box, now the last row shown
save_at_home_and_read_selection
[ $((saved_selection & 512)) -ne 0 ] || fail "Pharmacode is not selected: $saved_selection"
# Data Matrix (1), QR Code (2048) and All Linear (0x10000) stay as they were.
[ $((saved_selection & 0x10801)) -eq $((0x10801)) ] || fail "other symbologies were dropped: $saved_selection"
