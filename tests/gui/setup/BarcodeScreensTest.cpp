// The symbology and count screens and the compare data routines, driven
// through the toolkit's message dispatch over a running inspection whose
// first Barcode tool they change.

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/CompareDataEdit.h"
#include "gui/setup/MarqMaskEdit.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "inspection/BarcodeTool.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegScrollBar.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/screens/EditorScrn.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/FakeMenuHost.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// No home screen stands above these tests: a quiet host answers what
// the screens under test open.
FakeMenuHost gHomeStandIn;

// The selection value the toggle table below expects from control 2009, whose radio button is the
// one at index 1.
constexpr int32_t kCode39 = 4;

// The toolkit as large as the largest window tried; the logical screen
// says how much of it the screens take.
const PegRect kLargestWindow(0, 0, 799, 599);

// Shared edges count as inside, so a rectangle is inside itself. The edges are inclusive
// coordinates: a screen 800 wide ends at 799.
bool inside(const PegRect& inner, const PegRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Failure text for the reach checks. It reads the rectangle at the time of the call, so for
// scrolled content it tells the current position.
std::string describe(const PegThing* t) {
    const PegRect r = t->Rect();
    return "id " + std::to_string(t->Id()) + " at (" + std::to_string(r.left) + ", " +
           std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The window between the thing and the screen that scrolls it as its
// content (a window's bars are parts of it, not content); null for none.
PegWindow* scrollingHolder(const PegThing* thing, const PegThing* screen) {
    // The walk stops below the screen, so the screen itself is never returned even if it scrolls.
    // A thing hanging directly on the screen, or on nothing, gives null.
    for (const PegThing* t = thing; t->Parent() != nullptr && t->Parent() != screen;
         t = t->Parent()) {
        auto* w = dynamic_cast<PegWindow*>(t->Parent());
        // The status is asked of the child the walk came through. When that child is a system part
        // such as a bar, this window is passed over and the walk goes on to the windows around it.
        if (w != nullptr && w->ScrollMode() != 0 && !t->StatusIs(kThingSystem))
            return w;
    }
    return nullptr;
}

// Scrolls the window through all it can: the thing must come wholly into
// its client area at one position. The scroll is put back.
bool scrollsIntoView(PegThing* thing, PegWindow* holder) {
    // Kept because the search below really moves the window, and the caller goes on looking at
    // other things in it.
    const int32_t before = holder->ScrollTop();
    // Without a vertical bar only position 0 is tried, so the thing has to be in view already.
    const int32_t last = holder->VerticalBar() != nullptr ? holder->VerticalBar()->Maximum() : 0;
    bool seen = false;
    for (int32_t top = 0; top <= last && !seen; ++top) {
        holder->ScrollTo(holder->ScrollLeft(), top);
        // The thing's rectangle is read again at each position, since scrolling moves the content
        // and not the client area. Only the vertical position is varied, so a thing too wide for
        // the client area fails at all of them.
        seen = inside(thing->Rect(), holder->ClientRect());
    }
    holder->ScrollTo(holder->ScrollLeft(), before);
    return seen;
}

// Outside scrolling windows each shown thing lies on the logical screen.
// Inside one, a thing that fits its client area must scroll wholly into
// view (what it holds moves with it); a higher one (the rows' holder) is
// looked at through what it holds.
void checkReach(PegThing* thing, PegThing* screen, std::vector<std::string>& faults) {
    if (PegWindow* holder = scrollingHolder(thing, screen)) {
        const PegRect client = holder->ClientRect();
        // A thing exactly as high as the client area still counts as fitting, because one position
        // can show it whole.
        if (thing->Rect().Height() <= client.Height()) {
            if (!scrollsIntoView(thing, holder))
                faults.push_back(describe(thing) + " never scrolls wholly into view");
            // What the thing holds is not visited here, so a child sticking out of a fitting
            // parent is not reported.
            return;
        }
        // For a thing higher than the client area only the sides are checked. Its height is no
        // fault in itself, and the loop below checks its children one by one.
        if (thing->Rect().left < client.left || thing->Rect().right > client.right)
            faults.push_back(describe(thing) + " beside the scrolled area");
    } else if (!inside(thing->Rect(), LogicalScreenRect())) {
        // The walk goes on into the children after this, so one misplaced holder can bring a fault
        // for each thing in it as well.
        faults.push_back(describe(thing) + " off the screen");
    }
    // A hidden child is skipped together with everything below it.
    for (PegThing* c = thing->First(); c != nullptr; c = c->Next())
        if (c->IsVisible())
            checkReach(c, screen, faults);
}

// What a user cannot see whole on the logical screen, and the screen's
// own shown children that lie over each other.
std::vector<std::string> outOfReach(PegThing* screen) {
    std::vector<std::string> faults;
    for (PegThing* c = screen->First(); c != nullptr; c = c->Next())
        if (c->IsVisible())
            checkReach(c, screen, faults);
    // Starting b after a looks at each pair once and never compares a thing with itself. Only
    // direct children of the screen are paired; overlaps deeper in the tree are not looked for.
    for (PegThing* a = screen->First(); a != nullptr; a = a->Next())
        for (PegThing* b = a->Next(); b != nullptr; b = b->Next())
            if (a->IsVisible() && b->IsVisible() && a->Rect().Overlap(b->Rect()))
                faults.push_back(describe(a) + " over " + describe(b));
    return faults;
}


// Gives each test a list with one inspection holding one Barcode tool. The tool functions below
// are called without naming an inspection, so the selection and compare data the tests set and
// read all belong to this tool.
struct BarcodeStore : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(folder.IsMade());
        // The size is set before the derived fixtures build their screens, which happens after
        // this SetUp has run.
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kBarcodeProductLine);
        inspection = storeInspection(u"Codes", 1);
        ASSERT_NE(inspection, nullptr);
        ASSERT_EQ(AddBarcodeTool(inspection), 0);
        // Cleared last, after the inspection and its tool are in place, so that what a test finds
        // in the mark comes from its own steps.
        ConfigChangedMark = 0;
    }
    void TearDown() override {
        GetInspectionList().Clear();
        ConfigChangedMark = 0;
    }
    // Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
    // If the read fails, the caller may get the -1 set at the start.
    static int32_t stored() {
        int32_t selection = -1;
        EXPECT_EQ(BarcodeToolGetBarcodeSelectList(selection, nullptr, nullptr), 0);
        return selection;
    }
    // A fatal failure here ends only this helper; the test that called it runs on with whatever
    // selection was stored before.
    static void setStored(int32_t selection) {
        ASSERT_EQ(BarcodeToolSetBarcodeSelectList(selection, nullptr, 0, nullptr, 0), 0);
    }

    // Made while the fixture is constructed, so SetUp can check it first. As a base class member
    // it outlives the toolkit harness of the derived fixtures.
    WorkingFolder folder{"quelo-barcode-screens-"};
    Inspection* inspection = nullptr;
};

