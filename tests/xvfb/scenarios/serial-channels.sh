# On a model with Ethernet and a serial port, a user sets the command
# channel's connection to Serial I/O, then the data export channel's: the
# box asks before the serial port is taken from the command channel and
# Continue turns that one off. CONFIG.CFG, saved at once, then holds the
# command channel off (0) and the data export channel serial (10); the user
# closes the window. Points are those of the 400 x 300 start-up layout; the
# connection list's entries lie below its box, Serial I/O third.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 252 194 # the main menu's System button
tap 290 212 # the list's bar below its thumb: a page down
tap 160 107 # the Communications row
tap 160 213 # the Command Channel row
tap 160 108 # the Connection row
tap 200 52  # the connection list
tap 200 117 # Serial I/O
tap 20 278  # Back: stored and saved
tap 20 278  # Back to the Communications page
tap 290 212 # a page down
tap 160 180 # the Data Export row
tap 160 108 # the Connection row
tap 200 52  # the connection list
tap 200 117 # Serial I/O
tap 20 278  # Back: the box asks
tap 75 257  # Continue

channel_state() { # node
    /usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/DevConf.xml" <<'PY' || fail "CONFIG.CFG has no DevConf.xml"
import io
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], "wb").write(archive.extractfile("DevConf.xml").read())
PY
    xmllint --xpath "string(//Node[@type=\"$1\"]/Obj[@name=\"ChannelState\"]/@val)" \
        "$SCENARIO_DIR/DevConf.xml"
}

close_window "$id"
wait_for_exit "$emulator"
[ -f CONFIG.CFG ] || fail "no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
command=$(channel_state CommandChannel)
export_state=$(channel_state DataExportChannel)
[ "$command" = 0 ] || fail "the command channel saved is '$command', not 0"
[ "$export_state" = 10 ] || fail "the data export channel saved is '$export_state', not 10"
