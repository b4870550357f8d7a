# A user opens Barcode Type (Main Menu, Inspection, Barcode, the first row),
# unticks DataMatrix and goes home: the CONFIG.CFG Home saves holds the
# running inspection's BarcodeSelectList without DataMatrix's bit (1) (python's tarfile on
# the slot file, xmllint on its XML) and with the other symbologies kept.
# Points are those of the 400 x 300 start-up layout.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 145 114 # the main menu's Inspection button
tap 200 108 # the Barcode row
tap 200 108 # the Barcode Type row
tap 12 64   # the DataMatrix box, ticked at first
save_at_home_and_read_selection
[ $((saved_selection & 1)) -eq 0 ] || fail "DataMatrix is still selected: $saved_selection"
# QR Code (2048) and All Linear (0x10000) stay as they were.
[ $((saved_selection & 0x10800)) -eq $((0x10800)) ] || fail "other symbologies were dropped: $saved_selection"