struct SymbologyScreen : BarcodeStore {
    void SetUp() override {
        // The base part goes first because the tool must exist before the screen is built and
        // loaded.
        BarcodeStore::SetUp();
        screen = new BarcodeTypeSelScrn();
        kit.pm->Add(screen);
    }
    // Brings the screen to a known state without a click: the selection is written to the tool,
    // read back by the screen, and the waiting messages are delivered before the test looks at the
    // controls.
    void load(int32_t selection) {
        setStored(selection);
        screen->LoadSettings();
        kit.pump();
    }
    void click(uint16_t id) {
        PegThing* control = screen->Control(id);
        ASSERT_NE(control, nullptr) << id;
        // A click goes by position, so the control must be in view before its rectangle is taken.
        // Scrolling moves it, and a rectangle read earlier would point at another row.
        ASSERT_TRUE(scrollIntoView(control)) << id;
        const PegRect r = control->Rect();
        kit.clickAt(r.left + 3, (r.top + r.bottom) / 2);
    }
    // Taps the arrows of the bar of the rows until the control is wholly in
    // view, as a user does; false when that never happens.
    bool scrollIntoView(PegThing* control) {
        PegWindow* holder = scrollingHolder(control, screen);
        // Nothing scrolls this control, so it is either on the logical screen already or cannot be
        // brought there.
        if (holder == nullptr)
            return inside(control->Rect(), LogicalScreenRect());
        // The limit of 30 taps ends the loop when the control never fits, for instance when it is
        // higher than the client area. The return at the end then gives false.
        for (int32_t taps = 0; taps < 30 && !inside(control->Rect(), holder->ClientRect());
             ++taps) {
            PegScrollBar* bar = holder->VerticalBar();
            if (bar == nullptr)
                return false;
            const PegRect r = bar->Rect();
            // A control reaching below the client area needs the lower arrow; in all other cases
            // the upper one is tapped. Both rectangles are read anew for each tap, so the
            // direction follows the latest position.
            const bool down = control->Rect().bottom > holder->ClientRect().bottom;
            // Half a bar width in from the end of the bar lies in the middle of an arrow that is
            // as high as the bar is wide.
            kit.clickAt((r.left + r.right) / 2, down ? r.bottom - kScrollBarWidth / 2
                                                     : r.top + kScrollBarWidth / 2);
        }
        return inside(control->Rect(), holder->ClientRect());
    }
    bool ticked(uint16_t id) const { return screen->CheckBox(id)->IsChecked(); }
    // The selected single linear type's index, -1 for none.
    int32_t selectedRadio() const {
        // Returns the lowest selected index, so a second selected button after it would go
        // unnoticed here.
        for (int32_t i = 0; i < kSingleLinearTypes; ++i)
            if (screen->Radio(i)->IsChecked())
                return i;
        return -1;
    }
    // True only when every single type takes input. False means at least one is locked, not that
    // all of them are.
    bool radiosEnabled() const {
        for (int32_t i = 0; i < kSingleLinearTypes; ++i)
            if (!screen->Radio(i)->TakesInput())
                return false;
        return true;
    }

