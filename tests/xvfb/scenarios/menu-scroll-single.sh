# A user of the barcode reader sets the trigger to "External - Single", so
# no inspection cycle redraws the screen, and opens System, Information: the
# arrow beside the device name shows the name editor, and Done shows the
# window again. Then the Imager page's scroll arrow brings one row per tap:
# four taps show Resolution as the last row, and a tap on it opens the
# Resolution screen. Points are those of the 400 x 300 start-up layout.

start_emulator_on_new_drive
shown() { # name: a screenshot of the window
    import -window "$id" "$SCENARIO_DIR/$1.png"
    echo "$SCENARIO_DIR/$1.png"
}
yellow=F8FC00

tap 21 278  # the Main Menu button, bottom left
tap 252 114 # the main menu's Imager button
tap 130 213 # the Trigger row
tap 240 53  # the mode list opens
tap 200 99  # its second entry, "External - Single"
tap 21 278  # Back to the Imager page
tap 21 278  # Back to the main menu
tap 274 216 # System
tap 160 180 # the Information row
[ "$(pixel565 "$(shown information)" 300 10)" = $yellow ] || fail "Information is not shown"
tap 384 246 # the arrow beside the device name
[ "$(pixel565 "$(shown editor)" 200 80)" = F8FCF8 ] || fail "the arrow shows no name editor"
tap 339 203 # l
tap 18 280  # Done
[ "$(pixel565 "$(shown information-again)" 300 10)" = $yellow ] ||
    fail "Done does not show Information again"
tap 20 278  # Back to the System page
tap 20 20   # Home

tap 21 278  # the Main Menu button
tap 252 114 # Imager
for _ in 1 2 3 4; do
    tap 289 227 # the scroll arrow's down button
done
tap 150 216 # the bottom row: Resolution after four taps
[ "$(pixel565 "$(shown resolution)" 200 20)" = $yellow ] ||
    fail "four taps on the arrow did not bring Resolution to the bottom row"

close_window "$id"
wait_for_exit "$emulator"
