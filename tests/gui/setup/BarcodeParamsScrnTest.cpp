/*
 * Drives the Barcode tool's parameter screens with simulated touches and compares the outcome with
 * the tool's fields, the texts shown, the window tree and CONFIG.CFG on disk. The base fixture
 * stores one inspection with one Barcode tool in a private folder; a typical test opens a screen,
 * picks list entries, leaves by a corner button and reads back what changed. A second fixture
 * links the Data Matrix screen with its filters screen, whose boxes edit one set of bits in the
 * tool. ConfigChangedMark, gHomeCount and the home links are global, so SetUp puts them in a known
 * state before a test starts.
 */
#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/DMFiltersScrn.h"
#include "gui/setup/DMParamsScrn.h"
#include "gui/setup/LinearParamsScrn.h"
#include "gui/setup/PharmacodeParamsScrn.h"
#include "gui/setup/QRCodeParamsScrn.h"
#include "inspection/BarcodeTool.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "support/FakeMenuHost.h"
#include "support/PythonOracle.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No home screen stands above these tests: a quiet host answers what
// the screens under test open.
FakeMenuHost gHomeStandIn;

// Counts calls of the returnHome link. It stands at namespace scope so that the lambda in SetUp
// can add to it without a capture. A loop that expects 0 or 1 per case has to clear it for each
// case.
int gHomeCount = 0;

// Values of the running inspection's Barcode tool as CONFIG.CFG holds them
// in the slot file's XML, one "name=value" line each: python's tarfile finds
// the slot file, its own header the XML, and xmllint reads each value;
// "missing" without the file.
std::string savedToolValues(const std::string& folder, const std::string& names) {
    // The archive starts at byte 3072, and ignore_zeros makes tarfile read on past zero blocks,
    // which it would otherwise take for the end. In the slot file the XML length is a big-endian
    // 32-bit number at bytes 16 to 19, and the XML itself starts at byte 28. XPath's string()
    // gives an empty text for a parameter that is not there, so such a name prints as "name=" and
    // not as "missing".
    static const char* const script = R"(import io, struct, subprocess, sys, tarfile
try:
    data = open(sys.argv[1], 'rb').read()[3072:]
except FileNotFoundError:
    print('missing')
    sys.exit(0)
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
slot = archive.extractfile('Insp0001.bin').read()
length = struct.unpack('>I', slot[16:20])[0]
open(sys.argv[2], 'wb').write(slot[28:28 + length])
for name in sys.argv[3:]:
    xpath = 'string(//Node[@type="ToolParameters"]/Obj[@name="%s"]/@val)' % name
    value = subprocess.run(['xmllint', '--xpath', xpath, sys.argv[2]], capture_output=True,
                           text=True).stdout.strip()
    print('%s=%s' % (name, value))
)";
    // The words of names, separated by spaces, follow the two paths and become sys.argv[3]
    // onwards. The output therefore has one line per name, in the order asked.
    return RunPython(folder + "/slot", script,
                     folder + "/CONFIG.CFG " + folder + "/slot.xml " + names);
}