    // The toolkit covers 800 by 600 from the start while the logical screen is 400 by 300, so a
    // test can enlarge the logical screen without making a new toolkit.
    ToolkitHarness kit{kLargestWindow};
    BarcodeTypeSelScrn* screen = nullptr;
};

TEST_F(SymbologyScreen, ATwoCodeSelectionLoadsWithTheSingleTypesFreeAndNothingStored) {
    // 0x801 is two bits: 1 for Data Matrix and 0x800 for QR Code. Neither is a linear type, so no
    // radio button is selected and all of them stay free.
    load(0x801);
    EXPECT_TRUE(ticked(kDataMatrixBoxId));
    EXPECT_TRUE(ticked(kQRCodeBoxId));
    EXPECT_FALSE(ticked(kAllLinearBoxId));
    EXPECT_FALSE(ticked(kPostnetBoxId));
    EXPECT_TRUE(radiosEnabled());
    EXPECT_EQ(selectedRadio(), -1);
    EXPECT_FALSE(screen->WarningShown());
    EXPECT_EQ(ConfigChangedMark, 0) << "loading is no toggle";

    // 0x10000 is All Linear, which locks the single types, and 512 is Pharmacode, which has its
    // own box and stays ticked beside it.
    load(0x10000 | 512);
    EXPECT_TRUE(ticked(kAllLinearBoxId));
    EXPECT_TRUE(ticked(kPharmacodeBoxId));
    EXPECT_FALSE(ticked(kDataMatrixBoxId));
    EXPECT_FALSE(radiosEnabled());
    EXPECT_EQ(ConfigChangedMark, 0);
    // Reading the tool again shows that loading left the stored value as it was, in addition to
    // leaving the mark alone.
    EXPECT_EQ(stored(), 0x10000 | 512);
}

// The rows cover how the linear choices exclude each other. Ticking All Linear over 1 | 4 drops
// the 4, and choosing Code39 replaces Code128, while the two-dimensional codes keep their bits.
// Unticking All Linear when nothing else is selected would leave an empty selection, so Code128,
// radio index 0, takes its place.
TEST_F(SymbologyScreen, EachToggleStoresItsSelectionAtOnce) {
    struct Case {
        const char* what;
        int32_t loaded;
        uint16_t control;
        int32_t expected;
        int32_t radio; // selected afterwards, -1 for none
        bool radiosFree;
    } cases[] = {
        {"All Linear over Code39", kSelectDataMatrix | kCode39, kAllLinearBoxId,
         kSelectDataMatrix | kSelectAllLinear, -1, false},
        {"All Linear as the last type falls back to Code128", kSelectAllLinear, kAllLinearBoxId,
         kSelectCode128, 0, true},
        {"All Linear off beside Data Matrix", kSelectDataMatrix | kSelectAllLinear, kAllLinearBoxId,
         kSelectDataMatrix, -1, true},
        {"Code39 replaces Code128, keeping QR Code", kSelectQRCode | kSelectCode128, 2009,
         kSelectQRCode | kCode39, 1, true},
        {"Postnet added", kSelectDataMatrix, kPostnetBoxId, kSelectDataMatrix | 256, -1, true},
        {"Data Matrix taken off", 0x10801, kDataMatrixBoxId, 0x10800, -1, false},
    };
    // Each row loads its own start, so the rows do not depend on each other. In the last one,
    // 0x10801 without bit 1 is 0x10800; the 0x10000 still in it keeps the radio buttons locked.
    for (const Case& c : cases) {
        load(c.loaded);
        click(c.control);
        EXPECT_EQ(stored(), c.expected) << c.what;
        // The screen keeps its own copy of the selection, which must agree with what the tool now
        // holds.
        EXPECT_EQ(screen->StoredSelection(), c.expected) << c.what;
        EXPECT_EQ(selectedRadio(), c.radio) << c.what;
        EXPECT_EQ(radiosEnabled(), c.radiosFree) << c.what;
        // The loop itself does not reset the mark, and the expected value is 1 after every toggle:
        // it is a flag, not a count of changes.
        EXPECT_EQ(ConfigChangedMark, 1) << c.what;
        EXPECT_FALSE(screen->WarningShown()) << c.what;
    }
}

TEST_F(SymbologyScreen, TheLastTypeStaysAndItsWarningLastsUntilAnotherBitIsToggled) {
    // With a single bit selected, unticking its box would leave nothing to read, which is the case
    // the screen refuses.
    load(kSelectDataMatrix);
    click(kDataMatrixBoxId);
    EXPECT_TRUE(ticked(kDataMatrixBoxId)) << "put back";
    EXPECT_TRUE(screen->WarningShown());
    EXPECT_EQ(stored(), kSelectDataMatrix);
    EXPECT_EQ(ConfigChangedMark, 0) << "nothing stored";

    click(kDataMatrixBoxId);
    EXPECT_TRUE(ticked(kDataMatrixBoxId));
    EXPECT_TRUE(screen->WarningShown()) << "the same box again";

    // Toggling a different bit is accepted, so the warning goes and the new selection is stored
    // with the old type still in it.
    click(kQRCodeBoxId);
    EXPECT_FALSE(screen->WarningShown());
    EXPECT_EQ(stored(), kSelectDataMatrix | kSelectQRCode);

    // Raises the warning a second time, now to see that loading takes it away without any toggle.
    load(kSelectDataMatrix);
    click(kDataMatrixBoxId);
    ASSERT_TRUE(screen->WarningShown());
    screen->LoadSettings();
    EXPECT_FALSE(screen->WarningShown()) << "loading again";
}

