/*
 * Checks what the home screen shows once it is handed the results of an inspection run, and how it
 * reacts to zoom clicks, product changes and touch edits. The result tests share one path: empty
 * the inspection list for a product line, make a running inspection, copy it into a buffer, write
 * tool results into the copy by hand, then pass it to UpdateOverlaysFromResults and read back
 * icons, overlay items, prompts or slider marks. The order matters, since the overlay's items are
 * built from the running inspection while the results come from the copy. One shell serves the
 * whole suite, so zoom, edition, product line, slider mode and added screens outlive a test unless
 * it puts them back.
 */
#include "gui/home/HomeScreen.h"

#include "gui/home/OverlayGeometry.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"
#include "vision/base/WideString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The default imager window of a half-resolution inspection starts here.
constexpr float kWindowLeft = 28.0f;

// Takes two opposite corners in the coordinates the tools use. The overlay adds the window's left
// edge to x, so a rectangle starting at x = 10 is expected at 10 + 28 = 38 among the overlay's
// items.
VC::GenericShape rectangleShape(float x0, float y0, float x1, float y1) {
    return VC::GenericShape(VC::Rectangle(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 0.0f));
}

// Walks the inspection's linked tool list and gives the first match, or null when there is none.
// The tool stays part of the inspection. Callers downcast the result, so the type asked for has to
// agree with the class they cast to.
Insp::Tool* firstOfType(Inspection& inspection, int32_t type) {
    for (Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next)
        if (tool->getToolType() == type)
            return tool;
    return nullptr;
}

