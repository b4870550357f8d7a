# A user renames the device in the System page's Information window: the
# edit arrow opens the name editor, four keys type "line", Done hands the
# text back and Back stores it without a save. The user closes the window,
# and the CONFIG.CFG written at exit holds the new name. Points are those
# of the 400 x 300 start-up layout.

start_emulator_on_new_drive
tap 21 278  # the Main Menu button, bottom left
tap 274 216 # the main menu's System button
tap 160 180 # the Information row
tap 384 246 # the edit arrow beside the name field
tap 339 203 # l
tap 299 163 # i
tap 259 241 # n
tap 104 163 # e
tap 18 280  # Done
tap 20 278  # Back: the name is stored

close_window "$id"
wait_for_exit "$emulator"
[ -f CONFIG.CFG ] || fail "no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"
name=$(/usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/DevConf.xml" <<'PY' || fail "CONFIG.CFG has no DevConf.xml"
import io
import subprocess
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], "wb").write(archive.extractfile("DevConf.xml").read())
units = subprocess.run(["xmllint", "--xpath", 'string(//Obj[@name="SensorName"]/@val)', sys.argv[2]],
                       capture_output=True, text=True, check=True).stdout.strip()
# Four hexadecimal digits a UTF-16 unit, high byte first.
print(bytes.fromhex(units).decode("utf-16-be").rstrip("\0"))
PY
)
[ "$name" = line ] || fail "the device name saved is '$name', not 'line'"