// ---- the count pane -----------------------------------------------------------------

int gCountChanges = 0;

TEST(BarcodeCountPane, TheSpinnerStopsAtOneAndTenAndTellsEachStep) {
    ToolkitHarness kit;
    auto* pane = new BarcodeCountScrn();
    kit.pm->Add(pane);
    // The counter lives outside the test so that the callback needs no capture. It is set to zero
    // here because it would otherwise keep its value when the test is repeated in one process.
    gCountChanges = 0;
    pane->changeCallback = [] { ++gCountChanges; };
    PegThing* down = nullptr;
    PegThing* up = nullptr;
    for (PegThing* c = pane->First(); c != nullptr; c = c->Next()) {
        if (c->Id() == kBarcodeCountDownId)
            down = c;
        if (c->Id() == kBarcodeCountUpId)
            up = c;
    }
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    // Presses go through the toolkit at the centre of the button, so they exercise the pane's
    // message handling and not just its setters.
    auto press = [&](PegThing* b, int times) {
        for (int i = 0; i < times; ++i)
            kit.clickAt((b->Rect().left + b->Rect().right) / 2,
                        (b->Rect().top + b->Rect().bottom) / 2);
    };
    EXPECT_EQ(pane->GetCountValue(), 1);
    // The pane starts at 1, so both presses meet the lower stop.
    press(down, 2);
    EXPECT_EQ(pane->GetCountValue(), 1);
    // Nine presses take the count from 1 to 10; the other three meet the upper stop.
    press(up, 12);
    EXPECT_EQ(pane->GetCountValue(), 10);
    press(down, 1);
    EXPECT_EQ(pane->GetCountValue(), 9);
    // 2 + 12 + 1 presses. The callback runs for each press, also for the five that met a stop and
    // left the count unchanged.
    EXPECT_EQ(gCountChanges, 15);
}

TEST(BarcodeCountPane, TheReadCountKeepsItsTextAboveTenAndReadsNoneAsZero) {
    ToolkitHarness kit;
    BarcodeCountScrn pane;
    const struct {
        int32_t count;
        const char16_t* shown;
    } cases[] = {{3, u"3"}, {11, u"3"}, {10, u"10"}, {0, u"0"}, {-1, u"0"}};
    // One pane serves all rows, so their order matters: 11 is expected to show "3" only because
    // the row before it set 3. The 10 after it shows that the upper limit itself is still
    // accepted.
    for (const auto& c : cases) {
        pane.SetReadCountValue(c.count);
        EXPECT_EQ(pane.ReadCountPrompt()->Text(), c.shown) << c.count;
    }
}

// ---- compare data -------------------------------------------------------------------

struct CompareData : BarcodeStore {
    void SetUp() override {
        BarcodeStore::SetUp();
        // The editor holds exactly kSharedEditCapacity units, the limit that the test with one
        // unit more goes past.
        editor = new AdvEditBox(PegRect(0, 0, 300, 100), kSharedEditBoxId, 264, nullptr, 0,
                                kSharedEditCapacity, true, true);
        kit.pm->Add(editor);
    }
    ToolkitHarness kit{kLargestWindow};
    AdvEditBox* editor = nullptr;
};

TEST_F(CompareData, TheEditorsDataAndMarksAreStoredAsTheToolReadsThem) {
    // The same text is stored once by a byte tool and once by a wide one, so each pass shows what
    // the tool's setting does to the data.
    for (const bool wide : {false, true}) {
        ASSERT_EQ(BarcodeToolSetUnicodeEnable(wide, nullptr, 0, nullptr, 0), 0);
        // U+0141 does not fit in a byte. A byte tool keeps its low byte 0x41, which is 'A', so the
        // text comes back as "AACD"; a wide tool keeps the unit whole.
        const char16_t text[] = u"A\u0141CD";
        ASSERT_TRUE(editor->SetWideData(text, nullptr, 4));
        editor->ClearMarks();
        editor->AddMark(1);
        editor->AddMark(3);
        ASSERT_TRUE(ReadCompareDataFromEdit(*editor)) << wide;
        auto back = std::make_unique<CompareRecord>();
        ASSERT_EQ(BarcodeToolGetCompareRecord(*back, nullptr, nullptr), 0);
        ASSERT_EQ(back->length, 4u);
        EXPECT_EQ(back->wide, wide ? 1 : 0);
        if (wide)
            EXPECT_EQ(std::u16string(back->units, 4), std::u16string(text, 4));
        else
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->bytes()), 4), "AACD")
                << "the low byte of U+0141";
        // Marks at 1 and 3 become ones at those places. The fifth entry lies past the four units
        // of data and checks that the mask is zero there too.
        const uint8_t mask[] = {0, 1, 0, 1, 0};
        EXPECT_EQ(std::memcmp(back->mask, mask, sizeof mask), 0) << wide;
        EXPECT_TRUE(BarcodeToolIsCompareMaskEnabled(nullptr, nullptr)) << wide;

        // The data stay the same and only the marks go, so storing again must also switch off the
        // mask that the first store switched on.
        editor->ClearMarks();
        ASSERT_TRUE(ReadCompareDataFromEdit(*editor));
        EXPECT_FALSE(BarcodeToolIsCompareMaskEnabled(nullptr, nullptr))
            << "no marks leave the mask off after the store";
    }
}

