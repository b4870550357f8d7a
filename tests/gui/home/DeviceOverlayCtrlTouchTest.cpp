/*
 * Drives the overlay with pointer messages and timer ticks inside a running shell, and checks what
 * is selected, moved, stored and reported. Messages are dispatched straight to the presentation
 * manager, and the queue is then drained, so whatever the overlay posts arrives before the next
 * step. The overlay sits under a parent that records its notifications together with the state at
 * that moment. Coordinates pass through three systems: tool shapes are relative to the imager
 * window, items are in the full image, and pointer messages are in screen pixels. The shell lives
 * for a whole suite, while the inspection, parent and overlay are new for each test.
 */
#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/ROISelectionDlg.h"
#include "inspection/AreaTool.h"
#include "inspection/MatchTool.h"
#include "platform/host/FakeHost.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/L16Screen.h"
#include "shell/screen/Layout.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/StoredInspections.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSlot = 3;

VC::GenericShape rectangleShape(float x0, float y0, float x1, float y1) {
    return VC::GenericShape(VC::Rectangle(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 0.0f));
}

// The view the overlay maps through: half resolution on the start-up
// screen, at the zoom a test asks for.
struct TestView : OverlayViewSource {
    OverlayView CurrentOverlayView() const override { return view; }
    // Tests write to this directly. It is returned by value, so a change counts from the next time
    // the overlay asks for the view.
    OverlayView view;
};

// What the overlay's parent heard, with what held at that moment.
struct Heard {
    uint16_t type;
    uint16_t datum;
    const PegThing* source;
    int32_t selected;
    // Zero means that the trigger timer is stopped.
    int64_t triggerPeriod;
    // Whether messages were still waiting in the queue, which tells a direct call from a posted
    // message.
    bool queued;
};

// Expects the overlay as its first child: Message casts First() without a check, so no other
// control may be put in front of it.
class RecordingParent : public PegWindow {
public:
    RecordingParent() : PegWindow(PegRect(0, 0, 399, 299)) {}
    int Message(const PegMessage& m) override {
        // The two notifications end here. The rest goes on to PegWindow, without which the window
        // would not work as a parent.
        if (m.type == kMsgRegionSelected || m.type == kMsgSelectionCleared) {
            auto* overlay = static_cast<DeviceOverlayCtrl*>(First());
            // The state is read while the overlay is still inside its call, which allows a test to
            // check what was done before the parent was told.
            heard.push_back({m.type, m.datum, m.source, overlay->SelectedIndex(),
                             GetMainFrame()->TriggerPeriod(), !MessageQueue()->IsEmpty()});
            return 0;
        }
        return PegWindow::Message(m);
    }
    std::vector<uint16_t> types() const {
        std::vector<uint16_t> t;
        for (const Heard& h : heard)
            t.push_back(h.type);
        return t;
    }
    std::vector<Heard> heard;
};

HostEvent tick() {
    HostEvent e;
    e.kind = HostEventKind::Tick;
    return e;
}

