/*
 * Builds a fresh editor screen for a test and offers the steps a user takes, such as opening it,
 * touching a cell, picking a value and going back. Other helpers read the results from the message
 * box, the written file or the saved settings. A test may change settings after construction but
 * before open(), which loads them into the screen. The settings, the home links and the back
 * counter are global, so the constructor sets them anew.
 */
#pragma once

// The PROFINET module map editor on the toolkit harness, in a folder of its
// own that stands for the USB drive, over default settings with PROFINET
// chosen, for a model and edition of the test's choice.

#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/ProfinetFloatMapSettingDialog.h"
#include "gui/comms/ProfinetMapFile.h"
#include "gui/comms/ProfinetModuleMap.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "support/SavedDeviceSetting.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Inline, so that the test files including this header share one counter and do not define it
// twice.
inline int gProfinetBacks = 0;

struct ProfinetMapFixture : ::testing::Test {
    explicit ProfinetMapFixture(uint32_t productLine = kBarcodeProductLine,
                                Edition edition = Edition::Marq) {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(productLine, edition);
        GetDeviceSettings().SetDefaults();
        // Empties the custom map explicitly, so no test inherits the map of another.
        GetDeviceSettings().CustomIEMap = ::CustomIEMap();
        DevSettingsSetIndustrialEthMode(kIndustrialEthProfinet, 0, 1);
        gProfinetBacks = 0;
        HomeLinks links;
        links.goBack = [] { ++gProfinetBacks; };
        SetHomeLinks(links);
        screen = new ProfinetModuleMapScrn();
    }
    // The message box is closed first, while the screen that owns it still exists; then the screen
    // is detached and deleted. The harness is a member and outlives this body.
    ~ProfinetMapFixture() override {
        SetHomeLinks(HomeLinks());
        if (screen->MessageBox()->Parent() != nullptr)
            screen->MessageBox()->Close();
        if (screen->Parent() != nullptr)
            screen->Parent()->Remove(screen);
        delete screen;
        GetDeviceSettings().SetDefaults();
    }

    // LoadSettings comes before the screen is attached, so it first appears with the current
    // settings. Changes made later do not pass through here.
    void open() {
        screen->LoadSettings();
        kit.pm->Add(screen);
        kit.pump();
    }
    ProfinetFloatMapSettingDialog* dialog() { return screen->Dialog(); }
    bool dialogOpen() { return dialog()->Parent() == screen; }
    // A touch on the item's cell of the grid.
    void touch(int32_t item) {
        // Looks the item up in the grid, because its slot depends on the model, and touches the
        // middle of the cell. An item without a cell fails the test, but the test goes on.
        ProfinetModuleMap* grid = screen->Grid();
        for (int32_t slot = 0; slot < grid->SlotCount(); ++slot)
            for (int32_t row = 0; row < kModuleMapRows; ++row)
                if (grid->ItemAt(slot, row) == item) {
                    const PegRect r = grid->CellRect(slot, row);
                    kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    return;
                }
        ADD_FAILURE() << "no cell for item " << item;
    }
    // The entry of the value chosen in the list, as a user's pick reports it.
    void choose(PegComboBox* list, int32_t value) {
        // Finds the entry by its id and not by its position, as the lists differ between items and
        // editions. The pump lets the dialog react before the test reads the cost.
        for (int32_t i = 0; i < list->Count(); ++i)
            if (list->Item(i)->Id() == value) {
                list->Choose(i);
                kit.pump();
                return;
            }
        ADD_FAILURE() << "no entry " << value;
    }
    // A press outside the dialog's body.
    void closeByOutsidePress() { kit.clickAt(2, 2); }
    void clickSave() {
        PegMessage m(SignalType(2004, kSignalClicked));
        screen->Message(m);
    }
    void clickBack() {
        // Here 2003 is Back and 2004 is Save. The pump afterwards lets the closing of the dialog
        // or screen finish before the test looks.
        PegMessage m(SignalType(2003, kSignalClicked));
        screen->Message(m);
        kit.pump();
    }
    bool boxShown() { return screen->MessageBox()->Parent() != nullptr; }
    std::u16string boxText() { return screen->MessageBox()->Box()->TextBox()->Text(); }
    std::u16string text(const PegPrompt* p) { return p->Text(); }

    static std::string readFile(const std::string& path) {
        // Binary mode keeps the CRLF line ends. A file that cannot be opened reads as "missing",
        // while an empty one reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return in ? s.str() : std::string("missing");
    }
    std::string saved(const char* name) {
        // Looks in the folder's saved settings and not in memory, so a match proves that the
        // change was written. Trailing line ends are cut for a plain comparison.
        std::string v = SavedDeviceSetting(HostCurrentFolder(), name);
        while (!v.empty() && v.back() == '\n')
            v.pop_back();
        return v;
    }

    ToolkitHarness kit;
    WorkingFolder folder{"quelo-profinet-"};
    ProfinetModuleMapScrn* screen = nullptr;
};