TEST_F(CompareData, DataThatDoNotFitStoreNothing) {
    // One unit more room than the shared editor, so that this box accepts data the store has to
    // refuse.
    AdvEditBox big(PegRect(0, 0, 300, 100), 1, 264, nullptr, 0, kSharedEditCapacity + 1, true,
                   true);
    const std::vector<uint8_t> bytes(size_t(kSharedEditCapacity + 1), 'Q');
    ASSERT_TRUE(big.SetByteData(nullptr, bytes.data(), int32_t(bytes.size())));
    const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
    // Four bytes are stored first, so that a refused store can be told from one that emptied or
    // cut the data.
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, abcd, 4, nullptr, 0, nullptr, 0), 0);
    EXPECT_FALSE(ReadCompareDataFromEdit(big));
    int32_t length = 0;
    ASSERT_EQ(BarcodeToolGetCompareDataLength(length, nullptr, nullptr), 0);
    EXPECT_EQ(length, 4) << "the stored data stay";
}

TEST_F(CompareData, StoredDataShowAsUnitsOrBytesByTheToolWithTheMaskAsMarks) {
    const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, abcd, 4, nullptr, 0, nullptr, 0), 0);
    const uint8_t mask[] = {0, 1, 0, 0};
    ASSERT_EQ(BarcodeToolSetCompareMask(mask, 4, 1, nullptr, 0, nullptr, 0), 0);
    for (const bool wide : {false, true}) {
        ASSERT_EQ(BarcodeToolSetUnicodeEnable(wide, nullptr, 0, nullptr, 0), 0);
        editor->ClearData();
        // A stray mark at 0, which the stored mask does not have. Showing the data must replace
        // the marks and not add to them, or the count below would be 2.
        editor->AddMark(0);
        ShowCompareDataInEdit(*editor);
        EXPECT_EQ(editor->IsWide(), wide);
        ASSERT_EQ(editor->DataLength(), 4) << wide;
        // There is no room for a terminator, so the comparison below gives the length explicitly.
        char16_t shown[4];
        ASSERT_TRUE(editor->GetWideData(shown, 4, nullptr));
        EXPECT_EQ(std::u16string(shown, 4), u"ABCD") << wide;
        ASSERT_EQ(editor->MarkCount(), 1) << wide;
        EXPECT_EQ(editor->GetMark(0, true), 1) << wide;
    }
}

TEST(CompareMismatches, MaskedPositionsAndOtherKindsCompareAsTheCodeReads) {
    // Copies the text into the 16-bit units the compare takes. Byte data are stood for by units
    // whose high byte is zero.
    auto u = [](const std::u16string& s) { return std::vector<uint16_t>(s.begin(), s.end()); };
    const uint8_t maskOne[] = {0, 1, 0, 0};
    const uint8_t maskOneThree[] = {0, 1, 0, 1};
    // "AXCE" differs from "ABCD" at positions 1 and 3. Masking 1 leaves {3}, and masking both
    // leaves nothing. In the last row U+0041 and U+0141 share their low byte but still count as
    // different, so whole units are compared.
    const struct {
        const char* what;
        std::u16string data, compare;
        const uint8_t* mask;
        std::vector<int32_t> mismatches;
        uint16_t result;
    } cases[] = {
        {"position 1 masked", u"AXCE", u"ABCD", maskOne, {3}, kMismatchSid},
        {"positions 1 and 3 masked", u"AXCE", u"ABCD", maskOneThree, {}, 0},
        {"equal data of another length", u"ABC", u"ABCD", nullptr, {}, kMismatchSid},
        {"bytes against wide compare data, widened", u"A\u00C9", u"A\u00C9", nullptr, {}, 0},
        {"a unit beyond a byte differs", u"A\u0041", u"A\u0141", nullptr, {1}, kMismatchSid},
    };
    for (const auto& c : cases) {
        const std::vector<int32_t> found = FindCompareMismatches(u(c.data), u(c.compare), c.mask);
        EXPECT_EQ(found, c.mismatches) << c.what;
        // The lengths go in beside the number of mismatches because "ABC" against "ABCD" has no
        // differing position and must still be reported as a mismatch.
        EXPECT_EQ(CompareResultSid(0, 1, true, int32_t(found.size()), int32_t(c.data.size()),
                                   int32_t(c.compare.size())),
                  c.result)
            << c.what;
    }
    // Lengths 4 and 0 differ here, yet the result is 0: without a compare the lengths are not held
    // against each other.
    EXPECT_EQ(CompareResultSid(1, 2, false, 0, 4, 0), 0) << "the second code has no compare";
    EXPECT_EQ(CompareResultSid(1, 1, false, 0, 0, 0), kNoReadSid) << "only one code read";
    // Exactly kViewerCapacity units on both sides is the upper edge, and it must not be taken for
    // a missing read.
    EXPECT_EQ(CompareResultSid(0, 1, true, 0, kViewerCapacity, kViewerCapacity), 0)
        << "a full-length code is a read";
}

