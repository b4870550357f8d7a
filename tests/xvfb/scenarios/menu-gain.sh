# A user opens the menu from the home screen, picks the Imager page's Gain,
# raises it three steps with the slider panel's + button and goes home:
# CONFIG.CFG then holds the new gain in the running inspection's slot file
# (python's tarfile and the file's own header find its XML, xmllint reads
# it). A new folder's inspection starts at the default gain of 20. Points
# are those of the 400 x 300 start-up layout.

start_emulator_on_new_drive
raise_gain_and_go_home
[ -f CONFIG.CFG ] || fail "Home saved no CONFIG.CFG: $(tail -n 5 "$SCENARIO_DIR/emulator.log")"

/usr/bin/python3 - CONFIG.CFG "$SCENARIO_DIR/inspection.xml" <<'PY' || fail "CONFIG.CFG has no inspection"
import io
import struct
import sys
import tarfile

data = open(sys.argv[1], "rb").read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
slot = archive.extractfile("Insp0001.bin").read()
# A 12-byte file header, then components of a 16-byte header each; the
# first holds the inspection's XML.
length = struct.unpack(">I", slot[16:20])[0]
open(sys.argv[2], "wb").write(slot[28:28 + length])
PY
gain=$(xmllint --xpath 'string(//Node[@type="Inspection"]//Obj[@name="Gain"]/@val)' \
    "$SCENARIO_DIR/inspection.xml")
[ "$gain" = 23 ] || fail "the gain saved is '$gain', not 23"

close_window "$id"
wait_for_exit "$emulator"