// The shell with the real home screen; each test gets an overlay of its own
// over the whole screen, on top of everything, under a parent that records
// the notifications.
class OverlayTouchTest : public ::testing::Test {
protected:
    // Runs once per suite, and again for the derived fixture's suite. The working folder comes
    // first because InspLog and CONFIG.CFG are relative paths, and the home screen factory has to
    // be set before StartShell creates the frame.
    static void SetUpTestSuite() {
        folder = new WorkingFolder("overlaytouch");
        fs::create_directory("InspLog");
        host = new FakeHost;
        SetHomeScreenFactory(HomeScreen::Create);
        ASSERT_TRUE(StartShell(*host, "", CreateMainFrame));
    }
    // The shell was started on the host, so it must end before the host is deleted. The folder
    // goes last.
    static void TearDownTestSuite() {
        EndShell();
        SetHomeScreenFactory(nullptr);
        delete host;
        delete folder;
    }
    void SetUp() override {
        ASSERT_NE(GetHomeScreen(), nullptr);
        // Hands out the address of a fixture member, so TearDown has to take it back before the
        // fixture is destroyed.
        SetOverlayViewSource(&view);
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        inspection = storeInspection(u"Parts", kSlot);
        ASSERT_NE(inspection, nullptr);
        GetSelectedToolRef() = SelectedToolRef();
        // The internal trigger needs its mode and period set before the timer starts. Tests then
        // read a period of zero as stopped by the overlay.
        ASSERT_EQ(0, DevSettingsSetTriggerMode(1, 0, 0));
        ASSERT_EQ(0, DevSettingsSetInternalTriggerPeriod(1000, 0, 0));
        GetMainFrame()->StartTriggerTimer();
        // The picture fills the image pane, as when a frame is shown.
        PegIcon& icon = GetHomeScreen()->ImageIcon();
        // Both corners count, so this is 320 by 240 pixels, the size of the default window.
        icon.Resize(PegRect(40, 30, 359, 269));
        parent = new RecordingParent;
        overlay = new DeviceOverlayCtrl;
        // The overlay goes into the parent before the parent is added to the screen. The parent is
        // added last and so lies above the home screen.
        parent->Add(overlay);
        PegThing::Presentation()->Add(parent);
        // Removed so that finding the file later proves that this test saved it.
        fs::remove("CONFIG.CFG");
        touchEditPending = 0;
        ConfigChangedMark = 0;
    }
    void TearDown() override {
        // The navigator test deletes the parent itself and sets the pointer to null. The overlay
        // is the parent's child and is not deleted separately.
        if (parent != nullptr)
            delete PegThing::Presentation()->Remove(parent);
        SetOverlayViewSource(nullptr);
        GetMainFrame()->StopTriggerTimer();
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
        GetSelectedToolRef() = SelectedToolRef();
        ConfigChangedMark = 0;
    }

    // The region is relative to the imager window; with the default window an x of 100 here
    // becomes 128 in the item. Masks are left to the test.
    Insp::AreaTool* addArea(const char16_t* name, VC::GenericShape region) {
        auto* tool = static_cast<Insp::AreaTool*>(appendTool(*inspection, Insp::kAreaTool, name));
        if (tool != nullptr)
            tool->myParamROI.primary = region;
        return tool;
    }
    void build() { overlay->BuildItems(inspection); }

    // Screen point of an image point.
    static PegPoint at(float x, float y) {
        // Takes full-image coordinates, cuts fractions off and maps through the current view, so
        // the result changes with the zoom in TestView.
        const PackedPoint p = ImageToScreen(int32_t(x), int32_t(y));
        return PegPoint{PackedX(p), PackedY(p)};
    }
    // Dispatches the message at once. With pump false the queue is left as it is, so a test can
    // look at the state before anything posted is delivered.
    void pointer(uint16_t type, PegPoint p, bool pump = true) {
        PegMessage m(type);
        m.payload.point = p;
        PegThing::Presentation()->Dispatch(m);
        // The parameter hides the method of the same name, hence the explicit this.
        if (pump)
            this->pump();
    }
    void press(PegPoint p) { pointer(kMsgLeftDown, p); }
    void move(PegPoint p) { pointer(kMsgPointerMove, p); }
    void release(PegPoint p, bool pump = true) { pointer(kMsgLeftUp, p, pump); }
    void tap(PegPoint p) {
        press(p);
        release(p);
    }
    // A press, moves in steps of at most 4 pixels, and the release.
    void drag(PegPoint from, PegPoint to) {
        press(from);
        // A zero distance still gives one move. A drag of 24 pixels gives six, and the last one
        // lands exactly on the target because i equals steps there.
        const int32_t steps =
            std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 4);
        for (int32_t i = 1; i <= steps; ++i)
            move(PegPoint{int16_t(from.x + (to.x - from.x) * i / steps),
                          int16_t(from.y + (to.y - from.y) * i / steps)});
        release(to);
    }
    void pump() {
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        // Handling a message may post others, so the loop runs until nothing is left. The empty
        // check comes first so that Pop is not asked for a message that is not there.
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    // The queue is drained after every tick, so a timer message takes effect on the tick that
    // raised it and the tests can count exactly.
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            EmulatorWindowProc(tick());
            pump();
        }
    }
    const OverlayItem& item(int32_t index) const { return overlay->ItemAt(index); }
    // Gives an item's box in screen pixels, the system in which the pointer positions and the size
    // limits are stated.
    OverlayBox screenBoxOf(int32_t index) const {
        const OverlayItem& i = item(index);
        return ImageBoxToScreen(i.x1, i.y1, i.x2, i.y2);
    }

    static WorkingFolder* folder;
    static FakeHost* host;
    TestView view;
    Inspection* inspection = nullptr;
    RecordingParent* parent = nullptr;
    DeviceOverlayCtrl* overlay = nullptr;
};

