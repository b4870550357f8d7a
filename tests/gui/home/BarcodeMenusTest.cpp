// The Barcode tool's symbology and count entries as the menu opens them on
// the home screen, with the CONFIG.CFG that leaving saves read back by
// python.

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/CompareDataEdit.h"
#include "gui/setup/DMParamsScrn.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "support/HomeInFolder.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Opens the Barcode tool's screens through the home screen's menus, taps their controls and checks
// the outcome in the pane, in ConfigChangedMark, in the stored settings and in CONFIG.CFG. The
// fixture first gives the running inspection a Barcode tool, which these screens edit. Saved files
// are judged from outside the program: the python scripts skip the first 3072 bytes, read the rest
// as a tar archive and search each member, so a mistake shared by the program's own writer and
// reader would still show.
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

// Whether the archive behind CONFIG.CFG's header holds the compare string's
// two components as the slot format writes them: a key (Test tool number,
// kind 6, item 11 or 12, 0), the payload length, element size 1, six 0xFF
// bytes, then the payload. The data are the text's low bytes, or its UTF-16
// units little end first; the mask has bit i of byte i / 8 set for each
// masked position. Prints "data mask", each "yes" or "no".
const char* const kCompareComponentsScript = R"py(import re, struct, sys, tarfile
text = sys.argv[2].encode().decode('unicode_escape')
wide, masked = sys.argv[3] == '1', [int(p) for p in sys.argv[4].split(',')]
data = text.encode('utf-16-le') if wide else bytes(ord(c) & 0xFF for c in text)
mask = bytearray((len(text) + 7) // 8)
for p in masked:
    mask[p // 8] |= 1 << (p % 8)
def component(item, payload):
    return re.compile(b'(?s).' + re.escape(struct.pack('>BBBIH6s', 6, item, 0, len(payload), 1,
                                                      b'\xff' * 6) + payload))
found = [False, False]
with open(sys.argv[1], 'rb') as f:
    f.seek(3072)
    with tarfile.open(fileobj=f, mode='r:', ignore_zeros=True) as t:
        for m in t.getmembers():
            if m.isfile():
                content = t.extractfile(m).read()
                found[0] |= component(11, data).search(content) is not None
                found[1] |= component(12, bytes(mask)).search(content) is not None
print(' '.join('yes' if f else 'no' for f in found))
)py";

// Adds a Barcode tool to the home screen fixture. The base SetUp has to run first, since the
// running inspection is looked up right after it and must exist by then.
struct BarcodeMenus : HomeInFolder {
    BarcodeMenus() : HomeInFolder("quelo-barcode-menus-", u"Codes") {}
    void SetUp() override {
        HomeInFolder::SetUp();
        Inspection* running = GetInspectionList().GetRunning();
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(AddBarcodeTool(running), 0);
    }
    // Taps by position, three pixels in from the left edge at half height, so the tap goes through
    // the harness like a user's. A failed ASSERT returns from this helper only; the test that
    // called it goes on.
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        const PegRect r = thing->Rect();
        kit.clickAt(r.left + 3, (r.top + r.bottom) / 2);
    }
    // CONFIG.CFG made an hour old, so that a save shows in its time.
    fs::file_time_type agedConfig() {
        // The file has to exist before its time can be set, as last_write_time throws for a
        // missing one.
        if (!fs::exists("CONFIG.CFG"))
            SaveSystemConfig();
        fs::last_write_time("CONFIG.CFG", fs::file_time_type::clock::now() - std::chrono::hours(1));
        // Read back instead of returning the computed time: the file system may store it more
        // coarsely, and the caller compares for equality.
        return fs::last_write_time("CONFIG.CFG");
    }
    std::string savedSelections() { return RunPython("selection", kSelectionScript, "CONFIG.CFG"); }
};

// Help over a settings screen closes its open drop-down list: the help
// text is on top, and OK brings the screen back without the list.
TEST_F(BarcodeMenus, HelpClosesTheOpenListOfTheScreenUnderIt) {
    home->Menus().OpenBarcodeParams(kSelectDataMatrix, 0);
    DMParamsScrn& screen = *home->ScreensForTest().dmParamsScrn;
    ASSERT_TRUE(screen.IsVisible());
    PegComboBox& decoderMode = *screen.List(DMParamsScrn::kSpeedModeRow);
    click(&decoderMode);
    ASSERT_TRUE(decoderMode.IsOpen());

    click(screen.HelpButton());
    HelpWnd& help = *home->ScreensForTest().helpWindow;
    ASSERT_TRUE(help.IsVisible());
    // Checked while help is still up, so it is the opening of help that closed the list and not
    // the tap on OK; the check after OK shows that the list does not come back.
    EXPECT_FALSE(decoderMode.IsOpen());
    const PegRect box = help.Rect();
    const PegThing* tapped = kit.pm->ThingAt(
        PegPoint{int16_t((box.left + box.right) / 2), int16_t((box.top + box.bottom) / 2)});
    // The tap may land on a child of the help window, such as its text, so the search climbs
    // through the parents until it meets the window or runs out.
    while (tapped != nullptr && tapped != &help)
        tapped = tapped->Parent();
    EXPECT_EQ(tapped, &help) << "a tap on the help text reaches the help window";
    click(help.OkButton());
    EXPECT_FALSE(help.IsVisible());
    EXPECT_FALSE(decoderMode.IsOpen());
    EXPECT_TRUE(screen.IsVisible());
}