// gtest builds this fixture anew for each test, so a value written through tool does not reach the
// next test. An ASSERT inside a helper such as choose() ends that helper and not the test that
// called it: the lines after the call still run.
struct BarcodeParamsTest : ::testing::Test {
    // The current folder is noted before chdir, and chdir comes before any use of the relative
    // name CONFIG.CFG, which would otherwise land in the folder the tests were started from. The
    // screen size is set here because some tests change it and do not put it back.
    void SetUp() override {
        start = HostCurrentFolder();
        folder = HostMakePrivateFolder("quelo-barcode-params-");
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, chdir(folder.c_str()));
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kBarcodeProductLine);
        GetDeviceSettings().SetDefaults();
        Inspection* inspection = storeInspection(u"Codes", 1);
        ASSERT_NE(inspection, nullptr);
        tool = static_cast<Insp::BarcodeTool*>(
            appendTool(*inspection, Insp::kBarcodeTool, u"Barcode1"));
        ASSERT_NE(tool, nullptr);
        ConfigChangedMark = 0;
        gHomeCount = 0;
        HomeLinks links;
        links.returnHome = [] { ++gHomeCount; };
        SetHomeLinks(links);
    }
    // The default links go back first, so that a later test cannot call this one's lambdas. The
    // process steps out of the private folder before removing it, and EXPECT instead of ASSERT
    // lets the removal be tried even when chdir failed.
    void TearDown() override {
        SetHomeLinks(HomeLinks());
        GetInspectionList().Clear();
        EXPECT_EQ(0, chdir(start.c_str()));
        EXPECT_TRUE(HostRemoveFolder(folder));
    }

    // The screen on the root window, loaded as its opener does.
    template <class Screen> Screen* open(Screen* screen) {
        // Pumping comes last, so that messages raised by adding or loading are handled before the
        // caller touches anything. The same pointer comes back, which lets a test create and open
        // a screen in one expression.
        kit.pm->Add(screen);
        screen->LoadSettings();
        kit.pump();
        return screen;
    }
    // Touches the centre of the rectangle: a box from (5, 98) to (154, 119) is hit at (79, 108).
    // The position decides what receives the touch, not the pointer, so the thing has to be on the
    // window at that moment.
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        const PegRect r = thing->Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Opens the list and touches its entry (from 1), as a user does.
    void choose(PegComboBox* list, int32_t entry) {
        // Entries count from 1 and Item() from 0, so entry 3 touches Item(2). The two asserts hold
        // both halves of the gesture: the first touch has to open the list and the second has to
        // close it.
        click(list);
        ASSERT_TRUE(list->IsOpen());
        click(list->Item(entry - 1));
        ASSERT_FALSE(list->IsOpen());
    }
    // Looks through the screen's direct children and touches the first one with this id. A button
    // nested deeper in another window is not found, and the helper then reports a failure.
    void clickCorner(PegThing* screen, uint16_t id) {
        for (PegThing* c = screen->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return click(c);
        FAIL() << "no corner button " << id;
    }
    // A list with nothing selected, or whose entry is not a PegPrompt, reads as an empty text,
    // because dynamic_cast gives null in both cases. The comparison in the test then fails instead
    // of crashing.
    std::u16string shown(const PegComboBox* list) const {
        const auto* entry = dynamic_cast<const PegPrompt*>(list->GetSelected());
        return entry != nullptr ? entry->Text() : u"";
    }
    static std::u16string sid(uint16_t id) { return LookupSidText(id); }

    // An existing CONFIG.CFG with an old time, so that any write shows.
    void writeOldConfig() {
        // times[0] is the access time and times[1] the modification time. Setting the file back to
        // second 1000 of the epoch makes a later write visible even when it falls in the same
        // second as this save, which two fresh times could not show.
        ASSERT_TRUE(SaveSystemConfig());
        const timespec times[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(0, utimensat(AT_FDCWD, "CONFIG.CFG", times, 0));
    }
    bool configWritten() const {
        // A missing file counts as not written. A file that writeOldConfig() did not set back
        // counts as written, whoever made it.
        struct stat s = {};
        return stat("CONFIG.CFG", &s) == 0 && s.st_mtim.tv_sec != 1000;
    }
    std::string saved(const std::string& names) const { return savedToolValues(folder, names); }

    std::string start;
    std::string folder;
    ToolkitHarness kit;
    Insp::BarcodeTool* tool = nullptr;
};

// What a list case reads back: the tool's stored code.
using ToolCode = std::function<int32_t(const Insp::BarcodeTool&)>;

// The screens are added without LoadSettings, so a stored code comes from the choice itself. Entry
// number and code are not tied by a formula: direction entry 2 stores 2, but entry 3 stores 1. In
// the type, colour and direction rows code 0 comes last, so it has to replace a nonzero code
// stored just before.
TEST_F(BarcodeParamsTest, EachListEntryStoresItsCode) {
    auto dm = new DMParamsScrn;
    auto qr = new QRCodeParamsScrn;
    auto linear = new LinearParamsScrn;
    auto pharmacode = new PharmacodeParamsScrn;
    const ToolCode speed = [](auto& t) { return t.myParamDMSpeedMode; };
    const ToolCode dot = [](auto& t) { return int32_t(t.myParamDotPeened); };
    const ToolCode type = [](auto& t) { return t.myParamQRCodeType; };
    const ToolCode unicode = [](auto& t) { return int32_t(t.myParamUnicodeEnable); };
    const ToolCode qrQuiet = [](auto& t) { return int32_t(t.myParamQRRelaxedQuietZone); };
    const ToolCode colour = [](auto& t) { return t.myParamQRCodeColor; };
    const ToolCode checksum = [](auto& t) { return int32_t(t.myParamChecksumEnabled); };
    // The linear and Pharmacode screens edit this same field, while the QR screen has its own. The
    // linear row of the table sets it to 1 and the last row clears it from the Pharmacode screen,
    // so that row shows the sharing only if it stays behind the linear one.
    const ToolCode quiet = [](auto& t) { return int32_t(t.myParamRelaxedQuietZone); };
    const ToolCode direction = [](auto& t) { return t.myParamPharmacodeScanDir; };
    struct Case {
        const char* what;
        BarcodeParamsScrn* screen;
        int32_t row;
        int32_t entry;
        uint16_t text;
        int32_t code;
        const ToolCode& read;
    } cases[] = {
        {"Robust", dm, DMParamsScrn::kSpeedModeRow, 1, 609, 0, speed},
        {"Fast", dm, DMParamsScrn::kSpeedModeRow, 2, 608, 1, speed},
        {"Equalization", dm, DMParamsScrn::kSpeedModeRow, 3, 607, 2, speed},
        {"dot-peened on", dm, DMParamsScrn::kDotPeenedRow, 1, 628, 1, dot},
        {"dot-peened off", dm, DMParamsScrn::kDotPeenedRow, 2, 590, 0, dot},
        {"QR", qr, QRCodeParamsScrn::kTypeRow, 1, 1545, 1, type},
        {"Micro QR", qr, QRCodeParamsScrn::kTypeRow, 2, 1182, 2, type},
        {"Both", qr, QRCodeParamsScrn::kTypeRow, 3, 101, 0, type},
        {"Unicode off", qr, QRCodeParamsScrn::kUnicodeRow, 2, 590, 0, unicode},
        {"Unicode on", qr, QRCodeParamsScrn::kUnicodeRow, 1, 628, 1, unicode},
        {"QR quiet zone on", qr, QRCodeParamsScrn::kRelaxedRow, 1, 628, 1, qrQuiet},
        {"QR quiet zone off", qr, QRCodeParamsScrn::kRelaxedRow, 2, 590, 0, qrQuiet},
        {"White on Black", qr, QRCodeParamsScrn::kColorRow, 2, 1329, 1, colour},
        {"Any", qr, QRCodeParamsScrn::kColorRow, 3, 1327, 2, colour},
        {"Black on White", qr, QRCodeParamsScrn::kColorRow, 1, 1328, 0, colour},
        {"checksum on", linear, LinearParamsScrn::kChecksumRow, 1, 628, 1, checksum},
        {"checksum off", linear, LinearParamsScrn::kChecksumRow, 2, 590, 0, checksum},
        {"linear quiet zone on", linear, LinearParamsScrn::kRelaxedRow, 1, 628, 1, quiet},
        {"Right to Left", pharmacode, PharmacodeParamsScrn::kDirectionRow, 2, 1303, 2, direction},
        {"Top to Bottom", pharmacode, PharmacodeParamsScrn::kDirectionRow, 3, 1304, 1, direction},
        {"Bottom to Top", pharmacode, PharmacodeParamsScrn::kDirectionRow, 4, 1298, 3, direction},
        {"Omnidirectional", pharmacode, PharmacodeParamsScrn::kDirectionRow, 5, 1302, 4, direction},
        {"Left to Right", pharmacode, PharmacodeParamsScrn::kDirectionRow, 1, 1301, 0, direction},
        {"shared quiet zone off", pharmacode, PharmacodeParamsScrn::kRelaxedRow, 2, 590, 0, quiet},
    };
    BarcodeParamsScrn* shownScreen = nullptr;
    for (const Case& c : cases) {
        // Keeps one screen at a time on the root window, so that touches by position meet the
        // right one. Rows of the same screen stand together in the table, and the screen is
        // swapped when the next group begins.
        if (c.screen != shownScreen) {
            if (shownScreen != nullptr)
                kit.pm->Remove(shownScreen);
            kit.pm->Add(c.screen);
            shownScreen = c.screen;
        }
        choose(c.screen->List(c.row), c.entry);
        EXPECT_EQ(c.read(*tool), c.code) << c.what;
        EXPECT_EQ(shown(c.screen->List(c.row)), sid(c.text)) << c.what;
        EXPECT_TRUE(c.screen->Changed(c.row)) << c.what;
    }
    // The loop takes a screen off when the next one comes, so the last is still on the root window
    // and has to leave it before it is deleted.
    kit.pm->Remove(shownScreen);
    for (BarcodeParamsScrn* screen : {static_cast<BarcodeParamsScrn*>(dm), (BarcodeParamsScrn*)qr,
                                      (BarcodeParamsScrn*)linear, (BarcodeParamsScrn*)pharmacode})
        delete screen;
}

// The title bar runs from row 7 to row 34 (28 rows): a title of the 17-pixel
// font stands centred in it from row 12, as on the Barcode Type screen.
TEST_F(BarcodeParamsTest, TheTitleStandsCentredInTheYellowBar) {
    // 28 - 17 leaves 11 spare rows. Integer division puts 5 above the text and 6 below it, hence 7
    // + 5 = 12.
    constexpr int32_t kTitleTop = 7 + (28 - 17) / 2;
    DMParamsScrn dm;
    DMFiltersScrn filters;
    QRCodeParamsScrn qr;
    LinearParamsScrn linear;
    PharmacodeParamsScrn pharmacode;
    for (BarcodeParamsScrn* screen : std::initializer_list<BarcodeParamsScrn*>{
             &dm, &filters, &qr, &linear, &pharmacode}) {
        kit.pm->Add(screen);
        kit.redraw();
        const std::u16string title = screen->Title()->Text();
        // -1 is no row of the screen, so a title that was not drawn at all fails as well. The loop
        // has no break: if the same text is drawn more than once, the last one counts.
        int32_t top = -1;
        for (const DrawnText& t : kit.screen.texts)
            if (t.text == title)
                top = t.at.y;
        EXPECT_EQ(top, kTitleTop) << std::string(title.begin(), title.end());
        kit.pm->Remove(screen);
    }
}

// The "refused codes" row depends on the rows before it. Codes 7, 9 and 9 leave entries 607, 101
// and 1327 as the previous load set them, while direction 4 is within its range and moves that
// list to 1302. The QR and Pharmacode screens load without being on any window, so loading must
// not need one.
TEST_F(BarcodeParamsTest, LoadingShowsTheStoredCodes) {
    DMParamsScrn* dm = open(new DMParamsScrn);
    struct Case {
        const char* what;
        int32_t speed;
        int32_t type;
        int32_t colour;
        int32_t direction;
        uint16_t speedText, typeText, colourText, directionText;
    } cases[] = {
        {"first codes", 0, 1, 0, 0, 609, 1545, 1328, 1301},
        {"second codes", 1, 2, 1, 2, 608, 1182, 1329, 1303},
        {"third codes", 2, 0, 2, 1, 607, 101, 1327, 1304},
        {"directions 3", 2, 0, 2, 3, 607, 101, 1327, 1298},
        // The getters refuse a code outside their range: the entries stay.
        {"refused codes", 7, 9, 9, 4, 607, 101, 1327, 1302},
    };
    auto qr = new QRCodeParamsScrn;
    auto pharmacode = new PharmacodeParamsScrn;
    for (const Case& c : cases) {
        tool->myParamDMSpeedMode = c.speed;
        tool->myParamQRCodeType = c.type;
        tool->myParamQRCodeColor = c.colour;
        tool->myParamPharmacodeScanDir = c.direction;
        dm->LoadSettings();
        qr->LoadSettings();
        pharmacode->LoadSettings();
        EXPECT_EQ(shown(dm->List(DMParamsScrn::kSpeedModeRow)), sid(c.speedText)) << c.what;
        EXPECT_EQ(shown(qr->List(QRCodeParamsScrn::kTypeRow)), sid(c.typeText)) << c.what;
        EXPECT_EQ(shown(qr->List(QRCodeParamsScrn::kColorRow)), sid(c.colourText)) << c.what;
        EXPECT_EQ(shown(pharmacode->List(PharmacodeParamsScrn::kDirectionRow)),
                  sid(c.directionText))
            << c.what;
    }
    delete qr;
    delete pharmacode;
}

// Selecting an entry from code must not count as a choice by the user. If it did, opening a screen
// would mark its rows as changed, and leaving it could write the file.
TEST_F(BarcodeParamsTest, LoadingClosesAListLeftOpenAndPressesNothing) {
    auto dm = new DMParamsScrn;
    auto qr = new QRCodeParamsScrn;
    auto linear = new LinearParamsScrn;
    struct Case {
        const char* what;
        BarcodeParamsScrn* screen;
        std::function<void()> load;
    } cases[] = {
        {"Data Matrix", dm, [dm] { dm->LoadSettings(); }},
        {"QR", qr, [qr] { qr->LoadSettings(); }},
        {"linear", linear, [linear] { linear->LoadSettings(); }},
    };
    for (const Case& c : cases) {
        kit.pm->Add(c.screen);
        c.load();
        PegComboBox* list = c.screen->List(0);
        const int32_t loaded = list->GetSelectedIndex();
        click(list);
        ASSERT_TRUE(list->IsOpen()) << c.what;
        ConfigChangedMark = 0;
        // This second load meets an open list. Pumping afterwards delivers what is still queued,
        // so a selection message sent by the load would reach the screen before the checks below.
        c.load();
        kit.pump();
        EXPECT_FALSE(list->IsOpen()) << c.what;
        EXPECT_EQ(list->List()->Parent(), nullptr) << c.what;
        EXPECT_EQ(list->GetSelectedIndex(), loaded) << c.what;
        EXPECT_FALSE(c.screen->Changed(0)) << c.what << ": nothing was chosen";
        // This test does not call writeOldConfig(), so the line demands that no CONFIG.CFG exists
        // at all.
        EXPECT_FALSE(configWritten()) << c.what;
        kit.pm->Remove(c.screen);
    }
    delete dm;
    delete qr;
    delete linear;
}

// After a change, leaving the Data Matrix screen writes the file and sets the mark, and leaving
// the linear screen writes the file but keeps the mark at 0. The QR and Pharmacode screens do
// neither: their change stays in the tool in memory. Back and Home follow the same saving rules;
// Home also calls the home link.
TEST_F(BarcodeParamsTest, OnlyTheDataMatrixAndLinearScreensSaveWhenClosedAfterAChange) {
    struct Case {
        const char* what;
        // Builds a new screen for each case, so its changed rows start clear. The tool is shared,
        // so values chosen in one case are still there in the next.
        std::function<BarcodeParamsScrn*()> make;
        int32_t row;
        // With {1, 2} the second choice undoes the first, and a write is still expected: a choice
        // once made counts, without comparing the final value with the first one. With an empty
        // list the row is not used.
        std::vector<int32_t> entries; // chosen in turn
        uint16_t leave;
        bool written;
        uint8_t mark;
    } cases[] = {
        {"Data Matrix changed, Back",
         [this] { return open(new DMParamsScrn); },
         DMParamsScrn::kSpeedModeRow,
         {2},
         kParamsBackId,
         true,
         1},
        {"Data Matrix changed, Home",
         [this] { return open(new DMParamsScrn); },
         DMParamsScrn::kDotPeenedRow,
         {1},
         kParamsHomeId,
         true,
         1},
        {"Data Matrix unchanged",
         [this] { return open(new DMParamsScrn); },
         0,
         {},
         kParamsBackId,
         false,
         0},
        {"linear changed",
         [this] { return open(new LinearParamsScrn); },
         LinearParamsScrn::kChecksumRow,
         {1},
         kParamsBackId,
         true,
         0},
        {"linear set back",
         [this] { return open(new LinearParamsScrn); },
         LinearParamsScrn::kRelaxedRow,
         {1, 2},
         kParamsHomeId,
         true,
         0},
        {"linear unchanged",
         [this] { return open(new LinearParamsScrn); },
         0,
         {},
         kParamsBackId,
         false,
         0},
        {"QR changed",
         [this] { return open(new QRCodeParamsScrn); },
         QRCodeParamsScrn::kTypeRow,
         {2},
         kParamsBackId,
         false,
         0},
        {"Pharmacode changed",
         [this] { return open(new PharmacodeParamsScrn); },
         PharmacodeParamsScrn::kDirectionRow,
         {3},
         kParamsHomeId,
         false,
         0},
    };
    for (const Case& c : cases) {
        // Has to run again for each case, because a case that saves gives the file a fresh time.
        writeOldConfig();
        ConfigChangedMark = 0;
        gHomeCount = 0;
        BarcodeParamsScrn* screen = c.make();
        for (int32_t entry : c.entries)
            choose(screen->List(c.row), entry);
        EXPECT_FALSE(configWritten()) << c.what << ": a choice alone saves nothing";
        clickCorner(screen, c.leave);
        EXPECT_EQ(screen->Parent(), nullptr) << c.what;
        EXPECT_EQ(configWritten(), c.written) << c.what;
        EXPECT_EQ(ConfigChangedMark, c.mark) << c.what;
        EXPECT_EQ(gHomeCount, c.leave == kParamsHomeId ? 1 : 0) << c.what;
        // Leaving has already taken the screen off its parent, so it can be deleted without a
        // Remove.
        delete screen;
    }
}

// The file holds codes and not entry numbers: speed entry 2 is saved as 1, QR type entry 2 as 2
// and direction entry 3 as 1.
TEST_F(BarcodeParamsTest, SavedValuesAreTheChosenOnes) {
    DMParamsScrn* dm = open(new DMParamsScrn);
    choose(dm->List(DMParamsScrn::kSpeedModeRow), 2);
    choose(dm->List(DMParamsScrn::kDotPeenedRow), 1);
    clickCorner(dm, kParamsBackId);
    // Asking for QRCodeType here fixes its value at 0 before the QR screen changes it to 2. It
    // also shows that a save from one screen writes values belonging to the others.
    EXPECT_EQ(saved("DataMatrixSpeedMode DotPeened QRCodeType"),
              "DataMatrixSpeedMode=1\nDotPeened=1\nQRCodeType=0\n");

    QRCodeParamsScrn* qr = open(new QRCodeParamsScrn);
    choose(qr->List(QRCodeParamsScrn::kTypeRow), 2);
    clickCorner(qr, kParamsBackId);
    PharmacodeParamsScrn* pharmacode = open(new PharmacodeParamsScrn);
    choose(pharmacode->List(PharmacodeParamsScrn::kDirectionRow), 3);
    choose(pharmacode->List(PharmacodeParamsScrn::kRelaxedRow), 1);
    clickCorner(pharmacode, kParamsBackId);

    LinearParamsScrn* linear = open(new LinearParamsScrn);
    EXPECT_EQ(shown(linear->List(LinearParamsScrn::kRelaxedRow)), sid(628))
        << "the quiet zone the Pharmacode screen set";
    choose(linear->List(LinearParamsScrn::kChecksumRow), 1);
    clickCorner(linear, kParamsBackId);
    EXPECT_EQ(saved("ChecksumEnabled RelaxedQuietZone QRCodeType PharmacodeScanDir"),
              "ChecksumEnabled=1\nRelaxedQuietZone=1\nQRCodeType=2\nPharmacodeScanDir=1\n")
        << "the QR and Pharmacode choices reach the file with the linear screen's save";
    for (PegThing* screen :
         {(PegThing*)dm, (PegThing*)qr, (PegThing*)pharmacode, (PegThing*)linear})
        delete screen;
}

// One screen object is opened three times, so the title it holds outlives a closing. Back leaves
// 83 in place and Home puts 1468 back; an opener that wants its own title has to set it again
// after Home.
TEST_F(BarcodeParamsTest, LinearTitleIsTheOpenersUntilHome) {
    LinearParamsScrn* linear = new LinearParamsScrn;
    EXPECT_EQ(linear->Title()->Text(), sid(1468));
    linear->SetTitleSid(83);
    open(linear);
    EXPECT_EQ(linear->Title()->Text(), sid(83));
    clickCorner(linear, kParamsBackId);
    open(linear);
    EXPECT_EQ(linear->Title()->Text(), sid(83)) << "Back keeps the title";
    clickCorner(linear, kParamsHomeId);
    open(linear);
    EXPECT_EQ(linear->Title()->Text(), sid(1468)) << "\"Settings\" after Home";
    EXPECT_EQ(linear->TitleSid(), 1468);
    kit.pm->Remove(linear);
    delete linear;
}

// The note switches between two texts: a direction choice shows 1296, and a quiet zone choice
// shows 1297, which is also the text at first. The reload in the middle would change the note if
// LoadSettings ran the same handling as a choice.
TEST_F(BarcodeParamsTest, PharmacodeNoteFollowsTheLastChange) {
    PharmacodeParamsScrn* pharmacode = open(new PharmacodeParamsScrn);
    EXPECT_EQ(pharmacode->Note()->Text(), sid(1297));
    choose(pharmacode->List(PharmacodeParamsScrn::kDirectionRow), 2);
    EXPECT_EQ(pharmacode->Note()->Text(), sid(1296));
    pharmacode->LoadSettings();
    EXPECT_EQ(pharmacode->Note()->Text(), sid(1296)) << "loading keeps it";
    choose(pharmacode->List(PharmacodeParamsScrn::kRelaxedRow), 1);
    EXPECT_EQ(pharmacode->Note()->Text(), sid(1297));
    kit.pm->Remove(pharmacode);
    delete pharmacode;
}

TEST_F(BarcodeParamsTest, HelpShowsEachScreensTopic) {
    HelpWnd help(LogicalScreenRect());
    // Static, so that the lambda below can count without a capture. It keeps its value when the
    // test is repeated in one process, hence the reset on the next line.
    static int shows = 0;
    shows = 0;
    // Starts from the links already installed, so that returnHome from SetUp stays in place.
    // TearDown puts the default links back.
    HomeLinks links = GetHomeLinks();
    links.helpWindow = &help;
    links.showHelp = [] { ++shows; };
    SetHomeLinks(links);
    auto linear = new LinearParamsScrn;
    // Without this the linear screen would carry its own title, 1468. The table expects the
    // opener's 83 as the help title too, while the help body remains the linear one, 918.
    linear->SetTitleSid(83);
    linear->LoadSettings();
    struct Case {
        const char* what;
        BarcodeParamsScrn* screen;
        uint16_t title;
        uint16_t body;
    } cases[] = {
        {"Data Matrix", new DMParamsScrn, 519, 849},
        {"filters", new DMFiltersScrn, 600, 847},
        {"QR", new QRCodeParamsScrn, 87, 952},
        {"linear, the opener's title", linear, 83, 918},
        {"Pharmacode", new PharmacodeParamsScrn, 85, 946},
    };
    // The table holds the screens made for it, and each is deleted at the end of its turn, linear
    // included. None of them may be used after the loop.
    for (const Case& c : cases) {
        kit.pm->Add(c.screen);
        shows = 0;
        clickCorner(c.screen, kParamsHelpId);
        EXPECT_EQ(help.TitleSid(), c.title) << c.what;
        EXPECT_EQ(help.BodySid(), c.body) << c.what;
        EXPECT_EQ(shows, 1) << c.what;
        kit.pm->Remove(c.screen);
        delete c.screen;
    }
}

// ---- the filters ----------------------------------------------------------------------

struct FiltersTest : BarcodeParamsTest {
    // The base goes first. The two screens are then linked both ways: dm opens filters from its
    // button, and dm shows the new filter name once filters is left.
    void SetUp() override {
        BarcodeParamsTest::SetUp();
        dm = new DMParamsScrn;
        filters = new DMFiltersScrn;
        dm->SetFiltersScreen(filters);
        filters->SetParamsScreen(dm);
    }
    // A test may end with either screen still on the root window, so each is taken off its parent
    // before it is deleted; the parent would otherwise keep a pointer to freed memory. The base
    // comes last, so the screens are gone before the inspection list is cleared.
    void TearDown() override {
        for (PegThing* screen : {(PegThing*)filters, (PegThing*)dm}) {
            if (screen->Parent() != nullptr)
                screen->Parent()->Remove(screen);
            delete screen;
        }
        BarcodeParamsTest::TearDown();
    }
    // The test does not load filters itself: the touch on the button has to bring it up with the
    // tool's current bits. Set myParamDMFilters before calling this, and take both screens off
    // before calling it again.
    void openFilters() {
        open(dm);
        click(dm->FiltersButton());
        ASSERT_EQ(filters->Parent(), kit.pm);
    }
    // The ticked boxes, in id order.
    std::vector<uint16_t> ticked() const {
        // Relies on the ids running without a gap from None to out of focus. A box that is ticked
        // but not on the screen is left out, since the level boxes leave the group when it closes.
        std::vector<uint16_t> ids;
        for (uint16_t id = kFilterNoneId; id <= kFilterOutOfFocusId; ++id)
            if (filters->Box(id)->IsChecked() && shown(filters->Box(id)))
                ids.push_back(id);
        return ids;
    }
    // One level outside the group is enough for false, so false means that not all four are there,
    // not that none is.
    bool levelsShown() const {
        for (uint16_t id : {kFilterLevel1Id, kFilterLevel2Id, kFilterLevel3Id, kFilterLevel4Id})
            if (filters->Box(id)->Parent() != filters->Group())
                return false;
        return true;
    }
    // On the screen itself, or in the out-of-focus group on it.
    bool shown(const PegThing* box) const {
        // Within FiltersTest this name hides the base's shown() for lists. A box in the group
        // counts only while the group itself is on the screen.
        return box->Parent() == filters ||
               (box->Parent() == filters->Group() && filters->Group()->Parent() == filters);
    }
    int32_t lines() const {
        // Measures the group in box heights. Open, it runs from y 98 to 168, which is 71 rows and
        // more than 3 * 22 = 66, so the answer is 3; closed, it falls short of that and the answer
        // is 1.
        const int32_t line = filters->Box(kFilterNoneId)->Rect().Height();
        return filters->Group()->Rect().Height() >= 3 * line ? 3 : 1;
    }

    DMParamsScrn* dm = nullptr;
    DMFiltersScrn* filters = nullptr;
};

TEST_F(FiltersTest, OutOfFocusWithOnlyNoneGivesSeventeenAndMultiple) {
    EXPECT_EQ(dm->FilterName()->Text(), sid(1228)) << "\"None\" at first";
    openFilters();
    EXPECT_EQ(ticked(), (std::vector<uint16_t>{kFilterNoneId}));
    EXPECT_FALSE(levelsShown());
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(filters->Note()->Parent(), nullptr);

    click(filters->Box(kFilterOutOfFocusId));
    // 17 is 1 for None plus 16 for Level 1. Ticking the group picks Level 1 and leaves None
    // ticked, and two bits together bring up the note here and "Multiple" on the Data Matrix
    // screen.
    EXPECT_EQ(tool->myParamDMFilters, 17) << "stored at once";
    EXPECT_EQ(ticked(),
              (std::vector<uint16_t>{kFilterNoneId, kFilterLevel1Id, kFilterOutOfFocusId}));
    EXPECT_TRUE(levelsShown());
    EXPECT_EQ(lines(), 3);
    EXPECT_EQ(filters->Note()->Parent(), filters);
    EXPECT_EQ(filters->Note()->Text(), sid(601));

    writeOldConfig();
    clickCorner(filters, kParamsBackId);
    EXPECT_EQ(filters->Parent(), nullptr);
    EXPECT_EQ(dm->Parent(), kit.pm);
    EXPECT_EQ(dm->FilterName()->Text(), sid(1208)) << "\"Multiple\"";
    EXPECT_EQ(ConfigChangedMark, 1);
    EXPECT_FALSE(configWritten()) << "the filters screen only sets the mark";
    EXPECT_EQ(tool->myParamDMFilters, 17);
}

// The bits are None 1, Level 3 2, Level 4 4, Level 2 8, Level 1 16 and Non Uniform 32, so the
// level numbers do not follow the bit order. When a click would leave the set empty, None comes
// back: 8 without Level 2 gives 1. None does not exclude the others: ticking it beside 4 gives 5.
TEST_F(FiltersTest, BoxesChangeTheSetAsTheRulesSay) {
    struct Case {
        const char* what;
        int32_t before;
        uint16_t box;
        int32_t after;
    } cases[] = {
        {"untick out of focus drops every level", 1 | 2 | 4 | 8 | 16, kFilterOutOfFocusId, 1},
        {"untick out of focus keeps Non Uniform", 2 | 32, kFilterOutOfFocusId, 32},
        {"untick the only filter: None", 1, kFilterNoneId, 1},
        {"untick the last level", 8, kFilterLevel2Id, 1},
        {"tick Non Uniform", 1, kFilterNonUniformId, 33},
        {"tick Level 3 with Level 1", 16, kFilterLevel3Id, 18},
        {"untick None beside another", 33, kFilterNoneId, 32},
        {"tick None beside another", 4, kFilterNoneId, 5},
    };
    for (const Case& c : cases) {
        tool->myParamDMFilters = c.before;
        openFilters();
        click(filters->Box(c.box));
        EXPECT_EQ(filters->Filters(), c.after) << c.what;
        EXPECT_EQ(tool->myParamDMFilters, c.after) << c.what;
        EXPECT_EQ(levelsShown(), (c.after & kOutOfFocusFilters) != 0) << c.what;
        EXPECT_EQ(lines(), (c.after & kOutOfFocusFilters) != 0 ? 3 : 1) << c.what;
        // Clearing the lowest set bit leaves 0 when there was just one: 32 & 31 is 0, so no note,
        // but 33 & 32 is 32, so the note shows. A set of 0 would pass as single too, but no case
        // expects it.
        const bool single = (c.after & (c.after - 1)) == 0;
        EXPECT_EQ(filters->Note()->Parent() != nullptr, !single) << c.what;
        EXPECT_EQ(filters->Box(kFilterNoneId)->IsChecked(), (c.after & 1) != 0) << c.what;
        // Both screens come off by hand, without a corner button, so that the next openFilters()
        // can add dm again.
        kit.pm->Remove(filters);
        kit.pm->Remove(dm);
    }
}

// Every line of a note shows, or its bar scrolls to it.
bool everyLineReachable(const PegTextBox& note) {
    // The bar may be absent, hence the null test. Without a visible bar the full text height has
    // to fit the client area.
    if (note.VerticalBar() != nullptr && note.VerticalBar()->IsVisible())
        return true;
    return note.LineCount() * note.LineHeight() <= note.ClientRect().Height();
}

TEST_F(BarcodeParamsTest, TheLinearNoteEndsAboveBackWhereTheScreenIsLowAndScrolls) {
    // The right edge is the width less 7. On the 240-row screen the usual bottom of 218 would run
    // past Back's top at 202, so the note stops at 199 and leaves rows 200 and 201 free.
    struct Case {
        int32_t width, height;
        PegRect note; // 78 to 168 below the body's top (50), 2 above Back at most
    } cases[] = {
        {320, 240, PegRect(7, 128, 313, 199)}, // Back's top is 202
        {400, 300, PegRect(7, 128, 393, 218)},
        {800, 600, PegRect(7, 128, 793, 218)},
    };
    for (const Case& c : cases) {
        // The size has to be set before the screen is built, because its layout is expected to
        // follow it. The screen is a local object, so it also has to leave the root window before
        // the end of the turn destroys it.
        SetLogicalScreenSize(c.width, c.height);
        UpdateScreenRect();
        LinearParamsScrn linear;
        open(&linear);
        EXPECT_EQ(linear.Note()->Rect(), c.note) << c.width;
        EXPECT_TRUE(everyLineReachable(*linear.Note())) << c.width;
        kit.pm->Remove(&linear);
    }
}

TEST_F(BarcodeParamsTest, TheUnicodeNoteKeepsItsBoxAndScrollsTheLinesBeyondIt) {
    QRCodeParamsScrn qr;
    open(&qr);
    // Five lines of the English note in a box of four.
    EXPECT_GT(qr.Note()->LineCount() * qr.Note()->LineHeight(), qr.Note()->Rect().Height());
    // An ASSERT, because the next line goes through the pointer.
    ASSERT_NE(qr.Note()->VerticalBar(), nullptr);
    EXPECT_TRUE(qr.Note()->VerticalBar()->IsVisible());
    kit.pm->Remove(&qr);
}

TEST_F(FiltersTest, TheOpenGroupHoldsItsBoxesAndTheNoteEndsOnTheScreen) {
    // The group is table row 2 (from y 98), one line of 22 and two more
    // lines and 5 when open; the levels are indented by 39 and keep inside it.
    struct Case {
        int32_t width, height;
        int32_t groupRight, levelWidth;
        int32_t noteTop, noteBottom; // 5 above Back's top, to the screen's bottom
    } cases[] = {
        {320, 240, 311, 133, 197, 239},
        {400, 300, 391, 150, 257, 299},
        {800, 600, 791, 150, 557, 599},
    };
    for (const Case& c : cases) {
        SetLogicalScreenSize(c.width, c.height);
        UpdateScreenRect();
        // SetUp built both screens for 400 by 300, so a new screen size reaches their boxes
        // through Relayout.
        dm->Relayout(LogicalScreenRect());
        filters->Relayout(LogicalScreenRect());
        // The touch at the end of a turn adds Level 4 and makes the set 21, so it is put back to
        // 17 before the next load.
        tool->myParamDMFilters = 17;
        open(filters);
        // 22 + 2 * 22 + 5 is 71 rows, and 98 + 71 - 1 = 168. Rectangles of things inside the group
        // are in screen coordinates, so the out-of-focus box has the same top left corner, (5,
        // 98), as the group.
        EXPECT_EQ(filters->Group()->Rect(), PegRect(5, 98, c.groupRight, 168)) << c.width;
        EXPECT_EQ(filters->Box(kFilterOutOfFocusId)->Parent(), filters->Group());
        EXPECT_EQ(filters->Box(kFilterOutOfFocusId)->Rect(), PegRect(5, 98, 154, 119));
        // One free column parts the two levels of a line. With a width of 133 the first runs from
        // 44 to 176 and the second from 178 to 310, just inside the group's right edge at 311;
        // with 150 the second runs from 195 to 344.
        const int32_t second = 44 + c.levelWidth + 1;
        const struct {
            uint16_t id;
            PegRect rect;
        } levels[] = {
            {kFilterLevel1Id, PegRect(44, 120, 44 + c.levelWidth - 1, 141)},
            {kFilterLevel2Id, PegRect(second, 120, second + c.levelWidth - 1, 141)},
            {kFilterLevel3Id, PegRect(44, 142, 44 + c.levelWidth - 1, 163)},
            {kFilterLevel4Id, PegRect(second, 142, second + c.levelWidth - 1, 163)},
        };
        for (const auto& level : levels) {
            EXPECT_EQ(filters->Box(level.id)->Parent(), filters->Group()) << level.id;
            EXPECT_EQ(filters->Box(level.id)->Rect(), level.rect) << c.width << " " << level.id;
        }
        EXPECT_EQ(filters->Note()->Rect().top, c.noteTop) << c.width;
        EXPECT_EQ(filters->Note()->Rect().bottom, c.noteBottom) << c.width;
        // A level's tick reaches the screen through the group.
        click(filters->Box(kFilterLevel4Id));
        EXPECT_EQ(filters->Filters(), 17 | 4) << c.width;
        kit.pm->Remove(filters);
    }
}

TEST_F(FiltersTest, LeavingUnchangedMarksNothingAndHomeClosesAfterStoring) {
    // 2 is Level 3 alone. Out of focus has no bit of its own: its box is ticked because a level
    // bit is set.
    tool->myParamDMFilters = 2;
    openFilters();
    EXPECT_EQ(ticked(), (std::vector<uint16_t>{kFilterLevel3Id, kFilterOutOfFocusId}))
        << "a loaded level ticks the group";
    clickCorner(filters, kParamsBackId);
    EXPECT_EQ(ConfigChangedMark, 0);
    EXPECT_EQ(dm->FilterName()->Text(), sid(604)) << "\"Level 3\"";

    // After Back the Data Matrix screen is still on the root window, so its button is touched
    // directly; openFilters() would add the screen a second time.
    click(dm->FiltersButton());
    click(filters->Box(kFilterNonUniformId));
    tool->myParamDMFilters = 0; // shows the store made on closing
    clickCorner(filters, kParamsHomeId);
    // 34 is 2 | 32, the set held by the filters screen, which replaces the 0 put into the tool
    // just before. A store made only at the touch on the box would have left 0 here.
    EXPECT_EQ(tool->myParamDMFilters, 34);
    EXPECT_EQ(ConfigChangedMark, 1);
    EXPECT_EQ(gHomeCount, 1);
    EXPECT_EQ(filters->Parent(), nullptr);
}

} // namespace