WorkingFolder* OverlayTouchTest::folder = nullptr;
FakeHost* OverlayTouchTest::host = nullptr;

TEST_F(OverlayTouchTest, ATapSelectsStopsTheTriggerAndTellsTheParentAtOnce) {
    addArea(u"Area1", rectangleShape(20, 20, 120, 100));
    build();
    // Makes sure the timer runs first; otherwise the zero checked later would prove nothing.
    ASSERT_NE(0, GetMainFrame()->TriggerPeriod());

    const PegPoint inside = at(90, 60);
    press(inside);
    // The release is 3 pixels right of the press and 2 above it, near enough for a tap. The queue
    // is not drained, so the notification recorded below can only have come by a direct call.
    release(PegPoint{int16_t(inside.x + 3), int16_t(inside.y - 2)}, false);

    ASSERT_EQ(1u, parent->heard.size());
    const Heard& h = parent->heard[0];
    EXPECT_EQ(kMsgRegionSelected, h.type);
    EXPECT_EQ(overlay->Id(), h.datum);
    EXPECT_EQ(overlay, h.source);
    EXPECT_EQ(0, h.selected);
    EXPECT_EQ(0, h.triggerPeriod) << "the trigger stopped before the parent heard";
    EXPECT_FALSE(h.queued) << "handed straight to the parent, nothing left queued";
    EXPECT_EQ("Area1", narrow(GetSelectedToolRef().name));
    EXPECT_EQ(1, touchEditPending);
    EXPECT_FALSE(overlay->PointerIsDown());
    pump();

    // A tap on the empty picture clears the selection.
    tap(at(300, 200));
    EXPECT_EQ((std::vector<uint16_t>{kMsgRegionSelected, kMsgSelectionCleared}), parent->types());
    EXPECT_EQ(-1, overlay->SelectedIndex());
}

TEST_F(OverlayTouchTest, AMovedPressIsNoTapButADrag) {
    addArea(u"Area1", rectangleShape(20, 20, 120, 100));
    build();
    // Selecting through the method tells the parent nothing, so the empty record below covers this
    // call as well as the drag.
    overlay->SelectItem(0);
    // A press off the region, dragged 20 pixels away: nothing is picked.
    drag(at(200, 200), at(225, 200));
    EXPECT_TRUE(parent->heard.empty());
    EXPECT_EQ(0, overlay->SelectedIndex());
}

// The distance is limited per axis: 5 left and 5 up is still a tap although the direct line is
// about 7 pixels, whereas 5 right and 6 up is not.
TEST_F(OverlayTouchTest, AReleaseWithinFivePixelsOfThePressIsATapBeyondItADrag) {
    addArea(u"Area1", rectangleShape(20, 20, 180, 140));
    build();
    // Zoomed in, a motion pans the picture, so only the distance makes a tap.
    ImageAnnotation& image = GetHomeScreen()->Image();
    image.SetZoom(1);
    struct Case {
        int16_t dx, dy;
        bool tap;
    } cases[] = {
        {5, 0, true},   {6, 0, false},  {0, 5, true},   {0, 6, false},  {-5, -5, true},
        {-6, 0, false}, {0, -6, false}, {5, -6, false}, {-6, 5, false}, {0, -5, true},
    };
    const PegPoint down = at(100, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Ends the selection of the previous case. The record is cleared afterwards, because
        // ending an edit can itself notify the parent.
        overlay->EndEditAndNotify();
        parent->heard.clear();
        const PegPoint up{int16_t(down.x + c.dx), int16_t(down.y + c.dy)};
        press(down);
        // Moves to the very point of the release, so both messages agree on the distance.
        move(up);
        release(up);
        EXPECT_EQ(c.tap ? 0 : -1, overlay->SelectedIndex());
        EXPECT_EQ(c.tap ? std::vector<uint16_t>{kMsgRegionSelected} : std::vector<uint16_t>{},
                  parent->types());
    }
    overlay->EndEditAndNotify();
}