TEST_F(BarcodeMenus, OpeningAndLeavingTheSymbologiesUntouchedSavesNothing) {
    // Both ways out are tried, and the file is aged afresh for each, so a save on the first way
    // cannot hide one on the second.
    for (const uint16_t way : {kBarcodeTypeHomeId, kBarcodeTypeBackId}) {
        const fs::file_time_type before = agedConfig();
        home->Menus().RunMenuNode(kBarcodeTypeNode);
        kit.pump();
        BarcodeTypeSelScrn* screen = home->ScreensForTest().barcodeTypeSelScrn;
        ASSERT_EQ(screen->Parent(), home) << way;
        EXPECT_TRUE(screen->CheckBox(kDataMatrixBoxId)->IsChecked());
        EXPECT_EQ(ConfigChangedMark, 0) << way;
        click(screen->Control(way));
        EXPECT_EQ(screen->Parent(), nullptr) << way;
        // An unchanged time rules out even a save that would write the same contents again.
        EXPECT_EQ(fs::last_write_time("CONFIG.CFG"), before) << way;
    }
}

TEST_F(BarcodeMenus, UntickingDataMatrixAndGoingHomeSavesTheSelectionWithoutIt) {
    home->Menus().RunMenuNode(kBarcodeTypeNode);
    kit.pump();
    BarcodeTypeSelScrn* screen = home->ScreensForTest().barcodeTypeSelScrn;
    click(screen->Control(kDataMatrixBoxId));
    EXPECT_EQ(ConfigChangedMark, 1);
    click(screen->Control(kBarcodeTypeHomeId));
    ASSERT_TRUE(fs::exists("CONFIG.CFG"));
    const std::string saved = savedSelections();
    ASSERT_FALSE(saved.empty());
    // stoi stops at the first character that is no digit, so if the script prints several values
    // the first one is taken.
    const int32_t selection = std::stoi(saved);
    EXPECT_EQ(selection & kSelectDataMatrix, 0) << saved;
    // Two bits are left, 0x10000 and 0x800. Comparing the whole value also catches a symbology
    // that was added or lost along with the one unticked.
    EXPECT_EQ(selection, 0x10800) << "All Linear and QR Code stay";
}

TEST_F(BarcodeMenus, TheCountEntryShowsTheStoredCountAndStoresEachStep) {
    // Stored as 3 before the screen opens, so the pane can show 3 only by loading it; one step up
    // must then give 4.
    ASSERT_EQ(BarcodeToolSetNumBarcodesToLookFor(3, nullptr, 0, nullptr, 0), 0);
    home->Menus().RunMenuNode(kBarcodeCountNode);
    BarcodeCountScrn* pane = home->ScreensForTest().barcodeCountScrn;
    ASSERT_NE(pane->Parent(), nullptr);
    EXPECT_EQ(pane->GetCountValue(), 3);
    EXPECT_EQ(pane->ReadCountPrompt()->Text(), u"0") << "no run yet";
    PegThing* up = nullptr;
    for (PegThing* c = pane->First(); c != nullptr; c = c->Next())
        if (c->Id() == kBarcodeCountUpId)
            up = c;
    click(up);
    int32_t count = 0;
    // Read from the stored settings and not from the pane, while the pane is still open: the step
    // is stored at once, without waiting for the user to leave.
    ASSERT_EQ(BarcodeToolGetNumBarcodesToLookFor(count, nullptr, nullptr), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ConfigChangedMark, 1);
}

TEST_F(BarcodeMenus, TheSavedCompareRecordIsTheSlotFormatsEncodingOfEitherKind) {
    AdvEditBox editor(PegRect(0, 0, 300, 100), kSharedEditBoxId, 264, nullptr, 0,
                      kSharedEditCapacity, true, true);
    // The second character does not fit in a byte. Narrow, its low byte is 0x41 and the data are
    // 41 41 43 44; wide, they are 41 00 41 01 43 00 44 00.
    const std::u16string text = u"A\u0141CD";
    for (const bool wide : {false, true}) {
        // Set before the editor is read: ReadCompareDataFromEdit is given the editor alone, so the
        // kind of encoding has to come from the stored setting.
        ASSERT_EQ(BarcodeToolSetUnicodeEnable(wide, nullptr, 0, nullptr, 0), 0);
        ASSERT_TRUE(editor.SetWideData(text.data(), nullptr, int32_t(text.size())));
        // Each round starts without marks, so those of the narrow round cannot count in the wide
        // one.
        editor.ClearMarks();
        // Marks 1 and 3 give the mask byte 0x02 + 0x08 = 0x0A. There is one bit for each
        // character, so four characters need one mask byte in either kind, though the wide data
        // take eight bytes.
        editor.AddMark(1);
        editor.AddMark(3);
        ASSERT_TRUE(ReadCompareDataFromEdit(editor));
        ASSERT_TRUE(SaveSystemConfig());
        // The text travels as an ASCII escape that the script decodes; the single quotes keep the
        // backslash intact on the command line.
        const std::string arguments =
            std::string("CONFIG.CFG ") + "'A\\u0141CD' " + (wide ? "1" : "0") + " 1,3";
        EXPECT_EQ(RunPython("compare", kCompareComponentsScript, arguments), "yes yes\n")
            << "wide " << wide;
    }
}

} // namespace
