#pragma once

// The custom map editor on the toolkit harness, in a folder of its own that
// stands for the USB drive, over default settings of the general-inspection
// edition. The editor records the notifications its lists send it.

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "gui/comms/IndustrialEthernetCustomMapCheckLists.h"
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "support/PythonOracle.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class RecordingEditor : public IndustrialEthernetCustomMapScrn {
public:
    int Message(const PegMessage& m) override {
        // The lists' notifications: 128 + 16 x window id (1005 to 1009) + code.
        if (m.type >= 32592 && m.type <= 32663)
            notifications.push_back(m.type);
        return IndustrialEthernetCustomMapScrn::Message(m);
    }
    std::vector<uint16_t> notifications;
};

struct CustomMapFixture : ::testing::Test {
    explicit CustomMapFixture(Edition edition = Edition::Tolv) {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kOtherProductLine, edition);
        GetDeviceSettings().SetDefaults();
        // Nothing customized: the defaults tick a few fields.
        GetDeviceSettings().CustomIEMap = ::CustomIEMap();
        editor = new RecordingEditor();
    }
    ~CustomMapFixture() override {
        if (editor->Parent() != nullptr)
            editor->Parent()->Remove(editor);
        delete editor;
        GetDeviceSettings().SetDefaults();
    }

    void open() {
        editor->Open();
        kit.pm->Add(editor);
        kit.pump();
        editor->notifications.clear();
    }
    IndustrialEthernetMapCheckListInternal* general() {
        return static_cast<IndustrialEthernetMapCheckListInternal*>(editor->Body(0));
    }
    PegCheckBox* box(int32_t page, uint16_t id) { return editor->Body(page)->Box(id); }
    // A tick or a clearing raises the same signal as a click.
    void setBox(int32_t page, uint16_t id, bool on) {
        ASSERT_NE(box(page, id), nullptr) << id;
        box(page, id)->SetChecked(on);
        kit.pump();
    }
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        kit.clickAt(thing->Rect().left + 3, thing->Rect().top + 3);
    }
    std::u16string boxText() { return editor->MessageBox()->Box()->TextBox()->Text(); }
    bool boxShown() { return editor->MessageBox()->Parent() != nullptr; }
    std::u16string used() { return editor->UsedPrompt()->Text(); }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return in ? s.str() : std::string("missing");
    }
    // A key of the CustomIEMap record as CONFIG.CFG holds it, read by python's
    // tarfile and xmllint; "missing" without the file.
    static std::string savedCustomMapSetting(const char* key) {
        static const char* const script = R"(import io, subprocess, sys, tarfile
try:
    data = open('CONFIG.CFG', 'rb').read()[3072:]
except FileNotFoundError:
    print('missing')
    sys.exit(0)
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open('DevConf.xml', 'wb').write(archive.extractfile('DevConf.xml').read())
xpath = 'string(//*[@type="CustomIEMap"]//Obj[@name="%s"]/@val)' % sys.argv[1]
print(subprocess.run(['xmllint', '--xpath', xpath, 'DevConf.xml'], capture_output=True,
                     text=True).stdout.strip())
)";
        std::string out = RunPython("custom-map-setting", script, key);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    ToolkitHarness kit;
    WorkingFolder folder{"quelo-custom-map-"};
    RecordingEditor* editor = nullptr;
};