TEST_F(OverlayTouchTest, TheZoomNavigatorFramesTheVisiblePartOfTheImage) {
    constexpr COLORVAL kFrameColour = 0x0017;
    constexpr COLORVAL kViewColour = 0xB800;
    ImageAnnotation& image = GetHomeScreen()->Image();
    ASSERT_TRUE(image.IsFullResolution()) << "the shell shows a 752 x 480 frame";
    // By hand at 400 x 300: the top-right corner button is (363, 5)-(394, 37),
    // so the frame is 36 wide from x 363 and y 41, and 36 x 480 / 752 = 22
    // high; one frame pixel is 752 / 36 image pixels. Zoom 2 shows 320 x 240
    // image pixels around the centre, zoom 4 160 x 120; the finger's move of
    // 40 left and 30 up takes the centre from (376, 240) to (416, 270).
    const PegRect frameRect(363, 41, 398, 62);
    // For zoom 2 in the centre the view covers image columns 216 to 536. Divided by 752 / 36,
    // about 20.9, and added to 363, these give 373 and 388. Rows 120 to 360 give 46 and 58 from y
    // 41 in the same way. The corner values are cut to whole pixels.
    struct Case {
        int32_t zoom;
        PegRect centred;
        PegRect panned;
    } cases[] = {
        {2, PegRect(373, 46, 388, 58), PegRect(375, 48, 390, 59)},
        {4, PegRect(377, 49, 384, 55), PegRect(379, 51, 386, 56)},
    };
    // The home screen's own overlay draws it, among the home screen's
    // controls: this test's overlay steps aside.
    delete PegThing::Presentation()->Remove(parent);
    // Tells TearDown that the parent is already gone; otherwise it would be removed and deleted
    // twice.
    parent = nullptr;
    auto* screen = dynamic_cast<L16Screen*>(PegThing::Screen());
    ASSERT_NE(nullptr, screen);
    // The whole screen is invalidated and drawn at once, so the pixels read next belong to the
    // current state.
    const auto redraw = [&] {
        screen->Invalidate(PegRect(0, 0, 399, 299));
        PegThing::Presentation()->Draw();
    };
    // The rectangle's outline, its width in, and nothing just outside it.
    const auto outline = [&](COLORVAL colour, const PegRect& r, int32_t width) {
        // Collects the points with the wrong colour, so an empty string means the outline fits and
        // a failure lists the coordinates.
        std::string wrong;
        const auto expect = [&](int32_t x, int32_t y, bool on) {
            if ((screen->FramePixel(x, y) == colour) != on)
                wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        };
        for (const PegPoint corner : {PegPoint{r.left, r.top}, PegPoint{r.right, r.bottom}}) {
            // Points inwards: +1 from the top-left corner, -1 from the bottom-right one. The
            // checks step along it to find the line's inner edge and against it for the pixels
            // just outside.
            const int32_t in = corner.x == r.left ? 1 : -1;
            expect(corner.x, corner.y, true);
            expect(corner.x + in * (width - 1), corner.y + in * (width - 1), true);
            expect(corner.x - in, corner.y, false);
            expect(corner.x, corner.y - in, false);
            expect(corner.x + in * width, corner.y + in * width, false);
        }
        return wrong;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        image.SetZoom(0);
        // Going through zoom 0 brings the view back to the centre, so the pan of the previous case
        // does not shift this one.
        image.SetZoom(c.zoom);
        // The finger stays down while the pixels are read, because the navigator is gone after the
        // release.
        press(PegPoint{200, 150});
        redraw();
        EXPECT_EQ("", outline(kFrameColour, frameRect, 2));
        EXPECT_EQ("", outline(kViewColour, c.centred, 1));
        move(PegPoint{160, 120});
        redraw();
        EXPECT_EQ("", outline(kFrameColour, frameRect, 2));
        EXPECT_EQ("", outline(kViewColour, c.panned, 1));
        release(PegPoint{160, 120});
        redraw();
        EXPECT_NE(kFrameColour, screen->FramePixel(frameRect.left, frameRect.top))
            << "the navigator goes with the finger";
    }
    image.SetZoom(0);
}

