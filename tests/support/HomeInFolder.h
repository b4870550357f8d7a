#pragma once

// A home screen over a private folder that holds one stored inspection (or
// a chosen store) on the barcode-reading line (or a chosen one): the start
// of the tests that drive the menus and the screens as a user does.

#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "gui/home/HomeScreen.h"
#include "platform/host/HostFiles.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "support/PythonOracle.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

struct HomeInFolder : ::testing::Test {
    HomeInFolder(const char* folderPrefix, const char16_t* inspectionName)
        : prefix(folderPrefix), inspection(inspectionName) {}
    // The store's first inspection runs.
    HomeInFolder(const char* folderPrefix, std::vector<StoredSlot> slots,
                 uint32_t line = kBarcodeProductLine)
        : prefix(folderPrefix), store(std::move(slots)), productLine(line) {}

    void SetUp() override {
        start = HostCurrentFolder();
        folder = HostMakePrivateFolder(prefix);
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, chdir(folder.c_str()));
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(productLine);
        GetDeviceSettings().SetDefaults();
        if (store.empty())
            storeInspection(inspection, 1);
        else
            ASSERT_TRUE(storeInspections(store));
        ConfigChangedMark = 0;
        home = new HomeScreen(0, 0);
        kit.pm->Add(home);
    }
    void TearDown() override {
        GetInspectionList().Clear();
        EXPECT_EQ(0, chdir(start.c_str()));
        EXPECT_TRUE(HostRemoveFolder(folder));
    }

    const char* prefix;
    const char16_t* inspection = nullptr;
    std::vector<StoredSlot> store;
    uint32_t productLine = kBarcodeProductLine;
    std::string start;
    std::string folder;
    ToolkitHarness kit;
    HomeScreen* home = nullptr;
};

// What a saved CONFIG.CFG holds of the stored inspections, read by python's
// tarfile and xmllint: "startup N", then one line per slot file in name
// order, "Insp00NN.bin name: tool, tool, ...", the tools in their order.
inline std::string ArchivedStore(const std::string& path) {
    return RunPython("archived_store", R"PY(import io, re, subprocess, sys, tarfile, tempfile, os
d = open(sys.argv[1], 'rb').read()
t = tarfile.open(fileobj=io.BytesIO(d[3072:]), ignore_zeros=True)
out = tempfile.mkdtemp()
def xpath(p, expr):
    return subprocess.run(['xmllint', '--xpath', expr, p], capture_output=True, text=True).stdout
def wstr(h):
    return bytes.fromhex(h).decode('utf-16-be')
for m in sorted(t.getmembers(), key=lambda m: m.name):
    data = t.extractfile(m).read()
    p = os.path.join(out, m.name + '.xml')
    if m.name == 'DevConf.xml':
        open(p, 'wb').write(data)
        print('startup', xpath(p, 'string(//Obj[@name="StartupInspection"]/@val)').strip())
        continue
    # The slot file's XML component follows its 12-byte file header and
    # 16-byte component header; the length is big-endian at 16.
    length = int.from_bytes(data[16:20], 'big')
    open(p, 'wb').write(data[28:28 + length])
    name = wstr(xpath(p, 'string(//Node[@type="Inspection"]/Obj[@name="InspName"]/@val)').strip())
    tools = re.findall(r'val="([0-9a-f]*)"', xpath(p, '//Node[@type="Tool"]/Obj[@name="ToolName"]/@val'))
    print('%s %s: %s' % (m.name, name, ', '.join(wstr(v) for v in tools)))
)PY",
                     path);
}
