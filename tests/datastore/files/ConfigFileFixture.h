#pragma once

// A test's own current directory (the emulated USB drive) and the system
// data emptied for the barcode line, and the python checks of a written
// "CONFIG.CFG" that know nothing of the program.

#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "platform/host/HostFiles.h"
#include "support/PythonOracle.h"
#include "support/StoredInspections.h"
#include "support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

constexpr const char* kCrc16Prelude =
    "import sys\n"
    "sys.dont_write_bytecode = True\n"
    "sys.path.insert(0, '" QUELO_SOURCE_DIR "/tests/datastore/codec')\n"
    "from crc16_reference import check_value as crc16\n";

inline Bytes readFile(const std::string& path) {
    Bytes bytes;
    HostReadFile(path, bytes, UINT64_MAX);
    return bytes;
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
    return HostWriteFile(path, bytes.data(), bytes.size());
}

inline bool fileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = HostCurrentFolder();
        // Folder for the scripts, then the drive inside it: a path from a
        // file that escaped the drive would land in `outer`.
        outer = HostMakePrivateFolder("quelo-config-");
        ASSERT_FALSE(outer.empty());
        drive = outer + "/drive";
        ASSERT_EQ(0, mkdir(drive.c_str(), 0700));
        // The system's temporary folder of the test's own, so it shows what
        // the program leaves there.
        systemTemp = outer + "/tmp";
        ASSERT_EQ(0, mkdir(systemTemp.c_str(), 0700));
        pointed = std::make_unique<SystemTempFolder>(systemTemp);
        ASSERT_EQ(0, chdir(drive.c_str()));
        SetProgramFileName("/opt/quelo/Quelo_Marq_Emulator");
        SetConfigStatusHook(nullptr);
        emptyInspectionList(kBarcodeProductLine, Edition::Marq);
        GetDeviceSettings().SetDefaults();
    }

    void TearDown() override {
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
        SetProgramFileName(nullptr);
        pointed.reset();
        EXPECT_EQ(0, chdir(home.c_str()));
        EXPECT_TRUE(HostRemoveFolder(outer));
    }

    // Runs a script of the test in the outer folder with the arguments; the
    // scripts share the independent check value as crc16.
    std::string python(const std::string& name, const std::string& script,
                       const std::string& arguments = std::string()) {
        return RunPython(outer + "/" + name, kCrc16Prelude + script, arguments);
    }

    std::string home;
    std::string outer;
    std::string drive;
    std::string systemTemp;
    std::unique_ptr<SystemTempFolder> pointed;
};

// An independent reader of "CONFIG.CFG": the header fields, the check value
// by the bit loop, the archive through python's tarfile (ignore_zeros: the
// extra zero block after a member of a multiple of 512 bytes ends the
// archive for a plain reader), xmllint on DevConf.xml and struct on each
// slot file. Prints "ok" and one line per member, or the first fault.
// Arguments: file, kind word, product code, slot-file kind word.
constexpr const char* kConfigCheckScript = R"PY(
import io, struct, subprocess, sys, tarfile, tempfile, os
path, kind, product, slot_kind = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4], 0)
d = open(path, 'rb').read()
def fail(text):
    print('FAIL', text); sys.exit(0)
