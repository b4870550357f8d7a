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
#include "platform/peg/PegIcon.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/SliderWnd.h"
#include "support/PartShell.h"
#include "support/StoredInspections.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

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

// A grey part with a white block on an inspection with one Area tool, shown
// by the real home screen.
struct OverlayEditLockTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shell.Started());
        home = &shell.Home();
        VC::GrayImage part(752, 480);
        for (int32_t y = 0; y < part.height; ++y)
            for (int32_t x = 0; x < part.width; ++x)
                part.row(y)[x] = x > 200 && x < 400 && y > 150 && y < 300 ? 255 : 90;
        ASSERT_TRUE(shell.AddPart(u"part.bmp", part));
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        ASSERT_TRUE(storeInspections({{1, u"Parts", {{Insp::kAreaTool, u"Area 1"}}}}));
        home->Overlay().BuildItems(nullptr);
        GetMainFrame()->TriggerOnce();
        shell.Ticks(4);
        ASSERT_FALSE(home->ImageIcon().Rect().IsEmpty()) << "no picture shown";
    }
    void TearDown() override {
        GetInspectionList().Clear();
        GetSelectedToolRef() = SelectedToolRef();
        SetEdition(Edition::Marq);
    }

    VC::IntBox storedRegion() {
        VC::MaskedGenericShape roi;
        EXPECT_EQ(kInspAccessOk, AreaToolGetRoi(roi, u"Area 1", nullptr));
        return roi.primary.getBoundingIntBox();
    }
    // A tap on the region, then a press there dragged to the right.
    void tapAndDrag() {
        OverlayItem region;
        ASSERT_TRUE(home->Overlay().FindItemByName(u"Area 1", kOverlayOwnRegion, region));
        const OverlayBox b = ImageBoxToScreen(region.x1, region.y1, region.x2, region.y2);
        const int32_t x = int32_t((b.x1 + b.x2) / 2);
        const int32_t y = int32_t(b.y1 + (b.y2 - b.y1) / 3);
        shell.ClickAt(x, y);
        shell.Drag(x, y, kDragPixels, 0);
    }

    PartShell shell{"quelo-editlock-"};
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

        shell.OpenRow(c.page, c.node);
        ASSERT_EQ(home, home->ScreensForTest().sliderWindow->Parent());
        if (!c.lockedByNode)
            home->LiveOverlay().selectionLocked = 1;
        tapAndDrag();
        EXPECT_EQ(-1, home->Overlay().SelectedIndex()) << "a tap selected a region";
        EXPECT_EQ(boxText(before), boxText(storedRegion())) << "a region moved";

        home->GoBack(); // leaves the node
        shell.OpenRow(kImagerPage, kExposureNode);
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