// Widens char by char, which is right for ASCII only. The argument must not be null, because its
// length is taken first.
std::u16string text(const char* ascii) {
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The emulator's shell with its main frame and the real home screen over
// the stub screens; each test makes the running inspection it needs and
// hands the home screen a buffer holding a copy of it.
class HomeScreenResultsTest : public ::testing::Test {
protected:
    // Starting the shell once for the suite means that tests see whatever the previous one left in
    // it. HomeScreen::Create is handed over so that GetHomeScreen() has a real screen to give,
    // which SetUp checks before it touches anything.
    static void SetUpTestSuite() {
        shell = new ShellInFolder("homeresults", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
    }
    static void TearDownTestSuite() { delete shell; }
    // Brings the shared shell back to a known start: display scale 1, no tool selected and layout
    // state 1. Several tests count on the empty selection, for instance to see that results of an
    // unselected tool are ignored.
    void SetUp() override {
        ASSERT_NE(nullptr, GetHomeScreen());
        SetDisplayScale(1);
        GetSelectedToolRef() = SelectedToolRef();
        home().SetLayoutState(1, 0);
    }
    // Runs even after a fatal assertion has ended a test early, so a message box raised by a
    // product change doesn't stay up for the next test.
    void TearDown() override {
        home().messageBox->Close();
        GetSelectedToolRef() = SelectedToolRef();
        SetDisplayScale(1);
    }

    static HomeScreen& home() { return *GetHomeScreen(); }

    // A running inspection of that kind, made afresh, and the overlay's items
    // built from it.
    Inspection& running(int32_t kind, const char16_t* name) {
        InspectionList& list = GetInspectionList();
        list.Clear();
        EXPECT_EQ(0, list.AddWithFreeSlot(kind, name, false, 0));
        Inspection& inspection = *list.GetRunning();
        inspection.FOV = VC::IntBox(int32_t(kWindowLeft), 0, 347, 239);
        home().Overlay().BuildItems(nullptr);
        return inspection;
    }
    // Searches the copy in the buffer, not the running inspection, so that results written to the
    // tool are seen by the next update from that buffer.
    Insp::Tool* tool(InspBuf& buffer, const char16_t* name) {
        return buffer.inspection.findToolByName(name);
    }
    // Settings meant to be in the buffer have to be made on the running inspection before this
    // call. A failed ASSERT leaves only this helper, and the calling test goes on.
    void copyRunning(InspBuf& buffer) {
        ASSERT_EQ(0, GetInspectionList().CopyInspection(buffer.inspection, nullptr));
    }
    // Tests for emptiness anew on each pass, so messages that a handler posts while one is being
    // dispatched are handled too before this returns.
    void pump() {
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    // Presses and releases at a point 4 units inside the button's top left corner, then drains the
    // queue so that the effects of the click are in place when the caller checks them. A button
    // without a parent isn't on the screen, and clicking it would prove nothing.
    void clickButton(uint16_t id) {
        PegThing* button = home().Control(id);
        ASSERT_NE(nullptr, button);
        ASSERT_NE(nullptr, button->Parent()) << "button " << id << " is not up";
        PegMessage down(kMsgLeftDown);
        down.payload.point = PegPoint{int16_t(button->Rect().left + 4),
                                      int16_t(button->Rect().top + 4)};
        PegMessage up = down;
        up.type = kMsgLeftUp;
        PegThing::Presentation()->Dispatch(down);
        PegThing::Presentation()->Dispatch(up);
        pump();
    }
    // Returns a copy taken at the time of the call, so it has to be fetched again after an update.
    // When the name isn't found the test is marked as failed but goes on with a default item.
    OverlayItem item(const char16_t* name) {
        OverlayItem found;
        EXPECT_TRUE(home().Overlay().FindItemByName(name, kOverlayOwnRegion, found));
        return found;
    }
    // Same as item(), but looks up by overlay kind, for items whose tool name the test doesn't
    // need.
    OverlayItem itemOfKind(int32_t kind) {
        OverlayItem found;
        EXPECT_TRUE(home().Overlay().FindItem(kind, kOverlayOwnRegion, found));
        return found;
    }
    // Gives the bitmap's address. The tests compare it with the address of the expected icon, so
    // identity counts and not the look of the pixels.
    const PegBitmap* statusIcon() {
        return home().ScreensForTest().statusBar->StatusIcon()->GetIcon();
    }
    std::u16string boxText() {
        return std::u16string(home().messageBox->Box()->TextBox()->DataGet());
    }

    static ShellInFolder* shell;
};

ShellInFolder* HomeScreenResultsTest::shell = nullptr;

// A text of n units or more is cut to n with its last two units turned into dots; a shorter one is
// left alone. At n = 14, fourteen letters become twelve and "..", while thirteen stay. With n = 1
// there is no room for two dots, so the text is just cut, and zero or less gives an empty text.
TEST(TruncateWithDots, CutsToTheUnitsAndNeverWritesBeforeTheText) {
    struct Case {
        const char* what;
        const char* text;
        int32_t n;
        const char* expected;
    } cases[] = {
        {"fourteen units at 14", "ABCDEFGHIJKLMN", 14, "ABCDEFGHIJKL.."},
        {"thirteen units stay", "ABCDEFGHIJKLM", 14, "ABCDEFGHIJKLM"},
        {"longer", "ABCDEFGHIJKLMNOPQRST", 14, "ABCDEFGHIJKL.."},
        {"two units, all dots", "abc", 2, ".."},
        {"one unit is only cut", "abc", 1, "a"},
        {"no units", "abc", 0, ""},
        {"below zero cuts to nothing", "abc", -3, ""},
        {"an empty text", "", 0, ""},
    };
    for (const Case& c : cases) {
        // A guard unit on either side of the text.
        char16_t buffer[32] = {u'#'};
        wideStrFromAscii(buffer + 1, c.text);
        const int32_t length = int32_t(std::char_traits<char>::length(c.text));
        // The text fills 1 to length and its terminator sits at length + 1, so the first unit past
        // it is length + 2. For fourteen letters that is index 16. A write in front of the text or
        // behind its terminator changes one of the two guards.
        buffer[length + 2] = u'#';
        TruncateWithDots(buffer + 1, c.n);
        EXPECT_EQ(text(c.expected), std::u16string(buffer + 1)) << c.what;
        EXPECT_EQ(u'#', buffer[0]) << c.what;
        EXPECT_EQ(u'#', buffer[length + 2]) << c.what;
    }
}

// The levels run 0, 1, 2, 4, 8, 16, and a level repeated at the end of a row is a click at the
// limit that changes nothing. The lower limit rises with scale and resolution: 0 at scale 1, 1 at
// scale 2 with half resolution, 2 at scale 2 with full resolution. At scale 3 with full resolution
// both directions end at 2, going 1, 2, 2 inwards and 8, 4, 2, 2 outwards.
TEST_F(HomeScreenResultsTest, ZoomButtonsStepByTheDisplayScaleAndResolution) {
    struct Case {
        const char* what;
        int32_t scale;
        bool full;
        int32_t start;
        uint16_t button;
        std::vector<int32_t> levels; // after each click
    } cases[] = {
        {"in at scale 1", 1, false, 0, kZoomInButtonId, {1, 2, 4, 8, 16, 16}},
        {"out at scale 1", 1, false, 16, kZoomOutButtonId, {8, 4, 2, 1, 0, 0}},
        {"full resolution out at scale 1", 1, true, 4, kZoomOutButtonId, {2, 1, 0}},
        {"in at scale 2", 2, false, 0, kZoomInButtonId, {1, 2, 4, 8, 16, 16}},
        {"out at scale 2 stops at 1", 2, false, 16, kZoomOutButtonId, {8, 4, 2, 1, 1}},
        {"full resolution out at scale 2 stops at 2", 2, true, 16, kZoomOutButtonId,
         {8, 4, 2, 2}},
        {"full resolution in at scale 2", 2, true, 2, kZoomInButtonId, {4, 8, 16}},
        {"half resolution in at scale 3", 3, false, 2, kZoomInButtonId, {4, 8, 16}},
        {"full resolution in at scale 3 stops at 2", 3, true, 1, kZoomInButtonId, {2, 2}},
        {"full resolution out at scale 3 stops at 2", 3, true, 8, kZoomOutButtonId, {4, 2, 2}},
    };
    for (const Case& c : cases) {
        // The view takes the resolution of the buffer it shows.
        GetMainFrame()->GetActiveInspBuf()->inspection.Resolution =
            c.full ? kFullResolution : kHalfResolution;
        home().Image().SetFullResolution(c.full, true);
        SetDisplayScale(c.scale);
        home().Image().SetZoom(c.start);
        // The start level is set once per case, so each click builds on the level the one before
        // it left. The label is checked along with the level, for example "16 x".
        for (size_t i = 0; i < c.levels.size(); ++i) {
            clickButton(c.button);
            const int32_t level = c.levels[i];
            EXPECT_EQ(level, home().Image().GetZoom()) << c.what << ", click " << i + 1;
            const std::u16string label = text((std::to_string(level) + " x").c_str());
            EXPECT_EQ(label, static_cast<PegPrompt*>(home().Control(kZoomLabelId))->Text())
                << c.what << ", click " << i + 1;
        }
    }
    // The active buffer and the image view belong to the shared shell, so both go back to half
    // resolution. TearDown resets the scale but not this.
    GetMainFrame()->GetActiveInspBuf()->inspection.Resolution = kHalfResolution;
    home().Image().SetFullResolution(false, true);
}

// A button that can go no further shows its pressed picture even when released. Clicking out from
// 1 reaches 0 and clicking in from 8 reaches 16, and at either end the other button keeps its
// normal picture. One click back from 16 to 8 has to restore both.
TEST_F(HomeScreenResultsTest, TheZoomButtonAtItsEndShowsPressed) {
    auto* in = static_cast<DualTextButton*>(home().Control(kZoomInButtonId));
    auto* out = static_cast<DualTextButton*>(home().Control(kZoomOutButtonId));
    home().Image().SetZoom(1);
    clickButton(kZoomOutButtonId);
    EXPECT_EQ(kZoomOutButtonPressed.pixels, out->ReleasedBitmap().pixels) << "zoom 0";
    EXPECT_EQ(kZoomInButton.pixels, in->ReleasedBitmap().pixels) << "zoom 0";
    home().Image().SetZoom(8);
    clickButton(kZoomInButtonId);
    EXPECT_EQ(kZoomInButtonPressed.pixels, in->ReleasedBitmap().pixels) << "zoom 16";
    EXPECT_EQ(kZoomOutButton.pixels, out->ReleasedBitmap().pixels) << "zoom 16";
    clickButton(kZoomOutButtonId);
    EXPECT_EQ(kZoomInButton.pixels, in->ReleasedBitmap().pixels) << "zoom 8";
    EXPECT_EQ(kZoomOutButton.pixels, out->ReleasedBitmap().pixels) << "zoom 8";
    // Leaves the shared image away from both ends, so neither button starts the next test at its
    // limit.
    home().Image().SetZoom(1);
}

// An inspection error is told apart by the barcode tool's status: a time-out gives type 3,
// anything else type 1. For a failed inspection the reason in the Test tool's condition decides,
// but just when the Test tool itself failed: too low gives type 1, differing strings type 4,
// another reason the plain fail icon.
TEST_F(HomeScreenResultsTest, TheBarcodeStatusIconFollowsTheOutcomeAndTheReason) {
    emptyInspectionList(kBarcodeProductLine);
    running(Insp::kBarcodeTool, u"Codes");
    InspBuf buffer;
    copyRunning(buffer);
    Inspection& inspection = buffer.inspection;
    auto* barcode = static_cast<Insp::BarcodeTool*>(firstOfType(inspection, Insp::kBarcodeTool));
    ASSERT_NE(nullptr, barcode);
    auto* test = static_cast<Insp::TestTool*>(tool(buffer, kTheTestToolName));
    ASSERT_NE(nullptr, test);
    // The condition is the Test tool's entry for this barcode tool. The reason for a failure is
    // written here and not on the barcode tool itself.
    Insp::TestCondition* condition = test->getCondition(barcode);
    ASSERT_NE(nullptr, condition);

    struct Case {
        const char* what;
        int32_t outcome;
        int32_t barcodeStatus;
        int32_t testOutcome;
        int32_t reason;
        const PegBitmap* icon;
    } cases[] = {
        {"pass", kInspPass, Insp::kToolOk, Insp::kOutcomePass, 0, &kStatusPassIcon},
        {"error after a time-out", kInspExpectedError, Insp::kToolTimedOut, Insp::kOutcomeFail,
         0, &kStatusType3Icon},
        {"other error", kInspUnexpectedError, Insp::kToolOk, Insp::kOutcomeFail, 0,
         &kStatusType1Icon},
        {"too few codes", kInspFail, Insp::kToolOk, Insp::kOutcomeFail, Insp::kReasonTooLow,
         &kStatusType1Icon},
        {"other data", kInspFail, Insp::kToolOk, Insp::kOutcomeFail,
         Insp::kReasonStringsDiffer, &kStatusType4Icon},
        {"another reason", kInspFail, Insp::kToolOk, Insp::kOutcomeFail, 1001,
         &kStatusFailIcon},
        {"the test passed all the same", kInspFail, Insp::kToolOk, Insp::kOutcomePass,
         Insp::kReasonTooLow, &kStatusFailIcon},
    };
    // Every input the cases vary is written again on each pass, so no case inherits a status or a
    // reason from the one before.
    for (const Case& c : cases) {
        inspection.InspectionOutcome = c.outcome;
        barcode->myResultStatus = c.barcodeStatus;
        test->myResultOutcome = c.testOutcome;
        condition->enabled = true;
        // A reason of 0 stands for a condition that passed, so its outcome is derived from the
        // reason and the two can't contradict each other.
        condition->myResultOutcome = c.reason != 0 ? Insp::kOutcomeFail : Insp::kOutcomePass;
        condition->myResultOutcomeReason = c.reason;
        home().UpdateOverlaysFromResults(buffer);
        EXPECT_EQ(c.icon, statusIcon()) << c.what;
    }

    // Takes the Test tool away to reach the fallback: without it an error shows the plain fail
    // icon, not type 1 or 3. The barcode, test and condition pointers from above no longer belong
    // to the inspection and must not be used from here on.
    inspection.removeAllTools();
    ASSERT_NE(nullptr, appendTool(inspection, Insp::kBarcodeTool, u"Barcode"));
    inspection.InspectionOutcome = kInspExpectedError;
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(&kStatusFailIcon, statusIcon()) << "no Test tool";
    // Puts the product line back, since the choice outlives the test.
    emptyInspectionList(kOtherProductLine);
}

// Two screens take different numbers from the same tool: the count screen shows the 2 codes read,
// while the compare viewer offers the 3 codes to look for. The viewer is updated only while it is
// up and the frame is live, so its count goes 1, 1, 3 over the three updates.
TEST_F(HomeScreenResultsTest, TheBarcodeScreensTakeTheCountsOfLiveRuns) {
    emptyInspectionList(kBarcodeProductLine);
    running(Insp::kBarcodeTool, u"Codes");
    InspBuf buffer;
    copyRunning(buffer);
    auto* barcode =
        static_cast<Insp::BarcodeTool*>(firstOfType(buffer.inspection, Insp::kBarcodeTool));
    ASSERT_NE(nullptr, barcode);
    barcode->myParamNumBarcodesToLookFor = 3;
    barcode->myResultBarcodeCount = 2;
    buffer.inspection.InspFrameNumber = 41;
    BarcodeDataCompareScrn& viewer = *home().ScreensForTest().barcodeDataCompareScrn;

    // Kept as a baseline, so that an untouched title can be recognised without knowing its
    // wording.
    const std::u16string untitled = viewer.Title()->Text();

    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(u"2", home().ScreensForTest().barcodeCountScrn->ReadCountPrompt()->Text())
        << "the codes read";
    EXPECT_EQ(1, viewer.OfferedCount()) << "the viewer is not up";
    EXPECT_EQ(untitled, viewer.Title()->Text());

    // Giving the viewer a parent is what makes it count as up. Log view is then switched on first,
    // so that the only difference between the second and the third update is that flag.
    home().Add(&viewer);
    home().logView = true;
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(1, viewer.OfferedCount()) << "a logged frame";
    EXPECT_EQ(untitled, viewer.Title()->Text());
    home().logView = false;
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(3, viewer.OfferedCount()) << "the codes to look for";
    EXPECT_EQ(u"Frame #41", viewer.Title()->Text());
    // The viewer is shared with later tests and has to be detached, or their updates would find it
    // still up.
    home().Remove(&viewer);
    emptyInspectionList(kOtherProductLine);
}

// Off the barcode line there are just two icons. An expected error gives the plain fail icon here,
// where the barcode line would choose type 1 or type 3.
TEST_F(HomeScreenResultsTest, TheTestToolSetsTheIconOffTheBarcodeLine) {
    emptyInspectionList(kOtherProductLine);
    running(Insp::kAreaTool, u"Parts");
    InspBuf buffer;
    copyRunning(buffer);
    for (int32_t outcome : {kInspFail, kInspPass, kInspExpectedError}) {
        buffer.inspection.InspectionOutcome = outcome;
        home().UpdateOverlaysFromResults(buffer);
        EXPECT_EQ(outcome == kInspPass ? &kStatusPassIcon : &kStatusFailIcon, statusIcon())
            << outcome;
    }
}

TEST_F(HomeScreenResultsTest, AnAreaRegionMostlyOutOfTheImageIsDrawnWhereItWasTaught) {
    emptyInspectionList(kOtherProductLine);
    Inspection& inspection = running(Insp::kAreaTool, u"Parts");
    Insp::Tool* area = firstOfType(inspection, Insp::kAreaTool);
    ASSERT_NE(nullptr, area);
    // The name is copied because it is the link between the two inspections: the same tool is
    // looked up by it in the buffer and among the overlay's items.
    const std::u16string name = area->name;
    // Set on the running inspection before the items are built and the copy is made, since both
    // take the taught region from there.
    static_cast<Insp::AreaTool*>(area)->myParamROI.primary = rectangleShape(10, 10, 200, 150);
    home().Overlay().BuildItems(nullptr);
    InspBuf buffer;
    copyRunning(buffer);
    auto* tool = static_cast<Insp::AreaTool*>(buffer.inspection.findToolByName(name.c_str()));
    ASSERT_NE(nullptr, tool);

    // With a usable relocated region the item is expected at 50 + 28 = 78, 60. Otherwise it falls
    // back to the taught corner, 10 + 28 = 38, 10, with the relocated flag off. The second case
    // follows a relocated one, so it also shows that the item returns to the taught place and
    // doesn't stay where it was last drawn.
    struct Case {
        const char* what;
        bool relocatedShape;
        int32_t status;
        float x1, y1;
        uint8_t relocated;
    } cases[] = {
        {"relocated", true, Insp::kToolOk, 50, 60, 1},
        {"relocated, more than 80% out", true, Insp::kToolRoiOutOfBounds, 10, 10, 0},
        {"no relocated region", false, Insp::kToolOk, 10, 10, 0},
    };
    for (const Case& c : cases) {
        // A default shape stands for a run that gave no relocated region. The tool's status is
        // fine in that case, so the fallback has to come from the shape and not from the status.
        tool->myResultTransformedROI.primary =
            c.relocatedShape ? rectangleShape(50, 60, 240, 200) : VC::GenericShape();
        tool->myResultStatus = c.status;
        home().UpdateOverlaysFromResults(buffer);
        const OverlayItem drawn = item(name.c_str());
        EXPECT_FLOAT_EQ(c.x1 + kWindowLeft, drawn.x1) << c.what;
        EXPECT_FLOAT_EQ(c.y1, drawn.y1) << c.what;
        EXPECT_EQ(c.relocated, drawn.relocated) << c.what;
    }
}

TEST_F(HomeScreenResultsTest, TheSelectedAreaToolGivesItsCountAndBlobMarks) {
    emptyInspectionList(kOtherProductLine);
    Inspection& inspection = running(Insp::kAreaTool, u"Parts");
    ASSERT_NE(nullptr, firstOfType(inspection, Insp::kAreaTool));
    const std::u16string name = firstOfType(inspection, Insp::kAreaTool)->name;
    InspBuf buffer;
    copyRunning(buffer);
    auto* area = static_cast<Insp::AreaTool*>(buffer.inspection.findToolByName(name.c_str()));
    ASSERT_NE(nullptr, area);
    area->myResultBlobCount = 3;
    // Makes room for the three values before they are appended.
    ASSERT_TRUE(area->myResultAllBlobAreas.reset(3));
    for (int32_t value : {40, 7, 1200})
        area->myResultAllBlobAreas.append(value);
    home().ScreensForTest().sliderWindow->SetMode(1);
    home().Add(home().ScreensForTest().testConditionScrn);
    // An update would write the blob count of 3, so a value still at -1 shows that the screen
    // wasn't touched.
    home().ScreensForTest().testConditionScrn->SetCountValue(-1);

    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(-1, home().ScreensForTest().testConditionScrn->GetCountValue())
        << "not the selected tool";

    // Selection goes by tool name. After this the same buffer, otherwise unchanged, has to deliver
    // the count and the marks.
    SelectedToolRef::Set(GetSelectedToolRef(), name.c_str(), -1, nullptr);
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(3, home().ScreensForTest().testConditionScrn->GetCountValue());
    // The coarse and the zoomed slider carry the same marks, in the order the areas were appended.
    // They aren't sorted: 40, 7, 1200 keeps 1200 last and 40 first.
    for (AdvSliderCtrl* slider : {home().ScreensForTest().sliderWindow->ZoomSlider()->Coarse(),
                                  home().ScreensForTest().sliderWindow->ZoomSlider()->Zoomed()}) {
        ASSERT_EQ(3, slider->marks.count);
        EXPECT_EQ(40, slider->marks[0]);
        EXPECT_EQ(1200, slider->marks[2]);
    }
    // The same results a second time must still give 3 marks, not 6.
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(3, home().ScreensForTest().sliderWindow->ZoomSlider()->Coarse()->marks.count)
        << "the marks are replaced, not added to";
    // The condition screen and the slider mode are shared with later tests, so both are put back.
    home().Remove(home().ScreensForTest().testConditionScrn);
    home().ScreensForTest().sliderWindow->SetMode(0);
}

// For a slot, an accepted match comes first, then the near match of highest quality. When no slot
// has either, the tool's default region is shown instead. The three updates below go through these
// stages in reverse: no results, near matches only, then an accepted match as well.
TEST_F(HomeScreenResultsTest, ASortToolWithoutMatchesShowsTheBestNearMatchOfEachSlot) {
    emptyInspectionList(kOtherProductLine, Edition::Tolv);
    running(Insp::kSortTool, u"Sorting");
    // Taken before any update, as the reference for where the default region belongs.
    const OverlayItem builtRegion = itemOfKind(kOverlaySortRegion);
    InspBuf buffer;
    copyRunning(buffer);
    auto* sort = static_cast<Insp::SortTool*>(firstOfType(buffer.inspection, Insp::kSortTool));
    ASSERT_NE(nullptr, sort);
    ASSERT_NE(nullptr, sort->getPattern(1)) << "the first stored pattern";
    SelectedToolRef::Set(GetSelectedToolRef(), sort->name, -1, nullptr);
    // Starts from false, so that the true expected further down must come from the update.
    SetShowAllMatches(false);

    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(0, itemOfKind(kOverlayFirstSortPattern).shown) << "no result at all";
    const OverlayItem region = itemOfKind(kOverlaySortRegion);
    EXPECT_EQ(1, region.shown) << "the default region instead";
    EXPECT_FLOAT_EQ(builtRegion.x1, region.x1) << "where the items were built";
    EXPECT_FLOAT_EQ(builtRegion.y2, region.y2);

    // The results of a run that found the first pattern only nearly.
    ASSERT_EQ(nullptr, sort->resultSets[1]);
    // Built in the sort tool's own heap, so the test doesn't delete it. Index 1 is the slot of the
    // pattern fetched with getPattern(1).
    auto* results = new (sort->heap) Insp::SortResultSet(sort->heap);
    ASSERT_NE(nullptr, results);
    sort->resultSets[1] = results;
    VC::FeatureFindMatch nearMatch;
    nearMatch.position = VC::FloatPoint(100, 100);
    // Puts the near matches at x = 110, 120 and 130 with qualities 40, 55 and 55. The tie has to
    // go to the first of the two, index 1 at x = 120; the different positions make a wrong choice
    // visible in x1.
    for (int32_t quality : {40, 55, 55}) {
        nearMatch.quality = quality;
        nearMatch.position.x += 10;
        results->nearMatches.append(nearMatch);
    }
    home().UpdateOverlaysFromResults(buffer);
    const OverlayItem shown = itemOfKind(kOverlayFirstSortPattern);
    EXPECT_EQ(1, shown.shown);
    EXPECT_EQ(1, shown.relocated);
    VC::MaskedGenericShape expected;
    ASSERT_EQ(Insp::kToolOk, sort->getMatchROI(1, 1, true, expected)) << "the first of the 55s";
    OverlayItem reference;
    // Converts the tool's region the way the overlay does, with the window's left edge of 28 and a
    // top of 0, so the corners can be compared directly.
    reference.FromMaskedShape(expected, kWindowLeft, 0);
    EXPECT_FLOAT_EQ(reference.x1, shown.x1);
    EXPECT_FLOAT_EQ(reference.y1, shown.y1);
    EXPECT_EQ(0, itemOfKind(kOverlaySortRegion).shown) << "a slot is shown";
    EXPECT_TRUE(GetShowAllMatches()) << "no slot has an accepted match";

    // A copy of the last near match, so it lies at x = 130. Its quality of 30 is below the 55 of
    // the near match at x = 120, and it must still be the one drawn.
    VC::FeatureFindMatch accepted = nearMatch;
    accepted.quality = 30;
    results->matches.append(accepted);
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_FALSE(GetShowAllMatches()) << "an accepted match";
    VC::MaskedGenericShape matched;
    ASSERT_EQ(Insp::kToolOk, sort->getMatchROI(1, 0, false, matched));
    reference.FromMaskedShape(matched, kWindowLeft, 0);
    EXPECT_FLOAT_EQ(reference.x1, itemOfKind(kOverlayFirstSortPattern).x1)
        << "the accepted match, though a near match scores higher";
    // The edition was switched to Tolv at the start and outlives the test.
    SetEdition(Edition::Marq);
}

TEST_F(HomeScreenResultsTest, TheLocateLineTakesTheFoundEdge) {
    emptyInspectionList(kOtherProductLine);
    running(Insp::kAreaTool, u"Parts");
    ASSERT_EQ(kInspAccessOk, InspSetLocateMode(1, false, 0, nullptr, 0));
    // running() built the items before locating was switched on, so they are built again to
    // include the locate line.
    home().Overlay().BuildItems(nullptr);
    InspBuf buffer;
    copyRunning(buffer);
    auto* locate = static_cast<Insp::LocateTool*>(
        buffer.inspection.findToolByNameAndType(kTheLocate1ToolName, Insp::kLocateTool));
    ASSERT_NE(nullptr, locate);
    // A level path from x = 20 to 120, with the found edge placed at its middle, 70.
    locate->myResultTransformedPath = VC::GenericPath(
        VC::LinearPath(VC::FloatPoint(20, 30), VC::FloatPoint(120, 30), 13.0f, 1.0f, 1.0f));
    locate->myResultAnchor.location = VC::FloatPoint(70, 30);
    locate->myResultTransition.angleInImage = 1.5f;

    // The status decides two things separately. The line follows the relocated path unless the
    // region is out of bounds, but the edge mark and the passed flag need a status of OK. A search
    // that finds nothing therefore still moves the line, without a mark on it.
    struct Case {
        const char* what;
        int32_t status;
        uint8_t relocated;
        uint8_t edge;
    } cases[] = {
        {"found", Insp::kToolOk, 1, 1},
        {"not found", 10100, 1, 0},
        {"mostly out of the image", Insp::kToolRoiOutOfBounds, 0, 0},
    };
    for (const Case& c : cases) {
        locate->myResultStatus = c.status;
        home().UpdateOverlaysFromResults(buffer);
        const OverlayItem line = itemOfKind(kOverlayLocate1Path);
        EXPECT_EQ(kOverlayLine, line.shapeKind) << c.what;
        EXPECT_EQ(c.relocated, line.relocated) << c.what;
        EXPECT_EQ(c.edge, line.edgeMarkShown) << c.what;
        EXPECT_EQ(c.edge, line.passed) << c.what;
        // The edge's place and angle are checked only where a mark is shown. The point is shifted
        // by the window, 70 + 28 = 98, while the angle is passed on unchanged.
        if (c.edge) {
            EXPECT_FLOAT_EQ(70 + kWindowLeft, line.edgePoint.x) << c.what;
            EXPECT_FLOAT_EQ(1.5f, line.edgeAngle) << c.what;
        }
    }
}

TEST_F(HomeScreenResultsTest, ThePendingLineHoldsALongTranslationWithinItsBuffer) {
    emptyInspectionList(kOtherProductLine);
    running(Insp::kAreaTool, u"Parts");
    home().ShowPendingInspection(true);
    EXPECT_EQ(u"Pending: \"Parts\"", std::u16string(home().PendingText()));
    EXPECT_TRUE(home().IsPendingShown());
    // The control can be looked up once and kept: taking the line off the screen clears its parent
    // but leaves the object in place.
    PegThing* line = home().Control(kPendingLineId);
    EXPECT_NE(nullptr, line->Parent());

    InspBuf buffer;
    copyRunning(buffer);
    home().UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(nullptr, line->Parent()) << "the first run takes it off";
    EXPECT_FALSE(home().IsPendingShown());

    // With 31 units in the name the line is 10 + 31 + 1 = 42 units long, counting the prefix with
    // its opening quote and the closing quote. It has to come out whole.
    const std::u16string longName(31, u'N');
    ASSERT_EQ(kInspAccessOk, InspRename(longName.c_str(), 0, nullptr, 0));
    const std::u16string shown = std::u16string(u"Pending: \"") + longName + u"\"";
    home().ShowPendingInspection(true);
    EXPECT_EQ(shown, std::u16string(home().PendingText()));
}

// Where the change would interrupt the user, a notice comes up and the screen goes to the last
// home state; this holds for states 4, 13, 14 and 15 with text 682, and for state 6 with text 683.
// The other states listed stay where they are without a notice. The main frame's flag and the
// pending line are set in both kinds of case.
TEST_F(HomeScreenResultsTest, AProductChangeTellsTheUserByStateAndGoesHome) {
    emptyInspectionList(kOtherProductLine);
    running(Insp::kAreaTool, u"Parts");
    struct Case {
        const char* what;
        int32_t state;
        uint16_t sid; // 0: no notice
    } cases[] = {
        {"home", 1, 0},
        {"statistics", 3, 0},
        {"main menu", 5, 0},
        {"region editing", 4, 682},
        {"slider", 13, 682},
        {"screen 14", 14, 682},
        {"screen 15", 15, 682},
        {"menu page", 6, 683},
        {"properties page", 7, 0},
    };
    for (const Case& c : cases) {
        // Takes down the box of the previous case, so that a box found afterwards was raised by
        // this one.
        home().messageBox->Close();
        ASSERT_EQ(0, home().SetLayoutState(c.state, 0)) << c.what;
        GetMainFrame()->productChanged = false;
        home().OnProductChanged();
        EXPECT_TRUE(GetMainFrame()->productChanged) << c.what;
        EXPECT_TRUE(home().IsPendingShown()) << c.what;
        const bool boxUp = home().messageBox->Parent() != nullptr;
        EXPECT_EQ(c.sid != 0, boxUp) << c.what;
        if (c.sid != 0) {
            EXPECT_EQ(std::u16string(LookupSidText(c.sid)), boxText()) << c.what;
            EXPECT_EQ(home().LastHomeState(), home().LayoutState()) << c.what << ": home";
        } else {
            EXPECT_EQ(c.state, home().LayoutState()) << c.what;
        }
        // The pending line shows a fixed text here, not the name of an inspection as
        // ShowPendingInspection does.
        EXPECT_EQ(std::u16string(LookupSidText(1699)),
                  static_cast<PegPrompt*>(home().Control(kPendingLineId))->Text())
            << c.what;
    }
}

TEST_F(HomeScreenResultsTest, AProductChangeDuringADragCancelsIt) {
    emptyInspectionList(kOtherProductLine);
    running(Insp::kAreaTool, u"Parts");
    DeviceOverlayCtrl& overlay = home().Overlay();
    ASSERT_EQ(0, home().SetLayoutState(4, 0));
    overlay.SelectItem(0);
    OverlayItem region;
    ASSERT_TRUE(overlay.GetSelectedItem(region));
    // The item holds image coordinates but the pointer calls take screen coordinates, so the
    // region's centre is converted first. Pressing there takes hold of the region itself.
    const VC::FloatPoint centre =
        ImageToScreenF((region.x1 + region.x2) / 2, (region.y1 + region.y2) / 2);
    overlay.OnPointerDown(int32_t(centre.x), int32_t(centre.y));
    // A press alone isn't a drag. The move of 15 by 5 is there to make it one, which the next
    // assertion confirms before the product change is sent.
    overlay.OnPointerMove(int32_t(centre.x) + 15, int32_t(centre.y) + 5);
    ASSERT_TRUE(overlay.PointerIsDown() && overlay.Dragged()) << "a drag in progress";

    home().OnProductChanged();
    // The same layout state without a drag gives text 682, so 681 shows that the drag was noticed.
    EXPECT_EQ(std::u16string(LookupSidText(681)), boxText());
    EXPECT_EQ(-1, overlay.SelectedIndex()) << "the drag's selection is gone";
    EXPECT_EQ(home().LastHomeState(), home().LayoutState());
}

// The limit lies between 255 and 256: u00ff is still plain and u0100 is wide. One wide unit
// anywhere is enough, and a null or empty text counts as plain.
TEST(HasWideChars, IsTrueForAnyUnitAbove255) {
    struct Case {
        const char16_t* text;
        bool wide;
    } cases[] = {
        {nullptr, false}, {u"", false}, {u"plain", false}, {u"\u00ff\u00e9", false},
        {u"a\u0100", true}, {u"\u65e5\u672c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.wide, HasWideChars(c.text)) << (c.text != nullptr ? narrow(c.text) : "none");
}

TEST_F(HomeScreenResultsTest, TheFocusLineShowsTheCurrentImagesFocusNumber) {
    // This is the main frame's own buffer and not a copy, so what is changed here is what
    // UpdateFocusText reads.
    InspBuf& buffer = *GetMainFrame()->GetCurrentInspBuf();
    VC::Album& album = buffer.album;
    const int32_t level = album.level;
    // A level of -1 stands for no image, which gives the question mark. The old level is kept and
    // put back, since it is used as an index further down.
    album.level = -1;
    home().UpdateFocusText();
    EXPECT_EQ(u"Focus : ?", home().FocusText()) << "no image";
    album.level = level;

    ASSERT_EQ(0, album.configure(1, VC::IntBox(0, 0, 375, 239)));
    // The order is to invalidate the levels, fill the pixels of the current one, then mark that
    // one valid, so the focus number is worked out from the picture written here.
    album.gray.invalidateLevels();
    // A flat picture has no difference between any two pixels.
    VC::GrayImage& image = album.gray.levels[album.level];
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = 90;
    ASSERT_TRUE(album.gray.setLevelValid(album.level, true));
    home().UpdateFocusText();
    EXPECT_EQ(u"Focus : 0", home().FocusText());
}

TEST_F(HomeScreenResultsTest, ATouchEditHidesTheEdgeControlsUntilItEnds) {
    emptyInspectionList(kOtherProductLine);
    running(Insp::kAreaTool, u"Parts");
    ASSERT_EQ(0, home().SetLayoutState(1, 0));
    DeviceOverlayCtrl& overlay = home().Overlay();
    ASSERT_GT(overlay.ItemCount(), 0);
    std::vector<uint16_t> up;
    // Collects the pane's controls that are up before the edit, skipping empty entries, so the
    // checks below ask for the return of what was really there.
    for (int32_t id : HomeScreen::FindLayoutRow(1)->pane)
        if (id != 0 && home().Control(uint16_t(id))->Parent() != nullptr)
            up.push_back(uint16_t(id));
    up.push_back(kZoomInButtonId);
    up.push_back(kZoomOutButtonId);
    // Keeps the loops below from passing on next to nothing: besides the two zoom buttons, at
    // least three controls of the pane must have been up.
    ASSERT_GE(up.size(), 5u);
    PegThing* icon = home().ScreensForTest().statusBar->StatusIcon();
    ASSERT_NE(nullptr, icon->Parent());

    home().SetHomeControlsVisible(false);
    for (uint16_t id : up)
        EXPECT_EQ(nullptr, home().Control(id)->Parent()) << "hidden: " << id;
    EXPECT_EQ(nullptr, icon->Parent()) << "the status bar is hidden";
    // No tool is selected in this test, so even the first item has to disappear.
    EXPECT_EQ(0, overlay.ItemAt(0).displayed) << "only the selected tool stays drawn";
    EXPECT_EQ(kShowAllItems, overlay.visibilityMode) << "the chosen mode is kept";

    // The controls come back through a message to the home screen, not through the direct call
    // that hid them, so its handler is tested as well.
    home().Message(PegMessage(kMsgShowHomeControls));
    for (uint16_t id : up)
        EXPECT_NE(nullptr, home().Control(id)->Parent()) << "back: " << id;
    EXPECT_NE(nullptr, icon->Parent());
    EXPECT_EQ(1, overlay.ItemAt(0).displayed);
}

TEST_F(HomeScreenResultsTest, TheSelectedToolsResultsBecomeTheSliderMarks) {
    AdvSliderCtrl& slider = *home().ScreensForTest().sliderWindow->ZoomSlider()->Zoomed();
    // Reads the slider afresh on each call, so it gives the marks left by the latest update.
    auto marks = [&] {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < slider.marks.count; ++i)
            values.push_back(slider.marks[i]);
        return values;
    };
    auto select = [](Insp::Tool* tool) {
        SelectedToolRef::Set(GetSelectedToolRef(), tool->name, -1, nullptr);
    };

    emptyInspectionList(kOtherProductLine, Edition::Tolv);
    running(Insp::kMatchTool, u"Match");
    InspBuf matchBuffer;
    copyRunning(matchBuffer);
    auto* match =
        static_cast<Insp::MatchTool*>(firstOfType(matchBuffer.inspection, Insp::kMatchTool));
    ASSERT_NE(nullptr, match);
    select(match);
    match->myParamMatchQualityThreshold = 80;
    ASSERT_TRUE(match->myResultMatches.reset(2));
    ASSERT_TRUE(match->myResultNearMatches.reset(3));
    VC::FeatureFindMatch found;
    // Accepted matches are marked first, then the near ones, in the order stored. With the
    // threshold at 80, a near match of 61 (19 below) and one of 70 are marked, while 60 (20 below)
    // is dropped, giving 80, 90, 61, 70.
    for (int32_t quality : {80, 90}) {
        found.quality = quality;
        match->myResultMatches.append(found);
    }
    for (int32_t quality : {61, 60, 70}) {
        found.quality = quality;
        match->myResultNearMatches.append(found);
    }
    home().ScreensForTest().sliderWindow->SetMode(6);
    home().UpdateOverlaysFromResults(matchBuffer);
    EXPECT_EQ((std::vector<int32_t>{80, 90, 61, 70}), marks())
        << "near matches more than 20 below the threshold get none";
    EXPECT_TRUE(GetShowAllMatches());
    // The results stay the same and just the slider mode changes, so it is the mode that switches
    // the showing of all matches: on in mode 6, off in mode 1.
    home().ScreensForTest().sliderWindow->SetMode(1);
    home().UpdateOverlaysFromResults(matchBuffer);
    EXPECT_FALSE(GetShowAllMatches());

    emptyInspectionList(kOtherProductLine);
    running(Insp::kBlemishTool, u"Flaws");
    InspBuf blemishBuffer;
    copyRunning(blemishBuffer);
    auto* blemish =
        static_cast<Insp::BlemishTool*>(firstOfType(blemishBuffer.inspection, Insp::kBlemishTool));
    ASSERT_NE(nullptr, blemish);
    select(blemish);
    ASSERT_TRUE(blemish->myResultSegmentSizes.reset(2));
    // The marks are one higher than the stored results: sizes 3 and 10 give 4 and 11 in mode 9,
    // and the pixel count of 25 gives 26 in mode 10. Both results are in the same buffer, so the
    // mode alone chooses which is marked.
    blemish->myResultSegmentSizes.append(3);
    blemish->myResultSegmentSizes.append(10);
    blemish->myResultPixelCount = 25;
    home().ScreensForTest().sliderWindow->SetMode(9);
    home().UpdateOverlaysFromResults(blemishBuffer);
    EXPECT_EQ((std::vector<int32_t>{4, 11}), marks()) << "edge lengths, counted from 1";
    home().ScreensForTest().sliderWindow->SetMode(10);
    home().UpdateOverlaysFromResults(blemishBuffer);
    EXPECT_EQ((std::vector<int32_t>{26}), marks()) << "the pixel count, counted from 1";
    // Slider mode and edition go back to the values the other tests start from.
    home().ScreensForTest().sliderWindow->SetMode(0);
    SetEdition(Edition::Marq);
}

} // namespace