k, ver, chk, rsv, plen = struct.unpack_from('<IIHHI', d, 0)
if k != kind: fail('kind %x' % k)
if ver != 1 or rsv != 0: fail('version')
if len(d) != 3072 + plen: fail('length')
z = bytearray(d); z[8:10] = b'\0\0'
if crc16(z) != chk: fail('check value')
if d[16:272].rstrip(b'\0') != b'SystemConfig': fail('name')
model, prod, usize, nlen = struct.unpack_from('<IIII', d, 544)
if prod != product: fail('product %d' % prod)
if struct.unpack_from('<I', d, 2048)[0] != 2: fail('sub-version')
name = d[272:272 + 2 * nlen].decode('utf-16-le') if usize == 2 else ''
if any(d[272 + 2 * nlen:528]): fail('name padding')
payload = d[3072:]
t = tarfile.open(fileobj=io.BytesIO(payload), ignore_zeros=True)
members = t.getmembers()
expected = 1024 + sum(512 + (m.size // 512 + 1) * 512 for m in members)
if expected != plen: fail('archive length %d, members say %d' % (plen, expected))
out = tempfile.mkdtemp()
lines = []
for m in members:
    if not (m.mode == 0o755 and m.uid == 65534 and m.gid == 65534 and m.uname == 'nobody'
            and m.gname == 'nogroup' and m.mtime == 0 and m.isfile() and m.size <= 900000):
        fail('member header ' + m.name)
    data = t.extractfile(m).read()
    if m.name == 'DevConf.xml':
        p = os.path.join(out, m.name); open(p, 'wb').write(data)
        if subprocess.run(['xmllint', '--noout', p]).returncode != 0: fail('xmllint')
        lines.append('DevConf.xml')
        continue
    sk, v, zero, count, pad = struct.unpack_from('>IBBHI', data, 0)
    if sk != slot_kind or v != 1 or zero != 0 or count != 2 or pad != 0xFFFFFFFF: fail('slot header ' + m.name)
    at = 12
    for key in (0xC8, 0xD2):
        k4, length, esize, rest = struct.unpack_from('>4sIH6s', data, at)
        if k4 != bytes([key, key, key, 0]) or esize != 1 or rest != b'\xff' * 6: fail('component ' + m.name)
        at += 16
        if key == 0xC8:
            doc = data[at:at + length]
            p = os.path.join(out, m.name + '.xml'); open(p, 'wb').write(doc)
            if subprocess.run(['xmllint', '--noout', p]).returncode != 0: fail('xmllint ' + m.name)
        at += length
    if at != len(data): fail('slot length ' + m.name)
    lines.append(m.name)
print('ok', '%x' % model, name)
print('\n'.join(lines))
)PY";

// Damaged copies of a good "CONFIG.CFG", each with its header's check value
// and its entry check sums made right again unless the damage is to them.
// Arguments: the good file, the output folder, the escape path a member
// name tries.
constexpr const char* kConfigDamageScript = R"PY(
import struct, sys
src, out, escape = sys.argv[1], sys.argv[2], sys.argv[3]
good = open(src, 'rb').read()
def seal(d):
    d = bytearray(d); d[8:10] = b'\0\0'
    struct.pack_into('<H', d, 8, crc16(d)); return bytes(d)
def members(d):
    at = 3072
    while d[at] != 0:
        size = int(d[at + 124:at + 135], 8)
        yield at, d[at:at + 100].rstrip(b'\0').decode(), size
        at += 512 + (size // 512 + 1) * 512
def entry(d, at, field, value):
    d = bytearray(d)
    off, width = field
    d[at + off:at + off + width] = value.ljust(width, b'\0')[:width]
    d[at + 148:at + 156] = b' ' * 8
    d[at + 148:at + 156] = b'%06o\0 ' % sum(d[at:at + 512])
    return bytes(d)
first = 3072
slot4 = [at for at, name, size in members(good) if name == 'Insp0004.bin'][0]
variants = {
    'tampered': (lambda d: d[:first + 700] + bytes([d[first + 700] ^ 1]) + d[first + 701:])(good),
    'short': good[:-1],
    'escape': seal(entry(good, first, (0, 100), escape.encode())),
    'absolute': seal(entry(good, first, (0, 100), b'/tmp/quelo-absolute')),
    'other_name': seal(entry(good, first, (0, 100), b'Insp0031.bin')),
    'huge_size': seal(entry(good, first, (124, 12), b'77777777777')),
    'past_end': seal(entry(good, first, (124, 12), b'%011o' % 800000)),
    'zero_size': seal(entry(good, first, (124, 12), b'%011o' % 0)),
    'mode_644': seal(entry(good, first, (100, 8), b'0000644')),
    'huge_length': seal(good[:12] + struct.pack('<I', 0xFFFFFFF0) + good[16:]),
    'log_kind': good[:0] + struct.pack('<I', 0x52380013) + good[4:],
    'product_2': seal(good[:548] + struct.pack('<I', 2) + good[552:]),
    'format_2': seal(good[:4] + struct.pack('<I', 2) + good[8:]),
    'sub_version_3': seal(good[:2048] + struct.pack('<I', 3) + good[2052:]),
    'bad_slot_key': seal(good[:slot4 + 512 + 12] + b'\xC9' + good[slot4 + 512 + 13:]),
}
for name, data in variants.items():
    open('%s/%s.cfg' % (out, name), 'wb').write(data)
print(len(variants))
)PY";

// Writes a "CONFIG.CFG" the way the sensor lays it out, from members given
// as name=path: the archive with the extra zero block after a whole-block
// member, the header with its check value. A slot member given as
// name=document.xml+binary.bin+key is wrapped into a slot file whose
// component keys end in that byte. Arguments: the file, the kind word, the
// product code, the model word, then the members.
constexpr const char* kConfigBuildScript = R"PY(
import struct, sys
out, kind, product, model = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4], 0)
def slot_file(document, binary, key4):
    doc, block = open(document, 'rb').read(), open(binary, 'rb').read()
    head = struct.pack('>IBBHI', 0x52380016, 1, 0, 2, 0xFFFFFFFF)
    comp = lambda key, data: bytes([key] * 3 + [key4]) + struct.pack('>IH', len(data), 1) + b'\xff' * 6 + data
    return head + comp(0xC8, doc) + comp(0xD2, block)
