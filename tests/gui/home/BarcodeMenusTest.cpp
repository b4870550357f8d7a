// The Barcode tool's symbology and count entries as the menu opens them on
// the home screen, with the CONFIG.CFG that leaving saves read back by
// python.

#include "datastore/BarcodeToolAccess.h"
#include "datastore/PlatformHooks.h"
#include "datastore/ToolAccess.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "shell/ConfigChangedMark.h"
#include "support/HomeInFolder.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBarcodeTypeNode = 131;
constexpr int32_t kBarcodeCountNode = 132;

// Every BarcodeSelectList the archive behind CONFIG.CFG's header holds.
const char* const kSelectionScript = R"py(import re, sys, tarfile
found = []
with open(sys.argv[1], 'rb') as f:
    f.seek(3072)
    with tarfile.open(fileobj=f, mode='r:', ignore_zeros=True) as t:
        for m in t.getmembers():
            if m.isfile():
                data = t.extractfile(m).read()
                found += re.findall(rb'name="BarcodeSelectList"[^>]*val="(-?[0-9]+)"', data)
print(' '.join(v.decode() for v in found))
)py";

struct BarcodeMenus : HomeInFolder {
    BarcodeMenus() : HomeInFolder("quelo-barcode-menus-", u"Codes") {}
    void SetUp() override {
        HomeInFolder::SetUp();
        Inspection* running = GetInspectionList().GetRunning();
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(AddBarcodeTool(running), 0);
    }
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        const PegRect r = thing->Rect();
        kit.clickAt(r.left + 3, (r.top + r.bottom) / 2);
    }
    // CONFIG.CFG made an hour old, so that a save shows in its time.
    fs::file_time_type agedConfig() {
        if (!fs::exists("CONFIG.CFG"))
            SaveSystemConfig();
        fs::last_write_time("CONFIG.CFG",
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        return fs::last_write_time("CONFIG.CFG");
    }
    std::string savedSelections() {
        return RunPython("selection", kSelectionScript, "CONFIG.CFG");
    }
};

TEST_F(BarcodeMenus, OpeningAndLeavingTheSymbologiesUntouchedSavesNothing) {
    for (const uint16_t way : {kBarcodeTypeHomeId, kBarcodeTypeBackId}) {
        const fs::file_time_type before = agedConfig();
        home->Menus().RunMenuNode(kBarcodeTypeNode);
        kit.pump();
        BarcodeTypeSelScrn* screen = home->barcodeTypeSelScrn;
        ASSERT_EQ(screen->Parent(), home) << way;
        EXPECT_TRUE(screen->CheckBox(kDataMatrixBoxId)->IsChecked());
        EXPECT_EQ(ConfigChangedMark, 0) << way;
        click(screen->Control(way));
        EXPECT_EQ(screen->Parent(), nullptr) << way;
        EXPECT_EQ(fs::last_write_time("CONFIG.CFG"), before) << way;
    }
}

TEST_F(BarcodeMenus, UntickingDataMatrixAndGoingHomeSavesTheSelectionWithoutIt) {
    home->Menus().RunMenuNode(kBarcodeTypeNode);
    kit.pump();
    BarcodeTypeSelScrn* screen = home->barcodeTypeSelScrn;
    click(screen->Control(kDataMatrixBoxId));
    EXPECT_EQ(ConfigChangedMark, 1);
    click(screen->Control(kBarcodeTypeHomeId));
    ASSERT_TRUE(fs::exists("CONFIG.CFG"));
    const std::string saved = savedSelections();
    ASSERT_FALSE(saved.empty());
    const int32_t selection = std::stoi(saved);
    EXPECT_EQ(selection & kSelectDataMatrix, 0) << saved;
    EXPECT_EQ(selection, 0x10800) << "All Linear and QR Code stay";
}

TEST_F(BarcodeMenus, TheCountEntryShowsTheStoredCountAndStoresEachStep) {
    ASSERT_EQ(BarcodeToolSetNumBarcodesToLookFor(3, nullptr, 0, nullptr, 0), 0);
    home->Menus().RunMenuNode(kBarcodeCountNode);
    BarcodeCountScrn* pane = home->barcodeCountScrn;
    ASSERT_NE(pane->Parent(), nullptr);
    EXPECT_EQ(pane->GetCountValue(), 3);
    EXPECT_EQ(pane->ReadCountPrompt()->Text(), u"0") << "no run yet";
    PegThing* up = nullptr;
    for (PegThing* c = pane->First(); c != nullptr; c = c->Next())
        if (c->Id() == kBarcodeCountUpId)
            up = c;
    click(up);
    int32_t count = 0;
    ASSERT_EQ(BarcodeToolGetNumBarcodesToLookFor(count, nullptr, nullptr), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ConfigChangedMark, 1);
}

} // namespace