TEST_F(CompareData, TheViewerShowsAFullLengthCodeAndTheCompareOnlyForTheFirst) {
    const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, abcd, 4, nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(BarcodeToolEnableCompare(nullptr, 0, nullptr, 0), 0);
    BarcodeDataCompareScrn viewer;
    const std::u16string full(size_t(kViewerCapacity), u'\u4E2D');
    // The data come either as wide units or as bytes, with null for the other; the second call
    // below uses the byte form.
    viewer.ShowResult(0, nullptr, full.data(), kViewerCapacity);
    EXPECT_EQ(viewer.DataBox()->DataLength(), kViewerCapacity);
    EXPECT_TRUE(viewer.CompareShown());
    EXPECT_EQ(viewer.CompareBox()->DataLength(), 4);

    const uint8_t axce[] = {'A', 'X', 'C', 'E'};
    // No mask was stored, so both differing positions are listed.
    viewer.ShowResult(0, axce, nullptr, 4);
    EXPECT_EQ(viewer.Mismatches(), (std::vector<int32_t>{1, 3}));
    // The same data at index 1 must clear the mismatches of the call before and take the compare
    // box out of the viewer, not merely leave it unchanged.
    viewer.ShowResult(1, axce, nullptr, 4);
    EXPECT_FALSE(viewer.CompareShown()) << "index 1";
    EXPECT_TRUE(viewer.Mismatches().empty());
    EXPECT_EQ(viewer.CompareBox()->Parent(), nullptr);
}

// ---- the compare data screen and the mask editor ----------------------------------------