TEST_F(OverlayTouchTest, ASmallMaskInsideItsRegionIsPickedAtOnceALargeOneOpensTheChoice) {
    struct Case {
        const char* what;
        float otherMaskSide; // a second mask elsewhere in the region
        bool direct;
    } cases[] = {
        // Region 100 x 100 = 10000; the touched mask 45 x 45 ~ 20 %.
        {"masks together 30 %", 32.0f, true},
        {"masks together 80 %", 77.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the list drops the previous case's inspection and its tools, so inspection and
        // area are fetched anew.
        GetInspectionList().Clear();
        inspection = storeInspection(u"Parts", kSlot);
        ASSERT_NE(inspection, nullptr);
        Insp::AreaTool* area = addArea(u"Area1", rectangleShape(100, 60, 199, 159));
        ASSERT_NE(area, nullptr);
        area->myParamROI.masks[0] = rectangleShape(102, 62, 146, 106);
        const float s = c.otherMaskSide;
        // Sits in the region's lower-right corner. The touched mask has 45 x 45 = 2025 pixels;
        // with 32 x 32 the two come to 3049, about 30 % of the region, and with 77 x 77 to 7954,
        // about 80 %.
        area->myParamROI.masks[1] = rectangleShape(199 - s + 1, 159 - s + 1, 199, 159);
        area->myParamROI.masksEnabled = true;
        build();
        ASSERT_EQ(3, overlay->ItemCount());
        const float maskShare = item(1).Area() / item(0).Area() * 100.0f;
        ASSERT_NEAR(20.0f, maskShare, 1.0f);
        parent->heard.clear();
        // The dialog belongs to the home screen, which outlives the case. Taken off first, its
        // parent shows whether this tap opened it.
        GetHomeScreen()->Remove(GetHomeScreen()->ScreensForTest().roiSelectionDlg);

        // Inside the touched mask only.
        tap(at(item(1).x1 + 8, item(1).y1 + 8));

        if (c.direct) {
            EXPECT_EQ(1, overlay->SelectedIndex());
            EXPECT_EQ((std::vector<uint16_t>{kMsgRegionSelected}), parent->types());
            EXPECT_EQ(nullptr, GetHomeScreen()->ScreensForTest().roiSelectionDlg->Parent());
        } else {
            EXPECT_EQ(-1, overlay->SelectedIndex());
            // The two candidates are the region and the touched mask. The other mask does not
            // contain the point.
            EXPECT_EQ(2, overlay->PickCount());
            EXPECT_EQ(GetHomeScreen(), GetHomeScreen()->ScreensForTest().roiSelectionDlg->Parent());
            EXPECT_TRUE(parent->heard.empty()) << "no commit until the user chooses";
            // The gesture is over once the dialog opens, so no press, drag or grabbed part may be
            // left for later moves to act on. The trigger stays stopped while the choice is open.
            EXPECT_FALSE(overlay->PointerIsDown());
            EXPECT_FALSE(overlay->Dragged());
            EXPECT_EQ(0, overlay->GrabbedPart());
            EXPECT_EQ(0, GetMainFrame()->TriggerPeriod());
        }
        // Closes the edit in both cases, so the next one starts without a selection or pending
        // candidates.
        overlay->EndEditAndNotify();
    }
    GetHomeScreen()->Remove(GetHomeScreen()->ScreensForTest().roiSelectionDlg);
}

TEST_F(OverlayTouchTest, MovesAfterTheChoiceOpenedDoNotPan) {
    addArea(u"Area1", rectangleShape(100, 60, 199, 159));
    addArea(u"Area2", rectangleShape(150, 100, 250, 200));
    build();
    ImageAnnotation& image = GetHomeScreen()->Image();
    // The image's zoom belongs to the shared home screen and may remain from an earlier test. Any
    // zoom above 0 will do, as panning needs one.
    if (image.GetZoom() == 0)
        image.SetZoom(1);
    const auto centre = [&] { return image.View().centreX; };
    // A drag on the empty picture of the zoomed image pans it.
    float before = centre();
    press(at(320, 30));
    move(at(300, 30));
    release(at(300, 30));
    // Shows that a drag really pans here. Without this the unchanged centre further down would
    // prove nothing.
    ASSERT_NE(before, centre());

    before = centre();
    // In the full image the regions span x 128 to 227 and 178 to 278, so the point at x 200, y 140
    // lies in both and the choice opens.
    tap(at(200, 140));
    ASSERT_EQ(2, overlay->PickCount());
    move(at(150, 120));
    move(at(130, 120));
    EXPECT_EQ(before, centre());
    overlay->EndEditAndNotify();
    GetHomeScreen()->Remove(GetHomeScreen()->ScreensForTest().roiSelectionDlg);
}

TEST_F(OverlayTouchTest, RotatingPastAHalfTurnGoesOnFromMinusOneEighty) {
    addArea(u"Area1", rectangleShape(100, 60, 199, 159));
    build();
    overlay->SelectItem(0);
    OverlayItem turned = item(0);
    turned.angle = 170.0f;
    overlay->SetSelectedItem(turned);
    // RotateSelected is called directly below, so the press that begins a gesture is made by hand.
    overlay->OnPointerDown(0, 0);
    const OverlayBox b = screenBoxOf(0);
    const float cx = (b.x1 + b.x2) / 2.0f;
    const float cy = (b.y1 + b.y2) / 2.0f;
    // A quarter turn of the finger about the centre, clockwise on the screen
    // (y down), adds 90 degrees.
    const float r = 100.0f;
    // The new pointer position comes first and the previous one second, as with ResizeSelected:
    // the finger goes from the right of the centre to below it. 170 + 90 = 260 is stored as 260 -
    // 360 = -100.
    overlay->RotateSelected(int32_t(cx), int32_t(cy + r), int32_t(cx + r), int32_t(cy));
    EXPECT_NEAR(-100.0f, item(0).angle, 1.2f);
    // The same quarter turn back: -100 - 90 = -190 wraps to 170. The tolerance allows for pointer
    // positions cut to whole pixels.
    overlay->RotateSelected(int32_t(cx + r), int32_t(cy), int32_t(cx), int32_t(cy + r));
    EXPECT_NEAR(170.0f, item(0).angle, 1.2f);
}

TEST_F(OverlayTouchTest, ResizingStopsAboveTenPixelsAtZoomOneAndKeepsABoxAtZoomTwo) {
    for (int32_t zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        GetInspectionList().Clear();
        inspection = storeInspection(u"Parts", kSlot);
        addArea(u"Area1", rectangleShape(100, 60, 159, 119));
        // Set before the box is measured, since the screen box and thus the limit in pixels depend
        // on the zoom.
        view.view.zoom = zoom;
        view.view.screenScale = zoom;
        build();
        overlay->SelectItem(0);
        // The right side dragged onto the left one, in small steps.
        const OverlayBox start = screenBoxOf(0);
        const int32_t y = int32_t((start.y1 + start.y2) / 2.0f);
        overlay->OnPointerDown(int32_t(start.x2), y);
        int32_t last = int32_t(start.x2);
        // Steps of 2 pixels let the side come close to the limit. One long move might be refused
        // as a whole and would leave the width far above it.
        for (int32_t x = last - 2; x >= int32_t(start.x1); x -= 2) {
            overlay->ResizeSelected(x, y, last, y, kPartRight);
            // Moves on even when a step was refused, as the previous position of a real finger
            // would.
            last = x;
        }
        const OverlayBox b = screenBoxOf(0);
        EXPECT_LT(b.x1, b.x2);
        EXPECT_GT(b.x2 - b.x1, 10.0f);
        EXPECT_LE(b.x2 - b.x1, 13.0f) << "it went on shrinking to the limit";
        EXPECT_NEAR(start.y2 - start.y1, b.y2 - b.y1, 0.5f);
        // The edit is applied and the selection dropped while the tool still exists; the next
        // round clears the inspection list.
        overlay->ApplyEditedRoi();
        overlay->Deselect();
    }
}

TEST_F(OverlayTouchTest, ARegionCannotBeDraggedWhollyOffThePicture) {
    addArea(u"Area1", rectangleShape(100, 60, 159, 119));
    build();
    overlay->SelectItem(0);
    const OverlayBox b = screenBoxOf(0);
    const PegPoint from{int16_t((b.x1 + b.x2) / 2), int16_t((b.y1 + b.y2) / 2)};
    // The target is 200 pixels to the left, far enough to push the whole region off. The drag goes
    // in moves of 4 pixels, so the region stops within a few pixels of the picture's edge.
    drag(from, PegPoint{int16_t(from.x - 200), from.y});
    const OverlayBox after = screenBoxOf(0);
    // Its right corners are the last on the picture.
    const PegRect picture = GetHomeScreen()->ImageIcon().Rect();
    EXPECT_GE(after.x2, float(picture.left));
    EXPECT_LT(after.x2, float(picture.left) + 8.0f);
    // The drag is horizontal, so stopping at the edge must not shift the region vertically.
    EXPECT_EQ(b.y1, after.y1);
}

TEST_F(OverlayTouchTest, TheUnselectTextComesTwoHundredFortyTicksAfterTheLastRelease) {
    addArea(u"Area1", rectangleShape(20, 20, 120, 100));
    build();
    tap(at(90, 60));
    ASSERT_EQ(0, overlay->SelectedIndex());
    // One tick short of the delay, to fix the exact count.
    ticks(239);
    EXPECT_EQ(0, overlay->unselectMessageShown);
    ticks(1);
    EXPECT_EQ(1, overlay->unselectMessageShown);
    // A press on the selection takes it off; the timer runs again from the
    // release, once.
    press(at(90, 60));
    EXPECT_EQ(0, overlay->unselectMessageShown);
    release(at(90, 60));
    ticks(240);
    EXPECT_EQ(1, overlay->unselectMessageShown);
    // Cleared by hand so that a second run of the timer would show. Twice the delay then passes
    // without one.
    overlay->unselectMessageShown = 0;
    ticks(480);
    EXPECT_EQ(0, overlay->unselectMessageShown) << "no reload";
}

TEST_F(OverlayTouchTest, EndingATouchSelectionSavesTheConfigurationChangedOrNot) {
    addArea(u"Area1", rectangleShape(20, 20, 120, 100));
    build();
    tap(at(90, 60));
    ASSERT_EQ(1, touchEditPending);
    EXPECT_FALSE(fs::exists("CONFIG.CFG"));
    // Nothing was moved, yet the file is written: the pending mark set by the tap decides, not a
    // change of shape. Ending the edit also starts the trigger again.
    overlay->EndEditAndNotify();
    EXPECT_TRUE(fs::exists("CONFIG.CFG"));
    EXPECT_EQ(0, touchEditPending);
    EXPECT_NE(0, GetMainFrame()->TriggerPeriod());
    EXPECT_EQ(-1, overlay->SelectedIndex());

    // A selection made from the home screen saves nothing when it ends.
    fs::remove("CONFIG.CFG");
    // SelectItem does not set the pending mark, so ending this selection has nothing to save.
    overlay->SelectItem(0);
    overlay->EndEditAndNotify();
    EXPECT_FALSE(fs::exists("CONFIG.CFG"));
}

TEST_F(OverlayTouchTest, AMovedRegionIsStoredIntoItsToolAtTheRelease) {
    Insp::AreaTool* area = addArea(u"Area1", rectangleShape(100, 60, 159, 119));
    build();
    overlay->SelectItem(0);
    // Items are in the full image and the tool's shape is relative to this window, so its left
    // edge is needed to compare the two.
    const VC::IntBox window = [] {
        VC::IntBox w;
        InspGetImagerWindow(w, nullptr, true);
        return w;
    }();
    const OverlayItem before = item(0);
    const OverlayBox b = screenBoxOf(0);
    const PegPoint from{int16_t((b.x1 + b.x2) / 2), int16_t((b.y1 + b.y2) / 2)};
    drag(from, PegPoint{int16_t(from.x + 24), from.y});
    const float moved = item(0).x1 - before.x1;
    EXPECT_GT(moved, 20.0f);
    const VC::Box stored = area->myParamROI.primary.getBoundingBox();
    // The release wrote the shape back with the window's origin taken off. Before the drag that
    // would be 128 - 28 = 100.
    EXPECT_NEAR(item(0).x1 - float(window.p0.x), stored.p0.x, 1.0f);
}

// The imager window, edited in its set-up mode.
class ImagerWindowTouchTest : public OverlayTouchTest {
protected:
    // The base set-up has to run first, as it creates the inspection and the overlay. The window
    // is stored before LoadImagerWindow copies it into the control, and editing is switched on
    // last. The window is 256 by 200 pixels.
    void SetUp() override {
        OverlayTouchTest::SetUp();
        // Full screen scale at zoom 1: image pixels are screen pixels.
        view.view.zoom = 1;
        view.view.screenScale = 1;
        ASSERT_EQ(0, InspSetImagerWindow(VC::IntBox(40, 20, 295, 219), 0, nullptr, 0));
        overlay->LoadImagerWindow();
        overlay->SetEditMode(true);
    }
    // The window as the control holds it, which can differ from the stored one during an edit.
    VC::IntBox window() const {
        VC::IntBox w;
        overlay->GetImagerWindow(w);
        return w;
    }
    // The window as the inspection holds it, read without the control.
    VC::IntBox stored() const {
        VC::IntBox w;
        InspGetImagerWindow(w, nullptr, true);
        return w;
    }
    PegPoint corner(int32_t x, int32_t y) const { return at(float(x), float(y)); }
};

TEST_F(ImagerWindowTouchTest, ItStaysAboveFiftyPixelsAndInsideTheImage) {
    // The lower-right corner towards the upper-left one, then far out.
    drag(corner(295, 219), corner(60, 40));
    VC::IntBox w = window();
    EXPECT_GT(w.p1.x - w.p0.x, 50);
    EXPECT_GT(w.p1.y - w.p0.y, 50);
    // Both corners count, hence the + 1. Above 50 and a multiple of 32 means a width of at least
    // 64.
    EXPECT_EQ(0, (w.p1.x - w.p0.x + 1) % 32) << "width stepped at the release";
    EXPECT_EQ(0, (w.p1.y - w.p0.y + 1) % 4);
    EXPECT_EQ(1, ConfigChangedMark);

    // Past the image's lower-right corner, still on the screen.
    drag(corner(w.p1.x, w.p1.y), corner(380, 255));
    w = window();
    EXPECT_LE(w.p1.x, 375);
    EXPECT_LE(w.p1.y, 239);
    EXPECT_EQ(stored().p1.x, w.p1.x);
}

// Moving the window must not move a region over the picture, so the shape in the tool has to
// change instead. The region starts at 60 + 40 = 100 in the full image; with the window at 60 the
// tool must hold 100 - 60 = 40.
TEST_F(ImagerWindowTouchTest, RegionsKeepTheirPlaceInTheFullImage) {
    Insp::AreaTool* area = addArea(u"Area1", rectangleShape(60, 30, 110, 70));
    build();
    const OverlayItem before = item(0);
    // The whole window dragged right by 20 image pixels.
    drag(corner(160, 120), corner(180, 120));
    const VC::IntBox w = stored();
    EXPECT_EQ(60, w.p0.x);
    EXPECT_EQ(before.x1, item(0).x1);
    const VC::Box region = area->myParamROI.primary.getBoundingBox();
    EXPECT_NEAR(before.x1 - float(w.p0.x), region.p0.x, 0.01f);
}

// A move to the same point must not count as an edit, or a mere touch would mark the configuration
// as changed.
TEST_F(ImagerWindowTouchTest, APressWithoutMotionStoresNothing) {
    press(corner(160, 120));
    move(corner(160, 120));
    release(corner(160, 120));
    EXPECT_EQ(0, ConfigChangedMark);
}

TEST_F(ImagerWindowTouchTest, AWindowTheImagerCannotReadKeepsTheStoredOne) {
    // A full-resolution window still shown after the inspection went to
    // half resolution: its left side dragged in is cut by the image's edge
    // to less than the imager reads.
    overlay->SetEditMode(false);
    Inspection* running = GetInspectionList().GetRunning();
    // The order matters: the window is stored and loaded while full resolution makes it valid, and
    // the resolution is switched afterwards, so the control still holds the old one.
    running->Resolution = kFullResolution;
    ASSERT_EQ(0, InspSetImagerWindow(VC::IntBox(384, 0, 751, 479), 0, nullptr, 0));
    overlay->LoadImagerWindow();
    running->Resolution = kHalfResolution;
    overlay->SetEditMode(true);
    const VC::IntBox before = window();
    const PegPoint left = corner(384, 120);
    press(left);
    // Confirms that the left side is held; otherwise the move would shift the window and test
    // something else.
    ASSERT_EQ(kPartLeft, overlay->GrabbedPart());
    // The left side goes from 384 to 354. Cut at the half-resolution image's last column, 375,
    // that leaves 22 pixels.
    move(PegPoint{int16_t(left.x - 30), left.y});
    release(PegPoint{int16_t(left.x - 30), left.y});

    // The window was not valid at half resolution: the getters put the
    // stored one right, as the full frame; the cut window is not stored.
    const VC::IntBox kept = running->FOV;
    EXPECT_TRUE(kept.p0.x == 0 && kept.p1.x == 375 && kept.p0.y == 0 && kept.p1.y == 239)
        << kept.p0.x << ".." << kept.p1.x;
    EXPECT_EQ(before.p0.x, 384) << "the control showed the window the imager cannot read";
    const VC::IntBox shown = window();
    EXPECT_TRUE(shown.p0.x == stored().p0.x && shown.p1.x == stored().p1.x)
        << "the control shows the stored window again";
    // Turning the window down must not count as a change of the configuration.
    EXPECT_EQ(0, ConfigChangedMark);
}

} // namespace
