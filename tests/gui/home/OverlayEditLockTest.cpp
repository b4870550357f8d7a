// The overlay's edit lock on the real home screen: while the Fail Hold Time
// slider is open a user's tap and drag on an Area region through the
// presentation manager neither select nor move it (the region the
// inspection stores stays as it was); after leaving that slider, and after
// leaving Intensity Range with the lock its hidden slider set, the same
// drag under the Exposure slider moves the stored region, unless the device
// is locked.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/OverlayGeometry.h"
#include "platform/peg/PegList.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/DualTextButton.h"
#include "platform/host/HostEvent.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/frame/MainFrame.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"
#include "vision/images/ImageFile.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int32_t kFailHoldTimeNode = 59;
constexpr int32_t kIntensityRangeNode = 10;
constexpr int32_t kExposureNode = 29;
constexpr int32_t kDragPixels = 30;

std::string boxText(const VC::IntBox& b) {
    return std::to_string(b.p0.x) + "," + std::to_string(b.p0.y) + "-" + std::to_string(b.p1.x) +
           "," + std::to_string(b.p1.y);
}

// The shell with the real home screen, showing a grey part with a white
// block, on an inspection with one Area tool.
struct OverlayEditLockTest : ::testing::Test {
    void SetUp() override {
        shell = std::make_unique<ShellInFolder>("quelo-editlock-", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
        home = GetHomeScreen();
        ASSERT_NE(nullptr, home);
        std::filesystem::create_directory("InspLog");
        VC::GrayImage part(752, 480);
        for (int32_t y = 0; y < part.height; ++y)
            for (int32_t x = 0; x < part.width; ++x)
                part.row(y)[x] = x > 200 && x < 400 && y > 150 && y < 300 ? 255 : 90;
        ASSERT_EQ(VC::kBmpOk,
                  VC::writeImageToFile(part, u"InspLog/part.bmp", nullptr, VC::kImageKindBmp));
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        ASSERT_TRUE(storeInspections({{1, u"Parts", {{Insp::kAreaTool, u"Area 1"}}}}));
        home->Overlay().BuildItems(nullptr);
        GetMainFrame()->TriggerOnce();
        ticks(4);
        ASSERT_FALSE(home->ImageIcon().Rect().IsEmpty()) << "no picture shown";
    }
    void TearDown() override {
        shell.reset();
        GetInspectionList().Clear();
        GetSelectedToolRef() = SelectedToolRef();
        SetEdition(Edition::Marq);
    }

    void send(HostEventKind kind, int32_t x = 0, int32_t y = 0) {
        HostEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        EmulatorWindowProc(e);
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            send(HostEventKind::Tick);
    }
    void clickAt(int32_t x, int32_t y) {
        send(HostEventKind::ButtonDown, x, y);
        send(HostEventKind::ButtonUp, x, y);
    }

    VC::IntBox storedRegion() {
        VC::MaskedGenericShape roi;
        EXPECT_EQ(kInspAccessOk, AreaToolGetRoi(roi, u"Area 1", nullptr));
        return roi.primary.getBoundingIntBox();
    }
    // Opens the page and clicks the node's row, scrolled into view.
    void openRow(int32_t page, int32_t node) {
        home->ShowMenuPage(page, kPageDeeper);
        MenuCtrl& menu = *home->Menus().Menu();
        int32_t row = 0;
        while (row < menu.RowCount() && menu.RowNodeId(row) != node)
            ++row;
        ASSERT_LT(row, menu.RowCount()) << node;
        PegList& list = *menu.List();
        list.ScrollTo(0, 0);
        list.ScrollTo(0, menu.RowButton(row)->Rect().top - list.ClientRect().top);
        const PegRect r = menu.RowButton(row)->Rect();
        clickAt(r.left + 4, r.top + 4);
    }
    // A tap on the region, then a press there dragged right in five steps
    // and released.
    void tapAndDrag() {
        OverlayItem region;
        ASSERT_TRUE(home->Overlay().FindItemByName(u"Area 1", kOverlayOwnRegion, region));
        const OverlayBox b = ImageBoxToScreen(region.x1, region.y1, region.x2, region.y2);
        const int32_t x = int32_t((b.x1 + b.x2) / 2);
        const int32_t y = int32_t(b.y1 + (b.y2 - b.y1) / 3);
        clickAt(x, y);
        send(HostEventKind::ButtonDown, x, y);
        for (int32_t i = 1; i <= 5; ++i)
            send(HostEventKind::PointerMove, x + kDragPixels * i / 5, y);
        send(HostEventKind::ButtonUp, x + kDragPixels, y);
    }

    std::unique_ptr<ShellInFolder> shell;
    HomeScreen* home = nullptr;
};

TEST_F(OverlayEditLockTest, NoRegionMovesWhileTheLockIsOnAndDragsWorkAgainAfterItsNodeIsLeft) {
    struct Case {
        const char* what;
        int32_t page;
        int32_t node;
        bool lockedByNode; // else the lock the slider's hide button sets
        bool deviceLocked; // the device lock holds the regions after the node too
    } cases[] = {
        {"Fail Hold Time", kDisplaySettingsPage, kFailHoldTimeNode, true, false},
        {"Intensity Range", kToolPage, kIntensityRangeNode, false, false},
        {"Fail Hold Time on a locked device", kDisplaySettingsPage, kFailHoldTimeNode, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home->ReturnHome();
        SetDeviceLocked(c.deviceLocked);
        home->Menus().SetLiveOverlayLocked(c.deviceLocked);
        SelectedToolRef::Set(GetSelectedToolRef(), u"Area 1", -1, nullptr);
        const VC::IntBox before = storedRegion();

        openRow(c.page, c.node);
        ASSERT_EQ(home, home->ScreensForTest().sliderWindow->Parent());
        if (!c.lockedByNode)
            home->LiveOverlay().selectionLocked = 1;
        tapAndDrag();
        EXPECT_EQ(-1, home->Overlay().SelectedIndex()) << "a tap selected a region";
        EXPECT_EQ(boxText(before), boxText(storedRegion())) << "a region moved";

        home->GoBack(); // leaves the node
        openRow(kImagerPage, kExposureNode);
        ASSERT_EQ(home, home->ScreensForTest().sliderWindow->Parent());
        tapAndDrag();
        const VC::IntBox after = storedRegion();
        if (c.deviceLocked) {
            EXPECT_EQ(boxText(before), boxText(after)) << "the locked device's region moved";
        } else {
            EXPECT_GT(after.p0.x, before.p0.x) << "the drag under Exposure moved nothing";
            EXPECT_EQ(before.p1.x - before.p0.x, after.p1.x - after.p0.x);
            EXPECT_EQ(before.p1.y - before.p0.y, after.p1.y - after.p0.y);
        }
        home->Overlay().EndEditAndNotify();
        home->ReturnHome();
        SetDeviceLocked(false);
        home->Menus().SetLiveOverlayLocked(false);
    }
}

} // namespace