struct CompareScreens : CompareData {
    void SetUp() override {
        CompareData::SetUp();
        // The base fixture hung the editor on the manager; it is taken off so that the screen can
        // place it among its own children.
        kit.pm->Remove(editor);
        const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
        // Stored before the screen exists, so that the editor already shows these four when a test
        // begins.
        ASSERT_EQ(BarcodeToolSetCompareData(nullptr, abcd, 4, nullptr, 0, nullptr, 0), 0);
        screen = new MarqSetCompareDataScrn();
        screen->SetSharedParts(editor, &keyboard, &mask);
        kit.pm->Add(screen);
        screen->PlaceEditor();
        kit.pump();
    }
    void TearDown() override {
        // The mask editor and the keyboard are members of this fixture and are destroyed before
        // the harness in the base. They leave the tree first, so that the manager is not left
        // holding destroyed children.
        for (PegThing* t : {static_cast<PegThing*>(&mask), static_cast<PegThing*>(&keyboard)})
            if (t->Parent() != nullptr)
                t->Parent()->Remove(t);
        // The editor can be inside the screen or the mask editor at this point, so it is removed
        // from whichever parent it has before it is deleted.
        if (editor->Parent() != nullptr)
            editor->Parent()->Remove(editor);
        delete editor;
        CompareData::TearDown();
    }
    // Does no scrolling, unlike the click of the symbology fixture: the thing must already be
    // visible where its rectangle says.
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        const PegRect r = thing->Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Looks at direct children only. A null result is caught by the assertion in click.
    static PegThing* child(PegThing* parent, uint16_t id) {
        for (PegThing* c = parent->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return c;
        return nullptr;
    }
    static std::u16string caption(DualTextButton* b) { return b->TextBox()->LeftText()->Text(); }

    EditorScrn keyboard;
    MarqMaskEdit mask;
    MarqSetCompareDataScrn* screen = nullptr;
};

TEST_F(CompareScreens, LastReadDataWithoutACodeOffersOnlyOkAndStoresNothing) {
    ASSERT_EQ(editor->Parent(), screen);
    EXPECT_EQ(editor->DataLength(), 4);
    // No code has been read in this test, so there is nothing to take over. The screen still
    // enters its question mode, but only to say so.
    click(child(screen, kCompareLastReadId));
    EXPECT_TRUE(screen->ConfirmMode());
    EXPECT_EQ(screen->Question()->Text(), u"No barcode data read. ");
    EXPECT_EQ(screen->YesButton()->Parent(), nullptr) << "no Yes to store stale data";
    EXPECT_EQ(caption(screen->NoButton()), u"OK");
    EXPECT_EQ(editor->DataLength(), 0);

    // The No button stands in as OK here. It leaves the question mode and fills the emptied editor
    // from the tool again.
    click(screen->NoButton());
    EXPECT_FALSE(screen->ConfirmMode());
    EXPECT_EQ(editor->DataLength(), 4) << "the stored data again";
    EXPECT_EQ(ConfigChangedMark, 0);
    int32_t length = 0;
    ASSERT_EQ(BarcodeToolGetCompareDataLength(length, nullptr, nullptr), 0);
    EXPECT_EQ(length, 4);
}

// Built on the fixture without shared parts, and SetSharedParts is never called, so the screen
// must get through the same path with no editor, keyboard or mask editor.
TEST_F(CompareData, LastReadDataWithoutTheEditorOffersOnlyOkToo) {
    auto* screen = new MarqSetCompareDataScrn();
    kit.pm->Add(screen);
    PegThing* lastRead = nullptr;
    for (PegThing* c = screen->First(); c != nullptr; c = c->Next())
        if (c->Id() == kCompareLastReadId)
            lastRead = c;
    ASSERT_NE(lastRead, nullptr);
    kit.clickAt((lastRead->Rect().left + lastRead->Rect().right) / 2,
                (lastRead->Rect().top + lastRead->Rect().bottom) / 2);
    ASSERT_TRUE(screen->ConfirmMode());
    EXPECT_EQ(screen->Question()->Text(), u"No barcode data read. ");
    EXPECT_EQ(screen->YesButton()->Parent(), nullptr);
}

TEST_F(CompareScreens, TheMaskEditorMarksMovesOnAndHandsTheMaskBackOnDone) {
    click(child(screen, kCompareMaskId));
    ASSERT_EQ(mask.Parent(), kit.pm);
    // Opening the mask editor moves the one shared editor into it; the compare screen does not
    // hold it meanwhile.
    ASSERT_EQ(editor->Parent(), &mask);
    editor->SetCursorToDataIndex(1);
    // The caption depends on whether the place under the cursor is marked, so it is refreshed by
    // hand after the test sets the cursor from code.
    mask.UpdateMaskButton();
    EXPECT_EQ(caption(mask.MaskButton()), u"Mask");
    click(mask.MaskButton());
    EXPECT_EQ(editor->GetCursorDataIndex(false), 2) << "moved one place on";
    ASSERT_EQ(editor->MarkCount(), 1);
    EXPECT_EQ(editor->GetMark(0, true), 1);
    // The press moved the cursor on to 2, which is unmarked, so it goes back to 1 to see the
    // caption of a marked place.
    editor->SetCursorToDataIndex(1);
    mask.UpdateMaskButton();
    EXPECT_EQ(caption(mask.MaskButton()), u"UnMask");

    // Leaving stores the marks as a mask and hands the editor back in one step; the checks below
    // follow both halves.
    click(child(&mask, kMaskEditorBackId));
    EXPECT_EQ(mask.Parent(), nullptr);
    EXPECT_EQ(editor->Parent(), screen) << "the compare screen took the editor back";
    EXPECT_TRUE(BarcodeToolIsCompareMaskEnabled(nullptr, nullptr));
    uint8_t stored[4] = {};
    int32_t length = 0;
    ASSERT_EQ(BarcodeToolGetCompareMask(stored, 4, length, 1, 0, nullptr, nullptr), 0);
    const uint8_t expected[] = {0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(stored, expected, 4), 0);
    EXPECT_EQ(ConfigChangedMark, 0) << "the mask editor stores without the mark";
    ASSERT_EQ(editor->MarkCount(), 1) << "shown again with its mark";
}

// ---- every control within reach at each window size ------------------------------------

struct WindowSize {
    int32_t width;
    int32_t height;
};
// The start-up size, the smallest window and a large one; the last size
// comes back to the start after the largest.
constexpr WindowSize kWindowSizes[] = {{400, 300}, {320, 240}, {800, 600}, {400, 300}};
constexpr int32_t kLanguagesTried[] = {kLanguageEnglish, kLanguageGerman, kLanguageJapanese};

// The screen at each window size, as the main frame lays it out again on a
// resize; `between` runs after each size, so a scrolled table meets the next.
template <typename Screen, typename Between>
void expectEveryControlInReach(Screen* screen, const char* what, Between between) {
    // A size is set, the screen rectangle brought up to date, and only then is the screen laid out
    // again. The existing screen object is kept throughout, so positions left over from the
    // previous size would show up.
    for (const WindowSize& size : kWindowSizes) {
        SetLogicalScreenSize(size.width, size.height);
        UpdateScreenRect();
        screen->Relayout(LogicalScreenRect());
        for (const std::string& fault : outOfReach(screen))
            ADD_FAILURE() << what << " at " << size.width << " x " << size.height << ": "
                          << fault;
        between();
    }
}

// Puts the start-up size and English back after a test.
struct ScreenSizes {
    // A destructor runs even when a fatal assertion leaves the test early, so the next test does
    // not inherit a changed size or language.
    ~ScreenSizes() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        SetUiLanguage(kLanguageEnglish);
    }
};