def entry(name, data):
    h = bytearray(512)
    def put(off, text): h[off:off + len(text)] = text
    put(0, name.encode()); put(100, b'0000755'); put(108, b'0177776'); put(116, b'0177776')
    put(124, b'%011o' % len(data)); put(156, b'0'); put(257, b'ustar  '); put(265, b'nobody'); put(297, b'nogroup')
    put(148, b' ' * 8); put(148, b'%06o\0 ' % sum(h))
    return bytes(h) + data + bytes((len(data) // 512 + 1) * 512 - len(data))
archive = b''
for arg in sys.argv[5:]:
    name, path = arg.split('=', 1)
    if '+' in path:
        document, binary, key4 = path.split('+')
        data = slot_file(document, binary, int(key4, 0))
    else:
        data = open(path, 'rb').read()
    archive += entry(name, data)
archive += bytes(1024)
h = bytearray(3072)
struct.pack_into('<III', h, 0, kind, 1, 0); struct.pack_into('<I', h, 12, len(archive))
h[16:28] = b'SystemConfig'
struct.pack_into('<II', h, 544, model, product); struct.pack_into('<I', h, 2048, 2)
d = bytearray(h + archive); struct.pack_into('<H', d, 8, crc16(d))
open(out, 'wb').write(d)
print('ok')
)PY";

// Damaged forms of a configuration the program wrote, as a user meets them:
// cut short, random bytes, empty, one word flipped (check value left), a
// model id no table holds, a model of the general-inspection line (0x10003;
// both with the check value made again), and a DevConf.xml that is no
// document. Arguments: the good file, the folder for the damaged ones. The
// forms that no reader accepts are kRefusedConfigForms.
constexpr const char* kConfigDamageKindsScript = R"PY(
import random, struct, sys
good, out = open(sys.argv[1], 'rb').read(), sys.argv[2]
def put(name, data): open(out + '/' + name, 'wb').write(data)
put('truncated', good[:len(good) - 700])
put('random', random.Random(70).randbytes(6000))
put('empty', b'')
flipped = bytearray(good); i = 3072 + 600
flipped[i:i + 4] = bytes(b ^ 0xFF for b in flipped[i:i + 4]); put('flipped', flipped)
def with_model(code):
    d = bytearray(good); struct.pack_into('<I', d, 544, code)
    d[8:10] = b'\0\0'; struct.pack_into('<H', d, 8, crc16(d)); return d
put('unknown_model', with_model(0x10105))
put('other_line', with_model(0x10003))
put('garbage.xml', random.Random(5000).randbytes(5000))
print('ok')
)PY";
constexpr const char* kRefusedConfigForms[] = {"truncated", "random", "empty", "flipped",
                                               "unknown_model"};