struct SymbologyScreenSizes : SymbologyScreen {
    void rebuild(int32_t language) {
        kit.pm->Remove(screen);
        delete screen;
        // The language is switched after the old screen is gone and before the new one is built,
        // so all of the new screen is made in that language.
        SetUiLanguage(language);
        screen = new BarcodeTypeSelScrn();
        kit.pm->Add(screen);
        load(kSelectAllLinear);
    }
    // Taps the centre without scrolling first; the caller brings the thing into view.
    void tap(PegThing* t) {
        kit.clickAt((t->Rect().left + t->Rect().right) / 2, (t->Rect().top + t->Rect().bottom) / 2);
    }

    ScreenSizes sizes;
};

TEST_F(SymbologyScreenSizes, EveryRowAndCornerButtonIsInReachAtEachSizeAndLanguage) {
    for (const int32_t language : kLanguagesTried) {
        rebuild(language);
        const std::string what = "Barcode Type, language " + std::to_string(language);
        // Pharmacode is scrolled into view after each size, so the next layout starts from a
        // scrolled position and must cope with a range that has changed.
        expectEveryControlInReach(screen, what.c_str(),
                                  [&] { scrollIntoView(screen->CheckBox(kPharmacodeBoxId)); });
    }
}

struct OpenedParams : FakeMenuHost {
    void OpenBarcodeParams(int32_t symbology, uint16_t) override { opened.push_back(symbology); }
    std::vector<int32_t> opened;
};

TEST_F(SymbologyScreenSizes, TheRowsScrollToPharmacodeWhoseBoxAndParameterButtonThenTakeTaps) {
    for (const WindowSize size : {WindowSize{400, 300}, WindowSize{320, 240}}) {
        // The size is set before the rebuild, so the screen is constructed at it and not merely
        // laid out again.
        SetLogicalScreenSize(size.width, size.height);
        UpdateScreenRect();
        rebuild(kLanguageEnglish);
        // A new host for each size, so its list holds only the openings of this pass.
        OpenedParams host;
        PegThing* box = screen->CheckBox(kPharmacodeBoxId);
        PegThing* params = screen->Control(kPharmacodeParamsId);
        const PegRect screenRect = LogicalScreenRect();
        // Makes sure the test has something to prove: if the box and its button both fitted from
        // the start, no scrolling would be needed.
        EXPECT_FALSE(inside(box->Rect(), screenRect) && inside(params->Rect(), screenRect))
            << "the rows are higher than the window body at " << size.width;
        PegWindow* rows = scrollingHolder(box, screen);
        ASSERT_NE(rows, nullptr) << "nothing scrolls at " << size.width;
        ASSERT_NE(rows->VerticalBar(), nullptr) << size.width;
        ASSERT_TRUE(scrollIntoView(box)) << size.width;
        // Only the box was scrolled to. The button belongs to the same row and must have come into
        // view with it, since it is tapped below without more scrolling.
        EXPECT_TRUE(inside(params->Rect(), rows->ClientRect()))
            << "the button beside the row " << size.width;

        tap(box);
        // The rebuild loaded All Linear alone, so the tap adds Pharmacode's bit and leaves All
        // Linear in place.
        EXPECT_EQ(stored(), kSelectAllLinear | kSelectPharmacode) << size.width;
        tap(params);
        EXPECT_EQ(host.opened, std::vector<int32_t>{kSelectPharmacode}) << size.width;
    }
}

struct CompareScreenSizes : CompareScreens {
    void rebuild(int32_t language) {
        // The editor is used again by the next screen, so it leaves the old one before that is
        // deleted.
        screen->DetachEditor();
        kit.pm->Remove(screen);
        delete screen;
        SetUiLanguage(language);
        screen = new MarqSetCompareDataScrn();
        screen->SetSharedParts(editor, &keyboard, &mask);
        kit.pm->Add(screen);
        screen->PlaceEditor();
        kit.pump();
    }

    ScreenSizes sizes;
};

TEST_F(CompareScreenSizes, EveryButtonIsOnTheScreenAtEachSizeAndLanguageInBothModes) {
    for (const int32_t language : kLanguagesTried) {
        rebuild(language);
        const std::string what = "Compare Data, language " + std::to_string(language);
        // Nothing needs scrolling between the sizes, so the step after each one is empty.
        expectEveryControlInReach(screen, what.c_str(), [] {});
        // The size list ends at 400 by 300 again, so this click meets the screen in its start-up
        // layout.
        click(child(screen, kCompareLastReadId));
        ASSERT_TRUE(screen->ConfirmMode());
        // The question mode shows other controls, so all sizes are tried again in it. The joined
        // text lives until the call returns, which is as long as its pointer is used.
        expectEveryControlInReach(screen, (what + ", confirming").c_str(), [] {});
        click(screen->NoButton());
    }
}

} // namespace
